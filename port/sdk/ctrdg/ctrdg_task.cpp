// The task thread that runs asynchronous older-handheld save work, and that
// save work itself: it needs an older-handheld cartridge, which the host's
// slot never holds, so every operation refuses without touching memory.
#include <cstring>

#include "ctrdg/ctrdg.h"
#include "base/machine_mem.h"
#include "os/os_init.h"
#include "os/os_reset.h"
#include "hw/sim_hw.h"

// nextTask is a mailbox for one task: CTRDGi_SetTask fills it, and CTRDGi_TaskThread empties it
// once the task and its callback are done.
QZ_MACHBSS CTRDGiTaskWork ctrdgi_task_work;
QZ_MACHBSS u8 ctrdg_task_stack[CTRDG_TASK_STACK_SIZE];
QZ_MACHBSS const CTRDGiFlashChip *ctrdgi_fl_flash;
// The posted tasks: one per asynchronous call in progress.
QZ_MACHBSS static CTRDGTaskInfo sTask;

// These fill the slots of the chip tables, so a direct erase or write ignores its arguments and
// returns 0x8000.
static u16 NoSector(u16) { return CTRDG_ZUP_RESULT_ERROR; }
static u16 NoChip(void) { return CTRDG_ZUP_RESULT_ERROR; }
static u16 NoWrite(u16, u8 *) { return CTRDG_ZUP_RESULT_ERROR; }
static u16 NoPolling(u16, u8 *, u16) { return CTRDG_ZUP_RESULT_ERROR; }
// Declared early because the chip tables below need their addresses.
static void WriteSectorAsync(u16 sector, u8 *src, CTRDG_TASK_FUNC callback);
static void EraseChipAsync(CTRDG_TASK_FUNC callback);
static void EraseSectorAsync(u16 sector, CTRDG_TASK_FUNC callback);

static const u16 kMaxTime512k[] = {10, 40, 200};
static const u16 kMaxTime1m[] = {10, 500, 2600};

// The sector size is fixed at 0x1000 with shift 12, so size must equal count << 12: 16 sectors
// give 0x10000 and 32 give 0x20000.
#define CHIP(name, times, size, count, device, maker)                                                      \
  static const CTRDGiFlashChip name = {NoWrite,          NoChip,         NoSector,         WriteSectorAsync, \
                                       EraseChipAsync,   EraseSectorAsync, NoPolling,      times,            \
                                       {size, 0x1000, 12, count}, device, maker};
CHIP(LE39FW512, kMaxTime512k, 0x10000, 16, 0xD4, 0xBF)
CHIP(AT29LV512_lib, kMaxTime512k, 0x10000, 16, 0x3D, 0x1F)
CHIP(MN63F805MNP, kMaxTime512k, 0x10000, 16, 0x1B, 0x32)
CHIP(defaultFlash512, kMaxTime512k, 0x10000, 16, 0, 0)
CHIP(MX29L010, kMaxTime1m, 0x20000, 32, 0x09, 0xC2)
CHIP(LE26FV10N1TS_10, kMaxTime1m, 0x20000, 32, 0x13, 0x62)
CHIP(defaultFlash1M, kMaxTime1m, 0x20000, 32, 0, 0)
#undef CHIP

// Searched in order; the last is the fall-back.
const CTRDGiFlashChip *const ctrdgi_flash_list_512k[] = {&LE39FW512, &AT29LV512_lib, &MN63F805MNP,
                                                         &defaultFlash512};
const CTRDGiFlashChip *const ctrdgi_flash_list_1m[] = {&MX29L010, &LE26FV10N1TS_10, &defaultFlash1M};

