// Script routines that turn, circle, slide, hide and blink whole battlers
// through their creature sprites.
#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_task.h"
#include "f/battle_anim_util.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

namespace {

// Reads a routine's arguments from numbered script variables, finds the sprite of the battler a
// role names, and either changes the sprite at once or starts a task that changes it run by run.
// The start functions allocate a data block, fill it and hand it to the task, which passes it to
// End when the motion is over. A null task means that nothing is left running, because the work is
// already done or because there was no sprite, memory or valid role. What a task needs between
// runs lives in its block.
s32 Var(BattleAnimSystem *system, u32 index) { return BattleAnimSystem_GetScriptVar(system, index); }

using namespace anim_task;

// A role written with 0x100 (0x102 the attacker ... 0x110 the defender's
// ally); false for an ally in a single battle and, after a report, for any
// other value.
bool RoleBattler(BattleAnimSystem *system, u32 role, u32 *battler) {
  // The battler is written only when the result is true, so callers have to test the result first.
  // The low byte passed on is the plain role, 0x108 giving 8.
  switch (role) {
    case 0x102:
    case 0x108: break;
    case 0x104:
    case 0x110:
      if (!BattleAnimSystem_IsDoubleBattle(system)) return false;
      break;
    default: ErrorHandling_AssertFail(); return false;
  }
  *battler = GetBattlerFromBattlerFlags(system, role & 0xFF);
  return true;
}

// ---------------------------------------------------------------- rotate

struct RotateData {
  // Counts finished legs: 0 turns out, 1 turns back, 2 restores the sprite and ends. It is not set
  // at the start, so the block has to arrive zeroed.
  u8 state;
  BattleAnimSystem *system;
  VoskelSprite *sprite;
  ValueLerpContext angle;
  // Kept for the way back, which ends where the way out began.
  s32 startAngle;
  s32 frames;
  s16 centerX;
  s16 centerY;
};

// Out and back, each leg its frames and one more.
void BattleAnimTask_RotateVren(SysTask *task, void *param) {
  auto *data = (RotateData *)param;
  if (data->state < 2) {
    // The update answers false once a leg is over. That run writes no angle and only sets up what
    // follows, which is where the extra frame comes from.
    if (ValueLerpContext_Update(&data->angle)) {
      // The cast wraps a negative angle into 16 bits, so -0x4000 is written as 0xC000.
      SetAttr(data->sprite, VOSKEL_SPRITE_ATTR_ROTATION_Z, (u16)data->angle.data[0]);
      return;
    }
    // The way back starts from the angle reached, not from variable 1, because a direction of -1
    // makes the way out run the other way.
    ValueLerpContext_Init(&data->angle, data->angle.data[0], data->startAngle, data->frames);
    data->state++;
    return;
  }
  // The centre is cleared along with the angle, so a later rotation of the sprite does not turn
  // about this routine's point.
  SetAttr(data->sprite, VOSKEL_SPRITE_ATTR_ROTATION_CENTER_X, 0);
  SetAttr(data->sprite, VOSKEL_SPRITE_ATTR_ROTATION_CENTER_Y, 0);
  SetAttr(data->sprite, VOSKEL_SPRITE_ATTR_ROTATION_Z, 0);
  End(data->system, task, data);
}

// ---------------------------------------------------------------- ovals

struct RevolveData {
  BattleAnimSystem *system;
  VoskelSprite *sprite;
  RevolutionContext oval;
  s16 baseX;
  s16 baseY;  // 8 below the battler: the oval's top is where it stood
  u8 resetRotation;
};

void BattleAnimTask_Revolve(SysTask *task, void *param) {
  auto *data = (RevolveData *)param;
  if (RevolutionContext_UpdateAndApplyToVren(&data->oval, data->baseX, data->baseY, data->sprite)) return;
  // The sprite is put back exactly, whatever the last step of the oval wrote. The 8 added at the
  // start comes off again: a battler at y 64 gets a base of 72 and ends at 64.
  SetAttr(data->sprite, VOSKEL_SPRITE_ATTR_X, data->baseX);
  SetAttr(data->sprite, VOSKEL_SPRITE_ATTR_Y, data->baseY - 8);
  // Submission asks for this; RevolveBattler does not and leaves the rotation alone here.
  if (data->resetRotation) SetAttr(data->sprite, VOSKEL_SPRITE_ATTR_ROTATION_Z, 0);
  End(data->system, task, data);
}

SysTask *StartRevolve(BattleAnimSystem *system, VoskelSprite *sprite, s16 x, s16 y, u32 revolutions, u32 frames,
                      bool half, bool reverse, bool resetRotation) {
  if (!sprite) return nullptr;
  auto *data = (RevolveData *)BattleAnimUtil_Alloc(system, sizeof(RevolveData));
  if (!data) return nullptr;
  data->system = system;
  data->sprite = sprite;
  RevolutionContext_InitOvalRevolutions(&data->oval, revolutions, frames);
  // Both changes work on values the init has just filled in, so they have to come after it.
  // Halving touches data[2] and data[4], reversing only the sign of data[2].
  if (half) data->oval.data[2] /= 2, data->oval.data[4] /= 2;
  if (reverse) data->oval.data[2] = -data->oval.data[2];
  data->baseX = x;
  data->baseY = (s16)(y + 8);
  data->resetRotation = resetRotation;
  return Start(system, BattleAnimTask_Revolve, data);
}

// ---------------------------------------------------------------- blink

struct BlinkData {
  s32 togglesLeft;
  s32 counter;
  s32 interval;
  VoskelSprite *sprite;
  BattleAnimCommonData common;
};

void BattleAnimTask_BlinkAttacker(SysTask *task, void *param) {
  auto *data = (BlinkData *)param;
  // Waits for interval runs and acts on the next, so toggles are interval + 1 runs apart. With 2
  // blinks and an interval of 3 the sprite toggles on runs 4, 8, 12 and 16, and the task ends on
  // run 20.
  if (data->counter < data->interval) {
    data->counter++;
    return;
  }
  if (data->togglesLeft <= 0) {
    // Shown explicitly, since an even number of toggles would leave a sprite hidden that was
    // hidden at the start.
    SetAttr(data->sprite, VOSKEL_SPRITE_ATTR_HIDE, 0);
    End(data->common.system, task, data);
    return;
  }
  SetAttr(data->sprite, VOSKEL_SPRITE_ATTR_HIDE, Attr(data->sprite, VOSKEL_SPRITE_ATTR_HIDE) ^ 1);
  data->togglesLeft--;
  data->counter = 0;
}

// ---------------------------------------------------------------- straight moves

struct MoveData {
  BattleAnimCommonData common;  // work byte 0 the state
  s32 frames;
  s16 dx;
  s16 dy;
  s16 x;
  s16 y;
  PosLerpContext lerp;
  VoskelSprite *sprite;
  // Clear for the X-only routines, so that a vertical motion made elsewhere is not overwritten.
  u8 writeY;
  u8 firstAtOnce;  // the lerp starts and steps in one run
};

void BattleAnimTask_Move(SysTask *task, void *param) {
  auto *data = (MoveData *)param;
  if (!data->sprite) {
    // A creature gone before the start: over on the next run.
    if (data->common.state++ == 0) return;
    End(data->common.system, task, data);
    return;
  }
  if (data->common.state == 0) {
    // The end is the start plus the offset, cast back to 16 bits: x 64 with a dx of -16 runs to
    // 48.
    PosLerpContext_Init(&data->lerp, data->x, (s16)(data->x + data->dx), data->y, (s16)(data->y + data->dy),
                        (u16)data->frames);
    data->common.state = 1;
    if (!data->firstAtOnce) return;
  }
  const BOOL moved = PosLerpContext_Update(&data->lerp);
  // Written even when the update reports the end, so the last position reaches the sprite before
  // the task goes.
  SetAttr(data->sprite, VOSKEL_SPRITE_ATTR_X, data->lerp.x);
  if (data->writeY) SetAttr(data->sprite, VOSKEL_SPRITE_ATTR_Y, data->lerp.y);
  if (moved) return;
  End(data->common.system, task, data);
}

// `roleVar` names the role; `keepWithoutSprite` starts the task anyway.
SysTask *StartMove(BattleAnimSystem *system, u32 roleVar, bool withY, bool firstAtOnce, bool keepWithoutSprite) {
  u32 battler;
  if (!RoleBattler(system, (u32)Var(system, roleVar), &battler)) return nullptr;
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, battler);
  // MoveBattlerX2 goes on without a sprite, so the script still gets a task, one that ends on a
  // later run.
  if (!sprite && !keepWithoutSprite) return nullptr;
  auto *data = (MoveData *)BattleAnimUtil_Alloc(system, sizeof(MoveData));
  if (!data) return nullptr;
  BattleAnimSystem_GetCommonData(system, &data->common);
  data->sprite = sprite;
  // Variables 0 and 1 are the frames and dx. A vertical offset takes variable 2, which is why
  // MoveBattler has its role in variable 3 and the X-only routines in 2.
  data->frames = Var(system, 0);
  data->dx = (s16)Var(system, 1);
  data->dy = withY ? (s16)Var(system, 2) : 0;
  const s32 dir = BattleAnimUtil_GetTransformDirectionX(system, battler);
  // A direction of -1 turns both offsets round, and a contest flips the vertical one once more.
  // With that direction dx 16 and dy 8 become -16 and -8, and in a contest -16 and 8.
  if (dir == -1) data->dx = (s16)-data->dx, data->dy = (s16)-data->dy;
  if (withY && BattleAnimSystem_IsContest(system)) data->dy = (s16)-data->dy;
  s16 pos[2];
  BattleAnimUtil_GetVrenSpritePos(sprite, pos);
  data->x = pos[0], data->y = pos[1];
  data->writeY = withY;
  data->firstAtOnce = firstAtOnce;
  SysTask *task = Start(system, BattleAnimTask_Move, data);
  // Its first step shows in the frame of the call.
  if (task && firstAtOnce) BattleAnimTask_Move(task, data);
  return task;
}

