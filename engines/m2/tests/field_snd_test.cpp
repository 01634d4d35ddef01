// The field sound system over the kit's sound archive and game data: its
// request queue, its states through fades, pushes and background loads,
// the zone's music, ambience around pushed music, and the music events.
#include "m2/field_snd.h"

#include <vector>

#include "m2/field_snd_event.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/snd.h"

#include "sound_system_fixture.h"

using namespace QZ_NS;
using m2test::gSounds;

// Effect 1349 (player index 1) is a looped ambience sound, 1350 (index 2) a
// one-shot one.
extern "C" BOOL __wrap__ZN3kav26FieldAmbience_CheckSoundIDEj(u32 seq) { return seq == 1349 || seq == 1350; }
extern "C" BOOL __wrap__ZN3kav22FieldAmbience_IsLoopedEj(u32 seq) { return seq == 1349; }

namespace {

class FieldSound : public m2test::SoundSystemTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartSound();
    if (HasFatalFailure()) return;
    SNDi_SharedWork->playerStatus = 0xFFFF;
    StartGameSystem();
  }
  void Playing(s32 bgm) {
    FieldSnd_SendRequest(fs_, FSND_REQ_PLAY, bgm, 0, 0);
    ASSERT_TRUE(RunIdle());
    ASSERT_EQ(fs_->state, FSND_STATE_PLAYING);
    ASSERT_EQ(QJL_SndBGMGetID(), bgm);
  }
  // Runs an event's callback until it ends; the number of runs.
  int RunEvent(GameEvent *e, int max = 3000) {
    for (int runs = 1; runs <= max; runs++) {
      if (e->callback(e, &e->seq, e->work)) return runs;
      Frame();
    }
    return -1;
  }
};

TEST_F(FieldSound, TheQueueHoldsTenAndTheNextMusicIsPredicted) {
  for (s32 i = 0; i < 11; i++) FieldSnd_SendRequest(fs_, FSND_REQ_PLAY, 100 + i, 0, 0);
  EXPECT_TRUE(FieldSnd_IsBusy(fs_));
  EXPECT_EQ(FieldSnd_GetNowBGM(fs_), 109) << "the eleventh was dropped";
  // A request the state does not take is dropped: Init takes no fade-in.
  FieldSound::TearDown();
  FieldSound::SetUp();
  FieldSnd_SendRequest(fs_, FSND_REQ_FADE_IN, 0, 0, 10);
  EXPECT_FALSE(FieldSnd_IsBusy(fs_));
}

TEST_F(FieldSound, PushAndPopAcrossTheStack) {
  Playing(1);
  FieldSnd_SendRequest(fs_, FSND_REQ_PUSH, 0, 2, 0);
  FieldSnd_SendRequest(fs_, FSND_REQ_POP, 0, 0, 0);
  EXPECT_EQ(FieldSnd_BGMGetStackIndex(fs_), 0) << "a queued push and pop cancel";
  Frame();  // the push in hand
  EXPECT_EQ(FieldSnd_BGMGetStackIndex(fs_), 0);
  ASSERT_TRUE(RunIdle());
  EXPECT_EQ(fs_->pushDepth, 0);
  EXPECT_EQ(fs_->currentBGM, 1);
  EXPECT_EQ(fs_->state, FSND_STATE_PLAYING);
  EXPECT_EQ(QJL_SndBGMStack_GetDepth(), 0);
  // Pushed once; a second push changes nothing, in the system or in the
  // prediction.
  FieldSnd_SendRequest(fs_, FSND_REQ_PUSH, 0, 0, 0);
  ASSERT_TRUE(RunIdle());
  EXPECT_EQ(fs_->pushDepth, 1);
  EXPECT_EQ(fs_->state, FSND_STATE_INIT);
  EXPECT_EQ(QJL_SndBGMStack_GetDepth(), 1);
  FieldSnd_BGMPush(fs_);
  EXPECT_EQ(fs_->pushDepth, 1);
  FieldSnd_SendRequest(fs_, FSND_REQ_PLAY, 2, 0, 0);
  FieldSnd_SendRequest(fs_, FSND_REQ_PUSH, 0, 0, 0);
  FieldSnd_SendRequest(fs_, FSND_REQ_POP, 0, 0, 0);
  EXPECT_EQ(FieldSnd_GetNowBGM(fs_), 1);
  FieldSnd_Release(fs_, gd_);
  EXPECT_EQ(fs_->pushDepth, 0);
  EXPECT_EQ(QJL_SndBGMStack_GetDepth(), 0);
  EXPECT_FALSE(FieldSnd_IsBusy(fs_));
  EXPECT_EQ(QJL_SndBGMGetID(), 0);
}

