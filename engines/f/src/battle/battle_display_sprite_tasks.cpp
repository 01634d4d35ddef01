// The tasks that act on a battler's creature sprite once it is on the
// field: a move or effect animation played to its end, with the
// substitute doll stepping aside before the move and back after it, the
// hit flicker and the mosaic.
#include <cstring>

#include "f/battle_anim_system.h"
#include "f/battle_controller.h"
#include "f/battle_display.h"
#include "f/battle_screen.h"
#include "f/battle_system.h"
#include "f/battler_channel.h"
#include "f/battler_data.h"
#include "f/heap.h"
#include "f/move_table.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

namespace {

enum : u32 {
  kEffectDollOut = 15,
  kEffectDollIn = 16,
  kEffectBehindSubstitute = 25,
  kEffectSubstituteGone = 26,
  kMoveFlagsParam = 9,
  kMoveKeepsHealthBoxes = 0x40,
  kMoveHidesShadows = 0x80,
  kDollHeap = 5,
  kFlickerToggles = 6,
};

enum : u8 {
  kStart,
  kDollOutRun,
  kDollOutSwap,
  kDollOutInRun,
  kMove,
  kMoveRun,
  kAfterMove,
  kDollBackRun,
  kDollBackSwap,
  kDollBackInRun,
  kDone,
};

struct MoveAnimTask {
  BattleSystem *battleSystem;
  BattlerData *battlerData;
  VoskelSprite *sprite;
  BattleAnimSystem *animSystem;
  MoveAnimation copy;
  u8 commandId;
  u8 battler;
  u8 state;
  u8 hideHealthBoxes;
  u8 hideShadows;
};

struct FlickerTask {
  BattleSystem *battleSystem;
  VoskelSprite *sprite;
  u8 battler;
  u8 toggles;
  u8 wait;
};

struct MosaicTask {
  BattleSystem *battleSystem;
  VoskelSprite *sprite;
  u8 commandId;
  u8 battler;
  u8 reached;
  u8 target;
  u8 step;
  u8 wait;
};

// The attacker behind a substitute shows itself for its own move, unless
// it is out of sight.
bool DollStepsAside(const MoveAnimTask *t) {
  return (t->copy.attackerFlags & 1) && !t->copy.isEffect && t->sprite &&
         VoskelSprite_GetAttribute(t->sprite, VOSKEL_SPRITE_ATTR_HIDE) == 0;
}

// Starts the effect on the battle's system; the state to go on in when it
// does not start.
u8 PlayEffect(MoveAnimTask *t, u32 effect, u8 run, u8 after) {
  MoveAnimation e = t->copy;
  e.isEffect = 1;
  e.effect = effect;
  return BattleDisplay_PlayMoveAnimation(t->battleSystem, t->battlerData, t->animSystem, &e) ? run : after;
}

// One frame of the running animation: the next state once it is over.
u8 RunAnimation(MoveAnimTask *t, u8 next) {
  BattleAnimSystem_ExecuteScript(t->animSystem);
  if (BattleAnimSystem_IsMoveActive(t->animSystem)) return t->state;
  BattleAnimSystem_FreeScriptData(t->animSystem);
  return next;
}

// The creature shown in place of its doll or the doll in place of the
// creature, then effect 16.
u8 SwapDoll(MoveAnimTask *t, u32 showDoll, u8 run, u8 after) {
  BattlerSpriteContext ctx;
  BattleDisplay_PopulateBattlerContext(t->battleSystem, &t->copy, &ctx, t->battler);
  if (showDoll)
    ov12_02238390(&ctx, kDollHeap);
  else
    ov12_022382BC(&ctx, kDollHeap);
  t->battlerData->behindSubstitute = showDoll;
  return PlayEffect(t, kEffectDollIn, run, after);
}

bool RunsAnimation(u8 state) {
  return state == kDollOutRun || state == kDollOutInRun || state == kMoveRun || state == kDollBackRun ||
         state == kDollBackInRun;
}

void Task_SetMoveAnimation(SysTask *task, void *param) {
  auto *t = (MoveAnimTask *)param;
  BattleSystem *sys = t->battleSystem;
  // Each animation's state is followed by the one after its end.
  if (RunsAnimation(t->state)) {
    t->state = RunAnimation(t, (u8)(t->state + 1));
    return;
  }
  switch (t->state) {
    case kStart:
      t->state = DollStepsAside(t) ? PlayEffect(t, kEffectDollOut, kDollOutRun, kDollOutSwap) : (u8)kMove;
      break;
    case kDollOutSwap:
      t->state = SwapDoll(t, 0, kDollOutInRun, kMove);
      break;
    case kMove:
      BattleSystem_SetRedHPSoundFlag(sys, 2);
      if (t->hideHealthBoxes) BattleSystem_HideHealthboxes(sys);
      if (t->hideShadows) VoskelSpriteManager_HideShadows(BattleSystem_GetVoskelSpriteManager(sys));
      t->state = BattleDisplay_PlayMoveAnimation(sys, t->battlerData, t->animSystem, &t->copy) ? kMoveRun : kAfterMove;
      break;
    case kAfterMove:
      BattleSystem_SetRedHPSoundFlag(sys, 0);
      if (t->hideHealthBoxes) BattleSystem_ShowHealthboxes(sys);
      if (t->hideShadows) VoskelSpriteManager_ShowShadows(BattleSystem_GetVoskelSpriteManager(sys));
      t->state = DollStepsAside(t) ? PlayEffect(t, kEffectDollOut, kDollBackRun, kDollBackSwap) : (u8)kDone;
      break;
    case kDollBackSwap:
      t->state = SwapDoll(t, 1, kDollBackInRun, kDone);
      break;
    default:
      BattleController_EmitClearCommand(sys, t->battler, t->commandId);
      Heap_Free(t);
      SysTask_Done(task);
      break;
  }
}

// Six toggles of the creature's visibility, two frames apart.
void Task_FlickerBattler(SysTask *task, void *param) {
  auto *t = (FlickerTask *)param;
  if (t->toggles >= kFlickerToggles) {
    if (t->sprite) VoskelSprite_SetAttribute(t->sprite, VOSKEL_SPRITE_ATTR_HIDE, 0);
    BattleController_EmitClearCommand(t->battleSystem, t->battler, BTLIO_FLICKER);
    Heap_Free(t);
    SysTask_Done(task);
    return;
  }
  if (t->wait) {
    t->wait--;
    return;
  }
  t->wait = 2;
  t->toggles++;
  if (t->sprite)
    VoskelSprite_SetAttribute(t->sprite, VOSKEL_SPRITE_ATTR_HIDE,
                              !VoskelSprite_GetAttribute(t->sprite, VOSKEL_SPRITE_ATTR_HIDE));
}

// One mosaic level toward the target every wait + 1 frames; done the frame
// after it is reached.
void Task_SetMosaic(SysTask *task, void *param) {
  auto *t = (MosaicTask *)param;
  if (t->reached || !t->sprite) {
    BattleController_EmitClearCommand(t->battleSystem, t->battler, t->commandId);
    Heap_Free(t);
    SysTask_Done(task);
    return;
  }
  if (t->step != t->wait) {
    t->step++;
    return;
  }
  t->step = 0;
  s32 level = VoskelSprite_GetAttribute(t->sprite, VOSKEL_SPRITE_ATTR_MOSAIC);
  if (level < t->target) level++;
  if (level > t->target) level--;
  VoskelSprite_SetAttribute(t->sprite, VOSKEL_SPRITE_ATTR_MOSAIC, level);
  t->reached = level == t->target;
}

}  // namespace

