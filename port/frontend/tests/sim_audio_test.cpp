// The audio output: rate control, the ring and its resampler, the driver
// path's pending lists and alarms, the reply-wait pump, the start-up, and
// the game speed's time stretch and music bus.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pxi/pxi.h"
#include "host/host_services.h"
#include "frontend/sim_audio.h"
#include "hw/sim_pxi.h"
#include "sim7/snd7.h"
#include "snd/snd.h"
#include "testsupport/capture.h"
#include "testsupport/temp_folder.h"
#include "testsupport/wait.h"

// Its own scope: the cases of a test program compile in batches.
namespace sim_audio_test {
namespace {

class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    SIM_Audio_ResetForTest();
    s_SIM_config.MasterVolume = 127;
    s_SIM_config.Sound = 0;
    s_SIM_config.GameSpeed = 1;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override { SIM_Audio_ResetForTest(); }
  static std::vector<s16> Pull(int frames) {
    std::vector<s16> out((size_t)frames * 2);
    SIM_Audio_Callback(nullptr, (u8 *)out.data(), frames * 4);
    return out;
  }
  static void Push(int frames, s16 v) {
    for (int i = 0; i < frames; i++) RingPush(v, v);
  }
};

TEST(RateControl, AGameAFewTenthsFastSettlesOnItsTrim) {
  SIM_RateState s{};
  const double dt = 1 / (59.8261 * 1.0029), rate = 32728.498046875;
  double fill = 1373;
  SIM_RateControl(&s, SIM_RateIn{dt, fill, 0, 1, false, false, false});  // priming seeds the filter
  for (int tick = 0; tick < 60 * 600; tick++) {
    fill += 547.0599;
    SIM_RateIn in{dt, fill, 0, 1, false, true, false};
    ASSERT_FALSE(SIM_RateControl(&s, in));
    fill -= dt * rate * (1 + s.rateAdj);
  }
  EXPECT_NEAR(s.rateI, 0.0029, 0.0003);
  EXPECT_NEAR(s.lp2, 1373, 20);
}

TEST(RateControl, AFastForwardEndingWithABacklogSkips) {
  SIM_RateState s{};
  SIM_RateIn in{0.016, 2500, 0, 1, true, true, false};
  EXPECT_FALSE(SIM_RateControl(&s, in));
  in.fastForward = false;
  EXPECT_TRUE(SIM_RateControl(&s, in));
  in.fill = 1500;
  in.skipping = true;
  EXPECT_FALSE(SIM_RateControl(&s, in));
  EXPECT_EQ(s.lp2, 1500);
}

TEST_F(Audio, TheReaderPrimesAboveAFillOf819AndRampsItsGain) {
  Push(819, 1000);
  for (s16 v : Pull(230)) ASSERT_EQ(v, 0);
  EXPECT_EQ(SIM_Audio_RingStats().rd, 0u);
  Push(1, 1000);
  std::vector<s16> out = Pull(300);
  EXPECT_TRUE(SIM_Audio_RingStats().primed);
  EXPECT_LT(out[2 * 10], 200);
  for (int i = 200; i < 300; i++) ASSERT_EQ(out[2 * i], 1000) << i;  // unit gain at every phase
}

TEST_F(Audio, AnUnderrunFadesTheLastFrameOut) {
  Push(900, 1000);
  Pull(300);
  const u64 left = SIM_Audio_RingStats().wr - SIM_Audio_RingStats().rd;
  std::vector<s16> out = Pull((int)(left * 44100 / 32728) + 100);
  EXPECT_EQ(SIM_Audio_RingStats().underruns, 1u);
  EXPECT_FALSE(SIM_Audio_RingStats().primed);
  size_t first = 0;
  while (first < out.size() / 2 && out[2 * first] == 1000) first++;
  ASSERT_LT(first + 65, out.size() / 2);
  EXPECT_EQ(out[2 * first], (s16)std::lrint(1000 * 64 / 65.0));
  EXPECT_EQ(out[2 * (first + 63)], (s16)std::lrint(1000 * 1 / 65.0));
  EXPECT_EQ(out[2 * (first + 64)], 0);
}

TEST_F(Audio, AnOverflowDropsDownTo1100ThenCrossfades) {
  Push(3101, 5);
  SIM_RingStats s = SIM_Audio_RingStats();
  EXPECT_EQ(s.wr, 3100u);
  EXPECT_EQ(s.dropped, 1u);
  EXPECT_TRUE(s.skipping);
  // The push that finds 1100 or less ends the skip and is the crossfade's first frame.
  while (SIM_Audio_RingStats().wr - SIM_Audio_RingStats().rd > 1100) Pull(230), Push(1, 5);
  s = SIM_Audio_RingStats();
  EXPECT_FALSE(s.skipping);
  EXPECT_EQ(s.skips, 1u);
  const u64 wr = s.wr;
  Push(127, 5);  // blended into the frames already written
  EXPECT_EQ(SIM_Audio_RingStats().wr, wr);
  Push(1, 5);
  EXPECT_EQ(SIM_Audio_RingStats().wr, wr + 1);
}

TEST_F(Audio, APauseRampsTheOutputDownAndAResumeBackUp) {
  Push(2000, 1000);
  Pull(300);
  SIM_Audio_Pause(1);
  std::vector<s16> out = Pull(200);
  EXPECT_LT(out[2 * 10], 1000);
  EXPECT_GT(out[2 * 10], 0);
  for (int i = 130; i < 200; i++) ASSERT_EQ(out[2 * i], 0) << i;
  SIM_Audio_Pause(0);
  out = Pull(200);
  EXPECT_LT(out[2 * 10], 200);
  for (int i = 130; i < 200; i++) ASSERT_EQ(out[2 * i], 1000) << i;
}

// The test tones replace what the driver renders (TONE) or pushes
// (TONEPUSH) with a sine of amplitude 8000.
TEST_F(Audio, TestTonesReplaceTheSound) {
  for (const char *name : {"QZPORT_AUDIO_TONE", "QZPORT_AUDIO_TONEPUSH"}) {
    SIM_Audio_ResetForTest();
    setenv(name, "1000", 1);
    CaptureStdout();
    SIM_Audio_Init(44100);
    CapturedStdout();
    unsetenv(name);
    SIM_Audio_Quit();    // the test reads the ring from here on
    SIM_Audio_Pause(0);  // the quit faded the output out
    Push(3000, 0);
    std::vector<s16> out = Pull(2000);
    int peak = 0, rises = 0;
    for (size_t i = 300; i < 2000; i++) {
      peak = std::max(peak, (int)std::abs(out[2 * i]));
      if (out[2 * (i - 1)] < 0 && out[2 * i] >= 0) rises++;
    }
    EXPECT_GT(peak, 7800) << name;
    EXPECT_LE(peak, 8100) << name;  // the resampler may overshoot a little
    // 1700 output frames at 44100 Hz hold 38.5 periods of 1000 Hz.
    EXPECT_NEAR(rises, 38, 1) << name;
  }
}

struct Lists {
  SNDSharedWork work{};
  SNDCommand c[4]{};
  Lists() {
    c[0].id = SND_COMMAND_SHARED_WORK;
    c[0].arg[0] = (u64)(uintptr_t)&work;
    c[1].id = 99;  // ids above 33 are skipped
    c[2].id = SND_COMMAND_STOP_SEQ;
    c[2].arg[0] = 40;  // no such player
  }
};

u64 sHookData = 1;
void Hook(u64 data) { sHookData = data; }

TEST_F(Audio, ListsRunAtTheFirstDriverFrameAtOrAfterTheirTime) {
  SIM_pxiInit();
  CaptureStdout();
  SIM_Audio_Init(44100);
  CapturedStdout();
  static Lists l;
  SIM_PxiQueueSoundList(&l.c[0]);
  EXPECT_EQ(l.work.finishCommandTag, 0u);
  SoundAdvance(SIM_CYCLES_A_TICK - 1);
  EXPECT_EQ(l.work.finishCommandTag, 0u);
  SoundAdvance(SIM_CYCLES_A_TICK);
  EXPECT_EQ(l.work.finishCommandTag, 1u);
  EXPECT_EQ(win_SNDi_SharedWork, &l.work);
  SIM_PxiQueueSoundList(&l.c[1]);
  SIM_PxiQueueSoundList(&l.c[2]);
  // The word 0 runs every pending list at once and passes the hook.
  SIM_sndCaptureHook = Hook;
  SIM_PxiMessage *m = (SIM_PxiMessage *)std::malloc(sizeof *m);
  *m = SIM_PxiMessage{PXI_FIFO_TAG_SOUND, 0, 0};
  ASSERT_EQ(SIM_queue_write(pxiQueuePtr, m), 0);
  m = (SIM_PxiMessage *)std::malloc(sizeof *m);
  *m = SIM_PxiMessage{29, 0, 5};  // a tag nobody serves
  ASSERT_EQ(SIM_queue_write(pxiQueuePtr, m), 0);
  SIM_procPXI();
  SIM_sndCaptureHook = nullptr;
  EXPECT_EQ(sHookData, 0u);
  EXPECT_EQ(l.work.finishCommandTag, 3u);
  SIM_PxiDrain();  // nothing pending: at once
  win_SNDi_SharedWork = nullptr;
}

std::atomic<int> sFired;
void Fired(void *) { sFired++; }

SNDCommand Cmd(u32 id, u64 a0 = 0, u64 a1 = 0, u64 a2 = 0, u64 a3 = 0) {
  SNDCommand c{};
  c.id = id;
  c.arg[0] = a0, c.arg[1] = a1, c.arg[2] = a2, c.arg[3] = a3;
  return c;
}

TEST_F(Audio, AlarmThreadsFireAndStopAtOnce) {
  SIM_pxiInit();
  SND_AlarmInit();
  sFired = 0;
  u8 id = SNDi_SetAlarmHandler(0, Fired, nullptr);
  SNDCommand once[2] = {Cmd(SND_COMMAND_SETUP_ALARM, 0, 1, 0, id), Cmd(SND_COMMAND_START_TIMER, 0, 0, 1)};
  once[0].next = &once[1];
  ProcSoundList(once);
  ASSERT_TRUE(WaitUntil([] { return sFired.load() == 1; }));
  // A long period: the stop wakes the thread instead of waiting it out.
  id = SNDi_SetAlarmHandler(1, Fired, nullptr);
  SNDCommand periodic[3] = {Cmd(SND_COMMAND_SETUP_ALARM, 1, 0, 50000000, id), Cmd(SND_COMMAND_START_TIMER, 0, 0, 2),
                            Cmd(SND_COMMAND_START_TIMER, 0, 0, 2)};
  periodic[0].next = &periodic[1];
  periodic[1].next = &periodic[2];
  ProcSoundList(periodic);
  ASSERT_TRUE(WaitUntil([] { return sFired.load() >= 2; }));
  EXPECT_TRUE(win_snd_alarms[1].running);
  SNDi_IncAlarmId(1);
  SNDCommand stop = Cmd(SND_COMMAND_STOP_TIMER, 0, 0, 3);
  ProcSoundList(&stop);
  EXPECT_FALSE(win_snd_alarms[1].running);
  EXPECT_EQ(win_snd_alarms[1].thread, nullptr);
  SIM_PxiQuiesce();
}

TEST_F(Audio, AStuckReplyWaitIsReportedAfter300Ms) {
  CaptureStdout();
  SIM_Audio_Init(44100);
  CapturedStdout();
  CaptureStderr();
  SIM_Audio_WaitPump(0);
  const u64 before = SIM_Audio_NowCycle();
  int spins = 1;
  ASSERT_TRUE(WaitUntil([&] {
    SIM_Audio_WaitPump(spins++);
    return CapturedStderrSoFar().find("timed out") != std::string::npos;
  }));
  const std::string err = CapturedStderr();
  EXPECT_EQ(err.rfind("audio: command reply wait timed out (", 0), 0u) << err;
  EXPECT_NE(err.find("sim7's backend; no state)"), std::string::npos) << err;
  const int ms = std::atoi(err.c_str() + std::strlen("audio: command reply wait timed out ("));
  EXPECT_GE(ms, 300);
  EXPECT_GT(SIM_Audio_NowCycle(), before);  // the pump moves the sound on
}

TEST_F(Audio, StartUpLinesAndAnEmptyRingDump) {
  TempFolder dir;
  const std::string wav = dir / "ring.wav";
  setenv("QZPORT_AUDIO_WAV", wav.c_str(), 1);
  s_SIM_config.Sound = 1;  // the sound core is absent: the driver plays
  CaptureStdout();
  SIM_Audio_Init(44100);
  const std::string out = CapturedStdout();
  unsetenv("QZPORT_AUDIO_WAV");
  EXPECT_NE(out.find("audio: Sound=acore failed, libqvt's driver plays\n"), std::string::npos) << out;
  EXPECT_NE(out.find("audio: sound clock follows the game's frames\n"), std::string::npos) << out;
  EXPECT_NE(out.find("audio: device 44100 Hz, 230 frames a callback\n"), std::string::npos) << out;
  SIM_Audio_Quit();
  std::ifstream f(wav, std::ios::binary);
  std::vector<u8> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 44u);
  u32 rate, byteRate, data;
  std::memcpy(&rate, &bytes[24], 4);
  std::memcpy(&byteRate, &bytes[28], 4);
  std::memcpy(&data, &bytes[40], 4);
  EXPECT_EQ(rate, 32728u);
  EXPECT_EQ(byteRate, 130912u);
  EXPECT_EQ(data, 0u);
}

