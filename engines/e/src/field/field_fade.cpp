// Leaving and restoring the overworld, and the fades that bracket both.

#include "e/field_fade.h"

#include <cstdio>

#include "e/field_system.h"
#include "e/map_name_banner.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/screen_fade.h"
#include "e/services.h"
#include "e/system.h"

namespace QZ_NS {
namespace {

constexpr u32 HEAP_FADE = 4;
constexpr s32 FADE_STEPS = 6, FADE_FRAMES_PER_STEP = 1;

// Leaving or fading wants the overworld there; restoring wants it gone.
void ExpectFieldMap(FieldSystem *fs, BOOL present, const char *what) {
  // `present` is compared with the query's result directly, so callers pass TRUE or FALSE and
  // nothing else.
  if (FieldSystem_FieldMapAppExists(fs) == present) return;
  QJX_AssertFail();
  // Reached only on a mismatch, so the state found is the opposite of `present`: a caller that
  // wanted the map there gets "absent" in the message.
  std::fprintf(stderr, "qzport: vaz: %s with the field map %s\n", what, present ? "absent" : "present");
}

// A TRUE result ends the wait, so this inverts the query and keeps waiting while the map app still
// exists.
BOOL Task_WaitOverworldLeft(TaskManager *task) {
  return !FieldSystem_FieldMapAppExists(TaskManager_GetFieldSystem(task));
}

BOOL Task_WaitOverworldRestored(TaskManager *task) { return sub_0203DF8C(TaskManager_GetFieldSystem(task)); }

BOOL Task_WaitPaletteFade(TaskManager *) { return IsPaletteFadeFinished(); }

// Starts the fade before calling the wait, so the wait polls a fade that is already under way. The
// one `type` goes to both the main and the sub screen.
void CallFade(TaskManager *task, u32 type, const char *what) {
  ExpectFieldMap(TaskManager_GetFieldSystem(task), TRUE, what);
  BeginNormalPaletteFade(0, type, type, 0, FADE_STEPS, FADE_FRAMES_PER_STEP, HEAP_FADE);
  TaskManager_Call(task, Task_WaitPaletteFade, nullptr);
}

// A two-step sequence of sub-tasks, each begun in its own frame.
BOOL RunTwoSteps(TaskManager *task, void (*first)(TaskManager *), void (*second)(TaskManager *)) {
  // The step lives in the task's own state word and so survives between calls: 0 starts the first
  // sub-task, 1 the second, and 2 reports the end. This relies on TaskManager_Call holding the
  // task back until the called one finishes; otherwise the second would start beside the first.
  u32 *state = TaskManager_GetStatePtr(task);
  if (*state >= 2) return TRUE;
  (*state == 0 ? first : second)(task);
  (*state)++;
  return FALSE;
}

void BannerAndFadeIn(TaskManager *task) {
  FieldSystem_DrawMapNameAnimation(TaskManager_GetFieldSystem(task));
  CallTask_FadeFromBlack(task);
}

// The fade has to come first, because it expects the field map to be present and leaving takes the
// map away.
BOOL Task_FadeOutAndLeaveOverworld(TaskManager *task) {
  return RunTwoSteps(task, PaletteFadeUntilFinished, CallTask_LeaveOverworld);
}

// Mirror order of leaving: the restore expects no field map, while the fade that follows needs the
// one it brought back.
BOOL Task_RestoreOverworldAndFadeIn(TaskManager *task) {
  return RunTwoSteps(task, CallTask_RestoreOverworld, BannerAndFadeIn);
}

// Allocated by NewFieldFadeEnvironment, which fills it by position, so a change in field order
// must be made there too. RoutineFieldFade frees it.
struct FieldFadeWork {
  u32 step;
  u32 mode, mainType, subType;
  u16 color;
  s32 steps, framesPerStep;
  u32 heapId;
};

HBlankSystem *FieldHBlank(FieldSystem *fs) { return fs->mapData ? fs->mapData->hBlankSystem : nullptr; }

// The horizontal-blank effects would fight the fade's brightness, so they
// pause for its length.
BOOL RoutineFieldFade(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *work = static_cast<FieldFadeWork *>(TaskManager_GetEnvironment(task));
  switch (work->step) {
  case 0:
    HBlankSystem_Stop(FieldHBlank(fs));
    BeginNormalPaletteFade(work->mode, work->mainType, work->subType, work->color, work->steps, work->framesPerStep,
                           work->heapId);
    work->step++;
    break;
  case 1:
    // An unfinished fade falls through to FALSE, and the same step is tried again on the next
    // call.
    if (!IsPaletteFadeFinished()) break;
    HBlankSystem_Start(FieldHBlank(fs));
    // The work is released just before TRUE ends the task, so nothing may read it past this point.
    Heap_Free(work);
    return TRUE;
  }
  return FALSE;
}

} // namespace

void CallTask_LeaveOverworld(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  ExpectFieldMap(fs, TRUE, "the overworld was left");
  // Clearing the running flag only begins the shutdown; the called task waits until the app is
  // really gone.
  FieldSystem_ClearFieldMapRunning(fs);
  TaskManager_Call(task, Task_WaitOverworldLeft, nullptr);
}

void CallTask_RestoreOverworld(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  ExpectFieldMap(fs, FALSE, "the overworld was restored");
  FieldSystem_LoadFieldOverlay(fs);
  TaskManager_Call(task, Task_WaitOverworldRestored, nullptr);
}

void PaletteFadeUntilFinished(TaskManager *task) { CallFade(task, 0, "a fade to black began"); }

void CallTask_FadeFromBlack(TaskManager *task) { CallFade(task, 1, "a fade from black began"); }

void CallTask_FadeOutAndLeaveOverworld(TaskManager *task) {
  TaskManager_Call(task, Task_FadeOutAndLeaveOverworld, nullptr);
}

void CallTask_RestoreOverworldAndFadeIn(TaskManager *task) {
  TaskManager_Call(task, Task_RestoreOverworldAndFadeIn, nullptr);
}

// Unlike CallFade, this makes no check on the field map and lets the two screens fade differently.
// `heapId` serves both the work block and the fade itself.
void NewFieldFadeEnvironment(TaskManager *task, u32 mode, u32 mainType, u32 subType, u16 color, s32 steps,
                             s32 framesPerStep, u32 heapId) {
  auto *work = static_cast<FieldFadeWork *>(Heap_Alloc(heapId, sizeof(FieldFadeWork)));
  *work = {0, mode, mainType, subType, color, steps, framesPerStep, heapId};
  TaskManager_Call(task, RoutineFieldFade, work);
}

} // namespace QZ_NS
