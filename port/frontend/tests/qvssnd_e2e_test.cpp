// The sound middleware end to end: a sequence of an archive in the game
// folder, started by its number, plays through the processor link and the
// driver path into the audio device's ring dump; loading its heap level back
// stops it before the memory is used again.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "sdk/qvssnd/tests/qvssnd_tests.h"
#include "frontend/sim_audio.h"
#include "host/host_services.h"
#include "testsupport/capture.h"

namespace qvssnd_e2e_test {

using namespace qvssndtest;

constexpr double kSamplesAFrame = 560190.0 / 1024;

// Runs `frames` game frames: the library's step, then the host's audio tick,
// keeping the ring below the skip as the device drains it in real time.
void Frames(int frames) {
  for (int i = 0; i < frames; i++) {
    QVS_SndMain();
    SIM_Audio_FrameTick();
    ASSERT_TRUE(WaitUntil([] {
      SIM_RingStats s = SIM_Audio_RingStats();
      return s.wr - s.rd < 1200;
    }));
  }
}

// The loudest left sample in frames [from, to).
int Peak(const std::vector<s16> &left, int from, int to) {
  int peak = 0;
  for (size_t i = (size_t)(from * kSamplesAFrame); i < (size_t)(to * kSamplesAFrame) && i < left.size(); i++)
    peak = std::max(peak, std::abs((int)left[i]));
  return peak;
}

// The library starts with the runner and is idle before the driver takes
// over.
using MiddlewareEndToEnd = Lib;

TEST_F(MiddlewareEndToEnd, AnArchiveSequenceThroughTheDriverPath) {
  // The square for 96 ticks, then the looping wave for 200.
  romfix::Bytes notes = {0x81, 0, 0x3C, 127, 0x60, 0x81, 1, 0x3C, 127, 0x81, 0x48, 0xFF};
  ASSERT_TRUE(romfix::WriteFile("snd.sdat", romfix::SndArchive(SmallSpec(notes))));
  const std::string wav = dir / "ring.wav";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("QZPORT_SOUND", "libqvt", 1);
  setenv("QZPORT_AUDIO_WAV", wav.c_str(), 1);
  SIM_Audio_ResetForTest();
  s_SIM_config.Sound = 0;
  s_SIM_config.MasterVolume = 127;
  s_SIM_config.GameSpeed = 1;
  Snd7FillTables();
  Snd7Reset();
  ASSERT_TRUE(StartLink());
  UseDriver();
  CaptureStdout();
  SIM_Audio_Init(44100);
  CapturedStdout();
  unsetenv("QZPORT_AUDIO_WAV");
  SND_CommandInit();  // the driver learns the shared work again after its reset
  ASSERT_TRUE(QVS_SndArcInit(&arc, "snd.sdat", heap, FALSE));
  ASSERT_TRUE(QVS_SndArcPlayerSetup(heap));
  ASSERT_EQ(QVS_SndHeapSaveState(heap), 1);
  ASSERT_TRUE(QVS_SndArcLoadSeq(0, heap));
  QVS_SndHandle h;
  QVS_SndHandleInit(&h);
  ASSERT_TRUE(QVS_SndArcPlayerStartSeq(&h, 0));
  ASSERT_NO_FATAL_FAILURE(Frames(90));
  EXPECT_TRUE(QVS_SndHandleIsValid(&h));
  EXPECT_EQ(SND_GetPlayerStatus() & 1, 1u);

  // Back to level 1 in the middle of the wave: the driver forgets the data
  // before the heap hands the memory out again.
  ASSERT_TRUE(QVS_SndHeapLoadState(heap, 1));
  EXPECT_EQ(win_sndi_channels.player[0].flags & 1, 0) << "the driver's player still runs";
  u8 *reused = (u8 *)QVS_SndHeapAlloc(heap, 4096, nullptr, nullptr, 0);
  ASSERT_NE(reused, nullptr);
  std::memset(reused, 0x3C, 4096);  // notes, if anything still read it
  ASSERT_NO_FATAL_FAILURE(Frames(30));
  EXPECT_FALSE(QVS_SndHandleIsValid(&h)) << "the frame step saw the player stop";
  EXPECT_EQ(QVS_SndPlayerCountPlayingSeqByPlayerNo(0), 0);
  SIM_Audio_Quit();
  SIM_Audio_ResetForTest();
  unsetenv("QZPORT_SOUND");

  std::ifstream f(wav, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44u);
  const size_t n = (bytes.size() - 44) / 4;
  std::vector<s16> left(n);
  for (size_t i = 0; i < n; i++) std::memcpy(&left[i], &bytes[44 + 4 * i], 2);
  size_t onset = 0;
  while (onset < n && left[onset] == 0) onset++;
  EXPECT_LT(onset, (size_t)(2 * kSamplesAFrame)) << "the note starts in the first frames";
  EXPECT_GT(Peak(left, 5, 55), 1000) << "the square";
  EXPECT_GT(Peak(left, 65, 88), 1000) << "the wave";
  EXPECT_EQ(Peak(left, 100, 120), 0) << "silent once the level was freed";
  // The square's period, as the driver times it.
  const double expected = 8.0 * (SND_CalcTimer(8006, 0) & ~3) / 512;
  std::vector<size_t> rises;
  for (size_t i = (size_t)(5 * kSamplesAFrame); i < (size_t)(50 * kSamplesAFrame); i++)
    if (left[i - 1] < 0 && left[i] > 0) rises.push_back(i);
  ASSERT_GT(rises.size(), 10u);
  const double period = (double)(rises.back() - rises.front()) / (double)(rises.size() - 1);
  EXPECT_NEAR(period, expected, 0.5);
}

}  // namespace qvssnd_e2e_test
