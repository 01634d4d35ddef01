/*
 * Stands in for DMA hardware on the host. Plain copies and fills are done on the calling thread
 * before the function returns; other transfers leave only register values, a record or a message
 * behind. The classic channels keep their words in the simulated I/O block, the newer ones in a
 * static array with a configuration per channel, and both hold just the low 32 bits of host
 * pointers. H-blank transfers are published as records that another thread polls, and 3D command
 * lists are copied and handed over as messages. A completion callback for work done here runs
 * inside the call that asked for it.
 */
#include "mi/mi_dma.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/machine_mem.h"
#include "mi/mi_memory.h"
#include "os/os_irq.h"
#include "os/os_reset.h"
#include "os/os_system.h"
#include "os/os_thread.h"
#include "base/sim_assert.h"
#include "hw/sim_hw.h"

// The video core's entry for 3D command messages (280-byte records).
struct draw_msg;
extern "C" void SIM_HandleG3Command(draw_msg *msg);
// The successor model's DMA-fix bit.
extern "C" int SCFG_IsDmacFixed(void);

// Byte offsets into a message that is built as raw memory, so they must agree with the layout that
// SIM_HandleG3Command reads.
constexpr u32 DRAW_MSG_SIZE = 280;
constexpr u32 DRAW_MSG_PARAMS = 8;
constexpr u32 DRAW_MSG_LIST_LENGTH = 272;
constexpr u32 DRAW_MSG_TYPE_LIST = 46;
constexpr u32 CH0_RESET_CTRL = 0x81400001u;
constexpr u32 CARD_DMA_CTRL = 0xAF000001u;
constexpr u32 NDMA_CARD_CTRL = 0xA4004000u;
// Marks a transfer without a start device: NDmaProgram puts MI_NDMA_IMM in the control word
// instead and may carry the transfer out itself.
constexpr u32 NDMA_NO_DEVICE = 0xFFFFFFFFu;

// One H-blank record a channel; the destination is written last and cleared
// first, so the renderer's thread sees an inactive or a complete record.
struct HDmaRecord {
  // src and size are plain fields; a reader may use them only after it has loaded a non-null dest
  // with acquire order.
  const void *src;
  // Doubles as the record's on switch: null means the channel is inactive.
  void *dest;
  u32 size;
};
QZ_MACHBSS static HDmaRecord sHDma[MI_DMA_NUM];

// The settings used by the forms that take no configuration argument. Changing them does not touch
// the registers until the channel is next programmed.
QZ_MACHBSS MINDmaConfig MIi_NDmaConfig[MI_NDMA_NUM];
// The successor's register block: the arbitration word, then per channel
// source, destination, total words, words a block, interval, fill, control.
enum : u32 { NDMA_SRC, NDMA_DEST, NDMA_TOTAL, NDMA_WCNT, NDMA_BCNT, NDMA_FILL, NDMA_CTRL };
// Must stay equal to the number of names in the enum above, since it is the distance between two
// channels' blocks.
constexpr u32 NDMA_WORDS = 7;
// Word 0 is the arbitration word, so channel 1 starts at word 8 and its control word is 8 + 6 =
// 14.
QZ_MACHBSS static u32 sNDmaRegs[1 + NDMA_WORDS * MI_NDMA_NUM];

// On a 64-bit host the upper half of the address is lost, so a register value cannot be turned
// back into a pointer. Code that really moves data has to use the original pointers.
static u32 Lo32(const void *p) { return (u32)(uintptr_t)p; }

// Each channel has three words, 12 bytes: source, destination, then control with the unit count in
// its low bits. Channel 2's control word is thus at base + 24 + 8. The number is not checked here,
// so callers must keep it below MI_DMA_NUM.
static u32 DmaReg(u32 dmaNo, u32 word) { return SIM_Read<u32>(s_ioreg9, MI_DMA_REG_BASE + 12 * dmaNo + 4 * word); }
static void SetDmaReg(u32 dmaNo, u32 word, u32 v) { SIM_Write<u32>(s_ioreg9, MI_DMA_REG_BASE + 12 * dmaNo + 4 * word, v); }

// Kept out of line and cold so that the size test costs the copy functions little. If the handler
// returns, the caller goes on with the transfer at its full size.
__attribute__((noinline, cold)) static void ReportSize(int line, const char *op, u32 size) {
  SIM_handleAssertionFailureMsg("mi_dma", line,
                                "Attempt to call %s with a size of %d bytes, which is larger than the VQH can hold",
                                op, (int)size);
}

// A macro so that __LINE__ is the line of the function that was called. A size equal to the limit
// is reported too. The size argument is evaluated twice, so it must have no side effects.
#define MI_SIZE_GUARD(op, size)                                  \
  do {                                                           \
    if (__builtin_expect((size) >= MI_CPU_SIZE_LIMIT, 0)) ReportSize(__LINE__, op, size); \
  } while (0)

// The console ends transfers from its I/O and cartridge regions. A host
// pointer has no such regions; the one console region it does have is the
// simulated I/O block.
void MIi_CheckDma0SourceAddress(u32 dmaNo, const void *src, u32 size, u32 dir) {
  // Only channel 0 is restricted; the other channels may read from the I/O block.
  if (dmaNo != 0) return;
  // The order matters: the fix bit is asked for only once the successor model is known to be
  // running.
  if (OS_IsRunOnQvw() && SCFG_IsDmacFixed()) return;
  // The source is treated as a half-open range lo..hi, which for a fixed source is one byte.
  uintptr_t s = (uintptr_t)src, lo = s, hi = s + 1;
  // Rising sources cover size bytes, and a size of 0 still counts as one byte. With the I/O block
  // at io, a source at io - 16 with size 32 gives hi = io + 16 and is caught; with size 16 it ends
  // exactly at io and passes.
  if (dir == MIi_DMA_SRC_UP) hi = s + (size ? size : 1);
  else if (dir == MIi_DMA_SRC_DOWN) lo = s - size;
  uintptr_t io = (uintptr_t)s_ioreg9;
  if (lo < io + SIM_IOREG9_SIZE && hi > io) OS_Terminate();
}

