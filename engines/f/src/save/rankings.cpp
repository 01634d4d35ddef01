// The rankings block: the player's thirteen statistics sent to the other
// players, the merge of what they send into the six best per statistic
// (over everybody and over the player's group), and the lists read back for
// the ranking screen.
#include "f/rankings.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_frontier.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/string.h"

namespace QZ_NS {

namespace {
// Builds the player's own statistics for sending, merges received ones into saved top lists, and
// turns both into rows for display. SaveData_UpdateRankings filters the incoming records, then has
// MergeList rebuild the overall list of each statistic and, when the player has a nonzero group
// seed, the group list stored RANKING_STATS places further on. Names pass through NameWithin,
// which gives them a certain end and uniform padding. Functions that alter the saved block finish
// with Changed, because SaveData_GetRankings asserts on a checksum that no longer matches.
constexpr u32 BLOCK_RANKINGS = 28, CHAR_END = 0xFFFF, GROUP_ENTRY = 1;
constexpr u32 STAT_RATIO = 5, STAT_SUM = 10, STAT_PERCENT = 11, FRONTIER_STATS_USED = 5;
constexpr u32 REC_RATIO_TOP = 29, REC_RATIO_BOTTOM = 15, REC_SUM_A = 92, REC_SUM_B = 93, REC_PERCENT_A = 90,
              REC_PERCENT_B = 91;

// A category is a run of neighbouring statistics: count of them, starting at first.
struct RankingCategory {
  u8 count;
  u8 first;
};
} // namespace

QZ_MACHDATA static u32 sStatIds[RANKING_STATS];
QZ_ASSET(QZ_GAME_CODE, "rankings_sStatIds", sStatIds, "u32")
QZ_MACHDATA static RankingCategory sCategories[RANKING_CATEGORIES];
QZ_ASSET(QZ_GAME_CODE, "rankings_sCategories", sCategories, "u8*2")

static BOOL Bad(BOOL bad) {
  if (bad) ErrorHandling_AssertFail();
  return bad;
}
static void Changed(void) { SaveData_SetChecksum(BLOCK_RANKINGS); }

// ---------------------------------------------------------------- entries and the block

void RankingEntry_Clear(RankingEntry *entry) {
  entry->groupSeed = 0;
  entry->value = 0;
  for (u16 &c : entry->name) c = CHAR_END;
}

BOOL RankingEntry_HasPlayerName(const RankingEntry *entry) { return entry->name[0] != CHAR_END; }

u32 Rankings_SaveSize(void) { return sizeof(Rankings); }
u32 RankingsEntries_Size(void) { return sizeof(RankingsEntries); }

void Rankings_Init(void *block) {
  Rankings *rankings = (Rankings *)block;
  std::memset(rankings, 0, sizeof *rankings);
  // A zeroed name would count as a player's name, since emptiness is marked by CHAR_END in the
  // first unit; the names therefore need this pass after the memset.
  for (auto &list : rankings->lists)
    for (RankingEntry &e : list) RankingEntry_Clear(&e);
  Changed();
}

Rankings *SaveData_GetRankings(SaveData *save) {
  // A failed checksum asserts, but the pointer is still returned.
  Bad(!SaveData_Checksum(BLOCK_RANKINGS));
  return (Rankings *)SaveData_SaveTable(save, BLOCK_RANKINGS);
}

void Rankings_RemoveEntry(Rankings *rankings, u32 list, u32 index) {
  if (Bad(list >= RANKING_LISTS || index >= RANKING_ENTRIES)) return;
  RankingEntry *entries = rankings->lists[list];
  // Later entries move up one place to keep the order without gaps: removing index 2 of six moves
  // 3, 4 and 5 to 2, 3 and 4, and the last slot is then cleared.
  for (u32 i = index; i + 1 < RANKING_ENTRIES; i++) entries[i] = entries[i + 1];
  RankingEntry_Clear(&entries[RANKING_ENTRIES - 1]);
  Changed();
}

// A name copied within its field, ended, the rest cleared: a stored or
// received name without its end is never read past its eight codes.
static void NameWithin(const u16 *name, u16 out[RANKING_NAME_LENGTH + 1]) {
  u32 i = 0;
  for (; i < RANKING_NAME_LENGTH && name[i] != CHAR_END; i++) out[i] = name[i];
  // Padding to the very end, and not just adding one mark, is what lets SameNames compare whole
  // buffers with memcmp.
  for (; i <= RANKING_NAME_LENGTH; i++) out[i] = CHAR_END;
}

static BOOL NameEnds(const u16 *name) {
  for (u32 i = 0; i < RANKING_NAME_LENGTH; i++)
    if (name[i] == CHAR_END) return TRUE;
  return FALSE;
}

static BOOL SameNames(const u16 *a, const u16 *b) {
  u16 x[RANKING_NAME_LENGTH + 1], y[RANKING_NAME_LENGTH + 1];
  NameWithin(a, x);
  NameWithin(b, y);
  return std::memcmp(x, y, sizeof x) == 0;
}

// The value is left out on purpose of identity: the same seed and name with another score is the
// same player.
static BOOL SameEntries(const RankingEntry &a, const RankingEntry &b) {
  return a.groupSeed == b.groupSeed && SameNames(a.name, b.name);
}

// ---------------------------------------------------------------- the player's statistics

static u32 Record(GameRecords *records, u32 id) { return GameRecords_GetRecordValue(records, id); }

// Computes one statistic from the frontier save or the game records. The ratio, sum and percent
// cases use fixed record ids and do not read their sStatIds entries.
static u32 PlayerStat(SaveData *save, u32 s) {
  GameRecords *records = SaveData_GetGameRecords(save);
  if (s < FRONTIER_STATS_USED) return BattleFrontierSave_GetStat(SaveData_GetBattleFrontier(save), sStatIds[s], FRONTIER_PLAYER);
  switch (s) {
  case STAT_RATIO: {
    const u32 bottom = Record(records, REC_RATIO_BOTTOM);
    // Whole-number division, with 0 for an empty divisor: 100 over 30 gives 3.
    return bottom ? Record(records, REC_RATIO_TOP) / bottom : 0;
  }
  case STAT_SUM: return Record(records, REC_SUM_A) + Record(records, REC_SUM_B);
  case STAT_PERCENT: {
    const u64 sum = (u64)Record(records, REC_PERCENT_A) + Record(records, REC_PERCENT_B);
    // Calls itself once for the sum, which does not recurse further. A sum of 30 against records
    // of 40 and 20 gives 3000 / 60 = 50; the 64-bit product keeps the multiplication from
    // wrapping.
    return sum ? (u32)((u64)PlayerStat(save, STAT_SUM) * 100 / sum) : 0;
  }
  default: return Record(records, sStatIds[s]);
  }
}

static u32 PlayerSeed(SaveData *save) { return RecordMixedRNG_GetEntrySeed(SaveData_GetRecordMixedRNG(save), GROUP_ENTRY); }

// Returns a block that the caller must free, or null when the heap is full. The seed and name are
// the same in all entries; the values differ.
RankingsEntries *SaveData_GetRankingEntries(SaveData *save, u32 heapId) {
  RankingsEntries *out = (RankingsEntries *)Heap_AllocAtEnd(heapId, sizeof(RankingsEntries));
  if (!out) return nullptr;
  const u32 seed = PlayerSeed(save);
  const u16 *name = TrainerInfo_Name((const TrainerInfo *)SaveData_GetTrainerInfo(save));
  for (u32 s = 0; s < RANKING_STATS; s++) {
    RankingEntry &e = out->entries[s];
    e.groupSeed = seed;
    e.value = PlayerStat(save, s);
    u16 within[RANKING_NAME_LENGTH + 1];
    NameWithin(name, within);
    std::memcpy(e.name, within, sizeof e.name);
  }
  return out;
}

// ---------------------------------------------------------------- merging

// A received record is taken only when every name ends within its field.
static BOOL RecordIsSound(const RankingsEntries *record, u32 position) {
  for (u32 s = 0; s < RANKING_STATS; s++) {
    if (NameEnds(record->entries[s].name)) continue;
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a received ranking record (position %u) has a name without its end; dropped\n",
                 position);
    return FALSE;
  }
  return TRUE;
}

