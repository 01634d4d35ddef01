// SMAA's area and search tables, checked by their properties and by the
// weight pass's searches replayed on the CPU over edge rows.
#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>

#include <random>
#include <vector>

#include "gpu/gpu.h"

namespace {

const uint8_t *Area() {
  const uint8_t *a = nullptr;
  g08_tables(&a, nullptr);
  return a;
}

const uint8_t *Search() {
  const uint8_t *s = nullptr;
  g08_tables(nullptr, &s);
  return s;
}

// Own (R) and far (G) share of tile (i, j), texel (x, y).
int Own(int i, int j, int x, int y) { return Area()[2 * ((16 * j + y) * G08_AREA_W + 16 * i + x)]; }
int Far(int i, int j, int x, int y) { return Area()[2 * ((16 * j + y) * G08_AREA_W + 16 * i + x) + 1]; }

const int kIdx[4] = {0, 1, 3, 4};

TEST(GpuSmaaTables, UnusedAndUncrossedPartsAreZero) {
  int nonzero = 0;
  for (int y = 0; y < G08_AREA_H; y++)
    for (int x = 0; x < G08_AREA_W; x++) {
      const bool used = x < 80 && y < 80 && (x / 16) != 2 && (y / 16) != 2;
      const uint8_t *t = &Area()[2 * (y * G08_AREA_W + x)];
      if (!used) {
        EXPECT_EQ(t[0] | t[1], 0) << x << "," << y;
      }
      nonzero += used && (t[0] | t[1]);
    }
  EXPECT_GT(nonzero, 1000);
  // No crossing edge, or ends crossed both ways: no line to follow.
  const int none[][2] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
  for (const auto &p : none)
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++)
        EXPECT_EQ(Own(p[0], p[1], x, y) | Far(p[0], p[1], x, y), 0) << p[0] << "/" << p[1];
}

TEST(GpuSmaaTables, MirroredPatternsGiveMirroredAreas) {
  for (int i : kIdx)
    for (int j : kIdx)
      for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
          ASSERT_EQ(Own(i, j, x, y), Own(j, i, y, x)) << i << j << " " << x << "," << y;
          ASSERT_EQ(Far(i, j, x, y), Far(j, i, y, x)) << i << j << " " << x << "," << y;
        }
}

TEST(GpuSmaaTables, AreasOfKnownShapes) {
  struct Row {
    int i, j, x, y, own, far;
    const char *what;
  } rows[] = {
      // One pixel crossed on its own side at the left: the triangle
      // (0,-1/2)-(1/2,0) holds 1/8 of it.
      {3, 0, 0, 0, 32, 0, "L, one pixel"},
      {1, 0, 0, 0, 0, 32, "L to the far side, one pixel"},
      // 226 pixels long: the first holds almost half a pixel.
      {3, 0, 0, 15, 127, 0, "long L, first pixel"},
      {3, 0, 15, 0, 0, 0, "long L, past its middle"},
      // A Z over five pixels from +1/2 to -1/2: the first's mean height 0.4.
      {1, 3, 0, 2, 0, 102, "Z, first of five"},
      {1, 3, 2, 0, 102, 0, "Z, last of five"},
  };
  for (const Row &r : rows) {
    EXPECT_EQ(Own(r.i, r.j, r.x, r.y), r.own) << r.what;
    EXPECT_EQ(Far(r.i, r.j, r.x, r.y), r.far) << r.what;
  }
  // A short U shape is smoothed beyond its plain area; a Z is not.
  EXPECT_GT(Own(3, 3, 0, 0), 0);
  EXPECT_GE(Own(3, 3, 1, 1), Own(3, 0, 1, 1) + Own(0, 3, 1, 1));
}

// The weight pass's search over one row of edges, replayed with exact
// bilinear fetches: `top` marks the line (edges above each pixel), `cross`
// the crossing edges (left of each pixel) of the pixel's row and the row
// above. Texel coordinates, pixel centres at .5.
struct Edges {
  std::vector<int> top, topFar, crossOwn, crossFar;
  int w;
  double At(const std::vector<int> &v, int x) const { return v[(size_t)(x < 0 ? 0 : x >= w ? w - 1 : x)]; }
  double Lerp(const std::vector<int> &v, double px) const {
    const double f = px - 0.5, i = floor(f), t = f - i;
    return At(v, (int)i) * (1 - t) + At(v, (int)i + 1) * t;
  }
  // The edges texture at (px, y - 1/8): 7/8 own row, 1/8 the row above.
  double Line(double px) const { return Lerp(top, px) * 0.875 + Lerp(topFar, px) * 0.125; }
  double Cross(double px) const { return Lerp(crossOwn, px) * 0.875 + Lerp(crossFar, px) * 0.125; }
};

