// Present pacing. Ticks run on a grid of 16,715,000 ns divided by the game
// speed; presents run on a grid of their own anchored at the same epoch. A
// tick owns the present slots between its start and the next tick's start.
#include "frontend/pace.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "host/host_services.h"
#include "frontend.h"
#include "frontend/gl_table.h"
#include "frontend/interp.h"
#include "frontend/lag.h"
#include "frontend/later.h"
#include "speed.h"
#include "base/options.h"


namespace simfe {
// Chooses when a tick presents and sleeps until those moments. In a host frame SpPaceBegin picks
// the tick's present slots, PaceWaitPresent waits for the first, PacePresentTick swaps and fills
// the others, and PaceEndTick sleeps to the next tick's start. sPace holds the shared epoch and
// grid; in monitor mode SpAfterSwapAt nudges its phase after swaps to follow the display. sPc
// holds running totals that Rates and PaceLine read as differences. Clock and sleep go through the
// pointers PaceNow and PaceSleepTo, so they can be replaced together.
extern s64 gPresentGame;
}  // namespace simfe

namespace {
using namespace simfe;

constexpr s64 kHalfTick = 8357500;
// Three ticks at normal speed. A tick later than this, divided by the speed, starts a new grid.
constexpr s64 kLateTicks = 50145000;
constexpr s64 kMonitorEarly = 1500000;
constexpr s64 kUnknownMonitor = 16666666;
// The last 0.6 ms before a target are spent polling the clock, because a sleep can wake late.
constexpr s64 kSlack = 600000;
constexpr s64 kMaxSleep = 100000000;
constexpr s64 kNoSlot = INT64_MIN;

// t0 is the epoch and tick the number of ticks since it. Slot k lies at t0 + phase + k * period.
// slot is the tick's first slot, slots how many it owns and nextSlot where the next tick
// continues; forced marks a present outside the grid.
struct PaceState {
  bool on;
  std::atomic<u64> t0;
  std::atomic<u64> tick;
  int speed;
  u8 mode;
  s64 period;
  s64 phase;
  s64 slot;
  s64 nextSlot;
  int slots;
  bool forced;
  s64 waitNs;
};
PaceState sPace;

// Running totals in ns, bytes or counts. gapMax restarts every second and gapMaxBench when a
// benchmark asks.
struct PaceCounters {
  u64 ticks, presents, drawn, upBytes, swapNs, sleepNs, gapMaxBench, gapMax, lastPresent;
  // The in-between counters live with the in-between rules; kept is never counted.
  u64 kept;
};
PaceCounters sPc;

std::atomic<float> sPresentRate, sSentRate, sTickRate;
u64 sNextPresent;
u64 sPresentHash;
bool sPresentMid;
FILE *sPresentLog;
bool sLogTried;
SIM_PresentTapFn sPresentTap;
int sMonitorCalls;
s64 sMonitorNs = kUnknownMonitor;
int sPanelLogged;
u64 sLinkRng = 0x9E3779B97F4A7C15ull;
// The last rate computation.
u64 sRateAt, sRatePresents, sRateTicks, sRateKept, sRateLastPresent;

SIM_Config &Cfg() { return *SIM_GetConfigPtr(); }
u64 Us(u64 ns) { return ns / 1000; }

void RealSleepTo(u64 wake) {
  timespec ts{(time_t)(wake / 1000000000ull), (long)(wake % 1000000000ull)};
  // The wake time is absolute, so going back to sleep after a signal does not lengthen the wait.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

bool EnvOn(const char *name) {
  const char *s = QzOptionText(name);
  return s && *s;
}

// A whole decimal number, or false.
bool Number(const char *s, long &out) {
  if (!s || !*s) return false;
  char *end = nullptr;
  errno = 0;
  out = std::strtol(s, &end, 10);
  return errno == 0 && *end == 0;
}

int LinkJitterUs() {
  static const int v = [] {
    return (int)QzOptionInt("QZPORT_LINKJITTER", 0, 1, 1000000);
  }();
  return v;
}

// On unless the option is exactly the number 0; other text leaves it on.
bool SlotChain() {
  static const bool v = [] {
    long n = 1;
    return !(Number(QzOptionText("QZPORT_SLOTCHAIN"), n) && n == 0);
  }();
  return v;
}

bool HashOn() {
  static const bool v = EnvOn("QZPORT_PRESENTHASH");
  return v;
}

void OpenLog() {
  // Set before the attempts, so a missing or unusable path isn't tried again on each tick.
  sLogTried = true;
  const char *p = QzOptionText("QZPORT_PRESENTLOG");
  if (!p || !*p) return;
  FILE *f = std::fopen(p, "w");
  if (!f) return;
  // Static because the stream uses it until it is closed at exit.
  static char buffer[65536];
  std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
  sPresentLog = f;
  std::atexit([] {
    if (sPresentLog) std::fclose(sPresentLog);
    sPresentLog = nullptr;
  });
}

// A simulated panel decides when there is one. Otherwise the display mode is queried on the first
// call and every 240th after it, and the result is kept in between.
s64 MonitorNs() {
  if (const int h = PanelHz()) {
    if (h != sPanelLogged) {
      std::fprintf(stderr, "qzport: the panel runs at %d Hz: Monitor's presents follow it\n", h);
      sPanelLogged = h;
    }
    return 1000000000 / h;
  }
  if (sMonitorCalls++ % 240 == 0) {
    SDL_DisplayMode m{};
    const int d = window ? SDL_GetWindowDisplayIndex(window) : -1;
    sMonitorNs = d < 0 || SDL_GetCurrentDisplayMode(d, &m) != 0 ? kUnknownMonitor : PeriodFromRefresh(m.refresh_rate);
  }
  return sMonitorNs;
}

// The simulated panel's last blank, when there is a panel.
bool SpLink(u64 now, u64 &blank) {
  const int h = PanelHz();
  if (h <= 0) return false;
  const u64 l = 1000000000ull / (u64)h;
  // Blanks fall on whole multiples of the period on the clock, so no state is needed to find the
  // last one.
  u64 v = now - now % l;
  if (const int j = LinkJitterUs()) {
    sLinkRng ^= sLinkRng << 13;
    sLinkRng ^= sLinkRng >> 7;
    sLinkRng ^= sLinkRng << 17;
    // A shift of up to j microseconds either way: j = 500 takes 0 to 1,000,000 ns and subtracts
    // 500,000. Each call draws a new shift, so two calls can give slightly different times for the
    // same blank.
    const s64 off = (s64)(sLinkRng % (2000ull * (u64)j + 1)) - 1000 * (s64)j;
    v = (u64)((s64)v + off);
    // A blank shifted past now has not happened yet, so the one before is taken.
    if (v > now) v -= l;
  }
  blank = v;
  return true;
}

// The % operator keeps the sign of a, so negative remainders are lifted into 0 to p - 1: Mod(-3,
// 10) is 7.
s64 Mod(s64 a, s64 p) {
  const s64 r = a % p;
  return r < 0 ? r + p : r;
}

// The shortest signed distance on a circle of length p: with p = 10 an error of 9 becomes -1.
// Phase corrections thus move towards the nearer slot.
s64 Wrap(s64 err, s64 p) {
  err = Mod(err, p);
  if (err > p / 2) err -= p;
  if (err < -p / 2) err += p;
  return err;
}

// The smallest k with k * p >= x.
s64 CeilDiv(s64 x, s64 p) { return x >= 0 ? (x + p - 1) / p : -((-x) / p); }

// Start time of tick n. Multiplying before dividing keeps rounding from adding up: at speed 2 tick
// 3 starts 25,072,500 ns after the epoch. The speed must be set, so callers check sPace.on.
u64 Due(u64 n) { return sPace.t0.load(std::memory_order_relaxed) + n * (u64)kTickNs / (u64)sPace.speed; }

u64 SlotTime(s64 k) { return (u64)((s64)sPace.t0.load(std::memory_order_relaxed) + sPace.phase + k * sPace.period); }

// Reports kind 0 for a present, 2 for a dropped one and 3 for a slot skipped for being behind. The
// tick's first slot carries no reason, and slot and tick times are 0 when unpaced.
void Tap(int kind, u64 now, int index, int reason, u64 swapStart) {
  if (!sPresentTap) return;
  const bool paced = sPace.on;
  sPresentTap(kind, now, sPace.tick.load(std::memory_order_relaxed), index, sPresentMid, index > 0 ? reason : 0,
              paced ? SlotTime(sPace.slot + index) : 0, swapStart, gPresentGame,
              paced ? Due(sPace.tick.load(std::memory_order_relaxed)) : 0, 0);
}

void PacePresented(u64 duration) {
  const u64 now = PaceNow();
  sPc.presents++;
  sPc.swapNs += duration;
  // The first present has no predecessor and so no gap.
  if (sPc.lastPresent) {
    const u64 gap = now - sPc.lastPresent;
    sPc.gapMax = std::max(sPc.gapMax, gap);
    sPc.gapMaxBench = std::max(sPc.gapMaxBench, gap);
  }
  sPc.lastPresent = now;
  // Both calls belong after the swap: the probes take the serial of the fence just placed, and the
  // drawable ring gains the buffer just handed over.
  InputProbesPresented(now, sPc.ticks);
  DrPresented();
}

void SpAfterSwapAt(u64 n, s64 k, int i, int early, u64 swapStart) {
  const u64 now = PaceNow();
  const bool paced = sPace.on;
  if (sPresentLog)
    std::fprintf(sPresentLog, "%c %llu %llu %d %d %016llx %llu %llu %llu %lld %llu %d\n", 'P',
                 (unsigned long long)Us(now), (unsigned long long)n, i, sPresentMid ? 1 : 0, (unsigned long long)sPresentHash,
                 (unsigned long long)(paced ? Us(SlotTime(k)) : 0), (unsigned long long)Us(swapStart), (unsigned long long)LagSerial(),
                 (long long)(gPresentGame < 0 ? -1 : gPresentGame / 1000),
                 (unsigned long long)(paced ? Us(Due(n)) : 0), early);
  Tap(0, now, i, 0, swapStart);
  // Only monitor pacing has a phase to follow. A forced present came outside its slot, so its
  // timing says nothing about the grid.
  if (!paced || sPace.forced || sPace.mode != 2) return;
  const s64 p = sPace.period;
  const s64 t0 = (s64)sPace.t0.load(std::memory_order_relaxed);
  u64 blank = 0;
  if (SpLink(now, blank)) {
    // Steers slots to 2.5 ms after a blank, an eighth of the error at a time so that jitter is
    // smoothed. A slot 0.8 ms too late moves the phase back by 0.1 ms.
    sPace.phase -= Wrap(t0 + sPace.phase + k * p - (s64)blank - 2500000, p) / 8;
  } else if (now - swapStart > 300000) {
    sPace.phase += Wrap((s64)now - t0 - sPace.phase - k * p, p) / 8;
  }
}

// The once-a-second pace line (QZPORT_PACELOG): differences since the last one.
void PaceLine(u64 now) {
  // The frame texture's upload counter is the one count of uploaded bytes.
  sPc.upBytes = sUploadBytes;
  static const bool on = EnvOn("QZPORT_PACELOG");
  static PaceCounters last;
  static IpCounters lastIp;
  static u64 lastAt;
  if (!on) return;
  if (lastAt == 0 || now - lastAt < 1000000000ull) {
    // The first call only sets the base for later differences.
    if (lastAt == 0) lastAt = now, last = sPc, lastIp = gIp;
    return;
  }
  const double secs = (double)(now - lastAt) / 1e9;
  const u64 ticks = sPc.ticks - last.ticks;
  std::printf("pace ticks %llu pres %llu drawn %llu mid %llu upMB %.1f swap %.1f sleep %.1f gap %.1f cores %.2f "
              "ms/tick %.2f mid not: behind %llu gpu %llu late %llu held %llu none %llu dropped %llu, late on the "
              "GPU %llu; kept %llu\n",
              (unsigned long long)ticks, (unsigned long long)(sPc.presents - last.presents),
              (unsigned long long)(sPc.drawn - last.drawn), (unsigned long long)(gIp.mids - lastIp.mids),
              (double)(sPc.upBytes - last.upBytes) / 1e6 / secs, (double)(sPc.swapNs - last.swapNs) / 1e6 / secs,
              (double)(sPc.sleepNs - last.sleepNs) / 1e6 / secs, (double)sPc.gapMax / 1e6, 0.0, 0.0,
              (unsigned long long)(gIp.midBehind - lastIp.midBehind), (unsigned long long)(gIp.midGpu - lastIp.midGpu),
              (unsigned long long)(gIp.midLate - lastIp.midLate), (unsigned long long)(gIp.midHeld - lastIp.midHeld),
              (unsigned long long)(gIp.midNone - lastIp.midNone),
              (unsigned long long)(gIp.midDropped - lastIp.midDropped),
              (unsigned long long)(gIp.midLateGpu - lastIp.midLateGpu), (unsigned long long)(sPc.kept - last.kept));
  lastAt = now;
  last = sPc;
  lastIp = gIp;
}

void Rates() {
  const u64 now = PaceNow();
  if (sRateAt == 0) {
    sRateAt = now;
    sRateLastPresent = sPc.lastPresent;
    return;
  }
  if (now - sRateAt < 1000000000ull) return;
  const double elapsed = (double)(now - sRateAt) / 1e9;
  const u64 dp = sPc.presents - sRatePresents;
  const double span = (double)(sPc.lastPresent - sRateLastPresent) / 1e9;
  // Counting between the last presents of both periods avoids the error of one picture falling
  // just inside or outside the second. Too short a span, or no earlier present, falls back to the
  // elapsed time.
  const bool bySpan = sRateLastPresent != 0 && span > 0.5 && dp != 0;
  sPresentRate.store((float)(dp / (bySpan ? span : elapsed)), std::memory_order_relaxed);
  sSentRate.store((float)((double)(dp - (sPc.kept - sRateKept)) / elapsed), std::memory_order_relaxed);
  sTickRate.store((float)((double)(sPc.ticks - sRateTicks) / elapsed), std::memory_order_relaxed);
  sRateAt = now;
  sRatePresents = sPc.presents;
  sRateTicks = sPc.ticks;
  sRateKept = sPc.kept;
  sRateLastPresent = sPc.lastPresent;
  LagSecond(elapsed);
  PaceLine(now);
  // After PaceLine, which still prints this maximum.
  sPc.gapMax = 0;
}

// The tick's extra present slots: in-between pictures, or the last picture again.
void ExtraSlots() {
  const bool panel = PanelHz() > 0;
  const SIM_InterpTextureFn texHook = InterpTextureHook();
  const SIM_InterpPictureFn picHook = InterpPictureHook();
  // Slot 0 is the tick's own present, so a tick with a single slot does nothing here.
  for (int i = 1; i < sPace.slots; i++) {
    if (SIM_InBackground()) return;
    SpDrawable();
    u64 a = SlotTime(sPace.slot + i);
    // Without a panel the swap itself waits for the display, so monitor mode aims 1.5 ms before
    // the slot to be in time for it.
    if (sPace.mode == 2 && !panel && a > (u64)kMonitorEarly) a -= (u64)kMonitorEarly;
    int why = kIpNone;
    bool mid = false, drawn = false;
    if (SIM_InterpWanted() && (texHook || picHook)) {
      if (LagBound() > 0) LagPoll();
      u64 oldest = 0;
      const int inFlight = LagBehindCount(PaceNow(), sPace.period, &oldest);
      const u64 now = PaceNow();
      if (IpBehind()) {
        // Behind and already past the slot: skipping the present gives the time back to the game.
        // With time left the last picture is repeated instead.
        if (now >= a) {
          gIp.midBehind++;
          Tap(3, now, i, kIpBehind, 0);
          continue;
        }
        why = kIpBehind;
      } else if (IpHolding()) {
        why = kIpHeld;
      } else if ((LagBound() > 0 && inFlight >= LagBound()) ||
                 (inFlight > 0 && now - oldest > (u64)(2 * sPace.period - 2500000))) {
        why = kIpGpu;
      } else {
        why = kIpAsked;
        IpClearLateNow();
        if (texHook) {
          int w = 0, h = 0;
          // The last argument is the time left to the slot, negative once it has passed. The
          // difference of the unsigned times wraps and the cast gives its sign back.
          const u32 tex = texHook(i, &w, &h, (s64)(a - now));
          if (tex) {
            // Sends the picture's commands off before the sleep, so the GPU can work while this
            // thread waits.
            simgl.Flush();
            SpSleepUntil(a);
            // Tested again because the program may have gone to the background during the sleep,
            // and nothing should be drawn then.
            if (SIM_InBackground()) return;
            simgl.Clear(GL_COLOR_BUFFER_BIT);
            if (w > 0 && h > 0) {
              PaceNoteTexture(tex, w, h);
              sLastPicTex = tex;
              mid = true;
              SIM_DrawFrameTexture(tex);
            }
            drawn = true;
          }
        }
      }
    }
    if (!drawn) {
      SpSleepUntil(a);
      if (SIM_InBackground()) return;
      simgl.Clear(GL_COLOR_BUFFER_BIT);
      if (why == kIpAsked && SIM_RendererActive() == 1 && picHook) {
        int w = 0, h = 0;
        const u8 *pic = picHook(i, &w, &h);
        if (pic && w > 0 && h > 0 && !NoPresent()) {
          TextureUpload(pic, w, h, true);
          PaceNotePicture(pic, w, h);
          sLastPicTex = FrameTexture();
          mid = true;
        }
      }
      // Shows either the picture just uploaded or the previous one again. The screen was cleared,
      // so a repeated slot has to draw it anew along with the interface.
      if (sLastPicTex) SIM_DrawFrameTexture(sLastPicTex);
      SIM::GUI::RenderAgain();
    }
    if (mid) {
      IpShown(LagReady());
    } else if (why == kIpAsked) {
      if (IpLateNow()) {
        gIp.midLate++;
        why = kIpLate;
        IpLateOutcome();
      } else {
        gIp.midNone++;
      }
    } else if (why == kIpBehind) {
      gIp.midBehind++;
    } else if (why == kIpGpu) {
      gIp.midGpu++;
    } else if (why == kIpHeld) {
      gIp.midHeld++;
    }
    // Two slots later is the deadline LagDone passes on for this in-between picture. With a panel,
    // slots sit 2.5 ms after a blank, so subtracting that gives the blank itself. Repeats pass 0
    // and are not judged.
    const u64 shownBy = mid ? SlotTime(sPace.slot + i + 2) - (panel ? 2500000u : 0u) : 0;
    sPresentMid = mid;
    const u64 s = PaceNow();
    // Asked after drawing and before the swap, so the fence covers the picture's commands. A
    // refused slot is tapped but not counted as a present.
    if (LagSubmit(shownBy)) {
      SDL_GL_SwapWindow(window);
      PacePresented(PaceNow() - s);
      if (mid) gIp.mids++;
      SpAfterSwapAt(sPace.tick.load(std::memory_order_relaxed), sPace.slot + i, i, 0, s);
    } else {
      if (mid) gIp.midDropped++;
      Tap(2, s, i, why, s);
    }
    sPresentMid = false;
  }
}
}  // namespace

namespace simfe {
s64 gStOver;
s64 gPresentGame = -1;
u32 sLastPicTex;
bool PanelBlank(u64 now, u64 &blank) { return SpLink(now, blank); }
FILE *PresentLog() { return sPresentLog; }
u64 (*PaceNow)() = PerfNowNs;
u64 PaceTicks() { return sPc.ticks; }

BenchPace BenchPaceTake(bool restart) {
  const BenchPace b{sPc.ticks, sPc.presents, sPc.drawn, sPc.upBytes, sPc.swapNs, sPc.gapMaxBench};
  if (restart) sPc.gapMaxBench = 0;
  return b;
}
void (*PaceSleepTo)(u64) = RealSleepTo;

// Whole-number rates lose the fraction of 59.94 Hz and its relatives, so a rate one below a
// multiple of 12 is treated as such: 59 gives 1,001,000,000 / 60 = 16,683,333 ns, while 60 gives
// 16,666,666.
s64 PeriodFromRefresh(int r) {
  if (r <= 0) return kUnknownMonitor;
  if ((r + 1) % 12 == 0) return 1001000000 / (r + 1);
  return 1000000000 / r;
}

int PanelHz() {
  static const int v = [] {
    const char *s = QzOptionText("QZPORT_PANELHZ");
    if (!s || !*s) return 0;
    long h = 0;
    if (Number(s, h) && h >= 1 && h <= 1000) return (int)h;
    std::fprintf(stderr, "qzport: QZPORT_PANELHZ=%s is not 1..1000 Hz; ignored\n", s);
    return 0;
  }();
  return v;
}

u64 PresentHash(const u8 *rgba, int w, int h) {
  u64 hash = 0x14650FB0739D0383ull;
  // Each step hashes 8 bytes, two pixels. With an odd number of pixels the last one is left out.
  const size_t words = (size_t)w * (size_t)h / 2;
  for (size_t i = 0; i < words; i++) {
    u64 word;
    std::memcpy(&word, rgba + i * 8, 8);
    hash = (hash ^ word) * 0x100000001B3ull;
  }
  return hash;
}

void PaceNotePicture(const u8 *rgba, int w, int h) {
  if (sPresentLog && HashOn() && rgba && w > 0 && h > 0) sPresentHash = PresentHash(rgba, w, h);
}

// A texture read back through a framebuffer of its own, RGBA bytes.
bool ReadTexture(u32 tex, int w, int h, std::vector<u8> *px) {
  if (w <= 0 || h <= 0 || !simgl.GenFramebuffers) return false;
  try {
    px->resize((size_t)w * (size_t)h * 4);
  } catch (const std::bad_alloc &) {
    return false;
  }
  GLint prev = 0, align = 4;
  simgl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prev);
  simgl.GetIntegerv(GL_PACK_ALIGNMENT, &align);
  GLuint fbo = 0;
  simgl.GenFramebuffers(1, &fbo);
  simgl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  simgl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  const bool ok = simgl.CheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok) {
    // Rows are to be packed tightly. With an alignment of 8 an odd width would pad each row and
    // the read would run past the buffer.
    simgl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    simgl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px->data());
  }
  simgl.PixelStorei(GL_PACK_ALIGNMENT, align);
  simgl.BindFramebuffer(GL_READ_FRAMEBUFFER, (GLuint)prev);
  simgl.DeleteFramebuffers(1, &fbo);
  return ok;
}

