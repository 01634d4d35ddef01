// The one save object over save.bin: a 0x23000-byte image of 42 blocks in
// two slots (blocks 0-40; block 41, the storage boxes), kept on the medium
// in two mirrors whose slots end in 16-byte footers with a save number and a
// CRC-16; the load of the newest consistent mirror and the writes into the
// other one, at once or step by step.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  SAVE_BLOCKS = 42,
  SAVE_BOXES_BLOCK = 41,
  SAVE_SLOTS = 2,
  SAVE_IMAGE_SIZE = 0x23000,
  SAVE_SECTOR_SIZE = 0x1000,
  SAVE_IMAGE_SECTORS = 35,
  SAVE_MIRROR_SIZE = 0x40000,
  SAVE_MEDIUM_SECTORS = 64,
  SAVE_FOOTER_SIZE = 16,
  SAVE_FOOTER_MAGIC = 0x20060623,
  SAVE_PC_BOXES = 18,
  SAVE_PC_BOX_SIZE = 4096,
  SAVE_ALL_BOXES = 0x3FFFF,
  SAVE_NO_BOX = 255,
};

// What the load found (statusFlags).
enum : u32 {
  SAVE_STATUS_OLDER_MIRROR = 0x01,
  SAVE_STATUS_FRESH_IMAGE = 0x02,
  SAVE_STATUS_HALL_RESTORED = 0x04,
  SAVE_STATUS_HALL_LOST = 0x08,
  SAVE_STATUS_RECORDING_RESTORED = 0x10,
  SAVE_STATUS_RECORDING_LOST = 0x20,
};

// Results of a write step and of a whole write.
enum : s32 {
  SAVE_WRITE_IN_PROGRESS = 0,
  SAVE_WRITE_LAST_FOOTER = 1,
  SAVE_WRITE_SAVED = 2,
  SAVE_WRITE_FAILED = 3,
};

// A row of the block table: id and slot from the ROM, the operations the
// program's.
struct SaveChunkHeader {
  u32 id;
  u32 slot;
  u32 (*sizeFunc)(void);
  void (*initFunc)(void *block);
};

struct SaveArrayHeader {
  u32 id;
  u32 size;    // stored size: the data rounded up to 4, and the 4-byte trailer
  u32 offset;  // in the image
  u16 slot;
};

struct SaveSlotSpec {
  u8 id;
  u8 firstSector;
  u8 numSectors;
  u32 offset;  // in the image and, past the mirror's base, in the file
  u32 size;    // with the footer
};

struct SaveSlotFooter {
  u32 saveNo;
  u32 size;
  u32 magic;
  u16 slotId;
  u16 crc;
};
static_assert(sizeof(SaveSlotFooter) == SAVE_FOOTER_SIZE);

struct AsyncWriteManager {
  u32 counterBackedUp;
  u32 curSlot;
  u32 numSlots;
  u32 lockId;
  u32 state;
  u32 savedSaveNo;
  u32 waiting;
  u32 boxState;
};

struct SaveData {
  u32 flashChipDetected;
  u32 saveFileExists;
  u32 isNewGame;
  u32 statusFlags;
  u8 dynamicRegion[SAVE_IMAGE_SIZE];
  u32 saveNo;
  SaveArrayHeader arrayHeaders[SAVE_BLOCKS];
  SaveSlotSpec slotSpecs[SAVE_SLOTS];
  AsyncWriteManager writeMan;
  u32 extraChunkMirror;
  u32 extraChunkSaveNo;
  u32 prevBoxModifiedFlags;
  u32 boxFlagsToWrite;
  u16 boxCrcAtSave;
  u16 boxCrcNow;
  u16 numBoxesToWrite;
  u16 boxesWritten;
  u8 needFullBoxWrite[SAVE_SLOTS];
  u16 curMirror;
  // Whether a write is under way (one at a time), and whether it is the
  // object's step-by-step one.
  u8 writeActive;
  u8 stepWriteActive;
};

extern SaveChunkHeader gSaveChunkHeaders[SAVE_BLOCKS];
extern u32 gNumSaveChunkHeaders;

// ---------------------------------------------------------------- the object and its blocks

