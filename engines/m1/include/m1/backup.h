// The card's backup memory for the backup core: identification, reads and
// writes under the backup lock with polled completion and error callbacks,
// over the engine's own copies of the card calls.
#pragma once
#include "base/qz_types.h"
#include "m1/services.h"

namespace QZ_NS {

enum : u32 { BACKUP_TYPE_FLASH_4MBIT = 0xFF1302 };

// The engine's copies of the SDK's card calls, onto save.bin.
BOOL CARD_ReadBackup(u32 offset, void *destination, u32 length);
BOOL CARD_ReadBackupAsync(u32 offset, void *destination, u32 length, void (*callback)(void *), void *arg);
void CARD_WriteAndVerifyBackupAsync(u32 offset, const void *data, u32 length, void (*callback)(void *), void *arg);
BOOL CARDi_PortWriteSave(u32 offset, const void *data, u32 length);

BOOL identifyGameCardBackup(void);
BOOL readFlashWaitSuccess(u32 offset, void *destination, u32 length, SaveErrorCallback callback);
s32 startWriteFlash(u32 offset, const void *data, u32 length, SaveErrorCallback callback);
BOOL finishBackupGetResult(s32 lockId, BOOL *ok, SaveErrorCallback callback);
BOOL writeFlashWaitSuccess(u32 offset, const void *data, u32 length, SaveErrorCallback callback);
void unlockBackupAndReportError(s32 lockId, int flag, SaveErrorCallback callback);
void cancelCardProcess(s32 lockId);
u32 getLockIDStatus(void);

} // namespace QZ_NS