// Rebuilds one list in the scratch array before overwriting it. The array needs room for one entry
// per incoming record that is not null, plus RANKING_ENTRIES stored ones.
static void MergeList(RankingEntry *list, const RankingsEntries *const *incoming, u32 count, u32 s, BOOL group,
                      u32 seed, RankingEntry *candidates) {
  u32 n = 0;
  for (u32 p = 0; p < count; p++) {
    if (!incoming[p]) continue;
    const RankingEntry &e = incoming[p]->entries[s];
    // Seed 0 stands for no group, so two players who both have 0 are not treated as members of
    // one.
    if (group && (e.groupSeed == 0 || e.groupSeed != seed)) continue;
    candidates[n] = e;
    u16 within[RANKING_NAME_LENGTH + 1];
    NameWithin(e.name, within);
    std::memcpy(candidates[n].name, within, sizeof candidates[n].name);
    n++;
  }
  const u32 fromIncoming = n;
  for (u32 i = 0; i < RANKING_ENTRIES; i++) {
    const RankingEntry &e = list[i];
    // In a group list, stored entries with another seed drop out here, so a changed group seed
    // empties the list of former members at the next merge.
    if (!RankingEntry_HasPlayerName(&e) || (group && e.groupSeed != seed)) continue;
    BOOL met = FALSE;
    // A stored entry gives way to an incoming one from the same player, even when the new value is
    // lower. Incoming entries are not compared with one another.
    for (u32 c = 0; c < fromIncoming && !met; c++) met = SameEntries(candidates[c], e);
    if (met) continue;
    candidates[n] = e;
    u16 within[RANKING_NAME_LENGTH + 1];
    NameWithin(e.name, within);
    std::memcpy(candidates[n].name, within, sizeof candidates[n].name);
    n++;
  }
  // Exchange sort, highest value first. Swaps reach across the array, so ties may change order:
  // 3a, 3b, 5 becomes 5, 3b, 3a.
  for (u32 j = 0; j + 1 < n; j++) {
    for (u32 i = n - 1; i > j; i--) {
      if (candidates[j].value < candidates[i].value) {
        const RankingEntry t = candidates[j];
        candidates[j] = candidates[i];
        candidates[i] = t;
      }
    }
  }
  // Entries past the last place are dropped, and unused places are cleared so that old ones do not
  // linger.
  for (u32 i = 0; i < RANKING_ENTRIES; i++) {
    if (i < n) list[i] = candidates[i];
    else RankingEntry_Clear(&list[i]);
  }
}

