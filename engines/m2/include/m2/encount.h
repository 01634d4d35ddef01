// A zone's encounter table, the game's small encounter state and the
// roaming creatures' zones.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameData;
struct Field;
struct FieldPlayer;
struct EncSys;
struct EncountSave;
struct QJL_ArcTool;

enum : u32 {
  ENC_DATA_LOADED_AT = 7,
  ENC_DATA_LOADED_BIT = 0x80,
  ENC_ID_NONE = 8191,
  ENC_SEASONS = 4,
  ROAMING_ZONE_CLOCKS = 17,
  ROAMING_ZONE_NONE = 319,
  ENCOUNT_TERRAIN_UNSET = 255,
};

// The step state (the first 20 bytes, cleared when a battle is decided),
// then the phenomena's step count and spot.
struct EncountState {
  u16 gridX, gridY, gridZ;
  u8 progress;  // steps towards the next rate rise
  u8 started;   // 1 once the terrain's first step was counted; added to progress per step
  u32 steps;    // steps on the current terrain, up to 40960
  u32 terrain;  // the tile attribute when the terrain last changed
  u16 rate;
  u8 pad[2];
  u32 phenomenonSteps;
  u8 spot[16];
};
static_assert(sizeof(EncountState) == 40 && offsetof(EncountState, phenomenonSteps) == 20, "the encounter state");

BOOL EncData_Load(void *out, QJL_ArcTool *archive, u32 zone, u32 season);
EncountState *EncountState_Create(HeapID heap);
void EncountState_SetTerrain(EncountState *state, u32 terrain);
void EncountState_Free(EncountState *state);
void GameData_LoadEncountZone(GameData *gd, Field *field);
void GameData_InitEncountTerrain(GameData *gd, Field *field);
void GameData_ResetPhenomenonSteps(GameData *gd);
void Encount_OnZoneChange(GameData *gd);
u16 EncountSave_GetRoamingVskZone(EncountSave *save, u32 index);
BOOL EncountSave_HasActiveEntry(EncountSave *save, u32 index);
BOOL EncountSave_IsAnyEntryActive(EncountSave *save);
void EncountSave_SpawnEntry(EncountSave *save, u32 index);
void EncountSave_SpawnPendingEntries(EncountSave *save);
u32 GetDefaultWeatherValue(GameData *gd, u32 zone);

// What this reads of the field.
FieldPlayer *Field_GetPlayer(Field *field);
EncSys *Field_GetEncountSystem(Field *field);
u32 FieldPlayer_GetTileTypeUnder(FieldPlayer *player);
void EffectEncount_LoadSetting(EncSys *system, EncountState *state);

} // namespace QZ_NS
