// Effect sprites that travel or swell: a spinning spear thrown on an arc
// at the defender, a wave that rises from the ground, swells and collapses
// as the blend crosses over, and two items that fall, swap places five
// times on arcs and fade while the attacker bounces.
#include <cstdio>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/asset.h"

#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_task.h"
#include "f/battle_anim_util.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

namespace {

enum : u32 { kTrickBounces = 3, kTrickExchanges = 5 };

// Per bounce: x scale from, to, y scale from, to (percent) and steps; then
// per exchange the arc factors of item 0 and item 1.
struct TrickCupScales {
  u8 bounces[kTrickBounces][5];
  s8 arcs[kTrickExchanges][2];
};

}  // namespace

// Both members are made of single bytes, 15 for the bounces and 10 for the arcs, so the 25 bytes
// have no padding. A wider member would change the layout the asset has to match.
QZ_MACHDATA static TrickCupScales sTrickCupScales;
QZ_ASSET(QZ_GAME_CODE, "battle_anim_thrown_sprites_sTrickCupScales", sTrickCupScales, "u8")

namespace {

using namespace anim_task;

s32 Var(BattleAnimSystem *system, u32 index) { return BattleAnimSystem_GetScriptVar(system, index); }

// Whole pixels to fx32, which has 12 fraction bits: 40 becomes 163840. The shift is done unsigned
// so that a negative height keeps its bit pattern without shifting a signed value.
FX_fx32 Pixels(s32 v) { return (FX_fx32)((u32)v << 12); }

// ---------------------------------------------------------------- icicle spear

enum : s32 { kSpinSteps = 10, kSpinFrom = 3640, kSpinFromBack = 0x3FFF, kSpinTo = 23665 };

// Lives for one throw. path and arc together place the spear, while spin runs on its own count of
// kSpinSteps, so flight and rotation need not end on the same frame.
struct IcicleSpearData {
  s32 steps;
  s32 height;
  s16 offsetX;
  s16 offsetY;
  BattleAnimCommonData common;
  ManagedSprite *spear;
  VoskelSprite *attacker;
  s16 attackerX;
  s16 attackerY;
  VoskelSprite *defender;
  s16 defenderX;
  s16 defenderY;
  XYTransformContext path;
  XYTransformContext arc;
  ValueLerpContext spin;
};

// Each run moves the spear one step along the arc. Once the arc has no step left, the spear is
// deleted while the record that points to it is still held, and nothing reads d after End.
void BattleAnimTask_IcicleSpearSprite(SysTask *task, void *param) {
  auto *d = (IcicleSpearData *)param;
  if (!XYTransformContext_UpdateAndApplyParabolic(&d->path, &d->arc, d->spear)) {
    Sprite_DeleteAndFreeResources(d->spear);
    End(d->common.system, task, d);
    return;
  }
  // The rotation is written only while the spin still advances, so on a flight longer than the
  // spin the spear keeps its last angle. The u16 cast wraps negative angles: -23665 becomes 41871.
  if (ValueLerpContext_Update(&d->spin)) ManagedSprite_SetAffineZRotation(d->spear, (u16)d->spin.data[0]);
  ManagedSprite_TickFrame(d->spear);
  SpriteSystem_DrawSprites(d->common.effectSpriteManager);
}

// ---------------------------------------------------------------- surf

enum : u32 { kSurfSwellSteps = 12, kSurfWait = 4, kSurfGround = 16 };

// a and b are the two blend weights, each kept between its own floor and ceiling. wave is not a
// third sprite but an alias of one entry in sprites, so it must not be deleted separately.
struct SurfData {
  u8 a;
  u8 b;
  u8 aFloor;
  u8 bCeiling;
  u8 aCeiling;
  u8 bFloor;
  // 1 or -1, multiplied into every x scale; -1 mirrors the wave. The y scales are never multiplied
  // by it.
  s16 direction;
  s16 waveX;
  s16 waveY;
  BattleAnimCommonData common;
  ManagedSprite *wave;
  ManagedSprite *sprites[2];
  s32 frame;
  ScaleLerpContext scale;
};

// The wave's y with its foot on the base line at the scale's height.
void SurfGround(SurfData *d) {
  // Reads the scale as it stands now, so call it after the scale has been updated and applied.
  // waveY itself never changes, which keeps the foot in place while the height does.
  BattleAnimUtil_SetSpriteAnchoredPosition(d->wave, d->waveY, kSurfGround, d->scale.data[4], 0);
}

// The script's slots 0 and 1 are the routine's to delete; the slots forget them.
void SurfDeleteSprites(SurfData *d) {
  BattleAnimSystem *system = d->common.system;
  for (u32 i = 0; i < 2; i++) {
    if (!d->sprites[i]) continue;
    // Clear the slot only if it still holds this sprite. Leaving it would keep a pointer to a
    // deleted sprite, and clearing it blindly could drop a different sprite put there since.
    if (system->sprites[i] == d->sprites[i]) system->sprites[i] = nullptr;
    Sprite_DeleteAndFreeResources(d->sprites[i]);
    d->sprites[i] = nullptr;
  }
}

// States 0 and 1 swell the wave, 2 holds it, 3 collapses it, and the default state cleans up. A
// run that finds a scale finished only switches state, so the wave is drawn once more unchanged.
void BattleAnimTask_Surf(SysTask *task, void *param) {
  auto *d = (SurfData *)param;
  const s16 dir = d->direction;
  switch (d->common.state) {
    case 0:
      // The wave narrows from 100 to 60 percent while it grows from 5 to 150 percent in height.
      // With direction -1 the x range is -100 to -60.
      ScaleLerpContext_InitXY(&d->scale, (s16)(dir * 100), (s16)(dir * 60), 5, 150, 100, kSurfSwellSteps);
      d->common.state = 1;
      break;
    case 1:
      if (ScaleLerpContext_UpdateXY(&d->scale)) {
        ScaleLerpContext_ApplyToSprite(&d->scale, d->wave);
        SurfGround(d);
        // The weights move by one per scale update, so the number of updates, not only the limits,
        // decides how far the blend gets.
        if (d->a < d->aCeiling) d->a++;
        if (d->b > d->bFloor) d->b--;
        G2_ChangeBlendAlpha(d->a, d->b);
      } else {
        // Starts from the 60 and 150 percent where the swell ended, so there is no jump. It is set
        // up before the wait, and state 2 leaves it untouched.
        ScaleLerpContext_InitXY(&d->scale, (s16)(dir * 60), (s16)(dir * 150), 150, 10, 100, kSurfSwellSteps);
        d->common.state = 2;
      }
      break;
    case 2:
      // Counts before comparing, so the fourth run in this state is the one that moves on.
      if (++d->frame >= (s32)kSurfWait) {
        d->frame = 0;
        d->common.state = 3;
      }
      break;
    case 3:
      if (ScaleLerpContext_UpdateXY(&d->scale)) {
        ScaleLerpContext_ApplyToSprite(&d->scale, d->wave);
        if (d->a > d->aFloor) d->a--;
        if (d->b < d->bCeiling) d->b++;
        G2_ChangeBlendAlpha(d->a, d->b);
      } else {
        d->common.state = 4;
      }
      break;
    default:
      // Must return without reaching the shared tick and draw below, because wave points to one of
      // the sprites deleted here.
      SurfDeleteSprites(d);
      End(d->common.system, task, d);
      return;
  }
  ManagedSprite_TickFrame(d->wave);
  SpriteSystem_DrawSprites(d->common.effectSpriteManager);
}

// ---------------------------------------------------------------- trick

enum : s32 { kTrickFallLine = 104, kTrickFall = 2, kTrickArc = 40, kTrickSwapSteps = 10, kTrickCrossX = 128,
             kTrickCrossY = 80, kTrickFadeStep = 2, kTrickOpaque = 16 };

struct TrickItem {
  ManagedSprite *sprite;
  XYTransformContext path;
  XYTransformContext arc;
  // Where the current swap must end, taken from the other item's position before either one moves.
  s16 toX;
  s16 toY;
};

struct TrickData {
  u8 state;
  u8 frame;
  u32 a;
  u32 b;
  // Row index into sTrickCupScales, used first for the bounces and then for the exchanges. It is
  // raised when a row is loaded, so it also counts the rows begun.
  u8 k;
  BattleAnimSystem *system;
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
  VoskelSprite *attacker;
  s32 attackerY;
  s32 attackerOffset;
  FX_fx32 arcHeight;
  TrickItem items[2];
  ScaleLerpContext scale;
};

s16 ItemX(const TrickItem &item) {
  s16 x, y;
  ManagedSprite_GetPositionXY(item.sprite, &x, &y);
  return x;
}
s16 ItemY(const TrickItem &item) {
  s16 x, y;
  ManagedSprite_GetPositionXY(item.sprite, &x, &y);
  return y;
}

// Deletes whichever items exist and then the record. It serves the normal end, the failed starts
// and the task's release, so it has to cope with a second item that was never made.
void TrickFree(void *param) {
  auto *d = (TrickData *)param;
  for (TrickItem &item : d->items)
    if (item.sprite) Sprite_DeleteAndFreeResources(item.sprite);
  BattleAnimUtil_Free(d);
}

// Toward `target` by `step`, stopping on it; true once there.
bool StepToward(u32 *value, u32 target, u32 step) {
  // Compares the remaining distance with the step before subtracting, since the values are
  // unsigned. From 1 toward 0 by 2 it lands on 0, where a plain subtraction would wrap to a huge
  // number.
  if (*value > target) *value = *value - target > step ? *value - step : target;
  else if (*value < target) *value = target - *value > step ? *value + step : target;
  return *value == target;
}

// One step of the routine; false once the items are gone.
bool TrickStep(TrickData *d) {
  switch (d->state) {
    case 0: {
      const u8 *e = sTrickCupScales.bounces[d->k];
      ScaleLerpContext_InitXY(&d->scale, e[0], e[1], e[2], e[3], 100, e[4]);
      d->k++;
      d->state = 1;
      return true;
    }
    case 1:
      if (ScaleLerpContext_UpdateXY(&d->scale)) {
        ScaleLerpContext_ApplyToVren(&d->scale, d->attacker);
        // Places the attacker again for its new height from the stored y and offset, so the bounce
        // stretches it without lifting it off its base.
        BattleAnimUtil_SetVoskelSpriteAnchoredPosition(d->attacker, (s16)d->attackerY, (s16)d->attackerOffset,
                                                       d->scale.data[4], 0);
      } else {
        d->state = d->k < kTrickBounces ? 0 : 2;
      }
      return true;
    case 2:
      d->frame = 0;
      // k stands at 3 after the bounces. Without this reset the exchanges would begin at row 3 and
      // only two of the five would run.
      d->k = 0;
      d->state = 3;
      return true;
    case 3:
      // Item 0 alone decides when both stop. From y 54 it moves 2 per run up to 106, the first
      // value past 104; item 1 makes the same 26 moves, from 39 to 91.
      if (ItemY(d->items[0]) <= kTrickFallLine) {
        for (TrickItem &item : d->items) ManagedSprite_OffsetPositionXY(item.sprite, 0, kTrickFall);
      } else {
        d->state = 4;
      }
      return true;
    case 4:
      d->a = kTrickOpaque, d->b = 0;
      G2_ChangeBlendAlpha(d->a, d->b);
      d->state = 5;
      return true;
    case 5:
      d->arcHeight = Pixels(kTrickArc);
      d->state = 6;
      return true;
    case 6: {
      // Both positions are read before either path is set up, as each item's start is the other's
      // goal. The signed factors from the table scale the 40 pixel arc height and can turn an arc
      // the other way.
      const s16 x0 = ItemX(d->items[0]), y0 = ItemY(d->items[0]);
      const s16 x1 = ItemX(d->items[1]), y1 = ItemY(d->items[1]);
      const s8 *arcs = sTrickCupScales.arcs[d->k];
      d->items[0].toX = x1, d->items[0].toY = y1, d->items[1].toX = x0, d->items[1].toY = y0;
      XYTransformContext_InitParabolic(&d->items[0].path, &d->items[0].arc, x0, x1, y0, y1, kTrickSwapSteps,
                                       d->arcHeight * arcs[0]);
      XYTransformContext_InitParabolic(&d->items[1].path, &d->items[1].arc, x1, x0, y1, y0, kTrickSwapSteps,
                                       d->arcHeight * arcs[1]);
      d->k++;
      d->state = 7;
      return true;
    }
    case 7: {
      // The results are gathered with |= so that both items are updated on every run. A
      // short-circuiting test would hold item 1 still while item 0 moves.
      BOOL moving = FALSE;
      for (TrickItem &item : d->items)
        moving |= XYTransformContext_UpdateAndApplyParabolic(&item.path, &item.arc, item.sprite);
      if (moving) return true;
      // The arc's last step can leave a pixel of rounding, which five
      // swaps would add up: each lands on the other's place.
      for (TrickItem &item : d->items) ManagedSprite_SetPositionXY(item.sprite, item.toX, item.toY);
      d->state = d->k >= kTrickExchanges ? 8 : 6;
      return true;
    }
    case 8: {
      // Both steps are taken before the test, so neither weight is skipped. From 16 and 0, moving
      // by 2, the fade takes eight runs.
      const bool a = StepToward(&d->a, 0, kTrickFadeStep), b = StepToward(&d->b, kTrickOpaque, kTrickFadeStep);
      G2_ChangeBlendAlpha(d->a, d->b);
      if (a && b) d->state = 9;
      return true;
    }
    default: return false;
  }
}

void BattleAnimTask_TrickSprite(SysTask *task, void *param) {
  auto *d = (TrickData *)param;
  // TrickFree releases d, so the task has to return at once and not go on to the priorities and
  // drawing below.
  if (!TrickStep(d)) {
    BattleAnimSystem *system = d->system;
    BattleAnimSystem_EndAnimTask(system, task);
    TrickFree(d);
    return;
  }
  // An item crossing the field's middle passes behind the creatures.
  const u8 copies = (u8)BattleAnimSystem_GetVoskelSpritePriority(d->system);
  // On this hardware a higher priority number lies further back. After the fall, item 0 at x 100,
  // y 106 gets copies + 1; once it reaches x 180 it gets copies and comes forward.
  for (TrickItem &item : d->items)
    ManagedSprite_SetExplicitPriority(
        item.sprite, ItemY(item) < kTrickCrossY || ItemX(item) > kTrickCrossX ? copies : (u8)(copies + 1));
  // Through the bounces and the fall the items only move; they are neither ticked nor drawn here
  // until state 4.
  if (d->state < 4) return;
  for (TrickItem &item : d->items) ManagedSprite_TickFrame(item.sprite);
  SpriteSystem_DrawSprites(d->spriteManager);
}

}  // namespace

