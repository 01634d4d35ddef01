/*
 * Implements fixed-point matrices of 2x2, 3x3, 4x3 and 4x4 entries, stored row by row with 12
 * fraction bits. Vectors multiply from the left, so translations sit in the last row, and a 4x3
 * matrix stands for a 4x4 one whose last column is 0, 0, 0, 1. Small helpers work on flat arrays
 * with a row stride, and the public functions supply the dimensions. Inverses and projections take
 * reciprocals from the shared divider. Some setters write only part of their matrix and rely on
 * the caller for the rest.
 */
#include "fx/fx_mtx.h"

#include <cstring>

static const FX_fx32 kOne = 4096;

// ab = a (Rows x Inner, row stride AS) * b (Inner x Cols, row stride BS) into
// rows of stride OS. Built in a temporary, so ab may be a or b.
template <int Rows, int Inner, int Cols, int AS, int BS, int OS>
static inline void Product(const FX_fx32 *a, const FX_fx32 *b, FX_fx32 *ab) {
  FX_fx32 tmp[Rows * Cols];
  for (int i = 0; i < Rows; ++i) {
    for (int j = 0; j < Cols; ++j) {
      // The sum stays in 64 bits and is shifted once, without rounding. Two products of 2048 thus
      // add up to 1, where shifting each alone would give 0.
      s64 s = 0;
      for (int k = 0; k < Inner; ++k) s += (s64)a[i * AS + k] * b[k * BS + j];
      tmp[i * Cols + j] = (FX_fx32)(s >> 12);
    }
  }
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < Cols; ++j) ab[i * OS + j] = tmp[i * Cols + j];
}

// Clears and fills exactly n * n entries. For a 4x3 matrix with n = 3 that is the first three
// rows, so the caller must set the translation row itself.
static void Diagonal(FX_fx32 *m, int n, const FX_fx32 *d) {
  std::memset(m, 0, sizeof(FX_fx32) * n * n);
  for (int i = 0; i < n; ++i) m[i * n + i] = d[i];
}

void MTX_Identity22_(MTX_Mtx22 *m) {
  const FX_fx32 d[] = {kOne, kOne};
  Diagonal(m->a, 2, d);
}
void MTX_Identity33_(MTX_Mtx33 *m) {
  const FX_fx32 d[] = {kOne, kOne, kOne};
  Diagonal(m->a, 3, d);
}
void MTX_Identity43_(MTX_Mtx43 *m) {
  const FX_fx32 d[] = {kOne, kOne, kOne};
  Diagonal(m->a, 3, d);
  m->m[3][0] = m->m[3][1] = m->m[3][2] = 0;
}
void MTX_Identity44_(MTX_Mtx44 *m) {
  const FX_fx32 d[] = {kOne, kOne, kOne, kOne};
  Diagonal(m->a, 4, d);
}

void MTX_Copy33To43_(const MTX_Mtx33 *src, MTX_Mtx43 *dst) {
  // A 4x3 matrix begins with the same nine entries as a 3x3, so one block copy does, and memmove
  // allows both to share storage.
  std::memmove(dst->a, src->a, sizeof src->a);
  dst->m[3][0] = dst->m[3][1] = dst->m[3][2] = 0;
}

void MTX_Copy33To44_(const MTX_Mtx33 *src, MTX_Mtx44 *dst) {
  // Rows grow from three entries to four, so writing in place would overwrite source entries not
  // yet read: dst's [0][3] lies where src's [1][0] is. The temporary avoids that.
  MTX_Mtx44 t;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) t.m[r][c] = src->m[r][c];
    t.m[r][3] = 0;
  }
  t.m[3][0] = t.m[3][1] = t.m[3][2] = 0;
  t.m[3][3] = kOne;
  *dst = t;
}

void MTX_Copy43To44_(const MTX_Mtx43 *src, MTX_Mtx44 *dst) {
  MTX_Mtx44 t;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) t.m[r][c] = src->m[r][c];
    t.m[r][3] = 0;
  }
  t.m[3][3] = kOne;
  *dst = t;
}

void MTX_Copy44To33_(const MTX_Mtx44 *src, MTX_Mtx33 *dst) {
  MTX_Mtx33 t;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) t.m[r][c] = src->m[r][c];
  *dst = t;
}

void MTX_Copy44To43_(const MTX_Mtx44 *src, MTX_Mtx43 *dst) {
  MTX_Mtx43 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) t.m[r][c] = src->m[r][c];
  *dst = t;
}

