// The slide tiles' spin and the warp panel's: a quarter turn at a time,
// the slide a tile a step until the way is blocked, the warp rising or
// sinking with the screen's fade.
#include "f/spin_tiles.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/map_object_draw.h"
#include "f/movement_action.h"
#include "f/player_avatar.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/surf_task.h"
#include "f/sys_task.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"

namespace QZ_NS {

// The warp's rise bases out of view and back in (64-bit floating point).
QZ_MACHDATA static u32 sWarpRiseBaseOut[2];
QZ_ASSET(QZ_GAME_CODE, "spin_tiles_sWarpRiseBaseOut", sWarpRiseBaseOut, "u32")
QZ_MACHDATA static u32 sWarpRiseBaseIn[2];
QZ_ASSET(QZ_GAME_CODE, "spin_tiles_sWarpRiseBaseIn", sWarpRiseBaseIn, "u32")

namespace {

// The end of a slide clears bit 7 together with the sliding bit that its start set.
constexpr u32 STATUS_SLIDING = 1u << 8, STATUS_CLEARED = (1u << 7) | (1u << 8);
constexpr u32 ACTION_WALK = 12, SLIDE_FRAMES = 7;

double Base(const u32 *words) {
  // Joins the words, low one first, into the bit pattern of a double; the memcpy reinterprets the
  // bits without converting the number.
  const u64 bits = (u64)words[0] | (u64)words[1] << 32;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The slide direction of a tile (east, west, north, south), or -1.
s32 SlideDirection(u32 behavior) {
  if (TileBehavior_IsSlideEastward(behavior)) return 3;
  if (TileBehavior_IsSlideWestward(behavior)) return 2;
  if (TileBehavior_IsSlideNorthward(behavior)) return 0;
  if (TileBehavior_IsSlideSouthward(behavior)) return 1;
  return -1;
}

MapObject *Object(FieldSystem *fs) { return PlayerAvatar_GetMapObject(fs->playerAvatar); }

void SetRise(MapObject *object, double base, s32 n) {
  VEC_Vec offset;
  // Read back first so that x and z keep their values; y alone is replaced.
  MapObject_GetSpritePosOffset(object, &offset);
  offset.y = SpinTiles_Rise(base, n);
  MapObject_SetSpritePosOffset(object, &offset);
}

void Turn(WarpSpin *w) {
  // Turns on from the facing kept in the record, not from the avatar's current one.
  w->facing = (u32)SpinTiles_QuarterTurn((s32)w->facing);
  PlayerAvatar_TryFace(w->fieldSystem->playerAvatar, (s32)w->facing);
}

void Finish(SysTask *task, WarpSpin *w) {
  *w->done = TRUE;
  // The flag has to be set before this, because the pointer to it lives in the record being freed.
  Heap_Free(w);
  SysTask_Done(task);
}

void WarpSpin_Leaving(SysTask *task, void *param) {
  auto *w = (WarpSpin *)param;
  if (w->step == 0) {
    Sound_PlayEffect(SE_WARP_SPIN);
    w->step = 1;
  }
  const s32 n = (s32)w->frames;
  // Turns on odd frames, so a full circle takes eight frames.
  if (n % 2) Turn(w);
  SetRise(Object(w->fieldSystem), Base(sWarpRiseBaseOut), n);
  w->frames++;
  // The equality starts the fade just once. The spin and the rise go on while the fade runs, and
  // the task ends after it is done.
  if (w->frames == WARP_SPIN_FRAMES) StartScreenFade(2, 0, 0, 0, 6, 1, 4);
  else if (w->frames > WARP_SPIN_FRAMES && IsScreenFadeDone()) Finish(task, w);
}

void WarpSpin_Arriving(SysTask *task, void *param) {
  auto *w = (WarpSpin *)param;
  MapObject *object = Object(w->fieldSystem);
  switch (w->step) {
  case 0:
    MapObject_SetPauseMovementOff(object);
    // Raised before the first draw, so the player isn't shown on the ground ahead of the descent.
    // The fall through then runs the first frame of the spin in the same call.
    SetRise(object, Base(sWarpRiseBaseIn), WARP_SPIN_FRAMES - (s32)w->frames);
    MapObject_Draw(object);
    Sound_PlayEffect(SE_WARP_SPIN);
    w->step = 1;
    [[fallthrough]];
  case 1:
    if (w->frames % 2) Turn(w);
    // The count runs down as frames goes up. In the last pass frames equals WARP_SPIN_FRAMES, so
    // the rise is 0 and the player lands exactly on the ground.
    SetRise(object, Base(sWarpRiseBaseIn), WARP_SPIN_FRAMES - (s32)w->frames);
    w->frames++;
    if (w->frames == 2) StartScreenFade(1, 1, 1, 0, 6, 1, 4);
    if (w->frames > WARP_SPIN_FRAMES) w->step = 2;
    break;
  default:
    if (!IsScreenFadeDone()) break;
    // The spin may stop on another facing; the player is set to 1, south, before control returns.
    PlayerAvatar_TryFace(w->fieldSystem->playerAvatar, 1);
    Finish(task, w);
    break;
  }
}

}  // namespace

s32 SpinTiles_QuarterTurn(s32 direction) {
  // Goes north, west, south, east and back to north, so four turns restore the direction. Other
  // values come back unchanged.
  switch (direction) {
  case 0: return 2;
  case 1: return 3;
  case 2: return 1;
  case 3: return 0;
  default: return direction;
  }
}

// Grows with the square of n and is 0 at n = 0. A base of 4096 and n = 3 would give (4096 + 6144)
// * 3 = 30720.
s32 SpinTiles_Rise(double base, s32 n) { return (s32)((base + n * 2048.0) * n); }

// Starts a slide if the avatar stands on a slide tile. FALSE means no task was made, either for
// lack of such a tile or of memory; after TRUE the record belongs to the task, which frees it.
BOOL ov5_021E1154(FieldSystem *fieldSystem, PlayerAvatar *avatar) {
  const s32 dir = SlideDirection(
      TerrainCollisionManager_GetTileBehavior(fieldSystem, PlayerAvatar_GetXPos(avatar), PlayerAvatar_GetZPos(avatar)));
  if (dir < 0) return FALSE;
  auto *t = (SlideTask *)VrenRideTaskEnv_New(sizeof(SlideTask));
  if (!t) return FALSE;
  t->direction = (u32)dir;
  t->fieldSystem = fieldSystem;
  t->avatar = avatar;
  FieldSystem_CreateTask(fieldSystem, ov5_021E120C, t);
  Sound_PlayEffect(SE_SLIDE);
  return TRUE;
}

BOOL ov5_021E120C(FieldTask *task) {
  auto *t = (SlideTask *)FieldTask_GetEnv(task);
  MapObject *object = PlayerAvatar_GetMapObject(t->avatar);
  switch (t->step) {
  case 0:
    MapObject_SetStatusFlagOn(object, STATUS_SLIDING);
    t->step = 1;
    break;
  case 1:
    // Gives no new movement until the object's animation check passes.
    if (!LocalMapObj_IsAnimationSet(object)) break;
    PlayerAvatar_SetMapObjMovement(t->avatar, MovementAction_TurnActionTowardsDir((s32)t->direction, ACTION_WALK), 1);
    PlayerAvatar_TryFace(t->avatar, (s32)t->direction);
    t->step = 2;
    t->frames = SLIDE_FRAMES;
    break;
  default: {
    // The count runs from 7 down to 1, so a tile's step holds three quarter turns; a slide begun
    // eastward faces north, west and south in turn.
    if (t->frames == 6 || t->frames == 4 || t->frames == 2) {
      t->direction = (u32)SpinTiles_QuarterTurn((s32)t->direction);
      PlayerAvatar_TryFace(t->avatar, (s32)t->direction);
    }
    if (t->frames-- != 1) break;
    const s32 slide = SlideDirection(MapObject_GetCurrTileBehavior(object));
    // On a tile without a slide direction the fourth quarter turn completes the circle, which
    // brings back the direction of travel. A slide tile sets a new one instead.
    const s32 next = slide >= 0 ? slide : SpinTiles_QuarterTurn((s32)t->direction);
    t->direction = (u32)next;
    // A free way goes back to step 1 for another tile, with the sliding flag and the sound left
    // on.
    if (PlayerAvatar_CheckCollision(t->avatar, object, next) == 0) {
      t->step = 1;
      break;
    }
    MapObject_SetStatusFlagOff(object, STATUS_CLEARED);
    PlayerAvatar_TryFace(t->avatar, next);
    // The record is gone after this, so the task has to return TRUE and not run again.
    Heap_Free(t);
    Sound_StopEffect(SE_SLIDE, 0);
    return TRUE;
  }
  }
  return FALSE;
}

// The caller's flag must stay valid until the animation ends, when Finish sets it. It isn't
// cleared here, so a caller that waits on it has to set it to FALSE beforehand.
void FieldSystem_StartWarpAnimation(FieldSystem *fieldSystem, BOOL leaving, BOOL *done) {
  auto *w = (WarpSpin *)VrenRideTaskEnv_New(sizeof(WarpSpin));
  if (!w) {
    *done = TRUE;  // nothing to wait for
    return;
  }
  w->fieldSystem = fieldSystem;
  w->done = done;
  w->facing = (u32)PlayerAvatar_GetFacingDir(fieldSystem->playerAvatar);
  SysTask_Start(leaving ? WarpSpin_Leaving : WarpSpin_Arriving, w, WARP_SPIN_PRIORITY);
}

}  // namespace QZ_NS
