// The game records: scrambled storage under a key that follows the
// contents, record 0 in the clear, the caps by width and flag, and the
// trainer score.
#include <cstring>

#include "f/game_records.h"
#include "f/save_data.h"
#include "f/voskzuv.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_game_records_test {

class GameRecordsTest : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    records_ = SaveData_GetGameRecords(save_);
    gAsserts = 0;
  }
  // A record past the score with the given width and cap flag.
  static u32 Id(bool wide, bool high) {
    for (u32 id = wide ? 2 : 71; id < (wide ? 71u : 148u); id++)
      if (fkit::KitRecordHighCap(id) == high) return id;
    return 0;
  }
  SaveData *save_ = nullptr;
  GameRecords *records_ = nullptr;
};

TEST_F(GameRecordsTest, ANewBlockReadsZeroYetIsStoredScrambled) {
  for (u32 id = 0; id < GAME_RECORDS; id++) ASSERT_EQ(GameRecords_GetRecordValue(records_, id), 0u) << id;
  const u8 *b = (const u8 *)records_;
  bool nonzero = false;
  for (u32 i = 4; i < 440; i++) nonzero |= b[i] != 0;
  EXPECT_TRUE(nonzero);
  // A value is stored under a key that follows the contents.
  GameRecords_SetRecordValue(records_, 5, 1234);
  GameRecords raw = *records_;
  EXPECT_NE(raw.wide[4], 1234u);
  EXPECT_EQ(GameRecords_GetRecordValue(records_, 5), 1234u);
  EXPECT_EQ(std::memcmp(records_, &raw, sizeof raw), 0);  // reading leaves the bytes as they were
  EXPECT_EQ(GameRecords_IncrementRecordValue(records_, 5), 1235u);
  EXPECT_NE(records_->checksum, raw.checksum);
  EXPECT_EQ(records_->seed, raw.seed);
  // Record 0 is in the clear and moves nothing else.
  raw = *records_;
  EXPECT_EQ(GameRecords_SetRecordValue(records_, 0, 77), 77u);
  EXPECT_EQ(records_->record0, 77u);
  EXPECT_EQ(std::memcmp((const u8 *)records_ + 4, (const u8 *)&raw + 4, sizeof raw - 4), 0);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(GameRecordsTest, EachRecordIsCappedByItsWidthAndFlag) {
  struct {
    bool wide, high;
    u32 cap;
  } const kCaps[] = {{true, false, 999999}, {true, true, 999999999}, {false, false, 9999}, {false, true, 65535}};
  for (const auto &c : kCaps) {
    const u32 id = Id(c.wide, c.high);
    EXPECT_EQ(GameRecords_SetRecordValue(records_, id, 0xFFFFFFFF), c.cap) << id;
    EXPECT_EQ(GameRecords_GetRecordValue(records_, id), c.cap) << id;
    EXPECT_EQ(GameRecords_AddToRecordValue(records_, id, 0xFFFFFFFF), c.cap) << id;
    GameRecords_SetRecordValue(records_, id, c.cap - 2);
    EXPECT_EQ(GameRecords_AddToRecordValue(records_, id, 5), c.cap) << id;
    // Raising with a smaller value leaves the record.
    GameRecords_SetRecordValue(records_, id, 50);
    EXPECT_EQ(GameRecords_SetAndLimitRecordValue(records_, id, 40), 50u) << id;
    EXPECT_EQ(GameRecords_SetAndLimitRecordValue(records_, id, 60), 60u) << id;
    EXPECT_EQ(GameRecords_SetAndLimitRecordValue(records_, id, 0xFFFFFFFF), c.cap) << id;
  }
  // Record 0 is wide and in the clear: a stored value past the cap reads
  // as the cap and is brought down by the raise.
  const u32 cap0 = fkit::KitRecordHighCap(0) ? 999999999 : 999999;
  records_->record0 = 0xFFFFFFF0;
  EXPECT_EQ(GameRecords_GetRecordValue(records_, 0), cap0);
  EXPECT_EQ(GameRecords_SetAndLimitRecordValue(records_, 0, 3), cap0);
  EXPECT_EQ(records_->record0, cap0);
  EXPECT_EQ(gAsserts, 0u);
  // An id past the 148 reads 0 and writes nothing.
  const GameRecords before = *records_;
  EXPECT_EQ(GameRecords_GetRecordValue(records_, 148), 0u);
  EXPECT_EQ(GameRecords_SetRecordValue(records_, 148, 1), 0u);
  EXPECT_EQ(GameRecords_IncrementRecordValue(records_, 200), 0u);
  EXPECT_EQ(std::memcmp(records_, &before, sizeof before), 0);
  EXPECT_EQ(gAsserts, 3u);
}

TEST_F(GameRecordsTest, TheTrainerScoreRisesByEventToItsLimit) {
  GameRecords_IncrementTrainerScore(records_, 3);
  GameRecords_IncrementTrainerScore(records_, 50);
  EXPECT_EQ(GameRecords_GetTrainerScore(records_), (u32)fkit::KitScoreIncrement(3) + fkit::KitScoreIncrement(50));
  // The kit gives record 1 the high cap, above the score's own limit.
  ASSERT_TRUE(fkit::KitRecordHighCap(1));
  const u32 cap1 = TRAINER_SCORE_MAX;
  GameRecords_SetRecordValue(records_, 1, cap1 - 9);
  GameRecords_IncrementTrainerScore(records_, 2);  // +21
  EXPECT_EQ(GameRecords_GetTrainerScore(records_), cap1);
  EXPECT_EQ(gAsserts, 0u);
  GameRecords_IncrementTrainerScore(records_, 51);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(GameRecords_GetTrainerScore(records_), cap1);
  // A catch scores only for a species not yet caught.
  GameRecords_SetRecordValue(records_, 1, 0);
  Voskzuv *index = SaveData_GetVoskzuv(save_);
  GameRecords_IncrementTrainerScoreOnCatch(records_, index, 1);
  EXPECT_EQ(GameRecords_GetTrainerScore(records_), fkit::KitScoreIncrement(22));
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 5);
  Voskzuv_Capture(index, &z);
  GameRecords_IncrementTrainerScoreOnCatch(records_, index, 1);
  EXPECT_EQ(GameRecords_GetTrainerScore(records_), fkit::KitScoreIncrement(22));
}

} // namespace f_game_records_test
