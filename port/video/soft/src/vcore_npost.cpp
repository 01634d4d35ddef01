// The N x post pass in four stages over row strips: marks, the outline
// thickened inward (or weighted, for smooth edges), edge colour and fog, and
// edge anti-aliasing from a copy of the layer. The second and third share a
// pass: a strip's thickening writes its own rows only, which are all its
// colour stage reads.
#include <cstdlib>
#include <cstring>

#include "vcore/vcore3d.h"

namespace {

using vcreg::reg16;
using vcreg::reg32;

// Smooth outlines are used only without supersampling, where single samples are the output pixels
// and no averaging softens them.
inline bool smooth(const vcore *c, const vc_nframe *f) { return c->edgeAa && f->k == 1 && f->N > 1; }
// The outline's width in samples: k makes one output pixel, N makes one handheld pixel.
inline int thickness(const vcore *c, const vc_nframe *f) { return c->edgeFine ? f->k : f->N; }

// Gives the edge colour's share in 32nds, larger for lower coverage. The plain formula runs from
// 32 at coverage 0 to 0 at 31. The fine one runs from 24 to 16 over coverage 0 to 15 and meets the
// plain one, which gives 15 at coverage 16.
inline u32 edge_weight(const vcore *c, u32 cov) {
  if (c->edgeFine && cov <= 15) return 24 - (16 * cov + 15) / 31;
  return ((31 - cov) * 32 + 15) / 31;
}

// 1 when none of the 8 flag bytes from i has one of the bits.
inline bool group_idle(const u8 *flags, size_t i, size_t end, u8 bits) {
  // Fewer than 8 bytes left reports not idle, so the caller tests them singly instead of reading
  // past the end.
  if (i + 8 > end) return false;
  u64 v;
  memcpy(&v, flags + i, 8);
  return (v & (0x0101010101010101ull * bits)) == 0;
}

void stage_marks(vcore *c, vc_nframe *f, int a, int b) {
  const size_t W = (size_t)f->W, from = (size_t)a * W, n = (size_t)(b - a) * W;
  // Later stages change only this copy, so the rasterised colour stays intact. The outline planes
  // are reset even when edge marking is off, because stage_aa reads marked and thick regardless.
  memcpy(f->out + from, f->color + from, n * 4);
  memset(f->marked + from, 0, n);
  memset(f->thick + from, 0, n);
  memset(f->weight + from, 0, n);
  if (!(f->disp3d & 0x20)) return;
  const u8 clearId = (reg32(c, 0, 0x350) >> 24) & 63;
  const int Wi = f->W, H = f->H;
  for (int y = a; y < b; y++)
    for (int x = 0; x < Wi; x++) {
      const size_t i = (size_t)y * W + (size_t)x;
      if (!(x & 7) && group_idle(f->flags, i, (size_t)(y + 1) * W, VC_F3_EDGE)) {
        // Together with the loop's own increment this moves on 8 samples.
        x += 7;
        continue;
      }
      if (!(f->flags[i] & VC_F3_EDGE)) continue;
      const u8 id = f->opaque_id[i];
      const u32 d = f->depth[i];
      const int nx[4] = {x, x, x - 1, x + 1}, ny[4] = {y - 1, y + 1, y, y};
      bool mark = false;
      for (int k = 0; k < 4 && !mark; k++) {
        if (nx[k] < 0 || nx[k] >= Wi || ny[k] < 0 || ny[k] >= H) {
          // Beyond the frame the clear plane is assumed, so a polygon touching the border is
          // outlined unless it shares the clear ID.
          mark = id != clearId;
          continue;
        }
        const size_t j = (size_t)ny[k] * W + (size_t)nx[k];
        // Only the nearer side of a boundary is marked. The neighbour may lie in another strip, so
        // the rasterising of those rows must be finished first.
        mark = f->opaque_id[j] != id && f->depth[j] > d;
      }
      if (mark) f->marked[i] = 1;
    }
}

// Spreads marks up, down, left and right inside the same polygon ID. It reads marks up to r rows
// outside the strip, so stage 0 must be complete for those rows, but it writes only rows a to b.
void stage_thick(vcore *c, vc_nframe *f, int a, int b) {
  if (!(f->disp3d & 0x20)) return;
  const bool sm = smooth(c, f);
  const int T = thickness(c, f);
  if (!sm && T < 2) return;
  // The marked sample is itself the first of T, so T - 1 more are filled. Smooth mode goes one
  // further and gives that last sample a weight: with T = 4, steps 1 to 3 are solid and step 4 is
  // blended.
  const int r = sm ? T : T - 1;
  const int W = f->W, H = f->H;
  const int y0 = a - r > 0 ? a - r : 0, y1 = b + r < H ? b + r : H;
  static const int dx[4] = {0, 0, -1, 1}, dy[4] = {-1, 1, 0, 0};
  for (int y = y0; y < y1; y++) {
    const bool inside = y >= a && y < b;
    for (int x = 0; x < W; x++) {
      const size_t i = (size_t)y * W + (size_t)x;
      if (!(x & 7) && x + 8 <= W) {
        u64 m;
        memcpy(&m, f->marked + i, 8);
        if (!m) {
          x += 7;
          continue;
        }
      }
      if (!f->marked[i]) continue;
      const u8 id = f->opaque_id[i];
      const u32 wgt = sm ? edge_weight(c, f->cov[i] < 31 ? f->cov[i] : 31) : 0;
      // Marks outside the strip can reach it only vertically, so their sideways steps are skipped.
      for (int dir = 0; dir < (inside ? 4 : 2); dir++)
        for (int s = 1; s <= r; s++) {
          const int px = x + dx[dir] * s, py = y + dy[dir] * s;
          if (px < 0 || px >= W || py < 0 || py >= H) break;
          const size_t j = (size_t)py * W + (size_t)px;
          // Stopping at a different ID keeps the outline from running over a neighbouring polygon.
          if (f->opaque_id[j] != id) break;
          if (py < a || py >= b || !(f->flags[j] & VC_F3_WRITTEN)) continue;
          if (s < T) f->thick[j] = 1;
          else if (f->weight[j] < wgt) f->weight[j] = (u8)wgt;
        }
    }
  }
}

void stage_colour(vcore *c, vc_nframe *f, int a, int b) {
  const size_t W = (size_t)f->W, from = (size_t)a * W, to = (size_t)b * W;
  if (f->disp3d & 0x20)
    for (size_t i = from; i < to; i++) {
      const u32 w = f->weight[i];
      if (!f->marked[i] && !f->thick[i] && !w) continue;
      // The top three bits of the ID choose one of eight colours: ID 42 uses entry 5, at 0x33A.
      const u32 E = rgb555_to_px(reg16(c, 0, 0x330 + 2 * (f->opaque_id[i] >> 3)), 31);
      if (f->marked[i] || f->thick[i]) {
        f->out[i] = E;
        continue;
      }
      // Blends the edge colour in by w/32 with rounding and keeps the alpha. An edge channel of 63
      // over 0 at w = 16 gives 32.
      const u32 o = f->out[i];
      u32 r = o & 0xFF000000u;
      for (int k = 0; k < 3; k++)
        r |= ((((E >> (8 * k)) & 63) * w + ((o >> (8 * k)) & 63) * (32 - w) + 16) >> 5) << (8 * k);
      f->out[i] = r;
    }
  // Fog follows the edge colour, so outlines are fogged too. The 24-bit depth shifted by 9 indexes
  // the 0x8000 table entries, and without a table the step is skipped.
  if ((f->disp3d & 0x80) && f->fog) {
    const u32 fc = reg32(c, 0, 0x358);
    const u32 F = rgb555_to_px(fc & 0x7FFF, 0), Fa = (fc >> 16) & 31;
    const bool alphaOnly = f->disp3d & 0x40;
    for (size_t i = from; i < to; i++) {
      if (!((i - from) & 7) && group_idle(f->flags, i, to, VC_F3_FOG)) {
        i += 7;
        continue;
      }
      if (f->flags[i] & VC_F3_FOG) f->out[i] = vc_fog_mix(f->out[i], F, Fa, f->fog[f->depth[i] >> 9], alphaOnly);
    }
  }
  // stage_aa reads neighbours from this copy, since out changes while it runs. The rows above and
  // below a strip must have been copied before that strip starts stage 2.
  if ((f->disp3d & 0x10) && f->aa) memcpy(f->aa + from, f->out + from, (to - from) * 4);
}

// Mixes each opaque edge sample with what lies behind it, according to its coverage.
void stage_aa(vcore *c, vc_nframe *f, int a, int b) {
  if (!(f->disp3d & 0x10) || !f->aa) return;
  const bool sm = smooth(c, f), fine = sm && c->edgeFine;
  const int W = f->W, H = f->H;
  for (int y = a; y < b; y++)
    for (int x = 0; x < W; x++) {
      const size_t i = (size_t)y * W + (size_t)x;
      if (!(x & 7) && group_idle(f->flags, i, (size_t)(y + 1) * W, VC_F3_EDGE)) {
        x += 7;
        continue;
      }
      if ((f->flags[i] & (VC_F3_EDGE | VC_F3_TRANS)) != VC_F3_EDGE) continue;
      const u32 cv = f->cov[i] < 31 ? f->cov[i] : 31;
      u32 g = cv;
      // Outline samples use a fixed 16 instead of their coverage, except in smooth mode. The fine
      // variant maps coverage 31 to 23, and both 16 and 15 to 8.
      if (f->marked[i] || f->thick[i]) g = fine ? (f->cov[i] > 15 ? cv - 8 : (cv + 1) >> 1) : sm ? cv : 16;
      const int nx[4] = {x, x, x - 1, x + 1}, ny[4] = {y - 1, y + 1, y, y};
      u32 best = f->depth[i], behind = 0;
      for (int k = 0; k < 4; k++) {
        if (nx[k] < 0 || nx[k] >= W || ny[k] < 0 || ny[k] >= H) continue;
        const size_t j = (size_t)ny[k] * W + (size_t)nx[k];
        // The deepest of the four neighbours stands for the background. If none is deeper than the
        // sample, it is mixed with empty black.
        if (f->depth[j] > best) best = f->depth[j], behind = f->aa[j];
      }
      f->out[i] = vc_aa_mix(f->aa[i], behind, g);
    }
}

} // namespace

