// The band pool of a context: threads that sleep between dispatches and
// take row strips from a shared counter, the caller working as one more.
// Native 3D strips are balanced by an estimate of each row's work.
#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "host/host_services.h"
#include "vcore/vcore3d.h"
#include "base/options.h"

struct vc_pool {
  pthread_t th[15];
  s32 threads;
  s32 asked; // threads wanted when it was made; fewer may exist
  // Threads sleep on the bell and the caller on the finished count, each a
  // futex word: a condition variable would wake the threads one after
  // another, each taking its mutex in turn.
  std::atomic<u32> quit;
  std::atomic<u32> dispatch;
  std::atomic<u32> bell; // raised by every dispatch
  std::atomic<s32> finished; // strips of the current dispatch done
  vcore *c;
  u32 kind;
  s32 pass;
  u32 screen;
  s32 strips;
  s32 bound[33];
  std::atomic<u64> next; // dispatch number << 32 | strip count << 16 | next strip
  s16 first[VC_MAX_POLYGONS], last[VC_MAX_POLYGONS];
  u8 *marked; // kind 6: the post pass's scratch planes
  u32 *copy;
  s32 postLines; // kind 6: the 2D step whose lines follow the last pass's rows, or -1
  // Each polygon's rows and the row costs, found by the geometry's parts
  // (part j's costs in partCost[j]); used when the lists are still theirs.
  s32 rowParts;
  u32 rowPolys, rowVerts;
  s64 partCost[16][VC_H];
  // Kind 8: a call per strip.
  void (*fn)(vcore *, void *, int);
  void *arg;
  vcore *spare[16];
};

extern "C" {
s32 vc_bands = 4;
u8 bands_env_set = 0;
}

