// The sound and fade commands over the kit's sound archive: the events they
// start, the sub-event marks that undo what a script left open, the sound
// effect players a script waits for, and the fade waits.
#include "m2/scrcmd_sound.h"

#include <vector>

#include "m2/brightness.h"
#include "m2/fade.h"
#include "m2/field_fade_event.h"
#include "m2/field_snd.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/script_env.h"
#include "m2/script_msg.h"
#include "m2/script_work.h"
#include "m2/snd.h"
#include "m2/vosk_voice.h"

#include "scrcmd_fix.h"
#include "sound_system_fixture.h"

using namespace QZ_NS;

namespace {

// Returning FALSE means it never ends, so it can stand for a script that is still running.
// RunStarted returns before it would call this.
BOOL Idle(GameEvent *, int *, void *) { return FALSE; }

// Effect 1349 plays on player 1, 1350 on player 2 (the kit's archive).
constexpr u16 kEffectOnPlayer1 = 1349;
constexpr u16 kEffectOnPlayer2 = 1350;

// The idle event plays the running script. A command that starts an event makes that event current
// in place of script_, so comparing GSYS_GetNowEvent with script_ shows whether a command started
// one.
class ScrcmdSound : public m2test::SoundSystemTest {
 protected:
  void SetUp() override {
    SoundSystemTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so it has to be asked for
    // here before sys_ is used.
    if (HasFatalFailure()) return;
    // The sub-event marks are not reached through sys_ or work_, so they are cleared here for each
    // test to begin with none registered.
    FieldScriptSubEvent_ResetAll();
    script_ = GameEvent_Create(&sys_, nullptr, Idle, 0);
    GSYS_SetNowEvent(&sys_, script_);
    m2test::CreateCommandRun(&sys_, script_, &work_, &env_, &vm_);
  }
  void TearDown() override {
    m2test::FreeCommandRun(work_, env_, vm_);
    SoundSystemTest::TearDown();
  }
  u32 Run(VMCmdFunc cmd, std::initializer_list<u16> operands) {
    return m2test::RunCommand(vm_, env_, code_, cmd, operands);
  }
  // Runs the event a command put in front of the script until it ends.
  int RunStarted(int max = 3000) {
    // Gives 0 when nothing stands in front of the script, the number of callback calls when the
    // event ended, and -1 when it was still going after max calls. Callers that expect an event
    // therefore check for more than 0.
    GameEvent *e = GSYS_GetNowEvent(&sys_);
    if (e == script_) return 0;
    for (int runs = 1; runs <= max; runs++) {
      if (e->callback(e, &e->seq, e->work)) {
        // The work goes first because its pointer is read from the event.
        QJL_HeapFree(e->work);
        QJL_HeapFree(e);
        GSYS_SetNowEvent(&sys_, script_);
        return runs;
      }
      Frame();
    }
    return -1;
  }
  // Hands the finishers the same system, environment and work that the commands ran on, so they
  // see what the script left open.
  FieldScriptSubEventFinishWork Finish() {
    FieldScriptSubEventFinishWork w{};
    w.gameSystem = &sys_;
    w.env = env_;
    w.work = work_;
    return w;
  }
  // Bit n stands for sound effect player n: an effect on player 2 gives 1 << 2, which is 4.
  u8 Mask() { return *ScriptWork_GetSEBitMask(work_); }

