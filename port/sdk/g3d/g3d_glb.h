// The middleware's road to the geometry engine: the command buffer that
// collects commands while a display list is in transfer, and the global 3D
// state, kept as a ready-made packed command block with cached inverse and
// combined matrices. Everything here is machine memory.
#pragma once
#include <cstddef>

#include "fx/fx_mtx.h"

// The optional command buffer: words used, then the words.
struct G3dGeBuffer {
  u32 idx;
  u32 data[192];
};

// The global state. Everything up to and including prmTexImageParam is a
// packed command stream sent as it is (63 words, no padding).
struct QVS_G3dGlbData {
  u32 cmd0;  // MTX_MODE, MTX_LOAD_4x4, MTX_MODE, MTX_LOAD_4x3
  u32 mtxmode_proj;
  MTX_Mtx44 prjMtx;
  u32 mtxmode_posvec;
  MTX_Mtx43 camMtx;
  u32 cmd1;  // four LIGHT_VECTOR
  u32 lightVec[4];
  u32 cmd2;  // DIF_AMB, SPE_EMI, POLYGON_ATTR, VIEWPORT
  u32 prmMatColor0;
  u32 prmMatColor1;
  u32 prmPolygonAttr;
  u32 prmViewPort;
  u32 cmd3;  // four LIGHT_COLOR
  u32 lightColor[4];
  u32 cmd4;  // MTX_MULT_4x3, MTX_SCALE, TEXIMAGE_PARAM
  MTX_Mtx33 prmBaseRot;
  VEC_Vec prmBaseTrans;
  VEC_Vec prmBaseScale;
  u32 prmTexImageParam;

  u32 flag;  // QVS_G3DGLB_FLG_* below
  MTX_Mtx43 invCameraMtx;
  MTX_Mtx43 cameraWV;   // base then camera, then the base scale
  MTX_Mtx43 invWV;
  MTX_Mtx43 reserved;
  MTX_Mtx44 invProjMtx;
  MTX_Mtx44 invVP;
  VEC_Vec camPos;
  VEC_Vec camUp;
  VEC_Vec camTarget;
};

#define QVS_G3DGLB_WORD_(f) (offsetof(QVS_G3dGlbData, f) / 4)
static_assert(QVS_G3DGLB_WORD_(mtxmode_proj) == 1 && QVS_G3DGLB_WORD_(prjMtx) == 2 &&
              QVS_G3DGLB_WORD_(mtxmode_posvec) == 18 && QVS_G3DGLB_WORD_(camMtx) == 19 &&
              QVS_G3DGLB_WORD_(cmd1) == 31 && QVS_G3DGLB_WORD_(lightVec) == 32 && QVS_G3DGLB_WORD_(cmd2) == 36 &&
              QVS_G3DGLB_WORD_(prmMatColor0) == 37 && QVS_G3DGLB_WORD_(prmViewPort) == 40 &&
              QVS_G3DGLB_WORD_(cmd3) == 41 && QVS_G3DGLB_WORD_(lightColor) == 42 && QVS_G3DGLB_WORD_(cmd4) == 46 &&
              QVS_G3DGLB_WORD_(prmBaseRot) == 47 && QVS_G3DGLB_WORD_(prmBaseTrans) == 56 &&
              QVS_G3DGLB_WORD_(prmBaseScale) == 59 && QVS_G3DGLB_WORD_(prmTexImageParam) == 62 &&
              QVS_G3DGLB_WORD_(flag) == 63,
              "the global state's command block is 63 words without padding");
#undef QVS_G3DGLB_WORD_

enum : u32 {
  QVS_G3DGLB_FLG_FLUSH_WVP = 1u << 0,
  QVS_G3DGLB_FLG_FLUSH_VP = 1u << 1,
  QVS_G3DGLB_FLG_BASE_UNUSED = 1u << 2,  // cleared by the base setters, never set
  QVS_G3DGLB_FLG_INVV = 1u << 3,
  QVS_G3DGLB_FLG_INVP = 1u << 4,
  QVS_G3DGLB_FLG_CAM_UNUSED = 1u << 5,   // cleared with the camera and base, never set
  QVS_G3DGLB_FLG_INVVP = 1u << 6,
  QVS_G3DGLB_FLG_WV = 1u << 7,
};

