// The save image and its step-wise save. A load assembles, block by block,
// whichever copy matches the newest committed CRC array; a save compares
// with the card, writes only what changed and commits each copy by the
// footer's last byte, so an interrupted save always leaves one whole state.
#include "m2/save_data.h"

#include <cstring>

#include "card/card_backup.h"
#include "base/machine_mem.h"
#include "m2/assert.h"
#include "m2/backup.h"
#include "m2/key.h"

namespace QZ_NS {

enum : u8 { SLEEP_SAVE = 1 };
enum : u32 { ERASE_CHUNK = 4096, COMPARE_PIECE = 256 };
enum CompareResult { COMPARE_DIFFERS, COMPARE_EQUAL, COMPARE_UNFINISHED };

// Shared by every save image: it holds the CRC table, the error callbacks and the id of the
// pending write. mainBackupSystemInit has to run before an image is created.
QZ_MACHBSS BackupSystem *svsys;

// ---------------------------------------------------------------- card access

static BOOL CARDi_ReadBackup(u32 offset, void *buffer, u32 length) {
  return CARDi_PortReadBackup(offset, buffer, length);
}
static BOOL CARDi_PortWriteSave(u32 offset, const void *data, u32 length) {
  return CARDi_PortWriteBackup(offset, data, length);
}
static BOOL CARDi_WriteAndVerifyBackup(u32 offset, const void *data, u32 length) {
  return CARDi_PortWriteSave(offset, data, length);
}

BOOL CARD_ReadBackup(u32 offset, void *buffer, u32 size) { return CARDi_ReadBackup(offset, buffer, size); }

void CARD_ReadBackupAsync(u32 offset, void *buffer, u32 size, void (*callback)(void *), void *arg) {
  // The transfer is over before the callback runs, and the callback runs before this returns. The
  // transfer's result is not passed on.
  CARDi_ReadBackup(offset, buffer, size);
  if (callback) callback(arg);
}

void CARD_WriteAndVerifyBackupAsync(u32 offset, const void *data, u32 size, void (*callback)(void *), void *arg) {
  CARDi_WriteAndVerifyBackup(offset, data, size);
  if (callback) callback(arg);
}

// ---------------------------------------------------------------- backup system

void mainBackupSystemInit(HeapID heap, SaveErrorCallback readError, SaveErrorCallback writeError) {
  if (svsys) return;
  svsys = (BackupSystem *)QJL_HeapAlloc(heap, sizeof(BackupSystem), TRUE);
  MATHi_CRC16InitTable(&svsys->crcTable, 0x1021);
  svsys->readError = readError;
  svsys->writeError = writeError;
  svsys->lockId = -1;
  // Loads and saves test this before they use the card; without a device a load gives
  // SAVE_LOAD_NO_DEVICE and a save step SAVE_STEP_FAILED.
  svsys->devicePresent = identifyGameCardBackup() ? 1 : 0;
}

static BackupSystem *Sys(void) {
  if (!svsys) QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "the backup system does not exist");
  return svsys;
}

u16 SaveData_CalcCRC(const void *data, u32 length) { return MATH_CalcCRC16CCITT(&Sys()->crcTable, data, length); }

BOOL BackupSystem_Read(u32 offset, void *buffer, u32 length) {
  return readFlashWaitSuccess(offset, buffer, length, Sys()->readError);
}

BOOL BackupSystem_WriteWait(u32 offset, const void *data, u32 length) {
  return writeFlashWaitSuccess(offset, data, length, Sys()->writeError);
}

s32 BackupSystem_WriteStart(u32 offset, const void *data, u32 length) {
  s32 id = startWriteFlash(offset, data, length, Sys()->writeError);
  Sys()->lockId = gBackupBusy ? id : -1;
  return id;
}

BOOL BackupSystem_FinishWrite(s32 lockId, BOOL *ok) {
  // A write whose probe failed never started: it is over, and failed.
  if (!gBackupBusy) {
    *ok = FALSE;
    Sys()->lockId = -1;
    return TRUE;
  }
  if (!finishBackupGetResult(lockId, ok, Sys()->writeError)) return FALSE;
  Sys()->lockId = -1;
  return TRUE;
}

u32 getLockIDStatus(void) { return svsys && gBackupBusy ? 1 : 0; }

// ---------------------------------------------------------------- table

