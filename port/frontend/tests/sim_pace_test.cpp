// Present pacing in virtual time: the slot table, epoch restarts, the
// monitor period, uncapped fast forward, the phase lock and the rates.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "base/qz_sanitize.h"
#include "host/host_services.h"
#include "frontend.h"
#include "frontend/gl_table.h"
#include "frontend/pace.h"
#include "speed.h"
#include "frontend/sim_frontend.h"

void SIM_Config_LoadDefaults(SIM_Config *cfg);
extern int s_SIM_configNoSave;

// A counting allocator over malloc; g++ flags its free as mismatched with new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<long> sNews;
bool sCountNews;
}  // namespace

// The thread sanitizer's runtime brings allocation operators of its own. Every
// form that pairs with the replaced delete is replaced, so the sanitizers see
// malloc and free on both sides.
#if !defined(QZ_TSAN)
void *operator new(std::size_t n) {
  if (sCountNews) sNews.fetch_add(1, std::memory_order_relaxed);
  if (void *p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
  if (sCountNews) sNews.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
#endif

namespace {
u64 sVNow;
u64 sReadStep = 1000;
u64 VNow() { return sVNow += sReadStep; }
void VSleepTo(u64 wake) {
  if (wake > sVNow) sVNow = wake;
}

class Pace : public ::testing::Test {
protected:
  void SetUp() override {
    s_SIM_configNoSave = 1;
    SIM_Config_LoadDefaults(&s_SIM_config);
    simfe::SpeedResetForTests();
    simfe::PaceResetForTests();
    sVNow = 1000000000000ull;
    sReadStep = 1000;
    simfe::PaceNow = VNow;
    simfe::PaceSleepTo = VSleepTo;
    // Extra slots clear the window between presents.
    savedGl = simgl;
    simgl.Clear = [](GLbitfield) {};
    simgl.Flush = [] {};
  }
  void TearDown() override {
    simgl = savedGl;
    simfe::PaceNow = simfe::PerfNowNs;
    simfe::PaceSleepTo = saved;
    simfe::SpeedResetForTests();
    simfe::PaceResetForTests();
    SIM_Config_LoadDefaults(&s_SIM_config);
    s_SIM_configNoSave = 0;
  }
  // One host frame's pacing steps without a present; returns the slots of the tick.
  static int Tick() {
    simfe::SpPaceBegin();
    const int slots = simfe::sTickPresent ? simfe::PaceNowView().slots : 0;
    simfe::PaceWaitPresent();
    simfe::PaceEndTick();
    return slots;
  }
  void (*saved)(u64) = simfe::PaceSleepTo;
  SimGL savedGl{};
};

TEST_F(Pace, TheSlotTable) {
  struct Case {
    const char *what;
    int speed, rate;
    const char *slots;
    s64 period;
  } cases[] = {
      {"speed 1, the handheld's rate", 1, 0, "11111111", 16715000},
      {"speed 2: every other tick", 2, 0, "10101010", 16715000},
      {"speed 1 at 120 per second", 1, 1, "22222222", 8357500},
      {"speed 4 at 120 per second", 4, 1, "10101010", 8357500},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    simfe::PaceResetForTests();
    s_SIM_config.GameSpeed = (u8)c.speed;
    s_SIM_config.FrameRate = (u8)c.rate;
    std::string seen;
    for (int i = 0; i < 8; i++) seen += char('0' + Tick());
    EXPECT_EQ(seen, c.slots);
    EXPECT_EQ(simfe::PaceNowView().period, c.period);
  }
}

TEST_F(Pace, TicksSleepToTheirGridAndPresentsToTheirSlots) {
  s_SIM_config.FrameRate = 1;
  simfe::SpPaceBegin();
  const u64 t0 = simfe::PaceNowView().t0;
  simfe::PaceWaitPresent();
  simfe::PaceEndTick();
  EXPECT_GE(sVNow, t0 + 16715000);
  EXPECT_LT(sVNow, t0 + 16715000 + 5000);
  EXPECT_EQ(SIM_TickNominal(), t0 + 16715000);
  simfe::SpPaceBegin();
  const simfe::PaceView v = simfe::PaceNowView();
  EXPECT_EQ(v.slot, 2);
  EXPECT_EQ(v.slots, 2);
}

TEST_F(Pace, AGameFourTicksLateStartsANewEpoch) {
  for (int i = 0; i < 5; i++) Tick();
  EXPECT_EQ(simfe::PaceNowView().tick, 5u);
  sVNow += 4 * 16715000ull;
  simfe::SpPaceBegin();
  simfe::PaceView v = simfe::PaceNowView();
  EXPECT_EQ(v.tick, 0u);
  EXPECT_EQ(v.phase, 0);
  EXPECT_NEAR((double)v.t0, (double)sVNow, 5000.0);
  simfe::PaceEndTick();
  // No burst: the next tick waits its full period.
  EXPECT_GE(sVNow, v.t0 + 16715000);
  // Two ticks late is not enough.
  sVNow += 2 * 16715000ull;
  simfe::SpPaceBegin();
  EXPECT_EQ(simfe::PaceNowView().tick, 1u);
}

TEST(PaceMonitor, PeriodFromTheRefreshRate) {
  EXPECT_EQ(simfe::PeriodFromRefresh(59), 16683333);
  EXPECT_EQ(simfe::PeriodFromRefresh(60), 16666666);
  EXPECT_EQ(simfe::PeriodFromRefresh(143), 6951388);
  EXPECT_EQ(simfe::PeriodFromRefresh(144), 6944444);
  EXPECT_EQ(simfe::PeriodFromRefresh(0), 16666666);
  EXPECT_EQ(simfe::PeriodFromRefresh(-3), 16666666);
}

TEST_F(Pace, UncappedFastForwardPresentsAtMostOncePerHandheldFrame) {
  simfe::sFastForward = true;
  int presents = 0;
  // Fast ticks of 1 ms over a simulated second.
  for (int i = 0; i < 1000; i++) {
    simfe::SpPaceBegin();
    presents += simfe::sTickPresent;
    simfe::PaceEndTick();
    sVNow += 1000000;
  }
  EXPECT_FALSE(simfe::PaceNowView().on);
  EXPECT_GE(presents, 55);
  EXPECT_LE(presents, 61);
  // An unlimited cap presents every tick.
  simfe::sFastForward = false;
  s_SIM_config.FrameRate = 3;
  for (int i = 0; i < 10; i++) {
    simfe::SpPaceBegin();
    EXPECT_TRUE(simfe::sTickPresent);
    EXPECT_TRUE(simfe::sAllTicksPresent);
    EXPECT_EQ(simfe::sFSPresentNs, 0);
  }
}

TEST_F(Pace, AForcedDrawGivesAShortTickASlot) {
  s_SIM_config.GameSpeed = 2;
  Tick();
  SIM_FrameForceDraw();
  simfe::SpPaceBegin();
  EXPECT_TRUE(simfe::sTickPresent);
  EXPECT_TRUE(simfe::PaceNowView().forced);
}

TEST_F(Pace, MonitorPhaseMovesOnlyWhenTheSwapWaited) {
  s_SIM_config.FrameRate = 2;
  simfe::SpPaceBegin();
  simfe::PaceWaitPresent();
  simfe::PacePresentTick();
  EXPECT_EQ(simfe::PaceNowView().phase, 0);
  simfe::PaceEndTick();
  // Every clock read now costs 0.4 ms: the swap looks as if it waited for a blank.
  sReadStep = 400000;
  simfe::SpPaceBegin();
  simfe::PacePresentTick();
  EXPECT_NE(simfe::PaceNowView().phase, 0);
}

TEST_F(Pace, RatesAfterASecondAndNoAllocation) {
  sCountNews = true;
  sNews = 0;
  for (int i = 0; i < 1000; i++) {
    simfe::SpPaceBegin();
    simfe::PaceWaitPresent();
    simfe::PacePresentTick();
    simfe::PaceEndTick();
  }
  sCountNews = false;
#if !defined(QZ_TSAN)
  EXPECT_EQ(sNews.load(), 0);
#endif
  EXPECT_NEAR(SIM_PresentRate(), 59.83, 0.1);
  EXPECT_NEAR(SIM_GameSpeedNow(), 1.0, 0.01);
  EXPECT_EQ(simfe::PaceNowView().presents, 1000u);
}
}  // namespace