TEST_F(FieldSound, AChangeFadesOutLoadsWithTheStepLoaderAndFadesIn) {
  Playing(1);
  FieldSnd_SendRequest(fs_, FSND_REQ_CHANGE, 1, 10, 10);
  Frame();
  EXPECT_FALSE(FieldSnd_IsBusy(fs_)) << "the playing music is not changed";
  EXPECT_FALSE(QJL_SndBGMIsFading());
  FieldSnd_SendRequest(fs_, FSND_REQ_CHANGE, 2, 4, 3);
  Frame();
  EXPECT_EQ(fs_->state, FSND_STATE_CHANGE_OUT);
  EXPECT_TRUE(FieldSnd_IsBGMChanging(fs_));
  gd_->saveInProgress = 1;  // events paused: the change waits
  for (int i = 0; i < 10; i++) Frame();
  EXPECT_EQ(fs_->state, FSND_STATE_CHANGE_OUT);
  gd_->saveInProgress = 0;
  ASSERT_TRUE(RunIdle());
  EXPECT_EQ(fs_->state, FSND_STATE_PLAYING);
  EXPECT_EQ(fs_->currentBGM, 2);
  EXPECT_EQ(QJL_SndBGMGetID(), 2);
  EXPECT_TRUE(QJL_SndBGMIsPlaying());
}

TEST_F(FieldSound, AZoneChangeWhileCyclingFadesInOverSixtyFrames) {
  Playing(1);
  gd_->festivalMission = 1;  // the zone's music is the festival's
  for (u32 cycling : {1u, 0u}) {
    GameData_GetPlayerState(gd_)->exState = cycling;
    FieldSnd_ChangeZoneBGM(fs_, gd_, 7);
    EXPECT_EQ(fs_->queue[fs_->queueHead].fadeInFrames, cycling ? 60 : 0);
    EXPECT_EQ(FieldSnd_GetNowBGM(fs_), 1227);
    if (!cycling) break;
    for (int i = 0; i < 3000 && fs_->state != FSND_STATE_CHANGE_FINISH; i++) Frame();
    ASSERT_EQ(fs_->state, FSND_STATE_CHANGE_FINISH);
    QVS_SndSeqPlayer *p = QJL_SndBGMGetHandle()->player;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->fader.target >> 8, 127);
    EXPECT_EQ(p->fader.frames, 60);
    EXPECT_TRUE(QJL_SndBGMIsFading());
    ASSERT_TRUE(RunIdle());
    EXPECT_EQ(QJL_SndBGMGetID(), 1227);
    Playing(1);
  }
  // Excluded zones have no festival music.
  EXPECT_EQ(GetZoneBGMOverrideID(gd_, 52), -1);
  EXPECT_EQ(GetZoneBGMOverrideID(gd_, 7), 1227);
  EXPECT_TRUE(GameData_IsZoneBGMOverriden(gd_, 7));
}

TEST_F(FieldSound, LoopedAmbienceWaitsForThePop) {
  Playing(1);
  FieldSnd_SendRequest(fs_, FSND_REQ_PUSH, 0, 0, 0);
  ASSERT_TRUE(RunIdle());
  ASSERT_EQ(fs_->ambienceStopBits, 1u);
  gSounds.clear();
  FieldSnd_PlayAmbience(fs_, 1349);
  EXPECT_EQ(fs_->ambienceSeq[0], 1349);
  FieldSnd_PlayAmbience(fs_, 1350);
  EXPECT_TRUE(gSounds.empty()) << "remembered, not heard";
  FieldSnd_PlayAmbience(fs_, 1351);
  EXPECT_EQ(gSounds, (std::vector<u16>{1351})) << "not ambience: it plays";
  gSounds.clear();
  FieldSnd_SendRequest(fs_, FSND_REQ_POP, 0, 0, 0);
  ASSERT_TRUE(RunIdle());
  EXPECT_EQ(fs_->ambienceStopBits, 0u);
  EXPECT_EQ(gSounds, (std::vector<u16>{1349})) << "the looped one starts, the one-shot one was not remembered";
  FieldSnd_StopAmbience(fs_, 1349);
  EXPECT_EQ(fs_->ambienceSeq[0], 0xFFFF);
  EXPECT_FALSE(FieldSnd_ResumeAmbience(fs_, 1));
}

