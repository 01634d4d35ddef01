/*
 * Answers what kind of cartridge is present and guards access to the simulated cartridge area.
 * CTRDG_Init comes first, since it gets the lock id that the presence test and the accesses share.
 * An access goes through Area, which turns a console address into host memory, and then Access,
 * which tests presence, takes the bus, copies and tests again. CTRDG_IsExisting compares the
 * module information with the area and leaves a lasting pulled-out flag. A pulled-out message
 * takes another path, through CTRDGi_PulledOutCallback to the user's callback.
 */
#include "ctrdg/ctrdg.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "mi/mi_dma.h"
#include "mi/mi_memory.h"
#include "os/os_init.h"
#include "os/os_reset.h"
#include "pxi/pxi.h"
#include "hw/sim_hw.h"
#include "host/host_services.h"

QZ_MACHBSS u8 s_HW_CTRDG_ROM[CTRDG_ROM_SIZE];
QZ_MACHBSS CTRDGiWork CTRDGi_Work;
QZ_MACHBSS BOOL CTRDGi_EnableFlag;
QZ_MACHBSS BOOL ctrdg_already_pullout;
QZ_MACHBSS CTRDGPulledOutCallback CTRDG_UserCallback;
QZ_MACHBSS static BOOL sInitialized;            // CTRDG_Init, once
QZ_MACHBSS static BOOL sModuleInfoInitialized;  // CTRDGi_InitModuleInfo, once

// Lock ids of the second processor start here.
static const u16 kSubProcessorLockId = 0x80;

static CTRDGModuleInfo *Info(void) { return (CTRDGModuleInfo *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_CTRDG_MODULE_INFO); }
static u16 Rom16(u32 offset) { return SIM_Read<u16>(s_HW_CTRDG_ROM, offset); }
static u32 Rom32(u32 offset) { return SIM_Read<u32>(s_HW_CTRDG_ROM, offset); }

// The host memory behind a cartridge range, or null when any of it lies
// outside the simulated area.
static u8 *Area(const void *address, u32 size) {
  // Both tests subtract rather than add, so a large size cannot wrap round. For example 0x0801FFFE
  // with size 2 is offset 0x1FFFE with 2 bytes left and passes; size 4 gives null.
  uintptr_t a = (uintptr_t)address;
  uintptr_t host = (uintptr_t)s_HW_CTRDG_ROM;
  if (a >= host && a - host <= CTRDG_ROM_SIZE && size <= CTRDG_ROM_SIZE - (a - host)) return (u8 *)address;
  if (a >= CTRDG_ROM_ADDRESS && a - CTRDG_ROM_ADDRESS <= CTRDG_ROM_SIZE &&
      size <= CTRDG_ROM_SIZE - (a - CTRDG_ROM_ADDRESS))
    return s_HW_CTRDG_ROM + (a - CTRDG_ROM_ADDRESS);
  return nullptr;
}

static void EmptyCallback(u32, u64, int) {}

// The module information comes from the second processor, which the host
// does not have; nothing answers on this channel.
static void ModuleInfoCallback(u32, u64, int) {}

// The clock of the cartridge bus: nothing to change on the host.
static void SetPhiCallback(u32, u64, int) {}

extern "C" {

void CTRDG_Init(void) {
  if (sInitialized) return;
  sInitialized = TRUE;
  CTRDGi_Work.word = 0;
  CTRDGi_Work.lockId = (u16)OS_GetLockID();
  ctrdg_already_pullout = FALSE;
  PXI_Init();
  // While the information is being set up, messages on this tag are dropped;
  // CTRDGi_PulledOutCallback would stop the program on an unexpected one.
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_CTRDG, ModuleInfoCallback);
  CTRDGi_InitModuleInfo();
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_CTRDG, CTRDGi_PulledOutCallback);
  // A callback registered before this point is lost.
  CTRDG_UserCallback = nullptr;
  CTRDGi_InitTaskThread(&ctrdgi_task_work);
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_CTRDG_PHI, SetPhiCallback);
  CTRDG_Enable(FALSE);
}

// Leaves sInitialized alone, so a later CTRDG_Init still does the full set-up. The send is
// repeated until the FIFO takes the word.
void CTRDG_DummyInit(void) {
  CTRDGi_Work.word = 0;
  CTRDGi_Work.lockId = (u16)OS_GetLockID();
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_CTRDG, EmptyCallback);
  while (PXI_SendWordByFifo(PXI_FIFO_TAG_CTRDG, 1, FALSE) != (s32)PXI_FIFO_SUCCESS) {
  }
}

// Without the start-up flag of the second processor the information stays
// as it is: zero on the host.
void CTRDGi_InitModuleInfo(void) {
  if (sModuleInfoInitialized) return;
  sModuleInfoInitialized = TRUE;
  if (!(s_ioreg9[CTRDG_IO_POSTFLG] & 1)) return;
}

const CTRDGModuleInfo *CTRDGi_GetModuleInfoAddr(void) { return Info(); }