TEST_F(Audio, TheDiskDriverTakesTheAskedRate) {
  TempFolder dir;
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (dir / "disk.raw").c_str(), 1);
  CaptureStdout();
  SIM_Audio_Init(48000);
  const std::string out = CapturedStdout();
  EXPECT_NE(out.find("audio: device 48000 Hz, 252 frames a callback\n"), std::string::npos) << out;
  SIM_Audio_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  unsetenv("SDL_DISKAUDIOFILE");
}

TEST_F(Audio, AnUnwritableDumpGivesOneLineAndTheSoundGoesOn) {
  setenv("QZPORT_AUDIO_WAV", "/nonexistent-folder/ring.wav", 1);
  CaptureStdout();
  CaptureStderr();
  SIM_Audio_Init(44100);
  const std::string err = CapturedStderr();
  CapturedStdout();
  unsetenv("QZPORT_AUDIO_WAV");
  EXPECT_EQ(err.rfind("audio: can't write the dump /nonexistent-folder/ring.wav", 0), 0u) << err;
  SIM_Audio_FrameTick();
  EXPECT_EQ(SIM_Audio_NowCycle(), (u64)SIM_CYCLES_A_FRAME);
}

struct FakeBus {
  int splits = 0, lastSplit = -1;
  s16 music = 0;
} gBus;

