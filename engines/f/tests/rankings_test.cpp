// The rankings: the player's exchange record from the frontier block and
// the game records, the merge of received records into the six best over
// everybody and over the group, received records with unended names
// dropped, the screen's lists, and the block across a save and a reload.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "qvssnd/qvssnd_testing.h"
#include "romfix/fsavefix.h"

#include "f/battle_frontier.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/player.h"
#include "f/port.h"
#include "f/rankings.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/sound_system.h"
#include "f/string.h"
#include "saved_sound_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_rankings_test {

// The seed SetUp puts in entry 1 of the record-mixing data; received records that carry it also
// count for the group's lists.
constexpr u32 kRankHeap = 0, kRankSeed = 0x5EED;

// Starts from an erased save, builds received records with chosen seeds, names and values, merges
// them and reads a list back as rows of first name code and value. The rows compare directly with
// what a test expects.
class RankingsBlock : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    // Entry 1 supplies the player's group seed, so it must be set before a merge that should fill
    // the group's lists.
    RecordMixedRNG_SetEntrySeed(SaveData_GetRecordMixedRNG(save_), 1, kRankSeed);
    gAsserts = 0;
  }
  // A received record: every statistic `value` unless `values` gives it.
  const RankingsEntries *Received(u32 seed, std::vector<u16> name, u32 value, std::vector<u32> values = {}) {
    // Pads a short list with `value` and keeps the values already given.
    values.resize(RANKING_STATS, value);
    // held_ keeps the bytes alive until the test ends, since the merge is handed bare pointers
    // into them.
    held_.push_back(romfix::FRankingsRecord(seed, name, values));
    return (const RankingsEntries *)held_.back().data();
  }
  // Unnamed entries are skipped, so the size of the result is the number of places taken. Just the
  // first name code is kept: a player named 'A', 'b' reads as 'A'.
  static std::vector<std::pair<u16, u32>> List(Rankings *r, u32 list) {
    std::vector<std::pair<u16, u32>> out;
    for (const RankingEntry &e : r->lists[list])
      if (RankingEntry_HasPlayerName(&e)) out.push_back({e.name[0], e.value});
    return out;
  }
  // `own` is the position of the player's own record, which the merge passes over. A position past
  // the end, such as 9 with five records, leaves none out.
  void Update(std::vector<const RankingsEntries *> records, u32 own) {
    SaveData_UpdateRankings(save_, own, (u32)records.size(), records.data(), kRankHeap);
  }
  SaveData *save_ = nullptr;
  std::vector<romfix::Bytes> held_;
};

using Row = std::pair<u16, u32>;

TEST_F(RankingsBlock, MergingKeepsTheSixBestAndEachPlayerOnce) {
  // Position 1 is the player's own and holds null here, so A, B and C are the candidates. C has
  // the group's seed.
  Update({Received(7, {'A'}, 50), nullptr, Received(0, {'B'}, 80), Received(kRankSeed, {'C'}, 10)}, 1);
  Rankings *r = SaveData_GetRankings(save_);
  // Lists 0 to 12 rank everybody, one list a statistic, highest value first; 13 more gives the
  // group's list for the same statistic.
  EXPECT_EQ(List(r, 4), (std::vector<Row>{{'B', 80}, {'A', 50}, {'C', 10}}));
  EXPECT_EQ(List(r, 13 + 4), (std::vector<Row>{{'C', 10}}));  // the group's list: the player's seed only

  // A met again higher replaces his entry; an equal value keeps the incoming
  // one first; seven candidates keep six.
  Update({Received(7, {'A'}, 90), Received(1, {'D'}, 50), Received(2, {'E'}, 5), Received(3, {'F'}, 60),
          Received(kRankSeed, {'C'}, 30)},
         9);
  r = SaveData_GetRankings(save_);
  // A goes from 50 to 90 and C from 10 to 30 in place of their old rows. With B kept and D, E and
  // F new, that makes exactly six.
  EXPECT_EQ(List(r, 4), (std::vector<Row>{{'A', 90}, {'B', 80}, {'F', 60}, {'D', 50}, {'C', 30}, {'E', 5}}));
  EXPECT_EQ(List(r, 13 + 4), (std::vector<Row>{{'C', 30}}));
  Update({Received(4, {'G'}, 60)}, 1);
  r = SaveData_GetRankings(save_);
  // G ties with F at 60 and stands before it as the incoming one; E with 5 is now seventh and
  // falls out.
  EXPECT_EQ(List(r, 0), (std::vector<Row>{{'A', 90}, {'B', 80}, {'G', 60}, {'F', 60}, {'D', 50}, {'C', 30}}));
  // The same name with another seed is another player.
  Update({Received(8, {'A'}, 95)}, 1);
  r = SaveData_GetRankings(save_);
  EXPECT_EQ(List(r, 12).size(), 6u);
  // A with seed 8 leads at 95, and A with seed 7 keeps its own row at 90, so identity takes both
  // seed and name.
  EXPECT_EQ(r->lists[12][0].groupSeed, 8u);
  EXPECT_EQ(r->lists[12][1].groupSeed, 7u);
  EXPECT_EQ(gAsserts, 0u);  // each change leaves the block's CRC good
}

