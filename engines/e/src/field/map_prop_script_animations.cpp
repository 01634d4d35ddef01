// Props of the 3D map that scripts animate: the healing machine's tray
// filling ball by ball, the hall-of-fame machine likewise, the elevator's
// ride with its running sound, and a marked prop's two animations.
#include <cstring>

#include "base/machine_mem.h"

#include "e/area_data.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/map_matrix.h"
#include "e/map_prop.h"
#include "e/map_prop_animation.h"
#include "e/map_prop_script_animations.h"
#include "e/rom_table.h"
#include "e/sound_effects.h"
#include "e/system.h"
#include "e/terrain_collision.h"

#include "g3d/g3d_res.h"

namespace QZ_NS {

// Runs scripted prop animations on the field map, mostly as small state machines called on the
// field's task. A starter finds the prop, fills a zeroed record and calls a task; that task loads
// animations under a tag, plays them, waits for their end, unloads them and frees its record. The
// ball tray and the elevator work this way, while the marked prop's functions just load or play
// and return. The tag ties the steps together, so a load has to come before the play, the finish
// check and the unload of the same tag.
QZ_MACHDATA VEC_Vec sBallTrayOffsets[BALL_TRAY_BALLS];
VAZ_ROM_TABLE("map_prop_script_animations_sBallTrayOffsets", sBallTrayOffsets, "s32")
QZ_MACHDATA u32 sScriptPropModels[SCRIPT_PROP_MODELS];
VAZ_ROM_TABLE("map_prop_script_animations_sScriptPropModels", sScriptPropModels, "u32")

namespace {

enum : u32 {
  MODEL_HEALING = 36,
  MODEL_HEALING_PANEL = 37,
  MODEL_HALL_OF_FAME = 38,
  MODEL_BALL = 107,
  MODEL_ELEVATOR = 208,
  TAG_BALL = 16,
  TAG_PANEL = 32,
  TAG_ELEVATOR = 1,
  SE_BALL = 1533,
  FANFARE_HEALED = 1183,
  SE_ELEVATOR_RUN = 1553,
  SE_ELEVATOR_STOP = 1521,
  HEALING_WAIT = 12,
  HALL_OF_FAME_WAIT = 15,
};

struct BallTray {
  VEC_Vec position;
  u8 balls;
  u8 placed;
  u8 frames;
  u8 step;
  // Indices returned for the placed balls. Just the first `placed` entries count, and step 4
  // removes those props by them.
  u8 props[BALL_TRAY_BALLS];
  FieldSystem *fs;
  // Set for the hall-of-fame machine, which waits 15 calls after a ball instead of 12 and has
  // neither the panel animation nor the fanfare.
  bool hallOfFame;
};

struct ElevatorAnim {
  u8 loops;
  u8 direction;
  u8 step;
  FieldSystem *fs;
  MapProp *prop;
};

// The zero fill starts a record at step 0 with nothing counted, so T must be a plain struct. The
// task that receives the record frees it in its last step.
template <typename T> T *NewRecord() {
  auto *r = static_cast<T *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(T)));
  if (!r) {
    QJX_AssertFail();
    return nullptr;
  }
  std::memset(r, 0, sizeof(T));
  return r;
}

// The prop of `model` on the loaded map and its place in the world.
MapProp *FindProp(FieldSystem *fs, u32 model, VEC_Vec *world) {
  MapProp *prop = nullptr;
  s32 cell = -1;
  if (!FieldSystem_FindMapPropByModel(fs, model, &prop, &cell) || !prop) return nullptr;
  if (world) {
    VEC_Vec origin = {0, 0, 0};
    // The prop's translation is relative to its map block, so the block's origin is added on x and
    // z to place it in the world. A cell of -1 adds nothing.
    if (cell >= 0 && fs->mapMatrix) TerrainCollisionManager_GetBlockOrigin((u32)cell, fs->mapMatrix->width, &origin);
    MapProp_GetTranslation(world, prop);
    world->x += origin.x, world->z += origin.z;
  }
  return prop;
}

void Load(FieldSystem *fs, u8 tag, u32 model, QVS_G3dRenderObj *surface, G3dModel *resModel, u32 count, u8 loops) {
  MapPropOneShotAnimationManager_LoadPropAnimations(fs->propAnimations, fs->propOneShotAnimations, tag, model, surface,
                                                    resModel, ov01_021FB9E0(fs->areaDataManager), count, loops, FALSE);
}

