// GPU lag: every present places a fence; retiring them measures the lag and
// bounds how many frames may queue on the GPU. With a simulated panel the
// retired fences also estimate when each picture reached the glass.
#include "frontend/lag.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "frontend/sim_frontend.h"
#include "frontend.h"
#include "frontend/gl_table.h"
#include "frontend/interp.h"
#include "frontend/pace.h"
#include "speed.h"
#include "base/options.h"

namespace simfe {
// Follows presents through the GPU with a queue of fences, oldest first. LagSubmit runs before a
// swap: it retires finished fences, waits while too many are queued, decides whether to drop the
// picture, then places a new fence. Retired entries go to LagDone, which feeds the lag counters,
// the input probes and the panel estimate. A probe passes from InputProbeArm through
// InputProbesTickEnd and InputProbesPresented to LagDone. A second ring models a limited set of
// drawables, filled by DrPresented and emptied by SpDrawable. LagSecond turns the running totals
// into figures held in atomics.
FenceCalls gFence;
// The sleep overrun that pacing records; cleared by each stall check.
extern s64 gStOver;
// The pacing clock's blank of the simulated panel.
bool PanelBlank(u64 now, u64 &blank);
// Null until pacing has opened the log, so callers test the result before printing.
FILE *PresentLog();
}  // namespace simfe

