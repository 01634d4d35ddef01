// Around the rasteriser: the drawing order fixed at the swap, the clear
// colour or rear-plane image before drawing, and edge marking, fog and
// edge anti-aliasing after it.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "vcore/vcore3d.h"

namespace {

using vcreg::reg16;
using vcreg::reg32;

inline s64 key(const VC_Poly &p) { return (s64)(((u64)(u32)p.bottom << 32) | (u32)p.top); }

// A frame's rows lie in a small range: the keys then sort in two stable
// counting passes, the top's rank and then the bottom's, instead of the
// merge sort's log n. The key orders the bottom as signed and the top as
// unsigned, so a negative top ranks after every other top. False when the
// rows spread too far for the counts.
bool sort_by_rank(const VC_Poly *polys, u16 *idx, u32 n) {
  constexpr s32 kRanks = 1024;
  u16 tr[VC_MAX_POLYGONS], br[VC_MAX_POLYGONS];
  s32 top[VC_MAX_POLYGONS], bottom[VC_MAX_POLYGONS];
  s32 pmin = 0x7FFFFFFF, pmax = -1, nmin = 0, nmax = -0x7FFFFFFF - 1, bmin = 0x7FFFFFFF, bmax = -0x7FFFFFFF - 1;
  for (u32 i = 0; i < n; i++) {
    const VC_Poly &p = polys[idx[i]];
    const s32 t = p.top, b = p.bottom;
    top[i] = t, bottom[i] = b;
    if (t >= 0) pmin = t < pmin ? t : pmin, pmax = t > pmax ? t : pmax;
    else nmin = t < nmin ? t : nmin, nmax = t > nmax ? t : nmax;
    bmin = b < bmin ? b : bmin, bmax = b > bmax ? b : bmax;
  }
  const s64 pos = pmax >= 0 ? (s64)pmax - pmin + 1 : 0, neg = nmax < 0 ? (s64)nmax - nmin + 1 : 0;
  if (pos + neg > kRanks || (s64)bmax - bmin + 1 > kRanks) return false;
  for (u32 i = 0; i < n; i++) {
    tr[i] = (u16)(top[i] >= 0 ? top[i] - pmin : pos + (top[i] - nmin));
    br[i] = (u16)(bottom[i] - bmin);
  }
  u16 mid[VC_MAX_POLYGONS], midB[VC_MAX_POLYGONS];
  u32 count[kRanks + 1];
  memset(count, 0, sizeof count);
  for (u32 i = 0; i < n; i++) count[tr[i] + 1]++;
  for (s32 r = 0; r < kRanks; r++) count[r + 1] += count[r];
  for (u32 i = 0; i < n; i++) {
    const u32 at = count[tr[i]]++;
    mid[at] = idx[i], midB[at] = br[i];
  }
  memset(count, 0, sizeof count);
  for (u32 i = 0; i < n; i++) count[midB[i] + 1]++;
  for (s32 r = 0; r < kRanks; r++) count[r + 1] += count[r];
  for (u32 i = 0; i < n; i++) idx[count[midB[i]]++] = mid[i];
  return true;
}

inline u32 expand(u32 d) { return d * 0x200 + (d == 0x7FFF ? 0x1FF : 0); }

// The fog registers of a frame; the step is a power of two, so the
// divisions of the density are shifts.
struct Fog {
  s64 e0, f;
  int sh;
  u8 v[32];
  explicit Fog(const vcore *c) {
    const u32 shift = (reg16(c, 0, 0x60) >> 8) & 15;
    f = shift >= 11 ? 0 : 1024 >> shift;
    sh = shift >= 11 ? 0 : 10 - (int)shift;
    e0 = reg16(c, 0, 0x35C) & 0x7FFF;
    for (int i = 0; i < 32; i++) v[i] = c->io[0x360 + i] & 0x7F;
  }
  int density(u32 z) const {
    const s64 zz = z;
    int d;
    if (zz < e0 + f) d = v[0];
    else if (f && zz < e0 + 32 * f) {
      const s64 n = ((zz - e0) >> sh) - 1;
      const s64 e = e0 + (n + 1) * f;
      const s64 a = v[n], b = v[n + 1];
      d = (int)(a + (((b - a) * (zz - e + 1) - (a < b ? 1 : 0)) >> sh));
    } else d = v[31];
    return d == 127 ? 128 : d;
  }
};

} // namespace

