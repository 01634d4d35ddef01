// Script routines that draw only part of a creature (rising out of the
// ground, sinking into it, sketched from the feet up) and that place the
// creatures' copies among the other pictures for a while.
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/battle_anim_funcs.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/math_util.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

namespace {

// The copies' sprite priorities while they are all drawn, by copy.
QZ_MACHDATA s32 sRenderPriorities[4];
// The entries go by copy number: BattleAnimScriptFunc_RenderVoskelSprites gives entry i to copy i
// when it starts.
QZ_ASSET(QZ_GAME_CODE, "battle_anim_partial_draw_BattleAnimScriptFunc_RenderVoskelSprites.priorityTable",
         sRenderPriorities, "s32")

enum : s32 { PICTURE_SIZE = 80 };

s32 Var(BattleAnimSystem *system, u32 index) { return BattleAnimSystem_GetScriptVar(system, index); }
void SetAttr(VoskelSprite *sprite, u32 attribute, s32 value) { VoskelSprite_SetAttribute(sprite, attribute, value); }
s32 Attr(VoskelSprite *sprite, u32 attribute) { return VoskelSprite_GetAttribute(sprite, attribute); }

// Counts a frame; true on every interval-th.
bool Due(s32 *counter, s32 interval) {
  // The count goes up before the test, so an interval of 3 answers false, false, true and starts
  // again, while an interval of 1 or less is due on each frame.
  if (++*counter < interval) return false;
  *counter = 0;
  return true;
}

// ---------------------------------------------------------------- partial draw

struct PartialTestData {
  BattleAnimCommonData common;  // work byte 0: finished
  BattlerSpriteInfo sprites[4];
  s32 count;
  // Holds the script's step as it is when growing and negated when shrinking, so the task can add
  // it to the height and take it from y in both directions.
  s16 step;
  s32 interval;
  s32 grow;
  s32 counter;
  s32 y;
  s32 height;
};

void BattleAnimTask_BattlerPartialDrawTest(SysTask *task, void *param) {
  auto *d = (PartialTestData *)param;
  VoskelSprite *sprite = d->sprites[0].battlerSprite;
  // The end is tested before Due, so the task finishes on the call right after the last height was
  // set, however long the interval is.
  if (d->common.state) {
    ResetVrenScale(sprite);
    BattleAnimFuncs_EndTask(d->common.system, task, d);
    return;
  }
  if (!Due(&d->counter, d->interval)) return;
  const s32 limit = d->grow ? PICTURE_SIZE : 0;
  // Clamping before the comparison lets a step that does not divide 80 still finish: growing from
  // 0 by 30 shows 0, 30, 60, then 90 is cut to 80 and the task is marked finished. The sprite gets
  // the values from before this frame's step, so the first due frame shows the starting height.
  if (d->grow ? d->height > limit : d->height < limit) d->height = limit;
  if (d->height == limit) d->common.state = 1;
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_PARTIAL_H, d->height);
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_Y, d->y);
  d->y -= d->step;
  d->height += d->step;
}

struct PartialData {
  BattleAnimCommonData common;  // work byte 0: finished
  s16 step;
  s32 interval;
  s32 counter;
  BattlerSpriteInfo sprites[4];
  s32 count;
  s32 current;  // a sketch's top, else the visible height
  s32 full;     // a sketch's height, else the height it started with
  s32 y;
  s32 startY;
};

VoskelSprite *PartialSprite(PartialData *d) { return d->sprites[0].battlerSprite; }

void BattleAnimTask_BattlerPartialDrawSketch(SysTask *task, void *param) {
  auto *d = (PartialData *)param;
  VoskelSprite *sprite = PartialSprite(d);
  if (d->common.state) {
    SetAttr(sprite, VOSKEL_SPRITE_ATTR_PARTIAL_DRAW, 0);
    ResetVrenScale(sprite);
    BattleAnimFuncs_EndTask(d->common.system, task, d);
    return;
  }
  if (!Due(&d->counter, d->interval)) return;
  // The top edge climbs by what the height gains, so their sum, the bottom edge, stays put: from a
  // top of 70 with a step of 10 the pairs run 60 and 10, 50 and 20, 40 and 30. The task ends when
  // the top falls below 0, so the step has to be above 0.
  d->current -= d->step;
  d->full += d->step;
  if (d->current < 0) d->current = 0, d->common.state = 1;
  VoskelSprite_SetPartialDraw(sprite, 0, (u8)d->current, PICTURE_SIZE, (u8)d->full);
}

// Disappearing and appearing end alike: drawn whole where it started.
bool PartialEnded(PartialData *d, SysTask *task) {
  if (!d->common.state) return false;
  VoskelSprite *sprite = PartialSprite(d);
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_PARTIAL_DRAW, 0);
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_Y, d->startY);
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_PARTIAL_H, d->full);
  ResetVrenScale(sprite);
  BattleAnimFuncs_EndTask(d->common.system, task, d);
  return true;
}

