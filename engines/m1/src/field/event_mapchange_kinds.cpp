// The map changes callers ask for: each creator fills a map-change record
// and picks what the player sees around the core (a warp sequence, a fade
// or wipe of the zone pair, a field move's effect, the music and the
// place name).
#include "m1/demo3d_event.h"
#include "m1/event_data.h"
#include "m1/event_mapchange.h"

#include "m1/field_actor.h"
#include "m1/field_map_control.h"
#include "m1/field_player_core.h"
#include "m1/field_snd.h"
#include "m1/field_status.h"
#include "m1/field_task.h"
#include "m1/field_transition.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/actor_save.h"
#include "m1/field_snd_event.h"
#include "m1/ovl.h"
#include "m1/zone_data.h"

namespace QZ_NS {

namespace {

// Zone ids that GameData_UpdateEscapeRopeZone compares against. The hub is matched through the
// parent zone, so a zone whose parent is 214 counts as hub, while the gate and the cave are
// matched by their exact id.
enum : u32 { ESCAPE_ROPE_HUB = 214, ESCAPE_ROPE_HUB_GATE = 136, ESCAPE_ROPE_CAVE = 158 };

// Valid only for events whose work was allocated as a MapChangeRecord. The blackout event carries
// a BlackoutWork and must not go through here.
MapChangeRecord *Rec(void *work) { return (MapChangeRecord *)work; }

// Shared first half of the creators that use a record. InitMapChangeEvent runs before the three
// fields are set, so it cannot overwrite them, and the creators read r->gd as soon as this
// returns. The destination is left to the caller and has to be filled before the event first runs.
GameEvent *NewVariant(GSYS *gsys, GameEventFunc run, u32 transition, u8 zoneChangeKind, u32 seasonAllowed) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, run, sizeof(MapChangeRecord));
  MapChangeRecord *r = Rec(GameEvent_GetData(event));
  InitMapChangeEvent(r, gsys);
  r->transitionKind = transition;
  r->zoneChangeKind = zoneChangeKind;
  r->seasonAllowed = seasonAllowed;
  return event;
}

// Passes the coordinates by value, so the caller's vector need not outlive the call. warpDir is
// already a warp direction: callers convert a facing with ConvDirToWarpDir first.
void AtPosition(MapChangeRecord *r, u16 zone, const VEC_Vec *pos, u32 warpDir) {
  CreateZoneChangeData(&r->destination, zone, warpDir, pos->x, pos->y, pos->z);
}

// railPos must point to three u16 values, which are handed on in the order they are stored.
void AtRail(MapChangeRecord *r, u16 zone, const u16 *railPos, u32 warpDir) {
  CreateZoneChangeDataRail(&r->destination, zone, warpDir, railPos[0], railPos[1], railPos[2]);
}

// Needs the destination to be set. It takes newSeason as it stands in the record: callbacks that
// load the seasons do so in an earlier step, the others use what the record has held since its
// creation.
void Music(MapChangeRecord *r) {
  auto *fsnd = (FieldSnd *)GameData_GetFieldSoundSystem(r->gd);
  FieldSnd_SetZoneBGM(fsnd, r->gd, r->destination.zone, r->newSeason);
  FieldSnd_FadeInImmediate(fsnd, r->gd);
}

// Last step of several callbacks: it returns GAME_EVENT_FINISHED itself, so a callback can return
// its result directly. Without a field the name is skipped and the event still ends. r->field has
// to be the field of the new zone by then.
int ShowPlaceName(MapChangeRecord *r) {
  if (r->field) PlaceName_OnZoneChange(Field_GetPlaceName(r->field), r->destination.zone);
  return GAME_EVENT_FINISHED;
}

void Prepare(GameEvent *event, MapChangeRecord *r) {
  GameEvent_ChainNext(event, CallEventPrepareResidentActorsForZoneChange(r->gsys, r->field));
}

// Leaves through the field, so it belongs before the core in a callback's steps, with In as its
// counterpart after the core.
void Out(GameEvent *event, MapChangeRecord *r, u32 type) {
  GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(r->gsys, r->field, type, 0));
}