void FakeSplit(int on) {
  gBus.splits++;
  gBus.lastSplit = on;
}
int FakeRun(s16 *frames, int count) {
  for (int i = 0; i < 2 * count; i++) frames[i] = gBus.music;
  return count;
}
const SIM_SoundBackend kFake = {nullptr, nullptr, nullptr, FakeSplit, FakeRun, nullptr, nullptr, nullptr};

// Game speed and sound: the time stretch's windows and placement, its
// speed changes, the best match, and the music bus split or the slowed
// music players that the settings choose.
class Stretch : public Audio {
 protected:
  void SetUp() override {
    Audio::SetUp();
    s_SIM_config.MusicNormalSpeed = 0;
    gBus = FakeBus{};
    saved = SIM_soundBackend;
  }
  void TearDown() override {
    unsetenv("QZPORT_MUSICBUS");
    SIM_soundBackend = saved;
    s_SIM_config.GameSpeed = 1;
    Audio::TearDown();
  }
  static void Speed(int speed, bool ff = false) {
    s_SIM_config.GameSpeed = (u8)speed;
    SIM_Audio_SpeedStep(ff);
  }
  const SIM_SoundBackend *saved = nullptr;
};

TEST_F(Stretch, AtSpeed3EachWindowTakes1536FramesAndGives512AtUnitGain) {
  Speed(3);
  ASSERT_EQ(SIM_Audio_StretchStats().factor, 3);
  // Window k sits at 1024 + 1536 k and needs 1024 frames past it.
  Push(1024 + 1536 * 4 + 1024, 1000);
  EXPECT_EQ(SIM_Audio_RingStats().wr, 0u) << "the input waits for the stretch";
  SIM_Audio_StretchRun();
  const SIM_StretchStats s = SIM_Audio_StretchStats();
  EXPECT_EQ(s.outN, 5u * 512);
  EXPECT_EQ(s.prevPos, 1024 + 1536 * 4) << "equal candidates take the nominal place";
  EXPECT_EQ(s.nom, 1024 + 1536 * 5);
  EXPECT_EQ(SIM_Audio_RingStats().wr, 5u * 512);
  // The halves of neighbouring windows add up to one.
  const std::vector<s16> out = Pull(1500);
  for (int i = 300; i < 1500; i++) ASSERT_EQ(out[2 * i], 1000) << i;
}

