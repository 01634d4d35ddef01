// Respawn and teleport points, map-replace events, trainer script numbers
// and the flags of beaten trainers.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct GameData;
struct GameEvent;
struct EventWork;
struct ZoneSpawnInfo;

enum : u32 {
  RESPAWN_LOCATIONS = 82,
  RESPAWN_LEAGUE_LOCATION = 1,
  RESPAWN_IS_LOCATION = 1 << 0,
  RESPAWN_DISCOVER_ON_TOWN = 1 << 1,
  REBATTLE_TRAINERS = 12,
  TRAINER_SCRID_FIRST = 3000,
  TRAINER_SCRID_PAIR2 = 5000,
  TRAINER_FLAG_BASE = 1520,
  TRAINER_SIGHTING_BYTES = 32,
  TRAINER_SLOT_BYTES = 40,
};

struct RespawnZoneInfo {
  u16 discoverFlag;
  u16 bits;
  u16 zone;
  u8 x, z;
  u16 townZone;
  u8 rest[10];
};
static_assert(sizeof(RespawnZoneInfo) == 20, "a respawn location entry");

// A map-replace event: a row of the map replacement's event table, with the
// event work value that swaps a part of a map and the value that means swapped.
struct MapReplaceEvent {
  s8 cond;
  u8 uid;
  s16 work;
  u16 value;
};
static_assert(sizeof(MapReplaceEvent) == 6, "a map-replace event row");

u16 *GameData_SetEventMapReplace(GameData *gd, u32 id, BOOL on);
BOOL GameData_IsMapReplaceEventSet(GameData *gd, u32 id);
u32 GetLeagueVoskCenReturnLocationIdx(void);
BOOL RangeCheckTeleportZone(u32 index);
u32 GetActualRespawnZoneIdx(u32 index);
u16 GetRespawnZoneMainZone(u32 index);
void SetupTeleportZoneChange(u32 index, ZoneSpawnInfo *out);
void CreateRespawnZoneChangeData(ZoneSpawnInfo *out, u16 zone, u32 unused, u32 x, u32 z);
u32 GetRespawnLocationIndexForRespawnZone(u32 zone);
void SetTeleportZoneDiscover(GameData *gd, u32 zone);
void SetupTrainerClashSlot(GameEvent *event, u32 slot, const void *sighting);
u32 GetNPCTrainerIDFromSCRID(u32 script);
u32 GetNormalSCRIDFromTrainerID(u32 trainer);
u32 GetPairMember2SCRIDFromTrainerID(u32 trainer);
BOOL isTrainerScrIdDoublePair2(u32 script);
u32 getBattleType(u32 trainer);
BOOL isDoubleBattle(u32 trainer);
BOOL TrainerFlagGet(EventWork *work, u32 trainer);
void setTrainerBattleFlag(EventWork *work, u32 trainer);
void clearTrainerBattleFlag(EventWork *work, u32 trainer);
void resetRebattleTrainers(EventWork *work);

// What this asks of the field map and the running script.
const MapReplaceEvent *MapReplace_GetEventByUID(GameData *gd, u32 id);
u8 *ScriptWork_GetTrainerState(void *work, u32 slot);

} // namespace QZ_NS
