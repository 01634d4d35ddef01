// The field map's camera: made from one of the camera types when the map
// starts, following the player, and deleted when it ends.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

#include "f/camera.h"

namespace QZ_NS {

struct FieldSystem;

enum : u32 { FIELD_CAMERA_TYPES = 17 };

// One camera type as the ROM holds it (24 bytes).
struct FieldCameraType {
  FX_fx32 distance;
  CameraAngle angle;  // its padding word is not read
  u8 projection;
  u8 unused13;
  u16 fieldOfView;
  FX_fx32 nearClip;
  FX_fx32 farClip;
};

// The type `cameraType` names; one past the table reads as type 0.
const FieldCameraType *FieldCamera_GetType(u32 cameraType);
void FieldCamera_Create(const VEC_Vec *targetPosition, FieldSystem *fieldSystem, u32 cameraType, BOOL withHistory);
void FieldCamera_Delete(FieldSystem *fieldSystem);

} // namespace QZ_NS
