/*
 * Keeps the interrupt registers as simulated words, records who handles each interrupt bit, and
 * lets threads wait for one. Bits served by a callback slot (DMA, new DMA, timers) go to
 * OSi_IrqCallbackInfo, the rest to OS_IRQTable. OSi_IrqCallback empties a slot, runs its callback,
 * then raises the bit in the check flag that the waits read. Waiting for the V-blank runs a host
 * frame on the calling thread; other waits poll the flag. s_slotFunction shadows the slots and
 * must change with them.
 */
#include "os/os_irq.h"

#include <SDL.h>

#include "base/machine_mem.h"
#include "hw/sim_frame.h"
#include "hw/sim_hw.h"

// The table lives in machine memory, so a reset brings back the handlers of
// the snapshot.
QZ_MACHDATA OSIrqFunction OS_IRQTable[OS_IRQ_TABLE_MAX] = {
    OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy,
    OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy,
    OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy,
    OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy, OS_IrqDummy,
};
QZ_MACHBSS OSIrqCallbackInfo OSi_IrqCallbackInfo[OSi_IRQCALLBACK_NUM];
// The interrupt bit each callback slot reports.
QZ_MACHDATA u32 OSi_IrqCallbackInfoIndex[OSi_IRQCALLBACK_NUM] = {8, 9, 10, 11, 28, 29, 30, 31, 3, 4, 5, 6, 0};
// A handler entered into a callback slot without an argument (a table
// handler given to a DMA or timer bit): it is called as what it is, since a
// call through a pointer of another function type is undefined.
QZ_MACHBSS static OSIrqFunction s_slotFunction[OSi_IRQCALLBACK_NUM];
QZ_MACHBSS OS_ThreadQueue OSi_IrqThreadQueue;
QZ_MACHBSS u32 OSi_IrqStackWarningOffset;

// The registers and the check flag are plain words that any thread may
// change; single atomic operations keep each change whole.
static u32 *Reg32(u32 offset) { return (u32 *)(s_ioreg9 + offset); }
static u16 *Reg16(u32 offset) { return (u16 *)(s_ioreg9 + offset); }

// Like ClearBits, returns the word as it was before the change: or-ing 2 into 5 stores 7 and
// returns 5. The mask functions hand that old value to their callers.
static u32 OrBits(u32 *w, u32 bits) { return __atomic_fetch_or(w, bits, __ATOMIC_ACQ_REL); }
static u32 ClearBits(u32 *w, u32 bits) { return __atomic_fetch_and(w, ~bits, __ATOMIC_ACQ_REL); }
static u32 Load(const u32 *w) { return __atomic_load_n(w, __ATOMIC_ACQUIRE); }

// The callback slot serving interrupt bit `bit`, or -1 for a table entry.
static int CallbackSlot(int bit) {
  // Bit 9 is DMA 1 and gives slot 1, bit 29 gives 4 + 1 = 5, and bit 4 gives 8 + 1 = 9.
  if (bit >= 8 && bit <= 11) return OSi_IRQCALLBACK_NO_DMA0 + bit - 8;
  if (bit >= 28 && bit <= 31) return OSi_IRQCALLBACK_NO_NDMA0 + bit - 28;
  if (bit >= 3 && bit <= 6) return OSi_IRQCALLBACK_NO_TIMER0 + bit - 3;
  return -1;
}

// Interrupt handlers take no argument, callback slots one: a table handler
// entered into a slot is called with the slot's (null) argument, which it
// ignores.
static OSIrqCallback AsCallback(OSIrqFunction f) { return reinterpret_cast<OSIrqCallback>(reinterpret_cast<void (*)()>(f)); }
static OSIrqFunction AsFunction(OSIrqCallback f) { return reinterpret_cast<OSIrqFunction>(reinterpret_cast<void (*)()>(f)); }

// Enters a callback and switches its IE bit on. info.enable remembers whether the bit was on
// before: with IE at 0, entering DMA 1 stores 0, so OSi_IrqCallback switches bit 9 off again after
// the call. Timers pass enableAlways and keep their bit on.
static void EnterCallback(int slot, int bit, OSIrqCallback callback, void *arg, bool enableAlways) {
  u16 ime = OS_DisableIrq();
  OSIrqCallbackInfo &info = OSi_IrqCallbackInfo[slot];
  info.func = callback;
  info.arg = arg;
  // Drops a handler left by OS_SetIrqFunction, which would otherwise stay paired with a callback
  // it does not belong to.
  s_slotFunction[slot] = nullptr;
  u32 old = OS_EnableIrqMask(1u << bit);
  info.enable = enableAlways ? 1 : (old >> bit) & 1;
  OS_RestoreIrq(ime);
}

