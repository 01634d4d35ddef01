// The passages between maps: one field task of nine steps plays the
// leaving routine of its kind on the old map, changes the map, sets the
// player up on the new one and plays the arriving routine, with the music
// fading between them and the walking companion kept in step.
#include "e/field_transition.h"

#include <cstdio>

#include "base/machine_mem.h"

#include "e/camera.h"
#include "e/field_bgm.h"
#include "e/field_fade.h"
#include "e/field_map.h"
#include "e/field_task.h"
#include "e/map_name_banner.h"
#include "e/follow_vren.h"
#include "e/heap.h"
#include "e/map_change.h"
#include "e/map_header.h"
#include "e/map_object.h"
#include "e/map_preview.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/qjx_rtc.h"
#include "e/screen_fade.h"
#include "e/door_animation.h"
#include "e/field_anim_manager.h"
#include "e/services.h"
#include "e/walking_companion.h"
#include "e/sound_bgm.h"
#include "e/sound_effects.h"
#include "e/system.h"
#include "e/terrain_collision.h"

namespace QZ_NS {

namespace {

// Task_FieldTransition steps env->state from 0 to 8 and returns FALSE until the passage is over.
// The exit and enter routines are called as tasks that share the same env: they count their own
// progress in env->subState and keep one scratch or door record at a time in env->work, which they
// free before returning TRUE. EnterSetup runs between them, once the overworld is restored, and
// moves the player to where the arrival animation has to begin. Kind alone selects all three, so a
// setup and its enter routine must agree on distance and facing. The task owns env and frees it in
// its last step.
constexpr FX_fx32 TILE = 0x10000, LADDER_STEP = 0x2000, LADDER_SOUTH_RISE = 0x800, LADDER_SOUTH_BACK = 0x1800;
// This must stay LADDER_FRAMES times LADDER_STEP: 16 * 0x2000 = 0x20000, two tiles. The setup
// moves the player off by this much and the arrival climb takes him back to the exact height.
constexpr FX_fx32 LADDER_DROP = 0x20000;
constexpr u32 LADDER_FRAMES = 16, NO_PREVIEW = 255, AVATAR_STATE_CYCLING = 1;
constexpr u32 SPRITE_CLIMBING = 0x200, SPRITE_WALKING = 0x1;
constexpr u32 HELD_WALK_WEST = 10, HELD_WALK_EAST = 11, HELD_STEP_UP = 12, HELD_STEP_DOWN = 13, HELD_FACE_UP = 0;
constexpr u32 FOLLOWER_LADDER_MOVEMENT = 48, FOLLOWER_STAIRS_MOVEMENT = 55;
// The companion's facing is added to this base, so facing 0 gives 12 and facing 1 gives 13.
constexpr u32 FOLLOWER_TO_NORTH = 12;

FieldTransitionEnv *Env(TaskManager *task) { return static_cast<FieldTransitionEnv *>(TaskManager_GetEnvironment(task)); }
FieldSystem *Fs(TaskManager *task) { return TaskManager_GetFieldSystem(task); }
PlayerAvatar *Avatar(FieldSystem *fs) { return fs->playerAvatar; }
MapObject *AvatarObject(FieldSystem *fs) { return PlayerAvatar_GetMapObject(fs->playerAvatar); }
s32 Facing(FieldSystem *fs) { return (s32)PlayerAvatar_GetFacingDirection(fs->playerAvatar); }
Camera *FieldCamera(FieldSystem *fs) { return static_cast<Camera *>(fs->camera); }

// A failed check is reported and execution goes on, so each caller needs a fallback of its own,
// such as the -1 from StairsMovement.
void Assert(bool holds, const char *what) {
  if (holds) return;
  QJX_AssertFail();
  std::fprintf(stderr, "qzport: vaz: %s\n", what);
}

bool CompanionActive(FieldSystem *fs) { return FollowVren_IsActive(fs); }
bool CompanionHidden(FieldSystem *fs) { return ov01_022057C4(fs); }
// The species is read from the companion's map object, so callers test CompanionActive first.
bool CompanionMayWalkOn(FieldSystem *fs, u32 map) {
  return FollowVren_GetPermissionBySpeciesAndMap(FollowVren_GetSpecies(FollowVren_GetMapObject(fs)), map);
}

// The 8-byte scratch of the ladder routines: frames counted, the facing
// the climb began with.
struct LadderWork {
  // Counts from 0; the climb is over when it reaches 16.
  u32 frames;
  // Read only by MapExit_LadderUp, which climbs differently when this is south.
  s32 facing;
};

// The scratch belongs to env->work until FreeWork. The pointer there is overwritten, so whatever
// was in the slot must already be freed.
LadderWork *NewLadderWork(FieldTransitionEnv *env, s32 facing) {
  auto *work = static_cast<LadderWork *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(LadderWork)));
  *work = {0, facing};
  env->work = work;
  return work;
}

