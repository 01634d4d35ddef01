// The small motion records the per-move animation routines step once a
// frame: lerps of a position, a value and a scale, revolutions, the
// parabolic jump, the shake, the afterimage trail and the blend fade. An
// update returns 1 while it moved and 0, changing nothing, once over.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

namespace QZ_NS {

struct ManagedSprite;
struct VoskelSprite;
struct SysTask;

// One record for every XY variant; the words' meaning is the variant's.
struct XYTransformContext {
  s16 x;
  s16 y;
  s32 data[8];
};
typedef XYTransformContext PosLerpContext;
typedef XYTransformContext RevolutionContext;
typedef XYTransformContext ScaleLerpContext;
typedef XYTransformContext ShakeContext;

// Word 0 the value, 1 the frames left, then the variant's step words.
struct ValueLerpContext {
  s32 data[5];
};

typedef BOOL (*XYTransformUpdate)(XYTransformContext *context);

enum : u32 { AFTERIMAGE_SPRITES = 4 };

struct Afterimage {
  s16 baseX;
  s16 baseY;
  XYTransformContext contexts[AFTERIMAGE_SPRITES];
  XYTransformUpdate update;
  ManagedSprite *sprites[AFTERIMAGE_SPRITES];
  u16 delay;
  u16 delayCounter;
  u8 count;
  u8 activeCount;
  u8 applyScale;
};

// X is the first blend coefficient, Y the second.
struct AlphaFadeContext {
  PosLerpContext lerp;
  s32 done;
  // The port's: the fade's task while it runs, so its owner can stop it.
  SysTask *task;
};

FX_fx32 BattleAnimMath_GetStepSize(FX_fx32 start, FX_fx32 end, s32 frames);
int BattleAnimUtil_GetRequiredSteps(FX_fx32 start, FX_fx32 end, FX_fx32 step);
BOOL BattleAnimUtil_StepValue(s32 *value, s32 target, s32 step);

void PosLerpContext_Init(PosLerpContext *context, s16 startX, s16 endX, s16 startY, s16 endY, u16 frames);
void RevolutionContext_Init(RevolutionContext *context, u16 startAngleX, u16 endAngleX, u16 startAngleY,
                            u16 endAngleY, FX_fx32 radiusX, FX_fx32 radiusY, s32 frames);
void RevolutionContext_InitWithStepSize(RevolutionContext *context, u16 startAngleX, u16 endAngleX, u16 startAngleY,
                                        u16 endAngleY, FX_fx32 radiusX, FX_fx32 radiusY, s16 stepSize);
void RevolutionContext_InitOvalRevolutions(RevolutionContext *context, u32 revolutions, u32 framesPerRevolution);
void XYTransformContext_InitParabolic(XYTransformContext *pos, XYTransformContext *arc, s16 startX, s16 endX,
                                      s16 startY, s16 endY, u16 frames, FX_fx32 height);
void ValueLerpContext_Init(ValueLerpContext *context, s32 start, s32 end, s32 frames);
void ValueLerpContext_InitFX32(ValueLerpContext *context, s16 start, s16 end, s32 frames);
void ValueLerpContext_InitSinusoidal(ValueLerpContext *context, u16 startAngle, u16 endAngle, FX_fx32 amplitude,
                                     u32 frames);
void ScaleLerpContext_Init(ScaleLerpContext *context, s16 start, s16 base, s16 end, s32 frames);
void ScaleLerpContext_InitXY(ScaleLerpContext *context, s16 startX, s16 endX, s16 startY, s16 endY, s16 base,
                             s32 frames);
void ShakeContext_Init(ShakeContext *context, s16 extentX, s16 extentY, s32 interval, s32 cycles);
void Afterimage_Init(Afterimage *afterimage, const XYTransformContext *source, XYTransformUpdate update, s16 x, s16 y,
                     u16 delay, u8 count, u8 applyScale, ManagedSprite *sprite0, ManagedSprite *sprite1,
                     ManagedSprite *sprite2, ManagedSprite *sprite3);
void AlphaFadeContext_Init(AlphaFadeContext *context, s16 startEva, s16 endEva, s16 startEvb, s16 endEvb, u16 frames);

BOOL PosLerpContext_Update(PosLerpContext *context);
BOOL RevolutionContext_Update(RevolutionContext *context);
BOOL ValueLerpContext_Update(ValueLerpContext *context);
BOOL ValueLerpContext_UpdateFX32(ValueLerpContext *context);
BOOL ValueLerpContext_UpdateSinusoidal(ValueLerpContext *context);
BOOL ScaleLerpContext_Update(ScaleLerpContext *context);
BOOL ScaleLerpContext_UpdateXY(ScaleLerpContext *context);
BOOL ShakeContext_Update(ShakeContext *context);
BOOL XYTransformContext_UpdateParabolic(XYTransformContext *pos, XYTransformContext *arc);
BOOL Afterimage_Update(Afterimage *afterimage);
BOOL AlphaFadeContext_IsDone(const AlphaFadeContext *context);
// Ends the fade's task, if it runs, before its block is freed.
void AlphaFadeContext_Stop(AlphaFadeContext *context);

void XYTransformContext_ApplyPosOffsetToSprite(const XYTransformContext *context, ManagedSprite *sprite, s16 baseX,
                                               s16 baseY);
void XYTransformContext_ApplyPosOffsetToVren(const XYTransformContext *context, VoskelSprite *voskelSprite, s16 baseX,
                                             s16 baseY);
void ScaleLerpContext_GetAffineScale(const ScaleLerpContext *context, float *scaleX, float *scaleY);
void ScaleLerpContext_ApplyToSprite(const ScaleLerpContext *context, ManagedSprite *sprite);
void ScaleLerpContext_ApplyToVren(const ScaleLerpContext *context, VoskelSprite *voskelSprite);

BOOL PosLerpContext_UpdateAndApplyToSprite(PosLerpContext *context, ManagedSprite *sprite);
BOOL PosLerpContext_UpdateAndApplyToVren(PosLerpContext *context, VoskelSprite *voskelSprite);
BOOL RevolutionContext_UpdateAndApplyToSprite(RevolutionContext *context, s16 baseX, s16 baseY, ManagedSprite *sprite);
BOOL RevolutionContext_UpdateAndApplyToVren(RevolutionContext *context, s16 baseX, s16 baseY,
                                            VoskelSprite *voskelSprite);
BOOL ShakeContext_UpdateAndApplyToVren(ShakeContext *context, s16 baseX, s16 baseY, VoskelSprite *voskelSprite);
BOOL XYTransformContext_UpdateAndApplyParabolic(XYTransformContext *pos, XYTransformContext *arc,
                                                ManagedSprite *sprite);
BOOL ScaleLerpContext_UpdateAndApplyToSprite(ScaleLerpContext *context, ManagedSprite *sprite);
BOOL ScaleLerpContext_UpdateAndApplyToVren(ScaleLerpContext *context, VoskelSprite *voskelSprite);
BOOL ScaleLerpContext_UpdateXYAndApplyToVren(ScaleLerpContext *context, VoskelSprite *voskelSprite);

// How far a scaled 80-pixel-high picture's feet rise; `scale` is a scale
// lerp's Y accumulator (0x100000 is 100 %). `y` is not used.
int BattleAnimUtil_GetGroundAnchoredScaleOffset(s16 y, s16 groundOffset, FX_fx32 scale);
void BattleAnimUtil_SetVoskelSpriteAnchoredPosition(VoskelSprite *voskelSprite, s16 y, s16 groundOffset,
                                                    FX_fx32 scale, u8 anchor);
void BattleAnimUtil_SetSpriteAnchoredPosition(ManagedSprite *sprite, s16 y, s16 groundOffset, FX_fx32 scale,
                                              u8 anchor);

}  // namespace QZ_NS
