// The field camera: its defaults, the three transform types, the angle
// derivation, the boundaries and the follow delay.
#include "m1/field_camera.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"
#include "m1/fieldmap.h"
#include "m1/g3d_camera.h"
#include "m1/g3d_sys.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// Turns a followed point, two angles and a distance into the look-at pair of a 3D camera.
// FieldCamera_CalcTransform runs an optional animator, then the transform of the current type,
// which works out the target, the eye or neither, clamps copies of both into finalTarget and
// finalEye, adds the offsets and passes the result through the delay history to the 3D camera. The
// raw target and eye are not themselves clamped, so a boundary can let go again once the followed
// point returns. FieldCamera_ChangeTransformType converts the coordinates before it switches type,
// while FieldCamera_SetTransformType switches without converting.
QZ_MACHDATA char field_camera_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_camera_sFileName", field_camera_sFileName, "u8")

namespace {

enum : s32 { FX_ONE = 4096 };

// Angles are 16-bit with 0x10000 as the full circle, so sums wrap by themselves. MIN_HORIZONTAL is
// a fixed-point fraction, 512 / 4096 = 1/8. DELAY_AXES is a bit mask with x, y and z in bits 0, 1
// and 2, so 2 delays the vertical axis alone.
enum : u32 {
  ANGLE_STEP = 182,  // one degree
  HALF_TURN = 0x8000,
  MIN_HORIZONTAL = 512,
  START_ZOOM = 120,
  DELAY_COUNT = 7,
  DELAY_FRAMES = 6,
  DELAY_AXES = 2,  // the vertical axis
  ZONE_NO_BOUNDARY = 0xFFFF,
};

typedef void (*TransformFunc)(FieldCamera *camera);
typedef BOOL (*BoundFunc)(const FieldCameraBoundary *b, const VEC_Vec *in, VEC_Vec *out);

void TargetRelInit(FieldCamera *c);
void CameraRelInit(FieldCamera *c);
void FixedAllInit(FieldCamera *c);
void TargetRelConvertTo(FieldCamera *c);
void CameraRelConvertTo(FieldCamera *c);
void FixedAllConvertTo(FieldCamera *c);
void TargetRel(FieldCamera *c);
void CameraRel(FieldCamera *c);
void FixedAll(FieldCamera *c);

}  // namespace

// The three transform tables are indexed by transform type without a further check, so their rows
// must stay in the order of the type constants and transformType must stay below
// FIELD_CAMERA_TYPES.
QZ_MACHDATA static TransformFunc FIELD_CAMERA_TRANSFORM_INIT_FUNCS[FIELD_CAMERA_TYPES] = {TargetRelInit, CameraRelInit,
                                                                                          FixedAllInit};
QZ_MACHDATA static TransformFunc FIELD_CAMERA_TRANSFORM_CONVERT_FUNCS[FIELD_CAMERA_TYPES] = {
    TargetRelConvertTo, CameraRelConvertTo, FixedAllConvertTo};
QZ_MACHDATA static TransformFunc FIELD_CAMERA_TRANSFORM_FUNCS[FIELD_CAMERA_TYPES] = {TargetRel, CameraRel, FixedAll};
// Indexed by the kind stored in a boundary record. Kind 0 has no function, so a zeroed record does
// nothing.
QZ_MACHDATA static BoundFunc MM_CAMBOUND_FUNCS[CAMBOUND_KINDS] = {
    nullptr, FieldCameraBoundary_RestrictRect, FieldCameraBoundary_RestrictCircle, FieldCameraBoundary_RepealRect};

