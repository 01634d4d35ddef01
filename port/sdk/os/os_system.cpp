#include "os/os_system.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/machine_mem.h"
#include "os/os_tick.h"
#include "host/host_services.h"
#include "hw/sim_frame.h"
#include "hw/sim_hw.h"
#include "base/options.h"

QZ_MACHDATA s32 OSi_ConsoleType = -1;
QZ_MACHDATA s32 OSi_RunningConsoleType = -1;
// No device bits on the host; the ROM fill may bring the console's values.
QZ_MACHDATA u32 OSi_DeviceTypeTable[OS_DEVICE_TYPE_COUNT] = {};
QZ_MACHDATA static s32 sIsQvw = -1;
QZ_MACHDATA static s32 sEmulator = -1;
QZ_MACHDATA static s32 sPlatform = -1;
QZ_MACHDATA static s32 sVantorMode = -1;

// The owner settings block (system area 0x80) as this module reads it.
constexpr u32 OWNER_COLOR = SIM_SYS_OWNER + 0x02;
constexpr u32 OWNER_MONTH = SIM_SYS_OWNER + 0x03;
constexpr u32 OWNER_DAY = SIM_SYS_OWNER + 0x04;
constexpr u32 OWNER_NICKNAME = SIM_SYS_OWNER + 0x06;
constexpr u32 OWNER_NICKNAME_LENGTH = SIM_SYS_OWNER + 0x1A;
constexpr u32 OWNER_COMMENT = SIM_SYS_OWNER + 0x1C;
constexpr u32 OWNER_COMMENT_LENGTH = SIM_SYS_OWNER + 0x50;
constexpr u32 OWNER_LANGUAGE = SIM_SYS_OWNER + 0x68;
constexpr u32 OWNER_RTC_OFFSET = SIM_SYS_OWNER + 0x70;

constexpr u32 SYS_PLATFORM = 0x1F4;
constexpr u32 SYS_PLATFORM_FLAGS = 0x1F5;
constexpr u32 SYS_HW_FLAGS = 0x3FA;
constexpr u32 SYS_DEBUGGER = 0x14;
constexpr u32 PRV_WRAM_MODEL = 0xFFC8;

// Console main memory, where the successor's settings record lies.
constexpr u32 CONSOLE_MAIN = 0x02000000;
constexpr u32 SETTINGS_SIZE = 532;

constexpr u32 SETTINGS_PARENTAL = 148;
constexpr u32 SETTINGS_FIRMWARE = 480;
constexpr u32 SETTINGS_UNIQUE_ID = 516;

static const u8 *Sys(void) { return s_HW_MAIN_MEM_SYSTEM; }

static const u16 kFavoriteColors[16] = {0x4E0C, 0x0137, 0x0C1F, 0x7E3F, 0x025F, 0x039E, 0x03F5, 0x03E0,
                                        0x1E80, 0x4769, 0x7AE6, 0x7960, 0x4800, 0x6811, 0x741A, 0x481F};

// ---- Owner data ----

// Both records share their first 84 bytes.
static void FillOwner(OS_OwnerInfo *info) {
  info->language = SIM_Read<u16>(Sys(), OWNER_LANGUAGE) & 7;
  info->favoriteColor = Sys()[OWNER_COLOR] & 0xF;
  info->birthdayMonth = Sys()[OWNER_MONTH];
  info->birthdayDay = Sys()[OWNER_DAY];
  // The area is writable by the engines: lengths are clamped to the fields.
  u16 nickLength = Sys()[OWNER_NICKNAME_LENGTH];
  u16 commentLength = Sys()[OWNER_COMMENT_LENGTH];
  info->nickNameLength = nickLength < OS_OWNERINFO_NICKNAME_MAX ? nickLength : OS_OWNERINFO_NICKNAME_MAX;
  info->commentLength = commentLength < OS_OWNERINFO_COMMENT_MAX ? commentLength : OS_OWNERINFO_COMMENT_MAX;
  std::memcpy(info->nickName, Sys() + OWNER_NICKNAME, 2 * OS_OWNERINFO_NICKNAME_MAX);
  std::memcpy(info->comment, Sys() + OWNER_COMMENT, 2 * OS_OWNERINFO_COMMENT_MAX);
  info->nickName[OS_OWNERINFO_NICKNAME_MAX] = 0;
  info->comment[OS_OWNERINFO_COMMENT_MAX] = 0;
}

// The successor's settings record, when its console address lies in the
// simulated main memory; null on the older model.
static const u8 *Settings(void) {
  if (!OS_IsRunOnQvw()) return nullptr;
  u32 address = SIM_Read<u32>(Sys(), SIM_SYS_SETTINGS_ADDR);
  if (address < CONSOLE_MAIN || address - CONSOLE_MAIN > SIM_MAIN_MEM_SIZE - SETTINGS_SIZE) return nullptr;
  return s_HW_MAIN_MEM + (address - CONSOLE_MAIN);
}

