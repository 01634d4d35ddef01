// Degree trigonometry, the scale-rotation units, the capsule hit test and
// the drag-to-angle conversion.
#include "m2_test.h"
#include "fx/fx_trig.h"
#include "m2/math.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class Math : public M2Test {};

// Fixed point with 12 fraction bits: FX(2) is 8192, and FX(3) / 2 is 6144, or 1.5.
constexpr FX_fx32 FX(s32 v) { return v << 12; }

TEST_F(Math, DegreesPastTheTurnReadZeroUnlessWrapped) {
  // A full turn counts as 65535 steps: 90 * 65535 / 360 = 16383.75, cut to 16383.
  EXPECT_EQ(QJL_MathDegToAngleIdx(90), 16383);
  EXPECT_EQ(QJL_MathDegToAngleIdx(360), 0);
  EXPECT_EQ(QJL_MathSinDeg(90), FX_SinIdx(16383));
  EXPECT_EQ(QJL_MathCosDeg(0), 4096);
  EXPECT_EQ(QJL_MathSinDeg(360), 0);
  // Without wrapping, even the cosine of 360 degrees is 0 and not 4096, so an angle that may reach
  // a full turn needs the Wrap functions.
  EXPECT_EQ(QJL_MathCosDeg(360), 0);
  EXPECT_EQ(QJL_MathSinDegWrap(360), QJL_MathSinDeg(0));
  EXPECT_EQ(QJL_MathCosDegWrap(360), QJL_MathCosDeg(0));
  EXPECT_EQ(QJL_MathSinDegWrap(450), QJL_MathSinDeg(90));
}

TEST_F(Math, ScaleRotationInDegreesMatchesTheIndex) {
  MTX_Mtx22 a, b;
  // The last argument picks the unit of the angle: 2 for degrees, 1 for 1/256 turns, 0 for the
  // 16-bit index.
  MAT2_SetScaleRot(&a, 90, FX(2), FX(1), 2);
  MAT2_SetScaleRot(&b, 16383, FX(2), FX(1), 0);
  for (int i = 0; i < 4; i++) EXPECT_EQ(a.a[i], b.a[i]) << i;
  MAT2_SetScaleRot(&a, 64, FX(1), FX(1), 1);  // a quarter turn in 1/256 turns
  // The product is taken before the shift: 64 * 65535 >> 8 = 16383, the same index that 90 degrees
  // gives.
  MAT2_SetScaleRot(&b, (u16)(64 * 0xFFFF >> 8), FX(1), FX(1), 0);
  for (int i = 0; i < 4; i++) EXPECT_EQ(a.a[i], b.a[i]) << i;
}

TEST_F(Math, EulerAnglesAndDirections) {
  MTX_Mtx33 m, ry;
  MAT3_RotationEulerZYX(0, 0, 0, &m);
  // Elements 0, 4 and 8 are the diagonal of the flat 3 x 3 array.
  for (int i = 0; i < 9; i++) EXPECT_EQ(m.a[i], i % 4 == 0 ? 4096 : 0) << i;
  const VEC_Vec right = {FX(1), 0, 0};
  MAT3_RotationDir(&right, &m);
  // A direction with no height must give a pure turn about y, with the yaw taken from x over z.
  u16 yaw = FX_Atan2Idx(FX(1), 0);
  MTX_RotY33_(&ry, FX_SinIdx(yaw), FX_CosIdx(yaw));
  for (int i = 0; i < 9; i++) EXPECT_EQ(m.a[i], ry.a[i]) << i;
  VEC_Vec v = {FX(2), FX(-4), FX(6)}, out;
  vecfx_mul(&v, FX(1) / 2, &out);
  EXPECT_EQ(out.y, FX(-2));
  vecfx_div(&v, FX(2), &out);
  EXPECT_EQ(out.z, FX(3));
}

TEST_F(Math, ASphereTouchingTheSideHitsButPastAnEndOnlyTheEndPointCounts) {
  const VEC_Vec s = {0, 0, 0}, e = {FX(10), 0, 0};
  CalcCapsule cap;
  CalcCapsule_Set(&cap, &s, &e, FX(1));
  // The segment runs from x = 0 to 10 with radius 1. Beside it, a sphere of radius 2 hits up to
  // distance 3. Past the end the capsule's radius no longer counts: at x = 12 the end is 2 away,
  // more than the sphere's 1.5, so it misses.
  struct Case {
    VEC_Vec centre;
    FX_fx32 radius;
    bool hit;
  } cases[] = {
      {{FX(5), FX(3), 0}, FX(2), true},        // exactly the sum of the radii
      {{FX(5), FX(3) + 1, 0}, FX(2), false},   // just beyond
      {{FX(12), 0, 0}, FX(3) / 2, false},      // within both radii of the end, not its own
      {{FX(11), 0, 0}, FX(3) / 2, true},       // the end point inside the sphere
      {{FX(-1), 0, 0}, FX(3) / 2, true},       // the start point, the other side
  };
  for (const Case &c : cases) {
    CalcSphere sp;
    CalcSphere_Set(&sp, &c.centre, c.radius);
    CalcHitResult r{};
    EXPECT_EQ(CalcCapsule_HitSphere(&cap, &sp, &r), c.hit) << c.centre.x << "," << c.centre.y;
    EXPECT_EQ(r.hit, c.hit);
    // The result is optional; null gives the same verdict.
    EXPECT_EQ(CalcCapsule_HitSphere(&cap, &sp, nullptr), c.hit);
  }
  CalcSphere sp;
  const VEC_Vec above = {FX(5), FX(3), 0};
  CalcSphere_Set(&sp, &above, FX(2));
  CalcHitResult r{};
  CalcCapsule_HitSphere(&cap, &sp, &r);
  // Distance is measured from the sphere's centre to the segment, with no radius taken off, and
  // the direction points from the centre down to it.
  EXPECT_EQ(r.distance, FX(3));
  EXPECT_EQ(r.direction.y, -4096);
}

TEST_F(Math, ADragAroundTheCentreTurnsBothWaysAndARadiusOfZeroGivesTheDividend) {
  EXPECT_EQ(QJL_MathSignedPointLineDistance(10, 0, 0, 10, 0, 0), 10);
  EXPECT_EQ(QJL_MathSignedPointLineDistance(0, 10, 10, 0, 0, 0), -10);
  // circumference (20 << 12) x 12861 >> 24 = 62
  EXPECT_EQ(QJL_MathArcAngle(10, 0, 0, 10, 0, 0, 10), (10 << 16) / 62);
  // Division cuts towards zero on both sides, so the two turns mirror each other: 655360 / 62
  // gives 10570 one way and -10570 the other.
  EXPECT_EQ(QJL_MathArcAngle(0, 10, 10, 0, 0, 0, 10), -(10 << 16) / 62);
  EXPECT_EQ(QJL_MathArcAngle(10, 0, 0, 10, 0, 0, 0), 10 << 16);
}

} // namespace