// The hash of a texture's pixels; 0 when it can't be read.
u64 SpHashTex(u32 tex, int w, int h) {
  std::vector<u8> px;
  return ReadTexture(tex, w, h, &px) ? PresentHash(px.data(), w, h) : 0;
}

void PaceNoteTexture(u32 tex, int w, int h) {
  if (sPresentLog && HashOn() && tex) sPresentHash = SpHashTex(tex, w, h);
}

// Returns the time it woke, at or after the target; a target already past returns at once.
u64 SpSleepUntil(u64 target) {
  const u64 start = PaceNow();
  u64 now = start;
  for (;;) {
    now = PaceNow();
    if (now >= target) break;
    const s64 r = (s64)(target - now);
    // Fences in flight are retired while waiting, at least every slack + 1 ms.
    const bool fences = LagInFlight() > 0;
    if (fences) LagPoll();
    if (r <= kSlack) continue;
    // With fences out it sleeps at most 1 ms at a time so that LagPoll sees them finish closely; 5
    // ms before the target it sleeps 1 ms, without fences 4.4 ms. No sleep exceeds 100 ms.
    PaceSleepTo(now + (u64)std::min(fences ? std::min(r, kSlack + 1000000) - kSlack : r - kSlack, kMaxSleep));
  }
  sPc.sleepNs += now - start;
  // Only a real wait can overrun. The largest overrun is kept until the stall check takes it.
  if (start < target) gStOver = std::max(gStOver, (s64)(now - target));
  return now;
}