  GameEvent *script_ = nullptr;
  ScriptWork *work_ = nullptr;
  FieldScriptEnv *env_ = nullptr;
  VM *vm_ = nullptr;
  std::vector<u8> code_;
};

// The marks carry over from row to row, so the order of the steps matters: each row gives the
// marks expected after its command and its event have run. BGMFadeOutAll sets the first mark, for
// example, and BGMAmbienceResume in the next row clears it.
TEST_F(ScrcmdSound, MusicCommandsMarkWhatAScriptMustUndoAndClearItAgain) {
  struct Step {
    VMCmdFunc cmd;
    std::vector<u16> operands;
    bool ambienceStopped, pushed, volumeLowered;
  } steps[] = {
      {Scrcmd_Sound_BGMPlay, {1100}, true, false, false},
      {Scrcmd_Sound_BGMChangeMap, {}, false, false, false},
      {Scrcmd_Sound_BGMFadeOutAll, {10}, true, false, false},
      {Scrcmd_Sound_BGMAmbienceResume, {}, false, false, false},
      {Scrcmd_Sound_BGMPush, {4}, false, true, false},
      {Scrcmd_Sound_BGMPop, {0, 6}, false, false, false},
      {Scrcmd_Sound_BGMPlayPush, {1100}, false, false, false},
      {Scrcmd_Sound_FadeBgmVolume, {40, 10}, false, false, true},
      {Scrcmd_Sound_RestoreBgmVolume, {10}, false, false, false},
  };
  int i = 0;
  for (const Step &s : steps) {
    code_.clear();
    u32 answer = 0;
    // Run takes an initializer list, which can't be made from a vector, so each operand count is
    // written out. A row may have two operands at most.
    switch (s.operands.size()) {
    case 0: answer = Run(s.cmd, {}); break;
    case 1: answer = Run(s.cmd, {s.operands[0]}); break;
    default: answer = Run(s.cmd, {s.operands[0], s.operands[1]}); break;
    }
    // Must be read before RunStarted, which makes the script current again. A command answers 1
    // when it started an event and 0 when the script can go on.
    const bool started = GSYS_GetNowEvent(&sys_) != script_;
    EXPECT_EQ(answer, started ? 1u : 0u) << i;
    EXPECT_GE(RunStarted(), 0) << i;
    EXPECT_EQ(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_BGM_PLAYBACK), s.ambienceStopped) << i;
    EXPECT_EQ(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_ME_PLAYBACK), s.pushed) << i;
    EXPECT_EQ(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_BGM_VOLUME), s.volumeLowered) << i;
    i++;
  }
}

TEST_F(ScrcmdSound, AScriptEndingAfterAPushGetsItsTuneBack) {
  FieldSnd_SendRequest(fs_, FSND_REQ_PLAY, 1, 0, 0);
  ASSERT_TRUE(RunIdle());
  EXPECT_EQ(Run(Scrcmd_Sound_BGMPush, {0}), 1u);
  ASSERT_GT(RunStarted(), 0);
  ASSERT_TRUE(RunIdle());
  EXPECT_EQ(fs_->pushDepth, 1);
  FieldScriptSubEventFinishWork w = Finish();
  u32 step = 0;
  int frames = 0;
  // The finisher is called once a frame and keeps its place in step, which has to start at 0. If
  // the limit is reached, the checks below fail.
  while (!FieldScriptSubEventFinish_MEPlayback(&w, &step) && frames < 3000) {
    Frame();
    frames++;
  }
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_ME_PLAYBACK));
  EXPECT_EQ(fs_->pushDepth, 0);
  EXPECT_EQ(fs_->currentBGM, 1);
  EXPECT_EQ(fs_->state, FSND_STATE_PLAYING);

  Run(Scrcmd_Sound_FadeBgmVolume, {20, 0});
  // The finisher above may have moved step on, so the next one gets a fresh start.
  step = 0;
  EXPECT_TRUE(ScriptWork_RestoreBgmVolumeEvent(&w, &step));
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_BGM_VOLUME));
  Run(Scrcmd_Sound_BGMPlay, {1100});
  RunStarted();
  EXPECT_TRUE(FieldScriptSubEventFinish_BGMPlayback(&w, &step));
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_BGM_PLAYBACK));
}

