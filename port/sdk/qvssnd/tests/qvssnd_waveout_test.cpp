// Wave output: the timer, the loop in words, a start that counts as playing
// before the driver has it, changes only while playing, and one owner a
// channel.
#include "qvssnd_tests.h"

using namespace qvssndtest;

namespace {

using WaveOut = Lib;

// The timer falls as rate and speed rise, and stays within 16 to 65535. 64 times the speed would
// take 511 to about 8, so it is raised to 16; a rate of 100 would need some 167,000 and is capped.
// A rate or speed of 0 gives the cap as well.
TEST(WaveOutTimer, RatesAndSpeeds) {
  const struct {
    int rate, speed, want;
  } cases[] = {{32768, 32768, 511}, {8000, 32768, 2094}, {32768, 32768 * 64, 16}, {100, 32768, 65535},
               {0, 32768, 65535},   {8000, 0, 65535}};
  for (const auto &c : cases) EXPECT_EQ(QVSi_SndWaveOutCalcTimer(c.rate, c.speed), c.want) << c.rate << " " << c.speed;
}

TEST_F(WaveOut, AStartSetsTheChannelUpInWordsAndPlaysAtOnce) {
  QVS_SndWaveOutHandle w = QVS_SndWaveOutAllocChannel(9);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(QVS_SndWaveOutAllocChannel(9), nullptr) << "one owner a channel";
  static s16 data[1000];
  // Samples are two bytes and words four: loop start 200 is word 100, and the 1000 samples are 500
  // words, which leaves 400 to loop.
  ASSERT_TRUE(QVS_SndWaveOutStart(w, 1, data, TRUE, 200, 1000, 8000, 100, 32768, 64));
  EXPECT_TRUE(QVS_SndWaveOutIsPlaying(w)) << "before the driver has the start";
  std::vector<Command> sent = Sent();
  ASSERT_EQ(Count(sent, SND_COMMAND_SETUP_CHANNEL_PCM), 1);
  EXPECT_EQ(Count(sent, SND_COMMAND_START_TIMER), 1);
  for (const Command &c : sent) {
    if (c.id != SND_COMMAND_SETUP_CHANNEL_PCM) continue;
    EXPECT_EQ(c.arg[3] & 0xFFFF, 100u) << "loop start in words";
    EXPECT_EQ(c.arg[2] & 0x3FFFFF, 400u) << "loop length in words";
  }
  QVS_SndWaveOutSetVolume(w, 50);
  EXPECT_EQ(Count(Sent(), SND_COMMAND_CHANNEL_VOLUME), 1);
  QVS_SndWaveOutStop(w);
  EXPECT_EQ(Count(Sent(), SND_COMMAND_STOP_TIMER), 1);
  QVS_SndWaveOutSetVolume(w, 50);
  QVS_SndWaveOutSetSpeed(w, 65536);
  QVS_SndWaveOutSetPan(w, 0);
  EXPECT_TRUE(Sent().empty()) << "nothing after a stop";
  EXPECT_FALSE(QVS_SndWaveOutIsPlaying(w));
  QVS_SndWaveOutWaitForChannelStop(w);
  QVS_SndWaveOutFreeChannel(w);
  // The new handle isn't kept, so the channel is released by its mask.
  EXPECT_NE(QVS_SndWaveOutAllocChannel(9), nullptr);
  QVS_SndUnlockChannel(1u << 9);
}

}  // namespace
