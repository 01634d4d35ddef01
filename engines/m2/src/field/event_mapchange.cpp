// Map changes: the core that closes the field, swaps the zone and opens it
// again, the outer events of each cause around it, and the zone change's
// game-data work.
#include "m2/event_mapchange.h"
#include "m2/season_form.h"

#include <cstring>

#include "base/machine_mem.h"

#include "m2/actor_event.h"
#include "m2/arc.h"
#include "m2/area_data.h"
#include "m2/colosseum_battle.h"
#include "m2/dide_dovuvi.h"
#include "m2/encount.h"
#include "m2/ev_time.h"
#include "m2/event_data.h"
#include "m2/field_action.h"
#include "m2/field_actor.h"
#include "m2/field_event_check.h"
#include "m2/field_events.h"
#include "m2/field_map_control.h"
#include "m2/field_player.h"
#include "m2/field_snd.h"
#include "m2/field_snd_event.h"
#include "m2/field_status.h"
#include "m2/field_task.h"
#include "m2/field_transition.h"
#include "m2/field_warp_effect.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/gimmick_state.h"
#include "m2/iss.h"
#include "m2/link_festival.h"
#include "m2/ovl.h"
#include "m2/pass_power.h"
#include "m2/player_save.h"
#include "m2/resort.h"
#include "m2/save_control.h"
#include "m2/respawn.h"
#include "m2/script_event.h"
#include "m2/season.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/warp_sequence.h"
#include "m2/zone_change.h"
#include "m2/event_game_clear.h"

