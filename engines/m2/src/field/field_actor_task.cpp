// Field actor jobs over frames. Steps are computed in single-precision float
// and turned into fixed point with halves rounded away from zero; a frame
// count of 0 is taken as 1 so no step divides by zero.
#include "m2/field_actor_task.h"

#include <cmath>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/actor_event.h"
#include "m2/fade.h"
#include "m2/field_actor.h"
#include "m2/field_billboard_actor.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/heap.h"
#include "m2/math.h"
#include "m2/snd.h"

namespace QZ_NS {

// The face commands of one quarter turn each, in turning order.
QZ_MACHDATA static u16 sSpinDirAcmds[SPIN_TURN_STEPS];
// Filled from the asset. Spin steps index it modulo SPIN_TURN_STEPS, so any quarter-turn count
// gives a valid entry.
QZ_ASSET(QZ_GAME_CODE, "field_actor_task_sSpinDirAcmds", sSpinDirAcmds, "u16")

namespace {

// Keeps a frame count usable as a divisor.
u32 AtLeastOne(u32 frames) { return frames ? frames : 1; }

// A count for a 16-bit step counter: 1 to 65535.
u16 Count16(u32 frames) { return (u16)(frames > 0xFFFF ? 0xFFFF : AtLeastOne(frames)); }

// 4096 is 1.0 in this fixed-point format. The cast drops the fraction, so the half is added away
// from zero first: a scaled 2.5 gives 3 and -2.5 gives -3, while 1/3 scales to 1365.33 and gives
// 1365.
FX_fx32 RoundFx(float v) {
  v *= 4096.0f;
  return (FX_fx32)(v > 0 ? v + 0.5f : v - 0.5f);
}

FieldActor *PlayerActor(Field *field) {
  FieldPlayer *p = Field_GetPlayer(field);
  return p ? FieldPlayer_GetActor(p) : nullptr;
}

template <class T>
FieldTask *Make(Field *field, FieldTaskFunc callback, T **data) {
  // The task's data is a block of T. The creators set neither counter nor state, so they count on
  // the block arriving zeroed.
  FieldTask *task = FieldTask_Create(Field_GetHeapID(field), sizeof(T), callback);
  *data = (T *)FieldTask_GetData(task);
  return task;
}

struct SpinTask {
  Field *field;
  FieldActor *actor;
  u16 counter;
  u16 frames;
  u8 turns;
  u16 finalDir;
};

// State 0 has yet to read the start position; state 1 is moving.
struct PlayerMoveTask {
  u8 state;
  Field *field;
  u32 counter;
  u32 frames;
  VEC_Vec start;
  VEC_Vec end;
};

// The counter and frames are signed 16-bit values, which is why SlideCreate limits the count to
// 32767. start is used by the absolute move alone.
struct SlideTask {
  Field *field;
  u32 reverse;
  s16 counter;
  s16 frames;
  VEC_Vec vector;
  VEC_Vec start;
  FieldActor *actor;
};

struct FallTask {
  u8 state;
  Field *field;
  u16 counter;
  u16 frames;
  float height;
  FieldActor *actor;
};

struct EffectTask {
  Field *field;
  FieldEffects *effects;
  FieldActor *actor;
  u16 counter;
  u16 duration;
  u16 interval;
};

struct WaitTask {
  u16 counter;
  u16 frames;
};

struct FadeTask {
  Field *field;
  u32 mode;
  s32 start, end;
  u32 speed;
};

// Quarter turns done at an even speed. For 2 turns in 16 frames, each frame adds half a quarter
// turn: counter 5 gives 2 and counter 16 gives 8.
u32 FieldActorSpinTask_CalcSpinDirAcmd(const SpinTask *s) {
  return (u32)(4.0f * s->turns / s->frames * s->counter);
}

// Grows with the square of the counter, so the spin gains speed: with 2 turns in 16 frames, half
// the time gives 2 of the 8 quarter turns.
u32 FieldActorSpinTask_CalcSpinDirAcmdQuad(const SpinTask *s) {
  const float f = s->frames, n = s->counter;
  return (u32)(4.0f * s->turns / (f * f) * (n * n));
}

// Grows with the square root, so the spin slows down: with 2 turns in 16 frames, counter 4 already
// gives 4 of the 8 quarter turns.
u32 FieldActorSpinTask_CalcSpinDirAcmdSqrt(const SpinTask *s) {
  const float q = 4.0f * s->turns;
  return (u32)std::sqrt(q * q / s->frames * s->counter);
}

// One turning step; TRUE once the last one is done.
BOOL SpinStep(SpinTask *s, u32 index) {
  if (s->actor) FldAct_SetAcmd(s->actor, sSpinDirAcmds[index % SPIN_TURN_STEPS]);
  s->counter++;
  // Tested after the increment and with a strict comparison, so the counter runs from 0 to frames
  // and a spin of 16 frames takes 17 calls; the last one shows the full turn count.
  return s->frames < s->counter;
}

// The constant and speeding-up spins end on the face command of the facing.
u32 SpinEndFacing(SpinTask *s) {
  // The direction itself serves as the command number here, and one out of range falls back to 0.
  if (s->actor) FldAct_SetAcmd(s->actor, s->finalDir < SPIN_TURN_STEPS ? s->finalDir : 0);
  return 1;
}

FieldTask *SpinCreate(Field *field, u32 frames, u32 turns, FieldActor *actor, FieldTaskFunc callback, u32 finalDir) {
  SpinTask *s;
  FieldTask *task = Make(field, callback, &s);
  s->field = field;
  s->actor = actor;
  s->frames = Count16(frames);
  // Kept in 8 bits, so turn counts above 255 wrap.
  s->turns = (u8)turns;
  s->finalDir = (u16)finalDir;
  return task;
}

FieldTask *SlideCreate(Field *field, s32 frames, const VEC_Vec *vector, FieldActor *actor, FieldTaskFunc callback) {
  SlideTask *s;
  FieldTask *task = Make(field, callback, &s);
  s->field = field;
  // A negative frame count asks for the same slide played backwards.
  s->reverse = frames < 0;
  // Widened before negation, because the lowest s32 has no positive counterpart in 32 bits.
  const u32 count = AtLeastOne((u32)(frames < 0 ? -(s64)frames : frames));
  s->frames = (s16)(count < 0x7FFF ? count : 0x7FFF);  // the step counter is 16 bits wide
  s->vector = *vector;
  if (actor) CopyActorWPos(actor, &s->start);
  s->actor = actor;
  return task;
}

// The share of the vector covered at this step.
void FieldActorMoveTask_InterpVector(const SlideTask *s, VEC_Vec *out) {
  // Forward, the share rises to the whole vector; in reverse it falls to 0. With 4 frames, the
  // first step gives 1024 (a quarter) forward and 3072 in reverse, and the last gives 4096 or 0.
  const s32 t = s->reverse ? s->frames - s->counter : s->counter;
  const FX_fx32 f = RoundFx((float)t / (float)s->frames);
  out->x = FX_MulFunc(s->vector.x, f);
  out->y = FX_MulFunc(s->vector.y, f);
  out->z = FX_MulFunc(s->vector.z, f);
}

// Height left after falling from rest. From 32 over 4 frames, counter 2 gives 24 and counter 4
// gives 0.
float FieldActorFallTask_CalcFallPos(const FallTask *f) {
  const float frames = f->frames, n = f->counter;
  return f->height - f->height / (frames * frames) * (n * n);
}

// Needs an actor; the callback returns before this when there is none.
void SetFallOffset(FallTask *f) {
  const VEC_Vec offset{0, RoundFx(FieldActorFallTask_CalcFallPos(f)), 0};
  SetActorWPosOffset(f->actor, &offset);
}

} // namespace

// ---------------------------------------------------------------- spins

u32 FieldActorSpinTask_Callback(void *data) {
  SpinTask *s = (SpinTask *)data;
  // The index is worked out before SpinStep moves the counter on.
  return SpinStep(s, FieldActorSpinTask_CalcSpinDirAcmd(s)) ? SpinEndFacing(s) : 0;
}

u32 FieldActorSpinTask_CallbackAccel(void *data) {
  SpinTask *s = (SpinTask *)data;
  return SpinStep(s, FieldActorSpinTask_CalcSpinDirAcmdQuad(s)) ? SpinEndFacing(s) : 0;
}

u32 FieldActorSpinTask_CallbackDeaccel(void *data) {
  SpinTask *s = (SpinTask *)data;
  if (!SpinStep(s, FieldActorSpinTask_CalcSpinDirAcmdSqrt(s))) return 0;
  // Unlike the other spins, this one sets the facing directly instead of issuing a face command.
  if (s->actor) CheckSetActorFaceDir(s->actor, s->finalDir);
  return 1;
}

FieldTask *FieldActorSpinTask_Create(Field *field, u32 frames, u32 turns, FieldActor *actor) {
  // The facing is read when the task is made, before the spin changes it.
  const u32 dir = actor ? (u16)GetActorFaceDir(actor) : 0;
  return SpinCreate(field, frames, turns, actor, FieldActorSpinTask_Callback, dir);
}

FieldTask *FieldActorSpinTask_CreatePlayer(Field *field, u32 frames, u32 turns) {
  return FieldActorSpinTask_Create(field, frames, turns, PlayerActor(field));
}

FieldTask *FieldActorSpinTask_CreatePlayerAccel(Field *field, u32 frames, u32 turns) {
  FieldActor *actor = PlayerActor(field);
  const u32 dir = actor ? (u16)GetActorFaceDir(actor) : 0;
  return SpinCreate(field, frames, turns, actor, FieldActorSpinTask_CallbackAccel, dir);
}

FieldTask *FieldActorSpinTask_CreatePlayerDeaccel(Field *field, u32 frames, u32 turns, u32 finalDir) {
  return SpinCreate(field, frames, turns, PlayerActor(field), FieldActorSpinTask_CallbackDeaccel, finalDir);
}

// ---------------------------------------------------------------- moves

u32 FieldPlayerMoveTask_Callback(void *data) {
  PlayerMoveTask *m = (PlayerMoveTask *)data;
  FieldPlayer *player = Field_GetPlayer(m->field);
  if (!player) return 1;
  if (m->state == 0) {
    FieldPlayer_GetWPos(player, &m->start);
    m->state = 1;
    return 0;
  }
  m->counter++;
  const FX_fx32 f = RoundFx((float)m->counter / (float)m->frames);
  VEC_Vec a, b, pos;
  // The two weights add up to 4096 at every step: after 1 of 4 frames the start counts 3072 and
  // the end 1024. On the last frame the start has no weight left.
  vecfx_mul(&m->start, 4096 - f, &a);
  vecfx_mul(&m->end, f, &b);
  VEC_Add(&a, &b, &pos);
  FieldPlayer_SetWPos(player, &pos);
  if (FieldActor *actor = FieldPlayer_GetActor(player)) {
    // Height comes after the new position, since it depends on it, and the billboard is synced
    // last to pick up both.
    CheckRecalcActorY(actor);
    FieldAcmdSyncBillboardPos(actor);
  }
  return m->counter >= m->frames;
}

FieldTask *FieldPlayerMoveTask_Create(Field *field, u32 frames, const VEC_Vec *end) {
  PlayerMoveTask *m;
  FieldTask *task = Make(field, FieldPlayerMoveTask_Callback, &m);
  m->field = field;
  m->frames = AtLeastOne(frames);
  m->end = *end;
  return task;
}

// Moves the actor by its drawing offset and leaves its position alone. The last offset stays in
// place when the task ends: the full vector forward, zero in reverse.
u32 FieldActorMoveTask_CallbackRel(void *data) {
  SlideTask *s = (SlideTask *)data;
  s->counter++;
  VEC_Vec offset;
  FieldActorMoveTask_InterpVector(s, &offset);
  if (s->actor) SetActorWPosOffset(s->actor, &offset);
  return s->counter >= s->frames;
}

// Writes the position itself, from the start read at creation. A reverse slide begins near start
// plus vector and ends at start.
u32 FieldActorMoveTask_CallbackAbs(void *data) {
  SlideTask *s = (SlideTask *)data;
  s->counter++;
  VEC_Vec offset, pos;
  FieldActorMoveTask_InterpVector(s, &offset);
  VEC_Add(&s->start, &offset, &pos);
  if (s->actor) SetActorWPosValue(s->actor, &pos);
  return s->counter >= s->frames;
}

FieldTask *FieldActorMoveTask_CreateRel(Field *field, s32 frames, const VEC_Vec *vector, FieldActor *actor) {
  return SlideCreate(field, frames, vector, actor, FieldActorMoveTask_CallbackRel);
}

FieldTask *FieldActorMoveTask_CreatePlayer(Field *field, s32 frames, const VEC_Vec *vector) {
  return FieldActorMoveTask_CreateRel(field, frames, vector, PlayerActor(field));
}

FieldTask *FieldActorMoveTask_CreateAbs(Field *field, s32 frames, const VEC_Vec *vector, FieldActor *actor) {
  return SlideCreate(field, frames, vector, actor, FieldActorMoveTask_CallbackAbs);
}

// ---------------------------------------------------------------- fall, effect, wait, fade

u32 FieldActorFallTask_Callback(void *data) {
  FallTask *f = (FallTask *)data;
  if (!f->actor) return 1;
  // The first call lifts the actor to the full height and plays the start sound without counting a
  // frame.
  if (f->state == 0) {
    SetFallOffset(f);
    QJL_SndSEPlay(SE_ACTOR_FALL_START);
    f->state = 1;
    return 0;
  }
  f->counter++;
  SetFallOffset(f);
  if (f->counter < f->frames) return 0;
  // Runs once the counter has reached frames and the offset is 0, so the dust and sound come with
  // the landing.
  FldeffDust_Start(f->actor, Field_GetFieldEffects(f->field));
  QJL_SndSEPlay(SE_ACTOR_FALL_LAND);
  return 1;
}

FieldTask *FieldActorFallTask_Create(Field *field, FieldActor *actor, u32 frames, u32 height) {
  FallTask *f;
  FieldTask *task = Make(field, FieldActorFallTask_Callback, &f);
  f->field = field;
  f->frames = Count16(frames);
  f->height = (float)height;
  f->actor = actor;
  return task;
}

u32 FieldActorEffectTask_Callback(void *data) {
  EffectTask *e = (EffectTask *)data;
  // The interval is at least 1, set by Count16, so the remainder is always defined.
  if (e->counter % e->interval == 0 && e->actor) FldeffRockSmash_Start(e->actor, e->effects);
  // Compares the old counter, so the last frame counts too: duration 10 with interval 5 starts
  // effects at 0, 5 and 10 over 11 calls, and duration 0 still starts one.
  return e->counter++ >= e->duration;
}

FieldTask *FieldActorEffectTask_Create(Field *field, FieldActor *actor, u32 duration, u32 interval) {
  EffectTask *e;
  FieldTask *task = Make(field, FieldActorEffectTask_Callback, &e);
  e->field = field;
  e->effects = Field_GetFieldEffects(field);
  e->actor = actor;
  e->duration = (u16)(duration > 0xFFFF ? 0xFFFF : duration);
  e->interval = Count16(interval);
  return task;
}

u32 FieldWaitTask_Callback(void *data) {
  WaitTask *w = (WaitTask *)data;
  w->counter++;
  return w->counter >= w->frames;
}

FieldTask *FieldWaitTask_Create(Field *field, u32 frames) {
  WaitTask *w;
  FieldTask *task = Make(field, FieldWaitTask_Callback, &w);
  // Zero is let through because nothing divides by it; the counter is raised before the test, so 0
  // and 1 both end on the first call.
  w->frames = (u16)(frames > 0xFFFF ? 0xFFFF : frames);
  return task;
}

u32 FieldFadeTask_Callback(void *data) {
  const FadeTask *f = (const FadeTask *)data;
  // The fade is set when the task first runs, and the task ends at once without waiting for the
  // fade to finish.
  QJL_FadeSet(f->mode, f->start, f->end, (s32)f->speed);
  return 1;
}

FieldTask *FieldFadeTask_Create(Field *field, u32 mode, s32 start, s32 end, u32 speed) {
  FadeTask *f;
  FieldTask *task = Make(field, FieldFadeTask_Callback, &f);
  *f = {field, mode, start, end, speed};
  return task;
}

} // namespace QZ_NS