void BattleDisplay_InitTaskSetMosaic(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  auto *t = (MosaicTask *)Heap_Alloc(HEAP_BATTLE, sizeof(MosaicTask));
  if (t) {
    *t = {};
    t->battleSystem = sys, t->sprite = data->voskelSprite, t->battler = (u8)data->battler;
    t->commandId = payload[0], t->target = payload[1], t->wait = payload[2];
    if (SysTask_Start(Task_SetMosaic, t, BATTLE_DISPLAY_PRIORITY)) return;
    Heap_Free(t);
  }
  BattleController_EmitClearCommand(sys, data->battler, payload[0]);
}

void BtlIOCmd_SetMosaic(BattleSystem *sys, BattlerData *data) {
  BattleDisplay_InitTaskSetMosaic(sys, data, data->commandBuffer);
  ZeroDataBuffer(data);
}

void BattleDisplay_InitTaskFlickerBattler(BattleSystem *sys, BattlerData *data) {
  auto *t = (FlickerTask *)Heap_Alloc(HEAP_BATTLE, sizeof(FlickerTask));
  if (t) {
    *t = {};
    t->battleSystem = sys, t->sprite = data->voskelSprite, t->battler = (u8)data->battler;
    if (SysTask_Start(Task_FlickerBattler, t, BATTLE_DISPLAY_PRIORITY)) return;
    Heap_Free(t);
  }
  BattleController_EmitClearCommand(sys, data->battler, BTLIO_FLICKER);
}