namespace QZ_NS {

// The night form check reads the hour of the adventure's time of day (the
// block's date comes first and would read as the hour).
static void CheckNightForm(GameData *gd, u32 season) {
  // Seconds are passed as zero, so the check works to the minute. The season is a parameter
  // because a zone swap passes the season it has just applied, while the time-of-day path passes
  // the one in the game data.
  RTC_Time now = {getCurrentHour(gd), getCurrentMinute(gd), 0};
  VabaeloForm_CheckNight(gd, GameData_GetParty(gd), &now, season);
}

// What a callback hands back: WAIT keeps the event for another call, END finishes it, and
// RUN_AGAIN is returned where a sub-event has just been made the current one.
enum : BOOL { WAIT = 0, END = 1, RUN_AGAIN = 2 };
enum : u32 {
  SPAWN_KIND_POSITION = 1,
  OVERWORLD_MATRIX = 0,
  ZONE_LEAGUE_CAVE_ENTRY = 136,
  ZONE_LEAGUE_CAVE = 573,
  ZONE_ROPE_158 = 158,
  ZONE_ROPE_40 = 40,
  ZONE_ROPE_495 = 495,
  FIELD_BUSY_MAP_CHANGE = 2,
  PLAYER_SPECIAL_NONE = 0,
  PLAYER_SPECIAL_SURF = 2,
  PLAYER_EX_STATE_DIVE = 3,
  BLACKOUT_BGM_FADE_IN = 60,
  GIMMICK_ROW_SIZE = 8,
  AVENUE_LIST_HEAP = 4,
  SCR_TESSARI_REFUSED = 10140,
  SCR_TESSARI_PAIRED = 10145,
  SCR_TESSARI_LEAVING = 10138,
  SE_TESSARI_WARP = 1906,
  TESSARI_ENCOUNTER_EFFECT = 37,
  AVENUE_LIST_PEOPLE = 8,
};
// The union room's entry point: (184.0, 0, 248.0).
enum : s32 { UNION_ROOM_X = 0xB8000, UNION_ROOM_Z = 0xF8000, TESSARI_FADE_SPEED = 4 };

// Valid for events whose work area is a MapChangeParam. The core, blackout and forest link events
// carry other structs and must not be read through this.
static MapChangeParam *P(void *work) { return (MapChangeParam *)work; }

// A sub-event that could not be made is skipped.
// Steps that chain run on in the next frame after the sub-event; steps
// that only work wait one frame.
static BOOL Next(int *seq) {
  // The step moves on before the sub-event has run, so the next call of the callback lands in the
  // following case. Each step therefore passes through here once unless it returns WAIT by itself.
  ++*seq;
  return WAIT;
}

// ---------------------------------------------------------------- the record

void InitMapChangeEvent(MapChangeParam *param, GameSystem *system) {
  // Fills the part of the record that every cause shares. The destination is left to the creator
  // that called, and must be set before the event's first step runs.
  GameData *gd = GSYS_GetGameData(system);
  Field *field = GSYS_GetField(system);
  param->system = system;
  param->gameData = gd;
  param->field = field;
  // Taken at creation, while the player still stands in the old zone. The later steps compare and
  // pair zones with this value after the swap, when the player state can no longer supply it.
  param->srcZone = (s16)PlayerState_GetZoneID(GameData_GetPlayerState(gd));
  param->seasonCheck = 0;
  param->seasonChanged = 0;
  // Both seasons start as the current one, so music or effects that read newSeason get a valid
  // season even when no season change is found.
  param->oldSeason = param->newSeason = (u16)GameData_GetSeason(gd);
  // This happens when the event is created, not when it first runs, so creating one already acts
  // on the open field.
  EffectEncount_SetEffectPaused(Field_GetEncountSystem(field), 1);
}

// Allocates the record as the event's own work area and returns a pointer into it, so creators
// fill it in place. The pointer is good for as long as the event lives.
static GameEvent *MakeEvent(GameSystem *system, GameEventFunc callback, MapChangeParam **out) {
  GameEvent *event = GameEvent_Create(system, nullptr, callback, sizeof(MapChangeParam));
  MapChangeParam *p = P(GameEvent_GetData(event));
  InitMapChangeEvent(p, system);
  *out = p;
  return event;
}

// Finds out whether arriving should show a new season. It reads dest.zone, so the destination must
// be set first, and it only records the result; SwapZone applies it.
void EventMapChange_LoadSeasons(MapChangeParam *param) {
  u8 current = 0, target = 0;
  GameData_GetSeasons(param->gameData, &current, &target);
  if (current == target) return;
  // The area is built just to read its exterior flag and is freed at once. If it cannot be built
  // the destination counts as indoors, and the season change stays pending for a later trip
  // outside.
  AreaData *area = AreaData_Create(Field_GetHeapID(param->field), ZoneData_GetAreaID(param->dest.zone), current);
  const BOOL exterior = area && AreaData_IsExterior(area);
  if (area) AreaData_Free(area);
  if (!exterior) return;
  // This alone does not change the season: SwapZone also wants seasonCheck, which the creator
  // sets.
  param->seasonChanged = 1;
  param->oldSeason = current;
  param->newSeason = target;
}

// Both halves of a warp call this anew, because the core replaces the field between them and the
// sequence must not keep the old pointer.
static void FillSequence(MapChangeParam *param, GameEvent *parent) {
  WarpSequenceParam &s = param->sequence;
  s.parent = parent;
  s.system = param->system;
  s.gameData = param->gameData;
  s.field = GSYS_GetField(param->system);
  s.departureType = param->departureType;
  s.srcZone = param->srcZone;
  s.dest = param->dest;
  s.exitEffect = GetOutTransitionTypeBetweenZones((u16)param->srcZone, param->dest.zone);
  s.entranceEffect = GetInTransitionTypeBetweenZones((u16)param->srcZone, param->dest.zone);
  // The season display follows the same two flags as SwapZone, so what is shown and what is
  // applied agree.
  s.seasonChange = param->seasonCheck && param->seasonChanged;
  // The season after the old one, wrapping at the end of the year: an oldSeason of SEASONS - 1
  // gives 0. If several seasons have passed, this is the first of them and newSeason the last.
  s.firstSeason = (u8)((param->oldSeason + 1) % SEASONS);
  s.newSeason = (u8)param->newSeason;
  s.walkTask = nullptr;
}

// Only the departing half clears the music flags. The arriving half leaves them alone, so whatever
// is written to them during departure is still there on arrival.
void EventMapChange_SetupWarpSequenceOut(MapChangeParam *param, GameEvent *parent) {
  FillSequence(param, parent);
  param->sequence.musicChanged = 0;
  param->sequence.musicFadeOut = 0;
}

void EventMapChange_SetupWarpSequenceIn(MapChangeParam *param, GameEvent *parent) {
  FillSequence(param, parent);
  WarpSequenceParam &s = param->sequence;
  // A plain position has no warp at its end, so the arrival type is 0. A warp destination takes
  // its type from the warp's own data, and an ID that is not found also falls back to 0.
  if (param->dest.kind == SPAWN_KIND_POSITION) {
    s.arrivalType = 0;
  } else {
    const ZoneWarp *warp = GetZoneWarpByID(GameData_GetEventData(param->gameData), param->dest.warp);
    s.arrivalType = warp ? GetWarpTransitionType(warp) : 0;
  }
}

// ---------------------------------------------------------------- the core

struct CoreWork {
  // Borrowed from the outer event, not copied. The core's changes to the record, such as the new
  // field pointer, are thereby seen by the outer event's later steps.
  MapChangeParam *param;
};

// The record must outlive the core, which holds when it is the work area of the event that chains
// it. The kind is written into the record and overwrites any kind stored there before.
GameEvent *EventMapChangeCore_Create(MapChangeParam *param, u8 changeKind) {
  param->changeKind = changeKind;
  GameEvent *event = GameEvent_Create(param->system, nullptr, EventMapChangeCore_Callback, sizeof(CoreWork));
  ((CoreWork *)GameEvent_GetData(event))->param = param;
  return event;
}

// Runs between closing the old field and opening the new one. The order matters: actors go first,
// then the season is set, then the zone is loaded and the spawn placed.
static void SwapZone(MapChangeParam *p) {
  GameSystem *system = p->system;
  GameData *gd = p->gameData;
  const u32 dest = p->dest.zone;
  FieldMapControl_DeleteAllActors(system);
  // The season goes into the game data before the zone is loaded, so the load already runs under
  // the new season. The party's seasonal forms are updated in the same place to keep both in step.
  if (p->seasonCheck && p->seasonChanged) {
    GameData_SetSeason(gd, p->newSeason);
    TransformVsVoskPartyBySeason(gd, GameData_GetParty(gd), p->newSeason);
    CheckNightForm(gd, p->newSeason);
  }
  FieldMapControl_LoadZone(system, dest);
  // Compares with the zone recorded at creation; a change that leads back into the same zone does
  // not raise the flag.
  GameData_UpdateZoneChangeFlag(gd, dest, (u16)p->srcZone);
  FieldMapControl_InitSpawn(system, &p->dest);
  // The union room is the one kind that does not announce its zone through the beacon.
  if (p->changeKind != MAP_CHANGE_UNION) GameBeacon_SetZone(dest, gd);
  // Three kinds have game-data work of their own. Ordinary and union changes have none and fall
  // through to the common steps.
  switch (p->changeKind) {
  case MAP_CHANGE_FLY: ZoneChange_OnFly(gd); break;
  case MAP_CHANGE_ESCAPE: ZoneChange_OnEscape(gd); break;
  case MAP_CHANGE_TELEPORT: ZoneChange_OnTeleport(gd); break;
  default: break;
  }
  // An ordinary change keeps the follow work going; fly, escape, teleport and union all end it.
  if (p->changeKind != MAP_CHANGE_ORDINARY) ShutdownFollowWork(gd);
  Intrude_OnZoneChange();
}

// Close, settle communication, swap, open, then start what needs the new field. Steps 1 and 2 set
// the step number directly because the wait for communication is skipped when it is not needed.
BOOL EventMapChangeCore_Callback(GameEvent *event, int *seq, void *work) {
  MapChangeParam *p = ((CoreWork *)work)->param;
  GameSystem *system = p->system;
  GameData *gd = p->gameData;
  GameCommSys *comm = GSYS_GetGameCommSystem(system);
  switch (*seq) {
  case 0:
    FieldStatus_SetBusyFlag(GameData_GetFieldStatus(gd), FIELD_BUSY_MAP_CHANGE);
    // Decided before the close is chained, since both the lens flare object and the fog lookup use
    // the old field.
    FieldLensFlare_DecideForZoneTransit(Field_GetLensFlare(p->field), p->dest.zone, (u16)p->srcZone,
                                        GetZoneFogIndexAll(p->field, p->dest.zone));
    GameEvent_ChainNext(event, EventFieldCloseKeepSound_Create(system, p->field));
    return Next(seq);
  case 1: {
    // No communication system reads as state 0, the same as one that is not running, so the later
    // tests need no separate case.
    const u32 boot = comm ? (u32)GameCommSys_BootCheck(comm) : 0;
    // Shutdown is asked for only if the destination forbids communication and the state is 1 or 2.
    // For example, state 2 with a forbidding zone sends the request and goes to step 2; state 2
    // with any other zone goes straight to step 3.
    if (IsZoneGameCommDisabled(p->dest.zone) && (boot == 1 || boot == 2)) {
      GameCommSys_ExitReq(comm);
      *seq = 2;
    } else {
      *seq = 3;
    }
    return WAIT;
  }
  case 2:
    // Polls once per call until the state falls to 0, so the zone is not swapped while the
    // shutdown is still under way.
    if (comm && GameCommSys_BootCheck(comm) != 0) return WAIT;
    *seq = 3;
    return WAIT;
  case 3:
    // The old field has been closed by the event chained in step 0, and nothing is open until step
    // 4, so the zone data can be replaced here.
    SwapZone(p);
    return Next(seq);
  case 4:
    GameEvent_ChainNext(event, EventFieldOpen_Create(system));
    return Next(seq);
  case 5:
    // The field is a new one from here on.
    p->field = GSYS_GetField(system);
    // A request in the game data overrides a suppression set by the creator. It is cleared as it
    // is used, so it counts for one change only.
    if (GameData_GetLensFlareRequested(gd)) {
      p->lensFlareSuppressed = 0;
      GameData_SetLensFlareRequested(gd, 0);
    }
    if (!p->lensFlareSuppressed) FieldLensFlare_RequestStart(Field_GetLensFlare(p->field));
    // Needs the field that was just opened, so it cannot move up to the swap.
    GameData_InitEncountTerrain(gd, p->field);
    GameEvent_ChainNext(event, EventWaitFieldSound_Create(system));
    return Next(seq);
  // Reached once the field sound wait has finished; the outer event then continues with its own
  // next step.
  default: return END;
  }
}

// ---------------------------------------------------------------- presentation steps

static void Prepare(GameEvent *event, MapChangeParam *p) {
  // Used before the core, because SwapZone deletes all actors and the resident ones must have been
  // prepared by then.
  GameEvent_ChainNext(event, CallEventPrepareResidentActorsForZoneChange(p->system, GSYS_GetField(p->system)));
}

// Sets the destination's music while the old field is still open. newSeason is the current season
// unless EventMapChange_LoadSeasons found a change, so a cause that checks seasons must do so
// before this.
static void Music(MapChangeParam *p) {
  FieldSnd *sound = GameData_GetFieldSoundSystem(p->gameData);
  FieldSnd_SetZoneBGM(sound, p->gameData, p->dest.zone, p->newSeason);
  FieldSnd_FadeInImmediate(sound, p->gameData);
}

static void Core(GameEvent *event, MapChangeParam *p, u8 kind) { GameEvent_ChainNext(event, EventMapChangeCore_Create(p, kind)); }

// Meant for after the core: the place name display is fetched from the field that is open now,
// which by then is the new one.
static void ShowPlaceName(MapChangeParam *p) {
  PlaceName_OnZoneChange(Field_GetPlaceName(GSYS_GetField(p->system)), p->dest.zone);
}

// Ask again at each use. A field pointer kept from before the core refers to a field that has
// since been closed.
static Field *NowField(MapChangeParam *p) { return GSYS_GetField(p->system); }

// ---------------------------------------------------------------- creation

static void SetGrid(MapChangeParam *p, u32 zone, const VEC_Vec *pos, u32 gridDir) {
  // Callers give a grid direction, while the record stores a warp direction, hence the conversion
  // here and in SetRail.
  CreateZoneChangeData(&p->dest, (u16)zone, (u16)ConvDirToWarpDir(gridDir), pos->x, pos->y, pos->z);
}

static void SetRail(MapChangeParam *p, u32 zone, const RailLocation *rail, u32 gridDir) {
  CreateZoneChangeDataRail(&p->dest, (u16)zone, (u16)ConvDirToWarpDir(gridDir), rail->line, (u16)rail->front,
                           (u16)rail->side);
}

// A change to a grid position whose arrival asks no lens flare of its own.
static GameEvent *GridEvent(GameSystem *system, GameEventFunc callback, u32 zone, const VEC_Vec *pos, u32 gridDir,
                            MapChangeParam **out) {
  GameEvent *event = MakeEvent(system, callback, out);
  SetGrid(*out, zone, pos, gridDir);
  (*out)->lensFlareSuppressed = 1;
  return event;
}

// The callback looks up the seasons either way; seasonCheck decides whether a change it finds is
// applied and shown.
GameEvent *EventMapChangeWarp_CreateGrid(GameSystem *system, Field *, u32 zone, const VEC_Vec *pos, u32 gridDir,
                                         u32 seasonCheck) {
  MapChangeParam *p;
  GameEvent *event = GridEvent(system, EventMapChangeWarp_Callback, zone, pos, gridDir, &p);
  p->seasonCheck = seasonCheck;
  return event;
}

GameEvent *EventMapChangeWarp_CreateRail(GameSystem *system, Field *, u32 zone, const RailLocation *rail, u32 gridDir,
                                         u32 seasonCheck) {
  MapChangeParam *p;
  GameEvent *event = MakeEvent(system, EventMapChangeWarp_Callback, &p);
  SetRail(p, zone, rail, gridDir);
  p->seasonCheck = seasonCheck;
  // Set by hand because the rail path does not go through GridEvent, and a warp should treat grid
  // and rail destinations alike.
  p->lensFlareSuppressed = 1;
  return event;
}

// For a warp placed in the zone. Besides building the event it updates the escape rope
// destination, so it changes game data even before the event runs.
GameEvent *EventMapChangeWarp_CreateFromEntity(GameSystem *system, Field *, ZoneWarp *warp, u32 subIndex) {
  MapChangeParam *p;
  GameEvent *event = MakeEvent(system, EventMapChangeWarp_Callback, &p);
  GameData *gd = p->gameData;
  p->seasonCheck = 1;
  // A warp marked this way has no fixed target and leads to the spot stored as the next zone.
  if (warp->destZone == WARP_DEST_NEXT_ZONE) p->dest = *GameData_GetNextZone(gd);
  else SetupWarpParamByWarp(warp, &p->dest, (u16)subIndex);
  p->departureType = GetWarpTransitionType(warp);
  const ZoneSpawnInfo *outbound = GetOutboundWarpRememberSpawnInfo(gd);
  // Going from the overworld into somewhere else makes the outside spot the escape rope target.
  // With the remembered spot on matrix 0 and a destination on matrix 5 it is stored; with both on
  // matrix 0 the old target stays.
  if (GetZoneMatrixId(outbound->zone) == OVERWORLD_MATRIX && GetZoneMatrixId(p->dest.zone) != OVERWORLD_MATRIX)
    GameData_SetEscapeRopeZone(gd, outbound);
  // Comes after the general rule so that the special zones can replace what it stored.
  GameData_UpdateEscapeRopeZone(gd, &p->dest);
  // Set here already, ahead of the core's first step, so the field counts as busy while the
  // departure sequence plays.
  FieldStatus_SetBusyFlag(GameData_GetFieldStatus(gd), FIELD_BUSY_MAP_CHANGE);
  return event;
}

GameEvent *EventMapChange_CreateGrid(GameSystem *system, Field *, u32 changeKind, u32 zone, const VEC_Vec *pos,
                                     u32 gridDir) {
  MapChangeParam *p;
  GameEvent *event = GridEvent(system, EventMapChange_Callback, zone, pos, gridDir, &p);
  // Kept in the record because EventMapChange_Callback passes it on to the core, where it selects
  // the game-data work.
  p->changeKind = (u8)changeKind;
  return event;
}

GameEvent *EventMapChange_CreateGridDefault(GameSystem *system, Field *field, u32 zone, const VEC_Vec *pos,
                                            u32 gridDir) {
  return EventMapChange_CreateGrid(system, field, MAP_CHANGE_ORDINARY, zone, pos, gridDir);
}

GameEvent *EventMapChange_CreateRail(GameSystem *system, Field *, u32 zone, const RailLocation *rail, u32 gridDir,
                                     u32 seasonCheck) {
  MapChangeParam *p;
  GameEvent *event = MakeEvent(system, EventMapChange_Callback, &p);
  SetRail(p, zone, rail, gridDir);
  p->seasonCheck = seasonCheck;
  return event;
}

// Clears the player's special state at once, at creation, so the change starts from a plain state.
GameEvent *EventMapChange_CreateForFly(GameSystem *system, Field *, u32, const ZoneSpawnInfo *spawn, u32 direction) {
  SetPlayerSpecialState(GameData_GetPlayerState(GSYS_GetGameData(system)), PLAYER_SPECIAL_NONE);
  MapChangeParam *p;
  GameEvent *event = MakeEvent(system, EventMapChange_Callback, &p);
  p->dest = *spawn;
  // The spawn is copied first and the direction then replaced, so the caller's choice wins over
  // the one stored with the spawn.
  p->dest.direction = (u16)direction;
  p->changeKind = MAP_CHANGE_FLY;
  GameData_UpdateEscapeRopeZone(p->gameData, &p->dest);
  return event;
}

GameEvent *EventMapChangeEnding_Create(GameSystem *system, Field *, u32 zone, const VEC_Vec *pos, u32 gridDir) {
  MapChangeParam *p;
  return GridEvent(system, EventMapChangeEnding_Callback, zone, pos, gridDir, &p);
}

GameEvent *EventMapChangeFakeWarp_Create(GameSystem *system, Field *, u32 zone, const VEC_Vec *pos, u32 gridDir) {
  MapChangeParam *p;
  return GridEvent(system, EventMapChangeFakeWarp_Callback, zone, pos, gridDir, &p);
}

GameEvent *EventMapChangeQuicksand_Create(GameSystem *system, Field *, const VEC_Vec *sandCentre, u32 zone,
                                          const VEC_Vec *pos) {
  MapChangeParam *p;
  GameEvent *event = MakeEvent(system, EventMapChangeQuicksand_Callback, &p);
  CreateZoneChangeData(&p->dest, (u16)zone, WARP_DIR_UP, pos->x, pos->y, pos->z);
  // Copied into the record since the draw-in effect reads it in a later step, when the caller's
  // vector may be gone.
  p->sandCentre = *sandCentre;
  return event;
}

// Escape rope and dig share one destination and one season rule; only the callback, and with it
// the animation, differs.
static GameEvent *EscapeLike(GameSystem *system, GameEventFunc callback) {
  MapChangeParam *p;
  GameEvent *event = MakeEvent(system, callback, &p);
  p->dest = *GameData_GetEscapeRopeZone(p->gameData);
  AdjustEscapeRopeSpawn(p->gameData, &p->dest);
  // Must follow the adjustment, which can overwrite the whole spawn, kind included. Forcing a
  // position makes the arrival use the stored coordinates instead of looking up a warp.
  p->dest.kind = SPAWN_KIND_POSITION;
  p->seasonCheck = 1;
  return event;
}

GameEvent *EventMapChangeEscapeRope_Create(Field *, GameSystem *system) {
  return EscapeLike(system, EventMapChangeEscapeRope_Callback);
}
GameEvent *EventMapChangeDig_Create(GameSystem *system) { return EscapeLike(system, EventMapChangeDig_Callback); }

GameEvent *EventMapChangeTeleport_Create(GameSystem *system) {
  MapChangeParam *p;
  GameEvent *event = MakeEvent(system, EventMapChangeTeleport_Callback, &p);
  // The destination is the main zone of the last return location, not the escape rope spot.
  LoadZoneSpawnInfoCheckRail(&p->dest, GetRespawnZoneMainZone(GetReturnLocationIdx(p->gameData)));
  p->dest.kind = SPAWN_KIND_POSITION;
  return event;
}

GameEvent *EventMapChangeDiveOut_Create(GameSystem *system) {
  MapChangeParam *p;
  GameEvent *event = MakeEvent(system, EventMapChangeDiveOut_Callback, &p);
  // The spot that EventMapChangeDiveIn_Create stored on the way down, so surfacing leads back to
  // where the dive began.
  p->dest = *GameData_GetNextZone(p->gameData);
  p->dest.kind = SPAWN_KIND_POSITION;
  p->dest.direction = WARP_DIR_DOWN;
  return event;
}

GameEvent *EventMapChangeDiveIn_Create(GameSystem *system, u32 zone) {
  MapChangeParam *p;
  GameEvent *event = MakeEvent(system, EventMapChangeDiveIn_Callback, &p);
  LoadZoneSpawnInfoCheckRail(&p->dest, zone);
  p->dest.direction = WARP_DIR_UP;
  PlayerState *player = GameData_GetPlayerState(p->gameData);
  const VEC_Vec *at = PlayerState_GetWPos(player);
  ZoneSpawnInfo here;
  // Records where the player is now, facing included, before anything moves. It becomes the next
  // zone, which the dive out reads as its destination.
  CreateZoneChangeData(&here, PlayerState_GetZoneID(player), (u16)ConvDirToWarpDir(PlayerState_CalcDirection(player)),
                       at->x, at->y, at->z);
  GameData_SetNextZone(p->gameData, &here);
  return event;
}

GameEvent *EventMapChangeWarpPad_Create(GameSystem *system, Field *, u32 zone, const VEC_Vec *pos, u32 gridDir) {
  MapChangeParam *p;
  GameEvent *event = GridEvent(system, EventMapChangeWarpPad_Callback, zone, pos, gridDir, &p);
  p->departureType = WARP_PAD_TRANSITION;
  return event;
}

GameEvent *EventUnionRoomWarp_Create(GameSystem *system, Field *) {
  MapChangeParam *p;
  GameEvent *event = MakeEvent(system, EventUnionRoomWarp_Callback, &p);
  // Coordinates are fixed point with 12 fraction bits: 0xB8000 / 4096 = 184 and 0xF8000 / 4096 =
  // 248.
  CreateZoneChangeData(&p->dest, ZONE_UNION_ROOM, WARP_DIR_UP, UNION_ROOM_X, 0, UNION_ROOM_Z);
  return event;
}

GameEvent *EventMapChangeUnionRoomExit_Create(GameSystem *system, Field *) {
  MapChangeParam *p;
  GameEvent *event = MakeEvent(system, EventMapChangeUnionRoomExit_Callback, &p);
  // Leads back to the spot held as the next zone, used unchanged, with its own kind and direction.
  p->dest = *GameData_GetNextZone(p->gameData);
  return event;
}

// ---------------------------------------------------------------- the outer events

BOOL EventMapChangeWarp_Callback(GameEvent *event, int *seq, void *work) {
  MapChangeParam *p = P(work);
  switch (*seq) {
  case 0:
    // Has to come before the sequence is set up, because FillSequence copies the season fields.
    EventMapChange_LoadSeasons(p);
    DisableAllActorsMovement(GameData_GetActorSystem(p->gameData));
    EventMapChange_SetupWarpSequenceOut(p, event);
    // The step advances before the sequence is created, so both ways out of this case continue at
    // the core. Without a departure sequence the change simply goes ahead with no effect.
    ++*seq;
    {
      GameEvent *out = EventWarpSequence_CreateOut(&p->sequence);
      if (!out) return WAIT;
      // Made the current event directly instead of being chained. The sequence was given this
      // event as its parent in the setup call.
      GSYS_SetNowEvent(p->system, out);
    }
    return RUN_AGAIN;
  case 1:
    Core(event, p, MAP_CHANGE_ORDINARY);
    return Next(seq);
  case 2:
    // Set up again rather than reused: the field is new, and the arrival type can be found only
    // for the destination.
    EventMapChange_SetupWarpSequenceIn(p, event);
    {
      GameEvent *in = EventWarpSequence_CreateIn(&p->sequence);
      if (in) GSYS_SetNowEvent(p->system, in);
    }
    return Next(seq);
  default: return END;
  }
}

// The plain change with no effect of its own. The dive in and the forest link also run it as a
// sub-event and put their own transitions around it.
BOOL EventMapChange_Callback(GameEvent *event, int *seq, void *work) {
  MapChangeParam *p = P(work);
  switch (*seq) {
  case 0: Prepare(event, p); return Next(seq);
  case 1: Music(p); return Next(seq);
  case 2: Core(event, p, p->changeKind); return Next(seq);
  default: return END;
  }
}

// Like the plain change but without the music step, so the music is left to whoever runs the
// ending.
BOOL EventMapChangeEnding_Callback(GameEvent *event, int *seq, void *work) {
  MapChangeParam *p = P(work);
  switch (*seq) {
  case 0: Prepare(event, p); return Next(seq);
  case 1: Core(event, p, p->changeKind); return Next(seq);
  default: return END;
  }
}

BOOL EventMapChangeFakeWarp_Callback(GameEvent *event, int *seq, void *work) {
  MapChangeParam *p = P(work);
  // srcZone keeps its value through the core, so the out and in transitions are chosen for the
  // same pair of zones.
  const u16 src = (u16)p->srcZone;
  switch (*seq) {
  case 0:
    EventMapChange_LoadSeasons(p);
    Prepare(event, p);
    return Next(seq);
  case 1:
    GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(p->system, NowField(p),
                                                          GetOutTransitionTypeBetweenZones(src, p->dest.zone), 0));
    return Next(seq);
  case 2: Core(event, p, p->changeKind); return Next(seq);
  case 3:
    GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(p->system, NowField(p), GetInTransitionTypeBetweenZones(src, p->dest.zone),
                                                  0, 1, 0, 0));
    return Next(seq);
  default: return END;
  }
}

