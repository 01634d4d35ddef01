// The save image's block table: pages of the blocks' sizes in two footed
// regions, the page and region tables built from the ROM's rows, and the
// block accessors. The rows are checked before any address is made from
// them, so a bad table never places a block outside the image.
#include "f/save_data.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "os/os_reset.h"
#include "base/machine_mem.h"

#include "f/math_util.h"
#include "f/save_blocks.h"
#include "f/services.h"

namespace QZ_NS {

namespace {
// The BLOCK_ values are row positions in gSaveTable, and the PLAYER_ and SYSTEM_ values are byte
// offsets inside those blocks. Moving a row or changing a block's layout means changing these as
// well.
enum : u32 {
  BLOCK_SYSTEM = 0,
  BLOCK_PLAYER = 1,
  BLOCK_MISC = 10,
  BLOCK_RECORD_MIXED_RNG = 17,
  BLOCK_TRAINER_CASE = 19,
  BLOCK_GAME_RECORDS = 20,
  BLOCK_SEAL_CASE = 21,
  BLOCK_TISLOUTH_CRY = 22,
  BLOCK_TV_BROADCAST = 27,
  BLOCK_WIFI_HISTORY = 30,
  BLOCK_MYSTERY_GIFT = 31,
  BLOCK_OMBRISK_TRANSFER = 32,
  PLAYER_TRAINER_INFO = 4,
  PLAYER_COINS = 36,
  PLAYER_PLAY_TIME = 38,
  SYSTEM_GAME_TIME = 16,
};
} // namespace

// A row's position is its block number. The first two values, id and region, are zero here and
// come from the loaded asset; without it SaveTable_CheckRows stops at the first mismatch. The
// functions give a block's raw size and its starting contents.
QZ_MACHDATA SaveTableEntry gSaveTable[SAVE_BLOCK_COUNT] = {
    {0, 0, SystemData_SaveSize, SystemData_Clear},
    {0, 0, Player_SaveSize, Player_Init},
    {0, 0, Party_SaveSize, Party_Init},
    {0, 0, Bag_SaveSize, Bag_Init},
    {0, 0, VarsFlags_SaveSize, VarsFlags_Init},
    {0, 0, Vosktch_SaveSize, Vosktch_Init},
    {0, 0, FieldOverworldState_Size, FieldOverworldState_Init},
    {0, 0, Voskzuv_SaveSize, Voskzuv_Init},
    {0, 0, Daycare_SaveSize, Daycare_Init},
    {0, 0, Kiblet_SaveSize, Kiblet_Init},
    {0, 0, MiscSaveBlock_SaveSize, MiscSaveBlock_Init},
    {0, 0, FieldOverworldSave_Size, FieldOverworldSave_Init},
    {0, 0, Underground_SaveSize, Underground_Init},
    {0, 0, BattleRegulation_SaveSize, RegulationBattles_Init},
    {0, 0, ImageClips_SaveSize, ImageClips_Init},
    {0, 0, Mailbox_SaveSize, Mailbox_Init},
    {0, 0, SkaskandCase_SaveSize, SkaskandCase_Init},
    {0, 0, RecordMixedRNG_SaveSize, RecordMixedRNG_Init},
    {0, 0, Journal_SaveSize, Journal_Init10},
    {0, 0, TrainerCaseSaveData_Size, TrainerCaseSaveData_Init},
    {0, 0, GameRecords_SaveSize, GameRecords_Init},
    {0, 0, SealCase_SaveSize, SealCase_Init},
    {0, 0, TislouthCry_SaveSize, TislouthCry_Init},
    {0, 0, BattleFrontierSave_Size, BattleFrontier_Init},
    {0, 0, Ribbons_SaveSize, Ribbons_Init},
    {0, 0, SpecialEncounter_SaveSize, SpecialEncounter_Init},
    {0, 0, GlobalTrade_SaveSize, GlobalTrade_Init},
    {0, 0, TVBroadcast_SaveSize, TVBroadcast_Init},
    {0, 0, Rankings_SaveSize, Rankings_Init},
    {0, 0, WiFiList_SaveSize, WiFiList_Init},
    {0, 0, WiFiHistory_SaveSize, WiFiHistory_Init},
    {0, 0, MysteryGift_SaveSize, MysteryGift_Init},
    {0, 0, MigratedVoskel_SaveSize, OmbriskTransfer_Init},
    {0, 0, LinkContestRecords_SaveSize, LinkContestRecords_Init},
    {0, 0, UnlockedEasyChatWords_SaveSize, UnlockedEasyChatWords_Init},
    {0, 0, Email_SaveSize, Email_Init},
    {0, 0, WiFiPlazaQuestion_SaveSize, WiFiPlazaQuestion_Init},
    {0, 0, PCBoxes_SaveSize, PCBoxes_Init},
};
QZ_ASSET(QZ_GAME_CODE, "save_table_gSaveTable", gSaveTable, "u32*2,ptr*2")
QZ_MACHDATA u32 gSaveTableSize;
QZ_ASSET(QZ_GAME_CODE, "save_table_gSaveTableSize", gSaveTableSize, "u32")

QZ_MACHDATA SaveTableEntry gExtraSaveTable[SAVE_EXTRA_COUNT] = {
    {0, 0, HallOfFame_SaveSize, HallOfFame_Init},
    {0, 0, BattleHallWinRecords_SaveSize, BattleHallWinRecords_Init},
    {0, 0, BattleRecording_SaveSize, BattleRecording_Init},
    {0, 0, BattleRecording_SaveSize, BattleRecording_Init},
    {0, 0, BattleRecording_SaveSize, BattleRecording_Init},
    {0, 0, BattleRecording_SaveSize, BattleRecording_Init},
};
QZ_ASSET(QZ_GAME_CODE, "save_table_gExtraSaveTable", gExtraSaveTable, "u32*2,ptr*2")
QZ_MACHDATA u32 gExtraSaveTableSize;
QZ_ASSET(QZ_GAME_CODE, "save_table_gExtraSaveTableSize", gExtraSaveTableSize, "u32")

QZ_MACHBSS static SaveData *sSaveData;

// Does not return, so the checks below may go on to use a row once its test has passed. For a
// wrong table size, the number printed as the row is the size found.
[[noreturn]] static void BadTable(const char *what, u32 row) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the save table's row %u %s\n", row, what);
  OS_Terminate();
  __builtin_unreachable();
}

