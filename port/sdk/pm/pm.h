// Power management: screens, backlights, the amplifier, LEDs, battery,
// sleep and the program's exit. The host answers every request inside the
// call from a small simulated register file of the power chip; screen power
// is bit 0 of the display power register, and sleep blanks and restores the
// displays over a few frames instead of stopping the machine. Leaving the
// program ends in the host's quit path or its machine reset.
#pragma once
#include "base/qz_types.h"

typedef u32 PMResult;
typedef u32 PMBackLightSwitch;
typedef u32 PMLCDTarget;
typedef u32 PMAmpSwitch;
typedef u32 PMAmpGain;
typedef u32 PMBattery;
typedef u32 PMBatteryLevel;
typedef u32 PMLEDStatus;
typedef u32 PMExitFactor;
typedef void (*PMCallback)(u32 result, void *arg);
typedef void (*PMGenericCallback)(void *arg);

// One node of a callback list; the caller owns it.
struct PMGenericCallbackInfo {
  PMGenericCallback callback;
  void *arg;
  s32 priority;
  PMGenericCallbackInfo *next;
};
typedef PMGenericCallbackInfo PMSleepCallbackInfo;
typedef PMGenericCallbackInfo PMExitCallbackInfo;

constexpr s32 PM_CALLBACK_PRIORITY_MIN = -255;
constexpr s32 PM_CALLBACK_PRIORITY_MAX = 255;

struct PMBatteryLowCallbackInfo {
  PMGenericCallback callback;
  void *arg;
};

enum : u32 {
  PM_RESULT_SUCCESS = 0,
  PM_RESULT_BUSY = 1,
  PM_RESULT_ERROR = 2,  // not available on this model
  PM_INVALID_COMMAND = 0xFFFF,

  PM_LCD_TOP = 0,
  PM_LCD_BOTTOM = 1,
  PM_LCD_ALL = 2,
  PM_BACKLIGHT_OFF = 0,
  PM_BACKLIGHT_ON = 1,
  PM_LCD_POWER_OFF = 0,
  PM_LCD_POWER_ON = 1,
  PM_AMP_OFF = 0,
  PM_AMP_ON = 1,
  PM_BATTERY_HIGH = 0,
  PM_BATTERY_LOW = 1,

  PM_LED_ON = 1,
  PM_LED_BLINK_LOW = 2,
  PM_LED_BLINK_HIGH = 3,

  PM_TRIGGER_KEY = 1u << 0,
  PM_TRIGGER_RTC_ALARM = 1u << 1,
  PM_TRIGGER_COVER_OPEN = 1u << 2,
  PM_TRIGGER_CARD = 1u << 3,
  PM_TRIGGER_CARTRIDGE = 1u << 4,

  PM_EXIT_FACTOR_NONE = 0,
  PM_EXIT_FACTOR_PWSW = 1,
  PM_EXIT_FACTOR_BATTERY = 2,
  PM_EXIT_FACTOR_USER = 3,  // forced power-off or hardware reset

  // Utility commands.
  PM_UTIL_LED_ON = 1,
  PM_UTIL_LED_BLINK_HIGH = 2,
  PM_UTIL_LED_BLINK_LOW = 3,
  PM_UTIL_BACKLIGHT1_ON = 4,
  PM_UTIL_BACKLIGHT1_OFF = 5,
  PM_UTIL_BACKLIGHT0_ON = 6,
  PM_UTIL_BACKLIGHT0_OFF = 7,
  PM_UTIL_BACKLIGHT_ALL_ON = 8,
  PM_UTIL_BACKLIGHT_ALL_OFF = 9,
  PM_UTIL_SOUND_POWER_ON = 10,
  PM_UTIL_SOUND_POWER_OFF = 11,
  PM_UTIL_SOUND_VOLUME_ON = 12,
  PM_UTIL_SOUND_VOLUME_OFF = 13,
  PM_UTIL_FORCE_POWER_OFF = 14,
  PM_UTIL_GET_STATUS = 15,
  PM_UTIL_SET_AMP = 16,
  PM_UTIL_SET_AMPGAIN = 17,
  PM_UTIL_SET_BLINK = 18,
  PM_UTIL_RESET_HARDWARE = 19,
  PM_UTIL_EXIT = 20,
  PM_UTIL_SET_AMPGAIN_LEVEL = 22,
  PM_UTIL_READ_REGISTER = 24,
  PM_UTIL_WRITE_REGISTER = 25,

  // Arguments of the status command.
  PM_UTIL_PARAM_BATTERY = 0,
  PM_UTIL_PARAM_BATTERY_LEVEL = 1,
  PM_UTIL_PARAM_AC_ADAPTER = 2,
  PM_UTIL_PARAM_UNNAMED = 4,
  PM_UTIL_PARAM_AMP = 6,
  PM_UTIL_PARAM_LED_PATTERN = 8,

