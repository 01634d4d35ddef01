/*
 * Builds a small card image whose protected sectors are covered by a tree of digests, then reads
 * it back through the ROM hash library. Image computes the tree bottom up with Hmac and lends the
 * library its Read function, which counts the calls and keeps them inside the image. The tests
 * check the work buffer length, reads of several shapes, the sector cache and the stop on a
 * changed sector; the last one tries the SHA-1 calls alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fs/tests/fs_testing.h"
#include "card/card_romhash.h"
#include "os/os_reset.h"
#include "hw/sim_hw.h"

namespace {

constexpr u32 kSector = 0x400, kPerBlock = 4;
constexpr u32 kFirst = 0x4000, kFirstSectors = 20, kSecond = 0x10000, kSecondSectors = 8;
// 20 + 8 = 28 sectors make 7 blocks; the first region fills blocks 0 to 4 exactly, so no block
// mixes the two regions.
constexpr u32 kSectors = kFirstSectors + kSecondSectors, kBlocks = kSectors / kPerBlock;
constexpr u32 kSectorHash = 0x20010, kMaster = 0x21000;

// Keyed digest in the HMAC form, hash(key ^ 0x5C, hash(key ^ 0x36, data)). The key is read as a
// full 64-byte block, and out receives 20 bytes.
void Hmac(const void *data, u32 length, u8 *out) {
  const u8 *key = CARDi_GetRomHashKey();
  u8 pad[64];
  DGTHash2Context c;
  for (int i = 0; i < 64; i++) pad[i] = key[i] ^ 0x36;
  DGT_Hash2Reset(&c);
  DGT_Hash2SetSource(&c, pad, 64);
  DGT_Hash2SetSource(&c, data, length);
  u8 inner[20];
  DGT_Hash2GetDigest(&c, inner);
  for (int i = 0; i < 64; i++) pad[i] = key[i] ^ 0x5C;
  DGT_Hash2Reset(&c);
  DGT_Hash2SetSource(&c, pad, 64);
  DGT_Hash2SetSource(&c, inner, 20);
  DGT_Hash2GetDigest(&c, out);
}

void Put32(u8 *p, u32 off, u32 v) { std::memcpy(p + off, &v, 4); }

// An image with two protected regions and its digest tree.
struct Image {
  std::vector<u8> bytes = std::vector<u8>(0x22000);
  u8 header[0x400] = {};
  int reads = 0;
  Image() {
    // The i >> 9 term adds 2 per sector, so no two protected sectors hold the same bytes and a
    // read from the wrong one shows up.
    for (u32 i = 0; i < bytes.size(); i++) bytes[i] = (u8)(i * 7 + (i >> 9));
    for (u32 s = 0; s < kSectors; s++) {
      u32 at = s < kFirstSectors ? kFirst + s * kSector : kSecond + (s - kFirstSectors) * kSector;
      Hmac(&bytes[at], kSector, &bytes[kSectorHash + s * 20]);
    }
    // Each block digest covers 4 sector digests, 80 bytes, so the sector level has to be finished
    // first; the header digest comes last for the same reason.
    for (u32 b = 0; b < kBlocks; b++) Hmac(&bytes[kSectorHash + b * kPerBlock * 20], kPerBlock * 20, &bytes[kMaster + b * 20]);
    u32 words[] = {kFirst, kFirstSectors * kSector, kSecond, kSecondSectors * kSector, kSectorHash, kSectors * 20,
                   kMaster, kBlocks * 20, kSector, kPerBlock};
    for (u32 i = 0; i < 10; i++) Put32(header, 0x1F4 + i * 4, words[i]);
    Hmac(&bytes[kMaster], kBlocks * 20, header + 0x33C);
  }
  static void Read(void *user, void *buf, u32 offset, u32 length) {
    Image *im = (Image *)user;
    im->reads++;
    ASSERT_LE((size_t)offset + length, im->bytes.size());
    std::memcpy(buf, &im->bytes[offset], length);
  }
  static int Decline(void *, void *, u32, u32) { return 0; }
};

TEST(RomHash, BufferLength) {
  Image im;
  // master 140 -> 160; 32 sectors; 4 buffers of (80 + 1535) & ~511 = 1536.
  EXPECT_EQ(CARD_CalcRomHashBufferLength(im.header), 160u + 32 * kSector + 4 * 1536u + 896u);
}

TEST(RomHash, ReadsMatchTheImageThroughTheCache) {
  Image im;
  std::vector<u8> work(CARD_CalcRomHashBufferLength(im.header) + 32);
  CARDRomHashContext ctx;
  // Starting one byte in makes the buffer misaligned, and the size passed still leaves 31 bytes
  // for aligning it.
  CARD_InitRomHashContext(&ctx, im.header, work.data() + 1, (u32)work.size() - 1, Image::Read, Image::Decline, &im);
  struct Case {
    u32 offset, length;
  } cases[] = {
      {kFirst, 16},                                 // inside one sector
      {kFirst + 0x3F0, 0x40},                       // across a sector boundary
      {kFirst + 3 * kSector - 5, 3 * kSector},      // several sectors and blocks
      {kSecond + 0x10, 0x200},                       // the second region
      {kFirst + 0x123, 16 * kSector + 0x77},        // long: head, whole sectors, tail
      {kSecond, kSecondSectors * kSector},              // the second region whole
  };
  for (const Case &k : cases) {
    std::vector<u8> got(k.length, 0xEE);
    CARD_ReadRomHashImage(&ctx, got.data(), k.offset, k.length);
    EXPECT_EQ(std::memcmp(got.data(), &im.bytes[k.offset], k.length), 0) << std::hex << k.offset;
  }
  // A sector read again comes from the cache.
  u8 b[8];
  CARD_ReadRomHashImage(&ctx, b, kSecond + 0x20, 8);
  // The two ranges do not overlap but share a sector, so an unchanged count shows that whole
  // sectors are kept.
  int before = im.reads;
  CARD_ReadRomHashImage(&ctx, b, kSecond + 0x30, 8);
  EXPECT_EQ(im.reads, before);
}

TEST(RomHash, AlteredSectorHalts) {
  Image im;
  // The length asked for holds after the buffer is aligned to 32 bytes;
  // the slack lets any heap block do.
  std::vector<u8> work(CARD_CalcRomHashBufferLength(im.header) + 31);
  CARDRomHashContext ctx;
  CARD_InitRomHashContext(&ctx, im.header, work.data(), (u32)work.size(), Image::Read, nullptr, &im);
  // Changed after the context is set up, and at byte 9 while only bytes 0 to 3 are read: the check
  // has to cover the whole sector.
  im.bytes[kFirst + 5 * kSector + 9] ^= 1;
  u8 b[4];
  EXPECT_TERMINATES(CARD_ReadRomHashImage(&ctx, b, kFirst + 5 * kSector, 4));
}

TEST(RomHash, Sha1CallsComputeSha1) {
  SVCSHA1Context c;
  EXPECT_EQ(SVC_SHA1Init(&c), &c);
  SVC_SHA1Update(&c, "abc", 3);
  u8 d[20];
  SVC_SHA1GetHash(&c, d);
  const u8 want[4] = {0xA9, 0x99, 0x3E, 0x36};
  EXPECT_EQ(std::memcmp(d, want, 4), 0);
}

}  // namespace
