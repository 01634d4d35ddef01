/*
 * Runs flash reads, writes and verifies as chains of requests to the second processor, one
 * operation at a time. Begin claims NVRAMi_Work by setting its op, the first request goes out, and
 * each reply enters func_02084204, which hands it to the handler for that op. The handler sends
 * the next request or finishes through NVRAMi_EndCommand, which frees the record and reports the
 * result. Alarms enter the same way as replies, which gives the write its pauses and retries. The
 * blocking calls wrap the asynchronous ones in RunSync.
 */
#include "nvram/nvram.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "os/os_init.h"
#include "os/os_reset.h"
#include "os/os_sync.h"
#include "os/os_tick.h"
#include "pxi/pxi.h"
#include "pxi/pxi_wait.h"
#include "host/host_services.h"

QZ_MACHBSS u32 NVRAMi_State;
// Shared by callers, link replies and alarms. Its op field says who owns the rest: the operation's
// fields are filled in only after Begin has claimed it.
QZ_MACHBSS NVRAMiWork NVRAMi_Work;

enum : u32 {
  NVRAM_WORD_FIRST = 0x02000000,
  NVRAM_WORD_LAST = 0x01000000,
  NVRAM_CMD_WREN = 0x20,
  NVRAM_CMD_WRDI = 0x21,
  NVRAM_CMD_RDSR = 0x22,
  NVRAM_CMD_READ = 0x23,
  NVRAM_CMD_PW = 0x25,
  NVRAM_CMD_CLEAR_ERROR = 0x2D,
  NVRAM_REPLY_REFUSED = 2,
  NVRAM_REPLY_NOT_READY = 3,
  NVRAM_REPLY_BUSY = 4,
};

// Buffer addresses go out as 32 bits, as the second processor takes them.
static u32 Addr32(const void *p) { return (u32)(uintptr_t)p; }

// Puts a word's position in the upper half and keeps only the payload's low 16 bits, so callers
// can pass a whole value: Word(1, 0x123456) is 0x13456.
static u32 Word(u32 index, u32 payload) { return (index << 16) | (payload & 0xFFFF); }

static BOOL SendWords(const u32 *words, int n) {
  // A refused word ends the loop, but the words before it have already gone out.
  for (int i = 0; i < n; i++)
    if (PXI_SendWordByFifo(PXI_FIFO_TAG_NVRAM, words[i], 0) < 0) return FALSE;
  return TRUE;
}

static u32 Min(u32 a, u32 b) { return a < b ? a : b; }

// The result of a failure reply as the read and verify steps see it.
static s32 FailureResult(u32 code, int err) {
  // A link error outranks the code, which then says nothing about the flash.
  if (err) return NVRAM_RESULT_LINK_ERROR;
  switch (code) {
  case NVRAM_REPLY_REFUSED: return NVRAM_RESULT_REFUSED;
  case NVRAM_REPLY_NOT_READY: return NVRAM_RESULT_NOT_READY;
  case NVRAM_REPLY_BUSY: return NVRAM_RESULT_BUSY;
  default: return NVRAM_RESULT_FAILURE;
  }
}

static BOOL Succeeded(u32 code, int err) { return !err && code == 0; }

