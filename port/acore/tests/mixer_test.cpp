// The mixer's law and output stage, the selectors and the capture units.
#include "acore_fixture.h"

using namespace acore_test;

namespace {
int32_t Silent[16] = {};
}

TEST_F(CoreTest, FullVolumeCentreSampleAddsItsShareToEachSide) {
  int32_t s[16] = {};
  s[0] = 0x4000;
  hw_apply(a, 0x400, Control(127, 64, 1, 1), 4);
  int64_t mix[2];
  int16_t f[2];
  ac_mix(a, s, mix, f);
  // Volume 127 counts as 128 and pan 64 gives each side half: 0x4000 * 16 * 128 * 64 >> 10 is
  // 0x200000.
  EXPECT_EQ(mix[0], 0x200000);
  EXPECT_EQ(mix[1], 0x200000);
  // The share is 128 * 0x200000 >> 21 = 128 on top of the bias 0x200. (512 + 128) * 64 is 0xA000,
  // and flipping its top bit gives the signed 0x2000.
  EXPECT_EQ(f[0], 8192);
  EXPECT_EQ(f[1], 8192);
  a->quality = 1;
  ac_mix(a, s, mix, f);
  EXPECT_EQ(f[0], 8192);
}

TEST_F(CoreTest, ExactOutputIsInStepsOf64AndEnhancedAgreesWithin64) {
  struct Case {
    int32_t sample;
    int volume, pan, divider;
  };
  for (Case k : {Case{0x4000, 127, 64, 0}, Case{-12345, 90, 10, 1}, Case{777, 33, 127, 0}, Case{32767, 127, 0, 0},
                 Case{-32768, 127, 100, 3}, Case{5, 1, 64, 2}}) {
    SCOPED_TRACE(k.sample);
    int32_t s[16] = {};
    s[5] = k.sample;
    hw_apply(a, 0x450, Control(k.volume, k.pan, 1, 1, k.divider), 4);
    int64_t mix[2];
    int16_t exact[2], enh[2];
    a->quality = 0;
    ac_mix(a, s, mix, exact);
    a->quality = 1;
    ac_mix(a, s, mix, enh);
    for (int side = 0; side < 2; side++) {
      // The exact level is a whole number times 64, and flipping the top bit keeps it a multiple
      // of 64.
      EXPECT_EQ(int(exact[side]) % 64, 0);
      EXPECT_LE(std::abs(int(exact[side]) - int(enh[side])), 64);
    }
  }
}

TEST_F(CoreTest, MasterDisabledOutputsTheBiasAlone) {
  int32_t s[16] = {};
  s[0] = 0x4000;
  hw_apply(a, 0x400, Control(127, 64, 1, 1), 4);
  // The enable bit 0x8000 is left out while the master volume stays full, so channel 0's loud
  // sample must not reach the output.
  hw_apply(a, 0x500, 0x007F, 2);
  hw_apply(a, 0x504, 0x300, 2);
  int64_t mix[2];
  int16_t f[2];
  ac_mix(a, s, mix, f);
  EXPECT_EQ(f[0], int16_t(uint16_t((0x300 * 64) ^ 0x8000)));
  EXPECT_EQ(f[1], f[0]);
}

TEST_F(CoreTest, SelectorThreeOutputsChannelsOneAndThreeKeptOutOfTheSums) {
  int32_t s[16] = {};
  s[0] = 0x1000;
  s[1] = 0x2000;
  s[3] = 0x0800;
  for (int c : {0, 1, 3}) hw_apply(a, 0x400 + 16 * uint32_t(c), Control(127, 0, 1, 1), 4);  // all left
  // 0x0F00 picks selector three for both sides, and 0x3000 takes channels 1 and 3 out of the sums
  // in mix.
  hw_apply(a, 0x500, 0x807F | 0x0F00 | 0x3000, 2);
  int64_t mix[2];
  int16_t f[2];
  ac_mix(a, s, mix, f);
  EXPECT_EQ(mix[0], (int64_t(0x1000 * 16) * 128 * 128) >> 10);  // channel 0 alone
  int64_t both = ((int64_t(0x2000 * 16) * 128 * 128) >> 10) + ((int64_t(0x0800 * 16) * 128 * 128) >> 10);
  // both is 0x280000, a level of 160 above the bias, so the left side is (512 + 160) * 64 with the
  // top bit flipped: 10240.
  EXPECT_EQ(f[0], int16_t(uint16_t(((0x200 + ((128 * both) >> 21)) * 64) ^ 0x8000)));
  EXPECT_EQ(f[1], 0);  // nothing panned right
}

