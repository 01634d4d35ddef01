// Palette fades frame by frame through a task manager, uploaded at the
// vertical blank into the simulated palettes; blends and colour filters.
#include <cstring>
#include <vector>

#include "gx/gx_hw.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "testsupport/capture.h"
#include "m2/arc.h"
#include "m2/palette_fade.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class PaletteFadeTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    mem_.resize(QJL_TCBMgrCalcAllocSize(8));
    tasks_ = QJL_TCBMgrCreate(8, mem_.data());
    fade_ = PaletteFade_Create(0);
  }
  // Slot 0 with two palettes of white; the red channel of colour 1 seen
  // after each frame's task and transfer.
  std::vector<u32> Run(s8 wait, u32 frames) {
    PaletteFade_AllocBuffer(fade_, 0, 64, 0);
    std::vector<u16> white(32, 0x7FFF);
    PaletteFade_LoadData(fade_, white.data(), 0, 0, 64);
    std::vector<u32> seen;
    EXPECT_TRUE(PaletteFade_StartFade(fade_, 1, 0xFFFF, wait, 0, 16, 0x0000, tasks_));
    seen.push_back(PaletteFade_GetColor(fade_, 0, 0, 1) & 31);
    for (u32 i = 0; i < frames; i++) {
      QJL_TCBMgrUpdate(tasks_);
      PaletteFade_Transfer(fade_);
      u16 c;
      std::memcpy(&c, s_HW_BG_PLTT + 2, 2);
      seen.push_back(c & 31);
    }
    return seen;
  }
  std::vector<u8> mem_;
  QJL_TCBMgr *tasks_ = nullptr;
  PaletteFade *fade_ = nullptr;
};

TEST_F(PaletteFadeTest, StepsByWait) {
  // 31 toward 0 by 0, 2, 4 ... 16 sixteenths: the first blend at the start.
  EXPECT_EQ(Run(0, 9), (std::vector<u32>{31, 27, 23, 19, 15, 11, 7, 3, 0, 0}));
  EXPECT_EQ(PaletteFade_GetActiveMask(fade_), 0u);
  EXPECT_EQ(fade_->control & PFADE_STATE, 0u);  // the last transfer returned to idle
}

TEST_F(PaletteFadeTest, NegativeAndPositiveWaits) {
  EXPECT_EQ(Run(-4, 3), (std::vector<u32>{31, 19, 7, 0}));  // 0, 6, 12, 16
  PaletteFade_FreeBuffer(fade_, 0);
  // wait 3: the first run blends at once, then every fourth frame.
  std::vector<u32> slow = Run(3, 9);
  EXPECT_EQ(slow, (std::vector<u32>{31, 27, 27, 27, 27, 23, 23, 23, 23, 19}));
}

TEST_F(PaletteFadeTest, OnlyThePalettesTheBufferHoldsAndAStop) {
  PaletteFade_AllocBuffer(fade_, 1, 64, 0);
  std::vector<u16> white(32, 0x7FFF);
  PaletteFade_LoadData(fade_, white.data(), 1, 0, 64);
  EXPECT_TRUE(PaletteFade_StartFade(fade_, 2, 0xFFFF, 0, 16, 16, 0x001F, tasks_));
  EXPECT_EQ(fade_->slots[1].fade.paletteMask, 3);
  EXPECT_FALSE(PaletteFade_StartFade(fade_, 2, 0xFFFF, 0, 0, 16, 0, tasks_));  // active already
  PaletteFade_Transfer(fade_);
  u16 c;
  std::memcpy(&c, s_HW_DB_BG_PLTT + 62, 2);
  EXPECT_EQ(c, 0x001F);
  PaletteFade_RequestStop(fade_);
  QJL_TCBMgrUpdate(tasks_);
  EXPECT_EQ(PaletteFade_GetActiveMask(fade_), 0u);
  EXPECT_EQ(fade_->control & PFADE_TASK_RUNNING, 0u);
}

