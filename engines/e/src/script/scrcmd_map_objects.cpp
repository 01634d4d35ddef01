// Map objects, the player and special warps: an object walked to a tile,
// the scene locked before a message, props and a temporary object placed,
// positions and facings read, the player's steps recorded, and the warps
// that come back to where the player stood.
#include <cstring>

#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_change.h"
#include "e/map_change_hooks.h"
#include "e/map_events.h"
#include "e/map_object.h"
#include "e/map_prop.h"
#include "e/movement_command.h"
#include "e/party.h"
#include "e/player_avatar.h"
#include "e/player_transitions.h"
#include "e/save_data.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/services.h"
#include "e/system.h"
#include "e/vars_flags.h"

namespace QZ_NS {

namespace {
// Answers script commands that move, place and query map objects and the player, and that set up
// or start warps. Most commands read their operands, look up an object or a piece of save data,
// act and finish; handles that must outlive one command sit in slots of the script environment.
// Movement recording and the temporary object therefore come as pairs, where one command fills the
// slot and its partner empties it. Operands are taken before a missing object or player is
// handled, so the script position stays right when a command does nothing.
constexpr u32 LIST_HEAP = 4, LIST_ENTRIES = 3;
// The walking commands by the way they go: 12 is towards smaller z (up the
// screen), 13 towards larger.
constexpr u16 WALK_SMALLER_Z = 12, WALK_LARGER_Z = 13, WALK_SMALLER_X = 14, WALK_LARGER_X = 15;
constexpr u32 TEMP_OBJECT_SPRITE = 8192, STARTER_BALL_MODEL = 141, STARTER_BALLS = 3;
constexpr u16 FLAG_NO_BALLS = 115, FLAG_ONE_BALL = 153;
constexpr s32 kBallPositions[STARTER_BALLS][3] = {{0x83000, 0, 0x41000}, {0x8D000, 0, 0x41000}, {0x88000, 0, 0x48000}};

LocalFieldData *Local(ScriptContext *context) { return Save_LocalFieldData_Get(context->fieldSystem->saveData); }
// Gives null both without an object manager and when the id has no active object, so callers test
// one result for both cases.
MapObject *ObjectById(ScriptContext *context, u32 id) {
  return context->fieldSystem->mapObjectManager ? MapObjectManager_GetFirstActiveObjectByID(context->fieldSystem->mapObjectManager, id)
                                                : nullptr;
}
// The slot that 678 fills and 679 empties; it is null itself when the environment cannot supply
// it.
MapObject **CameraTarget(ScriptContext *context) { return ScrAttr<MapObject *>(context, SCRIPTENV_CAMERA_TARGET); }

// One entry of a movement list: a command and how many times to do it. A list is closed by
// MOVEMENT_CMD_SCRIPT_END.
struct MoveStep {
  u16 command, count;
};
// Writes at most one entry and moves the caller's pointer past it. From 5 to 8 gives the larger
// command 3 times, from 8 to 5 the smaller one 3 times, and equal coordinates add nothing.
void AddSteps(MoveStep *&at, s32 from, s32 to, u16 larger, u16 smaller) {
  if (to > from) *at++ = {larger, (u16)(to - from)};
  else if (to < from) *at++ = {smaller, (u16)(from - to)};
}
} // namespace

BOOL ScrCmd_445(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), LocalFieldData_GetPreviousPosition(Local(context))->mapId);
  return FALSE;
}

BOOL ScrCmd_446(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), context->fieldSystem->location->mapId);
  return FALSE;
}

BOOL ScrCmd_448(ScriptContext *context) {
  // The halfword after the map is read and dropped, so that x, z and the direction are taken from
  // the right place.
  const u16 map = ScriptReadHalfword(context);
  (void)ScriptReadHalfword(context);
  const u16 x = ScrVarOperand(context), z = ScrVarOperand(context);
  const u16 direction = ScriptReadHalfword(context);
  if (!ScrFieldHasAvatar(context)) {
    ScrRefused(context, 448, "has no player to come back to: no warp");
    return FALSE;
  }
  sub_0205412C(context->taskManager, map, -1, x, z, direction);
  return TRUE;
}

