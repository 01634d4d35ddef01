// The clock cache: days of the year from the ROM's table, and a finished
// read taking over.
#include "m2_test.h"
#include "m2/rtc_cache.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class ClockCache : public M2Test {};

TEST_F(ClockCache, DaysOfTheYear) {
  struct Case {
    RTC_Date date;
    u32 day;
  } cases[] = {{{0, 3, 1, 0}, 61}, {{1, 3, 1, 0}, 60}, {{4, 12, 31, 0}, 366}, {{0, 1, 1, 0}, 1},
               {{0, 2, 29, 0}, 60}, {{100 - 100, 2, 28, 0}, 59}};
  for (const Case &c : cases)
    EXPECT_EQ(RTC_GetDayOfYear(&c.date), c.day) << c.date.year << "-" << c.date.month << "-" << c.date.day;
}

TEST_F(ClockCache, AFinishedReadBecomesTheCachedValue) {
  RTC_Date d;
  RTC_Time t;
  RTC_GetCachedDateTime(&d, &t);
  EXPECT_EQ(d.year + d.month + d.day + t.hour + t.minute + t.second, 0u);
  sRTCCache.reading = 1;
  sRTCCache.readDate = {9, 4, 5, 2};
  sRTCCache.readTime = {1, 2, 3};
  RTCCache_ReadDone(0, &sRTCCache);
  RTCCache_Update();  // counts while no read runs
  EXPECT_EQ(sRTCCache.counter, 1);
  EXPECT_EQ(sRTCCache.valid, 1);
  RTC_GetCachedDate(&d);
  EXPECT_EQ(d.day, 5u);
  EXPECT_EQ(RTC_ConvertDaySecondsCached(), 3723u);
}

} // namespace
