// The watch's move tester: an attacking type and up to two defending types
// picked with six arrows, their names, a line grading the effect and up to
// five marks; the choice waits in the resident watch memory while away.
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
  MOVE_TESTER_LAYER = 6,
  MOVE_TESTER_TYPES = 18,
  MOVE_TESTER_TYPE_NONE = 18,
  MOVE_TESTER_ORDER = 17,
  MOVE_TESTER_NO_EFFECT = (u32)-10,
  MOVE_TESTER_MAX_MARKS = 5,
  MOVE_TESTER_BUTTONS = 6,
  MOVE_TESTER_SPRITES = MOVE_TESTER_BUTTONS + MOVE_TESTER_MAX_MARKS,
  MOVE_TESTER_WINDOWS = 4,
  // graphics task ids
  MOVE_TESTER_GFX_DRAW = 0,
  MOVE_TESTER_GFX_FREE = 1,
  MOVE_TESTER_GFX_PRESSED = 2,
  MOVE_TESTER_GFX_RELEASED = 3,
  MOVE_TESTER_GFX_UPDATE = 4,
  // states
  MOVE_TESTER_STATE_LOAD = 0,
  MOVE_TESTER_STATE_UPDATE = 1,
  MOVE_TESTER_STATE_UNLOAD = 2,
  MOVE_TESTER_STATE_COUNT = 3,
};

// What waits in the resident memory, and what the graphics show.
struct MoveTesterRecord {
  u32 lastButton;
  s16 exclamationCount;
  u16 attackingType;
  u16 firstDefendingType;
  u16 secondDefendingType;
};
static_assert(sizeof(MoveTesterRecord) == 12, "the resident record's layout");
static_assert(sizeof(MoveTesterRecord) <= 0x2FFF, "fits the resident memory");

struct VosktchMoveTesterGraphics {
  const MoveTesterRecord *record;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(8) / 4];
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *sprites[MOVE_TESTER_SPRITES];
  VosktchSpriteData spriteData;
  Window windows[MOVE_TESTER_WINDOWS];
  MessageLoader *typeNames;
  MessageLoader *texts;
  String *text;
};

struct VosktchMoveTester {
  u8 state;
  u8 subState;
  u8 exitRequested;
  u32 appID;
  MoveTesterRecord record;
  VosktchMoveTesterGraphics *graphics;
  VosktchSystem *system;
  VosktchButtonManager *buttonManager;
  u32 buttonEvent;
};

s16 MoveTester_GetExclamationCount(u32 attackingType, u32 firstDefendingType, u32 secondDefendingType);
u16 MoveTester_GetTypeAfterShift(u32 type, s32 step, BOOL allowNone);

BOOL VosktchMoveTesterGraphics_New(VosktchMoveTesterGraphics **slot, const MoveTesterRecord *record);
void VosktchMoveTesterGraphics_Free(VosktchMoveTesterGraphics *graphics);
void VosktchMoveTesterGraphics_StartTask(VosktchMoveTesterGraphics *graphics, u32 id);
BOOL VosktchMoveTesterGraphics_TaskIsNotActive(VosktchMoveTesterGraphics *graphics, u32 id);
BOOL VosktchMoveTesterGraphics_NoActiveTasks(VosktchMoveTesterGraphics *graphics);

}  // namespace QZ_NS
