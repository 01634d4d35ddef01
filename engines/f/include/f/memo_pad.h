// The watch's memo pad app: a canvas of 78 x 75 two-pixel cells drawn with
// a pen or an eraser; the drawing is parked in the resident watch memory
// while the app is unloaded.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/vosktch.h"
#include "f/window.h"

namespace QZ_NS {

struct VosktchSystem;

enum : u32 {
  MEMO_PAD_COLUMNS = 78,
  MEMO_PAD_ROWS = 75,
  MEMO_PAD_TOOL_ERASER = 0,
  MEMO_PAD_TOOL_PEN = 1,
  MEMO_PAD_LAYER = 6,
  MEMO_PAD_WINDOW_LAYER = 7,
  MEMO_PAD_PIXEL_BYTES = 12160,
  MEMO_PAD_FIRST_TILE = 12,
  MEMO_PAD_PAPER = 4,
  MEMO_PAD_INK = 1,
  // graphics task ids
  MEMO_PAD_GFX_DRAW_BACKGROUND = 0,
  MEMO_PAD_GFX_CHANGE_TOOL = 1,
  MEMO_PAD_GFX_UPDATE_CONTENT = 3,
  MEMO_PAD_GFX_FREE_BACKGROUND = 5,
};
static_assert(MEMO_PAD_PIXEL_BYTES < 0x3000, "the drawing fits the resident watch memory");

// What the graphics tasks read of the record.
struct MemoPadShown {
  u32 tool;
  u32 lastX;
  u32 lastY;
  u8 canvas[MEMO_PAD_COLUMNS * MEMO_PAD_ROWS];
  u32 appID;
};

struct MemoPadGraphics {
  const MemoPadShown *constData;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(16) / 4];
  VosktchAnimation *animationManager;
  VosktchSpriteData spriteData;
  VosktchAnimatedSprite *penSprite;
  VosktchAnimatedSprite *eraserSprite;
  Window *window;
};

struct MemoPad {
  u8 state;
  u8 subState;
  u8 exitRequested;
  u8 unused;
  u8 stroking;
  MemoPadShown shown;
  MemoPadGraphics *graphics;
  VosktchSystem *system;
  VosktchButtonManager *buttonManager;
};

BOOL MemoPadGraphics_New(MemoPadGraphics **slot, const MemoPadShown *constData, BgConfig *bgConfig);
void MemoPadGraphics_Free(MemoPadGraphics *graphics);
void MemoPadGraphics_StartTask(MemoPadGraphics *graphics, u32 id);
BOOL MemoPadGraphics_TaskIsNotActive(MemoPadGraphics *graphics, u32 id);
BOOL MemoPadGraphics_NoActiveTasks(MemoPadGraphics *graphics);

} // namespace QZ_NS
