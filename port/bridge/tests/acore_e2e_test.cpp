// The default sound path end to end, headless: a sequence sent as game-side
// commands reaches the sound core through the processor link and the
// capture hook, plays at the frame clock into the ring dump, and the capture
// file rendered offline gives the same frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bridge/acore_bridge.h"
#include "os/os_thread.h"
#include "sim/host_services.h"
#include "sim/sim_audio.h"
#include "sim/sim_hw.h"
#include "sim/sim_pxi.h"
#include "sim/sim_pxi_testing.h"
#include "sim7/snd7_testing.h"
#include "snd/snd.h"
#include "testsupport/capture.h"
#include "testsupport/temp_folder.h"
#include "testsupport/wait.h"

namespace {

alignas(32) u8 sHeap[1 << 16];

void StartLink() { ASSERT_TRUE(SIM_PxiStartLinkOnce()); }

void Put32(u8 *p, u32 v) { std::memcpy(p, &v, 4); }

std::vector<s16> WavFrames(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<s16> out;
  if (b.size() < 44) return out;
  out.resize((b.size() - 44) / 2);
  std::memcpy(out.data(), b.data() + 44, out.size() * 2);
  return out;
}

TEST(AcoreEndToEnd, ASequencePlaysLiveAndReplaysToTheSameFrames) {
  TempFolder dir;
  const std::string ring = dir / "ring.wav", acs = dir / "play.acs", replay = dir / "replay.wav";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("QZPORT_AUDIO_WAV", ring.c_str(), 1);
  setenv("QZPORT_ACAPTURE", (acs + ",120").c_str(), 1);
  SIM_Audio_ResetForTest();
  s_SIM_config.Sound = 1;
  s_SIM_config.MasterVolume = 127;
  s_SIM_config.GameSpeed = 1;
  s_SIM_config.SoundQuality = 0;
  Snd7UseHeap(sHeap, sizeof sHeap);
  Snd7FillTables();
  Snd7Reset();
  // The fixture's song, with the file headers the hook looks for: a bank of
  // 0x120 bytes (the game's copy 32 longer), a wave archive and a sequence.
  const u8 notes[] = {0x3C, 127, 48, 0xFF};
  Snd7Song song = Snd7BuildSong(sHeap, notes, sizeof notes);
  u8 *seq = sHeap + 0x1020;
  std::memcpy(seq, notes, sizeof notes);
  std::memcpy(sHeap + 0x1000, "SSEQ", 4);
  Put32(sHeap + 0x1008, 0x40);
  std::memcpy(song.bank, "SBNK", 4);
  Put32(song.bank + 8, 0x120);
  std::memcpy(song.waveArc, "SWAR", 4);
  Put32(song.waveArc + 8, 0x80);
  acglue_install();
  acapture_init_from_env();
  ASSERT_NO_FATAL_FAILURE(StartLink());
  CaptureStdout();
  SIM_Audio_Init(44100);
  EXPECT_NE(CapturedStdout().find("audio: Sound=acore on\n"), std::string::npos);
  unsetenv("QZPORT_AUDIO_WAV");
  unsetenv("QZPORT_ACAPTURE");
  SND_Init();
  SND_PrepareSeq(0, seq, 0, song.bank);
  SND_StartPreparedSeq(0);
  ASSERT_TRUE(SND_FlushCommand(SND_COMMAND_BLOCK));
  for (u32 frame = 0; frame < 120; frame++) {
    __atomic_store_n((u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT), frame, __ATOMIC_RELEASE);
    SIM_Audio_FrameTick();
    ASSERT_TRUE(WaitUntil([] {
      SIM_RingStats s = SIM_Audio_RingStats();
      return s.wr - s.rd < 1200;
    }));
  }
  EXPECT_EQ(SIM_Audio_RingStats().dropped, 0u);
  EXPECT_EQ(SNDi_SharedWork->finishCommandTag, 2u) << "the core's shared work copied back";
  SIM_Audio_Quit();
  CaptureStderr();
  acapture_close();
  const std::string summary = CapturedStderr();
  EXPECT_NE(summary.find("acapture: 2 lists,"), std::string::npos) << summary;

  const std::vector<s16> live = WavFrames(ring);
  ASSERT_EQ(live.size() / 2, (120u * 560190 + 1023) / 1024);  // samples due before the end
  size_t loud = 0;
  for (s16 v : live) loud += v != 0;
  EXPECT_GT(loud, 1000u) << "the note sounds";

  const std::string cmd = std::string(ACORE_RENDER) + " " + acs + " " + replay;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::vector<s16> off = WavFrames(replay);
  const size_t n = std::min(live.size(), off.size());
  ASSERT_GT(n, live.size() / 2);
  size_t differ = 0, first = n;
  for (size_t i = 0; i < n; i++)
    if (live[i] != off[i]) differ++, first = std::min(first, i);
  EXPECT_EQ(differ, 0u) << "first difference at frame " << first / 2;
  acglue_forget_for_test();
  acapture_forget_for_test();
}

}  // namespace
