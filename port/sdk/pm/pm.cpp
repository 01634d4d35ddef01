/*
 * Answers power requests from a small register array and builds screen power, sleep and program
 * exit on them. A request is packed into two words and goes through Request, which takes the busy
 * flag, asks PMi_PortAnswer and calls the completion; the synchronous calls wrap it with a local
 * result. Sleep and exit run priority-ordered callback lists whose nodes belong to the callers.
 * PM_Init comes first, as it clears the request state and hooks the FIFO channel.
 */
#include "pm/pm.h"

#include "ctrdg/ctrdg.h"

#include "gx/gx_disp.h"
#include "base/machine_mem.h"
#include "mi/mi_dma.h"
#include "os/os_irq.h"
#include "os/os_reset.h"
#include "os/os_system.h"
#include "os/os_tick.h"
#include "pxi/pxi.h"
#include "host/host_services.h"
#include "hw/sim_hw.h"

// Neighbours: the front end's quit path and the cartridge slot.
extern "C" {
void SIM_Quit(int status);
}

// The power chip as the program finds it: both backlights lit, the
// amplifier on. The ROM fill may bring the edition's own values.
QZ_MACHDATA u16 PMi_PortPmicReg[PMI_PMIC_REG_COUNT] = {
    PMIC_CTL_BACKLIGHT_0 | PMIC_CTL_BACKLIGHT_1, 0, 1, 0, 0, 0, 0, 0};
// While TRUE, PMi_ProceedToExit finishes the exit itself; when FALSE it stops after the pre-exit
// callbacks and the program has to call PM_ReadyToExit.
QZ_MACHDATA BOOL PMi_AutoExitFlag = TRUE;
// The setting last asked for, which can differ from register 2: a screen switch-off turns the
// amplifier off without changing this, and the switch-on sends it again.
QZ_MACHDATA static PMAmpSwitch sAmpSwitch = PM_AMP_ON;

QZ_MACHBSS u32 PMi_LCDCount;
QZ_MACHBSS u32 PMi_DispOffCount;
QZ_MACHBSS PMExitFactor PMi_ExitFactor;
QZ_MACHBSS PMBatteryLowCallbackInfo PMi_BatteryLowCallbackInfo;
QZ_MACHBSS PMGenericCallbackInfo *PMi_PreSleepCallbackList;
QZ_MACHBSS PMGenericCallbackInfo *PMi_PostSleepCallbackList;
QZ_MACHBSS PMGenericCallbackInfo *PMi_PreExitCallbackList;
QZ_MACHBSS PMGenericCallbackInfo *PMi_PostExitCallbackList;

// The request in progress.
QZ_MACHBSS static u32 sBusy;
QZ_MACHBSS static PMCallback sCallback;
QZ_MACHBSS static void *sCallbackArg;
QZ_MACHBSS static u16 *sAnswer;
QZ_MACHBSS static u32 isLockedReset;

enum : u32 {
  PMI_WORD_FIRST = 0x02000000,   // bits 8-15 tag, bits 0-7 command or data
  PMI_WORD_SECOND = 0x01010000,  // bits 0-15 argument
  PMI_WORD_SINGLE = 0x03000000,
  PMI_TAG_SLEEP_PREPARE = 96,
  PMI_TAG_SLEEP_START = 97,
  PMI_LCD_WAIT_FRAMES = 7,       // "on" is refused this soon after "off"
  PMI_RETRY_SPIN = 670279,
  PMI_LCD_RETRY_SPIN = 10,
  PMI_SETTLE_SPIN = 0x360000,
  PMI_SLEEP_BACKLIGHT0_SHIFT = 6,
  PMI_SLEEP_BACKLIGHT1_SHIFT = 7,
  PMI_IRQ_CARD_IREQ = 0x100000,
  PMI_REG_EXMEMCNT = 0x204,
  PMI_EXMEMCNT_MAIN_PRIORITY = 0x8000,
  PMI_DISPCNT_MODE = 0x30000,
  PMI_DISPCNT_SUB_ON = 0x10000,
};

