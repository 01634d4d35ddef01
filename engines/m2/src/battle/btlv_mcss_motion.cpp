// Motions of the battle sprites over time: each is a task the effect system
// counts as busy. A newer motion of the same kind and position bumps the
// generation counter, so the older task sees it has been replaced and ends
// without touching the sprite.
#include "m2/btlv_mcss.h"

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/btlv_effect.h"
#include "m2/btlv_effect_parts.h"
#include "m2/btlv_efftool.h"
#include "m2/heap.h"
#include "m2/mcss.h"
#include "m2/snd.h"
#include "m2/tcb.h"

namespace QZ_NS {

namespace {

enum : u32 {
  SIDE_MEMBERS = 3,
  ROM_SIDE_ENTRIES = 4,  // side 0's three and side 1's first
  // Two directions by two sides by three members.
  ROTATION_TARGETS = 12,
};

} // namespace

// Each side's three positions and their start angles about its centre.
QZ_MACHDATA static s32 ROTATION_SIDE_POSITIONS[ROM_SIDE_ENTRIES] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_motion_ROTATION_SIDE_POSITIONS", ROTATION_SIDE_POSITIONS, "s32")
QZ_MACHDATA static s32 ROTATION_START_ANGLES[ROM_SIDE_ENTRIES] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_motion_ROTATION_START_ANGLES", ROTATION_START_ANGLES, "s32")
// For direction, side and member: the position it holds after the turn.
QZ_MACHDATA static s32 ROTATION_TARGET_POSITIONS[ROTATION_TARGETS] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_ROTATION_TARGET_POSITIONS", ROTATION_TARGET_POSITIONS, "s32")

namespace {

enum : u32 {
  TASK_GROUP = 2,
  TASK_PRIORITY = 0,
  TURN_FRAMES = 60,
  SE_TURN = 1738,
  SE_TURNED = 1402,
  TURN_PLAYER = 2,
  TURNED_PLAYER = 1,
  SOUND_FLAG = 0x80000000u,
};

constexpr FX_fx32 ONE = 4096;
// A turn is 0x10000 units. 60 steps of 364 make 21840, five short of a third of a turn (21845),
// which is why the last frame puts the sprites exactly at their home places.
constexpr s32 TURN_STEP = 364;
// Fixed point with 12 fraction bits: a radius of 5.0 and a height of about 0.4.
constexpr FX_fx32 TURN_RADIUS = 20480, TURN_HEIGHT = 1638;
// The z of each side's centre, 12.0 and -13.0.
constexpr FX_fx32 TURN_CENTRE[2] = {0xC000, -0xD000};
constexpr s32 FULL_TURN = 0x10000, QUARTER_TURN = 0x4000;

// The kinds of motion: the busy mask and the generation counter of each.
struct Kind {
  u32 busy;
  u32 gen;
};
// Shared by straight moves, circles and shakes, so starting one of them at a position replaces
// another running there.
constexpr Kind POSITION = {BTLV_MCSS_BUSY_POSITION, BTLV_MCSS_GEN_POSITION};
constexpr Kind SCALE_OFFSET = {BTLV_MCSS_BUSY_SCALE_OFFSET, BTLV_MCSS_GEN_SCALE_OFFSET};
constexpr Kind SCALE = {BTLV_MCSS_BUSY_SCALE, BTLV_MCSS_GEN_SCALE};
constexpr Kind SHADOW_SCALE_OFFSET = {BTLV_MCSS_BUSY_SHADOW_SCALE_OFFSET, BTLV_MCSS_GEN_SHADOW_SCALE_OFFSET};
constexpr Kind ROTATION = {BTLV_MCSS_BUSY_ROTATION, BTLV_MCSS_GEN_ROTATION};
constexpr Kind ALPHA = {BTLV_MCSS_BUSY_ALPHA, BTLV_MCSS_GEN_ALPHA};
constexpr Kind LEVEL = {BTLV_MCSS_BUSY_LEVEL, BTLV_MCSS_GEN_LEVEL};

// Work of the straight, bouncing and swinging motions. mover holds the step, goal and counters
// that BtlvEffTool_Move works through; pos and generation decide whether the task may still act.
struct MoveWork {
  BtlvMcss *mcss;
  u32 pos;
  VEC_Vec value;  // alpha and level move this, not the sprite's own
  BtlvEffToolMove mover;
  u8 generation;
};

// A circle request copied from the caller, followed by its running state from angle down. Bit 0 of
// flags reverses the direction and the two bits above it choose the plane.
struct CircleWork {
  BtlvMcss *mcss;
  s32 pos;
  s32 flags;
  s32 quadrant;
  FX_fx32 radiusA;
  FX_fx32 radiusB;
  s32 framesPerTurn;
  s32 interval;
  s32 turns;
  s32 pause;
  s32 angle;
  s32 angleStep;
  s32 intervalCount;
  s32 pauseCount;
  u8 generation;
};

// A whole side's turn. It finds its sprites afresh by position in each step, so a member that
// leaves midway is skipped.
struct RotationWork {
  BtlvMcss *mcss;
  u32 step;  // the sound flag in bit 31
  u32 side;
  u32 direction;
  s32 angle[SIDE_MEMBERS];
  s32 framesLeft;
  s32 angleStep;
};

// Matches live sprites on the position they show at. Null for a null system or an empty position,
// so this one check covers both for the callers.
BtlvMcssSlot *Slot(BtlvMcss *m, u32 pos) {
  if (!m) return nullptr;
  for (BtlvMcssSlot &s : m->slots)
    if (s.sprite && s.viewPos == pos) return &s;
  return nullptr;
}

void *TailAlloc(BtlvMcss *m, u32 size) { return QJL_HeapAlloc(m->heap | HEAPID_TAIL, size, TRUE); }

// The helper returns quotient and remainder together, and the cast keeps the quotient in the low
// half. A plain division would not give the same defined result for a divisor of 0.
s32 Divide(s32 dividend, s32 divisor) { return (s32)(u32)_s32_div_f(dividend, divisor); }

u8 NextGeneration(BtlvMcss *m, Kind k, u32 pos) { return ++m->generation[k.gen][pos]; }

// True while the sprite is there and no newer motion of this kind has begun. Tasks test it first,
// so the Slot call that follows cannot give null.
bool Current(BtlvMcss *m, Kind k, u32 pos, u8 generation) {
  return Slot(m, pos) && m->generation[k.gen][pos] == generation;
}

// The caller must have taken the new generation already: with the older one still current, the
// motion being replaced could clear the busy bit set here.
void Register(BtlvMcss *m, Kind k, u32 pos, QJL_TCBFunc func, void *work, BtlvEffectTaskEnd end) {
  QJL_TCB *task = QJL_TCBMgrAddTask(m->tasks, func, work, TASK_PRIORITY);
  BtlvEffect_AddTask(task, end, TASK_GROUP);
  m->busy[k.busy] |= BtlvEffect_PosBit(pos);
}

// Clears the busy bit only for the newest motion of the kind.
void EndMove(QJL_TCB *task, Kind k) {
  const MoveWork *w = (const MoveWork *)QJL_TCBGetData(task);
  // An older motion has a different number and leaves the bit to its successor. One whose sprite
  // has gone still matches, so its bit does not stay set.
  if (w->mcss->generation[k.gen][w->pos] == w->generation) w->mcss->busy[k.busy] &= ~BtlvEffect_PosBit(w->pos);
}

// Frames are whole frames here; the step tools take them as fixed point.
FX_fx32 FramesFx(s32 frames) {
  // The largest count that fits: 0x7FFFF times 4096 is 0x7FFFF000, while 0x80000 would overflow a
  // signed 32-bit value.
  constexpr s32 MOST = 0x7FFFF;
  if (frames > MOST) frames = MOST;
  if (frames < -MOST) frames = -MOST;
  return frames * ONE;
}

// Common start of the vector, alpha and level motions. For linear types target is the place to
// reach; for bounce and swing it is how far to go from the start. mirror turns the latter round
// for side 1.
void StartMoveTask(BtlvMcss *m, u32 pos, Kind k, s32 type, const VEC_Vec &start, const VEC_Vec &target, s32 frames,
                   s32 wait, s32 count, QJL_TCBFunc func, BtlvEffectTaskEnd end, bool mirror) {
  MoveWork *w = (MoveWork *)TailAlloc(m, sizeof(MoveWork));
  w->mcss = m;
  w->pos = pos;
  w->value = start;
  BtlvEffToolMove &mv = w->mover;
  mv.type = type;
  mv.rest = start;
  mv.goal = target;
  mv.wait = 0;
  mv.waitReload = wait;
  switch (type) {
  case EFFTOOL_LINEAR:
  case EFFTOOL_LINEAR2: BtlvEffTool_CalcStepVec(&start, &target, &mv.step, FramesFx(frames)); break;
  case EFFTOOL_BOUNCE:
  case EFFTOOL_SWING:
    // The target is an amplitude; a frame count of 0 divides as 1.
    mv.step = {Divide(target.x, frames), Divide(target.y, frames), Divide(target.z, frames)};
    // The step is the amplitude shared over the frames: 8192 over 4 frames is 2048 a frame.
    mv.count = mv.countReload = frames;
    // Repetitions are legs of frames length, two to a bounce and four to a swing, so a count of 3
    // gives 6 or 12.
    mv.repetitions = count * (type == EFFTOOL_BOUNCE ? 2 : 4);
    // Odd positions belong to side 1, which faces the other way; y is up for both sides and stays.
    // Linear goals are not turned here, so a relative move, already mirrored by its caller, is not
    // mirrored twice.
    if (mirror && (pos & 1)) {
      mv.step.x = -mv.step.x;
      mv.step.z = -mv.step.z;
    }
    break;
  default: break;
  }
  // Taken only when the work is filled in; from here an older motion of the kind ends on its next
  // run.
  w->generation = NextGeneration(m, k, pos);
  Register(m, k, pos, func, w, end);
}

// One frame of a motion on a value the sprite holds: read, move, write.
template <typename Get, typename Set>
void StepSpriteValue(QJL_TCB *task, void *work, Kind k, Get get, Set set) {
  MoveWork *w = (MoveWork *)work;
  if (!Current(w->mcss, k, w->pos, w->generation)) {
    BtlvEffect_EndTask(task);
    return;
  }
  MCSS *sprite = Slot(w->mcss, w->pos)->sprite;
  VEC_Vec value;
  get(sprite, &value);
  // The value is read from the sprite each frame, so the step adds to what the sprite has now. The
  // result is written before the task ends, otherwise the last step would be lost.
  const BOOL done = BtlvEffTool_Move(&w->mover, &value);
  set(sprite, &value);
  if (done) BtlvEffect_EndTask(task);
}

void GetRotation(const MCSS *s, VEC_Vec *v) {
  s32 r[3];
  MCSS_GetRotation(s, r);
  *v = {r[0], r[1], r[2]};
}

void SetRotation(MCSS *s, const VEC_Vec *v) {
  const s32 r[3] = {v->x, v->y, v->z};
  MCSS_SetRotation(s, r);
}

void SetLevel(BtlvMcss *m, BtlvMcssSlot *s, u32 level) {
  // Set before the mosaic call, because a changed level reloads the sprite and the load goes
  // through this callback for the slot's personality.
  MCSSSys_SetTorofeLoadCallback(m->sys, s->personality);
  MCSS_SetMosaic(m->sys, s->sprite, level);
}

} // namespace

// ---------------------------------------------------------------- tasks

static void BtlvMcss_MoveTask_Position(QJL_TCB *task, void *work) {
  StepSpriteValue(task, work, POSITION, MCSS_GetPosition, MCSS_SetPosition);
}
static void BtlvMcss_MoveTaskEnd_Position(QJL_TCB *task) { EndMove(task, POSITION); }

static void BtlvMcss_MoveTask_ScaleOffset(QJL_TCB *task, void *work) {
  StepSpriteValue(task, work, SCALE_OFFSET, MCSS_GetScaleOffset, MCSS_SetScaleOffset);
}
static void BtlvMcss_MoveTaskEnd_ScaleOffset(QJL_TCB *task) { EndMove(task, SCALE_OFFSET); }

static void BtlvMcss_MoveTask_Scale(QJL_TCB *task, void *work) {
  StepSpriteValue(task, work, SCALE, MCSS_GetScale, MCSS_SetScale);
}
static void BtlvMcss_MoveTaskEnd_Scale(QJL_TCB *task) { EndMove(task, SCALE); }

static void BtlvMcss_MoveTask_ShadowScaleOffset(QJL_TCB *task, void *work) {
  StepSpriteValue(task, work, SHADOW_SCALE_OFFSET, MCSS_GetShadowScaleOffset, MCSS_SetShadowScaleOffset);
}
static void BtlvMcss_MoveTaskEnd_ShadowScaleOffset(QJL_TCB *task) { EndMove(task, SHADOW_SCALE_OFFSET); }

static void BtlvMcss_MoveTask_Rotation(QJL_TCB *task, void *work) {
  StepSpriteValue(task, work, ROTATION, GetRotation, SetRotation);
}
static void BtlvMcss_MoveTaskEnd_Rotation(QJL_TCB *task) { EndMove(task, ROTATION); }

static void BtlvMcss_MoveTask_Alpha(QJL_TCB *task, void *work) {
  MoveWork *w = (MoveWork *)work;
  if (!Current(w->mcss, ALPHA, w->pos, w->generation)) {
    BtlvEffect_EndTask(task);
    return;
  }
  // Works on the value in the work, as the sprite holds whole numbers and would drop the fraction:
  // a step of 0.25 needs four frames to show as 1.
  const BOOL done = BtlvEffTool_Move(&w->mover, &w->value);
  MCSS_SetAlpha(Slot(w->mcss, w->pos)->sprite, (u8)(w->value.x >> 12));
  if (done) BtlvEffect_EndTask(task);
}
static void BtlvMcss_MoveTaskEnd_Alpha(QJL_TCB *task) { EndMove(task, ALPHA); }

static void BtlvMcss_MoveTask_Level(QJL_TCB *task, void *work) {
  MoveWork *w = (MoveWork *)work;
  if (!Current(w->mcss, LEVEL, w->pos, w->generation)) {
    BtlvEffect_EndTask(task);
    return;
  }
  BtlvMcssSlot *s = Slot(w->mcss, w->pos);
  const BOOL done = BtlvEffTool_Move(&w->mover, &w->value);
  SetLevel(w->mcss, s, (u32)(w->value.x >> 12));
  if (!done) return;
  // A changed level reloads the sprite, which loses the living look's callback.
  MCSS_SetAnimationEndCallback(s->sprite, (uintptr_t)(s - w->mcss->slots), BtlvMcss_OnAnimationEnd);
  BtlvEffect_EndTask(task);
}
static void BtlvMcss_MoveTaskEnd_Level(QJL_TCB *task) { EndMove(task, LEVEL); }

// ---------------------------------------------------------------- vector motions

void BtlvMcss_MovePosition(BtlvMcss *m, u32 pos, s32 type, const VEC_Vec *target, s32 frames, s32 wait,
                           s32 count) {
  BtlvMcssSlot *s = Slot(m, pos);
  // A null target ends the call for the home moves too, though they replace its value.
  if (!s || !target) return;
  VEC_Vec start, goal = *target;
  MCSS_GetPosition(s->sprite, &start);
  switch (type) {
  // Placed at once, without a task, a busy bit or a new generation, so a position motion already
  // running is not replaced. The other immediate move below does the same.
  case BTLV_MCSS_MOVE_SET: MCSS_SetPosition(s->sprite, &goal); return;
  case BTLV_MCSS_MOVE_RELATIVE:
    // Side 1 faces the other way: forward is towards negative x.
    goal.x = (pos & 1) ? start.x - target->x : start.x + target->x;
    goal.y = start.y + target->y;
    goal.z = start.z + target->z;
    type = EFFTOOL_LINEAR;
    break;
  case BTLV_MCSS_MOVE_HOME:
    // The goal becomes the position's own default place, and from there it is an ordinary linear
    // move.
    BtlvMcss_GetDefaultPos(m, &goal, pos);
    type = EFFTOOL_LINEAR;
    break;
  case BTLV_MCSS_MOVE_HOME_AT_ONCE:
    BtlvMcss_GetDefaultPos(m, &goal, pos);
    MCSS_SetPosition(s->sprite, &goal);
    return;
  default: break;
  }
  // Types not handled above go through unchanged, so bounce and swing use the target as an
  // amplitude, mirrored for side 1.
  StartMoveTask(m, pos, POSITION, type, start, goal, frames, wait, count, BtlvMcss_MoveTask_Position,
                BtlvMcss_MoveTaskEnd_Position, true);
}

void BtlvMcss_MoveScaleOffset(BtlvMcss *m, u32 pos, s32 type, const VEC_Vec *target, s32 frames, s32 wait,
                              s32 count) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s || !target) return;
  VEC_Vec start;
  MCSS_GetScaleOffset(s->sprite, &start);
  StartMoveTask(m, pos, SCALE_OFFSET, type, start, *target, frames, wait, count, BtlvMcss_MoveTask_ScaleOffset,
                BtlvMcss_MoveTaskEnd_ScaleOffset, false);
}

