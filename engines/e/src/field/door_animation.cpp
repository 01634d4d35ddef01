/*
 * Runs the scenes in which the player passes through doors, cave mouths and escalators. Each scene
 * is a state machine: a call does one step, keeps its place in the record's state and returns TRUE
 * when the scene is over. The prop's animations are loaded under a one-shot tag, and playing,
 * waiting and unloading all go by that tag, so loading comes first. Arrivals narrow the camera's
 * angle and widen it back while the screen fades in, and they end only when the angle equals the
 * saved one. A door record is made by ov01_021E90C0 and given its tile by ov01_021E90DC before the
 * first step.
 */
#include "e/door_animation.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "e/camera.h"
#include "e/field_fade.h"
#include "e/field_task.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_header.h"
#include "e/map_object.h"
#include "e/map_prop.h"
#include "e/area_data.h"
#include "e/map_prop_animation.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/rom_table.h"
#include "e/screen_fade.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/varc.h"
#include "e/walking_companion.h"

namespace QZ_NS {

// The door camera paths of models 61 and 224.
QZ_MACHDATA CameraTranslationPath sDoorCameraPaths[2];
VAZ_ROM_TABLE("door_animation_sDoorCameraPaths", sDoorCameraPaths, "u16*2,s32*4")

// The escalators' prop models: those the player arrives on and those he
// leaves by.
QZ_MACHDATA u32 ov01_02206408[ESCALATOR_MODELS];
VAZ_ROM_TABLE("door_animation_ov01_02206408", ov01_02206408, "u32")
QZ_MACHDATA u32 ov01_02206418[ESCALATOR_MODELS];
VAZ_ROM_TABLE("door_animation_ov01_02206418", ov01_02206418, "u32")

namespace {

enum : u32 {
  DOOR_TAG = 1,
  DOOR_MODEL_LIST = 4,
  STEP_NORTH = 12,
  STEP_SOUTH = 13,
  CAMERA_PATH_FRAMES = 24,
  ZOOM_IN_STEP = 12,
  ZOOM_OUT_STEP = 16,
  ZOOM_SPAN = 96,
  FADE_WIPE_IN = 9,
  FADE_IN = 1,
  FADE_STEPS = 6,
  DOOR_KIND_BYTE = 4,
  BUILDING_DOOR_A = 63,
  BUILDING_DOOR_B = 162,
  BUILDING_DOOR_C = 197,
  OUTDOOR_DOOR = 124,
  PATH_DOOR_A = 61,
  PATH_DOOR_B = 224,
};

struct DoorSounds {
  u16 opening, closing;
};
// By door kind 1-4; a closing sound of 0 closes silently.
constexpr DoorSounds kDoorSounds[] = {{1540, 1542}, {1543, 0}, {1499, 0}, {2325, 2326}};

// Byte 4 of the model's prop animation record: 0 for no door.
u8 DoorKind(FieldSystem *fs, u32 modelId) {
  const MapPropAnimationManager *m = fs->propAnimations;
  if (!m || !m->attributeArchive || modelId >= VARC_GetFileCount(m->attributeArchive)) return 0;
  // Byte 4 exists only in a record of at least 5 bytes, so a shorter one counts as no door and is
  // not read.
  if (VARC_GetMemberSize(m->attributeArchive, modelId) <= DOOR_KIND_BYTE) return 0;
  u8 kind = 0;
  VARC_ReadFromMember(m->attributeArchive, modelId, DOOR_KIND_BYTE, 1, &kind);
  return kind;
}

Camera *FieldCamera(FieldSystem *fs) { return static_cast<Camera *>(fs->camera); }
MapObject *PlayerObject(FieldSystem *fs) { return PlayerAvatar_GetMapObject(fs->playerAvatar); }

// The first door among the props in `box`: the listed models in order, the
// first whose record names a door kind, and its prop.
bool FindDoor(FieldSystem *fs, const TerrainCollisionHitbox &box, MapProp **prop, u32 *model) {
  u32 *models = FieldSystem_ListMapPropModelsInHitbox(fs, HEAP_FIELD_MAP, DOOR_MODEL_LIST, &box, 0);
  bool found = false;
  // An entry of 0 is skipped as empty. A listed door whose prop is not found in the box does not
  // end the search, but its model is already written out, so the caller may use the model only
  // when the result is true.
  for (u32 i = 0; i < DOOR_MODEL_LIST && !found; i++) {
    if (models[i] == 0 || DoorKind(fs, models[i]) == 0) continue;
    found = FieldSystem_FindMapPropInHitbox(fs, models[i], &box, prop) && *prop;
    *model = models[i];
  }
  // The list was allocated for this call and is released here on either result.
  Heap_Free(models);
  return found;
}

// A prop's first `count` animations into one-shot `tag`, played once.
void LoadProp(FieldSystem *fs, u8 tag, MapProp *prop, u32 model, u32 count, BOOL reversed) {
  MapPropOneShotAnimationManager_LoadPropAnimations(fs->propAnimations, fs->propOneShotAnimations, tag, model,
                                                    MapProp_GetRenderSurface(prop), MapProp_GetResModel(prop),
                                                    ov01_021FB9E0(fs->areaDataManager), count, 1, reversed);
}

// STILL and NONE are kept apart for ov01_021E9AE8, which fails its check only on NONE. The walking
// routines go through LoadDoor, which treats both as no door.
enum class DoorLoad { NONE, STILL, LOADED };

// The door in the row x − 1 to x + 1 at z, its animations loaded into `tag`;
// a door without animations stays still.
DoorLoad LoadDoorAt(FieldSystem *fs, s32 x, s32 z, u8 tag) {
  if (!fs->propAnimations || !fs->propOneShotAnimations) return DoorLoad::NONE;
  TerrainCollisionHitbox box;
  TerrainCollisionHitbox_Init(x, z, -1, 0, 3, 1, &box);
  MapProp *prop = nullptr;
  u32 model = 0;
  if (!FindDoor(fs, box, &prop, &model)) return DoorLoad::NONE;
  const u32 count = MapPropAnimationManager_GetPropAnimationCount(fs->propAnimations, model);
  if (count == 0) return DoorLoad::STILL;
  LoadProp(fs, tag, prop, model, count, FALSE);
  return DoorLoad::LOADED;
}

// The door of the row at the routine's tile and z + dz; false when there is
// none or it has no animations.
bool LoadDoor(FieldSystem *fs, DoorAnimState *d, s32 dz) {
  // Going in, the door is sought one tile north of the record's tile (dz of -1); coming out, on
  // the tile's own row (dz of 0).
  return LoadDoorAt(fs, (s32)d->x, (s32)d->z + dz, d->tag) == DoorLoad::LOADED;
}

// A door routine's first step: no zoom yet, the door's tag, its door loaded.
bool StartDoor(FieldSystem *fs, DoorAnimState *d, s32 dz) {
  d->zoomOn = 0, d->zoomStep = 0, d->tag = DOOR_TAG;
  return LoadDoor(fs, d, dz);
}

u32 DoorModel(FieldSystem *fs, const DoorAnimState *d) {
  return MapPropOneShotAnimationManager_GetAnimationMapPropModelID(fs->propOneShotAnimations, d->tag);
}

// The model comes from the tag, so the sound matches whatever was loaded there. Animation 0 opens
// a door and 1 closes it.
void PlayDoor(FieldSystem *fs, u8 tag, u32 animation, BOOL opening) {
  const u32 model = MapPropOneShotAnimationManager_GetAnimationMapPropModelID(fs->propOneShotAnimations, tag);
  MapPropOneShotAnimationManager_PlayAnimationWithSoundEffect(fs->propOneShotAnimations, tag, animation,
                                                              (u16)GetDoorSE(fs, model, opening));
}

BOOL DoorFinished(FieldSystem *fs, const DoorAnimState *d) {
  return MapPropOneShotAnimationManager_IsAnimationLoopFinished(fs->propOneShotAnimations, d->tag);
}

// The walk out of an opening door from step `first` on: shown when it has
// opened, one tile south, then the companion behind him and the door closed.
void WalkOutOfDoor(FieldSystem *fs, DoorAnimState *d, u32 first) {
  MapObject *player = PlayerObject(fs);
  // The states count from `first`, so two routines can share these steps: ov01_021E9C40 uses 5 to
  // 7 and ov01_021E9374 uses 2 to 4. A step that has to wait returns before the increment and is
  // tried again on the next call.
  switch (d->state - first) {
  case 0:
    if (!DoorFinished(fs, d)) return;
    // The argument works as a hide flag: 0 shows the player and 1 hides him.
    MapObject_SetVisible(player, 0);
    break;
  case 1: MapObject_SetHeldMovement(player, STEP_SOUTH); break;
  default:
    if (!MapObject_IsMovementPaused(player)) return;
    MapObject_ClearHeldMovement(player);
    ov01_02205790(fs, DIR_SOUTH);
    // This only starts the closing. The caller's last state waits for it to finish before
    // unloading the tag.
    PlayDoor(fs, d->tag, 1, FALSE);
    break;
  }
  d->state++;
}

// Steps 1 and 2 of an arrival without a door: shown and one tile south,
// then step 3 once the step has ended.
u8 StepOutSouth(MapObject *player, u32 state) {
  if (state == 1) {
    MapObject_SetVisible(player, 0);
    MapObject_SetHeldMovement(player, STEP_SOUTH);
    return 2;
  }
  if (!MapObject_IsMovementPaused(player)) return 2;
  MapObject_ClearHeldMovement(player);
  return 3;
}

// One step of the perspective angle by `delta`; an angle of 0 is never set.
void StepAngle(Camera *camera, s32 delta) {
  // A negative delta becomes a large u16 and relies on wrapping: -12 is passed as 65524. With an
  // angle of 12 the sum would be 0, so the camera is left alone, though the callers still count
  // the step.
  if ((u16)(Camera_GetPerspectiveAngle(camera) + delta) != 0) Camera_AdjustPerspectiveAngle((u16)delta, camera);
}

} // namespace

namespace {

// Nine steps of 12 in, six of 16 out.
void ZoomIn(FieldSystem *fs, u8 *step) {
  // Steps 0 to 8 pass, as 8 * 12 is 96 and not above the span; step 9 gives 108 and stops. The
  // angle narrows by 108 in all.
  if (*step * ZOOM_IN_STEP > ZOOM_SPAN) return;
  StepAngle(FieldCamera(fs), -(s32)ZOOM_IN_STEP);
  ++*step;
}

void ZoomOut(FieldSystem *fs, u8 *step) {
  // Steps 0 to 5 pass and 6 * 16 = 96 stops it. The six steps add exactly the 96 that an arrival
  // takes off first, which is what lets the angle meet the saved one again.
  if (*step * ZOOM_OUT_STEP >= ZOOM_SPAN) return;
  StepAngle(FieldCamera(fs), ZOOM_OUT_STEP);
  ++*step;
}

enum : u32 {
  CAVE_SOUND = 1538,
  FADE_OUT = 0,
  FADE_CAVE_WIPE = 16,
  WHITE = 0x7FFF,
};

// A cave mouth's fade out under the camera's zoom.
BOOL CaveFade(TaskManager *task, bool white) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *f = static_cast<SmallFadeState *>(TaskManager_GetEnvironment(task));
  if (f->state == 0) {
    PlaySE(CAVE_SOUND);
    if (white) {
      MapObject_SetVisible(PlayerObject(fs), 1);
      BeginNormalPaletteFade(0, FADE_OUT, FADE_OUT, WHITE, FADE_STEPS, 1, HEAP_FIELD);
    } else {
      NewFieldFadeEnvironment(task, 0, FADE_CAVE_WIPE, FADE_OUT, 0, FADE_STEPS, 1, HEAP_FIELD);
    }
    f->zoomOn = 1;
    f->state = 1;
  } else if (IsPaletteFadeFinished()) {
    // The record is gone after this, so the return must come before the zoom below, which would
    // write to it.
    Heap_Free(f);
    return TRUE;
  }
  // Runs in the starting call as well, so the first zoom step falls together with the start of the
  // fade.
  ZoomIn(fs, &f->zoomStep);
  return FALSE;
}

} // namespace

