// The grid field's event provider: one check record a frame, then the
// fixed chain of checks, the first event found starting; with it the step
// counters the chain advances and the hop from the water onto land.
#include "m1/field_event_check.h"
#include "m1/gimmick_roller_coaster.h"
#include "m1/gym_cannon.h"
#include "m1/gym_insect.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/pilot.h"

#include "m1/day_care.h"
#include "m1/edition.h"
#include "m1/event_mapchange.h"
#include "m1/event_work.h"
#include "m1/field_acmd.h"
#include "m1/field_actor.h"
#include "m1/field_actor_grid.h"
#include "m1/field_player.h"
#include "m1/field_seamless.h"
#include "m1/field_snd.h"
#include "m1/field_status.h"
#include "m1/field_daycare.h"
#include "m1/fieldmap.h"
#include "m1/fldeff_surf.h"
#include "m1/game_comm_sys.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/key.h"
#include "m1/map_tile.h"
#include "m1/pass_power.h"
#include "m1/place_name.h"
#include "m1/player_save.h"
#include "m1/record.h"
#include "m1/vsk.h"
#include "m1/wipe.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// The interactive environment tiles: predicates in a fixed order, the
// facing and the script of each row from the ROM.
QZ_MACHDATA static FieldEnvTileRow FIELD_ENV_TILES[FIELD_ENV_TILE_ROWS] = {
    {MapTile_IsPC, 0, 0},           {MapTile_IsUnused0xD7, 0, 0},  {MapTile_IsTV, 0, 0},
    {MapTile_IsBookcaseA, 0, 0},    {MapTile_IsBookcaseB, 0, 0},   {MapTile_IsBookcaseC, 0, 0},
    {MapTile_IsBookcaseD, 0, 0},    {MapTile_IsTrashCanA, 0, 0},   {MapTile_IsTrashCanB, 0, 0},
    {MapTile_IsAssortmentA, 0, 0},  {MapTile_IsAssortmentB, 0, 0}, {MapTile_IsAssortmentC, 0, 0},
    {MapTile_IsVendingMachine, 0, 0},
};
// The layout string mirrors a table row, one pointer followed by two 32-bit words, so it has to
// change together with the row struct.
QZ_ASSET(QZ_GAME_CODE, "field_event_check_FIELD_ENV_TILES", FIELD_ENV_TILES, "ptr,u32*2")

namespace {

// These numbers are compared with what other engine calls return or are passed to them, so they
// can't be renumbered freely. Directions run 0 to 3 as up, down, left, right, which leaves 9 free
// to mean no direction.
enum : u32 {
  OBSERVE_IDLE = 0,
  OBSERVE_STARTED = 1,
  OBSERVE_MOVING = 2,
  OBSERVE_ENDED = 3,
  MOVE_WALKING = 1,
  MOVE_TURNING = 2,
  DIR_NONE = 9,
  CELL = 0x10000,
  FLAG_BOULDER_PUSH = 2404,
  RECORD_STEPS = 0,
  EX_STATE_WALKING = 0,
  EX_STATE_SURFING = 2,
  TILE_FLAG_BLOCKS = 1 << 0,
  TILE_FLAG_HIGH = 1 << 1,
  PARAM_EGG_CYCLES = 9,
  PARAM_ABILITY = 10,
  PARAM_MOVE1 = 54,
  PARAM_MOVE2 = 55,
  PARAM_IS_EGG = 76,
  PARAM_HP = 160,
  ABILITY_FAST_HATCH_A = 49,
  ABILITY_FAST_HATCH_B = 40,
  COMM_BOOTED = 2,
  SUBSCREEN_MENU_BLOCKED = 6,
  LINK_SPOT_NONE = 255,
  PASS_POWER_DEPLETED_NONE = 48,
  OVL_PASS_POWER = 83,
  GIMMICK_COASTER = 2,
  GIMMICK_CANNON = 5,
  GIMMICK_INSECT = 6,
  ACMD_SET_SURF_EXIT = 52,
  ACMD_SET_SURF_EXIT_HOP = 56,
  SURF_EXIT_STEPS = 2,
};

// While the player's actor runs one of these commands, CheckQuicksandEvent starts the trigger's
// script even away from the centre cell.
constexpr u16 kQuicksandAcmds[] = {88, 89, 90, 91, 163, 164, 165, 166};

// An out-of-range direction gives 0, so masking the held keys with the result can't raise the push
// flag by accident.
u32 FacingKey(u32 dir) {
  switch (dir) {
    case 0: return KEY_UP;
    case 1: return KEY_DOWN;
    case 2: return KEY_LEFT;
    case 3: return KEY_RIGHT;
    default: return 0;
  }
}

// Up before Down before Left before Right; 9 when none is held.
u16 KeyDirOf(u32 held) {
  if (held & KEY_UP) return 0;
  if (held & KEY_DOWN) return 1;
  if (held & KEY_LEFT) return 2;
  if (held & KEY_RIGHT) return 3;
  return DIR_NONE;
}

u8 *PlayerSaveOf(GameData *gd) { return SaveControl_GetPlayerSave(GameData_GetSaveControl(gd)); }

// A world coordinate's grid cell.
s32 CellOf(FX_fx32 v) { return (v >> 12) / 16; }

// One cell is 0x10000 in fixed point with 12 fraction bits: 0x10000 >> 12 is 16 units, and CellOf
// divides that by 16 to get 1. The height is carried over unchanged.
VEC_Vec OneAhead(const VEC_Vec &from, u32 dir) {
  VEC_Vec v = from;
  v.x += GetDirectionVectorCompX((s32)dir) * CELL;
  v.z += GetDirectionVectorCompZ((s32)dir) * CELL;
  return v;
}

// The result packs a tile's class and its flags together; callers take them apart with
// GetTileClass and GetTileFlags.
u32 TileAt(Field *field, const VEC_Vec *pos) { return GetTileTypeAtPos(Field_GetG3DMapper(field), pos); }

VoskParty *PartyOf(GameData *gd) { return (VoskParty *)GameData_GetParty(gd); }

BOOL IsEgg(PartyVsk *v) { return PortCheat_VoskParty_GetParam(v, PARAM_IS_EGG, nullptr) != 0; }

// Has the shape GameEvent_CreateOverlayDelegate expects; the second argument carries nothing, as
// CheckPassPowerDepletedEvent passes null for it.
GameEvent *PassPowerDepletedDelegate(GSYS *gsys, void *) { return EventPassPowerDepleted_Create(gsys); }

}  // namespace

// ---------------------------------------------------------------- the shared steps

