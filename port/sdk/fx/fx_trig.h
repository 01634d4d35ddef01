// Trigonometry: sine and cosine in high precision, and arc functions that
// give angle indexes (65536 to a full turn, 0x4000 a quarter turn).
#pragma once
#include "fx/fx.h"

extern "C" {
// The SDK's constant tables. They are filled from the user's ROM image at
// start; the program holds zeros in their place.
// 4096 pairs {sine, cosine}; pair i is the angle i / 4096 of a turn.
extern FX_fx16 FX_SinCosTable_[4096 * 2];
// Entry i is the arctangent of i / 128 as an angle index (entry 128 is 0x2000).
extern s16 FX_AtanIdxTable_[129];

// Sine and cosine of a (radians) with 32 fraction bits.
FX_fx64c FX_SinFx64c(FX_fx32 a);
FX_fx64c FX_CosFx64c(FX_fx32 a);

u16 FX_AtanIdx(FX_fx32 x);
// Angle of the point (x, y), counter-clockwise from the positive x axis.
u16 FX_Atan2Idx(FX_fx32 y, FX_fx32 x);
// x from -4096 to 4096, by search in the sine and cosine table.
u16 FX_AsinIdx(FX_fx32 x);
u16 FX_AcosIdx(FX_fx32 x);
}

// Sine and cosine of an angle index from the table (entry angle >> 4).
static inline FX_fx16 FX_SinIdx(int idx) { return FX_SinCosTable_[((u16)idx >> 4) * 2]; }
static inline FX_fx16 FX_CosIdx(int idx) { return FX_SinCosTable_[((u16)idx >> 4) * 2 + 1]; }