namespace {
using namespace simfe;

constexpr unsigned kSyncGpuCommandsComplete = 0x9117;
constexpr unsigned kSyncFlushCommands = 0x1;
constexpr unsigned kTimeoutExpired = 0x911B;
// Hard size of the fence array. The configurable bound stops at 15, one below it, and LagSubmit
// makes room before it writes entry 16.
constexpr int kQueueMax = 16;
// 100 ms for one blocking wait, so a stuck GPU delays the frame but can't hang it.
constexpr u64 kBoundWaitNs = 100000000;

// One present whose GPU work has not been seen to finish. submit is the time just before its fence
// was placed, shownBy the deadline of an in-between picture or 0 for none, and inFlight the queue
// length with this entry included.
struct LagEntry {
  void *fence;
  u64 serial;
  u64 submit;
  u64 shownBy;
  int inFlight;
};
// Entries 0 to sLagN - 1 are live, in submit order. GL finishes fences in that order too, so
// testing entry 0 is enough to know whether anything can be retired.
LagEntry sLagQ[kQueueMax];
int sLagN;
u64 sLagSerial;
// Last time a poll found the oldest fence unfinished. LagDone uses it as the earliest moment the
// work can have ended.
u64 sLagBusyNs;
// Frames allowed in flight before LagSubmit waits; 0 turns the waiting off.
int sLagBound = 2;
bool sLagInit, sLagOn;

// Running totals plus maxima. max and maxIn restart every second in LagSecond, while maxBench and
// maxInBench restart only when a benchmark asks, so neither reader disturbs the other.
struct LagCounters {
  u64 count, sum, max, boundWait, maxBench;
  int maxIn, maxInBench;
};
LagCounters sLc, sLcSnap;
// The last second's figures: the interface and the diagnostic recorder's
// writer read them on their own threads.
std::atomic<float> sLagMean, sLagMaxMs;
std::atomic<int> sLagMaxIn;

// The last 16 estimated times at which pictures reach the panel. LagSubmit counts those still in
// the future to see how many pictures are waiting.
u64 sShownQ[16];
int sShownI;
u64 sShownPrev;
s64 sVsPeriod;
// Times in ns from submit to the estimated blank. They grow only when PanelBlank succeeds, so
// without a simulated panel they stay 0.
struct ShownCounters {
  u64 count, sum, max, dropped;
  int maxWait;
};
ShownCounters sSc, sScSnap;
std::atomic<float> sShownMean;
std::atomic<int> sShownMaxWait;

LogBudget sLateBudget, sDropBudget, sStallBudget, sAnomBudget;
int sLagSlow;

// The simulated drawables.
struct DrEntry {
  void *fence;
  u64 busy, done, shown;
};
DrEntry sDrQ[16];
// A ring: sDrHead is the oldest buffer and sDrCnt how many are out. sDrN is -1 until the option
// has been read.
int sDrHead, sDrCnt, sDrN = -1;
u64 sDrShownPrev;
u64 sDrWaits, sDrWaitNs;

// QZPORT_GPUSLOW's target, kept between presents.
u32 sSlowFbo, sSlowTex;
int sSlowW, sSlowH;
u64 sStT[8];

bool EnvSet(const char *name) {
  const char *s = QzOptionText(name);
  return s && *s;
}

bool PaceLogOn() {
  static const bool v = EnvSet("QZPORT_PACELOG");
  return v;
}

bool DropOn() {
  static const bool v = [] {
    const char *s = QzOptionText("QZPORT_PRESENTDROP");
    return !(s && *s && std::strtol(s, nullptr, 10) == 0);
  }();
  return v;
}

// A number from the environment, or false when unset or empty.
bool EnvNumber(const char *name, long &out) {
  const char *s = QzOptionText(name);
  if (!s || !*s) return false;
  errno = 0;
  out = std::strtol(s, nullptr, 10);
  if (errno) out = out < 0 ? -1 : 15;
  return true;
}

// Retires the oldest entry, so sLagN must be at least 1. The callers pass the time at which they
// noticed the end, and the real end lies somewhere between lastBusy and now.
void LagDone(u64 now, u64 lastBusy) {
  LagEntry e = sLagQ[0];
  if (e.fence && gFence.deleteSync) gFence.deleteSync(e.fence);
  // The work can't have ended before it was submitted, and lastBusy may be older than this entry's
  // submit, so the later of the two is taken.
  const u64 f = std::max(e.submit, lastBusy);
  if (e.shownBy) IpGpuDone(e.shownBy, f);
  u64 v = 0;
  if (PanelBlank(now, v)) {
    const s64 l = 1000000000 / PanelHz();
    // Accepts periods from 2 to 50 ms, that is panels from 20 to 500 Hz; others get no shown
    // estimate.
    if (l >= 2000000 && l <= 50000000) {
      sVsPeriod = l;
      // The first blank at or after f, rounding up in whole periods from the last blank v. With a
      // period of 10 ms and f 3 ms after v the result is v + 10 ms; work done by v counts as shown
      // at v.
      u64 t = f <= v ? v : v + ((f - v + (u64)l - 1) / (u64)l) * (u64)l;
      // Two pictures can't share a blank, so a time too close to the previous one moves a period
      // on. The test is three quarters of a period, not a whole one, because jittered blanks may
      // lie slightly closer together than the nominal period.
      if (sShownPrev && t < sShownPrev + (u64)l * 3 / 4) t = sShownPrev + (u64)l;
      sShownPrev = t;
      sShownQ[sShownI] = t;
      sShownI = (sShownI + 1) % 16;
      if (FILE *log = PresentLog())
        std::fprintf(log, "S %llu %llu %llu %llu %llu %llu\n", (unsigned long long)e.serial,
                     (unsigned long long)(e.submit / 1000), (unsigned long long)(f / 1000),
                     (unsigned long long)(t / 1000), (unsigned long long)(v / 1000), (unsigned long long)l);
      sSc.count++;
      sSc.sum += t - e.submit;
      sSc.max = std::max(sSc.max, t - e.submit);
    }
  }
  for (int w = 0; w < 2; w++) {
    InTrack &p = gIn[w];
    // State 3 means the probe's picture was presented, and the serial ties it to this fence.
    // Clearing the state makes each probe report once.
    if (p.state != 3 || p.serial != e.serial) continue;
    p.state = 0;
    p.toGpuDoneMs = (float)((double)(now - p.happened) / 1e6);
    static const bool every = EnvSet("QZPORT_PACELOG") || EnvSet("QZPORT_LAGLOG");
    int supp = 0;
    // With either log option set the budget is not touched. Otherwise only delays above 100 ms
    // print, at most 20 in a budget window.
    if (every || (p.toGpuDoneMs > 100 && LogBudgetOk(&sLateBudget, 20, &supp))) {
      if (supp) std::fprintf(stderr, "input: (%d more late presses and releases not shown)\n", supp);
      // Clamps to 0 when a stage has no later stamp, since the unsigned difference would wrap to a
      // huge number.
      auto ms = [](u64 a, u64 b) { return a > b ? (double)(a - b) / 1e6 : 0.0; };
      std::fprintf(stderr,
                   "input: %s shown %.0f ms late (glass to pad %.0f, pad to tick end %.0f, to present %.0f, to GPU "
                   "done %.0f; %d in flight)\n",
                   w ? "release" : "press", (double)p.toGpuDoneMs, ms(p.read, p.happened), ms(p.tickEnd, p.read),
                   ms(p.present, p.tickEnd), ms(now, p.present), e.inFlight);
    }
  }
  const u64 lag = now - e.submit;
  sLc.count++;
  sLc.sum += lag;
  sLc.max = std::max(sLc.max, lag);
  sLc.maxBench = std::max(sLc.maxBench, lag);
  // Entry 0 is already copied to e and its fence deleted, so closing the gap loses nothing. This
  // must come last, after the uses of the entry and before the count drops.
  std::memmove(sLagQ, sLagQ + 1, sizeof(LagEntry) * (size_t)(sLagN - 1));
  sLagN--;
}
// Reads the option once and keeps the answer. The model needs at least 2 buffers and a simulated
// panel, else it is 0 and off; larger values stop at the ring's 16.
int DrawablesWanted() {
  if (sDrN < 0) {
    long n = 0;
    sDrN = EnvNumber("QZPORT_DRAWABLES", n) && n > 1 && PanelHz() > 0 ? (int)std::min(n, 16L) : 0;
  }
  return sDrN;
}

// The i-th oldest buffer. An i equal to sDrCnt gives the slot for the next one, provided the ring
// isn't full.
DrEntry &DrAt(int i) { return sDrQ[(sDrHead + i) % 16]; }

void DrRelease() {
  if (sDrCnt == 0) return;
  DrEntry &e = DrAt(0);
  if (e.fence && gFence.deleteSync) gFence.deleteSync(e.fence);
  e = DrEntry{};
  sDrHead = (sDrHead + 1) % 16;
  sDrCnt--;
}

// The first panel blank at or after t.
u64 BlankAtOrAfter(u64 t) {
  u64 v = 0;
  const int hz = PanelHz();
  if (!PanelBlank(PaceNow(), v) || hz <= 0) return t;
  const u64 l = 1000000000ull / (u64)hz;
  return t <= v ? v - ((v - t) / l) * l : v + ((t - v + l - 1) / l) * l;
}

// Learns the done and shown times of the buffers out, oldest first.
void DrPoll(bool block) {
  const int hz = PanelHz();
  const u64 l = hz > 0 ? 1000000000ull / (u64)hz : 0;
  for (int i = 0; i < sDrCnt; i++) {
    DrEntry &e = DrAt(i);
    if (e.done) continue;
    const bool wait = block && i < 2;
    unsigned r = gFence.clientWaitSync(e.fence, wait ? kSyncFlushCommands : 0, wait ? kBoundWaitNs : 0);
    const u64 now = PaceNow();
    // An unfinished buffer ends the scan, since the ones behind it were submitted later. A timeout
    // in a blocking wait does not stop here: the buffer then counts as done now, so the caller can
    // go on.
    if (r == kTimeoutExpired && !wait) {
      e.busy = now;
      return;
    }
    // A fence found already signalled finished at some unknown time since the last poll, so the
    // last busy time is used when there is one.
    e.done = r == 0x911A /* already signalled */ && e.busy ? e.busy : now;
    u64 t = BlankAtOrAfter(e.done);
    // One picture per blank: a buffer done in the same period as the one before is shown a period
    // later.
    if (sDrShownPrev && t < sDrShownPrev + l) t = sDrShownPrev + l;
    e.shown = sDrShownPrev = t;
  }
}

// Adds GPU load by drawing the last picture sLagSlow times into an off-screen target. It runs
// inside a frame, so the GL state it changes is read first and put back at the end.
void SlowDraws() {
  if (sLagSlow <= 0 || !sLastPicTex || !simgl.GenFramebuffers) return;
  int w = 0, h = 0;
  if (SDL_Window *win = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(win, &w, &h);
  if (w <= 0 || h <= 0) return;
  GLint fbo = 0, vp[4] = {0, 0, 0, 0}, src = GL_ONE, dst = GL_ZERO, blend = 0, tex = 0;
  simgl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
  simgl.GetIntegerv(GL_VIEWPORT, vp);
  simgl.GetIntegerv(GL_BLEND_SRC_RGB, &src);
  simgl.GetIntegerv(GL_BLEND_DST_RGB, &dst);
  simgl.GetIntegerv(GL_BLEND, &blend);
  simgl.GetIntegerv(GL_TEXTURE_BINDING_2D, &tex);
  // The target is made on first use and again when the drawable changes size. The caller's texture
  // binding is restored here because making the target replaces it.
  if (!sSlowFbo || w != sSlowW || h != sSlowH) {
    if (sSlowFbo) simgl.DeleteFramebuffers(1, &sSlowFbo);
    if (sSlowTex) simgl.DeleteTextures(1, &sSlowTex);
    simgl.GenTextures(1, &sSlowTex);
    simgl.BindTexture(GL_TEXTURE_2D, sSlowTex);
    simgl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    simgl.GenFramebuffers(1, &sSlowFbo);
    simgl.BindFramebuffer(GL_FRAMEBUFFER, sSlowFbo);
    simgl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sSlowTex, 0);
    simgl.BindTexture(GL_TEXTURE_2D, (GLuint)tex);
    sSlowW = w;
    sSlowH = h;
  }
  simgl.BindFramebuffer(GL_FRAMEBUFFER, sSlowFbo);
  simgl.Viewport(0, 0, w, h);
  simgl.Enable(GL_BLEND);
  // Additive blending makes each pass read and write the target, so a later draw does not simply
  // replace an earlier one.
  simgl.BlendFunc(GL_ONE, GL_ONE);
  for (int i = 0; i < sLagSlow; i++) SIM_DrawFrameTexture(sLastPicTex);
  simgl.BindFramebuffer(GL_FRAMEBUFFER, (GLuint)fbo);
  simgl.Viewport(vp[0], vp[1], vp[2], vp[3]);
  simgl.BlendFunc((GLenum)src, (GLenum)dst);
  if (!blend) simgl.Disable(GL_BLEND);
}
}  // namespace

