// Script routines that change how a battler looks: scales that keep the
// feet on the ground, colour and palette fades, blending of the copies and
// their mosaic.
#include "gx/gx_g2.h"

#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_scroll.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/pltt_transfer.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

namespace {

// Drives fades, scales, blends and mosaic on a battler's sprite or on copies of it, with arguments
// from numbered script variables. Start functions look up the sprite, fill a block and start a
// task; the looping tasks then walk a state number through the legs out and back until their
// cycles run out. Scaling tasks fix a ground line at the start and place the sprite against it as
// they step, since a scale alone would move the feet. Copies have a sprite manager of their own,
// which the scaling, blending and mosaic tasks draw themselves if it exists.
s32 Var(BattleAnimSystem *system, u32 index) { return BattleAnimSystem_GetScriptVar(system, index); }
// High and Low split a variable that packs two numbers: 0x000A0014 gives 10 and 20. High keeps the
// sign, while Low never comes out negative.
s32 High(s32 v) { return v >> 16; }
s32 Low(s32 v) { return v & 0xFFFF; }
s32 Attr(VoskelSprite *sprite, u32 attribute) { return VoskelSprite_GetAttribute(sprite, attribute); }
void SetAttr(VoskelSprite *sprite, u32 attribute, s32 value) { VoskelSprite_SetAttribute(sprite, attribute, value); }

// The battler of a role (2, 4, 8, 16, allies only in double battles) or a
// type flag; false after a report for any other value.
bool FadeRoleBattler(BattleAnimSystem *system, u32 role, u32 *battler) {
  // The type flags are taken first, because the test below refuses values from 0x100 up.
  if (role == 0x802 || role == 0x804 || role == 0x808 || role == 0x810) {
    *battler = BattleAnimFuncs_BattlerOfTypeFlag(system, role);
    return true;
  }
  // Reported and refused, with the battler left unwritten, so callers must not use it after a
  // false.
  if (role >= 0x100) return ErrorHandling_AssertFail(), false;
  // Plain roles gain the 0x100 that the helper is given, 2 becoming 0x102.
  return BattleAnimFuncs_RoleBattler(system, role | 0x100, battler);
}

// A hold of frames, counted down; not refilled, so only a first cycle holds.
bool Holding(s32 *hold) {
  // A hold of 3 answers true three times and false from then on, since it stays at 0. A negative
  // hold never waits.
  if (*hold <= 0) return false;
  --*hold;
  return true;
}

// ---------------------------------------------------------------- colour fade

struct FadeBattlerData {
  // Filled by position from one brace list in BattleAnimScriptFunc_FadeBattlerSprite, so the order
  // of these fields matters. The fields from delay to hold take variables 1 to 5.
  BattleAnimSystem *system;
  VoskelSprite *sprite;
  s32 state;
  s32 delay;
  s32 cycles;
  s32 colour;
  s32 strength;
  s32 hold;  // not refilled: only the first cycle holds
};

void BattleAnimTask_FadeBattlerSprite(SysTask *task, void *param) {
  auto *d = (FadeBattlerData *)param;
  switch (d->state) {
    case 0:
      // The task only starts the fade and then asks the sprite whether it is still active, so
      // starting and waiting are separate states.
      VoskelSprite_StartFade(d->sprite, 0, (s8)d->strength, (s8)d->delay, (u32)d->colour);
      d->state = 1;
      return;
    case 1:
      if (!VoskelSprite_IsFadeActive(d->sprite)) d->state = 2;
      return;
    case 2:
      // The state stays 2 while holding. Once the hold is used up the way back starts in the same
      // run, with no idle run between.
      if (Holding(&d->hold)) return;
      [[fallthrough]];
    case 3:
      VoskelSprite_StartFade(d->sprite, (s8)d->strength, 0, (s8)d->delay, (u32)d->colour);
      d->state = 4;
      return;
    case 4:
      if (VoskelSprite_IsFadeActive(d->sprite)) return;
      // Counted down after a full cycle, so 0 and 1 both play one cycle and 2 plays two.
      d->state = --d->cycles > 0 ? 0 : 5;
      return;
    default: BattleAnimFuncs_EndTask(d->system, task, d); return;
  }
}

// ---------------------------------------------------------------- a copy scaled

struct ScaleCopyData {
  BattleAnimSystem *system;
  SpriteManager *copyManager;
  s32 state;
  // Taken from the battler's own sprite, not from the copy, and fixed for the whole task.
  s16 groundY;
  s16 spriteOffset;
  ManagedSprite *copy;
  ScaleLerpContext scale;
  // The index is one below the variable's number: 0 is the blend weight, 1 and 2 the start and end
  // scale, 3 the base, 4 the cycles, and 5 the frames of both legs packed together.
  s32 vars[6];  // variables 1 to 6
  u8 mirrored;
};

// The mirroring lives in the sign of the x scale. A new scale therefore has to go through here, or
// a mirrored copy would flip to its other side.
void ApplyCopyScale(ScaleCopyData *d) {
  float x, y;
  ScaleLerpContext_GetAffineScale(&d->scale, &x, &y);
  ManagedSprite_SetAffineScale(d->copy, d->mirrored ? -x : x, y);
}

// Steps the scale; FALSE once it is over.
BOOL StepCopyScale(ScaleCopyData *d) {
  // When the scale is over neither scale nor position is touched, so the copy keeps its last step.
  if (!ScaleLerpContext_Update(&d->scale)) return FALSE;
  ApplyCopyScale(d);
  // Placed from the scale as just updated, so this has to follow the update; before it, the feet
  // would be set for the previous size.
  BattleAnimUtil_SetSpriteAnchoredPosition(d->copy, d->groundY, d->spriteOffset, d->scale.data[4], 0);
  return TRUE;
}

void BattleAnimTask_ScaleVoskelSprite(SysTask *task, void *param) {
  auto *d = (ScaleCopyData *)param;
  const s32 start = d->vars[1], end = d->vars[2], base = d->vars[3];
  switch (d->state) {
    case 0:
      // The high half of the packed frames times this leg, the low half the way back.
      ScaleLerpContext_Init(&d->scale, (s16)start, (s16)base, (s16)end, High(d->vars[5]));
      // Applied at once, so the copy has its start scale when it is drawn at the end of this run.
      ApplyCopyScale(d);
      d->state = 1;
      break;
    case 1:
      if (!StepCopyScale(d)) d->state = 2;
      break;
    case 2:
      // The same scale with its ends swapped. Nothing is applied here, because the copy already
      // stands at the scale the first leg reached.
      ScaleLerpContext_Init(&d->scale, (s16)end, (s16)base, (s16)start, Low(d->vars[5]));
      d->state = 3;
      break;
    case 3:
      if (StepCopyScale(d)) break;
      // A further cycle goes through state 0, which applies the start scale again before any step.
      // A count of 0 still plays one cycle.
      d->state = --d->vars[4] > 0 ? 0 : 4;
      break;
    default:
      BattleAnimFuncs_EndTask(d->system, task, d);
      // EndTask has been given the block, so this returns ahead of the drawing below, which would
      // read it.
      return;
  }
  if (d->copyManager) SpriteSystem_DrawSprites(d->copyManager);
}

// ---------------------------------------------------------------- a creature scaled

struct ScaleBattlerData {
  BattleAnimSystem *system;
  s32 state;
  s16 groundY;
  s16 anchorOffset;
  VoskelSprite *sprite;
  ScaleLerpContext scale;
  s32 vars[8];  // variables 1 to 5 and 7 at their numbers
  s32 cycles;
  s32 hold;
};

// The helper updates the scale and applies it in one call, so only the placing is left to do. A
// false result leaves the position from the step before.
BOOL StepBattlerScale(ScaleBattlerData *d) {
  if (!ScaleLerpContext_UpdateXYAndApplyToVren(&d->scale, d->sprite)) return FALSE;
  BattleAnimUtil_SetVoskelSpriteAnchoredPosition(d->sprite, d->groundY, d->anchorOffset, d->scale.data[4], 0);
  return TRUE;
}

// Variables 1 and 2 are the ends in x, 3 and 4 the ends in y, and 5 is the base of both. The way
// back swaps each pair and takes its frames from the low half of variable 7. The first step is
// taken at once, so a leg does not open on an idle run.
void StartBattlerLeg(ScaleBattlerData *d, bool back) {
  const s32 *v = d->vars;
  if (back)
    ScaleLerpContext_InitXY(&d->scale, (s16)v[2], (s16)v[1], (s16)v[4], (s16)v[3], (s16)v[5], Low(v[7]));
  else
    ScaleLerpContext_InitXY(&d->scale, (s16)v[1], (s16)v[2], (s16)v[3], (s16)v[4], (s16)v[5], High(v[7]));
  ScaleLerpContext_UpdateXYAndApplyToVren(&d->scale, d->sprite);
}

void BattleAnimTask_ScaleBattlerSprite(SysTask *task, void *param) {
  auto *d = (ScaleBattlerData *)param;
  switch (d->state) {
    case 0:
      StartBattlerLeg(d, false);
      d->state = 1;
      return;
    case 1:
      if (!StepBattlerScale(d)) d->state = 2;
      return;
    case 2:
      if (Holding(&d->hold)) return;
      [[fallthrough]];
    case 3:
      // Reached in the run that finds the hold used up; in later cycles that is the first run of
      // state 2.
      StartBattlerLeg(d, true);
      d->state = 4;
      return;
    case 4:
      if (StepBattlerScale(d)) return;
      d->state = --d->cycles > 0 ? 0 : 5;
      return;
    default:
      // The sprite keeps its last scaled step until this run, then goes back to its normal scale.
      ResetVrenScale(d->sprite);
      BattleAnimFuncs_EndTask(d->system, task, d);
      return;
  }
}

// ---------------------------------------------------------------- shake and scale

struct ShakeScaleData {
  BattleAnimSystem *system;
  u8 state;
  // Counts the runs of the pause between the two legs. It is not set at the start and relies on a
  // zeroed block.
  u8 counter;
  u8 hold;
  s16 groundY;
  s16 spriteOffset;
  VoskelSprite *sprite;
  ScaleLerpContext scale;
  ShakeContext shake;
  u8 twoAxes;
  // Copied when the task is created, so later changes to the script's variables do not reach this
  // form. The one-axis form reads its variables only when the second leg begins.
  s32 secondLeg[3];  // variables 3, 4 and 5 of the two-axis form
};

BOOL StepShakeScale(ShakeScaleData *d) {
  // The context has to be stepped in the form that set it up: InitLeg goes with the two-axis
  // update, ScaleLerpContext_Init with the plain one.
  const BOOL moved = d->twoAxes ? ScaleLerpContext_UpdateXY(&d->scale) : ScaleLerpContext_Update(&d->scale);
  if (!moved) return FALSE;
  ScaleLerpContext_ApplyToVren(&d->scale, d->sprite);
  return TRUE;
}

void Anchor(ShakeScaleData *d) {
  BattleAnimUtil_SetVoskelSpriteAnchoredPosition(d->sprite, d->groundY, d->spriteOffset, d->scale.data[4], 0);
}

void InitLeg(ScaleLerpContext *scale, s32 x, s32 y, s32 frames) {
  // One value packs both ends of an axis, the start in the high half and the end in the low byte.
  // 0x00640096 runs from 100 to 150, against a base of 100; an end above 255 does not fit.
  ScaleLerpContext_InitXY(scale, (s16)High(x), (s16)(x & 0xFF), (s16)High(y), (s16)(y & 0xFF), 100, frames);
}

void BattleAnimTask_ShakeAndScaleAttacker(SysTask *task, void *param) {
  auto *d = (ShakeScaleData *)param;
  switch (d->state) {
    case 0:
      if (!StepShakeScale(d)) {
        d->state = 1;
        return;
      }
      ShakeContext_Update(&d->shake);
      // The shake is added to x rather than set, so no start position has to be stored. The second
      // leg does not shake.
      VoskelSprite_AddAttribute(d->sprite, VOSKEL_SPRITE_ATTR_X, d->shake.x);
      Anchor(d);
      return;
    case 1:
      // A hold of 4 returns on four runs and sets up the second leg on the fifth.
      if (++d->counter <= d->hold) return;
      // The second scale reads the script's variables as they are now.
      if (d->twoAxes)
        InitLeg(&d->scale, d->secondLeg[0], d->secondLeg[1], d->secondLeg[2]);
      else
        ScaleLerpContext_Init(&d->scale, (s16)Var(d->system, 0), 100, (s16)Var(d->system, 1), Var(d->system, 3));
      d->state = 2;
      return;
    case 2:
      if (!StepShakeScale(d)) {
        d->state = 3;
        return;
      }
      Anchor(d);
      return;
    case 3:
      ResetVrenScale(d->sprite);
      // The last step left y anchored for a scaled picture. With the scale reset, y goes back to
      // the ground line, and the task ends one run later.
      SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_Y, d->groundY);
      d->state = 4;
      return;
    default: BattleAnimFuncs_EndTask(d->system, task, d); return;
  }
}