namespace {

const VEC_Vec kUp = {0, FX_ONE, 0};
const VEC_Vec kAxisZ = {0, 0, FX_ONE};

// A quotient that a zero divisor leaves at 0 (the angle is then kept).
s32 Quot(s32 a, s32 b) { return b == 0 ? 0 : a / b; }

s16 Mul16(FX_fx32 a, FX_fx32 b) { return (s16)FX_MulFunc(a, b); }

// Runs the boundaries in record order and in place: each one sees the point as the one before left
// it, so a later boundary has the last word. The appliesTo argument picks the function, and that
// function skips records made for the other point.
void ApplyAll(FieldCamera *c, u32 appliesTo, VEC_Vec *p) {
  if (!c->boundaryEnabled) return;
  for (u32 i = 0; i < c->boundaryCount && i < FIELD_CAMERA_BOUNDARIES; i++)
    (appliesTo == CAMBOUND_TARGET ? FieldCameraBoundary_ApplyTarget : FieldCameraBoundary_ApplyEye)(&c->boundaries[i],
                                                                                                 p);
}

void SetInitTgtBase(FieldCamera *c) {
  if (c->targetBind) c->target = *c->targetBind;
}

void SetInitEyeBase(FieldCamera *c) {
  if (c->eyeBind) c->eye = *c->eyeBind;
}

// The eye is placed around the clamped target, not the raw one, so the whole view stops when the
// target meets a boundary. Clamping the eye afterwards can change the real distance and angle,
// which yaw, pitch and zoom then no longer describe.
void MakeEyeByTarget(FieldCamera *c) {
  c->finalTarget = c->target;
  ApplyAll(c, CAMBOUND_TARGET, &c->finalTarget);
  FieldCameraApply_TransRot(&c->finalTarget, &c->eye, c->yaw, c->pitch, c->zoom);
  c->finalEye = c->eye;
  ApplyAll(c, CAMBOUND_EYE, &c->finalEye);
}

// Mirror of MakeEyeByTarget: here yaw and pitch point from the eye to the target, the opposite
// direction.
void MakeTargetByEye(FieldCamera *c) {
  c->finalEye = c->eye;
  ApplyAll(c, CAMBOUND_EYE, &c->finalEye);
  FieldCameraApply_TransRot(&c->finalEye, &c->target, c->yaw, c->pitch, c->zoom);
  c->finalTarget = c->target;
  ApplyAll(c, CAMBOUND_TARGET, &c->finalTarget);
}

void SetAllInit(FieldCamera *c) {
  c->finalEye = c->eye;
  ApplyAll(c, CAMBOUND_EYE, &c->finalEye);
  c->finalTarget = c->target;
  ApplyAll(c, CAMBOUND_TARGET, &c->finalTarget);
}

// The offsets are added after the boundaries, so they can carry the view past a limit. The look-at
// pair must be written before FieldCamera_ApplyDelay, which reads it back from the 3D camera. The
// view angles use the local target, so they do not lag with the delay.
void FinishLookAtMatrix(FieldCamera *c) {
  VEC_Vec target, position;
  VEC_Add(&c->finalTarget, &c->targetOffset, &target);
  VEC_Add(&c->finalEye, &c->eyeOffset, &position);
  QJL_G3DCameraSetLookatTarget(c->g3d, &target);
  QJL_G3DCameraSetLookatPos(c->g3d, &position);
  FieldCamera_ApplyDelay(c);
  FieldCamera_UpdateViewAngles(c, &target, &c->finalEye);
}

// Reverses the direction that yaw and pitch describe, for a change of base between target and eye.
// It works because FieldCameraApply_TransRot takes the absolute cosine of the pitch: yaw 0, pitch
// 0x2000 points to +y +z, and yaw 0x8000, pitch 0xA000 points to -y -z. The zoom is unchanged.
void HalfTurn(FieldCamera *c) {
  c->yaw = (u16)(c->yaw - HALF_TURN);
  c->pitch = (u16)(c->pitch - HALF_TURN);
}

// The eye is computed in this type, so a bound eye position has no use.
void TargetRelInit(FieldCamera *c) { c->eyeBind = nullptr; }
// Losing targetBind also stops the delay, as FieldCamera_ApplyDelay returns without one.
// defaultBind is kept, so FieldCamera_ResetBind can restore it.
void CameraRelInit(FieldCamera *c) { c->targetBind = nullptr; }
// The angles and zoom have no part in this type. They are wiped here, so FixedAllConvertTo has to
// use them before this runs.
void FixedAllInit(FieldCamera *c) {
  c->pitch = c->yaw = 0;
  c->zoom = 0;
}

// transformType still holds the old type here. Coming from the fixed type there are no angles to
// turn, so they are measured from the clamped target to the eye, the same base that
// MakeEyeByTarget will use to rebuild that eye.
void TargetRelConvertTo(FieldCamera *c) {
  if (c->transformType == FIELD_CAMERA_CAMERA_REL) return HalfTurn(c);
  VEC_Vec d;
  VEC_Subtract(&c->eye, &c->finalTarget, &d);
  FieldCamera_CoordsSetFromDir(c, &d);
}

void CameraRelConvertTo(FieldCamera *c) {
  if (c->transformType == FIELD_CAMERA_TARGET_REL) return HalfTurn(c);
  VEC_Vec d;
  VEC_Subtract(&c->target, &c->finalEye, &d);
  FieldCamera_CoordsSetFromDir(c, &d);
}

// Runs the old type's calculation once more, without touching the 3D camera, so that target and
// eye hold current positions before the angles are cleared.
void FixedAllConvertTo(FieldCamera *c) {
  if (c->transformType == FIELD_CAMERA_TARGET_REL) {
    SetInitTgtBase(c);
    MakeEyeByTarget(c);
  } else if (c->transformType == FIELD_CAMERA_CAMERA_REL) {
    SetInitEyeBase(c);
    MakeTargetByEye(c);
  }
}

void TargetRel(FieldCamera *c) {
  SetInitTgtBase(c);
  MakeEyeByTarget(c);
  FinishLookAtMatrix(c);
}

void CameraRel(FieldCamera *c) {
  SetInitEyeBase(c);
  MakeTargetByEye(c);
  FinishLookAtMatrix(c);
}

void FixedAll(FieldCamera *c) {
  SetInitTgtBase(c);
  SetInitEyeBase(c);
  SetAllInit(c);
  FinishLookAtMatrix(c);
}

// Restores the state of a new delay. Zeroed slots are not shown: FieldCameraDelay_Update reads the
// slot at delay, which the first update fills, until the read index has caught up.
void ClearDelay(FieldCameraDelay *d) {
  std::memset(d->targets, 0, sizeof(VEC_Vec) * (u32)d->count);
  std::memset(d->positions, 0, sizeof(VEC_Vec) * (u32)d->count);
  d->read = 0;
  d->write = d->delay;
  d->reached = 0;
  d->active = 1;
  d->finishing = 0;
}

}  // namespace

