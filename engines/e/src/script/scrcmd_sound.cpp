// The sound commands: effects, cries, fanfares and music, their fades and
// pauses, the field music's override and lock, and the talking bird's
// recorded cry.
#include "e/field_bgm.h"
#include "e/field_system.h"
#include "e/recorded_voice.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/sound.h"
#include "e/sound_bgm.h"
#include "e/sound_effects.h"
#include "e/sound_voice.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Thin commands that read their operands and pass them to the sound library. Starting a sound and
// waiting for it are separate commands for effects, cries and fanfares, so a script can go on
// while the sound plays; the two fade commands start and wait in one. A wait is a native function
// installed with SetupNativeScript or ScrWaitOnOperand, and it ends once that function returns
// TRUE. The recording commands work on one cry, which reaches the save data only through the save
// command.
constexpr int CRY_PAN = 0, CRY_VOLUME = 100;
constexpr u8 SOUND_SCENE_SCRIPT = 63;
constexpr u32 SCRIPT_SCENE_FLAGS = 1;
constexpr int MUSIC_FULL_VOLUME = 127;

void *RecordedCry(ScriptContext *context) { return Save_Tislouth_Get(context->fieldSystem->saveData); }
} // namespace

// The effect number is kept in data[0] while waiting, so nothing else may use that field until the
// effect ends.
BOOL ScrNative_SEPlaying(ScriptContext *context) { return IsSEPlaying((u16)context->data[0]) ? FALSE : TRUE; }
BOOL ScrNative_WaitCry(ScriptContext *) { return IsCryFinished() ? FALSE : TRUE; }
BOOL ScrNative_WaitFanfare(ScriptContext *) { return IsFanfarePlaying() ? FALSE : TRUE; }
// The two fade commands share this wait, which asks for the library's fade timer and not for a
// particular piece of music.
BOOL ScrNative_GetFadeTimer(ScriptContext *) { return QJX_SndGetFadeTimer() == 0 ? TRUE : FALSE; }

BOOL ScrCmd_PlaySE(ScriptContext *context) {
  PlaySE(ScrVarOperand(context));
  return FALSE;
}

BOOL ScrCmd_StopSE(ScriptContext *context) {
  StopSE(ScrVarOperand(context), 0);
  return FALSE;
}

BOOL ScrCmd_WaitSE(ScriptContext *context) { return ScrWaitOnOperand(context, ScrNative_SEPlaying); }

BOOL ScrCmd_PlayCry(ScriptContext *context) {
  // Kept in locals because the script gives the species first while PlayCryEx takes the variant
  // first. Reading both inside the call would also leave their order to the compiler.
  const u16 species = ScrVarOperand(context), variant = ScrVarOperand(context);
  PlayCryEx(variant, species, CRY_PAN, CRY_VOLUME, HEAP_FIELD_TASKS, 0);
  return FALSE;
}

BOOL ScrCmd_WaitCry(ScriptContext *context) {
  SetupNativeScript(context, ScrNative_WaitCry);
  return TRUE;
}

BOOL ScrCmd_PlayFanfare(ScriptContext *context) {
  PlayFanfare(ScrVarOperand(context));
  return FALSE;
}

BOOL ScrCmd_WaitFanfare(ScriptContext *context) {
  SetupNativeScript(context, ScrNative_WaitFanfare);
  return TRUE;
}

BOOL ScrCmd_PlayBGM(ScriptContext *context) {
  PlayBGM(ScriptReadHalfword(context));
  return FALSE;
}

BOOL ScrCmd_StopBGM(ScriptContext *context) {
  // The operand is read only to step over it: without this read the next command would start in
  // the middle of this one. The music stopped is whatever is playing now, not the piece the script
  // names.
  ScriptReadHalfword(context);
  StopBGM(QJX_GetCurrentPlayingBGM(), 0);
  return FALSE;
}

BOOL ScrCmd_ResetBGM(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  // The music is looked up again for the current map instead of being remembered from before, so
  // the command needs no earlier one to have saved it.
  PlayBGM(FieldBGM_GetForMapHeader(fs, (u32)fs->location->mapId));
  return FALSE;
}