BOOL FieldEventCheck_IsStill(const FieldInteractWk *w) {
  // A move that has just ended counts as still, so buttons are accepted on the very frame a step
  // finishes, without waiting for the idle state.
  return w->moveObserveStatus == OBSERVE_IDLE || w->moveObserveStatus == OBSERVE_ENDED;
}

GameEvent *FieldEventCheck_ScriptCall(FieldInteractWk *w, u32 script) {
  return EventScriptCall_Create(w->gsys, script, nullptr, w->heapId);
}

GameEvent *FieldEventCheck_TalkTo(FieldInteractWk *w, FldActor *actor) {
  // A null actor is allowed here, so the result of an actor search can be passed straight in. The
  // brake comes after this test, so a failed talk doesn't halt the player.
  if (!actor || !FieldScript_CheckSCRID(FldAct_GetSCRID(actor))) return nullptr;
  FieldPlayer_ForceBrake(w->player);
  return CreatePlayerXActorScriptCall(w->gsys, w->field, FldAct_GetSCRID(actor), FieldPlayer_GetActor(w->player), actor,
                                      w->heapId);
}

// FieldEventProvider_Grid makes the same three calls in its own tail, so a change to this cleanup
// has to be weighed there too.
void FieldEventCheck_AfterEvent(FieldInteractWk *w) {
  PlaceName_Cancel(Field_GetPlaceName(w->field));
  if (void *crowd = Field_GetQuentaraRush(w->field)) QuentaraRush_ClearBalloons(crowd);
  StopVocarindRinging(w->gsys, w->field);
}

GameEvent *FieldEventCheck_Menus(FieldInteractWk *w, BOOL *menuOpened, BOOL *stop) {
  GSYS *gsys = w->gsys;
  Field *field = w->field;
  const u16 f = w->flags;
  FieldSubscreen *sub = Field_GetSubscreen(field);
  const BOOL wiped = QJL_WipeIsFinished();
  // The shortcut is tried before the error and the menu. If the wipe, the shortcut list or the
  // lower screen isn't ready, control falls through to the next test and doesn't return.
  if ((f & FIELD_CHECK_SHORTCUT) && wiped && IsExistAnyYShortcut(gsys) && FieldSubscreen_IsReady(sub))
    return CallYButtonShortcutMenu(gsys, field, w->heapId);
  // Needs no button: standing still with the wipe finished is enough for a pending network error
  // to take over.
  if (GSYS_IsNetErrorPending(gsys) == 1 && wiped && (f & FIELD_CHECK_FREE)) return EventCommError_Create(gsys, field);
  if (!(f & FIELD_CHECK_MENU) || !wiped) return nullptr;
  // While the lower screen shows this one the menu stays shut, and so do
  // the checks after it.
  if (FieldSubscreen_GetScreenID(sub) == SUBSCREEN_MENU_BLOCKED) {
    *stop = TRUE;
    // Null alone would read as "no event, go on"; the stop flag is what tells the caller to end
    // its chain here.
    return nullptr;
  }
  // Set for the field menu alone, not for the shortcut menu or the error event. The caller may
  // pass null if it doesn't care.
  if (menuOpened) *menuOpened = TRUE;
  return EventFieldMenu_Create(gsys, field, w->heapId);
}

// A warp that exists, leads somewhere and to a zone the game has.
BOOL FieldEventCheck_IsValidWarp(FieldInteractWk *w, u32 index, const ZoneWarp **out) {
  // The out pointer is written just before TRUE is returned, so a caller must not read its warp
  // after FALSE.
  if (index == EVENT_NONE) return FALSE;
  const ZoneWarp *warp = GetZoneWarpByID(w->eventData, index);
  if (!warp || IsWarpZoneOrWarpID0xFFFF(warp)) return FALSE;
  // A destination at or past ZONE_COUNT is refused and logged here, before a map change can use it
  // as a zone number.
  if (warp->destZone >= ZONE_COUNT) {
    std::fprintf(stderr, "qzport: zone %u: warp %u leads to zone %u, which the game does not have; not taken\n",
                 (unsigned)w->zoneId, (unsigned)index, (unsigned)warp->destZone);
    return FALSE;
  }
  *out = warp;
  return TRUE;
}

// ---------------------------------------------------------------- the check record

void FieldEventProvider_InitCheckData(FieldInteractWk *w, GSYS *gsys, Field *field) {
  // Clearing first means that fields not filled below read as zero, and it requires the record to
  // stay plain data.
  std::memset(w, 0, sizeof *w);
  w->heapId = Field_GetHeapID(field);
  w->gsys = gsys;
  w->gameData = GSYS_GetGameData(gsys);
  w->eventData = GameData_GetEventData(w->gameData);
  w->zoneId = Field_GetPlayerStateZoneID(field);
  w->pressedKeys = GCTX_HIDGetPressedKeys();
  w->heldKeys = GCTX_HIDGetHeldKeys();
  w->keyDir = KeyDirOf(w->heldKeys);
  w->field = field;
  w->player = Field_GetPlayer(field);
  // The observer has to be refreshed before the two status reads below, because almost every flag
  // of this frame is derived from them.
  FieldPlayer_UpdateActionStatusObserver(w->player);
  w->moveStatus = (s32)FieldPlayer_GetMoveStatus(w->player);
  w->moveObserveStatus = (s32)FieldPlayer_GetMoveObserveStatus(w->player);
  FldActor *actor = FieldPlayer_GetActor(w->player);
  w->faceDir = (u16)GetActorFaceDir(actor);
  // This is a pointer to the model's position, not a copy. Helpers that need a shifted position
  // copy it first, so that they don't move the player.
  w->playerPos = GetMModelWPosPtr(actor);
  w->reserveScript = FieldStatus_GetReserveScript(GameData_GetFieldStatus(w->gameData));
  w->tileUnder = FieldPlayer_GetTileTypeUnder(w->player);

  u16 f = 0;
  // The button flags are raised only while the player is still, so a press made in mid-step
  // doesn't reach the talk, menu or shortcut checks.
  if (FieldEventCheck_IsStill(w)) {
    f |= FIELD_CHECK_FREE;
    if (w->pressedKeys & KEY_A) f |= FIELD_CHECK_TALK;
    if (w->pressedKeys & KEY_X) f |= FIELD_CHECK_MENU;
    if (w->pressedKeys & KEY_Y) f |= FIELD_CHECK_SHORTCUT;
    // Means still with none of A, X and Y newly pressed. It is also clear while the player moves,
    // so a clear flag doesn't prove that a button was pressed.
    if (!(f & (FIELD_CHECK_TALK | FIELD_CHECK_MENU | FIELD_CHECK_SHORTCUT))) f |= FIELD_CHECK_NO_BUTTON;
  }
  // A step is a walk that ended on this frame. The move-end flag below is wider, since it ignores
  // the kind of move.
  if (w->moveStatus == MOVE_WALKING && w->moveObserveStatus == OBSERVE_ENDED) f |= FIELD_CHECK_STEP;
  if (FieldPlayer_GetVerticalMoveOnlyFlag(w->player)) f |= FIELD_CHECK_VERTICAL_ONLY;
  if (w->moveObserveStatus == OBSERVE_ENDED) f |= FIELD_CHECK_MOVE_END;
  if (w->moveObserveStatus != OBSERVE_ENDED && w->moveStatus == MOVE_TURNING) f |= FIELD_CHECK_TURNING;
  // Tests the key of the facing direction itself, not keyDir. Facing left with Up and Left both
  // held gives keyDir 0, yet the push flag is still raised.
  if (w->heldKeys & FacingKey(w->faceDir)) f |= FIELD_CHECK_PUSH;
  w->flags = f;
}

