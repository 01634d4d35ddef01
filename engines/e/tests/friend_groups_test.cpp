// Friend groups and the rankings: group names taken and compared, daily
// random values; leader boards merged from other players' mixing records
// (from the fixture builder's rankings writer), a record whose names run
// past their fields dropped whole.
#include <cstring>
#include <vector>

#include "romfix/fsavefix.h"

#include "e/friend_groups.h"
#include "e/frontier_save.h"
#include "e/game_stats.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/string_util.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;
using etest::Bytes;

namespace etest {
extern u32 gAsserts;
}

namespace e_friend_groups_test {

// Works on a new save. The assert count starts from zero in each case, so a case can check exactly
// how many calls were refused.
class Groups : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    etest::gAsserts = 0;
    groups_ = Save_FriendGroup_Get(save_);
    rankings_ = Save_Rankings_Get(save_);
    EXPECT_EQ(etest::gAsserts, 0u) << "a new game's rankings pass their checksum";
  }
  // A mixing record of the fixture builder, kept for the case.
  RankingsMixing *Mixing(u32 groupId, std::vector<u16> name, std::vector<u32> values) {
    // The pointer leads to the record's own bytes, not to the entry in records_. It has to stay
    // good while more records are added, since one array below is filled by five calls.
    records_.push_back(romfix::FRankingsRecord(groupId, name, values));
    return reinterpret_cast<RankingsMixing *>(records_.back().data());
  }
  // Founds group i with two names of one character, each closed by 0xFFFF, and then gives it its
  // id.
  void Found(u32 i, u16 c, u32 id) {
    u16 *g = sub_0202C7E0(groups_, i, 0), *l = sub_0202C7E0(groups_, i, 1);
    g[0] = c, g[1] = 0xFFFF, l[0] = 0x30, l[1] = 0xFFFF;
    sub_0202C7C0(groups_, i, id);
  }
  FriendGroup *groups_ = nullptr;
  SaveRankings *rankings_ = nullptr;
  std::vector<Bytes> records_;
};

TEST_F(Groups, NamesTakenGroupsComparedAndRandomValuesAdvanced) {
  for (u32 i = 0; i < FRIEND_GROUPS; i++) EXPECT_FALSE(sub_0202C860(groups_, i)) << i;
  Found(0, 0x41, 1234);
  sub_0202C848(groups_, 0, 2);
  sub_0202C738(groups_, 0, 1);
  EXPECT_TRUE(sub_0202C878(groups_, 0));
  // The random value starts one step on from the id 1234.
  EXPECT_EQ(sub_0202C7DC(groups_), PRandom(1234));
  sub_0202C78C(groups_, 2);
  // Two more steps after the first make three in all.
  EXPECT_EQ(sub_0202C7DC(groups_), PRandom(PRandom(PRandom(1234))));
  Found(3, 0x42, 99);
  EXPECT_FALSE(sub_0202C878(groups_, 3));
  String *name = String_New(8, 0);
  const u16 taken[] = {0x42, 0xFFFF}, fresh[] = {0x43, 0xFFFF}, none[] = {0xFFFF};
  CopyU16ArrayToString(name, taken);
  // 0x42 is the name just given to group 3, so the search has to look past the first groups.
  EXPECT_TRUE(sub_0202C88C(groups_, name));
  CopyU16ArrayToString(name, fresh);
  EXPECT_FALSE(sub_0202C88C(groups_, name));
  CopyU16ArrayToString(name, none);
  EXPECT_FALSE(sub_0202C88C(groups_, name)) << "an empty name is never taken";
  String_Delete(name);
  // Index 6 is out of range: the name comes back null and the id 0.
  EXPECT_EQ(sub_0202C7E0(groups_, 6, 0), nullptr);
  EXPECT_EQ(Save_FriendGroup_GetGroupId(groups_, 6), 0u);
}

