// The field's save blocks 6 and 11, and the spawn locations: spawn id n
// (1-20) is record n - 1; any other id is reported and reads record 0.
#include "f/overworld_state.h"

#include "f/field_transition.h"

#include <cstddef>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "f/field_system.h"
#include "f/field_transition.h"
#include "f/map_header.h"
#include "f/player_avatar.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/system_data.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {
// Gives the field typed access to its saved state and works out where a flight or blackout lands,
// which places are unlocked and what weather a map has. Most getters return pointers into the
// block that the save system hands out, so writing through them changes that state directly. The
// spawn table is used in both directions: ids become locations, and maps are searched for ids,
// with 0 meaning no match. Calendar weather comes from a second table, indexed by day and by the
// map's weather type.
constexpr u32 BLOCK_OVERWORLD_STATE = 6;
constexpr u32 BLOCK_OVERWORLD_SAVE = 11;
constexpr s32 MATRIX_CELL = 32;
// The block is used as a raw struct, so a field that moved would misread data already saved. The
// offsets also pin sizes: the map history has 32 bytes, from 108 to 140, and the player data 8.
static_assert(offsetof(FieldOverworldState, specialBGM) == 100 &&
                  offsetof(FieldOverworldState, blackOutWarpId) == 104 &&
                  offsetof(FieldOverworldState, mapHistory) == 108 &&
                  offsetof(FieldOverworldState, playerData) == 140 &&
                  offsetof(FieldOverworldState, poisonStepCount) == 148 &&
                  offsetof(FieldOverworldState, safariBallCount) == 152,
              "the overworld state's fields where the save keeps them");
static_assert(offsetof(OverworldMapHistory, entries) == 6, "the map history's entries");
} // namespace

QZ_MACHDATA static SpawnLocation sSpawnLocations[SPAWN_LOCATIONS];
// The format string spells out one record: six u16, two u8 and one u16, 16 bytes in all. It has to
// change together with the struct.
QZ_ASSET(QZ_GAME_CODE, "overworld_state_sSpawnLocations", sSpawnLocations, "u16*6,u8*2,u16")
QZ_MACHDATA static u8 sYearlyWeather[YEARLY_WEATHER_DAYS][YEARLY_WEATHER_COLUMNS];
QZ_ASSET(QZ_GAME_CODE, "overworld_state_sYearlyWeather", sYearlyWeather, "u8")

namespace {
// Returns a usable record for any id, which is why callers dereference it unchecked. The price is
// that a bad id acts on the first spawn's data, its arrival flag included.
const SpawnLocation *SpawnRecord(u32 spawnId) {
  if (spawnId < 1 || spawnId > SPAWN_LOCATIONS) {
    ErrorHandling_AssertFail();
    return &sSpawnLocations[0];
  }
  return &sSpawnLocations[spawnId - 1];
}
} // namespace

u32 FieldOverworldState_Size(void) { return sizeof(FieldOverworldState); }

void FieldOverworldState_Init(void *block) {
  FieldOverworldState *state = (FieldOverworldState *)block;
  std::memset(state, 0, sizeof *state);
  // The nested parts set their own starting values after the wipe, which would otherwise erase
  // them. The blackout id needs one too, since 0 is not a valid spawn id.
  OverworldMapHistory_Clear(&state->mapHistory);
  PlayerData_Init(&state->playerData);
  state->blackOutWarpId = FieldOverworldState_GetDefaultWarpID();
}

u32 FieldOverworldSave_Size(void) { return sizeof(FieldOverworldSave); }
void FieldOverworldSave_Init(void *block) { std::memset(block, 0, sizeof(FieldOverworldSave)); }

FieldOverworldState *SaveData_GetFieldOverworldState(SaveData *save) {
  return (FieldOverworldState *)SaveData_SaveTable(save, BLOCK_OVERWORLD_STATE);
}
FieldOverworldSave *SaveData_GetFieldOverworldSave(SaveData *save) {
  return (FieldOverworldSave *)SaveData_SaveTable(save, BLOCK_OVERWORLD_SAVE);
}

u16 FieldOverworldState_GetDefaultWarpID(void) { return 1; }

Location *FieldOverworldState_GetPlayerLocation(FieldOverworldState *state) { return &state->player; }
Location *FieldOverworldState_GetEntranceLocation(FieldOverworldState *state) { return &state->entrance; }
Location *FieldOverworldState_GetPrevLocation(FieldOverworldState *state) { return &state->prev; }
Location *FieldOverworldState_GetSpecialLocation(FieldOverworldState *state) { return &state->special; }
Location *FieldOverworldState_GetExitLocation(FieldOverworldState *state) { return &state->exit; }
// Copies the location, so the caller's own may go away afterwards.
void FieldOverworldState_SetSpecialLocation(FieldOverworldState *state, const Location *location) {
  state->special = *location;
}
u16 *FieldOverworldState_GetSpecialBGM(FieldOverworldState *state) { return &state->specialBGM; }
u16 FieldOverworldState_GetWeather(const FieldOverworldState *state) { return state->weather; }
void FieldOverworldState_SetWeather(FieldOverworldState *state, u16 weather) { state->weather = weather; }
u16 FieldOverworldState_GetBlackOutWarpId(const FieldOverworldState *state) { return state->blackOutWarpId; }
// Stored without a range check; a bad id is only reported once it is turned into a location.
void FieldOverworldState_SetBlackOutWarpId(FieldOverworldState *state, u16 spawnId) { state->blackOutWarpId = spawnId; }
u8 FieldOverworldState_GetCameraType(const FieldOverworldState *state) { return state->cameraType; }
void FieldOverworldState_SetCameraType(FieldOverworldState *state, u8 cameraType) { state->cameraType = cameraType; }
OverworldMapHistory *FieldOverworldState_GetMapHistory(FieldOverworldState *state) { return &state->mapHistory; }
PlayerData *FieldOverworldState_GetPlayerData(FieldOverworldState *state) { return &state->playerData; }
u16 *FieldOverworldState_GetPoisonStepCount(FieldOverworldState *state) { return &state->poisonStepCount; }
u16 *FieldOverworldState_GetSafariStepCount(FieldOverworldState *state) { return &state->safariStepCount; }
u16 *FieldOverworldState_GetSafariBallCount(FieldOverworldState *state) { return &state->safariBallCount; }

