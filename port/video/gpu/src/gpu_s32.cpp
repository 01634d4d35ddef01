// The span row's edge rules in 32-bit integers, as pass S's shader runs
// them: exact for every edge of clipped geometry (coordinates within
// 256 S), where the software core works in 64 bits.
#include <stdlib.h>

#include "gpu/gpu_spans.h"
#include "video/spans.h"

namespace {

// Rounds towards minus infinity for a positive b, where C's own division rounds towards 0: -7 over
// 4 gives -((7 + 3) / 4) = -2.
int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The slope adx / dy with 18 fraction bits, from a reciprocal cut before it is multiplied; dy must
// be above 0. 45 degrees is set apart because the cut would show: 3 x (262144 / 3) is 262143, not
// 262144.
uint32_t Slope(int32_t adx, int32_t dy) { return adx == dy ? 262144u : (uint32_t)adx * (262144u / (uint32_t)dy); }

} // namespace

int gpu_s32_edge_span(const int32_t e[4], int y, int32_t *lo, int32_t *hi, int32_t *rd) {
  *lo = *hi = *rd = 0;
  const int32_t ax = e[0], ay = e[1], bx = e[2], by = e[3];
  if (y < ay || y > by) return 0;
  const int32_t k = y - ay, dx = bx - ax, dy = by - ay;
  if (dy == 0) {
    *lo = ax, *hi = bx, *rd = bx - 1;
    return 1;
  }
  const int32_t adx = abs(dx);
  // A steep edge also answers for its end row y == by, which the flatter edges below leave out.
  if (adx <= dy) {
    const int32_t f = (int32_t)(((uint64_t)Slope(adx, dy) * (uint32_t)k) >> 18);
    if (dx >= 0) {
      *lo = ax + f;
      *rd = *lo - 1;
    } else {
      *lo = ax - 1 - f;
      *rd = k == 0 ? *lo : *lo - 1;
    }
    *hi = *lo;
    return 1;
  }
  if (y == by) return 0;
  const int32_t q = gpu_s32_xmajor_q(e, k);
  *lo = *hi = dx > 0 ? ax + q : ax - q;
  *rd = *lo - 1;
  return 1;
}

int32_t gpu_s32_xmajor_q(const int32_t e[4], int k) {
  // The reciprocal is cut first, then 131072 rounds adx x (k + 1) / dy to the nearest pixel: adx
  // 10, dy 4, k 0 is 2.5 and gives 3. The edge must not be flat.
  const uint32_t adx = (uint32_t)abs(e[2] - e[0]), u = (262144u / (uint32_t)(e[3] - e[1])) * (uint32_t)(k + 1);
  return (int32_t)(((uint64_t)adx * u + 131072u) >> 18);
}

void gpu_s32_edge_mid(const int32_t e[4], int y, int32_t *num, int32_t *den) {
  // The fraction is the edge's x at the row's middle, y + 0.5: (0, 0)-(4, 2) at y 0 gives 4 / 4 =
  // 1. Flat edges and the end row take an end point's x instead.
  const int32_t dy = e[3] - e[1];
  if (dy == 0) {
    *num = e[0], *den = 1;
  } else if (y == e[3]) {
    *num = e[2], *den = 1;
  } else {
    *num = 2 * e[0] * dy + (e[2] - e[0]) * (2 * (y - e[1]) + 1);
    *den = 2 * dy;
  }
}

int gpu_s32_mid_cmp(int32_t a, int32_t b, int32_t c, int32_t d) {
  // Whole parts decide first; on a tie the remainders are multiplied crosswise. 7/4 against 5/3:
  // both whole parts are 1, then 3 x 3 > 2 x 4 gives 1. Denominators must be positive.
  const int32_t qa = FloorDiv(a, b), qc = FloorDiv(c, d);
  if (qa != qc) return qa < qc ? -1 : 1;
  const uint64_t l = (uint64_t)(uint32_t)(a - qa * b) * (uint32_t)d, r = (uint64_t)(uint32_t)(c - qc * d) * (uint32_t)b;
  return l == r ? 0 : l < r ? -1 : 1;
}

