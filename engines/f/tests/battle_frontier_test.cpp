// The frontier block: statistics with their caps, friend flags and the
// roster shift; the facility records' members, saved bits and streak flags;
// the hall's type ranks; the win records in extra area 1; and the block and
// area across a save to save.bin and a reload.
#include <cstring>

#include "qvssnd/qvssnd_testing.h"

#include "f/battle_frontier.h"
#include "f/heap.h"
#include "f/online_tower.h"
#include "f/port.h"
#include "f/save_blocks.h"
#include "f/save_data.h"
#include "f/save_extra.h"
#include "f/sound_system.h"
#include "saved_sound_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_battle_frontier_test {

constexpr u32 kFrontierHeap = 0;

// Fixture for the tests on the live block. Each test gets a fresh save made from an erased image,
// with save_ for the facility getters and frontier_ for direct looks at the statistics.
class FrontierBlock : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    // The erased image has to be in place before SaveData_Init, so that no test sees what an
    // earlier one saved.
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    frontier_ = SaveData_GetBattleFrontier(save_);
    // Cleared last, since the tests compare gAsserts with exact counts and anything raised during
    // setup must not be among them.
    gAsserts = 0;
  }
  SaveData *save_ = nullptr;
  BattleFrontier *frontier_ = nullptr;
};

