// The sound layer as the game's start-up makes it and its loop steps it,
// over the kit's sound archive: the resident effect, the effect slots, the
// stack of six levels, and a faded change whose loads run on the load
// thread while the loop passes.
#include <algorithm>
#include <string>
#include <vector>

#include "m1_sound_test.h"
#include "testsupport/wait.h"
#include "qvssnd/qvssnd_testing.h"
#include "m1/main.h"
#include "m1/ringtone.h"
#include "m1/snd.h"
#include "m1/snd_mic.h"
#include "m1/ui.h"
#include "m1/vosk_voice.h"
#include "m1kit.h"


using namespace QZ_NS;
using m1test::M1Test;

namespace m1_snd_test {

// The kit's files: music A's sequence, bank and waves, then B's and C's, then the effects'.
constexpr u32 kSeqFileA = 0, kWaveFileA = 2, kWaveFileB = 5, kEffectSeqFile = 9;

class Snd : public m1test::M1SoundTest {
 protected:
  void SetUp() override {
    M1SoundTest::SetUp();
    StartUp();
    // Every player reads as playing what it was given.
    SNDi_SharedWork->playerStatus = 0xFFFF;
  }
  static int Volume(const QVS_SndHandle *h) { return h->player ? h->player->extVolume : -1; }
  // Loop passes until the change is over, at most `passes`; the volumes seen after each.
  static std::vector<int> RunChange(int passes) {
    std::vector<int> v;
    for (int i = 0; i < passes && QJL_SndBGMGetChange()->active; i++) {
      QJLAppMainLoopPass();
      v.push_back(Volume(QJL_SndBGMGetHandle()));
    }
    return v;
  }
};

TEST_F(Snd, TheStartUpOpensTheArchiveKeepsTheResidentEffectAndPlaysEffectsOnTheirSlots) {
  EXPECT_NE(QVS_SndArcGetSeqInfo(m1kit::kSndBgmA), nullptr);
  EXPECT_NE(QVS_SndArcGetFileAddress(kEffectSeqFile), nullptr) << "group 0 is loaded";
  EXPECT_EQ(QJL_SndBGMStack_GetDepth(), 0);
  EXPECT_EQ(QJL_SndBGMGetID(), 0);
  // Below 1350 and above 2074 slot 1; between, the sequence's player less one.
  const struct { u16 seq; u32 slot; } kSlots[] = {
      {1, 1}, {1349, 1}, {2075, 1}, {0xFFFF, 1}, {m1kit::kSndSeResident, 0}, {m1kit::kSndSeOwnPlayer, 2}, {1400, 1}};
  for (const auto &c : kSlots) EXPECT_EQ(QJL_SndSeqGetPlayerIndex(c.seq), c.slot) << c.seq;
  ASSERT_TRUE(QJL_SndSEPlay(m1kit::kSndSeResident));
  ASSERT_TRUE(QJL_SndSEPlayEx(m1kit::kSndSeOwnPlayer, 40));
  EXPECT_EQ(QJL_SndPlayerGetSeqNo(0), m1kit::kSndSeResident);
  EXPECT_EQ(QJL_SndPlayerGetSeqNo(2), m1kit::kSndSeOwnPlayer);
  EXPECT_EQ(Volume(QJL_SndPlayerGetHandle(2)), 40);
  EXPECT_FALSE(QJL_SndSEPlay(1400)) << "a sequence the archive lacks";
  QJLAppMainLoopPass();
  EXPECT_NE(QJL_SndPlayerGetHandle(0)->player, nullptr);
  EXPECT_EQ(QJL_SndPlayerGetHandle(1)->player, nullptr);
  EXPECT_EQ(QJL_SndPlayerGetHandle(5), nullptr);
}

TEST_F(Snd, SixLevelsHoldTheMusicAndAPopReloadsTheUncoveredWaves) {
  const int base = QVS_SndHeapGetCurrentLevel(QJL_SndGetHeap());
  EXPECT_FALSE(QJL_SndBGMPop()) << "level 0 is never released";
  ASSERT_TRUE(QJL_SndBGMPlay(m1kit::kSndBgmA, 0xFFFF));
  QVS_SndHandle *lower = QJL_SndBGMGetHandle();
  ASSERT_TRUE(QJL_SndBGMPush());
  EXPECT_NE(QVS_SndArcGetFileAddress(kSeqFileA), nullptr) << "the covered music keeps its sequence";
  EXPECT_EQ(QVS_SndArcGetFileAddress(kWaveFileA), nullptr) << "but not its waves";
  EXPECT_EQ(QJL_SndBGMStack_GetEntry(0)->waveLevel, -1);
  ASSERT_TRUE(QJL_SndBGMPlay(m1kit::kSndBgmB, 0xFFFF));
  for (int i = 0; i < 4; i++) EXPECT_TRUE(QJL_SndBGMPush()) << i;
  const int full = QVS_SndHeapGetCurrentLevel(QJL_SndGetHeap());
  EXPECT_FALSE(QJL_SndBGMPush()) << "the sixth push";
  EXPECT_EQ(QJL_SndBGMStack_GetDepth(), 5);
  EXPECT_EQ(QVS_SndHeapGetCurrentLevel(QJL_SndGetHeap()), full);
  for (int i = 0; i < 4; i++) EXPECT_TRUE(QJL_SndBGMPop()) << i;
  EXPECT_EQ(QJL_SndBGMGetID(), m1kit::kSndBgmB);
  ASSERT_TRUE(QJL_SndBGMPop());
  EXPECT_EQ(QJL_SndBGMGetHandle(), lower);
  EXPECT_EQ(QJL_SndBGMGetID(), m1kit::kSndBgmA);
  EXPECT_EQ(QVS_SndArcGetFileAddress(kWaveFileB), nullptr);
  EXPECT_NE(QVS_SndArcGetFileAddress(kWaveFileA), nullptr);
  QJL_SndBGMSetPaused(FALSE);
  QJLAppMainLoopPass();
  EXPECT_TRUE(QJL_SndBGMIsPlaying());
  QJL_SndBGMStopImmediate();
  EXPECT_EQ(QVS_SndHeapGetCurrentLevel(QJL_SndGetHeap()), base);
}

TEST_F(Snd, AChangeFadesOutLoadsOnTheLoadThreadAndFadesInOverTheLoopsPasses) {
  ASSERT_TRUE(QJL_SndBGMPlay(m1kit::kSndBgmA, 0xFFFF));
  QVS_SndHandle *h = QJL_SndBGMGetHandle();
  QJL_SndBGMRequestChange(m1kit::kSndBgmB, 0x0003, 3, 2);
  EXPECT_EQ(QJL_SndBGMGetRequestedID(), m1kit::kSndBgmB);
  std::vector<int> out;
  for (int i = 0; i < 3; i++) {
    QJLAppMainLoopPass();
    out.push_back(Volume(h));
  }
  EXPECT_EQ(out, (std::vector<int>{84, 42, 0}));
  QJLAppMainLoopPass();
  EXPECT_EQ(QJL_SndBGMGetChange()->state, BGM_CHANGE_LOAD_SEQ);
  EXPECT_EQ(QJL_SndBGMGetID(), 0) << "the old music is freed before the load";
  bool sawRunning = false;
  for (int i = 0; i < 2000 && QJL_SndBGMGetChange()->state != BGM_CHANGE_FADING; i++) {
    const bool running = QJL_SndIsLoadThreadRunning();
    QJLAppMainLoopPass();
    // Slept for the frame's wait, woken after it.
    if (running && !OS_IsThreadTerminated(&g_QJLSndThread)) {
      EXPECT_EQ(g_QJLSndThread.state, (s32)OS_THREAD_STATE_READY);
    }
    sawRunning |= running;
  }
  ASSERT_EQ(QJL_SndBGMGetChange()->state, BGM_CHANGE_FADING);
  EXPECT_TRUE(sawRunning);
  EXPECT_EQ(QJL_SndBGMGetID(), m1kit::kSndBgmB);
  EXPECT_EQ(RunChange(10), (std::vector<int>{63, 127, 127}));
  EXPECT_TRUE(QJL_SndBGMIsPlaying());
  EXPECT_FALSE(QJL_SndIsLoadThreadRunning());
}

TEST_F(Snd, ChangesWithoutFadesOrMusicAndToSilence) {
  // Nothing plays: the load starts in the first pass.
  QJL_SndBGMRequestChange(m1kit::kSndBgmA, 0xFFFF, 30, 0);
  QJLAppMainLoopPass();
  EXPECT_EQ(QJL_SndBGMGetChange()->state, BGM_CHANGE_LOAD_SEQ);
  std::vector<int> in = RunChange(2000);
  ASSERT_FALSE(in.empty());
  EXPECT_EQ(in.back(), 127) << "a fade-in of 0 frames ends in the first frame after the load";
  EXPECT_EQ(QJL_SndBGMGetID(), m1kit::kSndBgmA);
  // A fade-out of 0 frames stops at once; a change to 0 ends in silence.
  QJL_SndBGMRequestChange(0, 0xFFFF, 0, 0);
  QJLAppMainLoopPass();
  EXPECT_FALSE(QJL_SndBGMGetChange()->active);
  EXPECT_EQ(QJL_SndBGMGetID(), 0);
  EXPECT_EQ(QVS_SndArcGetFileAddress(kSeqFileA), nullptr);
}

TEST_F(Snd, AMusicOperationDuringAChangeFinishesItFirst) {
  ASSERT_TRUE(QJL_SndBGMPlay(m1kit::kSndBgmA, 0xFFFF));
  QJL_SndBGMRequestChange(m1kit::kSndBgmC, 0x0001, 2, 2);
  QJLAppMainLoopPass();
  ASSERT_TRUE(QJL_SndBGMPush());
  EXPECT_FALSE(QJL_SndBGMGetChange()->active);
  EXPECT_EQ(QJL_SndBGMStack_GetDepth(), 1);
  EXPECT_EQ(QJL_SndBGMStack_GetEntry(0)->seqNo, m1kit::kSndBgmC);
  EXPECT_EQ(Volume(&QJL_SndBGMStack_GetEntry(0)->handle), 127) << "the change ended at full volume";
  // A change to silence finished by a pause ends with no music.
  ASSERT_TRUE(QJL_SndBGMPop());
  QJL_SndBGMRequestChange(0, 0xFFFF, 5, 5);
  QJLAppMainLoopPass();
  QJL_SndBGMSetPaused(TRUE);
  EXPECT_EQ(QJL_SndBGMGetID(), 0);
  EXPECT_FALSE(QJL_SndBGMGetChange()->active);
}

TEST_F(Snd, FadesCountTheLoopsFrames) {
  ASSERT_TRUE(QJL_SndBGMPlay(m1kit::kSndBgmA, 0xFFFF));
  EXPECT_EQ(QJL_SndBGMFadeInEx(2, 100), 2);
  for (int i = 0; i < 2; i++) {
    EXPECT_TRUE(QJL_SndBGMIsFading()) << i;
    QJLAppMainLoopPass();
  }
  EXPECT_FALSE(QJL_SndBGMIsFading());
  QJL_SndBGMFadeOut(1);
  EXPECT_TRUE(QJL_SndBGMIsFading());
  QJLAppMainLoopPass();
  EXPECT_FALSE(QJL_SndBGMIsFading());
  EXPECT_TRUE(QJL_SndBGMIsPlaying());
}

} // namespace m1_snd_test

