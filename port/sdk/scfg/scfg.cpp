/*
 * Reads the fuse data and bonding option by sending a request word to the second processor, one
 * read at a time. StartRead claims sBusy and stores the callback, SCFGi_CommonCallback takes the
 * reply words, and Finish runs the callback and frees sBusy. The synchronous reads go the same way
 * with SCFGi_Sync as callback and a record on the stack that WaitReply watches. SCFG_Init must
 * come first, since it registers the reply handler.
 */
#include "scfg/scfg.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "os/os_reset.h"
#include "os/os_thread.h"
#include "pxi/pxi.h"
#include "pxi/pxi_wait.h"
#include "hw/sim_hw.h"

QZ_MACHBSS u8 SCFGi_PortRegs[SCFG_PORT_REG_SIZE];

// The read in progress.
QZ_MACHBSS static u32 sBusy;
// Whoever exchanges this for null owns the end of the read, which settles a race between a reply
// and a timeout.
QZ_MACHBSS static SCFGCallback sCallback;
QZ_MACHBSS static void *sCallbackArg;
QZ_MACHBSS static u64 sFuse;
// Bit n is set once part n has arrived, so a repeated part is not counted twice.
QZ_MACHBSS static u32 sFuseParts;

enum : u32 { SCFG_FUSE_ALL_PARTS = 0xF };

static BOOL StartRead(u32 command, SCFGCallback callback, void *arg) {
  OSIntrMode e = OS_DisableInterrupts();
  if (__atomic_exchange_n(&sBusy, 1u, __ATOMIC_ACQ_REL)) {
    OS_RestoreInterrupts(e);
    return FALSE;
  }
  // The argument is stored before the callback is published, and the fuse state is cleared before
  // the request goes out, so an early reply finds everything ready.
  sCallbackArg = arg;
  __atomic_store_n(&sCallback, callback, __ATOMIC_RELEASE);
  if (command == SCFG_PXI_COMMAND_READ_FUSE) {
    sFuse = 0;
    sFuseParts = 0;
  }
  OS_RestoreInterrupts(e);
  SCFGi_SendPxiData(command, 0, 0);
  return TRUE;
}

// Calls the pending callback once and ends the read.
static void Finish(u64 value) {
  void *arg = sCallbackArg;
  SCFGCallback callback = __atomic_exchange_n(&sCallback, (SCFGCallback) nullptr, __ATOMIC_ACQ_REL);
  if (callback) callback(value, arg);
  // Cleared only after the callback returns, so a read started from inside the callback gets
  // FALSE.
  __atomic_store_n(&sBusy, 0u, __ATOMIC_RELEASE);
}

static BOOL RecordDone(void *record) {
  return __atomic_load_n(&((SCFGiSyncRecord *)record)->done, __ATOMIC_ACQUIRE) != 0;
}

// Waits for a synchronous read's reply. Nothing on the host answers, so the
// wait gives up after about a second: the read is dropped before the
// record on the caller's stack goes away.
static BOOL WaitReply(SCFGiSyncRecord *record, const char *what) {
  if (PXIi_PortWaitUntil(RecordDone, record, PXI_PORT_WAIT_MS)) return TRUE;
  // Taking the callback back means no reply can write to the record any more, so the caller may
  // return.
  if (__atomic_exchange_n(&sCallback, (SCFGCallback) nullptr, __ATOMIC_ACQ_REL)) {
    __atomic_store_n(&sBusy, 0u, __ATOMIC_RELEASE);
    std::fprintf(stderr, "scfg: no answer from the second processor to the %s read\n", what);
    return FALSE;
  }
  // The reply is being delivered right now.
  while (!RecordDone(record)) {
  }
  return TRUE;
}

extern "C" {

void SCFG_Init(void) {
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_SCFG, SCFGi_CommonCallback);
  __atomic_store_n(&sBusy, 0u, __ATOMIC_RELEASE);
}

u32 SCFG_GetCpuSpeed(void) { return SIM_Read<u16>(SCFGi_PortRegs, SCFG_REG_CLK) & 1u; }

void SCFG_SetCpuSpeed(u32 speed) {
  OSIntrMode e = OS_DisableInterrupts();
  if (speed != SCFG_GetCpuSpeed()) SCFGi_SwitchCpuSpeed(speed);
  OS_RestoreInterrupts(e);
}

// The host's processor has one speed.
void SCFGi_SwitchCpuSpeed(u32) {}

BOOL SCFG_IsDmacFixed(void) { return SIM_Read<u32>(SCFGi_PortRegs, SCFG_REG_EXT) & 1u; }

BOOL SCFG_ReadFuseDataAsync(SCFGCallback callback, void *arg) {
  return StartRead(SCFG_PXI_COMMAND_READ_FUSE, callback, arg);
}

BOOL SCFG_ReadBondingOptionAsync(SCFGCallback callback, void *arg) {
  return StartRead(SCFG_PXI_COMMAND_READ_BONDING, callback, arg);
}

u64 SCFG_ReadFuseData(void) {
  SCFGiSyncRecord record = {0, 0};
  // The result is 0 both when another read is pending and when no reply comes.
  if (!SCFG_ReadFuseDataAsync(SCFGi_Sync, &record)) return 0;
  return WaitReply(&record, "fuse data") ? record.value : 0;
}

u16 SCFG_ReadBondingOption(void) {
  SCFGiSyncRecord record = {0, 0};
  if (!SCFG_ReadBondingOptionAsync(SCFGi_Sync, &record)) return SCFG_BONDING_NONE;
  return WaitReply(&record, "bonding option") ? (u16)record.value : (u16)SCFG_BONDING_NONE;
}

void SCFGi_SendPxiData(u32 command, u32 index, u16 data) {
  // Command 2 with index 0 and data 0 gives 0x200000. The send is repeated until the FIFO accepts
  // the word.
  u32 word = (command << 20) | (index << 16) | data;
  while (PXI_SendWordByFifo(PXI_FIFO_TAG_SCFG, word, 0) < 0) {
  }
}

void SCFGi_Sync(u64 value, void *record) {
  SCFGiSyncRecord *r = (SCFGiSyncRecord *)record;
  r->value = value;
  // Set last with release order, so a waiter that sees done also sees value.
  __atomic_store_n(&r->done, 1u, __ATOMIC_RELEASE);
}

void SCFGi_CommonCallback(u32, u64 data, int) {
  u32 word = (u32)data;
  u32 command = (word >> 20) & 0x3F;
  switch (command) {
  case SCFG_PXI_COMMAND_READ_FUSE:
    // Part 2 holding 0x3333 lands at bits 32 to 47.
    sFuse |= (u64)(word & 0xFFFF) << (16 * ((word >> 16) & 3));
    sFuseParts |= 1u << ((word >> 16) & 0xF);
    if (sFuseParts == SCFG_FUSE_ALL_PARTS) Finish(sFuse);
    break;
  case SCFG_PXI_COMMAND_READ_BONDING:
    Finish(word & 0xFFFF);
    break;
  default:
    OS_Terminate();
  }
}

}  // extern "C"