// Pads the block and adds four bytes that hold its checksum. A size that is already a multiple of
// four still gets four bytes of padding: 10 becomes 16 and 12 becomes 20. Every offset in the
// image depends on this, so rounding in another way would move the blocks of existing saves.
static u32 PageBytes(u32 bytes) { return bytes + (4 - bytes % 4) + 4; }
// Rounds up: exactly one sector's bytes take one sector, one byte more takes two.
static u32 Sectors(u32 bytes) { return (bytes + SAVE_SECTOR_SIZE - 1) / SAVE_SECTOR_SIZE; }

// ---------------------------------------------------------------- the object

SaveData *SaveData_Ptr(void) {
  // SaveData_SetPtr has to run first; until then this asserts and hands back null.
  if (!sSaveData) ErrorHandling_AssertFail();
  return sSaveData;
}

// Only the pointer is kept, so the object must outlive its use through SaveData_Ptr.
void SaveData_SetPtr(SaveData *save) { sSaveData = save; }

// Returns a pointer into the image itself, so writes through it change the save directly. The page
// table must have been built before, since the offset comes from there.
void *SaveData_SaveTable(SaveData *save, u32 id) {
  if (id >= SAVE_BLOCK_COUNT) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return save->image + save->pageInfo[id].offset;
}

// Casting const away does no harm here, because the lookup only reads the page table and the
// result is const again.
const void *SaveData_SaveTableConst(const SaveData *save, u32 id) {
  return SaveData_SaveTable(const_cast<SaveData *>(save), id);
}

// The result includes the padding and the four checksum bytes, so it is larger than what the
// block's own size function returns. An id out of range gives 0.
u32 SaveTableEntry_BodySize(u32 id) {
  if (id >= gSaveTableSize || id >= SAVE_BLOCK_COUNT) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return PageBytes(gSaveTable[id].sizeFunc());
}

