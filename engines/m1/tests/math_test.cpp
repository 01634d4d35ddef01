// The fixed-point helpers over the kit's sine table: angle units, the
// rotation builders and the capsule test's three distances.
#include "m1_test.h"
#include "fx/fx_trig.h"
#include "m1/math.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace {

constexpr FX_fx32 Fx(s32 n) { return n * 4096; }

class M1Math : public M1Test {};

TEST_F(M1Math, AngleUnitsOfTheAffineMatrix) {
  MTX_Mtx22 a, b;
  struct Case { u16 angle; u8 unit; } quarter[] = {{90, 2}, {64, 1}, {16383, 0}, {16383, 7}};
  MAT2_SetScaleRot(&b, 16383, Fx(2), Fx(1), 0);
  for (const Case &c : quarter) {
    MAT2_SetScaleRot(&a, c.angle, Fx(2), Fx(1), c.unit);
    for (int i = 0; i < 4; i++) EXPECT_EQ(a.a[i], b.a[i]) << c.angle << " unit " << (int)c.unit;
  }
  // Nearly a quarter turn: cosine about 0, the sine scaled by 1 / 2.
  EXPECT_NEAR(b.m[0][0], 0, 8);
  EXPECT_NEAR(std::abs(b.m[0][1]), Fx(1) / 2, 8);
  MAT2_SetScaleRot(&a, 0, Fx(1), Fx(1), 0);
  EXPECT_EQ(a.m[0][0], Fx(1));
  EXPECT_EQ(a.m[0][1], 0);
  EXPECT_EQ(a.m[1][0], 0);
  EXPECT_EQ(a.m[1][1], Fx(1));
}

TEST_F(M1Math, RotationBuilders) {
  MTX_Mtx33 m;
  MAT3_RotationEulerZYX(0, 0, 0, &m);
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) EXPECT_EQ(m.m[r][c], r == c ? Fx(1) : 0);
  // +Z turned towards +X: a quarter turn about Y.
  VEC_Vec right = {Fx(1), 0, 0};
  MAT3_RotationDir(&right, &m);
  MTX_Mtx33 y;
  MTX_RotY33_(&y, FX_SinIdx(0x4000), FX_CosIdx(0x4000));
  for (int i = 0; i < 9; i++) EXPECT_EQ(m.a[i], y.a[i]);
}

TEST_F(M1Math, CapsuleAgainstSphere) {
  VEC_Vec s = {0, 0, 0}, e = {Fx(8), 0, 0};
  CalcCapsule cap;
  CalcCapsule_Set(&cap, &s, &e, Fx(1));
  struct Case { VEC_Vec centre; u32 hit; VEC_Vec direction; FX_fx32 distance; } cases[] = {
      {{Fx(4), Fx(2), 0}, 1, {0, -Fx(1), 0}, Fx(2)},   // beside the axis, 8192 <= 8192
      {{Fx(4), Fx(3), 0}, 0, {0, -Fx(1), 0}, Fx(3)},   // one step too far
      {{Fx(10), 0, 0}, 0, {Fx(1), 0, 0}, Fx(10)},      // past the end: the start's test is kept
      {{Fx(9), 0, 0}, 1, {Fx(1), 0, 0}, Fx(1)},        // past the end, within the sphere's radius
  };
  for (const Case &c : cases) {
    CalcSphere sp;
    CalcSphere_Set(&sp, &c.centre, Fx(1));
    CalcHitResult r{};
    EXPECT_EQ(CalcCapsule_HitSphere(&cap, &sp, &r), c.hit) << c.centre.x << "," << c.centre.y;
    EXPECT_EQ(r.hit, c.hit);
    EXPECT_EQ(r.distance, c.distance) << c.centre.x << "," << c.centre.y;
    EXPECT_EQ(r.direction.x, c.direction.x);
    EXPECT_EQ(r.direction.y, c.direction.y);
    EXPECT_EQ(CalcCapsule_HitSphere(&cap, &sp, nullptr), c.hit);
  }
  VEC_Vec v = {Fx(1), -Fx(2), 3};
  vecfx_mul(&v, Fx(2), &v);
  EXPECT_EQ(v.x, Fx(2));
  EXPECT_EQ(v.y, -Fx(4));
  EXPECT_EQ(v.z, 6);
}

} // namespace