void SpPaceBegin() {
  SpeedTickBegin();
  sPc.ticks++;
  const u64 now = PaceNow();
  const SIM_Config &c = Cfg();
  const int rate = CfgLoad(c.FrameRate);
  sWaitNs = 0;
  sPace.waitNs = 0;
  if (!sLogTried) OpenLog();
  if (rate == 3 || sFastForward) {
    // Turning pacing off makes the next paced tick start a new grid instead of catching up with
    // the old one.
    sPace.on = false;
    sPace.slots = 1;
    sTickPresent = true;
    sFSPresentNs = 0;
    sAllTicksPresent = !sFastForward;
    if (sPresentLog) std::fprintf(sPresentLog, "U %llu\n", (unsigned long long)Us(now));
    if (sFastForward) {
      const s64 q = std::max(MonitorNs(), kTickNs);
      // Fast forward presents about once per display period, never more often than a normal tick.
      // A tick more than an eighth of a period early is not presented, unless a draw is forced.
      if (now + (u64)q / 8 < sNextPresent && sFrameForce <= 0) {
        sTickPresent = false;
        return;
      }
      // Advances from the planned time so the rate stays even, but restarts from now after falling
      // behind.
      sNextPresent = sNextPresent + (u64)q > now ? sNextPresent + (u64)q : now + (u64)q;
    }
    sPresentTickN++;
    return;
  }
  const int g = GameSpeedNow();
  int mode = rate > 2 ? 0 : rate;
  s64 p = kTickNs;
  if (mode == 1) {
    p = kHalfTick;
    if (PanelHz()) {
      const s64 m = MonitorNs();
      // On a panel slower than 100 Hz half-tick presents would outrun it, so monitor pacing takes
      // over: 60 Hz has 16.7 ms and switches, 120 Hz has 8.3 ms and keeps half ticks.
      if (m > 10000000 && m <= 50000000) mode = 2, p = m;
    }
  } else if (mode == 2) {
    p = MonitorNs();
  }
  sFSPresentNs = p;
  sAllTicksPresent = false;
  const u64 tick = sPace.tick.load(std::memory_order_relaxed);
  const bool late = sPace.on && Due(tick) + (u64)(kLateTicks / g) < now;
  // A changed grid or a tick over three ticks late restarts the epoch at now. Without this the
  // missed ticks would run in a burst until the clock was caught up.
  if (!sPace.on || g != sPace.speed || mode != sPace.mode || p != sPace.period || late) {
    sPace.on = true;
    sPace.t0.store(now, std::memory_order_relaxed);
    sPace.tick.store(0, std::memory_order_relaxed);
    sPace.speed = g;
    sPace.mode = (u8)mode;
    sPace.period = p;
    sPace.phase = 0;
    sPace.nextSlot = kNoSlot;
    u64 blank = 0;
    // Starts the slots 2.5 ms after a blank at once, so the slow correction after swaps has little
    // left to do.
    if (mode == 2 && SpLink(now, blank)) sPace.phase = Mod((s64)(blank - now) + 2500000, p);
  }
  const u64 n = sPace.tick.load(std::memory_order_relaxed);
  IpTickBegin(n, g);
  const s64 d = (s64)(n * (u64)kTickNs);
  // The tick owns slots j to l - 1. At 16,666,666 ns and phase 0, tick 0 has j = 0 and l = 2 and
  // presents twice, while tick 1 has j = 2 and l = 3 and presents once. A period longer than the
  // tick can leave it none.
  s64 j = CeilDiv(d / g - sPace.phase, p);
  const s64 l = CeilDiv((d + kTickNs) / g - sPace.phase, p);
  // The phase may have moved since the last tick. Continuing where that one ended keeps a slot
  // from being used twice or left out.
  if (SlotChain() && sPace.nextSlot != kNoSlot) j = sPace.nextSlot;
  sPace.slot = j;
  if (j < l) {
    sPace.slots = (int)(l - j);
    sPace.nextSlot = l;
    sPace.forced = false;
    sTickPresent = true;
    // A tick without a slot still has to present when a draw is forced. It borrows the next slot
    // without waiting for it, and the chain moves on by one.
    sPresentTickN++;
  } else if (sFrameForce > 0) {
    sPace.forced = true;
    sPace.slots = 1;
    sPace.nextSlot = j + 1;
    sTickPresent = true;
    sPresentTickN++;
  } else {
    sPace.slots = 0;
    sPace.nextSlot = j;
    sTickPresent = false;
  }
  if (sPresentLog) std::fprintf(sPresentLog, "T %llu %llu\n", (unsigned long long)Us(now), (unsigned long long)n);
}