void BtlvMcss_MoveScale(BtlvMcss *m, u32 pos, s32 type, const VEC_Vec *target, s32 frames, s32 wait, s32 count) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s || !target) return;
  VEC_Vec start;
  MCSS_GetScale(s->sprite, &start);
  StartMoveTask(m, pos, SCALE, type, start, *target, frames, wait, count, BtlvMcss_MoveTask_Scale,
                BtlvMcss_MoveTaskEnd_Scale, false);
}

void BtlvMcss_MoveShadowScaleOffset(BtlvMcss *m, u32 pos, s32 type, const VEC_Vec *target, s32 frames,
                                    s32 wait, s32 count) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s || !target) return;
  VEC_Vec start;
  MCSS_GetShadowScaleOffset(s->sprite, &start);
  StartMoveTask(m, pos, SHADOW_SCALE_OFFSET, type, start, *target, frames, wait, count,
                BtlvMcss_MoveTask_ShadowScaleOffset, BtlvMcss_MoveTaskEnd_ShadowScaleOffset, false);
}

void BtlvMcss_MoveRotation(BtlvMcss *m, u32 pos, s32 type, const VEC_Vec *target, s32 frames, s32 wait,
                           s32 count) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s || !target) return;
  VEC_Vec start;
  GetRotation(s->sprite, &start);
  // Bounces and swings of the rotation are mirrored for side 1 as positions are; a linear target
  // is taken as given for both sides.
  StartMoveTask(m, pos, ROTATION, type, start, *target, frames, wait, count, BtlvMcss_MoveTask_Rotation,
                BtlvMcss_MoveTaskEnd_Rotation, true);
}