namespace simfe {
InTrack gIn[2];

// Sums and counts are totals since the start, so the caller takes differences between two calls. A
// restart clears only the benchmark's maxima, after they were copied.
BenchLag BenchLagTake(bool restart) {
  const BenchLag b{sLc.count, sLc.sum, sLc.maxBench, sLc.maxInBench, sSc.count, sSc.sum, sSc.dropped};
  if (restart) sLc.maxBench = 0, sLc.maxInBench = 0;
  return b;
}

// Starts a new measurement and abandons one still under way for the same kind. Stage stamps are
// cleared, but the last finished latencies stay readable until new ones replace them.
void InputProbeArm(int release, u64 happened, u64 held, u64 tick, u64 readNs) {
  InTrack &p = gIn[release ? 1 : 0];
  p.happened = happened;
  p.held = held;
  p.tick = tick;
  p.read = readNs;
  p.tickEnd = p.present = p.serial = 0;
  p.state = 1;
}

void InputProbesTickEnd(u64 now) {
  for (InTrack &p : gIn)
    if (p.state == 1) {
      p.tickEnd = now;
      p.toTickEndMs = (float)((double)(now - p.happened) / 1e6);
      p.state = 2;
    }
}

// Runs after a swap. A probe counts only once the tick number is 3 past its own: one armed with
// tick 100 ignores presents of ticks 101 and 102 and takes the first at 103 or later.
void InputProbesPresented(u64 now, u64 tick) {
  for (int w = 0; w < 2; w++) {
    InTrack &p = gIn[w];
    if (p.state != 2 || tick < p.tick + 3) continue;
    p.state = 3;
    p.present = now;
    // LagSubmit raised this serial just before the swap, so it names the fence of the picture now
    // presented. LagDone matches on it.
    p.serial = sLagSerial;
    p.toPresentMs = (float)((double)(now - p.happened) / 1e6);
    p.heldMs = (float)((double)p.held / 1e6);
    p.sum += p.toPresentMs;
    p.max = std::max(p.max, (double)p.toPresentMs);
    p.count++;
    if (w == 0 && (PaceLogOn() || p.toPresentMs > 100))
      std::fprintf(stderr, "input: %.0f ms to the present (game read at %.0f, UIKit held it %.0f)\n",
                   (double)p.toPresentMs, (double)p.toTickEndMs, (double)p.heldMs);
  }
}

void DrPresented() {
  if (!DrawablesWanted() || !LagReady()) return;
  // A full ring gives up its oldest buffer, or the new entry would overwrite the head.
  if (sDrCnt == 16) DrRelease();
  void *f = gFence.fenceSync(kSyncGpuCommandsComplete, 0);
  if (!f) return;
  DrAt(sDrCnt) = DrEntry{f, 0, 0, 0};
  sDrCnt++;
}

BenchDrawables BenchDrawablesTake() { return {DrawablesWanted(), sDrWaits, sDrWaitNs}; }

// Waits until fewer than sDrN buffers are out. A buffer is free once the next one has replaced it
// on the panel, so with 3 allowed and 3 out it sleeps until the second oldest is shown, then
// releases the oldest.
void SpDrawable() {
  if (!DrawablesWanted() || !LagReady()) return;
  while (sDrCnt >= sDrN) {
    DrPoll(false);
    if (sDrCnt >= 2 && !DrAt(1).shown) DrPoll(true);
    const u64 until = sDrCnt >= 2 ? DrAt(1).shown : 0;
    const u64 now = PaceNow();
    if (until > now) {
      PaceSleepTo(until);
      const u64 waited = PaceNow() - now;
      // Waits of 0.1 ms or less are left out of the benchmark's figures.
      if (waited > 100000) {
        sDrWaits++;
        sDrWaitNs += waited;
      }
    }
    DrRelease();
  }
}

// Allows limit messages in a window of 60 s that opens with the first one. With a limit of 20 the
// 21st is counted and refused; the first call after the window opens a new one and reports how
// many were refused. Callers print that number, as it is cleared on each pass.
bool LogBudgetOk(LogBudget *b, int limit, int *suppressed) {
  const u64 now = PaceNow();
  if (b->open && now - b->start <= 60000000000ull) {
    if (b->passed >= limit) {
      b->suppressed++;
      return false;
    }
    b->passed++;
  } else {
    b->open = true;
    b->start = now;
    b->passed = 1;
  }
  if (suppressed) *suppressed = b->suppressed;
  b->suppressed = 0;
  return true;
}

// Looks up the fence calls and options on the first call and keeps the result, so that call needs
// the GL context to be current. Calls already present in gFence are used as they are, without the
// version test.
bool LagReady() {
  if (sLagInit) return sLagOn;
  sLagInit = true;
  if (!gFence.fenceSync) {
    int major = 0, minor = 0;
    const bool ctx = SDL_GL_GetCurrentContext() != nullptr &&
                     SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major) == 0 &&
                     SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor) == 0 &&
                     (major > 3 || (major == 3 && minor >= 2));
    if (ctx) {
      gFence.fenceSync = (void *(*)(unsigned, unsigned))SDL_GL_GetProcAddress("glFenceSync");
      gFence.clientWaitSync = (unsigned (*)(void *, unsigned, u64))SDL_GL_GetProcAddress("glClientWaitSync");
      gFence.deleteSync = (void (*)(void *))SDL_GL_GetProcAddress("glDeleteSync");
    }
  }
  sLagOn = gFence.fenceSync && gFence.clientWaitSync && gFence.deleteSync;
  long n = 0;
  // Negative values become 0, no bound, and large ones stop at 15, so the bound stays below the
  // array size.
  if (EnvNumber("QZPORT_GPUQUEUE", n)) sLagBound = n < 0 ? 0 : (int)std::min(n, 15L);
  long slow = 0;
  EnvNumber("QZPORT_GPUSLOW", slow);
  sLagSlow = (int)std::max(0L, std::min(slow, 1000L));
  std::fprintf(stderr, "qzport: GPU queue: fences %s, at most %d frames in flight%s\n",
               sLagOn ? "on" : "unavailable", sLagBound, slow > 0 ? " (QZPORT_GPUSLOW on)" : "");
  return sLagOn;
}

