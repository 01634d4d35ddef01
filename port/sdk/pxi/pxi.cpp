/*
 * Carries tagged words between the game side and the second side in two ways. The send calls put a
 * heap message on a host ring and wake the thread that serves it, while the register-level path
 * moves single 32-bit words through simulated FIFO registers. Receivers are found in one callback
 * table per side, each mirrored by a ready word with one bit per tag. PXI_InitFifo has to come
 * before game-side callbacks are set, because its first run clears them.
 */
#include "pxi/pxi.h"

#include <cstdlib>

#include "base/machine_mem.h"
#include "os/os_irq.h"
#include "hw/sim_hw.h"
#include "hw/sim_pxi.h"

// Machine memory: a reset brings back the callbacks of the snapshot.
QZ_MACHBSS PXIFifoCallback FifoRecvCallbackTable[PXI_MAX_FIFO_TAG];
QZ_MACHBSS PXIFifoCallback FifoRecvCallbackTable7[PXI_MAX_FIFO_TAG];
// Set by the first PXI_InitFifo. Later calls see it and leave the registered callbacks alone.
QZ_MACHBSS u32 FifoCtrlInit;
QZ_MACHBSS u32 PXIi_RecvFifoReg;

enum : int { SYNC_POLLS = 1000, SYNC_PASSES = 4 };

static u32 *ReadyWord(u32 proc) {
  return (u32 *)(s_HW_MAIN_MEM_SYSTEM + (proc == PXI_PROC_ARM9 ? SIM_SYS_PXI_READY9 : SIM_SYS_PXI_READY7));
}
static u16 *FifoCnt() { return (u16 *)(s_ioreg9 + PXI_REG_FIFO_CNT); }
static u16 *SyncReg() { return (u16 *)(s_ioreg9 + PXI_REG_SYNC); }

// The bound protects both the table and the shift. The callback is stored before its ready bit is
// set, so a side that sees the bit finds the callback in place. Tag 18 owns bit 0x40000.
static void SetCallback(PXIFifoCallback *table, u32 proc, PXIFifoTag tag, PXIFifoCallback callback) {
  if (tag >= PXI_MAX_FIFO_TAG) return;
  OSIntrMode e = OS_DisableInterrupts();
  __atomic_store_n(&table[tag], callback, __ATOMIC_RELEASE);
  if (callback) __atomic_fetch_or(ReadyWord(proc), 1u << tag, __ATOMIC_ACQ_REL);
  else __atomic_fetch_and(ReadyWord(proc), ~(1u << tag), __ATOMIC_ACQ_REL);
  OS_RestoreInterrupts(e);
}

// The host's second side never answers, so this gives up after its polls.
static void SyncWithOtherSide() {
  // Each pass echoes the incoming low four bits into bits 8 to 11 and waits for them to change. If
  // they stay 0, the first pass writes 0, counts 1000 polls and returns.
  int passes = 0;
  for (;;) {
    u16 v = *SyncReg() & 0xF;
    *SyncReg() = (u16)((*SyncReg() & ~0xF00) | (v << 8));
    if (v == 0 && passes > SYNC_PASSES) return;
    int n = 0;
    while (n < SYNC_POLLS && (*SyncReg() & 0xF) == v) n++;
    if (n == SYNC_POLLS) return;
    passes++;
  }
}

// Writing 1 to the error bit acknowledges the error, which clears it.
static void AcknowledgeError(u16 *cnt) { *cnt = (u16)((*cnt & ~PXI_CNT_ERROR) | PXI_CNT_ENABLE); }

// A 0 does not prove delivery: a tag out of range, a failed allocation and a missing ring give it
// too. Once the write succeeds the message belongs to the ring and must not be touched here.
static s32 Send(SIM_Queue *queue, void (*post)(void), PXIFifoTag tag, u64 data, int err) {
  if (tag >= PXI_MAX_FIFO_TAG) return 0;
  SIM_PxiMessage *m = (SIM_PxiMessage *)std::malloc(sizeof(SIM_PxiMessage));
  if (!m) return 0;
  m->tag = tag;
  m->err = err ? 1 : 0;
  m->data = data;
  // No link yet: nothing to lose. A full ring answers -1 so that the caller
  // can retry or give up.
  if (!queue) {
    std::free(m);
    return 0;
  }
  if (SIM_queue_write(queue, m) != 0) {
    std::free(m);
    return -1;
  }
  // Wakes the serving thread after the write, so it finds the message there.
  post();
  return 0;
}

