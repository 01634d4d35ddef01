// The surf task: the music, the cut-in, the mount on the water in front and
// the jump onto it; the exit back onto land; the ride request and the
// record allocator the field-move tasks share.
#include "f/surf_task.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_effect_manager.h"
#include "f/field_map.h"
#include "f/field_music.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/hm_cut_in.h"
#include "f/map_object.h"
#include "f/movement_action.h"
#include "f/party.h"
#include "f/player_avatar.h"
#include "f/player_avatar_requests.h"
#include "f/services.h"
#include "f/surf_mount.h"
#include "f/tile_behavior.h"
#include "f/umb_world_surf_mount.h"

namespace QZ_NS {

// The jump onto and off the mount, by the special world's state.
QZ_MACHDATA static u32 sSurfJumpOnActions[UMBRAL_STATES];
QZ_ASSET(QZ_GAME_CODE, "surf_task_sSurfJumpOnActions", sSurfJumpOnActions, "u32")
QZ_MACHDATA static u32 sSurfJumpOffActions[UMBRAL_STATES];
QZ_ASSET(QZ_GAME_CODE, "surf_task_sSurfJumpOffActions", sSurfJumpOffActions, "u32")

namespace {

// Set on the special world's mount when the jump onto it ends, and cleared just before the jump
// off.
constexpr u32 MOUNT_FLAG_RIDDEN = 2;

void Pose(PlayerAvatar *avatar, u32 pose) {
  PlayerAvatar_Redraw(avatar, Player_GetSpriteFromStateAndGender(pose, PlayerAvatar_GetGender(avatar)));
}
u32 Jump(const u32 *table, PlayerAvatar *avatar, u32 direction) {
  const u32 state = PlayerAvatar_MapUmbralState(avatar);
  // The table holds one base action per state, which is then turned towards the direction. A state
  // outside the table uses entry 0.
  return MovementAction_TurnActionTowardsDir((s32)direction, table[state < UMBRAL_STATES ? state : 0]);
}

}  // namespace

void VrenRideTask_Init(VrenRideTask *ride, u32 hasCreature, Voskel *creature, u32 gender) {
  ride->hasCreature = hasCreature;
  ride->gender = gender;
  ride->creature = creature;
  ride->cutIn = nullptr;
}

// The zero fill matters to the tasks: step starts at 0 and mount at null. Callers must check for
// null, which follows a failed allocation.
void *VrenRideTaskEnv_New(u32 size) {
  void *record = Heap_AllocAtEnd(HEAP_FIELD_MAP, size);
  if (!record) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(record, 0, size);
  return record;
}

void VrenRideTaskEnv_Free(void *record) { Heap_FreeExplicit(HEAP_FIELD_MAP, record); }

void NewVrenRideCutIn(FieldSystem *fieldSystem, VrenRideTask *ride) {
  ride->cutIn = HMCutIn_StartTask(fieldSystem, 0, ride->creature, ride->gender);
}

// Ends the cut-in on the call that finds it finished and clears the pointer, so callers must stop
// polling after the first TRUE.
BOOL CheckVrenRideCutInFinished(VrenRideTask *ride) {
  if (HMCutIn_IsFinished(ride->cutIn) != TRUE) return FALSE;
  HMCutIn_EndTask(ride->cutIn);
  ride->cutIn = nullptr;
  return TRUE;
}

Voskel *GetVoskelByIndex(FieldSystem *fieldSystem, u32 slot) {
  return Party_GetVoskelBySlotIndex(SaveData_GetParty(fieldSystem->saveData), (s32)slot);
}

FieldTask *FieldTask_StartUseSurf(FieldTask *task, s32 direction, u32 partySlot) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  // A local is enough here, because SurfTask_Start copies the whole record into its own.
  VrenRideTask ride;
  VrenRideTask_Init(&ride, 1, GetVoskelByIndex(fs, partySlot), PlayerAvatar_GetGender(fs->playerAvatar));
  SurfTask_Start(fs, direction, &ride);
  return task;
}

void SurfTask_Start(FieldSystem *fieldSystem, s32 direction, const VrenRideTask *ride) {
  auto *t = (SurfTask *)VrenRideTaskEnv_New(sizeof(SurfTask));
  // If the allocation fails no task is started, and the caller isn't told.
  if (!t) return;
  t->direction = (u32)direction;
  t->ride = *ride;
  t->fieldSystem = fieldSystem;
  t->avatar = fieldSystem->playerAvatar;
  t->object = PlayerAvatar_GetMapObject(t->avatar);
  FieldTask_InitCall(fieldSystem->task, FieldTask_UseSurf, t);
}