// The seasons matter for a season arrival, which passes restore 0 and both seasons. The plain
// arrivals pass restore 1 and zeros for the seasons.
void In(GameEvent *event, MapChangeRecord *r, u32 type, u32 restore, u32 previousSeason, u32 newSeason) {
  GameEvent_ChainNext(event,
                      CallFieldMapEntranceInTransition(r->gsys, r->field, type, 0, restore, previousSeason, newSeason));
}

// The kind is an argument of its own, so a callback that names a fixed kind here ignores
// r->zoneChangeKind. The escape callbacks, for example, are created as ZONE_CHANGE_PLAIN but run
// the core as ZONE_CHANGE_ESCAPE.
void Core(GameEvent *event, MapChangeRecord *r, u8 kind) { GameEvent_ChainNext(event, EventMapChangeCore_Create(r, kind)); }

// Ends a step. A step that returns GAME_EVENT_CONTINUE without calling this keeps its number and
// is entered again, which is how the dive out waits.
int Next(int *step) {
  ++*step;
  return GAME_EVENT_CONTINUE;
}

// The player's actors stand still from here until the field closes.
void FreezeActors(MapChangeRecord *r) {
  // Both the field and its actor system may be absent; then there is nothing to stop.
  if (r->field && Field_GetActorSystem(r->field)) DisableAllActorsMovement(Field_GetActorSystem(r->field));
}

}  // namespace

// The warp sequences frame the core: out, core, in. r->warp is filled twice, once for each
// sequence, and each Setup call has to precede the Create call that takes &r->warp. The seasons
// are loaded first, so that they are in the record before either sequence is set up.
int EventMapChangeWarp_Callback(GameEvent *event, int *step, void *work) {
  MapChangeRecord *r = Rec(work);
  switch (*step) {
    case 0:
      EventMapChange_LoadSeasons(r);
      FreezeActors(r);
      EventMapChange_SetupWarpSequenceOut(r, event);
      GameEvent_ChainNext(event, EventWarpSequence_CreateOut(&r->warp));
      *step = 1;
      // Same advance as Next, but with GAME_EVENT_RUN_AGAIN in place of GAME_EVENT_CONTINUE.
      return GAME_EVENT_RUN_AGAIN;
    case 1: Core(event, r, ZONE_CHANGE_PLAIN); return Next(step);
    case 2:
      // Set up only now, after the core, because the arrival is described from the state the zone
      // change leaves behind.
      EventMapChange_SetupWarpSequenceIn(r, event);
      GameEvent_ChainNext(event, EventWarpSequence_CreateIn(&r->warp));
      return Next(step);
    default: return GAME_EVENT_FINISHED;
  }
}

// The bare change, with no transition of its own: actors, music, core. It is the one to use when
// the caller covers the screen itself, and the dive in nests it between its two fades. The core's
// kind comes from the record, so a creator can choose it.
int EventMapChange_Callback(GameEvent *event, int *step, void *work) {
  MapChangeRecord *r = Rec(work);
  switch (*step) {
    case 0: Prepare(event, r); return Next(step);
    case 1: Music(r); return Next(step);
    case 2: Core(event, r, r->zoneChangeKind); return Next(step);
    default: return GAME_EVENT_FINISHED;
  }
}

int EventMapChangeFakeWarp_Callback(GameEvent *event, int *step, void *work) {
  MapChangeRecord *r = Rec(work);
  // Worked out anew on each call. Step 0 runs before the seasons are loaded, so the value is used
  // only in steps 1 and 3; both must see the same answer, or the way out and the way in would not
  // match.
  const bool season = r->seasonAllowed && r->seasonPending;
  switch (*step) {
    case 0:
      EventMapChange_LoadSeasons(r);
      Prepare(event, r);
      return Next(step);
    case 1:
      // A season change always leaves by the plain fade. Otherwise the pair of source and
      // destination zones picks the transition, and step 3 asks the matching In function with the
      // same pair.
      Out(event, r, season ? WAY_FADE : GetOutTransitionTypeBetweenZones(r->sourceZone, r->destination.zone));
      return Next(step);
    case 2: Core(event, r, r->zoneChangeKind); return Next(step);
    case 3:
      // The season arrival is the one that needs the old and new season, since it shows the
      // passage from one to the other.
      if (season) In(event, r, WAY_SEASON, 0, r->oldSeason, r->newSeason);
      else In(event, r, GetInTransitionTypeBetweenZones(r->sourceZone, r->destination.zone), 1, 0, 0);
      return Next(step);
    default: return GAME_EVENT_FINISHED;
  }
}

