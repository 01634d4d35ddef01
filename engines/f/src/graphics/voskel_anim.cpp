// The creature animation scripts' interpreter: commands of 32-bit words
// with eight variables, one loop, transforms that change a value a little
// every frame, and the guard that ends a script running away or broken.
#include "f/voskel_anim.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// Runs creature animation scripts, lists of 32-bit words read from an archive, with one system
// task for each running animation. VoskelAnimManager_InitAnim fills a slot, loads the script and
// starts the task; once the start delay is over, each tick steps the active transforms and then
// executes commands until one of them waits or ends. Commands change the script variables, the
// animation values or the sprite itself, and the animation values reach the sprite only through
// ApplyTranslation and ApplyScaleAndRotation. A bad operand or command goes to Fail, which marks
// the animation as ended. FinishAnim then stops the task and frees the script, leaving `completed`
// for the caller to poll.
enum : u32 {
  CMP_LESS = 15,
  CMP_GREATER = 16,
  CMP_EQUAL = 17,
  ARITH_INT = 18,
  ARITH_VAR = 19,
  OPERAND_INT = 20,
  OPERAND_VAR = 21,
  UPDATE_SET = 22,
  UPDATE_ADD = 23,
  COMBINE_SET = 24,
  COMBINE_RELATIVE = 25,
  COMBINE_ACCUMULATE = 26,
  NORMALIZE_SHRINK = 27,
  NORMALIZE_NEVER = 28,
  NORMALIZE_ALWAYS = 29,
  CURVE_SIN = 30,
  CURVE_COS = 31,
  CURVE_NEG_SIN = 32,
  CURVE_NEG_COS = 33,
  TARGET_FIRST = 35,
  TARGET_LAST = 39,
  VALUE_FIRST = 8,
  VALUE_LAST = 14,
};

// The animation values, in order.
enum : u32 { V_TRANS_X, V_TRANS_Y, V_OFFSET_X, V_OFFSET_Y, V_SCALE_X, V_SCALE_Y, V_ROTATION };

struct TransformRow {
  VoskelAnimTransformFunc func;
  // Number of script words read into `params` after the combine mode and the delay. StartTransform
  // uses nine at most.
  u32 paramCount;
  u32 targetIndex;
};

// A command reads its own operands and leaves `pos` on the last of them. False means Fail has run;
// the run loop looks at `end` and not at this result.
typedef bool (*VoskelAnimCmd)(VoskelAnim *anim);

} // namespace

static void TransformFunc_Curve(VoskelAnim *anim, TransformFuncData *d);
static void TransformFunc_CurveEven(VoskelAnim *anim, TransformFuncData *d);
static void TransformFunc_Linear(VoskelAnim *anim, TransformFuncData *d);
static void TransformFunc_LinearEven(VoskelAnim *anim, TransformFuncData *d);
static void TransformFunc_LinearBounded(VoskelAnim *anim, TransformFuncData *d);

// The five transform types: the function here, its parameter count and the
// index of the parameter naming its target from the ROM.
QZ_MACHDATA static TransformRow sTransformFuncToParams[5] = {
    {TransformFunc_Curve, 0, 0},     {TransformFunc_CurveEven, 0, 0},     {TransformFunc_Linear, 0, 0},
    {TransformFunc_LinearEven, 0, 0}, {TransformFunc_LinearBounded, 0, 0},
};
QZ_ASSET(QZ_GAME_CODE, "voskel_anim_sTransformFuncToParams", sTransformFuncToParams, "ptr,u32*2")

// A broken script: one line, and the animation ends without the command.
static bool Fail(VoskelAnim *anim, const char *what) {
  ErrorHandling_AssertFail();
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": creature animation %u, word %u: %s; the animation ends\n", anim->animID,
               anim->pos, what);
  // Only flags are set here. Task_RunVoskelAnim sees `end` once the script run has returned, and
  // FinishAnim does the freeing then.
  anim->end = 1;
  anim->waitFrame = 1;
  return false;
}