extern "C" {
extern QVS_G3dGlbData QVS_G3dGlb;
extern G3dGeBuffer *QVS_G3dGeBuffer;
// 1 while a display list sent by transfer is not complete.
extern u32 QVS_G3dFlagGXDmaAsync;
extern u32 QVS_G3dFlagUseFastDma;

// Queues op and its n parameter words.
void QVS_G3dGeBufferOP_N(u32 op, const u32 *params, u32 n);
void QVS_G3dGeFlushBuffer(void);
void QVS_G3dGeWaitSendDL(void);
void QVS_G3dGeSendDL(const void *list, u32 size);
void QVS_G3dGeSetBuffer(G3dGeBuffer *buffer);
G3dGeBuffer *QVS_G3dGeReleaseBuffer(void);
BOOL QVS_G3dGeIsBufferExist(void);

void QVS_G3dGlbInit(void);
void QVS_G3dInit(void);
void QVS_G3dGlbFlushP(void);
void QVS_G3dGlbFlushVP(void);
void QVS_G3dGlbFlushWVP(void);
void QVS_G3dGlbSetBaseTrans(const VEC_Vec *trans);
void QVS_G3dGlbSetBaseScale(const VEC_Vec *scale);
void QVS_G3dGlbSetBaseRot(const MTX_Mtx33 *rot);
void QVS_G3dGlbLightVector(u32 lightID, FX_fx16 x, FX_fx16 y, FX_fx16 z);
void QVS_G3dGlbLightColor(u32 lightID, u16 rgb);
void QVS_G3dGlbMaterialColorDiffAmb(u16 diffuse, u16 ambient, BOOL isSetVtxColor);
void QVS_G3dGlbMaterialColorSpecEmi(u16 specular, u16 emission, BOOL isShininess);
void QVS_G3dGlbPolygonAttr(int light, u32 polyMode, u32 cullMode, int polygonID, int alpha, int misc);
void QVS_G3dGlbSetViewPort(int x1, int y1, int x2, int y2);
void QVS_G3dGlbGetViewPort(int *x1, int *y1, int *x2, int *y2);
void QVS_G3dGlbPerspectiveW(FX_fx32 fovySin, FX_fx32 fovyCos, FX_fx32 aspect, FX_fx32 n, FX_fx32 f,
                            FX_fx32 scaleW);
void QVS_G3dGlbOrthoW(FX_fx32 t, FX_fx32 b, FX_fx32 l, FX_fx32 r, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW);
void QVS_G3dGlbFrustumW(FX_fx32 t, FX_fx32 b, FX_fx32 l, FX_fx32 r, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW);
void QVS_G3dGlbSetProjectionMtx(const MTX_Mtx44 *m);
void QVS_G3dGlbLookAt(const VEC_Vec *camPos, const VEC_Vec *camUp, const VEC_Vec *target);

const MTX_Mtx44 *QVS_G3dGlbGetProjectionMtx(void);
const MTX_Mtx43 *QVS_G3dGlbGetCameraMtx(void);
const VEC_Vec *QVS_G3dGlbGetCameraTarget(void);
const MTX_Mtx43 *QVS_G3dGlbGetInvV(void);
const MTX_Mtx43 *QVS_G3dGlbGetWV(void);
const MTX_Mtx43 *QVS_G3dGlbGetInvWV(void);
// Identity, and no valid cache, for a singular projection.
const MTX_Mtx44 *QVS_G3dGlbGetInvP(void);
const MTX_Mtx44 *QVS_G3dGlbGetInvVP(void);

// 0 when the point falls inside the view, else -1; the outputs are written
// either way.
int QVS_G3dWorldPosToScrPos(const VEC_Vec *worldPos, int *px, int *py);
int QVS_G3dScrPosToWorldLine(int px, int py, VEC_Vec *nearPos, VEC_Vec *farPos);
}