void ov01_021E95CC(FieldSystem *fs, DoorAnimState *d) { ZoomIn(fs, &d->zoomStep); }

void ov01_021E9610(FieldSystem *fs, DoorAnimState *d) { ZoomOut(fs, &d->zoomStep); }

// The zeroed record starts the fade routines at state 0. CaveFade and ArrivalFadeIn take it as
// their task environment and free it themselves when they end.
void *ov01_021E9C30(void) {
  auto *f = static_cast<SmallFadeState *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(SmallFadeState)));
  *f = SmallFadeState{};
  return f;
}

// Out of a cave into the white: facing south the player walks out one tile,
// through the door of his row when there is one; the camera zooms back out.
BOOL ov01_021E9C40(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *d = static_cast<DoorAnimState *>(TaskManager_GetEnvironment(task));
  Camera *camera = FieldCamera(fs);
  MapObject *player = PlayerObject(fs);
  // Both conditions are needed, because the fade and the six zoom steps run independently and
  // either may finish first.
  const auto settled = [&] { return IsPaletteFadeFinished() && Camera_GetPerspectiveAngle(camera) == d->savedAngle; };
  switch (d->state) {
  case 0: {
    d->zoomOn = 0, d->zoomStep = 0;
    // Must be read before the angle is narrowed on the next line, as this is the value the ending
    // waits for. The zoom at the bottom already runs in this call, so the angle leaves it 80 below
    // the saved one instead of 96.
    d->savedAngle = Camera_GetPerspectiveAngle(camera);
    Camera_AdjustPerspectiveAngle((u16)-(s32)ZOOM_SPAN, camera);
    BeginNormalPaletteFade(0, FADE_IN, FADE_IN, WHITE, FADE_STEPS, 1, HEAP_FIELD);
    d->zoomOn = 1;
    const bool south = PlayerAvatar_GetFacingDirection(fs->playerAvatar) == DIR_SOUTH;
    if (south) {
      d->tag = DOOR_TAG;
      // With a door loaded the visibility is not touched here; WalkOutOfDoor shows the player once
      // the door stands open.
      if (LoadDoor(fs, d, 0)) {
        d->state = 4;
        break;
      }
    }
    // Facing south without a door, he is hidden and StepOutSouth brings him out through states 1
    // and 2. Facing any other way he is shown at once and state 3 just waits.
    MapObject_SetVisible(player, south ? 1 : 0);
    d->state = south ? 1 : 3;
    break;
  }
  case 1:
  case 2: d->state = StepOutSouth(player, d->state); break;
  case 3:
    if (settled()) return TRUE;
    break;
  case 4:
    PlayDoor(fs, d->tag, 0, TRUE);
    d->state = 5;
    break;
  case 5:
  case 6:
  case 7: WalkOutOfDoor(fs, d, 5); break;
  default:
    // Reached as state 8, after the walk. The tag is given up only when the closing animation has
    // ended and the fade and camera have settled.
    if (!DoorFinished(fs, d) || !settled()) break;
    MapPropOneShotAnimationManager_UnloadAnimation(fs->propAnimations, fs->propOneShotAnimations, d->tag);
    return TRUE;
  }
  if (d->zoomOn) ov01_021E9610(fs, d);
  return FALSE;
}

