// Sprite palette slots: runs handed out and given back, the palettes in
// sprite palette memory at their slots, the fade's copy, and a request
// that finds no run.
#include <cstring>
#include <vector>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "m2/actor_tool.h"
#include "m2/cl_act.h"
#include "m2/palette_fade.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

constexpr HeapID kHeap = 7;

class ActorTool : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    // Member 0: four palettes, colour i of palette p is 0x1000 * (p + 1) + i.
    std::vector<u16> colours;
    for (u16 p = 0; p < 4; p++)
      for (u16 i = 0; i < 16; i++) colours.push_back((u16)(0x1000 * (p + 1) + i));
    // Member 1: the same with its palette numbers, as whole-file loads take it.
    OneArchive({romfix::G2dFile({romfix::G2dPltt(3, colours)}),
                romfix::G2dFile({romfix::G2dPltt(3, colours), romfix::G2dPcmp({0, 1, 2, 3})})});
    QJL_BGSysInitVRAM(0);
    QJL_BGSysSetVRAMBanks(&banks_);
    ClActSysSetup s = {0, 0, 0, 192, 0, 16, 0, 16, 4, 4, 12, 4, 0, 0, 0};
    ClActSys_Create(&s, &banks_, kHeap);
    arc_ = QJL_ArcSysCreateFileHandle(0, kHeap);
    std::memset(s_HW_OBJ_PLTT, 0, GX_PLTT_SIZE);
    std::memset(s_HW_DB_OBJ_PLTT, 0, GX_PLTT_SIZE);
    slots_ = ActorTool_CreatePalSlots(kHeap, 8, 8);
  }
  void TearDown() override {
    ActorTool_DeletePalSlots(slots_);
    ClActSys_Delete();
    QJL_ArcToolFree(arc_);
    M2Test::TearDown();
  }
  static u16 Colour(const u8 *pltt, u32 slot, u32 i) {
    u16 c;
    std::memcpy(&c, pltt + slot * 32 + i * 2, 2);
    return c;
  }
  std::vector<u8> Owners(u32 screen) const {
    return std::vector<u8>(slots_->owner[screen], slots_->owner[screen] + 8);
  }
  u32 Load(u32 count) { return (u32)ActorTool_LoadPalettes(slots_, arc_, 0, CLACT_VRAM_MAIN, count, kHeap); }
  QJL_BGSysVRAMBanks banks_ = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, GX_VRAM_F, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
  QJL_ArcTool *arc_ = nullptr;
  ActorPalSlots *slots_ = nullptr;
};

TEST_F(ActorTool, RunsAreHandedOutAndGivenBack) {
  const u32 a = Load(2), b = Load(1), c = Load(1);
  EXPECT_EQ(ActorTool_GetPalSlot(slots_, a, 0), 0u);
  EXPECT_EQ(ActorTool_GetPalSlot(slots_, c, 0), 3u);
  EXPECT_EQ(Colour(s_HW_OBJ_PLTT, 1, 2), 0x2002) << "two palettes from the file's first";
  EXPECT_EQ(Colour(s_HW_OBJ_PLTT, 3, 0), 0x1000);
  ActorTool_FreePalette(slots_, b, 0);
  // Slots 0-1 and 3 taken: a run of two starts at 4.
  const u32 d = Load(2);
  EXPECT_EQ(ActorTool_GetPalSlot(slots_, d, 0), 4u);
  const u32 e = Load(1);
  EXPECT_EQ(ActorTool_GetPalSlot(slots_, e, 0), 2u);
  const u32 f = Load(1);
  EXPECT_EQ(ActorTool_GetPalSlot(slots_, f, 0), 6u);
  EXPECT_EQ(Owners(0), (std::vector<u8>{0, 0, 2, 3, 4, 4, 6, 255}));
  // Freeing the run at 4 frees 4 and 5, not 6 of the next run.
  ActorTool_FreePalette(slots_, d, 0);
  EXPECT_EQ(Owners(0), (std::vector<u8>{0, 0, 2, 3, 255, 255, 6, 255}));
  EXPECT_EQ(Owners(1), std::vector<u8>(8, 255)) << "the sub screen's slots untouched";
}

TEST_F(ActorTool, NoRunLandsOnSlotZeroAndReservesNothing) {
  Load(4);
  Load(4);
  const std::vector<u8> before = Owners(0);
  const u32 r = Load(2);  // slots 8-9 are free, but runs start below 8
  EXPECT_EQ(ActorTool_GetPalSlot(slots_, r, 0), 0u);
  EXPECT_EQ(Owners(0), before);
  // A run may not reach past the sixteenth slot either.
  ActorPalSlots *wide = ActorTool_CreatePalSlots(kHeap, 16, 16);
  std::memset(wide->owner[0], 0, 15);
  const u32 w = (u32)ActorTool_LoadPalettes(wide, arc_, 0, CLACT_VRAM_MAIN, 2, kHeap);
  EXPECT_EQ(ActorTool_GetPalSlot(wide, w, 0), 0u);
  EXPECT_EQ(wide->owner[0][15], 255u);
  ActorTool_DeletePalSlots(wide);
}

TEST_F(ActorTool, TheFadeGetsTheLoadedColours) {
  PaletteFade *fade = PaletteFade_Create(kHeap);
  PaletteFade_AllocBuffer(fade, 3, 0x200, kHeap);
  ActorTool_LoadPalettes(slots_, arc_, 0, CLACT_VRAM_SUB, 1, kHeap);  // slot 0
  const s32 r = ActorTool_LoadPaletteFade(fade, slots_, arc_, 1, CLACT_VRAM_SUB, 4, kHeap);
  ASSERT_GE(r, 0);
  EXPECT_EQ(ActorTool_GetPalSlot(slots_, (u32)r, 1), 1u);
  EXPECT_EQ(Colour(s_HW_DB_OBJ_PLTT, 4, 15), 0x400F) << "the whole file from slot 1";
  EXPECT_EQ(PaletteFade_GetUnfadedBuffer(fade, 3)[1 * 16 + 0], 0x1000);
  EXPECT_EQ(PaletteFade_GetFadedBuffer(fade, 3)[4 * 16 + 15], 0x400F);
  EXPECT_EQ(PaletteFade_GetUnfadedBuffer(fade, 3)[5 * 16], 0) << "count x 32 bytes only";
  // A file the whole-file load can't take gives its run back.
  EXPECT_LT(ActorTool_LoadPalette(slots_, arc_, 0, CLACT_VRAM_SUB, 2, kHeap), 0);
  EXPECT_EQ(slots_->owner[1][5], 255u);
  PaletteFade_FreeBuffer(fade, 3);
  PaletteFade_Free(fade);
}

} // namespace
