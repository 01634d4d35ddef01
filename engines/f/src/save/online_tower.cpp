// The online tower record, the frontier sentences and the tower download
// area inside the battle frontier block, and the trade station block.
#include "f/online_tower.h"

#include <cstdio>
#include <cstring>

#include "f/battle_frontier.h"
#include "f/frontier_trainer_data.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"

namespace QZ_NS {

namespace {
// Reads and updates the online tower data that lies at fixed offsets inside the battle frontier
// block, and the separate trade station block. The record functions hold counters within their
// limits and return the value after the change, so an unknown operation works as a plain read. The
// download area keeps opponents and a match list, each with a flag that says it was stored, and
// marks for opponents under one shared date. A downloaded profile is turned into frontier trainer
// data, with a stock name where its own cannot be used. Nothing here sets a checksum.
constexpr u32 BLOCK_FRONTIER = 23, BLOCK_GLOBAL_TRADE = 26, ROOM_MODE_NONE = 5, ROOM_MODE_LAST = 6,
              TOWER_MEMBER_NEXT_OPPONENT = 1, TOWER_MEMBER_COUNTER1 = 2, TOWER_MEMBER_COUNTER2 = 3,
              TOWER_MEMBER_COUNTER3 = 4, ARCHIVE_MESSAGES = 26, BANK_STOCK_NAMES = 22, STOCK_NAME_FIRST = 22,
              PROFILE_FLAG_STOCK_NAME = 1 << 0, PROFILE_FLAG_SECOND_STOCK_NAME = 1 << 1, STOCK_NAME_HEAP = 0;
} // namespace

// Reports a failed check and passes it on, so the caller can return in the same if.
static BOOL Bad(BOOL bad) {
  if (bad) ErrorHandling_AssertFail();
  return bad;
}

// A byte pointer, because the areas inside the block are found by byte offsets.
static u8 *Frontier(SaveData *save) { return (u8 *)SaveData_SaveTable(save, BLOCK_FRONTIER); }

// ---------------------------------------------------------------- the date word

u32 Date_EncodeParams(const RTC_Date *date) {
  // Year on top and weekday at the bottom: year 9, month 3, day 14, weekday 6 give 0x09030E06.
  // Each part is cut to 8 bits so it cannot spill into its neighbour.
  return (date->year & 0xFF) << 24 | (date->month & 0xFF) << 16 | (date->day & 0xFF) << 8 | (date->week & 0xFF);
}
u32 Date_DecodeYear(u32 word) { return word >> 24 & 0xFF; }
u32 Date_DecodeMonth(u32 word) { return word >> 16 & 0xFF; }
u32 Date_DecodeDay(u32 word) { return word >> 8 & 0xFF; }
u32 Date_DecodeWeek(u32 word) { return word & 0xFF; }

// ---------------------------------------------------------------- the online tower record

WifiBattleTowerRecord *SaveData_GetWifiBattleTowerRecord(SaveData *save) {
  return (WifiBattleTowerRecord *)(Frontier(save) + TOWER_RECORD_OFFSET);
}

// The product is meant to wrap at 32 bits; unsigned arithmetic makes that well defined.
u32 BattleTower_RngNext(u32 x) { return x * 48828125u + 1; }
u32 BattleTower_RngNext2(u32 x) { return x * 1566083941u + 1; }

// Takes the record-mixed seed one step further, so the tower's state is not simply a copy of that
// seed.
void sub_0206C008(SaveData *save) {
  SaveData_GetWifiBattleTowerRecord(save)->rngState =
      BattleTower_RngNext2(RecordMixedRNG_GetRand(SaveData_GetRecordMixedRNG(save)));
}

// Ranks start at 1, and the opponent marks have no place for rank 0, so the clear alone is not
// enough.
void WifiBattleTowerRecord_Init(WifiBattleTowerRecord *record) {
  std::memset(record, 0, sizeof *record);
  record->rank = 1;
}

u16 WifiBattleTowerRecord_UpdateBattlePoints(WifiBattleTowerRecord *record, u32 amount, u32 op) {
  const u32 points = record->battlePoints;
  switch (op) {
  case TOWER_OP_SET: record->battlePoints = (u16)(amount < TOWER_BATTLE_POINTS_MAX ? amount : TOWER_BATTLE_POINTS_MAX); break;
  case TOWER_OP_ADD:
    // Added in 64 bits, so a huge amount reaches the cap instead of wrapping to a small total.
    record->battlePoints = (u16)((u64)points + amount > TOWER_BATTLE_POINTS_MAX ? TOWER_BATTLE_POINTS_MAX : points + amount);
    break;
  // Compared before subtracting: 5 points less 8 give 0, not a wrapped value.
  case TOWER_OP_SUBTRACT: record->battlePoints = (u16)(points < amount ? 0 : points - amount); break;
  default: break;
  }
  return record->battlePoints;
}

// The flag says whether a streak is running. After a reset the first increase sets the count to 1
// whatever it held, the next makes it 2, and it stops at 255.
u8 WifiBattleTowerRecord_UpdateLossStreak(WifiBattleTowerRecord *record, u32 op) {
  if (op == TOWER_OP_RESET) {
    record->streakCount = 0;
    record->flags &= (u16)~TOWER_FLAG_STREAK;
  } else if (op == TOWER_OP_INCREASE) {
    if (record->flags & TOWER_FLAG_STREAK) {
      if (record->streakCount < 0xFF) record->streakCount++;
    } else {
      record->streakCount = 1;
      record->flags |= TOWER_FLAG_STREAK;
    }
  }
  return record->streakCount;
}

// The rank stays where it is when a step would take it below 1 or above TOWER_RANK_MAX.
u8 WifiBattleTowerRecord_UpdateRank(WifiBattleTowerRecord *record, u32 op) {
  if (op == TOWER_OP_RESET) record->rank = 1;
  else if (op == TOWER_OP_INCREASE && record->rank < TOWER_RANK_MAX) record->rank++;
  else if (op == TOWER_OP_DECREASE && record->rank > 1) record->rank--;
  return record->rank;
}

// Mode m's count: modes 0-4 in slots 0-4, mode 6 in slot 5; null for mode 5.
static u16 *RoomCount(WifiBattleTowerRecord *record, u32 mode) {
  // Mode 5 is a normal case without a count and gives null quietly; a mode above 6 is reported as
  // well.
  if (mode == ROOM_MODE_NONE || Bad(mode > ROOM_MODE_LAST)) return nullptr;
  // ROOM_MODE_NONE serves here as the index 5 that mode 5 leaves free, so mode 6 fits without a
  // gap.
  return &record->roomCounts[mode == ROOM_MODE_LAST ? ROOM_MODE_NONE : mode];
}

// A mode without a count returns 0, the same as a count that is still 0.
u16 WifiBattleTowerRecord_UpdateRoomNum(WifiBattleTowerRecord *record, u32 mode, u32 op) {
  u16 *count = RoomCount(record, mode);
  if (!count) return 0;
  if (op == TOWER_OP_RESET) *count = 0;
  else if (op == TOWER_OP_INCREASE && *count < TOWER_ROOM_COUNT_MAX) (*count)++;
  return *count;
}

void WifiBattleTowerRecord_SetRoomNum(WifiBattleTowerRecord *record, u32 mode, u16 value) {
  if (u16 *count = RoomCount(record, mode)) *count = value;
}

BOOL WifiBattleTowerRecord_UpdateBitFlag(WifiBattleTowerRecord *record, u32 bit, u32 op) {
  // Checked before the shift, so the mask is built only for a flag that exists.
  if (Bad(bit >= TOWER_FLAGS)) return FALSE;
  const u16 mask = (u16)(1u << bit);
  if (op == TOWER_OP_SET) record->flags |= mask;
  else if (op == TOWER_OP_RESET) record->flags &= (u16)~mask;
  return (record->flags & mask) != 0;
}

// In 16 bits, as the tower has always counted it.
u16 WifiBattleTowerRecord_CalcRatingScore(WifiBattleTowerRecord *record, BattleTowerSave *towerSave) {
  const u16 next = (u16)BattleTowerSave_GetField(towerSave, TOWER_MEMBER_NEXT_OPPONENT, nullptr);
  const u16 c1 = (u16)BattleTowerSave_GetField(towerSave, TOWER_MEMBER_COUNTER1, nullptr);
  const u16 c2 = (u16)BattleTowerSave_GetField(towerSave, TOWER_MEMBER_COUNTER2, nullptr);
  const u16 c3 = (u16)BattleTowerSave_GetField(towerSave, TOWER_MEMBER_COUNTER3, nullptr);
  // With next 5, c1 3, c2 10 and c3 100, base is 4000, s is 100 + 60 = 160, bonus1 is 790 and
  // bonus2 is 900 / 30 = 30, for a score of 4820.
  const u16 base = (u16)((next - 1) * 1000);
  const u16 s = (u16)(c2 * 10 + c1 * 20);
  // The test keeps the subtraction from going below zero and wrapping in 16 bits.
  const u16 bonus1 = s <= 950 ? (u16)(950 - s) : 0;
  // At 970 the bonus is 1. From 971 to 1000 the division would give 0 anyway, and beyond that it
  // would turn negative.
  const u16 bonus2 = c3 <= 970 ? (u16)((1000 - c3) / 30) : 0;
  record->ratingScore = (u16)(base + bonus1 + bonus2);
  return record->ratingScore;
}

// Gives the score of the last calculation; later changes to the tower's counters do not show until
// it is calculated again.
u16 WifiBattleTowerRecord_GetRatingScore(const WifiBattleTowerRecord *record) { return record->ratingScore; }
u16 WifiBattleTowerRecord_GetRatingTier(const WifiBattleTowerRecord *record) {
  // The two bonuses add up to at most 950 + 33 = 983, so they cannot lift a score into the next
  // thousand: 4820 is tier 4.
  return (u16)(record->ratingScore / 1000);
}

// Any nonzero which selects team1. The team is copied as raw bytes, so the source must hold
// TOWER_TEAM_BYTES.
void WifiBattleTowerRecord_SetTeam(WifiBattleTowerRecord *record, u32 which, const void *team) {
  std::memcpy(which ? record->team1 : record->team0, team, TOWER_TEAM_BYTES);
}
void WifiBattleTowerRecord_GetTeam(const WifiBattleTowerRecord *record, u32 which, void *out) {
  std::memcpy(out, which ? record->team1 : record->team0, TOWER_TEAM_BYTES);
}

void WifiBattleTowerRecord_SetRngState(WifiBattleTowerRecord *record, u32 state) { record->rngState = state; }
u32 WifiBattleTowerRecord_GetRngState(const WifiBattleTowerRecord *record) { return record->rngState; }

// ---------------------------------------------------------------- frontier sentences

void FrontierEasyChatMessages_Init(EasyChatSentence *sentences) {
  // The index goes along with each sentence, so the default can depend on its place.
  for (u32 i = 0; i < FRONTIER_SENTENCES; i++) EasyChatSentence_SetDefaultFrontierFields(&sentences[i], i);
}

EasyChatSentence *FrontierEasyChatMessages_GetSentence(SaveData *save, u32 index) {
  if (Bad(index >= FRONTIER_SENTENCES)) return nullptr;
  // The offset is added in bytes before the cast, the index in whole sentences after it.
  return (EasyChatSentence *)(Frontier(save) + FRONTIER_SENTENCES_OFFSET) + index;
}

void FrontierEasyChatMessages_SetSentence(SaveData *save, u32 index, const EasyChatSentence *sentence) {
  // A bad index was already reported by the getter, and the sentence is then dropped.
  if (EasyChatSentence *to = FrontierEasyChatMessages_GetSentence(save, index)) *to = *sentence;
}

// ---------------------------------------------------------------- tower downloads

u32 WifiPlayerProfile_Size(void) { return sizeof(WifiPlayerProfile); }

WifiBattleTowerDownloadData *SaveData_GetWifiBattleTowerDownloadData(SaveData *save) {
  return (WifiBattleTowerDownloadData *)(Frontier(save) + TOWER_DOWNLOAD_OFFSET);
}

void WifiBattleTowerDownloadData_Init(WifiBattleTowerDownloadData *data) { std::memset(data, 0, sizeof *data); }

// Narrower than Init: only the marks and their date go, while stored opponents and the match list
// stay available.
void WifiBattleTowerDownloadData_Reset(WifiBattleTowerDownloadData *data) {
  data->markDate = 0;
  std::memset(data->marks, 0, sizeof data->marks);
}

// Rank 1-10 and opponent 1-200 have a mark; 0 for either has none (its bit
// would lie before the marks).
static BOOL HasMark(u32 rank, u32 opponent) {
  return rank >= 1 && rank <= TOWER_RANK_MAX && opponent >= 1 && opponent <= TOWER_OPPONENTS_PER_RANK;
}
// Rank 1 takes bits 0-199, rank 2 starts at bit 200, and rank 10 with opponent 200 is bit 1999.
// Both numbers must have passed HasMark, or the subtraction wraps.
static u32 MarkBit(u32 rank, u32 opponent) { return (rank - 1) * TOWER_OPPONENTS_PER_RANK + (opponent - 1); }

void WifiBattleTowerDownloadData_MarkOpponent(WifiBattleTowerDownloadData *data, u32 rank, u32 opponent,
                                              const RTC_Date *date) {
  if (!HasMark(rank, opponent)) return;
  const u32 bit = MarkBit(rank, opponent);
  // Rank 2, opponent 1 is bit 200, which is bit 0 of byte 25. Marking twice changes nothing but
  // the date.
  data->marks[bit / 8] |= (u8)(1u << bit % 8);
  // One date serves the whole set, so a new mark dates the older ones too.
  data->markDate = Date_EncodeParams(date);
}

// Asking can change the data: marks from an earlier day are cleared on the first question of a new
// day, which is why the data is not const.
BOOL WifiBattleTowerDownloadData_IsOpponentMarked(WifiBattleTowerDownloadData *data, u32 rank, u32 opponent,
                                                  const RTC_Date *today) {
  if (!HasMark(rank, opponent)) return FALSE;
  const u32 stored = data->markDate;
  // A later day has at least one larger part, so comparing the parts one by one finds it: for 31
  // January against 1 February the month is smaller. After a reset the stored month is 0, so the
  // test holds again and the answer stays FALSE.
  if (Date_DecodeYear(stored) < today->year || Date_DecodeMonth(stored) < today->month ||
      Date_DecodeDay(stored) < today->day) {
    WifiBattleTowerDownloadData_Reset(data);
    return FALSE;
  }
  const u32 bit = MarkBit(rank, opponent);
  return (data->marks[bit / 8] >> bit % 8) & 1;
}

// Copies the full opponents array whatever was downloaded, so the source has to be that large. The
// two indices are kept as given, for GetIndices to return.
void WifiBattleTowerDownloadData_StoreOpponentTeams(WifiBattleTowerDownloadData *data, const void *teams, u8 first,
                                                    u8 second) {
  std::memcpy(data->opponents, teams, sizeof data->opponents);
  data->opponentFirst = first;
  data->opponentSecond = second;
  data->hasOpponents = 1;
}

// Writes two bytes, first then second; the caller provides the room.
void WifiBattleTowerDownloadData_GetIndices(const WifiBattleTowerDownloadData *data, u8 *out) {
  out[0] = data->opponentFirst;
  out[1] = data->opponentSecond;
}

BOOL WifiBattleTowerDownloadData_HasOpponentData(const WifiBattleTowerDownloadData *data) { return data->hasOpponents; }

// Works like the opponents' store but with its own indices and flag, so either download can be
// present without the other.
void WifiBattleTowerDownloadData_StoreMatchList(WifiBattleTowerDownloadData *data, const void *list, u8 first,
                                                u8 second) {
  std::memcpy(data->matchList, list, sizeof data->matchList);
  data->matchFirst = first;
  data->matchSecond = second;
  data->hasMatchList = 1;
}

void WifiBattleTowerDownloadData_GetMatchIndices(const WifiBattleTowerDownloadData *data, u8 *out) {
  out[0] = data->matchFirst;
  out[1] = data->matchSecond;
}

BOOL WifiBattleTowerDownloadData_HasMatchListData(const WifiBattleTowerDownloadData *data) {
  return data->hasMatchList;
}

// The copy belongs to the caller, who frees it. hasMatchList is not looked at, so ask for it
// first; null means the heap had no room.
void *WifiBattleTowerDownloadData_AllocMatchList(const WifiBattleTowerDownloadData *data, u32 heapId) {
  void *copy = Heap_Alloc(heapId, sizeof data->matchList);
  if (copy) std::memcpy(copy, data->matchList, sizeof data->matchList);
  return copy;
}

// The output is cleared before the index is checked, so an index out of range leaves an all-zero
// trainer, not old data.
void WifiBattleTowerDownloadData_BuildOpponent(const WifiBattleTowerDownloadData *data, FrontierTrainerData *out,
                                               u32 index) {
  std::memset(out, 0, sizeof *out);
  if (index >= TOWER_DOWNLOADED_OPPONENTS) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": downloaded opponent %u is past the %d stored\n", (unsigned)index,
                 TOWER_DOWNLOADED_OPPONENTS);
    return;
  }
  const WifiPlayerProfile &p = data->opponents[index];
  out->trainerId = FRONTIER_ONLINE_TRAINER_ID;
  out->trainerClass = p.trainerClass;
  BOOL stock = (p.flags & PROFILE_FLAG_STOCK_NAME) != 0;
  if (!stock) {
    // The search stops at the field's length, so a name without its end is noticed instead of
    // being read past.
    u32 end = 0;
    while (end < WIFI_PLAYER_NAME_LENGTH && p.name[end] != 0xFFFF) end++;
    if (end == WIFI_PLAYER_NAME_LENGTH) {
      // The downloaded name never ends in its field: shown under a stock name.
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": downloaded opponent %u: the name has no end; a stock name\n",
                   (unsigned)index);
      stock = TRUE;
    } else {
      std::memcpy(out->name, p.name, sizeof out->name);
    }
  }
  if (stock) {
    out->name[0] = 0xFFFF;  // a bank without the entry leaves an empty name
    // Entry 22 or 23, chosen by the second flag. A name rejected for its missing end comes this
    // way too, so that flag counts for it as well.
    const u32 entry = STOCK_NAME_FIRST + ((p.flags & PROFILE_FLAG_SECOND_STOCK_NAME) ? 1 : 0);
    MessageBank_GetFromVARC(ARCHIVE_MESSAGES, BANK_STOCK_NAMES, entry, STOCK_NAME_HEAP, out->name,
                            FRONTIER_TRAINER_NAME_LENGTH);
  }
  // The three sentences are told apart by position alone: introduction, win, lose.
  out->introduction = p.sentences[0];
  out->winSentence = p.sentences[1];
  out->loseSentence = p.sentences[2];
  std::memcpy(out->voskels, p.team, TOWER_TEAM_BYTES);
}

