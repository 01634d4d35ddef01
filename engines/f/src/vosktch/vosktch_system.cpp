// The watch system: a main task that runs the state of the moment (first
// app, app switching, app change, shutdown) after reading the main
// buttons, and an end-of-frame task that clears the one-frame flags.
#include "f/vosktch_system.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/application.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/resident_memory.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"
#include "f/touch_screen.h"
#include "f/vosktch_save.h"

namespace QZ_NS {

// Filled from the ROM: app id and its overlay, and the main buttons' areas.
QZ_MACHDATA static u32 sAppOverlayIDs[VOSKTCH_APP_COUNT][2];
QZ_ASSET(QZ_GAME_CODE, "vosktch_system_sAppOverlayIDs", sAppOverlayIDs, "u32*2")
QZ_MACHDATA static TouchScreenHitTable sMainVosktchButtons[VOSKTCH_MAIN_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "vosktch_system_sMainVosktchButtons", sMainVosktchButtons, "u8*4")

namespace {

// Waits are counted in runs of the main task. OnButtonEvent acts on the two TOUCH_ values alone:
// with another touchChange no new button picture starts, though the event itself is still judged.
enum : u32 {
  PARENT_HEAP = 3,
  UP_BUTTON_HOLD_FRAMES = 7,
  SWITCH_WAIT_FRAMES = 3,
  COUNTER_FRAMES = 30,
  TOUCH_BUFFER_DEPTH = 4,
  MAIN_TASK_PRIORITY = 0,
  POST_RENDER_PRIORITY = 4,
  OVERLAY_MODE = OVERLAY_LOAD_NO_INIT_ASYNC,
  BUTTON_UP = 0,
  BUTTON_DOWN = 1,
  BUTTON_AREA = 2,
  EVENT_SLID_OFF = 2,
  EVENT_RELEASED = 3,
  EVENT_FIRST_TIMER = 5,
  TOUCH_LEFT = 0,
  TOUCH_BEGAN = 1,
  AREA_BUSY_SOUND = 1646,
  MAX_STEPS = 99999,
};

BOOL FieldBusy(const VosktchSystem *s) { return FieldSystem_IsRunningTask(s->fieldSystem); }

// Each state handler counts its own steps from 0, so the step has to be reset along with the
// state. A state entered with the old step would start in the middle of its sequence.
void SetState(VosktchSystem *s, u8 state) {
  s->state = state;
  s->subState = 0;
}

// A short press and a long hold both count. MainTask clears buttonEvent before it polls the
// buttons, so this is true for a single frame per press and a handler that doesn't look in that
// frame misses it.
BOOL Pressed(const VosktchSystem *s) { return s->buttonEvent == EVENT_RELEASED || s->buttonEvent == EVENT_FIRST_TIMER; }

// Does nothing while an overlay is still held, so UnloadApp has to come first. When no row matches
// or the load fails, appID stays -1, and InitApp takes that as an empty screen.
void LoadApp(VosktchSystem *s, u32 id) {
  if (id >= VOSKTCH_APP_COUNT) ErrorHandling_AssertFail();
  if (s->appID != -1) return;
  for (const auto &row : sAppOverlayIDs) {
    if (row[0] != id) continue;
    // Entry functions are the loaded overlay's alone: never an earlier app's,
    // nor the save hook of an app already freed.
    s->appNew = nullptr;
    // The entry functions are cleared before the load, not after it. InitApp tests appNew right
    // after LoadApp returns, so the app has to register through VosktchSystem_SetAppFunctions
    // while the overlay loads, and a later clear would wipe that out.
    s->appExit = nullptr;
    s->saveFunction = nullptr;
    s->saveArgument = nullptr;
    if (!Overlay_LoadByID((s32)row[1], OVERLAY_MODE)) return;
    // Set only once the overlay is in, so that UnloadApp unloads nothing that was not loaded.
    s->appID = (s32)id;
    s->overlayID = row[1];
    return;
  }
}

// The -1 makes a repeated call harmless: ShutdownState unloads the app, and Shutdown calls this
// again a frame later.
void UnloadApp(VosktchSystem *s) {
  if (s->appID == -1) return;
  Overlay_UnloadByID((s32)s->overlayID);
  s->appID = -1;
}

// With no app to call (no row, no overlay, no entry functions, or a New
// that failed) the screen counts as loaded with nothing on it, so neither
// the reveal nor a shutdown waits for a report that never comes.
void InitApp(VosktchSystem *s) {
  if (s->appLoadState != VOSKTCH_APP_NONE) ErrorHandling_AssertFail();
  s->appData = nullptr;
  // LOADING is set before appNew is called because VosktchSystem_NotifyAppLoaded insists on it,
  // and an app may report from inside its New function.
  s->appLoadState = VOSKTCH_APP_LOADING;
  // The tests run left to right, so appNew is called only when an overlay is held and has
  // registered one. On success the state stays LOADING until the app reports itself loaded.
  if (s->appID == -1 || !s->appNew || !s->appNew(&s->appData, s, s->bgConfig, (u32)s->appID)) {
    s->appExit = nullptr;
    s->appLoadState = VOSKTCH_APP_LOADED;
  }
}

// Starts the unloading and doesn't wait for it. Callers watch appLoadState for NONE before they
// drop the overlay, since the app's exit work may go on over later frames in code that lives
// there.
void ShutdownApp(VosktchSystem *s) {
  if (s->appLoadState != VOSKTCH_APP_LOADED) ErrorHandling_AssertFail();
  if (!s->appExit) {
    s->appLoadState = VOSKTCH_APP_NONE;
    return;
  }
  // Set before the call, as with loading, so that an app which finishes inside its exit function
  // can report at once.
  s->appLoadState = VOSKTCH_APP_UNLOADING;
  s->appExit(s->appData);
}

void LoadCurrentApp(VosktchSystem *s) {
  LoadApp(s, Vosktch_CurrentAppID(s->vosktchData));
  InitApp(s);
}

// The direction comes from the last button event: down goes forward, up goes back. The graphics
// were given the address of shownAppID at creation, so the new number is stored there before a
// counter task is started.
void StepShownApp(VosktchSystem *s) {
  s->shownAppID =
      s->nextDirection ? Vosktch_IncrementAppID(s->vosktchData) : Vosktch_DecrementAppID(s->vosktchData);
}

BOOL TaskDone(VosktchSystem *s, u32 id) { return VosktchGraphics_TaskIsNotActive(s->graphics, id); }

// Runs once after creation: set up the graphics, load the current app, wait for its report, reveal
// it. MainTask doesn't poll the buttons in this state, so no press can get in between.
void InitAppState(VosktchSystem *s) {
  switch (s->subState) {
  case 0:
    VosktchGraphics_StartTask(s->graphics, VOSKTCH_GFX_SETUP);
    s->subState = 1;
    break;
  case 1:
    if (!TaskDone(s, VOSKTCH_GFX_SETUP)) break;
    LoadCurrentApp(s);
    s->subState = 2;
    break;
  case 2:
    if (s->appLoadState != VOSKTCH_APP_LOADED) break;
    VosktchGraphics_StartTask(s->graphics, VOSKTCH_GFX_REVEAL_FIRST);
    s->subState = 3;
    // Falls through because a graphics job runs its first step as it starts. A reveal that is
    // already over is noticed in the same frame.
    [[fallthrough]];
  case 3:
    if (TaskDone(s, VOSKTCH_GFX_REVEAL_FIRST)) SetState(s, VOSKTCH_STATE_UPDATE_APP);
    break;
  }
}

// Both the quick second press and a press during the conceal end up here. Step 4 then keeps the
// counter up until 30 frames have passed without a press.
void ShowCounter(VosktchSystem *s) {
  VosktchGraphics_StartTask(s->graphics, VOSKTCH_GFX_LOAD_COUNTER);
  s->countdown = COUNTER_FRAMES;
  s->subState = 4;
}

// A press conceals the old app, then the path splits. With no further press the steps go 1, 2, 3;
// with one they go to 4, where each press moves on another app and restarts the wait. Both paths
// join at step 3, so apps that are merely passed by are never loaded.
void UpdateAppState(VosktchSystem *s) {
  switch (s->subState) {
  case 0:
    if (FieldBusy(s) || !Pressed(s)) break;
    s->extraPress = 0;
    // Silences the old app and cuts it off from touches and its own buttons until AppChangeState
    // has revealed the new one.
    s->switchingApp = 1;
    VosktchGraphics_StartTask(s->graphics, VOSKTCH_GFX_CONCEAL);
    s->subState = 1;
    break;
  case 1:
    // Kept as a flag, not a count: several presses during the conceal still make one step, but
    // they bring up the counter.
    if (Pressed(s)) s->extraPress = 1;
    // Waits for all graphics jobs, the button pictures included, and not just for the conceal.
    if (!VosktchGraphics_NoActiveTasks(s->graphics)) break;
    StepShownApp(s);
    if (s->extraPress) {
      s->extraPress = 0;
      ShowCounter(s);
    } else {
      // With 3 here, step 2 counts 3, 2, 1 over three frames and shuts the app down on the fourth,
      // unless a press comes first.
      s->countdown = SWITCH_WAIT_FRAMES;
      s->subState = 2;
    }
    break;
  case 2:
    if (Pressed(s)) {
      ShowCounter(s);
    } else if (s->countdown > 0) {
      s->countdown--;
    } else {
      ShutdownApp(s);
      s->subState = 3;
    }
    break;
  case 3:
    // The overlay holds the app's code, so it may go only after the app has reported itself
    // unloaded.
    if (s->appLoadState != VOSKTCH_APP_NONE) break;
    UnloadApp(s);
    // What the old app parked is not the next app's to read.
    VosktchMemory_ResetActiveAppID();
    SetState(s, VOSKTCH_STATE_APP_CHANGE);
    break;
  case 4:
    if (Pressed(s)) {
      StepShownApp(s);
      s->countdown = COUNTER_FRAMES;
      VosktchGraphics_StartTask(s->graphics, VOSKTCH_GFX_COUNTER_DIGITS);
    } else if (s->countdown > 0) {
      s->countdown--;
    } else {
      VosktchGraphics_StartTask(s->graphics, VOSKTCH_GFX_UNLOAD_COUNTER);
      ShutdownApp(s);
      s->subState = 3;
    }
    break;
  }
}

// Loads the app the save data now names and reveals it after its report. Presses that arrive
// meanwhile are not kept for later.
void AppChangeState(VosktchSystem *s) {
  switch (s->subState) {
  case 0:
    // While this is set, OnButtonEvent shows a touched button half pressed and drops the event, so
    // the player sees that the press doesn't count yet.
    s->loadingNewApp = 1;
    LoadCurrentApp(s);
    s->subState = 1;
    break;
  case 1:
    if (s->appLoadState != VOSKTCH_APP_LOADED) break;
    VosktchGraphics_StartTask(s->graphics, VOSKTCH_GFX_REVEAL);
    s->subState = 2;
    break;
  case 2:
    if (!TaskDone(s, VOSKTCH_GFX_REVEAL)) break;
    s->switchingApp = 0;
    s->loadingNewApp = 0;
    SetState(s, VOSKTCH_STATE_UPDATE_APP);
    break;
  }
}

// May begin at any point of an app's life. A loading app is first allowed to finish, because
// ShutdownApp accepts only a loaded one; an app already on its way out goes straight to the wait
// in step 2; with no app that wait ends at once.
void ShutdownState(VosktchSystem *s) {
  switch (s->subState) {
  case 0:
    if (s->appLoadState == VOSKTCH_APP_LOADING) {
      s->subState = 1;
      break;
    }
    if (s->appLoadState == VOSKTCH_APP_LOADED) ShutdownApp(s);
    s->subState = 2;
    break;
  case 1:
    if (s->appLoadState != VOSKTCH_APP_LOADED) break;
    ShutdownApp(s);
    s->subState = 2;
    break;
  case 2:
    if (s->appLoadState != VOSKTCH_APP_NONE) break;
    VosktchGraphics_StartTask(s->graphics, VOSKTCH_GFX_FREE_TILEMAPS);
    s->subState = 3;
    break;
  case 3:
    // The overlay and the graphics must outlast the running jobs, so the state moves to SHUT_DOWN
    // only when none is left. MainTask does the freeing in its next run.
    if (!VosktchGraphics_NoActiveTasks(s->graphics)) break;
    UnloadApp(s);
    DisableTouchPad();
    SetState(s, VOSKTCH_STATE_SHUT_DOWN);
    break;
  }
}

// Called by the button manager during MainTask's update, before the state handler runs, so a press
// is handled in the same frame. It chooses the button's picture, turns the raw event into one that
// counts or doesn't, and notes the direction.
void OnButtonEvent(u32 button, u32 event, u32 touchChange, void *userData) {
  auto *s = (VosktchSystem *)userData;
  const BOOL busy = FieldBusy(s);
  if (busy) s->tapped = 0;
  else if (touchChange == TOUCH_LEFT) s->tapped = 0;
  else if (touchChange == TOUCH_BEGAN) s->tapped = 1;
  // The area button has no picture and no event for the state handlers. It serves the tapped flag
  // and the sound that answers a touch while the field is busy.
  if (button == BUTTON_AREA) {
    if (busy && touchChange == TOUCH_BEGAN) Sound_PlayEffect(AREA_BUSY_SOUND);
    return;
  }
  const BOOL up = button == BUTTON_UP;
  // -1 stands for no new picture, which is the case when the touch has not changed.
  s32 look = -1;
  if (touchChange == TOUCH_LEFT) {
    look = up ? VOSKTCH_GFX_UP_RELEASED : VOSKTCH_GFX_DOWN_RELEASED;
  } else if (touchChange == TOUCH_BEGAN) {
    if (busy || s->loadingNewApp) {
      look = up ? VOSKTCH_GFX_UP_HALF_PRESSED : VOSKTCH_GFX_DOWN_HALF_PRESSED;
      event = 0;
    } else {
      look = up ? VOSKTCH_GFX_UP_PRESSED : VOSKTCH_GFX_DOWN_PRESSED;
    }
  }
  // A picture job that is still running is not started twice. Releases don't replace
  // lastPressTask, so the events below can still tell whether the button went down fully or
  // halfway.
  if (look >= 0 && TaskDone(s, (u32)look)) {
    VosktchGraphics_StartTask(s->graphics, (u32)look);
    if (look != VOSKTCH_GFX_UP_RELEASED && look != VOSKTCH_GFX_DOWN_RELEASED) s->lastPressTask = look;
  }
  const BOOL fullPress = s->lastPressTask == VOSKTCH_GFX_UP_PRESSED || s->lastPressTask == VOSKTCH_GFX_DOWN_PRESSED;
  const BOOL halfPress =
      s->lastPressTask == VOSKTCH_GFX_UP_HALF_PRESSED || s->lastPressTask == VOSKTCH_GFX_DOWN_HALF_PRESSED;
  // Sliding off a fully pressed button counts as letting go of it. Letting go of a half pressed
  // one counts as nothing, so a press begun while the field was busy doesn't switch apps
  // afterwards. The timer case can name the up button outright, as it is the only one given a
  // timer at creation.
  if (event == EVENT_SLID_OFF && fullPress) event = EVENT_RELEASED;
  else if (event == EVENT_RELEASED && halfPress) event = 0;
  else if (event == EVENT_FIRST_TIMER) VosktchButtonManager_ResetButtonState(s->buttonManager, BUTTON_UP);
  s->buttonEvent = event;
  s->nextDirection = button == BUTTON_DOWN;
}

// The end-of-frame task goes first because it writes into the system. The system itself, the main
// task and the heaps are left to MainTask.
void Shutdown(VosktchSystem *s) {
  SysTask_Done(s->postRenderTask);
  VosktchButtonManager_Free(s->buttonManager);
  UnloadApp(s);
  VosktchGraphics_Close(s->graphics);
}

void MainTask(SysTask *task, void *param) {
  auto *s = (VosktchSystem *)param;
  if (s->state > VOSKTCH_STATE_SHUT_DOWN) {
    ErrorHandling_AssertFail();
    return;
  }
  // The owner's handle is emptied here, which is what VosktchSystem_IsShutDown reports on. The
  // system lives in the system heap, so it is freed before that heap is destroyed, and nothing may
  // use it afterwards.
  if (s->state == VOSKTCH_STATE_SHUT_DOWN) {
    *s->ownerSlot = nullptr;
    Shutdown(s);
    Heap_Free(s);
    SysTask_Done(task);
    Heap_Destroy(VOSKTCH_APP_HEAP);
    Heap_Destroy(VOSKTCH_SYSTEM_HEAP);
    return;
  }
  if (s->state != VOSKTCH_STATE_INIT_APP) {
    // Without this clear, one press would be seen again in each later frame and keep stepping
    // through the apps.
    s->buttonEvent = 0;
    VosktchButtonManager_Update(s->buttonManager);
  }
  switch (s->state) {
  case VOSKTCH_STATE_INIT_APP: InitAppState(s); break;
  case VOSKTCH_STATE_UPDATE_APP: UpdateAppState(s); break;
  case VOSKTCH_STATE_APP_CHANGE: AppChangeState(s); break;
  default: ShutdownState(s); break;
  }
}

// VosktchSystem_SendEvent raises these flags, and apps read them until the frame ends. Movement
// that goes on has to be sent again each frame.
void PostRender(SysTask *, void *param) {
  auto *s = (VosktchSystem *)param;
  s->playerMoving = 0;
  s->pedometerUpdated = 0;
}

// Everything made so far is given back and the field's handle left empty,
// so that the field's wait for the shutdown ends at once.
void FailCreation(VosktchSystem *s, void **slot) {
  if (s) {
    VosktchGraphics_Close(s->graphics);
    Heap_Free(s);
  }
  *slot = nullptr;
  Heap_Destroy(VOSKTCH_APP_HEAP);
  Heap_Destroy(VOSKTCH_SYSTEM_HEAP);
}

} // namespace

// The caller's slot is the only result: it holds the system on success and null on failure.
void VosktchSystem_Create(FieldSystem *fieldSystem, void **handleSlot, SaveData *saveData, BgConfig *bgConfig,
                          G2dOamManager *oamManager) {
  if (!handleSlot) return;
  *handleSlot = nullptr;
  if (!Heap_Create(PARENT_HEAP, VOSKTCH_SYSTEM_HEAP, VOSKTCH_HEAP_SIZE)) return;
  if (!Heap_Create(PARENT_HEAP, VOSKTCH_APP_HEAP, VOSKTCH_HEAP_SIZE)) {
    Heap_Destroy(VOSKTCH_SYSTEM_HEAP);
    return;
  }
  auto *s = (VosktchSystem *)Heap_Alloc(VOSKTCH_SYSTEM_HEAP, sizeof(VosktchSystem));
  if (!s) return FailCreation(nullptr, handleSlot);
  *s = VosktchSystem{};
  *handleSlot = s;
  s->fieldSystem = fieldSystem;
  s->saveData = saveData;
  s->vosktchData = SaveData_GetVosktch(saveData);
  s->bgConfig = bgConfig;
  s->oamManager = oamManager;
  s->ownerSlot = handleSlot;
  // Needed after the zero fill: with 0 here LoadApp would believe an overlay was already held and
  // load none.
  s->appID = -1;
  // Matches no picture, so a release with no press before it is taken as neither full nor half.
  s->lastPressTask = -1;
  if (!VosktchGraphics_Main(&s->graphics, &s->shownAppID, oamManager, s)) return FailCreation(s, handleSlot);
  s->buttonManager =
      VosktchButtonManager_New(sMainVosktchButtons, VOSKTCH_MAIN_BUTTONS, OnButtonEvent, s, VOSKTCH_SYSTEM_HEAP);
  if (!s->buttonManager) return FailCreation(s, handleSlot);
  VosktchButtonManager_SetButtonTimer(s->buttonManager, BUTTON_UP, 0, UP_BUTTON_HOLD_FRAMES);
  s->postRenderTask = SysTask_Start(PostRender, s, POST_RENDER_PRIORITY);
  SysTask *main = SysTask_Start(MainTask, s, MAIN_TASK_PRIORITY);
  if (!s->postRenderTask || !main) {
    if (s->postRenderTask) SysTask_Done(s->postRenderTask);
    VosktchButtonManager_Free(s->buttonManager);
    return FailCreation(s, handleSlot);
  }
  // The touch pad is switched on last, when nothing more can fail, so the failure paths have no
  // need to switch it off.
  EnableTouchPad();
  InitializeTouchPad(TOUCH_BUFFER_DEPTH);
}

// Only sets the state; MainTask does the work over the following frames. A second call is ignored,
// as it would otherwise set the step back to 0 in the middle of the shutdown.
void VosktchSystem_StartShutdown(void *system) {
  auto *s = (VosktchSystem *)system;
  if (!s || s->state >= VOSKTCH_STATE_SHUTTING_DOWN) return;
  SetState(s, VOSKTCH_STATE_SHUTTING_DOWN);
}

// Pass the handle as it stands now, not a pointer kept from earlier: the slot turning null is the
// signal, and a kept pointer would never change.
BOOL VosktchSystem_IsShutDown(void *system) { return system == nullptr; }

void VosktchSystem_SendEvent(void *system, u32 event, u32) {
  auto *s = (VosktchSystem *)system;
  switch (event) {
  case VOSKTCH_EVENT_PLAYER_MOVING: s->playerMoving = 1; break;
  case VOSKTCH_EVENT_SAVE:
    // Only an app that is fully loaded is asked to save; one that is loading or leaving may not
    // have its data in place.
    if (s->appLoadState == VOSKTCH_APP_LOADED && s->saveFunction) s->saveFunction(s->saveArgument);
    break;
  case VOSKTCH_EVENT_STEP: {
    u32 steps = Vosktch_StepCount(s->vosktchData) + 1;
    // 99998 becomes 99999, and the next step makes 100000, which is stored as 0.
    Vosktch_SetStepCount(s->vosktchData, steps > MAX_STEPS ? 0 : steps);
    s->pedometerUpdated = 1;
    break;
  }
  default: break;
  }
}

BOOL VosktchSystem_IsTapped(void *system) { return ((VosktchSystem *)system)->tapped; }
// The app whose overlay is held, or -1 for none. During a switch it can differ from shownAppID,
// which moves ahead with each press.
s32 VosktchSystem_CurrentAppID(VosktchSystem *system) { return system->appID; }

VosktchSystem *VosktchSystem_GetFromFieldSystem(void) { return (VosktchSystem *)FieldSystem_GetVosktchSystem(); }

void VosktchSystem_SetAppFunctions(VosktchAppNew appNew, VosktchAppExit appExit) {
  VosktchSystem *s = VosktchSystem_GetFromFieldSystem();
  if (!s) return;
  s->appNew = appNew;
  s->appExit = appExit;
  // A save hook belongs to the app that set it, so a newly registered app starts without one and
  // has to set its own afterwards.
  s->saveFunction = nullptr;
  s->saveArgument = nullptr;
}

void VosktchSystem_NotifyAppLoaded(VosktchSystem *system) {
  if (system->appLoadState != VOSKTCH_APP_LOADING) ErrorHandling_AssertFail();
  system->appLoadState = VOSKTCH_APP_LOADED;
}

void VosktchSystem_NotifyAppUnloaded(VosktchSystem *system) {
  if (system->appLoadState != VOSKTCH_APP_UNLOADING) ErrorHandling_AssertFail();
  system->appLoadState = VOSKTCH_APP_NONE;
}

void VosktchSystem_SetSaveFunction(VosktchAppSave function, void *argument) {
  VosktchSystem *s = VosktchSystem_GetFromFieldSystem();
  if (!s) return;
  s->saveFunction = function;
  s->saveArgument = argument;
}

namespace {
// Shared gate for an app's sounds, cries and screen touches. It also closes when there is no
// system at all. What is held back is dropped, not queued.
BOOL AppsSilent() {
  VosktchSystem *s = VosktchSystem_GetFromFieldSystem();
  return !s || s->switchingApp || FieldBusy(s);
}
} // namespace

void VosktchSystem_PlaySoundEffect(u16 effect) {
  if (!AppsSilent()) Sound_PlayEffect(effect);
}

void VosktchSystem_PlayCry(u16 species, u8 form) {
  if (!AppsSilent()) Sound_PlayVoskelCry(species, form);
}

namespace {
// Both ends belong to the screen: x = 206 is inside and 207 is not.
enum : u32 { APP_SCREEN_LEFT = 16, APP_SCREEN_RIGHT = 206, APP_SCREEN_TOP = 16, APP_SCREEN_BOTTOM = 174 };

// A touch outside the app screen is still written, for an app that wants it.
BOOL AppScreenTouch(BOOL (*sample)(u32 *, u32 *), u32 *x, u32 *y) {
  // The gate is asked first, so while apps are silent the touch is not sampled and x and y keep
  // what the caller had in them.
  if (AppsSilent() || !sample(x, y)) return FALSE;
  return *x >= APP_SCREEN_LEFT && *x <= APP_SCREEN_RIGHT && *y >= APP_SCREEN_TOP && *y <= APP_SCREEN_BOTTOM;
}
} // namespace

BOOL VosktchSystem_GetDisplayHeldCoords(u32 *x, u32 *y) { return AppScreenTouch(TouchScreen_GetHoldState, x, y); }
BOOL VosktchSystem_GetDisplayTappedCoords(u32 *x, u32 *y) { return AppScreenTouch(TouchScreen_GetTapState, x, y); }

// For an app's own buttons, as opposed to the main ones that MainTask polls. Skipping the update
// means the app gets no button callbacks from here while the field is busy or a switch is running.
void VosktechSystem_UpdateButtonManager(VosktchSystem *system, VosktchButtonManager *buttonManager) {
  if (!FieldBusy(system) && !system->switchingApp) VosktchButtonManager_Update(buttonManager);
}

BOOL VosktechSystem_IsRunningTask(VosktchSystem *system) { return FieldBusy(system); }
BOOL VosktchSystem_IsPlayerMoving(VosktchSystem *system) { return system->playerMoving; }
BOOL VosktchSystem_PedometerUpdated(VosktchSystem *system) { return system->pedometerUpdated; }
FieldSystem *VosktchSystem_GetFieldSystem(VosktchSystem *system) { return system->fieldSystem; }
SaveData *VosktchSystem_GetSaveData(VosktchSystem *system) { return system->saveData; }
Vosktch *VosktchSystem_GetVosktchData(VosktchSystem *system) { return system ? system->vosktchData : nullptr; }

// A screen made without a system (a trainer of no gender 1) takes frame 1.
u32 VosktchSystem_GetBorderColor(VosktchSystem *system) {
  if (!system) return 1;
  return TrainerInfo_Gender((const TrainerInfo *)SaveData_GetTrainerInfo(system->saveData)) == 1 ? 0 : 1;
}

VosktchGraphics *VosktchSystem_GetTaskData(void) {
  VosktchSystem *s = VosktchSystem_GetFromFieldSystem();
  return s ? s->graphics : nullptr;
}

} // namespace QZ_NS