void PaceWaitPresent() {
  if (!sTickPresent || NoPresent() || !sPace.on || sPace.forced) return;
  u64 s = SlotTime(sPace.slot);
  if (sPace.mode == 2 && s > (u64)kMonitorEarly) s -= (u64)kMonitorEarly;
  const u64 now = PaceNow();
  if (now < s) {
    // Added up, so that repeated waits within a tick are all counted.
    sPace.waitNs += (s64)(SpSleepUntil(s) - now);
    sWaitNs = sPace.waitNs;
  }
}

void PacePresentTick() {
  if (!sTickPresent || NoPresent() || SIM_InBackground()) return;
  const u64 s = PaceNow();
  // A refused first present ends the tick's presenting, extra slots included.
  if (!LagSubmit(0)) {
    Tap(2, s, 0, 0, s);
    return;
  }
  SDL_GL_SwapWindow(window);
  PacePresented(PaceNow() - s);
  SpAfterSwapAt(sPace.tick.load(std::memory_order_relaxed), sPace.slot, 0, 0, s);
  if (sPace.on && !sFastForward) ExtraSlots();
}

void PaceEndTick() {
  if (sPace.on && !sFastForward) {
    const u64 n = sPace.tick.load(std::memory_order_relaxed) + 1;
    // Advanced before the sleep, so the next SpPaceBegin finds the tick whose start was awaited
    // here.
    sPace.tick.store(n, std::memory_order_relaxed);
    const u64 woke = SpSleepUntil(Due(n));
    IpTickEnd(woke > Due(n) ? woke - Due(n) : 0);
  }
  if (sDrawNow) sPc.drawn++;
  Rates();
  IpSummary(PaceNow());
}