// The quicksand pulls the player in while the old field is still open, then the music changes,
// then the core runs, and the arrival plays on the new field.
int EventMapChangeQuicksand_Callback(GameEvent *event, int *step, void *work) {
  MapChangeRecord *r = Rec(work);
  switch (*step) {
    case 0: Prepare(event, r); return Next(step);
    case 1:
      // The centre is handed over by address from the record, which is this event's own work and
      // so lasts as long as the event does.
      GameEvent_ChainNext(event, EventQuicksandDrawIn_Create(event, r->gsys, r->field, &r->quicksandCentre));
      return Next(step);
    case 2: Music(r); return Next(step);
    case 3: Core(event, r, ZONE_CHANGE_PLAIN); return Next(step);
    case 4: GameEvent_ChainNext(event, EventQuicksandArrive_Create(event, r->gsys, r->field)); return Next(step);
    default: return GAME_EVENT_FINISHED;
  }
}

// White fades on both sides of the core. The field's tasks must have finished before the actors
// are prepared, hence the wait in step 1.
int EventMapChangeDiveOut_Callback(GameEvent *event, int *step, void *work) {
  MapChangeRecord *r = Rec(work);
  switch (*step) {
    case 0: Out(event, r, WAY_FADE_WHITE); return Next(step);
    case 1:
      // Returns without advancing, so the step repeats until the task manager is idle. With no
      // field there is nothing to wait for.
      if (r->field && !FieldTaskManager_IsIdle(Field_GetTaskManager(r->field))) return GAME_EVENT_CONTINUE;
      Prepare(event, r);
      return Next(step);
    case 2: Core(event, r, ZONE_CHANGE_PLAIN); return Next(step);
    case 3: In(event, r, WAY_FADE_WHITE, 1, 0, 0); return Next(step);
    default: return ShowPlaceName(r);
  }
}

// Fades around a nested map change. Steps 0 and 1 act on the old field, step 2 hands the change to
// a second event, and step 3 onwards acts on the new field.
int EventMapChangeDiveIn_Callback(GameEvent *event, int *step, void *work) {
  MapChangeRecord *r = Rec(work);
  switch (*step) {
    case 0: Prepare(event, r); return Next(step);
    case 1: Out(event, r, WAY_FADE); return Next(step);
    case 2: {
      // The nested event gets a full copy of the record, destination and zone change kind
      // included, and starts at its own step 0. What it changes in its copy does not come back to
      // this record.
      GameEvent *plain = GameEvent_Create(r->gsys, nullptr, EventMapChange_Callback, sizeof(MapChangeRecord));
      *Rec(GameEvent_GetData(plain)) = *r;
      GameEvent_ChainNext(event, plain);
      return Next(step);
    }
    case 3:
      // The nested event worked on a copy, so this record still holds the field from before the
      // change. It has to be fetched again before the fade in and the place name use it.
      r->field = (Field *)GSYS_GetField(r->gsys);
      In(event, r, WAY_FADE, 1, 0, 0);
      return Next(step);
    default: return ShowPlaceName(r);
  }
}

// A rising spin on the old field, the change, a spin down on the new one. Unlike the quicksand,
// the music and the core share one step here.
int EventMapChangeWarpPad_Callback(GameEvent *event, int *step, void *work) {
  MapChangeRecord *r = Rec(work);
  switch (*step) {
    case 0: Prepare(event, r); return Next(step);
    case 1: GameEvent_ChainNext(event, EventDig_CreateRisingSpin(event, r->gsys, r->field)); return Next(step);
    case 2:
      Music(r);
      Core(event, r, ZONE_CHANGE_PLAIN);
      return Next(step);
    case 3: GameEvent_ChainNext(event, EventPlayerSpinDown_Create(event, r->gsys, r->field)); return Next(step);
    default: return ShowPlaceName(r);
  }
}

