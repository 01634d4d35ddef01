// The current zone's entities (background events, persons, warps and
// triggers) read from archive 126, its wild encounter record and initial
// scripts, with the lookups the field, the map changes and the scripts use.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "m2/arc.h"
#include "m2/heap.h"
#include "m2/services.h"
#include "m2/zone_data.h"

namespace QZ_NS {

enum : u32 {
  EVENT_DATA_SIZE = 2776,
  ENTITY_FILE_MAX = 2440,
  ENTITY_CLEAR_BYTES = 2176,
  ENC_DATA_SIZE = 232,
  TRIGGER_ANY_DIRECTION = 8,
  SCRID_NONE = 0xFFFF,
  WARP_ID_NONE = 0xFFFF,
};

struct BGEntity {
  u16 script;
  u16 kind;
  u16 facing;
  u16 form;
  s32 a;  // grid x in tiles; rail: s16 line, s16 front
  s32 b;  // grid z in tiles; rail: s16 side
  s32 height;
};
static_assert(sizeof(BGEntity) == 20, "the background event");

struct PersonEntity {
  u16 id;
  u16 objCode;
  u16 movement;
  u16 eventType;
  u16 spawnFlag;
  u16 script;
  u16 direction;
  u16 param[3];
  u16 areaWidth;
  u16 areaHeight;
  u32 form;
  u16 x;
  u16 z;
  s32 height;
};
static_assert(sizeof(PersonEntity) == 36, "the person");

struct ZoneWarp {
  u16 destZone;
  u16 destWarp;
  u8 side;
  u8 transition;
  u16 form;
  s16 x;  // rail: line
  s16 height;  // rail: front start
  s16 z;  // rail: side start
  u16 width;  // rail: front extent
  u16 depth;  // rail: side extent
  u16 mirror;
};
static_assert(sizeof(ZoneWarp) == 20, "the warp");

struct ZoneTrigger {
  u16 script;
  u16 value;
  u16 work;
  u16 kind;
  u16 form;
  u16 x;  // rail: line
  u16 z;  // rail: front start
  u16 width;  // rail: s16 side start
  u16 depth;  // rail: front extent
  s16 height;  // rail: side extent
  u8 unused[2];
};
static_assert(sizeof(ZoneTrigger) == 22, "the trigger");

// A place on the rail system.
struct RailLocation {
  u16 line;
  u8 kind;
  u8 direction;
  s16 side;
  s16 front;
};
static_assert(sizeof(RailLocation) == 8, "the rail location");

struct EventData {
  u8 unused0[8];
  QJL_ArcTool *entityArc;
  QJL_ArcTool *encounterArc;
  QJL_ArcTool *arc56;
  u16 zone;
  u16 bgCount, personCount, warpCount, triggerCount;
  u8 unused42[6];
  BGEntity *bgs;
  PersonEntity *persons;
  ZoneWarp *warps;
  ZoneTrigger *triggers;
  u16 savedCounts[4];
  u32 encLoaded;
  u8 enc[ENC_DATA_SIZE];
  u8 unused324[4];
  const u8 *initScripts;
  alignas(8) u8 file[ENTITY_FILE_MAX];
};
static_assert(sizeof(EventData) == EVENT_DATA_SIZE && offsetof(EventData, bgs) == 48 &&
                  offsetof(EventData, savedCounts) == 80 && offsetof(EventData, enc) == 92 &&
                  offsetof(EventData, initScripts) == 328 && offsetof(EventData, file) == 336,
              "the zone event data");

EventData *EventData_Create(HeapID heap);
void EventData_Free(EventData *ed);
void EventData_Clear(EventData *ed);
void EventData_Reset(EventData *ed);
void EventData_LoadZone(EventData *ed, u32 zone, u32 season);
void EventData_LoadEntities(EventData *ed, u32 zone);
void LoadZoneEntities(EventData *ed, u32 zone);
// The entities of a file already in memory: refused (no lists) when it is
// larger than the record's area or its lists run past its end.
BOOL EventData_SetEntityFile(EventData *ed, const void *file, u32 length);
void EventData_LoadEncData(EventData *ed, u32 zone, u32 season);
const u8 *GetZoneInitScrPointer(EventData *ed);
BOOL IsEncountDataLoaded(EventData *ed);
void *GetEncountData(EventData *ed);

u16 GetWarpAtPosition(EventData *ed, const VEC_Vec *pos);
u16 GetWarpIDByPlayerPos(EventData *ed, const VEC_Vec *pos, u32 direction);
u16 GetWarpIDByPlayerPosRail(EventData *ed, const RailLocation *loc);
ZoneWarp *GetZoneWarpByID(EventData *ed, u32 index);
u32 GetWarpTransitionType(const ZoneWarp *warp);
BOOL IsWarpDestId256(const ZoneWarp *warp);
BOOL IsWarpZoneOrWarpID0xFFFF(const ZoneWarp *warp);
u32 ZoneWarp_GetDirection(const ZoneWarp *warp);
BOOL CheckWarpDirectionMatch(const ZoneWarp *warp, u32 direction);
BOOL CheckWarpPositionMatch(const ZoneWarp *warp, const VEC_Vec *pos);

ZoneTrigger *FindTriggerAtPosGrid(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 direction);
ZoneTrigger *FindQuicksandTrigger(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 direction);
ZoneTrigger *FindCollidingZoneTriggerAtLocation(EventData *ed, EventWork *ew, const VEC_Vec *pos);
ZoneTrigger *FindTriggerAtPosRail(EventData *ed, EventWork *ew, const RailLocation *loc);
u16 GetTriggerSCRIDAtPosGrid(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 direction);
u16 GetSCRIDOfCollidingTriggerAtLocation(EventData *ed, EventWork *ew, const VEC_Vec *pos);
u16 GetTriggerSCRIDAtPosRail(EventData *ed, EventWork *ew, const RailLocation *loc);
u32 ConvDirToTriggerDir(u32 direction);
BOOL CheckTriggerPositionMatchXYZ(const ZoneTrigger *trigger, const VEC_Vec *pos);
BOOL CheckTriggerPositionMatchXZ(const ZoneTrigger *trigger, const VEC_Vec *pos);

u16 CheckProxyEntityEvent(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 direction);
u16 CheckProxyEntityEventGrid(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 direction);
u16 CheckProxyEntityEventRail(EventData *ed, EventWork *ew, const RailLocation *loc, u32 direction);
BGEntity *GetZoneProxiesAndCount(EventData *ed, u32 *count);
PersonEntity *GetZoneNPCs(EventData *ed);
u32 GetZoneNPCsCount(EventData *ed);
void GetBGEntityCenterPosGrid(const BGEntity *bg, VEC_Vec *out);
void GetBGEntityPosRail(const BGEntity *bg, RailLocation *out);
// Whether a grid background event lies at a grid position (its tile, and
// its height within 2 units), or a rail one at a rail location.
BOOL CheckBGPositionMatchGrid(const BGEntity *bg, const VEC_Vec *pos);
BOOL CheckBGPositionMatchRail(const BGEntity *bg, const RailLocation *loc);
void GetTriggerCenterPos(const ZoneTrigger *trigger, VEC_Vec *out);

void SetBGEntityLocation(EventData *ed, u32 index, s32 x, s32 height, s32 z);
void SetZoneWarpLocation(EventData *ed, u32 index, s32 x, s32 height, s32 z);
void SetZoneNPCLocation(EventData *ed, u32 index, u16 direction, u16 x, s32 height, u16 z);
void SetZoneNPCMdlID(EventData *ed, u32 index, u16 objCode);
void SetZoneNPCSCRID(EventData *ed, u32 index, u16 script);

u32 ZoneWarp_CalcPosWeightBitsGrid(const ZoneWarp *warp, const VEC_Vec *pos);
u32 ZoneWarp_CalcPosWeightBitsRail(const ZoneWarp *warp, const RailLocation *loc);
BOOL SetupZoneWarpArrival(EventData *ed, ZoneSpawnInfo *info, u32 warpIndex, u32 code);
void SetupWarpParamByWarp(const ZoneWarp *warp, ZoneSpawnInfo *info, u16 value);
void GetGridWarpOutPos(const ZoneWarp *warp, u32 code, VEC_Vec *out);
void GetRailWarpOutPos(const ZoneWarp *warp, u32 code, RailLocation *out);
s32 CalcWarpTransferAddend(u32 code, u32 direction, BOOL rail, u32 rule, u32 width);

void CityState_Init(u16 *state);
u32 CityState_ApplyVersionZones(u16 *state);
BOOL IsEntranceCameraTransition(u32 kind);

// ---- services of later units
u32 GetHiddenItemEventFlagNoBySCRID(u32 script);
BOOL EncData_Load(void *out, QJL_ArcTool *archive, u32 zone, u32 season);

} // namespace QZ_NS
