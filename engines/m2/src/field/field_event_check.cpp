// The field's event providers: each frame while no event runs, one frame's
// interaction work is gathered and the provider's checks run in their
// fixed order; the first event found starts.
#include "m2/field_event_check.h"
#include <cstring>
#include "host/pilot.h"
#include "m2/colosseum_battle.h"
#include "m2/encount.h"
#include "m2/event_game_clear.h"
#include "m2/event_data.h"
#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_chunk_accessor.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_menu.h"
#include "m2/field_player.h"
#include "m2/field_rail.h"
#include "m2/field_rail_tilemap.h"
#include "m2/field_snd.h"
#include "m2/field_status.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_state.h"
#include "m2/key.h"
#include "m2/map_tile.h"
#include "m2/pleasure_boat.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/wipe.h"
#include "m2/zone_data.h"
#include "m2/fld_act_mat_color.h"

namespace QZ_NS {

namespace {

enum : u32 {
  OBSERVE_NONE = 0,
  OBSERVE_STARTED = 1,
  OBSERVE_ENDED = 3,
  MOVE_WALKING = 1,
  MOVE_TURNING = 2,
  // Positions are fixed point with 12 fraction bits and a cell is 16 units wide. That makes a cell
  // 0x10000, which is why shifting a position right by 16 gives its cell number.
  CELL = 16 * 0x1000,
  TALK_HEIGHT_RANGE = 16 * 0x1000,
  SUBSCREEN_BLOCKS_MENU = 6,
  GIMMICK_DRUZHUTHOU = 5,
  FLAG_CONTACT_EVENTS = 2404,
  NOT_EGG_HP = 160,
  PARAM_IS_EGG = 76,
  PARAM_MOVE1 = 54,
  PARAM_MOVE2 = 55,
};

// The frame on which a move ends counts as still, so a button pressed on that frame is taken at
// once.
BOOL IsStill(u32 observe) { return observe == OBSERVE_NONE || observe == OBSERVE_ENDED; }

// An unknown direction gives no key, so the push request is never set for it.
u32 FacingKey(u32 dir) {
  switch (dir) {
  case 0: return KEY_UP;
  case 1: return KEY_DOWN;
  case 2: return KEY_LEFT;
  case 3: return KEY_RIGHT;
  default: return 0;
  }
}

u32 FieldGimmickID(GameData *gd) { return (u32)GimmickState_GetID(GameData_GetGimmickState(gd)); }

GameEvent *ScriptCall(FieldInteractWk *w, u32 script) {
  return EventScriptCall_Create(w->gameSystem, script, nullptr);
}

GameEvent *TalkTo(FieldInteractWk *w, FieldActor *actor) {
  // An actor without a valid script gives null before the player is braked, so the caller can go
  // on to its other checks with the player undisturbed.
  if (!actor || !FieldScript_CheckSCRID(FldAct_GetSCRID(actor))) return nullptr;
  FieldPlayer_ForceBrake(w->player);
  return CreatePlayerXActorScriptCall(w->gameSystem, w->field, FldAct_GetSCRID(actor),
                                      FieldPlayer_GetActor(w->player), actor, nullptr);
}

// The shortcut, communication error and menu checks both map providers
// share; *stop ends the frame's checks with nothing.
GameEvent *CheckMenus(FieldInteractWk *w, BOOL *menuOpen, BOOL *stop) {
  Field *field = w->field;
  // When one of these conditions fails, the frame goes on to the error and menu checks.
  if ((w->requests & FIELD_REQ_SHORTCUT) && !IsZoneMorvaneTowerOrLunvaneTreehollow(w->zoneId) && QJL_WipeIsFinished() &&
      IsExistAnyYShortcut(w->gameSystem) && FieldSubscreen_IsReady(Field_GetSubscreen(field)))
    return CallYButtonShortcutMenu(w->gameSystem, field, w->heapId);
  if (GSYS_IsNetErrorPending(w->gameSystem) && QJL_WipeIsFinished() && (w->requests & FIELD_REQ_STILL))
    return EventCommError_Create(w->gameSystem, field);
  if ((w->requests & FIELD_REQ_MENU) && QJL_WipeIsFinished()) {
    // The null alone would let the caller go on to its later checks; stop tells it to end the
    // frame without an event.
    if (FieldSubscreen_GetScreenID(Field_GetSubscreen(field)) == SUBSCREEN_BLOCKS_MENU) {
      *stop = TRUE;
      return nullptr;
    }
    // The rail provider passes null here because it does not use the answer.
    if (menuOpen) *menuOpen = TRUE;
    return EventFieldMenu_Create(w->gameSystem, field, w->heapId);
  }
  return nullptr;
}

void AfterEvent(FieldInteractWk *w) {
  PlaceName_Cancel(Field_GetPlaceName(w->field));
  if (void *rush = Field_GetQuentaraRush(w->field)) QuentaraRush_ClearBalloons(rush);
  StopVocarindRinging(w->gameSystem, w->field);
}

} // namespace

void FieldEventProvider_InitCheckData(FieldInteractWk *w, GameSystem *system, Field *field) {
  // Takes a snapshot of one frame for all checks to share. Most fields are copies that do not
  // change if a check alters the game state, but playerPos points into the actor itself.
  std::memset(w, 0, sizeof(*w));
  w->heapId = Field_GetHeapID(field);
  w->gameSystem = system;
  w->gameData = GSYS_GetGameData(system);
  w->eventData = GameData_GetEventData(w->gameData);
  w->zoneId = PlayerState_GetZoneID(GSYS_GetPlayerState(system));
  w->pressedKeys = GCTX_HIDGetPressedKeys();
  w->heldKeys = GCTX_HIDGetHeldKeys();
  w->field = field;
  w->player = Field_GetPlayer(field);
  w->keyMoveDir = (u16)FieldPlayer_GetMoveDirByKey(w->player, w->heldKeys);
  // The observer is updated before the two statuses are read, so that the request bits below
  // describe this frame.
  FieldPlayer_UpdateActionStatusObserver(w->player);
  w->moveStatus = FieldPlayer_GetMoveStatus(w->player);
  w->moveObserveStatus = FieldPlayer_GetMoveObserveStatus(w->player);
  FieldActor *actor = FieldPlayer_GetActor(w->player);
  w->faceDir = (u16)FieldPlayer_GetFaceDir(w->player);
  // Stays null when the player has no actor; the checks that use the position have to test for it.
  w->playerPos = actor ? GetMModelWPosPtr(actor) : nullptr;
  w->reserveScript = FieldStatus_GetReserveScript(GameData_GetFieldStatus(w->gameData));
  w->tileUnder = FieldPlayer_GetTileTypeUnder(w->player);

  u16 r = 0;
  // Button requests exist only while the player is still. Several can be set at once, and the
  // order of the checks then decides which one wins.
  if (IsStill(w->moveObserveStatus)) {
    r |= FIELD_REQ_STILL;
    if (w->pressedKeys & KEY_A) r |= FIELD_REQ_TALK;
    if (w->pressedKeys & KEY_X) r |= FIELD_REQ_MENU;
    if (w->pressedKeys & KEY_Y) r |= FIELD_REQ_SHORTCUT;
    // Free means still and with none of the three buttons pressed, which keeps the idle checks
    // from competing with a button press.
    if (!(r & (FIELD_REQ_TALK | FIELD_REQ_MENU | FIELD_REQ_SHORTCUT))) r |= FIELD_REQ_FREE;
  }
  if (w->moveStatus == MOVE_WALKING) {
    // A step is a walking move that has just ended. A turn that ends sets the move-end request
    // below but not this one.
    if (w->moveObserveStatus == OBSERVE_ENDED) r |= FIELD_REQ_STEP;
    if (w->moveObserveStatus == OBSERVE_STARTED) r |= FIELD_REQ_STEP_START;
  }
  if (FieldPlayer_GetVerticalMoveOnlyFlag(w->player)) r |= FIELD_REQ_LANDED;
  if (w->moveObserveStatus == OBSERVE_ENDED) r |= FIELD_REQ_MOVE_END;
  if (w->moveObserveStatus != OBSERVE_ENDED && w->moveStatus == MOVE_TURNING) r |= FIELD_REQ_TURNING;
  // Looks at held keys, not newly pressed ones, so leaning on a wall keeps the request alive from
  // frame to frame.
  if (w->heldKeys & FacingKey(w->faceDir)) r |= FIELD_REQ_PUSH;
  w->requests = r;
}

GameEvent *CheckReserveEventScriptCall(FieldInteractWk *w) {
  if (w->reserveScript) {
    // The reservation is cleared before the event is made, so the script starts only once. The id
    // is still at hand in the snapshot.
    FieldStatus_ReserveScript(GameData_GetFieldStatus(w->gameData), 0);
    return ScriptCall(w, w->reserveScript);
  }
  return FieldScript_CheckSceneChangeEvent(w->gameSystem);
}

GameEvent *CheckTriggerScrEvent(FieldInteractWk *w, u32 dir) {
  // Triggers on quicksand tiles are left alone, as are all of them when the position is unknown.
  if (MapTile_IsQuicksand(GetTileClass(w->tileUnder)) || !w->playerPos) return nullptr;
  u16 script = GetTriggerSCRIDAtPosGrid(w->eventData, GameData_GetEventWork(w->gameData), w->playerPos, dir);
  return script == FIELD_SCRIPT_NONE ? nullptr : ScriptCall(w, script);
}

void FieldInteractWk_CalcPlayerFrontPos(const FieldInteractWk *w, VEC_Vec *out) {
  *out = w->playerPos ? *w->playerPos : VEC_Vec{0, 0, 0};
  // Moves one cell along the facing: direction 0 lowers z and 2 lowers x. An unknown direction
  // leaves the player's own position in the result.
  switch (w->faceDir) {
  case 0: out->z -= CELL; break;
  case 1: out->z += CELL; break;
  case 2: out->x -= CELL; break;
  case 3: out->x += CELL; break;
  default: break;
  }
}

FieldActor *FindActorForInteraction(FieldInteractWk *w, Field *field) {
  if (!w->playerPos) return nullptr;
  VEC_Vec front;
  FieldInteractWk_CalcPlayerFrontPos(w, &front);
  MapTerrainBuf t;
  if (FieldG3DMapper_GetTerrain(Field_GetG3DMapper(field), &front, &t) &&
      MapTile_IsReceptionCounter(GetTileClass(t.attr))) {
    // Someone behind a counter is addressed across it. The copied work stands on the counter's
    // cell with the same facing, so the second call yields the cell beyond: facing direction 0
    // from z cell 10, the counter is at 9 and the search goes to 8. The real work is left
    // untouched.
    FieldInteractWk ahead = *w;
    ahead.playerPos = &front;
    VEC_Vec behind;
    FieldInteractWk_CalcPlayerFrontPos(&ahead, &behind);
    front = behind;
  }
  // The shift turns the position into a cell number, so 0x58000 is cell 5. The player's own height
  // is passed, not the front cell's.
  FieldActor *a = FindActorByGPos(Field_GetActorSystem(field), front.x >> 16, front.z >> 16, w->playerPos->y,
                                  TALK_HEIGHT_RANGE, FALSE);
  // An actor with flag 256 set is treated as if nobody were there.
  return a && IsActorFlag256Clear(a) ? a : nullptr;
}

FieldActor *FindActorForInteractionRail(FieldInteractWk *w, Field *field) {
  RailLocation loc;
  FieldActor *player = FieldPlayer_GetActor(w->player);
  // The rail tells what lies in front, so no cell is worked out here, and there is no reaching
  // across counters.
  if (!player || !RailActor_GetFrontLocation(player, &loc)) return nullptr;
  return FindActorByRailPos(Field_GetActorSystem(field), &loc, FALSE);
}

void StopVocarindRinging(GameSystem *system, Field *field) {
  FieldSnd *snd = GameData_GetFieldSoundSystem(GSYS_GetGameData(system));
  void *halox = FieldSubscreen_GetHalox(Field_GetSubscreen(field));
  if (!halox) {
    FieldSnd_StopRingtone(snd);
  } else if (!Halox_IsVideoCallStarting(halox)) {
    // When a video call is just starting, neither the ringtone nor the ringing is touched. Without
    // a Halox screen only the ringtone has to stop.
    FieldSnd_StopRingtone(snd);
    Halox_StopRinging(halox);
  }
}

u32 FieldEventProvider_CountAlivePartyMembers(GameSystem *system) {
  VoskParty *party = GameData_GetParty(GSYS_GetGameData(system));
  u32 n = 0;
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *v = VoskParty_GetVsk(party, i);
    // The egg test comes first, so the second value is read only for creatures that are not eggs.
    if (!PortCheat_VoskParty_GetParam(v, PARAM_IS_EGG, nullptr) && PortCheat_VoskParty_GetParam(v, NOT_EGG_HP, nullptr))
      n++;
  }
  return n;
}

