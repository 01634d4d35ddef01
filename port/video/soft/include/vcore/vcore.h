// The software video core: the frame record extended with the core's own
// work state, and the renderer that turns it into pictures of both screens.
#pragma once
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "base/qz_types.h"
#include "video/frame.h"
#include "video/lines.h"
#include "video/vram.h"

enum : u8 {
  VC_F3_FOG = 1,
  VC_F3_EDGE = 2,
  VC_F3_TRANS = 4,
  VC_F3_STENCIL = 8,
  VC_F3_WRITTEN = 16,
};

// The 3D per-pixel planes; `out` is the 3D layer the 2D engines read.
struct VC_Frame3D {
  u32 color[VC_PIXELS];
  u32 depth[VC_PIXELS];
  u8 opaque_id[VC_PIXELS];
  u8 trans_id[VC_PIXELS];
  u8 flags[VC_PIXELS];
  u8 cov[VC_PIXELS];
  u32 out[VC_PIXELS];
};

typedef s32 vc_mtx[16]; // 4x4, 20.12, row-vector form

// A vertex as assembly handles it: the list's fields, then its own.
struct VC_VertexRec {
  VC_Vertex v;
  s32 outIndex;
  u32 screenValid;
  u32 viewport;
};

struct vcore;
struct vc_pool;      // band pool: threads and the current dispatch
struct vc_nframe;    // the N x frame record
struct IpWindowItem; // a list that appears or vanishes between keyframes

typedef void (*vc_plot_fn)(vcore *ctx, const VC_Poly *poly, int x, int y, u32 depth, u32 color, int edge);

struct IpVertex {
  s32 x, y, z, w;
  s16 s, t;
  u8 r, g, b;
};

struct IpList {
  u32 firstVertex, vertexCount;
  u32 polygonAttr, texImageParam, paletteBase, viewport;
  u8 primitive, behind, projIndex;
  u32 posHash, texcoordHash;
  s32 position[12];
  u32 tag[3];
  u32 texSignature;
};

struct IpRecord {
  IpVertex *vertices;
  u32 vertexCount, vertexCap;
  IpList *lists;
  u32 listCount, listCap;
  u32 swapped;
  u32 polygonCount;
  u32 projHash[7];
  u32 projCount;
  s32 proj[8][16];
  u32 taggedCount;
};

struct IpOp {
  u8 op, arg;
  u32 value;
};

struct IpSegment {
  u32 startOp, endOp, startVertex, endVertex;
  u32 startPolygons, endPolygons, startVertices, endVertices;
  u32 hasSwap;
};

struct IpTape {
  IpOp *ops;
  u32 opCount, opCap;
  VC_VertexRec *tapeVertices;
  VC_VertexRec *blendedVertices;
  u32 tapeVertexCount, tapeVertexCap;
  IpSegment *segments;
  u32 segmentCount, segmentCap;
  s32 segmentOpen;
  VC_Poly *keptPolygons;
  VC_Vertex *keptVertices;
  u32 keptPolygonCount, keptVertexCount;
  u32 keptPolygonCap, keptVertexCap;
  s32 reuseCount;
  u32 complete, valid;
  s32 posLatch[3];
  u8 posTest[16];
  // The order the frame's one swap left, for a replay that reuses every list.
  u32 keptOrderValid;
  u16 keptOrder[VC_MAX_POLYGONS];
};

// The video core context: the frame record, then the core's own state in
// the order of its groups: work state, further 3D and in-between state, the
// kept 2D, the band pool, the supplied engine B picture, scale and options.
struct vcore : vc_frame {
  // Work state, cleared at the start of every render with the record's
  // decoded part (views .. screen).
  VC_Frame3D f3;
  vc_plot_fn plot;
  vc_line line;
  u32 screen[2][VC_PIXELS]; // upper, lower