extern "C" {

void PXI_Init(void) { PXI_InitFifo(); }

void PXI_InitFifo(void) {
  OSIntrMode e = OS_DisableInterrupts();
  if (FifoCtrlInit) {
    OS_RestoreInterrupts(e);
    return;
  }
  FifoCtrlInit = 1;
  __atomic_store_n(ReadyWord(PXI_PROC_ARM9), 0u, __ATOMIC_RELEASE);
  for (PXIFifoCallback &cb : FifoRecvCallbackTable) __atomic_store_n(&cb, (PXIFifoCallback) nullptr, __ATOMIC_RELEASE);
  *FifoCnt() = 0xC408;
  // Drops a request left from earlier before the handler is enabled, and the table is already
  // empty by then, so no stale callback can run.
  OS_ResetRequestIrqMask(OS_IE_SPFIFO_RECV);
  OS_SetIrqFunction(OS_IE_SPFIFO_RECV, PXIi_HandlerRecvFifoNotEmpty);
  OS_EnableIrqMask(OS_IE_SPFIFO_RECV);
  SyncWithOtherSide();
  OS_RestoreInterrupts(e);
}

void PXI_SetFifoRecvCallback(PXIFifoTag tag, PXIFifoCallback callback) {
  SetCallback(FifoRecvCallbackTable, PXI_PROC_ARM9, tag, callback);
}

void PXI_SetFifoRecvCallback7(PXIFifoTag tag, PXIFifoCallback callback) {
  SetCallback(FifoRecvCallbackTable7, PXI_PROC_ARM7, tag, callback);
}

// Out-of-range tags answer 0, as a shift by 32 or more is undefined.
int PXI_IsCallbackReady(PXIFifoTag tag, u32 proc) {
  if (tag >= PXI_MAX_FIFO_TAG || proc > PXI_PROC_ARM7) return 0;
  return (__atomic_load_n(ReadyWord(proc), __ATOMIC_ACQUIRE) >> tag) & 1;
}

// Null means either that nobody registered or that the tag is out of range.
PXIFifoCallback PXI_WIN_GetCallback(PXIFifoTag tag) {
  if (tag >= PXI_MAX_FIFO_TAG) return nullptr;
  return __atomic_load_n(&FifoRecvCallbackTable[tag], __ATOMIC_ACQUIRE);
}

s32 PXI_SendWordByFifo(PXIFifoTag tag, u64 data, int err) {
  return Send(pxiQueuePtr, SIM_PostPxiThread, tag, data, err);
}

s32 PXI_SendWordByFifo7(PXIFifoTag tag, u64 data, int err) {
  return Send(pxi7to9QueuePtr, SIM_PostPxi7to9Thread, tag, data, err);
}

void PXI_SetFifoSendCallback(void (*handler)(void)) {
  OSIntrMode e = OS_DisableInterrupts();
  OS_SetIrqFunction(OS_IE_SPFIFO_SEND, handler);
  OS_EnableIrqMask(OS_IE_SPFIFO_SEND);
  *FifoCnt() |= PXI_CNT_SEND_IRQ;
  OS_RestoreInterrupts(e);
}

// Runs until the FIFO is empty. A word holds the tag in bits 0 to 4, the error flag in bit 5 and
// 26 bits of data above: 0x48D32 is tag 18, error 1, data 0x1234. A receive error was acknowledged
// by the read, so the loop can carry on.
void PXIi_HandlerRecvFifoNotEmpty(void) {
  for (;;) {
    u32 word;
    s32 r = PXIi_GetFromFifo(&word);
    if (r == (s32)PXI_FIFO_FAIL_RECV_EMPTY) return;
    if (r == (s32)PXI_FIFO_FAIL_RECV_ERR) continue;
    u32 tag = word & 0x1F;
    if (tag == 0) continue;
    u32 errBit = (word >> 5) & 1;
    // Only a word without the error bit is sent back, otherwise two sides lacking a receiver would
    // return it to each other for ever.
    if (PXIFifoCallback cb = PXI_WIN_GetCallback(tag)) cb(tag, word >> 6, (int)errBit);
    else if (!errBit) PXIi_SetToFifo(word | 0x20);  // nobody receives this tag
  }
}

// An error is reported ahead of any waiting word, which stays for the next call. The output is
// written on success alone.
s32 PXIi_GetFromFifo(u32 *word) {
  u16 *cnt = FifoCnt();
  if (*cnt & PXI_CNT_ERROR) {
    AcknowledgeError(cnt);
    return (s32)PXI_FIFO_FAIL_RECV_ERR;
  }
  OSIntrMode e = OS_DisableInterrupts();
  if (*cnt & PXI_CNT_RECV_EMPTY) {
    OS_RestoreInterrupts(e);
    return (s32)PXI_FIFO_FAIL_RECV_EMPTY;
  }
  *word = PXIi_RecvFifoReg;
  // The host's receive FIFO holds this one word.
  *cnt |= PXI_CNT_RECV_EMPTY;
  OS_RestoreInterrupts(e);
  return (s32)PXI_FIFO_SUCCESS;
}

// A pending error is acknowledged but this word is not sent, so the caller has to try again.
s32 PXIi_SetToFifo(u32 word) {
  u16 *cnt = FifoCnt();
  if (*cnt & PXI_CNT_ERROR) {
    AcknowledgeError(cnt);
    return (s32)PXI_FIFO_FAIL_SEND_ERR;
  }
  OSIntrMode e = OS_DisableInterrupts();
  if (*cnt & PXI_CNT_SEND_FULL) {
    OS_RestoreInterrupts(e);
    return (s32)PXI_FIFO_FAIL_SEND_FULL;
  }
  SIM_Write<u32>(s_ioreg9, PXI_REG_SEND, word);
  OS_RestoreInterrupts(e);
  return (s32)PXI_FIFO_SUCCESS;
}

}  // extern "C"
