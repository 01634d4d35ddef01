// The calendar over the kit's archive 97, asked for the date the game clock
// last recorded: listed zones by day of the year, the first of two rows,
// the zone's own weather elsewhere and for dates or files it can't read.
#include "creature_test.h"
#include "m1kit.h"
#include "m1/adventure_data.h"
#include "m1/calendar.h"
#include "m1/ev_time.h"
#include "m1/game_data.h"
#include "m1/weather.h"
#include "m1/zone_data.h"
#include "romfix/kitfix.h"

namespace m1_calendar_test {

using namespace QZ_NS;

class CalendarTest : public m1test::GameDataTest {
 protected:
  u32 On(u32 month, u32 day, u32 zone) {
    auto *t = (AdventureTime *)getSaveAdventureTimeBlock(save_);
    t->date.month = month, t->date.day = day;
    return Calendar_GetWeather(GetCalendar(gd_), zone);
  }
};

TEST_F(CalendarTest, ListedZonesFollowTheDayOfTheYearAndOthersKeepTheirOwnWeather) {
  using m1kit::KitCalendarWeather;
  const struct {
    u32 month, day, zone, weather;
  } cases[] = {
      {1, 1, m1kit::kCalendarZone, KitCalendarWeather(0)},        // entry 0 of the month table, offset + 0
      {3, 1, m1kit::kCalendarZone, KitCalendarWeather(59)},
      {12, 31, m1kit::kCalendarZone, KitCalendarWeather(364)},
      {6, 15, m1kit::kCalendarTwiceZone, m1kit::kCalendarTwiceWeather},  // the first of its two rows
      {6, 15, m1kit::kZoneA, GetZoneEnvFlagsWeather(m1kit::kZoneA)},  // not listed
      {13, 1, m1kit::kCalendarZone, GetZoneEnvFlagsWeather(m1kit::kCalendarZone)},  // no such month
      {0, 1, m1kit::kCalendarZone, GetZoneEnvFlagsWeather(m1kit::kCalendarZone)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << " zone " << c.zone);
    EXPECT_EQ(On(c.month, c.day, c.zone), c.weather);
  }
  EXPECT_EQ(Calendar_GetDayOfYear(1, 1), 0);
  EXPECT_EQ(Calendar_GetDayOfYear(3, 1), 59);
}

TEST_F(CalendarTest, AShortFileListsOnlyItsRowsAndADayPastItsTableReadsTheZonesWeather) {
  // One row naming zone 90 at offset 300, a day table of 310 bytes: only
  // the first ten days of its run exist.
  romfix::Bytes days(310, 9), zones = {0, 0, 90, 0, 0x2C, 0x01};
  ASSERT_TRUE(romfix::WriteFile(romfix::ArchivePath(CALENDAR_ARCHIVE), romfix::Varc({days, zones})));
  Calendar_Free(GetCalendar(gd_));
  void *calendar = Calendar_Create(gd_, 0);
  auto *c = (Calendar *)calendar;
  EXPECT_EQ(Calendar_GetOffsetForZone(c, 90), 300);
  EXPECT_EQ(Calendar_GetOffsetForZone(c, 0), -1) << "the missing rows name no zone 0";
  EXPECT_EQ(Calendar_ReadWeatherValue(c, 90, 1, 10), 9u);
  EXPECT_EQ(Calendar_ReadWeatherValue(c, 90, 1, 11), GetZoneEnvFlagsWeather(90));
  // The game data frees its own calendar: give it the new one.
  gd_->calendar = calendar;
}

}  // namespace m1_calendar_test