  // Matrix state.
  vc_mtx proj, pos, vec, tex, clip;
  u32 mtxMode;
  vc_mtx projStack, texStack;
  vc_mtx posStack[32], vecStack[32];
  u32 projLevel, texLevel, posLevel;
  // Vertex, material and light state.
  u8 vr, vg, vb;
  s16 texS, texT, curS, curT;
  u8 diffuse[3], ambient[3], specular[3], emission[3];
  u8 shininessOn;
  u8 shininess[128];
  u8 lightColor[4][3];
  s16 lightVec[4][3];
  s16 normal[3];
  u32 scanAttrAtBegin, scanAttr, scanTexParam, scanCursor, scanVertexCmds, scanVertices;
  // Polygon assembly state.
  u32 polyAttr, polyAttrLatched, texParam, palBase;
  u32 vpX1, vpY1, vpX2, vpY2;
  u32 beginOpen, primType, primTaken, stripParity;
  s32 curX, curY, curZ;
  VC_VertexRec slots[4];
  s32 posTest[4];
  // The walk that finds where a split geometry's parts start (geoDry)
  // makes no vertices and defers each normal's lighting until a command
  // could change what it reads: the normal and the lights it enables.
  u32 geoDry, dryPending, dryNormal, dryAttr;
  // The band pool holds the polygons' rows, found by the split geometry's
  // parts; any list reset forgets them.
  u32 rowsFound;
  // In-between state.
  u32 ipMode;
  IpRecord ipRec;
  const IpRecord *ipOther;
  const s32 *ipPairs;
  const u8 *ipPairFlags;
  s32 ipWeight;
  s32 ipListIndex;
  u32 ipListVertex;
  u32 ipInList;
  IpTape ipTape;
  IpWindowItem *ipWindowItems;
  s32 ipWindowCount;
  s32 ipWindowNext;
  void *ipWindowMotions;
  u32 ipTag[3];
  s32 ipStateChanged;
  u32 ipSavedBits, ipSavedTexParam, ipSavedPalBase;
  u32 ipOom; // the last recording ran out of memory

  vc_line keep[VC_H];  // engine A's lines kept for rendering again
  s32 kept2d;          // 0 nothing, 1 native lines kept, 2 N x path
  vc_line jobLine;     // the engine B job's line buffer
  vc_pool *pool;
  vc_pool *pool2d;     // the caller's band pool for the 2D lines beside the 3D
  const u32 *picB;     // supplied engine B picture (caller owned) or null

  // Scale and options.
  s32 nFactor, nAa, reqScale, reqAa;
  s32 dotFine, lineThin, edgeFine, edgeAa, texFilter, forceN;
  vc_nframe *nframe;
  void *nState;
};
static_assert(std::is_trivially_copyable_v<vcore>, "the context is made by calloc and cleared by ranges");

extern const u16 kCapW[4];
extern const u16 kCapH[4];

extern "C" {
// Context and pictures.
vcore *vcore_create(void);
void vcore_destroy(vcore *ctx);
void vc_reset_work(vcore *ctx);
void vc_reset_geo(vcore *ctx);
// The record's 3D words decoded into its vertex and polygon lists, the VRAM
// views mapped first (again: the lists only, the views kept); > 0 when the
// words swap polygons. A renderer of its own draws from the lists.
int vcore_geometry(vcore *ctx);
int vcore_geometry_again(vcore *ctx);
void vcore_render(vcore *ctx);
void vcore_render_again(vcore *ctx);
void vcore_forget_2d(vcore *ctx);
void vcore_forked(vcore *ctx);
u32 *vcore_screen(vcore *ctx, int screen);
u32 *vcore_screen_rgba(vcore *ctx, int screen, u8 *dst);
void vcore_frame_rgba(vcore *ctx, u8 *dst);
const u8 *vcore_libqvt_shot(vcore *ctx);
const char *vc_info(const vcore *ctx, const char *key, char *dst, size_t size);

// The capture loader.
int vcore_load_vcs_mem(vcore *ctx, const u8 *data, size_t size, char *msg, size_t msgSize);
int vcore_load_vcs(vcore *ctx, const char *path, char *msg, size_t msgSize);

// PNG pictures.
int vcore_write_png(const char *path, const u8 *rgba, int width, int height);

// Frame driver.
void vc_render_frame(vcore *ctx);
vc_nframe *vc_render_frame_n(vcore *ctx);
int vc_render_3d_again(vcore *ctx);
bool vc_p21_active(const vcore *ctx);
void vc_render_line_ln(vcore *ctx, int engine, int line, vc_line *lb);
void vc_render_line(vcore *ctx, int engine, int line);
void vc_render_line_a2(vcore *ctx, int line, vc_line *lb);
void vc_keep_layers_line(vcore *ctx, int line);
void vc_3d_plot(vcore *ctx, const VC_Poly *poly, int x, int y, u32 depth, u32 color, int edge);
void vc_p20_destroy(vcore *ctx);
void vc_p21_destroy(vcore *ctx);
void vc_ip_tape_free(vcore *ctx);

// The 3D layer's line of the core's planes, for a line whose background 0
// is the 3D layer.
void vc_3d_layer_line(vcore *ctx, int line, vc_line *lb);

// Display capture.
void vc_capture_line(vcore *ctx, int line, const vc_line *lb);
void vc_capture_end(vcore *ctx);
u16 vc_cap_rgb6_to_555(u32 c);
u16 vc_cap_blend(u16 a, u16 b, u32 eva, u32 evb);
}

// The background dispatch with the core's 3D layer; the frame driver calls
// it with the 3D-later flag.
void bg_line(vcore *ctx, int engine, int bg, int line, vc_line *lb, bool later3d);
