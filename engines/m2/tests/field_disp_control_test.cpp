// The field's display requests seen in the simulated blend and display
// control registers: nothing before the vertical blank, the last request of
// a screen after it.
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "m2_test.h"
#include "m2/bg_sys.h"
#include "m2/field_disp_control.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

u16 Reg(u32 sub, u32 reg) { return GXi_Reg16(sub + reg); }
u32 Planes(u32 sub) { return (GXi_DispCnt(sub) >> 8) & 0x1F; }

class FieldDispControlTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    for (u32 sub : {0u, (u32)GX_REG_SUB})
      for (u32 reg : {GX_REG_BLDCNT, GX_REG_BLDALPHA, GX_REG_BLDY}) GXi_Reg16(sub + reg) = 0x1234;
    c_ = FieldDispControl_Create(0);
  }
  void TearDown() override {
    FieldDispControl_Free(c_);
    M2Test::TearDown();
  }
  FieldDispControl *c_ = nullptr;
};

TEST_F(FieldDispControlTest, RequestsWaitForTheBlankAndTheLastOfAScreenWins) {
  FieldDispControl_ReqSetAlphaA(c_, 0x01, 0x3E, 7, 9);
  FieldDispControl_ReqSetAllA(c_, 0x02, 0x04, 5, 11, -6);
  FieldDispControl_ReqSetAlphaB(c_, 0x08, 0x10, 3, 13);
  EXPECT_EQ(Reg(0, GX_REG_BLDCNT), 0x1234);
  EXPECT_EQ(Reg(GX_REG_SUB, GX_REG_BLDCNT), 0x1234);
  FieldDispControl_Update(c_);
  // Main: planes 2 over 4, darkening by 6, coefficients 5 and 11.
  EXPECT_EQ(Reg(0, GX_REG_BLDCNT), 0x02 | 0xC0 | 0x04 << 8);
  EXPECT_EQ(Reg(0, GX_REG_BLDALPHA), 5 | 11 << 8);
  EXPECT_EQ(Reg(0, GX_REG_BLDY), 6);
  // Sub: alpha blending of plane 8 over 0x10.
  EXPECT_EQ(Reg(GX_REG_SUB, GX_REG_BLDCNT), 0x08 | 0x40 | 0x10 << 8);
  EXPECT_EQ(Reg(GX_REG_SUB, GX_REG_BLDALPHA), 3 | 13 << 8);
  EXPECT_EQ(c_->mainKind, 0);
  EXPECT_EQ(c_->subKind, 0);
  // Nothing pending: the next blank writes nothing.
  GXi_Reg16(GX_REG_BLDCNT) = 0x1234;
  FieldDispControl_Update(c_);
  EXPECT_EQ(Reg(0, GX_REG_BLDCNT), 0x1234);
  // Only the alpha coefficients.
  FieldDispControl_ReqAdjustAlphaA(c_, 4, 12);
  FieldDispControl_Update(c_);
  EXPECT_EQ(Reg(0, GX_REG_BLDALPHA), 4 | 12 << 8);
  EXPECT_EQ(Reg(0, GX_REG_BLDCNT), 0x1234);
}

// Kinds no request of the field writes still apply when found.
TEST_F(FieldDispControlTest, KindsOnlyFoundInTheRecord) {
  c_->mainKind = FIELD_DISP_SET_BRIGHTNESS;
  c_->mainParams[0] = 0x01;
  c_->mainParams[1] = 8;
  c_->subKind = FIELD_DISP_RESET_BRIGHTNESS;
  FieldDispControl_Update(c_);
  EXPECT_EQ(Reg(0, GX_REG_BLDCNT), 0x01 | 0x80);
  EXPECT_EQ(Reg(0, GX_REG_BLDY), 8);
  EXPECT_EQ(Reg(GX_REG_SUB, GX_REG_BLDCNT), 0);
  c_->mainKind = FIELD_DISP_ADJUST_BRIGHTNESS;
  c_->mainParams[0] = (u32)-3;
  FieldDispControl_Update(c_);
  EXPECT_EQ(Reg(0, GX_REG_BLDCNT) & 0xC0, 0xC0);
  EXPECT_EQ(Reg(0, GX_REG_BLDY), 3);
}

TEST_F(FieldDispControlTest, LayerRequestsShowAndHideOnce) {
  QJL_BGSysSetBGEnabled(1, 1);
  EXPECT_EQ(c_->layers[7], FIELD_DISP_NO_LAYER_REQUEST);
  FieldDispControl_ReqSetBGEnabled(c_, 1, FALSE);
  FieldDispControl_ReqSetBGEnabled(c_, 5, TRUE);
  EXPECT_TRUE(Planes(0) & 0x02);
  FieldDispControl_Update(c_);
  EXPECT_FALSE(Planes(0) & 0x02);
  EXPECT_TRUE(Planes(GX_REG_SUB) & 0x02);
  for (u8 r : c_->layers) EXPECT_EQ(r, FIELD_DISP_NO_LAYER_REQUEST);
  // Freed slots: a later blank leaves the layers as they are.
  QJL_BGSysSetBGEnabled(1, 1);
  FieldDispControl_Update(c_);
  EXPECT_TRUE(Planes(0) & 0x02);
}

}  // namespace
