// Motion records of the per-move animation routines. Counts of 0 (and the
// divisors the callers never pass: base 0, equal angles, a zero step) give
// a finished record rather than a division by zero.
#include "f/battle_anim_motion.h"

#include <cstring>

#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "gx/gx_g2.h"

#include "f/services.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

namespace {

// Slot of the frames left in the position, revolution and scale records. The value records differ:
// they keep the value in slot 0 and the frames in slot 1.
enum : s32 { FRAMES = 0 };

// Whole numbers into fx32, wrapping as the handheld's shift does.
FX_fx32 Fx(s32 v) { return (FX_fx32)((u32)v << 12); }

// Asserts on null and lets the caller return early, so a missing record stops the motion rather
// than being read.
bool Present(const void *record) {
  if (record) return true;
  ErrorHandling_AssertFail();
  return false;
}

// The shift rounds down, not toward zero: 2.5 becomes 2, but -2.5 becomes -3.
s16 Whole(FX_fx32 v) { return (s16)(v >> 12); }

}  // namespace

// The result keeps its fraction: 0 to 10 over 4 frames gives 10240, which is 2.5.
FX_fx32 BattleAnimMath_GetStepSize(FX_fx32 start, FX_fx32 end, s32 frames) {
  if (frames == 0) return 0;
  return FX_Div(end - start, Fx(frames));
}

// Rounds up so that the steps reach the end: 0 to 10 by 3 is 3.33, so 4 steps. The step should
// carry the sign of the way, as RevolutionContext_InitWithStepSize sees to.
int BattleAnimUtil_GetRequiredSteps(FX_fx32 start, FX_fx32 end, FX_fx32 step) {
  if (step == 0) return 0;
  FX_fx32 whole;
  const FX_fx32 fraction = FX_Modf(FX_Div(end - start, step), &whole);
  if (fraction != 0) whole += 4096;
  // Widened before negating, because the lowest 32-bit value has no positive counterpart.
  return (int)((u32)(whole < 0 ? -(s64)whole : whole) >> 12);
}

// Returns TRUE once the target is reached or would be passed, and then sets the value exactly on
// it: 7 plus 4 toward 10 gives 10, not 11. A step of 0 below the target returns FALSE at each
// call, so a loop waiting on it would not end.
BOOL BattleAnimUtil_StepValue(s32 *value, s32 target, s32 step) {
  const s32 next = *value + step;
  if (step >= 0 ? next < target : next > target) {
    *value = next;
    return FALSE;
  }
  *value = target;
  return TRUE;
}

// The exact place lives in slots 3 and 4 as fx32, and x and y are its whole part. Adding up whole
// numbers instead would lose the fraction of the step at each frame. With 0 frames the record
// stays at the start.
void PosLerpContext_Init(PosLerpContext *context, s16 startX, s16 endX, s16 startY, s16 endY, u16 frames) {
  if (!Present(context)) return;
  context->x = startX, context->y = startY;
  context->data[FRAMES] = frames;
  context->data[1] = BattleAnimMath_GetStepSize(Fx(startX), Fx(endX), frames);
  context->data[2] = BattleAnimMath_GetStepSize(Fx(startY), Fx(endY), frames);
  context->data[3] = Fx(startX);
  context->data[4] = Fx(startY);
}

// Returns TRUE for as many calls as there are frames, the last included, then FALSE with x and y
// left as they are. As the step is rounded, the last place can be one off: 0 to 10 over 3 frames
// adds 13653 three times, giving 40959, whose whole part is 9.
BOOL PosLerpContext_Update(PosLerpContext *context) {
  if (!Present(context) || context->data[FRAMES] <= 0) return FALSE;
  context->data[3] += context->data[1];
  context->data[4] += context->data[2];
  context->x = Whole(context->data[3]);
  context->y = Whole(context->data[4]);
  context->data[FRAMES]--;
  return TRUE;
}

