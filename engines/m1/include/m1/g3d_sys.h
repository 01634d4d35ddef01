// The 3D system: one context per program, holding the projection, look-at
// and lights it last loaded, drawing actors and arbitrating the buffer swap;
// 3D resources (one loaded model set, texture or animation file), models
// bound to textures, animations made for a model, and actors: a model with
// animation slots.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_obj.h"
#include "m1/arc.h"
#include "m1/heap.h"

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

enum : u16 {
  QJL_G3D_RES_CHECK = 0x48BF,
  QJL_G3D_RES_FREED = 0x48BE,
  QJL_G3D_MDL_CHECK = 0x7A14,
  QJL_G3D_MDL_FREED = 0x7A13,
  QJL_G3D_ANM_CHECK = 0x59D1,
  QJL_G3D_ANM_FREED = 0x59D0,
  QJL_G3D_ACTOR_CHECK = 0x2185,
  QJL_G3D_ACTOR_FREED = 0x2184,
};

// Resource kinds.
enum : u16 {
  QJL_G3D_RES_KIND_UNKNOWN = 0,
  QJL_G3D_RES_KIND_MDL_TEX = 1,  // a model set with its own texture block
  QJL_G3D_RES_KIND_MDL = 2,
  QJL_G3D_RES_KIND_TEX = 3,
  QJL_G3D_RES_KIND_ANM = 4,
};

// Kind tests.
enum : u32 {
  QJL_G3D_RES_CHKTYPE_UKN = 0,
  QJL_G3D_RES_CHKTYPE_MDL = 1,
  QJL_G3D_RES_CHKTYPE_TEX = 2,
  QJL_G3D_RES_CHKTYPE_ANM = 3,
};

// The kinds `QJL_G3DResBindData` is given.
enum : u32 { QJL_G3D_RES_BIND_MDL = 1, QJL_G3D_RES_BIND_TEX = 2, QJL_G3D_RES_BIND_ANM = 3 };

struct QJL_G3DRes {
  u16 check;
  u16 kind;
  void *fileData;
};

// A model bound to its textures, as a render object.
struct QJL_G3DMdl {
  u16 check;
  QVS_G3dRenderObj *renderObj;
  QJL_G3DRes *mdlRes;
  QJL_G3DRes *texRes;
};

struct QJL_G3DAnm {
  u16 check;
  QVS_G3dAnmObj *anmObj;
  QJL_G3DRes *anmRes;
};