u32 PortCheat_VoskParty_GetParam(PartyVsk *creature, u32 param, void *buffer) {
  // For these two move parameters the cheat hook can answer first. The creature is then not read
  // and the buffer not written. All other parameters go straight to VoskParty_GetParam.
  if (param == PARAM_MOVE1 && ::ZuraRizor_CheatFieldMove(QZ_LABEL, MOVE_SURF)) return MOVE_SURF;
  if (param == PARAM_MOVE2 && ::ZuraRizor_CheatFieldMove(QZ_LABEL, MOVE_WATERFALL)) return MOVE_WATERFALL;
  return VoskParty_GetParam(creature, param, buffer);
}

// ---------------------------------------------------------------- grid

GameEvent *FieldEventProvider_Grid_CheckForEvent(FieldInteractWk *w, BOOL *interrupting, BOOL *menuOpen) {
  GameSystem *sys = w->gameSystem;
  Field *field = w->field;
  GameData *gd = w->gameData;
  GameEvent *ev;

  // The order of the checks is their priority, since the first event found ends the frame. The
  // interrupting flag is raised only for events that must also cancel a running encounter
  // phenomenon.
  if ((ev = CheckReserveEventScriptCall(w))) {
    *interrupting = TRUE;
    return ev;
  }
  if ((ev = PleasureBoat_Update(sys, (PleasureBoat *)*GameData_GetPleasureBoatPtr(gd)))) return ev;
  if (FieldGimmickID(gd) == GIMMICK_DRUZHUTHOU && (ev = GymDruzhuthou_CheckStep(sys))) return ev;
  // Trainers come before the step is handled. When one starts an event on the frame a step ends,
  // that step reaches neither the encounter state nor the step counters.
  if ((ev = EventTrainerEye_CheckAll(field))) {
    *interrupting = TRUE;
    return ev;
  }
  // Runs at the end of any move, with flags telling a real step from a height change. It must
  // precede CheckCallRandomEncounter, so that the check works from the tile and step count just
  // reached.
  if (w->requests & FIELD_REQ_MOVE_END)
    EncSys_Update(Field_GetEncountSystem(field), (w->requests & FIELD_REQ_STEP) != 0,
                  (w->requests & FIELD_REQ_LANDED) != 0);
  if (w->requests & FIELD_REQ_STEP) {
    GameData_UpdateGlobalStepCounter(gd);
    GameData_UpdateUserStepCounter(gd);
    // Triggers are checked before warps, so on a tile with both the script runs first.
    if ((ev = CheckNoneDirTriggerScrEvent(w))) {
      *interrupting = TRUE;
      return ev;
    }
    if ((ev = CheckWarpMapChangeEvent(w, field, w->playerPos))) return ev;
    if ((ev = CheckExternalPushMoveEvents(w, field))) return ev;
  }
  // Called on frames without a step as well, with null for the rail location. The rail provider
  // calls it only after a step and passes the location.
  if ((ev = CheckPerStepEvents(w, field, nullptr))) return ev;
  if ((w->requests & FIELD_REQ_MOVE_END) && (ev = CheckMoveDirChangeTriggerScrEvent(w))) return ev;
  if ((ev = CheckDirChangeTriggerScrEvent(w))) return ev;
  if ((ev = CheckCallRandomEncounter(w, sys, field))) return ev;
  u32 contactFlags = EventWork_FlagGet(GameData_GetEventWork(gd), FLAG_CONTACT_EVENTS) ? 1 : 0;
  if ((ev = FieldPlayer_CheckObjContactEvent(w->player, w->pressedKeys, w->heldKeys, contactFlags))) return ev;

  // The talk button tries the nearest meaning first: an actor, then a proxy entity, the
  // environment, the dive spot and, inside the ruins, a trigger on the cell in front. Later ones
  // are asked only while no script has been found.
  if (w->requests & FIELD_REQ_TALK) {
    if ((ev = TalkTo(w, FindActorForInteraction(w, field)))) {
      *interrupting = TRUE;
      return ev;
    }
    VEC_Vec front;
    FieldInteractWk_CalcPlayerFrontPos(w, &front);
    u16 script = CheckProxyEntityEventGrid(w->eventData, GameData_GetEventWork(gd), &front, w->faceDir);
    if (script == FIELD_SCRIPT_NONE) script = CheckFieldEnvInteraction(w);
    if (script == FIELD_SCRIPT_NONE) {
      u16 zone;
      // Only the result counts here; the zone written by the call is not used.
      if (GetZaredivRuinsDiveZoneID(field, &zone) == 1) script = SCRIPT_RUINS_DIVE;
    }
    if (script == FIELD_SCRIPT_NONE && IsZoneZaredivRuinsInside(w->zoneId))
      script = GetSCRIDOfCollidingTriggerAtLocation(w->eventData, GameData_GetEventWork(gd), &front);
    if (script != FIELD_SCRIPT_NONE) return ScriptCall(w, script);
  }
  if (IsStill(w->moveObserveStatus) && (ev = CheckSurfExitEvent(w, sys, field))) return ev;
  if (w->requests & FIELD_REQ_PUSH) {
    if ((ev = CheckWallWarpEvent(w, sys, field))) return ev;
    if ((ev = CheckAutoTileEvents(w, sys, field))) return ev;
  }
  BOOL stop = FALSE;
  // When stop is set ev is null, so this returns nothing and skips the remaining checks.
  if ((ev = CheckMenus(w, menuOpen, &stop)) || stop) return ev;
  if (QJL_WipeIsFinished() &&
      (ev = FieldSubscreen_CheckGameEvents(Field_GetSubscreen(field), (w->requests & FIELD_REQ_FREE) != 0)))
    return ev;
  // These events start by themselves, so they wait until the player is idle and the wipe is over.
  if ((w->requests & FIELD_REQ_FREE) && QJL_WipeIsFinished()) {
    if ((ev = CheckRotadaMissionEvent(sys, field))) return ev;
    if ((ev = CheckPassPowerDepletedEvent(sys))) return ev;
  }
  return CheckTessariForestFirstWarpEvent(field, sys, w->player);
}

