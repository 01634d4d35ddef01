// Render objects (one drawable instance of a model, with priority-ordered
// lists of animation objects) and animation objects (one animation bound to
// one model: frame, blend ratio, decode function and a map from the model's
// nodes or materials to the animation's data).
#pragma once
#include <cstddef>

#include "fnd/fnd_allocator.h"
#include "g3d/g3d_res.h"

struct QVS_G3dAnmObj;
struct QVS_G3dRenderObj;
struct QVS_G3dRS;
// The draw's results, defined with the draw.
struct G3dMaterialResult;
struct G3dJointResult;

typedef BOOL (*QVS_G3dFuncBlendMat)(G3dMaterialResult *result, const QVS_G3dAnmObj *list, u32 matID);
typedef BOOL (*QVS_G3dFuncBlendJnt)(G3dJointResult *result, const QVS_G3dAnmObj *list, u32 nodeID);
typedef BOOL (*QVS_G3dFuncBlendVis)(u32 *result, const QVS_G3dAnmObj *list, u32 nodeID);
typedef void (*QVS_G3dFuncAnmMat)(G3dMaterialResult *result, const QVS_G3dAnmObj *anm, u32 dataIdx);
typedef void (*QVS_G3dFuncAnmJnt)(G3dJointResult *result, const QVS_G3dAnmObj *anm, u32 dataIdx);
typedef void (*QVS_G3dFuncAnmVis)(u32 *result, const QVS_G3dAnmObj *anm, u32 dataIdx);
// Decodes entry dataIdx at the object's frame into a result of its kind.
typedef void (*QVS_G3dFuncAnm)(void *result, const QVS_G3dAnmObj *anm, u32 dataIdx);
typedef void (*QVS_G3dFuncAnmObjInit)(QVS_G3dAnmObj *anm, void *resAnm, const G3dModel *mdl);
typedef void (*QVS_G3dCallBack)(QVS_G3dRS *rs);

enum : u32 {
  QVS_G3DRENDEROBJ_FLAG_RECORD = 1u << 0,
  QVS_G3DRENDEROBJ_FLAG_NOGECMD = 1u << 1,
  QVS_G3DRENDEROBJ_FLAG_SKIP_SBC_DRAW = 1u << 2,
  QVS_G3DRENDEROBJ_FLAG_SKIP_SBC_MTXCALC = 1u << 3,
  QVS_G3DRENDEROBJ_FLAG_HINT_OBSOLETE = 1u << 4,
};

enum : u16 {
  QVS_G3DANMOBJ_MAPDATA_EXIST = 0x100,
  QVS_G3DANMOBJ_MAPDATA_DISABLED = 0x200,
  QVS_G3DANMOBJ_MAPDATA_DATAFIELD = 0xFF,
};

struct QVS_G3dAnmObj {
  FX_fx32 frame;
  FX_fx32 ratio;
  void *resAnm;  // the animation, its header first
  QVS_G3dFuncAnm funcAnm;
  QVS_G3dAnmObj *next;
  const G3dTextureBlock *resTex;
  u8 priority;
  u8 numMapData;
  u16 mapData[1];  // numMapData entries
};
// The size asked for holds the host's header and every map entry.
static_assert(offsetof(QVS_G3dAnmObj, mapData) <= 46, "48 + 4 (count / 2) bytes hold the object");

struct QVS_G3dRenderObj {
  u32 flag;
  G3dModel *resMdl;
  QVS_G3dAnmObj *anmMat;
  QVS_G3dFuncBlendMat funcBlendMat;
  QVS_G3dAnmObj *anmJnt;
  QVS_G3dFuncBlendJnt funcBlendJnt;
  QVS_G3dAnmObj *anmVis;
  QVS_G3dFuncBlendVis funcBlendVis;
  QVS_G3dCallBack cbFunc;
  u8 cbCmd;
  u8 cbTiming;
  QVS_G3dCallBack cbInitFunc;
  void *ptrUser;
  const u8 *ptrUserSbc;
  G3dJointResult *recJntAnm;
  G3dMaterialResult *recMatAnm;
  u32 hintMatAnmExist[2];
  u32 hintJntAnmExist[2];
  u32 hintVisAnmExist[2];
};

// One initialiser slot: category letter, format code, initialiser.
struct QVS_G3dAnmObjInitFunc {
  u8 category0;
  u8 reserved1;
  u16 category1;
  QVS_G3dFuncAnmObjInit func;
};

enum { QVS_G3DANMOBJ_FUNC_SLOTS = 10 };