void BtlvMcss_MoveAlpha(BtlvMcss *m, u32 pos, s32 type, s32 alpha, s32 frames, s32 wait, s32 count) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s) return;
  // Only x is used. Whole alpha is scaled to 12 fraction bits for the step tools and shifted back
  // by the task.
  const VEC_Vec start = {(FX_fx32)MCSS_GetAlpha(s->sprite) * ONE, 0, 0};
  const VEC_Vec goal = {alpha * ONE, 0, 0};
  StartMoveTask(m, pos, ALPHA, type, start, goal, frames, wait, count, BtlvMcss_MoveTask_Alpha,
                BtlvMcss_MoveTaskEnd_Alpha, false);
}

void BtlvMcss_MoveLevel(BtlvMcss *m, u32 pos, s32 type, s32 level, s32 frames, s32 wait, s32 count) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s) return;
  const VEC_Vec start = {(FX_fx32)MCSS_GetMosaic(s->sprite) * ONE, 0, 0};
  // The same scaling as alpha: level 2 becomes 8192 and is shifted back to 2 when applied.
  const VEC_Vec goal = {level * ONE, 0, 0};
  StartMoveTask(m, pos, LEVEL, type, start, goal, frames, wait, count, BtlvMcss_MoveTask_Level,
                BtlvMcss_MoveTaskEnd_Level, false);
}

