// SMAA's area and search tables, computed once on first use from their
// geometric construction (nothing here is read from a file).
//
// Area table (RG8, 160 x 560): only the top-left 80 x 80 block is filled,
// the orthogonal areas for subsample offset 0, which is all the 1x preset
// without diagonal search reads; the rest stays 0. The block is 5 x 5 tiles
// of 16 x 16 texels; tile (i, j) holds the line ending in crossing edges i
// at the left end and j at the right end, each 4 x the bilinear edge value
// the weight pass reads there: 0 none, 1 on the far side of the line, 3 on
// the pixel's own side, 4 both (2 never happens). Texel (x, y) of a tile is
// the pixel x^2 from the left end and y^2 from the right: the weight pass
// looks up sqrt(distance), so long lines cost few texels. R is the share of
// the pixel on its own side of the line, G the share of its neighbour
// across it.
//
// Search table (R8, 64 x 16): the last search step's four-edge fetch back
// to how many of its two pixels still belong to the line, times 127.
#include <math.h>
#include <stdint.h>

#include <mutex>

#include "gpu/gpu.h"

namespace {

enum End { kNone, kOwn, kFar }; // the side a crossing edge leaves the line on

struct Share {
  double own, far;
};

// Pixel [x, x + 1]'s area between the line (height 0) and the segment
// (x0, h0)-(x1, h1) over the part of the pixel the segment spans: negative
// heights lie on the pixel's own side.
Share Under(double x0, double h0, double x1, double h1, double x) {
  Share s{0, 0};
  const double a = fmax(x, x0), b = fmin(x + 1, x1);
  if (b <= a) return s;
  auto h = [&](double t) { return h0 + (h1 - h0) * (t - x0) / (x1 - x0); };
  const double ha = h(a), hb = h(b);
  auto add = [&](double lo, double hlo, double hi, double hhi) {
    const double v = (hlo + hhi) / 2 * (hi - lo);
    if (v < 0) s.own -= v;
    else s.far += v;
  };
  if ((ha < 0 && hb > 0) || (ha > 0 && hb < 0)) {
    const double z = a + (b - a) * ha / (ha - hb);
    add(a, ha, z, 0);
    add(z, 0, b, hb);
  } else {
    add(a, ha, b, hb);
  }
  return s;
}

// Short U shapes are smoothed more than their area says; from 32 pixels on
// the area holds.
double Smooth(double d, double a) {
  const double b = sqrt(a * 2) * 0.5, p = fmin(d / 32.0, 1.0);
  return b + (a - b) * p;
}

// The shares of pixel `left` on a line of left + right + 1 pixels whose ends
// cross as given ("both" already resolved).
Share Ortho(End l, End r, double left, double right) {
  const double d = left + right + 1, hl = l == kOwn ? -0.5 : 0.5, hr = r == kOwn ? -0.5 : 0.5;
  if (l == kNone && r == kNone) return {0, 0};
  if (l == kNone) return Under(d / 2, 0, d, hr, left);
  if (r == kNone) return Under(0, hl, d / 2, 0, left);
  if (l != r) return Under(0, hl, d, hr, left); // a Z: one slope end to end
  const Share a = Under(0, hl, d / 2, 0, left), b = Under(d / 2, 0, d, hr, left);
  return {Smooth(d, a.own + b.own), Smooth(d, a.far + b.far)};
}

// A tile index (4 x the fetched edge value) as the end it describes; -1 for
// an end crossed on both sides.
int EndOf(int i) { return i == 0 ? kNone : i == 1 ? kFar : i == 3 ? kOwn : -1; }

uint8_t Byte(double v) {
  const double b = floor(v * 255 + 0.5);
  return (uint8_t)(b < 0 ? 0 : b > 255 ? 255 : b);
}

// The share for tile (i, j) at distances (left, right); 0 for the unused
// index 2.
Share Tile(int i, int j, double left, double right) {
  if (i == 2 || j == 2) return {0, 0};
  int l = EndOf(i), r = EndOf(j);
  // An end crossed both ways says nothing about the slope: it follows the
  // other end, and two such ends (or one beside none) give no line.
  if (l < 0 && r < 0) return {0, 0};
  if (l < 0) l = r == kNone ? -1 : r;
  if (r < 0) r = l == kNone ? -1 : l;
  if (l < 0 || r < 0) return {0, 0};
  return Ortho((End)l, (End)r, left, right);
}

// One search step takes four edge bits together; each counts for this many
// parts of 32 in the number the step yields: [0] far pixel, other row;
// [1] near pixel, other row; [2] far pixel, own row; [3] near pixel, own row.
constexpr int kWeight[4] = {1, 3, 7, 21};

int Sum(int bits) {
  int s = 0;
  for (int b = 0; b < 4; b++)
    if (bits >> b & 1) s += kWeight[b];
  return s;
}

// Pixels of the last fetch still on the line, searching away from the
// start: the near one when it carries the line, the far one too when the
// line also runs on and nothing crosses between them. Towards the left the
// edge between the near pixel and the one before it was checked by the
// previous fetch; towards the right the crossing edges of a pixel are its
// own (left) ones, so they are checked on entering it.
int Delta(int cross, int line, bool right) {
  auto c = [&](int b) { return (cross >> b & 1) != 0; };
  auto l = [&](int b) { return (line >> b & 1) != 0; };
  int d = 0;
  if (l(3) && (!right || (!c(1) && !c(3)))) d = 1;
  if (d == 1 && l(2) && (right ? !c(0) && !c(2) : !c(1) && !c(3))) d = 2;
  return d;
}

uint8_t sArea[G08_AREA_W * G08_AREA_H * 2];
uint8_t sSearch[G08_SEARCH_W * G08_SEARCH_H];

void Build() {
  for (int j = 0; j < 5; j++)
    for (int i = 0; i < 5; i++)
      for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
          const Share s = Tile(i, j, (double)(x * x), (double)(y * y));
          uint8_t *t = &sArea[2 * ((16 * j + y) * G08_AREA_W + 16 * i + x)];
          t[0] = Byte(s.own);
          t[1] = Byte(s.far);
        }
  for (int cross = 0; cross < 16; cross++)
    for (int line = 0; line < 16; line++) {
      const int x = Sum(cross), y = Sum(line);
      // The rows kept are the line values of 17/32 and more, the top row
      // the largest; smaller values clamp to the bottom row, which holds 0
      // (no fetch sums to 17-20), as does every such pattern's delta.
      if (y < 17) continue;
      const int row = 32 - y;
      sSearch[row * G08_SEARCH_W + x] = (uint8_t)(127 * Delta(cross, line, false));
      if (x + 33 < G08_SEARCH_W) sSearch[row * G08_SEARCH_W + x + 33] = (uint8_t)(127 * Delta(cross, line, true));
    }
}

} // namespace

void g08_tables(const uint8_t **area, const uint8_t **search) {
  static std::once_flag once;
  std::call_once(once, Build);
  if (area) *area = sArea;
  if (search) *search = sSearch;
}
