// Palette buffers and fades: the blend and tint arithmetic, fractions per
// task frame for each delay, commits of changed slots, auto-transparent,
// and loads and fills past a slot that are skipped.
#include "system_fixture.h"

#include <cstring>
#include <vector>

#include "gx/gx_hw.h"

#include "f/heap.h"
#include "f/palette.h"
#include "f/sys_task.h"
#include "f/system.h"

using namespace QZ_NS;

namespace f_palette_test {

class Palettes : public ftest::SystemTest {
 protected:
  static constexpr u32 kHeap = 0;
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    const u32 size = SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, Heap_Alloc(kHeap, size));
    data_ = PaletteData_New(kHeap);
    PaletteData_AllocBuffer(data_, PLTTBUF_MAIN_BG, 512, kHeap);
    std::vector<u16> black(256, 0);
    PaletteData_LoadBuffer(data_, black.data(), PLTTBUF_MAIN_BG, 0, 512);
  }
  static void TaskFrame() { SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr); }
  // The red channel of faded colour 0 after each task frame until the fade ends.
  std::vector<int> Fractions() {
    std::vector<int> seen;
    while (PaletteData_GetSelectedBuffersMask(data_) && seen.size() < 100) {
      TaskFrame();
      seen.push_back(PaletteData_GetFadedBuffer(data_, 0)[0] & 31);
    }
    return seen;
  }
  PaletteData *data_ = nullptr;
};

TEST_F(Palettes, BlendAndTintArithmetic) {
  struct Case {
    u16 from, to;
    u8 fraction;
    u16 result;
  } cases[] = {{0x0000, 0x7FFF, 8, 0x3DEF}, {0x7FFF, 0x0000, 8, 0x3DEF}, {0x7FFF, 0x0000, 1, 0x77BD},
               {0x0000, 0x7FFF, 1, 0x0421}, {0x1234, 0x7FFF, 0, 0x1234}, {0x1234, 0x0421, 16, 0x0421}};
  for (const Case &c : cases) {
    u16 out = 0xFFFF;
    BlendPalette(&c.from, &out, 1, c.fraction, c.to);
    EXPECT_EQ(out, c.result) << std::hex << c.from << " " << (int)c.fraction;
  }
  u16 colours[3] = {0x7FFF, 0x7FFF, 0x001F};
  TintPalette(colours, 1, 256, 256, 256);
  TintPalette(colours + 1, 2, 128, 128, 128);
  EXPECT_EQ(colours[0], 0x7FFF);
  EXPECT_EQ(colours[1], 0x3DEF);
  EXPECT_EQ(colours[2], (u16)(4 | 4 << 5 | 4 << 10));  // grey 9 of pure red, halved
}

TEST_F(Palettes, FadesShowEachFractionOnceAndCommitTheLastOne) {
  ASSERT_TRUE(PaletteData_StartFade(data_, 1u << PLTTBUF_MAIN_BG, 0x0001, 0, 0, 16, 0x7FFF));
  EXPECT_EQ(PaletteData_GetFadedBuffer(data_, 0)[0] & 31, 0);
  EXPECT_FALSE(PaletteData_StartFade(data_, 1u << PLTTBUF_MAIN_BG, 0x0001, 0, 0, 16, 0x001F));  // still fading
  std::vector<int> seen;
  for (int frame = 0; frame < 8; frame++) {
    TaskFrame();
    seen.push_back(PaletteData_GetFadedBuffer(data_, 0)[0] & 31);
    PaletteData_CommitFadedBuffers(data_);
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 7, 11, 15, 19, 23, 27, 31}));  // fractions 2..16 of 31
  EXPECT_EQ(PaletteData_GetSelectedBuffersMask(data_), 0);
  EXPECT_EQ(PaletteData_GetFadedBuffer(data_, 0)[16], 0);  // palette 1 untouched
  u16 hw[2];
  std::memcpy(hw, s_HW_BG_PLTT, sizeof hw);
  EXPECT_EQ(hw[0], 0x7FFF);
  // Idle now: a commit copies nothing.
  PaletteData_GetFadedBuffer(data_, 0)[0] = 0x1111;
  PaletteData_CommitFadedBuffers(data_);
  std::memcpy(hw, s_HW_BG_PLTT, sizeof hw);
  EXPECT_EQ(hw[0], 0x7FFF);
  // Auto-transparent copies every slot with buffers on every commit.
  PaletteData_SetAutoTransparent(data_, TRUE);
  PaletteData_CommitFadedBuffers(data_);
  std::memcpy(hw, s_HW_BG_PLTT, sizeof hw);
  EXPECT_EQ(hw[0], 0x1111);
}

