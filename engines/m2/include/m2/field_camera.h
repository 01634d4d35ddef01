// The overworld's camera: a target, a direction and a distance turned into
// an eye and a look-at point by one of three transform types, following a
// bound position with the height a few frames late, kept inside the zone's
// boundaries, and publishing its view angles.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/arc.h"
#include "m2/g3d_camera.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 {
  FIELD_CAMERA_TARGET_REL = 0,
  FIELD_CAMERA_CAMERA_REL = 1,
  FIELD_CAMERA_FIXED_ALL = 2,
  FIELD_CAMERA_TYPES = 3,
  FIELD_CAMERA_ARC_DEFAULTS = 59,
  FIELD_CAMERA_ARC_BOUNDARIES = 109,
  FIELD_CAMERA_DEFAULTS_SIZE = 44,
  FIELD_CAMERA_BOUNDARY_SIZE = 24,
  FIELD_CAMERA_BOUNDARIES = 4,
  FIELD_CAMERA_NO_BOUNDARY = 0xFFFF,
  FIELD_CAMERA_DELAY_SLOTS = 7,
  FIELD_CAMERA_DELAY = 6,
};

// Boundary kinds and what they apply to.
enum : u32 { CAMBOUND_NONE = 0, CAMBOUND_RECT = 1, CAMBOUND_CIRCLE = 2, CAMBOUND_REPEL_RECT = 3, CAMBOUND_KINDS = 4 };
enum : u32 { CAMBOUND_TARGET = 0, CAMBOUND_EYE = 1 };

struct FieldCameraBoundary {
  u32 kind;
  u32 appliesTo;
  u8 area[16];
};
static_assert(sizeof(FieldCameraBoundary) == FIELD_CAMERA_BOUNDARY_SIZE, "a camera boundary");

struct FieldCameraDefaults {
  s32 zoom;
  u16 pitch;
  u8 unread6[2];
  u16 yaw;
  u8 unread10[7];
  u8 depthMode;
  u16 fov;
  FX_fx32 zNear;
  FX_fx32 zFar;
  u32 follow;
  VEC_Vec vector;
};
static_assert(sizeof(FieldCameraDefaults) == FIELD_CAMERA_DEFAULTS_SIZE, "a camera defaults record");

struct FieldCameraCoords {
  VEC_Vec eyeBase;
  VEC_Vec target;
  VEC_Vec targetOffset;
  u16 pitch;
  u16 yaw;
  FX_fx32 zoom;
  u16 fov;
};

struct FieldCameraDelay {
  s32 slots;
  s32 read;
  s32 write;
  s32 delay;
  u32 primed;
  u32 axes[3];
  VEC_Vec *targets;
  VEC_Vec *eyes;
  u32 enabled;
  u32 finishing;
};

struct FieldCamera;
typedef void (*FieldCameraAnimator)(FieldCamera *camera, u32 user);

struct FieldCamera {
  s16 heap;
  QJL_ArcTool *defaults;
  QJL_ArcTool *boundaryArc;
  QJL_G3DCamera *g3d;
  s32 defaultsIndex;
  u32 type;
  const VEC_Vec *refBind;
  const VEC_Vec *bind;
  const VEC_Vec *eyeBind;
  VEC_Vec eyeBase, eyeOffset, eye;
  VEC_Vec targetBase, target, targetOffset;
  u16 pitch, yaw;
  FX_fx32 zoom;
  u16 fov;
  u16 viewYaw, viewPitch;
  FieldCameraBoundary boundaries[FIELD_CAMERA_BOUNDARIES];
  u8 boundaryCount;
  u8 useBoundary;
  u16 boundaryId;
  FieldCameraDelay *delay;
  // Event camera and animation state.
  u32 savedType;
  FieldCameraCoords eventBackup;
  FieldCameraCoords animStart, animEnd;
  u16 animFrames, animFrame;
  u32 eventMode;
  u32 animRunning;
  u32 enables[6];
  FieldCameraAnimator animator;
  u32 animatorUser;
};

FieldCamera *FieldCamera_Create(s32 defaultsIndex, u32 type, QJL_G3DCamera *g3d, const VEC_Vec *bind, HeapID heap);
void FieldCamera_Free(FieldCamera *camera);
void FieldCamera_CalcTransform(FieldCamera *camera, u32 heldKeys);
void FieldCamera_SetTransformType(FieldCamera *camera, u32 type);
void FieldCamera_ChangeTransformType(FieldCamera *camera, u32 type);
u32 FieldCamera_GetTransformType(const FieldCamera *camera);
void FieldCamera_CallTransformCalcFunc(FieldCamera *camera);