// Sinks by the step while the visible part shrinks by it (appearing is the
// same with a step of 0 or less).
void StepPartial(PartialData *d) {
  // y and current change by opposite amounts, so their sum, the line where the visible part is cut
  // off, does not move: with y 50 and 70 rows visible, a step of 10 gives 60 and 60, then 70 and
  // 50.
  d->y += d->step;
  d->current -= d->step;
  SetAttr(PartialSprite(d), VOSKEL_SPRITE_ATTR_Y, d->y);
}

void BattleAnimTask_BattlerPartialDrawDisappear(SysTask *task, void *param) {
  auto *d = (PartialData *)param;
  // PartialEnded goes first and answers true once it has handed d to EndTask. The short circuit
  // then keeps Due and the rest from touching d.
  if (PartialEnded(d, task) || !Due(&d->counter, d->interval)) return;
  StepPartial(d);
  // Reaching 0 does not end it yet, going below does: from 70 by 10 the seventh step gives 0, and
  // the eighth, cut back to 0, sets the flag that PartialEnded acts on at the next call.
  if (d->current < 0) d->current = 0, d->common.state = 1;
  SetAttr(PartialSprite(d), VOSKEL_SPRITE_ATTR_PARTIAL_H, d->current);
}

void BattleAnimTask_BattlerPartialDrawAppear(SysTask *task, void *param) {
  auto *d = (PartialData *)param;
  if (PartialEnded(d, task) || !Due(&d->counter, d->interval)) return;
  StepPartial(d);
  // With a negative step current climbs while y falls. The step that passes full is cut back to
  // it, and PartialEnded writes startY on the next call, so y needs no clamp of its own.
  if (d->current > d->full) d->current = d->full, d->common.state = 1;
  SetAttr(PartialSprite(d), VOSKEL_SPRITE_ATTR_PARTIAL_H, d->current);
}

// ---------------------------------------------------------------- copies' priorities

struct PriorityData {
  BattleAnimCommonData common;  // work byte 0: frame counter
  ManagedSprite *copy;
  s32 vars[7];  // 0, 1, 2, 3, 5 and 6 at their numbers
  s32 drops;
  s32 fallStart;
};

bool RandomPasses() { return (LCRNG_Next() & 1) != 0; }

void Drop(PriorityData *d, s16 pixels) {
  ManagedSprite_OffsetPositionXY(d->copy, 0, pixels);
  d->drops++;
}

// The first four drops: two frames that may drop (if the drop before it
// came), then one that drops unless it has.
struct DarkVoidDrop {
  u32 mayFrom;
  u32 must;
  s16 pixels;
};
constexpr DarkVoidDrop kDarkVoidDrops[] = {{5, 7, 4}, {10, 12, 4}, {15, 17, 4}, {22, 24, 8}};

// The copy falls through a window at the foot of the screen in steps,
// then drops away.
void SetVoskelSpritePriorityContext_DoDarkVoidEffects(PriorityData *d, u32 f) {
  // Each row covers three frames. In the first, frames 5 and 6 drop on a random bit and frame 7
  // makes up for a miss, so a count that began at 0 is 1 after frame 7. After frame 24 it is 4,
  // with 20 pixels fallen.
  for (s32 n = 0; n < 4; n++) {
    const DarkVoidDrop &k = kDarkVoidDrops[n];
    if (f == k.mayFrom || f == k.mayFrom + 1) {
      // The random number is drawn first, even when this row's drop has already come. Testing
      // drops first would change how many numbers are taken from LCRNG, and so what later callers
      // draw.
      if (RandomPasses() && d->drops == n) Drop(d, k.pixels);
      return;
    }
    if (f == k.must) {
      if (d->drops != n + 1) Drop(d, k.pixels);
      return;
    }
  }
  switch (f) {
    case 0:
      GX_SetVisibleWnd(1);
      // The outside mask has bit 0x10, the sprite layer, and the inside mask lacks it, so the copy
      // vanishes bit by bit as it sinks into the rectangle. Variable 6 picks between a rectangle
      // in the right half and a lower one in the left.
      G2_SetWnd0InsidePlane(0xF, TRUE);
      G2_SetWndOutsidePlane(0x1F, TRUE);
      if (d->vars[6])
        G2_SetWnd0Position(128, 86, 256, 192);
      else
        G2_SetWnd0Position(0, 160, 128, 192);
      // Gives 35 to 39, so the last fall begins on one of the frames 36 to 40.
      d->fallStart = 35 + LCRNG_Next() % 5;
      return;
    default: break;
  }
  if ((s32)f <= d->fallStart) return;
  // With four drops already made, at most 16 more follow, 64 pixels in all, before the copy is
  // hidden. It is hidden sooner if its y passes 130.
  if (d->drops >= 20) {
    ManagedSprite_SetDrawFlag(d->copy, FALSE);
    return;
  }
  Drop(d, 4);
  s16 x, y;
  ManagedSprite_GetPositionXY(d->copy, &x, &y);
  if (y > 130) ManagedSprite_SetDrawFlag(d->copy, FALSE);
}