TEST_F(ScrcmdSound, SoundEffectsAreMarkedByTheirPlayerAndStoppedMarksClear) {
  Run(Scrcmd_Sound_SEPlay, {kEffectOnPlayer2});
  Run(Scrcmd_Sound_SEPlay, {kEffectOnPlayer2});
  EXPECT_EQ(Mask(), 1u << 2);  // one mark for two effects on one player
  EXPECT_EQ(Run(Scrcmd_Sound_SEWait, {}), 1u);
  EXPECT_EQ(vm_->nativeCallback, ScriptNative_SEWait);
  Run(Scrcmd_Sound_SEStop, {});
  EXPECT_EQ(Mask(), 0u);
  EXPECT_EQ(ScriptNative_SEWait(vm_, env_), 1);
  // A marked player no longer active is dropped before the next effect.
  *ScriptWork_GetSEBitMask(work_) = 1u << 3;
  // Nothing was played on player 3; its bit was set by hand. Had it stayed, the mask would be 8 +
  // 2 = 10 instead of 2.
  Run(Scrcmd_Sound_SEPlay, {kEffectOnPlayer1});
  EXPECT_EQ(Mask(), 1u << 1);
}

TEST_F(ScrcmdSound, FadeWaitsEndAtOnceWithoutAFadeAndTheBannerLeavesTheFrameToTheScript) {
  QJL_FadeCreate(0);
  EXPECT_EQ(Run(Scrcmd_Fade_FadeWait, {}), 1u);
  EXPECT_EQ(vm_->nativeCallback(vm_, env_), 1);
  EXPECT_EQ(Run(Scrcmd_Fade_CallSeasonBanner, {}), 0u);
  EXPECT_EQ(Run(Scrcmd_Fade_FadeWait, {}), 1u);
  EXPECT_EQ(vm_->nativeCallback(vm_, env_), 1);
  EXPECT_EQ(Run(Scrcmd_Fade_FadeEx, {3, 0, 16, 0xFFFF}), 0u);
  EXPECT_TRUE(QJL_FadeIsRunning());
  EXPECT_EQ(Run(Scrcmd_Fade_FadeExWait, {}), 1u);
  // The fade from FadeEx has had no update yet, so the wait answers 0 and the script would stay
  // blocked. The earlier waits answered 1 because no fade was running.
  EXPECT_EQ(vm_->nativeCallback(vm_, env_), 0);
  EXPECT_EQ(Run(Scrcmd_Fade_CallFieldFadeOut, {1, 0}), 1u);
  // The fade event ends once the fade above and its own brightness steps
  // have run in the frames' updates.
  GameEvent *fade = GSYS_GetNowEvent(&sys_);
  ASSERT_NE(fade, script_);
  EXPECT_EQ(fade->callback, FieldFadeEvent_Callback);
  BOOL ended = FALSE;
  // Updates both the brightness and the fade by hand after each call, since the event waits on
  // their progress. It was started while the FadeEx fade was still running, so it has to outlast
  // that one too.
  for (int i = 0; i < 100 && !ended; i++) {
    ended = fade->callback(fade, &fade->seq, fade->work);
    BrightnessController_Update();
    QJL_FadeUpdate();
  }
  EXPECT_TRUE(ended);
  EXPECT_FALSE(QJL_FadeIsRunning());
  // The script becomes current again first, so the system is not left pointing at a freed event.
  GSYS_SetNowEvent(&sys_, script_);
  GameEvent_Free(fade);
}

TEST_F(ScrcmdSound, TheJingleWaitBringsTheTuneBackInFrontOfTheScriptAndCriesAreWaitedFor) {
  EXPECT_EQ(Run(Scrcmd_Sound_MEWait, {}), 1u);
  EXPECT_EQ(vm_->nativeCallback, ScriptNative_MEWait);
  ASSERT_TRUE(RunIdle());
  EXPECT_EQ(ScriptNative_MEWait(vm_, env_), 1);
  EXPECT_NE(GSYS_GetNowEvent(&sys_), script_);  // the pop runs before the script goes on
  EXPECT_GT(RunStarted(), 0);

  EXPECT_EQ(Run(Scrcmd_Sound_PVPlay, {1, 0}), 1u);
  EXPECT_GT(RunStarted(), 0);
  EXPECT_EQ(Run(Scrcmd_Sound_PVWait, {}), 1u);
  // The wait is compared with the voice's actual state, so the check holds whether the cry is
  // still sounding (0) or already over (1).
  EXPECT_EQ(vm_->nativeCallback(vm_, env_), !VoskVoice_IsPlaying(GetScrEnvNowVskVoice(env_)));
}

} // namespace
