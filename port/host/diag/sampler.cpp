/*
 * Measures CPU, clock, frame rate and GPU load for display and for a periodic line on standard
 * error. The first call of Host_qzport_sys_frame marks its caller as the game thread and starts
 * the sampler thread, which turns CPU clock differences into loads once a second. Later frame
 * calls count frames and time a loop to estimate the clock speed, while the GPU and fence hooks
 * supply the GPU figures. Both sides publish through the atomics in gSys, which qzport_sys_figures
 * copies for the formatter.
 */
#include "diag/sampler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <time.h>

#include "base/qz_types.h"
#include "base/options.h"
#include "diag/calls_up.h"

namespace {
// Written by the game thread or the sampler thread and read by the other.
struct Figures {
  // -1 stands for "not measured", which differs from a load of 0.
  std::atomic<float> cores{-1}, main{-1}, other{-1}, audio{-1}, clock{0};
  std::atomic<float> gpuMs{0}, gpuBusy{0}, fence{0}, fps{0};
  std::atomic<int> gpuSource{0};
};
} // namespace

static Figures gSys;

// Frame state, on the game thread.
static std::atomic<bool> gGameSet{false};
static pthread_t gGameThread;
static clockid_t gGameHandle;
static std::atomic<bool> gGameClockOk{false};
static double gSecStart;
// gCycleI runs from 0 to gCycle - 1, and GPU timing is wanted only at the start of each cycle.
static int gFrames, gCycleI, gCycle = 60;
static int gGpuTimers;
static double gGpuFrameSum, gGpuTotal;
static int gGpuN;

// Clock estimates since the last summary.
static std::mutex gLogMutex;
static double gLogGhzSum;
static int gLogGhzN;

// The benchmark mark.
static double gMarkProcess = -1, gMarkGame = -1;

static double Mono(void) {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + ts.tv_nsec * 1e-9;
}

static double CpuSeconds(clockid_t id) {
  timespec ts;
  if (clock_gettime(id, &ts) != 0) return -1;
  return (double)ts.tv_sec + ts.tv_nsec * 1e-9;
}

static double ProcessCpu(void) { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }
// The flags are tested first because gGameHandle is meaningful only once they are set.
static double GameCpu(void) { return gGameSet && gGameClockOk ? CpuSeconds(gGameHandle) : -1; }

// Each figure is loaded atomically but the set is not, so values from two neighbouring updates can
// be mixed.
QzSysFigures qzport_sys_figures(void) {
  QzSysFigures f;
  f.cores = gSys.cores;
  f.main = gSys.main;
  f.other = gSys.other;
  f.audio = gSys.audio;
  f.clock = gSys.clock;
  f.gpuMs = gSys.gpuMs;
  f.gpuBusy = gSys.gpuBusy;
  f.fence = gSys.fence;
  f.fps = gSys.fps;
  f.gpuSource = gSys.gpuSource;
  return f;
}

// Missing, unreadable or below 1 gives 10 seconds: "0.5" becomes 10, "30" stays 30.
double qzport_sys_period(const char *value) {
  double v = value ? std::strtod(value, nullptr) : 0;
  return v >= 1 ? v : 10;
}

static size_t Add(char *text, unsigned size, size_t n, const char *format, double v) {
  if (n + 1 >= size) return n;
  int w = std::snprintf(text + n, size - n, format, v);
  // snprintf returns the length it wanted, not what it wrote, so the position is capped at the
  // terminator. With size 16 and n 10, a 9-character piece gives 15, and later calls add nothing.
  return w < 0 ? n : std::min(n + (size_t)w, (size_t)size - 1);
}