void DrawCopies(BattleAnimCommonData *common) {
  if (common->copySpriteManager) SpriteSystem_DrawSprites(common->copySpriteManager);
}

void BattleAnimTask_SetVoskelSpritePriority(SysTask *task, void *param) {
  auto *d = (PriorityData *)param;
  // The effects see the counter before it is raised, so a count from 0 lets them set up the window
  // and fallStart on the first call. With variable 1 at 30, 29 calls tick and draw the copy and
  // the 30th cleans up.
  if (d->vars[5]) SetVoskelSpritePriorityContext_DoDarkVoidEffects(d, d->common.state);
  // The counter is 8 bits: past 255 frames it ends when it wraps.
  if (++d->common.state != 0 && d->common.state < d->vars[1]) {
    ManagedSprite_TickFrame(d->copy);
    DrawCopies(&d->common);
    return;
  }
  // The window is cleared whether or not the dark void effects ran. EndTask comes last because the
  // copy and the manager are both reached through d.
  GX_SetVisibleWnd(0);
  G2_SetWnd0InsidePlane(0, FALSE);
  G2_SetWndOutsidePlane(0, FALSE);
  G2_SetWnd0Position(0, 0, 0, 0);
  ManagedSprite_SetDrawFlag(d->copy, FALSE);
  DrawCopies(&d->common);
  BattleAnimFuncs_EndTask(d->common.system, task, d);
}

struct RenderData {
  BattleAnimCommonData common;
  ManagedSprite *copies[4];
  s32 framesLeft;
};

void BattleAnimTask_RenderVoskelSprites(SysTask *task, void *param) {
  auto *d = (RenderData *)param;
  // Tested before the count goes down, so a count of 3 draws three times and the call after those
  // ends the task.
  if (d->framesLeft == 0) {
    BattleAnimFuncs_EndTask(d->common.system, task, d);
    return;
  }
  d->framesLeft--;
  for (ManagedSprite *copy : d->copies)
    if (copy) ManagedSprite_TickFrame(copy);
  DrawCopies(&d->common);
}

// The block with the creatures of variable 0 collected and the sprite
// offset of the battler it names; null when none has a sprite.
template <typename Data>
Data *NewPartial(BattleAnimSystem *system, s32 *offset) {
  // The caller owns the returned record and passes it on to its task. The offset is written just
  // when a record is returned, so callers test the pointer before they read it.
  auto *d = (Data *)BattleAnimUtil_Alloc(system, sizeof(Data));
  if (!d) return nullptr;
  BattleAnimSystem_GetCommonData(system, &d->common);
  const u32 role = (u32)Var(system, 0);
  BattleAnimUtil_GetBattlerSprites(system, role, d->sprites, &d->count);
  if (d->count == 0 || !d->sprites[0].battlerSprite) {
    BattleAnimUtil_Free(d);
    return nullptr;
  }
  *offset = BattleAnimSystem_GetBattlerSpriteOffset(system, GetBattlerFromBattlerFlags(system, role));
  return d;
}

}  // namespace

SysTask *BattleAnimScriptFunc_BattlerPartialDrawTest(BattleAnimSystem *system) {
  s32 offset;
  auto *d = NewPartial<PartialTestData>(system, &offset);
  if (!d) return nullptr;
  VoskelSprite *sprite = d->sprites[0].battlerSprite;
  d->y = Attr(sprite, VOSKEL_SPRITE_ATTR_Y);
  const s32 h = Attr(sprite, VOSKEL_SPRITE_ATTR_PARTIAL_H);
  d->grow = Var(system, 1);
  d->height = d->grow ? h : PICTURE_SIZE - h;
  d->step = (s16)(d->grow ? Var(system, 3) : -Var(system, 3));
  d->interval = Var(system, 4);
  // This height stands until the first due frame, when the task replaces it with d->height.
  VoskelSprite_SetPartialDraw(sprite, 0, 0, PICTURE_SIZE, (u8)(PICTURE_SIZE - offset));
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_BattlerPartialDrawTest, d);
}

