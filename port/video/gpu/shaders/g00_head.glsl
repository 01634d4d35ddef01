// Declarations every pass shares.
#ifndef G_K
#define G_K 1
#endif
#define G_S (G_K * G_K)

layout(std140) uniform GpuU {
  uint uEdgeCol[8];
  uint uFogTab[32];
  vec4 aMetrics;
  int uScale;
  int uSnap;
  int uBandRows;
  uint uDisp3d;
  uint uSwap;
  uint uClearColor;
  uint uClearDepth;
  uint uAlphaRef;
  int uTilesX;
  int uTileW;
  uint uFlat;
  uint uFilter;
  uint uClrOff;
  int uStage;
  uint uFogColor;
  uint uFogOffset;
  uint uEdgeFine;
  int cScale;
  int cScale3d;
  uint cHave3d;
  uint cSmaaOn;
  uint cCompose;
  uint cATop;
  uint cObjOn;
  uint cPrios;
  uint cBld;
  int cEva;
  int cEvb;
  int cEvy;
  uint cBackdrop;
  int cHofs;
  uint cBright;
  int uNFind;
  uint uZero;
  int uFirst;
  int uPart;
  int uN;
  int uR;
  float aLuma;
  uint uHiPrec;
  uint cCapBg;
  int cCapOx;
  int cCapOy;
  int cCapY0;
  int cCapY1;
  uint cCapSer;
  uint uExp;
  uint uPad1;
};

uniform highp usampler2D uPoly;
uniform highp usampler2D uSpan;
uniform highp usampler2D uBand;
uniform highp usampler2D uList;
uniform highp usampler2DArray uSamp;

// Element i of a 1024-wide data texture.
ivec2 g_at(int i) { return ivec2(i & 1023, i >> 10); }

#define PF_FOG 1u
#define PF_EDGE 2u
#define PF_TRANS 4u
#define PF_STENCIL 8u
#define PF_WRITTEN 16u
#define PF_GROWN 32u

#define QF_TRANS 1u
#define QF_FRONT 2u
#define QF_WBUF 4u
#define QF_WIRE 8u
#define QF_WHOLE 16u
#define QF_SPRITE 32u

#define RF_ALLEDGE 1u
#define RF_WIRE 2u
#define RF_AA 4u
#define RF_VLEFT 8u
#define RF_COV0 16u
#define RF_VQH 32u
#define RF_MASK 64u

// The state of one pixel.
struct GPix {
  uvec4 col;  // r6, g6, b6, a5
  uint depth; // 24 bits
  uint oid;   // 6-bit opaque ID
  uint tid;   // 6-bit translucent ID, 255 none
  uint flags;
  uint cov;   // 0 to 31
  uint last;  // all ones: none
};

// One polygon's values at a pixel.
struct GPolyPx {
  int x;
  int row;
  uvec3 vcol; // 6-bit vertex colour
  ivec2 st;   // 12.4, floored
  float w;
  uint depth;
  bool edge;
  uint cov;
};

// Float-float arithmetic (pass S and the perspective shading).
// Every rounding happens as written: the XOR with uZero (always 0) keeps
// the compiler from fusing or reordering.
float nz(float x) { return uintBitsToFloat(floatBitsToUint(x) ^ uZero); }

vec2 two_sum(float a, float b) {
  float s = nz(a + b);
  float bb = nz(s - a);
  return vec2(s, nz(nz(a - nz(s - bb)) + nz(b - bb)));
}
vec2 quick_sum(float a, float b) {
  float s = nz(a + b);
  return vec2(s, nz(b - nz(s - a)));
}
vec2 split(float a) {
  float t = nz(4097.0 * a);
  float h = nz(t - nz(t - a));
  return vec2(h, nz(a - h));
}
vec2 two_prod(float a, float b) {
  float p = nz(a * b);
  vec2 x = split(a), y = split(b);
  float e = nz(nz(nz(nz(x.x * y.x) - p) + nz(x.x * y.y)) + nz(x.y * y.x));
  return vec2(p, nz(e + nz(x.y * y.y)));
}
vec2 ff_add(vec2 a, vec2 b) {
  vec2 s = two_sum(a.x, b.x), t = two_sum(a.y, b.y);
  s = quick_sum(s.x, nz(s.y + t.x));
  return quick_sum(s.x, nz(s.y + t.y));
}
vec2 ff_sub(vec2 a, vec2 b) { return ff_add(a, -b); }
vec2 ff_mul(vec2 a, vec2 b) {
  vec2 p = two_prod(a.x, b.x);
  return quick_sum(p.x, nz(p.y + nz(nz(a.x * b.y) + nz(a.y * b.x))));
}
// Three quotient digits, each from the exact remainder.
vec2 ff_div(vec2 a, vec2 b) {
  float q1 = nz(a.x / b.x);
  vec2 r = ff_sub(a, ff_mul(b, vec2(q1, 0.0)));
  float q2 = nz(r.x / b.x);
  r = ff_sub(r, ff_mul(b, vec2(q2, 0.0)));
  float q3 = nz(r.x / b.x);
  return ff_add(quick_sum(q1, q2), vec2(q3, 0.0));
}
// A whole number enters exactly as its two 16-bit halves.
vec2 ff_int(int v) { return two_sum(float((v >> 16) << 16), float(v & 0xFFFF)); }
float ff_floor(vec2 a) {
  float h = floor(a.x);
  return h == a.x ? nz(h + floor(a.y)) : h;
}
bool ff_less(vec2 a, vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }
const vec2 kTiny = vec2(9.99999997e-07, 2.52475725e-15); // 0.000001 as hi + lo