void SaveData_UpdateRankings(SaveData *save, u32 ownIndex, u32 count, const RankingsEntries *const *records,
                             u32 heapId) {
  if (!records || count == 0) return;
  const RankingsEntries **others = (const RankingsEntries **)Heap_AllocAtEnd(heapId, count * sizeof *others);
  if (!others) return;
  u32 present = 0;
  for (u32 p = 0; p < count; p++) {
    others[p] = nullptr;
    if (p == ownIndex || !records[p] || !RecordIsSound(records[p], p)) continue;
    others[p] = records[p];
    present++;
  }
  // With nobody to merge, the saved lists and their checksum stay untouched.
  if (present == 0) {
    Heap_Free(others);
    return;
  }
  RankingEntry *candidates = (RankingEntry *)Heap_AllocAtEnd(heapId, (present + RANKING_ENTRIES) * sizeof(RankingEntry));
  if (!candidates) {
    Heap_Free(others);
    return;
  }
  Rankings *rankings = SaveData_GetRankings(save);
  const u32 seed = PlayerSeed(save);
  for (u32 s = 0; s < RANKING_STATS; s++) {
    MergeList(rankings->lists[s], others, count, s, FALSE, seed, candidates);
    // Without a group seed the group lists keep what they hold.
    if (seed != 0) MergeList(rankings->lists[s + RANKING_STATS], others, count, s, TRUE, seed, candidates);
  }
  Changed();
  Heap_Free(candidates);
  Heap_Free(others);
}