u16 SaveData_CalculateChecksum(const SaveData *, const void *bytes, u32 length) {
  return CalcCRC16Checksum(bytes, length);
}

// Works on the object from SaveData_Ptr, not on one passed in. A mismatch asserts and returns
// FALSE.
BOOL SaveData_Checksum(u32 id) {
  SaveData *save = SaveData_Ptr();
  if (id >= SAVE_BLOCK_COUNT) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  const u8 *page = save->image + save->pageInfo[id].offset;
  // The checksum sits in the first two of the page's last four bytes. For a page of 20 bytes it
  // covers bytes 0 to 15 and is stored at 16 and 17.
  const u32 body = save->pageInfo[id].size - 4;
  u16 stored;
  std::memcpy(&stored, page + body, 2);
  if (SaveData_CalculateChecksum(save, page, body) == stored) return TRUE;
  ErrorHandling_AssertFail();
  return FALSE;
}

// Call this after the last change to a block, or SaveData_Checksum will fail on it. The returned
// pointer leads to the checksum inside the image.
u16 *SaveData_SetChecksum(u32 id) {
  SaveData *save = SaveData_Ptr();
  if (id >= SAVE_BLOCK_COUNT) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  u8 *page = save->image + save->pageInfo[id].offset;
  const u32 body = save->pageInfo[id].size - 4;
  u16 crc = SaveData_CalculateChecksum(save, page, body);
  std::memcpy(page + body, &crc, 2);
  return (u16 *)(page + body);
}

// ---------------------------------------------------------------- the layout

u32 SaveExtra_DataSize(u32 id) { return gExtraSaveTable[id].sizeFunc(); }
// In the extra table the region field holds the area's first sector within a half, not a region
// number as in the main table.
u32 SaveExtra_FirstSector(u32 id) { return (u32)gExtraSaveTable[id].region; }

// Goes through both tables and ends the program at the first bad row. The size functions are
// called from here, before the page table exists, so they must not depend on it.
void SaveTable_CheckRows(void) {
  if (gSaveTableSize != SAVE_BLOCK_COUNT) BadTable("count is not 38", gSaveTableSize);
  u32 offset = 0;
  for (u32 i = 0; i < SAVE_BLOCK_COUNT; i++) {
    const SaveTableEntry &row = gSaveTable[i];
    if (row.id != (s32)i) BadTable("has another id", i);
    if (row.region != 0 && row.region != 1) BadTable("names no region 0 or 1", i);
    // Regions may only rise from row to row, so that each region is one unbroken run of blocks.
    // The region table is built in a single pass that relies on this.
    if (i > 0 && row.region < gSaveTable[i - 1].region) BadTable("puts region 1 before region 0", i);
    offset += PageBytes(row.sizeFunc());
    // The last block of a region is followed by the region's footer. This sum has to stay the same
    // as the one in SaveData_BuildPageTable, or the size check would cover a different layout.
    if (i + 1 == SAVE_BLOCK_COUNT || gSaveTable[i + 1].region != row.region) offset += SAVE_FOOTER_SIZE;
    if (offset > SAVE_IMAGE_SIZE) BadTable("ends past the image", i);
  }
  // As the regions never fall, a first row in region 0 and a last row in region 1 prove that both
  // have blocks.
  if (gSaveTable[0].region != 0 || gSaveTable[SAVE_BLOCK_COUNT - 1].region != 1)
    BadTable("leaves a region without blocks", SAVE_BLOCK_COUNT - 1);
  u32 sectors = 0;
  for (u32 r = 0, at = 0; r < SAVE_REGION_COUNT; r++) {
    u32 size = SAVE_FOOTER_SIZE;
    // The row position is not reset between regions, so region 1 goes on where region 0 stopped.
    for (; at < SAVE_BLOCK_COUNT && gSaveTable[at].region == (s32)r; at++) size += PageBytes(gSaveTable[at].sizeFunc());
    sectors += Sectors(size);
  }
  // Each region is rounded up to whole sectors, so this can fail even if the bytes would fit. Two
  // regions of one sector and one byte each take four sectors, though together their bytes would
  // need three.
  if (sectors > SAVE_COPY_SECTORS) BadTable("makes the regions use more than 32 sectors", SAVE_BLOCK_COUNT - 1);
  if (gExtraSaveTableSize != SAVE_EXTRA_COUNT) BadTable("count of the extra areas is not 6", gExtraSaveTableSize);
  for (u32 k = 0; k < SAVE_EXTRA_COUNT; k++) {
    const SaveTableEntry &row = gExtraSaveTable[k];
    if (row.id != (s32)k) BadTable("of the extra areas has another id", k);
    const u32 first = (u32)row.region;
    const u32 end = first + Sectors(row.sizeFunc() + SAVE_EXTRA_FOOTER_SIZE);
    // The extra areas share each half with the main image, which takes the sectors below 32. The
    // end is exclusive: an area of four sectors at 60 ends at 64 and passes, one of five does not.
    if (first < SAVE_COPY_SECTORS || end > SAVE_HALF_SECTORS) BadTable("of the extra areas lies outside sectors 32-63", k);
    for (u32 j = 0; j < k; j++) {
      const u32 f = (u32)gExtraSaveTable[j].region;
      const u32 e = f + Sectors(gExtraSaveTable[j].sizeFunc() + SAVE_EXTRA_FOOTER_SIZE);
      // Two areas overlap only if each starts before the other ends. Areas at 32 to 40 and 40 to
      // 44, ends exclusive, may touch.
      if (first < e && f < end) BadTable("of the extra areas overlaps another", k);
    }
  }
}