// The next operand word.
static bool Word(VoskelAnim *anim, u32 *out) {
  if (anim->pos + 1 >= anim->scriptWords) return Fail(anim, "the script ends inside a command");
  *out = anim->script[++anim->pos];
  return true;
}
static bool Int(VoskelAnim *anim, s32 *out) {
  u32 w;
  if (!Word(anim, &w)) return false;
  *out = (s32)w;
  return true;
}
// A byte operand still takes up a whole word, of which only the low 8 bits count: 0x112 reads as
// 0x12.
static bool Byte(VoskelAnim *anim, u8 *out) {
  u32 w;
  if (!Word(anim, &w)) return false;
  *out = (u8)w;
  return true;
}
// Gives the variable's address, so the same helper serves for sources and destinations. The index
// has to be 0 to 7.
static bool Var(VoskelAnim *anim, s32 **out) {
  u8 index;
  if (!Byte(anim, &index)) return false;
  if (index >= VOSKEL_ANIM_VARS) return Fail(anim, "a variable past 7");
  *out = &anim->vars[index];
  return true;
}
// An int (mode `intMode`) or a variable's value (mode `intMode` + 1).
static bool Operand(VoskelAnim *anim, u8 mode, u8 intMode, s32 *out) {
  if (mode == intMode) return Int(anim, out);
  if (mode != intMode + 1) return Fail(anim, "an unlisted operand mode");
  s32 *v;
  if (!Var(anim, &v)) return false;
  *out = *v;
  return true;
}
static bool IntOrVar(VoskelAnim *anim, s32 *out) {
  u8 mode;
  return Byte(anim, &mode) && Operand(anim, mode, OPERAND_INT, out);
}

// ---------------------------------------------------------------- applying the values

static void ApplyTranslation(VoskelAnim *anim) {
  const s32 *v = anim->values;
  // Reversing mirrors the movement about the start position: start 100, translation 20 and offset
  // 5 give 125 normally and 75 reversed. Y is never mirrored. Working from the start each time
  // keeps repeated calls from adding up.
  const s32 x = anim->reverse ? anim->startX - v[V_TRANS_X] - v[V_OFFSET_X] : anim->startX + v[V_TRANS_X] + v[V_OFFSET_X];
  VoskelSprite_SetAttribute(anim->sprite, VOSKEL_SPRITE_ATTR_X, x);
  VoskelSprite_SetAttribute(anim->sprite, VOSKEL_SPRITE_ATTR_Y, anim->startY + v[V_TRANS_Y] + v[V_OFFSET_Y]);
}

static void ApplyScaleAndRotation(VoskelAnim *anim) {
  const s32 *v = anim->values;
  // Scales are held as the difference from 256, which is normal size, so a cleared value leaves
  // the sprite unscaled and -64 gives 192.
  VoskelSprite_SetAttribute(anim->sprite, VOSKEL_SPRITE_ATTR_SCALE_X, v[V_SCALE_X] + 256);
  VoskelSprite_SetAttribute(anim->sprite, VOSKEL_SPRITE_ATTR_SCALE_Y, v[V_SCALE_Y] + 256);
  VoskelSprite_SetAttribute(anim->sprite, VOSKEL_SPRITE_ATTR_ROTATION_Z, (u16)v[V_ROTATION]);
  bool normalize = false;
  switch (anim->yNormalization) {
  case NORMALIZE_SHRINK: normalize = v[V_SCALE_Y] < 0; break;
  case NORMALIZE_NEVER: break;
  case NORMALIZE_ALWAYS: normalize = v[V_SCALE_Y] != 0; break;
  default: ErrorHandling_AssertFail(); break;
  }
  // Moves the sprite by an eighth of the scale change; a scale value of -64 adds 8 to Y. This is
  // added to the Y the sprite has now, so ApplyTranslation has to set Y afresh before each call or
  // the shifts pile up.
  if (normalize) VoskelSprite_AddAttribute(anim->sprite, VOSKEL_SPRITE_ATTR_Y, -v[V_SCALE_Y] / 8);
}

// ---------------------------------------------------------------- transforms

static s32 Trig(u32 kind, s32 angle) {
  const u16 a = (u16)angle;
  switch (kind) {
  case CURVE_SIN: return FX_SinIdx(a);
  case CURVE_COS: return FX_CosIdx(a);
  case CURVE_NEG_SIN: return -FX_SinIdx(a);
  default: return -FX_CosIdx(a);
  }
}

// Relative mode starts from the value saved when the transform began, while accumulate adds to the
// present one. From 10, results of 3 and then 6 give 13 and 16 in relative mode, but 13 and 19
// when accumulating.
static void Combine(VoskelAnim *anim, TransformFuncData *d) {
  s32 &dest = anim->values[d->destination];
  const s32 r = d->results[d->result];
  switch (d->combineMode) {
  case COMBINE_SET: dest = r; break;
  case COMBINE_RELATIVE: dest = d->initialValue + r; break;
  case COMBINE_ACCUMULATE: dest += r; break;
  default: ErrorHandling_AssertFail(); break;
  }
}

// The helper returns quotient and remainder in one 64-bit value; the cast keeps the low half, the
// quotient.
static s32 Div(s32 a, s32 b) { return (s32)(u32)_s32_div_f(a, b); }

