#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "mi/mi_compress.h"
#include "mi_testdata.h"

typedef std::vector<u8> Bytes;

static Bytes Unpack(const Bytes &stream) {
  Bytes out(MI_GetUncompressedSize(stream.data()));
  MI_UncompressLZ8(stream.data(), out.data());
  return out;
}

// Encodes with one of the two LZ encoders; the result is trimmed to the
// returned size (empty for 0).
static Bytes Lz(const Bytes &src, bool ex, bool fast) {
  Bytes dst(src.size() + 8, 0xEE);
  static u8 work[MI_LZ_FAST_COMPRESS_WORK_SIZE];
  u32 n = fast ? MI_CompressLZFastImpl(src.data(), (u32)src.size(), dst.data(), work, ex)
               : MI_CompressLZImpl(src.data(), (u32)src.size(), dst.data(), ex);
  if (n) {
    for (u32 i = n; i < ((n + 3) & ~3u); ++i) EXPECT_EQ(dst[i], 0) << "padding";
  }
  dst.resize(n);
  return dst;
}

TEST(MiLz, RunOfOneByteGivesTheFifteenByteStream) {
  Bytes src(64, 0xAA);
  const Bytes want = {0x10, 0x40, 0x00, 0x00, 0x3C, 0xAA, 0xAA, 0xF0, 0x01, 0xF0, 0x13, 0xF0, 0x25, 0x50, 0x37};
  for (bool fast : {false, true}) {
    Bytes s = Lz(src, false, fast);
    EXPECT_EQ(s, want) << fast;
    EXPECT_EQ(Unpack(s), src);
  }
}

TEST(MiLz, IncompressibleInputGivesZero) {
  Bytes src(16);
  for (int i = 0; i < 16; ++i) src[i] = (u8)(i * 37);
  for (bool fast : {false, true})
    for (bool ex : {false, true}) EXPECT_TRUE(Lz(src, ex, fast).empty());
}

TEST(MiLz, ExtendedLengthsPickTheShortestForm) {
  struct {
    u32 len;
    Bytes ref;
  } cases[] = {{16, {0xF0, 0x01}}, {17, {0x00, 0x00, 0x01}}, {272, {0x0F, 0xF0, 0x01}}, {273, {0x10, 0x00, 0x00, 0x01}},
               {1000, {0x10, 0x2D, 0x70, 0x01}}};
  for (auto &c : cases) {
    Bytes src;
    for (u32 i = 0; i < c.len + 2; ++i) src.push_back((u8)(1 + (i & 1)));
    for (bool fast : {false, true}) {
      Bytes s = Lz(src, true, fast);
      ASSERT_EQ(s.size(), 7 + c.ref.size()) << c.len;
      EXPECT_EQ(s[0], 0x11);
      EXPECT_EQ(s[4], 0x20);  // literal, literal, reference
      EXPECT_EQ(Bytes(s.begin() + 7, s.end()), c.ref) << c.len;
      EXPECT_EQ(Unpack(s), src) << c.len;
    }
  }
}

TEST(MiLz, DecoderEdges) {
  // 00 00 copies 3 bytes from 1 back.
  EXPECT_EQ(Unpack({0x10, 0x04, 0, 0, 0x40, 'x', 0x00, 0x00}), Bytes(4, 'x'));
  // A reference further back than written gives zeros, never bytes before
  // the destination.
  std::vector<u8> frame(32, 0xCD);
  const Bytes far = {0x10, 0x04, 0, 0, 0x40, 'Q', 0x00, 0x02};
  MI_UncompressLZ8(far.data(), frame.data() + 8);
  EXPECT_EQ(Bytes(frame.begin() + 8, frame.begin() + 12), (Bytes{'Q', 0, 0, 'Q'}));
  // A last reference running past the size stops at the size.
  const Bytes over = {0x10, 0x05, 0, 0, 0x40, 'r', 0xF0, 0x00};
  frame.assign(32, 0xCD);
  MI_UncompressLZ8(over.data(), frame.data() + 8);
  EXPECT_EQ(Bytes(frame.begin() + 8, frame.begin() + 13), Bytes(5, 'r'));
  for (int i : {0, 7, 13, 31}) EXPECT_EQ(frame[i], 0xCD) << i;
  // The type nibble is not checked.
  EXPECT_EQ(Unpack({0x30, 0x02, 0, 0, 0x00, 'a', 'b'}), (Bytes{'a', 'b'}));
}

