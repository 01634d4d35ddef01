// The N x rasteriser: planned polygons drawn per N x row, grid polygons
// widened m x m, dot blocks; with supersampling the colour is shaded once
// per k x k block while depth, edge and coverage stay per sample.
#include <cmath>
#include <cstring>

#include "vcore/vcore3d.h"

// Drawing state of one polygon within one call of vc_n_raster_rows. The pointers refer to that
// call's locals, so it must not outlive the call.
struct VC_NShade {
  vcore *c;
  vc_nframe *f;
  const VC_Poly *poly;
  VC_TexCtx *tex;
  s32 wbuf;
  u32 alpha;
  u32 format;
  u32 mode;
  s32 early;
  s32 filter;
  s32 l;
  // A block's entry in blockColor is valid only while its stamps entry equals *stamp. Raising the
  // counter thus discards a whole row of colours without clearing the arrays.
  s32 *stamps;
  u32 *blockColor;
  s32 *stamp;
};

namespace {

using vcpx::attr_at;
using vcpx::chan;
using vcpx::depth_of;
using vcpx::floor_coord;

// Bit 14 asks for equal depth with a tolerance of 512 either way, otherwise the new depth must be
// strictly nearer. The smaller value is subtracted from the larger because both are unsigned.
inline bool depth_ok(const VC_NShade *st, u32 i, u32 depth) {
  const u32 old = st->f->depth[i];
  if (st->poly->polyAttr & 0x4000) return (old > depth ? old - depth : depth - old) <= 512;
  return depth < old;
}

// Runs are inclusive grid columns: columns 3 to 5 with m = 4 cover samples 12 to 23.
inline bool in_runs(const VC_SpanRow &r, int m, int i) {
  for (int k = 0; k < r.runCount; k++)
    if (i >= m * r.run[k][0] && i <= m * (r.run[k][1] + 1) - 1) return true;
  return false;
}

// The bilinear texel of the four nearest on the decoded texels (16ths).
u32 smooth_texel(VC_NShade *st, s32 s, s32 t, u32 nearest) {
  const bool alphaFmt = st->format == 1 || st->format == 6;
  // In formats without graded alpha a transparent nearest texel stays transparent, so filtering
  // does not grow the shape.
  if (!alphaFmt && !((nearest >> 24) & 31)) return nearest;
  // Half a texel is taken off so that weights are measured from texel centres: s = 24, the centre
  // of texel 1, gives fx = 0 and uses that texel alone across.
  const s32 u = s - 8, v = t - 8, u0 = u & ~15, v0 = v & ~15;
  const s32 fx = u & 15, fy = v & 15;
  const u32 T[4] = {vc_tex_sample_c(st->tex, u0, v0), vc_tex_sample_c(st->tex, u0 + 16, v0),
                    vc_tex_sample_c(st->tex, u0, v0 + 16), vc_tex_sample_c(st->tex, u0 + 16, v0 + 16)};
  const u32 w[4] = {(u32)((16 - fx) * (16 - fy)), (u32)(fx * (16 - fy)), (u32)((16 - fx) * fy), (u32)(fx * fy)};
  u32 S = 0, ch[3] = {0, 0, 0}, al = 0;
  for (int i = 0; i < 4; i++) {
    const u32 a = (T[i] >> 24) & 31;
    // Transparent texels add no colour. Graded formats weight by alpha as well, and the four
    // weights sum to 256, hence the shift by 8 at the end.
    const u32 cw = alphaFmt ? w[i] * a : (a ? w[i] : 0);
    S += cw;
    al += w[i] * a;
    for (int q = 0; q < 3; q++) ch[q] += cw * ((T[i] >> (8 * q)) & 63);
  }
  if (!S) return nearest;
  u32 r = 0;
  for (int q = 0; q < 3; q++) r |= ((ch[q] + S / 2) / S) << (8 * q);
  return r | (alphaFmt ? (al + 128) >> 8 : 31u) << 24;
}

} // namespace

