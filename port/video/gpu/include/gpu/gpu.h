// The GPU renderer object, its options and the preparation record's life.
#pragma once
#include <stddef.h>
#include <stdio.h>
#include <stdint.h>

#include "gpu/gpu_gl.h"
#include "gpu/gpu_spans.h"

struct vc_frame;
struct GpuTexData;
struct GpuTexCache;
struct GpuTcFrame;
struct GpuG02;
struct G08;
struct G12Gl;
struct GpuFastGl;

struct GpuOptions {
  int32_t dot_fine, line, edge, filter, aa, smooth_edges, lite, exp, fast, texcache, texmips, aniso, texmag,
      texcache_mb, fog, color, up2d;
};
static_assert(sizeof(GpuOptions) == 17 * 4, "GpuOptions: 17 words");

// The fast renderer's frame: triangles on the S grid and per polygon ten
// edge-function entries; the buffers grow and are kept.
struct GpuFast {
  float *verts; // GPU_FAST_FLOATS floats a vertex
  int32_t nverts, cap_verts;
  float *pe; // 4 floats an entry, drawing index x 10 + edge
  int32_t cap_pe;
  void *aux;
};

enum : uint32_t { GPU_FAST_ALLEDGE = 1, GPU_FAST_COV0 = 2, GPU_FAST_SLIVER = 4 };
enum { GPU_FAST_FLOATS = 12 };

// The fast renderer's GL state, made by its first set-up.
struct GpuFastGl {
  int32_t status; // 0 not decided, 1 runs, -1 failed
  int32_t mode;
  GLuint clear, tri, triF, triC, pack;
  GLuint vao, vbuf[3];
  GLuint edgeTex[3], vertTex[3];
  GLuint layers, fboSamp, fboImage;
};

struct GpuPrep {
  int32_t scale;
  int32_t bands, rows; // 24 bands, 384 bins
  GpuSpans spans;
  GpuOptions options;
  int32_t optionsLoaded;
  int32_t keepCpu;
  int32_t bin[2 * GPU_BINS];   // (first list entry, count) per bin
  uint8_t *ranges;             // per polygon and band: first and last column
  uint32_t *list;              // 4 words per entry
  int32_t listCap, listCount;  // count -1: the list could not grow
  uint32_t swap;
  double prepareMs;
  GpuFast fast;
};

struct Gpu {
  int32_t grid;
  int32_t width, height;
  int32_t bands;
  int32_t n, k;
  GLuint progR, progRFilter;
  GLuint progP, progE;
  GLuint vao;
  GLuint progPFast, depthStencil;
  GLuint edgeTex[4], edgeFbo[4];
  GLuint polyRing[3], bandRing[3], listRing[3];
  int32_t ringCursor;
  GLuint texRing[3], palRing[3];
  int32_t texSerial[3];
  int32_t texCursor;
  GLuint fboR, sampTex, fboP, picTex;
  GpuPrep *ownPrep;
  uint8_t *readback;
  uint64_t passNs[8];
  GpuG02 *g02;
  GpuOptions options;
  G08 *smaa;
  GpuTexData *useTexdata;
  GpuTexData *ownTexdata;
  G12Gl *g12;
  GpuTexCache *useCache;
  GpuTcFrame *useFrame;
  GpuTexCache *ownCache;
  GpuTcFrame *ownFrame;
  int32_t frameSupplied;
  GLuint progRCache, progRLite, progRLiteFilter, progRLiteCache;
  int32_t timing;
  int32_t tcLastPolys;
  GLuint spanRing[3];
  int32_t spanCursor;
  double lastCpu, lastTotal, lastUploads, lastS, lastSR, lastEP, lastSmaa;
  GpuFastGl *fastGl;
  int32_t lastCapped; // the last frame's capped rows: known, or pass S's once read; -1 uncounted
};

enum { GPU_MAX_SCALE = 8, GPU_BANDS = 24 };

Gpu *gpu_create(GpuGlLoader loader, int api, int n, int aa, char *message, size_t message_size);
void gpu_destroy(Gpu *gpu);
void gpu_options_from_env(GpuOptions *options);
void gpu_set_options(Gpu *gpu, const GpuOptions *options);
int gpu_scale(const Gpu *gpu);
int gpu_samples(const Gpu *gpu);
GLuint gpu_3d_tex(const Gpu *gpu);
GLuint gpu_smaa_weights(const Gpu *gpu);
void gpu_set_timing(Gpu *gpu, int on);
void gpu_use_texdata(Gpu *gpu, GpuTexData *texdata);
void gpu_use_tcframe(Gpu *gpu, GpuTexCache *cache, GpuTcFrame *frame);
int gpu_tc_last_polys(const Gpu *gpu);
int gpu_fast_supported(Gpu *gpu);
const char *gpu_fast_how(Gpu *gpu);

GpuPrep *gpu_prep_create(int scale);
void gpu_prep_destroy(GpuPrep *prep);
int gpu_prep_scale(const GpuPrep *prep);
void gpu_prep_set_options(GpuPrep *prep, const GpuOptions *options);

