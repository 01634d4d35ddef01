// Respawn and teleport points, map-replace events, trainer script numbers
// and the flags of beaten trainers.
#include "m2/respawn.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/trainer_data.h"
#include "m2/zone_data.h"
#include "m2/script_event.h"

namespace QZ_NS {

enum : u32 { TRAINER_PARAM_BATTLE_TYPE = 2, BATTLE_TYPE_DOUBLE = 1, RESPAWN_TILE = 16, FX_SHIFT = 12 };

QZ_MACHDATA static RespawnZoneInfo RESPAWN_ZONE_INFO[RESPAWN_LOCATIONS];
QZ_ASSET(QZ_GAME_CODE, "respawn_RESPAWN_ZONE_INFO", RESPAWN_ZONE_INFO, "u16*3,u8*2,u16,u8*10")
QZ_MACHDATA static u16 sRebattleTrainers[REBATTLE_TRAINERS];
QZ_ASSET(QZ_GAME_CODE, "respawn_sRebattleTrainers", sRebattleTrainers, "u16")

u16 *GameData_SetEventMapReplace(GameData *gd, u32 id, BOOL on) {
  const MapReplaceEvent *e = MapReplace_GetEventByUID(gd, id);
  if (!e) return nullptr;
  u16 *slot = EventWork_GetWkPtr(GameData_GetEventWork(gd), e->work);
  *slot = on ? e->value : 0;
  return slot;
}

BOOL GameData_IsMapReplaceEventSet(GameData *gd, u32 id) {
  const MapReplaceEvent *e = MapReplace_GetEventByUID(gd, id);
  return e && *EventWork_GetWkPtr(GameData_GetEventWork(gd), e->work) == e->value;
}

u32 GetLeagueVoskCenReturnLocationIdx(void) { return RESPAWN_LEAGUE_LOCATION; }

BOOL RangeCheckTeleportZone(u32 index) { return index >= 1 && index <= RESPAWN_LOCATIONS; }

u32 GetActualRespawnZoneIdx(u32 index) {
  return (RangeCheckTeleportZone(index) ? index : GetLeagueVoskCenReturnLocationIdx()) - 1;
}

u16 GetRespawnZoneMainZone(u32 index) { return RESPAWN_ZONE_INFO[GetActualRespawnZoneIdx(index)].townZone; }

void SetupTeleportZoneChange(u32 index, ZoneSpawnInfo *out) {
  const RespawnZoneInfo &e = RESPAWN_ZONE_INFO[GetActualRespawnZoneIdx(index)];
  CreateRespawnZoneChangeData(out, e.zone, 0, e.x, e.z);
}

void CreateRespawnZoneChangeData(ZoneSpawnInfo *out, u16 zone, u32, u32 x, u32 z) {
  // Grid squares are 16 units: the arrival point's world position.
  CreateZoneChangeData(out, zone, 0, (FX_fx32)(x * RESPAWN_TILE << FX_SHIFT), 0, (FX_fx32)(z * RESPAWN_TILE << FX_SHIFT));
}

u32 GetRespawnLocationIndexForRespawnZone(u32 zone) {
  for (u32 i = 0; i < RESPAWN_LOCATIONS; i++)
    if (RESPAWN_ZONE_INFO[i].zone == zone && (RESPAWN_ZONE_INFO[i].bits & RESPAWN_IS_LOCATION)) return i + 1;
  return 0;
}

void SetTeleportZoneDiscover(GameData *gd, u32 zone) {
  for (const RespawnZoneInfo &e : RESPAWN_ZONE_INFO)
    if (e.townZone == zone && (e.bits & RESPAWN_DISCOVER_ON_TOWN)) {
      EventWork_FlagSet(GameData_GetEventWork(gd), e.discoverFlag);
      return;
    }
}

void SetupTrainerClashSlot(GameEvent *event, u32 slot, const void *sighting) {
  u8 *state = ScriptWork_GetTrainerState(EventScriptCall_GetWork(event), slot);
  if (!state) return;
  std::memcpy(state, sighting, TRAINER_SIGHTING_BYTES);
  std::memset(state + TRAINER_SIGHTING_BYTES, 0, TRAINER_SLOT_BYTES - TRAINER_SIGHTING_BYTES);
}

u32 GetNPCTrainerIDFromSCRID(u32 script) {
  return isTrainerScrIdDoublePair2(script) ? script - TRAINER_SCRID_PAIR2 : script - TRAINER_SCRID_FIRST;
}

u32 GetNormalSCRIDFromTrainerID(u32 trainer) { return trainer + TRAINER_SCRID_FIRST; }

u32 GetPairMember2SCRIDFromTrainerID(u32 trainer) { return trainer + TRAINER_SCRID_PAIR2; }

BOOL isTrainerScrIdDoublePair2(u32 script) { return script >= TRAINER_SCRID_PAIR2; }

u32 getBattleType(u32 trainer) { return TrainerData_GetParam(trainer, TRAINER_PARAM_BATTLE_TYPE); }

BOOL isDoubleBattle(u32 trainer) { return getBattleType(trainer) == BATTLE_TYPE_DOUBLE; }

BOOL TrainerFlagGet(EventWork *work, u32 trainer) { return EventWork_FlagGet(work, TRAINER_FLAG_BASE + trainer); }

void setTrainerBattleFlag(EventWork *work, u32 trainer) { EventWork_FlagSet(work, TRAINER_FLAG_BASE + trainer); }

void clearTrainerBattleFlag(EventWork *work, u32 trainer) { EventWork_FlagReset(work, TRAINER_FLAG_BASE + trainer); }

void resetRebattleTrainers(EventWork *work) {
  for (u16 trainer : sRebattleTrainers) clearTrainerBattleFlag(work, trainer);
}

} // namespace QZ_NS
