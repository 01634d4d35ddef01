// The save layer's access to the card's backup memory.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 { BACKUP_TYPE_FLASH_4MBIT = 0xFF1302 };

typedef void (*BackupErrorCallback)(int kind);

// 1 from the start of a write until its result was collected.
extern s32 gBackupBusy;
// Set by the write's completion callback.
extern s32 gBackupWriteDone;

BOOL identifyGameCardBackup(void);
s32 startWriteFlash(u32 offset, const void *data, u32 size, BackupErrorCallback callback);
BOOL finishBackupGetResult(s32 lockId, BOOL *success, BackupErrorCallback callback);
BOOL writeFlashWaitSuccess(u32 offset, const void *data, u32 size, BackupErrorCallback callback);
BOOL readFlashWaitSuccess(u32 offset, void *buffer, u32 size, BackupErrorCallback callback);
// Stops a running card transfer and releases a held lock.
void cancelCardProcess(s32 lockId);

} // namespace QZ_NS
