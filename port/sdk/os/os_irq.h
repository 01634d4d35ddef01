// Interrupts and the vertical-blank wait. The host has no interrupt
// controller: IME, IE and IF are plain words in the simulated I/O block,
// handlers sit in a table, and the only interrupt raised is the V-blank,
// once per host frame, on the thread that waits for it.
#pragma once
#include "os/os_thread.h"

typedef void (*OSIrqFunction)(void);
typedef void (*OSIrqCallback)(void *arg);
typedef u32 OSIrqMask;

enum : u32 {
  // Interrupt bits.
  OS_IE_V_BLANK = 1u << 0,
  OS_IE_H_BLANK = 1u << 1,
  OS_IE_V_COUNT = 1u << 2,
  OS_IE_TIMER0 = 1u << 3,
  OS_IE_TIMER1 = 1u << 4,
  OS_IE_TIMER2 = 1u << 5,
  OS_IE_TIMER3 = 1u << 6,
  OS_IE_DMA0 = 1u << 8,
  OS_IE_DMA3 = 1u << 11,
  OS_IE_SPFIFO_SEND = 1u << 17,
  OS_IE_SPFIFO_RECV = 1u << 18,
  OS_IE_NDMA0 = 1u << 28,
  OS_IE_NDMA3 = 1u << 31,

  OS_IRQ_TABLE_MAX = 32,
  OSi_IRQCALLBACK_NUM = 13,   // DMA 0-3, new DMA 0-3, timers 0-3, one spare
  OSi_IRQCALLBACK_NO_DMA0 = 0,
  OSi_IRQCALLBACK_NO_NDMA0 = 4,
  OSi_IRQCALLBACK_NO_TIMER0 = 8,

  // Register offsets in s_ioreg9.
  OS_REG_IME = 0x208,  // u16
  OS_REG_IE = 0x210,   // u32
  OS_REG_IF = 0x214,   // u32
};

struct OSIrqCallbackInfo {
  OSIrqCallback func;
  u32 enable;   // whether the IE bit was already on when the callback was entered
  void *arg;
};

extern "C" {
extern OSIrqFunction OS_IRQTable[OS_IRQ_TABLE_MAX];
extern OSIrqCallbackInfo OSi_IrqCallbackInfo[OSi_IRQCALLBACK_NUM];
extern u32 OSi_IrqCallbackInfoIndex[OSi_IRQCALLBACK_NUM];
extern OS_ThreadQueue OSi_IrqThreadQueue;
extern u32 OSi_IrqStackWarningOffset;

void OS_InitIrqTable(void);
void OS_SetIrqFunction(OSIrqMask mask, OSIrqFunction handler);
OSIrqFunction OS_GetIrqFunction(OSIrqMask mask);
void OSi_EnterDmaCallback(u32 dmaNo, OSIrqCallback callback, void *arg);
void OSi_EnterNDmaCallback(u32 dmaNo, OSIrqCallback callback, void *arg);
void OSi_EnterNDmaCallback_ltdmain(u32 dmaNo, OSIrqCallback callback, void *arg);
void OSi_EnterTimerCallback(u32 timerNo, OSIrqCallback callback, void *arg);
// A handler without an argument entered as timer `timerNo`'s callback.
void OSi_EnterTimerFunction(u32 timerNo, OSIrqFunction function);

OSIrqMask OS_SetIrqMask(OSIrqMask mask);
OSIrqMask OS_EnableIrqMask(OSIrqMask mask);
OSIrqMask OS_DisableIrqMask(OSIrqMask mask);
OSIrqMask OS_ResetRequestIrqMask(OSIrqMask mask);
u16 OS_DisableIrq(void);
u16 OS_RestoreIrq(u16 enable);
u16 OS_EnableIrq(void);

void OS_SetIrqCheckFlag(OSIrqMask bits);
void OS_ClearIrqCheckFlag(OSIrqMask bits);
OSIrqMask OS_GetIrqCheckFlag(void);

// The frame wait: a mask with bit 0 runs exactly one host frame on the
// calling thread. Returns 0.
int OS_WaitIrq(int clear, OSIrqMask mask);
void OS_WaitAnyIrq(void);
void OS_WaitInterrupt(int clear, OSIrqMask mask);
void OS_WaitVBlankIntr(void);

void OS_IrqHandler(void);
void OS_IrqHandler_ThreadSwitch(void);
void OS_IrqDummy(void);
void OSi_IrqCallback(int slot);
void OSi_IrqDma0(void);
void OSi_IrqDma1(void);
void OSi_IrqDma2(void);
void OSi_IrqDma3(void);
void OSi_IrqTimer0(void);
void OSi_IrqTimer1(void);
void OSi_IrqTimer2(void);
void OSi_IrqTimer3(void);
void OSi_IrqNDma0(void);
void OSi_IrqNDma1(void);
void OSi_IrqNDma2(void);
void OSi_IrqNDma3(void);

void OS_SetIrqStackChecker(void);
void OS_SetIrqStackWarningOffset(u32 offset);
// The interrupt stack is not simulated: always 0 (intact).
int OS_GetIrqStackStatus(void);
}
