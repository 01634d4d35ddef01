// A sequence sent as game-side commands plays through the processor link,
// the pending lists, the driver and the frame clock into the ring dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "os/os_thread.h"
#include "host/host_services.h"
#include "frontend/sim_audio.h"
#include "hw/sim_pxi.h"
#include "hw/sim_pxi_testing.h"
#include "sim7/snd7.h"
#include "sim7/snd7_testing.h"
#include "snd/snd.h"
#include "testsupport/capture.h"
#include "testsupport/temp_folder.h"
#include "testsupport/wait.h"

namespace {

alignas(32) u8 sHeap[1 << 16];

// What both cases start from: the driver with its tables, a song of `notes`
// and the processor link with its "PXI" thread (one for the whole file).
void PrepareDriver(const u8 *notes, size_t size, Snd7Song *song) {
  SIM_Audio_ResetForTest();
  s_SIM_config.Sound = 0;
  s_SIM_config.MasterVolume = 127;
  s_SIM_config.GameSpeed = 1;
  Snd7UseHeap(sHeap, sizeof sHeap);
  Snd7FillTables();
  Snd7Reset();
  *song = Snd7BuildSong(sHeap, notes, (u32)size);
  ASSERT_TRUE(SIM_PxiStartLinkOnce());
}

TEST(SoundEndToEnd, ANoteThroughTheDriverPath) {
  TempFolder dir;
  const std::string wav = dir / "ring.wav";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("QZPORT_AUDIO_WAV", wav.c_str(), 1);
  // Key 60 for 48 ticks with note wait, then the end.
  const u8 notes[] = {0x3C, 127, 48, 0xFF};
  Snd7Song song;
  ASSERT_NO_FATAL_FAILURE(PrepareDriver(notes, sizeof notes, &song));
  CaptureStdout();
  SIM_Audio_Init(44100);
  CapturedStdout();
  unsetenv("QZPORT_AUDIO_WAV");
  SND_Init();
  SND_PrepareSeq(0, song.seq, 0, song.bank);
  SND_StartPreparedSeq(0);
  ASSERT_TRUE(SND_FlushCommand(SND_COMMAND_BLOCK));
  for (int frame = 0; frame < 120; frame++) {
    SIM_Audio_FrameTick();
    // The device drains the ring in real time; keep it below the skip.
    ASSERT_TRUE(WaitUntil([] {
      SIM_RingStats s = SIM_Audio_RingStats();
      return s.wr - s.rd < 1200;
    }));
  }
  EXPECT_EQ(SIM_Audio_RingStats().dropped, 0u);
  EXPECT_EQ(SNDi_SharedWork->finishCommandTag, 2u);
  EXPECT_EQ(SND_GetPlayerStatus(), 0u);
  SIM_Audio_Quit();

  std::ifstream f(wav, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44u);
  const size_t frames = (bytes.size() - 44) / 4;
  EXPECT_EQ(frames, 120u * 560190 / 1024);
  std::vector<s16> left(frames);
  for (size_t i = 0; i < frames; i++) std::memcpy(&left[i], &bytes[44 + 4 * i], 2);
  size_t onset = 0;
  while (onset < frames && left[onset] == 0) onset++;
  // The list runs in the first driver frame, the channel starts in the second.
  EXPECT_GE(onset, 340u);
  EXPECT_LE(onset, 380u);
  size_t last = frames;
  while (last > 0 && left[last - 1] == 0) last--;
  // 48 ticks at tempo 120: 96 driver frames of 170.5 samples after the first.
  EXPECT_GE(last, 16400u);
  EXPECT_LE(last, 17400u);
  // The square's period: 8 steps of SND_CalcTimer(8006, 0) with its low bits cleared.
  const double expected = 8.0 * (SND_CalcTimer(8006, 0) & ~3) / 512;
  std::vector<size_t> rises;
  for (size_t i = 2000; i < 14000; i++)
    if (left[i - 1] < 0 && left[i] > 0) rises.push_back(i);
  ASSERT_GT(rises.size(), 10u);
  const double period = (double)(rises.back() - rises.front()) / (double)(rises.size() - 1);
  EXPECT_NEAR(period, expected, 0.5);
}

// With the device's clock the game's frames move nothing: each device
// callback runs a driver frame and renders straight into its buffer.
TEST(SoundEndToEnd, TheDeviceClockPlaysFromTheCallback) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("QZPORT_SOUNDCLOCK", "device", 1);
  const u8 notes[] = {0x3C, 127, 96, 0xFF};
  Snd7Song song;
  ASSERT_NO_FATAL_FAILURE(PrepareDriver(notes, sizeof notes, &song));
  CaptureStdout();
  SIM_Audio_Init(44100);
  const std::string out = CapturedStdout();
  unsetenv("QZPORT_SOUNDCLOCK");
  EXPECT_NE(out.find("audio: sound clock is the audio device's\n"), std::string::npos) << out;
  EXPECT_EQ(SIM_Audio_FrameClock(), 0);
  SIM_Audio_Pause(1);  // the test is the device from here on
  SND_Init();
  SND_PrepareSeq(0, song.seq, 0, song.bank);
  SND_StartPreparedSeq(0);
  ASSERT_TRUE(SND_FlushCommand(SND_COMMAND_BLOCK));
  SIM_Audio_FrameTick();
  EXPECT_EQ(SIM_Audio_NowCycle(), 0u) << "a game frame moved the device's clock";
  // "PXI" hands the list over in its own time: keep calling back until the
  // note sounds, with a guard against a hang.
  std::vector<s16> buf(2 * 256);
  int loud = 0;
  WaitUntil([&] {
    SIM_Audio_Callback(nullptr, (u8 *)buf.data(), (int)buf.size() * 2);
    for (size_t i = 0; i < buf.size(); i += 2)
      if (std::abs(buf[i]) > 1000) {
        loud++;
        break;
      }
    return loud >= 20;
  });
  EXPECT_GE(loud, 20) << "the note never sounded through the callback";
  SIM_Audio_Quit();
  SIM_Audio_ResetForTest();
}

}  // namespace
