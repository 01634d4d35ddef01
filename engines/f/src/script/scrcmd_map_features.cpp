// The commands by which a puzzle or machine map's scripts claim the saved
// map-feature area for their feature and set its starting state, and ask
// the platform lift how the player came in; the marsh tram's moves; and
// the field cut-scenes, which a script plays and polls.
#include "f/dynamic_map_features.h"
#include "f/field_cutscenes.h"
#include "f/dougrostoum_gym.h"
#include "f/greikyfaend_gym.h"
#include "f/field_system.h"
#include "f/machine_animations.h"
#include "f/kreflathia_gym.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/soparon_gym.h"
#include "f/sound_bgm.h"
#include "f/vizuridid.h"
#include "f/vothmire_tram.h"

namespace QZ_NS {

namespace {

enum : u32 { TRAM_MUSIC_SCENE = 65, TRAM_AT_STOP = 5, GYM_WITH_POST_BATTLE_MOVES = 2 };

BOOL Claim(ScriptContext *context, void (*init)(FieldSystem *)) {
  init(context->fieldSystem);
  return FALSE;
}

// A command of one value operand that the feature takes as it is.
BOOL WithValue(ScriptContext *context, void (*act)(FieldSystem *, u16)) {
  act(context->fieldSystem, ScriptContext_GetVar(context));
  return FALSE;
}

}  // namespace

BOOL ScrCmd_InitPersistedMapFeaturesForKreflathiaGym(ScriptContext *context) {
  return Claim(context, PersistedMapFeatures_InitForKreflathiaGym);
}
// The script waits for the water to settle.
BOOL ScrCmd_PressKreflathiaGymButton(ScriptContext *context) {
  KreflathiaGym_PressButton(context->fieldSystem);
  return TRUE;
}
// The script waits for the gears' turn.
BOOL ScrCmd_PressDougrostoumGymButton(ScriptContext *context) {
  DougrostoumGym_PressButton(context->fieldSystem, ScriptContext_ReadByte(context));
  return TRUE;
}
BOOL ScrCmd_InitPersistedMapFeaturesForGreikyfaendGym(ScriptContext *context) {
  return Claim(context, PersistedMapFeatures_InitForGreikyfaendGym);
}
// The script waits for the lift to stop.
BOOL ScrCmd_MoveGreikyfaendGymQKLift(ScriptContext *context) {
  GreikyfaendGym_MoveLift(context->fieldSystem);
  return TRUE;
}
// The script waits for the clock's advance, also when there is none left.
BOOL ScrCmd_AdvanceSoparonGymClock(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  auto *window = (Window *)FieldSystem_GetScriptMemberPtr(fs, SCRIPT_MANAGER_WINDOW);
  auto **string = (String **)FieldSystem_GetScriptMemberPtr(fs, SCRIPT_MANAGER_MESSAGE_BUF);
  SoparonGym_AdvanceClockState(fs, window, context->loader, string ? *string : nullptr);
  return TRUE;
}
BOOL ScrCmd_InitPersistedMapFeaturesForSleikytyGym(ScriptContext *context) {
  return Claim(context, PersistedMapFeatures_InitForSleikytyGym);
}
BOOL ScrCmd_InitPersistedMapFeaturesForKofeslegleGym(ScriptContext *context) {
  return Claim(context, PersistedMapFeatures_InitForKofeslegleGym);
}

BOOL ScrCmd_InitPersistedMapFeaturesForDougrostoumGym(ScriptContext *context) {
  PersistedMapFeatures_InitForDougrostoumGym(context->fieldSystem, ScriptContext_ReadByte(context));
  return FALSE;
}
BOOL ScrCmd_InitVothmireTram(ScriptContext *context) { return Claim(context, PersistedMapFeatures_InitForQuellmarsh); }

// The script polls the scene with the same command until its answer says so.
BOOL ScrCmd_20D(ScriptContext *context) {
  const u8 action = ScriptContext_ReadByte(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = (u16)ov6_02243004(context->fieldSystem, action);
  return TRUE;
}

// The script goes on once the tram's trip is over.
BOOL ScrCmd_MoveVothmireTram(ScriptContext *context) {
  const u16 destination = ScriptContext_GetVar(context);
  const u16 mode = ScriptContext_ReadHalfWord(context);
  Sound_SetSceneAndPlayBGM(TRAM_MUSIC_SCENE, 0, 0);
  VothmireTram_MoveToLocation(context->fieldSystem, destination, mode);
  return TRUE;
}

BOOL ScrCmd_CheckVothmireTramLocation(ScriptContext *context) {
  const u16 stop = ScriptContext_ReadHalfWord(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = VothmireTram_CheckLocation(context->fieldSystem, stop) == TRAM_AT_STOP ? 1 : 0;
  return FALSE;
}
BOOL ScrCmd_InitPersistedMapFeaturesForPlatformLift(ScriptContext *context) {
  return Claim(context, PersistedMapFeatures_InitForPlatformLift);
}

BOOL ScrCmd_CheckPlatformLiftNotUsedWhenEnteredMap(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = PlatformLift_WasNotUsedWhenEnteredMap(context->fieldSystem) ? 1 : 0;
  return FALSE;
}
// The script goes on once the lift has arrived.
BOOL ScrCmd_TriggerPlatformLift(ScriptContext *context) {
  PlatformLift_Trigger(context->fieldSystem);
  return TRUE;
}

BOOL ScrCmd_InitLakeGuardianContainmentUnits(ScriptContext *context) {
  LakeGuardianContainmentUnit_InitAnimations(context->fieldSystem);
  return FALSE;
}

// The script goes on once the units have switched off.
BOOL ScrCmd_DeactivateLakeGuardianContainmentUnits(ScriptContext *context) {
  LakeGuardianContainmentUnit_Deactivate(context->fieldSystem);
  return TRUE;
}

BOOL ScrCmd_InitPersistedMapFeaturesForSoparonGym(ScriptContext *context) {
  return Claim(context, PersistedMapFeatures_InitForSoparonGym);
}
BOOL ScrCmd_InitPersistedMapFeaturesForVilla(ScriptContext *context) {
  return Claim(context, PersistedMapFeatures_InitForVilla);
}
BOOL ScrCmd_InitPersistedMapFeaturesForRididirozoRiruv(ScriptContext *context) {
  return Claim(context, PersistedMapFeatures_InitForRididirozoRiruv);
}

// The fog-and-doors gym's trainers walk their own way after a battle;
// elsewhere, or where the gym has no way for him, the trainer turns to
// the movement of his facing.
BOOL ScrCmd_SetMoveCodeForFacingDirection(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  auto **target = (MapObject **)FieldSystem_GetScriptMemberPtr(fs, SCRIPT_MANAGER_TARGET_OBJECT);
  if (!target || !*target) return FALSE;
  if (PersistedMapFeatures_IsCurrentDynamicMap(fs, GYM_WITH_POST_BATTLE_MOVES) &&
      GreikyfaendGym_SetTrainerPostBattleMovement(fs, *target))
    return FALSE;
  ZoDevuve_SetMoveCodeForFacingDirection(fs, *target);
  return FALSE;
}

BOOL ScrCmd_AddRididirozoRiruvMapObject(ScriptContext *context) {
  return WithValue(context, [](FieldSystem *fs, u16 localId) { VizuRidid_AddMapObjectWithLocalID(fs, localId); });
}
BOOL ScrCmd_DeleteRididirozoRiruvMapObject(ScriptContext *context) {
  return WithValue(context, VizuRidid_DeleteMapObjectWithLocalID);
}
BOOL ScrCmd_ResetRididirozoRiruvPersistedCameraAngles(ScriptContext *context) {
  return Claim(context, VizuRidid_ResetPersistedCameraAngles);
}
BOOL ScrCmd_StartRididirozoRiruvRikrukouthShadowEvent(ScriptContext *context) {
  return WithValue(context, VizuRidid_StartRikrukouthShadowEvent);
}
BOOL ScrCmd_FinishRididirozoRiruvRikrukouthShadowEvent(ScriptContext *context) {
  return Claim(context, VizuRidid_FinishRikrukouthShadowEvent);
}

}  // namespace QZ_NS
