// The field's game clock over the host clock: minutes counted from the
// stored time, days from the stored day number, a clock set back, a
// clock that does not run yet; the daily events' news deadline; and what
// scripts read of the stored date and time stamps.
#include "f/field_clock.h"

#include <cstring>
#include <vector>

#include "f/rtc.h"
#include "f/save_data.h"
#include "f/system_data.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "field_fixture.h"

using namespace QZ_NS;

namespace f_field_clock_test {

// The cases write a known moment into the save's game time, set the host clock to another, and let
// the field system compare the two; the outcome is read from the same record and from the script
// flags and variables. Stored comes before a case's own edits, since it sets the clock running,
// and HostClock comes before the update that should see it. The daily flags run from 2720 to 2911,
// both ends included.
constexpr u16 kDailyFlag = 2720, kLastDailyFlag = 2911;  // the last flag there is

class FieldClock : public ftest::FieldSaveTest {
 protected:
  // The record inside the save itself, so a case's edits reach the field system and its updates
  // show here.
  GameTime *Time() { return (GameTime *)SaveData_GetGameTime(save_); }
  VarsFlags *Vars() { return SaveData_GetVarsFlags(save_); }
  // The host clock at that moment, and the engine's cache read again.
  static void HostClock(int year, int month, int day, int hour, int minute, int second) {
    RTC_SetHostClock(year, month, day, hour, minute, second);
    InitRTC();
  }
  // The game clock running, last updated at that moment.
  void Stored(u32 year, u32 month, u32 day, u32 hour, u32 minute, u32 second) {
    // RTC years count from 2000, so 2027 is stored as 27; the weekday stays 0 until the conversion
    // through seconds below fills it in.
    RTC_Date d = {year - 2000, month, day, 0};
    const s32 number = RTC_ConvertDateToDay(&d);
    RTC_Time t = {hour, minute, second};
    RTC_ConvertSecondToDateTime(&d, &t, RTC_ConvertDateTimeToSecond(&d, &t));  // with its weekday
    GameTime *g = Time();
    g->running = 1;
    g->date = d;
    g->time = t;
    // Day changes are measured from this number, so it has to match the date; otherwise the first
    // update would see days that never passed.
    g->dayNumber = (u32)number;
  }
  u32 StoredSecond() { return Time()->time.second; }
  u32 StoredMinute() { return Time()->time.minute; }
  u16 Deadline() { return SystemVars_GetNewsPressDeadline(Vars()); }
};

TEST_F(FieldClock, ChangesWithinAMinuteAddUpFromTheEarlierStoredTime) {
  Stored(2027, 1, 1, 10, 0, 30);
  Time()->penaltyMinutes = 100;
  HostClock(2027, 1, 1, 10, 1, 10);  // 40 s later: nothing stored
  FieldSystem_UpdateGameClock(fieldSystem_);
  // The minute on the clock has changed, but no full 60 seconds have gone by. The stored time
  // stays at 10:00:30, so these 40 seconds still count at the next update.
  EXPECT_EQ(Time()->penaltyMinutes, 100u);
  EXPECT_EQ(StoredMinute(), 0u);
  EXPECT_EQ(StoredSecond(), 30u);
  HostClock(2027, 1, 1, 10, 1, 40);  // 70 s after the stored time: one minute
  FieldSystem_UpdateGameClock(fieldSystem_);
  EXPECT_EQ(Time()->penaltyMinutes, 99u);
  EXPECT_EQ(StoredMinute(), 1u);
  // The host time is stored whole, not 10:01:30: the 10 seconds beyond the counted minute are
  // dropped.
  EXPECT_EQ(StoredSecond(), 40u);
  HostClock(2027, 1, 1, 12, 1, 40);  // two hours on
  FieldSystem_UpdateGameClock(fieldSystem_);
  // 120 minutes pass with 99 left; a plain unsigned subtraction would wrap.
  EXPECT_EQ(Time()->penaltyMinutes, 0u) << "the penalty runs out, never below 0";
  EXPECT_EQ(Time()->time.hour, 12u);
}

TEST_F(FieldClock, AClockSetBackStoresTheEarlierDayAndTheNextDayChangeRunsTheEventsOnce) {
  Stored(2027, 1, 2, 12, 0, 0);
  const u32 day2 = Time()->dayNumber;
  VarsFlags_SetFlag(Vars(), kDailyFlag);
  SystemVars_SetNewsPressDeadline(Vars(), 5);
  HostClock(2027, 1, 1, 12, 0, 0);
  FieldSystem_UpdateGameClock(fieldSystem_);
  // Because the earlier day is stored, coming back to January 2 counts as one day passed, and the
  // deadline goes from 5 to 4.
  EXPECT_EQ(Time()->dayNumber, day2 - 1);
  EXPECT_EQ(Time()->date.day, 1u) << "an earlier time is stored too";
  EXPECT_TRUE(VarsFlags_CheckFlag(Vars(), kDailyFlag)) << "no daily events";
  EXPECT_EQ(Deadline(), 5);

  HostClock(2027, 1, 2, 12, 0, 0);
  FieldSystem_UpdateGameClock(fieldSystem_);
  EXPECT_EQ(Time()->dayNumber, day2);
  EXPECT_FALSE(VarsFlags_CheckFlag(Vars(), kDailyFlag));
  EXPECT_EQ(Deadline(), 4);
  FieldSystem_UpdateGameClock(fieldSystem_);  // the same day again
  EXPECT_EQ(Deadline(), 4);
}

TEST_F(FieldClock, BeforeTheGameClockRunsAMapChangeChangesNothing) {
  Stored(2027, 1, 1, 10, 0, 0);
  Time()->running = 0;
  Time()->penaltyMinutes = 50;
  SystemVars_SetNewsPressDeadline(Vars(), 5);
  // A copy of the whole record, so a change to any field is caught. With the clock running, the
  // eight days ahead would have used up both the penalty and the deadline.
  std::vector<u8> before((u8 *)Time(), (u8 *)Time() + sizeof(GameTime));
  HostClock(2027, 1, 9, 11, 0, 0);
  FieldSystem_UpdateGameClock(fieldSystem_);
  EXPECT_EQ(std::memcmp(before.data(), Time(), sizeof(GameTime)), 0);
  EXPECT_EQ(Deadline(), 5);
}

TEST_F(FieldClock, TheDailyEventsClearTheDailyFlagsAndCountTheNewsDeadlineDown) {
  const struct {
    u16 deadline;
    s32 days;
    u16 after;
  } cases[] = {{3, 5, 0}, {9, 5, 4}, {5, 5, 0}, {6, 5, 1}, {0, 2, 0}};
  for (const auto &c : cases) {
    SystemVars_SetNewsPressDeadline(Vars(), c.deadline);
    // Set again in each round, since the round before cleared them; 2719, just below the range,
    // must survive.
    for (u16 f : {kDailyFlag, kLastDailyFlag, (u16)(kDailyFlag - 1)}) VarsFlags_SetFlag(Vars(), f);
    FieldSystem_HandleDailyEvents(fieldSystem_, c.days);
    EXPECT_EQ(Deadline(), c.after) << c.deadline << " after " << c.days;
    EXPECT_FALSE(VarsFlags_CheckFlag(Vars(), kDailyFlag));
    EXPECT_FALSE(VarsFlags_CheckFlag(Vars(), kLastDailyFlag));
    EXPECT_TRUE(VarsFlags_CheckFlag(Vars(), kDailyFlag - 1)) << "outside the daily flags";
  }
}

TEST_F(FieldClock, ScriptsReadTheStoredDateTimeAndTimeStamps) {
  Stored(2027, 3, 14, 21, 7, 5);
  RTC_Date d = {27, 3, 14, 0};
  RTC_Time t = {21, 7, 5};
  RTC_ConvertSecondToDateTime(&d, &t, RTC_ConvertDateTimeToSecond(&d, &t));
  EXPECT_EQ(FieldSystem_GetMonth(fieldSystem_), 3u);
  EXPECT_EQ(FieldSystem_GetDayOfMonth(fieldSystem_), 14u);
  EXPECT_EQ(FieldSystem_GetWeek(fieldSystem_), d.week);
  EXPECT_EQ(FieldSystem_GetHour(fieldSystem_), 21u);
  EXPECT_EQ(FieldSystem_GetMinute(fieldSystem_), 7u);
  HostClock(2027, 3, 14, 9, 0, 0);  // morning on the console: the stored hour counts
  EXPECT_EQ(FieldSystem_GetTimeOfDay(fieldSystem_), TimeOfDayForHour(21));
  // Shows that 9:00 and 21:00 fall in different times of day, so the match above can't come from
  // the host clock.
  EXPECT_NE(FieldSystem_GetTimeOfDay(fieldSystem_), GetTimeOfDay());

  Time()->startTimestamp = RTC_ConvertDateTimeToSecond(&d, &t);
  RTC_Date startDate;
  RTC_Time startTime;
  FieldSystem_GetStartTimestamp(fieldSystem_, &startDate, &startTime);
  EXPECT_EQ(startDate.year, 27u);
  EXPECT_EQ(startDate.day, 14u);
  EXPECT_EQ(startTime.minute, 7u);
  EXPECT_EQ(startTime.second, 5u);

  // Unlike the reads above, this stamp takes the host clock: the hour comes back as 9, not the
  // stored 21.
  FieldSystem_RecordFirstCompletion(fieldSystem_);
  RTC_Date done;
  RTC_Time doneTime;
  FieldSystem_GetFirstCompletionTimestamp(fieldSystem_, &done, &doneTime);
  EXPECT_EQ(done.month, 3u);
  EXPECT_EQ(done.day, 14u);
  EXPECT_EQ(doneTime.hour, 9u);
  EXPECT_FALSE(FieldSystem_HasPenalty(fieldSystem_));
  // A single minute left is already a penalty.
  Time()->penaltyMinutes = 1;
  EXPECT_TRUE(FieldSystem_HasPenalty(fieldSystem_));
}

}  // namespace f_field_clock_test