SaveTable *SaveData_InitTable(HeapID heap, const SaveBlockDef *defs, u32 count, u32 area, u32 footerSize,
                              u32 trailerSize, u32 crcArraySize) {
  SaveTable *t = (SaveTable *)QJL_HeapAlloc(heap, sizeof(SaveTable), TRUE);
  t->defs = defs;
  t->count = count;
  t->footerSize = footerSize;
  t->area = area;
  t->crcArraySize = crcArraySize;
  t->entries = (SaveTableEntry *)QJL_HeapAlloc(heap, count * sizeof(SaveTableEntry), TRUE);
  u32 at = 0;
  for (u32 i = 0; i < count; i++) {
    if (defs[i].id != i) QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "a save block's id is not its index");
    t->entries[i].id = i;
    t->entries[i].size = (defs[i].GetSize() + 3) & ~3u;
    t->entries[i].offset = at;
    // Each block and its trailer fill whole 256 byte slots. With a 4 byte trailer a block of 252
    // bytes takes 256, one of 256 takes 512.
    at += (t->entries[i].size + trailerSize + 255) & ~255u;
  }
  // The CRC array follows the last slot and the footer comes last; CrcArrayOffset and FooterOffset
  // count back from this size.
  t->used = footerSize + at + crcArraySize;
  if (t->used > area) QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "the save image is larger than its area");
  return t;
}

static const SaveTableEntry &Entry(const SaveTable *t, u32 i) {
  if (i >= t->count) QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "a save block past the table");
  return t->entries[i];
}

u32 getStartOffsetOfSaveBlockDataInSave(const SaveTable *table, u32 index) { return Entry(table, index).offset; }
u32 getSizeOfSaveBlockData(const SaveTable *table, u32 index) { return Entry(table, index).size; }
// Gives the number of blocks, not bytes; GetSaveDataSize gives the bytes.
u32 getSaveSize(const SaveTable *table) { return table->count; }
u32 GetSaveDataSize(const SaveTable *table) { return table->used; }

void runSaveBlkInitializers(u8 *buffer, const SaveTable *table) {
  for (u32 i = 0; i < table->count; i++) {
    u8 *block = buffer + table->entries[i].offset;
    // Only the data is cleared. The trailer behind it, with the block's write counter, survives
    // unless the caller clears the whole buffer.
    std::memset(block, 0, table->entries[i].size);
    if (table->defs[i].Init) table->defs[i].Init(block);
  }
}

void freeIntermediateSaveDataBlocks(SaveTable *table) {
  QJL_HeapFree(table->entries);
  QJL_HeapFree(table);
}

// ---------------------------------------------------------------- status map

static u32 GetStatus(const SaveData *s, u32 k) { return (s->statusMap[k / 16] >> (2 * (k % 16))) & 3; }

// Two bits per entry, sixteen to a word: entry 17 sits in word 1 at bits 2 and 3. Status 0 means
// nothing is known to need writing, 1 that the entry is due in copy 1, 2 that it is due in copy 2.
static void SetStatus(SaveData *s, u32 k, u32 v) {
  u32 &w = s->statusMap[k / 16];
  w = (w & ~(3u << (2 * (k % 16)))) | ((v & 3) << (2 * (k % 16)));
}

// The two past the blocks stand for the CRC array (count) and the footer (count + 1), which can be
// due in another copy than the blocks.
static u32 Entries(const SaveData *s) { return s->table->count + 2; }

static void SetAllStatus(SaveData *s, u32 v) {
  for (u32 k = 0; k < Entries(s); k++) SetStatus(s, k, v);
}

static u32 CrcArrayOffset(const SaveData *s) { return s->used - s->crcArraySize - SAVE_FOOTER_SIZE; }
static u32 FooterOffset(const SaveData *s) { return s->used - SAVE_FOOTER_SIZE; }
static u32 CopyBase(const SaveData *s, u32 status) { return status == 2 ? s->copy2 : s->copy1; }

static u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
static void Put16(u8 *p, u16 v) {
  p[0] = (u8)v;
  p[1] = (u8)(v >> 8);
}
static u32 Get32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
static void Put32(u8 *p, u32 v) {
  for (int i = 0; i < 4; i++) p[i] = (u8)(v >> (8 * i));
}

// ---------------------------------------------------------------- object

void initSaveBlkCallbacks(SaveData *save) {
  runSaveBlkInitializers(save->buffer, save->table);
  // With every entry at 1 the next save compares nothing and writes the whole image, copy 1 first.
  SetAllStatus(save, 1);
}