SysTask *StartShakeScale(BattleAnimSystem *system, bool twoAxes) {
  const u32 attacker = BattleAnimSystem_GetAttacker(system);
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, attacker);
  if (!sprite) return nullptr;
  auto *d = (ShakeScaleData *)BattleAnimUtil_Alloc(system, sizeof(ShakeScaleData));
  if (!d) return nullptr;
  d->system = system;
  d->sprite = sprite;
  d->twoAxes = twoAxes;
  d->spriteOffset = (s16)BattleAnimSystem_GetBattlerSpriteOffset(system, attacker);
  if (twoAxes) {
    s16 x, y;
    BattleAnimUtil_GetBattlerDefaultPos2(system, attacker, &x, &y);
    // The two-axis form stands on the battler's default place plus its offset, the one-axis form
    // on the y the sprite has now.
    d->groundY = (s16)(y + d->spriteOffset);
    InitLeg(&d->scale, Var(system, 0), Var(system, 1), Var(system, 2));
    // Variables 0 to 2 describe the first leg and 3 to 5 the second in the same layout, followed
    // by the hold in 6.
    d->secondLeg[0] = Var(system, 3), d->secondLeg[1] = Var(system, 4), d->secondLeg[2] = Var(system, 5);
    d->hold = (u8)Var(system, 6);
  } else {
    d->groundY = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_Y);
    // The first leg goes from 100 to variable 0 over variable 2 frames. The second, set up in the
    // task, goes on from variable 0 to variable 1 over variable 3 frames.
    ScaleLerpContext_Init(&d->scale, 100, 100, (s16)Var(system, 0), Var(system, 2));
    d->hold = (u8)Var(system, 4);
  }
  ShakeContext_Init(&d->shake, 2, 0, 0, 10);
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_ShakeAndScaleAttacker, d);
}

