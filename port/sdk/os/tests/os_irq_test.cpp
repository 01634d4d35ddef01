/*
 * Checks the interrupt layer against simulated registers: where handlers are stored, how masks are
 * changed and what the wait calls do. A wait for V-blank that finds its bit missing runs a host
 * frame, which calls the H-blank handler, then the V-blank handler, and sets the check flag; waits
 * for other sources poll that flag until another thread sets it. Handlers log into sCalls and
 * callbacks count in sCallbackCalls, and the fixture resets both along with the tables and
 * registers.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "os/os_irq.h"
#include "hw/sim_hw.h"
#include "testsupport/wait.h"

namespace {

std::string sCalls;
int sCallbackCalls;
void *sCallbackArg;

void VBlank() { sCalls += "V"; }
void HBlank() { sCalls += "H"; }
void Other() {}
void Callback(void *arg) {
  sCallbackCalls++;
  sCallbackArg = arg;
}

u32 Reg32(u32 offset) { return SIM_Read<u32>(s_ioreg9, offset); }
u16 Reg16(u32 offset) { return SIM_Read<u16>(s_ioreg9, offset); }
// The fixture does not reset this counter, so cases compare it with a value read at their start.
u32 VBlankCount() { return SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT); }

class Irq : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tables and registers are process-wide and would carry over from the previous case. They are
    // cleared before OS_InitIrqTable so that its own settings survive.
    for (OSIrqFunction &f : OS_IRQTable) f = OS_IrqDummy;
    for (OSIrqCallbackInfo &i : OSi_IrqCallbackInfo) i = {};
    SIM_Write<u32>(s_ioreg9, OS_REG_IE, 0);
    SIM_Write<u32>(s_ioreg9, OS_REG_IF, 0);
    s_HW_INTR_CHECK_BUF = 0;
    sCalls.clear();
    sCallbackCalls = 0;
    OS_InitIrqTable();
  }
};

TEST_F(Irq, EachVBlankWaitRunsExactlyOneHostFrame) {
  OS_SetIrqFunction(OS_IE_V_BLANK, VBlank);
  OS_SetIrqFunction(OS_IE_H_BLANK, HBlank);
  u32 frames = VBlankCount();
  OS_WaitIrq(1, OS_IE_V_BLANK);
  OS_WaitIrq(1, OS_IE_V_BLANK);
  EXPECT_EQ(sCalls, "HVHV");
  EXPECT_EQ(VBlankCount(), frames + 2);
  // OS_WaitIrq leaves the awaited bit set, whereas OS_WaitInterrupt in the next case uses it up.
  EXPECT_EQ(OS_GetIrqCheckFlag() & OS_IE_V_BLANK, OS_IE_V_BLANK);
  OS_WaitVBlankIntr();
  EXPECT_EQ(VBlankCount(), frames + 3);
  OS_WaitAnyIrq();
  EXPECT_EQ(VBlankCount(), frames + 4);
}

TEST_F(Irq, WaitInterruptRunsAFrameOnlyWhenTheBitIsMissing) {
  OS_SetIrqFunction(OS_IE_V_BLANK, VBlank);
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
  // With 0 as first argument an already set bit satisfies the wait, so no frame runs and no
  // handler is called.
  OS_WaitInterrupt(0, OS_IE_V_BLANK);
  EXPECT_EQ(sCalls, "");
  EXPECT_EQ(OS_GetIrqCheckFlag(), 0u);
  EXPECT_EQ(Reg16(OS_REG_IME), 1);
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
  OS_WaitInterrupt(1, OS_IE_V_BLANK);  // the clear empties bit 0 first
  EXPECT_EQ(sCalls, "V");
  EXPECT_EQ(OS_GetIrqCheckFlag(), 0u);
}

// Raises `bit` once the wait has cleared it, so that the wait has to poll.
std::thread RaiseAfterTheClear(u32 bit) {
  // Set before the thread starts, so the zero it looks for can come only from the wait's own
  // clear. Without this the thread could set the bit too early, the wait would clear it, and
  // nothing would set it again.
  OS_SetIrqCheckFlag(bit);
  return std::thread([bit] {
    WaitUntil([bit] { return (OS_GetIrqCheckFlag() & bit) == 0; });
    OS_SetIrqCheckFlag(bit);
  });
}

TEST_F(Irq, WaitsForOtherSourcesPollTheCheckFlag) {
  std::thread raiser = RaiseAfterTheClear(OS_IE_V_COUNT);
  OS_WaitIrq(1, OS_IE_V_COUNT);
  raiser.join();
  EXPECT_EQ(OS_GetIrqCheckFlag(), OS_IE_V_COUNT);
  std::thread raiser2 = RaiseAfterTheClear(OS_IE_TIMER2);
  OS_WaitInterrupt(1, OS_IE_TIMER2);
  raiser2.join();
  // The timer bit was consumed by the second wait; the V-count bit is left from the first.
  EXPECT_EQ(OS_GetIrqCheckFlag(), OS_IE_V_COUNT);
  EXPECT_EQ(sCalls, "");
}

TEST_F(Irq, HandlersGoToCallbackSlotsOrTheTable) {
  struct Case {
    u32 bit;
    int slot;  // -1: the table
  };
  // Bits 8 to 11 map to slots 0 to 3, 28 to 31 to slots 4 to 7, and 3 to 6 to slots 8 to 11; the
  // ends of these ranges are tried, plus neighbours that belong in the table. The first element
  // names its type so that the list's type can be deduced.
  for (Case c : {Case{3, 8}, {6, 11}, {8, 0}, {11, 3}, {28, 4}, {31, 7}, {0, -1}, {2, -1}, {7, -1}, {18, -1}}) {
    SCOPED_TRACE(c.bit);
    OS_SetIrqFunction(1u << c.bit, Other);
    EXPECT_EQ(OS_GetIrqFunction(1u << c.bit), Other);
    if (c.slot >= 0) {
      EXPECT_EQ((void *)OSi_IrqCallbackInfo[c.slot].func, (void *)Other);
      EXPECT_EQ(OSi_IrqCallbackInfo[c.slot].enable, 1u);
      EXPECT_EQ(OS_IRQTable[c.bit], OS_IrqDummy);
    } else {
      EXPECT_EQ(OS_IRQTable[c.bit], Other);
    }
  }
  EXPECT_EQ(OS_GetIrqFunction(0), nullptr);
  // The lowest set bit decides.
  OS_SetIrqFunction(OS_IE_H_BLANK, HBlank);
  // V-count still has Other from the loop, so getting HBlank shows that the lower bit won.
  EXPECT_EQ(OS_GetIrqFunction(OS_IE_H_BLANK | OS_IE_V_COUNT), HBlank);
}

TEST_F(Irq, RegistersSitAtTheConsoleOffsets) {
  EXPECT_EQ(OS_SetIrqMask(0x12), 0u);
  EXPECT_EQ(Reg32(OS_REG_IE), 0x12u);
  // The mask calls return the value before the change: 0x12 becomes 0x112 here, and dropping 0x2
  // then leaves 0x110.
  EXPECT_EQ(OS_EnableIrqMask(0x100), 0x12u);
  EXPECT_EQ(OS_DisableIrqMask(0x2), 0x112u);
  EXPECT_EQ(Reg32(OS_REG_IE), 0x110u);
  EXPECT_EQ(OS_ResetRequestIrqMask(8), 0u);
  // The simulated register is plain memory: the written 8 stays readable, where the console would
  // take it as an acknowledgement.
  EXPECT_EQ(Reg32(OS_REG_IF), 8u);
  OS_RestoreIrq(1);
  EXPECT_EQ(OS_DisableIrq(), 1);
  EXPECT_EQ(Reg16(OS_REG_IME), 0);
  EXPECT_EQ(OS_RestoreIrq(1), 0);
  EXPECT_EQ(Reg16(OS_REG_IME), 1);
  EXPECT_EQ(OS_EnableIrq(), 1);
  OS_SetIrqCheckFlag(0x5);
  OS_ClearIrqCheckFlag(0x1);
  EXPECT_EQ(s_HW_INTR_CHECK_BUF, 0x4u);
}

TEST_F(Irq, CallbacksRunOnceAndReportTheirBit) {
  int arg;
  OSi_EnterDmaCallback(1, Callback, &arg);  // IE bit 9 was off
  EXPECT_EQ(Reg32(OS_REG_IE), 1u << 9);
  // The slot's enable field records whether the IE bit was already on, and the handler puts the
  // bit back to that state after the callback.
  EXPECT_EQ(OSi_IrqCallbackInfo[1].enable, 0u);
  OSi_IrqDma1();
  OSi_IrqDma1();  // the handler was cleared by the first call
  EXPECT_EQ(sCallbackCalls, 1);
  EXPECT_EQ(sCallbackArg, &arg);
  EXPECT_EQ(OS_GetIrqCheckFlag(), 1u << 9);
  EXPECT_EQ(Reg32(OS_REG_IE), 0u) << "the bit was off before, so it goes off again";

  OS_EnableIrqMask(1u << 29);
  OSi_EnterNDmaCallback(1, Callback, nullptr);
  EXPECT_EQ(OSi_IrqCallbackInfo[5].enable, 1u);
  OSi_IrqNDma1();
  EXPECT_EQ(Reg32(OS_REG_IE), 1u << 29);

  OSi_EnterTimerCallback(2, Callback, nullptr);
  // Timer slots record 1 even though IE bit 5 was off here, unlike the DMA slot above.
  EXPECT_EQ(OSi_IrqCallbackInfo[10].enable, 1u);
  OSi_IrqTimer2();
  EXPECT_EQ(sCallbackCalls, 3);
  EXPECT_EQ(OS_GetIrqCheckFlag(), (1u << 9) | (1u << 29) | (1u << 5));
  OSi_EnterDmaCallback(4, Callback, nullptr);  // no such channel: nothing
  EXPECT_EQ(OS_GetIrqStackStatus(), 0);
}

}  // namespace
