// The commands over the player avatar and his place in the world: warps
// and field moves pushed above the script's field task, the bicycle and
// the avatar's state, positions and directions, and the saved locations
// later warps use.
#include "f/black_out.h"
#include "f/field_music.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/hm_cut_in.h"
#include "f/map_change.h"
#include "f/map_change_flags.h"
#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/party.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/underground_map_change.h"

namespace QZ_NS {

// Script command handlers that move the player, change how he travels and read or save places on
// the map. Warps and field moves only start a field task and return TRUE; the movement itself is
// that task's work. Plain getters and setters mostly return FALSE. The avatar, current location
// and save data are all reached through the context's field system. The cut-in is the one command
// that pauses the script on a polling function, and the two share a task pointer kept in the
// script manager.
enum : u32 {
  TRANSITION_WALKING = 1,
  TRANSITION_CYCLING = 2,
  MUSIC_BICYCLE = 1152,
  MUSIC_CYCLING_ROAD = 1189,
  FIELD_MUSIC_FADE = 1,
  CUT_IN_PLAIN = 0,
};

namespace {

FieldOverworldState *State(ScriptContext *context) {
  return SaveData_GetFieldOverworldState(context->fieldSystem->saveData);
}
PlayerAvatar *Avatar(ScriptContext *context) { return context->fieldSystem->playerAvatar; }

// The party member in `slot`, or null past the party.
Voskel *PartyMember(ScriptContext *context, u16 slot) {
  Party *party = SaveData_GetParty(context->fieldSystem->saveData);
  // Checks the count first and gives null without printing anything, so a bad slot passes silently
  // to the caller.
  return slot < Party_GetCurrentCount(party) ? Party_GetVoskelBySlotIndex(party, slot) : nullptr;
}

// Writes all five fields, so nothing of the old location is left behind. The callers use a warp of
// -1 together with explicit coordinates.
void SetLocation(Location *location, s32 map, s32 warp, s32 x, s32 z, s32 direction) {
  location->mapId = map, location->warpId = warp, location->x = x, location->z = z;
  location->faceDirection = direction;
}

// Polled while the script is paused by ScrCmd_PlayHMCutIn: FALSE keeps it waiting and TRUE lets it
// go on.
BOOL WaitForHMCutInFinished(ScriptContext *context) {
  SysTask **task = (SysTask **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_FIELD_DATA);
  // No task counts as finished, so the script cannot wait forever for a cut-in that is not there.
  if (!task || !*task) return TRUE;
  if (!HMCutIn_IsFinished(*task)) return FALSE;
  // The task is ended only once it reports that it has finished. Its pointer is then cleared so
  // that no later poll touches the ended task.
  HMCutIn_EndTask(*task);
  *task = nullptr;
  return TRUE;
}

}  // namespace

BOOL ScrCmd_ReturnToField(ScriptContext *context) {
  FieldTransition_StartMap(context->task);
  return TRUE;
}

BOOL ScrCmd_0A2(ScriptContext *context) {
  ov5_021EAF50(context->fieldSystem);
  return TRUE;
}

BOOL ScrCmd_Warp(ScriptContext *context) {
  const u16 map = ScriptContext_GetVar(context);
  // This operand is read and dropped. The read must stay, or x would be taken from the wrong place
  // in the script. The map change gets -1 for the warp and goes by the coordinates.
  ScriptContext_ReadHalfWord(context);
  const u16 x = ScriptContext_GetVar(context);
  const u16 z = ScriptContext_GetVar(context);
  const u16 direction = ScriptContext_GetVar(context);
  FieldTask_StartMapChangeFull(context->task, map, -1, x, z, direction);
  return TRUE;
}

BOOL ScrCmd_UseRockClimb(ScriptContext *context) {
  const u16 slot = ScriptContext_GetVar(context);
  FieldTask_StartUseRockClimb(context->task, PlayerAvatar_GetFacingDir(Avatar(context)), slot);
  return TRUE;
}

BOOL ScrCmd_UseSurf(ScriptContext *context) {
  const u16 slot = ScriptContext_GetVar(context);
  // The radar chain is dropped as soon as the command runs, before the surf task is started.
  RadarChain_Clear((RadarChain *)context->fieldSystem->radarChain);
  PlayerAvatar *avatar = Avatar(context);
  // The facing direction is used when the distortion check holds; otherwise the direction of
  // movement is used, which may differ from where the avatar faces.
  const s32 direction =
      PlayerAvatar_DistortionStateOnFloor(avatar) ? PlayerAvatar_GetFacingDir(avatar) : PlayerAvatar_GetMovingDir(avatar);
  FieldTask_StartUseSurf(context->task, direction, slot);
  return TRUE;
}

BOOL ScrCmd_UseWaterfall(ScriptContext *context) {
  const u16 slot = ScriptContext_GetVar(context);
  FieldTask_StartUseWaterfall(context->task, PlayerAvatar_GetFacingDir(Avatar(context)), slot);
  return TRUE;
}

BOOL ScrCmd_UseFly(ScriptContext *context) {
  // The map is read directly as a half word, while ScrCmd_Warp takes it through
  // ScriptContext_GetVar. The arrival direction is fixed at 1.
  const u16 map = ScriptContext_ReadHalfWord(context);
  const u16 x = ScriptContext_GetVar(context);
  const u16 z = ScriptContext_GetVar(context);
  FieldTask_StartMapChangeFly(context->fieldSystem, map, -1, x, z, 1);
  return TRUE;
}

BOOL ScrCmd_PlayHMCutIn(ScriptContext *context) {
  const u16 slot = ScriptContext_GetVar(context);
  SysTask **task = (SysTask **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_FIELD_DATA);
  // Without a place to keep the task pointer there would be nothing to poll, so the cut-in is
  // skipped and the script goes on.
  if (!task) return FALSE;
  *task = HMCutIn_StartTask(context->fieldSystem, CUT_IN_PLAIN, PartyMember(context, slot),
                            PlayerAvatar_GetGender(Avatar(context)));
  // The pointer is stored before the pause because the polling function finds the task only
  // through that script manager slot.
  ScriptContext_Pause(context, WaitForHMCutInFinished);
  return TRUE;
}

BOOL ScrCmd_ChangeIntoContestAttire(ScriptContext *context) {
  ov5_021E0DD4(context->task);
  return TRUE;
}

BOOL ScrCmd_CheckPlayerOnBike(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) =
      (u16)(PlayerAvatar_GetPlayerState(Avatar(context)) == (s32)PLAYER_STATE_CYCLING ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_SetPlayerBike(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  // Only 1 puts the player on the bicycle; any other byte takes him off.
  if (ScriptContext_ReadByte(context) == 1) {
    FieldBGM_SetOverride(fs, MUSIC_BICYCLE);
    FieldBGM_TryFadeOut(fs, MUSIC_BICYCLE, FIELD_MUSIC_FADE);
    PlayerAvatar_SetTransitionState(Avatar(context), TRANSITION_CYCLING);
  } else {
    PlayerAvatar_SetTransitionState(Avatar(context), TRANSITION_WALKING);
    // The override is cleared before the effective music is looked up below, so the bicycle track
    // is no longer set when the map's music is chosen.
    FieldBGM_SetOverride(fs, 0);
    FieldBGM_TryFadeOut(fs, FieldBGM_GetEffective(fs, (u32)fs->location->mapId), FIELD_MUSIC_FADE);
  }
  return FALSE;
}

BOOL ScrCmd_ForceBicycling(ScriptContext *context) {
  PlayerAvatar_SetOnCyclingRoad(Avatar(context), ScriptContext_ReadByte(context));
  return FALSE;
}

BOOL ScrCmd_GetPlayerState(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = (u16)PlayerAvatar_GetPlayerState(Avatar(context));
  return FALSE;
}

// Only turns on request bits. ScrCmd_ChangePlayerState is the command that asks the avatar to act
// on requests, so a script uses this one first.
BOOL ScrCmd_SetPlayerState(ScriptContext *context) {
  PlayerAvatar_TurnOnRequestStateBit(Avatar(context), ScriptContext_ReadHalfWord(context));
  return TRUE;
}

BOOL ScrCmd_ChangePlayerState(ScriptContext *context) {
  PlayerAvatar_RequestChangeState(Avatar(context));
  return FALSE;
}

BOOL ScrCmd_SetSpecialLocation(ScriptContext *context) {
  const u16 map = ScriptContext_GetVar(context);
  const u16 warp = ScriptContext_GetVar(context);
  const u16 x = ScriptContext_GetVar(context);
  const u16 z = ScriptContext_GetVar(context);
  const u16 direction = ScriptContext_GetVar(context);
  // The warp is read as an unsigned 16-bit value and cast to s16, so a script's 65535 is stored as
  // -1. The other operands stay unsigned.
  SetLocation(FieldOverworldState_GetSpecialLocation(State(context)), map, (s16)warp, x, z, direction);
  return FALSE;
}

BOOL ScrCmd_BlackOutFromBattle2(ScriptContext *context) {
  FieldTask_StartBlackOutFromBattle(context->task);
  return TRUE;
}

BOOL ScrCmd_SetBlackOutWarpId(ScriptContext *context) {
  FieldOverworldState_SetBlackOutWarpId(State(context), ScriptContext_GetVar(context));
  return FALSE;
}

BOOL ScrCmd_GetPlayerDir(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = (u16)PlayerAvatar_GetFacingDir(Avatar(context));
  return FALSE;
}

BOOL ScrCmd_WaitForTransition(ScriptContext *context) {
  FieldTransition_FinishMap(context->task);
  return TRUE;
}

BOOL ScrCmd_GetPreviousMapID(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = (u16)FieldOverworldState_GetPrevLocation(State(context))->mapId;
  return FALSE;
}

BOOL ScrCmd_GetCurrentMapID(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = (u16)context->fieldSystem->location->mapId;
  return FALSE;
}

BOOL ScrCmd_WarpToColosseum(ScriptContext *context) {
  const u16 map = ScriptContext_ReadHalfWord(context);
  // Read and dropped to keep the later operands in step, as in ScrCmd_Warp. Here the map and
  // direction are plain half words, and only x and z go through ScriptContext_GetVar.
  ScriptContext_ReadHalfWord(context);
  const u16 x = ScriptContext_GetVar(context);
  const u16 z = ScriptContext_GetVar(context);
  const u16 direction = ScriptContext_ReadHalfWord(context);
  FieldTask_StartChangeMapColosseum(context->task, map, -1, x, z, direction);
  return TRUE;
}

BOOL ScrCmd_204(ScriptContext *context) {
  sub_02054864(context->task);
  return TRUE;
}

BOOL ScrCmd_SetPlayerHeightCalculationEnabled(ScriptContext *context) {
  PlayerAvatar_SetHeightCalculationEnabled(Avatar(context), ScriptContext_ReadByte(context));
  return TRUE;
}

BOOL ScrCmd_2B5(ScriptContext *context) {
  const u16 map = ScriptContext_GetVar(context);
  const u16 x = ScriptContext_GetVar(context);
  const u16 z = ScriptContext_GetVar(context);
  // Only records the exit location, with no warp number and direction 1; the player does not move
  // now.
  SetLocation(FieldOverworldState_GetExitLocation(State(context)), map, -1, x, z, 1);
  return FALSE;
}

BOOL ScrCmd_SetCyclingBGM(ScriptContext *context) {
  // Sets the override alone and starts no fade, unlike ScrCmd_SetPlayerBike.
  FieldBGM_SetOverride(context->fieldSystem, MUSIC_CYCLING_ROAD);
  return FALSE;
}

BOOL ScrCmd_Unused_2C3(ScriptContext *context) {
  FieldSystem_SetTemporaryMapChange(context->fieldSystem, ScriptContext_ReadByte(context));
  return FALSE;
}

BOOL ScrCmd_GetPlayer3DPos(ScriptContext *context) {
  u16 *x = ScriptContext_GetVarPointer(context);
  u16 *y = ScriptContext_GetVarPointer(context);
  u16 *z = ScriptContext_GetVarPointer(context);
  // All three result variables are read before the position is taken. The object's Y is halved
  // when stored, so 6 becomes 3, while X and Z are stored unscaled.
  MapObject *player = PlayerAvatar_GetMapObject(Avatar(context));
  *x = (u16)MapObject_GetX(player);
  *y = (u16)(MapObject_GetY(player) / 2);
  *z = (u16)MapObject_GetZ(player);
  return FALSE;
}

}  // namespace QZ_NS
