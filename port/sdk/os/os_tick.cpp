/*
 * Turns the host's millisecond clock into ticks and keeps the four timers as count and control
 * registers in simulated I/O memory. OS_InitTick claims timer 0 and hooks OSi_CountUpTick to its
 * interrupt; OSi_TickCounter then holds the tick from bit 16 up and the timer 0 count its low 16
 * bits. OS_SetTick splits a tick over the two and OSi_GetTick_noProfile joins them, while
 * OS_GetTick works from the host clock and uses neither.
 */
#include "os/os_tick.h"

#include <SDL.h>

#include <atomic>

#include "base/machine_mem.h"
#include "os/os_irq.h"
#include "os/os_thread.h"
#include "hw/sim_hw.h"

QZ_MACHBSS u16 OSi_UseTick;
QZ_MACHBSS u64 OSi_TickCounter;
QZ_MACHBSS u16 OSi_NeedResetTimer;
QZ_MACHBSS u32 OSi_TimerReserved;

// n & 3 keeps the address inside the four timers: timer 5 would land on timer 1.
static u16 *TimerCount(u32 n) { return (u16 *)(s_ioreg9 + OS_REG_TIMER_BASE + 4 * (n & 3)); }
static u16 *TimerControl(u32 n) { return (u16 *)(s_ioreg9 + OS_REG_TIMER_BASE + 4 * (n & 3) + 2); }

// Stops the timer before its count changes; the last write starts it with the interrupt on and the
// 64 prescaler (0xC1).
static void SetupTickTimer(u16 count) {
  OS_SetTimerControl(OS_TIMER_0, 0);
  OS_SetTimerCount(OS_TIMER_0, count);
  OS_SetTimerControl(OS_TIMER_0, OS_TIMER_TICK_SETUP);
}