// ---------------------------------------------------------------- off and on screen

struct OffScreenData {
  BattleAnimCommonData common;  // work byte 0: finished
  BattlerSpriteInfo sprites[4];
  s32 count;
  PosLerpContext lerp;
  s16 offScreenX;
};

void BattleAnimTask_MoveBattlerOffScreen(SysTask *task, void *param) {
  auto *data = (OffScreenData *)param;
  // The end comes one run after the final position was written.
  if (data->common.state) {
    End(data->common.system, task, data);
    return;
  }
  const BOOL moved = PosLerpContext_Update(&data->lerp);
  SetAttr(data->sprites[0].battlerSprite, VOSKEL_SPRITE_ATTR_X, data->lerp.x);
  SetAttr(data->sprites[0].battlerSprite, VOSKEL_SPRITE_ATTR_Y, data->lerp.y);
  if (!moved) data->common.state = 1;
}

SysTask *StartOffScreen(BattleAnimSystem *system, u32 role, s32 frames, bool onScreen) {
  const u32 battler = GetBattlerFromBattlerFlags(system, role);
  auto *data = (OffScreenData *)BattleAnimUtil_Alloc(system, sizeof(OffScreenData));
  if (!data) return nullptr;
  BattleAnimSystem_GetCommonData(system, &data->common);
  BattleAnimUtil_GetBattlerSprites(system, role, data->sprites, &data->count);
  // No task owns the block yet, so it is freed here.
  if (data->count == 0) {
    BattleAnimUtil_Free(data);
    return nullptr;
  }
  // Side 3 leaves and enters on the left at x -80, other sides on the right at x 336.
  data->offScreenX = (s16)(BattleAnimUtil_GetBattlerSide(system, battler) == 3 ? -80 : 336);
  const BattlerSpriteInfo &e = data->sprites[0];
  // Only the first sprite of the role moves, and both ends use its own y, so the slide is level.
  // Coming in, the target is the battler's place and not the sprite's present x, which may still
  // be off screen.
  if (onScreen)
    PosLerpContext_Init(&data->lerp, data->offScreenX, BattleAnimUtil_GetBattlerPos(system, battler, 0), e.y, e.y,
                        (u16)frames);
  else
    PosLerpContext_Init(&data->lerp, e.x, data->offScreenX, e.y, e.y, (u16)frames);
  return Start(system, BattleAnimTask_MoveBattlerOffScreen, data);
}

}  // namespace