static u32 RunWriteSector(CTRDGTaskInfo *t) { return ctrdgi_fl_flash->writeSector((u16)t->param[0], t->data); }
static u32 RunEraseChip(CTRDGTaskInfo *) { return ctrdgi_fl_flash->eraseChip(); }
static u32 RunEraseSector(CTRDGTaskInfo *t) { return ctrdgi_fl_flash->eraseSector((u16)t->param[0]); }
// Post has put sector, offset and size in param[0] to param[2]; the verify tasks leave param[1] at
// 0 and keep the size in param[2].
static u32 RunRead(CTRDGTaskInfo *t) {
  return CTRDG_ReadZupFlash((u16)t->param[0], t->param[1], t->data, t->param[2]);
}
static u32 RunVerify(CTRDGTaskInfo *t) { return CTRDG_VerifyZupFlash((u16)t->param[0], t->data, t->param[2]); }
static u32 RunWriteAndVerify(CTRDGTaskInfo *t) {
  return CTRDG_WriteAndVerifyZupFlash((u16)t->param[0], t->data, t->param[2]);
}
static u32 RunSram(CTRDGTaskInfo *) { return CTRDG_ZUP_RESULT_ERROR; }

// There is one task record, so a second asynchronous call before the first has finished stops the
// program. That includes a call made from a callback: busy is already clear there, but nextTask is
// still set and CTRDGi_SetTask stops.
static void Post(CTRDG_TASK_FUNC run, u8 *data, u32 p0, u32 p1, u32 p2, CTRDG_TASK_FUNC callback) {
  if (sTask.busy) OS_Terminate();
  sTask.run = run;
  sTask.data = data;
  sTask.param[0] = p0;
  sTask.param[1] = p1;
  sTask.param[2] = p2;
  CTRDGi_SetTask(&sTask, callback);
}

static void WriteSectorAsync(u16 sector, u8 *src, CTRDG_TASK_FUNC callback) {
  Post(RunWriteSector, src, sector, 0, 0, callback);
}
static void EraseChipAsync(CTRDG_TASK_FUNC callback) { Post(RunEraseChip, nullptr, 0, 0, 0, callback); }
static void EraseSectorAsync(u16 sector, CTRDG_TASK_FUNC callback) {
  Post(RunEraseSector, nullptr, sector, 0, 0, callback);
}

// Lets the direct calls work before CTRDG_IdentifyZupBackup has picked a chip.
static const CTRDGiFlashChip *Flash(void) { return ctrdgi_fl_flash ? ctrdgi_fl_flash : &defaultFlash512; }