SaveData *SaveData_Init(const SaveImageDesc *desc, HeapID heap, void *buffer, u32 bufferSize, u32 initMode) {
  Sys();
  if (buffer && bufferSize < desc->area)
    QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "the save buffer is smaller than the area");
  SaveData *s = (SaveData *)QJL_HeapAlloc(heap, sizeof(SaveData), TRUE);
  s->heap = heap;
  s->copy1 = desc->copy1;
  s->copy2 = desc->copy2;
  s->area = desc->area;
  s->magic = desc->magic;
  // Two bytes per block, rounded up to a multiple of 4: 3 blocks give 8 bytes, 4 blocks also 8.
  s->crcArraySize = desc->count * 2 + (desc->count & 1 ? 2 : 0);
  u32 n = desc->count + 2;
  s->statusMapSize = n / 16 * 4 + (n % 16 ? 4 : 0);
  s->statusMap = (u32 *)QJL_HeapAlloc(heap, s->statusMapSize, TRUE);
  s->table = SaveData_InitTable(heap, desc->table, desc->count, desc->area, SAVE_FOOTER_SIZE, SAVE_TRAILER_SIZE,
                                s->crcArraySize);
  s->used = s->table->used;
  // Past an ignored assertion the image still fits its buffer.
  if (s->used > s->area) s->area = s->used;
  // A caller's buffer is used only when it holds the whole area, and it stays the caller's.
  // Otherwise one is allocated and ownBuffer makes freeSaveBlocks release it, so callers should
  // reach the data through SaveData_GetBlockPtr.
  if (buffer && bufferSize >= s->area) {
    s->buffer = (u8 *)buffer;
  } else {
    s->buffer = (u8 *)QJL_HeapAlloc(heap, s->area, TRUE);
    s->ownBuffer = 1;
  }
  s->lockId = -1;
  s->extraResult = SAVE_STEP_DONE;
  if (initMode == 1) {
    std::memset(s->buffer, 0, s->area);
    runSaveBlkInitializers(s->buffer, s->table);
  }
  SetAllStatus(s, 1);
  return s;
}

SaveData *SaveData_InitMain(const SaveImageDesc *desc, HeapID heap) {
  return SaveData_Init(desc, heap, nullptr, 0, 1);
}

SaveData *SaveData_InitWithBuffer(const SaveImageDesc *desc, HeapID heap, void *buffer, u32 bufferSize,
                                  u32 initMode) {
  return SaveData_Init(desc, heap, buffer, bufferSize, initMode);
}

void freeSaveBlocks(SaveData *save) {
  if (!save) return;
  freeIntermediateSaveDataBlocks(save->table);
  QJL_HeapFree(save->statusMap);
  if (save->ownBuffer) QJL_HeapFree(save->buffer);
  QJL_HeapFree(save);
}

void *SaveData_GetData(SaveData *save, u32 *used) {
  if (used) *used = save->used;
  return save->buffer;
}

void *SaveData_GetBlockPtr(SaveData *save, u32 index) {
  return save->buffer + getStartOffsetOfSaveBlockDataInSave(save->table, index);
}

u32 SaveData_GetBytesWritten(SaveData *save) { return save->bytesWritten; }

BOOL SaveData_ReadBlockFromCard(SaveData *save, u32 index, u32 copy, void *buffer, u32 length) {
  const SaveTableEntry &e = Entry(save->table, index);
  // Never past the block's slot.
  if (length > e.size + SAVE_TRAILER_SIZE) length = e.size + SAVE_TRAILER_SIZE;
  return BackupSystem_Read((copy ? save->copy2 : save->copy1) + e.offset, buffer, length);
}

// ---------------------------------------------------------------- load

// 0 good, 1 right footer but a wrong array checksum, 2 foreign or absent.
static u32 CheckFooter(const SaveData *s, const u8 *copy, BOOL withCount, u32 expected, u32 *counter) {
  // The footer holds the counter at 0, the used size at 4, the magic at 8 and the CRC of the CRC
  // array at 14. A copy whose commit byte was never written has the right size and magic but fails
  // on the CRC, giving 1.
  const u8 *f = copy + FooterOffset(s);
  *counter = Get32(f);
  if (Get32(f + 4) != s->used || Get32(f + 8) != s->magic) return 2;
  // For an extra image the counter must equal the one stored in the main image, so an extra copy
  // that belongs to another main save is treated as foreign.
  if (withCount && *counter != expected) return 2;
  if (Get16(f + 14) != SaveData_CalcCRC(copy + CrcArrayOffset(s), s->crcArraySize)) return 1;
  return 0;
}

struct Trailer {
  u16 counter;
  u16 crc;
};