namespace {

// Escape rope and dig: the field move's effect, the music a frame ahead,
// the core as an escape, and the spin-zoom arrival.
int EscapeSteps(GameEvent *event, int *step, MapChangeRecord *r, bool dig) {
  // Read in steps 1 and 4, after step 0 has loaded the seasons. The departure and the arrival both
  // receive it, so they agree on whether a season change is shown.
  const u32 pending = r->seasonAllowed && r->seasonPending ? 1 : 0;
  switch (*step) {
    case 0:
      EventMapChange_LoadSeasons(r);
      Prepare(event, r);
      return Next(step);
    case 1:
      // The dig flag selects the effect here and the arrival in step 4; the remaining steps are
      // the same for both moves.
      GameEvent_ChainNext(event, dig ? EventDig_Create(event, r->gsys, r->field, pending)
                                     : EventEscapeRope_Create(event, r->gsys, r->field, pending));
      return Next(step);
    case 2:
      // The player's state is settled before the music is chosen, the same order teleport and
      // blackout keep. A diving player becomes a surfing one, and any other special state is
      // cleared.
      GameData_AdjustPlayerStateOnDiveOut(r->gd);
      Music(r);
      return Next(step);
    case 3: Core(event, r, ZONE_CHANGE_ESCAPE); return Next(step);
    case 4:
      GameEvent_ChainNext(event, dig ? EventQuicksandArrive_CreateSpinZoomAlt(event, r->gsys, r->field, pending,
                                                                              r->oldSeason, r->newSeason)
                                     : EventQuicksandArrive_CreateSpinZoom(event, r->gsys, r->field, pending,
                                                                           r->oldSeason, r->newSeason));
      return Next(step);
    default: return ShowPlaceName(r);
  }
}

}  // namespace

int EventMapChangeEscapeRope_Callback(GameEvent *event, int *step, void *work) {
  return EscapeSteps(event, step, Rec(work), false);
}
int EventMapChangeDig_Callback(GameEvent *event, int *step, void *work) {
  return EscapeSteps(event, step, Rec(work), true);
}

// Same outline as the escape steps, but without seasons: it never loads them, and the special
// state is always cleared, even after a dive.
int EventMapChangeTeleport_Callback(GameEvent *event, int *step, void *work) {
  MapChangeRecord *r = Rec(work);
  switch (*step) {
    case 0: Prepare(event, r); return Next(step);
    case 1: GameEvent_ChainNext(event, EventTeleportEffect_Create(event, r->gsys, r->field, 1)); return Next(step);
    case 2:
      // Comes after the departure effect and before the music and the core, so the new zone starts
      // with the player in no special state.
      SetPlayerSpecialState(GSYS_GetPlayerState(r->gsys), PLAYER_EXSTATE_NONE);
      Music(r);
      return Next(step);
    case 3: Core(event, r, ZONE_CHANGE_TELEPORT); return Next(step);
    case 4: GameEvent_ChainNext(event, EventQuicksandArrive_CreateSpinZoomSmoke(event, r->gsys, r->field)); return Next(step);
    default: return ShowPlaceName(r);
  }
}

// Overlays 11 and 12 trade places around the union room: entering unloads 11 and loads 12 before
// the core, leaving unloads 12 and loads 11 after it. Each side must undo the other exactly, or
// one overlay would stay loaded or be missing.
enum : u32 {
  OVERLAY_FIELD_LINKS = 11,
  OVERLAY_UNION_ROOM = 12,
  SCRIPT_UNION_ROOM_LEFT = 2106,
  SCRIPT_HEAP = 21,
  UNION_ROOM_ZONE = 422,
  BLACKOUT_MUSIC_FADE_IN = 60,
};

// The overlay swap waits until the core is done, so the union room's overlay is present for the
// whole departure.
int EventMapChangeUnionRoomExit_Callback(GameEvent *event, int *step, void *work) {
  MapChangeRecord *r = Rec(work);
  switch (*step) {
    case 0: GameEvent_ChainNext(event, EventTeleportEffect_Create(event, r->gsys, r->field, 0)); return Next(step);
    case 1: Core(event, r, ZONE_CHANGE_PLAIN); return Next(step);
    case 2:
      QJL_OvlUnload(OVERLAY_UNION_ROOM);
      QJL_OvlLoad(OVERLAY_FIELD_LINKS);
      // Started last, when the map has changed and the field's usual overlay is back.
      EventScriptCall_Start(event, SCRIPT_UNION_ROOM_LEFT, nullptr, 0, SCRIPT_HEAP);
      return Next(step);
    default: return GAME_EVENT_FINISHED;
  }
}

