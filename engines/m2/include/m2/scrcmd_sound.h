// Script commands for music, jingles, sound effects, cries and interactive
// music, and for the screens' fades and the season banner.
#pragma once
#include "base/qz_types.h"
#include "m2/script_env.h"
#include "m2/vm.h"

namespace QZ_NS {

struct ScriptWork;

// Sub-event kinds of the sound changes a script must undo.
enum : u32 { SCRIPT_SE_ME_PLAYBACK = 10, SCRIPT_SE_BGM_VOLUME = 12, SCRIPT_SE_BGM_PLAYBACK = 13 };

// The script's sound-effect players (0-4), one bit each.
void ScriptWork_SESyncStoppedPlayers(ScriptWork *work);
void ScriptWork_SESetSndBit(ScriptWork *work, u32 player);
void ScriptWork_SEStop(ScriptWork *work);
// 1 while a marked player is active; else clears the marks and answers 0.
BOOL ScriptWork_SEWait(ScriptWork *work);

// Closers of a script's open sound changes (finish event records).
BOOL FieldScriptSubEventFinish_MEPlayback(void *data, u32 *step);
BOOL ScriptWork_RestoreBgmVolumeEvent(void *data, u32 *step);
BOOL FieldScriptSubEventFinish_BGMPlayback(void *data, u32 *step);

struct GameEvent;
BOOL EventVoskVoicePlay_Callback(GameEvent *event, int *seq, void *data);
int ScriptNative_SEWait(VM *vm, FieldScriptEnv *env);
int ScriptNative_MEWait(VM *vm, FieldScriptEnv *env);
int ScriptNative_VoiceWait(VM *vm, FieldScriptEnv *env);
int isSequenceNotPlaying(VM *vm, FieldScriptEnv *env);
int letBrightnessFinishAdjusting(VM *vm, FieldScriptEnv *env);
int ScriptNative_WaitFieldFade(VM *vm, FieldScriptEnv *env);

u32 Scrcmd_Sound_BGMPlay(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMIsPlaying(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMChangeMap(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMPlayPush(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMWait(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMPush(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMPop(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_ISSSwitchEnable(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_ISSSwitchDisable(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_ISSSwitchQuery(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_SEPlay(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_SEStop(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_SEWait(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_MEPlay(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_MEWait(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_PVPlay(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_PVWait(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMPlayEx(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMChangeMapEx(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_VoskVoicePlay(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_FadeBgmVolume(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_RestoreBgmVolume(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMFadeOut(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMFadeOutAll(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMAmbienceResume(VM *vm, FieldScriptEnv *env);

u32 Scrcmd_Fade_FadeEx(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeExWait(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeInBlackQ(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeOutBlackQ(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeInWhiteQ(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeOutWhiteQ(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeWait(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeInBlackQ_01A8(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_CallSeasonBanner(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeInBlack(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeOutBlack(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeInWhite(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeOutWhite(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_CallFieldFadeOut(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_CallFieldFadeIn(VM *vm, FieldScriptEnv *env);

} // namespace QZ_NS
