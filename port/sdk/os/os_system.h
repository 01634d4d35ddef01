// System information and owner data: what the engines run on, who the owner
// is, the network address and changing values for random seeds, read from
// the simulated system area and the host configuration. Queries about the
// successor model's own settings answer "none" unless the system runs as it.
#pragma once
#include "base/qz_types.h"

constexpr int OS_OWNERINFO_NICKNAME_MAX = 10;
constexpr int OS_OWNERINFO_COMMENT_MAX = 26;
constexpr int OS_LOW_ENTROPY_DATA_SIZE = 32;
constexpr int OS_SERIAL_NO_SIZE = 15;
constexpr int OS_MOVABLE_UNIQUE_ID_SIZE = 16;
constexpr u32 OS_DEVICE_TYPE_COUNT = 8;

// Offsets in the simulated system area.
constexpr u32 SIM_SYS_BOOT_INFO = 0x40;    // boot type (u16) heading the download-play parameters
constexpr u32 SIM_SYS_BOOT_INFO_SIZE = 0x40;
constexpr u32 SIM_SYS_HW_INFO = 0x168;     // the successor's hardware block
constexpr u32 SIM_SYS_SETTINGS_ADDR = 0x1FC;  // console address of the successor's settings

struct OS_OwnerInfo {
  u8 language;
  u8 favoriteColor;
  u8 birthdayMonth;
  u8 birthdayDay;
  u16 nickName[OS_OWNERINFO_NICKNAME_MAX + 1];  // the last unit is the terminator, 0
  u16 nickNameLength;
  u16 comment[OS_OWNERINFO_COMMENT_MAX + 1];
  u16 commentLength;
};
static_assert(sizeof(OS_OwnerInfo) == 84);

struct OS_OwnerInfoEx {
  u8 language;
  u8 favoriteColor;
  u8 birthdayMonth;
  u8 birthdayDay;
  u16 nickName[OS_OWNERINFO_NICKNAME_MAX + 1];
  u16 nickNameLength;
  u16 comment[OS_OWNERINFO_COMMENT_MAX + 1];
  u16 commentLength;
  u8 exInfo;  // from the successor's settings, else 0
};

extern "C" {
// Caches, -1 until computed; the device type a boot type brings.
extern s32 OSi_ConsoleType;
extern s32 OSi_RunningConsoleType;
extern u32 OSi_DeviceTypeTable[OS_DEVICE_TYPE_COUNT];

void OS_GetOwnerInfo(OS_OwnerInfo *info);
void OS_GetOwnerInfoEx(OS_OwnerInfoEx *info);
void OS_GetMacAddress(u8 *macAddress);
s64 OS_GetOwnerRtcOffset(void);
const u16 *OS_GetFavoriteColorTable(void);

u32 OS_GetConsoleType(void);
u32 OS_GetRunningConsoleType(void);
u32 OSi_DetectEmulator(void);
u32 OSi_DetectPlatform(void);
u32 OSi_DetectDebugger(void);
int OS_IsRunOnEmulator(void);
int OS_IsRunOnDebugger(void);
int OS_IsRunOnQvw(void);
// The enhanced console: the same model test.
int OS_IsRunOnZiz(void);
// Waits for an interrupt on the console; returns at once on this host.
void OS_Halt(void);
int OSi_IsRunOnQvw(void);
int OSi_IsVantorModeOnQvw(void);
int OSi_IsCodecQvwMode(void);
u16 OS_GetBootType(void);
void *OS_GetBootInfo(void);
void *MB_GetMultiBootParam(void);
int MB_IsMultiBootChild(void);
// Eight words that change from call to call (fixed under QZPORT_BENCH_CLOCK).
void OS_GetLowEntropyData(u32 buffer[OS_LOW_ENTROPY_DATA_SIZE / sizeof(u32)]);

// The successor model's settings.
int OS_IsAvailableWireless(void);
int OS_IsAgreeEULA(void);
u8 OS_GetAgreedEULAVersion(void);
u8 OS_GetROMHeaderEULAVersion(void);
const void *OS_GetParentalControlInfoPtr(void);
int OSi_IsParentalControledAppCore(const u8 *ratings);
int OS_IsParentalControledApp(const u8 *ratings);
void OS_GetMovableUniqueID(u8 *out);
const u8 *OS_GetMovableUniqueIDPtr(void);
const void *OS_GetWirelessFirmwareData(void);
u32 OS_GetValidLanguageBitmap(void);
int OS_IsForceDisableWireless(void);
u8 OS_GetRegion(void);
void OS_GetSerialNo(u8 *out);
const char *OS_GetRegionCodeA3(u8 region);
u8 OS_GetISOCountryCodeA2(void);
}