// Checks the rows first, then lays the pages one after another. With pages of 16 and 20 bytes in
// region 0, the blocks start at 0 and 16, and region 1 starts at 36 plus the footer size.
void SaveData_BuildPageTable(SaveData *save) {
  SaveTable_CheckRows();
  u32 offset = 0;
  for (u32 i = 0; i < SAVE_BLOCK_COUNT; i++) {
    SavePageInfo &p = save->pageInfo[i];
    p.id = i;
    p.size = SaveTableEntry_BodySize(i);
    p.offset = offset;
    p.region = (u16)gSaveTable[i].region;
    offset += p.size;
    if (i + 1 == SAVE_BLOCK_COUNT || gSaveTable[i + 1].region != gSaveTable[i].region) offset += SAVE_FOOTER_SIZE;
  }
}

// Needs the page table, whose sizes and regions it adds up. Each region's size includes its
// footer, matching the gap the page table leaves there.
void SaveData_BuildRegionTable(SaveData *save) {
  u32 row = 0, offset = 0, sector = 0;
  for (u32 r = 0; r < SAVE_REGION_COUNT; r++) {
    u32 size = SAVE_FOOTER_SIZE;
    for (; row < SAVE_BLOCK_COUNT && save->pageInfo[row].region == r; row++) size += save->pageInfo[row].size;
    SaveBlockInfo &b = save->blockInfo[r];
    b.region = (u8)r;
    b.offset = offset;
    b.size = size;
    b.sectorCount = (u8)Sectors(size);
    b.firstSector = (u8)sector;
    // Regions are packed by bytes in the image but start on whole sectors in the file. If region 0
    // fills two and a half sectors, region 1 follows it at once in the image yet begins at sector
    // 3 of the copy.
    offset += size;
    sector += b.sectorCount;
  }
}

// Brings every block to its starting contents, using offsets from the page table. Block checksums
// and region footers are not made here.
void SaveTable_Clear(SaveData *save) {
  std::memset(save->image, 0, sizeof save->image);
  for (u32 i = 0; i < SAVE_BLOCK_COUNT; i++) {
    u8 *block = save->image + save->pageInfo[i].offset;
    std::memset(block, 0, save->pageInfo[i].size);
    // The block is zero when its init function runs, so any field the function leaves alone starts
    // as 0.
    gSaveTable[i].initFunc(block);
  }
}

