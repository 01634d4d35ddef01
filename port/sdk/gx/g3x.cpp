/*
 * Brings the 3D registers and matrix stacks to a known state, reads geometry results back, and
 * loads matrices computed on the CPU. Set-up goes out partly as direct register writes and partly
 * as G3_ commands, so G3X_Init and G3X_Reset wait for the geometry side to go idle before they
 * touch anything else. The getters run the pending hook and then sample the status word; those
 * that can return -1 leave their outputs untouched when they do, and the caller tries again.
 */
#include "gx/g3x.h"

#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "hw/g3sim.h"

namespace {

inline void Pending() {
  if (SIM_G3PendingHook) SIM_G3PendingHook();
}

inline u32 Status() { return GXi_Reg32(G3_REG_GXSTAT); }

// The FIFO has nowhere to go on the host: its register is handed to a sink.
void DiscardFifo(volatile u32 *) {}

// Reads both stack levels, retrying while the stacks report busy.
void StackLevels(s32 *pv, s32 *pj) {
  // Each retry goes through the getter and so runs the pending hook again. There is no timeout;
  // both outputs are set on return.
  while (G3X_GetMtxStackLevelPV(pv)) {
  }
  while (G3X_GetMtxStackLevelPJ(pj)) {
  }
}

// The command tail that both G3X_Init and G3X_Reset end with.
void DefaultState() {
  G3_PolygonAttr(0, 0, 2, 0, 31, 0);
  G3_TexImageParam(0, 0, 0, 0, 0, 0, 0, 0);
  G3_Direct1(0x2B, 0);
}

void WaitIdle() {
  while (G3X_IsGeometryBusy()) {
  }
}

}  // namespace