BOOL EventMapChangeQuicksand_Callback(GameEvent *event, int *seq, void *work) {
  MapChangeParam *p = P(work);
  switch (*seq) {
  case 0: Prepare(event, p); return Next(seq);
  // Plays in the old field, before music and core, at the centre point copied when the event was
  // created.
  case 1: GameEvent_ChainNext(event, EventQuicksandDrawIn_Create(event, p->system, NowField(p), &p->sandCentre)); return Next(seq);
  case 2: Music(p); return Next(seq);
  case 3: Core(event, p, MAP_CHANGE_ORDINARY); return Next(seq);
  case 4: GameEvent_ChainNext(event, EventQuicksandArrive_Create(event, p->system, NowField(p))); return Next(seq);
  default: return END;
  }
}

// Shared steps for escape rope and dig. The flag picks the departure and arrival animations;
// everything that touches game data is the same for both.
static BOOL EscapeSteps(GameEvent *event, int *seq, MapChangeParam *p, BOOL dig) {
  switch (*seq) {
  case 0:
    // First, because the animations on both sides and the music read the season fields it fills.
    EventMapChange_LoadSeasons(p);
    Prepare(event, p);
    return Next(seq);
  case 1:
    GameEvent_ChainNext(event, dig ? EventDig_Create(event, p->system, NowField(p), p->seasonChanged)
                     : EventEscapeRope_Create(event, p->system, NowField(p), p->seasonChanged));
    return Next(seq);
  case 2:
    // Done after the departure animation, so the player does not change form while it plays, and
    // before the new field is opened.
    GameData_AdjustPlayerStateOnDiveOut(p->gameData);
    Music(p);
    return Next(seq);
  case 3: Core(event, p, MAP_CHANGE_ESCAPE); return Next(seq);
  case 4:
    GameEvent_ChainNext(event, dig ? EventQuicksandArrive_CreateSpinZoomAlt(event, p->system, NowField(p), p->seasonChanged,
                                                              p->oldSeason, p->newSeason)
                     : EventQuicksandArrive_CreateSpinZoom(event, p->system, NowField(p), p->seasonChanged,
                                                           p->oldSeason, p->newSeason));
    return Next(seq);
  // Reached after the arrival animation has ended, so the name appears once the player has landed.
  default: ShowPlaceName(p); return END;
  }
}

