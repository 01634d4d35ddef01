/*
 * Checks the SDK shims against fixed byte patterns, published digests and edge values. Buffers are
 * mostly filled with 0xEE first, so a byte that was wrongly written or wrongly skipped shows up,
 * and Hex turns them into text that is readable when a comparison fails. The VRAM tests go through
 * a fixture, because they change the global bank state that other tests may use.
 */
#include "shims/sdk_shims.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "os/os_arena.h"
#include "testsupport/capture.h"

namespace {

std::string Hex(const u8 *p, size_t n) {
  std::string s;
  char b[3];
  for (size_t i = 0; i < n; i++) {
    std::snprintf(b, sizeof b, "%02x", p[i]);
    s += b;
  }
  return s;
}

TEST(ClearWords, PatternAlignedToTheBase) {
  u8 b[10];
  std::memset(b, 0xEE, sizeof b);
  // Byte 1 gets 22 and not 11, since the pattern is counted from the base and not from the first
  // byte filled. Bytes 0 and 7 to 9 must keep EE.
  ClearWords(b, 1, 7, 0x44332211);
  const u8 want[10] = {0xEE, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(Hex(b, 10), Hex(want, 10));
  // Ten bytes are two whole words and a tail of two, D4 C3.
  ClearWords(b, 0, 10, 0xA1B2C3D4);
  const u8 whole[10] = {0xD4, 0xC3, 0xB2, 0xA1, 0xD4, 0xC3, 0xB2, 0xA1, 0xD4, 0xC3};
  EXPECT_EQ(Hex(b, 10), Hex(whole, 10));
}

class VramClear : public testing::Test {
protected:
  void SetUp() override {
    // Kept so that TearDown can put the bank mapping back after each test.
    saved = gGXState[GX_USE_LCDC];
    std::memset(s_HW_LCDC_VRAM, 0xEE, GX_LCDC_VRAM_SIZE);
  }
  void TearDown() override { gGXState[GX_USE_LCDC] = (u16)saved; }
  u32 saved = 0;
};

TEST_F(VramClear, SkipsBanksTheCpuCannotWrite) {
  // A and C are mapped for the CPU, B is not: a clear from inside A to
  // inside C fills A and C and leaves B alone.
  gGXState[GX_USE_LCDC] = GX_VRAM_A | GX_VRAM_C;
  u8 *v = s_HW_LCDC_VRAM;
  // The range ends at 0x60002: 2 bytes of A, all of B and C, and 2 bytes of D.
  MIi_CpuClearFast(0x04030201, v + 0x1FFFE, 0x40004);
  EXPECT_EQ(v[0x1FFFD], 0xEE);
  EXPECT_EQ(v[0x1FFFE], 0x01);
  EXPECT_EQ(v[0x1FFFF], 0x02);
  for (u32 o : {0x20000u, 0x30000u, 0x3FFFFu}) EXPECT_EQ(v[o], 0xEE) << std::hex << o;
  // The pattern stays aligned to the destination across pieces.
  EXPECT_EQ(v[0x40000], 0x03);
  EXPECT_EQ(v[0x40001], 0x04);
  EXPECT_EQ(v[0x40002], 0x01);
  // This byte lies 0x40001 into the range; the remainder by 4 is 1, so it gets the second pattern
  // byte.
  EXPECT_EQ(v[0x5FFFF], 0x02);
  // D, where the range ends, is not mapped either.
  EXPECT_EQ(v[0x60000], 0xEE);
  EXPECT_EQ(v[0x60001], 0xEE);
}

TEST_F(VramClear, LastBanksAndRangesOutsideTheImage) {
  gGXState[GX_USE_LCDC] = GX_VRAM_I;
  u8 *v = s_HW_LCDC_VRAM;
  MIi_CpuClearFast(0, v + 0x9FFFC, 8);  // the end of H (unmapped), the start of I
  EXPECT_EQ(v[0x9FFFC], 0xEE);
  EXPECT_EQ(v[0xA0000], 0x00);
  EXPECT_EQ(v[0xA0003], 0x00);
  EXPECT_EQ(v[0xA0004], 0xEE);

  gGXState[GX_USE_LCDC] = GX_VRAM_NONE;
  std::vector<u8> outside(64, 0xEE);
  // With no bank mapped, ordinary memory must still be filled. The odd length 61 is 15 words and
  // one tail byte.
  MIi_CpuClearFast(0x11111111, outside.data(), 61);
  EXPECT_EQ(outside[0], 0x11);
  EXPECT_EQ(outside[60], 0x11);
  EXPECT_EQ(outside[61], 0xEE);
}

// The pair 99 and 100 sits on either side of a perfect square, and the largest input must give
// 65535, which just fits the result type.
TEST(SvcSqrt, RoundsDown) {
  struct Case {
    u32 x;
    u16 r;
  } cases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {99, 9}, {100, 10}, {0x40000000, 0x8000}, {0xFFFFFFFF, 65535}};
  for (const Case &c : cases) EXPECT_EQ(SVC_Sqrt(c.x), c.r) << c.x;
}

// The keys cover a short one, an empty one and one of 80 bytes, above SHA-1's 64-byte block, which
// HMAC hashes first.
TEST(Hmac, PublishedSha1Cases) {
  struct Case {
    std::vector<u8> key;
    std::string data, digest;
  } cases[] = {
      {std::vector<u8>(20, 0x0B), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
      {{'J', 'e', 'f', 'e'}, "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {std::vector<u8>(80, 0xAA), "Test Using Larger Than Block-Size Key - Hash Key First",
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {{}, "", "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d"},
  };
  for (const Case &c : cases) {
    u8 d[20], e[20];
    DGT_Hash2CalcHmac(d, c.data.data(), (u32)c.data.size(), c.key.data(), (s32)c.key.size());
    EXPECT_EQ(Hex(d, 20), c.digest);
    // A separate buffer, so the second entry point cannot pass on the first one's digest.
    SVC_CalcHMACSHA1(e, c.data.data(), (u32)c.data.size(), c.key.data(), (s32)c.key.size());
    EXPECT_EQ(Hex(e, 20), c.digest);
  }
  u8 d[20];
  DGT_Hash2CalcHmac(d, "", 0, "x", -1);  // a negative length is an empty key
  EXPECT_EQ(Hex(d, 20), "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d");
}

TEST(Rc4, KeystreamAfterAKeySchedule) {
  u8 state[260] = {};
  u8 *S = state + 4;
  const char *key = "Key";
  for (int i = 0; i < 256; i++) S[i] = (u8)i;
  // The shim supplies only the keystream, so the test builds the permutation itself with the
  // standard key schedule. The zeroed header starts both indexes at 0.
  for (int i = 0, j = 0; i < 256; i++) {
    j = (j + S[i] + (u8)key[i % 3]) & 255;
    std::swap(S[i], S[j]);
  }
  u8 text[9];
  std::memcpy(text, "Plaintext", 9);
  // In place, in two pieces: the state carries over.
  CRYPTO_RC4Encrypt(state, text, 4, text);
  CRYPTO_RC4Encrypt(state, text + 4, 5, text + 4);
  EXPECT_EQ(Hex(text, 9), "bbf316e8d940af0ad3");
  // The first index advances once per byte: 4 + 5 = 9.
  EXPECT_EQ(state[0], 9);
}

TEST(MslExit, LogsAndReturns) {
  CaptureStderr();
  PORT_MslExit(1);
  EXPECT_EQ(PORT_MslExitFailed, 1);
  // A zero code after a failing one must clear the mark, and both calls are logged.
  PORT_MslExit(0);
  EXPECT_EQ(PORT_MslExitFailed, 0);
  EXPECT_EQ(CapturedStderr(),
            "qzport: the game's exit(1) (MSL's: it returns)\nqzport: the game's exit(0) (MSL's: it returns)\n");
}

TEST(Copies, OverlapAndFill) {
  u8 b[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Source and target share bytes 2 to 4; a plain forward byte copy would repeat 1 2 instead of
  // moving 1 to 5.
  sys_memcpy_fast(b, b + 2, 5);  // source first
  const u8 moved[8] = {1, 2, 1, 2, 3, 4, 5, 8};
  EXPECT_EQ(Hex(b, 8), Hex(moved, 8));
  MI_CpuCopy(b + 2, b, 4);
  // Only the low byte of 0x1FF counts, so FF is written.
  sys_memset_fast(b + 6, 0x1FF, 2);
  const u8 back[8] = {1, 2, 3, 4, 3, 4, 0xFF, 0xFF};
  EXPECT_EQ(Hex(b, 8), Hex(back, 8));
}

TEST(ClockExtension, NotSupportedAndNothingWritten) {
  u32 counter = 77;
  u16 fout = 55;
  int called = 0;
  // Counts its calls through the argument; the count must still be 0 at the end.
  RTCEXCallback cb = [](s32, void *arg) { ++*(int *)arg; };
  EXPECT_EQ(RTCEXi_GetCounter(&counter), 4);
  EXPECT_EQ(RTCEXi_GetCounterAsync(&counter, cb, &called), 4);
  EXPECT_EQ(RTCEXi_GetFout(&fout), 4);
  EXPECT_EQ(RTCEXi_GetFoutAsync(&fout, cb, &called), 4);
  EXPECT_EQ(RTCEXi_SetFout(&fout), 4);
  EXPECT_EQ(RTCEXi_SetFoutAsync(&fout, cb, &called), 4);
  EXPECT_EQ(counter, 77u);
  EXPECT_EQ(fout, 55);
  EXPECT_EQ(called, 0);
}

TEST(Arenas, TightlyCoupledMemories) {
  // Must come first, as it sets the arena bounds read below. They have to span the whole blocks,
  // 0x4000 and 0x8000 bytes.
  PortArena_Init();
  u8 *dtcm = (u8 *)PortArena_Dtcm();
  EXPECT_EQ(OS_GetArenaLo(OS_ARENA_DTCM), dtcm);
  EXPECT_EQ(OS_GetArenaHi(OS_ARENA_DTCM), dtcm + 0x4000);
  EXPECT_EQ((u8 *)OS_GetArenaHi(OS_ARENA_ITCM) - (u8 *)OS_GetArenaLo(OS_ARENA_ITCM), 0x8000);
}

} // namespace
