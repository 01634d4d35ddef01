// The online tower record's counters, the frontier sentences, the download
// area's marks by day and stored downloads, the date word, and the trade
// station block.
#include <algorithm>
#include <cstring>
#include <vector>

#include "f/easy_chat.h"
#include "f/frontier_trainer_data.h"
#include "f/heap.h"
#include "f/online_tower.h"
#include "f/save_data.h"
#include "romfix/fmsgfix.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_online_tower_test {

// Checks the online tower's blocks in the save through their functions and, where the layout
// matters, through raw bytes at fixed offsets. SetUp builds an erased save for each test, takes
// the record and download pointers from it and then zeroes the assert count, which several tests
// read to tell a silent refusal from a reported one. Counters are driven to their limits, marks
// are set and checked on two days, and downloaded profiles are stored first and then turned into
// opponent records. The last test covers the trade station's block in the same save.
class OnlineTower : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    record_ = SaveData_GetWifiBattleTowerRecord(save_);
    download_ = SaveData_GetWifiBattleTowerDownloadData(save_);
    // Zeroed last, so asserts raised while the save is set up do not count in a test.
    gAsserts = 0;
  }
  // The weekday is fixed at 3 whatever the date, so encoded dates in these tests end in 3.
  static RTC_Date Day(u32 year, u32 month, u32 day) { return RTC_Date{year, month, day, 3}; }
  SaveData *save_ = nullptr;
  WifiBattleTowerRecord *record_ = nullptr;
  WifiBattleTowerDownloadData *download_ = nullptr;
};

TEST_F(OnlineTower, ANewGameStartsAtRankOneWithTheDefaultSentences) {
  EXPECT_EQ(WifiBattleTowerRecord_UpdateRank(record_, TOWER_OP_READ), 1);
  EXPECT_EQ(WifiBattleTowerRecord_UpdateBattlePoints(record_, 0, TOWER_OP_READ), 0);
  EXPECT_FALSE(WifiBattleTowerDownloadData_HasOpponentData(download_));
  for (u32 i = 0; i < FRONTIER_SENTENCES; i++) {
    EasyChatSentence want;
    // Cleared first because the whole sentence is compared, and a field the default leaves alone
    // has to match as zero.
    std::memset(&want, 0, sizeof want);
    EasyChatSentence_SetDefaultFrontierFields(&want, i);
    EXPECT_EQ(std::memcmp(FrontierEasyChatMessages_GetSentence(save_, i), &want, sizeof want), 0) << i;
  }
  const EasyChatSentence mine = {2, 7, {0x1234, 0xFFFF}};
  FrontierEasyChatMessages_SetSentence(save_, 3, &mine);
  EXPECT_EQ(std::memcmp(FrontierEasyChatMessages_GetSentence(save_, 3), &mine, sizeof mine), 0);
  // Sentence 3 lies 3 * 8 = 24 bytes into the sentences, which start at byte 2748 of block 23.
  EXPECT_EQ(std::memcmp((const u8 *)SaveData_SaveTable(save_, 23) + 2748 + 24, &mine, sizeof mine), 0);
  EXPECT_EQ(gAsserts, 0u);
  // Index 4 is past the last sentence: reading gives null and writing does nothing, and each
  // raises one assert, hence the 2 below.
  EXPECT_EQ(FrontierEasyChatMessages_GetSentence(save_, 4), nullptr);
  FrontierEasyChatMessages_SetSentence(save_, 4, &mine);
  EXPECT_EQ(gAsserts, 2u);
}

