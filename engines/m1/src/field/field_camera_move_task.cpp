// Camera moves as field tasks. Each spends its first call reading where the
// camera is, then eases to the target over its frames; a move of no frames
// lands on the target in that first call.
#include <cmath>

#include "m1/field_camera.h"
#include "m1/field_task.h"
#include "m1/fieldmap.h"

namespace QZ_NS {

namespace {

enum : u32 { ANGLE_YAW = 0, ANGLE_PITCH = 1 };
// 1.0 in fixed point with 12 fraction bits, so a blend weight runs from 0 to 4096.
constexpr FX_fx32 ONE = 4096;

struct ZoomWork {
  Field *field;
  u16 step, counter;
  s32 frames;
  FX_fx32 start, target;
};

// start and target are wider than 16 bits because one of them may be raised by a full turn of
// 0x10000; goal keeps the plain angle for the move of no frames.
struct AngleWork {
  Field *field;
  u16 step, counter;
  s32 frames;
  u32 kind;
  s32 start, target;
  u16 goal;
};

// Serves both vector moves. The offset move blends start and end; the target move adds a part of
// diff to start and also holds savedType until its last frame.
struct VecWork {
  Field *field;
  u16 step, counter;
  s32 frames;
  u32 savedType;
  VEC_Vec start, end, diff;
};

// Sets nothing but field. The callbacks take step 0 as the set-up call and count up from counter,
// so both have to be 0 in the data that FieldTask_Create hands over.
template <class W>
W *NewWork(Field *field, FieldTaskFunc step, FieldTask **out) {
  *out = FieldTask_Create(Field_GetHeapID(field), sizeof(W), step);
  auto *w = (W *)FieldTask_GetData(*out);
  w->field = field;
  return w;
}

// Counter over frames as a real; a move of no frames is already there.
double Progress(u16 counter, s32 frames) { return frames > 0 ? (double)counter / frames : 1.0; }

// Rounds to the nearest step: 1 of 3 frames is 1365.33 and gives 1365, while 1.0 gives exactly
// 4096, so the last frame has full weight.
FX_fx32 ToFx(double t) { return (FX_fx32)std::lround(t * ONE); }

// The moves write in the relative transform and leave the camera's own type.
template <class F>
void WriteRelative(Field *field, F write) {
  FieldCamera *camera = Field_GetCameraSystem(field);
  const u32 type = FieldCamera_GetTransformType(camera);
  FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_TARGET_REL);
  write(camera);
  FieldCamera_ChangeTransformType(camera, type);
}

// 1 once the set-up call is behind and the last frame written.
bool Advance(u16 &counter, s32 frames) {
  // Counts before the caller asks for Progress, so the first written frame is 1/frames and the
  // last is exactly 1. With 4 frames the weights are 0.25, 0.5, 0.75 and 1, and the call that
  // makes counter 4 returns true.
  if (frames > 0) counter++;
  return frames <= 0 || counter >= frames;
}

FieldTask *CreateAngle(Field *field, s32 frames, u16 target, u32 kind) {
  FieldTask *task;
  auto *w = NewWork<AngleWork>(field, FieldCameraMoveTaskAngle_Callback, &task);
  w->frames = frames;
  w->kind = kind;
  w->goal = target;
  return task;
}

// Picks the shorter way round. From 0xF000 to 0x1000 the gap is 0xE000, over half a turn, so
// target becomes 0x11000 and the angle climbs 0x2000 through zero. From 0x1000 to 0xF000 start
// becomes 0x11000 instead and the angle falls by 0x2000. A gap of exactly 0x8000 is left as it is.
void FieldCameraMoveTaskAngle_CalcStartValues(AngleWork *w) {
  FieldCamera *camera = Field_GetCameraSystem(w->field);
  const s32 c = w->kind == ANGLE_YAW ? FieldCamera_CoordsGetYaw(camera) : FieldCamera_CoordsGetPitch(camera);
  const s32 a = w->goal;
  w->start = c;
  w->target = a;
  if (c < a && a - c > 0x8000) w->start = c + 0x10000;
  else if (c > a && c - a > 0x8000) w->target = a + 0x10000;
}

void SetAngle(AngleWork *w, u16 angle) {
  WriteRelative(w->field, [&](FieldCamera *camera) {
    if (w->kind == ANGLE_YAW) FieldCamera_CoordsSetYaw(camera, angle);
    else FieldCamera_CoordsSetPitch(camera, angle);
  });
}

int FieldCameraMoveTaskAngle_Calc(AngleWork *w) {
  if (w->frames <= 0) {
    SetAngle(w, w->goal);
    return 1;
  }
  w->counter++;
  // A call past the last frame writes nothing but still reports the move as done.
  if (w->counter <= w->frames) {
    // Eases in and out: t of 0.25 gives s of 0.15625, 0.5 stays 0.5, and 1 gives 1, so the move
    // ends on target.
    const double t = Progress(w->counter, w->frames), s = t * t * (3 - 2 * t);
    // The cast to u16 drops the full turn that the start values may have added: 0x11000 is written
    // as 0x1000.
    SetAngle(w, (u16)(s32)((1 - s) * w->start + s * w->target));
  }
  return w->counter >= w->frames;
}

}  // namespace

