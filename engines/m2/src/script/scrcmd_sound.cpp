// Sound commands: music changes through the field's sound events, jingles
// over a pushed tune, sound effects tracked by player, cries and the
// interactive music's switches. Changes a script must undo are marked as
// sub-events, so a script that ends early still gets its sound back.
#include "m2/field_script.h"
#include "m2/field_snd.h"
#include "m2/field_snd_event.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/iss.h"
#include "m2/script_msg.h"
#include "m2/scrcmd_sound.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/vosk_voice.h"

namespace QZ_NS {

// Every loop over the effect mask runs to SE_PLAYERS, so only bits 0 to 4 of that byte carry
// meaning.
enum : u32 {
  SE_PLAYERS = 5,
  MUSIC_VOLUME_FULL = 127,
  MAP_BGM_FADE_OUT = 90,
  MAP_BGM_FADE_IN = 60,
  ME_POP_FADE_IN = 6,
  CRY_PAN = 64,
};

static GameSystem *GS(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
static GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
static FieldSnd *Sound(GameData *gd) { return GameData_GetFieldSoundSystem(gd); }
static ScriptWork *Work(FieldScriptEnv *env) { return FieldScriptEnv_GetScriptWork(env); }

// Hands an event to the script's work and reports SCRCMD_WAIT even for a null event. Several
// callers ignore the result because they still have a sub-event to register or unregister before
// they return the same value themselves.
static u32 Start(FieldScriptEnv *env, GameEvent *event) {
  if (event) ScriptWork_CallEvent(Work(env), event);
  return SCRCMD_WAIT;
}

// Stopping the ambience and registering the sub-event belong together: the registration is the
// note that the ambience is still owed. ResumeAmbience settles it within a script, and
// FieldScriptSubEventFinish_BGMPlayback settles it afterwards.
static void StopAmbience(FieldScriptEnv *env) {
  FieldSnd_StopAmbienceAll(Sound(GD(env)), FIELD_SND_AMBIENCE);
  FieldScriptSubEvent_Register(SCRIPT_SE_BGM_PLAYBACK);
}

static void ResumeAmbience(FieldScriptEnv *env) {
  FieldSnd_ResumeAmbience(Sound(GD(env)), FIELD_SND_AMBIENCE);
  FieldScriptSubEvent_Unregister(SCRIPT_SE_BGM_PLAYBACK);
}

// ---- sound effects

void ScriptWork_SESyncStoppedPlayers(ScriptWork *work) {
  // Drops the bits of players that have gone quiet and keeps the rest. With mask 00101 and player
  // 0 finished, the mask becomes 00100.
  u8 *mask = ScriptWork_GetSEBitMask(work);
  for (u32 p = 0; p < SE_PLAYERS; p++)
    if ((*mask >> p & 1) && !QJL_SndPlayerIsActive(p)) *mask = (u8)(*mask & ~(1u << p));
}

// Player 3 sets bit 3, value 8. An index of 5 or more is ignored, so an effect on such a player is
// neither waited for nor stopped by the script.
void ScriptWork_SESetSndBit(ScriptWork *work, u32 player) {
  if (player < SE_PLAYERS) *ScriptWork_GetSEBitMask(work) |= (u8)(1u << player);
}

// Stops only the players whose bits are set, leaving the others alone, then forgets them all so
// that a following wait ends at once.
void ScriptWork_SEStop(ScriptWork *work) {
  u8 *mask = ScriptWork_GetSEBitMask(work);
  for (u32 p = 0; p < SE_PLAYERS; p++)
    if (*mask >> p & 1) QJL_SndPlayerStop(p);
  *mask = 0;
}

// TRUE means keep waiting. The first marked player still active ends the search with the mask
// untouched; the mask is cleared only once every marked player is quiet.
BOOL ScriptWork_SEWait(ScriptWork *work) {
  u8 *mask = ScriptWork_GetSEBitMask(work);
  for (u32 p = 0; p < SE_PLAYERS; p++)
    if ((*mask >> p & 1) && QJL_SndPlayerIsActive(p)) return TRUE;
  *mask = 0;
  return FALSE;
}

// A native callback answers nonzero when the wait is over, the opposite sense to
// ScriptWork_SEWait, hence the negation.
int ScriptNative_SEWait(VM *, FieldScriptEnv *env) { return !ScriptWork_SEWait(Work(env)); }

u32 Scrcmd_Sound_SEPlay(VM *vm, FieldScriptEnv *env) {
  const u16 effect = ScriptReadAny(vm, env);
  ScriptWork *work = Work(env);
  // Stale bits are cleared before the new effect starts and its bit is set last. Syncing after the
  // marking could drop the new bit if its player did not yet report itself active.
  ScriptWork_SESyncStoppedPlayers(work);
  QJL_SndSEPlay(effect);
  ScriptWork_SESetSndBit(work, QJL_SndSeqGetPlayerIndex(effect));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Sound_SEStop(VM *, FieldScriptEnv *env) {
  ScriptWork_SEStop(Work(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Sound_SEWait(VM *vm, FieldScriptEnv *) {
  VM_SetNativeCallback(vm, ScriptNative_SEWait);
  return SCRCMD_WAIT;
}

// ---- music

u32 Scrcmd_Sound_BGMPlay(VM *vm, FieldScriptEnv *env) {
  const u16 sequence = VM_Read16(vm);
  Start(env, EventBGMPlay_Create(GS(env), sequence));
  // The ambience is stopped as soon as the event has been handed over; this command does not wait
  // for the event to end before doing so.
  StopAmbience(env);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Sound_BGMPlayEx(VM *vm, FieldScriptEnv *env) {
  const u16 sequence = VM_Read16(vm);
  const u16 frames = VM_Read16(vm);
  Start(env, EventBGMPlayEx_Create(GS(env), sequence, frames));
  StopAmbience(env);
  return SCRCMD_WAIT;
}

// Fades the tune only. It leaves the ambience running and registers nothing, unlike the All form
// below.
u32 Scrcmd_Sound_BGMFadeOut(VM *vm, FieldScriptEnv *env) {
  const u16 frames = VM_Read16(vm);
  return Start(env, CreateBGMFadeOutEvent(GS(env), frames));
}

u32 Scrcmd_Sound_BGMFadeOutAll(VM *vm, FieldScriptEnv *env) {
  const u16 frames = VM_Read16(vm);
  Start(env, CreateBGMFadeOutEvent(GS(env), frames));
  StopAmbience(env);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Sound_BGMIsPlaying(VM *vm, FieldScriptEnv *env) {
  // The value is unused, but the read must stay: it moves the script past this operand to the
  // variable that follows. The answer tells whether music plays at all, not whether a given
  // sequence does.
  VM_Read16(vm);
  u16 *var = ScriptReadVar(vm, env);
  *var = QJL_SndBGMIsPlaying() ? 1 : 0;
  return SCRCMD_CONTINUE;
}

// Picks the tune from the player's current zone and the season, so a script need not know it.
// Going back to the map's music also closes the ambience sub-event that BGMPlay, BGMPlayEx or
// BGMFadeOutAll opened.
static u32 ChangeMap(FieldScriptEnv *env, u16 fadeOut) {
  GameData *gd = GD(env);
  const s32 bgm = GetMapBGMIDByPlayerState2(gd, GameData_GetPlayerState(gd)->zoneId, GameData_GetSeason(gd));
  Start(env, EventBGMChange_Create(GS(env), bgm, fadeOut, MAP_BGM_FADE_IN));
  ResumeAmbience(env);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Sound_BGMChangeMap(VM *, FieldScriptEnv *env) { return ChangeMap(env, MAP_BGM_FADE_OUT); }

// The script supplies the fade-out only; the fade-in stays at MAP_BGM_FADE_IN.
u32 Scrcmd_Sound_BGMChangeMapEx(VM *vm, FieldScriptEnv *env) { return ChangeMap(env, VM_Read16(vm)); }

u32 Scrcmd_Sound_BGMAmbienceResume(VM *, FieldScriptEnv *env) {
  ResumeAmbience(env);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Sound_BGMPlayPush(VM *vm, FieldScriptEnv *env) {
  const u16 sequence = ScriptReadAny(vm, env);
  return Start(env, EventBGMPlayPush_Create(GS(env), sequence));
}

u32 Scrcmd_Sound_BGMPush(VM *vm, FieldScriptEnv *env) {
  const u16 frames = ScriptReadAny(vm, env);
  Start(env, EventBGMPushWait_Create(GS(env), frames));
  // Marks the pushed tune as owed until BGMPop. If the script ends first,
  // FieldScriptSubEventFinish_MEPlayback sends the pop instead.
  FieldScriptSubEvent_Register(SCRIPT_SE_ME_PLAYBACK);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Sound_BGMPop(VM *vm, FieldScriptEnv *env) {
  // The operands are read in separate statements because C++ leaves the order of evaluating
  // function arguments open, and the script stores them in this order.
  const u16 first = ScriptReadAny(vm, env);
  const u16 second = ScriptReadAny(vm, env);
  Start(env, EventPushBGMFinish_Create(GS(env), first, second));
  FieldScriptSubEvent_Unregister(SCRIPT_SE_ME_PLAYBACK);
  return SCRCMD_WAIT;
}

int isSequenceNotPlaying(VM *, FieldScriptEnv *) { return !QJL_SndBGMIsPlaying(); }

u32 Scrcmd_Sound_BGMWait(VM *vm, FieldScriptEnv *) {
  VM_SetNativeCallback(vm, isSequenceNotPlaying);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Sound_FadeBgmVolume(VM *vm, FieldScriptEnv *env) {
  const u16 volume = ScriptReadAny(vm, env);
  const u16 frames = ScriptReadAny(vm, env);
  // Both values are cut to eight bits, so a frame count of 300 arrives as 44. The sub-event stays
  // registered until RestoreBgmVolume brings the volume back to 127.
  FieldSnd_SetPlayerVolumeFade(Sound(GD(env)), (u8)volume, (u8)frames);
  FieldScriptSubEvent_Register(SCRIPT_SE_BGM_VOLUME);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Sound_RestoreBgmVolume(VM *vm, FieldScriptEnv *env) {
  const u16 frames = ScriptReadAny(vm, env);
  FieldSnd_SetPlayerVolumeFade(Sound(GD(env)), MUSIC_VOLUME_FULL, (u8)frames);
  FieldScriptSubEvent_Unregister(SCRIPT_SE_BGM_VOLUME);
  return SCRCMD_CONTINUE;
}

// ---- jingles

u32 Scrcmd_Sound_MEPlay(VM *vm, FieldScriptEnv *env) {
  const u16 jingle = ScriptReadAny(vm, env);
  return Start(env, EventMEPlay_Create(GS(env), jingle));
}

int ScriptNative_MEWait(VM *, FieldScriptEnv *env) {
  // Both conditions must clear: no sequence may be playing and the field sound must have no work
  // in hand. Until then the callback answers FALSE and is asked again.
  if (QJL_SndBGMIsPlaying() || FieldSnd_IsBusy(Sound(GD(env)))) return FALSE;
  // The tune comes back in front of the script, which resumes after it.
  Start(env, EventPushBGMFinish_Create(GS(env), 0, ME_POP_FADE_IN));
  return TRUE;
}

u32 Scrcmd_Sound_MEWait(VM *vm, FieldScriptEnv *) {
  VM_SetNativeCallback(vm, ScriptNative_MEWait);
  return SCRCMD_WAIT;
}

// ---- cries

namespace {

// Lives in the event's own data. It keeps a pointer to the script environment, which therefore has
// to stay valid until the callback has stored the cry's handle.
struct VoicePlayWork {
  u16 species;
  u16 form;
  u32 chatter;
  FieldScriptEnv *env;
};
// With eight-byte pointers the fields take 2 + 2 + 4 + 8 = 16 bytes with no padding.
static_assert(sizeof(VoicePlayWork) == 16, "the cry event's work");

} // namespace

BOOL EventVoskVoicePlay_Callback(GameEvent *, int *, void *data) {
  VoicePlayWork *w = (VoicePlayWork *)data;
  // FALSE keeps the event alive, so the cry is tried again on the next call instead of starting
  // while the load thread runs.
  if (QJL_SndIsLoadThreadRunning()) return FALSE;
  VoskChatterInfo info{};
  if (w->chatter) VoskVoice_CreateChatterInfo(&info);
  const u32 cry = VoskVoice_Play(w->species, w->form, CRY_PAN, FALSE, 0, 0, FALSE, w->chatter ? &info : nullptr);
  // Keeps the handle where ScriptNative_VoiceWait looks for it; without this PVWait would ask
  // about some other cry.
  SetScrEnvNowVskVoice(w->env, cry);
  return TRUE;
}

static u32 PlayCry(VM *vm, FieldScriptEnv *env, BOOL chatter) {
  const u16 species = ScriptReadAny(vm, env);
  const u16 form = ScriptReadAny(vm, env);
  GameEvent *event = GameEvent_Create(GS(env), nullptr, EventVoskVoicePlay_Callback, sizeof(VoicePlayWork));
  VoicePlayWork *w = (VoicePlayWork *)GameEvent_GetData(event);
  // All four fields are filled before the event is handed over, since the callback reads each of
  // them.
  w->species = species;
  w->form = form;
  w->chatter = chatter;
  w->env = env;
  return Start(env, event);
}

u32 Scrcmd_Sound_PVPlay(VM *vm, FieldScriptEnv *env) { return PlayCry(vm, env, FALSE); }
u32 Scrcmd_Sound_VoskVoicePlay(VM *vm, FieldScriptEnv *env) { return PlayCry(vm, env, TRUE); }

int ScriptNative_VoiceWait(VM *, FieldScriptEnv *env) { return !VoskVoice_IsPlaying(GetScrEnvNowVskVoice(env)); }

u32 Scrcmd_Sound_PVWait(VM *vm, FieldScriptEnv *) {
  VM_SetNativeCallback(vm, ScriptNative_VoiceWait);
  return SCRCMD_WAIT;
}

// ---- interactive music

static ISSSwitchSys *Switches(FieldScriptEnv *env) { return ISS_GetSwitchSys(GameSystem_GetISS(GS(env))); }

u32 Scrcmd_Sound_ISSSwitchEnable(VM *vm, FieldScriptEnv *env) {
  ISSSwitchSys_ReqSwitchFadeIn(Switches(env), ScriptReadAny(vm, env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Sound_ISSSwitchDisable(VM *vm, FieldScriptEnv *env) {
  ISSSwitchSys_ReqSwitchFadeOut(Switches(env), ScriptReadAny(vm, env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Sound_ISSSwitchQuery(VM *vm, FieldScriptEnv *env) {
  // The result variable comes before the switch index in the script, so these two reads must keep
  // their order.
  u16 *var = ScriptReadVar(vm, env);
  const u16 index = ScriptReadAny(vm, env);
  *var = ISSSwitchSys_IsSwitchOn(Switches(env), index) ? 1 : 0;
  return SCRCMD_CONTINUE;
}

// ---- closing what a script left open

static FieldSnd *FinishSound(void *data) {
  return Sound(GSYS_GetGameData(((FieldScriptSubEventFinishWork *)data)->gameSystem));
}

// Works in two steps: the first call sends the pop and unregisters the sub-event, and later calls
// answer TRUE once the field sound is no longer busy.
BOOL FieldScriptSubEventFinish_MEPlayback(void *data, u32 *step) {
  FieldSnd *sound = FinishSound(data);
  if (*step == 0) {
    FieldSnd_SendRequest(sound, FSND_REQ_POP, 0, 0, 0);
    FieldScriptSubEvent_Unregister(SCRIPT_SE_ME_PLAYBACK);
    (*step)++;
    // Ends the call here so that the busy test is first made on a later call, after the request
    // has been sent.
    return FALSE;
  }
  return !FieldSnd_IsBusy(sound);
}

BOOL ScriptWork_RestoreBgmVolumeEvent(void *data, u32 *) {
  // Uses a fade length of 0, where the script command takes one from its operand, and finishes in
  // a single call.
  FieldSnd_SetPlayerVolumeFade(FinishSound(data), MUSIC_VOLUME_FULL, 0);
  FieldScriptSubEvent_Unregister(SCRIPT_SE_BGM_VOLUME);
  return TRUE;
}

// The same undoing as ResumeAmbience, but reached through the game system in the finish record, as
// no script environment is passed here.
BOOL FieldScriptSubEventFinish_BGMPlayback(void *data, u32 *) {
  FieldSnd_ResumeAmbience(FinishSound(data), FIELD_SND_AMBIENCE);
  FieldScriptSubEvent_Unregister(SCRIPT_SE_BGM_PLAYBACK);
  return TRUE;
}

} // namespace QZ_NS
