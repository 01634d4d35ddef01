// The thrown ball's record, shared by its motions and by the capture
// motion's steps: one ball sprite with its own sprite manager, moved by a
// task through one of six motions.
#pragma once
#include "base/qz_types.h"

#include "f/battle_anim_motion.h"
#include "f/battler_data.h"

namespace QZ_NS {

struct BattleVrenOBJData;
struct ManagedSprite;
struct PaletteFadeContext;
struct ParticleSystem;
struct SpriteManager;
struct SysTask;

enum : u32 {
  BALL_THROW_TYPES = 18,
  BALL_MOTION_THROW_OPEN = 0,
  BALL_MOTION_THROW_OPEN_STILL = 1,
  BALL_MOTION_WOBBLE = 2,
  BALL_MOTION_CAPTURE = 3,
  BALL_MOTION_FOLLOW = 4,
  BALL_MOTION_BURST = 5,
  BALL_MOTIONS = 6,
  BALL_FOLLOW_END = 255,
  BALL_CAPTURE_STEPS = 28,
  BALL_CAPTURE_SEQUENCES = 8,
  BALL_WOBBLE_ROWS = 3,
  BALL_WOBBLE_STEPS = 12,
  BALL_BOUNCES = 21,
  BALL_BOUNCE_SOUNDS = 5,
  BALL_BURST_ROWS = 21,
  BALL_BURST_ALL = 255,
  BALL_BURST_GENERIC_BALL = 275,
  BALL_PAN = 117,
};

// The particles that fly out of an opening ball, at a screen position.
struct BallBurstParams {
  s16 x;
  s16 y;
  s32 ballID;
  s32 heapID;
  s32 emitter;  // BALL_BURST_ALL: the usual set
  s32 generic;  // non-zero: ball 275's burst
};
struct BallBurst {
  BallBurstParams params;
  ParticleSystem *system;
  s32 emitterCount;
  s32 member;
  s32 skipped;
};
BallBurst *BallBurst_New(const BallBurstParams *params);
void BallBurst_Start(BallBurst *burst);
// 1 while it has active emitters; the first call that finds none frees its
// particle system.
BOOL BallBurst_IsActive(BallBurst *burst);
void BallBurst_Free(BallBurst *burst);

struct BallThrow {
  s32 captureSequence;
  s32 sequenceStarted;
  s32 state;
  s32 subCount;
  s32 wobbleToggle;
  s32 captureStep;
  s32 wobbleCount;
  s32 running;
  u8 fadeEv1;
  u8 fadeEv2;
  s32 animate;
  s32 impactReached;
  SpriteManager *manager;
  ManagedSprite *sprite;
  ValueLerpContext value;
  PosLerpContext position;
  RevolutionContext revolution;
  BallThrowParams params;
  s16 startX;
  s16 startY;
  s16 targetX;
  s16 targetY;
  s32 steps;
  s32 arcHeight;
  SysTask *task;
  BallBurst *burst;
  PaletteFadeContext *paletteFade;
  BattleVrenOBJData *spriteCopies;
  s32 startDelay;
  s32 motion;
  u16 rotation;
};

// Switches to another motion from where the ball is.
void BallThrow_SetMotion(void *ballThrow, u32 motion);
void BallThrow_SetPosition(void *ballThrow, s16 x, s16 y);
void BallThrow_SetRotation(void *ballThrow, u16 angle);
void BallThrow_SetStartDelay(void *ballThrow, u32 frames);

// Motion 0's arc (and motion 1's): one frame; FALSE once the motion is over.
BOOL BallThrow_MotionThrowOpen(BallThrow *ballThrow);
// The ball's palette fades toward `colour` from `from` to `to`.
void BallThrow_StartPaletteFade(BallThrow *ballThrow, u8 from, u8 to, s8 step, u8 delay, u16 colour);
BOOL BallThrow_PaletteFadeDone(BallThrow *ballThrow);
// A burst at the ball's place: `emitter` alone, or all but the ball's
// skipped one.
void BallThrow_NewBurst(BallThrow *ballThrow, s32 emitter, s32 generic);
// Frames the burst: TRUE while it runs; freed once over.
BOOL BallThrow_BurstRunning(BallThrow *ballThrow);

// The capture motion (motion 3): the step of `captureStep` for a frame;
// FALSE once it has ended the motion.
BOOL BallThrow_MotionCapture(BallThrow *ballThrow);
void BallThrow_SetCaptureSequence(void *ballThrow, s32 sequence);
// 1 while the sequence waits, 0 once the ball reached its last step.
BOOL BallThrow_RunCaptureSequence(void *ballThrow);
void BallThrow_SetCaptureStep(void *ballThrow, s32 step);
BOOL BallThrow_IsCaptureStep(void *ballThrow, s32 step);

}  // namespace QZ_NS