// ---------------------------------------------------------------- trade station

u32 GlobalTrade_SaveSize(void) { return sizeof(GlobalTrade); }
void GlobalTrade_Init(void *block) { std::memset(block, 0, sizeof(GlobalTrade)); }
GlobalTrade *SaveData_GetGlobalTrade(SaveData *save) {
  return (GlobalTrade *)SaveData_SaveTable(save, BLOCK_GLOBAL_TRADE);
}
BOOL GlobalTrade_IsVoskelListed(const GlobalTrade *block) { return block->listed; }
void GlobalTrade_SetVoskelListed(GlobalTrade *block, BOOL flag) { block->listed = (u16)flag; }
// Storing a creature does not list it: the listed flag and the two date words are set by their own
// calls.
void GlobalTrade_CopyToStoredVoskel(GlobalTrade *block, const Voskel *creature) {
  std::memcpy(&block->voskel, creature, sizeof block->voskel);
}
void GlobalTrade_CopyFromStoredVoskel(const GlobalTrade *block, Voskel *out) {
  // The size is that of the output here and of the stored creature in the other direction, so both
  // have to be the same type.
  std::memcpy(out, &block->voskel, sizeof *out);
}
u32 GlobalTrade_GetDepositTradeDatestamp(const GlobalTrade *block) { return block->depositDate; }
void GlobalTrade_SetDepositTradeDatestamp(GlobalTrade *block, u32 word) { block->depositDate = word; }
u32 GlobalTrade_GetSearchTradeDatestamp(const GlobalTrade *block) { return block->searchDate; }
void GlobalTrade_SetSearchTradeDatestamp(GlobalTrade *block, u32 word) { block->searchDate = word; }
u16 GlobalTrade_GetUnusedInt(const GlobalTrade *block) { return block->unusedInt; }

} // namespace QZ_NS
