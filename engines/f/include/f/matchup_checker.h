// The watch's matchup checker: two of the party's creatures side by side,
// each stepped by its arrow, and a check button that plays one of four
// short animations for how well the pair would get on in the day care.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"

namespace QZ_NS {

struct BoxVoskel;
struct Voskel;
struct VosktchSystem;

enum : u32 {
  MATCHUP_CHECKER_LAYER = 6,
  MATCHUP_CHECKER_SLOTS = 6,
  MATCHUP_CHECKER_BUTTONS = 3,
  MATCHUP_CHECKER_SPRITES = 6,
  MATCHUP_CHECKER_LEVELS = 4,
  MATCHUP_CHECKER_COMMAND_WORDS = 64,  // the most a command list holds
  // sprites
  MATCHUP_SPRITE_CHECK = 0,
  MATCHUP_SPRITE_RESULT = 1,
  MATCHUP_SPRITE_LEFT_INDICATOR = 2,
  MATCHUP_SPRITE_RIGHT_INDICATOR = 3,
  MATCHUP_SPRITE_LEFT_ICON = 4,
  MATCHUP_SPRITE_RIGHT_ICON = 5,
  // graphics task ids
  MATCHUP_GFX_DRAW = 0,
  MATCHUP_GFX_FREE = 1,
  MATCHUP_GFX_PRESS = 2,
  MATCHUP_GFX_RELEASE = 3,
  MATCHUP_GFX_LEFT_ICON = 4,
  MATCHUP_GFX_RIGHT_ICON = 5,
  MATCHUP_GFX_ANIMATION = 6,
  // interpreter modes
  MATCHUP_MODE_READING = 0,
  MATCHUP_MODE_MOVING = 1,
  MATCHUP_MODE_WAITING = 2,
  // states
  MATCHUP_CHECKER_STATE_LOAD = 0,
  MATCHUP_CHECKER_STATE_UPDATE = 1,
  MATCHUP_CHECKER_STATE_UNLOAD = 2,
  MATCHUP_CHECKER_STATE_COUNT = 3,
};

struct MatchupPartySnapshot {
  u32 iconIndex[MATCHUP_CHECKER_SLOTS];
  u16 species[MATCHUP_CHECKER_SLOTS];
  u16 form[MATCHUP_CHECKER_SLOTS];
  u8 count;
  u8 compatibility;
  u8 leftIndex;
  u8 rightIndex;
};

struct VosktchMatchupCheckerGraphics {
  const MatchupPartySnapshot *snapshot;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(4) / 4];
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *sprites[MATCHUP_CHECKER_SPRITES];
  VosktchSpriteData spriteData;
  VosktchSpriteData iconData;
  u32 firstIconCharacter;
  const s32 *commands;
  u32 position;
  u32 mode;
  FX_fx32 offset;
  FX_fx32 step;
  FX_fx32 target;
  u32 counter;
  u32 abort;
};

struct VosktchMatchupChecker {
  u8 state;
  u8 subState;
  u8 exitRequested;
  MatchupPartySnapshot snapshot;
  VosktchMatchupCheckerGraphics *graphics;
  VosktchSystem *system;
  VosktchButtonManager *buttonManager;
  u16 buttonIndex;
  u16 buttonEvent;
  Voskel *listed[MATCHUP_CHECKER_SLOTS];
  BoxVoskel *testedPair[2];
};

BOOL VosktchMatchupCheckerGraphics_New(VosktchMatchupCheckerGraphics **slot, const MatchupPartySnapshot *snapshot);
void VosktchMatchupCheckerGraphics_Free(VosktchMatchupCheckerGraphics *graphics);
void VosktchMatchupCheckerGraphics_StartTask(VosktchMatchupCheckerGraphics *graphics, u32 id);
BOOL VosktchMatchupCheckerGraphics_TaskIsNotActive(VosktchMatchupCheckerGraphics *graphics, u32 id);
BOOL VosktchMatchupCheckerGraphics_NoActiveTasks(VosktchMatchupCheckerGraphics *graphics);

}  // namespace QZ_NS
