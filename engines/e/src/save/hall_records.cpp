// The battle hall's best streak per species, kept in extra chunk 1 and
// carried over from the facilities' statistics when a streak ends.
#include <cstring>

#include "e/extra_chunks.h"
#include "e/frontier_save.h"
#include "e/heap.h"
#include "e/save_data.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
enum : u32 { STREAK_FIRST = 34, STREAK_LAST = 60, READ_GOOD = 1, WRITE_NOT_TRIED = 2 };

// The entry of a table and species; null, asserted for a table, past
// either.
u16 *Entry(BattleHallRecords *records, u32 table, u32 species) {
  if (table >= HALL_RECORD_TABLES) {
    QJX_AssertFail();
    return nullptr;
  }
  return species < HALL_RECORD_SPECIES ? &records->best[table][species] : nullptr;
}

// These are the stat ids that sub_020313C4 accepts for the species without asserting.
BOOL SpeciesStat(u32 id) { return id == 36 || id == 48 || id == 60; }
} // namespace

u32 sub_020312A4(void) { return sizeof(BattleHallRecords); }

void sub_020312AC(void *payload) {
  std::memset(payload, 0, sizeof(BattleHallRecords));
  // Has to follow the memset, which would clear the key again.
  static_cast<BattleHallRecords *>(payload)->key = 0xFFFFFFFFu;
}

// The caller owns the result and returns it with Heap_Free, as sub_020313C4 does. A null result
// has to be expected.
BattleHallRecords *sub_020312C4(SaveData *save, u32 heapId, u32 *status) {
  return static_cast<BattleHallRecords *>(sub_02027144(save, heapId, status));
}

// The chunk is written first, then the normal save, which runs whatever the chunk's result was.
// The bits of both results are merged into one code.
u32 sub_020312CC(SaveData *save, BattleHallRecords *records) {
  const u32 chunk = sub_02027158(save, records);
  return chunk | (u32)SaveGameNormal(save);
}

// A 0 can mean no record, no extra chunks, or a table or species out of range. The cast is only
// for Entry, which computes an address and writes nothing.
u16 sub_020312E0(SaveData *save, const BattleHallRecords *records, u32 table, u32 species) {
  if (!Save_CheckExtraChunksExist(save)) return 0;
  const u16 *e = Entry(const_cast<BattleHallRecords *>(records), table, species);
  return e ? *e : 0;
}

u16 sub_0203132C(BattleHallRecords *records, u32 table, u32 species, u32 value) {
  u16 *e = Entry(records, table, species);
  // The value is cut to 16 bits before it is capped, so 65537 is stored as 1 and not as the
  // maximum.
  const u16 v = (u16)value > FRONTIER_STAT_MAX ? (u16)FRONTIER_STAT_MAX : (u16)value;
  if (e) *e = v;
  return e ? v : 0;
}

u16 sub_02031378(SaveData *save, BattleHallRecords *records, u32 table, u32 species, u32 value) {
  if (!Save_CheckExtraChunksExist(save)) return 0;
  const u16 now = sub_020312E0(save, records, table, species);
  // A record is only raised: 30 stays for a streak of 25 and becomes 40 for one of 40. The
  // exception is a stored value above FRONTIER_STAT_MAX, which is brought down to it.
  if (now >= (u16)value) return now > FRONTIER_STAT_MAX ? sub_0203132C(records, table, species, FRONTIER_STAT_MAX) : now;
  return sub_0203132C(records, table, species, value);
}

// A record whose read failed is made fresh before the raise, so the write
// carries no bytes that failed their check.
BOOL sub_020313C4(SaveData *save, u32 streakStat, u32 speciesStat, u32 friendIndex, u32 table, u32 heapId, u32 *status,
                  u32 *writeStatus) {
  if (streakStat < STREAK_FIRST || streakStat > STREAK_LAST || !SpeciesStat(speciesStat)) QJX_AssertFail();
  *status = READ_GOOD;
  *writeStatus = WRITE_NOT_TRIED;
  // A friend's streak isn't recorded. Both status outputs are already set at this point, so the
  // caller can read them after an early return.
  if (friendIndex != FRONTIER_NO_FRIEND || !Save_CheckExtraChunksExist(save)) return FALSE;
  FrontierSave *f = Save_Frontier_GetStatic(save);
  const u16 streak = FrontierSave_GetStat(f, streakStat, FRONTIER_NO_FRIEND);
  const u16 species = FrontierSave_GetStat(f, speciesStat, FRONTIER_NO_FRIEND);
  BattleHallRecords *records = sub_020312C4(save, heapId, status);
  if (!records) return FALSE;
  if (*status != READ_GOOD) sub_020312AC(records);
  // After a failed read the old best counts as 0, so a streak other than 0 leads to a write.
  const u16 old = *status == READ_GOOD ? sub_020312E0(save, records, table, species) : 0;
  sub_02031378(save, records, table, species, streak);
  BOOL wrote = FALSE;
  // An equal streak skips the save. TRUE tells the caller that a write was tried; whether it
  // worked is in writeStatus.
  if (streak != old) {
    *writeStatus = sub_020312CC(save, records);
    wrote = TRUE;
  }
  // The buffer belongs to this function and is freed whether or not it was written.
  Heap_Free(records);
  return wrote;
}

} // namespace QZ_NS