extern "C" {

static std::atomic<u64> sTickAheadMs{0};

void OSi_SetTickAheadForTest(u64 ms) { sTickAheadMs = ms; }

OSTick OS_GetTick(void) {
  OS_DisableInterrupts();
  // Multiplies before shifting to keep the fraction: 1000 ms gives 33514000 >> 6 = 523656 ticks.
  return ((SDL_GetTicks64() + sTickAheadMs.load(std::memory_order_relaxed)) * 33514) >> 6;
}

void OS_InitTick(void) {
  if (OSi_UseTick) return;
  OSi_UseTick = 1;
  OSi_SetTimerReserved(OS_TIMER_0);
  OSi_TickCounter = 0;
  SetupTickTimer(0);
  OS_SetIrqFunction(OS_IE_TIMER0, OSi_CountUpTick);
  OS_EnableIrqMask(OS_IE_TIMER0);
  OSi_NeedResetTimer = 0;
}

int OS_IsTickAvailable(void) { return OSi_UseTick; }

void OSi_CountUpTick(void) {
  OSi_TickCounter++;
  if (OSi_NeedResetTimer) {
    SetupTickTimer(0);
    OSi_NeedResetTimer = 0;
  }
  OSi_EnterTimerFunction(OS_TIMER_0, OSi_CountUpTick);
}

void OS_SetTick(OSTick tick) {
  OS_ResetRequestIrqMask(OS_IE_TIMER0);
  // Makes the next OSi_CountUpTick start the timer from 0 again, not from this tick's low half.
  OSi_NeedResetTimer = 1;
  OSi_TickCounter = tick >> 16;
  SetupTickTimer((u16)tick);
}

// The count is read before the pending bit. A pending overflow with a low count means the counter
// is one behind: high 5 and count 3 give 0x00060003. A count of 0x8000 or more is taken as read
// before the overflow, so high stays.
u32 OSi_GetTick_noProfile(void) {
  u16 count = OS_GetTickLo();
  u32 high = (u32)OSi_TickCounter;
  u32 pending = __atomic_load_n((u32 *)(s_ioreg9 + OS_REG_IF), __ATOMIC_ACQUIRE) & OS_IE_TIMER0;
  if (pending && !(count & 0x8000)) high++;
  return ((high & 0xFFFF) << 16) | count;
}

u16 OS_GetTickLo(void) { return *TimerCount(OS_TIMER_0); }

u32 OS_GetVBlankCount(void) {
  return __atomic_load_n((u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT), __ATOMIC_ACQUIRE);
}

// Truncation makes 523656 ticks come back as 999 ms, not 1000.
u64 OSi_TicksToHostMs(u64 ticks) { return ticks * 64 / 33514; }

void OS_SetTimerCount(u32 timer, u16 count) { *TimerCount(timer) = count; }
void OS_SetTimerControl(u32 timer, u16 control) { *TimerControl(timer) = control; }

void OS_StartTimer(u32 timer, u16 count, u32 prescale) {
  // The complement is written because a hardware timer counts up to its overflow: 100 becomes
  // 65435.
  OS_SetTimerCount(timer, (u16)~count);
  OS_SetTimerControl(timer, (u16)(prescale | 0xC0));
}

void OS_StartTimer32(u32 timer, u32 count, u32 prescale) {
  u32 c = ~count;
  OS_SetTimerCount(timer + 1, (u16)(c >> 16));
  OS_SetTimerCount(timer, (u16)c);
  // The upper half cascades from the lower one and carries the interrupt. It is enabled first, to
  // be ready when the lower timer starts.
  OS_SetTimerControl(timer + 1, 0xC4);
  OS_SetTimerControl(timer, (u16)(prescale | 0x80));
}

void OS_StartTimer48(u32 timer, u64 count, u32 prescale) {
  u64 c = ~count;
  OS_SetTimerCount(timer + 2, (u16)(c >> 32));
  OS_SetTimerCount(timer + 1, (u16)(c >> 16));
  OS_SetTimerCount(timer, (u16)c);
  OS_SetTimerControl(timer + 2, 0xC4);
  OS_SetTimerControl(timer + 1, 0x84);
  OS_SetTimerControl(timer, (u16)(prescale | 0x80));
}

void OS_StartTimer64(u64 count, u32 prescale) {
  u64 c = ~count;
  OS_SetTimerCount(3, (u16)(c >> 48));
  OS_SetTimerCount(2, (u16)(c >> 32));
  OS_SetTimerCount(1, (u16)(c >> 16));
  OS_SetTimerCount(0, (u16)c);
  OS_SetTimerControl(3, 0xC4);
  OS_SetTimerControl(2, 0x84);
  OS_SetTimerControl(1, 0x84);
  OS_SetTimerControl(0, (u16)(prescale | 0x80));
}

void OS_StopTimer(u32 timer) { OS_SetTimerControl(timer, 0); }

void OS_StopTimer32(u32 timer) {
  OS_StopTimer(timer + 1);
  OS_StopTimer(timer);
}

void OS_StopTimer48(u32 timer) {
  OS_StopTimer(timer + 2);
  OS_StopTimer(timer + 1);
  OS_StopTimer(timer);
}

void OS_StopTimer64(void) {
  for (int n = 3; n >= 0; n--) OS_StopTimer(n);
}

int OSi_IsTimerReserved(int timer) { return (__atomic_load_n(&OSi_TimerReserved, __ATOMIC_ACQUIRE) >> (timer & 31)) & 1; }
void OSi_SetTimerReserved(int timer) { __atomic_fetch_or(&OSi_TimerReserved, 1u << (timer & 31), __ATOMIC_ACQ_REL); }
void OSi_UnsetTimerReserved(int timer) { __atomic_fetch_and(&OSi_TimerReserved, ~(1u << (timer & 31)), __ATOMIC_ACQ_REL); }

void OS_SpinWait(u32 cycles) { SVC_WaitByLoop((s32)(cycles / 4)); }
void SVC_WaitByLoop(s32) {}
void OS_SpinWaitCpuCycles(u32) {}
void OS_SpinWaitSysCycles(u32) {}
void OSi_WaitByLoop(void) {}

}  // extern "C"
