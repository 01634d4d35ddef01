// Script routines that move a battler's own creature: the pendulum and
// the sideways shake, the ground shake, the lunge, the oval dash with its
// afterimages, and the run across the field and back.
#include "base/machine_mem.h"

#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_picture.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_task.h"
#include "f/battle_anim_util.h"
#include "f/battle_display.h"
#include "f/bg_config.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"
#include "gx/gx_g2.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

using namespace anim_task;

// ---------------------------------------------------------------- flail

enum : u32 { kFlailSwings = 5 };
enum : s32 { kFlailPivotY = 100 };

// One row gives a swing's size and the frames for one way across, so a row of angle 10 and 4
// frames runs from -10 to 10 and then from 10 to -10, 4 frames each.
struct FlailSwing {
  s32 angle;
  s32 frames;
};

}  // namespace

// The swings, each taken both ways.
QZ_MACHDATA static FlailSwing sFlailAngles[kFlailSwings];
// The rows are registered as plain s32 data, so a field of another width in FlailSwing would put
// the table's rows out of step.
QZ_ASSET(QZ_GAME_CODE, "battle_anim_swing_sFlailAngles", sFlailAngles, "s32")

namespace {

// state the step, counter1 the swing's way, counter2 the swing.
struct FlailData {
  // One record serves both ways of running the routine: the attacker's task works on rotation, the
  // defender's on shake with the four values above it, which come from script variables 1 to 4.
  BattleAnimCommonData common;
  VoskelSprite *attacker;
  VoskelSprite *defender;
  s16 extentX;
  s16 extentY;
  s16 interval;
  s16 cycles;
  ValueLerpContext rotation;
  ShakeContext shake;
};

// With counter1 at 0 a row is swung from -angle to angle, then with counter1 at 1 from angle back
// to -angle. Five rows taken both ways make ten swings before the rotation is cleared.
void BattleAnimTask_FlailAttackerMode(SysTask *task, void *param) {
  auto *d = (FlailData *)param;
  switch (d->common.state) {
    case 0: {
      const FlailSwing &e = sFlailAngles[d->common.counter2];
      const s32 from = d->common.counter1 ? e.angle : -e.angle;
      ValueLerpContext_Init(&d->rotation, from, -from, e.frames);
      // The row number moves on while the return swing is being set up, so during that swing
      // counter2 already names the next row. The reference e was bound before this and still reads
      // the old one.
      if (d->common.counter1) d->common.counter2++;
      d->common.counter1 ^= 1;
      d->common.state = 1;
    }
      [[fallthrough]];
    case 1:
      if (ValueLerpContext_Update(&d->rotation)) {
        SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_ROTATION_Z, d->rotation.data[0]);
        return;
      }
      // After the return swing of row 4 counter2 is 5 and the task goes on to its last step. After
      // the first half of that row it is still 4, so the other half is set up.
      d->common.state = d->common.counter2 < kFlailSwings ? 0 : 2;
      return;
    default:
      // The lerp stops at the last swing's tilt, so the creature is stood upright here. End comes
      // last because it is handed the record itself.
      SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_ROTATION_Z, 0);
      End(d->common.system, task, d);
      return;
  }
}

// The shake's offset goes on the place of the frame before, so each frame
// moves the defender by it and a whole cycle brings it back.
void BattleAnimTask_FlailDefenderMode(SysTask *task, void *param) {
  auto *d = (FlailData *)param;
  switch (d->common.state) {
    case 0:
      ShakeContext_Init(&d->shake, d->extentX, d->extentY, d->interval, d->cycles);
      d->common.state = 1;
      return;
    case 1: {
      // The position is read back from the sprite on each pass, not taken from a saved one, so a
      // place changed by something else in between is kept.
      const s32 x = Attr(d->defender, VOSKEL_SPRITE_ATTR_X), y = Attr(d->defender, VOSKEL_SPRITE_ATTR_Y);
      if (!ShakeContext_Update(&d->shake)) {
        d->common.state = 2;
        return;
      }
      SetAttr(d->defender, VOSKEL_SPRITE_ATTR_X, x + d->shake.x);
      SetAttr(d->defender, VOSKEL_SPRITE_ATTR_Y, y + d->shake.y);
      return;
    }
    default:
      End(d->common.system, task, d);
      return;
  }
}

