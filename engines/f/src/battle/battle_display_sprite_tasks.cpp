// The tasks that act on a battler's creature sprite once it is on the
// field: a move or effect animation played to its end, with the
// substitute doll stepping aside before the move and back after it, the
// hit flicker, the fainting, hiding and showing, the mosaic, the copy in
// sprite memory and the doll swapped in or out on command.
#include <cstdio>
#include <cstring>

#include "f/battle_anim_copies.h"
#include "f/battle_anim_picture.h"
#include "f/battle_anim_system.h"
#include "f/battle_controller.h"
#include "f/battle_display.h"
#include "f/battle_screen.h"
#include "f/battle_system.h"
#include "f/battler_channel.h"
#include "f/battler_data.h"
#include "f/heap.h"
#include "f/move_table.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"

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

// What a task needs to play an effect or a move at the battler and to
// swap its doll: the request (or the looks alone, in a request's place).
struct AnimRunner {
  BattleDisplayTask head;
  BattleAnimSystem *animSystem;
  MoveAnimation copy;
};

struct MoveAnimTask {
  AnimRunner anim;
  VoskelSprite *sprite;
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

// A display task's record of `size` bytes that plays animations; none
// when the heap can't give one (the command then done).
void *NewRunner(BattleSystem *sys, BattlerData *data, u32 commandId, u32 size) {
  auto *r = (AnimRunner *)BattleDisplay_NewTask(sys, data, commandId, size);
  if (r) r->animSystem = sys->animSystem;
  return r;
}

// The looks a payload carries, where a request keeps them; the effects
// play at the battler.
void TakeLooks(AnimRunner *r, const u8 *appearance) {
  r->copy.commandId = r->head.commandId;
  r->copy.attacker = r->copy.defender = r->head.battler;
  std::memcpy(&r->copy.appearance, appearance, sizeof(BattlerAppearance));
}

// The attacker behind a substitute shows itself for its own move, unless
// it is out of sight.
bool DollStepsAside(const MoveAnimTask *t) {
  return (t->anim.copy.attackerFlags & 1) && !t->anim.copy.isEffect && t->sprite &&
         VoskelSprite_GetAttribute(t->sprite, VOSKEL_SPRITE_ATTR_HIDE) == 0;
}

// Starts the effect on the battle's system; the state to go on in when it
// does not start.
u8 PlayEffect(AnimRunner *r, u32 effect, u8 run, u8 after) {
  MoveAnimation e = r->copy;
  e.isEffect = 1;
  e.effect = effect;
  return BattleDisplay_PlayMoveAnimation(r->head.battleSystem, r->head.battlerData, r->animSystem, &e) ? run : after;
}

// One frame of the running animation: the next state once it is over.
u8 RunAnimation(AnimRunner *r, u8 next) {
  BattleAnimSystem_ExecuteScript(r->animSystem);
  if (BattleAnimSystem_IsMoveActive(r->animSystem)) return r->head.state;
  BattleAnimSystem_FreeScriptData(r->animSystem);
  return next;
}

// The creature shown in place of its doll or the doll in place of the
// creature, then effect 16.
u8 SwapDoll(AnimRunner *r, u32 showDoll, u8 run, u8 after) {
  BattlerSpriteContext ctx;
  BattleDisplay_PopulateBattlerContext(r->head.battleSystem, &r->copy, &ctx, r->head.battler);
  if (showDoll)
    BattlerPicture_ShowDecoy(&ctx, kDollHeap);
  else
    BattlerPicture_Restore(&ctx, kDollHeap);
  r->head.battlerData->behindSubstitute = showDoll;
  return PlayEffect(r, kEffectDollIn, run, after);
}

// The doll's three states from `out` on: effect 15 runs, the swap starts
// effect 16, effect 16 runs; then `next`.
u8 DollSwapStep(AnimRunner *r, u8 out, u32 showDoll, u8 next) {
  const u8 state = r->head.state;
  if (state == out) return RunAnimation(r, (u8)(out + 1));
  if (state == out + 1) return SwapDoll(r, showDoll, (u8)(out + 2), next);
  return RunAnimation(r, next);
}

bool RunsAnimation(u8 state) {
  return state == kDollOutRun || state == kDollOutInRun || state == kMoveRun || state == kDollBackRun ||
         state == kDollBackInRun;
}

void Task_SetMoveAnimation(SysTask *task, void *param) {
  auto *t = (MoveAnimTask *)param;
  AnimRunner *r = &t->anim;
  u8 &state = r->head.state;
  BattleSystem *sys = r->head.battleSystem;
  // Each animation's state is followed by the one after its end.
  if (RunsAnimation(state)) {
    state = RunAnimation(r, (u8)(state + 1));
    return;
  }
  switch (state) {
    case kStart:
      state = DollStepsAside(t) ? PlayEffect(r, kEffectDollOut, kDollOutRun, kDollOutSwap) : (u8)kMove;
      break;
    case kDollOutSwap:
      state = SwapDoll(r, 0, kDollOutInRun, kMove);
      break;
    case kMove:
      BattleSystem_SetRedHPSoundFlag(sys, 2);
      if (t->hideHealthBoxes) BattleSystem_HideHealthboxes(sys);
      if (t->hideShadows) VoskelSpriteManager_HideShadows(BattleSystem_GetVoskelSpriteManager(sys));
      state = BattleDisplay_PlayMoveAnimation(sys, r->head.battlerData, r->animSystem, &r->copy) ? kMoveRun : kAfterMove;
      break;
    case kAfterMove:
      BattleSystem_SetRedHPSoundFlag(sys, 0);
      if (t->hideHealthBoxes) BattleSystem_ShowHealthboxes(sys);
      if (t->hideShadows) VoskelSpriteManager_ShowShadows(BattleSystem_GetVoskelSpriteManager(sys));
      state = DollStepsAside(t) ? PlayEffect(r, kEffectDollOut, kDollBackRun, kDollBackSwap) : (u8)kDone;
      break;
    case kDollBackSwap:
      state = SwapDoll(r, 1, kDollBackInRun, kDone);
      break;
    default:
      BattleDisplay_EndTask(task, &r->head);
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
    context->spriteData[i] = BattleSystem_GetVoskelSpriteDataByIndex(sys, i);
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
  auto *t = (MoveAnimTask *)NewRunner(sys, data, payload[0], sizeof(MoveAnimTask));
  if (!t) return;
  const MoveAnimation &copy = t->anim.copy;
  std::memcpy(&t->anim.copy, payload, sizeof(MoveAnimation));
  t->sprite = data->voskelSprite;
  if (copy.isEffect == 1 && copy.effect == kEffectBehindSubstitute) data->behindSubstitute = 1;
  if (copy.isEffect == 1 && copy.effect == kEffectSubstituteGone) data->behindSubstitute = 0;
  BattleDisplay_GetAnimHideFlags(&t->hideHealthBoxes, &t->hideShadows, copy.isEffect, copy.effect, copy.move);
  BattleDisplay_StartTask(Task_SetMoveAnimation, &t->anim.head, BATTLE_DISPLAY_PRIORITY);
}

void BtlIOCmd_SetMoveAnimation(BattleSystem *sys, BattlerData *data) {
  BattleDisplay_InitTaskSetMoveAnimation(sys, data, data->commandBuffer);
  ZeroDataBuffer(data);
}

// ---------------------------------------------------------------- fainting and hiding

namespace {

enum : u32 {
  kFaintCryMode = 5,
  kCryVolume = 127,
  kFaintSound = 1795,
  kSinkStep = 8,
  kClipSize = 80,
  kCopyHeap = 5,
  kTypeWaits = 3,
  kTypeWaitFrames = 5,
  kCryWaitLimit = 180,
};
enum : s32 { kPan = 117 };

s32 PanOf(BattleSystem *sys, u32 battler) { return BattleSystem_GetBattlerSide(sys, battler) ? kPan : -kPan; }

struct FaintTask {
  AnimRunner anim;
  VoskelSprite *sprite;
  u8 facing;
  u8 gender;
  u8 form;
  u16 species;
  u32 personality;
  u16 substitute;
  u16 transformed;
  u16 cryWait;
};

enum : u8 {
  kFaintStart,
  kFaintDollOutRun,
  kFaintDollSwap,
  kFaintDollInRun,
  kFaintCry,
  kFaintWaitCry,
  kFaintFallSound,
  kFaintLand,
  kFaintClip,
  kFaintSlide,
  kFaintDone,
};

// The creature slides down below its feet line; gone, the battler keeps
// no sprite (the next send-out makes one).
bool SlideDown(FaintTask *t) {
  VoskelSprite *s = t->sprite;
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_Y, VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_Y) + kSinkStep);
  s32 height = VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_PARTIAL_H) - (s32)kSinkStep;
  if (height < 0) height = 0;
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_PARTIAL_H, height);
  if (height) return false;
  VoskelSprite_Delete(s);
  if (t->anim.head.battlerData->voskelSprite == s) t->anim.head.battlerData->voskelSprite = nullptr;
  t->sprite = nullptr;
  return true;
}