// Clearing the pointer makes a second call harmless and lets routines that stored nothing in
// env->work call this too.
void FreeWork(FieldTransitionEnv *env) {
  if (env->work) Heap_Free(env->work);
  env->work = nullptr;
}

// The door-animation record of the player's tile.
void NewDoorRecord(FieldSystem *fs, FieldTransitionEnv *env) {
  // The record takes the same env->work slot as the ladder scratch, and the routine that made it
  // frees it when its animation reports the end.
  env->work = ov01_021E90C0();
  ov01_021E90DC(PlayerAvatar_GetXCoord(Avatar(fs)), PlayerAvatar_GetZCoord(Avatar(fs)), env->work);
}

// The field map's cave fades and fade-ins, each freeing its own small fade
// state.
void CallSmallFade(TaskManager *task, TaskFunc fade) { TaskManager_Call(task, fade, ov01_021E9C30()); }

// The climbing sprite, the avatar's animation still, heights left alone.
void StartClimbing(FieldSystem *fs) {
  MapObject_ClearHeldMovement(AvatarObject(fs));
  Field_PlayerAvatar_OrrTransitionFlags(Avatar(fs), SPRITE_CLIMBING);
  Field_PlayerAvatar_ApplyTransitionFlags(Avatar(fs));
  MapObject_SetAnimCode(AvatarObject(fs), 0);
  // Climb writes the height itself, so automatic updating stays off until the climb is over;
  // otherwise the terrain height would compete with it.
  PlayerAvatar_ToggleAutomaticHeightUpdating(Avatar(fs), FALSE);
}

// The avatar's own position vector is changed in place, so the offsets add up from frame to frame.
void Move(FieldSystem *fs, FX_fx32 dy, FX_fx32 dz) {
  VEC_Vec *p = PlayerAvatar_GetPositionVector(Avatar(fs));
  p->y += dy;
  p->z += dz;
}

// One frame of a ladder's climb; true after the last.
bool Climb(FieldSystem *fs, FieldTransitionEnv *env, FX_fx32 dy, FX_fx32 dz) {
  auto *work = static_cast<LadderWork *>(env->work);
  Move(fs, dy, dz);
  // The move comes before the count, so the 16th call still moves the player and then returns
  // true: 16 moves in all.
  return ++work->frames >= LADDER_FRAMES;
}

// This only starts the fade; callers poll IsPaletteFadeFinished on later frames.
void FadeOut(void) {
  PlaySE(MAP_CHANGE_SOUND);
  FieldMap_FadeScreen(0);
}

// A ladder's last steps: from `step` the passage's sound and the fade out,
// then, faded, the player back on the ground and the scratch freed.
BOOL LadderFadeOut(FieldSystem *fs, FieldTransitionEnv *env, u16 step) {
  // `step` must be the subState that follows the caller's climb. The first call raises it by one,
  // so later calls skip this block and wait for the fade.
  if (env->subState == step) {
    FadeOut();
    env->subState++;
    return FALSE;
  }
  if (!IsPaletteFadeFinished()) return FALSE;
  // Heights go back to automatic only after the fade out has finished, so the jump from the
  // climbed height to the ground is not seen.
  PlayerAvatar_ToggleAutomaticHeightUpdatingImmediate(Avatar(fs), TRUE);
  FreeWork(env);
  return TRUE;
}

// Returns -1 for any facing but west or east, which HoldStairsMovement takes as no movement to
// set.
s32 StairsMovement(s32 facing) {
  if (facing == DIR_WEST) return HELD_WALK_WEST;
  if (facing == DIR_EAST) return HELD_WALK_EAST;
  Assert(false, "a stair passage faced neither west nor east; the player is not moved");
  return -1;
}

void HoldStairsMovement(FieldSystem *fs) {
  const s32 movement = StairsMovement(Facing(fs));
  if (movement >= 0) MapObject_SetHeldMovement(AvatarObject(fs), (u32)movement);
}