// ---------------------------------------------------------------- magnitude

enum : u32 { kMoveInfoPower = 1, kMagnitudeCycles = 10 };

// An entry of sprites is null where a battler has no active creature, and its savedPos is then not
// filled, so the pointer has to be tested before the position is used.
struct MagnitudeData {
  BattleAnimCommonData common;
  s16 savedPos[4][2];
  VoskelSprite *sprites[4];
  u8 level;
  ShakeContext shake;
};

// The strength of each power the move rolls; any other power shakes least.
u8 MagnitudeLevel(s32 power) {
  // The level is the place in this list plus one: 30 gives 1, 70 gives 3, 150 gives 6, and a power
  // of 10 is not found and gives 0.
  static constexpr s32 kPowers[] = {30, 50, 70, 90, 110, 150};
  for (u8 i = 0; i < 6; i++)
    if (power == kPowers[i]) return (u8)(i + 1);
  return 0;
}

// Offsets are added to the x saved at the start, not to the current one, so they don't pile up
// from frame to frame.
void BattleAnimTask_Magnitude(SysTask *task, void *param) {
  auto *data = (MagnitudeData *)param;
  switch (data->common.state) {
    case 0:
      // The sideways extent is two more than the level, so level 0 still shakes by 2 across and 0
      // down, while level 6 shakes by 8 and 6.
      ShakeContext_Init(&data->shake, (s16)(data->level + 2), data->level, 0, kMagnitudeCycles);
      data->common.state = 1;
      return;
    case 1:
      if (!ShakeContext_Update(&data->shake)) {
        End(data->common.system, task, data);
        return;
      }
      for (u32 b = 0; b < 4; b++)
        if (data->sprites[b]) SetAttr(data->sprites[b], VOSKEL_SPRITE_ATTR_X, data->savedPos[b][0] + data->shake.x);
      // Background layer 3 takes the offset on both axes, while the creatures above take it on x
      // alone. The background may be absent, and then the creatures shake by themselves.
      if (data->common.bgConfig) {
        Bg_SetOffset(data->common.bgConfig, 3, BG_OP_SET_X, data->shake.x);
        Bg_SetOffset(data->common.bgConfig, 3, BG_OP_SET_Y, data->shake.y);
      }
      return;
  }
}

// ---------------------------------------------------------------- drill peck

enum : s32 { kPeckReach = -32, kPeckTilt = 3640, kPeckCenter = 40 };

// Both lerps hold values relative to the creature at rest: offset is added to savedX and savedY,
// and rotation starts from 0. The record has its own system pointer because it carries no common
// data.
struct DrillPeckData {
  BattleAnimSystem *system;
  u32 state;
  s16 wait;
  VoskelSprite *sprite;
  PosLerpContext offset;
  ValueLerpContext rotation;
  s16 savedX;
  s16 savedY;
};

// True while the offset moves; the attacker at its place plus the offset.
bool StepOffset(DrillPeckData *d) {
  // When the lerp is over the sprite is left alone and keeps the place of the last step. The
  // caller takes false as the sign to set up the next movement.
  if (!PosLerpContext_Update(&d->offset)) return false;
  SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_X, d->savedX + d->offset.x);
  SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_Y, d->savedY + d->offset.y);
  return true;
}

bool StepRotation(DrillPeckData *d) {
  if (!ValueLerpContext_Update(&d->rotation)) return false;
  SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_ROTATION_Z, d->rotation.data[0]);
  return true;
}

// Counts down; true once it has gone below 0.
bool Waited(DrillPeckData *d) { return --d->wait < 0; }

