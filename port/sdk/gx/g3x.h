// 3D set-up and queries: the 3D registers in s_ioreg9, the matrix stacks,
// and the immediate calls whose parameters the CPU computes (projections,
// look-at, texture matrices). Every read of a geometry result first runs
// the middleware's pending-flush hook, so staged commands land before it.
#pragma once
#include "fx/fx_mtx.h"
#include "gx/g3.h"
#include "gx/gx_hw.h"

enum : u32 {
  G3X_REG_EDGE_COLOR = 0x330,    // 8 x 16 bits
  G3X_REG_ALPHA_TEST_REF = 0x340,
  G3X_REG_CLEAR_COLOR = 0x350,
  G3X_REG_CLEAR_DEPTH = 0x354,
  G3X_REG_CLRIMAGE_OFFSET = 0x356,
  G3X_REG_FOG_COLOR = 0x358,
  G3X_REG_FOG_OFFSET = 0x35C,
  G3X_REG_FOG_TABLE = 0x360,     // 32 bytes
  G3X_REG_TOON_TABLE = 0x380,    // 32 x 16 bits
  G3X_REG_GXFIFO = 0x400,
  G3X_REG_SHININESS = 0x4D0,
  G3X_REG_DISP_1DOT_DEPTH = 0x610,
};

extern "C" {
void G3X_Init(void);
void G3X_Reset(void);
void G3X_InitMtxStack(void);
void G3X_ResetMtxStack(void);
void G3X_InitTable(void);
void G3X_ClearFifo(void);

void G3X_SetFog(BOOL enable, u32 fogMode, u32 fogShift, int fogOffset);
void G3X_SetClearColor(GXRgb rgb, int alpha, int depth, int polygonID, BOOL fog);
void G3X_SetEdgeColorTable(const GXRgb *rgbTable);
void G3X_SetFogTable(const u32 *fogTable);
void G3X_SetToonTable(const GXRgb *rgbTable);

// Results: 0 and the value, or -1 while the engine reports itself busy.
s32 G3X_IsGeometryBusy(void);
s32 G3X_GetMtxStackLevelPV(s32 *level);
s32 G3X_GetMtxStackLevelPJ(s32 *level);
s32 G3X_GetBoxTestResult(s32 *in);
s32 G3X_GetPositionTestResult(VEC_Vec *vec, FX_fx32 *w);
s32 G3X_GetVectorTestResult(VEC_Fx16 *vec);
s32 G3X_GetClipMtx(MTX_Mtx44 *m);
s32 G3X_GetVectorMtx(MTX_Mtx33 *m);

// Projections into mtx (a local one when null); with load set they also
// become the projection matrix. The look-at becomes the position and
// vector matrix.
void G3i_FrustumW_(FX_fx32 t, FX_fx32 b, FX_fx32 l, FX_fx32 r, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW, BOOL load,
                   MTX_Mtx44 *mtx);
void G3i_PerspectiveW_(FX_fx32 fovySin, FX_fx32 fovyCos, FX_fx32 aspect, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW,
                       BOOL load, MTX_Mtx44 *mtx);
void G3i_OrthoW_(FX_fx32 t, FX_fx32 b, FX_fx32 l, FX_fx32 r, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW, BOOL load,
                 MTX_Mtx44 *mtx);
void G3i_LookAt_(const VEC_Vec *camPos, const VEC_Vec *camUp, const VEC_Vec *target, BOOL load, MTX_Mtx43 *mtx);
void G3_LoadTexMtxTexCoord(const MTX_Mtx44 *m);
void G3_LoadTexMtxEnv(const MTX_Mtx44 *m);
}

static inline void G3_OrthoW(FX_fx32 t, FX_fx32 b, FX_fx32 l, FX_fx32 r, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW,
                             MTX_Mtx44 *mtx) {
  G3i_OrthoW_(t, b, l, r, n, f, scaleW, TRUE, mtx);
}

// 3D display control: the setters of bits 0-11 also clear the two
// acknowledge bits 12 and 13, which read back as set until acknowledged.
static inline void G3Xi_Disp3D(u32 clear, u32 set) {
  GXi_Reg16(GX_REG_DISP3DCNT) = (u16)((GXi_Reg16(GX_REG_DISP3DCNT) & ~(clear | 0x3000u)) | set);
}
static inline void G3X_SetShading(u32 mode) { G3Xi_Disp3D(0x2, mode << 1); }
static inline void G3X_AntiAlias(BOOL on) { G3Xi_Disp3D(0x10, on ? 0x10u : 0u); }
static inline void G3X_AlphaBlend(BOOL on) { G3Xi_Disp3D(0x8, on ? 0x8u : 0u); }
static inline void G3X_EdgeMarking(BOOL on) { G3Xi_Disp3D(0x20, on ? 0x20u : 0u); }
static inline void G3X_AlphaTest(BOOL on, int ref) {
  if (on) GXi_Reg16(G3X_REG_ALPHA_TEST_REF) = (u16)ref;
  G3Xi_Disp3D(0x4, on ? 0x4u : 0u);
}
static inline void G3X_SetFogColor(GXRgb rgb, int alpha) { GXi_Reg32(G3X_REG_FOG_COLOR) = ((u32)alpha << 16) | rgb; }
static inline void G3X_SetDisp1DotDepth(FX_fx32 w) {
  GXi_Reg16(G3X_REG_DISP_1DOT_DEPTH) = (u16)((w >> 9) & 0x7FFF);
}
static inline void G3X_SetHOffset(int offset) { GXi_Reg32(GX_REG_BG0OFS) = (u32)offset; }
static inline void G3X_SetFifoIntrCond(u32 cond) {
  GXi_Reg32(G3_REG_GXSTAT) = (GXi_Reg32(G3_REG_GXSTAT) & 0x3FFFFFFFu) | (cond << 30);
}
static inline void G3X_ResetMtxStackOverflow(void) { GXi_Reg32(G3_REG_GXSTAT) |= 0x8000u; }
static inline void G3X_ResetListRamOverflow(void) { GXi_Reg16(GX_REG_DISP3DCNT) |= 0x2000u; }
static inline void G3X_ResetLineBufferUnderflow(void) { GXi_Reg16(GX_REG_DISP3DCNT) |= 0x1000u; }
