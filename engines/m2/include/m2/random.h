// Random generators, CRC-16, the data scrambler and small memory helpers.
#pragma once
#include "base/qz_types.h"
#include "math/math_crc.h"
#include "m2/heap.h"

namespace QZ_NS {

// Two kinds of generator live side by side here. The Mersenne Twister and the CRC share one global
// table block, which initTableArea must set up first, while the linear congruential functions work
// on a context the caller owns. An index one past MT_N marks a twister without a seed.
enum : u32 { MT_N = 624, MT_UNSEEDED = 625 };

struct MATHRandContext32 {
  u64 x;
  u64 mul;
  u64 add;
};

// The Mersenne Twister's state and the CRC table, one block on heap 0.
struct QJL_TableArea {
  u32 mt[MT_N];
  u32 index;
  u32 mag01[2];
  MATH_CRC16Table crc;
};
// 2496 bytes of state, 4 of index and 8 of mag01 leave 512 for the CRC table, 256 entries of 16
// bits.
static_assert(sizeof(QJL_TableArea) == 3020, "the table block");

void initTableArea(HeapID heap);
void QJL_RandomUpdateMT(u32 seed);
u32 QJL_RandomMT(void);
u32 QJL_RandomMTRange(u32 limit);
void MATH_InitRand32(MATHRandContext32 *context, u64 seed);
u32 MATH_Rand32(MATHRandContext32 *context, u32 limit);
u32 MATH_Rand32Alt(MATHRandContext32 *context, u32 limit);
void buildSeed(MATHRandContext32 *context);
void QJL_RandomInitLC(MATHRandContext32 *context);
u16 getCRC16(const void *data, u32 size);
void decryptData(void *words, u32 size, u32 seed);
void _decryptData(void *words, u32 size, u32 seed);
u16 crypt_SAV_BVideo_MG_misc_data(u32 *state);
u32 addUpDataStream(const void *bytes, u32 size);
int QJL_STD_MemCmp(const void *a, const void *b, u32 size);
u32 QJL_STD_StrLen(const char *text);
int _STD_CompareNString(const char *a, const char *b);
// The source comes first, the reverse of the standard memcpy.
void QJL_STD_MemCopy(const void *source, void *destination, u32 size);

} // namespace QZ_NS