// The steps run in this order: slide out, tilt, short hold, slide back, long hold, tilt back, tidy
// up. The end of steps 0 and 1 already sets up the return movement that steps 3 and 5 play later,
// so neither lerp may be reused in between.
void BattleAnimTask_DrillPeck(SysTask *task, void *param) {
  auto *d = (DrillPeckData *)param;
  switch (d->state) {
    case 0:
      if (StepOffset(d)) return;
      // The way back starts from the offset reached, not from a constant, so it holds for either
      // direction without a jump.
      PosLerpContext_Init(&d->offset, d->offset.x, 0, d->offset.y, 0, 2);
      d->state = 1;
      return;
    case 1:
      if (StepRotation(d)) return;
      ValueLerpContext_Init(&d->rotation, d->rotation.data[0], 0, 4);
      // Waited counts down before it tests, so a wait of 2 passes on the third call (1, 0, -1),
      // and the wait of 32 below on the thirty-third.
      d->wait = 2;
      d->state = 2;
      return;
    case 2:
      if (Waited(d)) d->state = 3;
      return;
    case 3:
      if (StepOffset(d)) return;
      d->wait = 32;
      d->state = 4;
      return;
    case 4:
      if (Waited(d)) d->state = 5;
      return;
    case 5:
      if (!StepRotation(d)) d->state = 6;
      return;
    default:
      // The exact starting place and an upright pose are written at the end, whatever the two
      // return lerps stopped at.
      SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_X, d->savedX);
      SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_Y, d->savedY);
      SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_ROTATION_Z, 0);
      End(d->system, task, d);
      return;
  }
}

// ---------------------------------------------------------------- quick attack

enum : u32 { kDashFrames = 8, kTrailFrames = 10, kTrailDelay = 2, kTrailCopies = 2, kCopyPriority = 100 };
enum : s32 { kDashDrop = 8 };

// savedY is the centre height of the dash, 8 more than where the creature stood; savedLift is
// taken off again to place the afterimages.
struct QuickAttackData {
  BattleAnimSystem *system;
  SpriteManager *copyManager;
  VoskelSprite *sprite;
  RevolutionContext orbit;
  ManagedSprite *copies[kTrailCopies];
  Afterimage trail;
  s16 savedX;
  s16 savedY;
  s16 savedLift;
};

// The creature's own run is set for 8 frames and the trail for 10 with a delay, so the task
// outlives the dash and ends once both have reported that they are done.
void BattleAnimTask_QuickAttack(SysTask *task, void *param) {
  auto *d = (QuickAttackData *)param;
  const BOOL orbiting = RevolutionContext_Update(&d->orbit);
  if (orbiting) {
    SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_X, d->savedX + d->orbit.x);
    SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_Y, d->savedY + d->orbit.y);
  }
  // The trail is stepped in a statement of its own. Inside the test below, after orbiting, it
  // would be skipped for as long as the creature itself still moves.
  const BOOL trailing = Afterimage_Update(&d->trail);
  // Drawing comes after the trail's step, so the copies are drawn from this frame's update and not
  // the last one's.
  if (d->copyManager) SpriteSystem_DrawSprites(d->copyManager);
  if (orbiting || trailing) return;
  SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_X, d->savedX);
  // This takes off what the start added: a creature that stood at y 80 has savedY 88 and ends at
  // 80 again.
  SetAttr(d->sprite, VOSKEL_SPRITE_ATTR_Y, d->savedY - kDashDrop);
  End(d->system, task, d);
}

// ---------------------------------------------------------------- snatch

enum : u32 { kSnatchLegs = 3, kSnatchLegFrames = 15, kSideFront = 3 };
enum : s32 { kSnatchFarX = 335, kSnatchNearX = -80, kSnatchDepthNear = 10, kSnatchDepthFar = -650 };

// The three leg arrays are the route, read by leg: out past one edge, across to the other, and
// home. The task moves the creature in sprites[0], and the x in that entry is rewritten to be the
// start of the next leg.
struct SnatchData {
  BattleAnimCommonData common;
  BattlerSpriteInfo sprites[4];
  s16 direction;
  u8 sameSide;
  s16 attackerPos[2];
  s16 defenderPos[2];
  u8 leg;
  s32 legX[kSnatchLegs];
  s32 legY[kSnatchLegs];
  s32 legZ[kSnatchLegs];
  PosLerpContext pos;
};

