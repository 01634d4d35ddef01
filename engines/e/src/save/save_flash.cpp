// The backup memory is the file save.bin: every read and write goes through
// the card layer's file rules (a missing file reads as erased memory, a
// failed access is seen as such), under the backup lock. A write that fails
// is reported to the writer first, so that it can put its bookkeeping back
// before the write-error screen ends the session.
#include "e/save_flash.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "card/card.h"
#include "card/card_backup.h"
#include "fs/fs_file.h"
#include "host/host_services.h"
#include "hw/sim_hw.h"
#include "os/os_init.h"

#include "e/heap.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
enum : u32 {
  HEAP_SAVE = 1,
  BACKUP_FLASH_512K = 0x1302,
  RESULT_SUCCESS = 0,
  RESULT_NO_RESPONSE = 6,
  NO_LOCK_ID = (u32)-3,
  KIND_NO_RESPONSE = 1,
  KIND_OTHER = 0,
  NO_ERROR = 0xFFFFFFFF,
  SYSTEM_AREA_IMAGE_TOP = 44,  // main-memory offset 0x7FFC2C
};

typedef void (*CardCallback)(void *arg);
} // namespace

QZ_MACHBSS u32 gSaveWritten;
// The result of the last medium read and write, as the file layer gave it.
QZ_MACHBSS static BOOL sReadOk;
QZ_MACHBSS static BOOL sWriteOk;
// The error kind of a failed write not yet shown (NO_ERROR: none).
QZ_MACHDATA static u32 sPendingErrorKind = NO_ERROR;

// ---------------------------------------------------------------- the card routines over save.bin

static BOOL CARDi_ReadBackup(u32 offset, void *buffer, u32 length, CardCallback callback, void *arg) {
  sReadOk = CARDi_PortReadBackup(offset, buffer, length);
  if (callback) callback(arg);
  return sReadOk;
}

static BOOL CARDi_PortWriteSave(u32 offset, const void *data, u32 length) {
  return CARDi_PortWriteBackup(offset, data, length);
}

static void CARDi_WriteAndVerifyBackup(u32 offset, const void *data, u32 length, CardCallback callback, void *arg) {
  sWriteOk = CARDi_PortWriteSave(offset, data, length);
  if (callback) callback(arg);
}

static BOOL CARD_ReadBackup(u32 offset, void *buffer, u32 length) {
  return CARDi_ReadBackup(offset, buffer, length, nullptr, nullptr);
}

static void CARD_ReadBackupAsync(u32 offset, void *buffer, u32 length, CardCallback callback, void *arg) {
  CARDi_ReadBackup(offset, buffer, length, callback, arg);
}

static void CARD_WriteAndVerifyBackupAsync(u32 offset, const void *data, u32 length, CardCallback callback,
                                           void *arg) {
  CARDi_WriteAndVerifyBackup(offset, data, length, callback, arg);
}

// ---------------------------------------------------------------- locking

static u32 TakeLock(void) {
  const s32 id = OS_GetLockID();
  if ((u32)id == NO_LOCK_ID) QJX_AssertFail();
  CARD_LockBackup((u16)id);
  return (u32)id;
}

static void GiveLock(u32 id) {
  CARD_UnlockBackup((u16)id);
  OS_ReleaseLockID((u16)id);
}

static void FreeSaveObject(void) {
  SaveData *save = SaveData_Current();
  SaveData_SetCurrent(nullptr);
  if (save) Heap_Free(save);
}

[[noreturn]] static void EndWithWriteError(u32 kind) {
  sPendingErrorKind = NO_ERROR;
  FreeSaveObject();
  ShowSaveDataWriteError(HEAP_SAVE, kind);
}

static u32 ErrorKind(void) { return CARD_GetResultCode() == RESULT_NO_RESPONSE ? KIND_NO_RESPONSE : KIND_OTHER; }

// ---------------------------------------------------------------- the layer

BOOL SaveDetectFlash(void) {
  const u32 id = TakeLock();
  const BOOL ok = CARD_IdentifyBackup(BACKUP_FLASH_512K) || CARD_IdentifyBackup(BACKUP_FLASH_512K);
  GiveLock(id);
  return ok;
}

BOOL FlashLoadChunk(u32 offset, void *buffer, u32 length) {
  const u32 id = TakeLock();
  CARD_ReadBackupAsync(offset, buffer, length, nullptr, nullptr);
  CARD_WaitBackupAsync();
  GiveLock(id);
  // The read's own result: the card layer's result code stays at its last
  // failure.
  if (!sReadOk) {
    FreeSaveObject();
    ShowSaveDataReadError(HEAP_SAVE);
  }
  return TRUE;
}

u32 FlashWriteChunkInternal(u32 offset, const void *data, u32 length) {
  const u32 id = TakeLock();
  u8 presence[4];
  gSaveWritten = 0;
  if (!CARD_ReadBackup(0, presence, sizeof presence)) {
    // A medium that can't be read is not written: the write completes as
    // failed, with the error the read gave.
    sWriteOk = FALSE;
    FlashWriteCommandCallback(nullptr);
    return id;
  }
  CARD_WriteAndVerifyBackupAsync(offset, data, length, FlashWriteCommandCallback, nullptr);
  return id;
}

BOOL WaitFlashWrite(u32 lockId, BOOL waiting, BOOL *ok) {
  if (gSaveWritten != 1) return FALSE;
  if (!waiting) return TRUE;
  *ok = sWriteOk;
  GiveLock(lockId);
  if (!sWriteOk && sPendingErrorKind == NO_ERROR) sPendingErrorKind = ErrorKind();
  return TRUE;
}

BOOL FlashWriteChunk(u32 offset, const void *data, u32 length) {
  const u32 id = FlashWriteChunkInternal(offset, data, length);
  BOOL ok = FALSE;
  while (!WaitFlashWrite(id, TRUE, &ok)) {
  }
  if (!ok) Save_ShowPendingWriteError();
  return ok;
}

void Save_ShowPendingWriteError(void) {
  if (sPendingErrorKind != NO_ERROR) EndWithWriteError(sPendingErrorKind);
}

void SaveErrorHandling(u32 lockId, u32 kind) {
  GiveLock(lockId);
  EndWithWriteError(kind);
}

void FlashWriteCommandCallback(void *) { gSaveWritten = 1; }

BOOL sub_02027098(const char *path) {
  FS_File file;
  FS_InitFile(&file);
  if (!FS_OpenFile(&file, path)) return FALSE;
  SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SYSTEM_AREA_IMAGE_TOP, FS_GetFileImageTop(&file));
  PORT_ResetSystem(0, "sub_02027098");
}

} // namespace QZ_NS
