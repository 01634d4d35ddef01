// The cartridge library. The host's second slot is empty memory: the
// cartridge area reads zeros and the module information is never written,
// so the queries give fixed answers (a cartridge that is not an older
// handheld's) and the older-handheld save functions are never reached.
// Cartridge addresses are those of the console (0x08000000 on); the
// accesses touch nothing outside s_HW_CTRDG_ROM.
#pragma once
#include "os/os_thread.h"
#include "base/qz_types.h"

struct CTRDGTaskInfo;
typedef u32 (*CTRDG_TASK_FUNC)(CTRDGTaskInfo *task);
typedef BOOL (*CTRDGPulledOutCallback)(void);

enum : u32 {
  CTRDG_ROM_ADDRESS = 0x08000000,
  CTRDG_ROM_SIZE = 0x20000,          // what the host simulates of the ROM window
  CTRDG_TASK_THREAD_PRIORITY = 20,
  CTRDG_TASK_STACK_SIZE = 1024,
  CTRDG_PXI_COMMAND_PULLED_OUT = 17,
  // Offsets.
  SIM_SYS_CTRDG_MODULE_INFO = 0x2C,  // 16 bytes in the system area
  CTRDG_IO_EXMEMCNT = 0x204,         // in s_ioreg9: access cycles
  CTRDG_IO_POSTFLG = 0x300,
  CTRDG_MODULE_FLAG_ZUP = 0x01,
  CTRDG_MODULE_FLAG_PULLED_OUT = 0x02,
  // Older-handheld save kinds.
  CTRDG_ZUP_FLASH_512K = 0,
  CTRDG_ZUP_FLASH_1M = 1,
  CTRDG_ZUP_SRAM = 2,
  CTRDG_ZUP_RESULT_ERROR = 0x8000,   // no older-handheld cartridge to reach
};

// The module information, in the system area.
struct CTRDGModuleInfo {
  u16 moduleId;       // 0xFFFF: no cartridge at start
  u8 exLsiId[3];
  u8 pad0;
  u16 makerCode;
  u8 flags;           // CTRDG_MODULE_FLAG_*
  u8 pad1[3];
  u32 gameCode;
};
static_assert(sizeof(CTRDGModuleInfo) == 16, "the module information is 16 bytes");

// A unit of work for the task thread (64 bytes).
struct CTRDGTaskInfo {
  CTRDG_TASK_FUNC run;
  CTRDG_TASK_FUNC callback;
  u32 result;
  u8 *data;
  u8 *adr;
  u32 param[4];
  BOOL busy;
  u32 pad;
};
static_assert(sizeof(CTRDGTaskInfo) == 64, "a task record is 64 bytes");

struct CTRDGiTaskWork {
  CTRDGTaskInfo *nextTask;
  BOOL endFlag;
  BOOL running;       // the thread exists
  OS_Thread thread;
};

struct CTRDGiWork {
  u32 word;
  u16 lockId;
};

// Saved state of a cartridge bus access.
struct CTRDGLockByProc {
  BOOL locked;
  OSIntrMode irq;
};

// Older-handheld flash chip records.
struct CTRDGiFlashGeometry {
  u32 size;
  u16 sectorSize;
  u16 sectorShift;
  u16 sectorCount;
};
struct CTRDGiFlashChip {
  u16 (*writeSector)(u16 sector, u8 *src);
  u16 (*eraseChip)(void);
  u16 (*eraseSector)(u16 sector);
  void (*writeSectorAsync)(u16 sector, u8 *src, CTRDG_TASK_FUNC callback);
  void (*eraseChipAsync)(CTRDG_TASK_FUNC callback);
  void (*eraseSectorAsync)(u16 sector, CTRDG_TASK_FUNC callback);
  u16 (*pollingStatus)(u16 phase, u8 *adr, u16 lastData);
  const u16 *maxTime;   // program, erase sector, erase chip, (ms)
  CTRDGiFlashGeometry geometry;
  u8 device;
  u8 maker;
};