TEST_F(OnlineTower, CountersStayWithinTheirBounds) {
  struct Case {
    u16 before;
    u32 amount, op;
    // Points stay within 0 and 9999. 9980 + 19 lands exactly on the limit, 10 - 20 stops at 0, and
    // 5 + 0xFFFFFFFF would wrap to 4 in 32 bits but must still give 9999. TOWER_OP_RESET has no
    // effect on points, so 5 stays 5.
    u16 after;
  } const kPoints[] = {{9980, 50, TOWER_OP_ADD, 9999},    {9980, 19, TOWER_OP_ADD, 9999},
                       {9980, 18, TOWER_OP_ADD, 9998},    {10, 20, TOWER_OP_SUBTRACT, 0},
                       {30, 20, TOWER_OP_SUBTRACT, 10},   {5, 12000, TOWER_OP_SET, 9999},
                       {5, 0xFFFFFFFF, TOWER_OP_ADD, 9999}, {5, 100, TOWER_OP_RESET, 5}};
  for (const Case &c : kPoints) {
    // Written straight to the field, so no case depends on the result of the one before.
    record_->battlePoints = c.before;
    EXPECT_EQ(WifiBattleTowerRecord_UpdateBattlePoints(record_, c.amount, c.op), c.after) << c.before << " " << c.op;
  }
  // Twelve steps are more than the nine between ranks 1 and 10, so both loops run into their limit
  // and must stay there.
  for (int i = 0; i < 12; i++) WifiBattleTowerRecord_UpdateRank(record_, TOWER_OP_INCREASE);
  EXPECT_EQ(WifiBattleTowerRecord_UpdateRank(record_, TOWER_OP_READ), 10);
  for (int i = 0; i < 12; i++) WifiBattleTowerRecord_UpdateRank(record_, TOWER_OP_DECREASE);
  EXPECT_EQ(WifiBattleTowerRecord_UpdateRank(record_, TOWER_OP_READ), 1);

  // The streak: the first increase starts it at 1, later ones add.
  EXPECT_EQ(WifiBattleTowerRecord_UpdateLossStreak(record_, TOWER_OP_INCREASE), 1);
  // Flag 4 goes with the streak: the first increase sets it, and the reset clears it along with
  // the count.
  EXPECT_TRUE(WifiBattleTowerRecord_UpdateBitFlag(record_, 4, TOWER_OP_READ));
  EXPECT_EQ(WifiBattleTowerRecord_UpdateLossStreak(record_, TOWER_OP_INCREASE), 2);
  EXPECT_EQ(WifiBattleTowerRecord_UpdateLossStreak(record_, TOWER_OP_RESET), 0);
  EXPECT_FALSE(WifiBattleTowerRecord_UpdateBitFlag(record_, 4, TOWER_OP_READ));

  // Room counts: mode 6 in slot 5, mode 5 without one.
  WifiBattleTowerRecord_SetRoomNum(record_, 6, 65533);
  EXPECT_EQ(WifiBattleTowerRecord_UpdateRoomNum(record_, 6, TOWER_OP_INCREASE), 65534);
  // The count stops at 65534, so the second increase changes nothing and 65535 is not reached.
  EXPECT_EQ(WifiBattleTowerRecord_UpdateRoomNum(record_, 6, TOWER_OP_INCREASE), 65534);
  EXPECT_EQ(record_->roomCounts[5], 65534);
  // Mode 5 has no slot, so the 9 is dropped and the increase returns 0, without an assert. Slot 5
  // belongs to mode 6.
  WifiBattleTowerRecord_SetRoomNum(record_, 5, 9);
  EXPECT_EQ(WifiBattleTowerRecord_UpdateRoomNum(record_, 5, TOWER_OP_INCREASE), 0);
  EXPECT_EQ(WifiBattleTowerRecord_UpdateRoomNum(record_, 0, TOWER_OP_INCREASE), 1);
  EXPECT_EQ(WifiBattleTowerRecord_UpdateRoomNum(record_, 0, TOWER_OP_RESET), 0);
  EXPECT_EQ(gAsserts, 0u);
  // Mode 7 and flag 16 are the first values out of range. Each raises an assert, and the copy
  // shows that neither call changed a byte of the record.
  const WifiBattleTowerRecord before = *record_;
  EXPECT_EQ(WifiBattleTowerRecord_UpdateRoomNum(record_, 7, TOWER_OP_INCREASE), 0);
  EXPECT_FALSE(WifiBattleTowerRecord_UpdateBitFlag(record_, 16, TOWER_OP_SET));
  EXPECT_EQ(std::memcmp(&before, record_, sizeof before), 0);
  EXPECT_EQ(gAsserts, 2u);

  WifiBattleTowerRecord_UpdateBitFlag(record_, 9, TOWER_OP_SET);
  // Compared as a whole, which also shows that flag 4 is still clear after the streak's reset.
  EXPECT_EQ(record_->flags, 1 << 9);
  record_->ratingScore = 2999;
  // The tier is the score's thousands, rounded down: 2999 gives 2.
  EXPECT_EQ(WifiBattleTowerRecord_GetRatingTier(record_), 2);
  u8 team[TOWER_TEAM_BYTES], out[TOWER_TEAM_BYTES];
  for (u32 i = 0; i < sizeof team; i++) team[i] = (u8)i;
  WifiBattleTowerRecord_SetTeam(record_, 1, team);
  EXPECT_EQ(std::memcmp((const u8 *)record_ + 24, team, sizeof team), 0);
  WifiBattleTowerRecord_GetTeam(record_, 1, out);
  EXPECT_EQ(std::memcmp(out, team, sizeof team), 0);
}

