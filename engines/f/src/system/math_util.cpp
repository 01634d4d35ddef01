// Small numeric services. The Mersenne Twister's matrix table and its
// starting index come from the ROM with the other constant data.
#include "f/math_util.h"

#include <cstdlib>
#include <cstring>

#include "fx/fx_trig.h"
#include "fx/fx_vec.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "math/math_crc.h"
#include "base/machine_mem.h"
#include "base/qz_formats.h"

#include "f/heap.h"
#include "f/services.h"

namespace QZ_NS {

namespace {
// Turns angles into sines and matrices, draws random numbers, measures arcs, and sums or scrambles
// data. Degrees first become a 16-bit index in which 65536 would be a full turn, and results are
// fixed-point with 12 fraction bits. The LCRNG and MTRNG keep their state in statics that their
// SetSeed functions replace, while ARNG_Next and EncodeData work from the seed passed in.
// CalcCRC16Checksum expects one earlier call of InitCRC16Table.
enum : u32 {
  FULL_TURN = 360,
  LC_MULTIPLIER = 1103515245,
  LC_INCREMENT = 24691,
  AR_MULTIPLIER = 1812433253,
  MT_DEFAULT_SEED = 5489,
  MT_M = 397,
  CRC16_POLY = 0x1021,
  TWO_PI_FX = 0x323D,
  FX_SHIFT = 12,
};
} // namespace

QZ_MACHBSS static u32 sLCRNGState;
QZ_MACHBSS static u32 sMTRNGState[MTRNG_WORDS];
QZ_MACHDATA static u32 sMTRNGIndex;
QZ_ASSET(QZ_GAME_CODE, "math_sMTRNGIndex", sMTRNGIndex, "u32")
QZ_MACHDATA static u32 sMTRNGXor[2];
QZ_ASSET(QZ_GAME_CODE, "math_sMTRNGXor", sMTRNGXor, "u32")
QZ_MACHBSS static MATH_CRC16Table *sCRC16Table;

// ---------------------------------------------------------------- angles

u16 CalcAngleRotationIdx(u16 degrees) {
  if (degrees >= FULL_TURN) return 0;
  // The large factor is 65536/360 with 32 fraction bits, and the added half rounds to nearest: 1
  // degree gives 182 and 90 give 16384. The product needs 64 bits.
  return (u16)(((u64)degrees * 4096 * 0xB60B60B60Bull + (1ull << 43)) >> 44);
}

u16 CalcAngleRotationIdx_Wraparound(u16 degrees) { return CalcAngleRotationIdx(degrees % FULL_TURN); }

FX_fx32 CalcSineDegrees(u16 degrees) {
  if (degrees >= FULL_TURN) return 0;
  return FX_SinIdx(CalcAngleRotationIdx(degrees));
}

FX_fx32 CalcCosineDegrees(u16 degrees) {
  if (degrees >= FULL_TURN) return 0;
  return FX_CosIdx(CalcAngleRotationIdx(degrees));
}

FX_fx32 CalcSineDegrees_Wraparound(u16 degrees) { return CalcSineDegrees(degrees % FULL_TURN); }
FX_fx32 CalcCosineDegrees_Wraparound(u16 degrees) { return CalcCosineDegrees(degrees % FULL_TURN); }

// The shift drops the fraction, so 90.5 degrees is looked up as 90.
FX_fx32 CalcSineDegrees_FX32(FX_fx32 angle) { return CalcSineDegrees((u16)((u32)(angle >> FX_SHIFT) % FULL_TURN)); }
FX_fx32 CalcCosineDegrees_FX32(FX_fx32 angle) {
  return CalcCosineDegrees((u16)((u32)(angle >> FX_SHIFT) % FULL_TURN));
}

// ---------------------------------------------------------------- generators

u32 LCRNG_GetSeed(void) { return sLCRNGState; }
void LCRNG_SetSeed(u32 seed) { sLCRNGState = seed; }

u16 LCRNG_Next(void) {
  sLCRNGState = sLCRNGState * LC_MULTIPLIER + LC_INCREMENT;
  // The upper half of the new state is returned. From seed 0 the state becomes 24691, so the first
  // number is 0.
  return (u16)(sLCRNGState >> 16);
}

// Nothing is stored: the caller keeps the result and passes it back for the next number. Seed 0
// gives 1.
u32 ARNG_Next(u32 seed) { return seed * AR_MULTIPLIER + 1; }

void MTRNG_SetSeed(u32 seed) {
  sMTRNGState[0] = seed;
  for (u32 i = 1; i < MTRNG_WORDS; i++)
    sMTRNGState[i] = AR_MULTIPLIER * (sMTRNGState[i - 1] ^ (sMTRNGState[i - 1] >> 30)) + i;
  // A full index marks the words as used up, so the next MTRNG_Next renews them before it returns
  // one.
  sMTRNGIndex = MTRNG_WORDS;
}

u32 MTRNG_Next(void) {
  if (sMTRNGIndex >= MTRNG_WORDS) {
    if (sMTRNGIndex == MTRNG_UNSEEDED) MTRNG_SetSeed(MT_DEFAULT_SEED);
    // The words are renewed in place and in rising order. Late entries wrap round and read words
    // already renewed in this pass, so the order is part of the sequence.
    for (u32 i = 0; i < MTRNG_WORDS; i++) {
      u32 y = (sMTRNGState[i] & 0x80000000u) | (sMTRNGState[(i + 1) % MTRNG_WORDS] & 0x7FFFFFFFu);
      sMTRNGState[i] = sMTRNGState[(i + MT_M) % MTRNG_WORDS] ^ (y >> 1) ^ sMTRNGXor[y & 1];
    }
    sMTRNGIndex = 0;
  }
  u32 y = sMTRNGState[sMTRNGIndex++];
  // These steps mix only the returned copy; the stored word stays as it is for the next renewal.
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

// ---------------------------------------------------------------- geometry

void CreateAffineTransformationMatrix(MTX_Mtx22 *matrix, u16 angle, FX_fx32 scaleX, FX_fx32 scaleY, u32 angleMode) {
  u16 index;
  // Both conversions scale to 0xFFFF and round down, so 64 of 256 and 90 degrees each give 16383,
  // one below CalcAngleRotationIdx.
  if (angleMode == AFFINE_MODE_256) index = (u16)(((u32)angle * 0xFFFF) >> 8);
  else if (angleMode == AFFINE_MODE_DEGREES) index = (u16)(((u32)angle * 0xFFFF) / FULL_TURN);
  else index = angle;
  MTX_Rot22_(matrix, FX_SinIdx(index), FX_CosIdx(index));
  MTX_ScaleApply22(matrix, matrix, scaleX, scaleY);
}

s32 ApproximateArcLength(s32 x0, s32 y0, s32 x1, s32 y1) {
  VEC_Vec a = {x0 << FX_SHIFT, y0 << FX_SHIFT, 0};
  VEC_Vec b = {x1 << FX_SHIFT, y1 << FX_SHIFT, 0};
  FX_fx32 cross = FX_Mul(a.x, b.y) - FX_Mul(b.x, a.y);
  VEC_Vec n = {a.y, a.x, 0};
  VEC_Normalize(&n, &n);
  VEC_Vec d = {b.x - a.x, b.y - a.y, 0};
  s32 length = std::abs(VEC_DotProduct(&n, &d) >> FX_SHIFT);
  // The sign tells the direction round the origin. From (10,0) to (10,3) the cross product is 30
  // and the length stays positive; the way back gives -30 and a negative one.
  return cross > 0 ? length : -length;
}

s32 CalcRadialAngle(u16 radius, s32 arcLength) {
  // Radius 10 gives a circumference of 62 after rounding down, so an arc of 31 becomes 31 * 65535
  // / 62 = 32767, about half a turn.
  s32 circumference = FX_Mul((s32)radius * 2 << FX_SHIFT, TWO_PI_FX) >> FX_SHIFT;
  // A radius of 0 has no circumference: the handheld's rule gives the
  // dividend back.
  return (s32)(u32)_s32_div_f(arcLength * 0xFFFF, circumference);
}

// ---------------------------------------------------------------- checksums

u32 SumBytes(const void *data, u32 length) {
  const u8 *p = (const u8 *)data;
  u32 sum = 0;
  for (u32 i = 0; i < length; i++) sum += p[i];
  return sum;
}

void InitCRC16Table(u32 heapId) {
  if (sCRC16Table) ErrorHandling_AssertFail();
  sCRC16Table = (MATH_CRC16Table *)Heap_Alloc(heapId, sizeof(MATH_CRC16Table));
  // A failed allocation leaves the pointer null, and CalcCRC16Checksum then takes its path without
  // a shared table.
  if (sCRC16Table) MATHi_CRC16InitTable(sCRC16Table, CRC16_POLY);
}

u16 CalcCRC16Checksum(const void *data, u32 length) {
  if (sCRC16Table) return MATH_CalcCRC16CCITT(sCRC16Table, data, length);
  // No table yet: the same sum over a table of the moment.
  ErrorHandling_AssertFail();
  MATH_CRC16Table table;
  MATHi_CRC16InitTable(&table, CRC16_POLY);
  return MATH_CalcCRC16CCITT(&table, data, length);
}

void EncodeData(void *words, u32 byteLength, u32 seed) {
  u16 *w = (u16 *)words;
  u32 state = seed;
  // Only whole 16-bit words are changed: a length of 5 covers two words and leaves the last byte
  // alone.
  for (u32 i = 0; i < byteLength / 2; i++) {
    state = state * QZ_F_SCRAMBLE_MUL + QZ_F_SCRAMBLE_ADD;
    w[i] ^= (u16)(state >> 16);
  }
}

// The key stream depends on the seed alone and is applied by XOR, so a second pass with the same
// seed restores the data.
void DecodeData(void *words, u32 byteLength, u32 seed) { EncodeData(words, byteLength, seed); }

} // namespace QZ_NS