// The common body of the copy and send forms. memmove gives the right result for overlapping
// buffers, and the source check comes first so that a forbidden source stops before memory
// changes.
static void Copy(u32 dmaNo, const void *src, void *dest, u32 size) {
  MIi_CheckDma0SourceAddress(dmaNo, src, size, MIi_DMA_SRC_UP);
  std::memmove(dest, src, size);
}

// After an asynchronous transfer: the callback is the channel's handler and
// runs at once, as if its interrupt had come.
static void Complete(u32 dmaNo, u32 size, MIDmaCallback callback, void *arg) {
  // Without a callback the channel's registered handler is left as it was.
  if (!callback) return;
  // A transfer of size 0 runs its callback but does not register it as the channel's handler.
  if (size != 0 && dmaNo < MI_DMA_NUM) OSi_EnterDmaCallback(dmaNo, callback, arg);
  // Runs on the caller's thread before the Async function returns, so whatever the callback reads
  // through arg must be ready before the transfer is requested.
  callback(arg);
}

// The 32 and 16 in these names do not change the copy: size is in bytes and is not rounded to a
// unit.
void MIi_DmaCopy32(u32 dmaNo, const void *src, void *dest, u32 size) {
  MI_SIZE_GUARD("MI_DmaCopy32", size);
  Copy(dmaNo, src, dest, size);
}

void MIi_DmaCopy16(u32 dmaNo, const void *src, void *dest, u32 size) {
  MI_SIZE_GUARD("MI_DmaCopy16", size);
  Copy(dmaNo, src, dest, size);
}

// Same as the copy form on the host: dest receives size consecutive bytes.
void MIi_DmaSend32(u32 dmaNo, const void *src, void *dest, u32 size) {
  MI_SIZE_GUARD("MI_DmaSend32", size);
  Copy(dmaNo, src, dest, size);
}

void MIi_DmaSend16(u32 dmaNo, const void *src, void *dest, u32 size) {
  MI_SIZE_GUARD("MI_DmaSend16", size);
  Copy(dmaNo, src, dest, size);
}

// A fill has no source address, so the channel 0 check does not apply and dmaNo has no effect.
void MIi_DmaFill32(u32 dmaNo, void *dest, u32 data, u32 size) {
  MI_SIZE_GUARD("MI_DmaFill32", size);
  MIi_HostFill32(dest, data, size);
}

void MIi_DmaFill16(u32 dmaNo, void *dest, u16 data, u32 size) { MIi_HostFill16(dest, data, size); }

// Size 0 skips the guard, the source check and the copy, but the callback still runs.
void MIi_DmaCopy32Async(u32 dmaNo, const void *src, void *dest, u32 size, MIDmaCallback callback, void *arg) {
  if (size) {
    MI_SIZE_GUARD("MI_DmaCopy32Async", size);
    Copy(dmaNo, src, dest, size);
  }
  Complete(dmaNo, size, callback, arg);
}

void MIi_DmaCopy16Async(u32 dmaNo, const void *src, void *dest, u32 size, MIDmaCallback callback, void *arg) {
  if (size) {
    MI_SIZE_GUARD("MI_DmaCopy16Async", size);
    Copy(dmaNo, src, dest, size);
  }
  Complete(dmaNo, size, callback, arg);
}

void MIi_DmaSend32Async(u32 dmaNo, const void *src, void *dest, u32 size, MIDmaCallback callback, void *arg) {
  if (size) {
    MI_SIZE_GUARD("MI_DmaSend32Async", size);
    Copy(dmaNo, src, dest, size);
  }
  Complete(dmaNo, size, callback, arg);
}

void MIi_DmaSend16Async(u32 dmaNo, const void *src, void *dest, u32 size, MIDmaCallback callback, void *arg) {
  if (size) {
    MI_SIZE_GUARD("MI_DmaSend16Async", size);
    Copy(dmaNo, src, dest, size);
  }
  Complete(dmaNo, size, callback, arg);
}

// dmaNo matters only for registering the callback; the fill itself is the same for each channel.
void MIi_DmaFill32Async(u32 dmaNo, void *dest, u32 data, u32 size, MIDmaCallback callback, void *arg) {
  MIi_HostFill32(dest, data, size);
  Complete(dmaNo, size, callback, arg);
}

void MIi_DmaFill16Async(u32 dmaNo, void *dest, u16 data, u32 size, MIDmaCallback callback, void *arg) {
  MIi_HostFill16(dest, data, size);
  Complete(dmaNo, size, callback, arg);
}

// ---- Channel control ----

static void ResetChannel0(void) {
  // Three separate writes, so interrupts should already be off when this is called. The control
  // word goes last, after both addresses are cleared.
  SetDmaReg(0, 0, 0);
  SetDmaReg(0, 1, 0);
  SetDmaReg(0, 2, CH0_RESET_CTRL);
}

// No transfer is ever pending on the host.
void MI_WaitDma(u32 dmaNo) {}
// Polling loops end at once, even when a receive or pipe has left the enable bit set in the
// control word.
int MI_IsDmaBusy(u32 dmaNo) { return 0; }

