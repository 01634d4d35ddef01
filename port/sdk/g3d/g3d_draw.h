// Drawing a model: the render state, the structure byte-code interpreter and
// its ops, the joint and texture matrix conventions, texture binding and the
// animation decoders and blends. Everything runs on the game threads under
// the game lock; output goes to the 3D command stream.
#pragma once
#include <cstddef>

#include "fx/fx_mtx.h"
#include "g3d/g3d_obj.h"

struct G3dMaterialResult {
  u32 flag;  // bit 0 scale one, 1 rotation zero, 2 translation zero, 3 load, 4 multiply, 5 wire frame
  u32 prmMatColor0;
  u32 prmMatColor1;
  u32 prmPolygonAttr;
  u32 prmTexImage;
  u32 prmTexPltt;
  FX_fx32 scaleS, scaleT;
  FX_fx16 rotSin, rotCos;
  FX_fx32 transS, transT;
  u16 origWidth, origHeight;
  FX_fx32 magW, magH;
};

enum : u32 {
  G3D_MATRES_SCALE_ONE = 1u << 0,
  G3D_MATRES_ROT_ZERO = 1u << 1,
  G3D_MATRES_TRANS_ZERO = 1u << 2,
  G3D_MATRES_TEXMTX_SET = 1u << 3,
  G3D_MATRES_TEXMTX_MULT = 1u << 4,
  G3D_MATRES_WIREFRAME = 1u << 5,
};

struct G3dJointResult {
  u32 flag;  // bit 0 scale one, 1 rotation identity, 2 translation zero, 3/4 extra scales one, 5 extra first
  VEC_Vec scale;
  VEC_Vec scaleEx0;
  VEC_Vec scaleEx1;
  MTX_Mtx33 rot;
  VEC_Vec trans;
};

enum : u32 {
  G3D_JNTRES_SCALE_ONE = 1u << 0,
  G3D_JNTRES_ROT_ZERO = 1u << 1,
  G3D_JNTRES_TRANS_ZERO = 1u << 2,
  G3D_JNTRES_SCALEEX0_ONE = 1u << 3,
  G3D_JNTRES_SCALEEX1_ONE = 1u << 4,
  G3D_JNTRES_MAYA_SSC = 1u << 5,
};

// Render state flags.
enum : u32 {
  G3D_RS_NODE_VISIBLE = 1u << 0,
  G3D_RS_MAT_TRANSPARENT = 1u << 1,
  G3D_RS_CURRENT_NODE_VALID = 1u << 2,
  G3D_RS_CURRENT_MAT_VALID = 1u << 3,
  G3D_RS_CURRENT_NODEDESC_VALID = 1u << 4,
  G3D_RS_RETURN = 1u << 5,
  G3D_RS_SKIP = 1u << 6,
  G3D_RS_OPT_RECORD = 1u << 7,
  G3D_RS_OPT_NOGECMD = 1u << 8,
  G3D_RS_OPT_SKIP_SBCDRAW = 1u << 9,
  G3D_RS_OPT_SKIP_SBCMTXCALC = 1u << 10,
};

// Three scale values, then their inverses.
struct G3dScaleData {
  VEC_Vec s;
  VEC_Vec inv;
};

typedef void (*QVS_G3dGetJointScaleFunc)(G3dJointResult *result, const FX_fx32 *p, const u8 *cmd, u32 srtflag);
typedef void (*QVS_G3dSendJointSRTFunc)(const G3dJointResult *result);
typedef void (*QVS_G3dSendTexSRTFunc)(const G3dMaterialResult *result);

struct QVS_G3dRS {
  u8 *c;
  QVS_G3dRenderObj *pRenderObj;
  u32 flag;
  QVS_G3dCallBack cbVecFunc[32];
  u8 cbVecTiming[32];
  u8 currentNode;
  u8 currentMat;
  u8 currentNodeDesc;
  G3dMaterialResult *pMatAnmResult;
  G3dJointResult *pJntAnmResult;
  u32 *pVisAnmResult;
  u32 isMatCached[2];
  u32 isScaleCacheOne[2];
  u32 isEnvCached[2];
  G3dNameDict *pResNodeInfo;
  G3dMaterialBlock *pResMat;
  G3dShapeBlock *pResShp;
  FX_fx32 posScale;
  FX_fx32 invPosScale;
  QVS_G3dGetJointScaleFunc funcJntScale;
  QVS_G3dSendJointSRTFunc funcJntMtx;
  QVS_G3dSendTexSRTFunc funcTexMtx;
  G3dMaterialResult tmpMatAnmResult;
  G3dJointResult tmpJntAnmResult;
  u32 tmpVisAnmResult;
};
typedef QVS_G3dRS G3dRenderState;

