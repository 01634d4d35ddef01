// The acting scripts' commands. Slots and positions come from script files:
// a slot past its table names nothing, and a position outside 0-3 acts on
// no performer.
#include "m2/sta_act_command.h"

#include <cstdlib>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "qvssnd/qvssnd.h"

#include "m2/font.h"
#include "m2/main.h"
#include "m2/sta_act_item.h"
#include "m2/sta_act_script.h"
#include "m2/sta_act_stage.h"
#include "m2/sta_act_vosk.h"
#include "m2/sta_acting.h"
#include "m2/tcb.h"

namespace QZ_NS {

// (script number, sound number) pairs.
QZ_MACHDATA static u32 sSeqConvert[STA_SCRIPT_SEQ_PAIRS][2];
QZ_ASSET(QZ_GAME_CODE, "sta_act_command_sSeqConvert", sSeqConvert, "u32")

namespace {

enum : u32 {
  TASK_PRIORITY = 10,
  FOLLOW_PRIORITY = 7,
  EFFECT_RESOURCE_BASE = 51,
  // Positions are fixed point with 4096 to the pixel, so this is 64 pixels and the jump height
  // 0x8000 is 8.
  LINEUP_SPACING = 64 * 4096,
  LINEUP_JUMP_HEIGHT = 0x8000,
  LINEUP_JUMP_PERIOD = 15,
  // In the packing of CmdLightColor this is 31 + 31 * 32: full red and green, no blue.
  LIGHT_COLOUR = 1023,
  LIGHT_COLOUR_VALUE = 16,
};
constexpr FX_fx32 kStageTop = 0xc0000;  // 192.0

StaScriptRecord *Rec(void *work) { return (StaScriptRecord *)work; }
StaActingWork *Acting(void *work) { return Rec(work)->owner->acting; }
// Each read moves the script on by one argument. A command must read all its arguments, in order,
// before any early return, or the next command would be taken from the leftovers. Initialisers in
// one declaration run left to right, so lists of Arg calls are in script order; arguments of a
// function call have no such order.
s32 Arg(VM *vm) { return (s32)VM_Read32(vm); }
VEC_Vec ArgVec(VM *vm) {
  VEC_Vec v;
  v.x = Arg(vm);
  v.y = Arg(vm);
  v.z = Arg(vm);
  return v;
}

// The common ending of timed commands. With a wait argument of 1 it stores the pause and returns
// 1, as CmdWait does; with any other value it returns 0 and the script runs on beside the
// animation.
u32 WaitFor(void *work, s32 wait, u32 frames) {
  if (wait != 1) return 0;
  Rec(work)->wait = (u16)frames;
  return 1;
}

// Every performer of a position argument, in order 0-3.
template <class F> void ForEachVosk(void *work, s32 pos, F f) {
  // A position in the mask that has no performer is skipped as well, so f never receives null.
  const u8 mask = StaScript_GetVoskMask(Rec(work), pos);
  for (u8 i = 0; i < STA_ACT_POSITIONS; i++)
    if (mask & (1u << i))
      if (StaActVoskWork *v = StaActing_GetVosk(Acting(work), i)) f(v, i);
}

// ---- tasks: each work block begins with its owner's handles

struct TaskHead {
  StaActingWork *acting;
  StaActScriptSys *sys;
  StaActTaskLink *link;
};

template <class T> T *NewTask(void *work) {
  StaActScriptSys *sys = Rec(work)->owner;
  // Callers fill in only what their task needs and depend on the rest, such as the running
  // counters, starting at zero.
  T *t = (T *)QJL_HeapAlloc(sys->heapId, sizeof(T), TRUE);
  t->head.acting = sys->acting;
  t->head.sys = sys;
  return t;
}

// FALSE when no task is free: the animation then does not happen.
template <class T> BOOL StartTask(T *t, StaActTaskFunc fn, u32 priority) {
  t->head.link = StaActScript_AddTask(t->head.sys, fn, t, priority);
  if (t->head.link) return TRUE;
  // The block is freed on failure, so a caller must not use t after StartTask.
  QJL_HeapFree(t);
  return FALSE;
}

// Each task function calls this as its last act; nothing reads t afterwards.
template <class T> void EndTask(T *t) { StaActScript_DelTask(t->head.sys, t->head.link); }

struct ValueTask {
  TaskHead head;
  StaScriptMoveValue move;
};

void CurtainTask(QJL_TCB *, void *work) {
  ValueTask *t = (ValueTask *)work;
  s32 v = 0;
  const BOOL done = StaScript_UpdateMoveValue(&t->move, &v);
  // The value is applied before the end test, so the last step is shown too.
  StaActing_SetCurtainOffset(t->head.acting, (u16)v);
  if (done) EndTask(t);
}

void ScrollTask(QJL_TCB *, void *work) {
  ValueTask *t = (ValueTask *)work;
  s32 v = 0;
  const BOOL done = StaScript_UpdateMoveValue(&t->move, &v);
  StaActing_SetScrollTarget(t->head.acting, (u16)v);
  if (done) {
    // Gives the scroll back when the script's move is over. CmdScroll and CmdLineUp set this flag
    // when they start the task.
    StaActing_SetScriptScroll(t->head.acting, 0);
    EndTask(t);
  }
}

void StartValueTask(void *work, StaActTaskFunc fn, s32 start, s32 end, u32 frames) {
  ValueTask *t = NewTask<ValueTask>(work);
  t->move.start = start;
  t->move.end = end;
  t->move.frames = (u16)frames;
  // The result is ignored: if no task is free the value does not move, yet the calling command
  // still waits its full time.
  StartTask(t, fn, TASK_PRIORITY);
}

struct MoveTask {
  TaskHead head;
  // Holds a performer, an object or a light, and the task function casts it without a check. The
  // function passed to StartMoveTask must therefore match the thing passed with it.
  void *thing;
  StaScriptMoveVec move;
};

void VoskMoveTask(QJL_TCB *, void *work) {
  MoveTask *t = (MoveTask *)work;
  VEC_Vec p;
  const BOOL done = StaScript_UpdateMoveVec(&t->move, &p);
  StaActVosk_SetPosition((StaActVoskWork *)t->thing, &p);
  if (done) EndTask(t);
}

void ObjMoveTask(QJL_TCB *, void *work) {
  MoveTask *t = (MoveTask *)work;
  VEC_Vec p;
  const BOOL done = StaScript_UpdateMoveVec(&t->move, &p);
  StaActObj_SetPosition((StaActObjSlot *)t->thing, &p);
  if (done) EndTask(t);
}

void LightMoveTask(QJL_TCB *, void *work) {
  MoveTask *t = (MoveTask *)work;
  VEC_Vec p;
  const BOOL done = StaScript_UpdateMoveVec(&t->move, &p);
  StaActLight_SetPosition((StaActLightSlot *)t->thing, &p);
  if (done) EndTask(t);
}

// A move from `start` to `end`; the step is (end - start) / frames per axis
// unless given.
void StartMoveTask(void *work, StaActTaskFunc fn, void *thing, const VEC_Vec &start, const VEC_Vec &end,
                   u32 frames, const VEC_Vec *step = nullptr) {
  MoveTask *t = NewTask<MoveTask>(work);
  t->thing = thing;
  t->move.start = start;
  t->move.end = end;
  t->move.frames = (u16)frames;
  if (step) {
    t->move.step = *step;
  } else if (frames) {
    // Integer division drops the remainder: 64 pixels, 262144 units, over 60 frames gives 4369 a
    // frame, 4 units short in all. The frames test keeps zero from being a divisor.
    t->move.step.x = (end.x - start.x) / (s32)frames;
    t->move.step.y = (end.y - start.y) / (s32)frames;
    t->move.step.z = (end.z - start.z) / (s32)frames;
  }
  StartTask(t, fn, TASK_PRIORITY);
}

struct JumpTask {
  TaskHead head;
  StaActVoskWork *vosk;
  StaScriptRepeat repeat;
  FX_fx32 height;
};

void VoskJumpTask(QJL_TCB *, void *work) {
  JumpTask *t = (JumpTask *)work;
  const u32 r = StaScript_UpdateRepeat(&t->repeat);
  VEC_Vec off{0, 0, 0};
  if (r != 2) {
    // Each repeat sweeps half a circle, 0 to 0x8000, so the sine rises from 0 to 1 and falls back.
    // With period 15 and count 5 the angle is 10922, about 60 degrees, and a height of 8 pixels
    // gives an offset near -6.9; negative y is up.
    const s32 angle = (s32)(u32)_s32_div_f(t->repeat.count * 0x8000, t->repeat.period);
    off.y = -(FX_fx32)(((s64)FX_SinIdx(angle) * t->height) >> 12);
  }
  // On the last step the offset is still zero, so the performer lands exactly on its own position
  // before the task ends. The jump changes only this offset, which lets it run together with a
  // VoskMoveTask.
  StaActVosk_SetPositionOffset(t->vosk, &off);
  if (r == 2) EndTask(t);
}

void StartJumpTask(void *work, StaActVoskWork *v, s32 period, s32 repeats, FX_fx32 height) {
  JumpTask *t = NewTask<JumpTask>(work);
  t->vosk = v;
  t->repeat.period = period;
  t->repeat.repeats = repeats;
  t->height = height;
  StartTask(t, VoskJumpTask, TASK_PRIORITY);
}

struct RotateTask {
  TaskHead head;
  StaActVoskWork *vosk;
  StaScriptMoveValue move;
};

// Turns degrees into a 16-bit angle where 0x10000 is a full turn: 90 gives 0x4000, -90 wraps to
// 0xC000 and 360 to 0. The 64-bit product keeps large angles from overflowing.
u16 Degrees(s32 d) { return (u16)((s64)d * 0x10000 / 360); }

void VoskRotateTask(QJL_TCB *, void *work) {
  RotateTask *t = (RotateTask *)work;
  s32 v = 0;
  if (StaScript_UpdateMoveValue(&t->move, &v)) {
    // The final angle is taken from move.end, not from v, so rounding in the steps cannot leave
    // the performer slightly off.
    StaActVosk_SetRotate(t->vosk, Degrees(t->move.end));
    EndTask(t);
    return;
  }
  StaActVosk_SetRotate(t->vosk, Degrees(v));
}

struct FollowTask {
  TaskHead head;
  StaActLightSlot *light;
  StaScriptFollow follow;
};

void LightFollowTask(QJL_TCB *, void *work) {
  FollowTask *t = (FollowTask *)work;
  VEC_Vec p;
  const BOOL done = StaScript_UpdateFollow(&t->follow, &p);
  StaActLight_SetPosition(t->light, &p);
  if (done) EndTask(t);
}

struct EmitterTask {
  TaskHead head;
  StaActEffectSlot *effect;
  u16 emitter;
  StaScriptRepeat repeat;
  VEC_Vec corner;
  VEC_Vec extent;
};

// An axis with zero or negative extent adds nothing, so a flat box, or one with its corners given
// in reverse, stays at the first corner on that axis.
s32 RandBelow(s32 n) { return n > 0 ? (s32)QJL_RandomLCAlt((u32)n) : 0; }

void EmitterTaskFn(QJL_TCB *, void *work) {
  EmitterTask *t = (EmitterTask *)work;
  const u32 r = StaScript_UpdateRepeat(&t->repeat);
  // A result of 1 marks the step on which an emitter is due and 2 the end of all repeats; on other
  // steps the task just counts.
  if (r == 1 && t->effect) {
    VEC_Vec p;
    // The effect space is a sixteenth of the stage's scale in x and y, with y running up from the
    // bottom. A script y of 32 pixels becomes (192 - 32) / 16 = 10. Depth is passed on unscaled.
    p.x = (t->corner.x + RandBelow(t->extent.x)) >> 4;
    p.y = (kStageTop - t->corner.y - RandBelow(t->extent.y)) >> 4;
    p.z = t->corner.z + RandBelow(t->extent.z);
    StaActEffect_CreateEmitter(t->effect, t->emitter, &p);
  }
  if (r == 2) EndTask(t);
}

// ---- commands

u32 CmdEnd(VM *, void *work) {
  Rec(work)->flags |= STA_SCRIPT_ENDED;
  return 1;
}

u32 CmdWait(VM *vm, void *work) {
  // The pause is kept in 16 bits.
  Rec(work)->wait = (u16)Arg(vm);
  return 1;
}

u32 CmdWaitFrame(VM *vm, void *work) {
  const u32 frame = (u32)Arg(vm);
  StaScriptRecord *r = Rec(work);
  // The argument is a frame of the script's own count, not a duration. At count 100, a target of
  // 130 waits 30 frames; a target already reached lets the script go straight on.
  if (r->frameCount >= frame) return 0;
  r->wait = (u16)(frame - r->frameCount);
  return 1;
}

u32 CmdSyncWait(VM *vm, void *work) {
  // Read only to step past it. The command returns 1 even for a script without the sync flag, but
  // only a flagged one is marked as waiting.
  Arg(vm);
  if (Rec(work)->flags & STA_SCRIPT_SYNC) Rec(work)->flags |= STA_SCRIPT_SYNC_WAIT;
  return 1;
}

u32 CmdCurtainOpen(VM *vm, void *work) {
  const s32 wait = Arg(vm);
  const s32 from = StaActing_GetCurtainOffset(Acting(work));
  // The curtain travels two units a frame from wherever it is now, so a half-open curtain takes
  // less time. The absolute value covers a curtain already beyond the open offset.
  const u32 frames = (u32)std::abs((s32)STA_ACT_CURTAIN_OPEN - from) / 2;
  StartValueTask(work, CurtainTask, from, STA_ACT_CURTAIN_OPEN, frames);
  return WaitFor(work, wait, frames);
}

u32 CmdCurtainClose(VM *vm, void *work) {
  const s32 wait = Arg(vm);
  const s32 from = StaActing_GetCurtainOffset(Acting(work));
  // Same speed as opening: from offset 100 the curtain needs 50 frames to reach 0.
  const u32 frames = (u32)from / 2;
  StartValueTask(work, CurtainTask, from, 0, frames);
  StaActing_PlayApplause(Acting(work));
  return WaitFor(work, wait, frames);
}

u32 CmdCurtainMove(VM *vm, void *work) {
  const s32 frames = Arg(vm), offset = Arg(vm), wait = Arg(vm);
  // Zero frames sets the offset at once and skips the wait argument altogether.
  if (frames == 0) {
    StaActing_SetCurtainOffset(Acting(work), (u16)offset);
    return 0;
  }
  StartValueTask(work, CurtainTask, StaActing_GetCurtainOffset(Acting(work)), offset, (u32)frames);
  return WaitFor(work, wait, (u32)frames);
}

u32 CmdScroll(VM *vm, void *work) {
  const s32 frames = Arg(vm), target = Arg(vm), wait = Arg(vm);
  StaActingWork *a = Acting(work);
  if (frames == 0) {
    StaActing_SetScrollTarget(a, (u16)target);
    return 0;
  }
  // Marks the scroll as the script's until ScrollTask ends. The immediate form above leaves the
  // flag alone.
  StaActing_SetScriptScroll(a, 1);
  StartValueTask(work, ScrollTask, StaActing_GetScrollOffset(a), target, (u32)frames);
  return WaitFor(work, wait, (u32)frames);
}

u32 CmdIgnored(VM *vm, void *) {
  // The argument must still be consumed so that the script stays in step. Two entries of the
  // command table use this function.
  Arg(vm);
  return 0;
}

u32 CmdVoskShow(VM *vm, void *work) {
  const s32 pos = Arg(vm), visible = Arg(vm);
  ForEachVosk(work, pos, [&](StaActVoskWork *v, u8) { StaActVosk_SetShowFlg(v, (u32)visible); });
  return 0;
}

u32 CmdVoskFlip(VM *vm, void *work) {
  const s32 pos = Arg(vm), flip = Arg(vm);
  ForEachVosk(work, pos, [&](StaActVoskWork *v, u8) { StaActVosk_SetFlip(v, flip != 0); });
  return 0;
}

u32 VoskMove(VM *vm, void *work, BOOL relative) {
  const s32 pos = Arg(vm), frames = Arg(vm);
  const VEC_Vec d = ArgVec(vm);
  const s32 wait = Arg(vm);
  ForEachVosk(work, pos, [&](StaActVoskWork *v, u8) {
    VEC_Vec start;
    StaActVosk_GetPosition(v, &start);
    // A relative move shifts each performer from where it stands and so keeps a group's spacing;
    // an absolute one sends all of them to the same point.
    const VEC_Vec end = relative ? VEC_Vec{start.x + d.x, start.y + d.y, start.z + d.z} : d;
    if (frames == 0) {
      StaActVosk_SetPosition(v, &end);
    } else if (relative) {
      const VEC_Vec step{d.x / frames, d.y / frames, d.z / frames};
      StartMoveTask(work, VoskMoveTask, v, start, end, (u32)frames, &step);
    } else {
      StartMoveTask(work, VoskMoveTask, v, start, end, (u32)frames);
    }
  });
  // Reached with zero frames too: the performers are then placed at once, but a wait of 1 still
  // returns 1.
  return WaitFor(work, wait, (u32)frames);
}

u32 CmdVoskMove(VM *vm, void *work) { return VoskMove(vm, work, FALSE); }
u32 CmdVoskMoveBy(VM *vm, void *work) { return VoskMove(vm, work, TRUE); }

u32 CmdVoskStopAnime(VM *vm, void *work) {
  ForEachVosk(work, Arg(vm), [](StaActVoskWork *v, u8) { StaActVosk_StopAnime(v); });
  return 0;
}

u32 CmdVoskStartAnime(VM *vm, void *work) {
  ForEachVosk(work, Arg(vm), [](StaActVoskWork *v, u8) { StaActVosk_StartAnime(v); });
  return 0;
}

u32 CmdVoskChangeAnime(VM *vm, void *work) {
  const s32 pos = Arg(vm), anime = Arg(vm);
  ForEachVosk(work, pos, [&](StaActVoskWork *v, u8) { StaActVosk_ChangeAnime(v, (u8)anime); });
  return 0;
}

u32 CmdVoskJump(VM *vm, void *work) {
  const s32 pos = Arg(vm), period = Arg(vm), repeats = Arg(vm), height = Arg(vm), wait = Arg(vm);
  ForEachVosk(work, pos, [&](StaActVoskWork *v, u8) { StartJumpTask(work, v, period, repeats, height); });
  // The wait covers all the jumps: period 15 with 4 repeats pauses for 60 frames.
  return WaitFor(work, wait, (u32)(period * repeats));
}

u32 CmdSetVoskMask(VM *vm, void *work) {
  u8 mask = 0;
  // Four arguments are always read, one for each position, and only a value of exactly 1 sets the
  // bit. Arguments 1, 0, 1, 0 give mask 5.
  for (u32 i = 0; i < STA_ACT_POSITIONS; i++)
    if (Arg(vm) == 1) mask |= (u8)(1u << i);
  Rec(work)->actingMask = mask;
  return 0;
}

// Narrows a script's slot without letting it wrap. A plain cast would turn 256 into slot 0; here
// negative values and anything from 255 up become 255, which is past every table.
u8 Slot(s32 v) { return (u32)v < 255 ? (u8)v : 255; }

u32 CmdObjAdd(VM *vm, void *work) {
  const s32 slot = Arg(vm), resource = Arg(vm);
  StaActingWork *a = Acting(work);
  // Checked before AddObj, so no object is made that has no slot to be kept in. The effect and
  // light commands follow the same order.
  if ((u32)slot >= STA_ACT_OBJS) return 0;
  StaActing_SetObj(a, StaActObj_AddObj(StaActing_GetObjSys(a), (u32)resource), Slot(slot));
  return 0;
}

u32 CmdObjDel(VM *vm, void *work) {
  StaActingWork *a = Acting(work);
  const u8 slot = Slot(Arg(vm));
  if (StaActObjSlot *o = StaActing_GetObj(a, slot)) {
    StaActObj_DelObj(StaActing_GetObjSys(a), o);
    // The slot is emptied so that later commands find nothing there and do not reach the deleted
    // object.
    StaActing_SetObj(a, nullptr, slot);
  }
  return 0;
}

u32 ObjShow(VM *vm, void *work, u32 show) {
  if (StaActObjSlot *o = StaActing_GetObj(Acting(work), Slot(Arg(vm)))) StaActObj_SetShowFlg(o, show);
  return 0;
}
u32 CmdObjShow(VM *vm, void *work) { return ObjShow(vm, work, 1); }
u32 CmdObjHide(VM *vm, void *work) { return ObjShow(vm, work, 0); }

u32 CmdObjMove(VM *vm, void *work) {
  const u8 slot = Slot(Arg(vm));
  const s32 frames = Arg(vm);
  const VEC_Vec end = ArgVec(vm);
  StaActObjSlot *o = StaActing_GetObj(Acting(work), slot);
  // The test comes after all arguments are read; returning earlier would leave the script in the
  // middle of this command.
  if (!o) return 0;
  if (frames == 0) {
    StaActObj_SetPosition(o, &end);
  } else {
    VEC_Vec start;
    StaActObj_GetPosition(o, &start);
    StartMoveTask(work, ObjMoveTask, o, start, end, (u32)frames);
  }
  return 0;
}

u32 CmdEffectAdd(VM *vm, void *work) {
  const s32 slot = Arg(vm), n = Arg(vm);
  StaActingWork *a = Acting(work);
  if ((u32)slot >= STA_ACT_EFFECTS) return 0;
  // Scripts number effects from zero: n 2 loads resource 53.
  StaActing_SetEffect(a, StaActEffect_AddEffect(StaActing_GetEffectSys(a), EFFECT_RESOURCE_BASE + (u32)n),
                      Slot(slot));
  return 0;
}

u32 CmdEffectDel(VM *vm, void *work) {
  StaActingWork *a = Acting(work);
  const u8 slot = Slot(Arg(vm));
  if (StaActEffectSlot *e = StaActing_GetEffect(a, slot)) {
    StaActEffect_DelEffect(StaActing_GetEffectSys(a), e);
    StaActing_SetEffect(a, nullptr, slot);
  }
  return 0;
}

u32 CmdEmitterCreate(VM *vm, void *work) {
  const u8 slot = Slot(Arg(vm));
  const s32 emitter = Arg(vm);
  const VEC_Vec p = ArgVec(vm);
  if (StaActEffectSlot *e = StaActing_GetEffect(Acting(work), slot)) {
    // The same mapping as in EmitterTaskFn, except that division rounds toward zero where the
    // shift there rounds down, so negative results can differ by one unit.
    const VEC_Vec at{p.x / 16, (kStageTop - p.y) / 16, p.z};
    StaActEffect_CreateEmitter(e, (u32)emitter, &at);
  }
  return 0;
}

u32 CmdEmitterDelete(VM *vm, void *work) {
  const u8 slot = Slot(Arg(vm));
  const s32 emitter = Arg(vm);
  if (StaActEffectSlot *e = StaActing_GetEffect(Acting(work), slot)) StaActEffect_DeleteEmitter(e, (u32)emitter);
  return 0;
}

u32 CmdEmitterRandom(VM *vm, void *work) {
  const u8 slot = Slot(Arg(vm));
  const s32 emitter = Arg(vm), interval = Arg(vm), repeats = Arg(vm);
  const VEC_Vec a = ArgVec(vm), b = ArgVec(vm);
  StaActEffectSlot *e = StaActing_GetEffect(Acting(work), slot);
  if (!e) return 0;
  EmitterTask *t = NewTask<EmitterTask>(work);
  t->effect = e;
  t->emitter = (u16)emitter;
  t->repeat.period = interval;
  t->repeat.repeats = repeats;
  t->corner = a;
  // Scripts give two corners of a box; the task keeps the first corner and the size, which is what
  // its random offsets need.
  t->extent = {b.x - a.x, b.y - a.y, b.z - a.z};
  StartTask(t, EmitterTaskFn, TASK_PRIORITY);
  return 0;
}

u32 CmdLightAdd(VM *vm, void *work) {
  const s32 slot = Arg(vm), value = Arg(vm);
  StaActingWork *a = Acting(work);
  if ((u32)slot >= STA_ACT_LIGHTS) return 0;
  StaActLightSlot *l = StaActLight_AddLight(StaActing_GetLightSys(a), 1);
  if (l) {
    StaActLight_SetColor(l, LIGHT_COLOUR, LIGHT_COLOUR_VALUE);
    StaActLight_SetElemB(l, value, 0);
  }
  // Also runs when no light could be made: the slot then holds null and later commands on it do
  // nothing.
  StaActing_SetLight(a, l, Slot(slot));
  StaActing_RefreshAudience(a);
  return 0;
}

u32 CmdLightDel(VM *vm, void *work) {
  StaActingWork *a = Acting(work);
  const u8 slot = Slot(Arg(vm));
  if (StaActLightSlot *l = StaActing_GetLight(a, slot)) {
    StaActLight_DelLight(StaActing_GetLightSys(a), l);
    StaActing_SetLight(a, nullptr, slot);
  }
  // The audience is refreshed even when the slot was already empty.
  StaActing_RefreshAudience(a);
  return 0;
}

u32 CmdLightMove(VM *vm, void *work) {
  const u8 slot = Slot(Arg(vm));
  const s32 frames = Arg(vm);
  const VEC_Vec end = ArgVec(vm);
  StaActLightSlot *l = StaActing_GetLight(Acting(work), slot);
  if (!l) return 0;
  if (frames == 0) {
    StaActLight_SetPosition(l, &end);
  } else {
    VEC_Vec start;
    StaActLight_GetPosition(l, &start);
    StartMoveTask(work, LightMoveTask, l, start, end, (u32)frames);
  }
  return 0;
}

u32 CmdLightFollow(VM *vm, void *work) {
  const u8 slot = Slot(Arg(vm));
  const s32 pos = Arg(vm), frames = Arg(vm);
  const VEC_Vec d = ArgVec(vm);
  StaActLightSlot *l = StaActing_GetLight(Acting(work), slot);
  if (!l) return 0;
  // With zero frames the light is placed once at each performer plus the offset, so the highest
  // position named decides where it stays. Otherwise every performer named starts its own follow
  // task on this light.
  ForEachVosk(work, pos, [&](StaActVoskWork *v, u8) {
    if (frames == 0) {
      VEC_Vec p;
      StaActVosk_GetPosition(v, &p);
      const VEC_Vec at{p.x + d.x, p.y + d.y, p.z + d.z};
      StaActLight_SetPosition(l, &at);
      return;
    }
    FollowTask *t = NewTask<FollowTask>(work);
    t->light = l;
    t->follow.vosk = v;
    t->follow.offset = d;
    t->follow.frames = (u16)frames;
    StartTask(t, LightFollowTask, FOLLOW_PRIORITY);
  });
  return 0;
}

u32 CmdLightColor(VM *vm, void *work) {
  const u8 slot = Slot(Arg(vm));
  const s32 r = Arg(vm), g = Arg(vm), b = Arg(vm), value = Arg(vm);
  // Packs five bits a channel, so 31, 31, 0 gives 1023. The channels should be 0 to 31: nothing
  // clamps them, and a red of 32 would count as a green of 1.
  if (StaActLightSlot *l = StaActing_GetLight(Acting(work), slot))
    StaActLight_SetColor(l, (u16)((r & 0xff) + (g & 0xff) * 32 + b * 1024), (u16)value);
  return 0;
}

u32 CmdPrintMessage(VM *vm, void *work) {
  const s32 message = Arg(vm), speed = Arg(vm);
  StaActing_PrintMessage(Acting(work), (u16)message, (u8)speed);
  return 0;
}

u32 CmdClearMessage(VM *, void *work) {
  StaActing_ClearMessage(Acting(work));
  return 0;
}

u32 CmdMessageColor(VM *vm, void *) {
  const s32 letter = Arg(vm), shadow = Arg(vm), background = Arg(vm);
  QJL_TextRndUpdateColorIndexLUT((u8)letter, (u8)shadow, (u8)background);
  return 0;
}

u32 CmdPlaySeq(VM *vm, void *work) {
  // Sequence and stream numbers pass through the conversion table, while CmdPlayBgm hands its
  // number on unchanged.
  StaActing_PlaySeq(Acting(work), (u16)StaScript_ConvertSeq((u32)Arg(vm)));
  return 0;
}

u32 CmdStopSeq(VM *, void *work) {
  StaActing_StopSeq(Acting(work));
  return 0;
}

u32 CmdVoskRotate(VM *vm, void *work) {
  const s32 pos = Arg(vm), frames = Arg(vm), start = Arg(vm), delta = Arg(vm), wait = Arg(vm);
  ForEachVosk(work, pos, [&](StaActVoskWork *v, u8) {
    RotateTask *t = NewTask<RotateTask>(work);
    t->vosk = v;
    t->move.start = start;
    // The turn starts from the script's angle, not the performer's present one, and the end is
    // relative to that start: start 90 with delta 180 ends at 270 degrees.
    t->move.end = start + delta;
    t->move.frames = (u16)frames;
    StartTask(t, VoskRotateTask, TASK_PRIORITY);
  });
  return WaitFor(work, wait, (u32)frames);
}

u32 CmdVoskFront(VM *vm, void *work) {
  const s32 pos = Arg(vm), front = Arg(vm);
  ForEachVosk(work, pos, [&](StaActVoskWork *v, u8) { StaActVosk_SetFront(v, front != 0); });
  return 0;
}

u32 CmdVoskShowItem(VM *vm, void *work) {
  const s32 pos = Arg(vm), show = Arg(vm);
  ForEachVosk(work, pos, [&](StaActVoskWork *v, u8) { StaActVosk_SetShowItem(v, show != 0); });
  return 0;
}

u32 CmdVoskAppeal(VM *vm, void *work) {
  // Works by position, but only for positions with a performer. CmdAudienceFocus and
  // CmdAppealScript use the mask directly and do not make that test.
  ForEachVosk(work, Arg(vm), [&](StaActVoskWork *, u8 i) { StaActing_StartAppealEffect(Acting(work), i); });
  return 0;
}

u32 CmdAudienceFocus(VM *vm, void *work) {
  const u8 mask = StaScript_GetVoskMask(Rec(work), Arg(vm));
  for (u8 i = 0; i < STA_ACT_POSITIONS; i++)
    if (mask & (1u << i)) StaActing_SetAudienceFocus(Acting(work), i, 1);
  return 0;
}

u32 CmdAudienceUnfocus(VM *, void *work) {
  for (u8 i = 0; i < STA_ACT_POSITIONS; i++) StaActing_SetAudienceFocus(Acting(work), i, 0);
  return 0;
}

u32 CmdButtonEnable(VM *, void *work) {
  StaActing_EnableButtons(Acting(work));
  // Allowing the buttons also reports a timing for the NPCs' items. CmdButtonDisable has no such
  // counterpart.
  StaActing_SetNpcItemTiming(Acting(work), STA_ACT_TIMING_BUTTONS, 0);
  return 0;
}

u32 CmdButtonDisable(VM *, void *work) {
  StaActing_DisableButtons(Acting(work));
  return 0;
}

// The performers close up around the leader, 64 pixels apart, keeping their
// order; the farthest takes `frames`.
u32 CmdLineUp(VM *vm, void *work) {
  const s32 frames = Arg(vm), wait = Arg(vm);
  StaActingWork *a = Acting(work);
  StaActVoskWork *v[STA_ACT_POSITIONS];
  VEC_Vec at[STA_ACT_POSITIONS];
  u32 best = 0;
  s32 leader = -1;
  for (u8 i = 0; i < STA_ACT_POSITIONS; i++) {
    v[i] = StaActing_GetVosk(a, i);
    at[i] = {0, 0, 0};
    if (!v[i]) continue;
    StaActVosk_GetPosition(v[i], &at[i]);
    // The leader has the highest total of the low byte of its points plus its bonus. On a tie the
    // later position wins, because the test is >=.
    const u32 total = (StaActing_GetPoints(a, i) & 0xff) + StaActing_GetBonusPoints(a, i);
    if (leader < 0 || total >= best) best = total, leader = i;
  }
  // With nobody on stage only the wait remains.
  if (leader < 0) return WaitFor(work, wait, (u32)frames);
  const FX_fx32 lx = at[leader].x;
  // Signed places counted from the leader, who stays at 0: negative to the left, positive to the
  // right.
  s32 place[STA_ACT_POSITIONS] = {};
  s32 most = 0;
  for (u32 i = 0; i < STA_ACT_POSITIONS; i++) {
    if (!v[i] || (s32)i == leader) continue;
    const FX_fx32 x = at[i].x - lx;
    // A performer's place is the number of others between it and the leader, the leader included.
    // With the leader at x 100 and others at 40, 150 and 200, the places are -1, 1 and 2.
    for (u32 j = 0; j < STA_ACT_POSITIONS; j++) {
      if (j == i || !v[j]) continue;
      const FX_fx32 xj = at[j].x - lx;
      if (x > 0 && 0 <= xj && xj < x) place[i]++;
      if (x < 0 && x < xj && xj <= 0) place[i]--;
    }
    most = std::abs(place[i]) > most ? std::abs(place[i]) : most;
  }
  s64 sum = 0;
  for (u32 i = 0; i < STA_ACT_POSITIONS; i++) {
    // Only x changes. In that example the row becomes 36, 100, 164 and 228.
    const VEC_Vec end{lx + place[i] * (FX_fx32)LINEUP_SPACING, at[i].y, at[i].z};
    sum += v[i] ? end.x : at[i].x;
    // If most is 0 no one has to move, and the division below would have a zero divisor.
    if (!v[i] || most == 0) continue;
    // Time is shared out by place, so all walk at a similar pace: with most 2 and frames 60, place
    // 1 takes 30 frames and place 2 takes 60. The leader gets 0 and does not hop.
    const u32 moveFrames = (u32)(std::abs(place[i]) * frames / most);
    StartMoveTask(work, VoskMoveTask, v[i], at[i], end, moveFrames);
    // The hops are rounded up to whole jumps so that they last at least as long as the walk: 30
    // frames give 2 jumps, 31 give 3.
    if (moveFrames > 0)
      StartJumpTask(work, v[i], LINEUP_JUMP_PERIOD, (s32)((moveFrames + LINEUP_JUMP_PERIOD - 1) / LINEUP_JUMP_PERIOD),
                    LINEUP_JUMP_HEIGHT);
  }
  // Centres the view on the row's average x, 128 being half the screen width. The row 36, 100,
  // 164, 228 averages 132, so the scroll target is 4.
  const s32 target = (s32)(sum / 4 / 4096) - 128;
  StartValueTask(work, ScrollTask, StaActing_GetScrollOffset(a), target, (u32)frames);
  StaActing_SetScriptScroll(a, 1);
  // ScrollTask clears only the script scroll flag, so this one outlasts the move.
  StaActing_SetScrollFixed(a, 1);
  return WaitFor(work, wait, (u32)frames);
}

u32 CmdPlayBgm(VM *vm, void *work) {
  StaActing_PlayBgm(Acting(work), (u16)Arg(vm));
  return 0;
}

u32 CmdStopBgm(VM *, void *work) {
  StaActing_StopBgm(Acting(work));
  return 0;
}

u32 CmdAppealScript(VM *vm, void *work) {
  const s32 pos = Arg(vm), script = Arg(vm);
  const u8 mask = StaScript_GetVoskMask(Rec(work), pos);
  for (u8 i = 0; i < STA_ACT_POSITIONS; i++) {
    if (!(mask & (1u << i))) continue;
    // Starts one script for each position. CmdVoskScript instead starts a single script and gives
    // it the whole mask.
    StaActing_StartAppealScript(Acting(work), (u32)script, i);
    StaActing_SetNpcItemTiming(Acting(work), STA_ACT_TIMING_APPEAL, i);
  }
  return 0;
}

u32 CmdVoskScript(VM *vm, void *work) {
  const s32 pos = Arg(vm), script = Arg(vm);
  StaActing_StartVoskScript(Acting(work), (u32)script, StaScript_GetVoskMask(Rec(work), pos));
  return 0;
}

u32 CmdPlayWave(VM *vm, void *work) {
  const s32 n = Arg(vm), wave = Arg(vm), programWave = Arg(vm);
  // The first argument names a sequence, used here only to find its wave archive; 0xffff is passed
  // on when none is found.
  StaActing_PlayWave(Acting(work), StaScript_GetWaveArc(StaScript_ConvertSeq((u32)n)), (u32)wave, (u32)programWave);
  return 0;
}

u32 CmdPlayStrm(VM *vm, void *work) {
  StaActing_PlayStrm(Acting(work), (u16)StaScript_ConvertSeq((u32)Arg(vm)));
  return 0;
}

} // namespace

// A command's number in the script files is its index here, from CmdEnd at 0, so entries must keep
// their order and a new one can only go at the end, with the count raised to match.
QZ_MACHDATA VMWorkCmdFunc STA_SCRIPT_COMMANDS[STA_SCRIPT_COMMAND_COUNT] = {
    CmdEnd,           CmdWait,           CmdWaitFrame,       CmdSyncWait,        CmdCurtainOpen,
    CmdCurtainClose,  CmdCurtainMove,    CmdScroll,          CmdIgnored,         CmdVoskShow,
    CmdVoskFlip,      CmdVoskMove,       CmdVoskMoveBy,      CmdVoskStopAnime,   CmdVoskStartAnime,
    CmdVoskChangeAnime, CmdVoskJump,     CmdSetVoskMask,     CmdObjAdd,          CmdObjDel,
    CmdObjShow,       CmdObjHide,        CmdObjMove,         CmdEffectAdd,       CmdEffectDel,
    CmdEmitterCreate, CmdEmitterDelete,  CmdEmitterRandom,   CmdLightAdd,        CmdLightDel,
    CmdLightMove,     CmdLightFollow,    CmdLightColor,      CmdPrintMessage,    CmdClearMessage,
    CmdMessageColor,  CmdPlaySeq,        CmdStopSeq,         CmdVoskRotate,      CmdVoskFront,
    CmdVoskShowItem,  CmdVoskAppeal,     CmdAudienceFocus,   CmdAudienceUnfocus, CmdButtonEnable,
    CmdButtonDisable, CmdLineUp,         CmdIgnored,         CmdPlayBgm,         CmdStopBgm,
    CmdAppealScript,  CmdVoskScript,     CmdPlayWave,        CmdPlayStrm,
};

// The first matching pair wins. A number missing from the table is returned as it is, so scripts
// may also name a sound directly.
u32 StaScript_ConvertSeq(u32 n) {
  for (const auto &pair : sSeqConvert)
    if (pair[0] == n) return pair[1];
  return n;
}

u32 StaScript_GetWaveArc(u32 sequence) {
  // Goes from the sequence to its bank and from the bank to its wave archives. A sequence or bank
  // that is not found ends in 0xffff.
  const QVS_SndArcSeqInfo *seq = QVS_SndArcGetSeqInfo((int)sequence);
  const QVS_SndArcBankInfo *bank = seq ? QVS_SndArcGetBankInfo(seq->param.bankNo) : nullptr;
  if (!bank)
    return 0xffff;
  for (u32 i = 0; i < 4; i++) {
    u16 w;
    // Copied byte by byte, so the field need not be aligned for a 16-bit read.
    std::memcpy(&w, (const u8 *)bank->waveArcNo + i * 2, 2);
    // 0xffff marks an empty entry; the first of the four that is filled is the answer.
    if (w != 0xffff) return w;
  }
  return 0xffff;
}

} // namespace QZ_NS