namespace {

bool read_bands() {
  const char *v = QzOptionText("QZPORT_VCORE_BANDS");
  if (!v) return false;
  const char *d = v + (*v == '-' || *v == '+');
  bool digits = *d != 0;
  for (const char *q = d; *q; q++) digits &= *q >= '0' && *q <= '9';
  if (!digits) {
    fprintf(stderr, "qzport: QZPORT_VCORE_BANDS=%s is not a number; using 4\n", v);
    fflush(stderr);
    return false;
  }
  long n = strtol(v, nullptr, 10);
  if (n > 1000) n = 1000;
  if (n < -1000) n = -1000;
  vc_bands = (s32)n;
  bands_env_set = 1;
  return true;
}

void env_once() { static const bool set = read_bands(); (void)set; }

// Polygon k's first and last rows and its row costs added into cost.
void poly_rows(vc_pool *p, const vcore *c, u32 k, s64 *cost) {
  const VC_Poly &pl = c->polygons[k];
  s32 y0 = 0x40000000, y1 = -0x40000000, x0 = 0x40000000, x1 = -0x40000000;
  if (pl.count >= 1 && pl.count <= 10)
    for (int j = 0; j < pl.count; j++) {
      const VC_Vertex &v = c->vertices[pl.vtx[j] % VC_MAX_VERTICES];
      if (v.sy < y0) y0 = v.sy;
      if (v.sy > y1) y1 = v.sy;
      if (v.sx < x0) x0 = v.sx;
      if (v.sx > x1) x1 = v.sx;
    }
  if (y1 < y0) {
    p->first[k] = 0x4000, p->last[k] = -1;
    return;
  }
  p->first[k] = (s16)(y0 < -1 ? -1 : y0 > 192 ? 192 : y0);
  p->last[k] = (s16)(y1 < -1 ? -1 : y1 > 192 ? 192 : y1);
  const int r0 = y0 > 0 ? y0 : 0, r1 = y1 < 191 ? y1 : 191;
  s64 w = (s64)(x1 < 256 ? x1 : 256) - (x0 > 0 ? x0 : 0);
  if (w < 0) w = 0;
  for (int r = r0; r <= r1; r++) cost[r] += w + 12;
}

// Lines [a, b) of a 2D step (see lines_2d); each worker its own line
// buffer where none is kept.
void lines_of(vcore *c, int mode, int a, int b) {
  vc_line lb;
  for (int line = a; line < b; line++) switch (mode) {
    case 0: vc_keep_layers_line(c, line); break;
    case 1: vc_render_line_a2(c, line, &c->keep[line]); break;
    default: vc_render_line_ln(c, mode == 2 ? 0 : 1, line, &lb); break;
    }
}

// The polygons of the strip [a, b) in drawing order. Each strip sets up
// the span polygons of its own polygons: one shared between strips costs
// more in cache lines moving between processors than setting it up again
// from the vertices. Those lines were written by the geometry's parts on
// other processors: they are fetched a few polygons ahead of their use.
void raster_strip(vcore *c, const vc_pool *p, int a, int b) {
  u16 mine[VC_MAX_POLYGONS];
  u32 m = 0;
  const u32 n = c->polygonCount < VC_MAX_POLYGONS ? c->polygonCount : VC_MAX_POLYGONS;
  for (u32 i = 0; i < n; i++) {
    const u16 k = c->order[i];
    if (k < n && p->last[k] >= a && p->first[k] < b) mine[m++] = k;
  }
  constexpr u32 kPolyAhead = 8, kVertexAhead = 4;
  for (u32 j = 0; j < m; j++) {
    if (j + kPolyAhead < m) {
      const char *q = reinterpret_cast<const char *>(&c->polygons[mine[j + kPolyAhead]]);
      __builtin_prefetch(q);
      __builtin_prefetch(q + sizeof(VC_Poly) - 1);
    }
    if (j + kVertexAhead < m) {
      const VC_Poly &q = c->polygons[mine[j + kVertexAhead]];
      for (int v = 0; v < q.count && v < 10; v++) {
        const char *w = reinterpret_cast<const char *>(&c->vertices[q.vtx[v] % VC_MAX_VERTICES]);
        __builtin_prefetch(w);
        __builtin_prefetch(w + sizeof(VC_Vertex) - 1);
      }
    }
    vc_raster_band(c, &c->polygons[mine[j]], a, b);
  }
}

void run_strip(vc_pool *p, int a, int b) {
  vcore *c = p->c;
  switch (p->kind) {
  case 0:
    if (p->pass) vc_3d_clear_rows(c, a, b);
    raster_strip(c, p, a, b);
    break;
  case 1:
    if (p->pass) vc_n_clear_rows(c, a, b);
    vc_n_raster_rows(c, a, b);
    break;
  case 2: vc_n_picture_rows(c, (int)p->screen, a, b); break;
  case 3: vc_n_clear_rows(c, a, b); break;
  case 4: vc_n_post_rows(c, p->pass, a, b); break;
  case 6:
    vc_3d_post_rows(c, p->pass & 1, a, b, p->marked, p->copy);
    // A line's 2D reads the 3D layer of its own row only.
    if (p->pass & 2) lines_of(c, p->postLines, a, b);
    if (p->pass & 4) vc_place_rows(c, a, b);
    break;
  case 8: p->fn(c, p->arg, a); break;
  default: lines_of(c, (int)p->screen, a, b); break;
  }
}

// Takes strips of dispatch `gen` until none is left. A thread that wakes
// late finds its dispatch over and takes nothing from the next one, so the
// caller waits for the strips, never for sleeping threads. The strip count
// travels in the same word: a late thread must not judge its old dispatch
// by the count the caller is already setting up for the next.
void work_strips(vc_pool *p, u32 gen) {
  for (;;) {
    u64 v = p->next.load(std::memory_order_acquire);
    s32 n;
    for (;;) {
      if ((u32)(v >> 32) != gen) return;
      n = (s32)((v >> 16) & 0xFFFF);
      if ((s32)(v & 0xFFFF) >= n) return;
      if (p->next.compare_exchange_weak(v, v + 1, std::memory_order_acq_rel)) break;
    }
    const s32 i = (s32)(v & 0xFFFF);
    run_strip(p, p->bound[i], p->bound[i + 1]);
    if (p->finished.fetch_add(1, std::memory_order_acq_rel) + 1 == n) p->finished.notify_all();
  }
}

inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

inline u64 mono_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (u64)t.tv_sec * 1000000000u + (u64)t.tv_nsec;
}