// ---------------------------------------------------------------- the screen's lists

u32 Rankings_GetCategoryStatCount(u32 category) {
  if (Bad(category >= RANKING_CATEGORIES)) return 0;
  return sCategories[category].count;
}
u32 Rankings_GetCategoryFirstStat(u32 category) {
  if (Bad(category >= RANKING_CATEGORIES)) return 0;
  return sCategories[category].first;
}

static RecordPlayersInfo *NewInfo(u32 heapId) {
  RecordPlayersInfo *info = (RecordPlayersInfo *)Heap_Alloc(heapId, sizeof(RecordPlayersInfo));
  if (info) std::memset(info, 0, sizeof *info);
  return info;
}

// Appends a row whose string then belongs to info. There is no check for space here: the callers
// stay within the rows by looping over at most RANKING_ENTRIES items.
static BOOL AddRow(RecordPlayersInfo *info, u32 seed, u32 value, const u16 *name, u32 heapId) {
  String *string = String_Init(RANKING_NAME_LENGTH + 1, heapId);
  if (!string) return FALSE;
  u16 within[RANKING_NAME_LENGTH + 1];
  NameWithin(name, within);
  String_CopyChars(string, within);
  info->rows[info->count++] = {seed, value, string};
  return TRUE;
}

RecordPlayersInfo *Rankings_GetCurrentPlayerInfo(SaveData *save, u32 category, u32 heapId) {
  if (Bad(category >= RANKING_CATEGORIES)) return nullptr;
  RecordPlayersInfo *info = NewInfo(heapId);
  if (!info) return nullptr;
  const u32 seed = PlayerSeed(save);
  const u16 *name = TrainerInfo_Name((const TrainerInfo *)SaveData_GetTrainerInfo(save));
  // The ROM's pair is kept within the six rows and the thirteen statistics.
  const u32 first = sCategories[category].first;
  // With first 11 and count 4, only statistics 11 and 12 are shown.
  for (u32 i = 0; i < sCategories[category].count && i < RANKING_ENTRIES && first + i < RANKING_STATS; i++) {
    // When a string cannot be allocated, the rows finished so far are still returned; count does
    // not include the failed one.
    if (!AddRow(info, seed, PlayerStat(save, first + i), name, heapId)) break;
  }
  return info;
}

RecordPlayersInfo *Rankings_GetConnectedPlayersInfo(Rankings *rankings, u32 list, u32 heapId) {
  if (Bad(list >= RANKING_LISTS)) return nullptr;
  RecordPlayersInfo *info = NewInfo(heapId);
  if (!info) return nullptr;
  for (const RankingEntry &e : rankings->lists[list]) {
    // Empty places are skipped, so a row's index can differ from the entry's index in the list.
    if (!RankingEntry_HasPlayerName(&e)) continue;
    if (!AddRow(info, e.groupSeed, e.value, e.name, heapId)) break;
  }
  return info;
}

// Releases the row strings before the structure that holds their pointers; null is accepted.
void RecordPlayersInfo_Free(RecordPlayersInfo *info) {
  if (!info) return;
  for (u32 i = 0; i < info->count && i < RANKING_ENTRIES; i++) String_Free(info->rows[i].name);
  Heap_Free(info);
}

} // namespace QZ_NS
