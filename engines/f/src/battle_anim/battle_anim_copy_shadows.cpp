// Routines on the script's creature copies: Confusion's jittering
// translucent copy over the shaking defender, Night Shade's swelling copy
// of the attacker and darkened shaking defender, Faint Attack's copy
// fading round an oval, and Memento's darkened copies stretching up and
// dropping onto the defender. Copies are moved, scaled and shown or
// hidden, never deleted: they are the script's.
#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_task.h"
#include "f/battle_anim_util.h"
#include "f/palette.h"
#include "f/pltt_transfer.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

// Per battler type, whether the partner's copy shows beside Memento's.
QZ_MACHDATA static u16 sMementoPartnerVisibilities[6];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_copy_shadows_sMementoPartnerVisibilities", sMementoPartnerVisibilities, "u16")

namespace {

using namespace anim_task;

// Shared by every routine here that sets a sprite priority, so their copies sort alike.
enum : u32 { kCopyPriority = 100 };

// How far a creature is drawn above its Y attribute. Copies are placed by their drawn height, so
// code that puts one over a battler subtracts this.
s16 Lift(VoskelSprite *s) { return (s16)Attr(s, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT); }

// The palette's slot number rather than its first colour. The callers shift 1 by it to make a
// mask, so slot 3 becomes 8.
u32 PaletteSlot(ManagedSprite *copy) { return PlttTransfer_GetPlttOffset(Sprite_GetPaletteProxy(copy->sprite), 1); }

void DrawCopies(BattleAnimSystem *system) {
  if (SpriteManager *m = BattleAnimSystem_GetVoskelSpriteManager(system)) SpriteSystem_DrawSprites(m);
}

// ---------------------------------------------------------------- confusion

struct ConfusionData {
  BattleAnimSystem *system;
  SpriteManager *manager;
  // 0 while the copy swells, 1 while it shrinks back, and 2 once the task is to end.
  u32 step;
  ShakeContext shake;
  ScaleLerpContext scale;
  ManagedSprite *copy;
  VoskelSprite *defender;
  s16 x, y;
  // Either 1 or -1, changing sign every time the scale is applied.
  s16 jitter;
  s16 lift;
};

// Must run once a frame: it moves the defender and the copy by the same shake offset, and it also
// flips the jitter, so a second call would cancel the alternation.
void ConfusionContext_Apply(ConfusionData *d) {
  const s16 x = (s16)(d->x + d->shake.x), y = (s16)(d->y + d->shake.y);
  SetAttr(d->defender, VOSKEL_SPRITE_ATTR_X, x);
  SetAttr(d->defender, VOSKEL_SPRITE_ATTR_Y, y);
  ManagedSprite_SetPositionXY(d->copy, x, (s16)(y - d->lift));
  float sx, sy;
  ScaleLerpContext_GetAffineScale(&d->scale, &sx, &sy);
  // The jitter widens and narrows the copy by a tenth on alternate frames. At an x scale of 1.2 it
  // is drawn at 1.3 and then at 1.1. The height is left alone.
  ManagedSprite_SetAffineScale(d->copy, sx + 0.1f * d->jitter, sy);
  d->jitter = (s16)-d->jitter;
}

// The scale lerp sets the length of both halves, and the shake's own result is ignored. The end is
// left to the following frame, so the restored defender is drawn once first.
void BattleAnimTask_Confusion(SysTask *task, void *param) {
  auto *d = (ConfusionData *)param;
  if (d->step >= 2) {
    BattleAnimFuncs_EndTask(d->system, task, d);
    return;
  }
  ShakeContext_Update(&d->shake);
  const BOOL scaling = ScaleLerpContext_UpdateXY(&d->scale);
  ConfusionContext_Apply(d);
  if (!scaling) {
    if (d->step == 0) {
      // Starts where the first lerp stopped: width from 1.2 back to 1.0 and height from 1.5 back
      // to 1.0, in 4 steps where the swelling took 7.
      ScaleLerpContext_InitXY(&d->scale, 12, 10, 15, 10, 10, 4);
    } else {
      // Comes after the apply above, so the last shake offset is overwritten and the defender
      // finishes exactly at its resting place.
      SetAttr(d->defender, VOSKEL_SPRITE_ATTR_X, d->x);
      SetAttr(d->defender, VOSKEL_SPRITE_ATTR_Y, d->y);
    }
    d->step++;
  }
  SpriteSystem_DrawSprites(d->manager);
}

// ---------------------------------------------------------------- night shade

struct NightShadeAttackerData {
  BattleAnimSystem *system;
  SpriteManager *manager;
  u32 step;
  // Counts the frames for which the copy is held between fading in and shrinking.
  s32 wait;
  ManagedSprite *copy;
  ScaleLerpContext scale;
  ValueLerpContext value;
  BOOL contest;
};

// The copy fades in at its swollen size, is held, shrinks to life size and is then hidden. The end
// waits for one more frame, so the hidden state is drawn before the task goes.
void BattleAnimTask_NightShadeAttacker(SysTask *task, void *param) {
  auto *d = (NightShadeAttackerData *)param;
  switch (d->step) {
    case 0:
      if (ValueLerpContext_UpdateFX32(&d->value)) {
        // The weights add up to 31, so the lerp ends on 16 and 15. The hardware treats weights
        // above 16 as 16, so the background stays at full strength until the copy is almost
        // completely faded in.
        G2_ChangeBlendAlpha((u32)d->value.data[0], (u32)(31 - d->value.data[0]));
      } else {
        d->wait = 0;
        d->step = 1;
      }
      break;
    case 1:
      // Counts up from 0 and leaves when the count reaches 33, so the copy is held for 33 frames.
      if (++d->wait > 32) d->step = 2;
      break;
    case 2:
      if (ScaleLerpContext_Update(&d->scale)) {
        float x, y;
        ScaleLerpContext_GetAffineScale(&d->scale, &x, &y);
        // In a contest the x scale is negated to mirror the copy, matching the scale written when
        // the routine started.
        ManagedSprite_SetAffineScale(d->copy, d->contest ? -x : x, y);
      } else {
        ManagedSprite_SetDrawFlag(d->copy, FALSE);
        d->step = 3;
      }
      break;
    default: BattleAnimFuncs_EndTask(d->system, task, d); return;
  }
  SpriteSystem_DrawSprites(d->manager);
}

struct NightShadeDefenderData {
  BattleAnimSystem *system;
  u32 step;
  VoskelSprite *defender;
  ManagedSprite *copy;
  // Set when the copy stands in for the hidden defender. If it is clear, the task leaves the copy
  // alone.
  BOOL sameSide;
  ShakeContext shake;
  s16 x, y, lift;
};

// Strength runs from 0 to 16 toward colour 0, which is black, or from 16 to 0 when back is set.
// Without palette data nothing is started.
void FadeCopyPalette(BattleAnimSystem *system, ManagedSprite *copy, bool back) {
  if (PaletteData *p = BattleAnimSystem_GetPaletteData(system))
    PaletteData_StartFade(p, 4, (u16)(1u << PaletteSlot(copy)), 0, back ? 16 : 0, back ? 0 : 16, 0);
}

// Advances the shake by one step and adds it to the resting position, so offsets do not build up.
// The copy gets the same offset, less the lift, and keeps in step with the defender.
void NightShadePlace(NightShadeDefenderData *d) {
  ShakeContext_Update(&d->shake);
  XYTransformContext_ApplyPosOffsetToVren(&d->shake, d->defender, d->x, d->y);
  if (d->sameSide) XYTransformContext_ApplyPosOffsetToSprite(&d->shake, d->copy, d->x, (s16)(d->y - d->lift));
}

// The defender's fade is the clock: step 0 lasts until it is dark and step 1 until it has its
// colours back. The shake goes on through both, and its result is not used.
void BattleAnimTask_NightShadeDefender(SysTask *task, void *param) {
  auto *d = (NightShadeDefenderData *)param;
  BattleAnimSystem *system = d->system;
  const u32 battler = BattleAnimSystem_GetDefender(system);
  switch (d->step) {
    case 0:
      NightShadePlace(d);
      if (VoskelSprite_IsFadeActive(d->defender)) return;
      // The reverse of the fade begun when the routine started, from 16 back to 0. The copy's
      // palette is sent back on the same frame so that the two match.
      VoskelSprite_StartFade(d->defender, 16, 0, 0, 0);
      if (d->sameSide) FadeCopyPalette(system, d->copy, true);
      d->step = 1;
      return;
    case 1:
      NightShadePlace(d);
      if (VoskelSprite_IsFadeActive(d->defender)) return;
      // Undoes the last shake offset, which was still applied a moment ago.
      SetAttr(d->defender, VOSKEL_SPRITE_ATTR_X, d->x);
      SetAttr(d->defender, VOSKEL_SPRITE_ATTR_Y, d->y);
      if (d->sameSide) {
        // The same test as when the defender was hidden. A battler that is out of reach, and so
        // was not hidden by this routine, is not made visible by it either.
        if (!BattleAnimSystem_IsBattlerSemiInvulnerable(system, battler)) SetAttr(d->defender, VOSKEL_SPRITE_ATTR_HIDE, 0);
        ManagedSprite_SetPositionXY(d->copy, d->x, (s16)(d->y - d->lift));
      }
      d->step = 2;
      return;
    default: BattleAnimFuncs_EndTask(system, task, d); return;
  }
}

// ---------------------------------------------------------------- faint attack

struct FaintAttackData {
  BattleAnimSystem *system;
  SpriteManager *manager;
  u32 step;
  s32 wait;
  VoskelSprite *attacker;
  ManagedSprite *copy;
  s16 x, y;
  RevolutionContext circle;
  AlphaFadeContext fade;
  s16 lift;
};

// Both the normal end and the release callback use this. The fade is stopped before the record
// that contains its context is freed.
void FaintAttackFree(void *param) {
  AlphaFadeContext_Stop(&((FaintAttackData *)param)->fade);
  BattleAnimUtil_Free(param);
}

// The copy circles while the fade begun at the start thins it out. After a pause the copy fades
// back in, and once that is over the real attacker is shown again.
void BattleAnimTask_FaintAttack(SysTask *task, void *param) {
  auto *d = (FaintAttackData *)param;
  switch (d->step) {
    case 0:
      if (!RevolutionContext_UpdateAndApplyToSprite(&d->circle, d->x, (s16)(d->y - d->lift), d->copy))
        d->wait = 16, d->step = 1;
      break;
    case 1:
      // Starting from 16, the count is 15 to 0 on the next 16 frames and each of them stops here.
      // The following frame reaches -1 and goes on.
      if (--d->wait >= 0) break;
      // Reuses the same context with the weights the other way round: the copy goes from 0 to 16
      // as the background goes from 16 to 0.
      AlphaFadeContext_Init(&d->fade, 0, 16, 16, 0, 32);
      d->step = 2;
      break;
    case 2:
      if (!AlphaFadeContext_IsDone(&d->fade)) break;
      ManagedSprite_SetDrawFlag(d->copy, TRUE);
      // The attacker was hidden when the routine started. Without this it would stay hidden after
      // the animation.
      SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_HIDE, 0);
      d->step = 3;
      break;
    default:
      BattleAnimSystem_EndAnimTask(d->system, task);
      FaintAttackFree(d);
      return;
  }
  SpriteSystem_DrawSprites(d->manager);
}