// The mirror of the exit: the union room's overlay is loaded before the core is created, and
// communication is booted in a step of its own after the core, ahead of the arrival animation.
int EventUnionRoomWarp_Callback(GameEvent *event, int *step, void *work) {
  MapChangeRecord *r = Rec(work);
  switch (*step) {
    case 0: Prepare(event, r); return Next(step);
    case 1:
      QJL_OvlUnload(OVERLAY_FIELD_LINKS);
      QJL_OvlLoad(OVERLAY_UNION_ROOM);
      Core(event, r, ZONE_CHANGE_UNION_ROOM);
      return Next(step);
    case 2: UnionRoom_BootComm(r->gsys); return Next(step);
    case 3: GameEvent_ChainNext(event, EventQuicksandArrive_CreateMoveAnime(event, r->gsys, r->field)); return Next(step);
    default: return GAME_EVENT_FINISHED;
  }
}

namespace {

// The blackout's own work, used in place of a MapChangeRecord. The callback reads only the zone of
// respawn, to pick the music; FieldMapControl_LoadBlackoutZone gets nothing but the system.
struct BlackoutWork {
  GSYS *gsys;
  GameData *gd;
  ZoneSpawnInfo respawn;
};

}  // namespace

// Made while the field is closed: no field until its open.
int EventMapChangeBlackout_Callback(GameEvent *event, int *step, void *work) {
  auto *w = (BlackoutWork *)work;
  switch (*step) {
    // Loads the zone directly, without the core or a transition.
    case 0: FieldMapControl_LoadBlackoutZone(w->gsys); return Next(step);
    case 1:
      // Cleared before the music is looked up, because the lookup goes by the player's state: a
      // player who blacked out while surfing must not get the surfing music.
      SetPlayerSpecialState(GSYS_GetPlayerState(w->gsys), PLAYER_EXSTATE_NONE);
      GameEvent_ChainNext(event, EventBGMChange_Create(w->gsys,
                                                       (s32)GetMapBGMIDByPlayerState2(w->gd, w->respawn.zone,
                                                                                      GameData_GetSeason(w->gd)),
                                                       0, BLACKOUT_MUSIC_FADE_IN));
      return Next(step);
    case 2: GameEvent_ChainNext(event, EventFieldOpen_Create(w->gsys)); return Next(step);
    default: return GAME_EVENT_FINISHED;
  }
}

namespace {

// Next to the undersea ruins the rope leads to the next zone.
void AdjustEscapeRopeSpawn(MapChangeRecord *r) {
  // Shared by the escape rope and dig. The current zone is read at creation, before the change
  // moves it.
  const auto *now = (const ZoneSpawnInfo *)GetGameDataNowSpawnZone(r->gd);
  r->destination = *(const ZoneSpawnInfo *)(IsZoneOskvarRuinsOutside(now->zone) ? GameData_GetNextZone(r->gd)
                                                                                  : GameData_GetEscapeRopeZone(r->gd));
  // The copied spawn info may have been saved with another kind; the arrival here is always at the
  // saved position itself.
  r->destination.kind = SPAWN_KIND_DIRECT;
}

}  // namespace

// The Field argument is not used, here or in the creators below that leave it unnamed: the
// callbacks take the field from the record. dir is a facing and is converted to a warp direction.
GameEvent *EventMapChangeWarp_CreateGrid(GSYS *gsys, Field *, u16 zone, const VEC_Vec *pos, u32 dir,
                                         u32 seasonAllowed) {
  GameEvent *event = NewVariant(gsys, EventMapChangeWarp_Callback, WARP_KIND_NONE, ZONE_CHANGE_PLAIN, seasonAllowed);
  AtPosition(Rec(GameEvent_GetData(event)), zone, pos, ConvDirToWarpDir(dir));
  return event;
}

// As the grid version, but the target is three rail values in place of a world position.
GameEvent *EventMapChangeWarp_CreateRail(GSYS *gsys, Field *, u16 zone, const u16 *railPos, u32 dir,
                                         u32 seasonAllowed) {
  GameEvent *event = NewVariant(gsys, EventMapChangeWarp_Callback, WARP_KIND_NONE, ZONE_CHANGE_PLAIN, seasonAllowed);
  AtRail(Rec(GameEvent_GetData(event)), zone, railPos, ConvDirToWarpDir(dir));
  return event;
}

