// The respawn locations (where a blackout, the teleport move and an escape
// bring the player back) and the hooks every kind of zone change runs.
#pragma once

#include "base/qz_types.h"

namespace QZ_NS {

struct GameData;
struct Field;
struct ZoneSpawnInfo;
struct EventWork;

enum : u32 { RESPAWN_LOCATIONS = 17, RESPAWN_IS_LOCATION = 1, RESPAWN_DISCOVER_ON_TOWN = 2 };
// A parent zone meaning "shown as the zone the player returns to".
enum : u16 { TOWN_MAP_NEXT_ZONE_PARENT = 422 };

// One row of the respawn table (20 bytes, from the ROM image).
struct RespawnZoneInfo {
  u16 discoverFlag;
  u16 bits;
  u16 zone;  // the creature centre the player comes back to
  u8 x, z;   // tile inside it
  u16 townZone;
  u8 rest[10];
};
static_assert(sizeof(RespawnZoneInfo) == 20, "a respawn location entry");

// True for a 1-based location index 1..17.
BOOL RangeCheckTeleportZone(u32 index);
// The zero-based row of a location index; the default location's for one out of range.
u32 GetActualRespawnZoneIdx(u32 index);
void CreateRespawnZoneChangeData(ZoneSpawnInfo *out, u16 zone, u32 unused, u32 x, u32 z);
void ZoneChange_OnFieldLoad(GameData *gd, u32 zone);
// The zone the town map shows for a zone: its parent, the next zone's parent
// for the zones that stand for wherever the player returns to, else the
// parent's alias when it has one.
u16 TownMap_GetMapZone(GameData *gd, u32 zone);
// Lets the repeatable hidden items grow back once their day has passed.
BOOL TryClearRepeatableHiddenItemFlags(EventWork *work);

}  // namespace QZ_NS
