// The scene commands: the camera led by an invisible object or shifted,
// the screens' fades, the weather, and the map's prop animations and the
// field scenes played over the script, which resumes once they end.
#include <cstdio>

#include "f/boat_cutscene.h"
#include "f/camera.h"
#include "f/camera_shake.h"
#include "f/door_animation.h"
#include "f/field_system.h"
#include "f/graphics.h"
#include "f/hw_window.h"
#include "f/land_data_manager.h"
#include "f/machine_animations.h"
#include "f/map_object.h"
#include "f/obstacle_effects.h"
#include "f/overworld_state.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/weather.h"

namespace QZ_NS {

namespace {

// Carries out scene effects by reading a command's operands and passing them to the field's
// camera, weather and animation code. The camera commands share one script manager member, which
// holds the invisible object from the add command until a remove or restore deletes it. Weather
// changes go to the saved overworld state, to the running weather director, or to both, depending
// on the command. Effects that last several frames are started by one command; the fade and
// obstacle scenes are then waited for with a pause callback that is polled until it returns TRUE.
enum : u32 {
  CAMERA_GRAPHICS = 0x2000,
  CAMERA_STATUS = 0x40000,
  PLAYER_LOCAL_ID = 255,
  WEATHER_FOG_TASK = 26,  // what command 717's task switches to
  WEATHER_TASK_PRIORITY = 128,
  OBSTACLE_HEAP = 32,
};

MapObject **CameraMember(ScriptContext *context) {
  // Returns the address of the member, not the object, so that adding can store into it and
  // deleting can clear it.
  return (MapObject **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_CAMERA_OBJECT);
}

// Map streaming and the camera follow `pos`.
void Follow(FieldSystem *fs, const VEC_Vec *pos) {
  // The two trackers are tested separately, so one still follows when the other is absent.
  if (fs->landDataMan) LandDataManager_TrackTarget(pos, (LandDataManager *)fs->landDataMan);
  if (fs->camera) Camera_TrackTarget(pos, (Camera *)fs->camera);
}

// The invisible object at tile (x, z) of the current map into member 11;
// null, with a line, when there is no room for it.
MapObject *AddCameraObject(ScriptContext *context) {
  // Both coordinates are read before any check, so a failed add still leaves the script at its
  // next command.
  const u16 x = ScriptContext_GetVar(context);
  const u16 z = ScriptContext_GetVar(context);
  FieldSystem *fs = context->fieldSystem;
  MapObject **member = CameraMember(context);
  // Without an object manager or a member to store into, nothing is created: an object that could
  // not be stored could not be deleted later.
  MapObject *object = fs->mapObjMan && member ? MapObjectMan_AddMapObject(fs->mapObjMan, x, z, 0, CAMERA_GRAPHICS, 0,
                                                                           (u32)fs->location->mapId)
                                              : nullptr;
  if (!object) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: no room for the camera's object; nothing done\n",
                 context->scriptId);
    return nullptr;
  }
  // The object was added from x and z alone, so its height is worked out before the caller uses
  // its position as a target.
  MapObject_RecalculateObjectHeight(object);
  MapObject_SetHidden(object, TRUE);
  MapObject_SetStatusFlagOn(object, CAMERA_STATUS);
  *member = object;
  return object;
}

void DeleteCameraObject(ScriptContext *context) {
  MapObject **member = CameraMember(context);
  // Deleting with nothing in the member does nothing, and clearing the member afterwards keeps a
  // second remove from deleting the same object twice.
  if (!member || !*member) return;
  MapObject_Delete(*member);
  *member = nullptr;
}

WeatherDirector *Weather(FieldSystem *fs) {
  // The director belongs to the field map's work, so null means that no map work is present.
  // Callers then skip the visible change.
  return fs->fieldMapWork ? (WeatherDirector *)((FieldMapWork *)fs->fieldMapWork)->weatherDirector : nullptr;
}

FieldOverworldState *Overworld(FieldSystem *fs) { return SaveData_GetFieldOverworldState(fs->saveData); }

// Command 717's task: waits for the field's weather, then switches it.
void SwitchWeatherWhenReady(SysTask *task, void *param) {
  WeatherDirector *director = Weather((FieldSystem *)param);
  // Returning without ending the task keeps it alive, so it tries again on its next run. It ends
  // itself after a single switch.
  if (!director) return;
  ov5_021D5F24(director, WEATHER_FOG_TASK);
  SysTask_Done(task);
}

BOOL ResumeOnObstacleResult(ScriptContext *context) {
  // The variable is looked up again on each poll from the id kept in data[0]. The script resumes
  // when it holds 1; a missing variable also resumes it, so it cannot wait forever.
  const u16 *result = FieldSystem_GetVarPointer(context->fieldSystem, (u16)context->data[0]);
  return !result || *result == 1;
}

