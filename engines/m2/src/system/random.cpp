// The Mersenne Twister and linear generators, CRC-16, the data scrambler
// and small memory and string helpers.
#include "m2/random.h"

#include <cstring>

#include "dgt/dgt.h"
#include "mi/mi_memory.h"
#include "os/os_system.h"
#include "std/std_string.h"
#include "base/machine_mem.h"
#include "base/qz_formats.h"

namespace QZ_NS {

enum : u32 {
  MT_M = 397,
  MT_SPLIT = (u32)MT_N - 397,
  MT_DEFAULT_SEED = 5489,
  MT_UPPER = 0x80000000u,
  MT_LOWER = 0x7FFFFFFFu,
  MT_MATRIX = 0x9908B0DFu,
};

// Holds the twister state and the CRC table for the whole program; initTableArea must run before
// QJL_RandomMT or getCRC16.
QZ_MACHBSS static QJL_TableArea *sTables;

// The engine's copies of the SDK's digest calls.
static void MATH_SHA1Init(DGTHash2Context *c) { DGT_Hash2Reset(c); }
static void MATH_SHA1Update(DGTHash2Context *c, const void *data, u32 n) { DGT_Hash2SetSource(c, data, n); }
static void MATH_SHA1GetHash(DGTHash2Context *c, void *digest) { DGT_Hash2GetDigest(c, digest); }

void initTableArea(HeapID heap) {
  sTables = (QJL_TableArea *)QJL_HeapAlloc(heap, sizeof(QJL_TableArea), FALSE);
  // The block is not cleared, so this marker is what makes the first QJL_RandomMT call seed the
  // state.
  sTables->index = MT_UNSEEDED;
  sTables->mag01[0] = 0;
  sTables->mag01[1] = MT_MATRIX;
  MATHi_CRC16InitTable(&sTables->crc, 0x1021);
}

// Each word derives from the one before it plus its index. Setting index to MT_N makes the next
// draw regenerate the whole block before using it.
void QJL_RandomUpdateMT(u32 seed) {
  u32 *mt = sTables->mt;
  mt[0] = seed;
  for (u32 i = 1; i < MT_N; i++) mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + i;
  sTables->index = MT_N;
}

u32 QJL_RandomMT(void) {
  if (sTables->index == MT_UNSEEDED) QJL_RandomUpdateMT(MT_DEFAULT_SEED);
  u32 *mt = sTables->mt;
  if (sTables->index >= MT_N) {
    u32 i = 0;
    // Split in two to avoid a modulo: the first loop reads MT_M words ahead, the second reads
    // MT_SPLIT words back, at words already renewed in this pass.
    for (; i < MT_SPLIT; i++) {
      u32 y = (mt[i] & MT_UPPER) | (mt[i + 1] & MT_LOWER);
      mt[i] = mt[i + MT_M] ^ (y >> 1) ^ sTables->mag01[y & 1];
    }
    for (; i < MT_N - 1; i++) {
      u32 y = (mt[i] & MT_UPPER) | (mt[i + 1] & MT_LOWER);
      mt[i] = mt[i - MT_SPLIT] ^ (y >> 1) ^ sTables->mag01[y & 1];
    }
    // The last word pairs with mt[0], closing the ring.
    u32 y = (mt[MT_N - 1] & MT_UPPER) | (mt[0] & MT_LOWER);
    mt[MT_N - 1] = mt[MT_M - 1] ^ (y >> 1) ^ sTables->mag01[y & 1];
    sTables->index = 0;
  }
  u32 y = mt[sTables->index++];
  // Tempering changes only the returned value; the stored word stays as it is for the next pass.
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

u32 QJL_RandomMTRange(u32 limit) {
  u32 v = QJL_RandomMT();
  // Scales by the high half of the product, giving 0 to limit - 1: limit 6 with v 0x80000000
  // yields 3. A limit of 0 returns the raw value.
  return limit == 0 ? v : (u32)(((u64)limit * v) >> 32);
}

void MATH_InitRand32(MATHRandContext32 *c, u64 seed) {
  c->x = seed;
  c->mul = 0x5D588B656C078965ull;
  c->add = 0x269EC3ull;
}

// Returns the upper 32 bits, since the low bits of a linear generator repeat with short periods.
static u32 Step(MATHRandContext32 *c) {
  c->x = c->mul * c->x + c->add;
  return (u32)(c->x >> 32);
}

u32 MATH_Rand32(MATHRandContext32 *c, u32 limit) {
  u32 r = Step(c);
  return limit == 0 ? r : (u32)(((u64)limit * r) >> 32);
}

// Unlike MATH_Rand32, a limit of 0 gives 0 here, though the state still advances.
u32 MATH_Rand32Alt(MATHRandContext32 *c, u32 limit) { return (u32)(((u64)limit * Step(c)) >> 32); }

// Hashes 20 zero bytes followed by 32 bytes of system entropy and seeds the generator from the
// digest.
void buildSeed(MATHRandContext32 *c) {
  u8 source[20 + 32] = {};
  u32 entropy[8];
  OS_GetLowEntropyData(entropy);
  std::memcpy(source + 20, entropy, sizeof entropy);
  DGTHash2Context h;
  u8 digest[20];
  MATH_SHA1Init(&h);
  MATH_SHA1Update(&h, source, sizeof source);
  MATH_SHA1GetHash(&h, digest);
  u64 seed = 0;
  // Takes the first eight digest bytes as little-endian, so digest[0] ends up lowest.
  for (int i = 7; i >= 0; i--) seed = seed << 8 | digest[i];
  MATH_InitRand32(c, seed);
}

void QJL_RandomInitLC(MATHRandContext32 *c) { buildSeed(c); }

u16 getCRC16(const void *data, u32 size) {
  if (size >= 2) return MATH_CalcCRC16CCITT(&sTables->crc, data, size);
  // A single byte is doubled, so 0x5A is summed as 5A 5A.
  u8 twice[2] = {((const u8 *)data)[0], ((const u8 *)data)[0]};
  return MATH_CalcCRC16CCITT(&sTables->crc, twice, 2);
}

u16 crypt_SAV_BVideo_MG_misc_data(u32 *state) {
  *state = QZ_M2_SCRAMBLE_MUL * *state + QZ_M2_SCRAMBLE_ADD;
  // The upper half of the state is the key word; the caller's state advances with each call.
  return (u16)(*state >> 16);
}

// XOR with a key stream, so the same call with the same seed both scrambles and restores. Works in
// 16-bit words: a size of 7 changes 6 bytes and leaves the last.
void decryptData(void *words, u32 size, u32 seed) {
  u8 *p = (u8 *)words;
  u32 state = seed;
  for (u32 i = 0; i < size / 2; i++) {
    u16 w;
    // Copied through memcpy so that the buffer needs no alignment.
    std::memcpy(&w, p + 2 * i, 2);
    w ^= crypt_SAV_BVideo_MG_misc_data(&state);
    std::memcpy(p + 2 * i, &w, 2);
  }
}

void _decryptData(void *words, u32 size, u32 seed) { decryptData(words, size, seed); }

// The sum wraps at 32 bits.
u32 addUpDataStream(const void *bytes, u32 size) {
  const u8 *p = (const u8 *)bytes;
  u32 sum = 0;
  for (u32 i = 0; i < size; i++) sum += p[i];
  return sum;
}

// Bytes compare as unsigned, and the sign of the result comes from the first difference.
int QJL_STD_MemCmp(const void *a, const void *b, u32 size) {
  const u8 *x = (const u8 *)a, *y = (const u8 *)b;
  for (u32 i = 0; i < size; i++)
    if (x[i] != y[i]) return (int)x[i] - (int)y[i];
  return 0;
}

u32 QJL_STD_StrLen(const char *text) { return (u32)std::strlen(text); }
int _STD_CompareNString(const char *a, const char *b) { return STD_CompareString(a, b); }
// The source comes first here, the reverse of memcpy.
void QJL_STD_MemCopy(const void *source, void *destination, u32 size) { MI_CpuCopy8(source, destination, size); }

} // namespace QZ_NS
