// Alarms pinned to the vertical blank: this program runs with
// QZPORT_BENCH_CLOCK set.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "os/os_alarm.h"
#include "os/os_irq.h"
#include "hw/sim_hw.h"
#include "testsupport/temp_folder.h"

namespace {

std::string sOrder;
// The argument is a letter carried in the pointer, so sOrder spells the order in which alarms ran.
void Mark(void *arg) { sOrder += (char)(uintptr_t)arg; }

// The tests expect due alarms to have run by the time this wait returns.
void Frame() { OS_WaitIrq(1, OS_IE_V_BLANK); }

// SetUp stops a test if the environment variable is missing or pinning was not chosen, as the
// expected frames hold for pinned alarms. sOrder is shared by the tests and so is cleared here.
class Pinned : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("QZPORT_BENCH_CLOCK"), nullptr);
    OS_InitAlarm();
    ASSERT_EQ(OSi_AlarmPinned(), 1);
    sOrder.clear();
  }
  void TearDown() override { OS_CancelAllAlarms(); }
  // The fixture owns the alarms, so the queue never points past a test.
  OS_Alarm a{}, b{}, c{};
};

TEST_F(Pinned, AFrameLongDelayFiresAtTheEndOfTheNextFrame) {
  OS_CreateAlarm(&a);
  OSTick now = OSi_PinNow();
  OS_SetAlarm(&a, OS_TICKS_PER_FRAME, Mark, (void *)'a');
  EXPECT_EQ(a.fire, now + OS_TICKS_PER_FRAME);
  EXPECT_EQ(a.timerId, 0);
  EXPECT_EQ(sOrder, "");
  Frame();
  EXPECT_EQ(sOrder, "a");
  EXPECT_EQ(a.handler, nullptr);
  EXPECT_EQ(OS_GetNumberOfAlarm(), 0);
  Frame();
  EXPECT_EQ(sOrder, "a");
}

TEST_F(Pinned, EqualTimesFireInTheOrderSet) {
  for (OS_Alarm *x : {&a, &b, &c}) OS_CreateAlarm(x);
  OS_SetAlarm(&a, 2 * OS_TICKS_PER_FRAME, Mark, (void *)'a');
  OS_SetAlarm(&b, OS_TICKS_PER_FRAME, Mark, (void *)'b');
  OS_SetAlarm(&c, OS_TICKS_PER_FRAME, Mark, (void *)'c');
  // b is due a frame before a, although a was set first; c has the same time as b and goes behind
  // it.
  EXPECT_EQ(OSi_AlarmQueue.head, &b);
  Frame();
  EXPECT_EQ(sOrder, "bc");
  Frame();
  EXPECT_EQ(sOrder, "bca");
}

TEST_F(Pinned, APassedStartFiresOnePeriodAfterSetting) {
  OS_CreateAlarm(&a);
  Frame();
  Frame();
  OSTick now = OSi_PinNow();
  // The start lies 100 ticks back, so the first run is counted from now: two frames of 8752 ticks,
  // 17504 ticks on.
  OS_SetPeriodicAlarm(&a, now - 100, 2 * OS_TICKS_PER_FRAME, Mark, (void *)'p');
  EXPECT_EQ(a.fire, now + 2 * OS_TICKS_PER_FRAME);
  Frame();
  EXPECT_EQ(sOrder, "");
  Frame();
  EXPECT_EQ(sOrder, "p");
  Frame();
  Frame();
  EXPECT_EQ(sOrder, "pp");
}

TEST_F(Pinned, ABehindPeriodicAlarmCatchesUpOncePerRoundUpToSixtyFour) {
  OS_CreateAlarm(&a);
  OSTick now = OSi_PinNow();
  OS_SetPeriodicAlarm(&a, now + 1, 1, Mark, (void *)'x');
  // Moves the blank count on by 20 without waiting for it. With a period of one tick far more than
  // 64 runs are then due, yet the next frame stops at 64.
  for (int i = 0; i < 20; i++) SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT, OS_GetVBlankCount() + 1);
  Frame();
  EXPECT_EQ(sOrder.size(), 64u);
}