TEST_F(Stretch, SpeedChangesKeepOrFlushTheStretch) {
  // 2 to 4 goes on stretching: nothing is written at the change.
  Speed(2);
  Push(1024 + 1024 * 2 + 1024, 0);
  SIM_Audio_StretchRun();
  SIM_StretchStats s = SIM_Audio_StretchStats();
  const u64 out = s.outN;
  const s64 nom = s.nom;
  ASSERT_EQ(out, 3u * 512);
  Speed(4);
  s = SIM_Audio_StretchStats();
  EXPECT_EQ(s.factor, 4);
  EXPECT_EQ(s.outN, out) << "no flush";
  Push(4096, 0);
  SIM_Audio_StretchRun();
  s = SIM_Audio_StretchStats();
  EXPECT_EQ(s.nom - nom, (s64)(s.outN - out) / 512 * 2048) << "windows now step by 4 x 512";

  // Speed 1 flushes the last window; the sound then goes straight to the ring.
  const u64 before = s.outN;
  const s64 in = s.inN;
  Speed(1);
  s = SIM_Audio_StretchStats();
  EXPECT_EQ(s.factor, 1);
  EXPECT_EQ(s.outN, before + 512) << "the last window, nothing after it";
  const u64 wr = SIM_Audio_RingStats().wr;
  Push(10, 0);
  EXPECT_EQ(SIM_Audio_StretchStats().inN, in);
  EXPECT_EQ(SIM_Audio_RingStats().wr, wr + 10);
}