// Each row stores a starting value, applies one operation, and checks both the value it returns
// and the value read back. Results stay within 0 to 9999.
TEST_F(FrontierBlock, StatisticsKeepTheirCapsAndFloors) {
  struct Case {
    // Ids below 100 go with friendIndex 255; ids from 100 up to 143 need a real friend, 0 to 31.
    u32 id, friendIndex, start;
    int op;  // 0 set, 1 add, 2 subtract, 3 set if better
    u32 value, want;
  } cases[] = {
      {5, 255, 0, 0, 12000, 9999},     {5, 255, 0, 0, 65536 + 7, 7},  // taken as 16 bits
      {40, 255, 9000, 1, 60000, 9999}, // a large n does not wrap
      {40, 255, 30, 2, 50, 0},         {40, 255, 30, 2, 10, 20},
      {120, 7, 100, 3, 50, 100},       {120, 7, 100, 3, 150, 150},
      {120, 7, 100, 3, 20000, 9999},   {143, 31, 0, 1, 3, 3},
  };
  // Worked rows: 9000 + 60000 is 69000, which would wrap to 3464 in 16 bits, so the cap must be
  // applied before narrowing. 30 - 50 stops at 0. Setting 65543 is narrowed first and so stores 7,
  // not 9999.
  for (const Case &c : cases) {
    BattleFrontierSave_SetStat(frontier_, c.id, c.friendIndex, c.start);
    u16 stored = 0;
    switch (c.op) {
    case 0: stored = BattleFrontierSave_SetStat(frontier_, c.id, c.friendIndex, c.value); break;
    case 1: stored = BattleFrontierSave_AddToStat(frontier_, c.id, c.friendIndex, c.value); break;
    case 2: stored = BattleFrontierSave_SubtractFromStat(frontier_, c.id, c.friendIndex, c.value); break;
    default: stored = BattleFrontierSave_SetIfBetter(frontier_, c.id, c.friendIndex, c.value); break;
    }
    EXPECT_EQ(stored, c.want) << c.id << " op " << c.op;
    EXPECT_EQ(BattleFrontierSave_GetStat(frontier_, c.id, c.friendIndex), c.want) << c.id << " op " << c.op;
  }
  // A damaged stored value past the cap is corrected by SetIfBetter.
  frontier_->stats[7] = 12345;
  // The offered 3 loses to 12345, yet the call still writes, because the stored value itself is
  // brought down to the cap.
  EXPECT_EQ(BattleFrontierSave_SetIfBetter(frontier_, 7, 255, 3), 9999);
  EXPECT_EQ(frontier_->stats[7], 9999);
  // Capping and flooring are normal results and raise no assert.
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(FrontierBlock, WrongFriendIndexesAreReportedAndChangeNothing) {
  // The rows cover a friend given for a plain statistic, 255 given for a friend statistic, friends
  // past 31, and the id 144 just past the end. Id 101 is refused because it is the upper half of
  // the flag pair that starts at 100.
  struct Case {
    u32 id, friendIndex;
  } cases[] = {{5, 0}, {99, 31}, {100, 255}, {112, 255}, {112, 32}, {104, 40}, {144, 0}, {101, 3}};
  // A whole copy of the block, so that a stray write to any statistic or friend row shows in the
  // final comparison.
  const BattleFrontier before = *frontier_;
  for (const Case &c : cases) {
    gAsserts = 0;
    EXPECT_EQ(BattleFrontierSave_SetStat(frontier_, c.id, c.friendIndex, 9), 0) << c.id;
    EXPECT_EQ(BattleFrontierSave_AddToStat(frontier_, c.id, c.friendIndex, 9), 0) << c.id;
    EXPECT_EQ(BattleFrontierSave_GetStat(frontier_, c.id, c.friendIndex), 0) << c.id;
    // At least one report is demanded per row, not one per call; the zero returned by each call is
    // what is checked exactly.
    EXPECT_GE(gAsserts, 1u) << c.id;
  }
  EXPECT_EQ(std::memcmp(&before, frontier_, sizeof before), 0);
}

TEST_F(FrontierBlock, FlagStatisticsAndTheRosterShift) {
  // A flag statistic holds one bit per friend over two 16-bit words, and any nonzero value counts
  // as 1. Friend 20 is bit 20 - 16 = 4 of the second word, stats[105], so stats[104] stays 0.
  EXPECT_EQ(BattleFrontierSave_SetStat(frontier_, 104, 20, 77), 1);
  EXPECT_EQ(frontier_->stats[105], 1u << 4);
  EXPECT_EQ(frontier_->stats[104], 0);
  EXPECT_EQ(BattleFrontierSave_GetStat(frontier_, 104, 20), 1);
  BattleFrontierSave_SetStat(frontier_, 100, 4, 1);
  BattleFrontierSave_SetStat(frontier_, 100, 31, 1);
  // Gives friend f the value 100 + f in a different statistic for each friend, so a row that lands
  // in the wrong slot cannot pass for the right one.
  for (u32 f = 0; f < FRONTIER_FRIENDS; f++) BattleFrontierSave_SetStat(frontier_, 112 + f % 32, f, 100 + f);
  // Removes friend 3: each later friend moves down one slot, in the rows and in the flag bits
  // alike.
  BattleFrontierSave_ClearFriendStatsAndShift(frontier_, 3);
  EXPECT_EQ(BattleFrontierSave_GetStat(frontier_, 116, 3), 104);  // friend 4's row moved to slot 3
  EXPECT_EQ(BattleFrontierSave_GetStat(frontier_, 100, 3), 1);    // with its flag bit
  EXPECT_EQ(BattleFrontierSave_GetStat(frontier_, 100, 4), 0);
  EXPECT_EQ(BattleFrontierSave_GetStat(frontier_, 104, 19), 1);  // friend 20's bit moved across the word
  EXPECT_EQ(BattleFrontierSave_GetStat(frontier_, 104, 20), 0);
  EXPECT_EQ(BattleFrontierSave_GetStat(frontier_, 100, 30), 1);
  EXPECT_EQ(BattleFrontierSave_GetStat(frontier_, 100, 31), 1);  // friend 31's bits keep their values
  u16 zero[FRONTIER_FRIEND_STATS] = {};
  // The last row has no successor to copy from, so it must end up zeroed instead of repeating
  // friend 31's values in slots 30 and 31.
  EXPECT_EQ(std::memcmp(frontier_->friendStats[31], zero, sizeof zero), 0);
  EXPECT_EQ(BattleFrontierSave_GetStat(frontier_, 113, 0), 0);
  // Friend 0 sits below the removed slot and must not move.
  EXPECT_EQ(BattleFrontierSave_GetStat(frontier_, 112, 0), 100);

  BattleFrontierSave_SetStat(frontier_, 3, 255, 12);
  // Clears the flag words 100 to 111 and every friend row, but leaves plain statistics alone, as
  // the 12 in statistic 3 shows.
  BattleFrontierSave_ClearAllYTCStats(frontier_);
  for (u32 id = 100; id < 112; id++) EXPECT_EQ(frontier_->stats[id], 0) << id;
  for (u32 f = 0; f < FRONTIER_FRIENDS; f++) EXPECT_EQ(std::memcmp(frontier_->friendStats[f], zero, sizeof zero), 0);
  EXPECT_EQ(BattleFrontierSave_GetStat(frontier_, 3, 255), 12);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(FrontierBlock, TheTowerRecordsMembersAndCounters) {
  BattleTowerSave *tower = SaveData_GetBattleTowerSave(save_);
  // The facilities' challenge records share one piece of storage, so writing one facility's record
  // overwrites another's.
  EXPECT_EQ((void *)tower, (void *)BattleHallSave_Get(save_));
  const u8 *raw = (const u8 *)tower;
  const u32 mode = 4, partner = 6, flag = 1, next = 3, word = 0xA1B2C3D4;
  // Fields are passed by address, even single numbers, because the same call also takes the array
  // of trainers met.
  BattleTowerSave_SetField(tower, TOWER_FIELD_MODE, &mode);
  BattleTowerSave_SetField(tower, TOWER_FIELD_PARTNER_INDEX, &partner);
  BattleTowerSave_SetField(tower, TOWER_FIELD_FLAG, &flag);
  BattleTowerSave_RecordSave(tower, TRUE);
  // The first byte is packed: the saved mark and the flag in bits 0 and 1, the mode from bit 2,
  // the partner from bit 5. Here that is 1 + 2 + 16 + 192 = 211.
  EXPECT_EQ(raw[0], 1 | 2 | 4 << 2 | 6 << 5);
  BattleTowerSave_SetField(tower, TOWER_FIELD_NEXT_OPPONENT, &next);
  BattleTowerSave_SetField(tower, TOWER_FIELD_WORD, &word);
  u16 met[14];
  for (u32 i = 0; i < 14; i++) met[i] = (u16)(300 + i);
  BattleTowerSave_SetField(tower, TOWER_FIELD_TRAINERS_MET, met);
  // Single values come back as the return value, so the buffer may be null; the array field is
  // copied into the buffer instead.
  EXPECT_EQ(BattleTowerSave_GetField(tower, TOWER_FIELD_MODE, nullptr), mode);
  EXPECT_EQ(BattleTowerSave_GetField(tower, TOWER_FIELD_PARTNER_INDEX, nullptr), partner);
  EXPECT_EQ(BattleTowerSave_GetField(tower, TOWER_FIELD_NEXT_OPPONENT, nullptr), next);
  EXPECT_EQ(BattleTowerSave_GetField(tower, TOWER_FIELD_WORD, nullptr), word);
  EXPECT_TRUE(BattleTowerSave_HasSaved(tower));
  u16 back[14] = {};
  BattleTowerSave_GetField(tower, TOWER_FIELD_TRAINERS_MET, back);
  EXPECT_EQ(std::memcmp(back, met, sizeof met), 0);
  EXPECT_EQ(std::memcmp(raw + 12, met, sizeof met), 0);
  EXPECT_EQ(BattleTowerSave_GetField(tower, 11, nullptr), 0u);  // unknown: 0, not written
  // Writing an unknown field is silently ignored, with no assert, as the zero count at the end of
  // this test confirms.
  BattleTowerSave_SetField(tower, 11, &word);

  const u32 c1 = 250, c2 = 65530, c3 = 7;
  BattleTowerSave_SetField(tower, TOWER_FIELD_COUNTER1, &c1);
  BattleTowerSave_SetField(tower, TOWER_FIELD_COUNTER2, &c2);
  BattleTowerSave_SetField(tower, TOWER_FIELD_COUNTER3, &c3);
  // Each counter is judged on its own, and a sum that reaches the type's maximum is dropped whole,
  // not clamped. 250 + 5 = 255 is refused, while 65530 + 4 = 65534 and 7 + 3 = 10 are kept.
  BattleTowerSave_AddCounters(tower, 5, 4, 3);
  EXPECT_EQ(BattleTowerSave_GetField(tower, TOWER_FIELD_COUNTER1, nullptr), 250u);  // 255 would overflow
  EXPECT_EQ(BattleTowerSave_GetField(tower, TOWER_FIELD_COUNTER2, nullptr), 65534u);
  EXPECT_EQ(BattleTowerSave_GetField(tower, TOWER_FIELD_COUNTER3, nullptr), 10u);
  // Now 250 + 4 = 254 fits, and 65534 + 1 = 65535 is refused, so the highest reachable values are
  // 254 and 65534.
  BattleTowerSave_AddCounters(tower, 4, 1, 0);
  EXPECT_EQ(BattleTowerSave_GetField(tower, TOWER_FIELD_COUNTER1, nullptr), 254u);
  EXPECT_EQ(BattleTowerSave_GetField(tower, TOWER_FIELD_COUNTER2, nullptr), 65534u);
  // The online tower's rating reads the same members.
  EXPECT_EQ(raw[2], next);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(FrontierBlock, FacilityMembersLandAtTheirOffsets) {
  // One byte view serves all four facilities below, since their records lie at the same address.
  u8 *raw = (u8 *)BattleFactorySave_Get(save_);
  auto u16At = [raw](u32 o) { return (u32)(raw[o] | raw[o + 1] << 8); };
  // The top byte is widened to u32 before the shift; as a plain int, 0xDE << 24 would run into the
  // sign bit.
  auto u32At = [raw](u32 o) { return (u32)(raw[o] | raw[o + 1] << 8 | raw[o + 2] << 16 | (u32)raw[o + 3] << 24); };

  BattleFactorySave *factory = BattleFactorySave_Get(save_);
  BattleFactorySave_SetMember(factory, 1, 0, 5);
  BattleFactorySave_SetMember(factory, 3, 13, 0x1234);
  BattleFactorySave_SetMember(factory, 9, 3, 0xDEADBEEF);
  BattleFactorySave_RecordSave(factory, TRUE);
  // Member 1 occupies the bits from 1 and the saved mark is bit 4, so the byte is 10 + 16 = 26.
  EXPECT_EQ(raw[0], 5 << 1 | 1 << 4);
  // Member 3 is an array of 16-bit values from byte 4, so index 13 lies at 4 + 2 * 13 = 30.
  EXPECT_EQ(u16At(4 + 26), 0x1234u);
  EXPECT_EQ(u32At(72 + 12), 0xDEADBEEFu);
  EXPECT_EQ(BattleFactorySave_GetMember(factory, 9, 3), 0xDEADBEEFu);
  EXPECT_EQ(BattleFactorySave_GetMember(factory, 10, 0), 0u);  // unknown: 0
  EXPECT_EQ(gAsserts, 0u);

  // The factory's bytes must be wiped before the castle uses them: its saved mark in bit 4 would
  // otherwise spoil the check of the castle's first byte.
  BattleFactorySave_Init(factory);
  BattleCastleSave *castle = BattleCastleSave_Get(save_);
  BattleCastleSave_SetMember(castle, 3, 2, 3, 0xAB);
  BattleCastleSave_SetMember(castle, 8, 15, 0, 999);
  BattleCastleSave_SetMember(castle, 0, 0, 0, 6);
  BattleCastleSave_RecordSave(castle, TRUE);
  // Member 3 is a table of bytes with four to a row, starting at 42; row 2, column 3 is byte 53.
  EXPECT_EQ(raw[42 + 2 * 4 + 3], 0xAB);
  EXPECT_EQ(u16At(84 + 30), 999u);
  // The castle's saved mark is bit 3, not bit 4 as in the factory, so the byte is 6 + 8 = 14.
  EXPECT_EQ(raw[0], 6 | 1 << 3);
  EXPECT_EQ(BattleCastleSave_GetMember(castle, 3, 2, 3), 0xABu);
  EXPECT_TRUE(BattleCastleSave_HasSaved(castle));
  EXPECT_EQ(gAsserts, 0u);

  BattleArcadeSave *arcade = BattleArcadeSave_Get(save_);
  BattleArcadeSave_Init(arcade);
  BattleArcadeSave_SetMember(arcade, 1, 0, 0, 1);
  BattleArcadeSave_SetMember(arcade, 7, 14, 0, 4242);
  EXPECT_EQ(raw[0], 1 << 4);
  EXPECT_EQ(u16At(42 + 28), 4242u);
  BattleHallSave *hall = BattleHallSave_Get(save_);
  BattleHallSave_Init(hall);
  BattleHallSave_SetMember(hall, 4, 19, 0, 77);
  BattleHallSave_SetMember(hall, 3, 1, 0, 9);
  EXPECT_EQ(u16At(44 + 38), 77u);
  EXPECT_EQ(raw[3], 9);
  EXPECT_EQ(gAsserts, 0u);

  // Unknown members and indexes past an array are reported and touch nothing.
  u8 before[FRONTIER_CHALLENGE_BYTES];
  std::memcpy(before, raw, sizeof before);
  BattleHallSave_SetMember(hall, 5, 0, 0, 1);
  BattleHallSave_SetMember(hall, 2, 20, 0, 1);
  BattleCastleSave_SetMember(castle, 3, 4, 0, 1);
  // Both indexes need their own check: column 4 of row 0 would otherwise land on byte 46, which is
  // row 1, column 0.
  BattleCastleSave_SetMember(castle, 3, 0, 4, 1);
  BattleArcadeSave_SetMember(arcade, 8, 0, 0, 1);
  BattleFactorySave_SetMember(factory, 3, 14, 1);
  EXPECT_EQ(BattleArcadeSave_GetMember(arcade, 5, 14, 0), 0u);
  EXPECT_EQ(std::memcmp(before, raw, sizeof before), 0);
  // The six asserts come from the six writes; the read with a bad index just returns 0.
  EXPECT_EQ(gAsserts, 6u);
}

TEST_F(FrontierBlock, StreakFlagsCheckTheirFacility) {
  u32 *hall = BattleHallStreakFlags_Get(save_);
  // Flag n is bit n of the facility's word, so flag 2 gives the value 4.
  BattleHallStreakFlags_SetFlag(hall, FRONTIER_FACILITY_HALL, 2, TRUE);
  EXPECT_TRUE(BattleHallStreakFlags_GetFlag(hall, FRONTIER_FACILITY_HALL, 2));
  EXPECT_EQ(*hall, 4u);
  EXPECT_EQ(gAsserts, 0u);
  BattleHallStreakFlags_SetFlag(hall, FRONTIER_FACILITY_ARCADE, 3, TRUE);  // wrong facility
  EXPECT_EQ(*hall, 4u);
  EXPECT_EQ(gAsserts, 1u);

  u32 *factory = BattleFactoryStreakFlags_Get(save_);
  BattleFactoryStreakFlags_SetFlag(factory, 3, 1, TRUE);  // the factory does not check
  EXPECT_TRUE(BattleFactoryStreakFlags_GetFlag(factory, FRONTIER_FACILITY_FACTORY, 1));

  u32 *castle = BattleCastlePersistentSave_Get(save_);
  BattleCastlePersistentSave_SetFlag(castle, FRONTIER_FACILITY_CASTLE, 4, TRUE);
  // The ONCE flag is set even though FALSE is passed; it lives in bit 8, apart from the castle's
  // ordinary flags. With flag 4 (0x10) the word is 0x0110.
  BattleCastlePersistentSave_SetFlag(castle, FRONTIER_FACILITY_CASTLE_ONCE, 0, FALSE);
  EXPECT_EQ(*castle, 0x0110u);
  EXPECT_EQ(BattleCastlePersistentSave_GetFlag(castle, FRONTIER_FACILITY_CASTLE_ONCE, 0), 1u);
  BattleCastlePersistentSave_SetFlag(castle, FRONTIER_FACILITY_CASTLE, 4, FALSE);
  EXPECT_EQ(BattleCastlePersistentSave_GetFlag(castle, FRONTIER_FACILITY_CASTLE, 4), 0u);

  u32 *arcade = BattleArcadeStreakFlags_Get(save_);
  BattleArcadeStreakFlags_SetFlag(arcade, FRONTIER_FACILITY_ARCADE, 6, TRUE);
  // Checks the arcade word's place within the whole block, which the saved layout depends on.
  EXPECT_EQ(((u8 *)SaveData_GetBattleFrontier(save_))[5668], 1 << 6);
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(FrontierBlock, HallTypeRanksShareBytesByNibble) {
  u8 ranks[HALL_RANK_BYTES] = {};
  // Two types share a byte: type / 2 picks the byte, and odd types take the high nibble. Types 4
  // and 5 make byte 2 0xF9, and type 17 puts 3 in the high half of byte 8.
  BattleHall_SetRankOfType(4, ranks, 9);
  BattleHall_SetRankOfType(5, ranks, 15);
  BattleHall_SetRankOfType(17, ranks, 3);
  EXPECT_EQ(ranks[2], 0xF9);
  EXPECT_EQ(ranks[8], 0x30);
  EXPECT_EQ(BattleHall_GetRankOfType(4, ranks), 9u);
  EXPECT_EQ(BattleHall_GetRankOfType(5, ranks), 15u);
  // Type 18 is past the last type, and rank 16 does not fit four bits; both are reported and
  // nothing is written.
  BattleHall_SetRankOfType(18, ranks, 1);
  BattleHall_SetRankOfType(3, ranks, 16);
  EXPECT_EQ(gAsserts, 2u);
  EXPECT_EQ(ranks[1], 0);
  BattleHall_ResetRankOfAllTypes(ranks);
  for (u8 b : ranks) EXPECT_EQ(b, 0);
}

// The win records and the block through the real save and reload, which
// goes through the program's entry (it sets the sound mode).
class FrontierSaved : public FrontierBlock {
 protected:
  void SetUp() override {
    FrontierBlock::SetUp();
    ASSERT_NO_FATAL_FAILURE(ftest::StartSavedGameSound(save_, true));
  }
  void TearDown() override {
    qvssndtest::UseDriver();
    FrontierBlock::TearDown();
  }
  // Loads the win records anew for each lookup, so it sees what was saved and not a cached copy.
  // The image belongs to the caller and has to be freed.
  u16 Record(SaveData *save, u32 type, u32 species) {
    u32 result = 0;
    void *image = BattleHallWinRecords_Get(save, kFrontierHeap, &result);
    EXPECT_NE(image, nullptr);
    if (!image) return 0;
    const u16 r = BattleHallWinRecords_GetRecordForSpecies(save, image, type, species);
    Heap_Free(image);
    return r;
  }
  // A hall battle won with `streak` by `species` (battle type 1's ids).
  BOOL HallBattle(u32 streak, u32 species, s32 *saveResult) {
    // The update takes statistic ids, not values, so the streak and the species must be stored in
    // the block first.
    BattleFrontierSave_SetStat(frontier_, 46, 255, streak);
    BattleFrontierSave_SetStat(frontier_, 48, 255, species);
    u32 result = 0;
    return BattleHallWinRecords_UpdateRecord(save_, 46, 48, 255, 1, kFrontierHeap, &result, saveResult);
  }
};

TEST_F(FrontierSaved, HallWinRecordsRiseOnlyWhenTheStreakBeatsThem) {
  s32 saveResult = 0;
  EXPECT_FALSE(HallBattle(5, 25, &saveResult));  // no first save yet: nothing kept
  EXPECT_EQ(saveResult, SAVE_DONE);
  SaveDataExtra_Init(save_);
  EXPECT_EQ(Record(save_, 1, 25), 0);
  EXPECT_TRUE(HallBattle(5, 25, &saveResult));
  EXPECT_EQ(saveResult, SAVE_DONE);
  EXPECT_EQ(Record(save_, 1, 25), 5);
  EXPECT_FALSE(HallBattle(5, 25, &saveResult));  // equal: no change, no save
  // The return value tells whether a save took place, not whether the record rose: a streak of 3
  // against a record of 5 returns TRUE and leaves 5.
  EXPECT_TRUE(HallBattle(3, 25, &saveResult));  // differs: saved, the record kept
  EXPECT_EQ(Record(save_, 1, 25), 5);
  EXPECT_EQ(Record(save_, 0, 25), 0);
  u32 result = 0;
  // Friend index 3 does not go with statistic 46, yet this is turned down quietly; only the wrong
  // statistic id and the wrong battle type below raise asserts.
  EXPECT_FALSE(BattleHallWinRecords_UpdateRecord(save_, 46, 48, 3, 1, kFrontierHeap, &result, &saveResult));
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_FALSE(BattleHallWinRecords_UpdateRecord(save_, 46, 47, 255, 1, kFrontierHeap, &result, &saveResult));
  EXPECT_FALSE(BattleHallWinRecords_UpdateRecord(save_, 46, 48, 255, 3, kFrontierHeap, &result, &saveResult));
  EXPECT_EQ(gAsserts, 2u);
  gAsserts = 0;
  EXPECT_TRUE(HallBattle(9, 494, &saveResult));
  EXPECT_EQ(Record(save_, 1, 494), 9);

  // One value for each kind of storage: a plain statistic, a friend's flag bit, a friend's row, a
  // challenge record and a castle flag.
  BattleFrontierSave_SetStat(frontier_, 12, 255, 321);
  BattleFrontierSave_SetStat(frontier_, 108, 17, 1);
  BattleFrontierSave_SetStat(frontier_, 140, 2, 45);
  BattleArcadeSave_SetMember(BattleArcadeSave_Get(save_), 5, 3, 0, 888);
  BattleArcadeSave_RecordSave(BattleArcadeSave_Get(save_), TRUE);
  BattleCastlePersistentSave_SetFlag(BattleCastlePersistentSave_Get(save_), FRONTIER_FACILITY_CASTLE_ONCE, 0, TRUE);
  ASSERT_EQ(SaveData_Save(save_), SAVE_DONE);
  // Wipes the block in memory after saving, so the values checked below can only have come from
  // save.bin.
  BattleFrontier_Init(frontier_);
  KovatSaveReload();
  // All pointers are fetched again after the reload; save_ and frontier_ are not used past this
  // point.
  SaveData *save = SaveData_Ptr();
  BattleFrontier *f = SaveData_GetBattleFrontier(save);
  EXPECT_EQ(BattleFrontierSave_GetStat(f, 12, 255), 321);
  EXPECT_EQ(BattleFrontierSave_GetStat(f, 108, 17), 1);
  EXPECT_EQ(BattleFrontierSave_GetStat(f, 140, 2), 45);
  EXPECT_EQ(BattleArcadeSave_GetMember(BattleArcadeSave_Get(save), 5, 3, 0), 888u);
  EXPECT_TRUE(BattleArcadeSave_HasSaved(BattleArcadeSave_Get(save)));
  EXPECT_EQ(BattleCastlePersistentSave_GetFlag(BattleCastlePersistentSave_Get(save), FRONTIER_FACILITY_CASTLE_ONCE, 0), 1u);
  EXPECT_EQ(WifiBattleTowerRecord_UpdateRank(SaveData_GetWifiBattleTowerRecord(save), TOWER_OP_READ), 1);
  EXPECT_EQ(Record(save, 1, 25), 5);
  EXPECT_EQ(Record(save, 1, 494), 9);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(FrontierSaved, ABrokenWinRecordAreaIsWrittenBackFresh) {
  SaveDataExtra_Init(save_);
  s32 saveResult = 0;
  ASSERT_TRUE(HallBattle(4, 100, &saveResult));
  // Both copies of extra area 1 damaged in save.bin.
  ftest::Bytes bin = ReadSave();
  // Both halves of the save hold a copy, and an intact one could stand in for the other, so both
  // are damaged.
  for (u32 half : {0u, (u32)SAVE_HALF_SIZE}) {
    const u32 at = half + (u32)gExtraSaveTable[EXTRA_WIN_RECORDS].region * SAVE_SECTOR_SIZE + 600;
    // XOR with a nonzero constant changes every byte whatever it held, so the damage cannot turn
    // out to be a no-op.
    for (u32 i = 0; i < 64; i++) bin[at + i] ^= 0x5A;
  }
  WriteSave(bin);
  u32 result = 0;
  void *image = BattleHallWinRecords_Get(save_, kFrontierHeap, &result);
  ASSERT_NE(image, nullptr);
  // Freed before the status check, so a failed assertion does not leave the image allocated. An
  // image is returned even when the area is broken; only result tells.
  Heap_Free(image);
  ASSERT_EQ(result, (u32)EXTRA_STATUS_BROKEN);
  ASSERT_TRUE(HallBattle(7, 200, &saveResult));
  EXPECT_EQ(Record(save_, 1, 200), 7);
  EXPECT_EQ(Record(save_, 1, 100), 0);  // lost with the damage, not garbage
  image = BattleHallWinRecords_Get(save_, kFrontierHeap, &result);
  ASSERT_NE(image, nullptr);
  // Scans the whole table: the single 7 for battle type 1 and species 200 must be the only nonzero
  // record, which proves the rest was cleared and not carried over from the damaged bytes.
  for (u32 t = 0; t < HALL_WIN_BATTLE_TYPES; t++) {
    for (u32 s = 0; s < HALL_WIN_SPECIES; s++) {
      EXPECT_EQ(BattleHallWinRecords_GetRecordForSpecies(save_, image, t, s), t == 1 && s == 200 ? 7 : 0) << s;
    }
  }
  Heap_Free(image);
}

} // namespace f_battle_frontier_test