void Location_InitFly(u32 spawnId, Location *location) {
  // Flying and blacking out read separate map and coordinate fields of the same record, so one id
  // can lead to two places. They also differ in the way the player faces.
  const SpawnLocation *r = SpawnRecord(spawnId);
  *location = {r->flyMapId, -1, r->flyX, r->flyZ, FACE_DOWN};
}

void Location_InitBlackOut(u32 spawnId, Location *location) {
  const SpawnLocation *r = SpawnRecord(spawnId);
  *location = {r->blackOutMapId, -1, r->blackOutX, r->blackOutZ, FACE_UP};
}

u32 GetMapBlackOutWarpId(u32 mapId) {
  // The first record that matches and is a warp target wins. Test the result for 0 before turning
  // it into a location, because that lookup would report it and use record 0.
  for (u32 i = 0; i < SPAWN_LOCATIONS; i++)
    if (sSpawnLocations[i].blackOutMapId == mapId && sSpawnLocations[i].isWarpTarget) return i + 1;
  return 0;
}

u32 GetMapFlyWarpId(u32 mapId) {
  for (u32 i = 0; i < SPAWN_LOCATIONS; i++)
    if (sSpawnLocations[i].flyMapId == mapId && sSpawnLocations[i].isWarpTarget) return i + 1;
  return 0;
}

u32 GetSpawnIdByMapAndCoords(u32 mapId, s32 x, s32 z) {
  // A record in the same 32-unit cell wins at once: x 40 and a fly x of 63 both divide to 1.
  // Failing that, the last record on the map is the answer, so a map found at indexes 4 and 7
  // gives 8. Warp-target status is not considered here.
  u32 found = 0;
  for (u32 i = 0; i < SPAWN_LOCATIONS; i++) {
    const SpawnLocation &r = sSpawnLocations[i];
    if (r.flyMapId != mapId) continue;
    if (x / MATRIX_CELL == r.flyX / MATRIX_CELL && z / MATRIX_CELL == r.flyZ / MATRIX_CELL) return i + 1;
    found = i + 1;
  }
  return found;
}

void TryUnlockFlyLocationByMap(FieldSystem *fieldSystem, u32 mapId) {
  for (u32 i = 0; i < SPAWN_LOCATIONS; i++) {
    const SpawnLocation &r = sSpawnLocations[i];
    // Records that don't unlock on arrival are passed over, and the search ends at the first that
    // does, so one arrival touches one flag.
    if (r.flyMapId != mapId || !r.unlocksOnArrival) continue;
    SystemFlag_HandleFirstArrivalToZone(SaveData_GetVarsFlags(fieldSystem->saveData), 1, r.firstArrivalFlag);
    return;
  }
}

BOOL CheckFlyLocationUnlocked(FieldSystem *fieldSystem, u32 spawnId) {
  // Reads the same per-record flag that arrival handles, with operation 2 in place of 1.
  return SystemFlag_HandleFirstArrivalToZone(SaveData_GetVarsFlags(fieldSystem->saveData), 2,
                                             SpawnRecord(spawnId)->firstArrivalFlag);
}

u32 FieldSystem_GetWeather(FieldSystem *fieldSystem, u32 mapId) {
  const u32 type = MapHeader_GetWeatherType(mapId);
  // Types below the calendar range are themselves the weather; the rest choose a column of the
  // yearly table.
  if (type < WEATHER_CALENDAR_FIRST) return type;
  RTC_Date date;
  GetCurrentDate(&date);
  // Turns the day number into a row from 0. A day number of 0 would wrap to a huge value and be
  // caught by the range test.
  u32 day = DayNumberForDate(&date) - 1;
  if (day >= YEARLY_WEATHER_DAYS) {
    ErrorHandling_AssertFail();
    day = 0;
  }
  const u32 year = 2000 + date.year;
  // Gregorian rule: 2024 is leap, 2100 is not. It keeps dates on the same row every year: 1 March
  // is day 60 in a common year, giving 59 and then 60, and day 61 in a leap year, giving 60
  // directly.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Common years skip the row of 29 February.
  if (date.month > 2 && !leap) day++;
  // A clock penalty pins the weather to the second row whatever the date. It has to follow the
  // leap-day step, which could otherwise move the row on.
  if (GameTime_HasPenalty((const GameTime *)SaveData_GetGameTime(fieldSystem->saveData))) day = 1;
  // Types past the five columns read the first; the table is never read past.
  const u32 column = type - WEATHER_CALENDAR_FIRST;
  // The row is tested again because the leap-day step may have raised it. When only the column is
  // out of range, the day's own row is kept.
  if (column >= YEARLY_WEATHER_COLUMNS || day >= YEARLY_WEATHER_DAYS) {
    ErrorHandling_AssertFail();
    return sYearlyWeather[day % YEARLY_WEATHER_DAYS][0];
  }
  return sYearlyWeather[day][column];
}

BOOL FieldSystem_IsInValidLocation(FieldSystem *fieldSystem) {
  // Judges the map the player is on now: a label text id of 0 counts as not valid.
  return MapHeader_GetMapLabelTextID((u32)fieldSystem->location->mapId) != 0;
}

} // namespace QZ_NS