TEST_F(OnlineTower, TheRatingScoreCountsOpponentsAndBonuses) {
  struct Case {
    u8 next, c1;
    // The scores fit 1000 * (next - 1), plus 950 - 20 * c1 - 10 * c2, plus (1000 - c3) / 30
    // rounded down, with no part below 0. The fourth row gives 2000 + (950 - 200 - 200) + 900 / 30
    // = 2580; in the last, c2 of 96 and c3 of 971 add nothing to 7000.
    u16 c2, c3, score;
  } const kCases[] = {{1, 0, 95, 1000, 0}, {1, 0, 95, 970, 1}, {1, 0, 0, 0, 983},
                      {3, 10, 20, 100, 2000 + 550 + 30}, {8, 0, 96, 971, 7000}};
  // A raw buffer in place of the tower's save: two single bytes at 2 and 3 and two 16-bit values
  // at 4 and 6, with the rest left at zero.
  u8 tower[60] = {};
  for (const Case &c : kCases) {
    tower[2] = c.next, tower[3] = c.c1;
    std::memcpy(tower + 4, &c.c2, 2);
    std::memcpy(tower + 6, &c.c3, 2);
    EXPECT_EQ(WifiBattleTowerRecord_CalcRatingScore(record_, (BattleTowerSave *)tower), c.score) << (int)c.next;
    // The calculation also stores its result in the record, where the getter finds it.
    EXPECT_EQ(WifiBattleTowerRecord_GetRatingScore(record_), c.score);
  }
}

TEST_F(OnlineTower, MarksBelongToTheirDay) {
  const RTC_Date jan31 = Day(9, 1, 31), feb1 = Day(9, 2, 1);
  WifiBattleTowerDownloadData_MarkOpponent(download_, 10, 200, &jan31);
  WifiBattleTowerDownloadData_MarkOpponent(download_, 1, 1, &jan31);
  // The bit is (rank - 1) * 200 + (opponent - 1): rank 10 and opponent 200 give 1999, which is
  // byte 249, bit 7. Rank 1 and opponent 1 give bit 0 of byte 0.
  EXPECT_EQ(download_->marks[249], 0x80);  // the last bit, 1999
  EXPECT_EQ(download_->marks[0], 0x01);
  EXPECT_EQ(Date_DecodeMonth(download_->markDate), 1u);
  EXPECT_EQ(Date_DecodeDay(download_->markDate), 31u);
  EXPECT_EQ(Date_DecodeWeek(download_->markDate), 3u);
  EXPECT_TRUE(WifiBattleTowerDownloadData_IsOpponentMarked(download_, 10, 200, &jan31));
  EXPECT_FALSE(WifiBattleTowerDownloadData_IsOpponentMarked(download_, 10, 199, &jan31));
  // Opponents and ranks outside 1-10 and 1-200 have no mark and set none.
  const WifiBattleTowerDownloadData before = *download_;
  for (const auto &[rank, opponent] : {std::pair{1u, 0u}, {1u, 201u}, {11u, 1u}, {0u, 5u}}) {
    // The refused pairs are marked with the next day's date on purpose. If the day were compared
    // before the range, the marks of 31 January would be cleared and the comparison below would
    // fail.
    WifiBattleTowerDownloadData_MarkOpponent(download_, rank, opponent, &feb1);
    EXPECT_FALSE(WifiBattleTowerDownloadData_IsOpponentMarked(download_, rank, opponent, &jan31)) << rank << " " << opponent;
  }
  EXPECT_EQ(std::memcmp(&before, download_, sizeof before), 0);
  // A mark of 31 January is gone when checked on 1 February.
  EXPECT_FALSE(WifiBattleTowerDownloadData_IsOpponentMarked(download_, 1, 1, &feb1));
  // Asking about one opponent on another day clears all the marks and the date, so the check
  // itself writes to the block.
  EXPECT_EQ(download_->marks[249], 0);
  EXPECT_EQ(download_->markDate, 0u);
}

