#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "fx/fx_trig.h"

// The real tables arrive with a ROM image; these have the same layout. The
// sines are cut towards zero, so that only the quarter turns hold +-1.0 (the
// searches stop at the first equal entry they meet), the arctangents rounded.
class FxTrig : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    for (int i = 0; i < 4096; ++i) {
      double a = 2 * M_PI * i / 4096;
      FX_SinCosTable_[i * 2] = (FX_fx16)std::trunc(std::sin(a) * 4096);
      FX_SinCosTable_[i * 2 + 1] = (FX_fx16)std::trunc(std::cos(a) * 4096);
    }
    for (int i = 0; i <= 128; ++i) FX_AtanIdxTable_[i] = (s16)std::lround(std::atan(i / 128.0) * 65536 / (2 * M_PI));
  }
  static void TearDownTestSuite() {
    memset(FX_SinCosTable_, 0, sizeof FX_SinCosTable_);
    memset(FX_AtanIdxTable_, 0, sizeof FX_AtanIdxTable_);
  }
};

TEST(FxTrigTables, AreZeroInTheProgram) {
  // Nothing in this test fills them.
  for (int i = 0; i < 4096 * 2; ++i) ASSERT_EQ(FX_SinCosTable_[i], 0);
  for (int i = 0; i <= 128; ++i) ASSERT_EQ(FX_AtanIdxTable_[i], 0);
}

TEST(FxSinCos, PolynomialsFollowTheCircle) {
  EXPECT_EQ(FX_SinFx64c(0), 0);
  EXPECT_EQ(FX_CosFx64c(0), 1LL << 32);
  for (FX_fx32 a = -30 * 4096; a <= 30 * 4096; a += 997) {
    double r = a / 4096.0;
    EXPECT_NEAR(FX_SinFx64c(a) / 4294967296.0, std::sin(r), 2e-5) << a;
    EXPECT_NEAR(FX_CosFx64c(a) / 4294967296.0, std::cos(r), 2e-5) << a;
  }
  EXPECT_EQ(FX_SinFx64c(-1000), -FX_SinFx64c(1000));
  EXPECT_EQ(FX_CosFx64c(-1000), FX_CosFx64c(1000));
  FX_SinFx64c(INT32_MIN);  // no runaway on the most negative angle
}

TEST_F(FxTrig, TableLookups) {
  EXPECT_EQ(FX_SinIdx(0x4000), 4096);
  EXPECT_EQ(FX_CosIdx(0x8000), -4096);
  EXPECT_EQ(FX_SinIdx(0x400F), 4096);  // entry = angle >> 4
}

TEST_F(FxTrig, Arctangents) {
  EXPECT_EQ(FX_AtanIdx(0), 0);
  EXPECT_EQ(FX_AtanIdx(4096), 0x2000);
  EXPECT_EQ(FX_AtanIdx(-4096), 0xE000);
  EXPECT_EQ(FX_AtanIdx(2048), (u16)FX_AtanIdxTable_[64]);
  EXPECT_EQ(FX_AtanIdx(-2048), (u16)-FX_AtanIdxTable_[64]);
  EXPECT_EQ(FX_AtanIdx(8192), (u16)(0x4000 - FX_AtanIdxTable_[64]));
  EXPECT_EQ(FX_AtanIdx(-8192), (u16)(FX_AtanIdxTable_[64] - 0x4000));
  FX_AtanIdx(INT32_MIN);

  struct {
    FX_fx32 y, x;
    u16 want;
  } axes[] = {{0, -5, 0x8000}, {0, 5, 0},      {0, 0, 0},       {5, 5, 0x2000}, {-3, 0, 0xC000},
              {3, 0, 0x4000},  {5, -5, 0x6000}, {-5, -5, 0xA000}, {-5, 5, 0xE000}};
  for (auto &c : axes) EXPECT_EQ(FX_Atan2Idx(c.y, c.x), c.want) << c.y << "," << c.x;
  // One point per octant, against the true angle (within a table step).
  for (int k = 0; k < 8; ++k) {
    double a = (k * 45 + 20) * M_PI / 180;
    FX_fx32 x = (FX_fx32)std::lround(std::cos(a) * 40000), y = (FX_fx32)std::lround(std::sin(a) * 40000);
    double got = FX_Atan2Idx(y, x) * 360.0 / 65536;
    EXPECT_NEAR(got, k * 45 + 20, 0.6) << k;
  }
  FX_Atan2Idx(INT32_MIN, 5);
  FX_Atan2Idx(5, INT32_MIN);
}

TEST_F(FxTrig, ArcSineAndArcCosineSearchTheTable) {
  EXPECT_EQ(FX_AcosIdx(4096), 8);
  EXPECT_EQ(FX_AcosIdx(0), 1024 * 16 + 8);
  EXPECT_EQ(FX_AcosIdx(-4096), 2048 * 16 + 8);
  EXPECT_EQ(FX_AsinIdx(0), 0);
  EXPECT_EQ(FX_AsinIdx(4096), 0x4000);
  EXPECT_EQ(FX_AsinIdx(-4096), 0xC000);
  EXPECT_NEAR(FX_AsinIdx(2048) * 360.0 / 65536, 30, 0.1);  // no entry holds 2048 exactly
  // Outside -1..1 the search ends at the range's edge.
  EXPECT_EQ(FX_AsinIdx(5000), 1024 * 16);
  EXPECT_EQ(FX_AcosIdx(5000), 8);
}
