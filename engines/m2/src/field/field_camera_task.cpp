// Field camera jobs over frames.
#include "m2/field_camera_task.h"

#include <cmath>
#include <cstring>

#include "fx/fx_trig.h"
#include "m2/field_camera.h"
#include "m2/fieldmap.h"
#include "m2/heap.h"
#include "m2/math.h"

namespace QZ_NS {

namespace {

// A frame count of 0 would divide by zero: such a job takes one frame.
u32 AtLeastOne(u32 frames) { return frames ? frames : 1; }

// Fixed point with 12 fraction bits, halves rounded away from zero.
FX_fx32 RoundFx(float v) {
  v *= 4096.0f;
  // The cast cuts towards zero, so the half is added away from zero: 1.5 gives 6144, and -0.0002
  // gives -0.8192, then -1.3192, then -1.
  return (FX_fx32)(v > 0 ? v + 0.5f : v - 0.5f);
}

// Work block of the zoom TCBs. ZoomJobCreate allocates it and ZoomStep frees it on the last call;
// nobody else may keep the pointer.
struct ZoomJob {
  Field *field;
  u16 counter;
  u16 frames;
  FX_fx32 start;
  FX_fx32 target;
};
// With 8-byte pointers the members take 20 bytes, padded to 24, so one more 4-byte member still
// fits.
static_assert(sizeof(ZoomJob) <= 24, "the zoom job work block");

// Relies on the counter starting at 0, which ZoomJobCreate leaves to the allocation. With 4 frames
// there are five writes, at t = 0, 0.25, 0.5, 0.75 and 1, and the fifth call removes the job.
void ZoomStep(QJL_TCB *tcb, ZoomJob *job, BOOL easeOut) {
  if (job->counter <= job->frames) {
    float t = (float)job->counter / (float)job->frames;
    // The root moves quickly at first and slowly at the end: a quarter of the time covers half the
    // way. 0 and 1 stay as they are, so both ends are still met.
    if (easeOut) t = FieldAnimationCurve_Sqrt(t);
    const float z = (1.0f - t) * ((float)job->start / 4096.0f) + t * ((float)job->target / 4096.0f);
    FieldCamera_CoordsSetZoom(Field_GetCameraSystem(job->field), RoundFx(z));
  }
  if (++job->counter > job->frames) {
    // The job is gone after this line, so nothing below may read it.
    QJL_HeapFree(job);
    QJL_TCBRemove(tcb);
  }
}

void FieldCameraZoomTCB_LinearCallback(QJL_TCB *tcb, void *work) { ZoomStep(tcb, (ZoomJob *)work, FALSE); }
void FieldCameraZoomTCB_Callback(QJL_TCB *tcb, void *work) { ZoomStep(tcb, (ZoomJob *)work, TRUE); }

// The change is relative, and the start is read here at creation, not on the first run. A zoom
// altered between the two is overwritten by the first step.
QJL_TCB *ZoomJobCreate(Field *field, u16 frames, FX_fx32 change, QJL_TCBFunc func) {
  ZoomJob *job = (ZoomJob *)QJL_HeapAlloc((HeapID)(Field_GetHeapID(field) | HEAPID_TAIL), sizeof(ZoomJob), TRUE);
  job->field = field;
  job->frames = (u16)AtLeastOne(frames);
  job->start = FieldCamera_CoordsGetZoom(Field_GetCameraSystem(field));
  job->target = job->start + change;
  return QJL_TCBMgrAddTask(Field_GetTCBMgr(field), func, job, 0);
}

// Writes happen in target-relative mode; the mode found is put back after.
u32 EnterTargetRel(FieldCamera *c) {
  // The caller must hand the returned mode back to FieldCamera_ChangeTransformType after its
  // writes.
  const u32 saved = FieldCamera_GetTransformType(c);
  FieldCamera_ChangeTransformType(c, FIELD_CAMERA_TARGET_REL);
  return saved;
}

// State 0 records the start on the first run, state 1 moves.
struct ZoomMove {
  Field *field;
  u8 state;
  u16 counter;
  u16 frames;
  FX_fx32 start;
  FX_fx32 target;
};

enum : u32 { ANGLE_YAW = 0, ANGLE_PITCH = 1 };

// Serves yaw and pitch alike; kind picks the getter and the setter.
struct AngleMove {
  Field *field;
  FieldCamera *camera;
  u32 kind;
  u8 state;
  u16 counter;
  u16 frames;
  u32 start;  // one of the two may lie a wrap above 65535
  u32 target;
};

// Keeps savedType in the task because target-relative mode is held for the whole move, not just
// around each write.
struct TargetMove {
  u8 state;
  Field *field;
  u16 counter;
  u16 frames;
  VEC_Vec start, end, delta;
  u32 savedType;
};

struct TargetOffsMove {
  u8 state;
  Field *field;
  u32 counter;
  u32 frames;
  VEC_Vec start, end;
};

// The states run in this order, one way; DONE is handled by the default branch, which ends the
// task.
enum : u32 { SHAKE_FINISH_DELAY = 0, SHAKE_WAIT_DELAY = 1, SHAKE_RUN = 2, SHAKE_DONE = 3 };

struct ShakeTask {
  Field *field;
  FieldCamera *camera;
  u32 state;
  // The task's own copy: the callback counts its fields down, and the caller's parameters stay
  // unchanged.
  FieldCameraShakeParam p;
  // What the camera followed before the shake; may be null.
  const VEC_Vec *bind;
};

FieldTask *AngleMoveCreate(Field *field, u16 frames, u32 target, u32 kind) {
  FieldTask *task = FieldTask_Create(Field_GetHeapID(field), sizeof(AngleMove), FieldCameraMoveTaskAngle_Callback);
  AngleMove *m = (AngleMove *)FieldTask_GetData(task);
  m->field = field;
  m->camera = Field_GetCameraSystem(field);
  m->kind = kind;
  m->frames = (u16)AtLeastOne(frames);
  // Cut to 16 bits so both angles lie in 0 to 65535, which the wrap test in CalcStartValues takes
  // for granted.
  m->target = (u16)target;
  return task;
}

// Lifts the smaller angle by a full turn when the direct way is longer than half a turn. From
// 65000 to 500 the target becomes 66036, so the move covers 1036 steps instead of 64500. At
// exactly 32768 apart neither is lifted.
void FieldCameraMoveTaskAngle_CalcStartValues(AngleMove *m) {
  const u32 c = m->kind == ANGLE_YAW ? FieldCamera_CoordsGetYaw(m->camera) : FieldCamera_CoordsGetPitch(m->camera);
  const u32 a = m->target;
  m->start = c;
  if (c < a && a - c > 32768) m->start = c + 65536;
  else if (c > a && c - a > 32768) m->target = a + 65536;
}

u32 FieldCameraMoveTaskAngle_Calc(AngleMove *m) {
  m->counter++;
  if (m->counter <= m->frames) {
    float t = (float)m->counter / (float)m->frames;
    // Eases in and out: 0.25 becomes 0.15625, 0.5 stays 0.5, and both ends keep their values.
    t = t * t * (3.0f - 2.0f * t);
    // Goes through u32 first because the value may exceed 65535, and such a float cannot be
    // converted to u16 directly. The second cast takes off the extra turn: 66036 becomes 500.
    const u16 angle = (u16)(u32)((1.0f - t) * (float)m->start + t * (float)m->target);
    const u32 saved = EnterTargetRel(m->camera);
    if (m->kind == ANGLE_YAW) FieldCamera_CoordsSetYaw(m->camera, angle);
    else FieldCamera_CoordsSetPitch(m->camera, angle);
    FieldCamera_ChangeTransformType(m->camera, saved);
  }
  return m->counter >= m->frames;
}

} // namespace

float FieldAnimationCurve_Sqrt(float t) { return std::sqrt(t); }

QJL_TCB *FieldCameraZoomTCB_CreateLinear(Field *field, u16 frames, FX_fx32 zoomChange) {
  return ZoomJobCreate(field, frames, zoomChange, FieldCameraZoomTCB_LinearCallback);
}

QJL_TCB *FieldCameraZoomTCB_Create(Field *field, u16 frames, FX_fx32 zoomChange) {
  return ZoomJobCreate(field, frames, zoomChange, FieldCameraZoomTCB_Callback);
}

// Takes the zoom to arrive at, unlike the TCB versions, which take a change.
FieldTask *FieldCameraMoveTaskZoom_Create(Field *field, u16 frames, FX_fx32 targetZoom) {
  FieldTask *task = FieldTask_Create(Field_GetHeapID(field), sizeof(ZoomMove), FieldCameraMoveTaskZoom_Calc);
  ZoomMove *m = (ZoomMove *)FieldTask_GetData(task);
  m->field = field;
  m->frames = (u16)AtLeastOne(frames);
  m->target = targetZoom;
  return task;
}

u32 FieldCameraMoveTaskZoom_Calc(void *data) {
  ZoomMove *m = (ZoomMove *)data;
  FieldCamera *camera = Field_GetCameraSystem(m->field);
  // The start is read on the first run, so camera changes made after creation still count. That
  // run moves nothing: a move of N frames takes N + 1 runs.
  if (m->state == 0) {
    m->start = FieldCamera_CoordsGetZoom(camera);
    m->state = 1;
    return 0;
  }
  m->counter++;
  const float t = (float)m->counter / (float)m->frames;
  const u32 saved = EnterTargetRel(camera);
  FieldCamera_CoordsSetZoom(camera, RoundFx((1.0f - t) * ((float)m->start / 4096.0f) + t * ((float)m->target / 4096.0f)));
  FieldCamera_ChangeTransformType(camera, saved);
  // Nonzero reports the move as finished, 0 asks for another run.
  return m->counter >= m->frames;
}

FieldTask *FieldCameraMoveTaskYaw_Callback(Field *field, u16 frames, u32 targetYaw) {
  return AngleMoveCreate(field, frames, targetYaw, ANGLE_YAW);
}

FieldTask *FieldCameraMoveTaskPitch_Callback(Field *field, u16 frames, u32 targetPitch) {
  return AngleMoveCreate(field, frames, targetPitch, ANGLE_PITCH);
}

u32 FieldCameraMoveTaskAngle_Callback(void *data) {
  AngleMove *m = (AngleMove *)data;
  if (m->state == 0) {
    FieldCameraMoveTaskAngle_CalcStartValues(m);
    m->state = 1;
    return 0;
  }
  return FieldCameraMoveTaskAngle_Calc(m);
}

// Both vectors are copied, so the caller's may be temporary. The start is fixed here and is not
// read from the camera later.
FieldTask *FieldCameraMoveTaskTarget_Create(Field *field, u16 frames, const VEC_Vec *start, const VEC_Vec *end) {
  FieldTask *task = FieldTask_Create(Field_GetHeapID(field), sizeof(TargetMove), FieldCameraMoveTaskTarget_Callback);
  TargetMove *m = (TargetMove *)FieldTask_GetData(task);
  m->field = field;
  m->frames = (u16)AtLeastOne(frames);
  m->start = *start;
  m->end = *end;
  VEC_Subtract(end, start, &m->delta);
  return task;
}

u32 FieldCameraMoveTaskTarget_Callback(void *data) {
  TargetMove *m = (TargetMove *)data;
  FieldCamera *camera = Field_GetCameraSystem(m->field);
  if (m->state == 0) {
    m->savedType = FieldCamera_GetTransformType(camera);
    FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_TARGET_REL);
    m->state = 1;
    return 0;
  }
  m->counter++;
  // The fraction has 12 bits: 1 of 3 frames gives 1365, and the last frame gives exactly 4096, so
  // start plus delta meets the end.
  const FX_fx32 f = RoundFx((float)m->counter / (float)m->frames);
  VEC_Vec target;
  VEC_MultAdd(f, &m->delta, &m->start, &target);
  FieldCamera_CoordsSetTarget(camera, &target);
  if (m->counter < m->frames) return 0;
  // Undone on the last run only; a task dropped earlier would leave the camera in target-relative
  // mode.
  FieldCamera_ChangeTransformType(camera, m->savedType);
  return 1;
}

