// The watch's lower screen: the frame and side buttons on layer 4, the
// cover on layer 5 with its reveal and conceal, the app counter, the eight
// screen colours with their backlight palettes, and the shared sprites.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_oam.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"

namespace QZ_NS {

struct VosktchSystem;
struct Vosktch;

enum : u32 {
  VOSKTCH_SYSTEM_HEAP = 7,
  VOSKTCH_APP_HEAP = 8,
  VOSKTCH_ARCHIVE = 12,
  VOSKTCH_GRAPHICS_TASK_CAPACITY = 8,
  VOSKTCH_LAYER_FRAME = 4,
  VOSKTCH_LAYER_COVER = 5,
  // graphics task ids
  VOSKTCH_GFX_SETUP = 0,
  VOSKTCH_GFX_REVEAL_FIRST = 1,
  VOSKTCH_GFX_REVEAL = 2,
  VOSKTCH_GFX_CONCEAL = 4,
  VOSKTCH_GFX_UP_HALF_PRESSED = 6,
  VOSKTCH_GFX_UP_PRESSED = 7,
  VOSKTCH_GFX_UP_RELEASED = 8,
  VOSKTCH_GFX_DOWN_HALF_PRESSED = 9,
  VOSKTCH_GFX_DOWN_PRESSED = 10,
  VOSKTCH_GFX_DOWN_RELEASED = 11,
  VOSKTCH_GFX_LOAD_COUNTER = 12,
  VOSKTCH_GFX_COUNTER_DIGITS = 13,
  VOSKTCH_GFX_UNLOAD_COUNTER = 14,
  VOSKTCH_GFX_FREE_TILEMAPS = 17,
  VOSKTCH_GFX_TASK_ROWS = 14,  // and the end row
};

struct VosktchAppCounter {
  BOOL loaded;
  VosktchAnimation *animationManager;
  VosktchSpriteData spriteData;
  VosktchAnimatedSprite *tens;
  VosktchAnimatedSprite *units;
};

struct VosktchGraphics {
  const u32 *counterValue;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(VOSKTCH_GRAPHICS_TASK_CAPACITY) / 4];
  u16 buttonTilemaps[6][8][4];
  G2dOamManager *oamManager;
  VosktchAnimation *animationManager;
  SysTask *animationTask;
  VosktchAppCounter appCounter;
  BgConfig *bgConfig;
  VosktchSystem *system;
  u16 paletteData[256];
  u16 counterPalette[16];
};

BOOL VosktchGraphics_Main(VosktchGraphics **graphicsSlot, const u32 *counterValue, G2dOamManager *oamManager,
                          VosktchSystem *system);
void VosktchGraphics_Close(VosktchGraphics *graphics);
void VosktchGraphics_StartTask(VosktchGraphics *graphics, u32 id);
BOOL VosktchGraphics_TaskIsNotActive(VosktchGraphics *graphics, u32 id);
BOOL VosktchGraphics_NoActiveTasks(VosktchGraphics *graphics);
VosktchAnimation *VosktchGraphics_GetAnimationManager(void);
BgConfig *VosktchGraphics_GetBgConfig(void);
void VosktchGraphics_LoadActivePalette(u32 bgPalette, u32 objOffset);
void VosktchGraphics_LoadActiveBacklightPalette(void);
void VosktchGraphics_CopyActivePalette(u16 *destination);

// The watch system's side of what the screen reads.
u32 VosktchSystem_GetBorderColor(VosktchSystem *system);
VosktchGraphics *VosktchSystem_GetTaskData(void);
Vosktch *VosktchSystem_GetVosktchData(VosktchSystem *system);

} // namespace QZ_NS