// ---------------------------------------------------------------- circle

namespace {

// The offset on the circle at angle a; the quadrant puts the centre on one
// side of the sprite, so the circle starts and ends at its place.
void CircleOffset(const CircleWork *w, VEC_Vec *out) {
  const s32 a = w->angle;
  const FX_fx32 ra = w->radiusA, rb = w->radiusB;
  FX_fx32 u = 0, v = 0;
  // All four give 0 at angle 0. Quadrants 0 and 1 put the centre radiusA away along u, on opposite
  // sides: in quadrant 0 half a turn gives u = 2 * radiusA and v = 0. Quadrants 2 and 3 do the
  // same along v with radiusB.
  switch (w->quadrant) {
  case 0:
    u = ra - FX_Mul(ra, FX_SinIdx(a + QUARTER_TURN));
    v = -FX_Mul(rb, FX_CosIdx(a + QUARTER_TURN));
    break;
  case 1:
    u = FX_Mul(ra, FX_SinIdx(a + QUARTER_TURN)) - ra;
    v = FX_Mul(rb, FX_CosIdx(a + QUARTER_TURN));
    break;
  case 2:
    u = -FX_Mul(ra, FX_SinIdx(a));
    v = rb - FX_Mul(rb, FX_CosIdx(a));
    break;
  case 3:
    u = FX_Mul(ra, FX_SinIdx(a));
    v = FX_Mul(rb, FX_CosIdx(a)) - rb;
    break;
  default: break;
  }
  // The plane: flags 2 and 3 circle in x and z, 4 and 5 in x and y, the others in z and y.
  switch ((w->flags >> 1) & 3) {
  case 1: *out = {u, 0, v}; break;
  case 2: *out = {u, v, 0}; break;
  default: *out = {0, v, u}; break;
  }
}

} // namespace

