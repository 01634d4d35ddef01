// The player's location block (main save block 28): locations, the exact
// place, season, weather, follower values and step counters; and the
// player state's accessors.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "m2/field_status.h"
#include "m2/game_data.h"

namespace QZ_NS {

// Lays out the saved location block and declares two families of calls. The PlayerSave ones work
// on the block through an untyped pointer; the PlayerState ones work on the live state, and
// SaveControl_SavePlayerState and SaveControl_LoadPlayerState carry the player's place between the
// two. Field status and follower values have save and load pairs of their own, so storing the
// player state does not stand in for them.
enum : u32 {
  PLAYER_SAVE_SIZE = 168,
  PLAYER_LOCATION_SIZE = 28,
  // The off mark lies far above PLAYER_STEPS_MAX, so one u16 can hold either a count from 0 to
  // 9999 or "not counting", and 0 stays a real count.
  PLAYER_STEPS_OFF = 0xFFFF,
  PLAYER_STEPS_MAX = 9999,
  // No zone is 615, not 0, so a zone field that was merely cleared does not read as empty.
  ZONE_NONE = 615,
  PLAYER_ACTIONS = 12,
};

// The four 28-byte locations end at 112, where returnZone starts. The unused members stand where
// the compiler would otherwise pad: unused130 brings pos from 130 to 132, a multiple of four, and
// unused166 rounds the end up to 168.
struct PlayerSave {
  // Held as raw bytes but handed out as ZoneSpawnInfo pointers. The offsets 0, 56 and 84 are
  // multiples of four, so the u32 alignment of the block carries over to each location in use.
  u8 nowLocation[28];
  u8 unused28[28];
  u8 nextLocation[28];
  u8 escapeLocation[28];
  u16 returnZone;
  u8 flashUsed;
  u8 season;
  u8 weather;
  u8 unused117;
  u16 placeNameZone;
  u32 eggCycleSubsteps;
  u16 happinessSteps;
  u16 ruinsSteps;
  // The player's place, copied to the continue screen's record as it is.
  u16 zoneId;
  u8 unused130[2];
  VEC_Vec pos;
  // Eight bytes kept without a type, passed as void pointers by the rail position accessors.
  // onRail tells whether the player is on a rail.
  u8 rail[8];
  u16 rotation;
  u8 onRail;
  u8 exState;
  u8 follower2;
  u8 follower3;
  u16 follower4;
  u16 follower6;
  u16 follower8;
  u16 scriptSteps;
  u8 unused166[2];
};
static_assert(sizeof(PlayerSave) == PLAYER_SAVE_SIZE && offsetof(PlayerSave, returnZone) == 112 &&
                  offsetof(PlayerSave, eggCycleSubsteps) == 120 && offsetof(PlayerSave, zoneId) == 128 &&
                  offsetof(PlayerSave, pos) == 132 && offsetof(PlayerSave, rotation) == 152 &&
                  offsetof(PlayerSave, follower2) == 156 && offsetof(PlayerSave, scriptSteps) == 164,
              "the player location block");

// The angle of each facing direction (the ROM's).
extern u16 DIRECTION_TO_3D_ANGLE[4];

u32 PlayerSave_GetBlockSize(void);
void PlayerSave_Init(void *block);
PlayerSave *SaveControl_GetPlayerSave(SaveControl *save);
ZoneSpawnInfo *PlayerSave_GetNowSpawnZone(void *block);
ZoneSpawnInfo *PlayerSave_GetNextSpawnZone(void *block);
ZoneSpawnInfo *PlayerSave_GetEscapeRopeZone(void *block);
u16 *PlayerSave_GetReturnZoneIDPtr(void *block);
void SaveControl_SavePlayerState(SaveControl *save, const PlayerState *state);
void SaveControl_LoadPlayerState(SaveControl *save, PlayerState *state);
void SaveControl_GetPlayerLocation(SaveControl *save, void *out);
void PlayerSave_SaveFieldStatus(void *block, FieldStatus *status);
void PlayerSave_LoadFieldStatus(void *block, FieldStatus *status);
void PlayerSave_SaveSeason(void *block, u8 season);
u8 PlayerSave_LoadSeason(void *block);
void PlayerSave_SaveWeather(void *block, u8 weather);
u8 PlayerSave_LoadWeather(void *block);
void PlayerSave_SaveFollowWk(void *block, FieldFollowerCfg *work);
void PlayerSave_LoadFollowWk(void *block, FieldFollowerCfg *work);
void PlayerSave_SetEggCycleSubsteps(void *block, u32 steps);
void PlayerSave_GetEggCycleSubsteps(void *block, u32 *out);
u16 PlayerSave_GetHappinesStepCounter(void *block);
void PlayerSave_SetHappinessStepCounter(void *block, u16 steps);
u16 PlayerSave_GetZaredivRuinsStepCounter(void *block);
void PlayerSave_SetZaredivRuinsStepCounter(void *block, u16 steps);
u16 PlayerSave_GetPlaceNameZoneID(void *block);
void PlayerSave_SetPlaceNameZoneID(void *block, u16 zone);
// Begin and End bracket a count. PLAYER_STEPS_OFF is itself an ordinary u16, so ask
// PlayerSave_HasStepCounter before using the count, or 65535 could be taken for steps.
void PlayerSave_BeginStepCounter(void *block);
void PlayerSave_IncrementStepCounter(void *block);
u16 PlayerSave_GetStepCounter(void *block);
void PlayerSave_EndStepCounter(void *block);
BOOL PlayerSave_HasStepCounter(void *block);

void PlayerState_SetRailPos(PlayerState *state, const void *rail);
const void *PlayerState_GetRailPos(PlayerState *state);
void PlayerState_SetIsRail(PlayerState *state, BOOL on);
BOOL PlayerState_IsRail(PlayerState *state);
void PlayerState_SetRotation(PlayerState *state, u16 rotation);
u16 PlayerState_GetRotation(PlayerState *state);
// direction picks one of the four entries of DIRECTION_TO_3D_ANGLE, so it must be 0 to 3. Going
// back through PlayerState_CalcDirection loses detail, since a u16 angle is reduced to a facing.
void PlayerState_SetRotationByDir(PlayerState *state, u32 direction);
u32 PlayerState_CalcDirection(PlayerState *state);
void SetPlayerSpecialState(PlayerState *state, u32 special);
void FieldPlayerState_SetObjCode(PlayerState *state, u16 code);
u16 FieldPlayerState_GetObjCode(PlayerState *state);

// action must be below PLAYER_ACTIONS (0 to 11); perms is untyped and carries no length to check
// against.
void PlayerActionPerms_SetActionBlocked(void *perms, u32 action, u8 value);
u8 PlayerActionPerms_IsActionBlocked(void *perms, u32 action);

} // namespace QZ_NS