namespace {

enum : u32 {
  FADE_WIPE_NORTH = 3,
  FADE_WIPE_SOUTH = 5,
  FADE_WIPE_WEST = 7,
  FADE_WIPE_EAST = 39,
};

// The wipe the screen opens with toward the way the player faces.
u32 ArrivalWipe(u32 facing) {
  switch (facing) {
  case DIR_NORTH: return FADE_WIPE_NORTH;
  case DIR_SOUTH: return FADE_WIPE_SOUTH;
  case DIR_WEST: return FADE_WIPE_WEST;
  case DIR_EAST: return FADE_WIPE_EAST;
  default: QJX_AssertFail(); return FADE_OUT;
  }
}

// An arrival that fades in with no door: facing south the player starts
// hidden and walks out one tile; with the zoom the camera comes back out
// to its angle, and the routine waits for both.
BOOL ArrivalFadeIn(TaskManager *task, bool zoom) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *f = static_cast<SmallFadeState *>(TaskManager_GetEnvironment(task));
  Camera *camera = FieldCamera(fs);
  MapObject *player = PlayerObject(fs);
  switch (f->state) {
  case 0: {
    const u32 facing = PlayerAvatar_GetFacingDirection(fs->playerAvatar);
    const bool south = facing == DIR_SOUTH;
    MapObject_SetVisible(player, south ? 1 : 0);
    f->state = south ? 1 : 3;
    f->zoomStep = 0;
    // Saved even without the zoom, so that the comparison in the last state holds and the fade
    // alone decides the end.
    f->savedAngle = Camera_GetPerspectiveAngle(camera);
    if (zoom) {
      Camera_AdjustPerspectiveAngle((u16)-(s32)ZOOM_SPAN, camera);
      NewFieldFadeEnvironment(task, 0, ArrivalWipe(facing), FADE_IN, 0, FADE_STEPS, 1, HEAP_FIELD);
      f->zoomOn = 1;
    } else {
      NewFieldFadeEnvironment(task, 0, FADE_IN, FADE_IN, 0, FADE_STEPS, 1, HEAP_FIELD);
    }
    break;
  }
  case 1:
  case 2: f->state = StepOutSouth(player, f->state); break;
  default:
    if (!IsPaletteFadeFinished() || Camera_GetPerspectiveAngle(camera) != f->savedAngle) break;
    // The routine owns its environment and frees it here, returning before the zoom below could
    // touch it.
    Heap_Free(f);
    return TRUE;
  }
  if (f->zoomOn) ZoomOut(fs, &f->zoomStep);
  return FALSE;
}

} // namespace

