// Channel sample generation: fetch timing, formats, one-shot ends, loops.
#include "acore_fixture.h"

using namespace acore_test;

namespace {

// n outputs of one channel, stepping it after each as a frame does.
std::vector<int32_t> Outputs(acore *a, int c, int n) {
  std::vector<int32_t> v;
  for (int i = 0; i < n; i++) {
    // The output of frame i already counts that frame's own timer overflows: at one overflow a
    // frame, the third one shows in v[2].
    v.push_back(ac_ch_output(a, c));
    ac_ch_step(a, c);
  }
  return v;
}

romfix::Bytes Ramp16(int n, int start = 1) {
  romfix::Bytes b;
  for (int i = 0; i < n; i++) {
    int16_t v = int16_t((start + i) * 100);
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(uint16_t(v) >> 8));
  }
  return b;
}

}  // namespace

TEST_F(CoreTest, PcmFetchesAtTheThirdOverflowAdpcmAtTheEleventh) {
  Put(kData, Ramp16(32));
  Channel(0, Control(127, 64, 1, 1), kData, 0xFE00, 0, 16);  // one overflow a frame
  std::vector<int32_t> pcm = Outputs(a, 0, 5);
  EXPECT_EQ(pcm, (std::vector<int32_t>{0, 0, 100, 200, 300}));

  romfix::Bytes adpcm = {0x00, 0x00, 0x00, 0x00};  // predictor 0, index 0
  adpcm.resize(20, 0x77);
  Put(kData + 0x100, adpcm);
  Channel(1, Control(127, 64, 2, 1), kData + 0x100, 0xFE00, 0, 5);
  std::vector<int32_t> ad = Outputs(a, 1, 12);
  for (int i = 0; i < 10; i++) EXPECT_EQ(ad[size_t(i)], 0) << i;
  // In integer division the terms are 0 + 1 + 3 + 7, so the predictor goes from 0 to 11.
  EXPECT_EQ(ad[10], 7 / 8 + 7 / 4 + 7 / 2 + 7);  // nibble 7 at step 7
}

TEST_F(CoreTest, AFastTimerFetchesSeveralSamplesAFrameAllIntoTheHistory) {
  Put(kData, Ramp16(32));
  Channel(0, Control(127, 64, 1, 1), kData, 0xFF00, 0, 16);  // two overflows a frame
  std::vector<int32_t> v = Outputs(a, 0, 4);
  EXPECT_EQ(v, (std::vector<int32_t>{0, 200, 400, 600}));
  const ac_chan &h = a->ch[0];
  // Eight overflows less the two of the start delay give six samples. ring + 15 is the slot just
  // before ring and holds the newest, 600; ring + 10 holds the oldest of the six, 100.
  for (int k = 0; k < 6; k++) EXPECT_EQ(h.hist[(h.ring + 10 + k) & 15], float((k + 1) * 100)) << k;
}

TEST_F(CoreTest, AOneShotClearsItsBusyBitOnTheLastSampleThenFallsSilent) {
  for (int q : {0, 1}) {
    SCOPED_TRACE(q);
    acore_set_quality(a, q);
    Put(kData, Ramp16(8));
    Channel(0, Control(127, 64, 1, 2), kData, 0xFE00, 0, 4);  // 8 samples, one-shot
    // Sample 1 comes at frame 2, so these nine frames end on sample 7 and the tenth plays sample
    // 8.
    std::vector<int32_t> v = Outputs(a, 0, 9);
    EXPECT_TRUE(Reg(0x400) & 0x80000000u) << "busy before the last sample";
    v = Outputs(a, 0, 1);  // the last sample
    EXPECT_FALSE(Reg(0x400) & 0x80000000u);
    // The busy bit drops while the last sample still sounds; the channel itself goes inactive one
    // frame later.
    EXPECT_TRUE(a->ch[0].active);
    if (!q) {
      EXPECT_EQ(v[0], 800);
    }
    Outputs(a, 0, 1);
    EXPECT_FALSE(a->ch[0].active);
    // Enhanced quality keeps a 16-frame tail, after which the 16-entry history holds only zeros;
    // exact quality has none.
    EXPECT_EQ(a->ch[0].tail, q ? 16 : 0);
    if (q) {
      Outputs(a, 0, 16);
      EXPECT_EQ(a->ch[0].tail, 0);
      for (int k = 0; k < 16; k++) EXPECT_EQ(a->ch[0].hist[k], 0.0f);
    } else {
      EXPECT_EQ(Outputs(a, 0, 1)[0], 0);
    }
    ac_ch_stop(a, 0);
    hw_apply(a, 0x403, 0, 1);
  }
}