BOOL EventMapChangeEscapeRope_Callback(GameEvent *event, int *seq, void *work) {
  return EscapeSteps(event, seq, P(work), FALSE);
}
BOOL EventMapChangeDig_Callback(GameEvent *event, int *seq, void *work) { return EscapeSteps(event, seq, P(work), TRUE); }

BOOL EventMapChangeTeleport_Callback(GameEvent *event, int *seq, void *work) {
  MapChangeParam *p = P(work);
  switch (*seq) {
  case 0: Prepare(event, p); return Next(seq);
  case 1: GameEvent_ChainNext(event, EventTeleportEffect_Create(event, p->system, NowField(p), 1)); return Next(seq);
  case 2:
    // Whatever the player was doing ends here, after the departure effect and before the core
    // opens the destination.
    SetPlayerSpecialState(GameData_GetPlayerState(p->gameData), PLAYER_SPECIAL_NONE);
    Music(p);
    return Next(seq);
  case 3: Core(event, p, MAP_CHANGE_TELEPORT); return Next(seq);
  case 4: GameEvent_ChainNext(event, EventQuicksandArrive_CreateSpinZoomSmoke(event, p->system, NowField(p))); return Next(seq);
  default: ShowPlaceName(p); return END;
  }
}

BOOL EventMapChangeDiveOut_Callback(GameEvent *event, int *seq, void *work) {
  MapChangeParam *p = P(work);
  switch (*seq) {
  case 0: GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(p->system, NowField(p), 1, 0)); return Next(seq);
  case 1:
    // The fade has run, but field tasks may still be working. The step repeats until they are
    // idle, and only then are the actors prepared.
    if (!FieldTaskManager_IsIdle(Field_GetTaskManager(NowField(p)))) return WAIT;
    Prepare(event, p);
    return Next(seq);
  case 2: Core(event, p, MAP_CHANGE_ORDINARY); return Next(seq);
  case 3: GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(p->system, NowField(p), 1, 0, 1, 0, 0)); return Next(seq);
  default: ShowPlaceName(p); return END;
  }
}