void CTRDG_Enable(BOOL enable) {
  OSIntrMode e = OS_DisableInterrupts();
  CTRDGi_EnableFlag = enable;
  OS_RestoreInterrupts(e);
}

BOOL CTRDG_IsEnabled(void) { return CTRDGi_EnableFlag; }

// An option cartridge passes whatever the enable flag says; anything else, no cartridge included,
// needs the flag or stops the program.
BOOL CTRDG_CheckEnabled(void) {
  if (CTRDG_IsOptionCartridge() || CTRDG_IsEnabled()) return TRUE;
  OS_Terminate();
  return FALSE;
}

// Returns with interrupts disabled on both paths, so each call needs a CTRDGi_UnlockByProcessor
// with the same info. When the second processor owns the bus, it goes on without the lock and
// notes that in info->locked.
void CTRDGi_LockByProcessor(u16 lockId, CTRDGLockByProc *info) {
  OSLockWord *lock = (OSLockWord *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_CARTRIDGE_LOCK);
  for (;;) {
    info->irq = OS_DisableInterrupts();
    if (OS_ReadOwnerOfLockWord(lock) & kSubProcessorLockId) {
      info->locked = FALSE;
      return;
    }
    if (OS_TryLockCartridge(lockId) == OS_LOCK_SUCCESS) {
      info->locked = TRUE;
      return;
    }
    // The interrupt state is put back before the sleep, so that the owner can run and release the
    // lock.
    OS_RestoreInterrupts(info->irq);
    PORT_Sleep(1);
  }
}

void CTRDGi_UnlockByProcessor(u16 lockId, CTRDGLockByProc *info) {
  if (info->locked) (void)OS_UnlockCartridge(lockId);
  OS_RestoreInterrupts(info->irq);
}

// Compares moduleId with the cartridge's own halfword, at 0xBE or 0x1FFFE depending on the byte at
// 0xB2. While the pulled-out flag is set it answers FALSE without looking, even if the values
// would match again. With zeros in both places 0 equals 0 and the cartridge exists.
BOOL CTRDG_IsExisting(void) {
  CTRDGModuleInfo *m = Info();
  if (m->moduleId == 0xFFFF || (m->flags & CTRDG_MODULE_FLAG_PULLED_OUT)) return FALSE;
  CTRDGLockByProc lock;
  CTRDGi_LockByProcessor(CTRDGi_Work.lockId, &lock);
  // Fastest ROM cycles for the test: first access 3, second access 0.
  u16 cnt = SIM_Read<u16>(s_ioreg9, CTRDG_IO_EXMEMCNT);
  // Clears bits 2 to 4 and then sets 2 and 3: 0x0010 becomes 0x000C. The old value goes back
  // before the bus is released.
  SIM_Write<u16>(s_ioreg9, CTRDG_IO_EXMEMCNT, (u16)((cnt & ~0x1Cu) | (3u << 2)));
  bool gone;
  if (s_HW_CTRDG_ROM[0xB2] == 0x96)
    gone = m->moduleId != Rom16(0xBE);
  else
    gone = m->moduleId != Rom16(0x1FFFE);
  if (m->gameCode != Rom32(0xAC) && (m->flags & CTRDG_MODULE_FLAG_ZUP)) gone = true;
  if (gone) m->flags |= CTRDG_MODULE_FLAG_PULLED_OUT;
  SIM_Write<u16>(s_ioreg9, CTRDG_IO_EXMEMCNT, cnt);
  CTRDGi_UnlockByProcessor(CTRDGi_Work.lockId, &lock);
  return !gone;
}

BOOL CTRDG_IsZupCartridge(void) { return CTRDG_IsExisting() && (Info()->flags & CTRDG_MODULE_FLAG_ZUP); }
// Not the opposite of CTRDG_IsZupCartridge: with no cartridge both are FALSE.
BOOL CTRDG_IsOptionCartridge(void) { return CTRDG_IsExisting() && !(Info()->flags & CTRDG_MODULE_FLAG_ZUP); }
u32 CTRDG_GetZupGameCode(void) { return CTRDG_IsZupCartridge() ? Info()->gameCode : 0; }
u16 CTRDG_GetZupMakerCode(void) { return CTRDG_IsZupCartridge() ? Info()->makerCode : 0; }

// One shared bit is enough: moduleId 0x0104 with bits 0x06 matches on 0x04.
BOOL CTRDG_IsBitID(u8 bits) { return CTRDG_IsExisting() && (Info()->moduleId & bits) != 0; }
BOOL CTRDG_IsNumberID(u8 number) {
  if (!CTRDG_IsExisting()) return FALSE;
  const CTRDGModuleInfo *m = Info();
  // Number 0 is refused, as it would match a slot that holds zero.
  return number != 0 && (m->exLsiId[0] == number || m->exLsiId[1] == number || m->exLsiId[2] == number);
}

BOOL CTRDG_IsExistedAtInit(void) { return Info()->moduleId != 0xFFFF; }

