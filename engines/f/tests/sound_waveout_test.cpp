// The sound's lower layer over a small archive of its own: wave output on
// channels 14 and 15, a reversed cry, the filter's running mean, the
// per-handle clamps, and a cry's wave data with its position and level bars.
#include <cstring>
#include <filesystem>
#include <vector>

#include "qvssnd/qvssnd_testing.h"
#include "testsupport/wait.h"
#include "romfix/romfix.h"
#include "romfix/sndfix.h"

#include "f/sound_system.h"
#include "f/sound_waveout.h"
#include "fkit.h"
#include "system_fixture.h"

using namespace QZ_NS;
using ftest::SystemTest;

namespace ftest {
extern u32 gAsserts;
}

namespace f_sound_waveout_test {

using ftest::gAsserts;
using Bytes = std::vector<u8>;

constexpr u32 kReversedSpecies = 7;
constexpr u32 kHeap = 0;
// Loop length of species 1's wave (the bound of the played position) and
// its samples: a square wave of four up, four down.
constexpr u32 kLoopLength = 4000;
constexpr u32 kSampleBytes = 400;

class SoundWaveOutTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    ASSERT_TRUE(qvssndtest::UseRunner());
    ASSERT_TRUE(WriteArchive());
    cry_ = TislouthCry{};
    options_ = 0;
    SoundSystem_Init(&cry_, &options_);
    gAsserts = 0;
  }
  void TearDown() override {
    qvssndtest::UseDriver();
    SystemTest::TearDown();
  }
  static Bytes CryWave(u32 loopLength, const Bytes &samples) {
    Bytes w(12, 0);
    std::memcpy(&w[8], &loopLength, 4);
    w.insert(w.end(), samples.begin(), samples.end());
    return w;
  }
  static Bytes Square() {
    Bytes s(kSampleBytes);
    for (u32 i = 0; i < kSampleBytes; i++) s[i] = (i / 8) % 2 ? 0x40 : 0xC0;
    return s;
  }
  static bool WriteArchive() {
    romfix::SndArcSpec s;
    s.players.resize(8);
    for (auto &p : s.players) p = {1, 0xFFFF, 0, false};
    s.groups = {{}};
    s.waveArcs.resize(497);
    for (auto &a : s.waveArcs) a.absent = true;
    s.files.push_back(romfix::SndWaveArcFile({{CryWave(kLoopLength, Square())}}));
    s.files.push_back(romfix::SndWaveArcFile({{CryWave(20, Bytes(20, 0x80))}}));
    s.files.push_back({1, 2, 3, 4, 5});
    s.waveArcs[1] = {0, false, false};
    s.waveArcs[441] = {1, false, false};
    s.waveArcs[kReversedSpecies] = {2, false, false};
    std::filesystem::create_directories(std::filesystem::path(fkit::kSoundArchivePath).parent_path());
    return romfix::WriteFile(fkit::kSoundArchivePath, romfix::SndArchive(s));
  }
  // What the middleware sent since the last call, once the runner answered.
  static std::vector<qvssndtest::Command> Sent() {
    EXPECT_TRUE(SND_FlushCommand(SND_COMMAND_BLOCK));
    EXPECT_TRUE(WaitUntil([] {
      while (SND_RecvCommandReply(SND_COMMAND_NOBLOCK)) {
      }
      return SND_CountWaitingCommand() == 0;
    }));
    return qvssndtest::TakeRecorded();
  }
  static std::vector<s64> Args(u32 id, int arg, int key = -1, u64 keyValue = 0) {
    std::vector<s64> v;
    for (const auto &c : Sent())
      if (c.id == id && (key < 0 || c.arg[key] == keyValue)) v.push_back((s64)c.arg[arg]);
    return v;
  }
  template <typename T>
  static T &Param(u32 id) {
    return *(T *)SoundSystem_GetParam(id);
  }
  // The cry handle plays with `ticks` ticks counted by the driver.
  static void CryTicks(u32 ticks) {
    QVS_SndHandle *h = SoundSystem_GetSoundHandle(1);
    if (!QVS_SndHandleIsValid(h)) {
      QVS_SndSeqPlayer *p = QVSi_SndPlayerAllocSeqPlayer(h, 0, 64);
      ASSERT_NE(p, nullptr);
      QVSi_SndPlayerStartSeq(p, nullptr, 0, nullptr);
      SNDi_SharedWork->playerStatus = 0xFFFF;
      QVS_SndMain();
      Sent();
      QVS_SndMain();
    }
    for (auto &p : SNDi_SharedWork->player) p.tickCounter = ticks;
  }
  static TislouthCry cry_;
  static Options options_;
};
TislouthCry SoundWaveOutTest::cry_;
Options SoundWaveOutTest::options_;

