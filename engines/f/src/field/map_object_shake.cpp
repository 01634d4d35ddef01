// A map object shaken sideways or blinked, each as a field task called on
// top of the script's, so the script goes on when the effect has ended.
#include "f/map_object_shake.h"

#include <cstring>

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/math_util.h"
#include "fx/fx.h"

namespace QZ_NS {

namespace {

// The angles are in degrees, and the amplitudes are fixed-point offsets reached at the top of the
// sine.
struct ShakeRecord {
  MapObject *object;
  FX_fx32 amplitudeX;
  FX_fx32 amplitudeZ;
  u16 cyclesLeft;
  u16 angle;
  u16 angleStep;
};

struct FlickerRecord {
  MapObject *object;
  u16 togglesLeft;
  u16 interval;
  u8 frames;
  u8 hidden;
};

// The zero fill matters: a shake starts at angle 0 and a flicker starts with the object visible.
template <typename T> T *NewRecord() {
  T *record = (T *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(T));
  if (record) std::memset(record, 0, sizeof *record);
  return record;
}

}  // namespace

// Each call draws one point of the sine. A step of 90 gives 0, 90, 180 and 270 degrees, so a cycle
// takes 4 calls and two cycles take 8. The offset is set back to zero before the record is freed.
BOOL Task_ShakeMapObject(FieldTask *task) {
  ShakeRecord *r = (ShakeRecord *)FieldTask_GetEnv(task);
  const FX_fx32 s = CalcSineDegrees(r->angle);
  VEC_Vec offset = {FX_Mul(s, r->amplitudeX), 0, FX_Mul(s, r->amplitudeZ)};
  MapObject_SetSpritePosOffset(r->object, &offset);
  r->angle = (u16)(r->angle + r->angleStep);
  // The angle restarts at 0: an overshoot past 360 is dropped.
  if (r->angle >= 360) {
    r->angle = 0;
    r->cyclesLeft--;
  }
  if (r->cyclesLeft != 0) return FALSE;
  const VEC_Vec zero = {0, 0, 0};
  MapObject_SetSpritePosOffset(r->object, &zero);
  Heap_Free(r);
  return TRUE;
}

BOOL Task_FlickerMapObject(FieldTask *task) {
  FlickerRecord *r = (FlickerRecord *)FieldTask_GetEnv(task);
  MapObject_SetHidden(r->object, r->hidden);
  // Both counters are compared before they change, so each phase lasts interval + 1 calls and
  // there are toggles + 1 phases. With interval 2 and toggles 1 the object is shown for 3 calls
  // and hidden for 3.
  if (r->frames++ < r->interval) return FALSE;
  r->hidden ^= 1;
  r->frames = 0;
  if (r->togglesLeft-- != 0) return FALSE;
  Heap_Free(r);
  return TRUE;
}

// Amplitudes come in whole units and are scaled to fixed point. If the record cannot be allocated,
// no task is called and the script simply goes on.
void MapObject_Shake(FieldTask *task, MapObject *object, u32 cycles, u32 angleStep, u32 amplitudeX, u32 amplitudeZ) {
  ShakeRecord *r = NewRecord<ShakeRecord>();
  if (!r) return;
  r->object = object;
  r->amplitudeX = (FX_fx32)(u16)amplitudeX * 4096;
  r->amplitudeZ = (FX_fx32)(u16)amplitudeZ * 4096;
  r->cyclesLeft = (u16)cycles;
  r->angleStep = (u16)angleStep;
  FieldTask_InitCall(task, Task_ShakeMapObject, r);
}

void MapObject_Flicker(FieldTask *task, MapObject *object, u32 toggles, u32 interval) {
  FlickerRecord *r = NewRecord<FlickerRecord>();
  if (!r) return;
  r->object = object;
  r->togglesLeft = (u16)toggles;
  r->interval = (u16)interval;
  FieldTask_InitCall(task, Task_FlickerMapObject, r);
}

}  // namespace QZ_NS