static inline void QVS_G3dGlbFlush(void) { QVS_G3dGlbFlushP(); }
static inline const MTX_Mtx43 *QVS_G3dGlbGetInvCameraMtx(void) { return QVS_G3dGlbGetInvV(); }
static inline void QVS_G3dGlbPerspective(FX_fx32 fovySin, FX_fx32 fovyCos, FX_fx32 aspect, FX_fx32 n,
                                         FX_fx32 f) {
  QVS_G3dGlbPerspectiveW(fovySin, fovyCos, aspect, n, f, 4096);
}
static inline void QVS_G3dGlbOrtho(FX_fx32 t, FX_fx32 b, FX_fx32 l, FX_fx32 r, FX_fx32 n, FX_fx32 f) {
  QVS_G3dGlbOrthoW(t, b, l, r, n, f, 4096);
}
static inline void QVS_G3dGlbFrustum(FX_fx32 t, FX_fx32 b, FX_fx32 l, FX_fx32 r, FX_fx32 n, FX_fx32 f) {
  QVS_G3dGlbFrustumW(t, b, l, r, n, f, 4096);
}

// One-command wrappers.
static inline void QVS_G3dGeMtxMode(u32 mode) { QVS_G3dGeBufferOP_N(0x10, &mode, 1); }
static inline void QVS_G3dGePushMtx(void) { QVS_G3dGeBufferOP_N(0x11, nullptr, 0); }
static inline void QVS_G3dGePopMtx(int n) {
  const u32 w = (u32)n;
  QVS_G3dGeBufferOP_N(0x12, &w, 1);
}
static inline void QVS_G3dGeStoreMtx(int slot) {
  const u32 w = (u32)slot;
  QVS_G3dGeBufferOP_N(0x13, &w, 1);
}
static inline void QVS_G3dGeRestoreMtx(int slot) {
  const u32 w = (u32)slot;
  QVS_G3dGeBufferOP_N(0x14, &w, 1);
}
static inline void QVS_G3dGeIdentity(void) { QVS_G3dGeBufferOP_N(0x15, nullptr, 0); }
static inline void QVS_G3dGeLoadMtx44(const MTX_Mtx44 *m) { QVS_G3dGeBufferOP_N(0x16, (const u32 *)m->a, 16); }
static inline void QVS_G3dGeLoadMtx43(const MTX_Mtx43 *m) { QVS_G3dGeBufferOP_N(0x17, (const u32 *)m->a, 12); }
static inline void QVS_G3dGeMultMtx44(const MTX_Mtx44 *m) { QVS_G3dGeBufferOP_N(0x18, (const u32 *)m->a, 16); }
static inline void QVS_G3dGeMultMtx43(const MTX_Mtx43 *m) { QVS_G3dGeBufferOP_N(0x19, (const u32 *)m->a, 12); }
static inline void QVS_G3dGeMultMtx33(const MTX_Mtx33 *m) { QVS_G3dGeBufferOP_N(0x1A, (const u32 *)m->a, 9); }
static inline void QVS_G3dGeScale(FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  const u32 v[3] = {(u32)x, (u32)y, (u32)z};
  QVS_G3dGeBufferOP_N(0x1B, v, 3);
}
static inline void QVS_G3dGeScaleVec(const VEC_Vec *v) { QVS_G3dGeBufferOP_N(0x1B, (const u32 *)&v->x, 3); }
static inline void QVS_G3dGeTranslateVec(const VEC_Vec *v) { QVS_G3dGeBufferOP_N(0x1C, (const u32 *)&v->x, 3); }
static inline void QVS_G3dGeTexCoord(FX_fx32 s, FX_fx32 t) {
  const u32 w = ((u32)(t >> 8) << 16) | ((u32)(s >> 8) & 0xFFFF);
  QVS_G3dGeBufferOP_N(0x22, &w, 1);
}
static inline void QVS_G3dGeBegin(u32 kind) { QVS_G3dGeBufferOP_N(0x40, &kind, 1); }
static inline void QVS_G3dGeEnd(void) { QVS_G3dGeBufferOP_N(0x41, nullptr, 0); }
static inline void QVS_G3dGeBoxTest(const void *box) { QVS_G3dGeBufferOP_N(0x70, (const u32 *)box, 3); }
static inline void QVS_G3dGePolygonAttr(int light, u32 polyMode, u32 cullMode, int polygonID, int alpha, int misc) {
  const u32 w = (u32)light | (polyMode << 4) | (cullMode << 6) | (u32)misc | ((u32)polygonID << 24) |
                ((u32)alpha << 16);
  QVS_G3dGeBufferOP_N(0x29, &w, 1);
}