static const u8 *HwInfo(void) { return OS_IsRunOnQvw() ? Sys() + SIM_SYS_HW_INFO : nullptr; }

void OS_GetOwnerInfo(OS_OwnerInfo *info) { FillOwner(info); }

void OS_GetOwnerInfoEx(OS_OwnerInfoEx *info) {
  OS_OwnerInfo base;
  FillOwner(&base);
  std::memcpy(info, &base, sizeof base);
  info->exInfo = 0;
  if (const u8 *s = Settings()) {
    info->language = s[6];
    info->exInfo = s[5];
  }
}

void OS_GetMacAddress(u8 *macAddress) { std::memcpy(macAddress, SIM_GetConfigPtr()->MacAddr, 6); }

s64 OS_GetOwnerRtcOffset(void) { return SIM_Read<s64>(Sys(), OWNER_RTC_OFFSET); }

const u16 *OS_GetFavoriteColorTable(void) { return kFavoriteColors; }

// ---- Console type ----

static u32 DeviceType(void) {
  u16 boot = OS_GetBootType();
  return boot < OS_DEVICE_TYPE_COUNT ? OSi_DeviceTypeTable[boot] : 0;
}

int OS_IsRunOnQvw(void) {
  if (sIsQvw < 0) sIsQvw = ((s_HW_PRV_WRAM[PRV_WRAM_MODEL] >> 2) & 3) == 1;
  return sIsQvw;
}
int OSi_IsRunOnQvw(void) { return OS_IsRunOnQvw(); }
int OS_IsRunOnZiz(void) { return OS_IsRunOnQvw(); }

u32 OS_GetConsoleType(void) {
  if (OSi_ConsoleType == -1) OSi_ConsoleType = (s32)((OS_IsRunOnQvw() ? 0x01800004u : 0x80000001u) | DeviceType());
  return (u32)OSi_ConsoleType;
}

u32 OSi_DetectEmulator(void) {
  if (sEmulator < 0) sEmulator = 0;
  return (u32)sEmulator;
}

int OSi_IsVantorModeOnQvw(void) {
  if (sVantorMode < 0) sVantorMode = !OS_IsRunOnQvw() && (SIM_Read<u16>(Sys(), SYS_HW_FLAGS) & 0x8000) != 0;
  return sVantorMode;
}

u32 OSi_DetectPlatform(void) {
  if (sPlatform >= 0) return (u32)sPlatform;
  bool flag = (Sys()[SYS_PLATFORM_FLAGS] & 2) != 0;
  u32 code = 0;
  switch (Sys()[SYS_PLATFORM] & 3) {
  case 1: code = flag ? 0x2100000 : 0x1400000; break;
  case 2: code = flag ? 0x2200000 : 0x1400000; break;
  case 3: code = 0x1480000; break;
  default:
    switch (SIM_Read<u16>(Sys(), SYS_HW_FLAGS) & 3) {
    case 1: code = OSi_IsVantorModeOnQvw() ? 0x1800000 : 0x80000000u; break;
    case 2: code = SIM_Read<u16>(Sys(), SYS_DEBUGGER) == 1 ? 0x40000000 : 0; break;
    default: code = 0;
    }
  }
  sPlatform = (s32)code;
  return code;
}

u32 OSi_DetectDebugger(void) { return OSi_DetectPlatform(); }

u32 OS_GetRunningConsoleType(void) {
  if (OSi_RunningConsoleType == -1) {
    u32 code = OSi_DetectEmulator();
    if (code == 0) code = OSi_DetectPlatform();
    OSi_RunningConsoleType = (s32)(code | DeviceType() | (SIM_Read<u16>(Sys(), SYS_HW_FLAGS) & 3));
  }
  return (u32)OSi_RunningConsoleType;
}

int OS_IsRunOnEmulator(void) { return (OS_GetConsoleType() >> 28) & 1; }
int OS_IsRunOnDebugger(void) { return (OS_GetConsoleType() & 0x42000000) != 0; }

// The host keeps no codec mode for the successor.
int OSi_IsCodecQvwMode(void) { return 0; }

u16 OS_GetBootType(void) { return SIM_Read<u16>(Sys(), SIM_SYS_BOOT_INFO); }
void *OS_GetBootInfo(void) { return s_HW_MAIN_MEM_SYSTEM + SIM_SYS_BOOT_INFO; }
void *MB_GetMultiBootParam(void) { return OS_GetBootInfo(); }
int MB_IsMultiBootChild(void) { return OS_GetBootType() == 2; }

// ---- Entropy ----

// Read once, lazily; set with any value (also empty) pins every varying input.
static bool BenchClock(void) {
  static const bool on = QzOptionFlag("QZPORT_BENCH_CLOCK");
  return on;
}

