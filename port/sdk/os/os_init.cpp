/*
 * Runs the library's start-up steps in a fixed order and provides small system services beside
 * them. Word locks rest on an atomic swap, and the card and cartridge locks are two such words in
 * simulated system memory. VRAM banks are claimed through a bit mask and a table of owners,
 * changed together with interrupts disabled. The copy, fill and checksum routines unpack their
 * arguments and pass the work to the memory and math modules. Cache, tightly coupled memory and
 * protection-region controls do nothing, so callers can keep their calls.
 */
#include "os/os_init.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "math/math_crc.h"
#include "mi/mi_dma.h"
#include "mi/mi_memory.h"
#include "os/os_alarm.h"
#include "os/os_arena.h"
#include "os/os_irq.h"
#include "os/os_reset.h"
#include "os/os_system.h"
#include "os/os_thread.h"
#include "pxi/pxi.h"
#include "hw/sim_hw.h"

// Start-up steps of the card, cartridge, work-RAM, configuration and power
// services.
extern "C" {
void CTRDG_Init(void);
void CARD_Init(void);
void MI_InitWramManager(void);
void SCFG_Init(void);
void PM_Init(void);
}

// Bit n is set while bank n is claimed, and OSi_vramLockId[n] then holds the owner's id. An entry
// counts only while its bit is set.
QZ_MACHBSS u32 OSi_vramExclusive;
QZ_MACHBSS u16 OSi_vramLockId[OS_VRAM_BANK_COUNT];
QZ_MACHBSS OSExceptionHandler OSi_DebuggerHandler;
QZ_MACHBSS OSExceptionHandler OSi_UserExceptionHandler;
QZ_MACHBSS void *OSi_UserExceptionHandlerArg;
QZ_MACHBSS OSExceptionHandler OSi_OriginalHandler;
// Optional observer of OS_Init; null means no calls.
void (*OSi_InitStepHook)(const char *step);

u8 SDK_SYS_STACKSIZE[4];
u8 SDK_IRQ_STACKSIZE[4];
u8 SDK_SECTION_ARENA_DTCM_START[4];
u8 SDK_AUTOLOAD_DTCM_END[4];
u8 SDK_SUBPRIV_ARENA_LO[4];
u8 SDK_SECTION_ARENA_EX_START[4];
u8 SDK_SECTION_ARENA_ITCM_START[4];

constexpr u32 LOCK_AREA_SET_UP = 1;

// ---- Start-up ----

static void Step(const char *name, void (*step)(void)) {
  // Called before the step, so if a step hangs, the last name received is the one to look at.
  if (OSi_InitStepHook) OSi_InitStepHook(name);
  step();
}
// Passes the function and its own name: OS_INIT_STEP(PM_Init) becomes Step("PM_Init", PM_Init). It
// is a single statement, so it can follow an if without braces.
#define OS_INIT_STEP(fn) Step(#fn, fn)

void OS_Init(void) {
  OS_INIT_STEP(PXI_Init);
  // Gives the arenas their bounds; steps that allocate from an arena must come after it. It also
  // nulls the MAINEX bounds, so OS_InitArenaEx has to follow.
  OS_INIT_STEP(OS_InitArena);
  OS_INIT_STEP(OS_InitLock);
  OS_INIT_STEP(OS_InitArenaEx);
  OS_INIT_STEP(OS_InitIrqTable);
  OS_INIT_STEP(OS_SetIrqStackChecker);
  OS_INIT_STEP(OS_InitException);
  OS_INIT_STEP(MI_Init);
  OS_INIT_STEP(OS_InitVAlarm);
  OS_INIT_STEP(OSi_InitVramExclusive);
  OS_INIT_STEP(OS_InitThread);
  OS_INIT_STEP(OS_InitReset);
  OS_INIT_STEP(CTRDG_Init);
  OS_INIT_STEP(CARD_Init);
  OS_INIT_STEP(MI_InitWramManager);
  if (OS_IsRunOnQvw()) OS_INIT_STEP(SCFG_Init);
  OS_INIT_STEP(PM_Init);
  // Empty on the host, but the hook still sees its name.
  OS_INIT_STEP(OSi_WaitVCount0);
  if (OS_IsRunOnQvw()) OS_INIT_STEP(OSi_InitPrevTitleId);
}

void OS_Init7(void) { OS_InitArena7(); }

void OS_InitLock(void) {
  // The word is its own marker: a second call changes nothing. The card and cartridge lock words
  // are not touched here.
  if (SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_LOCK_AREA) == LOCK_AREA_SET_UP) return;
  SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_LOCK_AREA, LOCK_AREA_SET_UP);
}

