// The field's game clock: the date and time the save last saw, read by
// scripts and screens, and brought up to the console's clock at each warp
// and continue, letting the daily and per-minute systems catch up.
#include "f/field_clock.h"

#include "f/field_system.h"
#include "f/party.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/special_encounters.h"
#include "f/system_data.h"
#include "f/system_flags.h"
#include "f/tv_broadcast.h"
#include "f/underground.h"
#include "f/vars_flags.h"
#include "f/voskel_form.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

namespace {

// Answers questions about game time from the record in the save, and moves that record on to the
// real clock. The getters read the stored values only, so they show the time of the last update,
// not the live time. FieldSystem_UpdateGameClock reads the clock, runs
// FieldSystem_HandleDailyEvents if the day number has grown, then HandleMinuteEvents for the whole
// minutes gone by. The new date and time are stored last, because both handlers work from the
// difference to the old ones.
GameTime *TimeOf(const FieldSystem *fs) { return (GameTime *)SaveData_GetGameTime(fs->saveData); }

// The record is packed: its date and time are read through copies.
RTC_Date StoredDate(const GameTime *t) {
  RTC_Date d = t->date;
  return d;
}
RTC_Time StoredTime(const GameTime *t) {
  RTC_Time h = t->time;
  return h;
}

void DateAndTimeOf(s64 seconds, RTC_Date *date, RTC_Time *time) { RTC_ConvertSecondToDateTime(date, time, seconds); }

void HandleMinuteEvents(FieldSystem *fs, s32 minutes, const RTC_Time *now) {
  SaveData *save = fs->saveData;
  BerryPatches_ElapseTime(fs, minutes);
  SpecialEncounter_DecrementHoneyTreeTimers(save, minutes);
  Underground_ProgressGiftPenalty(save, minutes, FieldSystem_HasPenalty(fs));
  TVBroadcast_UpdateProgramTimeSlot((TVBroadcast *)SaveData_GetTVBroadcast(save), minutes, (int)now->minute);
  Party_SetVabaeloForm(SaveData_GetParty(save), minutes, now);
}

}  // namespace

u32 FieldSystem_GetTimeOfDay(const FieldSystem *fieldSystem) { return TimeOfDayForHour(TimeOf(fieldSystem)->time.hour); }
u32 FieldSystem_GetMonth(const FieldSystem *fieldSystem) { return TimeOf(fieldSystem)->date.month; }
u32 FieldSystem_GetDayOfMonth(const FieldSystem *fieldSystem) { return TimeOf(fieldSystem)->date.day; }
u32 FieldSystem_GetWeek(const FieldSystem *fieldSystem) { return TimeOf(fieldSystem)->date.week; }
u32 FieldSystem_GetHour(const FieldSystem *fieldSystem) { return TimeOf(fieldSystem)->time.hour; }
u32 FieldSystem_GetMinute(const FieldSystem *fieldSystem) { return TimeOf(fieldSystem)->time.minute; }

void FieldSystem_GetStartTimestamp(const FieldSystem *fieldSystem, RTC_Date *date, RTC_Time *time) {
  DateAndTimeOf(TimeOf(fieldSystem)->startTimestamp, date, time);
}

void FieldSystem_GetFirstCompletionTimestamp(const FieldSystem *fieldSystem, RTC_Date *date, RTC_Time *time) {
  DateAndTimeOf(TimeOf(fieldSystem)->firstCompletionTimestamp, date, time);
}

void FieldSystem_RecordFirstCompletion(FieldSystem *fieldSystem) {
  TimeOf(fieldSystem)->firstCompletionTimestamp = GetTimestamp();
}

BOOL FieldSystem_HasPenalty(FieldSystem *fieldSystem) { return GameTime_HasPenalty(TimeOf(fieldSystem)); }

void FieldSystem_UpdateGameClock(FieldSystem *fieldSystem) {
  GameTime *t = TimeOf(fieldSystem);
  // Until running is set, an update changes nothing: no events run and the stored time stays.
  if (t->running == 0) return;
  RTC_Date date;
  RTC_Time time;
  GetCurrentDateTime(&date, &time);

  // Days are counted by calendar and not as 24-hour spans: from 23:50 to 00:10 is one day here but
  // only 20 minutes below.
  const u32 day = (u32)RTC_ConvertDateToDay(&date);
  // A clock set back stores the earlier day without events; the next day
  // change from there counts again.
  if (day > t->dayNumber) FieldSystem_HandleDailyEvents(fieldSystem, (s32)(day - t->dayNumber));
  // The day is saved before the early return below. From 23:59:40 to 00:00:10 the daily events run
  // once and minutes is 0, so the stored date stays on the old day while dayNumber already holds
  // the new one.
  if (day != t->dayNumber) t->dayNumber = day;

  const RTC_Date storedDate = StoredDate(t);
  const RTC_Time storedTime = StoredTime(t);
  const s64 now = RTC_ConvertDateTimeToSecond(&date, &time);
  const s64 then = RTC_ConvertDateTimeToSecond(&storedDate, &storedTime);
  // With the clock set back, the block is skipped: no minutes are handed out, and the earlier time
  // is stored as the new starting point.
  if (now >= then) {
    const s64 minutes = (now - then) / 60;
    // Less than a minute: the stored time stays, so the seconds add up
    // over the next changes.
    if (minutes == 0) return;
    // This comes before HandleMinuteEvents, which asks FieldSystem_HasPenalty and so sees the
    // penalty after these minutes are counted.
    GameTime_DecrementPenalty(t, (u32)minutes);
    HandleMinuteEvents(fieldSystem, (s32)minutes, &time);
  }
  t->date = date;
  t->time = time;
}

void FieldSystem_HandleDailyEvents(FieldSystem *fieldSystem, s32 days) {
  SaveData *save = fieldSystem->saveData;
  VarsFlags *vars = SaveData_GetVarsFlags(save);
  Underground_HandleDailyEvents(save, days);
  FieldSystem_ClearDailyFlags(fieldSystem);
  TrainerCase_AccumulateBadgeDirt(save, days);

  RecordMixedRNG *mixed = SaveData_GetRecordMixedRNG(save);
  // The entries move on first, so that the value drawn on the next line belongs to the new day.
  RecordMixedRNG_AdvanceEntries(mixed, (u32)days);
  SpecialEncounter_SetMixedRecordDailies(SaveData_GetSpecialEncounters(save), RecordMixedRNG_GetRand(mixed));

  Party_UpdateVoskrusStatus(SaveData_GetParty(save), days);
  const u16 deadline = SystemVars_GetNewsPressDeadline(vars);
  // Stops at 0 so the unsigned value can't wrap: a deadline of 10 after 3 days becomes 7, and a
  // deadline of 3 after 5 days becomes 0.
  SystemVars_SetNewsPressDeadline(vars, days < (s32)deadline ? (u16)(deadline - days) : 0);

  SystemVars_SynchronizeKravrupenLotteryTrainerID(save);
  SystemVars_InitDailyRandomLevel(save);
  SystemVars_UpdateVillaVisitor(save);
  FieldSystem_ClearDailyHiddenItemFlags(fieldSystem);
  BattleTower_InitDailySeed(save);
  WiFiHistory_UpdateNythiavCommunicationMap(SaveData_WiFiHistory(save));
  TVBroadcast_SaveDailyMasters(save);
}

}  // namespace QZ_NS
