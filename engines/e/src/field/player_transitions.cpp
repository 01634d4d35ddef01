// The player's look and state changes: the field requests transition bits
// and applies them, each bit's update run from the lowest up, so the
// highest set bit decides the sprite. Beside them the standing pose, the
// saving pose held while the game saves, and the spin warp's spinning
// departure and arrival.
#include "e/player_transitions.h"

#include "base/machine_mem.h"

#include "e/field_map.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/map_object_gfx.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/screen_fade.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// Gives the player's avatar its sprite and state. Callers add bits to the avatar's transition
// flags; applying them runs one update per set bit through a table, and the updates share ShowKind
// and EnterState. The two pose functions use the same bits but put back whatever else was pending.
// The saving pose and the spin warp last longer than one call, so each runs as a task with its own
// heap record, and both record and task go when the effect ends.
enum : u32 {
  SE_BIKE_BELL = 1559,
  SE_SPIN_WARP = 1614,
  POSE_SPRITE_KIND = 8,
  SAVING_TASK_PRIORITY = 0xFFFF,
  SPIN_TASK_PRIORITY = 100,
  SPIN_FRAMES = 20,
  SPIN_FADE_FRAME = 19,
  SPIN_RISE = 2048,
};

MapObject *Obj(PlayerAvatar *a) { return a->mapObject; }

// Sets no state, so a walking player shown with another kind still counts as walking.
void ShowKind(PlayerAvatar *a, u32 kind) {
  ov01_021FA930(a->mapObject, PlayerAvatar_GetSpriteByStateAndGender(kind, a->gender));
}
// A new state: its sprite, its secondary values cleared and the surf
// mount, if any, ended.
void EnterState(PlayerAvatar *a, s32 state, u32 kind) {
  ShowKind(a, kind);
  PlayerAvatar_SetState(a, state);
  PlayerAvatar_ClearUnk24ClearFlag2(a);
  if (a->surfMount) {
    // Ended before the pointer is dropped; the null keeps a later EnterState from ending the same
    // mount twice.
    ov01_021F1640(a->surfMount);
    a->surfMount = nullptr;
  }
}

// Applies `bit` alone: what others asked for stays pending, unrun, for
// their own apply (run here it would change the player's state under a
// pose).
void ApplyKeeping(PlayerAvatar *a, u32 bit) {
  // Must be read before the flags are overwritten, and put back after the apply, which clears them
  // to 0. With 0x6 pending and bit 0x1, the updates run for 0x1 alone and 0x6 is left waiting.
  const u32 pending = PlayerAvatar_GetTransitionFlags(a);
  PlayerAvatar_SetTransitionFlags(a, bit);
  Field_PlayerAvatar_ApplyTransitionFlags(a);
  Field_PlayerAvatar_OrrTransitionFlags(a, pending);
}

// The poses change only a drawn player who walks.
bool MayChangePose(PlayerAvatar *a) {
  MapObject *o = Obj(a);
  return MapObjectManager_IsDrawingEnabled(MapObject_GetManager(o)) && MapObject_TestFlagsBits(o, MAP_OBJ_DRAWN) &&
         PlayerAvatar_GetState(a) == PLAYER_STATE_WALKING;
}
// The pose has no state of its own, so it is recognised by comparing the current sprite with kind
// 8 for this gender.
bool InPose(PlayerAvatar *a) {
  return MapObject_GetSpriteID(Obj(a)) == PlayerAvatar_GetSpriteByStateAndGender(POSE_SPRITE_KIND, a->gender);
}

// ---------------------------------------------------------------- saving pose

struct SavingPose {
  // The state from before the pose; Field_PlayerMovementSavingClear picks the restoring update by
  // it.
  s32 state;
  FieldSystem *fs;
  PlayerAvatar *avatar;
};

void KeepDrawing(SysTask *, void *data) { MapObject_RunDrawUpdate(Obj(static_cast<SavingPose *>(data)->avatar)); }

// ---------------------------------------------------------------- spin warp

struct SpinWarp {
  FieldSystem *fs;
  // Belongs to the caller. End writes it from the task, so it must stay valid until then.
  BOOL *done;
  s32 frame;
  s32 facing;
  u8 started;
  u8 rising;
};

// One quarter turn, in the order north, west, south, east. The default takes east, and any value
// outside the four, to north.
s32 Turn(s32 f) {
  switch (f) {
  case DIR_NORTH: return DIR_WEST;
  case DIR_WEST: return DIR_SOUTH;
  case DIR_SOUTH: return DIR_EAST;
  default: return DIR_NORTH;
  }
}