// ---------------------------------------------------------------- lifetime

FieldCamera *FieldCamera_Create(s32 defaultsIndex, u32 transformType, QJL_G3DCamera *g3d, const VEC_Vec *bind,
                                HeapID heap) {
  auto *c = (FieldCamera *)QJL_HeapAllocate(heap, sizeof(FieldCamera), TRUE, field_camera_sFileName, __LINE__);
  c->heapId = (s16)heap;
  c->defaultsIndex = defaultsIndex;
  // An unknown type falls back to target-relative, because FieldCamera_CalcTransform indexes its
  // table with this value unchecked.
  c->transformType = transformType < FIELD_CAMERA_TYPES ? transformType : FIELD_CAMERA_TARGET_REL;
  c->g3d = g3d;
  c->zoom = START_ZOOM;
  c->boundaryEnabled = 1;
  if (QJL_G3DCameraGetProjectionType(g3d) == QJL_G3D_PRJ_PERSP) {
    FX_fx32 cosine = 0;
    QJL_G3DCameraPerspectiveGetFOVCos(g3d, &cosine);
    c->fov = FX_AcosIdx(cosine);
  }
  // Both handles stay open for the camera's life. The defaults handle must exist before
  // FieldCamera_CoordsLoadDefaults reads through it.
  c->defaults = QJL_ArcSysCreateFileHandle(FIELD_CAMERA_DEFAULTS_ARC, heap);
  c->boundaryFile = QJL_ArcSysCreateFileHandle(FIELD_CAMERA_BOUNDARY_ARC, heap);
  // Marks that no set is loaded, so the first FieldCameraBoundary_ChangeID is not taken for a
  // repeat.
  c->boundaryId = FIELD_CAMERA_BOUNDARY_NONE;
  FieldCamera_CoordsLoadDefaults(c, bind);
  // Has to follow the defaults, which decide whether there is a targetBind. Without one no delay
  // is created, and binding a position later does not add it.
  FieldCameraDelay_Create(DELAY_COUNT, DELAY_FRAMES, DELAY_AXES, heap, c);
  return c;
}

// The 3D camera is not released here; it remains the caller's. The camera goes last because the
// other pointers are read from it.
void FieldCamera_Free(FieldCamera *camera) {
  QJL_ArcToolFree(camera->defaults);
  QJL_ArcToolFree(camera->boundaryFile);
  FieldCamera_FreeDelayManager(camera);
  QJL_HeapFree(camera);
}

// ---------------------------------------------------------------- defaults

// An index past member 0's records reads record 0; a member too short even
// for that reads zeros.
void FieldCamera_ReadDefaults(FieldCamera *camera, FieldCameraDefaults *out) {
  std::memset(out, 0, sizeof *out);
  const u32 bytes = QJL_ArcToolGetMemberBytes(camera->defaults, 0);
  // The cast turns a negative index into a very large one, so it takes the same fallback to record
  // 0.
  u32 index = (u32)camera->defaultsIndex;
  if (index >= bytes / FIELD_CAMERA_DEFAULTS_SIZE) {
    std::fprintf(stderr, "qzport: camera defaults %u past member 0's %u records; record 0 read\n", index,
                 bytes / FIELD_CAMERA_DEFAULTS_SIZE);
    index = 0;
    if (bytes < FIELD_CAMERA_DEFAULTS_SIZE) return;
  }
  QJL_ArcToolReadRange(camera->defaults, 0, index * FIELD_CAMERA_DEFAULTS_SIZE, FIELD_CAMERA_DEFAULTS_SIZE, out);
}

// The bind pointer is stored, not just read, so the vector behind it must stay valid for as long
// as the camera can follow it.
void FieldCamera_CoordsLoadDefaults(FieldCamera *camera, const VEC_Vec *bind) {
  FieldCameraDefaults d;
  FieldCamera_ReadDefaults(camera, &d);
  // Converts to fixed point: a distance of 2 becomes 8192.
  camera->zoom = (FX_fx32)(d.distance * FX_ONE);
  camera->pitch = d.pitch;
  camera->yaw = d.yaw;
  camera->fov = d.fov;
  FieldCamera_SetZFar(camera, d.zFar);
  FieldCamera_SetZNear(camera, d.zNear);
  // Other depth modes leave the current swap buffer setting as it is.
  if (d.depthMode == 0) QJL_G3DSysSetSwapBufferParams(0, 0);
  else if (d.depthMode == 1) QJL_G3DSysSetSwapBufferParams(0, 1);
  if (QJL_G3DCameraGetProjectionType(camera->g3d) == QJL_G3D_PRJ_PERSP) FieldCamera_SetFOV(camera, d.fov);
  // The record's vector has two meanings: an offset from the followed point when bind is set, and
  // an absolute target position when it is not.
  if (d.bind && bind) {
    camera->defaultBind = camera->targetBind = bind;
    camera->target = *bind;
    camera->targetOffset = d.vector;
  } else if (d.bind) {
    // Nothing left to follow: the target stays where it is.
    camera->defaultBind = camera->targetBind = nullptr;
    camera->targetOffset = d.vector;
  } else {
    // This also drops defaultBind, so a later record that wants a bind finds none through
    // FieldCamera_LoadDefaults and keeps the target in place.
    camera->defaultBind = camera->targetBind = nullptr;
    camera->target = d.vector;
    camera->targetOffset = {};
  }
}

