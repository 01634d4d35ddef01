// The watch's coin toss and color changer: a coin tapped to fly, bounce
// and land on a random face, kept in the resident watch memory while away;
// and a bar of eight fields that picks the whole watch's screen colour.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"

namespace QZ_NS {

struct Vosktch;
struct VosktchSystem;

enum : u32 {
  COIN_TOSS_LAYER = 6,
  COLOR_CHANGER_LAYER = 6,
  COLOR_CHANGER_COLORS = 8,
  // graphics task ids, both apps
  COIN_TOSS_GFX_DRAW = 0,
  COIN_TOSS_GFX_FREE = 1,
  COIN_TOSS_GFX_TOSS = 2,
  COLOR_CHANGER_GFX_UPDATE = 2,
  // coin sequences
  COIN_TOSS_SPINNING = 0,
  COIN_TOSS_FACE_1 = 1,
  COIN_TOSS_FACE_0 = 2,
  // states, both apps
  COIN_TOSS_STATE_LOAD = 0,
  COIN_TOSS_STATE_UPDATE = 1,
  COIN_TOSS_STATE_UNLOAD = 2,
  COIN_TOSS_STATE_COUNT = 3,
};

struct VosktchCoinTossGraphics {
  const u32 *result;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(4) / 4];
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *coin;
  VosktchSpriteData spriteData;
  FX_fx32 height;
  FX_fx32 speed;
  u32 abort;
};

struct VosktchCoinToss {
  u8 state;
  u8 subState;
  u8 exitRequested;
  u32 appID;
  u32 result;
  VosktchCoinTossGraphics *graphics;
  VosktchSystem *system;
};
static_assert(sizeof(u32) <= 0x2FFF, "the result fits the resident memory");

struct VosktchColorChangerGraphics {
  const u32 *shownColor;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(4) / 4];
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *slider;
  VosktchSpriteData spriteData;
};

struct VosktchColorChanger {
  u8 state;
  u8 subState;
  u8 exitRequested;
  u8 currentColor;
  u32 shownColor;
  VosktchColorChangerGraphics *graphics;
  VosktchSystem *system;
  Vosktch *vosktchData;
};

BOOL VosktchCoinTossGraphics_New(VosktchCoinTossGraphics **slot, const u32 *result);
void VosktchCoinTossGraphics_Free(VosktchCoinTossGraphics *graphics);
void VosktchCoinTossGraphics_StartTask(VosktchCoinTossGraphics *graphics, u32 id);
BOOL VosktchCoinTossGraphics_TaskIsNotActive(VosktchCoinTossGraphics *graphics, u32 id);
BOOL VosktchCoinTossGraphics_NoActiveTasks(VosktchCoinTossGraphics *graphics);

BOOL VosktchColorChangerGraphics_New(VosktchColorChangerGraphics **slot, const u32 *color);
void VosktchColorChangerGraphics_Free(VosktchColorChangerGraphics *graphics);
void VosktchColorChangerGraphics_StartTask(VosktchColorChangerGraphics *graphics, u32 id);
BOOL VosktchColorChanger_TaskIsNotActive(VosktchColorChangerGraphics *graphics, u32 id);
BOOL VosktchColorChangerGraphics_NoActiveTasks(VosktchColorChangerGraphics *graphics);

}  // namespace QZ_NS