GameEvent *FieldEventProvider_Grid(GameSystem *system, void *fieldWork) {
  Field *field = (Field *)fieldWork;
  FieldInteractWk w;
  FieldEventProvider_InitCheckData(&w, system, field);
  EncSys *enc = Field_GetEncountSystem(field);
  // Runs before the checks, so they already see the state after a phenomenon touched by an actor
  // has been cancelled.
  EncountSystem_CancelPhenomenonIfActorHit(enc);
  BOOL interrupting = FALSE, menuOpen = FALSE;
  GameEvent *ev = FieldEventProvider_Grid_CheckForEvent(&w, &interrupting, &menuOpen);
  if (!ev) return nullptr;
  // From here on an event is certain. The clean-up below must not run on frames without one, or it
  // would cut off the place name, forced moves and ringing during normal play.
  if (interrupting) EncountSystem_CancelPhenomenon(enc);
  PlaceName_Cancel(Field_GetPlaceName(field));
  FieldPlayer_InterruptCatwalkBalance(w.player, menuOpen);
  FieldPlayer_StopGridForcedMove(w.player);
  if (void *rush = Field_GetQuentaraRush(field)) QuentaraRush_ClearBalloons(rush);
  StopVocarindRinging(system, field);
  return ev;
}

// ---------------------------------------------------------------- rails

