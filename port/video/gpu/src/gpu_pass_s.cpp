// Pass S: the span records built on the GPU from the polygons' setup
// blocks (transform feedback, or the fragment form), copied into the span
// texture pass R reads; the CPU records uploaded instead where pass S is
// off; and the span check that compares both. GL thread only.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "gpu/gpu.h"
#include "gpu/gpu_data.h"
#include "gpu/gpu_program.h"
#include "video/frame.h"

// Each frame gpu_g02_records takes the next of three span textures and fills it, either by drawing
// the records on the GPU or by uploading those the CPU built. sMode, shared by all Gpus, says
// which way is used: transform feedback in three forms, the fragment form, or the CPU.
// gpu_spans_check renders a frame, reads the texture back and compares it with the CPU's records,
// and gpu_g02_step moves to another way while they differ. The choice outlasts the check. A
// missing GpuG02 means that the CPU builds the records.
struct GpuG02 {
  GLuint prog;     // transform feedback
  GLuint progFrag; // the fragment form, built on first use
  // Set after one failed build, so that it is not tried again on every frame.
  int fragFailed;
  GLuint setupTex, findTex;
  GLuint tfBuf;
  // Size in bytes; it only grows.
  size_t tfSize;
  GLuint query;
  // Set only while the span check renders, because reading the query makes the CPU wait for the
  // GPU.
  int queryOn;
  GLuint written; // points the last query counted
  GLuint fragTex[4], fragFbo, spanFbo;
  // Record rows each third of the targets can hold; their full height is three times this.
  int fragRows;
  int maxTex;
  int limitsSaid;
  // The capped rows' count: its program, single-pixel target and query.
  GLuint progCount, countTex, countFbo, countQuery;
  // countPending means that a count was drawn but its result has not been read.
  int countFailed, countPending;
};

namespace {

// The order matters: gpu_g02_step moves to mode + 1 and comparisons rely on the CPU being last.
// The first three are feedback in one draw, in draws of 1024 points, and in separately bound
// ranges of 2048.
enum { MODE_TF, MODE_CHUNK, MODE_RANGE, MODE_FRAG, MODE_CPU };

int sMode = -1;  // the mode now; the span check may step it
int sPieces = 0; // copy the buffer into the texture in pieces of 32 rows
GpuSpans *sSide; // CPU records for a frame that has none, with pass S off

// Reads the configured mode on first use; from then on only a step or a failure changes it.
int Mode() {
  if (sMode < 0) sMode = gpu_g02_mode();
  return sMode;
}

// The last mode: preparation builds CPU records from now on.
void ToCpu() {
  sMode = MODE_CPU;
  gpu_pass_s_allow(-1);
}

void Unit(GLuint program, int unit, const char *name, GLuint texture) {
  gpu_gl.ActiveTexture(GL_TEXTURE0 + (GLenum)unit);
  gpu_gl.BindTexture(GL_TEXTURE_2D, texture);
  gpu_gl.Uniform1i(gpu_gl_uniform(program, name), unit);
}

// A record is 12 texels, and rows are rounded up. At a width of 1024, 100 records are 1200 texels
// and take 2 rows; no records still give 1 row. The 64-bit product keeps large counts from
// overflowing.
int Rows(int32_t records) { return (int)((12 * (int64_t)(records > 0 ? records : 1) + GPU_DATA_W - 1) / GPU_DATA_W); }

// The fragment form's four targets of 1024 x 3g texels and their framebuffer.
bool FragTargets(GpuG02 *st, int g) {
  // Targets that are large enough are kept, since the viewports limit what is drawn. The
  // framebuffer is left bound for the caller.
  if (st->fragRows >= g && st->fragFbo) {
    gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, st->fragFbo);
    return true;
  }
  for (GLuint &t : st->fragTex) {
    if (t) gpu_gl.DeleteTextures(1, &t);
    gpu_gl.GenTextures(1, &t);
    gpu_gl.BindTexture(GL_TEXTURE_2D, t);
    gpu_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gpu_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Three bands of g rows, one for each of the three draws in Frag.
    gpu_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32UI, GPU_DATA_W, 3 * g, 0, GL_RGBA_INTEGER, GL_UNSIGNED_INT, nullptr);
  }
  if (!st->fragFbo) gpu_gl.GenFramebuffers(1, &st->fragFbo);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, st->fragFbo);
  for (int i = 0; i < 4; i++)
    gpu_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + (GLenum)i, GL_TEXTURE_2D, st->fragTex[i], 0);
  st->fragRows = g;
  return gpu_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// One framebuffer serves all the span textures, so the texture is attached anew each time.