// ---------------------------------------------------------------- memento

struct MementoData {
  BattleAnimSystem *system;
  SpriteManager *manager;
  u32 step;
  s32 wait;
  // The attacker's sprite offset, used with copyY to keep its copy anchored while it stretches.
  s16 offset;
  s16 copyY;
  ManagedSprite *attackerCopy;
  ManagedSprite *defenderCopy;
  ManagedSprite *partners[2];
  ScaleLerpContext scale;
  // Drives the attacker copy's width alone during the thinning. scale goes on supplying the
  // height.
  ScaleLerpContext thin;
  PosLerpContext drop;
  // Progress within step 2 or step 4. The attacker and defender parts share it along with counter,
  // so each init function resets both.
  u32 phase;
  s32 counter;
  AlphaFadeContext fade;
  PaletteData *paletteData;
  BOOL attackerMirrored;
  BOOL defenderMirrored;
};

void MementoFree(void *param) {
  AlphaFadeContext_Stop(&((MementoData *)param)->fade);
  BattleAnimUtil_Free(param);
}

// Blends the copy's palette with black at strength 8, half of the full 16 used by the fades above.
// Without palette data the copy keeps its colours.
void MementoContext_BlendSprite(MementoData *d, ManagedSprite *copy) {
  if (d->paletteData) PaletteData_BlendMulti(d->paletteData, 2, (u16)(1u << PaletteSlot(copy)), 8, 0);
}

