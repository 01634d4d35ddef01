// The extra save areas: two copies each, one in each half of save.bin,
// each ending in its own footer. The hall of fame trusts the newer valid
// copy; the keyed areas trust the copy whose key the main image remembers.
#include "f/save_extra.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/math_util.h"
#include "f/misc_save_block.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/system.h"

namespace QZ_NS {

namespace {
// NO_KEY stands for an area without a stored key. Mirror stores it when no copy can be trusted,
// and SaveMirror steps over it when it makes a new key.
enum : u32 { HEAP_TEMP = 3, SLEEP_SAVE = 1, NO_KEY = 0xFFFFFFFF };
} // namespace

// An id must fit both the compiled count and the loaded table size, and its row must carry the
// same id. The assertion can return, so callers still have to act on FALSE.
static BOOL ValidId(u32 id) {
  if (id < SAVE_EXTRA_COUNT && id < gExtraSaveTableSize && gExtraSaveTable[id].id == (s32)id) return TRUE;
  ErrorHandling_AssertFail();
  return FALSE;
}

// Copy 1 lies exactly half the file after copy 0. With halves of 64 sectors, an area that starts
// at sector 40 has its copies at sectors 40 and 104.
static u32 AreaOffset(u32 id, u32 copy) {
  return (SaveExtra_FirstSector(id) + copy * SAVE_HALF_SECTORS) * SAVE_SECTOR_SIZE;
}

// The footer follows the data directly, so a buffer passed here needs SAVE_EXTRA_FOOTER_SIZE bytes
// beyond the area's data size.
static SaveCheckFooter *FooterOf(u8 *buffer, u32 id) { return (SaveCheckFooter *)(buffer + SaveExtra_DataSize(id)); }

// The checksum runs over the data and the first 14 bytes of the footer, so a damaged counter fails
// the check just as damaged data does.
static BOOL SaveCheckFooter_Validate(SaveData *save, u8 *buffer, u32 id) {
  const u32 size = SaveExtra_DataSize(id);
  const SaveCheckFooter *f = FooterOf(buffer, id);
  if (f->magic != SAVE_MAGIC || f->size != size || f->id != id) return FALSE;
  return f->crc == SaveData_CalculateChecksum(save, buffer, size + 14);
}

static void SaveCheckFooter_Set(SaveData *save, u8 *buffer, u32 id, u32 counter) {
  const u32 size = SaveExtra_DataSize(id);
  SaveCheckFooter *f = FooterOf(buffer, id);
  f->magic = SAVE_MAGIC;
  f->counter = counter;
  f->size = size;
  f->id = (u16)id;
  // The checksum comes last because it covers the footer fields set above; changing one of them
  // afterwards makes the copy invalid.
  f->crc = SaveData_CalculateChecksum(save, buffer, size + 14);
}

static void ReadCopy(u32 id, u32 copy, u8 *buffer) {
  // Both copies are read into the same buffer in turn. The fill keeps bytes of the earlier read
  // from being taken for this copy's if the load leaves some untouched.
  std::memset(buffer, 0xFF, SaveExtra_DataSize(id) + SAVE_EXTRA_FOOTER_SIZE);
  SaveData_CardLoad(AreaOffset(id, copy), buffer, SaveExtra_DataSize(id) + SAVE_EXTRA_FOOTER_SIZE);
}

// A mirrored area is optional to the game: a card that can't be read gives
// no data rather than the read error screen, which never returns.
static BOOL TryReadCopy(u32 id, u32 copy, u8 *buffer) {
  std::memset(buffer, 0xFF, SaveExtra_DataSize(id) + SAVE_EXTRA_FOOTER_SIZE);
  // On FALSE the buffer holds nothing to judge, so callers test this result before they validate.
  return SaveData_CardTryLoad(AreaOffset(id, copy), buffer, SaveExtra_DataSize(id) + SAVE_EXTRA_FOOTER_SIZE);
}

// 1 when a is the newer counter, -1 when b is; 0 follows 0xFFFFFFFF.
static int CompareCounters(u32 a, u32 b) {
  // Only this exact pair is treated as a wrap: 0xFFFFFFFF against 0 gives -1, while 0xFFFFFFFF
  // against 1 falls through to the plain comparison and gives 1.
  if (a == 0xFFFFFFFF && b == 0) return -1;
  if (a == 0 && b == 0xFFFFFFFF) return 1;
  return a > b ? 1 : a < b ? -1 : 0;
}

static void SetStatus(u32 *status, u32 value) {
  if (status) *status = value;
}

// Reads both copies through one buffer, notes validity and counter of each, then reads the winner
// again. It leaves extraCopy and extraCounter in the save object for SaveDataExtra_Save, so call
// it for the same area before saving. The caller frees the returned buffer, which has room for the
// footer.
void *SaveDataExtra_Get(SaveData *save, u32 heapId, u32 id, u32 *status) {
  // Set first, so that each early return below reports a broken area.
  SetStatus(status, EXTRA_STATUS_BROKEN);
  if (!ValidId(id)) return nullptr;
  u8 *buffer = (u8 *)Heap_Alloc(heapId, SaveExtra_DataSize(id) + SAVE_EXTRA_FOOTER_SIZE);
  if (!buffer) return nullptr;
  ReadCopy(id, 0, buffer);
  const BOOL valid0 = SaveCheckFooter_Validate(save, buffer, id);
  const u32 counter0 = FooterOf(buffer, id)->counter;
  ReadCopy(id, 1, buffer);
  const BOOL valid1 = SaveCheckFooter_Validate(save, buffer, id);
  const u32 counter1 = FooterOf(buffer, id)->counter;
  // With no valid copy the caller still gets a buffer, holding whatever the read of copy 1 left,
  // and only the status tells it apart from good data. SaveDataExtra_Init relies on getting this
  // buffer. The next save then uses counter 1.
  if (!valid0 && !valid1) {
    save->extraCopy = 0;
    save->extraCounter = 0;
    return buffer;
  }
  u32 copy = valid0 ? 0 : 1;
  // Counters count only when both copies are valid. On a tie copy 0 stays chosen.
  if (valid0 && valid1 && CompareCounters(counter0, counter1) < 0) copy = 1;
  save->extraCopy = copy;
  save->extraCounter = copy == 0 ? counter0 : counter1;
  SetStatus(status, EXTRA_STATUS_GOOD);
  ReadCopy(id, copy, buffer);
  return buffer;
}

// Writes the same data and counter to both copies. The data must have room for the footer behind
// it, because the footer is built in place.
s32 SaveDataExtra_Save(SaveData *save, u32 id, void *data) {
  if (!ValidId(id) || !data) return SAVE_FAILED;
  u8 *buffer = (u8 *)data;
  const u32 length = SaveExtra_DataSize(id) + SAVE_EXTRA_FOOTER_SIZE;
  SleepLock(SLEEP_SAVE);
  BOOL any = FALSE;
  // The copy that is not in use goes first: extraCopy 0 gives the order 1, 0. If the first write
  // is cut short, the copy last read is still whole.
  const u32 first = save->extraCopy == 1 ? 0 : 1;
  for (u32 copy : {first, first ^ 1u}) {
    SaveCheckFooter_Set(save, buffer, id, save->extraCounter + 1);
    const BOOL ok = SaveData_CardWrite(AreaOffset(id, copy), buffer, length);
    if (!SaveCheckFooter_Validate(save, buffer, id)) ErrorHandling_AssertFail();
    // One written copy is enough for success, since Get can work from a single valid copy.
    any = any || ok;
  }
  SleepUnlock(SLEEP_SAVE);
  return any ? SAVE_DONE : SAVE_FAILED;
}

// The keys live in the misc block of the main image, so a key set in memory lasts only once that
// image is saved too.
void SaveDataExtra_SaveKey(SaveData *save, u32 id, u32 *key, u32 *previousKey, u8 *newestCopy) {
  MiscSaveBlock_ExtraSaveKey((const MiscSaveBlock *)SaveData_MiscSaveBlock(save), id, key, previousKey, newestCopy);
}

void SaveDataExtra_SetSaveKey(SaveData *save, u32 id, u32 key, u32 previousKey, u8 newestCopy) {
  MiscSaveBlock_SetExtraSaveKey((MiscSaveBlock *)SaveData_MiscSaveBlock(save), id, key, previousKey, newestCopy);
}

static void *FreeUnread(u8 *buffer) {
  Heap_Free(buffer);
  return nullptr;
}

// Picks the copy whose first four bytes match a key in the main image; the footer counters play no
// part. The caller frees the returned buffer. Null means a bad id, no memory or a failed read,
// while a buffer with a broken status means that no copy matched.
void *SaveDataExtra_Mirror(SaveData *save, u32 heapId, u32 id, u32 *status, BOOL *keyChanged) {
  SetStatus(status, EXTRA_STATUS_BROKEN);
  if (keyChanged) *keyChanged = FALSE;
  if (!ValidId(id)) return nullptr;
  if (id == 0) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  u8 *buffer = (u8 *)Heap_Alloc(heapId, SaveExtra_DataSize(id) + SAVE_EXTRA_FOOTER_SIZE);
  if (!buffer) return nullptr;
  u32 K, P;
  u8 F;
  SaveDataExtra_SaveKey(save, id, &K, &P, &F);
  u32 K0, K1;
  // Unread is not empty: the keys stay, so nothing stored is given up.
  if (!TryReadCopy(id, 0, buffer)) return FreeUnread(buffer);
  const BOOL valid0 = SaveCheckFooter_Validate(save, buffer, id);
  // The first four data bytes belong to the key, which SaveMirror puts there.
  std::memcpy(&K0, buffer, 4);
  if (!TryReadCopy(id, 1, buffer)) return FreeUnread(buffer);
  const BOOL valid1 = SaveCheckFooter_Validate(save, buffer, id);
  std::memcpy(&K1, buffer, 4);
  s32 copy = -1;
  BOOL changed = FALSE;
  if (valid0 && !valid1) {
    if (K == K0) copy = 0, changed = F == 1;
  } else if (!valid0 && valid1) {
    if (K == K1) copy = 1, changed = F == 0;
  } else if (valid0 && valid1) {
    // Both copies are intact, so the one marked newest must carry the current key; failing that,
    // the other must carry the previous one. With keys 8 and 7 and copy 0 newest, a copy 0 without
    // 8 and a copy 1 with 7 select copy 1, and the keys become 7, 7 and copy 1.
    if (F == 0) {
      if (K == K0) copy = 0;
      else if (P == K1) copy = 1, changed = TRUE;
    } else {
      if (K == K1) copy = 1;
      else if (P == K0) copy = 0, changed = TRUE;
    }
  }
  // Nothing matches, so the area is forgotten: CheckKeyed will see two NO_KEY values and count it
  // as good from then on. The status stays broken for this call.
  if (copy < 0) {
    SaveDataExtra_SetSaveKey(save, id, NO_KEY, NO_KEY, 0);
    return buffer;
  }
  if (changed) SaveDataExtra_SetSaveKey(save, id, P, P, (u8)copy);
  if (keyChanged) *keyChanged = changed;
  SetStatus(status, EXTRA_STATUS_GOOD);
  // The buffer holds copy 1 from the second read, so the chosen copy is fetched again. A failure
  // here takes the good status back.
  if (!TryReadCopy(id, (u32)copy, buffer)) {
    SetStatus(status, EXTRA_STATUS_BROKEN);
    return FreeUnread(buffer);
  }
  return buffer;
}

// Writes one copy only and records its key in the main image in memory. The new copy counts once
// that image is saved as well.
s32 SaveDataExtra_SaveMirror(SaveData *save, u32 id, void *data) {
  if (!ValidId(id) || !data) return SAVE_FAILED;
  if (id == 0) {
    ErrorHandling_AssertFail();
    return SAVE_FAILED;
  }
  u8 *buffer = (u8 *)data;
  SleepLock(SLEEP_SAVE);
  u32 K, P;
  u8 F;
  SaveDataExtra_SaveKey(save, id, &K, &P, &F);
  u32 N = ARNG_Next(K);
  if (N == NO_KEY) N = ARNG_Next(N);
  // Writing alternates between the copies. If the main image is never saved after this, its old
  // key still matches the untouched copy, and Mirror returns that older data.
  const u8 target = (u8)(F ^ 1);
  SaveDataExtra_SetSaveKey(save, id, N, K, target);
  // The key overwrites the first four data bytes and must be in place before the footer is made,
  // because the checksum covers it.
  std::memcpy(buffer, &N, 4);
  SaveCheckFooter_Set(save, buffer, id, save->extraCounter + 1);
  const BOOL ok = SaveData_CardWrite(AreaOffset(id, target), buffer, SaveExtra_DataSize(id) + SAVE_EXTRA_FOOTER_SIZE);
  if (!SaveCheckFooter_Validate(save, buffer, id)) ErrorHandling_AssertFail();
  SleepUnlock(SLEEP_SAVE);
  return ok ? SAVE_DONE : SAVE_FAILED;
}

void *SaveData_HallOfFame(SaveData *save, u32 heapId, u32 *status) {
  return SaveDataExtra_Get(save, heapId, EXTRA_HALL_OF_FAME, status);
}
s32 SaveData_SaveHallOfFame(SaveData *save, void *data) { return SaveDataExtra_Save(save, EXTRA_HALL_OF_FAME, data); }
// No keyChanged is passed, so a fallback to the previous key is not reported to the caller.
void *SaveData_BattleHallWinRecords(SaveData *save, u32 heapId, u32 *status) {
  return SaveDataExtra_Mirror(save, heapId, EXTRA_WIN_RECORDS, status, nullptr);
}
s32 SaveData_SaveBattleHallWinRecords(SaveData *save, void *data) {
  return SaveDataExtra_SaveMirror(save, EXTRA_WIN_RECORDS, data);
}

// Each slot is an area of its own, so the slot is checked before it is added to the first
// recording id; a larger one would reach past the recordings.
void *SaveData_GetBattleRecording(SaveData *save, u32 heapId, u32 *status, u32 slot) {
  if (slot >= EXTRA_RECORDING_SLOTS) {
    ErrorHandling_AssertFail();
    SetStatus(status, EXTRA_STATUS_BROKEN);
    return nullptr;
  }
  return SaveDataExtra_Mirror(save, heapId, EXTRA_RECORDING_FIRST + slot, status, nullptr);
}

s32 SaveData_SaveBattleRecording(SaveData *save, void *data, u32 slot) {
  if (slot >= EXTRA_RECORDING_SLOTS) {
    ErrorHandling_AssertFail();
    return SAVE_FAILED;
  }
  return SaveDataExtra_SaveMirror(save, EXTRA_RECORDING_FIRST + slot, data);
}

BOOL SaveData_MiscSaveBlock_InitFlag(SaveData *save) {
  return MiscSaveBlock_InitFlag((const MiscSaveBlock *)SaveData_MiscSaveBlock(save));
}
void SaveData_MiscSaveBlock_SetInitFlag(SaveData *save) {
  MiscSaveBlock_SetInitFlag((MiscSaveBlock *)SaveData_MiscSaveBlock(save));
}

// Runs once per save image, guarded by the flag in the misc block. It starts at area 1, leaving
// the hall of fame alone, and writes both copies through Get and Save without setting any key.
void SaveDataExtra_Init(SaveData *save) {
  if (SaveData_MiscSaveBlock_InitFlag(save)) return;
  for (u32 id = 1; id < SAVE_EXTRA_COUNT; id++) {
    u32 status;
    // Called for its buffer and for the copy and counter it sets for the save below; the data it
    // read is wiped.
    u8 *buffer = (u8 *)SaveDataExtra_Get(save, HEAP_TEMP, id, &status);
    // No buffer: this area is skipped, the others go on.
    if (!buffer) {
      ErrorHandling_AssertFail();
      continue;
    }
    std::memset(buffer, 0, SaveExtra_DataSize(id));
    gExtraSaveTable[id].initFunc(buffer);
    SaveDataExtra_Save(save, id, buffer);
    Heap_Free(buffer);
  }
  SaveData_MiscSaveBlock_SetInitFlag(save);
}

// A keyed read into a scratch buffer: 1 good, 2 repaired, 3 broken.
static u32 CheckKeyed(SaveData *save, u32 id) {
  u32 K, P;
  u8 F;
  SaveDataExtra_SaveKey(save, id, &K, &P, &F);
  // An area with no key has never been saved or was given up, so it counts as good without
  // touching the card.
  if (K == NO_KEY && P == NO_KEY) return 1;
  u32 status;
  BOOL changed;
  void *buffer = SaveDataExtra_Mirror(save, HEAP_TEMP, id, &status, &changed);
  if (buffer) Heap_Free(buffer);
  // Mirror sets the status on every path, so a failed allocation or an unreadable card also ends
  // up as 3.
  if (status == EXTRA_STATUS_BROKEN) return 3;
  return changed ? 2 : 1;
}

void SaveDataExtra_LoadCheck(SaveData *save, u32 *winRecordsState, u32 *recordingsState) {
  *winRecordsState = *recordingsState = 1;
  if (!SaveData_MiscSaveBlock_InitFlag(save)) return;
  *winRecordsState = CheckKeyed(save, EXTRA_WIN_RECORDS);
  for (u32 slot = 0; slot < EXTRA_RECORDING_SLOTS; slot++) {
    const u32 state = CheckKeyed(save, EXTRA_RECORDING_FIRST + slot);
    // Keeps the worst state of all slots: after states 2, 3, 2 the result is 3, because a later 2
    // may not replace a 3.
    if (state == 3 || (state == 2 && *recordingsState != 3)) *recordingsState = state;
  }
}

} // namespace QZ_NS