static Trailer TrailerOf(const SaveData *s, const u8 *copy, u32 i) {
  const SaveTableEntry &e = s->table->entries[i];
  return {Get16(copy + e.offset + e.size), Get16(copy + e.offset + e.size + 2)};
}

static u16 DataCrc(const SaveData *s, const u8 *copy, u32 i) {
  const SaveTableEntry &e = s->table->entries[i];
  return SaveData_CalcCRC(copy + e.offset, e.size);
}

// Checks every block against the candidate's CRC array, setting the
// statuses of the blocks one copy lacks.
static BOOL TryCandidate(SaveData *s, const u8 *c1, const u8 *c2, u32 cand) {
  const u8 *own = cand == 1 ? c1 : c2;
  const u8 *array = own + CrcArrayOffset(s);
  for (u32 i = 0; i < s->table->count; i++) {
    u16 a = Get16(array + 2 * i);
    Trailer t1 = TrailerOf(s, c1, i), t2 = TrailerOf(s, c2, i);
    u16 ownCounter = cand == 1 ? t1.counter : t2.counter;
    u32 st = 0;
    SetStatus(s, i, 0);
    // A usable copy needs its trailer CRC to equal the array entry and its data to give that CRC.
    // If neither trailer agrees, the state cannot be assembled and the data need not be summed.
    if (t1.crc != a && t2.crc != a) return FALSE;
    if (t1.crc != a || t1.crc != DataCrc(s, c1, i)) st = 1;
    if (t2.crc != a || t2.crc != DataCrc(s, c2, i)) {
      if (st == 1) return FALSE;
      st = 2;
    }
    // Both copies pass on CRC, so the write counters decide. With candidate 2 and counters 7 and
    // 8, copy 1 is taken as lacking the block and gets status 1.
    if (st == 0) {
      if (t1.counter != ownCounter) st = 1;
      if (t2.counter != ownCounter) {
        if (st == 1) return FALSE;
        st = 2;
      }
    }
    SetStatus(s, i, st);
  }
  // The array and footer are due in the copy that is not the candidate. The next save thus
  // overwrites the other one first and leaves the accepted footer standing until the new one is
  // committed.
  SetStatus(s, s->table->count, cand == 1 ? 2 : 1);
  SetStatus(s, s->table->count + 1, cand == 1 ? 2 : 1);
  return TRUE;
}

static u32 LoadDual(SaveData *s, HeapID heap, BOOL withCount, u32 expected) {
  std::memset(s->statusMap, 0, s->statusMapSize);
  u8 *c1 = s->buffer;
  u8 *c2 = (u8 *)QJL_HeapAlloc(heap, s->used, TRUE);
  BackupSystem_Read(s->copy1, c1, s->used);
  BackupSystem_Read(s->copy2, c2, s->used);
  u32 n1 = 0, n2 = 0;
  u32 k1 = CheckFooter(s, c1, withCount, expected, &n1);
  u32 k2 = CheckFooter(s, c2, withCount, expected, &n2);
  u32 tail = s->crcArraySize + SAVE_FOOTER_SIZE;
  if (k1 && k2) {
    SetAllStatus(s, 1);
    QJL_HeapFree(c2);
    return k1 == 1 || k2 == 1 ? SAVE_LOAD_BROKEN : SAVE_LOAD_NONE;
  }
  // With one footer bad, the good array and footer are copied over it in memory, so that both
  // candidates below are checked against the same good array.
  if (k1) {
    SetStatus(s, s->table->count, 1);
    SetStatus(s, s->table->count + 1, 1);
    std::memcpy(c1 + CrcArrayOffset(s), c2 + CrcArrayOffset(s), tail);
  } else if (k2) {
    SetStatus(s, s->table->count, 2);
    SetStatus(s, s->table->count + 1, 2);
    std::memcpy(c2 + CrcArrayOffset(s), c1 + CrcArrayOffset(s), tail);
  }
  // The higher counter is newer and is tried first: 7 and 8 start with copy 2, equal counters with
  // copy 1. A pair of 0 and 0xFFFFFFFF starts with copy 1, whose counter has wrapped.
  BOOL secondFirst = k1 != 0 || (k2 == 0 && n1 < n2 && !(n1 == 0 && n2 == 0xFFFFFFFF));
  u32 order[2] = {secondFirst ? 2u : 1u, secondFirst ? 1u : 2u};
  u32 accepted = 0;
  // If the newer state cannot be put together, the older one is tried before the image is called
  // broken.
  for (u32 cand : order)
    if (TryCandidate(s, c1, c2, cand)) {
      accepted = cand;
      break;
    }
  if (!accepted) {
    SetAllStatus(s, 1);
    QJL_HeapFree(c2);
    return SAVE_LOAD_BROKEN;
  }
  const u8 *own = accepted == 1 ? c1 : c2;
  if (accepted == 2) std::memcpy(c1 + CrcArrayOffset(s), c2 + CrcArrayOffset(s), tail);
  // The buffer is copy 1, so only blocks that copy 1 lacks are brought over, trailers included.
  // The statuses stay set and the next save repairs the card.
  for (u32 i = 0; i < s->table->count; i++)
    if (GetStatus(s, i) == 1) {
      const SaveTableEntry &e = s->table->entries[i];
      std::memcpy(c1 + e.offset, c2 + e.offset, e.size + SAVE_TRAILER_SIZE);
    }
  // The pointer may lead into c2, so the counter is read before that buffer is freed.
  s->saveCounter = Get32(own + FooterOffset(s));
  QJL_HeapFree(c2);
  s->loaded = 1;
  return SAVE_LOAD_OK;
}