// X and Y have separate angles, radii and steps, so one record can make a circle, an oval or a
// swing on one axis. x and y are not set here; they are valid after the first update.
void RevolutionContext_Init(RevolutionContext *context, u16 startAngleX, u16 endAngleX, u16 startAngleY,
                            u16 endAngleY, FX_fx32 radiusX, FX_fx32 radiusY, s32 frames) {
  if (!Present(context)) return;
  context->data[FRAMES] = frames > 0 ? frames : 0;
  context->data[1] = startAngleX;
  context->data[2] = radiusX;
  context->data[3] = startAngleY;
  context->data[4] = radiusY;
  // The signed difference lets an end angle below the start turn backwards. The remainder is
  // dropped: 0 to 16383 over 10 frames steps by 1638 and stops at 16380.
  context->data[5] = frames > 0 ? ((s32)endAngleX - (s32)startAngleX) / frames : 0;
  context->data[6] = frames > 0 ? ((s32)endAngleY - (s32)startAngleY) / frames : 0;
}

void RevolutionContext_InitWithStepSize(RevolutionContext *context, u16 startAngleX, u16 endAngleX, u16 startAngleY,
                                        u16 endAngleY, FX_fx32 radiusX, FX_fx32 radiusY, s16 stepSize) {
  if (!Present(context)) return;
  // The size is given without direction; the sign comes from the X angles, and without it the step
  // count would be wrong for a backward turn.
  const s16 step = (s16)(startAngleX > endAngleX ? -stepSize : stepSize);
  // The X angle alone sets the frames: 0 to 16384 by 1000 needs 17. The Y angle is spread over the
  // same number.
  const s32 frames = BattleAnimUtil_GetRequiredSteps(Fx(startAngleX), Fx(endAngleX), Fx(step));
  RevolutionContext_Init(context, startAngleX, endAngleX, startAngleY, endAngleY, radiusX, radiusY, frames);
  // Init has put in the evenly divided step, so the exact one must replace it afterwards. The last
  // step may then pass the end: 17 steps of 1000 reach 17000.
  context->data[5] = frames > 0 ? step : 0;
}

void RevolutionContext_InitOvalRevolutions(RevolutionContext *context, u32 revolutions, u32 framesPerRevolution) {
  if (!Present(context)) return;
  RevolutionContext_Init(context, 0, 0xFFFF, 0, 0xFFFF, 0x20000, -0x8000, (s32)framesPerRevolution);
  // Init must see the frames of one turn to get the step; the total replaces them after that. 3
  // turns of 20 frames step by 3276 for 60 frames, and the masked angle runs round again. The
  // radii are 32 and -8.
  context->data[FRAMES] = (s32)(framesPerRevolution * revolutions);
}

BOOL RevolutionContext_Update(RevolutionContext *context) {
  if (!Present(context) || context->data[FRAMES] <= 0) return FALSE;
  // The mask keeps the angle a 16-bit index for the sine and cosine, with 65536 as one turn, and
  // wraps negative steps correctly too.
  context->data[1] = (context->data[1] + context->data[5]) & 0xFFFF;
  context->data[3] = (context->data[3] + context->data[6]) & 0xFFFF;
  context->data[FRAMES]--;
  // The angle moves before the place is taken, so the start angle itself is not shown. X angle
  // 0x4000 with radius 0x20000 gives sine 1 and x 32.
  context->x = Whole(FX_MulFunc(FX_SinIdx(context->data[1]), context->data[2]));
  context->y = Whole(FX_MulFunc(FX_CosIdx(context->data[3]), context->data[4]));
  return TRUE;
}

// The arc's cosine runs 0, -1, 0: Y lifts by up to the height and lands on
// the straight line again.
void XYTransformContext_InitParabolic(XYTransformContext *pos, XYTransformContext *arc, s16 startX, s16 endX,
                                      s16 startY, s16 endY, u16 frames, FX_fx32 height) {
  if (!Present(pos) || !Present(arc)) return;
  PosLerpContext_Init(pos, startX, endX, startY, endY, frames);
  // RevolutionContext_Init leaves the place alone, so it is zeroed here.
  arc->x = arc->y = 0;
  // Half a turn of the Y angle with no X radius, over the same frames as the line, so both records
  // run out together. A positive height gives negative Y offsets: 16 makes -16 at the middle.
  RevolutionContext_Init(arc, 0, 0, 0x3FFF, 0xBFFF, 0, height, frames);
}

