// Routines that move or deform a battler's own creature through its
// attributes: four tilting hops, Swagger's swelling, Return's double dip,
// Vital Throw's circle and push, Fake Out's squash, and the lunge and the
// knock-back of Teidygou. Each puts back what it changed.
#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_task.h"
#include "f/battle_anim_util.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

namespace {

using namespace anim_task;

s32 DirX(BattleAnimSystem *system, u32 battler) { return BattleAnimUtil_GetTransformDirectionX(system, battler); }
s32 DirY(BattleAnimSystem *system, u32 battler) { return BattleAnimUtil_GetTransformDirectionY(system, battler); }

void Place(VoskelSprite *sprite, s32 x, s32 y) {
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_X, x);
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_Y, y);
}

// The battler's foot back where it was after a scale change.
void Anchor(VoskelSprite *sprite, s16 y, s16 offset, const ScaleLerpContext &scale) {
  // Each scale step in this file is followed by this call, with the y and the sprite offset saved
  // when the routine started.
  BattleAnimUtil_SetVoskelSpriteAnchoredPosition(sprite, y, offset, scale.data[4], 0);
}

// ---------------------------------------------------------------- playful hops

struct PlayfulHopsData {
  u32 step;
  BattleAnimSystem *system;
  VoskelSprite *sprite;
  s16 x, y;
  ValueLerpContext tilt;
  PosLerpContext pos;
  u32 hops;
  u32 phase;
  s32 wait;
  u32 side;
};

void PlayfulHopsContext_InitTilt(PlayfulHopsData *d, u32 side) {
  ValueLerpContext_InitFX32(&d->tilt, 0, 0xAAA, 3);
  // Init has to run first, as it sets up the data changed here. Turning the sign of data[2] tilts
  // the sprite the other way, and the rotation centre moves to the other side with it.
  if (side == 1) d->tilt.data[2] = -d->tilt.data[2];
  SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_ROTATION_CENTER_X, side == 1 ? 16 : -16);
  // With a wait of 0, phase 0 lasts a single call, and that call already takes the first tilt
  // step.
  d->phase = 0, d->wait = 0;
}

bool Tilt(PlayfulHopsData *d) {
  if (!ValueLerpContext_UpdateFX32(&d->tilt)) return false;
  SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_ROTATION_Z, d->tilt.data[0]);
  return true;
}

bool PlayfulHopsContext_UpdateHop(PlayfulHopsData *d) {
  switch (d->phase) {
    case 0:
      Tilt(d);
      if (--d->wait < 0) {
        PosLerpContext_Init(&d->pos, d->x, d->x, d->y, (s16)(d->y + 2), 2);
        d->phase = 1;
      }
      return false;
    case 1: {
      // Both motions are stepped into variables before the test, so neither stands still while the
      // other is running. The phase changes when both have finished.
      const bool tilting = Tilt(d);
      const BOOL moving = PosLerpContext_UpdateAndApplyToVren(&d->pos, d->sprite);
      if (tilting || moving) return false;
      // The way back starts from the tilt actually reached, so the same line serves both sides.
      ValueLerpContext_InitFX32(&d->tilt, (s16)d->tilt.data[0], 0, 3);
      PosLerpContext_Init(&d->pos, d->x, d->x, (s16)(d->y + 2), d->y, 2);
      d->phase = 2;
      return false;
    }
    case 2: {
      const BOOL moving = PosLerpContext_UpdateAndApplyToVren(&d->pos, d->sprite);
      // Tilt has to stay on the left: with moving first, the short circuit would skip the tilt for
      // as long as the sprite moves.
      if (Tilt(d) || moving) return false;
      // The last update of each motion reports its end without a guarantee of an exact place, so
      // position and rotation are set to their resting values outright.
      Place(d->sprite, d->x, d->y);
      SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_ROTATION_Z, 0);
      d->phase = 3;
      return false;
    }
    default: return true;
  }
}

void BattleAnimTask_PlayfulHops(SysTask *task, void *param) {
  auto *d = (PlayfulHopsData *)param;
  // While step is 0 this advances the hop and returns until the hop reports its end. Once step is
  // 1, the hop is left alone and the task ends.
  if (d->step != 0 || !PlayfulHopsContext_UpdateHop(d)) {
    if (d->step != 0) BattleAnimFuncs_EndTask(d->system, task, d);
    return;
  }
  // The fourth finished hop sets step, and the next call ends the task.
  if (++d->hops >= 4) {
    d->step = 1;
    return;
  }
  d->side ^= 1;
  PlayfulHopsContext_InitTilt(d, d->side);
  // The new hop takes its first step in the same call that found the old one finished, so no frame
  // is lost between hops.
  PlayfulHopsContext_UpdateHop(d);
}

