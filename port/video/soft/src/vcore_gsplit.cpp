// The geometry split across the band pool. A walk over the words that makes
// no vertices and defers the lighting finds the state at chosen begin
// commands; each part then decodes its commands from that state into lists
// of its own, as soon as the walk has passed its end, and the lists are
// joined in command order. A begin starts a fresh primitive, so no vertex
// crosses from one part into the next, and a part's decisions (culling,
// clipping, the dot rule) depend on its own vertices only: the joined lists
// are those of one pass. Only the list limits depend on what came before:
// when the joined lists would pass them, the frame is decoded again in one
// pass.
#include <sched.h>
#include <time.h>

#include <atomic>
#include <cstring>

#include "vcore/vcore3d.h"

namespace {

// Below this many words a split costs more than it saves.
constexpr u32 kMinWords = 4096;
constexpr int kMaxParts = 16;

struct Split {
  vcore *part[kMaxParts];
  u32 from[kMaxParts + 1];
  int want;
  u32 cut[kMaxParts]; // part j starts at the first begin from word cut[j]
  u32 stop; // the first swap's index, once the walk is over
  u32 vb[kMaxParts + 1], pb[kMaxParts + 1]; // each part's first vertex and polygon in the joined lists
  vc_pool *pool;
  // Parts whose start is known; `progress` is that count for the parts'
  // threads, with kWalked once the walk is over, when from[ready] is the
  // stop; `sleepers` counts the threads asleep on it.
  std::atomic<int> ready;
  std::atomic<u32> progress;
  std::atomic<int> sleepers;
  // The next part to decode: a part goes to whichever thread is free once
  // its end is known, the walk's own thread too once it is over, so no
  // part waits for a thread that is asleep or off its processor.
  std::atomic<int> claim;
};

constexpr u32 kWalked = 0x10000;
constexpr u64 kWatchNs = 400000;

inline u64 mono_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (u64)t.tv_sec * 1000000000u + (u64)t.tv_nsec;
}

void publish(Split &s, u32 v) {
  s.progress.store(v, std::memory_order_seq_cst);
  if (s.sleepers.load(std::memory_order_seq_cst)) s.progress.notify_all();
}

// The geometry state, matrices through the box test, as one range.
inline void copy_state(vcore *dst, const vcore *src) {
  const u8 *from = reinterpret_cast<const u8 *>(&src->proj);
  const u8 *to = reinterpret_cast<const u8 *>(&src->posTest) + sizeof src->posTest;
  memcpy(&dst->proj, from, (size_t)(to - from));
}

void start_part(Split &s, const vcore *c, u32 at) {
  const int j = s.ready.load(std::memory_order_relaxed);
  vcore *p = s.part[j];
  copy_state(p, c);
  p->gx = c->gx;
  p->gxCount = c->gxCount;
  memcpy(p->io, c->io, sizeof p->io);
  p->vertexCount = p->polygonCount = 0;
  p->listOverflow = 0;
  s.from[j] = at;
  s.ready.store(j + 1, std::memory_order_relaxed);
  publish(s, (u32)(j + 1));
}

// Each part starts at the first begin past its share of the words (the swap
// is at their end).
void at_begin(void *arg, vcore *c, u32 i) {
  Split &s = *(Split *)arg;
  const int n = s.ready.load(std::memory_order_relaxed);
  if (n >= s.want || i < s.cut[n]) return;
  vc_geo_settle(c);
  start_part(s, c, i);
}

inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

void decode_part(Split &s, int j) {
  vcore *p = s.part[j];
  const u32 n = p->gxCount;
  for (u32 i = s.from[j]; i < s.from[j + 1];) {
    u32 cnt = (p->gx[i] >> 8) & 0xFF;
    if (cnt > n - i - 1) cnt = n - i - 1;
    vc_gx_command(p, p->gx[i] & 0xFF, p->gx + i + 1, (int)cnt);
    i += 1 + cnt;
  }
}

// Takes the parts whose ends are known until none is left; with `wait`,
// waits for the walk to pass the next one, else stops at it.
void take_parts(Split &s, bool wait) {
  u64 t0 = 0;
  for (int i = 1;;) {
    const u32 v = s.progress.load(std::memory_order_seq_cst);
    const int known = (int)(v & 0xFFFF) - ((v & kWalked) ? 0 : 1);
    int j = s.claim.load(std::memory_order_acquire);
    if (j < known) {
      if (s.claim.compare_exchange_weak(j, j + 1, std::memory_order_acq_rel)) {
        decode_part(s, j);
        t0 = 0, i = 1;
      }
      continue;
    }
    if ((v & kWalked) || !wait) return;
    // The walk passes a part every few microseconds: watch for it, yielding
    // now and then, and sleep only when it is far slower than that (a busy
    // machine, where the walk needs the core). A sleeper wakes tens of
    // microseconds late; the walk's thread takes what it left.
    if (i++ & 63) {
      relax();
      continue;
    }
    if (!t0) t0 = mono_ns();
    if (mono_ns() - t0 < kWatchNs) {
      sched_yield();
      continue;
    }
    s.sleepers.fetch_add(1, std::memory_order_seq_cst);
    if (s.progress.load(std::memory_order_seq_cst) == v) s.progress.wait(v, std::memory_order_seq_cst);
    s.sleepers.fetch_sub(1, std::memory_order_seq_cst);
  }
}