SaveData *SaveData_New(void);
void SaveData_PortLoad(SaveData *save);
// Loads save.bin again into the current object; a write under way is
// cancelled first.
void SaveData_PortReload(void);
SaveData *SaveData_Get(void);
// The current object, none after a fatal medium error.
void SaveData_SetCurrent(SaveData *save);
SaveData *SaveData_Current(void);
void *SaveArray_Get(SaveData *save, u32 id);
const void *SaveArray_Const_Get(const SaveData *save, u32 id);
void Save_InitDynamicRegion(SaveData *save);
BOOL SaveData_TryLoadOnContinue(SaveData *save);
BOOL Save_FlashChipIsDetected(SaveData *save);
u32 Save_GetStatusFlags(SaveData *save);
void Save_ClearStatusFlags(SaveData *save);
BOOL Save_FileExists(SaveData *save);
BOOL Save_IsNewGame(SaveData *save);
BOOL Save_FileDoesNotBelongToPlayer(SaveData *save);

u32 GetSaveChunkSizePlusCRC(u32 id);
void SaveSubstruct_UpdateCRC(u32 id);
BOOL SaveSubstruct_AssertCRC(u32 id);
u16 SaveArray_CalcCRC16(SaveData *save, const void *data, u32 length);

void *sub_020270C4(SaveData *save);
void *Save_MysteryGift_Get(SaveData *save);
void *Save_MigratedVoskel_Get(SaveData *save);
void *SaveArray_PCStorage_Get(SaveData *save);

u32 PCStorage_GetSizeOfBox(void);
u32 PCStorage_GetNumBoxes(void);
u32 Save_GetPCBoxModifiedFlags(SaveData *save);
void Save_ResetPCBoxModifiedFlags(SaveData *save);
void Save_SetAllPCBoxesModified(SaveData *save);
void sub_020271A0(SaveData *save);

// The layout and the load's steps.
void SaveData_InitSubstructs(SaveArrayHeader *headers);
void SaveData_InitSlotSpecs(const SaveArrayHeader *headers, SaveSlotSpec *specs);
BOOL ValidateSaveSectorFooter(SaveData *save, const u8 *image, u32 slot);
s32 SaveCounterCompare(u32 a, u32 b);
// 0 no save data, 1 the newest, 2 the older mirror, 3 corrupt.
u32 Save_GetSaveFilesStatus(SaveData *save);
BOOL Save_LoadDynamicRegion(SaveData *save);
u16 Save_CalcBoxCrc(SaveData *save);

// ---------------------------------------------------------------- writing

s32 SaveGameNormal(SaveData *save);
void Save_PrepareForAsyncWrite(SaveData *save, u32 mode);
s32 Save_WriteFileAsync(SaveData *save);
s32 Save_NowWriteFile_AfterMGInit(SaveData *save, u32 mode);
void Save_Cancel(SaveData *save);
BOOL Save_DeleteAllData(SaveData *save);
BOOL Save_NumModifiedPCBoxesIsMany(SaveData *save);
u32 Save_CalcNumModifiedPCBoxes(SaveData *save);
void SetAllPCBoxesModified(void);
u32 Save_CalcPCBoxModifiedFlags(SaveData *save);
u32 PCModifiedFlags_CountModifiedBoxes(u32 flags);
u32 PCModifiedFlags_GetIndexOfNthModifiedBox(u32 flags, u32 n);
void SaveSlot_BuildFooter(SaveData *save, u8 *image, u32 slot);
u32 GetChunkOffsetFromCurrentSaveSlot(u32 mirror, const SaveSlotSpec *spec);

// ---------------------------------------------------------------- what the layer calls elsewhere

// The resident copies of blocks 25 and 19.
void sub_0202C6FC(SaveData *save);
void sub_0202C714(SaveData *save);
void Save_Frontier_Load(SaveData *save);
void Save_Frontier_Commit(SaveData *save);
// The keyed extra chunks at load: r and q 1 good, 2 restored, 3 lost.
void Save_CheckFrontierData(SaveData *save, u32 *r, u32 *q);
// The write-error screen: message 0 for kind 1, 1 for kind 0; does not
// return.
[[noreturn]] void ShowSaveDataWriteError(u32 heapId, u32 kind);

} // namespace QZ_NS