// The attacker shown turned round, or its own picture again.
void SwapSnatcher(BattleAnimSystem *system, bool turned) {
  BattlerSpriteContext c = {};
  // Kind 3 puts the attacker in the context's defender field as well, so both roles name the
  // creature being turned.
  BattlerSpriteContext_InitFromSystem(system, &c, 3);
  if (turned)
    BattlerPicture_ShowSourceReversed(&c, BattleAnimSystem_GetHeapID(system));
  else
    BattlerPicture_Restore(&c, BattleAnimSystem_GetHeapID(system));
}

// Step 0 sets up a leg and falls into step 1, which moves the creature in the same call. When a
// leg ends the task goes back to step 0 on the next call, until the third leg is done.
void BattleAnimTask_Snatch(SysTask *task, void *param) {
  auto *d = (SnatchData *)param;
  VoskelSprite *sprite = d->sprites[0].battlerSprite;
  switch (d->common.state) {
    case 0: {
      const u32 l = d->leg;
      // Start and end y are the same, so a leg is level and the creature changes height at once
      // when a leg begins. That happens at the far ends of the run, where the first two legs stop.
      PosLerpContext_Init(&d->pos, d->sprites[0].x, (s16)d->legX[l], (s16)d->legY[l], (s16)d->legY[l],
                          kSnatchLegFrames);
      // Depth is set once per leg and not blended, so the whole crossing is made at a single
      // depth.
      SetAttr(sprite, VOSKEL_SPRITE_ATTR_Z, d->legZ[l]);
      SetAttr(sprite, VOSKEL_SPRITE_ATTR_SHADOW_FOLLOW_Y, 1);
      d->common.state = 1;
    }
      [[fallthrough]];
    case 1:
      if (PosLerpContext_Update(&d->pos)) {
        SetAttr(sprite, VOSKEL_SPRITE_ATTR_X, d->pos.x);
        SetAttr(sprite, VOSKEL_SPRITE_ATTR_Y, d->pos.y);
        return;
      }
      d->leg++;
      if (d->leg >= kSnatchLegs) {
        // The steps round; home is exactly where it stood.
        SetAttr(sprite, VOSKEL_SPRITE_ATTR_X, d->legX[kSnatchLegs - 1]);
        SetAttr(sprite, VOSKEL_SPRITE_ATTR_Y, d->legY[kSnatchLegs - 1]);
        d->common.state = 2;
        return;
      }
      // Across the field the attacker looks back the way it came.
      if (!d->sameSide) SwapSnatcher(d->common.system, d->leg == 1);
      // The next leg has to start where this one stopped, and step 0 takes its starting x from
      // this entry.
      d->sprites[0].x = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_X);
      d->common.state = 0;
      return;
    default:
      SetAttr(sprite, VOSKEL_SPRITE_ATTR_SHADOW_FOLLOW_Y, 0);
      End(d->common.system, task, d);
      return;
  }
}

}  // namespace

// Script variable 0 picks the mode: 0 swings the attacker, another value shakes the defender. The
// sprites are checked before the record is made, so an early return leaves nothing to free.
SysTask *BattleAnimScriptFunc_Flail(BattleAnimSystem *system) {
  VoskelSprite *attacker = AttackerSprite(system);
  VoskelSprite *defender = DefenderSprite(system);
  const bool swing = BattleAnimSystem_GetScriptVar(system, 0) == 0;
  // Nothing to swing or shake without the creature it moves.
  if (!attacker || (!swing && !defender)) return nullptr;
  auto *d = NewRecord<FlailData>(system);
  if (!d) return nullptr;
  BattleAnimSystem_GetCommonData(system, &d->common);
  d->attacker = attacker;
  d->defender = defender;
  SetAttr(attacker, VOSKEL_SPRITE_ATTR_ROTATION_CENTER_Y, kFlailPivotY);
  d->extentX = (s16)BattleAnimSystem_GetScriptVar(system, 1);
  d->extentY = (s16)BattleAnimSystem_GetScriptVar(system, 2);
  d->interval = (s16)BattleAnimSystem_GetScriptVar(system, 3);
  d->cycles = (s16)BattleAnimSystem_GetScriptVar(system, 4);
  return Start(system, swing ? BattleAnimTask_FlailAttackerMode : BattleAnimTask_FlailDefenderMode, d);
}