// ---------------------------------------------------------------- swagger

struct SwaggerData {
  BattleAnimSystem *system;
  u32 step;
  s32 hold;
  VoskelSprite *sprite;
  ScaleLerpContext scale;
  s32 wait;
  u32 phase;
  s16 y;
  s16 offset;
};

bool SwaggerContext_UpdateScale(SwaggerData *d) {
  switch (d->phase) {
    case 0:
    case 2:
      // Phases 0 and 2 share this code: they run whichever scale motion was set up last and move
      // on when it ends, 0 to the pause and 2 to the final reset.
      if (ScaleLerpContext_UpdateAndApplyToVren(&d->scale, d->sprite)) Anchor(d->sprite, d->y, d->offset, d->scale);
      else d->phase++;
      return false;
    case 1:
      // A wait of 4 makes the pause five calls long, as the count has to fall below 0.
      if (--d->wait < 0) {
        // The first and third numbers are swapped against the opening call's 10, 10, 15, so the
        // creature shrinks back over the same 8 steps.
        ScaleLerpContext_Init(&d->scale, 15, 10, 10, 8);
        d->phase = 2;
      }
      return false;
    default: ResetVrenScale(d->sprite); return true;
  }
}

void BattleAnimTask_Swagger(SysTask *task, void *param) {
  auto *d = (SwaggerData *)param;
  switch (d->step) {
    case 0:
      // The scale is already reset here; the hold of 16 just keeps the task alive for 17 more
      // calls before step 2.
      if (SwaggerContext_UpdateScale(d)) d->hold = 16, d->step = 1;
      return;
    case 1:
      if (--d->hold < 0) d->step = 2;
      return;
    default: BattleAnimFuncs_EndTask(d->system, task, d); return;
  }
}

// ---------------------------------------------------------------- return

struct ReturnData {
  u32 step;
  BattleAnimSystem *system;
  VoskelSprite *sprite;
  s16 x, y;
  PosLerpContext pos;
  u32 moves;
};

void ReturnContext_InitMovement(ReturnData *d) {
  // Even moves go down from 0 to 32 and odd ones come back up, so the four moves make two dips.
  // The values are offsets, added to the saved x and y when they are applied.
  const bool down = d->moves % 2 == 0;
  PosLerpContext_Init(&d->pos, 0, 0, (s16)(down ? 0 : 32), (s16)(down ? 32 : 0), 6);
}

void BattleAnimTask_Return(SysTask *task, void *param) {
  auto *d = (ReturnData *)param;
  switch (d->step) {
    case 0:
      ReturnContext_InitMovement(d);
      d->step = 1;
      return;
    case 1:
      if (PosLerpContext_Update(&d->pos)) {
        XYTransformContext_ApplyPosOffsetToVren(&d->pos, d->sprite, d->x, d->y);
        return;
      }
      // Moves 1 to 3 go back to step 0 for the next leg; the fourth leads to the final placement.
      d->step = ++d->moves > 3 ? 2 : 0;
      return;
    default:
      Place(d->sprite, d->x, d->y);
      BattleAnimFuncs_EndTask(d->system, task, d);
      return;
  }
}

// ---------------------------------------------------------------- vital throw

struct VitalThrowData {
  u32 step;
  BattleAnimSystem *system;
  s32 d;
  VoskelSprite *attacker;
  s16 attackerX, attackerY;
  // Used twice: first for the attacker's circle, then for its push and its way back.
  XYTransformContext motion;
  VoskelSprite *defender;
  s16 defenderX, defenderY;
  PosLerpContext defenderPos;
};

// True while `c` moves; the sprite's x its value.
bool MoveX(PosLerpContext *c, VoskelSprite *sprite) {
  if (!PosLerpContext_Update(c)) return false;
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_X, c->x);
  return true;
}