// Takes over the sprite: each failure path deletes it before returning null. Script variables 0
// and 1 are the offset from the defender, 2 the number of steps and 3 the arc height in pixels.
SysTask *BattleAnimSpriteFunc_IcicleSpear(BattleAnimSystem *system, SpriteSystem *, SpriteManager *,
                                          ManagedSprite *sprite) {
  const u32 attackerBattler = BattleAnimSystem_GetAttacker(system), defenderBattler = BattleAnimSystem_GetDefender(system);
  VoskelSprite *attacker = AttackerSprite(system), *defender = DefenderSprite(system);
  auto *d = attacker && defender ? NewRecord<IcicleSpearData>(system) : nullptr;
  if (!d) {
    Sprite_DeleteAndFreeResources(sprite);
    return nullptr;
  }
  *d = {};
  BattleAnimSystem_GetCommonData(system, &d->common);
  d->offsetX = (s16)Var(system, 0), d->offsetY = (s16)Var(system, 1);
  // A flight of no steps (or fewer) lands at once.
  d->steps = Var(system, 2) > 0 ? Var(system, 2) : 0;
  d->height = Var(system, 3);
  d->spear = sprite;
  ManagedSprite_SetAffineOverwriteMode(sprite, 2);
  d->attacker = attacker, d->defender = defender;
  d->attackerX = (s16)Attr(attacker, VOSKEL_SPRITE_ATTR_X), d->attackerY = (s16)Attr(attacker, VOSKEL_SPRITE_ATTR_Y);
  d->defenderX = (s16)Attr(defender, VOSKEL_SPRITE_ATTR_X), d->defenderY = (s16)Attr(defender, VOSKEL_SPRITE_ATTR_Y);
  const s32 dir = BattleAnimUtil_GetTransformDirectionX(system, attackerBattler);
  // The direction flips both offsets, not just x: with offset 10 and direction -1 the spear lands
  // 10 pixels to the other side of the defender's x.
  XYTransformContext_InitParabolic(&d->path, &d->arc, d->attackerX, (s16)(d->defenderX + d->offsetX * dir),
                                   d->attackerY, (s16)(d->defenderY + d->offsetY * dir), (u16)d->steps,
                                   Pixels(d->height));
  // The spin turns the other way between the two far-side pairs.
  const u8 from = BattleAnimUtil_GetBattlerType(system, attackerBattler),
           to = BattleAnimUtil_GetBattlerType(system, defenderBattler);
  s32 r = dir;
  if ((from == 4 && to == 2) || (from == 5 && to == 3)) r = -r;
  // The sign picks the starting angle as well as the turn: 3640 to 23665 when r is positive,
  // -16383 to -23665 when it is negative.
  ValueLerpContext_Init(&d->spin, r * (r > 0 ? kSpinFrom : kSpinFromBack), r * kSpinTo, kSpinSteps);
  ManagedSprite_SetAffineZRotation(sprite, (u16)d->spin.data[0]);
  // The first step is taken here, so the spear is already on its path before the task first runs.
  XYTransformContext_UpdateAndApplyParabolic(&d->path, &d->arc, sprite);
  ManagedSprite_TickFrame(sprite);
  SysTask *task = Start(system, BattleAnimTask_IcicleSpearSprite, d);
  if (!task) {
    Sprite_DeleteAndFreeResources(sprite);
    return nullptr;
  }
  BattleAnimSystem_SetTaskSprite(system, task, sprite);
  BattleAnimSystem_SetTaskRelease(system, task, BattleAnimUtil_Free);
  return task;
}