// Retires what has finished, without waiting. Frequent calls narrow the gap between the last busy
// time and the time noticed, which makes the estimates in LagDone tighter.
void LagPoll() {
  if (sDrCnt > 0) DrPoll(false);
  while (sLagN > 0) {
    const unsigned r = gFence.clientWaitSync(sLagQ[0].fence, 0, 0);
    const u64 now = PaceNow();
    // Other results, a failed wait included, retire the entry, so a bad fence can't block the
    // queue.
    if (r == kTimeoutExpired) {
      sLagBusyNs = now;
      return;
    }
    LagDone(now, sLagBusyNs);
  }
}

// Returns false when the picture is to be dropped, and the caller then must not swap. It returns
// true when fences are unavailable or one can't be made, so presenting goes on unmeasured.
bool LagSubmit(u64 shownBy) {
  if (!LagReady()) return true;
  // Comes before the fence so that the added draws are part of the measured work.
  SlowDraws();
  LagPoll();
  if (sLagBound > 0) {
    const u64 start = PaceNow();
    // With a bound of 2 and 2 in flight it waits until 1 is left, and the new fence makes 2 again.
    // The flush flag makes sure the awaited commands reach the GPU. A timeout ends the waiting and
    // lets the queue exceed the bound.
    while (sLagN >= sLagBound) {
      const unsigned r = gFence.clientWaitSync(sLagQ[0].fence, kSyncFlushCommands, kBoundWaitNs);
      if (r == kTimeoutExpired) break;
      LagDone(PaceNow(), sLagBusyNs);
    }
    sLc.boundWait += PaceNow() - start;
  }
  // With no bound, or after timeouts, the array can fill up. The oldest entry is then retired
  // unfinished, so its lag is what had passed so far.
  if (sLagN == kQueueMax) LagDone(PaceNow(), sLagBusyNs);
  const u64 now = PaceNow();
  int waiting = 0;
  for (u64 t : sShownQ) waiting += t > now;
  sSc.maxWait = std::max(sSc.maxWait, waiting);
  // One picture waiting for its blank is normal; with two or more another would only lengthen the
  // queue. Nothing was fenced yet, so a dropped picture leaves no entry behind.
  if (DropOn() && waiting > 1) {
    sSc.dropped++;
    if (FILE *log = PresentLog()) std::fprintf(log, "D %llu %d\n", (unsigned long long)(now / 1000), waiting);
    return false;
  }
  void *fence = gFence.fenceSync(kSyncGpuCommandsComplete, 0);
  if (!fence) return true;
  sLagQ[sLagN] = {fence, ++sLagSerial, now, shownBy, sLagN + 1};
  sLagN++;
  sLc.maxIn = std::max(sLc.maxIn, sLagN);
  sLc.maxInBench = std::max(sLc.maxInBench, sLagN);
  return true;
}