FieldTask *FieldCameraMoveTaskTargetOffs_Create(Field *field, u32 frames, const VEC_Vec *endOffset) {
  FieldTask *task =
      FieldTask_Create(Field_GetHeapID(field), sizeof(TargetOffsMove), FieldCameraTargetMoveTaskTargetOffs_Callback);
  TargetOffsMove *m = (TargetOffsMove *)FieldTask_GetData(task);
  m->field = field;
  m->frames = AtLeastOne(frames);
  m->end = *endOffset;
  return task;
}

u32 FieldCameraTargetMoveTaskTargetOffs_Callback(void *data) {
  TargetOffsMove *m = (TargetOffsMove *)data;
  FieldCamera *camera = Field_GetCameraSystem(m->field);
  if (m->state == 0) {
    FieldCamera_CoordsGetTargetOffset(camera, &m->start);
    m->state = 1;
    return 0;
  }
  m->counter++;
  const FX_fx32 f = RoundFx((float)m->counter / (float)m->frames);
  VEC_Vec a, b, offset;
  // The weights add up to 4096. On the last frame the start counts 0 and the end 4096, so the
  // offset arrives exactly.
  vecfx_mul(&m->start, 4096 - f, &a);
  vecfx_mul(&m->end, f, &b);
  VEC_Add(&a, &b, &offset);
  FieldCamera_CoordsSetTargetOffset(camera, &offset);
  return m->counter >= m->frames;
}