// `call` on the field and the tag that follows.
template <typename Call>
BOOL OnTag(ScriptContext *context, Call call) {
  // The tag is an inline byte that tells animations apart: the one given when loading is the one
  // to give when playing, waiting and unloading.
  call(context->fieldSystem, ScriptContext_ReadByte(context));
  return FALSE;
}

}  // namespace

BOOL ScriptContext_ScreenWipeDone(ScriptContext *) { return IsScreenFadeDone() == 1; }

BOOL ScrCmd_AddFreeCamera(ScriptContext *context) {
  if (MapObject *object = AddCameraObject(context)) Follow(context->fieldSystem, MapObject_GetPos(object));
  return FALSE;
}

BOOL ScrCmd_RestoreCamera(ScriptContext *context) {
  // The invisible object goes first, then both trackers are pointed at the player within the same
  // command, so they do not go on following a deleted object.
  DeleteCameraObject(context);
  FieldSystem *fs = context->fieldSystem;
  MapObject *player = fs->mapObjMan ? MapObjMan_LocalMapObjByIndex(fs->mapObjMan, PLAYER_LOCAL_ID) : nullptr;
  if (player) Follow(fs, MapObject_GetPos(player));
  return FALSE;
}

BOOL ScrCmd_MoveCamera(ScriptContext *context) {
  VEC_Vec delta;
  // The script gives whole units and the vector is fixed point with 12 fraction bits: 1 becomes
  // 4096 and 3 becomes 12288. The three reads are separate statements because their order must
  // match the script's.
  delta.x = (s32)ScriptContext_GetVar(context) << 12;
  delta.y = (s32)ScriptContext_GetVar(context) << 12;
  delta.z = (s32)ScriptContext_GetVar(context) << 12;
  FieldSystem *fs = context->fieldSystem;
  // The player's sprite is offset by the same vector as the camera, so the two shift together.
  if (fs->playerAvatar) MapObject_SetSpritePosOffset(PlayerAvatar_GetMapObject(fs->playerAvatar), &delta);
  if (fs->camera) Camera_Move(&delta, (Camera *)fs->camera);
  return FALSE;
}

BOOL ScrCmd_AddCameraOverrideObject(ScriptContext *context) {
  // Unlike ScrCmd_AddFreeCamera, this does not make the camera or map streaming follow the object;
  // it only creates and stores it.
  AddCameraObject(context);
  return FALSE;
}

BOOL ScrCmd_RemoveCameraOverrideObject(ScriptContext *context) {
  // Only deletes the object. Turning the camera back to the player is left to
  // ScrCmd_RestoreCamera.
  DeleteCameraObject(context);
  return FALSE;
}

BOOL ScrCmd_FadeScreen(ScriptContext *context) {
  const u16 steps = ScriptContext_ReadHalfWord(context);
  const u16 framesPerStep = ScriptContext_ReadHalfWord(context);
  const u16 type = ScriptContext_ReadHalfWord(context);
  const u16 color = ScriptContext_ReadHalfWord(context);
  // The script's order is steps, frames, type, color, which differs from the argument order here.
  // The one type is passed twice, and the call only starts the fade; ScrCmd_WaitFadeScreen does
  // the waiting.
  StartScreenFade(0, type, type, color, steps, framesPerStep, HEAP_FIELD_MAP);
  ResetVisibleHardwareWindows(DS_SCREEN_MAIN);
  ResetVisibleHardwareWindows(DS_SCREEN_SUB);
  return FALSE;
}

BOOL ScrCmd_WaitFadeScreen(ScriptContext *context) {
  ScriptContext_Pause(context, ScriptContext_ScreenWipeDone);
  return TRUE;
}

// Clear skies at once, saved.
BOOL ScrCmd_0C3(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  // The saved state is changed even when no director is running; the director, if there is one, is
  // then told the same weather.
  FieldOverworldState_SetWeather(Overworld(fs), WEATHER_CLEAR);
  if (WeatherDirector *director = Weather(fs)) ov5_021D5F7C(director, WEATHER_CLEAR);
  return TRUE;
}

BOOL ScrCmd_0C4(ScriptContext *context) { return ScrCmd_0C3(context); }

BOOL ScrCmd_2CD(ScriptContext *context) {
  // The switch is left to a task, so the command finishes without waiting for the weather to be
  // ready.
  SysTask_Start(SwitchWeatherWhenReady, context->fieldSystem, WEATHER_TASK_PRIORITY);
  return TRUE;
}

BOOL ScrCmd_Unused_2CE(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  // Puts the saved weather back on the running director and leaves the saved value alone.
  if (WeatherDirector *director = Weather(fs)) ov5_021D5F7C(director, FieldOverworldState_GetWeather(Overworld(fs)));
  return TRUE;
}

BOOL ScrCmd_GetOverworldWeather(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  // The answer comes from the saved state, not from the director, so it works without a running
  // map.
  if (result) *result = FieldOverworldState_GetWeather(Overworld(context->fieldSystem));
  return FALSE;
}

