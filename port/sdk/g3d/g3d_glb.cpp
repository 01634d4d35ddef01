/*
 * Holds the camera, projection, light, material and base transform state of 3D drawing and sends
 * it to the geometry command port. Setters only change the shared global struct and clear the
 * cache bits they make stale; nothing reaches the hardware until one of the three flush functions
 * runs. Part of that struct is laid out as a ready command list, so a flush can send it in long
 * runs. The getters build inverse matrices on demand and remember them by flag bits. Sends go
 * straight to the port, or into an optional buffer while a display list DMA is still feeding it,
 * so commands keep their order.
 */
#include "g3d/g3d_glb.h"

#include <cstring>
#include <utility>

#include "base/machine_mem.h"
#include "g3d/g3d_staging.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "mi/mi_dma.h"
#include "os/os_system.h"

extern "C" {
// The members from cmd0 to prmTexImageParam must stay contiguous and in hardware order, because
// the flushes send them as one block of words.
QZ_MACHBSS QVS_G3dGlbData QVS_G3dGlb;
QZ_MACHBSS G3dGeBuffer *QVS_G3dGeBuffer;
// Nonzero from just before a display list DMA starts until its completion callback; the CPU must
// not write the port meanwhile.
QZ_MACHDATA u32 QVS_G3dFlagGXDmaAsync = 0;
QZ_MACHDATA u32 QVS_G3dFlagUseFastDma = 0;
}

namespace {

QVS_G3dGlbData &G() { return QVS_G3dGlb; }
inline const u32 *W(const void *p) { return (const u32 *)p; }

void DmaDone(void *) { QVS_G3dFlagGXDmaAsync = 0; }

inline u32 Pack10(FX_fx16 x, FX_fx16 y, FX_fx16 z) {
  // Drops 12 fraction bits to 9 and keeps 10 signed bits per axis. -4096 gives 0x200, and so would
  // +4096, so components must stay within -4096 to 4095.
  return ((u32)(x >> 3) & 0x3FF) | (((u32)(y >> 3) & 0x3FF) << 10) | (((u32)(z >> 3) & 0x3FF) << 20);
}

// 64-bit dot product of v with column c of m (row-vector form), shifted by 12.
inline FX_fx32 Column(const VEC_Vec &v, const MTX_Mtx44 &m, int c) {
  // Row 3 is added after the shift because v has an implied w of 1.
  return (FX_fx32)(((s64)v.x * m.m[0][c] + (s64)v.y * m.m[1][c] + (s64)v.z * m.m[2][c]) >> 12) + m.m[3][c];
}

// Gauss-Jordan with partial pivoting; -1 for a singular matrix.
int Inverse44(const MTX_Mtx44 &src, MTX_Mtx44 *dst) {
  // Working on copies lets src and dst be the same matrix and leaves dst untouched when the
  // inverse fails.
  MTX_Mtx44 a = src, r;
  MTX_Identity44_(&r);
  for (int i = 0; i < 4; i++) {
    int p = i;
    // Widened before negating, since the most negative 32-bit value has no 32-bit opposite.
    s64 best = a.m[i][i] < 0 ? -(s64)a.m[i][i] : a.m[i][i];
    for (int j = i + 1; j < 4; j++) {
      const s64 v = a.m[j][i] < 0 ? -(s64)a.m[j][i] : a.m[j][i];
      if (v > best) {
        best = v;
        p = j;
      }
    }
    if (best == 0) return -1;
    if (p != i)
      for (int c = 0; c < 4; c++) {
        std::swap(a.m[i][c], a.m[p][c]);
        std::swap(r.m[i][c], r.m[p][c]);
      }
    const FX_fx64c inv = FX_InvFx64c(a.m[i][i]);
    for (int c = 0; c < 4; c++) {
      a.m[i][c] = FX_Mul32x64cFunc(a.m[i][c], inv);
      r.m[i][c] = FX_Mul32x64cFunc(r.m[i][c], inv);
    }
    for (int k = 0; k < 4; k++) {
      if (k == i) continue;
      // Saved first because the loop below overwrites a.m[k][i] when c reaches i.
      const s64 f = a.m[k][i];
      for (int c = 0; c < 4; c++) {
        a.m[k][c] -= (FX_fx32)((f * a.m[i][c]) >> 12);
        r.m[k][c] -= (FX_fx32)((f * r.m[i][c]) >> 12);
      }
    }
  }
  *dst = r;
  return 0;
}

// The inverse projection, cached; false for a singular projection.
bool InvP() {
  // On failure the result is identity and the flag stays clear, so the next call tries again.
  QVS_G3dGlbData &g = G();
  if (g.flag & QVS_G3DGLB_FLG_INVP) return true;
  if (Inverse44(g.prjMtx, &g.invProjMtx) != 0) {
    MTX_Identity44_(&g.invProjMtx);
    return false;
  }
  g.flag |= QVS_G3DGLB_FLG_INVP;
  return true;
}

// Fills cameraWV and its inverse together under one flag. Any setter that changes the base or the
// camera must clear that flag.
void ComputeWV() {
  QVS_G3dGlbData &g = G();
  if (g.flag & QVS_G3DGLB_FLG_WV) return;
  MTX_Mtx43 base;
  MTX_Copy33To43_(&g.prmBaseRot, &base);
  base.m[3][0] = g.prmBaseTrans.x;
  base.m[3][1] = g.prmBaseTrans.y;
  base.m[3][2] = g.prmBaseTrans.z;
  MTX_Concat43(&base, &g.camMtx, &g.cameraWV);
  // The scale comes last here to match the 0x19 then 0x1B command order of the flushes, so it acts
  // on model coordinates before the rotation.
  MTX_ScaleApply43(&g.cameraWV, &g.cameraWV, g.prmBaseScale.x, g.prmBaseScale.y, g.prmBaseScale.z);
  (void)MTX_Inverse43(&g.cameraWV, &g.invWV);
  g.flag |= QVS_G3DGLB_FLG_WV;
}

// v (x, y, z) = (cx M0 + cy M1) >> 12 + M3 + side M2, divided by its w.
void LinePoint(const MTX_Mtx44 &m, FX_fx32 cx, FX_fx32 cy, int side, VEC_Vec *out) {
  FX_fx32 v[4];
  for (int c = 0; c < 4; c++) {
    const FX_fx32 s = (FX_fx32)(((s64)cx * m.m[0][c] + (s64)cy * m.m[1][c]) >> 12);
    // Clip z is side itself, -1 for the near plane and +1 for the far plane, so row 2 is added or
    // subtracted whole.
    v[c] = s + m.m[3][c] + side * m.m[2][c];
  }
  const FX_fx64c r = FX_InvFx64c(v[3]);
  out->x = FX_Mul32x64cFunc(v[0], r);
  out->y = FX_Mul32x64cFunc(v[1], r);
  out->z = FX_Mul32x64cFunc(v[2], r);
}

}  // namespace

