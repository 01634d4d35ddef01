// The picture motion scripts' machine: commands of 32-bit words over eight
// registers, one counted loop, seven transform values and four sub-tasks.
// Every read stays inside the script member; a broken script ends with one
// line instead of running the command.
#include "e/voskpic_script.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/divzero.h"

#include "e/heap.h"
#include "e/rom_table.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/varc.h"
#include "e/voskpic.h"

namespace QZ_NS {

namespace {

// Runs small motion programs that move, scale, rotate and fade a picture. sub_02016F40 loads a
// script into a slot and starts a task; on each run the task counts down a wait or calls RunFrame,
// which steps the sub-tasks and then executes commands until one gives up the frame. Commands and
// sub-tasks share the slot's transform values, which reach the picture only through ApplyPosition
// and ApplyScale. While a command runs, the program counter rests on the last word read, and
// RunFrame moves it on. When the script ends, Finish releases the task and script; the picture
// must exist until then.
enum : u32 {
  CMP_LESS = 15,
  CMP_GREATER = 16,
  CMP_EQUAL = 17,
  ARITH_IMM = 18,
  OPERAND_IMM = 20,
  MODE_SET = 22,
  MODE_ADD = 23,
  COMBINE_SET = 24,
  COMBINE_START = 25,
  COMBINE_ADD = 26,
  YMODE_SHRINK = 27,
  YMODE_NONE = 28,
  YMODE_ANY = 29,
  WAVE_SIN = 30,
  WAVE_COS = 31,
  WAVE_NEG_SIN = 32,
  WAVE_NEG_COS = 33,
  TARGET_FIRST = 35,
  TARGET_LAST = 39,
  VAR_FIRST = 8,
  VAR_LAST = 14,
  ATTR_X = 0,
  ATTR_Y = 1,
  ATTR_ROT_Z = 9,
  ATTR_PIVOT_X = 10,
  ATTR_SCALE_X = 12,
  ATTR_SCALE_Y = 13,
};

struct SubtaskKind {
  VoskpicSubtaskFunc func;
  u32 paramCount;
  u32 targetParam;
};

// The result tells whether the command completed; RunFrame goes by the slot's `ended` flag
// instead.
typedef bool (*ScriptCmd)(VoskpicScriptSlot *slot);

// The seven transform values by code 8-14.
s32 *VarOf(VoskpicScriptSlot *s, u32 code) {
  // The order is the meaning of codes 8 to 14, and callers check the range before they index it.
  s32 *vars[7] = {&s->xOffA, &s->yOffA, &s->xOffB, &s->yOffB, &s->scaleXDelta, &s->scaleYDelta, &s->rotation};
  return vars[code - VAR_FIRST];
}

} // namespace

static void Subtask_WaveByStep(VoskpicScriptSlot *slot, VoskpicSubtask *sub);
static void Subtask_WaveBySweep(VoskpicScriptSlot *slot, VoskpicSubtask *sub);
static void Subtask_Accelerate(VoskpicScriptSlot *slot, VoskpicSubtask *sub);
static void Subtask_Ramp(VoskpicScriptSlot *slot, VoskpicSubtask *sub);
static void Subtask_AccelerateToLimit(VoskpicScriptSlot *slot, VoskpicSubtask *sub);

// The five sub-task kinds: the function is the program's, the number of
// parameter words and the word naming the target come from the ROM.
QZ_MACHDATA static SubtaskKind sSubtaskKinds[5] = {
    {Subtask_WaveByStep, 0, 0}, {Subtask_WaveBySweep, 0, 0},       {Subtask_Accelerate, 0, 0},
    {Subtask_Ramp, 0, 0},       {Subtask_AccelerateToLimit, 0, 0},
};
VAZ_ROM_TABLE("voskpic_script_sSubtaskKinds", sSubtaskKinds, "ptr,u32*2");

// A broken script: one line, and the script ends without the command.
static bool Broken(VoskpicScriptSlot *slot, const char *what) {
  // Returns false so that a reader can pass the failure straight up. The picture stays as the
  // script left it, unlike after Cmd_End.
  QJX_AssertFail();
  std::fprintf(stderr, "qzport: vaz: picture script %u, word %u: %s; the script ends\n", slot->animId, slot->pc, what);
  slot->ended = 1;
  slot->yieldFlag = 1;
  return false;
}

// Script arithmetic wraps at 32 bits as the handheld's does.
static s32 Div(s32 a, s32 b) { return (s32)(u32)_s32_div_f(a, b); }
// The sums are done unsigned because signed overflow is undefined in C++.
static s32 Add(s32 a, s32 b) { return (s32)((u32)a + (u32)b); }
static s32 Sub(s32 a, s32 b) { return (s32)((u32)a - (u32)b); }
static s32 Mul(s32 a, s32 b) { return (s32)((u32)a * (u32)b); }
// A wave of 4096 stands for 1, so 2048 with amplitude 100 gives 50. The product is taken in 64
// bits so it can't overflow before the shift.
static s32 Scaled(s32 wave, s32 amplitude) { return (s32)(((s64)wave * amplitude) >> 12); }

// ---------------------------------------------------------------- operands

static bool Word(VoskpicScriptSlot *slot, u32 *out) {
  // The counter moves before the read and stays on the word taken: a command at word 5 with two
  // operands ends at 7, and RunFrame then goes to 8.
  if (slot->pc + 1 >= slot->words) return Broken(slot, "the script ends inside a command");
  *out = slot->script[++slot->pc];
  return true;
}
static bool Imm(VoskpicScriptSlot *slot, s32 *out) {
  u32 w;
  if (!Word(slot, &w)) return false;
  *out = (s32)w;
  return true;
}
// A byte operand still takes a whole script word; the upper 24 bits are dropped.
static bool Byte(VoskpicScriptSlot *slot, u8 *out) {
  u32 w;
  if (!Word(slot, &w)) return false;
  *out = (u8)w;
  return true;
}
// Hands out a pointer, so the same reader serves sources and destinations.
static bool Reg(VoskpicScriptSlot *slot, s32 **out) {
  u8 index;
  if (!Byte(slot, &index)) return false;
  if (index >= VOSKPIC_SCRIPT_REGS) return Broken(slot, "a register of 8 or more");
  *out = &slot->reg[index];
  return true;
}
// An immediate (form `immForm`) or a register's value (form `immForm` + 1).
static bool Value(VoskpicScriptSlot *slot, u8 form, u8 immForm, s32 *out) {
  // With OPERAND_IMM form 20 is an immediate and 21 a register; with ARITH_IMM the pair is 18 and
  // 19.
  if (form == immForm) return Imm(slot, out);
  if (form != immForm + 1) return Broken(slot, "an unknown operand form");
  s32 *r;
  if (!Reg(slot, &r)) return false;
  *out = *r;
  return true;
}
static bool FormAndValue(VoskpicScriptSlot *slot, s32 *out) {
  u8 form;
  return Byte(slot, &form) && Value(slot, form, OPERAND_IMM, out);
}

// ---------------------------------------------------------------- the picture

static void ApplyPosition(VoskpicScriptSlot *s) {
  // Both offset pairs are added to the position held when the script started, so rounding or
  // repeats don't build up. Mirroring reverses x alone.
  const s32 dx = Add(s->xOffA, s->xOffB);
  Voskpic_SetAttr(s->picture, ATTR_X, s->mirror ? Sub(s->baseX, dx) : Add(s->baseX, dx));
  Voskpic_SetAttr(s->picture, ATTR_Y, Add(s->baseY, Add(s->yOffA, s->yOffB)));
}

static void ApplyScale(VoskpicScriptSlot *s) {
  // Scale values are differences from natural size, so 0 gives 256.
  Voskpic_SetAttr(s->picture, ATTR_SCALE_X, Add(s->scaleXDelta, 256));
  Voskpic_SetAttr(s->picture, ATTR_SCALE_Y, Add(s->scaleYDelta, 256));
  Voskpic_SetAttr(s->picture, ATTR_ROT_Z, (u16)s->rotation);
  // YMODE_SHRINK moves the picture just when it gets shorter, YMODE_ANY on either change, and
  // YMODE_NONE not at all.
  const bool lift = s->yMode == YMODE_SHRINK ? s->scaleYDelta < 0 : s->yMode == YMODE_ANY && s->scaleYDelta != 0;
  // A delta of -64 moves the picture down by 8. This adds to Y, so ApplyPosition, which sets Y
  // anew, has to come first each time or the shifts pile up.
  if (lift) Voskpic_AddAttr(s->picture, ATTR_Y, (s32)(-(s64)s->scaleYDelta / 8));
}

// The slot's own transform values are kept, so a later apply command brings them back to the
// picture.
static void ResetPicture(VoskpicScriptSlot *s) {
  Voskpic_SetAttr(s->picture, ATTR_X, s->baseX);
  Voskpic_SetAttr(s->picture, ATTR_Y, s->baseY);
  Voskpic_SetAttr(s->picture, ATTR_ROT_Z, 0);
  Voskpic_SetAttr(s->picture, ATTR_PIVOT_X, 0);
  Voskpic_SetAttr(s->picture, ATTR_SCALE_X, 256);
  Voskpic_SetAttr(s->picture, ATTR_SCALE_Y, 256);
}

// ---------------------------------------------------------------- sub-tasks

static s32 Wave(s32 kind, u16 angle) {
  // The default stands for WAVE_NEG_COS, as StartSubtask turns away kinds outside 30 to 33.
  switch (kind) {
  case WAVE_SIN: return FX_SinIdx(angle);
  case WAVE_COS: return FX_CosIdx(angle);
  case WAVE_NEG_SIN: return -FX_SinIdx(angle);
  default: return -FX_CosIdx(angle);
  }
}

// COMBINE_ADD adds the whole accumulator each frame: accumulators of 1, 3 and 6 move the target by
// 1, 4 and 10 in total.
static void Combine(VoskpicSubtask *sub) {
  switch (sub->mode) {
  case COMBINE_SET: *sub->target = *sub->acc; break;
  case COMBINE_START: *sub->target = Add(sub->start, *sub->acc); break;
  default: *sub->target = Add(*sub->target, *sub->acc); break;
  }
}

// p[0] is the wave, p[2] the amplitude, p[3] the angle, p[4] the starting angle, p[5] the number
// of frames and p[6] the frame counter.
static void WaveStep(VoskpicSubtask *sub, bool sweep) {
  s32 *p = sub->p;
  // A sweep spreads p[3] over the run, while a step turns by all of it each frame: 0x4000 over 4
  // frames gives 0x1000, 0x2000, 0x3000, 0x4000. The added 1 lets the last frame reach the full
  // angle.
  const s32 turn = sweep ? Div(Mul(Add(p[6], 1), p[3]), p[5]) : Mul(Add(p[6], 1), p[3]);
  *sub->acc = Scaled(Wave(p[0], (u16)Add(p[4], turn)), p[2]);
  Combine(sub);
  p[6] = Add(p[6], 1);
  if (p[6] >= p[5]) sub->active = 0;
}

static void Subtask_WaveByStep(VoskpicScriptSlot *, VoskpicSubtask *sub) { WaveStep(sub, false); }
static void Subtask_WaveBySweep(VoskpicScriptSlot *, VoskpicSubtask *sub) { WaveStep(sub, true); }

// The speed is p[1] and grows by p[2] a frame for p[3] frames: with 2 and 1 the accumulator goes
// 2, 5, 9.
static void Subtask_Accelerate(VoskpicScriptSlot *, VoskpicSubtask *sub) {
  s32 *p = sub->p;
  *sub->acc = Add(*sub->acc, Add(p[1], Mul(p[2], p[4])));
  Combine(sub);
  p[4] = Add(p[4], 1);
  if (p[4] >= p[3]) sub->active = 0;
}

// Works out each value from the total, so rounding doesn't add up: 10 over 4 frames gives 2, 5, 7
// and exactly 10.
static void Subtask_Ramp(VoskpicScriptSlot *, VoskpicSubtask *sub) {
  s32 *p = sub->p;
  *sub->acc = Div(Mul(Add(p[3], 1), p[1]), p[2]);
  Combine(sub);
  p[3] = Add(p[3], 1);
  if (p[3] >= p[2]) sub->active = 0;
}

static void Subtask_AccelerateToLimit(VoskpicScriptSlot *, VoskpicSubtask *sub) {
  s32 *p = sub->p;
  const s32 d = Add(p[1], Mul(p[2], p[4]));
  *sub->acc = Add(*sub->acc, d);
  const bool fromStart = sub->mode == COMBINE_START;
  // The limit is compared with what the target would become in COMBINE_START mode, and with the
  // bare accumulator otherwise.
  const s32 seen = fromStart ? Add(sub->start, *sub->acc) : *sub->acc;
  // The direction of this frame's movement decides which side of the limit counts as reached. The
  // accumulator is then set back so the target lands on it: start 5 and limit 20 leave 15.
  if ((d >= 0 && seen >= p[3]) || (d < 0 && seen <= p[3])) {
    *sub->acc = fromStart ? Sub(p[3], sub->start) : p[3];
    sub->active = 0;
  }
  // Runs after the sub-task is switched off too, so the final value is still written.
  Combine(sub);
  p[4] = Add(p[4], 1);
}

static bool StartSubtask(VoskpicScriptSlot *slot, u32 kind) {
  VoskpicSubtask *sub = nullptr;
  for (VoskpicSubtask &t : slot->sub)
    if (!t.active) {
      sub = &t;
      break;
    }
  if (!sub) return Broken(slot, "a fifth sub-task");
  const SubtaskKind &k = sSubtaskKinds[kind];
  // Everything is read and checked in a local copy, so a broken command leaves the free entry
  // untouched.
  VoskpicSubtask next = {};
  if (!Byte(slot, &next.mode) || !Byte(slot, &next.delay)) return false;
  // The count comes from the ROM table and is held to the size of the parameter array.
  const u32 count = k.paramCount < VOSKPIC_SCRIPT_PARAMS ? k.paramCount : VOSKPIC_SCRIPT_PARAMS;
  for (u32 i = 0; i < count; i++)
    if (!Imm(slot, &next.p[i])) return false;
  if (next.mode < COMBINE_SET || next.mode > COMBINE_ADD) return Broken(slot, "an unknown combine mode");
  // Kinds 0 and 1 are the two wave functions, whose first parameter selects the wave.
  if (kind <= 1 && (next.p[0] < (s32)WAVE_SIN || next.p[0] > (s32)WAVE_NEG_COS)) return Broken(slot, "an unknown wave");
  const u32 target = k.targetParam < VOSKPIC_SCRIPT_PARAMS ? (u8)next.p[k.targetParam] : 0;
  if (target < TARGET_FIRST || target > TARGET_LAST) return Broken(slot, "an unknown sub-task target");
  *sub = next;
  sub->active = 1;
  sub->func = k.func;
  // A sub-task has one accumulator per target, and all start at 0 through the empty initialiser of
  // `next`.
  sub->acc = &sub->accs[target - TARGET_FIRST];
  // Targets 35 to 39 become codes 10 to 14, so sub-tasks drive the second offset pair, the scales
  // and the rotation but not xOffA or yOffA.
  sub->target = VarOf(slot, target - TARGET_FIRST + VAR_FIRST + 2);
  // The start value is taken now, even when a delay postpones the first step.
  sub->start = *sub->target;
  // RunFrame has already stepped the sub-tasks in this frame, so the first step is run or the
  // delay counted here. A delay of 2 thus puts the first step two frames later.
  if (sub->delay == 0) sub->func(slot, sub);
  else sub->delay--;
  return true;
}

// ---------------------------------------------------------------- commands

static bool Cmd_End(VoskpicScriptSlot *s) {
  ResetPicture(s);
  s->ended = 1;
  s->yieldFlag = 1;
  return true;
}

static bool Cmd_Yield(VoskpicScriptSlot *s) {
  s->yieldFlag = 1;
  return true;
}

static bool Cmd_Reset(VoskpicScriptSlot *s) {
  ResetPicture(s);
  return true;
}

static bool Cmd_Compare(VoskpicScriptSlot *s) {
  u8 formC, cond, formV;
  s32 *a, b, *d, v;
  // The operands are read in full before the comparison, so the program counter passes the same
  // words whether or not the condition holds.
  if (!Byte(s, &formC) || !Reg(s, &a) || !Value(s, formC, OPERAND_IMM, &b)) return false;
  if (!Byte(s, &cond) || !Byte(s, &formV) || !Reg(s, &d) || !Value(s, formV, OPERAND_IMM, &v)) return false;
  if (cond > CMP_EQUAL) return Broken(s, "a condition above 17");
  // The sign of the difference picks the code: 3 against 5 gives -2, which matches condition 15.
  const s32 diff = Sub(*a, b);
  if ((diff < 0 ? CMP_LESS : diff > 0 ? CMP_GREATER : CMP_EQUAL) == cond) *d = v;
  return true;
}

static bool Cmd_SetImm(VoskpicScriptSlot *s) {
  s32 *d, v;
  if (!Reg(s, &d) || !Imm(s, &v)) return false;
  *d = v;
  return true;
}

static bool Cmd_Copy(VoskpicScriptSlot *s) {
  s32 *d, *r;
  if (!Reg(s, &d) || !Reg(s, &r)) return false;
  *d = *r;
  return true;
}

// Commands 6 and 7: destination, form, register A and operand B.
static bool ReadAB(VoskpicScriptSlot *s, s32 **d, s32 *a, s32 *b) {
  u8 form;
  s32 *ra;
  // The order is that of the script words. A is copied out as a value, so the destination may be
  // the same register.
  if (!Reg(s, d) || !Byte(s, &form) || !Reg(s, &ra) || !Value(s, form, ARITH_IMM, b)) return false;
  *a = *ra;
  return true;
}

static bool Cmd_Add(VoskpicScriptSlot *s) {
  s32 *d, a, b;
  if (!ReadAB(s, &d, &a, &b)) return false;
  *d = Add(a, b);
  return true;
}

static bool Cmd_Mul(VoskpicScriptSlot *s) {
  s32 *d, a, b;
  if (!ReadAB(s, &d, &a, &b)) return false;
  *d = Mul(a, b);
  return true;
}

// Commands 8 to 10: destination, both forms, then both operands.
static bool ReadPair(VoskpicScriptSlot *s, s32 **d, s32 *a, s32 *b) {
  // Both forms stand before both operands, unlike in ReadAB, where register A has no form.
  u8 fa, fb;
  return Reg(s, d) && Byte(s, &fa) && Byte(s, &fb) && Value(s, fa, ARITH_IMM, a) && Value(s, fb, ARITH_IMM, b);
}

static bool Cmd_Sub(VoskpicScriptSlot *s) {
  s32 *d, a, b;
  if (!ReadPair(s, &d, &a, &b)) return false;
  *d = Sub(a, b);
  return true;
}

static bool Cmd_Div(VoskpicScriptSlot *s) {
  s32 *d, a, b;
  if (!ReadPair(s, &d, &a, &b)) return false;
  *d = Div(a, b);
  return true;
}

static bool Cmd_Mod(VoskpicScriptSlot *s) {
  s32 *d, a, b;
  if (!ReadPair(s, &d, &a, &b)) return false;
  *d = (s32)(u32)(_s32_div_f(a, b) >> 32);
  return true;
}

static bool Cmd_Loop(VoskpicScriptSlot *s) {
  s32 count;
  if (!Imm(s, &count)) return false;
  // A head of -1 means no loop is open; there is room for one.
  if (s->loopHead >= 0) return Broken(s, "a loop inside a loop");
  s->loopCount = count;
  s->loopIndex = 0;
  // The counter now rests on the count word, so the step RunFrame adds after a jump back lands on
  // the first command of the body.
  s->loopHead = (s32)s->pc;
  return true;
}

// The test stands at the end, so the body runs at least once: a count of 3 runs it three times,
// and 0 or 1 once.
static bool Cmd_LoopEnd(VoskpicScriptSlot *s) {
  s->loopIndex++;
  if (s->loopHead >= 0 && s->loopIndex < s->loopCount) {
    s->pc = (u32)s->loopHead;
  } else {
    s->loopCount = s->loopIndex = 0;
    s->loopHead = -1;
  }
  return true;
}

static bool Cmd_SetAttr(VoskpicScriptSlot *s) {
  s32 id, *r;
  if (!Imm(s, &id) || !Reg(s, &r)) return false;
  // The ids are those of Voskpic_SetAttr. Setting X or Y this way lasts until the next
  // ApplyPosition, which starts again from the base position.
  Voskpic_SetAttr(s->picture, id, *r);
  return true;
}

static bool Cmd_AddAttr(VoskpicScriptSlot *s) {
  s32 id, *r;
  if (!Imm(s, &id) || !Reg(s, &r)) return false;
  Voskpic_AddAttr(s->picture, id, *r);
  return true;
}

static bool Cmd_ChangeAttr(VoskpicScriptSlot *s) {
  s32 id, v;
  u8 mode;
  if (!Imm(s, &id) || !FormAndValue(s, &v) || !Byte(s, &mode)) return false;
  if (mode == MODE_SET) Voskpic_SetAttr(s->picture, id, v);
  else if (mode == MODE_ADD) Voskpic_AddAttr(s->picture, id, v);
  else return Broken(s, "an unknown mode");
  return true;
}

static bool WaveCmd(VoskpicScriptSlot *s, bool cosine) {
  s32 *d, *src, amplitude, offset;
  if (!Reg(s, &d) || !Reg(s, &src) || !FormAndValue(s, &amplitude) || !FormAndValue(s, &offset)) return false;
  // The sum is taken in 64 bits and brought into one turn. The remainder keeps its sign in C++, so
  // -16384 has a turn added and becomes 49152.
  s32 angle = (s32)(((s64)*src + offset) % 65536);
  if (angle < 0) angle += 65536;
  *d = Scaled(cosine ? FX_CosIdx(angle) : FX_SinIdx(angle), amplitude);
  return true;
}

static bool Cmd_Sin(VoskpicScriptSlot *s) { return WaveCmd(s, false); }
static bool Cmd_Cos(VoskpicScriptSlot *s) { return WaveCmd(s, true); }

static bool OffsetA(VoskpicScriptSlot *s, bool add) {
  s32 *r;
  u8 target;
  if (!Reg(s, &r) || !Byte(s, &target)) return false;
  if (target != 8 && target != 9) return Broken(s, "an unknown target");
  s32 *v = target == 8 ? &s->xOffA : &s->yOffA;
  *v = add ? Add(*v, *r) : *r;
  return true;
}

static bool Cmd_SetOffsetA(VoskpicScriptSlot *s) { return OffsetA(s, false); }
static bool Cmd_AddOffsetA(VoskpicScriptSlot *s) { return OffsetA(s, true); }

static bool Cmd_ChangeVar(VoskpicScriptSlot *s) {
  u8 target, mode;
  s32 v;
  if (!Byte(s, &target) || !FormAndValue(s, &v) || !Byte(s, &mode)) return false;
  // The check has to precede VarOf, which indexes its array without one.
  if (target < VAR_FIRST || target > VAR_LAST) return Broken(s, "an unknown target");
  if (mode != MODE_SET && mode != MODE_ADD) return Broken(s, "an unknown mode");
  s32 *var = VarOf(s, target);
  *var = mode == MODE_SET ? v : Add(*var, v);
  return true;
}

static bool Cmd_ApplyPosition(VoskpicScriptSlot *s) {
  ApplyPosition(s);
  return true;
}

static bool Cmd_ApplyScale(VoskpicScriptSlot *s) {
  ApplyScale(s);
  return true;
}

static bool Cmd_SetOffsetB(VoskpicScriptSlot *s) {
  s32 *r;
  u8 target;
  if (!Reg(s, &r) || !Byte(s, &target)) return false;
  // Here 8 and 9 mean the second offset pair, the same as 10 and 11, though VarOf gives 8 and 9 to
  // the first.
  if (target == 8 || target == 10) s->xOffB = *r;
  else if (target == 9 || target == 11) s->yOffB = *r;
  else return Broken(s, "an unknown target");
  return true;
}

static bool Cmd_WaitSubtasks(VoskpicScriptSlot *s) {
  // RunFrame sees this flag right after the command, applies the values and stops for the frame.
  s->waitSubtasks = 1;
  return true;
}

static bool Cmd_SetYMode(VoskpicScriptSlot *s) {
  u8 mode;
  if (!Byte(s, &mode)) return false;
  if (mode < YMODE_SHRINK || mode > YMODE_ANY) return Broken(s, "an unknown mode");
  s->yMode = mode;
  return true;
}

static bool Cmd_WaveByStep(VoskpicScriptSlot *s) { return StartSubtask(s, 0); }
static bool Cmd_WaveBySweep(VoskpicScriptSlot *s) { return StartSubtask(s, 1); }
static bool Cmd_Accelerate(VoskpicScriptSlot *s) { return StartSubtask(s, 2); }
static bool Cmd_Ramp(VoskpicScriptSlot *s) { return StartSubtask(s, 3); }
static bool Cmd_AccelerateToLimit(VoskpicScriptSlot *s) { return StartSubtask(s, 4); }

// The next command runs frames + 1 task runs later; 0 acts like a yield. The task skips RunFrame
// while waiting, so the sub-tasks stand still too.
static bool Cmd_Wait(VoskpicScriptSlot *s) {
  s32 frames;
  if (!Imm(s, &frames)) return false;
  s->wait = frames;
  s->yieldFlag = 1;
  return true;
}

// Starts the fade and goes straight on; Cmd_WaitFade is what holds the script until it ends.
static bool Cmd_Fade(VoskpicScriptSlot *s) {
  u8 from, to, delay;
  s32 colour;
  if (!Byte(s, &from) || !Byte(s, &to) || !Byte(s, &delay) || !Imm(s, &colour)) return false;
  Voskpic_StartPaletteFade(s->picture, from, to, delay, (u32)colour);
  return true;
}

static bool Cmd_WaitFade(VoskpicScriptSlot *s) {
  // With no fade running the script carries on in the same frame.
  if (Voskpic_ResumePaletteFade(s->picture)) {
    s->waitFade = 1;
    s->yieldFlag = 1;
  }
  return true;
}

// The position in this table is the command number in the script, starting with 0 for Cmd_End, so
// the order is part of the script format.
QZ_MACHDATA static ScriptCmd sScriptCmds[VOSKPIC_SCRIPT_COMMANDS] = {
    Cmd_End,       Cmd_Yield,           Cmd_Reset,          Cmd_Compare,         Cmd_SetImm,
    Cmd_Copy,      Cmd_Add,             Cmd_Mul,            Cmd_Sub,             Cmd_Div,
    Cmd_Mod,       Cmd_Loop,            Cmd_LoopEnd,        Cmd_SetAttr,         Cmd_AddAttr,
    Cmd_ChangeAttr, Cmd_Sin,            Cmd_Cos,            Cmd_SetOffsetA,      Cmd_AddOffsetA,
    Cmd_ChangeVar, Cmd_ApplyPosition,   Cmd_ApplyScale,     Cmd_SetOffsetB,      Cmd_WaitSubtasks,
    Cmd_SetYMode,  Cmd_WaveByStep,      Cmd_WaveBySweep,    Cmd_Accelerate,      Cmd_Ramp,
    Cmd_AccelerateToLimit, Cmd_Wait,    Cmd_Fade,           Cmd_WaitFade,
};

// ---------------------------------------------------------------- running

static void RunFrame(VoskpicScriptSlot *s) {
  s->yieldFlag = 0;
  s->cmdCount = 0;
  u32 idle = 0;
  for (VoskpicSubtask &t : s->sub) {
    if (!t.active) idle++;
    else if (t.delay) t.delay--;
    else t.func(s, &t);
  }
  // The idle count is taken before each step, so a sub-task that finishes now still counts as
  // busy. Its last value is applied below, and commands resume next frame.
  if (idle == VOSKPIC_SCRIPT_SUBTASKS) s->waitSubtasks = 0;
  if (s->waitSubtasks) {
    ApplyPosition(s);
    ApplyScale(s);
    return;
  }
  if (s->waitFade) {
    // The fade moves on in VoskpicManager_DrawAll, so this wait lasts until drawing has carried it
    // to its end.
    if (Voskpic_ResumePaletteFade(s->picture)) return;
    s->waitFade = 0;
  }
  for (;;) {
    s->cmdCount++;
    if (s->pc >= s->words) {
      Broken(s, "the script runs past its end");
      return;
    }
    const u32 cmd = s->script[s->pc];
    if (cmd >= VOSKPIC_SCRIPT_COMMANDS) {
      Broken(s, "an unknown command");
      return;
    }
    sScriptCmds[cmd](s);
    if (s->ended) return;
    // Comes before the yield test, so the next frame begins with the following command instead of
    // repeating this one.
    s->pc++;
    if (s->yieldFlag) return;
    if (s->waitSubtasks) {
      ApplyPosition(s);
      ApplyScale(s);
      return;
    }
    // Stops a script that loops without yielding, which would otherwise hold up the frame forever.
    if (s->cmdCount >= (s32)VOSKPIC_SCRIPT_FRAME_LIMIT) {
      Broken(s, "256 commands in one frame");
      return;
    }
  }
}

// Marks the slot free and finished, and clears both pointers so nothing is released twice. The
// picture isn't reset.
static void Finish(VoskpicScriptSlot *s) {
  s->finished = 1;
  s->active = 0;
  if (s->task) SysTask_Destroy(s->task);
  s->task = nullptr;
  if (s->script) Heap_Free(s->script);
  s->script = nullptr;
}

static void Task_RunScript(SysTask *, void *data) {
  VoskpicScriptSlot *s = static_cast<VoskpicScriptSlot *>(data);
  if (s->wait > 0) s->wait--;
  else RunFrame(s);
  if (s->ended) Finish(s);
}

// ---------------------------------------------------------------- the system

VoskpicScriptSystem *sub_02016EDC(u32 heapId, u8 numSlots, u8 allowMirror) {
  VoskpicScriptSystem *sys = static_cast<VoskpicScriptSystem *>(Heap_Alloc(heapId, sizeof *sys));
  if (!sys) {
    QJX_AssertFail();
    return nullptr;
  }
  // With no slots room for one is still allocated, so the request isn't for zero bytes; numSlots
  // stays 0 and no script can start.
  const u32 bytes = (u32)sizeof(VoskpicScriptSlot) * (numSlots ? numSlots : 1);
  sys->slots = static_cast<VoskpicScriptSlot *>(Heap_Alloc(heapId, bytes));
  if (!sys->slots) {
    QJX_AssertFail();
    Heap_Free(sys);
    return nullptr;
  }
  std::memset(sys->slots, 0, bytes);
  // A slot that hasn't run anything reports itself finished, so a caller polling it doesn't wait.
  for (u32 i = 0; i < numSlots; i++) sys->slots[i].finished = 1;
  sys->heapId = heapId;
  sys->allowMirror = allowMirror;
  sys->numSlots = numSlots;
  return sys;
}

// Running tasks hold pointers into the slots and aren't stopped here, so their scripts must have
// ended or been stopped with sub_02017088.
void sub_02016F2C(VoskpicScriptSystem *sys) {
  if (!sys) return;
  Heap_Free(sys->slots);
  Heap_Free(sys);
}

VoskpicScriptSlot *sub_02016F40(VoskpicScriptSystem *sys, Voskpic *picture, const VoskpicScriptParams *params,
                                u8 slotIndex) {
  if (!sys || !picture || !params || slotIndex >= sys->numSlots || sys->slots[slotIndex].active) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: vaz: picture script slot %u is busy or past the slots: no script starts\n", slotIndex);
    return nullptr;
  }
  VoskpicScriptSlot *s = &sys->slots[slotIndex];
  std::memset(s, 0, sizeof *s);
  s->active = 1;
  s->picture = picture;
  const bool known = params->animId < VOSKPIC_SCRIPTS;
  // An unknown number falls back to script 0, with its delay dropped below.
  s->animId = known ? params->animId : 0;
  s->mirror = sys->allowMirror ? params->mirror : 0;
  const u32 size = GetVarcMemberSizeByIdPair(VOSKPIC_SCRIPT_ARCHIVE, s->animId);
  if (size >= 4)
    s->script = static_cast<u32 *>(AllocAtEndAndReadWholeVarcMemberByIdPair(VOSKPIC_SCRIPT_ARCHIVE, s->animId, sys->heapId));
  // Counts whole words, so up to three trailing bytes are ignored.
  s->words = s->script ? size / 4 : 0;
  s->loopHead = -1;
  s->yMode = YMODE_NONE;
  s->wait = known ? params->delay : 0;
  // The position at this moment becomes the base for the whole script, so the picture must be
  // placed beforehand.
  s->baseX = Voskpic_GetAttr(picture, ATTR_X);
  s->baseY = Voskpic_GetAttr(picture, ATTR_Y);
  // The slot is returned finished and not as null, so the caller's polling ends normally.
  if (!s->script) {
    std::fprintf(stderr, "qzport: vaz: picture script %u can't be read from archive %u: it ends at once\n", s->animId,
                 (u32)VOSKPIC_SCRIPT_ARCHIVE);
    Finish(s);
    return s;
  }
  s->task = SysTask_CreateOnMainQueue(Task_RunScript, s, 0);
  if (!s->task) {
    QJX_AssertFail();
    Finish(s);
  }
  return s;
}

BOOL sub_02017068(VoskpicScriptSystem *sys, u8 slotIndex) {
  if (!sys || slotIndex >= sys->numSlots) {
    QJX_AssertFail();
    // A bad slot counts as finished, so a loop waiting on it comes to an end.
    return TRUE;
  }
  return (BOOL)sys->slots[slotIndex].finished;
}

void sub_02017088(VoskpicScriptSystem *sys, u8 slotIndex) {
  if (!sys || slotIndex >= sys->numSlots) {
    QJX_AssertFail();
    return;
  }
  // The task pointer is set just while a script runs, so stopping an ended one does nothing. The
  // picture keeps its present position and scale.
  if (sys->slots[slotIndex].task) Finish(&sys->slots[slotIndex]);
}

} // namespace QZ_NS
