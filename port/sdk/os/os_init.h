// OS start-up and the low-level services around it: word locks between the
// two processors (the host has one side, so lock ids are 0 and never wait),
// VRAM bank exclusion, caches, tightly coupled memories and protection
// regions (none on the host), exception handlers and two firmware routines.
#pragma once
#include "base/qz_types.h"

struct OSLockWord {
  u32 lockFlag;  // 0 free, else the holder's lock id
  u16 ownerID;
  u16 extension;
};

typedef void (*OSLockCtrl)(void);
typedef void (*OSExceptionHandler)(u32 context, u32 arg);

constexpr u32 OS_VRAM_BANK_COUNT = 9;
// Offsets in the simulated system area.
constexpr u32 SIM_SYS_CARD_LOCK = 0x3E0;
constexpr u32 SIM_SYS_CARTRIDGE_LOCK = 0x3E8;
constexpr u32 SIM_SYS_LOCK_AREA = 0x3F0;

enum : s32 {
  OS_LOCK_SUCCESS = 0,
  OS_UNLOCK_ERROR = -2,
};

extern "C" {
extern u32 OSi_vramExclusive;
extern u16 OSi_vramLockId[OS_VRAM_BANK_COUNT];
extern OSExceptionHandler OSi_DebuggerHandler;
extern OSExceptionHandler OSi_UserExceptionHandler;
extern void *OSi_UserExceptionHandlerArg;
extern OSExceptionHandler OSi_OriginalHandler;
// Tests follow the start-up order through this; null in the program.
extern void (*OSi_InitStepHook)(const char *step);

void OS_Init(void);
void OS_Init7(void);
void OS_InitLock(void);

// Word locks.
s32 OS_GetLockID(void);
void OS_ReleaseLockID(u16 lockId);
s32 OS_TryLockByWord(u16 lockId, OSLockWord *lock, OSLockCtrl ctrl);
s32 OS_LockByWord(u16 lockId, OSLockWord *lock, OSLockCtrl ctrl);
s32 OS_UnlockByWord(u16 lockId, OSLockWord *lock, OSLockCtrl ctrl);
s32 OS_UnLockByWord(u16 lockId, OSLockWord *lock, OSLockCtrl ctrl);
s32 OS_TryLockByWord_IrqAndFiq(u16 lockId, OSLockWord *lock, OSLockCtrl ctrl);
s32 OS_LockByWord_IrqAndFiq(u16 lockId, OSLockWord *lock, OSLockCtrl ctrl);
s32 OS_UnlockByWord_IrqAndFiq(u16 lockId, OSLockWord *lock, OSLockCtrl ctrl);
u32 MI_SwapWord(u32 value, volatile u32 *address);
u8 MI_SwapByte(u32 value, volatile u8 *address);
s32 OS_LockCard(u16 lockId);
s32 OS_TryLockCard(u16 lockId);
s32 OS_UnlockCard(u16 lockId);
s32 OS_UnLockCard(u16 lockId);
s32 OS_LockCartridge(u16 lockId);
s32 OS_TryLockCartridge(u16 lockId);
s32 OS_UnlockCartridge(u16 lockId);
s32 OS_UnLockCartridge(u16 lockId);
void OSi_AllocateCardBus(void);
void OSi_FreeCardBus(void);
void OSi_AllocateCartridgeBus(void);
void OSi_FreeCartridgeBus(void);
u16 OS_ReadOwnerOfLockWord(const OSLockWord *lock);

// VRAM banks (bit n = bank n, 0-8).
void OSi_InitVramExclusive(void);
int OSi_TryLockVram(u16 bank, u16 lockId);
void OSi_UnlockVram(u16 bank, u16 lockId);

// Caches, TCMs and protection regions: nothing to do on the host.
u32 DC_Enable(void);
u32 DC_Disable(void);
u32 DC_Restore(u32 enable);
u32 IC_Enable(void);
u32 IC_Disable(void);
u32 IC_Restore(u32 enable);
void DC_FlushRange(const void *start, u32 size);
void DC_InvalidateRange(void *start, u32 size);
void DC_StoreRange(const void *start, u32 size);
void DC_TouchRange(const void *start, u32 size);
void DC_LockdownRange(const void *start, u32 size);
void DC_InvalidateAll(void);
void DC_StoreAll(void);
void DC_FlushAll(void);
void DC_UnlockdownAll(void);
void DC_Unlockdown(u32 num);
void DC_WaitWriteBufferEmpty(void);
void IC_InvalidateAll(void);
void IC_InvalidateRange(void *start, u32 size);
void IC_PrefetchRange(const void *start, u32 size);
void IC_LockdownRange(const void *start, u32 size);
void IC_UnlockdownAll(void);
void IC_Unlockdown(u32 num);
void OS_EnableITCM(void);
void OS_DisableITCM(void);
void OS_SetITCMParam(u32 param);
u32 OS_GetITCMParam(void);
void OS_EnableDTCM(void);
void OS_DisableDTCM(void);
void OS_SetDTCMParam(u32 param);
u32 OS_GetDTCMParam(void);
void OS_SetDTCMAddress(u32 address);
u32 OS_GetDTCMAddress(void);
void OS_SetProtectionRegion0(u32 param);
void OS_SetProtectionRegion1(u32 param);
void OS_SetProtectionRegion2(u32 param);
void OS_SetProtectionRegion3(u32 param);
void OS_SetProtectionRegion4(u32 param);
void OS_SetProtectionRegion5(u32 param);
void OS_SetProtectionRegion6(u32 param);
void OS_SetProtectionRegion7(u32 param);
u32 OS_GetProtectionRegion0(void);
u32 OS_GetProtectionRegion1(void);
u32 OS_GetProtectionRegion2(void);
u32 OS_GetProtectionRegion3(void);
u32 OS_GetProtectionRegion4(void);
u32 OS_GetProtectionRegion5(void);
u32 OS_GetProtectionRegion6(void);
u32 OS_GetProtectionRegion7(void);
void OS_EnableICacheForProtectionRegion(u32 flags);
void OS_DisableICacheForProtectionRegion(u32 flags);
void OS_EnableDCacheForProtectionRegion(u32 flags);
void OS_DisableDCacheForProtectionRegion(u32 flags);
void OS_EnableWriteBufferForProtectionRegion(u32 flags);
void OS_DisableWriteBufferForProtectionRegion(u32 flags);
void OS_SetIPermissionsForProtectionRegion(u32 setMask, u32 flags);
void OS_SetDPermissionsForProtectionRegion(u32 setMask, u32 flags);
u32 OS_GetICacheEnableFlagsForProtectionRegion(void);
u32 OS_GetDCacheEnableFlagsForProtectionRegion(void);
u32 OS_GetWriteBufferEnableFlagsForProtectionRegion(void);
u32 OS_GetIPermissionsForProtectionRegion(void);
u32 OS_GetDPermissionsForProtectionRegion(void);
u32 OSi_CalcPRParam(u32 address, u32 sizeCode, u32 mask);

// Exceptions never reach these handlers on the host.
void OS_InitException(void);
void OS_SetUserExceptionHandler(OSExceptionHandler handler, void *arg);
OSExceptionHandler OSi_GetOriginalExceptionHandler(void);

// Firmware routines. control: bits 0-20 the unit count, bit 24 fill with the
// first source unit, bit 26 32-bit units.
void SVC_CpuSet(const void *src, void *dest, u32 control);
void SVC_CpuSetFast(const void *src, void *dest, u32 control);
// Reflected polynomial 0xA001 over length rounded down to even bytes.
u16 SVC_GetCRC16(u32 initial, const void *data, u32 length);

// The handshake with the second processor, which the host does not have:
// returns at once.
void OSi_SyncWithOtherProc(int side, void *area);

void OSi_DoBoot(void);
void OSi_WaitVCount0(void);

// Link-time symbols of the console's memory map: only names to link against.
extern u8 SDK_SYS_STACKSIZE[];
extern u8 SDK_IRQ_STACKSIZE[];
extern u8 SDK_SECTION_ARENA_DTCM_START[];
extern u8 SDK_AUTOLOAD_DTCM_END[];
extern u8 SDK_SUBPRIV_ARENA_LO[];
extern u8 SDK_SECTION_ARENA_EX_START[];
extern u8 SDK_SECTION_ARENA_ITCM_START[];
}