void Rise(MapObject *o, s32 steps) {
  VEC_Vec offset;
  MapObject_CopySpriteOffset(o, &offset);
  // Grows with the square: 1 step gives 2048, 10 give 204800 and 20 give 819200. A rising count
  // therefore speeds up, and a falling one slows down towards 0.
  offset.y = SPIN_RISE * steps * steps;
  MapObject_SetSpriteOffset(o, &offset);
}

void Spin(SpinWarp *w, MapObject *o) {
  // Turns on odd frames; frames 0 to 20 hold ten of them, which makes two and a half turns.
  if (w->frame & 1) {
    w->facing = Turn(w->facing);
    MapObject_SetFacingDirection(o, w->facing);
  }
}

// The flag is reached through w, so it is set before w is freed. Callers must touch neither w nor
// the task afterwards.
void End(SysTask *task, SpinWarp *w) {
  *w->done = TRUE;
  Heap_Free(w);
  SysTask_Destroy(task);
}

void Depart(SysTask *task, void *data) {
  auto *w = static_cast<SpinWarp *>(data);
  MapObject *o = PlayerAvatar_GetMapObject(w->fs->playerAvatar);
  if (!w->started) {
    w->started = 1;
    PlaySE(SE_SPIN_WARP);
  }
  if (w->frame <= (s32)SPIN_FRAMES) {
    Spin(w, o);
    Rise(o, w->frame);
    // Compares the value before the increment: the fade begins on frame 19, and the next call
    // still draws frame 20 at the full offset.
    if (w->frame++ == (s32)SPIN_FADE_FRAME) {
      BeginNormalPaletteFade(2, 0, 0, 0, 6, 1, HEAP_FIELD_MAP);
      return;
    }
  }
  // Once frame reaches 21 the motion above is skipped, and later calls just wait for the fade.
  if (w->frame > (s32)SPIN_FRAMES && IsPaletteFadeFinished()) End(task, w);
}

void Arrive(SysTask *task, void *data) {
  auto *w = static_cast<SpinWarp *>(data);
  MapObject *o = PlayerAvatar_GetMapObject(w->fs->playerAvatar);
  if (!w->started) {
    w->started = 1;
    w->rising = 1;
    MapObject_UnpauseMovement(o);
    // Set before the draw update, so the first draw already has the player at the full offset.
    Rise(o, SPIN_FRAMES);
    MapObject_RunDrawUpdate(o);
    PlaySE(SE_SPIN_WARP);
  }
  if (w->rising) {
    Spin(w, o);
    // The departure's offsets in reverse: frame 0 gives 20 steps and frame 20 gives 0, so the
    // offset is back at zero when the motion stops.
    Rise(o, (s32)SPIN_FRAMES - w->frame);
    if (w->frame++ == 1) BeginNormalPaletteFade(1, 1, 1, 0, 6, 1, HEAP_FIELD_MAP);
    if (w->frame > (s32)SPIN_FRAMES) w->rising = 0;
    return;
  }
  if (!IsPaletteFadeFinished()) return;
  // The spin leaves the player facing wherever its last quarter turn ended, so the direction is
  // set once more at the end.
  MapObject_SetFacingDirection(o, DIR_SOUTH);
  End(task, w);
}

} // namespace

// ---------------------------------------------------------------- the bits

void ov01_021F1B38(PlayerAvatar *a) { EnterState(a, PLAYER_STATE_WALKING, 0); }
void ov01_021F1B78(PlayerAvatar *a) {
  EnterState(a, PLAYER_STATE_CYCLING, 1);
  PlaySE(SE_BIKE_BELL);
}
void ov01_021F1BC0(PlayerAvatar *a) {
  EnterState(a, PLAYER_STATE_SURFING, 2);
  MapObject *o = Obj(a);
  // EnterState has already ended any earlier mount, so none is lost by this assignment.
  a->surfMount = ov01_021FE7DC(o, MapObject_GetXCoord(o), MapObject_GetZCoord(o), MapObject_GetFacingDirection(o), 1);
}
void ov01_021F1C70(PlayerAvatar *a) { PlayerAvatar_SetFlag1(a, TRUE); }
void ov01_021F1C7C(PlayerAvatar *a) { ShowKind(a, 5); }
void ov01_021F1C98(PlayerAvatar *a) { ShowKind(a, 7); }
void ov01_021F1CB4(PlayerAvatar *a) { ShowKind(a, 8); }
void ov01_021F1CD0(PlayerAvatar *a) { ShowKind(a, 9); }
void ov01_021F1CEC(PlayerAvatar *a) { ShowKind(a, 10); }
void ov01_021F1D08(PlayerAvatar *a) { ShowKind(a, 11); }
void ov01_021F1C30(PlayerAvatar *a) { EnterState(a, PLAYER_STATE_FOURTH, 3); }
void ov01_021F1D24(PlayerAvatar *a) { ShowKind(a, 12); }
void ov01_021F1D40(PlayerAvatar *a) { ShowKind(a, 6); }
void ov01_021F1D5C(PlayerAvatar *a) { ShowKind(a, 13); }
void ov01_021F1D78(PlayerAvatar *a) { ShowKind(a, 14); }