SysTask *BattleAnimScriptFunc_RotateVren(BattleAnimSystem *system) {
  // Picks both the battler and the turning point: 0 and 2 mean the defender, other values the
  // attacker.
  const s32 mode = Var(system, 3);
  const u32 battler = mode == 0 || mode == 2 ? BattleAnimSystem_GetDefender(system) : BattleAnimSystem_GetAttacker(system);
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, battler);
  if (!sprite) return nullptr;
  auto *data = (RotateData *)BattleAnimUtil_Alloc(system, sizeof(RotateData));
  if (!data) return nullptr;
  const s32 dir = BattleAnimUtil_GetTransformDirectionX(system, battler);
  data->system = system;
  data->sprite = sprite;
  data->startAngle = Var(system, 0);
  data->frames = Var(system, 2);
  ValueLerpContext_Init(&data->angle, data->startAngle, Var(system, 1), data->frames);
  // The mirroring changes data[2], which the init has just filled, and leaves the start angle as
  // the script gave it.
  data->angle.data[2] *= dir;
  // Mode 1 takes its turning point from variables 4 and 5. Otherwise y is 40 and x is 40 to one
  // side: with a direction of 1, x is 40 for mode 0 and -40 for mode 2.
  if (mode == 1)
    data->centerX = (s16)Var(system, 4), data->centerY = (s16)Var(system, 5);
  else
    data->centerX = (s16)(mode == 2 ? -dir * 40 : dir * 40), data->centerY = 40;
  // Set before the task's first run, so the first angle already turns about this point.
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_ROTATION_CENTER_X, data->centerX);
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_ROTATION_CENTER_Y, data->centerY);
  return Start(system, BattleAnimTask_RotateVren, data);
}