// ---------------------------------------------------------------- blends and fades of copies

struct AlphaFadeCopyData {
  BattleAnimSystem *system;
  SpriteManager *copyManager;
  AlphaFadeContext fade;
};

void BattleAnimTask_AlphaFadeVoskelSprite(SysTask *task, void *param) {
  auto *d = (AlphaFadeCopyData *)param;
  // The fade advances in a task of its own. This one watches for its end and redraws the copies
  // meanwhile.
  if (!AlphaFadeContext_IsDone(&d->fade)) {
    if (d->copyManager) SpriteSystem_DrawSprites(d->copyManager);
    return;
  }
  BattleAnimFuncs_EndTask(d->system, task, d);
}

struct FadeCopyData {
  BattleAnimCommonData common;
  BattlerSpriteInfo sprites[4];
  s32 count;
  PaletteFadeContext *fade;
};

void BattleAnimTask_FadeVoskelSprite(SysTask *task, void *param) {
  auto *d = (FadeCopyData *)param;
  if (PaletteFadeContext_IsActive(d->fade)) return;
  // Freed while the block still holds the pointer to it, before the block goes to EndTask.
  PaletteFadeContext_Free(d->fade);
  BattleAnimFuncs_EndTask(d->common.system, task, d);
}

struct PixelateData {
  BattleAnimCommonData common;
  ManagedSprite *copy;
  s16 step;
  s32 width;
  s32 height;
  s32 end;
};