void FieldCamera_LoadDefaults(FieldCamera *camera);
void FieldCamera_SetDefaultsIndex(FieldCamera *camera, s32 index);
s32 FieldCamera_GetDefaultsIndex(const FieldCamera *camera);
void FieldCamera_ReadDefaults(FieldCamera *camera, FieldCameraDefaults *out);
void FieldCamera_CoordsLoadDefaults(FieldCamera *camera, const VEC_Vec *bind);

void FieldCamera_SetBind(FieldCamera *camera, const VEC_Vec *pos);
void FieldCamera_ClearBind(FieldCamera *camera);
const VEC_Vec *FieldCamera_GetBind(const FieldCamera *camera);
void FieldCamera_ResetBind(FieldCamera *camera);
void FieldCamera_SetRefBind(FieldCamera *camera, const VEC_Vec *pos);
const VEC_Vec *FieldCamera_GetRefBind(const FieldCamera *camera);

void FieldCamera_CoordsSetTarget(FieldCamera *camera, const VEC_Vec *v);
void FieldCamera_CoordsGetTarget(const FieldCamera *camera, VEC_Vec *out);
void FieldCamera_CoordsSetTargetOffset(FieldCamera *camera, const VEC_Vec *v);
void FieldCamera_CoordsGetTargetOffset(const FieldCamera *camera, VEC_Vec *out);
void FieldCamera_CoordsSetEye(FieldCamera *camera, const VEC_Vec *v);
void FieldCamera_CoordsGetEye(const FieldCamera *camera, VEC_Vec *out);
void FieldCamera_CoordsSetEyeOffset(FieldCamera *camera, const VEC_Vec *v);
void FieldCamera_CoordsGetEyeOffset(const FieldCamera *camera, VEC_Vec *out);
void FieldCamera_CoordsSetPitch(FieldCamera *camera, u16 pitch);
u16 FieldCamera_CoordsGetPitch(const FieldCamera *camera);
void FieldCamera_CoordsSetYaw(FieldCamera *camera, u16 yaw);
u16 FieldCamera_CoordsGetYaw(const FieldCamera *camera);
void FieldCamera_CoordsSetZoom(FieldCamera *camera, FX_fx32 zoom);
FX_fx32 FieldCamera_CoordsGetZoom(const FieldCamera *camera);
void FieldCamera_GetTarget(const FieldCamera *camera, VEC_Vec *out);
void FieldCamera_GetEye(const FieldCamera *camera, VEC_Vec *out);
const u16 *FieldCamera_GetViewYawPtr(const FieldCamera *camera);
const u16 *FieldCamera_GetViewPitchPtr(const FieldCamera *camera);
QJL_G3DCamera *FieldCamera_GetG3DCamera(FieldCamera *camera);
void FieldCamera_SetFOV(FieldCamera *camera, u16 fov);
void FieldCamera_CoordsDerive(const VEC_Vec *dir, u16 *pitch, u16 *yaw, FX_fx32 *length);
void FieldCamera_CoordsSetFromDir(FieldCamera *camera, const VEC_Vec *dir);

void FieldCamera_EnableDelay(FieldCamera *camera);
void FieldCamera_FinishDelay(FieldCamera *camera);
void FieldCamera_DisableDelay(FieldCamera *camera);
BOOL FieldCamera_IsDelayActive(const FieldCamera *camera);
BOOL FieldCamera_SupportsDelay(const FieldCamera *camera);
void FieldCamera_FreeDelayManager(FieldCamera *camera);

void FieldCameraBoundary_ChangeID(FieldCamera *camera, u16 id, HeapID heap);
void FieldCameraBoundary_LoadDummy(FieldCamera *camera);
// Takes a boundary file's records (at most four); a file shorter than its
// count keeps the whole records it holds.
void FieldCameraBoundary_SetFromFile(FieldCamera *camera, const void *file, u32 size);
void FieldCamera_SetUseBoundaryEnable(FieldCamera *camera, BOOL on);
BOOL FieldCamera_IsUseBoundaryEnable(const FieldCamera *camera);
void FieldCameraBoundary_Apply(const FieldCameraBoundary *b, VEC_Vec *pos);

void FieldCamera_BackupCoords(const FieldCamera *camera, FieldCameraCoords *out);
void FieldCamera_BackupCoordsRealTime(const FieldCamera *camera, FieldCameraCoords *out);
void FieldCamera_EVCameraInit(FieldCamera *camera);
void FieldCamera_SetZNear(FieldCamera *camera, FX_fx32 zNear);
void FieldCamera_SetZFar(FieldCamera *camera, FX_fx32 zFar);

} // namespace QZ_NS
