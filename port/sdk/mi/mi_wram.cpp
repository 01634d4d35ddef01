/*
 * Answers queries about the shared work-RAM banks from local registers and settings, and sends
 * ownership changes to the second processor as packed 32-bit words. A request takes the manager
 * lock with interrupts off, publishes a record on the caller's stack through sPending, sends the
 * word and polls until the callback fills the record or the wait runs out. The same callback
 * serves the other direction, where the second side asks for slots to be locked or unlocked. The
 * link's err flag tells the two apart: 0 marks a request, 1 a reply. MIi_InitWramManager must have
 * registered the callback before a reply can arrive.
 */
#include "mi/mi_wram.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "os/os_init.h"
#include "os/os_system.h"
#include "os/os_thread.h"
#include "os/os_tick.h"
#include "pxi/pxi.h"
#include "pxi/pxi_wait.h"
#include "scfg/scfg.h"
#include "hw/sim_hw.h"

QZ_MACHBSS u32 MIi_PortWramMapSettings[MI_WRAM_BANK_COUNT];
// The manager's lock word of the successor's system area (0x02FFF680).
QZ_MACHBSS static OSLockWord sManagerLock;
QZ_MACHBSS static u32 sStarted;

// The request waiting for its reply: the caller's record, on its stack.
struct PendingRequest {
  // Set last, with release order, so that a waiter that sees it set also sees result.
  u32 done;
  u32 result;
};
// Null means that no request is in flight. Whoever swaps the pointer back to null, the callback or
// the waiter giving up, decides the fate of the record, so it is changed only by atomic
// operations.
QZ_MACHBSS static PendingRequest *sPending;

static u8 *Regs(void) { return SCFGi_PortRegs; }
static u8 SlotByte(u32 base, MIWramSlot slot) { return Regs()[base + slot]; }
// Returns a reference, so callers can change the byte in place. It does not check the bank; wram
// must be below 3.
static u8 &LockByte(MIWramPos wram) { return Regs()[MI_REG_WRAM_LOCK_A + wram]; }

static const u32 kSlotCount[MI_WRAM_BANK_COUNT] = {MI_WRAM_A_SLOTS, MI_WRAM_BC_SLOTS, MI_WRAM_BC_SLOTS};
// Indexes the table by wram, so the bank must be valid before this is called.
static BOOL BadSlot(MIWramPos wram, MIWramSlot slot) { return slot >= kSlotCount[wram]; }

// ---- Request step ----

