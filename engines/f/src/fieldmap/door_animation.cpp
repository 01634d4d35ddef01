// The door and sideways transition sequences around the props' one-shot
// animations. A missing prop or a door of an odd animation count is a
// failed check; the sequence then ends at once (leaving through a door
// still fades the screen in).
#include "f/door_animation.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/area_data.h"
#include "f/camera.h"
#include "f/door_transition.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/map_prop.h"
#include "f/map_prop_animation.h"
#include "f/movement_action.h"
#include "f/player_avatar.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/terrain_collision.h"

namespace QZ_NS {

// The door models each search looks for, and the sideways transitions'.
QZ_MACHDATA static u32 sEnterDoorModelIDs[DOOR_MODEL_IDS];
QZ_ASSET(QZ_GAME_CODE, "door_animation_sEnterDoorModelIDs", sEnterDoorModelIDs, "u32")
QZ_MACHDATA static u32 sExitDoorModelIDs[DOOR_MODEL_IDS];
QZ_ASSET(QZ_GAME_CODE, "door_animation_sExitDoorModelIDs", sExitDoorModelIDs, "u32")
QZ_MACHDATA static u32 sScriptDoorModelIDs[DOOR_MODEL_IDS];
QZ_ASSET(QZ_GAME_CODE, "door_animation_sScriptDoorModelIDs", sScriptDoorModelIDs, "u32")
QZ_MACHDATA static u32 sSidewaysModelIDs[SIDEWAYS_MODEL_IDS];
QZ_ASSET(QZ_GAME_CODE, "door_animation_sSidewaysModelIDs", sSidewaysModelIDs, "u32")

namespace {

// The widening figures belong together: six steps of 16 undo the start offset of 96 exactly.
// Change one of them and FieldOfViewRestored may never see the saved value again, which would keep
// ExitStep in step 5.
enum : u32 {
  ZOOM_NONE = 0,
  ZOOM_NARROW = 1,
  ZOOM_WIDEN = 2,
  NARROW_STEPS = 9,
  NARROW_STEP = 12,
  WIDEN_STEPS = 6,
  WIDEN_STEP = 16,
  WIDEN_START = 65440,  // -96: the widening brings it back
  CODE_WALK_IN = 12,
  CODE_WALK_OUT = 13,
  CODE_SLOW_LEFT = 10,
  CODE_SLOW_RIGHT = 11,
  CODE_SIDEWAYS_START = 73,
  CODE_SIDEWAYS_MIDDLE = 74,
  SIDEWAYS_SOUND = 1557,
  FACING_LEFT = 2,
  FACING_RIGHT = 3,
};

struct WaitEnv {
  u8 tag;
};

Camera *CameraOf(FieldSystem *fs) { return (Camera *)fs->camera; }
MapObject *Player(FieldSystem *fs) { return PlayerAvatar_GetMapObject(fs->playerAvatar); }
auto *Animations(FieldSystem *fs) { return (MapPropAnimationManager *)fs->mapPropAnimMan; }
auto *OneShots(FieldSystem *fs) { return (MapPropOneShotAnimationManager *)fs->mapPropOneShotAnimMan; }

// The loaded prop of one of the models colliding with the tile box.
bool FindProp(FieldSystem *fs, s32 x, s32 z, s32 width, const u32 *ids, u32 count, MapProp **prop, u32 *model) {
  TerrainCollisionHitbox box;
  // The box is one tile deep. The door searches pass an x one less than the door's tile with width
  // 3, the sideways ones width 2.
  TerrainCollisionHitbox_Init(x, z, 0, 0, width, 1, &box);
  return FieldSystem_FindCollidingLoadedMapPropByModelIDs(fs, ids, count, &box, prop, model);
}

// The tag is the handle for everything that follows: Play, Finished and the unload calls name the
// animation by it, and TagModel gets the model id back from it, so the record need not keep the
// model between steps.
void Load(FieldSystem *fs, MapProp *prop, u32 model, u8 tag, s32 count, s32 reversed) {
  MapPropOneShotAnimationManager_LoadPropAnimations(Animations(fs), OneShots(fs), tag, model, MapProp_GetRenderObj(prop),
                                                    MapProp_GetModel(prop),
                                                    AreaDataManager_GetMapPropTexture((AreaDataManager *)fs->areaDataMan),
                                                    count, 1, reversed);
}

u32 TagModel(FieldSystem *fs, u8 tag) {
  return (u32)MapPropOneShotAnimationManager_GetAnimationMapPropModelID(OneShots(fs), tag);
}

bool Finished(FieldSystem *fs, u8 tag) { return MapPropOneShotAnimationManager_IsAnimationLoopFinished(OneShots(fs), tag); }

void Play(FieldSystem *fs, u8 tag, u32 index, u16 sound) {
  MapPropOneShotAnimationManager_PlayAnimationWithSoundEffect(OneShots(fs), tag, index, sound);
}

// An odd count is only reported here; the step that asked goes on and plays its animation.
void CheckDoorCount(const DoorAnimation *r) {
  if (r->animationCount != 2 && r->animationCount != 4) ErrorHandling_AssertFail();
}

// Animation `pair` (0 open, 1 close) of the door's way out.
u32 ExitAnimation(const DoorAnimation *r, u32 pair) {
  // A door with four animations keeps a separate pair for the way out, so closing is 2 + 1 = 3; a
  // door with two shares its pair, and closing is 1.
  if (r->animationCount == 4) return 2 + pair;
  if (r->animationCount != 2) ErrorHandling_AssertFail();
  return pair;
}

// The step count has to restart with the kind, since Zoom measures the running zoom's length by
// it.
void StartZoom(DoorAnimation *r, u32 kind) {
  r->zoomRunning = (s32)kind;
  r->cameraSteps = 0;
}

// One step of the running zoom; a field of view that would become 0 is
// left as it is.
void Zoom(FieldSystem *fs, DoorAnimation *r) {
  Camera *camera = CameraOf(fs);
  if (!camera || r->zoomRunning == ZOOM_NONE) return;
  const bool narrow = r->zoomRunning == ZOOM_NARROW;
  // The zoom ends in the call after its last step: narrowing adjusts in nine calls, 108 in all,
  // and the tenth only clears zoomRunning.
  if (r->cameraSteps >= (narrow ? NARROW_STEPS : WIDEN_STEPS)) {
    r->zoomRunning = ZOOM_NONE;
    return;
  }
  // The subtraction relies on 16-bit wraparound: -12 becomes 65524, and adding that to a field of
  // view of 1000 gives 988.
  const u16 delta = narrow ? (u16)-NARROW_STEP : (u16)WIDEN_STEP;
  if ((u16)(Camera_GetFOV(camera) + delta) != 0) Camera_AdjustFOV(delta, camera);
  // The step counts even when the adjustment was left out, so the zoom has a fixed length in
  // frames.
  r->cameraSteps++;
}

bool FieldOfViewRestored(FieldSystem *fs, const DoorAnimation *r) {
  // The comparison is exact and needs ExitStep's step 0 to have saved the value. Without a camera
  // there is nothing to wait for.
  return !CameraOf(fs) || Camera_GetFOV(CameraOf(fs)) == r->savedFieldOfView;
}

// True once the player's animation has finished, ending it.
bool PlayerAnimationEnded(FieldSystem *fs) {
  if (!LocalMapObj_CheckAnimationFinished(Player(fs))) return false;
  LocalMapObj_EndAnimation(Player(fs));
  return true;
}

// Sets the player's animation code when he can take one; else a failed check.
void SetCode(FieldSystem *fs, u32 code) {
  // A refused code is dropped, not retried: the callers move to their next step all the same.
  if (!LocalMapObj_IsAnimationSet(Player(fs))) {
    ErrorHandling_AssertFail();
    return;
  }
  LocalMapObj_SetAnimationCode(Player(fs), code);
}

// Runs at most one step a call. Leaving the switch by break moves to the next step for the next
// call, returning false from inside it repeats the same step, and true ends the sequence.
bool EnterStep(FieldSystem *fs, DoorAnimation *r) {
  switch (r->step) {
  case 0: {
    MapProp *prop = nullptr;
    u32 model = 0;
    // The way in searches the row before the record's tile, tileZ - 1, whereas ExitStep searches
    // the row of the tile itself.
    if (!FindProp(fs, r->tileX - 1, r->tileZ - 1, 3, sEnterDoorModelIDs, DOOR_MODEL_IDS, &prop, &model)) {
      ErrorHandling_AssertFail();
      return true;
    }
    r->propBoxKind = 1;
    r->animationCount = MapPropAnimationManager_GetPropAnimationCount(Animations(fs), model);
    Load(fs, prop, model, DOOR_TAG, r->animationCount, FALSE);
    r->zoomRunning = ZOOM_NONE;
    break;
  }
  case 1: {
    const u32 model = TagModel(fs, DOOR_TAG);
    if (model != DOOR_WITHOUT_CAMERA_MODEL) {
      // The camera lets go of its target before the walk of step 3. The one model excepted here
      // gets neither this nor the zoom.
      if (CameraOf(fs)) Camera_ReleaseTarget(CameraOf(fs));
      StartZoom(r, ZOOM_NARROW);
    }
    CheckDoorCount(r);
    Play(fs, DOOR_TAG, 0, DoorAnimation_OpenSound(model));
    break;
  }
  case 2:
    if (!Finished(fs, DOOR_TAG)) return false;
    break;
  case 3:
    LocalMapObj_SetAnimationCode(Player(fs), CODE_WALK_IN);
    break;
  case 4:
    if (!PlayerAnimationEnded(fs)) return false;
    // The player is hidden before the closing animation starts, so he is not seen while the door
    // shuts.
    MapObject_SetHidden(Player(fs), TRUE);
    CheckDoorCount(r);
    Play(fs, DOOR_TAG, 1, DoorAnimation_CloseSound(TagModel(fs, DOOR_TAG)));
    break;
  // Only the door's animation is waited for here; the narrowing zoom has no say in when the
  // sequence ends.
  default:
    if (!Finished(fs, DOOR_TAG)) return false;
    MapPropOneShotAnimationManager_UnloadAnimation(Animations(fs), OneShots(fs), DOOR_TAG);
    return true;
  }
  r->step++;
  return false;
}

// Steps 0 to 5 are the normal way out, advancing as in EnterStep. Step 6 is reached only from a
// failed search in step 0 and does nothing but wait for the fade.
bool ExitStep(FieldSystem *fs, DoorAnimation *r) {
  switch (r->step) {
  case 0: {
    MapProp *prop = nullptr;
    u32 model = 0;
    if (!FindProp(fs, r->tileX - 1, r->tileZ, 3, sExitDoorModelIDs, DOOR_MODEL_IDS, &prop, &model)) {
      ErrorHandling_AssertFail();
      FieldMap_FadeScreen(1);
      // Jumping past the door steps matters because no animation was loaded under DOOR_TAG for
      // them to play or unload.
      r->step = 6;
      return false;
    }
    r->propBoxKind = 1;
    r->animationCount = MapPropAnimationManager_GetPropAnimationCount(Animations(fs), model);
    Load(fs, prop, model, DOOR_TAG, r->animationCount, FALSE);
    if (CameraOf(fs)) {
      // The value must be saved before the offset is applied. From 1000, for example, the view
      // starts at 904 and six widening steps of 16 bring it back to the saved 1000.
      r->savedFieldOfView = Camera_GetFOV(CameraOf(fs));
      if (model != DOOR_WITHOUT_CAMERA_MODEL) Camera_AdjustFOV((u16)WIDEN_START, CameraOf(fs));
    }
    break;
  }
  case 1: {
    const u32 model = TagModel(fs, DOOR_TAG);
    if (fs->task) FieldTask_StartScreenFade(fs->task, 0, 9, 1, 0, 6, 1, HEAP_FIELD);
    if (model != DOOR_WITHOUT_CAMERA_MODEL) StartZoom(r, ZOOM_WIDEN);
    Play(fs, DOOR_TAG, ExitAnimation(r, 0), DoorAnimation_OpenSound(model));
    break;
  }
  case 2:
    if (!Finished(fs, DOOR_TAG)) return false;
    // The player appears only once the door stands open, and his walk out starts a step later.
    MapObject_SetHidden(Player(fs), FALSE);
    break;
  case 3:
    LocalMapObj_SetAnimationCode(Player(fs), CODE_WALK_OUT);
    break;
  case 4:
    if (!PlayerAnimationEnded(fs)) return false;
    Play(fs, DOOR_TAG, ExitAnimation(r, 1), DoorAnimation_CloseSound(TagModel(fs, DOOR_TAG)));
    break;
  case 5:
    // Door, fade and zoom may finish in any order, and all three must be done before the animation
    // is unloaded. For the model without camera work the field of view was not moved here, so its
    // check does not hold the step up.
    if (!Finished(fs, DOOR_TAG) || !IsScreenFadeDone() || !FieldOfViewRestored(fs, r)) return false;
    MapPropOneShotAnimationManager_UnloadAnimation(Animations(fs), OneShots(fs), DOOR_TAG);
    return true;
  default:
    return IsScreenFadeDone();
  }
  r->step++;
  return false;
}

// Step 0 of both sideways sequences: the transition prop beside the
// player, loaded under tag 2, and his first sideways code.
bool StartSideways(FieldSystem *fs, DoorAnimation *r, int facing, s32 reversed) {
  MapProp *prop = nullptr;
  u32 model = 0;
  // The two-tile box starts on the side he faces: at tileX 10 it begins at 9 when facing left, and
  // at 10 for any other facing.
  const s32 x = facing == FACING_LEFT ? r->tileX - 1 : r->tileX;
  if (!FindProp(fs, x, r->tileZ, 2, sSidewaysModelIDs, SIDEWAYS_MODEL_IDS, &prop, &model)) {
    // Nothing is loaded under the tag in this case, so both callers end their sequence at once on
    // false.
    ErrorHandling_AssertFail();
    return false;
  }
  Load(fs, prop, model, SIDEWAYS_TAG, 1, reversed);
  r->propBoxKind = 2;
  SetCode(fs, CODE_SIDEWAYS_START);
  return true;
}

// The sideways sequences' last steps from `first`: the player's animation
// ends, then the prop's and the fade.
BOOL SidewaysEnd(FieldSystem *fs, DoorAnimation *r, u32 first) {
  // `first` must be the step the caller's switch hands over at, 4 for leaving and 3 for arriving.
  // The step after it waits for the prop and the fade, which may finish in either order.
  if (r->step == first) {
    if (PlayerAnimationEnded(fs)) r->step++;
    return FALSE;
  }
  if (!Finished(fs, SIDEWAYS_TAG) || !IsScreenFadeDone()) return FALSE;
  MapPropOneShotAnimationManager_UnloadAnimation(Animations(fs), OneShots(fs), SIDEWAYS_TAG);
  // The sound was started along with the prop's animation in step 1 and is stopped explicitly at
  // the end.
  Sound_StopEffect(SIDEWAYS_SOUND, 0);
  return TRUE;
}

// Ends in the first frame in which the tag's animation has finished its loop.
BOOL FieldTask_WaitForAnimation(FieldTask *task) {
  auto *env = (WaitEnv *)FieldTask_GetEnv(task);
  if (!Finished(FieldTask_GetFieldSystem(task), env->tag)) return FALSE;
  // The environment belongs to this task, so it is freed just before the task reports its end;
  // until then each FALSE keeps it for the next call.
  Heap_Free(env);
  return TRUE;
}

} // namespace

// The sequences read the step and zoom fields from their first call, so the record must not hold
// heap leftovers. No sequence sets the step back to its start, so each run needs a fresh record.
// The result can be null, which the other functions here accept.
DoorAnimation *DoorAnimation_New(void) {
  auto *r = (DoorAnimation *)Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(DoorAnimation));
  if (r) *r = DoorAnimation{};
  return r;
}

