// The game's clock as the field keeps it in the save: what scripts and
// screens read of it, and the catching up of the world's time-driven
// systems when the map changes or a saved game is continued.
#pragma once
#include "base/qz_types.h"
#include "rtc/rtc.h"

namespace QZ_NS {

struct FieldSystem;

u32 FieldSystem_GetTimeOfDay(const FieldSystem *fieldSystem);
u32 FieldSystem_GetMonth(const FieldSystem *fieldSystem);
u32 FieldSystem_GetDayOfMonth(const FieldSystem *fieldSystem);
u32 FieldSystem_GetWeek(const FieldSystem *fieldSystem);
u32 FieldSystem_GetHour(const FieldSystem *fieldSystem);
u32 FieldSystem_GetMinute(const FieldSystem *fieldSystem);
void FieldSystem_GetStartTimestamp(const FieldSystem *fieldSystem, RTC_Date *date, RTC_Time *time);
void FieldSystem_GetFirstCompletionTimestamp(const FieldSystem *fieldSystem, RTC_Date *date, RTC_Time *time);
void FieldSystem_RecordFirstCompletion(FieldSystem *fieldSystem);
BOOL FieldSystem_HasPenalty(FieldSystem *fieldSystem);
void FieldSystem_UpdateGameClock(FieldSystem *fieldSystem);
void FieldSystem_HandleDailyEvents(FieldSystem *fieldSystem, s32 days);

// What the daily and per-minute events call of the field's other parts.
struct SaveData;
void FieldSystem_ClearDailyFlags(FieldSystem *fieldSystem);
void FieldSystem_ClearDailyHiddenItemFlags(FieldSystem *fieldSystem);
void TrainerCase_AccumulateBadgeDirt(SaveData *save, s32 days);
u32 BattleTower_InitDailySeed(SaveData *save);
void TVBroadcast_SaveDailyMasters(SaveData *save);
void BerryPatches_ElapseTime(FieldSystem *fieldSystem, s32 minutes);

}  // namespace QZ_NS