BOOL EventMapChangeDiveIn_Callback(GameEvent *event, int *seq, void *work) {
  MapChangeParam *p = P(work);
  switch (*seq) {
  case 0: Prepare(event, p); return Next(seq);
  case 1: GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(p->system, NowField(p), 0, 0)); return Next(seq);
  case 2: {
    // The change runs as a full plain event with its own prepare, music and core, using a copy of
    // this record. That copy gets the new field pointer, which is why the steps here go through
    // NowField.
    GameEvent *plain = GameEvent_Create(p->system, nullptr, EventMapChange_Callback, sizeof(MapChangeParam));
    std::memcpy(GameEvent_GetData(plain), p, sizeof(MapChangeParam));
    GameEvent_ChainNext(event, plain);
    return Next(seq);
  }
  case 3: GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(p->system, NowField(p), 0, 0, 1, 0, 0)); return Next(seq);
  default: ShowPlaceName(p); return END;
  }
}

BOOL EventMapChangeWarpPad_Callback(GameEvent *event, int *seq, void *work) {
  MapChangeParam *p = P(work);
  switch (*seq) {
  case 0: Prepare(event, p); return Next(seq);
  case 1: GameEvent_ChainNext(event, EventDig_CreateRisingSpin(event, p->system, NowField(p))); return Next(seq);
  case 2:
    Music(p);
    // Music acts at once and the core is only chained, so both fit into one step and the music
    // still comes first.
    Core(event, p, MAP_CHANGE_ORDINARY);
    return Next(seq);
  case 3: GameEvent_ChainNext(event, EventPlayerSpinDown_Create(event, p->system, NowField(p))); return Next(seq);
  default: ShowPlaceName(p); return END;
  }
}