void RememberOutboundWarpRail(FieldInteractWk *w, u16 warpId, const RailLocation *loc) {
  // Remembers a rail position by line, side and front; the two arguments before them are passed as
  // 0.
  ZoneSpawnInfo info;
  SetupZoneWarpArrivalRail(&info, w->zoneId, warpId, 0, 0, loc->line, (u16)loc->side, (u16)loc->front);
  SetGameDataOutboundWarpRememberInfo(w->gameData, &info);
}

GameEvent *CreateWarpMapChangeEventRail(FieldInteractWk *w, Field *field, u16 warpId, const RailLocation *loc) {
  ZoneWarp *warp = GetZoneWarpByID(w->eventData, warpId);
  if (!warp) return nullptr;
  // The location also goes into the weight bits, so the arrival can depend on where on the warp
  // the player stood.
  return EventMapChangeWarp_CreateFromEntity(w->gameSystem, field, warp, ZoneWarp_CalcPosWeightBitsRail(warp, loc));
}

static BOOL WarpValid(FieldInteractWk *w, u16 id, ZoneWarp **out) {
  // The warp is written to out only on TRUE; callers must not read it after FALSE.
  if (id == WARP_NONE) return FALSE;
  ZoneWarp *warp = GetZoneWarpByID(w->eventData, id);
  if (!warp || IsWarpZoneOrWarpID0xFFFF(warp)) return FALSE;
  *out = warp;
  return TRUE;
}

