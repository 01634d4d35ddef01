// Music, scenes, effects, cries and fanfares over the kit's sound archive:
// cry 2 on player 0, music 3 and 4 on player 7, field music 5 on player 1
// (bank 701), fanfare 6 on player 2 and effect 7 on player 3, and field
// musics 8 (bank 703) and 9 (of neither field bank).
#include <algorithm>
#include <vector>

#include "qvssnd/qvssnd_testing.h"
#include "testsupport/wait.h"

#include "f/heap.h"
#include "f/math_util.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/sound_system.h"
#include "f/sound_waveout.h"
#include "f/small_save_blocks.h"
#include "f/voskel_sprite_data.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "fkit.h"
#include "system_fixture.h"

using namespace QZ_NS;
using ftest::SystemTest;

namespace ftest {
extern u32 gAsserts;
}

namespace f_sound_bgm_test {
bool gVoiceChat;
}
extern "C" BOOL __wrap__ZN3kov26CommSys_IsVoiceChatEnabledEv(void) { return f_sound_bgm_test::gVoiceChat; }

namespace f_sound_bgm_test {

using ftest::gAsserts;

enum : u16 { kMusic = 3, kOtherMusic = 4, kFieldMusic = 5, kFanfare = 6, kEffect = 7 };
enum : u16 { kOtherFieldMusic = 8, kNoFieldBankMusic = 9 };

class SoundMusicTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    InitSystem();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitFile(fkit::kSoundArchivePath);
    cry_ = TislouthCry{};
    options_ = 0;
    SoundSystem_Init(&cry_, &options_);
    gAsserts = 0;
    gVoiceChat = false;
  }
  void TearDown() override {
    gVoiceChat = false;
    qvssndtest::UseDriver();
    SystemTest::TearDown();
  }
  template <typename T>
  static T &Param(u32 id) {
    return *(T *)SoundSystem_GetParam(id);
  }
  static int SeqOn(u32 handle) { return QVS_SndPlayerGetSeqNo(SoundSystem_GetSoundHandle(handle)); }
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
  // The track pitches sent: {track mask, pitch}.
  static std::vector<std::pair<u64, s64>> Pitches() {
    QVS_SndMain();
    std::vector<std::pair<u64, s64>> v;
    for (const auto &c : Sent())
      if (c.id == SND_COMMAND_TRACK_PARAM && c.arg[2] == 12) v.push_back({c.arg[1], (s64)(s16)c.arg[3]});
    return v;
  }
  static TislouthCry cry_;
  static Options options_;
};
TislouthCry SoundMusicTest::cry_;
Options SoundMusicTest::options_;

TEST_F(SoundMusicTest, SequenceParametersComeFromTheArchive) {
  EXPECT_EQ(Sound_GetPlayerForSequence(kMusic), 7u);
  EXPECT_EQ(Sound_GetPlayerForSequence(kFieldMusic), 1u);
  EXPECT_EQ(Sound_GetPlayerForSequence(0), 255u);
  EXPECT_EQ(Sound_GetPlayerForSequence(1), 255u) << "absent";
  EXPECT_EQ(Sound_GetPlayerForSequence(900), 255u) << "past the table";
  EXPECT_EQ(Sound_GetBankIDFromSequenceID(kFieldMusic), 701);
  EXPECT_EQ(Sound_GetBankIDFromSequenceID(900), 0);
}

TEST_F(SoundMusicTest, MusicStartsOnItsPlayerOnlyForPlayersOneAndSeven) {
  EXPECT_TRUE(Sound_PlayBGM(kMusic));
  EXPECT_EQ(SeqOn(7), kMusic);
  EXPECT_EQ(Sound_Impl_GetCurrentBGM(), kMusic);
  // The field music loads its bank when asked to and plays on handle 0; a
  // field music of neither field bank is reported and still starts.
  struct FieldCase {
    u16 seq;
    u32 asserts;
  } const fieldCases[] = {{kOtherFieldMusic, 0}, {kNoFieldBankMusic, 1}, {kFieldMusic, 0}};
  for (const FieldCase &c : fieldCases) {
    gAsserts = 0;
    Sound_SetFieldBGM(c.seq);
    Sound_SetFieldBGMBankState(1);
    EXPECT_TRUE(Sound_PlayBGM(c.seq)) << c.seq;
    EXPECT_EQ(SeqOn(0), c.seq);
    EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_FIELD_BANK_STATE), 0) << c.seq;
    EXPECT_EQ(gAsserts, c.asserts) << "bank " << Sound_GetBankIDFromSequenceID(c.seq);
  }
  // A fanfare's or an effect's sequence is refused as music.
  for (u16 seq : {(u16)kFanfare, (u16)kEffect, (u16)2}) {
    gAsserts = 0;
    EXPECT_FALSE(Sound_PlayBGM(seq)) << seq;
    EXPECT_EQ(gAsserts, 1u) << seq;
    EXPECT_EQ(Sound_Impl_GetCurrentBGM(), kFieldMusic) << seq;
  }
  Sound_StopBGM(kFieldMusic, 0);
  EXPECT_EQ(Sound_Impl_GetCurrentBGM(), 0);
  EXPECT_EQ(SeqOn(0), -1);
}