BOOL ov01_021E9FF8(TaskManager *task) { return ArrivalFadeIn(task, true); }
BOOL ov01_021EA128(TaskManager *task) { return ArrivalFadeIn(task, false); }

BOOL ov01_021E9EEC(TaskManager *task) { return CaveFade(task, true); }
BOOL ov01_021E9F78(TaskManager *task) { return CaveFade(task, false); }

BOOL ov01_021E90E4(FieldSystem *fs, void *record) {
  auto *d = static_cast<DoorAnimState *>(record);
  Camera *camera = FieldCamera(fs);
  MapObject *player = PlayerObject(fs);
  // The usual order is 0, 1, 2, 3, 4, 5. Doors with a camera path go through 100 and 101 between 0
  // and 1, so the door does not open until the camera has arrived.
  switch (d->state) {
  case 0:
    // Without a door that can be animated the scene ends at once: the player takes no step and is
    // not hidden.
    if (!StartDoor(fs, d, -1)) return TRUE;
    ov01_021E90B0(fs->propOneShotAnimations, d->tag, 1);
    d->cameraPath = ov01_021E9700(DoorModel(fs, d));
    d->state = d->cameraPath != DOOR_NO_CAMERA_PATH ? 100 : 1;
    break;
  case 100:
    Camera_SetPerspectiveClippingPlane(0x96000, 0x456000, camera);
    d->cameraMover = CreateCameraTranslationWrapper(HEAP_FIELD_MAP, camera);
    SetCameraTranslationPath(d->cameraMover, &sDoorCameraPaths[d->cameraPath], CAMERA_PATH_FRAMES);
    d->state = 101;
    break;
  case 101:
    if (!IsCameraTranslationFinished(d->cameraMover)) break;
    DeleteCameraTranslationWrapper(d->cameraMover);
    d->cameraMover = nullptr;
    // Stops the zoom at the bottom of the routine for good. State 1 may still set zoomOn, but the
    // camera then stays where its path left it.
    d->pathDone = 1;
    d->state = 1;
    break;
  case 1:
    // Doors that ov01_021EA1F4 names open without a zoom, and the camera's fixed target is left as
    // it is.
    if (!ov01_021EA1F4(fs, DoorModel(fs, d))) {
      Camera_ClearFixedTarget(camera);
      d->zoomOn = 1;
    }
    PlayDoor(fs, d->tag, 0, TRUE);
    d->state = 2;
    break;
  case 2:
    if (DoorFinished(fs, d)) d->state = 3;
    break;
  case 3:
    MapObject_SetHeldMovement(player, STEP_NORTH);
    // The companion is given the same step north, along with the player's previous tile.
    if (FollowVren_IsActive(fs) && !ov01_022057C4(fs))
      ov01_02205990(STEP_NORTH, PlayerAvatar_GetPreviousXCoord(fs->playerAvatar),
                    PlayerAvatar_GetPreviousZCoord(fs->playerAvatar), &fs->walkingCompanion);
    d->state = 4;
    break;
  case 4: {
    const bool companion = FollowVren_IsActive(fs);
    MapObject *follower = companion ? FollowVren_GetMapObject(fs) : nullptr;
    // Both walkers must have finished before either movement is cleared; without an active
    // companion only the player counts.
    if (!MapObject_IsMovementPaused(player) || (follower && !MapObject_IsMovementPaused(follower))) break;
    MapObject_ClearHeldMovement(player);
    if (follower) MapObject_ClearHeldMovement(follower);
    d->state = 5;
    break;
  }
  default:
    // He is hidden after the step has ended, so he is seen walking all the way into the doorway.
    MapObject_SetVisible(player, 1);
    return TRUE;
  }
  if (d->zoomOn && !d->pathDone) ov01_021E95CC(fs, d);
  return FALSE;
}

