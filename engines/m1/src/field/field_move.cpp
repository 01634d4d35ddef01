// Field moves: a snapshot of what the surroundings allow when the menu
// opens, each move's check against it, the events the moves run, and the
// field actions the bag and the shortcut menu may offer.
#include "m1/field_move.h"

#include <cstring>

#include "base/machine_mem.h"

#include "host/asset.h"

#include "m1/event_mapchange.h"
#include "m1/event_work.h"
#include "m1/field_actor.h"
#include "m1/field_event_check.h"
#include "m1/field_flash.h"
#include "m1/field_player.h"
#include "m1/field_player_core.h"
#include "m1/field_skill_map_eff.h"
#include "m1/field_status.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/key_cursor.h"
#include "m1/map_tile.h"
#include "m1/script_work.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// {centre x, centre z, half width x, half width z} of the ruins' rocks.
QZ_MACHDATA static u16 field_move_SUNKVAULT_RUINS_FLASH_ROCK_RADIUS[4];
QZ_ASSET(QZ_GAME_CODE, "field_move_SUNKVAULT_RUINS_FLASH_ROCK_RADIUS", field_move_SUNKVAULT_RUINS_FLASH_ROCK_RADIUS,
         "u16")
QZ_MACHDATA static u16 field_move_SUNKVAULT_RUINS_STRENGTH_ROCK_RADIUS[4];
QZ_ASSET(QZ_GAME_CODE, "field_move_SUNKVAULT_RUINS_STRENGTH_ROCK_RADIUS",
         field_move_SUNKVAULT_RUINS_STRENGTH_ROCK_RADIUS, "u16")

