// Firmware flash (NVRAM) access for engine M1: reads, page writes and
// verifies, each carried out by the second processor on tag 4 and driven by
// its replies. Nothing in the system calls it, and the host's second side
// does not serve tag 4: NVRAM_Init gives up after about a second and every
// operation then answers "not ready". The functions keep the engine's
// address names.
#pragma once
#include "os/os_alarm.h"
#include "os/os_thread.h"
#include "base/qz_types.h"

typedef void (*NVRAMCallback)(s32 result, void *arg);

enum : s32 {
  NVRAM_RESULT_SUCCESS = 0,
  NVRAM_RESULT_BUSY = 1,          // another operation / the device was busy
  NVRAM_RESULT_REFUSED = 2,       // the second processor answered code 2
  NVRAM_RESULT_LINK_ERROR = 3,    // error flag, or a request not sent
  NVRAM_RESULT_NOT_READY = 4,     // library or threads not ready / code 3
  NVRAM_RESULT_WRITE_ERROR = 5,   // the flash reported a write error
  NVRAM_RESULT_VERIFY_ERROR = 6,  // the flash content differs
  NVRAM_RESULT_FAILURE = 7,
};

enum : u32 {
  NVRAM_STATE_NONE = 0,
  NVRAM_STATE_STARTING = 1,
  NVRAM_STATE_READY = 2,

  NVRAM_OP_NONE = 0,
  NVRAM_OP_READ = 1,
  NVRAM_OP_WRITE = 2,
  NVRAM_OP_VERIFY = 3,

  NVRAM_PAGE_SIZE = 256,
  NVRAM_CHUNK_SIZE = 32,       // verify reads, and the status buffer
  NVRAM_STATUS_BUSY = 0x01,    // write in progress
  NVRAM_STATUS_ERROR = 0x20,   // write error
  NVRAM_ALARM_TICKS = 523,
};

// The library's record (machine memory).
struct NVRAMiWork {
  u32 op;
  u32 step;  // of a write
  NVRAMCallback callback;
  void *arg;
  u32 address;
  u32 remaining;
  u8 *buffer;  // the caller's data
  OSTick pageTick;
  alignas(32) u8 status[NVRAM_CHUNK_SIZE];
  OS_Alarm alarm;
  OS_ThreadQueue queue;
};

extern "C" {
extern u32 NVRAMi_State;
extern NVRAMiWork NVRAMi_Work;

void NVRAM_Init(void);
// Asynchronous read, write and verify: 0 started, else the result code.
s32 func_02083704(u32 address, u32 size, void *dest, NVRAMCallback callback, void *arg);
s32 func_02083934(u32 address, u32 size, const void *src, NVRAMCallback callback, void *arg);
s32 func_02083eb8(u32 address, u32 size, const void *data, NVRAMCallback callback, void *arg);
// Synchronous forms: the operation's result.
s32 func_02083844(u32 address, u32 size, void *dest);
s32 func_02083dc8(u32 address, u32 size, const void *src);
s32 func_020840f8(u32 address, u32 size, const void *data);
// The tag-4 callback and the alarm handler.
void func_02084204(u32 tag, u64 data, int err);
void func_02084288(void *arg);
void NVRAMi_SetAlarm(u32 code);
void NVRAMi_EndCommand(s32 result);
// Request senders: whether every word went out.
BOOL func_020843b4(u32 address, u32 size, void *dest);
BOOL func_020844a8(u32 address, u32 size, const void *src);
BOOL func_020842d8(void);
BOOL func_02084304(void);
BOOL func_02084330(void *dest);
BOOL func_02084570(void);
BOOL func_020841e8(void);
BOOL func_020842a0(const void *buffer, const void *data, u32 count);
}
