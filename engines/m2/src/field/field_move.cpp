// Field moves: which of the eleven are possible where the player stands,
// the check each answers for the party list, and the events that run them,
// with the undersea ruins' own strength and flash.
#include "m2/field_move.h"
#include "m2/event_triar_record.h"

#include <cstdlib>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/encount.h"
#include "m2/event_work.h"
#include "m2/field_action.h"
#include "m2/field_status.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/respawn.h"
#include "m2/services.h"
#include "m2/zone_data.h"
#include "m2/script_event.h"

namespace QZ_NS {

// The first eleven values serve twice: as the row number in the event tables and as the bit number
// in the possibility flags. Renumbering a move therefore means reordering both tables in step, or
// a check would be paired with another move's event.
enum : u32 {
  MOVE_CUT = 0,
  MOVE_SURF = 1,
  MOVE_WATERFALL = 2,
  MOVE_STRENGTH = 3,
  MOVE_FLY = 4,
  MOVE_FLASH = 5,
  MOVE_TELEPORT = 6,
  MOVE_DIG = 7,
  MOVE_SWEET_SCENT = 8,
  MOVE_CHATTER = 9,
  MOVE_DIVE = 10,
  EX_SURFING = 2,
  EX_DIVING = 3,
  DIR_UNDER = 9,
  SCRIPT_HEAP = 21,
  FLASH_START = 1,
  FLASH_DONE = 3,
  BROADCAST_FLY = 19,
  BROADCAST_FLASH = 148,
  BROADCAST_TELEPORT = 100,
  BROADCAST_DIG = 91,
  BROADCAST_CHATTER = 448,
};

// What a move number leads to: the function that builds its event, and the one that says whether
// it may be used now.
struct HMEventRow {
  HMEventCtor create;
  HMEventCheck check;
};

// Rows are found by position alone, so they must stay in the order of the MOVE_ values.
QZ_MACHDATA static HMEventRow HM_EVENTS_NORMAL[HM_MOVES] = {
    {EventCutCall_Create, EventCutCall_Check},
    {EventSurfCall_Create, EventSurfCall_Check},
    {EventWaterfallCall_Create, EventWaterfallCall_Check},
    {EventStrengthCall_Create, EventStrengthCall_Check},
    {EventFly_Create, EventFly_Check},
    {EventFlash_Create, EventFlash_Check},
    {EventTeleportCall_Create, EventTeleportCall_Check},
    {EventDigCall_Create, EventDigCall_Check},
    {EventSweetScentCall_Create, EventSweetScentCall_Check},
    {EventChatterCall_Create, EventChatterCall_Check},
    {EventDivingCall_Create, EventDivingCall_Check},
};
// Differs from the normal table only in the create functions for strength and flash. Their checks
// stay the same because the ruins' rocks raise the same two flag bits.
QZ_MACHDATA static HMEventRow HM_EVENTS_RUINS[HM_MOVES] = {
    {EventCutCall_Create, EventCutCall_Check},
    {EventSurfCall_Create, EventSurfCall_Check},
    {EventWaterfallCall_Create, EventWaterfallCall_Check},
    {EventRuinsStrengthCall_Create, EventStrengthCall_Check},
    {EventFly_Create, EventFly_Check},
    {EventRuinsFlash_Create, EventFlash_Check},
    {EventTeleportCall_Create, EventTeleportCall_Check},
    {EventDigCall_Create, EventDigCall_Check},
    {EventSweetScentCall_Create, EventSweetScentCall_Check},
    {EventChatterCall_Create, EventChatterCall_Check},
    {EventDivingCall_Create, EventDivingCall_Check},
};

// Filled from the asset as four u16 values, so the layout string has to keep matching the struct.
QZ_MACHDATA static HiddenArea ZAREDIV_RUINS_FLASH_ROCK_RADIUS;
QZ_ASSET(QZ_GAME_CODE, "field_move_ZAREDIV_RUINS_FLASH_ROCK_RADIUS", ZAREDIV_RUINS_FLASH_ROCK_RADIUS, "u16*4")
QZ_MACHDATA static HiddenArea ZAREDIV_RUINS_STRENGTH_ROCK_RADIUS;
QZ_ASSET(QZ_GAME_CODE, "field_move_ZAREDIV_RUINS_STRENGTH_ROCK_RADIUS", ZAREDIV_RUINS_STRENGTH_ROCK_RADIUS, "u16*4")

static u16 Bit(u32 n) { return (u16)(1u << n); }

// Takes a snapshot of the player's surroundings that the checks and events below read instead of
// asking the field again. Bits are only ever added until the last two tests, which can wipe them
// all, so a new condition belongs above those.
void CalcPlayerActionPossibilities(Field *field, FieldMovePossibilities *out) {
  // Needed because the flags are built with |= and several of them may never be touched.
  std::memset(out, 0, sizeof *out);
  GameSystem *system = Field_GetGameSystem(field);
  GameData *gd = GSYS_GetGameData(system);
  FieldPlayer *player = Field_GetPlayer(field);
  const u32 zone = PlayerState_GetZoneID(GameData_GetPlayerState(gd));
  out->zone = (u16)zone;
  out->system = system;
  out->field = field;
  out->exState = FieldPlayer_GetExState(player);
  out->front = FieldPlayer_GetActorInFront(player);

  // With nobody in front, neither cut nor the ordinary strength bit can be set; the ruins'
  // strength rock is found by position further down.
  if (FieldActor *front = out->front) {
    const u16 code = FldAct_GetObjCode(front);
    VEC_Vec pos;
    CopyActorWPos(front, &pos);
    // A rock is refused when one is already saved at this very position, so the actor's world
    // position is fetched before the test.
    if (IsNPCStrengthRock(code) && !IsSavedStrengthRockAtPos(Field_GetActorSystem(field), &pos))
      out->flags |= Bit(MOVE_STRENGTH);
    if (code == HM_OBJ_CUT_TREE) out->flags |= Bit(MOVE_CUT);
  }
  const u32 dir = FieldPlayer_GetFaceDir(player);
  if (CheckSurfHeightAllow(player, dir)) out->flags |= Bit(MOVE_SURF);
  if (CheckCanInteractWaterfall(player, FieldPlayer_GetTileTypeInDir(player, DIR_UNDER),
                                FieldPlayer_GetTileTypeInDir(player, dir)))
    out->flags |= Bit(MOVE_WATERFALL);
  // Fly and teleport share one zone permission, so they are offered or withheld together here.
  if (GetZoneFlagsEnableFlyFrom(zone)) out->flags |= Bit(MOVE_FLY) | Bit(MOVE_TELEPORT);
  if (GetZoneFlagsEnableEscapeRope(zone)) out->flags |= Bit(MOVE_DIG);
  // Bit 0 means flash is still to be used. EventFlash_Step clears it once the light is lit, which
  // stops the move being offered again.
  if (FieldStatus_GetFlashPerms(GameData_GetFieldStatus(gd)) & 1) out->flags |= Bit(MOVE_FLASH);
  u16 diveZone;
  // Only the result matters here; the zone number written to diveZone is not kept.
  if (GetZaredivRuinsDiveZoneID(field, &diveZone) == 1) out->flags |= Bit(MOVE_DIVE);

  // These tests add to the bits found above. They need the right zone, a player standing inside
  // the rock's area and the rock's event flag still unset.
  if (IsZoneZaredivRuinsInside(zone)) {
    s32 x, y, z;
    FieldPlayer_GetGPos(player, &x, &y, &z);
    if (IsZoneZaredivRuinsFlashRock(zone) &&
        HiddenArea_ContainsUnlessFlag(&ZAREDIV_RUINS_FLASH_ROCK_RADIUS, x, z, HM_FLAG_FLASH_ROCK, field))
      out->flags |= Bit(MOVE_FLASH);
    if (IsZoneZaredivRuinsStrengthRock(zone) &&
        HiddenArea_ContainsUnlessFlag(&ZAREDIV_RUINS_STRENGTH_ROCK_RADIUS, x, z, HM_FLAG_STRENGTH_ROCK, field))
      out->flags |= Bit(MOVE_STRENGTH);
  }
  // A normal zone adds bits 8 and 9, which is 0x300. Any other zone loses every move gathered so
  // far, the ruins' ones included, so a ruins zone must also count as normal for its rocks to
  // answer.
  if (IsZoneNormal(zone)) out->flags |= Bit(MOVE_SWEET_SCENT) | Bit(MOVE_CHATTER);
  else out->flags = 0;
  // Comes last so that it overrides everything, the two moves just added as well.
  if (GameData_IsForceSeasonSync(gd)) out->flags = 0;
}

// Chosen from the zone stored in the snapshot, so p must have been filled by
// CalcPlayerActionPossibilities first.
static const HMEventRow *Rows(FieldMovePossibilities *p) {
  return IsZoneZaredivRuinsInside(p->zone) ? HM_EVENTS_RUINS : HM_EVENTS_NORMAL;
}

HMEventCheck GetHMEventCheckFunc(u32 n, FieldMovePossibilities *p) { return n < HM_MOVES ? Rows(p)[n].check : nullptr; }

HMEventCtor GetHMEventCtorFunc(u32 n, FieldMovePossibilities *p) { return n < HM_MOVES ? Rows(p)[n].create : nullptr; }

// A move number outside the table answers HM_NOT_HERE rather than failing.
u32 CheckAllowHMEvent(u32 n, FieldMovePossibilities *p) {
  HMEventCheck check = GetHMEventCheckFunc(n, p);
  return check ? check(p) : (u32)HM_NOT_HERE;
}

// Does not run the move's check; a caller that needs the answer asks CheckAllowHMEvent beforehand.
// The result is null for a number outside the table.
GameEvent *CreateHMEvent(u32 n, HiddenEventArgs *args, FieldMovePossibilities *p) {
  HMEventCtor create = GetHMEventCtorFunc(n, p);
  return create ? create(args, p) : nullptr;
}

// The bound keeps the shift within the 16 bits that Bit can return. Dive, for example, is number
// 10 and tests 0x400.
BOOL HMEvent_CheckContextFlag(FieldMovePossibilities *p, u32 n) { return n < 16 && (p->flags & Bit(n)) ? TRUE : FALSE; }

// Read from the game data at the moment of asking, unlike the flags, which date from the snapshot.
BOOL HMEvent_CheckPairFlag(FieldMovePossibilities *p) { return GameData_CheckPairFlag(GSYS_GetGameData(p->system)); }

// A set flag rules the area out before any distance is measured. Both distances must be strictly
// less than the half sizes: with a centre of 100 and a half width of 3, positions 98 to 102 are
// inside while 97 and 103 are not. A half size of 0 contains nothing.
BOOL HiddenArea_ContainsUnlessFlag(const HiddenArea *area, s32 x, s32 z, u32 flag, Field *field) {
  if (EventWork_FlagGet(GameData_GetEventWork(GSYS_GetGameData(Field_GetGameSystem(field))), flag)) return FALSE;
  return std::abs((s32)area->x - x) < (s32)area->halfWidth && std::abs((s32)area->z - z) < (s32)area->halfDepth;
}

void HiddenEventArgs_Set(HiddenEventArgs *args, u16 slot, u16 target, u32 extra) {
  args->slot = slot;
  args->target = target;
  args->extra = extra;
}

// Copies the arguments by value, so the event does not depend on the caller's struct once it is
// made. The actor in front is the one from the snapshot, not looked up again when the event runs.
void HiddenEventData_Init(HiddenEventData *data, HiddenEventArgs *args, FieldMovePossibilities *p) {
  data->tag = HM_EVENT_TAG;
  data->front = p->front;
  data->system = p->system;
  data->args = *args;
}

// ---- checks

static u32 PlainCheck(FieldMovePossibilities *p, u32 n) {
  return HMEvent_CheckContextFlag(p, n) ? (u32)HM_USABLE : (u32)HM_NOT_HERE;
}
// The place is tested before the partner, so a move that is impossible here says so even when the
// player is accompanied.
static u32 PairCheck(FieldMovePossibilities *p, u32 n) {
  if (!HMEvent_CheckContextFlag(p, n)) return HM_NOT_HERE;
  return HMEvent_CheckPairFlag(p) ? (u32)HM_NOT_WITH_PARTNER : (u32)HM_USABLE;
}

u32 EventCutCall_Check(FieldMovePossibilities *p) { return PlainCheck(p, MOVE_CUT); }
u32 EventStrengthCall_Check(FieldMovePossibilities *p) { return PlainCheck(p, MOVE_STRENGTH); }
u32 EventFlash_Check(FieldMovePossibilities *p) { return PlainCheck(p, MOVE_FLASH); }
u32 EventSweetScentCall_Check(FieldMovePossibilities *p) { return PlainCheck(p, MOVE_SWEET_SCENT); }
u32 EventChatterCall_Check(FieldMovePossibilities *p) { return PlainCheck(p, MOVE_CHATTER); }
u32 EventWaterfallCall_Check(FieldMovePossibilities *p) { return PairCheck(p, MOVE_WATERFALL); }
u32 EventFly_Check(FieldMovePossibilities *p) { return PairCheck(p, MOVE_FLY); }
u32 EventTeleportCall_Check(FieldMovePossibilities *p) { return PairCheck(p, MOVE_TELEPORT); }
u32 EventDigCall_Check(FieldMovePossibilities *p) { return PairCheck(p, MOVE_DIG); }
u32 EventDivingCall_Check(FieldMovePossibilities *p) { return PairCheck(p, MOVE_DIVE); }

// The player's state is judged before the flag: someone already surfing gets that answer whatever
// lies ahead, and a diver is refused even if the surf bit is set.
u32 EventSurfCall_Check(FieldMovePossibilities *p) {
  if (p->exState == EX_SURFING) return HM_ALREADY_SURFING;
  if (p->exState == EX_DIVING) return HM_NOT_HERE;
  return PairCheck(p, MOVE_SURF);
}

// ---- events

static GameEvent *MoveEvent(GameEventFunc step, HiddenEventArgs *args, FieldMovePossibilities *p) {
  // The event's own work area is sized for HiddenEventData and filled at once, so each step
  // function can cast its work pointer to that type.
  GameEvent *event = GameEvent_Create(p->system, nullptr, step, sizeof(HiddenEventData));
  HiddenEventData_Init((HiddenEventData *)GameEvent_GetData(event), args, p);
  return event;
}

// Starts the move's script as a sub-event, the party slot its first
// parameter; the chained script is the game system's current event.
static void StartScript(GameEvent *event, const HiddenEventData *w, u32 script, HeapID) {
  ScriptWork *work = EventScriptCall_Start(event, script, w->front);
  if (work) ScriptWork_SetParams(work, w->args.slot, 0, 0, 0);
}

// Gives the event's place to the script; an event that could not be made
// ends this one.
static BOOL ReplaceByScript(GameEvent *event, HiddenEventData *w, u32 script, BOOL slotParam) {
  // Both values are read before the replacement, so that nothing is taken from this event's work
  // after its place has been given away.
  FieldActor *front = w->front;
  const u16 slot = w->args.slot;
  ScriptWork *work = EventScriptCall_Replace(event, script, front);
  if (!work) return TRUE;
  if (slotParam) ScriptWork_SetParams(work, slot, 0, 0, 0);
  return FALSE;
}

// Returns TRUE to end the event when there is no successor, and FALSE after handing over, as the
// successor then carries on.
static BOOL ReplaceByEvent(GameEvent *event, GameEvent *next) {
  if (!next) return TRUE;
  GameEvent_Replace(event, next);
  return FALSE;
}

// Builds a pair of functions for moves that are nothing but a script: a step that hands over on
// its first call, with the party slot as parameter, and the create function named in the tables.
#define SCRIPT_MOVE(name, script)                                                \
  static BOOL name##_Step(GameEvent *event, int *, void *work) {                 \
    return ReplaceByScript(event, (HiddenEventData *)work, script, TRUE);        \
  }                                                                              \
  GameEvent *name##_Create(HiddenEventArgs *args, FieldMovePossibilities *p) {   \
    return MoveEvent(name##_Step, args, p);                                      \
  }