void MI_StopDma(u32 dmaNo) {
  // The H-blank record goes first, so the renderer stops picking it up before the registers
  // change. This call checks the channel number itself.
  MIi_PortHDmaStop(dmaNo);
  if (dmaNo >= MI_DMA_NUM) return;
  OSIntrMode e = OS_DisableInterrupts();
  // Two writes on purpose: the first removes repeat and start timing but leaves the enable bit as
  // it was, the second clears enable. For channel 0 the reset afterwards replaces both results.
  u32 ctrl = DmaReg(dmaNo, 2) & ~(MI_DMA_CONTINUOUS_ON | MI_DMA_TIMING_MASK);
  SetDmaReg(dmaNo, 2, ctrl);
  SetDmaReg(dmaNo, 2, ctrl & ~MI_DMA_ENABLE);
  if (dmaNo == 0) ResetChannel0();
  OS_RestoreInterrupts(e);
}

void MI_StopAllDma(void) {
  for (u32 i = 0; i < MI_DMA_NUM; i++) MI_StopDma(i);
}

void MI_Init(void) {
  // The newer channels get their default configuration only on the successor model; on other
  // models this call leaves MIi_NDmaConfig alone.
  if (OS_IsRunOnQvw()) MI_InitNDma();
  MI_StopDma(0);
}

// Only sets the enable bit. No data moves, since the registers do not hold full host addresses.
void MI_DmaRestart(u32 dmaNo) {
  if (dmaNo < MI_DMA_NUM) SetDmaReg(dmaNo, 2, DmaReg(dmaNo, 2) | MI_DMA_ENABLE);
}

void MIi_SetDmaSrc16(u32 dmaNo, const void *src) {
  if (dmaNo < MI_DMA_NUM) SetDmaReg(dmaNo, 0, Lo32(src));
}
void MIi_SetDmaSrc32(u32 dmaNo, const void *src) { MIi_SetDmaSrc16(dmaNo, src); }

void MIi_SetDmaDest16(u32 dmaNo, void *dest) {
  if (dmaNo < MI_DMA_NUM) SetDmaReg(dmaNo, 1, Lo32(dest));
}
void MIi_SetDmaDest32(u32 dmaNo, void *dest) { MIi_SetDmaDest16(dmaNo, dest); }

// The count shares the control word with the mode bits, so it is merged in under the mask. Count
// bits above the mask are dropped instead of spilling into the mode.
static void SetCount(u32 dmaNo, u32 units) {
  if (dmaNo < MI_DMA_NUM) SetDmaReg(dmaNo, 2, (DmaReg(dmaNo, 2) & ~MI_DMA_COUNT_MASK) | (units & MI_DMA_COUNT_MASK));
}
// size is in bytes and the count in units: 512 bytes become 256 here and 128 in the 32-bit form.
void MIi_SetDmaSize16(u32 dmaNo, u32 size) { SetCount(dmaNo, size / 2); }
void MIi_SetDmaSize32(u32 dmaNo, u32 size) { SetCount(dmaNo, size / 4); }

// Stops the program when another enabled channel has a start timing that may not run beside
// dmaType. Only channels 0 to 2 are looked at.
void MIi_CheckAnotherAutoDMA(u32 dmaNo, u32 dmaType) {
  for (u32 i = 0; i <= 2; i++) {
    if (i == dmaNo) continue;
    u32 ctrl = DmaReg(i, 2);
    if (!(ctrl & MI_DMA_ENABLE)) continue;
    u32 timing = ctrl & MI_DMA_TIMING_MASK;
    // Two channels with the same timing may run together, and so may a V-blank and an H-blank
    // channel, whichever came first.
    if (timing == dmaType) continue;
    if ((timing == MI_DMA_TIMING_VBLANK && dmaType == MI_DMA_TIMING_HBLANK) ||
        (timing == MI_DMA_TIMING_HBLANK && dmaType == MI_DMA_TIMING_VBLANK))
      continue;
    // A timing field of 0 is no conflict; any other timing that gets this far is.
    if (timing != 0) OS_Terminate();
  }
}

// ---- Register programming ----

static void WriteParams(u32 dmaNo, u32 src, u32 dest, u32 ctrl) {
  // The control word carries the enable bit, so it is written after both addresses are in place.
  if (dmaNo >= MI_DMA_NUM) return;
  SetDmaReg(dmaNo, 0, src);
  SetDmaReg(dmaNo, 1, dest);
  SetDmaReg(dmaNo, 2, ctrl);
}

// The core of the MIi_DmaSetParams forms, which differ only in flags. It programs registers and
// moves no data.
u32 MIi_DmaSetParameters(u32 dmaNo, u32 src, u32 dest, u32 ctrl, u32 flags) {
  OSIntrMode e = 0;
  // With NOINT the caller is responsible for the interrupt state; e is then neither set from it
  // nor restored.
  if (!(flags & MIi_DMA_FLAG_NOINT)) e = OS_DisableInterrupts();
  // For fills, src is the fill value and not an address. It is stored in the channel's own fill
  // word, and the source register then gets the address of that word.
  if ((flags & (MIi_DMA_FLAG_FILL32 | MIi_DMA_FLAG_FILL16)) && dmaNo < MI_DMA_NUM) {
    u32 reg = MI_DMA_FILL_BASE + 4 * dmaNo;
    if (flags & MIi_DMA_FLAG_FILL32) SIM_Write<u32>(s_ioreg9, reg, src);
    else SIM_Write<u16>(s_ioreg9, reg, (u16)src);
    src = Lo32(s_ioreg9 + reg);
  }
  WriteParams(dmaNo, src, dest, ctrl);
  u32 result = 0;
  if (flags & MIi_DMA_FLAG_WAIT) {
    // Runs after the parameters were written, so with WAIT on channel 0 the values just programmed
    // are replaced unless NORESET is given.
    if (dmaNo == 0 && !(flags & MIi_DMA_FLAG_NORESET)) ResetChannel0();
    // Reads channel 0's source word whichever channel was programmed; after the reset above that
    // is 0.
    result = DmaReg(0, 0);
  }
  if (!(flags & MIi_DMA_FLAG_NOINT)) OS_RestoreInterrupts(e);
  return result;
}