TEST_F(Palettes, DelaysStepsAndDirections) {
  PaletteData_StartFade(data_, 1, 1, -1, 0, 16, 0x7FFF);  // step 3 every frame
  EXPECT_EQ(Fractions(), (std::vector<int>{5, 11, 17, 23, 29, 31}));  // 3, 6, ... 15, 16
  PaletteData_StartFade(data_, 1, 1, 2, 16, 0, 0x7FFF);  // down, every third frame
  const std::vector<int> down = Fractions();
  ASSERT_EQ(down.size(), 22u);  // eight steps, three frames apart
  EXPECT_EQ(down[0], 27);  // fraction 14 on the first task frame
  EXPECT_EQ(down[2], 27);
  EXPECT_EQ(down[3], 23);
  EXPECT_EQ(down.back(), 0);
  // An empty slot in the mask runs its fractions without colours.
  ASSERT_TRUE(PaletteData_StartFade(data_, 1u << 5, 0xFFFF, 0, 0, 4, 0x7FFF));
  EXPECT_EQ(data_->buffers[5].fade.palettes, 0);
  TaskFrame();
  TaskFrame();
  TaskFrame();
  EXPECT_EQ(PaletteData_GetSelectedBuffersMask(data_), 0);
}

TEST_F(Palettes, LoadsAndFillsPastASlotAreSkipped) {
  PaletteData_AllocBuffer(data_, PLTTBUF_MAIN_OBJ, 448, kHeap);
  std::vector<u16> colours(256, 0x0123);
  PaletteData_FillBufferRange(data_, PLTTBUF_MAIN_OBJ, PLTTBUF_BOTH, 0x7C00, 0, 224);
  PaletteData_LoadBuffer(data_, colours.data(), PLTTBUF_MAIN_OBJ, 200, 64);  // 400 + 64 > 448
  EXPECT_EQ(PaletteData_GetBufferIndexColor(data_, PLTTBUF_MAIN_OBJ, PLTTBUF_UNFADED, 200), 0x7C00);
  PaletteData_FillBufferRange(data_, PLTTBUF_MAIN_OBJ, PLTTBUF_BOTH, 0x001F, 220, 225);  // past the end
  EXPECT_EQ(PaletteData_GetBufferIndexColor(data_, PLTTBUF_MAIN_OBJ, PLTTBUF_FADED, 223), 0x7C00);
  EXPECT_EQ(PaletteData_GetBufferIndexColor(data_, PLTTBUF_MAIN_OBJ, 2, 0), 0);
  PaletteData_LoadBufferFromHardware(data_, PLTTBUF_MAIN_BG_EX0, 0, 32);
  PaletteData_LoadBufferFromFileStart(data_, 150, 0, kHeap, PLTTBUF_MAIN_BG, 0, 0);  // no such archive member
  PaletteData_Blend(data_, PLTTBUF_SUB_BG, 0, 16, 8, 0x7FFF);                          // no buffers
  // A 448-byte slot holds 14 palettes: the fade's mask loses the top two.
  PaletteData_StartFade(data_, 1u << PLTTBUF_MAIN_OBJ, 0xFFFF, 0, 0, 16, 0);
  EXPECT_EQ(data_->buffers[PLTTBUF_MAIN_OBJ].fade.palettes, 0x3FFF);
}

} // namespace f_palette_test