int LagInFlight() { return sLagN; }

// Leaves out the newest present while it is younger than a period, as it has not had time to
// finish. Two in flight with the newer 5 ms old and a period of 16.7 ms gives 1. oldest is still
// set from the full queue, or to 0 when that is empty.
int LagBehindCount(u64 now, s64 period, u64 *oldest) {
  int n = sLagN;
  if (n > 0 && sLagQ[n - 1].serial == sLagSerial && now - sLagQ[n - 1].submit < (u64)period) n--;
  *oldest = sLagN > 0 ? sLagQ[0].submit : 0;
  return n;
}
u64 LagSerial() { return sLagSerial; }
int LagBound() { return sLagBound; }

// Drops the fences and texture names without any GL call. Serials and counters go on, so
// differences taken by LagSecond stay valid.
void LagForget() {
  sLagN = 0;
  std::memset(sLagQ, 0, sizeof sLagQ);
  std::memset(sDrQ, 0, sizeof sDrQ);
  sDrHead = sDrCnt = 0;
  sSlowFbo = sSlowTex = 0;
  sSlowW = sSlowH = 0;
}

// Means come from differences against the snapshot of the previous call, and are 0 when nothing
// was retired in between. Maxima need no snapshot because they are cleared at the end.
void LagSecond(double seconds) {
  const u64 dn = sLc.count - sLcSnap.count;
  const float lagMean = dn ? (float)((double)(sLc.sum - sLcSnap.sum) / (double)dn / 1e6) : 0.0f;
  const float lagMaxMs = (float)(sLc.max / 1e6);
  sLagMean.store(lagMean, std::memory_order_relaxed);
  sLagMaxMs.store(lagMaxMs, std::memory_order_relaxed);
  sLagMaxIn.store(sLc.maxIn, std::memory_order_relaxed);
  const u64 sn = sSc.count - sScSnap.count;
  const float shownMean = sn ? (float)((double)(sSc.sum - sScSnap.sum) / (double)sn / 1e6) : 0.0f;
  sShownMean.store(shownMean, std::memory_order_relaxed);
  sShownMaxWait.store(sSc.maxWait, std::memory_order_relaxed);
  const u64 dropped = sSc.dropped - sScSnap.dropped;
  if (PaceLogOn()) {
    if (sLagInit)
      std::printf("pace gpu lag %.1f ms mean, %.1f max, %d in flight max, bound wait %.1f ms\n", lagMean,
                  lagMaxMs, sLc.maxIn, (double)(sLc.boundWait - sLcSnap.boundWait) / 1e6);
    if (sVsPeriod)
      std::printf("pace panel %.1f Hz, shown lag %.1f ms mean (est.), %.1f max, %d waiting max, %llu dropped\n",
                  1e9 / (double)sVsPeriod, shownMean, sSc.max / 1e6, sSc.maxWait, (unsigned long long)dropped);
  } else if (dropped) {
    int supp = 0;
    // Without the pace log dropped presents are still reported, for at most 6 seconds' worth in a
    // budget window.
    if (LogBudgetOk(&sDropBudget, 6, &supp)) {
      if (supp) std::fprintf(stderr, "display: (%d more seconds with dropped presents not shown)\n", supp);
      std::fprintf(stderr, "display: %llu presents dropped in the last second (the panel at %.1f Hz was two pictures behind)\n",
                   (unsigned long long)dropped, sVsPeriod ? 1e9 / (double)sVsPeriod : 0.0);
    }
  }
  if (PaceLogOn())
    for (int w = 0; w < 2; w++) {
      InTrack &p = gIn[w];
      if (!p.count) continue;
      std::printf("pace input %d %s, %.0f ms mean, %.0f max\n", p.count, w ? "releases" : "presses",
                  p.sum / p.count, p.max);
      p.sum = p.max = 0;
      p.count = 0;
    }
  (void)seconds;
  sLc.max = 0;
  sLc.maxIn = 0;
  sSc.max = 0;
  sSc.maxWait = 0;
  sLcSnap = sLc;
  sScSnap = sSc;
}

