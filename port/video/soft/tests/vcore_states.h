// Frame states for the video core's tests and benchmarks, built with the
// fixture builder's ".vcs" writer.
#pragma once
#include <cmath>
#include <cstring>
#include <memory>

#include "vcore/vcore.h"
#include "romfix/vcsfix.h"

namespace vcstates {

struct CtxFree {
  void operator()(vcore *c) const { vcore_destroy(c); }
};
using Ctx = std::unique_ptr<vcore, CtxFree>;
inline Ctx make() { return Ctx(vcore_create()); }

inline void w16(u8 *p, u32 off, u32 v) {
  p[off] = (u8)v;
  p[off + 1] = (u8)(v >> 8);
}
inline void w32(u8 *p, u32 off, u32 v) {
  w16(p, off, v & 0xFFFF);
  w16(p, off + 2, v >> 16);
}
inline u16 r16(const u8 *p, u32 off) { return (u16)(p[off] | p[off + 1] << 8); }

// Banks: A as engine A backgrounds, B as engine A objects, C and D as engine B's.
inline void usual_banks(romfix::VcsState &s) {
  s.io[0x240] = 0x81;
  s.io[0x241] = 0x82;
  s.io[0x242] = 0x84;
  s.io[0x243] = 0x84;
}

// A busy 2D frame for both engines: four text backgrounds scrolled per line
// by H-blank DMA, 128 objects (normal, affine, bitmap), two windows and alpha.
inline romfix::VcsState busy_state() {
  romfix::VcsState s;
  usual_banks(s);
  s.Reg16(0, 0x304, 0x820F);
  s.vram = romfix::Noise(7, s.vram.size());
  s.pltt = romfix::Noise(8, s.pltt.size());
  for (int e = 0; e < 2; e++) {
    // Display mode 1, mode 0, BG0-3, objects, windows 0 and 1, 1D tiles and bitmaps.
    s.Reg32(e, 0x000, 0x10000 | 0xF00 | 0x1000 | 0x6000 | 0x10 | 0x40);
    for (int bg = 0; bg < 4; bg++) s.Reg16(e, 0x08 + 2 * bg, (u16)(bg | (16 + 2 * bg) << 8 | (bg & 1) << 7));
    s.Reg16(e, 0x40, 16 << 8 | 200);
    s.Reg16(e, 0x44, 20 << 8 | 150);
    s.Reg16(e, 0x42, 100 << 8 | 240);
    s.Reg16(e, 0x46, 60 << 8 | 180);
    s.Reg16(e, 0x48, 0x3F3F);
    s.Reg16(e, 0x4A, 0x1F37);
    s.Reg16(e, 0x50, 0x3F << 8 | 1 << 6 | 0x13);
    s.Reg16(e, 0x52, 10 | 6 << 8);
    // Scroll of all four backgrounds per line.
    romfix::VcsHdma h;
    h.engine = (u8)e;
    h.first = 0x10;
    h.n = 16;
    h.lines.resize(192 * 16);
    for (int L = 0; L < 192; L++)
      for (int k = 0; k < 8; k++) {
        const int v = (int)(20 * std::sin((L + 13 * k) / 9.0)) + 40 * k + e;
        h.lines[L * 16 + 2 * k] = (u8)v;
        h.lines[L * 16 + 2 * k + 1] = (u8)((v >> 8) & 1);
      }
    s.hdma.push_back(h);
    for (u32 i = 0; i < 128; i++) {
      const u16 x = (u16)((i * 37) % 300), y = (u16)((i * 53) % 200);
      u16 a0 = y, a1 = x, a2 = (u16)((i * 16) % 1024 | (i % 4) << 10 | (i % 16) << 12);
      if (i % 8 == 0) {
        a0 |= 0x100 | (i % 16 == 0 ? 0x200 : 0);  // affine, some double size
        a1 |= (u16)((i / 8 % 32) << 9 | 2 << 14);
      } else if (i % 8 == 1) {
        a0 |= 3 << 10;  // bitmap
        a1 |= 1 << 14;
      } else {
        a0 |= (u16)((i % 8 == 2 ? 1 : 0) << 10 | (i % 3 == 0 ? 0x2000 : 0));
        a1 |= 2 << 14;
      }
      s.Obj(e, i, a0, a1, a2);
    }
    for (u32 g = 0; g < 32; g++) {
      const double a = g * 0.2;
      const int pa = (int)(256 * std::cos(a)), pb = (int)(256 * std::sin(a));
      const u32 base = (u32)e * 0x400 + g * 32 + 6;
      s.oam[base] = (u8)pa, s.oam[base + 1] = (u8)(pa >> 8);
      s.oam[base + 8] = (u8)pb, s.oam[base + 9] = (u8)(pb >> 8);
      s.oam[base + 16] = (u8)-pb, s.oam[base + 17] = (u8)(-pb >> 8);
      s.oam[base + 24] = (u8)pa, s.oam[base + 25] = (u8)(pa >> 8);
    }
  }
  return s;
}

} // namespace vcstates