BOOL ov01_021E9374(FieldSystem *fs, void *record) {
  auto *d = static_cast<DoorAnimState *>(record);
  Camera *camera = FieldCamera(fs);
  switch (d->state) {
  case 0:
    // Without an animated door the screen just fades in, and state 6 waits for that. StartDoor has
    // already cleared zoomOn, so the camera does not move.
    if (!StartDoor(fs, d, 0)) {
      FieldMap_FadeScreen(1);
      d->state = 6;
      break;
    }
    d->savedAngle = Camera_GetPerspectiveAngle(camera);
    // This test and the one in state 1 must agree. Widening without narrowing first would leave
    // the angle 96 above the saved one, and state 5 would wait for ever.
    if (!ov01_021EA1F4(fs, DoorModel(fs, d))) Camera_AdjustPerspectiveAngle((u16)-(s32)ZOOM_SPAN, camera);
    d->state = 1;
    break;
  case 1:
    NewFieldFadeEnvironment(fs->task, 0, FADE_WIPE_IN, FADE_IN, 0, FADE_STEPS, 1, HEAP_FIELD);
    if (!ov01_021EA1F4(fs, DoorModel(fs, d))) d->zoomOn = 1;
    PlayDoor(fs, d->tag, 0, TRUE);
    d->state = 2;
    break;
  case 2:
  case 3:
  case 4: WalkOutOfDoor(fs, d, 2); break;
  case 5:
    // For a door without a zoom the angle was never changed, so this waits just for the door and
    // the fade.
    if (!DoorFinished(fs, d) || !IsPaletteFadeFinished() || Camera_GetPerspectiveAngle(camera) != d->savedAngle)
      break;
    MapPropOneShotAnimationManager_UnloadAnimation(fs->propAnimations, fs->propOneShotAnimations, d->tag);
    return TRUE;
  default:
    if (IsPaletteFadeFinished()) return TRUE;
    break;
  }
  if (d->zoomOn) ov01_021E9610(fs, d);
  return FALSE;
}