GameEvent *CheckRailWarpMapChangeEvent(FieldInteractWk *w, GameSystem *, Field *field) {
  RailLocation loc;
  GetActorRailPos(FieldPlayer_GetActor(w->player), &loc);
  u16 id = GetWarpIDByPlayerPosRail(w->eventData, &loc);
  ZoneWarp *warp;
  if (!WarpValid(w, id, &warp) || !IsStepOnWarp(warp)) return nullptr;
  // The way back is stored before the event is created, while the player's location on this map is
  // at hand.
  RememberOutboundWarpRail(w, id, &loc);
  return CreateWarpMapChangeEventRail(w, field, id, &loc);
}

BOOL CanMoveOnRail(FieldPlayer *player, const FieldInteractWk *w) {
  u32 bits = RailActor_GetHitBitsDirNoAttr(FieldPlayer_GetActor(player), w->faceDir);
  // Only the two lowest hit bits block the way: a value of 0x4 still lets the player move, 0x1 or
  // 0x2 does not.
  return (bits & 0x3) == 0;
}

GameEvent *CheckRailWallWarpEvent(FieldInteractWk *w, GameSystem *, Field *field, const RailLocation *front) {
  RailLocation here;
  GetActorRailPos(FieldPlayer_GetActor(w->player), &here);
  ZoneWarp *warp;
  u16 id = GetWarpIDByPlayerPosRail(w->eventData, &here);
  // The warp under the player is tried first and must have transition type 1. The one in front is
  // tried next and needs only the matching direction.
  if (WarpValid(w, id, &warp) && CheckWarpDirectionMatch(warp, w->faceDir) && GetWarpTransitionType(warp) == 1) {
    RememberOutboundWarpRail(w, id, &here);
    return CreateWarpMapChangeEventRail(w, field, id, &here);
  }
  id = GetWarpIDByPlayerPosRail(w->eventData, front);
  if (WarpValid(w, id, &warp) && CheckWarpDirectionMatch(warp, w->faceDir)) {
    // The place remembered is where the player stands, although the map change itself uses the
    // location in front.
    RememberOutboundWarpRail(w, id, &here);
    return CreateWarpMapChangeEventRail(w, field, id, front);
  }
  return nullptr;
}

