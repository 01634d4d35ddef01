// The successor model's shared work-RAM manager. Banks A, B and C are split
// into slots owned by a processor; the bank registers are read here and the
// second processor, which keeps the books, is asked for allocations and the
// like over the processor link. The manager starts only on the successor
// model, which the supported editions never are; the host has no second
// side for it, so a request gives up after about a second with the
// operation's busy result.
#pragma once
#include "base/qz_types.h"

typedef u32 MIWramPos;
typedef u32 MIWramProc;
typedef u32 MIWramSize;
typedef u32 MIWramSlot;
typedef u32 MIWramImage;

enum : u32 {
  MI_WRAM_A = 0,
  MI_WRAM_B = 1,
  MI_WRAM_C = 2,
  MI_WRAM_BANK_COUNT = 3,
  MI_WRAM_A_SLOTS = 4,
  MI_WRAM_BC_SLOTS = 8,

  MI_WRAM_ARM9 = 0,
  MI_WRAM_ARM7 = 1,
  MI_WRAM_DSP = 2,

  // Registers in the successor's block (SCFGi_PortRegs).
  MI_REG_WRAM_A = 0x40,     // one byte a slot
  MI_REG_WRAM_B = 0x44,
  MI_REG_WRAM_C = 0x4C,
  MI_REG_WRAM_MAP_A = 0x54,  // u32
  MI_REG_WRAM_MAP_B = 0x58,
  MI_REG_WRAM_MAP_C = 0x5C,
  MI_REG_WRAM_LOCK_A = 0x60,  // bit n locks slot n
  MI_REG_WRAM_LOCK_B = 0x61,
  MI_REG_WRAM_LOCK_C = 0x62,

  MI_WRAM_AREA = 0x03000000,
  MI_WRAM_AREA_END_BASE = 0x02FFFFFF,

  // Request commands (tag 18).
  MI_WRAM_COMMAND_ALLOC = 1,
  MI_WRAM_COMMAND_ALLOC_SLOT = 2,
  MI_WRAM_COMMAND_FREE = 3,
  MI_WRAM_COMMAND_FREE_SLOT = 4,
  MI_WRAM_COMMAND_SWITCH = 5,
  MI_WRAM_COMMAND_SWITCH_SLOT = 6,
  MI_WRAM_COMMAND_RESERVE = 7,
  MI_WRAM_COMMAND_RESERVE_SLOT = 8,
  MI_WRAM_COMMAND_CANCEL = 9,
  MI_WRAM_COMMAND_CANCEL_SLOT = 10,
  MI_WRAM_COMMAND_GET_RESERVATION = 11,
  MI_WRAM_COMMAND_LOCK_SLOTS = 12,
  MI_WRAM_COMMAND_UNLOCK_SLOTS = 13,
  MI_WRAM_COMMAND_GET_ALLOCATABLE_SLOT = 14,
};

extern "C" {
// The map settings of the current program, kept by the successor model in
// its system area (0x02FFE194-0x02FFE19C): one word per bank.
extern u32 MIi_PortWramMapSettings[MI_WRAM_BANK_COUNT];

// Register reads; a bank of 3 or more, or a slot past the bank's end,
// gives -1.
s32 MI_GetWramBankMaster(MIWramPos wram, MIWramSlot slot);
s32 MI_GetWramBankMaster_A(MIWramSlot slot);
s32 MI_GetWramBankMaster_B(MIWramSlot slot);
s32 MI_GetWramBankMaster_C(MIWramSlot slot);
s32 MI_GetWramBankOffset(MIWramPos wram, MIWramSlot slot);
s32 MI_GetWramBankOffset_A(MIWramSlot slot);
s32 MI_GetWramBankOffset_B(MIWramSlot slot);
s32 MI_GetWramBankOffset_C(MIWramSlot slot);
s32 MI_GetWramBankEnable(MIWramPos wram, MIWramSlot slot);
s32 MI_GetWramBankEnable_A(MIWramSlot slot);
s32 MI_GetWramBankEnable_B(MIWramSlot slot);
s32 MI_GetWramBankEnable_C(MIWramSlot slot);
s32 MI_IsWramSlotLocked(MIWramPos wram, MIWramSlot slot);
s32 MI_IsWramSlotLocked_A(MIWramSlot slot);
s32 MI_IsWramSlotLocked_B(MIWramSlot slot);
s32 MI_IsWramSlotLocked_C(MIWramSlot slot);
u32 MI_GetWramMapStart(MIWramPos wram);
u32 MI_GetWramMapStart_A(void);
u32 MI_GetWramMapStart_B(void);
u32 MI_GetWramMapStart_C(void);
u32 MI_GetWramMapEnd(MIWramPos wram);
u32 MI_GetWramMapEnd_A(void);
u32 MI_GetWramMapEnd_B(void);
u32 MI_GetWramMapEnd_C(void);
u32 MI_GetWramMapImage(MIWramPos wram);
u32 MI_GetWramMapImage_A(void);
u32 MI_GetWramMapImage_B(void);
u32 MI_GetWramMapImage_C(void);
void MIi_SetWramMap_A(u32 start, u32 end, MIWramImage image);
void MIi_SetWramMap_B(u32 start, u32 end, MIWramImage image);
void MIi_SetWramMap_C(u32 start, u32 end, MIWramImage image);

// Request words.
u32 MIi_MakeData(u32 command, MIWramPos wram, MIWramProc proc, u32 data);
void MIi_TakeApartData(u32 word, u32 *command, MIWramPos *wram, MIWramProc *proc, u32 *data);

// Requests to the second processor.
u32 MI_AllocWram(MIWramPos wram, MIWramSize size, MIWramProc proc);
u32 MI_AllocWramSlot(MIWramPos wram, MIWramSlot slot, MIWramSize size, MIWramProc proc);
s32 MI_FreeWram(MIWramPos wram, MIWramProc proc);
s32 MI_FreeWramSlot(MIWramPos wram, MIWramSlot slot, MIWramSize size, MIWramProc proc);
s32 MI_SwitchWram(MIWramPos wram, MIWramProc proc, MIWramProc newProc);
s32 MI_SwitchWramSlot(MIWramPos wram, MIWramSlot slot, MIWramSize size, MIWramProc proc, MIWramProc newProc);
u32 MI_ReserveWram(MIWramPos wram, MIWramSize size, MIWramProc proc);
u32 MI_ReserveWramSlot(MIWramPos wram, MIWramSlot slot, MIWramSize size, MIWramProc proc);
s32 MI_CancelWram(MIWramPos wram, MIWramProc proc);
s32 MI_CancelWramSlot(MIWramPos wram, MIWramSlot slot, MIWramSize size, MIWramProc proc);
u32 MI_GetWramReservation(MIWramPos wram, u32 value);
s32 MI_GetAllocatableWramSlot(MIWramPos wram, MIWramProc proc);

// Local slot locks in the bank's lock byte; 0, or -1 for a bad bank.
s32 MI_LockWramSlots(MIWramPos wram, u32 slots);
s32 MI_UnlockWramSlots(MIWramPos wram, u32 slots);

// The manager lock.
void MI_LockWramManager(u16 *lockId);
s32 MI_TryLockWramManager(u16 *lockId);
void MI_UnlockWramManager(u16 lockId);

void MI_InitWramManager(void);
void MIi_InitWramManager(void);
void MIi_CallbackForPxi(u32 tag, u64 data, int err);
void MI_DumpWramList(void);
void MI_DumpWramListAll(void);
}
