// The bridge tests' frames: registers, palettes and 3D commands written the
// way the SDK writes them, so the bridge's gather finds a whole frame.
#pragma once
#include <cstring>

#include "gx/g3.h"
#include "gx/gx_hw.h"
#include "hw/sim_hw.h"
#include "hw/vcap.h"
#include "vcore/vcore.h"

namespace bridgescene {

constexpr u32 kRed = 0x001F, kGreen = 0x03E0, kBlue = 0x7C00, kBackdrop = 0x4210;

inline void SetReg8(u32 off, u8 v) { s_ioreg9[off] = v; }
inline void SetReg16(u32 off, u16 v) { memcpy(s_ioreg9 + off, &v, 2); }
inline void SetReg32(u32 off, u32 v) { memcpy(s_ioreg9 + off, &v, 4); }

inline u32 Widen(u32 c6) {
  const u32 q = c6 & 0x3F3F3F;
  return q << 2 | ((q >> 4) & 0x030303) | 0xFF000000u;
}
// A 2D colour and a 3D vertex colour as the picture shows them.
inline u32 Rgba2d(u32 c) { return Widen((c & 0x1F) << 1 | ((c >> 5) & 0x1F) << 9 | ((c >> 10) & 0x1F) << 17); }
inline u32 Rgba3d(u32 c) {
  const auto ch = [](u32 v) { return v ? 2 * v + 1 : 0; };
  return Widen(ch(c & 0x1F) | ch((c >> 5) & 0x1F) << 8 | ch((c >> 10) & 0x1F) << 16);
}

inline void SetEngineBBackdrop(u16 c) { memcpy(s_HW_DB_BG_PLTT, &c, 2); }

// Engine A on the upper screen shows the 3D layer in front of a grey
// backdrop; engine B shows its backdrop.
inline void Scene() {
  memset(s_ioreg9, 0, 0x1070);
  SetReg32(0x000, 0x10000 | 0x100 | 0x8);
  SetReg32(0x1000, 0x10000);
  SetReg16(0x304, 0x820F);
  SetReg32(0x350, 0);
  SetReg16(0x354, 0x7FFF);
  const u16 grey = kBackdrop;
  memcpy(s_HW_BG_PLTT, &grey, 2);
  SetEngineBBackdrop(0x0010);
}

// One game frame: a triangle over the upper right corner in one colour,
// moved left by `shift` half pixels, closed by the swap.
inline void Frame(u32 colour, int shift = 0) {
  G3_ViewPort(0, 0, 255, 191);
  G3_MtxMode(0);
  G3_Identity();
  G3_MtxMode(2);
  G3_Identity();
  G3_PolygonAttr(0, 0, 3, 1, 31, 0);
  G3_Begin(0);
  G3_Color((GXRgb)colour);
  const s16 dx = (s16)(-16 * shift);
  G3_Vtx((s16)(0 + dx), 4095, 0);
  G3_Vtx((s16)(4095 + dx), 4095, 0);
  G3_Vtx((s16)(4095 + dx), 0, 0);
  G3_End();
  G3_SwapBuffers(0, 0);
}

// The frame's start with the position matrix moved left by `shift` half
// pixels, as a camera pans: the lists' model data stays the same.
inline void Panned(int shift) {
  G3_ViewPort(0, 0, 255, 191);
  G3_MtxMode(0);
  G3_Identity();
  G3_MtxMode(2);
  G3_Identity();
  G3_Translate(-16 * shift, 0, 0);
  G3_PolygonAttr(0, 0, 3, 1, 31, 0);
}

// The triangle of Frame moved left by `shift` half pixels through its
// position matrix, so that its model data stays the same.
inline void Moved(int shift) {
  Panned(shift);
  G3_Begin(0);
  G3_Color((GXRgb)kRed);
  G3_Vtx(0, 4095, 0);
  G3_Vtx(4095, 4095, 0);
  G3_Vtx(4095, 0, 0);
  G3_End();
  G3_SwapBuffers(0, 0);
}

}  // namespace bridgescene