extern "C" {
extern u8 s_HW_CTRDG_ROM[CTRDG_ROM_SIZE];
extern CTRDGiWork CTRDGi_Work;
extern BOOL CTRDGi_EnableFlag;
extern BOOL ctrdg_already_pullout;
extern CTRDGPulledOutCallback CTRDG_UserCallback;
extern CTRDGiTaskWork ctrdgi_task_work;
extern u8 ctrdg_task_stack[CTRDG_TASK_STACK_SIZE];
extern const CTRDGiFlashChip *ctrdgi_fl_flash;
extern const CTRDGiFlashChip *const ctrdgi_flash_list_512k[];
extern const CTRDGiFlashChip *const ctrdgi_flash_list_1m[];

void CTRDG_Init(void);
void CTRDG_DummyInit(void);
void CTRDGi_InitModuleInfo(void);
const CTRDGModuleInfo *CTRDGi_GetModuleInfoAddr(void);
void CTRDG_Enable(BOOL enable);
BOOL CTRDG_IsEnabled(void);
BOOL CTRDG_CheckEnabled(void);

BOOL CTRDG_IsExisting(void);
BOOL CTRDG_IsZupCartridge(void);
BOOL CTRDG_IsOptionCartridge(void);
u32 CTRDG_GetZupGameCode(void);
u16 CTRDG_GetZupMakerCode(void);
BOOL CTRDG_IsBitID(u8 bits);
BOOL CTRDG_IsNumberID(u8 number);
BOOL CTRDG_IsPulledOut(void);
BOOL CTRDG_IsZupCartridgePulledOut(void);
BOOL CTRDG_IsOptionCartridgePulledOut(void);
BOOL CTRDG_IsExistedAtInit(void);
void CTRDGi_LockByProcessor(u16 lockId, CTRDGLockByProc *info);
void CTRDGi_UnlockByProcessor(u16 lockId, CTRDGLockByProc *info);

// Accesses to the cartridge area.
BOOL CTRDG_DmaCopy16(u32 dmaNo, const void *src, void *dst, u32 size);
BOOL CTRDG_DmaCopy32(u32 dmaNo, const void *src, void *dst, u32 size);
BOOL CTRDG_CpuCopy8(const void *src, void *dst, u32 size);
BOOL CTRDG_CpuCopy16(const void *src, void *dst, u32 size);
BOOL CTRDG_CpuCopy32(const void *src, void *dst, u32 size);
BOOL CTRDG_Read8(const u8 *address, u8 *value);
BOOL CTRDG_Read16(const u16 *address, u16 *value);
BOOL CTRDG_Read32(const u32 *address, u32 *value);
BOOL CTRDG_Write8(u8 *address, u8 value);
BOOL CTRDG_Write16(u16 *address, u16 value);
BOOL CTRDG_Write32(u32 *address, u32 value);

// Pulled-out handling.
void CTRDG_SetPulledOutCallback(CTRDGPulledOutCallback callback);
void CTRDG_TerminateForPulledOut(void);
void CTRDGi_PulledOutCallback(u32 tag, u64 data, int err);

// The task thread.
void CTRDGi_InitTaskThread(CTRDGiTaskWork *work);
void CTRDGi_TaskThread(void *arg);
void CTRDGi_SetTask(CTRDGTaskInfo *task, CTRDG_TASK_FUNC callback);
void CTRDG_SetTaskThreadPriority(u32 priority);

// Older-handheld save memory.
u16 CTRDG_IdentifyZupBackup(u32 kind);
u16 CTRDG_ReadZupFlash(u16 sector, u32 offset, u8 *dst, u32 size);
u32 CTRDG_VerifyZupFlash(u16 sector, u8 *src, u32 size);
u16 CTRDG_EraseZupFlashChip(void);
u16 CTRDG_EraseZupFlashSector(u16 sector);
u16 CTRDG_WriteZupFlashSector(u16 sector, u8 *src);
u32 CTRDG_WriteAndVerifyZupFlash(u16 sector, u8 *src, u32 verifySize);
void CTRDG_ReadZupFlashAsync(u16 sector, u32 offset, u8 *dst, u32 size, CTRDG_TASK_FUNC callback);
void CTRDG_VerifyZupFlashAsync(u16 sector, u8 *src, u32 size, CTRDG_TASK_FUNC callback);
void CTRDG_EraseZupFlashChipAsync(CTRDG_TASK_FUNC callback);
void CTRDG_EraseZupFlashSectorAsync(u16 sector, CTRDG_TASK_FUNC callback);
void CTRDG_WriteZupFlashSectorAsync(u16 sector, u8 *src, CTRDG_TASK_FUNC callback);
void CTRDG_WriteAndVerifyZupFlashAsync(u16 sector, u8 *src, u32 verifySize, CTRDG_TASK_FUNC callback);
u32 CTRDG_ReadZupSram(u32 src, u8 *dst, u32 size);
u32 CTRDG_WriteZupSram(u32 dst, const u8 *src, u32 size);
u32 CTRDG_VerifyZupSram(u32 target, const u8 *src, u32 size);
u32 CTRDG_WriteAndVerifyZupSram(u32 dst, const u8 *src, u32 size);
void CTRDG_ReadZupSramAsync(u32 src, u8 *dst, u32 size, CTRDG_TASK_FUNC callback);
void CTRDG_WriteZupSramAsync(u32 dst, const u8 *src, u32 size, CTRDG_TASK_FUNC callback);
void CTRDG_VerifyZupSramAsync(u32 target, const u8 *src, u32 size, CTRDG_TASK_FUNC callback);
void CTRDG_WriteAndVerifyZupSramAsync(u32 dst, const u8 *src, u32 size, CTRDG_TASK_FUNC callback);
}