TEST_F(OnlineTower, DownloadsAreStoredWithTheirIndexes) {
  static u8 teams[TOWER_DOWNLOADED_OPPONENTS * 228], list[TOWER_MATCH_LIST_BYTES];
  // The patterns step by 7 and by 3, so data stored at a wrong offset, or one buffer stored in
  // place of the other, does not match.
  for (u32 i = 0; i < sizeof teams; i++) teams[i] = (u8)(i * 7);
  for (u32 i = 0; i < sizeof list; i++) list[i] = (u8)(i * 3);
  WifiBattleTowerDownloadData_StoreOpponentTeams(download_, teams, 4, 9);
  WifiBattleTowerDownloadData_StoreMatchList(download_, list, 2, 5);
  u8 idx[2];
  WifiBattleTowerDownloadData_GetIndices(download_, idx);
  EXPECT_EQ(idx[0], 4);
  EXPECT_EQ(idx[1], 9);
  EXPECT_EQ(((const u8 *)download_)[257], 4);  // the first index at 257
  WifiBattleTowerDownloadData_GetMatchIndices(download_, idx);
  EXPECT_EQ(idx[0], 2);
  EXPECT_EQ(idx[1], 5);
  EXPECT_TRUE(WifiBattleTowerDownloadData_HasOpponentData(download_));
  EXPECT_TRUE(WifiBattleTowerDownloadData_HasMatchListData(download_));
  EXPECT_EQ(std::memcmp(download_->opponents, teams, sizeof teams), 0);
  // The list comes back as a new block from heap 0, which the caller has to free.
  u8 *copy = (u8 *)WifiBattleTowerDownloadData_AllocMatchList(download_, 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(copy, list, sizeof list), 0);
  Heap_Free(copy);
  // Resetting the marks keeps the downloads.
  WifiBattleTowerDownloadData_Reset(download_);
  EXPECT_TRUE(WifiBattleTowerDownloadData_HasOpponentData(download_));
  // The same 228 bytes that the team buffers here use for each opponent.
  EXPECT_EQ(WifiPlayerProfile_Size(), 228u);
}

