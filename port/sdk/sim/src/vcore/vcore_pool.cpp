// The band pool of a context: threads that sleep between dispatches and
// take row strips from a shared counter, the caller working as one more.
// Native 3D strips are balanced by an estimate of each row's work.
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "sim/host_services.h"
#include "sim/src/vcore/vcore3d.h"

// Shared by the caller and its workers. The mutex guards quit, dispatch and busy; the job fields
// are written before a dispatch and stay unchanged until it ends.
struct vc_pool {
  // Fifteen workers and the caller make the limit of 16 in pool_get.
  pthread_t th[15];
  s32 threads;
  s32 asked; // threads wanted when it was made; fewer may exist
  u32 quit;
  // Number of the latest dispatch; a worker compares it with the last one it served, so a wakeup
  // without new work does nothing.
  u32 dispatch;
  // Workers that have not yet finished the current dispatch.
  u32 busy;
  pthread_mutex_t m;
  pthread_cond_t start, finish;
  vcore *c;
  u32 kind;
  s32 pass;
  u32 screen;
  s32 strips;
  // Strip i covers rows bound[i] up to but not including bound[i + 1], so 32 strips need 33
  // entries.
  s32 bound[33];
  std::atomic<s32> next;
  // First and last row of each polygon, both inclusive, filled by raster_all for kind 0.
  s16 first[VC_MAX_POLYGONS], last[VC_MAX_POLYGONS];
};

extern "C" {
s32 vc_bands = 4;
u8 bands_env_set = 0;
}

namespace {

bool read_bands() {
  const char *v = getenv("QZPORT_VCORE_BANDS");
  if (!v) return false;
  // One sign is allowed before the digits: "+8" passes, while "4x" or an empty value keeps the
  // default.
  const char *d = v + (*v == '-' || *v == '+');
  bool digits = *d != 0;
  for (const char *q = d; *q; q++) digits &= *q >= '0' && *q <= '9';
  if (!digits) {
    fprintf(stderr, "qzport: QZPORT_VCORE_BANDS=%s is not a number; using 4\n", v);
    fflush(stderr);
    return false;
  }
  long n = strtol(v, nullptr, 10);
  // Limited before the cast so that a huge number cannot wrap in s32. Values below 2 end up
  // switching the pool off.
  if (n > 1000) n = 1000;
  if (n < -1000) n = -1000;
  vc_bands = (s32)n;
  bands_env_set = 1;
  return true;
}

void env_once() { static const bool set = read_bands(); (void)set; }

void run_strip(vc_pool *p, int a, int b) {
  vcore *c = p->c;
  switch (p->kind) {
  case 0:
    for (u32 i = 0; i < c->polygonCount; i++) {
      const u16 k = c->order[i];
      if (k >= c->polygonCount) continue;
      // Polygons that miss the strip are skipped; the rest keep the drawing order within it.
      if (p->last[k] >= a && p->first[k] < b) vc_raster_band(c, &c->polygons[k], a, b);
    }
    break;
  case 1: vc_n_raster_rows(c, a, b); break;
  case 2: vc_n_picture_rows(c, (int)p->screen, a, b); break;
  case 3: vc_n_clear_rows(c, a, b); break;
  default: vc_n_post_rows(c, p->pass, a, b); break;
  }
}

void work_strips(vc_pool *p) {
  for (;;) {
    // The atomic step hands each strip to one thread, and a number past the end means the work has
    // run out.
    const s32 i = p->next.fetch_add(1);
    if (i >= p->strips) return;
    run_strip(p, p->bound[i], p->bound[i + 1]);
  }
}

void *pool_main(void *arg) {
  PORT_SignalStackThread();
  vc_pool *p = (vc_pool *)arg;
  pthread_mutex_lock(&p->m);
  // Starts at 0 like dispatch, so a thread that first gets the lock after dispatch 1 was issued
  // still joins it, as busy expects.
  u32 done = 0;
  for (;;) {
    if (p->dispatch == done) {
      if (p->quit) break;
      pthread_cond_wait(&p->start, &p->m);
      continue;
    }
    if (p->quit) break;
    pthread_mutex_unlock(&p->m);
    work_strips(p);
    pthread_mutex_lock(&p->m);
    if (--p->busy == 0) pthread_cond_signal(&p->finish);
    // dispatch cannot have moved on meanwhile, because pool_go holds the next one back until busy
    // is 0.
    done = p->dispatch;
  }
  pthread_mutex_unlock(&p->m);
  return nullptr;
}

void pool_go(vc_pool *p) {
  p->next.store(0);
  if (p->threads) {
    pthread_mutex_lock(&p->m);
    // Counts all workers, since even one that finds no strip left reports back.
    p->busy = (u32)p->threads;
    p->dispatch++;
    pthread_cond_broadcast(&p->start);
    pthread_mutex_unlock(&p->m);
  }
  work_strips(p);
  if (p->threads) {
    // The caller has run out of strips, but a worker may still be drawing one, and the next job
    // would overwrite the bounds it reads.
    pthread_mutex_lock(&p->m);
    while (p->busy) pthread_cond_wait(&p->finish, &p->m);
    pthread_mutex_unlock(&p->m);
  }
}

} // namespace