void BattleAnimTask_PixelateVoskelSprite(SysTask *task, void *param) {
  auto *d = (PixelateData *)param;
  // Tested before stepping, so the run that reaches the end size still sets and draws it, and the
  // task ends on the next.
  if (d->width == d->end || d->height == d->end) {
    BattleAnimFuncs_EndTask(d->common.system, task, d);
    return;
  }
  // A step that would touch or pass the end lands on it exactly: a size of 2 with a step of 4 goes
  // 6, 10, 14, 15. The width decides for both.
  const s32 next = d->width + d->step;
  if (d->step < 0 ? next <= 0 : next >= 15)
    d->width = d->height = d->end;
  else
    d->width += d->step, d->height += d->step;
  ManagedSprite_TickFrame(d->copy);
  // This size is one setting shared by the mosaic sprites of the display; the mosaic flag on the
  // copy makes it take part.
  G2_SetOBJMosaicSize((u32)d->width, (u32)d->height);
  if (d->common.copySpriteManager) SpriteSystem_DrawSprites(d->common.copySpriteManager);
}

}  // namespace

SysTask *BattleAnimScriptFunc_FadeBattlerSprite(BattleAnimSystem *system) {
  u32 battler;
  if (!FadeRoleBattler(system, (u32)Var(system, 0), &battler)) return nullptr;
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, battler);
  if (!sprite) return nullptr;
  auto *d = (FadeBattlerData *)BattleAnimUtil_Alloc(system, sizeof(FadeBattlerData));
  if (!d) return nullptr;
  *d = {system, sprite, 0, Var(system, 1), Var(system, 2), Var(system, 3), Var(system, 4), Var(system, 5)};
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_FadeBattlerSprite, d);
}