// Marks an operation under way, unless one is.
static s32 Begin(u32 op, NVRAMCallback callback, void *arg) {
  if (!func_020841e8()) return NVRAM_RESULT_NOT_READY;
  OSIntrMode e = OS_DisableInterrupts();
  u32 none = NVRAM_OP_NONE;
  // Only the caller that changes op from none gets through. The callback is stored after that, so
  // a refused caller cannot overwrite the one of the running operation.
  if (!__atomic_compare_exchange_n(&NVRAMi_Work.op, &none, op, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
    OS_RestoreInterrupts(e);
    return NVRAM_RESULT_BUSY;
  }
  OS_RestoreInterrupts(e);
  NVRAMi_Work.callback = callback;
  NVRAMi_Work.arg = arg;
  return NVRAM_RESULT_SUCCESS;
}

// A start whose first request could not be sent: nothing is under way.
static s32 Started(BOOL sent) {
  if (sent) return NVRAM_RESULT_SUCCESS;
  // The callback is dropped without being called: the caller learns of this failure from the
  // return value alone. Threads that RunSync put to sleep on a busy library are woken to try
  // again.
  NVRAMi_Work.callback = nullptr;
  NVRAMi_Work.step = 0;
  __atomic_store_n(&NVRAMi_Work.op, (u32)NVRAM_OP_NONE, __ATOMIC_RELEASE);
  OS_WakeupThread(&NVRAMi_Work.queue);
  return NVRAM_RESULT_LINK_ERROR;
}

static void ReadChunk(void) {
  // Verify reads flash into the status area, which serves as its scratch buffer, so a request
  // never exceeds one chunk.
  if (!func_020843b4(NVRAMi_Work.address, Min(NVRAMi_Work.remaining, NVRAM_CHUNK_SIZE), NVRAMi_Work.status))
    NVRAMi_EndCommand(NVRAM_RESULT_LINK_ERROR);
}

static u32 PageBytes(void) {
  // Stops at the page's end so that one write never crosses into the next page: with 0x100-byte
  // pages, address 0x1F0 and 0x40 bytes left give 0x10, then 0x30 from 0x200.
  return Min(NVRAMi_Work.remaining, NVRAM_PAGE_SIZE - (NVRAMi_Work.address & 0xFF));
}

static void WritePage(void) {
  if (!func_020844a8(NVRAMi_Work.address, PageBytes(), NVRAMi_Work.buffer))
    NVRAMi_EndCommand(NVRAM_RESULT_LINK_ERROR);
}

// Read completion.
static void func_020837b8(u32 code, int err) {
  NVRAMi_EndCommand(Succeeded(code, err) ? NVRAM_RESULT_SUCCESS : FailureResult(code, err));
}

// Verify: compare chunk by chunk.
static void func_02083fa0(u32 code, int err) {
  // Computed before the fields move, so it equals the size that was requested. A verify of size 0
  // compares nothing and succeeds on the first good reply.
  u32 chunk = Min(NVRAMi_Work.remaining, NVRAM_CHUNK_SIZE);
  if (Succeeded(code, err)) {
    if (!func_020842a0(NVRAMi_Work.status, NVRAMi_Work.buffer, chunk)) {
      NVRAMi_EndCommand(NVRAM_RESULT_VERIFY_ERROR);
      return;
    }
    NVRAMi_Work.address += chunk;
    NVRAMi_Work.buffer += chunk;
    NVRAMi_Work.remaining -= chunk;
    if (NVRAMi_Work.remaining) ReadChunk();
    else NVRAMi_EndCommand(NVRAM_RESULT_SUCCESS);
    return;
  }
  // Nothing has advanced, so a busy reply asks for the same chunk again.
  if (!err && code == NVRAM_REPLY_BUSY) ReadChunk();
  else NVRAMi_EndCommand(FailureResult(code, err));
}

// Write: write enable, page write, status polls until the page is done.
static void func_020839e8(u32 code, int err) {
  BOOL ok = Succeeded(code, err);
  BOOL retry = err || code == NVRAM_REPLY_BUSY;
  // The steps run 0 (write enabled), 1 (page sent), 5 (pause), 2 (status read). From 2 the write
  // goes back to 5 while the flash is busy, to 0 for the next page, to 3 when all is written, or
  // to 4 on an error.
  switch (NVRAMi_Work.step) {
  case 0:
    if (ok) {
      NVRAMi_Work.step = 1;
      WritePage();
    } else {
      // Unlike the later steps, a failed write enable is not retried, and refused or not ready
      // both become a plain failure.
      NVRAMi_EndCommand(err ? NVRAM_RESULT_LINK_ERROR
                            : code == NVRAM_REPLY_BUSY ? NVRAM_RESULT_BUSY : NVRAM_RESULT_FAILURE);
    }
    return;
  case 1:
    if (ok) {
      // Taken once, because PageBytes depends on the address and remaining count changed below.
      u32 n = PageBytes();
      NVRAMi_Work.address += n;
      NVRAMi_Work.buffer += n;
      NVRAMi_Work.remaining -= n;
      NVRAMi_Work.pageTick = OS_GetTick();
      NVRAMi_Work.step = 5;
      NVRAMi_SetAlarm(0);
    } else if (!err && code == NVRAM_REPLY_BUSY) {
      WritePage();
    } else {
      NVRAMi_EndCommand(FailureResult(code, err));
    }
    return;
  case 5:
    // Drops cached bytes so that the status read later is the one the second processor stored in
    // memory.
    DC_InvalidateRange(NVRAMi_Work.status, NVRAM_CHUNK_SIZE);
    NVRAMi_Work.step = 2;
    if (!func_02084330(NVRAMi_Work.status)) {
      // With no request sent, no reply will come. The alarm's code 0 looks like a good reply in
      // step 2, which then sees this busy bit, returns to step 5 and polls again.
      NVRAMi_Work.status[0] = NVRAM_STATUS_BUSY;
      NVRAMi_SetAlarm(0);
    }
    return;
  case 2:
    if (!ok) {
      if (retry) {
        NVRAMi_Work.step = 5;
        NVRAMi_SetAlarm(0);
      } else {
        NVRAMi_EndCommand(NVRAM_RESULT_FAILURE);
      }
      return;
    }
    if (NVRAMi_Work.status[0] & NVRAM_STATUS_ERROR) {
      NVRAMi_Work.step = 4;
      // If the send fails, the alarm delivers a busy code, which step 4 treats as a reason to send
      // again. Step 3 uses the same device.
      if (!func_02084570()) NVRAMi_SetAlarm(NVRAM_REPLY_BUSY);
    } else if (!(NVRAMi_Work.status[0] & NVRAM_STATUS_BUSY)) {
      if (NVRAMi_Work.remaining) {
        // Write enable is requested anew for each page.
        NVRAMi_Work.step = 0;
        if (!func_020842d8()) NVRAMi_EndCommand(NVRAM_RESULT_LINK_ERROR);
      } else {
        NVRAMi_Work.step = 3;
        if (!func_02084304()) NVRAMi_SetAlarm(NVRAM_REPLY_BUSY);
      }
    } else {
      NVRAMi_Work.step = 5;
      NVRAMi_SetAlarm(0);
    }
    return;
  case 3:
    if (ok) NVRAMi_EndCommand(NVRAM_RESULT_SUCCESS);
    else if (!retry) NVRAMi_EndCommand(NVRAM_RESULT_FAILURE);
    else if (!func_02084304()) NVRAMi_SetAlarm(NVRAM_REPLY_BUSY);
    return;
  case 4:
    // Clearing the error flag went well, but the page did not, so the operation still ends as a
    // write error.
    if (ok) NVRAMi_EndCommand(NVRAM_RESULT_WRITE_ERROR);
    else if (!retry) NVRAMi_EndCommand(NVRAM_RESULT_FAILURE);
    else if (!func_02084570()) NVRAMi_SetAlarm(NVRAM_REPLY_BUSY);
    return;
  default:
    NVRAMi_EndCommand(NVRAM_RESULT_FAILURE);
  }
}

// Posts a synchronous operation's result.
static void func_02084260(s32 result, void *arg) {
  // The queue has one slot and gets one result per operation. If it could not be posted, the
  // waiting thread would block for good, so the program ends instead.
  if (!OS_SendMessage((OS_MessageQueue *)arg, (OSMessage)(intptr_t)result, OS_MESSAGE_NOBLOCK)) OS_Terminate();
}

static BOOL SecondSideReady(void *) { return PXI_IsCallbackReady(PXI_FIFO_TAG_NVRAM, PXI_PROC_ARM7); }

typedef s32 (*AsyncOp)(u32, u32, const void *, NVRAMCallback, void *);

static s32 RunSync(AsyncOp op, u32 address, u32 size, const void *data) {
  if (!OS_IsThreadAvailable()) return NVRAM_RESULT_NOT_READY;
  // The queue lives on this stack and a started operation holds its address, so the function must
  // not return before the result has arrived.
  OS_MessageQueue queue;
  OSMessage slot[1];
  OS_InitMessageQueue(&queue, slot, 1);
  for (;;) {
    s32 r = op(address, size, data, func_02084260, &queue);
    // Only a failed start is retried: busy sleeps until an operation ends, a link error pauses
    // briefly. A busy or link error delivered by the callback is returned to the caller.
    if (r == NVRAM_RESULT_BUSY) {
      PORT_SleepThread(&NVRAMi_Work.queue);
    } else if (r == NVRAM_RESULT_LINK_ERROR) {
      PORT_Sleep(1);
    } else if (r != NVRAM_RESULT_SUCCESS) {
      return r;
    } else {
      OSMessage result;
      OS_ReceiveMessage(&queue, &result, OS_MESSAGE_BLOCK);
      return (s32)(intptr_t)result;
    }
  }
}

static s32 ReadOp(u32 address, u32 size, const void *dest, NVRAMCallback callback, void *arg) {
  return func_02083704(address, size, (void *)dest, callback, arg);
}

extern "C" {

// The host's second side has no flash server: after about a second the
// library stays not ready and every operation answers 4.
void NVRAM_Init(void) {
  // A repeated call does nothing once starting or ready, but after a failed wait the state is back
  // to none and the next call waits again.
  if (NVRAMi_State != NVRAM_STATE_NONE) return;
  NVRAMi_State = NVRAM_STATE_STARTING;
  PXI_Init();
  if (!PXIi_PortWaitUntil(SecondSideReady, nullptr, PXI_PORT_WAIT_MS)) {
    std::fprintf(stderr, "nvram: the second processor serves no flash requests\n");
    NVRAMi_State = NVRAM_STATE_NONE;
    return;
  }
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_NVRAM, func_02084204);
  // Has to come before the queue and alarm are set up, as it would wipe them.
  std::memset(&NVRAMi_Work, 0, sizeof NVRAMi_Work);
  OS_InitThreadQueue(&NVRAMi_Work.queue);
  if (!OS_IsTickAvailable()) OS_InitTick();
  if (!OS_IsAlarmAvailable()) OS_InitAlarm();
  OS_CreateAlarm(&NVRAMi_Work.alarm);
  // Set last: until then Begin turns every operation away.
  NVRAMi_State = NVRAM_STATE_READY;
}

s32 func_02083704(u32 address, u32 size, void *dest, NVRAMCallback callback, void *arg) {
  s32 r = Begin(NVRAM_OP_READ, callback, arg);
  if (r != NVRAM_RESULT_SUCCESS) return r;
  return Started(func_020843b4(address, size, dest));
}

s32 func_02083934(u32 address, u32 size, const void *src, NVRAMCallback callback, void *arg) {
  s32 r = Begin(NVRAM_OP_WRITE, callback, arg);
  if (r != NVRAM_RESULT_SUCCESS) return r;
  NVRAMi_Work.address = address;
  NVRAMi_Work.remaining = size;
  // Only the pointer is kept and pages are sent from it one by one, so the source must stay valid
  // until the callback runs.
  NVRAMi_Work.buffer = (u8 *)src;
  NVRAMi_Work.step = 0;
  return Started(func_020842d8());
}

s32 func_02083eb8(u32 address, u32 size, const void *data, NVRAMCallback callback, void *arg) {
  s32 r = Begin(NVRAM_OP_VERIFY, callback, arg);
  if (r != NVRAM_RESULT_SUCCESS) return r;
  NVRAMi_Work.address = address;
  NVRAMi_Work.remaining = size;
  NVRAMi_Work.buffer = (u8 *)data;
  return Started(func_020843b4(address, Min(size, NVRAM_CHUNK_SIZE), NVRAMi_Work.status));
}

s32 func_02083844(u32 address, u32 size, void *dest) { return RunSync(ReadOp, address, size, dest); }
s32 func_02083dc8(u32 address, u32 size, const void *src) { return RunSync(func_02083934, address, size, src); }
s32 func_020840f8(u32 address, u32 size, const void *data) { return RunSync(func_02083eb8, address, size, data); }

void func_02084204(u32, u64 data, int err) {
  // Only the low byte is the result code. A reply that comes while no operation is under way is
  // ignored.
  u32 code = (u32)data & 0xFF;
  switch (__atomic_load_n(&NVRAMi_Work.op, __ATOMIC_ACQUIRE)) {
  case NVRAM_OP_READ: func_020837b8(code, err); break;
  case NVRAM_OP_WRITE: func_020839e8(code, err); break;
  case NVRAM_OP_VERIFY: func_02083fa0(code, err); break;
  default: break;
  }
}

// The alarm's argument is the reply code to pretend, with no link error.
void func_02084288(void *arg) { func_02084204(PXI_FIFO_TAG_NVRAM, (u32)(uintptr_t)arg, 0); }

void NVRAMi_SetAlarm(u32 code) {
  OS_SetAlarm(&NVRAMi_Work.alarm, NVRAM_ALARM_TICKS, func_02084288, (void *)(uintptr_t)code);
}

void NVRAMi_EndCommand(s32 result) {
  // Copied first because the record is free once op is cleared. The callback runs after that, so
  // it can start the next operation itself; sleeping threads are woken last and may find the
  // library busy again.
  NVRAMCallback callback = NVRAMi_Work.callback;
  void *arg = NVRAMi_Work.arg;
  NVRAMi_Work.callback = nullptr;
  NVRAMi_Work.step = 0;
  __atomic_store_n(&NVRAMi_Work.op, (u32)NVRAM_OP_NONE, __ATOMIC_RELEASE);
  if (callback) callback(result, arg);
  OS_WakeupThread(&NVRAMi_Work.queue);
}

BOOL func_020843b4(u32 address, u32 size, void *dest) {
  u32 d = Addr32(dest);
  // The first word carries the command and address bits 16 to 23: a read at 0x123456 begins
  // 0x02002312, 0x00013456. Higher address bits are not sent.
  const u32 words[] = {NVRAM_WORD_FIRST | (NVRAM_CMD_READ << 8) | ((address >> 16) & 0xFF),
                       Word(1, address),
                       Word(2, size >> 16),
                       Word(3, size),
                       Word(4, d >> 16),
                       NVRAM_WORD_LAST | Word(5, d)};
  return SendWords(words, 6);
}

BOOL func_020844a8(u32 address, u32 size, const void *src) {
  u32 s = Addr32(src);
  const u32 words[] = {NVRAM_WORD_FIRST | (NVRAM_CMD_PW << 8) | ((address >> 16) & 0xFF), Word(1, address),
                       Word(2, size), Word(3, s >> 16), NVRAM_WORD_LAST | Word(4, s)};
  return SendWords(words, 5);
}

static BOOL SendSingle(u32 command) {
  // A command without arguments is first and last word at once, so write enable goes out as
  // 0x03002000.
  u32 word = NVRAM_WORD_FIRST | NVRAM_WORD_LAST | (command << 8);
  return SendWords(&word, 1);
}

BOOL func_020842d8(void) { return SendSingle(NVRAM_CMD_WREN); }
BOOL func_02084304(void) { return SendSingle(NVRAM_CMD_WRDI); }
BOOL func_02084570(void) { return SendSingle(NVRAM_CMD_CLEAR_ERROR); }

BOOL func_02084330(void *dest) {
  u32 p = Addr32(dest);
  // The pointer is split 8, 16 and 8 bits to fit three words: 0x02345678 goes out as 0x02002202,
  // 0x00013456, 0x01027800.
  const u32 words[] = {NVRAM_WORD_FIRST | (NVRAM_CMD_RDSR << 8) | (p >> 24), Word(1, p >> 8),
                       NVRAM_WORD_LAST | Word(2, (p << 8) & 0xFF00)};
  return SendWords(words, 3);
}

BOOL func_020841e8(void) { return NVRAMi_State == NVRAM_STATE_READY; }

BOOL func_020842a0(const void *buffer, const void *data, u32 count) { return std::memcmp(buffer, data, count) == 0; }

}  // extern "C"