void MIi_DmaSetParams(u32 dmaNo, u32 src, u32 dest, u32 ctrl) { MIi_DmaSetParameters(dmaNo, src, dest, ctrl, 0); }

void MIi_DmaSetParams_noInt(u32 dmaNo, u32 src, u32 dest, u32 ctrl) {
  MIi_DmaSetParameters(dmaNo, src, dest, ctrl, MIi_DMA_FLAG_NOINT);
}

void MIi_DmaSetParams_wait(u32 dmaNo, u32 src, u32 dest, u32 ctrl) {
  MIi_DmaSetParameters(dmaNo, src, dest, ctrl, MIi_DMA_FLAG_WAIT);
}

u32 MIi_DmaSetParams_wait_noInt(u32 dmaNo, u32 src, u32 dest, u32 ctrl) {
  return MIi_DmaSetParameters(dmaNo, src, dest, ctrl, MIi_DMA_FLAG_WAIT | MIi_DMA_FLAG_NOINT);
}

// Receive and pipe: only their registers; nothing on the host moves them.
static void RecvOrPipe(u32 dmaNo, const void *src, void *dest, u32 size, MIDmaCallback callback, void *arg,
                       int enable, u32 kindBits) {
  // The source does not advance, so only its first byte is tested against the I/O block, whatever
  // the size.
  MIi_CheckDma0SourceAddress(dmaNo, src, size, MIi_DMA_SRC_FIXED);
  // Nothing to program, but the callback still runs so that a caller waiting for it can go on.
  if (size == 0) {
    if (callback) callback(arg);
    return;
  }
  // The count is in 16-bit units, so 64 bytes give 32. It is not masked, so size / 2 must fit the
  // count field.
  u32 ctrl = size / 2 | kindBits;
  if (callback) {
    // The handler is registered before the control word with its interrupt and enable bits is
    // written. For a nonzero size the callback is not called from here.
    if (dmaNo < MI_DMA_NUM) OSi_EnterDmaCallback(dmaNo, callback, arg);
    ctrl |= MI_DMA_IF_ENABLE;
  }
  if (enable) ctrl |= MI_DMA_ENABLE;
  // NORESET is looked at only together with WAIT, so channel 0 keeps these parameters in both
  // cases.
  MIi_DmaSetParameters(dmaNo, Lo32(src), Lo32(dest), ctrl, enable ? 0 : MIi_DMA_FLAG_NORESET);
}

void MIi_DmaRecv16Async(u32 dmaNo, const void *src, void *dest, u32 size, MIDmaCallback callback, void *arg,
                        int enable) {
  RecvOrPipe(dmaNo, src, dest, size, callback, arg, enable, MI_DMA_SRC_FIX);
}

void MIi_DmaPipe16Async(u32 dmaNo, const void *src, void *dest, u32 size, MIDmaCallback callback, void *arg,
                        int enable) {
  RecvOrPipe(dmaNo, src, dest, size, callback, arg, enable, MI_DMA_SRC_FIX | MI_DMA_DEST_FIX);
}

// Nothing clears the enable bit of a card transfer on the host, so the wait
// before it is skipped.
void MIi_CardDmaCopy32(u32 dmaNo, const void *src, void *dest, u32 size) {
  // size only decides whether the channel is programmed; the control word is a constant and does
  // not contain it.
  MIi_CheckDma0SourceAddress(dmaNo, src, size, MIi_DMA_SRC_FIXED);
  if (size == 0) return;
  WriteParams(dmaNo, Lo32(src), Lo32(dest), CARD_DMA_CTRL);
}

// ---- H-blank records ----

static void PortHDmaStart(u32 dmaNo, const void *src, void *dest, u32 size) {
  if (dmaNo >= MI_DMA_NUM) return;
  HDmaRecord *r = &sHDma[dmaNo];
  __atomic_store_n(&r->dest, (void *)nullptr, __ATOMIC_RELEASE);
  // The record is already inactive at this point, so a zero size or a null pointer amounts to
  // stopping the channel.
  if (size == 0 || !src || !dest) return;
  r->src = src;
  r->size = size;
  // Pairs with the acquire load in MIi_PortHDmaGet: a reader that sees this dest also sees the src
  // and size stored before it.
  __atomic_store_n(&r->dest, dest, __ATOMIC_RELEASE);
}

// The four forms do the same thing. The record stays active until MI_StopDma, MIi_PortHDmaStop or
// another start on the channel.
void MI_HBlankDmaCopy32(u32 dmaNo, const void *src, void *dest, u32 size) { PortHDmaStart(dmaNo, src, dest, size); }
void MI_HBlankDmaCopy16(u32 dmaNo, const void *src, void *dest, u32 size) { PortHDmaStart(dmaNo, src, dest, size); }
void MI_HBlankDmaCopy32If(u32 dmaNo, const void *src, void *dest, u32 size) { PortHDmaStart(dmaNo, src, dest, size); }
void MI_HBlankDmaCopy16If(u32 dmaNo, const void *src, void *dest, u32 size) { PortHDmaStart(dmaNo, src, dest, size); }

void MIi_PortHDmaStop(u32 dmaNo) {
  if (dmaNo < MI_DMA_NUM) __atomic_store_n(&sHDma[dmaNo].dest, (void *)nullptr, __ATOMIC_RELEASE);
}

// Reading does not use up the record, so it can be fetched again for later lines. When 0 is
// returned the three outputs are left untouched.
int MIi_PortHDmaGet(u32 dmaNo, const void **src, void **dest, u32 *size) {
  if (dmaNo >= MI_DMA_NUM) return 0;
  HDmaRecord *r = &sHDma[dmaNo];
  void *d = __atomic_load_n(&r->dest, __ATOMIC_ACQUIRE);
  if (!d) return 0;
  *src = r->src;
  *dest = d;
  *size = r->size;
  return 1;
}