// Runs the presence test for its side effect, so that the flag is up to date. A slot that was
// empty at start does not count as pulled out.
BOOL CTRDG_IsPulledOut(void) {
  if (!CTRDG_IsExistedAtInit()) return FALSE;
  (void)CTRDG_IsExisting();
  return (Info()->flags & CTRDG_MODULE_FLAG_PULLED_OUT) != 0;
}
BOOL CTRDG_IsZupCartridgePulledOut(void) {
  return CTRDG_IsPulledOut() && (Info()->flags & CTRDG_MODULE_FLAG_ZUP) != 0;
}
BOOL CTRDG_IsOptionCartridgePulledOut(void) {
  return CTRDG_IsPulledOut() && (Info()->flags & CTRDG_MODULE_FLAG_ZUP) == 0;
}

}  // extern "C"

// ---- Accesses ----

// Checks, takes the bus, runs `op` and tells whether the cartridge is still
// there; a range outside the simulated area is refused untouched.
template <class Op> static BOOL Access(u8 *area, Op op) {
  if (!area || !CTRDG_IsExisting()) return FALSE;
  (void)CTRDG_CheckEnabled();
  (void)OS_LockCartridge(CTRDGi_Work.lockId);
  op(area);
  (void)OS_UnlockCartridge(CTRDGi_Work.lockId);
  // A FALSE from here comes after op has run, so the caller cannot rely on what was read.
  return CTRDG_IsExisting();
}

template <class T> static BOOL ReadOne(const T *address, T *value) {
  return Access(Area(address, sizeof(T)), [&](u8 *a) {
    T v;
    std::memcpy(&v, a, sizeof v);
    // With a null value the access is still made, and the caller learns only whether it worked.
    if (value) *value = v;
  });
}
template <class T> static BOOL WriteOne(T *address, T value) {
  return Access(Area(address, sizeof(T)), [&](u8 *a) { std::memcpy(a, &value, sizeof value); });
}

extern "C" {

// Only the cartridge side is checked and translated; dst must have room for size bytes. The copy
// uses a, since src may be a console address that means nothing to the host.
BOOL CTRDG_DmaCopy16(u32 dmaNo, const void *src, void *dst, u32 size) {
  return Access(Area(src, size), [&](u8 *a) { MIi_DmaCopy16(dmaNo, a, dst, size); });
}
BOOL CTRDG_DmaCopy32(u32 dmaNo, const void *src, void *dst, u32 size) {
  return Access(Area(src, size), [&](u8 *a) { MIi_DmaCopy32(dmaNo, a, dst, size); });
}
BOOL CTRDG_CpuCopy8(const void *src, void *dst, u32 size) {
  return Access(Area(src, size), [&](u8 *a) { MI_CpuCopy8(a, dst, size); });
}
BOOL CTRDG_CpuCopy16(const void *src, void *dst, u32 size) {
  return Access(Area(src, size), [&](u8 *a) { MI_CpuCopy16(a, dst, size); });
}
BOOL CTRDG_CpuCopy32(const void *src, void *dst, u32 size) {
  return Access(Area(src, size), [&](u8 *a) { MI_CpuCopy32(a, dst, size); });
}

BOOL CTRDG_Read8(const u8 *address, u8 *value) { return ReadOne(address, value); }
BOOL CTRDG_Read16(const u16 *address, u16 *value) { return ReadOne(address, value); }
BOOL CTRDG_Read32(const u32 *address, u32 *value) { return ReadOne(address, value); }
BOOL CTRDG_Write8(u8 *address, u8 value) { return WriteOne(address, value); }
BOOL CTRDG_Write16(u16 *address, u16 value) { return WriteOne(address, value); }
BOOL CTRDG_Write32(u32 *address, u32 value) { return WriteOne(address, value); }

// ---- Pulled out ----

void CTRDG_SetPulledOutCallback(CTRDGPulledOutCallback callback) { CTRDG_UserCallback = callback; }

void CTRDG_TerminateForPulledOut(void) {
  // The message has to be in the FIFO before the program stops, so a refused send is repeated.
  while (PXI_SendWordByFifo(PXI_FIFO_TAG_CTRDG, 2, FALSE) != (s32)PXI_FIFO_SUCCESS) {
  }
  OS_Terminate();
}

void CTRDGi_PulledOutCallback(u32 tag, u64 data, int err) {
  // The low 6 bits are the command: data 0x51 also gives 17.
  if ((data & 0x3F) == CTRDG_PXI_COMMAND_PULLED_OUT) {
    if (ctrdg_already_pullout) return;
    // Set before the callback, so a further message that comes in while it runs is ignored.
    ctrdg_already_pullout = TRUE;
    BOOL terminate = FALSE;
    // Without a callback, or when it returns FALSE, the program goes on.
    if (CTRDG_UserCallback) terminate = CTRDG_UserCallback();
    if (terminate) CTRDG_TerminateForPulledOut();
    return;
  }
  std::printf(">>>tag[%x] data[%x] err[%x]\n", tag, (u32)data, (u32)err);
  OS_Terminate();
}

}  // extern "C"
