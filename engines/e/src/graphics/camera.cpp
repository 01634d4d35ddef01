// The 3D camera. Sines and cosines come from the shared table, products are
// the rounding fixed-point multiply in the order written; the per-frame push
// allocates nothing.
#include "e/camera.h"

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"

#include "e/heap.h"
#include "e/math_util.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Keeps a camera as eye, target, distance and angle, and feeds its view and projection to the 3D
// library. Changes to angle or distance rebuild either the eye or the target from the other, while
// projection changes are sent on at once. The view is sent only by the per-frame push, which acts
// on the one camera registered through the static pointer. Before sending, the push moves the
// camera along with a followed point, optionally through a ring buffer that delays the movement.
enum : FX_fx32 { ASPECT_4_3 = 0x1555, NEAR_CLIP = 0x96000, FAR_CLIP = 0x384000, ONE = 0x1000 };

FX_fx32 Sin(u16 a) { return FX_SinIdx(a); }
FX_fx32 Cos(u16 a) { return FX_CosIdx(a); }
FX_fx32 M(FX_fx32 a, FX_fx32 b) { return FX_MulFunc(a, b); }

// The eye's offset from the target for the camera's distance and angle.
VEC_Vec Offset(const Camera *c) {
  // Angles are 16-bit with 0x10000 as a full turn. With x and y at 0 the eye sits at +d on z; y =
  // 0x4000 moves it to +d on x. A small positive x puts the eye below the target, and 0xE000,
  // which is -45 degrees, puts it above. The z angle has no effect.
  const u16 x = c->angle.x, y = c->angle.y;
  const FX_fx32 d = c->distance;
  return {M(M(Sin(y), d), Cos(x)), M(Sin((u16)-x), d), M(M(Cos(y), d), Cos(x))};
}

// Orbits: the target stays and the eye moves.
void RecalcPos(Camera *c) {
  const VEC_Vec o = Offset(c);
  VEC_Add(&o, &c->camTarget, &c->camPos);
}

// The counterpart of RecalcPos: the eye stays and the target swings round it.
void RecalcTarget(Camera *c) {
  const VEC_Vec o = Offset(c);
  VEC_Subtract(&c->camPos, &o, &c->camTarget);
}

void AddAngle(CameraAngle *a, const CameraAngle *d) {
  a->x = (u16)(a->x + d->x);
  a->y = (u16)(a->y + d->y);
  a->z = (u16)(a->z + d->z);
}

// Treats the camera as raw memory, so history is set to null without being freed; an attached
// history must be deleted before a camera is initialised again. The clip planes are 150.0 and
// 900.0.
void Reset(Camera *c, u16 perspectiveAngle) {
  c->perspectiveAngle = perspectiveAngle;
  c->fovySin = Sin(perspectiveAngle);
  c->fovyCos = Cos(perspectiveAngle);
  c->aspect = ASPECT_4_3;
  c->nearClip = NEAR_CLIP;
  c->farClip = FAR_CLIP;
  c->camUp = {0, ONE, 0};
  c->currentTarget = nullptr;
  c->followX = c->followY = c->followZ = 0;
  c->history = nullptr;
}

void Follow(const VEC_Vec *target, BOOL follow, Camera *c) {
  if (follow) Camera_SetFixedTarget(target, c);
}

// The offset a push applies for the followed point's movement.
VEC_Vec DelayedFollow(CameraHistory *h, const VEC_Vec &in) {
  if (!h || !h->active) return in;
  VEC_Vec out;
  // Until the ring has filled, movement passes straight through. With count 4 and delay 2, calls 1
  // to 3 return their own input and call 4 returns the movement of call 2. The write index starts
  // `delay` ahead of the read index and keeps that lead.
  if (!h->filled) {
    out = in;
    if (h->readIndex == h->delay) h->filled = 1;
  } else {
    out = h->entries[h->readIndex];
  }
  h->readIndex = (h->readIndex + 1) % h->count;
  h->entries[h->writeIndex] = in;
  h->writeIndex = (h->writeIndex + 1) % h->count;
  // Axes not marked for delay take this call's movement, although the ring recorded all three.
  if (!h->delayX) out.x = in.x;
  if (!h->delayY) out.y = in.y;
  if (!h->delayZ) out.z = in.z;
  return out;
}
} // namespace

QZ_MACHBSS u32 gG3dDepthBufferingMode;
QZ_MACHBSS static Camera *sCameraPtr;

// ---------------------------------------------------------------- creation

Camera *Camera_New(u32 heapId) { return static_cast<Camera *>(Heap_Alloc(heapId, sizeof(Camera))); }
void Camera_Delete(Camera *camera) { Heap_Free(camera); }
// A plain member copy: both cameras then point at the same history and followed point, so the
// history may be deleted through only one of them.
void Camera_Copy(const Camera *src, Camera *dst) { *dst = *src; }
// Stores the pointer alone. The push dereferences it, so it must be unset or replaced before that
// camera is freed.
void Camera_SetStaticPtr(Camera *camera) { sCameraPtr = camera; }
void Camera_UnsetStaticPtr(void) { sCameraPtr = nullptr; }