// ---- Word locks ----

s32 OS_GetLockID(void) { return 0; }
void OS_ReleaseLockID(u16 lockId) {}

// Stores the new value and returns the old one as one indivisible step, which is what the locks
// below rely on.
u32 MI_SwapWord(u32 value, volatile u32 *address) { return __atomic_exchange_n(address, value, __ATOMIC_SEQ_CST); }
u8 MI_SwapByte(u32 value, volatile u8 *address) { return __atomic_exchange_n(address, (u8)value, __ATOMIC_SEQ_CST); }

s32 OS_TryLockByWord(u16 lockId, OSLockWord *lock, OSLockCtrl ctrl) {
  // The id is written even if the lock is held, so the flag says only free or taken, and ownerID
  // names the holder. If 5 holds the lock and 7 tries, the call returns 5, the flag becomes 7 and
  // ownerID stays 5.
  s32 old = (s32)MI_SwapWord(lockId, &lock->lockFlag);
  if (old == 0) {
    if (ctrl) ctrl();
    lock->ownerID = lockId;
  }
  return old;
}

s32 OS_LockByWord(u16 lockId, OSLockWord *lock, OSLockCtrl ctrl) {
  s32 r;
  // Spins without yielding until the swap finds 0. The lock does not nest: a holder that locks
  // again waits on itself.
  while ((r = OS_TryLockByWord(lockId, lock, ctrl)) > 0) {
  }
  return r;
}

s32 OS_UnlockByWord(u16 lockId, OSLockWord *lock, OSLockCtrl ctrl) {
  if (lock->ownerID != lockId) return OS_UNLOCK_ERROR;
  // The owner is cleared and the callback run while the lock is still held. Once the flag is 0
  // another taker may write its own id, which a later clear would wipe out.
  lock->ownerID = 0;
  if (ctrl) ctrl();
  __atomic_store_n(&lock->lockFlag, 0u, __ATOMIC_SEQ_CST);
  return OS_LOCK_SUCCESS;
}

s32 OS_UnLockByWord(u16 lockId, OSLockWord *lock, OSLockCtrl ctrl) { return OS_UnlockByWord(lockId, lock, ctrl); }
// The _IrqAndFiq forms behave exactly like the plain ones; they mask no interrupts.
s32 OS_TryLockByWord_IrqAndFiq(u16 lockId, OSLockWord *lock, OSLockCtrl ctrl) {
  return OS_TryLockByWord(lockId, lock, ctrl);
}
s32 OS_LockByWord_IrqAndFiq(u16 lockId, OSLockWord *lock, OSLockCtrl ctrl) { return OS_LockByWord(lockId, lock, ctrl); }
s32 OS_UnlockByWord_IrqAndFiq(u16 lockId, OSLockWord *lock, OSLockCtrl ctrl) {
  return OS_UnlockByWord(lockId, lock, ctrl);
}

static OSLockWord *CardLock(void) { return (OSLockWord *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_CARD_LOCK); }
static OSLockWord *CartridgeLock(void) { return (OSLockWord *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_CARTRIDGE_LOCK); }

void OSi_AllocateCardBus(void) {}
void OSi_FreeCardBus(void) {}
void OSi_AllocateCartridgeBus(void) {}
void OSi_FreeCartridgeBus(void) {}

s32 OS_LockCard(u16 lockId) { return OS_LockByWord(lockId, CardLock(), OSi_AllocateCardBus); }
s32 OS_TryLockCard(u16 lockId) { return OS_TryLockByWord(lockId, CardLock(), OSi_AllocateCardBus); }
s32 OS_UnlockCard(u16 lockId) { return OS_UnlockByWord(lockId, CardLock(), OSi_FreeCardBus); }
// Unlike OS_UnlockCard, returns 0 and leaves the lock word as it is.
s32 OS_UnLockCard(u16 lockId) { return 0; }
s32 OS_LockCartridge(u16 lockId) { return OS_LockByWord(lockId, CartridgeLock(), OSi_AllocateCartridgeBus); }
s32 OS_TryLockCartridge(u16 lockId) { return OS_TryLockByWord(lockId, CartridgeLock(), OSi_AllocateCartridgeBus); }
s32 OS_UnlockCartridge(u16 lockId) { return OS_UnlockByWord(lockId, CartridgeLock(), OSi_FreeCartridgeBus); }
s32 OS_UnLockCartridge(u16 lockId) { return 0; }

u16 OS_ReadOwnerOfLockWord(const OSLockWord *lock) { return lock->ownerID; }