  PM_UTIL_TAG = 99,  // bits 8-15 of a utility command's first word
  PMI_PMIC_REG_COUNT = 8,

  // Bits of power-chip register 0.
  PMIC_CTL_SOUND_POWER = 1u << 0,
  PMIC_CTL_SOUND_VOLUME = 1u << 1,
  PMIC_CTL_BACKLIGHT_1 = 1u << 2,
  PMIC_CTL_BACKLIGHT_0 = 1u << 3,

  // The exit-request word of the system area (1: the second side asked).
  SIM_SYS_PM_EXIT_REQUEST = 0x3C0,
};

extern "C" {
// The power chip's registers and the auto-exit flag (ROM-filled data).
extern u16 PMi_PortPmicReg[PMI_PMIC_REG_COUNT];
extern BOOL PMi_AutoExitFlag;
extern u32 PMi_LCDCount;
extern u32 PMi_DispOffCount;
extern PMExitFactor PMi_ExitFactor;
extern PMBatteryLowCallbackInfo PMi_BatteryLowCallbackInfo;
extern PMGenericCallbackInfo *PMi_PreSleepCallbackList;
extern PMGenericCallbackInfo *PMi_PostSleepCallbackList;
extern PMGenericCallbackInfo *PMi_PreExitCallbackList;
extern PMGenericCallbackInfo *PMi_PostExitCallbackList;

void PM_Init(void);
// What the power chip answers to a request of one or two words.
u16 PMi_PortAnswer(u32 first, u32 second);
u32 PM_SendUtilityCommandAsync(u32 number, u16 parameter, u16 *retValue, PMCallback callback, void *arg);
u32 PM_SendUtilityCommand(u32 number, u16 parameter, u16 *retValue);

u32 PM_SetBackLightAsync(PMLCDTarget target, PMBackLightSwitch sw, PMCallback callback, void *arg);
u32 PM_SetBackLight(PMLCDTarget target, PMBackLightSwitch sw);
u32 PM_GetBackLight(PMBackLightSwitch *top, PMBackLightSwitch *bottom);
BOOL PM_SetLCDPower(u32 sw);
u32 PM_GetLCDPower(void);
u32 PM_SetAmpAsync(PMAmpSwitch sw, PMCallback callback, void *arg);
u32 PM_SetAmp(PMAmpSwitch sw);
u32 PM_GetAmp(PMAmpSwitch *sw);
u32 PM_SetAmpGainAsync(PMAmpGain gain, PMCallback callback, void *arg);
u32 PM_SetAmpGain(PMAmpGain gain);
u32 PM_GetAmpGain(PMAmpGain *gain);
u32 PMi_SetLEDAsync(PMLEDStatus status, PMCallback callback, void *arg);
u32 PMi_SetLED(PMLEDStatus status);
u32 PM_GetBattery(PMBattery *battery);
u32 PM_GetBatteryLevel(PMBatteryLevel *level);
u32 PM_GetACAdapter(BOOL *connected);

void PM_AppendPreSleepCallback(PMSleepCallbackInfo *info);
void PM_PrependPreSleepCallback(PMSleepCallbackInfo *info);
void PM_AppendPostSleepCallback(PMSleepCallbackInfo *info);
void PM_PrependPostSleepCallback(PMSleepCallbackInfo *info);
void PM_DeletePreSleepCallback(PMSleepCallbackInfo *info);
void PM_DeletePostSleepCallback(PMSleepCallbackInfo *info);
void PM_ClearPreSleepCallback(void);
void PM_ClearPostSleepCallback(void);
void PMi_InsertPreSleepCallbackEx(PMSleepCallbackInfo *info, int priority);
// Fills a callback record: the function and its argument, not yet in a list.
void PM_SetExitCallbackInfo(PMExitCallbackInfo *info, PMGenericCallback callback, void *arg);
void PM_AppendPreExitCallback(PMExitCallbackInfo *info);
void PMi_InsertPostExitCallbackEx(PMExitCallbackInfo *info, int priority);

void PM_SetAutoExit(BOOL on);
BOOL PM_GetAutoExit(void);
PMExitFactor PM_GetExitFactor(void);
void PM_ReadyToExit(void);
u32 PM_ForceToPowerOff(void);
void PM_ForceToResetHardware(void);
BOOL PMi_TryLockForReset(void);
void PMi_ProceedToExit(PMExitFactor factor);
void PMi_CallPostExitCallbackAndReset(BOOL isExit);
void PMi_LCDOnAvoidReset(void);

void PM_GoSleepMode(u32 trigger, u32 logic, u16 keyPattern);
}
