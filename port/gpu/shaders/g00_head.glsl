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