extern "C" {

// Queues the command only while a DMA runs and the op word plus n parameters fit in 192 words.
// With 150 words queued, 62 parameters would need 213, so the queue is flushed and the command
// goes directly to the port. Older queued words always leave first, even if the DMA has ended
// since.
void QVS_G3dGeBufferOP_N(u32 op, const u32 *params, u32 n) {
  G3dGeBuffer *b = QVS_G3dGeBuffer;
  if (b && QVS_G3dFlagGXDmaAsync && (u64)b->idx + n + 1 <= 192) {
    b->data[b->idx++] = op;
    for (u32 i = 0; i < n; i++) b->data[b->idx++] = params[i];
    return;
  }
  if (b && b->idx) QVS_G3dGeFlushBuffer();
  else if (QVS_G3dFlagGXDmaAsync) QVS_G3dGeWaitSendDL();
  *PORT_QvsG3Fifo() = op;
  if (n == 1) *PORT_QvsG3Fifo() = params[0];  // the same word, without the block copy's checks
  else if (n) PORT_QvsCpuSend32(params, PORT_QvsG3Fifo(), n * 4);
}

// Waits even when nothing is queued, so on return the port is free for direct writes or a new DMA.
void QVS_G3dGeFlushBuffer(void) {
  QVS_G3dGeWaitSendDL();
  G3dGeBuffer *b = QVS_G3dGeBuffer;
  if (b && b->idx) {
    PORT_QvsCpuSend32(b->data, PORT_QvsG3Fifo(), b->idx * 4);
    b->idx = 0;
  }
}

void QVS_G3dGeWaitSendDL(void) {
  while (__atomic_load_n(&QVS_G3dFlagGXDmaAsync, __ATOMIC_ACQUIRE)) {
  }
}

void QVS_G3dGeSendDL(const void *list, u32 size) {
  if (size < 4) return;  // no command word: nothing to send
  // Short lists are copied by the CPU: the first word is the op and the rest are its parameters,
  // so 40 bytes send one op and nine words. A DMA channel of -1 forces this path for every size.
  if (size < 256 || GXi_DmaId == -1) {
    QVS_G3dGeBufferOP_N(W(list)[0], W(list) + 1, size / 4 - 1);
    return;
  }
  // The flush must precede raising the flag, or it would wait for a DMA that has not started. The
  // flag in turn must precede the start, since the completion callback may clear it at once. The
  // list must stay unchanged until then.
  QVS_G3dGeFlushBuffer();
  QVS_G3dFlagGXDmaAsync = 1;
  const bool fast = QVS_G3dFlagUseFastDma != 0;
  if (OS_IsRunOnQvw() && GXi_DmaId >= 4) {
    // Ids from 4 up select the new DMA channels, which count from 0.
    const u32 ch = (u32)GXi_DmaId - 4;
    if (fast) MI_SendNDmaGXCommandAsyncFast(ch, list, size, DmaDone, nullptr);
    else MI_SendNDmaGXCommandAsync(ch, list, size, DmaDone, nullptr);
    return;
  }
  if (fast) MI_SendGXCommandAsyncFast((u32)GXi_DmaId, list, size, DmaDone, nullptr);
  else MI_SendGXCommandAsync((u32)GXi_DmaId, list, size, DmaDone, nullptr);
}

void QVS_G3dGeSetBuffer(G3dGeBuffer *buffer) {
  // A buffer already installed stays in place; release it before setting another. The caller keeps
  // ownership and must keep the memory alive until release.
  if (QVS_G3dGeBuffer) return;
  QVS_G3dGeBuffer = buffer;
  if (buffer) buffer->idx = 0;
}

G3dGeBuffer *QVS_G3dGeReleaseBuffer(void) {
  G3dGeBuffer *b = QVS_G3dGeBuffer;
  if (!b) return nullptr;
  QVS_G3dGeFlushBuffer();
  QVS_G3dGeBuffer = nullptr;
  return b;
}

BOOL QVS_G3dGeIsBufferExist(void) { return QVS_G3dGeBuffer != nullptr; }

void QVS_G3dGlbInit(void) {
  QVS_G3dGlbData &g = G();
  // Ops are packed four to a word and run from the low byte up: 0x10, 0x16, 0x10, 0x17. Their
  // parameters follow in the same order.
  g.cmd0 = 0x17101610;
  g.mtxmode_proj = 0;
  MTX_Identity44_(&g.prjMtx);
  g.mtxmode_posvec = 2;
  MTX_Identity43_(&g.camMtx);
  g.cmd1 = 0x32323232;
  // Light 0 holds 0x2D8 on each axis, which is -296/512 or about -0.578, a unit diagonal. The top
  // two bits of each word are the light number.
  const u32 lights[4] = {0x2D8B62D8, 0x40000200, 0x800001FF, 0xC0080000};
  std::memcpy(g.lightVec, lights, sizeof lights);
  g.cmd2 = 0x60293130;
  g.prmMatColor0 = 0x4210C210;
  g.prmMatColor1 = 0x4210C210;
  // All four lights on, polygon mode 0, cull mode 2, alpha 31, polygon ID 0.
  g.prmPolygonAttr = 0x001F008F;
  g.prmViewPort = 0xBFFF0000;
  g.cmd3 = 0x33333333;
  // White, red, green and blue, with the light number again in the top two bits.
  const u32 colours[4] = {0x00007FFF, 0x4000001F, 0x800003E0, 0xC0007C00};
  std::memcpy(g.lightColor, colours, sizeof colours);
  g.cmd4 = 0x002A1B19;
  MTX_Identity33_(&g.prmBaseRot);
  g.prmBaseTrans = {0, 0, 0};
  g.prmBaseScale = {4096, 4096, 4096};
  g.prmTexImageParam = 0;
  // No cached matrix is valid and no flush mode is in effect.
  g.flag = 0;
  g.camPos = {0, 0, 0};
  g.camUp = {0, 4096, 0};
  g.camTarget = {0, 0, -4096};
}

void QVS_G3dInit(void) {
  G3X_Init();
  QVS_G3dGlbInit();
  G3X_SetFifoIntrCond(2);
}

void QVS_G3dGlbFlushP(void) {
  QVS_G3dGlbData &g = G();
  // The 62 words are 30 of matrix parameters for cmd0, three groups of 5 (a command word and four
  // parameters), then cmd4 with its 16. Adding or moving a member in that range breaks the count.
  QVS_G3dGeBufferOP_N(g.cmd0, &g.mtxmode_proj, 62);
  g.flag &= ~(QVS_G3DGLB_FLG_FLUSH_WVP | QVS_G3DGLB_FLG_FLUSH_VP);
}

// Multiplies the camera into the projection matrix, leaving the position matrix with only the base
// transform. Light vectors are sent under an identity matrix and so stay in world space.
void QVS_G3dGlbFlushVP(void) {
  QVS_G3dGlbData &g = G();
  const u32 posvec = 2;
  QVS_G3dGeBufferOP_N(0x1610, &g.mtxmode_proj, 17);
  QVS_G3dGeBufferOP_N(0x19, W(g.camMtx.a), 12);
  QVS_G3dGeBufferOP_N(0x10, &posvec, 1);
  // 0x15 takes no parameters, so the hardware reads the next word, cmd1, as a new command and the
  // 32 words run on through cmd4.
  QVS_G3dGeBufferOP_N(0x15, &g.cmd1, 32);
  g.flag = (g.flag & ~QVS_G3DGLB_FLG_FLUSH_WVP) | QVS_G3DGLB_FLG_FLUSH_VP;
}

// Puts camera and base transform both into the projection matrix and leaves the position matrix at
// identity.
void QVS_G3dGlbFlushWVP(void) {
  QVS_G3dGlbData &g = G();
  const u32 posvec = 2;
  QVS_G3dGeBufferOP_N(0x1610, &g.mtxmode_proj, 17);
  QVS_G3dGeBufferOP_N(0x19, W(g.camMtx.a), 12);
  QVS_G3dGeBufferOP_N(0x1B19, W(g.prmBaseRot.a), 15);
  QVS_G3dGeBufferOP_N(0x10, &posvec, 1);
  // A singular base rotation has no inverse; the normals then keep identity.
  MTX_Mtx33 inv;
  MTX_Identity33_(&inv);
  (void)MTX_Inverse33(&g.prmBaseRot, &inv);
  MTX_Mtx43 load;
  MTX_Copy33To43_(&inv, &load);
  // Loaded only while the light vectors are sent, turning them into model space to match the
  // untransformed normals; the identity below then replaces it.
  QVS_G3dGeBufferOP_N(0x17, W(load.a), 12);
  QVS_G3dGeBufferOP_N(g.cmd1, g.lightVec, 14);
  QVS_G3dGeBufferOP_N(0x15, nullptr, 0);
  QVS_G3dGeBufferOP_N(0x2A, &g.prmTexImageParam, 1);
  g.flag = (g.flag & ~QVS_G3DGLB_FLG_FLUSH_VP) | QVS_G3DGLB_FLG_FLUSH_WVP;
}

void QVS_G3dGlbSetBaseTrans(const VEC_Vec *trans) {
  // A null pointer keeps the old value but still clears the flags.
  if (trans) G().prmBaseTrans = *trans;
  G().flag &= ~(QVS_G3DGLB_FLG_BASE_UNUSED | QVS_G3DGLB_FLG_CAM_UNUSED | QVS_G3DGLB_FLG_WV);
}

void QVS_G3dGlbSetBaseScale(const VEC_Vec *scale) {
  if (scale) G().prmBaseScale = *scale;
  G().flag &= ~(QVS_G3DGLB_FLG_BASE_UNUSED | QVS_G3DGLB_FLG_CAM_UNUSED | QVS_G3DGLB_FLG_WV);
}

void QVS_G3dGlbSetBaseRot(const MTX_Mtx33 *rot) {
  G().prmBaseRot = *rot;
  G().flag &= ~(QVS_G3DGLB_FLG_BASE_UNUSED | QVS_G3DGLB_FLG_CAM_UNUSED | QVS_G3DGLB_FLG_WV);
}

void QVS_G3dGlbLightVector(u32 lightID, FX_fx16 x, FX_fx16 y, FX_fx16 z) {
  if (lightID > 3) return;  // four lights: a fifth would overwrite the next command
  G().lightVec[lightID] = Pack10(x, y, z) | (lightID << 30);
}

void QVS_G3dGlbLightColor(u32 lightID, u16 rgb) {
  if (lightID > 3) return;
  G().lightColor[lightID] = rgb | (lightID << 30);
}

void QVS_G3dGlbMaterialColorDiffAmb(u16 diffuse, u16 ambient, BOOL isSetVtxColor) {
  G().prmMatColor0 = ((u32)ambient << 16) | diffuse | (isSetVtxColor ? 0x8000u : 0u);
}

void QVS_G3dGlbMaterialColorSpecEmi(u16 specular, u16 emission, BOOL isShininess) {
  G().prmMatColor1 = ((u32)emission << 16) | specular | (isShininess ? 0x8000u : 0u);
}

void QVS_G3dGlbPolygonAttr(int light, u32 polyMode, u32 cullMode, int polygonID, int alpha, int misc) {
  // Fields are combined without masking, so an alpha above 31 or an ID above 63 would spill into
  // neighbouring bits.
  G().prmPolygonAttr =
      (u32)light | (polyMode << 4) | (cullMode << 6) | (u32)misc | ((u32)polygonID << 24) | ((u32)alpha << 16);
}

void QVS_G3dGlbSetViewPort(int x1, int y1, int x2, int y2) {
  G().prmViewPort = (u32)x1 | ((u32)y1 << 8) | ((u32)x2 << 16) | ((u32)y2 << 24);
}

void QVS_G3dGlbGetViewPort(int *x1, int *y1, int *x2, int *y2) {
  const u32 v = G().prmViewPort;
  if (x1) *x1 = (int)(v & 0xFF);
  if (y1) *y1 = (int)((v >> 8) & 0xFF);
  if (x2) *x2 = (int)((v >> 16) & 0xFF);
  if (y2) *y2 = (int)(v >> 24);
}

void QVS_G3dGlbPerspectiveW(FX_fx32 fovySin, FX_fx32 fovyCos, FX_fx32 aspect, FX_fx32 n, FX_fx32 f,
                            FX_fx32 scaleW) {
  MTX_PerspectiveW(fovySin, fovyCos, aspect, n, f, scaleW, &G().prjMtx);
  // The view and world-view caches do not depend on the projection and stay valid.
  G().flag &= ~(QVS_G3DGLB_FLG_INVP | QVS_G3DGLB_FLG_INVVP);
}

void QVS_G3dGlbOrthoW(FX_fx32 t, FX_fx32 b, FX_fx32 l, FX_fx32 r, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW) {
  MTX_OrthoW(t, b, l, r, n, f, scaleW, &G().prjMtx);
  G().flag &= ~(QVS_G3DGLB_FLG_INVP | QVS_G3DGLB_FLG_INVVP);
}

void QVS_G3dGlbFrustumW(FX_fx32 t, FX_fx32 b, FX_fx32 l, FX_fx32 r, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW) {
  MTX_FrustumW(t, b, l, r, n, f, scaleW, &G().prjMtx);
  G().flag &= ~(QVS_G3DGLB_FLG_INVP | QVS_G3DGLB_FLG_INVVP);
}

void QVS_G3dGlbSetProjectionMtx(const MTX_Mtx44 *m) {
  G().prjMtx = *m;
  G().flag &= ~(QVS_G3DGLB_FLG_INVP | QVS_G3DGLB_FLG_INVVP);
}

void QVS_G3dGlbLookAt(const VEC_Vec *camPos, const VEC_Vec *camUp, const VEC_Vec *target) {
  QVS_G3dGlbData &g = G();
  g.camPos = *camPos;
  g.camUp = *camUp;
  g.camTarget = *target;
  MTX_LookAt(camPos, camUp, target, &g.camMtx);
  g.flag &= ~(QVS_G3DGLB_FLG_INVV | QVS_G3DGLB_FLG_CAM_UNUSED | QVS_G3DGLB_FLG_INVVP | QVS_G3DGLB_FLG_WV);
}

const MTX_Mtx44 *QVS_G3dGlbGetProjectionMtx(void) { return &G().prjMtx; }
const MTX_Mtx43 *QVS_G3dGlbGetCameraMtx(void) { return &G().camMtx; }
const VEC_Vec *QVS_G3dGlbGetCameraTarget(void) { return &G().camTarget; }

const MTX_Mtx43 *QVS_G3dGlbGetInvV(void) {
  QVS_G3dGlbData &g = G();
  if (!(g.flag & QVS_G3DGLB_FLG_INVV)) {
    (void)MTX_Inverse43(&g.camMtx, &g.invCameraMtx);
    g.flag |= QVS_G3DGLB_FLG_INVV;
  }
  return &g.invCameraMtx;
}

const MTX_Mtx43 *QVS_G3dGlbGetWV(void) {
  ComputeWV();
  return &G().cameraWV;
}

const MTX_Mtx43 *QVS_G3dGlbGetInvWV(void) {
  ComputeWV();
  return &G().invWV;
}

const MTX_Mtx44 *QVS_G3dGlbGetInvP(void) {
  (void)InvP();
  return &G().invProjMtx;
}

const MTX_Mtx44 *QVS_G3dGlbGetInvVP(void) {
  QVS_G3dGlbData &g = G();
  if (!(g.flag & QVS_G3DGLB_FLG_INVVP)) {
    // A singular projection leaves this product uncached too, so a later call computes it again.
    const bool valid = InvP();
    MTX_Mtx44 invV;
    MTX_Copy43To44_(QVS_G3dGlbGetInvV(), &invV);
    MTX_Concat44(&g.invProjMtx, &invV, &g.invVP);
    if (valid) g.flag |= QVS_G3DGLB_FLG_INVVP;
  }
  return &g.invVP;
}

int QVS_G3dWorldPosToScrPos(const VEC_Vec *worldPos, int *px, int *py) {
  const QVS_G3dGlbData &g = G();
  VEC_Vec v;
  MTX_MultVec43(worldPos, &g.camMtx, &v);
  const FX_fx32 w = Column(v, g.prjMtx, 3);
  const FX_fx32 x = Column(v, g.prjMtx, 0);
  const FX_fx32 y = Column(v, g.prjMtx, 1);
  FX_InvAsync(w);
  const FX_fx64c r = FX_GetDivResultFx64c();
  // Maps -1..1 after the divide by w to 0..4096 across the viewport.
  const FX_fx32 nx = (FX_Mul32x64cFunc(x, r) + 4096) / 2;
  const FX_fx32 ny = (FX_Mul32x64cFunc(y, r) + 4096) / 2;
  int x1, y1, x2, y2;
  // Adding 2048 rounds to the nearest pixel, and y is flipped because screen rows count down from
  // the top. With the viewport 0, 0, 255, 191, a centred point has nx and ny of 2048 and lands on
  // pixel 128, 95.
  QVS_G3dGlbGetViewPort(&x1, &y1, &x2, &y2);
  *px = x1 + ((nx * (x2 - x1) + 2048) >> 12);
  *py = 191 - y1 - ((ny * (y2 - y1) + 2048) >> 12);
  // The pixel is written even when the point lies outside the viewport and -1 is returned.
  return nx < 0 || nx > 4096 || ny < 0 || ny > 4096 ? -1 : 0;
}

int QVS_G3dScrPosToWorldLine(int px, int py, VEC_Vec *nearPos, VEC_Vec *farPos) {
  int x1, y1, x2, y2;
  QVS_G3dGlbGetViewPort(&x1, &y1, &x2, &y2);
  const FX_fx32 nx = FX_Div((px - x1) << 12, (x2 - x1) << 12);
  // Both terms are negative within the viewport, which undoes the y flip: with y1 0 and y2 191,
  // row 191 gives 0 and row 0 gives 4096. The viewport needs a nonzero width and height.
  const FX_fx32 ny = FX_Div((py + y1 - 191) << 12, (y1 - y2) << 12);
  const int result = nx < 0 || nx > 4096 || ny < 0 || ny > 4096 ? -1 : 0;
  const MTX_Mtx44 &m = *QVS_G3dGlbGetInvVP();
  // Back to clip range, so 3072 becomes 2048, or 0.5.
  const FX_fx32 cx = (nx - 2048) * 2, cy = (ny - 2048) * 2;
  LinePoint(m, cx, cy, -1, nearPos);
  // Only farPos may be null; nearPos is always written, even when the result is -1.
  if (farPos) LinePoint(m, cx, cy, +1, farPos);
  return result;
}

}  // extern "C"