namespace {

// FLASH_DARK and FLASH_LIT are bits of the flash permissions, while the FLASH_EFFECT values are
// states of the mask and are compared whole. The two ruins flags mark a rock as dealt with: once
// set, its area no longer offers the move.
enum : u32 {
  OBJ_CUTTABLE_TREE = 108,
  RUINS_FLASH_ZONE = 246,
  RUINS_STRENGTH_ZONE = 247,
  RUINS_FLASH_FLAG = 275,
  RUINS_STRENGTH_FLAG = 274,
  FLASH_DARK = 1,
  FLASH_LIT = 2,
  FLASH_EFFECT_ON = 1,
  FLASH_EFFECT_DONE = 3,
  BEACON_FLY = 19,
  BEACON_DIG = 91,
  BEACON_TELEPORT = 100,
  BEACON_FLASH = 148,
  BEACON_CHATTER = 448,
  MENU_HEAP = 21,
};
enum : FX_fx32 { ROCK_HEIGHT_RANGE = 0x20000 };

// ---------------------------------------------------------------- the script moves

struct ScriptMoveWork {
  // A copy, because the use and context handed to the constructor may be the caller's locals and
  // gone before the callback first runs.
  HiddenEventData data;
  u32 script;       // the script it becomes
  u32 childScript;  // run first under the move, or 0
  u32 mapChange;    // 1 teleport, 2 dig, after the child
};

// Builds the event for the moves that run scripts; they differ just in the callback and the three
// numbers. With mapChange set, script is not read: Teleport passes script 0, child 10009 and
// mapChange 1.
GameEvent *NewMoveEvent(GameEventFunc callback, FieldMoveUse *use, const FieldMoveContext *c, u32 script, u32 child = 0,
                        u32 mapChange = 0) {
  GameEvent *event = GameEvent_Create(c->gsys, nullptr, callback, sizeof(ScriptMoveWork));
  ScriptMoveWork *w = (ScriptMoveWork *)GameEvent_GetData(event);
  HiddenEventData_Init(&w->data, use, c);
  w->script = script, w->childScript = child, w->mapChange = mapChange;
  return event;
}

// The field is looked up when needed, as the work keeps the game system and no field pointer.
Field *FieldOf(GSYS *gsys) { return (Field *)GSYS_GetField(gsys); }

// Becomes the script with the creature's slot in work value 0x8000.
int BecomeScript(GameEvent *event, ScriptMoveWork *w) {
  // Slot, script and system are taken out of the work first, so nothing reads w once the event has
  // been turned into the script.
  const u16 slot = w->data.use.partySlot;
  const u32 script = w->script;
  GSYS *gsys = w->data.gsys;
  ScriptWork_SetParams(EventScriptCall_Replace(event, script, nullptr, Field_GetHeapID(FieldOf(gsys))), slot, 0, 0, 0);
  return GAME_EVENT_CONTINUE;
}

// Chains the child with the party slot as its first parameter. The move's callback goes on at its
// next step after the child, so the caller has to advance the sequence number itself.
void StartChild(GameEvent *event, ScriptMoveWork *w, HeapID heap) {
  GameEvent *child = EventScriptCall_Create(w->data.gsys, w->childScript, nullptr, heap);
  ScriptWork_SetParams(EventScriptCall_GetWork(child), w->data.use.partySlot, 0, 0, 0);
  GameEvent_ChainNext(event, child);
}

int ScriptMove_Callback(GameEvent *event, int *, void *work) { return BecomeScript(event, (ScriptMoveWork *)work); }

// A script under the move first, then the move becomes its second script
// or its map change.
int TwoStepMove_Callback(GameEvent *event, int *seq, void *work) {
  ScriptMoveWork *w = (ScriptMoveWork *)work;
  if (*seq == 0) {
    StartChild(event, w, w->mapChange ? (HeapID)MENU_HEAP : Field_GetHeapID(FieldOf(w->data.gsys)));
    *seq = 1;
    return GAME_EVENT_CONTINUE;
  }
  // Without a map change this is one of the ruins' moves, and the second script takes the event
  // over.
  if (!w->mapChange) {
    // The ruins' second script takes no parameters.
    EventScriptCall_Replace(event, w->script, nullptr, Field_GetHeapID(FieldOf(w->data.gsys)));
    return GAME_EVENT_CONTINUE;
  }
  GSYS *gsys = w->data.gsys;
  // 1 selects the teleport; any other nonzero value selects the dig.
  GameEvent_Replace(event, w->mapChange == 1 ? EventMapChangeTeleport_Create(gsys) : EventMapChangeDig_Create(gsys));
  return GAME_EVENT_CONTINUE;
}

// Runs the move's script, then records the light in the field status, then waits for the mask to
// open. The status is written before the effect starts, so the zone counts as lit even where there
// is no mask to animate.
int Flash_Callback(GameEvent *event, int *seq, void *work) {
  ScriptMoveWork *w = (ScriptMoveWork *)work;
  Field *field = FieldOf(w->data.gsys);
  FieldStatus *status = GameData_GetFieldStatus(GSYS_GetGameData(w->data.gsys));
  FieldFlash *flash = field ? FieldSkillMapEff_GetFlash(Field_GetSkillMapEff(field)) : nullptr;
  switch (*seq) {
    case 0:
      StartChild(event, w, Field_GetHeapID(field));
      *seq = 1;
      return GAME_EVENT_CONTINUE;
    case 1:
      // If the light is already recorded, the event ends here with no second broadcast and no
      // second effect.
      if (FieldStatus_CheckFlashUsed(status)) return GAME_EVENT_FINISHED;
      // GameData_UpdateFlashStatus reads this mark when a zone is loaded and turns a dark zone's
      // permissions to lit.
      FieldStatus_SetFlashUsed(status, 1);
      GameBeacon_BroadcastFieldMove(BEACON_FLASH);
      // Swaps the dark bit for the lit one and keeps the rest: 1 becomes 2, and 5 becomes 6. With
      // the dark bit gone, CalcPlayerActionPossibilities no longer offers Flash on its account.
      FieldStatus_SetFlashPerms(status, (u16)((FieldStatus_GetFlashPerms(status) & ~FLASH_DARK) | FLASH_LIT));
      // A field without the mask has nothing to open and nothing to wait for.
      if (!flash) return GAME_EVENT_FINISHED;
      FieldFlash_RequestState(flash, FLASH_EFFECT_ON);
      *seq = 2;
      return GAME_EVENT_CONTINUE;
    default:
      return FieldFlash_GetState(flash) == FLASH_EFFECT_DONE ? GAME_EVENT_FINISHED : GAME_EVENT_CONTINUE;
  }
}

// Cut, Surf, Waterfall, Strength and Diving need no steps of their own: the first callback turns
// the event into the script named here.
GameEvent *EventCutCall_Create(FieldMoveUse *u, const FieldMoveContext *c) {
  return NewMoveEvent(ScriptMove_Callback, u, c, 10005);
}
GameEvent *EventSurfCall_Create(FieldMoveUse *u, const FieldMoveContext *c) {
  return NewMoveEvent(ScriptMove_Callback, u, c, 10003);
}
GameEvent *EventWaterfallCall_Create(FieldMoveUse *u, const FieldMoveContext *c) {
  return NewMoveEvent(ScriptMove_Callback, u, c, 10007);
}
GameEvent *EventStrengthCall_Create(FieldMoveUse *u, const FieldMoveContext *c) {
  return NewMoveEvent(ScriptMove_Callback, u, c, 10001);
}
// Script 10014 runs first with the party slot, then the event becomes 10467, which gets no
// parameters.
GameEvent *EventRuinsStrengthCall_Create(FieldMoveUse *u, const FieldMoveContext *c) {
  return NewMoveEvent(TwoStepMove_Callback, u, c, 10467, 10014);
}
// The script number is 0 because Flash_Callback runs just the child and does the rest itself.
GameEvent *EventFlash_Create(FieldMoveUse *u, const FieldMoveContext *c) {
  return NewMoveEvent(Flash_Callback, u, c, 0, 10008);
}
GameEvent *EventRuinsFlash_Create(FieldMoveUse *u, const FieldMoveContext *c) {
  return NewMoveEvent(TwoStepMove_Callback, u, c, 10466, 10013);
}
// The broadcast goes out while the event is being created, before its script has run. Dig and Fly
// do the same, whereas Flash waits until its script is over.
GameEvent *EventTeleportCall_Create(FieldMoveUse *u, const FieldMoveContext *c) {
  GameBeacon_BroadcastFieldMove(BEACON_TELEPORT);
  return NewMoveEvent(TwoStepMove_Callback, u, c, 0, 10009, 1);
}
GameEvent *EventDigCall_Create(FieldMoveUse *u, const FieldMoveContext *c) {
  GameBeacon_BroadcastFieldMove(BEACON_DIG);
  return NewMoveEvent(TwoStepMove_Callback, u, c, 0, 10010, 2);
}
GameEvent *EventDivingCall_Create(FieldMoveUse *u, const FieldMoveContext *c) {
  return NewMoveEvent(ScriptMove_Callback, u, c, 10012);
}
// Has no script work: extra is the destination, and the whole flight is built by
// EventFly_CreateMapChangeEvent.
GameEvent *EventFly_Create(FieldMoveUse *u, const FieldMoveContext *c) {
  GameBeacon_BroadcastFieldMove(BEACON_FLY);
  return EventFly_CreateMapChangeEvent(c->gsys, c->field, u->extra);
}
GameEvent *EventSweetScentCall_Create(FieldMoveUse *u, const FieldMoveContext *c) {
  return EventSweetScent_CreateFromPartySlot(c->gsys, c->field, u->partySlot);
}
GameEvent *EventChatterCall_Create(FieldMoveUse *u, const FieldMoveContext *c) {
  GameBeacon_BroadcastFieldMove(BEACON_CHATTER);
  return EventTriarRecord_Create(c->gsys, c->field, u->partySlot);
}

// ---------------------------------------------------------------- checks

u32 OwnFlag(const FieldMoveContext *c, u32 move) {
  return HMEvent_CheckContextFlag(c, move) ? FIELD_MOVE_OK : FIELD_MOVE_NOT_HERE;
}
// The player's state is looked at before the flag, so someone already surfing gets an answer of
// his own instead of a plain refusal, and a diver is refused whatever the tiles allow.
u32 EventSurfCall_Check(const FieldMoveContext *c) {
  if (c->exState == PLAYER_EXSTATE_SURF) return FIELD_MOVE_ALREADY_SURFING;
  if (c->exState == PLAYER_EXSTATE_DIVE) return FIELD_MOVE_NOT_HERE;
  return OwnFlag(c, FIELD_MOVE_SURF);
}
// Makes one plain function per move, since a check receives the context alone and has no argument
// to say which move it is for.
template <u32 Move>
u32 OwnFlagCheck(const FieldMoveContext *c) {
  return OwnFlag(c, Move);
}

// A row's place in the table must equal its move's number, because RowOf uses the number as the
// index.
struct HidenEventRow {
  HidenEventCtorFunc create;
  HidenEventCheckFunc check;
};

// Code addresses, filled by the program.
QZ_MACHDATA HidenEventRow HIDEN_EVENTS_NORMAL[FIELD_MOVE_COUNT] = {
    {EventCutCall_Create, OwnFlagCheck<FIELD_MOVE_CUT>},
    {EventSurfCall_Create, EventSurfCall_Check},
    {EventWaterfallCall_Create, OwnFlagCheck<FIELD_MOVE_WATERFALL>},
    {EventStrengthCall_Create, OwnFlagCheck<FIELD_MOVE_STRENGTH>},
    {EventFly_Create, OwnFlagCheck<FIELD_MOVE_FLY>},
    {EventFlash_Create, OwnFlagCheck<FIELD_MOVE_FLASH>},
    {EventTeleportCall_Create, OwnFlagCheck<FIELD_MOVE_TELEPORT>},
    {EventDigCall_Create, OwnFlagCheck<FIELD_MOVE_DIG>},
    {EventSweetScentCall_Create, OwnFlagCheck<FIELD_MOVE_SWEET_SCENT>},
    {EventChatterCall_Create, OwnFlagCheck<FIELD_MOVE_CHATTER>},
    {EventDivingCall_Create, OwnFlagCheck<FIELD_MOVE_DIVING>},
};
// Inside the ruins strength and flash run other scripts; the rest as above.
QZ_MACHDATA HidenEventCtorFunc HIDEN_EVENTS_RUINS[FIELD_MOVE_COUNT] = {
    nullptr, nullptr, nullptr, EventRuinsStrengthCall_Create, nullptr, EventRuinsFlash_Create, nullptr, nullptr,
    nullptr, nullptr, nullptr,
};

// Null for a number past the table. The two getters pass that null on, and it ends as
// FIELD_MOVE_NOT_HERE or as no event.
const HidenEventRow *RowOf(u32 move) { return move < FIELD_MOVE_COUNT ? &HIDEN_EVENTS_NORMAL[move] : nullptr; }

// ---------------------------------------------------------------- field actions

u32 TileClassUnder(Field *field) {
  FieldPlayer *player = Field_GetPlayer(field);
  return player ? GetTileClass(FieldPlayer_GetTileTypeUnder(player)) : 0;
}

// TRUE from these checks means the conditions for the action hold, in spite of the word Block. A
// tile that blocks cycling refuses even a player already on the bicycle. Elsewhere a cyclist
// passes, a player in no special state needs the zone's flag, and any other state is refused.
BOOL FieldActionBlockCheck_Cycling(GameData *, Field *field, PlayerState *state) {
  const u32 ex = FieldPlayerState_GetExState(state);
  if (MapTile_IsBlocksCycling(TileClassUnder(field))) return FALSE;
  return ex == PLAYER_EXSTATE_CYCLING ||
         (ex == PLAYER_EXSTATE_NONE && GetZoneFlagsEnableCycling(Field_GetPlayerStateZoneID(field)));
}
BOOL FieldActionBlockCheck_NormalZone(GameData *, Field *field, PlayerState *) {
  return IsZoneNormal(Field_GetPlayerStateZoneID(field));
}
// Uses the same zone flag that offers Dig in CalcPlayerActionPossibilities.
BOOL FieldActionBlockCheck_EscapeRope(GameData *gd, Field *field, PlayerState *state) {
  return FieldActionBlockCheck_NormalZone(gd, field, state) &&
         GetZoneFlagsEnableEscapeRope(Field_GetPlayerStateZoneID(field));
}
// Null is passed for the position because just the yes or no is used here.
BOOL FieldActionBlockCheck_Surf(GameData *gd, Field *field, PlayerState *state) {
  return FieldActionBlockCheck_NormalZone(gd, field, state) && CreateSurfPos(gd, field, nullptr);
}
BOOL FieldActionBlockCheck_NormalZoneNotRoyalVelmora(GameData *gd, Field *field, PlayerState *state) {
  return FieldActionBlockCheck_NormalZone(gd, field, state) && !IsZoneRoyalVelmora(Field_GetPlayerStateZoneID(field));
}

// Indexed by action number. A null entry means the action has no condition, which
// CheckFieldActionBlocked answers with TRUE.
QZ_MACHDATA FieldActionBlockCheckFunc FIELD_ACTION_BLOCK_CHECKS[FIELD_ACTION_COUNT] = {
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
};

}  // namespace