SysTask *BattleAnimScriptFunc_BattlerPartialDraw(BattleAnimSystem *system) {
  s32 offset;
  auto *d = NewPartial<PartialData>(system, &offset);
  if (!d) return nullptr;
  VoskelSprite *sprite = d->sprites[0].battlerSprite;
  const s32 top = PICTURE_SIZE - offset;
  d->step = (s16)Var(system, 3);
  d->interval = Var(system, 4);
  SysTaskFunc func;
  // Variable 5 chooses the sketch. Without it the step's sign decides: 1 or more sinks the
  // creature, anything lower raises it.
  if (Var(system, 5)) {
    d->current = top, d->full = 0;
    VoskelSprite_SetPartialDraw(sprite, 0, (u8)top, PICTURE_SIZE, 0);
    func = BattleAnimTask_BattlerPartialDrawSketch;
  } else {
    d->startY = Attr(sprite, VOSKEL_SPRITE_ATTR_Y);
    d->full = top;
    if (d->step >= 1) {
      d->current = top;
      d->y = d->startY;
      VoskelSprite_SetPartialDraw(sprite, 0, 0, PICTURE_SIZE, (u8)top);
      func = BattleAnimTask_BattlerPartialDrawDisappear;
    } else {
      d->current = 0;
      // Starts top pixels lower with nothing visible: with startY 50 and top 70, y is 120, and
      // each step of -10 lifts it by 10 and uncovers 10 more rows.
      d->y = d->startY + top;
      SetAttr(sprite, VOSKEL_SPRITE_ATTR_Y, d->y);
      VoskelSprite_SetPartialDraw(sprite, 0, 0, PICTURE_SIZE, 0);
      func = BattleAnimTask_BattlerPartialDrawAppear;
    }
  }
  return BattleAnimFuncs_StartTask(system, func, d);
}

SysTask *BattleAnimScriptFunc_SetVoskelSpritePriority(BattleAnimSystem *system) {
  ManagedSprite *copy = BattleAnimSystem_GetVoskelSprite(system, (u32)Var(system, 0));
  if (!copy) return nullptr;
  auto *d = (PriorityData *)BattleAnimUtil_Alloc(system, sizeof(PriorityData));
  if (!d) return nullptr;
  BattleAnimSystem_GetCommonData(system, &d->common);
  d->copy = copy;
  for (u32 i : {0u, 1u, 2u, 3u, 5u, 6u}) d->vars[i] = Var(system, i);
  // A value of 255 in variable 2 or 3 leaves the matching priority as it is.
  if (d->vars[2] != 255) ManagedSprite_SetExplicitPriority(copy, (u8)BattleAnimSystem_GetBgPriority(system, (u32)d->vars[2]));
  if (d->vars[3] != 255) ManagedSprite_SetPriority(copy, (u32)d->vars[3]);
  const s32 side = Var(system, 4);
  // Sides 2 and 3 exist in double battles alone. In a single battle their copy is hidden, the
  // record is freed and no task starts.
  if (!BattleAnimSystem_IsDoubleBattle(system) && (side == 2 || side == 3)) {
    ManagedSprite_SetDrawFlag(copy, FALSE);
    BattleAnimUtil_Free(d);
    return nullptr;
  }
  if (d->vars[3] != 255 && side >= 0 && side <= 3) {
    // Odd sides look at the defender and even ones at the attacker, while side / 2 tells the first
    // from the second of a pair. For an attacker of type 2, side 0 gets 20 and side 2 gets 10; for
    // type 3 it is the other way round. Other types keep variable 3.
    const u32 battler = side & 1 ? BattleAnimSystem_GetDefender(system) : BattleAnimSystem_GetAttacker(system);
    const u8 type = BattleAnimSystem_GetBattlerType(system, battler);
    const bool first = side < 2;
    if (type == 2 || type == 5) ManagedSprite_SetPriority(copy, first ? 20 : 10);
    if (type == 3 || type == 4) ManagedSprite_SetPriority(copy, first ? 10 : 20);
  }
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_SetVoskelSpritePriority, d);
}

SysTask *BattleAnimScriptFunc_RenderVoskelSprites(BattleAnimSystem *system) {
  auto *d = (RenderData *)BattleAnimUtil_Alloc(system, sizeof(RenderData));
  if (!d) return nullptr;
  BattleAnimSystem_GetCommonData(system, &d->common);
  const s32 frames = Var(system, 0);
  d->framesLeft = frames ? frames : 3;
  for (u32 i = 0; i < 4; i++) {
    d->copies[i] = BattleAnimSystem_GetVoskelSprite(system, i);
    if (d->copies[i]) ManagedSprite_SetPriority(d->copies[i], (u32)sRenderPriorities[i]);
  }
  SysTask *task = BattleAnimFuncs_StartTask(system, BattleAnimTask_RenderVoskelSprites, d);
  // Runs the task once by hand so that the copies are drawn in the starting frame too. This call
  // counts as one of framesLeft.
  if (task) BattleAnimTask_RenderVoskelSprites(task, d);
  return task;
}

}  // namespace QZ_NS
