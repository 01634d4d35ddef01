// Held movement commands (a scripted action an object does in place of its
// movement type) and movement scripts (a list of commands run as a task).
#pragma once
#include <array>

#include "base/qz_types.h"

#include "e/map_object.h"

namespace QZ_NS {

struct SysTask;

enum : u32 {
  MOVEMENT_CMD_COUNT = 113,
  MOVEMENT_CMD_SCRIPT_END = 254,
  MOVEMENT_DIRECTION_GROUPS = 22,
};

typedef BOOL (*MovementCmdStep)(MapObject *object);
extern std::array<MovementCmdStep *, MOVEMENT_CMD_COUNT> gMovementCmdTable;

// The movement script task's data.
struct EventObjectMovementMan {
  s32 state;
  s32 finished;
  s32 repeat;
  MapObject *object;
  const u8 *script;
};

void MapObject_SetHeldMovement(MapObject *object, u32 command);
void MapObject_ForceSetHeldMovement(MapObject *object, u32 command);
BOOL MapObject_AreBitsSetForMovementScriptInit(const MapObject *object);
BOOL MapObject_IsMovementPaused(const MapObject *object);
BOOL MapObject_ClearHeldMovementIfActive(MapObject *object);
void MapObject_ClearHeldMovement(MapObject *object);
BOOL MapObject_RunHeldMovementAndCheckDone(MapObject *object);
BOOL MapObject_RunMovementCommand(MapObject *object, u32 command, u32 step);
void MapObject_IncrementMovementStep(MapObject *object);

SysTask *EventObjectMovementMan_Create(MapObject *object, const void *script);
BOOL EventObjectMovementMan_IsFinish(SysTask *task);
void EventObjectMovementMan_Delete(SysTask *task);
void MovementScriptMachine(SysTask *task, void *data);

u32 MovementCmd_ForDirection(s32 direction, u32 command);
s32 MovementCmd_GetDirection(u32 command);
BOOL MovementCmd_IsLongJump(u32 command);
s32 MovementCmd_GetDirectionValue(s32 direction);

// The player avatar's own object.
MapObject *PlayerAvatar_GetMapObject(PlayerAvatar *avatar);

} // namespace QZ_NS
