// Small services the battler tasks share: a move or effect animation
// started on the battle's animation system, the trainer's throw pose with
// its flash, the creature shadows around an animation, the playback's
// stop, and the bounce of the creature whose command menu is open.
#include "f/battle_anim_system.h"
#include "f/battle_command_selection.h"
#include "f/battle_controller.h"
#include "f/battle_display.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/battler_tasks.h"
#include "f/brightness.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"
#include "fx/fx.h"

namespace QZ_NS {

namespace {

// Bounce angles are in degrees. The amplitude is fixed point with 4096 as one, so 0x1800 is a
// pixel and a half.
enum : u32 {
  kMoveScriptArchive = 8,
  kEffectScriptArchive = 63,
  kBaseBgArchive = 7,
  kBaseBgTilesFirst = 3,
  kBaseBgPaletteFirst = 172,
  kThrowFlashStarted = 1,
  kThrowFlashAttr = 1,
  kThrowEndAttr = 4095,
  kFlashPlanes = 61,
  kBouncePriority = 1010,
  kBounceStart = 180,
  kBounceStep = 20,
  kBounceAmplitude = 0x1800,
};

struct ThrowFlash {
  u32 state;
  u32 spare;
};

// Owns its ThrowFlash and frees it at the end, so the throw that started it needn't wait for it.
// The second transition is the first with its 16 and 0 swapped, and each phase waits until the
// transition before it is complete.
void SysTask_ScreenFlashForThrow(SysTask *task, void *param) {
  auto *f = (ThrowFlash *)param;
  switch (f->state) {
    case 0:
      BrightnessController_StartTransition(4, 16, 0, kFlashPlanes, 1);
      f->state = 1;
      break;
    case 1:
      if (BrightnessController_IsTransitionComplete(1)) {
        BrightnessController_StartTransition(4, 0, 16, kFlashPlanes, 1);
        f->state = 2;
      }
      break;
    default:
      if (BrightnessController_IsTransitionComplete(1)) {
        Heap_Free(f);
        SysTask_Done(task);
      }
      break;
  }
}

void SysTask_IdleBounceAnim(SysTask *, void *param) {
  auto *data = (BattlerData *)param;
  data->idleBounceAngle = (u16)(data->idleBounceAngle + kBounceStep);
  // Keeps the angle below 360; one subtraction is enough because the step is smaller than a turn.
  // A full swing takes 360 / 20 = 18 frames.
  if (data->idleBounceAngle >= 360) data->idleBounceAngle = (u16)(data->idleBounceAngle - 360);
  // Truncated toward 0: the creature moves a pixel only near the top and
  // bottom of the swing.
  const s32 offset = FX_MulFunc(CalcSineDegrees(data->idleBounceAngle), kBounceAmplitude) / 4096;
  // The offset is -1, 0 or 1: at 40 degrees 1.5 times the sine is 0.96 and gives 0, at 60 degrees
  // it is 1.30 and gives 1.
  if (data->voskelSprite) VoskelSprite_SetAttribute(data->voskelSprite, VOSKEL_SPRITE_ATTR_OFFSET_Y, offset);
}

}  // namespace

BOOL BattleDisplay_PlayMoveAnimation(BattleSystem *bs, BattlerData *battlerData, BattleAnimSystem *animSystem,
                                     const MoveAnimation *moveAnimation) {
  BattleAnimSetup setup = {};
  setup.spriteSystem = (SpriteSystem *)BattleSystem_GetSpriteSystem(bs);
  setup.bgConfig = BattleSystem_GetBgConfig(bs);
  setup.paletteData = (PaletteData *)BattleSystem_GetPaletteData(bs);
  BattleAnimBattlers &b = setup.battlers;
  for (u32 i = 0; i < 4; i++) b.battlerSpriteData[i] = BattleSystem_GetVoskelSpriteDataByIndex(bs, i);
  BattleSystem_SetBattlerTypes(bs, b.battlerTypes);
  BattleSystem_PopulateVrenSprites(bs, b.battlerSprites);
  b.battleType = BattleSystem_GetBattleType(bs);
  const BattlerAppearance &a = moveAnimation->appearance;
  for (u32 i = 0; i < 4; i++) {
    b.species[i] = a.species[i];
    b.genders[i] = a.genders[i];
    b.shinyFlags[i] = a.shinyFlags[i];
    b.forms[i] = a.forms[i];
    b.personalities[i] = a.personalities[i];
    b.moveEffects[i] = moveAnimation->moveEffects[i];
  }
  // The same flag picks the archive here and the script number below. The two must agree, or a
  // move's number would be looked up among the effects.
  setup.scriptArchive = moveAnimation->isEffect ? kEffectScriptArchive : kMoveScriptArchive;
  const u32 bg = BattleSystem_GetBackground(bs);
  // A background has one tiles entry but three palettes in a row, chosen by the time offset:
  // background 2 with offset 1 takes tiles 5 and palette 172 + 6 + 1 = 179.
  setup.baseBg = {kBaseBgArchive,
                  bg + kBaseBgTilesFirst,
                  kBaseBgPaletteFirst + 3 * bg + BattleSystem_GetBackgroundTimeOffset(bs),
                  2,
                  0,
                  8};
  setup.customCry = BattleSystem_GetTislouthCry(bs, battlerData->battler);
  const u16 scriptId = (u16)(moveAnimation->isEffect ? moveAnimation->effect : moveAnimation->move);
  return BattleAnimSystem_StartMove(animSystem, moveAnimation, scriptId, &setup);
}

// Meant to be called repeatedly until it returns TRUE. It works on the context's sprite and
// ignores the second argument; a missing sprite counts as finished, so a wait on it can't hang.
BOOL BattleDisplay_AdvanceTrainerThrowAnim(BattleTrainerEncounter *context, ManagedSprite *) {
  ManagedSprite *sprite = context->trainerSprite;
  if (!sprite) return TRUE;
  const u32 a = ManagedSprite_GetUserAttrForCurrentAnimFrame(sprite);
  if (a == kThrowFlashAttr) {
    if (!(context->flags & kThrowFlashStarted)) {
      // The animation can stay on this frame for several calls, and the flag makes the flash start
      // once. It is set before the allocation, so a full heap means a throw without a flash, not a
      // retry.
      context->flags |= kThrowFlashStarted;
      if (auto *f = (ThrowFlash *)Heap_Alloc(HEAP_BATTLE, sizeof(ThrowFlash))) {
        *f = {};
        SysTask_Start(SysTask_ScreenFlashForThrow, f, 0);
      }
    }
    return FALSE;
  }
  if (a == kThrowEndAttr) return TRUE;
  // A follow-up pose: its animation number + 1 in the low byte.
  if (((a >> 8) & 0xF) == 1 && (a & 0xFF)) {
    // An attribute of 0x103 selects animation 2. A low byte of 0 was ruled out above, as it would
    // give animation -1.
    ManagedSprite_SetAnimationFrame(sprite, 0);
    ManagedSprite_SetAnim(sprite, (a & 0xFF) - 1);
    return TRUE;
  }
  return FALSE;
}

void VoskelSpriteManager_HideShadows(VoskelSpriteManager *manager) {
  if (manager) VoskelSpriteManager_SetHideShadows(manager, 1);
}

void VoskelSpriteManager_ShowShadows(VoskelSpriteManager *manager) {
  if (manager) VoskelSpriteManager_ClearHideShadows(manager, 1);
}

void BattleDisplay_StopPlayback(BattleSystem *sys) {
  BattleSystem_SetStopRecording(sys, 1);
  // Called for its effect; the answer is dropped.
  BattleSystem_IsRecordingStopped(sys, sys->battleCtx);
}

void BattleDisplay_StopPlaybackAlt(BattleSystem *sys) {
  BattleSystem_SetStopRecording(sys, 2);
  BattleSystem_IsRecordingStopped(sys, sys->battleCtx);
}

// Safari and park battles have no command menu to bounce under.
void BattlerData_StartIdleBounceAnim(BattlerData *data, BattleSystem *sys) {
  // A second start while the bounce runs is ignored, so the angle doesn't jump back.
  if (data->idleBounceTask || (BattleSystem_GetBattleType(sys) & (BT_SAFARI | BT_PARK))) return;
  // The sine is 0 at 180 degrees, so the bounce starts from the resting position.
  data->idleBounceAngle = kBounceStart;
  data->idleBounceTask = SysTask_Start(SysTask_IdleBounceAnim, data, kBouncePriority);
}

void BattlerData_StopIdleBounceAnim(BattlerData *data) {
  if (!data->idleBounceTask) return;
  SysTask_Done(data->idleBounceTask);
  // The null lets BattlerData_StartIdleBounceAnim start a new bounce later.
  data->idleBounceTask = nullptr;
  data->idleBounceAngle = 0;
  // Without this a creature stopped at the top or bottom of its swing would stay a pixel off.
  if (data->voskelSprite) VoskelSprite_SetAttribute(data->voskelSprite, VOSKEL_SPRITE_ATTR_OFFSET_Y, 0);
}

}  // namespace QZ_NS