// Makes one step of a sine or cosine curve. `p[0]` is the curve kind, `p[2]` the amplitude, `p[4]`
// the starting angle, `p[5]` the number of steps and `p[6]` the steps done so far.
static void CurveStep(VoskelAnim *anim, TransformFuncData *d, bool even) {
  s32 *p = d->params;
  s32 angle;
  if (p[5] <= 0) {
    // No duration: the curve's end value at once.
    angle = even ? p[3] + p[4] : p[4];
    d->results[d->result] = (Trig((u32)p[0], angle) * p[2]) >> 12;
    Combine(anim, d);
    d->active = 0;
    return;
  }
  // In the even form `p[3]` is the whole sweep, otherwise it is the sweep of one step. With 16384
  // over 4 steps from angle 0, the even curve visits 4096, 8192, 12288 and 16384, while the other
  // moves on by 16384 each time.
  angle = even ? Div(p[3] * (p[6] + 1), p[5]) + p[4] : p[3] * (p[6] + 1) + p[4];
  // The shift takes the 12 fraction bits of the trig value out again: amplitude 8 at a sine of
  // 4096 gives 8.
  d->results[d->result] = (Trig((u32)p[0], angle) * p[2]) >> 12;
  Combine(anim, d);
  p[6]++;
  if (p[6] >= p[5]) d->active = 0;
}

static void TransformFunc_Curve(VoskelAnim *anim, TransformFuncData *d) { CurveStep(anim, d, false); }
static void TransformFunc_CurveEven(VoskelAnim *anim, TransformFuncData *d) { CurveStep(anim, d, true); }

static void TransformFunc_Linear(VoskelAnim *anim, TransformFuncData *d) {
  s32 *p = d->params;
  if (p[3] <= 0) {
    Combine(anim, d);  // no steps: the result stays as it was
    d->active = 0;
    return;
  }
  // `p[1]` is the first step and `p[2]` its growth per frame. With 4, 2 and three steps, the
  // additions are 4, 6 and 8, so the result runs 4, 10, 18.
  d->results[d->result] += p[1] + p[2] * p[4];
  Combine(anim, d);
  p[4]++;
  if (p[4] >= p[3]) d->active = 0;
}

static void TransformFunc_LinearEven(VoskelAnim *anim, TransformFuncData *d) {
  s32 *p = d->params;
  if (p[2] <= 0) {
    d->results[d->result] = p[1];
    Combine(anim, d);
    d->active = 0;
    return;
  }
  // Worked out from the total every time, so rounding doesn't build up and the last step lands
  // exactly on `p[1]`. A total of 10 over 4 steps gives 2, 5, 7 and 10.
  d->results[d->result] = Div((p[3] + 1) * p[1], p[2]);
  Combine(anim, d);
  p[3]++;
  if (p[3] >= p[2]) d->active = 0;
}

// Has no step count; it runs until the value reaches the bound in `p[3]`, from below for a step of
// zero or more and from above for a negative one.
static void TransformFunc_LinearBounded(VoskelAnim *anim, TransformFuncData *d) {
  s32 *p = d->params;
  const s32 step = p[1] + p[2] * p[4];
  s32 &r = d->results[d->result];
  r += step;
  // In relative mode the bound applies to the final value, not to the distance moved, so the
  // initial value is added before comparing.
  const s32 seen = d->combineMode == COMBINE_RELATIVE ? d->initialValue + r : r;
  if ((step >= 0 && seen >= p[3]) || (step < 0 && seen <= p[3])) {
    // Pulls an overshoot back to the bound. Starting from 10 with bound 20 and steps of 6, the
    // second step would show 22; the result becomes 10, and Combine then writes exactly 20.
    r = d->combineMode == COMBINE_RELATIVE ? p[3] - d->initialValue : p[3];
    d->active = 0;
  }
  Combine(anim, d);
  p[4]++;
}