BOOL XYTransformContext_UpdateParabolic(XYTransformContext *pos, XYTransformContext *arc) {
  if (!Present(pos) || !Present(arc)) return FALSE;
  // Both results are stored before they are tested. Written as one condition, the second update
  // could be skipped and the two records would fall out of step.
  const BOOL moved = PosLerpContext_Update(pos);
  const BOOL lifted = RevolutionContext_Update(arc);
  if (!moved && !lifted) return FALSE;
  // Adding to pos does not build up, because the next line update sets x and y anew from its fx32
  // place.
  pos->x = (s16)(pos->x + arc->x);
  pos->y = (s16)(pos->y + arc->y);
  return TRUE;
}

void ValueLerpContext_Init(ValueLerpContext *context, s32 start, s32 end, s32 frames) {
  if (!Present(context)) return;
  context->data[0] = start;
  context->data[1] = frames;
  // The step is cut to a whole number, rounded down: 0 to 10 over 4 frames steps by 2 and stops at
  // 8, and 10 to 0 steps by -3 and stops at -2. Where the end must be met, the FX32 form is the
  // closer one.
  context->data[2] = BattleAnimMath_GetStepSize(Fx(start), Fx(end), frames) >> 12;
}

BOOL ValueLerpContext_Update(ValueLerpContext *context) {
  if (!Present(context) || context->data[1] <= 0) return FALSE;
  context->data[0] += context->data[2];
  context->data[1]--;
  return TRUE;
}

// Keeps the fraction in slot 3 and must be stepped by ValueLerpContext_UpdateFX32. The plain
// update would add the fx32 step to the whole value. 0 to 10 over 4 frames gives 2, 5, 7, 10.
void ValueLerpContext_InitFX32(ValueLerpContext *context, s16 start, s16 end, s32 frames) {
  if (!Present(context)) return;
  context->data[0] = start;
  context->data[1] = frames;
  context->data[2] = BattleAnimMath_GetStepSize(Fx(start), Fx(end), frames);
  context->data[3] = Fx(start);
}

BOOL ValueLerpContext_UpdateFX32(ValueLerpContext *context) {
  if (!Present(context) || context->data[1] <= 0) return FALSE;
  context->data[3] += context->data[2];
  context->data[0] = context->data[3] >> 12;
  context->data[1]--;
  return TRUE;
}

void ValueLerpContext_InitSinusoidal(ValueLerpContext *context, u16 startAngle, u16 endAngle, FX_fx32 amplitude,
                                     u32 frames) {
  if (!Present(context)) return;
  context->data[1] = (s32)frames;
  context->data[2] = startAngle;
  context->data[3] = amplitude;
  context->data[4] = frames ? (s32)((u32)((s32)endAngle - (s32)startAngle) / frames) : 0;
}

BOOL ValueLerpContext_UpdateSinusoidal(ValueLerpContext *context) {
  if (!Present(context) || context->data[1] <= 0) return FALSE;
  context->data[2] = (context->data[2] + context->data[4]) & 0xFFFF;
  context->data[1]--;
  // Amplitude times cosine, cut to a whole number: amplitude 0x10000 at angle 0x8000 gives -16.
  // Slot 0 holds no value of the wave before the first update.
  context->data[0] = FX_MulFunc(FX_CosIdx(context->data[2]), context->data[3]) >> 12;
  return TRUE;
}

void ScaleLerpContext_Init(ScaleLerpContext *context, s16 start, s16 base, s16 end, s32 frames) {
  // Mind the order: base is the middle argument here but comes after both axes in the XY form.
  ScaleLerpContext_InitXY(context, start, end, start, end, base, frames);
}