// The avatar placed at `position` facing `facing`, the camera keeping its
// framing around him.
void PlaceAvatar(FieldSystem *fs, VEC_Vec position, s32 facing) {
  Camera *camera = FieldCamera(fs);
  VEC_Vec offset = {};
  if (camera) {
    const VEC_Vec lookAt = Camera_GetLookAtCamTarget(camera);
    const VEC_Vec *target = Camera_GetCurrentTarget(camera);
    // The offset is measured before anything moves. With the look-at y at 0x3000 and the target y
    // at 0x1000 it is 0x2000, and it is put back below once both points have been set to the new
    // position.
    offset = {lookAt.x - target->x, lookAt.y - target->y, lookAt.z - target->z};
  }
  PlayerAvatar_SetPositionAndDirection(Avatar(fs), &position, facing);
  // Without a camera the avatar is still placed and only the framing is skipped.
  if (!camera) return;
  Camera_SetLookAtCamTarget(&position, camera);
  Camera_SetFixedTarget(&position, camera);
  Camera_OffsetLookAtPosAndTarget(&offset, camera);
}

// x and z must already be final, because the height is looked up for them; the old y goes into the
// lookup and is then replaced.
void OnTheGround(FieldSystem *fs, VEC_Vec *position) {
  u8 source = 0;
  position->y = FieldSystem_GetTerrainHeight(fs, position->y, position->x, position->z, &source);
}

// Both ladder kinds arrive facing north. The avatar is placed first, then put on the climbing
// sprite with its height held at the shifted value.
void LadderSetup(FieldSystem *fs, FX_fx32 dy) {
  VEC_Vec position = *PlayerAvatar_GetPositionVector(Avatar(fs));
  position.y += dy;
  PlaceAvatar(fs, position, DIR_NORTH);
  PlayerAvatar_ToggleAutomaticHeightUpdating(Avatar(fs), FALSE);
  StartClimbing(fs);
}

// Plain passages and building exits have no case of their own and leave with the simple fade.
TaskFunc ExitRoutine(u32 kind) {
  switch (kind) {
  case TRANSITION_DOOR: return MapExit_Door;
  case TRANSITION_ESCALATOR: return MapExit_Escalator;
  case TRANSITION_STAIRS: return MapExit_Stairs;
  case TRANSITION_INTO_CAVE: return MapExit_IntoCave;
  case TRANSITION_OUT_OF_CAVE: return MapExit_OutOfCave;
  case TRANSITION_LADDER_UP: return MapExit_LadderUp;
  case TRANSITION_LADDER_DOWN: return MapExit_LadderDown;
  default: return MapExit_Fade;
  }
}

// Returns a pointer to a setup function, or null for the kinds whose player can stay where the map
// change put him.
void (*EnterSetup(u32 kind))(FieldSystem *) {
  switch (kind) {
  case TRANSITION_ESCALATOR: return MapEnterSetup_Escalator;
  case TRANSITION_STAIRS: return MapEnterSetup_Stairs;
  case TRANSITION_LADDER_UP: return MapEnterSetup_LadderUp;
  case TRANSITION_LADDER_DOWN: return MapEnterSetup_LadderDown;
  default: return nullptr;
  }
}

// Plain, door and into-cave passages share the default, which looks at the arrival tile to choose
// between a door and a fade.
TaskFunc EnterRoutine(u32 kind) {
  switch (kind) {
  case TRANSITION_BUILDING_EXIT: return MapEnter_DoorOrZoom;
  case TRANSITION_ESCALATOR: return MapEnter_Escalator;
  case TRANSITION_STAIRS: return MapEnter_Stairs;
  case TRANSITION_OUT_OF_CAVE: return MapEnter_OutOfCave;
  case TRANSITION_LADDER_UP: return MapEnter_LadderUp;
  case TRANSITION_LADDER_DOWN: return MapEnter_LadderDown;
  default: return MapEnter_DoorOrFade;
  }
}

// Clearing the block starts the task at state 0 with no scratch in env->work. The caller owns the
// result until a task has been created with it.
FieldTransitionEnv *NewEnv(s32 map, s32 warp, s32 x, s32 z, s32 direction, u32 kind) {
  auto *env = static_cast<FieldTransitionEnv *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(FieldTransitionEnv)));
  *env = {};
  InitLocation(&env->location, map, warp, x, z, direction);
  env->kind = (s32)kind;
  return env;
}