SysTask *BattleAnimScriptFunc_ScaleVoskelSprite(BattleAnimSystem *system) {
  const s32 onDefender = Var(system, 0);
  const u32 battler = onDefender ? BattleAnimSystem_GetDefender(system) : BattleAnimSystem_GetAttacker(system);
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, battler);
  ManagedSprite *copy = BattleAnimSystem_GetVoskelSprite(system, (u32)Var(system, 7));
  // Both are needed: the battler's sprite gives the ground line, and the copy, picked by variable
  // 7, is what gets scaled.
  if (!sprite || !copy) return nullptr;
  auto *d = (ScaleCopyData *)BattleAnimUtil_Alloc(system, sizeof(ScaleCopyData));
  if (!d) return nullptr;
  d->system = system;
  d->copyManager = BattleAnimSystem_GetVoskelSpriteManager(system);
  // The height lift is taken out of y, which leaves the line that the copy's steps are anchored
  // to.
  d->groundY = (s16)(Attr(sprite, VOSKEL_SPRITE_ATTR_Y) - Attr(sprite, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT));
  d->spriteOffset = (s16)BattleAnimSystem_GetBattlerSpriteOffset(system, battler);
  d->copy = copy;
  for (u32 i = 0; i < 6; i++) d->vars[i] = Var(system, i + 1);
  ManagedSprite_SetPriority(copy, 100);
  ManagedSprite_SetExplicitPriority(copy, 1);
  ManagedSprite_SetExplicitOamMode(copy, 1);
  ManagedSprite_SetAffineOverwriteMode(copy, 2);
  // The two weights add up to 16, so a variable 1 of 10 gives 10 and 6.
  BattleAnimUtil_SetSpriteBgBlending(system, d->vars[0], 16 - d->vars[0]);
  d->mirrored = BattleAnimSystem_ShouldBattlerSpriteBeFlipped(system, onDefender != 0) == 1;
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_ScaleVoskelSprite, d);
}

