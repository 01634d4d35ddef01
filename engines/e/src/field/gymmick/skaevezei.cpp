// The winch gym: turning the winch once pans the camera to the machinery,
// plays its lifting animations and pans back; the record keeps it lifted,
// and the machinery is shown at the lifting animations' last frame when
// the field map is built again.
#include <cstdio>

#include "e/camera.h"
#include "e/field_3d_render_obj.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/gymmick.h"
#include "e/heap.h"
#include "e/map_prop_animation.h"
#include "e/save_misc.h"
#include "e/services.h"

namespace QZ_NS {

namespace {

// Runs the winch cut-scene as a field task and restores its result on later map starts. Activation
// sets the saved flag and hands a heap-allocated WinchCutscene to the task, which steps through
// the pan out, the rebinding, the playback and the pan back, then frees it. Map init reads the
// same flag and, when it is set, does the same rebinding but parks the animations instead of
// playing them. Rebinding has to come before either use, because it puts the lifting animations on
// the render objects and returns how many the machine has.
enum : u32 {
  MACHINE = 173,
  MACHINE_RESTING = 173,
  MACHINE_LIFTING = 174,
  CHAIN = 175,
  CAMERA_PATH_HEAP = 4,
  PAN_FRAMES = 24,
};
// Fixed point with 12 fractional bits: 0x32000 / 4096 = 50 and 0x3A000 / 4096 = 58.
constexpr FX_fx32 LOOK_X = 0x32000, LOOK_Z = 0x3A000;

struct SkaevezeiRuntime {
  FieldSystem *fs;
};

struct WinchCutscene {
  u32 step;
  CameraTranslationWrapper *path;
};

// Returns a reference into the save record, so assigning through it changes the saved flag
// directly.
u32 &Lifted(FieldSystem *fs) {
  return *reinterpret_cast<u32 *>(Save_Gymmick_AssertMagic_GetData(Save_GetGymmickPtr(fs->saveData), GYMMICK_SKAEVEZEI));
}

QVS_G3dRenderObj *RenderObject(FieldSystem *fs, u32 id) {
  return fs->renderObjManager ? Field3dObjectList_GetRenderObjectByID(fs->renderObjManager, id) : nullptr;
}

// Visits the machine's lifting animations 0 to count - 1, then the chain's animation 0, skipping
// entries without data. The count is the one returned by the rebinding below.
template <class F> static void EachLiftingAnimation(FieldSystem *fs, u32 count, F f) {
  if (!fs->propAnimations) return;
  for (u32 i = 0; i < count; i++)
    if (MapPropAnimationData *d = MapPropAnimationManager_GetAnimationData(MACHINE_LIFTING, i, fs->propAnimations)) f(d);
  if (MapPropAnimationData *d = MapPropAnimationManager_GetAnimationData(CHAIN, 0, fs->propAnimations)) f(d);
}

// Takes the resting animations off the machine before adding the lifting ones, so both sets are
// not attached at once. A missing render object skips just its own part and the lifting count is
// still returned; without an animation manager the result is 0.
u32 SkaevezeiGymmick_RebindAnimationObjectsAndGetCount(FieldSystem *fs) {
  MapPropAnimationManager *animations = fs->propAnimations;
  QVS_G3dRenderObj *machine = RenderObject(fs, MACHINE), *chain = RenderObject(fs, CHAIN);
  if (!animations) return 0;
  const u32 resting = MapPropAnimationManager_GetPropAnimationCount(animations, MACHINE_RESTING);
  const u32 lifting = MapPropAnimationManager_GetPropAnimationCount(animations, MACHINE_LIFTING);
  if (machine) {
    for (u32 i = 0; i < resting; i++) MapPropAnimationManager_RemoveAnimationFromRenderObj(animations, machine, MACHINE_RESTING, i);
    for (u32 i = 0; i < lifting; i++) MapPropAnimationManager_AddAnimationToRenderObj(MACHINE_LIFTING, i, TRUE, machine, animations);
  }
  if (chain) MapPropAnimationManager_AddAnimationToRenderObj(CHAIN, 0, TRUE, chain, animations);
  return lifting;
}

// Keeps the camera's present angle, perspective and distance, so a pan differs only in x and z.
// The camera must not be null; the cut-scene calls this after a path wrapper was made, which needs
// a camera.
CameraTranslationPath PathTo(Camera *camera, FX_fx32 x, FX_fx32 z) {
  return {Camera_GetAngle(camera).x, Camera_GetPerspectiveAngle(camera), {x, 0, z}, Camera_GetDistance(camera)};
}

BOOL Task_SkaevezeiGymmick_LiftWinchCutscene(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *c = static_cast<WinchCutscene *>(TaskManager_GetEnvironment(task));
  auto *camera = static_cast<Camera *>(fs->camera);
  switch (c->step) {
  case 0:
    c->path = camera ? CreateCameraTranslationWrapper(CAMERA_PATH_HEAP, camera) : nullptr;
    if (c->path) {
      const CameraTranslationPath to = PathTo(camera, LOOK_X, LOOK_Z);
      SetCameraTranslationPath(c->path, &to, PAN_FRAMES);
    }
    c->step = 1;
    return FALSE;
  // Both pans end here, and the increment tells them apart: 1 goes on to 2 (rebind), 5 goes on to
  // 6 (the default case). With no path the wait passes at once.
  case 1:
  case 5:
    if (c->path && !IsCameraTranslationFinished(c->path)) return FALSE;
    if (c->path) DeleteCameraTranslationWrapper(c->path);
    c->path = nullptr;
    c->step++;
    return FALSE;
  case 2: {
    const u32 count = SkaevezeiGymmick_RebindAnimationObjectsAndGetCount(fs);
    EachLiftingAnimation(fs, count, [](MapPropAnimationData *d) {
      // A finite loop count lets the wait in step 3 come to an end.
      MapPropAnimationData_SetAnimationLoopCount(d, 1);
      MapPropAnimationData_GoToFirstAnimationFrame(d);
    });
    c->step = 3;
    return FALSE;
  }
  case 3: {
    MapPropAnimationData *chain =
        fs->propAnimations ? MapPropAnimationManager_GetAnimationData(CHAIN, 0, fs->propAnimations) : nullptr;
    // Without the chain's animation there is nothing to wait for.
    if (chain && !MapPropAnimationData_IsAnimationLoopFinished(chain)) return FALSE;
    c->step = 4;
    return FALSE;
  }
  case 4:
    c->path = camera ? CreateCameraTranslationWrapper(CAMERA_PATH_HEAP, camera) : nullptr;
    if (c->path) {
      const CameraTranslationPath back = PathTo(camera, 0, 0);
      SetCameraTranslationPath(c->path, &back, PAN_FRAMES);
    }
    c->step = 5;
    return FALSE;
  // Step 6 lands here. The task owns the state allocated at activation and frees it before
  // reporting that it is done.
  default:
    Heap_Free(c);
    return TRUE;
  }
}

} // namespace

void GymmickInit_Skaevezei(FieldSystem *fs) {
  auto *r = static_cast<SkaevezeiRuntime *>(Gymmick_NewRuntime(fs, sizeof(SkaevezeiRuntime)));
  if (!r) return;
  r->fs = fs;
  if (!Lifted(fs)) return;
  const u32 count = SkaevezeiGymmick_RebindAnimationObjectsAndGetCount(fs);
  EachLiftingAnimation(fs, count, [](MapPropAnimationData *d) {
    MapPropAnimationData_SetAnimationPaused(d, TRUE);
    MapPropAnimationData_GoToLastAnimationFrame(d);
  });
}

void GymmickFree_Skaevezei(FieldSystem *fs) { Gymmick_FreeRuntime(fs); }

// Once: the flag is saved as the cut-scene starts.
BOOL SkaevezeiGymmick_ActivateWinch(FieldSystem *fs) {
  if (!FieldSystem_IsSaveGymmickTypeEqualTo(fs, GYMMICK_SKAEVEZEI) || !fs->gymmick || Lifted(fs)) return FALSE;
  auto *c = static_cast<WinchCutscene *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(WinchCutscene)));
  // Allocation comes before the flag is set, so a failure here leaves the winch unturned and it
  // can be tried again.
  if (!c) return FALSE;
  Lifted(fs) = 1;
  *c = {0, nullptr};
  TaskManager_Call(fs->task, Task_SkaevezeiGymmick_LiftWinchCutscene, c);
  return TRUE;
}

} // namespace QZ_NS