// ---------------------------------------------------------------- possibilities

BOOL SunkvaultRuins_IsInRockRadius(const u16 *area, EventWork *work, u32 flag, s32 x, s32 z) {
  // Once the rock's flag is set the area counts for nothing, wherever the player stands.
  if (EventWork_FlagGet(work, flag)) return FALSE;
  const s32 dx = x - area[0], dz = z - area[1];
  // Both comparisons are strict. With centre 10 and half width 3, x from 8 to 12 is inside while 7
  // and 13 are out; a half width of 0 matches no tile.
  return (dx < 0 ? -dx : dx) < area[2] && (dz < 0 ? -dz : dz) < area[3];
}
const u16 *SunkvaultRuins_GetFlashRockRadius(void) { return field_move_SUNKVAULT_RUINS_FLASH_ROCK_RADIUS; }
const u16 *SunkvaultRuins_GetStrengthRockRadius(void) { return field_move_SUNKVAULT_RUINS_STRENGTH_ROCK_RADIUS; }

// Gathers one bit per move, with the move's number as the bit's position. Tiles, actors and zone
// flags add bits first; the zone-wide refusals come last and can clear them all. The checks read
// this snapshot and not the field, so it goes stale once the player moves.
void CalcPlayerActionPossibilities(Field *field, FieldMoveContext *out) {
  std::memset(out, 0, sizeof *out);
  GSYS *gsys = Field_GetGameSystem(field);
  GameData *gd = GSYS_GetGameData(gsys);
  FieldPlayer *player = Field_GetPlayer(field);
  out->zoneId = (u16)Field_GetPlayerStateZoneID(field);
  out->gsys = gsys;
  out->field = field;
  // Zone, system and field are already filled in, and the flags stay 0 from the memset, so no
  // move's bit is set.
  if (!player) return;
  out->exState = (s32)FieldPlayer_GetExState(player);
  out->front = FieldPlayer_GetActorInFront(player);
  u32 flags = 0;
  if (out->front) {
    const u16 code = FldAct_GetObjCode(out->front);
    if (IsNPCStrengthRock(code)) {
      VEC_Vec at;
      CopyActorWPos(out->front, &at);
      // A rock standing at a position already saved has been dealt with and does not offer
      // Strength again.
      if (!IsSavedStrengthRockAtPos(Field_GetActorSystem(field), &at)) flags |= 1u << FIELD_MOVE_STRENGTH;
    }
    if (code == OBJ_CUTTABLE_TREE) flags |= 1u << FIELD_MOVE_CUT;
  }
  const u32 dir = (u32)FieldPlayer_GetFaceDir(player);
  const u32 under = FieldPlayer_GetTileTypeUnder(player), ahead = FieldPlayer_GetTileTypeInDir(player, dir);
  if (CheckSurfHeightAllow(player, under, ahead)) flags |= 1u << FIELD_MOVE_SURF;
  if (CheckCanInteractWaterfall(player, under, ahead)) flags |= 1u << FIELD_MOVE_WATERFALL;
  // Shifts bind tighter than |, so this one zone flag sets two separate bits.
  if (GetZoneFlagsEnableFlyFrom(out->zoneId)) flags |= 1u << FIELD_MOVE_FLY | 1u << FIELD_MOVE_TELEPORT;
  if (GetZoneFlagsEnableEscapeRope(out->zoneId)) flags |= 1u << FIELD_MOVE_DIG;
  if (FieldStatus_GetFlashPerms(GameData_GetFieldStatus(gd)) & FLASH_DARK) flags |= 1u << FIELD_MOVE_FLASH;
  // The zone found here is thrown away, as the snapshot needs just the yes or no. The dive event
  // asks for it again when it changes the map.
  u16 diveZone = 0;
  if (GetSunkvaultRuinsDiveZoneID(field, &diveZone)) flags |= 1u << FIELD_MOVE_DIVING;
  // Near their rocks the ruins offer Flash or Strength by grid position, without a dark zone or a
  // rock in front of the player. GetHidenEventCtorFunc then picks the ruins' own events for these
  // two.
  if (IsZoneOskvarRuinsInside(out->zoneId)) {
    FldActor *a = FieldPlayer_GetActor(player);
    EventWork *ew = GameData_GetEventWork(gd);
    const s32 x = GetGPosX(a), z = GetGPosZ(a);
    if (out->zoneId == RUINS_FLASH_ZONE &&
        SunkvaultRuins_IsInRockRadius(field_move_SUNKVAULT_RUINS_FLASH_ROCK_RADIUS, ew, RUINS_FLASH_FLAG, x, z))
      flags |= 1u << FIELD_MOVE_FLASH;
    if (out->zoneId == RUINS_STRENGTH_ZONE &&
        SunkvaultRuins_IsInRockRadius(field_move_SUNKVAULT_RUINS_STRENGTH_ROCK_RADIUS, ew, RUINS_STRENGTH_FLAG, x, z))
      flags |= 1u << FIELD_MOVE_STRENGTH;
  }
  // Has to follow the tests above: in a zone that is not normal it clears whatever they gathered,
  // and a bit added after it would survive.
  if (IsZoneNormal(out->zoneId))
    flags |= 1u << FIELD_MOVE_SWEET_SCENT | 1u << FIELD_MOVE_CHATTER;
  else
    flags = 0;
  // The forced season sync takes every move away, normal zone or not.
  if (GameData_IsForceSeasonSync(gd)) flags = 0;
  out->flags = (u16)flags;
}

