// 3D at N times the handheld's size: the scale settings, the N x frame
// record, the per-polygon plan, cost-balanced strips, the clear, and the
// picture of both screens at the output scale d = N / k.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "vcore/vcore3d.h"

namespace {

using vcreg::reg16;
using vcreg::reg32;

// Widens a 15-bit depth to 24 bits. The top value gets its low nine bits filled, so 0x7FFF becomes
// 0xFFFFFF rather than 0xFFFE00 and stays the farthest depth.
inline u32 expand(u32 d) { return d * 0x200 + (d == 0x7FFF ? 0x1FF : 0); }

// Rounds a request down to a supported 1, 2 or 4 samples per side, so 3 becomes 2.
int aa_of(int aa) { return aa >= 4 ? 4 : aa >= 2 ? 2 : 1; }

// Derives N and k afresh from the two stored requests, so the setters may be called in either
// order. A request of scale 3 with 4 samples gives k = 2 and N = 6, since 12 would pass the limit
// of 8.
void apply_scale(vcore *c) {
  const int s = c->reqScale < 1 ? 1 : c->reqScale > 8 ? 8 : c->reqScale;
  const int k = vcore_aa_limit(s, c->reqAa);
  const int N = s * k;
  if (N == c->nFactor && k == c->nAa) return;
  c->nFactor = N;
  c->nAa = k;
  // Only the frame no longer needed at 1x is dropped here. A frame of another size stays until
  // vc_n_begin sees the mismatch and replaces it.
  if (N < 2 && !c->forceN && !vc_npath_env()) {
    nframe_free(c->nframe);
    c->nframe = nullptr;
  }
}

// Allocates the record and its planes, or returns nullptr. For N = 4 and k = 2 the layer is 1024 x
// 768 samples, d is 2, and the picture is 512 x 768 pixels with both screens stacked. The aa and
// fog buffers stay null until vc_n_post_begin needs them.
vc_nframe *nframe_new(int N, int k) {
  vc_nframe *f = (vc_nframe *)calloc(1, sizeof(vc_nframe));
  if (!f) return nullptr;
  f->N = N, f->k = k, f->d = N / k;
  f->W = 256 * N, f->H = 192 * N;
  f->picW = 256 * f->d, f->screenH = 192 * f->d;
  f->count = (u32)(f->W * f->H);
  const size_t n = f->count;
  f->color = (u32 *)calloc(n, 4);
  f->depth = (u32 *)calloc(n, 4);
  f->out = (u32 *)calloc(n, 4);
  f->opaque_id = (u8 *)calloc(n, 1);
  f->trans_id = (u8 *)calloc(n, 1);
  f->flags = (u8 *)calloc(n, 1);
  f->cov = (u8 *)calloc(n, 1);
  f->marked = (u8 *)calloc(n, 1);
  f->thick = (u8 *)calloc(n, 1);
  f->weight = (u8 *)calloc(n, 1);
  f->plans = (VC_NPlan *)calloc(VC_MAX_POLYGONS, sizeof(VC_NPlan));
  f->picture = (u32 *)calloc((size_t)f->picW * (size_t)(2 * f->screenH), 4);
  // The record was zeroed, so planes that failed to allocate are null and nframe_free can release
  // a half-built frame.
  if (!f->color || !f->depth || !f->out || !f->opaque_id || !f->trans_id || !f->flags || !f->cov || !f->marked ||
      !f->thick || !f->weight || !f->plans || !f->picture) {
    nframe_free(f);
    return nullptr;
  }
  return f;
}

// Plans a square block, leaving the plan's kind as it was when the corner lies outside the frame.
// With whole set, a block that would cross the right or bottom border is dropped too, otherwise it
// is clipped later.
void set_block(VC_NPlan &r, s32 x, s32 y, s32 size, s32 W, s32 H, bool whole) {
  if (x < 0 || y < 0 || x >= W || y >= H) return;
  if (whole && (x + size > W || y + size > H)) return;
  r.kind = 3, r.bx = x, r.by = y, r.bsize = size;
}

// Decides how one polygon is drawn: kind 0 is skipped, 1 is spanned directly on the N x grid, 2 is
// spanned on a coarser grid and widened m x m, and 3 is a solid block. It spans the polygon at 1x
// first, and that result picks the branch.
void plan_one(vcore *c, vc_nframe *f, const VC_Poly &p, VC_NPlan &r) {
  r.kind = 0;
  if (p.count == 0 || p.count > 10) return;
  const u32 pa = (p.polyAttr >> 16) & 31;
  // Alpha 0 selects wireframe, which is drawn opaque. The raw value in pa still tells the wire
  // case apart further down.
  r.alpha = pa ? (s32)pa : 31;
  const int N = f->N, k = f->k;
  const int res = vc_span_poly(&r.sp, c, &p, nullptr, nullptr, VC_W, VC_H);
  if (!res) return;
  const VC_Vertex &v0 = c->vertices[p.vtx[0] % VC_MAX_VERTICES];
  if (res == 2) {
    if (!vc_span_dot_visible(c, &p)) return;
    // A fine dot covers one output pixel, which is k x k samples. With N = 8 and k = 2 its
    // position is worked out at scale 4 and then doubled, giving a 2 x 2 block.
    if (N > 1 && c->dotFine) {
      const int s = N / k;
      s32 x, y;
      vc_scaled_pos(&v0, p.viewport, s, &x, &y);
      set_block(r, x * k, y * k, k, f->W, f->H, k > 1);
    } else if (r.sp.x[0] >= 0 && r.sp.y[0] >= 0 && r.sp.x[0] < (s32)VC_W && r.sp.y[0] < (s32)VC_H) {
      // A coarse dot keeps its 1x position and fills the N x N samples of that handheld pixel.
      set_block(r, N * r.sp.x[0], N * r.sp.y[0], N, f->W, f->H, false);
    }
  } else if (N == 1) {
    r.kind = 1, r.m = 1;
  } else {
    const bool wire = pa == 0;
    const bool line = !wire && vc_collinear(c, &p);
    // Lines and wires keep the 1x span already in r.sp and are widened by N, so they look as thick
    // as on the handheld.
    if ((line || wire) && !c->lineThin) {
      r.kind = 2, r.m = N;
    } else {
      // Thin lines are spanned at the output scale and widened by k, making them one output pixel
      // thick. Filled polygons use v = 1 and are spanned on the full grid. For N = 4 and k = 2 a
      // line is spanned on 512 x 384.
      const int v = (line || wire) ? k : 1, s = N / v;
      s32 xs[10], ys[10];
      for (int i = 0; i < p.count; i++)
        vc_scaled_pos(&c->vertices[p.vtx[i] % VC_MAX_VERTICES], p.viewport, s, &xs[i], &ys[i]);
      // This overwrites the 1x span in r.sp. A result of 0 leaves kind at 0, and a polygon that
      // shrinks to a dot on this grid becomes a block of v samples.
      const int rs = vc_span_poly(&r.sp, c, &p, xs, ys, f->W / v, f->H / v);
      if (rs == 1) r.kind = v > 1 ? 2 : 1, r.m = v;
      else if (rs == 2) set_block(r, v * r.sp.x[0], v * r.sp.y[0], v, f->W, f->H, false);
    }
  }
  // The box is kept in N x samples and clipped to the frame, with lastRow inclusive and xEnd
  // exclusive. For m = 4, a last grid row of 10 ends at sample row 43.
  if (r.kind == 1 || r.kind == 2) {
    const s32 m = r.m;
    const s32 last = r.sp.lastRow + 1 < r.sp.H ? r.sp.lastRow + 1 : r.sp.H;
    r.firstRow = m * (r.sp.ymin > 0 ? r.sp.ymin : 0);
    r.lastRow = m * last - 1 < f->H - 1 ? m * last - 1 : f->H - 1;
    r.xStart = m * r.sp.xmin > 0 ? m * r.sp.xmin : 0;
    r.xEnd = m * (r.sp.xmax + 1) < f->W ? m * (r.sp.xmax + 1) : f->W;
  } else if (r.kind == 3) {
    r.firstRow = r.by;
    r.lastRow = (r.by + r.bsize < f->H ? r.by + r.bsize : f->H) - 1;
    r.xStart = r.bx > 0 ? r.bx : 0;
    r.xEnd = r.bx + r.bsize < f->W ? r.bx + r.bsize : f->W;
  }
  // An empty row range turns the plan off, so the strip costs and the rasteriser both skip it.
  if (r.kind && r.lastRow < r.firstRow) r.kind = 0;
}

// Expands 6-bit channels to 8 bits by repeating their top two bits at the bottom: 63 becomes 255
// and 32 becomes 130. The mask removes bits shifted in from the neighbouring channel, and the
// alpha is forced opaque.
inline u32 to_rgba(u32 c) {
  const u32 q = c & 0x3F3F3F;
  return q << 2 | ((q >> 4) & 0x030303) | 0xFF000000u;
}

// One 1x row of 6-bit pixels widened to d rows of d x d blocks; the block
// width is a constant of each copy, so its stores unroll.
template <int D> void widen_first(const u32 *src, u32 *dst) {
  for (u32 x = 0; x < VC_W; x++) {
    const u32 v = to_rgba(src[x]);
    for (int b = 0; b < D; b++) dst[x * D + b] = v;
  }
}

// Widens the first output row from the source, then copies it d - 1 times. The stride is in pixels
// and equals 256 d here, so each copy moves one whole picture row.
void widen_row(const u32 *src, u32 *dst, int d, int stride) {
  switch (d) {
  case 1: widen_first<1>(src, dst); return;
  case 2: widen_first<2>(src, dst); break;
  case 3: widen_first<3>(src, dst); break;
  case 4: widen_first<4>(src, dst); break;
  case 5: widen_first<5>(src, dst); break;
  case 6: widen_first<6>(src, dst); break;
  case 7: widen_first<7>(src, dst); break;
  default: widen_first<8>(src, dst); break;
  }
  for (int a = 1; a < d; a++) memcpy(dst + (size_t)a * stride, dst, (size_t)stride * 4);
}

// The output 3D row (256 d pixels) of output row `row`: samples averaged.
void out_row(const vc_nframe *f, int row, u32 *dst) {
  const int k = f->k;
  if (k == 1) {
    memcpy(dst, f->out + (size_t)row * f->W, (size_t)f->W * 4);
    return;
  }
  // The shift divides by k x k: 2 for four samples and 4 for sixteen.
  const int sh = k == 2 ? 2 : 4, kk = k * k;
  for (int x = 0; x < f->picW; x++) {
    const u32 *s0 = f->out + (size_t)row * k * f->W + (size_t)x * k;
    const u32 first = s0[0];
    bool same = true;
    for (int j = 0; j < k && same; j++)
      for (int i = 0; i < k; i++)
        if (s0[(size_t)j * f->W + i] != first) {
          same = false;
          break;
        }
    // A uniform block is copied as it is, which skips the divisions and leaves its colour and
    // alpha exact.
    if (same) {
      dst[x] = first;
      continue;
    }
    // Colours are weighted by alpha so that empty samples do not darken an edge. Two samples of
    // red 63 at alpha 31 beside two empty ones give D = 62, red 63 and alpha (62 + 2) >> 2 = 16.
    u32 D = 0, ch[3] = {0, 0, 0};
    for (int j = 0; j < k; j++)
      for (int i = 0; i < k; i++) {
        const u32 v = s0[(size_t)j * f->W + i], a = (v >> 24) & 31;
        D += a;
        for (int q = 0; q < 3; q++) ch[q] += ((v >> (8 * q)) & 63) * a;
      }
    // With no alpha in the block the pixel is empty, and the division by D below must not be
    // reached.
    if (!D) {
      dst[x] = 0;
      continue;
    }
    u32 r = 0;
    for (int q = 0; q < 3; q++) r |= ((ch[q] + D / 2) / D) << (8 * q);
    dst[x] = r | ((D + (u32)kk / 2) >> sh) << 24;
  }
}

} // namespace

