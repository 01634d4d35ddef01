// The extra chunks: the rows checked once, the unkeyed reads and writes of
// chunk 0, the keyed ones of chunks 1-5 and their check at load.
#include "e/extra_chunks.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "os/os_reset.h"

#include "e/heap.h"
#include "e/main.h"
#include "e/math_util.h"
#include "e/rom_table.h"
#include "e/save_data.h"
#include "e/save_flash.h"
#include "e/save_misc.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Keeps each chunk of save data in two flash copies, so that one can survive a write that goes
// wrong. Every copy ends in a footer with magic, size, id, save number and CRC, made by
// CreateChunkFooter and tested by ValidateChunk. The unkeyed path picks the copy with the newer
// save number. The keyed path writes one copy at a time and matches the key in its first word
// against the record in SaveMisc, which also names the current copy. Read functions return heap
// buffers for the caller to free.
enum : u32 { HEAP_TEMP = 3, SLEEP_SAVE = 1, HALL_OF_FAME = 0, BATTLE_HALL = 1, FIRST_RECORDING = 2, RECORDINGS = 4 };

// Rounds up with the footer counted in: a payload that fills a sector exactly needs two.
u32 SectorsOf(u32 payloadSize) {
  return (payloadSize + EXTRA_CHUNK_FOOTER_SIZE + SAVE_SECTOR_SIZE - 1) / SAVE_SECTOR_SIZE;
}

const ExtraSaveChunkHeader *Row(u32 chunk, BOOL keyed) {
  // The id must equal the index, because the id goes into the footers. Chunk 0 has no key and is
  // refused on the keyed path, while the unkeyed path takes all chunks, which Save_WipeExtraChunks
  // relies on.
  if (chunk >= EXTRA_CHUNKS || gExtraSaveChunkHeaders[chunk].id != chunk || (keyed && chunk == HALL_OF_FAME)) {
    QJX_AssertFail();
    return nullptr;
  }
  return &gExtraSaveChunkHeaders[chunk];
}

// The second copy lies at the same place in the next half. ExtraChunks_CheckTable keeps every row
// inside the first half, so the two never meet.
u32 CopyOffset(const ExtraSaveChunkHeader *row, u32 copy) {
  return (row->sector + copy * EXTRA_CHUNK_HALF_SECTORS) * SAVE_SECTOR_SIZE;
}

// A copy into the buffer: erased bytes behind a short read, so nothing
// stale passes.
BOOL ReadCopy(SaveData *save, const ExtraSaveChunkHeader *row, u32 copy, u8 *buffer, u32 size) {
  std::memset(buffer, 0xFF, size + EXTRA_CHUNK_FOOTER_SIZE);
  FlashLoadChunk(CopyOffset(row, copy), buffer, size + EXTRA_CHUNK_FOOTER_SIZE);
  return ValidateChunk(save, buffer, row->id, size);
}

// The buffer must have room for the footer behind the payload, as buffers from the read functions
// do.
BOOL WriteCopy(SaveData *save, const ExtraSaveChunkHeader *row, u32 copy, u8 *buffer, u32 size) {
  CreateChunkFooter(save, buffer, row->id, size);
  const BOOL ok = FlashWriteChunk(CopyOffset(row, copy), buffer, size + EXTRA_CHUNK_FOOTER_SIZE);
  // Looks at the buffer in memory, not at the flash; whether the flash took the data is told by
  // the return value.
  if (!ValidateChunk(save, buffer, row->id, size)) QJX_AssertFail();
  return ok;
}

u32 FirstWord(const u8 *buffer) {
  u32 w;
  std::memcpy(&w, buffer, sizeof w);
  return w;
}

// The next key from K; never the value that means none.
u32 NextKey(u32 k) {
  u32 n = PRandom(k);
  if (n == KEY_NONE) n = PRandom(n);
  return n;
}

[[noreturn]] void BadRow(u32 row, const char *what) {
  std::fprintf(stderr, "qzport: vaz: the extra chunk table's row %u %s\n", row, what);
  OS_Terminate();
  __builtin_unreachable();
}
} // namespace

QZ_MACHDATA ExtraSaveChunkHeader gExtraSaveChunkHeaders[EXTRA_CHUNKS] = {
    {0, 0, Save_HOF_sizeof, Save_HOF_Init},     {1, 0, sub_020312A4, sub_020312AC},
    {2, 0, sub_0202FBCC, sub_0202FBD4},         {3, 0, sub_0202FBCC, sub_0202FBD4},
    {4, 0, sub_0202FBCC, sub_0202FBD4},         {5, 0, sub_0202FBCC, sub_0202FBD4},
};
VAZ_ROM_TABLE("extra_chunks_gExtraSaveChunkHeaders", gExtraSaveChunkHeaders, "u32*2,ptr*2")
QZ_MACHDATA u32 gNumExtraSaveChunkHeaders = EXTRA_CHUNKS;