void ScaleLerpContext_InitXY(ScaleLerpContext *context, s16 startX, s16 endX, s16 startY, s16 endY, s16 base,
                             s32 frames) {
  if (!Present(context)) return;
  // Zeroing first means a base of 0 leaves a finished record with scale 0, whose updates return
  // FALSE.
  std::memset(context, 0, sizeof *context);
  if (base == 0) return;
  // Sizes become 1/256 of the base: with base 100, 50 to 150 runs from 128 to 384.
  const s32 x0 = startX * 256 / base, x1 = endX * 256 / base;
  const s32 y0 = startY * 256 / base, y1 = endY * 256 / base;
  context->x = (s16)x0, context->y = (s16)y0;
  context->data[FRAMES] = frames;
  context->data[1] = BattleAnimMath_GetStepSize(Fx(x0), Fx(x1), frames);
  context->data[2] = BattleAnimMath_GetStepSize(Fx(y0), Fx(y1), frames);
  context->data[3] = Fx(x0);
  context->data[4] = Fx(y0);
}

namespace {

// The Y step is passed in because that is the one difference between the two updates.
BOOL ScaleStep(ScaleLerpContext *context, s32 stepY) {
  context->data[FRAMES]--;
  context->data[3] += context->data[1];
  context->data[4] += stepY;
  context->x = Whole(context->data[3]);
  context->y = Whole(context->data[4]);
  return TRUE;
}

// One axis: the next value moves in, the current one's negation comes next.
void ShakeFlip(s16 *current, s32 *next) {
  // The negated next value becomes current and the old current becomes next. From 0 with -4
  // waiting, the calls give 4, 0, -4, 0 and end with -4 waiting again.
  const s32 t = *next;
  *next = *current;
  *current = (s16)-t;
}

}  // namespace

BOOL ScaleLerpContext_Update(ScaleLerpContext *context) {
  if (!Present(context) || context->data[FRAMES] <= 0) return FALSE;
  // Y takes the X step here, whatever Y step the record holds; records whose axes differ need
  // ScaleLerpContext_UpdateXY.
  return ScaleStep(context, context->data[1]);
}

BOOL ScaleLerpContext_UpdateXY(ScaleLerpContext *context) {
  if (!Present(context) || context->data[FRAMES] <= 0) return FALSE;
  return ScaleStep(context, context->data[2]);
}

void ShakeContext_Init(ShakeContext *context, s16 extentX, s16 extentY, s32 interval, s32 cycles) {
  if (!Present(context)) return;
  context->x = context->y = 0;
  context->data[0] = interval;
  context->data[1] = interval;
  context->data[2] = cycles;
  context->data[3] = 0;
  context->data[4] = extentX;
  context->data[5] = extentY;
  // Stored negative because the flip negates it, so the first move is by plus the extent.
  context->data[6] = -extentX;
  context->data[7] = -extentY;
}

// The counter starts at the interval, so the first update already flips.
BOOL ShakeContext_Update(ShakeContext *context) {
  if (!Present(context) || context->data[2] <= 0) return FALSE;
  // Between flips the place is held and the shake still counts as running. At interval 2 a flip
  // comes on updates 1, 3, 5 and 7.
  if (++context->data[0] < context->data[1]) return TRUE;
  context->data[0] = 0;
  ShakeFlip(&context->x, &context->data[6]);
  ShakeFlip(&context->y, &context->data[7]);
  // Four flips are one cycle and bring the place back to 0, so a shake that runs out is at rest.
  if (++context->data[3] == 4) {
    context->data[3] = 0;
    context->data[2]--;
  }
  return TRUE;
}

