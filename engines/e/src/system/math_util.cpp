// The linear congruential generator and the Mersenne Twister.
#include "base/machine_mem.h"
#include "math/math_crc.h"

#include "e/heap.h"
#include "e/system.h"

#include "e/math_util.h"

namespace QZ_NS {

namespace {
enum : u32 { MT_WORDS = 624, MT_UNSEEDED = 625, MT_DEFAULT_SEED = 5489 };
} // namespace

QZ_MACHBSS static u32 sLCRNG_State;
QZ_MACHBSS static u32 sMTRNG_State[MT_WORDS];
QZ_MACHDATA static u32 sMTRNG_Cycles = MT_UNSEEDED;
QZ_MACHBSS static MATH_CRC16Table *sCRC16Table;

u32 GetLCRNGSeed(void) { return sLCRNG_State; }

void SetLCRNGSeed(u32 seed) { sLCRNG_State = seed; }

u16 LCRandom(void) {
  sLCRNG_State = sLCRNG_State * 1103515245u + 24691u;
  return (u16)(sLCRNG_State >> 16);
}

u32 PRandom(u32 x) { return x * 1812433253u + 1u; }

void SetMTRNGSeed(u32 seed) {
  sMTRNG_State[0] = seed;
  for (u32 i = 1; i < MT_WORDS; i++)
    sMTRNG_State[i] = 1812433253u * (sMTRNG_State[i - 1] ^ (sMTRNG_State[i - 1] >> 30)) + i;
  sMTRNG_Cycles = MT_WORDS;
}

u32 MTRandom(void) {
  if (sMTRNG_Cycles >= MT_WORDS) {
    if (sMTRNG_Cycles == MT_UNSEEDED) SetMTRNGSeed(MT_DEFAULT_SEED);
    for (u32 i = 0; i < MT_WORDS; i++) {
      const u32 y = (sMTRNG_State[i] & 0x80000000u) | (sMTRNG_State[(i + 1) % MT_WORDS] & 0x7FFFFFFFu);
      sMTRNG_State[i] = sMTRNG_State[(i + 397) % MT_WORDS] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    }
    sMTRNG_Cycles = 0;
  }
  u32 y = sMTRNG_State[sMTRNG_Cycles++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

void QJX_CRC16Init(u32 heapId) {
  if (sCRC16Table) {
    QJX_AssertFail();
    return;
  }
  sCRC16Table = static_cast<MATH_CRC16Table *>(Heap_Alloc(heapId, sizeof(MATH_CRC16Table)));
  if (sCRC16Table) MATHi_CRC16InitTable(sCRC16Table, 0x1021);
}

u16 QJX_CalcCRC16(const void *data, u32 size) { return MATH_CalcCRC16CCITT(sCRC16Table, data, size); }

} // namespace QZ_NS
