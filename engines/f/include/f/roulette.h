// The watch's roulette: a drawing board with an arrow in its middle that
// the start button spins and the stop button lets run out at a random
// angle; the picture waits in the resident watch memory while away.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"
#include "f/window.h"

namespace QZ_NS {

struct VosktchSystem;

enum : u32 {
  ROULETTE_LAYER = 6,
  ROULETTE_WINDOW_LAYER = 7,
  ROULETTE_DOTS_X = 156,
  ROULETTE_DOTS_Y = 150,
  ROULETTE_WINDOW_TILES_WIDE = 20,
  ROULETTE_PIXEL_BYTES = 12160,
  ROULETTE_BUTTONS = 3,
  ROULETTE_SPRITES = 4,
  // graphics task ids
  ROULETTE_GFX_DRAW = 0,
  ROULETTE_GFX_FREE = 1,
  ROULETTE_GFX_PAINT = 3,
  ROULETTE_GFX_BUTTONS = 5,
  ROULETTE_GFX_CLEAR = 6,
  ROULETTE_GFX_SPIN = 7,
  ROULETTE_GFX_STOP = 8,
  // states
  ROULETTE_STATE_LOAD = 0,
  ROULETTE_STATE_UPDATE = 1,
  ROULETTE_STATE_UNLOAD = 2,
  ROULETTE_STATE_COUNT = 3,
};
static_assert(ROULETTE_PIXEL_BYTES <= 0x2FFF, "the picture fits the resident memory");

struct RouletteCanvas {
  u32 cursorX;
  u32 cursorY;
  u32 appID;
  u8 dots[ROULETTE_DOTS_X][ROULETTE_DOTS_Y];
  u8 startPressed;
  u8 stopPressed;
  u8 clearPressed;
};

struct VosktchRouletteGraphics {
  const RouletteCanvas *canvas;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(4) / 4];
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *sprites[ROULETTE_SPRITES];
  VosktchSpriteData spriteData;
  Window window;
  u32 firstTile;
  u32 abort;
  u32 stopRequest;
  u16 angle;
  u16 speed;
  s32 extraFrames;
};

struct VosktchRoulette {
  u8 state;
  u8 subState;
  u8 exitRequested;
  u8 drawing;
  RouletteCanvas canvas;
  VosktchRouletteGraphics *graphics;
  VosktchSystem *system;
  VosktchButtonManager *buttonManager;
  u32 buttonEvent;
  u32 buttonIndex;
};

BOOL VosktchRouletteGraphics_New(VosktchRouletteGraphics **slot, const RouletteCanvas *canvas);
void VosktchRouletteGraphics_Free(VosktchRouletteGraphics *graphics);
void VosktchRouletteGraphics_StartTask(VosktchRouletteGraphics *graphics, u32 id);
BOOL VosktchRouletteGraphics_TaskIsNotActive(VosktchRouletteGraphics *graphics, u32 id);
BOOL VosktchRouletteGraphics_NoActiveTasks(VosktchRouletteGraphics *graphics);

}  // namespace QZ_NS
