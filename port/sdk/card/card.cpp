/*
 * Keeps the card library's state in machine memory and runs ROM reads through it, one at a time. A
 * read waits until CARD_STAT_BUSY is clear, claims it, fills the request fields in cardi_common,
 * then runs on the caller or on the task thread; ending it clears the flag, wakes waiters and
 * calls the callback. A separate owner-counted lock guards the ROM and backup targets. CARD_Init
 * must run first, since it sets up the queues, the thread and the command record that the rest
 * relies on.
 */
#include "card/card.h"

#include <cstring>

#include "base/machine_mem.h"
#include "os/os_init.h"
#include "os/os_reset.h"
#include "os/os_system.h"
#include "hw/sim_hw.h"
#include "host/host_services.h"

// Machine memory: a reset brings the library back to its start state.
QZ_MACHBSS CARDiCommon cardi_common;
QZ_MACHBSS CARDiCommandArg cardi_arg;
QZ_MACHBSS BOOL CARDi_EnableFlag;
QZ_MACHBSS BOOL CARDi_IsPulledOutFlag;
QZ_MACHBSS u32 CARDiSlotResetCount;
QZ_MACHBSS CARDPulledOutCallback CARD_UserCallback;
QZ_MACHBSS void *CARDiHookChain;
// CARD_Init sets this to null, so a reader has to be installed after it.
QZ_MACHBSS CARDiReadRomFunc CARDiReadRomFunction;
QZ_MACHBSS u32 cardi_rom_base;

// The extended console's header: that memory is not simulated.
static const u8 sOwnRomHeaderQvw[0x1000] = {};

// Flags and the lock owner are read by sleeping threads while another
// thread changes them.
static u32 Flags(void) { return __atomic_load_n(&cardi_common.flag, __ATOMIC_ACQUIRE); }
static void SetFlags(u32 b) { __atomic_fetch_or(&cardi_common.flag, b, __ATOMIC_ACQ_REL); }
static void ClearFlags(u32 b) { __atomic_fetch_and(&cardi_common.flag, ~b, __ATOMIC_ACQ_REL); }
static s32 Owner(void) { return __atomic_load_n(&cardi_common.lock_owner, __ATOMIC_ACQUIRE); }
static void SetOwner(s32 o) { __atomic_store_n(&cardi_common.lock_owner, o, __ATOMIC_RELEASE); }

