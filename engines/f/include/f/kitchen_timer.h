// The watch's kitchen timer: four digits set with eight arrows, counted
// down on the tick timer with start, stop and reset, and a creature that
// beats its hands once the time is up. The timer record is kept in the
// resident watch memory, so the countdown goes on while the watch is away.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"

namespace QZ_NS {

struct VosktchSystem;

enum : u32 {
  KITCHEN_TIMER_LAYER = 6,
  KITCHEN_TIMER_BUTTONS = 11,
  KITCHEN_TIMER_SPRITES = 17,
  KITCHEN_TIMER_SPRITE_ARROWS = 5,
  KITCHEN_TIMER_SPRITE_DIGITS = 13,
  // buttons
  KITCHEN_TIMER_BUTTON_START = 0,
  KITCHEN_TIMER_BUTTON_STOP = 1,
  KITCHEN_TIMER_BUTTON_RESET = 2,
  KITCHEN_TIMER_BUTTON_FIRST_ARROW = 3,
  // creature looks
  KITCHEN_TIMER_LOOK_EDIT = 0,
  KITCHEN_TIMER_LOOK_RUNNING = 1,
  KITCHEN_TIMER_LOOK_RINGING = 2,
  KITCHEN_TIMER_LOOK_RINGING_PAUSED = 3,
  // graphics task ids
  KITCHEN_TIMER_GFX_DRAW = 0,
  KITCHEN_TIMER_GFX_FREE = 1,
  KITCHEN_TIMER_GFX_RESET = 2,
  KITCHEN_TIMER_GFX_START = 3,
  KITCHEN_TIMER_GFX_BUTTONS = 4,
  KITCHEN_TIMER_GFX_DIGITS = 5,
  KITCHEN_TIMER_GFX_BEAT = 6,
  KITCHEN_TIMER_GFX_STOP_BEAT = 7,
  // states
  KITCHEN_TIMER_STATE_LOAD = 0,
  KITCHEN_TIMER_STATE_EDIT = 1,
  KITCHEN_TIMER_STATE_RUNNING = 2,
  KITCHEN_TIMER_STATE_PAUSED = 3,
  KITCHEN_TIMER_STATE_RINGING = 4,
  KITCHEN_TIMER_STATE_RINGING_PAUSED = 5,
  KITCHEN_TIMER_STATE_UNLOAD = 6,
  KITCHEN_TIMER_STATE_COUNT = 7,
};

// Kept in the resident watch memory under the app id; what the graphics read.
struct KitchenTimerRecord {
  s8 digits[4];  // minutes tens and units, seconds tens and units
  u8 pressed[3];  // start, stop, reset shown pressed
  u32 editMode;
  u32 creatureLook;
  u32 handsPosition;
  u32 enabled[3];
  u64 startTick;
  u64 pauseTick;
  u64 shownElapsed;
  u64 duration;
  u32 running;
  u32 savedState;
};

struct VosktchKitchenTimerGraphics {
  const KitchenTimerRecord *timer;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(8) / 4];
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *sprites[KITCHEN_TIMER_SPRITES];
  VosktchSpriteData spriteData;
  VosktchSpriteData digitData;
  u32 stop;
  u32 beatCounter;
  u32 handsPosition;
};

struct VosktchKitchenTimer {
  u8 state;
  u8 subState;
  u8 exitRequested;
  u32 appID;
  VosktchKitchenTimerGraphics *graphics;
  VosktchSystem *system;
  VosktchButtonManager *buttonManager;
  u32 buttonIndex;
  u32 buttonEvent;
  u32 buttonsChanged;
  KitchenTimerRecord timer;
};

BOOL VosktchKitchenTimerGraphics_New(VosktchKitchenTimerGraphics **slot, const KitchenTimerRecord *timer);
void VosktchKitchenTimerGraphics_Free(VosktchKitchenTimerGraphics *graphics);
void VosktchKitchenTimerGraphics_StartTask(VosktchKitchenTimerGraphics *graphics, u32 id);
BOOL VosktchKitchenTimerGraphics_TaskIsNotActive(VosktchKitchenTimerGraphics *graphics, u32 id);
BOOL VosktchKitchenTimerGraphics_NoActiveTasks(VosktchKitchenTimerGraphics *graphics);
u32 VosktchKitchenTimerGraphics_GetBeatingHandsPosition(const VosktchKitchenTimerGraphics *graphics);

}  // namespace QZ_NS
