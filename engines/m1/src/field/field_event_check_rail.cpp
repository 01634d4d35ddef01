// The event providers of rail fields and of the link room: the grid's
// check record with shorter chains, the rail one with its own warp, wall
// warp and slide-down checks.
#include "m1/field_event_check.h"

#include "m1/event_mapchange.h"
#include "m1/event_work.h"
#include "m1/field_actor.h"
#include "m1/field_player.h"
#include "m1/field_rail_actor.h"
#include "m1/fieldmap.h"
#include "m1/game_comm_sys.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/map_tile.h"
#include "m1/place_name.h"
#include "m1/wipe.h"

namespace QZ_NS {

namespace {

enum : u32 {
  DIR_DOWN = 1,
  // Either of the two low hit bits closes the way: 0x2 & 0x3 gives 2, blocked, while 0x4 & 0x3
  // gives 0, open.
  RAIL_BLOCKED = 0x3,
};

}  // namespace

// ---------------------------------------------------------------- rail checks

BOOL CanMoveOnRail(FieldPlayer *player, const FieldInteractWk *w) {
  return (RailActor_GetHitBitsDirNoAttr(FieldPlayer_GetActor(player), w->faceDir) & RAIL_BLOCKED) == 0;
}

// Gives null without any search when the rail has no location in front of the player, so callers
// must expect null.
FldActor *FindActorForInteractionRail(FieldInteractWk *w, Field *field) {
  RailLocation front;
  if (!RailActor_GetFrontLocation(FieldPlayer_GetActor(w->player), &front)) return nullptr;
  return FindActorByRailPos(Field_GetActorSystem(field), &front, 0);
}

// Keeps the way back in the game data as zone, warp index and rail position. Both warp checks call
// it once the warp has passed as valid and before the map change event is made.
void RememberOutboundWarpRail(FieldInteractWk *w, u32 warpIndex, const RailLocation *loc) {
  ZoneSpawnInfo location;
  SetupZoneWarpArrivalRail(&location, w->zoneId, (s32)warpIndex, 0, 0, loc->index, loc->progress, (u16)loc->side);
  SetGameDataOutboundWarpRememberInfo(w->gameData, &location);
}

GameEvent *CreateWarpMapChangeEventRail(FieldInteractWk *w, Field *field, u32 warpIndex, const RailLocation *loc) {
  const ZoneWarp *warp = GetZoneWarpByID(w->eventData, warpIndex);
  if (!warp) return nullptr;
  return EventMapChangeWarp_CreateFromEntity(w->gsys, field, warp, ZoneWarp_CalcPosWeightBitsRail(warp, loc));
}

GameEvent *CheckRailWarpMapChangeEvent(FieldInteractWk *w, GSYS *, Field *field) {
  RailLocation here;
  GetActorRailPos(FieldPlayer_GetActor(w->player), &here);
  const u32 index = GetWarpIDByPlayerPosRail(w->eventData, &here);
  const ZoneWarp *warp;
  // The index may name no warp, so the validity check comes first; it also fills `warp`, which is
  // read only after that check succeeds.
  if (!FieldEventCheck_IsValidWarp(w, index, &warp) || !IsStepOnWarp(warp)) return nullptr;
  RememberOutboundWarpRail(w, index, &here);
  return CreateWarpMapChangeEventRail(w, field, index, &here);
}

GameEvent *CheckRailWallWarpEvent(FieldInteractWk *w, GSYS *, Field *field, const RailLocation *front) {
  RailLocation here;
  GetActorRailPos(FieldPlayer_GetActor(w->player), &here);
  const ZoneWarp *warp;
  u32 index = GetWarpIDByPlayerPosRail(w->eventData, &here);
  // The warp under the player's feet is tried first. It must match the facing and have transition
  // type 1.
  const bool atFeet = FieldEventCheck_IsValidWarp(w, index, &warp) && CheckWarpDirectionMatch2(warp, w->faceDir) &&
                      GetWarpTransitionType(warp) == 1;
  if (!atFeet) {
    // The second try overwrites `index` and `warp` with those of the spot in front, where the
    // transition type is not asked for. Whichever try succeeded, the lines below use its index.
    index = GetWarpIDByPlayerPosRail(w->eventData, front);
    if (!FieldEventCheck_IsValidWarp(w, index, &warp) || !CheckWarpDirectionMatch2(warp, w->faceDir)) return nullptr;
  }
  // Both the way back and the weight come from where the player stands.
  RememberOutboundWarpRail(w, index, &here);
  return CreateWarpMapChangeEventRail(w, field, index, &here);
}

GameEvent *CheckRailDiveEvent(FieldInteractWk *w, GSYS *gsys, Field *field) {
  if (w->keyDir != DIR_DOWN || !FieldEventCheck_IsStill(w)) return nullptr;
  if (!FieldRailTilemap_IsSignBoard(GetTileClass(w->tileUnder))) return nullptr;
  // The slide down starts only where an ordinary step down is blocked; with the way open there is
  // no event.
  if (!(RailActor_GetHitBitsDirNoAttr(FieldPlayer_GetActor(w->player), DIR_DOWN) & RAIL_BLOCKED)) return nullptr;
  return EventRailSlipdown_CreatePlayer(gsys, field, DIR_DOWN);
}

// ---------------------------------------------------------------- the rail provider

GameEvent *FieldEventProvider_NoGrid_CheckForEvent(GSYS *gsys, Field *field) {
  FieldInteractWk wk;
  FieldInteractWk *w = &wk;
  FieldEventProvider_InitCheckData(w, gsys, field);
  // Zeroed first because the result of the next call is not tested; the talk and push checks below
  // both read `front`.
  RailLocation front{};
  RailActor_GetFrontLocation(FieldPlayer_GetActor(w->player), &front);
  GameData *gd = w->gameData;
  EventWork *ew = GameData_GetEventWork(gd);
  const u16 f = w->flags;
  GameEvent *ev;

  // The first check that yields an event ends the round, so the order of these lines is their
  // priority. A reserved script comes even before the step count, which then stays as it was.
  if ((ev = CheckReserveEventScriptCall(w))) return ev;
  if (f & FIELD_CHECK_STEP) {
    GameData_UpdateGlobalStepCounter(gd);
    RailLocation here;
    GetActorRailPos(FieldPlayer_GetActor(w->player), &here);
    const u32 script = GetTriggerSCRIDAtPosRail(w->eventData, ew, &here);
    // A trigger script beats a warp on the same spot: the warp is not looked at once a script is
    // found.
    if (script != FIELD_SCRIPT_NONE) return FieldEventCheck_ScriptCall(w, script);
    if ((ev = CheckRailWarpMapChangeEvent(w, gsys, field))) return ev;
    if ((ev = CheckPerStepEvents(w, field))) return ev;
  }
  if ((ev = CheckCallRandomEncounter(w, gsys, field))) return ev;
  if (f & FIELD_CHECK_TALK) {
    if ((ev = FieldEventCheck_TalkTo(w, FindActorForInteractionRail(w, field)))) return ev;
    // Reached when talking to the actor in front gave no event. The lookup uses the location in
    // front together with the player's facing.
    const u32 script =
        CheckProxyEntityEventRail(w->eventData, ew, &front, (u32)GetActorFaceDir(FieldPlayer_GetActor(w->player)));
    if (script != FIELD_SCRIPT_NONE) return FieldEventCheck_ScriptCall(w, script);
  }
  // A push counts for a wall warp only when the rail is blocked that way; an open way skips the
  // check.
  if ((f & FIELD_CHECK_PUSH) && !CanMoveOnRail(w->player, w) && (ev = CheckRailWallWarpEvent(w, gsys, field, &front)))
    return ev;
  if ((ev = CheckRailDiveEvent(w, gsys, field))) return ev;
  BOOL stop = FALSE;
  // `stop` lets the menu check end the round without an event: null is returned and the subscreen
  // and power checks are skipped.
  if ((ev = FieldEventCheck_Menus(w, nullptr, &stop)) || stop) return ev;
  // Read once so that both checks below go by the same answer.
  const BOOL wiped = QJL_WipeIsFinished();
  if ((ev = FieldSubscreen_CheckGameEvents(Field_GetSubscreen(field), (f & FIELD_CHECK_NO_BUTTON) && wiped))) return ev;
  if ((f & FIELD_CHECK_NO_BUTTON) && wiped) return CheckPassPowerDepletedEvent(gsys);
  return nullptr;
}

GameEvent *FieldEventProvider_NoGrid(GSYS *gsys, void *work) {
  auto *field = (Field *)work;
  GameEvent *event = FieldEventProvider_NoGrid_CheckForEvent(gsys, field);
  if (!event) return nullptr;
  // An event is certain from here on, so the place name, the balloons and the ringing are cleared
  // for it. A round without an event leaves them alone.
  PlaceName_Cancel(Field_GetPlaceName(field));
  if (void *crowd = Field_GetQuentaraRush(field)) QuentaraRush_ClearBalloons(crowd);
  StopVocarindRinging(gsys, field);
  return event;
}

// ---------------------------------------------------------------- the link room

GameEvent *FieldEventProvider_UnionRoom(GSYS *gsys, void *work) {
  auto *field = (Field *)work;
  FieldInteractWk wk;
  FieldInteractWk *w = &wk;
  FieldEventProvider_InitCheckData(w, gsys, field);
  GameCommSys *comm = GSYS_GetGameCommSystem(gsys);
  void *unionWork = comm ? GameCommSys_GetWork(comm) : nullptr;
  const u16 f = w->flags;
  if (!unionWork) {
    // Without link work the room cannot go on. With no net error the player is led out at once;
    // with one, the error event waits for the wipe to finish and the rounds until then give null.
    if (!QJL_NetErrCheck()) return EventMapChangeUnionRoomExit_Create(gsys, field);
    return QJL_WipeIsFinished() ? EventCommError_Create(gsys, field) : nullptr;
  }
  if (UnionMain_GetAtCounter(unionWork) == 1) {
    // The request is made only while leaving is not yet reported. Either way the round ends here,
    // so no script, talk or menu starts while the counter is 1.
    if (!UnionMain_GetExiting(unionWork)) GameCommSys_ExitReq(comm);
    return nullptr;
  }
  GameEvent *ev;
  if ((f & FIELD_CHECK_STEP) && (ev = CheckTriggerScrEvent(w, TRIGGER_DIR_ANY))) return ev;
  if ((ev = UnionOneself_CreateCommandEvent(gsys, field))) return ev;
  if ((f & FIELD_CHECK_TALK) && (ev = UnionOneself_ReturnFalse(gsys, field))) return ev;
  if ((f & FIELD_CHECK_TALK) && UnionMain_IsIdle(gsys) == 1) {
    FldActor *actor = FindActorForInteraction(w, field);
    // A linked player's avatar is talked to through the link, never here.
    if (actor && !UnionActor_IsId(GetActorUID(actor)) && (ev = FieldEventCheck_TalkTo(w, actor))) return ev;
  }
  // An error that comes up during a wipe gives nothing this round and is looked at again in the
  // next. The menu below needs a finished wipe too, so it cannot open ahead of the error.
  if (GSYS_IsNetErrorPending(gsys) == 1 && QJL_WipeIsFinished()) return EventCommError_Create(gsys, field);
  if (UnionMain_IsIdle(gsys) == 1 && (f & FIELD_CHECK_MENU) && QJL_WipeIsFinished())
    return EventFieldMenu_CreateUnionRoom(gsys, field, w->heapId);
  return nullptr;
}

}  // namespace QZ_NS
