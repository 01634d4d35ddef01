/*
 * Checks the SHA-1 operations against known digests, against each other and against the block
 * processor. The digest comparisons go through Sha1, which feeds a fresh context in pieces of a
 * chosen size and returns the digest as hex. Inputs without a known digest come from Pattern,
 * which gives the same bytes on each run. The last test changes the global overlay-table mode and
 * sets it back to 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dgt/dgt.h"

// Its own scope: the cases of a test program compile in batches.
namespace dgt_test {
namespace {

std::string Hex(const u8 *d) {
  static const char kHex[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < DGT_HASH2_DIGEST_SIZE; i++) s += kHex[d[i] >> 4], s += kHex[d[i] & 15];
  return s;
}

// A piece of 0 means the whole message in one call. For n = 0 the loop never runs, so the digest
// comes from the reset state and its padding alone.
std::string Sha1(const void *data, size_t n, size_t piece = 0) {
  DGTHash2Context c;
  DGT_Hash2Reset(&c);
  const u8 *p = (const u8 *)data;
  if (!piece) piece = n ? n : 1;
  for (size_t at = 0; at < n; at += piece) DGT_Hash2SetSource(&c, p + at, (u32)std::min(piece, n - at));
  u8 d[DGT_HASH2_DIGEST_SIZE];
  DGT_Hash2GetDigest(&c, d);
  return Hex(d);
}

std::vector<u8> Pattern(size_t n) {
  std::vector<u8> v(n);
  // A fixed seed and a wrapping 32-bit step; bits 16 to 23 of each state become the byte.
  u32 x = 12345;
  for (auto &b : v) b = (u8)((x = x * 1103515245u + 12345u) >> 16);
  return v;
}

TEST(Dgt, FipsExampleMessages) {
  const struct { std::string msg; const char *sha1; } cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
       "nopqrstu",
       "a49b2446a02c645bf419f995b67091253a04a259"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const auto &c : cases) EXPECT_EQ(Sha1(c.msg.data(), c.msg.size()), c.sha1) << c.msg.size() << " bytes";
}

TEST(Dgt, PiecesGiveTheSameDigest) {
  // 55 and 56 bytes end in one and two final blocks.
  for (size_t n : {55, 56, 63, 64, 65, 1000, 4099}) {
    std::vector<u8> m = Pattern(n);
    std::string whole = Sha1(m.data(), n);
    for (size_t piece : {1, 63, 64, 65}) EXPECT_EQ(Sha1(m.data(), n, piece), whole) << n << " in pieces of " << piece;
  }
}

TEST(Dgt, BothCompressionsAgree) {
  std::vector<u8> m = Pattern(64 * 37);
  u32 portable[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  u32 fast[5];
  // Both forms must start from the same chaining values, so the copy is made before the portable
  // run changes them.
  std::memcpy(fast, portable, sizeof fast);
  DGTi_Hash2CompressPortable(portable, m.data(), 37);
  if (!DGTi_Hash2CompressFast(fast, m.data(), 37)) GTEST_SKIP() << "this processor has no SHA instructions";
  EXPECT_EQ(std::memcmp(portable, fast, sizeof fast), 0);
}

TEST(Dgt, TheDigestClearsTheContext) {
  DGTHash2Context c;
  DGT_Hash2Reset(&c);
  EXPECT_EQ(c.h[0], 0x67452301u);
  EXPECT_EQ(c.h[4], 0xC3D2E1F0u);
  EXPECT_EQ(c.blockFunc, nullptr);
  DGT_Hash2SetSource(&c, "abcdef", 6);
  EXPECT_EQ(c.Nl, 48u);
  u8 d[DGT_HASH2_DIGEST_SIZE];
  DGT_Hash2GetDigest(&c, d);
  DGTHash2Context zero;
  std::memset(&zero, 0, sizeof zero);
  EXPECT_EQ(std::memcmp(&c, &zero, sizeof c), 0);
}

TEST(Dgt, TheBitCountCarriesIntoTheHighWord) {
  DGTHash2Context c;
  DGT_Hash2Reset(&c);
  c.Nl = 0xFFFFFFF8u;  // as after 2^29 - 1 bytes, block-aligned position 63
  // The added byte also completes a block, 63 + 1 = 64, so a compression runs in the same call.
  DGT_Hash2SetSource(&c, "x", 1);
  EXPECT_EQ(c.Nl, 0u);
  EXPECT_EQ(c.Nh, 1u);
}

TEST(Dgt, OverlayTableModeAndItsBlockProcessor) {
  std::vector<u8> m = Pattern(1000);
  const std::string before = Sha1(m.data(), m.size());
  // Expects the starting value 0, so an earlier test may not leave the mode set.
  EXPECT_EQ(DGT_SetOverlayTableMode(1), 0);
  EXPECT_EQ(DGT_SetOverlayTableMode(1), 1);
  EXPECT_EQ(DGTi_Hash2ProcessMessageBlockFunc, &DGTi_Hash2ProcessMessageBlock);
  EXPECT_EQ(Sha1(m.data(), m.size()), before);
  DGT_SetOverlayTableMode(0);

  // Two tables that differ only in their entries' file-id words compress alike.
  std::vector<u8> a = Pattern(128), b = a;
  // 0x58 and 0x78 are the same two words in the second block. The first and last byte of each word
  // change, so zeroing only part of a word would show.
  for (size_t off : {0x18, 0x38, 0x58, 0x78}) b[off] ^= 0x5A, b[off + 3] ^= 0xA5;
  const std::vector<u8> keptA = a, keptB = b;
  DGTHash2Context ca, cb;
  DGT_Hash2Reset(&ca);
  DGT_Hash2Reset(&cb);
  DGTi_Hash2ProcessMessageBlock(&ca, a.data(), 128);
  DGTi_Hash2ProcessMessageBlock(&cb, b.data(), 128);
  EXPECT_EQ(std::memcmp(ca.h, cb.h, sizeof ca.h), 0);
  EXPECT_EQ(a, keptA);
  EXPECT_EQ(b, keptB);
  EXPECT_EQ(ca.Nl, 0u);

  // It equals compressing the blocks with those words zeroed.
  std::vector<u8> z = keptA;
  for (size_t off : {0x18, 0x38, 0x58, 0x78}) std::memset(&z[off], 0, 4);
  DGTHash2Context cz;
  DGT_Hash2Reset(&cz);
  // 128 bytes into an empty buffer are two whole blocks; without the final padding, h is directly
  // comparable.
  DGT_Hash2SetSource(&cz, z.data(), 128);
  EXPECT_EQ(std::memcmp(ca.h, cz.h, sizeof ca.h), 0);
}

}  // namespace
}  // namespace dgt_test