// ---------------------------------------------------------------- the providers

GameEvent *FieldEventProvider_Grid(GSYS *gsys, void *work) {
  auto *field = (Field *)work;
  void *enc = Field_GetEncountSystem(field);
  // Runs before the chain on each call, whether or not an event follows.
  EncountSystem_CancelPhenomenonIfActorHit(enc);
  BOOL cancel = FALSE, menu = FALSE;
  GameEvent *event = FieldEventProvider_Grid_CheckForEvent(gsys, field, &cancel, &menu);
  if (!event) return nullptr;
  // The chain asks for this in four cases: a reserved or scene change script, a trainer's sight, a
  // trigger stepped on, and talking to an actor.
  if (cancel) EncountSystem_CancelPhenomenon(enc);
  FieldPlayer *player = Field_GetPlayer(field);
  PlaceName_Cancel(Field_GetPlaceName(field));
  // The menu flag is TRUE when the event is the field menu, so the balance code can tell it from
  // other interruptions.
  FieldPlayer_InterruptCatwalkBalance(player, menu);
  FieldPlayer_StopGridForcedMove(player);
  if (void *crowd = Field_GetQuentaraRush(field)) QuentaraRush_ClearBalloons(crowd);
  StopVocarindRinging(gsys, field);
  return event;
}

GameEvent *FieldEventProvider_Hybrid(GSYS *gsys, void *field) {
  // A nonzero controller type takes the free-movement provider; zero means the grid, so one zone
  // can switch between the two from frame to frame.
  if (Field_GetResolvedControllerTypeID((Field *)field)) return FieldEventProvider_NoGrid(gsys, field);
  return FieldEventProvider_Grid(gsys, field);
}