void OS_GetLowEntropyData(u32 buffer[OS_LOW_ENTROPY_DATA_SIZE / sizeof(u32)]) {
  if (BenchClock()) {
    for (u32 i = 0; i < 8; i++) buffer[i] = (i + 1) * 0x9E3779B9u;
    return;
  }
  const u8 *sys = Sys();
  u64 tick = OSi_TickCounter;
  buffer[0] = (u32)*SIM_GetVCountReg() << 16 | SIM_ReadLive<u16>(s_ioreg9, 0x100);
  buffer[1] = (u32)SIM_ReadLive<u16>(sys, 0x104) << 16 ^ (u32)tick;
  buffer[2] = (u32)(tick >> 32) ^ SIM_ReadLive<u32>(sys, 0x100) ^ SIM_ReadLive<u32>(sys, SIM_SYS_VBLANK_COUNT) ^
              SIM_ReadLive<u32>(s_ioreg9, 0x600);
  buffer[3] = SIM_ReadLive<u32>(sys, 0x1E8);
  buffer[4] = SIM_ReadLive<u32>(sys, 0x1EC);
  buffer[5] = (u32)SIM_ReadLive<u16>(sys, 0x394) << 16 ^ SIM_ReadLive<u32>(sys, 0x390);
  buffer[6] = (u32)SIM_ReadLive<u16>(sys, 0x3B2) << 16 | SIM_ReadLive<u16>(sys, 0x3B4);
  buffer[7] = (u32)SIM_ReadLive<u16>(sys, 0x398) << 16 | SIM_ReadLive<u16>(s_ioreg9, SIM_REG_KEYINPUT) | SIM_ReadLive<u16>(sys, 0x3A8);
}

// ---- The successor model's settings ----

int OS_IsAvailableWireless(void) {
  const u8 *s = Settings();
  return s ? (SIM_Read<u32>(s, 0) >> 3) & 1 : 1;
}

int OS_IsAgreeEULA(void) {
  const u8 *s = Settings();
  return s ? (SIM_Read<u32>(s, 0) >> 24) & 1 : 0;
}

u8 OS_GetAgreedEULAVersion(void) {
  const u8 *s = Settings();
  return s ? s[16] : 0;
}

// The successor's ROM header copy lies in memory the host does not simulate.
u8 OS_GetROMHeaderEULAVersion(void) { return 0; }

const void *OS_GetParentalControlInfoPtr(void) {
  const u8 *s = Settings();
  return s ? s + SETTINGS_PARENTAL : nullptr;
}

int OSi_IsParentalControledAppCore(const u8 *ratings) {
  const u8 *s = Settings();
  if (!s) return 0;
  const u8 *pc = s + SETTINGS_PARENTAL;
  if (!(SIM_Read<u32>(pc, 0) & 1)) return 0;
  u8 organisation = pc[7];
  if (organisation >= 16) return 0;
  if (!ratings) return 1;
  u8 rating = ratings[organisation];
  return !(rating & 0x80) || (rating & 0x40) || pc[8] < (rating & 0x1F);
}

int OS_IsParentalControledApp(const u8 *ratings) { return OS_IsRunOnQvw() ? OSi_IsParentalControledAppCore(ratings) : 0; }

void OS_GetMovableUniqueID(u8 *out) {
  const u8 *s = Settings();
  if (s) std::memcpy(out, s + SETTINGS_UNIQUE_ID, OS_MOVABLE_UNIQUE_ID_SIZE);
  else std::memset(out, 0, OS_MOVABLE_UNIQUE_ID_SIZE);
}

const u8 *OS_GetMovableUniqueIDPtr(void) {
  const u8 *s = Settings();
  return s ? s + SETTINGS_UNIQUE_ID : nullptr;
}

const void *OS_GetWirelessFirmwareData(void) {
  const u8 *s = Settings();
  return s ? s + SETTINGS_FIRMWARE : nullptr;
}

u32 OS_GetValidLanguageBitmap(void) {
  const u8 *hw = HwInfo();
  return hw ? SIM_Read<u32>(hw, 0) : 0;
}

int OS_IsForceDisableWireless(void) {
  const u8 *hw = HwInfo();
  return hw ? hw[4] & 1 : 0;
}

u8 OS_GetRegion(void) {
  const u8 *hw = HwInfo();
  return hw ? hw[8] : 0;
}

void OS_GetSerialNo(u8 *out) {
  const u8 *hw = HwInfo();
  if (hw) std::memcpy(out, hw + 9, OS_SERIAL_NO_SIZE);
  else std::memset(out, 0, OS_SERIAL_NO_SIZE);
}

const char *OS_GetRegionCodeA3(u8 region) {
  static const char *const kCodes[] = {"JPN", "USA", "EUR", "AUS", "CHN", "KOR"};
  if (!OS_IsRunOnQvw() || region >= 6) return nullptr;
  return kCodes[region];
}

u8 OS_GetISOCountryCodeA2(void) { return 0; }

extern "C" void OS_Halt(void) {}
