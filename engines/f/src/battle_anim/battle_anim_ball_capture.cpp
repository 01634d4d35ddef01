// The thrown ball's capture attempt: a chain of numbered steps (the throw,
// the opening or the flight off, the flash, fall and bounce, the wobbles,
// the catch's dark fade and vanish), run by the catch task through eight
// sequences that each request a first step and wait for their last.
#include <cstdio>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/ball_throw.h"
#include "f/battle_anim_scroll.h"
#include "f/battle_anim_copies.h"
#include "f/battle_system.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite_system.h"

namespace QZ_NS {

namespace {

struct Bounce {
  u8 yStep;  // 255 ends the bounce; otherwise a signed step
  u8 frame;
};
// The frame is compared with the count after it was raised, so frame 1 sounds together with the
// first bounce row.
struct BounceSound {
  u16 frame;
  u16 sound;
};

}  // namespace

QZ_MACHDATA static Bounce sBallBounces[BALL_BOUNCES];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_ball_capture_sBallBounces", sBallBounces, "u8*2")
QZ_MACHDATA static BounceSound sBallBounceSounds[BALL_BOUNCE_SOUNDS];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_ball_capture_sBallBounceSounds", sBallBounceSounds, "u16*2")
// Three wobbles of up to 12 signed x steps; 255 ends a row.
QZ_MACHDATA static u8 sBallWobbles[BALL_WOBBLE_ROWS][BALL_WOBBLE_STEPS];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_ball_capture_sBallWobbles", sBallWobbles, "u8")

namespace {

enum : u32 {
  SOUND_WOBBLE = 1534,
  FLASH_COLOUR = 895,
  FLY_OFF_X = 60,
  FLY_OFF_Y = 180,
  ROW_END = 255,
};

// Every change of step goes through here during the chain, since the steps rely on state and
// subCount being 0 when they begin. wobbleCount is left alone, as it has to last from one wobble
// to the next.
void GoTo(BallThrow *t, s32 step) {
  t->captureStep = step;
  t->state = t->subCount = t->wobbleToggle = 0;
}

// A resting step: the chain stays here until a sequence or BallThrow_SetCaptureStep names another.
BOOL Idle(BallThrow *) { return TRUE; }

// Spends one call on a step with no work of its own.
template <s32 next>
BOOL PassOn(BallThrow *t) {
  GoTo(t, next);
  return TRUE;
}

// Reads the position first, as the setter takes absolute values; without a sprite the motion is
// skipped but the step's counting goes on.
void MoveBy(BallThrow *t, s16 dx, s16 dy) {
  if (!t->sprite) return;
  s16 x, y;
  ManagedSprite_GetPositionXY(t->sprite, &x, &y);
  ManagedSprite_SetPositionXY(t->sprite, (s16)(x + dx), (s16)(y + dy));
}

void SetFrame(BallThrow *t, u16 frame) {
  if (t->sprite) ManagedSprite_SetAnimationFrame(t->sprite, frame);
}

// The throw motion returns FALSE when it is over, and only then does the step change.
BOOL BallThrow_CaptureStep01(BallThrow *t) {
  if (!BallThrow_MotionThrowOpen(t)) GoTo(t, 2);
  return TRUE;
}

// The ball opens on the battlers' sprite copies and lets its burst out.
BOOL BallThrow_CaptureStep03(BallThrow *t) {
  // State 0 starts the opening animation and prepares the burst, state 1 waits for frame 2 to set
  // it off, and the last state waits for it to end before closing the ball.
  switch (t->state) {
    case 0:
      // Animated until it reaches its open frame, also when asked again.
      if (t->sprite) ManagedSprite_SetAnim(t->sprite, 1);
      t->animate = 1;
      // Copies from an earlier run of this step are freed first, or the new pointer would lose
      // them.
      if (t->spriteCopies) BattleVrenOBJData_Free(t->spriteCopies);
      t->spriteCopies = nullptr;
      if (t->params.battleSystem)
        t->spriteCopies = BattleVrenOBJData_NewAll((BattleSystem *)t->params.battleSystem, (u32)t->params.heapId);
      BallThrow_NewBurst(t, BALL_BURST_ALL, 0);
      t->state = 1;
      return TRUE;
    case 1:
      // Without a sprite there is no frame to wait for, so the burst starts on the next call.
      if (t->sprite && ManagedSprite_GetAnimationFrame(t->sprite) < 2) return TRUE;
      t->animate = 0;
      BallBurst_Start(t->burst);
      if (t->spriteCopies) BattleVrenOBJData_Free(t->spriteCopies);
      t->spriteCopies = nullptr;
      t->state = 2;
      return TRUE;
    default:
      if (BallThrow_BurstRunning(t)) return TRUE;
      SetFrame(t, 0);
      GoTo(t, 4);
      return TRUE;
  }
}

// The ball flies off to the lower left, as the throw's own arc.
BOOL BallThrow_CaptureStep05(BallThrow *t) {
  if (t->state == 0) {
    // The arc starts from where the ball is now and not from where it was thrown.
    if (t->sprite) ManagedSprite_GetPositionXY(t->sprite, &t->startX, &t->startY);
    t->targetX = FLY_OFF_X, t->targetY = FLY_OFF_Y;
    t->steps = 10, t->arcHeight = 12;
  }
  if (!BallThrow_MotionThrowOpen(t)) GoTo(t, 6);
  return TRUE;
}

// A flash toward the catch's colour and back.
BOOL BallThrow_CaptureStep09(BallThrow *t) {
  switch (t->state) {
    case 0: BallThrow_StartPaletteFade(t, 0, 12, 1, 255, FLASH_COLOUR), t->state = 1; return TRUE;
    case 1:
      if (!BallThrow_PaletteFadeDone(t)) return TRUE;
      // The second fade runs the same range backwards, from 12 to 0, and must wait for the first
      // to end.
      BallThrow_StartPaletteFade(t, 12, 0, 1, 255, FLASH_COLOUR);
      t->state = 2;
      return TRUE;
    default:
      if (BallThrow_PaletteFadeDone(t)) GoTo(t, 10);
      return TRUE;
  }
}

// Drops the ball 32 pixels in 10 steps, then goes straight to the bounce at step 13, leaving out
// the resting step 12.
BOOL BallThrow_CaptureStep11(BallThrow *t) {
  if (t->state == 0) {
    s16 x = t->startX, y = t->startY;
    if (t->sprite) ManagedSprite_GetPositionXY(t->sprite, &x, &y);
    PosLerpContext_Init(&t->position, x, x, y, (s16)(y + 32), 10);
    t->targetX = x, t->targetY = (s16)(y + 32);
    t->state = 1;
  }
  const BOOL moved = t->sprite ? PosLerpContext_UpdateAndApplyToSprite(&t->position, t->sprite)
                               : PosLerpContext_Update(&t->position);
  if (moved) return TRUE;
  // The lerp's fixed-point steps stop short of the floor: it lands on it.
  if (t->sprite) ManagedSprite_SetPositionXY(t->sprite, t->targetX, t->targetY);
  GoTo(t, 13);
  return TRUE;
}

BOOL BallThrow_CaptureStep13(BallThrow *t) {
  if (t->state == 0) {
    if (t->sprite) ManagedSprite_SetAnim(t->sprite, 1), ManagedSprite_SetAnimationFrame(t->sprite, 0);
    t->subCount = 0;
    t->state = 1;
    return TRUE;
  }
  // One table row is used per call. The closing row still sets its frame and may sound, but moves
  // nothing.
  const Bounce &b = sBallBounces[t->subCount];
  SetFrame(t, b.frame);
  t->subCount++;
  for (const BounceSound &s : sBallBounceSounds)
    if (s.frame == (u16)t->subCount) Sound_PlayPannedEffect(s.sound, BALL_PAN);
  // The count ends the bounce after 21 rows even if no row holds 255.
  if (t->subCount > 20 || b.yStep == ROW_END) {
    GoTo(t, 14);
    return TRUE;
  }
  // The byte is read as signed, so 254 moves the ball up by 2 pixels.
  MoveBy(t, 0, (s8)b.yStep);
  return TRUE;
}

// A pause of 14 calls before the wobble.
BOOL BallThrow_CaptureStep15(BallThrow *t) {
  if (++t->subCount == 14) GoTo(t, 16);
  return TRUE;
}

// One wobble from its row; a fourth reads no row and just ends.
BOOL BallThrow_CaptureStep17(BallThrow *t) {
  if (t->wobbleCount > 2) {
    if (t->state == 0 && t->subCount == 0)
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": a fourth wobble has no row; it ends at once\n");
    ErrorHandling_AssertFail();
    // The ball is set upright again, since a sequence still waits for step 18 and has to find it
    // there.
    t->rotation = 0;
    BallThrow_SetRotation(t, 0);
    GoTo(t, 18);
    return TRUE;
  }
  const s32 n = t->subCount;
  const u8 step = n < (s32)BALL_WOBBLE_STEPS ? sBallWobbles[t->wobbleCount][n] : (u8)ROW_END;
  // Entry 11 ends the wobble whatever it holds, so entries 0 to 10 are the ones that can move the
  // ball. Raising wobbleCount here makes the next wobble use the next row.
  if (n == 11 || step == ROW_END) {
    BallThrow_SetRotation(t, 0);
    t->wobbleCount++;
    GoTo(t, 18);
    return TRUE;
  }
  const s32 dx = (s8)step;
  MoveBy(t, (s16)dx, 0);
  // The turn follows the roll: 131070 is twice 65535, so one pixel adds 364, about two degrees of
  // a 16-bit turn. A negative step turns back by wrapping in u16.
  BallThrow_SetRotation(t, (u16)(t->rotation + dx * 131070 / 360));
  if (n == 4) Sound_PlayPannedEffect(SOUND_WOBBLE, BALL_PAN);
  t->subCount++;
  return TRUE;
}

// Caught: the ball darkens, then lets its left-out emitter burst alone.
BOOL BallThrow_CaptureStep21(BallThrow *t) {
  switch (t->state) {
    case 0: BallThrow_StartPaletteFade(t, 0, 10, 1, 251, 0), t->state = 1; return TRUE;
    case 1:
      // The burst waits until the ball is fully dark.
      if (t->paletteFade && PaletteFadeContext_IsActive(t->paletteFade)) return TRUE;
      if (t->burst) BallBurst_Free(t->burst);
      // Cleared so that no freed burst stays in the pointer.
      t->burst = nullptr;
      {
        BallThrow_NewBurst(t, 0, 0);
        if (t->burst) t->burst->params.emitter = t->burst->skipped;
      }
      BallBurst_Start(t->burst);
      t->state = 2;
      return TRUE;
    case 2:
      if (BallThrow_BurstRunning(t)) return TRUE;
      SetFrame(t, 0);
      t->state = 3;
      return TRUE;
    default:
      if (BallThrow_PaletteFadeDone(t)) GoTo(t, 22);
      return TRUE;
  }
}

// Undoes the darkening of step 21, fading from 10 back to 0.
BOOL BallThrow_CaptureStep23(BallThrow *t) {
  if (t->state == 0) {
    BallThrow_StartPaletteFade(t, 10, 0, 1, 251, 0);
    t->state = 1;
    return TRUE;
  }
  if (BallThrow_PaletteFadeDone(t)) GoTo(t, 24);
  return TRUE;
}

BOOL BallThrow_CaptureStep25(BallThrow *t) {
  if (t->state == 0) {
    if (t->sprite) ManagedSprite_SetExplicitOamMode(t->sprite, GX_OAM_MODE_XLU);
    t->state = 1;
  }
  bool done = false;
  // One unit of weight passes from the ball to the background per call. The call that finds
  // fadeEv1 at 0 hides the sprite, so its last faint state is still shown for a frame.
  if (t->fadeEv1 > 0) {
    t->fadeEv1--, t->fadeEv2++;
  } else {
    t->fadeEv1 = 0, t->fadeEv2 = 15;
    if (t->sprite) ManagedSprite_SetDrawFlag(t->sprite, FALSE);
    done = true;
  }
  G2_ChangeBlendAlpha(t->fadeEv1, t->fadeEv2);
  if (done) GoTo(t, 26);
  return TRUE;
}

// The end of the chain, and the one step that returns FALSE to the caller.
BOOL BallThrow_CaptureStep27(BallThrow *) { return FALSE; }

typedef BOOL (*CaptureStep)(BallThrow *);

// The index is the step number, so entries must keep their places. Idle entries are where the
// chain stops for the next sequence; PassOn entries run on by themselves, such as 7, 8 and 9.
QZ_MACHDATA CaptureStep sCaptureSteps[BALL_CAPTURE_STEPS] = {
    Idle,          BallThrow_CaptureStep01, PassOn<3>,     BallThrow_CaptureStep03, Idle,
    BallThrow_CaptureStep05, Idle,          PassOn<8>,     PassOn<9>,     BallThrow_CaptureStep09,
    PassOn<11>,    BallThrow_CaptureStep11, Idle,          BallThrow_CaptureStep13, Idle,
    BallThrow_CaptureStep15, PassOn<17>,    BallThrow_CaptureStep17, Idle,          PassOn<20>,
    PassOn<27>,    BallThrow_CaptureStep21, Idle,          BallThrow_CaptureStep23, PassOn<25>,
    BallThrow_CaptureStep25, PassOn<27>,    BallThrow_CaptureStep27,
};

// Each sequence: the step it requests first and the one it waits for.
const s8 kSequenceSteps[BALL_CAPTURE_SEQUENCES][2] = {{1, 2},   {3, 4},   {5, 6},   {7, 14},
                                                       {15, 18}, {19, 27}, {21, 22}, {23, 27}};

}  // namespace

