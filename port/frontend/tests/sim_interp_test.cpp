// In-between slots in virtual time: the slot offsets, the pictures asked for,
// the holds after late ones, the warm-up rule and the game-behind rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "host/host_services.h"
#include "frontend/sim_frontend.h"
#include "frontend.h"
#include "frontend/gl_table.h"
#include "frontend/interp.h"
#include "frontend/pace.h"
#include "speed.h"
#include "testsupport/capture.h"

void SIM_Config_LoadDefaults(SIM_Config *cfg);
extern int s_SIM_configNoSave;

namespace {
u64 sVNow;
// Each reading moves the clock on by 1 us, so no two readings are equal and code that polls the
// time still gets ahead without a real wait.
u64 VNow() { return sVNow += 1000; }
u64 sOvershoot;
// Time never runs backwards here: a wake already past leaves the clock alone unless the overshoot,
// in nanoseconds, carries it beyond now.
void VSleepTo(u64 wake) {
  if (wake + sOvershoot > sVNow) sVNow = wake + sOvershoot;
}
std::vector<u64> sAskedAt;
// Reads sVNow directly, because VNow would shift the time being recorded. Returning 0 stands for
// having no picture to give.
u32 AskTexture(int, int *, int *, s64) {
  sAskedAt.push_back(sVNow);
  return 0;
}
struct TapSeen {
  int kind, index, reason;
};
std::vector<TapSeen> sTaps;
void RecordTap(int kind, u64, u64, int index, int, int reason, u64, u64, s64, u64, int) {
  sTaps.push_back({kind, index, reason});
}

class Interp : public ::testing::Test {
protected:
  void SetUp() override {
    // Set before the config is first touched; TearDown clears it only after the defaults are
    // loaded again.
    s_SIM_configNoSave = 1;
    SIM_Config_LoadDefaults(&s_SIM_config);
    s_SIM_config.SmoothMotion = 1;
    simfe::SpeedResetForTests();
    simfe::PaceResetForTests();
    sVNow = 1000000000000ull;
    simfe::PaceNow = VNow;
    saved = simfe::PaceSleepTo;
    simfe::PaceSleepTo = VSleepTo;
    // The whole table is copied, so TearDown undoes both stubs below with one assignment.
    savedGl = simgl;
    simgl.Clear = [](GLbitfield) {};
    simgl.Flush = [] {};
    sAskedAt.clear();
    sTaps.clear();
    SIM_SetPresentTap(RecordTap);
  }
  void TearDown() override {
    SIM_SetPresentTap(nullptr);
    SIM_SetInterpTexture(nullptr);
    simgl = savedGl;
    simfe::PaceNow = simfe::PerfNowNs;
    simfe::PaceSleepTo = saved;
    simfe::PaceResetForTests();
    simfe::SpeedResetForTests();
    SIM_Config_LoadDefaults(&s_SIM_config);
    s_SIM_configNoSave = 0;
  }
  // One whole tick in the order the pacer is driven: begin, wait, present, then sleep to the next
  // tick.
  static void Frame() {
    simfe::SpPaceBegin();
    simfe::PaceWaitPresent();
    simfe::PacePresentTick();
    simfe::PaceEndTick();
  }
  void (*saved)(u64) = nullptr;
  SimGL savedGl{};
};

TEST_F(Interp, OffsetsAtTheHandheldRateAndAt120) {
  simfe::SpPaceBegin();
  u64 epoch = 0, due = 0, len = 0;
  s64 off[4] = {}, next = 0;
  CaptureStderr();
  EXPECT_EQ(SIM_InterpPace(&epoch, &due, &len, 4, off, &next), 1);
  CapturedStderr();
  EXPECT_EQ(off[0], 0);
  EXPECT_EQ(next, 16715000);
  EXPECT_EQ(len, 16715000u);

  s_SIM_config.FrameRate = 1;
  simfe::SpPaceBegin();
  CaptureStderr();
  EXPECT_EQ(SIM_InterpPace(&epoch, &due, &len, 4, off, &next), 2);
  // Q is half of the 16715000 ns tick, 8357500 ns, cut to whole microseconds in the line.
  EXPECT_EQ(CapturedStderr(),
            "qzport: interp pace: lead 0 us (QZPORT_INTERPLEAD 1, mode 1, Q 8357 us), 2 slots this tick\n");
  EXPECT_EQ(off[1] - off[0], 8357500);
  s_SIM_config.SmoothMotion = 0;
  EXPECT_EQ(SIM_InterpPace(&epoch, &due, &len, 4, off, &next), 0);
}

TEST_F(Interp, At120EachTickAsksForOnePictureAtItsSecondSlot) {
  s_SIM_config.FrameRate = 1;
  SIM_SetInterpTexture(AskTexture);
  for (int i = 0; i < 5; i++) Frame();
  ASSERT_EQ(sAskedAt.size(), 5u);
  const simfe::PaceView v = simfe::PaceNowView();
  // Five ticks of two slots each. The hook returned 0 every time, so all five second slots count
  // in midNone.
  EXPECT_EQ(v.presents, 10u);
  EXPECT_EQ(simfe::gIp.midNone, 5u);
  // Each is asked for before its slot, half a tick after the tick's own.
  for (size_t i = 0; i < sAskedAt.size(); i++) EXPECT_LT(sAskedAt[i], v.t0 + i * 16715000 + 8357500);
  for (const TapSeen &t : sTaps) EXPECT_EQ(t.kind, 0);
}

TEST_F(Interp, WithoutAHookTheSlotRepeatsThePictureWithReasonZero) {
  s_SIM_config.FrameRate = 1;
  Frame();
  ASSERT_EQ(sTaps.size(), 2u);
  EXPECT_EQ(sTaps[1].index, 1);
  EXPECT_EQ(sTaps[1].reason, 0);
  // Having no hook is not counted, unlike a hook that returns 0.
  EXPECT_EQ(simfe::gIp.midNone, 0u);
}

TEST_F(Interp, TheGameBehindWithTheSlotPassedGivesTapKind3) {
  s_SIM_config.FrameRate = 1;
  SIM_SetInterpTexture(AskTexture);
  for (int i = 0; i < 3; i++) Frame();
  // The sleep to the next tick wakes half a tick late: behind, and that
  // tick's second slot has already passed.
  simfe::SpPaceBegin();
  simfe::PacePresentTick();
  // 9 ms lies between half a tick (8357500 ns) and a whole one (16715000 ns), so the wake misses
  // the second slot but not the entire tick.
  sOvershoot = 9000000;
  simfe::PaceEndTick();
  // SetUp does not clear this, so a value left here would make later sleeps late, in this case and
  // the next ones.
  sOvershoot = 0;
  // Dropping the earlier taps makes index 0 the late tick's own present and index 1 its second
  // slot.
  sTaps.clear();
  simfe::SpPaceBegin();
  EXPECT_TRUE(simfe::IpBehind());
  simfe::PaceWaitPresent();
  simfe::PacePresentTick();
  ASSERT_EQ(sTaps.size(), 2u);
  EXPECT_EQ(sTaps[1].kind, 3);
  EXPECT_EQ(sTaps[1].reason, 1);
  EXPECT_EQ(simfe::gIp.midBehind, 1u);
}

TEST_F(Interp, LateHoldsDoubleUpTo32) {
  std::vector<int> holds;
  for (int i = 0; i < 7; i++) {
    simfe::IpLateOutcome();
    holds.push_back(simfe::IpHoldMeant());
  }
  // The hold doubles with each late outcome and stays at 32 from the sixth on.
  EXPECT_EQ(holds, (std::vector<int>{1, 2, 4, 8, 16, 32, 32}));
  // A picture the GPU finished on time resets the doubling.
  simfe::IpGpuDone(2000, 1000);
  simfe::IpLateOutcome();
  EXPECT_EQ(simfe::IpHoldMeant(), 1);
  // A GPU-late picture gives a one-tick hold only when none runs, and counts.
  simfe::IpResetForTests();
  // With the arguments swapped from the on-time call above, the picture now counts as 1000 ns
  // late.
  simfe::IpGpuDone(1000, 2000);
  EXPECT_EQ(simfe::IpHoldTicks(), 1);
  EXPECT_EQ(simfe::gIp.midLateGpu, 1u);
}

// Run once without and once with QZPORT_SMOOTHWARM=1.
TEST_F(Interp, TheWarmUpAllowanceAfterACpuHold) {
  const char *w = std::getenv("QZPORT_SMOOTHWARM");
  const bool warm = w && std::string(w) == "1";
  simfe::IpLateOutcome();  // a one-tick CPU hold
  // The one-tick hold covers tick 5 and is over when tick 6 begins.
  simfe::IpTickBegin(5, 1);
  EXPECT_TRUE(simfe::IpHolding());
  simfe::IpTickBegin(6, 1);
  EXPECT_FALSE(simfe::IpHolding());
  simfe::IpLateOutcome();
  // Without the allowance the second late outcome doubles the hold from 1 to 2; with it, no new
  // hold starts.
  EXPECT_EQ(simfe::IpHoldTicks(), warm ? 0 : 2);
}
}  // namespace
