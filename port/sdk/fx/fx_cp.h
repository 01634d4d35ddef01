// The divider and square-root unit, done in software: every operand write
// computes its results at once, so the busy bits are never set and a result
// is always ready. The registers sit at the console's offsets in s_ioreg9.
// These are header inlines: every unit compiles its own copies.
#pragma once
#include "base/qz_types.h"
#include "hw/sim_hw.h"

enum : u32 {
  REG_DIVCNT_OFFSET = 0x280,     // u16: 0 = 32/32, 1 = 64/32, 2 = 64/64; bit 15 busy
  REG_DIV_NUMER_OFFSET = 0x290,  // 64 bits
  REG_DIV_DENOM_OFFSET = 0x298,  // 64 bits
  REG_DIV_RESULT_OFFSET = 0x2A0, // 64 bits: quotient of the last division by non-zero
  REG_DIVREM_RESULT_OFFSET = 0x2A8,
  REG_SQRTCNT_OFFSET = 0x2B0,    // u16: 0 = 32-bit, 1 = 64-bit operand; bit 15 busy
  REG_SQRT_RESULT_OFFSET = 0x2B4,  // u32
  REG_SQRT_PARAM_OFFSET = 0x2B8,   // 64 bits
};

enum : u16 {
  CP_DIV_32_32BIT_MODE = 0,
  CP_DIV_64_32BIT_MODE = 1,
  CP_DIV_64_64BIT_MODE = 2,
  CP_SQRT_32BIT_MODE = 0,
  CP_SQRT_64BIT_MODE = 1,
  CP_BUSY_BIT = 0x8000,
};

// Signed 64-bit quotient that wraps for the one overflowing case instead of
// trapping (the host's divide instruction faults on it).
static inline s64 CPi_DivS64(s64 n, s64 d) { return d == -1 ? (s64)(0 - (u64)n) : n / d; }
static inline s64 CPi_ModS64(s64 n, s64 d) { return d == -1 ? 0 : n % d; }

static inline void CPi_SetDivResults(u64 quotient, u64 remainder) {
  SIM_Write<u64>(s_ioreg9, REG_DIV_RESULT_OFFSET, quotient);
  SIM_Write<u64>(s_ioreg9, REG_DIVREM_RESULT_OFFSET, remainder);
}

static inline void CP_SetDivImm32_32_NS_(u32 numer, u32 denom) {
  SIM_Write<u32>(s_ioreg9, REG_DIV_NUMER_OFFSET, numer);  // the high word keeps its value
  SIM_Write<u64>(s_ioreg9, REG_DIV_DENOM_OFFSET, denom);
  if (denom != 0) CPi_SetDivResults(numer / denom, numer % denom);
}

static inline void CP_SetDiv32_32(u32 numer, u32 denom) {
  SIM_Write<u16>(s_ioreg9, REG_DIVCNT_OFFSET, CP_DIV_32_32BIT_MODE);
  CP_SetDivImm32_32_NS_(numer, denom);
}

static inline void CP_SetDivImm64_32_NS_(s64 numer, s32 denom) {
  SIM_Write<s64>(s_ioreg9, REG_DIV_NUMER_OFFSET, numer);
  SIM_Write<s64>(s_ioreg9, REG_DIV_DENOM_OFFSET, denom);
  if (denom != 0) {
    s64 q = CPi_DivS64(numer, denom);
    CPi_SetDivResults((u64)q, (u64)(numer - q * denom));
  }
}

static inline void CP_SetDivImm64_32(s64 numer, s32 denom) { CP_SetDivImm64_32_NS_(numer, denom); }

// The mode-setting form takes the remainder against the denominator as an
// unsigned 32-bit value.
static inline void CP_SetDiv64_32(s64 numer, s32 denom) {
  SIM_Write<u16>(s_ioreg9, REG_DIVCNT_OFFSET, CP_DIV_64_32BIT_MODE);
  SIM_Write<s64>(s_ioreg9, REG_DIV_NUMER_OFFSET, numer);
  SIM_Write<s64>(s_ioreg9, REG_DIV_DENOM_OFFSET, denom);
  if (denom != 0) {
    s64 q = CPi_DivS64(numer, denom);
    s64 r = denom > 0 ? numer - q * denom : numer % (s64)(u32)denom;
    CPi_SetDivResults((u64)q, (u64)r);
  }
}