static u32 LoadSingle(SaveData *s, BOOL withCount, u32 expected) {
  std::memset(s->statusMap, 0, s->statusMapSize);
  BackupSystem_Read(s->copy1, s->buffer, s->used);
  u32 n = 0;
  u32 k = CheckFooter(s, s->buffer, withCount, expected, &n);
  if (k) {
    SetAllStatus(s, 1);
    return k == 1 ? SAVE_LOAD_BROKEN : SAVE_LOAD_NONE;
  }
  const u8 *array = s->buffer + CrcArrayOffset(s);
  for (u32 i = 0; i < s->table->count; i++) {
    Trailer t = TrailerOf(s, s->buffer, i);
    if (t.crc != Get16(array + 2 * i) || t.crc != DataCrc(s, s->buffer, i)) {
      SetAllStatus(s, 1);
      return SAVE_LOAD_BROKEN;
    }
  }
  SetStatus(s, s->table->count, 1);
  SetStatus(s, s->table->count + 1, 1);
  s->saveCounter = n;
  s->loaded = 1;
  return SAVE_LOAD_OK;
}

static u32 LoadImage(SaveData *s, HeapID heap, BOOL withCount, u32 expected) {
  if (!Sys()->devicePresent) return SAVE_LOAD_NO_DEVICE;
  return s->copy1 != s->copy2 ? LoadDual(s, heap, withCount, expected) : LoadSingle(s, withCount, expected);
}

u32 SaveData_Load(SaveData *save, HeapID heap) { return LoadImage(save, heap, FALSE, 0); }

u32 SaveData_LoadWithCount(SaveData *save, HeapID heap, u32 expected) {
  return LoadImage(save, heap, TRUE, expected);
}

// ---------------------------------------------------------------- save

static void BumpCounter(SaveData *s, u32 i) {
  const SaveTableEntry &e = s->table->entries[i];
  u8 *t = s->buffer + e.offset + e.size;
  // Raised once per save, in step 1, so both copies receive the same value. It wraps from 0xFFFF
  // to 0; TryCandidate tests only for equality.
  Put16(t, (u16)(Get16(t) + 1));
}

// Compares the block at the step index with copy 1 on the card, at most a
// budget's worth of pieces; `out` tells that the budget ran out.
static CompareResult CompareBlock(SaveData *s, u32 i, BOOL *out) {
  const SaveTableEntry &e = s->table->entries[i];
  if (s->compareRest == 0 && s->comparePos == 0) s->compareRest = e.size;
  *out = FALSE;
  while (s->compareRest) {
    u32 piece = s->compareRest < COMPARE_PIECE ? s->compareRest : (u32)COMPARE_PIECE;
    BOOL ok = BackupSystem_Read(s->copy1 + e.offset + s->comparePos, s->readBuffer, piece);
    // A failed read counts as a difference, so the block is written.
    BOOL same = ok && std::memcmp(s->readBuffer, s->buffer + e.offset + s->comparePos, piece) == 0;
    s->comparePos += piece;
    s->compareRest -= piece;
    // The budget runs on across blocks: many small equal blocks use it up like one large one.
    s->compareBudget += piece;
    if (s->compareBudget >= SAVE_COMPARE_BUDGET) {
      s->compareBudget = 0;
      *out = TRUE;
    }
    if (!same) {
      s->compareRest = s->comparePos = 0;
      return COMPARE_DIFFERS;
    }
    if (*out && s->compareRest) return COMPARE_UNFINISHED;
  }
  s->comparePos = 0;
  return COMPARE_EQUAL;
}