// For the amplifier command, 16, this gives 0x02006310: tag 99 is 0x63 in bits 8-15, with the
// command 0x10 below it.
static u32 UtilFirst(u32 command) { return PMI_WORD_FIRST | (PM_UTIL_TAG << 8) | (command & 0xFF); }
static u32 UtilSecond(u16 argument) { return PMI_WORD_SECOND | argument; }

// One request: the chip's answer is ready at once, so the request also
// ends before the call returns.
static u32 Request(u32 first, u32 second, u16 *answer, PMCallback callback, void *arg) {
  OSIntrMode e = OS_DisableInterrupts();
  // The exchange tests and takes the flag in one step, so only one caller gets in; the loser
  // returns busy and its callback is not called.
  if (__atomic_exchange_n(&sBusy, 1u, __ATOMIC_ACQ_REL)) {
    OS_RestoreInterrupts(e);
    return PM_RESULT_BUSY;
  }
  sAnswer = answer;
  sCallback = callback;
  sCallbackArg = arg;
  u16 value = PMi_PortAnswer(first, second);
  if (sAnswer) *sAnswer = value;
  OS_RestoreInterrupts(e);
  // The callback is copied out before the flag is released, since from then on another request may
  // overwrite the shared fields. Releasing first also lets the callback start a request of its own
  // without finding the channel busy.
  PMCallback done = sCallback;
  void *doneArg = sCallbackArg;
  sCallback = nullptr;
  __atomic_store_n(&sBusy, 0u, __ATOMIC_RELEASE);
  if (done) done(PM_RESULT_SUCCESS, doneArg);
  return PM_RESULT_SUCCESS;
}

static void SyncDone(u32 result, void *arg) { *(u32 *)arg = result; }

// A synchronous request: the completion's result, or busy when it could
// not start.
static u32 RequestSync(u32 first, u32 second, u16 *answer) {
  // The address of a stack variable goes out as the callback argument; that holds only because
  // Request runs the callback before it returns.
  u32 result = PM_RESULT_BUSY;
  if (Request(first, second, answer, SyncDone, &result) != PM_RESULT_SUCCESS) return PM_RESULT_BUSY;
  return result;
}

static u32 Util(u32 command, u16 argument, u16 *answer) {
  return RequestSync(UtilFirst(command), UtilSecond(argument), answer);
}

static u16 ReadRegister(u32 index, u32 *result) {
  u16 value = 0;
  *result = Util(PM_UTIL_READ_REGISTER, (u16)index, &value);
  return value;
}

static void RunList(PMGenericCallbackInfo *p) {
  while (p) {
    PMGenericCallbackInfo *next = p->next;  // a callback may unlink itself
    if (p->callback) p->callback(p->arg);
    p = next;
  }
}

// Inserts by priority: after the nodes of the same priority, or before them.
static void Insert(PMGenericCallbackInfo **list, PMGenericCallbackInfo *info, s32 priority, bool beforeEquals) {
  // The walk stops at the link to change, so an empty list needs no special case. With priorities
  // 0 and 5 listed, another 5 goes last, or between the two with beforeEquals. The node must not
  // be in a list already, because its next link is overwritten.
  info->priority = priority;
  PMGenericCallbackInfo **at = list;
  while (*at && (beforeEquals ? (*at)->priority < priority : (*at)->priority <= priority)) at = &(*at)->next;
  info->next = *at;
  *at = info;
}

static void InsertGuarded(PMGenericCallbackInfo **list, PMGenericCallbackInfo *info, s32 priority) {
  OSIntrMode e = OS_DisableInterrupts();
  Insert(list, info, priority, false);
  OS_RestoreInterrupts(e);
}

static void Delete(PMGenericCallbackInfo **list, PMGenericCallbackInfo *info) {
  for (PMGenericCallbackInfo **at = list; *at; at = &(*at)->next) {
    if (*at == info) {
      *at = info->next;
      return;
    }
  }
}

static u32 LcdPowered(void) { return GXi_Reg16(GX_REG_POWCNT) & 1u; }

// The amplifier switch itself, without touching the remembered setting.
static u32 SwitchAmp(PMAmpSwitch sw) { return Util(PM_UTIL_SET_AMP, sw ? 1 : 0, nullptr); }

