// The SDK's linear congruential generators, compiled into their users.
#pragma once
#include "base/qz_types.h"

struct MATH_RandContext32 {
  u64 x;    // state
  u64 mul;  // multiplier
  u64 add;  // addend
};

struct MATH_RandContext16 {
  u32 x;
  u32 mul;
  u32 add;
};

static inline void MATH_InitRand32(MATH_RandContext32 *context, u64 seed) {
  context->x = seed;
  context->mul = 0x5D588B656C078965ULL;
  context->add = 0x269EC3;
}

// The state's high word, or that scaled into 0..max-1 when max is not 0.
static inline u32 MATH_Rand32(MATH_RandContext32 *context, u32 max) {
  context->x = context->mul * context->x + context->add;
  u64 hi = context->x >> 32;
  return max ? (u32)((hi * max) >> 32) : (u32)hi;
}

static inline void MATH_InitRand16(MATH_RandContext16 *context, u32 seed) {
  context->x = seed;
  context->mul = 0x5D588B65u;
  context->add = 0x269EC3u;
}

static inline u16 MATH_Rand16(MATH_RandContext16 *context, u16 max) {
  context->x = context->mul * context->x + context->add;
  u32 hi = context->x >> 16;
  return max ? (u16)((hi * max) >> 16) : (u16)hi;
}
