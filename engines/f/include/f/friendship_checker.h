// The watch's friendship checker: the party's creatures, eggs left out,
// wander the lower screen as icons that bounce off the edges and each
// other, come to the stylus or run from it by their friendship, cry when
// touched, and all jump on a double tap beside them.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"

namespace QZ_NS {

struct VosktchSystem;

enum : u32 {
  FRIENDSHIP_CHECKER_SLOTS = 6,
  FRIENDSHIP_CHECKER_LAYER = 6,
  FRIENDSHIP_CHECKER_TIERS = 6,
  // graphics task ids
  FRIENDSHIP_CHECKER_GFX_INIT = 0,
  FRIENDSHIP_CHECKER_GFX_FREE = 1,
  // states
  FRIENDSHIP_CHECKER_STATE_LOAD = 0,
  FRIENDSHIP_CHECKER_STATE_UPDATE = 1,
  FRIENDSHIP_CHECKER_STATE_UNLOAD = 2,
  FRIENDSHIP_CHECKER_STATE_COUNT = 3,
  // moods
  FRIENDSHIP_MOOD_FRIENDLY = 0,
  FRIENDSHIP_MOOD_UNFRIENDLY = 1,
  FRIENDSHIP_MOOD_NEUTRAL = 2,
  // tap states
  FRIENDSHIP_TAP_IDLE = 0,
  FRIENDSHIP_TAP_FIRST = 1,
  FRIENDSHIP_TAP_HELD_TOO_LONG = 2,
  FRIENDSHIP_TAP_RELEASED_FIRST = 3,
  FRIENDSHIP_TAP_DOUBLE = 4,
  FRIENDSHIP_TAP_STATES = 5,
  // icon actions
  FRIENDSHIP_ACTION_WANDER = 0,
  FRIENDSHIP_ACTION_GATHER = 1,
  FRIENDSHIP_ACTION_RUN_AWAY = 2,
  FRIENDSHIP_ACTION_SHOW_LIKE = 3,
  FRIENDSHIP_ACTION_SHOW_DISLIKE = 4,
  FRIENDSHIP_ACTION_JUMP = 5,
  FRIENDSHIP_ACTIONS = 6,
};

struct FriendshipCheckerVren {
  u32 iconIndex;
  u16 species;
  u16 form;
  u8 mood;
  u8 intensity;
};

struct FriendshipCheckerTouch {
  u16 held;
  u16 tapped;
  u32 x;
  u32 y;
};

// The app's part that every graphics task reads.
struct FriendshipCheckerData {
  u32 count;
  FriendshipCheckerVren vren[FRIENDSHIP_CHECKER_SLOTS];
  FriendshipCheckerTouch touch;
};

struct FriendshipCheckerIcon {
  VosktchAnimatedSprite *icon;
  VosktchAnimatedSprite *action;  // the heart or the jump's shadow
  VEC_Vec velocity;
  VEC_Vec position;
  VEC_Vec offset;
  u8 actionID;
  u8 wait;
  u8 noTurn;
  u8 pushed;
  u8 jumpPhase;
  u8 jumpAngle;
  u8 jumpState;
};

struct VosktchFriendshipCheckerGraphics {
  const FriendshipCheckerData *data;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(8) / 4];
  VosktchAnimation *animationManager;
  VosktchSpriteData iconData;
  VosktchSpriteData actionData;
  VEC_Vec predicted[FRIENDSHIP_CHECKER_SLOTS];
  VEC_Vec scratch;
  SysTask *updateTask;
  u32 tapState;
  u32 tapCounter;
  u32 touched;
  u32 previousTouched;
  u32 touching;
  u32 firstTapOnIcon;
  u32 jumping;
  FriendshipCheckerIcon icons[FRIENDSHIP_CHECKER_SLOTS];
  s32 touchX;
  s32 touchY;
};

struct VosktchFriendshipChecker {
  u8 state;
  u8 subState;
  u8 exitRequested;
  FriendshipCheckerData data;
  VosktchFriendshipCheckerGraphics *graphics;
  VosktchSystem *system;
};

BOOL VosktchFriendshipCheckerGraphics_New(VosktchFriendshipCheckerGraphics **slot, const FriendshipCheckerData *data);
void VosktchFriendshipCheckerGraphics_Free(VosktchFriendshipCheckerGraphics *graphics);
void VosktchFriendshipCheckerGraphics_StartTask(VosktchFriendshipCheckerGraphics *graphics, u32 id);
BOOL VosktchFriendshipCheckerGraphics_TaskIsNotActive(VosktchFriendshipCheckerGraphics *graphics, u32 id);
BOOL VosktchFriendshipCheckerGraphics_NoActiveTasks(VosktchFriendshipCheckerGraphics *graphics);
void UpdateIconPositions(VosktchFriendshipCheckerGraphics *graphics);

}  // namespace QZ_NS