// The order of the checks is their priority. The first event found returns at once, and the later
// checks, with whatever counters they advance, don't run on that frame.
GameEvent *FieldEventProvider_Grid_CheckForEvent(GSYS *gsys, Field *field, BOOL *cancelPhenomenon, BOOL *menuOpened) {
  *cancelPhenomenon = FALSE;
  *menuOpened = FALSE;
  // The record lives on the stack for this one call, so an event that outlives the call must copy
  // what it needs, as EventSurfExit_Create does.
  FieldInteractWk wk;
  FieldInteractWk *w = &wk;
  FieldEventProvider_InitCheckData(w, gsys, field);
  GameData *gd = w->gameData;
  EventWork *ew = GameData_GetEventWork(gd);
  const u16 f = w->flags;
  GameEvent *ev;
  // Wraps an event that should also end the running phenomenon; the flag is acted on by
  // FieldEventProvider_Grid.
  const auto cancel = [&](GameEvent *e) {
    *cancelPhenomenon = TRUE;
    return e;
  };

  if ((ev = CheckReserveEventScriptCall(w))) return cancel(ev);
  if ((ev = PleasureBoat_Update(gsys, GameData_GetPleasureBoatPtr(gd)))) return ev;
  if ((ev = EventTrainerEye_CheckAll(field))) return cancel(ev);
  // The step counter comes after the three checks above, so a step on which a trainer's sight
  // starts an event is not recorded. Within the step, a trigger script wins over a warp, and a
  // warp over a slope or current.
  if (f & FIELD_CHECK_STEP) {
    GameData_UpdateGlobalStepCounter(gd);
    if ((ev = CheckNoneDirTriggerScrEvent(w))) return cancel(ev);
    if ((ev = CheckWarpMapChangeEvent(w, field, w->playerPos))) return ev;
    if ((ev = CheckExternalPushMoveEvents(w, field))) return ev;
  }
  // Reached only if the step started no script, warp or forced move. A step onto a warp therefore
  // advances neither the happiness nor the egg and repel counters.
  if ((ev = CheckPerStepEvents(w, field))) return ev;
  if ((f & FIELD_CHECK_MOVE_END) && (ev = CheckMoveDirChangeTriggerScrEvent(w))) return ev;
  if ((ev = CheckDirChangeTriggerScrEvent(w))) return ev;
  if ((ev = CheckTessariHubEdgeEvent(w, gsys, field))) return ev;
  if ((ev = CheckCallRandomEncounter(w, gsys, field))) return ev;
  const u32 contact = EventWork_FlagGet(ew, FLAG_BOULDER_PUSH) ? 1 : 0;
  if ((ev = FieldPlayer_CheckObjContactEvent(w->player, w->pressedKeys, w->heldKeys, contact))) return ev;

  // The link's checks.
  FldActor *playerActor = FieldPlayer_GetActor(w->player);
  GameCommSys *comm = GSYS_GetGameCommSystem(gsys);
  void *link = comm ? Intrude_GetCommWork(comm) : nullptr;
  // Asked outside the block below, so a lost link is noticed even when there is no communication
  // system or link work left.
  if (IntrudeField_CheckLinkLost(gsys, w->zoneId) == 1) return EventIntrudeLinkLost_Create(gsys, 0);
  if (comm && GameCommSys_BootCheck(comm) == COMM_BOOTED && link) {
    if (GameData_IsForceSeasonSync(gd) == 1 && IntrudeField_IsAtHome(link) == 1)
      return EventIntrudeReturnHome_Create(gsys, field);
    if (Intrude_TakeForestWarpRequest(link, w->zoneId) == 1)
      return EventTotuskyForestWarp_CreateToAnother(gsys, 9, GameData_Is30FPSMode(gd));
    u32 value = 0;
    // The still test stands first, so a pending event isn't even asked for until the player has
    // stopped; the brake then holds the player for it.
    if ((f & FIELD_CHECK_FREE) && Intrude_GetPendingActorEvent(link, &value) == 1) {
      FieldPlayer_ForceBrake(w->player);
      return EventIntrudeActorEvent_Create(gsys, field, link, playerActor, value, w->heapId);
    }
    if ((f & FIELD_CHECK_MOVE_END) && (ev = IntrudeField_CheckMissionTargetEvent(gsys, link, w->player))) return ev;
    u32 partner = 0;
    if ((f & FIELD_CHECK_TALK) && IntrudeField_FindTalkPartner(link, w->player, &partner) == 1) {
      FieldPlayer_ForceBrake(w->player);
      return EventIntrudeTalk_Create(gsys, field, link, playerActor, partner, w->heapId);
    }
  }

  if (f & FIELD_CHECK_TALK) {
    // A copy, because the next call shifts it by one cell in place; the player's own position must
    // stay where it is.
    VEC_Vec front = *w->playerPos;
    ExpandVecInGridDir(FieldPlayer_GetFaceDir(w->player), &front, CELL);
    // Actors come first, then proxy entities, environment tiles, link spots, the dive and the
    // ruins' triggers. One press of A thus starts at most one of them.
    if ((ev = FieldEventCheck_TalkTo(w, FindActorForInteraction(w, field)))) return cancel(ev);
    u32 script = CheckProxyEntityEventGrid(w->eventData, ew, &front, w->faceDir);
    if (script == FIELD_SCRIPT_NONE) script = CheckFieldEnvInteraction(w);
    if (script != FIELD_SCRIPT_NONE) return FieldEventCheck_ScriptCall(w, script);
    // The link spot is looked up by cell, not by world position: a coordinate of 0x50000 becomes
    // 80 units and then cell 5.
    const u32 spot = LinkSpot_FindAtGPos(getRudaRoziBlockAddress(GameData_GetSaveControl(gd)), w->zoneId,
                                         CellOf(front.x), CellOf(front.y), CellOf(front.z));
    if (spot != LINK_SPOT_NONE) return EventLinkSpot_Create(gsys, w->heapId, spot);
    u16 diveZone = 0;
    if (GetSunkvaultRuinsDiveZoneID(field, &diveZone) == 1) return FieldEventCheck_ScriptCall(w, SCRIPT_RUINS_DIVE);
    // Inside the ruins, A also looks for a trigger at the position ahead, besides those that start
    // when the player steps on them.
    if (IsZoneOskvarRuinsInside(w->zoneId)) {
      script = GetSCRIDOfCollidingTriggerAtLocation(w->eventData, ew, &front);
      if (script != FIELD_SCRIPT_NONE) return FieldEventCheck_ScriptCall(w, script);
    }
  }
  // Leaving the water needs a held direction rather than a press of A, so it is tested apart from
  // the talk block.
  if (FieldEventCheck_IsStill(w) && (ev = CheckSurfExitEvent(w, gsys, field))) return ev;
  if (f & FIELD_CHECK_PUSH) {
    // Warps go before the other tile events, so a door in a blocked cell wins over a gimmick
    // there.
    if ((ev = CheckWallWarpEvent(w, gsys, field))) return ev;
    if ((ev = CheckAutoTileEvents(w, gsys, field))) return ev;
  }
  BOOL stop = FALSE;
  // When stop is set the event is null, and returning it here skips the lower screen and pass
  // power checks for this frame.
  if ((ev = FieldEventCheck_Menus(w, menuOpened, &stop)) || stop) return ev;
  const BOOL wiped = QJL_WipeIsFinished();
  if (wiped && (ev = FieldSubscreen_CheckGameEvents(Field_GetSubscreen(field), (f & FIELD_CHECK_NO_BUTTON) != 0)))
    return ev;
  if ((f & FIELD_CHECK_NO_BUTTON) && wiped && (ev = CheckPassPowerDepletedEvent(gsys))) return ev;
  return CheckTessariForestFirstWarpEvent(field, gsys, w->player);
}

// ---------------------------------------------------------------- scripts and triggers

GameEvent *CheckReserveEventScriptCall(FieldInteractWk *w) {
  if (w->reserveScript) {
    // The slot is cleared before the script starts so that it runs once; the number itself is
    // still held in the check record.
    FieldStatus_ReserveScript(GameData_GetFieldStatus(w->gameData), 0);
    return FieldEventCheck_ScriptCall(w, w->reserveScript);
  }
  return FieldScript_CheckSceneChangeEvent(w->gsys, w->heapId);
}

void GameData_UpdateGlobalStepCounter(GameData *gd) { RecordAddOne(GameData_GetRecords(gd), RECORD_STEPS); }

GameEvent *CheckTriggerScrEvent(FieldInteractWk *w, u32 dir) {
  // Quicksand is left to CheckQuicksandEvent. Without this test its trigger would start from the
  // second check in CheckNoneDirTriggerScrEvent, even where the first one had just held it back.
  if (MapTile_IsQuicksand(GetTileClass(TileAt(w->field, w->playerPos)))) return nullptr;
  const u32 script = GetTriggerSCRIDAtPosGrid(w->eventData, GameData_GetEventWork(w->gameData), w->playerPos, dir);
  return script == FIELD_SCRIPT_NONE ? nullptr : FieldEventCheck_ScriptCall(w, script);
}

GameEvent *CheckQuicksandEvent(FieldInteractWk *w) {
  if (!MapTile_IsQuicksand(GetTileClass(TileAt(w->field, w->playerPos)))) return nullptr;
  const ZoneTrigger *t =
      FindQuicksandTrigger(w->eventData, GameData_GetEventWork(w->gameData), w->playerPos, TRIGGER_DIR_ANY);
  if (!t || t->placement != 0) return nullptr;  // a grid trigger only
  // The centre cell comes from integer halves: a trigger at x 10 with width 3 has its centre at
  // 11, and with width 4 at 12.
  const s32 cx = (s32)t->x + t->width / 2, cz = (s32)t->z + t->depth / 2;
  bool fires = CellOf(w->playerPos->x) == cx && CellOf(w->playerPos->z) == cz;
  // Away from the centre, being in another state than walking is enough to start the script, as is
  // one of the listed commands.
  fires = fires || FieldPlayer_GetExState(w->player) != EX_STATE_WALKING;
  const u32 acmd = PortAcmd_GetGameAcmd(FieldPlayer_GetActor(w->player));
  for (u16 a : kQuicksandAcmds) fires = fires || acmd == a;
  return fires ? FieldEventCheck_ScriptCall(w, t->script) : nullptr;
}

