// The current zone's event file (background entities, people, warps and
// triggers) with its encounter table, the lookups the field, the scripts
// and the map changes run against it, and the warps' arrival places.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m1/arc.h"
#include "m1/field_actor.h"
#include "m1/field_rail.h"
#include "m1/heap.h"
#include "m1/player_save.h"

namespace QZ_NS {

// Keeps one zone's events at a time: EventData embeds the event file and the encounter data beside
// typed pointers and counts for four kinds of record. Position lookups come in grid and rail
// versions because a record's placement changes what its coordinate fields mean. Script checks
// also take an EventWork and give a script number, while warp lookups give an index that leads to
// the record and then to an arrival place.
struct EventWork;

enum : u32 {
  EVENT_DATA_ARC_ENTITIES = 125,
  EVENT_DATA_ARC_ENCOUNTERS = 126,
  EVENT_DATA_ARC_57 = 57,
  EVENT_FILE_MAX = 2440,
  EVENT_FILE_CLEAR_BYTES = 2176,
  EVENT_ENC_DATA_SIZE = 232,
  // Index lookups return u32, so a miss has to be compared with 0xFFFF, not with a 32-bit -1.
  EVENT_NONE = 0xFFFF,        // no script, no index
  TRIGGER_DIR_ANY = 9,
  TRIGGER_DIR_TOUCH = 6,
  BG_KIND_HIDDEN_ITEM = 2,
};

struct BGEntity {
  u16 script;
  u16 kind;
  u16 facing;
  u16 placement;  // 0 grid, otherwise rail
  // On a rail this is two halves, not one number: read as little-endian, rail 3 with front 5 is
  // 0x00050003, so arithmetic on the whole field is valid for grid entities only.
  s32 x;          // rail: u16 rail index, u16 front
  s32 z;          // rail: s16 side
  s32 height;
};
static_assert(sizeof(BGEntity) == 20);

struct ZoneWarp {
  u16 destZone;
  u16 destWarp;
  // One higher than the facings of demo3d_event.h, where up is 0 and right is 3: left is 3 here
  // but 2 there, so the two can't be compared directly.
  u8 direction;  // 1 up, 2 down, 3 left, 4 right
  u8 transition;
  u16 placement;  // 0 grid, 1 rail
  s16 x;          // rail: rail index
  s16 height;     // rail: front
  s16 z;          // rail: side
  u16 width;      // rail: front length
  u16 depth;      // rail: side length
  u16 mirror;     // rail only
};
static_assert(sizeof(ZoneWarp) == 20);

struct ZoneTrigger {
  u16 script;
  u16 value;
  u16 work;
  u16 direction;
  s16 placement;
  u16 x;       // rail: rail index
  u16 z;       // rail: front start
  // On a rail this is a start, not an extent, and must be read as signed: 0xFFFE means side -2,
  // and the side length is then in height.
  u16 width;   // rail: s16 side start
  u16 depth;   // rail: front length
  s16 height;  // rail: u16 side length
  u8 unused[2];
};
static_assert(sizeof(ZoneTrigger) == 22);

struct EventData {
  QJL_ArcTool *entityArc;
  QJL_ArcTool *encounterArc;
  QJL_ArcTool *arc57;
  s16 zone;
  u16 bgCount, personCount, warpCount, triggerCount;
  BGEntity *bgs;
  ZoneNPC *persons;
  ZoneWarp *warps;
  ZoneTrigger *triggers;
  s16 savedCounts[4];
  u32 encLoaded;
  u8 enc[EVENT_ENC_DATA_SIZE];
  const u8 *initScripts;
  // A load reuses this buffer, so records found earlier mustn't be kept across one. BGEntity has
  // s32 members, so using records in place needs the 4-byte alignment.
  alignas(4) u8 file[EVENT_FILE_MAX];
};

// Life and loading.
EventData *EventData_Create(HeapID heap);
void EventData_Free(EventData *ed);
void EventData_Reset(EventData *ed);
void EventData_Clear(EventData *ed);
// The season matters to the encounter table alone; the entity loaders take just the zone.
void EventData_LoadZone(EventData *ed, u16 zone, u8 season);
void EventData_LoadEntities(EventData *ed, u16 zone);
void LoadZoneEntities(EventData *ed, u16 zone);
void EventData_LoadEncData(EventData *ed, u16 zone, u32 season);
const u8 *GetZoneInitScrPointer(EventData *ed);
BOOL IsEncountDataLoaded(EventData *ed);
void *GetEncountData(EventData *ed);

// People.
const ZoneNPC *GetZoneNPCs(EventData *ed);
u32 GetZoneNPCsCount(EventData *ed);
void EventData_RemoveEntity(EventData *ed, u32 index);
void SetZoneNPCLocation(EventData *ed, u32 index, u16 direction, u16 x, FX_fx32 height, u16 z);
void SetZoneNPCMdlID(EventData *ed, u32 index, u16 objCode);
void SetZoneNPCSCRID(EventData *ed, u32 index, u16 script);

// Background entities.
void SetBGEntityLocation(EventData *ed, u32 index, s32 x, s32 height, s32 z);
u16 CheckProxyEntityEvent(EventData *ed, EventWork *ew, const VEC_Vec *pos, const RailLocation *loc, u32 facing);
u16 CheckProxyEntityEventGrid(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 facing);
u16 CheckProxyEntityEventRail(EventData *ed, EventWork *ew, const RailLocation *loc, u32 facing);

// Triggers.
const ZoneTrigger *FindTriggerAtPosGrid(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 direction);
u16 GetTriggerSCRIDAtPosGrid(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 direction);
const ZoneTrigger *FindQuicksandTrigger(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 direction);
const ZoneTrigger *FindCollidingZoneTriggerAtLocation(EventData *ed, EventWork *ew, const VEC_Vec *pos);
u16 GetSCRIDOfCollidingTriggerAtLocation(EventData *ed, EventWork *ew, const VEC_Vec *pos);
const ZoneTrigger *FindTriggerAtPosRail(EventData *ed, EventWork *ew, const RailLocation *loc);
u16 GetTriggerSCRIDAtPosRail(EventData *ed, EventWork *ew, const RailLocation *loc);
// Takes no EventWork, so unlike the script lookups it can't test a trigger's work against its
// value.
BOOL EventData_CheckTouchTriggerAtPos(EventData *ed, const VEC_Vec *pos);
BOOL CheckTriggerPositionMatchXYZ(const ZoneTrigger *t, const VEC_Vec *pos);
BOOL CheckTriggerPositionMatchXZ(const ZoneTrigger *t, const VEC_Vec *pos);
BOOL CheckTriggerPositionMatchRail(const ZoneTrigger *t, const RailLocation *loc);
void GetTriggerCenterPos(const ZoneTrigger *t, VEC_Vec *out);
u32 ConvDirToTriggerDir(u32 direction);

// Warps: the record.
const ZoneWarp *GetZoneWarpByID(EventData *ed, u32 index);
u32 GetWarpAtPosition(EventData *ed);
void EventData_DisableWarp(EventData *ed, u32 index);
// The warp's coordinates are s16, so what is stored must fit -32768 to 32767.
void SetZoneWarpLocation(EventData *ed, u32 index, s32 x, s32 height, s32 z);

// Warps: lookup and arrival.
u32 GetWarpIDByPlayerPos(EventData *ed, const VEC_Vec *pos);
u32 GetWarpIDByPlayerPosRail(EventData *ed, const RailLocation *loc);
BOOL CheckWarpPositionMatch(const ZoneWarp *warp, const VEC_Vec *pos);
BOOL CheckWarpPositionMatchRail(const ZoneWarp *warp, const RailLocation *loc);
BOOL CheckWarpDirectionMatch(const ZoneWarp *warp, u32 facing);
u32 ZoneWarp_GetDirection(const ZoneWarp *warp);
u32 GetWarpTransitionType(const ZoneWarp *warp);
BOOL IsWarpZoneOrWarpID0xFFFF(const ZoneWarp *warp);
BOOL IsWarpDestId256(const ZoneWarp *warp);
// Measured against the warp being left, the bits are later handed to the arrival calls, so the
// player's place across one warp can carry over to another of a different size.
u16 ZoneWarp_CalcPosWeightBitsGrid(const ZoneWarp *warp, const VEC_Vec *pos);
u16 ZoneWarp_CalcPosWeightBitsRail(const ZoneWarp *warp, const RailLocation *loc);
s16 CalcWarpTransferAddend(u16 bits, u32 direction, BOOL rail, u32 mirror, u32 length);
void GetGridWarpOutPos(const ZoneWarp *warp, u16 bits, VEC_Vec *out);
void GetRailWarpOutPos(const ZoneWarp *warp, u16 bits, RailLocation *out);
void ZoneWarp_GetCenterPosGrid(const ZoneWarp *warp, VEC_Vec *out);
// The index is looked up in the zone ed holds, so the destination's events must be loaded first.
BOOL SetupZoneWarpArrival(EventData *ed, ZoneSpawnInfo *out, u32 warpIndex, u16 bits);
void SetupWarpParamByWarp(const ZoneWarp *warp, ZoneSpawnInfo *out, u16 bits);

// Later units' services.
u32 GetHiddenItemEventFlagNoBySCRID(u32 script);
BOOL EncData_Load(void *out, QJL_ArcTool *archive, u32 zone, u32 season);

}  // namespace QZ_NS