GameEvent *EventMapChange_CreateRail(GSYS *gsys, Field *, u16 zone, const u16 *railPos, u32 dir, u32 seasonAllowed) {
  GameEvent *event = NewVariant(gsys, EventMapChange_Callback, WARP_KIND_NONE, ZONE_CHANGE_PLAIN, seasonAllowed);
  AtRail(Rec(GameEvent_GetData(event)), zone, railPos, ConvDirToWarpDir(dir));
  return event;
}

// The only creator that lets its caller choose the zone change kind; EventMapChange_Callback
// passes it on to the core. No season change is allowed.
GameEvent *EventMapChange_CreateGrid(GSYS *gsys, Field *, u8 zoneChangeKind, u16 zone, const VEC_Vec *pos, u32 dir) {
  GameEvent *event = NewVariant(gsys, EventMapChange_Callback, WARP_KIND_NONE, zoneChangeKind, 0);
  AtPosition(Rec(GameEvent_GetData(event)), zone, pos, ConvDirToWarpDir(dir));
  return event;
}

GameEvent *EventMapChange_CreateGridDefault(GSYS *gsys, Field *field, u16 zone, const VEC_Vec *pos, u32 dir) {
  return EventMapChange_CreateGrid(gsys, field, ZONE_CHANGE_PLAIN, zone, pos, dir);
}

// warpDir is stored as it comes, so unlike the dir of the creators above it must already be a warp
// direction. The destination is copied, and the direction in the caller's copy is left alone.
GameEvent *EventMapChange_CreateForFly(GSYS *gsys, Field *, u32, const ZoneSpawnInfo *destination, u16 warpDir) {
  SetPlayerSpecialState(GSYS_GetPlayerState(gsys), PLAYER_EXSTATE_NONE);
  GameEvent *event = NewVariant(gsys, EventMapChange_Callback, WARP_KIND_NONE, ZONE_CHANGE_FLY, 0);
  MapChangeRecord *r = Rec(GameEvent_GetData(event));
  r->destination = *destination;
  r->destination.direction = warpDir;
  // Done at creation, while the current spawn zone is still the one being left: the update
  // compares the two.
  GameData_UpdateEscapeRopeZone(r->gd, &r->destination);
  return event;
}

// The transition comes from the warp itself, and a season change is allowed. warpOffset holds the
// packed place within the warp, see ZoneWarp_CalcPosWeightBitsGrid, and travels on to the arrival.
GameEvent *EventMapChangeWarp_CreateFromEntity(GSYS *gsys, Field *, const ZoneWarp *warp, u16 warpOffset) {
  GameEvent *event = NewVariant(gsys, EventMapChangeWarp_Callback, GetWarpTransitionType(warp), ZONE_CHANGE_PLAIN, 1);
  MapChangeRecord *r = Rec(GameEvent_GetData(event));
  // A warp with this special destination has no fixed target: it leads to whatever
  // GameData_SetNextZone last stored, and warpOffset is not used.
  if (IsWarpDestId256(warp)) r->destination = *(const ZoneSpawnInfo *)GameData_GetNextZone(r->gd);
  else SetupWarpParamByWarp(warp, &r->destination, warpOffset);
  const auto *outbound = (const ZoneSpawnInfo *)GetOutboundWarpRememberSpawnInfo(r->gd);
  // Passing from a matrix 0 zone into one that is not saves the outbound spot as the escape rope's
  // target. The update that follows may replace it, so the order matters: for a hub destination
  // entered from elsewhere, the hub wins.
  if (GetIsZoneMatrix0(outbound->zone) && !GetIsZoneMatrix0(r->destination.zone))
    GameData_SetEscapeRopeZone(r->gd, outbound);
  GameData_UpdateEscapeRopeZone(r->gd, &r->destination);
  FieldStatus_SetBusyFlag(GameData_GetFieldStatus(r->gd), 2);
  return event;
}