// Has to pass before the rows are used for flash offsets; a bad row ends the program.
void ExtraChunks_CheckTable(void) {
  for (u32 i = 0; i < EXTRA_CHUNKS; i++) {
    const ExtraSaveChunkHeader &row = gExtraSaveChunkHeaders[i];
    if (row.id != i) BadRow(i, "has another id");
    const u32 end = row.sector + SectorsOf(row.sizeFunc());
    if (row.sector < EXTRA_CHUNK_FIRST_SECTOR || end > EXTRA_CHUNK_HALF_SECTORS)
      BadRow(i, "lies outside sectors 35-63");
    for (u32 j = 0; j < i; j++) {
      const ExtraSaveChunkHeader &other = gExtraSaveChunkHeaders[j];
      // Ranges exclude their end, so a row at sectors 40 to 42 and one starting at 43 do not
      // overlap.
      if (row.sector < other.sector + SectorsOf(other.sizeFunc()) && other.sector < end)
        BadRow(i, "overlaps another");
    }
  }
}

// ---------------------------------------------------------------- footers

void CreateChunkFooter(SaveData *save, void *buffer, u32 chunk, u32 payloadSize) {
  u8 *b = static_cast<u8 *>(buffer);
  ExtraChunkFooter f = {SAVE_FOOTER_MAGIC, save->extraChunkSaveNo + 1, payloadSize, (u16)chunk, 0};
  // The footer goes in with a CRC of 0 first, because the sum also covers the footer fields before
  // the CRC; the second copy then adds the result.
  std::memcpy(b + payloadSize, &f, sizeof f);
  f.crc = SaveArray_CalcCRC16(save, b, payloadSize + offsetof(ExtraChunkFooter, crc));
  std::memcpy(b + payloadSize, &f, sizeof f);
}

BOOL ValidateChunk(SaveData *save, const void *buffer, u32 chunk, u32 payloadSize) {
  const u8 *b = static_cast<const u8 *>(buffer);
  ExtraChunkFooter f;
  std::memcpy(&f, b + payloadSize, sizeof f);
  // The size and id reject a copy that is intact but belongs to another chunk.
  if (f.magic != SAVE_FOOTER_MAGIC || f.size != payloadSize || f.id != chunk) return FALSE;
  return f.crc == SaveArray_CalcCRC16(save, b, payloadSize + offsetof(ExtraChunkFooter, crc));
}

// Does not test the footer, so the number means something only if ValidateChunk accepted the copy.
u32 SaveArray_GetFooterSaveNo(const void *buffer, u32 payloadSize) {
  ExtraChunkFooter f;
  std::memcpy(&f, static_cast<const u8 *>(buffer) + payloadSize, sizeof f);
  return f.saveNo;
}

// ---------------------------------------------------------------- unkeyed

void *ReadExtraSaveChunk(SaveData *save, u32 heapId, u32 chunk, u32 *result) {
  *result = EXTRA_READ_LOST;
  const ExtraSaveChunkHeader *row = Row(chunk, FALSE);
  if (!row) return nullptr;
  const u32 size = row->sizeFunc();
  u8 *buffer = static_cast<u8 *>(Heap_Alloc(heapId, size + EXTRA_CHUNK_FOOTER_SIZE));
  if (!buffer) {
    QJX_AssertFail();
    return nullptr;
  }
  const BOOL validA = ReadCopy(save, row, 0, buffer, size);
  // Taken now because the second read overwrites the buffer.
  const u32 saveNoA = SaveArray_GetFooterSaveNo(buffer, size);
  const BOOL validB = ReadCopy(save, row, 1, buffer, size);
  const u32 saveNoB = SaveArray_GetFooterSaveNo(buffer, size);
  *result = EXTRA_READ_GOOD;
  u32 chosen;
  // An equal save number favours copy 0. Ties are the normal case, as WriteExtraSaveChunk gives
  // both copies the same number.
  if (validA && (!validB || SaveCounterCompare(saveNoA, saveNoB) != -1)) chosen = 0;
  else if (validB) chosen = 1;
  else {
    // With no good copy the next write starts again at save number 1. The buffer is still
    // returned, so the caller must go by the result and not by the pointer.
    save->extraChunkMirror = 0;
    save->extraChunkSaveNo = 0;
    *result = EXTRA_READ_LOST;
    return buffer;
  }
  // This pair is shared by all chunks and WriteExtraSaveChunk builds on it, so a chunk should be
  // read right before it is written.
  save->extraChunkMirror = chosen;
  save->extraChunkSaveNo = chosen ? saveNoB : saveNoA;
  // The buffer holds copy 1 at this point, so the chosen copy is read again.
  ReadCopy(save, row, chosen, buffer, size);
  return buffer;
}

