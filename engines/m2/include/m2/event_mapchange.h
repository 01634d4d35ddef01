// The player's moves from zone to zone while the field runs: one core event
// that closes the field, swaps the zone and opens it again, wrapped by the
// presentation of each cause (doors, fly, escape rope, dig, teleport, ...),
// and the game-data work a zone change does.
#pragma once
#include "base/qz_types.h"
#include "m2/fldeff_oneshot.h"
#include "fx/fx_vec.h"
#include "m2/game_system.h"
#include "m2/zone_data.h"

namespace QZ_NS {

struct Field;
struct FieldLensFlare;
struct FieldPlaceName;
struct EncSys;
struct EncEff;
struct GameCommSys;
struct EventData;
struct ZoneWarp;
struct VoskParty;
struct RailLocation;
struct FieldEffects;
struct FieldActor;
struct FldEffTask;

// These are the values for MapChangeParam::changeKind, which is a u8 like this enum.
enum : u8 {
  MAP_CHANGE_ORDINARY = 0,
  MAP_CHANGE_FLY = 1,
  MAP_CHANGE_ESCAPE = 2,
  MAP_CHANGE_TELEPORT = 3,
  MAP_CHANGE_UNION = 4,
};
// The four directions start at 1, so 0 names none of them, and the warp pad's transition number 5
// lies just outside their range. WARP_DEST_NEXT_ZONE is 256, which a u8 cannot hold: it would be
// cut to 0.
enum : u32 {
  WARP_DIR_UP = 1,
  WARP_DIR_DOWN = 2,
  WARP_DIR_LEFT = 3,
  WARP_DIR_RIGHT = 4,
  WARP_DEST_NEXT_ZONE = 256,
  WARP_PAD_TRANSITION = 5,
  ZONE_UNION_ROOM = 422,
  OVL_UNION_FIELD = 27,
  OVL_UNION_ROOM = 28,
  SCR_UNION_ROOM_EXIT = 2106,
  SCRIPT_HEAP_UNION = 21,
  ARC_ZONE_GIMMICKS = 102,
  AVENUE_WORK_ZONE_CHANGED = 8,
  AVENUE_PERSON_PARAM_TALKED = 38,
  AVENUE_ACTIVITY_VISIT = 24,
  AVENUE_INFO_SEASON = 5,
};

// Has its own system, game data, field, source zone and destination, separate from those of the
// MapChangeParam around it. A later change to one record does not reach the other, so both must be
// kept in step.
struct WarpSequenceParam {
  GameEvent *parent;
  GameSystem *system;
  GameData *gameData;
  Field *field;
  u32 departureType;
  u32 arrivalType;
  // Signed and 16 bits wide, while the functions here take zones as u32. A negative value is
  // sign-extended on the way: -1 arrives as 4294967295, not 65535.
  s16 srcZone;
  ZoneSpawnInfo dest;
  u32 exitEffect;
  u32 entranceEffect;
  u32 seasonChange;
  // Seasons are u8 here but u16 in MapChangeParam; an assignment from there keeps only the low 8
  // bits.
  u8 firstSeason;
  u8 newSeason;
  u32 musicChanged;
  u32 musicFadeOut;
  void *walkTask;
};

// The state of one zone change: where the player comes from, where they go, how they leave, and
// the season on either side. The destination and the warp sequence are held by value, so pointers
// to them are valid only while this record lives.
struct MapChangeParam {
  GameSystem *system;
  GameData *gameData;
  Field *field;
  s16 srcZone;
  ZoneSpawnInfo dest;
  u32 departureType;
  u8 changeKind;
  // Of the creation functions below, only the quicksand one takes a sand centre.
  VEC_Vec sandCentre;
  // The creators for a warp and for a rail change take an argument of this name;
  // EventMapChange_CreateGrid has none, so its callers cannot choose it.
  u32 seasonCheck;
  u32 seasonChanged;
  u16 oldSeason;
  u16 newSeason;
  WarpSequenceParam sequence;
  u32 lensFlareSuppressed;
};

// ---- creation
GameEvent *EventMapChangeWarp_CreateGrid(GameSystem *system, Field *field, u32 zone, const VEC_Vec *pos, u32 gridDir,
                                         u32 seasonCheck);
// The rail counterpart of the grid creator above: the place is given as a RailLocation instead of
// a vector, and the other arguments are the same.
GameEvent *EventMapChangeWarp_CreateRail(GameSystem *system, Field *field, u32 zone, const RailLocation *rail, u32 gridDir,
                                         u32 seasonCheck);
GameEvent *EventMapChangeWarp_CreateFromEntity(GameSystem *system, Field *field, ZoneWarp *warp, u32 subIndex);
// changeKind is a u32 here but a u8 in MapChangeParam and in the core's creator. Pass only
// MAP_CHANGE_ values: 256 cut to 8 bits would read as 0, the ordinary change.
GameEvent *EventMapChange_CreateGrid(GameSystem *system, Field *field, u32 changeKind, u32 zone, const VEC_Vec *pos,
                                     u32 gridDir);
GameEvent *EventMapChange_CreateGridDefault(GameSystem *system, Field *field, u32 zone, const VEC_Vec *pos, u32 gridDir);
GameEvent *EventMapChange_CreateRail(GameSystem *system, Field *field, u32 zone, const RailLocation *rail, u32 gridDir,
                                     u32 seasonCheck);
GameEvent *EventMapChange_CreateForFly(GameSystem *system, Field *field, u32 ignored, const ZoneSpawnInfo *spawn,
                                       u32 direction);
GameEvent *EventMapChangeEnding_Create(GameSystem *system, Field *field, u32 zone, const VEC_Vec *pos, u32 gridDir);
GameEvent *EventMapChangeFakeWarp_Create(GameSystem *system, Field *ignored, u32 zone, const VEC_Vec *pos, u32 gridDir);
GameEvent *EventMapChangeQuicksand_Create(GameSystem *system, Field *field, const VEC_Vec *sandCentre, u32 zone,
                                          const VEC_Vec *pos);
// Takes the field first and the system second, the reverse of its neighbours. The two pointer
// types are unrelated, so swapped arguments do not compile.
GameEvent *EventMapChangeEscapeRope_Create(Field *field, GameSystem *system);
// Takes no field, zone or position, so the caller has no say in the destination; the same goes for
// the teleport and dive-out creators below.
GameEvent *EventMapChangeDig_Create(GameSystem *system);
GameEvent *EventMapChangeTeleport_Create(GameSystem *system);
GameEvent *EventMapChangeDiveOut_Create(GameSystem *system);
GameEvent *EventMapChangeDiveIn_Create(GameSystem *system, u32 zone);
GameEvent *EventMapChangeWarpPad_Create(GameSystem *system, Field *ignored, u32 zone, const VEC_Vec *pos, u32 gridDir);
GameEvent *EventUnionRoomWarp_Create(GameSystem *system, Field *ignored);
GameEvent *EventMapChangeUnionRoomExit_Create(GameSystem *system, Field *field);
GameEvent *EventMapChangeBlackout_Create(GameSystem *system);
// The kind is passed beside the record although the record has a changeKind field too, so a caller
// has to mind both.
GameEvent *EventMapChangeCore_Create(MapChangeParam *param, u8 changeKind);
GameEvent *EventTessariWarpIn_Create(GameSystem *system, u32 zone, const VEC_Vec *position, u32 option);
// Unlike the creator above, which takes a zone and a position, this one wants a complete spawn
// record and the field.
GameEvent *EventTessariWarpIn_CreateCore(GameSystem *system, Field *field, const ZoneSpawnInfo *dest, u32 option,
                                         u32 unused);
GameEvent *EventTessariWarp_Create(GameSystem *system, Field *field, const ZoneSpawnInfo *spawn);
GameEvent *EventTessariWarp_CreateOut(GameSystem *system);
// Returns no event despite its name: the location goes into the record that out points to, which
// the caller must provide.
void EventTessariWarp_CreateReturnLocation(GameSystem *system, Field *field, ZoneSpawnInfo *out);

// ---- callbacks (the host's transition detection knows them)
BOOL EventMapChangeCore_Callback(GameEvent *event, int *seq, void *work);
// The callbacks share one signature and get their work untyped, so the compiler cannot notice a
// callback paired with another event's work. seq is passed by address, which lets a callback move
// its own state on between calls.
BOOL EventMapChangeWarp_Callback(GameEvent *event, int *seq, void *work);
BOOL EventMapChange_Callback(GameEvent *event, int *seq, void *work);
BOOL EventMapChangeEnding_Callback(GameEvent *event, int *seq, void *work);
BOOL EventMapChangeFakeWarp_Callback(GameEvent *event, int *seq, void *work);
BOOL EventMapChangeQuicksand_Callback(GameEvent *event, int *seq, void *work);
BOOL EventMapChangeEscapeRope_Callback(GameEvent *event, int *seq, void *work);
BOOL EventMapChangeDig_Callback(GameEvent *event, int *seq, void *work);
BOOL EventMapChangeTeleport_Callback(GameEvent *event, int *seq, void *work);
BOOL EventMapChangeDiveOut_Callback(GameEvent *event, int *seq, void *work);
BOOL EventMapChangeDiveIn_Callback(GameEvent *event, int *seq, void *work);
BOOL EventMapChangeWarpPad_Callback(GameEvent *event, int *seq, void *work);
BOOL EventUnionRoomWarp_Callback(GameEvent *event, int *seq, void *work);
BOOL EventMapChangeUnionRoomExit_Callback(GameEvent *event, int *seq, void *work);
BOOL EventMapChangeBlackout_Callback(GameEvent *event, int *seq, void *work);
BOOL EventTessariWarpIn_Callback(GameEvent *event, int *seq, void *work);
BOOL EventTessariWarp_Callback(GameEvent *event, int *seq, void *work);

// ---- the work of the events
void InitMapChangeEvent(MapChangeParam *param, GameSystem *system);
void EventMapChange_LoadSeasons(MapChangeParam *param);
// The parent is passed separately because MapChangeParam has no event of its own outside
// sequence.parent.
void EventMapChange_SetupWarpSequenceOut(MapChangeParam *param, GameEvent *parent);
void EventMapChange_SetupWarpSequenceIn(MapChangeParam *param, GameEvent *parent);
// Changes the spawn record in place, so a caller that still needs the original must copy it first.
// The function below only reads its record.
void AdjustEscapeRopeSpawn(GameData *gd, ZoneSpawnInfo *spawn);
void GameData_UpdateEscapeRopeZone(GameData *gd, const ZoneSpawnInfo *dest);
void GameData_AdjustPlayerStateOnDiveOut(GameData *gd);
// The destination comes before the source. Both are u32, so swapped arguments would compile
// without a word; FieldLensFlare_DecideForZoneTransit uses the same order.
void GameData_UpdateZoneChangeFlag(GameData *gd, u32 destZone, u32 srcZone);
void GameData_UpdatePartyForTimeOfDay(GameData *gd);
void GameData_DeleteAllActors(GameData *gd);
void FieldMapControl_DeleteAllActors(GameSystem *system);
void FieldMapControl_LoadBlackoutZone(GameSystem *system, ZoneSpawnInfo *spawn);
void Field_SetPlayerHidden(Field *field, u32 hidden);
// The result comes back through id and success through the return value, so test the latter before
// using id.
BOOL ZoneGimmickRows_Find(const u8 *rows, u32 size, u32 zone, u16 *id);

// ---- services of other units these events call
void FieldLensFlare_DecideForZoneTransit(FieldLensFlare *flare, u32 destZone, u32 currentZone, u32 fogIndex);
void FieldLensFlare_RequestStart(FieldLensFlare *flare);
void EffectEncount_SetEffectPaused(EncSys *encount, u32 on);
void GameBeacon_SetZone(u32 zone, GameData *gd);
void ShutdownFollowWork(GameData *gd);
void PlaceName_OnZoneChange(FieldPlaceName *placeName, u32 zone);
void UnionMain_Boot(GameSystem *system);
BOOL EventTessariWarpIn_CheckAllowed(GameSystem *system);
void GameCommSys_ClearCounter(GameCommSys *comm);
void EncEff_StartEvent(EncEff *effect, GameEvent *event, u32 id);
void BeginForcePlaceNameDisp(FieldPlaceName *placeName, u32 zone);

} // namespace QZ_NS
