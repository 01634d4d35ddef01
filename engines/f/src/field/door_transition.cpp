// Doors, side stairs, escalators and warps: the map change with the
// kind's exit animation, placement and arrival, three tables by kind.
#include "f/door_transition.h"

#include "base/machine_mem.h"

#include "f/camera.h"
#include "f/field_music.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/hblank_system.h"
#include "f/heap.h"
#include "f/map_change.h"
#include "f/map_header.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"

namespace QZ_NS {

namespace {

constexpr s32 DIR_SOUTH = 1, DIR_WEST = 2, DIR_EAST = 3;
constexpr u32 WALK_SLOW_WEST = 10, WALK_SLOW_EAST = 11;
constexpr FX_fx32 ONE_TILE = 0x10000;
constexpr u32 FADE_OUT = 0, FADE_IN = 1;

struct ScreenFadeEnv {
  u32 step;
  u32 mode, mainType, subType;
  u16 colour;
  u32 steps, framesPerStep, heapId;
};

// The exit and arrival tasks are called with the transition's own env, so they share it with
// FieldTask_DoorTransition: they advance subStep and leave step to it.
DoorTransitionEnv *Env(FieldTask *task) { return (DoorTransitionEnv *)FieldTask_GetEnv(task); }
FieldSystem *Fs(FieldTask *task) { return FieldTask_GetFieldSystem(task); }
// The field map's horizontal-blank effects, while it has them.
HBlankSystem *FieldHBlank(FieldSystem *fs) {
  const FieldMapWork *work = (const FieldMapWork *)fs->fieldMapWork;
  return work ? work->hBlankSystem : nullptr;
}

u8 PlayerTileBehavior(FieldSystem *fs) {
  return TerrainCollisionManager_GetTileBehavior(fs, PlayerAvatar_GetXPos(fs->playerAvatar),
                                                 PlayerAvatar_GetZPos(fs->playerAvatar));
}

// The stairs walk by facing: west and east only.
bool StairsWalk(FieldSystem *fs) {
  MapObject *player = PlayerAvatar_GetMapObject(fs->playerAvatar);
  const int dir = PlayerAvatar_GetFacingDir(fs->playerAvatar);
  if (dir == DIR_WEST) {
    LocalMapObj_SetAnimationCode(player, WALK_SLOW_WEST);
  } else if (dir == DIR_EAST) {
    LocalMapObj_SetAnimationCode(player, WALK_SLOW_EAST);
  } else {
    // With no walk started there is nothing to wait for; WalkStairs takes the false as its cue to
    // go straight to sub-step 2.
    ErrorHandling_AssertFail();
    return false;
  }
  return true;
}

// A door animation record at the player's tile.
DoorAnimation *NewDoorAnimation(FieldSystem *fs) {
  // The caller owns the record and frees it with DoorAnimation_Free.
  DoorAnimation *record = DoorAnimation_New();
  DoorAnimation_SetTile(PlayerAvatar_GetXPos(fs->playerAvatar), PlayerAvatar_GetZPos(fs->playerAvatar), record);
  return record;
}

// ---------------------------------------------------------------- the exits

BOOL ExitFade(FieldTask *task) {
  DoorTransitionEnv *env = Env(task);
  // The first run starts the sound and the fade, the next ends the exit. Unlike ExitStairs, it
  // does not poll IsScreenFadeDone itself.
  if (env->subStep == 0) {
    Sound_PlayEffect(MAP_CHANGE_SOUND);
    FieldTransition_FadeOut(task);
    env->subStep = 1;
    return FALSE;
  }
  return TRUE;
}

BOOL ExitDoor(FieldTask *task) {
  FieldSystem *fs = Fs(task);
  DoorTransitionEnv *env = Env(task);
  switch (env->subStep) {
    case 0:
      env->doorAnimation = NewDoorAnimation(fs);
      env->subStep = 1;
      [[fallthrough]];
    case 1:
      if (!DoorAnimation_Enter(fs, env->doorAnimation)) return FALSE;
      // The record has to be freed before this sub-step is left, as later runs go to the default
      // branch.
      DoorAnimation_Free(env->doorAnimation);
      env->doorAnimation = nullptr;
      FieldTransition_FadeOut(task);
      env->subStep = 2;
      return FALSE;
    default:
      return TRUE;
  }
}

// The escalator's ride away or in, on a door animation record at the
// player's tile.
BOOL Escalator(FieldTask *task, BOOL (*ride)(FieldSystem *, DoorAnimation *, int)) {
  FieldSystem *fs = Fs(task);
  DoorTransitionEnv *env = Env(task);
  // The record is made once and kept in env between runs. subStep stays 1 after the ride, so
  // FieldTask_DoorTransition has to zero it before an arrival can make its own record.
  if (env->subStep == 0) {
    env->doorAnimation = NewDoorAnimation(fs);
    env->subStep = 1;
  }
  if (!ride(fs, env->doorAnimation, PlayerAvatar_GetFacingDir(fs->playerAvatar))) return FALSE;
  DoorAnimation_Free(env->doorAnimation);
  env->doorAnimation = nullptr;
  return TRUE;
}
BOOL ExitEscalator(FieldTask *task) { return Escalator(task, EscalatorAnimation_Leave); }

// The stairs walk started in sub-step 0 and ended once finished (sub-step
// 1); true once it has ended or none was started, in sub-step 2.
bool WalkStairs(FieldTask *task) {
  FieldSystem *fs = Fs(task);
  DoorTransitionEnv *env = Env(task);
  MapObject *player = PlayerAvatar_GetMapObject(fs->playerAvatar);
  if (env->subStep == 0) {
    // Sub-step 2 skips the wait when no walk was started; either way this first call returns
    // false.
    env->subStep = StairsWalk(fs) ? 1 : 2;
    return false;
  }
  if (env->subStep == 1) {
    if (!LocalMapObj_CheckAnimationFinished(player)) return false;
    LocalMapObj_EndAnimation(player);
    env->subStep = 2;
  }
  return true;
}

BOOL ExitStairs(FieldTask *task) {
  DoorTransitionEnv *env = Env(task);
  // Once the walk is over subStep is 2 or 3 and WalkStairs is left alone; 3 marks the fade as
  // started, so that it begins once.
  if (env->subStep < 2 && !WalkStairs(task)) return FALSE;
  if (env->subStep == 2) {
    Sound_PlayEffect(MAP_CHANGE_SOUND);
    FieldMap_FadeScreen(FADE_OUT);
    env->subStep = 3;
    return FALSE;
  }
  return IsScreenFadeDone();
}

// The cave fades of the field map, called once.
BOOL CallOnce(FieldTask *task, FieldTaskFunc func) {
  DoorTransitionEnv *env = Env(task);
  // func runs on top of this task; the next run here comes after func has ended, and ends this
  // task too. func is given no env.
  if (env->subStep == 0) {
    FieldTask_InitCall(task, func, nullptr);
    env->subStep = 1;
    return FALSE;
  }
  return TRUE;
}
BOOL ExitToCave(FieldTask *task) { return CallOnce(task, FieldTask_CaveEntryFade); }
BOOL ExitCave(FieldTask *task) { return CallOnce(task, FieldTask_CaveExitFade); }

// ---------------------------------------------------------------- the placements

// The player one tile along x with the ground's height there, facing
// `dir`; the camera follows him.
void PlacePlayer(FieldSystem *fs, FX_fx32 dx, int dir) {
  VEC_Vec pos;
  PlayerAvatar_GetPosPtr(fs->playerAvatar, &pos);
  pos.x += dx;
  // Read after x has moved, so the height is that of the new tile and not of the old one.
  pos.y = TerrainCollisionManager_GetHeight(fs, pos.y, pos.x, pos.z, nullptr);
  PlayerAvatar_SetPosDirFromVec(fs->playerAvatar, &pos, dir);
  if (fs->camera) {
    const VEC_Vec *at = PlayerAvatar_GetPos(fs->playerAvatar);
    if (at) {
      Camera_SetTargetAndUpdatePosition(at, (Camera *)fs->camera);
      Camera_TrackTarget(at, (Camera *)fs->camera);
    }
  }
}

void PlaceOffEscalator(FieldSystem *fs) {
  const int dir = PlayerAvatar_GetFacingDir(fs->playerAvatar);
  // Facing east, the player is set back one tile west (-0x10000); with any other facing, one tile
  // east. The facing itself is kept.
  PlacePlayer(fs, dir == DIR_EAST ? -ONE_TILE : ONE_TILE, dir);
}

void PlaceOffStairs(FieldSystem *fs) {
  // The tile is read before the player is moved. On east stairs he is put one tile east facing
  // west, so the walk in EnterStairs, which goes by facing, takes him back towards the stairs.
  const u8 behavior = PlayerTileBehavior(fs);
  if (TileBehavior_IsWarpStairsEast(behavior))
    PlacePlayer(fs, ONE_TILE, DIR_WEST);
  else if (TileBehavior_IsWarpStairsWest(behavior))
    PlacePlayer(fs, -ONE_TILE, DIR_EAST);
  else
    PlacePlayer(fs, 0, PlayerAvatar_GetFacingDir(fs->playerAvatar));
}

// ---------------------------------------------------------------- the arrivals

BOOL EnterFromDoorOrWalk(FieldTask *task) {
  FieldSystem *fs = Fs(task);
  DoorTransitionEnv *env = Env(task);
  switch (env->subStep) {
    case 0:
      // Sub-step 0 is the entry for a direct call. When Enter jumps here it has already hidden the
      // player and set subStep to 1, so this check is passed over.
      if (!TileBehavior_IsDoor(PlayerTileBehavior(fs))) {
        FieldTask_InitCall(task, FieldTask_WalkOutArrival, nullptr);
        env->subStep = 3;
        return FALSE;
      }
      PlayerAvatar_SetVisible(fs->playerAvatar, FALSE);
      env->subStep = 1;
      return FALSE;
    case 1:
      env->doorAnimation = NewDoorAnimation(fs);
      env->subStep = 2;
      return FALSE;
    case 2:
      if (!DoorAnimation_Exit(fs, env->doorAnimation)) return FALSE;
      DoorAnimation_Free(env->doorAnimation);
      env->doorAnimation = nullptr;
      // Shown again here, undoing the hiding in sub-step 0 or in Enter.
      PlayerAvatar_SetVisible(fs->playerAvatar, TRUE);
      return TRUE;
    default:
      return TRUE;
  }
}

BOOL Enter(FieldTask *task) {
  FieldSystem *fs = Fs(task);
  DoorTransitionEnv *env = Env(task);
  // Reached with subStep 1 after the walk-in has ended. The door path does not come back here:
  // FieldTask_InitJump replaces this task and hands on env.
  if (env->subStep != 0) return TRUE;
  if (TileBehavior_IsDoor(PlayerTileBehavior(fs))) {
    PlayerAvatar_SetVisible(fs->playerAvatar, FALSE);
    env->subStep = 1;
    FieldTask_InitJump(task, EnterFromDoorOrWalk, env);
    return FALSE;
  }
  FieldTask_InitCall(task, FieldTask_WalkInArrival, nullptr);
  env->subStep = 1;
  return FALSE;
}

BOOL EnterEscalator(FieldTask *task) { return Escalator(task, EscalatorAnimation_Arrive); }

BOOL EnterStairs(FieldTask *task) {
  DoorTransitionEnv *env = Env(task);
  // subStep is 0 on the first run alone, as WalkStairs moves it on, so the fade starts once,
  // together with the walk. After the walk WalkStairs keeps returning true while the fade is
  // awaited.
  if (env->subStep == 0) FieldMap_FadeScreen(FADE_IN);
  if (!WalkStairs(task)) return FALSE;
  return IsScreenFadeDone();
}

BOOL EnterFromCave(FieldTask *task) { return CallOnce(task, FieldTask_CaveExitArrival); }

typedef void (*PlacementFunc)(FieldSystem *fieldSystem);

}  // namespace

// The kinds' exits, placements and arrivals; the eighth entry empty.
QZ_MACHDATA static FieldTaskFunc sDoorTransitionExitTasks[DOOR_TRANSITION_KINDS + 1] = {
    ExitFade, ExitDoor, ExitEscalator, ExitStairs, ExitToCave, ExitCave, ExitFade, nullptr};
// A null entry means the player stays where the map change put him; FieldTask_DoorTransition tests
// for it before the call.
QZ_MACHDATA static PlacementFunc sDoorTransitionMidFuncs[DOOR_TRANSITION_KINDS + 1] = {
    nullptr, nullptr, PlaceOffEscalator, PlaceOffStairs, nullptr, nullptr, nullptr, nullptr};
// Indexed by the same kind as the two tables above, so their rows must stay in step. Exits and
// arrivals are called without a null test, so a kind in use needs an entry in both.
QZ_MACHDATA static FieldTaskFunc sDoorTransitionEnterTasks[DOOR_TRANSITION_KINDS + 1] = {
    EnterFromDoorOrWalk, Enter, EnterEscalator, EnterStairs, Enter, EnterFromCave, Enter, nullptr};

FieldTask *FieldSystem_StartDoorTransition(FieldSystem *fieldSystem, s32 mapId, s32 warpId, s32 x, s32 z, s32 dir,
                                           s32 kind) {
  // kind indexes the three tables, so a value outside them is replaced by the outdoor fade.
  if (kind < 0 || kind >= DOOR_TRANSITION_KINDS) {
    ErrorHandling_AssertFail();
    kind = DOOR_TRANSITION_FADE_OUTDOORS;
  }
  DoorTransitionEnv *env = (DoorTransitionEnv *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(DoorTransitionEnv));
  *env = DoorTransitionEnv{};
  Location_Set(&env->destination, mapId, warpId, x, z, dir);
  env->kind = kind;
  FieldTask *task = FieldSystem_CreateTask(fieldSystem, FieldTask_DoorTransition, env);
  // The task frees env in its last step; without a task it has to be done here.
  if (!task) Heap_Free(env);
  return task;
}

// The current map picks the group, then the destination picks the kind. Outdoors to a building
// gives DOOR_TRANSITION_FADE, and the way back gives DOOR_TRANSITION_FADE_OUTDOORS. Outdoors to
// outdoors matches nothing and ends in the assertion and its fallback.
s32 DoorTransition_WarpKind(u32 current, u32 dest) {
  if (MapHeader_IsCave(current)) {
    if (MapHeader_IsCave(dest)) return DOOR_TRANSITION_FADE;
    if (MapHeader_IsOutdoors(dest)) return DOOR_TRANSITION_OUT_OF_CAVE;
    if (MapHeader_IsBuilding(dest)) return DOOR_TRANSITION_FADE;
  } else if (MapHeader_IsOutdoors(current)) {
    if (MapHeader_IsCave(dest)) return DOOR_TRANSITION_INTO_CAVE;
    if (MapHeader_IsBuilding(dest)) return DOOR_TRANSITION_FADE;
  } else if (MapHeader_IsBuilding(current)) {
    if (MapHeader_IsOutdoors(dest)) return DOOR_TRANSITION_FADE_OUTDOORS;
    if (MapHeader_IsBuilding(dest)) return DOOR_TRANSITION_FADE;
    if (MapHeader_IsCave(dest)) return DOOR_TRANSITION_FADE_OUTDOORS;
  }
  ErrorHandling_AssertFail();
  return DOOR_TRANSITION_FADE_OUTDOORS;
}

FieldTask *FieldSystem_StartWarpTransition(FieldSystem *fieldSystem, s32 mapId, s32 warpId, s32 x, s32 z, s32 dir) {
  const s32 kind = DoorTransition_WarpKind((u32)fieldSystem->location->mapId, (u32)mapId);
  return FieldSystem_StartDoorTransition(fieldSystem, mapId, warpId, x, z, dir, kind);
}

BOOL FieldTask_DoorTransition(FieldTask *task) {
  FieldSystem *fs = Fs(task);
  DoorTransitionEnv *env = Env(task);
  // A run does one piece of the change and then adds 1 to env->step, so when a called task ends
  // this one resumes at the next piece.
  switch (env->step) {
    case 0:
      env->subStep = 0;
      FieldBGM_TryFadeIn(fs, (u32)env->destination.mapId);
      FieldTask_InitCall(task, sDoorTransitionExitTasks[env->kind], env);
      break;
    case 1: FieldTransition_FinishMap(task); break;
    case 2: FieldTask_ChangeMapByLocation(task, &env->destination); break;
    case 3: FieldTransition_StartMap(task); break;
    case 4:
      // Comes after the map has started, since placement reads tile behaviour and ground height,
      // and before the arrival task, which walks or rides from the new position.
      if (sDoorTransitionMidFuncs[env->kind]) sDoorTransitionMidFuncs[env->kind](fs);
      break;
    case 5:
      // Leaves without raising env->step, so this step is tried again until the sound fade has
      // ended.
      if (Sound_IsFadeActive()) return FALSE;
      FieldBGM_PlayForMapHeader(fs, (u32)fs->location->mapId);
      FieldSystem_RequestLocationName(fs);
      // The exit leaves subStep above 0, and an arrival that found it so would skip its opening
      // steps.
      env->subStep = 0;
      FieldTask_InitCall(task, sDoorTransitionEnterTasks[env->kind], env);
      break;
    default:
      Heap_Free(env);
      return TRUE;
  }
  env->step++;
  return FALSE;
}

void FieldTask_StartScreenFade(FieldTask *task, u32 mode, u32 mainType, u32 subType, u16 colour, u32 steps,
                               u32 framesPerStep, u32 heapId) {
  // Taken from the heap the fade is told to use, and owned by the task, which frees it when the
  // fade is done.
  ScreenFadeEnv *env = (ScreenFadeEnv *)Heap_Alloc(heapId, sizeof(ScreenFadeEnv));
  *env = {0, mode, mainType, subType, colour, steps, framesPerStep, heapId};
  FieldTask_InitCall(task, FieldTask_ScreenFade, env);
}

BOOL FieldTask_ScreenFade(FieldTask *task) {
  FieldSystem *fs = Fs(task);
  ScreenFadeEnv *env = (ScreenFadeEnv *)FieldTask_GetEnv(task);
  if (env->step == 0) {
    // The effects are stopped for the length of the fade and started again after it. The system is
    // looked up anew at the end, not kept, since the field map may be without one.
    if (HBlankSystem *hBlank = FieldHBlank(fs)) HBlankSystem_Stop(hBlank);
    StartScreenFade(env->mode, env->mainType, env->subType, env->colour, env->steps, env->framesPerStep, env->heapId);
    env->step = 1;
    return FALSE;
  }
  if (!IsScreenFadeDone()) return FALSE;
  if (HBlankSystem *hBlank = FieldHBlank(fs)) HBlankSystem_Start(hBlank);
  Heap_Free(env);
  return TRUE;
}

// Matches the transition as a whole; its exit and arrival tasks are different functions and give
// FALSE.
BOOL PortSpeed4_IsDoorTask(FieldTaskFunc func) { return func == FieldTask_DoorTransition; }

}  // namespace QZ_NS