// ---- 3D command lists ----

namespace {
// Callers must filter out size 0, since malloc(0) may return null and would then be reported as a
// lack of memory.
void SendListMessage(const void *src, u32 size) {
  u8 *msg = (u8 *)std::calloc(1, DRAW_MSG_SIZE);
  // The list is not allocated when the message was not, so the one test of list covers both
  // failures.
  void *list = msg ? std::malloc(size) : nullptr;
  if (!list) {
    SIM_handleAssertionFailureMsg("mi_dma", __LINE__,
                                  "MI_SendGXCommand: no memory for a list of %u bytes; the list is dropped", size);
    std::free(msg);
    return;
  }
  // The receiver gets its own copy, so the caller may reuse src as soon as the call returns.
  std::memcpy(list, src, size);
  SIM_Write<u32>(msg, 0, DRAW_MSG_TYPE_LIST);
  // Stores the pointer itself, at its full host width, not the list's contents.
  std::memcpy(msg + DRAW_MSG_PARAMS, &list, sizeof list);
  SIM_Write<u32>(msg, DRAW_MSG_LIST_LENGTH, size);
  SIM_HandleG3Command((draw_msg *)msg);  // takes the list
  // Only the record is freed here; the list now belongs to the receiver, which must not keep the
  // record after it returns.
  std::free(msg);
}
}  // namespace

void MI_SendGXCommand(u32 dmaNo, const void *src, u32 size) {
  if (size == 0) return;
  MIi_CheckDma0SourceAddress(dmaNo, src, size, MIi_DMA_SRC_UP);
  SendListMessage(src, size);
}

// The callback is called directly and, unlike in the copy forms, is not registered as the
// channel's handler. It runs for size 0 too.
void MI_SendGXCommandAsync(u32 dmaNo, const void *src, u32 size, MIDmaCallback callback, void *arg) {
  if (size) MI_SendGXCommand(dmaNo, src, size);
  if (callback) callback(arg);
}

void MI_SendGXCommandAsyncFast(u32 dmaNo, const void *src, u32 size, MIDmaCallback callback, void *arg) {
  MI_SendGXCommandAsync(dmaNo, src, size, callback, arg);
}

// The console streams the list through the 3D FIFO timing; the host has no
// FIFO, so it goes as one message like the others.
void MI_SendGXCommandFast(u32 dmaNo, const void *src, u32 size) { MI_SendGXCommand(dmaNo, src, size); }

// The successor model's channels: the host has no DMA, so the same words go
// as one message, and the callback comes at once.
void MI_SendNDmaGXCommandAsync(u32 ndmaNo, const void *src, u32 size, MINDmaCallback callback, void *arg) {
  (void)ndmaNo;
  if (size) SendListMessage(src, size);
  if (callback) callback(arg);
}

void MI_SendNDmaGXCommandAsyncFast(u32 ndmaNo, const void *src, u32 size, MINDmaCallback callback, void *arg) {
  MI_SendNDmaGXCommandAsync(ndmaNo, src, size, callback, arg);
}

// ---- New DMA ----

u32 *MIi_PortNDmaRegs(void) { return sNDmaRegs; }

// No range check, so callers must test ndmaNo first.
static u32 *NDmaChannel(u32 ndmaNo) { return &sNDmaRegs[1 + NDMA_WORDS * ndmaNo]; }

void MI_InitNDma(void) {
  MI_SetNDmaArbitrament(MI_NDMA_RR, 0x50000);
  MI_InitNDmaConfig();
}

// cycle must already be in its register position. Modes other than round robin store 0, so the
// cycle reads back as 0 afterwards: 0x50000 survives only with MI_NDMA_RR.
void MI_SetNDmaArbitrament(u32 mode, u32 cycle) { sNDmaRegs[0] = mode == MI_NDMA_RR ? (cycle | MI_NDMA_RR) : 0; }
u32 MI_GetNDmaArbitramentMode(void) { return sNDmaRegs[0] & MI_NDMA_RR; }
u32 MI_GetNDmaArbitramentRoundRobinCycle(void) { return sNDmaRegs[0] & 0xF0000; }

void MI_InitNDmaConfig(void) {
  // Resets each channel, discarding what the setters below stored earlier.
  for (MINDmaConfig &c : MIi_NDmaConfig) c = {1, 0, 0x40000, 0xFFFFFFFFu};
}

// The MI_SetNDma setters change the stored configuration only, which takes effect the next time
// the channel is programmed from it. A bad channel number is ignored, and the getters return 0 for
// one.
void MI_SetNDmaInterval(u32 ndmaNo, u32 intervalTimer, u32 prescaler) {
  if (ndmaNo >= MI_NDMA_NUM) return;
  MIi_NDmaConfig[ndmaNo].intervalTimer = intervalTimer;
  MIi_NDmaConfig[ndmaNo].prescaler = prescaler;
}
u32 MI_GetNDmaIntervalTimer(u32 ndmaNo) { return ndmaNo < MI_NDMA_NUM ? MIi_NDmaConfig[ndmaNo].intervalTimer : 0; }
u32 MI_GetNDmaIntervalPrescaler(u32 ndmaNo) { return ndmaNo < MI_NDMA_NUM ? MIi_NDmaConfig[ndmaNo].prescaler : 0; }
void MI_SetNDmaBlockWord(u32 ndmaNo, u32 word) {
  if (ndmaNo < MI_NDMA_NUM) MIi_NDmaConfig[ndmaNo].blockWord = word;
}
u32 MI_GetNDmaBlockWord(u32 ndmaNo) { return ndmaNo < MI_NDMA_NUM ? MIi_NDmaConfig[ndmaNo].blockWord : 0; }
void MI_SetNDmaWordCount(u32 ndmaNo, u32 count) {
  if (ndmaNo < MI_NDMA_NUM) MIi_NDmaConfig[ndmaNo].wordCount = count;
}
u32 MI_GetNDmaWordCount(u32 ndmaNo) { return ndmaNo < MI_NDMA_NUM ? MIi_NDmaConfig[ndmaNo].wordCount : 0; }

