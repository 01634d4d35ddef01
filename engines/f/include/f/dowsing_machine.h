// The watch's dowsing machine: the lower screen stands for the map tiles
// around the player; a tap sends a radar ping from its point, and the
// hidden items whose range reaches the tap light up where they lie.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"

namespace QZ_NS {

struct VosktchSystem;

enum : u32 {
  DOWSING_MACHINE_LAYER = 6,
  DOWSING_MACHINE_FOUND_MAX = 8,
  DOWSING_MACHINE_RANGES = 4,
  // graphics task ids
  DOWSING_MACHINE_GFX_DRAW = 0,
  DOWSING_MACHINE_GFX_FREE = 1,
  DOWSING_MACHINE_GFX_PING = 2,
  // outcomes
  DOWSING_MACHINE_NOTHING = 0,
  DOWSING_MACHINE_NEAR_MISS = 1,
  DOWSING_MACHINE_FOUND = 2,
  // states and the working state's substates
  DOWSING_MACHINE_STATE_LOAD = 0,
  DOWSING_MACHINE_STATE_UPDATE = 1,
  DOWSING_MACHINE_STATE_UNLOAD = 2,
  DOWSING_MACHINE_STATE_COUNT = 3,
  DOWSING_MACHINE_WAITING = 0,
  DOWSING_MACHINE_PINGING = 1,
  DOWSING_MACHINE_STOPPING = 2,
  DOWSING_MACHINE_RESTARTING = 3,
};

struct DowsingMachineItem {
  u16 x;
  u16 y;
  u16 range;
};

struct DowsingMachineResult {
  u32 tapX;
  u32 tapY;
  u32 outcome;
  u32 foundCount;
  DowsingMachineItem items[DOWSING_MACHINE_FOUND_MAX];
};

struct VosktchDowsingMachineGraphics {
  const DowsingMachineResult *result;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(8) / 4];
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *radar;
  VosktchAnimatedSprite *items[DOWSING_MACHINE_FOUND_MAX];
  VosktchSpriteData spriteData;
  u32 pingRunning;
  u16 palette[16];
  u32 pingVariant;  // the outcome the running ping shows
};

struct VosktchDowsingMachine {
  u8 state;
  u8 subState;
  u8 exitRequested;
  DowsingMachineResult result;
  VosktchDowsingMachineGraphics *graphics;
  VosktchSystem *system;
};

BOOL VosktchDowsingMachineGraphics_New(VosktchDowsingMachineGraphics **slot, const DowsingMachineResult *result);
void VosktchDowsingMachineGraphics_Free(VosktchDowsingMachineGraphics *graphics);
void VosktchDowsingMachineGraphics_StartTask(VosktchDowsingMachineGraphics *graphics, u32 id);
BOOL VosktchDowsingMachineGraphics_TaskIsNotActive(VosktchDowsingMachineGraphics *graphics, u32 id);
BOOL VosktchDowsingMachineGraphics_NoActiveTasks(VosktchDowsingMachineGraphics *graphics);
void VosktchDowsingMachineGraphics_StopAllAnimations(VosktchDowsingMachineGraphics *graphics);

}  // namespace QZ_NS
