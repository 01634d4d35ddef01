// Bit counts.
#pragma once
#include "base/qz_types.h"

extern "C" {
// Leading zero bits of x; 32 for 0.
u32 MATH_CountLeadingZerosFunc(u32 x);
// Set bits of x.
u8 MATH_CountPopulation(u32 x);
}