static void BtlvMcss_MoveTask_Circle(QJL_TCB *task, void *work) {
  CircleWork *w = (CircleWork *)work;
  if (!Current(w->mcss, POSITION, (u32)w->pos, w->generation)) {
    BtlvEffect_EndTask(task);
    return;
  }
  // The pause after a finished turn holds the sprite where the turn left it.
  if (w->pauseCount > 0) {
    w->pauseCount--;
    return;
  }
  // An interval of 0 steps the angle on each run; an interval of 2 lets two runs pass and steps on
  // the third.
  if (w->intervalCount == w->interval) {
    w->intervalCount = 0;
    w->angle += (w->flags & 1) ? -w->angleStep : w->angleStep;
    // Leaving 0 to 0xFFFF means a turn is complete. The mask keeps the remainder: 60 frames give a
    // step of 1092, so the 61st step reaches 66612 and the next turn goes on from 1076.
    if (w->angle < 0 || w->angle > 0xFFFF) {
      w->angle &= 0xFFFF;
      w->turns--;
      w->pauseCount = w->pause;
    }
    VEC_Vec offset = {0, 0, 0};
    // After the last turn the offset stays zero, which puts the sprite back at its own place
    // before the task ends.
    if (w->turns > 0) CircleOffset(w, &offset);
    MCSS_SetPositionOffset(Slot(w->mcss, (u32)w->pos)->sprite, &offset);
  } else {
    w->intervalCount++;
  }
  if (w->turns <= 0) BtlvEffect_EndTask(task);
}