BOOL EventUnionRoomWarp_Callback(GameEvent *event, int *seq, void *work) {
  MapChangeParam *p = P(work);
  switch (*seq) {
  case 0:
    // Saved on entry and put back by the union room exit, so the room cannot leave it changed.
    GameData_SaveHaloxPowerRequest(p->gameData);
    FieldSubscreen_ChangeImm(Field_GetSubscreen(NowField(p)), 0);
    Prepare(event, p);
    return Next(seq);
  case 1:
    // The two overlays are exchanged before the core is chained, so the room's code is loaded by
    // the time its field opens. The old one is unloaded first.
    QJL_OvlUnload(OVL_UNION_FIELD);
    QJL_OvlLoad(OVL_UNION_ROOM);
    Core(event, p, MAP_CHANGE_UNION);
    return Next(seq);
  // Waits for the core, since it starts the union room on the field that has been opened. It
  // chains nothing and simply takes one frame.
  case 2: UnionMain_Boot(p->system); return Next(seq);
  case 3: GameEvent_ChainNext(event, EventQuicksandArrive_CreateMoveAnime(event, p->system, NowField(p))); return Next(seq);
  default: return END;
  }
}

BOOL EventMapChangeUnionRoomExit_Callback(GameEvent *event, int *seq, void *work) {
  MapChangeParam *p = P(work);
  switch (*seq) {
  case 0: GameEvent_ChainNext(event, EventTeleportEffect_Create(event, p->system, NowField(p), 0)); return Next(seq);
  case 1: Core(event, p, MAP_CHANGE_ORDINARY); return Next(seq);
  case 2:
    // The reverse order of the entry: the room's overlay stays loaded until the core has closed
    // its field, and is exchanged only afterwards.
    QJL_OvlUnload(OVL_UNION_ROOM);
    QJL_OvlLoad(OVL_UNION_FIELD);
    GameData_RestoreHaloxPowerRequest(p->gameData);
    FieldSubscreen_ChangeImm(Field_GetSubscreen(NowField(p)), 0);
    // Last, when the overlay, the saved request and the subscreen are all back in their outside
    // state.
    EventScriptCall_Start(event, SCR_UNION_ROOM_EXIT, nullptr);
    return Next(seq);
  default: return END;
  }
}

// ---------------------------------------------------------------- blackout

struct BlackoutWork {
  // A smaller record than the other causes use: there is no old field to close and no transition
  // to choose, so a destination is enough.
  GameSystem *system;
  GameData *gameData;
  ZoneSpawnInfo spawn;
};

GameEvent *EventMapChangeBlackout_Create(GameSystem *system) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventMapChangeBlackout_Callback, sizeof(BlackoutWork));
  BlackoutWork *w = (BlackoutWork *)GameEvent_GetData(event);
  w->system = system;
  w->gameData = GSYS_GetGameData(system);
  SetupTeleportZoneChange(GetReturnLocationIdx(w->gameData), &w->spawn);
  return event;
}

// Does the zone swap of a blackout without the core. It fills the spawn itself, so the caller's
// contents are overwritten and need not be set.
void FieldMapControl_LoadBlackoutZone(GameSystem *system, ZoneSpawnInfo *spawn) {
  GameData *gd = GSYS_GetGameData(system);
  const u16 location = GetReturnLocationIdx(gd);
  SetupTeleportZoneChange(location, spawn);
  // The escape rope target is reset to the main zone of the return location. The target from
  // before the blackout would belong to a place the player has left.
  ZoneSpawnInfo rope;
  LoadZoneSpawnInfoCheckRail(&rope, GetRespawnZoneMainZone(location));
  GameData_SetEscapeRopeZone(gd, &rope);
  FieldMapControl_DeleteAllActors(system);
  FieldMapControl_LoadZone(system, spawn->zone);
  FieldMapControl_InitSpawn(system, spawn);
  GameBeacon_SetZone(spawn->zone, gd);
  // Brings the clock events up to date before the blackout's own game-data work runs.
  EvTime_Update(gd);
  ZoneChange_OnBlackout(gd);
  ShutdownFollowWork(gd);
}

// Begins with the load and ends with the opening; no step closes a field.
BOOL EventMapChangeBlackout_Callback(GameEvent *event, int *seq, void *work) {
  BlackoutWork *w = (BlackoutWork *)work;
  switch (*seq) {
  case 0: FieldMapControl_LoadBlackoutZone(w->system, &w->spawn); return Next(seq);
  case 1: {
    SetPlayerSpecialState(GameData_GetPlayerState(w->gameData), PLAYER_SPECIAL_NONE);
    ISSSwitchSys_ResetSwitches(ISS_GetSwitchSys(GameSystem_GetISS(w->system)));
    // Read from the player state after the load in step 0, so the music is that of the zone where
    // the player wakes.
    const u32 zone = PlayerState_GetZoneID(GameData_GetPlayerState(w->gameData));
    GameEvent_ChainNext(event, EventBGMChange_Create(w->system, GetMapBGMIDByPlayerState2(w->gameData, zone, GameData_GetSeason(w->gameData)),
                                       0, BLACKOUT_BGM_FADE_IN));
    return Next(seq);
  }
  case 2: GameEvent_ChainNext(event, EventFieldOpen_Create(w->system)); return Next(seq);
  default: return END;
  }
}

// ---------------------------------------------------------------- the shared forest link

void EventTessariWarp_CreateReturnLocation(GameSystem *system, Field *field, ZoneSpawnInfo *out) {
  // Describes the present spot so that the trip can lead back to it. The player always comes back
  // facing down, whatever the direction at departure.
  GameData *gd = GSYS_GetGameData(system);
  const u16 zone = PlayerState_GetZoneID(GameData_GetPlayerState(gd));
  // Without a field, or with a field that has no player, this is null and the position saved in
  // the player state is used.
  FieldPlayer *player = field && Field_HasPlayer(field) ? Field_GetPlayer(field) : nullptr;
  // On rails a position is a line with two offsets, so the rail location is stored instead of
  // coordinates.
  if (player && Field_GetResolvedControllerTypeID(field) == FIELD_CTRL_NOGRID) {
    RailLocation rail{};
    FieldPlayer_GetNogridNextRailLocation(player, &rail);
    CreateZoneChangeDataRail(out, zone, WARP_DIR_DOWN, rail.line, (u16)rail.front, (u16)rail.side);
    return;
  }
  // Starts from the saved position and replaces it with the live one if there is a player object.
  VEC_Vec at = *PlayerState_GetWPos(GameData_GetPlayerState(gd));
  if (player) FieldPlayer_GetWPos(player, &at);
  CreateZoneChangeData(out, zone, WARP_DIR_DOWN, at.x, at.y, at.z);
}

struct TessariWarpInWork {
  ZoneSpawnInfo dest;
  GameSystem *system;
  GameData *gameData;
  Field *field;
  u32 unused[2];
};

GameEvent *EventTessariWarpIn_CreateCore(GameSystem *system, Field *field, const ZoneSpawnInfo *dest, u32, u32) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventTessariWarpIn_Callback, sizeof(TessariWarpInWork));
  TessariWarpInWork *w = (TessariWarpInWork *)GameEvent_GetData(event);
  w->dest = *dest;
  w->system = system;
  w->gameData = GSYS_GetGameData(system);
  w->field = field;
  return event;
}

GameEvent *EventTessariWarpIn_Create(GameSystem *system, u32 zone, const VEC_Vec *position, u32 option) {
  GameData *gd = GSYS_GetGameData(system);
  Field *field = GSYS_GetField(system);
  ZoneSpawnInfo parent;
  // The way back is recorded when the event is created, before the entry is even allowed. A
  // refused entry leaves it stored, and the next attempt overwrites it.
  EventTessariWarp_CreateReturnLocation(system, field, &parent);
  GameData_SetTessariParentSpawnInfo(gd, &parent);
  RudaRoziSave_CountPlaySeconds(getRudaRoziBlockAddress(GameData_GetSaveControl(gd)), GameData_GetPlayTime(gd), 0);
  ZoneSpawnInfo dest;
  CreateZoneChangeData(&dest, (u16)zone, (u16)ConvDirToWarpDir(0), position->x, position->y, position->z);
  return EventTessariWarpIn_CreateCore(system, field, &dest, option, 0);
}

