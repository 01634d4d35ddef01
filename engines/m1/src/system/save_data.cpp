// The backup core over the card access: the save's layout, its two-copy
// load, the stepwise save, the dual save, erase and the changed size. The
// save's numbers come from the ROM: a layout that would run past the area,
// the backup memory or the caller's buffer is refused before any transfer.
#include "m1/save_data.h"

#include <cstdio>
#include <cstring>

#include "card/card_backup.h"
#include "mi/mi_memory.h"
#include "os/os_init.h"
#include "os/os_reset.h"
#include "host/asset.h"
#include "base/machine_mem.h"
#include "m1/assert.h"
#include "m1/backup.h"
#include "m1/heap.h"
#include "m1/ui.h"

namespace QZ_NS {

// Keeps a save as one buffer laid out like its copies on the card: blocks, each followed by a
// write counter and a CRC, then a table of the block CRCs, then a footer. mainBackupSystemInit
// must run first, as opening, CRCs and transfers go through svsys, which tracks a single pending
// write. A load checks the copies and fills the statuses, two bits per entry naming the copy to
// write; a save works from those statuses one short step per call. The dual save interleaves two
// such saves so that the count they share stays matched.
enum : u32 { SLEEP_SAVE = 1, ERASE_CHUNK = 4096, COMPARE_PIECE = 256, FOOTER_LAST = SAVE_FOOTER_SIZE - 1 };
// Interrupted means the step's budget ran out in mid-block; the offset and the remainder stay in
// the SaveData for the next step to go on from.
enum CompareResult { COMPARE_DIFFERS, COMPARE_EQUAL, COMPARE_INTERRUPTED };

QZ_MACHDATA char save_data_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "save_data_sFileName", save_data_sFileName, "u8")
QZ_MACHBSS BackupSystem *svsys;

static void *Alloc(HeapID heap, u32 size) { return QJL_HeapAllocate(heap, size, TRUE, save_data_sFileName, __LINE__); }

static BackupSystem *Sys(void) {
  if (!svsys) QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "the backup system does not exist");
  return svsys;
}

static u16 Crc(const void *data, u32 length) { return MATH_CalcCRC16CCITT(&Sys()->crcTable, data, length); }

// Has to run before a save is opened. Without a backup device it still completes, but loads then
// return SAVE_LOAD_NO_DEVICE and save steps fail.
void mainBackupSystemInit(HeapID heap, SaveErrorCallback readError, SaveErrorCallback writeError) {
  svsys = (BackupSystem *)Alloc(heap, sizeof(BackupSystem));
  MATHi_CRC16InitTable(&svsys->crcTable, 0x1021);
  svsys->readError = readError;
  svsys->writeError = writeError;
  svsys->pendingWrite = -1;
  svsys->deviceFound = identifyGameCardBackup() ? 1 : 0;
}

// While held, a failed write comes back as a failed step to a caller that
// tells the player itself, instead of the save-error screen.
QZ_MACHBSS static u8 sWriteErrorHeld;

void BackupSystem_HoldWriteError(BOOL hold) { sWriteErrorHeld = hold ? 1 : 0; }

static SaveErrorCallback WriteError(void) { return sWriteErrorHeld ? nullptr : Sys()->writeError; }

BOOL BackupSystem_Read(u32 offset, void *destination, u32 length) {
  return readFlashWaitSuccess(offset, destination, length, Sys()->readError);
}
BOOL BackupSystem_WriteWait(u32 offset, const void *data, u32 length) {
  return writeFlashWaitSuccess(offset, data, length, WriteError());
}
s32 BackupSystem_WriteStart(u32 offset, const void *data, u32 length) {
  return startWriteFlash(offset, data, length, WriteError());
}
BOOL BackupSystem_FinishWrite(s32 lockId, BOOL *ok) { return finishBackupGetResult(lockId, ok, WriteError()); }

// ---------------------------------------------------------------- the layout

static u32 Round4(u32 n) { return (n + 3) & ~3u; }
// Blocks start on 256-byte steps: 360 data bytes and a 4-byte footer take 512.
static u32 Round256(u32 n) { return (n + 255) & ~255u; }

