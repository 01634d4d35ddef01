// Small numeric services: sine and cosine of whole degrees, degrees as the
// 16-bit rotation index, the global generators (linear congruential and
// MT19937), the affine matrix of a rotated and scaled layer, touch-dial
// arcs, the save layer's CRC-16 and the word scrambler of game records.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"

namespace QZ_NS {

enum : u32 {
  MTRNG_WORDS = 624,
  MTRNG_UNSEEDED = 625,
  AFFINE_MODE_256 = 1,      // an angle of 256 per turn
  AFFINE_MODE_DEGREES = 2,  // an angle in degrees
};

FX_fx32 CalcSineDegrees(u16 degrees);
FX_fx32 CalcCosineDegrees(u16 degrees);
FX_fx32 CalcSineDegrees_Wraparound(u16 degrees);
FX_fx32 CalcCosineDegrees_Wraparound(u16 degrees);
FX_fx32 CalcSineDegrees_FX32(FX_fx32 angle);
FX_fx32 CalcCosineDegrees_FX32(FX_fx32 angle);
u16 CalcAngleRotationIdx(u16 degrees);
u16 CalcAngleRotationIdx_Wraparound(u16 degrees);

u32 LCRNG_GetSeed(void);
void LCRNG_SetSeed(u32 seed);
u16 LCRNG_Next(void);
u32 ARNG_Next(u32 seed);
void MTRNG_SetSeed(u32 seed);
u32 MTRNG_Next(void);

void CreateAffineTransformationMatrix(MTX_Mtx22 *matrix, u16 angle, FX_fx32 scaleX, FX_fx32 scaleY, u32 angleMode);
s32 ApproximateArcLength(s32 x0, s32 y0, s32 x1, s32 y1);
s32 CalcRadialAngle(u16 radius, s32 arcLength);

u32 SumBytes(const void *data, u32 length);
void InitCRC16Table(u32 heapId);
u16 CalcCRC16Checksum(const void *data, u32 length);
void EncodeData(void *words, u32 byteLength, u32 seed);
void DecodeData(void *words, u32 byteLength, u32 seed);

} // namespace QZ_NS