void BindSpanFbo(GpuG02 *st, GLuint tex) {
  if (!st->spanFbo) gpu_gl.GenFramebuffers(1, &st->spanFbo);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, st->spanFbo);
  gpu_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
}

// Three draws of four texels a record, then the gathering draw into the
// span texture; -1 when its program or targets cannot be had.
int Frag(Gpu *g, GpuG02 *st, int32_t n, GLuint spanTex, int rows, GpuU *u) {
  if (!st->progFrag && !st->fragFailed) {
    char msg[2048] = {};
    st->progFrag = gpu_gl_program("g00_full.vert", "g02_setup.vert", msg, sizeof msg);
    if (!st->progFrag) {
      fprintf(stderr, "gpu: pass S (fragment): %s\n", msg);
      st->fragFailed = 1;
    }
  }
  if (!st->progFrag) return -1;
  // Here a record takes one texel in each target, so a row holds GPU_DATA_W records. At 1024, 3000
  // records need 3 rows and targets 9 rows high; three bands in four targets make up the 12
  // texels.
  const int gr = (n + GPU_DATA_W - 1) / GPU_DATA_W;
  if (!FragTargets(st, gr > 0 ? gr : 1)) return -1;
  gpu_gl.UseProgram(st->progFrag);
  Unit(st->progFrag, 0, "uSetup", st->setupTex);
  Unit(st->progFrag, 1, "uFind", st->findTex);
  static const GLenum bufs[4] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
                                 GL_COLOR_ATTACHMENT3};
  gpu_gl.DrawBuffers(4, bufs);
  gpu_gl.BindVertexArray(g->vao);
  u->uR = gr;
  u->uN = n;
  for (int p = 0; p < 3; p++) {
    // Each part draws into its own band, with 3 rows a band at rows 0, 3 and 6.
    gpu_gl.Viewport(0, p * gr, GPU_DATA_W, gr);
    u->uPart = p;
    gpu_gl_uniforms(u);
    gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
  }
  BindSpanFbo(st, spanTex);
  // Draw buffers belong to the bound framebuffer, and this one has a single target.
  gpu_gl.DrawBuffers(1, bufs);
  // Literal names: uniform locations are remembered by the name's address.
  static const char *const names[4] = {"uF0", "uF1", "uF2", "uF3"};
  // Units 2 to 5, because the setup and find textures hold 0 and 1.
  for (int i = 0; i < 4; i++) Unit(st->progFrag, 2 + i, names[i], st->fragTex[i]);
  gpu_gl.ActiveTexture(GL_TEXTURE0);
  gpu_gl.Viewport(0, 0, GPU_DATA_W, rows);
  // Part 3 makes the same program gather the four targets into the record layout.
  u->uPart = 3;
  gpu_gl_uniforms(u);
  gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
  return 0;
}

