// Inputs the encoders cannot shrink: 0, never a stream as long as the input.
#include <gtest/gtest.h>

#include <vector>

#include "mi/mi_compress.h"

namespace {

std::vector<u8> Distinct(u32 n) {
  std::vector<u8> b(n);
  for (u32 i = 0; i < n; i++) b[i] = (u8)i;
  return b;
}

// 72 different bytes, then the first `len` again: one reference of `len`
// bytes after 72 literals in nine flag groups.
std::vector<u8> LiteralsThenRepeat(u32 len) {
  std::vector<u8> b = Distinct(72);
  for (u32 i = 0; i < len; i++) b.push_back(b[i]);
  return b;
}

TEST(MiLzBadInput, NotSmallerGivesZero) {
  struct Case {
    const char *name;
    std::vector<u8> src;
    int ex;
    bool shrinks;
  } cases[] = {
      // 4 + 10 flag bytes + 72 literals = 86; the 3-byte reference makes 89.
      {"89 bytes, extended 3-byte reference", LiteralsThenRepeat(17), 1, false},
      {"90 bytes, extended 3-byte reference", LiteralsThenRepeat(18), 1, true},
      {"89 bytes, plain", LiteralsThenRepeat(17), 0, true},
      {"all different", Distinct(64), 1, false},
      {"no input, extended", {}, 1, false},
      {"no input, plain", {}, 0, false},
  };
  for (const Case &c : cases) {
    const u32 size = (u32)c.src.size();
    std::vector<u8> dst(size + 4), work(MI_LZ_FAST_COMPRESS_WORK_SIZE), back(size);
    if (size == 0) {
      EXPECT_EQ(MI_CompressRL(c.src.data(), size, dst.data()), 0u);
    }
    const u32 slow = MI_CompressLZImpl(c.src.data(), size, dst.data(), c.ex);
    const u32 fast = MI_CompressLZFastImpl(c.src.data(), size, dst.data(), work.data(), c.ex);
    EXPECT_EQ(slow, fast) << c.name;
    EXPECT_TRUE(slow < size || slow == 0) << c.name;
    EXPECT_EQ(slow != 0, c.shrinks) << c.name;
    if (slow) {
      ASSERT_EQ(MI_UncompressLZ8Bounded(dst.data(), slow, back.data()), 1) << c.name;
      EXPECT_EQ(back, c.src) << c.name;
    }
  }
}

// Huffman counts its padding: 12 bytes of 0, 1, 0, 1, ... take 8 bytes of
// header and tree and two of codes, padded to 12.
TEST(MiHuffmanBadInput, PaddedToTheSourceSizeGivesZero) {
  std::vector<u8> work(MI_HUFFMAN_COMPRESS_WORK_SIZE);
  for (u32 n : {11u, 12u, 13u, 64u}) {
    std::vector<u8> src(n), dst(n + 4);
    for (u32 i = 0; i < n; i++) src[i] = (u8)(i % 2);
    const u32 out = MI_CompressHuffman(src.data(), n, dst.data(), 8, work.data());
    EXPECT_LT(out, n) << n;
    EXPECT_EQ(out != 0, n > 12) << n;
  }
}

}  // namespace