// The positions are taken before the task starts, as they are the rest places that its offsets are
// added to.
SysTask *BattleAnimScriptFunc_Magnitude(BattleAnimSystem *system) {
  auto *data = NewRecord<MagnitudeData>(system);
  if (!data) return nullptr;
  BattleAnimSystem_GetCommonData(system, &data->common);
  data->level = MagnitudeLevel(BattleAnimSystem_GetMoveInfo(system, kMoveInfoPower));
  for (u32 b = 0; b < 4; b++) {
    VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, b);
    data->sprites[b] = sprite;
    if (!sprite) continue;
    data->savedPos[b][0] = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_X);
    data->savedPos[b][1] = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_Y);
  }
  return Start(system, BattleAnimTask_Magnitude, data);
}

// The attacker's direction sets the way of the slide and the tilt, while the defender's sets the
// side of the pivot.
SysTask *BattleAnimScriptFunc_DrillPeck(BattleAnimSystem *system) {
  const u32 attacker = BattleAnimSystem_GetAttacker(system), defender = BattleAnimSystem_GetDefender(system);
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, attacker);
  // Without the attacker's creature there is nothing to move.
  if (!sprite) return nullptr;
  auto *d = NewRecord<DrillPeckData>(system);
  if (!d) return nullptr;
  *d = {};
  d->system = system;
  d->sprite = sprite;
  d->savedX = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_X);
  d->savedY = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_Y);
  const s32 dir = BattleAnimUtil_GetTransformDirectionX(system, attacker);
  // The reach is multiplied by the direction: with 1 the creature slides from 0 to -32 in 3
  // frames, with -1 from 0 to 32. The vertical offset stays 0.
  PosLerpContext_Init(&d->offset, 0, (s16)(kPeckReach * dir), 0, 0, 3);
  ValueLerpContext_Init(&d->rotation, 0, kPeckTilt * dir, 8);
  const u32 sideA = BattleAnimUtil_GetBattlerSide(system, attacker),
            sideD = BattleAnimUtil_GetBattlerSide(system, defender);
  s32 centerX = kPeckCenter * BattleAnimUtil_GetTransformDirectionX(system, defender);
  // When attacker and defender share a side, the defender's direction no longer picks the pivot:
  // side 3 gets -40 and side 4 gets 40.
  if (sideA == sideD && sideA == 3) centerX = -kPeckCenter;
  if (sideA == sideD && sideA == 4) centerX = kPeckCenter;
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_ROTATION_CENTER_X, centerX);
  SetAttr(sprite, VOSKEL_SPRITE_ATTR_ROTATION_CENTER_Y, kPeckCenter);
  return Start(system, BattleAnimTask_DrillPeck, d);
}