// Quicksand is asked first because the general check turns down those tiles.
GameEvent *CheckNoneDirTriggerScrEvent(FieldInteractWk *w) {
  if (GameEvent *ev = CheckQuicksandEvent(w)) return ev;
  return CheckTriggerScrEvent(w, TRIGGER_DIR_ANY);
}

GameEvent *CheckMoveDirChangeTriggerScrEvent(FieldInteractWk *w) {
  if (GameEvent *ev = CheckTriggerScrEvent(w, w->faceDir)) return ev;
  // The facing direction has been tried above, so a second lookup is made only when the keys point
  // elsewhere, such as facing up with Right held at the end of a step.
  const u32 dir = FieldPlayer_GetMoveDirByKey(w->player, w->heldKeys);
  return dir != DIR_NONE && dir != w->faceDir ? CheckTriggerScrEvent(w, dir) : nullptr;
}

GameEvent *CheckDirChangeTriggerScrEvent(FieldInteractWk *w) {
  const u32 dir = KeyDirOf(w->heldKeys);
  if (dir == DIR_NONE || dir == w->faceDir) return nullptr;
  // A move under way is left alone; its end is covered by CheckMoveDirChangeTriggerScrEvent. This
  // check serves a player who is still and holds a key away from the facing direction.
  if (w->moveObserveStatus == OBSERVE_STARTED || w->moveObserveStatus == OBSERVE_MOVING) return nullptr;
  return CheckTriggerScrEvent(w, dir);
}

// Looks at the tile the player stands on and is called at the end of a step, so the forced move
// begins after the player has fully reached the cell.
GameEvent *CheckExternalPushMoveEvents(FieldInteractWk *w, Field *field) {
  const u32 tileClass = GetTileClass(TileAt(field, w->playerPos));
  if (IsTileSlopeSlip(tileClass)) return EventSlopeSlip_Create(nullptr, w->gsys, field);
  if (IsTileWaterCurrent(tileClass)) return EventWaterCurrentMove_Create(nullptr, w->gsys, field);
  return nullptr;
}

GameEvent *CheckCallRandomEncounter(FieldInteractWk *w, GSYS *, Field *field) {
  // The flag covers the end of a move of whatever kind, not just a walked step.
  if (!(w->flags & FIELD_CHECK_MOVE_END)) return nullptr;
  void *enc = Field_GetEncountSystem(field);
  if (IsZoneMorvaneCityOrLunvaneForestLobby(w->zoneId))
    return EventWildBattleCall_CreateForest(enc, FieldG3DMapper_GetTownPopulation(Field_GetG3DMapper(field)));
  return EventWildBattleCall_CreateRandom(enc, 0);
}

GameEvent *CheckTessariHubEdgeEvent(FieldInteractWk *w, GSYS *gsys, Field *field) {
  if (!IsZoneTessariHub(w->zoneId)) return nullptr;
  const u32 moveDir = FieldPlayer_GetMoveDirByKey(w->player, w->heldKeys);
  // Without a held direction there is no edge to push against, so the link code isn't asked.
  if (moveDir == DIR_NONE) return nullptr;
  return IntrudeField_CheckHubEdgeEvent(gsys, field, w->player, w->playerPos, w->faceDir, moveDir);
}

// ---------------------------------------------------------------- per step

GameEvent *CheckPerStepEvents(FieldInteractWk *w, Field *field) {
  GameEvent *ev;
  // Phenomena also advance while the player moves only vertically; everything below needs a
  // finished step.
  if ((w->flags & (FIELD_CHECK_STEP | FIELD_CHECK_VERTICAL_ONLY)) &&
      (ev = CheckPhenomenonEvent(field, w->gsys, w->gameData)))
    return ev;
  if (!(w->flags & FIELD_CHECK_STEP)) return nullptr;
  UpdatePerStepHappiness(w->gameData, field);
  if ((ev = UpdateSunkvaultRuinsSteps(w->gsys, field, w->zoneId))) return ev;
  // The repel counter comes last, so a step that starts a ruins event or a hatching doesn't use up
  // a repel step.
  if ((ev = CheckEggHatchEvent(w, field, w->gsys, w->gameData))) return ev;
  return CheckRepelEvent(field, w->gsys, w->gameData);
}

GameEvent *CheckPhenomenonEvent(Field *field, GSYS *, GameData *) {
  void *enc = Field_GetEncountSystem(field);
  // The phenomenon is updated only on steps that don't start an event from it.
  if (GameEvent *ev = CreateRandomPhenomenonEvent(enc)) return ev;
  UpdatePhenomenon(enc);
  return nullptr;
}

void UpdatePerStepHappiness(GameData *gd, Field *field) {
  u8 *save = PlayerSaveOf(gd);
  // The counter runs from 0 to HAPPINESS_STEPS - 1. The step that would reach the limit resets it
  // to 0 and raises happiness for each party slot, eggs included.
  const u16 steps = (u16)(PlayerSave_GetHappinesStepCounter(save) + 1);
  if (steps < HAPPINESS_STEPS) {
    PlayerSave_SetHappinessStepCounter(save, steps);
    return;
  }
  PlayerSave_SetHappinessStepCounter(save, 0);
  VoskParty *party = PartyOf(gd);
  for (s32 i = 0; i < VoskParty_GetVskCount(party); i++)
    happinessAdd(VoskParty_GetVsk(party, i), Field_GetPlayerStateZoneID(field), Field_GetHeapID(field));
}

GameEvent *UpdateSunkvaultRuinsSteps(GSYS *gsys, Field *field, u32 zone) {
  if (!IsZoneOskvarRuinsInside(zone)) return nullptr;
  // The event is held until the counter has been raised, so the step counts even when it starts an
  // event. The check itself runs before the raise.
  GameEvent *ev = CheckSunkvaultRuinsStepEvent(gsys, field);
  u8 *save = PlayerSaveOf(GSYS_GetGameData(gsys));
  PlayerSave_SetOskvarRuinsStepCounter(save, (u16)(PlayerSave_GetOskvarRuinsStepCounter(save) + 1));
  return ev;
}

GameEvent *CheckEggHatchEvent(FieldInteractWk *w, Field *field, GSYS *, GameData *gd) {
  // The order matters: the day care first, then the egg cycles, then the test. An egg whose last
  // cycle runs out on this step hatches on the same step.
  DayCare_Update(Field_GetDayCare(field));
  VoskParty *party = PartyOf(gd);
  GameData_UpdateEggCycles(gd, party);
  return isEggReadyToHatch(party) ? FieldEventCheck_ScriptCall(w, SCRIPT_EGG_HATCH) : nullptr;
}

