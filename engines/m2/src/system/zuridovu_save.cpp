// The film studio block and the movie in use. Movies come from download
// slots or the game's archive; their fields are read only at fixed offsets
// inside the buffer.
#include "base/machine_mem.h"
#include "host/asset.h"
#include "rtc/rtc.h"

#include "m2/zuridovu_save.h"

#include <cstring>

#include "m2/arc.h"
#include "m2/game_data.h"
#include "m2/random.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/services.h"

namespace QZ_NS {

// Manages the film studio's saved progress and one movie held in a static buffer. The save part
// keeps flag lists, scene records, level points and recent series. The movie part fills the buffer
// from a download slot or the archive, checks its checksum and reads fields out of it. Since there
// is one buffer, loading a movie replaces the one before, and saving writes whatever the buffer
// holds.
enum : u32 {
  SHIPPED_MOVIE_ARC = 269,
  SHIPPED_MOVIE_MEMBER = 41,
  COMPACT_VSK_AT = 444,
  COMPACT_VSK_SIZE = 112,
  FLAGS_COUNTED = 40,
};

QZ_MACHDATA static u32 sSlotExtraBlocks[ZURIDOVU_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "zuridovu_save_sSlotExtraBlocks", sSlotExtraBlocks, "u32")

QZ_MACHBSS static u8 sBlock[ZURIDOVU_BUFFER_SIZE];

// Lists 0 to 3 and the later ones live in two arrays: list 5 is flags4[1]. The index is not
// checked here, so callers must do so first.
static u32 *FlagList(ZuridovuSave *block, u32 list) {
  return list < 4 ? block->flags0[list] : block->flags4[list - 4];
}
static const u32 *FlagList(const ZuridovuSave *block, u32 list) {
  return list < 4 ? block->flags0[list] : block->flags4[list - 4];
}

u32 ZuridovuSave_GetSize(void) { return sizeof(ZuridovuSave); }

void ZuridovuSave_Init(void *block) {
  ZuridovuSave *z = (ZuridovuSave *)block;
  std::memset(z, 0, sizeof *z);
  // These defaults must follow the clearing, which would wipe them.
  ZuridovuSave_UnlockMovie(z, 0);
  ZuridovuSave_SetFlag(z, 3, 0);
  // A very low score lets the first real result replace the empty record in
  // ZuridovuSave_UpdateRecord.
  for (ZuridovuRecord &r : z->records) r.score = -9999;
  z->levelBits = 1;
}

ZuridovuSave *ZuridovuSave_Get(GameData *gd) {
  return (ZuridovuSave *)SaveControl_GetBlockPtr(GameData_GetSaveControl(gd), SAVE_BLOCK_ZURIDOVU);
}

// Flag 37 is bit 5 of word 1. An out-of-range list or number changes nothing.
void ZuridovuSave_SetFlag(ZuridovuSave *block, u32 list, u32 n) {
  if (list < ZURIDOVU_FLAG_LISTS && n < 64) FlagList(block, list)[n / 32] |= 1u << (n % 32);
}

BOOL ZuridovuSave_CheckFlag(const ZuridovuSave *block, u32 list, u32 n) {
  return list < ZURIDOVU_FLAG_LISTS && n < 64 && (FlagList(block, list)[n / 32] >> (n % 32) & 1) != 0;
}

u32 ZuridovuSave_CountFlags(const ZuridovuSave *block, u32 list) {
  u32 count = 0;
  // Counts flags 0 to 39, though a list can hold 64; higher ones are left out of the total.
  for (u32 n = 0; n < FLAGS_COUNTED; n++) count += ZuridovuSave_CheckFlag(block, list, n) ? 1 : 0;
  return count;
}

void ZuridovuSave_UnlockMovie(ZuridovuSave *block, u32 n) { ZuridovuSave_SetFlag(block, 0, n); }
BOOL ZuridovuSave_IsMovieUnlocked(const ZuridovuSave *block, u32 n) { return ZuridovuSave_CheckFlag(block, 0, n); }
void ZuridovuSave_SetMovieFilmed(ZuridovuSave *block, u32 n) { ZuridovuSave_SetFlag(block, 1, n); }
BOOL ZuridovuSave_IsMovieFilmed(const ZuridovuSave *block, u32 n) { return ZuridovuSave_CheckFlag(block, 1, n); }

// A better result of a scene already seen is flagged as new.
void ZuridovuSave_UpdateRecord(ZuridovuSave *block, u32 n, const ZuridovuRecord *record) {
  if (n >= ZURIDOVU_RECORDS) return;
  ZuridovuRecord &stored = block->records[n];
  // An equal score is stored too, replacing the other fields of the record.
  if (record->score < stored.score) return;
  // Read before the copy below, which overwrites the flag with the caller's value. For an unseen
  // scene the caller's flags are kept.
  const bool seen = stored.seen != 0;
  stored = *record;
  if (seen) {
    stored.seen = 1;
    stored.isNew = 1;
  }
}

void ZuridovuSave_MarkRecordSeen(ZuridovuSave *block, u32 n) {
  if (n >= ZURIDOVU_RECORDS) return;
  block->records[n].seen = 1;
  block->records[n].isNew = 0;
}

ZuridovuRecord *ZuridovuSave_GetRecord(ZuridovuSave *block, u32 n) {
  return n < ZURIDOVU_RECORDS ? &block->records[n] : nullptr;
}

u32 ZuridovuSave_IsSlotWatched(const ZuridovuSave *block, u32 slot) {
  return slot < ZURIDOVU_SLOTS ? block->slotWatched[slot] : 0;
}

void ZuridovuSave_SetSlotWatched(ZuridovuSave *block, u32 slot, u32 value) {
  if (slot < ZURIDOVU_SLOTS) block->slotWatched[slot] = (u8)value;
}

// Reading also repairs: a saved value outside the range is reset to 0 in the block, which is why
// the block is not const.
u32 ZuridovuSave_GetLevelPoints(ZuridovuSave *block) {
  if (block->levelPoints < 0 || block->levelPoints > (s16)ZURIDOVU_POINTS_MAX) block->levelPoints = 0;
  return (u32)block->levelPoints;
}

void ZuridovuSave_AddLevelPoints(ZuridovuSave *block, u32 n) {
  const u32 points = ZuridovuSave_GetLevelPoints(block);
  // Compares n with the room left instead of adding first, so a huge n cannot wrap around and
  // lower the total. The getter above guarantees that points is within the maximum.
  block->levelPoints = (s16)(n >= ZURIDOVU_POINTS_MAX - points ? ZURIDOVU_POINTS_MAX : points + n);
}

// 19 points give level 0, 20 give 1 and 95 give 4. Values outside 0 to 99 count as level 0.
u32 ZuridovuSave_GetLevelOfPoints(s32 points) {
  if (points < 0 || points > 99) return 0;
  if (points >= 95) return 4;
  if (points >= 70) return 3;
  if (points >= 40) return 2;
  if (points >= 20) return 1;
  return 0;
}

void ZuridovuSave_SetLevelBit(ZuridovuSave *block, u32 n, u32 value) {
  if (n >= 16) return;
  block->levelBits = value ? (u16)(block->levelBits | 1u << n) : (u16)(block->levelBits & ~(1u << n));
}

u32 ZuridovuSave_GetLevelBit(const ZuridovuSave *block, u32 n) { return n < 16 ? block->levelBits >> n & 1 : 0; }

u32 ZuridovuSave_GetLastSeries(const ZuridovuSave *block, u32 i) { return i < 4 ? block->lastSeries[i] : 0; }

// Shifts the history from the end so no entry is lost before it is copied, then drops older series
// absent from the list, which must have 8 bytes. With history 5, 3, 2, 1, new series 7 and list 7,
// 5, 2 with zeros after it, the shift gives 7, 5, 3, 2 and the result is 7, 5, 0, 2.
void ZuridovuSave_PushLastSeries(ZuridovuSave *block, u32 count, u32 series, u8 *list) {
  u8 *last = block->lastSeries;
  last[3] = last[2];
  last[2] = last[1];
  last[1] = last[0];
  last[0] = (u8)series;
  if (count < 8) list[count] = 0;
  for (u32 i = 1; i < 4; i++)
    if (!std::memchr(list, last[i], 8)) last[i] = 0;
}

// ---------------------------------------------------------------- the movie in use

static u32 Read32(u32 at) {
  u32 v;
  // Copying works at an offset of any alignment; the caller must keep at + 4 within the buffer.
  std::memcpy(&v, sBlock + at, 4);
  return v;
}

static void Write32(u32 at, u32 v) { std::memcpy(sBlock + at, &v, 4); }

static bool ChecksumMatches(void) {
  // The sum covers the bytes before the checksum field, so the field does not affect itself. Just
  // the low half of the stored word is compared.
  return (Read32(ZURIDOVU_MOVIE_CRC_AT) & 0xFFFF) == getCRC16(sBlock, ZURIDOVU_MOVIE_CRC_AT);
}

// An unknown slot falls back to the first slot's block.
static u32 SlotExtra(u32 slot) { return sSlotExtraBlocks[slot < ZURIDOVU_SLOTS ? slot : 0]; }

// Returns 0 for an empty slot, 1 for a good movie, 2 for a checksum mismatch and 4 for other load
// failures. The buffer is cleared first, so the previous movie does not remain after an empty
// load.
u32 Zuridovu_LoadDownloadedMovie(SaveControl *save, HeapID heap, u32 slot) {
  std::memset(sBlock, 0, sizeof sBlock);
  const u32 id = SlotExtra(slot);
  const u32 r = SaveControl_LoadExtraBlock(save, id, heap, sBlock, sizeof sBlock);
  // Released before the result is examined, so the early returns don't leave it allocated.
  freeIntermediateSaveExtraBlksAfterLoad(save, id);
  if (r == SAVE_LOAD_NONE) return 0;
  if (r != SAVE_LOAD_OK) return 4;
  return ChecksumMatches() ? 1 : 2;
}

// Call repeatedly with the same step variable, starting at 0. The first call stamps the movie and
// starts the save; later calls advance it until it is done or has failed.
u32 Zuridovu_SaveDownloadedMovie(GameData *gd, HeapID heap, u32 slot, u32 *step) {
  SaveControl *save = GameData_GetSaveControl(gd);
  const u32 id = SlotExtra(slot);
  if (*step == 0) {
    RTC_Date date;
    RTC_Time time;
    RTC_GetCachedDateTime(&date, &time);
    // One byte per part: year 12, month 3, day 9, week 5 becomes 0x0C030905. The time below packs
    // the same way, 14:05:30 becoming 0x000E051E.
    Write32(1188, date.year << 24 | (date.month & 0xFF) << 16 | (date.day & 0xFF) << 8 | date.week);
    Write32(1192, (time.hour & 0xFF) << 16 | (time.minute & 0xFF) << 8 | time.second);
    // Computed after the stamps, so it matches the buffer as it is about to be saved.
    Write32(ZURIDOVU_MOVIE_CRC_AT, getCRC16(sBlock, ZURIDOVU_MOVIE_CRC_AT));
    SaveControl_InitExtraBlock(save, id, heap, sBlock, sizeof sBlock);
    GameData_StartSaveBlock(gd, id);
    *step = 1;
    return SAVE_STEP_CONTINUE;
  }
  const u32 r = GameData_UpdateSaveBlock(gd, id);
  if (r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED) return SAVE_STEP_CONTINUE;
  // The work data must last while the save is running, so it is freed just on the final step.
  freeIntermediateSaveExtraBlksAfterLoad2(save, id);
  return r;
}

// A member longer than the buffer is cut at it, which fails the checksum.
u32 loadZuridovuAndCheck(SaveControl *) {
  std::memset(sBlock, 0, sizeof sBlock);
  u32 length = QJL_ArcSysGetDataLength(SHIPPED_MOVIE_ARC, SHIPPED_MOVIE_MEMBER);
  if (length > sizeof sBlock) length = sizeof sBlock;
  if (length) QJL_ArcSysReadRange(sBlock, SHIPPED_MOVIE_ARC, SHIPPED_MOVIE_MEMBER, 0, length);
  return ChecksumMatches() ? 1 : 2;
}

BOOL Zuridovu_IsLoadedMovieValid(void) {
  u32 sum = 0;
  for (u8 b : sBlock) sum += b;
  // An all-zero buffer means no movie is loaded, so it is refused whatever its checksum comparison
  // gives.
  return sum != 0 && ChecksumMatches();
}

// Gives out the live buffer: writes through it change the loaded movie, and the next load replaces
// its contents.
void *getZuridovuBlock(void) { return sBlock; }

u32 Zuridovu_GetLoadedMovieField(u32 field, PartyVsk *creature) {
  switch (field) {
    case 0: return Read32(52);
    case 1: return Read32(56);
    case 8: return sBlock[1186];
    case 9: return sBlock[1187];
    case 10: return Read32(1188);
    case 11: return Read32(1192);
    case 12: return Read32(1196);
    case 2: case 3: case 4: case 5: case 6: case 7:
      if (!creature) return 0;  // nowhere to copy the creature to
      // Fields 2 to 7 are six records of 112 bytes starting at 444. Field 4 reads from 444 + 224 =
      // 668, and the last one ends at 1116.
      BattleRecTool_LoadVsk(sBlock + COMPACT_VSK_AT + COMPACT_VSK_SIZE * (field - 2), creature);
      return 1;
    default: return 0;
  }
}

} // namespace QZ_NS