// Strip 0 walks, then decodes what is left; the others decode parts as
// their ends become known.
void run_strip(vcore *c, void *arg, int k) {
  Split &s = *(Split *)arg;
  if (k == 0) {
    s.stop = vc_geo_dry(c, at_begin, &s);
    s.from[s.ready.load(std::memory_order_relaxed)] = s.stop;
    publish(s, (u32)s.ready.load(std::memory_order_relaxed) | kWalked);
  }
  take_parts(s, k != 0);
}

// Part j's lists into their places in the frame's, and its polygons' rows
// for the raster.
void join_part(vcore *c, void *arg, int j) {
  const Split &s = *(const Split *)arg;
  const vcore *p = s.part[j];
  const u32 vb = s.vb[j], pb = s.pb[j];
  memcpy(c->vertices + vb, p->vertices, p->vertexCount * sizeof *p->vertices);
  for (u32 k = 0; k < p->polygonCount; k++) {
    VC_Poly &pl = c->polygons[pb + k];
    pl = p->polygons[k];
    for (int v = 0; v < pl.count && v < 10; v++) pl.vtx[v] = (u16)(pl.vtx[v] + vb);
    pl.index = (u16)(pb + k);
  }
  vc_pool_rows_part(s.pool, c, pb, pb + p->polygonCount, j);
}

} // namespace

extern "C" {

u32 vc_geo_split(vcore *c) {
  if (!vc_threads || c->ipMode || c->ipWindowItems || !c->gx || c->gxCount < kMinWords) return 0;
  // Above 1x the raster's planes dwarf the geometry, and its pool of more
  // bands has more threads to wait for a part's start.
  if (vc_p21_active(c)) return 0;
  const int bands = vc_band_count(0, 0);
  if (bands < 2) return 0;
  vc_pool *pool = pool_get(c, bands);
  if (!pool || !vc_pool_threads(pool)) return 0;
  Split s;
  s.want = 2 * bands < kMaxParts ? 2 * bands : kMaxParts;
  // A part is decoded a few times slower than the walk passes it, and the
  // last can start only when the walk is over: shares that shrink along the
  // words (weights want + 3 down to 4) let the late parts end with the early
  // ones instead of a whole share after the walk.
  const u32 total = (u32)(s.want * (s.want + 7) / 2);
  u32 before = 0;
  for (int j = 0; j < s.want; j++) {
    s.cut[j] = (u32)((u64)c->gxCount * before / total);
    before += (u32)(s.want + 3 - j);
  }
  for (int j = 0; j < s.want; j++)
    if (!(s.part[j] = vc_pool_spare(pool, j))) return 0;
  s.vb[0] = s.pb[0] = 0;
  s.ready.store(0, std::memory_order_relaxed);
  s.progress.store(0, std::memory_order_relaxed);
  s.sleepers.store(0, std::memory_order_relaxed);
  s.claim.store(0, std::memory_order_relaxed);
  start_part(s, c, 0);
  vc_pool_each(pool, c, s.want + 1, run_strip, &s);

  const int parts = s.ready.load(std::memory_order_acquire);
  bool fits = parts >= 2;
  u32 nv = 0, np = 0;
  for (int j = 0; j < parts; j++) {
    fits &= !s.part[j]->listOverflow;
    nv += s.part[j]->vertexCount;
    np += s.part[j]->polygonCount;
  }
  if (!fits || nv > VC_MAX_VERTICES || np > VC_MAX_POLYGONS) {
    // One pass from the start: the walk moved the state.
    vc_mtx_reset(c);
    vc_poly_reset(c);
    vc_light_reset(c);
    return 0;
  }
  for (int j = 0; j < parts; j++) {
    s.vb[j + 1] = s.vb[j] + s.part[j]->vertexCount;
    s.pb[j + 1] = s.pb[j] + s.part[j]->polygonCount;
  }
  s.pool = pool;
  vc_pool_each(pool, c, parts, join_part, &s);
  c->vertexCount = s.vb[parts];
  c->polygonCount = s.pb[parts];
  vc_pool_rows_found(pool, parts, c);
  copy_state(c, s.part[parts - 1]);
  for (u32 k = 0; k < c->primTaken && k < 4; k++)
    if (c->slots[k].outIndex >= 0) c->slots[k].outIndex += (s32)s.vb[parts - 1];
  return s.stop;
}

} // extern "C"