extern "C" {

void CTRDGi_InitTaskThread(CTRDGiTaskWork *work) {
  OSIntrMode e = OS_DisableInterrupts();
  if (work->running) {
    OS_RestoreInterrupts(e);
    return;
  }
  // Set first, since CTRDGi_SetTask refuses work while it is FALSE; it also makes a repeated call
  // do nothing.
  work->running = TRUE;
  work->nextTask = nullptr;
  work->endFlag = FALSE;
  // The stack argument is the end of the array, as the stack grows downward.
  OS_CreateThreadDebug(&work->thread, CTRDGi_TaskThread, work, ctrdg_task_stack + sizeof ctrdg_task_stack,
                       sizeof ctrdg_task_stack, CTRDG_TASK_THREAD_PRIORITY, "CTRDGi_TaskThread", "ctrdg_task",
                       28);
  OS_WakeupThreadDirect(&work->thread);
  OS_RestoreInterrupts(e);
}

// Sleeps until a task is posted, runs it, then calls its callback on this same thread with
// interrupts disabled. endFlag is looked at only after a task has finished, so setting it does not
// end a sleeping thread.
void CTRDGi_TaskThread(void *arg) {
  CTRDGiTaskWork *work = (CTRDGiTaskWork *)arg;
  for (;;) {
    for (;;) {
      OS_DisableInterrupts();  // notes the wake epoch before the test
      // Pairs with the release store in CTRDGi_SetTask: seeing the pointer means the record's
      // fields are visible too. A wake-up without a task goes back to sleep.
      if (__atomic_load_n(&work->nextTask, __ATOMIC_ACQUIRE)) break;
      OS_SleepThread(nullptr);
    }
    OS_RestoreInterrupts(0);
    CTRDGTaskInfo task;
    // The task runs on a copy, so its result reaches the caller through the callback's argument
    // and not through the posted record.
    std::memcpy(&task, work->nextTask, sizeof task);
    if (task.run) task.result = task.run(&task);
    OSIntrMode e = OS_DisableInterrupts();
    work->nextTask->busy = FALSE;
    if (task.callback) (void)task.callback(&task);
    // Read before the mailbox is emptied, while no new task can be posted.
    bool end = work->endFlag;
    __atomic_store_n(&work->nextTask, (CTRDGTaskInfo *)nullptr, __ATOMIC_RELEASE);
    OS_RestoreInterrupts(e);
    if (end) break;
  }
  // Lets CTRDGi_InitTaskThread start the thread again; until then CTRDGi_SetTask stops the
  // program.
  work->running = FALSE;
}

void CTRDGi_SetTask(CTRDGTaskInfo *task, CTRDG_TASK_FUNC callback) {
  CTRDGiTaskWork *work = &ctrdgi_task_work;
  OSIntrMode e = OS_DisableInterrupts();
  // Posting needs a running thread, an idle record and an empty mailbox; there is no queue to wait
  // in.
  if (!work->running || task->busy || work->nextTask) OS_Terminate();
  task->busy = TRUE;
  task->callback = callback;
  // Published last, after busy and callback are in place, since the thread copies the whole record
  // once it sees the pointer.
  __atomic_store_n(&work->nextTask, task, __ATOMIC_RELEASE);
  OS_RestoreInterrupts(e);
  OS_WakeupThreadDirect(&work->thread);
}

void CTRDG_SetTaskThreadPriority(u32 priority) {
  if (ctrdgi_task_work.running) (void)OS_SetThreadPriority(&ctrdgi_task_work.thread, priority);
}

// The chip id comes from the flash's command sequence on the cartridge RAM
// bus; with no older-handheld cartridge the bus reads 0, which matches no
// listed chip.
u16 CTRDG_IdentifyZupBackup(u32 kind) {
  u16 lockId = (u16)OS_GetLockID();
  // Succeeds for SRAM without choosing a chip.
  if (kind == CTRDG_ZUP_SRAM) return 0;
  const CTRDGiFlashChip *const *list;
  size_t count;
  if (kind == CTRDG_ZUP_FLASH_512K) {
    list = ctrdgi_flash_list_512k;
    count = sizeof ctrdgi_flash_list_512k / sizeof *list;
  } else if (kind == CTRDG_ZUP_FLASH_1M) {
    list = ctrdgi_flash_list_1m;
    count = sizeof ctrdgi_flash_list_1m / sizeof *list;
  } else {
    // An unknown kind fails and leaves the current chip as it was.
    return 1;
  }
  (void)OS_LockCartridge(lockId);
  u16 cnt = SIM_Read<u16>(s_ioreg9, CTRDG_IO_EXMEMCNT);
  // Sets the low two bits to 3; the saved value goes back before the lock is released.
  SIM_Write<u16>(s_ioreg9, CTRDG_IO_EXMEMCNT, (u16)((cnt & ~3u) | 3u));
  u8 device = 0, maker = 0;
  SIM_Write<u16>(s_ioreg9, CTRDG_IO_EXMEMCNT, cnt);
  (void)OS_UnlockCartridge(lockId);
  // Stops before the fall-back, whose ids are 0 and 0 and would pass for a chip that was found.
  // For 512K, entries 0 to 2 are compared with 0 and 0, none matches, and entry 3 is taken with
  // result 1.
  for (size_t i = 0; i + 1 < count; i++) {
    if (list[i]->device == device && list[i]->maker == maker) {
      ctrdgi_fl_flash = list[i];
      return 0;
    }
  }
  ctrdgi_fl_flash = list[count - 1];
  return 1;
}

u16 CTRDG_ReadZupFlash(u16, u32, u8 *, u32) { return CTRDG_ZUP_RESULT_ERROR; }
u32 CTRDG_VerifyZupFlash(u16, u8 *, u32) { return CTRDG_ZUP_RESULT_ERROR; }
u16 CTRDG_EraseZupFlashChip(void) { return Flash()->eraseChip(); }
u16 CTRDG_EraseZupFlashSector(u16 sector) { return Flash()->eraseSector(sector); }
u16 CTRDG_WriteZupFlashSector(u16 sector, u8 *src) { return Flash()->writeSector(sector, src); }
u32 CTRDG_WriteAndVerifyZupFlash(u16 sector, u8 *src, u32 verifySize) {
  u16 r = CTRDG_WriteZupFlashSector(sector, src);
  // Verifies only after a write that returned 0. The chip tables here give 0x8000 for the write,
  // so that is the result.
  return r ? r : CTRDG_VerifyZupFlash(sector, src, verifySize);
}

void CTRDG_ReadZupFlashAsync(u16 sector, u32 offset, u8 *dst, u32 size, CTRDG_TASK_FUNC callback) {
  Post(RunRead, dst, sector, offset, size, callback);
}
void CTRDG_VerifyZupFlashAsync(u16 sector, u8 *src, u32 size, CTRDG_TASK_FUNC callback) {
  Post(RunVerify, src, sector, 0, size, callback);
}
// Erase and write go through the chip's table, which leads back to Post; read and verify call Post
// themselves.
void CTRDG_EraseZupFlashChipAsync(CTRDG_TASK_FUNC callback) { Flash()->eraseChipAsync(callback); }
void CTRDG_EraseZupFlashSectorAsync(u16 sector, CTRDG_TASK_FUNC callback) {
  Flash()->eraseSectorAsync(sector, callback);
}
void CTRDG_WriteZupFlashSectorAsync(u16 sector, u8 *src, CTRDG_TASK_FUNC callback) {
  Flash()->writeSectorAsync(sector, src, callback);
}
void CTRDG_WriteAndVerifyZupFlashAsync(u16 sector, u8 *src, u32 verifySize, CTRDG_TASK_FUNC callback) {
  Post(RunWriteAndVerify, src, sector, 0, verifySize, callback);
}

u32 CTRDG_ReadZupSram(u32, u8 *, u32) { return CTRDG_ZUP_RESULT_ERROR; }
u32 CTRDG_WriteZupSram(u32, const u8 *, u32) { return CTRDG_ZUP_RESULT_ERROR; }
u32 CTRDG_VerifyZupSram(u32, const u8 *, u32) { return CTRDG_ZUP_RESULT_ERROR; }
u32 CTRDG_WriteAndVerifyZupSram(u32, const u8 *, u32) { return CTRDG_ZUP_RESULT_ERROR; }
// The SRAM arguments are dropped, but the call still goes through the task thread, so the callback
// gets 0x8000 in result.
void CTRDG_ReadZupSramAsync(u32, u8 *, u32, CTRDG_TASK_FUNC callback) { Post(RunSram, nullptr, 0, 0, 0, callback); }
void CTRDG_WriteZupSramAsync(u32, const u8 *, u32, CTRDG_TASK_FUNC callback) {
  Post(RunSram, nullptr, 0, 0, 0, callback);
}
void CTRDG_VerifyZupSramAsync(u32, const u8 *, u32, CTRDG_TASK_FUNC callback) {
  Post(RunSram, nullptr, 0, 0, 0, callback);
}
void CTRDG_WriteAndVerifyZupSramAsync(u32, const u8 *, u32, CTRDG_TASK_FUNC callback) {
  Post(RunSram, nullptr, 0, 0, 0, callback);
}

}  // extern "C"