void BattleAnimTask_VitalThrow(SysTask *task, void *param) {
  auto *d = (VitalThrowData *)param;
  switch (d->step) {
    case 0:
      // The direction is multiplied in after Init, which would otherwise overwrite it. The same
      // holds for data[1] in the next step.
      RevolutionContext_InitOvalRevolutions(&d->motion, 1, 64);
      d->motion.data[2] *= d->d;
      d->step = 1;
      return;
    case 1:
      // The circle runs around a point 8 pixels below the attacker's place, so the attacker is put
      // back on its exact place before the push begins.
      if (RevolutionContext_UpdateAndApplyToVren(&d->motion, d->attackerX, (s16)(d->attackerY + 8), d->attacker)) return;
      Place(d->attacker, d->attackerX, d->attackerY);
      // The target is written for a push to the right, and the direction multiplied into data[1]
      // turns it round where needed.
      PosLerpContext_Init(&d->motion, d->attackerX, (s16)(d->attackerX + 32), 0, 0, 2);
      d->motion.data[1] *= d->d;
      MoveX(&d->motion, d->attacker);
      d->step = 2;
      return;
    case 2:
      if (MoveX(&d->motion, d->attacker)) return;
      // Here the direction goes into the target itself: with a direction of -1, a defender at 192
      // is pushed to 160.
      PosLerpContext_Init(&d->defenderPos, d->defenderX, (s16)(d->defenderX + 32 * d->d), 0, 0, 2);
      d->step = 3;
      return;
    case 3:
      if (MoveX(&d->defenderPos, d->defender)) return;
      // Starts from the x the push actually reached, so it is right for both directions. The
      // outward push takes 2 steps and the return 8.
      PosLerpContext_Init(&d->motion, d->motion.x, d->attackerX, 0, 0, 8);
      d->step = 4;
      return;
    case 4:
      if (MoveX(&d->motion, d->attacker)) return;
      // MoveX writes nothing on the call that reports the end, so the resting x is set here, as it
      // is for the defender in step 5.
      SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_X, d->attackerX);
      PosLerpContext_Init(&d->defenderPos, d->defenderPos.x, d->defenderX, 0, 0, 8);
      d->step = 5;
      return;
    case 5:
      if (MoveX(&d->defenderPos, d->defender)) return;
      SetAttr(d->defender, VOSKEL_SPRITE_ATTR_X, d->defenderX);
      d->step = 6;
      return;
    default: BattleAnimFuncs_EndTask(d->system, task, d); return;
  }
}

// ---------------------------------------------------------------- fake out

struct FakeOutData {
  BattleAnimSystem *system;
  u32 step;
  s16 y, x;
  s16 offset;
  VoskelSprite *defender;
  ScaleLerpContext scale;
  ShakeContext shake;
  s32 startX, endX, startY, endY, base, repeats;
  // Two counts in one value: the upper 16 bits time the change of shape, the lower 16 the way
  // back. 0x40003 means 4 and 3.
  s32 frames;
};

void Squash(FakeOutData *d) {
  ShakeContext_UpdateAndApplyToVren(&d->shake, d->x, d->y, d->defender);
}
bool ScaleStep(FakeOutData *d) {
  if (!ScaleLerpContext_UpdateXYAndApplyToVren(&d->scale, d->defender)) return false;
  Anchor(d->defender, d->y, d->offset, d->scale);
  return true;
}

void BattleAnimTask_FakeOut(SysTask *task, void *param) {
  auto *d = (FakeOutData *)param;
  switch (d->step) {
    case 0:
      ScaleLerpContext_InitXY(&d->scale, (s16)d->startX, (s16)d->endX, (s16)d->startY, (s16)d->endY, (s16)d->base,
                              d->frames >> 16);
      // The shake is stepped on each call of steps 0 to 3, so it runs on through both scale
      // motions. It goes before the scale step so that the anchoring has the last word on the
      // frame's place.
      Squash(d);
      ScaleStep(d);
      d->step = 1;
      return;
    case 1:
      Squash(d);
      if (!ScaleStep(d)) d->step = 2;
      return;
    case 2:
      // The same four scale values with start and end exchanged, timed by the lower half of
      // frames.
      ScaleLerpContext_InitXY(&d->scale, (s16)d->endX, (s16)d->startX, (s16)d->endY, (s16)d->startY, (s16)d->base,
                              d->frames & 0xFFFF);
      Squash(d);
      ScaleStep(d);
      d->step = 3;
      return;
    case 3:
      Squash(d);
      if (ScaleStep(d)) return;
      // With repeats at 1 it falls to 0 and the routine finishes; a higher number would go through
      // step 0 again with the same values.
      d->step = --d->repeats <= 0 ? 4 : 0;
      return;
    default:
      // Shake and anchoring have both moved the sprite, so its saved place and its normal scale
      // are put back before the task ends.
      Place(d->defender, d->x, d->y);
      ResetVrenScale(d->defender);
      BattleAnimFuncs_EndTask(d->system, task, d);
      return;
  }
}

