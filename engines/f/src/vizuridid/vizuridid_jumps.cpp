// The rididirozo riruv's jumps between floating platforms: a press in a
// jump point's region and direction throws the player along its distance
// on an arc, his sprite turning, and lands him on the platform it names.
#include "f/vizuridid.h"

#include <cstdlib>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/ground_step_effects.h"
#include "f/gx_layers.h"
#include "f/map_object.h"
#include "f/movement_action.h"
#include "f/player_avatar.h"
#include "f/sound_effects.h"

namespace QZ_NS {

namespace {

// Turns a jump point record into a field task. HandleFloatingPlatformJumpPointAt finds and checks
// the record, CreateJumpOnFloatingPlatformTask copies it and works out the movement per frame, and
// JumpOnFloatingPlatform then goes through the STEP values until it returns TRUE. The state is a
// JumpTask kept in the system's one field task context, so another task must not claim that
// context during a jump.
enum : u32 {
  JUMP_OFFSETS = 16,
  STEP_WAIT,
  STEP_TURN,
  STEP_FLY,
  STEP_LAND,
};

constexpr u16 SE_JUMP_LANDED = 1607;

}  // namespace

// The sprite's rise over the arc, a sixteenth each.
QZ_MACHDATA static s32 sFloatingPlatformJumpOffsets[JUMP_OFFSETS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_jumps_sFloatingPlatformJumpOffsets", sFloatingPlatformJumpOffsets, "s32")
// The jump's turn on a west wall, an east wall and a ceiling, by the
// pressed direction.
QZ_MACHDATA static s32 sFloatingPlatformJumpTurnDirs[3][4];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_jumps_sFloatingPlatformJumpTurnDirs", sFloatingPlatformJumpTurnDirs, "s32*4")

namespace {

// movement, arcProgress and arcStep are fixed point, with 0x10000 for a whole tile or the whole
// arc. jumpPoint is the raw record, read by byte offset: 2 direction, 20 to 24 distances, 26
// rotation, 28 frames, 30 arc axis, 32 arc sign, 34 facing after landing, 36 platform kind, 38
// platform index.
struct JumpTask {
  u32 step;
  s32 framesLeft;
  s32 movement[3];
  s32 arcProgress, arcStep;
  s32 accumulators[3];
  s32 absMovement[3];
  u8 jumpPoint[40];
};
// InitFieldTaskContext cuts a longer request down to the context's size, so the struct has to fit
// at compile time.
static_assert(sizeof(JumpTask) <= VIZURIDID_FIELD_TASK_CONTEXT);

template <typename T>
T Field(const JumpTask *t, u32 offset) {
  return VizuRididFile_Read<T>(t->jumpPoint + offset);
}

// Zero counts as positive, which does no harm: an axis without movement never fills its
// accumulator.
s32 Sign(s32 v) { return v < 0 ? -1 : 1; }

u32 LandingOrientation(u32 kind) {
  switch (kind) {
  case VIZURIDID_PLATFORM_WEST_WALL: return 2;
  case VIZURIDID_PLATFORM_EAST_WALL: return 1;
  case VIZURIDID_PLATFORM_CEILING: return 3;
  default: return 0;
  }
}

void Land(VizuRididSystem *system, JumpTask *t, MapObject *player) {
  PlayerAvatar *avatar = system->fieldSystem->playerAvatar;
  MapObject_UpdateCoords(player);
  MapObject_UpdateGraphics(player);
  MapObject_Turn(player, Field<u16>(t, 34));
  MapObject_SetDrawAnimCode(player, 0);
  // From here the platform named by the record is the current one; its index was checked before
  // the jump began.
  PrepareNewCurrentFloatingPlatform(system, Field<u16>(t, 38));
  const u32 kind = Field<u16>(t, 36);
  PlayerAvatar_SetDistortionState(avatar, GetAvatarDistortionStateForFloatingPlatformKind(kind));
  PlayerAvatar_ClearSpeed(avatar);
  MapObject_SetHeightCalculationDisabled(player, TRUE);
  ov5_021F3678(player, LandingOrientation(kind));
  Sound_PlayEffect(SE_JUMP_LANDED);
}

// One frame of flight: the sprite along the arc, the tile coordinates
// following the position.
void Fly(VizuRididSystem *system, JumpTask *t, MapObject *player) {
  VEC_Vec pos;
  MapObject_GetPosPtr(player, &pos);
  pos.x += t->movement[0], pos.y += t->movement[1], pos.z += t->movement[2];
  MapObject_SetPos(player, &pos);
  // Height counts in half tiles, hence the smaller y values. At an x movement of 0x4000 a frame
  // the accumulator reaches 0x10000 on the fourth frame, passes the limit, drops to 0 and moves X
  // by one.
  const s32 limits[3] = {0xFFFF, 0x7FFF, 0xFFFF}, drops[3] = {0x10000, 0x8000, 0x10000};
  for (u32 i = 0; i < 3; i++) {
    t->accumulators[i] += t->absMovement[i];
    if (t->accumulators[i] <= limits[i]) continue;
    t->accumulators[i] -= drops[i];
    const s32 step = Sign(t->movement[i]);
    if (i == 0) MapObject_SetX(player, MapObject_GetX(player) + step);
    else if (i == 1) MapObject_SetY(player, MapObject_GetY(player) + step);
    else MapObject_SetZ(player, MapObject_GetZ(player) + step);
  }
  t->arcProgress += t->arcStep;
  VEC_Vec offset = {0, 0, 0};
  // A 16-frame jump has an arcStep of 0x1000 and reads entries 1, 2 and so on; its last frame
  // gives 16, which is held to 15.
  const u32 index = (u32)(t->arcProgress / 0x1000);
  s32 rise = sFloatingPlatformJumpOffsets[index < JUMP_OFFSETS ? index : JUMP_OFFSETS - 1];
  if (Field<u16>(t, 32) == 1) rise = -rise;
  t->framesLeft--;
  // The last frame takes the offset away, so the sprite ends exactly on its object's position.
  if (t->framesLeft <= 0) rise = 0;
  const u16 axis = Field<u16>(t, 30);
  (axis == 0 ? offset.x : axis == 1 ? offset.y : offset.z) = rise;
  MapObject_SetSpriteJumpOffset(player, &offset);
  if (t->framesLeft > 0) return;
  Land(system, t, player);
  t->step = STEP_LAND;
}

BOOL JumpOnFloatingPlatform(FieldTask *task) {
  auto *system = (VizuRididSystem *)FieldTask_GetEnv(task);
  auto *t = (JumpTask *)GetFieldTaskContext(system);
  MapObject *player = PlayerAvatar_GetMapObject(system->fieldSystem->playerAvatar);
  switch (t->step) {
  case STEP_WAIT: t->step = STEP_TURN; return FALSE;
  case STEP_TURN: {
    if (!LocalMapObj_IsAnimationSet(player)) return FALSE;
    s32 dir = Field<s16>(t, 2);
    const u32 kind = GetCurrentFloatingPlatformKind(system);
    // Rows are kind - 1. On other platform kinds, or with a direction outside 0 to 3, the
    // direction is used as it is.
    if (kind >= VIZURIDID_PLATFORM_WEST_WALL && kind <= VIZURIDID_PLATFORM_CEILING && dir >= 0 && dir < 4)
      dir = sFloatingPlatformJumpTurnDirs[kind - 1][dir];
    LocalMapObj_SetAnimationCode(player, MovementAction_TurnActionTowardsDir(dir, 0));
    MapObject_Turn(player, dir);
    // framesLeft still holds the full count, so the rotation is given the whole flight; Fly counts
    // it down afterwards.
    RotateMapObject(system, player, Field<s16>(t, 26), (u16)t->framesLeft);
    // Set before Fly, because a jump of one frame lands inside that call and moves the step on to
    // STEP_LAND.
    t->step = STEP_FLY;
    Fly(system, t, player);
    return FALSE;
  }
  case STEP_FLY: Fly(system, t, player); return FALSE;
  default:
    // STEP_LAND: the task ends only after the landing animation gives way to the final facing.
    if (!LocalMapObj_IsAnimationSet(player)) return FALSE;
    LocalMapObj_SetAnimationCode(player, MovementAction_TurnActionTowardsDir(Field<u16>(t, 34), 0));
    return TRUE;
  }
}

typedef void (*JumpPointHandler)(VizuRididSystem *system, const u8 *jumpPoint);
// Indexed by the first u16 of a jump point, so 0 is the one value that starts a jump.
constexpr JumpPointHandler sFloatingPlatformJumpPointHandlers[] = {CreateJumpOnFloatingPlatformTask};

}  // namespace

void *InitFieldTaskContext(VizuRididSystem *system, u32 len) {
  if (len > VIZURIDID_FIELD_TASK_CONTEXT) {
    ErrorHandling_AssertFail();
    len = VIZURIDID_FIELD_TASK_CONTEXT;
  }
  // Clears only the bytes asked for and overwrites whatever the last task left there.
  std::memset(system->fieldTaskContext, 0, len);
  return system->fieldTaskContext;
}

void *GetFieldTaskContext(VizuRididSystem *system) { return system->fieldTaskContext; }

void CreateJumpOnFloatingPlatformTask(VizuRididSystem *system, const u8 *jumpPoint) {
  auto *t = (JumpTask *)InitFieldTaskContext(system, sizeof(JumpTask));
  std::memcpy(t->jumpPoint, jumpPoint, sizeof t->jumpPoint);
  // A jump of no frames takes one.
  const s32 frames = Field<s16>(t, 28) > 0 ? Field<s16>(t, 28) : 1;
  t->framesLeft = frames;
  for (u32 i = 0; i < 3; i++) {
    // Three tiles in 12 frames give 3 * 0x10000 / 12 = 0x4000 a frame. A 16-bit distance times
    // 0x10000 still fits an s32.
    t->movement[i] = Field<s16>(t, 20 + 2 * i) * 0x10000 / frames;
    t->absMovement[i] = std::abs(t->movement[i]);
  }
  t->arcStep = 0x10000 / frames;
  t->step = STEP_WAIT;
  FieldSystem_CreateTask(system->fieldSystem, JumpOnFloatingPlatform, system);
}

BOOL HandleFloatingPlatformJumpPointAt(VizuRididSystem *system, s32 x, s32 y, s32 z, s32 dir) {
  const u8 *j = FindFloatingPlatformJumpPointAt(system, x, y, z, dir);
  if (!j) return FALSE;
  // A handler past the table, or a landing past the platform kinds or the
  // floor's platforms, starts no jump.
  const u16 handler = VizuRididFile_Read<u16>(j);
  if (handler >= sizeof sFloatingPlatformJumpPointHandlers / sizeof sFloatingPlatformJumpPointHandlers[0]) return FALSE;
  // Land uses both values without another check, so they are tested here.
  if (VizuRididFile_Read<u16>(j + 36) >= VIZURIDID_PLATFORM_NONE ||
      VizuRididFile_Read<u16>(j + 38) >= (u32)system->platforms.count)
    return FALSE;
  sFloatingPlatformJumpPointHandlers[handler](system, j);
  return TRUE;
}

}  // namespace QZ_NS