extern "C" {

int vc_band_count(int nx, int n) {
  env_once();
  if (!vc_threads) return 1;
  s32 b = vc_bands;
  if (!nx) return b < 16 ? b : 16;
  // Without a setting from the environment the count grows with n: 4 bands and n = 3 give 4 + 6 -
  // 2 = 8.
  if (!bands_env_set && b >= 2 && n >= 2) b += 2 * n - 2;
  return b < 16 ? b : 16;
}

vc_pool *pool_get(vcore *c, int n) {
  if (n > 16) n = 16;
  // n includes the caller. Comparing with asked, not threads, avoids rebuilding the pool at every
  // call when some threads could not be created.
  if (c->pool && c->pool->asked >= n - 1) return c->pool;
  pool_free(c->pool);
  // Cleared before the allocation, so a failure leaves no pointer to the freed pool.
  c->pool = nullptr;
  vc_pool *p = new (std::nothrow) vc_pool();
  if (!p) return nullptr;
  pthread_mutex_init(&p->m, nullptr);
  pthread_cond_init(&p->start, nullptr);
  pthread_cond_init(&p->finish, nullptr);
  p->asked = n - 1;
  for (int i = 0; i < n - 1; i++) {
    pthread_attr_t at;
    if (pthread_attr_init(&at)) break;
    pthread_attr_setstacksize(&at, 0x800000);
    // Indexed by threads, so the created ones stay contiguous for the joins. With none at all the
    // caller does the whole job.
    const bool ok = pthread_create(&p->th[p->threads], &at, pool_main, p) == 0;
    pthread_attr_destroy(&at);
    if (ok) p->threads++;
  }
  c->pool = p;
  return p;
}

void pool_free(vc_pool *p) {
  if (!p) return;
  pthread_mutex_lock(&p->m);
  p->quit = 1;
  pthread_cond_broadcast(&p->start);
  pthread_mutex_unlock(&p->m);
  // The workers use the mutex and conditions until they exit, so these are destroyed after the
  // joins.
  for (int i = 0; i < p->threads; i++) pthread_join(p->th[i], nullptr);
  pthread_mutex_destroy(&p->m);
  pthread_cond_destroy(&p->start);
  pthread_cond_destroy(&p->finish);
  delete p;
}

void vc_p20_destroy(vcore *c) {
  pool_free(c->pool);
  c->pool = nullptr;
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

void raster_all(vcore *c) {
  const int bands = vc_band_count(0, 0);
  // Needs at least two bands and the vc_3d_plot plotter; otherwise the whole height is drawn here
  // in one go.
  vc_pool *p = bands >= 2 && c->plot == vc_3d_plot ? pool_get(c, bands) : nullptr;
  if (!p) {
    for (u32 i = 0; i < c->polygonCount; i++)
      if (c->order[i] < c->polygonCount) vc_raster_band(c, &c->polygons[c->order[i]], 0, VC_H);
    return;
  }
  // Row costs in halves: half the covered width plus six per polygon row, one per row.
  s64 cost[VC_H];
  for (s64 &v : cost) v = 2;
  for (u32 i = 0; i < c->polygonCount; i++) {
    const u16 k = c->order[i];
    if (k >= c->polygonCount) continue;
    const VC_Poly &pl = c->polygons[k];
    // Inverted limits, so a polygon with an unusable vertex count keeps y1 < y0 and is marked
    // below as touching no row.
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
      continue;
    }
    // Clamped to one row beyond either edge, which fits s16 and still keeps polygons outside the
    // picture out of the strips.
    p->first[k] = (s16)(y0 < -1 ? -1 : y0 > 192 ? 192 : y0);
    p->last[k] = (s16)(y1 < -1 ? -1 : y1 > 192 ? 192 : y1);
    const int r0 = y0 > 0 ? y0 : 0, r1 = y1 < 191 ? y1 : 191;
    s64 w = (s64)(x1 < 256 ? x1 : 256) - (x0 > 0 ? x0 : 0);
    if (w < 0) w = 0;
    for (int r = r0; r <= r1; r++) cost[r] += w + 12;
  }
  s64 total = 0;
  for (s64 v : cost) total += v;
  const int strips = 2 * bands;
  p->strips = strips;
  p->bound[0] = 0;
  p->bound[strips] = VC_H;
  int r = 0;
  s64 run = 0;
  // Each bound moves down while the cost so far stays within j / strips of the total. Costs 2, 2,
  // 2, 10 in two strips have a target of 8, so the cut falls after the third row. One costly row
  // can leave a strip empty.
  for (int j = 1; j < strips; j++) {
    while (r < (int)VC_H && (run + cost[r]) * strips <= (s64)j * total) run += cost[r++];
    p->bound[j] = r;
  }
  p->c = c;
  p->kind = 0;
  pool_go(p);
}

// Prepares even strips but does not start them. Null means too few bands or no memory, and then no
// job has been set up.
vc_pool *rows_n(vcore *c, u32 kind) {
  const int bands = vc_band_count(1, c->nFactor);
  if (bands < 2) return nullptr;
  vc_pool *p = pool_get(c, bands);
  if (!p) return nullptr;
  const int workers = bands, R = (c->nFactor > 1 ? c->nFactor : 1) * (int)VC_H;
  // No more strips than rows; 192 rows in 16 strips give the bounds 0, 12, 24 and so on.
  const int strips = 2 * workers < R ? 2 * workers : R;
  p->strips = strips;
  for (int i = 0; i <= strips; i++) p->bound[i] = (s32)((s64)i * R / strips);
  p->c = c;
  p->kind = kind;
  return p;
}

// For a caller that sets its own bounds: it must fill strips + 1 entries of the returned array
// before vc_pool_run. Counts above 32 are cut to fit.
s32 *vc_pool_plan(vc_pool *p, vcore *c, u32 kind, int strips) {
  p->c = c;
  p->kind = kind;
  p->strips = strips > 32 ? 32 : strips;
  return p->bound;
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
  // The rows are those of the picture, so they do not grow with nFactor, although the number of
  // bands may.
  for (int i = 0; i <= strips; i++) p->bound[i] = i * (int)VC_H / strips;
  p->c = c;
  p->kind = 2;
  p->screen = (u32)screen;
  pool_go(p);
}

} // extern "C"