extern "C" {

void vcore_set_scale(vcore *c, int scale) {
  c->reqScale = scale;
  apply_scale(c);
}

void vcore_set_aa(vcore *c, int aa) {
  c->reqAa = aa;
  apply_scale(c);
}

// Recovers the output scale from the total factor: N = 6 with k = 2 reports 3. A factor not yet
// set reports 1.
int vcore_get_scale(const vcore *c) { return c->nFactor <= 0 ? 1 : c->nFactor / (c->nAa > 1 ? c->nAa : 1); }

int vcore_get_aa(const vcore *c) { return c->nAa > 1 ? c->nAa : 1; }

// Halves the sample count until scale times k fits in 8. Scale 3 with 4 samples gives 2, and scale
// 5 with 4 samples gives 1.
int vcore_aa_limit(int scale, int aa) {
  const int s = scale < 2 ? 1 : scale > 8 ? 8 : scale;
  int k = aa_of(aa);
  while (k > 1 && s * k > 8) k /= 2;
  return k;
}

void vcore_set_options(vcore *c, int dotFine, int lineThin, int edgeFine) {
  c->dotFine = dotFine != 0;
  c->lineThin = lineThin != 0;
  c->edgeFine = edgeFine != 0;
}

void vcore_set_filter(vcore *c, int on) { c->texFilter = on != 0; }

void vcore_set_edge_aa(vcore *c, int on) { c->edgeAa = on != 0; }

// Accepts null and partly built frames. Pointers handed out by vcore_picture and vcore_layer_n
// point into this memory and end with it.
void nframe_free(vc_nframe *f) {
  if (!f) return;
  free(f->color);
  free(f->depth);
  free(f->out);
  free(f->aa);
  free(f->opaque_id);
  free(f->trans_id);
  free(f->flags);
  free(f->cov);
  free(f->marked);
  free(f->thick);
  free(f->weight);
  free(f->plans);
  free(f->picture);
  free(f->fog);
  free(f);
}

// Readies a frame for the current factors and returns 0 if memory runs out, with c->nframe left
// null. A matching frame is reused with its old pixels and fog table, and only its valid flags are
// reset, so the caller must still clear the layer.
int vc_n_begin(vcore *c) {
  const int N = c->nFactor < 1 ? 1 : c->nFactor > 8 ? 8 : c->nFactor;
  // A sample count that does not divide N falls back to 1, because d = N / k has to be exact.
  const int k = c->nAa > 0 && N % c->nAa == 0 ? c->nAa : 1;
  vc_nframe *f = c->nframe;
  if (f && f->N == N && f->k == k) {
    f->pictureValid = 0;
    f->layerValid = 0;
    return 1;
  }
  nframe_free(f);
  c->nframe = nframe_new(N, k);
  return c->nframe != nullptr;
}

// Makes the layer fully transparent and marks it valid, without planning or drawing.
void vc_n_none(vcore *c) {
  vc_nframe *f = c->nframe;
  if (!f) return;
  memset(f->out, 0, (size_t)f->count * 4);
  f->layerValid = 1;
}

void vc_n_plan(vcore *c) {
  vc_n_plan_part(c, 0, 1);
  vc_n_plan_end(c);
}

// Plans one contiguous share of the draw order and writes only that share's records. With 10
// polygons in 4 parts the ranges are 0-2, 2-5, 5-7 and 7-10, ends exclusive, so they meet without
// gap or overlap.
void vc_n_plan_part(vcore *c, int part, int parts) {
  vc_nframe *f = c->nframe;
  if (!f || parts < 1) return;
  const u32 n = c->polygonCount < VC_MAX_POLYGONS ? c->polygonCount : VC_MAX_POLYGONS;
  const u32 from = (u32)((u64)n * (u32)part / (u32)parts), to = (u32)((u64)n * (u32)(part + 1) / (u32)parts);
  for (u32 i = from; i < to; i++) {
    VC_NPlan &r = f->plans[i];
    // Plans are indexed by position in the draw order, not by polygon number. The rasteriser reads
    // c->order the same way, so the order must not change between the two.
    const u16 k = c->order[i];
    r.kind = 0;
    if (k < c->polygonCount) plan_one(c, f, c->polygons[k], r);
  }
}

// Switches off the records past the polygon count, which may hold an earlier frame's plans, and
// latches the display control and alpha reference that rasterising and the post pass use. It has
// to run before both.
void vc_n_plan_end(vcore *c) {
  vc_nframe *f = c->nframe;
  if (!f) return;
  const u32 n = c->polygonCount < VC_MAX_POLYGONS ? c->polygonCount : VC_MAX_POLYGONS;
  for (u32 i = n; i < VC_MAX_POLYGONS; i++) f->plans[i].kind = 0;
  f->layerValid = 1;
  f->disp3d = reg16(c, 0, 0x60) & 0xFF;
  f->alphaRef = reg16(c, 0, 0x340) & 31;
}

void vc_n_plan_strips(vcore *c, int S, s32 *bound) { vc_n_plan_strips_row(c, S, bound, 1); }

// Splits the rows into S strips of similar estimated cost. The array needs S + 1 entries, and
// strip j covers bound[j] up to but not including bound[j + 1].
void vc_n_plan_strips_row(vcore *c, int S, s32 *bound, s64 rowCost) {
  const vc_nframe *f = c->nframe;
  const int H = f ? f->H : (c->nFactor > 1 ? c->nFactor : 1) * (int)VC_H;
  if (S < 1) return;
  bound[0] = 0;
  bound[S] = H;
  // Without a frame or memory the strips simply get equal heights. The extra entry takes the
  // subtraction for a record that ends on the last row.
  std::unique_ptr<s64[]> cost(f ? new (std::nothrow) s64[(size_t)H + 1] : nullptr);
  if (!cost) {
    for (int j = 1; j < S; j++) bound[j] = (s32)((s64)j * H / S);
    return;
  }
  // Each record's row cost added over its rows through a difference table.
  for (int r = 0; r <= H; r++) cost[r] = 0;
  const u32 n = c->polygonCount < VC_MAX_POLYGONS ? c->polygonCount : VC_MAX_POLYGONS;
  for (u32 i = 0; i < n; i++) {
    const VC_NPlan &p = f->plans[i];
    if (!p.kind) continue;
    // A row of a record costs a fixed 6 plus half its width in samples.
    const s64 w = p.xEnd > p.xStart ? 6 + (p.xEnd - p.xStart) / 2 : 6;
    const int a = p.firstRow < 0 ? 0 : p.firstRow, b = p.lastRow >= H ? H - 1 : p.lastRow;
    if (b < a) continue;
    // A record of cost 10 on rows 2 to 4 adds 10 at row 2 and takes it off at row 5, so the
    // running sum below is 10 on just those rows.
    cost[a] += w;
    cost[b + 1] -= w;
  }
  s64 run = 0, total = 0;
  for (int r = 0; r < H; r++) {
    run += cost[r];
    cost[r] = run + rowCost;
    total += cost[r];
  }
  // With supersampling a strip starts on a block's first row: a block's
  // colour is shaded once, at its first covered row.
  const int k = f->k > 1 ? f->k : 1;
  int r = 0;
  s64 acc = 0;
  for (int j = 1; j < S; j++) {
    if (r < bound[j - 1]) r = bound[j - 1];
    // acc holds the cost of rows before r.
    while (r < H && (acc + cost[r]) * S <= (s64)j * total) acc += cost[r++];
    // Rounds down to a block's first row, so with k = 2 row 37 becomes 36. Bounds never go
    // backwards, but two may be equal, which makes an empty strip.
    bound[j] = r - r % k > bound[j - 1] ? r - r % k : bound[j - 1];
  }
}

// Resets the planes for rows a to b, b exclusive, clamped to the frame. It leaves the outline
// planes alone, since stage_marks resets those.
void vc_n_clear_rows(vcore *c, int a, int b) {
  vc_nframe *f = c->nframe;
  if (!f) return;
  if (a < 0) a = 0;
  if (b > f->H) b = f->H;
  if (b <= a) return;
  const u32 cc = reg32(c, 0, 0x350);
  const u8 id = (cc >> 24) & 63;
  const size_t W = (size_t)f->W, from = (size_t)a * W, n = (size_t)(b - a) * W;
  memset(f->opaque_id + from, id, n);
  memset(f->trans_id + from, 255, n);
  memset(f->cov + from, 0, n);
  // With bit 14 clear the rear plane is one colour and depth. Otherwise both are read per pixel
  // from texture memory.
  if (!(reg16(c, 0, 0x60) & 0x4000)) {
    const u32 col = rgb555_to_px(cc & 0x7FFF, (cc >> 16) & 31);
    const u32 cd = expand(reg16(c, 0, 0x354) & 0x7FFF);
    for (size_t i = from; i < from + n; i++) {
      f->color[i] = f->out[i] = col;
      f->depth[i] = cd;
    }
    memset(f->flags + from, (cc & 0x8000) ? VC_F3_FOG : 0, n);
    return;
  }
  const u16 off = reg16(c, 0, 0x356);
  const u32 xo = off & 0xFF, yo = off >> 8;
  const vc_vram_view *v = &c->views[VC_VIEW_TEX];
  const int N = f->N;
  for (int r = a; r < b; r++) {
    const u32 y = (u32)(r / N);
    for (int x = 0; x < f->W; x++) {
      // The offsets scroll the 256 x 256 bitmap with wraparound. Dividing by N repeats each entry
      // over N x N samples, and entries are two bytes, hence the final doubling.
      const u32 o = (((y + yo) & 255) * 256 + (((u32)(x / N) + xo) & 255)) * 2;
      const u16 cv = v->pages ? vcreg::v16(v, 0x40000 + o) : 0;
      const u16 dv = v->pages ? vcreg::v16(v, 0x60000 + o) : 0;
      const size_t i = (size_t)r * W + (size_t)x;
      // Bit 15 of the colour entry means opaque, and without it the sample is fully empty. In the
      // depth entry the same bit enables fog.
      f->color[i] = f->out[i] = (cv & 0x8000) ? rgb555_to_px(cv & 0x7FFF, 31) : 0;
      f->depth[i] = expand(dv & 0x7FFF);
      f->flags[i] = (dv & 0x8000) ? VC_F3_FOG : 0;
    }
  }
}

void vc_n_clear(vcore *c) {
  if (c->nframe) vc_n_clear_rows(c, 0, c->nframe->H);
}

// Builds the picture from the finished 1x screens alone, with screen 0 in the upper half and
// screen 1 below it.
vc_nframe *vc_n_picture_from_screens(vcore *c) {
  vc_nframe *f = c->nframe;
  if (!f) return nullptr;
  const int d = f->d;
  for (int s = 0; s < 2; s++)
    for (u32 y = 0; y < VC_H; y++)
      widen_row(c->screen[s] + y * VC_W, f->picture + ((size_t)s * f->screenH + (size_t)y * d) * f->picW, d, f->picW);
  f->pictureValid = 1;
  return f;
}

// Fills the picture for handheld rows a to b. The screen carrying the 3D layer is composed again
// for each of its d x d sub-pixels, while the other is only widened. It does not mark the picture
// valid; vc_n_picture_done does that once the rows are finished.
void vc_n_picture_rows(vcore *c, int screenA, int a, int b) {
  vc_nframe *f = c->nframe;
  if (!f) return;
  const int d = f->d, pw = f->picW;
  const size_t baseA = screenA ? (size_t)f->screenH : 0, baseB = screenA ? 0 : (size_t)f->screenH;
  // The output row, and the 3D layer and composed line of the first
  // sub-pixel and of the current one.
  std::unique_ptr<u32[]> row(new (std::nothrow) u32[(size_t)pw + 4 * VC_W]);
  for (int g = a < 0 ? 0 : a; g < b && g < (int)VC_H; g++) {
    widen_row(c->pic[1] + (size_t)g * VC_W, f->picture + (baseB + (size_t)g * d) * pw, d, pw);
    // Rows without 3D, and rows for which the scratch memory could not be had, fall back to the
    // widened 1x line.
    if (!c->keep[g].has3d || !row) {
      widen_row(c->pic[0] + (size_t)g * VC_W, f->picture + (baseA + (size_t)g * d) * pw, d, pw);
      continue;
    }
    u32 *l3d0 = row.get() + pw, *out0 = l3d0 + VC_W, *l3d = out0 + VC_W, *out = l3d + VC_W;
    const u32 h = vcreg::hreg16(c, 0, VC_REG_BG0HOFS, g) & 0x1FF;
    const u32 mb = vcreg::hreg16(c, 0, VC_REG_MASTER_BRIGHT, g);
    const bool bright = (mb & 31) && (((mb >> 14) & 3) == 1 || ((mb >> 14) & 3) == 2);
    const u32 span = 512u * (u32)d;
    // Every sub-pixel composes the kept line over its own 3D samples; a
    // pixel whose samples match the first sub-pixel's has its output.
    for (int sa = 0; sa < d; sa++) {
      out_row(f, d * g + sa, row.get());
      u32 *dst = f->picture + (baseA + (size_t)d * g + sa) * pw;
      for (int sb = 0; sb < d; sb++) {
        const bool first = sa == 0 && sb == 0;
        u32 *L = first ? l3d0 : l3d, *O = first ? out0 : out;
        // The scroll wraps at 512 handheld pixels, of which only the first 256 hold 3D. With d = 2
        // and h = 500, sampling starts at column 1000, reads empty up to 1023 and wraps to column
        // 0 at m = 12.
        u32 col = ((u32)d * h + (u32)sb) % span;
        for (u32 m = 0; m < VC_W; m++) {
          const u32 p = col < (u32)pw ? row[col] : 0;
          col += (u32)d;
          if (col >= span) col -= span;
          // Empty samples are all reduced to 0, so leftover colour bits cannot make two
          // transparent pixels look different.
          L[m] = (p & 0x1F000000u) ? p : 0;
        }
        // The first sub-pixel is composed in full and fills l3d0 and out0, which the later ones
        // are compared with, so it must come first.
        vc_compose_line_3d(c, g, &c->keep[g], L, first ? nullptr : l3d0, out0, O);
        for (u32 m = 0; m < VC_W; m++) {
          const u32 v = bright ? vc_p10_bright(O[m], mb) : O[m];
          dst[(size_t)d * m + sb] = to_rgba(v);
        }
      }
    }
  }
}

vc_nframe *vc_n_picture_done(vcore *c) {
  if (c->nframe) c->nframe->pictureValid = 1;
  return c->nframe;
}

// Returns null until a picture is complete, and then leaves w and h untouched. The pixels belong
// to the frame and must not be freed by the caller.
const u32 *vcore_picture(vcore *c, int *w, int *h) {
  const vc_nframe *f = c->nframe;
  if (!f || !f->pictureValid || !vc_p21_active(c)) return nullptr;
  if (w) *w = f->picW;
  if (h) *h = 2 * f->screenH;
  return f->picture;
}

// Gives the raw layer at N x, with 6-bit channels and a 5-bit alpha, not the RGBA of the picture.
const u32 *vcore_layer_n(vcore *c, int *w, int *h) {
  const vc_nframe *f = c->nframe;
  if (!f || !f->pictureValid || !f->layerValid) return nullptr;
  if (w) *w = f->W;
  if (h) *h = f->H;
  return f->out;
}

} // extern "C"