SysTask *BattleAnimScriptFunc_Surf(BattleAnimSystem *system) {
  // The script has to fill both slots beforehand. They keep their pointers until SurfDeleteSprites
  // runs, so an early return here leaves the sprites where they were.
  if (!system->sprites[0] || !system->sprites[1]) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle animation: the wave needs effect sprites 0 and 1\n");
    return nullptr;
  }
  auto *d = NewRecord<SurfData>(system);
  if (!d) return nullptr;
  *d = {};
  BattleAnimSystem_GetCommonData(system, &d->common);
  d->sprites[0] = BattleAnimSystem_GetSprite(system, 0);
  d->sprites[1] = BattleAnimSystem_GetSprite(system, 1);
  d->a = 0, d->b = 31, d->aFloor = 0, d->bCeiling = 31, d->aCeiling = 31, d->bFloor = 4;
  BattleAnimUtil_SetSpriteBgBlending(system, -1, -1);
  const u8 copies = (u8)BattleAnimSystem_GetVoskelSpritePriority(system);
  u32 shown = 0, anim = 0;
  bool behind = true;
  d->direction = 1;
  // Contests use sprite 0 mirrored, an attacker on side 4 uses sprite 1 with animation 1 in front
  // of the creatures, and any other attacker uses sprite 0 unmirrored. Only side 4 clears behind.
  if (BattleAnimSystem_IsContest(system)) {
    d->waveX = 179, d->waveY = 120, d->direction = -1;
  } else if (BattleAnimUtil_GetBattlerSide(system, BattleAnimSystem_GetAttacker(system)) == 4) {
    shown = 1, anim = 1, behind = false;
    d->waveX = 144, d->waveY = 64;
  } else {
    d->waveX = 76, d->waveY = 120;
  }
  d->wave = d->sprites[shown];
  // The other sprite is hidden, not deleted; it goes together with the wave at the end.
  ManagedSprite_SetDrawFlag(d->sprites[1 - shown], FALSE);
  ManagedSprite_SetAnim(d->wave, anim);
  ManagedSprite_SetPositionXY(d->wave, d->waveX, d->waveY);
  if (behind) ManagedSprite_SetExplicitPriority(d->wave, (u8)(copies + 1));
  ManagedSprite_SetAffineOverwriteMode(d->wave, 2);
  ManagedSprite_SetExplicitOamMode(d->wave, GX_OAM_MODE_XLU);
  // Flat on the base line before it rises.
  ScaleLerpContext_InitXY(&d->scale, (s16)(d->direction * 100), (s16)(d->direction * 100), 100, 5, 100, 1);
  // The single step brings the height to 5 percent, the value state 0 starts from, so the wave
  // does not flash at full size.
  ScaleLerpContext_UpdateXY(&d->scale);
  ScaleLerpContext_ApplyToSprite(&d->scale, d->wave);
  SurfGround(d);
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_Surf, d);
}