// The records by transform feedback into the buffer, then copied into the
// span texture through the unpack binding.
void Feedback(Gpu *g, GpuG02 *st, int32_t n, GLuint spanTex, int rows, GpuU *u) {
  // The buffer covers whole rows because the copy at the end reads whole rows: 100 records are
  // 19200 bytes, but at a width of 1024 their 2 rows are 32768.
  const size_t need = (size_t)rows * GPU_DATA_W * 16;
  if (!st->tfBuf) gpu_gl.GenBuffers(1, &st->tfBuf);
  gpu_gl.BindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, st->tfBuf);
  if (st->tfSize < need) {
    // Growing by half at least keeps a slowly rising record count from reallocating on every
    // frame.
    const size_t grown = st->tfSize + st->tfSize / 2;
    st->tfSize = grown > need ? grown : need;
    gpu_gl.BufferData(GL_TRANSFORM_FEEDBACK_BUFFER, (GLsizeiptr)st->tfSize, nullptr, GL_STREAM_COPY);
  }
  gpu_gl.UseProgram(st->prog);
  Unit(st->prog, 0, "uSetup", st->setupTex);
  Unit(st->prog, 1, "uFind", st->findTex);
  gpu_gl.ActiveTexture(GL_TEXTURE0);
  gpu_gl.BindVertexArray(g->vao);
  // Only the vertex outputs are wanted, so nothing is rasterised.
  gpu_gl.Enable(GL_RASTERIZER_DISCARD);
  if (st->queryOn) gpu_gl.BeginQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, st->query);
  const int mode = Mode();
  if (mode == MODE_RANGE) {
    // Every batch is a feedback of its own, bound at its byte offset with 192 bytes a record. 5000
    // records make batches of 2048, 2048 and 904, at offsets 0, 393216 and 786432.
    for (int32_t first = 0; first < n; first += 2048) {
      const int32_t cnt = n - first < 2048 ? n - first : 2048;
      gpu_gl.BindBufferRange(GL_TRANSFORM_FEEDBACK_BUFFER, 0, st->tfBuf, (GLintptr)first * 192, (GLsizeiptr)cnt * 192);
      u->uFirst = first;
      gpu_gl_uniforms(u);
      gpu_gl.BeginTransformFeedback(GL_POINTS);
      gpu_gl.DrawArrays(GL_POINTS, 0, cnt);
      gpu_gl.EndTransformFeedback();
    }
  } else {
    gpu_gl.BindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, st->tfBuf);
    // These draws share one feedback and append to each other. Each starts again at vertex 0, so
    // uFirst tells the program which record that is.
    const int32_t step = mode == MODE_CHUNK ? 1024 : n;
    gpu_gl.BeginTransformFeedback(GL_POINTS);
    for (int32_t first = 0; first < n; first += step) {
      const int32_t cnt = n - first < step ? n - first : step;
      u->uFirst = first;
      gpu_gl_uniforms(u);
      gpu_gl.DrawArrays(GL_POINTS, 0, cnt);
    }
    gpu_gl.EndTransformFeedback();
  }
  if (st->queryOn) gpu_gl.EndQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN);
  gpu_gl.Disable(GL_RASTERIZER_DISCARD);
  // The buffer leaves the feedback binding before it becomes the source of the copy.
  gpu_gl.BindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
  gpu_gl.BindTexture(GL_TEXTURE_2D, spanTex);
  gpu_gl.BindBuffer(GL_PIXEL_UNPACK_BUFFER, st->tfBuf);
  gpu_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const int piece = sPieces ? 32 : rows;
  for (int r = 0; r < rows; r += piece) {
    const int h = rows - r < piece ? rows - r : piece;
    // With an unpack buffer bound the pointer is a byte offset: at a width of 1024, row 32 begins
    // at 524288.
    gpu_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, r, GPU_DATA_W, h, GL_RGBA_INTEGER, GL_UNSIGNED_INT,
                         reinterpret_cast<const void *>((size_t)r * GPU_DATA_W * 16));
  }
  // Left bound, it would turn the pointers of later uploads from memory into offsets.
  gpu_gl.BindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  // Waits for the GPU, hence only under queryOn.
  if (st->queryOn) gpu_gl.GetQueryObjectuiv(st->query, GL_QUERY_RESULT, &st->written);
}

