// The game clock's update with its minute and day rules, and the calendar
// weather of the zones whose weather follows the date.
#include <cstring>

#include "m2_test.h"
#include "m2/calendar.h"
#include "m2/ev_time.h"
#include "m2/game_data.h"
#include "m2/misc_save.h"
#include "m2/ovl.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"
#include "m2/trainer_card.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {
// The clock cases set two times, the saved record's with Stored and the system's with Clock, then
// run EvTime_Update and look at what it counted. Minutes show in the hall of fame counter, which
// runs down, and days in gDays, which a wrapper around the party's daily decay fills with its
// number of calls and the last day count. The calendar cases use the same game data with the kit's
// calendar file and check the weather it gives for a zone and date.
struct DayChanges {
  int calls = 0;
  s32 days = 0;
} gDays;
} // namespace

// These names follow the linker's wrap option: calls to the mangled function arrive at the __wrap_
// one, and __real_ is the function itself. C linkage keeps the names from being mangled a second
// time.
extern "C" void __real__ZN3kav12voskrusDecayEPNS_9VoskPartyEi(VoskParty *party, s32 days);
extern "C" void __wrap__ZN3kav12voskrusDecayEPNS_9VoskPartyEi(VoskParty *party, s32 days) {
  gDays.calls++;
  gDays.days = days;
  __real__ZN3kav12voskrusDecayEPNS_9VoskPartyEi(party, days);
}

namespace {

class GameClock : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    // Must be there before the game data is made, which is when the calendar is read; the last
    // case has to create the game data again after removing the file.
    UseKitArchive("a/0/9/6");
    gd_ = StartGameData();
    // A global, so it would otherwise carry over from the case before.
    gDays = {};
    info_ = getTrainerGameInfoAddress(GameData_GetSaveControl(gd_));
    TrainerCard_SetHallOfFameMinutes(info_, 5000);
  }
  void TearDown() override {
    GameData_Free(gd_);
    M2Test::TearDown();
  }
  AdventureTime *Time() { return getSaveAdventureTimeBlock(GameData_GetSaveControl(gd_)); }
  // The record last took this date and time.
  void Stored(u32 day, u32 hour, u32 minute, u32 second = 0, u32 month = 5) {
    AdventureTime *t = Time();
    t->valid = 1;
    t->startDate = {26, month, day, 0};
    t->startTime = {hour, minute, second};
    // The day number is worked out from the same date, so that the record agrees with itself and
    // days are counted from the right one.
    const RTC_Date date = t->startDate;
    t->startDay = (u32)RTC_ConvertDateToDay(&date);
    t->dayCountdown = DAY_MINUTES;
  }
  static void Clock(u32 day, u32 hour, u32 minute, u32 second = 0, u32 month = 5) {
    sRTCCache.date = {26, month, day, 0};
    sRTCCache.time = {hour, minute, second};
  }
  // The counter starts at 5000 in SetUp and falls by one a minute: 4955 left means 45 have run.
  u32 MinutesRun() { return 5000 - TrainerCard_GetHallOfFameMinutes(info_); }
  GameData *gd_ = nullptr;
  TrainerGameInfo *info_ = nullptr;
};

