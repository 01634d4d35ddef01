// The one save object: the 128 KB image of 38 blocks in two footed regions,
// its two copies in save.bin, the load that picks a copy of each region, and
// the saves at once or step by step into the other copy.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  SAVE_BLOCK_COUNT = 38,
  SAVE_EXTRA_COUNT = 6,
  SAVE_REGION_COUNT = 2,
  SAVE_IMAGE_SIZE = 0x20000,
  SAVE_SECTOR_SIZE = 0x1000,
  SAVE_COPY_SECTORS = 32,
  SAVE_HALF_SECTORS = 64,
  SAVE_HALF_SIZE = 0x40000,
  SAVE_FOOTER_SIZE = 20,
  SAVE_EXTRA_FOOTER_SIZE = 16,
  SAVE_MAGIC = 0x20060623,
  SAVE_BOXES_BLOCK = 37,
};

// Load check results.
enum : s32 { LOAD_NO_DATA = 0, LOAD_NEWEST = 1, LOAD_OLDER = 2, LOAD_BROKEN = 3 };
// Save results.
enum : s32 { SAVE_IN_PROGRESS = 0, SAVE_FINAL_PENDING = 1, SAVE_DONE = 2, SAVE_FAILED = 3 };
// Load check status bits.
enum : u32 {
  LOAD_STATUS_OLDER = 0x01,
  LOAD_STATUS_BROKEN = 0x02,
  LOAD_STATUS_HALL_REPAIRED = 0x04,
  LOAD_STATUS_HALL_BROKEN = 0x08,
  LOAD_STATUS_RECORDING_REPAIRED = 0x10,
  LOAD_STATUS_RECORDING_BROKEN = 0x20,
};

// A row of the save table or of the extra table (region is the first sector
// there). id and region come from the ROM; the functions are the program's.
struct SaveTableEntry {
  s32 id;
  s32 region;
  u32 (*sizeFunc)(void);
  void (*initFunc)(void *block);
};

struct SavePageInfo {
  u32 id;
  u32 size;
  u32 offset;
  u16 region;
};

struct SaveBlockInfo {
  u8 region;
  u8 firstSector;
  u8 sectorCount;
  u32 offset;
  u32 size;
};

struct SaveBlockFooter {
  u32 globalCounter;
  u32 regionCounter;
  u32 size;
  u32 magic;
  u8 region;
  u8 unused;
  u16 crc;
};

struct SaveCheckFooter {
  u32 magic;
  u32 counter;
  u32 size;
  u16 id;
  u16 crc;
};

struct SaveDataState {
  BOOL globalCounterChanged;
  s32 firstRegion;
  s32 currentRegion;
  s32 endRegion;
  s32 lockId;
  s32 step;
  u32 oldGlobalCounter;
  u32 oldRegionCounters[SAVE_REGION_COUNT];
  BOOL backupHeld;
};

struct SaveData {
  BOOL backupExists;
  BOOL dataExists;
  BOOL newGameData;
  BOOL fullSaveRequired;
  u32 loadCheckStatus;
  u8 image[SAVE_IMAGE_SIZE];
  u32 globalCounter;
  u32 regionCounters[SAVE_REGION_COUNT];
  u8 currentCopy[SAVE_REGION_COUNT];
  SavePageInfo pageInfo[SAVE_BLOCK_COUNT];
  SaveBlockInfo blockInfo[SAVE_REGION_COUNT];
  SaveDataState state;
  u32 extraCopy;
  u32 extraCounter;
  // A save run (incremental or at once) is under way: a second is refused.
  BOOL runActive;
  // The object's incremental run was started and not yet ended.
  BOOL stateRunning;
};

extern SaveTableEntry gSaveTable[SAVE_BLOCK_COUNT];
extern u32 gSaveTableSize;
extern SaveTableEntry gExtraSaveTable[SAVE_EXTRA_COUNT];
extern u32 gExtraSaveTableSize;

// ---------------------------------------------------------------- the image and its table

