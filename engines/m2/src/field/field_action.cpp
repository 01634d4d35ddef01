// Field action permissions and the common events of key items and
// shortcuts: the bicycle, the dowsing machine and the forest warp.
#include "m2/field_action.h"

#include <cstring>

#include "base/machine_mem.h"

#include "m2/encount.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/player_save.h"
#include "m2/services.h"
#include "m2/zone_data.h"
#include "m2/colosseum_battle.h"

namespace QZ_NS {

// Decides which field actions the player may use and builds the events that carry some of them
// out. PlayerActionPerms_Create asks CheckFieldActionBlocked about each action in turn, and that
// function runs the action's entry in a table of checks, which look at the zone, the ground, the
// player's state and the pair flag. CallFieldCommonEventFunc uses a second table, with its own
// numbering, to create an event. An event keeps what it needs in its own work data, and its
// callback returns FALSE while there is more to wait for and TRUE at the end.
enum : u32 { EX_STATE_WALK = 0, EX_STATE_CYCLE = 1 };

// The position is the action number, so the order must not change: 0 is cycling, 3 the escape
// rope, 5 surfing. A nullptr means the action has no check and is always allowed.
QZ_MACHDATA static FieldActionBlockCheck FIELD_ACTION_BLOCK_CHECKS[FIELD_ACTIONS] = {
    FieldActionBlockCheck_Cycling,
    nullptr,
    nullptr,
    FieldActionBlockCheck_EscapeRope,
    FieldActionBlockCheck_NormalZone,
    FieldActionBlockCheck_Surf,
    FieldActionBlockCheck_NormalZoneNotRoyalVelmora,
    nullptr,
    nullptr,
    FieldActionBlockCheck_NormalZoneNotRoyalVelmora,
    FieldActionBlockCheck_NormalZoneNotRoyalVelmora,
    FieldActionBlockCheck_NormalZoneNotRoyalVelmora,
};

struct FieldCommonEvent {
  FieldCommonEventFunc create;
  u8 zero[8];
};
// CallFieldCommonEventFunc indexes this by its number n, from 0 for the bicycle to 5 for dowsing,
// so a new event has to go at the end to leave the others' numbers alone.
QZ_MACHDATA static FieldCommonEvent FIELD_COMMON_EVENTS[FIELD_COMMON_EVENT_COUNT] = {
    {EventFieldToggleCycling_Create, {}},  {EventTessariWarpIn_CreateDefault, {}},
    {EventMapChangeEscapeRope_Create, {}}, {EventSweetScent_Create, {}},
    {EventFieldFishing_Create, {}},        {EventFieldToggleDowsing_Create, {}},
};

void PlayerActionPerms_Create(PlayerActionPerms *perms, GameSystem *system, Field *field) {
  // The record is a snapshot: a later change of zone, ground or player state does not reach it
  // until it is built again.
  std::memset(perms, 0, sizeof *perms);
  for (u32 action = 0; action < FIELD_ACTIONS; action++)
    PlayerActionPerms_SetActionBlocked(perms, action, (u8)CheckFieldActionBlocked(action, system, field));
  GameData *gd = GSYS_GetGameData(system);
  perms->exState = FieldPlayerState_GetExState(GameData_GetPlayerState(gd));
  perms->pair = (u16)GameData_CheckPairFlag(gd);
}

s32 CheckFieldActionBlocked(u32 action, GameSystem *system, Field *field) {
  // The range test comes first because it guards the table read after it.
  if (action >= FIELD_ACTIONS || !FIELD_ACTION_BLOCK_CHECKS[action]) return FIELD_ACTION_ALLOWED;
  GameData *gd = GSYS_GetGameData(system);
  return FIELD_ACTION_BLOCK_CHECKS[action](gd, field, GameData_GetPlayerState(gd));
}

// A number past the table starts nothing.
GameEvent *CallFieldCommonEventFunc(u32 n, GameSystem *system, Field *field) {
  return n < FIELD_COMMON_EVENT_COUNT ? FIELD_COMMON_EVENTS[n].create(field, system) : nullptr;
}

// Shared last step of the checks that a pair can block; they call it only once the place itself
// has passed, so a bad place is reported before the pair.
static s32 PairResult(GameData *gd) {
  return GameData_CheckPairFlag(gd) ? (s32)FIELD_ACTION_PAIR_BLOCKED : (s32)FIELD_ACTION_ALLOWED;
}

static BOOL TileBlocksCycling(Field *field) {
  return MapTile_IsBlocksCycling(FieldPlayer_GetTileTypeUnder(Field_GetPlayer(field)));
}

s32 FieldActionBlockCheck_Cycling(GameData *gd, Field *field, PlayerState *state) {
  const u32 ex = FieldPlayerState_GetExState(state);
  // Getting off only needs ground that allows it.
  if (ex == EX_STATE_CYCLE) return TileBlocksCycling(field) ? FIELD_ACTION_BLOCKED_HERE : (s32)FIELD_ACTION_ALLOWED;
  // Getting on needs a zone that permits cycling, the walking state and suitable ground. Any ex
  // state other than walking or cycling ends here as blocked.
  if (!GetZoneFlagsEnableCycling(PlayerState_GetZoneID(state)) || ex != EX_STATE_WALK || TileBlocksCycling(field))
    return FIELD_ACTION_BLOCKED_HERE;
  return PairResult(gd);
}

s32 FieldActionBlockCheck_EscapeRope(GameData *gd, Field *, PlayerState *state) {
  const u32 zone = PlayerState_GetZoneID(state);
  if (!IsZoneNormal(zone) || !GetZoneFlagsEnableEscapeRope(zone)) return FIELD_ACTION_BLOCKED_HERE;
  return PairResult(gd);
}

s32 FieldActionBlockCheck_NormalZone(GameData *, Field *, PlayerState *state) {
  return IsZoneNormal(PlayerState_GetZoneID(state)) ? (s32)FIELD_ACTION_ALLOWED : FIELD_ACTION_BLOCKED_HERE;
}

s32 FieldActionBlockCheck_Surf(GameData *gd, Field *field, PlayerState *state) {
  // The zone test short-circuits, so a surf position is looked for only in a normal zone, and only
  // whether one was found matters here.
  if (!IsZoneNormal(PlayerState_GetZoneID(state)) || !CreateSurfPos(gd, field, nullptr)) return FIELD_ACTION_BLOCKED_HERE;
  return PairResult(gd);
}

s32 FieldActionBlockCheck_NormalZoneNotRoyalVelmora(GameData *, Field *, PlayerState *state) {
  const u32 zone = PlayerState_GetZoneID(state);
  return IsZoneRoyalVelmora(zone) || !IsZoneNormal(zone) ? FIELD_ACTION_BLOCKED_HERE : (s32)FIELD_ACTION_ALLOWED;
}

// ---- the bicycle

struct ToggleCyclingWork {
  GameSystem *system;
  u32 frames;
};

static BOOL EventFieldToggleCycling_Callback(GameEvent *, int *seq, void *work) {
  ToggleCyclingWork *w = (ToggleCyclingWork *)work;
  Field *field = GSYS_GetField(w->system);
  switch (*seq) {
  case 0:
    // Counted before the test, so with a limit of 3 the first two calls would wait and the third
    // would toggle even if the session were still closing.
    w->frames++;
    // A linked session that is closing gets a short while, no more.
    if (Intrude_IsSessionEndPending() && w->frames < CYCLING_SESSION_WAIT_FRAMES) return FALSE;
    Field_ToggleCycling(field);
    *seq = 1;
    // The first step of the form change runs in the same call as the toggle.
    [[fallthrough]];
  case 1:
    if (!FieldPlayer_StepFormChange(Field_GetPlayer(field))) return FALSE;
    *seq = 2;
    // Waiting for the model starts on the next call, not in this one.
    return FALSE;
  case 2:
    return FieldPlayer_WaitModelReady(Field_GetPlayer(field)) ? TRUE : FALSE;
  }
  return TRUE;
}

GameEvent *EventFieldToggleCycling_Create(Field *, GameSystem *system) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventFieldToggleCycling_Callback, sizeof(ToggleCyclingWork));
  ToggleCyclingWork *w = (ToggleCyclingWork *)GameEvent_GetData(event);
  w->system = system;
  w->frames = 0;
  return event;
}

