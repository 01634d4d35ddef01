// The field's trail effect: each frame the picture is captured into a
// VRAM bank blended with the bank's previous capture, and the main screen
// shows that bank as a bitmap.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SysTask;

struct ScreenCaptureParams {
  u32 displayMode, bgMode, bg0As3D;
  u32 captureSize, captureMode, sourceA, sourceB, destination;
  u32 weightA, weightB;  // out of 16: the new picture's and the previous capture's
  u32 heapId;
};

struct ScreenCaptureTask {
  u32 lcdcBanks;  // the banks the LCDC had before the start
  ScreenCaptureParams params;
  u32 ready;  // set once a vertical blank has switched the display
  SysTask *task;
};
static_assert(sizeof(ScreenCaptureTask) <= 64);

struct ScreenCaptureHolder {
  ScreenCaptureTask *env;
  u32 reserved;
};

ScreenCaptureHolder *ov01_021F467C(u32 weightA, u32 weightB);
ScreenCaptureTask *ov01_021F4464(const ScreenCaptureParams *params);
void ov01_021F46DC(ScreenCaptureHolder *holder);
void ov01_021F44B4(ScreenCaptureHolder *holder, u32 displayMode, u32 bgMode, u32 bg0As3D);

} // namespace QZ_NS
