// The watch's trainer counter: the creature radar's running chain and the
// three longest on record, each an icon over up to three digits; a touched
// record's icon jumps once with its cry.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"

namespace QZ_NS {

struct VosktchSystem;

enum : u32 {
  TRAINER_COUNTER_LAYER = 6,
  TRAINER_COUNTER_RECORDS = 3,
  TRAINER_COUNTER_ICONS = 4,
  TRAINER_COUNTER_SPRITES = 16,
  TRAINER_COUNTER_FIRST_DIGIT = 4,
  TRAINER_COUNTER_MAX_LENGTH = 999,
  // graphics task ids
  TRAINER_COUNTER_GFX_DRAW = 0,
  TRAINER_COUNTER_GFX_FREE = 1,
  TRAINER_COUNTER_GFX_REFRESH = 2,
  TRAINER_COUNTER_GFX_CRY = 3,
  // states
  TRAINER_COUNTER_STATE_LOAD = 0,
  TRAINER_COUNTER_STATE_UPDATE = 1,
  TRAINER_COUNTER_STATE_UNLOAD = 2,
  TRAINER_COUNTER_STATE_COUNT = 3,
};

// What the graphics tasks read.
struct TrainerCounterChains {
  u32 activeSpecies;  // 0 while no chain runs
  u32 activeLength;
  u32 recordSpecies[TRAINER_COUNTER_RECORDS];
  u32 recordLength[TRAINER_COUNTER_RECORDS];
  u32 filledSlots;
  u32 selected;
};

struct VosktchTrainerCounterGraphics {
  const TrainerCounterChains *chains;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(4) / 4];
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *sprites[TRAINER_COUNTER_SPRITES];
  VosktchSpriteData digitData;
  VosktchSpriteData iconData;
  u32 iconMembers[TRAINER_COUNTER_ICONS];
  u32 firstIconTile;
  VosktchAnimatedSprite *jumping;
  FX_fx32 jumpX;
  FX_fx32 jumpY;
};

struct VosktchTrainerCounter {
  u8 state;
  u8 subState;
  u8 exitRequested;
  TrainerCounterChains chains;
  VosktchTrainerCounterGraphics *graphics;
  VosktchSystem *system;
  VosktchButtonManager *buttonManager;
  u32 buttonEvent;  // the last one the buttons reported
  u32 buttonIndex;
};

BOOL VosktchTrainerCounterGraphics_New(VosktchTrainerCounterGraphics **slot, const TrainerCounterChains *chains);
void VosktchTrainerCounterGraphics_Free(VosktchTrainerCounterGraphics *graphics);
void VosktchTrainerCounterGraphics_StartTask(VosktchTrainerCounterGraphics *graphics, u32 id);
BOOL VosktchTrainerCounterGraphics_TaskIsNotActive(VosktchTrainerCounterGraphics *graphics, u32 id);
BOOL VosktchTrainerCounterGraphics_NoActiveTasks(VosktchTrainerCounterGraphics *graphics);

}  // namespace QZ_NS