// The capped rows of the records pass S just wrote: a point per record that
// only a capped one keeps inside a single pixel, under a samples-passed
// query read when someone asks (gpu_last_capped).
void Count(Gpu *g, GpuG02 *st, int32_t n, GLuint spanTex) {
  // -1 stands for an unknown count, and remains when this returns early.
  g->lastCapped = -1;
  st->countPending = 0;
  // OpenGL ES has no query that counts the samples passed.
  if (!gpu_gl.desktop) return;
  if (!st->progCount && !st->countFailed) {
    char msg[2048] = {};
    st->progCount = gpu_gl_program("g02_capped.vert", "g02_capped.frag", msg, sizeof msg);
    if (!st->progCount) {
      fprintf(stderr, "gpu: pass S's capped rows are not counted: %s\n", msg);
      st->countFailed = 1;
    }
  }
  if (!st->progCount) return;
  if (!st->countFbo) {
    gpu_gl.GenTextures(1, &st->countTex);
    gpu_gl.BindTexture(GL_TEXTURE_2D, st->countTex);
    gpu_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gpu_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gpu_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    gpu_gl.GenFramebuffers(1, &st->countFbo);
    gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, st->countFbo);
    gpu_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, st->countTex, 0);
    gpu_gl.GenQueries(1, &st->countQuery);
  }
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, st->countFbo);
  static const GLenum buf0 = GL_COLOR_ATTACHMENT0;
  gpu_gl.DrawBuffers(1, &buf0);
  gpu_gl.Viewport(0, 0, 1, 1);
  // The query counts only samples that pass these tests, so state left by another pass would lower
  // the number.
  gpu_gl.Disable(GL_DEPTH_TEST);
  gpu_gl.Disable(GL_STENCIL_TEST);
  gpu_gl.Disable(GL_BLEND);
  gpu_gl.UseProgram(st->progCount);
  Unit(st->progCount, 0, "uSpan", spanTex);
  gpu_gl.BindVertexArray(g->vao);
  // Every point that lands on the single pixel adds one. The result is not read here, which keeps
  // the frame from waiting for it.
  gpu_gl.BeginQuery(GL_SAMPLES_PASSED, st->countQuery);
  gpu_gl.DrawArrays(GL_POINTS, 0, n);
  gpu_gl.EndQuery(GL_SAMPLES_PASSED);
  st->countPending = 1;
}

} // namespace

// Returns null when the environment setting is 1 or 2, when memory runs out or when the program
// does not build; the renderer then works with CPU records. Preparation is allowed to rely on pass
// S only once the program exists.
GpuG02 *gpu_g02_init(Gpu *) {
  if (gpu_g02_env() == 1 || gpu_g02_env() == 2) return nullptr;
  GpuG02 *st = static_cast<GpuG02 *>(calloc(1, sizeof(GpuG02)));
  if (!st) return nullptr;
  GLint maxTex = 0;
  gpu_gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
  st->maxTex = maxTex < 1 ? 2048 : maxTex;
  // The captured outputs follow this order in the buffer; twelve of 16 bytes each are the 192-byte
  // record that Feedback counts with.
  static const char *const outs[12] = {"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11"};
  char msg[2048] = {};
  st->prog = gpu_gl_program_tf("g02_setup.vert", "(transform feedback)", outs, 12, msg, sizeof msg);
  if (!st->prog) {
    fprintf(stderr, "gpu: pass S: %s; the CPU builds the span records\n", msg);
    free(st);
    return nullptr;
  }
  gpu_gl.GenQueries(1, &st->query);
  gpu_pass_s_allow(1);
  return st;
}

// sMode, sPieces and the side copy are not part of this state and outlive it.
void gpu_g02_release(GpuG02 *st) {
  if (!st) return;
  gpu_gl_program_done(st->prog);
  gpu_gl_program_done(st->progFrag);
  for (GLuint t : {st->setupTex, st->findTex, st->fragTex[0], st->fragTex[1], st->fragTex[2], st->fragTex[3]})
    if (t) {
      gpu_gl_data_forget(t);
      gpu_gl.DeleteTextures(1, &t);
    }
  if (st->tfBuf) gpu_gl.DeleteBuffers(1, &st->tfBuf);
  if (st->query) gpu_gl.DeleteQueries(1, &st->query);
  if (st->fragFbo) gpu_gl.DeleteFramebuffers(1, &st->fragFbo);
  if (st->spanFbo) gpu_gl.DeleteFramebuffers(1, &st->spanFbo);
  gpu_gl_program_done(st->progCount);
  if (st->countTex) gpu_gl.DeleteTextures(1, &st->countTex);
  if (st->countFbo) gpu_gl.DeleteFramebuffers(1, &st->countFbo);
  if (st->countQuery) gpu_gl.DeleteQueries(1, &st->countQuery);
  free(st);
}

