// The field map's touch screen: a row of init, end and done steps for each
// kind, the watch's usable or not by the save and the flag that hides it.
#include "f/bottom_screen.h"

#include "f/application.h"
#include "f/brightness.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sprite_transfer.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/vosktch_save.h"

namespace QZ_NS {

namespace {

// One overlay mode serves the loads below. The fade out runs between 0 and -16 in 2 steps and the
// fade in takes the same range back in 4.
enum : u32 {
  OVERLAY_MODE = OVERLAY_LOAD_NO_INIT_ASYNC,
  FADE_PLANES = 63,
  FADE_OUT_STEPS = 2,
  FADE_IN_STEPS = 4,
};

// Init, end and done ask this afresh instead of remembering what was started. The answer must
// therefore stay the same from init until done reports TRUE, or the teardown would address the
// other screen.
bool VosktchUsable(FieldSystem *fs) {
  return Vosktch_IsEnabled(SaveData_GetVosktch(fs->saveData)) &&
         !SystemFlag_CheckVosktchHidden(SaveData_GetVarsFlags(fs->saveData));
}

// Gives the address of the pointer, not its value, so that the create call can receive it and the
// done step can clear it. Null while there is no field map work.
void **VosktchSlot(FieldSystem *fs) {
  auto *work = (FieldMapWork *)fs->fieldMapWork;
  return work ? &work->vosktchSystem : nullptr;
}

void StartVosktch(FieldSystem *fs) {
  Overlay_LoadByID(VOSKTCH_OVERLAY, OVERLAY_MODE);
  VosktchSystem_Create(fs, VosktchSlot(fs), fs->saveData, fs->bgConfig, RenderOam_GetScreenOam(1));
}

void StartPlaceholder(FieldSystem *fs) {
  Overlay_LoadByID(VOSKTCH_UNAVAILABLE_OVERLAY, OVERLAY_MODE);
  VosktchUnavailableScreen_Init(fs->bgConfig);
}

// Meant to be polled. The call that finds the screen finished also unloads its overlay, so a
// caller stops at the first TRUE.
BOOL PlaceholderDone(FieldSystem *fs) {
  if (!VosktchUnavailableScreen_IsDone(fs->bgConfig)) return FALSE;
  Overlay_UnloadByID(VOSKTCH_UNAVAILABLE_OVERLAY);
  return TRUE;
}

// The kind's row, or false (a failed check) for a kind outside it.
bool Kind(FieldSystem *fs, u32 *kind) {
  *kind = fs->bottomScreen;
  // The kinds are checked as one range, so a new kind must lie between these two and needs its
  // case in the switches below.
  if (*kind >= BOTTOM_SCREEN_VOSKTCH && *kind <= BOTTOM_SCREEN_PLACEHOLDER) return true;
  ErrorHandling_AssertFail();
  return false;
}

// Swaps the placeholder for the Vosktch behind a fade, at most one state per call. It takes for
// granted that the placeholder is the screen now showing.
BOOL EnableVosktchTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = (u32 *)FieldTask_GetEnv(task);
  switch (*state) {
  case 0:
    BrightnessController_StartTransition(FADE_OUT_STEPS, -16, 0, FADE_PLANES, BRIGHTNESS_SUB_SCREEN);
    *state = 1;
    break;
  case 1:
    if (!BrightnessController_IsTransitionComplete(BRIGHTNESS_SUB_SCREEN)) break;
    // Exit starts the teardown. The next state waits for it to finish before the overlay goes.
    VosktchUnavailableScreen_Exit(fs->bgConfig);
    *state = 2;
    break;
  case 2:
    if (!VosktchUnavailableScreen_IsDone(fs->bgConfig)) break;
    Overlay_UnloadByID(VOSKTCH_UNAVAILABLE_OVERLAY);
    // VosktchUsable reads this setting, so it changes after the placeholder is gone and before the
    // new screen starts. Later end and done steps then choose the Vosktch branch.
    Vosktch_Enable(SaveData_GetVosktch(fs->saveData));
    StartVosktch(fs);
    *state = 3;
    break;
  case 3:
    BrightnessController_StartTransition(FADE_IN_STEPS, 0, -16, FADE_PLANES, BRIGHTNESS_SUB_SCREEN);
    *state = 4;
    break;
  default:
    if (!BrightnessController_IsTransitionComplete(BRIGHTNESS_SUB_SCREEN)) break;
    // The state word is the task's own allocation from FieldSystem_EnableVosktch. It is released
    // on the one path that returns TRUE and must not be read afterwards.
    Heap_Free(state);
    return TRUE;
  }
  return FALSE;
}

} // namespace

