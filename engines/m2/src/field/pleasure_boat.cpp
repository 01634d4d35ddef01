// The cruise ship's cabin command, the view event and the ship clock.
#include "m2/pleasure_boat.h"

#include "base/machine_mem.h"
#include "m2/assert.h"
#include "m2/demo3d.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"

namespace QZ_NS {

// Selectors as the script command passes them; other values leave the answer at 0.
enum : u32 {
  ROOM_OBJCODE = 4,
  ROOM_PARAM = 5,
  ROOM_TYPE = 6,
  ROOM_EXTRA = 7,
  ROOM_OCCUPIED = 8,
};

struct RoyalVelmoraWork {
  Demo3DParam param;
  PleasureBoat *boat;
  u16 *var;
};
// The limit is the size given to GameEvent_Create below; a larger struct would write past the
// event's data.
static_assert(sizeof(RoyalVelmoraWork) <= 48, "the view event's work");

void PleasureBoat_Free(void **slot) {
  if (!slot || !*slot) return;
  QJL_HeapFree(*slot);
  *slot = nullptr;
}

s16 PleasureBoat_GetClock(PleasureBoat *boat) { return boat->clock; }

// The clock may go back, but progress, counted in whole periods, only rises. The cast keeps the
// division signed for a negative clock.
void PleasureBoat_SetClock(PleasureBoat *boat, s16 clock) {
  boat->clock = clock;
  const s32 progress = clock / (s32)PLEASURE_BOAT_PERIOD;
  if (progress > boat->progress) boat->progress = progress;
}

u32 PleasureBoat_GetRoomObjCode(PleasureBoat *boat, u32 cabin) {
  if (!boat) return PLEASURE_BOAT_NO_OBJCODE;
  QJL_ASSERT(cabin < PLEASURE_BOAT_ROOMS);
  if (cabin >= PLEASURE_BOAT_ROOMS) return PLEASURE_BOAT_NO_OBJCODE;
  return (u32)boat->rooms[cabin].objCode;
}

u32 Scrcmd_RoyalVelmora_PleasureBoatGetRoomInfo(VM *vm, FieldScriptEnv *env) {
  PleasureBoat *boat = (PleasureBoat *)*GameData_GetPleasureBoatPtr(FieldScriptEnv_GetGameData(env));
  // The arguments must be read in this order, and all of them for each kind, because every read
  // moves the script on. Only ROOM_EXTRA uses the extra one.
  const u16 cabin = ScriptReadAny(vm, env);
  const u16 kind = VM_Read16(vm);
  const u16 extra = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  u32 value = 0;
  switch (kind) {
  case ROOM_OBJCODE: value = PleasureBoat_GetRoomObjCode(boat, cabin); break;
  case ROOM_PARAM: value = PleasureBoat_GetPassengerParam(boat, cabin); break;
  case ROOM_TYPE: value = PleasureBoat_GetPassengerType(boat, cabin); break;
  case ROOM_EXTRA: value = PleasureBoat_GetPassengerExtra(boat, cabin, extra); break;
  case ROOM_OCCUPIED: value = PleasureBoat_GetPassengerOccupied(boat, cabin) ? 1 : 0; break;
  default: break;
  }
  if (var) *var = (u16)value;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_RoyalVelmora_CallRoyalVelmoraView(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  GameSystem *system = FieldScriptEnv_GetGameSystem(env);
  PleasureBoat *boat = (PleasureBoat *)*GameData_GetPleasureBoatPtr(GSYS_GetGameData(system));
  // The event keeps the variable's pointer and writes the answer when the view ends, so the script
  // has to wait for it.
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), EventRoyalVelmora_Create(system, boat, var));
  return SCRCMD_WAIT;
}

GameEvent *EventRoyalVelmora_Create(GameSystem *system, PleasureBoat *boat, u16 *var) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventRoyalVelmora_Callback, 48);
  RoyalVelmoraWork *w = (RoyalVelmoraWork *)GameEvent_GetData(event);
  // Comes before the start frame is set, so that value stands whatever the setup wrote.
  SetupPlaySequenceEventRealTime((SeqLoadParam *)&w->param, system, PLEASURE_BOAT_VIEW_DEMO, 0);
  // Without ship work the view starts from its beginning.
  w->param.startFrame = boat ? (u32)(s32)PleasureBoat_GetClock(boat) : 0;
  w->boat = boat;
  w->var = var;
  return event;
}

// The first call queues the view and the next one, after it has ended, collects its result. The
// parameters live in the event's work because the view is given their address.
BOOL EventRoyalVelmora_Callback(GameEvent *event, int *seq, void *work) {
  QZ_MACHDATA static PROC_FUNCTIONS sDemo3D = {Demo3D_Init, Demo3D_Main, Demo3D_Exit};
  RoyalVelmoraWork *w = (RoyalVelmoraWork *)work;
  switch (*seq) {
  case 0:
    GSYS_QueueProcAsEvent(event, OVL_DEMO3D, &sDemo3D, &w->param);
    *seq = 1;
    return FALSE;
  default:
    if (w->var) *w->var = w->param.result == DEMO3D_RESULT_FINISHED ? 1 : 0;
    // The last frame shown becomes the ship's clock, so the next view goes on from there, and
    // progress is raised with it.
    if (w->boat) PleasureBoat_SetClock(w->boat, (s16)w->param.endFrame);
    return TRUE;
  }
}

} // namespace QZ_NS
