// Comparisons, the Mersenne Twister and the CRC-16 table in the table area,
// the seed of the 64-bit generator, a byte sum and the stored data's
// keystream.
#include "m1/std.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "base/qz_formats.h"
#include "math/math_digest.h"
#include "os/os_system.h"
#include "std/std_string.h"

namespace QZ_NS {

// Supplies random numbers, checksums and a keystream cipher. The Mersenne Twister and the CRC
// share one heap-allocated table area, so initTableArea must run before any QJL_RandomMT,
// QJL_RandomUpdateMT or getCRC16 call. The 64-bit generator and the keystream instead keep their
// state with the caller.
enum : u32 { MT_SHIFT = 397, MT_TWIST = 0x9908B0DFu, CRC16_POLY = 0x1021 };

QZ_MACHDATA static char sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "std_sFileName", sFileName, "u8")
QZ_MACHBSS static QJL_TableArea *sTableArea;

void initTableArea(HeapID heap) {
  sTableArea = (QJL_TableArea *)QJL_HeapAllocate(heap, sizeof(QJL_TableArea), FALSE, sFileName, __LINE__);
  // This marker must be at least MT_WORDS: QJL_RandomMT looks for it only inside its refill
  // branch, where it applies the default seed.
  sTableArea->index = MT_UNSEEDED;
  sTableArea->twist[0] = 0;
  sTableArea->twist[1] = MT_TWIST;
  MATHi_CRC16InitTable(&sTableArea->crc, CRC16_POLY);
}

int QJL_STD_MemCmp(const void *a, const void *b, u32 size) {
  const u8 *p = (const u8 *)a, *q = (const u8 *)b;
  for (u32 i = 0; i < size; i++)
    if (p[i] != q[i]) return (int)p[i] - (int)q[i];
  return 0;
}

u32 QJL_STD_StrLen(const char *s) { return (u32)std::strlen(s); }

int _STD_CompareNString(const char *a, const char *b) { return STD_CompareString(a, b); }

void QJL_RandomUpdateMT(u32 seed) {
  u32 *s = sTableArea->state;
  s[0] = seed;
  for (u32 i = 1; i < MT_WORDS; i++) s[i] = 1812433253u * (s[i - 1] ^ (s[i - 1] >> 30)) + i;
  // An index at the end makes the next draw refill the state before it hands out a word.
  sTableArea->index = MT_WORDS;
}

u32 QJL_RandomMT(void) {
  QJL_TableArea *t = sTableArea;
  if (t->index >= MT_WORDS) {
    if (t->index == MT_UNSEEDED) QJL_RandomUpdateMT(MT_DEFAULT_SEED);
    for (u32 i = 0; i < MT_WORDS; i++) {
      // Joins the top bit of one word to the low 31 bits of the next; the modulo makes the last
      // word pair with word 0.
      u32 y = (t->state[i] & 0x80000000u) | (t->state[(i + 1) % MT_WORDS] & 0x7FFFFFFFu);
      t->state[i] = t->state[(i + MT_SHIFT) % MT_WORDS] ^ (y >> 1) ^ t->twist[y & 1];
    }
    t->index = 0;
  }
  u32 y = t->state[t->index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

u32 QJL_RandomMTRange(u32 limit) {
  const u32 v = QJL_RandomMT();
  // Scales the draw instead of taking a remainder: limit 10 and a draw of 0x80000000 give 5, and
  // the result stays below the limit. A limit of 0 returns the raw draw.
  return limit ? (u32)(((u64)limit * v) >> 32) : v;
}

// Sizes 0 and 1 take the first byte twice, as the game's checksums expect.
u16 getCRC16(const void *data, u32 size) {
  if (size <= 1) {
    const u8 twice[2] = {*(const u8 *)data, *(const u8 *)data};
    return MATH_CalcCRC16CCITT(&sTableArea->crc, twice, 2);
  }
  return MATH_CalcCRC16CCITT(&sTableArea->crc, data, size);
}

void MATH_InitRand32(MATHRandContext32 *context, u64 seed) {
  context->x = seed;
  context->mul = 0x5D588B656C078965ull;
  context->add = 0x269EC3;
}

void buildSeed(MATHRandContext32 *context) {
  u8 source[20 + OS_LOW_ENTROPY_DATA_SIZE] = {};
  u32 entropy[OS_LOW_ENTROPY_DATA_SIZE / sizeof(u32)];
  OS_GetLowEntropyData(entropy);
  std::memcpy(source + 20, entropy, sizeof entropy);
  MATH_SHA1Context sha;
  u8 digest[MATH_SHA1_DIGEST_SIZE];
  MATH_SHA1Init(&sha);
  MATH_SHA1Update(&sha, source, sizeof source);
  MATH_SHA1GetHash(&sha, digest);
  u64 seed = 0;
  // Reads the first eight digest bytes as a little-endian number: digest[0] ends in the lowest
  // byte.
  for (int i = 7; i >= 0; i--) seed = seed << 8 | digest[i];
  MATH_InitRand32(context, seed);
}

u32 addUpDataStream(const void *data, u32 size) {
  u32 sum = 0;
  for (u32 i = 0; i < size; i++) sum += ((const u8 *)data)[i];
  return sum;
}

u16 crypt_SAV_BVideo_MG_misc_data(u32 *state) {
  *state = *state * QZ_M1_STREAM_MUL + QZ_M1_STREAM_ADD;
  return (u16)(*state >> 16);
}

void decryptData(void *data, u32 size, u32 seed) {
  u8 *p = (u8 *)data;
  u32 state = seed;
  // Works on 16-bit units, low key byte first, so an odd last byte stays as it is. Since the key
  // is XORed in, a second call with the same seed restores the data.
  for (u32 i = 0; i < size / 2; i++) {
    const u16 k = crypt_SAV_BVideo_MG_misc_data(&state);
    p[2 * i] ^= (u8)k;
    p[2 * i + 1] ^= (u8)(k >> 8);
  }
}

void _decryptData(void *data, u32 size, u32 seed) { decryptData(data, size, seed); }

} // namespace QZ_NS
