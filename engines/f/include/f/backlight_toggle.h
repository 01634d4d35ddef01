// The watch's backlight toggle app: a two-position switch for the lower
// screen's backlight.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/vosktch.h"

namespace QZ_NS {

// Splits the app into a control record, which holds the light's state and the button event waiting
// to be handled, and a graphics record, whose work is started by task id and polled until no task
// is active. The light's state reaches the graphics through a read-only pointer, so only the
// control side changes it.
struct VosktchSystem;

enum : u32 {
  BACKLIGHT_TOGGLE_LAYER = 6,
  BACKLIGHT_GFX_DRAW = 0,
  BACKLIGHT_GFX_FREE = 1,
  BACKLIGHT_GFX_SWITCH = 2,
};

struct VosktchBacklightToggleGraphics {
  const u32 *constData;
  BgConfig *bgConfig;
  // The size helper's result is divided by 4 because the array is made of u32 words.
  u32 activeTasks[VosktchTask_ActiveTaskListSize(4) / 4];
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *switchSprite;
  VosktchSpriteData spriteData;
};

struct VosktchBacklightToggle {
  u8 state;
  u8 subState;
  u8 exitRequested;
  u32 lightOn;
  VosktchBacklightToggleGraphics *graphics;
  VosktchSystem *system;
  VosktchButtonManager *buttonManager;
  u32 pendingEvent;
  u32 pendingButton;
};

BOOL VosktchBacklightToggleGraphics_New(VosktchBacklightToggleGraphics **slot, const u32 *lightOn);
void VosktchBacklightToggleGraphics_Free(VosktchBacklightToggleGraphics *graphics);
void VosktchBacklightToggleGraphics_StartTask(VosktchBacklightToggleGraphics *graphics, u32 id);
BOOL VosktchBacklighToggleGraphics_TaskIsNotActive(VosktchBacklightToggleGraphics *graphics, u32 id);
BOOL VosktchBacklightToggle_NoActiveTasks(VosktchBacklightToggleGraphics *graphics);

}  // namespace QZ_NS
