// The camera's products are taken in the order written: it changes the
// rounding, and the field's positions depend on it.
#include "f/camera.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"

#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/services.h"

namespace QZ_NS {

QZ_MACHBSS s32 gBufferMode;
QZ_MACHBSS static Camera *sActiveCamera;

enum : s32 {
  CAMERA_ASPECT_4_3 = 5461,
  CAMERA_NEAR = 614400,
  CAMERA_FAR = 3686400,
};

static FX_fx32 Sin(u16 a) { return FX_SinIdx(a); }
static FX_fx32 Cos(u16 a) { return FX_CosIdx(a); }

Camera *Camera_Alloc(u32 heapId) { return (Camera *)Heap_Alloc(heapId, sizeof(Camera)); }

// A deleted camera never stays the active one (the next view would read
// its freed record).
void Camera_Delete(Camera *camera) {
  if (camera && sActiveCamera == camera) sActiveCamera = nullptr;
  Heap_Free(camera);
}

void Camera_Copy(const Camera *src, Camera *dest) { *dest = *src; }

void Camera_SetAsActive(Camera *camera) { sActiveCamera = camera; }

void Camera_ClearActive(void) { sActiveCamera = nullptr; }

static void Camera_Init(u16 fovY, Camera *camera) {
  camera->fovY = fovY;
  camera->fovSin = Sin(fovY);
  camera->fovCos = Cos(fovY);
  camera->aspectRatio = CAMERA_ASPECT_4_3;
  camera->nearClip = CAMERA_NEAR;
  camera->farClip = CAMERA_FAR;
  camera->up = {0, 4096, 0};
  camera->trackTarget = nullptr;
  camera->trackTargetX = camera->trackTargetY = camera->trackTargetZ = 0;
  camera->history = nullptr;
}

static VEC_Vec OffsetFromAngle(const Camera *camera) {
  const FX_fx32 d = camera->distance;
  const u16 x = camera->angle.x, y = camera->angle.y;
  return {FX_Mul(FX_Mul(Sin(y), d), Cos(x)), FX_Mul(Sin((u16)-x), d), FX_Mul(FX_Mul(Cos(y), d), Cos(x))};
}

static void Camera_AdjustPositionAroundTarget(Camera *camera) {
  const VEC_Vec o = OffsetFromAngle(camera);
  camera->position = {o.x + camera->target.x, o.y + camera->target.y, o.z + camera->target.z};
}

static void Camera_AdjustTargetFromAngle(Camera *camera) {
  const VEC_Vec o = OffsetFromAngle(camera);
  camera->target = {camera->position.x - o.x, camera->position.y - o.y, camera->position.z - o.z};
}

static void Follow(const VEC_Vec *target, Camera *camera) {
  camera->trackTarget = target;
  camera->prevTargetPos = *target;
  camera->trackTargetX = camera->trackTargetY = camera->trackTargetZ = 1;
}

void Camera_InitWithTarget(const VEC_Vec *target, FX_fx32 distance, const CameraAngle *angle, u16 fovY,
                           u8 projection, BOOL follow, Camera *camera) {
  Camera_Init(fovY, camera);
  camera->target = *target;
  camera->distance = distance;
  camera->angle = *angle;
  Camera_AdjustPositionAroundTarget(camera);
  Camera_ComputeProjectionMatrix(projection, camera);
  if (follow) Follow(target, camera);
}

void Camera_InitWithPosition(const VEC_Vec *position, FX_fx32 distance, const CameraAngle *angle, u16 fovY,
                             u8 projection, Camera *camera) {
  Camera_Init(fovY, camera);
  camera->position = *position;
  camera->distance = distance;
  camera->angle = *angle;
  Camera_AdjustTargetFromAngle(camera);
  Camera_ComputeProjectionMatrix(projection, camera);
}

void Camera_InitWithTargetAndPosition(const VEC_Vec *target, const VEC_Vec *position, u16 fovY, u8 projection,
                                      BOOL follow, Camera *camera) {
  Camera_Init(fovY, camera);
  camera->target = *target;
  camera->position = *position;
  const VEC_Vec v = {position->x - target->x, position->y - target->y, position->z - target->z};
  camera->distance = VEC_Mag(&v);
  const VEC_Vec back = {0, 0, 4096}, side = {4096, 0, 0};
  const VEC_Vec flat = {v.x, 0, v.z}, tilt = {v.z, 0, v.y};
  camera->angle.y = VEC_AngleBetween(&back, &flat);
  camera->angle.x = VEC_AngleBetween(&side, &tilt);
  camera->angle.z = 0;
  Camera_ComputeProjectionMatrix(projection, camera);
  if (follow) Follow(target, camera);
}

void Camera_SetFOV(u16 fovY, Camera *camera) {
  camera->fovY = fovY;
  camera->fovSin = Sin(fovY);
  camera->fovCos = Cos(fovY);
  Camera_ComputeProjectionMatrix(camera->projection, camera);
}

void Camera_AdjustFOV(u16 delta, Camera *camera) { Camera_SetFOV((u16)(camera->fovY + delta), camera); }

void Camera_SetClipping(FX_fx32 nearClip, FX_fx32 farClip, Camera *camera) {
  camera->nearClip = nearClip;
  camera->farClip = farClip;
  Camera_ComputeProjectionMatrix(camera->projection, camera);
}

void Camera_ComputeProjectionMatrix(u8 projection, Camera *camera) {
  if (projection == 0) {
    QVS_G3dGlbPerspectiveW(camera->fovSin, camera->fovCos, camera->aspectRatio, camera->nearClip, camera->farClip,
                           4096);
    camera->projection = 0;
  } else {
    const FX_fx32 h = FX_Mul(FX_Div(camera->fovSin, camera->fovCos), camera->distance);
    const FX_fx32 w = FX_Mul(h, camera->aspectRatio);
    QVS_G3dGlbOrthoW(h, -h, -w, w, camera->nearClip, camera->farClip, 4096);
    camera->projection = 1;
  }
  gBufferMode = 0;
}

static CameraAngle AddAngles(const CameraAngle &a, const CameraAngle &b) {
  return {(u16)(a.x + b.x), (u16)(a.y + b.y), (u16)(a.z + b.z), a.padding};
}

void Camera_SetAngleAroundTarget(const CameraAngle *angle, Camera *camera) {
  camera->angle = *angle;
  Camera_AdjustPositionAroundTarget(camera);
}

void Camera_AdjustAngleAroundTarget(const CameraAngle *delta, Camera *camera) {
  camera->angle = AddAngles(camera->angle, *delta);
  Camera_AdjustPositionAroundTarget(camera);
}

void Camera_SetAngleAroundSelf(const CameraAngle *angle, Camera *camera) {
  camera->angle = *angle;
  Camera_AdjustTargetFromAngle(camera);
}

void Camera_AdjustAngleAroundSelf(const CameraAngle *delta, Camera *camera) {
  camera->angle = AddAngles(camera->angle, *delta);
  Camera_AdjustTargetFromAngle(camera);
}

void Camera_SetDistance(FX_fx32 distance, Camera *camera) {
  camera->distance = distance;
  Camera_AdjustPositionAroundTarget(camera);
}

void Camera_AdjustDistance(FX_fx32 delta, Camera *camera) {
  camera->distance += delta;
  Camera_AdjustPositionAroundTarget(camera);
}

void Camera_SetTargetAndUpdatePosition(const VEC_Vec *target, Camera *camera) {
  camera->target = *target;
  Camera_AdjustPositionAroundTarget(camera);
}

void Camera_SetTarget(const VEC_Vec *target, Camera *camera) { camera->target = *target; }

void Camera_SetPosition(const VEC_Vec *position, Camera *camera) { camera->position = *position; }

void Camera_SetUp(const VEC_Vec *up, Camera *camera) { camera->up = *up; }

void Camera_Move(const VEC_Vec *delta, Camera *camera) {
  VEC_Add(&camera->position, delta, &camera->position);
  VEC_Add(&camera->target, delta, &camera->target);
}

void Camera_TrackTarget(const VEC_Vec *target, Camera *camera) { Follow(target, camera); }

void Camera_ReleaseTarget(Camera *camera) {
  camera->trackTarget = nullptr;
  camera->trackTargetX = camera->trackTargetY = camera->trackTargetZ = 0;
}

// A second ring replaces the first, which is freed rather than lost.
void Camera_InitHistory(s32 count, u32 delay, u32 axes, u32 heapId, Camera *camera) {
  if (!camera->trackTarget) return;
  if (count < (s32)delay + 1) ErrorHandling_AssertFail();
  if (camera->history) Camera_DeleteHistory(camera);
  CameraHistory *h = (CameraHistory *)Heap_Alloc(heapId, sizeof(CameraHistory));
  if (!h) return;
  const u32 n = count > 0 ? (u32)count : 0;
  h->entries = n ? (VEC_Vec *)Heap_Alloc(heapId, n * sizeof(VEC_Vec)) : nullptr;
  if (n && !h->entries) {
    Heap_Free(h);
    return;
  }
  if (h->entries) std::memset(h->entries, 0, n * sizeof(VEC_Vec));
  h->count = count;
  h->readIndex = 0;
  h->writeIndex = (s32)delay;
  h->delay = delay;
  h->started = 0;
  h->delayX = axes & 1;
  h->delayY = (axes >> 1) & 1;
  h->delayZ = (axes >> 2) & 1;
  camera->history = h;
}

void Camera_DeleteHistory(Camera *camera) {
  if (!camera->history) return;
  if (camera->history->entries) Heap_Free(camera->history->entries);
  Heap_Free(camera->history);
  camera->history = nullptr;
}

u16 Camera_GetFOV(const Camera *camera) { return camera->fovY; }
FX_fx32 Camera_GetDistance(const Camera *camera) { return camera->distance; }
CameraAngle Camera_GetAngle(const Camera *camera) { return camera->angle; }
VEC_Vec Camera_GetTarget(const Camera *camera) { return camera->target; }
VEC_Vec Camera_GetPosition(const Camera *camera) { return camera->position; }

static VEC_Vec Camera_UpdateHistory(CameraHistory *h, const VEC_Vec &m) {
  if (!h || h->count <= 0 || !h->entries) return m;
  VEC_Vec out;
  if (h->started) {
    out = h->entries[h->readIndex];
  } else {
    out = m;
    if (h->readIndex == (s32)h->delay) h->started = 1;
  }
  h->readIndex = (h->readIndex + 1) % h->count;
  h->entries[h->writeIndex % h->count] = m;
  h->writeIndex = (h->writeIndex + 1) % h->count;
  if (!h->delayX) out.x = m.x;
  if (!h->delayY) out.y = m.y;
  if (!h->delayZ) out.z = m.z;
  return out;
}

static void FollowTarget(Camera *camera) {
  VEC_Vec m = {camera->trackTarget->x - camera->prevTargetPos.x, camera->trackTarget->y - camera->prevTargetPos.y,
               camera->trackTarget->z - camera->prevTargetPos.z};
  if (!camera->trackTargetX) m.x = 0;
  if (!camera->trackTargetY) m.y = 0;
  if (!camera->trackTargetZ) m.z = 0;
  const VEC_Vec moved = Camera_UpdateHistory(camera->history, m);
  Camera_Move(&moved, camera);
  camera->prevTargetPos = *camera->trackTarget;
}

void Camera_ComputeViewMatrix(void) {
  Camera *camera = sActiveCamera;
  if (!camera) return;
  if (camera->trackTarget) FollowTarget(camera);
  QVS_G3dGlbLookAt(&camera->position, &camera->up, &camera->target);
}

void Camera_ComputeViewMatrixWithRoll(void) {
  Camera *camera = sActiveCamera;
  if (!camera) return;
  if (!camera->trackTarget) {
    QVS_G3dGlbLookAt(&camera->position, &camera->up, &camera->target);
    return;
  }
  FollowTarget(camera);
  const VEC_Vec *t = camera->trackTarget;
  const CameraAngle a = camera->angle;
  const VEC_Vec eye = {camera->position.x, camera->position.y,
                       t->z + FX_Mul(FX_Mul(Cos(a.y), camera->distance), Cos(a.x))};
  const VEC_Vec up = {camera->up.x + FX_Mul(Sin(a.z), Cos(a.y)), camera->up.y + Cos(a.z),
                      camera->up.z - FX_Mul(Sin(a.z), Sin(a.y))};
  QVS_G3dGlbLookAt(&eye, &up, t);
}

} // namespace QZ_NS
