// The synthetic 3D frames the GL tests draw: an orthographic set-up,
// triangles and quads in handheld pixels, the registers and the scenes.
#pragma once
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vcore/vcore.h"
#include "vcore/vcore3d.h"
#include "video/soft/tests/vcore3d_states.h"
#include "testsupport/temp_folder.h"

namespace gpuscenes {
using vcstates::Gx;
using vcstates::One;

// An orthographic frame: identity matrices, so w is 1.0 everywhere.
inline Gx Ortho() {
  Gx g;
  // Mode 0 selects the projection matrix and mode 2 the position matrix; each gets an identity.
  // Mode 2 stays selected, so a scene that wants perspective must switch back to mode 0 first, as
  // Floor does.
  g.op(0x10, {0}).op(0x15).op(0x10, {2}).op(0x15);
  return g;
}

// X and Y multiply before they divide, so a pixel keeps its fraction of One. X(0) is -One, X(128)
// is 0 and X(192) is One / 2. This places a vertex at that pixel only while w is 1.0.
inline s32 X(int px) { return (s32)((px - 128) * One / 128); }
// Rows count downwards but clip space counts upwards, hence the swapped subtraction: Y(0) is One,
// Y(96) is 0 and Y(192) is -One.
inline s32 Y(int py) { return (s32)((96 - py) * One / 96); }

inline void Tri(Gx &g, int x0, int y0, int x1, int y1, int x2, int y2, s32 z, u32 c0, u32 c1, u32 c2) {
  // Polygon attributes are latched when a vertex list begins, so a caller's g.attr() has to come
  // before Tri or Quad.
  g.op(0x40, {0});
  g.op(0x20, {c0}).vtx(X(x0), Y(y0), z);
  g.op(0x20, {c1}).vtx(X(x1), Y(y1), z);
  g.op(0x20, {c2}).vtx(X(x2), Y(y2), z);
  g.op(0x41);
}

inline void Quad(Gx &g, int x0, int y0, int x1, int y1, s32 z, u32 c) {
  g.op(0x40, {1}).op(0x20, {c});
  // The corners run round the outline, down the left side and up the right. Separate quads need
  // this order; a zigzag order would cross the sides. The one colour set above holds for all four
  // vertices.
  g.vtx(X(x0), Y(y0), z).vtx(X(x0), Y(y1), z).vtx(X(x1), Y(y1), z).vtx(X(x1), Y(y0), z);
  g.op(0x41);
}

struct Scene {
  const char *name;
  u32 disp3d;
  std::function<void(Gx &)> build;
  u32 swap = 0; // SWAP_BUFFERS: 1 manual sort, 2 w-buffer
  // The fast renderer's approximate depth and w suit the scene: not for
  // scenes built on a rounding rule or a depth threshold.
  bool fast = true;
};

// Sets up every 3D register a scene may rely on. Only d3 differs between scenes, and its bits
// decide whether fog, edge marking and the alpha test use the values below.
inline void Registers(vcore *c, u32 d3) {
  vcstates::w16(c->io, 0x060, d3);
  // The clear plane is opaque (alpha 31) with polygon id 5, which edge marking compares with the
  // ids of the polygons next to it.
  vcstates::w32(c->io, 0x350, 0x2108 | 31u << 16 | 5u << 24);
  vcstates::w16(c->io, 0x354, 0x7FFF);
  // The eight edge colours cycle through 0x21F, 0x3F0 and 0x7E10. The hardware picks one by
  // polygon id / 8, so ids 8, 17, 40 and 33 of the edge scene use entries 1, 2, 5 and 4.
  for (int i = 0; i < 8; i++) vcstates::w16(c->io, 0x330 + 2 * (u32)i, (u16)(0x1F << (i % 3) * 5 | 0x210));
  vcstates::w32(c->io, 0x358, 0x7C1F | 20u << 16);
  vcstates::w16(c->io, 0x35C, 0x7800);
  for (int i = 0; i < 32; i++) c->io[0x360 + i] = (u8)(i * 4);
  // The loop ends at 31 * 4 = 124; the last entry is raised to 127, the top of the 7-bit density,
  // so that the far end reaches full fog.
  c->io[0x37F] = 127;
  vcstates::w16(c->io, 0x340, 8);
}

// A frame's registers and 3D words, ending in the swap.
inline vcstates::Ctx Words(u32 d3, const std::function<void(Gx &)> &build, u32 swap = 0) {
  // The words are only stored in the context. As in the other tests' set-ups, vc_3d_frame has to
  // run before there is a picture to compare.
  vcstates::Ctx c = vcstates::make();
  Registers(c.get(), d3);
  Gx gx = Ortho();
  build(gx);
  // The swap closes the frame's polygon list, so it must follow everything build() adds.
  gx.op(0x50, {swap});
  vcstates::set_words(c.get(), gx.w);
  return c;
}

// A 3D layer as a picture to look at.
inline void Png(const char *name, const std::vector<u32> &words, int w, int h) {
  std::vector<u8> rgba(4 * words.size());
  for (size_t i = 0; i < words.size(); i++) {
    const u32 v = words[i];
    // Each channel has 6 bits in its own byte, so 63 becomes 252. The bits above the blue channel
    // are dropped and the picture is written opaque.
    rgba[4 * i] = (u8)((v & 63) << 2), rgba[4 * i + 1] = (u8)(((v >> 8) & 63) << 2);
    rgba[4 * i + 2] = (u8)(((v >> 16) & 63) << 2), rgba[4 * i + 3] = 255;
  }
  vcore_write_png((PictureFolder("gpu") + "/" + name).c_str(), rgba.data(), w, h);
}

// A floor of gouraud triangles seen in perspective (w = 3 - z), turned a step
// further each frame: the row ends' w differ, so colours and depth run
// through the perspective division.
inline void Floor(Gx &g, int frame) {
  // The -One in the third row and the 3 * One in the last give w = 3 - z. Only the projection is
  // replaced; the position matrix stays Ortho's identity.
  g.op(0x10, {0}).op(0x16, {(u32)One, 0, 0, 0, 0, (u32)One, 0, 0, 0, 0, (u32)One, (u32)-One, 0, 0, 0,
                            (u32)(3 * One)});
  // Frames 0 to 7 turn the floor by 0.15 to 1.48 radians, short of a quarter turn, so the grid
  // never lines up with the screen's axes.
  const double a = 0.15 + 0.19 * frame, ca = std::cos(a), sa = std::sin(a);
  const auto at = [&](int i, int j) {
    const double x = -3.0 + i * 1.0, z = -3.0 + j * 1.0;
    // The grid is turned about its centre and then moved 3.0 away. Its corners lie at most 4.24
    // from the centre, so z stays between -7.24 and 1.24 and w between 1.76 and 10.24, never near
    // zero.
    return std::pair<s32, s32>{(s32)std::lround((x * ca - z * sa) * One), (s32)std::lround((x * sa + z * ca - 3.0) * One)};
  };
  for (int j = 0; j < 6; j++)
    for (int i = 0; i < 6; i++) {
      g.attr(31, (u32)(1 + (i + j) % 7));
      g.op(0x40, {0});
      // Two triangles share the diagonal from (i, j) to (i + 1, j + 1).
      const int ci[6][2] = {{i, j}, {i, j + 1}, {i + 1, j + 1}, {i, j}, {i + 1, j + 1}, {i + 1, j}};
      for (int k = 0; k < 6; k++) {
        const auto [x, z] = at(ci[k][0], ci[k][1]);
        // The modulo keeps each channel in its 5 bits. Green also depends on k, so the two
        // triangles disagree at shared corners: in the first cell of frame 0, corner (0, 0) has
        // green 0 for k = 0 and 15 for k = 3.
        const u32 c = (u32)(((ci[k][0] * 7 + ci[k][1] * 3 + frame) % 32) | ((ci[k][1] * 11 + k * 5) % 32) << 5 |
                            ((ci[k][0] * 13 + ci[k][1] * 17 + 3 * frame) % 32) << 10);
        g.op(0x20, {c}).vtx(x, -3 * One / 2, z);
      }
      g.op(0x41);
    }
}

// Quads whose depth runs across the fog offset (0x7800) in a few pixels.
inline void FogRamp(Gx &g) {
  // 0x8000 is the polygon's fog bit; without it the fog registers would not touch these quads.
  g.attr(31, 8, 0x8000);
  for (int r = 0; r < 4; r++) {
    const int y0 = 10 + 45 * r, y1 = y0 + 40;
    // At w = 1.0 (4096) the depth in the fog offset's units is about (z + 4096) * 4, so z = 3584
    // meets 0x7800. Row 0 gets there near x = 144 and row 3 near x = 73.
    const s32 zl = 3550 + 6 * r, zr = 3610 + 6 * r;
    g.op(0x40, {1}).op(0x20, {0x7FFF});
    g.vtx(X(10), Y(y0), zl).vtx(X(10), Y(y1), zl).vtx(X(246), Y(y1), zr).vtx(X(246), Y(y0), zr);
    g.op(0x41);
  }
}

inline const std::vector<Scene> &Scenes() {
  static const std::vector<Scene> scenes = {
      {"empty", 0, [](Gx &) {}},
      {"gouraud triangles", 0,
       [](Gx &g) {
         g.attr(31, 1);
         Tri(g, 10, 10, 200, 30, 60, 180, 0, 0x001F, 0x03E0, 0x7C00);
         g.attr(31, 2);
         Tri(g, 250, 5, 120, 100, 240, 190, -200, 0x7FFF, 0x0010, 0x4210);
         g.attr(31, 3);
         Tri(g, 0, 100, 30, 60, 90, 191, 300, 0x1234, 0x6543, 0x0F0F);
         Quad(g, 100, 120, 180, 150, -600, 0x03FF);
       }},
      {"thin and tiny", 0,
       [](Gx &g) {
         g.attr(31, 4);
         Tri(g, 20, 20, 21, 150, 20, 150, 0, 0x7FFF, 0x7FFF, 0x7FFF);
         Tri(g, 30, 40, 250, 41, 30, 41, 0, 0x001F, 0x001F, 0x001F);
         // All three corners coincide: a polygon without area.
         Tri(g, 100, 100, 100, 100, 100, 100, 0, 0x03E0, 0x03E0, 0x03E0);
         Tri(g, 140, 100, 141, 101, 140, 101, 0, 0x03E0, 0x7C00, 0x03E0);
         // Alpha 0 asks the hardware for a wireframe, not for an invisible polygon.
         g.attr(0, 5);
         Tri(g, 50, 60, 230, 90, 120, 170, 100, 0x7C00, 0x001F, 0x03E0);
       }},
      {"translucent and blended", 0x8,
       [](Gx &g) {
         g.attr(31, 1);
         Quad(g, 20, 20, 220, 170, 0, 0x001F);
         g.attr(12, 6);
         Tri(g, 0, 0, 255, 60, 40, 191, -500, 0x7C00, 0x03E0, 0x7FFF);
         // The same id as the translucent triangle before it: the hardware does not blend a
         // translucent pixel over another of its own id.
         g.attr(20, 6);
         Tri(g, 10, 5, 250, 100, 60, 180, -900, 0x03E0, 0x03E0, 0x03E0);
         // 0x800 makes a translucent polygon write its depth too.
         g.attr(7, 9, 0x800);
         Quad(g, 100, 30, 200, 160, -1200, 0x7FE0);
       }},
      {"edges, fog and anti-aliasing", 0x1 | 0x8 | 0x10 | 0x20 | 0x80 | 2 << 8,
       [](Gx &g) {
         g.attr(31, 8, 0x8000);
         Tri(g, 10, 10, 200, 30, 60, 180, 1500, 0x001F, 0x03E0, 0x7C00);
         g.attr(31, 17, 0x8000);
         Tri(g, 250, 5, 120, 100, 240, 190, -1500, 0x7FFF, 0x0010, 0x4210);
         g.attr(31, 40);
         Tri(g, 0, 100, 30, 60, 90, 191, 300, 0x1234, 0x6543, 0x0F0F);
         g.attr(20, 33, 0x8000);
         Quad(g, 100, 120, 180, 150, -600, 0x03FF);
       }},
      {"shadow volume", 0x8,
       [](Gx &g) {
         g.attr(31, 1);
         Quad(g, 0, 0, 255, 191, 2000, 0x4210);
         g.attr(31, 2);
         Quad(g, 60, 50, 140, 120, -1000, 0x7C00);
         // 0x30 is shadow mode, where id 0 marks the mask and other ids the shadow. At z = 0 the
         // mask passes the depth test over the back quad (2000) and fails over the nearer one
         // (-1000), so both cases occur.
         g.attr(16, 0, 0x30);
         Quad(g, 40, 40, 200, 160, 0, 0);
         g.attr(16, 3, 0x30);
         Quad(g, 40, 40, 200, 160, 0, 0);
         g.attr(16, 4, 0x30);
         Quad(g, 180, 100, 250, 180, 0, 0);
       }},
      {"shadow without a mask", 0,
       [](Gx &g) {
         g.attr(31, 1);
         Quad(g, 0, 0, 255, 191, 2000, 0x4210);
         g.attr(16, 3, 0x30);
         Quad(g, 40, 40, 200, 160, 0, 0);
       }},
      {"equal depths and the alpha test", 0x4 | 0x8,
       [](Gx &g) {
         g.attr(31, 1);
         Quad(g, 20, 20, 200, 150, 100, 0x001F);
         // 0x4000 selects the equal-depth test, so this quad can draw over the first at the same z
         // of 100. The next quad lacks the bit.
         g.attr(31, 2, 0x4000);
         Quad(g, 60, 40, 240, 180, 100, 0x7C00);
         g.attr(31, 3);
         Quad(g, 0, 100, 120, 191, 100, 0x03E0);
         // Alpha 5 lies below the reference of 8 from Registers and fails the test; the last
         // quad's 20 passes.
         g.attr(5, 4);
         Quad(g, 10, 10, 250, 60, -900, 0x7FFF);
         g.attr(20, 5);
         Quad(g, 10, 130, 250, 180, -900, 0x7FFF);
       }},
      {"w-buffered, manual order", 0x8,
       [](Gx &g) {
         // With w = 3 - z the pixel arguments below are only nominal: at z = 1500 w is about 2.63,
         // so x = 10 lands near 83.
         g.op(0x10, {0}).op(0x16, {(u32)One, 0, 0, 0, 0, (u32)One, 0, 0, 0, 0, (u32)One, (u32)-One, 0, 0, 0,
                                   (u32)(3 * One)});
         g.attr(31, 1);
         Tri(g, 10, 10, 200, 30, 60, 180, 1500, 0x001F, 0x03E0, 0x7C00);
         g.attr(31, 2);
         Tri(g, 250, 5, 120, 100, 240, 190, -1500, 0x7FFF, 0x0010, 0x4210);
         g.attr(18, 3);
         Tri(g, 0, 100, 30, 60, 90, 191, 300, 0x1234, 0x6543, 0x0F0F);
         // Depth along the polygon: w differs between the row ends.
         g.attr(31, 4).op(0x40, {0});
         g.op(0x20, {0x7C00}).vtx(X(20), Y(120), -2000);
         g.op(0x20, {0x03E0}).vtx(X(240), Y(100), 2500);
         g.op(0x20, {0x001F}).vtx(X(130), Y(185), 0);
         g.op(0x41);
       },
       3},
      {"perspective floor 0", 0x8, [](Gx &g) { Floor(g, 0); }, 0, false},
      {"perspective floor 1", 0x8, [](Gx &g) { Floor(g, 1); }, 2, false},
      {"perspective floor 2", 0x8, [](Gx &g) { Floor(g, 2); }, 0, false},
      {"perspective floor 3", 0x8, [](Gx &g) { Floor(g, 3); }, 2, false},
      {"perspective floor 4", 0x8, [](Gx &g) { Floor(g, 4); }, 0, false},
      {"perspective floor 5", 0x8, [](Gx &g) { Floor(g, 5); }, 2, false},
      {"perspective floor 6", 0x8, [](Gx &g) { Floor(g, 6); }, 0, false},
      {"perspective floor 7", 0x8, [](Gx &g) { Floor(g, 7); }, 2, false},
      {"fog shift 11", 0x80 | 11 << 8, FogRamp, 0, false},
      {"fog shift 15", 0x80 | 15 << 8, FogRamp, 0, false},
  };
  return scenes;
}
}  // namespace gpuscenes