namespace {

enum : u32 {
  ESCALATOR_TAG = 2,
  ESCALATOR_SOUND = 1556,
  STEP_WEST_SLOW = 10,
  STEP_EAST_SLOW = 11,
  HOLD_STILL = 73,
  RELEASE = 74,
};

// The first escalator of `models` beside the player (the tile west of him
// too when he faces west, else the one east), its animation loaded into
// the escalators' tag; false (a failed check) when there is none.
bool LoadEscalator(FieldSystem *fs, DoorAnimState *d, u32 facing, const u32 *models, BOOL reversed) {
  d->tag = ESCALATOR_TAG;
  TerrainCollisionHitbox box;
  // The box is two tiles wide and one deep. At x = 10 it covers 9 and 10 when he faces west,
  // otherwise 10 and 11.
  TerrainCollisionHitbox_Init((s32)d->x, (s32)d->z, facing == DIR_WEST ? -1 : 0, 0, 2, 1, &box);
  MapProp *prop = nullptr;
  u32 model = 0;
  if (!fs->propAnimations || !fs->propOneShotAnimations ||
      !FieldSystem_FindMapPropOfModelsInHitbox(fs, models, ESCALATOR_MODELS, &box, &prop, &model) || !prop) {
    QJX_AssertFail();
    return false;
  }
  LoadProp(fs, d->tag, prop, model, 1, reversed);
  return true;
}

bool CanMove(MapObject *o) { return MapObject_AreBitsSetForMovementScriptInit(o); }

// A movement command the player takes only when free to; else a failed check.
void GiveWhenFree(MapObject *player, u32 command) {
  if (CanMove(player)) MapObject_SetHeldMovement(player, command);
  else QJX_AssertFail();
}

// The escalator's last step: its ride and the fade over, the tag freed and
// its sound stopped.
BOOL EscalatorEnd(FieldSystem *fs, DoorAnimState *d) {
  // The ride's animation and the screen fade may end in either order. The sound is stopped
  // explicitly here, once both are over.
  if (!DoorFinished(fs, d) || !IsPaletteFadeFinished()) return FALSE;
  MapPropOneShotAnimationManager_UnloadAnimation(fs->propAnimations, fs->propOneShotAnimations, d->tag);
  StopSE(ESCALATOR_SOUND, 0);
  return TRUE;
}

void PlayEscalator(FieldSystem *fs, const DoorAnimState *d) {
  MapPropOneShotAnimationManager_PlayAnimationWithSoundEffect(fs->propOneShotAnimations, d->tag, 0, ESCALATOR_SOUND);
}

} // namespace