GameEvent *CheckRailDiveEvent(FieldInteractWk *w, GameSystem *system, Field *field) {
  // Needs direction 1 held while still, on a sign board tile, with the way in that direction
  // blocked. The test is fixed to direction 1 and does not use the facing, unlike CanMoveOnRail.
  if (w->keyMoveDir != 1 || !IsStill(w->moveObserveStatus)) return nullptr;
  if (!FieldRailTilemap_IsSignBoard(w->tileUnder)) return nullptr;
  if (!(RailActor_GetHitBitsDirNoAttr(FieldPlayer_GetActor(w->player), 1) & 0x3)) return nullptr;
  return EventRailSlipdown_CreatePlayer(system, field, 1);
}

GameEvent *FieldEventProvider_NoGrid_CheckForEvent(FieldInteractWk *w, const RailLocation *front) {
  GameSystem *sys = w->gameSystem;
  Field *field = w->field;
  GameData *gd = w->gameData;
  GameEvent *ev;
  if ((ev = CheckReserveEventScriptCall(w))) return ev;
  // On rails the trigger, the warp and the per-step events are all tied to a finished step, and
  // all use the location read here.
  if (w->requests & FIELD_REQ_STEP) {
    GameData_UpdateGlobalStepCounter(gd);
    RailLocation here;
    GetActorRailPos(FieldPlayer_GetActor(w->player), &here);
    u16 script = GetTriggerSCRIDAtPosRail(w->eventData, GameData_GetEventWork(gd), &here);
    if (script != FIELD_SCRIPT_NONE) return ScriptCall(w, script);
    if ((ev = CheckRailWarpMapChangeEvent(w, sys, field))) return ev;
    if ((ev = CheckPerStepEvents(w, field, &here))) return ev;
  }
  if ((ev = CheckCallRandomEncounter(w, sys, field))) return ev;
  if (w->requests & FIELD_REQ_TALK) {
    if ((ev = TalkTo(w, FindActorForInteractionRail(w, field)))) return ev;
    u16 script = CheckProxyEntityEventRail(w->eventData, GameData_GetEventWork(gd), front, w->faceDir);
    if (script != FIELD_SCRIPT_NONE) return ScriptCall(w, script);
  }
  // Wall warps are looked for only when the way ahead is blocked, so an open path is simply
  // walked.
  if ((w->requests & FIELD_REQ_PUSH) && !CanMoveOnRail(w->player, w) &&
      (ev = CheckRailWallWarpEvent(w, sys, field, front)))
    return ev;
  if ((ev = CheckRailDiveEvent(w, sys, field))) return ev;
  BOOL stop = FALSE;
  if ((ev = CheckMenus(w, nullptr, &stop)) || stop) return ev;
  BOOL free = (w->requests & FIELD_REQ_FREE) && QJL_WipeIsFinished();
  // Called even while a wipe runs, with free then false; the grid provider skips the call in that
  // case.
  if ((ev = FieldSubscreen_CheckGameEvents(Field_GetSubscreen(field), free))) return ev;
  if (free) {
    if ((ev = CheckRotadaMissionEvent(sys, field))) return ev;
    if ((ev = CheckPassPowerDepletedEvent(sys))) return ev;
  }
  return nullptr;
}

