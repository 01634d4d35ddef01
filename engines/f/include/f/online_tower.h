// The online tower's areas inside the battle frontier block (the tower
// record, the four frontier sentences and the download area with the marks
// of opponents fought), the date word, and the trade station block (26).
#pragma once
#include "base/qz_types.h"
#include "f/easy_chat.h"
#include "f/voskel.h"
#include "rtc/rtc.h"

namespace QZ_NS {

// Lays out the online tower's and the trade station's saved data and declares the functions that
// work on it. The tower record, the frontier sentences and the download area lie back to back at
// fixed byte offsets in the frontier block, so a change of size in one moves the next. Callers
// mostly fetch a record from the save once and pass it on, while the sentence functions take the
// save and an index. Tower counters change through operation codes, and downloaded opponents are
// kept as received and converted one at a time for battle.
struct FrontierTrainerData;
struct SaveData;

enum : u32 {
  // Each offset is the one before plus that area's size: 2388 + 360 = 2748, then four 8-byte
  // sentences give 2748 + 32 = 2780. The download area's 2876 bytes end at 5656. Change a size and
  // the later offsets must follow.
  TOWER_RECORD_OFFSET = 2388,
  FRONTIER_SENTENCES_OFFSET = 2748,
  TOWER_DOWNLOAD_OFFSET = 2780,
  FRONTIER_SENTENCES = 4,
  TOWER_TEAM_BYTES = 168,
  TOWER_ROOM_SLOTS = 6,
  TOWER_BATTLE_POINTS_MAX = 9999,
  TOWER_RANK_MAX = 10,
  // One below the largest u16, so a count held to this limit never reaches 65535.
  TOWER_ROOM_COUNT_MAX = 65534,
  TOWER_FLAG_STREAK = 1 << 4,
  TOWER_FLAGS = 16,
  TOWER_OPPONENTS_PER_RANK = 200,
  TOWER_MARK_BYTES = 250,
  TOWER_DOWNLOADED_OPPONENTS = 7,
  TOWER_MATCH_LIST_BYTES = 1020,
  WIFI_PLAYER_NAME_LENGTH = 8,
  WIFI_PLAYER_SENTENCES = 3,
};

// Operation codes of the tower record's updates.
enum : u32 {
  // The update functions have no output argument, so a read gives its value as the return value.
  TOWER_OP_READ = 0,
  TOWER_OP_SET = 1,
  TOWER_OP_RESET = 2,
  TOWER_OP_INCREASE = 3,
  TOWER_OP_DECREASE = 4,
  TOWER_OP_ADD = 5,
  TOWER_OP_SUBTRACT = 6,
};

struct WifiBattleTowerRecord {
  u16 battlePoints;
  u8 streakCount;
  u8 rank;
  u32 rngState;
  u16 flags;
  // Six slots serve modes 0-4 and 6. Mode 6 can't index this array directly, as the last slot is
  // 5.
  u16 roomCounts[TOWER_ROOM_SLOTS];
  u16 ratingScore;
  // Team 1 is stored ahead of team 0, so a team number can't be used as an offset from the first
  // team.
  u8 team1[TOWER_TEAM_BYTES];
  u8 team0[TOWER_TEAM_BYTES];
};
static_assert(sizeof(WifiBattleTowerRecord) == 360, "the online tower record's layout");

struct WifiPlayerProfile {
  u8 team[TOWER_TEAM_BYTES];
  u16 name[WIFI_PLAYER_NAME_LENGTH];
  u8 unk184[16];
  u8 flags;
  u8 trainerClass;
  EasyChatSentence sentences[WIFI_PLAYER_SENTENCES];
  u8 unused[2];
};
static_assert(sizeof(WifiPlayerProfile) == 228, "a downloaded opponent's layout");

struct WifiBattleTowerDownloadData {
  // One date covers the whole mark table; a single mark has no date of its own.
  u32 markDate;
  // One bit for each opponent of each rank: 10 ranks x 200 opponents = 2000 bits = 250 bytes.
  u8 marks[TOWER_MARK_BYTES];
  u8 hasOpponents;
  u8 hasMatchList;
  // The second index is stored before the first, the reverse of the argument order in the store
  // functions; the match list's pair below does the same.
  u8 opponentSecond;
  u8 opponentFirst;
  u8 matchSecond;
  u8 matchFirst;
  WifiPlayerProfile opponents[TOWER_DOWNLOADED_OPPONENTS];
  u8 matchList[TOWER_MATCH_LIST_BYTES];
};
static_assert(sizeof(WifiBattleTowerDownloadData) == 2876, "the tower download area's layout");

struct GlobalTrade {
  Voskel voskel;
  u16 listed;
  u16 unusedInt;
  u32 depositDate;
  u32 searchDate;
};
// The three fields groups after the creature take 12 bytes, which leaves 236 for the creature; a
// change to its size breaks this saved layout.
static_assert(sizeof(GlobalTrade) == 248, "the trade station block's layout");

// ---------------------------------------------------------------- the date word

u32 Date_EncodeParams(const RTC_Date *date);
// The decoders take the packed word by value, one part each, so stored dates can stay packed until
// shown or compared.
u32 Date_DecodeYear(u32 word);
u32 Date_DecodeMonth(u32 word);
u32 Date_DecodeDay(u32 word);
u32 Date_DecodeWeek(u32 word);

// ---------------------------------------------------------------- the online tower record

WifiBattleTowerRecord *SaveData_GetWifiBattleTowerRecord(SaveData *save);
// The tower's two generators.
u32 BattleTower_RngNext(u32 x);
u32 BattleTower_RngNext2(u32 x);
// The record's daily random state from the shared random group's value.
void sub_0206C008(SaveData *save);
void WifiBattleTowerRecord_Init(WifiBattleTowerRecord *record);
// Only this update takes an amount, which the add and subtract codes need; the streak, rank and
// room updates have no argument to carry one.
u16 WifiBattleTowerRecord_UpdateBattlePoints(WifiBattleTowerRecord *record, u32 amount, u32 op);
u8 WifiBattleTowerRecord_UpdateLossStreak(WifiBattleTowerRecord *record, u32 op);
u8 WifiBattleTowerRecord_UpdateRank(WifiBattleTowerRecord *record, u32 op);
// Modes 0-4 and 6; mode 5 has no count; a mode past 6 is reported.
u16 WifiBattleTowerRecord_UpdateRoomNum(WifiBattleTowerRecord *record, u32 mode, u32 op);
void WifiBattleTowerRecord_SetRoomNum(WifiBattleTowerRecord *record, u32 mode, u16 value);
BOOL WifiBattleTowerRecord_UpdateBitFlag(WifiBattleTowerRecord *record, u32 bit, u32 op);
struct BattleTowerSave;
// Needs the tower save as well as the record, while the score and tier readers below see only the
// record and so can't take later changes in the tower save into account.
u16 WifiBattleTowerRecord_CalcRatingScore(WifiBattleTowerRecord *record, BattleTowerSave *towerSave);
u16 WifiBattleTowerRecord_GetRatingScore(const WifiBattleTowerRecord *record);
u16 WifiBattleTowerRecord_GetRatingTier(const WifiBattleTowerRecord *record);
// No length is passed: the buffer here, and the one the getter fills, must hold a whole team of
// 168 bytes.
void WifiBattleTowerRecord_SetTeam(WifiBattleTowerRecord *record, u32 which, const void *team);
void WifiBattleTowerRecord_GetTeam(const WifiBattleTowerRecord *record, u32 which, void *out);
void WifiBattleTowerRecord_SetRngState(WifiBattleTowerRecord *record, u32 state);
u32 WifiBattleTowerRecord_GetRngState(const WifiBattleTowerRecord *record);

// ---------------------------------------------------------------- frontier sentences

void FrontierEasyChatMessages_Init(EasyChatSentence *sentences);
// Index 0-3; another is reported, copies nothing and gives null.
void FrontierEasyChatMessages_SetSentence(SaveData *save, u32 index, const EasyChatSentence *sentence);
EasyChatSentence *FrontierEasyChatMessages_GetSentence(SaveData *save, u32 index);

// ---------------------------------------------------------------- tower downloads

u32 WifiPlayerProfile_Size(void);
WifiBattleTowerDownloadData *SaveData_GetWifiBattleTowerDownloadData(SaveData *save);
void WifiBattleTowerDownloadData_Init(WifiBattleTowerDownloadData *data);
void WifiBattleTowerDownloadData_Reset(WifiBattleTowerDownloadData *data);
void WifiBattleTowerDownloadData_MarkOpponent(WifiBattleTowerDownloadData *data, u32 rank, u32 opponent,
                                              const RTC_Date *date);
// Takes today's date because marks belong to the day in the area's date word. The area is not
// const here, unlike in the other queries.
BOOL WifiBattleTowerDownloadData_IsOpponentMarked(WifiBattleTowerDownloadData *data, u32 rank, u32 opponent,
                                                  const RTC_Date *today);
// The source has no length argument; the opponents array it is meant for holds 7 x 228 = 1596
// bytes.
void WifiBattleTowerDownloadData_StoreOpponentTeams(WifiBattleTowerDownloadData *data, const void *teams, u8 first,
                                                    u8 second);
void WifiBattleTowerDownloadData_GetIndices(const WifiBattleTowerDownloadData *data, u8 *out);
BOOL WifiBattleTowerDownloadData_HasOpponentData(const WifiBattleTowerDownloadData *data);
void WifiBattleTowerDownloadData_StoreMatchList(WifiBattleTowerDownloadData *data, const void *list, u8 first,
                                                u8 second);
void WifiBattleTowerDownloadData_GetMatchIndices(const WifiBattleTowerDownloadData *data, u8 *out);
BOOL WifiBattleTowerDownloadData_HasMatchListData(const WifiBattleTowerDownloadData *data);
void *WifiBattleTowerDownloadData_AllocMatchList(const WifiBattleTowerDownloadData *data, u32 heapId);
// Downloaded opponent `index` (0-6) as the battle's opponent record.
void WifiBattleTowerDownloadData_BuildOpponent(const WifiBattleTowerDownloadData *data, FrontierTrainerData *out,
                                               u32 index);

// ---------------------------------------------------------------- trade station

u32 GlobalTrade_SaveSize(void);
void GlobalTrade_Init(void *block);
GlobalTrade *SaveData_GetGlobalTrade(SaveData *save);
BOOL GlobalTrade_IsVoskelListed(const GlobalTrade *block);
void GlobalTrade_SetVoskelListed(GlobalTrade *block, BOOL flag);
void GlobalTrade_CopyToStoredVoskel(GlobalTrade *block, const Voskel *creature);
void GlobalTrade_CopyFromStoredVoskel(const GlobalTrade *block, Voskel *out);
u32 GlobalTrade_GetDepositTradeDatestamp(const GlobalTrade *block);
void GlobalTrade_SetDepositTradeDatestamp(GlobalTrade *block, u32 word);
u32 GlobalTrade_GetSearchTradeDatestamp(const GlobalTrade *block);
void GlobalTrade_SetSearchTradeDatestamp(GlobalTrade *block, u32 word);
u16 GlobalTrade_GetUnusedInt(const GlobalTrade *block);

} // namespace QZ_NS