void MI_GetNDmaConfig(u32 ndmaNo, MINDmaConfig *config) {
  // MI_CpuCopy32 takes the source first, the reverse of memcpy. For a bad channel number config is
  // left unchanged.
  if (ndmaNo < MI_NDMA_NUM) MI_CpuCopy32(&MIi_NDmaConfig[ndmaNo], config, sizeof *config);
}
void MI_SetNDmaConfig(u32 ndmaNo, const MINDmaConfig *config) {
  if (ndmaNo < MI_NDMA_NUM) MI_CpuCopy32(config, &MIi_NDmaConfig[ndmaNo], sizeof *config);
}

// Unlike MI_IsDmaBusy this reads the real enable bit, so a transfer that was only programmed
// counts as busy until MI_StopNDma or new programming clears the bit.
int MI_IsNDmaBusy(u32 ndmaNo) { return ndmaNo < MI_NDMA_NUM && (NDmaChannel(ndmaNo)[NDMA_CTRL] & MI_DMA_ENABLE) != 0; }

// Transfers the host does not carry out keep their enable bit, and nothing
// would ever clear it: waits return at once.
void MI_WaitNDma(u32 ndmaNo) {}

void MI_StopNDma(u32 ndmaNo) {
  if (ndmaNo >= MI_NDMA_NUM) return;
  // Clearing the bit is a read and a write of the control word, so an interrupt handler must not
  // change it in between.
  OSIntrMode e = OS_DisableInterrupts();
  NDmaChannel(ndmaNo)[NDMA_CTRL] &= ~MI_DMA_ENABLE;
  OS_RestoreInterrupts(e);
}

void MI_StopAllNDma(void) {
  for (u32 i = 0; i < MI_NDMA_NUM; i++) MI_StopNDma(i);
}

void MI_NDmaRestart(u32 ndmaNo) {
  if (ndmaNo < MI_NDMA_NUM) NDmaChannel(ndmaNo)[NDMA_CTRL] |= MI_DMA_ENABLE;
}

// The MIi_SetNDma functions write the registers directly and leave the stored configuration alone.
void MIi_SetNDmaSrc(u32 ndmaNo, const void *src) {
  if (ndmaNo < MI_NDMA_NUM) NDmaChannel(ndmaNo)[NDMA_SRC] = Lo32(src);
}
void MIi_SetNDmaDest(u32 ndmaNo, void *dest) {
  if (ndmaNo < MI_NDMA_NUM) NDmaChannel(ndmaNo)[NDMA_DEST] = Lo32(dest);
}
void MIi_SetNDmaTotalWordCount(u32 ndmaNo, u32 count) {
  if (ndmaNo < MI_NDMA_NUM) NDmaChannel(ndmaNo)[NDMA_TOTAL] = count;
}
void MIi_SetNDmaWordCount(u32 ndmaNo, u32 count) {
  if (ndmaNo < MI_NDMA_NUM) NDmaChannel(ndmaNo)[NDMA_WCNT] = count;
}
void MIi_SetNDmaInterval(u32 ndmaNo, u32 intervalTimer, u32 prescaler) {
  // Both values share one word and are combined with OR, so they must already sit in separate
  // bits.
  if (ndmaNo < MI_NDMA_NUM) NDmaChannel(ndmaNo)[NDMA_BCNT] = intervalTimer | prescaler;
}

// Indexed by the kind numbers used at the NDMA_KIND_ lines. Kind 1, the plain copy, adds no bits,
// and a kind beyond the table gives 0.
static u32 KindBits(u32 kind) {
  static const u32 bits[] = {0x6000, 0, 0x800, 0x4000, 0x4800, 0x20001000, 0x60001000, 0x20000800, 0x800,
                             0x40000800, 0x60005000};
  return kind < sizeof bits / sizeof bits[0] ? bits[kind] : 0;
}

// Programs one channel; copies and fills that start at once are carried out
// here and their enable bit is cleared when they are done. Returns whether
// the transfer was made.
static bool NDmaProgram(u32 kind, u32 ndmaNo, const void *src, void *dest, u32 data, u32 size,
                        const MINDmaConfig *config, u32 dev, u32 enable, bool interrupt) {
  u32 *r = NDmaChannel(ndmaNo);
  // A fill leaves the source register as it was, because its value goes into the fill word.
  if (kind != 0) r[NDMA_SRC] = Lo32(src);
  r[NDMA_DEST] = Lo32(dest);
  r[NDMA_BCNT] = config->intervalTimer | config->prescaler;
  if (kind == 0) r[NDMA_FILL] = data;
  // The count is in whole words: a copy of 10 bytes has 2 units and moves 8 bytes.
  u32 units = size / 4;
  if (dev == NDMA_NO_DEVICE) {
    // An immediate transfer is one block, and the total register keeps its earlier value.
    r[NDMA_WCNT] = units;
  } else {
    r[NDMA_TOTAL] = units;
    // 0xFFFFFFFF means one block as large as the whole transfer. For 4096 bytes the total is 1024
    // words; a wordCount of 128 splits it into blocks of 128, while the marker gives a single
    // block of 1024.
    r[NDMA_WCNT] = config->wordCount == 0xFFFFFFFFu ? units : config->wordCount;
  }
  // Written last and as a whole, so no bits from the previous transfer remain.
  r[NDMA_CTRL] = config->blockWord | (enable & MI_DMA_ENABLE) | KindBits(kind) |
                 (dev == NDMA_NO_DEVICE ? MI_NDMA_IMM : dev) | (interrupt ? MI_DMA_IF_ENABLE : 0);
  // Set-up forms, transfers started by a device, and kinds above 1 (send, receive and pipe) stop
  // here: the registers are filled in but no data moves.
  if (!(enable & MI_DMA_ENABLE) || dev != NDMA_NO_DEVICE || kind > 1) return false;
  if (kind == 0) MIi_HostFill32(dest, data, size);
  else std::memmove(dest, src, (size_t)units * 4);
  // Makes MI_IsNDmaBusy report the channel as free once the data is in place.
  r[NDMA_CTRL] &= ~MI_DMA_ENABLE;
  return true;
}