BOOL RunBallTray(TaskManager *task) {
  auto *t = static_cast<BallTray *>(TaskManager_GetEnvironment(task));
  FieldSystem *fs = t->fs;
  MapPropOneShotAnimationManager *shots = fs->propOneShotAnimations;
  switch (t->step) {
  case 0:
    // No ball is on the map yet, so the animation is loaded without a surface. Step 2 attaches the
    // first ball's surface once the tray is filled, before step 3 plays it.
    Load(fs, TAG_BALL, MODEL_BALL, nullptr, MapPropModelFile_GetModel(ov01_021FB90C(MODEL_BALL, fs->areaDataManager)), 1, 1);
    if (!t->hallOfFame) {
      MapProp *panel = FindProp(fs, MODEL_HEALING_PANEL, nullptr);
      if (!panel) QJX_AssertFail();
      else Load(fs, TAG_PANEL, MODEL_HEALING_PANEL, MapProp_GetRenderSurface(panel), MapProp_GetResModel(panel), 1, 1);
    }
    t->step = 1;
    return FALSE;
  case 1: {
    VEC_Vec at = t->position;
    // `placed` is both the count so far and the slot of the next ball. It stays inside the table
    // because `balls` was capped at the tray's size.
    const VEC_Vec &offset = sBallTrayOffsets[t->placed];
    at.x += offset.x, at.y += offset.y, at.z += offset.z;
    PlaySE(SE_BALL);
    const s32 rotation[3] = {0, 0, 0};
    t->props[t->placed] = MapPropManager_LoadOne(fs->mapProps, MODEL_BALL, &at, rotation);
    t->step = 2;
    return FALSE;
  }
  case 2:
    // Placing takes one call and this wait 12 or 15 more, so balls appear 13 or 16 calls apart.
    if (++t->frames < (t->hallOfFame ? HALL_OF_FAME_WAIT : HEALING_WAIT)) return FALSE;
    t->frames = 0;
    // Count 0 still places one ball.
    if (++t->placed < t->balls) {
      t->step = 1;
      return FALSE;
    }
    if (MapProp *first = MapPropManager_GetMapPropByIndex(fs->mapProps, t->props[0]))
      MapPropOneShotAnimationManager_SetAnimationRenderObj(shots, TAG_BALL, 0, MapProp_GetRenderSurface(first));
    t->step = 3;
    return FALSE;
  case 3:
    MapPropOneShotAnimationManager_PlayAnimation(shots, TAG_BALL, 0);
    if (!t->hallOfFame) {
      MapPropOneShotAnimationManager_PlayAnimation(shots, TAG_PANEL, 0);
      PlayFanfare(FANFARE_HEALED);
    }
    t->step = 4;
    return FALSE;
  case 4:
    if (!MapPropOneShotAnimationManager_IsAnimationLoopFinished(shots, TAG_BALL)) return FALSE;
    // The healing machine also waits for its panel and the fanfare, so the tray stays filled until
    // the last of the three has ended.
    if (!t->hallOfFame && (!MapPropOneShotAnimationManager_IsAnimationLoopFinished(shots, TAG_PANEL) || IsFanfarePlaying()))
      return FALSE;
    // Animations are unloaded before the ball props go, since one of them is attached to the first
    // ball's surface.
    if (!t->hallOfFame) MapPropOneShotAnimationManager_UnloadAnimation(fs->propAnimations, shots, TAG_PANEL);
    MapPropOneShotAnimationManager_UnloadAnimation(fs->propAnimations, shots, TAG_BALL);
    for (u32 i = 0; i < t->placed && i < BALL_TRAY_BALLS; i++) MapPropManager_RemoveMapPropByIndex(t->props[i], fs->mapProps);
    t->step = 5;
    return FALSE;
  default:
    Heap_Free(t);
    return TRUE;
  }
}

void StartBallTray(FieldSystem *fs, u32 machine, u32 balls, bool hallOfFame) {
  VEC_Vec at;
  // `at` is filled only when the machine was found. The checks come before the allocation, so a
  // failure leaves no record behind.
  if (!FindProp(fs, machine, &at) || !fs->task || !fs->mapProps || !fs->propOneShotAnimations) {
    QJX_AssertFail();
    return;
  }
  auto *t = NewRecord<BallTray>();
  if (!t) return;
  t->position = at, t->fs = fs, t->hallOfFame = hallOfFame;
  // The tray holds six: a larger count stops at its rows.
  t->balls = (u8)(balls > BALL_TRAY_BALLS ? BALL_TRAY_BALLS : balls);
  TaskManager_Call(fs->task, RunBallTray, t);
}

} // namespace