TEST(MiLz, BoundedDecoderStopsAtTheSourceEnd) {
  Bytes src;
  for (int i = 0; i < 3000; ++i) src.push_back((u8)("lorem ipsum dolor "[i % 18] + (i / 500)));
  Bytes s = Lz(src, true, true);
  ASSERT_FALSE(s.empty());
  Bytes out(src.size(), 0x77);
  EXPECT_EQ(MI_UncompressLZ8Bounded(s.data(), (u32)s.size(), out.data()), 1);
  EXPECT_EQ(out, src);
  for (u32 cut : {4u, 5u, 40u, (u32)s.size() - 1}) {
    out.assign(src.size(), 0x77);
    EXPECT_EQ(MI_UncompressLZ8Bounded(s.data(), cut, out.data()), 0) << cut;
    // What was decoded matches, and the rest is zero.
    size_t same = 0;
    while (same < src.size() && out[same] == src[same]) ++same;
    for (size_t i = same; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << cut << " at " << i;
  }
  EXPECT_EQ(MI_UncompressLZ8Bounded(s.data(), 3, out.data()), 0);
}


TEST(MiLz, FastAndScanEncodersGiveTheSameBytes) {
  u32 seed = 1;
  for (u32 size : {70000u, 90000u, 6000u}) {
    Bytes src = MixedData(size, seed++);
    for (bool ex : {false, true}) {
      Bytes scan = Lz(src, ex, false), fast = Lz(src, ex, true);
      ASSERT_FALSE(scan.empty());
      ASSERT_EQ(scan, fast) << size << " ex " << ex;
      EXPECT_EQ(Unpack(fast), src);
    }
  }
  Bytes zeros(70000, 0);
  EXPECT_EQ(Lz(zeros, true, false), Lz(zeros, true, true));
  EXPECT_EQ(Unpack(Lz(zeros, true, true)), zeros);
}

// Corrupted and cut streams never write outside the destination nor read
// before it; the output never depends on what lies around the destination.
TEST(MiLz, MutatedStreamsStayInsideTheirBuffers) {
  Bytes src = MixedData(5000, 99);
  Bytes good = Lz(src, true, true);
  // Each repeat of the test (--gtest_repeat) draws other mutations.
  static u32 repeat = 0;
  std::mt19937 g(1234 + repeat++);
  for (int round = 0; round < 3000; ++round) {
    Bytes s = good;
    for (int k = 0, n = 1 + g() % 8; k < n; ++k) s[4 + g() % (s.size() - 4)] ^= (u8)(1 << (g() % 8));
    if (g() % 3 == 0) s[g() % 4] = (u8)g();  // size and parameter too
    u32 size = MI_GetUncompressedSize(s.data());
    if (size > 70000) {
      s[3] = 0;
      size = MI_GetUncompressedSize(s.data());
    }
    u32 cut = 4 + g() % (u32)(s.size() - 3);
    Bytes outs[2];
    for (int pass = 0; pass < 2; ++pass) {
      const u8 canary = pass ? 0x5A : 0xA5;
      Bytes frame(size + 64, canary);
      Bytes part(s.begin(), s.begin() + cut);
      MI_UncompressLZ8Bounded(part.data(), cut, frame.data() + 32);
      for (int i = 0; i < 32; ++i) {
        ASSERT_EQ(frame[i], canary) << round;
        ASSERT_EQ(frame[size + 32 + i], canary) << round;
      }
      outs[pass].assign(frame.begin() + 32, frame.begin() + 32 + size);
      // The unbounded form on the whole stream, given enough source to run on.
      Bytes whole = s;
      whole.resize(s.size() + 5 * size + 16, 0);
      Bytes frame2(size + 64, canary);
      MI_UncompressLZ8(whole.data(), frame2.data() + 32);
      for (int i = 0; i < 32; ++i) {
        ASSERT_EQ(frame2[i], canary) << round;
        ASSERT_EQ(frame2[size + 32 + i], canary) << round;
      }
    }
    ASSERT_EQ(outs[0], outs[1]) << round;
  }
}

// ---------------------------------------------------------------------------

// Run-length decoding as the format defines it (test only).
static Bytes UnRL(const Bytes &s) {
  u32 size = MI_GetUncompressedSize(s.data());
  Bytes out;
  for (size_t i = 4; out.size() < size;) {
    u8 c = s[i++];
    if (c & 0x80) {
      out.insert(out.end(), (c & 0x7F) + 3, s[i++]);
    } else {
      out.insert(out.end(), s.begin() + i, s.begin() + i + (c & 0x7F) + 1);
      i += (c & 0x7F) + 1;
    }
  }
  return out;
}

static Bytes RL(const Bytes &src) {
  Bytes dst(src.size() + 8);
  dst.resize(MI_CompressRL(src.data(), (u32)src.size(), dst.data()));
  return dst;
}

TEST(MiRl, BlocksAndRoundTrip) {
  Bytes src(130, 7);
  src.push_back(9);
  EXPECT_EQ(RL(src), (Bytes{0x30, 131, 0, 0, 0xFF, 7, 0x00, 9}));
  Bytes mixed = MixedData(20000, 5);
  Bytes s = RL(mixed);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(UnRL(s), mixed);
  // 128 raw bytes at most per block; two equal bytes are not a run.
  Bytes raw;
  for (int i = 0; i < 300; ++i) raw.push_back((u8)(i % 2 ? 0xF1 : i / 2));
  raw.insert(raw.end(), 40, 0);
  s = RL(raw);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s[4], 127);
  EXPECT_EQ(UnRL(s), raw);
  Bytes noise = {1, 2, 3, 4, 5, 6};
  EXPECT_TRUE(RL(noise).empty());
}