SysTask *BattleAnimScriptFunc_QuickAttack(BattleAnimSystem *system) {
  const u32 attacker = BattleAnimSystem_GetAttacker(system);
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(system, attacker);
  if (!sprite) return nullptr;
  auto *d = NewRecord<QuickAttackData>(system);
  if (!d) return nullptr;
  *d = {};
  // The common data is needed here just for the copies' sprite manager, so it stays local and the
  // record keeps that one pointer.
  BattleAnimCommonData common;
  BattleAnimSystem_GetCommonData(system, &common);
  d->system = system;
  d->copyManager = common.copySpriteManager;
  d->sprite = sprite;
  d->savedX = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_X);
  d->savedY = (s16)(Attr(sprite, VOSKEL_SPRITE_ATTR_Y) + kDashDrop);
  d->savedLift = (s16)Attr(sprite, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT);
  const s32 dir = BattleAnimUtil_GetTransformDirectionX(system, attacker);
  RevolutionContext_InitOvalRevolutions(&d->orbit, 1, kDashFrames);
  // The same factor goes on this context and on the trail's below. If one were changed without the
  // other, the afterimages would not follow the creature's own path.
  d->orbit.data[2] *= dir;
  RevolutionContext trail;
  RevolutionContext_InitOvalRevolutions(&trail, 1, kTrailFrames);
  trail.data[2] *= dir;
  for (u32 i = 0; i < kTrailCopies; i++) {
    // The lookup asserts on an empty slot and returns null. The null is kept in copies and handed
    // on to the trail, and the settings below are skipped for it.
    ManagedSprite *copy = BattleAnimSystem_GetVoskelSprite(system, i);
    d->copies[i] = copy;
    if (!copy) continue;
    ManagedSprite_SetPriority(copy, kCopyPriority);
    ManagedSprite_SetExplicitPriority(copy, 1);
    ManagedSprite_SetExplicitOamMode(copy, GX_OAM_MODE_XLU);
  }
  Afterimage_Init(&d->trail, &trail, RevolutionContext_Update, d->savedX, (s16)(d->savedY - d->savedLift), kTrailDelay,
                  kTrailCopies, 0, d->copies[0], d->copies[1], nullptr, nullptr);
  BattleAnimUtil_SetSpriteBgBlending(system, -1, -1);
  return Start(system, BattleAnimTask_QuickAttack, d);
}

// The sprites are looked up through the record's own array, so the record is made first and must
// be freed by hand when no creature is found.
SysTask *BattleAnimScriptFunc_Snatch(BattleAnimSystem *system) {
  auto *d = NewRecord<SnatchData>(system);
  if (!d) return nullptr;
  BattleAnimSystem_GetCommonData(system, &d->common);
  s32 count = 0;
  BattleAnimUtil_GetBattlerSprites(system, (u32)BattleAnimSystem_GetScriptVar(system, 0), d->sprites, &count);
  VoskelSprite *sprite = count > 0 ? d->sprites[0].battlerSprite : nullptr;
  // A mask that selects no creature moves nothing.
  if (!sprite) {
    BattleAnimUtil_Free(d);
    return nullptr;
  }
  const u32 attacker = BattleAnimSystem_GetAttacker(system), defender = BattleAnimSystem_GetDefender(system);
  const u32 side = BattleAnimUtil_GetBattlerSide(system, attacker);
  const bool front = side == kSideFront;
  d->direction = front ? 1 : -1;
  d->sameSide = side == BattleAnimUtil_GetBattlerSide(system, defender);
  BattleAnimUtil_GetBattlerDefaultPos(system, attacker, d->attackerPos);
  BattleAnimUtil_GetBattlerDefaultPos(system, defender, d->defenderPos);
  // The lift is how far the creature stands from its default height, and it is carried to the
  // defender's height too. With a default of 100 and a y of 92 it is -8, so legs 0 and 2 run at 92
  // and leg 1 at the defender's default less 8.
  const s32 lift = Attr(sprite, VOSKEL_SPRITE_ATTR_Y) - d->attackerPos[1];
  // From side 3 the route is x 335, then -80, then home; from another side the first two are
  // swapped. The depths below are swapped with them.
  d->legX[0] = front ? kSnatchFarX : kSnatchNearX;
  d->legX[1] = front ? kSnatchNearX : kSnatchFarX;
  d->legX[2] = d->attackerPos[0];
  d->legY[0] = d->legY[2] = d->attackerPos[1] + lift;
  d->legY[1] = d->defenderPos[1] + lift;
  d->legZ[0] = front ? kSnatchDepthNear : kSnatchDepthFar;
  d->legZ[1] = front ? kSnatchDepthFar : kSnatchDepthNear;
  // The current depth is read before the task changes it, so the last leg brings the creature home
  // at the depth it had.
  d->legZ[2] = Attr(sprite, VOSKEL_SPRITE_ATTR_Z);
  d->leg = 0;
  return Start(system, BattleAnimTask_Snatch, d);
}

}  // namespace QZ_NS