GameEvent *CheckRepelEvent(Field *field, GSYS *gsys, GameData *gd) {
  // Only the low byte of the answer is tested, so a value of 0x100 would count as zero and start
  // nothing.
  if (!(EncountSave_DecrementRepelSteps(SaveControl_GetEncountSave(GameData_GetSaveControl(gd))) & 0xFF))
    return nullptr;
  return EventScriptCall_Create(gsys, SCRIPT_REPEL_ENDED, nullptr, Field_GetHeapID(field));
}

// ---------------------------------------------------------------- the party and its eggs

u32 PortCheat_VoskParty_GetParam(PartyVsk *vsk, u32 param, void *buffer) {
  // With the cheat on, the first move slot reads as Surf and the second as Waterfall for whichever
  // member is asked. Nothing is written to the party, but the real move in that slot is hidden
  // from callers of this wrapper.
  if (param == PARAM_MOVE1 && ::ZuraRizor_CheatFieldMove(QZ_LABEL, MOVE_SURF)) return MOVE_SURF;
  if (param == PARAM_MOVE2 && ::ZuraRizor_CheatFieldMove(QZ_LABEL, MOVE_WATERFALL)) return MOVE_WATERFALL;
  return VoskParty_GetParam(vsk, param, buffer);
}

// Gives the index of the first member knowing the move, or PARTY_SLOT_NONE. Eggs are skipped, so a
// move known only by an egg doesn't count.
u32 GameData_FindPartyVskByMove(GameData *gd, u32 move) {
  VoskParty *party = PartyOf(gd);
  for (s32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *v = VoskParty_GetVsk(party, i);
    if (IsEgg(v)) continue;
    // The four move parameters are consecutive, so the slot is simply added: 54 to 57.
    for (u32 slot = 0; slot < 4; slot++)
      if (PortCheat_VoskParty_GetParam(v, PARAM_MOVE1 + slot, nullptr) == move) return (u32)i;
  }
  return PARTY_SLOT_NONE;
}

// Eggs are left out even if they have HP, so the count is of members able to act.
u32 FieldEventProvider_CountAlivePartyMembers(GSYS *gsys) {
  VoskParty *party = PartyOf(GSYS_GetGameData(gsys));
  u32 n = 0;
  for (s32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *v = VoskParty_GetVsk(party, i);
    if (!IsEgg(v) && PortCheat_VoskParty_GetParam(v, PARAM_HP, nullptr)) n++;
  }
  return n;
}

void GameData_UpdateEggCycles(GameData *gd, VoskParty *party) {
  u8 *save = PlayerSaveOf(gd);
  const u32 sub = PlayerSave_GetEggCycleSubsteps(save) + PassPower_ApplyHatch(EGG_SUBSTEPS_PER_STEP);
  // An exact sum of one cycle does not count yet.
  if (sub > EGG_CYCLE_SUBSTEPS) {
    VoskParty_UtilUpdateHatchSteps(party);
    // The counter restarts at 0 and the excess is dropped: a sum 3 above the limit still leaves 0,
    // not 3.
    PlayerSave_SetEggCycleSubsteps(save, 0);
  } else {
    PlayerSave_SetEggCycleSubsteps(save, sub);
  }
}

// The bonus doesn't stack: one member with either ability gives 2, and so do several. An egg's own
// ability is ignored.
u32 VoskParty_UtilGetEggHatchSpeed(VoskParty *party) {
  for (s32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *v = VoskParty_GetVsk(party, i);
    if (IsEgg(v)) continue;
    const u32 ability = PortCheat_VoskParty_GetParam(v, PARAM_ABILITY, nullptr);
    if (ability == ABILITY_FAST_HATCH_A || ability == ABILITY_FAST_HATCH_B) return 2;
  }
  return 1;
}

void VoskParty_UtilUpdateHatchSteps(VoskParty *party) {
  const u32 speed = VoskParty_UtilGetEggHatchSpeed(party);
  for (s32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *v = VoskParty_GetVsk(party, i);
    if (!IsEgg(v)) continue;
    const u32 cycles = PortCheat_VoskParty_GetParam(v, PARAM_EGG_CYCLES, nullptr);
    // The values are unsigned, so the subtraction is clamped: with speed 2, 5 cycles become 3,
    // while 1 becomes 0 and doesn't wrap to a huge number that would keep the egg from hatching.
    VoskParty_SetParam(v, PARAM_EGG_CYCLES, cycles < speed ? 0 : cycles - speed);
  }
}