// The driver waits for the display only with monitor pacing on a real one. Fast forward and the
// simulated panel time themselves, and a waiting swap would hold them up.
int PaceSwapInterval() {
  const int rate = CfgLoad(Cfg().FrameRate);
  return rate == 2 && !sFastForward && PanelHz() == 0 ? 1 : 0;
}

PaceView PaceNowView() {
  return {sPace.on,   sPace.t0.load(),  sPace.tick.load(), sPace.speed,  sPace.mode,   sPace.period, sPace.phase,
          sPace.slot, sPace.nextSlot,   sPace.slots,       sPace.forced, sPace.waitNs, sPc.presents, sPc.ticks};
}

// The options read once into statics keep their values; pacing, lag and in-between state start
// over.
void PaceResetForTests() {
  sPace.on = false;
  sPace.t0.store(0);
  sPace.tick.store(0);
  sPace.speed = 0;
  sPace.mode = 0;
  sPace.period = sPace.phase = sPace.slot = 0;
  sPace.nextSlot = kNoSlot;
  sPace.slots = 0;
  sPace.forced = false;
  sPace.waitNs = 0;
  sPc = {};
  sNextPresent = 0;
  sRateAt = sRatePresents = sRateTicks = sRateKept = sRateLastPresent = 0;
  sPresentRate.store(0);
  sSentRate.store(0);
  sTickRate.store(0);
  gStOver = 0;
  sLastPicTex = 0;
  gPresentGame = -1;
  LagResetForTests();
  IpResetForTests();
}
}  // namespace simfe