SaveTable *SaveData_InitTable(HeapID heap, const SaveBlockDef *defs, u32 count, u32 area, u32 footerSize,
                              u32 blockFooterSize, u32 crcTableSize) {
  auto *t = (SaveTable *)Alloc(heap, sizeof(SaveTable));
  t->defs = defs;
  t->count = count;
  t->footerSize = footerSize;
  t->area = area;
  t->crcTableSize = crcTableSize;
  t->entries = (SaveTableEntry *)Alloc(heap, count * sizeof(SaveTableEntry));
  // Summed in 64 bits and capped at 0xFFFFFFFF below, so a huge layout fails the area check
  // instead of wrapping to a small size that passes.
  u64 at = 0;
  for (u32 i = 0; i < count; i++) {
    if (defs[i].id != i) QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "a save block's id is not its index");
    t->entries[i] = {i, getSizeSaveTblBlk(t, i), (u32)at};
    at += Round256(t->entries[i].size + blockFooterSize);
  }
  u64 data = at + crcTableSize + footerSize;
  t->dataSize = data > 0xFFFFFFFFu ? 0xFFFFFFFFu : (u32)data;
  if (t->dataSize > area) QJL_DebugAssertFailEx(__FILE_NAME__, __LINE__, "the save is larger than its area", t->dataSize);
  return t;
}

void freeIntermediateSaveDataBlocks(SaveTable *table) {
  QJL_HeapFree(table->entries);
  QJL_HeapFree(table);
}

// Returns the number of blocks, not a size in bytes.
u32 getSaveSize(const SaveTable *table) { return table->count; }
u32 GetSaveDataSize(const SaveTable *table) { return table->dataSize; }

// A block past the table answers 0 after the assertion.
static const SaveTableEntry *Entry(const SaveTable *t, u32 block) {
  if (block < t->count) return &t->entries[block];
  QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "a save block past the table");
  return nullptr;
}

u32 getStartOffsetOfSaveBlockDataInSave(const SaveTable *table, u32 block) {
  const SaveTableEntry *e = Entry(table, block);
  return e ? e->offset : 0;
}
u32 getSizeOfSaveBlockData(const SaveTable *table, u32 block) {
  const SaveTableEntry *e = Entry(table, block);
  return e ? e->size : 0;
}
// Asks the block's own size function and rounds up to 4 bytes, so 5 becomes 8. An index past the
// table goes through the asserting lookup and gives 0.
u32 getSizeSaveTblBlk(const SaveTable *table, u32 block) {
  if (block >= table->count) return getSizeOfSaveBlockData(table, block);
  return Round4(table->defs[block].GetSize());
}

void runSaveBlkInitializers(u8 *buffer, const SaveTable *table) {
  // This also wipes the block counters, the CRC table and the footer, so the counters start again
  // from 0.
  std::memset(buffer, 0, table->area);
  for (u32 i = 0; i < table->count; i++) {
    u8 *block = buffer + table->entries[i].offset;
    std::memset(block, 0, table->entries[i].size);
    if (table->defs[i].Init) table->defs[i].Init(block);
  }
}

// ---------------------------------------------------------------- statuses

static u32 Entries(const SaveData *s) { return s->table->count + 2; }
// Status 0 means nothing to write, 1 write to copy 1, 2 write to copy 2. Sixteen fit in a word:
// entry 17 is bits 2 and 3 of word 1. The two entries after the blocks are the CRC table and the
// footer.
static u32 GetStatus(const SaveData *s, u32 k) { return (s->statuses[k / 16] >> (2 * (k % 16))) & 3; }
static void SetStatus(SaveData *s, u32 k, u32 v) {
  u32 &w = s->statuses[k / 16];
  w = (w & ~(3u << (2 * (k % 16)))) | ((v & 3) << (2 * (k % 16)));
}
static void SetAllStatus(SaveData *s, u32 v) {
  for (u32 k = 0; k < Entries(s); k++) SetStatus(s, k, v);
}
static void ClearStatuses(SaveData *s) { std::memset(s->statuses, 0, s->statusBytes); }

static u32 CrcTableOffset(const SaveData *s) { return s->dataSize - s->crcTableSize - SAVE_FOOTER_SIZE; }
static u32 FooterOffset(const SaveData *s) { return s->dataSize - SAVE_FOOTER_SIZE; }
// Copy number 2 stands for copy 1 when both lie at one offset.
static u32 CopyOffset(const SaveData *s, u32 copy) { return copy == 2 ? s->copy2 : s->copy1; }

static u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
static void Put16(u8 *p, u16 v) {
  p[0] = (u8)v;
  p[1] = (u8)(v >> 8);
}
static u32 Get32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
static void Put32(u8 *p, u32 v) {
  for (int i = 0; i < 4; i++) p[i] = (u8)(v >> (8 * i));
}

// ---------------------------------------------------------------- opening

void initSaveBlkCallbacks(SaveData *save) {
  runSaveBlkInitializers(save->buffer, save->table);
  // Marks all entries for copy 1, so the next save writes them without comparing; its second pass
  // then covers copy 2.
  SetAllStatus(save, 1);
}

