// The battle's 3D camera: set at once, moved in a straight line over ticks,
// turned around its target and shaken.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/btlv_efftool.h"
#include "m2/heap.h"

namespace QZ_NS {

struct QJL_G3DCamera;
struct QJL_TCBMgr;

enum : u32 {
  BTLV_CAMERA_MOVE_POS = 1 << 0,
  BTLV_CAMERA_MOVE_TARGET = 1 << 1,
  BTLV_CAMERA_SHAKE = 1 << 2,
};

struct BtlvCamera {
  QJL_G3DCamera *camera;
  u16 elevation;
  u16 azimuth;
  FX_fx32 distance;
  u32 moveFlags;
  VEC_Vec pos, target;  // without the shake
  VEC_Vec posGoal, targetGoal;
  VEC_Vec posStep, targetStep;
  VEC_Vec shakeOffset;
  s32 wait, waitReload;
  s32 brake;  // ticks until the steps are halved once (0: never)
  BtlvEffToolMove shake;
  HeapID heap;
};

BtlvCamera *BtlvCamera_Create(QJL_TCBMgr *tasks, HeapID heap);
void BtlvCamera_Delete(BtlvCamera *camera);
void BtlvCamera_Main(BtlvCamera *camera);
void BtlvCamera_GetDefaultPosTarget(VEC_Vec *pos, VEC_Vec *target);
void BtlvCamera_SetPosTarget(BtlvCamera *camera, const VEC_Vec *pos, const VEC_Vec *target);
void BtlvCamera_MoveTo(BtlvCamera *camera, const VEC_Vec *pos, const VEC_Vec *target, s32 ticks, s32 wait,
                       s32 brake);
void BtlvCamera_CalcRotatedPos(BtlvCamera *camera, u16 elevation, u16 azimuth, VEC_Vec *pos, VEC_Vec *target);
void BtlvCamera_Rotate(BtlvCamera *camera, u16 elevation, u16 azimuth);
void BtlvCamera_Shake(BtlvCamera *camera, s32 direction, FX_fx32 amplitude, s32 unused, s32 count, s32 wait,
                      s32 cycles);
void BtlvCamera_GetPosTarget(BtlvCamera *camera, VEC_Vec *pos, VEC_Vec *target);
BOOL BtlvCamera_IsMoving(BtlvCamera *camera);

} // namespace QZ_NS
