// Keyframes for the in-between tests and benchmarks: quads placed by their
// own translation under a camera translation, recorded into frame records.
#pragma once
#include <cstring>
#include <vector>

#include "vcore/vcore_ip.h"
#include "vcore3d_states.h"

namespace iptest {

using vcstates::Gx;
using vcstates::One;

struct Quad {
  s32 x = 0, y = 0;     // model translation, 1.0 = 4096
  s32 size = 200;       // half the edge, model units
  u32 tag[3] = {0, 0, 0};
  u32 texParam = 0;
  s16 s = 0, t = 0;     // texture coordinate of the first corner
  u32 alpha = 31;
  s32 z = 0;
  int corners = 4;      // 3: a triangle
};

// The frame's 3D words: an identity projection scaled by `zoom`, the camera
// translation, then each quad in its own pushed matrix, and the swap.
inline Gx frame_words(const std::vector<Quad> &qs, s32 camX, s32 camY = 0, bool swap = true, s32 zoom = One) {
  Gx g;
  g.op(0x10, {0}).op(0x15);
  if (zoom != One)
    g.op(0x16, {(u32)zoom, 0, 0, 0, 0, (u32)zoom, 0, 0, 0, 0, (u32)One, 0, 0, 0, 0, (u32)One});
  g.op(0x10, {2}).op(0x15);
  g.op(0x1C, {(u32)camX, (u32)camY, 0});
  for (const Quad &q : qs) {
    g.op(0x11);
    g.op(0x1C, {(u32)q.x, (u32)q.y, (u32)q.z});
    if (q.tag[0]) g.op(0x00, {q.tag[0], q.tag[1], q.tag[2]});
    g.op(0x2A, {q.texParam});
    g.op(0x29, {0xC0 | q.alpha << 16});
    g.op(0x40, {q.corners == 3 ? 0u : 1u});
    g.op(0x20, {0x7FFF});
    const s32 sz = q.size;
    const s32 cx[4] = {-sz, sz, sz, -sz}, cy[4] = {-sz, -sz, sz, sz};
    const s16 cs[4] = {0, 256, 256, 0}, ct[4] = {0, 0, 256, 256};
    for (int k = 0; k < q.corners; k++) {
      g.op(0x22, {(u32)(u16)(q.s + cs[k]) | (u32)(u16)(q.t + ct[k]) << 16});
      g.vtx(cx[k], cy[k], 0);
    }
    g.op(0x41);
    if (q.tag[0]) g.op(0x00, {0, 0, 0});
    g.op(0x12, {1});
  }
  if (swap) g.op(0x50, {0});
  return g;
}

// A context holding a frame's words, recorded; the record moves to `out`.
inline void record(vcore *c, const Gx &g, IpRecord *out) {
  vcstates::set_words(c, g.w);
  vc_ip_record(c);
  vc_ip_take(c, out);
}

// Quads spread over the screen, each of its own size so that every one has
// a signature of its own.
inline std::vector<Quad> spread(int n, int rows = 8) {
  std::vector<Quad> qs;
  for (int i = 0; i < n; i++) {
    Quad q;
    q.x = -3000 + (i % rows) * 6000 / rows;
    q.y = -3000 + (i / rows % rows) * 6000 / rows;
    q.size = 60 + i;
    qs.push_back(q);
  }
  return qs;
}

struct Records {
  IpRecord a{}, b{};
  ~Records() {
    vc_ip_free(&a);
    vc_ip_free(&b);
  }
};

}  // namespace iptest
