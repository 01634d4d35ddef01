// The effect scripts' sprite and trainer commands: each resolves its
// position code to the listed view positions and starts the sprite
// operation once per position; the motions are the sprites' own tasks and
// the script waits for them with its general wait.
#include "fx/fx.h"

#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_effvm.h"
#include "m2/btlv_mcss.h"
#include "m2/heap.h"
#include "m2/tcb.h"

namespace QZ_NS {

namespace {

enum : s32 {
  FX_SHIFT = 12,
  FX_ONE = 1 << FX_SHIFT,
  RESTORE_ALL_HIDDEN = 5,
  TRAINER_WALK = 1,
  SIDE_TASK_PRIORITY = 0,
  TASK_GROUP = 1,
};

BtlvEffvmWork *W(void *work) { return (BtlvEffvmWork *)work; }
s32 Op(VM *vm) { return (s32)VM_Read32(vm); }
u32 Yield(void *work) { return (u32)W(work)->yield; }
BtlvMcss *Mcss() { return BtlvEffect_GetMcss(); }

// The listed positions of a code; none when the command's operands ran
// past the file.
struct Positions {
  u32 pos[BTLV_EFFVM_MAX_POSITIONS];
  u32 count;
};

Positions List(VM *vm, void *work, s32 code) {
  Positions p{};
  p.pos[0] = 0;
  if (!vm->overrun) p.count = BtlvEffvm_GetTargetPositions(W(work), code, p.pos);
  return p;
}

// The whole part of a fixed-point operand.
s32 Whole(s32 v) { return v >> FX_SHIFT; }

// The motion operands every moving command shares after its code.
struct Motion {
  s32 code, kind;
  VEC_Vec target;
  s32 frames, wait, count;
};

Motion ReadMotion(VM *vm, u32 axes, FX_fx32 z) {
  Motion m{};
  m.code = Op(vm);
  m.kind = Op(vm);
  m.target = {0, 0, z};
  if (axes >= 1) m.target.x = Op(vm);
  if (axes >= 2) m.target.y = Op(vm);
  m.frames = Op(vm);
  m.wait = Op(vm);
  m.count = Op(vm);
  return m;
}

typedef void (*VecMotion)(BtlvMcss *, u32, s32, const VEC_Vec *, s32, s32, s32);

u32 RunVecMotion(VM *vm, void *work, const Motion &m, VecMotion start) {
  const Positions list = List(vm, work, m.code);
  for (u32 i = 0; i < list.count; i++) start(Mcss(), list.pos[i], m.kind, &m.target, m.frames, m.wait, m.count);
  return Yield(work);
}

// ---- the side-resume task

struct SideResume {
  BtlvEffvmWork *work;
  s32 side;
  s32 done;
};

void BtlvEffvm_SideResetTask(QJL_TCB *task, void *data) {
  SideResume *t = (SideResume *)data;
  BtlvMcss *m = Mcss();
  const u32 first = t->side == 0 ? 0 : 1;
  for (u32 pos = first; pos < BTLV_MCSS_CREATURES; pos += 2) {
    const s32 bit = (s32)BtlvEffect_PosBit(pos);
    if (BtlvEffect_CheckExist(pos)) {
      if (BtlvMcss_IsBusy(m, pos)) continue;  // looked at again next frame
      if (t->done & bit) continue;
      BtlvMcss_SetAnimPause(m, pos, 0);
      BtlvMcss_SetShadowVanish(m, pos, FALSE);
    }
    t->done |= bit;
  }
  const s32 all = t->side == 0 ? 0x55 : 0xAA;
  if ((t->done & all) == all) BtlvEffect_EndTask(task);
}

} // namespace

u32 BtlvEffvm_CmdMcssMoveXY(VM *vm, void *work) {
  return RunVecMotion(vm, work, ReadMotion(vm, 2, 0), BtlvMcss_MovePosition);
}

u32 BtlvEffvm_CmdMcssCircle(VM *vm, void *work) {
  const s32 code = Op(vm);
  s32 c[8];
  for (s32 &v : c) v = Op(vm);
  const Positions list = List(vm, work, code);
  if (Whole(c[6]) == 0) return Yield(work);
  for (u32 i = 0; i < list.count; i++) {
    const BtlvMcssCircle r = {Mcss(), (s32)list.pos[i], c[0],        c[1],        c[2],
                              c[3],   Whole(c[4]),      Whole(c[5]), Whole(c[6]), c[7]};
    BtlvMcss_MoveCircle(Mcss(), &r);
  }
  return Yield(work);
}

u32 BtlvEffvm_CmdMcssShake(VM *vm, void *work) {
  const s32 code = Op(vm);
  s32 s[5];
  for (s32 &v : s) v = Op(vm);
  const Positions list = List(vm, work, code);
  // Both are a script's operands: they wrap as the handheld's registers do,
  // and a frame count of 0 takes the divider's rule.
  const FX_fx32 span = (FX_fx32)((u32)s[2] - (u32)s[1]);
  const FX_fx32 step = FX_Div(span, (FX_fx32)((u32)s[4] << FX_SHIFT));
  for (u32 i = 0; i < list.count; i++) {
    BtlvMcssShake r = {};
    r.mcss = Mcss();
    r.pos = (s32)list.pos[i];
    r.axis = s[0];
    r.angle = s[1];
    r.speed = step;
    r.amplitude = s[3];
    r.frames = s[4];
    BtlvMcss_Shake(Mcss(), &r);
  }
  return Yield(work);
}

u32 BtlvEffvm_CmdMcssScale(VM *vm, void *work) {
  return RunVecMotion(vm, work, ReadMotion(vm, 2, FX_ONE), BtlvMcss_MoveScaleOffset);
}

u32 BtlvEffvm_CmdMcssRotate(VM *vm, void *work) {
  const s32 code = Op(vm), kind = Op(vm), angle = Op(vm), frames = Op(vm), wait = Op(vm), count = Op(vm);
  const Motion m = {code, kind, {0, 0, angle}, frames, wait, count};
  return RunVecMotion(vm, work, m, BtlvMcss_MoveRotation);
}

u32 BtlvEffvm_CmdMcssAlpha(VM *vm, void *work) {
  const s32 code = Op(vm), kind = Op(vm), target = Op(vm), frames = Op(vm), wait = Op(vm), count = Op(vm);
  const Positions list = List(vm, work, code);
  for (u32 i = 0; i < list.count; i++) BtlvMcss_MoveAlpha(Mcss(), list.pos[i], kind, target, frames, wait, count);
  return Yield(work);
}

u32 BtlvEffvm_CmdMcssMosaic(VM *vm, void *work) {
  const s32 code = Op(vm), kind = Op(vm), target = Op(vm), frames = Op(vm), wait = Op(vm), count = Op(vm);
  const Positions list = List(vm, work, code);
  for (u32 i = 0; i < list.count; i++) BtlvMcss_MoveLevel(Mcss(), list.pos[i], kind, target, frames, wait, count);
  return Yield(work);
}

u32 BtlvEffvm_CmdMcssBlink(VM *vm, void *work) {
  const s32 code = Op(vm), type = Op(vm), wait = Op(vm);
  s32 count = Op(vm);
  if (count == 0) count = 1;
  const Positions list = List(vm, work, code);
  for (u32 i = 0; i < list.count; i++) BtlvMcss_Blink(Mcss(), list.pos[i], (u32)type, wait, count);
  return Yield(work);
}

u32 BtlvEffvm_CmdMcssSetVanish(VM *vm, void *work) {
  const s32 code = Op(vm), mode = Op(vm);
  const Positions list = List(vm, work, code);
  for (u32 i = 0; i < list.count; i++) BtlvMcss_SetAnimPause(Mcss(), list.pos[i], (u32)mode);
  return Yield(work);
}

u32 BtlvEffvm_CmdMcssPalFade(VM *vm, void *work) {
  const s32 code = Op(vm), start = Op(vm), end = Op(vm), wait = Op(vm), colour = Op(vm);
  const Positions list = List(vm, work, code);
  for (u32 i = 0; i < list.count; i++)
    BtlvMcss_StartPaletteFade(Mcss(), list.pos[i], (u8)start, (u8)end, (s8)wait, (u16)colour);
  return Yield(work);
}

u32 BtlvEffvm_CmdMcssSetMode(VM *vm, void *work) {
  const s32 code = Op(vm), mode = Op(vm);
  const Positions list = List(vm, work, code);
  if (vm->overrun) return Yield(work);
  if (mode == RESTORE_ALL_HIDDEN) {
    BtlvMcss_RestoreVanish(Mcss());  // once, whatever the list
    return Yield(work);
  }
  for (u32 i = 0; i < list.count; i++) BtlvMcss_SetVanish(Mcss(), list.pos[i], (u32)mode);
  return Yield(work);
}

u32 BtlvEffvm_CmdMcssSetValue(VM *vm, void *work) {
  const s32 code = Op(vm), noShadow = Op(vm);
  const Positions list = List(vm, work, code);
  for (u32 i = 0; i < list.count; i++) BtlvMcss_SetShadowVanish(Mcss(), list.pos[i], (BOOL)noShadow);
  return Yield(work);
}

u32 BtlvEffvm_CmdMcssScaleTo(VM *vm, void *work) {
  return RunVecMotion(vm, work, ReadMotion(vm, 2, FX_ONE), BtlvMcss_MoveShadowScaleOffset);
}

u32 BtlvEffvm_CmdGaugeHide(VM *vm, void *work) {
  const s32 code = Op(vm);
  const Positions list = List(vm, work, code);
  for (u32 i = 0; i < list.count; i++) BtlvEffect_DelVoskel(list.pos[i]);
  return Yield(work);
}

u32 BtlvEffvm_CmdMcssEffect(VM *vm, void *work) {
  const s32 on = Op(vm), code = Op(vm), mark = Op(vm);
  const Positions list = List(vm, work, code);
  for (u32 i = 0; i < list.count; i++) BtlvMcss_SetSubstitute(Mcss(), list.pos[i], (BOOL)on, (BOOL)mark);
  return Yield(work);
}

u32 BtlvEffvm_CmdSetTrainer(VM *vm, void *work) {
  s32 type = Op(vm);
  const s32 code = Op(vm), x = Op(vm), y = Op(vm), z = Op(vm);
  if (vm->overrun) return Yield(work);
  const u32 pos = BtlvEffvm_GetTargetPosition(vm, code);
  if (type == -1) type = W(work)->value;
  BtlvEffect_SetTrainer((u32)type, pos, x, y, z);
  return Yield(work);
}

u32 BtlvEffvm_CmdTrainerMove(VM *vm, void *work) {
  const s32 pos = Op(vm), kind = Op(vm);
  VEC_Vec target;
  target.x = Op(vm);
  target.y = Op(vm);
  target.z = Op(vm);
  const s32 frames = Op(vm), wait = Op(vm), count = Op(vm);
  if (vm->overrun) return Yield(work);
  BtlvMcss *m = Mcss();
  const u32 t = (u32)BtlvEffect_GetTrainerIndex((u32)pos);
  if (BtlvMcss_SetAnimation(m, t, TRAINER_WALK)) BtlvMcss_WatchAnimationEnd(m, t);
  BtlvMcss_MovePosition(m, t, kind, &target, frames, wait, count);
  return Yield(work);
}

u32 BtlvEffvm_CmdMcssPlayAnim(VM *vm, void *work) {
  const s32 pos = Op(vm), animation = Op(vm);
  if (vm->overrun) return Yield(work);
  BtlvMcss *m = Mcss();
  if (BtlvMcss_SetAnimation(m, (u32)pos, (u32)animation)) {
    BtlvMcss_SetAnimSpeed(m, (u32)pos, FX_ONE);
    BtlvMcss_WatchAnimationEnd(m, (u32)pos);
  }
  return Yield(work);
}

u32 BtlvEffvm_CmdDeleteMcss(VM *vm, void *work) {
  const s32 pos = Op(vm);
  if (!vm->overrun) BtlvEffect_DelTrainer((u32)pos);
  return Yield(work);
}

u32 BtlvEffvm_CmdMcssSwap(VM *, void *work) {
  const BtlvEffvmWork *w = W(work);
  BtlvMcss_Transform(Mcss(), (u32)w->defender, (u32)w->attacker);
  return Yield(work);
}

u32 BtlvEffvm_CmdWaitSide(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  const s32 side = Op(vm);
  if (vm->overrun || !w->tasks) return Yield(work);
  SideResume *t = (SideResume *)QJL_HeapAlloc((HeapID)(w->heap | HEAPID_TAIL), sizeof(SideResume), TRUE);
  t->work = w;
  t->side = side;
  t->done = 0;
  QJL_TCB *task = QJL_TCBMgrAddTask(w->tasks, BtlvEffvm_SideResetTask, t, SIDE_TASK_PRIORITY);
  if (!task) {
    QJL_HeapFree(t);
    return Yield(work);
  }
  BtlvEffect_AddTask(task, nullptr, TASK_GROUP);
  return Yield(work);
}

u32 BtlvEffvm_CmdMcssReset(VM *vm, void *work) {
  const s32 mirror = Op(vm);
  if (!vm->overrun) BtlvEffect_SetVoskelReverse((BOOL)mirror);
  return Yield(work);
}

} // namespace QZ_NS
