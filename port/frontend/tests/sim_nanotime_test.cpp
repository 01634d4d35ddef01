// The clock's wrap-safe interval and the stepper in virtual time.
#include <gtest/gtest.h>

#include "frontend/nanotime.h"

// Its own scope: the cases of a test program compile in batches.
namespace sim_nanotime_test {
namespace {
uint64_t sNow;
uint64_t sSleepCost;
uint64_t Now() { return sNow += 10; }
void Sleep(uint64_t ns) { sNow += ns + sSleepCost; }

TEST(Nanotime, IntervalAcrossTheWrap) {
  EXPECT_EQ(nanotime_interval(UINT64_MAX - 5, 3, UINT64_MAX), 9u);
  EXPECT_EQ(nanotime_interval(3, 10, UINT64_MAX), 7u);
  EXPECT_EQ(nanotime_interval(95, 4, 99), 9u);
  EXPECT_GE(nanotime_interval(nanotime_now(), nanotime_now(), nanotime_now_max()), 0u);
}

TEST(Nanotime, StepperResyncsAfterAnAbsence) {
  sNow = 1000000;
  sSleepCost = 0;
  nanotime_step_data s{};
  nanotime_step_init(&s, 10000000, UINT64_MAX, Now, Sleep);
  EXPECT_TRUE(nanotime_step(&s));
  const uint64_t first = s.sleep_point;
  EXPECT_GE(first - 1000000, 10000000u);
  // Away for a second: the next step starts over from now instead of skipping many.
  sNow += 1000000000;
  const uint64_t back = sNow;
  EXPECT_TRUE(nanotime_step(&s));
  EXPECT_GE(s.sleep_point - back, 10000000u);
  EXPECT_LT(s.sleep_point - back, 10100000u);
}

TEST(Nanotime, AnOvershootOfOneAndAHalfStepsSkipsOnce) {
  sNow = 1000000;
  sSleepCost = 0;
  nanotime_step_data s{};
  nanotime_step_init(&s, 10000000, UINT64_MAX, Now, Sleep);
  // The caller's own work takes 2.5 steps before this one.
  sNow += 25000000;
  EXPECT_TRUE(nanotime_step(&s));
  EXPECT_GE(s.accumulated, 15000000u);
  EXPECT_LT(s.accumulated, 15001000u);
  EXPECT_FALSE(nanotime_step(&s));
  EXPECT_GE(s.accumulated, 5000000u);
  EXPECT_LT(s.accumulated, 5001000u);
  EXPECT_TRUE(nanotime_step(&s));
}

TEST(Nanotime, RealSleepSleeps) {
  const uint64_t a = nanotime_now();
  nanotime_sleep(200000);
  nanotime_sleep(50);
  nanotime_yield();
  EXPECT_GE(nanotime_now() - a, 200000u);
}
}  // namespace
}  // namespace sim_nanotime_test