void gpu_prepare(GpuPrep *prep, const vc_frame *frame);
int gpu_render_3d(Gpu *gpu, const vc_frame *frame);
int gpu_render_prepared(Gpu *gpu, const vc_frame *frame, const GpuPrep *prep);
void gpu_read_3d(Gpu *gpu, uint32_t *out, uint32_t *samples);
void gpu_read_3d_raster(Gpu *gpu, uint32_t *out);
int gpu_edgemap_on(const Gpu *gpu, const vc_frame *frame);
void gpu_last_times(const Gpu *gpu, double *cpu, double *total);
void gpu_last_passes(const Gpu *gpu, double *uploads, double *raster, double *post);
double gpu_last_pass_s(const Gpu *gpu);
double gpu_last_pass_e(const Gpu *gpu);
double gpu_last_smaa_ms(const Gpu *gpu);
int gpu_g02_env();
int gpu_g02_mode();
const char *gpu_g02_mode_name(int mode);
void gpu_pass_s_off(Gpu *gpu);
// Prints the span check's lines to out; the integer fields that differ, -1
// with pass S off.
int gpu_spans_check(Gpu *gpu, const vc_frame *frame, FILE *out);
int gpu_g02_records(Gpu *gpu, GpuSpans *spans, const vc_frame *frame, int scale);
// The span records of the last frame whose edge-flag runs were cut to the
// record's room, however they were built; pass S's count waits for the GPU.
// -1 when it could not be counted (OpenGL ES counts no samples).
int gpu_last_capped(Gpu *gpu);
// A frame whose count is known without the GPU (CPU records; none at all).
void gpu_capped_known(Gpu *gpu, int32_t capped);
// The span check's comparison of the CPU records with pass S's (48 words
// a record): the integer fields that differ; the first comparison also
// names the differing records and fields.
int gpu_g02_compare(const GpuSpans &spans, const uint32_t *gpu_words, int first, FILE *out);
// 1 when this frame's records are to come from pass S.
int gpu_g02_on(const Gpu *gpu, const GpuSpans *spans);
GLuint raster_prog(Gpu *gpu, int cached_polys);
void gpu_uni_raster(struct GpuU *block, const Gpu *gpu, const vc_frame *frame, const GpuPrep *prep);
void gpu_uni_edge(struct GpuU *block, const Gpu *gpu, const vc_frame *frame);
void gpu_uni_post(struct GpuU *block, const Gpu *gpu, const vc_frame *frame);
// The fast renderer's geometry at grid scale S: 0 when built, -1 when an
// allocation failed. Fills the polygon table of spans too.
int gpu_fast_build(GpuFast *fast, GpuSpans *spans, const vc_frame *frame, int scale);
void gpu_fast_free(GpuFast *fast);
// One band (two triangles) from (xa, ya) to (xb, yb) on the S grid, cut to
// [lo, hi] along its major axis (INT_MIN, INT_MAX: no bound).
int band_part(GpuFast *fast, int32_t xa, int32_t ya, const struct VC_Vertex &va, int32_t xb, int32_t yb,
              const struct VC_Vertex &vb, int width, int k, uint32_t flags, int32_t lo, int32_t hi);
// Moves a written triangle's vertices to q (x, y pairs), their attributes
// taken inside the triangle as it was.
void move_tri(float *tri, const double q[6]);
// A polygon's table entry (attributes, flags, alpha, texture ranges).
void gpu_poly_fill(const vc_frame *frame, const struct VC_Poly *poly, uint32_t swap, GpuPolyRec *rec);

// The fast renderer on GL: the set-up (first call; 1 when it runs), the text
// that says which mode runs or why none does, the release and the frame's
// draw in place of pass R (slot 0-2; cache: polygons the texture cache
// serves this frame).
int gpu_gl_fast_ok(Gpu *gpu);
const char *gpu_gl_fast_how(Gpu *gpu);
void gpu_gl_fast_release(Gpu *gpu);
void gpu_gl_fast_r(Gpu *gpu, const vc_frame *frame, const GpuPrep *prep, int slot, int cache);
// 1 when the context's extension list holds name exactly.
int has_ext(const char *name);

// SMAA on the 3D layer above 1x: the edge and weight passes run after pass
// P; pass C and g08_read blend with the weights.
enum { G08_AREA_W = 160, G08_AREA_H = 560, G08_SEARCH_W = 64, G08_SEARCH_H = 16 };
G08 *g08_create(int width, int height, char *message, size_t message_size);
void g08_destroy(G08 *smaa);
void g08_run(G08 *smaa, GLuint layer);
GLuint g08_weights(const G08 *smaa);
// Fills aLuma and aMetrics of a zeroed uniform block.
void g08_uni(struct GpuU *block, int width, int height);
// The area table (RG8, 160 x 560) and the search table (R8, 64 x 16).
void g08_tables(const uint8_t **area, const uint8_t **search);
// With Color "full" the blend keeps the fraction bits.
void g08_set_color(G08 *smaa, int full);
// The layer blended with the current weights, four words per pixel; -1 when
// the blend program or its target cannot be made.
int g08_read(G08 *smaa, GLuint layer, GLuint vertex_array, uint32_t *dst);


// Pass S's state: its program, buffers and textures (null when the CPU
// builds the records).
GpuG02 *gpu_g02_init(Gpu *gpu);
void gpu_g02_release(GpuG02 *state);
// Calls of later passes, declared here until their units exist.
G12Gl *g12_gl_create();
void g12_gl_destroy(G12Gl *g12);
GpuTexCache *gpu_texcache_create(const GpuOptions *options);
GpuTcFrame *gpu_tcframe_create();
void gpu_texcache_frame(GpuTexCache *cache, const GpuTexData *texdata, const vc_frame *frame, GpuTcFrame *tcframe);
void gpu_texcache_destroy(GpuTexCache *cache);
void gpu_tcframe_destroy(GpuTcFrame *frame);
int g07_up2d_parse(const char *text);
