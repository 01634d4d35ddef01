// Friend groups (block 14: the founded, the joined and four learned
// groups) and the rankings (block 24: 26 leader boards of six, over
// everybody and over the own group), merged from the records other
// players send in record mixing.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;
struct String;

enum : u32 {
  FRIEND_GROUP_NAME_LENGTH = 8,
  FRIEND_GROUPS = 6,
  RANKING_RECORDS = 13,
  RANKING_BOARDS = 26,
  RANKING_ENTRIES = 6,
  RANKING_MIXED_MAX = 5,
  RANKING_PAGES = 8,
};

struct FriendGroupEntry {
  u16 names[2][FRIEND_GROUP_NAME_LENGTH];  // the group's, the founder's
  u8 gender;
  u8 founder;
  u8 reserved[2];
  u32 groupId;
  u32 random;
};
static_assert(sizeof(FriendGroupEntry) == 44);

struct FriendGroup {
  FriendGroupEntry entries[FRIEND_GROUPS];
};
static_assert(sizeof(FriendGroup) == 264);

struct SaveRankingsEntry {
  u32 groupId;
  u32 value;
  u16 name[FRIEND_GROUP_NAME_LENGTH];
};
static_assert(sizeof(SaveRankingsEntry) == 24);

struct SaveRankings {
  SaveRankingsEntry boards[RANKING_BOARDS][RANKING_ENTRIES];
};
static_assert(sizeof(SaveRankings) == 3744);

// A mixing record: the sender's entry of each record.
struct RankingsMixing {
  SaveRankingsEntry entries[RANKING_RECORDS];
};
static_assert(sizeof(RankingsMixing) == 312);

struct ViewRankingsPage {
  u32 count;
  struct {
    String *name;
    u32 groupId;
    u32 value;
  } entries[RANKING_ENTRIES];
};

FriendGroup *Save_FriendGroup_Get(SaveData *save);
void sub_0202C738(FriendGroup *block, u32 from, u32 to);
void sub_0202C7C0(FriendGroup *block, u32 i, u32 id);
u32 Save_FriendGroup_GetGroupId(FriendGroup *block, u32 i);
u32 sub_0202C7DC(FriendGroup *block);
void sub_0202C78C(FriendGroup *block, u32 n);
// The group's name (which 0) or its founder's (which not 0); null for a
// group past the block.
u16 *sub_0202C7E0(FriendGroup *block, u32 group, u32 which);
void sub_0202C7F8(FriendGroup *block, u32 i, u32 which, const String *name);
void sub_0202C824(FriendGroup *block, u32 i, u32 gender);
u32 sub_0202C830(FriendGroup *block, u32 i);
void sub_0202C848(FriendGroup *block, u32 i, u32 value);
u32 sub_0202C83C(FriendGroup *block, u32 i);
BOOL sub_0202C8C4(const FriendGroupEntry *entry);
BOOL sub_0202C860(FriendGroup *block, u32 i);
BOOL sub_0202C8E4(const FriendGroupEntry *a, const FriendGroupEntry *b);
BOOL sub_0202C878(FriendGroup *block, u32 i);
BOOL sub_0202C88C(FriendGroup *block, const String *name);

SaveRankings *Save_Rankings_Get(SaveData *save);
void SaveRankingsEntry_Init(SaveRankingsEntry *entry);
BOOL SaveRankingsEntry_IsInit(const SaveRankingsEntry *entry);
void Save_Rankings_DeleteEntryByIndex(SaveRankings *block, u32 board, u32 index);
u32 Save_Rankings_GetMixingSize(void);
void Save_RankingSys_GetPlayerStats(SaveData *save, u32 *values);
RankingsMixing *Save_GetPlayerMixingRankingEntry(SaveData *save, u32 heapId);
// FALSE when nothing was merged; records whose names run past their
// fields are dropped whole.
BOOL Save_UpdateRankingsFromMixing(SaveData *save, u32 ownIndex, u32 count, RankingsMixing **records, u32 heapId);
u32 RankingsViewSys_GetNumRecordsPerPage(u32 page);
u32 RankingsViewSys_GetFirstRecordIndexOnPage(u32 page);
ViewRankingsPage *Save_GetPlayerViewRankingPage(SaveData *save, u32 page, u32 heapId);
ViewRankingsPage *Save_GetReceivedViewRankingPage(SaveRankings *block, u32 board, u32 heapId);
void ViewRankingsPage_Delete(ViewRankingsPage *page);

} // namespace QZ_NS