GameEvent *EventMapChangeFakeWarp_Create(GSYS *gsys, Field *, u16 zone, const VEC_Vec *pos, u32 dir) {
  GameEvent *event = NewVariant(gsys, EventMapChangeFakeWarp_Callback, WARP_KIND_NONE, ZONE_CHANGE_PLAIN, 0);
  AtPosition(Rec(GameEvent_GetData(event)), zone, pos, ConvDirToWarpDir(dir));
  return event;
}

// The centre is copied into the record, so the caller's vector may go away. The arrival direction
// is fixed at warp direction 1.
GameEvent *EventMapChangeQuicksand_Create(GSYS *gsys, Field *, const VEC_Vec *centre, u16 zone, const VEC_Vec *pos) {
  GameEvent *event = NewVariant(gsys, EventMapChangeQuicksand_Callback, WARP_KIND_NONE, ZONE_CHANGE_PLAIN, 0);
  MapChangeRecord *r = Rec(GameEvent_GetData(event));
  r->quicksandCentre = *centre;
  AtPosition(r, zone, pos, 1);
  return event;
}

GameEvent *EventMapChangeDiveOut_Create(GSYS *gsys) {
  GameEvent *event = NewVariant(gsys, EventMapChangeDiveOut_Callback, WARP_KIND_NONE, ZONE_CHANGE_PLAIN, 0);
  MapChangeRecord *r = Rec(GameEvent_GetData(event));
  // Reads back what the dive in stored. That spot was saved with the direction the player then
  // faced, which is replaced below.
  r->destination = *(const ZoneSpawnInfo *)GameData_GetNextZone(r->gd);
  r->destination.kind = SPAWN_KIND_DIRECT;
  r->destination.direction = 2;
  return event;
}

// The dive out comes back where the dive in started.
GameEvent *EventMapChangeDiveIn_Create(GSYS *gsys, u16 zone) {
  PlayerState *state = GSYS_GetPlayerState(gsys);
  GameData *gd = GSYS_GetGameData(gsys);
  ZoneSpawnInfo here;
  // Must be taken before the change starts, while the player state still holds the zone and
  // position of the dive.
  CreateZoneChangeData(&here, state->zoneId, ConvDirToWarpDir(PlayerState_CalcDirection(state)), state->pos.x,
                       state->pos.y, state->pos.z);
  // There is one such slot, shared with warps of the special destination, the union room exit and
  // the escape rope near the ruins. Storing something else there during the dive would move the
  // place where the player surfaces.
  GameData_SetNextZone(gd, &here);
  GameEvent *event = NewVariant(gsys, EventMapChangeDiveIn_Callback, WARP_KIND_NONE, ZONE_CHANGE_PLAIN, 0);
  MapChangeRecord *r = Rec(GameEvent_GetData(event));
  // Under water the player starts at the zone's own spawn point, not below the spot where he
  // dived; only the direction is overridden.
  LoadZoneSpawnInfoCheckRail(&r->destination, zone);
  r->destination.direction = 1;
  return event;
}

// Differs from the other fixed creators in marking the record WARP_KIND_PAD.
GameEvent *EventMapChangeWarpPad_Create(GSYS *gsys, Field *, u16 zone, const VEC_Vec *pos, u32 dir) {
  GameEvent *event = NewVariant(gsys, EventMapChangeWarpPad_Callback, WARP_KIND_PAD, ZONE_CHANGE_PLAIN, 0);
  AtPosition(Rec(GameEvent_GetData(event)), zone, pos, ConvDirToWarpDir(dir));
  return event;
}

// Takes the field first and the system second, the reverse of the other creators.
GameEvent *EventMapChangeEscapeRope_Create(Field *, GSYS *gsys) {
  GameEvent *event = NewVariant(gsys, EventMapChangeEscapeRope_Callback, WARP_KIND_NONE, ZONE_CHANGE_PLAIN, 1);
  AdjustEscapeRopeSpawn(Rec(GameEvent_GetData(event)));
  return event;
}

GameEvent *EventMapChangeDig_Create(GSYS *gsys) {
  GameEvent *event = NewVariant(gsys, EventMapChangeDig_Callback, WARP_KIND_NONE, ZONE_CHANGE_PLAIN, 1);
  AdjustEscapeRopeSpawn(Rec(GameEvent_GetData(event)));
  return event;
}