extern "C" {

// A second call returns at once, so a held lock or a running access is not disturbed.
void CARD_Init(void) {
  CARDiCommon *p = &cardi_common;
  if (Flags() & CARD_STAT_INIT) return;
  SetFlags(CARD_STAT_INIT);
  cardi_rom_base = 0;
  p->priority = CARD_THREAD_PRIORITY_DEFAULT;
  SetOwner(CARD_LOCK_FREE);
  p->lock_ref = 0;
  p->lock_target = CARD_TARGET_NONE;
  OS_InitThreadQueue(&p->lock_queue);
  p->callback = nullptr;
  p->callback_arg = nullptr;
  OS_InitThreadQueue(&p->busy_q);
  // The stack argument is the end of the array, not its start, because the stack grows downwards.
  OS_CreateThreadDebug(&p->thread.context, CARDi_OldTypeTaskThread, nullptr,
                       p->thread.stack + sizeof p->thread.stack, sizeof p->thread.stack, p->priority,
                       "CARDi_OldTypeTaskThread", "card_api", 50);
  OS_WakeupThreadDirect(&p->thread.context);
  std::memset(&cardi_arg, 0, sizeof cardi_arg);
  p->cmd = &cardi_arg;
  // The card-request and pulled-out channels of the processor link are
  // never answered on the host: no receive callbacks are registered.
  CARDiReadRomFunction = nullptr;
  // With another boot type the enable flag keeps its value, and reads terminate the program until
  // CARD_Enable(TRUE) is called.
  if (OS_GetBootType() == 1) CARD_Enable(TRUE);
  CARDiSlotResetCount = 0;
  CARDi_IsPulledOutFlag = FALSE;
  CARD_UserCallback = nullptr;
}

BOOL CARD_IsAvailable(void) { return (Flags() & CARD_STAT_INIT) != 0; }
void CARD_Enable(BOOL enable) { CARDi_EnableFlag = enable; }
BOOL CARD_IsEnabled(void) { return CARDi_EnableFlag; }

void CARD_CheckEnabled(void) {
  if (!CARD_IsEnabled()) OS_Terminate();
}

u32 CARD_GetThreadPriority(void) { return cardi_common.priority; }

u32 CARD_SetThreadPriority(u32 priority) {
  OSIntrMode e = OS_DisableInterrupts();
  u32 prev = cardi_common.priority;
  cardi_common.priority = priority;
  OS_SetThreadPriority(&cardi_common.thread.context, priority);
  OS_RestoreInterrupts(e);
  return prev;
}

// ---- The resource lock ----

void CARDi_LockResource(s32 owner, u32 target) {
  CARDiCommon *p = &cardi_common;
  OSIntrMode e = OS_DisableInterrupts();
  // An owner that already holds the lock skips the wait and only raises the count. Its target is
  // not updated, so nested locks must name the same target as the first.
  if (Owner() != owner) {
    for (;;) {
      OS_DisableInterrupts();  // notes the wake epoch before the test
      if (Owner() == CARD_LOCK_FREE) break;
      OS_SleepThread(&p->lock_queue);
    }
    SetOwner(owner);
    p->lock_target = target;
  }
  p->lock_ref++;
  OS_RestoreInterrupts(e);
}

void CARDi_UnlockResource(s32 owner, u32 target) {
  CARDiCommon *p = &cardi_common;
  OSIntrMode e = OS_DisableInterrupts();
  // Unlocking by a non-owner, once too often or for a different target stops the program.
  if (Owner() != owner || p->lock_ref == 0 || p->lock_target != target) OS_Terminate();
  // Two locks by one id bring the count to 2; the first unlock leaves 1 and keeps ownership, the
  // second reaches 0, frees the lock and wakes the waiters.
  if (--p->lock_ref == 0) {
    p->lock_target = CARD_TARGET_NONE;
    SetOwner(CARD_LOCK_FREE);
    OS_WakeupThread(&p->lock_queue);
  }
  OS_RestoreInterrupts(e);
}

void CARD_LockBackup(u16 lockId) { CARDi_LockResource(lockId, CARD_TARGET_BACKUP); }
void CARD_UnlockBackup(u16 lockId) { CARDi_UnlockResource(lockId, CARD_TARGET_BACKUP); }

// The console retries a taken bus lock from a vertical-count alarm, which
// the host's frame never fires: retry here every millisecond instead,
// giving up the game lock meanwhile.
void CARD_LockRom(u16 lockId) {
  CARDi_LockResource(lockId, CARD_TARGET_ROM);
  while (OS_TryLockCard(lockId) != OS_LOCK_SUCCESS) PORT_Sleep(1);
}

void CARD_UnlockRom(u16 lockId) {
  // Released in the reverse order of CARD_LockRom: the bus first, then the resource.
  OS_UnlockCard(lockId);
  CARDi_UnlockResource(lockId, CARD_TARGET_ROM);
}

// ---- Accesses ----

BOOL CARDi_WaitForTask(CARDiCommon *p, BOOL start, CARDCallback callback, void *arg) {
  OSIntrMode e = OS_DisableInterrupts();
  for (;;) {
    OS_DisableInterrupts();
    if (!(Flags() & CARD_STAT_BUSY)) break;
    OS_SleepThread(&p->busy_q);
  }
  // The flag is claimed under the same interrupt disable as the test, so two waiters can't both
  // start an access.
  if (start) {
    SetFlags(CARD_STAT_BUSY);
    p->callback = callback;
    p->callback_arg = arg;
  }
  OS_RestoreInterrupts(e);
  // With start set, this is still the result of the previous access, as the new one has not run
  // yet.
  return p->cmd->result == CARD_RESULT_SUCCESS;
}

BOOL CARDi_ExecuteOldTypeTask(CARDiTask work, BOOL async) {
  CARDiCommon *p = &cardi_common;
  if (async) {
    OS_SetThreadPriority(&p->thread.context, p->priority);
    // The work is stored before the flag is raised, because the thread reads task_func as soon as
    // it sees CARD_STAT_TASK. TRUE here means queued, not finished.
    p->task_func = work;
    SetFlags(CARD_STAT_TASK);
    OS_WakeupThreadDirect(&p->thread.context);
    return TRUE;
  }
  work(p);
  CARDi_EndTask(p);
  return p->cmd->result == CARD_RESULT_SUCCESS;
}

void CARDi_EndTask(CARDiCommon *p) {
  OSIntrMode e = OS_DisableInterrupts();
  // Copied before busy is cleared: a woken waiter may claim the next access and overwrite both
  // fields.
  CARDCallback callback = p->callback;
  void *arg = p->callback_arg;
  ClearFlags(CARD_STAT_END_MASK);
  OS_WakeupThread(&p->busy_q);
  OS_RestoreInterrupts(e);
  // Called with busy already clear and interrupts restored, so the callback can itself start
  // another access without waiting on this one.
  if (callback) callback(arg);
}

void CARDi_OldTypeTaskThread(void *) {
  CARDiCommon *p = &cardi_common;
  for (;;) {
    for (;;) {
      OS_DisableInterrupts();
      if (Flags() & CARD_STAT_TASK) break;
      OS_SleepThread(nullptr);
    }
    OS_RestoreInterrupts(0);
    // Passing FALSE runs the work on this thread; its CARDi_EndTask also clears CARD_STAT_TASK, so
    // the loop sleeps again unless the callback queued more.
    CARDi_ExecuteOldTypeTask(p->task_func, FALSE);
  }
}

BOOL CARD_WaitRomAsync(void) { return CARDi_WaitForTask(&cardi_common, FALSE, nullptr, nullptr); }
BOOL CARD_TryWaitRomAsync(void) { return !(Flags() & CARD_STAT_BUSY); }

// Without a reader installed nothing answers: no response.
static void ReadRomTask(CARDiCommon *p) {
  if (CARDiReadRomFunction) {
    CARDiReadRomFunction((void *)p->dst, (u32)p->src + cardi_rom_base, p->len);
    p->cmd->result = CARD_RESULT_SUCCESS;
  } else {
    p->cmd->result = CARD_RESULT_NO_RESPONSE;
  }
}

void CARDi_ReadRom(u32 dma, u32 offset, void *dst, u32 length, CARDCallback callback, void *arg, BOOL async) {
  (void)dma;
  CARDiCommon *p = &cardi_common;
  CARD_CheckEnabled();
  // The request fields below are shared, so they are written only after this wait has claimed the
  // access.
  CARDi_WaitForTask(p, TRUE, callback, arg);
  p->src = offset;
  p->dst = (uintptr_t)dst;
  p->len = length;
  CARDi_ExecuteOldTypeTask(ReadRomTask, async);
}

void CARD_ReadRomAsync(u32 dma, u32 offset, void *dst, u32 length, CARDCallback callback, void *arg) {
  CARDi_ReadRom(dma, offset, dst, length, callback, arg, TRUE);
}

// No removal is ever reported on the host.
BOOL CARD_IsPulledOut(void) { return CARDi_IsPulledOutFlag; }
void CARD_SetPulledOutCallback(CARDPulledOutCallback callback) { CARD_UserCallback = callback; }

// ---- ROM headers ----

const void *CARD_GetOwnRomHeader(void) { return s_HW_MAIN_MEM_SYSTEM + CARD_OWN_ROM_HEADER_OFFSET; }
const void *CARD_GetRomHeader(void) { return s_HW_MAIN_MEM + CARD_ROM_HEADER_OFFSET; }
const void *CARD_GetOwnRomHeaderQVW(void) { return sOwnRomHeaderQvw; }
const CARDRomRegion *CARD_GetRomRegionFNT(void) {
  return (const CARDRomRegion *)((const u8 *)CARD_GetOwnRomHeader() + 0x40);
}
// Each region is 8 bytes, so this one directly follows the FNT entry: 0x40 + 8 = 0x48 into the
// header.
const CARDRomRegion *CARD_GetRomRegionFAT(void) {
  return (const CARDRomRegion *)((const u8 *)CARD_GetOwnRomHeader() + 0x48);
}

void CARD_GetCacheFlushThreshold(u32 *, u32 *) {}
void CARD_SetCacheFlushThreshold(u32, u32) {}

}  // extern "C"