static u32 StartWrite(SaveData *s, u32 status, u32 offset, u32 length) {
  s->lockId = BackupSystem_WriteStart(CopyBase(s, status) + offset, s->buffer + offset, length);
  return 0;
}

// 0 not finished, 1 done, 2 failed.
static u32 PollWrite(SaveData *s) {
  BOOL ok = FALSE;
  if (!BackupSystem_FinishWrite(s->lockId, &ok)) return 0;
  s->lockId = -1;
  return ok ? 1 : 2;
}

// Once one copy is committed the new state is whole on the card, so a failure in the second copy
// still ends as done.
static u32 Failed(const SaveData *s) { return s->copiesDone ? SAVE_STEP_DONE : SAVE_STEP_FAILED; }

// A state machine: return hands control back to the caller between pieces of work, break goes
// straight to the next step. Steps 0 and 1 find the changed blocks, 3 and 4 write them, 5 and 6
// the CRC array, 7 and 8 the footer head, 9 and 10 the commit byte. Then 2 to 10 run again for the
// other copy, if there is one.
static u32 StepRaw(SaveData *s) {
  const u32 count = s->table->count;
  // Set only in the call that commits the first copy, so SaveData_DualSaveStep has to look at it
  // right after each call.
  s->firstCommitted = 0;
  for (;;) switch (s->step) {
    case 0:
      s->compareRest = s->compareBudget = s->comparePos = 0;
      s->step = 1;
      break;
    case 1:
      while (s->stepIndex < count) {
        u32 i = s->stepIndex;
        BOOL out = FALSE;
        if (GetStatus(s, i)) {
          BumpCounter(s, i);
        } else {
          CompareResult r = CompareBlock(s, i, &out);
          if (r == COMPARE_UNFINISHED) return SAVE_STEP_CONTINUE;
          if (r == COMPARE_DIFFERS) {
            // Both copies held the old block, so either may be overwritten first. The other keeps
            // the old version, and the CRC array tells a load which of the two belongs to which
            // state.
            SetStatus(s, i, 1);
            BumpCounter(s, i);
          }
        }
        s->stepIndex++;
        if (out) return SAVE_STEP_CONTINUE;
      }
      s->step = 2;
      return SAVE_STEP_CONTINUE;
    case 2:
      s->stepIndex = 0;
      s->step = 3;
      break;
    case 3:
      while (s->stepIndex < count && GetStatus(s, s->stepIndex) == 0) s->stepIndex++;
      if (s->stepIndex >= count) {
        s->stepIndex = 0;
        s->step = 5;
        return SAVE_STEP_CONTINUE;
      } else {
        const SaveTableEntry &e = s->table->entries[s->stepIndex];
        u16 crc = SaveData_CalcCRC(s->buffer + e.offset, e.size);
        Put16(s->buffer + e.offset + e.size + 2, crc);
        Put16(s->buffer + CrcArrayOffset(s) + 2 * s->stepIndex, crc);
        StartWrite(s, GetStatus(s, s->stepIndex), e.offset, e.size + SAVE_TRAILER_SIZE);
        s->step = 4;
        return SAVE_STEP_CONTINUE;
      }
    case 4: {
      u32 p = PollWrite(s);
      if (p == 0) return SAVE_STEP_CONTINUE;
      if (p == 2) return Failed(s);
      // Counts data without trailers, and both passes: a 512 byte block adds 1024 in an image with
      // two copies.
      s->bytesWritten += s->table->entries[s->stepIndex].size;
      s->stepIndex++;
      s->step = 3;
      return SAVE_STEP_CONTINUE;
    }
    case 5:
      // The array and footer are written in every save, also when no block changed; with nothing
      // marked, copy 1 comes first.
      if (GetStatus(s, count) == 0) SetStatus(s, count, 1);
      StartWrite(s, GetStatus(s, count), CrcArrayOffset(s), s->crcArraySize);
      s->step = 6;
      break;
    case 6: {
      u32 p = PollWrite(s);
      if (p == 0) return SAVE_STEP_CONTINUE;
      if (p == 2) return Failed(s);
      s->step = 7;
      return SAVE_STEP_CONTINUE;
    }
    case 7: {
      if (GetStatus(s, count + 1) == 0) SetStatus(s, count + 1, 1);
      u8 *f = s->buffer + FooterOffset(s);
      Put32(f, s->saveCounter);
      Put32(f + 4, s->used);
      Put32(f + 8, s->magic);
      Put16(f + 14, SaveData_CalcCRC(s->buffer + CrcArrayOffset(s), s->crcArraySize));
      // The head carries a commit byte that cannot match: the byte the card
      // still holds there may by chance be the right one, which would commit
      // the copy before the commit step (a linked save cancelled after the
      // head would then still land). The read buffer is idle until the commit.
      std::memcpy(s->readBuffer, f, SAVE_FOOTER_SIZE);
      s->readBuffer[SAVE_FOOTER_SIZE - 1] = (u8)~f[SAVE_FOOTER_SIZE - 1];
      s->lockId = BackupSystem_WriteStart(CopyBase(s, GetStatus(s, count + 1)) + FooterOffset(s), s->readBuffer,
                                          SAVE_FOOTER_SIZE);
      s->step = 8;
      break;
    }
    case 8: {
      u32 p = PollWrite(s);
      if (p == 0) return SAVE_STEP_CONTINUE;
      if (p == 2) return Failed(s);
      s->step = 9;
      // The caller gets a stop here: in the first pass the save can still be cancelled with the
      // old state intact, until the next step writes the last byte.
      return SAVE_STEP_HEAD_WRITTEN;
    }
    case 9:
      // This one byte makes the footer CRC right and so commits the copy. The image buffer holds
      // the true value; only readBuffer held the inverted one.
      StartWrite(s, GetStatus(s, count + 1), s->used - 1, 1);
      s->step = 10;
      break;
    case 10: {
      u32 p = PollWrite(s);
      if (p == 0) return SAVE_STEP_CONTINUE;
      if (p == 2) return Failed(s);
      s->copiesDone++;
      if (s->copiesDone == 1 && s->copy1 != s->copy2) {
        for (u32 k = 0; k < Entries(s); k++) {
          u32 v = GetStatus(s, k);
          // Turns 1 into 2 and 2 into 1, so what went to one copy now goes to the other; 0 stays
          // and is skipped. Going back to step 2 and not 0 keeps the block counters and the list
          // of changed blocks.
          if (v) SetStatus(s, k, 3 - v);
        }
        s->step = 2;
        s->firstCommitted = 1;
        return SAVE_STEP_CONTINUE;
      }
      std::memset(s->statusMap, 0, s->statusMapSize);
      s->step = 11;
      return SAVE_STEP_DONE;
    }
    default:
      return SAVE_STEP_DONE;
    }
}