BOOL ov01_021E98F0(FieldSystem *fs, void *record, u32 facing) {
  auto *d = static_cast<DoorAnimState *>(record);
  MapObject *player = PlayerObject(fs);
  // A step that has to wait returns FALSE directly; one that is done breaks out to the increment
  // at the bottom. State 4 is the ending and no longer advances.
  switch (d->state) {
  case 0:
    // Without an escalator the routine ends before the player is held or the screen fades.
    if (!LoadEscalator(fs, d, facing, ov01_02206418, FALSE)) return TRUE;
    GiveWhenFree(player, HOLD_STILL);
    break;
  case 1: {
    PlayEscalator(fs, d);
    const u32 step = facing == DIR_WEST ? STEP_WEST_SLOW : STEP_EAST_SLOW;
    GiveWhenFree(player, step);
    if (FollowVren_IsActive(fs))
      ov01_02205990(step, PlayerAvatar_GetPreviousXCoord(fs->playerAvatar),
                    PlayerAvatar_GetPreviousZCoord(fs->playerAvatar), &fs->walkingCompanion);
    break;
  }
  case 2:
    if (!CanMove(player)) return FALSE;
    // Follows the HOLD_STILL given in state 0, once the slow step is over; the fade out starts
    // with it.
    MapObject_SetHeldMovement(player, RELEASE);
    FieldMap_FadeScreen(0);
    break;
  case 3:
    if (!MapObject_IsMovementPaused(player)) return FALSE;
    MapObject_ClearHeldMovement(player);
    break;
  default: return EscalatorEnd(fs, d);
  }
  d->state++;
  return FALSE;
}

BOOL ov01_021E971C(FieldSystem *fs, void *record, u32 facing) {
  auto *d = static_cast<DoorAnimState *>(record);
  MapObject *player = PlayerObject(fs);
  // A facing other than east counts as west here, while in ov01_021E98F0 a facing other than west
  // counts as east.
  const u32 step = facing == DIR_EAST ? STEP_EAST_SLOW : STEP_WEST_SLOW;
  switch (d->state) {
  case 0:
    // Unlike the ride away, the animation is loaded reversed.
    if (!LoadEscalator(fs, d, facing, ov01_02206408, TRUE)) return TRUE;
    MapObject_SetHeldMovement(player, HOLD_STILL);
    break;
  case 1:
    FieldMap_FadeScreen(1);
    PlayEscalator(fs, d);
    MapObject_SetHeldMovement(player, step);
    break;
  case 2:
  case 3:
    if (!CanMove(player)) return FALSE;
    // States 2 and 3 share the wait. The player takes the slow step in state 1, the release in
    // state 2 and a second slow step in state 3, so he comes off the escalator one tile further
    // on.
    MapObject_SetHeldMovement(player, d->state == 2 ? RELEASE : step);
    break;
  case 4:
    if (!MapObject_IsMovementPaused(player)) return FALSE;
    MapObject_ClearHeldMovement(player);
    ov01_02205790(fs, facing);
    break;
  default: return EscalatorEnd(fs, d);
  }
  d->state++;
  return FALSE;
}