// Has to be called before a sequence's first step, because step 0 searches for the prop around
// this tile.
void DoorAnimation_SetTile(int tileX, int tileZ, DoorAnimation *record) {
  if (!record) return;
  record->tileX = tileX;
  record->tileZ = tileZ;
}

void DoorAnimation_Free(DoorAnimation *record) {
  if (record) Heap_Free(record);
}

// Meant to be called once a frame until it returns TRUE; a null record counts as finished at once.
// The zoom runs after the step, so a zoom started in step 1 makes its first adjustment in that
// same frame.
BOOL DoorAnimation_Enter(FieldSystem *fieldSystem, DoorAnimation *record) {
  if (!record) return TRUE;
  const bool done = EnterStep(fieldSystem, record);
  Zoom(fieldSystem, record);
  return done;
}

// As the step runs before the zoom, step 5 compares the field of view that the previous frame's
// zoom left behind.
BOOL DoorAnimation_Exit(FieldSystem *fieldSystem, DoorAnimation *record) {
  if (!record) return TRUE;
  const bool done = ExitStep(fieldSystem, record);
  Zoom(fieldSystem, record);
  return done;
}

// Step 0 loads the prop reversed, steps 1 to 3 give the player the slow walk, the middle code and
// the slow walk again, and SidewaysEnd finishes from step 4. Any facing but right walks left.
BOOL EscalatorAnimation_Leave(FieldSystem *fieldSystem, DoorAnimation *record, int facing) {
  if (!record) return TRUE;
  const u32 walk = facing == FACING_RIGHT ? CODE_SLOW_RIGHT : CODE_SLOW_LEFT;
  switch (record->step) {
  case 0:
    if (!StartSideways(fieldSystem, record, facing, TRUE)) return TRUE;
    break;
  case 1:
    FieldMap_FadeScreen(1);
    Play(fieldSystem, SIDEWAYS_TAG, 0, SIDEWAYS_SOUND);
    SetCode(fieldSystem, walk);
    break;
  case 2:
  case 3:
    // Each further code waits until the player can take one; returning here leaves the step
    // unchanged, so the test is repeated in the next call.
    if (!LocalMapObj_IsAnimationSet(Player(fieldSystem))) return FALSE;
    LocalMapObj_SetAnimationCode(Player(fieldSystem), record->step == 2 ? CODE_SIDEWAYS_MIDDLE : walk);
    break;
  default:
    return SidewaysEnd(fieldSystem, record, 4);
  }
  record->step++;
  return FALSE;
}