extern "C" {
u64 SIM_PaceNowNs(void) { return PerfNowNs(); }
// The scheduled start of the current tick, not the time it really began; 0 when unpaced.
u64 SIM_TickNominal(void) { return sPace.on ? Due(sPace.tick.load(std::memory_order_relaxed)) : 0; }
int SIM_NoPresent(void) { return NoPresent() ? 1 : 0; }
float SIM_PresentRate(void) { return sPresentRate.load(std::memory_order_relaxed); }
float SIM_PresentSentRate(void) { return sSentRate.load(std::memory_order_relaxed); }
// Measured ticks a second against the normal rate: 59.8261 gives 1.0 and twice that 2.0.
float SIM_GameSpeedNow(void) { return sTickRate.load(std::memory_order_relaxed) / 59.8261f; }
void SIM_FrameForceDraw(void) { sFrameForce = 3; }
int SIM_PresentLogOn(void) { return sPresentLog != nullptr; }
void SIM_PresentLogNote(const char *text) {
  if (sPresentLog && text) std::fprintf(sPresentLog, "%s %llu\n", text, (unsigned long long)Us(PaceNow()));
}
void SIM_SetPresentTap(SIM_PresentTapFn tap) { sPresentTap = tap; }
// The host frame's pacing steps.
int SIM_PaceTickPresent(void) {
  // Must run before SIM_PaceWaitPresent in a frame, which waits for the slot chosen here.
  SpPaceBegin();
  return sTickPresent;
}
void SIM_PaceWaitPresent(void) { PaceWaitPresent(); }
}  // extern "C"