BOOL ScrCmd_LoadDoorAnimation(ScriptContext *context) {
  const u16 blockX = ScriptContext_ReadHalfWord(context);
  const u16 blockZ = ScriptContext_ReadHalfWord(context);
  const u16 x = ScriptContext_GetVar(context);
  const u16 z = ScriptContext_GetVar(context);
  const u8 tag = ScriptContext_ReadByte(context);
  // A block is 32 tiles wide, so block and offset combine into a map-wide tile: block 2 with
  // offset 5 gives 69. The blocks are inline, while the offsets may come from variables.
  DoorAnimation_FindDoorAndLoad(context->fieldSystem, blockX * 32 + x, blockZ * 32 + z, tag);
  return FALSE;
}

BOOL ScrCmd_WaitForAnimation(ScriptContext *context) {
  FieldSystem_WaitForAnimation(context->fieldSystem, ScriptContext_ReadByte(context));
  return TRUE;
}

BOOL ScrCmd_UnloadAnimation(ScriptContext *context) { return OnTag(context, FieldSystem_UnloadAnimation); }

BOOL ScrCmd_PlayDoorOpenAnimation(ScriptContext *context) { return OnTag(context, DoorAnimation_PlayOpenAnimation); }

BOOL ScrCmd_PlayDoorCloseAnimation(ScriptContext *context) { return OnTag(context, DoorAnimation_PlayCloseAnimation); }

BOOL ScrCmd_PlayVoskcenterHealingAnimation(ScriptContext *context) {
  FieldSystem_PlayHealingAnimation_Voskcenter(context->fieldSystem, ScriptContext_GetVar(context));
  return TRUE;
}

BOOL ScrCmd_PlayElevatorAnimation(ScriptContext *context) {
  const u16 direction = ScriptContext_GetVar(context);
  const u16 loops = ScriptContext_GetVar(context);
  FieldSystem_PlayElevatorAnimation(context->fieldSystem, direction, loops);
  return TRUE;
}

BOOL ScrCmd_PlayBoatCutscene(ScriptContext *context) {
  // All five operands are inline, so the destination map and tile are fixed in the script and
  // cannot come from variables.
  const u8 departure = ScriptContext_ReadByte(context);
  const u8 arrival = ScriptContext_ReadByte(context);
  const u16 mapHeader = ScriptContext_ReadHalfWord(context);
  const u16 x = ScriptContext_ReadHalfWord(context);
  const u16 z = ScriptContext_ReadHalfWord(context);
  FieldSystem_PlayBoatCutscene(context->fieldSystem, departure, arrival, mapHeader, x, z);
  return TRUE;
}

BOOL ScrCmd_LoadPCAnimation(ScriptContext *context) { return OnTag(context, FieldSystem_LoadPCAnimation); }

BOOL ScrCmd_PlayPCBootUpAnimation(ScriptContext *context) { return OnTag(context, FieldSystem_PlayPCBootUpAnimation); }

BOOL ScrCmd_PlayPCShutDownAnimation(ScriptContext *context) { return OnTag(context, FieldSystem_PlayPCShutDownAnimation); }

BOOL ScrCmd_PlayHallOfFameHealingAnimation(ScriptContext *context) {
  FieldSystem_PlayHealingAnimation_HallOfFame(context->fieldSystem, ScriptContext_GetVar(context));
  return TRUE;
}

// Kinds 0-2 start their scene and wait for its result; another kind is
// the engine's assertion and starts nothing.
BOOL ScrCmd_StartDestroyObstacleAnimation(ScriptContext *context) {
  const u16 kind = ScriptContext_GetVar(context);
  // Read as a raw half word because the id itself is needed: once to find the variable now, and
  // again for each poll.
  const u16 resultId = ScriptContext_ReadHalfWord(context);
  u16 *result = FieldSystem_GetVarPointer(context->fieldSystem, resultId);
  // Both conditions are checked before the scene starts, since the scene is given the result
  // pointer and the kind.
  if (kind >= OBSTACLE_KINDS || !result) {
    ErrorHandling_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: obstacle scene %u %s; nothing started\n",
                 context->scriptId, kind, result ? "has no kind" : "without a result variable");
    return TRUE;
  }
  ov6_0224899C(context->fieldSystem, result, kind, OBSTACLE_HEAP);
  // The callback receives only the context, so the id is stored there before the pause.
  context->data[0] = resultId;
  ScriptContext_Pause(context, ResumeOnObstacleResult);
  return TRUE;
}

BOOL ScrCmd_29F(ScriptContext *context) {
  // Both branches receive the script's field task rather than the field system; any nonzero value
  // selects the first.
  if (ScriptContext_GetVar(context))
    ov6_0223E4EC(context->task);
  else
    ov6_0223E384(context->task);
  return TRUE;
}

}  // namespace QZ_NS
