// The clock's cache: reads every eleventh update, day numbers, times of
// day, elapsed time across the wrap; and the play time.
#include "os/os_tick.h"

#include "f/rtc.h"
#include "f/services.h"
#include "system_fixture.h"

using namespace QZ_NS;
using ftest::SystemTest;

namespace f_rtc_test {

using Clock = SystemTest;

TEST_F(Clock, TheCacheFillsAtInitAndAReadStartsEveryEleventhUpdate) {
  InitRTC();  // the host's clock answers at once
  RTC_Date d;
  RTC_Time t;
  GetCurrentDateTime(&d, &t);
  EXPECT_GE(d.month, 1u);
  EXPECT_LE(d.month, 12u);
  EXPECT_EQ(GetSecondsSinceMidnight(), t.hour * 3600 + t.minute * 60 + t.second);
  EXPECT_EQ(GetTimestamp(), RTC_ConvertDateTimeToSecond(&d, &t));
  for (int i = 0; i < 10; i++) UpdateRTC();
  RTC_Time later;
  RTC_GetCurrentTime(&later);
  EXPECT_EQ(later.second, t.second);
}

TEST_F(Clock, DayNumbersCountTheLeapDayFromMarch) {
  struct Case {
    u32 year, month, day, number;
  } const kCases[] = {
      {0, 1, 1, 1},     {4, 3, 1, 61},   {5, 3, 1, 60},    {0, 3, 1, 61},  // 2000: divisible by 400
      {4, 2, 29, 60},   {5, 12, 31, 365}, {8, 12, 31, 366},
      {5, 13, 5, 5},    {5, 0, 5, 5},     // a month outside 1-12 reads as January
  };
  for (const Case &c : kCases) {
    RTC_Date d = {c.year, c.month, c.day, 0};
    EXPECT_EQ(DayNumberForDate(&d), c.number) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST_F(Clock, NightIsExactlyTheHoursOfCodes3And4) {
  for (u32 h = 0; h < 24; h++) {
    u32 code = TimeOfDayForHour(h);
    EXPECT_LE(code, 4u);
    EXPECT_EQ(code == 3 || code == 4, h >= 20 || h <= 3) << h;
  }
  EXPECT_EQ(TimeOfDayForHour(24), 0u);
  EXPECT_EQ(TimeOfDayForHour(0xFFFFFFFF), 0u);
  InitRTC();
  RTC_Time t;
  RTC_GetCurrentTime(&t);
  EXPECT_EQ(GetTimeOfDay(), TimeOfDayForHour(t.hour));
  EXPECT_EQ(IsNight(), GetTimeOfDay() == 3 || GetTimeOfDay() == 4);
}

TEST_F(Clock, ElapsedTimeWrapsAtTheClocksEnd) {
  EXPECT_EQ(TimeElapsed(100, 250), 150);
  EXPECT_EQ(TimeElapsed(7, 7), 3155759999);
  EXPECT_EQ(TimeElapsed(250, 100), 100 + 3155759999 - 250);
}

TEST_F(Clock, PlayTimeCountsWholeSecondsFromItsStart) {
  PlayTime p = {1, 59, 58};
  PlayTime_FlagNotStarted();
  PlayTime_IncrementTimer();
  EXPECT_EQ(p.seconds, 58);
  PlayTime_Start(&p);
  // One long frame: 3.5 seconds of ticks pass at once.
  OSi_SetTickAheadForTest(3500);
  PlayTime_IncrementTimer();
  u32 total = p.hours * 3600 + p.minutes * 60 + p.seconds;
  OSi_SetTickAheadForTest(0);
  EXPECT_EQ(total, 1u * 3600 + 59 * 60 + 58 + 3);
  EXPECT_EQ(p.hours, 2);
  PlayTime_IncrementTimer();  // the clock is back behind: nothing more
  EXPECT_EQ(p.hours * 3600u + p.minutes * 60 + p.seconds, total);
}

} // namespace f_rtc_test