SysTask *BattleAnimSpriteFunc_Trick(BattleAnimSystem *system, SpriteSystem *spriteSystem, SpriteManager *spriteManager,
                                    ManagedSprite *sprite) {
  VoskelSprite *attacker = AttackerSprite(system);
  auto *d = attacker ? NewRecord<TrickData>(system) : nullptr;
  if (!d) {
    Sprite_DeleteAndFreeResources(sprite);
    return nullptr;
  }
  *d = {};
  d->system = system, d->spriteSystem = spriteSystem, d->spriteManager = spriteManager, d->attacker = attacker;
  // Builds a bit mask of background planes, with plane 0 always in it. The & 3 keeps each shift
  // between 0 and 3: ids 3 and 2 give 8 + 4 + 1 = 13.
  const u32 planes = (1u << (BattleAnimSystem_GetBgID(system, 2) & 3)) | (1u << (BattleAnimSystem_GetBgID(system, 1) & 3)) | 1u;
  BattleAnimUtil_SetSpriteBlending(system, planes, -1, -1);
  d->a = 0, d->b = kTrickOpaque;
  G2_ChangeBlendAlpha(d->a, d->b);
  d->attackerY = Attr(attacker, VOSKEL_SPRITE_ATTR_Y);
  d->attackerOffset = BattleAnimSystem_GetBattlerSpriteOffset(system, BattleAnimSystem_GetAttacker(system));
  SpriteTemplate tmpl;
  BattleAnimSystem_GetLastSpriteTemplate(&tmpl, system);
  d->items[0].sprite = sprite;
  // The passed sprite becomes item 0 and this one item 1. Both belong to the same manager, so the
  // task's single draw call covers them.
  d->items[1].sprite = SpriteSystem_NewSprite(spriteSystem, spriteManager, &tmpl);
  // A full manager gives no cell sprite.
  if (!d->items[1].sprite || !d->items[1].sprite->sprite) {
    // Also deletes the passed sprite, which is already stored as item 0.
    TrickFree(d);
    return nullptr;
  }
  const bool contest = BattleAnimSystem_IsContest(system);
  // Starting places as x and y. The y values fix where the fall ends, since item 0's decides when
  // both stop.
  const s16 places[2][2] = {{(s16)(contest ? 160 : 100), 54}, {(s16)(contest ? 80 : 180), 39}};
  const u8 copies = (u8)BattleAnimSystem_GetVoskelSpritePriority(system);
  for (u32 i = 0; i < 2; i++) {
    ManagedSprite_SetExplicitOamMode(d->items[i].sprite, GX_OAM_MODE_XLU);
    ManagedSprite_SetExplicitPriority(d->items[i].sprite, (u8)(copies + 1));
    ManagedSprite_SetPositionXY(d->items[i].sprite, places[i][0], places[i][1]);
  }
  SysTask *task = BattleAnimSystem_StartAnimTask(system, BattleAnimTask_TrickSprite, d);
  if (!task) {
    TrickFree(d);
    return nullptr;
  }
  BattleAnimSystem_SetTaskRelease(system, task, TrickFree);
  return task;
}

}  // namespace QZ_NS