// Kinds 0 to 2 are the long texts and 4 to 6 their short forms; every other kind, including 3,
// gives the thermal text.
void qzport_sys_format(const QzSysFigures &f, int kind, char *text, unsigned size) {
  if (!text || size == 0) return;
  text[0] = 0;
  size_t n = 0;
  switch (kind) {
  case 0:
  case 4:
    n = Add(text, size, n, kind == 0 ? "cpu %.1f cores" : "cpu %.1f", f.cores);
    if (f.main >= 0) {
      n = Add(text, size, n, " (main %.1f", f.main);
      if (f.other >= 0) n = Add(text, size, n, kind == 0 ? ", other %.1f" : " oth %.1f", f.other);
      n = Add(text, size, n, ")", 0);
    }
    break;
  case 1:
  case 5:
    if (f.clock > 0) Add(text, size, n, kind == 1 ? "~%.1f GHz (game thread, estimate)" : "~%.1f GHz est", f.clock);
    else std::snprintf(text, size, "clock n/a");
    break;
  case 2:
    if (f.gpuSource == 1)
      std::snprintf(text, size, "gpu %.1f ms/frame ~%.0f%% busy (%s)", f.gpuMs, f.gpuBusy,
                    PORT_PresentMetal() ? "Metal command buffers" : "timer queries");
    else if (f.gpuSource == 2)
      std::snprintf(text, size, "gpu <=%.1f ms/frame <=%.0f%% busy (fence latency)", f.gpuMs, f.gpuBusy);
    else std::snprintf(text, size, "gpu n/a");
    break;
  case 6:
    if (f.gpuSource == 1) std::snprintf(text, size, "gpu %.1f ms ~%.0f%% busy", f.gpuMs, f.gpuBusy);
    else if (f.gpuSource == 2) std::snprintf(text, size, "gpu <=%.1f ms <=%.0f%% (fence)", f.gpuMs, f.gpuBusy);
    else std::snprintf(text, size, "gpu n/a");
    break;
  default: std::snprintf(text, size, "thermal %s", "n/a"); break;
  }
}

void Host_qzport_sys_line(int kind, char *text, unsigned size) { qzport_sys_format(qzport_sys_figures(), kind, text, size); }

static void SamplerThread(void) {
  const double period = qzport_sys_period(QzOptionText("QZPORT_SYSPERIOD"));
  double prevT = Mono(), prevP = ProcessCpu(), prevG = GameCpu();
  double periodStart = prevT, sumP = 0, sumG = 0, sumO = 0;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    double t = Mono(), p = ProcessCpu();
    // Guards the divisions by dt below against a zero or negative interval.
    if (t <= prevT) continue;
    double g = GameCpu(), dt = t - prevT;
    // A difference needs both readings; if either failed the load becomes -1 rather than a false
    // jump.
    double dp = p >= 0 && prevP >= 0 ? p - prevP : -1;
    double dg = g >= 0 && prevG >= 0 ? g - prevG : -1;
    // The two clocks are read at slightly different moments, so the difference can fall just below
    // 0 and is clamped. With 1.8 s of process time and 0.9 s on the game thread in one second, the
    // loads are 1.8, 0.9 and 0.9.
    double dother = dp >= 0 && dg >= 0 ? std::max(dp - dg, 0.0) : -1;
    gSys.cores = dp >= 0 ? (float)(dp / dt) : -1.0f;
    gSys.main = dg >= 0 ? (float)(dg / dt) : -1.0f;
    gSys.other = dother >= 0 ? (float)(dother / dt) : -1.0f;
    if (dp >= 0) sumP += dp;
    if (dg >= 0) sumG += dg;
    if (dother >= 0) sumO += dother;
    prevT = t, prevP = p, prevG = g;
    if (t - periodStart < period || !gGameSet) continue;
    double span = t - periodStart;
    QzSysFigures f = qzport_sys_figures();
    f.cores = (float)(sumP / span);
    f.main = dg >= 0 ? (float)(sumG / span) : -1.0f;
    f.other = dother >= 0 ? (float)(sumO / span) : -1.0f;
    {
      std::lock_guard<std::mutex> lock(gLogMutex);
      // The summary shows the mean of the period's clock estimates; with none, the latest
      // published value stays.
      if (gLogGhzN > 0) f.clock = (float)(gLogGhzSum / gLogGhzN);
      gLogGhzSum = 0;
      gLogGhzN = 0;
    }
    char line[256];
    size_t n = 0;
    for (int kind = 0; kind < 4; kind++) {
      char part[128];
      qzport_sys_format(f, kind, part, sizeof part);
      int w = std::snprintf(line + n, sizeof line - n, "%s%s", kind ? ", " : "", part);
      // The cap keeps the remaining size at 1 or more for the next part.
      if (w > 0) n = std::min(n + (size_t)w, sizeof line - 1);
    }
    std::fprintf(stderr, "sys: %s\n", line);
    periodStart = t;
    sumP = sumG = sumO = 0;
  }
}