TEST_F(CoreTest, Pcm16CapturePacksTwoSamplesAWordAndWrapsAtItsLength) {
  const uint32_t dest = 0x02300000;
  hw_apply(a, 0x418, 0xFE00, 2);  // channel 1's timer clocks unit 0: one step a frame
  hw_apply(a, 0x510, dest, 4);
  hw_apply(a, 0x514, 2, 2);
  hw_apply(a, 0x508, 0x80, 1);  // mixer source, PCM16, repeating
  ASSERT_TRUE(a->cap[0].running);
  for (int i = 1; i <= 8; i++) {
    // PCM16 stores the mix shifted right by 8, so call i stores i. The length of 2 words holds
    // four of them, the earlier sample in the low half.
    int64_t mix[2] = {int64_t(i) << 8, 0};
    ac_cap_sample(a, mix, Silent);
    if (i == 4) {
      EXPECT_EQ(ac_mem_r32(a, dest + 4), 0x00040003u);
    }
  }
  // Samples 1..4 went to words 0 and 1, then 5..8 wrapped to the start.
  EXPECT_EQ(ac_mem_r32(a, dest), 0x00060005u);
  EXPECT_EQ(ac_mem_r32(a, dest + 4), 0x00080007u);
  EXPECT_EQ(ac_mem_r32(a, dest + 8), 0u);
}

TEST_F(CoreTest, AddModeCaptureWrapsAtSixteenBits) {
  const uint32_t dest = 0x02300000;
  for (int c : {0, 1}) hw_apply(a, 0x400 + 16 * uint32_t(c), Control(127, 64, 1, 1), 4);
  hw_apply(a, 0x418, 0xFE00, 2);
  hw_apply(a, 0x510, dest, 4);
  hw_apply(a, 0x514, 1, 2);
  hw_apply(a, 0x508, 0x80 | 0x02 | 0x01, 1);  // channel source, add
  int32_t s[16] = {};
  s[0] = s[1] = 0x7000;
  int64_t mix[2] = {};
  ac_cap_sample(a, mix, s);
  ac_cap_sample(a, mix, s);
  // The sum is 0x7000000, and shifted right by 11 it is 0xE000, which reads as -8192: the add does
  // not clamp.
  uint32_t sum = uint32_t(0x7000 * 128 << 4) + uint32_t(0x7000 * 128 << 4);
  uint16_t wrapped = uint16_t(sum >> 11);
  EXPECT_EQ(ac_mem_r32(a, dest), uint32_t(wrapped) << 16 | wrapped);
  EXPECT_LT(int16_t(wrapped), 0);  // two large positives wrapped negative
}

TEST_F(CoreTest, AOneShotCaptureStopsAfterItsLength) {
  const uint32_t dest = 0x02300000;
  hw_apply(a, 0x418, 0xFE00, 2);
  hw_apply(a, 0x510, dest, 4);
  hw_apply(a, 0x514, 3, 2);
  hw_apply(a, 0x508, 0x80 | 0x04 | 0x08, 1);  // mixer, one-shot, PCM8
  for (int i = 1; i <= 20; i++) {
    // PCM8 stores the mix shifted right by 16. Three words hold 12 bytes, so calls 13 to 20 must
    // store nothing.
    int64_t mix[2] = {int64_t(i) << 16, 0};
    ac_cap_sample(a, mix, Silent);
  }
  EXPECT_FALSE(a->cap[0].running);
  // The unit clears its own start bit 0x80 and leaves the one-shot and PCM8 bits.
  EXPECT_EQ(Reg(0x508, 1), 0x0Cu);
  EXPECT_EQ(ac_mem_r32(a, dest), 0x04030201u);
  EXPECT_EQ(ac_mem_r32(a, dest + 8), 0x0C0B0A09u);
  EXPECT_EQ(ac_mem_r32(a, dest + 12), 0u);
}

// The core's volume word of every attenuation, mixed: the level never rises
// as the attenuation grows, across each divider step too.
TEST_F(CoreTest, LevelNeverRisesAsTheAttenuationGrows) {
  int32_t s[16] = {};
  s[0] = 0x4000;
  int64_t last = 0;
  for (int at = 0; at >= -723; at--) {
    const uint16_t word = ac_calc_volume(a, at);
    // The word holds the volume in its low 7 bits and the divider in bits 8 and 9.
    hw_apply(a, 0x400, Control(word & 0x7F, 64, 1, 1, (word >> 8) & 3), 4);
    int64_t mix[2];
    int16_t f[2];
    ac_mix(a, s, mix, f);
    if (at < 0) {
      EXPECT_LE(mix[0], last) << "attenuation " << at;
    }
    last = mix[0];
  }
  EXPECT_EQ(last, 0);
}
