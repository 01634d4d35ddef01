// The 3D system: one context per program, holding the projection, look-at
// and lights it last loaded, drawing actors and arbitrating the buffer swap.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_obj.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : s32 { QJL_G3D_PRJ_PERSP = 0, QJL_G3D_PRJ_FRUSTUM = 1, QJL_G3D_PRJ_ORTHO = 2 };

struct QJL_G3DProjection {
  s32 kind;
  FX_fx32 param1;
  FX_fx32 param2;
  FX_fx32 param3;
  FX_fx32 param4;
  FX_fx32 nearClip;
  FX_fx32 farClip;
  FX_fx32 scaleW;
};

struct QJL_G3DLookAt {
  VEC_Vec position;
  VEC_Vec up;
  VEC_Vec target;
};

struct QJL_G3DLightData {
  VEC_Fx16 direction;
  u16 color;
};
static_assert(sizeof(QJL_G3DLightData) == 8, "a light");

// The pose a model is drawn with.
struct QJL_G3DObjStatus {
  VEC_Vec trans;
  VEC_Vec scale;
  MTX_Mtx33 rotate;
};

struct QJL_G3DRes;

// A model bound to its textures, as a render object.
struct QJL_G3DMdl {
  u32 check;  // 0x7A14, freed 0x7A13
  QVS_G3dRenderObj *renderObj;
  QJL_G3DRes *mdlRes;
  QJL_G3DRes *texRes;
};

struct QJL_G3DAnm;

// A model with its animation slots.
struct QJL_G3DActor {
  QJL_G3DMdl *mdl;
  QJL_G3DAnm **anms;
  u16 anmCount;
  u32 check;  // 0x2185, freed 0x2184
};

struct QJL_G3DSys {
  FndAllocator allocator;
  void *plttWork;
  void *texWork;
  u16 heapId;
  QJL_G3DProjection projection;
  QJL_G3DLightData lights[4];
  QJL_G3DLookAt lookAt;
  u32 swapSortMode;
  u32 swapDepthMode;
  void (*flush)(void);
  u32 texMode;
  u32 plttMode;
  u32 swapRequest;
  // Running counts of what the dispatch drew; nothing reads them.
  u32 polygonCount;
  u32 vertexCount;
};

QJL_G3DSys *QJL_G3DSysCreate(u32 texMode, u32 texSize, u32 plttMode, u32 plttSize, u16 geBufSize, u16 heapId,
                             void (*setup)(void));
void QJL_G3DSysFree(void);
void QJL_G3DSysMtxSetProjection(const QJL_G3DProjection *projection);
QJL_G3DProjection *QJL_G3DSysMtxGetProjection(QJL_G3DProjection *out);
void QJL_G3DSysMtxSetViewLookAt(const QJL_G3DLookAt *lookAt);
QJL_G3DLookAt *QJL_G3DSysMtxGetViewLookAt(QJL_G3DLookAt *out);
void QJL_G3DSysLightSet(u8 index, const QJL_G3DLightData *light);
void QJL_G3DSysSetSwapBufferParams(u32 sortMode, u32 depthMode);
u32 QJL_G3DSysUsesFrmTexVramMgr(void);
u32 QJL_G3DSysUsesFrmPlttVramMgr(void);
void QJL_G3DSysReset(void);
void QJL_G3DSysMtxViewFlush(void);
void QJL_G3DSysReqSwapBuffers(void);
void QJL_G3DSysCheckSwapBuffers(void);
void QJL_G3DSysDrawObj(QJL_G3DActor *actor, const QJL_G3DObjStatus *status);
BOOL QJL_G3DSysDrawObjBBoxCull(QJL_G3DActor *actor, const QJL_G3DObjStatus *status);
// The box test of a model's own bounding box at the current matrix: visible.
BOOL QJL_G3DSysCheckModelBBox(const G3dModel *mdl);
void QJL_G3DSysDispatchDraw(QVS_G3dRenderObj *renderObj);
void QJL_G3DSysResetGeometryCounter(void);
// The heap and the allocator the 3D objects take their memory from.
HeapID QJL_G3DSysGetHeapID(void);
FndAllocator *QJL_G3DSysGetAllocator(void);

} // namespace QZ_NS