// The scale written, mirrored with its battler; the attacker's from its feet.
void WriteScale(MementoData *d, ManagedSprite *copy, const ScaleLerpContext &scale, s16 scaleX, bool anchor) {
  // The copy's identity chooses the mirroring: anything other than the attacker's copy takes the
  // defender's flag.
  const bool mirrored = copy == d->attackerCopy ? d->attackerMirrored : d->defenderMirrored;
  // Scales are held in 256ths, so 256 is 1.0 and 512 is 2.0. The width is passed separately
  // because the thinning takes it from another lerp than the height.
  const float x = scaleX / 256.0f, y = scale.y / 256.0f;
  ManagedSprite_SetAffineScale(copy, mirrored ? -x : x, y);
  if (anchor) BattleAnimUtil_SetSpriteAnchoredPosition(copy, d->copyY, d->offset, scale.data[4], 0);
}

u8 TypeOf(BattleAnimSystem *system, u32 battler) { return BattleAnimUtil_GetBattlerType(system, battler); }

// The range test comes first because the table has six entries. A type beyond 5 counts as not
// shown.
BOOL PartnerShown(u8 type) { return type < 6 && sMementoPartnerVisibilities[type]; }

// The first lerp keeps the width at 1.0 and takes the height from 1.0 to 2.0 in 8 steps. The
// second, used afterwards, narrows from 1.0 to 0.1 in 4.
void MementoContext_InitAttacker(MementoData *d) {
  ScaleLerpContext_InitXY(&d->scale, 10, 10, 10, 20, 10, 8);
  ScaleLerpContext_Init(&d->thin, 10, 10, 1, 4);
  d->phase = 0, d->counter = 6;
  ManagedSprite_SetDrawFlag(d->partners[0], PartnerShown(TypeOf(d->system, BattleAnimSystem_GetAttacker(d->system))));
  ManagedSprite_SetDrawFlag(d->attackerCopy, TRUE);
  WriteScale(d, d->attackerCopy, d->scale, d->scale.x, false);
  MementoContext_BlendSprite(d, d->attackerCopy);
}

