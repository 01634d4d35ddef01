// The watch's day-care checker: the two day-care slots with each kept
// creature's icon, the level its steps have brought it to and its gender,
// and the egg when there is one; a tap reads the day care again behind a
// clearing mosaic.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"

namespace QZ_NS {

struct Daycare;
struct VosktchSystem;

enum : u32 {
  DAYCARE_CHECKER_LAYER = 6,
  DAYCARE_CHECKER_SLOTS = 2,
  DAYCARE_CHECKER_SPRITES = 11,
  // sprites
  DAYCARE_CHECKER_SPRITE_EGG = 2,
  DAYCARE_CHECKER_SPRITE_DIGITS = 3,  // three a slot
  DAYCARE_CHECKER_SPRITE_GENDER = 9,
  // graphics task ids
  DAYCARE_CHECKER_GFX_DRAW = 0,
  DAYCARE_CHECKER_GFX_FREE = 1,
  DAYCARE_CHECKER_GFX_RELOAD = 2,
  // states
  DAYCARE_CHECKER_STATE_LOAD = 0,
  DAYCARE_CHECKER_STATE_UPDATE = 1,
  DAYCARE_CHECKER_STATE_UNLOAD = 2,
  DAYCARE_CHECKER_STATE_COUNT = 3,
};

struct DaycareSummary {
  u8 count;
  u8 hasEgg;
  u32 iconIndex[DAYCARE_CHECKER_SLOTS];
  u32 level[DAYCARE_CHECKER_SLOTS];
  u32 gender[DAYCARE_CHECKER_SLOTS];
  u16 species[DAYCARE_CHECKER_SLOTS];
  u16 form[DAYCARE_CHECKER_SLOTS];
};

struct VosktchDaycareCheckerGraphics {
  const DaycareSummary *summary;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(4) / 4];
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *sprites[DAYCARE_CHECKER_SPRITES];
  VosktchSpriteData daycareData;
  VosktchSpriteData iconData;
  u32 firstIconTile;
  u32 mosaicSize;
  u32 mosaicStep;
  u32 cancel;
  u32 mosaicUpdate;
  SysTask *vblankTask;
};

struct VosktchDaycareChecker {
  u8 state;
  u8 subState;
  u8 exitRequested;
  DaycareSummary summary;
  VosktchDaycareCheckerGraphics *graphics;
  VosktchSystem *system;
  Daycare *daycare;
};

BOOL VosktchDaycareCheckerGraphics_New(VosktchDaycareCheckerGraphics **slot, const DaycareSummary *summary);
void VosktchDaycareCheckerGraphics_Free(VosktchDaycareCheckerGraphics *graphics);
void VosktchDaycareCheckerGraphics_StartTask(VosktchDaycareCheckerGraphics *graphics, u32 id);
BOOL VosktchDaycareCheckerGraphics_TaskIsNotActive(VosktchDaycareCheckerGraphics *graphics, u32 id);
BOOL VosktchDaycareCheckerGraphics_NoActiveTasks(VosktchDaycareCheckerGraphics *graphics);

}  // namespace QZ_NS