TEST_F(SoundWaveOutTest, ChannelsAllocateOnceAndFreeTheirFlag) {
  EXPECT_TRUE(Sound_AllocateWaveOutChannel(14));
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_CH14_ALLOCATED), 1);
  EXPECT_NE(Sound_GetWaveOutHandle(14), nullptr);
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_TRUE(Sound_AllocateWaveOutChannel(14)) << "a second allocation reports and answers 1";
  EXPECT_EQ(gAsserts, 1u);
  Sound_FreeWaveOutChannel(14);
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_CH14_ALLOCATED), 0);
  // Freeing, asking for the handle of, or allocating a wrong or free channel.
  gAsserts = 0;
  Sound_FreeWaveOutChannel(14);
  EXPECT_EQ(Sound_GetWaveOutHandle(15), nullptr);
  EXPECT_EQ(Sound_GetWaveOutHandle(13), nullptr);
  EXPECT_FALSE(Sound_AllocateWaveOutChannel(3));
  EXPECT_FALSE(Sound_IsWaveOutPlaying(15));
  EXPECT_EQ(gAsserts, 5u);
}

TEST_F(SoundWaveOutTest, AReversedCryPlaysTheArchiveBackwardsAndGivesItsBufferBack) {
  ASSERT_TRUE(Sound_AllocateWaveOutChannel(14));
  ASSERT_TRUE(Sound_PlayWaveOutReversed(kReversedSpecies, 100, 64, 14, kHeap));
  const u8 *buffer = Param<u8 *>(SOUND_SYSTEM_PARAM_REVERSED_BUFFER);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(Bytes(buffer, buffer + 5), (Bytes{5, 4, 3, 2, 1}));
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_REVERSED_HELD), 1);
  EXPECT_TRUE(Sound_IsWaveOutPlaying(14));
  Sent();
  Sound_SetWaveOutPan(14, 200);
  Sound_SetWaveOutPan(14, 30);
  EXPECT_EQ(Args(SND_COMMAND_CHANNEL_PAN, 1), (std::vector<s64>{127, 30}));
  // Channel 15 plays the same buffer.
  ASSERT_TRUE(Sound_AllocateWaveOutChannel(15));
  EXPECT_TRUE(Sound_PlayWaveOutReversed(kReversedSpecies, 100, 64, 15, kHeap));
  EXPECT_EQ(Param<u8 *>(SOUND_SYSTEM_PARAM_REVERSED_BUFFER), buffer);
  Sound_StopWaveOutReversed(14);
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_REVERSED_HELD), 0);
  EXPECT_EQ(Param<u8 *>(SOUND_SYSTEM_PARAM_REVERSED_BUFFER), nullptr);
  EXPECT_FALSE(Sound_IsWaveOutPlaying(14));
  EXPECT_EQ(gAsserts, 0u);
  // A species without a wave archive, and a channel that isn't 14 or 15.
  EXPECT_FALSE(Sound_PlayWaveOutReversed(2, 100, 64, 14, kHeap));
  EXPECT_FALSE(Sound_PlayWaveOutReversed(kReversedSpecies, 100, 64, 13, kHeap));
  EXPECT_EQ(gAsserts, 2u);
  Sound_FreeWaveOutChannel(14);
  Sound_FreeWaveOutChannel(15);
}

TEST_F(SoundWaveOutTest, ReversingKeepsTheMiddleByte) {
  struct Case {
    Bytes in, out;
  } cases[] = {{{}, {}}, {{9}, {9}}, {{1, 2}, {2, 1}}, {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}}};
  for (Case &c : cases) {
    Sound_Impl_ReverseBuffer(c.in.data(), (u32)c.in.size());
    EXPECT_EQ(c.in, c.out);
  }
}

TEST_F(SoundWaveOutTest, TheFilterAveragesBackwardsOverItsSize) {
  struct Case {
    int size;
    u8 stored;
    std::vector<s16> out;
  } cases[] = {
      {0, 0, {10, -20, 30, 40, -7, 8}},
      {1, 1, {10, -20, 30, 40, -7, 8}},
      {3, 3, {10, -20, 6, 16, 21, 13}},
      {-4, 0, {10, -20, 30, 40, -7, 8}},
      {12, 8, {10, -20, 30, 40, -7, 8}},  // fewer samples than the size
  };
  for (const Case &c : cases) {
    Sound_SetFilterSize(c.size);
    EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_FILTER_SIZE), c.stored) << c.size;
    std::vector<s16> l = {10, -20, 30, 40, -7, 8}, r = l;
    Sound_Impl_FilterCallback(l.data(), r.data(), (u32)(l.size() * 2), 1, nullptr);
    EXPECT_EQ(l, c.out) << c.size;
    EXPECT_EQ(r, c.out) << c.size;
  }
  // Means truncate toward zero: (-1 - 1 + 1) / 3 is 0, not -1.
  Sound_SetFilterSize(3);
  std::vector<s16> l = {-1, -1, 1}, r = {1, 1, -1};
  Sound_Impl_FilterCallback(l.data(), r.data(), 6, 1, nullptr);
  EXPECT_EQ(l[2], 0);
  EXPECT_EQ(r[2], 0);
}

