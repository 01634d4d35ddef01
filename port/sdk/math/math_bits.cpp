/*
 * Counts bits with compiler builtins, handling zero apart because __builtin_clz leaves it
 * undefined.
 */
#include "math/math_bits.h"

u32 MATH_CountLeadingZerosFunc(u32 x) { return x ? (u32)__builtin_clz(x) : 32; }

u8 MATH_CountPopulation(u32 x) { return (u8)__builtin_popcount(x); }