TEST_F(RankingsBlock, OnlyTheOwnPositionNullsOrNothingChangeNothing) {
  // This record has the group's seed, so it would show up in both kinds of list if the merge did
  // not pass over it.
  const RankingsEntries *mine = Received(kRankSeed, {'M'}, 40);
  // A copy, not the pointer, because the merge works on the block in the save itself.
  const Rankings before = *SaveData_GetRankings(save_);
  Update({mine, nullptr}, 0);
  Update({}, 0);
  EXPECT_EQ(std::memcmp(&before, SaveData_GetRankings(save_), sizeof before), 0);

  // Both records below have seed 0 as well, so a plain comparison with the group's seed would
  // match them. Seed 0 has to mean no group, not a group numbered 0.
  RecordMixedRNG_SetEntrySeed(SaveData_GetRecordMixedRNG(save_), 1, 0);  // no group
  Update({Received(0, {'A'}, 20), Received(0, {'B'}, 30)}, 5);
  Rankings *r = SaveData_GetRankings(save_);
  EXPECT_EQ(List(r, 0), (std::vector<Row>{{'B', 30}, {'A', 20}}));
  // The snapshot was taken while the lists were empty, so the group's lists must still be as the
  // erased save left them.
  for (u32 list = RANKING_STATS; list < RANKING_LISTS; list++)
    EXPECT_EQ(std::memcmp(r->lists[list], before.lists[list], sizeof before.lists[list]), 0) << list;
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(RankingsBlock, AReceivedNameWithoutItsEndDropsTheRecord) {
  testing::internal::CaptureStderr();
  // Eight codes fill the name and leave no room for an end mark. The record is dropped in spite of
  // its 70, and K behind it is still merged.
  Update({Received(3, {1, 2, 3, 4, 5, 6, 7, 8}, 70), Received(4, {'K'}, 20)}, 9);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("ranking record (position 0)"), std::string::npos) << log;
  // One log line for the dropped record, not one for each of its statistics.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
  EXPECT_EQ(List(SaveData_GetRankings(save_), 0), (std::vector<Row>{{'K', 20}}));

  // A name of seven codes is whole; names compare within their end.
  romfix::Bytes b = romfix::FRankingsRecord(4, {'K'}, std::vector<u32>(RANKING_STATS, 25));
  // Entries are 24 bytes with the name at offset 8. With two-byte codes, 4 bytes further is the
  // third code: K, the end mark, then this stray value.
  for (u32 s = 0; s < RANKING_STATS; s++) b[24 * s + 8 + 4] = 0x33;  // past the end mark
  const RankingsEntries *again = (const RankingsEntries *)b.data();
  Update({again}, 9);
  // K was listed at 20 with the same seed. A comparison running past the end mark would see two
  // players and list both; instead 25 replaces 20.
  EXPECT_EQ(List(SaveData_GetRankings(save_), 0), (std::vector<Row>{{'K', 25}}));
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(RankingsBlock, ThePlayersStatisticsAndTheScreensLists) {
  BattleFrontier *frontier = SaveData_GetBattleFrontier(save_);
  // Statistics 0 to 4 come from the frontier block, as 100 to 104.
  for (u32 s = 0; s < 5; s++) BattleFrontierSave_SetStat(frontier, fkit::kRankingStatIds[s], 255, 100 + s);
  GameRecords *records = SaveData_GetGameRecords(save_);
  // Statistic 5 is record 29 divided by record 15 in whole numbers: 47 / 5 gives 9.
  GameRecords_SetRecordValue(records, 29, 47);
  GameRecords_SetRecordValue(records, 15, 5);
  for (u32 s : {6u, 7u, 8u, 9u, 12u}) GameRecords_SetRecordValue(records, fkit::kRankingStatIds[s], 1000 + s);
  // Statistic 10 is the sum of records 92 and 93: 30 + 20 = 50.
  GameRecords_SetRecordValue(records, 92, 30);
  GameRecords_SetRecordValue(records, 93, 20);
  RankingsEntries *mine = SaveData_GetRankingEntries(save_, kRankHeap);
  ASSERT_NE(mine, nullptr);
  const u32 want[RANKING_STATS] = {100, 101, 102, 103, 104, 9, 1006, 1007, 1008, 1009, 50, 0, 1012};
  for (u32 s = 0; s < RANKING_STATS; s++) {
    EXPECT_EQ(mine->entries[s].value, want[s]) << s;  // 11 is 0 with records 90 and 91 at 0
    EXPECT_EQ(mine->entries[s].groupSeed, kRankSeed);
    EXPECT_EQ(std::memcmp(mine->entries[s].name, TrainerInfo_Name((const TrainerInfo *)SaveData_GetTrainerInfo(save_)),
                          sizeof mine->entries[s].name), 0);
  }
  // The record is allocated from the heap passed in, and the caller frees it.
  Heap_Free(mine);
  // Statistic 11 is the share of record 91 in records 90 and 91 together, in percent.
  GameRecords_SetRecordValue(records, 90, 150);
  GameRecords_SetRecordValue(records, 91, 50);
  // With the divisor at 0, statistic 5 must come out as 0 instead of dividing.
  GameRecords_SetRecordValue(records, 15, 0);
  for (u32 c = 0; c < RANKING_CATEGORIES; c++) {
    EXPECT_EQ(Rankings_GetCategoryStatCount(c), fkit::kRankingCategories[c][0]);
    EXPECT_EQ(Rankings_GetCategoryFirstStat(c), fkit::kRankingCategories[c][1]);
  }
  RecordPlayersInfo *info = Rankings_GetCurrentPlayerInfo(save_, 2, kRankHeap);
  ASSERT_NE(info, nullptr);
  // Category 2 covers statistics 10, 11 and 12, so row 0 is the sum, row 1 the percentage and row
  // 2 the plain record.
  ASSERT_EQ(info->count, 3u);
  EXPECT_EQ(info->rows[0].value, 50u);
  EXPECT_EQ(info->rows[1].value, 25u);  // 50 x 100 / 200
  EXPECT_EQ(info->rows[2].value, 1012u);
  RecordPlayersInfo_Free(info);
  info = Rankings_GetCurrentPlayerInfo(save_, 0, kRankHeap);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->rows[5].value, 0u);  // the ratio with record 15 at 0
  RecordPlayersInfo_Free(info);
  // Category 3 is one past the last: it gives null and one failed check. That count of 1 also
  // shows the calls before it raised none.
  EXPECT_EQ(Rankings_GetCurrentPlayerInfo(save_, 3, kRankHeap), nullptr);
  EXPECT_EQ(gAsserts, 1u);
  gAsserts = 0;

  // In list 3 these rank C 9, D 7, A 5. Removing position 1 takes D out, and A moves up to close
  // the gap.
  Update({Received(1, {'A', 'b'}, 5), Received(2, {'C'}, 9), Received(3, {'D'}, 7)}, 9);
  Rankings *r = SaveData_GetRankings(save_);
  Rankings_RemoveEntry(r, 3, 1);
  EXPECT_EQ(List(r, 3), (std::vector<Row>{{'C', 9}, {'A', 5}}));
  info = Rankings_GetConnectedPlayersInfo(r, 3, kRankHeap);
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->count, 2u);
  EXPECT_EQ(info->rows[1].groupSeed, 1u);
  EXPECT_EQ(String_Length(info->rows[1].name), 2u);
  RecordPlayersInfo_Free(info);
  // Position 6 is past the six places and list 26 past the last list; both calls count as failed
  // checks.
  Rankings_RemoveEntry(r, 3, 6);
  Rankings_RemoveEntry(r, 26, 0);
  EXPECT_EQ(gAsserts, 2u);
  gAsserts = 0;
  // Fetching the block again raises no failed check, so the removals left its checksum good.
  SaveData_GetRankings(save_);
  EXPECT_EQ(gAsserts, 0u);
}