// The caches every draw shares; entry i belongs to material or node i.
struct QVS_G3dRSOnGlbData {
  G3dMaterialResult matCache[64];
  G3dScaleData scaleCache[64];
  struct {
    MTX_Mtx44 pos;
    MTX_Mtx33 vec;
  } envCache[64];
};

typedef void (*QVS_G3dFuncSbc)(G3dRenderState *rs, u32 opt);
typedef void (*QVS_G3dFuncSbcMat)(G3dRenderState *rs, u32 opt, const G3dMaterialData *mat, u32 idxMat);
typedef void (*QVS_G3dFuncSbcShp)(G3dRenderState *rs, u32 opt, const G3dShapeData *shp, u32 idxShp);

enum { QVS_G3D_CALLBACK_NONE = 0, QVS_G3D_CALLBACK_TIMING_A = 1, QVS_G3D_CALLBACK_TIMING_B = 2,
       QVS_G3D_CALLBACK_TIMING_C = 3 };

extern "C" {
// The draw in progress, none between draws.
extern G3dRenderState *QVS_G3dRS;
extern QVS_G3dRSOnGlbData QVS_G3dRSOnGlb;

// Filled from the ROM image (zero until then).
extern u32 MAT_COLOR_MASKS[8];
extern u8 QVS_COMPACT_ROT_LUT[48];
extern u8 QVS_COMPACT_ROT_LUT_CA[48];
extern u32 sBBCmd[18];
extern u32 sBBYCmd[18];
extern u32 sEnvMapCmd[2];
extern u32 sPrjMapCmd[2];
extern MTX_Mtx44 g_QVSTextureSpaceConvMatrix;

extern QVS_G3dFuncSbc QVS_G3dFuncSbcTable[32];
extern QVS_G3dFuncSbcMat QVS_G3dFuncSbcMatTable[4];
extern QVS_G3dFuncSbcShp QVS_G3dFuncSbcShpTable[4];
extern QVS_G3dGetJointScaleFunc QVS_G3dGetJointScale_FuncArray[4];
extern QVS_G3dSendJointSRTFunc QVS_G3dSendJointSRT_FuncArray[4];
extern QVS_G3dSendTexSRTFunc QVS_G3dSendTexSRT_FuncArray[4];

void QVS_G3dDraw(QVS_G3dRenderObj *obj);
u32 QVSi_CheckPossibilityOfCallBack(G3dRenderState *rs, u32 op);
void QVS_G3dDraw1Mat1Shp(const G3dModel *mdl, u32 matID, u32 shpID, BOOL sendMat);
void QVS_G3dGetCurrentMtx(MTX_Mtx43 *m, MTX_Mtx33 *n);

void QVSi_G3dFuncSbc_NOP(G3dRenderState *rs, u32 opt);
void QVSi_G3dFuncSbc_RET(G3dRenderState *rs, u32 opt);
void QVSi_G3dFuncSbc_NODE(G3dRenderState *rs, u32 opt);
void QVSi_G3dFuncSbc_MTX(G3dRenderState *rs, u32 opt);
void QVSi_G3dFuncSbc_MAT(G3dRenderState *rs, u32 opt);
void QVSi_G3dFuncSbc_SHP(G3dRenderState *rs, u32 opt);
void QVSi_G3dFuncSbc_NODEDESC(G3dRenderState *rs, u32 opt);
void QVSi_G3dFuncSbc_BB(G3dRenderState *rs, u32 opt);
void QVSi_G3dFuncSbc_BBY(G3dRenderState *rs, u32 opt);
void QVSi_G3dFuncSbc_NODEMIX(G3dRenderState *rs, u32 opt);
void QVSi_G3dFuncSbc_CALLDL(G3dRenderState *rs, u32 opt);
void QVSi_G3dFuncSbc_POSSCALE(G3dRenderState *rs, u32 opt);
void QVSi_G3dFuncSbc_ENVMAP(G3dRenderState *rs, u32 opt);
void QVSi_G3dFuncSbc_PRJMAP(G3dRenderState *rs, u32 opt);
void QVSi_G3dFuncSbc_MAT_InternalDefault(G3dRenderState *rs, u32 opt, const G3dMaterialData *mat, u32 idxMat);
void QVSi_G3dFuncSbc_SHP_InternalDefault(G3dRenderState *rs, u32 opt, const G3dShapeData *shp, u32 idxShp);

void QVSi_G3dGetJointScaleBasic(G3dJointResult *result, const FX_fx32 *p, const u8 *cmd, u32 srtflag);
void QVSi_G3dGetJointScaleMaya(G3dJointResult *result, const FX_fx32 *p, const u8 *cmd, u32 srtflag);
void QVSi_G3dGetJointScaleSi3d(G3dJointResult *result, const FX_fx32 *p, const u8 *cmd, u32 srtflag);
void QVSi_G3dSendJointSRTBasic(const G3dJointResult *result);
void QVSi_G3dSendJointSRTMaya(const G3dJointResult *result);
void QVSi_G3dSendJointSRTSi3d(const G3dJointResult *result);
void QVSi_G3dSendTexSRTMaya(const G3dMaterialResult *result);
void QVSi_G3dSendTexSRTSi3d(const G3dMaterialResult *result);
void QVSi_G3dSendTexSRT3dsMax(const G3dMaterialResult *result);
void QVSi_G3dSendTexSRTXsi(const G3dMaterialResult *result);
// The 4x4 texture matrix a mode's builder gives (magnification applied):
// mode 0 Maya, 2 3dsMax, 3 Xsi. Xsi normalises the result in place.
void QVSi_G3dBuildTexMtx44(u32 mode, G3dMaterialResult *result, MTX_Mtx44 *m);
// The 4x3 matrix of the Si3d mode.
void QVSi_G3dBuildTexMtxSi3d(const G3dMaterialResult *result, MTX_Mtx43 *m);

// Texture and palette loading and binding.
u32 QVS_G3dTexGetRequiredSize(const G3dTextureBlock *tex);
u32 QVS_G3dTex4x4GetRequiredSize(const G3dTextureBlock *tex);
u32 QVS_G3dPlttGetRequiredSize(const G3dTextureBlock *tex);
void QVS_G3dTexSetTexKey(G3dTextureBlock *tex, u32 texKey, u32 tex4x4Key);
void QVS_G3dPlttSetPlttKey(G3dTextureBlock *tex, u32 plttKey);
void QVS_G3dTexLoad(G3dTextureBlock *tex, BOOL exec_begin_end);
void QVS_G3dPlttLoad(G3dTextureBlock *tex, BOOL exec_begin_end);
void QVS_G3dTexReleaseTexKey(G3dTextureBlock *tex, u32 *texKey, u32 *tex4x4Key);
u32 QVS_G3dPlttReleasePlttKey(G3dTextureBlock *tex);
BOOL QVS_G3dBindMdlTex(G3dModel *mdl, const G3dTextureBlock *tex);
BOOL QVS_G3dBindMdlPltt(G3dModel *mdl, const G3dTextureBlock *tex);
BOOL QVS_G3dForceBindMdlTex(G3dModel *mdl, const G3dTextureBlock *tex, u32 idxTexToMatList, u32 idxTex);
BOOL QVS_G3dForceBindMdlPltt(G3dModel *mdl, const G3dTextureBlock *tex, u32 idxPlttToMatList, u32 idxPltt);
void QVS_G3dReleaseMdlTex(G3dModel *mdl);
void QVS_G3dReleaseMdlPltt(G3dModel *mdl);
BOOL QVS_G3dBindMdlSet(G3dModelSet *set, const G3dTextureBlock *tex);
void QVS_G3dReleaseMdlSet(G3dModelSet *set);
BOOL QVS_G3dResDefaultSetup(void *res);
// The palette base a palette entry (offset, flags) gives at a palette key.
u32 QVSi_G3dPlttBase(u32 plttKey, u16 ofs, u16 flags);

// Texture pattern animation reads.
u32 QVSi_G3dGetTexPatAnmFV(const void *anm, u32 entry, u16 frame);
const G3dResName *QVSi_G3dGetTexPatAnmTexNameByIdx(const void *anm, u32 idx);
const G3dResName *QVSi_G3dGetTexPatAnmPlttNameByIdx(const void *anm, u32 idx);
const void *QVSi_G3dGetTexPatAnmDataByIdx(const void *anm, u32 entry);
}

// Little-endian reads of resource fields at any alignment.
static inline u16 G3dRd16(const void *p) {
  u16 v;
  __builtin_memcpy(&v, p, 2);
  return v;
}
static inline u32 G3dRd32(const void *p) {
  u32 v;
  __builtin_memcpy(&v, p, 4);
  return v;
}
static inline s16 G3dRdS16(const void *p) { return (s16)G3dRd16(p); }

// Bit i of a two-word vector; indices of 64 or more have no bit.
static inline bool G3dBitTest(const u32 *v, u32 i) { return i < 64 && ((v[i >> 5] >> (i & 31)) & 1); }
static inline void G3dBitSet(u32 *v, u32 i) {
  if (i < 64) v[i >> 5] |= 1u << (i & 31);
}
static inline void G3dBitClear(u32 *v, u32 i) {
  if (i < 64) v[i >> 5] &= ~(1u << (i & 31));
}

// Logged once per model: a draw that cannot go on.
void G3dLogOncePerModel(const void *mdl, const char *line, u32 value);