void gpu_pass_s_off(Gpu *g) {
  // The query goes away with the state, so an unread count becomes unknown.
  if (g->g02 && g->g02->countPending) g->lastCapped = -1;
  gpu_pass_s_allow(-1);
  gpu_g02_release(g->g02);
  g->g02 = nullptr;
}

// Needs all of these: preparation made setup blocks for this frame, the program exists, and no
// step or failure has moved to the CPU.
int gpu_g02_on(const Gpu *g, const GpuSpans *s) {
  return s->passS && g->g02 && g->g02->prog && Mode() != MODE_CPU ? 1 : 0;
}

// Returns 0 with the span texture filled, or -1 when that is not possible. If the GPU path fails
// midway, the same call goes on to the CPU records.
int gpu_g02_records(Gpu *g, GpuSpans *s, const vc_frame *c, int S) {
  GLint maxTex = 0;
  gpu_gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
  if (maxTex < 1) maxTex = 2048;
  const int rows = Rows(s->recordCount);
  // Tested before the ring moves on, so a frame that is too large changes nothing.
  if (rows > maxTex) return -1;
  GpuG02 *st = g->g02;
  g->spanCursor = (g->spanCursor + 1) % 3;
  GLuint &tex = g->spanRing[g->spanCursor];
  if (gpu_g02_on(g, s)) {
    // Null data: this only provides storage, which the GPU then fills.
    gpu_gl_data_tex(&tex, GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, 16, nullptr, 12 * s->recordCount);
    // Without records there is nothing to draw, and the capped count is known to be 0.
    if (!s->recordCount) {
      gpu_capped_known(g, 0);
      return 0;
    }
    gpu_gl_data_tex(&st->setupTex, GL_RGBA32I, GL_RGBA_INTEGER, GL_INT, 16, s->setup, s->setupCount);
    gpu_gl_data_tex(&st->findTex, GL_RG32I, GL_RG_INTEGER, GL_INT, 8, s->find, s->findCount);
    GpuU u;
    memset(&u, 0, sizeof u);
    u.uNFind = s->findCount;
    u.uZero = 0;
    int r = 0;
    if (Mode() == MODE_FRAG) {
      r = Frag(g, st, s->recordCount, tex, rows, &u);
      // The fragment form cannot run, so this frame falls through to the upload below and later
      // ones have their records built on the CPU.
      if (r) ToCpu();
    } else {
      Feedback(g, st, s->recordCount, tex, rows, &u);
    }
    if (!r) Count(g, st, s->recordCount, tex);
    gpu_gl.BindTexture(GL_TEXTURE_2D, 0);
    if (!r) return 0;
  }
  const GpuSpans *src = s;
  if (!s->cpuBuilt) {
    // Pass S was wanted but cannot run: the records on a side copy.
    if (!sSide) sSide = static_cast<GpuSpans *>(calloc(1, sizeof(GpuSpans)));
    if (!sSide) return -1;
    GpuSpans *side = sSide;
    // The same grids and k must go in, or the side copy would yield other records than those the
    // frame was prepared with.
    side->dotGrid = s->dotGrid, side->lineGrid = s->lineGrid, side->k = s->k, side->optionsSet = 1;
    side->passS = 0;
    gpu_spans_build(side, c, S);
    // A different count means that the side copy does not match the frame's polygons, so it is not
    // used.
    if (side->recordCount != s->recordCount) return -1;
    src = side;
  }
  gpu_gl_data_tex(&tex, GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, 16, src->records, 12 * src->recordCount);
  gpu_capped_known(g, src->capped);
  return 0;
}