// Gives the file's first model, or null when there is no file or its model set is empty.
G3dModel *MapPropModelFile_GetModel(G3dRes **file) {
  G3dModelSet *set = file && *file ? QVS_G3dGetMdlSet(*file) : nullptr;
  return set && set->dict.numEntry ? QVS_G3dGetMdlByIdx(set, 0) : nullptr;
}

void VoskcenterAnimCreate(FieldSystem *fs, u32 balls) { StartBallTray(fs, MODEL_HEALING, balls, false); }
BOOL VoskcenterAnimRun(TaskManager *task) { return RunBallTray(task); }
void HallOfFameAnimCreate(FieldSystem *fs, u32 balls) { StartBallTray(fs, MODEL_HALL_OF_FAME, balls, true); }
BOOL HallOfFameAnimRun(TaskManager *task) { return RunBallTray(task); }

void StartElevatorAnim(FieldSystem *fs, u32 direction, u32 loops) {
  MapProp *prop = FindProp(fs, MODEL_ELEVATOR, nullptr);
  if (!prop || !fs->task || !fs->propOneShotAnimations) {
    QJX_AssertFail();
    return;
  }
  auto *e = NewRecord<ElevatorAnim>();
  if (!e) return;
  e->fs = fs, e->prop = prop, e->direction = (u8)direction, e->loops = (u8)loops;
  TaskManager_Call(fs->task, Task_ElevatorAnim, e);
}

BOOL Task_ElevatorAnim(TaskManager *task) {
  auto *e = static_cast<ElevatorAnim *>(TaskManager_GetEnvironment(task));
  FieldSystem *fs = e->fs;
  MapPropOneShotAnimationManager *shots = fs->propOneShotAnimations;
  switch (e->step) {
  case 0:
    if (e->loops == 0) QJX_AssertFail(), e->loops = 1;
    // Both rides are loaded under one tag; step 1 picks animation 0 or 1 by `direction`.
    Load(fs, TAG_ELEVATOR, MODEL_ELEVATOR, MapProp_GetRenderSurface(e->prop), MapProp_GetResModel(e->prop), 2, e->loops);
    e->step = 1;
    return FALSE;
  case 1:
    // A direction other than up or down rides the first way.
    if (e->direction > 1) QJX_AssertFail(), e->direction = 0;
    MapPropOneShotAnimationManager_PlayAnimation(shots, TAG_ELEVATOR, e->direction);
    PlaySE(SE_ELEVATOR_RUN);
    e->step = 2;
    return FALSE;
  case 2:
    if (!MapPropOneShotAnimationManager_IsAnimationLoopFinished(shots, TAG_ELEVATOR)) return FALSE;
    // The running sound is stopped by hand when the last loop ends, as the ride's length depends
    // on `loops`.
    StopSE(SE_ELEVATOR_RUN, 0);
    PlaySE(SE_ELEVATOR_STOP);
    MapPropOneShotAnimationManager_UnloadAnimation(fs->propAnimations, shots, TAG_ELEVATOR);
    e->step = 3;
    return FALSE;
  case 3:
    // The task ends after the stop sound is over, not with the animation.
    if (IsSEPlaying(SE_ELEVATOR_STOP)) return FALSE;
    e->step = 4;
    return FALSE;
  default:
    Heap_Free(e);
    return TRUE;
  }
}

// Searches the map for a prop whose model is listed in sScriptPropModels and loads its two
// animations under the caller's tag, one loop each. Call it before either play function with the
// same tag.
void LoadMapPropAnimation(FieldSystem *fs, u8 tag) {
  MapProp *prop = nullptr;
  u32 model = 0;
  if (!fs->propOneShotAnimations || !FieldSystem_FindMapPropOfModels(fs, sScriptPropModels, SCRIPT_PROP_MODELS, &prop, &model) || !prop) {
    QJX_AssertFail();
    return;
  }
  Load(fs, tag, model, MapProp_GetRenderSurface(prop), MapProp_GetResModel(prop), 2, 1);
}

void PlayMapPropAnimation(FieldSystem *fs, u8 tag) {
  if (fs->propOneShotAnimations) MapPropOneShotAnimationManager_PlayAnimation(fs->propOneShotAnimations, tag, 0);
}
// Plays index 1 of the loaded pair, where PlayMapPropAnimation plays index 0. Without an animation
// manager both do nothing.
void PlayMapPropAnimationAlt(FieldSystem *fs, u8 tag) {
  if (fs->propOneShotAnimations) MapPropOneShotAnimationManager_PlayAnimation(fs->propOneShotAnimations, tag, 1);
}

} // namespace QZ_NS