SCRIPT_MOVE(EventCutCall, 10005)
SCRIPT_MOVE(EventSurfCall, 10003)
SCRIPT_MOVE(EventWaterfallCall, 10007)
SCRIPT_MOVE(EventStrengthCall, 10001)
SCRIPT_MOVE(EventDivingCall, 10012)
#undef SCRIPT_MOVE

// A script first, then a map change in the event's place.
static BOOL ScriptThenMapChange(GameEvent *event, int *seq, HiddenEventData *w, u32 script,
                                GameEvent *(*change)(GameSystem *)) {
  // The first call starts the script and advances seq; the next call builds the map change.
  // Calling change only then keeps the new event from being made before the script has had its
  // turn.
  if (*seq == 0) {
    StartScript(event, w, script, SCRIPT_HEAP);
    *seq = 1;
    return FALSE;
  }
  return ReplaceByEvent(event, change(w->system));
}

static BOOL EventDigCall_Step(GameEvent *event, int *seq, void *work) {
  return ScriptThenMapChange(event, seq, (HiddenEventData *)work, 10010, EventMapChangeDig_Create);
}
// The broadcast goes out when the event is created, before its script has started, so this should
// be called only when the move is really going to be used.
GameEvent *EventDigCall_Create(HiddenEventArgs *args, FieldMovePossibilities *p) {
  GameBeacon_BroadcastFieldMove(BROADCAST_DIG);
  return MoveEvent(EventDigCall_Step, args, p);
}

