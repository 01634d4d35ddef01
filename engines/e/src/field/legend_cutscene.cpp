// The bell cut-scene: a work record from the start command to the end one,
// the bell's object task (it lives on until the field map ends), the fixed
// camera shots and timed pans of each edition, and the map prop's
// animation played once.
#include <cstring>

#include "base/machine_mem.h"

#include "e/camera.h"
#include "e/field_3d_model.h"
#include "e/field_3d_object_task.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/legend_cutscene.h"
#include "e/map_prop.h"
#include "e/map_prop_animation.h"
#include "e/player_avatar.h"
#include "e/port.h"
#include "e/rom_table.h"
#include "e/system.h"
#include "e/terrain_collision.h"

namespace QZ_NS {

// The shots hold no values here; the table line beneath describes one row as an s32, six u16 and a
// u32, 20 bytes in all. That string has to stay in step with the field order of LegendCameraShot.
QZ_MACHDATA LegendCameraShot sCameraParam_Emberoak[LEGEND_SHOTS_EMBEROAK];
VAZ_ROM_TABLE("legend_cutscene_sCameraParam_Emberoak", sCameraParam_Emberoak, "s32,u16*6,u32")
QZ_MACHDATA VEC_Vec sCameraOffset_Emberoak[LEGEND_SHOTS_EMBEROAK];
VAZ_ROM_TABLE("legend_cutscene_sCameraOffset_Emberoak", sCameraOffset_Emberoak, "s32")
QZ_MACHDATA LegendCameraShot sCameraParam_Frostvane[LEGEND_SHOTS_FROSTVANE];
VAZ_ROM_TABLE("legend_cutscene_sCameraParam_Frostvane", sCameraParam_Frostvane, "s32,u16*6,u32")
QZ_MACHDATA VEC_Vec sCameraOffset_Frostvane[LEGEND_SHOTS_FROSTVANE];
VAZ_ROM_TABLE("legend_cutscene_sCameraOffset_Frostvane", sCameraOffset_Frostvane, "s32")

namespace {

// Model and animation numbers are members of SCENE_ARCHIVE, and animation sets are runs of
// consecutive members: the bell's rise is 19 to 21, its glitter 22 to 24, the shimmer 26 and 27.
// Moving a first number moves its whole set.
enum : u32 {
  HEAP_SCENE = 4,
  SCENE_ARCHIVE = 174,
  BELL_MODEL = 18,
  SHIMMER_MODEL = 25,
  LIGHT_MODEL = 32,
  BELL_RISE_ANIM = 19,
  BELL_GLITTER_ANIM = 22,
  SHIMMER_ANIM = 26,
  LIGHT_ANIM = 33,
  LIGHTS = 4,
  PROP_EMBEROAK = 304,
  PROP_FROSTVANE = 305,
  SHOT_ROWS = 3,
  PAN_ROW = 3,
  PROP_FIRST = 0,
  PROP_SECOND = 2,
};
// Fixed point with 12 fraction bits, so one frame is 4096 and the clipping planes lie at 150 and
// 1700 units.
constexpr FX_fx32 ONE_FRAME = 1 << 12, NEAR_CLIP = 614400, FAR_CLIP = 6963200;

// The small lights' places about the player in units, 16 a tile.
constexpr s32 kLightsEmberoak[LIGHTS][3] = {{200, -73, 144}, {-198, -73, 144}, {200, -73, -270}, {-198, -73, -270}};
// The last two rows are fillers that keep both tables the same shape; ShowLights stops at two
// lights for this edition, so these two stay hidden.
constexpr s32 kLightsFrostvane[LIGHTS][3] = {{128, 32, -180}, {-128, 32, -180}, {0, 0, 0}, {0, 0, 0}};

// The bell task's own data, which keeps everything its update, render and destroy steps need. None
// of them reads the work record, so the bell goes on after that record is freed.
struct ClearBellObject {
  u8 state;
  u8 noLights;
  u16 edition;
  FndAllocator allocator;
  Field3dModel bellModel, shimmerModel, lightModel;
  // The three bell slots hold the rise first and the glitter later. The single light animation is
  // shared by the four lights, so one advance moves them together.
  Field3dModelAnimation bellAnims[3], shimmerAnims[2], lightAnim;
  Field3dObject bell, shimmer, lights[LIGHTS];
  u32 propId;
  const LegendCameraShot *shots;
  const VEC_Vec *offsets;
};

// Null before the start command and after the end one, as well as when no map data exists; callers
// have to check.
LegendCutsceneWork *Work(FieldSystem *fs) {
  return fs->mapData ? static_cast<LegendCutsceneWork *>(fs->mapData->legendCutscene) : nullptr;
}
// Also null while the task is still being created, because bellTask is filled in from the creation
// call's result.
ClearBellObject *Bell(FieldSystem *fs) {
  LegendCutsceneWork *w = Work(fs);
  return w && w->bellTask ? static_cast<ClearBellObject *>(Field3dObjectTask_GetData(w->bellTask)) : nullptr;
}
Camera *FieldCamera(FieldSystem *fs) { return static_cast<Camera *>(fs->camera); }
// Any edition other than Frostvane takes the Emberoak tables and timings.
bool Frostvane(u32 edition) { return edition == EDITION_FROSTVANE; }

// Loads `count` consecutive members from `first` into the slots and rewinds each to frame 0. The
// allocator in `b` must be set up beforehand. A null object leaves the attaching to the caller, as
// is done for the shared light animation.
void LoadAnims(ClearBellObject *b, Field3dModelAnimation *anims, u32 count, Field3dModel *model, u32 first,
               Field3dObject *object) {
  for (u32 i = 0; i < count; i++) {
    Field3dModelAnimation_LoadFromFilesystem(&anims[i], model, SCENE_ARCHIVE, first + i, HEAP_SCENE, &b->allocator);
    Field3dModelAnimation_FrameSet(&anims[i], 0);
    if (object) Field3dObject_AddAnimation(object, &anims[i]);
  }
}

// Each animation is detached before its data is released, so the object is not left pointing at
// freed frames. The count and object should match those given to LoadAnims.
void UnloadAnims(ClearBellObject *b, Field3dModelAnimation *anims, u32 count, Field3dObject *object) {
  for (u32 i = 0; i < count; i++) {
    if (object) Field3dObject_RemoveAnimation(object, &anims[i]);
    Field3dModelAnimation_Unload(&anims[i], &b->allocator);
  }
}

// Whether all were at their end; `loop` plays them round instead.
bool Advance(Field3dModelAnimation *anims, u32 count, bool loop) {
  // The loop does not stop at the first unfinished animation, since the rest must advance in the
  // same frame to stay in step. When looping, the result is simply true and means nothing.
  bool ended = true;
  for (u32 i = 0; i < count; i++) {
    if (loop) Field3dModelAnimation_FrameAdvanceAndLoop(&anims[i], ONE_FRAME);
    else if (!Field3dModelAnimation_FrameAdvanceAndCheck(&anims[i], ONE_FRAME)) ended = false;
  }
  return ended;
}

void Field3dObjectTaskInit_ClearBellCutscene(Field3dObjectTask *, FieldSystem *fs, void *data) {
  auto *b = static_cast<ClearBellObject *>(data);
  std::memset(b, 0, sizeof *b);
  LegendCutsceneWork *w = Work(fs);
  // The start command fills in the edition before it creates this task; the game's own version
  // serves when there is no work record.
  b->edition = (u16)(w ? w->edition : gGameVersion);
  HeapExp_FndInitAllocator(&b->allocator, HEAP_SCENE, 32);
  Field3dModel_LoadFromFilesystem(&b->bellModel, SCENE_ARCHIVE, BELL_MODEL, HEAP_SCENE);
  Field3dModel_LoadFromFilesystem(&b->shimmerModel, SCENE_ARCHIVE, SHIMMER_MODEL, HEAP_SCENE);
  Field3dModel_LoadFromFilesystem(&b->lightModel, SCENE_ARCHIVE, LIGHT_MODEL, HEAP_SCENE);
  Field3dObject_InitFromModel(&b->bell, &b->bellModel);
  Field3dObject_InitFromModel(&b->shimmer, &b->shimmerModel);
  LoadAnims(b, b->bellAnims, 3, &b->bellModel, BELL_RISE_ANIM, &b->bell);
  LoadAnims(b, b->shimmerAnims, 2, &b->shimmerModel, SHIMMER_ANIM, &b->shimmer);
  LoadAnims(b, &b->lightAnim, 1, &b->lightModel, LIGHT_ANIM, nullptr);
  VEC_Vec at = {0, 0, 0};
  // The player's place is read once, here, so the bell and its lights do not follow later
  // movement. Without an avatar they are set about the map origin.
  if (fs->playerAvatar) PlayerAvatar_CopyPositionVector(fs->playerAvatar, &at);
  Field3dObject_SetPos(&b->bell, &at);
  Field3dObject_SetPos(&b->shimmer, &at);
  const auto &places = Frostvane(b->edition) ? kLightsFrostvane : kLightsEmberoak;
  for (u32 i = 0; i < LIGHTS; i++) {
    Field3dObject_InitFromModel(&b->lights[i], &b->lightModel);
    Field3dObject_AddAnimation(&b->lights[i], &b->lightAnim);
    // Whole units become fixed point before they are added: an x of 200 adds 200 * 4096 = 819200.
    Field3dObject_SetPosEx(&b->lights[i], at.x + places[i][0] * ONE_FRAME, at.y + places[i][1] * ONE_FRAME,
                           at.z + places[i][2] * ONE_FRAME);
    Field3dObject_SetActiveFlag(&b->lights[i], 0);
  }
  // Nothing shows until a command moves the state on from idle.
  Field3dObject_SetActiveFlag(&b->bell, 0);
  Field3dObject_SetActiveFlag(&b->shimmer, 0);
  b->propId = Frostvane(b->edition) ? PROP_FROSTVANE : PROP_EMBEROAK;
  b->shots = Frostvane(b->edition) ? sCameraParam_Frostvane : sCameraParam_Emberoak;
  b->offsets = Frostvane(b->edition) ? sCameraOffset_Frostvane : sCameraOffset_Emberoak;
  b->state = BELL_IDLE;
}

void Field3dObjectTaskDestroy_ClearBellCutscene(Field3dObjectTask *, FieldSystem *, void *data) {
  auto *b = static_cast<ClearBellObject *>(data);
  // The same call serves whether the rise or the glitter is loaded, as both use these three slots.
  // Animations go before the models they were loaded against.
  UnloadAnims(b, b->bellAnims, 3, &b->bell);
  UnloadAnims(b, b->shimmerAnims, 2, &b->shimmer);
  UnloadAnims(b, &b->lightAnim, 1, nullptr);
  Field3dModel_Unload(&b->bellModel);
  Field3dModel_Unload(&b->shimmerModel);
  Field3dModel_Unload(&b->lightModel);
}

// Sets the flag of all four lights on every call, so lights beyond the edition's count are
// switched off even when `shown` is set.
void ShowLights(ClearBellObject *b, int shown) {
  const u32 count = Frostvane(b->edition) ? 2u : (u32)LIGHTS;
  for (u32 i = 0; i < LIGHTS; i++) Field3dObject_SetActiveFlag(&b->lights[i], shown && i < count);
}

// Runs the bell's states: rise, rising, then glitter, which loops until a shimmer is asked for and
// is returned to afterwards. Commands write BELL_RISE or BELL_SHIMMER from outside, and the
// remaining steps happen here.
void Field3dObjectTaskUpdate_ClearBellCutscene(Field3dObjectTask *, FieldSystem *, void *data) {
  auto *b = static_cast<ClearBellObject *>(data);
  switch (b->state) {
  case BELL_RISE:
    // The rise is still at frame 0 from loading; its first advance comes on the next update.
    Field3dObject_SetActiveFlag(&b->bell, 1);
    b->state = BELL_RISING;
    break;
  case BELL_RISING:
    if (!Advance(b->bellAnims, 3, false)) break;
    // bellShimmerReplaceGraphics: the rise gives way to the glitter.
    UnloadAnims(b, b->bellAnims, 3, &b->bell);
    // The slots are reused, so the rise had to be unloaded first; members 22 to 24 take the place
    // of 19 to 21.
    LoadAnims(b, b->bellAnims, 3, &b->bellModel, BELL_GLITTER_ANIM, &b->bell);
    b->state = BELL_GLITTER;
    break;
  case BELL_GLITTER:
    Advance(b->bellAnims, 3, true);
    break;
  case BELL_SHIMMER:
    Field3dObject_SetActiveFlag(&b->bell, 0);
    Field3dObject_SetActiveFlag(&b->shimmer, 1);
    ShowLights(b, !b->noLights);
    // Rewound on each shimmer, because the previous one left these animations at their end.
    for (Field3dModelAnimation &a : b->shimmerAnims) Field3dModelAnimation_FrameSet(&a, 0);
    Field3dModelAnimation_FrameSet(&b->lightAnim, 0);
    b->state = BELL_SHIMMERING;
    break;
  case BELL_SHIMMERING:
    // The bell is hidden but its glitter keeps running, so it reappears in mid-loop and not at a
    // stale frame.
    Advance(b->bellAnims, 3, true);
    // The result is ignored: the shimmer's two animations alone decide when the effect ends, and
    // the lights go out with them.
    Advance(&b->lightAnim, 1, false);
    if (!Advance(b->shimmerAnims, 2, false)) break;
    Field3dObject_SetActiveFlag(&b->shimmer, 0);
    ShowLights(b, 0);
    Field3dObject_SetActiveFlag(&b->bell, 1);
    b->state = BELL_GLITTER;
    break;
  default:
    break;
  }
}

// Draws every object in any state and leaves hiding to the active flags.
void Field3dObjectTaskRender_ClearBellCutscene(Field3dObjectTask *, FieldSystem *, void *data) {
  auto *b = static_cast<ClearBellObject *>(data);
  Field3dObject_Draw(&b->bell);
  Field3dObject_Draw(&b->shimmer);
  for (Field3dObject &l : b->lights) Field3dObject_Draw(&l);
}

// Holds the calling task until the glitter is back, then starts the shimmer. It ends at once if
// the bell is gone, so a script cannot hang on it.
BOOL Task_WaitShimmerEffectAndRestart(TaskManager *task) {
  ClearBellObject *b = Bell(TaskManager_GetFieldSystem(task));
  if (!b) return TRUE;
  if (b->state != BELL_GLITTER) return FALSE;
  b->state = BELL_SHIMMER;
  return TRUE;
}

BOOL Task_WaitCameraPan(TaskManager *task) {
  LegendCutsceneWork *w = Work(TaskManager_GetFieldSystem(task));
  // A missing record or camera mover counts as finished, for the same reason.
  return !w || !w->cameraMover || IsCameraTranslationFinished(w->cameraMover);
}

// Environment of the prop task, allocated by LegendCutscene_PlayPropAnimation and freed by the
// task in its last step. The render object belongs to the prop, which must stay loaded until then.
struct PropAnimation {
  FieldSystem *fs;
  QVS_G3dRenderObj *renderObj;
  u32 propId;
};

// Attaches two consecutive animations, `first` and `first + 1`, each set to play once from its
// first frame. An animation without data is skipped.
void AttachProp(PropAnimation *p, u32 first) {
  MapPropAnimationManager *m = p->fs->propAnimations;
  for (u32 i = first; i < first + 2; i++) {
    MapPropAnimationManager_AddAnimationToRenderObj(p->propId, i, TRUE, p->renderObj, m);
    if (MapPropAnimationData *d = MapPropAnimationManager_GetAnimationData(p->propId, i, m)) {
      MapPropAnimationData_SetAnimationLoopCount(d, 1);
      MapPropAnimationData_GoToFirstAnimationFrame(d);
    }
  }
}

BOOL Task_LegendCutscenePropAnimation(TaskManager *task) {
  auto *p = static_cast<PropAnimation *>(TaskManager_GetEnvironment(task));
  u32 *state = TaskManager_GetStatePtr(task);
  MapPropAnimationManager *m = p->fs->propAnimations;
  switch (*state) {
  case 0:
    AttachProp(p, PROP_FIRST);
    *state = 1;
    return FALSE;
  case 1: {
    MapPropAnimationData *d = MapPropAnimationManager_GetAnimationData(p->propId, PROP_FIRST, m);
    // Only the first of the pair is watched; both are removed when it finishes. If it has no data,
    // the step goes on without waiting.
    if (d && !MapPropAnimationData_IsAnimationLoopFinished(d)) return FALSE;
    for (u32 i = PROP_FIRST; i < PROP_FIRST + 2; i++)
      MapPropAnimationManager_RemoveAnimationFromRenderObj(m, p->renderObj, p->propId, i);
    // Animations 0 and 1 give way to 2 and 3, which stay attached after the task ends.
    AttachProp(p, PROP_SECOND);
    *state = 2;
    return FALSE;
  }
  // Reached on the run after the second pair starts, so the script resumes while that pair is
  // still playing.
  default:
    Heap_Free(p);
    return TRUE;
  }
}

// Not const, because the start command writes the data size into it before creating the task.
QZ_MACHDATA Field3dObjectTaskTemplate sField3dObjectTaskTemplate_ClearBellCutscene = {
    0, sizeof(ClearBellObject), Field3dObjectTaskInit_ClearBellCutscene, Field3dObjectTaskDestroy_ClearBellCutscene,
    Field3dObjectTaskUpdate_ClearBellCutscene, Field3dObjectTaskRender_ClearBellCutscene};

} // namespace

VAZ_ROM_TABLE("legend_cutscene_sField3dObjectTaskTemplate_ClearBellCutscene",
              sField3dObjectTaskTemplate_ClearBellCutscene, "u32,u16,ptr*4")

void LegendCutscene_BeginClearBellAnim(FieldSystem *fs) {
  Camera *camera = FieldCamera(fs);
  // A record already in place means the scene is running; a second start is refused so that the
  // first record and its camera mover are not lost.
  if (!fs->mapData || !fs->mapData->objectTaskManager || !camera || fs->mapData->legendCutscene) {
    QJX_AssertFail();
    return;
  }
  auto *w = static_cast<LegendCutsceneWork *>(Heap_Alloc(HEAP_SCENE, sizeof(LegendCutsceneWork)));
  if (!w) {
    QJX_AssertFail();
    return;
  }
  std::memset(w, 0, sizeof *w);
  // Registered before the bell task is created, since the task's init looks the record up through
  // the field system.
  fs->mapData->legendCutscene = w;
  w->objectTasks = fs->mapData->objectTaskManager;
  w->cameraMover = CreateCameraTranslationWrapper(HEAP_SCENE, camera);
  // The camera's starting point, from which each fixed shot is measured.
  w->savedTarget = Camera_GetLookAtCamTarget(camera);
  w->savedPosition = Camera_GetLookAtCamPos(camera);
  w->edition = gGameVersion;
  // ClearBellCutscene_CreateField3dObjectTask; the handheld's data size is
  // smaller than the host's record.
  sField3dObjectTaskTemplate_ClearBellCutscene.dataSize = (u16)sizeof(ClearBellObject);
  w->bellTask = Field3dObjectTaskManager_CreateTask(w->objectTasks, &sField3dObjectTaskTemplate_ClearBellCutscene);
}

// Frees the record and the camera mover but leaves the bell task alone. Afterwards Bell() gives
// null, so later bell commands no longer reach it. Does nothing when no scene is running.
void LegendCutscene_EndClearBellAnim(FieldSystem *fs) {
  LegendCutsceneWork *w = Work(fs);
  if (!w) return;
  if (w->cameraMover) DeleteCameraTranslationWrapper(w->cameraMover);
  Heap_Free(w);
  // Cleared so that lookups do not find freed memory and a later start is accepted.
  fs->mapData->legendCutscene = nullptr;
}

void LegendCutscene_ClearBellRiseFromBag(FieldSystem *fs) {
  if (ClearBellObject *b = Bell(fs)) b->state = BELL_RISE;
}

// A nonzero `value` keeps the small lights hidden during the shimmer.
void LegendCutscene_ClearBellShimmer(FieldSystem *fs, u16 value) {
  ClearBellObject *b = Bell(fs);
  if (!b) {
    QJX_AssertFail();
    return;
  }
  if (b->state == BELL_GLITTER) {
    b->noLights = (u8)value;
    b->state = BELL_SHIMMER;
    return;
  }
  QJX_AssertFail();
  // The bell is still rising or shimmering, so the request waits in a task until the glitter
  // returns.
  TaskManager_Call(fs->task, Task_WaitShimmerEffectAndRestart, nullptr);
}

void LegendCutscene_PlayPropAnimation(FieldSystem *fs) {
  ClearBellObject *b = Bell(fs);
  MapProp *prop = nullptr;
  s32 cell = -1;
  // The edition's prop must be among the map's loaded props; the assertion does not replace the
  // return, which keeps a null prop from being used.
  if (!b || !fs->propAnimations || !FieldSystem_FindMapPropByModel(fs, b->propId, &prop, &cell) || !prop) {
    QJX_AssertFail();
    return;
  }
  auto *p = static_cast<PropAnimation *>(Heap_AllocAtEnd(HEAP_SCENE, sizeof(PropAnimation)));
  if (!p) {
    QJX_AssertFail();
    return;
  }
  *p = {fs, MapProp_GetRenderSurface(prop), b->propId};
  // Ownership of `p` passes to the task here.
  TaskManager_Call(fs->task, Task_LegendCutscenePropAnimation, p);
}

void LegendCutscene_MoveCamera(FieldSystem *fs, u16 shot) {
  LegendCutsceneWork *w = Work(fs);
  ClearBellObject *b = Bell(fs);
  Camera *camera = FieldCamera(fs);
  // Row 3 is the pan's goal, not a fixed shot, so asking for it here asserts. The check below is
  // what actually bounds the table index.
  if (shot >= SHOT_ROWS) QJX_AssertFail();
  // Rows past the edition's table are never read.
  if (!w || !b || !camera || shot >= (Frostvane(b->edition) ? LEGEND_SHOTS_FROSTVANE : LEGEND_SHOTS_EMBEROAK)) return;
  const LegendCameraShot &row = b->shots[shot];
  // Back to the saved point before the offset is added, so shots do not pile up: x offsets of 10
  // and then 5 leave the camera 5 from the start, not 15.
  Camera_SetLookAtCamTarget(&w->savedTarget, camera);
  Camera_SetLookAtCamPos(&w->savedPosition, camera);
  Camera_SetDistance(row.distance, camera);
  Camera_SetAnglePos(&row.angle, camera);
  Camera_SetPerspectiveAngle(row.perspectiveAngle, camera);
  Camera_OffsetLookAtPosAndTarget(&b->offsets[shot], camera);
  Camera_SetPerspectiveClippingPlane(NEAR_CLIP, FAR_CLIP, camera);
}

// Starts the move and returns; LegendCutscene_WaitCameraPan is what holds the script until it is
// done. Zero pans to row 0, any other flag to row 3.
void LegendCutscene_StartPanCameraTo(FieldSystem *fs, u16 flag) {
  LegendCutsceneWork *w = Work(fs);
  ClearBellObject *b = Bell(fs);
  if (!w || !b || !w->cameraMover) {
    QJX_AssertFail();
    return;
  }
  const u32 row = flag ? (u32)PAN_ROW : 0u;
  const CameraTranslationPath path = {b->shots[row].angle.x, b->shots[row].perspectiveAngle, b->offsets[row],
                                      b->shots[row].distance};
  // Frostvane takes 200 frames to row 3 and 160 to row 0; Emberoak takes 20 and 200.
  const u32 frames = Frostvane(b->edition) ? (flag ? 200 : 160) : (flag ? 20 : 200);
  SetCameraTranslationPath(w->cameraMover, &path, frames);
}

void LegendCutscene_WaitCameraPan(FieldSystem *fs) { TaskManager_Call(fs->task, Task_WaitCameraPan, nullptr); }

} // namespace QZ_NS