void Task_PlayFaintingSequence(SysTask *task, void *param) {
  auto *t = (FaintTask *)param;
  AnimRunner *r = &t->anim;
  BattleSystem *sys = r->head.battleSystem;
  u8 &state = r->head.state;
  // Behind a substitute the creature comes out of it first.
  if (state >= kFaintDollOutRun && state <= kFaintDollInRun) {
    state = DollSwapStep(r, kFaintDollOutRun, 0, kFaintCry);
    return;
  }
  switch (state) {
    case kFaintStart:
      state = t->substitute ? PlayEffect(r, kEffectDollOut, kFaintDollOutRun, kFaintDollSwap) : (u8)kFaintCry;
      return;
    case kFaintCry:
      // A transformed creature cries as its species, never as recorded.
      Species_PlayDelayedCry(BattleSystem_GetTislouthCry(sys, r->head.battler), kFaintCryMode, t->species, t->form,
                             (u32)PanOf(sys, r->head.battler), kCryVolume, t->transformed, HEAP_BATTLE, 0);
      state = kFaintWaitCry;
      [[fallthrough]];
    case kFaintWaitCry:
      // Three seconds at most: a cry sequence that never ends (or a sound
      // output that never plays it out) would hold the battle for good.
      if (Sound_IsVoskelCryPlaying()) {
        if (++t->cryWait < kCryWaitLimit) return;
        std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: its fainting cry does not end; the faint goes on\n",
                     r->head.battler);
      }
      state = kFaintFallSound;
      return;
    case kFaintFallSound:
      Sound_PlayPannedEffect(kFaintSound, PanOf(sys, r->head.battler));
      if (!t->sprite)
        state = kFaintDone;
      else
        state = VoskelSprite_GetAttribute(t->sprite, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT) < 1 ? kFaintClip : kFaintLand;
      return;
    case kFaintLand: {
      s32 lift = VoskelSprite_GetAttribute(t->sprite, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT) - (s32)kSinkStep;
      if (lift < 0) lift = 0;
      VoskelSprite_SetAttribute(t->sprite, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT, lift);
      if (lift) return;
      state = kFaintClip;
      [[fallthrough]];
    }
    case kFaintClip: {
      const s32 feet = (s32)kClipSize - LoadVoskelSpriteYOffset(t->species, t->gender, t->facing, t->form, t->personality);
      VoskelSprite_SetPartialDraw(t->sprite, 0, 0, kClipSize, (u8)(feet < 0 ? 0 : feet));
      state = kFaintSlide;
      return;
    }
    case kFaintSlide:
      if (SlideDown(t)) state = kFaintDone;
      return;
    default:
      BattleDisplay_EndTask(task, &r->head);
      return;
  }
}