static BOOL EventTeleportCall_Step(GameEvent *event, int *seq, void *work) {
  return ScriptThenMapChange(event, seq, (HiddenEventData *)work, 10009, EventMapChangeTeleport_Create);
}
GameEvent *EventTeleportCall_Create(HiddenEventArgs *args, FieldMovePossibilities *p) {
  GameBeacon_BroadcastFieldMove(BROADCAST_TELEPORT);
  return MoveEvent(EventTeleportCall_Step, args, p);
}

// The ruins' rocks: the move's script, then the rock's own.
static BOOL RuinsRock(GameEvent *event, int *seq, HiddenEventData *w, u32 first, u32 second) {
  // The first script gets the party slot through StartScript; the second takes this event's place
  // and is given no parameters.
  if (*seq == 0) {
    StartScript(event, w, first, Field_GetHeapID(GSYS_GetField(w->system)));
    *seq = 1;
    return FALSE;
  }
  return ReplaceByScript(event, w, second, FALSE);
}
static BOOL EventRuinsStrengthCall_Step(GameEvent *event, int *seq, void *work) {
  return RuinsRock(event, seq, (HiddenEventData *)work, 10014, 10477);
}
GameEvent *EventRuinsStrengthCall_Create(HiddenEventArgs *args, FieldMovePossibilities *p) {
  return MoveEvent(EventRuinsStrengthCall_Step, args, p);
}
static BOOL EventRuinsFlash_Step(GameEvent *event, int *seq, void *work) {
  return RuinsRock(event, seq, (HiddenEventData *)work, 10013, 10476);
}
GameEvent *EventRuinsFlash_Create(HiddenEventArgs *args, FieldMovePossibilities *p) {
  return MoveEvent(EventRuinsFlash_Step, args, p);
}