// Reads the operands into a local copy and fills the slot only when all of them have passed, so a
// broken script never leaves a half-read transform active.
static bool StartTransform(VoskelAnim *anim, u32 type) {
  TransformFuncData *d = nullptr;
  for (TransformFuncData &t : anim->transforms)
    if (!t.active) {
      d = &t;
      break;
    }
  if (!d) return Fail(anim, "a fifth transform");
  const TransformRow &row = sTransformFuncToParams[type];
  TransformFuncData next = {};
  if (!Byte(anim, &next.combineMode) || !Byte(anim, &next.delay)) return false;
  const u32 count = row.paramCount <= 9 ? row.paramCount : 9;
  for (u32 i = 0; i < count; i++)
    if (!Int(anim, &next.params[i])) return false;
  if (row.targetIndex >= 9) return Fail(anim, "a transform without its target");
  const u32 target = (u8)next.params[row.targetIndex];
  if (target < TARGET_FIRST || target > TARGET_LAST) return Fail(anim, "an unlisted transform target");
  if (next.combineMode < COMBINE_SET || next.combineMode > COMBINE_ACCUMULATE)
    return Fail(anim, "an unlisted combine mode");
  // Types 0 and 1 are the curves, which hand their first parameter to Trig as the kind.
  if ((type == 0 || type == 1) && (next.params[0] < (s32)CURVE_SIN || next.params[0] > (s32)CURVE_NEG_COS))
    return Fail(anim, "an unlisted curve kind");
  *d = next;
  d->active = 1;
  d->func = row.func;
  // Target 35 becomes V_OFFSET_X and 39 becomes V_ROTATION. The two translation values are out of
  // a transform's reach and stay under the commands' control.
  d->destination = target - TARGET_FIRST + V_OFFSET_X;
  d->result = d->destination;
  // Has to be saved before the first step below, because relative mode builds on it.
  d->initialValue = anim->values[d->destination];
  // A transform without delay makes its first step in this same frame. Otherwise this frame
  // already counts, so a delay of 2 puts the first step two frames later.
  if (d->delay == 0) d->func(anim, d);
  else d->delay--;
  return true;
}

// ---------------------------------------------------------------- commands

static bool VoskelAnimCmd_SetOriginalPosition(VoskelAnim *anim) {
  VoskelSprite *s = anim->sprite;
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_X, anim->startX);
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_Y, anim->startY);
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_ROTATION_Z, 0);
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_ROTATION_CENTER_X, 0);
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X, 256);
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_Y, 256);
  return true;
}

// A regular end returns the sprite to its start position and normal scale, whereas Fail leaves it
// as it stands.
static bool VoskelAnimCmd_End(VoskelAnim *anim) {
  VoskelAnimCmd_SetOriginalPosition(anim);
  anim->waitFrame = 1;
  anim->end = 1;
  return true;
}

static bool VoskelAnimCmd_WaitFrame(VoskelAnim *anim) {
  anim->waitFrame = 1;
  return true;
}

// All operands are read before the comparison decides anything, so `pos` ends on the same word
// whether or not the variable is set.
static bool VoskelAnimCmd_SetVarIf(VoskelAnim *anim) {
  u8 mode, cond, mode2;
  s32 *a, b, *d, v;
  if (!Byte(anim, &mode) || !Var(anim, &a) || !Operand(anim, mode, OPERAND_INT, &b)) return false;
  if (!Byte(anim, &cond) || !Byte(anim, &mode2) || !Var(anim, &d) || !Operand(anim, mode2, OPERAND_INT, &v))
    return false;
  if (cond < CMP_LESS || cond > CMP_EQUAL) return Fail(anim, "an unlisted condition");
  // The sign of the difference picks the condition: 3 against 5 gives -2, which is CMP_LESS. The
  // subtraction is unsigned so that it can wrap without undefined behaviour.
  const s32 diff = (s32)((u32)*a - (u32)b);
  const u32 got = diff < 0 ? CMP_LESS : diff > 0 ? CMP_GREATER : CMP_EQUAL;
  if (got == cond) *d = v;
  return true;
}

static bool VoskelAnimCmd_SetVar(VoskelAnim *anim) {
  s32 *d, v;
  if (!Var(anim, &d) || !Int(anim, &v)) return false;
  *d = v;
  return true;
}

static bool VoskelAnimCmd_CopyVar(VoskelAnim *anim) {
  s32 *d, *s;
  if (!Var(anim, &d) || !Var(anim, &s)) return false;
  *d = *s;
  return true;
}

// Commands 6 and 7: var d, a mode, var a and its second operand.
static bool ReadSum(VoskelAnim *anim, s32 **d, s32 *a, s32 *b) {
  u8 mode;
  s32 *va;
  if (!Var(anim, d) || !Byte(anim, &mode) || !Var(anim, &va) || !Operand(anim, mode, ARITH_INT, b)) return false;
  *a = *va;
  return true;
}

// The addition is done unsigned so that an overflow wraps at 32 bits, as it does in the multiply
// and subtract commands.
static bool VoskelAnimCmd_Add(VoskelAnim *anim) {
  s32 *d, a, b;
  if (!ReadSum(anim, &d, &a, &b)) return false;
  *d = (s32)((u32)a + (u32)b);
  return true;
}

static bool VoskelAnimCmd_Multiply(VoskelAnim *anim) {
  s32 *d, a, b;
  if (!ReadSum(anim, &d, &a, &b)) return false;
  *d = (s32)((u32)a * (u32)b);
  return true;
}

