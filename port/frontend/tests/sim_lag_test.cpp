// The GPU fence queue with fake fences in virtual time, the panel's dropped
// presents, the message budgets and the stall line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "frontend/sim_frontend.h"
#include "frontend.h"
#include "frontend/lag.h"
#include "frontend/pace.h"
#include "testsupport/capture.h"

// Its own scope: the cases of a test program compile in batches.
namespace sim_lag_test {
namespace {
u64 sVNow;
u64 VNow() { return sVNow += 1000; }
// Fences are numbered from 1; the GPU has finished every fence up to sDone.
uintptr_t sMade, sDone;
int sBlockingWaits;
void *FakeFence(unsigned, unsigned) { return (void *)++sMade; }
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

// A press read in tick 5 is presented by the first present of tick 8 and
// ends when that present's fence signals; late ones are logged, 20 a minute.
TEST_F(Lag, AnInputProbeFollowsAPressToTheGpu) {
  CaptureStderr();
  simfe::LagReady();
  const u64 happened = sVNow;
  sVNow += 150000000;  // the game reads it 150 ms later
  simfe::InputProbeArm(0, happened, 2000000, 5, sVNow);
  sVNow += 10000000;
  simfe::InputProbesTickEnd(sVNow);
  for (u64 tick : {6, 7}) {
    simfe::InputProbesPresented(sVNow, tick);
    EXPECT_EQ(simfe::gIn[0].state, 2) << tick;
  }
  ASSERT_TRUE(simfe::LagSubmit(0));
  simfe::InputProbesPresented(sVNow, 8);
  EXPECT_EQ(simfe::gIn[0].state, 3);
  EXPECT_EQ(simfe::gIn[0].serial, simfe::LagSerial());
  sVNow += 5000000;
  sDone = sMade;
  simfe::LagPoll();
  const std::string err = CapturedStderr();
  EXPECT_EQ(simfe::gIn[0].state, 0);
  float toTickEnd = 0, held = 0, toPresent = 0;
  const float shown = SIM_InputLatency(&toTickEnd, &held);
  EXPECT_NEAR(toTickEnd, 160, 0.1);
  EXPECT_NEAR(held, 2, 0.01);
  EXPECT_GE(shown, 160);
  EXPECT_GT(SIM_InputGpuLatency(0, &toPresent), toPresent);
  EXPECT_EQ(toPresent, shown);
  EXPECT_NE(err.find("input: 160 ms to the present (game read at 160, UIKit held it 2)\n"), std::string::npos) << err;
  EXPECT_NE(err.find("input: press shown 165 ms late (glass to pad 150, pad to tick end 10, to present 0, to GPU done 5; 1 in flight)\n"),
            std::string::npos)
      << err;
  // With the press's line, the 21st and 22nd late ones in the minute are held
  // back and counted in the next line.
  CaptureStderr();
  for (int i = 0; i < 22; i++) {
    if (i == 21) sVNow += 61000000000ull;  // a new window
    simfe::InputProbeArm(1, sVNow, 0, 0, sVNow);
    sVNow += 200000000;
    simfe::InputProbesTickEnd(sVNow);
    ASSERT_TRUE(simfe::LagSubmit(0));
    simfe::InputProbesPresented(sVNow, 3);
    sDone = sMade;
    simfe::LagPoll();
  }
  const std::string late = CapturedStderr();
  size_t lines = 0;
  for (size_t at = late.find("input: release shown"); at != std::string::npos; at = late.find("input: release shown", at + 1))
    lines++;
  EXPECT_EQ(lines, 20u);
  EXPECT_NE(late.find("input: (2 more late presses and releases not shown)\n"), std::string::npos) << late;
}

// Run with QZPORT_PANELHZ=60: two lent buffers, so the third picture waits
// until the panel shows the second.
TEST_F(Lag, TwoDrawablesMakeTheThirdPictureWait) {
  setenv("QZPORT_DRAWABLES", "2", 1);
  static u64 sSlept;
  void (*const sleepTo)(u64) = simfe::PaceSleepTo;
  simfe::PaceSleepTo = [](u64 wake) {
    sSlept = wake;
    if (wake > sVNow) sVNow = wake;
  };
  CaptureStderr();
  simfe::SpDrawable();
  simfe::DrPresented();
  simfe::SpDrawable();
  simfe::DrPresented();
  EXPECT_EQ(sSlept, 0u);
  sDone = sMade;  // both finished on the GPU
  const u64 before = sVNow;
  simfe::SpDrawable();
  CapturedStderr();
  unsetenv("QZPORT_DRAWABLES");
  simfe::PaceSleepTo = sleepTo;
  EXPECT_GT(sSlept, before);
  EXPECT_LE(sSlept, before + 2 * 16666667 + 1000000);
}

TEST_F(Lag, TheAnomalyBudget) {
  CaptureStderr();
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
  simfe::StallCheck(false, 50000000, 1000000, sVNow);
  EXPECT_EQ(CapturedStderr().rfind("stall: tick 20: 50 ms (game 1, events 0", 0), 0u);
}
}  // namespace
}  // namespace sim_lag_test