static BOOL SetLCDPower(u32 on, PMLEDStatus led, BOOL skipCheck) {
  if (on) {
    // The subtraction is unsigned, so it holds across a wrap of the count. Switched off at blank
    // 100, the screens are refused through 107 and allowed from 108.
    if (!skipCheck && OS_GetVBlankCount() - PMi_LCDCount <= PMI_LCD_WAIT_FRAMES) return FALSE;
    if (led) PMi_SetLED(led);
    // Power comes before the amplifier because PM_SetAmp sends nothing while the power bit is
    // clear.
    GXi_PowerLCD(TRUE);
    PM_SetAmp(sAmpSwitch);
    return TRUE;
  }
  SwitchAmp(PM_AMP_OFF);
  GXi_PowerLCD(FALSE);
  PMi_LCDCount = OS_GetVBlankCount();
  if (led) PMi_SetLED(led);
  return TRUE;
}

// Runs host frames until the V-blank count moves on.
static void WaitVBlank(void) {
  u32 count = OS_GetVBlankCount();
  while (OS_GetVBlankCount() == count) OS_WaitIrq(1, OS_IE_V_BLANK);
}

static void SendRetried(u32 first, u32 second) {
  while (RequestSync(first, second, nullptr) == PM_RESULT_BUSY) OS_SpinWait(PMI_RETRY_SPIN);
}

// The host's second side never writes this channel: no exit request,
// battery warning or answer ever arrives.
static void PmCommonCallback(PXIFifoTag, u64, int) {}

extern "C" {

void PM_Init(void) {
  QZ_MACHBSS static u16 PMi_IsInit;
  // Later calls return here, so a request in progress or a switch-off count already in use is not
  // disturbed.
  if (PMi_IsInit) return;
  PMi_IsInit = 1;
  __atomic_store_n(&sBusy, 0u, __ATOMIC_RELEASE);
  sCallback = nullptr;
  sCallbackArg = nullptr;
  SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_PM_EXIT_REQUEST, 0);
  PXI_Init();
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_PM, PmCommonCallback);
  PMi_LCDCount = PMi_DispOffCount = OS_GetVBlankCount();
}

u16 PMi_PortAnswer(u32 first, u32 second) {
  // Words with another tag, such as the two sleep words, get the answer 0 and change nothing.
  if (((first >> 8) & 0xFF) != PM_UTIL_TAG) return 0;
  u16 argument = (u16)second;
  switch (first & 0xFF) {
  case PM_UTIL_GET_STATUS:
    switch (argument) {
    case PM_UTIL_PARAM_BATTERY_LEVEL: return 5;
    case PM_UTIL_PARAM_AC_ADAPTER: return 1;
    case PM_UTIL_PARAM_UNNAMED: return 1;
    case PM_UTIL_PARAM_AMP: return PMi_PortPmicReg[2] & 1;
    default: return 0;  // battery not low, no LED pattern
    }
  case PM_UTIL_SET_AMP:
    PMi_PortPmicReg[2] = argument ? 1 : 0;
    return 0;
  case PM_UTIL_READ_REGISTER:
    return PMi_PortPmicReg[argument & 7];
  case PM_UTIL_WRITE_REGISTER:
    // The argument holds the register in bits 8-15 and the value below: 0x0201 writes 1 to
    // register 2. The mask with 7 keeps the index inside the eight registers.
    PMi_PortPmicReg[(argument >> 8) & 7] = argument & 0xFF;
    return 0;
  // Commands without a case still succeed: the answer is 0 and no register changes.
  default:
    return 0;
  }
}

u32 PM_SendUtilityCommandAsync(u32 number, u16 parameter, u16 *retValue, PMCallback callback, void *arg) {
  return Request(UtilFirst(number), UtilSecond(parameter), retValue, callback, arg);
}

u32 PM_SendUtilityCommand(u32 number, u16 parameter, u16 *retValue) { return Util(number, parameter, retValue); }

// ---- Backlights, screens, amplifier, LEDs, battery ----