void ov01_021E9AE8(FieldSystem *fs, s32 x, s32 z, u8 tag) {
  // A door without animations passes quietly, but nothing is loaded into the tag for it.
  if (LoadDoorAt(fs, x, z, tag) == DoorLoad::NONE) QJX_AssertFail();
}

BOOL ov01_021E9ABC(TaskManager *task) {
  auto *tag = static_cast<u8 *>(TaskManager_GetEnvironment(task));
  if (!MapPropOneShotAnimationManager_IsAnimationLoopFinished(TaskManager_GetFieldSystem(task)->propOneShotAnimations,
                                                               *tag))
    return FALSE;
  // The tag byte was allocated by ov01_021E9C00 for this wait, which frees it when the animation
  // has ended.
  Heap_Free(tag);
  return TRUE;
}

void ov01_021E9C00(FieldSystem *fs, u8 tag) {
  if (!fs->task) {
    std::fprintf(stderr, "qzport: vaz: a wait for door animation %u with no field task running; nothing waits\n", tag);
    return;
  }
  // The waiting routine reads the tag after this function has returned, so it needs a copy on the
  // heap.
  auto *state = static_cast<u8 *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, 1));
  *state = tag;
  TaskManager_Call(fs->task, ov01_021E9ABC, state);
}

void ov01_021E9C20(FieldSystem *fs, u8 tag) {
  MapPropOneShotAnimationManager_UnloadAnimation(fs->propAnimations, fs->propOneShotAnimations, tag);
}

void ov01_021E9BB8(FieldSystem *fs, u8 tag) { PlayDoor(fs, tag, 0, TRUE); }
void ov01_021E9BDC(FieldSystem *fs, u8 tag) { PlayDoor(fs, tag, 1, FALSE); }

void *ov01_021E90C0(void) {
  auto *door = static_cast<DoorAnimState *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(DoorAnimState)));
  *door = DoorAnimState{};
  // Zero will not do as "no path", because index 0 is the path of model 61.
  door->cameraPath = DOOR_NO_CAMERA_PATH;
  return door;
}

void ov01_021E90D4(void *record) { Heap_Free(record); }

void ov01_021E90DC(s32 x, s32 z, void *record) {
  auto *door = static_cast<DoorAnimState *>(record);
  // Stored unsigned and cast back to s32 when the door is sought, so a negative coordinate
  // survives.
  door->x = (u32)x, door->z = (u32)z;
}

u32 GetDoorSE(FieldSystem *fs, u32 modelId, BOOL opening) {
  const u8 kind = DoorKind(fs, modelId);
  // Kinds 1 to 4 index the table from 0: kind 2 opens with sound 1543 and closes with 0. Another
  // kind fails the check and still gets the sounds of kind 1, so the table is never read out of
  // range.
  if (kind < 1 || kind > 4) {
    QJX_AssertFail();
    return opening ? kDoorSounds[0].opening : kDoorSounds[0].closing;
  }
  return opening ? kDoorSounds[kind - 1].opening : kDoorSounds[kind - 1].closing;
}

// Picks out the doors that get no camera zoom. The answer depends on the map as well as the model:
// 124 counts only outside buildings, and 63, 162 and 197 only inside.
BOOL ov01_021EA1F4(FieldSystem *fs, u32 modelId) {
  if (MapHeader_IsInBuilding((u32)fs->location->mapId))
    return modelId == BUILDING_DOOR_A || modelId == BUILDING_DOOR_B || modelId == BUILDING_DOOR_C;
  return modelId == OUTDOOR_DOOR;
}

// The result indexes sDoorCameraPaths, which has two entries, so a further path needs a further
// entry there.
u16 ov01_021E9700(u32 modelId) {
  if (modelId == PATH_DOOR_A) return 0;
  if (modelId == PATH_DOOR_B) return 1;
  return DOOR_NO_CAMERA_PATH;
}

} // namespace QZ_NS