// The numbers that would make a load or save run past the area, the backup
// memory or the caller's buffer: one line naming the save, then the stop.
static void RefuseBadLayout(const SaveImageDesc *d, u32 dataSize, const void *buffer, u32 bufferSize) {
  const char *why = nullptr;
  u64 backup = CARD_GetBackupTotalSize();
  if (dataSize > d->area) why = "its blocks need more than its area";
  else if ((u64)d->copy1 + d->area > backup || (u64)d->copy2 + d->area > backup) why = "a copy lies past the backup memory";
  else if (buffer && bufferSize < d->area) why = "the buffer given is smaller than its area";
  if (!why) return;
  std::fprintf(stderr,
               "qzport: the save of magic 0x%08X (%u blocks, copies at 0x%X and 0x%X, area %u) can't be opened: %s\n",
               d->magic, d->count, d->copy1, d->copy2, d->area, why);
  OS_Terminate();
}

static SaveData *SaveData_Init(const SaveImageDesc *desc, HeapID heap, void *buffer, u32 bufferSize, u32 init) {
  Sys();
  if (buffer && bufferSize < desc->area)
    QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "the save buffer is smaller than its area");
  auto *s = (SaveData *)Alloc(heap, sizeof(SaveData));
  s->copy1 = desc->copy1;
  s->copy2 = desc->copy2;
  s->area = desc->area;
  s->magic = desc->magic;
  // Two bytes per block, padded to a multiple of 4: 69 blocks need 138 and get 140, a single block
  // gets 4.
  s->crcTableSize = desc->count * 2 + (desc->count & 1 ? 2 : 0);
  u32 n = desc->count + 2;
  // Whole 32-bit words for two bits per entry: 69 blocks make 71 entries, which take 16 bytes for
  // the first 64 and 4 for the remaining 7.
  s->statusBytes = n / 16 * 4 + (n % 16 ? 4 : 0);
  s->statuses = (u32 *)Alloc(heap, s->statusBytes);
  s->table = SaveData_InitTable(heap, desc->table, desc->count, desc->area, SAVE_FOOTER_SIZE,
                                SAVE_BLOCK_FOOTER_SIZE, s->crcTableSize);
  s->dataSize = s->table->dataSize;
  // Checked before the buffer is allocated or touched, since initialising clears the full area.
  RefuseBadLayout(desc, s->dataSize, buffer, bufferSize);
  if (buffer) {
    s->buffer = (u8 *)buffer;
  } else {
    s->buffer = (u8 *)Alloc(heap, s->area);
    s->ownsBuffer = 1;
  }
  s->extraResult = SAVE_STEP_DONE;
  if (init == 1) initSaveBlkCallbacks(s);
  else SetAllStatus(s, 1);
  return s;
}

SaveData *SaveData_InitMain(const SaveImageDesc *desc, HeapID heap) { return SaveData_Init(desc, heap, nullptr, 0, 1); }

SaveData *SaveData_InitWithBuffer(const SaveImageDesc *desc, HeapID heap, void *buffer, u32 bufferSize, u32 init) {
  return SaveData_Init(desc, heap, buffer, bufferSize, init);
}

void freeSaveBlocks(SaveData *save) {
  if (!save) return;
  freeIntermediateSaveDataBlocks(save->table);
  QJL_HeapFree(save->statuses);
  // A buffer passed in by the caller stays the caller's to free.
  if (save->ownsBuffer) QJL_HeapFree(save->buffer);
  QJL_HeapFree(save);
}

void *SaveData_GetData(SaveData *save, u32 *size) {
  if (size) *size = save->dataSize;
  return save->buffer;
}

void *SaveData_GetBlockPtr(SaveData *save, u32 block) {
  const SaveTableEntry *e = Entry(save->table, block);
  return e ? save->buffer + e->offset : nullptr;
}

u32 SaveData_GetBytesWritten(SaveData *save) { return save->bytesWritten; }

// At most the block's span is read.
BOOL SaveData_ReadBlockFromCard(SaveData *save, u32 block, u32 copy, void *destination, u32 length) {
  const SaveTableEntry *e = Entry(save->table, block);
  if (!e) return FALSE;
  if (length > e->size + SAVE_BLOCK_FOOTER_SIZE) length = e->size + SAVE_BLOCK_FOOTER_SIZE;
  // Here copy 0 is the first and any other value the second, unlike the 1 and 2 used in the
  // statuses.
  return BackupSystem_Read((copy ? save->copy2 : save->copy1) + e->offset, destination, length);
}

// ---------------------------------------------------------------- loading

enum : u32 { FOOTER_VALID = 0, FOOTER_BROKEN = 1, FOOTER_ABSENT = 2 };