// One step shorter than leaving: after the middle code there is no second walk, so SidewaysEnd
// takes over at step 3. The fade starts with the middle code instead of with the prop, and any
// facing but left walks right.
BOOL EscalatorAnimation_Arrive(FieldSystem *fieldSystem, DoorAnimation *record, int facing) {
  if (!record) return TRUE;
  switch (record->step) {
  case 0:
    if (!StartSideways(fieldSystem, record, facing, FALSE)) return TRUE;
    break;
  case 1:
    Play(fieldSystem, SIDEWAYS_TAG, 0, SIDEWAYS_SOUND);
    SetCode(fieldSystem, facing == FACING_LEFT ? CODE_SLOW_LEFT : CODE_SLOW_RIGHT);
    break;
  case 2:
    if (!LocalMapObj_IsAnimationSet(Player(fieldSystem))) return FALSE;
    LocalMapObj_SetAnimationCode(Player(fieldSystem), CODE_SIDEWAYS_MIDDLE);
    FieldMap_FadeScreen(0);
    break;
  default:
    return SidewaysEnd(fieldSystem, record, 3);
  }
  record->step++;
  return FALSE;
}

// The type picks both door sounds. Model 75 is type 1 and opens with 1544, model 442 is type 2 and
// opens with 1492, and an unlisted model is type 0 and opens with 1541.
u32 DoorAnimation_GetSoundEffectType(u32 modelID) {
  switch (modelID) {
  case 70:
  case 75:
  case 298:
  case 427:
  case 456:
  case 484:
    return 1;
  case 442:
    return 2;
  default:
    return 0;
  }
}