int gpu_s32_aa_edge(const int32_t e[4], int y, int left, VC_AaWindow *w) {
  *w = {0, 0, 1, 0, -1, 0};
  const int32_t ax = e[0], ay = e[1], dx = e[2] - e[0], dy = e[3] - e[1];
  if (dy == 0 || dx == 0) return 0;
  const int32_t k = y - ay, adx = abs(dx), sg = dx > 0 ? 1 : -1;
  if (dy < adx) {
    const int32_t sh = (!left && dx < 0 && y == e[3] - 1) ? 1 : 0;
    const int32_t xc = ax + FloorDiv(sg * (adx * k + adx / 2), dy) + sh, half = adx / dy + 3;
    w->lo = xc - half, w->hi = xc + half, w->shift = sh;
    w->first = w->last = xc;
    // Coverage is above 0 from jmin on (left) and up to jmax (right).
    const int32_t P = adx * (2 * k + 1), pa = P / (2 * dy), pb = P - pa * 2 * dy;
    if (left) {
      const int32_t jmin = ax + sg * pa + FloorDiv(16 * sg * pb - 16 * dy - 15 * adx, 32 * dy) + 1;
      if (jmin <= w->hi) w->first = jmin > w->lo ? jmin : w->lo;
    } else {
      const int32_t jmax = ax + sg * pa + FloorDiv(16 * sg * pb - 16 * dy + 15 * adx, 32 * dy) + sh;
      if (jmax >= w->lo) {
        w->last = jmax < w->hi ? jmax : w->hi;
        if (sh && w->last > w->lo) w->last--;
      }
    }
    return 1;
  }
  const uint64_t S = Slope(adx, dy), A = S * (uint32_t)(2 * k + 1), B = S * (uint32_t)k;
  const int32_t ui = (int32_t)(A >> 19), uf = (int32_t)(((A & 0x7FFFF) << 1) | 1);
  const int32_t ti = (int32_t)(B >> 18), tf = (int32_t)((B & 0x3FFFF) << 2);
  int32_t fl, fr, xl, xr;
  if (sg > 0) {
    fl = ui, fr = uf, xl = ti, xr = tf;
  } else {
    // uf is odd and so never 0, which is why its mirrored fraction needs no case for a whole
    // number; tf can be 0 and does.
    fl = -ui - 1, fr = 1048576 - uf;
    xl = tf == 0 ? -ti : -ti - 1;
    xr = tf == 0 ? 0 : 1048576 - tf;
  }
  const int32_t xc = xl + (xr != 0), rnd = ax + fl + (fr >= 524288);
  if (left) {
    const int32_t cp = fl + 1;
    // When the edge's x at the row's top lies within the pixel that holds its middle, the window
    // shrinks to that pixel with one fixed coverage in 32nds; otherwise the border is only
    // rounded.
    if (cp - 1 <= xl && xc <= cp) {
      const int32_t m = (1048576 - fr) >> 15;
      if (m > 0) {
        w->lo = w->hi = w->first = ax + cp - 1;
        w->cov = m < 31 ? m : 31;
      } else {
        w->first = ax + cp;
      }
    } else {
      w->first = rnd;
    }
  } else if (fl <= xl && xc <= fl + 1) {
    const int32_t m = (fr >> 15) & 31;
    if (m > 0) {
      w->lo = w->hi = w->last = ax + fl;
      w->cov = m;
    } else {
      w->last = ax + fl - 1;
    }
  } else {
    w->last = rnd - 1;
  }
  return 1;
}

int gpu_s32_aa_covx(const int32_t e[4], int k, int x, int left) {
  const int32_t adx = abs(e[2] - e[0]), dy = e[3] - e[1], sg = e[2] > e[0] ? 1 : -1;
  if (!adx) return 31;
  const int32_t n = (2 * (x - e[0]) + 1) * dy - sg * adx * (2 * k + 1);
  const int32_t c = -FloorDiv(-16 * n, adx); // ceil(16 n / adx)
  // A pixel centre right on the edge has n = 0, which gives 15 on a left edge and 16 on a right
  // one.
  const int32_t v = left ? c + 15 : 16 - c;
  return v < 0 ? 0 : v > 31 ? 31 : v;
}