GameEvent *FieldEventProvider_NoGrid(GameSystem *system, void *fieldWork) {
  Field *field = (Field *)fieldWork;
  FieldInteractWk w;
  FieldEventProvider_InitCheckData(&w, system, field);
  // Starts zeroed so that the checks get a defined location even when the player has no actor.
  RailLocation front{};
  if (FieldActor *a = FieldPlayer_GetActor(w.player)) RailActor_GetFrontLocation(a, &front);
  GameEvent *ev = FieldEventProvider_NoGrid_CheckForEvent(&w, &front);
  if (ev) AfterEvent(&w);
  return ev;
}

GameEvent *FieldEventProvider_Hybrid(GameSystem *system, void *field) {
  // Decided anew on each call, so a map can pass between grid and rail movement. Any nonzero
  // controller type means rails.
  if (Field_GetResolvedControllerTypeID((Field *)field)) return FieldEventProvider_NoGrid(system, field);
  return FieldEventProvider_Grid(system, field);
}

// ---------------------------------------------------------------- union room

GameEvent *FieldEventProvider_UnionRoom(GameSystem *system, void *fieldWork) {
  Field *field = (Field *)fieldWork;
  FieldInteractWk w;
  FieldEventProvider_InitCheckData(&w, system, field);
  GameCommSys *comm = GSYS_GetGameCommSystem(system);
  void *unionWork = comm ? GameCommSys_GetWork(comm) : nullptr;
  if (!unionWork) {
    // Without the union work the room cannot go on. If there is no network error the player is led
    // out; with one, the error event waits for the wipe to finish.
    if (!QJL_NetErrCheck()) return EventMapChangeUnionRoomExit_Create(system, field);
    return QJL_WipeIsFinished() ? EventCommError_Create(system, field) : nullptr;
  }
  if (UnionMain_GetAtCounter(unionWork) == 1) {
    // The exit is requested only while none is under way, and no other event can start while the
    // player is at the counter.
    if (!UnionMain_GetExiting(unionWork)) GameCommSys_ExitReq(comm);
    return nullptr;
  }
  GameEvent *ev;
  if ((w.requests & FIELD_REQ_STEP) && (ev = CheckTriggerScrEvent(&w, 9))) return ev;
  if ((ev = UnionOneself_CreateCommandEvent(system, field))) return ev;
  if ((w.requests & FIELD_REQ_TALK) && (ev = UnionOneself_ReturnFalse(system, field))) return ev;
  const BOOL idle = UnionMain_IsIdle(system) == 1;
  if ((w.requests & FIELD_REQ_TALK) && idle) {
    FieldActor *a = FindActorForInteraction(&w, field);
    // Actors whose id belongs to the union room are not given the ordinary script talk; the button
    // goes on to the checks below.
    if (a && !UnionActor_IsId(GetActorUID(a)) && (ev = TalkTo(&w, a))) return ev;
  }
  if (GSYS_IsNetErrorPending(system) && QJL_WipeIsFinished()) return EventCommError_Create(system, field);
  if (idle && (w.requests & FIELD_REQ_MENU) && QJL_WipeIsFinished())
    return EventFieldMenu_CreateUnionRoom(system, field, w.heapId);
  return nullptr;
}

} // namespace QZ_NS