// Steps 0 and 1: a shown companion waits two frames first; one that may
// not walk on the destination goes back to its ball.
bool BeginOrWait(FieldSystem *fs, FieldTransitionEnv *env) {
  env->subState = 0;
  env->followerAnim = nullptr;
  env->waitCount = 0;
  const bool cycling = (u32)PlayerAvatar_GetState(Avatar(fs)) == AVATAR_STATE_CYCLING;
  if (CompanionActive(fs) && CompanionHidden(fs) && !cycling) {
    // State 9 falls to the default case of the task, which counts two calls and then goes on at
    // state 1, so this function is not run again.
    env->state = 9;
    return false;
  }
  // The task falls through into step 1 in the same call and then adds one. Were the state still 0
  // here, step 1 would run a second time on the next call.
  env->state = 1;
  return true;
}

void SendCompanionHome(FieldSystem *fs, FieldTransitionEnv *env) {
  const bool cycling = (u32)PlayerAvatar_GetState(Avatar(fs)) == AVATAR_STATE_CYCLING;
  // The test uses the destination in env->location, because the player is still on the old map.
  // The animation is kept in followerAnim so that step 2 can wait for it.
  if (CompanionActive(fs) && !CompanionHidden(fs) && !cycling && !CompanionMayWalkOn(fs, (u32)env->location.mapId))
    env->followerAnim = FollowVren_StartReturnToBall(FollowVren_GetMapObject(fs), 1);
}

void Leave(TaskManager *task, FieldSystem *fs, FieldTransitionEnv *env) {
  // The destination map is passed here, while fs->location still names the old one.
  FieldBGM_TryFadeIn(fs, (u32)env->location.mapId);
  TaskManager_Call(task, ExitRoutine((u32)env->kind), env);
  if (CompanionActive(fs) && CompanionHidden(fs) && !FollowVren_GetPermission(fs)) ov01_022057D0(fs);
  Save_FollowVren_SetMapID(Save_FollowVren_Get(fs->saveData), (u32)fs->location->mapId);
  // Recorded before step 4 changes the map; Arrive needs it to tell whether the player came out of
  // a cave.
  env->fromMap = fs->location->mapId;
}

// Step 7: the new music, then the preview picture or the arrival.
void Arrive(TaskManager *task, FieldSystem *fs, FieldTransitionEnv *env) {
  // By step 7 fs->location is the new map, unlike in Leave.
  const u32 map = (u32)fs->location->mapId;
  FieldBGM_PlayForMapHeader(fs, map, 1);
  const u32 preview = MapPreviewGraphic_GetIndex(map);
  // A preview needs a picture for this map and an origin that is not a cave, so walking between
  // two caves goes straight to the arrival routine.
  if (!MapHeader_IsCave((u32)env->fromMap) && preview != NO_PREVIEW) {
    MapPreviewGraphic_BeginShowImage(task, preview, QJX_RTC_GetTimeOfDay(), env->kind == TRANSITION_LADDER_DOWN);
    FieldSystem_DrawMapNameAnimation(fs);
    // The picture replaces the arrival routine. The state is set here because the task returns
    // after Arrive without advancing it.
    env->state = 8;
    return;
  }
  FieldSystem_DrawMapNameAnimation(fs);
  // The exit routine left its own count behind, for instance 3 after MapExit_Door, and the enter
  // routine must start from 0.
  env->subState = 0;
  TaskManager_Call(task, EnterRoutine((u32)env->kind), env);
  if (CompanionActive(fs) && !CompanionMayWalkOn(fs, map)) {
    FollowVren_SetAppearEffectBit(FollowVren_GetMapObject(fs), TRUE);
    ov01_02205790(fs, (u32)Facing(fs));
  }
  env->state++;
}

} // namespace

// ---------------------------------------------------------------- starting one

u32 FieldTransition_KindForMaps(u32 from, u32 to) {
  // Doors, stairs, escalators and ladders never come out of this choice; they have to be asked for
  // by kind. Going from outdoors to a cave gives TRANSITION_INTO_CAVE and the way back
  // TRANSITION_OUT_OF_CAVE.
  if (MapHeader_IsCave(from)) {
    if (MapHeader_IsCave(to)) return TRANSITION_PLAIN;
    if (MapHeader_IsOutdoors(to)) return TRANSITION_OUT_OF_CAVE;
    if (MapHeader_IsInBuilding(to)) return TRANSITION_PLAIN;
  } else if (MapHeader_IsOutdoors(from)) {
    if (MapHeader_IsCave(to)) return TRANSITION_INTO_CAVE;
    if (MapHeader_IsInBuilding(to)) return TRANSITION_PLAIN;
  } else if (MapHeader_IsInBuilding(from)) {
    if (MapHeader_IsOutdoors(to)) return TRANSITION_BUILDING_EXIT;
    if (MapHeader_IsInBuilding(to)) return TRANSITION_PLAIN;
    // Leaving a building for a cave counts as a building exit, just as leaving it for the outdoors
    // does.
    if (MapHeader_IsCave(to)) return TRANSITION_BUILDING_EXIT;
  }
  // Two outdoor maps end up here, as does a map that is none of the three kinds.
  Assert(false, "a passage joined two maps of kinds no passage joins; it runs as a building's exit");
  return TRANSITION_BUILDING_EXIT;
}

