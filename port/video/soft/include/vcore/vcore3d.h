// The software core's 3D engine: geometry, textures, the native rasteriser
// over the shared row spans, the frame's order, clear and post pass; and the
// task workers and band pool that run a frame's jobs on other threads.
#pragma once
#include <cmath>
#include <cstdint>

#include "video/spans.h"
#include "vcore/vcore.h"

// Texture context of one polygon's rows in one band.
struct VC_TexCtx {
  const vcore *c;
  const VC_Poly *poly;
  const vc_vram_view *img, *pal;
  u32 format, width, height, base, palBase, palLimit, pageMask;
  u8 repS, repT, mirS, mirT, zeroClear, fast;
  s32 lastX, lastY;
  u32 last;
  s32 lastBlock;
  u32 block[4];
  u32 cache[256];
};

// One drawing position's plan at N x: kind 0 nothing, 1 whole polygon,
// 2 polygon on a coarser grid (each grid pixel m x m N x pixels), 3 block.
struct VC_NPlan {
  s32 kind;
  s32 firstRow, lastRow;
  s32 xStart, xEnd;
  s32 bx, by, bsize;
  s32 alpha;
  s32 m;
  VC_SpanPoly sp;
};

// The N x frame record: 3D planes at W x H = 256 N x 192 N, the plans and
// the picture of both screens at d = N / k.
struct vc_nframe {
  s32 N, W, H, k, d, picW, screenH;
  u32 count;
  u32 *color, *depth, *out;
  u32 *aa;
  u8 *opaque_id, *trans_id, *flags, *cov;
  u8 *marked, *thick, *weight;
  VC_NPlan *plans;
  u32 *picture;
  s32 pictureValid, layerValid;
  s32 disp3d, alphaRef;
  u8 *fog;
  s32 fogHash, fogValid;
};

// A rasterised pixel's depth (rounded, clamped to 24 bits), texel
// coordinate and 6-bit colour channel.
namespace vcpx {
inline u32 depth_of(double d) {
  d += 0.5;
  if (!(d > 0)) return 0;
  if (d >= 16777215.0) return 0xFFFFFF;
  return (u32)d;
}

inline s32 floor_coord(double v) {
  v = vc_floor(v + 0.000001);
  if (v < -2147483648.0) return INT32_MIN;
  if (v > 2147483647.0) return INT32_MAX;
  return (s32)v;
}

inline u32 chan(double c) {
  double v = vc_floor((c + 0.000001) / 8);
  if (v < 0) v = 0;
  if (v > 63) v = 63;
  return (u32)v;
}
// Attributes at fraction f of a row, perspective by its ends.
inline VC_Attr attr_at(const VC_SpanRow &r, double f, double lin) {
  const VC_Attr &L = r.L, &R = r.R;
  double q, w;
  if (L.w != R.w) {
    const double den = f / R.w + (1 - f) / L.w;
    q = (f / R.w) / den;
    w = 1 / den;
  } else {
    q = f;
    w = L.w;
  }
  return {w, lin, L.r + q * (R.r - L.r), L.g + q * (R.g - L.g), L.b + q * (R.b - L.b), L.s + q * (R.s - L.s),
          L.t + q * (R.t - L.t)};
}

} // namespace vcpx

// Where the pixel rules write: the native planes or the N x ones.
struct VC_PlotPlanes {
  u32 *color, *depth;
  u8 *opaque_id, *trans_id, *flags;
};

inline u32 vc_blend_px(u32 o, u32 n, u32 a) {
  u32 r = 0;
  for (int k = 0; k < 3; k++) {
    const u32 nc = (n >> (8 * k)) & 63, oc = (o >> (8 * k)) & 63;
    r |= (((a + 1) * nc + (31 - a) * oc) >> 5) << (8 * k);
  }
  const u32 oa = (o >> 24) & 31;
  return r | (oa > a ? oa : a) << 24;
}

