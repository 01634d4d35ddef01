// The trail effect on the kit's running field: the display switches to
// bank C at the next vertical blank, every frame then captures with the
// caller's weights, and the end gives the field its layers and bank back.
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"

#include "e/frame_capture.h"
#include "e/main.h"
#include "e/qjx_gfx.h"
#include "continued_field.h"

using namespace QZ_NS;

namespace e_frame_capture_test {

class FrameCapture : public etest::ContinuedOnMapA {
 protected:
  static u32 DisplayMode() { return (GXi_DispCnt(0) >> 16) & 0xF; }
  // The capture register's weights, A | B << 8.
  static u32 Weights() { return GXi_Reg32(GX_REG_DISPCAPCNT) & 0x1F1F; }
};

TEST_F(FrameCapture, TheBankShowsFromTheNextVBlankAndEachFrameBlendsWithTheCallersWeights) {
  const u32 planes = QjxGfx_EngineAGetPlanes();
  ScreenCaptureHolder *holder = ov01_021F467C(8, 8);
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->env, nullptr);
  EXPECT_EQ(Weights(), 16u) << "the first capture is the live picture alone";
  EXPECT_NE(DisplayMode(), 10u) << "the display waits for the vertical blank";
  EXPECT_EQ(QjxGfx_EngineAGetPlanes() & 0xE, 0u) << "BG1 to BG3 off";
  EXPECT_EQ(GX_GetBankForBG() & GX_VRAM_C, 0u);

  MainLoopPass();
  EXPECT_EQ(holder->env->ready, 1u);
  EXPECT_EQ(DisplayMode(), 10u) << "bank C shown as a bitmap";
  EXPECT_NE(GX_GetBankForLCDC() & GX_VRAM_C, 0u);
  for (int frame = 0; frame < 3; frame++) {
    GXi_Reg32(GX_REG_DISPCAPCNT) = 0;
    MainLoopPass();
    EXPECT_EQ(Weights(), 8u | 8u << 8) << "written again every frame";
  }

  ov01_021F46DC(holder);
  EXPECT_EQ(DisplayMode(), 1u);
  EXPECT_NE(GX_GetBankForBG() & GX_VRAM_C, 0u) << "bank C back to the backgrounds";
  EXPECT_EQ(QjxGfx_EngineAGetPlanes() & 0xE, (planes | 0xE) & 0xE);
  GXi_Reg32(GX_REG_DISPCAPCNT) = 0;
  MainLoopPass();
  EXPECT_EQ(Weights(), 0u) << "no capture once ended";
}

} // namespace e_frame_capture_test
