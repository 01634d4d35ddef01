// The watch's stopwatch app: one large button that starts, stops and goes
// on, and a long hold that resets; it measures against the engine's tick
// timer and parks its state in the resident watch memory.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"

namespace QZ_NS {

struct VosktchSystem;

enum : u32 {
  STOPWATCH_LAYER = 6,
  STOPWATCH_DIGITS = 8,
  STOPWATCH_SPRITES = 9,
  // graphics task ids
  STOPWATCH_GFX_DRAW_SCREEN = 0,
  STOPWATCH_GFX_UPDATE = 1,
  STOPWATCH_GFX_FREE = 3,
  // button animations
  STOPWATCH_LOOK_INACTIVE = 0,
  STOPWATCH_LOOK_TRANSITION = 1,
  STOPWATCH_LOOK_ACTIVE = 2,
  STOPWATCH_LOOK_BLINK = 3,
  STOPWATCH_LOOK_FAST_BLINK = 4,
  STOPWATCH_LOOK_EXPLOSION = 5,
  STOPWATCH_LOOK_POST_RESET = 6,
  STOPWATCH_LOOK_UNLOADING = 7,
};

// What the graphics read: the timer block.
struct VosktchStopwatchShown {
  u32 running;
  u32 centiseconds;
  u32 seconds;
  u32 minutes;
  u32 hours;
  u32 buttonGraphic;
};

// The image kept in the resident watch memory.
struct VosktchStopwatchMemory {
  u32 running;
  u32 hours;
  u32 minutes;
  u32 seconds;
  u32 centiseconds;
  u64 startTime;
  u64 pauseTime;
} __attribute__((packed));
static_assert(sizeof(VosktchStopwatchMemory) == 36, "the kept image");

struct VosktchStopwatchGraphics {
  const VosktchStopwatchShown *constData;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(8) / 4];
  VosktchSpriteData indicatorData;
  VosktchSpriteData digitData;
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *sprites[STOPWATCH_SPRITES];
  SysTask *timerTask;
};

struct VosktchStopwatch {
  u8 state;
  u8 subState;
  u8 exitRequested;
  u8 previousState;
  u8 buttonEvent;
  u16 resetCounter;
  u32 appID;
  u64 startTime;
  u64 pauseTime;
  VosktchStopwatchShown shown;
  VosktchStopwatchMemory memory;
  VosktchButtonManager *buttonManager;
  VosktchStopwatchGraphics *graphics;
  VosktchSystem *system;
};

BOOL VosktchStopwatchGraphics_New(VosktchStopwatchGraphics **slot, const VosktchStopwatchShown *constData);
void VosktchStopwatchGraphics_Free(VosktchStopwatchGraphics *graphics);
void VosktchStopwatchGraphics_StartTask(VosktchStopwatchGraphics *graphics, u32 id);
BOOL VosktchStopwatchGraphics_TaskIsNotActive(VosktchStopwatchGraphics *graphics, u32 id);
BOOL VosktchStopwatchGraphics_NoActiveTasks(VosktchStopwatchGraphics *graphics);

} // namespace QZ_NS
