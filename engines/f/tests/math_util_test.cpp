// Angles, the generators, the affine matrix, touch dials, the CRC-16 and
// the scrambler.
#include <cmath>
#include <random>
#include <vector>

#include "fx/fx_trig.h"

#include "f/math_util.h"
#include "system_fixture.h"

using namespace QZ_NS;
using ftest::SystemTest;

namespace f_math_util_test {

class MathUtil : public SystemTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first, then each test gets a freshly filled table.
    SystemTest::SetUp();
    // The SDK's sine table as the ROM gives it.
    for (int i = 0; i < 4096; i++) {
      // Entries are interleaved sine, cosine pairs with 4096 as 1.0, cut toward zero: entry 512,
      // 45 degrees, holds 2896 twice, from 2896.3.
      double a = i * 2 * M_PI / 4096;
      FX_SinCosTable_[i * 2] = (FX_fx16)std::trunc(std::sin(a) * 4096);
      FX_SinCosTable_[i * 2 + 1] = (FX_fx16)std::trunc(std::cos(a) * 4096);
    }
  }
};

TEST_F(MathUtil, DegreesAndTheirSines) {
  struct Case {
    // A full turn is 65536, rounded to the nearest: 359 degrees is 65353.96 and gives 65354. From
    // 360 up the plain call gives 0 instead of wrapping.
    u16 degrees, index;
  } const kIndexes[] = {{0, 0}, {1, 182}, {90, 16384}, {180, 32768}, {359, 65354}, {360, 0}, {1000, 0}};
  for (const Case &c : kIndexes) EXPECT_EQ(CalcAngleRotationIdx(c.degrees), c.index) << c.degrees;
  EXPECT_EQ(CalcAngleRotationIdx_Wraparound(450), 16384);
  EXPECT_EQ(CalcSineDegrees(90), 4096);
  EXPECT_EQ(CalcCosineDegrees(0), 4096);
  // Out of range the plain calls return 0 for both, so the cosine of 360 is 0 here and 4096 only
  // with wraparound.
  EXPECT_EQ(CalcSineDegrees(360), 0);
  EXPECT_EQ(CalcCosineDegrees(360), 0);
  EXPECT_EQ(CalcSineDegrees_Wraparound(360), 0);
  EXPECT_EQ(CalcCosineDegrees_Wraparound(360), 4096);
  EXPECT_EQ(CalcSineDegrees_Wraparound(450), 4096);
  // The angle is 450.5 in 4096ths. The half degree is dropped before the lookup; kept, it would
  // give 4095.
  EXPECT_EQ(CalcSineDegrees_FX32(450 << 12 | 0x800), 4096);
  EXPECT_EQ(CalcCosineDegrees_FX32(180 << 12), -4096);
}

TEST_F(MathUtil, TheLinearGeneratorAndTheCallersSeed) {
  LCRNG_SetSeed(0);
  // The output is the high half of the new state: 0 steps to 24691, which is below 65536, so the
  // first number is 0.
  EXPECT_EQ(LCRNG_Next(), 0);
  EXPECT_EQ(LCRNG_GetSeed(), 24691u);
  EXPECT_EQ(LCRNG_Next(), (u16)((24691u * 1103515245u + 24691u) >> 16));
  u32 seed = LCRNG_GetSeed();
  // ARNG_Next works from its argument alone, and the shared seed must stay as it was.
  EXPECT_EQ(ARNG_Next(7), 7u * 1812433253u + 1);
  EXPECT_EQ(LCRNG_GetSeed(), seed);
}

TEST_F(MathUtil, TheTwisterIsMT19937) {
  // Never seeded: the kit's index marks it, and 5489 is taken.
  std::mt19937 reference;
  // 1300 draws pass two refills of the 624-word state, at 624 and 1248.
  for (int i = 0; i < 1300; i++) ASSERT_EQ(MTRNG_Next(), reference()) << i;
  MTRNG_SetSeed(0x12345678);
  reference.seed(0x12345678);
  for (int i = 0; i < 700; i++) ASSERT_EQ(MTRNG_Next(), reference()) << i;
}