// Sets the type without conversion, since the angles and zoom are about to be replaced by the
// record's. The eye binding is dropped on the way.
void FieldCamera_LoadDefaults(FieldCamera *camera) {
  FieldCamera_SetTransformType(camera, FIELD_CAMERA_TARGET_REL);
  FieldCamera_CoordsLoadDefaults(camera, camera->defaultBind);
  camera->boundaryEnabled = 1;
}

void FieldCamera_SetDefaultsIndex(FieldCamera *camera, s32 index) {
  camera->defaultsIndex = index;
  FieldCamera_LoadDefaults(camera);
}

s32 FieldCamera_GetDefaultsIndex(FieldCamera *camera) { return camera->defaultsIndex; }

// ---------------------------------------------------------------- transform

void FieldCamera_SetTransformType(FieldCamera *camera, u32 type) {
  if (type >= FIELD_CAMERA_TYPES) return;
  camera->transformType = type;
  FIELD_CAMERA_TRANSFORM_INIT_FUNCS[type](camera);
}

u32 FieldCamera_GetTransformType(FieldCamera *camera) { return camera->transformType; }

void FieldCamera_ChangeTransformType(FieldCamera *camera, u32 type) {
  if (type == camera->transformType || type >= FIELD_CAMERA_TYPES) return;
  // Conversion must come first: it looks at the old transformType, and the init function that
  // follows clears bindings or angles it needs.
  FIELD_CAMERA_TRANSFORM_CONVERT_FUNCS[type](camera);
  FieldCamera_SetTransformType(camera, type);
}

// The animator runs first so that its new coordinates count in the same frame. It may clear itself
// during the call, and the type is read only afterwards.
void FieldCamera_CalcTransform(FieldCamera *camera) {
  if (camera->animator) camera->animator(camera, camera->animatorArg);
  FIELD_CAMERA_TRANSFORM_FUNCS[camera->transformType](camera);
}

// ---------------------------------------------------------------- projection and accessors

void FieldCamera_SetFOV(FieldCamera *camera, u16 angle) {
  // The projection takes the sine and cosine of the angle, so both must be set together with the
  // stored fov.
  camera->fov = angle;
  QJL_G3DCameraPerspectiveSetFOVSin(camera->g3d, FX_SinIdx(angle));
  QJL_G3DCameraPerspectiveSetFOVCos(camera->g3d, FX_CosIdx(angle));
}

void FieldCamera_SetZFar(FieldCamera *camera, FX_fx32 far) { QJL_G3DCameraSetProjectionZFar(camera->g3d, &far); }
void FieldCamera_SetZNear(FieldCamera *camera, FX_fx32 near) { QJL_G3DCameraSetProjectionZNear(camera->g3d, &near); }

QJL_G3DCamera *FieldCamera_GetG3DCamera(FieldCamera *camera) { return camera->g3d; }
// Copies the position at once, so target is current before the next transform. Null stops the
// following and leaves the target where it was. defaultBind is not touched.
void FieldCamera_SetBind(FieldCamera *camera, const VEC_Vec *position) {
  camera->targetBind = position;
  if (position) camera->target = *position;
}
void FieldCamera_ClearBind(FieldCamera *camera) { camera->targetBind = nullptr; }
const VEC_Vec *FieldCamera_GetBind(FieldCamera *camera) { return camera->targetBind; }
// The target itself catches up in the next transform, which copies the bound position.
void FieldCamera_ResetBind(FieldCamera *camera) { camera->targetBind = camera->defaultBind; }
// Sets the raw target. While a targetBind is set, the next target-relative or fixed transform
// overwrites it.
void FieldCamera_CoordsSetTarget(FieldCamera *camera, const VEC_Vec *v) { camera->target = *v; }
void FieldCamera_CoordsGetTarget(FieldCamera *camera, VEC_Vec *out) { *out = camera->target; }
void FieldCamera_CoordsSetTargetOffset(FieldCamera *camera, const VEC_Vec *v) { camera->targetOffset = *v; }
void FieldCamera_CoordsGetTargetOffset(FieldCamera *camera, VEC_Vec *out) { *out = camera->targetOffset; }
// In the target-relative type the next transform recomputes the eye, so a value set here lasts
// only in the other types.
void FieldCamera_CoordsSetEye(FieldCamera *camera, const VEC_Vec *v) { camera->eye = *v; }
void FieldCamera_CoordsGetEye(FieldCamera *camera, VEC_Vec *out) { *out = camera->eye; }
const VEC_Vec *FieldCamera_CoordsSetEyeOffset(FieldCamera *camera, const VEC_Vec *v) {
  camera->eyeOffset = *v;
  return &camera->eyeOffset;
}
void FieldCamera_SetLookAtUp(FieldCamera *camera, const VEC_Vec *v) { QJL_G3DCameraSetLookatUpVector(camera->g3d, v); }
void FieldCamera_GetLookAtUp(FieldCamera *camera, VEC_Vec *out) { QJL_G3DCameraGetLookatUpVector(camera->g3d, out); }
void FieldCamera_CoordsSetPitch(FieldCamera *camera, u16 v) { camera->pitch = v; }
u16 FieldCamera_CoordsGetPitch(FieldCamera *camera) { return camera->pitch; }
void FieldCamera_CoordsSetYaw(FieldCamera *camera, u16 v) { camera->yaw = v; }
u16 FieldCamera_CoordsGetYaw(FieldCamera *camera) { return camera->yaw; }
void FieldCamera_CoordsSetZoom(FieldCamera *camera, FX_fx32 v) { camera->zoom = v; }
FX_fx32 FieldCamera_CoordsGetZoom(FieldCamera *camera) { return camera->zoom; }
// Points into the camera, so it is valid until FieldCamera_Free. The value changes with each
// FieldCamera_CalcTransform.
s16 *FieldCamera_GetViewPitchPtr(FieldCamera *camera) { return &camera->viewPitch; }
s16 *FieldCamera_GetViewYawPtr(FieldCamera *camera) { return &camera->viewYaw; }
// Gives the clamped target of the last transform, without offset or delay, where
// FieldCamera_CoordsGetTarget gives the raw one.
void FieldCamera_GetTarget(FieldCamera *camera, VEC_Vec *out) { *out = camera->finalTarget; }
void FieldCamera_GetEye(FieldCamera *camera, VEC_Vec *out) { *out = camera->finalEye; }
void FieldCamera_SetUseBoundaryEnable(FieldCamera *camera, BOOL on) { camera->boundaryEnabled = (u8)on; }
BOOL FieldCamera_IsUseBoundaryEnable(FieldCamera *camera) { return camera->boundaryEnabled; }

