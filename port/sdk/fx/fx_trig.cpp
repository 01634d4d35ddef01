#include "fx/fx_trig.h"

#include "base/machine_mem.h"

QZ_MACHDATA FX_fx16 FX_SinCosTable_[4096 * 2];
QZ_MACHDATA s16 FX_AtanIdxTable_[129];

// Polynomials over u in [0, 2^32], the fraction of an eighth turn; unsigned
// 64-bit arithmetic, every shift by 32.
static u64 SinPoly(u64 u) {
  if (u == 1ULL << 32) return 0xB504F334;
  u64 h = (u * u) >> 32;
  u64 w = (1ULL << 32) - ((h * 0x2317888) >> 32);
  w = (1ULL << 32) - ((((h * 0x3C2857C) >> 32) * w) >> 32);
  w = (1ULL << 32) - ((((h * 0x7E54B84) >> 32) * w) >> 32);
  w = 0xC90FDAA2 - ((((h * 0x14ABBCE6) >> 32) * w) >> 32);
  return (w * u) >> 32;
}

static u64 CosPoly(u64 u) {
  if (u == 1ULL << 32) return 0xB504F334;
  u64 h = (u * u) >> 32;
  u64 w = (1ULL << 32) - ((h * 0x2D1E41D) >> 32);
  w = (1ULL << 32) - ((((h * 0x54387AD) >> 32) * w) >> 32);
  w = (1ULL << 32) - ((((h * 0xD28D331) >> 32) * w) >> 32);
  w = (1ULL << 32) - ((((h * 0x4EF4F327) >> 32) * w) >> 32);
  return w;
}

// The octant of |a| (radians) and the fraction within it, mirrored in odd
// octants.
static void Octant(FX_fx32 a, u64 *n, u64 *u) {
  u32 m = a < 0 ? 0u - (u32)a : (u32)a;
  u64 p = ((u64)m * 0x145F306DDULL) >> 12;
  *n = p >> 32;
  *u = p & 0xFFFFFFFFu;
  if (*n & 1) *u = (1ULL << 32) - *u;
}

// sin(-a) = -sin(a), cos(-a) = cos(a).
FX_fx64c FX_SinFx64c(FX_fx32 a) {
  u64 n, u;
  Octant(a, &n, &u);
  s64 r = (s64)(((n + 1) & 2) ? CosPoly(u) : SinPoly(u));
  if ((n & 7) >= 4) r = -r;
  return a < 0 ? -r : r;
}

FX_fx64c FX_CosFx64c(FX_fx32 a) {
  u64 n, u;
  Octant(a, &n, &u);
  s64 r = (s64)(((n + 1) & 2) ? SinPoly(u) : CosPoly(u));
  return ((n + 2) & 7) >= 4 ? -r : r;
}

u16 FX_AtanIdx(FX_fx32 x) {
  const s16 *t = FX_AtanIdxTable_;
  if (x >= 0) {
    if (x < 4096) return (u16)t[x >> 5];
    if (x == 4096) return 0x2000;
    return (u16)(0x4000 - t[FX_Inv(x) >> 5]);
  }
  if (x > -4096) return (u16)-t[(-x) >> 5];
  if (x == -4096) return 0xE000;
  // -x of the most negative value stays negative; its reciprocal is 0.
  FX_fx32 inv = x == INT32_MIN ? 0 : FX_Inv(-x);
  return (u16)(t[inv >> 5] - 0x4000);
}

u16 FX_Atan2Idx(FX_fx32 y, FX_fx32 x) {
  if (y == 0) return x >= 0 ? 0 : 0x8000;
  if (x == 0) return y > 0 ? 0x4000 : 0xC000;
  u32 ax = x < 0 ? 0u - (u32)x : (u32)x;
  u32 ay = y < 0 ? 0u - (u32)y : (u32)y;
  if (ax == ay) {
    if (x > 0) return y > 0 ? 0x2000 : 0xE000;
    return y > 0 ? 0x6000 : 0xA000;
  }
  bool xMajor = ax > ay;
  u32 n = xMajor ? ay : ax, d = xMajor ? ax : ay;
  // Only the most negative value has no positive twin: halve both, which
  // keeps the ratio.
  if (d > 0x7FFFFFFFu) {
    n >>= 1;
    d >>= 1;
  }
  s32 g = FX_AtanIdxTable_[FX_Div((FX_fx32)n, (FX_fx32)d) >> 5];
  s32 r;
  if (x > 0 && y > 0) r = xMajor ? g : 0x4000 - g;
  else if (x < 0 && y > 0) r = xMajor ? 0x8000 - g : 0x4000 + g;
  else if (x < 0) r = xMajor ? 0x8000 + g : 0xC000 - g;
  else r = xMajor ? 0x10000 - g : 0xC000 + g;
  return (u16)r;
}

// Binary search for v among the entries lo..hi (entry 4096 is entry 0, the
// full turn) of one column of the table; `rising` tells the column's order.
// Returns the last entry looked at.
static int Search(int lo, int hi, int column, bool rising, s16 v) {
  int mid = lo;
  while (lo <= hi) {
    mid = (lo + hi) / 2;
    s16 e = FX_SinCosTable_[(mid & 4095) * 2 + column];
    if (e == v) break;
    if ((e < v) == rising) lo = mid + 1;
    else hi = mid - 1;
  }
  return mid;
}

u16 FX_AsinIdx(FX_fx32 x) {
  int mid = x >= 0 ? Search(0, 1024, 0, true, (s16)x) : Search(3072, 4096, 0, true, (s16)x);
  return (u16)(mid * 16);
}

u16 FX_AcosIdx(FX_fx32 x) {
  int mid = x >= 0 ? Search(0, 1024, 1, false, (s16)x) : Search(1024, 2048, 1, false, (s16)x);
  return (u16)(mid * 16 + 8);
}
