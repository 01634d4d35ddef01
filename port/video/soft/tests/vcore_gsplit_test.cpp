// The geometry decoded in parts on the band pool: the same lists, state and
// pictures as one pass over the words, whatever lies between the parts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "vcore3d_states.h"

using namespace vcstates;

namespace vcore_gsplit_test {
namespace {

// What the geometry leaves: the lists, the order, the flags and the state
// (the slots a primitive has not filled are left out: no list reads them).
struct Decoded {
  std::vector<u8> vertices, polygons, order, state;
  u32 vertexCount, polygonCount, overflow, swap, swapSeen;
  bool operator==(const Decoded &) const = default;
};

Decoded decode(vcore *c) {
  vcore_geometry(c);
  Decoded d;
  const u8 *v = (const u8 *)c->vertices, *p = (const u8 *)c->polygons, *o = (const u8 *)c->order;
  d.vertices.assign(v, v + c->vertexCount * sizeof *c->vertices);
  d.polygons.assign(p, p + c->polygonCount * sizeof *c->polygons);
  d.order.assign(o, o + c->polygonCount * sizeof *c->order);
  const u8 *s0 = (const u8 *)&c->proj, *s1 = (const u8 *)&c->slots;
  d.state.assign(s0, s1);
  for (u32 k = 0; k < c->primTaken && k < 4; k++) {
    const u8 *r = (const u8 *)&c->slots[k];
    d.state.insert(d.state.end(), r, r + sizeof c->slots[k]);
  }
  const u8 *t = (const u8 *)c->posTest;
  d.state.insert(d.state.end(), t, t + sizeof c->posTest);
  d.vertexCount = c->vertexCount;
  d.polygonCount = c->polygonCount;
  d.overflow = c->listOverflow;
  d.swap = c->swapFlags;
  d.swapSeen = c->swapSeen;
  return d;
}

struct Lcg {
  u32 s;
  u32 next(u32 n) {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) % n;
  }
};

// A scene's ingredients.
struct Mix {
  const char *name;
  int strips;
  bool relight;   // lights, material, matrices and enabled lights change between normals
  bool clip;      // vertices beyond the view volume, near and far
  bool texModes;  // texture coordinates from normals and from positions
  bool afterSwap; // vertices and a second swap after the first
  int prim;       // -1: every kind in turn
  bool split;     // the lists fit: decoded in parts
};

Gx scene(const Mix &m) {
  Lcg r{0x1234567u + (u32)m.strips};
  Gx g;
  g.op(0x10, {0}).op(0x15);
  g.op(0x16, {(u32)One, 0, 0, 0, 0, (u32)One, 0, 0, 0, 0, (u32)One, (u32)-One, 0, 0, 0, (u32)(3 * One)});
  g.op(0x10, {2}).op(0x15);
  g.op(0x32, {pack10(100, -200, -400)}).op(0x33, {0x7FFF});
  g.op(0x32, {pack10(-300, 50, -100) | 1u << 30}).op(0x33, {0x03E0 | 1u << 30});
  g.op(0x30, {0x8000 | 0x3DEF | 0x0C63u << 16}).op(0x31, {0x7FFF | 0x0421u << 16});
  g.op(0x2A, {0u | 1 << 16 | 1 << 17 | 3 << 20 | 3 << 23 | 3u << 26 | 1u << 30});
  const s32 span = m.clip ? 3 * One : One;
  const auto coord = [&](s32 lim) { return (s32)r.next((u32)(2 * lim)) - lim; };
  const auto vertex = [&](int i) {
    const s32 x = coord(span), y = coord(span), z = m.clip ? coord(5 * One) : coord(One / 2);
    switch (i % 4) {
    case 0: g.vtx(x, y, z); break;
    case 1: g.op(0x24, {pack10(x >> 6, y >> 6, z >> 6)}); break;
    case 2: g.op(0x25, {(u32)(u16)x | (u32)(u16)y << 16}); break;
    default: g.op(0x28, {pack10((s32)r.next(200) - 100, (s32)r.next(200) - 100, (s32)r.next(200) - 100)}); break;
    }
  };
  const auto relight = [&]() {
    switch (r.next(8)) {
    case 0: g.op(0x32, {pack10((s32)r.next(1000) - 500, (s32)r.next(1000) - 500, -400) | r.next(2) << 30}); break;
    case 1: g.op(0x33, {r.next(0x8000) | r.next(2) << 30}); break;
    case 2: g.op(0x30, {r.next(0x10000) | r.next(0x8000) << 16}); break;
    case 3: g.op(0x31, {r.next(0x10000) | r.next(0x8000) << 16}); break;
    case 4: {
      std::vector<u32> t(32);
      for (u32 &w : t) w = r.next(0x7FFFFFFF) * 2;
      g.w.push_back(0x34 | 32u << 8);
      g.w.insert(g.w.end(), t.begin(), t.end());
      break;
    }
    case 5: g.op(0x1A, {(u32)One, 0, 0, 0, 4000, 900, 0, (u32)-900, 4000}); break;
    case 6: g.op(0x20, {r.next(0x8000)}); break;
    default: g.attr(31, r.next(60) + 1, r.next(16) | 0x8000); break;
    }
  };
  for (int k = 0; k < m.strips; k++) {
    if (m.relight && k % 3 == 0) relight();
    // Odd strips take their coordinates from positions, which the next
    // strip's first vertex keeps.
    if (m.texModes) g.op(0x2A, {3u << 26 | 3 << 20 | 3 << 23 | (k % 2 ? 3u : r.next(3)) << 30});
    if (m.texModes && k % 11 == 0) g.op(0x10, {3}).op(0x1C, {r.next(64) << 12, r.next(64) << 12, 0}).op(0x10, {2});
    g.attr(k % 5 == 0 ? 20 : 31, (u32)(k % 60) + 1, (u32)(k % 4 == 0 ? 3 : 1) | 0x8000 | (m.clip ? 0x1000 : 0) | 0xC0);
    const int prim = m.prim >= 0 ? m.prim : k % 4;
    g.op(0x40, {(u32)prim});
    const int n = prim == 0 ? 3 : prim == 1 ? 4 : prim == 2 ? 5 : 6;
    // The first vertex often takes its colour and texture coordinates from
    // the last strip's.
    for (int i = 0; i < n; i++) {
      if (i > 0 || k % 2) g.op(0x21, {pack10((s32)r.next(1000) - 500, (s32)r.next(1000) - 500, 300)});
      if (m.relight && i == 1 && k % 4 == 1) relight();
      if (i > 0 || (m.texModes ? k % 2 : k % 3)) g.op(0x22, {(u32)(u16)(i * 64) | (u32)(u16)(k * 16) << 16});
      vertex(i);
    }
    // The last strip before the swap stays open and goes on after it.
    if (k % 7 && !(m.afterSwap && k == m.strips - 1)) g.op(0x41);
  }
  g.op(0x50, {0});
  if (m.afterSwap) {
    for (int i = 0; i < 6; i++) {
      g.op(0x21, {pack10(0, 0, 511)});
      vertex(i);
    }
    g.op(0x40, {2});
    for (int i = 0; i < 6; i++) vertex(i);
    g.op(0x50, {1});
  }
  return g;
}

struct Threads {
  int threads = vc_threads, bands = vc_bands;
  ~Threads() {
    vc_threads = threads;
    vc_bands = bands;
  }
};

} // namespace