TEST_F(Stretch, AFlushBeforeTheFirstWindowPassesTheInputThrough) {
  Speed(2);
  Push(300, 7);
  Speed(1);
  EXPECT_EQ(SIM_Audio_StretchStats().outN, 300u);
  EXPECT_EQ(SIM_Audio_RingStats().wr, 300u);
}

TEST_F(Stretch, TheBestMatchFindsTheContinuation) {
  // Noise, with frames 3000 on a copy of frames 1000 on.
  Speed(2);
  std::vector<s16> noise(4096);
  u32 seed = 12345;
  for (s16 &v : noise) {
    seed = seed * 1103515245 + 12345;
    v = (s16)((seed >> 16) & 0x3FFF) - 0x2000;
  }
  for (int i = 0; i < 600; i++) noise[3000 + i] = noise[1000 + i];
  for (int i = 0; i < 600; i++) noise[100 + i] = 0;
  for (s16 v : noise) RingPush(v, v);
  const struct {
    s64 lo, hi, ref, pref, want;
  } cases[] = {
      {2800, 3200, 1000, 2900, 3000},  // the copy wins over the preferred place
      {2800, 3200, 100, 2900, 2900},   // silence: the preferred place
      {2800, 3200, 100, 5000, 3200},   // the preferred place limited to the range
      {3100, 3100, 1000, 3000, 3100},  // one candidate
      {3200, 3100, 1000, 3000, 3200},  // no range: lo
  };
  for (const auto &c : cases)
    EXPECT_EQ(SIM_StBestMatch(c.lo, c.hi, c.ref, c.pref), c.want) << c.lo << ".." << c.hi << " ref " << c.ref;
}