// A model with its animation slots.
struct QJL_G3DActor {
  u16 check;
  QJL_G3DMdl *mdl;
  QJL_G3DAnm **anms;
  u16 anmCount;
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
  // Running totals of what the dispatch drew.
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
BOOL QJL_G3DActorTestBBox(const QJL_G3DActor *actor);
// The box test of six box values at the current matrix: nonzero when inside.
s32 TestModelBoundingBox(const FX_fx16 *box);
void QJL_G3DSysDispatchDraw(QVS_G3dRenderObj *renderObj);
void QJL_G3DSysResetGeometryCounter(void);
// The heap and the allocator the 3D objects take their memory from.
HeapID QJL_G3DSysGetHeapID(void);
FndAllocator *QJL_G3DSysGetAllocator(void);

u32 QJL_G3DResGetAllocSize(void);
QJL_G3DRes *QJL_G3DSysReadArcSysResource(ARCID arcId, u32 dataId);
QJL_G3DRes *QJL_G3DSysReadArcToolResource(QJL_ArcTool *handle, u32 dataId);
QJL_G3DRes *QJL_G3DSysReadFSResource(const char *path, u32 dataId);
void QJL_G3DResSetup(QJL_G3DRes *res, void *fileData);
void QJL_G3DResBindData(QJL_G3DRes *res, u32 kind, void *fileData);
void QJL_G3DResFree(QJL_G3DRes *res);
BOOL QJL_G3DResCheckType(const QJL_G3DRes *res, u32 test);
void *QJL_G3DResGetResData(const QJL_G3DRes *res);
G3dTextureBlock *QJL_G3DResGetTexData(const QJL_G3DRes *res);
void *QJL_G3DResGetTexImageData(const QJL_G3DRes *res);
void *QJL_G3DResGetTexPaletteData(const QJL_G3DRes *res);
BOOL QJL_G3DResUploadTexData(QJL_G3DRes *res);
BOOL QJL_G3DResSetupTexData(QJL_G3DRes *res);
BOOL QJL_G3DResUploadTexDataCore(QJL_G3DRes *res);
BOOL QJL_G3DResUploadAndReleaseTexData(QJL_G3DRes *res);
BOOL QJL_G3DResFreeTexData(QJL_G3DRes *res);
BOOL QJL_G3DResIsTexUploadDone(const QJL_G3DRes *res);
u32 QJL_G3DResGetTexVRAMHandle(const QJL_G3DRes *res);
u32 QJL_G3DResGetPltVRAMHandle(const QJL_G3DRes *res);
BOOL QJL_G3DResAllocTexMem(G3dTextureBlock *tex, u32 *texKey, u32 *tex4x4Key);
BOOL QJL_G3DResAllocPltMem(G3dTextureBlock *tex, u32 *plttKey);
void QJL_G3DResTrimTexData(QJL_G3DRes *res);
// Why a 3D file of the given length can't be used, or none when it can.
const char *QJL_G3DResCheckFile(const void *fileData, u32 size);
// A record on heap for a 3D file just read onto the heap; none, the file
// freed and one line naming `where`, when the file fails its checks.
QJL_G3DRes *QJL_G3DResAdopt(void *file, HeapID heap, const char *where);

QJL_G3DMdl *QJL_G3DMdlCreate(QJL_G3DRes *mdlRes, u32 modelIndex, QJL_G3DRes *texRes);
void QJL_G3DMdlFree(QJL_G3DMdl *mdl);
QJL_G3DRes *QJL_G3DMdlGetMdlResource(const QJL_G3DMdl *mdl);
QJL_G3DRes *QJL_G3DMdlGetTexResource(const QJL_G3DMdl *mdl);
QVS_G3dRenderObj *QJL_G3DMdlGetEngineModel(const QJL_G3DMdl *mdl);

QJL_G3DAnm *QJL_G3DAnmCreate(QJL_G3DMdl *mdl, QJL_G3DRes *anmRes, u32 anmIndex);
void QJL_G3DAnmFree(QJL_G3DAnm *anm);
QVS_G3dAnmObj *QJL_G3DAnmGetRenderObj(const QJL_G3DAnm *anm);

QJL_G3DActor *QJL_G3DActorCreate(QJL_G3DMdl *mdl, QJL_G3DAnm *const *anmTable, u16 count);
void QJL_G3DActorFree(QJL_G3DActor *actor);
QJL_G3DMdl *QJL_G3DActorGetMdl(const QJL_G3DActor *actor);
QJL_G3DAnm *QJL_G3DActorGetAnm(const QJL_G3DActor *actor, u16 slot);
u16 QJL_G3DActorGetAnmCount(const QJL_G3DActor *actor);
BOOL QJL_G3DActorBindAnm(QJL_G3DActor *actor, u16 slot);
BOOL QJL_G3DActorUnbindAnm(QJL_G3DActor *actor, u16 slot);
BOOL QJL_G3DActorResetAnmFrame(QJL_G3DActor *actor, u16 slot);
BOOL QJL_G3DActorGetAnmFrame(const QJL_G3DActor *actor, u16 slot, FX_fx32 *out);
BOOL QJL_G3DActorGetAnmFrameCount(const QJL_G3DActor *actor, u16 slot, FX_fx32 *out);
BOOL QJL_G3DActorSetAnmFrame(QJL_G3DActor *actor, u16 slot, const FX_fx32 *frame);
BOOL QJL_G3DActorStepAnmFrame(QJL_G3DActor *actor, u16 slot, FX_fx32 step);
BOOL QJL_G3DActorStepAnmFrameLoop(QJL_G3DActor *actor, u16 slot, FX_fx32 step);

} // namespace QZ_NS