TEST(VcoreGeometrySplit, PartsMakeTheListsOfOnePass) {
  const Mix mixes[] = {
      {"lighting between normals", 700, true, false, false, false, -1, true},
      {"clipped near, far and sides", 600, false, true, false, false, -1, true},
      {"texture coordinates from normals and positions", 600, true, false, true, false, -1, true},
      {"vertices after the swap", 500, true, true, true, true, 2, true},
      {"polygon list overflow", 2600, true, false, false, false, 0, false},
      {"vertex list overflow from clipping", 2000, false, true, false, false, 1, false},
  };
  Threads keep;
  for (const Mix &m : mixes) {
    SCOPED_TRACE(m.name);
    const Gx g = scene(m);
    Ctx one = make(), parts = make(), drawnOne = make(), drawnParts = make();
    for (vcore *c : {one.get(), parts.get(), drawnOne.get(), drawnParts.get()}) {
      banks_3d(c->io);
      // The 3D on BG0, textured, blended, with edge marking, fog and anti-aliasing.
      w32(c->io, 0x000, 0x10000 | 0x100 | 0x8);
      w16(c->io, 0x060, 0x1 | 0x8 | 0x10 | 0x20 | 0x80 | 2 << 8);
      w32(c->io, 0x350, 0x1084 | 0x8000 | 31 << 16);
      w16(c->io, 0x354, 0x7FFF);
      set_words(c, g.w);
    }
    vc_threads = 0;
    const Decoded a = decode(one.get());
    vc_threads = 1;
    vc_bands = 8;
    const Decoded b = decode(parts.get());
    EXPECT_GT(a.polygonCount, 100u);
    EXPECT_EQ(a.overflow, m.split ? 0u : 1u);
    EXPECT_EQ(a.vertexCount, b.vertexCount);
    EXPECT_EQ(a.polygonCount, b.polygonCount);
    EXPECT_TRUE(a.vertices == b.vertices) << "a vertex differs";
    EXPECT_TRUE(a.polygons == b.polygons) << "a polygon differs";
    EXPECT_TRUE(a == b) << "the order, flags or state differ";
    // The scene is cut into parts where its lists fit, and decoded in one
    // pass where they would not.
    vc_reset_geo(parts.get());
    vc_mtx_reset(parts.get());
    vc_poly_reset(parts.get());
    vc_light_reset(parts.get());
    EXPECT_EQ(vc_geo_split(parts.get()) > 0, m.split);

    // Drawn by contexts of their own: nothing found for an earlier frame helps.
    vc_threads = 0;
    vcore_render(drawnOne.get());
    vc_threads = 1;
    vcore_render(drawnParts.get());
    int drawn = 0;
    for (u32 i = 0; i < VC_PIXELS; i++) drawn += (drawnOne->f3.flags[i] & VC_F3_WRITTEN) != 0;
    EXPECT_GT(drawn, 5000);
    EXPECT_TRUE(memcmp(drawnOne->f3.out, drawnParts->f3.out, sizeof drawnOne->f3.out) == 0) << "a pixel differs";
    EXPECT_EQ(screens_hash(drawnOne.get()), screens_hash(drawnParts.get()));
  }
}

} // namespace vcore_gsplit_test