extern "C" {

void G3X_ClearFifo(void) {
  DiscardFifo(&GXi_Reg32(G3X_REG_GXFIFO));
  WaitIdle();
}

void G3X_Init(void) {
  G3X_ClearFifo();
  G3_End();
  WaitIdle();
  // Zeroed first because the setters below read this register, change their own bits and write it
  // back. Their masks also drop the acknowledge bits that the two resets OR in.
  GXi_Reg16(GX_REG_DISP3DCNT) = 0;
  GXi_Reg32(G3_REG_GXSTAT) = 0;
  GXi_Reg32(GX_REG_BG0OFS) = 0;
  G3X_ResetListRamOverflow();
  G3X_ResetLineBufferUnderflow();
  G3X_SetShading(0);
  G3X_AntiAlias(TRUE);
  // With the test off, the reference 0 is not stored: G3X_AlphaTest writes it only when enabling.
  G3X_AlphaTest(FALSE, 0);
  G3X_ResetMtxStackOverflow();
  G3X_SetFifoIntrCond(2);
  G3X_InitMtxStack();
  GXi_Reg32(G3X_REG_CLEAR_COLOR) = 0;
  GXi_Reg16(G3X_REG_CLEAR_DEPTH) = 0x7FFF;
  GXi_Reg16(G3X_REG_CLRIMAGE_OFFSET) = 0;
  GXi_Reg32(G3X_REG_FOG_COLOR) = 0;
  GXi_Reg16(G3X_REG_FOG_OFFSET) = 0;
  G2_SetBG0Priority(0);
  G3X_InitTable();
  DefaultState();
}

void G3X_Reset(void) {
  WaitIdle();
  G3X_ResetMtxStackOverflow();
  G3X_ResetListRamOverflow();
  G3X_ResetLineBufferUnderflow();
  G3X_ResetMtxStack();
  DefaultState();
}

// Unwinds both stacks by the depth the status reports, then loads identity into the texture (mode
// 3), projection (mode 0) and position/vector (mode 2) matrices.
void G3X_InitMtxStack(void) {
  G3X_ResetMtxStackOverflow();
  s32 pv, pj;
  StackLevels(&pv, &pj);
  G3_MtxMode(3);
  G3_Identity();
  G3_MtxMode(0);
  if (pj) G3_PopMtx(pj);
  G3_Identity();
  G3_MtxMode(2);
  G3_PopMtx(pv);
  G3_Identity();
}

// Unlike G3X_InitMtxStack, this leaves the projection as the pop restored it, or unchanged at
// level 0, instead of loading identity.
void G3X_ResetMtxStack(void) {
  G3X_ResetMtxStackOverflow();
  s32 pv, pj;
  StackLevels(&pv, &pj);
  G3_MtxMode(3);
  G3_Identity();
  G3_MtxMode(0);
  if (pj) G3_PopMtx(pj);
  G3_MtxMode(2);
  G3_PopMtx(pv);
  G3_Identity();
}

void G3X_InitTable(void) {
  GXi_ClearRegs(G3X_REG_EDGE_COLOR, 16);
  GXi_ClearRegs(G3X_REG_FOG_TABLE, 96);  // the fog table and the toon table after it
  // The shininess table is write-only and nothing on the host reads it.
  for (int i = 0; i < 32; i++) GXi_Reg32(G3X_REG_SHININESS) = 0;
}

// Mode sits in bit 6, enable in bit 7 and shift in bits 8-11: mode 1 with shift 3 gives 0x3C0.
// Values are not masked, so larger ones would reach neighbouring bits. Disabling clears bit 7
// alone and keeps the rest.
void G3X_SetFog(BOOL enable, u32 fogMode, u32 fogShift, int fogOffset) {
  if (enable) {
    GXi_Reg16(G3X_REG_FOG_OFFSET) = (u16)fogOffset;
    G3Xi_Disp3D(0xFC0, (fogMode << 6) | (fogShift << 8) | 0x80u);
  } else {
    G3Xi_Disp3D(0x80, 0);
  }
}

// Colour 0x7FFF, alpha 31, ID 63 and fog on pack to 0x3F1FFFFF. Bit 15 of rgb must be clear, as it
// is the fog flag.
void G3X_SetClearColor(GXRgb rgb, int alpha, int depth, int polygonID, BOOL fog) {
  GXi_Reg32(G3X_REG_CLEAR_COLOR) =
      (u32)rgb | ((u32)alpha << 16) | ((u32)polygonID << 24) | (fog ? 0x8000u : 0u);
  GXi_Reg16(G3X_REG_CLEAR_DEPTH) = (u16)depth;
}

// The three table setters copy fixed sizes, so the sources must hold 8 colours, 32 bytes and 32
// colours.
void G3X_SetEdgeColorTable(const GXRgb *rgbTable) { std::memcpy(&GXi_Reg8(G3X_REG_EDGE_COLOR), rgbTable, 16); }
void G3X_SetFogTable(const u32 *fogTable) { std::memcpy(&GXi_Reg8(G3X_REG_FOG_TABLE), fogTable, 32); }
void G3X_SetToonTable(const GXRgb *rgbTable) { std::memcpy(&GXi_Reg8(G3X_REG_TOON_TABLE), rgbTable, 64); }

// Busy is returned as 0x08000000, not 1 or -1, so test for nonzero.
s32 G3X_IsGeometryBusy(void) {
  Pending();
  return (s32)(Status() & 0x08000000u);
}

// Bit 14 means busy; the level is bits 8-12, so a status of 0x0500 gives 5.
s32 G3X_GetMtxStackLevelPV(s32 *level) {
  Pending();
  const u32 st = Status();
  if (st & 0x4000u) return -1;
  *level = (s32)((st >> 8) & 0x1F);
  return 0;
}

s32 G3X_GetMtxStackLevelPJ(s32 *level) {
  Pending();
  const u32 st = Status();
  if (st & 0x4000u) return -1;
  *level = (s32)((st >> 13) & 1);
  return 0;
}

// The stored result is bit 1 in place: 2 or 0, never 1.
s32 G3X_GetBoxTestResult(s32 *in) {
  Pending();
  const u32 st = Status();
  if (st & 1u) return -1;
  *in = (s32)(st & 2u);
  return 0;
}

s32 G3X_GetPositionTestResult(VEC_Vec *vec, FX_fx32 *w) {
  Pending();
  if (Status() & 1u) return -1;
  vec->x = (FX_fx32)GXi_Reg32(G3_REG_POSTEST);
  vec->y = (FX_fx32)GXi_Reg32(G3_REG_POSTEST + 4);
  vec->z = (FX_fx32)GXi_Reg32(G3_REG_POSTEST + 8);
  *w = (FX_fx32)GXi_Reg32(G3_REG_POSTEST + 12);
  return 0;
}

s32 G3X_GetVectorTestResult(VEC_Fx16 *vec) {
  Pending();
  if (Status() & 1u) return -1;
  vec->x = (FX_fx16)GXi_Reg16(G3_REG_VECTEST);
  vec->y = (FX_fx16)GXi_Reg16(G3_REG_VECTEST + 2);
  vec->z = (FX_fx16)GXi_Reg16(G3_REG_VECTEST + 4);
  return 0;
}

// Tests the geometry-busy bit 27, not the test-busy bit 0 that the test results wait on.
s32 G3X_GetClipMtx(MTX_Mtx44 *m) {
  Pending();
  if (Status() & 0x08000000u) return -1;
  std::memcpy(m->a, &GXi_Reg8(G3_REG_CLIPMTX), 64);
  return 0;
}

s32 G3X_GetVectorMtx(MTX_Mtx33 *m) {
  Pending();
  G3SIM_GetVectorMtx33(m->a);
  return 0;
}

// The projection becomes the projection matrix when asked.
static void LoadProjection(BOOL load, const MTX_Mtx44 *m) {
  // When it loads, mode 0 stays selected, so later matrix calls must choose their own mode.
  if (!load) return;
  G3_MtxMode(0);
  G3_LoadMtx44(m);
}

void G3i_FrustumW_(FX_fx32 t, FX_fx32 b, FX_fx32 l, FX_fx32 r, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW, BOOL load,
                   MTX_Mtx44 *mtx) {
  MTX_Mtx44 local;
  MTX_FrustumW(t, b, l, r, n, f, scaleW, mtx ? mtx : &local);
  LoadProjection(load, mtx ? mtx : &local);
}

void G3i_PerspectiveW_(FX_fx32 fovySin, FX_fx32 fovyCos, FX_fx32 aspect, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW,
                       BOOL load, MTX_Mtx44 *mtx) {
  MTX_Mtx44 local;
  MTX_PerspectiveW(fovySin, fovyCos, aspect, n, f, scaleW, mtx ? mtx : &local);
  LoadProjection(load, mtx ? mtx : &local);
}

void G3i_OrthoW_(FX_fx32 t, FX_fx32 b, FX_fx32 l, FX_fx32 r, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW, BOOL load,
                 MTX_Mtx44 *mtx) {
  MTX_Mtx44 local;
  MTX_OrthoW(t, b, l, r, n, f, scaleW, mtx ? mtx : &local);
  LoadProjection(load, mtx ? mtx : &local);
}

void G3i_LookAt_(const VEC_Vec *camPos, const VEC_Vec *camUp, const VEC_Vec *target, BOOL load, MTX_Mtx43 *mtx) {
  MTX_Mtx43 local;
  MTX_Mtx43 *m = mtx ? mtx : &local;
  MTX_LookAt(camPos, camUp, target, m);
  if (load) {
    G3_MtxMode(2);
    G3_LoadMtx43(m);
  }
}

// Texture matrices take their coordinate rows in a finer format: the rows
// [from, to) are shifted left by 4 on the way.
static void LoadTexMtx(const MTX_Mtx44 *m, int from, int to) {
  // Works on a copy, so the caller's matrix is unchanged. The bounds count elements of the flat
  // array, four to a row, and the unsigned cast keeps the shift defined for negative values: 4096
  // becomes 65536.
  MTX_Mtx44 t = *m;
  for (int i = from; i < to; i++) t.a[i] = (FX_fx32)((u32)t.a[i] << 4);
  G3_MtxMode(3);
  G3_LoadMtx44(&t);
}

void G3_LoadTexMtxTexCoord(const MTX_Mtx44 *m) { LoadTexMtx(m, 8, 16); }
void G3_LoadTexMtxEnv(const MTX_Mtx44 *m) { LoadTexMtx(m, 0, 12); }

}  // extern "C"
