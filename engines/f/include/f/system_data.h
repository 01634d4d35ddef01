// Save block 0: the console the save was made on and the game's clock, with
// the penalty a changed console or clock starts.
#pragma once
#include "base/qz_types.h"
#include "rtc/rtc.h"

namespace QZ_NS {

// One full day: 24 hours * 60 minutes = 1440.
enum : u32 { GAME_TIME_PENALTY_MINUTES = 1440 };

// Packing drops the padding before the s64 fields, which may then lie on addresses that are
// multiples of 4 but not of 8. A field added in the middle moves the ones behind it in the save.
struct GameTime {
  u32 running;
  RTC_Date date;
  RTC_Time time;
  u32 dayNumber;
  s64 startTimestamp;
  s64 firstCompletionTimestamp;
  u32 penaltyMinutes;
} __attribute__((packed, aligned(4)));

struct __attribute__((packed, aligned(4))) SystemData {
  s64 rtcOffset;
  u8 macAddress[6];
  u8 birthMonth;
  u8 birthDay;
  GameTime gameTime;
  u8 mysteryGiftUnlocked;
  // Together with the flag byte before them these make 4 bytes, which keeps profileId on a 4-byte
  // boundary.
  u8 unused0[3];
  u32 profileId;
  u8 unused1[12];
};

u32 SystemData_SaveSize(void);
void SystemData_Clear(void *block);
void SystemData_Init(SystemData *data);
BOOL SystemData_MatchesCurrentSystem(const SystemData *data);
BOOL SystemData_MatchesCurrentRTCOffset(const SystemData *data);
u32 SystemData_GetOwnerBirthMonth(const SystemData *data);
u32 SystemData_GetOwnerBirthDayOfMonth(const SystemData *data);
BOOL SystemData_IsMysteryGiftUnlocked(const SystemData *data);
void SystemData_SetMysteryGiftUnlocked(SystemData *data, BOOL value);
u32 SystemData_GetXNCProfileId(const SystemData *data);
void SystemData_SetXNCProfileId(SystemData *data, u32 id);
void GameTime_Clear(GameTime *time);
BOOL GameTime_HasPenalty(const GameTime *time);
void GameTime_StartPenalty(GameTime *time);
// The remaining minutes are unsigned: a plain 10 - 15 would give 4294967291 and not a negative
// number.
void GameTime_DecrementPenalty(GameTime *time, u32 minutes);

} // namespace QZ_NS
