// The clock cache and what the game asks of it: the wrapping time delta,
// the day of the year, the periods of the day and the frozen time.
#include "e_test.h"
#include "e/qjx_rtc.h"
#include "ekit.h"

using namespace QZ_NS;
using etest::ETest;

namespace e_qjx_rtc_test {

using Clock = ETest;

TEST_F(Clock, TheTimeDeltaWrapsAtTheLastSecondTheClockShows) {
  const struct {
    s64 a, b, delta;
  } kCases[] = {{5, 5, 3155759999}, {10, 4, 3155759999 - 6}, {4, 10, 6}, {0, 3155759999, 3155759999}};
  for (const auto &c : kCases) EXPECT_EQ(QJX_RTC_TimeDelta(c.a, c.b), c.delta) << c.a << " " << c.b;
}

TEST_F(Clock, TheDayOfTheYearCountsLeapYearsAndReadsABadMonthAsJanuary) {
  const struct {
    u32 year, month, day, dayOfYear;
  } kCases[] = {
      {5, 3, 1, 60}, {4, 3, 1, 61}, {0, 3, 1, 61}, {4, 2, 29, 60}, {5, 12, 31, 365},
      {5, 0, 7, 7},   // no month 0: January
      {5, 13, 7, 7},  // no month 13: January
  };
  for (const auto &c : kCases) {
    const RTC_Date d = {c.year, c.month, c.day, 0};
    EXPECT_EQ(QJX_RTC_GetDayOfYear(&d), c.dayOfYear) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST_F(Clock, PeriodsComeFromTheHourTableAndAnHourPastItGivesTheFirst) {
  for (u32 hour = 0; hour < 24; hour++) {
    EXPECT_EQ(QJX_RTC_GetTimeOfDayByHour(hour), ekit::kTimeOfDayByHour[hour]) << hour;
    EXPECT_LE(QJX_RTC_GetTimeOfDayWildParamByHour(hour), 2u) << hour;
  }
  EXPECT_EQ(QJX_RTC_GetTimeOfDayByHour(24), 0u);
  EXPECT_EQ(QJX_RTC_GetTimeOfDayByHour(0xFFFFFFFF), 0u);
  EXPECT_EQ(QJX_RTC_GetTimeOfDayWildParamByHour(4), 0u);   // code 0
  EXPECT_EQ(QJX_RTC_GetTimeOfDayWildParamByHour(17), 1u);  // code 2
  EXPECT_EQ(QJX_RTC_GetTimeOfDayWildParamByHour(21), 2u);  // code 3
}

TEST_F(Clock, AFrozenTimeHoldsTheHourWhileTheDateGoesOn) {
  QJX_InitRTCWork();
  RTC_Date live;
  QJX_RTC_CopyDate(&live);
  QJX_RTC_SetAndFreezeTime(20, 30);
  RTC_Date date;
  RTC_Time time;
  QJX_RTC_CopyDateTime(&date, &time);
  EXPECT_EQ(time.hour, 20u);
  EXPECT_EQ(time.minute, 30u);
  EXPECT_EQ(date.year, live.year);
  EXPECT_EQ(date.day, live.day);
  EXPECT_EQ(QJX_RTC_GetTimeOfDay(), (u32)ekit::kTimeOfDayByHour[20]);
  EXPECT_TRUE(IsNighttime());
  EXPECT_EQ(QJX_RTC_TimeToSec(), 20u * 3600 + 30 * 60);
  QJX_RTC_UnfreezeTime();
  // Reads go on every 11th pass.
  for (int pass = 0; pass < 11; pass++) QJX_RTC_UpdateOnFrame();
  QJX_RTC_CopyDate(&date);
  EXPECT_EQ(date.month, live.month);
}

} // namespace e_qjx_rtc_test