// Returns true once the copy is gone. Phase 0 stretches it upward from its feet, and phase 1
// narrows it at full height until it is hidden.
bool MementoContext_UpdateAttacker(MementoData *d) {
  switch (d->phase) {
    case 0:
      ScaleLerpContext_UpdateXY(&d->scale);
      WriteScale(d, d->attackerCopy, d->scale, d->scale.x, true);
      // From 6, the count falls below 0 on the seventh call, so the stretch gets seven updates.
      // The new lerp then holds the height at 2.0.
      if (--d->counter < 0) {
        ScaleLerpContext_InitXY(&d->scale, 10, 1, 20, 20, 10, 4);
        d->phase = 1;
      }
      return false;
    case 1: {
      ScaleLerpContext_UpdateXY(&d->scale);
      // Ends the phase when the width has no step left. The height's lerp is updated just before,
      // so the anchoring below uses its current values.
      if (ScaleLerpContext_Update(&d->thin)) {
        WriteScale(d, d->attackerCopy, d->scale, d->thin.x, true);
        return false;
      }
      ManagedSprite_SetDrawFlag(d->partners[0], FALSE);
      ManagedSprite_SetDrawFlag(d->attackerCopy, FALSE);
      d->phase = 2;
      return true;
    }
    default: return true;
  }
}

// Reads the position given to the copy at the start as its landing point, and starts the drop 64
// pixels above it. The copy begins tall and thin, at 0.2 by 2.0, and ends at life size.
void MementoContext_InitDefender(MementoData *d) {
  s16 px, py;
  ManagedSprite_GetPositionXY(d->defenderCopy, &px, &py);
  PosLerpContext_Init(&d->drop, px, px, (s16)(py - 64), py, 8);
  ScaleLerpContext_InitXY(&d->scale, 2, 10, 20, 10, 10, 8);
  WriteScale(d, d->defenderCopy, d->scale, d->scale.x, false);
  // Moves the copy up before its draw flag is set below, so it is not seen at the landing point
  // first. This also uses one of the eight drop steps.
  PosLerpContext_UpdateAndApplyToSprite(&d->drop, d->defenderCopy);
  d->phase = 0, d->counter = 6;
  ManagedSprite_SetDrawFlag(d->partners[1], PartnerShown(TypeOf(d->system, BattleAnimSystem_GetDefender(d->system))));
  ManagedSprite_SetDrawFlag(d->defenderCopy, TRUE);
  MementoContext_BlendSprite(d, d->defenderCopy);
}