TEST_F(SoundMusicTest, ScenesStoreTheirIdsAndRepeatNothing) {
  EXPECT_TRUE(Sound_SetSceneAndPlayBGM(3, kMusic, 0));
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_SCENE), 3);
  EXPECT_EQ(SeqOn(7), kMusic);
  EXPECT_FALSE(Sound_SetSceneAndPlayBGM(3, kOtherMusic, 0)) << "the same scene";
  EXPECT_EQ(SeqOn(7), kMusic);
  // A sub-scene leaves the scene and the music.
  EXPECT_TRUE(Sound_SetSceneAndPlayBGM(57, kOtherMusic, 0));
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_SCENE), 3);
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_SUB_SCENE), 57);
  EXPECT_EQ(SeqOn(7), kMusic);
  EXPECT_FALSE(Sound_SetSceneAndPlayBGM(57, kOtherMusic, 0));
  // A scene of 24 to 50 is stored and touches nothing; a scene clears the
  // sub-scene.
  EXPECT_TRUE(Sound_SetSceneAndPlayBGM(30, kOtherMusic, 0));
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_SCENE), 30);
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_SUB_SCENE), 0);
  EXPECT_EQ(SeqOn(7), kMusic);
}

TEST_F(SoundMusicTest, TheFieldKeepsItsPlayingMusicAndResumesItAfterBattle) {
  Sound_SetFieldBGM(kFieldMusic);
  ASSERT_TRUE(Sound_SetSceneAndPlayBGM(SOUND_SCENE_FIELD, kFieldMusic, 0));
  QVS_SndHandle *field = SoundSystem_GetSoundHandle(0);
  ASSERT_EQ(SeqOn(0), kFieldMusic);
  const u32 level = QVS_SndHeapGetCurrentLevel(SoundSystem_Get()->heap);
  // The field again with the same music: nothing reloads or restarts.
  Sound_SetScene(0);
  ASSERT_TRUE(Sound_SetSceneAndPlayBGM(SOUND_SCENE_FIELD, kFieldMusic, 0));
  EXPECT_EQ(SeqOn(0), kFieldMusic);
  EXPECT_EQ((u32)QVS_SndHeapGetCurrentLevel(SoundSystem_Get()->heap), level);
  // Battle music pauses the field music on handle 0.
  SNDi_SharedWork->playerStatus = 0xFFFF;
  ASSERT_TRUE(Sound_SetSceneAndPlayBGM(SOUND_SCENE_BATTLE, kMusic, 0));
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_FIELD_PAUSED), 1);
  EXPECT_EQ(SeqOn(0), kFieldMusic);
  EXPECT_EQ(SeqOn(7), kMusic);
  // Back on the field: resumed from silence over 40 frames.
  ASSERT_TRUE(Sound_SetSceneAndPlayBGM(SOUND_SCENE_FIELD, kFieldMusic, 0));
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_FIELD_PAUSED), 0);
  EXPECT_EQ(SeqOn(0), kFieldMusic);
  EXPECT_EQ(SeqOn(7), -1);
  EXPECT_EQ(Sound_Impl_GetCurrentBGM(), kFieldMusic);
  EXPECT_EQ(Param<u32>(SOUND_SYSTEM_PARAM_FADE_COUNTER), 40u);
  EXPECT_EQ(gAsserts, 0u);
  (void)field;
}

