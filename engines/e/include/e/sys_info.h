// Block 0: the machine and clock setting the save was made under, the
// owner's birthday, the clock record the game last saw, the gift menu's
// flag and the online profile id.
#pragma once
#include "base/qz_types.h"
#include "rtc/rtc.h"

namespace QZ_NS {

struct SaveData;

enum : u32 { SYS_INFO_SIZE = 92, SYS_INFO_PENALTY_MAX = 1440 };

struct SysInfo_RTC {
  u32 valid;
  RTC_Date date;
  RTC_Time time;
  u32 dayNumber;
  s64 startSeconds;
  s64 clearSeconds;
  u32 penalty;
} __attribute__((packed, aligned(4)));
static_assert(sizeof(SysInfo_RTC) == 56);

struct SysInfo {
  s64 rtcOffset;
  u8 macAddress[6];
  u8 birthMonth;
  u8 birthDay;
  SysInfo_RTC rtcInfo;
  u8 mysteryGiftActive;
  u8 reserved[3];
  u32 onlineProfileId;
  u8 reserved2[12];
} __attribute__((packed, aligned(4)));
static_assert(sizeof(SysInfo) == SYS_INFO_SIZE);

SysInfo *Save_SysInfo_Get(SaveData *save);
SysInfo_RTC *Save_SysInfo_RTC_Get(SaveData *save);
void Save_SysInfo_RTC_Init(SysInfo_RTC *rtc);
void Save_SysInfo_InitFromSystem(SysInfo *info);
BOOL Save_SysInfo_MacAddressIsMine(const SysInfo *info);
BOOL Save_SysInfo_RTCOffsetIsMine(const SysInfo *info);
u32 Save_SysInfo_GetBirthMonth(const SysInfo *info);
u32 Save_SysInfo_GetBirthDay(const SysInfo *info);
u32 Save_SysInfo_GetMysteryGiftActive(const SysInfo *info);
void Save_SysInfo_SetMysteryGiftActive(SysInfo *info, u32 value);
u32 Save_SysInfo_GetXncProfileId(const SysInfo *info);
// Stores the id only while none is set.
void Save_SysInfo_SetXncProfileId(SysInfo *info, u32 id);
BOOL Save_SysInfo_RTC_HasPenalty(const SysInfo_RTC *rtc);
void Save_SysInfo_RTC_DecrementPenalty(SysInfo_RTC *rtc, u32 minutes);
void SysInfoRTC_HandleContinueOnNewConsole(SysInfo_RTC *rtc);

} // namespace QZ_NS