BOOL ScrCmd_449(ScriptContext *context) {
  CallTask_ReturnToDynamicWarp(context->taskManager);
  return TRUE;
}

BOOL ScrCmd_456(ScriptContext *context) {
  const u8 on = ScriptReadByte(context);
  if (ScrFieldHasAvatar(context)) PlayerAvatar_ToggleAutomaticHeightUpdating(context->fieldSystem->playerAvatar, on);
  return TRUE;
}

BOOL ScrCmd_PlayerMovementSavingSet(ScriptContext *context) {
  SysTask **recorder = ScrAttr<SysTask *>(context, SCRIPTENV_RECORDING);
  // Without a player the slot becomes null, and the clearing command then has nothing to stop.
  if (recorder) *recorder = ScrFieldHasAvatar(context) ? Field_PlayerMovementSavingSet(context->fieldSystem) : nullptr;
  return TRUE;
}

BOOL ScrCmd_PlayerMovementSavingClear(ScriptContext *context) {
  SysTask **recorder = ScrAttr<SysTask *>(context, SCRIPTENV_RECORDING);
  // The slot is emptied after use, so a second clear does not hand the same task over again.
  if (recorder && *recorder) {
    Field_PlayerMovementSavingClear(*recorder);
    *recorder = nullptr;
  }
  return TRUE;
}

// Walks the object along x first and then along z, in straight lines. From (5, 9) to (8, 7) the
// list is command 15 three times, command 12 twice, then the end.
BOOL ScrCmd_563(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u16 selector = ScrVarOperand(context), x = ScrVarOperand(context), z = ScrVarOperand(context);
  MapObject *object = Script_GetMapObjectById(fs, selector);
  u8 *running = ScrAttr<u8>(context, SCRIPTENV_MOVEMENTS);
  if (!object || !running) {
    QJX_AssertFail();
    return FALSE;
  }
  // Three entries are enough: one for x, one for z and the end mark. The list is freed here on
  // each path that does not schedule it.
  auto *list = static_cast<MoveStep *>(Heap_Alloc(LIST_HEAP, LIST_ENTRIES * sizeof(MoveStep)));
  if (!list) {
    QJX_AssertFail();
    return FALSE;
  }
  MoveStep *at = list;
  // The operands are unsigned, so the casts turn 0xFFFF into -1 before the comparison with the
  // object's signed coordinate.
  AddSteps(at, MapObject_GetXCoord(object), (s16)x, WALK_LARGER_X, WALK_SMALLER_X);
  AddSteps(at, MapObject_GetZCoord(object), (s16)z, WALK_LARGER_Z, WALK_SMALLER_Z);
  *at = {MOVEMENT_CMD_SCRIPT_END, 0};
  // Already there: a list of only its end would be run as a command of its
  // own and never end, so nothing is scheduled.
  if (at == list) {
    Heap_Free(list);
    return FALSE;
  }
  SysTask *executor = EventObjectMovementMan_Create(object, list);
  if (!executor) {
    Heap_Free(list);
    return FALSE;
  }
  (*running)++;
  // The count of running movements has gone up before this call, and from here on the list belongs
  // to the scheduled movement.
  _ScheduleObjectEventMovement(fs, executor, list);
  return FALSE;
}

BOOL ScrCmd_574(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  MapObject *object = ObjectById(context, ScrVarOperand(context));
  // A missing object reads as 0.
  ScrPut(result, object ? MapObject_GetMovement(object) : 0);
  return FALSE;
}

BOOL ScrCmd_579(ScriptContext *context) {
  if (context->fieldSystem->mapObjectManager) FieldSystem_SyncMapObjectsToSave(context->fieldSystem);
  return FALSE;
}

BOOL ScrCmd_LockLastTalked(ScriptContext *context) {
  Script_FreezeBeforeMessage(context);
  return TRUE;
}

BOOL ScrCmd_582(ScriptContext *context) {
  const u16 map = ScrVarOperand(context), x = ScrVarOperand(context), z = ScrVarOperand(context);
  // Writes a location into the save and starts no warp; the facing is south whatever the script
  // passes.
  InitLocation(LocalFieldData_GetSpecialSpawnWarpPtr(Local(context)), map, -1, x, z, DIR_SOUTH);
  return FALSE;
}

