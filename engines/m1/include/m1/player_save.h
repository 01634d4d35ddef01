// Where the player is and returns to: the 28-byte location records and the
// player save (save block 28).
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

// Describes places in a zone as fixed-size records and keeps several of them in one save block,
// with the season, weather and step counters beside them. The Setup and Create functions fill a
// record for a warp or for a plain position, each with a grid and a rail form. The block accessors
// for the current, next and escape records return pointers, so callers fill or read the saved
// record directly.
struct SaveControl;
struct PlayerState;
struct FieldStatus;

// Both zone numbers are above 255, so zones need a u16. 427 is stored in the place-name field like
// an ordinary zone and has to be tested for before it is used as one.
enum : u32 { PLAYER_SAVE_SIZE = 156, PLACE_NAME_NONE = 427, ZONE_ROGLIFE_CITY = 391 };

struct ZoneSpawnInfo {
  u32 kind;  // 0 warp arrival, 1 zone change to a position
  u16 zone;
  s16 warp;
  // Numbered differently from the directions used elsewhere, so convert with ConvDirToWarpDir
  // before storing and with ConvWarpDirToDir after reading.
  u16 direction;  // warp directions: 1 up, 2 down, 3 left, 4 right
  u16 parameter;
  // Selects the layout of position, so check it before reading those bytes. The grid form fills
  // all 12, the rail form only the first 8.
  u32 onRail;
  u8 position[12];  // grid: s32 x, y, z; rail: u16 x, u8 1, u8 direction, s16 z, s16 y
};
static_assert(sizeof(ZoneSpawnInfo) == 28, "the location record");

void InitZoneSpawnInfo(ZoneSpawnInfo *info);
void SetupZoneWarpArrivalGrid(ZoneSpawnInfo *info, u32 zone, s32 warp, u32 direction, u32 parameter, s32 x, s32 y, s32 z);
void SetupZoneWarpArrivalRail(ZoneSpawnInfo *info, u32 zone, s32 warp, u32 direction, u32 parameter, u32 x, u32 y, u32 z);
void SetupZoneSpawnInfoWarp(ZoneSpawnInfo *info, u32 zone, s32 warp, u32 parameter);
void CreateZoneChangeData(ZoneSpawnInfo *info, u32 zone, u32 direction, s32 x, s32 y, s32 z);
void CreateZoneChangeDataRail(ZoneSpawnInfo *info, u32 zone, u32 direction, u32 x, u32 y, u32 z);
void LoadZoneSpawnInfoCheckRail(ZoneSpawnInfo *info, u32 zone);
void LoadRoglifeCitySpawnInfo(ZoneSpawnInfo *info);
BOOL GetZoneSpawnInfoIsRail(const ZoneSpawnInfo *info);
void GetPlayerZoneStateWPos(const ZoneSpawnInfo *info, VEC_Vec *out);
void SetPlayerZoneStateWPos(ZoneSpawnInfo *info, const VEC_Vec *position);
u32 ConvWarpDirToDir(u32 warpDirection);
u32 ConvDirToWarpDir(u32 direction);

u32 PlayerSave_GetBlockSize(void);
void PlayerSave_Init(void *block);
u8 *SaveControl_GetPlayerSave(SaveControl *save);
ZoneSpawnInfo *PlayerSave_GetNowSpawnZone(u8 *block);
ZoneSpawnInfo *PlayerSave_GetNextSpawnZone(u8 *block);
ZoneSpawnInfo *PlayerSave_GetEscapeRopeZone(u8 *block);
u16 *PlayerSave_GetReturnZoneIDPtr(u8 *block);
void SaveControl_SavePlayerState(SaveControl *save, PlayerState *state);
void SaveControl_LoadPlayerState(SaveControl *save, PlayerState *state);
void SaveControl_GetPlayerLocation(SaveControl *save, u8 *out);
void PlayerSave_SaveFieldStatus(u8 *block, FieldStatus *status);
void PlayerSave_LoadFieldStatus(u8 *block, FieldStatus *status);
void PlayerSave_SaveSeason(u8 *block, u8 season);
u8 PlayerSave_LoadSeason(u8 *block);
void PlayerSave_SaveWeather(u8 *block, u8 weather);
u8 PlayerSave_LoadWeather(u8 *block);
void PlayerSave_SetEggCycleSubsteps(u8 *block, u32 steps);
u32 PlayerSave_GetEggCycleSubsteps(u8 *block);
void PlayerSave_SetHappinessStepCounter(u8 *block, u16 steps);
u16 PlayerSave_GetHappinesStepCounter(u8 *block);
void PlayerSave_SetOskvarRuinsStepCounter(u8 *block, u16 steps);
u16 PlayerSave_GetOskvarRuinsStepCounter(u8 *block);
void PlayerSave_SetPlaceNameZoneID(u8 *block, u16 zone);
u16 PlayerSave_GetPlaceNameZoneID(u8 *block);

} // namespace QZ_NS
