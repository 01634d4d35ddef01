// The field camera: defaults, the three transform types, boundaries, the
// follow delay and the view angles.
#include "m2/field_camera.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/asset.h"
#include "host/divzero.h"
#include "base/machine_mem.h"
#include "fx/fx_trig.h"

#include "m2/g3d_sys.h"

namespace QZ_NS {

// Angles are 16-bit with a full turn of 65536, so ANGLE_STEP is about one degree (65536 / 360 is
// 182.04) and adding or subtracting HALF_TURN gives the opposite heading. MIN_HORIZONTAL is a
// fixed-point fraction where 4096 is 1, that is 1/8.
enum : u32 { ANGLE_STEP = 182, MIN_HORIZONTAL = 512, HALF_TURN = 0x8000 };

// The up vector of the view angles and the reference direction of circular
// boundaries.
QZ_MACHDATA static VEC_Vec sViewUpVector;
QZ_ASSET(QZ_GAME_CODE, "field_camera_sViewUpVector", sViewUpVector, "s32*3")
QZ_MACHDATA static VEC_Vec sCircleRefDir;
QZ_ASSET(QZ_GAME_CODE, "field_camera_sCircleRefDir", sCircleRefDir, "s32*3")

static void FieldCameraTransform_TARGET_REL(FieldCamera *c);
static void FieldCameraTransform_CAMERA_REL(FieldCamera *c);
static void FieldCameraTransform_FIXED_ALL(FieldCamera *c);
static void FieldCameraTransform_TARGET_REL_Init(FieldCamera *c);
static void FieldCameraTransform_CAMERA_REL_Init(FieldCamera *c);
static void FieldCameraTransform_FIXED_ALL_Init(FieldCamera *c);
static void FieldCameraTransform_TARGET_REL_ConvertTo(FieldCamera *c);
static void FieldCameraTransform_CAMERA_REL_ConvertTo(FieldCamera *c);
static void FieldCameraTransform_FIXED_ALL_ConvertTo(FieldCamera *c);
static void FieldCameraBoundary_RestrictRect(const FieldCameraBoundary *b, VEC_Vec *p);
static void FieldCameraBoundary_RestrictCircle(const FieldCameraBoundary *b, VEC_Vec *p);
static void FieldCameraBoundary_RepealRect(const FieldCameraBoundary *b, VEC_Vec *p);

typedef void (*CameraFunc)(FieldCamera *c);
typedef void (*BoundFunc)(const FieldCameraBoundary *b, VEC_Vec *p);
// The three transform tables are indexed by the camera's type, so their entries must keep the
// order of the FIELD_CAMERA_ type values and of each other.
QZ_MACHDATA static CameraFunc FIELD_CAMERA_TRANSFORM_FUNCS[FIELD_CAMERA_TYPES] = {
    FieldCameraTransform_TARGET_REL, FieldCameraTransform_CAMERA_REL, FieldCameraTransform_FIXED_ALL};
QZ_MACHDATA static CameraFunc FIELD_CAMERA_TRANSFORM_INIT_FUNCS[FIELD_CAMERA_TYPES] = {
    FieldCameraTransform_TARGET_REL_Init, FieldCameraTransform_CAMERA_REL_Init, FieldCameraTransform_FIXED_ALL_Init};
QZ_MACHDATA static CameraFunc FIELD_CAMERA_TRANSFORM_CONVERT_FUNCS[FIELD_CAMERA_TYPES] = {
    FieldCameraTransform_TARGET_REL_ConvertTo, FieldCameraTransform_CAMERA_REL_ConvertTo,
    FieldCameraTransform_FIXED_ALL_ConvertTo};
// Indexed by the record's kind. Kind 0 has no function, and FieldCameraBoundary_Apply tests for
// that null before calling.
QZ_MACHDATA static BoundFunc MM_CAMBOUND_FUNCS[CAMBOUND_KINDS] = {
    nullptr, FieldCameraBoundary_RestrictRect, FieldCameraBoundary_RestrictCircle, FieldCameraBoundary_RepealRect};

namespace {

s32 Div(s32 a, s32 b) { return (s32)(u32)_s32_div_f(a, b); }

// Copies the bytes out instead of casting the pointer, so a record's area may hold mixed types at
// offsets of any alignment.
template <typename T> T Read(const u8 *p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// base + distance × the direction of the yaw and pitch.
void TransRot(const VEC_Vec *base, u16 yaw, u16 pitch, FX_fx32 distance, VEC_Vec *out) {
  // The absolute value keeps the horizontal part on the side the yaw names, even for a pitch past
  // a quarter turn. The floor keeps some horizontal part when looking straight up or down: at
  // pitch 0x4000 the cosine is 0, k becomes 512, and the yaw still decides which way the camera
  // leans.
  FX_fx32 k = std::abs((FX_fx32)FX_CosIdx(pitch));
  if (k < (FX_fx32)MIN_HORIZONTAL) k = MIN_HORIZONTAL;
  VEC_Vec d = {FX_Mul(FX_SinIdx(yaw), k), FX_SinIdx(pitch), FX_Mul(FX_CosIdx(yaw), k)};
  // With k raised to the floor the vector is longer than 1, so it is normalised again to keep the
  // point at the requested distance.
  VEC_Normalize(&d, &d);
  out->x = base->x + FX_Mul(distance, d.x);
  out->y = base->y + FX_Mul(distance, d.y);
  out->z = base->z + FX_Mul(distance, d.z);
}

// Boundaries run in record order, each on the result of the one before, so where two conflict the
// later one wins.
void ApplyBoundaries(const FieldCamera *c, u32 appliesTo, VEC_Vec *p) {
  if (!c->useBoundary) return;
  for (u32 i = 0; i < c->boundaryCount && i < FIELD_CAMERA_BOUNDARIES; i++)
    if (c->boundaries[i].appliesTo == appliesTo) FieldCameraBoundary_Apply(&c->boundaries[i], p);
}

// Places the eye around the target. The eye is measured from the target after its boundaries, so a
// target stopped at an edge stops the eye too. targetBase and eyeBase keep the positions before
// their own boundaries, which the conversions between types and the backups read.
void TargetRelSteps(FieldCamera *c) {
  if (c->bind) c->targetBase = *c->bind;
  c->target = c->targetBase;
  ApplyBoundaries(c, CAMBOUND_TARGET, &c->target);
  TransRot(&c->target, c->yaw, c->pitch, c->zoom, &c->eyeBase);
  c->eye = c->eyeBase;
  ApplyBoundaries(c, CAMBOUND_EYE, &c->eye);
}

// The mirror of TargetRelSteps: the eye is settled first, and the target is then placed from the
// bounded eye along yaw and pitch.
void CameraRelSteps(FieldCamera *c) {
  if (c->eyeBind) c->eyeBase = *c->eyeBind;
  c->eye = c->eyeBase;
  ApplyBoundaries(c, CAMBOUND_EYE, &c->eye);
  TransRot(&c->eye, c->yaw, c->pitch, c->zoom, &c->targetBase);
  c->target = c->targetBase;
  ApplyBoundaries(c, CAMBOUND_TARGET, &c->target);
}

// Replaces the pose with the one recorded d->delay calls earlier, using a ring in which write runs
// that far ahead of read. Until read reaches the delay slot, the first recorded pose is returned.
// With a delay of 4, calls 0 to 4 return the pose of call 0 and call 5 returns that of call 1. The
// delay must be smaller than slots, or the indexing leaves the ring.
void DelayUpdate(FieldCameraDelay *d, VEC_Vec *target, VEC_Vec *eye) {
  // Copies are kept because the outputs are overwritten below, while axes without delay still need
  // the current values at the end.
  const VEC_Vec t = *target, e = *eye;
  if (!d->finishing) {
    d->targets[d->write] = t;
    d->eyes[d->write] = e;
    d->write = (d->write + 1) % d->slots;
  }
  if (d->primed) {
    *target = d->targets[d->read];
    *eye = d->eyes[d->read];
  } else {
    *target = d->targets[d->delay];
    *eye = d->eyes[d->delay];
    // This call still returns the first pose. read then moves on to the slot after it, so the
    // following call carries on from the second pose without a jump.
    if (d->read == d->delay) d->primed = 1;
  }
  if (!d->finishing) {
    // While finishing, nothing new is recorded and read catches up with write. The call that
    // returns the last recorded pose also clears the flags, so the next transform uses the current
    // pose.
    d->read = (d->read + 1) % d->slots;
  } else if (d->read != d->write) {
    d->read = (d->read + 1) % d->slots;
    if (d->read == d->write) d->enabled = d->primed = d->finishing = 0;
  }
  FX_fx32 *outT[3] = {&target->x, &target->y, &target->z}, *outE[3] = {&eye->x, &eye->y, &eye->z};
  const FX_fx32 curT[3] = {t.x, t.y, t.z}, curE[3] = {e.x, e.y, e.z};
  // Axes not marked for delay take the current value again. CreateDelay marks only index 1, so
  // height lags while x and z follow at once.
  for (u32 a = 0; a < 3; a++)
    if (!d->axes[a]) {
      *outT[a] = curT[a];
      *outE[a] = curE[a];
    }
}

// Derives the angles from the line that runs from the look target to the eye, so viewYaw is the
// heading of the eye as seen from the target. The delayed pose does not enter into it.
void UpdateViewAngles(FieldCamera *c, const VEC_Vec *lookTarget) {
  VEC_Vec v;
  VEC_Subtract(&c->eye, lookTarget, &v);
  VEC_Normalize(&v, &v);
  c->viewYaw = FX_Atan2Idx(v.x, v.z);
  VEC_Vec h = {v.x, 0, v.z};
  VEC_Normalize(&h, &h);
  const FX_fx32 hv = VEC_DotProduct(&h, &v);
  // The arctangent takes the vertical part against the horizontal part of v. When the horizontal
  // part is 0 the pitch is set to 0 instead.
  c->viewPitch = hv != 0 ? FX_Atan2Idx(VEC_DotProduct(&sViewUpVector, &v), hv) : 0;
}

// Last step of each transform. Offsets are added here, after the boundaries, so they can carry the
// look points past a boundary and are not part of target or eye.
void FinishLookAtMatrix(FieldCamera *c) {
  VEC_Vec lookTarget, lookEye;
  VEC_Add(&c->target, &c->targetOffset, &lookTarget);
  VEC_Add(&c->eye, &c->eyeOffset, &lookEye);
  if (c->g3d) {
    QJL_G3DCameraSetLookatTarget(c->g3d, &lookTarget);
    QJL_G3DCameraSetLookatPos(c->g3d, &lookEye);
  }
  // The delay runs only with a bound target, so a type whose init clears bind also suspends it. It
  // records the poses with offsets applied, and it advances even without a G3D camera, which would
  // otherwise just receive the undelayed pose set above.
  if (c->bind && c->delay && c->delay->enabled) {
    VEC_Vec t = lookTarget, e = lookEye;
    DelayUpdate(c->delay, &t, &e);
    if (c->g3d) {
      QJL_G3DCameraSetLookatTarget(c->g3d, &t);
      QJL_G3DCameraSetLookatPos(c->g3d, &e);
    }
  }
  UpdateViewAngles(c, &lookTarget);
}

s16 Mul16(FX_fx32 a, FX_fx32 b) { return (s16)FX_Mul(a, b); }

// One correction of the table arctangent's coarse yaw and pitch toward the
// normalised direction n.
void RefineDerivedAngles(const VEC_Vec *n, u16 *pitch, u16 *yaw) {
  // Works by linear interpolation: the direction is computed at the coarse angles and one
  // ANGLE_STEP to either side, and the remaining error is scaled by the change over one step. An
  // error of 3 where a step changes the value by 6 moves the angle by 182 * 3 / 6 = 91.
  const u16 y = *yaw, p = *pitch;
  const FX_fx32 c = FX_CosIdx(p);
  const s32 px = Mul16(FX_SinIdx(y), c), pz = Mul16(FX_CosIdx(y), c), py = FX_SinIdx(p);
  const s32 xm = Mul16(FX_SinIdx((u16)(y - ANGLE_STEP)), c), zm = Mul16(FX_CosIdx((u16)(y - ANGLE_STEP)), c);
  const s32 xp = Mul16(FX_SinIdx((u16)(y + ANGLE_STEP)), c), zp = Mul16(FX_CosIdx((u16)(y + ANGLE_STEP)), c);
  const s32 ym = FX_SinIdx((u16)(p - ANGLE_STEP)), yp = FX_SinIdx((u16)(p + ANGLE_STEP));
  // How x and z change as the yaw grows, by quadrant.
  s32 sx, sz;
  if (y < 0x4000) sx = 1, sz = -1;
  else if (y < 0x8000) sx = -1, sz = -1;
  else if (y < 0xC000) sx = -1, sz = 1;
  else sx = 1, sz = 1;
  const s32 dx = n->x - px, dz = n->z - pz;
  // The yaw is corrected only when x and z both ask for a turn the same way. If either already
  // matches, or they disagree, it stays as it is.
  const BOOL grows = dx * sx > 0 && dz * sz > 0, shrinks = dx * sx < 0 && dz * sz < 0;
  if (grows || shrinks) {
    // The axis with the larger error is used, since near a quadrant's end one of the two hardly
    // changes with the yaw and would make a poor divisor.
    const BOOL useZ = std::abs(px - n->x) < std::abs(pz - n->z);
    const s32 nn = useZ ? n->z : n->x, pc = useZ ? pz : px, mc = useZ ? zm : xm, pp = useZ ? zp : xp;
    // A growing yaw is measured against the step below and a shrinking one against the step above.
    // The quotient carries the sign of the correction in both cases.
    const s32 step = grows ? Div((nn - pc) * (s32)ANGLE_STEP, pc - mc) : Div((nn - pc) * (s32)ANGLE_STEP, pp - pc);
    *yaw = (u16)(y + (s16)step);
  }
  // Only in these two quarters does the sine rise with the pitch, which the signs below depend on.
  // FieldCamera_CoordsDerive stays there because it passes a horizontal length that is not
  // negative.
  if (p < 0x4000 || p > 0xBFFF) {
    if (n->y < py) *pitch = (u16)(p - (s16)Div((py - n->y) * (s32)ANGLE_STEP, py - ym));
    else if (n->y > py) *pitch = (u16)(p + (s16)Div((n->y - py) * (s32)ANGLE_STEP, yp - py));
  }
}

// Makes three allocations, released by FieldCamera_FreeDelayManager. The delay stays off until
// EnableDelay sets the ring positions.
FieldCameraDelay *CreateDelay(HeapID heap, s32 slots, s32 delay) {
  FieldCameraDelay *d = (FieldCameraDelay *)QJL_HeapAlloc(heap, sizeof(FieldCameraDelay), TRUE);
  std::memset(d, 0, sizeof *d);
  d->slots = slots;
  d->delay = delay;
  d->axes[1] = 1;
  d->targets = (VEC_Vec *)QJL_HeapAlloc(heap, sizeof(VEC_Vec) * slots, TRUE);
  d->eyes = (VEC_Vec *)QJL_HeapAlloc(heap, sizeof(VEC_Vec) * slots, TRUE);
  return d;
}

// Restarts the ring with write ahead of read by the delay, and that gap is the lag. Earlier
// history is dropped, so the next transform begins from its own pose.
void EnableDelay(FieldCameraDelay *d) {
  std::memset(d->targets, 0, sizeof(VEC_Vec) * d->slots);
  std::memset(d->eyes, 0, sizeof(VEC_Vec) * d->slots);
  d->read = 0;
  d->write = d->delay;
  d->primed = 0;
  d->enabled = 1;
  d->finishing = 0;
}

} // namespace

// ---------------------------------------------------------------- transforms

static void FieldCameraTransform_TARGET_REL(FieldCamera *c) {
  TargetRelSteps(c);
  FinishLookAtMatrix(c);
}

static void FieldCameraTransform_CAMERA_REL(FieldCamera *c) {
  CameraRelSteps(c);
  FinishLookAtMatrix(c);
}

// Target and eye are independent here: each comes from its own binding or base, and pitch, yaw and
// zoom play no part.
static void FieldCameraTransform_FIXED_ALL(FieldCamera *c) {
  if (c->bind) c->targetBase = *c->bind;
  if (c->eyeBind) c->eyeBase = *c->eyeBind;
  c->eye = c->eyeBase;
  ApplyBoundaries(c, CAMBOUND_EYE, &c->eye);
  c->target = c->targetBase;
  ApplyBoundaries(c, CAMBOUND_TARGET, &c->target);
  FinishLookAtMatrix(c);
}

// The eye is computed in this type, so its binding is dropped. CAMERA_REL drops the target's
// binding for the same reason, while FIXED_ALL keeps both.
static void FieldCameraTransform_TARGET_REL_Init(FieldCamera *c) { c->eyeBind = nullptr; }
static void FieldCameraTransform_CAMERA_REL_Init(FieldCamera *c) { c->bind = nullptr; }
static void FieldCameraTransform_FIXED_ALL_Init(FieldCamera *c) {
  c->pitch = c->yaw = 0;
  c->zoom = 0;
}

static void FieldCameraTransform_TARGET_REL_ConvertTo(FieldCamera *c) {
  // The line between the points is the same seen from the other end, so turning yaw and pitch by
  // half a turn reverses it. Yaw 0x1000 and pitch 0x2000 become 0x9000 and 0xA000: all sines and
  // the yaw's cosine change sign, and TransRot ignores the sign of the pitch's cosine. Zoom stays
  // as it is.
  if (c->type == FIELD_CAMERA_CAMERA_REL) {
    c->yaw = (u16)(c->yaw - HALF_TURN);
    c->pitch = (u16)(c->pitch - HALF_TURN);
    return;
  }
  // Coming from FIXED_ALL there are no usable angles, so they and the zoom are derived from the
  // two base points.
  VEC_Vec d;
  VEC_Subtract(&c->eyeBase, &c->targetBase, &d);
  FieldCamera_CoordsSetFromDir(c, &d);
}

static void FieldCameraTransform_CAMERA_REL_ConvertTo(FieldCamera *c) {
  if (c->type == FIELD_CAMERA_TARGET_REL) {
    c->yaw = (u16)(c->yaw - HALF_TURN);
    c->pitch = (u16)(c->pitch - HALF_TURN);
    return;
  }
  VEC_Vec d;
  VEC_Subtract(&c->targetBase, &c->eyeBase, &d);
  FieldCamera_CoordsSetFromDir(c, &d);
}

// Runs the old type's steps once more so that both base points match the current angles and zoom,
// which the init function clears straight afterwards.
static void FieldCameraTransform_FIXED_ALL_ConvertTo(FieldCamera *c) {
  if (c->type == FIELD_CAMERA_TARGET_REL) TargetRelSteps(c);
  else if (c->type == FIELD_CAMERA_CAMERA_REL) CameraRelSteps(c);
}

// ---------------------------------------------------------------- boundaries

static void FieldCameraBoundary_RestrictRect(const FieldCameraBoundary *b, VEC_Vec *p) {
  // The area holds min x, max x, min z and max z in whole units, and 4096 turns them into fixed
  // point. Values must lie within -524288 to 524287 to fit. Height is left alone.
  const FX_fx32 minX = Read<s32>(b->area) * 4096, maxX = Read<s32>(b->area + 4) * 4096;
  const FX_fx32 minZ = Read<s32>(b->area + 8) * 4096, maxZ = Read<s32>(b->area + 12) * 4096;
  if (p->x < minX) p->x = minX;
  else if (p->x > maxX) p->x = maxX;
  if (p->z < minZ) p->z = minZ;
  else if (p->z > maxZ) p->z = maxZ;
}

// Keeps the point out of the rectangle by moving it to the nearest edge. Points on an edge count
// as outside, so a moved point is not moved again.
static void FieldCameraBoundary_RepealRect(const FieldCameraBoundary *b, VEC_Vec *p) {
  const FX_fx32 minX = Read<s32>(b->area) * 4096, maxX = Read<s32>(b->area + 4) * 4096;
  const FX_fx32 minZ = Read<s32>(b->area + 8) * 4096, maxZ = Read<s32>(b->area + 12) * 4096;
  if (!(minX < p->x && p->x < maxX && minZ < p->z && p->z < maxZ)) return;
  // Distances are 64-bit because the difference of two fixed-point coordinates may not fit in 32
  // bits. On a tie the earlier entry wins. In a square from 0 to 10, the point (3, 5) has
  // distances 3, 7, 5 and 5 and moves to x = 0.
  const s64 dist[4] = {(s64)p->x - minX, (s64)maxX - p->x, (s64)p->z - minZ, (s64)maxZ - p->z};
  u32 best = 0;
  for (u32 i = 1; i < 4; i++)
    if (dist[i] < dist[best]) best = i;
  switch (best) {
  case 0: p->x = minX; break;
  case 1: p->x = maxX; break;
  case 2: p->z = minZ; break;
  default: p->z = maxZ; break;
  }
}

static void FieldCameraBoundary_RestrictCircle(const FieldCameraBoundary *b, VEC_Vec *p) {
  // Unlike the rectangles, the centre and radius are used as stored, already in fixed point. The
  // two angle limits follow as 16-bit values.
  const FX_fx32 cx = Read<s32>(b->area), cz = Read<s32>(b->area + 4), radius = Read<s32>(b->area + 8);
  const u16 amin = Read<u16>(b->area + 12), amax = Read<u16>(b->area + 14);
  VEC_Vec v = {p->x - cx, 0, p->z - cz};
  FX_fx32 length = VEC_Mag(&v);
  // Rounds up to a whole unit: 0x2001 becomes 0x3000 and 0x2000 stays. The rounded length is
  // compared with the radius, and it is also the distance used when only the angle is clamped.
  length = (FX_fx32)(((s64)length + 0xFFF) & ~(s64)0xFFF);
  VEC_Vec n;
  VEC_Normalize(&v, &n);
  u16 angle = FX_AcosIdx(VEC_DotProduct(&n, &sCircleRefDir));
  VEC_Vec cross;
  // Turning from the reference toward +x counts up, so the angle's sine
  // and cosine place the point back on its own side.
  VEC_CrossProduct(&sCircleRefDir, &n, &cross);
  // The arccosine covers only half a turn, so the sign of the cross product picks the side: 0x1000
  // on the other side becomes 0xF000.
  if (cross.y < 0) angle = (u16)(0x10000 - angle);
  BOOL clamp = FALSE;
  if (length > radius) {
    length = radius;
    clamp = TRUE;
  }
  // With amin below amax the angle is clamped by plain number. With amin above amax the allowed
  // range passes through 0: for 0xE000 and 0x2000, an angle of 0x7000 lies in the gap and goes to
  // 0x2000, which is 0x5000 away against 0x7000. Equal limits mean no limit on the angle.
  if (amin < amax) {
    if (angle < amin) angle = amin, clamp = TRUE;
    else if (angle > amax) angle = amax, clamp = TRUE;
  } else if (amin > amax && angle > amax && angle <= amin) {
    // Inside the gap of a range through 0: the nearer limit, max on a tie.
    angle = (u32)(angle - amax) <= (u32)(amin - angle) ? amax : amin;
    clamp = TRUE;
  }
  // A point within the limits is left exactly as it was, and is not rebuilt from a rounded length
  // and table values.
  if (!clamp) return;
  p->x = cx + FX_Mul(FX_SinIdx(angle), length);
  p->z = cz + FX_Mul(FX_CosIdx(angle), length);
}

void FieldCameraBoundary_Apply(const FieldCameraBoundary *b, VEC_Vec *pos) {
  // The kind comes from file data, so values beyond the table are ignored just like kind 0.
  if (b->kind < CAMBOUND_KINDS && MM_CAMBOUND_FUNCS[b->kind]) MM_CAMBOUND_FUNCS[b->kind](b, pos);
}

// The file is a 32-bit count followed by fixed-size records. The old boundaries are cleared first,
// so a null or too short file leaves the camera with none.
void FieldCameraBoundary_SetFromFile(FieldCamera *camera, const void *file, u32 size) {
  std::memset(camera->boundaries, 0, sizeof camera->boundaries);
  camera->boundaryCount = 0;
  if (!file || size < 4) return;
  u32 count = Read<u32>((const u8 *)file);
  const u32 whole = (size - 4) / FIELD_CAMERA_BOUNDARY_SIZE;
  // The count is cut to the records that are really there and then to the array size. A count of 5
  // in a file with room for 2 gives 2.
  if (count > whole) {
    std::fprintf(stderr, "qzport: camera boundaries: %u records, the file holds %u; the rest are left out\n", count,
                 whole);
    count = whole;
  }
  if (count > FIELD_CAMERA_BOUNDARIES) count = FIELD_CAMERA_BOUNDARIES;
  // Records are copied byte for byte, so the layout of FieldCameraBoundary must match the file's.
  std::memcpy(camera->boundaries, (const u8 *)file + 4, count * FIELD_CAMERA_BOUNDARY_SIZE);
  camera->boundaryCount = (u8)count;
}

// Does nothing when the id is already current. An id without data still becomes current and leaves
// no boundaries, so it is not looked up again on the next call. The file buffer is temporary,
// since SetFromFile copies out what it needs.
void FieldCameraBoundary_ChangeID(FieldCamera *camera, u16 id, HeapID heap) {
  if (id == camera->boundaryId) return;
  u32 size = camera->boundaryArc ? QJL_ArcToolGetDataLength(camera->boundaryArc, id) : 0;
  void *file = size ? QJL_ArcToolReadHeapNew(camera->boundaryArc, id, (HeapID)((u32)heap | (u32)HEAPID_TAIL)) : nullptr;
  FieldCameraBoundary_SetFromFile(camera, file, file ? size : 0);
  if (file) QJL_HeapFree(file);
  camera->boundaryId = id;
}

void FieldCameraBoundary_LoadDummy(FieldCamera *camera) {
  std::memset(camera->boundaries, 0, sizeof camera->boundaries);
  camera->boundaryCount = 0;
  // Resetting the id matters as much as clearing the records, because otherwise ChangeID would
  // skip loading the id that was current before.
  camera->boundaryId = FIELD_CAMERA_NO_BOUNDARY;
}

void FieldCamera_SetUseBoundaryEnable(FieldCamera *camera, BOOL on) { camera->useBoundary = on ? 1 : 0; }
BOOL FieldCamera_IsUseBoundaryEnable(const FieldCamera *camera) { return camera->useBoundary; }

// ---------------------------------------------------------------- the camera

FieldCamera *FieldCamera_Create(s32 defaultsIndex, u32 type, QJL_G3DCamera *g3d, const VEC_Vec *bind, HeapID heap) {
  // The camera keeps the bind pointer and reads it at every transform while bound, so the position
  // must outlive the binding. The G3D camera is also only borrowed, and FieldCamera_Free does not
  // release it.
  FieldCamera *c = (FieldCamera *)QJL_HeapAlloc(heap, sizeof(FieldCamera), TRUE);
  std::memset(c, 0, sizeof *c);
  c->defaultsIndex = defaultsIndex;
  c->type = type < FIELD_CAMERA_TYPES ? type : FIELD_CAMERA_TARGET_REL;
  c->g3d = g3d;
  c->heap = (s16)heap;
  c->useBoundary = 1;
  c->boundaryId = FIELD_CAMERA_NO_BOUNDARY;
  // The defaults archive and the G3D camera must be in place before CoordsLoadDefaults, which
  // reads from the one and writes to the other.
  c->defaults = QJL_ArcSysCreateFileHandle(FIELD_CAMERA_ARC_DEFAULTS, heap);
  c->boundaryArc = QJL_ArcSysCreateFileHandle(FIELD_CAMERA_ARC_BOUNDARIES, heap);
  FieldCamera_CoordsLoadDefaults(c, bind);
  // The defaults decide whether bind is kept, so this has to come after loading them. A camera
  // that starts unbound gets no delay, and SetBind does not create one later.
  if (c->bind) {
    c->delay = CreateDelay(heap, FIELD_CAMERA_DELAY_SLOTS, FIELD_CAMERA_DELAY);
    EnableDelay(c->delay);
  }
  return c;
}

void FieldCamera_FreeDelayManager(FieldCamera *camera) {
  if (!camera->delay) return;
  QJL_HeapFree(camera->delay->targets);
  QJL_HeapFree(camera->delay->eyes);
  QJL_HeapFree(camera->delay);
  // Clearing the pointer makes a second call harmless, such as the one from FieldCamera_Free.
  camera->delay = nullptr;
}

void FieldCamera_Free(FieldCamera *camera) {
  if (camera->defaults) QJL_ArcToolFree(camera->defaults);
  if (camera->boundaryArc) QJL_ArcToolFree(camera->boundaryArc);
  FieldCamera_FreeDelayManager(camera);
  QJL_HeapFree(camera);
}

void FieldCamera_CallTransformCalcFunc(FieldCamera *camera) {
  if (camera->type < FIELD_CAMERA_TYPES) FIELD_CAMERA_TRANSFORM_FUNCS[camera->type](camera);
}

void FieldCamera_CalcTransform(FieldCamera *camera, u32) {
  // The animator runs first so that its changes to the camera show in this same transform.
  if (camera->animator) camera->animator(camera, camera->animatorUser);
  FieldCamera_CallTransformCalcFunc(camera);
}

// Switches without converting the pose, so the view may jump. FieldCamera_ChangeTransformType is
// the variant that carries the pose over.
void FieldCamera_SetTransformType(FieldCamera *camera, u32 type) {
  if (type >= FIELD_CAMERA_TYPES) return;
  camera->type = type;
  FIELD_CAMERA_TRANSFORM_INIT_FUNCS[type](camera);
}

void FieldCamera_ChangeTransformType(FieldCamera *camera, u32 type) {
  if (type == camera->type || type >= FIELD_CAMERA_TYPES) return;
  // Conversion must come first: it reads the old type from the camera and needs the angles and
  // zoom that the FIXED_ALL init clears.
  FIELD_CAMERA_TRANSFORM_CONVERT_FUNCS[type](camera);
  FieldCamera_SetTransformType(camera, type);
}

u32 FieldCamera_GetTransformType(const FieldCamera *camera) { return camera->type; }

void FieldCamera_ReadDefaults(FieldCamera *camera, FieldCameraDefaults *out) {
  // The record is zeroed first, so a missing archive or an index out of range yields zeros and not
  // stale memory.
  std::memset(out, 0, sizeof *out);
  if (!camera->defaults) return;
  const u32 length = QJL_ArcToolGetDataLength(camera->defaults, 0);
  // The 64-bit product cannot wrap, so a large index cannot appear to lie inside the file.
  const u64 at = (u64)(u32)camera->defaultsIndex * FIELD_CAMERA_DEFAULTS_SIZE;
  if (camera->defaultsIndex < 0 || at + FIELD_CAMERA_DEFAULTS_SIZE > length) {
    std::fprintf(stderr, "qzport: camera defaults %d lie outside their file (%u bytes); zeros used\n",
                 camera->defaultsIndex, length);
    return;
  }
  QJL_ArcToolReadRange(camera->defaults, 0, (u32)at, FIELD_CAMERA_DEFAULTS_SIZE, out);
}

void FieldCamera_CoordsLoadDefaults(FieldCamera *camera, const VEC_Vec *bind) {
  FieldCameraDefaults d;
  FieldCamera_ReadDefaults(camera, &d);
  // The file stores whole units: 100 becomes 409600. The unsigned product avoids signed overflow.
  camera->zoom = (FX_fx32)((u32)d.zoom * 4096u);
  camera->pitch = d.pitch;
  camera->yaw = d.yaw;
  camera->fov = d.fov;
  FieldCamera_SetZFar(camera, d.zFar);
  FieldCamera_SetZNear(camera, d.zNear);
  if (d.depthMode <= 1) QJL_G3DSysSetSwapBufferParams(0, d.depthMode);
  if (camera->g3d && QJL_G3DCameraGetProjectionType(camera->g3d) == 0) FieldCamera_SetFOV(camera, d.fov);
  // The record's vector has two uses: with follow set it is an offset from the bound position,
  // otherwise it is the fixed target itself. Without follow, refBind is cleared too, so a later
  // record with follow has nothing to bind to until FieldCamera_SetRefBind is called.
  if (d.follow) {
    camera->refBind = camera->bind = bind;
    if (bind) camera->targetBase = *bind;
    camera->targetOffset = d.vector;
  } else {
    camera->refBind = camera->bind = nullptr;
    camera->targetBase = d.vector;
    camera->targetOffset = VEC_Vec{0, 0, 0};
  }
}

void FieldCamera_LoadDefaults(FieldCamera *camera) {
  // Setting the type first drops any eye binding. The loaded angles and zoom are then read as
  // target-relative ones.
  FieldCamera_SetTransformType(camera, FIELD_CAMERA_TARGET_REL);
  FieldCamera_CoordsLoadDefaults(camera, camera->refBind);
  camera->useBoundary = 1;
}

void FieldCamera_SetDefaultsIndex(FieldCamera *camera, s32 index) {
  camera->defaultsIndex = index;
  FieldCamera_LoadDefaults(camera);
}
s32 FieldCamera_GetDefaultsIndex(const FieldCamera *camera) { return camera->defaultsIndex; }

// The position is copied at once so that targetBase is current before the next transform. refBind
// keeps its value, and FieldCamera_ResetBind can go back to it.
void FieldCamera_SetBind(FieldCamera *camera, const VEC_Vec *pos) {
  camera->bind = pos;
  if (pos) camera->targetBase = *pos;
}
// targetBase keeps the last position copied, so a target-relative camera stays where it was.
void FieldCamera_ClearBind(FieldCamera *camera) { camera->bind = nullptr; }
const VEC_Vec *FieldCamera_GetBind(const FieldCamera *camera) { return camera->bind; }
void FieldCamera_ResetBind(FieldCamera *camera) { camera->bind = camera->refBind; }
void FieldCamera_SetRefBind(FieldCamera *camera, const VEC_Vec *pos) { camera->refBind = pos; }
const VEC_Vec *FieldCamera_GetRefBind(const FieldCamera *camera) { return camera->refBind; }

// The next transform overwrites this while a target is bound, and in CAMERA_REL, where the target
// is computed.
void FieldCamera_CoordsSetTarget(FieldCamera *camera, const VEC_Vec *v) { camera->targetBase = *v; }
void FieldCamera_CoordsGetTarget(const FieldCamera *camera, VEC_Vec *out) { *out = camera->targetBase; }
void FieldCamera_CoordsSetTargetOffset(FieldCamera *camera, const VEC_Vec *v) { camera->targetOffset = *v; }
void FieldCamera_CoordsGetTargetOffset(const FieldCamera *camera, VEC_Vec *out) { *out = camera->targetOffset; }
// Lasts only in CAMERA_REL and FIXED_ALL without an eye binding, as TARGET_REL computes eyeBase
// anew each time.
void FieldCamera_CoordsSetEye(FieldCamera *camera, const VEC_Vec *v) { camera->eyeBase = *v; }
void FieldCamera_CoordsGetEye(const FieldCamera *camera, VEC_Vec *out) { *out = camera->eyeBase; }
void FieldCamera_CoordsSetEyeOffset(FieldCamera *camera, const VEC_Vec *v) { camera->eyeOffset = *v; }
void FieldCamera_CoordsGetEyeOffset(const FieldCamera *camera, VEC_Vec *out) { *out = camera->eyeOffset; }
void FieldCamera_CoordsSetPitch(FieldCamera *camera, u16 pitch) { camera->pitch = pitch; }
u16 FieldCamera_CoordsGetPitch(const FieldCamera *camera) { return camera->pitch; }
void FieldCamera_CoordsSetYaw(FieldCamera *camera, u16 yaw) { camera->yaw = yaw; }
u16 FieldCamera_CoordsGetYaw(const FieldCamera *camera) { return camera->yaw; }
void FieldCamera_CoordsSetZoom(FieldCamera *camera, FX_fx32 zoom) { camera->zoom = zoom; }
FX_fx32 FieldCamera_CoordsGetZoom(const FieldCamera *camera) { return camera->zoom; }
// Gives the result of the last transform, after boundaries but without offset or delay.
// CoordsGetTarget gives the base before boundaries.
void FieldCamera_GetTarget(const FieldCamera *camera, VEC_Vec *out) { *out = camera->target; }
void FieldCamera_GetEye(const FieldCamera *camera, VEC_Vec *out) { *out = camera->eye; }
// Points into the camera itself, so the value follows each transform and the pointer ends with
// FieldCamera_Free.
const u16 *FieldCamera_GetViewYawPtr(const FieldCamera *camera) { return &camera->viewYaw; }
const u16 *FieldCamera_GetViewPitchPtr(const FieldCamera *camera) { return &camera->viewPitch; }
QJL_G3DCamera *FieldCamera_GetG3DCamera(FieldCamera *camera) { return camera->g3d; }

void FieldCamera_SetFOV(FieldCamera *camera, u16 fov) {
  camera->fov = fov;
  if (!camera->g3d) return;
  QJL_G3DCameraPerspectiveSetFOVSin(camera->g3d, FX_SinIdx(fov));
  QJL_G3DCameraPerspectiveSetFOVCos(camera->g3d, FX_CosIdx(fov));
}

void FieldCamera_SetZNear(FieldCamera *camera, FX_fx32 zNear) {
  // The value is not stored in the camera, so without a G3D camera the call has no effect.
  if (camera->g3d) QJL_G3DCameraSetProjectionZNear(camera->g3d, &zNear);
}
void FieldCamera_SetZFar(FieldCamera *camera, FX_fx32 zFar) {
  if (camera->g3d) QJL_G3DCameraSetProjectionZFar(camera->g3d, &zFar);
}

void FieldCamera_CoordsDerive(const VEC_Vec *dir, u16 *pitch, u16 *yaw, FX_fx32 *length) {
  *length = VEC_Mag(dir);
  VEC_Vec n;
  // The table arctangents need only the ratio of the components, but the correction afterwards
  // compares them with sines and cosines, so the direction must have length 1.
  VEC_Normalize(dir, &n);
  VEC_Vec h = {n.x, 0, n.z};
  *pitch = FX_Atan2Idx(n.y, VEC_Mag(&h));
  *yaw = FX_Atan2Idx(n.x, n.z);
  RefineDerivedAngles(&n, pitch, yaw);
}

void FieldCamera_CoordsSetFromDir(FieldCamera *camera, const VEC_Vec *dir) {
  // The zoom is overwritten too, with the length of dir.
  FieldCamera_CoordsDerive(dir, &camera->pitch, &camera->yaw, &camera->zoom);
}

// ---------------------------------------------------------------- follow delay

void FieldCamera_EnableDelay(FieldCamera *camera) {
  if (camera->delay) EnableDelay(camera->delay);
}

void FieldCamera_FinishDelay(FieldCamera *camera) {
  FieldCameraDelay *d = camera->delay;
  if (!d) return;
  // Draining makes sense only once a pose has been recorded. On a freshly enabled ring it would
  // play back the zeroed slots, so the delay is switched off directly.
  if (d->primed || d->write != d->delay || d->read != 0) d->finishing = 1;
  else FieldCamera_DisableDelay(camera);
}

void FieldCamera_DisableDelay(FieldCamera *camera) {
  // Takes effect at once, so the height may jump by whatever it was lagging.
  // FieldCamera_FinishDelay plays out the recorded poses instead.
  if (FieldCameraDelay *d = camera->delay) d->enabled = d->primed = d->finishing = 0;
}

BOOL FieldCamera_IsDelayActive(const FieldCamera *camera) { return camera->delay ? camera->delay->enabled : FALSE; }
BOOL FieldCamera_SupportsDelay(const FieldCamera *camera) { return camera->bind && camera->delay; }

// ---------------------------------------------------------------- backups

void FieldCamera_BackupCoords(const FieldCamera *camera, FieldCameraCoords *out) {
  out->eyeBase = camera->eyeBase;
  out->target = camera->targetBase;
  out->targetOffset = camera->targetOffset;
  out->pitch = camera->pitch;
  out->yaw = camera->yaw;
  out->zoom = camera->zoom;
  out->fov = camera->fov;
}

void FieldCamera_BackupCoordsRealTime(const FieldCamera *camera, FieldCameraCoords *out) {
  FieldCamera_BackupCoords(camera, out);
  // Replaces the base target with the one after boundaries. The eye stays the base position.
  out->target = camera->target;
}

void FieldCamera_EVCameraInit(FieldCamera *camera) {
  // A second call must not replace the saved state with that of the running event.
  if (camera->eventMode) return;
  // The type is saved before the change and the coordinates after it, so the backup's angles and
  // zoom are always target-relative, whatever savedType says.
  camera->savedType = camera->type;
  FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_TARGET_REL);
  FieldCamera_BackupCoords(camera, &camera->eventBackup);
  camera->eventMode = 1;
}

} // namespace QZ_NS