void Afterimage_Init(Afterimage *afterimage, const XYTransformContext *source, XYTransformUpdate update, s16 x, s16 y,
                     u16 delay, u8 count, u8 applyScale, ManagedSprite *sprite0, ManagedSprite *sprite1,
                     ManagedSprite *sprite2, ManagedSprite *sprite3) {
  if (!Present(afterimage) || !Present(source)) return;
  if (count > AFTERIMAGE_SPRITES) count = AFTERIMAGE_SPRITES;
  afterimage->baseX = x, afterimage->baseY = y;
  afterimage->update = update;
  afterimage->delay = delay;
  afterimage->delayCounter = 0;
  afterimage->count = count;
  afterimage->activeCount = 0;
  afterimage->applyScale = applyScale;
  // Each sprite gets its own copy of the motion from its starting point. A later sprite runs the
  // same path, begun later, and that makes the trail.
  for (u32 i = 0; i < count; i++) afterimage->contexts[i] = *source;
  ManagedSprite *sprites[AFTERIMAGE_SPRITES] = {sprite0, sprite1, sprite2, sprite3};
  for (u32 i = 0; i < AFTERIMAGE_SPRITES; i++) {
    afterimage->sprites[i] = sprites[i];
    // Sprites within the count start hidden and are shown by the update when their turn comes;
    // those beyond the count are left as they are.
    if (i < count && sprites[i]) ManagedSprite_SetDrawFlag(sprites[i], FALSE);
  }
}

// A sprite not shown yet counts as running: the trail is over once every
// sprite has appeared and finished.
BOOL Afterimage_Update(Afterimage *afterimage) {
  if (!Present(afterimage)) return FALSE;
  Afterimage *a = afterimage;
  if (a->count > AFTERIMAGE_SPRITES) a->count = AFTERIMAGE_SPRITES;
  // At most one sprite appears per update. With a delay of 3 the first shows on update 4 and the
  // next on update 7, because the counter is already raised again in the update that reset it.
  if (a->delay <= a->delayCounter && a->activeCount < a->count) {
    if (a->sprites[a->activeCount]) ManagedSprite_SetDrawFlag(a->sprites[a->activeCount], TRUE);
    a->activeCount++;
    a->delayCounter = 0;
  }
  if (a->activeCount < a->count) a->delayCounter++;
  BOOL running = a->activeCount < a->count;
  for (u32 i = 0; i < a->activeCount; i++) {
    // A sprite takes its first step in the update that shows it. Without an update function it
    // counts as finished and is hidden.
    const BOOL moved = a->update ? a->update(&a->contexts[i]) : FALSE;
    ManagedSprite *sprite = a->sprites[i];
    if (!moved) {
      if (sprite) ManagedSprite_SetDrawFlag(sprite, FALSE);
      continue;
    }
    running = TRUE;
    if (!sprite) continue;
    if (a->applyScale)
      ScaleLerpContext_ApplyToSprite(&a->contexts[i], sprite);
    else
      XYTransformContext_ApplyPosOffsetToSprite(&a->contexts[i], sprite, a->baseX, a->baseY);
  }
  return running;
}

namespace {

void AlphaFadeContext_Task(SysTask *task, void *param) {
  auto *context = (AlphaFadeContext *)param;
  if (PosLerpContext_Update(&context->lerp)) {
    // The blend weights are unsigned, so a negative one would turn into a huge number; it is held
    // at 0.
    G2_ChangeBlendAlpha((u32)(context->lerp.x < 0 ? 0 : context->lerp.x),
                        (u32)(context->lerp.y < 0 ? 0 : context->lerp.y));
    return;
  }
  // The fade is marked done one run after its last step. The pointer is cleared so that a later
  // AlphaFadeContext_Stop does not end the task a second time.
  context->done = 1;
  context->task = nullptr;
  SysTask_Done(task);
}

}  // namespace

// The task keeps a pointer to the context, so the context must stay alive until the fade is done
// or stopped.
void AlphaFadeContext_Init(AlphaFadeContext *context, s16 startEva, s16 endEva, s16 startEvb, s16 endEvb, u16 frames) {
  if (!Present(context)) return;
  PosLerpContext_Init(&context->lerp, startEva, endEva, startEvb, endEvb, frames);
  context->done = 0;
  // With no task the fade never runs; its caller must not wait for it.
  context->task = SysTask_Start(AlphaFadeContext_Task, context, 0);
  if (!context->task) context->done = 1;
}

void AlphaFadeContext_Stop(AlphaFadeContext *context) {
  if (!Present(context) || !context->task) return;
  SysTask_Done(context->task);
  context->task = nullptr;
  context->done = 1;
}