BOOL ScrCmd_583(ScriptContext *context) {
  MapObject *object = ObjectById(context, ScrVarOperand(context));
  // Read before the null check, because the byte belongs to this command even when the object is
  // missing.
  const u8 value = ScriptReadByte(context);
  if (!object) {
    QJX_AssertFail();
    return FALSE;
  }
  MapObject_ClearFlag18(object, value);
  return FALSE;
}

BOOL ScrCmd_595(ScriptContext *context) {
  FieldSystem_SetMapChangeMode(context->fieldSystem, ScriptReadByte(context));
  return FALSE;
}

BOOL ScrCmd_PlaceStarterBallsInSkaersLab(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  VarsFlags *flags = Save_VarsFlags_Get(fs->saveData);
  u32 balls;
  // The order of the tests matters: flag 115 gives no balls whatever flag 153 says, and flag 153
  // gives one. With neither set, an empty party gives three and any creature in it two.
  if (CheckScriptFlag(flags, FLAG_NO_BALLS)) balls = 0;
  else if (CheckScriptFlag(flags, FLAG_ONE_BALL)) balls = 1;
  else balls = Party_GetCount(SaveArray_Party_Get(fs->saveData)) ? 2 : 3;
  if (!fs->mapProps) return FALSE;
  const s32 rotation[3] = {0, 0, 0};
  // The balls fill the table from its start, so with two of them the place at 0x88000 stays empty.
  for (u32 i = 0; i < balls; i++) {
    const VEC_Vec at = {kBallPositions[i][0], kBallPositions[i][1], kBallPositions[i][2]};
    MapPropManager_LoadOne(fs->mapProps, STARTER_BALL_MODEL, &at, rotation);
  }
  return FALSE;
}

BOOL ScrCmd_622(ScriptContext *context) {
  // The id is a plain halfword in the script here, where 574 and 583 take theirs through
  // ScrVarOperand.
  MapObject *object = ObjectById(context, ScriptReadHalfword(context));
  ScrPut(ScrResultOperand(context), object ? (u32)MapObject_GetFacingDirection(object) : 0);
  return FALSE;
}

BOOL ScrCmd_678(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u16 x = ScrVarOperand(context), z = ScrVarOperand(context);
  MapObject **target = CameraTarget(context);
  if (!fs->mapObjectManager || !target) return FALSE;
  if (*target) {
    // A second temporary object would leave the first with nobody to remove it.
    ScrRefused(context, 678, "makes a second temporary object: the first is kept");
    return FALSE;
  }
  // The object is made on the current map and kept in the slot, which is the handle 679 needs to
  // remove it.
  MapObject *object = MapObject_Create(fs->mapObjectManager, (s16)x, (s16)z, 0, TEMP_OBJECT_SPRITE, 0, fs->location->mapId);
  if (!object) {
    QJX_AssertFail();
    return FALSE;
  }
  *target = object;
  MapObject_UpdateHeight(object);
  MapObject_SetVisible(object, TRUE);
  MapObject_ClearFlag18(object, 1);
  return FALSE;
}

BOOL ScrCmd_679(ScriptContext *context) {
  MapObject **target = CameraTarget(context);
  // With no temporary object this does nothing, so it may follow a refused or failed 678.
  if (!target || !*target) return FALSE;
  MapObject_Remove(*target);
  *target = nullptr;
  return FALSE;
}

BOOL ScrCmd_GetPlayerXYZ(ScriptContext *context) {
  u16 *x = ScrResultOperand(context), *y = ScrResultOperand(context), *z = ScrResultOperand(context);
  MapObject *player = ScrFieldHasAvatar(context) ? PlayerAvatar_GetMapObject(context->fieldSystem->playerAvatar) : nullptr;
  // Without a player the three variables keep their earlier values.
  if (!player) return FALSE;
  ScrPut(x, (u32)MapObject_GetXCoord(player));
  // Height is reported at half the object's own value, rounded towards zero: 6 gives 3 and 5 gives
  // 2.
  ScrPut(y, (u32)(MapObject_GetYCoord(player) / 2));
  ScrPut(z, (u32)MapObject_GetZCoord(player));
  return FALSE;
}

} // namespace QZ_NS
