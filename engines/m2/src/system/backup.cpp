// The save layer's backup access: identify, write with verify, read; each
// under an OS lock id and the card's backup lock.
#include "m2/backup.h"

#include "card/card.h"
#include "card/card_backup.h"
#include "os/os_init.h"
#include "base/machine_mem.h"
#include "m2/assert.h"
#include "m2/services.h"

namespace QZ_NS {

// Set from the start of a write until its lock is given back; it tells writeFlashWaitSuccess and
// cancelCardProcess whether a lock is still held.
QZ_MACHBSS s32 gBackupBusy;
// Set by the write's completion callback and polled by finishBackupGetResult.
QZ_MACHBSS s32 gBackupWriteDone;

static s32 TakeLockId(void) {
  s32 id = OS_GetLockID();
  if (id == -3) QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "no lock id is left");
  return id;
}

BOOL identifyGameCardBackup(void) {
  s32 id = TakeLockId();
  CARD_LockBackup((u16)id);
  BOOL ok = CARD_IdentifyBackup(BACKUP_TYPE_FLASH_4MBIT);
  CARD_UnlockBackup((u16)id);
  OS_ReleaseLockID((u16)id);
  return ok;
}

static void WriteDone(void *) { gBackupWriteDone = 1; }

// Starts a write and returns without waiting, still holding the lock. Pass the returned id to
// finishBackupGetResult or cancelCardProcess, and keep data unchanged until then.
s32 startWriteFlash(u32 offset, const void *data, u32 size, BackupErrorCallback callback) {
  s32 id = TakeLockId();
  CARD_LockBackup((u16)id);
  gBackupBusy = 1;
  u32 probe = 0;
  // A small read tests the card first. If it fails, the lock is already released and the returned
  // id is no longer valid; gBackupBusy at 0 shows this.
  if (!CARD_ReadBackup(0, &probe, sizeof probe)) {
    CARD_UnlockBackup((u16)id);
    OS_ReleaseLockID((u16)id);
    gBackupBusy = 0;
    if (callback) callback(1);
    return id;
  }
  // Cleared before the write starts: clearing it afterwards could wipe out a completion that had
  // already come, and the polling would not end.
  gBackupWriteDone = 0;
  CARD_WriteAndVerifyBackupAsync(offset, data, size, WriteDone, nullptr);
  return id;
}

// Returns FALSE while the write is running, leaving *success alone. Once TRUE is returned the lock
// is gone, so the id must not be used again.
BOOL finishBackupGetResult(s32 lockId, BOOL *success, BackupErrorCallback callback) {
  if (!gBackupWriteDone) return FALSE;
  CARD_UnlockBackup((u16)lockId);
  OS_ReleaseLockID((u16)lockId);
  gBackupBusy = 0;
  switch (CARD_GetResultCode()) {
  case CARD_RESULT_SUCCESS:
    *success = TRUE;
    break;
  case CARD_RESULT_NO_RESPONSE:
    *success = FALSE;
    // The callback's argument tells the cases apart: 1 for a card that doesn't respond, 0 for
    // other failures.
    if (callback) callback(1);
    break;
  default:
    *success = FALSE;
    if (callback) callback(0);
    break;
  }
  return TRUE;
}

BOOL writeFlashWaitSuccess(u32 offset, const void *data, u32 size, BackupErrorCallback callback) {
  s32 id = startWriteFlash(offset, data, size, callback);
  // A failed probe never started the write: nothing to wait for.
  if (!gBackupBusy) return FALSE;
  BOOL success = FALSE;
  while (!finishBackupGetResult(id, &success, callback)) {
  }
  return success;
}

void cancelCardProcess(s32 lockId) {
  if (!CARD_TryWaitBackupAsync()) {
    CARD_CancelBackupAsync();
    CARD_WaitBackupAsync();
  }
  // A write already finished, or one whose probe failed, has given its lock back; releasing it
  // twice is avoided here.
  if (!gBackupBusy) return;
  CARD_UnlockBackup((u16)lockId);
  OS_ReleaseLockID((u16)lockId);
  gBackupBusy = 0;
}

BOOL readFlashWaitSuccess(u32 offset, void *buffer, u32 size, BackupErrorCallback callback) {
  s32 id = TakeLockId();
  CARD_LockBackup((u16)id);
  CARD_ReadBackupAsync(offset, buffer, size, nullptr, nullptr);
  BOOL ok = CARD_WaitBackupAsync();
  CARD_UnlockBackup((u16)id);
  OS_ReleaseLockID((u16)id);
  if (!ok && callback) callback(0);
  return ok;
}

} // namespace QZ_NS