static void HostFrame() {
  SIM_PreRenderVBlank();
  SIM_Render(nullptr);
  SIM_PostRenderVBlank();
}

extern "C" {

void OS_InitIrqTable(void) { OS_InitThreadQueue(&OSi_IrqThreadQueue); }

// Enters one handler for every bit set in the mask. IE is left alone, and enable is 1 so that
// OSi_IrqCallback does not switch the bit off.
void OS_SetIrqFunction(OSIrqMask mask, OSIrqFunction handler) {
  u16 ime = OS_DisableIrq();
  for (int bit = 0; bit < 32; bit++) {
    if (!(mask & (1u << bit))) continue;
    int slot = CallbackSlot(bit);
    if (slot >= 0) {
      OSIrqCallbackInfo &info = OSi_IrqCallbackInfo[slot];
      info.func = AsCallback(handler);
      info.arg = nullptr;
      info.enable = 1;
      s_slotFunction[slot] = handler;
    } else {
      OS_IRQTable[bit] = handler;
    }
  }
  OS_RestoreIrq(ime);
}

OSIrqFunction OS_GetIrqFunction(OSIrqMask mask) {
  if (!mask) return nullptr;
  // The lowest set bit decides: mask 0x18 asks for bit 3, slot 8. A zero mask has returned
  // already, since __builtin_ctz is undefined for it.
  int bit = __builtin_ctz(mask);
  int slot = CallbackSlot(bit);
  return slot >= 0 ? AsFunction(OSi_IrqCallbackInfo[slot].func) : OS_IRQTable[bit];
}

void OSi_EnterDmaCallback(u32 dmaNo, OSIrqCallback callback, void *arg) {
  if (dmaNo < 4) EnterCallback(OSi_IRQCALLBACK_NO_DMA0 + dmaNo, 8 + dmaNo, callback, arg, false);
}

void OSi_EnterNDmaCallback(u32 dmaNo, OSIrqCallback callback, void *arg) {
  OSi_EnterNDmaCallback_ltdmain(dmaNo, callback, arg);
}

void OSi_EnterNDmaCallback_ltdmain(u32 dmaNo, OSIrqCallback callback, void *arg) {
  if (dmaNo < 4) EnterCallback(OSi_IRQCALLBACK_NO_NDMA0 + dmaNo, 28 + dmaNo, callback, arg, false);
}

void OSi_EnterTimerCallback(u32 timerNo, OSIrqCallback callback, void *arg) {
  if (timerNo < 4) EnterCallback(OSi_IRQCALLBACK_NO_TIMER0 + timerNo, 3 + timerNo, callback, arg, true);
}

void OSi_EnterTimerFunction(u32 timerNo, OSIrqFunction function) {
  if (timerNo >= 4) return;
  OSi_EnterTimerCallback(timerNo, AsCallback(function), nullptr);
  // Must follow the call above, because EnterCallback clears this entry.
  s_slotFunction[OSi_IRQCALLBACK_NO_TIMER0 + timerNo] = function;
}

OSIrqMask OS_SetIrqMask(OSIrqMask mask) {
  u16 ime = OS_DisableIrq();
  u32 old = __atomic_exchange_n(Reg32(OS_REG_IE), mask, __ATOMIC_ACQ_REL);
  OS_RestoreIrq(ime);
  return old;
}

OSIrqMask OS_EnableIrqMask(OSIrqMask mask) {
  u16 ime = OS_DisableIrq();
  u32 old = OrBits(Reg32(OS_REG_IE), mask);
  OS_RestoreIrq(ime);
  return old;
}

OSIrqMask OS_DisableIrqMask(OSIrqMask mask) {
  u16 ime = OS_DisableIrq();
  u32 old = ClearBits(Reg32(OS_REG_IE), mask);
  OS_RestoreIrq(ime);
  return old;
}

OSIrqMask OS_ResetRequestIrqMask(OSIrqMask mask) {
  u16 ime = OS_DisableIrq();
  u32 old = __atomic_exchange_n(Reg32(OS_REG_IF), mask, __ATOMIC_ACQ_REL);
  OS_RestoreIrq(ime);
  return old;
}

// Returns the previous IME for OS_RestoreIrq, so pairs nest: an inner pair reads 0 and writes 0
// back, and only the outermost brings the 1 back.
u16 OS_DisableIrq(void) { return __atomic_exchange_n(Reg16(OS_REG_IME), (u16)0, __ATOMIC_ACQ_REL); }
u16 OS_RestoreIrq(u16 enable) { return __atomic_exchange_n(Reg16(OS_REG_IME), enable, __ATOMIC_ACQ_REL); }
u16 OS_EnableIrq(void) { return 1; }

void OS_SetIrqCheckFlag(OSIrqMask bits) { OrBits(&s_HW_INTR_CHECK_BUF, bits); }
void OS_ClearIrqCheckFlag(OSIrqMask bits) { ClearBits(&s_HW_INTR_CHECK_BUF, bits); }
OSIrqMask OS_GetIrqCheckFlag(void) { return Load(&s_HW_INTR_CHECK_BUF); }

int OS_WaitIrq(int clear, OSIrqMask mask) {
  OS_DisableInterrupts();
  if (clear) OS_ClearIrqCheckFlag(mask);
  // The frame runs whatever the check flag holds, and other bits in the mask are not waited for.
  if (mask & OS_IE_V_BLANK) {
    HostFrame();
    return 0;
  }
  // Nothing wakes this queue: each sleep's end polls the flag.
  while (!(OS_GetIrqCheckFlag() & mask)) OS_SleepThread(&OSi_IrqThreadQueue);
  return 0;
}

void OS_WaitAnyIrq(void) { HostFrame(); }

void OS_WaitInterrupt(int clear, OSIrqMask mask) {
  OS_DisableInterrupts();
  OS_EnableIrq();
  if (clear) OS_ClearIrqCheckFlag(mask);
  // Skips the frame if a wanted flag is already up. After the frame the loop below still tests the
  // flag, so this wait, unlike OS_WaitIrq, returns only once one of the mask's bits is set.
  if ((mask & OS_IE_V_BLANK) && !(OS_GetIrqCheckFlag() & mask)) HostFrame();
  // A source the host never raises: poll gently rather than spin.
  while (!(OS_GetIrqCheckFlag() & mask)) SDL_Delay(1);
  OS_ClearIrqCheckFlag(mask);
  __atomic_store_n(Reg16(OS_REG_IME), (u16)1, __ATOMIC_RELEASE);
}

void OS_WaitVBlankIntr(void) { OS_WaitIrq(1, OS_IE_V_BLANK); }

void OS_IrqHandler(void) {}
void OS_IrqHandler_ThreadSwitch(void) {}
void OS_IrqDummy(void) {}

void OSi_IrqCallback(int slot) {
  if (slot < 0 || slot >= (int)OSi_IRQCALLBACK_NUM) return;
  OSIrqCallbackInfo &info = OSi_IrqCallbackInfo[slot];
  OSIrqCallback f = info.func;
  OSIrqFunction plain = s_slotFunction[slot];
  // The slot is emptied before the call so that the callback can enter itself or another one;
  // clearing afterwards would wipe that new entry.
  info.func = nullptr;
  s_slotFunction[slot] = nullptr;
  if (f && plain && AsCallback(plain) == f) plain();
  else if (f) f(info.arg);
  u32 bit = 1u << (OSi_IrqCallbackInfoIndex[slot] & 31);
  OS_SetIrqCheckFlag(bit);
  // enable is read after the call: a callback that entered a new one found its IE bit still on, so
  // enable is now 1 and the bit stays on for it.
  if (!info.enable) OS_DisableIrqMask(bit);
}

void OSi_IrqDma0(void) { OSi_IrqCallback(0); }
void OSi_IrqDma1(void) { OSi_IrqCallback(1); }
void OSi_IrqDma2(void) { OSi_IrqCallback(2); }
void OSi_IrqDma3(void) { OSi_IrqCallback(3); }
void OSi_IrqTimer0(void) { OSi_IrqCallback(8); }
void OSi_IrqTimer1(void) { OSi_IrqCallback(9); }
void OSi_IrqTimer2(void) { OSi_IrqCallback(10); }
void OSi_IrqTimer3(void) { OSi_IrqCallback(11); }
void OSi_IrqNDma0(void) { OSi_IrqCallback(4); }
void OSi_IrqNDma1(void) { OSi_IrqCallback(5); }
void OSi_IrqNDma2(void) { OSi_IrqCallback(6); }
void OSi_IrqNDma3(void) { OSi_IrqCallback(7); }

void OS_SetIrqStackChecker(void) {}
void OS_SetIrqStackWarningOffset(u32 offset) { OSi_IrqStackWarningOffset = offset; }
int OS_GetIrqStackStatus(void) { return 0; }

}  // extern "C"
