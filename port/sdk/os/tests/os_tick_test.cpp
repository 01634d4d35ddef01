/*
 * Checks the tick arithmetic, the set-up of timer 0 and the timer start and stop calls by reading
 * back simulated I/O registers. The cases share those registers: the second sets up timer 0 for
 * the tick and the third overwrites it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "os/os_irq.h"
#include "os/os_tick.h"
#include "hw/sim_hw.h"

// Its own scope: the cases of a test program compile in batches.
namespace os_tick_test {
namespace {

// A timer takes four bytes, the count halfword first and the control halfword after it, so timer 2
// has them at offsets 8 and 10.
u16 Count(u32 n) { return SIM_Read<u16>(s_ioreg9, OS_REG_TIMER_BASE + 4 * n); }
u16 Control(u32 n) { return SIM_Read<u16>(s_ioreg9, OS_REG_TIMER_BASE + 4 * n + 2); }

TEST(Tick, FollowsTheHostMillisecondClock) {
  u64 before = SDL_GetTicks64();
  OSTick tick = OS_GetTick();
  u64 after = SDL_GetTicks64();
  EXPECT_GE(tick, (before * 33514) >> 6);
  EXPECT_LE(tick, (after * 33514) >> 6);
  EXPECT_EQ((1000ull * 33514) >> 6, 523656u);
  // A millisecond is 33514 / 64, about 523.66 ticks, and the conversion rounds down: 523 ticks are
  // still 0 ms, 524 are 1.
  EXPECT_EQ(OSi_TicksToHostMs(523), 0u);
  EXPECT_EQ(OSi_TicksToHostMs(524), 1u);
  EXPECT_EQ(OSi_TicksToHostMs(523656), 999u);
  EXPECT_EQ(OSi_TicksToHostMs(523657), 1000u);
}

TEST(Tick, InitSetsUpTimerZeroOnce) {
  OS_InitTick();
  EXPECT_TRUE(OS_IsTickAvailable());
  EXPECT_TRUE(OSi_IsTimerReserved(0));
  EXPECT_EQ(Control(0), 0xC1);
  EXPECT_EQ(Count(0), 0);
  EXPECT_EQ((void *)OSi_IrqCallbackInfo[8].func, (void *)OSi_CountUpTick);
  EXPECT_TRUE(SIM_Read<u32>(s_ioreg9, OS_REG_IE) & OS_IE_TIMER0);

  // The low 16 bits, 0x6789, go to the timer's count and the rest, 0x12345, to the software
  // counter.
  OS_SetTick(0x123456789ull);
  EXPECT_EQ(SIM_Read<u32>(s_ioreg9, OS_REG_IF), 8u);
  EXPECT_EQ(OSi_TickCounter, 0x12345ull);
  EXPECT_EQ(OS_GetTickLo(), 0x6789);
  // The overflow is pending and the count's bit 15 is clear: one more.
  EXPECT_EQ(OSi_GetTick_noProfile(), 0x23466789u);
  OSi_IrqTimer0();  // the host never raises it; called here by hand
  EXPECT_EQ(OSi_TickCounter, 0x12346ull);
  EXPECT_EQ(OSi_NeedResetTimer, 0);
  EXPECT_EQ(OS_GetTickLo(), 0);
  EXPECT_EQ((void *)OSi_IrqCallbackInfo[8].func, (void *)OSi_CountUpTick) << "registers itself again";
}

TEST(Tick, TimerRegistersAreWrittenAsTheConsoleWould) {
  OS_StartTimer32(1, 0x00010000, 1);
  // A count register holds the complement of its 16-bit part: the high half 1 gives 0xFFFE in
  // timer 2, the low half 0 gives 0xFFFF in timer 1.
  EXPECT_EQ(Count(2), 0xFFFE);
  EXPECT_EQ(Count(1), 0xFFFF);
  EXPECT_EQ(Control(2), 0xC4);
  EXPECT_EQ(Control(1), 0x81);
  OS_StopTimer32(1);
  EXPECT_EQ(Control(2), 0);
  EXPECT_EQ(Control(1), 0);

  OS_StartTimer(3, 0x00FF, 2);
  EXPECT_EQ(Count(3), 0xFF00);
  EXPECT_EQ(Control(3), 0xC2);

  OS_StartTimer48(0, 0x000100020003ull, 3);
  EXPECT_EQ(Count(2), 0xFFFE);
  EXPECT_EQ(Count(1), 0xFFFD);
  EXPECT_EQ(Count(0), 0xFFFC);
  EXPECT_EQ(Control(2), 0xC4);
  EXPECT_EQ(Control(1), 0x84);
  EXPECT_EQ(Control(0), 0x83);

  OS_StartTimer64(0x0004000300020001ull, 0);
  EXPECT_EQ(Count(3), 0xFFFB);
  EXPECT_EQ(Count(0), 0xFFFE);
  EXPECT_EQ(Control(3), 0xC4);
  EXPECT_EQ(Control(1), 0x84);
  EXPECT_EQ(Control(0), 0x80);
  OS_StopTimer64();
  for (u32 n = 0; n < 4; n++) EXPECT_EQ(Control(n), 0);

  OSi_SetTimerReserved(3);
  EXPECT_TRUE(OSi_IsTimerReserved(3));
  OSi_UnsetTimerReserved(3);
  EXPECT_FALSE(OSi_IsTimerReserved(3));
  OS_SpinWait(1000000);  // returns at once
  SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT, 77);
  EXPECT_EQ(OS_GetVBlankCount(), 77u);
}

}  // namespace
}  // namespace os_tick_test