// Measures the angles and distance between the clamped points rather than copying yaw, pitch and
// zoom, so the result matches the view even where a boundary moved the eye.
void FieldCamera_GetAnimationCoords(FieldCamera *camera, FieldCameraAnimationCoords *out) {
  VEC_Vec d;
  VEC_Subtract(&camera->finalEye, &camera->finalTarget, &d);
  FieldCamera_CoordsDerive(&d, &out->pitch, &out->yaw, &out->zoom);
  out->target = camera->finalTarget;
  out->targetOffset = camera->targetOffset;
}

// ---------------------------------------------------------------- angles

void FieldCamera_CoordsDerive(const VEC_Vec *v, u16 *pitch, u16 *yaw, FX_fx32 *distance) {
  *distance = VEC_Mag(v);
  VEC_Vec n;
  VEC_Normalize(v, &n);
  // The pitch is measured against the horizontal length, which is not negative, so it stays within
  // a right angle of level. For (0, 4096, 4096) the yaw is 0 and the pitch about 0x2000.
  const VEC_Vec flat = {n.x, 0, n.z};
  u16 p = FX_Atan2Idx(n.y, VEC_Mag(&flat)), y = FX_Atan2Idx(n.x, n.z);
  FieldCamera_RefineDerivedAngles(&n, &y, &p);
  *pitch = p;
  *yaw = y;
}

void FieldCamera_CoordsSetFromDir(FieldCamera *camera, const VEC_Vec *v) {
  FieldCamera_CoordsDerive(v, &camera->pitch, &camera->yaw, &camera->zoom);
}

// The table arctangent is coarse: one linear step toward n over the sample
// a degree away. A zero step between samples keeps the angle.
void FieldCamera_RefineDerivedAngles(const VEC_Vec *n, u16 *yawInOut, u16 *pitchInOut) {
  const u16 yaw = *yawInOut, pitch = *pitchInOut;
  // Yaw is compared on x and z, and both shrink with the cosine of the pitch, so the samples are
  // scaled by it to be comparable with n.
  const FX_fx32 cp = FX_CosIdx(pitch);
  const auto px = [cp](u16 a) { return (s32)Mul16(FX_SinIdx(a), cp); };
  const auto pz = [cp](u16 a) { return (s32)Mul16(FX_CosIdx(a), cp); };
  const s32 x = px(yaw), z = pz(yaw);
  // In each quadrant x and z move in known directions as the yaw grows, so both must agree on
  // which way it is off. If they disagree, the error is one of length rather than angle and the
  // yaw is kept.
  BOOL tooSmall, tooLarge;
  if (yaw < 0x4000) tooSmall = x < n->x && z > n->z, tooLarge = x > n->x && z < n->z;
  else if (yaw < 0x8000) tooSmall = x > n->x && z > n->z, tooLarge = x < n->x && z < n->z;
  else if (yaw < 0xC000) tooSmall = x > n->x && z < n->z, tooLarge = x < n->x && z > n->z;
  else tooSmall = x < n->x && z < n->z, tooLarge = x > n->x && z > n->z;
  if (tooSmall || tooLarge) {
    // Uses the axis with the larger error; near a peak of sine or cosine the other barely changes.
    const BOOL useZ = std::abs(x - n->x) < std::abs(z - n->z);
    const auto pred = [&](u16 a) { return useZ ? pz(a) : px(a); };
    const s32 p = useZ ? z : x, t = useZ ? n->z : n->x;
    // The signed change over one degree. With p = 1000, t = 1010 and a span of 70 the correction
    // is 10 * 182 / 70 = 26 angle units. On a falling axis both signs flip and the quotient keeps
    // its sign.
    const s32 span = tooSmall ? p - pred((u16)(yaw - ANGLE_STEP)) : pred((u16)(yaw + ANGLE_STEP)) - p;
    *yawInOut = (u16)(yaw + Quot((t - p) * (s32)ANGLE_STEP, span));
  }
  // The sine rises with the angle only in this half of the circle; elsewhere the step would go the
  // wrong way, so the pitch is kept.
  if (pitch < 0x4000 || pitch >= 0xC000) {
    const s32 py = (s16)FX_SinIdx(pitch);
    if (py > n->y)
      *pitchInOut = (u16)(pitch + Quot((n->y - py) * (s32)ANGLE_STEP, py - FX_SinIdx((u16)(pitch - ANGLE_STEP))));
    else if (py < n->y)
      *pitchInOut = (u16)(pitch + Quot((n->y - py) * (s32)ANGLE_STEP, FX_SinIdx((u16)(pitch + ANGLE_STEP)) - py));
  }
}