static void SaveEnd(SaveData *s, u32 result, BOOL unblock) {
  // A failed save gives back the old counter, so that the next attempt uses the same number.
  if (result == SAVE_STEP_FAILED) s->saveCounter = s->savedCounter;
  else s->loaded = 1;
  if (unblock) GCTX_HIDUnblockSleep(SLEEP_SAVE);
}

static void Begin(SaveData *s, BOOL block) {
  s->savedCounter = s->saveCounter;
  s->saveCounter++;
  s->step = 0;
  s->stepIndex = 0;
  s->copiesDone = 0;
  s->bytesWritten = 0;
  if (block) GCTX_HIDBlockSleep(SLEEP_SAVE);
}

void SaveData_SaveStart(SaveData *save) {
  if (Sys()->devicePresent) Begin(save, TRUE);
}

u32 SaveData_SaveStep(SaveData *save) {
  if (!Sys()->devicePresent) return SAVE_STEP_FAILED;
  u32 r = StepRaw(save);
  if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) SaveEnd(save, r, TRUE);
  return r;
}

void SaveData_SaveCancel(SaveData *save) {
  if (save->lockId >= 0) {
    cancelCardProcess(save->lockId);
    save->lockId = -1;
    Sys()->lockId = -1;
  }
  // The status map is not undone, so blocks already found changed stay marked for the next save.
  save->saveCounter = save->savedCounter;
  GCTX_HIDUnblockSleep(SLEEP_SAVE);
}

void SaveData_DualSaveStart(SaveData *main, SaveData *extra, u32 *counterSlot) {
  main->extraCounterSlot = counterSlot;
  main->dualStep = extra->dualStep = 0;
  main->extraResult = extra->extraResult = SAVE_STEP_DONE;
}