// ---------------------------------------------------------------- teidygou

struct LungeData {
  BattleAnimSystem *system;
  u32 step;
  s32 wait;
  s32 d, e;
  VoskelSprite *sprite;
  s16 x, y;
  PosLerpContext pos;
  ShakeContext shake;
};

void BattleAnimTask_TeidygouAttacker(SysTask *task, void *param) {
  auto *d = (LungeData *)param;
  // Worked out anew on each call from values that do not change, so the way out and the way back
  // share the same far point. With x 64 and a direction of 1, farX is 104.
  const s16 farX = (s16)(d->x + 40 * d->d), farY = (s16)(d->y - 7 * d->e);
  switch (d->step) {
    case 0:
      ShakeContext_Init(&d->shake, 4, 0, 1, 4);
      d->step = 1;
      return;
    case 1:
      if (ShakeContext_UpdateAndApplyToVren(&d->shake, d->x, d->y, d->sprite)) return;
      PosLerpContext_Init(&d->pos, d->x, farX, d->y, farY, 4);
      d->step = 2;
      return;
    case 2:
      if (PosLerpContext_UpdateAndApplyToVren(&d->pos, d->sprite)) return;
      d->wait = 8;
      d->step = 3;
      return;
    case 3:
      // A wait of 8 holds the sprite at the far point for eight calls; the ninth sets up the way
      // back.
      if (--d->wait >= 0) return;
      PosLerpContext_Init(&d->pos, farX, d->x, farY, d->y, 4);
      d->step = 4;
      return;
    case 4:
      if (!PosLerpContext_UpdateAndApplyToVren(&d->pos, d->sprite)) d->step = 5;
      return;
    default:
      Place(d->sprite, d->x, d->y);
      BattleAnimFuncs_EndTask(d->system, task, d);
      return;
  }
}

void BattleAnimTask_TeidygouDefender(SysTask *task, void *param) {
  auto *d = (LungeData *)param;
  // The signs are opposite to the attacker's, so the battler is thrown against its own direction:
  // with x 192 and a direction of -1, farX is 232.
  const s16 farX = (s16)(d->x - 40 * d->d), farY = (s16)(d->y + 16 * d->e);
  switch (d->step) {
    case 0:
      PosLerpContext_Init(&d->pos, d->x, farX, d->y, farY, 4);
      d->step = 1;
      return;
    case 1:
      if (PosLerpContext_UpdateAndApplyToVren(&d->pos, d->sprite)) return;
      ShakeContext_Init(&d->shake, 4, 0, 1, 4);
      d->step = 2;
      return;
    case 2:
      // The offsets go on the current place: +4, +4, 0, 0 a cycle.
      if (ShakeContext_UpdateAndApplyToVren(&d->shake, (s16)Attr(d->sprite, VOSKEL_SPRITE_ATTR_X),
                                            (s16)Attr(d->sprite, VOSKEL_SPRITE_ATTR_Y), d->sprite))
        return;
      // The shake builds on the sprite's current place, so its offsets add up. Starting from farX
      // and farY instead of that place keeps them out of the way back.
      PosLerpContext_Init(&d->pos, farX, d->x, farY, d->y, 4);
      d->step = 3;
      return;
    case 3:
      if (!PosLerpContext_UpdateAndApplyToVren(&d->pos, d->sprite)) d->step = 4;
      return;
    default:
      Place(d->sprite, d->x, d->y);
      BattleAnimFuncs_EndTask(d->system, task, d);
      return;
  }
}

template <typename T>
static T *NewMove(BattleAnimSystem *system, bool ready) {
  T *d = ready ? NewRecord<T>(system) : nullptr;
  // Clearing the record starts step, phase, hops and moves at 0, which the tasks rely on. system
  // is set after that, as the clearing would wipe it.
  if (d) *d = {}, d->system = system;
  return d;
}

SysTask *StartLunge(BattleAnimSystem *system, u32 battler, SysTaskFunc func) {
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, battler);
  // A missing sprite and a failed allocation both come back as null, so the callers need just one
  // test.
  auto *d = NewMove<LungeData>(system, sprite != nullptr);
  if (!d) return nullptr;
  d->sprite = sprite;
  d->d = DirX(system, battler), d->e = DirY(system, battler);
  // The place at the start is kept as home: the motions are measured from it and the task's last
  // step returns to it.
  d->x = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_X), d->y = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_Y);
  return BattleAnimFuncs_StartTask(system, func, d);
}

}  // namespace