// How long a worker watches for the next dispatch before it sleeps. A
// frame's dispatches follow each other within microseconds (raster and
// post, the post's passes, the 2D steps); a worker woken through the
// condition arrives tens of microseconds late, by when the caller has
// taken most strips itself. The watch yields the processor between looks:
// on a busy machine it must not hold a core others wait for.
constexpr u64 kSpinNs = 100000;

// The dispatch after `done`, watched without the lock for a while; 0 when
// none came.
u32 spin_for(const vc_pool *p, u32 done) {
  const u64 t0 = mono_ns();
  for (int i = 1;; i++) {
    const u32 gen = (u32)(p->next.load(std::memory_order_acquire) >> 32);
    if (gen != done) return gen;
    if (i & 15) {
      relax();
      continue;
    }
    if (mono_ns() - t0 > kSpinNs) return 0;
    sched_yield();
  }
}

void *pool_main(void *arg) {
  PORT_SignalStackThread();
  vc_pool *p = (vc_pool *)arg;
  u32 done = 0;
  for (;;) {
    u32 gen = spin_for(p, done);
    while (!gen) {
      const u32 rung = p->bell.load(std::memory_order_acquire);
      if (p->quit.load(std::memory_order_acquire)) return nullptr;
      const u32 d = p->dispatch.load(std::memory_order_acquire);
      if (d != done) {
        gen = d;
        break;
      }
      p->bell.wait(rung, std::memory_order_acquire);
      gen = spin_for(p, done); // woken ahead of a dispatch: watch for it
    }
    // A dispatch seen through the word may be older than p->dispatch or
    // newer; work_strips takes strips of the word's dispatch only.
    done = gen;
    work_strips(p, gen);
  }
  return nullptr;
}

void pool_go(vc_pool *p) {
  if (p->strips <= 0) return;
  const u32 gen = p->dispatch.load(std::memory_order_relaxed) + 1;
  p->finished.store(0);
  p->next.store((u64)gen << 32 | (u64)(u32)p->strips << 16, std::memory_order_release);
  p->dispatch.store(gen, std::memory_order_release);
  if (p->threads) {
    p->bell.fetch_add(1, std::memory_order_acq_rel);
    p->bell.notify_all();
  }
  work_strips(p, gen);
  if (p->threads) {
    // The last strips end within microseconds of the caller's own; a look
    // before sleeping saves the wake-up.
    const u64 t0 = mono_ns();
    for (int i = 1; p->finished.load(std::memory_order_acquire) < p->strips; i++) {
      if (i & 15) relax();
      else if (mono_ns() - t0 > kSpinNs) break;
      else sched_yield();
    }
    for (s32 f; (f = p->finished.load(std::memory_order_acquire)) < p->strips;)
      p->finished.wait(f, std::memory_order_acquire);
  }
}

} // namespace

