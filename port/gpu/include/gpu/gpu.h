// The GPU renderer object, its options and the preparation record's life.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "gpu/gpu_gl.h"

struct vcore;
struct GpuTexData;
struct GpuTexCache;
struct GpuTcFrame;
struct GpuG02;
struct G08;
struct G12Gl;

// Gpu and GpuPrep each hold a copy by value, so a renderer and a preparation that work together
// need the same options set on both.
struct GpuOptions {
  int32_t dot_fine, line, edge, filter, aa, smooth_edges, lite, exp, fast, texcache, texmips, aniso, texmag,
      texcache_mb, fog, color, up2d;
};
// Holds the struct at 17 int32_t words, 68 bytes, so adding or removing a field stops the build
// until this count follows.
static_assert(sizeof(GpuOptions) == 17 * 4, "GpuOptions: 17 words");

struct GpuPrep {
  int32_t scale;
  int32_t bands, rows; // 24 and 384
  uint32_t *band;      // 768 words
  uint32_t *pixel;     // 49,152 words
  GpuOptions options;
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
  // A single cursor is declared for the polygon, band and list rings, while the texture rings
  // below have texCursor of their own.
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
};

// The bands split the 192 picture rows into 24 groups of 8. They grow with the scale, so band 1 is
// rows 8 to 15 at scale 1 and rows 16 to 31 at scale 2.
enum { GPU_MAX_SCALE = 8, GPU_BANDS = 24 };

// Callers make a GL context current first. A null result means failure, with the reason in
// message; any other result goes back through gpu_destroy.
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

// Needs no GL context. The order is create, set the options, prepare as many frames as wanted,
// destroy.
GpuPrep *gpu_prep_create(int scale);
void gpu_prep_destroy(GpuPrep *prep);
int gpu_prep_scale(const GpuPrep *prep);
void gpu_prep_set_options(GpuPrep *prep, const GpuOptions *options);

// Has to run on the core before a frame is prepared, since preparation reads the polygons and the
// order that it leaves there.
int gpu_geometry(vcore *state);
int gpu_geometry_again(vcore *state);

// Calls of later passes, declared here until their units exist.
GpuG02 *gpu_g02_init(Gpu *gpu);
void gpu_g02_release(GpuG02 *state);
// The body in gpu_smaa.cpp returns null and fills message, so a caller must be able to go on
// without the state. The destroy and weights calls there ignore their argument, and the weights
// texture is then 0.
G08 *g08_create(int width, int height, char *message, size_t message_size);
void g08_destroy(G08 *smaa);
GLuint g08_weights(const G08 *smaa);
// Fills aLuma and aMetrics of a zeroed uniform block.
void g08_uni(struct GpuU *block, int width, int height);
int gpu_gl_fast_ok(Gpu *gpu);
const char *gpu_gl_fast_how(Gpu *gpu);
void gpu_gl_fast_release(Gpu *gpu);
G12Gl *g12_gl_create();
void g12_gl_destroy(G12Gl *g12);
void gpu_texcache_destroy(GpuTexCache *cache);
void gpu_tcframe_destroy(GpuTcFrame *frame);
int g07_up2d_parse(const char *text);
