// The camera distance task of the fly and warp scenes.
#include "f/camera_distance_effect.h"

#include <cstring>

#include "f/camera.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

enum : u32 { SET_UP = 0, MOVING = 1, FINISHED = 2 };

void Move(CameraDistanceEffect *e) {
  e->currentDistance += e->perFrame;
  e->step++;
  // The division in Start drops its remainder, so the last step sets the target outright. A change
  // of 100 over 8 frames moves 12 at a time and would stop at 96 without this.
  if (e->step >= e->frames) {
    e->step = e->frames;
    e->currentDistance = e->targetDistance;
    e->state = FINISHED;
    e->done = 1;
  }
  Camera_SetDistance(e->currentDistance, e->camera);
}

// A move over 0 frames lands on its target in its first step.
void Start(CameraDistanceEffect *e, FX_fx32 change, FX_fx32 target) {
  e->perFrame = change / (FX_fx32)(e->frames ? e->frames : 1);
  e->targetDistance = target;
  e->state = MOVING;
}

// An order is set up and makes its first move in the same call. By amount is relative to the
// current distance, while back ignores the amount and heads for the distance read at creation.
void Step(SysTask *, void *param) {
  auto *e = (CameraDistanceEffect *)param;
  switch (e->mode) {
  case CAMERA_DISTANCE_IDLE: e->done = 1; return;
  case CAMERA_DISTANCE_BY_AMOUNT:
    if (e->state == SET_UP) Start(e, e->amount, e->currentDistance + e->amount);
    break;
  case CAMERA_DISTANCE_BACK:
    if (e->state == SET_UP) Start(e, e->initialDistance - e->currentDistance, e->initialDistance);
    break;
  default: return;
  }
  if (e->state == MOVING) Move(e);
}

} // namespace

// Returns the task as the handle for the calls below, or null if the memory or the task could not
// be had.
SysTask *ov5_021F0EB0(FieldSystem *fieldSystem, u32 heapId) {
  auto *e = (CameraDistanceEffect *)Heap_AllocAtEnd(heapId, sizeof(CameraDistanceEffect));
  if (!e) return nullptr;
  std::memset(e, 0, sizeof *e);
  e->heapId = heapId;
  e->fieldSystem = fieldSystem;
  e->camera = (Camera *)fieldSystem->camera;
  e->initialDistance = e->currentDistance = Camera_GetDistance(e->camera);
  SysTask *task = SysTask_Start(Step, e, CAMERA_DISTANCE_PRIORITY);
  if (!task) Heap_Free(e);
  return task;
}

// Going back to SET_UP makes the next step work out a new move. The current and initial distances
// are kept, so a back order starts from where the last move left off.
void ov5_021F0F10(SysTask *task, u32 mode, FX_fx32 amount, u32 frames) {
  auto *e = (CameraDistanceEffect *)SysTask_GetParam(task);
  e->mode = mode;
  e->amount = amount;
  e->frames = frames;
  e->state = SET_UP;
  e->done = 0;
  e->step = 0;
}

u32 ov5_021F0EF0(SysTask *task) { return ((CameraDistanceEffect *)SysTask_GetParam(task))->done; }

// The task must not be used after this. The camera keeps its last distance.
void ov5_021F0EFC(SysTask *task) {
  Heap_Free(SysTask_GetParam(task));
  SysTask_Done(task);
}

} // namespace QZ_NS
