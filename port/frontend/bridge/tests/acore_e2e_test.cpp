// The default sound path end to end, headless: a sequence sent as game-side
// commands reaches the sound core through the processor link and the
// capture hook, plays at the frame clock into the ring dump, and the capture
// file rendered offline gives the same frames.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bridge/acore_bridge.h"
#include "os/os_thread.h"
#include "qvssnd/qvssnd.h"
#include "host/host_services.h"
#include "frontend/sim_audio.h"
#include "hw/sim_hw.h"
#include "hw/sim_pxi.h"
#include "hw/sim_pxi_testing.h"
#include "sim7/snd7_testing.h"
#include "snd/snd.h"
#include "testsupport/build_files.h"
#include "testsupport/capture.h"
#include "testsupport/machine_fixture.h"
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

// The sound core's settings at a game speed, and the driver's tables.
void Prepare(int speed) {
  SIM_Audio_ResetForTest();
  s_SIM_config.Sound = 1;
  s_SIM_config.MasterVolume = 127;
  s_SIM_config.GameSpeed = (u8)speed;
  s_SIM_config.MusicNormalSpeed = 1;
  s_SIM_config.SoundQuality = 0;
  Snd7UseHeap(sHeap, sizeof sHeap);
  Snd7FillTables();
  Snd7Reset();
}

// Game frames: the frame count, the game's own step when given, then the
// audio tick, with the ring kept below the skip as the device drains it.
void Frames(u32 frames, void (*step)(void)) {
  for (u32 frame = 0; frame < frames; frame++) {
    __atomic_store_n((u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT), frame, __ATOMIC_RELEASE);
    if (step) step();
    SIM_Audio_FrameTick();
    ASSERT_TRUE(WaitUntil([] {
      SIM_RingStats s = SIM_Audio_RingStats();
      return s.wr - s.rd < 1200;
    }));
  }
}

// Plays the fixture's song for 120 frames at a game speed, with the ring
// dumped to `ring` and, when given, a capture to `capture`.
void PlayLive(int speed, const std::string &ring, const std::string &capture) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("QZPORT_AUDIO_WAV", ring.c_str(), 1);
  if (!capture.empty()) setenv("QZPORT_ACAPTURE", capture.c_str(), 1);
  Prepare(speed);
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
  if (!capture.empty()) acapture_init_from_env();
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
  ASSERT_NO_FATAL_FAILURE(Frames(120, nullptr));
  EXPECT_EQ(SIM_Audio_RingStats().dropped, 0u);
  EXPECT_EQ(SNDi_SharedWork->finishCommandTag, 2u) << "the core's shared work copied back";
  SIM_Audio_Quit();
  if (capture.empty()) return;
  CaptureStderr();
  acapture_close();
  const std::string summary = CapturedStderr();
  EXPECT_NE(summary.find("acapture: 2 lists,"), std::string::npos) << summary;
}

// Each case starts the game's sound side as a program starts it: SND_Init
// and QVS_SndInit run once a program and keep their state (the command
// tags, the shared work the fresh core must be sent, the frame count) in
// machine memory, which is put back before every case.
class AcoreEndToEnd : public MachineMemoryTest {};

