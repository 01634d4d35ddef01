// A task that moves the field camera's distance to its target linearly
// over some frames, by an amount or back to where it was at the start.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

namespace QZ_NS {

struct Camera;
struct FieldSystem;
struct SysTask;

enum : u32 {
  CAMERA_DISTANCE_IDLE = 0,
  CAMERA_DISTANCE_BY_AMOUNT = 1,
  CAMERA_DISTANCE_BACK = 2,
  CAMERA_DISTANCE_PRIORITY = 65535,
};

struct CameraDistanceEffect {
  u32 heapId;
  u32 state;  // 0 set up, 1 moving, 2 finished
  u32 done;
  u32 mode;
  FX_fx32 initialDistance;
  FX_fx32 amount;
  FX_fx32 targetDistance;
  u32 frames;
  FX_fx32 currentDistance;
  u32 step;
  FX_fx32 perFrame;
  FieldSystem *fieldSystem;
  Camera *camera;
};

SysTask *ov5_021F0EB0(FieldSystem *fieldSystem, u32 heapId);
void ov5_021F0F10(SysTask *task, u32 mode, FX_fx32 amount, u32 frames);
u32 ov5_021F0EF0(SysTask *task);
void ov5_021F0EFC(SysTask *task);

} // namespace QZ_NS
