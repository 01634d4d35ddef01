// The watch's counter and pedometer apps: a tally of four digits kept in
// the resident watch memory, and the save block's step count in five; each
// with one push button. They share one kind of graphics object.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"
#include "f/vosktch_save.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

struct VosktchSystem;

enum : u32 {
  VOSKTCH_TALLY_LAYER = 6,
  VOSKTCH_TALLY_MAX_DIGITS = 5,
  VOSKTCH_COUNTER_DIGITS = 4,
  VOSKTCH_PEDOMETER_DIGITS = 5,
  VOSKTCH_COUNTER_MAX = 9999,
  // graphics task ids
  VOSKTCH_TALLY_GFX_DRAW = 0,
  VOSKTCH_TALLY_GFX_FREE = 1,
  VOSKTCH_TALLY_GFX_BUTTON = 2,
  VOSKTCH_TALLY_GFX_VALUE = 3,
  // button events and the apps' states
  VOSKTCH_TALLY_EVENT_NONE = 0,
  VOSKTCH_TALLY_EVENT_PRESSED = 1,
  VOSKTCH_TALLY_EVENT_SLID_OFF = 2,
  VOSKTCH_TALLY_EVENT_RELEASED = 3,
  VOSKTCH_TALLY_STATE_UPDATE = 1,
  VOSKTCH_TALLY_STATE_UNLOAD = 2,
  VOSKTCH_TALLY_STATE_COUNT = 3,
};

// What the graphics read: the shown value and whether the button is up.
struct VosktchTallyShown {
  u32 value;
  u32 buttonUp;
};

// One app's resources: archive members, its ROM templates and task table.
struct VosktchTallyLook {
  u32 bgTiles, bgTilemap, buttonCells, buttonAnims, buttonTiles;
  u32 digits;
  u32 firstDigitX;
  const BgTemplate *bgTemplate;
  const VosktchAnimationAnimData *buttonAnimData;
  const VosktchAnimationAnimData *digitsAnimData;
  const VosktchTaskTemplate *tasks;
};

struct VosktchTallyGraphics {
  const VosktchTallyShown *constData;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(4) / 4];
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *button;
  VosktchAnimatedSprite *digits[VOSKTCH_TALLY_MAX_DIGITS];
  VosktchSpriteData buttonData;
  VosktchSpriteData digitData;
  const VosktchTallyLook *look;
};

struct VosktchCounter {
  u8 state;
  u8 subState;
  u8 exitRequested;
  u32 appID;
  VosktchTallyShown shown;
  VosktchTallyGraphics *graphics;
  VosktchSystem *system;
  VosktchButtonManager *buttonManager;
  u32 pendingEvent;
};

struct VosktchPedometer {
  u8 state;
  u8 subState;
  u8 exitRequested;
  VosktchTallyShown shown;
  VosktchTallyGraphics *graphics;
  VosktchSystem *system;
  VosktchButtonManager *buttonManager;
  u32 pendingEvent;
  Vosktch *vosktchData;
};

// The shared body of both apps' graphics operations.
BOOL VosktchTallyGraphics_New(VosktchTallyGraphics **slot, const VosktchTallyShown *constData,
                              const VosktchTallyLook *look);
void VosktchTallyGraphics_Free(VosktchTallyGraphics *graphics);
void VosktchTallyGraphics_StartTask(VosktchTallyGraphics *graphics, u32 id);
BOOL VosktchTallyGraphics_TaskIsNotActive(VosktchTallyGraphics *graphics, u32 id);
BOOL VosktchTallyGraphics_NoActiveTasks(VosktchTallyGraphics *graphics);
// The task functions, for the apps' ROM task tables.
void VosktchTally_Task_DrawBackground(SysTask *, void *param);
void VosktchTally_Task_FreeBackground(SysTask *, void *param);
void VosktchTally_Task_UpdateButtonSprite(SysTask *, void *param);
void VosktchTally_Task_UpdateValue(SysTask *, void *param);

template <typename App>
static void VosktchTally_ChangeState(App *app, u8 state) {
  app->state = app->exitRequested ? (u8)VOSKTCH_TALLY_STATE_UNLOAD : state;
  app->subState = 0;
}
// Button 0's events wait for the working state.
template <typename App>
static void VosktchTally_ButtonCallback(u32 button, u32 event, u32, void *userData) {
  if (button == 0) ((App *)userData)->pendingEvent = event;
}

// The loading and unloading states both apps share; the working state is 1
// and the unloading one 2.
template <typename App>
static BOOL VosktchTally_StateLoad(App *app) {
  if (app->subState == 0) {
    VosktchTallyGraphics_StartTask(app->graphics, VOSKTCH_TALLY_GFX_DRAW);
    app->subState = 1;
  } else if (VosktchTallyGraphics_TaskIsNotActive(app->graphics, VOSKTCH_TALLY_GFX_DRAW)) {
    VosktchSystem_NotifyAppLoaded(app->system);
    VosktchTally_ChangeState(app, VOSKTCH_TALLY_STATE_UPDATE);
  }
  return FALSE;
}
template <typename App>
static BOOL VosktchTally_StateUnload(App *app) {
  if (app->subState == 0) {
    VosktchTallyGraphics_StartTask(app->graphics, VOSKTCH_TALLY_GFX_FREE);
    app->subState = 1;
    return FALSE;
  }
  return VosktchTallyGraphics_NoActiveTasks(app->graphics);
}
// The button back up after a press: its look, and whether it was released
// on the button (not slid off).
template <typename App>
static bool VosktchTally_ButtonBackUp(App *app) {
  app->shown.buttonUp = 1;
  VosktchTallyGraphics_StartTask(app->graphics, VOSKTCH_TALLY_GFX_BUTTON);
  const bool released = app->pendingEvent == VOSKTCH_TALLY_EVENT_RELEASED;
  app->pendingEvent = VOSKTCH_TALLY_EVENT_NONE;
  app->subState = 0;
  return released;
}

BOOL VosktchCounterGraphics_New(VosktchTallyGraphics **slot, const VosktchTallyShown *constData);
void VosktchCounterGraphics_Free(VosktchTallyGraphics *graphics);
void VosktchCounterGraphics_StartTask(VosktchTallyGraphics *graphics, u32 id);
BOOL VosktchCounterGraphics_TaskIsNotActive(VosktchTallyGraphics *graphics, u32 id);
BOOL VosktchCounterGraphics_NoActiveTasks(VosktchTallyGraphics *graphics);
BOOL VosktchPedometerGraphics_New(VosktchTallyGraphics **slot, const VosktchTallyShown *constData);
void VosktchPedometerGraphics_Free(VosktchTallyGraphics *graphics);
void VosktchPedometerGraphics_StartTask(VosktchTallyGraphics *graphics, u32 id);
BOOL VosktchPedometerGraphics_TaskIsNotActive(VosktchTallyGraphics *graphics, u32 id);
BOOL VosktchPedometerGraphics_NoActiveTasks(VosktchTallyGraphics *graphics);

}  // namespace QZ_NS