TEST_F(GameClock, MinutesAndDaysThatPassed) {
  // Days go by the date, not by 24 hours: 22:00 to 1:00 is only 180 minutes but one day. Under a
  // minute the record keeps its old time, so short updates can add up to a minute. A clock set
  // back counts nothing but is still stored.
  struct Case {
    const char *what;
    u32 fromDay, fromHour, fromMinute, fromSecond;
    u32 toDay, toHour, toMinute, toSecond;
    u32 minutes;
    int dayCalls;
    s32 days;
    bool stored;
  } cases[] = {
      {"five minutes", 10, 12, 0, 0, 10, 12, 5, 30, 5, 0, 0, true},
      {"less than a minute", 10, 12, 0, 0, 10, 12, 0, 59, 0, 0, 0, false},
      {"past midnight after three hours", 10, 22, 0, 0, 11, 1, 0, 0, 180, 1, 1, true},
      {"ten days at once", 10, 12, 0, 0, 20, 12, 0, 0, 14400, 1, 10, true},
      {"the clock set back", 10, 12, 0, 0, 9, 8, 0, 0, 0, 0, 0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    gDays = {};
    // Higher than SetUp's 5000, because the ten-day row takes off 14400.
    TrainerCard_SetHallOfFameMinutes(info_, 65000);
    Stored(c.fromDay, c.fromHour, c.fromMinute, c.fromSecond);
    Clock(c.toDay, c.toHour, c.toMinute, c.toSecond);
    EvTime_Update(gd_);
    const u32 expectMinutes = c.minutes > 65000 ? 65000 : c.minutes;
    EXPECT_EQ(65000 - TrainerCard_GetHallOfFameMinutes(info_), expectMinutes);
    EXPECT_EQ(gDays.calls, c.dayCalls);
    EXPECT_EQ(gDays.days, c.days);
    EXPECT_EQ(GameData_GetDay(gd_), c.stored ? c.toDay : c.fromDay);
    EXPECT_EQ(getCurrentHour(gd_), c.stored ? c.toHour : c.fromHour);
    EXPECT_EQ(Time()->startTime.second, c.stored ? c.toSecond : c.fromSecond);
    RTC_Date today = {26, 5, c.stored ? c.toDay : c.fromDay, 0};
    EXPECT_EQ(Time()->startDay, (u32)RTC_ConvertDateToDay(&today));
    // The countdown stops at 0: 180 minutes leave DAY_MINUTES - 180, while 14400 leave nothing.
    const u32 left = c.minutes >= DAY_MINUTES ? 0 : DAY_MINUTES - c.minutes;
    EXPECT_EQ(Time()->dayCountdown, left);
  }
}

TEST_F(GameClock, ASetBackClockCountsOnFromItsNewTime) {
  Stored(10, 12, 0);
  Clock(10, 9, 0);
  // This update has to store 9:00 although it counts no minute. Otherwise 9:45 would still lie
  // before 12:00 and count nothing either.
  EvTime_Update(gd_);
  EXPECT_EQ(MinutesRun(), 0u);
  Clock(10, 9, 45);
  EvTime_Update(gd_);
  EXPECT_EQ(MinutesRun(), 45u);  // from 9:00, not from 12:00
  EXPECT_EQ(gDays.calls, 0);
}

TEST_F(GameClock, NothingRunsWhileTheRecordIsOff) {
  Stored(10, 12, 0);
  Time()->valid = 0;
  Clock(12, 12, 0);
  EvTime_Update(gd_);
  EXPECT_EQ(MinutesRun(), 0u);
  EXPECT_EQ(gDays.calls, 0);
  EXPECT_EQ(GameData_GetDay(gd_), 10u);
}

// A damaged record whose day number lies ahead of today runs no daily rules.
TEST_F(GameClock, ADayNumberAheadOfTodayPassesNoDays) {
  Stored(10, 12, 0);
  // Taken from today's number without a sign, this would wrap round to today plus 16 and look like
  // days gone by.
  Time()->startDay = 0xFFFFFFF0u;
  Clock(10, 13, 0);
  EvTime_Update(gd_);
  EXPECT_EQ(MinutesRun(), 60u);
  EXPECT_EQ(gDays.calls, 0);
  RTC_Date today = {26, 5, 10, 0};
  EXPECT_EQ(Time()->startDay, (u32)RTC_ConvertDateToDay(&today));
}

TEST_F(GameClock, TheStoredDateAndTimeAndTheCountdown) {
  Stored(17, 21, 34, 0, 8);
  // Stored leaves the weekday at 0, so it is set here.
  getAddressAdventureTimeBlk(gd_)->week = 3;
  EXPECT_EQ(GameData_GetMonth(gd_), 8u);
  EXPECT_EQ(GameData_GetDay(gd_), 17u);
  EXPECT_EQ(getCurrentDayOfWeek(gd_), 3u);
  EXPECT_EQ(getCurrentHour(gd_), 21u);
  EXPECT_EQ(getCurrentMinute(gd_), 34u);
  // True while the countdown still has minutes left, and false once it is 0.
  EXPECT_TRUE(checkForMidnight(gd_));
  Time()->dayCountdown = 0;
  EXPECT_FALSE(checkForMidnight(gd_));
  Clock(1, 2, 3, 4, 6);
  setCurrentSeconds(gd_);
  EXPECT_EQ(s64{Time()->startSeconds}, RTC_ConvertSecondsCached());  // a copy: the field is packed
  EXPECT_EQ(GameData_GetMonth(gd_), 8u);  // the date stays the update's
}

TEST_F(GameClock, TheCalendarWeatherOfToday) {
  Calendar *c = GetCalendar(gd_);
  ASSERT_NE(c, nullptr);
  // Days count from 0 in a year with 29 February: 31 + 29 makes 1 March day 60, and the last day
  // is 365. Zone 41 therefore starts 366 entries in, after one full year.
  EXPECT_EQ(Calendar_GetDayOfYear(1, 1), 0u);
  EXPECT_EQ(Calendar_GetDayOfYear(3, 1), 60u);
  EXPECT_EQ(Calendar_GetDayOfYear(12, 31), 365u);
  EXPECT_EQ(Calendar_GetOffsetForZone(c, 41), 366);
  EXPECT_EQ(Calendar_GetOffsetForZone(c, 42), -1);
  EXPECT_EQ(Calendar_GetOffsetForZone(c, 0xFFFF), -1);  // an empty entry is no zone
  // Zone 40 on 1 March is day 60, and 60 % 7 is 4, which gives 5. For zone 41, 60 % 5 is 0, which
  // gives 10.
  struct Case {
    u32 zone, month, day, weather;
  } cases[] = {
      {40, 1, 1, 1}, {40, 3, 1, 1 + 60 % 7}, {41, 3, 1, 10 + 60 % 5}, {41, 12, 31, 10 + 365 % 5},
      {42, 3, 1, 0}, {42, 7, 9, 0},  // not listed: the zone's fixed weather every day
      {41, 13, 31, 0},               // a damaged month past the file: the fixed weather
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << "zone " << k.zone << " " << k.month << "/" << k.day);
    EXPECT_EQ(Calendar_ReadWeatherValue(c, k.zone, k.month, k.day), k.weather);
  }
  // GetWeather takes no date and uses the one in the saved record, which is why Stored is enough
  // here.
  Stored(1, 12, 0, 0, 3);
  EXPECT_EQ(Calendar_GetWeather(c, 40), 1u + 60 % 7);
}

// Without the calendar file no zone follows the date.
TEST_F(GameClock, NoCalendarFileListsNoZone) {
  GameData_Free(gd_);
  std::filesystem::remove("a/0/9/6");
  // Kept in gd_ so that TearDown frees this one; the first is already gone.
  gd_ = GameData_Create(0);
  EXPECT_EQ(Calendar_GetOffsetForZone(GetCalendar(gd_), 40), -1);
  EXPECT_EQ(Calendar_ReadWeatherValue(GetCalendar(gd_), 40, 3, 1), 0u);
}

} // namespace
