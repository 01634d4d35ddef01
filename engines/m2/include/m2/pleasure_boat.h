// The cruise ship's work as its script commands and view event read it:
// the ship clock, the progress through the view and the cabins.
#pragma once
#include "base/qz_types.h"
#include "m2/field_cruise_ruins.h"
#include "m2/field_script.h"

namespace QZ_NS {

struct GameSystem;
struct GameEvent;

enum : u32 {
  PLEASURE_BOAT_ROOMS = 15,
  PLEASURE_BOAT_PERIOD = 1350,
  PLEASURE_BOAT_NO_OBJCODE = 10,
  PLEASURE_BOAT_VIEW_DEMO = 1,
};

struct PleasureBoatRoom {
  s32 value0;
  s32 type;
  s32 objCode;
  s32 param;
  s32 extra[2];
  s32 occupied;
};
static_assert(sizeof(PleasureBoatRoom) == 28, "a cabin record");

struct PleasureBoat {
  u32 pending;
  s16 clock;
  u16 value;
  s32 progress;  // the furthest period reached
  PleasureBoatRoom rooms[PLEASURE_BOAT_ROOMS];
  u8 info[4];
  u32 stopped;
};
static_assert(sizeof(PleasureBoat) == 440, "the ship's work");

void PleasureBoat_Free(void **slot);
s16 PleasureBoat_GetClock(PleasureBoat *boat);
void PleasureBoat_SetClock(PleasureBoat *boat, s16 clock);
u32 PleasureBoat_GetRoomObjCode(PleasureBoat *boat, u32 cabin);
u32 Scrcmd_RoyalVelmora_PleasureBoatGetRoomInfo(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_RoyalVelmora_CallRoyalVelmoraView(VM *vm, FieldScriptEnv *env);
GameEvent *EventRoyalVelmora_Create(GameSystem *system, PleasureBoat *boat, u16 *var);
BOOL EventRoyalVelmora_Callback(GameEvent *event, int *seq, void *work);

// ---- the ship's own code
u32 PleasureBoat_GetPassengerParam(PleasureBoat *boat, u32 cabin);
u32 PleasureBoat_GetPassengerType(PleasureBoat *boat, u32 cabin);
u32 PleasureBoat_GetPassengerExtra(PleasureBoat *boat, u32 cabin, u32 n);
u32 PleasureBoat_GetPassengerOccupied(PleasureBoat *boat, u32 cabin);

} // namespace QZ_NS