void BattleDisplay_GetAnimHideFlags(u8 *hideHealthBoxes, u8 *hideShadows, u32 isEffect, u32 effect, u32 move) {
  *hideHealthBoxes = 0, *hideShadows = 0;
  if (isEffect) {
    switch (effect) {
      case 36:
      case 38:
        *hideShadows = 1;
        [[fallthrough]];
      case 18:
      case 19:
      case 20:
      case 21:
      case 22:
      case 31:
      case 32:
      case 34:
      case 35:
      case 37:
      case 39:
        *hideHealthBoxes = 1;
        break;
      default:
        break;
    }
    return;
  }
  const u32 flags = MoveTable_LoadParam(move, kMoveFlagsParam);
  *hideHealthBoxes = (flags & kMoveKeepsHealthBoxes) ? 0 : 1;
  *hideShadows = (flags & kMoveHidesShadows) ? 1 : 0;
}

void BattleDisplay_PopulateBattlerContext(BattleSystem *sys, const MoveAnimation *moveAnimation,
                                          BattlerSpriteContext *context, u32 battler) {
  *context = {};
  context->attacker = context->defender = (s32)battler;
  const BattlerAppearance &a = moveAnimation->appearance;
  for (u32 i = 0; i < 4; i++) {
    context->spriteData[i] = BattleSystem_GetVoskelSpriteData(sys, i);
    context->species[i] = a.species[i];
    context->gender[i] = a.genders[i];
    context->shiny[i] = a.shinyFlags[i];
    context->form[i] = a.forms[i];
    context->personality[i] = a.personalities[i];
  }
  BattleSystem_SetBattlerTypes(sys, context->battlerTypes);
  BattleSystem_PopulateVrenSprites(sys, context->sprites);
}

void BattleDisplay_InitTaskSetMoveAnimation(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  auto *t = (MoveAnimTask *)Heap_Alloc(HEAP_BATTLE, sizeof(MoveAnimTask));
  if (!t) {
    BattleController_EmitClearCommand(sys, data->battler, payload[0]);
    return;
  }
  *t = {};
  std::memcpy(&t->copy, payload, sizeof(MoveAnimation));
  t->battleSystem = sys;
  t->battlerData = data;
  t->sprite = data->voskelSprite;
  t->animSystem = sys->animSystem;
  t->commandId = payload[0];
  t->battler = (u8)data->battler;
  if (t->copy.isEffect == 1 && t->copy.effect == kEffectBehindSubstitute) data->behindSubstitute = 1;
  if (t->copy.isEffect == 1 && t->copy.effect == kEffectSubstituteGone) data->behindSubstitute = 0;
  BattleDisplay_GetAnimHideFlags(&t->hideHealthBoxes, &t->hideShadows, t->copy.isEffect, t->copy.effect, t->copy.move);
  if (!SysTask_Start(Task_SetMoveAnimation, t, BATTLE_DISPLAY_PRIORITY)) {
    Heap_Free(t);
    BattleController_EmitClearCommand(sys, data->battler, payload[0]);
  }
}

void BtlIOCmd_SetMoveAnimation(BattleSystem *sys, BattlerData *data) {
  BattleDisplay_InitTaskSetMoveAnimation(sys, data, data->commandBuffer);
  ZeroDataBuffer(data);
}

}  // namespace QZ_NS