FieldTask *FieldCameraShakeTask_Create(Field *field, const FieldCameraShakeParam *param) {
  FieldTask *task = FieldTask_Create(Field_GetHeapID(field), sizeof(ShakeTask), FieldCameraShakeTask_Callback);
  ShakeTask *s = (ShakeTask *)FieldTask_GetData(task);
  s->field = field;
  s->camera = Field_GetCameraSystem(field);
  s->state = SHAKE_FINISH_DELAY;
  s->p = *param;
  // Divides the phase in the callback, so it must not be 0.
  s->p.cycleFrames = AtLeastOne(s->p.cycleFrames);
  return task;
}

u32 FieldCameraShakeTask_Callback(void *data) {
  ShakeTask *s = (ShakeTask *)data;
  FieldCameraShakeParam &p = s->p;
  // The start delay is counted off before any state runs; until then the camera is untouched.
  if (p.delay >= 1) {
    p.delay--;
    return 0;
  }
  switch (s->state) {
  case SHAKE_FINISH_DELAY:
    FieldCamera_FinishDelay(s->camera);
    s->state = SHAKE_WAIT_DELAY;
    return 0;
  case SHAKE_WAIT_DELAY:
    // The shake waits until the camera's own delayed following has run out, so the two don't move
    // the view together.
    if (FieldCamera_IsDelayActive(s->camera)) return 0;
    FieldCamera_EVCameraInit(s->camera);
    // Must be read before the bind is cleared: it is both the centre of the shake and what is
    // restored at the end.
    s->bind = FieldCamera_GetBind(s->camera);
    FieldCamera_ClearBind(s->camera);
    s->state = SHAKE_RUN;
    [[fallthrough]];
  case SHAKE_RUN: {
    p.cycleCounter++;
    // One cycle is one full sine turn: with 8 frames, count 2 gives 16384, a quarter turn. The
    // 64-bit product keeps large counts from overflowing, and at count 8 the cast wraps 65536 to
    // 0.
    const u16 phase = (u16)((u64)p.cycleCounter * 65536u / p.cycleFrames);
    // Decay begins after that many finished cycles; with 5 at the start and a limit of 2 it begins
    // when 3 are left. A limit of 0 keeps the strength constant.
    if (p.decayAfterCycles != 0 && (s32)p.cyclesAtStart - (s32)p.cyclesLeft >= (s32)p.decayAfterCycles) {
      if (++p.decayCounter == p.decayFrames) {
        p.decayCounter = 0;
        p.amplitudeY = (s16)(p.amplitudeY - p.decayY);
        p.amplitudeX = (s16)(p.amplitudeX - p.decayX);
        // The floor of 1 keeps a long decay from reaching negative amplitudes, which would turn
        // the shake round.
        if (p.amplitudeY < 1) p.amplitudeY = 1;
        if (p.amplitudeX < 1) p.amplitudeX = 1;
      }
    }
    if (p.cycleCounter >= p.cycleFrames) {
      p.cyclesLeft--;
      p.cycleCounter = 0;
    }
    if (p.cyclesLeft == 0) {
      const VEC_Vec zero{0, 0, 0};
      // The last offset is cleared before the mode, the bind and the delay come back, so nothing
      // of the shake stays in the view. The next run then reports the end.
      FieldCamera_CoordsSetEyeOffset(s->camera, &zero);
      FieldCameraAnm_EVCameraEnd(s->camera);
      FieldCamera_SetBind(s->camera, s->bind);
      FieldCamera_EnableDelay(s->camera);
      s->state = SHAKE_DONE;
      return 0;
    }
    const FX_fx32 sine = FX_SinIdx(phase);
    // The sine is fixed point with 4096 as one, so amplitudes count whole units: 2 gives a peak of
    // 8192.
    const VEC_Vec d{p.amplitudeX * sine, p.amplitudeY * sine, 0};
    // With nothing followed there is no position to shake around: the
    // target stays where it is.
    if (p.mode != CAMERA_SHAKE_EYE && s->bind) {
      VEC_Vec target;
      // Added to the followed position afresh each frame, so offsets don't pile up and the view
      // still follows a moving object.
      VEC_Add(s->bind, &d, &target);
      FieldCamera_CoordsSetTarget(s->camera, &target);
    }
    if (p.mode != CAMERA_SHAKE_TARGET) FieldCamera_CoordsSetEyeOffset(s->camera, &d);
    return 0;
  }
  default:
    return 1;
  }
}

void FieldCameraAnm_EVCameraEnd(FieldCamera *camera) {
  // Counterpart of EnsureInitDone. Puts back the mode, not the pose; SetReturnAnimation is what
  // moves the camera back.
  if (!camera || !camera->eventMode) return;
  FieldCamera_ChangeTransformType(camera, camera->savedType);
  camera->eventMode = 0;
}

} // namespace QZ_NS