u32 WriteExtraSaveChunk(SaveData *save, u32 chunk, void *buffer) {
  const ExtraSaveChunkHeader *row = Row(chunk, FALSE);
  if (!row) return EXTRA_WRITE_FAILED;
  const u32 size = row->sizeFunc();
  Sys_SetSleepDisableFlag(SLEEP_SAVE);
  // The copy not chosen by the last read is written first. With mirror 0 that is copy 1, and copy
  // 0 stays intact until copy 1 is done.
  const u32 first = save->extraChunkMirror == 1 ? 0 : 1;
  const BOOL a = WriteCopy(save, row, first, static_cast<u8 *>(buffer), size);
  const BOOL b = WriteCopy(save, row, first ^ 1, static_cast<u8 *>(buffer), size);
  Sys_ClearSleepDisableFlag(SLEEP_SAVE);
  // One good copy is enough, since the read accepts either.
  return a || b ? EXTRA_WRITE_DONE : EXTRA_WRITE_FAILED;
}

// ---------------------------------------------------------------- keyed

u32 sub_02028230(SaveData *save, u32 chunk, void *buffer) {
  const ExtraSaveChunkHeader *row = Row(chunk, TRUE);
  if (!row) return EXTRA_WRITE_FAILED;
  SaveMisc *misc = Save_Misc_Get(save);
  u32 k, p;
  u8 m;
  sub_0202AC38(misc, chunk, &k, &p, &m);
  // Any mirror byte but 0 names the second copy, as the read takes it, so
  // the writes still alternate.
  m = m != 0;
  const u32 n = NextKey(k);
  // The record takes the new key, keeps the old one as previous and names the copy about to be
  // written. With mirror 0 and key K, it becomes n, K and mirror 1, and copy 1 gets n while copy 0
  // still carries K. It is not rolled back if the write fails; the next read sorts that out.
  sub_0202AC60(misc, chunk, n, k, (u8)(m ^ 1));
  // Overwrites the first word of the payload, so each keyed chunk must leave that word free for
  // the key.
  std::memcpy(buffer, &n, sizeof n);
  Sys_SetSleepDisableFlag(SLEEP_SAVE);
  const BOOL ok = WriteCopy(save, row, m == 1 ? 0 : 1, static_cast<u8 *>(buffer), row->sizeFunc());
  Sys_ClearSleepDisableFlag(SLEEP_SAVE);
  return ok ? EXTRA_WRITE_DONE : EXTRA_WRITE_FAILED;
}

void *sub_020284A4(SaveData *save, u32 heapId, u32 chunk, u32 *result, BOOL *repaired) {
  *result = EXTRA_READ_LOST;
  *repaired = FALSE;
  const ExtraSaveChunkHeader *row = Row(chunk, TRUE);
  if (!row) return nullptr;
  SaveMisc *misc = Save_Misc_Get(save);
  u32 k, p;
  u8 m;
  sub_0202AC38(misc, chunk, &k, &p, &m);
  m = m != 0;
  const u32 size = row->sizeFunc();
  u8 *buffer = static_cast<u8 *>(Heap_Alloc(heapId, size + EXTRA_CHUNK_FOOTER_SIZE));
  if (!buffer) {
    QJX_AssertFail();
    return nullptr;
  }
  const BOOL validA = ReadCopy(save, row, 0, buffer, size);
  const u32 tagA = FirstWord(buffer);
  const BOOL validB = ReadCopy(save, row, 1, buffer, size);
  const u32 tagB = FirstWord(buffer);
  *result = EXTRA_READ_GOOD;
  // Makes the previous key the current one, for when the copy that should carry the newest key
  // does not.
  auto back = [&](u8 mirror) {
    sub_0202AC60(misc, chunk, p, p, mirror);
    *repaired = TRUE;
  };
  // The only copy left carries the newest key: the record names it and
  // keeps that key (set back to the previous one, the next read would find
  // no copy carrying it).
  auto name = [&](u8 mirror) {
    sub_0202AC60(misc, chunk, k, p, mirror);
    *repaired = TRUE;
  };
  s32 copy = -1;
  // A lone valid copy counts only if it carries the current key; if the record names the other
  // copy, it is corrected.
  if (validA && !validB) {
    if (k == tagA) {
      if (m == 1) name(0);
      copy = 0;
    }
  } else if (validB && !validA) {
    if (k == tagB) {
      if (m == 0) name(1);
      copy = 1;
    }
  } else if (validA && validB) {
    // Suppose the record holds n, K and mirror 1, but the write of copy 1 failed and left older
    // valid data there. Its tag is not n, copy 0 still carries K, and back(0) returns to it. If
    // neither key is found where the mirror expects it, the chunk is lost.
    if (m == 0) {
      if (k == tagA) copy = 0;
      else if (p == tagB) back(1), copy = 1;
    } else {
      if (k == tagB) copy = 1;
      else if (p == tagA) back(0), copy = 0;
    }
  }
  if (copy < 0) {
    *result = EXTRA_READ_LOST;
    // Clears the record, so Save_CheckFrontierData passes over this chunk until it is written
    // again.
    sub_0202AC60(misc, chunk, KEY_NONE, KEY_NONE, 0);
    return buffer;
  }
  ReadCopy(save, row, (u32)copy, buffer, size);
  return buffer;
}