template <class M, int N> static void Transpose(const M *src, M *dst) {
  // The copy lets src and dst be the same matrix; without it the upper half would be overwritten
  // before it is read.
  M t = *src;
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) dst->m[r][c] = t.m[c][r];
}

void MTX_Transpose22_(const MTX_Mtx22 *src, MTX_Mtx22 *dst) { Transpose<MTX_Mtx22, 2>(src, dst); }
void MTX_Transpose33_(const MTX_Mtx33 *src, MTX_Mtx33 *dst) { Transpose<MTX_Mtx33, 3>(src, dst); }
void MTX_Transpose44_(const MTX_Mtx44 *src, MTX_Mtx44 *dst) { Transpose<MTX_Mtx44, 4>(src, dst); }

void MTX_Transpose43_(const MTX_Mtx43 *src, MTX_Mtx43 *dst) {
  MTX_Mtx43 t = *src;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) dst->m[r][c] = t.m[c][r];
  // The translation isn't carried over; the result is a pure 3x3 transpose with a zero last row.
  dst->m[3][0] = dst->m[3][1] = dst->m[3][2] = 0;
}

void MTX_Scale22_(MTX_Mtx22 *m, FX_fx32 x, FX_fx32 y) {
  const FX_fx32 d[] = {x, y};
  Diagonal(m->a, 2, d);
}
void MTX_Scale33_(MTX_Mtx33 *m, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  const FX_fx32 d[] = {x, y, z};
  Diagonal(m->a, 3, d);
}
void MTX_Scale44_(MTX_Mtx44 *m, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  const FX_fx32 d[] = {x, y, z, kOne};
  Diagonal(m->a, 4, d);
}
// Writes the diagonal alone. The other entries keep their values, so the matrix must be cleared or
// set to identity beforehand.
void MTX_Scale43_(MTX_Mtx43 *m, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  m->m[0][0] = x;
  m->m[1][1] = y;
  m->m[2][2] = z;
}

// Scales `rows` rows of `cols` entries each (row stride `stride`).
static void ScaleRows(const FX_fx32 *src, FX_fx32 *dst, int stride, int rows, int cols, const FX_fx32 *s) {
  // Scaling whole rows puts the scale before the matrix for a row vector. Each entry is read just
  // before it is written, so src and dst may be the same.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) dst[r * stride + c] = (FX_fx32)(((s64)s[r] * src[r * stride + c]) >> 12);
}

void MTX_ScaleApply22(const MTX_Mtx22 *src, MTX_Mtx22 *dst, FX_fx32 x, FX_fx32 y) {
  const FX_fx32 s[] = {x, y};
  ScaleRows(src->a, dst->a, 2, 2, 2, s);
}
void MTX_ScaleApply33(const MTX_Mtx33 *src, MTX_Mtx33 *dst, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  const FX_fx32 s[] = {x, y, z};
  ScaleRows(src->a, dst->a, 3, 3, 3, s);
}
void MTX_ScaleApply43(const MTX_Mtx43 *src, MTX_Mtx43 *dst, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  const FX_fx32 s[] = {x, y, z};
  ScaleRows(src->a, dst->a, 3, 3, 3, s);
  // The translation is copied unscaled, because the scale acts on the vector before the matrix
  // moves it.
  for (int c = 0; c < 3; ++c) dst->m[3][c] = src->m[3][c];
}
void MTX_ScaleApply44(const MTX_Mtx44 *src, MTX_Mtx44 *dst, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  const FX_fx32 s[] = {x, y, z};
  // Three rows, but all four columns, so a projection's last column is scaled too.
  ScaleRows(src->a, dst->a, 4, 3, 4, s);
  if (src != dst)
    for (int c = 0; c < 4; ++c) dst->m[3][c] = src->m[3][c];
}

void MTX_Rot22_(MTX_Mtx22 *m, FX_fx32 s, FX_fx32 c) {
  m->m[0][0] = c;
  m->m[0][1] = s;
  m->m[1][0] = -s;
  m->m[1][1] = c;
}

