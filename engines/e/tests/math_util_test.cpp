// The two random generators against their published forms.
#include <cstring>
#include <random>
#include <string>

#include "e_test.h"
#include "e/math_util.h"
#include "e/port.h"

using namespace QZ_NS;
using etest::ETest;

namespace e_math_util_test {

using Random = ETest;

// Checks the generators, trigonometry, cipher, geometry and text helpers against answers found
// another way: a reference twister, a recurrence written out here, or sums small enough to do by
// hand. The tests share no objects, so each prepares its own input. The generators carry state
// from call to call, so the unseeded draws come before the first SetMTRNGSeed, which would replace
// that state.
TEST_F(Random, TheTwisterMatchesTheStandardOneSeededOrNot) {
  std::mt19937 unseeded;  // 5489, as a never-seeded twister starts
  for (int i = 0; i < 1300; i++) ASSERT_EQ(MTRandom(), unseeded()) << i;  // past two regenerations
  for (u32 seed : {0u, 1u, 0x1234567u, 0xFFFFFFFFu}) {
    SetMTRNGSeed(seed);
    std::mt19937 ref(seed);
    // The twister makes 624 words at a time, so 700 draws run into a second batch for each seed.
    for (int i = 0; i < 700; i++) ASSERT_EQ(MTRandom(), ref()) << seed << " draw " << i;
  }
}

TEST_F(Random, TheLinearGeneratorStepsItsStateAndThePinHoldsUntilADraw) {
  VazPinLC();
  EXPECT_EQ(GetLCRNGSeed(), 0x89ABCDEFu);
  u32 state = 0x89ABCDEFu;
  for (int i = 0; i < 4; i++) {
    state = state * 1103515245u + 24691u;
    EXPECT_EQ(LCRandom(), (u16)(state >> 16)) << i;
  }
  EXPECT_EQ(GetLCRNGSeed(), state);
  EXPECT_EQ(PRandom(0), 1u);
  EXPECT_EQ(PRandom(2), 2u * 1812433253u + 1u);
}

using Math = ETest;

TEST_F(Math, DegreesWrapOrNotAndFollowTheSdksTable) {
  EXPECT_EQ(QJX_SinDeg(90), 4096);
  EXPECT_EQ(QJX_SinDeg(450), 4096);
  // With wrapping, 450 becomes 90 and gives 4096; without it the answer is 0, and a full circle of
  // 360 is already too far.
  EXPECT_EQ(QJX_SinDegNoWrap(450), 0);
  EXPECT_EQ(QJX_CosDegNoWrap(360), 0);
  EXPECT_EQ(QJX_CosDeg(360), 4096);
  EXPECT_EQ(QJX_DegreeToSinCosIdxNoWrap(90), 0x4000);
  EXPECT_EQ(QJX_DegreeToSinCosIdxNoWrap(1), 182);  // 65536 / 360 rounded
  EXPECT_EQ(QJX_CosDegFX32(180 << 12), -4096);
}

TEST_F(Math, TheSegmentCipherUndoesItselfAndLeavesAnOddByte) {
  u8 data[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Nine bytes are four 16-bit units and one byte over, so byte 8 must come through unchanged.
  _VrenEncryptSegment(data, sizeof data, 0x1234);
  EXPECT_NE(data[0] | data[1] << 8, 0x0201);
  EXPECT_EQ(data[8], 9);
  _VrenDecryptSegment(data, sizeof data, 0x1234);
  const u8 plain[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(std::memcmp(data, plain, sizeof data), 0);
}

TEST_F(Math, DistancesAnglesAndCrossingSegments) {
  // Coordinates have 12 fraction bits: 4096 is 1.0, and the expected distance here is 3.0, give or
  // take 2 units of rounding.
  const VEC_Vec p = {0, 4096 * 3, 0}, a = {0, 0, 0}, b = {4096 * 5, 0, 0};
  EXPECT_NEAR(VEC_DistanceFromPointToLine(&p, &a, &b), 4096 * 3, 2);
  // A line through one point: the distance to that point, no division by 0.
  const VEC_Vec q = {4096 * 3, 4096 * 4, 0};
  EXPECT_NEAR(VEC_DistanceFromPointToLine(&q, &a, &a), 4096 * 5, 2);
  const VEC_Vec x = {4096, 0, 0}, z = {0, 0, 4096};
  EXPECT_EQ(VEC_AngleBetween(&x, &z), 0xC000);  // s = az*bx - ax*bz = -1
  EXPECT_EQ(VEC_AngleBetween(&z, &x), 0x4000);
  // The diagonals of a square cross at its centre.
  const Point2 s0 = {0, 0}, s1 = {10, 10}, s2 = {0, 10}, s3 = {10, 0};
  Point2 at;
  EXPECT_TRUE(sub_02020F4C(&s0, &s1, &s2, &s3, &at));
  EXPECT_EQ(at.x, 5);
  EXPECT_EQ(at.y, 5);
  // Parallel segments never cross; the point is left at its mark.
  const Point2 t0 = {0, 1}, t1 = {10, 11};
  // The second segment is y = x + 1 beside y = x. The failed call overwrites the 5 left in at.x,
  // so a caller must test the result before using the point.
  EXPECT_FALSE(sub_02020F4C(&s0, &s1, &t0, &t1, &at));
  EXPECT_EQ(at.x, 0xFFFF);
  EXPECT_EQ(Math_LineThroughPoints(3, 1, 3, 9).slope, 0xFF000);
}

TEST_F(Math, AsciiNumbersAndFields) {
  const struct {
    const char *text;
    s32 value;
  } kNumbers[] = {{"-12", -12}, {"1a2", -1}, {"x12", 12}, {"0", 0}, {"907", 907}};
  for (const auto &c : kNumbers) EXPECT_EQ(Ascii_StrToL(c.text), c.value) << c.text;
  const char text[] = "ab\r\ncd";
  char field[257];
  const char *next = Ascii_GetDelim(text, field, 13);
  EXPECT_STREQ(field, "ab");
  // The carriage return ends the field and the line feed after it is skipped too, so reading
  // resumes at "c".
  EXPECT_EQ(next, text + 4);
  std::string longField(300, 'x');
  EXPECT_EQ(Ascii_GetDelim(longField.c_str(), field, ','), nullptr);
  // 255 + 255 + 2 = 512: the bytes count as unsigned and the sum is wider than a byte.
  EXPECT_EQ(Math_CalcArraySum(reinterpret_cast<const u8 *>("\xFF\xFF\x02"), 3), 512u);
  char name[16];
  sub_02020B3C(name, "model");
  EXPECT_EQ(std::memcmp(name, "model\0\0\0\0\0\0\0\0\0\0\0", 16), 0);
  EXPECT_TRUE(sub_02020B78(288));
  EXPECT_FALSE(sub_02020B78(289));
}

} // namespace e_math_util_test