// A downloaded opponent becomes the battle's opponent record: the online id,
// its class, sentences and three creatures, and its own name or a stock one.
TEST_F(OnlineTower, ADownloadedOpponentBuildsTheBattlesOpponentRecord) {
  static u8 teams[TOWER_DOWNLOADED_OPPONENTS * 228];
  std::memset(teams, 0, sizeof teams);
  auto *profiles = (WifiPlayerProfile *)teams;
  const std::vector<u16> own = romfix::FCodes("RIVA");
  struct Case {
    u8 flags;
    bool terminated;
    const char *name;
  } cases[] = {{0, true, "RIVA"}, {1, true, "STOCK22"}, {3, true, "STOCK23"}, {2, true, "RIVA"}, {0, false, "STOCK22"}};
  for (u32 i = 0; i < 5; i++) {
    WifiPlayerProfile &p = profiles[i];
    for (u32 b = 0; b < TOWER_TEAM_BYTES; b++) p.team[b] = (u8)(b + i);
    // The units after the name are 0xFFFF, which gives it its end mark; the case without one is
    // overwritten below.
    for (u32 c = 0; c < WIFI_PLAYER_NAME_LENGTH; c++) p.name[c] = c < own.size() ? own[c] : 0xFFFF;
    if (!cases[i].terminated) std::fill(p.name, p.name + WIFI_PLAYER_NAME_LENGTH, (u16)0x0121);
    p.flags = cases[i].flags;
    p.trainerClass = (u8)(40 + i);
    // The type holds the sentence's number and the id the profile's, so the checks below can tell
    // which sentence went where: 0 is the introduction and 2 the one for losing.
    for (u32 k = 0; k < WIFI_PLAYER_SENTENCES; k++) p.sentences[k] = EasyChatSentence{(u16)k, (u16)i, {7, 8}};
  }
  WifiBattleTowerDownloadData_StoreOpponentTeams(download_, teams, 0, 0);
  for (u32 i = 0; i < 5; i++) {
    FrontierTrainerData out;
    // Filled with 0xAB, so the zeros expected below have to be written by the call and cannot be
    // left over.
    std::memset(&out, 0xAB, sizeof out);
    WifiBattleTowerDownloadData_BuildOpponent(download_, &out, i);
    EXPECT_EQ(out.trainerId, FRONTIER_ONLINE_TRAINER_ID);
    EXPECT_EQ(out.trainerClass, 40 + i);
    EXPECT_EQ(out.zero, 0);
    EXPECT_EQ(out.partyRow, 0);
    const std::vector<u16> want = romfix::FCodes(cases[i].name);
    EXPECT_EQ(std::memcmp(out.name, want.data(), want.size() * 2), 0) << i;
    EXPECT_EQ(out.name[want.size()], 0xFFFF) << i;
    EXPECT_EQ(out.introduction.type, 0);
    EXPECT_EQ(out.loseSentence.type, 2);
    EXPECT_EQ(out.winSentence.id, i);
    EXPECT_EQ(std::memcmp(out.voskels, profiles[i].team, TOWER_TEAM_BYTES), 0);
    // A profile carries three creatures and the record has room for a fourth, which must be all
    // zero.
    const u8 *fourth = (const u8 *)&out.voskels[3];
    EXPECT_TRUE(std::all_of(fourth, fourth + sizeof out.voskels[3], [](u8 b) { return b == 0; }));
  }
  // Past the seven stored nothing is taken.
  FrontierTrainerData out;
  std::memset(&out, 0xAB, sizeof out);
  // The count itself is the first index past the end. The id then reads 0 and not 0xABAB, so the
  // record is cleared even when there is no opponent to take.
  WifiBattleTowerDownloadData_BuildOpponent(download_, &out, TOWER_DOWNLOADED_OPPONENTS);
  EXPECT_EQ(out.trainerId, 0);
}

TEST_F(OnlineTower, TheTradeStationKeepsTheDepositedCreatureAndDates) {
  GlobalTrade *trade = SaveData_GetGlobalTrade(save_);
  EXPECT_FALSE(GlobalTrade_IsVoskelListed(trade));
  Voskel z, out;
  Make(&z, fkit::kSpeciesMixed, 40);
  GlobalTrade_CopyToStoredVoskel(trade, &z);
  // The listed flag is set by its own call, apart from storing the creature.
  GlobalTrade_SetVoskelListed(trade, TRUE);
  const RTC_Date d = Day(12, 6, 15);
  GlobalTrade_SetDepositTradeDatestamp(trade, Date_EncodeParams(&d));
  GlobalTrade_SetSearchTradeDatestamp(trade, 0x0C060F00);
  GlobalTrade_CopyFromStoredVoskel(trade, &out);
  EXPECT_EQ(Get(&out, VOSKEL_VALUE_SPECIES), fkit::kSpeciesMixed);
  EXPECT_TRUE(GlobalTrade_IsVoskelListed(trade));
  // The date word holds year, month, day and weekday from the top byte down: 12, 6, 15 and 3 make
  // 0x0C060F03.
  EXPECT_EQ(GlobalTrade_GetDepositTradeDatestamp(trade), 0x0C060F03u);
  EXPECT_EQ(Date_DecodeYear(GlobalTrade_GetSearchTradeDatestamp(trade)), 12u);
  EXPECT_EQ(GlobalTrade_GetUnusedInt(trade), 0);
}

} // namespace f_online_tower_test