// The 3x3 single-axis rotations into a row-stride-3 matrix.
static void RotX3(FX_fx32 *m, FX_fx32 s, FX_fx32 c) {
  // Row 1 is the image of the y axis: (0, 1, 0) turns into (0, c, s).
  const FX_fx32 v[9] = {kOne, 0, 0, 0, c, s, 0, -s, c};
  std::memcpy(m, v, sizeof v);
}
static void RotY3(FX_fx32 *m, FX_fx32 s, FX_fx32 c) {
  const FX_fx32 v[9] = {c, 0, -s, 0, kOne, 0, s, 0, c};
  std::memcpy(m, v, sizeof v);
}
static void RotZ3(FX_fx32 *m, FX_fx32 s, FX_fx32 c) {
  const FX_fx32 v[9] = {c, s, 0, -s, c, 0, 0, 0, kOne};
  std::memcpy(m, v, sizeof v);
}

void MTX_RotX33_(MTX_Mtx33 *m, FX_fx32 s, FX_fx32 c) { RotX3(m->a, s, c); }
void MTX_RotY33_(MTX_Mtx33 *m, FX_fx32 s, FX_fx32 c) { RotY3(m->a, s, c); }
void MTX_RotZ33_(MTX_Mtx33 *m, FX_fx32 s, FX_fx32 c) { RotZ3(m->a, s, c); }
// The 4x3 forms fill the first nine entries and leave the translation row as it was.
void MTX_RotX43_(MTX_Mtx43 *m, FX_fx32 s, FX_fx32 c) { RotX3(m->a, s, c); }
void MTX_RotY43_(MTX_Mtx43 *m, FX_fx32 s, FX_fx32 c) { RotY3(m->a, s, c); }
void MTX_RotZ43_(MTX_Mtx43 *m, FX_fx32 s, FX_fx32 c) { RotZ3(m->a, s, c); }

// The 4x4 single-axis forms store just the four sine and cosine entries. Start from an identity
// matrix, or the remaining entries keep old values.
void MTX_RotX44_(MTX_Mtx44 *m, FX_fx32 s, FX_fx32 c) {
  m->m[1][1] = c;
  m->m[1][2] = -s;
  m->m[2][1] = s;
  m->m[2][2] = c;
}
void MTX_RotY44_(MTX_Mtx44 *m, FX_fx32 s, FX_fx32 c) {
  m->m[0][0] = c;
  m->m[0][2] = s;
  m->m[2][0] = -s;
  m->m[2][2] = c;
}
void MTX_RotZ44_(MTX_Mtx44 *m, FX_fx32 s, FX_fx32 c) {
  m->m[0][0] = c;
  m->m[0][1] = -s;
  m->m[1][0] = s;
  m->m[1][1] = c;
}

// Rotation about a unit axis into a matrix with row stride `stride`.
static void RotAxis(FX_fx32 *m, int stride, const VEC_Vec *axis, FX_fx32 s, FX_fx32 c) {
  // The axis must have length 1.0, or the result also scales. Products of three factors carry 36
  // fraction bits, hence the 64-bit type and the shift by 24. For the axis (0, 0, 4096) the cross
  // terms vanish, r0[1] becomes s, r1[0] becomes -s and r2[2] becomes 4096 - c + c = 4096, as in
  // RotZ3.
  s64 x = axis->x, y = axis->y, z = axis->z, t = kOne - c;
  s64 xy = (t * x * y) >> 24, xz = (t * x * z) >> 24, yz = (t * y * z) >> 24;
  s64 sx = (s * x) >> 12, sy = (s * y) >> 12, sz = (s * z) >> 12;
  FX_fx32 *r0 = m, *r1 = m + stride, *r2 = m + 2 * stride;
  r0[0] = (FX_fx32)(((x * x * t) >> 24) + c);
  r1[1] = (FX_fx32)(((y * y * t) >> 24) + c);
  r2[2] = (FX_fx32)(((z * z * t) >> 24) + c);
  r0[1] = (FX_fx32)(xy + sz);
  r1[0] = (FX_fx32)(xy - sz);
  r0[2] = (FX_fx32)(xz - sy);
  r2[0] = (FX_fx32)(xz + sy);
  r1[2] = (FX_fx32)(yz + sx);
  r2[1] = (FX_fx32)(yz - sx);
}

