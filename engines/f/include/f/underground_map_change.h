// The map changes of the places with load types of their own: into and out
// of the underground (a save prompt first, the entry and exit animations
// around the change), between the underground and its secret bases, and
// into and out of the union room and the colosseum.
#pragma once
#include "base/qz_types.h"
#include "f/window.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct Location;
struct Menu;
struct String;
struct SaveInfoWindow;

struct MapChangeUndergroundContext {
  u32 state;
  u32 transitionState;  // 0 start the animation, 1 wait for it
  s32 destMap, destWarp, destX, destZ;
  u32 transitionDone;
  s16 saveResult;
  SaveInfoWindow *saveInfoWindow;
  Window msgWindow;
  String *msgString;
  u8 printerId;
  Menu *yesNoMenu;
};

// Null (after an assertion) for a position the underground doesn't map:
// matrix column 0 or a row before 6.
MapChangeUndergroundContext *MapChangeUndergroundContext_New(FieldSystem *fieldSystem);
// Where the underground puts an overworld tile; false for one outside the
// mapping.
BOOL Underground_PositionFor(s32 x, s32 z, s32 *undergroundX, s32 *undergroundZ);
FieldTask *FieldTask_SetUndergroundMapChange(FieldSystem *fieldSystem);
BOOL FieldTask_MapChangeToUnderground(FieldTask *task);
BOOL FieldTask_MapChangeFromUnderground(FieldTask *task);
FieldTask *FieldTask_ChangeMapKeepingTerrain(FieldTask *task, const Location *location);
void FieldSystem_StartUnionRoomExitTask(FieldSystem *fieldSystem);
FieldTask *FieldTask_StartUnionRoomEntry(FieldTask *task);
FieldTask *FieldTask_StartChangeMapColosseum(FieldTask *task, s32 mapId, s32 warpId, s32 x, s32 z, s32 direction);

// What these call of the underground's link layer, top screen and secret
// bases, the save information window and the union room.
void CommManUnderground_InitUnderground(FieldSystem *fieldSystem);
void CommManUnderground_EnterUnderground(void);
void CommManUnderground_ExitUnderground(void);
void SecretBases_SetEntranceGraphicsEnabled(BOOL enabled);
void *UndergroundTopScreen_StartTask(FieldSystem *fieldSystem);
void UndergroundTopScreen_EndTask(void *task);
void FieldSystem_ExitUnionRoom(FieldSystem *fieldSystem);
void UnionRoomView_Delete(void *unionRoomView);

}  // namespace QZ_NS
