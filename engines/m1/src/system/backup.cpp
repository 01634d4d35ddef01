// Card backup access: every transfer under an OS lock id and the card's
// backup lock. The transfers reach save.bin inside the call; a write's
// outcome is its own, so a failed write is never taken for done.
#include "m1/backup.h"

#include "card/card.h"
#include "card/card_backup.h"
#include "os/os_init.h"
#include "base/machine_mem.h"
#include "m1/assert.h"

namespace QZ_NS {

// Runs card reads and writes to completion inside the call while keeping the shape of an
// asynchronous interface: callbacks fire before the call returns. A write is split in two: the
// start takes a lock id and the backup lock and leaves them held, and the finish releases them and
// turns the stored outcome into a result. The three flags carry that state between the halves, so
// one write can be in progress at a time. Identify and read take and release the lock within one
// call and leave the flags alone.
QZ_MACHBSS static u32 sLockHeld;
QZ_MACHBSS static u32 sWritten;
QZ_MACHBSS static u32 sWriteOk;

// ---------------------------------------------------------------- the engine's card calls

static BOOL CARDi_ReadBackup(u32 offset, void *destination, u32 length, void (*callback)(void *), void *arg) {
  BOOL ok = CARDi_PortReadBackup(offset, destination, length);
  if (callback) callback(arg);
  return ok;
}

BOOL CARDi_PortWriteSave(u32 offset, const void *data, u32 length) {
  return CARDi_PortWriteBackup(offset, data, length);
}

static void CARDi_WriteAndVerifyBackup(u32 offset, const void *data, u32 length, void (*callback)(void *),
                                       void *arg) {
  // The outcome is stored before the callback runs, so whoever acts on completion already finds
  // it. The callback fires on failure too.
  sWriteOk = CARDi_PortWriteSave(offset, data, length) ? 1 : 0;
  if (callback) callback(arg);
}

BOOL CARD_ReadBackup(u32 offset, void *destination, u32 length) {
  return CARDi_ReadBackup(offset, destination, length, nullptr, nullptr);
}

BOOL CARD_ReadBackupAsync(u32 offset, void *destination, u32 length, void (*callback)(void *), void *arg) {
  return CARDi_ReadBackup(offset, destination, length, callback, arg);
}

void CARD_WriteAndVerifyBackupAsync(u32 offset, const void *data, u32 length, void (*callback)(void *), void *arg) {
  CARDi_WriteAndVerifyBackup(offset, data, length, callback, arg);
}

// ---------------------------------------------------------------- the backup core's access

static s32 TakeLockId(void) {
  s32 id = OS_GetLockID();
  if (id == -3) QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "no lock id is left");
  return id;
}

static void Release(s32 lockId) {
  // The backup lock is held under this id, so it goes first; the id is given back after.
  CARD_UnlockBackup((u16)lockId);
  OS_ReleaseLockID((u16)lockId);
}

BOOL identifyGameCardBackup(void) {
  s32 id = TakeLockId();
  CARD_LockBackup((u16)id);
  BOOL ok = CARD_IdentifyBackup(BACKUP_TYPE_FLASH_4MBIT);
  Release(id);
  return ok;
}

// The read's own outcome: the card interface's code stays 6 after an
// earlier failure.
BOOL readFlashWaitSuccess(u32 offset, void *destination, u32 length, SaveErrorCallback callback) {
  s32 id = TakeLockId();
  CARD_LockBackup((u16)id);
  BOOL ok = CARD_ReadBackupAsync(offset, destination, length, nullptr, nullptr);
  Release(id);
  // Reported after the release, so the callback runs with the lock free.
  if (!ok && callback) callback(0);
  return ok;
}

static void setCardWrittenVerified(void *) { sWritten = 1; }

s32 startWriteFlash(u32 offset, const void *data, u32 length, SaveErrorCallback) {
  s32 id = TakeLockId();
  CARD_LockBackup((u16)id);
  sLockHeld = 1;
  u32 probe = 0;
  CARD_ReadBackup(0, &probe, sizeof probe);
  // Must come before the write: its callback sets the flag inside the call, and clearing it
  // afterwards would leave the wait loop spinning for good.
  sWritten = 0;
  CARD_WriteAndVerifyBackupAsync(offset, data, length, setCardWrittenVerified, nullptr);
  return id;
}

// Returns FALSE, with the lock and *ok untouched, until the write's callback has run. The flag
// stays set afterwards, so call this once per start; a second call would release the id again.
BOOL finishBackupGetResult(s32 lockId, BOOL *ok, SaveErrorCallback callback) {
  if (!sWritten) return FALSE;
  Release(lockId);
  sLockHeld = 0;
  u32 code = sWriteOk ? (u32)CARD_RESULT_SUCCESS : CARD_GetResultCode();
  // A failed write whose code says nothing counts as no response.
  if (!sWriteOk && code == CARD_RESULT_SUCCESS) code = CARD_RESULT_NO_RESPONSE;
  *ok = code == CARD_RESULT_SUCCESS;
  // The callback gets 1 for no response and 0 for other failures.
  if (code == CARD_RESULT_NO_RESPONSE && callback) callback(1);
  else if (code != CARD_RESULT_SUCCESS && callback) callback(0);
  return TRUE;
}

BOOL writeFlashWaitSuccess(u32 offset, const void *data, u32 length, SaveErrorCallback callback) {
  s32 id = startWriteFlash(offset, data, length, callback);
  BOOL ok = FALSE;
  // The write has completed by the time the start returns, so the first pass ends the loop.
  while (!finishBackupGetResult(id, &ok, callback)) {
  }
  return ok;
}

void unlockBackupAndReportError(s32 lockId, int flag, SaveErrorCallback callback) {
  Release(lockId);
  sLockHeld = 0;
  if (callback) callback(flag);
}

void cancelCardProcess(s32 lockId) {
  // A transfer still running is cancelled and waited for before the lock goes.
  if (!CARD_TryWaitBackupAsync()) {
    CARD_CancelBackupAsync();
    CARD_WaitBackupAsync();
  }
  // With no write holding the lock there is nothing to release, so a repeated call does no harm
  // here.
  if (!sLockHeld) return;
  Release(lockId);
  sLockHeld = 0;
}

u32 getLockIDStatus(void) { return sLockHeld; }

} // namespace QZ_NS