// Refusal is tested first, then the pair flag; both play their script and end. Otherwise
// communication is shut down while the leaving script plays, and step 1 starts the actual warp.
BOOL EventTessariWarpIn_Callback(GameEvent *event, int *seq, void *work) {
  TessariWarpInWork *w = (TessariWarpInWork *)work;
  GameCommSys *comm = GSYS_GetGameCommSystem(w->system);
  switch (*seq) {
  case 0:
    if (!EventTessariWarpIn_CheckAllowed(w->system)) {
      EventScriptCall_Start(event, SCR_TESSARI_REFUSED, nullptr);
      *seq = 2;
    } else if (GameData_CheckPairFlag(w->gameData)) {
      EventScriptCall_Start(event, SCR_TESSARI_PAIRED, nullptr);
      *seq = 2;
    } else {
      if (comm) GameCommSys_ExitReq(comm);
      EventScriptCall_Start(event, SCR_TESSARI_LEAVING, nullptr);
      *seq = 1;
    }
    return WAIT;
  case 1:
    // The request was sent in step 0, but the shutdown can outlast the script, so the warp waits
    // until the state reads 0.
    if (comm && GameCommSys_BootCheck(comm) != 0) return WAIT;
    if (comm) GameCommSys_ClearCounter(comm);
    // Season sync and the net ID are set for the stay in the linked forest;
    // EventTessariWarp_CreateOut sets both back to 0.
    GameData_SetSeasonSync(w->gameData, 1);
    GameData_SetNetID(w->gameData, NetSystem_GetNetId());
    GameEvent_ChainNext(event, EventTessariWarp_Create(w->system, GSYS_GetField(w->system), &w->dest));
    *seq = 2;
    return WAIT;
  default: return END;
  }
}

struct TessariWarpWork {
  ZoneSpawnInfo dest;
  GameSystem *system;
  GameData *gameData;
  Field *field;
  u32 missionStatus;
};

// Used in both directions: the entry passes the forest spot, the exit the stored return location.
GameEvent *EventTessariWarp_Create(GameSystem *system, Field *field, const ZoneSpawnInfo *spawn) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventTessariWarp_Callback, sizeof(TessariWarpWork));
  TessariWarpWork *w = (TessariWarpWork *)GameEvent_GetData(event);
  w->dest = *spawn;
  w->system = system;
  w->gameData = GSYS_GetGameData(system);
  w->field = field;
  LinkFestival *festival = GSYS_GetLinkFestival(system);
  // Read once here and kept, so the fade out and the fade in use the same choice even if the
  // mission ends between them.
  w->missionStatus = festival ? getStatusOfFesMission(festival) : 0;
  return event;
}

GameEvent *EventTessariWarp_CreateOut(GameSystem *system) {
  GameData *gd = GSYS_GetGameData(system);
  GameEvent *event = EventTessariWarp_Create(system, GSYS_GetField(system), GameData_GetTessariParentSpawnInfo(gd));
  GameCommSys *comm = GSYS_GetGameCommSystem(system);
  // The counter is cleared only when communication is not running; an active session keeps it.
  if (comm && GameCommSys_BootCheck(comm) == 0) GameCommSys_ClearCounter(comm);
  GameData_SetSeasonSync(gd, 0);
  GameData_SetNetID(gd, 0);
  GameData_SetBeaconNetID(gd, 0);
  GameData_SetPlayerCount(gd, 1);
  return event;
}

BOOL EventTessariWarp_Callback(GameEvent *event, int *seq, void *work) {
  TessariWarpWork *w = (TessariWarpWork *)work;
  // Fetched on each call, so step 0 works with the old field and the steps after the change with
  // the new one.
  Field *field = GSYS_GetField(w->system);
  switch (*seq) {
  case 0:
    PlaceName_Cancel(Field_GetPlaceName(field));
    QJL_SndSEPlay(SE_TESSARI_WARP);
    // With a mission status set a simple fade is used; otherwise the encounter effect covers the
    // departure.
    if (w->missionStatus) GameEvent_ChainNext(event, CallFieldMapEntranceOutTransition(w->system, field, 1, 0, TESSARI_FADE_SPEED));
    else EncEff_StartEvent(Field_GetEncEff(field), event, TESSARI_ENCOUNTER_EFFECT);
    return Next(seq);
  case 1: {
    MapChangeParam *p;
    // Created when the step is reached, so the record's source zone and season are read just
    // before the change. Seasons are not checked here, which leaves the current one in place.
    GameEvent *plain = MakeEvent(w->system, EventMapChange_Callback, &p);
    p->dest = w->dest;
    GameEvent_ChainNext(event, plain);
    return Next(seq);
  }
  case 2:
    GameEvent_ChainNext(event, EventGameTransition_CreateFadeInEventWithBgRestore(w->system, field, w->missionStatus ? 1 : 0, 0, 2));
    return Next(seq);
  default:
    // Forced because the usual display was cancelled in step 0, and aimed at the destination kept
    // in the record.
    BeginForcePlaceNameDisp(Field_GetPlaceName(field), w->dest.zone);
    return END;
  }
}

// ---------------------------------------------------------------- the zone change's game data

void AdjustEscapeRopeSpawn(GameData *gd, ZoneSpawnInfo *spawn) {
  // In that one area the stored escape rope spot is replaced as a whole by the next zone, so
  // callers must set their own fields afterwards.
  if (IsZoneZaredivRuinsOutside(GetGameDataNowSpawnZone(gd)->zone)) *spawn = *GameData_GetNextZone(gd);
}

// Special cases, judged by the zone being left and the one being entered. It must therefore run
// before the swap, while the current zone is still the old one. If no case applies, the stored
// target is left alone.
void GameData_UpdateEscapeRopeZone(GameData *gd, const ZoneSpawnInfo *dest) {
  const ZoneSpawnInfo *remembered = GetOutboundWarpRememberSpawnInfo(gd);
  const u32 now = GetGameDataNowSpawnZone(gd)->zone;
  if (IsZoneInRavezizUrad(dest->zone)) {
    if (now == ZONE_LEAGUE_CAVE_ENTRY) {
      GameData_SetEscapeRopeZone(gd, remembered);
    } else if (now == ZONE_LEAGUE_CAVE) {
      // Coming from this zone, the target is the zone's own spawn and not the remembered spot.
      ZoneSpawnInfo fly;
      LoadZoneSpawnInfoCheckRail(&fly, ZONE_LEAGUE_CAVE);
      GameData_SetEscapeRopeZone(gd, &fly);
    }
  }
  if (now == ZONE_ROPE_158 && GetZoneFlagsEnableEscapeRope(dest->zone)) GameData_SetEscapeRopeZone(gd, remembered);
  // Holds for this exact pair of zones: going from 40 to 495 stores the remembered spot, while 40
  // to anywhere else does not.
  if (now == ZONE_ROPE_40 && dest->zone == ZONE_ROPE_495) GameData_SetEscapeRopeZone(gd, remembered);
}

