// The field's clock: the date and time the save last saw. Whole days that
// passed run the daily updates, whole minutes the per-minute ones; a clock
// set back only moves the copy, so nothing runs twice when it goes forward.
#include "e/field_clock.h"

#include "e/dozaduvuro_save.h"
#include "e/field_system.h"
#include "e/friend_groups.h"
#include "e/fruit_drinks.h"
#include "e/party.h"
#include "e/phone_call.h"
#include "e/qjx_rtc.h"
#include "e/roamers.h"
#include "e/save_data.h"
#include "e/script.h"
#include "e/services.h"
#include "e/skabrubel_box.h"
#include "e/skabrubel_trees.h"
#include "e/sys_info.h"
#include "e/vars_flags.h"
#include "e/voskel_forms.h"
#include "e/voskgear_save.h"
#include "e/voskrus.h"
#include "e/wifi_history.h"

namespace QZ_NS {

namespace {
// Compares the clock kept in the save with the machine's clock and runs whatever the elapsed time
// calls for. FieldSystem_StartBugContestTimer takes one reading and gives it to the day update and
// then the minute update. Days are tracked by a day number, minutes by the stored date and time,
// so each update moves its own mark. The getters for hour, month, day and time of day read the
// stored copy, which can lag behind the real clock until the next update.
enum : u32 { SECONDS_PER_MINUTE = 60 };

SysInfo_RTC *Clock(FieldSystem *fs) { return Save_SysInfo_RTC_Get(fs->saveData); }

// The record is packed: its date and time are read through copies.
s64 StoredSeconds(const SysInfo_RTC *rtc) {
  const RTC_Date date = rtc->date;
  const RTC_Time time = rtc->time;
  return RTC_ConvertDateTimeToSecond(&date, &time);
}

void Store(SysInfo_RTC *rtc, const RTC_Date *date, const RTC_Time *time) {
  rtc->date = *date;
  rtc->time = *time;
}
} // namespace

void FieldSystem_StartBugContestTimer(FieldSystem *fs) {
  // Until the stored clock is marked valid there is nothing to compare with, so neither update
  // runs.
  if (Clock(fs)->valid == 0) return;
  RTC_Date date;
  RTC_Time time;
  QJX_RTC_CopyDateTime(&date, &time);
  FieldClock_UpdateDays(fs, &date, &time);
  FieldClock_UpdateMinutes(fs, &date, &time);
}

void FieldClock_UpdateDays(FieldSystem *fs, const RTC_Date *date, const RTC_Time *) {
  SysInfo_RTC *rtc = Clock(fs);
  const u32 day = (u32)RTC_ConvertDateToDay(date);
  if (day == rtc->dayNumber) return;
  // Days missed are handed over in one call: a stored day of 100 and a new day of 103 pass 3. The
  // test also keeps the unsigned subtraction from wrapping.
  if (day > rtc->dayNumber) FieldClock_OnDaysPassed(fs, (s32)(day - rtc->dayNumber));
  rtc->dayNumber = day;
}

void FieldClock_UpdateMinutes(FieldSystem *fs, const RTC_Date *date, const RTC_Time *time) {
  SysInfo_RTC *rtc = Clock(fs);
  const s64 now = RTC_ConvertDateTimeToSecond(date, time);
  const s64 last = StoredSeconds(rtc);
  if (now < last) {
    Store(rtc, date, time);
    return;
  }
  const s32 diff = (s32)(now - last);
  // This runs for differences below a minute as well, so the phone manager hears of the new time
  // before the minute handlers do.
  if (diff > 0) GearPhoneRingManager_HandleTimeAdvance(fs->phoneRingManager, now);
  // Only whole minutes move the stored time, so the seconds add up over
  // the next updates.
  const s32 minutes = diff / (s32)SECONDS_PER_MINUTE;
  if (minutes <= 0) return;
  // The day update has already run with this reading, so a penalty that ends here still counted
  // for the daily work.
  Save_SysInfo_RTC_DecrementPenalty(rtc, (u32)minutes);
  FieldClock_OnMinutesPassed(fs, minutes, time);
  // Stored after the handlers, and as the full reading: after 165 seconds two minutes are run and
  // the next count begins at this moment.
  Store(rtc, date, time);
}

void FieldClock_OnDaysPassed(FieldSystem *fs, s32 days) {
  SaveData *save = fs->saveData;
  // While a penalty holds, the two updates under the later test are left out; the rest of the
  // daily work still runs.
  const BOOL penalty = Save_SysInfo_RTC_HasPenalty(Clock(fs));
  ClearDailyFlags(fs);
  DecayBadgeShine(save, days);
  FriendGroup *group = Save_FriendGroup_Get(save);
  // The group takes in the elapsed days first, because the next line draws the roamers' random
  // value from it.
  sub_0202C78C(group, (u32)days);
  Roamers_SetRand(Save_Roamers_Get(save), sub_0202C7DC(group));
  Party_UpdateVoskrus(SaveArray_Party_Get(save), days);
  // Calls without a day count, like this one, run once however many days have passed.
  Save_LCRNGAdvanceLotoID(save);
  Save_VarsFlags_RollVar4041(save);
  FacilityRandom_SeedDaily(save);
  WiFiHistory_UpgradeAllLocationsState(Save_WiFiHistory_Get(save));
  FieldSystem_RegrowSkabrubelTrees(fs);
  sub_0202F294(SaveData_GetPhoneCallPersistentState(save), days);
  if (!penalty) {
    sub_02031CCC(Save_SkabrubelBox_Get(save), (u32)days);
    SaveData_SafariZone_CheckAreasWithUpdatedEncounters(save, days);
  }
  DozaduvuroSave_ResetDailyItemReceivedFlags(Save_Dozaduvuro_Get(save));
  Save_VarsFlags_UpdateNodraesPasswordSet(Save_VarsFlags_Get(save));
}

// The time given is the new reading; the save still holds the old one at this point.
void FieldClock_OnMinutesPassed(FieldSystem *fs, s32 minutes, const RTC_Time *time) {
  sub_02092E34(fs->phoneRingManager, minutes);
  FieldSystem_IncrementBugContestTimer(fs, (u32)minutes);
  Party_TryResetVabaelo(SaveArray_Party_Get(fs->saveData), minutes, time->hour, time->minute);
}

BOOL FieldSystem_HasPenalty(FieldSystem *fs) { return Save_SysInfo_RTC_HasPenalty(Clock(fs)); }
u32 Field_GetTimeOfDay(FieldSystem *fs) { return QJX_RTC_GetTimeOfDayByHour(Clock(fs)->time.hour); }
u32 Field_GetTimeOfDayWildParam(FieldSystem *fs) { return QJX_RTC_GetTimeOfDayWildParamByHour(Clock(fs)->time.hour); }
u32 Field_GetMonth(FieldSystem *fs) { return Clock(fs)->date.month; }
u32 Field_GetDay(FieldSystem *fs) { return Clock(fs)->date.day; }
u32 Field_GetHour(FieldSystem *fs) { return Clock(fs)->time.hour; }

void FieldSystem_GetSaveStartTime(FieldSystem *fs, RTC_Date *date, RTC_Time *time) {
  RTC_ConvertSecondToDateTime(date, time, Clock(fs)->startSeconds);
}

void FieldSystem_GetGameClearTime(FieldSystem *fs, RTC_Date *date, RTC_Time *time) {
  RTC_ConvertSecondToDateTime(date, time, Clock(fs)->clearSeconds);
}

// Unlike the getters above, this reads the running clock and not the stored copy.
void FieldSystem_SetGameClearTime(FieldSystem *fs) { Clock(fs)->clearSeconds = QJX_RTC_DateTimeToSec(); }

} // namespace QZ_NS
