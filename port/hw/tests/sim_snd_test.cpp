// The channel renderer: sample generators, weighting and the mix.
#include <gtest/gtest.h>

#include <cstring>

#include "hw/sim_snd.h"
#include "sim7/snd7_testing.h"

namespace {

// Sets up a small sample heap and cleared renderer state for each test. Tests write sample bytes
// to the heap, start a channel through its registers and then run it by hand, 512 ticks for one
// sample step.
class SndRender : public ::testing::Test {
 protected:
  alignas(32) static inline u8 heap[4096];
  void SetUp() override {
    std::memset(heap, 0, sizeof heap);
    // The renderer state is global, so positions and predictors from an earlier test would carry
    // over without this. The channel registers are not cleared here; Start writes those of its own
    // channel.
    std::memset(&win_snd_channel_bufs, 0, sizeof win_snd_channel_bufs);
    Snd7UseHeap(heap, sizeof heap);
    Snd7FillTables();
  }
  // Channel c set up and started; timer 0xFE00 steps once every 512 ticks.
  void Start(int c, u32 format, u32 repeat, u32 loopStart, u32 loopLen, u32 vol = 127, u32 div = 0, u32 pan = 64,
             u32 duty = 0) {
    // The control word has the volume in its low bits, the divider from bit 8, pan from 16, duty
    // from 24, repeat mode from 27 and format from 29.
    s_SIM_sndcnt[c] = SIM_SND_CNT_ACTIVE | format << 29 | repeat << 27 | duty << 24 | pan << 16 | div << 8 | vol;
    s_SIM_sndsad[c] = heap;
    s_SIM_sndtmr[c] = 0xFE00;
    s_SIM_sndpnt[c] = (u16)loopStart;
    // Loop start and length count bytes here, and the data ends at their sum: 4 and 12 play 16
    // bytes and then return to byte 4.
    s_SIM_sndlen[c] = loopLen;
    SIM_Audio_StartChannel(c);
  }
  static s32 Cur(int c) { return win_snd_channel_bufs.r[c].cur; }
};

TEST_F(SndRender, Pcm8StartsWithTwoSilentSteps) {
  for (int i = 0; i < 16; i++) heap[i] = (u8)(i + 1);
  Start(0, 0, 2, 0, 16);
  EXPECT_EQ(SIM_Audio_RunChannel(512, 0), 0);
  EXPECT_EQ(SIM_Audio_RunChannel(512, 0), 0);
  // An 8-bit sample is widened by 256, shifted left by 3 for divider 0 and multiplied by the
  // volume: 127 * 2048 = 260096.
  EXPECT_EQ(SIM_Audio_RunChannel(512, 0), 127 * (1 * 256 << 3));
  Start(1, 1, 2, 0, 16);
  std::memcpy(heap, "\x10\x00", 2);
  EXPECT_EQ(SIM_Audio_RunChannel(512, 1), 127 * (0x10 << 3));  // 16-bit: at once
}

TEST_F(SndRender, AOneShotEndsAndRepeatModesZeroAndThreeDoToo) {
  for (u32 repeat : {2u, 0u, 3u}) {
    SCOPED_TRACE(repeat);
    Start(0, 0, repeat, 0, 16);
    // Two silent steps and 16 samples leave the channel active; the step after them clears the
    // active bit and the current sample.
    for (int i = 0; i < 2 + 16; i++) SIM_Audio_RunChannel(512, 0);
    EXPECT_TRUE(s_SIM_sndcnt[0] & SIM_SND_CNT_ACTIVE);
    SIM_Audio_RunChannel(512, 0);
    EXPECT_FALSE(s_SIM_sndcnt[0] & SIM_SND_CNT_ACTIVE);
    EXPECT_EQ(Cur(0), 0);
  }
  Start(0, 0, 1, 4, 12);  // a loop goes back to its start
  for (int i = 0; i < 2 + 16 + 1; i++) SIM_Audio_RunChannel(512, 0);
  EXPECT_TRUE(s_SIM_sndcnt[0] & SIM_SND_CNT_ACTIVE);
  EXPECT_EQ(win_snd_channel_bufs.r[0].pos, 4);
}

TEST_F(SndRender, SilentSetUps) {
  Start(3, 3, 0, 0, 0);  // square format below channel 8
  EXPECT_EQ(SIM_Audio_RunChannel(512, 3), 0);
  // 4 + 8 = 12 bytes is too short to play. The position stays at -3 even after four steps, so the
  // loud bytes in the heap are never reached.
  Start(0, 0, 1, 4, 8);  // less than 16 bytes of data
  heap[0] = heap[1] = heap[2] = 0x7F;
  for (int i = 0; i < 4; i++) EXPECT_EQ(SIM_Audio_RunChannel(512, 0), 0);
  EXPECT_EQ(win_snd_channel_bufs.r[0].pos, -3);
}

TEST_F(SndRender, SquareDutiesAndDividers) {
  // Duty 7 is low all the time, which gives a constant known level for checking volume and
  // divider.
  Start(8, 3, 0, 0, 0, 127, 0, 64, 7);
  for (int i = 0; i < 16; i++) EXPECT_EQ(SIM_Audio_RunChannel(512, 8), 127 * (-32767 << 3));
  Start(9, 3, 0, 0, 0, 127, 0, 64, 3);
  int high = 0;
  for (int i = 0; i < 16; i++) high += SIM_Audio_RunChannel(512, 9) > 0;
  EXPECT_EQ(high, 8);
  Start(10, 3, 0, 0, 0, 100, 0, 64, 7);
  Start(11, 3, 0, 0, 0, 100, 3, 64, 7);
  EXPECT_EQ(SIM_Audio_RunChannel(512, 10), 100 * (-32767 << 3));
  // The shift rounds down: -262136 >> 4 is -16384, not -16383.
  EXPECT_EQ(SIM_Audio_RunChannel(512, 11), 100 * ((-32767 << 3) >> 4));  // a sixteenth of divider 0
  Start(14, 3, 0, 0, 0);
  SIM_Audio_RunChannel(512, 14);
  EXPECT_EQ(Cur(14), -32767);  // bit 0 of 0x7FFF is set
}

// The driver's channel volume word of every attenuation, played: the level
// never rises as the attenuation grows, across each divider step too.
TEST_F(SndRender, LevelNeverRisesAsTheAttenuationGrows) {
  // Attenuations start at 0 and go down, so a lastAt of 1 means there is no earlier level to
  // compare with.
  int last = 0, lastAt = 1;
  for (int at = 0; at >= -723; at--) {
    const u16 word = SND_CalcChannelVolume(at);
    Start(8, 3, 0, 0, 0, word & 0x7F, (word >> 8) & 3, 64, 7);
    // The constant low wave makes the output negative, so the sign is turned to get a level that
    // shrinks towards 0.
    const int level = -SIM_Audio_RunChannel(512, 8);
    if (lastAt <= 0) {
      EXPECT_LE(level, last) << "attenuation " << at << " against " << lastAt;
    }
    last = level;
    lastAt = at;
  }
  EXPECT_EQ(last, 0);
}

TEST_F(SndRender, PanWeights) {
  for (u32 pan : {0u, 127u}) {
    std::memset(&win_snd_channel_bufs, 0, sizeof win_snd_channel_bufs);
    Start(8, 3, 0, 0, 0, 127, 0, pan, 7);
    s64 l, r;
    SIM_Audio_MixRaw(&l, &r);
    // The product with the pan weight needs 64 bits: -33291272 * 128 no longer fits in 32. For pan
    // 0 the left side is -4161409 and the right side 0.
    const s64 v = 127 * (-32767 << 3);
    EXPECT_EQ(l, (v * (128 - (s64)pan)) >> 10);
    EXPECT_EQ(r, (v * (s64)pan) >> 10);
  }
}

TEST_F(SndRender, AdpcmLoopReturnsToTheSavedState) {
  const u32 header = 0 | 10u << 16;  // predictor 0, index 10
  std::memcpy(heap, &header, 4);
  for (int i = 4; i < 32; i++) heap[i] = (u8)(0x35 + i * 7);
  Start(0, 2, 1, 8, 24);  // loop from byte 8 to 32
  s32 predAtLoop = 0, indexAtLoop = 0;
  bool seen = false;
  // The position counts 4-bit samples, so loop byte 8 is position 16 and the end, byte 32, is
  // position 64. From -3, 67 steps reach 64 and wrap to 16.
  for (int i = 0; i < 3 + 64; i++) {
    SIM_Audio_RunChannel(512, 0);
    const SIM_SndRender &r = win_snd_channel_bufs.r[0];
    // Keeps the state of the first arrival only; the arrival after the wrap must not overwrite
    // what it is compared with.
    if (r.pos == 16 && !seen) {
      predAtLoop = r.pred;
      indexAtLoop = r.index;
      seen = true;
    }
  }
  ASSERT_TRUE(seen);
  // The step past the end: back at the loop start with the saved state.
  const SIM_SndRender &r = win_snd_channel_bufs.r[0];
  EXPECT_EQ(r.pos, 16);
  EXPECT_EQ(r.pred, predAtLoop);
  EXPECT_EQ(r.index, indexAtLoop);
  EXPECT_EQ(r.cur, predAtLoop);
  EXPECT_TRUE(s_SIM_sndcnt[0] & SIM_SND_CNT_ACTIVE);
}

TEST_F(SndRender, AdpcmStopsAtMinus32767) {
  // The low half 0x8010 is -32752 as a signed 16-bit number, so one large subtraction already
  // passes the lower limit, which is -32767 and not -32768.
  const u32 header = 0xFFFF8010u & 0x0000FFFFu;  // predictor -32752
  std::memcpy(heap, &header, 4);
  heap[2] = 88;  // the largest step
  std::memset(heap + 4, 0xFF, 28);  // every nibble subtracts
  Start(0, 2, 2, 0, 32);
  for (int i = 0; i < 3 + 10; i++) SIM_Audio_RunChannel(512, 0);
  EXPECT_EQ(win_snd_channel_bufs.r[0].pred, -32767);
}

TEST_F(SndRender, DataOutsideTheHeapReadsAsSilence) {
  static u8 outside[64];
  std::memset(outside, 0x7F, sizeof outside);
  Start(0, 0, 1, 0, 32);
  // The address is swapped after the start. The bytes there are loud, and eight steps go beyond
  // the two silent ones, so reading them would leave a nonzero sample.
  s_SIM_sndsad[0] = outside;
  for (int i = 0; i < 8; i++) SIM_Audio_RunChannel(512, 0);
  EXPECT_EQ(Cur(0), 0);
}

}  // namespace
