// The camera distance tween: each frame the mode's step moves the camera by
// an even share, and the last step lands on the target exactly.
#include "e/camera_tween.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/camera.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

void Idle(CameraTween *t) { t->done = TRUE; }

// One step towards the target; a move of no frames lands at once.
void Advance(CameraTween *t) {
  if (t->frames <= 0) {
    t->current = t->target;
    t->counter = t->frames = 0;
    t->step = 2;
    t->done = TRUE;
  } else {
    t->current += t->speed;
    if (t->counter + 1 >= t->frames) {
      t->counter = t->frames;
      t->current = t->target;
      t->step = 2;
      t->done = TRUE;
    } else {
      t->counter++;
    }
  }
  Camera_SetDistance(t->current, t->camera);
}

void MoveTo(CameraTween *t, FX_fx32 target) {
  if (t->step == 0) {
    t->speed = t->frames > 0 ? (target - t->current) / t->frames : 0;
    t->target = target;
    t->step = 1;
  }
  if (t->step == 1) Advance(t);
}

void ByDelta(CameraTween *t) {
  if (t->step == 0) MoveTo(t, t->current + t->delta);
  else MoveTo(t, t->target);
}

void Back(CameraTween *t) { MoveTo(t, t->initial); }

typedef void (*TweenStep)(CameraTween *);
QZ_MACHDATA constinit TweenStep ov01_02208E0C[CAMERA_TWEEN_MODES] = {Idle, ByDelta, Back};

void Task_CameraTween(SysTask *, void *data) {
  auto *t = static_cast<CameraTween *>(data);
  if (t->mode < CAMERA_TWEEN_MODES) ov01_02208E0C[t->mode](t);
}

CameraTween *Tween(SysTask *task) { return static_cast<CameraTween *>(SysTask_GetData(task)); }

} // namespace

SysTask *ov01_021FCD2C(FieldSystem *fs, u32 heapId) {
  auto *t = static_cast<CameraTween *>(Heap_AllocAtEnd(heapId, sizeof(CameraTween)));
  if (!t) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room for a camera tween in heap %u\n", (unsigned)heapId);
    return nullptr;
  }
  std::memset(t, 0, sizeof *t);
  t->heapId = heapId;
  t->fieldSystem = fs;
  t->camera = static_cast<Camera *>(fs->camera);
  t->initial = t->current = Camera_GetDistance(t->camera);
  SysTask *task = SysTask_CreateOnMainQueue(Task_CameraTween, t, CAMERA_TWEEN_PRIORITY);
  if (!task) Heap_Free(t);
  return task;
}

void ov01_021FCD8C(SysTask *task, u32 mode, FX_fx32 delta, s32 frames) {
  CameraTween *t = Tween(task);
  t->done = FALSE;
  t->step = 0;
  t->mode = mode;
  t->delta = delta;
  t->frames = frames;
  t->counter = 0;
}

BOOL ov01_021FCD6C(SysTask *task) { return Tween(task)->done; }

void ov01_021FCD78(SysTask *task) {
  Heap_Free(SysTask_GetData(task));
  SysTask_Destroy(task);
}

} // namespace QZ_NS