BOOL ScrCmd_083(ScriptContext *context) {
  FieldBGM_SetOverride(context->fieldSystem, ScriptReadHalfword(context));
  return FALSE;
}

BOOL ScrCmd_FadeOutBGM(ScriptContext *context) {
  // Volume first, then frames: two reads in one declaration run from left to right, which matches
  // the script's order.
  const u16 volume = ScriptReadHalfword(context), frames = ScriptReadHalfword(context);
  QJX_SndStartFadeOutBGM(volume, frames);
  SetupNativeScript(context, ScrNative_GetFadeTimer);
  return TRUE;
}

BOOL ScrCmd_FadeInBGM(ScriptContext *context) {
  // A fade in always ends at full volume, 127, so the script supplies only its length, while a
  // fade out names its target volume too.
  QJX_SndStartFadeInBGM(MUSIC_FULL_VOLUME, ScriptReadHalfword(context), 0);
  SetupNativeScript(context, ScrNative_GetFadeTimer);
  return TRUE;
}

BOOL ScrCmd_086(ScriptContext *context) {
  const u8 player = ScriptReadByte(context), pause = ScriptReadByte(context);
  sub_020053A8(player, pause);
  return FALSE;
}

BOOL ScrCmd_TempBGM(ScriptContext *context) {
  sub_02005E44(ScriptReadHalfword(context));
  return FALSE;
}

BOOL ScrCmd_088(ScriptContext *context) {
  QJX_SND_BGM_DisableSet(ScriptReadByte(context));
  return FALSE;
}

BOOL ScrCmd_TislouthHasCry(ScriptContext *context) {
  // Only a status of exactly 1 counts as a cry; any other value is written as 0.
  ScrPut(ScrResultOperand(context), Tislouth_CheckCry(RecordedCry(context)) == 1 ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_TislouthStartRecording(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  if (!sub_02005518()) QJX_AssertFail();
  // The sense is turned round: StartRecording gives 0 when it succeeds, and the script finds 1.
  ScrPut(result, Tislouth_StartRecording() != 0 ? 0 : 1);
  return FALSE;
}

BOOL ScrCmd_TislouthStopRecording(ScriptContext *) {
  Tislouth_StopRecording();
  return TRUE;
}

BOOL ScrCmd_TislouthSaveRecording(ScriptContext *context) {
  // Stopping a recording takes no save data; this separate step is the one that is given the
  // save's record, so a script can leave it out to keep the earlier cry.
  Tislouth_SaveRecording(RecordedCry(context));
  return TRUE;
}

BOOL ScrCmd_093(ScriptContext *) {
  Sound_SetSceneAndPlayBGM(SOUND_SCENE_SCRIPT, 0, SCRIPT_SCENE_FLAGS);
  return TRUE;
}

BOOL ScrCmd_544(ScriptContext *context) {
  const u16 seq = ScrVarOperand(context), volume = ScrVarOperand(context);
  QJX_SetVolumeBySeqNo(seq, volume);
  return FALSE;
}

BOOL ScrCmd_575(ScriptContext *context) {
  // Read in its own statement because the result operand follows it in the script, and C++ does
  // not fix the order in which a call's arguments are evaluated.
  const u16 seq = ScriptReadHalfword(context);
  ScrPut(ScrResultOperand(context), (u32)sub_02005F94(seq));
  return FALSE;
}

// Reads no operand and changes nothing; it only returns TRUE, as the waiting commands do.
BOOL ScrCmd_664(ScriptContext *) { return TRUE; }

BOOL ScrCmd_665(ScriptContext *context) {
  // The sound plates are read under the player: without him, none.
  const u16 seq = ScrVarOperand(context);
  FieldBGM_Play(ScrFieldHasAvatar(context) ? context->fieldSystem : nullptr, seq);
  return TRUE;
}

BOOL ScrCmd_666(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), QJX_GetCurrentPlayingBGM());
  return FALSE;
}

} // namespace QZ_NS
