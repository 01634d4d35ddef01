// The field camera: a type's distance, angles, field of view, projection
// and clipping around the followed target, with the position history that
// lets the normal field map's camera trail the player.
#include "f/field_camera.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_system.h"

namespace QZ_NS {

QZ_MACHDATA static FieldCameraType sCameraTypes[FIELD_CAMERA_TYPES];
QZ_ASSET(QZ_GAME_CODE, "field_camera_sCameraTypes", sCameraTypes, "s32,u16*4,u8*2,u16,s32*2")

namespace {

enum : u32 {
  HISTORY_COUNT = 7,
  HISTORY_DELAY = 6,
  HISTORY_AXES = 2,
};

} // namespace

// The type comes from the save and the map header: past the table it
// would read beyond it, so it reads as type 0 with one line.
const FieldCameraType *FieldCamera_GetType(u32 cameraType) {
  if (cameraType < FIELD_CAMERA_TYPES) return &sCameraTypes[cameraType];
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": camera type %u is past the table; type 0 is used\n", cameraType);
  return &sCameraTypes[0];
}

void FieldCamera_Create(const VEC_Vec *targetPosition, FieldSystem *fieldSystem, u32 cameraType, BOOL withHistory) {
  const FieldCameraType *type = FieldCamera_GetType(cameraType);
  auto *camera = Camera_Alloc(HEAP_FIELD_MAP);
  fieldSystem->camera = camera;
  if (!camera) return;
  Camera_InitWithTarget(targetPosition, type->distance, &type->angle, type->fieldOfView, type->projection, TRUE, camera);
  Camera_SetAsActive(camera);
  Camera_SetClipping(type->nearClip, type->farClip, camera);
  if (withHistory) Camera_InitHistory(HISTORY_COUNT, HISTORY_DELAY, HISTORY_AXES, HEAP_FIELD_MAP, camera);
}

void FieldCamera_Delete(FieldSystem *fieldSystem) {
  auto *camera = (Camera *)fieldSystem->camera;
  Camera_ClearActive();
  if (!camera) return;
  Camera_DeleteHistory(camera);
  Camera_Delete(camera);
  fieldSystem->camera = nullptr;
}

} // namespace QZ_NS
