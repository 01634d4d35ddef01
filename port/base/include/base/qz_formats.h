// Constants that file formats depend on and that the engines' readers and
// the fixture builder's writers share. Files made with other constants can
// be read only when those come with the user's data.
#pragma once
#include "base/qz_types.h"

// Engine M2's data scrambler: an XOR stream from a 32-bit linear
// congruential generator, state = MUL * state + ADD.
constexpr u32 QZ_M2_SCRAMBLE_MUL = 1664525u;
constexpr u32 QZ_M2_SCRAMBLE_ADD = 1013904223u;