TEST_F(PaletteFadeTest, BlendsAndFilters) {
  u16 c = 31, out;
  BlendColors(&c, &out, 1, 1, 0);
  EXPECT_EQ(out, 29);  // -31 >> 4 is -2
  BlendColors(&c, &out, 1, 16, 0x7C00);
  EXPECT_EQ(out, 0x7C00);
  u16 colours[2] = {0x7FFF, 0};
  ColorFilter_ApplyVintage(colours, 2);
  EXPECT_EQ(colours[0], 18 | 16 << 5 | 10 << 10);
  EXPECT_EQ(colours[1], 0);
  u8 table[32];
  for (u32 i = 0; i < 32; i++) table[i] = (u8)(31 - i);
  u16 grey = 0x7FFF;
  ColorFilter_ApplyLUT(&grey, 1, table);
  EXPECT_EQ(grey, 0);
}

TEST_F(PaletteFadeTest, PaletteFilesLoadIntoBothBuffersWithinTheFileAndTheSlot) {
  // Member 0: three 16-colour palettes of colours 0x100 + i.
  std::vector<u16> ramp;
  for (u16 i = 0; i < 48; i++) ramp.push_back((u16)(0x100 + i));
  OneArchive({romfix::G2dFile({romfix::G2dPltt(3, ramp)})});
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(0, 0);
  PaletteFade_AllocBuffer(fade_, 0, 128, 0);  // 64 colours
  PaletteFade_AllocBuffer(fade_, 4, 32, 0);   // 16 colours
  const u16 blocks = QJL_HeapGetAllocationCount(0);
  auto both = [&](u32 slot, u32 colour) {
    const u16 u = PaletteFade_GetColor(fade_, slot, 1, colour), f = PaletteFade_GetColor(fade_, slot, 0, colour);
    EXPECT_EQ(u, f) << "slot " << slot << " colour " << colour;
    return u;
  };
  struct Case {
    bool open;  // through the open archive
    u32 slot, size, first, source;
    std::vector<std::pair<u32, u16>> colours;  // colour, value after the load
  } cases[] = {
      // Size 0: the file's palette size, all 48 colours.
      {false, 0, 0, 16, 0, {{15, 0xEEEE}, {16, 0x100}, {63, 0x12F}}},
      {false, 0, 8, 2, 40, {{1, 0xEEEE}, {2, 0x128}, {5, 0x12B}, {6, 0xEEEE}}},
      {true, 0, 4, 0, 1, {{0, 0x101}, {1, 0x102}, {2, 0xEEEE}}},
      {true, 0, 0, 0, 0, {{0, 0x100}, {47, 0x12F}, {48, 0xEEEE}}},
      // Only what the slot's buffers hold.
      {false, 4, 0, 4, 0, {{3, 0xEEEE}, {4, 0x100}, {15, 0x10B}}},
  };
  for (const Case &c : cases) {
    std::memset(fade_->slots[c.slot].unfaded, 0xEE, fade_->slots[c.slot].size);
    std::memset(fade_->slots[c.slot].faded, 0xEE, fade_->slots[c.slot].size);
    if (c.open && c.source) PaletteFade_LoadArcVCLREx(fade_, arc, 0, 0, c.slot, c.size, c.first, c.source);
    else if (c.open) PaletteFade_LoadArcVCLR(fade_, arc, 0, 0, c.slot, c.size, c.first);
    else if (c.source) PaletteFade_LoadVCLREx(fade_, 0, 0, 0, c.slot, c.size, c.first, c.source);
    else PaletteFade_LoadVCLR(fade_, 0, 0, 0, c.slot, c.size, c.first);
    for (auto [colour, value] : c.colours) EXPECT_EQ(both(c.slot, colour), value) << c.size << "/" << c.first;
    EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks) << "the file is freed";
  }
  // A size past the file's colours takes the colours it has, with a line.
  std::memset(fade_->slots[0].unfaded, 0xEE, 128);
  CaptureStderr();
  PaletteFade_LoadVCLREx(fade_, 0, 0, 0, 0, 32, 0, 40);
  const std::string err = CapturedStderr();
  EXPECT_EQ(both(0, 7), 0x12F);
  EXPECT_EQ(PaletteFade_GetColor(fade_, 0, 1, 8), 0xEEEE);
  EXPECT_NE(err.find("palette file (archive 0, member 0): fewer colours than the fade loads"), std::string::npos)
      << err;
  QJL_ArcToolFree(arc);
}

} // namespace
