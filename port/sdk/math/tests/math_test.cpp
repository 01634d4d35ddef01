/*
 * Checks the math helpers against fixed answers and against each other: table CRCs, bit counts,
 * the two random generators, the digests and the in-place sort. Data fed in pieces must give the
 * same CRC or SHA-1 as one call. The sort test shares its buffer's bounds and element width with
 * the comparator through file-level variables, so these are set before each MATH_QSort call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "math/math_bits.h"
#include "math/math_crc.h"
#include "math/math_digest.h"
#include "math/math_qsort.h"
#include "math/math_rand.h"

static const char kCheck[] = "123456789";

TEST(MathCrc, CheckValues) {
  MATH_CRC8Table t8;
  MATH_CRC16Table t16, tccitt;
  MATH_CRC32Table t32, tposix;
  MATHi_CRC8InitTable(&t8, 0x07);
  MATH_CRC16InitTable(&t16);
  MATHi_CRC16InitTable(&tccitt, 0x1021);
  MATH_CRC32InitTable(&t32);
  MATHi_CRC32InitTable(&tposix, 0x04C11DB7);
  EXPECT_EQ(MATH_CalcCRC8(&t8, kCheck, 9), 0xF4);
  EXPECT_EQ(MATH_CalcCRC16(&t16, kCheck, 9), 0xBB3D);
  EXPECT_EQ(MATH_CalcCRC16CCITT(&tccitt, kCheck, 9), 0x29B1);
  EXPECT_EQ(MATH_CalcCRC32(&t32, kCheck, 9), 0xCBF43926u);
  EXPECT_EQ(MATH_CalcCRC32POSIX(&tposix, kCheck, 9), 0x765E7680u);
  // Empty input: the start value through the final step.
  EXPECT_EQ(MATH_CalcCRC16CCITT(&tccitt, kCheck, 0), 0xFFFF);
  // CRC-32 starts at all ones and inverts at the end, so no input gives 0; the POSIX form starts
  // at 0 and inverts, so it gives all ones.
  EXPECT_EQ(MATH_CalcCRC32(&t32, kCheck, 0), 0u);
  EXPECT_EQ(MATH_CalcCRC32POSIX(&tposix, kCheck, 0), 0xFFFFFFFFu);
  // Reflected 8-bit table: CRC-8/MAXIM-DOW via the building blocks.
  MATH_CRC8Table r8;
  MATHi_CRC8InitTableRev(&r8, 0x8C);
  MATH_CRC8Context c8;
  MATHi_CRC8Init(&c8, 0);
  // An 8-bit register has no bits left after taking in a whole byte, so the table entry alone is
  // the next value.
  for (int i = 0; i < 9; ++i) c8 = (u8)(r8.table[c8 ^ (u8)kCheck[i]]);
  EXPECT_EQ(c8, 0xA1);
}

TEST(MathCrc, SplitUpdatesEqualOneCall) {
  MATH_CRC16Table t16, tccitt;
  MATH_CRC32Table t32, tposix;
  MATH_CRC16InitTable(&t16);
  MATHi_CRC16InitTable(&tccitt, 0x1021);
  MATH_CRC32InitTable(&t32);
  MATHi_CRC32InitTable(&tposix, 0x04C11DB7);
  std::vector<u8> data(1000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = (u8)(i * 131 + 7);
  MATH_CRC16Context a, b;
  MATH_CRC32Context c, d;
  MATH_CRC16Init(&a);
  MATH_CRC16CCITTInit(&b);
  MATH_CRC32Init(&c);
  MATH_CRC32POSIXInit(&d);
  // Chunk lengths run 1, 4, 13, 40, 24, 73 and so on, never above 97; the min cuts the last one at
  // the end of the data.
  for (size_t at = 0, step = 1; at < data.size(); at += step, step = step * 3 % 97 + 1) {
    u32 n = (u32)std::min(step, data.size() - at);
    MATH_CRC16Update(&t16, &a, &data[at], n);
    MATH_CRC16CCITTUpdate(&tccitt, &b, &data[at], n);
    MATH_CRC32Update(&t32, &c, &data[at], n);
    MATH_CRC32POSIXUpdate(&tposix, &d, &data[at], n);
  }
  EXPECT_EQ(MATH_CRC16GetHash(&a), MATH_CalcCRC16(&t16, data.data(), 1000));
  EXPECT_EQ(MATH_CRC16CCITTGetHash(&b), MATH_CalcCRC16CCITT(&tccitt, data.data(), 1000));
  EXPECT_EQ(MATH_CRC32GetHash(&c), MATH_CalcCRC32(&t32, data.data(), 1000));
  EXPECT_EQ(MATH_CRC32POSIXGetHash(&d), MATH_CalcCRC32POSIX(&tposix, data.data(), 1000));
}

TEST(MathBits, CountsAndRandomSteps) {
  EXPECT_EQ(MATH_CountLeadingZerosFunc(0), 32u);
  EXPECT_EQ(MATH_CountLeadingZerosFunc(1), 31u);
  EXPECT_EQ(MATH_CountLeadingZerosFunc(0x80000000u), 0u);
  EXPECT_EQ(MATH_CountPopulation(0xFFFFFFFFu), 32);
  EXPECT_EQ(MATH_CountPopulation(0), 0);
  EXPECT_EQ(MATH_CountPopulation(0x80000101u), 3);

  MATH_RandContext32 r;
  MATH_InitRand32(&r, 1);
  // One step from seed 1 gives 0x5D588B656C078965 + 0x269EC3 = 0x5D588B656C2E2828, and the draw is
  // its high word.
  EXPECT_EQ(MATH_Rand32(&r, 0), 0x5D588B65u);
  EXPECT_EQ(r.x, 0x5D588B656C2E2828ULL);
  MATH_InitRand32(&r, 1);
  // The high word is about 0.3646 of 2^32, so scaling it to 100 gives 36.
  EXPECT_EQ(MATH_Rand32(&r, 100), 36u);
  MATH_RandContext16 q;
  MATH_InitRand16(&q, 1);
  // 0x5D588B65 + 0x269EC3 = 0x5D7F2A28, whose upper half is the draw.
  EXPECT_EQ(MATH_Rand16(&q, 0), 0x5D7F);
  MATH_InitRand16(&q, 1);
  EXPECT_EQ(MATH_Rand16(&q, 10), (0x5D7F * 10) >> 16);
}

TEST(MathDigest, Sha1OverTheCoreAndMd5LeavesTheDigest) {
  u8 d[20];
  MATH_CalcSHA1(d, "abc", 3);
  const u8 abc[20] = {0xa9, 0x99, 0x3e, 0x36, 0x47, 0x06, 0x81, 0x6a, 0xba, 0x3e,
                      0x25, 0x71, 0x78, 0x50, 0xc2, 0x6c, 0x9c, 0xd0, 0xd8, 0x9d};
  EXPECT_EQ(0, memcmp(d, abc, 20));
  MATH_SHA1Context c;
  MATH_SHA1Init(&c);
  MATH_SHA1Update(&c, "a", 1);
  MATH_SHA1Update(&c, "bc", 2);
  u8 e[20];
  MATH_SHA1GetHash(&c, e);
  EXPECT_EQ(0, memcmp(e, abc, 20));

  u8 md5[16];
  memset(md5, 0, sizeof md5);
  MATH_CalcMD5(md5, "anything", 8);
  for (u8 b : md5) EXPECT_EQ(b, 0);
  // A non-zero fill tells an untouched digest from one that was written with zeros.
  memset(md5, 0x3C, sizeof md5);
  MATH_MD5Context m;
  memset(&m, 0x11, sizeof m);
  MATH_MD5Init(&m);
  MATH_MD5Update(&m, "x", 1);
  MATH_MD5GetHash(&m, md5);
  for (u8 b : md5) EXPECT_EQ(b, 0x3C);
  EXPECT_EQ(m.state[0], 0x11111111u);
}

// Elements of a given width whose key is their first word; the comparator
// checks that it only ever sees elements of the array.
static const u8 *gLo, *gHi;
static u32 gWidth;
static int gStray;
static int CompareKey(const void *a, const void *b) {
  for (const void *p : {a, b}) {
    const u8 *q = (const u8 *)p;
    // A stray is an address outside the buffer or not a whole number of elements from its start,
    // such as a pivot copied elsewhere.
    if (q < gLo || q >= gHi || (q - gLo) % gWidth != 0) ++gStray;
  }
  u32 x, y;
  memcpy(&x, a, 4);
  memcpy(&y, b, 4);
  // Compared rather than subtracted, because random keys use all 32 bits and a difference could
  // wrap to the wrong sign.
  return x < y ? -1 : x > y;
}

TEST(MathQSort, SortsInPlaceComparingOnlyArrayElements) {
  std::mt19937 g(3);
  // Width 100 exceeds the sort's 64-byte swap buffer, so each exchange takes two passes.
  for (u32 width : {4u, 12u, 100u}) {
    // 0 and 1 return at once, 2 goes straight to insertion, and 9 is the smallest count that is
    // partitioned.
    for (u32 count : {0u, 1u, 2u, 9u, 10u, 57u, 1000u}) {
      for (int kind = 0; kind < 4; ++kind) {
        std::vector<u8> buf(count * width);
        std::vector<u32> keys(count);
        for (u32 i = 0; i < count; ++i) {
          u32 k = kind == 0 ? g() : kind == 1 ? i : kind == 2 ? count - i : g() % 3;  // random, sorted, reversed, equal
          keys[i] = k;
          // The bytes after the key are derived from it, so a partly moved element shows, while
          // elements with equal keys are identical and their order cannot matter.
          for (u32 b = 0; b < width; ++b) buf[i * width + b] = (u8)(k * 7 + b);
          memcpy(&buf[i * width], &k, 4);
        }
        gLo = buf.data();
        gHi = buf.data() + buf.size();
        gWidth = width;
        gStray = 0;
        MATH_QSort(buf.data(), count, width, CompareKey, nullptr);
        EXPECT_EQ(gStray, 0);
        std::sort(keys.begin(), keys.end());
        for (u32 i = 0; i < count; ++i) {
          u32 k;
          memcpy(&k, &buf[i * width], 4);
          ASSERT_EQ(k, keys[i]) << width << " " << count << " " << kind;
          for (u32 b = 4; b < width; ++b) ASSERT_EQ(buf[i * width + b], (u8)(k * 7 + b));  // elements moved whole
        }
      }
    }
  }
}