// Dropping the pending flag keeps an older query from overwriting this number later.
void gpu_capped_known(Gpu *g, int32_t n) {
  if (g->g02) g->g02->countPending = 0;
  g->lastCapped = n;
}

// Reads the query on the first request after a frame, waiting if need be, and keeps the number for
// further calls. Returns -1 when the count is unknown.
int gpu_last_capped(Gpu *g) {
  GpuG02 *st = g->g02;
  if (st && st->countPending) {
    GLuint n = 0;
    gpu_gl.GetQueryObjectuiv(st->countQuery, GL_QUERY_RESULT, &n);
    st->countPending = 0;
    g->lastCapped = (int32_t)n;
  }
  return g->lastCapped;
}

namespace {

// Names of a record's 48 words by index. The order must agree with Kind: index 16, "L.t", is a hi
// part and index 39, "lo w", a lo part.
const char *const kField[48] = {
    "xs",     "xe",     "den_f",  "den_z",  "L.w",    "R.w",    "L.z",   "R.z",   "L.c0",   "L.c1",   "L.c2",   "L.s",
    "R.c0",   "R.c1",   "R.c2",   "R.s",    "L.t",    "R.t",    "flags", "x0",    "run0.lo", "run0.hi", "run1.lo",
    "run1.hi", "t6.x",  "t6.y",   "t6.z",   "t6.w",   "t7.x",   "t7.y",  "t7.z",  "t7.w",   "t8.x",   "t8.y",
    "t8.z",   "t8.w",   "t9.x",   "t9.y",   "t9.z",   "lo w",   "lo L.z", "lo R.z", "in.lo", "in.hi", "lo L.t",
    "lo R.t", "lo L.s", "lo R.s"};

// 0 integer field, 1 attribute hi part, 2 attribute lo part.
int Kind(int w) {
  // Words 4 to 17 are hi parts, 39 to 41 and 44 to 47 lo parts, and the rest integers.
  if (w < 4 || w == 18 || w == 19 || (w >= 20 && w < 39) || w == 42 || w == 43) return 0;
  if (w < 18) return 1;
  return 2;
}

float F(uint32_t u) {
  float f;
  memcpy(&f, &u, 4);
  return f;
}

// Allows one step at the larger magnitude. Near 1 that is about 1.2e-7, so neighbouring floats
// pass and floats two steps apart do not. A NaN is never reported as beyond.
bool BeyondUlp(uint32_t a, uint32_t b) {
  const float x = F(a), y = F(b);
  const float big = fabsf(x) > fabsf(y) ? fabsf(x) : fabsf(y);
  return fabsf(x - y) > nextafterf(big, INFINITY) - big;
}

// Which setup block and record within it a record belongs to.
void Owner(const GpuSpans &s, int32_t r, int *setup, int *within) {
  // Finds the last block whose first record is not after r. With blocks starting at 0, 5 and 9,
  // record 7 is in block 1 as its record 2. Rounding mid up is what ends the search, since lo may
  // be set to mid.
  int lo = 0, hi = s.findCount - 1;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (s.find[2 * mid] <= r) lo = mid;
    else hi = mid - 1;
  }
  *setup = s.findCount ? lo : -1;
  *within = s.findCount ? r - s.find[2 * lo] : r;
}

// Only integer fields make a record wrong; attribute parts may differ by rounding.
bool RecordWrong(const uint32_t *cpu, const uint32_t *gpu) {
  for (int w = 0; w < 48; w++)
    if (Kind(w) == 0 && cpu[w] != gpu[w]) return true;
  return false;
}

