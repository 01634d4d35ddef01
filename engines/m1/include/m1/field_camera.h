// The field's one camera: eye and target rebuilt each frame from a target
// that follows the player, pitch, yaw and distance; the map's boundaries keep
// them inside their shapes, and a follow delay lets the view trail the
// player's height.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m1/arc.h"
#include "m1/heap.h"

namespace QZ_NS {

// Holds the view as one FieldCamera record that the setters, boundaries, follow delay and
// animations share. FieldCamera_CalcTransform is the per-frame step, and a running animation acts
// at its start, so coordinates set by hand can be replaced before they are used. Target, pitch,
// yaw and zoom describe the same view as an eye position does, and the transform type selects how
// the two are related. The record comes from FieldCamera_Create, and the other camera calls need
// it until FieldCamera_Free.
struct Field;
struct QJL_G3DCamera;

enum : u32 {
  FIELD_CAMERA_TARGET_REL = 0,
  FIELD_CAMERA_CAMERA_REL = 1,
  FIELD_CAMERA_FIXED_ALL = 2,
  FIELD_CAMERA_TYPES = 3,
  FIELD_CAMERA_DEFAULTS_ARC = 60,
  FIELD_CAMERA_BOUNDARY_ARC = 108,
  FIELD_CAMERA_DEFAULTS_SIZE = 44,
  FIELD_CAMERA_BOUNDARIES = 4,
  FIELD_CAMERA_BOUNDARY_SIZE = 24,
  // Fits the 16-bit boundaryId exactly, so no real boundary file can use this number.
  FIELD_CAMERA_BOUNDARY_NONE = 0xFFFF,
  CAMBOUND_NONE = 0,
  CAMBOUND_RESTRICT_RECT = 1,
  CAMBOUND_RESTRICT_CIRCLE = 2,
  CAMBOUND_REPEAL_RECT = 3,
  // Counts kind 0 as well, so a table indexed by kind needs four entries although only three kinds
  // have a shape.
  CAMBOUND_KINDS = 4,
  CAMBOUND_TARGET = 0,
  CAMBOUND_EYE = 1,
};

// As the boundary file holds it.
struct FieldCameraBoundary {
  u32 kind;
  u32 appliesTo;
  s32 a, b, c;  // rectangle x min, x max, z min (whole units); circle centre x, z, radius
  // Two 16-bit angles share this word for a circle: an arc from 0x2000 to 0x6000 is stored as
  // 0x60002000. The field is signed, so the high half must be cut back to 16 bits after a shift,
  // or an end of 0x8000 and up turns negative.
  s32 d;        // rectangle z max; circle arc start (low half) and end (high half)
};
// Six 32-bit values make the 24 bytes. Records are read straight from file data, so a field added
// here would shift each later record.
static_assert(sizeof(FieldCameraBoundary) == FIELD_CAMERA_BOUNDARY_SIZE);

// As a defaults record holds it.
struct FieldCameraDefaults {
  // The offsets are fixed by the file: pitch at 4, yaw at 8, depthMode at 17, fov at 18, zNear at
  // 20 and vector at 32, which ends the record at 44. The unused members hold these places and
  // can't be removed.
  u32 distance;
  u16 pitch;
  u16 unused6;
  u16 yaw;
  u8 unused10[7];
  u8 depthMode;
  u16 fov;
  FX_fx32 zNear, zFar;
  u32 bind;
  VEC_Vec vector;
};
static_assert(sizeof(FieldCameraDefaults) == FIELD_CAMERA_DEFAULTS_SIZE);

// Past targets and positions are kept in two arrays with one pair of read and write indices, so an
// entry of one array belongs with the same entry of the other.
struct FieldCameraDelay {
  s32 count, read, write, delay, reached;
  s32 delayX, delayY, delayZ;
  VEC_Vec *targets, *positions;
  s32 active, finishing;
};

struct FieldCameraCoords {
  VEC_Vec eye, target, targetOffset;
  u16 pitch, yaw;
  FX_fx32 zoom;
  u16 fov;
};

// Has no eye and no fov, unlike FieldCameraCoords: a move between two of these sets leaves the eye
// to be worked out from target, angles and zoom.
struct FieldCameraAnimationCoords {
  u16 pitch, yaw;
  FX_fx32 zoom;
  VEC_Vec target, targetOffset;
};

// One switch for each coordinate that an animation may move. The eye has none.
struct FieldCameraAnmFlags {
  s32 targetOffset, pitch, yaw, zoom, fov, target;
};

struct FieldCamera;
// The argument is untyped, so whoever sets animator must set an animatorArg of the kind that
// function expects.
typedef void (*FieldCameraAnimator)(FieldCamera *camera, void *arg);

struct FieldCamera {
  s16 heapId;
  QJL_ArcTool *defaults, *boundaryFile;
  QJL_G3DCamera *g3d;
  s32 defaultsIndex;
  u32 transformType;
  // These are pointers to positions owned elsewhere, not copies. A bound position must outlive its
  // binding.
  const VEC_Vec *defaultBind, *targetBind, *eyeBind;
  VEC_Vec eye, eyeOffset, finalEye, target, finalTarget, targetOffset;
  // 16-bit angles wrap at 65536, so they can't be blended like plain numbers: from 65000 to 500
  // the short way is +1036, not -64500.
  u16 pitch, yaw;
  FX_fx32 zoom;
  u16 fov;
  s16 viewYaw, viewPitch;
  // Room for four records, 96 bytes in all; boundaryCount tells how many are in use.
  FieldCameraBoundary boundaries[FIELD_CAMERA_BOUNDARIES];
  u8 boundaryCount;
  u8 boundaryEnabled;
  u16 boundaryId;
  FieldCameraDelay *delay;
  // Kept for the event camera. The camera animation controller stores its own copy of the type, so
  // the two don't overwrite each other.
  u32 savedTransformType;
  FieldCameraCoords saved, start, end;
  u16 frameCount, frameCounter;
  u32 eventCamera, running;
  FieldCameraAnmFlags flags;
  void *animatorArg;
  FieldCameraAnimator animator;
};

FieldCamera *FieldCamera_Create(s32 defaultsIndex, u32 transformType, QJL_G3DCamera *g3d, const VEC_Vec *bind,
                                HeapID heap);
void FieldCamera_Free(FieldCamera *camera);

void FieldCamera_ReadDefaults(FieldCamera *camera, FieldCameraDefaults *out);
void FieldCamera_CoordsLoadDefaults(FieldCamera *camera, const VEC_Vec *bind);
void FieldCamera_LoadDefaults(FieldCamera *camera);
void FieldCamera_SetDefaultsIndex(FieldCamera *camera, s32 index);
s32 FieldCamera_GetDefaultsIndex(FieldCamera *camera);

void FieldCamera_SetTransformType(FieldCamera *camera, u32 type);
u32 FieldCamera_GetTransformType(FieldCamera *camera);
void FieldCamera_ChangeTransformType(FieldCamera *camera, u32 type);
void FieldCamera_CalcTransform(FieldCamera *camera);

void FieldCamera_SetFOV(FieldCamera *camera, u16 angle);
void FieldCamera_SetZFar(FieldCamera *camera, FX_fx32 far);
void FieldCamera_SetZNear(FieldCamera *camera, FX_fx32 near);

QJL_G3DCamera *FieldCamera_GetG3DCamera(FieldCamera *camera);
void FieldCamera_SetBind(FieldCamera *camera, const VEC_Vec *position);
void FieldCamera_ClearBind(FieldCamera *camera);
const VEC_Vec *FieldCamera_GetBind(FieldCamera *camera);
void FieldCamera_ResetBind(FieldCamera *camera);
void FieldCamera_CoordsSetTarget(FieldCamera *camera, const VEC_Vec *v);
void FieldCamera_CoordsGetTarget(FieldCamera *camera, VEC_Vec *out);
void FieldCamera_CoordsSetTargetOffset(FieldCamera *camera, const VEC_Vec *v);
void FieldCamera_CoordsGetTargetOffset(FieldCamera *camera, VEC_Vec *out);
void FieldCamera_CoordsSetEye(FieldCamera *camera, const VEC_Vec *v);
void FieldCamera_CoordsGetEye(FieldCamera *camera, VEC_Vec *out);
const VEC_Vec *FieldCamera_CoordsSetEyeOffset(FieldCamera *camera, const VEC_Vec *v);
void FieldCamera_SetLookAtUp(FieldCamera *camera, const VEC_Vec *v);
void FieldCamera_GetLookAtUp(FieldCamera *camera, VEC_Vec *out);
void FieldCamera_CoordsSetPitch(FieldCamera *camera, u16 v);
u16 FieldCamera_CoordsGetPitch(FieldCamera *camera);
void FieldCamera_CoordsSetYaw(FieldCamera *camera, u16 v);
u16 FieldCamera_CoordsGetYaw(FieldCamera *camera);
void FieldCamera_CoordsSetZoom(FieldCamera *camera, FX_fx32 v);
FX_fx32 FieldCamera_CoordsGetZoom(FieldCamera *camera);
// Returns an address, not a value, so the pointer must not be used after the camera is freed.
s16 *FieldCamera_GetViewPitchPtr(FieldCamera *camera);
s16 *FieldCamera_GetViewYawPtr(FieldCamera *camera);
void FieldCamera_GetTarget(FieldCamera *camera, VEC_Vec *out);
void FieldCamera_GetEye(FieldCamera *camera, VEC_Vec *out);
void FieldCamera_SetUseBoundaryEnable(FieldCamera *camera, BOOL on);
// The camera animation controller keeps this flag while it has the boundaries off, so that it can
// put the earlier setting back.
BOOL FieldCamera_IsUseBoundaryEnable(FieldCamera *camera);
void FieldCamera_GetAnimationCoords(FieldCamera *camera, FieldCameraAnimationCoords *out);

// Splits a vector into pitch, yaw and distance, the reverse of what FieldCameraApply_TransRot
// builds. The order here is pitch, then yaw.
void FieldCamera_CoordsDerive(const VEC_Vec *v, u16 *pitch, u16 *yaw, FX_fx32 *distance);
void FieldCamera_CoordsSetFromDir(FieldCamera *camera, const VEC_Vec *v);
// Takes yaw before pitch, the other way round from FieldCamera_CoordsDerive. Both are u16
// pointers, so the compiler accepts swapped arguments.
void FieldCamera_RefineDerivedAngles(const VEC_Vec *n, u16 *yaw, u16 *pitch);
// Yaw comes before pitch here too.
void FieldCameraApply_TransRot(const VEC_Vec *base, VEC_Vec *out, u16 yaw, u16 pitch, FX_fx32 distance);
void FieldCamera_UpdateViewAngles(FieldCamera *camera, const VEC_Vec *target, const VEC_Vec *eye);

// Boundaries.
void FieldCameraBoundary_ChangeID(FieldCamera *camera, u16 id, HeapID heap);
void FieldCameraBoundary_LoadFile(FieldCamera *camera, const void *data, u32 length);
void FieldCameraBoundary_LoadDummy(FieldCamera *camera);
void FieldCameraBoundary_ChangeZone(Field *field, u32 zone, HeapID heap);
// The three shape tests share one signature. Record edges are whole units while positions are
// fixed point with 4096 to the unit, so an edge of 16 compares with 65536.
BOOL FieldCameraBoundary_RestrictRect(const FieldCameraBoundary *b, const VEC_Vec *in, VEC_Vec *out);
BOOL FieldCameraBoundary_RestrictCircle(const FieldCameraBoundary *b, const VEC_Vec *in, VEC_Vec *out);
BOOL FieldCameraBoundary_RepealRect(const FieldCameraBoundary *b, const VEC_Vec *in, VEC_Vec *out);
// Changes the point in place, whereas the shape tests read one vector and write another.
void FieldCameraBoundary_ApplyTarget(const FieldCameraBoundary *b, VEC_Vec *p);
void FieldCameraBoundary_ApplyEye(const FieldCameraBoundary *b, VEC_Vec *p);

// The follow delay.
void FieldCameraDelay_Create(s32 count, s32 delay, u32 axes, HeapID heap, FieldCamera *camera);
void FieldCamera_FreeDelayManager(FieldCamera *camera);
FieldCameraDelay *FieldCamera_EnableDelay(FieldCamera *camera);
void FieldCamera_FinishDelay(FieldCamera *camera);
void FieldCamera_DisableDelay(FieldCamera *camera);
void FieldCameraDelay_Disable(FieldCameraDelay *delay);
BOOL FieldCamera_IsDelayActive(FieldCamera *camera);
BOOL FieldCamera_SupportsDelay(FieldCamera *camera);
void FieldCamera_ApplyDelay(FieldCamera *camera);
void FieldCameraDelay_Update(FieldCameraDelay *delay, const VEC_Vec *targetIn, const VEC_Vec *positionIn,
                             VEC_Vec *targetOut, VEC_Vec *positionOut);

}  // namespace QZ_NS
