// Whether the field actions of key items and shortcuts may start where the
// player stands, and the common events that run them.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct GameData;
struct GameSystem;
struct GameEvent;
struct Field;
struct FieldPlayer;
struct FieldSubscreen;
struct PlayerState;

enum : u32 {
  FIELD_ACTIONS = 12,
  FIELD_COMMON_EVENT_COUNT = 6,
  FIELD_ACTION_ALLOWED = 0,
  FIELD_ACTION_PAIR_BLOCKED = 1,
  PAIR_FLAG = 2406,
  CYCLING_SESSION_WAIT_FRAMES = 30,
  SUBSCREEN_MODE_DOWSING = 6,
  TESSARI_WARP_DEFAULT_ZONE = 279,
};
enum : s32 { FIELD_ACTION_BLOCKED_HERE = -1 };

// The 32-byte permission record: bytes 20-31 hold one result per action.
struct PlayerActionPerms {
  u32 exState;
  u16 pair;
  u8 reserved[14];
  s8 blocked[FIELD_ACTIONS];
};
static_assert(sizeof(PlayerActionPerms) == 32, "the permission record");

typedef s32 (*FieldActionBlockCheck)(GameData *gd, Field *field, PlayerState *state);
typedef GameEvent *(*FieldCommonEventFunc)(Field *field, GameSystem *system);

void PlayerActionPerms_Create(PlayerActionPerms *perms, GameSystem *system, Field *field);
s32 CheckFieldActionBlocked(u32 action, GameSystem *system, Field *field);
GameEvent *CallFieldCommonEventFunc(u32 n, GameSystem *system, Field *field);
s32 FieldActionBlockCheck_Cycling(GameData *gd, Field *field, PlayerState *state);
s32 FieldActionBlockCheck_EscapeRope(GameData *gd, Field *field, PlayerState *state);
s32 FieldActionBlockCheck_NormalZone(GameData *gd, Field *field, PlayerState *state);
s32 FieldActionBlockCheck_Surf(GameData *gd, Field *field, PlayerState *state);
s32 FieldActionBlockCheck_NormalZoneNotRoyalVelmora(GameData *gd, Field *field, PlayerState *state);
GameEvent *EventFieldToggleCycling_Create(Field *field, GameSystem *system);
GameEvent *EventFieldToggleDowsing_Create(Field *field, GameSystem *system);
GameEvent *EventTessariWarpIn_CreateDefault(Field *field, GameSystem *system);

// What this asks of the game data, the field and the other field events.
BOOL GameData_CheckPairFlag(GameData *gd);
BOOL MapTile_IsBlocksCycling(u32 tile);
BOOL CreateSurfPos(GameData *gd, Field *field, VEC_Vec *out);
BOOL Field_ToggleCycling(Field *field);
BOOL FieldPlayer_StepFormChange(FieldPlayer *player);
BOOL FieldPlayer_WaitModelReady(FieldPlayer *player);
FieldSubscreen *Field_GetSubscreen(Field *field);
u32 FieldSubscreen_GetScreenID(FieldSubscreen *subscreen);
void FieldSubscreen_ReqChange(FieldSubscreen *subscreen, u32 mode);
GameEvent *EventTessariWarpIn_Create(GameSystem *system, u32 zone, const VEC_Vec *position, u32 option);
GameEvent *EventMapChangeEscapeRope_Create(Field *field, GameSystem *system);
GameEvent *EventSweetScent_Create(Field *field, GameSystem *system);
GameEvent *EventFieldFishing_Create(Field *field, GameSystem *system);
// The fishing line and the beacon that tells of a hooked creature.
struct FldEffTask;
struct FieldEffects;
FldEffTask *FldeffFishing_Start(FieldEffects *effects, const VEC_Vec *pos, u32 dir, BOOL level);
void FldeffFishing_SetAnimeSpeed(FldEffTask *line, u32 speed);
void GameBeacon_BroadcastMission(u32 mission, u32 value);

} // namespace QZ_NS