SaveData *SaveData_Ptr(void);
void SaveData_SetPtr(SaveData *save);
void *SaveData_SaveTable(SaveData *save, u32 id);
const void *SaveData_SaveTableConst(const SaveData *save, u32 id);
u32 SaveTableEntry_BodySize(u32 id);
u16 SaveData_CalculateChecksum(const SaveData *save, const void *bytes, u32 length);
BOOL SaveData_Checksum(u32 id);
u16 *SaveData_SetChecksum(u32 id);
// Checks the ROM's rows; a bad table stops the game with one line.
void SaveTable_CheckRows(void);
void SaveData_BuildPageTable(SaveData *save);
void SaveData_BuildRegionTable(SaveData *save);
void SaveTable_Clear(SaveData *save);
// Whether the footer of region `region` in a copy's bytes passes.
BOOL SaveBlockFooter_Validate(const SaveData *save, const u8 *copy, u32 region);
// Extra area id's sectors and its data size.
u32 SaveExtra_FirstSector(u32 id);
u32 SaveExtra_DataSize(u32 id);

void *SaveData_GetSystemData(SaveData *save);
void *SaveData_GetGameTime(SaveData *save);
u16 *SaveData_GetOptions(SaveData *save);
void *SaveData_GetTrainerInfo(SaveData *save);
u16 *SaveData_GetCoins(SaveData *save);
void *SaveData_GetPlayTime(SaveData *save);
void *SaveData_MiscSaveBlock(SaveData *save);
const void *SaveData_MiscSaveBlockConst(const SaveData *save);
struct RecordMixedRNG;
struct TrainerCaseSaveData;
struct GameRecords;
struct SealCase;
struct WiFiHistory;
RecordMixedRNG *SaveData_GetRecordMixedRNG(SaveData *save);
TrainerCaseSaveData *SaveData_GetTrainerCaseSaveData(SaveData *save);
GameRecords *SaveData_GetGameRecords(SaveData *save);
SealCase *SaveData_GetSealCase(SaveData *save);
void *SaveData_GetTVBroadcast(SaveData *save);
WiFiHistory *SaveData_WiFiHistory(SaveData *save);
void *SaveData_GetMysteryGift(SaveData *save);
void *SaveData_GetOmbriskTransfer(SaveData *save);
void *SaveData_GetPCBoxes(SaveData *save);

// ---------------------------------------------------------------- loading and saving

SaveData *SaveData_Init(void);
void SaveData_PortLoad(SaveData *save);
void SaveData_PortReload(void);
s32 SaveData_LoadCheck(SaveData *save);
BOOL SaveData_Load(SaveData *save);
void SaveData_Clear(SaveData *save);
BOOL SaveData_Erase(SaveData *save);
s32 SaveData_Save(SaveData *save);
s32 SaveData_SaveBlock(SaveData *save, u32 region);
// 0 when the run started, 3 when another run is under way.
s32 SaveData_SaveStateInit(SaveData *save, u32 what);
s32 SaveData_SaveStateMain(SaveData *save);
void SaveData_SaveStateCancel(SaveData *save);
BOOL SaveData_BackupExists(const SaveData *save);
BOOL SaveData_DataExists(const SaveData *save);
BOOL SaveData_IsNewGameData(const SaveData *save);
BOOL SaveData_FullSaveRequired(const SaveData *save);
u32 SaveData_LoadCheckStatus(const SaveData *save);
BOOL SaveData_OverwriteCheck(const SaveData *save);
void SaveData_SetFullSaveRequired(void);
BOOL SaveData_CardBackupType(void);
BOOL SaveData_CardLoad(u32 offset, void *buffer, u32 length);
// The same read without the read error screen: FALSE when the card could not be read.
BOOL SaveData_CardTryLoad(u32 offset, void *buffer, u32 length);
BOOL SaveData_CardSave(u32 offset, const void *data, u32 length);
// A write whose failure the caller handles: false on failure.
BOOL SaveData_CardWrite(u32 offset, const void *data, u32 length);

} // namespace QZ_NS
