// Respawn locations: the creature centre a blackout, the teleport move and
// an escape lead back to, recorded on entering one; the towns marked
// discovered; and the hooks each kind of zone change runs.
#include "m1/respawn.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/day_care.h"
#include "m1/encount.h"
#include "m1/event_mapchange.h"
#include "m1/event_work.h"
#include "m1/field_encount.h"
#include "m1/field_event_check.h"
#include "m1/field_seamless.h"
#include "m1/field_status.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/map_matrix.h"
#include "m1/player_save.h"
#include "m1/trainer_flags.h"
#include "m1/zone_data.h"

namespace QZ_NS {

enum : u32 { TILE_SHIFT = 16, SPAWN_FACING = 1, ZONE_FLASH_MASK = 3 };

QZ_MACHDATA static RespawnZoneInfo respawn_RESPAWN_ZONE_INFO[RESPAWN_LOCATIONS];
QZ_ASSET(QZ_GAME_CODE, "respawn_RESPAWN_ZONE_INFO", respawn_RESPAWN_ZONE_INFO, "u16*3,u8*2,u16,u8*10")

BOOL RangeCheckTeleportZone(u32 index) { return index - 1 < RESPAWN_LOCATIONS; }

// Turns a location index counted from 1 into a table row counted from 0. Index 0 wraps to the
// largest u32 in the range check and fails it, just as one that is too large does; both take the
// league's location. That fallback isn't checked again, so it must itself lie in 1 to
// RESPAWN_LOCATIONS.
u32 GetActualRespawnZoneIdx(u32 index) {
  return (RangeCheckTeleportZone(index) ? index : GetLeagueVoskCenReturnLocationIdx()) - 1;
}

u16 GetRespawnZoneMainZone(u32 index) { return respawn_RESPAWN_ZONE_INFO[GetActualRespawnZoneIdx(index)].townZone; }

void SetupTeleportZoneChange(u32 index, ZoneSpawnInfo *out) {
  const RespawnZoneInfo &e = respawn_RESPAWN_ZONE_INFO[GetActualRespawnZoneIdx(index)];
  CreateRespawnZoneChangeData(out, e.zone, 0, e.x, e.z);
}

// x and z come in whole tiles and leave with 16 fraction bits: tile 10 becomes 655360. The height
// is passed as 0 and the unnamed argument is ignored.
void CreateRespawnZoneChangeData(ZoneSpawnInfo *out, u16 zone, u32, u32 x, u32 z) {
  CreateZoneChangeData(out, zone, SPAWN_FACING, (s32)(x << TILE_SHIFT), 0, (s32)(z << TILE_SHIFT));
}

// Counts from 1 so that 0 can mean no flagged row has this zone. Given to SetupTeleportZoneChange,
// 0 selects the league fallback.
u32 GetRespawnLocationIndexForRespawnZone(u32 zone) {
  for (u32 i = 0; i < RESPAWN_LOCATIONS; i++) {
    const RespawnZoneInfo &e = respawn_RESPAWN_ZONE_INFO[i];
    if (e.zone == zone && (e.bits & RESPAWN_IS_LOCATION)) return i + 1;
  }
  return 0;
}

// Matches townZone, not zone, and stops at the first flagged row, so one call sets at most one
// flag.
void SetTeleportZoneDiscover(GameData *gd, u32 zone) {
  for (const RespawnZoneInfo &e : respawn_RESPAWN_ZONE_INFO)
    if (e.townZone == zone && (e.bits & RESPAWN_DISCOVER_ON_TOWN)) {
      EventWork_FlagSet(GameData_GetEventWork(gd), e.discoverFlag);
      return;
    }
}

// When the parent is TOWN_MAP_NEXT_ZONE_PARENT, the stored next zone's parent is returned instead,
// with no alias lookup. An alias of 0xFFFF means the parent stands for itself.
u16 TownMap_GetMapZone(GameData *gd, u32 zone) {
  const u16 parent = (u16)GetZoneParentZone(zone);
  if (parent == TOWN_MAP_NEXT_ZONE_PARENT)
    return (u16)GetZoneParentZone(((const ZoneSpawnInfo *)GameData_GetNextZone(gd))->zone);
  const u16 alias = TownMap_GetAliasZone(parent);
  return alias != 0xFFFF ? alias : parent;
}

static void *EncountSaveOf(GameData *gd) { return SaveControl_GetEncountSave(GameData_GetSaveControl(gd)); }

// Unlike a map change, this leaves the used flash, the hidden item flags and the ruins' step
// counter alone.
void ZoneChange_OnSeamless(GameData *gd, Field *field, u32 zone) {
  Roaming_RecordPlayerZone(EncountSaveOf(gd), zone);
  Roaming_MoveAllOnEntry(gd);
  EventWork_FlagReset(GameData_GetEventWork(gd), FLAG_SWAP_CLEARED);
  EffectEncount_ReloadSetting(field);
}

void ZoneChange_OnMapChange(GameData *gd, u32 zone) {
  // A used flash lasts only while the zone entered has one of the two low flash bits; flags of 4
  // mask to 0 and clear it.
  if (!(GetZoneFlashFlags(zone) & ZONE_FLASH_MASK)) FieldStatus_SetFlashUsed(GameData_GetFieldStatus(gd), 0);
  Roaming_RecordPlayerZone(EncountSaveOf(gd), zone);
  Roaming_MoveAll(gd);
  EventWork *work = GameData_GetEventWork(gd);
  EventWork_FlagReset(work, FLAG_SWAP_CLEARED);
  TryClearRepeatableHiddenItemFlags(work);
  // Steps keep counting between zones inside the ruins; entering a zone outside them restarts the
  // count at 0.
  if (!IsZoneOskvarRuinsInside(zone)) PlayerSave_SetOskvarRuinsStepCounter(SaveControl_GetPlayerSave(GameData_GetSaveControl(gd)), 0);
}

// The warps that leave the ground behind end the phenomenon count.
void ZoneChange_OnFly(GameData *gd, u32) { GameData_ResetPhenomenonSteps(gd); }
void ZoneChange_OnTeleport(GameData *gd, u32) { GameData_ResetPhenomenonSteps(gd); }
void ZoneChange_OnEscape(GameData *gd, u32) { GameData_ResetPhenomenonSteps(gd); }
void ZoneChange_OnBlackout(GameData *gd, u32) { GameData_ResetPhenomenonSteps(gd); }

void ZoneChange_OnGameStart(GameData *gd, u32) { Roaming_MoveAll(gd); }
void ZoneChange_OnFieldLoad(GameData *, u32) {}

}  // namespace QZ_NS