// ---- VRAM exclusion ----

static int CountZeroBits(u32 x) { return x ? __builtin_clz(x) : 32; }

void OSi_InitVramExclusive(void) {
  OSi_vramExclusive = 0;
  std::memset(OSi_vramLockId, 0, sizeof OSi_vramLockId);
}

// Claims all the requested banks or none. The first loop looks for a bank held under another id,
// and the second records the new owner. If id 3 holds bank 0, a request for mask 0b101 succeeds
// for id 3 and returns 0 for id 4. Repeated claims are not counted, so one unlock releases the
// bank.
int OSi_TryLockVram(u16 bank, u16 lockId) {
  // Drops bits beyond the last bank, which would index past the owner table.
  u32 mask = bank & ((1u << OS_VRAM_BANK_COUNT) - 1);
  OSIntrMode e = OS_DisableInterrupts();
  for (u32 m = mask & OSi_vramExclusive; m;) {
    // Finds the highest set bit: a mask of 0b101 has 29 leading zeros, giving bank 2; once that is
    // cleared, bank 0 follows.
    int n = 31 - CountZeroBits(m);
    if (OSi_vramLockId[n] != lockId) {
      OS_RestoreInterrupts(e);
      return 0;
    }
    m &= ~(1u << n);
  }
  for (u32 m = mask; m;) {
    int n = 31 - CountZeroBits(m);
    OSi_vramLockId[n] = lockId;
    m &= ~(1u << n);
  }
  OSi_vramExclusive |= mask;
  OS_RestoreInterrupts(e);
  return 1;
}

void OSi_UnlockVram(u16 bank, u16 lockId) {
  u32 mask = bank & OSi_vramExclusive & ((1u << OS_VRAM_BANK_COUNT) - 1);
  OSIntrMode e = OS_DisableInterrupts();
  for (u32 m = mask; m;) {
    int n = 31 - CountZeroBits(m);
    // Banks held under another id are passed over silently and stay claimed.
    if (OSi_vramLockId[n] == lockId) {
      OSi_vramLockId[n] = 0;
      OSi_vramExclusive &= ~(1u << n);
    }
    m &= ~(1u << n);
  }
  OS_RestoreInterrupts(e);
}

// ---- Caches, TCMs, protection regions ----

u32 DC_Enable(void) { return 0; }
// From here to OS_GetDPermissionsForProtectionRegion settings are accepted and dropped, and the
// getters return 0 whatever was set before.
u32 DC_Disable(void) { return 0; }
u32 DC_Restore(u32 enable) { return 0; }
u32 IC_Enable(void) { return 0; }
u32 IC_Disable(void) { return 0; }
u32 IC_Restore(u32 enable) { return 0; }
void DC_FlushRange(const void *start, u32 size) {}
void DC_InvalidateRange(void *start, u32 size) {}
void DC_StoreRange(const void *start, u32 size) {}
void DC_TouchRange(const void *start, u32 size) {}
void DC_LockdownRange(const void *start, u32 size) {}
void DC_InvalidateAll(void) {}
void DC_StoreAll(void) {}
void DC_FlushAll(void) {}
void DC_UnlockdownAll(void) {}
void DC_Unlockdown(u32 num) {}
void DC_WaitWriteBufferEmpty(void) {}
void IC_InvalidateAll(void) {}
void IC_InvalidateRange(void *start, u32 size) {}
void IC_PrefetchRange(const void *start, u32 size) {}
void IC_LockdownRange(const void *start, u32 size) {}
void IC_UnlockdownAll(void) {}
void IC_Unlockdown(u32 num) {}
void OS_EnableITCM(void) {}
void OS_DisableITCM(void) {}
void OS_SetITCMParam(u32 param) {}
u32 OS_GetITCMParam(void) { return 0; }
void OS_EnableDTCM(void) {}
void OS_DisableDTCM(void) {}
void OS_SetDTCMParam(u32 param) {}
u32 OS_GetDTCMParam(void) { return 0; }
void OS_SetDTCMAddress(u32 address) {}
u32 OS_GetDTCMAddress(void) { return 0; }
void OS_SetProtectionRegion0(u32 param) {}
void OS_SetProtectionRegion1(u32 param) {}
void OS_SetProtectionRegion2(u32 param) {}
void OS_SetProtectionRegion3(u32 param) {}
void OS_SetProtectionRegion4(u32 param) {}
void OS_SetProtectionRegion5(u32 param) {}
void OS_SetProtectionRegion6(u32 param) {}
void OS_SetProtectionRegion7(u32 param) {}
u32 OS_GetProtectionRegion0(void) { return 0; }
u32 OS_GetProtectionRegion1(void) { return 0; }
u32 OS_GetProtectionRegion2(void) { return 0; }
u32 OS_GetProtectionRegion3(void) { return 0; }
u32 OS_GetProtectionRegion4(void) { return 0; }
u32 OS_GetProtectionRegion5(void) { return 0; }
u32 OS_GetProtectionRegion6(void) { return 0; }
u32 OS_GetProtectionRegion7(void) { return 0; }
void OS_EnableICacheForProtectionRegion(u32 flags) {}
void OS_DisableICacheForProtectionRegion(u32 flags) {}
void OS_EnableDCacheForProtectionRegion(u32 flags) {}
void OS_DisableDCacheForProtectionRegion(u32 flags) {}
void OS_EnableWriteBufferForProtectionRegion(u32 flags) {}
void OS_DisableWriteBufferForProtectionRegion(u32 flags) {}
void OS_SetIPermissionsForProtectionRegion(u32 setMask, u32 flags) {}
void OS_SetDPermissionsForProtectionRegion(u32 setMask, u32 flags) {}
u32 OS_GetICacheEnableFlagsForProtectionRegion(void) { return 0; }
u32 OS_GetDCacheEnableFlagsForProtectionRegion(void) { return 0; }
u32 OS_GetWriteBufferEnableFlagsForProtectionRegion(void) { return 0; }
u32 OS_GetIPermissionsForProtectionRegion(void) { return 0; }
u32 OS_GetDPermissionsForProtectionRegion(void) { return 0; }
// Really computes, unlike its neighbours: address 0x02345678, mask 0xFFFFF000 and size code 0x2B
// give 0x0234502B. The size code should fit into the bits the mask clears.
u32 OSi_CalcPRParam(u32 address, u32 sizeCode, u32 mask) { return (address & mask) | sizeCode; }