void FieldCameraApply_TransRot(const VEC_Vec *base, VEC_Vec *out, u16 yaw, u16 pitch, FX_fx32 distance) {
  const FX_fx32 s = FX_SinIdx(yaw), c = FX_CosIdx(yaw), sp = FX_SinIdx(pitch);
  // The absolute value leaves the horizontal heading to the yaw alone, even for a pitch past a
  // right angle. HalfTurn depends on this.
  FX_fx32 cp = std::abs((FX_fx32)FX_CosIdx(pitch));
  // Near a right angle the eye still keeps a horizontal part.
  if (cp < (FX_fx32)MIN_HORIZONTAL) cp = MIN_HORIZONTAL;
  VEC_Vec d = {FX_MulFunc(s, cp), sp, FX_MulFunc(c, cp)};
  // Raising the cosine makes the vector too long: at pitch 0x4000 it is (512, 4096), about 4128 in
  // length. Normalizing restores the requested distance.
  VEC_Normalize(&d, &d);
  VEC_MultAdd(distance, &d, base, out);
}

void FieldCamera_UpdateViewAngles(FieldCamera *camera, const VEC_Vec *target, const VEC_Vec *eye) {
  VEC_Vec d;
  VEC_Subtract(eye, target, &d);
  VEC_Normalize(&d, &d);
  // Stored as signed, so 0xC000 reads as -0x4000.
  camera->viewYaw = (s16)FX_Atan2Idx(d.x, d.z);
  VEC_Vec h = {d.x, 0, d.z};
  VEC_Normalize(&h, &h);
  // With h a unit vector, this is the horizontal length of d. It is 0 for a vertical view, where
  // the pitch is set to 0 instead of being derived.
  const FX_fx32 k = VEC_DotProduct(&h, &d);
  camera->viewPitch = k != 0 ? (s16)FX_Atan2Idx(VEC_DotProduct(&d, &kUp), k) : 0;
}

// ---------------------------------------------------------------- boundaries

void FieldCameraBoundary_ChangeID(FieldCamera *camera, u16 id, HeapID heap) {
  if (id == camera->boundaryId) return;
  u32 length = 0;
  void *data =
      QJL_ArcToolReadHeapNewLZGetLen(camera->boundaryFile, id, TRUE, (HeapID)(heap | HEAPID_TAIL), &length);
  // Set before loading because the loader's message prints it. It is set even when the read gives
  // no data; the set is then empty and asking for the same id again does nothing.
  camera->boundaryId = id;
  FieldCameraBoundary_LoadFile(camera, data, data ? length : 0);
  if (data) QJL_HeapFree(data);
}

// Only the records the data holds, and never more than the camera's four.
void FieldCameraBoundary_LoadFile(FieldCamera *camera, const void *data, u32 length) {
  std::memset(camera->boundaries, 0, sizeof camera->boundaries);
  camera->boundaryCount = 0;
  if (!data || length < 4) return;
  // The data is a 4-byte count followed by packed records. Copying the count out avoids relying on
  // the buffer's alignment.
  u32 count;
  std::memcpy(&count, data, 4);
  const u32 held = (length - 4) / FIELD_CAMERA_BOUNDARY_SIZE;
  // The count in the data is not relied on. A count of 6 with room for 5 records gives 5, which
  // the camera's limit then cuts to 4, and the mismatch is reported.
  u32 n = count < held ? count : held;
  if (n > FIELD_CAMERA_BOUNDARIES) n = FIELD_CAMERA_BOUNDARIES;
  if (n != count)
    std::fprintf(stderr, "qzport: camera boundary set %u names %u records; %u read\n", (unsigned)camera->boundaryId,
                 count, n);
  std::memcpy(camera->boundaries, (const u8 *)data + 4, n * FIELD_CAMERA_BOUNDARY_SIZE);
  camera->boundaryCount = (u8)n;
}

void FieldCameraBoundary_LoadDummy(FieldCamera *camera) {
  std::memset(camera->boundaries, 0, sizeof camera->boundaries);
  camera->boundaryCount = 0;
}

void FieldCameraBoundary_ChangeZone(Field *field, u32 zone, HeapID heap) {
  const u16 index = (u16)GetZoneMatrixCamBoundIdx(zone);
  if (index == ZONE_NO_BOUNDARY) FieldCameraBoundary_LoadDummy(field->camera);
  else FieldCameraBoundary_ChangeID(field->camera, index, heap);
}