extern "C" {

u32 shade_n(VC_NShade *st, const VC_Attr *a, u32 alpha) {
  const u32 col = chan(a->r) | chan(a->g) << 8 | chan(a->b) << 16 | (alpha & 31) << 24;
  // Without a texture, mode 2 still goes through the toon blend, with a full white opaque texel
  // standing in. Other modes return the vertex colour.
  if (!st->tex) return st->mode == 2 ? vc_toon_blend(st->c, st->poly, col, 0x1F3F3F3F) : col;
  const s32 s = floor_coord(a->s), t = floor_coord(a->t);
  u32 texel = vc_tex_sample_c(st->tex, s, t);
  if (st->filter) texel = smooth_texel(st, s, t, texel);
  return vc_tex_blend(st->c, st->poly, col, texel);
}

// Writes one sample through the shared plot rules and then updates its coverage.
void put_n(VC_NShade *st, int x, int y, u32 depth, u32 color, int edge, int cov) {
  vc_nframe *f = st->f;
  const u32 i = (u32)y * (u32)f->W + (u32)x;
  const u32 oc = f->color[i], od = f->depth[i];
  const u8 of = f->flags[i];
  depth &= 0xFFFFFF;
  const VC_PlotPlanes planes{f->color, f->depth, f->opaque_id, f->trans_id, f->flags};
  vc_plot_rules(planes, i, st->poly->polyAttr, (u32)f->disp3d, (u32)f->alphaRef, depth, color, edge,
                depth_ok(st, i, depth));
  // The rules' outcome is judged by comparing colour, flags and depth with their old values, so a
  // rejected sample keeps the coverage it had.
  if (f->color[i] == oc && f->flags[i] == of && f->depth[i] == od) return;
  f->cov[i] = (u8)(edge ? cov : 31);
}

// Draws sample row y from one grid row widened by m. The row sr supplies the colour position when
// a block shares one colour; otherwise colours come from rp.
void span_pixels_n(VC_NShade *st, const VC_SpanRow *rp, int m, int y, const VC_SpanRow *sr) {
  const VC_SpanRow &r = *rp;
  const vc_nframe *f = st->f;
  const s32 xs = m * r.xs, xe = m * r.xe, denf = m * r.den_f, denz = m * r.den_z;
  const int i0 = m * r.dxs > 0 ? m * r.dxs : 0;
  const int i1 = m * r.dxe + m - 1 < f->W - 1 ? m * r.dxe + m - 1 : f->W - 1;
  const bool wire = r.flags & VC_ROW_WIRE, aa = r.flags & VC_ROW_AA;
  const VC_Attr &L = r.L, &R = r.R;
  for (int i = i0; i <= i1; i++) {
    const bool inRun = in_runs(r, m, i);
    if (wire && !inRun) continue;
    const double lin = L.depth + (double)(i - xs) / denz * (R.depth - L.depth);
    const auto attrs = [&] {
      double fr = (double)(i - xs) / denf;
      if (aa) fr = fr < 0 ? 0 : fr > 1 ? 1 : fr;
      return attr_at(r, fr, lin);
    };
    // Mode 3 polygons skip this early rejection, because put_n must pass their failed depth tests
    // on to the plot rules as well.
    const auto passes = [&](u32 d) { return !st->early || y >= f->H || depth_ok(st, (u32)y * (u32)f->W + (u32)i, d); };
    // A Z-buffered sample is tested before its attributes are worked out,
    // and a block's samples need none: they take the block's colour.
    VC_Attr at{};
    u32 depth;
    if (!st->wbuf) {
      if (!passes(depth = depth_of(lin))) continue;
      if (st->l < 2) at = attrs();
    } else {
      // In W mode the depth comes from the interpolated attributes, so they have to be worked out
      // before the test.
      at = attrs();
      if (!passes(depth = depth_of(at.w))) continue;
    }
    int edge = (r.flags & VC_ROW_ALLEDGE) || (i >= xe && i <= xe + m - 1) || inRun;
    int cov = 31;
    if (aa && !wire) {
      const int g = i / m;
      // Coverage is worked out in grid columns, and the smaller of the left and right edge values
      // is kept.
      if ((r.flags & VC_ROW_LWIN) && g >= r.lw.lo && g <= r.lw.hi) {
        const int v = vc_span_aa_cov(r.lx0, r.ly0, r.ldx, r.ldy, r.y, 1, &r.lw, g);
        if (v < cov) cov = v;
      }
      if ((r.flags & VC_ROW_RWIN) && g >= r.rw.lo && g <= r.rw.hi && !((r.flags & VC_ROW_LVERT) && g == r.lx0)) {
        const int v = vc_span_aa_cov(r.rx0, r.ry0, r.rdx, r.rdy, r.y, 0, &r.rw, g);
        if (v < cov) cov = v;
      }
      // Partial coverage also makes the sample an edge, since the anti-aliasing stage works only
      // on samples flagged as edges.
      if (cov < 31) edge = 1;
    }
    u32 col;
    if (st->l < 2) {
      if (i >= f->W || y >= f->H) continue;
      col = shade_n(st, &at, st->alpha);
    } else {
      const int cb = i / st->l;
      // The first sample to pass the depth test shades its block and the others reuse the colour.
      // With l = 2, sample 5 belongs to block 2, shaded at sample 4. That position may lie outside
      // the span, so the fraction is clamped to 0 to 1.
      if (st->stamps[cb] != *st->stamp) {
        const int bx = st->l * cb;
        double g = sr->den_f < 1 ? 0 : (double)(bx - sr->xs) / sr->den_f;
        g = g < 0 ? 0 : g > 1 ? 1 : g;
        const double blin = sr->L.depth + g * (sr->R.depth - sr->L.depth);
        const VC_Attr ba = attr_at(*sr, g, blin);
        st->blockColor[cb] = shade_n(st, &ba, st->alpha);
        st->stamps[cb] = *st->stamp;
      }
      col = st->blockColor[cb];
    }
    if (i >= f->W || y >= f->H) continue;
    put_n(st, i, y, depth, col, edge, cov);
  }
}

// Draws rows a to b, b exclusive, taking polygons in draw order, since blending and depth depend
// on what is already there. The plans and the clear must be done for these rows.
void vc_n_raster_rows(vcore *c, int a, int b) {
  vc_nframe *f = c->nframe;
  if (!f) return;
  if (a < 0) a = 0;
  if (b > f->H) b = f->H;
  // Blocks are at least 2 samples wide and a row at most 2048, so no more than 1024 entries are
  // used.
  s32 stamps[1025];
  u32 blockColor[1025];
  memset(stamps, 0, sizeof stamps);
  s32 stamp = 0;
  const u32 n = c->polygonCount < VC_MAX_POLYGONS ? c->polygonCount : VC_MAX_POLYGONS;
  VC_TexCtx texCtx;
  VC_SpanRow row, shade;
  for (u32 pi = 0; pi < n; pi++) {
    const VC_NPlan &p = f->plans[pi];
    if (!p.kind || p.lastRow < a || p.firstRow >= b) continue;
    const u16 k = c->order[pi];
    if (k >= c->polygonCount) continue;
    const VC_Poly *poly = &c->polygons[k];
    VC_NShade st{};
    st.c = c, st.f = f, st.poly = poly;
    st.wbuf = (c->swapFlags & 2) != 0;
    st.alpha = (u32)p.alpha;
    st.format = (poly->texParam >> 26) & 7;
    st.mode = (poly->polyAttr >> 4) & 3;
    st.early = st.mode != 3;
    // Filtering is used only when the output scale is above 1.
    st.filter = c->texFilter && f->k < f->N;
    // Only directly spanned polygons share colours per block. Widened ones are shaded per sample.
    st.l = p.kind == 1 ? f->k : 1;
    st.stamps = stamps, st.blockColor = blockColor, st.stamp = &stamp;
    if (st.format) {
      vc_tex_ctx_init(&texCtx, c, poly);
      st.tex = &texCtx;
    }
    const int j0 = a > p.firstRow ? a : p.firstRow, j1 = b - 1 < p.lastRow ? b - 1 : p.lastRow;
    // A dot takes depth and colour from its first attribute set, and its samples are edges of
    // coverage 0.
    if (p.kind == 3) {
      const VC_Attr &v = p.sp.attr[0];
      const u32 depth = depth_of(st.wbuf ? v.w : v.depth);
      const u32 col = shade_n(&st, &v, st.alpha);
      for (int j = j0; j <= j1 && j < f->H; j++)
        for (int x = p.bx; x < p.bx + p.bsize && x < f->W; x++)
          if (x >= 0) put_n(&st, x, j, depth, col, 1, 0);
      continue;
    }
    if (p.kind == 1) {
      const int l = st.l;
      int lastBlockRow = -1;
      bool haveShade = false;
      for (int j = j0; j <= j1; j++) {
        if (!vc_span_row(&p.sp, j, &row)) continue;
        if (l < 2) {
          span_pixels_n(&st, &row, 1, j, &row);
          continue;
        }
        const int v = j - j % l;
        // A new block row raises the stamp, so colours from the previous block row or polygon are
        // not reused.
        if (v != lastBlockRow) {
          lastBlockRow = v;
          stamp++;
          // Colours are taken at the block's first row, so with l = 2 row 5 uses the span of row
          // 4. If the polygon has no span there, the current row's own span is used instead.
          haveShade = v == j ? (shade = row, true) : vc_span_row(&p.sp, v, &shade) != 0;
        }
        span_pixels_n(&st, &row, 1, j, haveShade ? &shade : &row);
      }
      continue;
    }
    const int m = p.m;
    int v = -1;
    bool have = false;
    for (int j = j0; j <= j1; j++) {
      // The span is worked out once per grid row and repeated for its m sample rows: with m = 4,
      // rows 8 to 11 share grid row 2.
      if (j / m != v) {
        v = j / m;
        have = vc_span_row(&p.sp, v, &row) != 0;
      }
      if (have) span_pixels_n(&st, &row, m, j, &row);
    }
  }
}

} // extern "C"
