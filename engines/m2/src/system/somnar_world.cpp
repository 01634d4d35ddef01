// The companion world's block, the radar's block and the radar's transfer
// record. The record is written by another application, so it is only
// believed once its signature and checksums hold.
#include "base/machine_mem.h"
#include "base/qz_formats.h"
#include "host/asset.h"

#include "m2/somnar_world.h"

#include <cstring>

#include "m2/random.h"
#include "m2/save_data.h"
#include "m2/services.h"

namespace QZ_NS {

// Gives access to two save blocks, the companion world's and the radar's, and manages the radar's
// transfer record in one static buffer. World block setters store what they get with few checks,
// while the item, count and result index getters filter values that are out of range. For the
// radar, a read fills the shared record, validation grades it by signature and checksums, and
// loading unmasks a copy of its words with a key. Marking it read takes the key and received bits
// from the radar block, rebuilds the header in the shared record and writes the whole record back.
enum : u32 {
  SYNC_DATE_NEW = 0xDA010100u,
  RESULT_NEW = 126,
  ITEM_ID_LIMIT = 639,
  ITEM_COUNT_LIMIT = 21,
  INDEX_MASK = 0x7F,
  INDEX_FLAG = 0x80,
  RADAR_HEADER = 16,
  RADAR_DATA = 20,
  RADAR_BUFFER = 156,
};

// ---------------------------------------------------------------- companion world

u32 SomnarWorldSave_GetSize(void) { return sizeof(SomnarWorldSave); }

void SomnarWorldSave_Init(void *block) {
  SomnarWorldSave *w = (SomnarWorldSave *)block;
  std::memset(w, 0, sizeof *w);
  w->syncDate = SYNC_DATE_NEW;
  w->lastResultId = 0xFFFFFFFFu;
  const u16 first = RESULT_NEW;
  // Puts 126 in the first two bytes of each result and leaves the rest zero. The results are raw
  // bytes, so memcpy spares any question of alignment.
  for (u32 i = 0; i < SOMNAR_RESULTS; i++) std::memcpy(w->results[i], &first, 2);
  w->resultIndex = SOMNAR_RESULT_NONE;
}

SomnarWorldSave *getSomnarWorldStuffAddress(SaveControl *save) {
  return (SomnarWorldSave *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_SOMNAR_WORLD);
}

void SomnarWorldSave_SetSyncDate(SomnarWorldSave *block, u32 date) { block->syncDate = date; }
u32 SomnarWorldSave_GetSyncDate(const SomnarWorldSave *block) { return block->syncDate; }
PartyVsk *SomnarWorldSave_GetRuv(SomnarWorldSave *block) { return &block->ruv; }
void SomnarWorldSave_SetRuv(SomnarWorldSave *block, const PartyVsk *creature) {
  std::memcpy(&block->ruv, creature, sizeof block->ruv);
}
// Keeps the low byte, so a value of 256 would read back as 0.
void SomnarWorldSave_SetVoskelAsleep(SomnarWorldSave *block, u32 asleep) { block->asleep = (u8)asleep; }
u32 SomnarWorldSave_IsVoskelAsleep(const SomnarWorldSave *block) { return block->asleep; }
void SomnarWorldSave_SetMode(SomnarWorldSave *block, u32 mode) { block->mode = (u8)mode; }
u32 SomnarWorldSave_GetMode(const SomnarWorldSave *block) { return block->mode; }
void SomnarWorldSave_SetIDShown(SomnarWorldSave *block, u32 shown) { block->idShown = (u8)shown; }
u32 SomnarWorldSave_GetIDShown(const SomnarWorldSave *block) { return block->idShown; }

// An id of 639 or more reads as 0, the same as an empty slot or a slot out of range. The stored id
// is left as it is.
u32 SomnarWorldSave_GetItem(const SomnarWorldSave *block, u32 i) {
  if (i >= SOMNAR_ITEMS || block->items[i] >= ITEM_ID_LIMIT) return 0;
  return block->items[i];
}

// A count of 20 is returned, while 21 or more reads as 0 and is not clamped to 20.
u32 SomnarWorldSave_GetItemCount(const SomnarWorldSave *block, u32 i) {
  if (i >= SOMNAR_ITEMS || block->counts[i] >= ITEM_COUNT_LIMIT) return 0;
  return block->counts[i];
}

// Id and count are not range-checked here, just narrowed to 16 and 8 bits. The limits are applied
// when they are read.
void SomnarWorldSave_SetItem(SomnarWorldSave *block, u32 i, u32 id, u32 count) {
  if (i >= SOMNAR_ITEMS) return;
  block->items[i] = (u16)id;
  block->counts[i] = (u8)count;
}

void SomnarWorldSave_ClearItem(SomnarWorldSave *block, u32 i) { SomnarWorldSave_SetItem(block, i, 0, 0); }

// Goes by the raw count byte, so neither the item id nor the count limit plays a part.
u32 SomnarWorldSave_CountItems(const SomnarWorldSave *block) {
  u32 n = 0;
  for (u32 i = 0; i < SOMNAR_ITEMS; i++) n += block->counts[i] != 0;
  return n;
}

// The pointer leads into the block itself, so writing through it changes the save data.
void *SomnarWorldSave_GetResult(SomnarWorldSave *block, u32 i) {
  return i < SOMNAR_RESULTS ? block->results[i] : nullptr;
}

void SomnarWorldSave_SetResult(SomnarWorldSave *block, u32 i, const void *source) {
  if (i < SOMNAR_RESULTS) std::memcpy(block->results[i], source, SOMNAR_RESULT_SIZE);
}

u32 SomnarWorldSave_GetLastResultID(const SomnarWorldSave *block) { return block->lastResultId; }
void SomnarWorldSave_SetLastResultID(SomnarWorldSave *block, u32 id) { block->lastResultId = id; }

// The byte shares its top bit with the flag, so the index is masked out first. A stored index out
// of range is reported as none.
u32 SomnarWorldSave_GetResultIndex(const SomnarWorldSave *block) {
  const u32 index = block->resultIndex & INDEX_MASK;
  return index < SOMNAR_RESULTS ? index : (u32)SOMNAR_RESULT_NONE;
}

// Keeps the flag bit while replacing the index: 0x83 with index 0 becomes 0x80. An index that is
// neither in range nor the none value changes nothing.
void SomnarWorldSave_SetResultIndex(SomnarWorldSave *block, u32 index) {
  if (index >= SOMNAR_RESULTS && index != SOMNAR_RESULT_NONE) return;
  block->resultIndex = (u8)((block->resultIndex & INDEX_FLAG) | index);
}

BOOL SomnarWorldSave_GetFlag(const SomnarWorldSave *block) { return (block->resultIndex & INDEX_FLAG) != 0; }

void SomnarWorldSave_SetFlag(SomnarWorldSave *block, BOOL on) {
  block->resultIndex = on ? (u8)(block->resultIndex | INDEX_FLAG) : (u8)(block->resultIndex & INDEX_MASK);
}

// Species 10 is bit 2 of byte 1. There is no bound here, so the caller's array must reach byte
// species / 8.
BOOL SomnarWorldSave_TestSpeciesFlag(const u8 *bits, u32 species) { return (bits[species / 8] >> (species % 8) & 1) != 0; }

// ---------------------------------------------------------------- radar

QZ_MACHDATA static SomnarRadarVoskel sVoskel[SOMNAR_RADAR_VOSKEL];
// The string spells a row as two u32, one u16 and two u8, so it has to change along with the
// fields of SomnarRadarVoskel.
QZ_ASSET(QZ_GAME_CODE, "somnar_world_sVoskel", sVoskel, "u32*2,u16,u8*2")

QZ_MACHBSS static SomnarRadarRecord sRecord;

u32 getSomnarRadarSaveSize(void) { return sizeof(SomnarRadarSave); }
void initSomnarRadarSave(void *block) { std::memset(block, 0, sizeof(SomnarRadarSave)); }

SomnarRadarSave *GetSomnarRadarSaveBlock(SaveControl *save) {
  return (SomnarRadarSave *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_SOMNAR_RADAR);
}

u32 GetSomnarRadarFlag(const SomnarRadarSave *block, u32 n) {
  switch (n) {
    case 0: return block->state;
    case 1: return block->key;
    case 2: return block->received;
    default: return 0;
  }
}

// The numbers match GetSomnarRadarFlag, and SomnarRadar_MarkRead relies on 1 being the key and 2
// the received bits. An unknown number is ignored.
void SetSomnarRadarFlag(SomnarRadarSave *block, u32 n, u32 value) {
  switch (n) {
    case 0: block->state = (u8)value; break;
    case 1: block->key = value; break;
    case 2: block->received = value; break;
    default: break;
  }
}

// A failed read leaves a zeroed record, which never validates.
void ReadSomnarRadarSaveData(void) {
  if (!BackupSystem_Read(SOMNAR_RADAR_OFFSET, &sRecord, sizeof sRecord)) std::memset(&sRecord, 0, sizeof sRecord);
}

void SomnarRadar_WriteSaveData(void) { BackupSystem_WriteWait(SOMNAR_RADAR_OFFSET, &sRecord, sizeof sRecord); }

// Clears the stored record but not sRecord, which keeps its contents until the next read.
BOOL SomnarRadar_EraseSaveData(HeapID) {
  static const u8 zero[sizeof(SomnarRadarRecord)] = {};
  return BackupSystem_WriteWait(SOMNAR_RADAR_OFFSET, zero, sizeof zero);
}

// Hands out the shared buffer, so the next read or mark changes what the caller sees.
SomnarRadarRecord *SomnarRadar_GetSaveData(void) { return &sRecord; }

void *SomnarRadar_AllocBuffer(HeapID heap) { return QJL_HeapAllocate(heap, RADAR_BUFFER, TRUE, __FILE_NAME__, __LINE__); }
void SomnarRadar_FreeBuffer(void *buffer) { QJL_HeapFree(buffer); }

// Any nonzero grade counts as success, including 3. A caller who needs intact data words must look
// at the grade itself.
u32 SomnarRadar_LoadAndCheckSaveData(HeapID) {
  ReadSomnarRadarSaveData();
  return ValidateSomnarRadarSave(&sRecord) != 0;
}

// Grades the record: 0 for a wrong signature or header checksum, 1 for state 1, whose data is not
// checked, 2 for a good data checksum and 3 for a bad one.
u32 ValidateSomnarRadarSave(const SomnarRadarRecord *record) {
  if (record->signature != SOMNAR_RADAR_SIGNATURE || record->headerCrc != getCRC16(record, RADAR_HEADER)) return 0;
  if (record->state == 1) return 1;
  return record->dataCrc == getCRC16(record->words, sizeof record->words) ? 2 : 3;
}

// One generator step per word, started at the key.
static void Mask(u32 key, u32 *words, u32 count) {
  u64 state = key;
  for (u32 i = 0; i < count; i++) {
    state = state * QZ_M2_RADAR_MUL + QZ_M2_RADAR_ADD;
    // The mask is the upper half of the 64-bit state, taken after the step. As it is an XOR, a
    // second pass with the same key restores the words.
    words[i] ^= (u32)(state >> 32);
  }
}

// Rewrites header fields and leaves the data words and their checksum alone. State 1 makes later
// validation stop before the data.
void RavelleSaveData_Store(SomnarRadarRecord *record, u32 key, u32 bits) {
  record->state = 1;
  record->key = key;
  record->signature = SOMNAR_RADAR_SIGNATURE;
  record->received = bits;
  Mask(key, &record->received, 1);
  // Computed last, so that it covers the header bytes in their final, masked form.
  record->headerCrc = getCRC16(record, RADAR_HEADER);
}

// Unmasks the caller's copy and leaves the record masked, as the data checksum is taken over the
// masked words. The output is filled even when the grade is 0, so the result must be checked
// before the words are used.
u32 RavelleSaveData_Load(const SomnarRadarRecord *record, u32 key, u32 *words) {
  std::memcpy(words, record->words, sizeof record->words);
  Mask(key, words, SOMNAR_RADAR_WORDS);
  return ValidateSomnarRadarSave(record);
}

// Writes all of sRecord, so the data words that go out are those left by the last read.
void SomnarRadar_MarkRead(SaveControl *save) {
  const SomnarRadarSave *block = GetSomnarRadarSaveBlock(save);
  RavelleSaveData_Store(&sRecord, GetSomnarRadarFlag(block, 1), GetSomnarRadarFlag(block, 2));
  SomnarRadar_WriteSaveData();
}

static const SomnarRadarVoskel *FindVoskel(u32 word) {
  for (const SomnarRadarVoskel &v : sVoskel)
    if (v.word == word) return &v;
  return nullptr;
}

BOOL SomnarRadar_IsVoskelWord(u32 word) { return FindVoskel(word) != nullptr; }

// 0 stands for an unknown word, though a table row whose bit is 0 gives the same result.
u32 SomnarRadar_GetVoskelBit(u32 word) {
  const SomnarRadarVoskel *v = FindVoskel(word);
  return v ? v->bit : 0;
}

// The outputs are left untouched when the word is not in the table.
BOOL SomnarRadar_GetVoskelByWord(u32 word, u32 *species, u32 *form, u32 *third) {
  const SomnarRadarVoskel *v = FindVoskel(word);
  if (!v) return FALSE;
  *species = v->species;
  *form = v->form;
  *third = v->third;
  return TRUE;
}

} // namespace QZ_NS