static u32 SaveData_GetFooterCheck(const SaveData *s, const u8 *copy, const u32 *expected, u32 *count) {
  const u8 *f = copy + FooterOffset(s);
  *count = Get32(f);
  // Another size or magic means the place holds no save of this kind, which is told apart from a
  // damaged one.
  if (Get32(f + 4) != s->dataSize || Get32(f + 8) != s->magic) return FOOTER_ABSENT;
  // A sound footer with the wrong count is treated as absent too, so an extra save that doesn't
  // belong to the main save isn't taken.
  if (expected && *count != *expected) return FOOTER_ABSENT;
  // The footer's CRC covers the CRC table, and the table in turn vouches for each block.
  if (Get16(f + 14) != Crc(copy + CrcTableOffset(s), s->crcTableSize)) return FOOTER_BROKEN;
  return FOOTER_VALID;
}

static u16 StoredCounter(const SaveData *s, const u8 *copy, u32 i) {
  const SaveTableEntry &e = s->table->entries[i];
  return Get16(copy + e.offset + e.size);
}
static u16 StoredCrc(const SaveData *s, const u8 *copy, u32 i) {
  const SaveTableEntry &e = s->table->entries[i];
  return Get16(copy + e.offset + e.size + 2);
}
static u16 DataCrc(const SaveData *s, const u8 *copy, u32 i) {
  const SaveTableEntry &e = s->table->entries[i];
  return Crc(copy + e.offset, e.size);
}

static u32 SaveData_LoadSingle(SaveData *s, const u32 *expected) {
  ClearStatuses(s);
  if (!BackupSystem_Read(s->copy1, s->buffer, s->dataSize)) {
    SetAllStatus(s, 1);
    std::memset(s->buffer, 0, s->area);
    return SAVE_LOAD_NONE;
  }
  u32 count = 0;
  u32 check = SaveData_GetFooterCheck(s, s->buffer, expected, &count);
  if (check != FOOTER_VALID) {
    SetAllStatus(s, 1);
    return check == FOOTER_ABSENT ? SAVE_LOAD_NONE : SAVE_LOAD_BROKEN;
  }
  const u8 *crcs = s->buffer + CrcTableOffset(s);
  for (u32 i = 0; i < s->table->count; i++) {
    u16 stored = StoredCrc(s, s->buffer, i);
    // Three values must agree: the CRC stored behind the block, its table entry and the CRC of the
    // data just read.
    if (stored != Get16(crcs + 2 * i) || DataCrc(s, s->buffer, i) != stored) {
      SetAllStatus(s, 1);
      return SAVE_LOAD_BROKEN;
    }
  }
  // The blocks keep status 0 and are compared when saving; the CRC table and footer are due for
  // writing in any case.
  SetStatus(s, s->table->count, 1);
  SetStatus(s, s->table->count + 1, 1);
  s->saveCount = count;
  return SAVE_LOAD_OK;
}

// Every block checked against candidate `own`'s CRC table; the statuses
// name the copy whose block must be brought up to date.
static bool TryCandidate(SaveData *s, const u8 *a, const u8 *b, u32 own) {
  const u8 *crcs = (own == 1 ? a : b) + CrcTableOffset(s);
  for (u32 i = 0; i < s->table->count; i++) {
    u16 entry = Get16(crcs + 2 * i);
    u16 ownCounter = StoredCounter(s, own == 1 ? a : b, i);
    u32 status = 0;
    SetStatus(s, i, 0);
    // Neither copy holds the version of the block this table lists, so the candidate is out.
    if (StoredCrc(s, a, i) != entry && StoredCrc(s, b, i) != entry) return false;
    if (StoredCrc(s, a, i) != entry || DataCrc(s, a, i) != entry) status = 1;
    if (StoredCrc(s, b, i) != entry || DataCrc(s, b, i) != entry) {
      if (status == 1) return false;
      status = 2;
    }
    // Both copies hold equal, intact data, so the counters decide: with copy 1 as candidate and
    // counters 5 and 4, copy 2 missed a write and gets status 2.
    if (status == 0) {
      if (StoredCounter(s, a, i) != ownCounter) status = 1;
      if (StoredCounter(s, b, i) != ownCounter) {
        if (status == 1) return false;
        status = 2;
      }
    }
    SetStatus(s, i, status);
  }
  // The table and footer go to the other copy first, so this candidate's own footer stays until
  // that pass is complete.
  SetStatus(s, s->table->count, own == 1 ? 2 : 1);
  SetStatus(s, s->table->count + 1, own == 1 ? 2 : 1);
  return true;
}

