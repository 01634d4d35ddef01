// The prepared frame's tables: polygon records, span records and the bins
// the raster pass reads. Built on any thread; no GL here.
#pragma once
#include <stddef.h>
#include <stdint.h>

struct vc_frame;
struct VC_SpanRow;
struct VC_Vertex;
struct VC_Poly;
struct VC_AaWindow;

enum : uint32_t {
  GPU_PF_TRANS = 1,
  GPU_PF_FRONT = 2,
  GPU_PF_WBUF = 4,
  GPU_PF_WIRE = 8,
  GPU_PF_WHOLE = 16,
  GPU_PF_SPRITE = 32,
};

enum : uint32_t {
  GPU_ROW_ALLEDGE = 1,
  GPU_ROW_WIRE = 2,
  GPU_ROW_AA = 4,
  GPU_ROW_VERTL = 8,
  GPU_ROW_COV0 = 16,
  GPU_ROW_DSGRID = 32,
  GPU_ROW_MASK2 = 64,
  // Edge-flag runs were dropped for want of room (the capped-row count).
  GPU_ROW_CAPPED = 128,
};

enum : int32_t {
  GPU_MAX_POLYS = 2048,
  GPU_BINS = 384,
  GPU_LIST_BIAS = 1048576,
  GPU_RECORDS_START = 65536,
};

// Three RGBA32UI texels: attributes, rows, texture-coordinate ranges.
struct GpuPolyRec {
  uint32_t t[12];
};
// Twelve RGBA32UI texels of float bits per polygon row.
struct GpuSpan {
  uint32_t w[48];
};
static_assert(sizeof(GpuPolyRec) == 48 && sizeof(GpuSpan) == 192, "record sizes");

// One polygon's set-up remembered from the last frame, by its RAM index.
struct GpuMemo {
  uint32_t key[3 + 9 * 10];
  int32_t keyLen;
  int32_t firstRow, lastRow, records;
  int32_t setupCount;
  uint32_t setup[4 * 33];
  uint8_t ranges[2 * 24];
  uint8_t valid, taken, rangesHeld;
};

enum : uint32_t { GPU_SU_DOT = 1, GPU_SU_WIRE = 2, GPU_SU_FULL = 4, GPU_SU_AA = 8, GPU_SU_FLATBOT = 16, GPU_SU_FINEZ = 32 };
enum : int32_t { GPU_SETUP_START = 16384, GPU_FIND_START = 1024, GPU_MEMO_MIN = 512 };

struct GpuSpans {
  GpuSpan *records;
  int32_t recordCap, recordCount;
  int32_t cpuBuilt, passS;
  uint32_t *setup; // 4 words per texel
  int32_t setupCap, setupCount;
  int32_t *find; // pairs
  int32_t findCap, findCount;
  GpuPolyRec poly[GPU_MAX_POLYS];
  int32_t polyCount;
  int32_t dotGrid, lineGrid;
  int32_t optionsSet;
  int32_t capped; // of the records the CPU built; pass S's: gpu_last_capped
  int32_t k;
  int32_t tcPlanes;
  // With tcPlanes, per polygon of the table: the planes a x + b y + c over
  // the span grid of s / 16 q, t / 16 q and q (q = w of the first vertex / w
  // of the vertex), as (a, b, c) each; all 0 for a polygon without them.
  float tcPlane[GPU_MAX_POLYS][9];
  // Records the arrays may hold at most (0: no limit); tests use it to make
  // a growth fail. setupLimit likewise bounds the setup texels.
  int32_t recordLimit;
  int32_t setupLimit;
  int32_t failures; // growths that failed
  // The memo: entries by polygon RAM index, the frame key, each table
  // polygon's entry (-1: not consulted), switches and counters.
  GpuMemo *memo;
  int32_t memoCap;
  uint32_t memoKey[8];
  int32_t memoOf[GPU_MAX_POLYS];
  uint32_t memoSeen, memoHits, memoDiffer, memoFrames;
};

void gpu_spans_build(GpuSpans *spans, const vc_frame *frame, int scale);
void gpu_spans_free(GpuSpans *spans);
// The span row's edge rules in 32 bits, as pass S runs them; an edge is
// (ax, ay, bx, by) with ay <= by. The middle is num / den; mid_cmp gives
// the sign of a / b - c / d (b, d > 0).
int gpu_s32_edge_span(const int32_t edge[4], int y, int32_t *lo, int32_t *hi, int32_t *rd);
int32_t gpu_s32_xmajor_q(const int32_t edge[4], int k);
void gpu_s32_edge_mid(const int32_t edge[4], int y, int32_t *num, int32_t *den);
int gpu_s32_mid_cmp(int32_t a, int32_t b, int32_t c, int32_t d);
int gpu_s32_aa_edge(const int32_t edge[4], int y, int left, VC_AaWindow *window);
int gpu_s32_aa_covx(const int32_t edge[4], int k, int x, int left);
// The columns (span grid) a polygon's set-up can cover between two rows,
// with a margin; xmin > xmax when none.
void gpu_setup_extent(const GpuSpans *spans, int setup_index, int row_lo, int row_hi, int32_t *xmin, int32_t *xmax);
// Pass S on the GPU: 1 once a renderer has its program, until switched off
// for the run (gpu_pass_s_allow(-1)).
int gpu_pass_s_ready();
void gpu_pass_s_allow(int on);
void gpu_span_pack(GpuSpan *record, const VC_SpanRow *row, int m, uint32_t extra_flags, int32_t *capped_rows);
void gpu_span_empty(GpuSpan *record);

int gpu_poly_is_sprite(const vc_frame *frame, const VC_Poly *poly);
void gpu_poly_st_range(const vc_frame *frame, const VC_Poly *poly, uint32_t out[2]);
void gpu_vertex_pos(const vc_frame *frame, const VC_Poly *poly, int vertex, int scale, int32_t *x, int32_t *y);

double now_ms();