// A null context counts as done, so a caller waiting on it is not held up.
BOOL AlphaFadeContext_IsDone(const AlphaFadeContext *context) { return Present(context) ? context->done : TRUE; }

void XYTransformContext_ApplyPosOffsetToSprite(const XYTransformContext *context, ManagedSprite *sprite, s16 baseX,
                                               s16 baseY) {
  if (!Present(context) || !Present(sprite)) return;
  // The record's place is an offset from the base. For a position record, which already holds the
  // full place, callers pass a base of 0.
  ManagedSprite_SetPositionXY(sprite, (s16)(baseX + context->x), (s16)(baseY + context->y));
}

void XYTransformContext_ApplyPosOffsetToVren(const XYTransformContext *context, VoskelSprite *voskelSprite, s16 baseX,
                                             s16 baseY) {
  if (!Present(context) || !Present(voskelSprite)) return;
  VoskelSprite_SetAttribute(voskelSprite, VOSKEL_SPRITE_ATTR_X, baseX + context->x);
  VoskelSprite_SetAttribute(voskelSprite, VOSKEL_SPRITE_ATTR_Y, baseY + context->y);
}

void ScaleLerpContext_GetAffineScale(const ScaleLerpContext *context, float *scaleX, float *scaleY) {
  // On a null context the two outputs are left unwritten. Otherwise 256 becomes 1.0 and 128
  // becomes 0.5.
  if (!Present(context)) return;
  *scaleX = 1.0f * context->x / 256.0f;
  *scaleY = 1.0f * context->y / 256.0f;
}

void ScaleLerpContext_ApplyToSprite(const ScaleLerpContext *context, ManagedSprite *sprite) {
  if (!Present(context) || !Present(sprite)) return;
  float x, y;
  ScaleLerpContext_GetAffineScale(context, &x, &y);
  ManagedSprite_SetAffineScale(sprite, x, y);
}

void ScaleLerpContext_ApplyToVren(const ScaleLerpContext *context, VoskelSprite *voskelSprite) {
  if (!Present(context) || !Present(voskelSprite)) return;
  // No conversion is needed, as these attributes take 1/256 units directly.
  VoskelSprite_SetAttribute(voskelSprite, VOSKEL_SPRITE_ATTR_SCALE_X, context->x);
  VoskelSprite_SetAttribute(voskelSprite, VOSKEL_SPRITE_ATTR_SCALE_Y, context->y);
}

// When the motion is over the sprite is not touched, so it keeps the place of the last step. The
// other update-and-apply routines work the same way.
BOOL PosLerpContext_UpdateAndApplyToSprite(PosLerpContext *context, ManagedSprite *sprite) {
  if (!PosLerpContext_Update(context)) return FALSE;
  XYTransformContext_ApplyPosOffsetToSprite(context, sprite, 0, 0);
  return TRUE;
}

BOOL PosLerpContext_UpdateAndApplyToVren(PosLerpContext *context, VoskelSprite *voskelSprite) {
  if (!PosLerpContext_Update(context)) return FALSE;
  XYTransformContext_ApplyPosOffsetToVren(context, voskelSprite, 0, 0);
  return TRUE;
}

BOOL RevolutionContext_UpdateAndApplyToSprite(RevolutionContext *context, s16 baseX, s16 baseY, ManagedSprite *sprite) {
  if (!RevolutionContext_Update(context)) return FALSE;
  XYTransformContext_ApplyPosOffsetToSprite(context, sprite, baseX, baseY);
  return TRUE;
}

BOOL RevolutionContext_UpdateAndApplyToVren(RevolutionContext *context, s16 baseX, s16 baseY,
                                            VoskelSprite *voskelSprite) {
  if (!RevolutionContext_Update(context)) return FALSE;
  XYTransformContext_ApplyPosOffsetToVren(context, voskelSprite, baseX, baseY);
  return TRUE;
}

