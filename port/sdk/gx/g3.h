// The immediate 3D calls: each builds one 3D command message and hands it to
// the host's command handler at once.
#pragma once
#include <cstddef>
#include <cstdlib>

#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "gx/gx_hw.h"

// One 3D command. Parameters sit packed from byte 8 in their natural widths,
// or one field per 64-bit slot (the wide form of type 2 and of decoded
// lists). A type-46 message carries a malloc'd block of packed list words in
// slot 0, which passes to the handler.
struct draw_msg {
  u32 type;
  u32 reserved0;
  u64 params[33];
  u32 listLength;
  u32 reserved1;
};
static_assert(sizeof(draw_msg) == 280, "draw_msg is 280 bytes");
static_assert(offsetof(draw_msg, params) == 8, "parameters start at byte 8");
static_assert(offsetof(draw_msg, listLength) == 272, "the list length sits at byte 272");

enum : u32 {
  G3_REG_NORMAL = 0x484,    // packed normal, written by G3_Normal and the handler
  G3_REG_TEXCOORD = 0x488,  // packed texture coordinate
  G3_REG_VIEWPORT = 0x580,
  G3_REG_GXSTAT = 0x600,    // geometry status; bit 1 the box-test result
  G3_REG_POSTEST = 0x620,   // four s32 position-test results
  G3_REG_VECTEST = 0x630,   // three s16 vector-test results
  G3_REG_CLIPMTX = 0x640,   // the clip matrix, 16 s32 row by row
};

typedef u16 GXRgb;

extern "C" void SIM_HandleG3Command(draw_msg *msg);

static inline u8 *G3i_SimParams_(draw_msg *m) { return (u8 *)m + 8; }

// A heap record as the SDK makes them; one that cannot be had from the heap
// is the caller's stack record instead. Done hands it over and frees it.
static inline draw_msg *G3i_SimNew_(draw_msg *local, bool zero) {
  draw_msg *m = (draw_msg *)(zero ? std::calloc(1, sizeof(draw_msg)) : std::malloc(sizeof(draw_msg)));
  if (m) return m;
  __builtin_memset(local, 0, sizeof *local);
  return local;
}
static inline void G3i_SimDone_(draw_msg *m, draw_msg *local) {
  SIM_HandleG3Command(m);
  if (m != local) std::free(m);
}

// Sends a message whose packed parameters are the n bytes at p.
static inline void G3i_SimSend_(u32 type, const void *p, u32 n) {
  draw_msg local;
  draw_msg *m = G3i_SimNew_(&local, false);
  m->type = type;
  if (n) __builtin_memcpy(G3i_SimParams_(m), p, n);
  G3i_SimDone_(m, &local);
}
static inline void G3i_SimWord_(u32 type, u32 w) { G3i_SimSend_(type, &w, 4); }

// The shared one-word sender: a zeroed record on the stack.
static inline void G3i_SimCmd1_(u32 type, u32 w) {
  draw_msg m;
  __builtin_memset(&m, 0, sizeof m);
  m.type = type;
  __builtin_memcpy(G3i_SimParams_(&m), &w, 4);
  SIM_HandleG3Command(&m);
}

