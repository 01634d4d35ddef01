// The hang watch's cycles: stalls and their end, the unwatched start, quiet
// times, and frames without pictures.
#include <gtest/gtest.h>

#include <string>

#include "diag/hangwatch.h"
#include "core/port_run.h"
#include "testsupport/capture.h"

// Shared by all tests here: one that sets it to 0 has to put it back.
static float gRate = 60.0f;
// Stands in for the front end's present rate, which the cases set.
extern "C" float __wrap_SIM_PresentRate(void) { return gRate; }

namespace {

// Runs n cycles with the frame counter held at c, which is how a stall is simulated, and returns
// their output. The watch's memory between calls is in s.
std::string Cycles(HangState *s, int limit, u32 c, int n) {
  CaptureStderr();
  for (int i = 0; i < n; i++) HangWatchCycle(s, limit, c);
  return CapturedStderr();
}

TEST(HangWatch, AStallIsReportedOnceAndItsEndOnce) {
  HangState s{};
  EXPECT_EQ(Cycles(&s, 3, 999, 1), "");
  // The first of these cycles still sees a new frame, so with a limit of 3 the report comes in the
  // fourth cycle at 1000.
  EXPECT_EQ(Cycles(&s, 3, 1000, 3), "");
  EXPECT_EQ(Cycles(&s, 3, 1000, 1), "qzport: HANG: no frame for 3 s (frame 1000)\n");
  EXPECT_EQ(Cycles(&s, 3, 1000, 5), "");
  EXPECT_EQ(Cycles(&s, 3, 1001, 1), "qzport: HANG over: frames again from 1001\n");
  EXPECT_EQ(Cycles(&s, 3, 1001, 4), "qzport: HANG: no frame for 3 s (frame 1001)\n") << "a later stall again";
}

TEST(HangWatch, TheFirst600FramesAreNotWatched) {
  HangState s{};
  EXPECT_EQ(Cycles(&s, 3, 599, 20), "");
}

TEST(HangWatch, TheLauncherAndTheFiveCyclesAfterItAreQuiet) {
  HangState s{};
  Cycles(&s, 2, 700, 1);
  PORT_LauncherUp = 1;
  EXPECT_EQ(Cycles(&s, 2, 700, 10), "");
  PORT_LauncherUp = 0;
  // The quiet cycles do not count towards the stall: the limit of 2 is reached only in the cycles
  // after them.
  EXPECT_EQ(Cycles(&s, 2, 700, 5), "");
  EXPECT_EQ(Cycles(&s, 2, 700, 2), "qzport: HANG: no frame for 2 s (frame 700)\n");
}

TEST(HangWatch, FramesWithoutPicturesAreReportedToo) {
  HangState s{};
  gRate = 0;
  std::string err;
  // The counter moves each time, so only the rate of 0 can cause the report: 700, 701 and 702 make
  // three cycles, and 703 adds no second line.
  for (u32 c = 700; c < 704; c++) err += Cycles(&s, 3, c, 1);
  EXPECT_EQ(err, "qzport: HANG: frames run but nothing presented for 3 s (frame 702)\n");
  gRate = 60;
  EXPECT_EQ(Cycles(&s, 3, 710, 1), "qzport: HANG over: pictures again at frame 710\n");
}

} // namespace