// Zero cycles is the ready state, which is why VoskParty_UtilUpdateHatchSteps must stop exactly
// there.
BOOL isEggReadyToHatch(VoskParty *party) {
  for (s32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *v = VoskParty_GetVsk(party, i);
    if (IsEgg(v) && PortCheat_VoskParty_GetParam(v, PARAM_EGG_CYCLES, nullptr) == 0) return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- warps

BOOL IsStepOnWarp(const ZoneWarp *warp) {
  // These types fire as soon as the player stands on them. The others need a matching facing
  // direction, and type 1 also gets its own test in CheckWallWarpEvent.
  const u32 type = GetWarpTransitionType(warp);
  return type == 0 || type == 5 || type == 6;
}

BOOL CheckWarpDirectionMatch2(const ZoneWarp *warp, u32 dir) { return CheckWarpDirectionMatch(warp, dir); }

u32 GetWarpForWalkIn(FieldInteractWk *w, const VEC_Vec *pos) {
  const u32 index = GetWarpIDByPlayerPos(w->eventData, pos);
  if (index == EVENT_NONE) return EVENT_NONE;
  const ZoneWarp *warp = GetZoneWarpByID(w->eventData, index);
  if (!warp) return EVENT_NONE;
  // Returns the index when the warp fires underfoot or the player faces its way. The cast gives
  // both arms of the conditional one type.
  return IsStepOnWarp(warp) || CheckWarpDirectionMatch2(warp, w->faceDir) ? index : (u32)EVENT_NONE;
}

void RememberOutboundWarp(FieldInteractWk *w, u32 warpIndex, const VEC_Vec *pos) {
  ZoneSpawnInfo location;
  SetupZoneWarpArrivalGrid(&location, w->zoneId, (s32)warpIndex, 0, 0, pos->x, pos->y, pos->z);
  SetGameDataOutboundWarpRememberInfo(w->gameData, &location);
}

GameEvent *CreateWarpMapChangeEvent(FieldInteractWk *w, Field *field, u32 warpIndex, const VEC_Vec *pos) {
  const ZoneWarp *warp = GetZoneWarpByID(w->eventData, warpIndex);
  if (!warp) return nullptr;
  // Without a position the weight bits are 0; with one they record where across the warp the
  // player entered.
  const u16 bits = pos ? ZoneWarp_CalcPosWeightBitsGrid(warp, pos) : 0;
  if (GetWarpTransitionType(warp) == 6) return EventMapChangeWarp_CreateLobbyWarp(w->gsys, field, warp, bits);
  return EventMapChangeWarp_CreateFromEntity(w->gsys, field, warp, bits);
}

GameEvent *CheckWarpMapChangeEvent(FieldInteractWk *w, Field *field, const VEC_Vec *pos) {
  const u32 index = GetWarpForWalkIn(w, pos);
  const ZoneWarp *warp;
  // The validity test must stand first, as it fills in the warp. GetWarpForWalkIn also accepts
  // warps matched by direction, so those are sorted out again here and left to the wall check.
  if (!FieldEventCheck_IsValidWarp(w, index, &warp) || !IsStepOnWarp(warp)) return nullptr;
  RememberOutboundWarp(w, index, pos);
  return CreateWarpMapChangeEvent(w, field, index, pos);
}

void FieldInteractWk_CalcPlayerFrontPos(const FieldInteractWk *w, VEC_Vec *out) {
  *out = *w->playerPos;
  switch (w->faceDir) {
    case 0: out->z -= CELL; break;
    case 1: out->z += CELL; break;
    case 2: out->x -= CELL; break;
    case 3: out->x += CELL; break;
    // A facing outside 0 to 3 leaves the result at the player's own position.
    default: break;
  }
}

GameEvent *CheckWallWarpEvent(FieldInteractWk *w, GSYS *, Field *field) {
  VEC_Vec front;
  FieldInteractWk_CalcPlayerFrontPos(w, &front);
  // Both cases below are for a player pushing against something solid; an open cell ahead is left
  // to normal walking.
  if (!(GetTileFlags(TileAt(field, &front)) & TILE_FLAG_BLOCKS)) return nullptr;
  const ZoneWarp *warp;
  u32 index = GetWarpForWalkIn(w, w->playerPos);
  // The player's own cell is tried first, for a type 1 warp that is left by pushing against the
  // wall beside it.
  if (FieldEventCheck_IsValidWarp(w, index, &warp) && GetWarpTransitionType(warp) == 1) {
    RememberOutboundWarp(w, index, w->playerPos);
    return CreateWarpMapChangeEvent(w, field, index, w->playerPos);
  }
  index = GetWarpForWalkIn(w, &front);
  if (!FieldEventCheck_IsValidWarp(w, index, &warp)) return nullptr;
  // The way back leads to where the player stood, not into the wall.
  RememberOutboundWarp(w, index, w->playerPos);
  return CreateWarpMapChangeEvent(w, field, index, &front);
}

// ---------------------------------------------------------------- talking

FldActor *FindActorForInteraction(FieldInteractWk *w, Field *field) {
  s32 x = 0, y = 0, z = 0;
  FieldPlayer_GetGPosInFront(w->player, &x, &y, &z);
  FldActor *playerActor = FieldPlayer_GetActor(w->player);
  // Across a counter the search goes one cell further: a player at x 5 facing right looks at cell
  // 7 instead of 6, where the person behind the counter stands.
  if (MapTile_IsReceptionCounter(GetTileClass(FieldPlayer_GetTileTypeInDir(w->player, w->faceDir)))) {
    const s32 dir = GetActorFaceDir(playerActor);
    x += GetDirectionVectorCompX(dir);
    z += GetDirectionVectorCompZ(dir);
  }
  return FindActorByGPos(Field_GetActorSystem(field), x, z, GetMModelWPosPtr(playerActor)->y, CELL, FALSE);
}

u32 CheckFieldEnvInteraction(FieldInteractWk *w) {
  if (GameData_IsForceSeasonSync(w->gameData) == 1) return FIELD_SCRIPT_NONE;
  const u32 under = FieldPlayer_GetTileTypeUnder(w->player);
  const u32 ahead = FieldPlayer_GetTileTypeInDir(w->player, w->faceDir);
  const u32 aheadClass = GetTileClass(ahead);
  // The first matching row wins, so the table's order matters; a row with direction 9 fits each
  // facing, and a row without a predicate is passed over.
  for (const FieldEnvTileRow &row : FIELD_ENV_TILES)
    if ((row.dir == w->faceDir || row.dir == DIR_NONE) && row.predicate && row.predicate(aheadClass)) return row.script;
  if (!IsZoneNormal(w->zoneId) || GameData_IsForceSeasonSync(w->gameData) == 1) return FIELD_SCRIPT_NONE;
  // Having the move matters only once the tiles and heights allow surfing, so the party is
  // searched last. Surf is offered before the waterfall.
  if (CheckSurfHeightAllow(w->player, under, ahead) && GameData_FindPartyVskByMove(w->gameData, MOVE_SURF) != PARTY_SLOT_NONE)
    return SCRIPT_SURF;
  if (CheckCanInteractWaterfall(w->player, under, ahead)) return SCRIPT_WATERFALL;
  return FIELD_SCRIPT_NONE;
}

// ---------------------------------------------------------------- land and tiles

GameEvent *CheckAutoTileEvents(FieldInteractWk *w, GSYS *gsys, Field *field) {
  if (Field_CheckGimmickID(field, GIMMICK_INSECT)) {
    VEC_Vec ahead;
    FieldInteractWk_CalcPlayerFrontPos(w, &ahead);
    // Returning here keeps the other tile checks out of this gym. Dividing by 0x10000 turns a
    // position into a cell, so 0x50000 becomes 5.
    return GymInsect_CheckInteract(gsys, ahead.x / 0x10000, ahead.z / 0x10000);
  }
  // The electric stones' own tile check is not built: it answers none.
  for (u32 g = 25; g <= 27; g++)
    if (Field_CheckGimmickID(field, g)) return nullptr;
  VEC_Vec front;
  FieldInteractWk_CalcPlayerFrontPos(w, &front);
  const u32 tile = TileAt(field, &front);
  // The checks that follow concern solid tiles, so an open cell ends the search.
  if (!(GetTileFlags(tile) & TILE_FLAG_BLOCKS)) return nullptr;
  if (FieldPlayer_GetExState(w->player) == EX_STATE_SURFING &&
      GameData_FindPartyVskByMove(w->gameData, MOVE_WATERFALL) != PARTY_SLOT_NONE && IsTileWaterfall(GetTileClass(tile))) {
    const VEC_Vec beyond = OneAhead(front, w->faceDir);
    FX_fx32 height = 0;
    // The height of the ground one cell past the waterfall decides the direction. The front
    // position keeps the player's own height, so lower ground beyond means a way down; if no
    // height is found, nothing starts here.
    if (GetHeightFromMap(FieldPlayer_GetActor(w->player), &beyond, &height) && height < front.y)
      return EventScriptCall_Create(gsys, SCRIPT_WATERFALL_DOWN, nullptr, w->heapId);
  }
  // A cell with a warp that could be entered belongs to CheckWallWarpEvent, so the gimmicks leave
  // it alone.
  if (GetWarpForWalkIn(w, &front) != EVENT_NONE) return nullptr;
  if (Field_CheckGimmickID(field, GIMMICK_COASTER)) return RollerCoaster_CheckRide(gsys);
  if (Field_CheckGimmickID(field, GIMMICK_CANNON)) return CannonGym_CheckInteract(gsys);
  return nullptr;
}

GameEvent *CheckPassPowerDepletedEvent(GSYS *gsys) {
  if (PassPower_GetDepletedID() == PASS_POWER_DEPLETED_NONE) return nullptr;
  // The event's code sits in an overlay, so it is created through a delegate and not directly.
  return GameEvent_CreateOverlayDelegate(gsys, OVL_PASS_POWER, PassPowerDepletedDelegate, nullptr);
}

BOOL IsSurfExitPathClear(FieldInteractWk *w, Field *field) {
  FldActor *actor = FieldPlayer_GetActor(w->player);
  s32 x = GetGPosX(actor), z = GetGPosZ(actor);
  // Two cells are tested because an edge hop lands on the second one. From x 10 going right these
  // are 11 and 12, and an actor on either blocks the exit, even without a hop.
  for (u32 i = 0; i < SURF_EXIT_STEPS; i++) {
    x += GetDirectionVectorCompX(w->keyDir);
    z += GetDirectionVectorCompZ(w->keyDir);
    if (GetFirstActorOnGPos(Field_GetActorSystem(field), x, z, TRUE)) return FALSE;
  }
  return TRUE;
}

GameEvent *CheckSurfExitEvent(FieldInteractWk *w, GSYS *gsys, Field *field) {
  // Uses the held direction and not the facing one, so the player can leave the water sideways;
  // the event turns the actor first.
  if (FieldPlayer_GetExState(w->player) != EX_STATE_SURFING || w->keyDir == DIR_NONE) return nullptr;
  VEC_Vec pos;
  FieldPlayer_GetWPosInDir(w->player, w->keyDir, &pos);
  u32 tile = TileAt(field, &pos);
  u32 edgeHop = 0;
  // A surf edge can't be the landing cell. The target moves one cell on, and the hop flag later
  // selects the longer command.
  if (MapTile_IsSurfEdge(GetTileClass(tile))) {
    pos = OneAhead(pos, w->keyDir);
    tile = TileAt(field, &pos);
    edgeHop = 1;
  }
  // The tile tested is the landing cell, after a possible shift past the edge; it must be neither
  // solid nor high.
  if (!IsSurfExitPathClear(w, field) || (GetTileFlags(tile) & (TILE_FLAG_BLOCKS | TILE_FLAG_HIGH))) return nullptr;
  return EventSurfExit_Create(w, gsys, field, w->keyDir, edgeHop);
}

GameEvent *EventSurfExit_Create(FieldInteractWk *, GSYS *gsys, Field *field, u32 dir, u32 edgeHop) {
  // The work block is filled right after creation, before the callback first runs. It keeps the
  // system and field pointers but not the check record, which is gone by then.
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventSurfExit_Callback, sizeof(EventSurfExitWork));
  auto *work = (EventSurfExitWork *)GameEvent_GetData(event);
  work->dir = (u16)dir;
  work->edgeHop = (u16)edgeHop;
  work->gsys = gsys;
  work->field = field;
  return event;
}

// States 0 and 1 each take one call, state 2 waits for the actor's command, and the last one
// cleans up and finishes. The event goes on for as long as CONTINUE is returned.
int EventSurfExit_Callback(GameEvent *, int *state, void *data) {
  auto *work = (EventSurfExitWork *)data;
  FieldPlayer *player = Field_GetPlayer(work->field);
  FldActor *actor = FieldPlayer_GetActor(player);
  switch (*state) {
    case 0:
      // Stops the other actors so that none can walk into the landing cell, which was tested only
      // before the event; the last state releases them.
      DisableAllActorsMovement(Field_GetActorSystem(work->field));
      CheckSetActorFaceDir(actor, work->dir);
      ++*state;
      break;
    case 1:
      FldeffSurfVoskel_SetFollowMode(FieldPlayer_GetRideEffect(player), 0);
      FieldPlayer_SetSpecialSeq(player, 1);
      FieldPlayer_FinishFormChange(player);
      // The base command is turned into the variant for the stored direction; a hop over an edge
      // starts from a different base.
      FldAct_SetAcmd(actor, GetAcmdForDir(work->dir, work->edgeHop == 1 ? ACMD_SET_SURF_EXIT_HOP : ACMD_SET_SURF_EXIT));
      ++*state;
      break;
    case 2:
      // Leaves the state as it is, so the same test is made again on the next call until the
      // command has ended. The change to normal form has to wait for that.
      if (!FldAct_CheckAcmdEnd(actor)) break;
      FieldPlayer_ChangeToNormalForm(player);
      ++*state;
      break;
    default:
      // Undoes the stop from state 0. Another way out of this event would have to do the same, or
      // the actors would stay frozen.
      EnableAllActorsMovement(Field_GetActorSystem(work->field));
      FieldPlayer_SetGridHopLanded(player, TRUE);
      return GAME_EVENT_FINISHED;
  }
  return GAME_EVENT_CONTINUE;
}

// ---------------------------------------------------------------- the hub's ringing

void StopVocarindRinging(GSYS *gsys, Field *field) {
  auto *snd = (FieldSnd *)GameData_GetFieldSoundSystem(GSYS_GetGameData(gsys));
  void *panel = FieldSubscreen_GetHalox(Field_GetSubscreen(field));
  // Without the panel there is no ringing display to stop, just the sound. With it, a panel that
  // is still starting up is left alone, sound included.
  if (!panel) {
    FieldSnd_StopRingtone(snd);
  } else if (!HaloxSw_IsStartingVrd(panel)) {
    FieldSnd_StopRingtone(snd);
    HaloxSw_StopRinging(panel);
  }
}

}  // namespace QZ_NS