SysTask *BattleAnimScriptFunc_Submission(BattleAnimSystem *system) {
  // A plain role without 0x100, which is why the direction test below compares with 2 and 4.
  const u32 role = (u32)Var(system, 2);
  const u32 battler = GetBattlerFromBattlerFlags(system, role);
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, battler);
  if (!sprite) return nullptr;
  // The attacker's side circles the other way.
  return StartRevolve(system, sprite, (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_X), (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_Y),
                      (u32)Var(system, 0), (u32)Var(system, 1), false, role == 2 || role == 4, true);
}

SysTask *BattleAnimScriptFunc_RevolveBattler(BattleAnimSystem *system) {
  BattlerSpriteInfo sprites[4] = {};
  s32 count = 0;
  BattleAnimUtil_GetBattlerSprites(system, (u32)Var(system, 0), sprites, &count);
  // A role without a sprite starts nothing. Unlike Submission, the start below asks for the halved
  // oval, in the same direction for both sides.
  if (count == 0) return nullptr;
  return StartRevolve(system, sprites[0].battlerSprite, sprites[0].x, sprites[0].y, (u32)Var(system, 1),
                      (u32)Var(system, 2), true, false, false);
}

SysTask *BattleAnimScriptFunc_HideBattler(BattleAnimSystem *system) {
  BattlerSpriteInfo sprites[4] = {};
  s32 count = 0;
  BattleAnimUtil_GetBattlerSprites(system, (u32)Var(system, 0), sprites, &count);
  const s32 hidden = Var(system, 1);
  for (s32 i = 0; i < count; i++) {
    // A creature out of reach (flying, underground) stays hidden.
    if (hidden == 0 && BattleAnimSystem_IsBattlerSemiInvulnerable(system, (u32)sprites[i].battler)) continue;
    SetAttr(sprites[i].battlerSprite, VOSKEL_SPRITE_ATTR_HIDE, hidden);
  }
  // The attributes are already set, so there is no task to return.
  return nullptr;
}

SysTask *BattleAnimScriptFunc_BlinkAttacker(BattleAnimSystem *system) {
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, BattleAnimSystem_GetAttacker(system));
  if (!sprite) return nullptr;
  auto *data = (BlinkData *)BattleAnimUtil_Alloc(system, sizeof(BlinkData));
  if (!data) return nullptr;
  BattleAnimSystem_GetCommonData(system, &data->common);
  // One blink is two toggles, a hide and a show.
  data->togglesLeft = Var(system, 0) * 2;
  data->interval = Var(system, 1);
  data->sprite = sprite;
  return Start(system, BattleAnimTask_BlinkAttacker, data);
}

SysTask *BattleAnimScriptFunc_MoveBattlerX(BattleAnimSystem *system) { return StartMove(system, 2, false, false, false); }
SysTask *BattleAnimScriptFunc_MoveBattlerX2(BattleAnimSystem *system) { return StartMove(system, 2, false, true, true); }
SysTask *BattleAnimScriptFunc_MoveBattler(BattleAnimSystem *system) { return StartMove(system, 3, true, true, false); }

SysTask *BattleAnimScriptFunc_MoveBattlerOffScreen(BattleAnimSystem *system) {
  return StartOffScreen(system, (u32)Var(system, 0), Var(system, 1), false);
}

// Variable 0 chooses the way, nonzero for coming in, so the role and the frames sit one variable
// further on than in MoveBattlerOffScreen.
SysTask *BattleAnimScriptFunc_MoveBattlerOnOrOffScreen(BattleAnimSystem *system) {
  return StartOffScreen(system, (u32)Var(system, 1), Var(system, 2), Var(system, 0) != 0);
}

SysTask *BattleAnimScriptFunc_MoveBattlerToDefaultPos(BattleAnimSystem *system) {
  const u32 role = (u32)Var(system, 0);
  const u32 battler = GetBattlerFromBattlerFlags(system, role);
  s16 pos[2];
  BattleAnimUtil_GetBattlerDefaultPos(system, battler, pos);
  BattlerSpriteInfo sprites[4] = {};
  s32 count = 0;
  BattleAnimUtil_GetBattlerSprites(system, role, sprites, &count);
  if (count == 0) return nullptr;
  SetAttr(sprites[0].battlerSprite, VOSKEL_SPRITE_ATTR_X, pos[0]);
  // The battler's sprite offset goes on top of the default y; x is used as it is.
  SetAttr(sprites[0].battlerSprite, VOSKEL_SPRITE_ATTR_Y, pos[1] + BattleAnimSystem_GetBattlerSpriteOffset(system, battler));
  return nullptr;
}

}  // namespace QZ_NS
