// The card's backup memory, kept as the flat image save.bin in the game
// folder: identification of the backup type and its geometry, and the read
// and write rules that every engine's own backup access functions call.
// Memory that was never written reads 0xFF, the erased state.
#pragma once
#include <cstdio>
#include "card/card.h"

enum : u32 {
  CARD_BACKUP_TYPE_DEVICE_EEPROM = 1,
  CARD_BACKUP_TYPE_DEVICE_FLASH = 2,
  CARD_BACKUP_TYPE_DEVICE_FRAM = 3,

  CARD_RESULT_INVALID_PARAM = 3,
  CARD_BACKUP_ERASED = 0xFF,
};

extern "C" {
// The file's name, relative to the working directory (the game folder).
extern const char CARDi_SaveFileName[];
// Opens the save and the files beside it (std::fopen; a test stands in for
// a folder that can't be written).
extern FILE *(*CARDi_PortOpenSave)(const char *path, const char *mode);

BOOL CARD_IdentifyBackup(u32 type);
// Records the geometry of `type` in cardi_arg; result 3 when unsupported.
void CARDi_IdentifyBackupCore2(u32 type);
// Makes save.bin at least `size` bytes long, padding with the erased value.
// Creates it only when it does not exist.
BOOL CARDi_PortPrepareBackupFile(u32 size);
// How many writes into save.bin are running now (any thread).
int CARDi_PortWritesInProgress(void);

u32 CARD_GetCurrentBackupType(void);
u32 CARD_GetBackupTotalSize(void);
u32 CARD_GetBackupSectorSize(void);
u32 CARD_GetBackupPageSize(void);
u32 CARD_GetResultCode(void);
BOOL CARD_WaitBackupAsync(void);
BOOL CARD_TryWaitBackupAsync(void);
void CARD_CancelBackupAsync(void);

// The rules behind the engines' CARDi_ReadBackup, CARDi_PortWriteSave and
// CARDi_WriteAndVerifyBackup. A read fills the buffer from the file (bytes
// past its end are left alone); a missing file reads as erased memory. An
// existing file that cannot be opened reads as zeros and sets the result
// code to 6; so does any failed write. Both return false exactly then.
BOOL CARDi_PortReadBackup(u32 offset, void *buffer, u32 length);
BOOL CARDi_PortWriteBackup(u32 offset, const void *data, u32 length);
}
