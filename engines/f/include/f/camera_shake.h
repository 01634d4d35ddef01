// The field camera shaken from side to side: a copy of the field camera
// made active for the swings, whose target swings about the field
// camera's and which hands control back at the end. The brief jolt and
// the long quake are field tasks called over the running one.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

#include "f/camera.h"

namespace QZ_NS {

struct FieldTask;

// A value moved linearly from start by delta over `frames` frames (20.12).
struct LinearInterp {
  FX_fx32 current;
  FX_fx32 start;
  FX_fx32 delta;
  FX_fx32 frames;
};

enum : u32 {
  CAMERA_SHAKE_DONE = 5,  // the state when created and when finished
};

struct CameraShake {
  Camera *camera;
  Camera *fieldCamera;
  LinearInterp x, y;
  VEC_Vec trackedTarget;
  VEC_Vec baseTarget;
  u32 state;
  s32 frame;
  s32 cycles;
};

void ov6_0223FD0C(LinearInterp *interp, FX_fx32 start, FX_fx32 end, FX_fx32 frames);
// True once `frame` has reached the interpolator's frames.
BOOL ov6_0223FD18(LinearInterp *interp, FX_fx32 frame);

// Null when the heap has no room.
CameraShake *ov6_0223FDE4(u32 heapId);
void ov6_0223FE08(CameraShake *shake);
void ov6_0223FE1C(CameraShake *shake, FX_fx32 xAmplitude, FX_fx32 yAmplitude, s32 framesPerHalfSwing, s32 cycles,
                  Camera *fieldCamera);
void ov6_0223FE9C(CameraShake *shake);
BOOL ov6_0223FF6C(const CameraShake *shake);
s32 ov6_0223FFF4(const CameraShake *shake);
FX_fx32 ov6_0223FFF8(const CameraShake *shake);
void ov6_0223FFFC(CameraShake *shake, FX_fx32 amplitude);

// The brief jolt and the long quake over `task`.
void ov6_0223E384(FieldTask *task);
void ov6_0223E4EC(FieldTask *task);

} // namespace QZ_NS
