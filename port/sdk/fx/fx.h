// Fixed-point numbers and the SDK's fixed-point operations. Rounded results
// add half of the dropped power of two and shift arithmetically, so halves
// round towards positive infinity.
#pragma once
#include "fx/fx_cp.h"
#include "base/qz_types.h"

typedef s32 FX_fx32;   // 12 fraction bits: 4096 is 1.0
typedef s16 FX_fx16;   // the same 12 fraction bits in 16 bits
typedef s64 FX_fx64;   // 12 fraction bits in 64 bits
typedef s64 FX_fx64c;  // 32 fraction bits: precise quotients, sine and cosine

extern "C" {
void FX_Init(void);

// (a * b + 2048) >> 12 on 64 bits.
FX_fx32 FX_MulFunc(FX_fx32 a, FX_fx32 b);
// (b * a + 2^31) >> 32.
FX_fx32 FX_Mul32x64cFunc(FX_fx32 a, FX_fx64c b);

// Divisions through the unit: a * 2^32 / b (64/32), read back rounded or raw.
void FX_DivAsync(FX_fx32 a, FX_fx32 b);
void FX_DivAsyncImm(FX_fx32 a, FX_fx32 b);
FX_fx32 FX_GetDivResult(void);
FX_fx64c FX_GetDivResultFx64c(void);
FX_fx64c FX_GetInvResultFx64c(void);
FX_fx32 FX_Div(FX_fx32 a, FX_fx32 b);
FX_fx64c FX_DivFx64c(FX_fx32 a, FX_fx32 b);
// 2^44 / a.
void FX_InvAsync(FX_fx32 a);
void FX_InvAsyncImm(FX_fx32 a);
FX_fx32 FX_Inv(FX_fx32 a);
FX_fx64c FX_InvFx64c(FX_fx32 a);

// Roots of a * 2^32; 0 for a <= 0.
void FX_SqrtAsync(FX_fx32 a);
void FX_SqrtAsyncImm(FX_fx32 a);
FX_fx32 FX_GetSqrtResult(void);
FX_fx32 FX_Sqrt(FX_fx32 a);
FX_fx32 FX_InvSqrt(FX_fx32 a);

// Unsigned 32/32 division of the operands' bit patterns.
s32 FX_DivS32(s32 a, s32 b);
s32 FX_ModS32(s32 a, s32 b);

// Splits a into integer part and fraction, both carrying a's sign.
FX_fx32 FX_Modf(FX_fx32 a, FX_fx32 *iPart);
}

static inline FX_fx32 FX_MulInline(FX_fx32 a, FX_fx32 b) { return (FX_fx32)(((s64)a * b + 0x800) >> 12); }
static inline FX_fx32 FX_Mul(FX_fx32 a, FX_fx32 b) { return FX_MulInline(a, b); }
static inline FX_fx32 FX_Mul32x64cInline(FX_fx32 a, FX_fx64c b) {
  return (FX_fx32)((b * a + 0x80000000LL) >> 32);
}
// Keeps the low 32 bits of a 64-bit intermediate.
static inline FX_fx32 FX32_CAST(s64 v) { return (FX_fx32)v; }