void MTX_RotAxis33(MTX_Mtx33 *m, const VEC_Vec *axis, FX_fx32 s, FX_fx32 c) { RotAxis(m->a, 3, axis, s, c); }
void MTX_RotAxis43(MTX_Mtx43 *m, const VEC_Vec *axis, FX_fx32 s, FX_fx32 c) {
  RotAxis(m->a, 3, axis, s, c);
  m->m[3][0] = m->m[3][1] = m->m[3][2] = 0;
}
void MTX_RotAxis44(MTX_Mtx44 *m, const VEC_Vec *axis, FX_fx32 s, FX_fx32 c) {
  RotAxis(m->a, 4, axis, s, c);
  m->m[0][3] = m->m[1][3] = m->m[2][3] = 0;
  m->m[3][0] = m->m[3][1] = m->m[3][2] = 0;
  m->m[3][3] = kOne;
}

void MTX_Concat22(const MTX_Mtx22 *a, const MTX_Mtx22 *b, MTX_Mtx22 *ab) { Product<2, 2, 2, 2, 2, 2>(a->a, b->a, ab->a); }
void MTX_Concat33(const MTX_Mtx33 *a, const MTX_Mtx33 *b, MTX_Mtx33 *ab) { Product<3, 3, 3, 3, 3, 3>(a->a, b->a, ab->a); }
void MTX_Concat44(const MTX_Mtx44 *a, const MTX_Mtx44 *b, MTX_Mtx44 *ab) { Product<4, 4, 4, 4, 4, 4>(a->a, b->a, ab->a); }

void MTX_Concat43(const MTX_Mtx43 *a, const MTX_Mtx43 *b, MTX_Mtx43 *ab) {
  // Saved before the product is stored, since ab may be b and its last row would then be lost.
  FX_fx32 bt[3] = {b->m[3][0], b->m[3][1], b->m[3][2]};
  // All four rows of a times b's 3x3 part; then b's translation on the last.
  Product<4, 3, 3, 3, 3, 3>(a->a, b->a, ab->a);
  for (int c = 0; c < 3; ++c) ab->m[3][c] += bt[c];
}

void MTX_MultVec33(const VEC_Vec *v, const MTX_Mtx33 *m, VEC_Vec *out) {
  const FX_fx32 in[3] = {v->x, v->y, v->z};
  FX_fx32 r[3];
  Product<1, 3, 3, 3, 3, 3>(in, m->a, r);
  VEC_Set(out, r[0], r[1], r[2]);
}

void MTX_MultVec43(const VEC_Vec *v, const MTX_Mtx43 *m, VEC_Vec *out) {
  const FX_fx32 in[3] = {v->x, v->y, v->z};
  FX_fx32 r[3];
  Product<1, 3, 3, 3, 3, 3>(in, m->a, r);
  // The translation already has 12 fraction bits, so it is added after the product has been
  // shifted down.
  VEC_Set(out, r[0] + m->m[3][0], r[1] + m->m[3][1], r[2] + m->m[3][2]);
}

void MTX_TransApply43(const MTX_Mtx43 *src, MTX_Mtx43 *dst, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  const FX_fx32 in[3] = {x, y, z};
  FX_fx32 r[3];
  // The offset passes through src's 3x3 part, so it acts before the matrix: with a scale of 2.0,
  // moving x by 1.0 shifts the result by 2.0. It is computed before dst is written.
  Product<1, 3, 3, 3, 3, 3>(in, src->a, r);
  if (dst != src) *dst = *src;
  for (int c = 0; c < 3; ++c) dst->m[3][c] += r[c];
}

void MTX_TransApply44(const MTX_Mtx44 *src, MTX_Mtx44 *dst, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  const FX_fx32 in[3] = {x, y, z};
  FX_fx32 r[4];
  // Includes the fourth column, so the offset also reaches w when src is a projection.
  Product<1, 3, 4, 3, 4, 4>(in, src->a, r);
  if (dst != src) *dst = *src;
  for (int c = 0; c < 4; ++c) dst->m[3][c] += r[c];
}

int MTX_Inverse22(const MTX_Mtx22 *src, MTX_Mtx22 *dst) {
  const FX_fx32(*m)[2] = src->m;
  FX_fx32 det = (FX_fx32)(((s64)m[0][0] * m[1][1] - (s64)m[0][1] * m[1][0] + 0x800) >> 12);
  // The determinant is tested after rounding, so a very small one counts as singular too: a
  // diagonal of 32 and 32 gives (1024 + 2048) >> 12 = 0. The function then returns -1 and leaves
  // dst untouched.
  if (det == 0) return -1;
  // For a diagonal of 2.0 and 2.0 the determinant is 16384, i is 1024 and each diagonal entry
  // becomes (1024 * 8192) >> 12 = 2048, or 0.5.
  s64 i = FX_Inv(det);
  MTX_Mtx22 t;
  t.m[0][0] = (FX_fx32)((i * m[1][1]) >> 12);
  t.m[0][1] = -(FX_fx32)((i * m[0][1]) >> 12);
  t.m[1][0] = -(FX_fx32)((i * m[1][0]) >> 12);
  t.m[1][1] = (FX_fx32)((i * m[0][0]) >> 12);
  *dst = t;
  return 0;
}