static u32 SaveData_LoadWithBackup(SaveData *s, HeapID heap, const u32 *expected) {
  ClearStatuses(s);
  u8 *a = s->buffer;
  u8 *b = (u8 *)Alloc(heap, s->dataSize);
  bool readA = BackupSystem_Read(s->copy1, a, s->dataSize);
  bool readB = BackupSystem_Read(s->copy2, b, s->dataSize);
  u32 result = SAVE_LOAD_BROKEN;
  if (!readA && !readB) {
    SetAllStatus(s, 1);
    std::memset(a, 0, s->area);
    QJL_HeapFree(b);
    return SAVE_LOAD_NONE;
  }
  // A copy that couldn't be read is replaced in memory by the other, so the checks below have two
  // images to work on.
  if (!readB) {
    SetAllStatus(s, 2);
    std::memcpy(b, a, s->dataSize);
  } else if (!readA) {
    SetAllStatus(s, 1);
    std::memcpy(a, b, s->dataSize);
  }
  u32 countA = 0, countB = 0;
  u32 checkA = SaveData_GetFooterCheck(s, a, expected, &countA);
  u32 checkB = SaveData_GetFooterCheck(s, b, expected, &countB);
  u32 tail = s->crcTableSize + SAVE_FOOTER_SIZE;
  bool validA = checkA == FOOTER_VALID, validB = checkB == FOOTER_VALID;
  if (!validA && !validB) {
    SetAllStatus(s, 1);
    QJL_HeapFree(b);
    return checkA == FOOTER_BROKEN || checkB == FOOTER_BROKEN ? SAVE_LOAD_BROKEN : SAVE_LOAD_NONE;
  }
  // With one valid footer, its CRC table and footer are laid over the other image, so both
  // candidates are judged by the valid table.
  if (validA && !validB) {
    SetStatus(s, s->table->count, 2);
    SetStatus(s, s->table->count + 1, 2);
    std::memcpy(b + CrcTableOffset(s), a + CrcTableOffset(s), tail);
  } else if (validB && !validA) {
    SetStatus(s, s->table->count, 1);
    SetStatus(s, s->table->count + 1, 1);
    std::memcpy(a + CrcTableOffset(s), b + CrcTableOffset(s), tail);
  }
  // The newer footer first; a count of 0 is newer than 0xFFFFFFFF (the
  // wrap), whichever copy holds it.
  bool wrapA = countA == 0 && countB == 0xFFFFFFFFu, wrapB = countB == 0 && countA == 0xFFFFFFFFu;
  // Counts 7 and 6, or equal counts, put copy 1 first. With 0xFFFFFFFF in copy 1 and 0 in copy 2,
  // wrapB overrules the plain comparison and copy 2 leads.
  bool aFirst = validA && (!validB || wrapA || (countB <= countA && !wrapB));
  u32 order[2] = {aFirst ? 1u : 2u, aFirst ? 2u : 1u};
  u32 taken = 0;
  // The second candidate is tried only when the first has a block that neither image can supply.
  for (u32 candidate : order)
    if (TryCandidate(s, a, b, candidate)) {
      taken = candidate;
      break;
    }
  if (taken) {
    const u8 *own = taken == 1 ? a : b;
    // The buffer is copy 1's image, so the winning table and footer, and below the blocks copy 1
    // has stale, are brought over from copy 2.
    if (taken == 2) std::memcpy(a + CrcTableOffset(s), b + CrcTableOffset(s), tail);
    for (u32 i = 0; i < s->table->count; i++)
      if (GetStatus(s, i) == 1) {
        const SaveTableEntry &e = s->table->entries[i];
        std::memcpy(a + e.offset, b + e.offset, e.size + SAVE_BLOCK_FOOTER_SIZE);
      }
    s->saveCount = Get32(own + FooterOffset(s));
    // The newest copy damaged, or a copy's footer broken: loaded from the
    // other copy.
    bool damaged = taken != order[0] || checkA == FOOTER_BROKEN || checkB == FOOTER_BROKEN;
    result = damaged ? SAVE_LOAD_SECOND : SAVE_LOAD_OK;
  } else {
    SetAllStatus(s, 1);
  }
  QJL_HeapFree(b);
  return result;
}

static u32 Load(SaveData *s, HeapID heap, const u32 *expected) {
  if (!Sys()->deviceFound) return SAVE_LOAD_NO_DEVICE;
  u32 r = s->copy1 == s->copy2 ? SaveData_LoadSingle(s, expected) : SaveData_LoadWithBackup(s, heap, expected);
  if (r == SAVE_LOAD_OK || r == SAVE_LOAD_SECOND) s->present = 1;
  return r;
}

u32 SaveData_Load(SaveData *save, HeapID heap) { return Load(save, heap, nullptr); }
u32 SaveData_LoadWithCount(SaveData *save, HeapID heap, u32 expected) { return Load(save, heap, &expected); }

// ---------------------------------------------------------------- saving

static void BumpCounter(SaveData *s, u32 i) {
  const SaveTableEntry &e = s->table->entries[i];
  u8 *c = s->buffer + e.offset + e.size;
  // The 16-bit counter may wrap from 65535 to 0, as loading compares counters just for equality.
  Put16(c, (u16)(Get16(c) + 1));
}

