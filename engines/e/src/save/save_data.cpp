// The save object over save.bin: the block table from the ROM's rows
// (checked before any address is made from them), the image's layout in
// two footed slots, the choice of the newest consistent mirror and its load.
#include "e/bag.h"
#include "e/save_data.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "os/os_reset.h"

#include "e/extra_chunks.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/rom_table.h"
#include "e/save_blocks.h"
#include "e/pc_storage.h"
#include "e/save_flash.h"
#include "e/system.h"
#include "e/party.h"

namespace QZ_NS {

namespace {
// Owns the save object: it lays out the blocks in memory, picks which flash mirror to trust, and
// loads it or starts a fresh image. The block table is checked first, then turned into block
// headers, and those into the two slot specs that every footer check and flash read depends on.
// The in-memory region uses the same offsets as the flash image, so a slot is read straight into
// place and blocks are then reached by id. Several functions work on the current save kept in a
// static pointer, which loading sets before anything else needs it.
enum : u32 {
  HEAP_SAVE = 1,
  HEAP_TEMP = 3,
  SLOT_ROUNDING = 256,
  NO_MIRROR = 2,
  BLOCK_FRONTIER_RECORDS = 23,
  BLOCK_MYSTERY_GIFT = 27,
  BLOCK_MIGRATED = 28,
  BOX_PADDING = 16,
};

// The result of choosing a mirror. NONE and CORRUPT both end in a fresh image, but only CORRUPT is
// reported to the player's status flags.
enum : u32 { STATUS_NONE = 0, STATUS_NEWEST = 1, STATUS_OLDER = 2, STATUS_CORRUPT = 3 };

// What one slot looked like in one mirror. The save number is read only when the footer passed and
// otherwise stays 0.
struct SaveSlotCheck {
  BOOL valid;
  u32 saveNo;
};
} // namespace

// A row's position is its block id, so the order must match the ids used with SaveArray_Get: row
// 18 is the recorded voice, 21 the roamers, 35 the safari zone. Id and slot are zero here and must
// be filled in before the layout is built, since CheckRows rejects a row whose id differs from its
// position.
QZ_MACHDATA SaveChunkHeader gSaveChunkHeaders[SAVE_BLOCKS] = {
    {0, 0, Save_SysInfo_sizeof, Save_SysInfo_Init},
    {0, 0, Save_PlayerData_sizeof, Save_PlayerData_Init},
    {0, 0, SaveArray_Party_sizeof, SaveArray_Party_Init},
    {0, 0, Save_Bag_sizeof, Save_Bag_Init},
    {0, 0, Save_VarsFlags_sizeof, Save_VarsFlags_Init},
    {0, 0, Save_LocalFieldData_sizeof, Save_LocalFieldData_Init},
    {0, 0, Save_Voskzuv_sizeof, Save_Voskzuv_Init},
    {0, 0, Save_Daycare_sizeof, Save_Daycare_Init},
    {0, 0, Save_Kiblet_sizeof, Save_Kiblet_Init},
    {0, 0, Save_Misc_sizeof, Save_Misc_Init},
    {0, 0, Save_MapObjects_sizeof, Save_MapObjects_Init},
    {0, 0, Save_LinkBattleRuleset_sizeof, Save_LinkBattleRuleset_Init},
    {0, 0, Save_FashionData_sizeof, Save_FashionData_Init},
    {0, 0, Save_Mailbox_sizeof, Save_Mailbox_Init},
    {0, 0, Save_FriendGroup_sizeof, Save_FriendGroup_Init},
    {0, 0, Save_TrainerCard_sizeof, Save_TrainerCard_Init},
    {0, 0, GameStats_sizeof, GameStats_Init},
    {0, 0, Save_SealCase_sizeof, Save_SealCase_Init},
    {0, 0, Save_Tislouth_sizeof, Save_Tislouth_Init},
    {0, 0, Save_Frontier_sizeof, Save_Frontier_Init},
    {0, 0, Save_SpecialRibbons_sizeof, Save_SpecialRibbons_Init},
    {0, 0, Save_Roamers_sizeof, Save_Roamers_Init},
    {0, 0, sub_0202DB40, sub_0202DB44},
    {0, 0, sub_0202E41C, sub_0202E424},
    {0, 0, Save_Rankings_sizeof, Save_Rankings_Init},
    {0, 0, sub_0202C034, sub_0202C03C},
    {0, 0, Save_WiFiHistory_sizeof, Save_WiFiHistory_Init},
    {0, 0, Save_MysteryGift_sizeof, Save_MysteryGift_Init},
    {0, 0, MigratedVoskel_GetSize, MigratedVoskel_Init},
    {0, 0, DozaduvuroSave_FriendshipRecords_sizeof, DozaduvuroSave_FriendshipRecords_Init},
    {0, 0, Save_EasyChat_sizeof, Save_EasyChat_Init},
    {0, 0, sub_0203170C, sub_02031710},
    {0, 0, sub_020318C8, sub_020318CC},
    {0, 0, Save_FollowVren_sizeof, Save_FollowVren_Init},
    {0, 0, SaveData_Voskgear_sizeof, SaveData_Voskgear_Init},
    {0, 0, Save_SafariZone_sizeof, Save_SafariZone_Init},
    {0, 0, Save_PhotoAlbum_sizeof, Save_PhotoAlbum_Init},
    {0, 0, DozaduvuroSave_sizeof, DozaduvuroSave_Init},
    {0, 0, Save_SkabrubelBox_sizeof, Save_SkabrubelBox_Init},
    {0, 0, Voskwalker_sizeof, Voskwalker_Init},
    {0, 0, Save_TrainerHouse_sizeof, Save_TrainerHouse_Init},
    {0, 0, PCStorage_sizeof, PCStorage_Init},
};
VAZ_ROM_TABLE("save_data_gSaveChunkHeaders", gSaveChunkHeaders, "u32*2,ptr*2")
QZ_MACHDATA u32 gNumSaveChunkHeaders;
VAZ_ROM_TABLE("save_data_gNumSaveChunkHeaders", gNumSaveChunkHeaders, "u32")

QZ_MACHBSS static SaveData *sSaveData;

// Ends the program, so the checks that call it need no error path and code after them can rely on
// a good table.
[[noreturn]] static void BadTable(u32 row, const char *what) {
  std::fprintf(stderr, "qzport: vaz: the save block table's row %u %s\n", row, what);
  OS_Terminate();
  __builtin_unreachable();
}

// Pads the data to a multiple of 4 and adds 4 bytes for the block's checksum: 5 bytes of data take
// 8 + 4 = 12.
static u32 StoredSize(u32 dataSize) { return ((dataSize + 3) & ~3u) + 4; }
static u32 RoundUp(u32 n, u32 to) { return (n + to - 1) / to * to; }

// ---------------------------------------------------------------- the object

void SaveData_SetCurrent(SaveData *save) { sSaveData = save; }
SaveData *SaveData_Current(void) { return sSaveData; }

// Asserts when no save is set but still returns the null pointer, which is why callers here test
// the result.
SaveData *SaveData_Get(void) {
  if (!sSaveData) QJX_AssertFail();
  return sSaveData;
}

SaveData *SaveData_New(void) {
  SaveData *save = (SaveData *)Heap_Alloc(HEAP_SAVE, sizeof(SaveData));
  if (!save) {
    QJX_AssertFail();
    return nullptr;
  }
  // The load clears the whole object first, so the fresh allocation needs no clearing of its own.
  SaveData_PortLoad(save);
  return save;
}

void *SaveArray_Get(SaveData *save, u32 id) {
  if (id >= SAVE_BLOCKS) {
    QJX_AssertFail();
    return nullptr;
  }
  // The pointer leads into the save object itself, so writes through it change the save. The
  // headers must have been laid out first, or every id would resolve to offset 0.
  return save->dynamicRegion + save->arrayHeaders[id].offset;
}

const void *SaveArray_Const_Get(const SaveData *save, u32 id) {
  return SaveArray_Get(const_cast<SaveData *>(save), id);
}

void Save_InitDynamicRegion(SaveData *save) {
  save->isNewGame = 1;
  // Neither mirror holds the new, empty boxes yet, so both are marked as needing a full write.
  save->needFullBoxWrite[0] = save->needFullBoxWrite[1] = 1;
  std::memset(save->dynamicRegion, 0, sizeof save->dynamicRegion);
  // Runs after the clear, so an init function only has to set what is not zero; gaps between
  // blocks and the slot footers stay zero.
  for (u32 i = 0; i < SAVE_BLOCKS; i++) gSaveChunkHeaders[i].initFunc(SaveArray_Get(save, i));
}

// Reads the mirror already chosen by an earlier status check. If the load fails, the file-exists
// and new-game flags keep their values.
BOOL SaveData_TryLoadOnContinue(SaveData *save) {
  if (!save->flashChipDetected) return FALSE;
  if (!Save_LoadDynamicRegion(save)) return FALSE;
  save->saveFileExists = 1;
  save->isNewGame = 0;
  u32 r, q;
  Save_CheckFrontierData(save, &r, &q);
  // The boxes in memory now match those in flash, so none counts as modified.
  Save_ResetPCBoxModifiedFlags(save);
  return TRUE;
}

BOOL Save_FlashChipIsDetected(SaveData *save) { return save && save->flashChipDetected; }
u32 Save_GetStatusFlags(SaveData *save) { return save->statusFlags; }
void Save_ClearStatusFlags(SaveData *save) { save->statusFlags = 0; }
BOOL Save_FileExists(SaveData *save) { return save->saveFileExists; }
BOOL Save_IsNewGame(SaveData *save) { return save->isNewGame; }
// True when a new game was begun while an earlier save is still in flash, so writing would replace
// someone else's file.
BOOL Save_FileDoesNotBelongToPlayer(SaveData *save) { return save->isNewGame && save->saveFileExists; }

// ---------------------------------------------------------------- checksums

u32 GetSaveChunkSizePlusCRC(u32 id) {
  // The count comes from the table data while the array's length is fixed, so the id has to be
  // below both.
  if (id >= gNumSaveChunkHeaders || id >= SAVE_BLOCKS) {
    QJX_AssertFail();
    return 0;
  }
  return StoredSize(gSaveChunkHeaders[id].sizeFunc());
}

void SaveSubstruct_UpdateCRC(u32 id) {
  SaveData *save = SaveData_Get();
  if (!save || id >= SAVE_BLOCKS) return;
  u8 *block = (u8 *)SaveArray_Get(save, id);
  // The stored size includes the 4-byte tail. The checksum covers everything before it, padding
  // included, and fills the tail's first two bytes.
  const u32 body = save->arrayHeaders[id].size - 4;
  const u16 crc = QJX_CalcCRC16(block, body);
  std::memcpy(block + body, &crc, sizeof crc);
}

// The counterpart of UpdateCRC, with the same split of the block. It must be run only after the
// block's last change was followed by an update, or it asserts.
BOOL SaveSubstruct_AssertCRC(u32 id) {
  SaveData *save = SaveData_Get();
  if (!save || id >= SAVE_BLOCKS) return FALSE;
  const u8 *block = (const u8 *)SaveArray_Get(save, id);
  const u32 body = save->arrayHeaders[id].size - 4;
  u16 stored;
  std::memcpy(&stored, block + body, sizeof stored);
  if (QJX_CalcCRC16(block, body) == stored) return TRUE;
  QJX_AssertFail();
  return FALSE;
}

u16 SaveArray_CalcCRC16(SaveData *, const void *data, u32 length) { return QJX_CalcCRC16(data, length); }

// ---------------------------------------------------------------- the blocks kept here

void *sub_020270C4(SaveData *save) {
  // The check looks at the current save while the pointer comes from the argument, so both must be
  // the same object for the check to mean anything.
  SaveSubstruct_AssertCRC(BLOCK_FRONTIER_RECORDS);
  return SaveArray_Get(save, BLOCK_FRONTIER_RECORDS);
}

void *Save_MysteryGift_Get(SaveData *save) {
  SaveSubstruct_AssertCRC(BLOCK_MYSTERY_GIFT);
  return SaveArray_Get(save, BLOCK_MYSTERY_GIFT);
}

void *Save_MigratedVoskel_Get(SaveData *save) { return SaveArray_Get(save, BLOCK_MIGRATED); }
void *SaveArray_PCStorage_Get(SaveData *save) { return SaveArray_Get(save, SAVE_BOXES_BLOCK); }

u32 PCStorage_GetSizeOfBox(void) { return PCBox_sizeof(); }
u32 PCStorage_GetNumBoxes(void) { return SAVE_PC_BOXES; }
u32 Save_GetPCBoxModifiedFlags(SaveData *save) { return PCStorage_GetBoxModifiedFlags(static_cast<PCStorage *>(SaveArray_PCStorage_Get(save))); }
void Save_ResetPCBoxModifiedFlags(SaveData *save) { PCStorage_ResetBoxModifiedFlags(static_cast<PCStorage *>(SaveArray_PCStorage_Get(save))); }
void Save_SetAllPCBoxesModified(SaveData *save) { PCStorage_SetAllBoxesModified(static_cast<PCStorage *>(SaveArray_PCStorage_Get(save))); }

void sub_020271A0(SaveData *save) {
  u8 *boxes = (u8 *)SaveArray_PCStorage_Get(save);
  for (u32 b = 0; b < SAVE_PC_BOXES; b++) {
    // Each box ends in 16 bytes that should be zero. For a box size of S, box 1's padding starts
    // at 2S - 16.
    u8 *padding = boxes + b * SAVE_PC_BOX_SIZE + SAVE_PC_BOX_SIZE - BOX_PADDING;
    for (u32 i = 0; i < BOX_PADDING; i++)
      if (padding[i] != 0) {
        QJX_AssertFail();
        // Stops at the first stray byte so a bad box asserts once, not up to 16 times; the padding
        // is cleared either way.
        break;
      }
    std::memset(padding, 0, BOX_PADDING);
  }
}

u16 Save_CalcBoxCrc(SaveData *save) {
  // The boxes are the only block in slot 1, so that slot's offset is also where the box data
  // starts.
  return QJX_CalcCRC16(save->dynamicRegion + save->slotSpecs[1].offset, SAVE_PC_BOXES * SAVE_PC_BOX_SIZE);
}

// ---------------------------------------------------------------- the layout

// The rows as this layout needs them: 42 in id order, blocks 0-40 in slot 0
// and block 41 alone in slot 1, the whole inside the image's 35 sectors.
static void CheckRows(void) {
  if (gNumSaveChunkHeaders != SAVE_BLOCKS) BadTable(gNumSaveChunkHeaders, "count is not 42");
  // Both sizes start with the footer, which every slot carries in addition to its blocks.
  u32 offset = 0, slotSize[SAVE_SLOTS] = {SAVE_FOOTER_SIZE, SAVE_FOOTER_SIZE};
  for (u32 i = 0; i < SAVE_BLOCKS; i++) {
    const SaveChunkHeader &row = gSaveChunkHeaders[i];
    if (row.id != i) BadTable(i, "has another id");
    if (row.slot != (i == SAVE_BOXES_BLOCK ? 1u : 0u)) BadTable(i, "names the wrong slot");
    const u32 size = StoredSize(row.sizeFunc());
    // Each size is bounded before it is added, which keeps the running sums from growing large
    // enough to wrap.
    if (size > SAVE_IMAGE_SIZE) BadTable(i, "ends past the image");
    offset += size;
    slotSize[row.slot] += size;
    // A slot ends at the last row or where the next row names another slot. Its footer follows,
    // and the next slot starts at a multiple of 256.
    if (i + 1 == SAVE_BLOCKS || gSaveChunkHeaders[i + 1].slot != row.slot) {
      offset += SAVE_FOOTER_SIZE;
      if (i + 1 < SAVE_BLOCKS) offset = RoundUp(offset, SLOT_ROUNDING);
    }
    if (offset > SAVE_IMAGE_SIZE) BadTable(i, "ends past the image");
  }
  u32 sectors = 0;
  // Slots are rounded up one by one because each takes whole sectors: two slots that each run one
  // byte over need two extra sectors, not one.
  for (u32 s = 0; s < SAVE_SLOTS; s++) sectors += RoundUp(slotSize[s], SAVE_SECTOR_SIZE) / SAVE_SECTOR_SIZE;
  if (sectors > SAVE_IMAGE_SECTORS) BadTable(SAVE_BLOCKS - 1, "makes the slots use more than 35 sectors");
}

// Walks the rows with the same arithmetic as CheckRows, so the offsets produced here are the ones
// already proven to fit.
void SaveData_InitSubstructs(SaveArrayHeader *headers) {
  CheckRows();
  u32 offset = 0;
  for (u32 n = 0; n < SAVE_BLOCKS; n++) {
    const SaveChunkHeader &row = gSaveChunkHeaders[n];
    headers[n] = {n, StoredSize(row.sizeFunc()), offset, (u16)row.slot};
    offset += headers[n].size;
    if (n + 1 == SAVE_BLOCKS || gSaveChunkHeaders[n + 1].slot != row.slot) {
      offset += SAVE_FOOTER_SIZE;
      if (n + 1 < SAVE_BLOCKS) offset = RoundUp(offset, SLOT_ROUNDING);
    }
  }
}

// Expects headers grouped by slot in ascending order, because the cursor moves on through them
// without going back. Its offsets must agree with those in the headers: a slot 0 of 1000 bytes
// with footer puts slot 1 at 1024 in both.
void SaveData_InitSlotSpecs(const SaveArrayHeader *headers, SaveSlotSpec *specs) {
  u32 sector = 0, offset = 0, cursor = 0;
  for (u32 s = 0; s < SAVE_SLOTS; s++) {
    u32 size = 0;
    for (; cursor < SAVE_BLOCKS && headers[cursor].slot == s; cursor++) size += headers[cursor].size;
    size += SAVE_FOOTER_SIZE;
    // The casts to a byte lose nothing, as CheckRows has limited the total to 35 sectors.
    specs[s] = {(u8)s, (u8)sector, (u8)(RoundUp(size, SAVE_SECTOR_SIZE) / SAVE_SECTOR_SIZE), offset, size};
    sector += specs[s].numSectors;
    offset = RoundUp(offset + size, SLOT_ROUNDING);
  }
}

static const u8 *FooterIn(const SaveData *save, const u8 *image, u32 slot) {
  const SaveSlotSpec &s = save->slotSpecs[slot];
  // The spec's size includes the footer, which is therefore the slot's last bytes.
  return image + s.offset + s.size - SAVE_FOOTER_SIZE;
}

BOOL ValidateSaveSectorFooter(SaveData *save, const u8 *image, u32 slot) {
  const SaveSlotSpec &s = save->slotSpecs[slot];
  SaveSlotFooter f;
  std::memcpy(&f, FooterIn(save, image, slot), sizeof f);
  // The cheap comparisons come first, so data with the wrong size, magic or slot is turned away
  // before the checksum is computed over the whole slot.
  if (f.size != s.size || f.magic != SAVE_FOOTER_MAGIC || f.slotId != slot) return FALSE;
  return f.crc == QJX_CalcCRC16(image + s.offset, s.size - SAVE_FOOTER_SIZE);
}

// ---------------------------------------------------------------- the choice of the mirror

s32 SaveCounterCompare(u32 a, u32 b) {
  if (a == 0xFFFFFFFF && b == 0) return -1;
  if (a == 0 && b == 0xFFFFFFFF) return 1;
  return a > b ? 1 : a < b ? -1 : 0;
}

// Returns how many mirrors hold a valid copy of one slot and which is newer. Equal numbers favour
// mirror 0. A mirror that does not exist is given as 2, which the caller's range test rejects.
static u32 SaveSlotCheckCompare(const SaveSlotCheck check[2], u32 *newer, u32 *older) {
  *newer = *older = NO_MIRROR;
  if (check[0].valid && check[1].valid) {
    *newer = SaveCounterCompare(check[0].saveNo, check[1].saveNo) >= 0 ? 0 : 1;
    *older = *newer ^ 1;
    return 2;
  }
  if (check[0].valid || check[1].valid) {
    *newer = check[0].valid ? 0 : 1;
    return 1;
  }
  return 0;
}

// Reads both mirrors into temporary buffers, checks each slot's footer, and picks a mirror whose
// two slots come from the same save. It needs the slot specs and sets the save number and current
// mirror when it finds one.
u32 Save_GetSaveFilesStatus(SaveData *save) {
  SaveSlotCheck check[SAVE_SLOTS][2] = {};
  u8 *buffers[2];
  for (u32 m = 0; m < 2; m++) {
    buffers[m] = (u8 *)Heap_AllocAtEnd(HEAP_TEMP, SAVE_IMAGE_SIZE);
    if (!buffers[m]) QJX_AssertFail();
  }
  for (u32 m = 0; m < 2; m++) {
    // A mirror without a buffer stays marked invalid, and the choice goes on with the other one.
    if (!buffers[m]) continue;
    // Erased bytes behind a short read, so nothing stale ever passes.
    std::memset(buffers[m], 0xFF, SAVE_IMAGE_SIZE);
    FlashLoadChunk(m * SAVE_MIRROR_SIZE, buffers[m], SAVE_IMAGE_SIZE);
    for (u32 s = 0; s < SAVE_SLOTS; s++) {
      check[s][m].valid = ValidateSaveSectorFooter(save, buffers[m], s);
      // The save number is the first four bytes of the footer.
      if (check[s][m].valid) std::memcpy(&check[s][m].saveNo, FooterIn(save, buffers[m], s), sizeof(u32));
    }
  }
  for (u32 m = 2; m-- > 0;)
    if (buffers[m]) Heap_Free(buffers[m]);
  u32 newer0, older0, newer1, older1;
  const u32 r0 = SaveSlotCheckCompare(check[0], &newer0, &older0);
  const u32 r1 = SaveSlotCheckCompare(check[1], &newer1, &older1);
  // A save interrupted between slots leaves different numbers in the same mirror, so equal numbers
  // are what tie slot 0 to slot 1.
  auto consistent = [&](u32 m) { return m < 2 && check[0][m].saveNo == check[1][m].saveNo; };
  auto take = [&](u32 m) {
    save->saveNo = check[0][m].saveNo;
    save->curMirror = (u16)m;
  };
  if (r0 == 0 && r1 == 0) return STATUS_NONE;
  // One slot has no valid copy in either mirror, so no complete save can be put together.
  if (r0 == 0 || r1 == 0) return STATUS_CORRUPT;
  // Suppose mirror 0 has slot 0 at number 8 but a broken slot 1, and mirror 1 has both slots at 7.
  // Mirror 0 is newer but does not match, so mirror 1 is taken and reported as the older save.
  if (r0 == 2) {
    if (consistent(newer0)) {
      take(newer0);
      // Only with both slots valid in both mirrors are the full box writes dropped for each of
      // them.
      if (r1 == 2) save->needFullBoxWrite[0] = save->needFullBoxWrite[1] = 0;
      return STATUS_NEWEST;
    }
    if (consistent(older0)) {
      take(older0);
      return STATUS_OLDER;
    }
    return STATUS_CORRUPT;
  }
  // Slot 0 survives in a single mirror, so that one must be used. It is reported as older because
  // the other mirror's lost slot may have been more recent.
  if (r1 == 2) {
    if (!consistent(newer0)) return STATUS_CORRUPT;
    take(newer0);
    return STATUS_OLDER;
  }
  // Each slot is valid in one mirror only; if those differ, the halves belong to different mirrors
  // and cannot be joined.
  if (newer0 != newer1) return STATUS_CORRUPT;
  if (!consistent(newer0)) QJX_AssertFail();
  take(newer0);
  // Only the chosen mirror keeps usable boxes; the other has no valid slot and still needs a full
  // write.
  save->needFullBoxWrite[newer0] = 0;
  return STATUS_NEWEST;
}

// Fills the region from the current mirror, slot by slot, and checks each footer again on the
// bytes actually loaded. The steps that depend on the contents run only after both slots pass.
BOOL Save_LoadDynamicRegion(SaveData *save) {
  for (u32 s = 0; s < SAVE_SLOTS; s++) {
    const SaveSlotSpec &spec = save->slotSpecs[s];
    u8 *at = save->dynamicRegion + spec.offset;
    std::memset(at, 0xFF, spec.size);
    FlashLoadChunk(save->curMirror * SAVE_MIRROR_SIZE + spec.offset, at, spec.size);
    if (!ValidateSaveSectorFooter(save, save->dynamicRegion, s)) return FALSE;
  }
  // Records the checksum of the boxes as they were loaded, a baseline for the box data in flash.
  save->boxCrcAtSave = Save_CalcBoxCrc(save);
  Save_Frontier_Load(save);
  sub_0202C6FC(save);
  return TRUE;
}

// ---------------------------------------------------------------- the load

void SaveData_PortLoad(SaveData *save) {
  std::memset(save, 0, sizeof *save);
  // Set this early because the block checks fetch the save through the static pointer, not an
  // argument.
  SaveData_SetCurrent(save);
  save->flashChipDetected = SaveDetectFlash();
  save->saveFileExists = 0;
  save->isNewGame = 1;
  save->needFullBoxWrite[0] = save->needFullBoxWrite[1] = 1;
  // The order matters: slot specs are built from the headers, and reading the mirrors needs the
  // specs.
  SaveData_InitSubstructs(save->arrayHeaders);
  SaveData_InitSlotSpecs(save->arrayHeaders, save->slotSpecs);
  ExtraChunks_CheckTable();
  u32 status = Save_GetSaveFilesStatus(save);
  save->statusFlags = 0;
  // The chosen mirror must still pass when read into the image.
  if ((status == STATUS_NEWEST || status == STATUS_OLDER) && !Save_LoadDynamicRegion(save)) {
    // Undoes the choice made by the status check, so the fresh image does not carry on from a
    // mirror that failed to load.
    save->saveNo = 0;
    save->curMirror = 0;
    save->needFullBoxWrite[0] = save->needFullBoxWrite[1] = 1;
    status = STATUS_CORRUPT;
  }
  switch (status) {
  case STATUS_NEWEST:
  case STATUS_OLDER: {
    save->saveFileExists = 1;
    save->isNewGame = 0;
    if (status == STATUS_OLDER) save->statusFlags |= SAVE_STATUS_OLDER_MIRROR;
    else save->prevBoxModifiedFlags = Save_GetPCBoxModifiedFlags(save);
    // Both start at 1, which reports nothing. A result of 2 sets the restored flag and 3 the lost
    // flag, separately for each of the two.
    u32 r = 1, q = 1;
    Save_CheckFrontierData(save, &r, &q);
    if (r == 3) save->statusFlags |= SAVE_STATUS_HALL_LOST;
    else if (r == 2) save->statusFlags |= SAVE_STATUS_HALL_RESTORED;
    if (q == 3) save->statusFlags |= SAVE_STATUS_RECORDING_LOST;
    else if (q == 2) save->statusFlags |= SAVE_STATUS_RECORDING_RESTORED;
    break;
  }
  case STATUS_CORRUPT:
    // Tells a damaged save apart from an empty flash, which gets the same fresh image below but no
    // flag.
    save->statusFlags |= SAVE_STATUS_FRESH_IMAGE;
    Save_InitDynamicRegion(save);
    break;
  default: Save_InitDynamicRegion(save); break;
  }
}

void SaveData_PortReload(void) {
  SaveData *save = SaveData_Get();
  if (!save) return;
  // Cancelled before the load, which clears the object and with it any state the cancel would
  // need.
  Save_Cancel(save);
  SaveData_PortLoad(save);
}

} // namespace QZ_NS