// ---- Exceptions ----

void OS_InitException(void) {
  // The argument can keep its old value, since OS_SetUserExceptionHandler writes it together with
  // the handler.
  OSi_DebuggerHandler = nullptr;
  OSi_UserExceptionHandler = nullptr;
}

void OS_SetUserExceptionHandler(OSExceptionHandler handler, void *arg) {
  OSi_UserExceptionHandler = handler;
  OSi_UserExceptionHandlerArg = arg;
}

OSExceptionHandler OSi_GetOriginalExceptionHandler(void) { return OSi_OriginalHandler; }

// ---- Firmware routines ----

static void CpuSet(const void *src, void *dest, u32 count, bool fill, bool words) {
  // The count is in units of 4 or 2 bytes. A fill reads just one unit from src, through memcpy so
  // that src needs no alignment.
  u32 size = count * (words ? 4 : 2);
  if (!fill) {
    MI_CpuMove(src, dest, size);
  } else if (words) {
    u32 v;
    std::memcpy(&v, src, 4);
    MIi_HostFill32(dest, v, size);
  } else {
    u16 v;
    std::memcpy(&v, src, 2);
    MIi_HostFill16(dest, v, size);
  }
}

void SVC_CpuSet(const void *src, void *dest, u32 control) {
  // The low 21 bits are the count, bit 24 selects fill and bit 26 words: 0x05000010 fills 16
  // words, 64 bytes.
  CpuSet(src, dest, control & 0x1FFFFF, (control >> 24) & 1, (control >> 26) & 1);
}

void SVC_CpuSetFast(const void *src, void *dest, u32 control) {
  // Always works in words and rounds the count up to a multiple of 8: a count of 9 writes 16
  // words, so dest needs room for 64 bytes.
  CpuSet(src, dest, ((control & 0x1FFFFF) + 7) & ~7u, (control >> 24) & 1, true);
}

u16 SVC_GetCRC16(u32 initial, const void *data, u32 length) {
  // Works on whole halfwords: an odd length loses its last byte, so 7 covers 6 bytes.
  return MATHi_CRC16CalcFrom((u16)initial, data, length & ~1u);
}

// ---- The second processor ----

// Only the power manager's debugger finalisation calls this; no partner
// would ever answer on the host.
void OSi_SyncWithOtherProc(int side, void *area) {
  static bool logged;
  // The atomic exchange lets one caller through, so the message appears once even if several
  // threads arrive together.
  if (!__atomic_exchange_n(&logged, true, __ATOMIC_RELAXED))
    std::fprintf(stderr, "qzport: OSi_SyncWithOtherProc: no second processor on the host; not waiting\n");
}

void OSi_DoBoot(void) {}
void OSi_WaitVCount0(void) {}
