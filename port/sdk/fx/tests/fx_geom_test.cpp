/*
 * Checks the vector and matrix routines against results worked out by hand, with ONE as 1.0. The
 * tests build small inputs, often through the identity, scale and rotation setters, and compare
 * exactly, since the arithmetic is on integers; only the product with a computed inverse gets a
 * tolerance. Several calls pass one object as both input and output to hold the routines to their
 * aliasing rule.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"

static const FX_fx32 ONE = 4096;

static VEC_Vec V(FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  VEC_Vec v;
  VEC_Set(&v, x, y, z);
  return v;
}

// v is expanded three times, so pass a plain variable; do / while (0) makes the three checks one
// statement.
#define EXPECT_VEC(v, ex, ey, ez) \
  do {                            \
    EXPECT_EQ((v).x, ex);         \
    EXPECT_EQ((v).y, ey);         \
    EXPECT_EQ((v).z, ez);         \
  } while (0)

TEST(FxVec, MagnitudeDotCross) {
  VEC_Vec a = V(ONE, 0, 0), b = V(3 * ONE, 4 * ONE, 0), c = V(0, ONE, 0);
  EXPECT_EQ(VEC_Mag(&a), ONE);
  EXPECT_EQ(VEC_Mag(&b), 5 * ONE);
  VEC_Vec d = V(2 * ONE, 4 * ONE, 0);
  EXPECT_EQ(VEC_Distance(&b, &a), VEC_Mag(&d));
  EXPECT_EQ(VEC_DotProduct(&a, &b), 3 * ONE);
  VEC_Vec x;
  // x cross y is z and, below, z cross x is y, which pins the sign of the product.
  VEC_CrossProduct(&a, &c, &x);
  EXPECT_VEC(x, 0, 0, ONE);
  VEC_CrossProduct(&x, &a, &x);  // output is an input
  EXPECT_VEC(x, 0, ONE, 0);
  VEC_Fx16 p = {3 * ONE, 4 * ONE, 0}, q = {ONE, 0, 0}, r;
  EXPECT_EQ(VEC_Fx16Mag(&p), 5 * ONE);
  EXPECT_EQ(VEC_Fx16DotProduct(&p, &q), 3 * ONE);
  VEC_Fx16Add(&p, &p, &r);  // 8.0 does not fit in 16 bits: truncated
  EXPECT_EQ(r.y, (FX_fx16)(8 * ONE));
}

TEST(FxVec, NormalizeAndMultAdd) {
  // out starts nonzero, so the zeros expected below must have been written.
  VEC_Vec zero = V(0, 0, 0), out = V(1, 2, 3);
  FX_Div(ONE, ONE * 3);  // leaves a stale quotient behind
  VEC_Normalize(&zero, &out);
  EXPECT_VEC(out, 0, 0, 0);
  VEC_Vec v = V(3 * ONE, 4 * ONE, 0);
  VEC_Normalize(&v, &v);
  EXPECT_VEC(v, 2458, 3277, 0);  // 0.6 and 0.8, rounded
  VEC_Fx16 h = {0, -7 * ONE, 0};
  // The quotient is cut to a whole number, which leaves the result just short of -4096 in size;
  // the final rounding brings it to exactly -4096.
  VEC_Fx16Normalize(&h, &h);
  EXPECT_EQ(h.y, -ONE);
  VEC_Vec a = V(ONE, -ONE, 3), b = V(10, 10, 10), m;
  VEC_MultAdd(ONE / 2, &a, &b, &m);
  EXPECT_VEC(m, 2058, -2038, 11);  // (3 * 2048) >> 12 rounds down to 1
  VEC_MultSubtract(ONE / 2, &a, &b, &m);
  EXPECT_VEC(m, 2038, -2058, -9);
}

static MTX_Mtx33 RandomMtx33(std::mt19937 &g) {
  // Entries within 3.0 bound an entry of a product by 3 * 3.0 * 3.0 = 27.0, so no result overflows
  // 32 bits.
  std::uniform_int_distribution<int> d(-3 * ONE, 3 * ONE);
  MTX_Mtx33 m;
  for (auto &e : m.a) e = d(g);
  return m;
}

TEST(FxMtx, ConcatAllowsAliasing) {
  std::mt19937 g(7);
  MTX_Mtx33 a = RandomMtx33(g), b = RandomMtx33(g), ab, t;
  MTX_Concat33(&a, &b, &ab);
  t = b;
  MTX_Concat33(&a, &t, &t);
  EXPECT_EQ(0, memcmp(&t, &ab, sizeof t));
  t = a;
  MTX_Concat33(&t, &b, &t);
  EXPECT_EQ(0, memcmp(&t, &ab, sizeof t));
  // Each entry is one 64-bit sum shifted once.
  s64 s = 0;
  // Shifting each product on its own would lose more: three products of 4095 sum to 12285, which
  // gives 2, but shifted singly they give 0.
  for (int k = 0; k < 3; ++k) s += (s64)a.m[1][k] * b.m[k][2];
  EXPECT_EQ(ab.m[1][2], (FX_fx32)(s >> 12));
}

TEST(FxMtx, RotationsAndTheTransposedFourByFour) {
  VEC_Vec y = V(0, ONE, 0), out;
  MTX_Mtx33 r;
  MTX_RotX33_(&r, ONE, 0);
  MTX_MultVec33(&y, &r, &out);
  EXPECT_VEC(out, 0, 0, ONE);
  MTX_Mtx44 r4;
  MTX_Identity44_(&r4);
  MTX_RotX44_(&r4, ONE, 0);
  EXPECT_EQ(r4.m[1][2], -ONE);  // (0, 4096, 0) goes to (0, 0, -4096)
  EXPECT_EQ(r4.m[2][1], ONE);
  MTX_RotY33(&r, ONE, 0);
  VEC_Vec x = V(ONE, 0, 0);
  MTX_MultVec33(&x, &r, &out);
  EXPECT_VEC(out, 0, 0, -ONE);
  // The axis form agrees with the single-axis form about x.
  MTX_Mtx33 ax;
  VEC_Vec axis = V(ONE, 0, 0);
  // 2896 is 4096 times 0.7071, the sine and cosine of an eighth turn.
  MTX_RotAxis33(&ax, &axis, 2896, 2896);
  MTX_RotX33_(&r, 2896, 2896);
  EXPECT_EQ(0, memcmp(&ax, &r, sizeof r));
  MTX_Mtx43 m;
  m.m[3][0] = 77;
  MTX_Scale43_(&m, 1, 2, 3);
  MTX_RotZ43_(&m, 0, ONE);
  EXPECT_EQ(m.m[3][0], 77);  // translation left as it was
}

TEST(FxMtx, InversesUndoAndRefuseSingularMatrices) {
  // Each row is a multiple of (1, 2, 3), so the determinant is 0.
  MTX_Mtx33 s = {{{{ONE, 2 * ONE, 3 * ONE}, {2 * ONE, 4 * ONE, 6 * ONE}, {1, 2, 3}}}};
  MTX_Mtx33 dst, keep;
  // A known fill shows up any write to dst by the refused call.
  memset(&dst, 0x5A, sizeof dst);
  keep = dst;
  EXPECT_EQ(MTX_Inverse33(&s, &dst), -1);
  EXPECT_EQ(0, memcmp(&dst, &keep, sizeof dst));
  MTX_Mtx22 z = {{{{ONE, ONE}, {ONE, ONE}}}}, z2;
  EXPECT_EQ(MTX_Inverse22(&z, &z2), -1);

  // A rotated, scaled and moved matrix times its inverse is near identity.
  MTX_Mtx43 m, inv, prod;
  MTX_RotY43_(&m, 1567, 3784);
  MTX_ScaleApply43(&m, &m, 2 * ONE, ONE, ONE / 2);
  m.m[3][0] = 10 * ONE;
  m.m[3][1] = -3 * ONE;
  m.m[3][2] = ONE;
  ASSERT_EQ(MTX_Inverse43(&m, &inv), 0);
  MTX_Concat43(&m, &inv, &prod);
  // Rounding in the inverse is magnified in row 3, where its entries are multiplied by up to 10.0:
  // an error of 1 becomes 10. The allowance of 24 is about 0.006.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(prod.m[r][c], r == c ? ONE : 0, 24) << r << c;
  // In place gives the same.
  MTX_Mtx43 inPlace = m;
  ASSERT_EQ(MTX_Inverse43(&inPlace, &inPlace), 0);
  EXPECT_EQ(0, memcmp(&inPlace, &inv, sizeof inv));
  MTX_Mtx22 d = {{{{2 * ONE, 0}, {0, ONE / 2}}}}, di;
  ASSERT_EQ(MTX_Inverse22(&d, &di), 0);
  EXPECT_EQ(di.m[0][0], ONE / 2);
  EXPECT_EQ(di.m[1][1], 2 * ONE);
}

TEST(FxMtx, TranslationAndScaleApply) {
  MTX_Mtx43 m;
  MTX_Identity43_(&m);
  MTX_Scale43_(&m, 2 * ONE, 2 * ONE, 2 * ONE);
  // The shift acts before the scale: the new row is (2.0, 0, -2.0), and (1, 1, 1) goes to (2 + 2,
  // 2 + 0, 2 - 2).
  MTX_TransApply43(&m, &m, ONE, 0, -ONE);
  VEC_Vec p = V(ONE, ONE, ONE), out;
  MTX_MultVec43(&p, &m, &out);
  EXPECT_VEC(out, 4 * ONE, 2 * ONE, 0);
  MTX_Mtx44 m4, s4;
  MTX_Scale44_(&m4, ONE, ONE, ONE);
  m4.m[3][0] = 5;
  MTX_TransApply44(&m4, &m4, ONE, 2 * ONE, 3 * ONE);
  EXPECT_EQ(m4.m[3][0], 5 + ONE);
  EXPECT_EQ(m4.m[3][2], 3 * ONE);
  EXPECT_EQ(m4.m[3][3], ONE);
  MTX_ScaleApply44(&m4, &s4, 3 * ONE, ONE, ONE);
  EXPECT_EQ(s4.m[0][0], 3 * ONE);
  EXPECT_EQ(s4.m[3][0], 5 + ONE);  // row 3 copied
  MTX_Mtx44 w;
  MTX_Copy43To44_(&m, &w);
  EXPECT_EQ(w.m[3][0], 2 * ONE);
  EXPECT_EQ(w.m[0][3], 0);
  EXPECT_EQ(w.m[3][3], ONE);
  MTX_Mtx33 n;
  MTX_Copy43To33(&m, &n);
  EXPECT_EQ(n.m[2][2], 2 * ONE);
}

TEST(FxMtx, LookAtMovesTheCameraToTheOrigin) {
  // The camera already looks along -z with y up, so the view only shifts by (0, -5, -10), and the
  // target (0, 5, 0) lands on (0, 0, -10).
  VEC_Vec pos = V(0, 5 * ONE, 10 * ONE), up = V(0, ONE, 0), target = V(0, 5 * ONE, 0), out;
  MTX_Mtx43 view;
  EXPECT_EQ(MTX_LookAt(&pos, &up, &target, &view), &view);
  MTX_MultVec43(&pos, &view, &out);
  EXPECT_VEC(out, 0, 0, 0);
  MTX_MultVec43(&target, &view, &out);
  EXPECT_VEC(out, 0, 0, -10 * ONE);  // the target lies ahead on -z
}

TEST(FxMtx, Projections) {
  // A symmetric frustum of near 1, far 2, half-width 1.
  MTX_Mtx44 p;
  MTX_FrustumW(ONE, -ONE, -ONE, ONE, ONE, 2 * ONE, ONE, &p);
  EXPECT_EQ(p.m[0][0], ONE);
  EXPECT_EQ(p.m[1][1], ONE);
  EXPECT_EQ(p.m[2][0], 0);
  EXPECT_EQ(p.m[2][2], -3 * ONE);  // (n + f) / (n - f)
  EXPECT_EQ(p.m[3][2], -4 * ONE);  // 2nf / (n - f)
  EXPECT_EQ(p.m[2][3], -ONE);
  EXPECT_EQ(p.m[3][3], 0);
  MTX_Mtx44 q;
  // Doubling scaleW doubles the x and w entries alike, so x / w is the same as before.
  MTX_FrustumW(ONE, -ONE, -ONE, ONE, ONE, 2 * ONE, 2 * ONE, &q);
  EXPECT_EQ(q.m[0][0], 2 * ONE);
  EXPECT_EQ(q.m[2][3], -2 * ONE);
  // 90 degrees: cotangent 1; aspect 2 halves x.
  MTX_PerspectiveW(2896, 2896, 2 * ONE, ONE, 2 * ONE, ONE, &p);
  EXPECT_EQ(p.m[1][1], ONE);
  EXPECT_EQ(p.m[0][0], ONE / 2);
  EXPECT_EQ(p.m[2][2], -3 * ONE);
  // Here w stays 1. Depth runs from -1 at z = 0 to 1 at z = -2, as -1 * -2 - 1 = 1.
  MTX_OrthoW(ONE, -ONE, -2 * ONE, 2 * ONE, 0, 2 * ONE, ONE, &p);
  EXPECT_EQ(p.m[0][0], ONE / 2);
  EXPECT_EQ(p.m[1][1], ONE);
  EXPECT_EQ(p.m[2][2], -ONE);
  EXPECT_EQ(p.m[3][2], -ONE);
  EXPECT_EQ(p.m[3][3], ONE);
}
