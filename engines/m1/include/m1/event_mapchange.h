// Map changes: the record every variant event owns, the core that closes
// the field, swaps the zone and opens it again, and the variants' creators.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/game_system.h"
#include "m1/player_save.h"
#include "m1/intrude_access.h"

namespace QZ_NS {

struct Field;
struct GameData;
struct ZoneWarp;

// Two sets of values share this enum. The zone change kinds run from 0 to 4 and fit the record's
// u8 field; the warp values are separate, and WARP_KIND_NONE equals ZONE_CHANGE_PLAIN, so a bare 0
// does not tell which set it came from.
enum : u32 {
  ZONE_CHANGE_PLAIN = 0,
  ZONE_CHANGE_FLY = 1,
  ZONE_CHANGE_ESCAPE = 2,
  ZONE_CHANGE_TELEPORT = 3,
  ZONE_CHANGE_UNION_ROOM = 4,
  WARP_KIND_NONE = 0,
  WARP_KIND_PAD = 5,
  // Needs at least 16 bits: stored in a u8 such as zoneChangeKind, 256 would become 0.
  WARP_DEST_NEXT_ZONE = 256,
};

// What the warp sequences read of a map change.
struct WarpSequenceParams {
  GameEvent *parent;
  GSYS *gsys;
  GameData *gd;
  Field *field;
  u32 exitKind, arrivalKind;
  u16 sourceZone;
  // Held by value, so the params carry their own destination rather than pointing at a caller's
  // struct.
  ZoneSpawnInfo destination;
  u32 outType, inType;
  u32 seasonBanner;
  // Bytes here but u16 in MapChangeRecord and u32 in GameData_GetSeasons, so seasons are copied
  // between them by value, not through a shared pointer.
  u8 nextSeason, newSeason;
  // Left by the out half for later, so it lasts only while nothing clears the params in between.
  u32 musicChanged;  // the out half asked for the new zone's music
  u32 musicFaded;    // the out half faded the music out
};

// The warp params are embedded here, so a pointer to them is good only as long as the record
// lives; the record must outlast any child event still using it.
struct MapChangeRecord {
  GSYS *gsys;
  GameData *gd;
  Field *field;
  u16 sourceZone;
  ZoneSpawnInfo destination;
  u32 transitionKind;
  u8 zoneChangeKind;
  VEC_Vec quicksandCentre;
  u32 seasonAllowed, seasonPending;
  // Do not pass these addresses to GameData_GetSeasons: it writes through u32 pointers, and four
  // bytes written at oldSeason would run over newSeason too. Read into u32 locals first, then
  // narrow.
  u16 oldSeason, newSeason;
  WarpSequenceParams warp;
};

// Receives only the game system, so whatever sets one variant apart, such as its destination or
// transition kind, has to come from that variant's creator.
void InitMapChangeEvent(MapChangeRecord *record, GSYS *gsys);
// Works on the caller's record, which lets one core serve variants that differ only in what they
// play before and after it.
GameEvent *EventMapChangeCore_Create(MapChangeRecord *record, u8 zoneChangeKind);
int EventMapChangeCore(GameEvent *event, int *step, void *work);
void EventMapChange_LoadSeasons(MapChangeRecord *record);
// Prepares the record's warp params for leaving; EventWarpSequence_CreateOut takes them as its
// single argument, so this has to come first.
void EventMapChange_SetupWarpSequenceOut(MapChangeRecord *record, GameEvent *parent);
void EventMapChange_SetupWarpSequenceIn(MapChangeRecord *record, GameEvent *parent);

// The variants' callbacks: the port's transition probe knows them by identity.
int EventMapChangeWarp_Callback(GameEvent *event, int *step, void *work);
// Two variants sharing one callback would look the same to that probe, so a new variant needs a
// function of its own.
int EventMapChange_Callback(GameEvent *event, int *step, void *work);
int EventMapChangeFakeWarp_Callback(GameEvent *event, int *step, void *work);
int EventMapChangeQuicksand_Callback(GameEvent *event, int *step, void *work);
int EventMapChangeDiveOut_Callback(GameEvent *event, int *step, void *work);
int EventMapChangeDiveIn_Callback(GameEvent *event, int *step, void *work);
int EventMapChangeWarpPad_Callback(GameEvent *event, int *step, void *work);
int EventMapChangeEscapeRope_Callback(GameEvent *event, int *step, void *work);
int EventMapChangeDig_Callback(GameEvent *event, int *step, void *work);
int EventMapChangeTeleport_Callback(GameEvent *event, int *step, void *work);
int EventMapChangeUnionRoomExit_Callback(GameEvent *event, int *step, void *work);
int EventUnionRoomWarp_Callback(GameEvent *event, int *step, void *work);
int EventMapChangeBlackout_Callback(GameEvent *event, int *step, void *work);

// The variants.
GameEvent *EventMapChangeWarp_CreateGrid(GSYS *gsys, Field *field, u16 zone, const VEC_Vec *pos, u32 dir,
                                         u32 seasonAllowed);
// A rail place is given as u16 components instead of a VEC_Vec; the array carries no length, so
// the caller must supply a complete rail position.
GameEvent *EventMapChangeWarp_CreateRail(GSYS *gsys, Field *field, u16 zone, const u16 *railPos, u32 dir,
                                         u32 seasonAllowed);
GameEvent *EventMapChange_CreateRail(GSYS *gsys, Field *field, u16 zone, const u16 *railPos, u32 dir,
                                     u32 seasonAllowed);
// The zone change kind comes before the zone here, where the rail creator has the zone directly.
// Both are integers, so swapped arguments still compile.
GameEvent *EventMapChange_CreateGrid(GSYS *gsys, Field *field, u8 zoneChangeKind, u16 zone, const VEC_Vec *pos,
                                     u32 dir);
GameEvent *EventMapChange_CreateGridDefault(GSYS *gsys, Field *field, u16 zone, const VEC_Vec *pos, u32 dir);
GameEvent *EventMapChange_CreateForFly(GSYS *gsys, Field *field, u32 unused, const ZoneSpawnInfo *destination,
                                       u16 warpDir);
GameEvent *EventMapChangeWarp_CreateFromEntity(GSYS *gsys, Field *field, const ZoneWarp *warp, u16 warpOffset);
GameEvent *EventMapChangeFakeWarp_Create(GSYS *gsys, Field *unused, u16 zone, const VEC_Vec *pos, u32 dir);
// The two points belong to different zones: the centre is where the sand pulls the player in, and
// pos is the arrival place in the new zone.
GameEvent *EventMapChangeQuicksand_Create(GSYS *gsys, Field *field, const VEC_Vec *centre, u16 zone,
                                          const VEC_Vec *pos);
// Takes no zone, unlike the dive in, so the destination has to be found through the game system.
GameEvent *EventMapChangeDiveOut_Create(GSYS *gsys);
GameEvent *EventMapChangeDiveIn_Create(GSYS *gsys, u16 zone);
GameEvent *EventMapChangeWarpPad_Create(GSYS *gsys, Field *unused, u16 zone, const VEC_Vec *pos, u32 dir);
// The field comes first here, the reverse of the other creators that take both pointers.
GameEvent *EventMapChangeEscapeRope_Create(Field *field, GSYS *gsys);
GameEvent *EventMapChangeDig_Create(GSYS *gsys);
GameEvent *EventMapChangeTeleport_Create(GSYS *gsys);
GameEvent *EventUnionRoomWarp_Create(GSYS *gsys, Field *unused);
GameEvent *EventMapChangeUnionRoomExit_Create(GSYS *gsys, Field *field);
GameEvent *EventMapChangeBlackout_Create(GSYS *gsys);
void GameData_UpdateEscapeRopeZone(GameData *gd, const ZoneSpawnInfo *destination);
void GameData_AdjustPlayerStateOnDiveOut(GameData *gd);

// Of the game data: the stored season and, unless the season is coupled,
// the real clock's; 1 when they differ.
BOOL GameData_GetSeasons(GameData *gd, u32 *current, u32 *next);

// The field events' side of a map change.
void EffectEncount_SetEffectPaused(void *encountSystem, BOOL paused);
// Untyped like the first parameter of EffectEncount_SetEffectPaused, so the compiler cannot catch
// a wrong pointer passed between them.
void *Field_GetEncountSystem(Field *field);
void ZoneChange_OnFly(GameData *gd, u32 zone);
void ZoneChange_OnEscape(GameData *gd, u32 zone);
void ZoneChange_OnTeleport(GameData *gd, u32 zone);
GameEvent *EventWarpSequence_CreateOut(WarpSequenceParams *params);
GameEvent *EventWarpSequence_CreateIn(WarpSequenceParams *params);
GameEvent *EventQuicksandDrawIn_Create(GameEvent *parent, GSYS *gsys, Field *field, const VEC_Vec *centre);
GameEvent *EventQuicksandArrive_Create(GameEvent *parent, GSYS *gsys, Field *field);
GameEvent *EventDig_CreateRisingSpin(GameEvent *parent, GSYS *gsys, Field *field);
GameEvent *EventPlayerSpinDown_Create(GameEvent *parent, GSYS *gsys, Field *field);
GameEvent *EventEscapeRope_Create(GameEvent *parent, GSYS *gsys, Field *field, u32 seasonPending);
GameEvent *EventDig_Create(GameEvent *parent, GSYS *gsys, Field *field, u32 seasonPending);
// Beyond the pending flag this takes both seasons; the record's u16 values widen to u32 in the
// call.
GameEvent *EventQuicksandArrive_CreateSpinZoom(GameEvent *parent, GSYS *gsys, Field *field, u32 seasonPending,
                                               u32 oldSeason, u32 newSeason);
GameEvent *EventQuicksandArrive_CreateSpinZoomAlt(GameEvent *parent, GSYS *gsys, Field *field, u32 seasonPending,
                                                  u32 oldSeason, u32 newSeason);
GameEvent *EventTeleportEffect_Create(GameEvent *parent, GSYS *gsys, Field *field, u32 kind);
GameEvent *EventQuicksandArrive_CreateSpinZoomSmoke(GameEvent *parent, GSYS *gsys, Field *field);
GameEvent *EventQuicksandArrive_CreateMoveAnime(GameEvent *parent, GSYS *gsys, Field *field);
void SetupTeleportZoneChange(u32 index, ZoneSpawnInfo *out);
u16 GetRespawnZoneMainZone(u32 index);
// No ZONE_CHANGE value stands for a blackout, so this hook cannot be picked from zoneChangeKind as
// the fly, escape and teleport ones can.
void ZoneChange_OnBlackout(GameData *gd, u32 zone);
void UnionRoom_BootComm(GSYS *gsys);
void PlaceName_OnZoneChange(void *placeName, u32 zone);

}  // namespace QZ_NS