static u32 BackLightCommand(PMLCDTarget target, PMBackLightSwitch sw) {
  // 0 is no command, so it marks an invalid switch or target. Both types are unsigned, so the
  // upper checks alone keep the table index in range.
  if (sw > PM_BACKLIGHT_ON) return 0;
  static const u32 on[] = {PM_UTIL_BACKLIGHT0_ON, PM_UTIL_BACKLIGHT1_ON, PM_UTIL_BACKLIGHT_ALL_ON};
  static const u32 off[] = {PM_UTIL_BACKLIGHT0_OFF, PM_UTIL_BACKLIGHT1_OFF, PM_UTIL_BACKLIGHT_ALL_OFF};
  if (target > PM_LCD_ALL) return 0;
  return sw ? on[target] : off[target];
}

u32 PM_SetBackLightAsync(PMLCDTarget target, PMBackLightSwitch sw, PMCallback callback, void *arg) {
  u32 command = BackLightCommand(target, sw);
  if (!command) return PM_INVALID_COMMAND;
  return PM_SendUtilityCommandAsync(command, 0, nullptr, callback, arg);
}

u32 PM_SetBackLight(PMLCDTarget target, PMBackLightSwitch sw) {
  u32 command = BackLightCommand(target, sw);
  if (!command) return PM_INVALID_COMMAND;
  return Util(command, 0, nullptr);
}

u32 PM_GetBackLight(PMBackLightSwitch *top, PMBackLightSwitch *bottom) {
  u32 result;
  u16 reg = ReadRegister(0, &result);
  if (result != PM_RESULT_SUCCESS) return result;
  if (top) *top = (reg & PMIC_CTL_BACKLIGHT_0) ? PM_BACKLIGHT_ON : PM_BACKLIGHT_OFF;
  if (bottom) *bottom = (reg & PMIC_CTL_BACKLIGHT_1) ? PM_BACKLIGHT_ON : PM_BACKLIGHT_OFF;
  return PM_RESULT_SUCCESS;
}

BOOL PM_SetLCDPower(u32 sw) { return SetLCDPower(sw, 0, FALSE); }

u32 PM_GetLCDPower(void) { return LcdPowered(); }

u32 PM_SetAmpAsync(PMAmpSwitch sw, PMCallback callback, void *arg) {
  // Stored before the power test, so a setting made with the screens off takes effect at the next
  // switch-on.
  sAmpSwitch = sw;
  if (!LcdPowered()) {
    // Nothing to send; the request still completes in the call.
    if (callback) callback(PM_RESULT_SUCCESS, arg);
    return PM_RESULT_SUCCESS;
  }
  return PM_SendUtilityCommandAsync(PM_UTIL_SET_AMP, sw ? 1 : 0, nullptr, callback, arg);
}

// Remembered always; sent only while the screens are powered.
u32 PM_SetAmp(PMAmpSwitch sw) {
  sAmpSwitch = sw;
  if (!LcdPowered()) return PM_RESULT_SUCCESS;
  return SwitchAmp(sw);
}

u32 PM_GetAmp(PMAmpSwitch *sw) {
  u32 result;
  u16 reg = ReadRegister(2, &result);
  if (result == PM_RESULT_SUCCESS) *sw = (reg & 1) ? PM_AMP_ON : PM_AMP_OFF;
  return result;
}

u32 PM_SetAmpGainAsync(PMAmpGain gain, PMCallback callback, void *arg) {
  return PM_SendUtilityCommandAsync(PM_UTIL_SET_AMPGAIN, (u16)gain, nullptr, callback, arg);
}

u32 PM_SetAmpGain(PMAmpGain gain) { return Util(PM_UTIL_SET_AMPGAIN, (u16)gain, nullptr); }

u32 PM_GetAmpGain(PMAmpGain *gain) {
  u32 result;
  u16 reg = ReadRegister(3, &result);
  if (result == PM_RESULT_SUCCESS) *gain = reg;
  return result;
}

// LED modes 1, 2, 3 go out as commands 1, 3, 2.
static u32 LedCommand(PMLEDStatus status) {
  static const u32 command[] = {0, PM_UTIL_LED_ON, PM_UTIL_LED_BLINK_LOW, PM_UTIL_LED_BLINK_HIGH};
  // Status 0 and values above 3 give 0, which the callers turn into PM_INVALID_COMMAND.
  return status <= PM_LED_BLINK_HIGH ? command[status] : 0;
}