// Runs one step per call and returns FALSE until the rider is seated. The order is music, cut-in,
// mount, jump, then ride.
BOOL FieldTask_UseSurf(FieldTask *task) {
  auto *t = (SurfTask *)FieldTask_GetEnv(task);
  const BOOL umbral = FieldMap_InUmbralWorld(t->fieldSystem);
  switch (t->step) {
  case 0:
    // In the special world the music is left as it is.
    if (!umbral) {
      FieldBGM_SetOverride(t->fieldSystem, 0);
      FieldBGM_TryFadeOut(t->fieldSystem, MUSIC_SURF, 1);
    }
    // Without a creature there is nothing to show, so the cut-in is skipped and the mount comes
    // next.
    if (t->ride.hasCreature) {
      NewVrenRideCutIn(t->fieldSystem, &t->ride);
      t->step = 1;
    } else {
      t->step = 2;
    }
    break;
  case 1:
    if (CheckVrenRideCutInFinished(&t->ride)) t->step = 2;
    break;
  case 2: {
    const s32 dir = (s32)t->direction;
    if (umbral) {
      // The object's height is halved before the step is applied, so a height of 6 goes in as 3.
      s32 x = MapObject_GetX(t->object), y = MapObject_GetY(t->object) / 2, z = MapObject_GetZ(t->object);
      PlayerAvatar_GetStepUmbralWorldPos(t->avatar, dir, &x, &y, &z);
      t->mount = UmbWorldSurfMountRenderer_HandleSurfBegin(t->avatar, x, y, z, dir, 0,
                                                           PlayerAvatar_MapUmbralState(t->avatar));
    } else {
      // The mount is placed one tile ahead of the player. The 0 for attached keeps it waiting
      // there until the jump has landed.
      const s32 x = PlayerAvatar_GetXPos(t->avatar) + MapObject_GetDxFromDir(dir);
      const s32 z = PlayerAvatar_GetZPos(t->avatar) + MapObject_GetDzFromDir(dir);
      t->mount = SurfMountRenderer_HandleSurfBegin(t->object, x, z, dir, 0);
    }
    // The avatar holds on to the mount so that the exit task can find it later, long after this
    // record is freed.
    PlayerAvatar_SetSurfMountAnimManager(t->avatar, t->mount);
    PlayerAvatar_SetPlayerState(t->avatar, 2);
    t->step = 3;
    break;
  }
  // Falls straight into step 4, so no call is spent here.
  case 3:
    t->step = 4;
    [[fallthrough]];
  case 4:
    // The jump is set only once the object passes this check. Until then the step is tried again
    // on each call.
    if (!LocalMapObj_IsAnimationSet(t->object)) break;
    LocalMapObj_SetAnimationCode(t->object, Jump(sSurfJumpOnActions, t->avatar, t->direction));
    t->step = 5;
    break;
  case 5:
    // The ride may begin only after the jump has played out. Setting the mount to follow earlier
    // would pull it towards a rider still in the air.
    if (!LocalMapObj_CheckAnimationFinished(t->object)) break;
    LocalMapObj_EndAnimation(t->object);
    // A mount the effect manager could not make leaves the rider alone.
    if (umbral) {
      if (t->mount) UmbWorldSurfMountRenderer_SetFlags(t->mount, MOUNT_FLAG_RIDDEN);
      Pose(t->avatar, 25);
    } else {
      if (t->mount) SurfMountRenderer_SetSyncPos(t->mount, TRUE);
      Pose(t->avatar, 2);
    }
    // The record is gone after this, so the task must return TRUE at once and never reach the
    // switch again.
    VrenRideTaskEnv_Free(t);
    return TRUE;
  }
  return FALSE;
}

BOOL PlayerAvatar_CanUseSurf(PlayerAvatar *avatar, u32 currentBehavior, u32 facingBehavior) {
  if (!TileBehavior_IsSurfable(facingBehavior)) return FALSE;
  const BOOL onBridgeTile = TileBehavior_IsBridgeStart(currentBehavior) || TileBehavior_IsBridge(currentBehavior);
  // Being on a bridge tile isn't enough to refuse. The player must also be up on the bridge, so
  // someone passing at the lower level can still surf.
  return !(onBridgeTile && MapObject_IsStatusOnElevatedBridge(PlayerAvatar_GetMapObject(avatar)));
}

// The mount is read from the avatar once, here, and may be null. The exit task tests it before
// each use.
void ov5_021E0390(s32 direction, FieldSystem *fieldSystem, PlayerAvatar *avatar) {
  auto *t = (SurfExitTask *)VrenRideTaskEnv_New(sizeof(SurfExitTask));
  if (!t) return;
  t->direction = (u32)direction;
  t->fieldSystem = fieldSystem;
  t->avatar = avatar;
  t->object = PlayerAvatar_GetMapObject(avatar);
  t->mount = PlayerAvatar_GetSurfMountAnimManager(avatar);
  FieldSystem_CreateTask(fieldSystem, ov5_021E03C8, t);
}

BOOL ov5_021E03C8(FieldTask *task) {
  auto *t = (SurfExitTask *)FieldTask_GetEnv(task);
  const BOOL umbral = FieldMap_InUmbralWorld(t->fieldSystem);
  switch (t->step) {
  case 0:
    if (!LocalMapObj_IsAnimationSet(t->object)) break;
    // The mount is released before the jump, so it stays on the water instead of following the
    // rider to land.
    if (umbral) {
      if (t->mount) UmbWorldSurfMountRenderer_ClearFlags(t->mount, MOUNT_FLAG_RIDDEN);
      Pose(t->avatar, 24);
    } else {
      if (t->mount) SurfMountRenderer_SetSyncPos(t->mount, FALSE);
      Pose(t->avatar, 0);
    }
    LocalMapObj_SetAnimationCode(t->object, Jump(sSurfJumpOffActions, t->avatar, t->direction));
    t->step = 1;
    break;
  case 1:
    if (!LocalMapObj_CheckAnimationFinished(t->object)) break;
    LocalMapObj_EndAnimation(t->object);
    // The mount is finished first and then dropped from the avatar, so that no later code picks up
    // a mount that has ended.
    if (t->mount) FieldEffectManager_FinishAnimManager(t->mount);
    PlayerAvatar_SetSurfMountAnimManager(t->avatar, nullptr);
    PlayerAvatar_SetPlayerState(t->avatar, 0);
    // The map's own music is asked for in either world, unlike at the start, where the special
    // world skips the music change.
    FieldBGM_TryFadeOut(t->fieldSystem, FieldBGM_GetForMapHeader(t->fieldSystem, (u32)t->fieldSystem->location->mapId), 1);
    VrenRideTaskEnv_Free(t);
    return TRUE;
  }
  return FALSE;
}

}  // namespace QZ_NS
