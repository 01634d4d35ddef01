// The elevator gym: a 3 by 3 lift, one map prop, between a low and a high
// floor. The record keeps the end it was sent to (set as a trip starts);
// the lift and its walking height are put there each time the field map
// starts. A trip is a field task that settles the walking companion and
// then waits for a per-frame task that moves the lift and the player.
#include <cstdio>

#include "base/machine_mem.h"
#include "gx/g3x.h"

#include "e/companion_placement.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/gymmick.h"
#include "e/hblank_system.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/map_prop.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/rom_table.h"
#include "e/save_misc.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

QZ_MACHDATA static VEC_Vec sElevatorPropPosition;
VAZ_ROM_TABLE("skeze_sElevatorPropPosition", sElevatorPropPosition, "s32")
QZ_MACHDATA static GXRgb sEdgeColorTable[8];
VAZ_ROM_TABLE("skeze_sEdgeColorTable", sEdgeColorTable, "u16")

namespace {

enum : u32 {
  LIFT_MODEL = 111,
  LIFT_AREA = 0,
  LIFT_X = 14,
  LIFT_Z = 19,
  LIFT_SIZE = 3,
  SE_LIFT_MOVING = 1552,
  SE_LIFT_STOPPED = 1561,
  TRIP_TASK_PRIORITY = 0,
};
constexpr FX_fx32 LOW = 0x20000, HIGH = 0x1F0000, STEP = 0x10000;

enum : u32 { TRIP_SETTLE, TRIP_START, TRIP_BEGIN, TRIP_MOVE, TRIP_ARRIVE, TRIP_DONE };

struct ElevatorTrip {
  u32 step;
  FieldSystem *fs;
};

DynamicTerrainHeightManager *Heights(FieldSystem *fs) {
  return static_cast<DynamicTerrainHeightManager *>(fs->terrainHeightPlates);
}
MapProp *Lift(FieldSystem *fs) {
  return fs->mapProps ? MapPropManager_FindMapPropByBuildModel(fs->mapProps, LIFT_MODEL) : nullptr;
}
MapObject *Player(FieldSystem *fs) { return PlayerAvatar_GetMapObject(fs->playerAvatar); }

// Moves the lift a step toward `end`; true when it got there. The player
// rides along, and the companion at his height.
bool MoveLift(FieldSystem *fs, FX_fx32 step, FX_fx32 end) {
  bool arrived = false;
  if (MapProp *lift = Lift(fs)) {
    VEC_Vec at;
    MapProp_GetTranslation(&at, lift);
    at.y += step;
    if (step > 0 ? at.y > end - 1 : at.y <= end) {
      at.y = end;
      arrived = true;
    }
    MapProp_SetTranslation(lift, &at);
  } else {
    arrived = true;
  }
  VEC_Vec *player = MapObject_GetPositionVector(Player(fs));
  player->y += step;
  ov01_02205A34(fs, player->y);
  return arrived;
}

void RunTrip(SysTask *self, ElevatorTrip *trip, FX_fx32 step, FX_fx32 end) {
  FieldSystem *fs = trip->fs;
  switch (trip->step) {
  case TRIP_BEGIN:
    // The terrain would pull the player back to the floor he left.
    MapObject_SetIgnoreHeights(Player(fs), TRUE);
    PlaySE(SE_LIFT_MOVING);
    trip->step = TRIP_MOVE;
    break;
  case TRIP_MOVE:
    if (MoveLift(fs, step, end)) {
      StopSE(SE_LIFT_MOVING, 0);
      trip->step = TRIP_ARRIVE;
    }
    break;
  case TRIP_ARRIVE:
    ov01_021FB4A0(LIFT_AREA, end, Heights(fs));
    MapObject_SetIgnoreHeights(Player(fs), FALSE);
    MapObject_UpdateHeight(Player(fs));
    PlaySE(SE_LIFT_STOPPED);
    SysTask_Destroy(self);
    trip->step = TRIP_DONE;
    break;
  default: break;
  }
}

void SysTask_ElevatorUp(SysTask *self, void *data) { RunTrip(self, static_cast<ElevatorTrip *>(data), STEP, HIGH); }
void SysTask_ElevatorDown(SysTask *self, void *data) { RunTrip(self, static_cast<ElevatorTrip *>(data), -STEP, LOW); }

BOOL RunTripTask(TaskManager *task, SysTaskFunc frame) {
  auto *trip = static_cast<ElevatorTrip *>(TaskManager_GetEnvironment(task));
  switch (trip->step) {
  case TRIP_SETTLE:
    TaskManager_Call(task, ov01_02205A60, nullptr);
    trip->step = TRIP_START;
    return FALSE;
  case TRIP_START:
    if (!SysTask_CreateOnMainQueue(frame, trip, TRIP_TASK_PRIORITY)) {
      std::fprintf(stderr, "qzport: vaz: the elevator gym's lift could not start; it stays\n");
      trip->step = TRIP_DONE;
      return FALSE;
    }
    trip->step = TRIP_BEGIN;
    return FALSE;
  case TRIP_DONE:
    Heap_Free(trip);
    return TRUE;
  default: return FALSE;
  }
}

BOOL Task_SkezeGymmick_ElevatorUp(TaskManager *task) { return RunTripTask(task, SysTask_ElevatorUp); }
BOOL Task_SkezeGymmick_ElevatorDown(TaskManager *task) { return RunTripTask(task, SysTask_ElevatorDown); }

} // namespace

void GymmickInit_Skeze(FieldSystem *fs) {
  if (fs->mapProps) MapPropManager_LoadOne(fs->mapProps, LIFT_MODEL, &sElevatorPropPosition, nullptr);
  ov01_021FB3E4(LIFT_AREA, LIFT_X, LIFT_Z, LIFT_SIZE, LIFT_SIZE, LOW, Heights(fs));
  const u32 up = *reinterpret_cast<const u32 *>(
      Save_Gymmick_AssertMagic_GetData(Save_GetGymmickPtr(fs->saveData), GYMMICK_SKEZE));
  if (up > 1) QJX_AssertFail();
  const FX_fx32 height = up == 1 ? HIGH : LOW;
  if (MapProp *lift = Lift(fs)) {
    VEC_Vec at;
    MapProp_GetTranslation(&at, lift);
    at.y = height;
    MapProp_SetTranslation(lift, &at);
  }
  ov01_021FB4A0(LIFT_AREA, height, Heights(fs));
  G3X_SetEdgeColorTable(sEdgeColorTable);
}

// The saved end changes as the trip starts; the trip always completes.
void SkezeGymmick_ElevatorAction(FieldSystem *fs) {
  if (!fs->playerAvatar || !fs->task) return;
  const bool up = MapObject_GetPositionVector(Player(fs))->y == LOW;
  auto *flag = reinterpret_cast<u32 *>(Save_Gymmick_AssertMagic_GetData(Save_GetGymmickPtr(fs->saveData), GYMMICK_SKEZE));
  *flag = up ? 1 : 0;
  auto *trip = static_cast<ElevatorTrip *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(ElevatorTrip)));
  if (!trip) return;
  trip->step = TRIP_SETTLE;
  trip->fs = fs;
  TaskManager_Call(fs->task, up ? Task_SkezeGymmick_ElevatorUp : Task_SkezeGymmick_ElevatorDown, trip);
}

} // namespace QZ_NS
