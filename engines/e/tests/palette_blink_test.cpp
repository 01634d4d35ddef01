// The palette blink over the passes of its task: colours 11-14 saved, then
// colour 15's from step 25 for 8 steps; pause, restart, the restoring end
// and the end that leaves the colours; in video memory and in a buffer.
#include <vector>

#include "gx/gx_hw.h"

#include "gfx_fixture.h"
#include "e/palette.h"
#include "e/palette_blink.h"
#include "e/sys_task.h"
#include "e/system.h"

using namespace QZ_NS;

namespace e_palette_blink_test {

enum : u32 { SLOT = 3 };

class Blink : public etest::GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    gSystem.mainQueue = SysTaskQueue_PlacementNew(8, queue_);
    for (u32 c = 0; c < 16; c++) Vram()[SLOT * 16 + c] = (u16)(0x100 + c);
    free_ = HeapExp_FndGetTotalFreeSize(kHeap);
  }
  static u16 *Vram() { return (u16 *)s_HW_BG_PLTT; }
  // Colour 12 after each of `steps` passes.
  std::vector<u16> Run(u32 steps, const u16 *colours) {
    std::vector<u16> seen;
    for (u32 i = 0; i < steps; i++) {
      SysTaskQueue_RunTasks(gSystem.mainQueue);
      seen.push_back(colours[SLOT * 16 + 12]);
    }
    return seen;
  }
  alignas(8) u8 queue_[1024];
  u32 free_ = 0;
};

TEST_F(Blink, ElevenToFourteenShowColourFifteenForEightOfThirtyTwoSteps) {
  PaletteBlink *blink = sub_020163E0(nullptr, 0, SLOT, kHeap);
  ASSERT_NE(blink, nullptr);
  const std::vector<u16> seen = Run(33, Vram());
  for (u32 step = 1; step <= 33; step++)
    EXPECT_EQ(seen[step - 1], step >= 25 && step <= 32 ? 0x10F : 0x10C) << "step " << step;
  EXPECT_EQ(Vram()[SLOT * 16 + 10], 0x10A) << "colour 10 untouched";
  // A pause keeps the moment's colours; a restart brings back the saved ones.
  Run(24, Vram());
  EXPECT_EQ(Vram()[SLOT * 16 + 11], 0x10F);
  sub_0201649C(blink, 1);
  EXPECT_EQ(Run(10, Vram()), std::vector<u16>(10, 0x10F));
  sub_0201649C(blink, 0);
  Run(2, Vram());
  EXPECT_EQ(Vram()[SLOT * 16 + 12], 0x10C);
  // The restoring end.
  Run(30, Vram());
  EXPECT_EQ(Vram()[SLOT * 16 + 14], 0x10F);
  sub_0201649C(blink, 2);
  Run(1, Vram());
  EXPECT_EQ(Vram()[SLOT * 16 + 14], 0x10E);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free_);
}

TEST_F(Blink, InABufferAndEndedAtOnceTheColoursStay) {
  PaletteData *pd = PaletteData_Init(kHeap);
  PaletteData_AllocBuffers(pd, PLTTBUF_SUB_BG, 512, kHeap);
  u16 *unfaded = PaletteData_GetUnfadedBuf(pd, PLTTBUF_SUB_BG);
  for (u32 c = 0; c < 16; c++) unfaded[SLOT * 16 + c] = (u16)(0x200 + c);
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  PaletteBlink *blink = sub_020163E0(pd, 1, SLOT, kHeap);
  Run(25, unfaded);
  EXPECT_EQ(unfaded[SLOT * 16 + 13], 0x20F);
  EXPECT_EQ(Vram()[SLOT * 16 + 13], 0x10D) << "video memory untouched";
  sub_020164C4(blink);
  EXPECT_EQ(unfaded[SLOT * 16 + 13], 0x20F) << "left showing colour 15";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
  PaletteData_FreeBuffers(pd, PLTTBUF_SUB_BG);
  PaletteData_Free(pd);
}

} // namespace e_palette_blink_test