struct VanishTask {
  AnimRunner anim;
  u32 substitute;
  u8 vanish;
};

enum : u8 { kVanishStart, kVanishDoll, kVanishDollOutRun, kVanishDollSwap, kVanishDollInRun, kVanishDone };

void Task_ToggleVanish(SysTask *task, void *param) {
  auto *t = (VanishTask *)param;
  BattlerData *data = t->anim.head.battlerData;
  u8 &state = t->anim.head.state;
  AnimRunner *r = &t->anim;
  switch (state) {
    case kVanishStart:
      if (!data->voskelSprite) {
        state = kVanishDone;
        break;
      }
      VoskelSprite_SetAttribute(data->voskelSprite, VOSKEL_SPRITE_ATTR_HIDE, t->vanish);
      state = t->vanish == 1 ? kVanishDone : kVanishDoll;
      return;
    case kVanishDoll:
      // Shown again behind a substitute: the doll comes back in its place.
      if (!t->substitute || data->behindSubstitute) {
        state = kVanishDone;
        break;
      }
      state = PlayEffect(r, kEffectDollOut, kVanishDollOutRun, kVanishDollSwap);
      return;
    case kVanishDollOutRun:
    case kVanishDollSwap:
    case kVanishDollInRun:
      state = DollSwapStep(r, kVanishDollOutRun, 1, kVanishDone);
      return;
    default:
      break;
  }
  BattleDisplay_EndTask(task, &r->head);
}