// The origin is the map the player is on now, so this must be called before any map change.
TaskManager *FieldTransition_StartByMapKinds(FieldSystem *fs, s32 map, s32 warp, s32 x, s32 z, s32 direction) {
  const u32 kind = FieldTransition_KindForMaps((u32)fs->location->mapId, (u32)map);
  return NewFieldTransitionEnvironment(fs, map, warp, x, z, direction, kind);
}

TaskManager *NewFieldTransitionEnvironment(FieldSystem *fs, s32 map, s32 warp, s32 x, s32 z, s32 direction,
                                           u32 kind) {
  // An unknown kind is replaced rather than refused, so the passage still takes place.
  if (kind >= TRANSITION_KINDS) {
    Assert(false, "a passage of a kind past 8 was started; it runs as a building's exit");
    kind = TRANSITION_BUILDING_EXIT;
  }
  FieldTransitionEnv *env = NewEnv(map, warp, x, z, direction, kind);
  TaskManager *task = FieldSystem_CreateTask(fs, Task_FieldTransition, env);
  // Without a task nothing else would free the environment. On success the task owns it, and the
  // caller gets null only on failure.
  if (!task) Heap_Free(env);
  return task;
}

BOOL Task_FieldTransition(TaskManager *task) {
  FieldSystem *fs = Fs(task);
  FieldTransitionEnv *env = Env(task);
  // Cases that break advance the state by one below; cases that return FALSE either repeat on the
  // next call or have set the state themselves.
  switch (env->state) {
  case 0:
    if (!BeginOrWait(fs, env)) return FALSE;
    [[fallthrough]];
  case 1: SendCompanionHome(fs, env); break;
  case 2:
    // A null followerAnim means no companion was sent home, so there is nothing to wait for.
    if (env->followerAnim && FieldAnimManager_IsInUse(env->followerAnim)) return FALSE;
    Leave(task, fs, env);
    break;
  case 3: CallTask_LeaveOverworld(task); break;
  case 4: CallTask_MapChange(task, &env->location); break;
  case 5: CallTask_RestoreOverworld(task); break;
  case 6:
    // The setup has to follow step 5, which brings the overworld back, and precede the enter
    // routine, which animates from the position it sets.
    if (void (*setup)(FieldSystem *) = EnterSetup((u32)env->kind)) {
      if (Camera *camera = FieldCamera(fs)) Camera_SetHistoryUnk24(camera, FALSE);
      setup(fs);
    }
    break;
  case 7:
    // The new map's music is held back until the running sound fade has reached zero.
    if (QJX_SndGetFadeTimer() != 0) return FALSE;
    Arrive(task, fs, env);
    return FALSE;
  case 8:
    if (Camera *camera = FieldCamera(fs)) Camera_SetHistoryUnk24(camera, TRUE);
    Heap_Free(env);
    return TRUE;
  default:
    // Two calls are spent here: the first makes the count 1 and stays, the second makes it 2 and
    // goes to state 1.
    if (++env->waitCount >= 2) env->state = 1;
    return FALSE;
  }
  env->state++;
  return FALSE;
}

// ---------------------------------------------------------------- leaving

BOOL MapExit_Fade(TaskManager *task) {
  FieldTransitionEnv *env = Env(task);
  // The first call sees 0 and starts the fade; the call after the fade task has ended sees 1 and
  // finishes.
  if (env->subState++ != 0) return TRUE;
  PlaySE(MAP_CHANGE_SOUND);
  PaletteFadeUntilFinished(task);
  return FALSE;
}

BOOL MapExit_Door(TaskManager *task) {
  FieldSystem *fs = Fs(task);
  FieldTransitionEnv *env = Env(task);
  switch (env->subState) {
  case 0: NewDoorRecord(fs, env); break;
  case 1:
    // Called again each frame with the same record until it reports the end; only then is the
    // record freed and the fade begun.
    if (!ov01_021E90E4(fs, env->work)) return FALSE;
    FreeWork(env);
    break;
  case 2: PaletteFadeUntilFinished(task); break;
  default: return TRUE;
  }
  env->subState++;
  return FALSE;
}