TEST_F(SoundMusicTest, FadesDoNotRestartAndPausesKeepToTheirPlayers) {
  ASSERT_TRUE(Sound_PlayBGM(kMusic));
  Sound_FadeOutBGM(0, 20);
  EXPECT_EQ(Param<u32>(SOUND_SYSTEM_PARAM_FADE_COUNTER), 20u);
  Param<u32>(SOUND_SYSTEM_PARAM_FADE_COUNTER) = 7;
  SoundSystem_SetState(SOUND_STATE_PLAYING);
  Sound_FadeOutBGM(0, 30);
  EXPECT_EQ(Param<u32>(SOUND_SYSTEM_PARAM_FADE_COUNTER), 7u) << "the running fade goes on";
  // The fade to the next music hands it to the state machine.
  Param<u32>(SOUND_SYSTEM_PARAM_FADE_COUNTER) = 0;
  EXPECT_TRUE(Sound_FadeToBGM(0, kOtherMusic, 2, 1, 12, 0));
  EXPECT_EQ(Sound_GetNextBGM(), kOtherMusic);
  EXPECT_EQ(Sound_Impl_GetCurrentBGM(), 0);
  // Two frames of fade and one of wait, counted in the same ticks.
  SoundSystem_Tick();
  EXPECT_EQ(SeqOn(7), kMusic);
  SoundSystem_Tick();
  EXPECT_EQ(SeqOn(7), kOtherMusic);
  EXPECT_EQ(Param<u32>(SOUND_SYSTEM_PARAM_FADE_COUNTER), 12u);
  // Only players 1 and 7 pause.
  Sound_SetBGMPlayerPaused(3, TRUE);
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_FIELD_PAUSED) | Param<u8>(SOUND_SYSTEM_PARAM_BGM_PAUSED), 0);
  Sound_SetBGMPlayerPaused(7, TRUE);
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_BGM_PAUSED), 1);
  Sound_SetCurrentBGM(0);
  Sound_SetBGMPlayerPaused(7, FALSE);
  EXPECT_EQ(Sound_Impl_GetCurrentBGM(), kOtherMusic) << "a resumed player's music is the current one";
}

TEST_F(SoundMusicTest, AFanfareHoldsTheMusicFifteenFramesPastItsEnd) {
  SNDi_SharedWork->playerStatus = 0xFFFF;
  ASSERT_TRUE(Sound_PlayBGM(kMusic));
  ASSERT_TRUE(Sound_PlayFanfare(kFanfare));
  EXPECT_EQ(SeqOn(2), kFanfare);
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_BGM_PAUSED), 1);
  QVS_SndMain();
  Sent();
  QVS_SndMain();
  EXPECT_TRUE(Sound_IsBGMPausedByFanfare());
  EXPECT_EQ(Param<u16>(SOUND_SYSTEM_PARAM_FANFARE_DELAY), 15) << "the delay waits while player 2 plays";
  // The fanfare over.
  QVS_SndPlayerStopSeq(SoundSystem_GetSoundHandle(2), 0);
  ASSERT_EQ(Sound_GetNumberOfPlayingSequencesForPlayer(2), 0);
  for (int i = 0; i < 15; i++) ASSERT_TRUE(Sound_IsBGMPausedByFanfare()) << i;
  EXPECT_FALSE(Sound_IsBGMPausedByFanfare());
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_BGM_PAUSED), 0);
  EXPECT_EQ(Sound_Impl_GetCurrentBGM(), kMusic);
}

TEST_F(SoundMusicTest, EffectsPlayOnTheirPlayersHandle) {
  EXPECT_TRUE(Sound_PlayEffect(kEffect));
  EXPECT_EQ(SeqOn(3), kEffect);
  EXPECT_EQ(Sound_IsEffectPlaying(kEffect), 1);
  EXPECT_TRUE(Sound_IsAnyEffectPlaying());
  Sound_StopAllEffects(0);
  EXPECT_EQ(SeqOn(3), -1);
  EXPECT_TRUE(Sound_PlayEffectOnPlayer(kEffect, 5));
  EXPECT_EQ(SeqOn(5), kEffect);
}