extern "C" {

// Prepares what the stages share and returns how many stages to run. It must finish before the
// first strip, because it allocates buffers and may rewrite the fog table.
int vc_n_post_begin(vcore *c) {
  vc_nframe *f = c->nframe;
  if (!f) return 0;
  const u32 d3 = reg16(c, 0, 0x60);
  if (f->disp3d & 0x80) {
    u32 h = 0;
    for (int g = 0; g < 32; g += 4) {
      const u8 *t = c->io + 0x360 + g;
      h = (((h * 31 + t[0]) * 31 + t[1]) * 31 + t[2]) * 31 + t[3] + 30784;
    }
    h ^= (u32)(reg16(c, 0, 0x35C) & 0x7FFF) << 12 | ((d3 >> 8) & 15) << 8;
    if (!f->fog) f->fog = (u8 *)malloc(0x8000);
    // The table is rebuilt only when the hash of the density bytes, fog offset and shift changes,
    // since filling it takes 32768 density calculations.
    if (f->fog && (!f->fogValid || (u32)f->fogHash != h)) {
      for (u32 z = 0; z < 0x8000; z++) f->fog[z] = (u8)vc_p19_fog_density(c, z);
      f->fogHash = (s32)h;
      f->fogValid = 1;
    }
  }
  if ((f->disp3d & 0x10) && !f->aa) f->aa = (u32 *)malloc((size_t)f->count * 4);
  return 3;
}

// Runs one stage on rows a to b, b exclusive. A stage has to be finished on all strips before the
// next one begins, as stages 1 and 2 read results from rows outside their own strip.
void vc_n_post_rows(vcore *c, int stage, int a, int b) {
  vc_nframe *f = c->nframe;
  if (!f) return;
  if (a < 0) a = 0;
  if (b > f->H) b = f->H;
  if (b <= a) return;
  switch (stage) {
  case 0: stage_marks(c, f, a, b); break;
  case 1:
    stage_thick(c, f, a, b);
    stage_colour(c, f, a, b);
    break;
  default: stage_aa(c, f, a, b); break;
  }
}

void vc_n_post(vcore *c) {
  if (!c->nframe) return;
  const int n = vc_n_post_begin(c);
  for (int s = 0; s < n; s++) vc_n_post_rows(c, s, 0, c->nframe->H);
}

} // extern "C"