// Records when a step of the host frame was reached. The mask keeps any index inside the 8 stamps.
void StallStamp(int i) { sStT[i & 7] = PaceNow(); }

void StallCheck(bool resumed, s64 frameNs, s64 gameNs, u64 frameEnd) {
  static const bool on = [] {
    const char *s = QzOptionText("QZPORT_STALLLOG");
    return s && *s && std::strtol(s, nullptr, 10) != 0;
  }();
  const s64 over = gStOver;
  // Cleared before the early returns, so an overrun from a normal frame isn't blamed on a later
  // stall.
  gStOver = 0;
  // Reports frames of 50 ms or more. A frame just resumed, or one of the first 10 ticks, is
  // expected to be long and is passed over.
  if (!on || frameNs < 50000000 || resumed || g_v_blank_count < 10) return;
  int supp = 0;
  if (!LogBudgetOk(&sStallBudget, 10, &supp)) return;
  double iv[7];
  // A step's length is the distance between neighbouring stamps. A stamp not newer than the one
  // before gives 0 instead of a wrapped difference.
  for (int i = 0; i < 7; i++) iv[i] = sStT[i + 1] > sStT[i] ? (double)(sStT[i + 1] - sStT[i]) / 1e6 : 0.0;
  const double after = frameEnd > sStT[7] ? (double)(frameEnd - sStT[7]) / 1e6 : 0.0;
  // Three separate buffers, because all three name lists are built for the same print call.
  char t[64], k[64], c[64];
  std::fprintf(stderr,
               "stall: tick %u: %.0f ms (game %.0f, events %.0f, touch %.0f, renderer %.0f, vblank %.0f, ui %.0f, "
               "slot + present %.0f, waits %.0f, after %.0f; a wait overran by %.0f), held touch %s key %s "
               "controller %s",
               g_v_blank_count, frameNs / 1e6, gameNs / 1e6, iv[0], iv[1], iv[2], iv[3], iv[4], iv[5], iv[6], after,
               over / 1e6, SIM_PadNames(PadSrc(2), t), SIM_PadNames(PadSrc(0), k), SIM_PadNames(PadSrc(1), c));
  if (supp) std::fprintf(stderr, " (%d left out before)", supp);
  std::fputc('\n', stderr);
}

