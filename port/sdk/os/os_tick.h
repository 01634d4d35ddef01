// The tick counter, the four hardware timers and spin waits. The tick comes
// from the host's millisecond clock; the timers are registers that are
// written and read but never count; spin waits return at once.
#pragma once
#include "base/qz_types.h"

typedef u64 OSTick;

enum : u32 {
  OS_TIMER_0 = 0,
  OS_TIMER_1 = 1,
  OS_TIMER_2 = 2,
  OS_TIMER_3 = 3,
  OS_TIMER_PRESCALER_1 = 0,
  OS_TIMER_PRESCALER_64 = 1,
  OS_TIMER_PRESCALER_256 = 2,
  OS_TIMER_PRESCALER_1024 = 3,
  OS_TIMER_CONTROL_ENABLE = 0x80,
  OS_TIMER_CONTROL_IRQ = 0x40,
  OS_TIMER_CONTROL_CASCADE = 0x04,
  OS_TIMER_TICK_SETUP = 0xC1,

  OS_REG_TIMER_BASE = 0x100,  // timer n: count at + 4 n, control at + 4 n + 2

  OS_TICKS_PER_FRAME = 8752,
};

extern "C" {
extern u16 OSi_UseTick;
extern u64 OSi_TickCounter;
extern u16 OSi_NeedResetTimer;
extern u32 OSi_TimerReserved;

OSTick OS_GetTick(void);
// Tests only: moves the tick clock `ms` host milliseconds ahead of the host's.
void OSi_SetTickAheadForTest(u64 ms);
void OS_InitTick(void);
int OS_IsTickAvailable(void);
void OSi_CountUpTick(void);
void OS_SetTick(OSTick tick);
u32 OSi_GetTick_noProfile(void);
u16 OS_GetTickLo(void);
u32 OS_GetVBlankCount(void);
// Host milliseconds for a number of ticks, truncated (host timers).
u64 OSi_TicksToHostMs(u64 ticks);

void OS_SetTimerCount(u32 timer, u16 count);
void OS_SetTimerControl(u32 timer, u16 control);
void OS_StartTimer(u32 timer, u16 count, u32 prescale);
void OS_StartTimer32(u32 timer, u32 count, u32 prescale);
void OS_StartTimer48(u32 timer, u64 count, u32 prescale);
void OS_StartTimer64(u64 count, u32 prescale);
void OS_StopTimer(u32 timer);
void OS_StopTimer32(u32 timer);
void OS_StopTimer48(u32 timer);
void OS_StopTimer64(void);
int OSi_IsTimerReserved(int timer);
void OSi_SetTimerReserved(int timer);
void OSi_UnsetTimerReserved(int timer);

void OS_SpinWait(u32 cycles);
void SVC_WaitByLoop(s32 loops);
void OS_SpinWaitCpuCycles(u32 cycles);
void OS_SpinWaitSysCycles(u32 cycles);
void OSi_WaitByLoop(void);
}