// The block's data against copy 1 in pieces of 256 bytes; a piece that
// takes the step's budget past 2048 bytes is the step's last.
static CompareResult SaveData_CompareBlock(SaveData *s, u32 i, bool ignoreBudget) {
  const SaveTableEntry &e = s->table->entries[i];
  // Both at 0 means a new block; otherwise the comparison goes on where the last step stopped.
  if (s->compareRemaining == 0 && s->compareOffset == 0) s->compareRemaining = e.size;
  while (s->compareRemaining) {
    u32 piece = s->compareRemaining < COMPARE_PIECE ? s->compareRemaining : (u32)COMPARE_PIECE;
    // A failed read counts as a difference, so the block is written rather than skipped.
    bool same = BackupSystem_Read(s->copy1 + e.offset + s->compareOffset, s->compareBuffer, piece) &&
                std::memcmp(s->compareBuffer, s->buffer + e.offset + s->compareOffset, piece) == 0;
    s->compareOffset += piece;
    s->compareRemaining -= piece;
    bool over = false;
    if (!ignoreBudget) {
      s->compareBudget += piece;
      // The budget runs on across blocks: eight full pieces reach 2048 and continue, the ninth
      // makes 2304 and ends the step.
      if (s->compareBudget > SAVE_COMPARE_BUDGET) {
        s->compareBudget = 0;
        over = true;
      }
    }
    if (!same) {
      s->compareRemaining = s->compareOffset = 0;
      if (over) s->budgetUsed = 1;
      return COMPARE_DIFFERS;
    }
    // If that piece was also the block's last, the result is still given and budgetUsed tells the
    // caller to stop after it.
    if (over && s->compareRemaining) return COMPARE_INTERRUPTED;
    if (over) s->budgetUsed = 1;
  }
  s->compareOffset = 0;
  return COMPARE_EQUAL;
}

static void StartWrite(SaveData *s, u32 copy, u32 offset, u32 length) {
  Sys()->pendingWrite = BackupSystem_WriteStart(CopyOffset(s, copy) + offset, s->buffer + offset, length);
}

// 0 running, 1 done, 2 failed.
static u32 PollWrite(void) {
  BOOL ok = FALSE;
  if (!BackupSystem_FinishWrite(Sys()->pendingWrite, &ok)) return 0;
  Sys()->pendingWrite = -1;
  return ok ? 1 : 2;
}

// The first pass has already left a complete copy, so a failure in the second pass ends the save
// as done.
static u32 Failed(const SaveData *s) { return s->pass ? SAVE_STEP_DONE : SAVE_STEP_FAILED; }