// ---------------------------------------------------------------- the copy in sprite memory

struct CopyTask {
  BattleDisplayTask head;
  u8 frames;
};

void Task_SpriteToOAM(SysTask *task, void *param) {
  auto *t = (CopyTask *)param;
  BattlerData *data = t->head.battlerData;
  if (t->head.state == 0) {
    if (data->vrenOBJData) {
      ErrorHandling_AssertFail();
      // The old copy would be lost with its sprites still drawn.
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: its sprite copy made twice: the old one freed\n",
                   t->head.battler);
      BattleVrenOBJData_FreeForBattler(data->vrenOBJData, t->head.battler);
    }
    data->vrenOBJData = BattleVrenOBJData_New(t->head.battleSystem, kCopyHeap, t->head.battler);
    t->head.state = 1;
    return;
  }
  BattleDisplay_EndTask(task, &t->head);
}

// The second creature of a side waits five frames before its copy goes.
void Task_OAMToSprite(SysTask *task, void *param) {
  auto *t = (CopyTask *)param;
  BattlerData *data = t->head.battlerData;
  if (data->vrenOBJData && BattleVrenOBJData_GetBattlerType(data->vrenOBJData) == kTypeWaits &&
      t->frames < kTypeWaitFrames) {
    t->frames++;
    return;
  }
  BattleVrenOBJData_FreeForBattler(data->vrenOBJData, t->head.battler);
  data->vrenOBJData = nullptr;
  BattleDisplay_EndTask(task, &t->head);
}

void StartCopyTask(BattleSystem *sys, BattlerData *data, SysTaskFunc func) {
  if (auto *t = (CopyTask *)BattleDisplay_NewTask(sys, data, data->commandBuffer[0], sizeof(CopyTask)))
    BattleDisplay_StartTask(func, &t->head, BATTLE_DISPLAY_PRIORITY);
}

// The doll shown or the creature restored at once from the payload's
// looks; the flag stays as it is.
void SwapAtOnce(BattleSystem *sys, BattlerData *data, const u8 *payload, u32 showDoll) {
  BattlerSpriteContext ctx;
  BattleDisplay_PopulateBattlerContext(sys, (const MoveAnimation *)payload, &ctx, data->battler);
  if (showDoll)
    BattlerPicture_ShowDecoy(&ctx, kDollHeap);
  else
    BattlerPicture_Restore(&ctx, kDollHeap);
  BattleController_EmitClearCommand(sys, data->battler, payload[0]);
}

}  // namespace

void BattleDisplay_InitTaskPlayFaintingSequence(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  auto *t = (FaintTask *)NewRunner(sys, data, payload[0], sizeof(FaintTask));
  if (!t) return;
  t->sprite = data->voskelSprite;
  t->facing = (u8)BattleDisplay_Facing(data->battlerType);
  t->gender = payload[1];
  t->species = (u16)(payload[2] | payload[3] << 8);
  std::memcpy(&t->personality, payload + 4, sizeof t->personality);
  t->form = payload[8];
  t->substitute = payload[9];
  t->transformed = payload[10];
  TakeLooks(&t->anim, payload + 12);
  BattleDisplay_StartTask(Task_PlayFaintingSequence, &t->anim.head, BATTLE_DISPLAY_PRIORITY);
}

void BattleDisplay_InitTaskToggleVanish(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  auto *t = (VanishTask *)NewRunner(sys, data, payload[0], sizeof(VanishTask));
  if (!t) return;
  t->vanish = payload[1];
  t->substitute = payload[2];
  TakeLooks(&t->anim, payload + 4);
  BattleDisplay_StartTask(Task_ToggleVanish, &t->anim.head, BATTLE_DISPLAY_PRIORITY);
}

void BattleDisplay_InitTaskSpriteToOAM(BattleSystem *sys, BattlerData *data) { StartCopyTask(sys, data, Task_SpriteToOAM); }

void BattleDisplay_InitTaskOAMToSprite(BattleSystem *sys, BattlerData *data) {
  if (!data->vrenOBJData) ErrorHandling_AssertFail();
  StartCopyTask(sys, data, Task_OAMToSprite);
}

void BattleDisplay_RestoreSprite(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  SwapAtOnce(sys, data, payload, 0);
}
void BattleDisplay_RefreshSprite(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  SwapAtOnce(sys, data, payload, 1);
}

}  // namespace QZ_NS