// The capture effect's thread outlives the case (and the case's machine
// memory), so only the reverb is started here.
TEST_F(SoundWaveOutTest, TheReverbRunsOnTheCapture) {
  EXPECT_FALSE(Sound_IsCaptureActive());
  ASSERT_TRUE(Sound_StartReverb(30));
  EXPECT_TRUE(Sound_IsCaptureActive());
  Sound_StopReverb(0);
  EXPECT_FALSE(Sound_IsCaptureActive());
}

TEST_F(SoundWaveOutTest, InitialVolumesClampAndThePlaybackModeIsKept) {
  CryTicks(0);
  Sent();
  // The initial volume rides on the next frame's player volume (in decibels),
  // sent when it changes: the slot starts at 127.
  const s16 full = SND_CalcDecibel(127);
  for (auto [volume, sent] : {std::pair{-5, 0}, {300, 127}, {90, 90}}) {
    Sound_SetInitialVolumeForHandle(1, volume);
    QVS_SndMain();
    const std::vector<s64> v = Args(SND_COMMAND_PLAYER_PARAM, 2, 1, 6);
    ASSERT_EQ(v.size(), 1u) << volume;
    EXPECT_EQ((s16)v[0], SND_CalcDecibel(sent) + 3 * full) << volume;
  }
  // Mono holds the master pan at the centre; stereo gives it back.
  Sound_SetPlaybackMode(2);
  EXPECT_EQ(Sound_GetPlaybackMode(), 2u);
  EXPECT_EQ(Args(SND_COMMAND_MASTER_PAN, 0), (std::vector<s64>{64}));
  Sound_SetPlaybackMode(0);
  EXPECT_EQ(Sound_GetPlaybackMode(), 0u);
  EXPECT_EQ(Args(SND_COMMAND_MASTER_PAN, 0), (std::vector<s64>{-1}));
}

TEST_F(SoundWaveOutTest, ThePlayedPositionStepsByPitch) {
  const u8 *data = (const u8 *)Sound_LoadVoskzuvDataForSpecies(1);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(Sound_WaveData_GetLoopLength(data), kLoopLength);
  EXPECT_EQ(Sound_WaveData_GetSamples(data), data + 12);
  EXPECT_EQ(Param<const void *>(SOUND_SYSTEM_PARAM_LAST_CRY_WAVE), data);
  CryTicks(10);
  struct Case {
    int pitch;
    u32 position;
  } cases[] = {{-768, 160}, {-1536, 80}, {0, 320}, {767, 320}, {768, 640}, {-767, 320}};
  for (const Case &c : cases) EXPECT_EQ(Sound_GetNumberOfPlayedCrySamples(0, data, c.pitch), c.position) << c.pitch;
  // At or past the loop length the position is 0.
  CryTicks(kLoopLength / 32);
  EXPECT_EQ(Sound_GetNumberOfPlayedCrySamples(0, data, 0), 0u);
  EXPECT_EQ(Sound_WaveData_GetLoopLength(nullptr), 0u);
  EXPECT_EQ(Sound_WaveData_GetSamples(nullptr), nullptr);
}

TEST_F(SoundWaveOutTest, SpeciesOutsideTheCriesLoadArchiveOne) {
  const void *one = Sound_LoadVoskzuvDataForSpecies(1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(Sound_LoadVoskzuvDataForSpecies(0), one);
  EXPECT_EQ(Sound_LoadVoskzuvDataForSpecies(496), one);
  const void *kept = Sound_LoadVoskzuvDataForSpecies(441);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(Sound_WaveData_GetLoopLength(kept), 20u);
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(Sound_LoadVoskzuvDataForSpecies(2), nullptr);
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(SoundWaveOutTest, LevelBarsCountTheRecentCrossings) {
  const void *data = Sound_LoadVoskzuvDataForSpecies(1);
  ASSERT_NE(data, nullptr);
  // Position 320: samples 220-318, every other one. The square's half
  // periods of 8 samples are runs of 3 between crossings after the first.
  CryTicks(10);
  u8 bars[4] = {};
  Sound_WaveData_AccumulateAmplitudes(data, bars, 4, 0);
  // Runs of 3 fall in bar 2 (thresholds 2, 3, 4, ...), counted from the
  // end: 11 of them, capped at 9; the opening run of 2 in bar 1; the empty
  // bar below the full one takes half of it.
  EXPECT_EQ(Bytes(bars, bars + 4), (Bytes{4, 9, 1, 0}));
  // Below 100 samples the scan starts at sample 0; at 0 nothing is read.
  u8 early[4] = {};
  CryTicks(2);
  Sound_WaveData_AccumulateAmplitudes(data, early, 4, 0);
  // The opening run of 4 lands one bar lower; runs of 3 after it.
  EXPECT_EQ(Bytes(early, early + 4), (Bytes{1, 6, 0, 0}));
  u8 none[4] = {};
  CryTicks(0);
  Sound_WaveData_AccumulateAmplitudes(data, none, 4, 0);
  EXPECT_EQ(Bytes(none, none + 4), Bytes(4, 0));
}

} // namespace f_sound_waveout_test