extern "C" {

int vc_p18_is_translucent(const u8 *io, const VC_Poly *p) {
  const u32 a = (p->polyAttr >> 16) & 31;
  if (a >= 1 && a <= 30) return 1;
  const u32 fmt = (p->texParam >> 26) & 7;
  return (vcreg::rd16(io, 0x60) & 1) && (fmt == 1 || fmt == 6);
}

void sort_by_y(const VC_Poly *polys, u16 *idx, u32 n) {
  if (!n) return;
  if (n > VC_MAX_POLYGONS) n = VC_MAX_POLYGONS;
  if (sort_by_rank(polys, idx, n)) return;
  // Each key is read from its polygon once and moves with its index: the
  // polygons are far apart in memory, the keys side by side.
  s64 k[VC_MAX_POLYGONS];
  for (u32 i = 0; i < n; i++) k[i] = key(polys[idx[i]]);
  for (u32 s = 0; s < n; s += 16) {
    const u32 e = s + 16 < n ? s + 16 : n;
    for (u32 i = s + 1; i < e; i++) {
      const u16 v = idx[i];
      const s64 kv = k[i];
      u32 j = i;
      while (j > s && k[j - 1] > kv) {
        idx[j] = idx[j - 1];
        k[j] = k[j - 1];
        j--;
      }
      idx[j] = v;
      k[j] = kv;
    }
  }
  u16 tmp[VC_MAX_POLYGONS];
  s64 tk[VC_MAX_POLYGONS];
  for (u32 w = 16; w < n; w *= 2) {
    for (u32 s = 0; s < n; s += 2 * w) {
      const u32 m = s + w < n ? s + w : n, e = s + 2 * w < n ? s + 2 * w : n;
      u32 i = s, j = m, q = 0;
      while (i < m && j < e) {
        const u32 from = k[j] < k[i] ? j++ : i++;
        tmp[q] = idx[from], tk[q++] = k[from];
      }
      while (i < m) tmp[q] = idx[i], tk[q++] = k[i++];
      while (j < e) tmp[q] = idx[j], tk[q++] = k[j++];
      memcpy(idx + s, tmp, q * sizeof *tmp);
      memcpy(k + s, tk, q * sizeof *tk);
    }
  }
}

void vc_cmd_swap(vcore *c, const u32 *p, int present) {
  if (c->ipWindowItems && c->ipWindowNext < c->ipWindowCount) vc_ip_draw_kept(c, 0x7FFFFFFF);
  c->swapFlags = present ? p[0] & 3 : 0;
  c->swapSeen = 1;
  if (c->ipMode == 1) vc_ip_tape_op(c, 6, 0, c->swapFlags);
  const u32 n = c->polygonCount < VC_MAX_POLYGONS ? c->polygonCount : VC_MAX_POLYGONS;
  u32 no = 0, nt = 0;
  u16 trans[VC_MAX_POLYGONS];
  for (u32 i = 0; i < n; i++) {
    const int t = vc_p18_is_translucent(c->io, &c->polygons[i]);
    c->polygons[i].translucent = (u8)t;
    if (t) trans[nt++] = (u16)i;
    else c->order[no++] = (u16)i;
  }
  sort_by_y(c->polygons, c->order, no);
  if (!(c->swapFlags & 1)) sort_by_y(c->polygons, trans, nt);
  memcpy(c->order + no, trans, nt * sizeof *trans);
}

void vc_3d_clear_rows(vcore *c, int a, int b) {
  VC_Frame3D &f = c->f3;
  const u32 cc = reg32(c, 0, 0x350);
  const u32 cd = expand(reg16(c, 0, 0x354) & 0x7FFF);
  const u8 id = (cc >> 24) & 63;
  const u32 i0 = (u32)a * VC_W, n = (u32)(b - a) * VC_W;
  memset(f.opaque_id + i0, id, n);
  memset(f.trans_id + i0, 255, n);
  memset(f.cov + i0, 0, n);
  if (!(reg16(c, 0, 0x60) & 0x4000)) {
    const u32 col = rgb555_to_px(cc & 0x7FFF, (cc >> 16) & 31);
    for (u32 i = i0; i < i0 + n; i++) {
      f.color[i] = f.out[i] = col;
      f.depth[i] = cd;
    }
    memset(f.flags + i0, (cc & 0x8000) ? VC_F3_FOG : 0, n);
    return;
  }
  const u16 off = reg16(c, 0, 0x356);
  const u32 xo = off & 0xFF, yo = off >> 8;
  const vc_vram_view *v = &c->views[VC_VIEW_TEX];
  for (u32 y = (u32)a; y < (u32)b; y++)
    for (u32 x = 0; x < VC_W; x++) {
      const u32 o = (((y + yo) & 255) * 256 + ((x + xo) & 255)) * 2;
      const u16 cv = v->pages ? vcreg::v16(v, 0x40000 + o) : 0;
      const u16 dv = v->pages ? vcreg::v16(v, 0x60000 + o) : 0;
      const u32 i = y * VC_W + x;
      f.color[i] = f.out[i] = (cv & 0x8000) ? rgb555_to_px(cv & 0x7FFF, 31) : 0;
      f.depth[i] = expand(dv & 0x7FFF);
      f.flags[i] = (dv & 0x8000) ? VC_F3_FOG : 0;
    }
}

void vc_3d_clear(vcore *c) { vc_3d_clear_rows(c, 0, (int)VC_H); }

int vc_p19_fog_density(const vcore *c, u32 z) { return Fog(c).density(z); }

// Pass 0 over rows a .. b - 1: the layer from the colour, edge marks and
// fog, and the copy the anti-aliasing reads; pass 1: the anti-aliasing,
// which reads the copy's neighbouring rows, so every row of pass 0 must be
// done first.
void vc_3d_post_rows(vcore *c, int pass, int a, int b, u8 *marked, u32 *copy) {
  VC_Frame3D &f = c->f3;
  const u32 d3 = reg16(c, 0, 0x60);
  const u32 i0 = (u32)a * VC_W, n = (u32)(b - a) * VC_W;
  if (pass == 0) {
    memcpy(f.out + i0, f.color + i0, n * sizeof *f.out);
    memset(marked + i0, 0, n);
    if (d3 & 0x20) {
      const u8 clearId = (reg32(c, 0, 0x350) >> 24) & 63;
      for (int y = a; y < b; y++)
        for (int x = 0; x < (int)VC_W; x++) {
          const u32 i = (u32)y * VC_W + (u32)x;
          if (!(f.flags[i] & VC_F3_EDGE)) continue;
          const u8 id = f.opaque_id[i];
          const u32 d = f.depth[i];
          bool mark = false;
          const int nx[4] = {x, x, x - 1, x + 1}, ny[4] = {y - 1, y + 1, y, y};
          for (int k = 0; k < 4 && !mark; k++) {
            if (nx[k] < 0 || nx[k] >= (int)VC_W || ny[k] < 0 || ny[k] >= (int)VC_H) {
              mark = id != clearId;
              continue;
            }
            const u32 j = (u32)ny[k] * VC_W + (u32)nx[k];
            mark = f.opaque_id[j] != id && f.depth[j] > d;
          }
          if (mark) {
            f.out[i] = rgb555_to_px(reg16(c, 0, 0x330 + 2 * (id >> 3)), 31);
            marked[i] = 1;
          }
        }
    }
    if (d3 & 0x80) {
      const u32 fc = reg32(c, 0, 0x358);
      const u32 F = rgb555_to_px(fc & 0x7FFF, 0), Fa = (fc >> 16) & 31;
      const Fog fog(c);
      for (u32 i = i0; i < i0 + n; i++) {
        if (!(f.flags[i] & VC_F3_FOG)) continue;
        const u32 b = (u32)fog.density(f.depth[i] >> 9);
        f.out[i] = vc_fog_mix(f.out[i], F, Fa, b, d3 & 0x40);
      }
    }
    if (d3 & 0x10) memcpy(copy + i0, f.out + i0, n * sizeof *copy);
    return;
  }
  if (!(d3 & 0x10)) return;
  for (int y = a; y < b; y++)
    for (int x = 0; x < (int)VC_W; x++) {
      const u32 i = (u32)y * VC_W + (u32)x;
      if ((f.flags[i] & (VC_F3_EDGE | VC_F3_TRANS)) != VC_F3_EDGE) continue;
      u32 g = marked[i] ? 16 : f.cov[i];
      if (g > 31) g = 31;
      const int nx[4] = {x, x, x - 1, x + 1}, ny[4] = {y - 1, y + 1, y, y};
      u32 best = f.depth[i], behind = 0;
      for (int k = 0; k < 4; k++) {
        if (nx[k] < 0 || nx[k] >= (int)VC_W || ny[k] < 0 || ny[k] >= (int)VC_H) continue;
        const u32 j = (u32)ny[k] * VC_W + (u32)nx[k];
        if (f.depth[j] > best) best = f.depth[j], behind = copy[j];
      }
      f.out[i] = vc_aa_mix(copy[i], behind, g);
    }
}

void vc_3d_post(vcore *c) {
  const bool aa = reg16(c, 0, 0x60) & 0x10;
  std::unique_ptr<u8[]> marked(new u8[VC_PIXELS]);
  std::unique_ptr<u32[]> copy(aa ? new u32[VC_PIXELS] : nullptr);
  vc_3d_post_rows(c, 0, 0, (int)VC_H, marked.get(), copy.get());
  if (aa) vc_3d_post_rows(c, 1, 0, (int)VC_H, marked.get(), copy.get());
}

} // extern "C"
