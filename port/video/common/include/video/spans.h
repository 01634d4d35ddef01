// A polygon of the frame record as row spans: its edges, each row's covered
// runs and the attributes at their ends. Both renderers draw from these.
#pragma once
#include <cmath>

#include "video/frame.h"

// Screen coordinates the geometry hands on stay within this many pixels of
// the origin; real geometry stays far inside.
constexpr s64 VC_SCREEN_LIMIT = 4096;

// std::floor without the long instruction sequence the baseline target
// compiles it to: below 2^52 the truncation is exact, and one more than the
// floor when it rounded a negative value up. Other values (huge, infinite,
// not a number) go to std::floor. A zero result may lose a minus sign,
// which no caller sees.
inline double vc_floor(double v) {
  if (!(v > -4503599627370496.0 && v < 4503599627370496.0)) return std::floor(v);
  const double t = (double)(s64)v;
  return t > v ? t - 1 : t;
}

struct VC_Edge {
  s32 x0, y0, x1, y1, dx, dy, top, bottom;
};
struct VC_Attr {
  double w, depth, r, g, b, s, t;
};
struct VC_SpanPoly {
  s32 count, edgeCount;
  s32 W, H;
  s32 wire, wholeEdge, aa;
  s32 ymin, ymax, lastRow;
  s32 xmin, xmax;
  s32 flatBottom;
  s32 x[10], y[10];
  VC_Attr attr[10];
  VC_Edge edge[10];
};
struct VC_AaWindow {
  s32 first, last, lo, hi, cov, shift;
};
struct VC_SpanRow {
  s32 y;
  u32 flags;
  s32 xs, xe, dxs, dxe;
  s32 den_f, den_z;
  s32 lastCol;
  s32 Llo, Lhi, Rlo, Rhi;
  s32 lx0, ly0, ldx, ldy, rx0, ry0, rdx, rdy;
  s32 left, right;
  VC_AaWindow lw, rw;
  s32 runCount;
  s32 run[12][2];
  VC_Attr L, R;
};
enum : u32 {
  VC_ROW_WIRE = 1,
  VC_ROW_AA = 2,
  VC_ROW_ALLEDGE = 4,
  VC_ROW_LWIN = 8,
  VC_ROW_RWIN = 0x10,
  VC_ROW_LVERT = 0x20,
};

extern "C" {
int vc_span_poly(VC_SpanPoly *sp, const vc_frame *frame, const VC_Poly *poly, const s32 *xs, const s32 *ys, int W,
                 int H);
int vc_span_row(const VC_SpanPoly *sp, int y, VC_SpanRow *row);
int vc_span_dot_visible(const vc_frame *frame, const VC_Poly *poly);
int vc_span_aa_cov(s32 x0, s32 y0, s32 dx, s32 dy, int y, int left, const VC_AaWindow *win, int x);
int vc_span_t_edge_span(const VC_Edge *e, int y, s32 *lo, s32 *hi, s32 *rd);
s32 vc_span_t_xmajor_q(const VC_Edge *e, int k);
int vc_span_t_aa_edge(const VC_Edge *e, int y, int left, VC_AaWindow *win);
int vc_span_t_aa_covx(const VC_Edge *e, int k, int x, int left);
void vc_span_t_edge_mid(const VC_Edge *e, int y, s64 *num, s64 *den);
int vc_span_bits(void);
// A vertex on the grid at scale s through the VIEWPORT (s = 1: its screen
// position); 1 when a polygon's 1x vertices lie on one line.
void vc_scaled_pos(const VC_Vertex *v, u32 viewport, int s, s32 *x, s32 *y);
int vc_collinear(const vc_frame *frame, const VC_Poly *poly);
}
