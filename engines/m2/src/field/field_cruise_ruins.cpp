// The cruise's clock (a time event every period of frames, acknowledged
// by the field with a chime, and the arrival script once enough have
// been), the sunken ruins' step scripts and the slope tiles that slide.
#include "m2/field_cruise_ruins.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/field_actor.h"
#include "m2/field_event_check.h"
#include "m2/field_script.h"
#include "m2/scrcmd.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/player_save.h"
#include "m2/services.h"
#include "m2/ovl.h"
#include "m2/pleasure_boat.h"
#include "m2/script_event.h"
#include "m2/snd.h"

namespace QZ_NS {

enum : u32 {
  BOAT_HEAP = 5,
  BOAT_ROOMS_OVERLAY = 89,
  BOAT_ARRIVAL_FRAME = 5400,
  BOAT_ARRIVAL_EVENTS = 4,
  BOAT_ARRIVAL_SCRIPT = 1,
  BOAT_CHIME = 1757,
  BOAT_FRAMES_PER_UNIT = 30,
};

PleasureBoat *PleasureBoat_Create(u32 a) {
  auto *boat = (PleasureBoat *)QJL_HeapAlloc(BOAT_HEAP, sizeof(PleasureBoat), TRUE);
  // The overlay is needed only while the rooms are set up, and it is unloaded only if this load
  // reported success.
  const BOOL loaded = QJL_OvlLoad(BOAT_ROOMS_OVERLAY);
  PleasureBoat_SetUpRooms(boat, a);
  if (loaded) QJL_OvlUnload(BOAT_ROOMS_OVERLAY);
  return boat;
}

u32 PleasureBoat_GetTimeEvent(PleasureBoat *boat) {
  // Arrival is tested first and so wins over a period that ends on the same frame. It needs both
  // the frame and the count of acknowledged events, so a late acknowledgement delays it.
  if (boat->clock >= (s32)BOAT_ARRIVAL_FRAME && boat->progress >= (s32)BOAT_ARRIVAL_EVENTS) return BOAT_TIME_ARRIVAL;
  return boat->clock % (s32)PLEASURE_BOAT_PERIOD == 0 ? BOAT_TIME_EVENT : BOAT_TIME_NONE;
}

// Counts one frame per call and answers an event only for the arrival. That condition stays true
// once met, so each later call makes the script event again until the clock is stopped.
GameEvent *PleasureBoat_Update(GameSystem *system, PleasureBoat *boat) {
  if (boat == nullptr || boat->stopped) return nullptr;
  // The clock is 16 bits wide and stays at its largest value instead of wrapping to negative.
  if (boat->clock < INT16_MAX) boat->clock++;
  switch (PleasureBoat_GetTimeEvent(boat)) {
  case BOAT_TIME_ARRIVAL: return EventScriptCall_Create(system, BOAT_ARRIVAL_SCRIPT, nullptr);
  // Only a flag: the count goes up when the field acknowledges it. Two periods without an
  // acknowledgement between them count once.
  case BOAT_TIME_EVENT: boat->pending = 1; break;
  default: break;
  }
  return nullptr;
}

void PleasureBoat_AckEvent(void *record) {
  auto *boat = (PleasureBoat *)record;
  // Without a pending event nothing happens, so repeated calls can't play the chime or count
  // twice.
  if (boat == nullptr || boat->stopped || !boat->pending) return;
  QJL_SndSEPlay(BOAT_CHIME);
  boat->progress++;
  boat->pending = 0;
}

// Skips time in units of 30 frames, so an amount of 10 is 300 frames. A skip never passes the end
// of the current period; frames beyond it are dropped.
void PleasureBoat_AdvanceClock(PleasureBoat *boat, u32 amount, BOOL stop) {
  const s32 frames = (s32)(amount * BOAT_FRAMES_PER_UNIT);
  if (boat->clock % (s32)PLEASURE_BOAT_PERIOD + frames < (s32)PLEASURE_BOAT_PERIOD) {
    boat->clock = (s16)(boat->clock + frames);
    return;
  }
  // Reckoned from the events counted so far, not from the clock.
  const s32 next = (boat->progress + 1) * (s32)PLEASURE_BOAT_PERIOD;
  if (stop) {
    // One frame short, so the next PleasureBoat_Update reaches the boundary and raises the event
    // in the usual way.
    boat->clock = (s16)(next - 1);
  } else {
    // Lands on the boundary and counts the event here, without a chime. The next update steps past
    // it, so it isn't raised again.
    boat->clock = (s16)next;
    boat->progress++;
  }
}

u32 PleasureBoat_GetInfo(PleasureBoat *boat, u32 type) {
  if (type < 4) return boat->info[type];
  if (type == 4) return boat->value;
  if (type != 5) return 0;
  u32 n = 0;
  // Adds 1 for each room whose occupied field is not 0, whatever its value.
  for (const PleasureBoatRoom &room : boat->rooms) n += room.occupied != 0;
  return n;
}

static PleasureBoatRoom *Room(PleasureBoat *boat, u32 i) { return i < PLEASURE_BOAT_ROOMS ? &boat->rooms[i] : nullptr; }

u32 PleasureBoat_GetPassengerParam(PleasureBoat *boat, u32 i) { return Room(boat, i) ? (u32)Room(boat, i)->param : 0; }
u32 PleasureBoat_GetPassengerType(PleasureBoat *boat, u32 i) { return Room(boat, i) ? (u32)Room(boat, i)->type : 0; }
u32 PleasureBoat_GetPassengerExtra(PleasureBoat *boat, u32 i, u32 n) {
  return Room(boat, i) && n < 2 ? (u32)Room(boat, i)->extra[n] : 0;
}
u32 PleasureBoat_GetPassengerOccupied(PleasureBoat *boat, u32 i) {
  return Room(boat, i) ? (u32)Room(boat, i)->occupied : 0;
}
// Writes the same occupied field that PleasureBoat_GetInfo counts for type 5, so a value of 0
// takes the room out of that count.
void PleasureBoat_SetTrainerDefeated(PleasureBoat *boat, u32 i, u32 value) {
  if (Room(boat, i)) Room(boat, i)->occupied = (s32)value;
}
// Halts PleasureBoat_Update and PleasureBoat_AckEvent; PleasureBoat_AdvanceClock doesn't look at
// the flag.
void PleasureBoat_StopClock(PleasureBoat *boat) { boat->stopped = 1; }

// ---------------------------------------------------------------- ruins steps

enum : u32 { RUINS_STEP_ENTRIES = 5, RUINS_LONG_WALK_STEPS = 500, RUINS_LONG_WALK_SCRIPT = 10475, SLOPE_TILE_ENTRIES = 4,
  SAVE_BLOCK_PLAYER = 28 };

struct RuinsStepScript {
  u16 steps;
  u16 script;
};
QZ_MACHDATA static RuinsStepScript VELKRATH_RUINS_DULL_SOUND_SCRIPTS[RUINS_STEP_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "field_cruise_ruins_VELKRATH_RUINS_DULL_SOUND_SCRIPTS", VELKRATH_RUINS_DULL_SOUND_SCRIPTS, "u16*2")

QZ_MACHDATA static SlopeSlipTile SLOPE_SLIP_TILES[SLOPE_TILE_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "field_cruise_ruins_SLOPE_SLIP_TILES", SLOPE_SLIP_TILES, "u16*4")

GameEvent *CheckVelkrathRuinsStepEvent(GameSystem *system, Field *) {
  GameData *gd = GSYS_GetGameData(system);
  // The table is matched on the exact step count, so an entry fires at that one count and not
  // after it. Table entries come before the long-walk script.
  const u16 steps = PlayerSave_GetZaredivRuinsStepCounter(SaveControl_GetBlockPtr(GameData_GetSaveControl(gd), SAVE_BLOCK_PLAYER));
  for (const RuinsStepScript &e : VELKRATH_RUINS_DULL_SOUND_SCRIPTS)
    if (e.steps == steps) return EventScriptCall_Create(system, e.script, nullptr);
  // First true at 501 steps, and then on each check for as long as the counter stays above 500.
  if (steps > RUINS_LONG_WALK_STEPS) return EventScriptCall_Create(system, RUINS_LONG_WALK_SCRIPT, nullptr);
  return nullptr;
}

// ---------------------------------------------------------------- slope tiles

const SlopeSlipTile *GetSlopeSlipTileConfig(u32 tileClass) {
  // The first row with the class wins; a class not in the table doesn't slide and answers null.
  for (const SlopeSlipTile &t : SLOPE_SLIP_TILES)
    if (t.tileClass == tileClass) return &t;
  return nullptr;
}

BOOL IsTileSlopeSlip_(u32 tileClass) { return GetSlopeSlipTileConfig(tileClass) != nullptr; }

// ---------------------------------------------------------------- swap creature

u32 Scrcmd_VoskDisp_StartSwapNpcEvent(VM *vm, FieldScriptEnv *env) {
  // Both operands are read before anything can return, in the order the script stores them, so the
  // script goes on at the right place even when the actor isn't found.
  const u16 id = ScriptReadAny(vm, env);
  const u16 value = ScriptReadAny(vm, env);
  FieldActor *actor = FindFieldActor(GetScrEnvActorSys(env), id);
  if (actor == nullptr) return SCRCMD_WAIT;
  VEC_Vec pos;
  CopyActorWPos(actor, &pos);
  // The event may come back null, and then the script simply carries on without it.
  if (GameEvent *event = SpVoskEvent_CreateAppear(FieldScriptEnv_GetGameSystem(env), &pos, id, value))
    ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

} // namespace QZ_NS