static void BtlvMcss_MoveTaskEnd_Circle(QJL_TCB *task) {
  const CircleWork *w = (const CircleWork *)QJL_TCBGetData(task);
  const u32 pos = (u32)w->pos;
  if (w->mcss->generation[POSITION.gen][pos] == w->generation)
    w->mcss->busy[POSITION.busy] &= ~BtlvEffect_PosBit(pos);
}

void BtlvMcss_MoveCircle(BtlvMcss *m, const BtlvMcssCircle *r) {
  // The sign is tested before the cast, so a negative position is not looked up as a huge one.
  if (!r || r->pos < 0 || !Slot(m, (u32)r->pos)) return;
  const u32 pos = (u32)r->pos;
  CircleWork *w = (CircleWork *)TailAlloc(m, sizeof(CircleWork));
  w->mcss = m;
  w->pos = r->pos;
  w->flags = r->flags;
  w->quadrant = r->quadrant;
  w->radiusA = r->radiusA;
  w->radiusB = r->radiusB;
  w->framesPerTurn = r->framesPerTurn;
  w->interval = r->interval;
  w->turns = r->turns;
  w->pause = r->pause;
  // Side 1 faces the other way, except for the centres in front or behind.
  const bool keep = (r->flags == 0 || r->flags == 1 || r->flags == 4 || r->flags == 5) &&
                    (r->quadrant == 2 || r->quadrant == 3);
  // Quadrants 0 and 1, and likewise 2 and 3, are exact negatives of each other, so flipping the
  // low bit mirrors the circle. The kept cases have their centre along y, which is the same for
  // both sides.
  if ((pos & 1) && !keep) w->quadrant ^= 1;
  // A reversed circle starts from the top of the range; from 0 its first step would fall below 0
  // and count as a finished turn.
  w->angle = (r->flags & 1) ? FULL_TURN : 0;
  w->angleStep = Divide(FULL_TURN, r->framesPerTurn);
  w->generation = NextGeneration(m, POSITION, pos);
  Register(m, POSITION, pos, BtlvMcss_MoveTask_Circle, w, BtlvMcss_MoveTaskEnd_Circle);
}

// ---------------------------------------------------------------- shake