// The bound matches the 16-bit flags and keeps the shift in range. With flags 5, bits 0 and 2 give
// TRUE and bit 1 gives FALSE.
BOOL HMEvent_CheckContextFlag(const FieldMoveContext *context, u32 bit) {
  return bit < 16 && (context->flags >> bit & 1) ? TRUE : FALSE;
}

// The context is not used: inside the ruins a move keeps its usual check and changes just its
// constructor.
HidenEventCheckFunc GetHidenEventCheckFunc(const FieldMoveContext *, u32 move) {
  const HidenEventRow *row = RowOf(move);
  return row ? row->check : nullptr;
}

HidenEventCtorFunc GetHidenEventCtorFunc(const FieldMoveContext *context, u32 move) {
  const HidenEventRow *row = RowOf(move);
  if (!row) return nullptr;
  // The ruins' table can be indexed here because RowOf has already refused a number past the end.
  // Its null entries fall through to the normal constructor.
  if (IsZoneOskvarRuinsInside(context->zoneId) && HIDEN_EVENTS_RUINS[move]) return HIDEN_EVENTS_RUINS[move];
  return row->create;
}

u32 CheckAllowHidenEvent(u32 move, const FieldMoveContext *context) {
  HidenEventCheckFunc check = GetHidenEventCheckFunc(context, move);
  return check ? check(context) : FIELD_MOVE_NOT_HERE;
}

