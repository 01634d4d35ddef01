// The field's camera: made from one of seventeen presets around the
// player, trailing him on the vertical axis, and a swing to the alternate
// angle and back over frames that outlives the field map.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

#include "e/camera.h"

namespace QZ_NS {

struct FieldSystem;

enum : u32 { FIELD_CAMERA_PRESETS = 17, FIELD_CAMERA_ALTERNATES = 1 };

struct FieldCameraPreset {
  FX_fx32 distance;
  CameraAngle angle;
  u16 unused;
  u8 projection;
  u8 reserved;
  u16 perspectiveAngle;
  FX_fx32 nearClip, farClip;
  VEC_Vec offset;
};
static_assert(sizeof(FieldCameraPreset) == 36);

struct FieldCameraAlternate {
  u16 pitch;
  u16 carried;
  VEC_Vec offset;
  u32 duration;
};
static_assert(sizeof(FieldCameraAlternate) == 20);

struct FieldCameraWork {
  Camera *camera;
  u8 duration;
  u8 step;
  u8 id;
  u16 endPitch;
  VEC_Vec offset;
  s32 active;
  u16 startPitch;
  u16 reverse;
  s32 presetIndex;
};

// The alternate angle in force (0 the preset's view), for the program's life.
extern u32 ov01_02209B60;

void FieldCamera_Create(const VEC_Vec *target, FieldSystem *fs, u32 type, BOOL history);
void FieldCamera_Delete(FieldSystem *fs);
FieldCameraWork *ov01_021EAC4C(u32 heapId);
void ov01_021EAC64(FieldCameraWork *work);
void ov01_021EAC6C(FieldSystem *fs, u32 type);
void ov01_021EACBC(FieldCameraWork *work, u8 id);
void ov01_021EAD8C(void *work);
u16 ov01_021EAE50(u16 from, u16 to, u32 step, u32 duration);
FX_fx32 ov01_021EAEE0(FX_fx32 total, u32 step, u32 steps);
void ov01_021EAEA4(Camera *camera, const VEC_Vec *total, u32 step, u32 steps);

} // namespace QZ_NS