static void BtlvMcss_MoveTask_Shake(QJL_TCB *task, void *work) {
  BtlvMcssShake *w = (BtlvMcssShake *)work;
  const u32 pos = (u32)w->pos;
  if (!Current(w->mcss, POSITION, pos, (u8)w->generation)) {
    BtlvEffect_EndTask(task);
    return;
  }
  MCSS *sprite = Slot(w->mcss, pos)->sprite;
  // The angle carries 12 extra fraction bits: a speed of 0x4000000 moves the index by 0x4000, a
  // quarter turn a frame. The cast to 16 bits wraps whole turns.
  w->angle += w->speed;
  const FX_fx32 value = FX_Mul(FX_SinIdx((u16)((u32)w->angle >> 12)), w->amplitude);
  VEC_Vec offset = w->axis == 0 ? VEC_Vec{value, 0, 0} : VEC_Vec{0, value, 0};
  // Counted down to 0 or below, so a request of no frames still ends.
  if (--w->frames <= 0) offset = {0, 0, 0};
  // Moves the offset, not the position. Of 10 frames, nine shake and the tenth writes zero, so no
  // displacement is left behind.
  MCSS_SetPositionOffset(sprite, &offset);
  if (w->frames <= 0) BtlvEffect_EndTask(task);
}

static void BtlvMcss_MoveTaskEnd_Shake(QJL_TCB *task) {
  const BtlvMcssShake *w = (const BtlvMcssShake *)QJL_TCBGetData(task);
  const u32 pos = (u32)w->pos;
  if (w->mcss->generation[POSITION.gen][pos] == (u8)w->generation)
    w->mcss->busy[POSITION.busy] &= ~BtlvEffect_PosBit(pos);
}

void BtlvMcss_Shake(BtlvMcss *m, BtlvMcssShake *r) {
  if (!r || r->pos < 0) return;
  const u32 pos = (u32)r->pos;
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s) return;
  BtlvMcssShake *w = (BtlvMcssShake *)TailAlloc(m, sizeof(BtlvMcssShake));
  *w = *r;
  // The request is copied whole, so its angle is the starting phase and the caller's struct is not
  // needed afterwards. The fields set from here on replace what the request held.
  w->mcss = m;
  MCSS_GetPosition(s->sprite, &w->location);
  w->generation = NextGeneration(m, POSITION, pos);
  Register(m, POSITION, pos, BtlvMcss_MoveTask_Shake, w, BtlvMcss_MoveTaskEnd_Shake);
}

// ---------------------------------------------------------------- side rotation

namespace {

u32 SidePosition(u32 side, u32 member) {
  // Side 1's last two members are fixed.
  if (side == 1 && member > 0) return member == 1 ? 5 : 7;
  // The table has just four entries, so the return above must take side 1's members 1 and 2, whose
  // indexes would be 4 and 5.
  return (u32)ROTATION_SIDE_POSITIONS[side * SIDE_MEMBERS + member];
}

s32 StartAngle(u32 side, u32 member) {
  if (side == 1 && member > 0) return member == 1 ? 0x5555 : 0xAAAA;
  // Same layout as the positions. The two fixed angles are one third and two thirds of a turn.
  return ROTATION_START_ANGLES[side * SIDE_MEMBERS + member];
}

u32 TargetPosition(const RotationWork *w, u32 member) {
  // Direction 1, side 1, member 2 gives 6 + 3 + 2 = 11, the last entry. The masks in
  // BtlvMcss_StartRotation keep the index within the table.
  return (u32)ROTATION_TARGET_POSITIONS[w->direction * 6 + w->side * SIDE_MEMBERS + member];
}

} // namespace