// Seconds for 4,000 steps of a loop the compiler must keep.
static double CountLoop(void) {
  double t0 = Mono();
  volatile u32 i = 0;
  while (i < 4000) i = i + 1;
  return Mono() - t0;
}

int Host_qzport_sys_frame(void) {
  double now = Mono();
  if (!gGameSet) {
    gGameThread = pthread_self();
    gGameClockOk = pthread_getcpuclockid(gGameThread, &gGameHandle) == 0;
    gSecStart = now;
    // Set after the handle and the start time, so a sampler that sees it true can use the handle.
    gGameSet = true;
    static std::once_flag started;
    std::call_once(started, [] { std::thread(SamplerThread).detach(); });
  }
  gFrames++;
  if (++gCycleI >= gCycle) gCycleI = 0;
  double elapsed = now - gSecStart;
  if (elapsed < 1.0) return 0;
  gSys.fps = (float)(gFrames / elapsed);
  gSecStart = now;
  static const bool burstFrames = [] {
    const char *v = QzOptionText("QZPORT_SYSBURST");
    return v && std::strcmp(v, "frames") == 0;
  }();
  // Matches the cycle to the last second's frame count, giving about one GPU timing burst a
  // second: at 120 frames, 14 of 120 are timed. With QZPORT_SYSBURST set to "frames" it stays at
  // 60.
  if (!burstFrames) gCycle = std::max(gFrames, 30);
  gFrames = 0;
  double t = CountLoop();
  // The shortest of three runs is the one least disturbed by other threads.
  for (int k = 0; k < 2; k++) t = std::min(t, CountLoop());
  // A run longer than 10 ms was interrupted too much to count. A run of 10 µs gives 32000 /
  // 0.00001 / 1e9 = 3.2 GHz.
  if (t > 0 && t <= 0.01) {
    float ghz = (float)(32000.0 / t / 1e9);  // 8 cycles a step
    gSys.clock = ghz;
    std::lock_guard<std::mutex> lock(gLogMutex);
    gLogGhzSum += ghz;
    gLogGhzN++;
  }
  return 1;
}

int Host_qzport_sys_want_gpu(void) { return gGpuTimers && gCycleI < 14; }

void qzport_sys_gpu_timers(int on) { gGpuTimers = on; }

double Host_qzport_sys_gpu_add(double ms) { return gGpuFrameSum += ms; }

void Host_qzport_sys_gpu_end(void) {
  // Frames without a timing are left out, so they don't pull the average down.
  if (gGpuFrameSum > 0) {
    gGpuTotal += gGpuFrameSum;
    gGpuN++;
  }
  gGpuFrameSum = 0;
}

// Prefers the average of timed frames and takes the fence latency only while GPU timers are off;
// with timers on but no new sample, the previous figures stay.
void Host_qzport_sys_fence(double ms) {
  gSys.fence = (float)ms;
  if (gGpuN > 0) {
    double avg = gGpuTotal / gGpuN;
    gSys.gpuMs = (float)avg;
    // Milliseconds per frame times frames per second is busy time per second, and 0.1 turns it
    // into percent: 8 ms at 60 fps is 48%.
    gSys.gpuBusy = (float)std::min(avg * gSys.fps * 0.1, 100.0);
    gSys.gpuSource = 1;
    gGpuTotal = 0;
    gGpuN = 0;
  } else if (!gGpuTimers) {
    gSys.gpuMs = (float)ms;
    gSys.gpuBusy = (float)std::min(ms * gSys.fps * 0.1, 100.0);
    gSys.gpuSource = ms > 0 ? 2 : 0;
  }
}

void Host_qzport_sys_threads_mark(void) {
  gMarkProcess = ProcessCpu();
  gMarkGame = GameCpu();
}

void qzport_sys_threads_row(const char *) {}
