// The water gym: eleven floating platforms the player walks on through
// extra-height areas, tilting as he steps off, and the rides that glide a
// platform across the water and push on the one it meets.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/field_exp_obj.h"
#include "m2/game_system.h"
#include "m2/tcb.h"

namespace QZ_NS {

struct Field;

enum : u32 {
  NASKIAR_GIMMICK = 38,
  NASKIAR_WORK_TAG = 1,
  NASKIAR_WORK_SIZE = 256,
  NASKIAR_SLOT = 0,
  NASKIAR_PLATFORMS = 11,
  NASKIAR_ACTORS = 23,
  NASKIAR_STOP_SPLASH = 11,
  NASKIAR_HIT_SPLASH = 12,
  NASKIAR_WAKE_FIRST = 13,
  NASKIAR_WAKES = 6,
  NASKIAR_RIDE_SPLASH = 19,
  NASKIAR_PUSH_SPLASH = 20,
  NASKIAR_LEADER_SPLASH = 21,
  NASKIAR_LEADER_WAVES = 22,
  NASKIAR_EFFECT_SLOTS = 9,
  NASKIAR_RIDES = 37,
  NASKIAR_SHORTCUT_RIDE = 3,
  NASKIAR_NONE = 255,
  NASKIAR_FOOT_SLOT0 = 0,
  NASKIAR_FOOT_SLOT1 = 1,
  NASKIAR_FOOT_FLOOR = 2,
  NASKIAR_AREA_ATTRIBUTE = 0x800000,
  NASKIAR_SE_TILT = 2173,
  NASKIAR_SE_RIDE = 2172,
  NASKIAR_SE_STOP = 1370,
  NASKIAR_SE_LEADER = 2263,
};

constexpr FX_fx32 NASKIAR_FLOAT_Y = -0x4000;

// The saved record over the gimmick state's user words.
struct GymNaskiarSave {
  s32 x[NASKIAR_PLATFORMS];
  s32 z[NASKIAR_PLATFORMS];
  u32 saved;
  u8 slot[2];
};
static_assert(sizeof(GymNaskiarSave) <= 32 * 4, "the record fits the user words");

struct GymNaskiarEffect {
  s32 active;
  u16 actor;
  u16 anmCount;
  FieldExpObj *set;
  QJL_TCB *task;
};

struct GymNaskiarWork {
  FieldExpObj *set;
  Field *field;
  GymNaskiarSave *save;
  GymNaskiarEffect effects[NASKIAR_EFFECT_SLOTS];
  u32 footing;
  u32 tilting;
  u16 tiltedPlatform;
  u8 areaCount;
};
static_assert(sizeof(GymNaskiarWork) <= NASKIAR_WORK_SIZE, "the gym's work block");

struct GymNaskiarRide {
  u8 x, z, direction, length;
};

struct GymNaskiarTilt {
  u16 x, y, z;
};

void GymNaskiar_Init(Field *field);
void GymNaskiar_End(Field *field);
void GymNaskiar_Update(Field *field);
void GymNaskiar_PlayLeaderSplash(Field *field);
void GymNaskiar_PlayLeaderWaves(Field *field);
GameEvent *GymNaskiar_CheckRide(GameSystem *gameSystem);
GameEvent *GymNaskiar_CreateRideEvent(GameEvent *parent, GameSystem *gameSystem, u32 ride, u32 platform);

// What the rides share with the platforms. The block and the record are
// null unless the gym runs with its own block.
GymNaskiarWork *GymNaskiar_GetWork(Field *field);
GymNaskiarSave *GymNaskiar_GetSave(GameSystem *gameSystem);
void GymNaskiar_ClearAreas(GymNaskiarWork *work);
void GymNaskiar_AddPlatformAreas(GymNaskiarWork *work, u32 platform);
void GymNaskiar_AddNextAreas(GymNaskiarWork *work);
// The first platform whose centre stands exactly on the cell.
BOOL GymNaskiar_FindPlatform(FieldExpObj *set, s32 x, s32 z, u32 *out);
void GymNaskiar_StartEffect(GymNaskiarWork *work, u32 actor, u32 animationCount);
void GymNaskiar_SetShortcutUsed(void *gimmickState, u8 value);
void GymNaskiarState_SetPlatformPos(GymNaskiarSave *save, u32 platform, s32 x, s32 z);
void GymNaskiarState_SetSlot(GymNaskiarSave *save, u32 slot, u8 platform);
void GymNaskiarState_SetSaved(GymNaskiarSave *save);
const GymNaskiarTilt *GymNaskiar_GetTiltAngles(u32 dir);
// The platform's translation, or null past the eleven.
VEC_Vec *GymNaskiar_GetPlatformPos(FieldExpObj *set, u32 platform);
// Shows an effect actor, starts its first n animations from frame 0.
void GymNaskiar_ShowEffectActor(FieldExpObj *set, u32 actor, u32 n);

}  // namespace QZ_NS