// The pixel rules of one pixel i: depth-test result `pass`, DISP3DCNT d3
// and the alpha-test reference.
inline void vc_plot_rules(const VC_PlotPlanes &f, u32 i, u32 attr, u32 d3, u32 aref, u32 depth, u32 color, int edge,
                          int pass) {
  u32 a = (color >> 24) & 31;
  if (((attr >> 16) & 31) == 0) a = 31;
  if (a == 0) return;
  if ((d3 & 4) && a <= aref) return;
  const u32 mode = (attr >> 4) & 3, id = (attr >> 24) & 63;
  const auto translucent = [&](bool mayBlend) {
    if ((f.flags[i] & VC_F3_TRANS) && f.trans_id[i] == id) return;
    const u32 nc = (color & 0xFFFFFF) | a << 24;
    if (mayBlend && (d3 & 8) && (f.color[i] >> 24) & 31) f.color[i] = vc_blend_px(f.color[i], nc, a);
    else f.color[i] = nc;
    if (!(attr & 0x8000)) f.flags[i] &= (u8)~VC_F3_FOG;
    f.flags[i] |= VC_F3_TRANS | VC_F3_WRITTEN;
    f.trans_id[i] = (u8)id;
    if (attr & 0x800) f.depth[i] = depth;
  };
  if (mode != 3) {
    if (!pass) return;
    if (a == 31) {
      f.color[i] = (color & 0xFFFFFF) | 31u << 24;
      f.depth[i] = depth;
      f.opaque_id[i] = (u8)id;
      f.trans_id[i] = 255;
      f.flags[i] = (u8)((f.flags[i] & VC_F3_STENCIL) | VC_F3_WRITTEN | ((attr & 0x8000) ? VC_F3_FOG : 0) |
                        (edge ? VC_F3_EDGE : 0));
      return;
    }
    translucent(true);
    return;
  }
  if (id == 0) {
    if (!pass) f.flags[i] |= VC_F3_STENCIL;
    return;
  }
  const bool had = f.flags[i] & VC_F3_STENCIL;
  f.flags[i] &= (u8)~VC_F3_STENCIL;
  if (!had || !pass) return;
  const u32 cur = (f.flags[i] & VC_F3_TRANS) ? f.trans_id[i] : f.opaque_id[i];
  if (cur == id) return;
  translucent(a < 31);
}

// Fog of one pixel: colour F and alpha Fa mixed in by density b (0-128).
inline u32 vc_fog_mix(u32 o, u32 F, u32 Fa, u32 b, bool alphaOnly) {
  u32 r = o & 0xFFFFFF;
  if (!alphaOnly) r = vcreg::mix6(F, o, b, 128 - b, 0, 7);
  const u32 a = (Fa * b + ((o >> 24) & 31) * (128 - b)) >> 7;
  return r | a << 24;
}

// Edge anti-aliasing of one pixel: its colour over the one behind, weight g.
inline u32 vc_aa_mix(u32 own, u32 behind, u32 g) {
  const u32 ba = (behind >> 24) & 31;
  if (!ba) return (own & 0xFFFFFF) | g << 24;
  const u32 r = vcreg::mix6(own, behind, g + 1, 31 - g, 0, 5);
  return r | (ba > g ? ba : g) << 24;
}

// A started task: done flag and, with the pool off, its own thread.
struct vcore_task {
  s32 done;
  void *thread;
};