BOOL FieldCameraBoundary_RestrictRect(const FieldCameraBoundary *b, const VEC_Vec *in, VEC_Vec *out) {
  // The four limits are in whole units and are scaled for the comparison, so a limit of 10 is
  // 40960. A point on an edge counts as inside, and the height is unchanged.
  const FX_fx32 x = in->x, z = in->z;
  *out = *in;
  BOOL moved = FALSE;
  if (x < b->a * FX_ONE) out->x = b->a * FX_ONE, moved = TRUE;
  else if (x > b->b * FX_ONE) out->x = b->b * FX_ONE, moved = TRUE;
  if (z < b->c * FX_ONE) out->z = b->c * FX_ONE, moved = TRUE;
  else if (z > b->d * FX_ONE) out->z = b->d * FX_ONE, moved = TRUE;
  return moved;
}

BOOL FieldCameraBoundary_RestrictCircle(const FieldCameraBoundary *b, const VEC_Vec *in, VEC_Vec *out) {
  // The callers pass the same vector as input and output, so the point is copied before anything
  // is written.
  const VEC_Vec p = *in;
  *out = p;
  // Unlike the rectangle's limits, the centre and the radius are used unscaled, as fixed-point
  // values.
  const VEC_Vec d = {p.x - b->a, 0, p.z - b->b};
  FX_fx32 r = VEC_Mag(&d);
  // Rounds the distance up to a whole unit, so 4097 becomes 8192. The radius test uses the rounded
  // value, and so does a point that only the arc limit moves.
  if (r & (FX_ONE - 1)) r = (r & ~(FX_ONE - 1)) + FX_ONE;
  VEC_Vec n;
  VEC_Normalize(&d, &n);
  // The arccosine covers half a circle, so the sign of x picks the other half: for a point
  // straight toward -x it gives 0x4000, which becomes 0xC000.
  u16 angle = FX_AcosIdx(VEC_DotProduct(&n, &kAxisZ));
  if (d.x < 0) angle = (u16)-angle;
  BOOL moved = FALSE;
  if (b->c < r) r = b->c, moved = TRUE;
  // One field packs the arc's start in the low half and its end in the high half. Equal values
  // mean there is no arc limit.
  const u16 start = (u16)b->d, end = (u16)((u32)b->d >> 16);
  if (start != end) {
    // The allowed arc passes through 0, so the forbidden part lies between end and start, and the
    // nearer edge is taken. With start 0xE000 and end 0x2000, an angle of 0x9000 is 0x5000 from
    // start and 0x7000 from end, so it goes to start.
    if (end < start) {
      if (angle > end && angle <= start) {
        angle = std::abs(start - angle) < std::abs(end - angle) ? start : end;
        moved = TRUE;
      }
    } else if (angle < start) {
      angle = start, moved = TRUE;
    } else if (angle > end) {
      angle = end, moved = TRUE;
    }
  }
  // A point within the limits is left exactly as it came, without rounding from the sine and
  // cosine tables.
  if (!moved) return FALSE;
  out->x = b->a + FX_MulFunc(FX_SinIdx(angle), r);
  out->z = b->b + FX_MulFunc(FX_CosIdx(angle), r);
  out->y = p.y;
  return TRUE;
}

BOOL FieldCameraBoundary_RepealRect(const FieldCameraBoundary *b, const VEC_Vec *in, VEC_Vec *out) {
  *out = *in;
  const FX_fx32 x0 = b->a * FX_ONE, x1 = b->b * FX_ONE, z0 = b->c * FX_ONE, z1 = b->d * FX_ONE;
  // The comparisons are strict, so a point already pushed onto an edge counts as outside and is
  // not moved again.
  if (!(x0 < in->x && in->x < x1 && z0 < in->z && in->z < z1)) return FALSE;
  // The point leaves through the nearest side, the first one winning a tie. In a rectangle from 0
  // to 10 on both axes, (2, 5) has distances 2, 8, 5 and 5, so x becomes 0.
  const FX_fx32 dist[4] = {in->x - x0, x1 - in->x, in->z - z0, z1 - in->z};
  u32 side = 0;
  for (u32 i = 1; i < 4; i++)
    if (dist[i] < dist[side]) side = i;
  switch (side) {
    case 0: out->x = x0; break;
    case 1: out->x = x1; break;
    case 2: out->z = z0; break;
    default: out->z = z1; break;
  }
  return TRUE;
}

void FieldCameraBoundary_ApplyTarget(const FieldCameraBoundary *b, VEC_Vec *p) {
  // The kind comes from file data, so it is checked against the table size and for an empty slot
  // before the call.
  if (b->appliesTo == CAMBOUND_TARGET && b->kind < CAMBOUND_KINDS && MM_CAMBOUND_FUNCS[b->kind])
    MM_CAMBOUND_FUNCS[b->kind](b, p, p);
}

void FieldCameraBoundary_ApplyEye(const FieldCameraBoundary *b, VEC_Vec *p) {
  if (b->appliesTo == CAMBOUND_EYE && b->kind < CAMBOUND_KINDS && MM_CAMBOUND_FUNCS[b->kind])
    MM_CAMBOUND_FUNCS[b->kind](b, p, p);
}