u16 DoorAnimation_OpenSound(u32 modelID) {
  const u32 type = DoorAnimation_GetSoundEffectType(modelID);
  return type == 1 ? 1544 : type == 2 ? 1492 : 1541;
}

// Only type 0 has a closing sound of its own; types 1 and 2 hand 0 to the play call.
u16 DoorAnimation_CloseSound(u32 modelID) { return DoorAnimation_GetSoundEffectType(modelID) == 0 ? 1543 : 0; }

// For callers that run a door by their own tag: load here, then play, wait and unload with the
// same tag. A failed search loads nothing under it.
void DoorAnimation_FindDoorAndLoad(FieldSystem *fieldSystem, int tileX, int tileZ, u8 tag) {
  MapProp *prop = nullptr;
  u32 model = 0;
  if (!FindProp(fieldSystem, tileX - 1, tileZ, 3, sScriptDoorModelIDs, DOOR_MODEL_IDS, &prop, &model)) {
    ErrorHandling_AssertFail();
    return;
  }
  Load(fieldSystem, prop, model, tag, MapPropAnimationManager_GetPropAnimationCount(Animations(fieldSystem), model),
       FALSE);
}

// Takes animation 0 whatever the door's count, so a door with four animations plays its first pair
// here, not the pair for the way out.
void DoorAnimation_PlayOpenAnimation(FieldSystem *fieldSystem, u8 tag) {
  Play(fieldSystem, tag, 0, DoorAnimation_OpenSound(TagModel(fieldSystem, tag)));
}

void DoorAnimation_PlayCloseAnimation(FieldSystem *fieldSystem, u8 tag) {
  Play(fieldSystem, tag, 1, DoorAnimation_CloseSound(TagModel(fieldSystem, tag)));
}

// Returns at once; the waiting is done by the called task, which takes over the environment and
// frees it. If the allocation fails no task is started, and so nothing waits.
void FieldSystem_WaitForAnimation(FieldSystem *fieldSystem, u8 tag) {
  auto *env = (WaitEnv *)Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(WaitEnv));
  if (!env) return;
  env->tag = tag;
  FieldTask_InitCall(fieldSystem->task, FieldTask_WaitForAnimation, env);
}

void FieldSystem_UnloadAnimation(FieldSystem *fieldSystem, u8 tag) {
  MapPropOneShotAnimationManager_UnloadAnimation(Animations(fieldSystem), OneShots(fieldSystem), tag);
}

} // namespace QZ_NS