TEST_F(Stretch, TheSettingsChooseTheMusicBusOrSlowedMusic) {
  const struct {
    const char *env;
    int backendOn, normalSpeed, speed;
    bool ff;
    bool split;
    int slow, factor;
  } cases[] = {
      {nullptr, 1, 1, 3, false, true, 1, 3},  // the bus keeps the music at its speed
      {nullptr, 1, 1, 1, true, true, 1, 1},   // fast forward: split, no stretch
      {"off", 1, 1, 3, false, false, 3, 3},   // no bus: the players slowed instead
      {"0", 1, 1, 2, false, false, 2, 2},
      {nullptr, 0, 1, 3, false, false, 3, 3},  // the libqvt driver
      {nullptr, 1, 0, 3, false, false, 1, 3},  // music at game speed
      {nullptr, 1, 1, 1, false, false, 1, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << (c.env ? c.env : "-") << " core " << c.backendOn << " normal "
                                    << c.normalSpeed << " speed " << c.speed << " ff " << c.ff);
    SIM_Audio_ResetForTest();
    gBus = FakeBus{};
    if (c.env)
      setenv("QZPORT_MUSICBUS", c.env, 1);
    else
      unsetenv("QZPORT_MUSICBUS");
    SIM_soundBackend = &kFake;
    SIM_soundBackendOn = c.backendOn;
    s_SIM_config.MusicNormalSpeed = (u8)c.normalSpeed;
    Speed(c.speed, c.ff);
    const SIM_StretchStats s = SIM_Audio_StretchStats();
    EXPECT_EQ(s.split, c.split);
    EXPECT_EQ(gBus.splits, c.split ? 1 : 0);
    EXPECT_EQ(s.musicSlow, c.slow);
    EXPECT_EQ(s.factor, c.factor);
    Speed(1);
    EXPECT_EQ(SIM_Audio_StretchStats().musicSlow, 1) << "back at normal speed";
    EXPECT_FALSE(SIM_Audio_StretchStats().split);
  }
}

TEST_F(Stretch, TheMusicBusIsAddedFrameByFrame) {
  for (s16 music : {0, 200}) {
    SCOPED_TRACE(music);
    SIM_Audio_ResetForTest();
    SIM_soundBackend = &kFake;
    SIM_soundBackendOn = 1;
    s_SIM_config.MusicNormalSpeed = 1;
    gBus = FakeBus{};
    gBus.music = music;
    Speed(1, true);
    ASSERT_TRUE(SIM_Audio_StretchStats().split);
    Push(2000, 1000);
    const std::vector<s16> out = Pull(300);
    for (int i = 200; i < 300; i++) ASSERT_EQ(out[2 * i], 1000 + music) << i;
  }
}

}  // namespace
}  // namespace sim_audio_test