// Commands 8-10: var d, two modes, then the two operands.
static bool ReadPair(VoskelAnim *anim, s32 **d, s32 *a, s32 *b) {
  u8 m1, m2;
  return Var(anim, d) && Byte(anim, &m1) && Byte(anim, &m2) && Operand(anim, m1, ARITH_INT, a) &&
         Operand(anim, m2, ARITH_INT, b);
}

static bool VoskelAnimCmd_Subtract(VoskelAnim *anim) {
  s32 *d, a, b;
  if (!ReadPair(anim, &d, &a, &b)) return false;
  *d = (s32)((u32)a - (u32)b);
  return true;
}

static bool VoskelAnimCmd_Divide(VoskelAnim *anim) {
  s32 *d, a, b;
  if (!ReadPair(anim, &d, &a, &b)) return false;
  *d = (s32)(u32)_s32_div_f(a, b);
  return true;
}

// Takes the high half of the helper's result, where the remainder is, while the divide command
// takes the low half: 17 by 5 gives 2 here and 3 there.
static bool VoskelAnimCmd_Modulo(VoskelAnim *anim) {
  s32 *d, a, b;
  if (!ReadPair(anim, &d, &a, &b)) return false;
  *d = (s32)(u32)(_s32_div_f(a, b) >> 32);
  return true;
}

static bool VoskelAnimCmd_Loop(VoskelAnim *anim) {
  s32 count;
  if (!Int(anim, &count)) return false;
  // There is a single set of loop fields, so a second loop can't open until the first has closed;
  // -1 means none is open.
  if (anim->loopStart >= 0) return Fail(anim, "a loop inside a loop");
  anim->loopCount = count;
  anim->loopCounter = 0;
  // Points at the count word and not at the loop's first command, because the run loop adds one
  // after every command. With the count at word 11, each jump back carries on at word 12.
  anim->loopStart = (s32)anim->pos;
  return true;
}

// The test comes after the loop's commands, so they run at least once: counts of 0 and 1 both give
// one pass, and 3 gives three. Without an open loop the command only clears the counters.
static bool VoskelAnimCmd_LoopEnd(VoskelAnim *anim) {
  anim->loopCounter++;
  if (anim->loopStart >= 0 && anim->loopCounter < anim->loopCount) {
    anim->pos = (u32)anim->loopStart;
  } else {
    anim->loopCount = anim->loopCounter = 0;
    anim->loopStart = -1;
  }
  return true;
}

// The attribute number is a plain word, but the value has to come from a variable.
static bool VoskelAnimCmd_SetSpriteAttribute(VoskelAnim *anim) {
  s32 id, *s;
  if (!Int(anim, &id) || !Var(anim, &s)) return false;
  VoskelSprite_SetAttribute(anim->sprite, (u32)id, *s);
  return true;
}

static bool VoskelAnimCmd_AddSpriteAttribute(VoskelAnim *anim) {
  s32 id, *s;
  if (!Int(anim, &id) || !Var(anim, &s)) return false;
  VoskelSprite_AddAttribute(anim->sprite, (u32)id, *s);
  return true;
}

static bool VoskelAnimCmd_UpdateSpriteAttribute(VoskelAnim *anim) {
  s32 id, v;
  u8 how;
  if (!Int(anim, &id) || !IntOrVar(anim, &v) || !Byte(anim, &how)) return false;
  if (how == UPDATE_SET) VoskelSprite_SetAttribute(anim->sprite, (u32)id, v);
  else if (how == UPDATE_ADD) VoskelSprite_AddAttribute(anim->sprite, (u32)id, v);
  else return Fail(anim, "an unlisted update mode");
  return true;
}

// The amplitude is scaled by the fixed-point sine or cosine: 10 at a sine of 4096 gives 10.
static bool SinCos(VoskelAnim *anim, bool cosine) {
  s32 *d, *s, amplitude, offset;
  if (!Var(anim, &d) || !Var(anim, &s) || !IntOrVar(anim, &amplitude) || !IntOrVar(anim, &offset)) return false;
  // Summed in 64 bits so that a large variable plus offset can't overflow before it is reduced to
  // one turn.
  s32 angle = (s32)(((s64)*s + offset) % 65536);
  // The remainder keeps the sign of the sum, so -16384 is moved up to 49152, the same angle as a
  // table index.
  if (angle < 0) angle += 65536;
  const s32 t = cosine ? FX_CosIdx(angle) : FX_SinIdx(angle);
  *d = (t * amplitude) >> 12;
  return true;
}

static bool VoskelAnimCmd_Sin(VoskelAnim *anim) { return SinCos(anim, false); }
static bool VoskelAnimCmd_Cos(VoskelAnim *anim) { return SinCos(anim, true); }