// Falls first and widens afterwards, returning true when the scale lerp has finished.
bool MementoContext_UpdateDefender(MementoData *d) {
  switch (d->phase) {
    case 0:
      PosLerpContext_UpdateAndApplyToSprite(&d->drop, d->defenderCopy);
      // Seven calls pass before the count goes below 0. With the step used by the init function,
      // that makes the eight steps given to the drop.
      if (--d->counter < 0) d->phase = 1;
      return false;
    case 1:
      PosLerpContext_UpdateAndApplyToSprite(&d->drop, d->defenderCopy);
      if (ScaleLerpContext_UpdateXY(&d->scale)) {
        WriteScale(d, d->defenderCopy, d->scale, d->scale.x, false);
        return false;
      }
      d->phase = 2;
      return true;
    default: return true;
  }
}

// Steps 0 and 1 fade the blend in, 2 stretches the attacker's copy away, 3 pauses, 4 drops the
// defender's copy, and 5 fades the blend out. Both halves share scale, phase and counter, so the
// defender's part must not be set up until the attacker's is over.
void BattleAnimTask_Memento(SysTask *task, void *param) {
  auto *d = (MementoData *)param;
  switch (d->step) {
    case 0:
      // Sets the weights from which the fade below starts. They then move from 0 and 16 to 8 and
      // 8, half and half.
      BattleAnimUtil_SetSpriteBgBlending(d->system, 0, 16);
      AlphaFadeContext_Init(&d->fade, 0, 8, 16, 8, 8);
      d->step = 1;
      break;
    case 1:
      if (!AlphaFadeContext_IsDone(&d->fade)) break;
      MementoContext_InitAttacker(d);
      d->step = 2;
      break;
    case 2:
      if (MementoContext_UpdateAttacker(d)) d->wait = 2, d->step = 3;
      break;
    case 3:
      // With wait set to 2, two frames stop here and the third sets up the defender's copy.
      if (--d->wait >= 0) break;
      MementoContext_InitDefender(d);
      d->step = 4;
      break;
    case 4:
      if (!MementoContext_UpdateDefender(d)) break;
      // The first fade run backwards: the copies' weight returns to 0 and the background's to 16.
      AlphaFadeContext_Init(&d->fade, 8, 0, 8, 16, 8);
      d->step = 5;
      break;
    case 5:
      if (AlphaFadeContext_IsDone(&d->fade)) d->step = 6;
      break;
    default:
      BattleAnimSystem_EndAnimTask(d->system, task);
      MementoFree(d);
      return;
  }
  SpriteSystem_DrawSprites(d->manager);
}

// Puts a copy over its battler but leaves it hidden. The attacker and defender parts show their
// own copy when its turn comes.
void CopyAt(ManagedSprite *copy, VoskelSprite *battler) {
  ManagedSprite_SetPriority(copy, kCopyPriority);
  ManagedSprite_SetExplicitPriority(copy, 1);
  ManagedSprite_SetPositionXY(copy, (s16)Attr(battler, VOSKEL_SPRITE_ATTR_X),
                              (s16)(Attr(battler, VOSKEL_SPRITE_ATTR_Y) - Lift(battler)));
  ManagedSprite_SetDrawFlag(copy, FALSE);
  ManagedSprite_SetExplicitOamMode(copy, GX_OAM_MODE_XLU);
  ManagedSprite_SetAffineOverwriteMode(copy, 2);
}

template <typename T>
static T *NewShadow(BattleAnimSystem *system, bool ready) {
  // The callers pass whether everything they need was found. If not, nothing is allocated, and a
  // null result covers both that and a failed allocation.
  T *d = ready ? NewRecord<T>(system) : nullptr;
  // The record is cleared before system is stored. The other way round, the clearing would wipe
  // the pointer.
  if (d) *d = {}, d->system = system;
  return d;
}

}  // namespace