u32 PMi_SetLEDAsync(PMLEDStatus status, PMCallback callback, void *arg) {
  u32 command = LedCommand(status);
  if (!command) return PM_INVALID_COMMAND;
  return PM_SendUtilityCommandAsync(command, 0, nullptr, callback, arg);
}

u32 PMi_SetLED(PMLEDStatus status) {
  u32 command = LedCommand(status);
  if (!command) return PM_INVALID_COMMAND;
  return Util(command, 0, nullptr);
}

u32 PM_GetBattery(PMBattery *battery) {
  u16 status = 0;
  u32 result = Util(PM_UTIL_GET_STATUS, PM_UTIL_PARAM_BATTERY, &status);
  if (result == PM_RESULT_SUCCESS) *battery = status ? PM_BATTERY_LOW : PM_BATTERY_HIGH;
  return result;
}

// Level and adapter exist only on the extended console.
u32 PM_GetBatteryLevel(PMBatteryLevel *level) {
  if (!OS_IsRunOnQvw()) return PM_RESULT_ERROR;
  u16 status = 0;
  u32 result = Util(PM_UTIL_GET_STATUS, PM_UTIL_PARAM_BATTERY_LEVEL, &status);
  if (result == PM_RESULT_SUCCESS) *level = status;
  return result;
}

u32 PM_GetACAdapter(BOOL *connected) {
  if (!OS_IsRunOnQvw()) return PM_RESULT_ERROR;
  u16 status = 0;
  u32 result = Util(PM_UTIL_GET_STATUS, PM_UTIL_PARAM_AC_ADAPTER, &status);
  if (result == PM_RESULT_SUCCESS) *connected = status ? TRUE : FALSE;
  return result;
}

// ---- Callback lists ----

void PM_AppendPreSleepCallback(PMSleepCallbackInfo *info) {
  Insert(&PMi_PreSleepCallbackList, info, PM_CALLBACK_PRIORITY_MAX, false);
}
void PM_PrependPreSleepCallback(PMSleepCallbackInfo *info) {
  // The lowest priority with insertion before equals makes the node the head, as long as no listed
  // priority is below -255, so the last one prepended runs first.
  Insert(&PMi_PreSleepCallbackList, info, PM_CALLBACK_PRIORITY_MIN, true);
}
void PM_AppendPostSleepCallback(PMSleepCallbackInfo *info) {
  Insert(&PMi_PostSleepCallbackList, info, PM_CALLBACK_PRIORITY_MAX, false);
}
void PM_PrependPostSleepCallback(PMSleepCallbackInfo *info) {
  Insert(&PMi_PostSleepCallbackList, info, PM_CALLBACK_PRIORITY_MIN, true);
}
void PM_DeletePreSleepCallback(PMSleepCallbackInfo *info) { Delete(&PMi_PreSleepCallbackList, info); }
void PM_DeletePostSleepCallback(PMSleepCallbackInfo *info) { Delete(&PMi_PostSleepCallbackList, info); }
void PM_ClearPreSleepCallback(void) {}
void PM_ClearPostSleepCallback(void) {}
void PMi_InsertPreSleepCallbackEx(PMSleepCallbackInfo *info, int priority) {
  InsertGuarded(&PMi_PreSleepCallbackList, info, priority);
}
void PM_SetExitCallbackInfo(PMExitCallbackInfo *info, PMGenericCallback callback, void *arg) {
  info->callback = callback;
  info->arg = arg;
  info->priority = 0;
  info->next = nullptr;
}
void PM_AppendPreExitCallback(PMExitCallbackInfo *info) {
  InsertGuarded(&PMi_PreExitCallbackList, info, PM_CALLBACK_PRIORITY_MAX);
}
void PMi_InsertPostExitCallbackEx(PMExitCallbackInfo *info, int priority) {
  InsertGuarded(&PMi_PostExitCallbackList, info, priority);
}

// ---- Exit ----

void PM_SetAutoExit(BOOL on) { PMi_AutoExitFlag = on; }
BOOL PM_GetAutoExit(void) { return PMi_AutoExitFlag; }
PMExitFactor PM_GetExitFactor(void) { return PMi_ExitFactor; }

void PM_ReadyToExit(void) { PMi_CallPostExitCallbackAndReset(TRUE); }