static bool Translation(VoskelAnim *anim, bool add) {
  s32 *s;
  u8 which;
  if (!Var(anim, &s) || !Byte(anim, &which)) return false;
  if (which != 8 && which != 9) return Fail(anim, "an unlisted translation selector");
  s32 &t = anim->values[which == 8 ? V_TRANS_X : V_TRANS_Y];
  t = add ? t + *s : *s;
  return true;
}

static bool VoskelAnimCmd_SetTranslation(VoskelAnim *anim) { return Translation(anim, false); }
static bool VoskelAnimCmd_AddTranslation(VoskelAnim *anim) { return Translation(anim, true); }

static bool VoskelAnimCmd_UpdateAttribute(VoskelAnim *anim) {
  u8 selector, how;
  s32 v;
  if (!Byte(anim, &selector) || !IntOrVar(anim, &v) || !Byte(anim, &how)) return false;
  if (selector < VALUE_FIRST || selector > VALUE_LAST) return Fail(anim, "an unlisted value selector");
  if (how != UPDATE_SET && how != UPDATE_ADD) return Fail(anim, "an unlisted update mode");
  // Selectors 8 to 14 map onto the seven animation values in order, so 12 is V_SCALE_X. The sprite
  // shows the change only after the next apply.
  s32 &value = anim->values[selector - VALUE_FIRST];
  value = how == UPDATE_SET ? v : value + v;
  return true;
}

static bool VoskelAnimCmd_ApplyTranslation(VoskelAnim *anim) {
  ApplyTranslation(anim);
  return true;
}

static bool VoskelAnimCmd_ApplyScaleAndRotation(VoskelAnim *anim) {
  ApplyScaleAndRotation(anim);
  return true;
}

// Selectors 8 and 9 mean the offsets here, just as 10 and 11 do, although Translation takes 8 and
// 9 as the translation values.
static bool VoskelAnimCmd_SetOffset(VoskelAnim *anim) {
  s32 *s;
  u8 which;
  if (!Var(anim, &s) || !Byte(anim, &which)) return false;
  if (which == 8 || which == 10) anim->values[V_OFFSET_X] = *s;
  else if (which == 9 || which == 11) anim->values[V_OFFSET_Y] = *s;
  else return Fail(anim, "an unlisted offset selector");
  return true;
}

// The run loop sees the flag right after this command, applies the values and leaves. The script
// goes on once no transform is active.
static bool VoskelAnimCmd_WaitTransform(VoskelAnim *anim) {
  anim->waitTransform = 1;
  return true;
}

static bool VoskelAnimCmd_SetYNormalization(VoskelAnim *anim) {
  u8 mode;
  if (!Byte(anim, &mode)) return false;
  if (mode < NORMALIZE_SHRINK || mode > NORMALIZE_ALWAYS) return Fail(anim, "an unlisted normalisation mode");
  anim->yNormalization = mode;
  return true;
}

static bool VoskelAnimCmd_Transform_Curve(VoskelAnim *anim) { return StartTransform(anim, 0); }
static bool VoskelAnimCmd_Transform_CurveEven(VoskelAnim *anim) { return StartTransform(anim, 1); }
static bool VoskelAnimCmd_Transform_Linear(VoskelAnim *anim) { return StartTransform(anim, 2); }
static bool VoskelAnimCmd_Transform_LinearEven(VoskelAnim *anim) { return StartTransform(anim, 3); }
static bool VoskelAnimCmd_Transform_LinearBounded(VoskelAnim *anim) { return StartTransform(anim, 4); }

// Uses the same counter as the delay before the script's start. While it counts down the script
// run is skipped altogether, so active transforms stand still too.
static bool VoskelAnimCmd_SetStartDelay(VoskelAnim *anim) {
  s32 frames;
  if (!Int(anim, &frames)) return false;
  anim->startDelay = (u32)frames;
  anim->waitFrame = 1;
  return true;
}

static bool VoskelAnimCmd_Fade(VoskelAnim *anim) {
  u8 start, target, wait;
  s32 colour;
  if (!Byte(anim, &start) || !Byte(anim, &target) || !Byte(anim, &wait) || !Int(anim, &colour)) return false;
  // The byte operands are taken as signed, so 0xFF is passed as -1.
  VoskelSprite_StartFade(anim->sprite, (s8)start, (s8)target, (s8)wait, (u32)colour);
  return true;
}

// `waitFrame` stops the present run and `waitFade` holds back the later ones. With no fade active
// the script carries on in the same frame.
static bool VoskelAnimCmd_WaitFade(VoskelAnim *anim) {
  if (VoskelSprite_IsFadeActive(anim->sprite)) {
    anim->waitFade = 1;
    anim->waitFrame = 1;
  }
  return true;
}

