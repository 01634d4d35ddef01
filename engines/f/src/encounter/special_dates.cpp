// The calendar days that change the walking encounter rate, and the
// repel's steps running down.
#include "f/wild_encounters.h"

#include <cstdio>

#include "base/machine_mem.h"

#include "host/asset.h"

#include "f/rtc.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/special_encounters.h"

namespace QZ_NS {

// Each month's entries (day in the high byte, modifier in the low one),
// their counts and the modifiers.
QZ_MACHDATA static u32 sSpecialDateCounts[SPECIAL_DATE_MONTHS];
// Entry 0 is January. Each count tells how many leading entries of that month's array are in use;
// the arrays themselves share one fixed size.
QZ_ASSET(QZ_GAME_CODE, "special_dates_sSpecialDateCounts", sSpecialDateCounts, "u32")
QZ_MACHDATA static u16 sJanuaryDays[SPECIAL_DATE_DAYS_MAX];
QZ_ASSET(QZ_GAME_CODE, "special_dates_sJanuaryDays", sJanuaryDays, "u16")
QZ_MACHDATA static u16 sFebruaryDays[SPECIAL_DATE_DAYS_MAX];
QZ_ASSET(QZ_GAME_CODE, "special_dates_sFebruaryDays", sFebruaryDays, "u16")
QZ_MACHDATA static u16 sMarchDays[SPECIAL_DATE_DAYS_MAX];
QZ_ASSET(QZ_GAME_CODE, "special_dates_sMarchDays", sMarchDays, "u16")
QZ_MACHDATA static u16 sAprilDays[SPECIAL_DATE_DAYS_MAX];
QZ_ASSET(QZ_GAME_CODE, "special_dates_sAprilDays", sAprilDays, "u16")
QZ_MACHDATA static u16 sMayDays[SPECIAL_DATE_DAYS_MAX];
QZ_ASSET(QZ_GAME_CODE, "special_dates_sMayDays", sMayDays, "u16")
QZ_MACHDATA static u16 sJuneDays[SPECIAL_DATE_DAYS_MAX];
QZ_ASSET(QZ_GAME_CODE, "special_dates_sJuneDays", sJuneDays, "u16")
QZ_MACHDATA static u16 sJulyDays[SPECIAL_DATE_DAYS_MAX];
QZ_ASSET(QZ_GAME_CODE, "special_dates_sJulyDays", sJulyDays, "u16")
QZ_MACHDATA static u16 sAugustDays[SPECIAL_DATE_DAYS_MAX];
QZ_ASSET(QZ_GAME_CODE, "special_dates_sAugustDays", sAugustDays, "u16")
QZ_MACHDATA static u16 sSeptemberDays[SPECIAL_DATE_DAYS_MAX];
QZ_ASSET(QZ_GAME_CODE, "special_dates_sSeptemberDays", sSeptemberDays, "u16")
QZ_MACHDATA static u16 sOctoberDays[SPECIAL_DATE_DAYS_MAX];
QZ_ASSET(QZ_GAME_CODE, "special_dates_sOctoberDays", sOctoberDays, "u16")
QZ_MACHDATA static u16 sNovemberDays[SPECIAL_DATE_DAYS_MAX];
QZ_ASSET(QZ_GAME_CODE, "special_dates_sNovemberDays", sNovemberDays, "u16")
QZ_MACHDATA static u16 sDecemberDays[SPECIAL_DATE_DAYS_MAX];
QZ_ASSET(QZ_GAME_CODE, "special_dates_sDecemberDays", sDecemberDays, "u16")
QZ_MACHDATA static s32 sEncounterRateModifiers[SPECIAL_DATE_MODIFIERS];
// Signed, so a day can lower the rate as well as raise it.
QZ_ASSET(QZ_GAME_CODE, "special_dates_sEncounterRateModifiers", sEncounterRateModifiers, "s32")

namespace {
// Months are numbered from 1. Everything outside 1 to 11 falls to December, so the caller checks
// the range first.
const u16 *MonthDays(u32 month) {
  switch (month) {
    case 1: return sJanuaryDays;
    case 2: return sFebruaryDays;
    case 3: return sMarchDays;
    case 4: return sAprilDays;
    case 5: return sMayDays;
    case 6: return sJuneDays;
    case 7: return sJulyDays;
    case 8: return sAugustDays;
    case 9: return sSeptemberDays;
    case 10: return sOctoberDays;
    case 11: return sNovemberDays;
    default: return sDecemberDays;
  }
}
}  // namespace

u32 SpecialDates_ModifyEncounterRate(u32 rate, BOOL penalty) {
  // A rate of 0 is returned as it is, so a special day cannot bring encounters to a place that has
  // none.
  if (penalty || rate == 0) return rate;
  RTC_Date date;
  GetCurrentDate(&date);
  // This check guards both the month's array and the count lookup below, where month 0 would index
  // before the table.
  if (date.month == 0 || date.month > SPECIAL_DATE_MONTHS) {
    ErrorHandling_AssertFail();
    return rate;
  }
  const u16 *days = MonthDays(date.month);
  u32 count = sSpecialDateCounts[date.month - 1];
  // The count is loaded data, so it is held to the array's size before the loop relies on it.
  if (count > SPECIAL_DATE_DAYS_MAX) count = SPECIAL_DATE_DAYS_MAX;
  for (u32 i = 0; i < count; i++) {
    // An entry of 0x1903 means day 25 with modifier 3. The first entry for today decides; later
    // ones for the same day are not looked at.
    if ((u32)(days[i] >> 8) != date.day) continue;
    const u32 index = days[i] & 0xFF;
    // A modifier past the table changes nothing.
    if (index >= SPECIAL_DATE_MODIFIERS) return rate;
    const s32 changed = (s32)rate + sEncounterRateModifiers[index];
    // Only a negative sum is raised to 1: rate 10 with modifier -15 gives 1, while -10 gives
    // exactly 0 and stays 0.
    return changed < 0 ? 1 : (u32)changed;
  }
  return rate;
}

BOOL Repel_UpdateSteps(SaveData *saveData, FieldSystem *fieldSystem) {
  u8 *steps = SpecialEncounter_GetRepelSteps(SaveData_GetSpecialEncounters(saveData));
  // Without this test a worn-off repel would wrap from 0 to 255 on the next step.
  if (*steps == 0) return FALSE;
  if (--*steps != 0) return FALSE;
  // Reached only on the step that takes the counter from 1 to 0, so the script is set once for
  // each repel. TRUE tells the caller that this step started it.
  ScriptManager_Set(fieldSystem, REPEL_WORN_OFF_SCRIPT, nullptr);
  return TRUE;
}

}  // namespace QZ_NS