void MIi_NDma_withConfig_Dev(u32 kind, u32 ndmaNo, const void *src, void *dest, u32 data, u32 size,
                             const MINDmaConfig *config, u32 dev, u32 enable) {
  if (size == 0 || ndmaNo >= MI_NDMA_NUM) return;
  // Interrupts stay off for the copy or fill as well as for the register writes.
  OSIntrMode e = OS_DisableInterrupts();
  NDmaProgram(kind, ndmaNo, src, dest, data, size, config, dev, enable, false);
  OS_RestoreInterrupts(e);
}

void MIi_NDmaAsync_withConfig_Dev(u32 kind, u32 ndmaNo, const void *src, void *dest, u32 data, u32 size,
                                  MINDmaCallback callback, void *arg, const MINDmaConfig *config, u32 dev,
                                  u32 enable) {
  // Tested before the channel number, so an empty transfer runs its callback even for a bad
  // channel.
  if (size == 0) {
    if (callback) callback(arg);
    return;
  }
  if (ndmaNo >= MI_NDMA_NUM) return;
  OSIntrMode e = OS_DisableInterrupts();
  // Registered even if NDmaProgram then moves nothing; in that case the callback is not called
  // from here.
  if (callback) OSi_EnterNDmaCallback(ndmaNo, callback, arg);
  bool done = NDmaProgram(kind, ndmaNo, src, dest, data, size, config, dev, enable, callback != nullptr);
  OS_RestoreInterrupts(e);
  // Called after interrupts are restored, so the callback may itself start another transfer on
  // this channel.
  if (done && callback) callback(arg);
}

// Evaluated before the core rejects a bad channel, so the mask keeps the index inside the array.
// That works only while MI_NDMA_NUM is a power of two.
static const MINDmaConfig *OwnConfig(u32 ndmaNo) { return &MIi_NDmaConfig[ndmaNo & (MI_NDMA_NUM - 1)]; }

void MIi_NDma(u32 kind, u32 ndmaNo, const void *src, void *dest, u32 data, u32 size, u32 enable) {
  MIi_NDma_withConfig_Dev(kind, ndmaNo, src, dest, data, size, OwnConfig(ndmaNo), NDMA_NO_DEVICE, enable);
}

void MIi_NDmaAsync(u32 kind, u32 ndmaNo, const void *src, void *dest, u32 data, u32 size,
                   MINDmaCallback callback, void *arg, u32 enable) {
  MIi_NDmaAsync_withConfig_Dev(kind, ndmaNo, src, dest, data, size, callback, arg, OwnConfig(ndmaNo),
                               NDMA_NO_DEVICE, enable);
}

// The 80 forms. SRC is the source argument of the core (null for a fill),
// DATA its fill value.
#define NDMA_SYNC_(NAME, KIND, FIRST, SRC, DATA, EXTRA, CFG, DEV, EN)                                 \
  void NAME(u32 ndmaNo, FIRST, u32 size EXTRA) {                                                        \
    MIi_NDma_withConfig_Dev(KIND, ndmaNo, SRC, dest, DATA, size, CFG, DEV, EN);                         \
  }
// As the form above, with the callback and its argument placed between size and the extra
// parameters.
#define NDMA_ASYNC_(NAME, KIND, FIRST, SRC, DATA, EXTRA, CFG, DEV, EN)                                \
  void NAME(u32 ndmaNo, FIRST, u32 size, MINDmaCallback callback, void *arg EXTRA) {                    \
    MIi_NDmaAsync_withConfig_Dev(KIND, ndmaNo, SRC, dest, DATA, size, callback, arg, CFG, DEV, EN);     \
  }