BOOL MapExit_Escalator(TaskManager *task) {
  FieldSystem *fs = Fs(task);
  FieldTransitionEnv *env = Env(task);
  switch (env->subState) {
  case 0: NewDoorRecord(fs, env); break;
  case 1:
    // The facing is read afresh on each call. No palette fade is started in this routine.
    if (!ov01_021E98F0(fs, env->work, (u32)Facing(fs))) return FALSE;
    FreeWork(env);
    break;
  default: return TRUE;
  }
  env->subState++;
  return FALSE;
}

BOOL MapExit_Stairs(TaskManager *task) {
  FieldSystem *fs = Fs(task);
  FieldTransitionEnv *env = Env(task);
  switch (env->subState) {
  case 0:
    if (CompanionActive(fs) && !CompanionHidden(fs)) {
      MapObject *companion = FollowVren_GetMapObject(fs);
      // The companion's current movement must have paused before it is given a new one, and the
      // player does not set off until then.
      if (!MapObject_CheckMovementPaused(companion)) return FALSE;
      MapObject_ChangeMovement(companion, FOLLOWER_STAIRS_MOVEMENT);
    }
    break;
  case 1: HoldStairsMovement(fs); break;
  case 2:
    // The fade starts only after the walk has ended and its held movement is cleared.
    if (!MapObject_IsMovementPaused(AvatarObject(fs))) return FALSE;
    MapObject_ClearHeldMovement(AvatarObject(fs));
    break;
  case 3: FadeOut(); break;
  // The fade begun in step 3 is polled here, and its result is the routine's own.
  default: return IsPaletteFadeFinished();
  }
  env->subState++;
  return FALSE;
}

namespace {
// The cave mouths: the field map's fade, then its work freed.
BOOL CaveExit(TaskManager *task, TaskFunc fade) {
  FieldTransitionEnv *env = Env(task);
  if (env->subState++ == 0) {
    // The fade state goes to the called task as its environment and is not kept in env->work.
    CallSmallFade(task, fade);
    return FALSE;
  }
  FreeWork(env);
  return TRUE;
}
} // namespace

BOOL MapExit_IntoCave(TaskManager *task) { return CaveExit(task, ov01_021E9F78); }
BOOL MapExit_OutOfCave(TaskManager *task) { return CaveExit(task, ov01_021E9EEC); }

BOOL MapExit_LadderUp(TaskManager *task) {
  FieldSystem *fs = Fs(task);
  FieldTransitionEnv *env = Env(task);
  switch (env->subState) {
  case 0: {
    StartClimbing(fs);
    NewLadderWork(env, Facing(fs));
    MapLoadManager_ForgetTrackedTarget(fs->mapLoadManager);
    if (CompanionActive(fs)) {
      MapObject *companion = FollowVren_GetMapObject(fs);
      // A missing map object becomes -1, so one range check covers both a null companion and a bad
      // facing.
      const s32 facing = companion ? companion->facing : -1;
      if (facing < 0 || facing > (s32)DIR_EAST) Assert(false, "the companion climbed facing no direction");
      else ov01_02205990(FOLLOWER_TO_NORTH + (u32)facing, PlayerAvatar_GetPreviousXCoord(Avatar(fs)),
                         PlayerAvatar_GetPreviousZCoord(Avatar(fs)), &fs->walkingCompanion);
    }
    break;
  }
  case 1: {
    // Facing south, 16 frames add up to a rise of 0x8000, half a tile, and -0x18000 in z, a tile
    // and a half. Otherwise the player rises 0x20000, straight up.
    const bool south = static_cast<LadderWork *>(env->work)->facing == DIR_SOUTH;
    if (!Climb(fs, env, south ? LADDER_SOUTH_RISE : LADDER_STEP, south ? -LADDER_SOUTH_BACK : 0)) return FALSE;
    break;
  }
  default: return LadderFadeOut(fs, env, 2);
  }
  env->subState++;
  return FALSE;
}

