// The watch's party status app: each party creature's icon at its place
// with a health bar under it and a mark for a held item or mail; a tap on
// a creature that can fight plays its cry and makes it hop, a tap beside
// them reads the party again.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"
#include "f/window.h"

namespace QZ_NS {

struct VosktchSystem;

enum : u32 {
  PARTY_STATUS_SLOTS = 6,
  PARTY_STATUS_LAYER = 6,
  PARTY_STATUS_ICON_BYTES = 640,
  PARTY_STATUS_BAR_PIXELS = 64,
  // graphics task ids
  PARTY_STATUS_GFX_DRAW = 0,
  PARTY_STATUS_GFX_FREE = 1,
  PARTY_STATUS_GFX_REDRAW = 2,
  // states
  PARTY_STATUS_STATE_LOAD = 0,
  PARTY_STATUS_STATE_UPDATE = 1,
  PARTY_STATUS_STATE_UNLOAD = 2,
  PARTY_STATUS_STATE_COUNT = 3,
  // hop states
  PARTY_STATUS_HOP_IDLE = 0,
  PARTY_STATUS_HOP_HOPPING = 1,
};

struct PartyStatusVren {
  u32 iconIndex;
  u16 species;
  u16 currentHP;
  u16 maxHP;
  u16 heldItem;
  u16 hasStatus;
  u8 isEgg;
  u8 form;
};

struct PartyStatusTouch {
  u16 held;
  u16 tapped;
  u32 x;
  u32 y;
};

struct PartyStatusInfo {
  u32 count;
  PartyStatusVren vren[PARTY_STATUS_SLOTS];
  PartyStatusTouch touch;
};

struct PartyStatusGraphics;

struct PartyStatusHop {
  PartyStatusGraphics *graphics;
  const PartyStatusInfo *info;
  u8 state;
  u8 delay;
  u8 slot;
  u8 hopCount;
  u8 period;
  u8 limit;
  s32 offset;
};

struct PartyStatusGraphics {
  const PartyStatusInfo *info;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(8) / 4];
  VosktchAnimation *animationManager;
  u32 layerTiles;
  u32 barWindows;
  Window bars[PARTY_STATUS_SLOTS];
  VosktchAnimatedSprite *sprites[2 * PARTY_STATUS_SLOTS];  // icons, then item marks
  VosktchSpriteData iconData;
  VosktchSpriteData itemData;
  SysTask *hopTask;
  PartyStatusHop hop;
  u8 iconBuffer[PARTY_STATUS_ICON_BYTES];
};

struct VosktchPartyStatus {
  u8 state;
  u8 subState;
  u8 exitRequested;
  PartyStatusInfo info;
  PartyStatusGraphics *graphics;
  VosktchSystem *system;
};

// The first slot below `count` whose creature covers (x, y), else `count`.
u32 VosktchPartyStatusGraphics_CheckTouchingVren(u32 x, u32 y, u32 count);

BOOL PartyStatusGraphics_New(PartyStatusGraphics **slot, const PartyStatusInfo *info);
void PartyStatusGraphics_Free(PartyStatusGraphics *graphics);
void PartyStatusGraphics_StartTask(PartyStatusGraphics *graphics, u32 id);
BOOL PartyStatusGraphics_TaskIsNotActive(PartyStatusGraphics *graphics, u32 id);
BOOL PartyStatusGraphics_NoActiveTasks(PartyStatusGraphics *graphics);

}  // namespace QZ_NS
