// The player save: four location records, the return zone, the field's
// flash, season and weather, step counters, the last place name shown and
// a copy of the running player state's position fields.
#include "m1/player_save.h"

#include <cstring>

#include "m1/field_status.h"
#include "m1/game_data.h"
#include "m1/save_control.h"

namespace QZ_NS {

// Reads and writes the player save block through fixed byte offsets instead of a structure.
// Functions that take a block expect the pointer from SaveControl_GetPlayerSave, while the
// SaveControl ones fetch it themselves. Part of the running player state is mirrored at offset
// 128, and saving and loading walk the same table of spans, so the two directions stay in step.
// The offsets describe stored data, so moving one changes how existing blocks are read.
enum : u32 {
  BLOCK_PLAYER_SAVE = 28,
  AT_NOW = 0,
  AT_NEXT = 56,
  AT_ESCAPE = 84,
  AT_RETURN_ZONE = 112,
  AT_FLASH = 114,
  AT_SEASON = 115,
  AT_WEATHER = 116,
  AT_PLACE_NAME = 118,
  AT_EGG_STEPS = 120,
  AT_FRIENDSHIP_STEPS = 124,
  AT_RUINS_STEPS = 126,
  AT_MIRROR = 128,
  MIRROR_SIZE = 28,
};

u32 PlayerSave_GetBlockSize(void) { return PLAYER_SAVE_SIZE; }

// The place name is set after the memset, which would otherwise wipe the "none" value and leave
// zone 0.
void PlayerSave_Init(void *block) {
  std::memset(block, 0, PLAYER_SAVE_SIZE);
  PlayerSave_SetPlaceNameZoneID((u8 *)block, PLACE_NAME_NONE);
}

u8 *SaveControl_GetPlayerSave(SaveControl *save) { return (u8 *)SaveControl_GetBlockPtr(save, BLOCK_PLAYER_SAVE); }

// This and the next accessors return pointers into the block itself, so writing through them
// updates the save without a separate store.
ZoneSpawnInfo *PlayerSave_GetNowSpawnZone(u8 *block) { return (ZoneSpawnInfo *)(block + AT_NOW); }
ZoneSpawnInfo *PlayerSave_GetNextSpawnZone(u8 *block) { return (ZoneSpawnInfo *)(block + AT_NEXT); }
ZoneSpawnInfo *PlayerSave_GetEscapeRopeZone(u8 *block) { return (ZoneSpawnInfo *)(block + AT_ESCAPE); }
u16 *PlayerSave_GetReturnZoneIDPtr(u8 *block) { return (u16 *)(block + AT_RETURN_ZONE); }

// The mirrored player-state fields: where in the block (from 128), where
// in the state, how many bytes.
struct MirrorSpan {
  u32 at, from, size;
};
// The state offsets are plain numbers, so a change to PlayerState's layout must be matched here.
// The last two spans close gaps: state byte 27 goes to mirror byte 26, and state byte 64 to mirror
// byte 27, which is block offset 128 + 27 = 155. Mirror bytes 2 and 3 belong to no span and keep
// what they held.
static const MirrorSpan kMirror[] = {{0, 0, 2}, {4, 4, 8}, {12, 12, 4}, {16, 16, 10}, {26, 27, 1}, {27, 64, 1}};

void SaveControl_SavePlayerState(SaveControl *save, PlayerState *state) {
  u8 *block = SaveControl_GetPlayerSave(save) + AT_MIRROR;
  for (const MirrorSpan &s : kMirror) std::memcpy(block + s.at, (const u8 *)state + s.from, s.size);
}

void SaveControl_LoadPlayerState(SaveControl *save, PlayerState *state) {
  const u8 *block = SaveControl_GetPlayerSave(save) + AT_MIRROR;
  for (const MirrorSpan &s : kMirror) std::memcpy((u8 *)state + s.from, block + s.at, s.size);
}

// Hands out the mirror in its packed layout, not that of PlayerState, so the result must not be
// cast to one. The output needs room for 28 bytes.
void SaveControl_GetPlayerLocation(SaveControl *save, u8 *out) {
  std::memcpy(out, SaveControl_GetPlayerSave(save) + AT_MIRROR, MIRROR_SIZE);
}

void PlayerSave_SaveFieldStatus(u8 *block, FieldStatus *status) { block[AT_FLASH] = FieldStatus_CheckFlashUsed(status); }
void PlayerSave_LoadFieldStatus(u8 *block, FieldStatus *status) { FieldStatus_SetFlashUsed(status, block[AT_FLASH]); }
void PlayerSave_SaveSeason(u8 *block, u8 season) { block[AT_SEASON] = season; }
u8 PlayerSave_LoadSeason(u8 *block) { return block[AT_SEASON]; }
void PlayerSave_SaveWeather(u8 *block, u8 weather) { block[AT_WEATHER] = weather; }
u8 PlayerSave_LoadWeather(u8 *block) { return block[AT_WEATHER]; }

static void Put(u8 *block, u32 at, const void *v, u32 n) { std::memcpy(block + at, v, n); }
// Copies the bytes out instead of casting the pointer, so it relies on neither the alignment of
// the block nor the type behind it. T must match the width that the setter passed to Put, or
// neighbouring fields are read as well.
template <typename T> static T Take(const u8 *block, u32 at) {
  T v;
  std::memcpy(&v, block + at, sizeof v);
  return v;
}

void PlayerSave_SetEggCycleSubsteps(u8 *block, u32 steps) { Put(block, AT_EGG_STEPS, &steps, 4); }
u32 PlayerSave_GetEggCycleSubsteps(u8 *block) { return Take<u32>(block, AT_EGG_STEPS); }
void PlayerSave_SetHappinessStepCounter(u8 *block, u16 steps) { Put(block, AT_FRIENDSHIP_STEPS, &steps, 2); }
u16 PlayerSave_GetHappinesStepCounter(u8 *block) { return Take<u16>(block, AT_FRIENDSHIP_STEPS); }
void PlayerSave_SetOskvarRuinsStepCounter(u8 *block, u16 steps) { Put(block, AT_RUINS_STEPS, &steps, 2); }
u16 PlayerSave_GetOskvarRuinsStepCounter(u8 *block) { return Take<u16>(block, AT_RUINS_STEPS); }
void PlayerSave_SetPlaceNameZoneID(u8 *block, u16 zone) { Put(block, AT_PLACE_NAME, &zone, 2); }
u16 PlayerSave_GetPlaceNameZoneID(u8 *block) { return Take<u16>(block, AT_PLACE_NAME); }

} // namespace QZ_NS