SysTask *BattleAnimScriptFunc_Confusion(BattleAnimSystem *system) {
  VoskelSprite *defender = DefenderSprite(system);
  ManagedSprite *copy = BattleAnimSystem_GetVoskelSprite(system, 0);
  auto *d = NewShadow<ConfusionData>(system, defender && copy);
  if (!d) return nullptr;
  d->manager = BattleAnimSystem_GetVoskelSpriteManager(system);
  d->defender = defender, d->copy = copy;
  d->x = (s16)Attr(defender, VOSKEL_SPRITE_ATTR_X), d->y = (s16)Attr(defender, VOSKEL_SPRITE_ATTR_Y);
  d->lift = Lift(defender);
  ShakeContext_Init(&d->shake, 2, 0, 1, 6);
  ManagedSprite_SetExplicitOamMode(copy, GX_OAM_MODE_XLU);
  ManagedSprite_SetAffineOverwriteMode(copy, 2);
  ManagedSprite_SetPriority(copy, kCopyPriority);
  ManagedSprite_SetExplicitPriority(copy, 1);
  // Width from 1.0 to 1.2 and height from 1.0 to 1.5 in 7 steps. The task's second lerp starts
  // from these same end values.
  ScaleLerpContext_InitXY(&d->scale, 10, 12, 10, 15, 10, 7);
  d->jitter = 1;
  BattleAnimUtil_SetSpriteBgBlending(system, 28, 15);
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_Confusion, d);
}

SysTask *BattleAnimScriptFunc_NightShadeAttacker(BattleAnimSystem *system) {
  ManagedSprite *copy = BattleAnimSystem_GetVoskelSprite(system, 0);
  auto *d = NewShadow<NightShadeAttackerData>(system, copy != nullptr);
  if (!d) return nullptr;
  d->manager = BattleAnimSystem_GetVoskelSpriteManager(system);
  d->copy = copy;
  d->contest = BattleAnimSystem_IsContest(system);
  ScaleLerpContext_Init(&d->scale, 14, 10, 10, 8);
  // The copy's blend weight, from 0 to 16 in 8 steps.
  ValueLerpContext_InitFX32(&d->value, 0, 16, 8);
  ManagedSprite_SetExplicitOamMode(copy, GX_OAM_MODE_XLU);
  BattleAnimUtil_SetSpriteBgBlending(system, 0, 31);
  ManagedSprite_SetAffineOverwriteMode(copy, 2);
  // Writes 1.4 by hand because the task does not apply its scale lerp until step 2. Without it the
  // copy would fade in at another size and jump when the shrinking began.
  ManagedSprite_SetAffineScale(copy, d->contest ? -1.4f : 1.4f, 1.4f);
  ManagedSprite_SetPriority(copy, kCopyPriority);
  ManagedSprite_SetExplicitPriority(copy, 1);
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_NightShadeAttacker, d);
}

SysTask *BattleAnimScriptFunc_NightShadeDefender(BattleAnimSystem *system) {
  const u32 battler = BattleAnimSystem_GetDefender(system);
  VoskelSprite *defender = BattleAnimSystem_GetBattlerSprite(system, battler);
  ManagedSprite *copy = BattleAnimSystem_GetVoskelSprite(system, 1);
  auto *d = NewShadow<NightShadeDefenderData>(system, defender && copy);
  if (!d) return nullptr;
  d->defender = defender, d->copy = copy;
  d->x = (s16)Attr(defender, VOSKEL_SPRITE_ATTR_X), d->y = (s16)Attr(defender, VOSKEL_SPRITE_ATTR_Y);
  d->lift = Lift(defender);
  ShakeContext_Init(&d->shake, 4, 0, 1, 4);
  d->shake.x = (s16)(d->shake.x + BattleAnimUtil_GetTransformDirectionX(system, battler));
  // The task is started before anything is faded or hidden. If that fails, the defender has not
  // been changed and needs no repair.
  SysTask *task = BattleAnimFuncs_StartTask(system, BattleAnimTask_NightShadeDefender, d);
  if (!task) return nullptr;
  VoskelSprite_StartFade(defender, 0, 16, 0, 0);
  const u8 a = TypeOf(system, BattleAnimSystem_GetAttacker(system)), t = TypeOf(system, battler);
  // For these pairs of battler types the copy replaces the defender: it is darkened, moved by the
  // task, and the real creature is hidden. For other pairs the defender itself is seen shaking.
  if ((a == 2 && t == 4) || (a == 5 && t == 3)) {
    FadeCopyPalette(system, copy, false);
    d->sameSide = TRUE;
    if (!BattleAnimSystem_IsBattlerSemiInvulnerable(system, battler)) SetAttr(defender, VOSKEL_SPRITE_ATTR_HIDE, 1);
  }
  return task;
}