// Inverse of the 3x3 part of a matrix with row stride 3 into `out`.
static int Inverse3(const FX_fx32 *a, FX_fx32 *out) {
  s64 m00 = a[0], m01 = a[1], m02 = a[2], m10 = a[3], m11 = a[4], m12 = a[5], m20 = a[6], m21 = a[7], m22 = a[8];
  // These three minors serve twice, in the determinant along the first row and in the first column
  // of the inverse.
  s64 c0 = (m11 * m22 - m12 * m21 + 0x800) >> 12;
  s64 c1 = (m10 * m22 - m12 * m20 + 0x800) >> 12;
  s64 c2 = (m10 * m21 - m11 * m20 + 0x800) >> 12;
  FX_fx32 det = (FX_fx32)((m00 * c0 + m02 * c2 - m01 * c1 + 0x800) >> 12);
  if (det == 0) return -1;
  s64 i = FX_Inv(det);
  // The digits give the place in the result, already transposed: d01 goes to row 0, column 1.
  // Entries whose indices add up to an odd number are negated when stored.
  s64 d01 = (m01 * m22 - m21 * m02) >> 12, d02 = (m01 * m12 - m11 * m02) >> 12;
  s64 d11 = (m00 * m22 - m20 * m02) >> 12, d12 = (m00 * m12 - m10 * m02) >> 12;
  s64 d21 = (m00 * m21 - m20 * m01) >> 12, d22 = (m00 * m11 - m10 * m01) >> 12;
  out[0] = (FX_fx32)((i * c0) >> 12);
  out[1] = -(FX_fx32)((i * d01) >> 12);
  out[2] = (FX_fx32)((i * d02) >> 12);
  out[3] = -(FX_fx32)((i * c1) >> 12);
  out[4] = (FX_fx32)((i * d11) >> 12);
  out[5] = -(FX_fx32)((i * d12) >> 12);
  out[6] = (FX_fx32)((i * c2) >> 12);
  out[7] = -(FX_fx32)((i * d21) >> 12);
  out[8] = (FX_fx32)((i * d22) >> 12);
  return 0;
}

int MTX_Inverse33(const MTX_Mtx33 *src, MTX_Mtx33 *dst) {
  // The temporary keeps dst unchanged on failure and allows src and dst to be the same.
  MTX_Mtx33 t;
  if (Inverse3(src->a, t.a) != 0) return -1;
  *dst = t;
  return 0;
}

int MTX_Inverse43(const MTX_Mtx43 *src, MTX_Mtx43 *dst) {
  MTX_Mtx43 t;
  if (Inverse3(src->a, t.a) != 0) return -1;
  for (int c = 0; c < 3; ++c) {
    // The inverse move is the old translation sent through the inverted 3x3 part and negated, so
    // that part must be ready first. With a scale of 2.0 and a translation of 3.0 it gives -(12288
    // * 2048 >> 12) = -6144, or -1.5.
    s64 s = (s64)src->m[3][0] * t.m[0][c] + (s64)src->m[3][1] * t.m[1][c] + (s64)src->m[3][2] * t.m[2][c];
    t.m[3][c] = -(FX_fx32)(s >> 12);
  }
  *dst = t;
  return 0;
}

MTX_Mtx43 *MTX_LookAt(const VEC_Vec *camPos, const VEC_Vec *camUp, const VEC_Vec *target, MTX_Mtx43 *dst) {
  VEC_Vec x, y, z;
  // z points from the target back to the camera, so the view looks along -z. The two points must
  // differ, and camUp must not be parallel to z, or the cross product has no direction to
  // normalize.
  VEC_Subtract(camPos, target, &z);
  VEC_Normalize(&z, &z);
  VEC_CrossProduct(camUp, &z, &x);
  VEC_Normalize(&x, &x);
  // No normalizing is needed here, because z and x are perpendicular and of unit length.
  VEC_CrossProduct(&z, &x, &y);
  const VEC_Vec *axes[3] = {&x, &y, &z};
  for (int c = 0; c < 3; ++c) {
    dst->m[0][c] = axes[c]->x;
    dst->m[1][c] = axes[c]->y;
    dst->m[2][c] = axes[c]->z;
    // The negated dot products move camPos to the origin of the view.
    dst->m[3][c] = -VEC_DotProduct(camPos, axes[c]);
  }
  return dst;
}

