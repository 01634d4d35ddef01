// What the sound and fade commands share: the sound-effect players a script
// marks, the sub-event kinds of its sound changes and the native waits.
#pragma once
#include "base/qz_types.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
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

struct GameEvent;
BOOL EventVoskVoicePlay_Callback(GameEvent *event, int *seq, void *data);
int ScriptNative_SEWait(VM *vm, FieldScriptEnv *env);
int ScriptNative_MEWait(VM *vm, FieldScriptEnv *env);
int ScriptNative_VoiceWait(VM *vm, FieldScriptEnv *env);
int isSequenceNotPlaying(VM *vm, FieldScriptEnv *env);
int letBrightnessFinishAdjusting(VM *vm, FieldScriptEnv *env);
int ScriptNative_WaitFieldFade(VM *vm, FieldScriptEnv *env);

} // namespace QZ_NS
