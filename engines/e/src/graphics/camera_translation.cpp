// A camera glided to a view over a number of main-loop passes: distance,
// pitch and field of view set absolutely each step, the target's offset
// moved by increments that add up to the whole.
#include <cstring>

#include "e/camera.h"
#include "e/heap.h"
#include "e/sys_task.h"

namespace QZ_NS {

namespace {

// Glides a camera from its present view to a given one, using a main-queue task that runs Step
// until the count is reached. Setting a path records the start values and creates the task; each
// step interpolates from that start, and the last one stops the task, leaving the wrapper ready
// for another path. The wrapper owns its task but not the camera, which must outlive the glide.
void Stop(CameraTranslationWrapper *w) {
  if (w->task) SysTask_Destroy(w->task);
  w->task = nullptr;
  w->steps = w->step = w->active = 0;
}

// Multiplies before dividing, so k = n gives exactly the whole. The product must fit in 32 bits.
FX_fx32 Part(FX_fx32 whole, s32 k, s32 n) { return (FX_fx32)((s32)whole * k / n); }

void Step(SysTask *, void *data) {
  auto *w = static_cast<CameraTranslationWrapper *>(data);
  Camera *c = w->camera;
  const s32 k = ++w->step, n = w->steps;
  const CameraTranslationPath &a = w->start, &b = w->target;
  Camera_SetDistance(a.distance + Part(b.distance - a.distance, k, n), c);
  // Subtracting the smaller angle keeps the difference positive. The path never crosses zero: from
  // 0xF000 to 0x1000 it runs down through 0x8000.
  const u16 x = b.angleX < a.angleX ? (u16)(a.angleX - (s32)(a.angleX - b.angleX) * k / n)
                                    : (u16)(a.angleX + (s32)(b.angleX - a.angleX) * k / n);
  // Each step also sets the y and z angles to 0.
  const CameraAngle pitch = {x, 0, 0};
  Camera_SetAnglePos(&pitch, c);
  Camera_SetPerspectiveAngle((u16)(a.perspectiveAngle + ((s32)b.perspectiveAngle - a.perspectiveAngle) * k / n), c);
  const VEC_Vec d = {b.position.x - a.position.x, b.position.y - a.position.y, b.position.z - a.position.z};
  // Taking differences of running totals loses nothing to rounding: 10 in 4 steps moves 2, 3, 2,
  // 3. Increments leave room for movement from following between steps.
  const VEC_Vec inc = {Part(d.x, k, n) - Part(d.x, k - 1, n), Part(d.y, k, n) - Part(d.y, k - 1, n),
                       Part(d.z, k, n) - Part(d.z, k - 1, n)};
  Camera_OffsetLookAtPosAndTarget(&inc, c);
  if (w->step >= w->steps) Stop(w);
}

} // namespace

CameraTranslationWrapper *CreateCameraTranslationWrapper(u32 heapId, Camera *camera) {
  auto *w = static_cast<CameraTranslationWrapper *>(Heap_Alloc(heapId, sizeof(CameraTranslationWrapper)));
  if (!w) return nullptr;
  std::memset(w, 0, sizeof *w);
  w->camera = camera;
  return w;
}

void DeleteCameraTranslationWrapper(CameraTranslationWrapper *wrapper) {
  if (!wrapper) return;
  Stop(wrapper);
  Heap_Free(wrapper);
}

void SetCameraTranslationPath(CameraTranslationWrapper *wrapper, const CameraTranslationPath *target, u32 steps) {
  // Only the low byte counts, giving 1 to 255 steps, and a running glide is not replaced.
  if (wrapper->active || (u8)steps == 0) return;
  Camera *c = wrapper->camera;
  wrapper->target = *target;
  CameraTranslationPath &s = wrapper->start;
  s.angleX = Camera_GetAngle(c).x;
  s.perspectiveAngle = Camera_GetPerspectiveAngle(c);
  s.position = {0, 0, 0};
  // Positions are offsets from the followed point. Without one the start is zero, so the target
  // position is the total displacement.
  if (const VEC_Vec *followed = Camera_GetCurrentTarget(c)) {
    const VEC_Vec t = Camera_GetLookAtCamTarget(c);
    VEC_Subtract(&t, followed, &s.position);
  }
  s.distance = Camera_GetDistance(c);
  wrapper->steps = (u8)steps;
  wrapper->step = 0;
  wrapper->task = SysTask_CreateOnMainQueue(Step, wrapper, 0);
  // Without a task no step would ever end it.
  wrapper->active = wrapper->task != nullptr;
  if (!wrapper->task) wrapper->steps = 0;
}

BOOL IsCameraTranslationFinished(const CameraTranslationWrapper *wrapper) { return !wrapper->active; }

} // namespace QZ_NS
