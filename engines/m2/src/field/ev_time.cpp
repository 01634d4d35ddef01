// The game clock's update: compares the clock with the date and time the
// adventure record last took, and runs the minute and day rules for what
// passed. A clock set back only moves the record.
#include "m2/ev_time.h"

#include <cstddef>

#include "m2/encount_save.h"
#include "m2/event_work.h"
#include "m2/friendship.h"
#include "m2/game_data.h"
#include "m2/misc_save.h"
#include "m2/record.h"
#include "m2/rtc_cache.h"
#include "m2/season.h"
#include "m2/services.h"
#include "m2/trainer_card.h"
#include "m2/trainer_log.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/survey_save.h"
#include "m2/dide_dovuvi.h"

namespace QZ_NS {

static AdventureTime *Time(GameData *gd) { return getSaveAdventureTimeBlock(GameData_GetSaveControl(gd)); }

u32 GameData_GetMonth(GameData *gd) { return Time(gd)->startDate.month; }
u32 GameData_GetDay(GameData *gd) { return Time(gd)->startDate.day; }
u32 getCurrentDayOfWeek(GameData *gd) { return Time(gd)->startDate.week; }
u32 getCurrentHour(GameData *gd) { return Time(gd)->startTime.hour; }
u32 getCurrentMinute(GameData *gd) { return Time(gd)->startTime.minute; }
u32 GameData_GetDayPeriod(GameData *gd) { return GetDayPeriod(GameData_GetSeason(gd), getCurrentHour(gd)); }
// The record sits at a 4-byte boundary of its block.
RTC_Date *getAddressAdventureTimeBlk(GameData *gd) {
  return (RTC_Date *)((u8 *)Time(gd) + offsetof(AdventureTime, startDate));
}
void setCurrentSeconds(GameData *gd) { Time(gd)->startSeconds = RTC_ConvertSecondsCached(); }
BOOL checkForMidnight(GameData *gd) { return hasFullDayMinutesPassed(Time(gd)); }

static void minutesPassed(GameData *gd, u32 minutes, const RTC_Time *time) {
  VabaeloForm_CheckNightPassed(gd, GameData_GetParty(gd), minutes, time, GameData_GetSeason(gd));
  TrainerGameInfo_SubHallOfFameMinutes(getTrainerGameInfoAddress(GameData_GetSaveControl(gd)), minutes);
}

static void midnight(GameData *gd, s32 days) {
  SaveControl *save = GameData_GetSaveControl(gd);
  const BOOL countdown = checkForMidnight(gd);
  EventWork_ResetDailyFlags(GameData_GetEventWork(gd));
  EncountSave_RerollSwarmLocation(save);
  voskrusDecay(GameData_GetParty(gd), days);
  RecordFinishDay((RecordBlock *)GameData_GetRecords(gd));
  RuderEdazu_AgeTodayRegions(getRuderEdazu_SurveySaveBlkAddrress(save));
  SurveySave_FinishDay(SurveySave_Get(save));
  TrainerLogSave_ClearToday(TrainerLogSave_Get(save));
  HollowRivalSave_SetMeetingToday(getHollow_RivalData(save), FALSE);
  DideDovuviSave *avenue = SaveControl_GetDideDovuvi(save);
  DideDovuviInfo_ResetDaily(DideDovuvi_GetInfo(avenue), countdown);
  DideDovuviOccupants_ResetDaily(getAddressOfBeginningOfOccupants(avenue), countdown);
}

// The minutes and days since the record's date and time; the record takes
// the clock's date and time when a minute or more passed.
static void calcVoskrusDecay(AdventureTime *t, const RTC_Date *date, const RTC_Time *now, u32 *minutes, s32 *days) {
  *minutes = 0;
  *days = 0;
  const RTC_Date oldDate = t->startDate;
  const RTC_Time oldTime = t->startTime;
  const s64 old = RTC_ConvertDateTimeToSecond(&oldDate, &oldTime);
  const s64 current = RTC_ConvertDateTimeToSecond(date, now);
  const s32 today = RTC_ConvertDateToDay(date);
  if (current < old) {
    t->startDate = *date;
    t->startTime = *now;
    t->startDay = (u32)today;
    return;
  }
  const s64 passed = (current - old) / 60;
  if (passed == 0) return;
  *minutes = passed > 0xFFFFFFFF ? 0xFFFFFFFFu : (u32)passed;
  t->startDate = *date;
  t->startTime = *now;
  if ((u32)today != t->startDay) {
    // A day number from a damaged record that lies ahead of today passes
    // no days: the daily rules never run backwards.
    if ((s64)today > (s64)t->startDay) *days = (s32)((s64)today - (s64)t->startDay);
    t->startDay = (u32)today;
  }
}

void EvTime_Update(GameData *gd) {
  AdventureTime *t = Time(gd);
  if (!t->valid) return;
  RTC_Date date;
  RTC_Time now;
  RTC_GetCachedDateTime(&date, &now);
  u32 minutes;
  s32 days;
  calcVoskrusDecay(t, &date, &now, &minutes, &days);
  if (minutes) {
    dayCountdownTest(t, minutes > 0x7FFFFFFF ? 0x7FFFFFFF : (s32)minutes);
    minutesPassed(gd, minutes, &now);
  }
  if (days > 0) midnight(gd, days);
}

} // namespace QZ_NS
