/*
 * Does fixed-point arithmetic on three-component vectors, with 4096 as 1.0. Most public functions
 * forward to a template shared by the 32-bit and 16-bit types. Lengths and normalizing go through
 * the CP_ divide and square-root calls, which keep their operands and results between calls, so
 * nothing else may start a divide or root between a set and its get.
 */
#include "fx/fx_vec.h"

// One body for both widths: components are read into 64 bits and the results
// narrowed to the vector's own component type.
template <class V> static void Add(const V *a, const V *b, V *out) {
  out->x = (decltype(out->x))(a->x + b->x);
  out->y = (decltype(out->y))(a->y + b->y);
  out->z = (decltype(out->z))(a->z + b->z);
}

template <class V> static void Subtract(const V *a, const V *b, V *out) {
  out->x = (decltype(out->x))(a->x - b->x);
  out->y = (decltype(out->y))(a->y - b->y);
  out->z = (decltype(out->z))(a->z - b->z);
}

template <class V> static FX_fx32 Dot(const V *a, const V *b) {
  // One rounding covers the whole sum: 0x800 is half a unit of the result, so a sum of 2048 gives
  // 1 and 2047 gives 0.
  s64 s = (s64)a->x * b->x + (s64)a->y * b->y + (s64)a->z * b->z;
  return (FX_fx32)((s + 0x800) >> 12);
}

template <class V> static void Cross(const V *a, const V *b, V *out) {
  s64 x = ((s64)a->y * b->z - (s64)a->z * b->y + 0x800) >> 12;
  s64 y = ((s64)a->z * b->x - (s64)a->x * b->z + 0x800) >> 12;
  s64 z = ((s64)a->x * b->y - (s64)a->y * b->x + 0x800) >> 12;
  out->x = (decltype(out->x))x;
  out->y = (decltype(out->y))y;
  out->z = (decltype(out->z))z;
}

// Sum of squares, wrapping as the console's 64-bit arithmetic does.
static u64 SumSquares(s64 x, s64 y, s64 z) { return (u64)(x * x) + (u64)(y * y) + (u64)(z * z); }

static FX_fx32 MagOf(s64 x, s64 y, s64 z) {
  // Four times the sum has twice the root, and that spare bit allows rounding to nearest: for (1,
  // 1, 1) the root of 12 is 3, and (3 + 1) >> 1 is 2.
  CP_SetSqrt64(SumSquares(x, y, z) << 2);
  return (FX_fx32)((CP_GetSqrtResultImm32() + 1) >> 1);
}

template <class V> static void Normalize(const V *a, V *out) {
  u64 s = SumSquares(a->x, a->y, a->z);
  // The quotient 2^56 / s times the doubled length is about 2^57 / length, so k * x >> 45 is x /
  // length in 4096ths. For (12288, 16384, 0) k is about 0.2 * 2^45, which gives 2457.6 and 3276.8,
  // rounded to 2458 and 3277.
  CP_SetDiv64_64(1LL << 56, (s64)s);
  CP_SetSqrt64(s << 2);
  // For the zero vector the quotient is stale but the root is 0.
  s64 k = CP_GetDivResultImm64() * (s64)CP_GetSqrtResultImm32();
  s64 x = (k * a->x + (1LL << 44)) >> 45;
  s64 y = (k * a->y + (1LL << 44)) >> 45;
  s64 z = (k * a->z + (1LL << 44)) >> 45;
  out->x = (decltype(out->x))x;
  out->y = (decltype(out->y))y;
  out->z = (decltype(out->z))z;
}

void VEC_Add(const VEC_Vec *a, const VEC_Vec *b, VEC_Vec *out) { Add(a, b, out); }
void VEC_Subtract(const VEC_Vec *a, const VEC_Vec *b, VEC_Vec *out) { Subtract(a, b, out); }
void VEC_Fx16Add(const VEC_Fx16 *a, const VEC_Fx16 *b, VEC_Fx16 *out) { Add(a, b, out); }
void VEC_Fx16Subtract(const VEC_Fx16 *a, const VEC_Fx16 *b, VEC_Fx16 *out) { Subtract(a, b, out); }

FX_fx32 VEC_DotProduct(const VEC_Vec *a, const VEC_Vec *b) { return Dot(a, b); }
FX_fx32 VEC_Fx16DotProduct(const VEC_Fx16 *a, const VEC_Fx16 *b) { return Dot(a, b); }
void VEC_CrossProduct(const VEC_Vec *a, const VEC_Vec *b, VEC_Vec *out) { Cross(a, b, out); }
void VEC_Fx16CrossProduct(const VEC_Fx16 *a, const VEC_Fx16 *b, VEC_Fx16 *out) { Cross(a, b, out); }

FX_fx32 VEC_Mag(const VEC_Vec *a) { return MagOf(a->x, a->y, a->z); }
FX_fx32 VEC_Fx16Mag(const VEC_Fx16 *a) { return MagOf(a->x, a->y, a->z); }

FX_fx32 VEC_Distance(const VEC_Vec *a, const VEC_Vec *b) {
  // Widened before subtracting, because the difference of two 32-bit values can need 33 bits.
  return MagOf((s64)a->x - b->x, (s64)a->y - b->y, (s64)a->z - b->z);
}
FX_fx32 VEC_Fx16Distance(const VEC_Fx16 *a, const VEC_Fx16 *b) {
  return MagOf((s64)a->x - b->x, (s64)a->y - b->y, (s64)a->z - b->z);
}

void VEC_Normalize(const VEC_Vec *a, VEC_Vec *out) { Normalize(a, out); }
void VEC_Fx16Normalize(const VEC_Fx16 *a, VEC_Fx16 *out) { Normalize(a, out); }

void VEC_MultAdd(FX_fx32 f, const VEC_Vec *a, const VEC_Vec *b, VEC_Vec *out) {
  // This shift rounds down with no half added, unlike the dot product: f = 2048 and x = -3 give
  // -6144 >> 12 = -2 before b is added.
  out->x = (FX_fx32)(((s64)f * a->x) >> 12) + b->x;
  out->y = (FX_fx32)(((s64)f * a->y) >> 12) + b->y;
  out->z = (FX_fx32)(((s64)f * a->z) >> 12) + b->z;
}

void VEC_MultSubtract(FX_fx32 f, const VEC_Vec *a, const VEC_Vec *b, VEC_Vec *out) {
  out->x = (FX_fx32)(((s64)f * a->x) >> 12) - b->x;
  out->y = (FX_fx32)(((s64)f * a->y) >> 12) - b->y;
  out->z = (FX_fx32)(((s64)f * a->z) >> 12) - b->z;
}