SysTask *BattleAnimScriptFunc_ScaleBattlerSprite(BattleAnimSystem *system) {
  const u32 role = (u32)Var(system, 0);
  VoskelSprite *sprite = nullptr;
  // Roles with 0x100 go through the gathered sprites and type flags through a battler number.
  // Other values leave the sprite null and start nothing, without a report.
  switch (role) {
    case 0x102:
    case 0x104:
    case 0x108:
    case 0x110: {
      BattlerSpriteInfo sprites[4] = {};
      s32 count = 0;
      BattleAnimUtil_GetBattlerSprites(system, role, sprites, &count);
      if (count > 0) sprite = sprites[0].battlerSprite;
      break;
    }
    case 0x802:
    case 0x804:
    case 0x808:
    case 0x810: sprite = BattleAnimSystem_GetBattlerSprite(system, BattleAnimFuncs_BattlerOfTypeFlag(system, role)); break;
    default: break;
  }
  if (!sprite) return nullptr;
  auto *d = (ScaleBattlerData *)BattleAnimUtil_Alloc(system, sizeof(ScaleBattlerData));
  if (!d) return nullptr;
  d->system = system;
  d->sprite = sprite;
  // Read before the first step, because the anchoring moves y from then on.
  d->groundY = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_Y);
  d->anchorOffset = (s16)(Attr(sprite, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT) + 16);
  for (u32 i = 1; i < 8; i++) d->vars[i] = Var(system, i);
  // Variable 6 packs both: 0x00080002 is a hold of 8 runs and 2 cycles.
  d->hold = High(d->vars[6]);
  d->cycles = Low(d->vars[6]);
  SysTask *task = BattleAnimFuncs_StartTask(system, BattleAnimTask_ScaleBattlerSprite, d);
  // The first leg starts in the frame of the call. This run only goes from state 0 to 1, so the
  // task cannot have ended before it is returned.
  if (task) BattleAnimTask_ScaleBattlerSprite(task, d);
  return task;
}

SysTask *BattleAnimScriptFunc_ShakeAndScaleAttacker(BattleAnimSystem *system) { return StartShakeScale(system, false); }
SysTask *BattleAnimScriptFunc_ShakeAndScaleAttacker2(BattleAnimSystem *system) { return StartShakeScale(system, true); }

SysTask *BattleAnimScriptFunc_AlphaFadeVoskelSprite(BattleAnimSystem *system) {
  auto *d = (AlphaFadeCopyData *)BattleAnimUtil_Alloc(system, sizeof(AlphaFadeCopyData));
  if (!d) return nullptr;
  d->system = system;
  d->copyManager = BattleAnimSystem_GetVoskelSpriteManager(system);
  const s32 mask = Var(system, 0);
  // Bit i picks copy i, so a mask of 5 sets copies 0 and 2. A bit whose copy does not exist is
  // passed over.
  for (u32 i = 0; i < 4; i++)
    if (mask & (1 << i))
      if (ManagedSprite *copy = BattleAnimSystem_GetVoskelSprite(system, i)) ManagedSprite_SetExplicitOamMode(copy, 1);
  // Sets the start weights before the fade's first step. The fade then takes one weight from
  // variable 1 to 2 and the other from 3 to 4.
  BattleAnimUtil_SetSpriteBgBlending(system, Var(system, 1), Var(system, 3));
  // The fade's own task writes into the block: it starts only once the
  // task that frees the block after it does.
  SysTask *task = BattleAnimFuncs_StartTask(system, BattleAnimTask_AlphaFadeVoskelSprite, d);
  // Without a task nothing would watch the fade or stop it, so it is not started.
  if (!task) return nullptr;
  AlphaFadeContext_Init(&d->fade, (s16)Var(system, 1), (s16)Var(system, 2), (s16)Var(system, 3), (s16)Var(system, 4),
                        (u16)Var(system, 5));
  BattleAnimSystem_SetTaskRelease(system, task, [](void *param) {
    auto *data = (AlphaFadeCopyData *)param;
    // Stopping has to come before freeing, because the fade's context lies inside the block.
    AlphaFadeContext_Stop(&data->fade);
    BattleAnimUtil_Free(data);
  });
  return task;
}

