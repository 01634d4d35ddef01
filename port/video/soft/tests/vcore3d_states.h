// 3D frames for the video core's tests and benchmarks: command words built
// one command at a time, and a full 3D load over a busy engine B.
#pragma once
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "vcore/vcore3d.h"
#include "vcore_states.h"

namespace vcstates {

constexpr s32 One = 4096;

// The frame's 3D words: a header (command, count) and its parameters.
struct Gx {
  std::vector<u32> w;
  Gx &op(u32 cmd, std::initializer_list<u32> p = {}) {
    w.push_back(cmd | (u32)p.size() << 8);
    w.insert(w.end(), p.begin(), p.end());
    return *this;
  }
  Gx &vtx(s32 x, s32 y, s32 z) { return op(0x23, {(u32)(u16)x | (u32)(u16)y << 16, (u32)(u16)z}); }
  Gx &attr(u32 alpha, u32 id, u32 extra = 0) { return op(0x29, {0xC0 | alpha << 16 | id << 24 | extra}); }
};

inline void set_words(vcore *c, const std::vector<u32> &w) {
  free(c->gx);
  c->gx = (u32 *)malloc((w.size() + 1) * 4);
  if (!w.empty()) memcpy(c->gx, w.data(), w.size() * 4);
  c->gxCount = (u32)w.size();
}

inline u32 pack10(int x, int y, int z) { return (u32)(x & 0x3FF) | (u32)(y & 0x3FF) << 10 | (u32)(z & 0x3FF) << 20; }

// Banks for 3D: A and D texture slots 0 and 1, E texture palettes, B
// engine A objects, C engine B backgrounds.
inline void banks_3d(u8 *io) {
  io[0x240] = 0x83;
  io[0x241] = 0x82;
  io[0x242] = 0x84;
  io[0x243] = 0x8B;
  io[0x244] = 0x83;
}

// The full 3D load: `strips` lit, textured, fogged triangle strips of
// `per` triangles each (2,048 polygons and 6,144 vertices at most), with
// edge marking and anti-aliasing, over engine B's busy 2D.
inline void full_load(vcore *c, int strips = 256, int per = 8) {
  const romfix::VcsState s = busy_state();
  memcpy(c->io, s.io.data(), VC_IO_SIZE);
  memcpy(c->iob, s.iob.data(), VC_IOB_SIZE);
  memcpy(c->vram, s.vram.data(), VC_VRAM_SIZE);
  memcpy(c->pltt, s.pltt.data(), VC_PLTT_SIZE);
  memcpy(c->oam, s.oam.data(), VC_OAM_SIZE);
  c->hdmaOn[0] = 0;
  for (const auto &h : s.hdma) {
    if (h.engine != 1) continue;
    vc_frame_hdma_add(c, 1, h.first, h.n, h.lines.data(), h.n);
  }
  banks_3d(c->io);
  w32(c->io, 0x000, 0x10000 | 0x100 | 0x200 | 0x8 | 0x1000);
  w16(c->io, 0x060, 0x1 | 0x8 | 0x10 | 0x20 | 0x80 | 2 << 8);
  w32(c->io, 0x350, 0x1084 | 0x8000 | 31 << 16 | 63u << 24);
  w16(c->io, 0x354, 0x7FFF);
  w32(c->io, 0x358, 0x7C1F | 20 << 16);
  w16(c->io, 0x35C, 0x6000);
  for (int i = 0; i < 32; i++) c->io[0x360 + i] = (u8)(i * 4);
  for (int i = 0; i < 8; i++) w16(c->io, 0x330 + 2 * i, (u16)(0x1F << (i % 3) * 5));
  Gx g;
  g.op(0x10, {0}).op(0x15);
  // A perspective-ish projection: w grows with depth.
  g.op(0x16, {(u32)One, 0, 0, 0, 0, (u32)One, 0, 0, 0, 0, (u32)One, (u32)-One, 0, 0, 0, (u32)(3 * One)});
  g.op(0x10, {2}).op(0x15);
  g.op(0x32, {pack10(100, -200, -400)}).op(0x33, {0x7FFF});
  g.op(0x30, {0x8000 | 0x3DEF | 0x0C63u << 16}).op(0x31, {0x7FFF | 0x0421u << 16});
  g.op(0x2B, {0});
  g.op(0x2A, {0u | 1 << 16 | 1 << 17 | 3 << 20 | 3 << 23 | 3u << 26 | 1u << 30});
  for (int k = 0; k < strips; k++) {
    const int row = k % 16, col = (k / 16) % 16;
    g.attr(k % 5 == 0 ? 20 : 31, (u32)(k % 60) + 1, 1 | 0x8000);
    g.op(0x40, {2});
    for (int i = 0; i < per + 2; i++) {
      const s32 x = -One + col * (2 * One / 16) + (i / 2) * (2 * One / 16) / ((per + 2) / 2);
      const s32 y = -One + row * (2 * One / 16) + (i % 2) * (2 * One / 16) + 40;
      const s32 z = (s32)(std::sin(k + i * 0.7) * 1500);
      g.op(0x21, {pack10(0, 0, 511)});
      g.op(0x22, {(u32)(u16)(i * 64) | (u32)(u16)(k * 16) << 16});
      g.vtx(x, y, z);
    }
    g.op(0x41);
  }
  g.op(0x50, {0});
  set_words(c, g.w);
}

inline u64 screens_hash(vcore *c) {
  u64 h = 1469598103934665603ull;
  for (int s = 0; s < 2; s++)
    for (u32 i = 0; i < VC_PIXELS; i++) h = (h ^ c->screen[s][i]) * 1099511628211ull;
  return h;
}

} // namespace vcstates