namespace m1_snd_test {

// Player 0's volume, through the music's sequence player.
int MusicPlayerVolume() {
  QVS_SndHandle *h = QJL_SndBGMGetHandle();
  return h->player ? h->player->player->volume : -1;
}

class Ringtone : public Snd {
 protected:
  void SetUp() override {
    Snd::SetUp();
    ASSERT_TRUE(QJL_SndBGMPlay(m1kit::kSndBgmA, 0xFFFF));
    fader_ = PlayerVolumeFader_Create(0, 0);
  }
  void TearDown() override {
    PlayerVolumeFader_Free(fader_);
    Snd::TearDown();
  }
  static bool Ringing() { return QJL_SndIsPlaying(RINGTONE_SEQ); }
  PlayerVolumeFader *fader_ = nullptr;
};

TEST_F(Ringtone, TheFaderMovesPlayerZeroAndAMuteKeepsTheFadeRunning) {
  PlayerVolumeFader_SetFade(fader_, 60, 4);
  EXPECT_EQ(MusicPlayerVolume(), 127) << "nothing changes before the next step";
  std::vector<int> v;
  for (int i = 0; i < 5; i++) {
    PlayerVolumeFader_Update(fader_);
    QJLAppMainLoopPass();
    v.push_back(MusicPlayerVolume());
    if (i == 1) PlayerVolumeFader_SetMuted(fader_, TRUE);
    if (i == 2) PlayerVolumeFader_SetMuted(fader_, FALSE);
  }
  EXPECT_EQ(v, (std::vector<int>{111, 94, 0, 60, 60}));
  // A fade of 1 frame reaches its target in the next step; of 0 at once.
  PlayerVolumeFader_SetFade(fader_, 10, 1);
  PlayerVolumeFader_Update(fader_);
  EXPECT_EQ(MusicPlayerVolume(), 10);
  PlayerVolumeFader_SetFade(fader_, 90, 0);
  EXPECT_EQ(MusicPlayerVolume(), 90);
}

TEST_F(Ringtone, ARingLastsNineHundredFramesReplayedWithTheRestMuted) {
  RingtoneSys *r = RingtoneSys_Create(0, fader_);
  EXPECT_EQ(GCTX_HIDGetLidCloseCallback(), RingtoneSys_OnLidClose);
  RingtoneSys_Ring(r);
  EXPECT_EQ(r->state, 1);
  EXPECT_TRUE(Ringing());
  EXPECT_EQ(QJL_SndPlayerGetSeqNo(RINGTONE_SLOT), (s32)RINGTONE_SEQ);
  EXPECT_EQ(MusicPlayerVolume(), 0);
  for (int i = 1; i < (int)RINGTONE_FRAMES; i++) {
    if (i == 50) {
      QJL_SndPlayerStop(RINGTONE_SLOT);  // the tone ended early
      QJLAppMainLoopPass();
      ASSERT_FALSE(Ringing());
    }
    RingtoneSys_Update(r);
    ASSERT_TRUE(Ringing()) << i;
  }
  EXPECT_EQ(r->state, 1);
  RingtoneSys_Update(r);
  EXPECT_EQ(r->state, 0) << "the 900th step ends the ring";
  EXPECT_FALSE(Ringing());
  EXPECT_EQ(MusicPlayerVolume(), 127);
  RingtoneSys_Free(r);
}

TEST_F(Ringtone, TheLidKeepsItRingingOrSilencesEverything) {
  RingtoneSys *r = RingtoneSys_Create(0, fader_);
  RingtoneSys_Ring(r);
  RingtoneSys_OnLidClose(nullptr);
  EXPECT_EQ(r->state, 3);
  EXPECT_TRUE(Ringing());
  // Rung out with the lid closed: the lid-open event follows, as the table says.
  for (int i = 0; i < (int)RINGTONE_FRAMES; i++) RingtoneSys_Update(r);
  EXPECT_EQ(r->state, 1);
  RingtoneSys_OnLidClose(nullptr);
  RingtoneSys_Stop(r);
  EXPECT_EQ(r->state, 2);
  EXPECT_FALSE(Ringing());
  RingtoneSys_OnLidOpen(nullptr);
  EXPECT_EQ(r->state, 0);
  EXPECT_EQ(MusicPlayerVolume(), 127);
  // A freed ringtone is forgotten: the lid no longer reaches it.
  RingtoneSys_Free(r);
  RingtoneSys_OnLidClose(nullptr);
  RingtoneSys_RestoreLidCallbacks();
}

} // namespace m1_snd_test

