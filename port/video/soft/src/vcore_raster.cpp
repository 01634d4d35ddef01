// The native-size rasteriser: each polygon row by row from its row spans,
// pixels shaded and handed to the plot, which keeps the 3D engine's depth,
// alpha, shadow and translucency rules. A band writes only its own rows.
#include <cmath>

#include "vcore/vcore3d.h"

namespace {

using Px = VC_Attr;

using vcpx::chan;
using vcpx::depth_of;
using vcpx::floor_coord;

// The core's own pixel rules with the registers they read, for pixels
// whose depth test has passed already.
struct Tested {
  VC_PlotPlanes planes;
  u32 d3, aref;
};

// With `t`, the pixel (inside the planes) has passed its depth test at
// `depth`; without, the depth is worked out here and the plot tests it.
void emit_pixel(vcore *c, const VC_Poly *p, VC_TexCtx *tex, int x, int y, const Px &a, u32 alpha, int edge, int cov,
                const Tested *t = nullptr, u32 depth = 0) {
  if (!t) {
    if (x < 0 || x >= (int)VC_W || y < 0 || y >= (int)VC_H) return;
    // Bit 1 of swapFlags picks the vertex w as the depth; otherwise the linearly interpolated
    // depth is used.
    depth = depth_of((c->swapFlags & 2) ? a.w : a.depth);
  }
  u32 col = chan(a.r) | chan(a.g) << 8 | chan(a.b) << 16 | (alpha & 31) << 24;
  if (tex) col = vc_tex_blend(c, p, col, vc_tex_sample_c(tex, floor_coord(a.s), floor_coord(a.t)));
  else if (((p->polyAttr >> 4) & 3) == 2) col = vc_toon_blend(c, p, col, 0x1F3F3F3F);
  const u32 i = (u32)y * VC_W + (u32)x;
  VC_Frame3D &f = c->f3;
  // The pixel is remembered so that the coverage below changes only when the plot has changed
  // something; a rejected pixel keeps the coverage stored before.
  const u32 oc = f.color[i], od = f.depth[i];
  const u8 of = f.flags[i];
  if (t) vc_plot_rules(t->planes, i, p->polyAttr, t->d3, t->aref, depth, col, edge, 1);
  else c->plot(c, p, x, y, depth, col, edge);
  if (f.color[i] == oc && f.flags[i] == of && f.depth[i] == od) return;
  f.cov[i] = (u8)(edge ? cov : 31);
}

// Coverage of pixel x on a 0..31 scale, worked out for the left and right edges separately, with
// the smaller one returned. An edge whose x range misses the pixel, or which has no height, counts
// as full.
int edge_cov(const VC_SpanRow &r, int x) {
  const auto part = [&](s32 x0, s32 y0, s32 dx, s32 dy, bool left) -> int {
    const double X = x, Y = r.y;
    double v;
    // A vertical edge is measured straight across: a left edge at x0 gives pixel x0 a share of
    // 0.5, so 16.
    if (dx == 0) v = left ? (X + 0.5) - x0 : x0 - (X - 0.5);
    else if (dy < std::abs(dx)) {
      // A flat edge is measured by its height above or below the row at this x. A left edge from
      // (0,0) with dx 8 and dy 4 gives, on row 1, 16 at x 2 and 31 at x 3.
      const double d = y0 + (double)dy * (X - x0) / dx - Y;
      const double s = dx > 0 ? d : -d;
      v = left ? 0.5 + s : 0.5 - s;
    } else {
      // A steep edge is measured by where it crosses this row. Here dy is at least |dx| and dx is
      // not zero, so the division is by a positive dy.
      const double ex = x0 + (double)dx * (Y - y0) / dy;
      v = left ? (X + 0.5) - ex : ex - (X - 0.5);
    }
    if (v < 0) v = 0;
    if (v > 1) v = 1;
    // A share of exactly 1 would give 32, one more than the scale holds.
    const int q = (int)std::floor(v * 32);
    return q > 31 ? 31 : q;
  };
  int lc = 31, rc = 31;
  if (x >= r.Llo && x <= r.Lhi && r.ldy != 0) lc = part(r.lx0, r.ly0, r.ldx, r.ldy, true);
  if (x >= r.Rlo && x <= r.Rhi && r.rdy != 0) rc = part(r.rx0, r.ry0, r.rdx, r.rdy, false);
  return lc < rc ? lc : rc;
}

// Runs include both of their end columns.
inline bool in_runs(const VC_SpanRow &r, int x) {
  for (int i = 0; i < r.runCount; i++)
    if (x >= r.run[i][0] && x <= r.run[i][1]) return true;
  return false;
}

} // namespace