// The screens go on before the power goes off. The host's V-blank count
// moves only when this thread runs frames, so the switch-on does not wait
// out the seven frames after a switch-off.
void PMi_LCDOnAvoidReset(void) {
  OS_SpinWaitSysCycles(PMI_SETTLE_SPIN);
  // From here on the screens are off. The backlight command is repeated until it gets through, and
  // TRUE for skipCheck makes the first switch-on succeed.
  if (LcdPowered()) return;
  while (Util(PM_UTIL_BACKLIGHT_ALL_OFF, 0, nullptr) != PM_RESULT_SUCCESS) OS_SpinWait(PMI_RETRY_SPIN);
  while (!SetLCDPower(PM_LCD_POWER_ON, 0, TRUE)) OS_SpinWait(PMI_LCD_RETRY_SPIN);
}

u32 PM_ForceToPowerOff(void) {
  PMi_ExitFactor = PM_EXIT_FACTOR_USER;
  PMi_LCDOnAvoidReset();
  Util(PM_UTIL_FORCE_POWER_OFF, 0, nullptr);
  SIM_Quit(0);
  return PM_RESULT_SUCCESS;
}

void PM_ForceToResetHardware(void) {
  // This path runs the post-exit callbacks but not the pre-exit ones, and does not take the reset
  // lock.
  PMi_ExitFactor = PM_EXIT_FACTOR_USER;
  PMi_CallPostExitCallbackAndReset(FALSE);
}

BOOL PMi_TryLockForReset(void) {
  OSIntrMode e = OS_DisableInterrupts();
  BOOL taken = __atomic_exchange_n(&isLockedReset, 1u, __ATOMIC_ACQ_REL) == 0;
  OS_RestoreInterrupts(e);
  return taken;
}

void PMi_ProceedToExit(PMExitFactor factor) {
  // A second call ends here, so the pre-exit callbacks run once and the first call's factor is not
  // overwritten by it.
  if (!PMi_TryLockForReset()) return;
  PMi_ExitFactor = factor;
  RunList(PMi_PreExitCallbackList);
  if (PMi_AutoExitFlag) PM_ReadyToExit();
}

// The console would hand over to its second processor and halt here; the
// host has no debugger to finish with and no core to stop, so the exit
// ends in the host's quit path and the hardware reset in its machine reset.
void PMi_CallPostExitCallbackAndReset(BOOL isExit) {
  RunList(PMi_PostExitCallbackList);
  GX_DispOff();
  GXS_DispOff();
  SIM_Write<u16>(s_ioreg9, PMI_REG_EXMEMCNT,
                 (u16)(SIM_Read<u16>(s_ioreg9, PMI_REG_EXMEMCNT) | PMI_EXMEMCNT_MAIN_PRIORITY));
  for (int i = 0; i < 3; i++) WaitVBlank();
  u32 command = isExit ? PM_UTIL_EXIT : PM_UTIL_RESET_HARDWARE;
  // A value of 1 in the request word overrides the argument, so even a hardware reset ends as an
  // exit. PM_Init clears the word at the start.
  if (SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_PM_EXIT_REQUEST) == 1) {
    command = PM_UTIL_EXIT;
    // The launcher parameters of an application jump no longer count.
    SIM_Write<u32>(s_HW_MAIN_MEM, OS_LAUNCHER_PARAM_OFFSET, 0);
  }
  for (;;) {
    u16 answer = 0;
    // Success alone is not enough: a nonzero answer also means try again, and answer goes back to
    // 0 on each pass so that an old value cannot count.
    if (Util(command, 0, &answer) == PM_RESULT_BUSY || answer != 0) {
      OS_SpinWait(PMI_RETRY_SPIN);
      continue;
    }
    break;
  }
  // The previous interrupt state is dropped because the program ends here. Stopping DMA keeps a
  // running transfer from writing to memory during the quit or reset.
  OS_DisableInterrupts();
  MI_StopAllDma();
  if (command == PM_UTIL_EXIT) SIM_Quit(0);
  else PORT_ResetSystem(0, "PM_ForceToResetHardware");
}

// ---- Sleep ----

