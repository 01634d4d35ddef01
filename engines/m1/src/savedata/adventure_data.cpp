// The adventure data. A continue on another console or after the clock was
// set restarts the countdown, so day-based features hold back a day.
#include "m1/adventure_data.h"

#include <cstring>

#include "os/os_system.h"
#include "rtc/rtc.h"

#include "m1/ev_time.h"
#include "m1/rtc_cache.h"
#include "m1/save_control.h"

namespace QZ_NS {

// Keeps the save's record of its console, clock and owner, plus a countdown in minutes. The block
// starts with the RTC offset, the MAC address and the birthday, written together, and ends with an
// AdventureTime. setNewDayForCountdown starts the countdown, dayCountdownTest runs it down, and
// two checks compare the stored offset and address with the console's present ones.
enum : u32 { BLOCK_ADVENTURE = 37, MAC_AT = 8, BIRTHDAY_MONTH_AT = 14, BIRTHDAY_DAY_AT = 15 };

static_assert(sizeof(AdventureTime) + ADVENTURE_TIME_AT == ADVENTURE_DATA_SIZE, "the adventure data");

u32 getSizeofAdventureDataBlk(void) { return ADVENTURE_DATA_SIZE; }
// The owner bytes stay zero until setAdvTimeBlkRtcOffsetOwnerMacBdayMonthDay fills them.
void initAdventureDataBlk(void *block) {
  std::memset(block, 0, ADVENTURE_DATA_SIZE);
  buildAdventureTimeBlk((u8 *)block + ADVENTURE_TIME_AT);
}
void buildAdventureTimeBlk(void *timeBlock) {
  auto *t = (AdventureTime *)timeBlock;
  t->valid = 1;
  RTC_GetCachedDateTime(&t->date, &t->time);
  t->day = (u32)RTC_ConvertDateToDay(&t->date);
  const s64 seconds = RTC_ConvertDateTimeToSecond(&t->date, &t->time), none = 0;
  std::memcpy(t->startSeconds, &seconds, 8);
  std::memcpy(t->seconds, &none, 8);
  t->countdown = 0;
}
void *getSaveAdventureDataBlk(SaveControl *save) { return SaveControl_GetBlockPtr(save, BLOCK_ADVENTURE); }
void *getSaveAdventureTimeBlock(SaveControl *save) {
  return (u8 *)getSaveAdventureDataBlk(save) + ADVENTURE_TIME_AT;
}

void setAdvTimeBlkRtcOffsetOwnerMacBdayMonthDay(void *block) {
  u8 *b = (u8 *)block;
  const s64 offset = OS_GetOwnerRtcOffset();
  std::memcpy(b, &offset, 8);
  OS_GetMacAddress(b + MAC_AT);
  OS_OwnerInfo owner;
  OS_GetOwnerInfo(&owner);
  b[BIRTHDAY_MONTH_AT] = owner.birthdayMonth;
  b[BIRTHDAY_DAY_AT] = owner.birthdayDay;
}
BOOL AdventureData_IsMacAddressMine(void *block) {
  u8 mac[6];
  OS_GetMacAddress(mac);
  return std::memcmp((u8 *)block + MAC_AT, mac, sizeof mac) == 0 ? TRUE : FALSE;
}
BOOL hasClockNotBeenTampered(void *block) {
  s64 stored;
  std::memcpy(&stored, block, 8);
  return stored == OS_GetOwnerRtcOffset() ? TRUE : FALSE;
}
u32 getOSBirthdayMonth(const void *block) { return ((const u8 *)block)[BIRTHDAY_MONTH_AT]; }
u32 getOSBirthdayDay(const void *block) { return ((const u8 *)block)[BIRTHDAY_DAY_AT]; }

void setNewDayForCountdown(void *timeBlock) {
  auto *t = (AdventureTime *)timeBlock;
  t->countdown = ADVENTURE_DAY_MINUTES;
  RTC_GetCachedDateTime(&t->date, &t->time);
  t->day = (u32)RTC_ConvertDateToDay(&t->date);
}
void dayCountdownTest(void *timeBlock, u32 minutes) {
  auto *t = (AdventureTime *)timeBlock;
  // Capping first means that a stored value above one day's minutes cannot hold the countdown
  // longer than a day.
  if (t->countdown > ADVENTURE_DAY_MINUTES) t->countdown = ADVENTURE_DAY_MINUTES;
  // The comparison keeps the subtraction from going below zero: 5 left and 10 passed gives 0.
  t->countdown = t->countdown > minutes ? t->countdown - minutes : 0;
}
// TRUE means minutes are still left, so the day is not over; FALSE comes once the countdown is 0.
BOOL hasFullDayMinutesPassed(const void *timeBlock) {
  return ((const AdventureTime *)timeBlock)->countdown != 0 ? TRUE : FALSE;
}

}  // namespace QZ_NS