extern "C" {

// With polyAttr bit 0x4000 the depths need only lie within 512 of each other: a stored 1000
// accepts 488 to 1512. Otherwise the new depth must be strictly nearer. The larger value is always
// the one subtracted from, as the numbers are unsigned.
int vc_3d_depth_test(const vcore *c, const VC_Poly *p, int x, int y, u32 depth) {
  if (x < 0 || x >= (int)VC_W || y < 0 || y >= (int)VC_H) return 0;
  const u32 old = c->f3.depth[(u32)y * VC_W + (u32)x];
  if (p->polyAttr & 0x4000) return (old > depth ? old - depth : depth - old) <= 512;
  return depth < old;
}

void vc_p18_plot(vcore *c, const VC_Poly *p, int x, int y, u32 depth, u32 color, int edge, int pass) {
  if (x < 0 || x >= (int)VC_W || y < 0 || y >= (int)VC_H) return;
  VC_Frame3D &f = c->f3;
  const VC_PlotPlanes planes{f.color, f.depth, f.opaque_id, f.trans_id, f.flags};
  vc_plot_rules(planes, (u32)y * VC_W + (u32)x, p->polyAttr, vcreg::reg16(c, 0, 0x60), vcreg::reg16(c, 0, 0x340) & 31,
                depth, color, edge, pass);
}

// A failed test is still handed on, as pass 0, so the plot rules decide what it means.
void vc_3d_plot(vcore *c, const VC_Poly *p, int x, int y, u32 depth, u32 color, int edge) {
  vc_p18_plot(c, p, x, y, depth, color, edge, vc_3d_depth_test(c, p, x, y, depth));
}

// Rows a up to but not including b. The spans are set up afresh here; a caller with several bands
// can do that once and call vc_raster_band_sp.
void vc_raster_band(vcore *c, const VC_Poly *p, int a, int b) {
  VC_SpanPoly sp;
  const int res = vc_span_poly(&sp, c, p, nullptr, nullptr, VC_W, VC_H);
  vc_raster_band_sp(c, p, &sp, res, a, b);
}

void vc_raster_band_sp(vcore *c, const VC_Poly *p, const VC_SpanPoly *spp, int res, int a, int b) {
  const VC_SpanPoly &sp = *spp;
  if (!res || sp.ymax < a || sp.ymin >= b) return;
  const u32 alpha = sp.wire ? 31 : (p->polyAttr >> 16) & 31;
  // The texture context lives on this call's stack, so its texel cache belongs to one band alone.
  VC_TexCtx texCtx;
  VC_TexCtx *tex = nullptr;
  if ((p->texParam >> 26) & 7) {
    vc_tex_ctx_init(&texCtx, c, p);
    tex = &texCtx;
  }
  if (res == 2) {
    // Without bit 0x2000 a single-point polygon is dropped unless some vertex has a negative w or
    // one within the limit. With a limit of 16, w 8703 is kept (8703 >> 9 is 16) and 8704 is not.
    if (!(p->polyAttr & 0x2000)) {
      const u32 lim = vcreg::reg16(c, 0, 0x610) & 0x7FFF;
      bool keep = false;
      for (int i = 0; i < sp.count; i++) {
        const s32 w = c->vertices[p->vtx[i] % VC_MAX_VERTICES].w;
        keep |= w < 0 || (u32)(w >> 9) <= lim;
      }
      if (!keep) return;
    }
    const VC_Attr &v = sp.attr[0];
    const Px px = {v.w, v.depth, v.r, v.g, v.b, v.s, v.t};
    emit_pixel(c, p, tex, sp.x[0], sp.y[0], px, alpha, 1, 0);
    return;
  }
  // Testing ahead is right only for the standard plot, whose test is known here. Mode 3 is left
  // out because its failed pixels must still reach the plot rules.
  const bool early = c->plot == vc_3d_plot && ((p->polyAttr >> 4) & 3) != 3;
  const bool wbuf = c->swapFlags & 2;
  VC_Frame3D &f = c->f3;
  const Tested rules{{f.color, f.depth, f.opaque_id, f.trans_id, f.flags},
                     vcreg::reg16(c, 0, 0x60),
                     vcreg::reg16(c, 0, 0x340) & 31u};
  // b is exclusive while lastRow is inclusive, hence the b - 1.
  const int y0 = a > sp.ymin ? a : sp.ymin, y1 = b - 1 < sp.lastRow ? b - 1 : sp.lastRow;
  VC_SpanRow r;
  for (int y = y0; y <= y1; y++) {
    if (!vc_span_row(&sp, y, &r)) continue;
    const int x0 = r.dxs > 0 ? r.dxs : 0, x1 = r.dxe < 255 ? r.dxe : 255;
    const bool wire = r.flags & VC_ROW_WIRE, aa = r.flags & VC_ROW_AA;
    const VC_Attr &L = r.L, &R = r.R;
    // The row's linear depths two at a time, each worked as the scalar
    // would: the same operations in the same order, so the same doubles.
    typedef double v2d __attribute__((vector_size(16)));
    // The pairs may write one value past x1 when the pixel count is odd, so the array has room to
    // spare. Stepping by two from index 0 also keeps each store on a 16-byte boundary.
    alignas(16) double lins[VC_W + 2];
    {
      const double dz = r.den_z, ld = L.depth, dd = R.depth - L.depth;
      const v2d vdz = {dz, dz}, vld = {ld, ld}, vdd = {dd, dd};
      for (int x = x0; x <= x1; x += 2) {
        const v2d k = {(double)(x - r.xs), (double)(x + 1 - r.xs)};
        *(v2d *)&lins[x - x0] = vld + k / vdz * vdd;
      }
    }
    for (int x = x0; x <= x1; x++) {
      if (wire && !in_runs(r, x)) continue;
      const double lin = lins[x - x0];
      // A Z-buffered pixel is tested before its attributes are worked out.
      u32 depth = 0;
      // The depth is assigned inside the call, and emit_pixel later takes that same value instead
      // of working it out again.
      if (early && !wbuf && !vc_3d_depth_test(c, p, x, y, depth = depth_of(lin))) continue;
      double q = (double)(x - r.xs) / r.den_f;
      // Keeps attributes from being extrapolated beyond the two ends of the row.
      if (aa) q = q < 0 ? 0 : q > 1 ? 1 : q;
      const Px px = vcpx::attr_at(r, q, lin);
      // A W-buffered pixel has to wait until here, since its depth is the interpolated w.
      if (early && wbuf && !vc_3d_depth_test(c, p, x, y, depth = depth_of(px.w))) continue;
      int edge, cov;
      if (wire) {
        edge = 1, cov = 31;
      } else {
        edge = x == r.xe || (r.flags & VC_ROW_ALLEDGE) || in_runs(r, x);
        if (aa) {
          cov = 31;
          if ((r.flags & VC_ROW_LWIN) && x >= r.lw.lo && x <= r.lw.hi) {
            const int v = vc_span_aa_cov(r.lx0, r.ly0, r.ldx, r.ldy, y, 1, &r.lw, x);
            if (v < cov) cov = v;
          }
          // Where a vertical left edge already owns this column, the right edge does not lower its
          // coverage.
          if ((r.flags & VC_ROW_RWIN) && x >= r.rw.lo && x <= r.rw.hi &&
              !((r.flags & VC_ROW_LVERT) && x == r.lx0)) {
            const int v = vc_span_aa_cov(r.rx0, r.ry0, r.rdx, r.rdy, y, 0, &r.rw, x);
            if (v < cov) cov = v;
          }
          // emit_pixel stores 31 for any pixel not marked as an edge, so a partly covered one must
          // be marked or its coverage would be lost.
          if (cov < 31) edge = 1;
        } else {
          cov = edge ? edge_cov(r, x) : 31;
        }
      }
      if (early) emit_pixel(c, p, tex, x, y, px, alpha, edge, cov, &rules, depth);
      else emit_pixel(c, p, tex, x, y, px, alpha, edge, cov);
    }
  }
}

void vc_raster_poly(vcore *c, const VC_Poly *p) { vc_raster_band(c, p, 0, VC_H); }

} // extern "C"