// ---------------------------------------------------------------------------

// Huffman decoding as the format defines it (test only).
static Bytes UnHuff(const Bytes &s) {
  u32 size = MI_GetUncompressedSize(s.data());
  int bits = s[0] & 0xF;
  const u8 *tree = s.data() + 4;
  size_t at = 4 + (tree[0] + 1) * 2;
  Bytes out;
  u32 pair = 0;
  u8 node = tree[1];
  int nib = 0;
  u8 acc = 0;
  while (out.size() < size) {
    u32 w;
    memcpy(&w, s.data() + at, 4);
    at += 4;
    for (int b = 31; b >= 0 && out.size() < size; --b) {
      int bit = (w >> b) & 1;
      u32 child = pair + (node & 0x3F) + 1;
      u8 v = tree[child * 2 + bit];
      if (node & (bit ? 0x40 : 0x80)) {
        if (bits == 8) {
          out.push_back(v);
        } else {
          acc |= (u8)(v << (4 * nib));
          if (++nib == 2) {
            out.push_back(acc);
            nib = 0;
            acc = 0;
          }
        }
        pair = 0;
        node = tree[1];
      } else {
        pair = child;
        node = v;
      }
    }
  }
  return out;
}

static Bytes Huff(const Bytes &src, u8 bits) {
  static u8 work[MI_HUFFMAN_COMPRESS_WORK_SIZE] __attribute__((aligned(8)));
  Bytes dst(src.size() + 8);
  u32 n = MI_CompressHuffman(src.data(), (u32)src.size(), dst.data(), bits, work);
  EXPECT_EQ(n % 4, 0u);
  dst.resize(n);
  if (n) {
    u32 table = (dst[4] + 1) * 2;
    EXPECT_EQ(table % 4, 0u);
  }
  return dst;
}

TEST(MiHuffman, RoundTripsInBothSymbolSizes) {
  Bytes text;
  for (int i = 0; i < 3000; ++i) text.push_back((u8)"aaaabbbccd eeeeeeeeffg\n"[(i * 7 + i / 13) % 23]);
  Bytes mixed = MixedData(30000, 11);
  for (const Bytes *src : {&text, &mixed}) {
    for (u8 bits : {8, 4}) {
      Bytes s = Huff(*src, bits);
      ASSERT_FALSE(s.empty()) << (int)bits;
      EXPECT_EQ(s[0], 0x20 | bits);
      EXPECT_EQ(UnHuff(s), *src) << (int)bits;
    }
  }
  // All 256 byte values with skewed counts exercise the offset limits.
  Bytes wide;
  for (int v = 0; v < 256; ++v) wide.insert(wide.end(), 1 + (v * v) % 97 + (v < 8 ? 3000 : 0), (u8)v);
  Bytes s = Huff(wide, 8);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(UnHuff(s), wide);
}

TEST(MiHuffman, SingleSymbolNibbleOrderAndEmptyInput) {
  Bytes one(40, 'z');
  Bytes s = Huff(one, 8);
  ASSERT_EQ(s.size(), 4u + 4 + 8);  // header, two pairs, 40 one-bit codes in two words
  EXPECT_EQ(Bytes(s.begin() + 4, s.begin() + 8), (Bytes{1, 0xC0, 'z', 'z'}));
  for (size_t i = 8; i < s.size(); ++i) EXPECT_EQ(s[i], 0);  // every code is 0
  EXPECT_EQ(UnHuff(s), one);

  // Two symbols per byte, the low nibble first: 0x21 is the code of 1, then
  // the code of 2 (the decoder above reads them in that order).
  Bytes nib(64, 0x21);
  nib.push_back(0x33);
  s = Huff(nib, 4);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s[0], 0x24);
  EXPECT_EQ(UnHuff(s), nib);

  u8 work[MI_HUFFMAN_COMPRESS_WORK_SIZE] __attribute__((aligned(8)));
  u8 dst[8];
  EXPECT_EQ(MI_CompressHuffman(nullptr, 0, dst, 8, work), 0u);
}