// Wrong records of n and the record after the last with a word not zero.
void Wrong(const GpuSpans &s, const uint32_t *words, int32_t n, int *wrong, int *from, int *zero) {
  *wrong = 0, *from = -1, *zero = 0;
  // The zero result shows where writing stopped: if record 6 is the last with a nonzero word, it
  // is 7. The from result is the first wrong record, or -1.
  for (int32_t r = 0; r < n; r++) {
    const uint32_t *g = words + 48 * (size_t)r;
    if (RecordWrong(s.records[r].w, g)) {
      if (!(*wrong)++) *from = r;
    }
    for (int w = 0; w < 48; w++)
      if (g[w]) {
        *zero = r + 1;
        break;
      }
  }
}

} // namespace

// The span texture of the last frame, 48 words a record.
std::vector<uint32_t> gpu_g02_read(Gpu *g, int32_t records) {
  // The result holds whole rows, so it can be longer than 48 words a record. It reads the current
  // ring entry and must be called before the next frame moves on.
  const int rows = Rows(records);
  std::vector<uint32_t> out((size_t)rows * GPU_DATA_W * 4);
  GpuG02 *st = g->g02;
  if (!st) return {};
  BindSpanFbo(st, g->spanRing[g->spanCursor]);
  gpu_gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
  gpu_gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gpu_gl.ReadPixels(0, 0, GPU_DATA_W, rows, GL_RGBA_INTEGER, GL_UNSIGNED_INT, out.data());
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  return out;
}

// Returns only the number of differing integer fields, so 0 can still come with attribute
// differences, which are just printed. With first set, it also details up to 10 integer or hi
// differences and 3 lo ones, then gives totals by field.
int gpu_g02_compare(const GpuSpans &s, const uint32_t *gpu, int first, FILE *out) {
  int differ[48] = {};
  int ints = 0, his = 0, los = 0, loBits = 0, said = 0, saidLo = 0;
  for (int32_t r = 0; r < s.recordCount; r++) {
    const uint32_t *c = s.records[r].w, *g = gpu + 48 * (size_t)r;
    for (int w = 0; w < 48; w++) {
      if (c[w] == g[w]) continue;
      const int k = Kind(w);
      if (k == 2) {
        // Every lo part that is not bit-equal counts here, but only those beyond one step count as
        // differing.
        loBits++;
        if (!BeyondUlp(c[w], g[w])) continue;
        los++;
      } else {
        (k ? his : ints)++;
      }
      differ[w]++;
      if (first && ((k < 2 && said < 10) || (k == 2 && saidLo < 3))) {
        (k < 2 ? said : saidLo)++;
        int setup, within;
        Owner(s, r, &setup, &within);
        fprintf(out, "  record %d (setup %d, its record %d) %s: cpu %.9g gpu %.9g\n", r, setup, within, kField[w],
                (double)F(c[w]), (double)F(g[w]));
      }
    }
  }
  int polys = 0;
  for (int32_t i = 0; i < s.polyCount; i++) polys += s.poly[i].t[4] <= s.poly[i].t[5];
  fprintf(out,
          "spans-check: %d records, %d polygons: %d integer fields differ, %d attribute hi, %d attribute lo beyond an "
          "ulp (%d lo not bit-equal)\n",
          s.recordCount, polys, ints, his, los, loBits);
  if (first)
    for (int w = 0; w < 48; w++)
      if (differ[w]) fprintf(out, "  %-8s %d\n", kField[w], differ[w]);
  return ints;
}

