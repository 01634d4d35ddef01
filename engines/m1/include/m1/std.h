// Shared small services: comparisons, the Mersenne Twister, the table-driven
// CRC-16, the seed of the 64-bit generator, a byte sum and the keystream
// scrambler of stored data.
#pragma once
#include "base/qz_types.h"
#include "math/math_crc.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 { MT_WORDS = 624, MT_UNSEEDED = 625, MT_DEFAULT_SEED = 5489 };

// One heap block made at start.
struct QJL_TableArea {
  u32 state[MT_WORDS];
  u32 index;     // MT_UNSEEDED until seeded, MT_WORDS when the state is spent
  u32 twist[2];  // 0 and the twist constant, by the low bit
  MATH_CRC16Table crc;
};

void initTableArea(HeapID heap);
int QJL_STD_MemCmp(const void *a, const void *b, u32 size);
u32 QJL_STD_StrLen(const char *s);
int _STD_CompareNString(const char *a, const char *b);
void QJL_RandomUpdateMT(u32 seed);
u32 QJL_RandomMT(void);
// A draw below `limit` (any value for 0).
u32 QJL_RandomMTRange(u32 limit);
u16 getCRC16(const void *data, u32 size);
void MATH_InitRand32(MATHRandContext32 *context, u64 seed);
void buildSeed(MATHRandContext32 *context);
u32 addUpDataStream(const void *data, u32 size);
void decryptData(void *data, u32 size, u32 seed);
void _decryptData(void *data, u32 size, u32 seed);
u16 crypt_SAV_BVideo_MG_misc_data(u32 *state);

} // namespace QZ_NS