TEST_F(FieldSound, OnlyListedSoundsWithAllTheirDataStartWhileMusicLoads) {
  EXPECT_TRUE(FieldSnd_CanPlaySeqWhileLoading(1351)) << "resident";
  EXPECT_FALSE(FieldSnd_CanPlaySeqWhileLoading(2)) << "listed but not loaded";
  ASSERT_TRUE(QJL_SndBGMPlay(2, 0xFFFF));
  EXPECT_TRUE(FieldSnd_CanPlaySeqWhileLoading(2));
  ASSERT_TRUE(QJL_SndBGMPlay(1, 0xFFFF));
  EXPECT_FALSE(FieldSnd_CanPlaySeqWhileLoading(1)) << "loaded but not listed";
  FieldSnd_DuckVolume(fs_, sys_.iss);
  EXPECT_EQ(fs_->fader->targetVolume, 64);
  EXPECT_EQ(fs_->fader->fadeFrames, 6);
  FieldSnd_RestoreVolume(fs_, sys_.iss);
  EXPECT_EQ(fs_->fader->targetVolume, 127);
}

TEST_F(FieldSound, MusicEventsSendTheirRequestsAndWait) {
  Playing(1);
  // Pop-all at depth 0 sends nothing and ends on its second run.
  EXPECT_EQ(RunEvent(EventBGMPopAll_Create(&sys_, 9)), 2);
  EXPECT_FALSE(FieldSnd_IsBusy(fs_));
  // The battle music pushes the field's, then plays once the push is done.
  EXPECT_GT(RunEvent(EventBattleBGMPlay_Create(&sys_, 2)), 2);
  ASSERT_TRUE(RunIdle());
  EXPECT_EQ(fs_->pushDepth, 1);
  EXPECT_EQ(fs_->currentBGM, 2);
  // With music pushed, a second battle music fades out instead of pushing.
  GameEvent *e = EventBattleBGMPlay_Create(&sys_, 1);
  e->callback(e, &e->seq, e->work);
  EXPECT_EQ(fs_->queue[fs_->queueHead].type, FSND_REQ_FADE_OUT);
  ASSERT_GT(RunEvent(e), 0);
  ASSERT_TRUE(RunIdle());
  EXPECT_EQ(fs_->pushDepth, 1);
  // Pop-all at index 1: one pop with the fade-in.
  GameEvent *all = EventBGMPopAll_Create(&sys_, 9);
  all->callback(all, &all->seq, all->work);
  EXPECT_EQ(fs_->queue[fs_->queueHead].type, FSND_REQ_POP);
  EXPECT_EQ(fs_->queue[fs_->queueHead].fadeInFrames, 9);
  ASSERT_TRUE(RunIdle());
  EXPECT_EQ(fs_->pushDepth, 0);
  EXPECT_EQ(fs_->currentBGM, 1) << "the field's music is back";
  EXPECT_EQ(QJL_SndBGMGetID(), 1);
  // The fade-out event never waits: its requests stay queued.
  EXPECT_EQ(RunEvent(CreateBGMFadeOutEvent(&sys_, 3)), 1);
  EXPECT_TRUE(FieldSnd_IsBusy(fs_));
  EXPECT_EQ(FieldSnd_GetNowBGM(fs_), (s32)FIELD_SND_SILENT_BGM);
  // The fade-stop event releases everything at its end.
  EXPECT_GT(RunEvent(EventBGMFadeStop_Create(&sys_, 2)), 3);
  EXPECT_EQ(fs_->state, FSND_STATE_INIT);
  EXPECT_EQ(QJL_SndBGMGetID(), 0);
}

} // namespace