void FieldSystem_InitBottomScreen(FieldSystem *fieldSystem) {
  u32 kind;
  if (!Kind(fieldSystem, &kind)) return;
  switch (kind) {
  case BOTTOM_SCREEN_VOSKTCH:
    if (VosktchUsable(fieldSystem)) StartVosktch(fieldSystem);
    else StartPlaceholder(fieldSystem);
    break;
  case BOTTOM_SCREEN_UNDERGROUND: FieldCommManager_UnpauseUndergroundResources(); break;
  case BOTTOM_SCREEN_COMM:
    Overlay_LoadByID(BOTTOM_SCREEN_COMM_OVERLAY, OVERLAY_MODE);
    fieldSystem->bottomScreenAppWork = ov56_02256410(fieldSystem);
    break;
  default: StartPlaceholder(fieldSystem); break;
  }
}

// No kind has a running check: each runs at once.
BOOL FieldSystem_IsBottomScreenRunningDummy(FieldSystem *) { return TRUE; }

// Underground and comm are finished when this returns. The Vosktch and the placeholder have merely
// begun to close, and FieldSystem_IsBottomScreenDone must be polled to complete them.
void FieldSystem_EndBottomScreen(FieldSystem *fieldSystem) {
  u32 kind;
  if (!Kind(fieldSystem, &kind)) return;
  switch (kind) {
  case BOTTOM_SCREEN_VOSKTCH:
    if (VosktchUsable(fieldSystem)) {
      void **slot = VosktchSlot(fieldSystem);
      VosktchSystem_StartShutdown(slot ? *slot : nullptr);
    } else {
      VosktchUnavailableScreen_Exit(fieldSystem->bgConfig);
    }
    break;
  case BOTTOM_SCREEN_UNDERGROUND: FieldCommManager_PauseUndergroundResources(); break;
  case BOTTOM_SCREEN_COMM:
    ov56_02256468(fieldSystem->bottomScreenAppWork);
    fieldSystem->bottomScreenAppWork = nullptr;
    Overlay_UnloadByID(BOTTOM_SCREEN_COMM_OVERLAY);
    break;
  default: VosktchUnavailableScreen_Exit(fieldSystem->bgConfig); break;
  }
}

BOOL FieldSystem_IsBottomScreenDone(FieldSystem *fieldSystem) {
  u32 kind;
  // A kind out of range counts as done, so a caller that waits is not held up for good.
  if (!Kind(fieldSystem, &kind)) return TRUE;
  if (kind == BOTTOM_SCREEN_UNDERGROUND || kind == BOTTOM_SCREEN_COMM) return TRUE;
  if (kind == BOTTOM_SCREEN_PLACEHOLDER || !VosktchUsable(fieldSystem)) return PlaceholderDone(fieldSystem);
  void **slot = VosktchSlot(fieldSystem);
  if (!VosktchSystem_IsShutDown(slot ? *slot : nullptr)) return FALSE;
  // With the slot cleared, FieldSystem_SendVosktchEvent drops later events instead of passing them
  // to a system that has shut down.
  if (slot) *slot = nullptr;
  Overlay_UnloadByID(VOSKTCH_OVERLAY);
  return TRUE;
}

void FieldSystem_EnableVosktch(FieldTask *task) {
  auto *state = (u32 *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(u32));
  // Without memory the task is not called, and the placeholder stays as it was.
  if (!state) return;
  *state = 0;
  FieldTask_InitCall(task, EnableVosktchTask, state);
}

void FieldSystem_SendVosktchEvent(FieldSystem *fieldSystem, u32 event, u32 param) {
  void **slot = VosktchSlot(fieldSystem);
  if (slot && *slot) VosktchSystem_SendEvent(*slot, event, param);
}

} // namespace QZ_NS