// Runs one call of the present step. The unsigned cast turns a negative step into a large number,
// so it too fails the range test and ends the motion.
BOOL BallThrow_MotionCapture(BallThrow *t) {
  const u32 step = (u32)t->captureStep;
  if (step >= BALL_CAPTURE_STEPS) return FALSE;
  return sCaptureSteps[step](t);
}

// Clearing sequenceStarted makes the next run request the first step again, even for the same
// sequence.
void BallThrow_SetCaptureSequence(void *p, s32 sequence) {
  if (!p) return;
  auto *t = (BallThrow *)p;
  t->captureSequence = sequence;
  t->sequenceStarted = 0;
}

// Returns TRUE while the sequence is under way and FALSE once its last step is reached. It only
// watches the step; BallThrow_MotionCapture does the moving.
BOOL BallThrow_RunCaptureSequence(void *p) {
  if (!p) return FALSE;
  auto *t = (BallThrow *)p;
  if ((u32)t->captureSequence >= BALL_CAPTURE_SEQUENCES) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": capture sequence %d is past the table; it ends at once\n",
                 t->captureSequence);
    return FALSE;
  }
  const s8 *s = kSequenceSteps[t->captureSequence];
  if (!t->sequenceStarted) {
    GoTo(t, s[0]);
    t->sequenceStarted = 1;
  }
  // Sequence 0 waits for step 2, which lasts a single motion call before passing on to 3, so this
  // has to be polled between motion calls.
  return t->captureStep == s[1] ? FALSE : TRUE;
}

// Changes the step alone: unlike GoTo it leaves state and subCount as the previous step had them.
void BallThrow_SetCaptureStep(void *p, s32 step) {
  if (p) ((BallThrow *)p)->captureStep = step;
}

BOOL BallThrow_IsCaptureStep(void *p, s32 step) { return p && ((BallThrow *)p)->captureStep == step; }

}  // namespace QZ_NS
