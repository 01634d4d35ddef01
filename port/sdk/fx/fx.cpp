/*
 * Implements the non-inline fixed-point calls on top of the software divider and root unit. A call
 * loads operands, the unit computes at once, and a reader scales the raw result. All share one set
 * of result registers, so read a result before starting another operation of that kind. Division
 * by zero writes no result, so the reader returns the earlier quotient.
 */
#include "fx/fx.h"

void FX_Init(void) {}

FX_fx32 FX_MulFunc(FX_fx32 a, FX_fx32 b) { return FX_MulInline(a, b); }

FX_fx32 FX_Mul32x64cFunc(FX_fx32 a, FX_fx64c b) { return FX_Mul32x64cInline(a, b); }

// The shift leaves 32 fraction bits: 1.0 / 2.0 gives 2^31, which FX_GetDivResult turns into 2048.
void FX_DivAsync(FX_fx32 a, FX_fx32 b) { CP_SetDiv64_32((s64)a << 32, b); }
void FX_DivAsyncImm(FX_fx32 a, FX_fx32 b) { CP_SetDivImm64_32((s64)a << 32, b); }

// The unit never reports busy, so the readers need no wait.
FX_fx32 FX_GetDivResult(void) { return (FX_fx32)((CP_GetDivResultImm64() + (1LL << 19)) >> 20); }
FX_fx64c FX_GetDivResultFx64c(void) { return CP_GetDivResultImm64(); }
FX_fx64c FX_GetInvResultFx64c(void) { return CP_GetDivResultImm64(); }

FX_fx32 FX_Div(FX_fx32 a, FX_fx32 b) {
  FX_DivAsync(a, b);
  return FX_GetDivResult();
}

FX_fx64c FX_DivFx64c(FX_fx32 a, FX_fx32 b) {
  FX_DivAsync(a, b);
  return FX_GetDivResultFx64c();
}

void FX_InvAsync(FX_fx32 a) { CP_SetDiv64_32(1LL << 44, a); }
void FX_InvAsyncImm(FX_fx32 a) { CP_SetDivImm64_32(1LL << 44, a); }

FX_fx32 FX_Inv(FX_fx32 a) {
  FX_InvAsync(a);
  return FX_GetDivResult();
}

FX_fx64c FX_InvFx64c(FX_fx32 a) {
  FX_InvAsync(a);
  return FX_GetInvResultFx64c();
}

void FX_SqrtAsync(FX_fx32 a) { CP_SetSqrt64(a > 0 ? (u64)a << 32 : 0); }
void FX_SqrtAsyncImm(FX_fx32 a) { CP_SetSqrtImm64(a > 0 ? (u64)a << 32 : 0); }

// The root has 22 fraction bits, so ten are dropped.
FX_fx32 FX_GetSqrtResult(void) { return (FX_fx32)((CP_GetSqrtResultImm32() + 512u) >> 10); }

FX_fx32 FX_Sqrt(FX_fx32 a) {
  if (a <= 0) return 0;
  CP_SetSqrt64((u64)a << 32);
  return FX_GetSqrtResult();
}

FX_fx32 FX_InvSqrt(FX_fx32 a) {
  if (a <= 0) return 0;
  CP_SetDiv64_32(1LL << 44, a);
  CP_SetSqrt64((u64)a << 32);
  s64 q = CP_GetDivResultImm64();
  s64 r = CP_GetSqrtResultImm32();
  // Uses sqrt(a) / a: 32 and 22 fraction bits make 54, and dropping 42 leaves 12.
  return (FX_fx32)((q * r + (1LL << 41)) >> 42);
}

s32 FX_DivS32(s32 a, s32 b) {
  CP_SetDiv32_32((u32)a, (u32)b);
  return CP_GetDivResultImm32();
}

s32 FX_ModS32(s32 a, s32 b) {
  CP_SetDiv32_32((u32)a, (u32)b);
  return CP_GetDivRemainderImm32();
}

FX_fx32 FX_Modf(FX_fx32 a, FX_fx32 *iPart) {
  if (a >= 0) {
    *iPart = a & 0x7FFFF000;
    return a & 0xFFF;
  }
  FX_fx32 m = -a;
  *iPart = -(m & 0x7FFFF000);
  return -(m & 0xFFF);
}
