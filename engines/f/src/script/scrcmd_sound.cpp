// The commands over music, sound effects, cries and fanfares, their waits,
// the recorded parrot cry and the sound scenes: thin calls into the sound
// layer and the field's music rules.
#include "f/field_music.h"
#include "f/field_system.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"

namespace QZ_NS {

// Carries out the script commands for music, effects, cries, fanfares and the recorded cry by
// taking operands off the script and passing them to the sound layer. A command that returns FALSE
// lets the script run on, while one that returns TRUE yields. Waiting goes through
// ScriptContext_Pause with one of the small predicates below, which turns true once the sound in
// question is over. Playing and waiting are separate commands for effects, cries and fanfares, but
// the two fade commands start the fade and wait for it in one go.
enum : u32 {
  SOUND_SUB_SCENE_63 = 63,
  SOUND_SCENE_MUSIC_BOX = 22,
  SOUND_MUSIC_BOX_SEQUENCE = 1218,
  SOUND_PLAYER_FIELD_MUSIC = 1,
  SOUND_PLAYER_MUSIC = 7,
  BGM_FULL_VOLUME = 127,
};

namespace {

// The effect to watch comes from data[0], since a predicate gets nothing but the context.
// ScrCmd_WaitSE must therefore fill it before it pauses.
BOOL WaitSENone(ScriptContext *context) { return Sound_IsEffectPlaying((u16)context->data[0]) == 0; }
BOOL WaitCryNone(ScriptContext *) { return !Sound_IsVoskelCryPlaying(); }
BOOL WaitFanfareOver(ScriptContext *) { return !Sound_IsBGMPausedByFanfare(); }
BOOL WaitFadeOver(ScriptContext *) { return !Sound_IsFadeActive(); }

u32 CurrentMap(ScriptContext *context) { return (u32)context->fieldSystem->location->mapId; }

}  // namespace

BOOL ScrCmd_PlaySE(ScriptContext *context) {
  Sound_PlayEffect(ScriptContext_GetVar(context));
  return FALSE;
}

BOOL ScrCmd_StopSE(ScriptContext *context) {
  Sound_StopEffect(ScriptContext_GetVar(context), 0);
  return FALSE;
}

BOOL ScrCmd_WaitSE(ScriptContext *context) {
  // Stored before the pause because WaitSENone reads it on later checks; anything else that writes
  // data[0] during the wait would change which effect is awaited.
  context->data[0] = ScriptContext_GetVar(context);
  ScriptContext_Pause(context, WaitSENone);
  return TRUE;
}

BOOL ScrCmd_PlayCry(ScriptContext *context) {
  const u16 species = ScriptContext_GetVar(context);
  ScriptContext_GetVar(context);  // the form: the cry is always form 0's
  Sound_PlayVoskelCry(species, 0);
  return FALSE;
}

BOOL ScrCmd_WaitCry(ScriptContext *context) {
  ScriptContext_Pause(context, WaitCryNone);
  return TRUE;
}

BOOL ScrCmd_PlayFanfare(ScriptContext *context) {
  Sound_PlayFanfare(ScriptContext_ReadHalfWord(context));
  return FALSE;
}

BOOL ScrCmd_WaitFanfare(ScriptContext *context) {
  ScriptContext_Pause(context, WaitFanfareOver);
  return TRUE;
}

BOOL ScrCmd_PlayMusic(ScriptContext *context) {
  Sound_PlayBGM(ScriptContext_ReadHalfWord(context));
  return FALSE;
}

BOOL ScrCmd_StopMusic(ScriptContext *context) {
  ScriptContext_ReadHalfWord(context);  // whatever plays stops, not the one named
  Sound_StopBGM(Sound_Impl_GetCurrentBGM(), 0);
  return FALSE;
}

BOOL ScrCmd_PlayDefaultMusic(ScriptContext *context) {
  // The field's music rules choose the track for the current map, so the script names none.
  Sound_PlayBGM(FieldBGM_GetEffective(context->fieldSystem, CurrentMap(context)));
  return FALSE;
}

BOOL ScrCmd_SetSpecialBGM(ScriptContext *context) {
  FieldBGM_SetOverride(context->fieldSystem, ScriptContext_ReadHalfWord(context));
  return FALSE;
}

BOOL ScrCmd_FadeOutBGM(ScriptContext *context) {
  // Volume comes first in the script, then frames. Separate statements fix that order, as C++
  // leaves the order of evaluating call arguments open.
  const u16 volume = ScriptContext_ReadHalfWord(context);
  const u16 frames = ScriptContext_ReadHalfWord(context);
  Sound_FadeOutBGM(volume, frames);
  ScriptContext_Pause(context, WaitFadeOver);
  return TRUE;
}

BOOL ScrCmd_FadeInBGM(ScriptContext *context) {
  // The script gives only the length of the fade; the target volume is fixed at 127.
  Sound_FadeInBGM(BGM_FULL_VOLUME, ScriptContext_ReadHalfWord(context), 0);
  ScriptContext_Pause(context, WaitFadeOver);
  return TRUE;
}

BOOL ScrCmd_SetBGMPlayerPaused(ScriptContext *context) {
  const u8 player = ScriptContext_ReadByte(context);
  const u8 paused = ScriptContext_ReadByte(context);
  // Only players 1 and 7 are passed on. With any other number the command does nothing, but both
  // bytes have been read by then, so the script stays in step.
  if (player == SOUND_PLAYER_FIELD_MUSIC || player == SOUND_PLAYER_MUSIC) Sound_SetBGMPlayerPaused(player, paused);
  return FALSE;
}

BOOL ScrCmd_SetBGM(ScriptContext *context) {
  Sound_SetBGM(SOUND_SCENE_FIELD, ScriptContext_ReadHalfWord(context));
  return FALSE;
}

BOOL ScrCmd_SetBGMFixed(ScriptContext *context) {
  Sound_SetBGMFixed(ScriptContext_ReadByte(context));
  return FALSE;
}

BOOL ScrCmd_CheckRecordedTislouthCryIsPlayable(ScriptContext *context) {
  // The answer is 1 or 0, judged on the cry held in the save data, the same record
  // ScrCmd_StoreRecordedTislouthCry fills.
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = (u16)(Sound_IsRecordedTislouthCryPlayable(SaveData_GetTislouthCry(context->fieldSystem->saveData)) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_TryRecordTislouthCry(ScriptContext *context) {
  // Only MIC_RESULT_SUCCESS gives 1; every other result of starting the recording becomes 0, so a
  // script can't tell the failures apart.
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = (u16)(Sound_StartRecordingTislouthCry() == MIC_RESULT_SUCCESS ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_StopRecordingTislouthCry(ScriptContext *) {
  Sound_StopRecordingTislouthCry();
  return TRUE;
}

BOOL ScrCmd_StoreRecordedTislouthCry(ScriptContext *context) {
  Sound_StoreRecordedTislouthCry(SaveData_GetTislouthCry(context->fieldSystem->saveData));
  return TRUE;
}

BOOL ScrCmd_SetSubScene63(ScriptContext *) {
  Sound_SetSceneAndPlayBGM(SOUND_SUB_SCENE_63, 0, 0);
  return TRUE;
}

BOOL ScrCmd_SetInitialVolumeForSequence(ScriptContext *context) {
  const u16 sequence = ScriptContext_GetVar(context);
  const u16 volume = ScriptContext_GetVar(context);
  Sound_SetInitialVolumeForSequence(sequence, volume);
  return FALSE;
}

BOOL ScrCmd_IsSequencePlaying(ScriptContext *context) {
  // Read in a statement of its own so that the sequence leaves the script before the result
  // variable does.
  const u16 sequence = ScriptContext_ReadHalfWord(context);
  *ScriptContext_GetVarPointer(context) = (u16)Sound_IsSequencePlaying(sequence);
  return FALSE;
}

BOOL ScrCmd_SetScenePlayBGMMusicBox(ScriptContext *) {
  Sound_SetSceneAndPlayBGM(SOUND_SCENE_MUSIC_BOX, SOUND_MUSIC_BOX_SEQUENCE, 1);
  return TRUE;
}

BOOL ScrCmd_SetFieldScene(ScriptContext *context) {
  Sound_SetSceneAndPlayBGM(SOUND_SCENE_FIELD, ScriptContext_GetVar(context), 1);
  return TRUE;
}

BOOL ScrCmd_GetCurrentBGM(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = Sound_Impl_GetCurrentBGM();
  return FALSE;
}

}  // namespace QZ_NS
