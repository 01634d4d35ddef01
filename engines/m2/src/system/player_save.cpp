// The player location block and the player state's accessors.
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/player_save.h"

namespace QZ_NS {

// Moves the player's zone, position, rail data and rotation between a PlayerState and a save
// block, and keeps field status, season, weather, follower values and step counters in that same
// block. The setters on PlayerState change only that object; SaveControl_SavePlayerState carries
// the values into the block and SaveControl_LoadPlayerState brings them back. PlayerSave_Init has
// to prepare a new block first, because two of its fields do not use zero for "none".
enum : u32 { BLOCK_PLAYER = 28, ACTION_PERMS_AT = 20 };

QZ_MACHDATA u16 DIRECTION_TO_3D_ANGLE[4];
QZ_ASSET(QZ_GAME_CODE, "player_save_DIRECTION_TO_3D_ANGLE", DIRECTION_TO_3D_ANGLE, "u16")

static PlayerSave *P(void *block) { return (PlayerSave *)block; }

u32 PlayerSave_GetBlockSize(void) { return PLAYER_SAVE_SIZE; }

void PlayerSave_Init(void *block) {
  std::memset(block, 0, PLAYER_SAVE_SIZE);
  // Zero would mean a counter that is running with no steps taken, so the off value has to be
  // written after the clearing.
  P(block)->scriptSteps = PLAYER_STEPS_OFF;
  P(block)->placeNameZone = ZONE_NONE;
}

PlayerSave *SaveControl_GetPlayerSave(SaveControl *save) { return P(SaveControl_GetBlockPtr(save, BLOCK_PLAYER)); }

// This and the next three accessors return pointers into the block, so callers edit the stored
// locations in place.
ZoneSpawnInfo *PlayerSave_GetNowSpawnZone(void *block) { return (ZoneSpawnInfo *)P(block)->nowLocation; }
ZoneSpawnInfo *PlayerSave_GetNextSpawnZone(void *block) { return (ZoneSpawnInfo *)P(block)->nextLocation; }
ZoneSpawnInfo *PlayerSave_GetEscapeRopeZone(void *block) { return (ZoneSpawnInfo *)P(block)->escapeLocation; }
u16 *PlayerSave_GetReturnZoneIDPtr(void *block) { return &P(block)->returnZone; }

void SaveControl_SavePlayerState(SaveControl *save, const PlayerState *state) {
  PlayerSave *p = SaveControl_GetPlayerSave(save);
  p->zoneId = state->zoneId;
  p->pos = state->pos;
  // Saving and loading each copy the size of their target, so both rail arrays must keep the same
  // length or one copy would read past its source.
  std::memcpy(p->rail, state->rail, sizeof p->rail);
  p->rotation = state->rotation;
  p->onRail = state->onRail;
  // Stored as one byte: a state of 0x101 would come back as 1. The object code is not saved at
  // all, and loading leaves it untouched.
  p->exState = (u8)state->exState;
}

void SaveControl_LoadPlayerState(SaveControl *save, PlayerState *state) {
  PlayerSave *p = SaveControl_GetPlayerSave(save);
  state->zoneId = p->zoneId;
  state->pos = p->pos;
  std::memcpy(state->rail, p->rail, sizeof state->rail);
  state->rotation = p->rotation;
  state->onRail = p->onRail;
  state->exState = p->exState;
}

void SaveControl_GetPlayerLocation(SaveControl *save, void *out) {
  // Copies a run of bytes that starts at zoneId, so the order of the fields from there on is part
  // of what callers receive. The target needs room for PLAYER_LOCATION_SIZE bytes.
  std::memcpy(out, &SaveControl_GetPlayerSave(save)->zoneId, PLAYER_LOCATION_SIZE);
}

void PlayerSave_SaveFieldStatus(void *block, FieldStatus *status) { P(block)->flashUsed = FieldStatus_CheckFlashUsed(status); }
void PlayerSave_LoadFieldStatus(void *block, FieldStatus *status) { FieldStatus_SetFlashUsed(status, P(block)->flashUsed); }
void PlayerSave_SaveSeason(void *block, u8 season) { P(block)->season = season; }
u8 PlayerSave_LoadSeason(void *block) { return P(block)->season; }
void PlayerSave_SaveWeather(void *block, u8 weather) { P(block)->weather = weather; }
u8 PlayerSave_LoadWeather(void *block) { return P(block)->weather; }

// The follower work keeps the values at bytes 2 and 3 and u16s at 4, 6, 8.
void PlayerSave_SaveFollowWk(void *block, FieldFollowerCfg *work) {
  // Without a follower work the values saved earlier stay as they are.
  if (!work) return;
  const u8 *w = (const u8 *)work;
  PlayerSave *p = P(block);
  p->follower2 = w[2];
  p->follower3 = w[3];
  // Copying bytes avoids reading the work through a u16 pointer, so its alignment and real type do
  // not matter.
  std::memcpy(&p->follower4, w + 4, 2);
  std::memcpy(&p->follower6, w + 6, 2);
  std::memcpy(&p->follower8, w + 8, 2);
}

void PlayerSave_LoadFollowWk(void *block, FieldFollowerCfg *work) {
  if (!work) return;
  u8 *w = (u8 *)work;
  PlayerSave *p = P(block);
  w[2] = p->follower2;
  w[3] = p->follower3;
  std::memcpy(w + 4, &p->follower4, 2);
  std::memcpy(w + 6, &p->follower6, 2);
  std::memcpy(w + 8, &p->follower8, 2);
}

void PlayerSave_SetEggCycleSubsteps(void *block, u32 steps) { P(block)->eggCycleSubsteps = steps; }
void PlayerSave_GetEggCycleSubsteps(void *block, u32 *out) { *out = P(block)->eggCycleSubsteps; }
u16 PlayerSave_GetHappinesStepCounter(void *block) { return P(block)->happinessSteps; }
void PlayerSave_SetHappinessStepCounter(void *block, u16 steps) { P(block)->happinessSteps = steps; }
u16 PlayerSave_GetZaredivRuinsStepCounter(void *block) { return P(block)->ruinsSteps; }
void PlayerSave_SetZaredivRuinsStepCounter(void *block, u16 steps) { P(block)->ruinsSteps = steps; }
u16 PlayerSave_GetPlaceNameZoneID(void *block) { return P(block)->placeNameZone; }
void PlayerSave_SetPlaceNameZoneID(void *block, u16 zone) { P(block)->placeNameZone = zone; }

void PlayerSave_BeginStepCounter(void *block) {
  // A counter that is already running keeps its count, so beginning twice loses no steps.
  if (P(block)->scriptSteps == PLAYER_STEPS_OFF) P(block)->scriptSteps = 0;
}
void PlayerSave_IncrementStepCounter(void *block) {
  // PLAYER_STEPS_OFF must stay above PLAYER_STEPS_MAX. If it were lower, a step would start a
  // stopped counter; if equal, a full counter would read as off.
  if (P(block)->scriptSteps < PLAYER_STEPS_MAX) P(block)->scriptSteps++;
}
u16 PlayerSave_GetStepCounter(void *block) {
  // Returns 0 both when off and when just begun; PlayerSave_HasStepCounter tells the two apart.
  return P(block)->scriptSteps == PLAYER_STEPS_OFF ? 0 : P(block)->scriptSteps;
}
void PlayerSave_EndStepCounter(void *block) { P(block)->scriptSteps = PLAYER_STEPS_OFF; }
BOOL PlayerSave_HasStepCounter(void *block) { return P(block)->scriptSteps != PLAYER_STEPS_OFF; }

// ---------------------------------------------------------------- player state

void PlayerState_SetRailPos(PlayerState *state, const void *rail) { std::memcpy(state->rail, rail, sizeof state->rail); }
const void *PlayerState_GetRailPos(PlayerState *state) { return state->rail; }
void PlayerState_SetIsRail(PlayerState *state, BOOL on) { state->onRail = (u8)on; }
BOOL PlayerState_IsRail(PlayerState *state) { return state->onRail; }
void PlayerState_SetRotation(PlayerState *state, u16 rotation) { state->rotation = rotation; }
u16 PlayerState_GetRotation(PlayerState *state) { return state->rotation; }
void PlayerState_SetRotationByDir(PlayerState *state, u32 direction) {
  // Any other direction leaves the rotation unchanged.
  if (direction < 4) state->rotation = DIRECTION_TO_3D_ANGLE[direction];
}

// Splits a full turn of 0x10000 into quarters centred on 0, 0x4000, 0x8000 and 0xC000, which give
// 0, 2, 1 and 3. Exact diagonals go to 0 or 1: 0x2000 and 0xE000 give 0, 0x6000 and 0xA000 give 1.
u32 PlayerState_CalcDirection(PlayerState *state) {
  const u16 r = state->rotation;
  if (r > 0x2000 && r < 0x6000) return 2;
  if (r >= 0x6000 && r <= 0xA000) return 1;
  if (r > 0xA000 && r < 0xE000) return 3;
  return 0;
}

void SetPlayerSpecialState(PlayerState *state, u32 special) { state->exState = special; }
void FieldPlayerState_SetObjCode(PlayerState *state, u16 code) { state->objCode = code; }
u16 FieldPlayerState_GetObjCode(PlayerState *state) { return state->objCode; }

// Actions past the record's twelve are neither stored nor blocked.
void PlayerActionPerms_SetActionBlocked(void *perms, u32 action, u8 value) {
  // The permissions are one byte per action from byte 20 of the record, so action 3 sits at byte
  // 23.
  if (action < PLAYER_ACTIONS) ((u8 *)perms)[ACTION_PERMS_AT + action] = value;
}
u8 PlayerActionPerms_IsActionBlocked(void *perms, u32 action) {
  return action < PLAYER_ACTIONS ? ((u8 *)perms)[ACTION_PERMS_AT + action] : 0;
}

} // namespace QZ_NS