TEST_F(SoundMusicTest, CryNumbersFormsAndTheSecondCry) {
  struct Case {
    u16 species;
    u8 form;
    int bank;
  } cases[] = {{25, 0, 25}, {0, 0, 1}, {500, 0, 1}, {492, 1, 494}, {494, 0, 494}};
  for (const Case &c : cases) {
    ASSERT_TRUE(Sound_PlayVoskelCry(c.species, c.form)) << c.species;
    EXPECT_EQ(SeqOn(1), 2) << c.species;
  }
  // Species 492 in form 0 has no bank in the kit: refused, not cry 494.
  EXPECT_FALSE(Sound_PlayVoskelCry(492, 0));
  // An echo flag left set sends the plain cry to handle 8, cutting nothing.
  ASSERT_TRUE(Sound_PlayVoskelCry(25, 0));
  Param<u8>(SOUND_SYSTEM_PARAM_ECHO_NEXT) = 1;
  ASSERT_TRUE(Sound_PlayVoskelCry(1, 0));
  EXPECT_EQ(SeqOn(1), 2);
  EXPECT_EQ(SeqOn(8), 2);
  // A plain cry on handle 1 cuts the others when two are not allowed.
  Param<u8>(SOUND_SYSTEM_PARAM_ECHO_NEXT) = 0;
  ASSERT_TRUE(Sound_PlayVoskelCry(1, 0));
  EXPECT_EQ(SeqOn(8), -1);
}

TEST_F(SoundMusicTest, TheRecordedCrySpeciesFallsBackToItsDefaultCry) {
  TislouthCry *cry = TislouthCry_New(0);
  ASSERT_NE(cry, nullptr);
  std::vector<s8> samples(TISLOUTH_CRY_SAMPLES, 10);
  TislouthCry_StoreAudio(cry, samples.data());
  ASSERT_TRUE(TislouthCry_IsValid(cry));
  struct Case {
    u16 species;
    u32 mode;
    BOOL useDefault;
    bool recorded;
  } cases[] = {
      {441, 0, FALSE, true},
      {441, 0, TRUE, false},
      {441, 2, FALSE, false},  // the mode allows no recorded cry
      {25, 0, FALSE, false},
  };
  for (const Case &c : cases) {
    Sound_StopTislouthCry();
    Sound_StopVoskelCries(0);
    QVS_SndMain();
    Param<u8>(SOUND_SYSTEM_PARAM_PARROT_PLAYING) = 0;
    PlayCryWithParams(cry, c.mode, c.species, 0, 0, 100, c.useDefault, 0);
    EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_PARROT_PLAYING) != 0, c.recorded) << c.species << " " << c.mode;
    EXPECT_EQ(SeqOn(1) == 2, !c.recorded) << c.species << " " << c.mode;
  }
  Sound_StopTislouthCry();
  Heap_Free(cry);
}

TEST_F(SoundMusicTest, CryTypesSetPitchesAndEchoes) {
  struct Case {
    u32 type;
    std::vector<std::pair<u64, s64>> pitches;  // handle 1's, then handle 8's
    bool echo;
  } cases[] = {{0, {}, false}, {2, {{0xFFFF, 64}, {0xFFFF, 20}}, true}, {3, {{0xFFFF, 192}, {0xFFFF, 16}}, true},
               {5, {{0xFFFF, -224}}, false}, {6, {{0xFFFF, 44}, {0xFFFF, -64}}, true}};
  for (const Case &c : cases) {
    Sound_StopVoskelCries(0);
    QVS_SndMain();
    Sent();
    ASSERT_TRUE(Sound_PlayVoskelCryEx(c.type, 25, 0, 100, 0, 0)) << c.type;
    std::vector<std::pair<u64, s64>> seen;
    for (auto &p : Pitches())
      if (p.second != 0) seen.push_back(p);
    EXPECT_EQ(seen, c.pitches) << c.type;
    EXPECT_EQ(SeqOn(8) == 2, c.echo) << c.type;
    EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_ECHO_NEXT), c.echo ? 1 : 0) << c.type;
  }
  // A type past 14 plays nothing.
  Sound_StopVoskelCries(0);
  EXPECT_TRUE(Sound_PlayVoskelCryEx(15, 25, 0, 100, 0, 0));
  EXPECT_EQ(SeqOn(1), -1);
}

TEST_F(SoundMusicTest, ACryDurationEndsTheCry) {
  SNDi_SharedWork->playerStatus = 0xFFFF;
  ASSERT_TRUE(Sound_PlayVoskelCryEx(1, 25, 0, 100, 0, 0));
  ASSERT_NE(Param<void *>(SOUND_SYSTEM_PARAM_CRY_DURATION_TASK), nullptr);
  QVS_SndMain();
  Sent();
  for (int i = 0; i < 19; i++) SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_EQ(SeqOn(1), 2);
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_EQ(SeqOn(1), -1);
  EXPECT_EQ(Param<void *>(SOUND_SYSTEM_PARAM_CRY_DURATION_TASK), nullptr);
}