extern "C" {
extern s32 vc_threads;
extern double vc_stage_ns[8];
extern double vc_nwall_ns[5];
extern s32 vc_bands;
extern u8 bands_env_set;

// Geometry.
void vc_gx_command(vcore *ctx, u32 cmd, const u32 *params, int count);
void vc_mtx_reset(vcore *ctx);
s32 *vc_mtx_clip(vcore *ctx);
s32 *vc_mtx_pos(vcore *ctx);
s32 *vc_mtx_vec(vcore *ctx);
s32 *vc_mtx_tex(vcore *ctx);
s32 *vc_mtx_proj(vcore *ctx);
void vc_mtx_apply(const s32 *m, const s32 *v, s32 *r);
void mtx_mul(const s32 *a, const s32 *b, s32 *r);
void vc_cmd_mtx(vcore *ctx, u32 cmd, const u32 *params, int count);
void vc_light_reset(vcore *ctx);
void vc_cmd_light(vcore *ctx, u32 cmd, const u32 *params, int count);
void vc_cmd_vtx(vcore *ctx, u32 cmd, const u32 *params, int count);
void vc_vertex_attrs(vcore *ctx, const s32 *pos, VC_VertexRec *rec);
void vc_poly_reset(vcore *ctx);
void vc_cmd_poly(vcore *ctx, u32 cmd, const u32 *params, int count);
int vc_p14_facing(const VC_Vertex *a, const VC_Vertex *b, const VC_Vertex *c);
int vc_p14_clip(const VC_Vertex *in, int count, int far, VC_Vertex *out);
void vc_p14_viewport(VC_VertexRec *rec, u32 x1, u32 y1, u32 x2, u32 y2);
void vc_assemble(vcore *ctx, const VC_VertexRec *rec);
// A deferred normal's lighting done now (see geoDry).
void vc_geo_settle(vcore *ctx);
// The walk of geoDry from the state the resets leave up to the first swap,
// whose index it returns; at_begin sees the state before each begin.
u32 vc_geo_dry(vcore *ctx, void (*at_begin)(void *, vcore *, u32), void *arg);
// The frame's words up to the first swap decoded in parts on the band pool
// and their lists joined, as one pass would make them; the index of the
// command the caller goes on from (0 when it was not split).
u32 vc_geo_split(vcore *ctx);

// Textures.
void vc_tex_ctx_init(VC_TexCtx *t, const vcore *ctx, const VC_Poly *poly);
u32 vc_tex_sample_c(VC_TexCtx *t, s32 s, s32 tt);
u32 tex_sample_slow(const vcore *ctx, const VC_Poly *poly, s32 s, s32 t);
u32 vc_tex_sample(const vcore *ctx, const VC_Poly *poly, s32 s, s32 t);
u32 rgb555_to_px(u32 c, u32 alpha);
u32 vc_tex_blend(const vcore *ctx, const VC_Poly *poly, u32 v, u32 t);
u32 vc_toon_blend(const vcore *ctx, const VC_Poly *poly, u32 v, u32 t);

// The native rasteriser.
void vc_raster_band(vcore *ctx, const VC_Poly *poly, int a, int b);
// The same with the polygon's span polygon already built (vc_span_poly's
// result `res`): it does not depend on the band.
void vc_raster_band_sp(vcore *ctx, const VC_Poly *poly, const VC_SpanPoly *sp, int res, int a, int b);
void vc_raster_poly(vcore *ctx, const VC_Poly *poly);
int vc_3d_depth_test(const vcore *ctx, const VC_Poly *poly, int x, int y, u32 depth);
void vc_p18_plot(vcore *ctx, const VC_Poly *poly, int x, int y, u32 depth, u32 color, int edge, int pass);

// Swap, clear, fog and post.
void vc_cmd_swap(vcore *ctx, const u32 *params, int present);
void sort_by_y(const VC_Poly *polys, u16 *idx, u32 count);
int vc_p18_is_translucent(const u8 *io, const VC_Poly *poly);
void vc_3d_clear(vcore *ctx);
void vc_3d_clear_rows(vcore *ctx, int a, int b);
int vc_p19_fog_density(const vcore *ctx, u32 depth15);
void vc_3d_post(vcore *ctx);
void vc_3d_post_rows(vcore *ctx, int pass, int a, int b, u8 *marked, u32 *copy);

// The frame.
void vc_3d_frame(vcore *ctx);
int geometry_stream(vcore *ctx);
void raster_all(vcore *ctx);
void clear_raster_all(vcore *ctx, int clear);
void post_all(vcore *ctx);
// The post pass with the lines of 2D step `mode` (see lines_2d; -1 none)
// drawn by the same strips after their rows' last pass, `before` called
// ahead of that pass, and with `place` both pictures' rows put on the
// screens after the lines; 1 when the lines were drawn (and placed).
int post_lines(vcore *ctx, int mode, void (*before)(void *), void *arg, int place);
// Rows [a, b) of both pictures onto the screens, engine A's on the one the
// power register puts it on.
void vc_place_rows(vcore *ctx, int a, int b);
// The 3D frame, then as post_lines; 1 when the lines were drawn.
int vc_3d_frame_lines(vcore *ctx, int mode, void (*before)(void *), void *arg);
int lines_2d(vcore *ctx, int mode);
vc_pool *pool_get(vcore *ctx, int n);
void pool_free(vc_pool *pool);
vc_pool *rows_n(vcore *ctx, u32 kind);
void picture_n(vcore *ctx, int screen);
int vc_band_count(int nx, int n);
int vc_pool_threads(const vc_pool *pool);
const s32 *vc_pool_bounds(const vc_pool *pool, int *strips);
void vc_pool_run(vc_pool *pool, s32 pass);
s32 *vc_pool_plan(vc_pool *pool, vcore *ctx, u32 kind, int strips);
// fn(ctx, arg, i) for i in [0, n) across the pool (n at most 32).
void vc_pool_each(vc_pool *pool, vcore *ctx, int n, void (*fn)(vcore *, void *, int), void *arg);
// The pool's i-th spare context (0 <= i < 16), made zeroed on first use.
vcore *vc_pool_spare(vc_pool *pool, int i);
// The raster's rows of polygons [from, to) found ahead by part `part` of
// the geometry (part < 16), and the parts that found them all; the raster
// uses them once, unless the lists were reset or have grown since.
void vc_pool_rows_part(vc_pool *pool, const vcore *ctx, u32 from, u32 to, int part);
void vc_pool_rows_found(vc_pool *pool, int parts, vcore *ctx);
void frame_3d_n(vcore *ctx, int native);
void render_engine(vcore *ctx, int engine, vc_line *lb);

// Task workers.
int vcore_task_start(vcore_task *t, void *(*fn)(void *), void *arg);
int vcore_task_done(vcore_task *t);
void vcore_task_join(vcore_task *t);
void vcore_task_forked(void);

// In-between hooks.
int vc_ip_reset(vcore *ctx);
void vc_ip_tag(vcore *ctx, const u32 *words);
void vc_ip_begin(vcore *ctx);
void vc_ip_vertex(vcore *ctx, VC_VertexRec *v);
u32 vc_ip_end(vcore *ctx);
void vc_ip_tape_op(vcore *ctx, u32 op, u8 arg, u32 value);
void vc_ip_tape_vtx(vcore *ctx, const VC_VertexRec *v);
void vc_ip_draw_kept(vcore *ctx, int position);
int vc_ip_tags_on(void);

// The N x path's entry points that the drivers call.
int vc_n_begin(vcore *ctx);
void vc_n_none(vcore *ctx);
void vc_n_plan(vcore *ctx);
// vc_n_plan in parts: the polygons of part `part` of `parts`, each part on
// its own processor, then the frame's end of the plan once all are done.
void vc_n_plan_part(vcore *ctx, int part, int parts);
void vc_n_plan_end(vcore *ctx);
void vc_n_plan_strips(vcore *ctx, int strips, s32 *bounds);
// The same with `rowCost` for each row besides its polygons' (1 above).
void vc_n_plan_strips_row(vcore *ctx, int strips, s32 *bounds, s64 rowCost);
void vc_n_clear(vcore *ctx);
void vc_n_clear_rows(vcore *ctx, int a, int b);
void vc_n_raster_rows(vcore *ctx, int a, int b);
int vc_n_post_begin(vcore *ctx);
void vc_n_post(vcore *ctx);
void vc_n_post_rows(vcore *ctx, int pass, int a, int b);
void vc_n_picture_rows(vcore *ctx, int screen, int a, int b);
vc_nframe *vc_n_picture_from_screens(vcore *ctx);
vc_nframe *vc_n_picture_done(vcore *ctx);
void nframe_free(vc_nframe *f);

// Scale, anti-aliasing and options of the N x path.
void vcore_set_scale(vcore *ctx, int scale);
void vcore_set_aa(vcore *ctx, int aa);
int vcore_get_scale(const vcore *ctx);
int vcore_get_aa(const vcore *ctx);
int vcore_aa_limit(int scale, int aa);
void vcore_set_options(vcore *ctx, int dotFine, int lineThin, int edgeFine);
void vcore_set_filter(vcore *ctx, int on);
void vcore_set_edge_aa(vcore *ctx, int on);
const u32 *vcore_picture(vcore *ctx, int *width, int *height);
const u32 *vcore_layer_n(vcore *ctx, int *width, int *height);
int vc_npath_env(void);

// The N x rasteriser's pieces.
struct VC_NShade;
void span_pixels_n(VC_NShade *st, const VC_SpanRow *row, int m, int y, const VC_SpanRow *shadeRow);
void put_n(VC_NShade *st, int x, int y, u32 depth, u32 color, int edge, int cov);
u32 shade_n(VC_NShade *st, const VC_Attr *a, u32 alpha);

// 1 when one engine's 2D input is the same in both states (a's views mapped).
int vc_2d_same(const vcore *a, const vcore *b, int engine);
}