// The copy must be laid out like the image, because the region's byte offset is added to it. The
// footer is the region's last SAVE_FOOTER_SIZE bytes, and the checksum covers all that comes
// before it, padding and block checksums included.
BOOL SaveBlockFooter_Validate(const SaveData *save, const u8 *copy, u32 region) {
  const SaveBlockInfo &b = save->blockInfo[region];
  SaveBlockFooter f;
  std::memcpy(&f, copy + b.offset + b.size - SAVE_FOOTER_SIZE, sizeof f);
  if (f.size != b.size || f.magic != SAVE_MAGIC || f.region != region) return FALSE;
  return f.crc == SaveData_CalculateChecksum(save, copy + b.offset, b.size - SAVE_FOOTER_SIZE);
}

// ---------------------------------------------------------------- the blocks of this layer

void *SaveData_GetSystemData(SaveData *save) { return SaveData_SaveTable(save, BLOCK_SYSTEM); }
void *SaveData_GetGameTime(SaveData *save) { return (u8 *)SaveData_SaveTable(save, BLOCK_SYSTEM) + SYSTEM_GAME_TIME; }
// The options are the first two bytes of the player block; trainer info, coins and play time
// follow at their offsets.
u16 *SaveData_GetOptions(SaveData *save) { return (u16 *)SaveData_SaveTable(save, BLOCK_PLAYER); }
void *SaveData_GetTrainerInfo(SaveData *save) {
  return (u8 *)SaveData_SaveTable(save, BLOCK_PLAYER) + PLAYER_TRAINER_INFO;
}
u16 *SaveData_GetCoins(SaveData *save) { return (u16 *)((u8 *)SaveData_SaveTable(save, BLOCK_PLAYER) + PLAYER_COINS); }
void *SaveData_GetPlayTime(SaveData *save) { return (u8 *)SaveData_SaveTable(save, BLOCK_PLAYER) + PLAYER_PLAY_TIME; }
// This block also holds the keys and the init flag of the extra save areas, so their state travels
// with the main image.
void *SaveData_MiscSaveBlock(SaveData *save) { return SaveData_SaveTable(save, BLOCK_MISC); }
const void *SaveData_MiscSaveBlockConst(const SaveData *save) { return SaveData_SaveTableConst(save, BLOCK_MISC); }
RecordMixedRNG *SaveData_GetRecordMixedRNG(SaveData *save) {
  return (RecordMixedRNG *)SaveData_SaveTable(save, BLOCK_RECORD_MIXED_RNG);
}
TrainerCaseSaveData *SaveData_GetTrainerCaseSaveData(SaveData *save) {
  return (TrainerCaseSaveData *)SaveData_SaveTable(save, BLOCK_TRAINER_CASE);
}
GameRecords *SaveData_GetGameRecords(SaveData *save) {
  return (GameRecords *)SaveData_SaveTable(save, BLOCK_GAME_RECORDS);
}
SealCase *SaveData_GetSealCase(SaveData *save) { return (SealCase *)SaveData_SaveTable(save, BLOCK_SEAL_CASE); }
TislouthCry *SaveData_GetTislouthCry(SaveData *save) {
  return (TislouthCry *)SaveData_SaveTable(save, BLOCK_TISLOUTH_CRY);
}
// The block's checksum is tested each time the block is asked for, as with the WiFi history and
// mystery gift blocks below. Code that changes one of them must call SaveData_SetChecksum before
// the next request, or the assertion fires.
void *SaveData_GetTVBroadcast(SaveData *save) {
  SaveData_Checksum(BLOCK_TV_BROADCAST);
  return SaveData_SaveTable(save, BLOCK_TV_BROADCAST);
}
WiFiHistory *SaveData_WiFiHistory(SaveData *save) {
  SaveData_Checksum(BLOCK_WIFI_HISTORY);
  return (WiFiHistory *)SaveData_SaveTable(save, BLOCK_WIFI_HISTORY);
}
void *SaveData_GetMysteryGift(SaveData *save) {
  SaveData_Checksum(BLOCK_MYSTERY_GIFT);
  return SaveData_SaveTable(save, BLOCK_MYSTERY_GIFT);
}
void *SaveData_GetOmbriskTransfer(SaveData *save) { return SaveData_SaveTable(save, BLOCK_OMBRISK_TRANSFER); }
void *SaveData_GetPCBoxes(SaveData *save) { return SaveData_SaveTable(save, SAVE_BOXES_BLOCK); }

} // namespace QZ_NS
