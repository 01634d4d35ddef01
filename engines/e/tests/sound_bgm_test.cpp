// Music scenes over the sound cases' archive: what a scene loads between
// which heap levels and what it plays, the field path's same-music rule,
// fades, the scheduled change's frames, pausing and the voice-chat volume.
#include <utility>

#include "sound_fixture.h"

using namespace QZ_NS;
using etest::SoundTest;

namespace e_sound_bgm_test {

using etest::gAsserts;
using namespace etest;

class SoundBgmTest : public SoundTest {
 protected:
  static u32 Level(u32 n) { return W()->heapLevel[n]; }
  // The field music of the map announced, then the field scene.
  static void EnterField(u16 seq) {
    Sound_SetFieldBGM(seq);
    EXPECT_TRUE(Sound_SetSceneAndPlayBGM(SOUND_SCENE_FIELD, seq, 1));
  }
};

TEST_F(SoundBgmTest, CommonScenesStopLoadAboveLevelTwoAndPlay) {
  // Scene 3 loads group 13; 73 is kept as a sub-scene but takes the same
  // road; 18 has no data (reported) and still plays.
  const struct {
    u8 scene;
    u8 mainScene, subScene;
    u32 asserts;
  } cases[] = {{3, 3, 0, 0}, {73, 0, 73, 0}, {18, 18, 0, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.scene);
    InitSoundData(voice_, &options_);
    gAsserts = 0;
    const u32 resident = Level(1);
    EXPECT_TRUE(Sound_SetSceneAndPlayBGM(c.scene, kMusic, 0));
    EXPECT_EQ(W()->scene, c.mainScene);
    EXPECT_EQ(W()->subScene, c.subScene);
    EXPECT_EQ(Level(2), resident + 1);
    EXPECT_EQ(Level(3), resident + 2);
    EXPECT_EQ(SeqOn(SOUND_HANDLE_BGM), kMusic);
    EXPECT_EQ(Sound_GetCurrentBGM(), kMusic);
    EXPECT_EQ(Sound_GetState(), (u32)SOUND_STATE_STARTED);
    EXPECT_EQ(gAsserts, c.asserts);
    Frames(1);
    EXPECT_EQ(Sound_GetState(), (u32)SOUND_STATE_PLAYING);
  }
}

TEST_F(SoundBgmTest, TheSameSceneAgainAndScenesWithoutARoadReturnZero) {
  EXPECT_TRUE(Sound_SetSceneAndPlayBGM(3, kMusic, 0));
  const u32 level3 = Level(3);
  EXPECT_FALSE(Sound_SetSceneAndPlayBGM(3, kEffect, 0));
  EXPECT_EQ(SeqOn(SOUND_HANDLE_BGM), kMusic);
  EXPECT_EQ(Level(3), level3);
  // 26 is recorded, loads nothing, and a second request stops at once.
  EXPECT_FALSE(Sound_SetSceneAndPlayBGM(26, kMusic, 0));
  EXPECT_EQ(W()->scene, 26);
  EXPECT_FALSE(Sound_SetSceneAndPlayBGM(26, kMusic, 0));
  EXPECT_EQ(gAsserts, 0u);
  // A table entry of nothing is reported.
  EXPECT_FALSE(sub_02004B24(0));
  EXPECT_FALSE(sub_02004B24(76));
  EXPECT_EQ(gAsserts, 2u);
}

TEST_F(SoundBgmTest, TheFieldLoadsItsBankBelowItsGroupAndItsWavesAbove) {
  const u32 resident = Level(1);
  EnterField(kField);
  EXPECT_EQ(SeqOn(SOUND_HANDLE_FIELD), kField);
  EXPECT_EQ(W()->fieldVolume, 128u);
  EXPECT_EQ(W()->fieldReloadNeeded, 0);
  for (u32 l = 2; l <= 4; l++) EXPECT_EQ(Level(l), resident + l - 1) << l;
  EXPECT_EQ(Sound_GetSysFlags()->fieldStopDone, 1u);
  // The same music again, unpaused: nothing changes.
  Frames(1);
  Sound_SetScene(1);
  EXPECT_TRUE(Sound_SetSceneAndPlayBGM(SOUND_SCENE_FIELD, kField, 1));
  EXPECT_EQ(Sound_GetState(), (u32)SOUND_STATE_PLAYING);
  // With 1013 scheduled it starts again.
  Sound_SetScene(1);
  QJX_SetCurrentPlayingBGM(1013);
  EXPECT_TRUE(Sound_SetSceneAndPlayBGM(SOUND_SCENE_FIELD, kField, 1));
  EXPECT_EQ(Sound_GetState(), (u32)SOUND_STATE_STARTED);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(SoundBgmTest, APausedFieldMusicResumesWithAFadeIn) {
  EnterField(kField);
  Frames(1);
  // An opponent's music pauses the field's.
  EXPECT_TRUE(Sound_SetSceneAndPlayBGM(5, kMusic, 0));
  EXPECT_EQ(W()->fieldBgmPaused, 1);
  EXPECT_EQ(SeqOn(SOUND_HANDLE_BGM), kMusic);
  // Back on the field with the same music: resumed, faded in over 40.
  EXPECT_TRUE(Sound_SetSceneAndPlayBGM(SOUND_SCENE_FIELD, kField, 1));
  EXPECT_EQ(W()->fieldBgmPaused, 0);
  EXPECT_EQ(SeqOn(SOUND_HANDLE_FIELD), kField);
  EXPECT_EQ(Sound_GetCurrentBGM(), kField);
  EXPECT_EQ(QJX_SndGetFadeTimer(), 40);
  EXPECT_EQ(Sound_GetState(), (u32)SOUND_STATE_FADING_IN);
  EXPECT_EQ(W()->fieldReloadNeeded, 0);
  Frames(40);
  EXPECT_EQ(Sound_GetState(), (u32)SOUND_STATE_PLAYING);
}

TEST_F(SoundBgmTest, AFieldMusicWithoutABankTakesTheWavesOfTheOneAsked) {
  Sound_SetFieldBGM(kNoBankField);
  EXPECT_TRUE(Sound_SetSceneAndPlayBGM(SOUND_SCENE_FIELD, kField, 1));
  EXPECT_EQ(SeqOn(SOUND_HANDLE_FIELD), kField);
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(SoundBgmTest, MusicOnAnotherPlayerIsRefused) {
  for (u16 seq : {(u16)kCry, (u16)kEffect, (u16)0}) {
    EXPECT_FALSE(PlayBGM(seq)) << seq;
  }
  EXPECT_EQ(gAsserts, 3u);
  // Temporary music only in the field and only for player 7.
  EXPECT_FALSE(sub_02005E44(kMusic));
  EnterField(kField);
  EXPECT_FALSE(sub_02005E44(kField));
  EXPECT_EQ(gAsserts, 5u);
  EXPECT_TRUE(sub_02005E44(kMusic));
  EXPECT_EQ(SeqOn(SOUND_HANDLE_BGM), kMusic);
  EXPECT_EQ(SeqOn(SOUND_HANDLE_FIELD), kField);
  EXPECT_EQ(Sound_GetCurrentBGM(), kMusic);
}

TEST_F(SoundBgmTest, AScheduledChangeStartsInTheDelaysFrameAfterTheFade) {
  EXPECT_TRUE(Sound_SetSceneAndPlayBGM(3, kMusic, 0));
  Frames(1);
  QJX_NowStartMusicId(kMusic, 2, 3, 0);
  EXPECT_EQ(Sound_GetCurrentBGM(), 0);
  EXPECT_EQ(Sound_GetNextBGM(), kMusic);
  Settle();
  qvssndtest::TakeRecorded();
  // Timer 2, 1, 0 (the first frame at 0), then two more.
  const u32 states[] = {SOUND_STATE_CHANGE, SOUND_STATE_CHANGE, SOUND_STATE_CHANGE, SOUND_STATE_STARTED};
  bool started = false;
  for (u32 want : states) {
    Frames(1);
    EXPECT_EQ(Sound_GetState(), want);
    // The runner never marks a player as playing, so the middleware lets a
    // started player go once its start is answered: the start sent is what
    // shows the music began, and only in the last frame.
    for (const auto &c : qvssndtest::TakeRecorded())
      if (c.id == SND_COMMAND_PREPARE_SEQ) started = want == SOUND_STATE_STARTED;
  }
  EXPECT_TRUE(started);
  EXPECT_EQ(Sound_GetCurrentBGM(), kMusic);
  // The fade variant fades the new music in over its own length.
  QJX_FadeStartMusicId(kMusic, 1, 0, 6, 0);
  Frames(1);
  EXPECT_EQ(Sound_GetState(), (u32)SOUND_STATE_FADING_IN);
  EXPECT_EQ(QJX_SndGetFadeTimer(), 6);
}

TEST_F(SoundBgmTest, AFadeOutDuringAFadeInKeepsItsTimerAndSequenceZeroFadesNothing) {
  QJX_SndStartFadeInBGM(127, 10, 0);  // nothing current: nothing happens
  EXPECT_EQ(QJX_SndGetFadeTimer(), 0);
  EXPECT_EQ(Sound_GetState(), (u32)SOUND_STATE_STOPPED);
  EXPECT_TRUE(Sound_SetSceneAndPlayBGM(3, kMusic, 0));
  QJX_SndStartFadeInBGM(127, 10, 0);
  QJX_SndStartFadeOutBGM(0, 5);
  EXPECT_EQ(QJX_SndGetFadeTimer(), 10);
  EXPECT_EQ(Sound_GetState(), (u32)SOUND_STATE_FADING_OUT);
  Frames(10);
  EXPECT_EQ(Sound_GetState(), (u32)SOUND_STATE_PLAYING);
}

TEST_F(SoundBgmTest, PausingTakesPlayersOneAndSevenOnly) {
  EXPECT_TRUE(Sound_SetSceneAndPlayBGM(3, kMusic, 0));
  sub_020053A8(3, 1);
  EXPECT_EQ(W()->fieldBgmPaused, 0);
  EXPECT_EQ(W()->musicBgmPaused, 0);
  sub_020053A8(7, 1);
  EXPECT_EQ(W()->musicBgmPaused, 1);
  Sound_SetCurrentBGM(0);
  sub_020053A8(7, 0);
  EXPECT_EQ(W()->musicBgmPaused, 0);
  EXPECT_EQ(Sound_GetCurrentBGM(), kMusic);  // the resumed music is current again
  StopBGM(kMusic, 0);
  EXPECT_EQ(Sound_GetCurrentBGM(), 0);
  EXPECT_EQ(Sound_GetState(), (u32)SOUND_STATE_STOPPED);
}

TEST_F(SoundBgmTest, SubScenesLoadAboveTheFieldsWavesAndKeepTheMusic) {
  EnterField(kField);
  const u32 waves = Level(4);
  const u32 before = Free();
  EXPECT_TRUE(Sound_SetSceneAndPlayBGM(51, kMusic, 0));
  EXPECT_EQ(W()->scene, SOUND_SCENE_FIELD);
  EXPECT_EQ(W()->subScene, 51);
  EXPECT_EQ(Level(5), waves + 1);
  EXPECT_LT(Free(), before);
  EXPECT_EQ(SeqOn(SOUND_HANDLE_FIELD), kField);
  EXPECT_EQ(SeqOn(SOUND_HANDLE_BGM), -1);
  Sound_LoadHeapStateBGMAndResetSubScene();
  EXPECT_EQ(W()->subScene, 0);
  EXPECT_GT(Free(), before - 1);
}

TEST_F(SoundBgmTest, VoiceChatStartsMusicAndCriesAtAFifthOfTheirVolume) {
  // The music's archive volume is 110 (22 in a chat); a cry counts as 127
  // (25) whatever its own.
  for (bool chat : {false, true}) {
    SCOPED_TRACE(chat);
    InitSoundData(voice_, &options_);
    gVoiceChat = chat;
    ASSERT_TRUE(Sound_SetSceneAndPlayBGM(3, kMusic, 0));
    EXPECT_EQ(QJX_GetSoundHandle(SOUND_HANDLE_BGM)->player->initVolume, chat ? 22 : 110);
    ASSERT_TRUE(Sound_StartSeq(SOUND_HANDLE_CRY, -1, -1, -1, kCry, 0));
    Sound_ApplyHandleVolume(kCry, SOUND_HANDLE_CRY);
    EXPECT_EQ(QJX_GetSoundHandle(SOUND_HANDLE_CRY)->player->initVolume, chat ? 25 : 90);
  }
  // Initial volumes are kept within 0-127.
  for (auto [asked, set] : {std::pair{200, 127}, {-5, 0}, {64, 64}}) {
    QJX_SndHandleSetInitialVolume(SOUND_HANDLE_BGM, asked);
    EXPECT_EQ(QJX_GetSoundHandle(SOUND_HANDLE_BGM)->player->initVolume, set) << asked;
  }
}

} // namespace e_sound_bgm_test