// The position is the bit number, so entries must not be reordered: ov01_021F1C70 is bit 3 and
// ov01_021F1C30 bit 10. With bits 1 and 4 set, the player enters the cycling state with kind 1,
// then is shown as kind 5 while still cycling.
QZ_MACHDATA constinit PlayerAvatarBitUpdateFunc sPlayerAvatarBitUpdateFuncs[PLAYER_TRANSITION_BITS] = {
    ov01_021F1B38, ov01_021F1B78, ov01_021F1BC0, ov01_021F1C70, ov01_021F1C7C,
    ov01_021F1C98, ov01_021F1CB4, ov01_021F1CD0, ov01_021F1CEC, ov01_021F1D08,
    ov01_021F1C30, ov01_021F1D24, ov01_021F1D40, ov01_021F1D5C, ov01_021F1D78,
};

void Field_PlayerAvatar_OrrTransitionFlags(PlayerAvatar *a, u32 bits) { PlayerAvatar_SetTransitionFlagsBits(a, bits); }

void Field_PlayerAvatar_ApplyTransitionFlags(PlayerAvatar *a) {
  // The loop works from this copy and the flags are cleared after it, so a bit requested from
  // inside an update is dropped, not run.
  const u32 bits = PlayerAvatar_GetTransitionFlags(a);
  for (u32 bit = 0; bit < PLAYER_TRANSITION_BITS; bit++)
    if (bits & (1u << bit)) sPlayerAvatarBitUpdateFuncs[bit](a);
  PlayerAvatar_SetTransitionFlags(a, 0);
}

// ---------------------------------------------------------------- poses

void ov01_021F2EDC(PlayerAvatar *a) {
  if (MayChangePose(a) && !InPose(a)) ApplyKeeping(a, PLAYER_TRANSITION_POSE);
}
void ov01_021F2F24(PlayerAvatar *a) {
  if (MayChangePose(a) && InPose(a)) ApplyKeeping(a, PLAYER_TRANSITION_WALK);
}

SysTask *Field_PlayerMovementSavingSet(FieldSystem *fs) {
  PlayerAvatar *a = fs->playerAvatar;
  const s32 state = PlayerAvatar_GetState(a);
  // Any other state gets no pose and a null task, which Field_PlayerMovementSavingClear accepts.
  if (state != PLAYER_STATE_WALKING && state != PLAYER_STATE_FOURTH) return nullptr;
  auto *pose = static_cast<SavingPose *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(SavingPose)));
  if (!pose) return nullptr;
  *pose = {state, fs, a};
  MapObject_UnpauseMovement(Obj(a));
  Field_PlayerAvatar_OrrTransitionFlags(a, state == PLAYER_STATE_WALKING ? PLAYER_TRANSITION_SAVING
                                                                         : PLAYER_TRANSITION_FOURTH_SAVING);
  Field_PlayerAvatar_ApplyTransitionFlags(a);
  SysTask *task = SysTask_CreateOnMainQueue(KeepDrawing, pose, SAVING_TASK_PRIORITY);
  if (!task) {
    QJX_AssertFail();
    Heap_Free(pose);
  }
  return task;
}

void Field_PlayerMovementSavingClear(SysTask *task) {
  if (!task) return;
  auto *pose = static_cast<SavingPose *>(SysTask_GetData(task));
  // Calls the update directly, not through the flags, so pending bits stay as they are.
  switch (pose->state) {
  case PLAYER_STATE_WALKING: ov01_021F1B38(pose->avatar); break;
  case PLAYER_STATE_FOURTH: ov01_021F1C30(pose->avatar); break;
  default:
    QJX_AssertFail();
    ov01_021F1B38(pose->avatar);
    break;
  }
  Heap_Free(pose);
  SysTask_Destroy(task);
}

// ---------------------------------------------------------------- spin warp

void ov01_021F35C4(FieldSystem *fs, BOOL departure, BOOL *done) {
  auto *w = static_cast<SpinWarp *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(SpinWarp)));
  if (!w) return;
  *w = {fs, done, 0, (s32)PlayerAvatar_GetFacingDirection(fs->playerAvatar), 0, 0};
  if (!SysTask_CreateOnMainQueue(departure ? Depart : Arrive, w, SPIN_TASK_PRIORITY)) {
    QJX_AssertFail();
    Heap_Free(w);
  }
}

} // namespace QZ_NS
