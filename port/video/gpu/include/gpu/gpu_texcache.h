// The texture cache: every texture a frame uses decoded once on the worker,
// kept as a layer of one of five array textures, and a per-frame map from
// texture key to layer for the raster pass.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <mutex>

#include "gpu/gpu_gl.h"

enum : uint32_t {
  G12_BUCKETS = 5,
  G12_MAX_POLYS = 2048,
  G12_TEX_PIECES = 1024,
  G12_PAL_PIECES = 192,
  G12_QUEUE_RESTART = 240,
  G12_TCF_SLOTS = 4096,
  G12_LOG_BYTES = 512,
};

struct GpuOptions;
struct GpuTexData;
struct vc_frame;

struct G12Config {
  int32_t budgetMb;      // 0: 128
  int32_t decodeTexels;  // 0: 262,144
  int32_t mips, check;
  int32_t maxLayers;     // 0: 256
};

struct G12Entry {
  uint64_t key, hash, imageHash;
  uint32_t texparam;
  uint16_t pltt;
  int32_t next;
  uint8_t state, bucket, live, pending;
  uint16_t layer, side;
  uint32_t tex0, tex1, tex2, tex3, pal0, pal1; // [begin, end) of the three ranges
  uint32_t lastSeen, decoded, volEnd, shifted;
  uint32_t changes;
  uint16_t keptLen, history;
};

// The kept palette bytes of an entry, apart so the entries stay small.
struct G12Kept {
  uint8_t bytes[512];
};

enum : uint8_t { G12_DECODE = 0, G12_RESIDENT = 1, G12_VOLATILE = 2, G12_BIG = 3 };

struct G12Bucket {
  int32_t layers, used;
  int32_t *owner;     // layer -> entry, -1 free
  uint16_t *freeStack;
  int32_t freeCount;
};

struct G12Result {
  int16_t bucket;
  uint16_t layer, side;
  uint8_t status; // 0 layer, 1 untextured, 2 waits, 3 volatile, 4 too big, 5 no room
};

struct G12Upload {
  uint8_t bucket, levels;
  uint16_t layer, side, reserved;
  uint32_t offset;
};
static_assert(sizeof(G12Upload) == 12, "G12Upload: 12 bytes");

struct G12Stats {
  uint32_t polys, textured, textures, cls[5], big;
  double setBytes;
  uint32_t vol, pend, noroom, cap, hit, fresh, chg, keptDirect, keptHash, dec, decTexels, up, grow, evict,
      drop, dirtyTex, dirtyPal, live, inUse[5];
  double layerBytes;
};

struct G12Core {
  G12Config config;
  uint32_t frame;
  uint8_t tex[512 * 1024];
  uint8_t pal[96 * 1024];
  uint8_t dirtyTex[G12_TEX_PIECES], dirtyPal[G12_PAL_PIECES];
  int32_t primed;
  G12Entry *entries;
  G12Kept *kept; // one per entry slot
  int32_t entryCap, entryCount, freeEntry, liveCount;
  int32_t *index;
  int32_t indexSize;
  G12Bucket bucket[G12_BUCKETS];
  int32_t grown[G12_BUCKETS]; // new layer count this frame, 0 unchanged
  G12Result result[G12_MAX_POLYS];
  int32_t polyEntry[G12_MAX_POLYS];
  uint64_t polyKey[G12_MAX_POLYS];
  int32_t resultCount;
  G12Upload *uploads;
  int32_t uploadCount, uploadCap;
  uint8_t *staging;
  size_t stagingSize, stagingCap;
  uint32_t *image, *scratch; // 512 x 512 texels each
  int64_t decodeLeft;
  int32_t decodedAny, checkLines;
  G12Stats stats;
};

struct G12Poly {
  uint32_t texparam, pltt;
};

struct G12Node {
  G12Node *next;
  uint32_t frame;
  int32_t grown[G12_BUCKETS];
  int32_t uploadCount;
  G12Upload *uploads;
  uint8_t *bytes;
  size_t byteCount;
};

struct GpuTexCache {
  std::mutex mutex;
  G12Core *core;
  uint32_t generation;
  uint32_t glId;
  int32_t mips;
  G12Node *first, *last;
  int32_t queueLength;
  uint32_t logPeriod, calls;
  FILE *log;
};

struct GpuTcFrame {
  uint32_t frame, generation, count, reserved;
  uint64_t keys[G12_TCF_SLOTS];
  uint32_t values[G12_TCF_SLOTS];
};
static_assert(sizeof(GpuTcFrame) == 49168, "GpuTcFrame: 49,168 bytes");

uint64_t g12_key(uint32_t texparam, uint32_t palette_base);
int g12_tc_width(uint32_t texparam);
int g12_tc_height(uint32_t texparam);
int g12_tc_layer_size(uint32_t texparam);
int g12_tc_bucket(int side);
// The byte ranges a texture reads: [0] texture, [1] the 4 x 4 block words,
// [2] palette, each begin and end.
struct G12Ranges {
  uint32_t tex[2], blocks[2], pal[2];
};
void g12_tc_decode(const uint8_t *texture_bytes, const uint8_t *palette_bytes, uint32_t texparam,
                   uint32_t palette_base, uint32_t *image, G12Ranges *ranges);
void g12_tc_ranges(uint32_t texparam, uint32_t palette_base, const uint8_t *texture_bytes, G12Ranges *ranges);
void g12_tc_layout(const uint32_t *image, uint32_t texparam, uint32_t *layer, int side);
void g12_tc_fill(uint32_t *layer, int side);
uint32_t g12_tc_rgba8(uint32_t texel);
size_t g12_tc_mips_size(int side);
void g12_tc_mips(const uint8_t *level0, int side, int hard_alpha, uint8_t *out);
uint32_t g12_tcf_find(const GpuTcFrame *frame, uint64_t key);
void g12_tcf_put(GpuTcFrame *frame, uint64_t key, uint32_t value);

G12Core *g12_create(const G12Config *config);
void g12_destroy(G12Core *core);
void g12_reset(G12Core *core);
void g12_restart(GpuTexCache *cache);
void g12_queue_clear(GpuTexCache *cache);
// One frame over raw slot copies; mask: capture bits of the texture slots, bit
// k for the 16 KiB block from k x 16 KiB (0 none), counted in the statistics.
void g12_frame(G12Core *core, const uint8_t *texture_bytes, const uint8_t *palette_bytes, const G12Poly *polys,
               int count, uint32_t mask, FILE *check_out);
int g12_log_line(const G12Core *core, char *out, size_t size);
// gpu_texcache_frame's work on a polygon list (what the frame's polygons give).
void gpu_texcache_polys(GpuTexCache *cache, const uint8_t *texture_bytes, const uint8_t *palette_bytes,
                        const G12Poly *polys, int count, GpuTcFrame *tcframe);

// The GL side: five array textures, the per-polygon layer table.
struct GpuPrep;
struct G12Gl {
  GLuint array[G12_BUCKETS];
  int32_t layers[G12_BUCKETS];
  GLuint polyRing[3];
  uint32_t id, generation, newest;
  const GpuTexCache *bound; // the cache whose layers the arrays hold
  uint32_t *buf;
  int32_t cap;
  int32_t usable, mips, filtered, bilinear, aniso;
  float maxAniso;
};
void g12_gl_filter(G12Gl *gl, int filtered, int magnify_bilinear, int aniso);
int g12_gl_prepare(G12Gl *gl, GpuTexCache *cache, const GpuTcFrame *tcframe, const GpuPrep *prep, int ring_index);
void g12_gl_bind(G12Gl *gl, GLuint program, int ring_index);