// ---------------------------------------------------------------- by chunk

void *LoadHallOfFame(SaveData *save, u32 heapId, u32 *result) {
  return ReadExtraSaveChunk(save, heapId, HALL_OF_FAME, result);
}
u32 SaveHallOfFame(SaveData *save, void *buffer) { return WriteExtraSaveChunk(save, HALL_OF_FAME, buffer); }

void *sub_02027144(SaveData *save, u32 heapId, u32 *result) {
  BOOL repaired;
  return sub_020284A4(save, heapId, BATTLE_HALL, result, &repaired);
}
u32 sub_02027158(SaveData *save, void *buffer) { return sub_02028230(save, BATTLE_HALL, buffer); }

// Recordings 0 to 3 are chunks 2 to 5. The repaired flag is dropped here, but the corrected record
// is already in SaveMisc.
void *sub_0202711C(SaveData *save, u32 heapId, u32 *result, u32 recording) {
  BOOL repaired;
  if (recording >= RECORDINGS) {
    QJX_AssertFail();
    *result = EXTRA_READ_LOST;
    return nullptr;
  }
  return sub_020284A4(save, heapId, FIRST_RECORDING + recording, result, &repaired);
}

u32 sub_02027134(SaveData *save, void *buffer, u32 recording) {
  if (recording >= RECORDINGS) {
    QJX_AssertFail();
    return EXTRA_WRITE_FAILED;
  }
  return sub_02028230(save, FIRST_RECORDING + recording, buffer);
}

// ---------------------------------------------------------------- existence and the check at load

BOOL Save_CheckExtraChunksExist(SaveData *save) { return SaveMisc_CheckExtraChunksExist(Save_Misc_Get(save)); }
void Save_SetExtraChunksExist(SaveData *save) { SaveMisc_SetExtraChunksExist(Save_Misc_Get(save)); }

// Does its work only while the save is not yet marked. The unkeyed read supplies a buffer of the
// right size and the save number, whether or not the flash held anything valid, and the unkeyed
// write then fills both copies.
void Save_WipeExtraChunks(SaveData *save) {
  if (Save_CheckExtraChunksExist(save)) return;
  for (u32 i = 0; i < gNumExtraSaveChunkHeaders && i < EXTRA_CHUNKS; i++) {
    const ExtraSaveChunkHeader &row = gExtraSaveChunkHeaders[i];
    if (row.id == HALL_OF_FAME) continue;
    u32 result;
    u8 *buffer = static_cast<u8 *>(ReadExtraSaveChunk(save, HEAP_TEMP, row.id, &result));
    if (!buffer) continue;
    std::memset(buffer, 0, row.sizeFunc());
    row.initFunc(buffer);
    WriteExtraSaveChunk(save, row.id, buffer);
    Heap_Free(buffer);
  }
  // Set after the loop, so the mark is missing as long as chunks remain to be written.
  Save_SetExtraChunksExist(save);
}

// r for chunk 1, q for the recordings: 1 good, 2 restored, 3 lost.
void Save_CheckFrontierData(SaveData *save, u32 *r, u32 *q) {
  *r = *q = 1;
  if (!Save_CheckExtraChunksExist(save)) return;
  const SaveMisc *misc = Save_Misc_Get(save);
  for (u32 chunk = BATTLE_HALL; chunk < EXTRA_CHUNKS; chunk++) {
    u32 k, p;
    u8 m;
    sub_0202AC38(misc, chunk, &k, &p, &m);
    // A chunk without keys has nothing to lose; reading it would report a loss.
    if (k == KEY_NONE && p == KEY_NONE) continue;
    u32 result;
    BOOL repaired;
    void *buffer = sub_020284A4(save, HEAP_TEMP, chunk, &result, &repaired);
    if (buffer) Heap_Free(buffer);
    u32 *into = chunk == BATTLE_HALL ? r : q;
    // The four recordings share one result and the worst wins: a loss stays 3 even if a later
    // recording was merely restored.
    if (result == EXTRA_READ_LOST) *into = 3;
    else if (repaired && *into != 3) *into = 2;
  }
}

} // namespace QZ_NS