static inline void CP_SetDivImm64_64_NS_(u64 numer, u64 denom) {
  SIM_Write<u64>(s_ioreg9, REG_DIV_NUMER_OFFSET, numer);
  SIM_Write<u64>(s_ioreg9, REG_DIV_DENOM_OFFSET, denom);
  if (denom != 0) CPi_SetDivResults(numer / denom, numer % denom);
}

static inline void CP_SetDiv64_64(s64 numer, s64 denom) {
  SIM_Write<u16>(s_ioreg9, REG_DIVCNT_OFFSET, CP_DIV_64_64BIT_MODE);
  SIM_Write<s64>(s_ioreg9, REG_DIV_NUMER_OFFSET, numer);
  SIM_Write<s64>(s_ioreg9, REG_DIV_DENOM_OFFSET, denom);
  if (denom != 0) CPi_SetDivResults((u64)CPi_DivS64(numer, denom), (u64)CPi_ModS64(numer, denom));
}

// The integer square root (the floor, as the digit-by-digit method gives);
// 64-bit mode takes the whole value, 32-bit mode its low word. The root also
// lands in sqrtResult. A double estimate is off by at most one either way
// and is corrected exactly in integers.
static inline u32 CP_CalcSquareRootInSoftware(u64 value, int mode64) {
  if (!mode64) value &= 0xFFFFFFFFu;
  u64 r = (u64)__builtin_sqrt((double)value);
  if (r > 0xFFFFFFFFu) r = 0xFFFFFFFFu;
  while (r * r > value) --r;
  while (r < 0xFFFFFFFFu && (r + 1) * (r + 1) <= value) ++r;
  SIM_Write<u32>(s_ioreg9, REG_SQRT_RESULT_OFFSET, (u32)r);
  return (u32)r;
}

static inline void CP_SetSqrtImm64_NS_(u64 operand) {
  SIM_Write<u64>(s_ioreg9, REG_SQRT_PARAM_OFFSET, operand);
  CP_CalcSquareRootInSoftware(operand, 1);
}

static inline void CP_SetSqrt64(u64 operand) {
  SIM_Write<u16>(s_ioreg9, REG_SQRTCNT_OFFSET, CP_SQRT_64BIT_MODE);
  CP_SetSqrtImm64_NS_(operand);
}

// Computes like every other operand write, so a reader never sees a root
// that belongs to an earlier operand.
static inline void CP_SetSqrtImm64(u64 operand) { CP_SetSqrtImm64_NS_(operand); }

static inline int CP_IsDivBusy(void) { return (SIM_Read<u16>(s_ioreg9, REG_DIVCNT_OFFSET) & CP_BUSY_BIT) != 0; }
static inline int CP_IsSqrtBusy(void) { return (SIM_Read<u16>(s_ioreg9, REG_SQRTCNT_OFFSET) & CP_BUSY_BIT) != 0; }
static inline void CP_WaitDiv(void) {
  while (CP_IsDivBusy()) {
  }
}
static inline void CP_WaitSqrt(void) {
  while (CP_IsSqrtBusy()) {
  }
}

static inline s32 CP_GetDivResultImm32(void) { return SIM_Read<s32>(s_ioreg9, REG_DIV_RESULT_OFFSET); }
static inline s64 CP_GetDivResultImm64(void) { return SIM_Read<s64>(s_ioreg9, REG_DIV_RESULT_OFFSET); }
static inline s32 CP_GetDivRemainderImm32(void) { return SIM_Read<s32>(s_ioreg9, REG_DIVREM_RESULT_OFFSET); }
static inline u32 CP_GetSqrtResultImm32(void) { return SIM_Read<u32>(s_ioreg9, REG_SQRT_RESULT_OFFSET); }

static inline s32 CP_GetDivResult32(void) {
  CP_WaitDiv();
  return CP_GetDivResultImm32();
}
static inline s64 CP_GetDivResult64(void) {
  CP_WaitDiv();
  return CP_GetDivResultImm64();
}
static inline s32 CP_GetDivRemainder32(void) {
  CP_WaitDiv();
  return CP_GetDivRemainderImm32();
}
static inline u32 CP_GetSqrtResult32(void) {
  CP_WaitSqrt();
  return CP_GetSqrtResultImm32();
}