static BOOL MIi_LockForPxi(PendingRequest *request) {
  OSIntrMode e = OS_DisableInterrupts();
  PendingRequest *none = nullptr;
  // Succeeds only while no request is pending. Otherwise the earlier record stays in place and the
  // caller reports busy.
  BOOL taken = __atomic_compare_exchange_n(&sPending, &none, request, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
  OS_RestoreInterrupts(e);
  return taken;
}

// Retries for as long as the link refuses the word; unlike the wait for the reply, this loop has
// no time limit.
static void MIi_SendToPxi(u32 word, int err) {
  while (PXI_SendWordByFifo(PXI_FIFO_TAG_MI, word, err) < 0) SVC_WaitByLoop(1);
}

static BOOL RequestDone(void *arg) {
  // Locked keeps interrupts off for the whole request, so the poll itself has to run the receive
  // handler, which can then reach MIi_CallbackForPxi.
  if (OS_GetCpsrIrq()) PXIi_HandlerRecvFifoNotEmpty();  // nothing else would deliver it
  SVC_WaitByLoop(1);
  return __atomic_load_n(&((PendingRequest *)arg)->done, __ATOMIC_ACQUIRE) != 0;
}

// Waits for the reply, about a second at most; on giving up the request is
// withdrawn so that a late reply cannot reach the caller's dead record.
static BOOL MIi_WaitWhileBusy(PendingRequest *request) {
  if (PXIi_PortWaitUntil(RequestDone, request, PXI_PORT_WAIT_MS)) return TRUE;
  PendingRequest *mine = request;
  // The time is up, but a reply may arrive at this very moment. If sPending still holds this
  // record, clearing it withdraws the request. If not, the callback already owns the record and is
  // about to write to it, so returning now would free the stack under that write.
  if (__atomic_compare_exchange_n(&sPending, &mine, (PendingRequest *)nullptr, false, __ATOMIC_ACQ_REL,
                                  __ATOMIC_ACQUIRE))
    return FALSE;
  // The reply is being stored right now.
  while (!__atomic_load_n(&request->done, __ATOMIC_ACQUIRE)) {
  }
  return TRUE;
}

// busyResult stands for two cases: another request was already pending, or no reply came in time.
// A reply may carry the same value, so the caller cannot tell these apart by the result alone.
static u32 DoRequest(u32 command, MIWramPos wram, MIWramProc proc, u32 data, u32 busyResult) {
  PendingRequest request = {0, 0};
  if (!MIi_LockForPxi(&request)) return busyResult;
  MIi_SendToPxi(MIi_MakeData(command, wram, proc, data), 0);
  if (!MIi_WaitWhileBusy(&request)) {
    std::fprintf(stderr, "mi: no answer from the second processor to work-RAM request %u\n", command);
    return busyResult;
  }
  return request.result;
}

static OSIntrMode MIi_LockWramManagerDI(u16 *lockId) {
  // Interrupts go off before the lock is taken and come back only after it is released, so no
  // interrupt handler runs on this processor while the lock is held.
  OSIntrMode e = OS_DisableInterrupts();
  MI_LockWramManager(lockId);
  return e;
}

static void MIi_UnlockWramManagerRI(u16 lockId, OSIntrMode e) {
  MI_UnlockWramManager(lockId);
  OS_RestoreInterrupts(e);
}

// One request under the manager lock; a bank of 3 or more gets the busy
// result without a request.
static u32 Locked(u32 command, MIWramPos wram, MIWramProc proc, u32 data, u32 busyResult) {
  // Must come before the word is packed: MIi_MakeData keeps two bits of the bank, so bank 4 would
  // otherwise be sent as bank 0.
  if (wram >= MI_WRAM_BANK_COUNT) return busyResult;
  u16 id;
  OSIntrMode e = MIi_LockWramManagerDI(&id);
  u32 r = DoRequest(command, wram, proc, data, busyResult);
  MIi_UnlockWramManagerRI(id, e);
  return r;
}

constexpr u32 BUSY_ZERO = 0;
constexpr u32 BUSY_MINUS = (u32)-1;

// The slot goes in bits 8 and up and the size in the low byte: slot 2 with size 3 gives 0x203. A
// size above 0xFF would run into the slot bits.
static u32 SlotData(MIWramSlot slot, MIWramSize size) { return (slot << 8) | size; }

extern "C" {

// ---- Register reads ----

s32 MI_GetWramBankMaster_A(MIWramSlot slot) {
  // Bank A has a single owner bit, while B and C have two, so only those two can report owner 2 or
  // 3.
  return BadSlot(MI_WRAM_A, slot) ? -1 : SlotByte(MI_REG_WRAM_A, slot) & 1;
}
s32 MI_GetWramBankMaster_B(MIWramSlot slot) {
  return BadSlot(MI_WRAM_B, slot) ? -1 : SlotByte(MI_REG_WRAM_B, slot) & 3;
}
s32 MI_GetWramBankMaster_C(MIWramSlot slot) {
  return BadSlot(MI_WRAM_C, slot) ? -1 : SlotByte(MI_REG_WRAM_C, slot) & 3;
}
s32 MI_GetWramBankMaster(MIWramPos wram, MIWramSlot slot) {
  static s32 (*const f[MI_WRAM_BANK_COUNT])(MIWramSlot) = {MI_GetWramBankMaster_A, MI_GetWramBankMaster_B,
                                                             MI_GetWramBankMaster_C};
  // The bank is checked here, before the table is indexed; the slot is checked by the function
  // called, since the limit depends on the bank.
  return wram < MI_WRAM_BANK_COUNT ? f[wram](slot) : -1;
}

s32 MI_GetWramBankOffset_A(MIWramSlot slot) {
  // Bank A holds a two-bit offset and returns it doubled, so the results are 0, 2, 4 or 6. Byte
  // 0x8C gives 3 * 2 = 6 here, while the same byte in bank B gives 3.
  return BadSlot(MI_WRAM_A, slot) ? -1 : ((SlotByte(MI_REG_WRAM_A, slot) >> 2) & 3) * 2;
}
s32 MI_GetWramBankOffset_B(MIWramSlot slot) {
  return BadSlot(MI_WRAM_B, slot) ? -1 : (SlotByte(MI_REG_WRAM_B, slot) >> 2) & 7;
}
s32 MI_GetWramBankOffset_C(MIWramSlot slot) {
  return BadSlot(MI_WRAM_C, slot) ? -1 : (SlotByte(MI_REG_WRAM_C, slot) >> 2) & 7;
}
s32 MI_GetWramBankOffset(MIWramPos wram, MIWramSlot slot) {
  static s32 (*const f[MI_WRAM_BANK_COUNT])(MIWramSlot) = {MI_GetWramBankOffset_A, MI_GetWramBankOffset_B,
                                                             MI_GetWramBankOffset_C};
  return wram < MI_WRAM_BANK_COUNT ? f[wram](slot) : -1;
}

s32 MI_GetWramBankEnable_A(MIWramSlot slot) {
  // The enable flag is the top bit of the slot byte, so the shift alone leaves 0 or 1.
  return BadSlot(MI_WRAM_A, slot) ? -1 : SlotByte(MI_REG_WRAM_A, slot) >> 7;
}
s32 MI_GetWramBankEnable_B(MIWramSlot slot) {
  return BadSlot(MI_WRAM_B, slot) ? -1 : SlotByte(MI_REG_WRAM_B, slot) >> 7;
}
s32 MI_GetWramBankEnable_C(MIWramSlot slot) {
  return BadSlot(MI_WRAM_C, slot) ? -1 : SlotByte(MI_REG_WRAM_C, slot) >> 7;
}
s32 MI_GetWramBankEnable(MIWramPos wram, MIWramSlot slot) {
  static s32 (*const f[MI_WRAM_BANK_COUNT])(MIWramSlot) = {MI_GetWramBankEnable_A, MI_GetWramBankEnable_B,
                                                             MI_GetWramBankEnable_C};
  return wram < MI_WRAM_BANK_COUNT ? f[wram](slot) : -1;
}

s32 MI_IsWramSlotLocked_A(MIWramSlot slot) { return BadSlot(MI_WRAM_A, slot) ? -1 : (LockByte(MI_WRAM_A) >> slot) & 1; }
s32 MI_IsWramSlotLocked_B(MIWramSlot slot) { return BadSlot(MI_WRAM_B, slot) ? -1 : (LockByte(MI_WRAM_B) >> slot) & 1; }
s32 MI_IsWramSlotLocked_C(MIWramSlot slot) { return BadSlot(MI_WRAM_C, slot) ? -1 : (LockByte(MI_WRAM_C) >> slot) & 1; }
s32 MI_IsWramSlotLocked(MIWramPos wram, MIWramSlot slot) {
  static s32 (*const f[MI_WRAM_BANK_COUNT])(MIWramSlot) = {MI_IsWramSlotLocked_A, MI_IsWramSlotLocked_B,
                                                             MI_IsWramSlotLocked_C};
  return wram < MI_WRAM_BANK_COUNT ? f[wram](slot) : -1;
}

// Decodes the settings word, not the map register. Bits 4 to 11 count 64 KB steps from the area's
// start: 0x40 gives 4 steps, or 0x03040000.
u32 MI_GetWramMapStart_A(void) { return ((MIi_PortWramMapSettings[0] >> 4) & 0xFF) * 0x10000 + MI_WRAM_AREA; }
// The finer 32 KB step needs one more bit, so the field starts at bit 3: 0x08 gives one step, or
// 0x03008000.
u32 MI_GetWramMapStart_B(void) { return ((MIi_PortWramMapSettings[1] >> 3) & 0x1FF) * 0x8000 + MI_WRAM_AREA; }
u32 MI_GetWramMapStart_C(void) { return ((MIi_PortWramMapSettings[2] >> 3) & 0x1FF) * 0x8000 + MI_WRAM_AREA; }
u32 MI_GetWramMapStart(MIWramPos wram) {
  static u32 (*const f[MI_WRAM_BANK_COUNT])(void) = {MI_GetWramMapStart_A, MI_GetWramMapStart_B,
                                                       MI_GetWramMapStart_C};
  return wram < MI_WRAM_BANK_COUNT ? f[wram]() : (u32)-1;
}

u32 MI_GetWramMapEnd_A(void) {
  // The base lies one byte below the area, so a count of whole steps gives the last byte: 1 gives
  // 0x0300FFFF, and 0 gives 0x02FFFFFF, just before the area.
  return ((MIi_PortWramMapSettings[0] >> 20) & 0x1FF) * 0x10000 + MI_WRAM_AREA_END_BASE;
}
u32 MI_GetWramMapEnd_B(void) { return ((MIi_PortWramMapSettings[1] >> 19) & 0x3FF) * 0x8000 + MI_WRAM_AREA_END_BASE; }
u32 MI_GetWramMapEnd_C(void) { return ((MIi_PortWramMapSettings[2] >> 19) & 0x3FF) * 0x8000 + MI_WRAM_AREA_END_BASE; }
u32 MI_GetWramMapEnd(MIWramPos wram) {
  static u32 (*const f[MI_WRAM_BANK_COUNT])(void) = {MI_GetWramMapEnd_A, MI_GetWramMapEnd_B, MI_GetWramMapEnd_C};
  return wram < MI_WRAM_BANK_COUNT ? f[wram]() : (u32)-1;
}

u32 MI_GetWramMapImage_A(void) {
  u32 image = (MIi_PortWramMapSettings[0] >> 12) & 3;
  // A stored 0 is reported as 1 for bank A only; B and C return their field unchanged.
  return image ? image : 1;
}
u32 MI_GetWramMapImage_B(void) { return (MIi_PortWramMapSettings[1] >> 12) & 3; }
u32 MI_GetWramMapImage_C(void) { return (MIi_PortWramMapSettings[2] >> 12) & 3; }
u32 MI_GetWramMapImage(MIWramPos wram) {
  static u32 (*const f[MI_WRAM_BANK_COUNT])(void) = {MI_GetWramMapImage_A, MI_GetWramMapImage_B,
                                                       MI_GetWramMapImage_C};
  return wram < MI_WRAM_BANK_COUNT ? f[wram]() : (u32)-1;
}

// Map registers in the layout the reads above decode: A in 64 KB units,
// B and C in 32 KB units; the end is the last byte.
void MIi_SetWramMap_A(u32 start, u32 end, MIWramImage image) {
  // The shifts move the byte offsets straight into their fields, so start must lie on a 64 KB
  // boundary and end on the last byte of a 64 KB step. Start 0x03040000, end 0x0307FFFF and image
  // 2 give 0x40, 0x800000 and 0x2000, together 0x00802040. MIi_PortWramMapSettings is not updated,
  // so the map reads above do not change.
  SIM_Write<u32>(Regs(), MI_REG_WRAM_MAP_A,
                 (image << 12) | ((start - MI_WRAM_AREA) >> 12) | ((end - MI_WRAM_AREA_END_BASE) << 4));
}
void MIi_SetWramMap_B(u32 start, u32 end, MIWramImage image) {
  // The same shifts fit the 32 KB banks: one step of 0x8000 lands on bit 3 for the start and on
  // bit 19 for the end.
  SIM_Write<u32>(Regs(), MI_REG_WRAM_MAP_B,
                 (image << 12) | ((start - MI_WRAM_AREA) >> 12) | ((end - MI_WRAM_AREA_END_BASE) << 4));
}
void MIi_SetWramMap_C(u32 start, u32 end, MIWramImage image) {
  SIM_Write<u32>(Regs(), MI_REG_WRAM_MAP_C,
                 (image << 12) | ((start - MI_WRAM_AREA) >> 12) | ((end - MI_WRAM_AREA_END_BASE) << 4));
}

// ---- Request words ----

u32 MIi_MakeData(u32 command, MIWramPos wram, MIWramProc proc, u32 data) {
  // Each field is masked, so an oversized value loses its high bits and cannot spill into its
  // neighbour. Command 1, bank 1, processor 0 and data 0x300 give 0x140300.
  return ((command & 0xF) << 20) | ((wram & 3) << 18) | ((proc & 3) << 16) | (data & 0xFFFF);
}

void MIi_TakeApartData(u32 word, u32 *command, MIWramPos *wram, MIWramProc *proc, u32 *data) {
  *command = (word >> 20) & 0xF;
  *wram = (word >> 18) & 3;
  *proc = (word >> 16) & 3;
  *data = word & 0xFFFF;
}

// ---- Requests ----

u32 MI_AllocWram(MIWramPos wram, MIWramSize size, MIWramProc proc) {
  // The size travels in the high byte of the data here, but in the low byte for MI_ReserveWram and
  // the slot requests.
  return Locked(MI_WRAM_COMMAND_ALLOC, wram, proc, size << 8, BUSY_ZERO);
}
u32 MI_AllocWramSlot(MIWramPos wram, MIWramSlot slot, MIWramSize size, MIWramProc proc) {
  return Locked(MI_WRAM_COMMAND_ALLOC_SLOT, wram, proc, SlotData(slot, size), BUSY_ZERO);
}
s32 MI_FreeWram(MIWramPos wram, MIWramProc proc) {
  return (s32)Locked(MI_WRAM_COMMAND_FREE, wram, proc, 0, BUSY_MINUS);
}
s32 MI_FreeWramSlot(MIWramPos wram, MIWramSlot slot, MIWramSize size, MIWramProc proc) {
  return (s32)Locked(MI_WRAM_COMMAND_FREE_SLOT, wram, proc, SlotData(slot, size), BUSY_MINUS);
}
s32 MI_SwitchWram(MIWramPos wram, MIWramProc proc, MIWramProc newProc) {
  return (s32)Locked(MI_WRAM_COMMAND_SWITCH, wram, proc, newProc << 12, BUSY_MINUS);
}
s32 MI_SwitchWramSlot(MIWramPos wram, MIWramSlot slot, MIWramSize size, MIWramProc proc, MIWramProc newProc) {
  // The new owner sits at bit 12, above a slot number of up to 7: owner 2, slot 3 and size 4 give
  // 0x2304.
  return (s32)Locked(MI_WRAM_COMMAND_SWITCH_SLOT, wram, proc, (newProc << 12) | SlotData(slot, size), BUSY_MINUS);
}
u32 MI_ReserveWram(MIWramPos wram, MIWramSize size, MIWramProc proc) {
  return Locked(MI_WRAM_COMMAND_RESERVE, wram, proc, size, BUSY_ZERO);
}
u32 MI_ReserveWramSlot(MIWramPos wram, MIWramSlot slot, MIWramSize size, MIWramProc proc) {
  return Locked(MI_WRAM_COMMAND_RESERVE_SLOT, wram, proc, SlotData(slot, size), BUSY_ZERO);
}
s32 MI_CancelWram(MIWramPos wram, MIWramProc proc) {
  return (s32)Locked(MI_WRAM_COMMAND_CANCEL, wram, proc, 0, BUSY_MINUS);
}
s32 MI_CancelWramSlot(MIWramPos wram, MIWramSlot slot, MIWramSize size, MIWramProc proc) {
  return (s32)Locked(MI_WRAM_COMMAND_CANCEL_SLOT, wram, proc, SlotData(slot, size), BUSY_MINUS);
}
u32 MI_GetWramReservation(MIWramPos wram, u32 value) {
  // This request has no owner, so that field is 0; only the low 16 bits of value are sent.
  return Locked(MI_WRAM_COMMAND_GET_RESERVATION, wram, 0, value, BUSY_ZERO);
}
s32 MI_GetAllocatableWramSlot(MIWramPos wram, MIWramProc proc) {
  return (s32)Locked(MI_WRAM_COMMAND_GET_ALLOCATABLE_SLOT, wram, proc, 0, BUSY_MINUS);
}

// ---- Local slot locks ----

s32 MI_LockWramSlots(MIWramPos wram, u32 slots) {
  if (wram >= MI_WRAM_BANK_COUNT) return -1;
  u16 id;
  OSIntrMode e = MIi_LockWramManagerDI(&id);
  // Bit n stands for slot n, so 5 locks slots 0 and 2. Locks already set stay set, and bits above
  // the low eight are dropped.
  LockByte(wram) |= (u8)slots;
  MIi_UnlockWramManagerRI(id, e);
  return 0;
}

s32 MI_UnlockWramSlots(MIWramPos wram, u32 slots) {
  if (wram >= MI_WRAM_BANK_COUNT) return -1;
  u16 id;
  OSIntrMode e = MIi_LockWramManagerDI(&id);
  LockByte(wram) &= (u8)~slots;
  MIi_UnlockWramManagerRI(id, e);
  return 0;
}

// ---- Manager lock ----

void MI_LockWramManager(u16 *lockId) {
  *lockId = (u16)OS_GetLockID();
  // The caller must keep the ID and pass it to MI_UnlockWramManager, which also gives it back.
  OS_LockByWord(*lockId, &sManagerLock, nullptr);
}

s32 MI_TryLockWramManager(u16 *lockId) {
  *lockId = (u16)OS_GetLockID();
  s32 r = OS_TryLockByWord(*lockId, &sManagerLock, nullptr);
  // A failed try keeps no ID, so the caller unlocks only after OS_LOCK_SUCCESS.
  if (r != OS_LOCK_SUCCESS) OS_ReleaseLockID(*lockId);
  return r;
}

void MI_UnlockWramManager(u16 lockId) {
  // The lock word goes first, while the ID still belongs to this holder; once released, the ID may
  // be handed out again.
  OS_UnlockByWord(lockId, &sManagerLock, nullptr);
  OS_ReleaseLockID(lockId);
}

// ---- Start and the link ----

void MI_InitWramManager(void) {
  if (OS_IsRunOnQvw()) MIi_InitWramManager();
}

static BOOL SecondSideReady(void *) {
  SVC_WaitByLoop(1);
  return PXI_IsCallbackReady(PXI_FIFO_TAG_MI, PXI_PROC_ARM7);
}

// The host has no manager on the second side: after about a second the
// start goes on without it, and requests then find no answer.
void MIi_InitWramManager(void) {
  // Only the first call goes on. A later one returns at once, even if the first is still waiting
  // for the second side.
  if (__atomic_exchange_n(&sStarted, 1u, __ATOMIC_ACQ_REL)) return;
  if (!PXIi_PortWaitUntil(SecondSideReady, nullptr, PXI_PORT_WAIT_MS))
    std::fprintf(stderr, "mi: the second processor has no work-RAM manager\n");
  // Registered even when the wait above failed.
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_MI, MIi_CallbackForPxi);
}

void MIi_CallbackForPxi(u32, u64 data, int err) {
  u32 word = (u32)data;
  if (err) {
    // Taking the pointer and clearing it in one step lets a reply be used once; a second or late
    // one finds null and is dropped.
    PendingRequest *request = __atomic_exchange_n(&sPending, (PendingRequest *)nullptr, __ATOMIC_ACQ_REL);
    if (!request) return;
    request->result = word;
    // Must be the last access to the record: once done is set, the requester may return and its
    // stack frame is gone.
    __atomic_store_n(&request->done, 1u, __ATOMIC_RELEASE);
    return;
  }
  u32 command, data16;
  MIWramPos wram;
  MIWramProc proc;
  MIi_TakeApartData(word, &command, &wram, &proc, &data16);
  // The bank field has two bits and can hold 3, which has no lock byte.
  if (wram < MI_WRAM_BANK_COUNT) {
    if (command == MI_WRAM_COMMAND_LOCK_SLOTS) LockByte(wram) |= (u8)data16;
    else if (command == MI_WRAM_COMMAND_UNLOCK_SLOTS) LockByte(wram) &= (u8)~data16;
  }
  // The answer repeats command, bank and processor with data 0, and goes out even when the command
  // or bank was not acted on.
  MIi_SendToPxi(MIi_MakeData(command, wram, proc, 0), 1);
}

void MI_DumpWramList(void) {}
void MI_DumpWramListAll(void) {}

}  // extern "C"