namespace m1_snd_test {

class Cry : public Snd {
 protected:
  static u32 Play(u32 species, u32 form = 0, BOOL reverse = FALSE, BOOL two = FALSE) {
    return VoskVoice_Play(species, form, 64, two, -30, -1000, reverse, nullptr);
  }
  static std::vector<u8> Samples(u32 slot) {
    const u8 *p = VoskVoice_GetSamples(slot);
    return p ? std::vector<u8>(p, p + VoskVoice_GetSampleCount(slot)) : std::vector<u8>{};
  }
};

TEST_F(Cry, ACryPlaysItsFirstWaveAtItsPitchUntilTheLoopReleasesIt) {
  ASSERT_EQ(Play(m1kit::kCryFive), 0u);
  ASSERT_TRUE(VoskVoice_IsPlaying(0));
  EXPECT_EQ(Samples(0), (std::vector<u8>{1, 2, 3, 4, 5}));
  EXPECT_EQ(VoskVoice_GetSampleRate(0), 8000);
  EXPECT_EQ(VoskVoice_GetSpeed(0), (s32)(549093081088ull / 8000 / 1000));
  EXPECT_EQ(VoskVoice_GetVolume(0), 20 + 25) << "archive 194's byte 2";
  VoskVoice_AdjustVolume(0, 100);
  EXPECT_EQ(VoskVoice_GetVolume(0), 127);
  // Once the driver has taken the start and reports the channel silent, the
  // loop's frame frees the slot.
  EXPECT_TRUE(WaitUntil([] {
    QJLAppMainLoopPass();
    return !VoskVoice_IsPlaying(0);
  }));
  EXPECT_FALSE(VoskVoice_IsPlaying(0));
  EXPECT_EQ(VoskVoice_GetSampleRate(0), 13379);
  // Reversed, the same samples last to first.
  Play(m1kit::kCryFive, 0, TRUE);
  EXPECT_EQ(Samples(0), (std::vector<u8>{5, 4, 3, 2, 1}));
}

TEST_F(Cry, SpeciesAndFormsNameTheirWaveArchives) {
  const struct { u32 species, form, arc; } kCases[] = {
      {0, 0, 1}, {1, 0, 1}, {25, 0, 25}, {492, 0, 492}, {492, 1, 650}, {493, 1, 493}, {649, 0, 649}, {650, 0, 1}, {900, 1, 1}};
  for (const auto &c : kCases) {
    u32 arc = 0;
    getResIDFunc(c.species, c.form, &arc);
    EXPECT_EQ(arc, c.arc) << c.species << "/" << c.form;
  }
  Play(492, 1);
  EXPECT_EQ(Samples(0), (std::vector<u8>{9, 8, 7, 6}));
  // No recording: the talking bird cries as any other.
  VoskChatterInfo info;
  VoskVoice_CreateChatterInfo(&info);
  VoskVoice_Play(CHATTER_SPECIES, 0, 64, FALSE, 0, 0, FALSE, &info);
  EXPECT_NE(VoskVoice_GetSampleCount(0), (s32)CHATTER_PLAY_SAMPLES);
}

TEST_F(Cry, AWaveArchiveThatNamesNoPlayableWaveIsSilentWithOneLine) {
  const struct { u32 species; const char *why; } kCases[] = {
      {m1kit::kCryTooLarge, "more than the cry buffer's 23600 bytes"},
      {m1kit::kCryNoRate, "no rate or timer"},
      {m1kit::kCryPastEnd, "first wave lies past its end"},
  };
  for (const auto &c : kCases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Play(c.species), 0u);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(VoskVoice_IsPlaying(0)) << c.species;
    EXPECT_EQ(VoskVoice_GetSystem()->slots[0].sampleCount, 0) << c.species;
    EXPECT_NE(err.find("wave archive " + std::to_string(c.species)), std::string::npos) << err;
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  // An archive the sound archive lacks is silent too.
  Play(300);
  EXPECT_FALSE(VoskVoice_IsPlaying(0));
}

TEST_F(Cry, SlotsRotateOverOneOrThreeAndTwoChannelsTakeTheirOffsets) {
  EXPECT_EQ(Play(m1kit::kCryFive), 0u);
  EXPECT_EQ(Play(m1kit::kCryFive), 0u) << "one slot: a second cry stops the first";
  EXPECT_EQ(VoskVoice_AllocMulti(5, 1), 3u);
  EXPECT_FALSE(VoskVoice_IsPlayingAny());
  for (u32 i = 0; i < 3; i++) EXPECT_EQ(Play(m1kit::kCryFive), i);
  EXPECT_TRUE(VoskVoice_IsPlaying(1) && VoskVoice_IsPlaying(2));
  EXPECT_EQ(Play(m1kit::kCryFive, 0, FALSE, TRUE), 0u) << "the fourth cry takes slot 0 again";
  const VoskVoiceSlot &s = VoskVoice_GetSystem()->slots[0];
  ASSERT_NE(s.channel2, nullptr);
  EXPECT_EQ(s.channel2VolumeOffset, -30);
  EXPECT_EQ(s.channel2SpeedOffset, -1000);
  VoskVoice_FreeMulti();
  EXPECT_FALSE(VoskVoice_IsPlayingAny());
  EXPECT_EQ(VoskVoice_GetSystem()->slotsInUse, 1);
  EXPECT_EQ(VoskVoice_GetSystem()->slots[1].buffer, nullptr);
}

} // namespace m1_snd_test

