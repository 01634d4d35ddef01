// The watch's creature history: the icons of the last twelve creatures the
// watch save recorded, under a title, each crying when touched.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"

namespace QZ_NS {

struct VosktchSystem;

enum : u32 {
  VOSKEL_HISTORY_LAYER = 6,
  VOSKEL_HISTORY_ENTRIES = 12,
  // graphics task ids
  VOSKEL_HISTORY_GFX_DRAW = 0,
  VOSKEL_HISTORY_GFX_FREE = 1,
  // states
  VOSKEL_HISTORY_STATE_LOAD = 0,
  VOSKEL_HISTORY_STATE_UPDATE = 1,
  VOSKEL_HISTORY_STATE_UNLOAD = 2,
  VOSKEL_HISTORY_STATE_COUNT = 3,
};

struct VoskelHistoryEntry {
  u32 species;
  u32 form;
  u32 iconForm;
};

// What the graphics tasks read: the entries, oldest first.
struct VoskelHistoryData {
  VoskelHistoryEntry entries[VOSKEL_HISTORY_ENTRIES];
  u32 count;
};

struct VosktchVoskelHistoryGraphics {
  const VoskelHistoryData *history;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(4) / 4];
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *sprites[VOSKEL_HISTORY_ENTRIES];
  VosktchSpriteData spriteData;
  u32 iconNumbers[VOSKEL_HISTORY_ENTRIES];
};

struct VosktchVoskelHistory {
  u8 state;
  u8 subState;
  u8 exitRequested;
  VoskelHistoryData history;
  VosktchVoskelHistoryGraphics *graphics;
  VosktchSystem *system;
  VosktchButtonManager *buttonManager;
  u32 buttonEvent;  // the last one the buttons reported
  u32 buttonIndex;
};

BOOL VosktchVoskelHistoryGraphics_New(VosktchVoskelHistoryGraphics **slot, const VoskelHistoryData *history);
void VosktchVoskelHistoryGraphics_Free(VosktchVoskelHistoryGraphics *graphics);
void VosktchVoskelHistoryGraphics_StartTask(VosktchVoskelHistoryGraphics *graphics, u32 id);
BOOL VosktchVoskelHistoryGraphics_TaskIsNotActive(VosktchVoskelHistoryGraphics *graphics, u32 id);
BOOL VosktchVoskelHistoryGraphics_NoActiveTasks(VosktchVoskelHistoryGraphics *graphics);

}  // namespace QZ_NS