// ---------------------------------------------------------------- delay

void FieldCameraDelay_Create(s32 count, s32 delay, u32 axes, HeapID heap, FieldCamera *camera) {
  // Does nothing without a bound target or a usable count. An existing delay must be freed
  // beforehand, since its pointer is replaced.
  if (!camera->targetBind || count <= 0) return;
  auto *d = (FieldCameraDelay *)QJL_HeapAllocate(heap, sizeof(FieldCameraDelay), TRUE, field_camera_sFileName,
                                                 __LINE__);
  d->targets =
      (VEC_Vec *)QJL_HeapAllocate(heap, sizeof(VEC_Vec) * (u32)count, TRUE, field_camera_sFileName, __LINE__);
  d->positions =
      (VEC_Vec *)QJL_HeapAllocate(heap, sizeof(VEC_Vec) * (u32)count, TRUE, field_camera_sFileName, __LINE__);
  d->count = count;
  // The delay index is read from the histories: it stays inside them.
  d->delay = delay < count ? delay : count - 1;
  d->write = d->delay;
  d->delayX = axes & 1;
  d->delayY = (axes >> 1) & 1;
  d->delayZ = (axes >> 2) & 1;
  d->active = 1;
  camera->delay = d;
}

// Clearing the pointer makes a second call harmless and lets the other delay functions see that
// there is none.
void FieldCamera_FreeDelayManager(FieldCamera *camera) {
  FieldCameraDelay *d = camera->delay;
  if (!d) return;
  QJL_HeapFree(d->targets);
  QJL_HeapFree(d->positions);
  QJL_HeapFree(d);
  camera->delay = nullptr;
}

// Restarts with an empty history, even if the delay was still running or finishing. Returns null
// when the camera has no delay.
FieldCameraDelay *FieldCamera_EnableDelay(FieldCamera *camera) {
  if (camera->delay) ClearDelay(camera->delay);
  return camera->delay;
}

void FieldCamera_FinishDelay(FieldCamera *camera) {
  FieldCameraDelay *d = camera->delay;
  if (!d) return;
  // Once any update has run, the stored positions are played out so the view catches up smoothly.
  // A history still in its starting state has nothing to play and is switched off at once.
  if (d->reached || d->write != d->delay || d->read != 0) d->finishing = 1;
  else FieldCameraDelay_Disable(d);
}

void FieldCamera_DisableDelay(FieldCamera *camera) {
  if (camera->delay) FieldCameraDelay_Disable(camera->delay);
}

// The history and its indices stay as they were; FieldCamera_EnableDelay resets them before the
// next use.
void FieldCameraDelay_Disable(FieldCameraDelay *delay) { delay->finishing = delay->active = delay->reached = 0; }

BOOL FieldCamera_IsDelayActive(FieldCamera *camera) { return camera->delay ? camera->delay->active : 0; }

BOOL FieldCamera_SupportsDelay(FieldCamera *camera) { return camera->targetBind && camera->delay; }

void FieldCamera_ApplyDelay(FieldCamera *camera) {
  if (!camera->targetBind) return;
  VEC_Vec target, position;
  QJL_G3DCameraGetLookatTarget(camera->g3d, &target);
  QJL_G3DCameraGetLookatPos(camera->g3d, &position);
  // The same vectors serve as input and output, which works because the update copies its inputs
  // first. A null delay passes them through.
  FieldCameraDelay_Update(camera->delay, &target, &position, &target, &position);
  QJL_G3DCameraSetLookatTarget(camera->g3d, &target);
  QJL_G3DCameraSetLookatPos(camera->g3d, &position);
}

void FieldCameraDelay_Update(FieldCameraDelay *d, const VEC_Vec *targetIn, const VEC_Vec *positionIn,
                             VEC_Vec *targetOut, VEC_Vec *positionOut) {
  const VEC_Vec t = *targetIn, p = *positionIn;
  *targetOut = t;
  *positionOut = p;
  if (!d || !d->active) return;
  s32 r = d->read, w = d->write;
  // While finishing, nothing new is stored, so the write index stands still and marks the end of
  // the history.
  if (!d->finishing) {
    d->targets[w] = t;
    d->positions[w] = p;
    w = (w + 1) % d->count;
  }
  // With count 7 and delay 6, the first update writes slot 6, and updates 1 to 7 all show that
  // slot while the read index climbs from 0 to 6. Update 8 shows slot 0, written by update 2, so
  // the view now trails by six updates.
  const s32 from = d->reached ? r : d->delay;
  if (!d->reached && r == d->delay) d->reached = 1;
  *targetOut = d->targets[from];
  *positionOut = d->positions[from];
  if (!d->finishing) {
    r = (r + 1) % d->count;
  } else if (r != w) {
    r = (r + 1) % d->count;
    // The last stored position has just been output, so the next update passes the live one
    // through.
    if (r == w) FieldCameraDelay_Disable(d);
  }
  d->read = r;
  d->write = w;
  // Axes without delay take the current value back, even while the history plays out.
  if (!d->delayX) targetOut->x = t.x, positionOut->x = p.x;
  if (!d->delayY) targetOut->y = t.y, positionOut->y = p.y;
  if (!d->delayZ) targetOut->z = t.z, positionOut->z = p.z;
}

}  // namespace QZ_NS