static inline void G3_MtxMode(u32 mode) { G3i_SimWord_(5, mode); }
static inline void G3_PushMtx(void) { G3i_SimSend_(6, nullptr, 0); }
static inline void G3_PopMtx(s32 n) { G3i_SimWord_(7, (u32)n); }
static inline void G3_StoreMtx(u32 slot) { G3i_SimWord_(8, slot); }
static inline void G3_RestoreMtx(u32 slot) { G3i_SimWord_(9, slot); }
static inline void G3_Identity(void) { G3i_SimSend_(10, nullptr, 0); }
static inline void G3_Scale(FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  const FX_fx32 v[3] = {x, y, z};
  G3i_SimSend_(11, v, sizeof v);
}
static inline void G3_Translate(FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  const FX_fx32 v[3] = {x, y, z};
  G3i_SimSend_(12, v, sizeof v);
}
static inline void G3_LoadMtx44(const MTX_Mtx44 *m) { G3i_SimSend_(13, m->a, 64); }
static inline void G3_LoadMtx43(const MTX_Mtx43 *m) { G3i_SimSend_(14, m->a, 48); }
static inline void G3_MultMtx33(const MTX_Mtx33 *m) { G3i_SimSend_(15, m->a, 36); }
static inline void G3_MultMtx43(const MTX_Mtx43 *m) { G3i_SimSend_(16, m->a, 48); }
static inline void G3_MultMtx44(const MTX_Mtx44 *m) { G3i_SimSend_(17, m->a, 64); }
static inline void G3_MultTransMtx33(const MTX_Mtx33 *m33, const VEC_Vec *t) {
  FX_fx32 v[12];
  for (int i = 0; i < 9; i++) v[i] = m33->a[i];
  v[9] = t->x;
  v[10] = t->y;
  v[11] = t->z;
  G3i_SimSend_(16, v, sizeof v);
}
static inline void G3_RotX(FX_fx32 s, FX_fx32 c) {
  const FX_fx32 v[9] = {4096, 0, 0, 0, c, s, 0, -s, c};
  G3i_SimSend_(15, v, sizeof v);
}
static inline void G3_RotY(FX_fx32 s, FX_fx32 c) {
  const FX_fx32 v[9] = {c, 0, -s, 0, 4096, 0, s, 0, c};
  G3i_SimSend_(15, v, sizeof v);
}
static inline void G3_RotZ(FX_fx32 s, FX_fx32 c) {
  const FX_fx32 v[9] = {c, s, 0, -s, c, 0, 0, 0, 4096};
  G3i_SimSend_(15, v, sizeof v);
}
static inline void G3_Color(GXRgb rgb) { G3i_SimWord_(18, rgb); }
// No message: the normal goes to its register, where the handler and the
// capture pick it up.
static inline void G3_Normal(FX_fx16 x, FX_fx16 y, FX_fx16 z) {
  GXi_Reg32(G3_REG_NORMAL) = (((u32)(x >> 3)) & 0x3FF) | ((((u32)(y >> 3)) & 0x3FF) << 10) |
                             ((((u32)(z >> 3)) & 0x3FF) << 20);
}
static inline void G3_TexCoord(FX_fx32 s, FX_fx32 t) {
  G3i_SimWord_(20, ((u32)(t >> 8) << 16) | ((u32)(s >> 8) & 0xFFFF));
}
static inline void G3_Vtx(FX_fx16 x, FX_fx16 y, FX_fx16 z) {
  const FX_fx16 v[3] = {x, y, z};
  G3i_SimSend_(23, v, sizeof v);
}
// Sends the full 16-bit values, as G3_Vtx.
static inline void G3_Vtx10(FX_fx16 x, FX_fx16 y, FX_fx16 z) { G3_Vtx(x, y, z); }
static inline void G3_PolygonAttr(u32 light, u32 polyMode, u32 cullMode, u32 polygonID, u32 alpha, u32 misc) {
  G3i_SimWord_(28, light | (polyMode << 4) | (cullMode << 6) | (alpha << 16) | (polygonID << 24) | misc);
}
static inline void G3_TexImageParam(u32 texFmt, u32 texGen, u32 sSize, u32 tSize, u32 repeat, u32 flip, u32 pltt0,
                                    u32 addr) {
  G3i_SimWord_(29, (addr >> 3) | (repeat << 16) | (flip << 18) | (sSize << 20) | (tSize << 23) | (texFmt << 26) |
                       (pltt0 << 29) | (texGen << 30));
}
static inline void G3_TexPlttBase(u32 addr, u32 texFmt) { G3i_SimWord_(30, texFmt == 2 ? addr >> 3 : addr >> 4); }
static inline void G3_MaterialColorDiffAmb(GXRgb diffuse, GXRgb ambient, BOOL setVtxColor) {
  G3i_SimWord_(42, ((u32)ambient << 16) | diffuse | (setVtxColor ? 0x8000u : 0u));
}
static inline void G3_MaterialColorSpecEmi(GXRgb specular, GXRgb emission, BOOL shininess) {
  G3i_SimWord_(43, ((u32)emission << 16) | specular | (shininess ? 0x8000u : 0u));
}
static inline void G3_LightVector(u32 light, FX_fx16 x, FX_fx16 y, FX_fx16 z) {
  G3i_SimCmd1_(33, (((u32)(x >> 3)) & 0x3FF) | ((((u32)(y >> 3)) & 0x3FF) << 10) |
                       ((((u32)(z >> 3)) & 0x3FF) << 20) | (light << 30));
}
static inline void G3_LightColor(u32 light, GXRgb rgb) { G3i_SimCmd1_(34, (light << 30) | rgb); }
static inline void G3_Begin(u32 primitive) { G3i_SimWord_(35, primitive); }
static inline void G3_End(void) { G3i_SimCmd1_(36, 0); }
static inline void G3_SwapBuffers(u32 sortMode, u32 depthMode) { G3i_SimWord_(37, sortMode | (depthMode << 1)); }
static inline void G3_ViewPort(u32 x1, u32 y1, u32 x2, u32 y2) {
  G3i_SimCmd1_(38, x1 | (y1 << 8) | (x2 << 16) | (y2 << 24));
}
static inline void G3_Shininess(const u32 *table) {
  draw_msg local;
  draw_msg *m = G3i_SimNew_(&local, true);
  m->type = 44;
  __builtin_memcpy(G3i_SimParams_(m), table, 128);
  G3i_SimDone_(m, &local);
}
// Any one-word command by opcode, in the wide form.
static inline void G3_Direct1(u32 opcode, u32 param) {
  draw_msg local;
  draw_msg *m = G3i_SimNew_(&local, false);
  m->type = 2;
  m->params[0] = (u64)(s64)(s32)opcode;
  m->params[1] = param;
  G3i_SimDone_(m, &local);
}