namespace m1_snd_test {

void MicFull(MICResult, void *) {}

TEST_F(Snd, TheMicrophoneCountsUpToItsLimitAndRecordsIntoItsAlignedBuffer) {
  SndMic *m = setupMic(1);
  ASSERT_EQ(SndMic_GetCurrent(), m);
  EXPECT_EQ(m->counter, 1u) << "counting on";
  // Frames count twice in the word; past 361 (over 180 frames) it stops.
  const struct { u32 frames; u32 word; BOOL over; } kSteps[] = {{100, 201, FALSE}, {80, 361, FALSE}, {1, 363, TRUE}, {5, 363, TRUE}};
  for (const auto &s : kSteps) {
    SndMic_AddCount(s.frames);
    EXPECT_EQ(m->counter, s.word) << s.frames;
    EXPECT_EQ(SndMic_IsOverLimit(), s.over) << s.frames;
  }
  ASSERT_EQ(SndMic_StartRecording(MicFull, nullptr), MIC_RESULT_SUCCESS);
  EXPECT_EQ(m->recording, 1);
  EXPECT_EQ((uintptr_t)m->param.buffer % 32, 0u);
  EXPECT_GE((u8 *)m->param.buffer, m->raw);
  EXPECT_LE((u8 *)m->param.buffer + m->param.size, m->raw + SND_MIC_RAW_SIZE);
  EXPECT_EQ(m->param.size, 8160u);
  EXPECT_EQ(m->param.rate, 4097u);
  EXPECT_EQ(m->param.type, MIC_SAMPLING_TYPE_SIGNED_8BIT);
  MIC_StopLimitedSampling();
  ampOffFreeBlocks();
  EXPECT_EQ(SndMic_GetCurrent(), nullptr);
  EXPECT_FALSE(SndMic_IsOverLimit());
}

} // namespace m1_snd_test
