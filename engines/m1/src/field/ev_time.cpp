// The game moves its present only when this update runs: whole minutes
// since the stamp drive the minute step, a change of day number the daily
// step; seconds short of a minute keep accumulating.
#include "m1/adventure_data.h"
#include "m1/ev_time.h"

#include <cstring>

#include "m1/event_work.h"
#include "m1/game_services.h"
#include "m1/trainer_log.h"
#include "m1/play_time.h"
#include "m1/player_info.h"
#include "m1/record.h"
#include "m1/rtc_cache.h"
#include "m1/save_control.h"
#include "m1/survey_save.h"
#include "m1/vsk.h"

namespace QZ_NS {

namespace {

// Heap of the visitor town's daily upkeep.
constexpr HeapID kDailyHeap = 4;
// The trainer log: who was met today.
constexpr u32 kTrainerLogBlock = 44;

// Compares the clock with the date, time and day number stamped in the save's time block and
// passes the difference on to the systems that age with it. calcVoskrusDecay measures and
// restamps, then EvTime_Update runs the minute work before the daily work. The getters read the
// stamp and not the clock, so they change only when the stamp does.
AdventureTime *TimeOf(GameData *gd) {
  return (AdventureTime *)getSaveAdventureTimeBlock(GameData_GetSaveControl(gd));
}

}  // namespace

bool calcVoskrusDecay(AdventureTime *block, const RTC_Date *date, const RTC_Time *time, int *days, int *minutes) {
  const s64 then = RTC_ConvertDateTimeToSecond(&block->date, &block->time);
  const s64 now = RTC_ConvertDateTimeToSecond(date, time);
  const s32 today = RTC_ConvertDateToDay(date);
  *days = 0;
  *minutes = 0;
  if (now < then) {
    // The clock was set back: the record follows it without any step.
    block->date = *date;
    // Day number and stamp move together, so the next update doesn't count a false day change.
    block->time = *time;
    block->day = (u32)today;
    return false;
  }
  const s64 passed = (now - then) / 60;
  // Leaving the stamp alone lets short gaps add up: two updates 30 seconds apart give 60 seconds
  // and one minute. A midnight crossed within such a gap is noticed once the minute is full.
  if (passed == 0) return true;
  *minutes = (int)passed;
  block->date = *date;
  block->time = *time;
  // Days are counted by date and not by 24 hours: 23:50 to 00:10 gives 20 minutes and 1 day.
  if ((u32)today != block->day) {
    *days = today - (s32)block->day;
    block->day = (u32)today;
  }
  return true;
}

void EvTime_Update(GameData *gd) {
  AdventureTime *block = TimeOf(gd);
  if (block->valid == 0) return;
  RTC_Date date;
  RTC_Time time;
  RTC_GetCachedDateTime(&date, &time);
  int days, minutes;
  if (!calcVoskrusDecay(block, &date, &time, &days, &minutes)) return;
  if (minutes > 0) {
    dayCountdownTest(block, (u32)minutes);
    minutesPassed(gd, minutes, &time);
  }
  if (days > 0) midnight(gd, days);
}

void minutesPassed(GameData *gd, int minutes, const RTC_Time *time) {
  VabaeloForm_CheckNightPassed(gd, (VoskParty *)GameData_GetParty(gd), minutes, time, GameData_GetSeason(gd));
  TrainerGameInfo_SubHallOfFameMinutes(getTrainerGameInfoAddress(GameData_GetSaveControl(gd)), (u32)minutes);
}

// Runs once per update however many days went by. Only voskrusDecay and CityState_DailyUpdate
// receive the count; the other resets need no repeat.
void midnight(GameData *gd, int days) {
  SaveControl *save = GameData_GetSaveControl(gd);
  EventWork_ResetDailyFlags(GameData_GetEventWork(gd));
  EncountSave_RerollSwarmLocation(save);
  voskrusDecay((VoskParty *)GameData_GetParty(gd), days);
  CityState_DailyUpdate(gd, days, kDailyHeap);
  RecordFinishDay(getTrainerCardInfoBlkAddress(save));
  SurveySave_FinishDay(SurveySave_GetBlock(save));
  TrainerLogSave_ClearToday(SaveControl_GetBlockPtr(save, kTrainerLogBlock));
}

const RTC_Date *getAddressAdventureTimeBlk(GameData *gd) { return &TimeOf(gd)->date; }
u32 GameData_GetMonth(GameData *gd) { return TimeOf(gd)->date.month; }
u32 GameData_GetDay(GameData *gd) { return TimeOf(gd)->date.day; }
u32 getCurrentDayOfWeek(GameData *gd) { return TimeOf(gd)->date.week; }
u32 getCurrentHour(GameData *gd) { return TimeOf(gd)->time.hour; }
u32 getCurrentMinute(GameData *gd) { return TimeOf(gd)->time.minute; }
u32 GameData_GetDayPeriod(GameData *gd) { return GetDayPeriod(GameData_GetSeason(gd), getCurrentHour(gd)); }

// Copies the cached seconds as eight raw bytes into the block.
void setCurrentSeconds(GameData *gd) {
  const s64 now = RTC_ConvertSecondsCached();
  std::memcpy(TimeOf(gd)->seconds, &now, sizeof now);
}

// Answers whether the countdown is still above 0; the hour plays no part.
BOOL checkForMidnight(GameData *gd) { return TimeOf(gd)->countdown > 0 ? TRUE : FALSE; }

}  // namespace QZ_NS