// The target comes from the saved return location: its index gives the respawn zone, and that
// zone's spawn info gives the position.
GameEvent *EventMapChangeTeleport_Create(GSYS *gsys) {
  GameEvent *event = NewVariant(gsys, EventMapChangeTeleport_Callback, WARP_KIND_NONE, ZONE_CHANGE_PLAIN, 0);
  MapChangeRecord *r = Rec(GameEvent_GetData(event));
  LoadZoneSpawnInfoCheckRail(&r->destination, GetRespawnZoneMainZone(GetReturnLocationIdx(r->gd)));
  return event;
}

GameEvent *EventUnionRoomWarp_Create(GSYS *gsys, Field *) {
  GameEvent *event = NewVariant(gsys, EventUnionRoomWarp_Callback, WARP_KIND_NONE, ZONE_CHANGE_PLAIN, 0);
  // Fixed point with 12 fraction bits: 0xB8000 is 184 units and 0xF8000 is 248. With tiles of 16
  // units that is 11.5 and 15.5, the centres of tiles 11 and 15.
  const VEC_Vec at = {0xB8000, 0, 0xF8000};
  AtPosition(Rec(GameEvent_GetData(event)), UNION_ROOM_ZONE, &at, 1);
  return event;
}

GameEvent *EventMapChangeUnionRoomExit_Create(GSYS *gsys, Field *) {
  GameEvent *event = NewVariant(gsys, EventMapChangeUnionRoomExit_Callback, WARP_KIND_NONE, ZONE_CHANGE_PLAIN, 0);
  MapChangeRecord *r = Rec(GameEvent_GetData(event));
  // The way out leads to the stored next zone, so that has to hold the place outside the room when
  // this is created.
  r->destination = *(const ZoneSpawnInfo *)GameData_GetNextZone(r->gd);
  return event;
}

// Allocates a BlackoutWork, so NewVariant cannot be used. The respawn spot is fixed here, from the
// return location at the time of the blackout.
GameEvent *EventMapChangeBlackout_Create(GSYS *gsys) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventMapChangeBlackout_Callback, sizeof(BlackoutWork));
  auto *w = (BlackoutWork *)GameEvent_GetData(event);
  w->gsys = gsys;
  w->gd = GSYS_GetGameData(gsys);
  SetupTeleportZoneChange(GetReturnLocationIdx(w->gd), &w->respawn);
  return event;
}

// Keeps the rope's target right as the player moves. Into the hub from the gate, zone 136, it
// becomes the outbound spot; from any other zone outside the hub it becomes the hub's own spawn,
// zone 214; moving within the hub leaves it as it was. The cave rule comes last and overrides
// these.
void GameData_UpdateEscapeRopeZone(GameData *gd, const ZoneSpawnInfo *destination) {
  const auto *now = (const ZoneSpawnInfo *)GetGameDataNowSpawnZone(gd);
  const auto *outbound = (const ZoneSpawnInfo *)GetOutboundWarpRememberSpawnInfo(gd);
  if (GetZoneParentZone(destination->zone) == ESCAPE_ROPE_HUB) {
    if (now->zone == ESCAPE_ROPE_HUB_GATE) {
      GameData_SetEscapeRopeZone(gd, outbound);
    } else if (GetZoneParentZone(now->zone) != ESCAPE_ROPE_HUB) {
      ZoneSpawnInfo hub;
      LoadZoneSpawnInfoCheckRail(&hub, ESCAPE_ROPE_HUB);
      GameData_SetEscapeRopeZone(gd, &hub);
    }
  }
  // Leaving zone 158 for a zone that permits the escape rope makes the outbound spot the target,
  // even if the hub rule has just set another.
  if (now->zone == ESCAPE_ROPE_CAVE && GetZoneFlagsEnableEscapeRope(destination->zone))
    GameData_SetEscapeRopeZone(gd, outbound);
}

void GameData_AdjustPlayerStateOnDiveOut(GameData *gd) {
  PlayerState *state = GameData_GetPlayerState(gd);
  SetPlayerSpecialState(state, FieldPlayerState_GetExState(state) == PLAYER_EXSTATE_DIVE ? PLAYER_EXSTATE_SURF
                                                                                          : PLAYER_EXSTATE_NONE);
}

}  // namespace QZ_NS