// Puts a comma inside a single macro argument; a literal one would start the next argument.
#define NDMA_COMMA_ ,
// NDMA_KIND_ picks one of these two by pasting T: F declares dest and data, S declares src and
// dest.
#define NDMA_FIRST_F MI_NDMA_FILLDEST_
#define NDMA_FIRST_S MI_NDMA_SRCDEST_
// Makes the 16 forms of one kind. SetUp passes 0 for enable, so the channel is programmed without
// being started; Dev takes a start device; Ex takes the caller's configuration instead of the
// channel's own.
#define NDMA_KIND_(K, KIND, T, SRC, DATA)                                                                  \
  NDMA_SYNC_(MI_NDma##K, KIND, NDMA_FIRST_##T, SRC, DATA, , OwnConfig(ndmaNo), NDMA_NO_DEVICE, MI_DMA_ENABLE)            \
  NDMA_SYNC_(MI_NDma##K##_SetUp, KIND, NDMA_FIRST_##T, SRC, DATA, , OwnConfig(ndmaNo), NDMA_NO_DEVICE, 0)                \
  NDMA_SYNC_(MI_NDma##K##_Dev, KIND, NDMA_FIRST_##T, SRC, DATA, NDMA_COMMA_ u32 dev, OwnConfig(ndmaNo), dev,            \
             MI_DMA_ENABLE)                                                                                    \
  NDMA_SYNC_(MI_NDma##K##_Dev_SetUp, KIND, NDMA_FIRST_##T, SRC, DATA, NDMA_COMMA_ u32 dev, OwnConfig(ndmaNo), dev, 0)   \
  NDMA_ASYNC_(MI_NDma##K##Async, KIND, NDMA_FIRST_##T, SRC, DATA, , OwnConfig(ndmaNo), NDMA_NO_DEVICE, MI_DMA_ENABLE)    \
  NDMA_ASYNC_(MI_NDma##K##Async_SetUp, KIND, NDMA_FIRST_##T, SRC, DATA, , OwnConfig(ndmaNo), NDMA_NO_DEVICE, 0)        \
  NDMA_ASYNC_(MI_NDma##K##Async_Dev, KIND, NDMA_FIRST_##T, SRC, DATA, NDMA_COMMA_ u32 dev, OwnConfig(ndmaNo), dev,      \
              MI_DMA_ENABLE)                                                                                   \
  NDMA_ASYNC_(MI_NDma##K##Async_Dev_SetUp, KIND, NDMA_FIRST_##T, SRC, DATA, NDMA_COMMA_ u32 dev, OwnConfig(ndmaNo),     \
              dev, 0)                                                                                          \
  NDMA_SYNC_(MI_NDma##K##Ex, KIND, NDMA_FIRST_##T, SRC, DATA, NDMA_COMMA_ const MINDmaConfig *config, config,           \
             NDMA_NO_DEVICE, MI_DMA_ENABLE)                                                                    \
  NDMA_SYNC_(MI_NDma##K##Ex_SetUp, KIND, NDMA_FIRST_##T, SRC, DATA, NDMA_COMMA_ const MINDmaConfig *config, config,     \
             NDMA_NO_DEVICE, 0)                                                                                \
  NDMA_SYNC_(MI_NDma##K##Ex_Dev, KIND, NDMA_FIRST_##T, SRC, DATA,                                                       \
             NDMA_COMMA_ const MINDmaConfig *config NDMA_COMMA_ u32 dev, config, dev, MI_DMA_ENABLE)           \
  NDMA_SYNC_(MI_NDma##K##Ex_Dev_SetUp, KIND, NDMA_FIRST_##T, SRC, DATA,                                                 \
             NDMA_COMMA_ const MINDmaConfig *config NDMA_COMMA_ u32 dev, config, dev, 0)                       \
  NDMA_ASYNC_(MI_NDma##K##ExAsync, KIND, NDMA_FIRST_##T, SRC, DATA, NDMA_COMMA_ const MINDmaConfig *config, config,     \
              NDMA_NO_DEVICE, MI_DMA_ENABLE)                                                                   \
  NDMA_ASYNC_(MI_NDma##K##ExAsync_SetUp, KIND, NDMA_FIRST_##T, SRC, DATA, NDMA_COMMA_ const MINDmaConfig *config,       \
              config, NDMA_NO_DEVICE, 0)                                                                       \
  NDMA_ASYNC_(MI_NDma##K##ExAsync_Dev, KIND, NDMA_FIRST_##T, SRC, DATA,                                                 \
              NDMA_COMMA_ const MINDmaConfig *config NDMA_COMMA_ u32 dev, config, dev, MI_DMA_ENABLE)          \
  NDMA_ASYNC_(MI_NDma##K##ExAsync_Dev_SetUp, KIND, NDMA_FIRST_##T, SRC, DATA,                                           \
              NDMA_COMMA_ const MINDmaConfig *config NDMA_COMMA_ u32 dev, config, dev, 0)

// The numbers index KindBits, and NDmaProgram tests for 0 and 1, so they must change together. In
// the Fill line, data is the generated function's parameter.
NDMA_KIND_(Fill, 0, F, nullptr, data)
NDMA_KIND_(Copy, 1, S, src, 0)
NDMA_KIND_(Send, 2, S, src, 0)
NDMA_KIND_(Recv, 3, S, src, 0)
NDMA_KIND_(Pipe, 4, S, src, 0)

void MI_TimerNDmaCopy(u32 ndmaNo, u32 timerDevice, const void *src, void *dest, u32 size) {
  // With a start device the channel is programmed and enabled, but the bytes are not copied on the
  // host.
  MI_NDmaCopy_Dev(ndmaNo, src, dest, size, timerDevice);
}

void MI_VBlankNDmaCopy(u32 ndmaNo, const void *src, void *dest, u32 size) {
  MI_NDmaCopy_Dev(ndmaNo, src, dest, size, MI_NDMA_TIMING_VBLANK);
}

void MI_VBlankNDmaCopyAsync(u32 ndmaNo, const void *src, void *dest, u32 size, MINDmaCallback callback, void *arg) {
  // The callback is registered for the channel; for a nonzero size it is not called before this
  // returns.
  MI_NDmaCopyAsync_Dev(ndmaNo, src, dest, size, callback, arg, MI_NDMA_TIMING_VBLANK);
}

void MI_Card_NDmaCopy(u32 ndmaNo, const void *src, void *dest) {
  if (ndmaNo >= MI_NDMA_NUM) return;
  OSIntrMode e = OS_DisableInterrupts();
  u32 *r = NDmaChannel(ndmaNo);
  r[NDMA_SRC] = Lo32(src);
  r[NDMA_DEST] = Lo32(dest);
  // Total and block are both one word, which is why there is no size parameter.
  r[NDMA_TOTAL] = 1;
  r[NDMA_WCNT] = 1;
  // Only the block setting comes from the stored configuration; the interval register keeps its
  // earlier value.
  r[NDMA_CTRL] = MIi_NDmaConfig[ndmaNo].blockWord | NDMA_CARD_CTRL;
  OS_RestoreInterrupts(e);
}