// Builds the task and returns it without running or queueing it; the work per frame is done by
// FieldCameraMoveTaskAngle_Callback.
FieldTask *FieldCameraMoveTaskYaw_Callback(Field *field, s32 frames, u16 yaw) {
  return CreateAngle(field, frames, yaw, ANGLE_YAW);
}

FieldTask *FieldCameraMoveTaskPitch_Callback(Field *field, s32 frames, u16 pitch) {
  return CreateAngle(field, frames, pitch, ANGLE_PITCH);
}

// The set-up call moves nothing when there are frames, so a move of 4 frames takes 5 calls. The
// start is read here and not at creation, so changes made to the camera in between count.
int FieldCameraMoveTaskAngle_Callback(void *work, u32) {
  auto *w = (AngleWork *)work;
  if (w->step == 0) {
    FieldCameraMoveTaskAngle_CalcStartValues(w);
    w->step = 1;
    // No frames: the target now rather than a frame later.
    return w->frames <= 0 ? FieldCameraMoveTaskAngle_Calc(w) : 0;
  }
  return FieldCameraMoveTaskAngle_Calc(w);
}

FieldTask *FieldCameraMoveTaskZoom_Create(Field *field, s32 frames, FX_fx32 zoom) {
  FieldTask *task;
  auto *w = NewWork<ZoomWork>(field, FieldCameraMoveTaskZoom_Calc, &task);
  w->frames = frames;
  w->target = zoom;
  return task;
}

int FieldCameraMoveTaskZoom_Calc(void *work, u32) {
  auto *w = (ZoomWork *)work;
  if (w->step == 0) {
    w->start = FieldCamera_CoordsGetZoom(Field_GetCameraSystem(w->field));
    w->step = 1;
    if (w->frames > 0) return 0;
  }
  // Has to come before Progress, which reads the counter that Advance has just raised.
  const bool done = Advance(w->counter, w->frames);
  const double t = Progress(w->counter, w->frames);
  // Runs at an even pace, unlike the angles: 100 to 200 over 4 frames writes 125, 150, 175 and
  // 200.
  const auto zoom = (FX_fx32)std::lround((1 - t) * w->start + t * w->target);
  WriteRelative(w->field, [&](FieldCamera *camera) { FieldCamera_CoordsSetZoom(camera, zoom); });
  return done;
}

FieldTask *FieldCameraMoveTaskTargetOffs_Create(Field *field, s32 frames, const VEC_Vec *offset) {
  FieldTask *task;
  auto *w = NewWork<VecWork>(field, FieldCameraTargetMoveTaskTargetOffs_Callback, &task);
  w->frames = frames;
  // Copied, so the caller's vector need not outlive this call.
  w->end = *offset;
  return task;
}

int FieldCameraTargetMoveTaskTargetOffs_Callback(void *work, u32) {
  auto *w = (VecWork *)work;
  if (w->step == 0) {
    FieldCamera_CoordsGetTargetOffset(Field_GetCameraSystem(w->field), &w->start);
    w->step = 1;
    if (w->frames > 0) return 0;
  }
  const bool done = Advance(w->counter, w->frames);
  const FX_fx32 t = ToFx(Progress(w->counter, w->frames));
  // The two weights add up to ONE. At t of ONE the start's share is 0 and the end is written
  // exactly.
  const VEC_Vec v = {FX_Mul(w->start.x, ONE - t) + FX_Mul(w->end.x, t),
                     FX_Mul(w->start.y, ONE - t) + FX_Mul(w->end.y, t),
                     FX_Mul(w->start.z, ONE - t) + FX_Mul(w->end.z, t)};
  WriteRelative(w->field, [&](FieldCamera *camera) { FieldCamera_CoordsSetTargetOffset(camera, &v); });
  return done;
}

// The caller gives the start here; it is not read from the camera as in the other moves. The first
// written frame is therefore measured from start, wherever the camera stands.
FieldTask *FieldCameraMoveTaskTarget_Create(Field *field, s32 frames, const VEC_Vec *start, const VEC_Vec *end) {
  FieldTask *task;
  auto *w = NewWork<VecWork>(field, FieldCameraMoveTaskTarget_Callback, &task);
  w->frames = frames;
  w->start = *start;
  w->end = *end;
  VEC_Subtract(end, start, &w->diff);
  return task;
}

int FieldCameraMoveTaskTarget_Callback(void *work, u32) {
  auto *w = (VecWork *)work;
  FieldCamera *camera = Field_GetCameraSystem(w->field);
  if (w->step == 0) {
    w->savedType = FieldCamera_GetTransformType(camera);
    // The camera stays relative for the whole move. The other moves switch and restore within one
    // call, so while this one runs they find the relative type and leave it in place.
    FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_TARGET_REL);
    w->step = 1;
    if (w->frames > 0) return 0;
  }
  const bool done = Advance(w->counter, w->frames);
  const FX_fx32 t = ToFx(Progress(w->counter, w->frames));
  const VEC_Vec v = {w->start.x + FX_Mul(w->diff.x, t), w->start.y + FX_Mul(w->diff.y, t),
                     w->start.z + FX_Mul(w->diff.z, t)};
  FieldCamera_CoordsSetTarget(camera, &v);
  // Only the last frame gives the type back, after the final target has been written in the
  // relative one.
  if (done) FieldCamera_ChangeTransformType(camera, w->savedType);
  return done;
}

}  // namespace QZ_NS
