// The map change core: a variant event owns the record and chains the
// core, which closes the field with its music playing, frees the zone's
// actors, applies a season change, loads and spawns the destination and
// opens the field again.
#include "m1/event_data.h"
#include "m1/event_mapchange.h"

#include "m1/actor_save.h"
#include "m1/area_data.h"
#include "m1/field_map_control.h"
#include "m1/field_player_grid.h"
#include "m1/field_snd_event.h"
#include "m1/field_status.h"
#include "m1/field_transition.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/play_time.h"
#include "m1/zone_data.h"

namespace QZ_NS {

namespace {

// Moves the player between zones in steps driven by one MapChangeRecord. A variant event fills the
// record through InitMapChangeEvent, sets the destination and chains EventMapChangeCore, which
// holds only a pointer to it, so the record must outlive the core. The core closes the field, ends
// the link where the destination forbids it, swaps the zone, reopens the field and waits for its
// sound. The warp sequence is prepared twice, once for the way out and again after the core for
// the way in.
enum : int { CORE_CLOSE, CORE_STOP_COMM, CORE_WAIT_COMM, CORE_SWAP, CORE_OPEN, CORE_WAIT_SOUND, CORE_DONE };

// Fields between the close and the open: only the game data stays.
void SwapZone(MapChangeRecord *r) {
  GSYS *gsys = r->gsys;
  GameData *gd = r->gd;
  const u16 zone = r->destination.zone;
  FieldMapControl_DeleteAllActors(gsys);
  // Both flags are needed: EventMapChange_LoadSeasons sets only seasonPending, and the variant
  // decides whether a change is allowed. The season is set before the zone load below, so the load
  // starts with the new one in the game data.
  if (r->seasonAllowed && r->seasonPending) {
    GameData_SetSeason(gd, (u8)r->newSeason);
    TransformVsVoskPartyBySeason(gd, GameData_GetParty(gd), r->newSeason);
    GameData_UpdatePartyForTimeOfDay(gd);
  }
  FieldMapControl_LoadZone(gsys, zone);
  FieldMapControl_InitSpawn(gsys, &r->destination);
  // Entering the union room is the one kind of change that isn't passed to the beacon.
  if (r->zoneChangeKind != ZONE_CHANGE_UNION_ROOM) GameBeacon_SetZone(zone, gd);
  switch (r->zoneChangeKind) {
    case ZONE_CHANGE_FLY: ZoneChange_OnFly(gd, zone); break;
    case ZONE_CHANGE_ESCAPE: ZoneChange_OnEscape(gd, zone); break;
    case ZONE_CHANGE_TELEPORT: ZoneChange_OnTeleport(gd, zone); break;
    default: break;
  }
  Intrude_OnZoneChange(GSYS_GetGameCommSystem(gsys));
}

void SetupWarpSequence(MapChangeRecord *r, GameEvent *parent) {
  const u16 from = r->sourceZone, to = r->destination.zone;
  const u32 banner = r->seasonAllowed && r->seasonPending ? 1 : 0;
  // The whole structure is rebuilt, but arrivalKind, musicChanged and musicFaded are read from the
  // old one first and so carry over. The banner is asked for only when a season change is both
  // allowed and pending.
  r->warp = {parent,          r->gsys,      r->gd,
             r->field,        r->transitionKind, r->warp.arrivalKind,
             from,            r->destination,    GetOutTransitionTypeBetweenZones(from, to),
             GetInTransitionTypeBetweenZones(from, to), banner, (u8)Season_GetNext(r->oldSeason),
             (u8)r->newSeason, r->warp.musicChanged, r->warp.musicFaded};
}

}  // namespace

BOOL GameData_GetSeasons(GameData *gd, u32 *current, u32 *next) {
  *current = GameData_GetSeason(gd);
  *next = GameData_IsForceSeasonSync(gd) ? *current : Season_GetRealTime();
  // With season sync forced, next equals current, so the result is FALSE.
  return *current != *next;
}

// Leaves destination and transitionKind unset, so the caller fills them in afterwards.
// seasonAllowed has to be set after this call too, as it is cleared here.
void InitMapChangeEvent(MapChangeRecord *record, GSYS *gsys) {
  record->gsys = gsys;
  record->gd = GSYS_GetGameData(gsys);
  record->field = (Field *)GSYS_GetField(gsys);
  // With no field open, the zone comes from the saved player state instead.
  record->sourceZone = record->field ? Field_GetPlayerStateZoneID(record->field) : GSYS_GetPlayerState(gsys)->zoneId;
  record->seasonAllowed = record->seasonPending = 0;
  record->oldSeason = record->newSeason = GameData_GetSeason(record->gd);
  EffectEncount_SetEffectPaused(record->field ? Field_GetEncountSystem(record->field) : nullptr, TRUE);
}

GameEvent *EventMapChangeCore_Create(MapChangeRecord *record, u8 zoneChangeKind) {
  record->zoneChangeKind = zoneChangeKind;
  GameEvent *event = GameEvent_Create(record->gsys, nullptr, EventMapChangeCore, sizeof(MapChangeRecord *));
  *(MapChangeRecord **)GameEvent_GetData(event) = record;
  return event;
}

int EventMapChangeCore(GameEvent *event, int *step, void *work) {
  MapChangeRecord *r = *(MapChangeRecord **)work;
  GameCommSys *comm = GSYS_GetGameCommSystem(r->gsys);
  switch (*step) {
    case CORE_CLOSE:
      FieldStatus_SetBusyFlag(GameData_GetFieldStatus(r->gd), 2);
      GameEvent_ChainNext(event, EventFieldCloseKeepSound_Create(r->gsys, r->field));
      *step = CORE_STOP_COMM;
      return GAME_EVENT_CONTINUE;
    case CORE_STOP_COMM: {
      const u32 boot = GameCommSys_BootCheck(comm);
      // A link in any other state, or a destination that allows it, goes straight to the swap;
      // only a requested exit has to be waited for.
      if (IsZoneGameCommDisabled(r->destination.zone) && (boot == 1 || boot == 2)) {
        GameCommSys_ExitReq(comm);
        *step = CORE_WAIT_COMM;
      } else {
        *step = CORE_SWAP;
      }
      return GAME_EVENT_CONTINUE;
    }
    case CORE_WAIT_COMM:
      // Until the link reports 0 the step stays the same, so the next call asks again.
      if (GameCommSys_BootCheck(comm) == 0) *step = CORE_SWAP;
      return GAME_EVENT_CONTINUE;
    case CORE_SWAP:
      // No field exists from here to the open.
      r->field = nullptr;
      SwapZone(r);
      *step = CORE_OPEN;
      return GAME_EVENT_CONTINUE;
    case CORE_OPEN:
      GameEvent_ChainNext(event, EventFieldOpen_Create(r->gsys));
      *step = CORE_WAIT_SOUND;
      return GAME_EVENT_CONTINUE;
    case CORE_WAIT_SOUND:
      // The swap cleared the pointer, and the field just opened is a new object, so it is fetched
      // again.
      r->field = (Field *)GSYS_GetField(r->gsys);
      GameEvent_ChainNext(event, EventWaitFieldSound_Create(r->gsys));
      *step = CORE_DONE;
      return GAME_EVENT_CONTINUE;
    default:
      // Refreshed once more at the end, so the record's owner finds the current field when the
      // core finishes.
      r->field = (Field *)GSYS_GetField(r->gsys);
      return GAME_EVENT_FINISHED;
  }
}

void EventMapChange_LoadSeasons(MapChangeRecord *record) {
  u32 current, next;
  GameData_GetSeasons(record->gd, &current, &next);
  const HeapID heap = record->field ? Field_GetHeapID(record->field) : (HeapID)4;
  // The area data is loaded only to ask whether the destination is outdoors and is freed at once.
  AreaData *area = AreaData_Create(heap, ZoneData_GetAreaID(record->destination.zone), current);
  const BOOL exterior = AreaData_IsExterior(area);
  AreaData_Free(area);
  // For an indoor destination the season flags stay as they were, so the new season isn't applied
  // by this map change.
  if (next != current && exterior) {
    record->seasonPending = 1;
    record->oldSeason = (u16)current;
    record->newSeason = (u16)next;
  }
}

void EventMapChange_SetupWarpSequenceOut(MapChangeRecord *record, GameEvent *parent) {
  SetupWarpSequence(record, parent);
  // Cleared after the set-up because SetupWarpSequence copies the old music flags over. The way in
  // doesn't clear them and so still sees what was recorded on the way out.
  record->warp.musicChanged = record->warp.musicFaded = 0;
}

// Reads the new zone's warps, so it runs after the core.
void EventMapChange_SetupWarpSequenceIn(MapChangeRecord *record, GameEvent *parent) {
  SetupWarpSequence(record, parent);
  // A direct spawn names no warp to look up, so its arrival kind is 0.
  record->warp.arrivalKind =
      record->destination.kind == SPAWN_KIND_DIRECT
          ? 0
          : GetWarpTransitionType(GetZoneWarpByID(GameData_GetEventData(record->gd), (u32)record->destination.warp));
}

}  // namespace QZ_NS