void PM_GoSleepMode(u32 trigger, u32 logic, u16 keyPattern) {
  RunList(PMi_PreSleepCallbackList);

  u16 ime = OS_DisableIrq();
  OSIntrMode e = OS_DisableInterrupts();
  // The old mask comes back from this call and is put back near the end. Timer 0 stays enabled
  // when the tick is in use, since its interrupt advances the upper part of the tick count.
  OSIrqMask mask = OS_SetIrqMask(OS_IE_SPFIFO_RECV | (OS_IsTickAvailable() ? OS_IE_TIMER0 : 0u));
  OS_RestoreInterrupts(e);
  OS_EnableIrq();

  // A trigger that cannot apply is dropped: the card for a multiboot child, the cartridge for an
  // empty slot. Without the card bit, the pulled-card test below is false too.
  if (MB_IsMultiBootChild()) trigger &= ~(u32)PM_TRIGGER_CARD;
  if (!CTRDG_IsExisting()) trigger &= ~(u32)PM_TRIGGER_CARTRIDGE;

  // Read before the steps below blank the displays: the control values are written back on waking,
  // and the backlight states travel in the sleep word.
  u32 dispCnt = GX_GetDispCnt(), subDispCnt = GXS_GetDispCnt();
  u32 lcdOn = LcdPowered();
  PMBackLightSwitch light0 = PM_BACKLIGHT_OFF, light1 = PM_BACKLIGHT_OFF;
  PM_GetBackLight(&light0, &light1);

  Util(PM_UTIL_BACKLIGHT_ALL_OFF, 0, nullptr);
  WaitVBlank();
  GXi_DispCnt(0) &= ~(u32)PMI_DISPCNT_MODE;
  GXi_DispCnt(GX_REG_SUB) &= ~(u32)PMI_DISPCNT_SUB_ON;
  WaitVBlank();
  WaitVBlank();

  // Triggers use bits 0-4, so the two backlight bits fit above them. Key and cover-open triggers
  // with both backlights on give 0x01 + 0x04 + 0x40 + 0x80 = 0xC5.
  u32 sleepWord =
      trigger | (light0 << PMI_SLEEP_BACKLIGHT0_SHIFT) | (light1 << PMI_SLEEP_BACKLIGHT1_SHIFT);
  SendRetried(PMI_WORD_SINGLE | (PMI_TAG_SLEEP_PREPARE << 8), 0);
  // Power goes off between the prepare word and the start word. A switch-off always returns TRUE,
  // so the loop ends on its first pass.
  while (!SetLCDPower(PM_LCD_POWER_OFF, PM_LED_BLINK_LOW, TRUE)) {}
  SendRetried(PMI_WORD_FIRST | (PMI_TAG_SLEEP_START << 8) | (sleepWord & 0xFF),
              PMI_WORD_SECOND | ((logic | keyPattern) & 0xFFFF));

  // Here the console sleeps until a wake trigger.
  BOOL cardPulled = (trigger & PM_TRIGGER_CARD) && (SIM_Read<u32>(s_ioreg9, OS_REG_IF) & PMI_IRQ_CARD_IREQ);
  // With the card pulled the screens stay off here; PM_ForceToPowerOff switches them on itself
  // through PMi_LCDOnAvoidReset.
  if (!cardPulled) {
    // The check is skipped because the switch-off just above restarted the seven-blank wait, and
    // the switch-on would be refused.
    if (lcdOn) SetLCDPower(PM_LCD_POWER_ON, PM_LED_ON, TRUE);
    else PMi_SetLED(PM_LED_ON);
    GXi_DispCnt(0) = dispCnt;
    GXi_DispCnt(GX_REG_SUB) = subDispCnt;
  }

  OS_SpinWaitSysCycles(PMI_SETTLE_SPIN);
  // Undoes the entry steps: first the mask, then the master enable as the caller had it, so the
  // post-sleep callbacks run with the program's own interrupts.
  e = OS_DisableInterrupts();
  OS_SetIrqMask(mask);
  OS_RestoreInterrupts(e);
  OS_RestoreIrq(ime);

  if (cardPulled) PM_ForceToPowerOff();
  RunList(PMi_PostSleepCallbackList);
}

}  // extern "C"