extern "C" {
extern QVS_G3dFuncBlendMat QVS_G3dFuncBlendMatDefault;
extern QVS_G3dFuncBlendJnt QVS_G3dFuncBlendJntDefault;
extern QVS_G3dFuncBlendVis QVS_G3dFuncBlendVisDefault;
extern QVS_G3dFuncAnmMat QVS_G3dFuncAnmMatVsBmaDefault;
extern QVS_G3dFuncAnmMat QVS_G3dFuncAnmMatVsBtpDefault;
extern QVS_G3dFuncAnmMat QVS_G3dFuncAnmMatVsBtaDefault;
extern QVS_G3dFuncAnmJnt QVS_G3dFuncAnmJntVsBcaDefault;
extern QVS_G3dFuncAnmVis QVS_G3dFuncAnmVisVsBvaDefault;
// Letters, format codes and the count of slots in use come from the ROM
// image; the initialisers are the program's.
extern QVS_G3dAnmObjInitFunc QVS_G3dAnmObjInitFuncArray[QVS_G3DANMOBJ_FUNC_SLOTS];
extern u32 QVS_G3dAnmFmtNum;

// The blend, decode and initialiser functions the defaults name.
BOOL QVSi_G3dAnmBlendMat(G3dMaterialResult *result, const QVS_G3dAnmObj *list, u32 matID);
BOOL QVSi_G3dAnmBlendJnt(G3dJointResult *result, const QVS_G3dAnmObj *list, u32 nodeID);
BOOL QVSi_G3dAnmBlendVis(u32 *result, const QVS_G3dAnmObj *list, u32 nodeID);
void QVSi_G3dAnmCalcVsBma(G3dMaterialResult *result, const QVS_G3dAnmObj *anm, u32 dataIdx);
void QVSi_G3dAnmCalcVsBtp(G3dMaterialResult *result, const QVS_G3dAnmObj *anm, u32 dataIdx);
void QVSi_G3dAnmCalcVsBta(G3dMaterialResult *result, const QVS_G3dAnmObj *anm, u32 dataIdx);
void QVSi_G3dAnmCalcVsBca(G3dJointResult *result, const QVS_G3dAnmObj *anm, u32 dataIdx);
void QVSi_G3dAnmCalcVsBva(u32 *result, const QVS_G3dAnmObj *anm, u32 dataIdx);
void QVSi_G3dAnmObjInitVsBma(QVS_G3dAnmObj *anm, void *resAnm, const G3dModel *mdl);
void QVSi_G3dAnmObjInitVsBtp(QVS_G3dAnmObj *anm, void *resAnm, const G3dModel *mdl);
void QVSi_G3dAnmObjInitVsBta(QVS_G3dAnmObj *anm, void *resAnm, const G3dModel *mdl);
void QVSi_G3dAnmObjInitVsBva(QVS_G3dAnmObj *anm, void *resAnm, const G3dModel *mdl);
void QVSi_G3dAnmObjInitVsBca(QVS_G3dAnmObj *anm, void *resAnm, const G3dModel *mdl);

void QVS_G3dRenderObjInit(QVS_G3dRenderObj *obj, G3dModel *mdl);
void QVS_G3dAnmObjInit(QVS_G3dAnmObj *anm, void *resAnm, const G3dModel *mdl, const G3dTextureBlock *tex);
u32 QVS_G3dAnmObjCalcSizeRequired(const void *resAnm, const G3dModel *mdl);
void QVS_G3dRenderObjAddAnmObj(QVS_G3dRenderObj *obj, QVS_G3dAnmObj *anm);
void QVS_G3dRenderObjRemoveAnmObj(QVS_G3dRenderObj *obj, QVS_G3dAnmObj *anm);
QVS_G3dRenderObj *QVS_G3dAllocRenderObj(FndAllocator *allocator);
void QVS_G3dFreeRenderObj(FndAllocator *allocator, QVS_G3dRenderObj *obj);
// None when the animation has no size (unknown letter, missing argument).
QVS_G3dAnmObj *QVS_G3dAllocAnmObj(FndAllocator *allocator, const void *resAnm, const G3dModel *mdl);
void QVS_G3dFreeAnmObj(FndAllocator *allocator, QVS_G3dAnmObj *anm);
}

static inline FX_fx32 QVS_G3dAnmObjGetNumFrame(const QVS_G3dAnmObj *anm) {
  u16 n;
  __builtin_memcpy(&n, (const u8 *)anm->resAnm + 4, 2);
  return (FX_fx32)n << 12;
}
static inline void QVS_G3dAnmObjSetFrame(QVS_G3dAnmObj *anm, FX_fx32 frame) { anm->frame = frame; }
static inline void QVS_G3dAnmObjDisableID(QVS_G3dAnmObj *anm, int id) {
  anm->mapData[id] |= QVS_G3DANMOBJ_MAPDATA_DISABLED;
}
