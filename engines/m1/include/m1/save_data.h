// The backup core: a save's numbered blocks laid out with a counter and a
// CRC each, a CRC table and a footer, kept in one or two copies, loaded by
// picking intact current blocks, saved stepwise writing only what changed
// and sealing each copy with its footer's last byte.
#pragma once
#include "base/qz_types.h"
#include "math/math_crc.h"
#include "m1/main.h"
#include "m1/services.h"

namespace QZ_NS {

struct SaveBlockDef {
  u32 id;  // its index in the table
  u32 (*GetSize)(void);
  void (*Init)(void *block);
};

struct SaveImageDesc {
  const SaveBlockDef *table;
  u32 count;
  u32 copy1;
  u32 copy2;  // copy 1's offset for a save kept once
  u32 area;
  u32 magic;
};

struct SaveTableEntry {
  u32 id;
  u32 size;
  u32 offset;
};

struct SaveTable {
  const SaveBlockDef *defs;
  u32 count;
  u32 footerSize;
  u32 dataSize;
  u32 area;
  SaveTableEntry *entries;
  u32 crcTableSize;
};

struct SaveData {
  u32 copy1, copy2, area, magic;
  u32 countAtStart;
  u32 cursor;
  u8 step;
  u8 pass;
  u8 present;
  u8 ownsBuffer;
  u8 dualStep;
  u8 extraResult;
  u32 *countLocation;
  u32 saveCount;
  SaveTable *table;
  u32 dataSize;
  u8 *buffer;
  u8 compareBuffer[256];
  u32 *statuses;
  u32 statusBytes;
  u32 crcTableSize;
  u32 bytesWritten;
  u32 compareRemaining, compareBudget, compareOffset;
  u8 firstPassDone;  // set by the step that ended the first of two passes
  u8 budgetUsed;     // a finished comparison took the step's budget
};

struct BackupSystem {
  u32 deviceFound;
  MATH_CRC16Table crcTable;
  SaveErrorCallback readError;
  SaveErrorCallback writeError;
  s32 pendingWrite;
};

enum : u32 {
  SAVE_LOAD_NONE = 0,
  SAVE_LOAD_OK = 1,
  SAVE_LOAD_SECOND = 2,  // loaded from the other copy: one was damaged
  SAVE_LOAD_BROKEN = 3,
  SAVE_LOAD_NO_DEVICE = 4,
  SAVE_STEP_CONTINUE = 0,
  SAVE_STEP_HEAD_WRITTEN = 1,
  SAVE_STEP_DONE = 2,
  SAVE_STEP_FAILED = 3,
  SAVE_FOOTER_SIZE = 16,
  SAVE_BLOCK_FOOTER_SIZE = 4,
  SAVE_COMPARE_BUDGET = 2048,
};

extern BackupSystem *svsys;
extern char save_data_sFileName[32];

BOOL BackupSystem_Read(u32 offset, void *destination, u32 length);
BOOL BackupSystem_WriteWait(u32 offset, const void *data, u32 length);
s32 BackupSystem_WriteStart(u32 offset, const void *data, u32 length);
BOOL BackupSystem_FinishWrite(s32 lockId, BOOL *ok);
// A caller that shows its own message for a failed write holds the
// write-error screen back for the time of its save.
void BackupSystem_HoldWriteError(BOOL hold);

SaveTable *SaveData_InitTable(HeapID heap, const SaveBlockDef *defs, u32 count, u32 area, u32 footerSize,
                              u32 blockFooterSize, u32 crcTableSize);
void freeIntermediateSaveDataBlocks(SaveTable *table);
u32 getSaveSize(const SaveTable *table);
u32 GetSaveDataSize(const SaveTable *table);
u32 getStartOffsetOfSaveBlockDataInSave(const SaveTable *table, u32 block);
u32 getSizeOfSaveBlockData(const SaveTable *table, u32 block);
u32 getSizeSaveTblBlk(const SaveTable *table, u32 block);
void runSaveBlkInitializers(u8 *buffer, const SaveTable *table);

SaveData *SaveData_InitMain(const SaveImageDesc *desc, HeapID heap);
SaveData *SaveData_InitWithBuffer(const SaveImageDesc *desc, HeapID heap, void *buffer, u32 bufferSize, u32 init);
void freeSaveBlocks(SaveData *save);
void *SaveData_GetData(SaveData *save, u32 *size);
void *SaveData_GetBlockPtr(SaveData *save, u32 block);
void initSaveBlkCallbacks(SaveData *save);
u32 SaveData_Load(SaveData *save, HeapID heap);
u32 SaveData_LoadWithCount(SaveData *save, HeapID heap, u32 expected);
void SaveData_SaveStart(SaveData *save);
u32 SaveData_SaveStep(SaveData *save);
void SaveData_SaveCancel(SaveData *save);
u32 SaveData_GetBytesWritten(SaveData *save);
void SaveData_DualSaveStart(SaveData *main, SaveData *extra, u32 *countLocation);
u32 SaveData_DualSaveStep(SaveData *main, SaveData *extra);
void SaveData_GetChangedSize(SaveData *save, u32 *changed, u32 *total);
u32 SaveData_Erase(SaveData *save, HeapID heap);
BOOL SaveData_ReadBlockFromCard(SaveData *save, u32 block, u32 copy, void *destination, u32 length);

} // namespace QZ_NS