// Runs in three stages: the script, the switch to the lit state, then a wait for the light effect.
// The ruins' flash does not come through here and leaves these status bits alone.
static BOOL EventFlash_Step(GameEvent *event, int *seq, void *work) {
  HiddenEventData *w = (HiddenEventData *)work;
  Field *field = GSYS_GetField(w->system);
  FieldFlash *flash = FieldSkillMapEff_GetFlash(Field_GetSkillMapEff(field));
  switch (*seq) {
  case 0:
    StartScript(event, w, 10008, Field_GetHeapID(field));
    *seq = 1;
    return FALSE;
  case 1: {
    FieldStatus *status = GameData_GetFieldStatus(GSYS_GetGameData(w->system));
    // One light a map.
    if (FieldStatus_CheckFlashUsed(status)) return TRUE;
    FieldStatus_SetFlashUsed(status, 1);
    GameBeacon_BroadcastFieldMove(BROADCAST_FLASH);
    FieldFlash_RequestState(flash, FLASH_START);
    // Clears bit 0 and sets bit 1, keeping the rest: 1 becomes 2, and 5 becomes 6.
    FieldStatus_SetFlashPerms(status, (FieldStatus_GetFlashPerms(status) & ~1u) | 2u);
    *seq = 2;
    return FALSE;
  }
  default:
    // Called again until the effect reports that it is done, which holds the event open while the
    // light spreads.
    return FieldFlash_GetState(flash) == FLASH_DONE;
  }
}
GameEvent *EventFlash_Create(HiddenEventArgs *args, FieldMovePossibilities *p) {
  return MoveEvent(EventFlash_Step, args, p);
}

// Has no step function of its own: the map change event is returned directly, with args->extra
// passed through to it.
GameEvent *EventFly_Create(HiddenEventArgs *args, FieldMovePossibilities *p) {
  GameBeacon_BroadcastFieldMove(BROADCAST_FLY);
  return EventFly_CreateMapChangeEvent(p->system, p->field, args->extra);
}

GameEvent *EventSweetScentCall_Create(HiddenEventArgs *args, FieldMovePossibilities *p) {
  return EventSweetScent_CreateFromPartySlot(p->system, p->field, args->slot);
}

// Like fly, announces the move and returns an event made elsewhere, here given the party slot.
GameEvent *EventChatterCall_Create(HiddenEventArgs *args, FieldMovePossibilities *p) {
  GameBeacon_BroadcastFieldMove(BROADCAST_CHATTER);
  return EventTriarRecord_Create(p->system, p->field, args->slot);
}

} // namespace QZ_NS
