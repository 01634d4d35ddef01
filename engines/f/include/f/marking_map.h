// The watch's two region-map apps: the marking map, whose six markers the
// stylus drags anywhere and which shows the roaming creatures at large,
// and the berry searcher, which marks the places with ripe berries. Both
// show the player's place and the unlocked hidden locations.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"
#include "f/vosktch_save.h"

namespace QZ_NS {

struct FieldSystem;
struct Roamer;
struct Vosktch;
struct VosktchSystem;

enum : u32 {
  VOSKTCH_MAP_LAYER = 6,
  VOSKTCH_MAP_ROAMERS = 6,
  VOSKTCH_MAP_HIDDEN = 4,
  // archive 12's members both share: tiles, sprite cells, sequences, tiles
  VOSKTCH_MAP_MEMBER_TILES = 117,
  VOSKTCH_MAP_MEMBER_CELLS = 118,
  VOSKTCH_MAP_MEMBER_ANIMS = 119,
  VOSKTCH_MAP_MEMBER_SPRITE_TILES = 120,
  VOSKTCH_MAP_SEQUENCE_HIDDEN = 14,
  VOSKTCH_MAP_UPDATE_TASK_PRIORITY = 3,
  BERRY_SEARCHER_PLACES = 64,
  BERRY_SEARCHER_PATCHES = 118,
  // graphics task ids
  VOSKTCH_MAP_GFX_DRAW = 0,
  VOSKTCH_MAP_GFX_FREE = 1,
  BERRY_SEARCHER_GFX_REFRESH = 2,
  // the marking map's states
  MARKING_MAP_STATE_LOAD = 0,
  MARKING_MAP_STATE_IDLE = 1,
  MARKING_MAP_STATE_MOVING = 2,
  MARKING_MAP_STATE_UNLOAD = 3,
  MARKING_MAP_STATE_COUNT = 4,
  // the berry searcher's
  BERRY_SEARCHER_STATE_LOAD = 0,
  BERRY_SEARCHER_STATE_UPDATE = 1,
  BERRY_SEARCHER_STATE_UNLOAD = 2,
  BERRY_SEARCHER_STATE_COUNT = 3,
  // the marking map's sprites
  MARKING_MAP_SPRITE_HIDDEN = 6,
  MARKING_MAP_SPRITE_ROAMER = 10,
  MARKING_MAP_SPRITE_PLAYER = 16,
  MARKING_MAP_SPRITES = 17,
};

struct MarkingMapMarker {
  u8 x;
  u8 y;
  u8 rank;
  u8 lifted;
};

struct MarkingMapRoamer {
  u32 active;
  u32 mapID;
};

struct MarkingMapRecord {
  u32 playerColumn;
  u32 playerRow;
  u32 positionsUpdated;
  MarkingMapMarker markers[VOSKTCH_MAP_MARKERS];
  u32 draggedMarker;
  u32 dragging;
  u32 hiddenLocations[VOSKTCH_MAP_HIDDEN];
  MarkingMapRoamer roamers[VOSKTCH_MAP_ROAMERS];
};

struct VosktchMarkingMapGraphics {
  const MarkingMapRecord *map;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(4) / 4];
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *sprites[MARKING_MAP_SPRITES];
  VosktchSpriteData spriteData;
  SysTask *updateTask;
};

struct VosktchMarkingMap {
  u8 state;
  u8 subState;
  u8 exitRequested;
  MarkingMapRecord map;
  VosktchMarkingMapGraphics *graphics;
  VosktchSystem *system;
  Vosktch *vosktchData;
  Roamer *roamers[VOSKTCH_MAP_ROAMERS];
  u8 drawOrder[VOSKTCH_MAP_MARKERS];
  u8 refreshCounter;
};

struct BerrySearcherRecord {
  u32 playerColumn;
  u32 playerRow;
  u32 count;
  u8 places[BERRY_SEARCHER_PLACES][2];
  u32 playerMoved;
  u32 hiddenLocations[VOSKTCH_MAP_HIDDEN];
};

struct VosktchBerrySearcherGraphics {
  const BerrySearcherRecord *berries;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(4) / 4];
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *player;
  VosktchAnimatedSprite *berrySprites[BERRY_SEARCHER_PLACES];
  VosktchAnimatedSprite *hiddenSprites[VOSKTCH_MAP_HIDDEN];
  VosktchSpriteData spriteData;
  SysTask *updateTask;
  u32 mosaicSize;
  u32 mosaicStep;
  u32 abort;
};

struct VosktchBerrySearcher {
  u8 state;
  u8 subState;
  u8 exitRequested;
  BerrySearcherRecord berries;
  VosktchBerrySearcherGraphics *graphics;
  VosktchSystem *system;
};

// The player's block column and row: the field's location on the main
// map, else the exit location that led off it.
void VosktchMap_GetPlayerLocation(FieldSystem *fieldSystem, u32 *column, u32 *row);
// The unlocked state of each hidden location, as the save has it now.
void VosktchMap_LoadHiddenLocationsState(VosktchSystem *system, u32 *unlocked);
// A map sprite at (x, y) with its sequence, sort priority and rotation
// flag, on layer priority 2, unflipped.
VosktchAnimatedSprite *VosktchMap_AddSprite(VosktchAnimation *manager, const VosktchSpriteData *data, u32 x, u32 y,
                                            u16 sequence, u8 sortPriority, u8 affine);

BOOL VosktchMarkingMapGraphics_New(VosktchMarkingMapGraphics **slot, const MarkingMapRecord *map);
void VosktchMarkingMapGraphics_Free(VosktchMarkingMapGraphics *graphics);
void VosktchMarkingMapGraphics_StartTask(VosktchMarkingMapGraphics *graphics, u32 id);
BOOL VosktchMarkingMapGraphics_TaskIsNotActive(VosktchMarkingMapGraphics *graphics, u32 id);
BOOL VosktchMarkingMapGraphics_NoActiveTasks(VosktchMarkingMapGraphics *graphics);

BOOL VosktchBerrySearcherGraphics_New(VosktchBerrySearcherGraphics **slot, const BerrySearcherRecord *berries);
void VosktchBerrySearcherGraphics_Free(VosktchBerrySearcherGraphics *graphics);
void VosktchBerrySearcherGraphics_StartTask(VosktchBerrySearcherGraphics *graphics, u32 id);
BOOL VosktchBerrySearcherGraphics_TaskIsNotActive(VosktchBerrySearcherGraphics *graphics, u32 id);
BOOL VosktchBerrySearcherGraphics_NoActiveTasks(VosktchBerrySearcherGraphics *graphics);

}  // namespace QZ_NS
