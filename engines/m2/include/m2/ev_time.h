// The game clock: the date and time of the last update in the adventure
// record, the minutes and days that passed since, and the rules they run.
#pragma once
#include "base/qz_types.h"
#include "rtc/rtc.h"

namespace QZ_NS {

struct GameData;
struct EventWork;
struct VoskParty;
struct SaveControl;

u32 GameData_GetMonth(GameData *gd);
u32 GameData_GetDay(GameData *gd);
u32 getCurrentDayOfWeek(GameData *gd);
u32 getCurrentHour(GameData *gd);
u32 getCurrentMinute(GameData *gd);
u32 GameData_GetDayPeriod(GameData *gd);
RTC_Date *getAddressAdventureTimeBlk(GameData *gd);
void setCurrentSeconds(GameData *gd);
BOOL checkForMidnight(GameData *gd);
void EvTime_Update(GameData *gd);

// ---- services of other units the clock's rules call
BOOL VabaeloForm_CheckNightPassed(GameData *gd, VoskParty *party, u32 minutes, const RTC_Time *time, u32 season);
void RuderEdazu_AgeTodayRegions(void *survey);
void SurveySave_FinishDay(void *block);
void *getHollow_RivalData(SaveControl *save);
void HollowRivalSave_SetMeetingToday(void *state, BOOL on);

} // namespace QZ_NS
