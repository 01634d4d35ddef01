// Encounter tables, the encounter state and the roaming creatures' zones.
// This edition never spawns a roaming creature: its spawn and entry calls
// answer nothing.
#include "m2/encount.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/encount_save.h"
#include "m2/event_data.h"
#include "m2/game_data.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Fills a zone's encounter block from the archive, restarts the encounter state from the tile
// under the player, and turns a roaming zone clock into a zone number. GameData hands out the
// state that the field functions change, and those functions pass the field's player on unchecked,
// so the player must exist first.
QZ_MACHDATA static u16 ROAMING_VOSKEL_ZONES[ROAMING_ZONE_CLOCKS];
QZ_ASSET(QZ_GAME_CODE, "encount_ROAMING_VOSKEL_ZONES", ROAMING_VOSKEL_ZONES, "u16")

BOOL EncData_Load(void *out, QJL_ArcTool *archive, u32 zone, u32 season) {
  // Cleared before the first test, so a FALSE return leaves zeros and no loaded bit.
  std::memset(out, 0, ENC_DATA_SIZE);
  const u32 id = GetZoneEncID(zone);
  if (id == ENC_ID_NONE) return FALSE;
  const u32 length = QJL_ArcToolGetDataLength(archive, id);
  u32 offset;
  // An entry is either one block for the whole year or ENC_SEASONS blocks back to back, where
  // season 2 starts at 2 * ENC_DATA_SIZE. A season out of range fails for the second form but is
  // ignored for the first.
  if (length == ENC_DATA_SIZE) {
    offset = 0;
  } else if (length == (u32)ENC_DATA_SIZE * ENC_SEASONS && season < ENC_SEASONS) {
    offset = season * (u32)ENC_DATA_SIZE;
  } else {
    return FALSE;
  }
  QJL_ArcToolReadRange(archive, id, offset, ENC_DATA_SIZE, out);
  ((u8 *)out)[ENC_DATA_LOADED_AT] |= ENC_DATA_LOADED_BIT;
  return TRUE;
}

EncountState *EncountState_Create(HeapID heap) {
  EncountState *state = (EncountState *)QJL_HeapAlloc(heap, sizeof(EncountState), TRUE);
  state->terrain = ENCOUNT_TERRAIN_UNSET;
  return state;
}

// Restarts the counting for a terrain. phenomenonSteps is not touched, as it has its own reset.
void EncountState_SetTerrain(EncountState *state, u32 terrain) {
  state->terrain = terrain;
  state->steps = 0;
  state->progress = 0;
  state->started = 0;
  state->rate = 1;
}

void EncountState_Free(EncountState *state) { QJL_HeapFree(state); }

void GameData_LoadEncountZone(GameData *gd, Field *field) {
  EncountState *state = GameData_GetEncountState(gd);
  EffectEncount_LoadSetting(Field_GetEncountSystem(field), state);
  EncountState_SetTerrain(state, FieldPlayer_GetTileTypeUnder(Field_GetPlayer(field)));
}

// Unlike GameData_LoadEncountZone, this keeps the loaded setting.
void GameData_InitEncountTerrain(GameData *gd, Field *field) {
  EncountState_SetTerrain(GameData_GetEncountState(gd), FieldPlayer_GetTileTypeUnder(Field_GetPlayer(field)));
}

void GameData_ResetPhenomenonSteps(GameData *gd) { GameData_GetEncountState(gd)->phenomenonSteps = 0; }

void Encount_OnZoneChange(GameData *) {}

// A clock at or past the end of the table gives ROAMING_ZONE_NONE instead of indexing it.
u16 EncountSave_GetRoamingVskZone(EncountSave *save, u32 index) {
  const u32 clock = EncountSave_GetRoamingRuvZoneClock(save, index);
  return clock < ROAMING_ZONE_CLOCKS ? ROAMING_VOSKEL_ZONES[clock] : (u16)ROAMING_ZONE_NONE;
}

BOOL EncountSave_HasActiveEntry(EncountSave *, u32) { return FALSE; }

BOOL EncountSave_IsAnyEntryActive(EncountSave *) { return FALSE; }

void EncountSave_SpawnEntry(EncountSave *, u32) {}

void EncountSave_SpawnPendingEntries(EncountSave *) {}

// No roaming creature overrides a zone's weather.
u32 GetDefaultWeatherValue(GameData *, u32) { return 0xFFFF; }

} // namespace QZ_NS