TEST_F(Groups, ReceivedRecordsReplaceTheirPlayersAndKeepTheSixBest) {
  Found(1, 0x41, 7);
  // The player's own record takes its group id from index 1, so founding that group makes 7 the
  // player's group.
  RankingsMixing *own = Save_GetPlayerMixingRankingEntry(save_, 3);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->entries[0].groupId, 7u);
  // A first round: a player of the group with 500 on record 0.
  RankingsMixing *first[] = {own, Mixing(7, {0x51}, {500, 1})};
  // The second argument is the place of the player's own record, which is skipped, and the third
  // is the number of records.
  EXPECT_TRUE(Save_UpdateRankingsFromMixing(save_, 0, 2, first, 3));
  // Boards 0 to 12 rank everybody and 13 to 25 the player's group, so record 0 is on boards 0 and
  // 13.
  EXPECT_EQ(rankings_->boards[0][0].value, 500u);
  EXPECT_EQ(rankings_->boards[13][0].value, 500u) << "over the group";
  // The same player again with less: replaced, not kept twice; five others
  // and one more push the lowest out; a stranger isn't on the group board.
  RankingsMixing *second[] = {Mixing(7, {0x51}, {100}), Mixing(3, {0x52}, {900}), Mixing(0, {0x53}, {300}),
                              Mixing(7, {0x54}, {300}), own, Mixing(0, {0x55}, {50})};
  EXPECT_TRUE(Save_UpdateRankingsFromMixing(save_, 4, 6, second, 3));
  const u32 want[] = {900, 300, 300, 100, 50};
  for (u32 k = 0; k < 5; k++) EXPECT_EQ(rankings_->boards[0][k].value, want[k]) << k;
  EXPECT_FALSE(SaveRankingsEntry_IsInit(&rankings_->boards[0][5]));
  EXPECT_EQ(rankings_->boards[0][1].name[0], 0x54) << "equal values: the exchange rule's order";
  // Only the records of group 7 count here, 300 and 100. The 900 came from group 3.
  EXPECT_EQ(rankings_->boards[13][0].value, 300u);
  EXPECT_EQ(rankings_->boards[13][1].value, 100u);
  EXPECT_FALSE(SaveRankingsEntry_IsInit(&rankings_->boards[13][2]));
  EXPECT_TRUE(SaveSubstruct_AssertCRC(24));

  // A record whose name runs past its field is dropped whole; nothing to
  // merge then.
  RankingsMixing *bad = Mixing(7, std::vector<u16>(8, 0x60), {9999});
  // Index 5 lies outside this array of one, so no record is skipped as the player's own and FALSE
  // can only come from the dropped name.
  EXPECT_FALSE(Save_UpdateRankingsFromMixing(save_, 5, 1, &bad, 3));
  EXPECT_FALSE(Save_UpdateRankingsFromMixing(save_, 0, 1, &own, 3)) << "only the own record";
  // Had the bad record been merged, its 9999 would stand first.
  EXPECT_EQ(rankings_->boards[0][0].value, 900u);

  // Without a group only the boards over everybody change.
  Save_FriendGroup_Init(groups_);
  // This record has group id 0, which must not match a player without a group, so its 2000 stays
  // off board 13.
  RankingsMixing *third[] = {Mixing(0, {0x56}, {2000})};
  EXPECT_TRUE(Save_UpdateRankingsFromMixing(save_, 5, 1, third, 3));
  EXPECT_EQ(rankings_->boards[0][0].value, 2000u);
  EXPECT_EQ(rankings_->boards[13][0].value, 300u);

  // Board 0 is now full with 2000, 900, 300, 300, 100 and 50. Deleting the last entry leaves 100
  // at the end, and deleting the first moves the others up.
  Save_Rankings_DeleteEntryByIndex(rankings_, 0, 5);
  EXPECT_EQ(rankings_->boards[0][4].value, 100u);
  Save_Rankings_DeleteEntryByIndex(rankings_, 0, 0);
  EXPECT_EQ(rankings_->boards[0][0].value, 900u);
  // A place past the six and a board past the 26 are both refused, with one assert each.
  Save_Rankings_DeleteEntryByIndex(rankings_, 0, 6);
  Save_Rankings_DeleteEntryByIndex(rankings_, 26, 0);
  EXPECT_EQ(etest::gAsserts, 2u);
  // The record was allocated for the caller, and the arrays above used it until now.
  Heap_Free(own);
}

TEST_F(Groups, ThePlayersRecordsAndPages) {
  FrontierSave *f = Save_Frontier_GetStatic(save_);
  // Record 0 is read from the frontier save, not from the game statistics, so it is set there.
  sub_02031108(f, ekit::kRankingStatIds[0], FRONTIER_NO_FRIEND, 41);
  GameStats *stats = Save_GameStats_Get(save_);
  u32 values[13];
  Save_RankingSys_GetPlayerStats(save_, values);
  EXPECT_EQ(values[0], 41u);
  EXPECT_EQ(values[5], 0u) << "statistic 16 is 0";
  EXPECT_EQ(values[11], 0u) << "statistics 91 and 92 are 0";
  for (int i = 0; i < 3; i++) GameStats_Inc(stats, 93);
  GameStats_Inc(stats, 91);
  GameStats_Inc(stats, 92);
  Save_RankingSys_GetPlayerStats(save_, values);
  EXPECT_EQ(values[10], 3u);
  // One of each statistic gives 150, where none gave 0.
  EXPECT_EQ(values[11], 150u);

  EXPECT_EQ(RankingsViewSys_GetNumRecordsPerPage(2), 3u);
  // Page 2 shows records 5, 6 and 7. Page 8 is out of range and has none.
  EXPECT_EQ(RankingsViewSys_GetFirstRecordIndexOnPage(2), 5u);
  EXPECT_EQ(RankingsViewSys_GetNumRecordsPerPage(8), 0u);
  ViewRankingsPage *page = Save_GetPlayerViewRankingPage(save_, 0, 3);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->count, 3u);
  // The first entry of page 0 is record 0, so it shows the 41 set above.
  EXPECT_EQ(page->entries[0].value, 41u);
  ViewRankingsPage_Delete(page);
  page = Save_GetReceivedViewRankingPage(rankings_, 3, 3);
  // Nothing has been received in this save, yet a page is still allocated and has to be deleted.
  EXPECT_EQ(page->count, 0u);
  ViewRankingsPage_Delete(page);
}

} // namespace e_friend_groups_test