SysTask *BattleAnimScriptFunc_FaintAttack(BattleAnimSystem *system) {
  VoskelSprite *attacker = AttackerSprite(system);
  ManagedSprite *copy = BattleAnimSystem_GetVoskelSprite(system, 0);
  auto *d = NewShadow<FaintAttackData>(system, attacker && copy);
  if (!d) return nullptr;
  d->manager = BattleAnimSystem_GetVoskelSpriteManager(system);
  d->attacker = attacker, d->copy = copy;
  // The centre of the oval lies 8 pixels below the attacker's own position, before the lift is
  // taken off.
  d->x = (s16)Attr(attacker, VOSKEL_SPRITE_ATTR_X), d->y = (s16)(Attr(attacker, VOSKEL_SPRITE_ATTR_Y) + 8);
  d->lift = Lift(attacker);
  SysTask *task = BattleAnimSystem_StartAnimTask(system, BattleAnimTask_FaintAttack, d);
  if (!task) {
    BattleAnimUtil_Free(d);
    return nullptr;
  }
  BattleAnimSystem_SetTaskRelease(system, task, FaintAttackFree);
  ManagedSprite_SetExplicitOamMode(copy, GX_OAM_MODE_XLU);
  // Done after the task exists, since it is the task that shows the attacker again.
  SetAttr(attacker, VOSKEL_SPRITE_ATTR_HIDE, 1);
  RevolutionContext_InitOvalRevolutions(&d->circle, 2, 16);
  d->circle.data[2] *= BattleAnimUtil_GetTransformDirectionX(system, BattleAnimSystem_GetAttacker(system));
  BattleAnimUtil_SetSpriteBgBlending(system, 16, 0);
  // Fades the copy from 16 to 0 over 32 frames while it circles. The release function is already
  // registered, so an early stop also ends this fade.
  AlphaFadeContext_Init(&d->fade, 16, 0, 0, 16, 32);
  DrawCopies(system);
  return task;
}

SysTask *BattleAnimScriptFunc_Memento(BattleAnimSystem *system) {
  VoskelSprite *attacker = AttackerSprite(system), *defender = DefenderSprite(system);
  ManagedSprite *copies[4];
  for (u32 i = 0; i < 4; i++) copies[i] = BattleAnimSystem_GetVoskelSprite(system, i);
  // Needs both creatures and all four copies, the partners' included, so the code below and the
  // task use them without null tests.
  auto *d = NewShadow<MementoData>(system, attacker && defender && copies[0] && copies[1] && copies[2] && copies[3]);
  if (!d) return nullptr;
  d->manager = BattleAnimSystem_GetVoskelSpriteManager(system);
  d->paletteData = BattleAnimSystem_GetPaletteData(system);
  d->offset = (s16)BattleAnimSystem_GetBattlerSpriteOffset(system, BattleAnimSystem_GetAttacker(system));
  // The lift is already taken off, so this is the height at which CopyAt places the attacker's
  // copy.
  d->copyY = (s16)(Attr(attacker, VOSKEL_SPRITE_ATTR_Y) - Lift(attacker));
  d->attackerCopy = copies[0], d->defenderCopy = copies[1], d->partners[0] = copies[2], d->partners[1] = copies[3];
  CopyAt(copies[0], attacker);
  CopyAt(copies[1], defender);
  ManagedSprite_SetAffineTranslation(copies[1], 0, 40);
  d->attackerMirrored = BattleAnimSystem_ShouldBattlerSpriteBeFlipped(system, 0) == 1;
  d->defenderMirrored = BattleAnimSystem_ShouldBattlerSpriteBeFlipped(system, 1) == 1;
  ManagedSprite_SetDrawFlag(copies[2], FALSE);
  ManagedSprite_SetDrawFlag(copies[3], FALSE);
  SysTask *task = BattleAnimSystem_StartAnimTask(system, BattleAnimTask_Memento, d);
  // This way of starting leaves the record with the caller when it fails, so it is freed here. No
  // fade has been started yet, so a plain free is enough.
  if (!task) {
    BattleAnimUtil_Free(d);
    return nullptr;
  }
  BattleAnimSystem_SetTaskRelease(system, task, MementoFree);
  return task;
}

}  // namespace QZ_NS
