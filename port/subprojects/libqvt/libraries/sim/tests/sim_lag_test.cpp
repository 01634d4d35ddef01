// The GPU fence queue with fake fences in virtual time, the panel's dropped
// presents, the message budgets and the stall line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/sim_frontend.h"
#include "sim/src/frontend/frontend.h"
#include "sim/src/frontend/lag.h"
#include "sim/src/frontend/pace.h"
#include "testsupport/capture.h"

namespace {
// Drives the frame queue, message budgets and stall line with a clock and a GPU the tests control.
// The fixture installs the fakes around each test; a test then moves sVNow to pass time and sDone
// to finish fences. Time is in nanoseconds, and each read through VNow adds 1000.
u64 sVNow;
u64 VNow() { return sVNow += 1000; }
// Fences are numbered from 1; the GPU has finished every fence up to sDone.
uintptr_t sMade, sDone;
int sBlockingWaits;
void *FakeFence(unsigned, unsigned) { return (void *)++sMade; }
// A finished fence answers at once, and a zero timeout only polls. Any other wait costs 5 ms of
// virtual time and finishes this fence together with the lower-numbered ones, because completion
// is a single high-water mark.
unsigned FakeWait(void *f, unsigned, u64 timeout) {
  if ((uintptr_t)f <= sDone) return 0x911A;
  if (timeout == 0) return 0x911B;
  sBlockingWaits++;
  sVNow += 5000000;
  sDone = (uintptr_t)f;
  return 0x911C;
}
void FakeDelete(void *) {}

class Lag : public ::testing::Test {
protected:
  void SetUp() override {
    simfe::LagResetForTests();
    simfe::gFence = {FakeFence, FakeWait, FakeDelete};
    sVNow = 1000000000000ull;
    sMade = sDone = 0;
    sBlockingWaits = 0;
    simfe::PaceNow = VNow;
  }
  // The fake handles are plain small integers, so the fence table and the queue are both cleared
  // before another test can use them.
  void TearDown() override {
    simfe::PaceNow = simfe::PerfNowNs;
    simfe::gFence = {};
    simfe::LagResetForTests();
  }
};

TEST_F(Lag, TheThirdPresentWaitsForTheOldestFence) {
  CaptureStderr();
  EXPECT_TRUE(simfe::LagSubmit(0));
  const std::string line = CapturedStderr();
  EXPECT_EQ(line, "qzport: GPU queue: fences on, at most 2 frames in flight\n");
  EXPECT_TRUE(simfe::LagSubmit(0));
  EXPECT_EQ(simfe::LagInFlight(), 2);
  EXPECT_EQ(sBlockingWaits, 0);
  // Two fences fill the bound, so this submit waits for fence 1. The wait sets sDone to 1, which
  // leaves fences 2 and 3 in flight.
  EXPECT_TRUE(simfe::LagSubmit(0));
  EXPECT_EQ(sBlockingWaits, 1);
  EXPECT_EQ(simfe::LagInFlight(), 2);
  EXPECT_EQ(simfe::LagSerial(), 3u);
  // Finished fences retire without waiting.
  sDone = sMade;
  simfe::LagPoll();
  EXPECT_EQ(simfe::LagInFlight(), 0);
  simfe::LagSecond(1.0);
  int maxIn = 0;
  float maxMs = 0;
  EXPECT_GT(SIM_DisplayLag(&maxIn, &maxMs), 0.0f);
  EXPECT_EQ(maxIn, 2);
}

TEST_F(Lag, WithoutSyncCallsEveryPresentGoesAhead) {
  simfe::gFence = {};
  CaptureStderr();
  EXPECT_TRUE(simfe::LagSubmit(0));
  EXPECT_NE(CapturedStderr().find("fences unavailable"), std::string::npos);
  EXPECT_TRUE(simfe::LagSubmit(0));
  EXPECT_EQ(simfe::LagInFlight(), 0);
}

TEST_F(Lag, AContextLossEmptiesTheQueue) {
  CaptureStderr();
  simfe::LagSubmit(0);
  CapturedStderr();
  // sDone is still 0, so the fence cannot have retired as finished.
  simfe::LagForget();
  EXPECT_EQ(simfe::LagInFlight(), 0);
}

// Run with QZPORT_GPUQUEUE set: 99 allows 15, a negative value no bound.
TEST_F(Lag, QueueBoundFromTheEnvironment) {
  CaptureStderr();
  simfe::LagReady();
  const std::string line = CapturedStderr();
  const long asked = std::strtol(std::getenv("QZPORT_GPUQUEUE"), nullptr, 10);
  const int want = asked < 0 ? 0 : asked > 15 ? 15 : (int)asked;
  EXPECT_EQ(simfe::LagBound(), want);
  EXPECT_EQ(line, "qzport: GPU queue: fences on, at most " + std::to_string(want) + " frames in flight\n");
  for (int i = 0; i < 20; i++) simfe::LagSubmit(0);
  // No fence finishes here unless it is waited for, so with a bound of 15 the first 15 submits
  // pass and the other 5 wait once each.
  EXPECT_EQ(sBlockingWaits, want == 0 ? 0 : 20 - want);
  EXPECT_LE(simfe::LagInFlight(), want == 0 ? 16 : want);
}

// Run with QZPORT_PANELHZ=60: a present made while two are waiting for the panel is dropped.
TEST_F(Lag, APanelTwoPicturesBehindDropsAPresent) {
  CaptureStderr();
  int drops = 0;
  for (int i = 0; i < 6; i++) {
    sDone = sMade;  // the GPU keeps up; the panel does not
    drops += !simfe::LagSubmit(0);
    // Six presents about 2 ms apart span some 12 ms, less than one 60 Hz period of 16.7 ms.
    sVNow += 2000000;
  }
  CapturedStderr();
  EXPECT_GT(drops, 0);
  int waiting = 0, hz = 0;
  simfe::LagSecond(1.0);
  SIM_DisplayShown(&waiting, &hz);
  EXPECT_EQ(hz, 60);
  EXPECT_GE(waiting, 2);
}

TEST_F(Lag, TheAnomalyBudget) {
  CaptureStderr();
  // Messages 0 to 19 use up the budget of 20, so message 20 is held back and counted.
  for (int i = 0; i < 21; i++) SIM_Anomaly("pad %d", i);
  std::string out = CapturedStderr();
  EXPECT_NE(out.find("anomaly: pad 19, tick "), std::string::npos);
  EXPECT_EQ(out.find("pad 20"), std::string::npos);
  sVNow += 61000000000ull;
  CaptureStderr();
  SIM_Anomaly("pad %d", 21);
  out = CapturedStderr();
  EXPECT_NE(out.find("anomaly: pad 21, tick "), std::string::npos);
  EXPECT_NE(out.find(" (1 left out before)\n"), std::string::npos);
}

TEST_F(Lag, ABudgetWindowLastsAMinute) {
  simfe::LogBudget b{};
  int supp = -1;
  EXPECT_TRUE(simfe::LogBudgetOk(&b, 2, &supp));
  EXPECT_EQ(supp, 0);
  EXPECT_TRUE(simfe::LogBudgetOk(&b, 2, &supp));
  EXPECT_FALSE(simfe::LogBudgetOk(&b, 2, &supp));
  EXPECT_FALSE(simfe::LogBudgetOk(&b, 2, &supp));
  sVNow += 59000000000ull;
  EXPECT_FALSE(simfe::LogBudgetOk(&b, 2, &supp));
  sVNow += 2000000000ull;
  EXPECT_TRUE(simfe::LogBudgetOk(&b, 2, &supp));
  // Two refusals at the start and one after 59 s make 3; the count comes out with the first
  // message of the new window, 61 s in.
  EXPECT_EQ(supp, 3);
}

// Run with QZPORT_STALLLOG=1.
TEST_F(Lag, AStallOfFiftyMillisecondsIsLogged) {
  g_v_blank_count = 20;
  CaptureStderr();
  simfe::StallCheck(false, 49000000, 1000000, sVNow);
  EXPECT_EQ(CapturedStderr(), "");
  CaptureStderr();
  simfe::StallCheck(true, 80000000, 1000000, sVNow);
  EXPECT_EQ(CapturedStderr(), "");
  CaptureStderr();
  // The 50 ms limit is inclusive, while 49 ms stayed silent. The 1000000 ns passed in shows as
  // game 1.
  simfe::StallCheck(false, 50000000, 1000000, sVNow);
  EXPECT_EQ(CapturedStderr().rfind("stall: tick 20: 50 ms (game 1, events 0", 0), 0u);
}
}  // namespace