BOOL MapExit_LadderDown(TaskManager *task) {
  FieldSystem *fs = Fs(task);
  FieldTransitionEnv *env = Env(task);
  MapObject *o = AvatarObject(fs);
  switch (env->subState) {
  case 0:
    // The avatar must be ready for a movement before it is turned; the same test in the next step
    // waits for that turn to end.
    if (!MapObject_AreBitsSetForMovementScriptInit(o)) return FALSE;
    MapObject_SetHeldMovement(o, HELD_FACE_UP);
    break;
  case 1:
    if (!MapObject_AreBitsSetForMovementScriptInit(o)) return FALSE;
    StartClimbing(fs);
    NewLadderWork(env, Facing(fs));
    break;
  case 2:
    if (!Climb(fs, env, -LADDER_STEP, 0)) return FALSE;
    break;
  // The number is 3 here and 2 in MapExit_LadderUp because the turn takes an extra step before the
  // climb.
  default: return LadderFadeOut(fs, env, 3);
  }
  env->subState++;
  return FALSE;
}

// ---------------------------------------------------------------- set up on the new map

void MapEnterSetup_Escalator(FieldSystem *fs) {
  VEC_Vec position = *PlayerAvatar_GetPositionVector(Avatar(fs));
  // The player starts one tile behind his facing: east at x 0x50000 becomes 0x40000, and any other
  // facing moves him one tile the other way.
  position.x += Facing(fs) == DIR_EAST ? -TILE : TILE;
  OnTheGround(fs, &position);
  PlaceAvatar(fs, position, Facing(fs));
}

void MapEnterSetup_Stairs(FieldSystem *fs) {
  VEC_Vec position = *PlayerAvatar_GetPositionVector(Avatar(fs));
  // The tile is read before the player is moved, since it is the arrival tile that tells on which
  // side the stairs lie.
  const u8 behavior = GetMetatileBehavior(fs, PlayerAvatar_GetXCoord(Avatar(fs)), PlayerAvatar_GetZCoord(Avatar(fs)));
  s32 facing = Facing(fs);
  if (MetatileBehavior_IsWarpStairsEast(behavior)) {
    // East stairs put him one tile further east, looking west, so x 0x50000 becomes 0x60000 and
    // the walk in MapEnter_Stairs heads back towards the arrival tile.
    position.x += TILE;
    facing = DIR_WEST;
  } else if (MetatileBehavior_IsWarpStairsWest(behavior)) {
    position.x -= TILE;
    facing = DIR_EAST;
  }
  OnTheGround(fs, &position);
  PlaceAvatar(fs, position, facing);
  if (CompanionActive(fs)) MapObject_SetFacingDirectionDirect(FollowVren_GetMapObject(fs), facing);
}

// Starts two tiles below the arrival height; MapEnter_LadderUp climbs the same distance back.
void MapEnterSetup_LadderUp(FieldSystem *fs) { LadderSetup(fs, -LADDER_DROP); }
void MapEnterSetup_LadderDown(FieldSystem *fs) { LadderSetup(fs, LADDER_DROP); }

// ---------------------------------------------------------------- arriving

BOOL MapEnter_DoorOrZoom(TaskManager *task) {
  FieldSystem *fs = Fs(task);
  FieldTransitionEnv *env = Env(task);
  switch (env->subState) {
  case 0:
    if (MetatileBehavior_IsDoor(
            GetMetatileBehavior(fs, PlayerAvatar_GetXCoord(Avatar(fs)), PlayerAvatar_GetZCoord(Avatar(fs))))) {
      // This flag is set to 1 for as long as the door record plays and goes back to 0 when it
      // ends.
      MapObject_SetVisible(AvatarObject(fs), 1);
      env->subState = 1;
    } else {
      CallSmallFade(task, ov01_021E9FF8);
      // Skips the door steps, so the first call after the fade reaches the default case and ends
      // the routine.
      env->subState = 3;
    }
    return FALSE;
  case 1: NewDoorRecord(fs, env); break;
  case 2:
    if (!ov01_021E9374(fs, env->work)) return FALSE;
    FreeWork(env);
    MapObject_SetVisible(AvatarObject(fs), 0);
    return TRUE;
  default: return TRUE;
  }
  env->subState++;
  return FALSE;
}

BOOL MapEnter_DoorOrFade(TaskManager *task) {
  FieldSystem *fs = Fs(task);
  FieldTransitionEnv *env = Env(task);
  if (env->subState != 0) return TRUE;
  if (MetatileBehavior_IsDoor(
          GetMetatileBehavior(fs, PlayerAvatar_GetXCoord(Avatar(fs)), PlayerAvatar_GetZCoord(Avatar(fs))))) {
    MapObject_SetVisible(AvatarObject(fs), 1);
    env->subState = 1;
    // The tile has been tested already, so DoorOrZoom is entered at subState 1, where it makes the
    // door record without testing again.
    TaskManager_Jump(task, MapEnter_DoorOrZoom, env);
    return FALSE;
  }
  CallSmallFade(task, ov01_021EA128);
  // When the fade returns, the check at the top ends the routine.
  env->subState = 1;
  return FALSE;
}