SysTask *BattleAnimScriptFunc_FadeVoskelSprite(BattleAnimSystem *system) {
  auto *d = (FadeCopyData *)BattleAnimUtil_Alloc(system, sizeof(FadeCopyData));
  if (!d) return nullptr;
  BattleAnimSystem_GetCommonData(system, &d->common);
  BattleAnimUtil_GetVoskelSprites(system, (u32)Var(system, 0), d->sprites, &d->count);
  ManagedSprite *copy = d->count > 0 ? d->sprites[0].copySprite : nullptr;
  if (copy) {
    // The transfer counts in palettes and the fade in colours, 16 to a palette, so palette 3
    // starts at colour 48.
    const u32 offset = PlttTransfer_GetPlttOffset(Sprite_GetPaletteProxy(copy->sprite), 1);
    d->fade = PaletteFadeContext_New(d->common.paletteData, BattleAnimSystem_GetHeapID(system), 2, (u16)(offset * 16), 16,
                                     (u8)Var(system, 1), (s8)Var(system, 2), (u8)Var(system, 3), (u8)Var(system, 4),
                                     (u16)Var(system, 5), 1100);
  }
  // Null when there was no copy, which relies on a zeroed block, or when the fade could not be
  // made. Either way only the block needs freeing.
  if (!d->fade) {
    BattleAnimUtil_Free(d);
    return nullptr;
  }
  // Frees the fade first, as its pointer is read from the block. The same function serves a failed
  // start and is registered for the running task.
  auto release = [](void *param) {
    auto *data = (FadeCopyData *)param;
    PaletteFadeContext_Free(data->fade);
    BattleAnimUtil_Free(data);
  };
  SysTask *task = BattleAnimSystem_StartAnimTask(system, BattleAnimTask_FadeVoskelSprite, d);
  if (!task) release(d);
  else BattleAnimSystem_SetTaskRelease(system, task, release);
  return task;
}

SysTask *BattleAnimScriptFunc_PixelateVoskelSprite(BattleAnimSystem *system) {
  ManagedSprite *copy = BattleAnimSystem_GetVoskelSprite(system, (u32)Var(system, 0));
  if (!copy) return nullptr;
  auto *d = (PixelateData *)BattleAnimUtil_Alloc(system, sizeof(PixelateData));
  if (!d) return nullptr;
  BattleAnimSystem_GetCommonData(system, &d->common);
  d->copy = copy;
  d->step = (s16)Var(system, 1);
  d->width = Var(system, 2);
  d->height = Var(system, 3);
  // The hardware's mosaic size runs from 0 to 15, so a negative step ends at 0, the plain picture,
  // and a positive one at 15.
  d->end = d->step < 0 ? 0 : 15;
  // A step of 0 never reaches the end: it is there at once.
  if (d->step == 0) d->width = d->height = d->end;
  // Drawing is turned on too, so a copy that was not drawn before shows up with the effect.
  ManagedSprite_SetDrawFlag(copy, TRUE);
  ManagedSprite_SetMosaicFlag(copy, TRUE);
  SysTask *task = BattleAnimFuncs_StartTask(system, BattleAnimTask_PixelateVoskelSprite, d);
  if (task) BattleAnimTask_PixelateVoskelSprite(task, d);
  return task;
}

}  // namespace QZ_NS