TEST_F(CoreTest, AnAdpcmLoopReturnsToTheStateHeldAtItsStart) {
  romfix::Bytes d = {0x10, 0x00, 0x05, 0x00};  // predictor 16, index 5
  for (int i = 0; i < 16; i++) d.push_back(uint8_t(0x93 + 37 * i));
  Put(kData, d);
  Channel(0, Control(127, 64, 2, 1), kData, 0xFE00, 2, 3);  // loop from data word 1, 3 words
  // Ten silent frames, 8 nibbles of data word 1, three passes of 3 words at 8 nibbles, and one
  // more. The first pass is v[18] to v[41].
  std::vector<int32_t> v = Outputs(a, 0, 10 + 8 + 3 * 24 + 1);
  // After the delay and the first data word, the loop body of 24 samples repeats.
  for (int i = 0; i < 24 * 2; i++) EXPECT_EQ(v[size_t(18 + i)], v[size_t(18 + i + 24)]) << i;
  // Rules out a flat output, which would meet the loop comparison without decoding anything.
  EXPECT_NE(v[18], v[19]);
}

TEST_F(CoreTest, ALoopOfThreeWordsOrLessStaysSilent) {
  struct Case {
    uint16_t loopStart;
    uint32_t length;
    bool sounds;
  };
  Put(kData, Ramp16(64));
  // The limit is on loop start plus length: 0+3, 1+2 and 3+0 stay silent, while 0+4 and 2+2 sound.
  for (Case k : {Case{0, 3, false}, Case{1, 2, false}, Case{3, 0, false}, Case{0, 4, true}, Case{2, 2, true}}) {
    SCOPED_TRACE(k.loopStart * 100 + k.length);
    ac_ch_stop(a, 0);
    hw_apply(a, 0x403, 0, 1);
    Channel(0, Control(127, 64, 1, 1), kData, 0xFE00, k.loopStart, k.length);
    std::vector<int32_t> v = Outputs(a, 0, 6);
    EXPECT_EQ(v[5] != 0, k.sounds);
  }
}

TEST_F(CoreTest, SquareDutyAndNoise) {
  Channel(8, Control(127, 64, 3, 0) | 7u << 24, 0, 0xFE00, 0, 0);
  Channel(9, Control(127, 64, 3, 0) | 0u << 24, 0, 0xFE00, 0, 0);
  Channel(14, Control(127, 64, 3, 0), 0, 0xFE00, 0, 0);
  Channel(3, Control(127, 64, 3, 0), 0, 0xFE00, 0, 0);
  std::vector<int32_t> d7 = Outputs(a, 8, 16), d0 = Outputs(a, 9, 16), n = Outputs(a, 14, 4), lo = Outputs(a, 3, 4);
  for (int32_t v : d7) EXPECT_EQ(v, -0x7FFF);
  // Duty 0 is high for one step in eight; counting over 16 frames makes the result independent of
  // the starting phase.
  EXPECT_EQ(std::count(d0.begin(), d0.end(), 0x7FFF), 2);
  EXPECT_EQ(std::count(d0.begin(), d0.end(), -0x7FFF), 14);
  EXPECT_EQ(n[0], -0x7FFF);  // register 0x7FFF: bit 0 set
  for (int32_t v : lo) EXPECT_EQ(v, 0);  // no square on channels 0-7
}

TEST_F(CoreTest, TimerChangesPitchAtOnceSourceOnlyAtARestart) {
  Put(kData, Ramp16(64));
  // Zeros, so that a switch to the new source would show at once.
  Put(kData + 0x200, romfix::Bytes(256, 0));
  Channel(0, Control(127, 64, 1, 1), kData, 0xFE00, 0, 32);
  Outputs(a, 0, 4);                    // samples 1 and 2 fetched
  hw_apply(a, 0x404, kData + 0x200, 4);  // a new source: no effect yet
  hw_apply(a, 0x408, 0xFF00, 2);       // twice the rate
  std::vector<int32_t> v = Outputs(a, 0, 2);
  // The count under way still ends at the old rate and fetches sample 3; the reload after it is
  // 0xFF00, so the next frame takes samples 4 and 5.
  EXPECT_EQ(v, (std::vector<int32_t>{300, 500}));
}
