// 3D resources (one loaded model set, texture or animation file), models
// bound to textures, animations instantiated for a model, and actors: a
// model with animation slots, as the 3D system draws them.
#pragma once
#include "base/qz_types.h"
#include "g3d/g3d_obj.h"
#include "m2/arc.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"

namespace QZ_NS {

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

struct QJL_G3DAnm {
  u32 check;
  QVS_G3dAnmObj *anmObj;
  QJL_G3DRes *anmRes;
};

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
// Why a 3D file of the given length can't be used, or none when it can.
const char *QJL_G3DResCheckFile(const void *fileData, u32 size);
// A record on heap for a file just read onto the heap; none, the file freed
// and one line naming `where`, when the file fails its checks.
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