double SearchTexel(double ex, double ey, double right) {
  // Bilinear in the 64 x 16 table at the weight pass's coordinates.
  const double tx = 32 * ex + 0.5 + 33 * right, ty = 32.5 - 32 * ey;
  auto at = [](int x, int y) {
    x = x < 0 ? 0 : x > G08_SEARCH_W - 1 ? G08_SEARCH_W - 1 : x;
    y = y < 0 ? 0 : y > G08_SEARCH_H - 1 ? G08_SEARCH_H - 1 : y;
    return Search()[y * G08_SEARCH_W + x] / 255.0;
  };
  const double fx = tx - 0.5, fy = ty - 0.5, ix = floor(fx), iy = floor(fy), u = fx - ix, v = fy - iy;
  const int x0 = (int)ix, y0 = (int)iy;
  return (at(x0, y0) * (1 - u) + at(x0 + 1, y0) * u) * (1 - v) + (at(x0, y0 + 1) * (1 - u) + at(x0 + 1, y0 + 1) * u) * v;
}

double Search(const Edges &r, double cx, bool right) {
  double pos = right ? cx + 1.25 : cx - 0.25;
  double ex = 0, ey = 1;
  for (int i = 0; i < 8 && ey > 0.8281 && ex == 0.0; i++) {
    ex = r.Cross(pos), ey = r.Line(pos);
    pos += right ? 2 : -2;
  }
  const double off = 3.25 - SearchTexel(ex, ey, right ? 1 : 0) * (255.0 / 127.0);
  return right ? pos - off : pos + off;
}

TEST(GpuSmaaTables, SearchesFindTheLinesEnds) {
  for (int i = 0; i < G08_SEARCH_W * G08_SEARCH_H; i++) ASSERT_EQ(Search()[i] % 127, 0) << i;
  EXPECT_EQ(Search()[0], 254); // four line edges, no crossing: both pixels
  std::mt19937 rng(7);
  int checked = 0;
  for (int trial = 0; trial < 4000; trial++) {
    const int w = 48;
    Edges r{std::vector<int>(w), std::vector<int>(w), std::vector<int>(w), std::vector<int>(w), w};
    const int x0 = 24, a = x0 - (int)(rng() % 15), b = x0 + (int)(rng() % 16);
    for (int x = a; x <= b; x++) r.top[(size_t)x] = 1;
    // Stray line pieces beyond the gaps and crossing edges anywhere.
    for (int x = 0; x < w; x++) {
      if ((x < a - 1 || x > b + 1) && rng() % 3 == 0) r.top[(size_t)x] = 1;
      if (rng() % 2 == 0) r.topFar[(size_t)x] = 1;
      if (rng() % 6 == 0) r.crossOwn[(size_t)x] = 1;
      if (rng() % 6 == 0) r.crossFar[(size_t)x] = 1;
    }
    // The ends a walk finds: the line stops at a gap or where a crossing
    // edge (the left edge of a pixel, in either row) cuts it.
    auto cut = [&](int x) { return r.crossOwn[(size_t)x] || r.crossFar[(size_t)x]; };
    int l = x0, rr = x0;
    while (l - 1 >= 0 && r.top[(size_t)l - 1] && !cut(l) && x0 - (l - 1) <= 15) l--;
    while (rr + 1 < w && r.top[(size_t)rr + 1] && !cut(rr + 1) && (rr + 1) - x0 <= 16) rr++;
    if (x0 - l >= 15 || rr - x0 >= 16) continue; // at the search's reach
    const double c = x0 + 0.5;
    const double dl = fabs(round(Search(r, c, false) - c)), dr = fabs(round(Search(r, c, true) - c));
    ASSERT_EQ(dl, x0 - l) << "trial " << trial;
    ASSERT_EQ(dr, rr - x0) << "trial " << trial;
    checked++;
  }
  EXPECT_GT(checked, 3000);
}

} // namespace
