// The save image in the card's backup memory: numbered blocks with a
// trailer of write counter and CRC each, a CRC array and a footer, two
// copies, and the step-wise save that commits a copy by its footer's last
// byte.
#pragma once
#include "base/qz_types.h"
#include "math/math_crc.h"

#include "m2/heap.h"
#include "m2/services.h"

namespace QZ_NS {

// Turns a list of block definitions into a laid-out save image and moves it to and from the card.
// The table is built first, by asking each definition for its size and giving it an offset; the
// image buffer follows that layout, and block pointers lead into it. Saving goes in steps, and a
// copy counts only once the last byte of its footer is written, so a save cut short leaves the
// other copy to load.
struct SaveBlockDef {
  u32 id;
  u32 (*GetSize)(void);
  void (*Init)(void *block);
};

struct SaveImageDesc {
  const SaveBlockDef *table;
  u32 count;
  u32 copy1;
  u32 copy2;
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
  u32 used;
  u32 area;
  SaveTableEntry *entries;
  u32 crcArraySize;
};

struct SaveFooter {
  u32 counter;
  u32 used;
  u32 magic;
  u16 reserved;
  u16 crc;
};
// The crc sits at offset 14, so the footer's last byte, the one that commits a copy, is half of
// the checksum.
static_assert(sizeof(SaveFooter) == 16, "save footer");

struct SaveData {
  u32 copy1, copy2, area, magic;
  u32 savedCounter;
  u32 stepIndex;
  u8 step;
  u8 copiesDone;
  u8 loaded;
  // Tells whether the buffer belongs to this image or was lent by the caller, which decides who
  // releases it.
  u8 ownBuffer;
  u8 dualStep;
  u8 extraResult;
  // Points to where the main image keeps the extra image's count, so that memory has to stay put
  // during a dual save.
  u32 *extraCounterSlot;
  u32 saveCounter;
  SaveTable *table;
  u32 used;
  u8 *buffer;
  u8 readBuffer[256];
  u32 *statusMap;
  u32 statusMapSize;
  u32 crcArraySize;
  u32 bytesWritten;
  // The comparison is split up to keep each call short: with a budget of 2048, 5000 bytes go in
  // three rounds of 2048, 2048 and 904.
  u32 compareRest, compareBudget, comparePos;
  // Port: the lock id of the write in progress and whether the first copy
  // has just been committed (for the dual save).
  s32 lockId;
  u8 firstCommitted;
  HeapID heap;
};

struct BackupSystem {
  u32 devicePresent;
  MATH_CRC16Table crcTable;
  SaveErrorCallback readError;
  SaveErrorCallback writeError;
  s32 lockId;
};

// The load and step answers share the same small numbers, so 3 is a broken load from one call and
// a failed step from another.
enum : u32 {
  SAVE_LOAD_NONE = 0,
  SAVE_LOAD_OK = 1,
  SAVE_LOAD_BROKEN = 3,
  SAVE_LOAD_NO_DEVICE = 4,
  SAVE_STEP_CONTINUE = 0,
  SAVE_STEP_HEAD_WRITTEN = 1,
  SAVE_STEP_DONE = 2,
  SAVE_STEP_FAILED = 3,
  SAVE_FOOTER_SIZE = 16,
  // The CRC is 16 bits wide, which leaves two bytes for the write counter; a block of 100 bytes
  // takes 104.
  SAVE_TRAILER_SIZE = 4,
  SAVE_COMPARE_BUDGET = 2048,
};

extern BackupSystem *svsys;

void mainBackupSystemInit(HeapID heap, SaveErrorCallback readError, SaveErrorCallback writeError);
BOOL BackupSystem_Read(u32 offset, void *buffer, u32 length);
BOOL BackupSystem_WriteWait(u32 offset, const void *data, u32 length);
s32 BackupSystem_WriteStart(u32 offset, const void *data, u32 length);
// Has two answers: the return value for whether the write has ended, and ok for how it went.
BOOL BackupSystem_FinishWrite(s32 lockId, BOOL *ok);
u32 getLockIDStatus(void);
u16 SaveData_CalcCRC(const void *data, u32 length);

SaveTable *SaveData_InitTable(HeapID heap, const SaveBlockDef *defs, u32 count, u32 area, u32 footerSize,
                              u32 trailerSize, u32 crcArraySize);
u32 getStartOffsetOfSaveBlockDataInSave(const SaveTable *table, u32 index);
u32 getSizeOfSaveBlockData(const SaveTable *table, u32 index);
u32 getSaveSize(const SaveTable *table);
u32 GetSaveDataSize(const SaveTable *table);
void runSaveBlkInitializers(u8 *buffer, const SaveTable *table);
void freeIntermediateSaveDataBlocks(SaveTable *table);

SaveData *SaveData_Init(const SaveImageDesc *desc, HeapID heap, void *buffer, u32 bufferSize, u32 initMode);
SaveData *SaveData_InitMain(const SaveImageDesc *desc, HeapID heap);
SaveData *SaveData_InitWithBuffer(const SaveImageDesc *desc, HeapID heap, void *buffer, u32 bufferSize,
                                  u32 initMode);
void freeSaveBlocks(SaveData *save);
void *SaveData_GetData(SaveData *save, u32 *used);
void *SaveData_GetBlockPtr(SaveData *save, u32 index);
void initSaveBlkCallbacks(SaveData *save);
u32 SaveData_Load(SaveData *save, HeapID heap);
u32 SaveData_LoadWithCount(SaveData *save, HeapID heap, u32 expected);
void SaveData_SaveStart(SaveData *save);
u32 SaveData_SaveStep(SaveData *save);
void SaveData_SaveCancel(SaveData *save);
void SaveData_DualSaveStart(SaveData *main, SaveData *extra, u32 *counterSlot);
u32 SaveData_DualSaveStep(SaveData *main, SaveData *extra);
void SaveData_GetChangedSize(SaveData *save, u32 *changed, u32 *total);
u32 SaveData_Erase(SaveData *save, HeapID heap);
BOOL SaveData_ReadBlockFromCard(SaveData *save, u32 index, u32 copy, void *buffer, u32 length);
u32 SaveData_GetBytesWritten(SaveData *save);

} // namespace QZ_NS