// Does not run the move's check; a caller that wants it asks CheckAllowHidenEvent first. The
// result can be null and has to be tested before it is used.
GameEvent *CreateHidenEvent(u32 move, FieldMoveUse *use, const FieldMoveContext *context) {
  HidenEventCtorFunc create = GetHidenEventCtorFunc(context, move);
  return create ? create(use, context) : nullptr;
}

// Of the constructors here, Fly is the one that reads extra, as its destination; the others work
// from the party slot.
void HiddenEventArgs_Set(FieldMoveUse *use, u16 partySlot, u16 move, s32 extra) {
  use->partySlot = partySlot, use->move = move, use->extra = extra;
}

// Copies the use by value, but front remains a pointer to the actor. Field, flags and zone are
// left behind with the context.
void HiddenEventData_Init(HiddenEventData *work, FieldMoveUse *use, const FieldMoveContext *context) {
  work->front = context->front;
  work->gsys = context->gsys;
  work->use = *use;
}

// ---------------------------------------------------------------- field actions

BOOL CheckFieldActionBlocked(u32 action, GSYS *gsys, Field *field) {
  FieldActionBlockCheckFunc check = action < FIELD_ACTION_COUNT ? FIELD_ACTION_BLOCK_CHECKS[action] : nullptr;
  // TRUE is also the answer for an action number past the table, not just for the null entries.
  if (!check) return TRUE;
  return check(GSYS_GetGameData(gsys), field, GSYS_GetPlayerState(gsys)) ? TRUE : FALSE;
}

// Asks each action's check anew, so the result describes the moment of the call. The values stored
// are those of CheckFieldActionBlocked, where TRUE means the conditions hold.
void PlayerActionPerms_Create(PlayerActionPerms *out, GSYS *gsys, Field *field) {
  std::memset(out, 0, sizeof *out);
  for (u32 i = 0; i < FIELD_ACTION_COUNT; i++)
    PlayerActionPerms_SetActionBlocked(out, i, CheckFieldActionBlocked(i, gsys, field));
  out->exState = FieldPlayerState_GetExState(GSYS_GetPlayerState(gsys));
}

}  // namespace QZ_NS