// gFence is kept, so calls a test put there survive and LagReady won't look them up again.
// sLagInit and sDrN go back to unread, so their options are read afresh.
void LagResetForTests() {
  LagForget();
  sLagSerial = 0;
  sLagBusyNs = 0;
  sLagBound = 2;
  sLagInit = sLagOn = false;
  sLc = sLcSnap = {};
  sSc = sScSnap = {};
  std::memset(sShownQ, 0, sizeof sShownQ);
  sShownI = 0;
  sShownPrev = 0;
  sVsPeriod = 0;
  sLateBudget = sDropBudget = sStallBudget = sAnomBudget = {};
  std::memset(gIn, 0, sizeof gIn);
  sDrN = -1;
  sDrShownPrev = sDrWaits = sDrWaitNs = 0;
  sLagSlow = 0;
  std::memset(sStT, 0, sizeof sStT);
}
}  // namespace simfe

extern "C" {
// Either pointer may be null. The figures are separate relaxed atomics, so a read during LagSecond
// can mix two seconds.
float SIM_DisplayLag(int *maxInFlight, float *maxMs) {
  if (maxInFlight) *maxInFlight = sLagMaxIn.load(std::memory_order_relaxed);
  if (maxMs) *maxMs = sLagMaxMs.load(std::memory_order_relaxed);
  return sLagMean.load(std::memory_order_relaxed);
}

float SIM_DisplayShown(int *maxWaiting, int *panelHz) {
  if (maxWaiting) *maxWaiting = sShownMaxWait.load(std::memory_order_relaxed);
  if (panelHz) *panelHz = PanelHz();
  return sShownMean.load(std::memory_order_relaxed);
}

// Takes printf arguments. At most 20 messages pass in a budget window, and text beyond 399
// characters is cut off.
void SIM_Anomaly(const char *format, ...) {
  int supp = 0;
  if (!LogBudgetOk(&sAnomBudget, 20, &supp)) return;
  char msg[400];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(msg, sizeof msg, format, ap);
  va_end(ap);
  std::fprintf(stderr, "anomaly: %s, tick %u", msg, g_v_blank_count);
  if (supp) std::fprintf(stderr, " (%d left out before)", supp);
  std::fputc('\n', stderr);
}

// Figures for the last press, in ms. The tick end figure is renewed before the other two, so while
// a press is under way they can belong to different presses.
float SIM_InputLatency(float *toTickEndMs, float *heldMs) {
  if (toTickEndMs) *toTickEndMs = gIn[0].toTickEndMs;
  if (heldMs) *heldMs = gIn[0].heldMs;
  return gIn[0].toPresentMs;
}

float SIM_InputGpuLatency(int release, float *toPresentMs) {
  const InTrack &p = gIn[release ? 1 : 0];
  if (toPresentMs) *toPresentMs = p.toPresentMs;
  return p.toGpuDoneMs;
}

u32 SIM_InputTickNo(void) { return g_v_blank_count; }

// Every present asks the queue first.
int SIM_LagSubmit(void) { return LagSubmit(0) ? 1 : 0; }
}  // extern "C"