// Through the real save and reload (the program's entry sets the sound mode).
class RankingsSaved : public RankingsBlock {
 protected:
  void SetUp() override {
    RankingsBlock::SetUp();
    // A fatal failure inside a helper returns from the helper alone; the macro makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(ftest::StartSavedGameSound(save_, true));
  }
  void TearDown() override {
    qvssndtest::UseDriver();
    RankingsBlock::TearDown();
  }
};

TEST_F(RankingsSaved, MergedRankingsComeBackWithAGoodChecksum) {
  Update({Received(kRankSeed, {'Q', 'r'}, 77)}, 3);
  ASSERT_EQ(SaveData_Save(save_), SAVE_DONE);
  // Wipes the block in memory after the save, so the rows found below can only have come from the
  // saved data.
  Rankings_Init(SaveData_SaveTable(save_, 28));
  KovatSaveReload();
  gAsserts = 0;
  // Fetched through the program's own save pointer after the reload, not through save_. A bad
  // checksum would show as a failed check here.
  Rankings *r = SaveData_GetRankings(SaveData_Ptr());
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(List(r, 0), (std::vector<Row>{{'Q', 77}}));
  EXPECT_EQ(List(r, 13), (std::vector<Row>{{'Q', 77}}));
  EXPECT_EQ(r->lists[13][0].groupSeed, kRankSeed);
}

} // namespace f_rankings_test
