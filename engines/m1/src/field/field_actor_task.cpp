// Actor and screen tasks. Factors are reals (counter over frames) turned into
// fixed point with halves away from zero; a task of no frames lands on its
// end in its first call instead of dividing by zero.
#include "m1/field_actor_task.h"

#include <cmath>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/actor_terrain_effect.h"
#include "m1/fade.h"
#include "m1/field_actor.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/snd.h"

namespace QZ_NS {

// Each row belongs to one spin profile and each column to one quarter turn. SpinFrame takes the
// quarter count modulo SPIN_STEPS as the column, so a row repeats for as long as the spin lasts.
QZ_MACHDATA u16 sSpinAcmdTables[SPIN_PROFILES][SPIN_STEPS];
QZ_ASSET(QZ_GAME_CODE, "field_actor_task_sSpinAcmdTables", sSpinAcmdTables, "u16")

namespace {

constexpr FX_fx32 ONE = 4096;

// Takes a share or a length in whole units: 0.5 gives 2048, and 1/3 gives 1365.
FX_fx32 Fixed(double t) { return (FX_fx32)std::lround(t * ONE); }

// Null when the field has no player. The tasks accept a null actor: they still count their frames
// and finish, and only the calls on the actor are left out.
FldActor *ThePlayer(Field *field) {
  return Field_HasPlayer(field) ? FieldPlayer_GetActor(Field_GetPlayer(field)) : nullptr;
}

template <class W>
FieldTask *Alloc(Field *field, FieldTaskFunc step, W **out) {
  // Only the field is filled in here. Counters and steps are set neither here nor by the creators,
  // so the callbacks rely on the task's memory starting zeroed.
  FieldTask *task = FieldTask_Create(Field_GetHeapID(field), sizeof(W), step);
  *out = (W *)FieldTask_GetData(task);
  (*out)->field = field;
  return task;
}

struct SpinWork {
  Field *field;
  FldActor *actor;
  u32 frames, turns, t;
  u32 endDir;  // the facing at creation, or the decelerating spin's final one
};

FieldTask *NewSpin(Field *field, u32 frames, u32 turns, FldActor *actor, FieldTaskFunc step, u32 endDir) {
  SpinWork *w;
  FieldTask *task = Alloc(field, step, &w);
  w->actor = actor;
  w->frames = frames;
  w->turns = turns;
  w->endDir = endDir;
  return task;
}

u32 FacingOf(FldActor *actor) { return actor ? (u32)GetActorFaceDir(actor) : 0; }

// Quarter turns done by step t; a spin of no frames has done them all.
u32 QuarterTurns(const SpinWork *w, u32 profile) {
  // With 2 turns over 16 frames there are 8 quarters. At step 8 the linear spin has done 4, the
  // accelerating one 8*64/256 = 2 and the decelerating one sqrt(64*8/16) = 5 after truncation. At
  // step 16 all three reach 8, so the profile changes the pace but not the total.
  const float quarters = 4.0f * (float)w->turns;
  if (w->frames == 0) return (u32)quarters;
  const float t = (float)w->t, f = (float)w->frames;
  switch (profile) {
    case SPIN_ACCEL: return (u32)(quarters * t * t / (f * f));
    case SPIN_DEACCEL: return (u32)std::sqrt(quarters * quarters * t / f);
    default: return (u32)(quarters * t / f);
  }
}

// One frame of a spin; true on the call that finishes it.
bool SpinFrame(SpinWork *w, u32 profile) {
  // The command for step t goes out before t advances, so the first call shows step 0. Several
  // calls in a row may send the same command while the quarter count stands still.
  if (w->actor) FldAct_SetAcmd(w->actor, sSpinAcmdTables[profile][QuarterTurns(w, profile) % SPIN_STEPS]);
  w->t++;
  // Strictly greater, so that step t == frames is played too: a spin of 4 frames takes 5 calls,
  // for steps 0 to 4. With no frames the first call already returns true.
  return w->t > w->frames;
}

// The last call sends two commands, the one from the table and then the facing itself used as a
// command. The mask keeps that second one within 0 to 3.
int SpinEndFacing(SpinWork *w, u32 profile) {
  if (!SpinFrame(w, profile)) return 0;
  if (w->actor) FldAct_SetAcmd(w->actor, w->endDir & 3);
  return 1;
}

struct GlideWork {
  Field *field;
  u16 step, counter;
  u32 frames;
  VEC_Vec start, target;
};

struct FallWork {
  Field *field;
  FldActor *actor;
  u16 step, counter;
  u32 frames;
  FX_fx32 height;
};

// The height left is height * (1 - n * n), so the drop starts slowly and gains speed. From 32
// units, halfway through the frames leaves 32 * 0.75 = 24, and the last frame leaves exactly 0.
// Only the drawing offset changes, not the actor's position.
void SetFallOffset(FallWork *w) {
  const double n = w->frames ? (double)w->counter / w->frames : 1.0;
  const VEC_Vec v = {0, Fixed((double)w->height / ONE * (1.0 - n * n)), 0};
  if (w->actor) FldAct_SetOuterDrawOffset(w->actor, &v);
}

struct WaitWork {
  Field *field;
  u16 counter, frames;
};

struct FadeWork {
  Field *field;
  s32 mode, start, end, speed;
};

struct SlideWork {
  Field *field;
  FldActor *actor;
  u32 counter, frames;
  BOOL reverse;
  VEC_Vec offset, start;
};

// The sign of frames chooses the direction: -8 is a slide of 8 frames that runs the offset
// backwards, from near its full size down to nothing.
FieldTask *NewSlide(Field *field, s32 frames, const VEC_Vec *offset, FldActor *actor, FieldTaskFunc step) {
  SlideWork *w;
  FieldTask *task = Alloc(field, step, &w);
  w->actor = actor;
  w->reverse = frames < 0;
  // Negated in 64 bits, because the lowest s32 has no positive counterpart in 32.
  w->frames = frames < 0 ? (u32)-(s64)frames : (u32)frames;
  w->offset = *offset;
  // Taken at creation, not at the first call as the glide does it, and read only by the absolute
  // move.
  if (actor) CopyActorWPos(actor, &w->start);
  return task;
}

// The offset's share at this call; true once the last frame is reached.
bool SlideFrame(SlideWork *w, VEC_Vec *v) {
  // Counting comes first, so the first call already shows 1/frames of the offset and a slide of 4
  // frames takes 4 calls. Frames 0 and 1 both finish in the first call.
  w->counter++;
  double f = w->frames ? (double)w->counter / w->frames : 1.0;
  if (f > 1.0) f = 1.0;
  // Over 4 frames the reversed shares are 3/4, 1/2, 1/4 and 0.
  if (w->reverse) f = 1.0 - f;
  // The products need 64 bits. Adding 2048 before the shift rounds to nearest with halves upward,
  // for negative offsets too. With an offset of 8192 and a share of 0.25, k is 1024 and the result
  // 2048.
  const s64 k = Fixed(f);
  v->x = (FX_fx32)(((s64)w->offset.x * k + 2048) >> 12);
  v->y = (FX_fx32)(((s64)w->offset.y * k + 2048) >> 12);
  v->z = (FX_fx32)(((s64)w->offset.z * k + 2048) >> 12);
  return w->counter >= w->frames;
}

struct EffectWork {
  Field *field;
  u32 paused;
  u32 counter, frames, interval;
};

}  // namespace

// ------------------------------------------------------------------- spins

FieldTask *FieldActorSpinTask_Create(Field *field, u32 frames, u32 turns, FldActor *actor) {
  return NewSpin(field, frames, turns, actor, FieldActorSpinTask_Callback, FacingOf(actor));
}

FieldTask *FieldActorSpinTask_CreatePlayer(Field *field, u32 frames, u32 turns) {
  return FieldActorSpinTask_Create(field, frames, turns, ThePlayer(field));
}

FieldTask *FieldActorSpinTask_CreatePlayerAccel(Field *field, u32 frames, u32 turns) {
  FldActor *player = ThePlayer(field);
  return NewSpin(field, frames, turns, player, FieldActorSpinTask_CallbackAccel, FacingOf(player));
}

FieldTask *FieldActorSpinTask_CreatePlayerDeaccel(Field *field, u32 frames, u32 turns, u32 finalDir) {
  return NewSpin(field, frames, turns, ThePlayer(field), FieldActorSpinTask_CallbackDeaccel, finalDir);
}

int FieldActorSpinTask_Callback(void *work, u32) { return SpinEndFacing((SpinWork *)work, SPIN_LINEAR); }

int FieldActorSpinTask_CallbackAccel(void *work, u32) { return SpinEndFacing((SpinWork *)work, SPIN_ACCEL); }

int FieldActorSpinTask_CallbackDeaccel(void *work, u32) {
  auto *w = (SpinWork *)work;
  if (!SpinFrame(w, SPIN_DEACCEL)) return 0;
  // Ends by setting the facing directly instead of sending a command, and passes the caller's
  // direction on unmasked.
  if (w->actor) CheckSetActorFaceDir(w->actor, (s32)w->endDir);
  return 1;
}

// ------------------------------------------------------------ player glide

FieldTask *FieldPlayerMoveTask_Create(Field *field, u32 frames, const VEC_Vec *target) {
  GlideWork *w;
  FieldTask *task = Alloc(field, FieldPlayerMoveTask_Callback, &w);
  w->frames = frames;
  w->target = *target;
  return task;
}

int FieldPlayerMoveTask_Callback(void *work, u32) {
  auto *w = (GlideWork *)work;
  FieldPlayer *player = Field_GetPlayer(w->field);
  // The player is fetched again on each call rather than kept, and the task simply ends if there
  // is none.
  if (!player) return 1;
  // The start is read on the first call, so a glide queued behind other moves begins where they
  // left the player. That call moves nothing unless there are no frames, so a glide of N frames
  // takes N + 1 calls.
  if (w->step == 0) {
    FieldPlayer_GetWPos(player, &w->start);
    w->step = 1;
    if (w->frames) return 0;
  }
  if (w->frames) w->counter++;
  const double t = w->frames ? (double)w->counter / w->frames : 1.0;
  // Start and target are fixed point already and are blended without scaling. At t = 1 the start
  // drops out and the player lands exactly on the target.
  const VEC_Vec p = {(FX_fx32)std::lround((1 - t) * w->start.x + t * w->target.x),
                     (FX_fx32)std::lround((1 - t) * w->start.y + t * w->target.y),
                     (FX_fx32)std::lround((1 - t) * w->start.z + t * w->target.z)};
  FieldPlayer_SetWPos(player, &p);
  CheckRecalcActorY(FieldPlayer_GetActor(player));
  return w->counter >= w->frames;
}

// -------------------------------------------------------------------- fall

FieldTask *FieldActorFallTask_Create(Field *field, FldActor *actor, u32 frames, s32 height) {
  FallWork *w;
  FieldTask *task = Alloc(field, FieldActorFallTask_Callback, &w);
  w->actor = actor;
  w->frames = frames;
  // The height comes in whole units and is kept in fixed point.
  w->height = height * ONE;
  return task;
}

int FieldActorFallTask_Callback(void *work, u32) {
  auto *w = (FallWork *)work;
  // The first call plays the falling sound and shows the full height with the counter still at 0;
  // later calls count up. With no frames it drops through, so both sounds and the dust come in
  // that single call.
  if (w->step == 0) {
    w->step = 1;
    QJL_SndSEPlay(FIELD_FALL_SE);
    if (w->frames) {
      SetFallOffset(w);
      return 0;
    }
  } else {
    w->counter++;
  }
  SetFallOffset(w);
  if (w->counter < w->frames) return 0;
  // Dust needs an actor, but the landing sound plays without one.
  if (w->actor) FldeffDust_Start(w->actor, Field_GetFieldEffects(w->field));
  QJL_SndSEPlay(FIELD_FALL_LAND_SE);
  return 1;
}

// ------------------------------------------------------------ wait, fade

FieldTask *FieldWaitTask_Create(Field *field, u16 frames) {
  WaitWork *w;
  FieldTask *task = Alloc(field, FieldWaitTask_Callback, &w);
  w->frames = frames;
  return task;
}

int FieldWaitTask_Callback(void *work, u32) {
  auto *w = (WaitWork *)work;
  // Counts before comparing, so N frames end on the Nth call, and a wait of 0 ends on the first
  // just as a wait of 1 does.
  w->counter++;
  return w->counter >= w->frames;
}

FieldTask *FieldFadeTask_Create(Field *field, s32 mode, s32 start, s32 end, s32 speed) {
  FadeWork *w;
  FieldTask *task = Alloc(field, FieldFadeTask_Callback, &w);
  *w = {field, mode, start, end, speed};
  return task;
}

// Starts the fade and is done: the caller waits for the fade if it needs to.
int FieldFadeTask_Callback(void *work, u32) {
  auto *w = (FadeWork *)work;
  QJL_FadeSet(w->mode, w->start, w->end, w->speed);
  return 1;
}

// ------------------------------------------------------------- actor moves

FieldTask *FieldActorMoveTask_CreateRel(Field *field, s32 frames, const VEC_Vec *offset, FldActor *actor) {
  return NewSlide(field, frames, offset, actor, FieldActorMoveTask_CallbackRel);
}

FieldTask *FieldActorMoveTask_CreateAbs(Field *field, s32 frames, const VEC_Vec *offset, FldActor *actor) {
  return NewSlide(field, frames, offset, actor, FieldActorMoveTask_CallbackAbs);
}

FieldTask *FieldActorMoveTask_CreatePlayer(Field *field, s32 frames, const VEC_Vec *offset) {
  return NewSlide(field, frames, offset, ThePlayer(field), FieldActorMoveTask_CallbackRel);
}

// Drawn away from where the actor stands, which stays.
int FieldActorMoveTask_CallbackRel(void *work, u32) {
  auto *w = (SlideWork *)work;
  VEC_Vec v;
  const bool done = SlideFrame(w, &v);
  // The last offset stays on the actor when the task ends: the full one after a forward slide,
  // zero after a reversed one.
  if (w->actor) FldAct_SetOuterDrawOffset(w->actor, &v);
  return done;
}

int FieldActorMoveTask_CallbackAbs(void *work, u32) {
  auto *w = (SlideWork *)work;
  VEC_Vec v;
  const bool done = SlideFrame(w, &v);
  // Built from the stored start each time instead of added to the current position, so rounding
  // does not pile up, but any other move made meanwhile is overwritten.
  const VEC_Vec p = {w->start.x + v.x, w->start.y + v.y, w->start.z + v.z};
  if (w->actor) SetActorWPosValue(w->actor, &p);
  return done;
}

// ------------------------------------------------------------ actor effect

// An interval of 0 plays every frame rather than dividing by it.
FieldTask *FieldActorEffectTask_Create(Field *field, FldActor *, u32 frames, u32 interval) {
  EffectWork *w;
  FieldTask *task = Alloc(field, FieldActorEffectTask_Callback, &w);
  w->frames = frames;
  w->interval = interval ? interval : 1;
  return task;
}

int FieldActorEffectTask_Callback(void *work, u32) {
  auto *w = (EffectWork *)work;
  if (w->paused) return 0;
  // Plays on the first call and at each multiple of the interval. The player is looked up at each
  // play, and a missing one skips the effect without stopping the count.
  if (w->counter % w->interval == 0) {
    FldActor *player = ThePlayer(w->field);
    if (player) FldeffRockSmash_Start(player, Field_GetFieldEffects(w->field));
  }
  // Compares the old counter, so the call at counter == frames still plays: 8 frames at interval 4
  // take 9 calls and play at 0, 4 and 8.
  return w->counter++ >= w->frames;
}

}  // namespace QZ_NS