// ---- the dowsing machine

struct ToggleDowsingWork {
  Field *field;
};

static BOOL EventFieldToggleDowsing_Callback(GameEvent *, int *, void *work) {
  FieldSubscreen *sub = Field_GetSubscreen(((ToggleDowsingWork *)work)->field);
  // From any screen other than dowsing this asks for dowsing; from dowsing it asks for screen 0.
  // The event is over after this one request.
  FieldSubscreen_ReqChange(sub, FieldSubscreen_GetScreenID(sub) == SUBSCREEN_MODE_DOWSING ? 0u : (u32)SUBSCREEN_MODE_DOWSING);
  return TRUE;
}

GameEvent *EventFieldToggleDowsing_Create(Field *field, GameSystem *system) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventFieldToggleDowsing_Callback, sizeof(ToggleDowsingWork));
  ((ToggleDowsingWork *)GameEvent_GetData(event))->field = field;
  return event;
}

// ---- the forest warp

GameEvent *EventTessariWarpIn_CreateDefault(Field *, GameSystem *system) {
  // One grid cell is 0x10000, so x 0x200000 is cell 32 and z 0x1E8000 is 30.5, the middle of cell
  // 30.
  const VEC_Vec position = {0x200000, 0x20, 0x1E8000};
  return EventTessariWarpIn_Create(system, TESSARI_WARP_DEFAULT_ZONE, &position, 0);
}

} // namespace QZ_NS