// The last flip of a shake gives offset 0, so the sprite ends on its base without further help
// from the caller.
BOOL ShakeContext_UpdateAndApplyToVren(ShakeContext *context, s16 baseX, s16 baseY, VoskelSprite *voskelSprite) {
  if (!ShakeContext_Update(context)) return FALSE;
  XYTransformContext_ApplyPosOffsetToVren(context, voskelSprite, baseX, baseY);
  return TRUE;
}

BOOL XYTransformContext_UpdateAndApplyParabolic(XYTransformContext *pos, XYTransformContext *arc,
                                                ManagedSprite *sprite) {
  if (!XYTransformContext_UpdateParabolic(pos, arc)) return FALSE;
  XYTransformContext_ApplyPosOffsetToSprite(pos, sprite, 0, 0);
  return TRUE;
}

BOOL ScaleLerpContext_UpdateAndApplyToSprite(ScaleLerpContext *context, ManagedSprite *sprite) {
  if (!ScaleLerpContext_Update(context)) return FALSE;
  ScaleLerpContext_ApplyToSprite(context, sprite);
  return TRUE;
}

BOOL ScaleLerpContext_UpdateAndApplyToVren(ScaleLerpContext *context, VoskelSprite *voskelSprite) {
  if (!ScaleLerpContext_Update(context)) return FALSE;
  ScaleLerpContext_ApplyToVren(context, voskelSprite);
  return TRUE;
}

// For records whose axes scale differently; the plain form above would drive Y with the X step.
BOOL ScaleLerpContext_UpdateXYAndApplyToVren(ScaleLerpContext *context, VoskelSprite *voskelSprite) {
  if (!ScaleLerpContext_UpdateXY(context)) return FALSE;
  ScaleLerpContext_ApplyToVren(context, voskelSprite);
  return TRUE;
}

// Half of what the scaling takes away from 80 less twice the ground offset. Scale is fx32 with 256
// as full size: ground offset 0 at scale 128 leaves 40 of 80, so the result is 20. Full size gives
// 0, and larger scales give negative results. The first argument has no effect.
int BattleAnimUtil_GetGroundAnchoredScaleOffset(s16, s16 groundOffset, FX_fx32 scale) {
  const FX_fx32 h = Fx(80 - 2 * groundOffset);
  const FX_fx32 d = h - FX_Div(FX_MulFunc(h, scale), 0x100000);
  FX_fx32 whole;
  FX_fx32 fraction = FX_Modf(d, &whole);
  // Adding a half before the shift rounds to the nearest whole number; the division by 2 then cuts
  // toward zero.
  if (fraction != 0) fraction += 2048;
  return ((fraction + whole) >> 12) / 2;
}

namespace {

s16 AnchoredY(s16 y, s16 groundOffset, FX_fx32 scale, u8 anchor) {
  const int offset = BattleAnimUtil_GetGroundAnchoredScaleOffset(y, groundOffset, scale);
  // With y 100, ground offset 8 and scale 128 the offset is 16: anchor 1 gives 76, other anchors
  // 116.
  return (s16)(anchor == 1 ? (y - groundOffset) - offset : y + offset);
}

}  // namespace

void BattleAnimUtil_SetVoskelSpriteAnchoredPosition(VoskelSprite *voskelSprite, s16 y, s16 groundOffset,
                                                    FX_fx32 scale, u8 anchor) {
  if (!Present(voskelSprite)) return;
  VoskelSprite_SetAttribute(voskelSprite, VOSKEL_SPRITE_ATTR_Y, AnchoredY(y, groundOffset, scale, anchor));
}

void BattleAnimUtil_SetSpriteAnchoredPosition(ManagedSprite *sprite, s16 y, s16 groundOffset, FX_fx32 scale,
                                              u8 anchor) {
  if (!Present(sprite)) return;
  s16 x, oldY;
  // Read for X alone, since the setter takes both coordinates; the old Y is dropped.
  ManagedSprite_GetPositionXY(sprite, &x, &oldY);
  ManagedSprite_SetPositionXY(sprite, x, AnchoredY(y, groundOffset, scale, anchor));
}

}  // namespace QZ_NS
