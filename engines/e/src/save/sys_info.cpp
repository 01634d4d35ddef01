// Block 0: where and when the save was made, and the clock record with its
// penalty after the clock was changed.
#include "e/sys_info.h"

#include <cstring>

#include "os/os_system.h"

#include "e/qjx_rtc.h"
#include "e/save_blocks.h"
#include "e/save_data.h"

namespace QZ_NS {

namespace {
enum : u32 { BLOCK_SYS_INFO = 0 };

// The day number is worked out from the date just read, so the three clock fields describe the
// same reading. Both the first set-up and the move to a new console go through here.
void TakeNow(SysInfo_RTC *rtc) {
  QJX_RTC_CopyDateTime(&rtc->date, &rtc->time);
  rtc->dayNumber = (u32)RTC_ConvertDateToDay(&rtc->date);
}
} // namespace

u32 Save_SysInfo_sizeof(void) { return SYS_INFO_SIZE; }

// The owner and machine fields stay 0 until Save_SysInfo_InitFromSystem fills them, so the two
// IsMine checks need that call to have run first.
void Save_SysInfo_Init(void *block) {
  std::memset(block, 0, SYS_INFO_SIZE);
  Save_SysInfo_RTC_Init(&static_cast<SysInfo *>(block)->rtcInfo);
}

SysInfo *Save_SysInfo_Get(SaveData *save) { return static_cast<SysInfo *>(SaveArray_Get(save, BLOCK_SYS_INFO)); }
SysInfo_RTC *Save_SysInfo_RTC_Get(SaveData *save) { return &Save_SysInfo_Get(save)->rtcInfo; }

void Save_SysInfo_RTC_Init(SysInfo_RTC *rtc) {
  rtc->valid = 1;
  TakeNow(rtc);
  // Built from the date and time that TakeNow has just stored, so it has to come after that call.
  rtc->startSeconds = RTC_ConvertDateTimeToSecond(&rtc->date, &rtc->time);
  rtc->clearSeconds = 0;
  rtc->penalty = 0;
}

void Save_SysInfo_InitFromSystem(SysInfo *info) {
  info->rtcOffset = OS_GetOwnerRtcOffset();
  OS_GetMacAddress(info->macAddress);
  OS_OwnerInfo owner;
  OS_GetOwnerInfo(&owner);
  info->birthMonth = owner.birthdayMonth;
  info->birthDay = owner.birthdayDay;
}

BOOL Save_SysInfo_MacAddressIsMine(const SysInfo *info) {
  u8 mine[6];
  OS_GetMacAddress(mine);
  return std::memcmp(mine, info->macAddress, sizeof mine) == 0;
}

BOOL Save_SysInfo_RTCOffsetIsMine(const SysInfo *info) { return info->rtcOffset == OS_GetOwnerRtcOffset(); }
u32 Save_SysInfo_GetBirthMonth(const SysInfo *info) { return info->birthMonth; }
u32 Save_SysInfo_GetBirthDay(const SysInfo *info) { return info->birthDay; }
u32 Save_SysInfo_GetMysteryGiftActive(const SysInfo *info) { return info->mysteryGiftActive; }
void Save_SysInfo_SetMysteryGiftActive(SysInfo *info, u32 value) { info->mysteryGiftActive = (u8)value; }
u32 Save_SysInfo_GetXncProfileId(const SysInfo *info) { return info->onlineProfileId; }
// The first id other than 0 sticks: with 5 stored, a later 9 is ignored. Passing 0 leaves the
// field open for a later id.
void Save_SysInfo_SetXncProfileId(SysInfo *info, u32 id) {
  if (info->onlineProfileId == 0) info->onlineProfileId = id;
}

BOOL Save_SysInfo_RTC_HasPenalty(const SysInfo_RTC *rtc) { return rtc->penalty != 0; }

// A stored value above the maximum is cut down first. With 30 left, 20 minutes leave 10 and 50
// minutes leave 0; comparing before subtracting keeps the unsigned value from wrapping.
void Save_SysInfo_RTC_DecrementPenalty(SysInfo_RTC *rtc, u32 minutes) {
  if (rtc->penalty > SYS_INFO_PENALTY_MAX) rtc->penalty = SYS_INFO_PENALTY_MAX;
  rtc->penalty = rtc->penalty < minutes ? 0 : rtc->penalty - minutes;
}

// Puts the penalty back to its maximum and moves the clock stamp to now, but unlike
// Save_SysInfo_RTC_Init it leaves startSeconds and clearSeconds as they were.
void SysInfoRTC_HandleContinueOnNewConsole(SysInfo_RTC *rtc) {
  rtc->penalty = SYS_INFO_PENALTY_MAX;
  TakeNow(rtc);
}

} // namespace QZ_NS