// The position in this table is the command number used in the scripts, so the order is fixed and
// a new command can only go at the end.
QZ_MACHDATA static VoskelAnimCmd sVoskelAnimCmds[VOSKEL_ANIM_COMMANDS] = {
    VoskelAnimCmd_End,
    VoskelAnimCmd_WaitFrame,
    VoskelAnimCmd_SetOriginalPosition,
    VoskelAnimCmd_SetVarIf,
    VoskelAnimCmd_SetVar,
    VoskelAnimCmd_CopyVar,
    VoskelAnimCmd_Add,
    VoskelAnimCmd_Multiply,
    VoskelAnimCmd_Subtract,
    VoskelAnimCmd_Divide,
    VoskelAnimCmd_Modulo,
    VoskelAnimCmd_Loop,
    VoskelAnimCmd_LoopEnd,
    VoskelAnimCmd_SetSpriteAttribute,
    VoskelAnimCmd_AddSpriteAttribute,
    VoskelAnimCmd_UpdateSpriteAttribute,
    VoskelAnimCmd_Sin,
    VoskelAnimCmd_Cos,
    VoskelAnimCmd_SetTranslation,
    VoskelAnimCmd_AddTranslation,
    VoskelAnimCmd_UpdateAttribute,
    VoskelAnimCmd_ApplyTranslation,
    VoskelAnimCmd_ApplyScaleAndRotation,
    VoskelAnimCmd_SetOffset,
    VoskelAnimCmd_WaitTransform,
    VoskelAnimCmd_SetYNormalization,
    VoskelAnimCmd_Transform_Curve,
    VoskelAnimCmd_Transform_CurveEven,
    VoskelAnimCmd_Transform_Linear,
    VoskelAnimCmd_Transform_LinearEven,
    VoskelAnimCmd_Transform_LinearBounded,
    VoskelAnimCmd_SetStartDelay,
    VoskelAnimCmd_Fade,
    VoskelAnimCmd_WaitFade,
};

// ---------------------------------------------------------------- running

static void RunVoskelAnimScript(VoskelAnim *anim) {
  anim->waitFrame = 0;
  anim->commandsRun = 0;
  u32 inactive = 0;
  for (TransformFuncData &t : anim->transforms) {
    if (!t.active) {
      inactive++;
      continue;
    }
    if (t.delay != 0) t.delay--;
    else t.func(anim, &t);
  }
  // The count was taken before each step, so a transform that made its last step just now still
  // counts as active. Its final value is applied below, and the script resumes a frame later.
  if (inactive == VOSKEL_ANIM_TRANSFORMS) anim->waitTransform = 0;
  if (anim->waitTransform) {
    ApplyTranslation(anim);
    ApplyScaleAndRotation(anim);
    return;
  }
  if (anim->waitFade) {
    // The values aren't applied while the fade lasts, even if transforms have changed them in the
    // meantime.
    if (VoskelSprite_IsFadeActive(anim->sprite)) return;
    anim->waitFade = 0;
  }
  for (;;) {
    anim->commandsRun++;
    if (anim->pos >= anim->scriptWords) {
      Fail(anim, "the script runs past its end");
      return;
    }
    const u32 cmd = anim->script[anim->pos];
    if (cmd >= VOSKEL_ANIM_COMMANDS) {
      Fail(anim, "a command past 33");
      return;
    }
    // The result can be ignored because a failed command has set `end`, which the next line tests.
    sVoskelAnimCmds[cmd](anim);
    if (anim->end) return;
    // Moves from the last operand to the next command. This comes before the wait checks so that a
    // waiting script resumes after the command that made it wait.
    anim->pos++;
    if (anim->waitFrame) return;
    if (anim->waitTransform) {
      ApplyTranslation(anim);
      ApplyScaleAndRotation(anim);
      return;
    }
    // Stops a script that loops without ever waiting. The waits are tested first, so a script
    // whose last permitted command waits is not cut off.
    if (anim->commandsRun >= VOSKEL_ANIM_FRAME_LIMIT) {
      Fail(anim, "256 commands in one frame");
      return;
    }
  }
}

// Clears both pointers so that a later VoskelAnimManager_DeleteAnim finds no task and frees
// nothing twice. `completed` stays set until the slot is initialised again.
static void FinishAnim(VoskelAnim *anim) {
  anim->completed = 1;
  anim->active = 0;
  if (anim->task) SysTask_Done(anim->task);
  anim->task = nullptr;
  if (anim->script) Heap_Free(anim->script);
  anim->script = nullptr;
}

static void Task_RunVoskelAnim(SysTask *, void *param) {
  VoskelAnim *anim = (VoskelAnim *)param;
  if (anim->startDelay != 0) anim->startDelay--;
  else RunVoskelAnimScript(anim);
  // Tested only after the script run has returned, since finishing frees the words that run was
  // reading.
  if (anim->end) FinishAnim(anim);
}