void Camera_PushLookAtToQVSGlb(void) {
  Camera *c = sCameraPtr;
  if (!c) return;
  if (c->currentTarget) {
    VEC_Vec delta;
    VEC_Subtract(c->currentTarget, &c->prevTargetPos, &delta);
    // Axes that aren't followed are zeroed before the delay, so the ring never holds movement for
    // them.
    if (!c->followX) delta.x = 0;
    if (!c->followY) delta.y = 0;
    if (!c->followZ) delta.z = 0;
    const VEC_Vec offset = DelayedFollow(c->history, delta);
    // Eye and target shift by the same amount, which keeps distance and angle valid.
    VEC_Add(&c->camPos, &offset, &c->camPos);
    VEC_Add(&c->camTarget, &offset, &c->camTarget);
    // Stores the full position, including axes not followed, so turning an axis on later doesn't
    // apply old movement in one jump.
    c->prevTargetPos = *c->currentTarget;
  }
  QVS_G3dGlbLookAt(&c->camPos, &c->camUp, &c->camTarget);
}

void Camera_Init_FromTargetDistanceAndAngle(const VEC_Vec *target, FX_fx32 distance, const CameraAngle *angle,
                                            u16 perspectiveAngle, u8 type, BOOL follow, Camera *camera) {
  Reset(camera, perspectiveAngle);
  camera->camTarget = *target;
  camera->distance = distance;
  camera->angle = *angle;
  // The projection comes after the distance is set because the orthographic size depends on it.
  // Follow is last since Reset clears the followed point.
  RecalcPos(camera);
  Camera_ApplyPerspectiveType(type, camera);
  Follow(target, follow, camera);
}

void Camera_Init_FromPosDistanceAndAngle(const VEC_Vec *pos, FX_fx32 distance, const CameraAngle *angle,
                                         u16 perspectiveAngle, u8 type, Camera *camera) {
  Reset(camera, perspectiveAngle);
  camera->camPos = *pos;
  camera->distance = distance;
  camera->angle = *angle;
  RecalcTarget(camera);
  Camera_ApplyPerspectiveType(type, camera);
}

void Camera_Init_FromTargetAndPos(const VEC_Vec *target, const VEC_Vec *pos, u16 perspectiveAngle, u8 type,
                                  BOOL follow, Camera *camera) {
  Reset(camera, perspectiveAngle);
  camera->camTarget = *target;
  camera->camPos = *pos;
  VEC_Vec v;
  VEC_Subtract(pos, target, &v);
  // Eye and target stay as given; distance and angle are derived for later calls that rebuild one
  // of them.
  camera->distance = VEC_Mag(&v);
  const VEC_Vec z = {0, 0, ONE}, flat = {v.x, 0, v.z}, x = {ONE, 0, 0}, side = {v.z, 0, v.y};
  camera->angle = {VEC_AngleBetween(&x, &side), VEC_AngleBetween(&z, &flat), 0};
  Camera_ApplyPerspectiveType(type, camera);
  Follow(target, follow, camera);
}

// ---------------------------------------------------------------- following

void Camera_SetFixedTarget(const VEC_Vec *point, Camera *camera) {
  // Only the address is kept, and each push reads through it, so the point must outlive the
  // following. Recording its position now makes the first push see only movement from here on.
  camera->currentTarget = point;
  camera->prevTargetPos = *point;
  camera->followX = camera->followY = camera->followZ = 1;
}

void Camera_ClearFixedTarget(Camera *camera) {
  camera->currentTarget = nullptr;
  camera->followX = camera->followY = camera->followZ = 0;
}

const VEC_Vec *Camera_GetCurrentTarget(const Camera *camera) { return camera->currentTarget; }

// Needs a followed point and does nothing without one. Bits 0, 1 and 2 of axisFlags delay x, y and
// z, so 5 delays x and z. The camera owns the result until Camera_History_Delete.
void Camera_History_New(u32 count, u32 delay, u32 axisFlags, u32 heapId, Camera *camera) {
  if (!camera->currentTarget) return;
  // A ring no longer than its delay would read entries it never wrote.
  if (count < delay + 1) {
    QJX_AssertFail();
    return;
  }
  auto *h = static_cast<CameraHistory *>(Heap_Alloc(heapId, sizeof(CameraHistory)));
  if (!h) return;
  h->entries = static_cast<VEC_Vec *>(Heap_Alloc(heapId, count * sizeof(VEC_Vec)));
  if (!h->entries) {
    Heap_Free(h);
    return;
  }
  for (u32 i = 0; i < count; i++) h->entries[i] = {0, 0, 0};
  h->count = count;
  h->readIndex = 0;
  h->writeIndex = delay;
  h->delay = delay;
  h->filled = 0;
  h->delayX = axisFlags & 1;
  h->delayY = axisFlags >> 1 & 1;
  h->delayZ = axisFlags >> 2 & 1;
  h->active = 1;
  camera->history = h;
}