TEST_F(AcoreEndToEnd, ASequencePlaysLiveAndReplaysToTheSameFrames) {
  TempFolder dir;
  const std::string ring = dir / "ring.wav", acs = dir / "play.acs", replay = dir / "replay.wav";
  ASSERT_NO_FATAL_FAILURE(PlayLive(1, ring, acs + ",120"));
  const std::vector<s16> live = WavFrames(ring);
  ASSERT_EQ(live.size() / 2, (120u * 560190 + 1023) / 1024);  // samples due before the end
  size_t loud = 0;
  for (s16 v : live) loud += v != 0;
  EXPECT_GT(loud, 1000u) << "the note sounds";

  const std::string cmd = BuildFile(ACORE_RENDER, "the offline renderer (acore_render)") + " " + acs + " " + replay;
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

// Zero crossings of the left channel per 1000 frames, over 1500 frames
// from just after the note's start: its pitch.
double Pitch(const std::vector<s16> &frames) {
  size_t from = 0;
  while (2 * from < frames.size() && std::abs(frames[2 * from]) < 100) from++;
  from += 256;
  const size_t to = from + 1500;
  if (2 * to > frames.size()) return 0;
  int n = 0;
  for (size_t i = from + 1; i < to; i++) n += (frames[2 * (i - 1)] < 0) != (frames[2 * i] < 0);
  return 1000.0 * n / double(to - from);
}

// At three times the game's speed the sound takes a third of the time, at
// the same pitch.
TEST_F(AcoreEndToEnd, AtGameSpeed3TheSoundIsAThirdAsLongAtTheSamePitch) {
  TempFolder dir;
  const std::string normal = dir / "normal.wav", fast = dir / "fast.wav";
  ASSERT_NO_FATAL_FAILURE(PlayLive(1, normal, ""));
  acglue_forget_for_test();
  acapture_forget_for_test();  // the fresh core gets the song's memory again
  const std::vector<s16> one = WavFrames(normal);
  ASSERT_NO_FATAL_FAILURE(PlayLive(3, fast, ""));
  EXPECT_EQ(SIM_Audio_StretchStats().factor, 3);
  const std::vector<s16> three = WavFrames(fast);
  const double ratio = double(three.size()) / double(one.size());
  EXPECT_GT(ratio, 0.30) << three.size() / 2 << " frames against " << one.size() / 2;
  EXPECT_LT(ratio, 0.36) << three.size() / 2 << " frames against " << one.size() / 2;
  const double p1 = Pitch(one), p3 = Pitch(three);
  EXPECT_GT(p1, 5.0) << "the note sounds";
  EXPECT_NEAR(p3, p1, p1 * 0.1) << "the same pitch";
  acglue_forget_for_test();
  SIM_Audio_ResetForTest();
  s_SIM_config.GameSpeed = 1;
}

std::atomic<int> gParts;
std::atomic<u32> gBadStep;

void OnPart(void *left, void *, u32 length, int, void *arg) {
  static u8 *last = nullptr;
  u8 *at = (u8 *)left;
  const u8 *base = (const u8 *)arg;
  // Each part follows the last one round the 0x800-byte side.
  if (last && at != base + ((last - base + 0x200) % 0x800)) gBadStep++;
  if (length != 0x200) gBadStep++;
  last = at;
  gParts++;
}

// The capture effect on the sound core: its alarm fires on the core's
// schedule and the parts go round the buffer on the effect's thread.
TEST_F(AcoreEndToEnd, TheCaptureEffectsPartsComeFromTheCoresAlarm) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Prepare(1);
  acglue_install();
  ASSERT_TRUE(SIM_PxiStart7to9Once());
  CaptureStdout();
  SIM_Audio_Init(44100);
  EXPECT_NE(CapturedStdout().find("audio: Sound=acore on\n"), std::string::npos);
  QVS_SndInit();
  alignas(32) static u8 buffer[0x1000];
  ASSERT_TRUE(QVS_SndCaptureStartEffect(buffer, sizeof buffer, 1, 32728, 4, OnPart, buffer));
  ASSERT_TRUE(SND_FlushCommand(SND_COMMAND_BLOCK));
  ASSERT_NO_FATAL_FAILURE(Frames(60, QVS_SndMain));
  // One part is 256 samples: a second holds about 128; the queue of eight
  // may drop some while the thread is behind.
  ASSERT_TRUE(WaitUntil([] { return gParts.load() >= 40; }));
  EXPECT_LE(gParts.load(), 130);
  EXPECT_EQ(gBadStep.load(), 0u);
  QVS_SndCaptureStopEffect();
  EXPECT_FALSE(QVS_SndCaptureIsActive());
  SIM_Audio_Quit();
  acglue_forget_for_test();
  acapture_forget_for_test();
}

}  // namespace