static u32 SaveData_SaveStepSingle(SaveData *s) {
  const u32 count = s->table->count;
  // Cleared on every call, so the flag is seen only right after the call that ended the first
  // pass.
  s->firstPassDone = 0;
  // A break goes on to the next state within the same call, while a return hands control back
  // between steps.
  for (;;) switch (s->step) {
    case 0:
      s->compareRemaining = s->compareBudget = s->compareOffset = 0;
      s->step = 1;
      break;
    case 1:
      while (s->cursor < count) {
        u32 i = s->cursor;
        if (GetStatus(s, i)) {
          BumpCounter(s, i);
        } else {
          CompareResult r = SaveData_CompareBlock(s, i, false);
          if (r == COMPARE_INTERRUPTED) return SAVE_STEP_CONTINUE;
          if (r == COMPARE_DIFFERS) {
            SetStatus(s, i, 1);
            BumpCounter(s, i);
          }
        }
        s->cursor++;
        if (s->budgetUsed) {
          s->budgetUsed = 0;
          return SAVE_STEP_CONTINUE;
        }
      }
      s->step = 2;
      return SAVE_STEP_CONTINUE;
    case 2:
      // The second pass enters here, past the comparison, so the counters aren't raised twice and
      // both copies get the same one.
      s->cursor = 0;
      s->step = 3;
      break;
    case 3:
      while (s->cursor < count && GetStatus(s, s->cursor) == 0) s->cursor++;
      if (s->cursor >= count) {
        s->cursor = 0;
        s->step = 5;
      } else {
        const SaveTableEntry &e = s->table->entries[s->cursor];
        u16 crc = Crc(s->buffer + e.offset, e.size);
        // The CRC goes behind the block and into the table alike, since loading requires the two
        // to match. The table itself is written after the last block.
        Put16(s->buffer + e.offset + e.size + 2, crc);
        Put16(s->buffer + CrcTableOffset(s) + 2 * s->cursor, crc);
        StartWrite(s, GetStatus(s, s->cursor), e.offset, e.size + SAVE_BLOCK_FOOTER_SIZE);
        s->step = 4;
      }
      return SAVE_STEP_CONTINUE;
    case 4: {
      u32 p = PollWrite();
      if (p == 0) return SAVE_STEP_CONTINUE;
      if (p == 2) return Failed(s);
      s->bytesWritten += s->table->entries[s->cursor].size;
      s->cursor++;
      s->step = 3;
      return SAVE_STEP_CONTINUE;
    }
    case 5:
      if (GetStatus(s, count) == 0) SetStatus(s, count, 1);
      StartWrite(s, GetStatus(s, count), CrcTableOffset(s), s->crcTableSize);
      s->step = 6;
      break;
    case 6: {
      u32 p = PollWrite();
      if (p == 0) return SAVE_STEP_CONTINUE;
      if (p == 2) return Failed(s);
      s->step = 7;
      return SAVE_STEP_CONTINUE;
    }
    case 7: {
      if (GetStatus(s, count + 1) == 0) SetStatus(s, count + 1, 1);
      u8 *f = s->buffer + FooterOffset(s);
      Put32(f, s->saveCount);
      Put32(f + 4, s->dataSize);
      Put32(f + 8, s->magic);
      Put16(f + 14, Crc(s->buffer + CrcTableOffset(s), s->crcTableSize));
      // Covers all but the last byte of the footer. That byte follows as a write of its own in
      // step 9, after the caller has been told SAVE_STEP_HEAD_WRITTEN.
      StartWrite(s, GetStatus(s, count + 1), FooterOffset(s), FOOTER_LAST);
      s->step = 8;
      break;
    }
    case 8: {
      u32 p = PollWrite();
      if (p == 0) return SAVE_STEP_CONTINUE;
      if (p == 2) return Failed(s);
      s->step = 9;
      return SAVE_STEP_HEAD_WRITTEN;
    }
    case 9:
      StartWrite(s, GetStatus(s, count + 1), s->dataSize - 1, 1);
      s->step = 10;
      break;
    case 10: {
      u32 p = PollWrite();
      if (p == 0) return SAVE_STEP_CONTINUE;
      if (p == 2) return Failed(s);
      s->pass++;
      if (s->pass == 1 && s->copy1 != s->copy2) {
        // Turns the statuses round, 1 to 2 and 2 to 1, so the second pass brings the same entries
        // to the other copy; entries at 0 stay out.
        for (u32 k = 0; k < Entries(s); k++)
          if (u32 v = GetStatus(s, k)) SetStatus(s, k, 3 - v);
        s->step = 2;
        s->firstPassDone = 1;
        return SAVE_STEP_CONTINUE;
      }
      // The card now holds what was saved, so the next save can start by comparing against it.
      ClearStatuses(s);
      s->step = 11;
      return SAVE_STEP_DONE;
    }
    default:
      return SAVE_STEP_DONE;
    }
}

static void SaveData_EndSave(SaveData *s, u32 result, bool unblock) {
  // A failed save gives its number back, so the next attempt uses the same count.
  if (result == SAVE_STEP_FAILED) s->saveCount = s->countAtStart;
  else s->present = 1;
  if (unblock) GCTX_HIDUnblockSleep(SLEEP_SAVE);
}

static void SaveData_BeginSave(SaveData *s, bool blockSleep) {
  s->step = 0;
  s->cursor = 0;
  s->pass = 0;
  s->countAtStart = s->saveCount;
  // The new count goes into the footers of this save; countAtStart is kept for a failure or a
  // cancel.
  s->saveCount++;
  s->bytesWritten = 0;
  if (blockSleep) GCTX_HIDBlockSleep(SLEEP_SAVE);
}

void SaveData_SaveStart(SaveData *save) {
  if (Sys()->deviceFound) SaveData_BeginSave(save, true);
}

u32 SaveData_SaveStep(SaveData *save) {
  if (!Sys()->deviceFound) return SAVE_STEP_FAILED;
  u32 r = SaveData_SaveStepSingle(save);
  if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) SaveData_EndSave(save, r, true);
  return r;
}

void SaveData_SaveCancel(SaveData *save) {
  save->saveCount = save->countAtStart;
  cancelCardProcess(Sys()->pendingWrite);
  Sys()->pendingWrite = -1;
  GCTX_HIDUnblockSleep(SLEEP_SAVE);
}

void SaveData_DualSaveStart(SaveData *main, SaveData *extra, u32 *countLocation) {
  main->countLocation = countLocation;
  main->dualStep = extra->dualStep = 0;
  main->extraResult = extra->extraResult = SAVE_STEP_DONE;
}

static bool Ended(u32 r) { return r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED; }