// ---------------------------------------------------------------- the manager

VoskelAnimManager *VoskelAnimManager_New(u32 heapID, u8 count, u8 reverseEnabled) {
  VoskelAnimManager *m = (VoskelAnimManager *)Heap_Alloc(heapID, sizeof *m);
  if (!m) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  m->anims = (VoskelAnim *)Heap_Alloc(heapID, (u32)(sizeof(VoskelAnim) * (count ? count : 1)));
  if (!m->anims) {
    ErrorHandling_AssertFail();
    Heap_Free(m);
    return nullptr;
  }
  // Zeroed slots count as inactive and not completed, which VoskelAnimManager_InitAnim and
  // VoskelAnimManager_HasAnimCompleted rely on.
  std::memset(m->anims, 0, sizeof(VoskelAnim) * (count ? count : 1));
  m->heapID = heapID;
  m->reverseEnabled = reverseEnabled;
  m->count = count;
  return m;
}

// Frees only the slots and the manager. Tasks of running animations point into the slots, so each
// of those animations has to be ended with VoskelAnimManager_DeleteAnim first.
void VoskelAnimManager_Free(VoskelAnimManager *manager) {
  if (!manager) return;
  Heap_Free(manager->anims);
  Heap_Free(manager);
}

VoskelAnim *VoskelAnimManager_InitAnim(VoskelAnimManager *manager, VoskelSprite *sprite,
                                       const VoskelAnimTemplate *tmpl, u8 index) {
  // A slot whose animation is still running is refused, because clearing it would lose its task
  // and script.
  if (!manager || !sprite || !tmpl || index >= manager->count || manager->anims[index].active) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  VoskelAnim *anim = &manager->anims[index];
  std::memset(anim, 0, sizeof *anim);
  anim->active = 1;
  anim->sprite = sprite;
  u32 id = tmpl->animID, delay = tmpl->startDelay;
  // An unknown animation number falls back to script 0, and the template's delay is dropped with
  // it.
  if (id >= VOSKEL_ANIM_SCRIPTS) id = delay = 0;
  anim->animID = id;
  anim->reverse = manager->reverseEnabled ? tmpl->reverse : 0;
  const u32 size = VARC_GetMemberSizeByIndexPair(VOSKEL_ANIM_ARCHIVE, id);
  anim->script = size >= 4 ? (u32 *)VARC_AllocAtEndAndReadWholeMemberByIndexPair(VOSKEL_ANIM_ARCHIVE, id,
                                                                                 manager->heapID)
                           : nullptr;
  // The size is in bytes and only whole words count, so 10 bytes make 2 words. A member under 4
  // bytes is treated as unreadable.
  anim->scriptWords = anim->script ? size / 4 : 0;
  anim->pos = 0;
  // The zero left by the memset would be a valid position and look like an open loop.
  anim->loopStart = -1;
  anim->yNormalization = NORMALIZE_NEVER;
  anim->startDelay = delay;
  // The position is taken once, at the start; translations and the reset command are all measured
  // from it.
  anim->startX = VoskelSprite_GetAttribute(sprite, VOSKEL_SPRITE_ATTR_X);
  anim->startY = VoskelSprite_GetAttribute(sprite, VOSKEL_SPRITE_ATTR_Y);
  // The slot is still returned, already marked as completed, so a caller that polls for the end is
  // not left waiting.
  if (!anim->script) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": creature animation %u can't be read from archive %u\n", id,
                 (u32)VOSKEL_ANIM_ARCHIVE);
    // Nothing to run: it is over at once.
    anim->completed = 1;
    anim->active = 0;
    return anim;
  }
  anim->task = SysTask_Start(Task_RunVoskelAnim, anim, 0);
  if (!anim->task) {
    ErrorHandling_AssertFail();
    // Without a task nothing would ever run the script, so it is freed here and the animation
    // counts as completed.
    FinishAnim(anim);
  }
  return anim;
}

BOOL VoskelAnimManager_HasAnimCompleted(VoskelAnimManager *manager, u8 index) {
  if (!manager || index >= manager->count) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return manager->anims[index].completed;
}

void VoskelAnimManager_DeleteAnim(VoskelAnimManager *manager, u8 index) {
  if (!manager || index >= manager->count) {
    ErrorHandling_AssertFail();
    return;
  }
  VoskelAnim *anim = &manager->anims[index];
  // A finished or unused slot has no task and is left alone. A running animation stops where it
  // is, without putting the sprite back to its start position.
  if (anim->task) FinishAnim(anim);
}

} // namespace QZ_NS