// Turns the three members of a side about its centre in three steps: wait for idle animations and
// start the stage, move for 60 frames, then give the sprites their new positions. Adding 1 to step
// leaves the sound flag in bit 31 untouched.
static void BtlvMcss_RotationTask(QJL_TCB *task, void *work) {
  RotationWork *w = (RotationWork *)work;
  BtlvMcss *m = w->mcss;
  const bool sound = (w->step & SOUND_FLAG) != 0;
  switch (w->step & ~SOUND_FLAG) {
  case 0: {
    // An idle task still running would change the animation during the turn.
    // BtlvMcss_OnAnimationEnd starts no new one while the turning flag is set, so this wait ends.
    for (u32 i = 0; i < SIDE_MEMBERS; i++)
      if (const BtlvMcssSlot *s = Slot(m, SidePosition(w->side, i)); s && s->task) return;
    for (u32 i = 0; i < SIDE_MEMBERS; i++) w->angle[i] = StartAngle(w->side, i);
    const bool back = w->direction == 1;
    // The stage gets the same frame count and direction as the sprites, so both turn together.
    BtlvStage_StartAnimation(BtlvEffect_GetStage(), w->side, 0, back ? -ONE : ONE, TURN_FRAMES);
    w->angleStep = back ? -TURN_STEP : TURN_STEP;
    w->framesLeft = TURN_FRAMES;
    if (sound) QJL_SEPlayKeepVol(SE_TURN, TURN_PLAYER);
    w->step++;
    return;
  }
  case 1:
    for (u32 i = 0; i < SIDE_MEMBERS; i++) {
      if (BtlvMcssSlot *s = Slot(m, SidePosition(w->side, i))) {
        // Angle 0 is the point of greatest z. Side 1's second member starts at 0x5555, a third of
        // a turn, which gives x about 4.3 and z about -15.5.
        const VEC_Vec at = {FX_Mul(TURN_RADIUS, FX_SinIdx(w->angle[i])), TURN_HEIGHT,
                            TURN_CENTRE[w->side & 1] + FX_Mul(TURN_RADIUS, FX_CosIdx(w->angle[i]))};
        MCSS_SetPosition(s->sprite, &at);
      }
      w->angle[i] += w->angleStep;
    }
    if (--w->framesLeft > 0) return;
    for (u32 i = 0; i < SIDE_MEMBERS; i++) {
      if (BtlvMcssSlot *s = Slot(m, SidePosition(w->side, i))) {
        VEC_Vec home;
        // The home of the position the member will hold, although its viewPos is still the old one
        // until the next step.
        BtlvMcss_GetDefaultPos(m, &home, TargetPosition(w, i));
        MCSS_SetPosition(s->sprite, &home);
      }
    }
    w->step++;
    return;
  default: {
    // Position tasks find their sprite through viewPos, so renumbering while one runs would let it
    // move another creature or end it early.
    if (m->busy[BTLV_MCSS_BUSY_POSITION] != 0) return;
    // Every member is found before any takes its new place.
    BtlvMcssSlot *members[SIDE_MEMBERS];
    for (u32 i = 0; i < SIDE_MEMBERS; i++) {
      const u32 pos = SidePosition(w->side, i);
      members[i] = Slot(m, pos);
      BtlvGauge_HideStatus(BtlvEffect_GetGauge(), pos);
    }
    for (u32 i = 0; i < SIDE_MEMBERS; i++)
      if (members[i]) members[i]->viewPos = TargetPosition(w, i);
    if (sound) {
      // The turning sound is stopped before the closing one plays on a different player.
      QJL_SndPlayerStop(TURN_PLAYER);
      QJL_SEPlayKeepVol(SE_TURNED, TURNED_PLAYER);
    }
    BtlvEffect_EndTask(task);
    return;
  }
  }
}

static void BtlvMcss_RotationTaskEnd(QJL_TCB *task) {
  const RotationWork *w = (const RotationWork *)QJL_TCBGetData(task);
  // Until this is cleared BtlvMcss_Main skips blinks and status looks and no idle animation
  // starts.
  w->mcss->styleFlags &= (u8)~BTLV_MCSS_STYLE_SIDE_TURNING;
}

void BtlvMcss_StartRotation(BtlvMcss *m, u32 side, u32 direction, BOOL sound) {
  if (!m) return;
  RotationWork *w = (RotationWork *)TailAlloc(m, sizeof(RotationWork));
  w->mcss = m;
  w->step = sound ? (u32)SOUND_FLAG : 0u;
  w->side = side & 1;
  w->direction = direction & 1;
  // Set before the task's first run, so that no idle animation can begin while the turn waits for
  // the running ones.
  m->styleFlags |= BTLV_MCSS_STYLE_SIDE_TURNING;
  QJL_TCB *task = QJL_TCBMgrAddTask(m->tasks, BtlvMcss_RotationTask, w, TASK_PRIORITY);
  BtlvEffect_AddTask(task, BtlvMcss_RotationTaskEnd, TASK_GROUP);
}

} // namespace QZ_NS
