// Least forms of the save block operations the save control calls whose
// block units are not built yet; each works on its block's bytes as laid
// out, until its own unit replaces it.
#include <cstring>

#include "m1/field_status.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/save_control.h"

namespace QZ_NS {

enum : u32 {
  BLOCK_PLAYER_SAVE = 28,
  BLOCK_GIMMICK = 48,
  BLOCK_PASS_POWER = 53,
  BLOCK_TOWER = 64,
  PLAYER_RETURN_ZONE = 112,
  PLAYER_FLASH = 114,
  PLAYER_SEASON = 115,
  PLAYER_WEATHER = 116,
  PLAYER_MIRROR = 128,
};

static u8 *TrainerData(SaveControl *sc) { return (u8 *)SaveControl_GetBlockPtr(sc, SAVE_BLOCK_TRAINER_DATA); }

// Stands in for TrainerDataSave_GetConfigWord: the options word at byte 0.
u32 *TrainerDataSave_GetConfigWord(SaveControl *save) { return (u32 *)TrainerData(save); }
// Stands in for SaveControl_GetPlayerSave: block 28.
u8 *SaveControl_GetPlayerSave(SaveControl *save) { return (u8 *)SaveControl_GetBlockPtr(save, BLOCK_PLAYER_SAVE); }

// The player save's copy of the player state: zone, x and y, z, the rail
// place and rotation, the on-rail byte and the low byte of the extra state.
static void MirrorPlayerState(u8 *block, PlayerState *state, bool toBlock) {
  auto *raw = (u8 *)state;
  struct Span {
    u32 at, from, size;
  };
  static const Span spans[] = {{0, 0, 2}, {4, 4, 8}, {12, 12, 4}, {16, 16, 10}, {26, 27, 1}, {27, 64, 1}};
  for (const Span &s : spans) {
    u8 *b = block + PLAYER_MIRROR + s.at;
    if (toBlock) std::memcpy(b, raw + s.from, s.size);
    else std::memcpy(raw + s.from, b, s.size);
  }
}
// Stands in for SaveControl_LoadPlayerState: the mirrored fields into the state.
void SaveControl_LoadPlayerState(SaveControl *save, PlayerState *state) {
  MirrorPlayerState(SaveControl_GetPlayerSave(save), state, false);
}
// Stands in for SaveControl_SavePlayerState: the mirrored fields into the block.
void SaveControl_SavePlayerState(SaveControl *save, PlayerState *state) {
  MirrorPlayerState(SaveControl_GetPlayerSave(save), state, true);
}
// Stands in for PlayerSave_LoadFieldStatus: the flash byte 114.
void PlayerSave_LoadFieldStatus(u8 *block, FieldStatus *status) { FieldStatus_SetFlashUsed(status, block[PLAYER_FLASH]); }
// Stands in for PlayerSave_SaveFieldStatus: the flash byte 114.
void PlayerSave_SaveFieldStatus(u8 *block, FieldStatus *status) { block[PLAYER_FLASH] = FieldStatus_CheckFlashUsed(status); }
// Stands in for PlayerSave_LoadSeason: byte 115.
u8 PlayerSave_LoadSeason(u8 *block) { return block[PLAYER_SEASON]; }
// Stands in for PlayerSave_SaveSeason: byte 115.
void PlayerSave_SaveSeason(u8 *block, u8 season) { block[PLAYER_SEASON] = season; }
// Stands in for PlayerSave_LoadWeather: byte 116.
u8 PlayerSave_LoadWeather(u8 *block) { return block[PLAYER_WEATHER]; }
// Stands in for PlayerSave_SaveWeather: byte 116.
void PlayerSave_SaveWeather(u8 *block, u8 weather) { block[PLAYER_WEATHER] = weather; }
// Stands in for PlayerSave_GetReturnZoneIDPtr: the 16-bit word at 112.
u16 *PlayerSave_GetReturnZoneIDPtr(u8 *block) { return (u16 *)(block + PLAYER_RETURN_ZONE); }
// Stands in for VandrellSave_GetLevels: 16 bytes at the start of block 53.
void VandrellSave_GetLevels(SaveControl *save, u8 *levels) {
  std::memcpy(levels, SaveControl_GetBlockPtr(save, BLOCK_PASS_POWER), 16);
}
// Stands in for VandrellSave_SetLevels: 16 bytes at the start of block 53.
void VandrellSave_SetLevels(SaveControl *save, const u8 *levels) {
  std::memcpy(SaveControl_GetBlockPtr(save, BLOCK_PASS_POWER), levels, 16);
}
// Stands in for CitySave_LoadCityState: the block's first 488 bytes.
void CitySave_LoadCityState(void *block, u8 *state) { std::memcpy(state, block, GAMEDATA_CITY_STATE_SIZE); }
// Stands in for CitySave_StoreCityState: the block's first 488 bytes.
void CitySave_StoreCityState(void *block, const u8 *state) { std::memcpy(block, state, GAMEDATA_CITY_STATE_SIZE); }
// Stands in for GimmickState_LoadSave: all of block 48.
void GimmickState_LoadSave(SaveControl *save, u8 *state) {
  std::memcpy(state, SaveControl_GetBlockPtr(save, BLOCK_GIMMICK), GAMEDATA_GIMMICK_SIZE);
}
// Stands in for GimmickState_StoreSave: all of block 48.
void GimmickState_StoreSave(const u8 *state, SaveControl *save) {
  std::memcpy(SaveControl_GetBlockPtr(save, BLOCK_GIMMICK), state, GAMEDATA_GIMMICK_SIZE);
}
// Stands in for CindrelspireSave_Load: all of block 64.
void CindrelspireSave_Load(SaveControl *save, u8 *record) {
  std::memcpy(record, SaveControl_GetBlockPtr(save, BLOCK_TOWER), GAMEDATA_TOWER_SIZE);
}
// Stands in for CindrelspireSave_Store: all of block 64.
void CindrelspireSave_Store(const u8 *record, SaveControl *save) {
  std::memcpy(SaveControl_GetBlockPtr(save, BLOCK_TOWER), record, GAMEDATA_TOWER_SIZE);
}
// Stands in for SaveOutside_Load: no outside gifts.
SaveOutside *SaveOutside_Load(HeapID) { return nullptr; }
// Stands in for SaveOutside_IsGiftsLoaded: none.
BOOL SaveOutside_IsGiftsLoaded(SaveOutside *) { return FALSE; }
// Stands in for SaveOutside_IsGiftsBroken: none.
BOOL SaveOutside_IsGiftsBroken(SaveOutside *) { return FALSE; }
// Stands in for SaveOutside_Free: nothing to free.
void SaveOutside_Free(SaveOutside *) {}
// Stands in for MusicalSave_SetHasDistProgram: no musical save.
void MusicalSave_SetHasDistProgram(SaveControl *, u32) {}

} // namespace QZ_NS
