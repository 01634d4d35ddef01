// Save block 0: the console's address, clock offset and owner's birthday
// as last recorded, and the game time with its penalty.
#include "f/system_data.h"

#include <cstring>

#include "os/os_system.h"

#include "f/rtc.h"

namespace QZ_NS {

namespace {
// SYSTEM_DATA_SIZE is the size reported and cleared, and the assert below ties it to the struct.
enum : u32 { SYSTEM_DATA_SIZE = 92, MAC_BYTES = 6 };
} // namespace

// These checks stop the build if a changed field would move data within the saved block.
static_assert(sizeof(GameTime) == 56, "the game time's layout");
static_assert(sizeof(SystemData) == SYSTEM_DATA_SIZE, "the block's layout");

u32 SystemData_SaveSize(void) { return SYSTEM_DATA_SIZE; }

void SystemData_Clear(void *block) {
  SystemData *data = (SystemData *)block;
  std::memset(data, 0, SYSTEM_DATA_SIZE);
  // This comes after the memset because it fills in the current time, so a cleared block isn't all
  // zeros.
  GameTime_Clear(&data->gameTime);
}

// The game time, profile id and gift flag are left alone, so this can refresh the console's
// details without resetting them.
void SystemData_Init(SystemData *data) {
  data->rtcOffset = OS_GetOwnerRtcOffset();
  OS_GetMacAddress(data->macAddress);
  OS_OwnerInfo owner;
  OS_GetOwnerInfo(&owner);
  data->birthMonth = owner.birthdayMonth;
  data->birthDay = owner.birthdayDay;
}

BOOL SystemData_MatchesCurrentSystem(const SystemData *data) {
  u8 mac[MAC_BYTES];
  OS_GetMacAddress(mac);
  return std::memcmp(mac, data->macAddress, MAC_BYTES) == 0;
}

BOOL SystemData_MatchesCurrentRTCOffset(const SystemData *data) { return data->rtcOffset == OS_GetOwnerRtcOffset(); }
u32 SystemData_GetOwnerBirthMonth(const SystemData *data) { return data->birthMonth; }
u32 SystemData_GetOwnerBirthDayOfMonth(const SystemData *data) { return data->birthDay; }
BOOL SystemData_IsMysteryGiftUnlocked(const SystemData *data) { return data->mysteryGiftUnlocked; }
void SystemData_SetMysteryGiftUnlocked(SystemData *data, BOOL value) { data->mysteryGiftUnlocked = (u8)value; }
u32 SystemData_GetXNCProfileId(const SystemData *data) { return data->profileId; }
void SystemData_SetXNCProfileId(SystemData *data, u32 id) {
  // The first nonzero id stays: 0 means none yet, and later calls are ignored until the block is
  // cleared.
  if (data->profileId == 0) data->profileId = id;
}

static void RecordNow(GameTime *time) {
  RTC_Date date;
  RTC_Time rtcTime;
  GetCurrentDateTime(&date, &rtcTime);
  std::memcpy(&time->date, &date, sizeof date);
  std::memcpy(&time->time, &rtcTime, sizeof rtcTime);
  // The day number comes from the same date as the stored fields, so the three stay consistent.
  time->dayNumber = (u32)RTC_ConvertDateToDay(&date);
}

void GameTime_Clear(GameTime *time) {
  time->running = 1;
  // The start timestamp below is computed from the fields recorded here, so this has to run first.
  RecordNow(time);
  RTC_Date date = time->date;
  RTC_Time rtcTime = time->time;
  time->startTimestamp = RTC_ConvertDateTimeToSecond(&date, &rtcTime);
  time->firstCompletionTimestamp = 0;
  time->penaltyMinutes = 0;
}

BOOL GameTime_HasPenalty(const GameTime *time) { return time->penaltyMinutes != 0; }

void GameTime_StartPenalty(GameTime *time) {
  time->penaltyMinutes = GAME_TIME_PENALTY_MINUTES;
  // The recorded moment moves to now together with the new penalty.
  RecordNow(time);
}

void GameTime_DecrementPenalty(GameTime *time, u32 minutes) {
  // A stored penalty above the full one is cut down before any minutes come off.
  if (time->penaltyMinutes > GAME_TIME_PENALTY_MINUTES) time->penaltyMinutes = GAME_TIME_PENALTY_MINUTES;
  // The comparison guards an unsigned subtraction: 10 minutes left minus 25 would wrap instead of
  // reaching 0.
  time->penaltyMinutes = time->penaltyMinutes < minutes ? 0 : time->penaltyMinutes - minutes;
}

} // namespace QZ_NS