// The reciprocal 2^44 / d, scaled by scaleW / 4096 unless that is 1.
static FX_fx64c ScaledInv(FX_fx32 d, FX_fx32 scaleW) {
  // d must not be 0: the divider would keep its previous quotient and that would be returned.
  // Callers pass differences of opposite planes, so these must not coincide.
  FX_fx64c q = FX_InvFx64c(d);
  return scaleW == kOne ? q : q * scaleW / kOne;
}

// The depth entries that the perspective projections share.
static void DepthTerms(FX_fx32 n, FX_fx32 f, FX_fx32 scaleW, MTX_Mtx44 *dst) {
  // With n = 1.0, f = 3.0 and scaleW = 1.0 the terms are -2.0 and -3.0. A point at z = -1.0 gives
  // depth -1.0 with w 1.0, and one at z = -3.0 gives 3.0 with w 3.0, so the range maps to -1
  // through 1.
  FX_fx64c q = ScaledInv(n - f, scaleW);
  dst->m[2][2] = FX_Mul32x64cInline(n + f, q);
  dst->m[3][2] = FX_Mul32x64cInline(FX_MulFunc(n << 1, f), q);
  dst->m[2][3] = -scaleW;
  dst->m[3][3] = 0;
}

void MTX_FrustumW(FX_fx32 t, FX_fx32 b, FX_fx32 l, FX_fx32 r, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW, MTX_Mtx44 *dst) {
  std::memset(dst, 0, sizeof *dst);
  FX_fx64c qx = ScaledInv(r - l, scaleW);
  dst->m[0][0] = FX_Mul32x64cInline(n << 1, qx);
  // The off-centre terms sit in the z row, so they grow with distance like w; they are 0 when l =
  // -r.
  dst->m[2][0] = FX_Mul32x64cInline(r + l, qx);
  FX_fx64c qy = ScaledInv(t - b, scaleW);
  dst->m[1][1] = FX_Mul32x64cInline(n << 1, qy);
  dst->m[2][1] = FX_Mul32x64cInline(t + b, qy);
  DepthTerms(n, f, scaleW, dst);
}

void MTX_PerspectiveW(FX_fx32 fovySin, FX_fx32 fovyCos, FX_fx32 aspect, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW,
                      MTX_Mtx44 *dst) {
  std::memset(dst, 0, sizeof *dst);
  FX_fx32 cot = FX_Div(fovyCos, fovySin);
  // Scaling the cotangent here also scales the x entry, which is derived from it below. With an
  // aspect of 2.0 the x entry is half the y entry.
  if (scaleW != kOne) cot = (cot * scaleW) / kOne;
  dst->m[1][1] = cot;
  dst->m[0][0] = FX_Div(cot, aspect);
  DepthTerms(n, f, scaleW, dst);
}

void MTX_OrthoW(FX_fx32 t, FX_fx32 b, FX_fx32 l, FX_fx32 r, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW, MTX_Mtx44 *dst) {
  std::memset(dst, 0, sizeof *dst);
  FX_fx64c qx = ScaledInv(r - l, scaleW);
  // 8192 is 2.0. With l = 0 and r = 256.0 the scale is 32 and the offset below is -4096, so x from
  // 0 to 256.0 maps to -1.0 through 1.0.
  dst->m[0][0] = FX_Mul32x64cInline(8192, qx);
  dst->m[3][0] = FX_Mul32x64cInline(-r - l, qx);
  FX_fx64c qy = ScaledInv(t - b, scaleW);
  dst->m[1][1] = FX_Mul32x64cInline(8192, qy);
  dst->m[3][1] = FX_Mul32x64cInline(-t - b, qy);
  FX_fx64c qz = ScaledInv(n - f, scaleW);
  dst->m[2][2] = FX_Mul32x64cInline(8192, qz);
  dst->m[3][2] = FX_Mul32x64cInline(n + f, qz);
  // w is constant, so depth doesn't shrink the picture; scaling it like the other entries leaves
  // their ratios unchanged.
  dst->m[3][3] = scaleW;
}