SysTask *BattleAnimScriptFunc_PlayfulHops(BattleAnimSystem *system) {
  const u32 battler = BattleAnimSystem_GetScriptVar(system, 0) ? BattleAnimSystem_GetDefender(system)
                                                                 : BattleAnimSystem_GetAttacker(system);
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, battler);
  auto *d = NewMove<PlayfulHopsData>(system, sprite != nullptr);
  if (!d) return nullptr;
  d->sprite = sprite;
  d->x = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_X), d->y = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_Y);
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_ROTATION_CENTER_Y, 50);
  // The first tilt follows the attacker, whoever hops.
  d->side = DirX(system, BattleAnimSystem_GetAttacker(system)) == 1 ? 0 : 1;
  // Sets up the first hop here; the task sets up the other three, changing the side each time.
  PlayfulHopsContext_InitTilt(d, d->side);
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_PlayfulHops, d);
}

SysTask *BattleAnimScriptFunc_Swagger(BattleAnimSystem *system) {
  VoskelSprite *sprite = AttackerSprite(system);
  auto *d = NewMove<SwaggerData>(system, sprite != nullptr);
  if (!d) return nullptr;
  d->sprite = sprite;
  ScaleLerpContext_Init(&d->scale, 10, 10, 15, 8);
  d->wait = 4;
  d->y = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_Y);
  d->offset = (s16)BattleAnimSystem_GetBattlerSpriteOffset(system, BattleAnimSystem_GetAttacker(system));
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_Swagger, d);
}

SysTask *BattleAnimScriptFunc_Return(BattleAnimSystem *system) {
  VoskelSprite *sprite = AttackerSprite(system);
  auto *d = NewMove<ReturnData>(system, sprite != nullptr);
  if (!d) return nullptr;
  d->sprite = sprite;
  d->x = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_X), d->y = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_Y);
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_Return, d);
}

SysTask *BattleAnimScriptFunc_VitalThrow(BattleAnimSystem *system) {
  VoskelSprite *attacker = AttackerSprite(system), *defender = DefenderSprite(system);
  // Both sprites are needed, so if either is missing nothing is allocated and no task starts.
  auto *d = NewMove<VitalThrowData>(system, attacker && defender);
  if (!d) return nullptr;
  d->attacker = attacker, d->defender = defender;
  // The attacker's direction is used for both sprites, so the defender is pushed the same way the
  // attacker lunges.
  d->d = DirX(system, BattleAnimSystem_GetAttacker(system));
  d->attackerX = (s16)Attr(attacker, VOSKEL_SPRITE_ATTR_X), d->attackerY = (s16)Attr(attacker, VOSKEL_SPRITE_ATTR_Y);
  d->defenderX = (s16)Attr(defender, VOSKEL_SPRITE_ATTR_X), d->defenderY = (s16)Attr(defender, VOSKEL_SPRITE_ATTR_Y);
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_VitalThrow, d);
}

SysTask *BattleAnimScriptFunc_FakeOut(BattleAnimSystem *system) {
  VoskelSprite *defender = DefenderSprite(system);
  auto *d = NewMove<FakeOutData>(system, defender != nullptr);
  if (!d) return nullptr;
  d->defender = defender;
  d->y = (s16)Attr(defender, VOSKEL_SPRITE_ATTR_Y), d->x = (s16)Attr(defender, VOSKEL_SPRITE_ATTR_X);
  d->offset = (s16)BattleAnimSystem_GetBattlerSpriteOffset(system, BattleAnimSystem_GetDefender(system));
  d->startX = 10, d->endX = 7, d->startY = 10, d->endY = 30, d->base = 10, d->repeats = 1;
  d->frames = 0x40003;
  // The shake is set up once here and not again in the task, so its steps are spread over the
  // whole routine.
  ShakeContext_Init(&d->shake, 2, 0, 1, 2);
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_FakeOut, d);
}

SysTask *BattleAnimScriptFunc_TeidygouAttacker(BattleAnimSystem *system) {
  return StartLunge(system, BattleAnimSystem_GetAttacker(system), BattleAnimTask_TeidygouAttacker);
}

SysTask *BattleAnimScriptFunc_TeidygouDefender(BattleAnimSystem *system) {
  return StartLunge(system, BattleAnimSystem_GetDefender(system), BattleAnimTask_TeidygouDefender);
}

}  // namespace QZ_NS
