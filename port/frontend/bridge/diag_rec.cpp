// The diagnostic recorder. Feeding calls come from the game's thread and
// hold a busy count while they touch the arrays; the writer waits for it
// to fall to 0 after the state has left recording.
#include "bridge/diag_rec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "host/host_services.h"
#include "frontend/sim_gui.h"
#include "frontend/lag.h"
#include "frontend/pace.h"
#include "base/options.h"

namespace {
// One recorded tick: the caller's QzDiagTick copied whole, with the recorder's own clock and the
// keyframe it belongs to. key and base are -1 for a tick without in-between slots.
struct TickRec {
  QzDiagTick s;
  u64 recNs;
  s32 key, base;
  u32 lastRecUs, lastBytes;
};

struct PresentRec {
  u64 now, slot, call;
  s64 game;
  u64 due, tick;
  s32 kind, index, mid, why, early;
  u32 shown[5];
};

// One keyframe already laid out as the bytes of its chunk, in its own malloc block. Write stores
// it unchanged and FreeAll frees it.
struct Key {
  u32 bytes;
  u8 *data;
};

// A buffer of fixed capacity: the feeding calls count an entry as lost when it is full and do not
// reallocate while recording.
template <class T>
struct Arr {
  T *v;
  int n, cap;
};

struct Rec {
  std::atomic<int> busy;
  double seconds;
  void (*done)(const char *);
  // settleEnd is 0 until the first present after the start. The clock of the recording, t0 to end,
  // is set by Begin.
  u64 settleEnd, t0, end;
  time_t start;
  Arr<TickRec> ticks;
  Arr<PresentRec> presents;
  Arr<Key> keys;
  int keysLost, ticksLost, presentsLost;
  int nextKey, curKey, curBase;
  std::atomic<long long> keyBytes;
  u64 recTotal, recMax, recLast;
  u32 lastKeyFrame, lastKeySize;
  // The video memory as of the last stored keyframe. The next one stores the pages that differ
  // from it, or every page while refValid is false.
  u8 *ref;
  bool refValid;
  u32 shown[5];
  char settings[6144];
  char extra[2][512];
};

Rec D;
// 0 idle, 1 settling, 2 recording, 3 stopped and being written. Start moves 0 to 1, Begin 1 to 2,
// Stop goes to 3 and Write returns to 0.
std::atomic<int> sState;
// Writers not yet back from the done callback: idle comes before it, and a
// quit waits for it too.
std::atomic<int> sWriters;
char sMsg[512];
int sLastPages = -1;

// The part of a keyframe whose size does not vary: 32 bytes are the eight s32 of its head, the
// rest the register, palette and OAM copies.
constexpr u32 kKeyFixed = 32 + kQzDiagIo9 + kQzDiagIo9b + kQzDiagPltt + kQzDiagOam;
// 400 MiB. The total is tested before a keyframe is added, so it can end above this by part of one
// keyframe.
constexpr long long kKeyCap = 419430400;

u64 NowNs() { return SIM_PaceNowNs(); }

void FreeAll() {
  for (int i = 0; i < D.keys.n; i++) std::free(D.keys.v[i].data);
  std::free(D.ticks.v);
  std::free(D.presents.v);
  std::free(D.keys.v);
  std::free(D.ref);
  D.ticks = {}, D.presents = {}, D.keys = {};
  D.ref = nullptr;
}

template <class T>
bool Alloc(Arr<T> &a, double n) {
  a.cap = (int)n;
  a.n = 0;
  a.v = (T *)std::malloc(sizeof(T) * (size_t)a.cap);
  return a.v != nullptr;
}

// Feeding calls: in only while recording, and the writer waits for them.
struct Feed {
  bool ok;
  // The state is read again after the count is raised. If Stop came between the two reads, the
  // count is taken back; otherwise the writer, which looks at the count after the state has
  // changed, sees it and waits.
  Feed() : ok(sState.load() == 2) {
    if (!ok) return;
    D.busy.fetch_add(1);
    if (sState.load() != 2) {
      D.busy.fetch_sub(1);
      ok = false;
    }
  }
  ~Feed() {
    if (ok) D.busy.fetch_sub(1);
  }
};

void Append(std::string &out, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// One call adds at most 511 characters and cuts the rest, which is why Manifest adds the longer
// settings text with += instead. A formatting error adds nothing.
void Append(std::string &out, const char *fmt, ...) {
  char line[512];
  va_list ap;
  va_start(ap, fmt);
  const int n = std::vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  out.append(line, (size_t)std::clamp(n, 0, (int)sizeof line - 1));
}

// Microseconds since t0, negative for earlier times. With t0 at 5000000 ns, 7500000 gives 2500. A
// time of 0 means none and stays 0.
long long Rel(u64 ns) { return ns ? ((long long)ns - (long long)D.t0) / 1000 : 0; }

std::string Manifest() {
  char start[32] = "";
  tm lt{};
  localtime_r(&D.start, &lt);
  std::strftime(start, sizeof start, "%Y-%m-%d %H:%M:%S", &lt);
  int waiting = 0, hz = 0;
  SIM_DisplayShown(&waiting, &hz);
  std::string m;
  Append(m, "format=qzdiag 1 (port/bridge/diag_rec; tools/diagrec)\nbuild=%s\nstart=%s\nseconds=%g\nt0_ns=%lld\n"
            "panel_hz=%.2f\nticks=%d\npresents=%d\nkeyframes=%d\n", "", start, D.seconds, (long long)D.t0, (double)hz,
         D.ticks.n, D.presents.n, D.keys.n);
  Append(m, "keyframes_lost=%d\nticks_lost=%d\npresents_lost=%d\nkey_bytes=%lld\nrec_ms=%.3f\nrec_max_us=%.1f\n",
         D.keysLost, D.ticksLost, D.presentsLost, D.keyBytes.load(), D.recTotal / 1e6, D.recMax / 1e3);
  Append(m, "io9=%u\nio9b=%u\npltt=%u\noam=%u\nvram=%u\npage=%d\n", kQzDiagIo9, kQzDiagIo9b, kQzDiagPltt, kQzDiagOam,
         kQzDiagVram, (int)kQzDiagPage);
  // The free texts go in together or not at all, so the manifest is not cut in the middle of a
  // setting.
  if (m.size() + std::strlen(D.extra[0]) + std::strlen(D.settings) + std::strlen(D.extra[1]) <= 16383) {
    m += D.extra[0];
    m += D.settings;
    m += D.extra[1];
  }
  return m;
}

std::string LogText() {
  // The size allowed grows with the records: 10 ticks and 20 presents give 30 * 200 + 3800 = 9800
  // bytes. Both loops stop once it is reached, and ticks come first, so presents are dropped
  // before them.
  const size_t limit = (size_t)(D.ticks.n + D.presents.n) * 200 + 3800;
  std::string t = "# T id t nominal serial frame swaps swapframe ipN why valid key old nl nv gap work_us rec_us "
                  "key_bytes blend f1..fN\n# P kind t tick r mid why slot call game due early pic_id pic_idx "
                  "pic_serial pic_r3 pic_id3d\n";
  for (int i = 0; i < D.ticks.n && t.size() < limit; i++) {
    const TickRec &r = D.ticks.v[i];
    const QzDiagTick &s = r.s;
    Append(t, "T %u %lld %lld %lld %u %u %u %d %d %d %d %d %d %d %lld %lld %d %d %x", s.id, Rel(r.recNs),
           Rel(s.nominalNs), (long long)s.serial, s.frame, s.swaps, s.swapFrame, s.ipN, s.why, s.valid, r.key, r.base,
           s.nl, s.nv, (long long)(s.gapNs / 1000), (long long)(s.workNs / 1000), (int)r.lastRecUs, (int)r.lastBytes,
           s.blendBits);
    for (int k = 0; k < std::min(s.ipN, 8); k++) Append(t, " %.4f", s.blend[k]);
    t += '\n';
  }
  for (int i = 0; i < D.presents.n && t.size() < limit; i++) {
    const PresentRec &p = D.presents.v[i];
    Append(t, "P %d %lld %llu %d %d %d %lld %lld %lld %lld %d %u %d %u %d %u\n", p.kind, Rel(p.now),
           (unsigned long long)p.tick, p.index, p.mid, p.why, Rel(p.slot), Rel(p.call),
           p.game < 0 ? -1LL : (long long)(p.game / 1000), Rel(p.due), p.early, p.shown[0], (int)p.shown[1], p.shown[2],
           (int)p.shown[4], p.shown[3]);
  }
  // The loops test the size before adding a record, so the last one can run past the limit and is
  // cut here.
  if (t.size() > limit) t.resize(limit);
  return t;
}

// Writes tag, length, data and zero bytes up to a multiple of 4. The length is that of the data
// alone: 5 bytes are followed by 3 zeros, 8 by none.
bool Chunk(FILE *f, const char *tag, const void *data, size_t n) {
  const u32 len = (u32)n;
  static const u8 zero[4] = {};
  return std::fwrite(tag, 1, 4, f) == 4 && std::fwrite(&len, 4, 1, f) == 1 && (n == 0 || std::fwrite(data, 1, n, f) == n) &&
         std::fwrite(zero, 1, (4 - n % 4) % 4, f) == (4 - n % 4) % 4;
}

// Claims "<name>.qzdiag" (or "-2", "-3", ...) exclusively; the fd, or -1.
int Claim(const char *dir, const char *stem, char *path, size_t size) {
  for (int i = 1; i < 1000; i++) {
    if (i == 1) std::snprintf(path, size, "%s/%s.qzdiag", dir, stem);
    else std::snprintf(path, size, "%s/%s-%d.qzdiag", dir, stem, i);
    const int fd = open(path, O_CREAT | O_EXCL | O_WRONLY, 0644);
    // A name already taken moves on to the next number. Another error, such as a missing
    // directory, would repeat for each name, so it ends the search with -1.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void Write() {
  // Raised before the state can return to 0 and lowered after the callback, so a flush that waits
  // for both does not return while the callback runs.
  sWriters.fetch_add(1);
  while (D.busy.load() != 0) std::this_thread::yield();
  const char *env = QzOptionText("QZPORT_DIAGREC_DIR");
  const char *dir = env && *env ? env : ".";
  char stem[64];
  tm lt{};
  localtime_r(&D.start, &lt);
  std::strftime(stem, sizeof stem, "qzdiag-%Y%m%d-%H%M%S", &lt);
  char path[1200];
  const int claim = Claim(dir, stem, path, sizeof path);
  bool ok = claim >= 0;
  // The empty file stays behind and holds the name until the rename replaces it.
  if (claim >= 0) close(claim);
  long size = 0;
  // The whole file goes to a temporary name first, then over the claimed one.
  std::string part = std::string(path) + ".part";
  if (ok) {
    FILE *f = std::fopen(part.c_str(), "wb");
    ok = f != nullptr;
    if (f) {
      const u32 version = 1;
      ok = std::fwrite("QZDG", 1, 4, f) == 4 && std::fwrite(&version, 4, 1, f) == 1;
      const std::string m = Manifest(), l = LogText();
      ok = ok && Chunk(f, "MANI", m.data(), m.size()) && Chunk(f, "LOG ", l.data(), l.size());
      for (int i = 0; ok && i < D.keys.n; i++) ok = Chunk(f, "KEY ", D.keys.v[i].data, D.keys.v[i].bytes);
      size = ok ? std::ftell(f) : 0;
      // The call stands left of the && so that the flush, and the close after it, run even when an
      // earlier write failed.
      ok = std::fflush(f) == 0 && ok;
      ok = std::fclose(f) == 0 && ok;
    }
    ok = ok && std::rename(part.c_str(), path) == 0;
    if (!ok) {
      // A failure leaves neither the partial file nor the empty claimed one.
      std::remove(part.c_str());
      std::remove(path);
    }
  }
  const char *name = std::strrchr(path, '/');
  name = name ? name + 1 : path;
  if (!ok) std::snprintf(sMsg, sizeof sMsg, "%s could not be written", path);
  else std::snprintf(sMsg, sizeof sMsg, "%s: %.1f MB, %d keyframes, %d presents", name, size / 1048576.0, D.keys.n,
                     D.presents.n);
  std::fprintf(stderr, "qzport: diagrec: %s (%s)\n", sMsg, dir);
  FreeAll();
  // Copied out before the state becomes 0, since from then on a new start may overwrite D. FreeAll
  // comes earlier for the same reason.
  void (*done)(const char *) = D.done;
  sState.store(0);
  if (done) done(ok ? path : nullptr);
  sWriters.fetch_sub(1);
}

// Writes on a detached thread so that the presenting thread does not wait for the disk. If the
// thread cannot be made, the file is written here.
void WriteSoon() {
  try {
    std::thread([] {
      PORT_SignalStackThread();
      Write();
    }).detach();
  } catch (...) {
    Write();
  }
}

void Begin(u64 now) {
  // The times are set before the state becomes 2, because a feeding call or the time-left query
  // may use them as soon as it does.
  D.t0 = now;
  D.end = now + (u64)(D.seconds * 1e9);
  D.start = std::time(nullptr);
  D.extra[0][0] = D.extra[1][0] = 0;
  sState.store(2);
}

void Stop() {
  // The state changes before the tap is removed, so a tap call already under way finds the
  // recorder closed.
  sState.store(3);
  SIM_SetPresentTap(nullptr);
  D.extra[0][0] = D.extra[1][0] = 0;
}

void DrPoll(u64 now) {
  const int s = sState.load();
  if (s == 1) {
    // The first present starts the one-second settle, and the first present at or after its end
    // starts the recording. Without presents neither happens.
    if (!D.settleEnd) D.settleEnd = now + 1000000000ull;
    if (now >= D.settleEnd) Begin(now);
  } else if (s == 2 && now >= D.end) {
    Stop();
    WriteSoon();
  }
}

bool Differs(const u8 *a, const u8 *b) { return std::memcmp(a, b, kQzDiagPage) != 0; }
}  // namespace

namespace qzdiag {
void DrTap(int kind, u64 now, u64 tick, int index, int mid, int reason, u64 slotNs, u64 swapNs, s64 gameNs,
           u64 dueNs, int early) {
  DrPoll(now);
  {
    // Feed has its own scope so that the busy count is dropped before the second DrPoll. That one
    // may write in this thread, and Write would then wait for a count this call still held.
    Feed feed;
    if (feed.ok) {
      if (D.presents.n < D.presents.cap) {
        PresentRec &p = D.presents.v[D.presents.n++];
        p = PresentRec{now, slotNs, swapNs, gameNs, dueNs, tick, kind, index, mid, reason, early, {}};
        std::memcpy(p.shown, D.shown, sizeof p.shown);
      } else {
        D.presentsLost++;
      }
    }
  }
  DrPoll(now);
}

int LastKeyPages() { return sLastPages; }
}  // namespace qzdiag

extern "C" {
int qzport_diagrec_state(void) { return sState.load(); }

int Host_qzport_diagrec_start(double seconds, void (*done)(const char *)) {
  // Written as a negated comparison so that a NaN is refused along with zero and negative lengths.
  if (!(seconds > 0) || sState.load() != 0) return 0;
  FreeAll();
  D.seconds = std::min(seconds, 120.0);
  D.done = done;
  D.settleEnd = D.t0 = D.end = 0;
  D.keysLost = D.ticksLost = D.presentsLost = 0;
  D.nextKey = 0;
  D.keyBytes.store(0);
  D.recTotal = D.recMax = D.recLast = 0;
  D.lastKeyFrame = D.lastKeySize = 0;
  D.refValid = false;
  std::memset(D.shown, 0, sizeof D.shown);
  D.extra[0][0] = D.extra[1][0] = 0;
  // Capacities follow the length plus a reserve: 10 s gives 4024 ticks, 8048 presents and 1556
  // keyframes.
  const double s = D.seconds;
  // All three are tried, so the failure path frees whichever came through.
  const bool ticks = Alloc(D.ticks, 300 * s + 1024), presents = Alloc(D.presents, 600 * s + 2048),
             keys = Alloc(D.keys, 130 * s + 256);
  const bool ok = ticks && presents && keys && (D.ref = (u8 *)std::malloc(kQzDiagVram)) != nullptr;
  if (!ok) {
    FreeAll();
    std::snprintf(sMsg, sizeof sMsg, "no memory to record");
    return 0;
  }
  D.curKey = D.curBase = -1;
  D.settings[0] = 0;
  SIM_DiagSettings(D.settings, sizeof D.settings);
  sMsg[0] = 0;
  // The state is set after all fields are reset and before the tap is installed, so the first
  // present already finds a recorder that is settling.
  sState.store(1);
  SIM_SetPresentTap(qzdiag::DrTap);
  std::fprintf(stderr, "qzport: diagrec: %g s from the next present (after a %d s settle)\n", D.seconds, 1);
  return 1;
}

// Whole seconds left, rounded up and at least 1 while recording: 2.3 gives 3. Otherwise -1 is
// settling, -2 writing and 0 idle.
int Host_qzport_diagrec_left(void) {
  const int s = sState.load();
  if (s == 1) return -1;
  if (s == 3) return -2;
  if (s != 2) return 0;
  const u64 now = NowNs();
  const double left = D.end > now ? (double)(D.end - now) / 1e9 : 0;
  const int whole = (int)left;
  return std::max(1, whole < left ? whole + 1 : whole);
}

const char *qzport_diagrec_message(void) { return sMsg; }

void Host_qzport_diagrec_flush(void) {
  const int s = sState.load();
  if (s == 1 || s == 2) {
    if (s == 1) {
      // A recording stopped while settling never went through Begin, yet the file name and the
      // manifest need a start time.
      D.t0 = NowNs();
      D.start = std::time(nullptr);
    }
    Stop();
    Write();
    return;
  }
  // Nothing to stop here, but a writer may be busy: waits for it and its callback through at most
  // 5000 sleeps of 1 ms.
  for (int i = 0; i < 5000 && (sState.load() == 3 || sWriters.load() != 0); i++) usleep(1000);
}

void qzport_diagrec_tick(const QzDiagTick *tick) {
  Feed feed;
  if (!feed.ok) return;
  if (D.ticks.n >= D.ticks.cap) {
    D.ticksLost++;
    return;
  }
  TickRec &r = D.ticks.v[D.ticks.n++];
  r.s = *tick;
  r.recNs = NowNs();
  r.key = tick->ipN > 0 ? D.curKey : -1;
  r.base = tick->ipN > 0 ? D.curBase : -1;
  // The cost and size of the last keyframe belong to this tick only if that keyframe was taken for
  // the same frame number.
  const bool last = D.lastKeyFrame == tick->id;
  r.lastRecUs = last ? (u32)(D.recLast / 1000) : 0;
  r.lastBytes = last ? D.lastKeySize : 0;
}

// Stores head, page list, registers, palette, OAM, changed pages and geometry words, in that
// order. Returns the keyframe's number even when its data was lost, and -1 when not recording.
int qzport_diagrec_key(const QzDiagVideo *v, u32 frame, u32 a, u32 b, u32 c, int continues) {
  Feed feed;
  if (!feed.ok) return -1;
  const u64 t0 = NowNs();
  const int id = D.nextKey++;
  const int base = continues ? D.curKey : -1;
  D.curKey = id, D.curBase = base;
  D.lastKeyFrame = frame, D.lastKeySize = 0;
  sLastPages = -1;
  Key key{};
  if (D.keys.n < D.keys.cap && D.keyBytes.load() < kKeyCap) {
    u16 pages[kQzDiagPages];
    u32 p = 0;
    for (u32 i = 0; i < kQzDiagPages; i++)
      if (!D.refValid || Differs(v->vram + i * kQzDiagPage, D.ref + i * kQzDiagPage)) pages[p++] = (u16)i;
    // The list takes 2 bytes a page, rounded up to a multiple of 4: 3 pages need 6 bytes and get
    // 8. The memset clears the padding.
    const u32 list = (2 * p + 3) & ~3u;
    key.bytes = kKeyFixed + list + kQzDiagPage * p + 4 * v->wordCount;
    key.data = (u8 *)std::malloc(key.bytes);
    if (key.data) {
      u8 *o = key.data;
      const s32 head[8] = {id, (s32)frame, (s32)a, (s32)b, (s32)c, (s32)v->wordCount, (s32)p, base};
      std::memcpy(o, head, 32), o += 32;
      std::memset(o, 0, list);
      std::memcpy(o, pages, 2 * p), o += list;
      std::memcpy(o, v->io9, kQzDiagIo9), o += kQzDiagIo9;
      std::memcpy(o, v->io9b, kQzDiagIo9b), o += kQzDiagIo9b;
      std::memcpy(o, v->pltt, kQzDiagPltt), o += kQzDiagPltt;
      std::memcpy(o, v->oam, kQzDiagOam), o += kQzDiagOam;
      for (u32 i = 0; i < p; i++, o += kQzDiagPage) {
        const u8 *src = v->vram + pages[i] * kQzDiagPage;
        std::memcpy(o, src, kQzDiagPage);
        std::memcpy(D.ref + pages[i] * kQzDiagPage, src, kQzDiagPage);
      }
      if (v->wordCount) std::memcpy(o, v->words, 4 * (size_t)v->wordCount);
      D.keys.v[D.keys.n++] = key;
      D.refValid = true;
      D.keyBytes.fetch_add(key.bytes);
      D.lastKeySize = key.bytes;
      sLastPages = (int)p;
    }
  }
  if (!key.data) {
    D.keysLost++;
    // With the reference marked invalid, the next stored keyframe holds every page and does not
    // build on the lost one.
    D.refValid = false;
  }
  const u64 spent = NowNs() - t0;
  D.recTotal += spent;
  D.recLast = spent;
  D.recMax = std::max(D.recMax, spent);
  return id;
}

void qzport_diagrec_shows(u32 id, u32 index, u32 id3d, u32 r3) {
  // The entry at 2 counts the calls, which tells a newly composed picture from a repeat of the
  // same one. DrTap copies all five into each present.
  D.shown[0] = id, D.shown[1] = index, D.shown[2]++, D.shown[3] = id3d, D.shown[4] = r3;
}
}  // extern "C"