// Checks the feedback buffer and the span texture separately, which tells a wrong feedback from a
// wrong copy, then picks what to try next. The tex words must come from the frame just rendered.
void gpu_g02_step(Gpu *g, const GpuSpans &s, const uint32_t *tex, FILE *out) {
  GpuG02 *st = g->g02;
  const int32_t n = s.recordCount;
  int bw = -1, bf = -1, bz = -1;
  // The fragment form does not write the buffer, so its results stay at -1, not read.
  if (st->tfBuf && Mode() != MODE_FRAG) {
    gpu_gl.BindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, st->tfBuf);
    const void *p = gpu_gl.MapBufferRange(GL_TRANSFORM_FEEDBACK_BUFFER, 0, (GLsizeiptr)n * 192, GL_MAP_READ_BIT);
    if (p) {
      Wrong(s, static_cast<const uint32_t *>(p), n, &bw, &bf, &bz);
      gpu_gl.UnmapBuffer(GL_TRANSFORM_FEEDBACK_BUFFER);
    }
    gpu_gl.BindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, 0);
  }
  int tw, tf, tz;
  Wrong(s, tex, n, &tw, &tf, &tz);
  const int mode = Mode();
  fprintf(out,
          "pass S %s: transform feedback wrote %u of %d points; its buffer (%d bytes for %d): %d records wrong from %d, "
          "all 0 from %d; the span texture: %d wrong from %d, all 0 from %d (-1: not read)\n",
          gpu_g02_mode_name(mode), st->written, n, (int)st->tfSize, n, bw, bf, bz, tw, tf, tz);
  if (!st->limitsSaid) {
    st->limitsSaid = 1;
    GLint v[6] = {};
    const GLenum names[6] = {GL_MAX_TEXTURE_SIZE, 0x8C8A, 0x8C80, 0x9122, 0x80E8, 0x8D6B};
    for (int i = 0; i < 6; i++) gpu_gl.GetIntegerv(names[i], &v[i]);
    fprintf(out,
            "pass S limits: texture %d, transform feedback interleaved %d, separate %d, vertex outputs %d, elements' "
            "vertices %d, element index %d\n",
            v[0], v[1], v[2], v[3], v[4], v[5]);
  }
  // A limit this context does not know raises an error, which must not turn up in a later report.
  while (gpu_gl.GetError() != GL_NO_ERROR) {
  }
  // A wrong buffer, the fragment form or a right texture: the next mode; a
  // right buffer in a wrong texture: the copy in pieces first.
  if (bw != 0 || mode == MODE_FRAG || tw == 0) {
    // A wrong feedback buffer therefore leads from one draw to chunks, to ranges, to the fragment
    // form and last to the CPU.
    sMode = mode + 1;
    if (sMode >= MODE_CPU) ToCpu();
  } else if (!sPieces) {
    sPieces = 1;
  } else {
    // The buffer was right and the copy failed even in pieces, so the form without that copy is
    // next.
    sMode = MODE_FRAG;
  }
  fprintf(out, "pass S: next %s%s\n", gpu_g02_mode_name(sMode), sPieces && sMode < MODE_FRAG ? ", the copy in pieces" : "");
}

// Returns the integer differences of the last round compared, or -1 when nothing could be
// compared.
int gpu_spans_check(Gpu *g, const vc_frame *c, FILE *out) {
  if (!g->g02 || !g->g02->prog || !gpu_pass_s_ready()) {
    fprintf(out, "spans-check: pass S is off\n");
    return -1;
  }
  GpuPrep *p = gpu_prep_create(g->grid);
  if (!p) return -1;
  gpu_prep_set_options(p, &g->options);
  // Pass S would normally spare the CPU its records, but here they are the reference.
  p->keepCpu = 1;
  gpu_prepare(p, c);
  int diff = -1;
  // Only the first round prints details. The loop ends because each step either turns on the copy
  // in pieces, once, or moves to a later mode.
  for (int first = 1;; first = 0) {
    g->g02->queryOn = 1;
    const int r = gpu_render_prepared(g, c, p);
    g->g02->queryOn = 0;
    fprintf(out, "pass S: %s\n", gpu_g02_mode_name(Mode()));
    if (r != 0) break;
    const std::vector<uint32_t> tex = gpu_g02_read(g, p->spans.recordCount);
    diff = gpu_g02_compare(p->spans, tex.data(), first, out);
    // Stops at a match, or when the render itself fell back to the CPU, where no further mode is
    // left.
    if (diff == 0 || Mode() == MODE_CPU) break;
    gpu_g02_step(g, p->spans, tex.data(), out);
    if (Mode() >= MODE_CPU) break;
  }
  gpu_prep_destroy(p);
  return diff;
}
