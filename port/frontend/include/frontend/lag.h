// The GPU fence queue, the simulated panel's shown estimates, and the
// rate-limited stall and anomaly logs.
#pragma once
#include "base/qz_types.h"

extern "C" {
float SIM_DisplayLag(int *maxInFlight, float *maxMs);
float SIM_DisplayShown(int *maxWaiting, int *panelHz);
void SIM_Anomaly(const char *format, ...) __attribute__((format(printf, 1, 2)));
float SIM_InputLatency(float *toTickEndMs, float *heldMs);
float SIM_InputGpuLatency(int release, float *toPresentMs);
u32 SIM_InputTickNo(void);
}

namespace simfe {
// A message budget: at most a limit per 60-second window.
struct LogBudget {
  u64 start;
  int passed;
  int suppressed;
  bool open;
};
bool LogBudgetOk(LogBudget *budget, int limit, int *suppressed);

// The three sync calls; tests may replace them.
struct FenceCalls {
  void *(*fenceSync)(unsigned condition, unsigned flags);
  unsigned (*clientWaitSync)(void *sync, unsigned flags, u64 timeout);
  void (*deleteSync)(void *sync);
};
extern FenceCalls gFence;

bool LagReady();
// False drops this present.
bool LagSubmit(u64 shownBy);
void LagPoll();
int LagInFlight();
// Frames in flight, not counting the newest when it is the last present and
// younger than one period; the oldest's submit time.
int LagBehindCount(u64 now, s64 period, u64 *oldestSubmit);
u64 LagSerial();
// The queue after a context loss: its fences died with the context.
void LagForget();
// The per-second publish and the pace lines.
void LagSecond(double seconds);
// The frame's eight stamps and the stall check at its end.
void StallStamp(int index);
void StallCheck(bool resumed, s64 frameNs, s64 gameNs, u64 frameEnd);
// The input probes: [0] follows a press, [1] a release, from the moment it
// happened to the GPU finishing the first picture that showed it.
struct InTrack {
  u64 happened, held, tick, read, tickEnd, present, serial;
  int state;  // 0 idle, 1 read, 2 tick ended, 3 presented
  float toTickEndMs, toPresentMs, heldMs, toGpuDoneMs;
  double sum, max;
  int count;
};
extern InTrack gIn[2];
// The counters a benchmark compares; restart clears the maxima.
struct BenchLag {
  u64 count, sum, maxNs;
  int maxIn;
  u64 shownCount, shownSum, dropped;
};
BenchLag BenchLagTake(bool restart);
// The touch pad step arms a probe with the touch layer's stamps.
void InputProbeArm(int release, u64 happened, u64 held, u64 tick, u64 readNs);
// The end of each host frame, and each present (tick: the pacing's counter).
void InputProbesTickEnd(u64 now);
void InputProbesPresented(u64 now, u64 tick);
// The simulated display buffers (QZPORT_DRAWABLES with QZPORT_PANELHZ):
// each present lends one out; before a picture is drawn, wait for one back.
void DrPresented();
// The drawable count and the waits for one so far, for the benchmark.
struct BenchDrawables {
  int count;
  u64 waits, waitNs;
};
BenchDrawables BenchDrawablesTake();
void SpDrawable();
// The bound and whether the start-up line was printed (tests).
int LagBound();
void LagResetForTests();
}  // namespace simfe