// For an extra save with two copies the order is extra copy, main copy, other extra copy, other
// main copy. While the main save still has the old count, the extra copy with that count is left
// alone; once the main footer is written, the new extra copy matching it is already in place. A
// single-copy extra is finished in the first of these stages.
u32 SaveData_DualSaveStep(SaveData *main, SaveData *extra) {
  if (!Sys()->deviceFound) return SAVE_STEP_FAILED;
  const bool extraTwice = extra->copy1 != extra->copy2;
  switch (main->dualStep) {
  case 0:
    SaveData_BeginSave(extra, true);
    main->dualStep = 1;
    break;
  case 1: {
    u32 r = SaveData_SaveStepSingle(extra);
    if (Ended(r)) {
      SaveData_EndSave(extra, r, true);
      if (r == SAVE_STEP_FAILED) return SAVE_STEP_FAILED;
      main->dualStep = 2;
    } else if (extra->firstPassDone) {
      main->dualStep = 2;
    }
    break;
  }
  case 2:
    // Must come before the main save's first step, as the count lies in the main save's data and
    // has to be compared, checksummed and written with it.
    if (main->countLocation) *main->countLocation = extra->saveCount;
    SaveData_BeginSave(main, false);
    main->dualStep = 3;
    break;
  case 3: {
    u32 r = SaveData_SaveStepSingle(main);
    if (Ended(r)) {
      SaveData_EndSave(main, r, true);
      // When the main save fails here, the extra's new count is taken back as well; the sleep
      // block was already released by the line before.
      if (extraTwice) SaveData_EndSave(extra, SAVE_STEP_FAILED, false);
      return SAVE_STEP_FAILED;
    }
    if (main->firstPassDone) main->dualStep = 4;
    break;
  }
  case 4:
    if (extraTwice && extra->step != 11) {
      u32 r;
      // Runs the extra's whole second pass in one call, so this step can take longer than the
      // others.
      do r = SaveData_SaveStepSingle(extra);
      while (!Ended(r));
      SaveData_EndSave(extra, r, false);
      main->extraResult = (u8)r;
    }
    main->dualStep = 5;
    break;
  case 5: {
    u32 r = SaveData_SaveStepSingle(main);
    if (Ended(r)) {
      SaveData_EndSave(main, r, true);
      return main->extraResult == SAVE_STEP_FAILED ? SAVE_STEP_FAILED : r;
    }
    break;
  }
  default:
    break;
  }
  // A written footer head is reported as plain progress here, so dual callers don't see
  // SAVE_STEP_HEAD_WRITTEN.
  return SAVE_STEP_CONTINUE;
}

void SaveData_GetChangedSize(SaveData *save, u32 *changed, u32 *total) {
  GCTX_HIDBlockSleep(SLEEP_SAVE);
  u32 all = 0, diff = 0;
  for (u32 i = 0; i < save->table->count; i++) {
    u32 size = save->table->entries[i].size;
    all += size;
    if (GetStatus(save, i) != 0) {
      diff += size;
      continue;
    }
    // Starts from the block's beginning, as an interrupted comparison may have left its offsets
    // set.
    save->compareRemaining = save->compareOffset = 0;
    if (SaveData_CompareBlock(save, i, true) == COMPARE_DIFFERS) diff += size;
  }
  *changed = diff;
  *total = all;
  GCTX_HIDUnblockSleep(SLEEP_SAVE);
}

static void SaveData_EraseFooter(SaveData *s, u32 copyOffset, const u8 *ff) {
  BackupSystem_WriteWait(copyOffset + FooterOffset(s), ff, SAVE_FOOTER_SIZE);
}

u32 SaveData_Erase(SaveData *save, HeapID heap) {
  GCTX_HIDBlockSleep(SLEEP_SAVE);
  u8 *ff = (u8 *)QJL_HeapAllocate(heap, ERASE_CHUNK, FALSE, save_data_sFileName, __LINE__);
  MIi_CpuClear32(255, ff, ERASE_CHUNK);
  // Footers go first, so an erase cut short after them already leaves no copy that passes the
  // footer check. Copy 2 loses just its footer; copy 1 is overwritten over its whole area.
  SaveData_EraseFooter(save, save->copy1, ff);
  if (save->copy2 != save->copy1) SaveData_EraseFooter(save, save->copy2, ff);
  // The last chunk stops at the area's end: past it may lie the other copy.
  for (u32 at = 0; at < save->area; at += ERASE_CHUNK)
    BackupSystem_WriteWait(save->copy1 + at, ff, save->area - at < ERASE_CHUNK ? save->area - at : (u32)ERASE_CHUNK);
  QJL_HeapFree(ff);
  initSaveBlkCallbacks(save);
  save->present = 0;
  GCTX_HIDUnblockSleep(SLEEP_SAVE);
  return 1;
}

} // namespace QZ_NS