OS_Alarm sSelf, sOther;
void Rearm(void *) {
  sOrder += 'r';
  // Sets itself again after the first and second run; the third finds three marks and stops.
  if (sOrder.size() < 3) OS_SetAlarm(&sSelf, OS_TICKS_PER_FRAME, Rearm, nullptr);
  OS_CancelAlarm(&sOther);
}

TEST_F(Pinned, HandlersMaySetAndCancelAlarms) {
  OS_CreateAlarm(&sSelf);
  OS_CreateAlarm(&sOther);
  OS_SetAlarm(&sSelf, 0, Rearm, nullptr);
  // Due in the third frame, but the first Rearm cancels it, so no 'o' appears.
  OS_SetAlarm(&sOther, 3 * OS_TICKS_PER_FRAME, Mark, (void *)'o');
  for (int i = 0; i < 5; i++) Frame();
  EXPECT_EQ(sOrder, "rrr");
}

TEST_F(Pinned, BeforeInitNothingRuns) {
  OS_CreateAlarm(&a);
  OS_SetAlarm(&a, 0, Mark, (void *)'a');
  // The alarm stays queued while the flag is 0 and runs at the first frame after the flag is back.
  OSi_UseAlarm = 0;
  Frame();
  EXPECT_EQ(sOrder, "");
  OSi_UseAlarm = 1;
  Frame();
  EXPECT_EQ(sOrder, "a");
}

// The digits at `at`, moved past; empty when there are none.
std::string Digits(const std::string &s, size_t *at, bool hex) {
  size_t from = *at;
  while (*at < s.size() && (std::isdigit((unsigned char)s[*at]) || (hex && s[*at] >= 'a' && s[*at] <= 'f'))) ++*at;
  return s.substr(from, *at - from);
}

// "alarm 0x<hex> handler 0x<hex> tick <n> period <n> frame <n> pinned 1",
// giving the tick and the period.
bool AlarmLine(const std::string &s, std::string *tick, std::string *period) {
  size_t at = 0;
  // Matches w at the present place and moves past it on success. at moves over matched characters
  // only, so it cannot pass the end of s, where compare would throw.
  auto word = [&](const char *w) {
    size_t n = std::strlen(w);
    if (s.compare(at, n, w) != 0) return false;
    at += n;
    return true;
  };
  // The && chain must keep this order, since a step moves at on for the next one; the last test
  // refuses trailing text.
  return word("alarm 0x") && !Digits(s, &at, true).empty() && word(" handler 0x") && !Digits(s, &at, true).empty() &&
         word(" tick ") && !(*tick = Digits(s, &at, false)).empty() && word(" period ") &&
         !(*period = Digits(s, &at, false)).empty() && word(" frame ") && !Digits(s, &at, false).empty() &&
         word(" pinned 1") && at == s.size();
}

TEST(AlarmLog, WritesAtMostSixtyFourLines) {
  TempFolder dir("qzalarm");
  std::string base = dir / "log";
  setenv("QZPORT_ALARMLOG", base.c_str(), 1);
  OSi_AlarmPin = -1;  // decided again, as after a reset
  OS_InitAlarm();
  ASSERT_EQ(OSi_AlarmPinned(), 1);
  std::vector<OS_Alarm> alarms(70);
  for (OS_Alarm &a : alarms) OS_CreateAlarm(&a);
  OS_SetAlarm(&alarms[0], 1234, Mark, nullptr);
  OS_SetPeriodicAlarm(&alarms[1], 99, 5000, Mark, nullptr);
  for (size_t i = 2; i < alarms.size(); i++) OS_SetAlarm(&alarms[i], i, Mark, nullptr);
  // The alarms live in this test's vector, so they must leave the queue before it is destroyed.
  OS_CancelAllAlarms();

  std::ifstream in(base + "." + std::to_string(getpid()));
  ASSERT_TRUE(in.good());
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 64u);
  std::string tick, period;
  ASSERT_TRUE(AlarmLine(lines[0], &tick, &period)) << lines[0];
  EXPECT_EQ(tick, "1234");
  EXPECT_EQ(period, "0");
  ASSERT_TRUE(AlarmLine(lines[1], &tick, &period)) << lines[1];
  EXPECT_EQ(tick, "99");
  EXPECT_EQ(period, "5000");
  unsetenv("QZPORT_ALARMLOG");
  OSi_AlarmPin = -1;
}

}  // namespace
