#include "diag/sampler.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "testsupport/child_process.h"
#include "testsupport/text_shape.h"

namespace {

QzSysFigures Unknown() { return {-1, -1, -1, -1, 0, 0, 0, 0, 0, 0}; }

std::string Line(const QzSysFigures &f, int kind, unsigned size = 128) {
  char text[128] = "junk";
  qzport_sys_format(f, kind, text, size);
  return text;
}

TEST(SamplerLines, KindsWithKnownAndUnknownFigures) {
  QzSysFigures known = {1.25f, 0.75f, 0.5f, -1, 3.2f, 8, 48, 2, 60, 1};
  QzSysFigures fence = known;
  fence.gpuSource = 2;
  QzSysFigures onlyMain = Unknown();
  onlyMain.cores = 0.9f;
  onlyMain.main = 0.4f;
  struct Case {
    QzSysFigures f;
    int kind;
    const char *text;
  } cases[] = {
      {known, 0, "cpu 1.2 cores (main 0.8, other 0.5)"},
      {onlyMain, 0, "cpu 0.9 cores (main 0.4)"},
      {Unknown(), 0, "cpu -1.0 cores"},
      {known, 1, "~3.2 GHz (game thread, estimate)"},
      {Unknown(), 1, "clock n/a"},
      {known, 2, "gpu 8.0 ms/frame ~48% busy (timer queries)"},
      {fence, 2, "gpu <=8.0 ms/frame <=48% busy (fence latency)"},
      {Unknown(), 2, "gpu n/a"},
      {known, 3, "thermal n/a"},
      {known, 4, "cpu 1.2 (main 0.8 oth 0.5)"},
      {onlyMain, 4, "cpu 0.9 (main 0.4)"},
      {known, 5, "~3.2 GHz est"},
      {Unknown(), 5, "clock n/a"},
      {known, 6, "gpu 8.0 ms ~48% busy"},
      {fence, 6, "gpu <=8.0 ms <=48% (fence)"},
      {Unknown(), 6, "gpu n/a"},
      {known, 7, "thermal n/a"},
  };
  for (const Case &c : cases) EXPECT_EQ(Line(c.f, c.kind), c.text) << c.kind;
  EXPECT_EQ(Line(known, 0, 8), "cpu 1.2");  // cut to the buffer
  EXPECT_EQ(Line(known, 0, 1), "");
}

TEST(SamplerPeriod, BelowOneSecondMeansTen) {
  EXPECT_EQ(qzport_sys_period(nullptr), 10);
  EXPECT_EQ(qzport_sys_period("0.5"), 10);
  EXPECT_EQ(qzport_sys_period("x"), 10);
  EXPECT_EQ(qzport_sys_period("1"), 1);
  EXPECT_EQ(qzport_sys_period("2.5"), 2.5);
}

// The frame-driven figures need a fresh process: the game thread, the
// window and the cycle are set at the first frame.
TEST(SamplerFrames, GpuTimingWindowBusyShareAndSummary) {
  ChildResult c = RunChild([] {
    setenv("QZPORT_SYSPERIOD", "1", 1);
    qzport_sys_gpu_timers(1);
    int wanted = 0;
    for (int i = 0; i < 60; i++) {
      wanted += qzport_sys_want_gpu();
      qzport_sys_frame();
    }
    if (wanted != 14) _exit(10);
    // Frames at about 60 per second (the pause paces them), each wanted
    // one with an 8 ms pass, until the sampler has closed two seconds and
    // the last of them had passes (its fence then works the busy share out
    // from that second's frame rate).
    int seconds = 0;
    bool passes = false;
    for (int frame = 0; frame < 6000; frame++) {
      if (qzport_sys_want_gpu()) {
        qzport_sys_gpu_add(8);
        passes = true;
      }
      qzport_sys_gpu_end();
      if (qzport_sys_frame()) {
        seconds++;
        qzport_sys_fence(0.5);
        if (seconds >= 2 && passes) break;
        passes = false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    QzSysFigures f = qzport_sys_figures();
    if (seconds < 2) _exit(11);
    if (f.gpuSource != 1 || f.gpuMs != 8) _exit(12);
    if (std::abs(f.gpuBusy - 8 * f.fps * 0.1f) > 0.01f) _exit(13);
    // The counting loop was timed: a plausible clock, not a loop folded away.
    if (!(f.clock > 0.05f && f.clock < 50)) _exit(14);
    if (f.cores < 0) _exit(15);
    // The sampler's thread prints once a period on its own clock: give it
    // more than one more period, so a line with these figures is written
    // before the child ends, however late a loaded machine runs it.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  });
  EXPECT_TRUE(c.Exited(0)) << "status " << c.status << "\n" << c.err;
  EXPECT_TRUE(HasShape(c.err, "\nsys: cpu # cores (main #, other #), ~# GHz (game thread, estimate), gpu # ms/frame "
                              "~#% busy (timer queries), thermal n/a\n"))
      << c.err;
}

TEST(SamplerFences, WithoutTimerQueriesTheFenceStandsIn) {
  ChildResult c = RunChild([] {
    qzport_sys_gpu_timers(0);
    qzport_sys_fence(4);
    QzSysFigures f = qzport_sys_figures();
    if (f.gpuSource != 2 || f.gpuMs != 4 || f.fence != 4) _exit(10);
    qzport_sys_fence(0);
    if (qzport_sys_figures().gpuSource != 0) _exit(11);
  });
  EXPECT_TRUE(c.Exited(0)) << c.status;
}

} // namespace