TEST_F(MathUtil, AffineMatricesByAngleMode) {
  MTX_Mtx22 m;
  CreateAffineTransformationMatrix(&m, 90, 4096, 8192, AFFINE_MODE_DEGREES);
  MTX_Mtx22 r;
  // The matrix scales by 0xFFFF, not 65536: 90 degrees becomes 16383, one below
  // CalcAngleRotationIdx's 16384.
  u16 index = (u16)(90u * 0xFFFF / 360);
  MTX_Rot22_(&r, FX_SinIdx(index), FX_CosIdx(index));
  MTX_ScaleApply22(&r, &r, 4096, 8192);
  for (int i = 0; i < 4; i++) EXPECT_EQ(m.a[i], r.a[i]) << i;
  CreateAffineTransformationMatrix(&m, 64, 4096, 4096, AFFINE_MODE_256);
  index = (u16)((64u * 0xFFFF) >> 8);
  MTX_Rot22_(&r, FX_SinIdx(index), FX_CosIdx(index));
  for (int i = 0; i < 4; i++) EXPECT_EQ(m.a[i], r.a[i]) << i;
  CreateAffineTransformationMatrix(&m, 0, 4096, 4096, 0);
  EXPECT_EQ(m.m[0][0], 4096);
  EXPECT_EQ(m.m[0][1], 0);
}

TEST_F(MathUtil, DialsTurnBothWays) {
  // Swapping the two points flips the sign, which tells the direction of the turn.
  s32 one = ApproximateArcLength(10, 0, 10, 10), other = ApproximateArcLength(10, 10, 10, 0);
  EXPECT_GT(one, 0);
  EXPECT_LT(other, 0);
  EXPECT_EQ(ApproximateArcLength(10, 0, 10, 0), 0);
  // A quarter of a radius-16 dial's circumference spans a quarter turn.
  s32 circumference = (32 * 0x323D) >> 12;
  // The circumference comes to 100, so an arc of 25 gives 25 * 65535 / 100 = 16383.
  EXPECT_EQ(CalcRadialAngle(16, circumference / 4), circumference / 4 * 0xFFFF / circumference);
  EXPECT_EQ(CalcRadialAngle(0, 5), 5 * 0xFFFF);  // no circumference: the handheld's quotient
}

TEST_F(MathUtil, TheSaveLayersChecksums) {
  const char text[] = "123456789";
  EXPECT_EQ(SumBytes(text, 9), 477u);
  // The arena and heaps must be up before InitCRC16Table, which allocates its table.
  OS_InitArena();
  InitHeapSystem();
  InitCRC16Table(0);
  EXPECT_EQ(CalcCRC16Checksum(text, 9), 0x29B1);
  // With no bytes the start value 0xFFFF comes back unchanged.
  EXPECT_EQ(CalcCRC16Checksum(text, 0), 0xFFFF);
  InitCRC16Table(0);  // again: reported, the table replaced
  EXPECT_EQ(CalcCRC16Checksum(text, 9), 0x29B1);
}

TEST_F(MathUtil, TheScramblerUndoesItselfAndLeavesAnOddByte) {
  std::vector<u8> data(9);
  for (size_t i = 0; i < data.size(); i++) data[i] = (u8)(i * 7);
  std::vector<u8> plain = data;
  LCRNG_SetSeed(99);
  EncodeData(data.data(), 9, 0x1234);
  EXPECT_NE(data, plain);
  EXPECT_EQ(data[8], plain[8]);
  // The key seeds a private run of the same linear generator. Each 16-bit word is XORed with the
  // high half of the next state, so nine bytes make four words and the last byte stays.
  u32 state = 0x1234 * 1103515245u + 24691u;
  EXPECT_EQ(data[0] | data[1] << 8, (plain[0] | plain[1] << 8) ^ (state >> 16));
  DecodeData(data.data(), 9, 0x1234);
  EXPECT_EQ(data, plain);
  EXPECT_EQ(LCRNG_GetSeed(), 99u);
}

} // namespace f_math_util_test