void GameData_AdjustPlayerStateOnDiveOut(GameData *gd) {
  PlayerState *player = GameData_GetPlayerState(gd);
  // A diving player comes up surfing; any other state is reset to none.
  SetPlayerSpecialState(player,
                        FieldPlayerState_GetExState(player) == PLAYER_EX_STATE_DIVE ? PLAYER_SPECIAL_SURF : PLAYER_SPECIAL_NONE);
}

void GameData_UpdateZoneChangeFlag(GameData *gd, u32 destZone, u32 srcZone) {
  // Raised here and lowered again by GameData_UpdateDideDovuviForZone. An equal source and
  // destination leave the flag as it was.
  if (destZone != srcZone) ResortWork_Set(GameData_GetResortWork(gd), AVENUE_WORK_ZONE_CHANGED, 1);
}

void GameData_UpdatePartyForTimeOfDay(GameData *gd) { CheckNightForm(gd, GameData_GetSeason(gd)); }

void GameData_DeleteAllActors(GameData *gd) { FldActSys_DeleteAllActors(GameData_GetActorSystem(gd)); }
void FieldMapControl_DeleteAllActors(GameSystem *system) { GameData_DeleteAllActors(GSYS_GetGameData(system)); }

void Field_SetPlayerHidden(Field *field, u32 hidden) {
  if (!field || !Field_HasPlayer(field)) return;
  if (FieldActor *actor = FieldPlayer_GetActor(Field_GetPlayer(field))) SetActorHidden(actor, hidden);
}

// Turns a request into a final spawn. A position is taken as it is; a warp is looked up in the
// event data, and if that fails the zone's default spawn is used, so the player still arrives in
// the requested zone.
void SetupZoneChangeSpawn(EventData *ed, const ZoneSpawnInfo *request, ZoneSpawnInfo *out) {
  if (request->kind == SPAWN_KIND_POSITION) {
    *out = *request;
    return;
  }
  if (!SetupZoneWarpArrival(ed, out, request->warp, request->offset)) LoadZoneSpawnInfoCheckRail(out, request->zone);
}

// A full turn is 0x10000, so left is a quarter turn, down a half and right three quarters. Up, and
// any value not listed, gives 0.
u16 ConvWarpDirToAngle(u32 direction) {
  switch (direction) {
  case WARP_DIR_DOWN: return 0x8000;
  case WARP_DIR_LEFT: return 0x4000;
  case WARP_DIR_RIGHT: return 0xC000;
  default: return 0;
  }
}

// Rows of 8 bytes: u32 zone, u16 gimmick, 2 unused; a part row at the
// end is no row.
BOOL ZoneGimmickRows_Find(const u8 *rows, u32 size, u32 zone, u16 *id) {
  // With a size of 20, rows at 0 and 8 are read and the loop stops at 16, since 24 is past the
  // end. Null rows end it at once.
  for (u32 at = 0; rows && at + GIMMICK_ROW_SIZE <= size; at += GIMMICK_ROW_SIZE) {
    u32 rowZone;
    // Copied byte by byte, so the buffer needs no alignment. The first row for the zone wins, and
    // on failure the caller's id is not written.
    std::memcpy(&rowZone, rows + at, 4);
    if (rowZone != zone) continue;
    std::memcpy(id, rows + at + 4, 2);
    return TRUE;
  }
  return FALSE;
}

void GameData_SetGimmickByZone(GameData *gd, u32 zone) {
  void *state = GameData_GetGimmickState(gd);
  // Reset before anything can fail, so a zone without a row, or a failed read, ends up with no
  // gimmick instead of the last zone's.
  GimmickState_Reset(state);
  const u32 size = QJL_ArcSysGetDataLength(ARC_ZONE_GIMMICKS, 0);
  if (size < GIMMICK_ROW_SIZE) return;
  // A temporary copy that this function owns; it is freed below whether or not a row was found.
  u8 *rows = (u8 *)QJL_ArcSysReadHeapNew(ARC_ZONE_GIMMICKS, 0, ZONE_LOAD_TEMP_HEAP);
  if (!rows) return;
  u16 id;
  if (ZoneGimmickRows_Find(rows, size, zone, &id)) GimmickState_SetID(state, id);
  QJL_HeapFree(rows);
}

// Returns the number of people in the zone's event data, which is the number asked for and not a
// count of actors made.
u32 CallSpawnAllZoneNPCs(GameData *gd, const ZoneSpawnInfo *request) {
  EventData *ed = GameData_GetEventData(gd);
  const u32 count = ed->personCount;
  if (!count) return 0;
  SpawnAllZoneNPCs(GameData_GetActorSystem(gd), GetZoneNPCs(ed), request->zone, count, GameData_GetEventWork(gd));
  return count;
}

// Clears the talked mark so that people can be spoken to afresh after a zone change. A missing
// list and empty entries are skipped.
static void ClearTalked(DideDovuviPersonList *list) {
  if (!list) return;
  for (u32 i = 0; i < DideDovuviPersonList_GetCount(list); i++) {
    DideDovuviPerson *person = DideDovuviPersonList_Get(list, i);
    if (person && !DideDovuviPerson_IsEmpty(person)) DideDovuviPerson_SetParam(person, AVENUE_PERSON_PARAM_TALKED, 0);
  }
}

void GameData_UpdateDideDovuviForZone(GameData *gd, u32 zone) {
  // A pointer to the slot in the game data, so creating or freeing the list here updates the slot
  // as well.
  DideDovuviPersonList **own = (DideDovuviPersonList **)GameData_GetDideDovuviPersonListPtr(gd);
  DideDovuviSave *save = SaveControl_GetDideDovuvi(GameData_GetSaveControl(gd));
  if (IsZoneDideDovuvi(zone) || IsZoneDideDovuviSubZone(zone)) {
    // An existing list is kept, so walking between the main zone and its sub-zones does not lose
    // it. Leaving both frees it and clears the slot.
    if (!*own) *own = DideDovuviPersonList_Create(AVENUE_LIST_HEAP, AVENUE_LIST_PEOPLE);
  } else if (*own) {
    DideDovuviPersonList_Free(*own);
    *own = nullptr;
  }
  // Narrower than the test above: a sub-zone keeps the list but does not count as a visit.
  if (IsZoneDideDovuvi(zone) && save) {
    GameData_SetAvenueSeason(gd, DideDovuvi_GetParam(DideDovuvi_GetInfo(save), AVENUE_INFO_SEASON, nullptr));
    DideDovuvi_RecordActivity(AVENUE_ACTIVITY_VISIT);
  }
  ResortWork_Set(GameData_GetResortWork(gd), AVENUE_WORK_ZONE_CHANGED, 0);
  if (save) ClearTalked(DideDovuvi_GetPersonList(save));
  ClearTalked(*own);
}

void GameData_UpdateFlashStatus(GameData *gd, u32 zone) {
  FieldStatus *status = GameData_GetFieldStatus(gd);
  u32 flags = GetZoneFlashFlags(zone);
  // If bit 0 is set and flash was used, bit 0 is exchanged for bit 1 and the other bits stay: 1
  // becomes 2 and 5 becomes 6. Without bit 0 the zone's flags pass through unchanged.
  if ((flags & 1) && FieldStatus_CheckFlashUsed(status)) flags = (flags & ~1u) | 2u;
  FieldStatus_SetFlashPerms(status, flags);
}

} // namespace QZ_NS