TEST_F(SoundMusicTest, DelayedCriesWaitInTheirSlots) {
  // A delay of 0 plays at once with its form; a stored one keeps no form.
  EXPECT_TRUE(Sound_PlayDelayedVoskelCryEx(0, 492, 0, 127, 0, 0, 1));
  EXPECT_EQ(SeqOn(1), 2);
  Sound_StopVoskelCries(0);
  EXPECT_TRUE(Sound_PlayDelayedVoskelCryEx(0, 492, 0, 127, 0, 3, 1));
  EXPECT_EQ(SoundSystem_Get()->delayedCries[0].species, 494) << "the sky form maps before storing";
  EXPECT_EQ(SeqOn(1), -1);
  // Without two cries slot 0 is always reused; with them the slots alternate.
  EXPECT_TRUE(Sound_PlayDelayedVoskelCryEx(0, 25, 0, 127, 0, 5, 0));
  EXPECT_EQ(SoundSystem_Get()->delayedCries[0].species, 25);
  Sound_Set2VoskelCriesAllowed(1);
  Sound_PlayDelayedVoskelCryEx(0, 1, 0, 127, 0, 5, 0);
  Sound_PlayDelayedVoskelCryEx(0, 441, 0, 127, 0, 5, 0);
  EXPECT_EQ(SoundSystem_Get()->delayedCries[0].species, 1);
  EXPECT_EQ(SoundSystem_Get()->delayedCries[1].species, 441);
  EXPECT_FALSE(Sound_PlayDelayedVoskelCryEx(0, 0, 0, 127, 0, 5, 0)) << "species 0 does nothing";
}

TEST_F(SoundMusicTest, TheRecordedCryPacksPlaysAndFallsBack) {
  // Samples -128..127 pack to nibbles of s / 16 + 8, low nibble first.
  s8 *wave = (s8 *)Sound_GetWaveBuffer();
  for (u32 i = 0; i < SOUND_TISLOUTH_WAVE_BUFFER; i++) wave[i] = (s8)(i % 2 ? -100 : 50);
  TislouthCry rec{};
  Sound_StoreRecordedTislouthCry(&rec);
  EXPECT_EQ(rec.valid, 1u);
  EXPECT_EQ(rec.samples[0], (u8)((-100 / 16 + 8) << 4 | (50 / 16 + 8)));
  // Chatter from packed byte 15.
  for (auto [b, want] : {std::pair{0xE0, 1u}, {0x1E, 2u}, {0x1D, 0u}}) {
    rec.samples[15] = (u8)b;
    EXPECT_EQ(Sound_GetChatterActivationParameter(&rec), want) << b;
  }
  // The saved cry plays on channel 14 instead of cry 441.
  cry_ = rec;
  ASSERT_TRUE(Sound_PlayVoskelCry(441, 0));
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_PARROT_PLAYING), 1);
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_CH14_ALLOCATED), 1);
  EXPECT_EQ(wave[0], (s8)((rec.samples[0] & 0x0F) * 16 - 128));
  EXPECT_EQ(SeqOn(1), -1);
  Sound_StopTislouthCry();
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_CH14_ALLOCATED), 0);
  // Disabled: the normal cry of species 441.
  Sound_DisableRecordedTislouthCry(1);
  EXPECT_TRUE(Sound_PlayTislouthCry(nullptr, 0, 127, 0));
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_PARROT_PLAYING), 0);
  EXPECT_EQ(SeqOn(1), 2);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(SoundMusicTest, VoiceChatCutsMusicAndCriesToAFifth) {
  gVoiceChat = true;
  SNDi_SharedWork->playerStatus = 0xFFFF;
  Sent();
  // The kit's music has archive volume 100 (20 in a chat); cries count as
  // 127 (25). Both ride on the next frame's player volume.
  ASSERT_TRUE(Sound_PlayBGM(kMusic));
  ASSERT_TRUE(Sound_PlayVoskelCry(25, 0));
  QVS_SndMain();
  std::vector<s16> sent;
  for (const auto &c : Sent())
    if (c.id == SND_COMMAND_PLAYER_PARAM && c.arg[1] == 6) sent.push_back((s16)c.arg[2]);
  const s16 full = SND_CalcDecibel(127);
  std::sort(sent.begin(), sent.end());
  std::vector<s16> want = {(s16)(SND_CalcDecibel(20) + 3 * full), (s16)(SND_CalcDecibel(25) + 3 * full)};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(sent, want);
}

} // namespace f_sound_bgm_test
