// The watch's link searcher: a tap starts a short-range scan and the
// screen shows how many players nearby are in four kinds of link, until a
// tap, a step or leaving ends it; refused in a creature centre.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/message_bank.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/vosktch.h"
#include "f/window.h"

namespace QZ_NS {

struct VosktchSystem;

enum : u32 {
  LINK_SEARCHER_LAYER = 6,
  LINK_SEARCHER_CATEGORIES = 4,
  LINK_SEARCHER_SPRITES = 4,
  LINK_SEARCHER_MAX_TYPES = 8,
  // graphics task ids
  LINK_SEARCHER_GFX_DRAW = 0,
  LINK_SEARCHER_GFX_FREE = 1,
  LINK_SEARCHER_GFX_INTRO = 2,
  LINK_SEARCHER_GFX_SEARCHING = 3,
  LINK_SEARCHER_GFX_UNUSABLE = 4,
  LINK_SEARCHER_GFX_DONT_MOVE = 5,
  LINK_SEARCHER_GFX_RESULTS = 6,
  // states
  LINK_SEARCHER_STATE_LOAD = 0,
  LINK_SEARCHER_STATE_INTRO = 1,
  LINK_SEARCHER_STATE_RESULTS = 2,
  LINK_SEARCHER_STATE_UNUSABLE = 3,
  LINK_SEARCHER_STATE_DONT_MOVE = 4,
  LINK_SEARCHER_STATE_UNLOAD = 5,
  LINK_SEARCHER_STATE_COUNT = 6,
  // scan states
  LINK_SEARCHER_SCAN_IDLE = 0,
  LINK_SEARCHER_SCAN_STARTING = 1,
  LINK_SEARCHER_SCAN_SCANNING = 2,
  LINK_SEARCHER_SCAN_ENDING = 3,
};

// A link category: the link types its count sums.
struct LinkSearcherCategory {
  u8 types[LINK_SEARCHER_MAX_TYPES];
  u32 count;
};

struct VosktchLinkSearcherGraphics {
  const u32 *counts;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(4) / 4];
  Window window;
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *sprites[LINK_SEARCHER_SPRITES];
  VosktchSpriteData spriteData;
  MessageLoader *messages;
  String *text;
};

struct VosktchLinkSearcher {
  u8 state;
  u8 subState;
  u8 exitRequested;
  u32 counts[LINK_SEARCHER_CATEGORIES];
  VosktchLinkSearcherGraphics *graphics;
  VosktchSystem *system;
  u32 timer;
  u8 scanState;
  u8 stopRequested;
};

BOOL VosktchLinkSearcherGraphics_New(VosktchLinkSearcherGraphics **slot, const u32 *counts);
void VosktchLinkSearchGraphics_Free(VosktchLinkSearcherGraphics *graphics);
void VosktchLinkSearcherGraphics_StartTask(VosktchLinkSearcherGraphics *graphics, u32 id);
BOOL VosktchLinkSearcherGraphics_TaskIsNotActive(VosktchLinkSearcherGraphics *graphics, u32 id);
BOOL VosktchLinkSearcherGraphics_NoActiveTasks(VosktchLinkSearcherGraphics *graphics);

}  // namespace QZ_NS