void Camera_History_Delete(Camera *camera) {
  if (!camera->history) return;
  Heap_Free(camera->history->entries);
  Heap_Free(camera->history);
  camera->history = nullptr;
}

void Camera_SetHistoryUnk24(Camera *camera, BOOL flag) {
  // While inactive the ring neither advances nor records, so switching it back on resumes with the
  // old entries.
  if (camera->history) camera->history->active = flag != 0;
}

// ---------------------------------------------------------------- projection

void Camera_ApplyPerspectiveType(u8 type, Camera *camera) {
  if (type == CAMERA_PERSPECTIVE) {
    QVS_G3dGlbPerspective(camera->fovySin, camera->fovyCos, camera->aspect, camera->nearClip, camera->farClip);
    camera->perspectiveType = CAMERA_PERSPECTIVE;
  } else {
    // The tangent times the distance is the half height the perspective view would show at the
    // target. With a tangent of 0.25 and a distance of 100, h is 25 and w about 33.3. Later
    // distance changes don't resize the view until the projection is applied again.
    const FX_fx32 h = M(FX_Div(camera->fovySin, camera->fovyCos), camera->distance);
    const FX_fx32 w = M(h, camera->aspect);
    QVS_G3dGlbOrtho(h, -h, -w, w, camera->nearClip, camera->farClip);
    camera->perspectiveType = CAMERA_ORTHO;
  }
  gG3dDepthBufferingMode = 0;
}

void Camera_SetPerspectiveClippingPlane(FX_fx32 nearClip, FX_fx32 farClip, Camera *camera) {
  camera->nearClip = nearClip;
  camera->farClip = farClip;
  Camera_ApplyPerspectiveType(camera->perspectiveType, camera);
}

FX_fx32 Camera_GetPerspectiveClippingPlaneNear(const Camera *camera) { return camera->nearClip; }
FX_fx32 Camera_GetPerspectiveClippingPlaneFar(const Camera *camera) { return camera->farClip; }

void Camera_SetPerspectiveAngle(u16 angle, Camera *camera) {
  camera->perspectiveAngle = angle;
  camera->fovySin = Sin(angle);
  camera->fovyCos = Cos(angle);
  Camera_ApplyPerspectiveType(camera->perspectiveType, camera);
}

void Camera_AdjustPerspectiveAngle(u16 delta, Camera *camera) {
  // The sum wraps at 16 bits, so a decrease is passed as its two's complement: 0xFF00 subtracts
  // 0x100.
  Camera_SetPerspectiveAngle((u16)(camera->perspectiveAngle + delta), camera);
}

u16 Camera_GetPerspectiveAngle(const Camera *camera) { return camera->perspectiveAngle; }

// ---------------------------------------------------------------- the polar view

void Camera_SetAnglePos(const CameraAngle *angle, Camera *camera) {
  camera->angle = *angle;
  RecalcPos(camera);
}

void Camera_SetAngleTarget(const CameraAngle *angle, Camera *camera) {
  camera->angle = *angle;
  RecalcTarget(camera);
}

void Camera_AdjustAnglePos(const CameraAngle *delta, Camera *camera) {
  AddAngle(&camera->angle, delta);
  RecalcPos(camera);
}

void Camera_AdjustAngleTarget(const CameraAngle *delta, Camera *camera) {
  AddAngle(&camera->angle, delta);
  RecalcTarget(camera);
}

CameraAngle Camera_GetAngle(const Camera *camera) { return camera->angle; }

void Camera_SetDistance(FX_fx32 distance, Camera *camera) {
  camera->distance = distance;
  RecalcPos(camera);
}

void Camera_AdjustDistance(FX_fx32 delta, Camera *camera) {
  camera->distance += delta;
  RecalcPos(camera);
}

FX_fx32 Camera_GetDistance(const Camera *camera) { return camera->distance; }

void Camera_SetLookAtTargetAndRecalcPos(const VEC_Vec *target, Camera *camera) {
  camera->camTarget = *target;
  RecalcPos(camera);
}

// ---------------------------------------------------------------- the look-at itself

void Camera_SetLookAtCamPos(const VEC_Vec *pos, Camera *camera) { camera->camPos = *pos; }
// Distance and angle are not updated, so the next call that rebuilds the eye places it relative to
// this target.
void Camera_SetLookAtCamTarget(const VEC_Vec *target, Camera *camera) { camera->camTarget = *target; }
void Camera_SetLookAtCamUp(const VEC_Vec *up, Camera *camera) { camera->camUp = *up; }
VEC_Vec Camera_GetLookAtCamPos(const Camera *camera) { return camera->camPos; }
VEC_Vec Camera_GetLookAtCamTarget(const Camera *camera) { return camera->camTarget; }

void Camera_OffsetLookAtPosAndTarget(const VEC_Vec *offset, Camera *camera) {
  VEC_Add(&camera->camPos, offset, &camera->camPos);
  VEC_Add(&camera->camTarget, offset, &camera->camTarget);
}

} // namespace QZ_NS
