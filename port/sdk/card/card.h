// The card library: its shared state, the resource lock the engines take
// around every backup access, the enable and pulled-out flags, the ROM
// headers in machine memory and a task thread. The card itself is never a
// device on the host: ROM files come from the game folder and the backup
// memory is save.bin.
#pragma once
#include "os/os_thread.h"
#include "base/qz_types.h"

struct CARDiCommon;

typedef void (*CARDCallback)(void *arg);
typedef BOOL (*CARDPulledOutCallback)(void);
typedef void (*CARDiTask)(CARDiCommon *common);
// Copies `length` bytes of the card's ROM from `offset` to `dst`.
typedef void (*CARDiReadRomFunc)(void *dst, u32 offset, u32 length);

enum : s32 {
  CARD_LOCK_FREE = -3,
};

enum : u32 {
  CARD_TARGET_NONE = 0,
  CARD_TARGET_ROM = 1,
  CARD_TARGET_BACKUP = 2,

  // cardi_common.flag
  CARD_STAT_INIT = 0x01,          // CARD_Init has run
  CARD_STAT_INIT_CMD = 0x02,      // the processor link is open
  CARD_STAT_BUSY = 0x04,          // an access is under way
  CARD_STAT_TASK = 0x08,          // work is waiting for the task thread
  CARD_STAT_RECV = 0x20,          // a reply is awaited
  CARD_STAT_CANCEL_REQ = 0x40,    // cancellation of the access is asked for
  CARD_STAT_END_MASK = CARD_STAT_BUSY | CARD_STAT_TASK | CARD_STAT_CANCEL_REQ,  // cleared as an access ends

  CARD_RESULT_SUCCESS = 0,
  CARD_RESULT_NO_RESPONSE = 6,

  CARD_THREAD_PRIORITY_DEFAULT = 4,
  CARD_THREAD_STACK_SIZE = 1024,
  CARD_ROM_HEADER_SIZE = 352,

  // Where the host keeps the headers.
  CARD_OWN_ROM_HEADER_OFFSET = 0x200,      // in the system area
  CARD_ROM_HEADER_OFFSET = 0x7FFA80,       // in main memory
};

// A region of the ROM image named by the header.
struct CARDRomRegion {
  u32 offset;
  u32 length;
};

// The card command record (96 bytes); the backup geometry is filled by
// identification.
struct CARDiCommandArg {
  u32 result;
  u32 type;
  u32 request[4];
  u32 total_size;
  u32 sect_size;
  u32 subsect_size;
  u32 page_size;
  u32 addr_width;
  u8 reserved[96 - 44];
};
static_assert(sizeof(CARDiCommandArg) == 96, "the command record is 96 bytes");

struct CARDiCommon {
  CARDiCommandArg *cmd;
  s32 lock_owner;             // CARD_LOCK_FREE when free
  u32 lock_ref;
  OS_ThreadQueue lock_queue;
  u32 lock_target;            // CARD_TARGET_*
  struct {
    OS_Thread context;
    u8 stack[CARD_THREAD_STACK_SIZE];
  } thread;                   // "CARDi_OldTypeTaskThread"
  OS_Thread *cur_th;
  // The current request.
  uintptr_t src;
  uintptr_t dst;
  u32 len;
  u32 command;
  u32 retry;
  u32 mode;
  CARDCallback callback;
  void *callback_arg;
  CARDiTask task_func;
  u32 priority;
  OS_ThreadQueue busy_q;
  u32 flag;                   // CARD_STAT_*
};

extern "C" {
extern CARDiCommon cardi_common;
extern CARDiCommandArg cardi_arg;
extern BOOL CARDi_EnableFlag;
extern BOOL CARDi_IsPulledOutFlag;
extern u32 CARDiSlotResetCount;
extern CARDPulledOutCallback CARD_UserCallback;
extern void *CARDiHookChain;
extern CARDiReadRomFunc CARDiReadRomFunction;
extern u32 cardi_rom_base;

void CARD_Init(void);
BOOL CARD_IsAvailable(void);
void CARD_Enable(BOOL enable);
BOOL CARD_IsEnabled(void);
// Stops the program when the card is not enabled.
void CARD_CheckEnabled(void);
u32 CARD_GetThreadPriority(void);
u32 CARD_SetThreadPriority(u32 priority);

// The resource lock, nested per lock id.
void CARD_LockBackup(u16 lockId);
void CARD_UnlockBackup(u16 lockId);
void CARD_LockRom(u16 lockId);
void CARD_UnlockRom(u16 lockId);
void CARDi_LockResource(s32 owner, u32 target);
void CARDi_UnlockResource(s32 owner, u32 target);

// Accesses: start (waits while one is busy), run on the caller or hand to
// the task thread, end.
BOOL CARDi_WaitForTask(CARDiCommon *p, BOOL start, CARDCallback callback, void *arg);
BOOL CARDi_ExecuteOldTypeTask(CARDiTask work, BOOL async);
void CARDi_EndTask(CARDiCommon *p);
void CARDi_OldTypeTaskThread(void *arg);
BOOL CARD_WaitRomAsync(void);
BOOL CARD_TryWaitRomAsync(void);

void CARDi_ReadRom(u32 dma, u32 offset, void *dst, u32 length, CARDCallback callback, void *arg, BOOL async);
void CARD_ReadRomAsync(u32 dma, u32 offset, void *dst, u32 length, CARDCallback callback, void *arg);

BOOL CARD_IsPulledOut(void);
void CARD_SetPulledOutCallback(CARDPulledOutCallback callback);

// ROM headers.
const void *CARD_GetOwnRomHeader(void);
const void *CARD_GetRomHeader(void);
const void *CARD_GetOwnRomHeaderQVW(void);
const CARDRomRegion *CARD_GetRomRegionFNT(void);
const CARDRomRegion *CARD_GetRomRegionFAT(void);

void CARD_GetCacheFlushThreshold(u32 *instruction, u32 *data);
void CARD_SetCacheFlushThreshold(u32 instruction, u32 data);
}