extern "C" {

int vc_band_count(int nx, int n) {
  env_once();
  if (!vc_threads) return 1;
  s32 b = vc_bands;
  if (!nx) return b < 16 ? b : 16;
  if (!bands_env_set && b >= 2 && n >= 2) b += 2 * n - 2;
  return b < 16 ? b : 16;
}

static vc_pool *pool_in(vc_pool **slot, int n) {
  if (n > 16) n = 16;
  if (*slot && (*slot)->asked >= n - 1) return *slot;
  pool_free(*slot);
  *slot = nullptr;
  vc_pool *p = new (std::nothrow) vc_pool();
  if (!p) return nullptr;
  p->asked = n - 1;
  for (int i = 0; i < n - 1; i++) {
    pthread_attr_t at;
    if (pthread_attr_init(&at)) break;
    pthread_attr_setstacksize(&at, 0x800000);
    const bool ok = pthread_create(&p->th[p->threads], &at, pool_main, p) == 0;
    pthread_attr_destroy(&at);
    if (ok) p->threads++;
  }
  *slot = p;
  return p;
}

vc_pool *pool_get(vcore *c, int n) { return pool_in(&c->pool, n); }

void pool_free(vc_pool *p) {
  if (!p) return;
  p->quit.store(1, std::memory_order_release);
  p->bell.fetch_add(1, std::memory_order_acq_rel);
  p->bell.notify_all();
  for (int i = 0; i < p->threads; i++) pthread_join(p->th[i], nullptr);
  delete[] p->marked;
  delete[] p->copy;
  for (vcore *s : p->spare) free(s);
  delete p;
}

void vc_p20_destroy(vcore *c) {
  pool_free(c->pool);
  pool_free(c->pool2d);
  c->pool = c->pool2d = nullptr;
}

void vc_p21_destroy(vcore *c) {
  nframe_free(c->nframe);
  c->nframe = nullptr;
}

int vc_pool_threads(const vc_pool *p) { return p ? p->threads : 0; }

const s32 *vc_pool_bounds(const vc_pool *p, int *strips) {
  *strips = p ? p->strips : 0;
  return p ? p->bound : nullptr;
}

void vc_pool_rows_part(vc_pool *p, const vcore *c, u32 from, u32 to, int part) {
  s64 *cost = p->partCost[part];
  for (u32 r = 0; r < VC_H; r++) cost[r] = 0;
  for (u32 k = from; k < to && k < VC_MAX_POLYGONS; k++) poly_rows(p, c, k, cost);
}

void vc_pool_rows_found(vc_pool *p, int parts, vcore *c) {
  c->rowsFound = 1;
  p->rowParts = parts;
  p->rowPolys = c->polygonCount;
  p->rowVerts = c->vertexCount;
}

void raster_all(vcore *c) { clear_raster_all(c, 0); }

// With `clear`, each strip clears its own rows before it draws them: the
// clear rides on the raster's dispatch instead of one of its own.
void clear_raster_all(vcore *c, int clear) {
  const int bands = vc_band_count(0, 0);
  vc_pool *p = bands >= 2 && c->plot == vc_3d_plot ? pool_get(c, bands) : nullptr;
  if (!p) {
    if (clear) vc_3d_clear(c);
    for (u32 i = 0; i < c->polygonCount; i++)
      if (c->order[i] < c->polygonCount) vc_raster_band(c, &c->polygons[c->order[i]], 0, VC_H);
    return;
  }
  // Row costs in halves: half the covered width plus six per polygon row,
  // one per row. The polygons are read in the lists' order, not the
  // drawing order: the sums are the same, the reads run ahead.
  s64 cost[VC_H];
  for (s64 &v : cost) v = 2;
  const u32 n = c->polygonCount < VC_MAX_POLYGONS ? c->polygonCount : VC_MAX_POLYGONS;
  if (c->rowsFound && p->rowParts && p->rowPolys == c->polygonCount && p->rowVerts == c->vertexCount) {
    for (int j = 0; j < p->rowParts; j++)
      for (u32 r = 0; r < VC_H; r++) cost[r] += p->partCost[j][r];
  } else {
    for (u32 k = 0; k < n; k++) poly_rows(p, c, k, cost);
  }
  p->rowParts = 0;
  c->rowsFound = 0;
  s64 total = 0;
  for (s64 v : cost) total += v;
  const int strips = 2 * bands;
  p->strips = strips;
  p->bound[0] = 0;
  p->bound[strips] = VC_H;
  int r = 0;
  s64 run = 0;
  for (int j = 1; j < strips; j++) {
    while (r < (int)VC_H && (run + cost[r]) * strips <= (s64)j * total) run += cost[r++];
    p->bound[j] = r;
  }
  p->c = c;
  p->kind = 0;
  p->pass = clear;
  pool_go(p);
}

namespace {

// Equal strips over the 192 native rows, two a worker.
void native_rows(vc_pool *p, vcore *c, u32 kind, int workers) {
  const int strips = 2 * workers;
  p->strips = strips;
  for (int i = 0; i <= strips; i++) p->bound[i] = i * (int)VC_H / strips;
  p->c = c;
  p->kind = kind;
}

} // namespace

void post_all(vcore *c) { post_lines(c, -1, nullptr, nullptr, 0); }

int post_lines(vcore *c, int mode, void (*before)(void *), void *arg, int place) {
  const int bands = vc_band_count(0, 0);
  vc_pool *p = bands >= 2 ? pool_get(c, bands) : nullptr;
  // The scratch planes stay with the pool: a fresh 192 KiB a frame would
  // cost its page faults every frame.
  if (p && !p->marked) p->marked = new (std::nothrow) u8[VC_PIXELS];
  if (p && !p->copy) p->copy = new (std::nothrow) u32[VC_PIXELS];
  if (!p || !p->marked || !p->copy) {
    vc_3d_post(c);
    return 0;
  }
  const bool aa = vcreg::reg16(c, 0, 0x60) & 0x10;
  const int last = aa ? 1 : 0;
  native_rows(p, c, 6, bands);
  p->postLines = mode;
  for (int pass = 0; pass <= last; pass++) {
    const bool lines = pass == last && mode >= 0;
    if (lines && before) before(arg);
    p->pass = pass | (lines ? 2 : 0) | (lines && place ? 4 : 0);
    pool_go(p);
  }
  return mode >= 0;
}

// The 192 lines of a 2D step on a band pool: mode 0 engine A's
// layers into the kept lines, 1 engine A's kept lines finished with the
// 3D layer, 2 engine A's whole lines, 3 engine B's. Lines are independent
// while display capture is off (capture writes VRAM line by line). 0: no
// pool, the caller does the lines itself.
int lines_2d(vcore *c, int mode) {
  const int bands = vc_band_count(0, 0);
  // Engine A's finishing steps come after the 3D: they take the 3D's pool,
  // whose threads are still awake from its post pass.
  vc_pool **slot = mode == 1 || mode == 2 ? &c->pool : &c->pool2d;
  // The 2D beside the 3D takes the processors the 3D's bands leave: one
  // thread more than there are makes some strip wait a whole time slice.
  int n = bands;
  if (slot == &c->pool2d) {
    static const int cpus = (int)sysconf(_SC_NPROCESSORS_ONLN);
    const int left = cpus - bands;
    if (left < n) n = left < 2 ? 2 : left;
  }
  vc_pool *p = bands >= 2 ? pool_in(slot, n) : nullptr;
  if (!p) return 0;
  native_rows(p, c, 7, bands);
  p->screen = (u32)mode;
  pool_go(p);
  return 1;
}

vc_pool *rows_n(vcore *c, u32 kind) {
  const int bands = vc_band_count(1, c->nFactor);
  if (bands < 2) return nullptr;
  vc_pool *p = pool_get(c, bands);
  if (!p) return nullptr;
  const int workers = bands, R = (c->nFactor > 1 ? c->nFactor : 1) * (int)VC_H;
  const int strips = 2 * workers < R ? 2 * workers : R;
  p->strips = strips;
  for (int i = 0; i <= strips; i++) p->bound[i] = (s32)((s64)i * R / strips);
  p->c = c;
  p->kind = kind;
  return p;
}

s32 *vc_pool_plan(vc_pool *p, vcore *c, u32 kind, int strips) {
  p->c = c;
  p->kind = kind;
  p->strips = strips > 32 ? 32 : strips;
  return p->bound;
}

void vc_pool_each(vc_pool *p, vcore *c, int n, void (*fn)(vcore *, void *, int), void *arg) {
  if (n > 32) n = 32;
  p->strips = n;
  for (int i = 0; i <= n; i++) p->bound[i] = i;
  p->c = c;
  p->kind = 8;
  p->fn = fn;
  p->arg = arg;
  pool_go(p);
}

vcore *vc_pool_spare(vc_pool *p, int i) {
  if (i < 0 || i >= 16) return nullptr;
  if (!p->spare[i]) p->spare[i] = (vcore *)calloc(1, sizeof(vcore));
  return p->spare[i];
}

void vc_pool_run(vc_pool *p, s32 pass) {
  p->pass = pass;
  pool_go(p);
}

void picture_n(vcore *c, int screen) {
  const int bands = vc_band_count(1, c->nFactor);
  vc_pool *p = bands >= 2 ? pool_get(c, bands) : nullptr;
  if (!p) {
    vc_n_picture_rows(c, screen, 0, VC_H);
    return;
  }
  const int strips = 2 * bands;
  p->strips = strips;
  for (int i = 0; i <= strips; i++) p->bound[i] = i * (int)VC_H / strips;
  p->c = c;
  p->kind = 2;
  p->screen = (u32)screen;
  pool_go(p);
}

} // extern "C"