BOOL MapEnter_Escalator(TaskManager *task) {
  FieldSystem *fs = Fs(task);
  FieldTransitionEnv *env = Env(task);
  if (env->subState == 0) {
    NewDoorRecord(fs, env);
    env->subState = 1;
    return FALSE;
  }
  // The record was made on the first call and is passed in every frame until the animation reports
  // the end.
  if (!ov01_021E971C(fs, env->work, (u32)Facing(fs))) return FALSE;
  FreeWork(env);
  return TRUE;
}

BOOL MapEnter_Stairs(TaskManager *task) {
  FieldSystem *fs = Fs(task);
  FieldTransitionEnv *env = Env(task);
  switch (env->subState) {
  case 0:
    // The fade in runs during the walk, and either may end first, so each has a waiting step of
    // its own.
    FieldMap_FadeScreen(1);
    HoldStairsMovement(fs);
    break;
  case 1:
    if (!MapObject_IsMovementPaused(AvatarObject(fs))) return FALSE;
    MapObject_ClearHeldMovement(AvatarObject(fs));
    // The companion is placed only after the player has stopped, from his final facing.
    if (CompanionActive(fs)) ov01_02205790(fs, (u32)Facing(fs));
    break;
  case 2:
    if (!IsPaletteFadeFinished()) return FALSE;
    break;
  default: return TRUE;
  }
  env->subState++;
  return FALSE;
}

BOOL MapEnter_OutOfCave(TaskManager *task) {
  FieldSystem *fs = Fs(task);
  FieldTransitionEnv *env = Env(task);
  if (env->subState++ == 0) {
    NewDoorRecord(fs, env);
    // The called task works on the record in env->work, so it is freed only when this routine
    // resumes.
    TaskManager_Call(task, ov01_021E9C40, env->work);
    return FALSE;
  }
  FreeWork(env);
  return TRUE;
}

namespace {
// The arrival on a ladder: the climb of 16 frames, the walking sprite, a
// step off, the companion placed behind.
BOOL LadderArrival(TaskManager *task, FX_fx32 dy, u32 stepOff, s32 companionFacing) {
  FieldSystem *fs = Fs(task);
  FieldTransitionEnv *env = Env(task);
  MapObject *o = AvatarObject(fs);
  switch (env->subState) {
  case 0:
    NewLadderWork(env, Facing(fs));
    FieldMap_FadeScreen(1);
    break;
  case 1:
    if (!Climb(fs, env, dy, 0)) return FALSE;
    // The climb has undone the setup's offset by now, so switching heights back to automatic
    // should cause no visible jump.
    PlayerAvatar_ToggleAutomaticHeightUpdatingImmediate(Avatar(fs), TRUE);
    break;
  case 2:
    Field_PlayerAvatar_OrrTransitionFlags(Avatar(fs), SPRITE_WALKING);
    Field_PlayerAvatar_ApplyTransitionFlags(Avatar(fs));
    break;
  case 3:
    if (!MapObject_AreBitsSetForMovementScriptInit(o)) return FALSE;
    MapObject_SetHeldMovement(o, stepOff);
    break;
  case 4:
    // Both the step off the ladder and the fade in must be over before the companion appears.
    if (!MapObject_AreBitsSetForMovementScriptInit(o) || !IsPaletteFadeFinished()) return FALSE;
    if (CompanionActive(fs)) {
      MapObject *companion = FollowVren_GetMapObject(fs);
      ov01_02205790(fs, (u32)companionFacing);
      MapObject_ChangeMovement(companion, FOLLOWER_LADDER_MOVEMENT);
      FollowVren_SetHiddenUntilMove(companion, TRUE);
    }
    break;
  default:
    FreeWork(env);
    return TRUE;
  }
  env->subState++;
  return FALSE;
}
} // namespace

BOOL MapEnter_LadderUp(TaskManager *task) { return LadderArrival(task, LADDER_STEP, HELD_STEP_UP, DIR_NORTH); }
// The mirror of the way up: the setup adds 0x20000 and 16 frames of -0x2000 take it away again.
BOOL MapEnter_LadderDown(TaskManager *task) { return LadderArrival(task, -LADDER_STEP, HELD_STEP_DOWN, DIR_SOUTH); }

} // namespace QZ_NS