u32 SaveData_DualSaveStep(SaveData *main, SaveData *extra) {
  if (!Sys()->devicePresent) return SAVE_STEP_FAILED;
  const BOOL extraTwo = extra->copy1 != extra->copy2;
  // The order keeps main and a two-copy extra image in agreement. Say main on the card names extra
  // count 5: the extra image commits 6 in one copy, main then commits with 6, and only after that
  // is the extra's other copy, still at 5, overwritten. A stop in between leaves the extra copy
  // that the current main asks for.
  switch (main->dualStep) {
  case 0:
    Begin(extra, TRUE);
    main->dualStep = 1;
    break;
  case 1: {
    u32 r = StepRaw(extra);
    if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) {
      SaveEnd(extra, r, TRUE);
      if (r == SAVE_STEP_FAILED) return SAVE_STEP_FAILED;
      main->dualStep = 2;
    } else if (extra->firstCommitted) {
      main->dualStep = 2;
    }
    break;
  }
  case 2:
    // Stored before main is compared, so that the block holding the counter is found changed and
    // written.
    if (main->extraCounterSlot) *main->extraCounterSlot = extra->saveCounter;
    // Sleep is not blocked again: with a two-copy extra image the block from step 0 still holds,
    // and main's SaveEnd lifts it.
    Begin(main, FALSE);
    main->dualStep = 3;
    break;
  case 3: {
    u32 r = StepRaw(main);
    if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) {
      SaveEnd(main, r, TRUE);
      // Main did not commit the new counter, so the extra image goes back to its old one too.
      if (extraTwo) SaveEnd(extra, SAVE_STEP_FAILED, FALSE);
      return SAVE_STEP_FAILED;
    }
    if (main->firstCommitted) main->dualStep = 4;
    break;
  }
  case 4:
    if (extraTwo && extra->step != 11) {
      u32 r;
      // Runs to the end within one call, so this call lasts as long as the rest of the extra
      // image's second copy takes.
      do r = StepRaw(extra);
      while (r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED);
      SaveEnd(extra, r, FALSE);
      main->extraResult = (u8)r;
    }
    main->dualStep = 5;
    break;
  case 5: {
    u32 r = StepRaw(main);
    if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) {
      SaveEnd(main, r, TRUE);
      return main->extraResult == SAVE_STEP_FAILED ? SAVE_STEP_FAILED : r;
    }
    break;
  }
  default:
    break;
  }
  return SAVE_STEP_CONTINUE;
}

void SaveData_GetChangedSize(SaveData *save, u32 *changed, u32 *total) {
  GCTX_HIDBlockSleep(SLEEP_SAVE);
  u32 all = 0, diff = 0;
  for (u32 i = 0; i < save->table->count; i++) {
    const SaveTableEntry &e = save->table->entries[i];
    all += e.size;
    BOOL differs = GetStatus(save, i) != 0;
    for (u32 at = 0; !differs && at < e.size; at += COMPARE_PIECE) {
      u32 piece = e.size - at < COMPARE_PIECE ? e.size - at : (u32)COMPARE_PIECE;
      // One differing or unreadable piece marks the whole block: a change of one byte in a 1000
      // byte block adds 1000. The inner loop then stops.
      differs = !BackupSystem_Read(save->copy1 + e.offset + at, save->readBuffer, piece) ||
                std::memcmp(save->readBuffer, save->buffer + e.offset + at, piece) != 0;
    }
    if (differs) diff += e.size;
  }
  *changed = diff;
  *total = all;
  GCTX_HIDUnblockSleep(SLEEP_SAVE);
}

// 1 when every write went through; a failed one does not stop the rest.
u32 SaveData_Erase(SaveData *save, HeapID heap) {
  GCTX_HIDBlockSleep(SLEEP_SAVE);
  u8 *ff = (u8 *)QJL_HeapAlloc(heap, ERASE_CHUNK, FALSE);
  std::memset(ff, CARD_BACKUP_ERASED, ERASE_CHUNK);
  // The footers go before the data, so that an erase interrupted among the blocks leaves no copy
  // that a load accepts.
  BOOL ok = BackupSystem_WriteWait(save->copy1 + FooterOffset(save), ff, SAVE_FOOTER_SIZE);
  if (save->copy1 != save->copy2)
    ok = BackupSystem_WriteWait(save->copy2 + FooterOffset(save), ff, SAVE_FOOTER_SIZE) && ok;
  for (u32 at = 0; at < save->area; at += ERASE_CHUNK) {
    u32 n = save->area - at < ERASE_CHUNK ? save->area - at : (u32)ERASE_CHUNK;
    ok = BackupSystem_WriteWait(save->copy1 + at, ff, n) && ok;
  }
  QJL_HeapFree(ff);
  initSaveBlkCallbacks(save);
  save->loaded = 0;
  GCTX_HIDUnblockSleep(SLEEP_SAVE);
  return ok ? 1 : 0;
}

} // namespace QZ_NS
