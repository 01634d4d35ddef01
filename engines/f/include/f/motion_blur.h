// The main screen as a feedback picture: each frame the display capture
// blends the new picture with the last captured one into a VRAM bank that
// the display shows directly, so moving things leave trails. The field's
// set-up of it shows the 3D picture through bank C.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SysTask;

struct MotionBlurParams {
  s32 displayMode;  // 2, 6, 10, 14 show bank A, B, C, D
  s32 bgMode;
  s32 bg0Mode;
  s32 captureSize;
  s32 captureMode;
  s32 captureSourceA;
  s32 captureSourceB;
  s32 captureDestination;
  s32 blendA;  // sixteenths of the new picture
  s32 blendB;  // sixteenths of the last one
  s32 heapId;
};

struct MotionBlur {
  u32 savedLcdcBank;
  MotionBlurParams params;
  BOOL ready;
  SysTask *task;
  SysTask *setUpTask;  // due after the next vertical blank, until it ran
};

struct FieldMotionBlur {
  MotionBlur *blur;
};

MotionBlur *MotionBlur_New(const MotionBlurParams *params);
void MotionBlur_Delete(MotionBlur **blur, int displayMode, int bgMode, int bg0Mode);
FieldMotionBlur *FieldMotionBlur_Start(int blendA, int blendB);
void FieldMotionBlur_Stop(FieldMotionBlur **fieldBlur);

}  // namespace QZ_NS
