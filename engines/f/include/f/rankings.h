// Save block 28: the record-mixing rankings, the six best of each of 13
// statistics among everybody met and among the player's own group; the
// player's exchange record and the merge of the records received, and the
// player lists the ranking screen shows.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;
struct String;

enum : u32 {
  RANKING_STATS = 13,
  RANKING_LISTS = 2 * RANKING_STATS,
  RANKING_ENTRIES = 6,
  RANKING_NAME_LENGTH = 8,
  RANKING_CATEGORIES = 3,
};

struct RankingEntry {
  u32 groupSeed;
  u32 value;
  u16 name[RANKING_NAME_LENGTH];
};
static_assert(sizeof(RankingEntry) == 24, "a ranking entry's layout");

struct Rankings {
  RankingEntry lists[RANKING_LISTS][RANKING_ENTRIES];
};
static_assert(sizeof(Rankings) == 3744, "the rankings block's layout");

// What one player sends: statistic s in entry s.
struct RankingsEntries {
  RankingEntry entries[RANKING_STATS];
};
static_assert(sizeof(RankingsEntries) == 312, "the exchange record's layout");

struct RecordPlayerRow {
  u32 groupSeed;
  u32 value;
  String *name;
};
struct RecordPlayersInfo {
  u32 count;
  RecordPlayerRow rows[RANKING_ENTRIES];
};

u32 Rankings_SaveSize(void);
void Rankings_Init(void *block);
Rankings *SaveData_GetRankings(SaveData *save);
void RankingEntry_Clear(RankingEntry *entry);
BOOL RankingEntry_HasPlayerName(const RankingEntry *entry);
void Rankings_RemoveEntry(Rankings *rankings, u32 list, u32 index);
u32 RankingsEntries_Size(void);
// The player's record, from the heap's end.
RankingsEntries *SaveData_GetRankingEntries(SaveData *save, u32 heapId);
// `records` holds `count` positions (null when empty); the player's own is
// skipped. A record whose names do not end within their fields is dropped.
void SaveData_UpdateRankings(SaveData *save, u32 ownIndex, u32 count, const RankingsEntries *const *records,
                             u32 heapId);
u32 Rankings_GetCategoryStatCount(u32 category);
u32 Rankings_GetCategoryFirstStat(u32 category);
RecordPlayersInfo *Rankings_GetCurrentPlayerInfo(SaveData *save, u32 category, u32 heapId);
RecordPlayersInfo *Rankings_GetConnectedPlayersInfo(Rankings *rankings, u32 list, u32 heapId);
void RecordPlayersInfo_Free(RecordPlayersInfo *info);

} // namespace QZ_NS
