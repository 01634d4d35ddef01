// The game records: maxima by kind, the scrambled area around every access,
// the daily records and the tournament rank and points.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2/random.h"
#include "m2/record.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class Records : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    std::memset(&b_, 0, sizeof b_);
    b_.key = 0x4321;
    EncryptRecordStorage(&b_, 1);  // as the save layer creates the block
  }
  std::vector<u8> Scrambled() const {
    const u8 *p = (const u8 *)&b_;
    return std::vector<u8>(p + 4, p + 476);
  }
  RecordBlock b_;
};

// The kit: kinds 0-3 on the 32-bit records by r % 4, kinds 4 (9999) and 5
// (65535) on the 16-bit ones by r % 2; records 70 and 166 have no maximum.
TEST_F(Records, MaximaByKind) {
  EXPECT_EQ(GetRecordCounterMax(0), 999999999u);
  EXPECT_EQ(GetRecordCounterMax(3), 99999u);
  EXPECT_EQ(GetRecordCounterMax(71), 65535u);
  EXPECT_EQ(GetRecordCounterMax(72), 9999u);
  EXPECT_EQ(GetRecordCounterMax(70), 0u);
  EXPECT_EQ(GetRecordCounterMax(166), 0u);
  EXPECT_EQ(GetRecordCounterMax(167), 0u);
  EXPECT_EQ(RecordSet(&b_, 3, 100000), 99999u);
  EXPECT_EQ(RecordAdd(&b_, 3, 1), 99999u);
  EXPECT_EQ(RecordAdd(&b_, 3, 0xFFFFFFFFu), 99999u);
  EXPECT_EQ(RecordAddOne(&b_, 70), 0u);
  EXPECT_EQ(RecordGet(&b_, 70), 0u);
  EXPECT_EQ(RecordSet(&b_, 167, 5), 0u);
  EXPECT_EQ(RecordGet(&b_, 167), 0u);
}

TEST_F(Records, EveryAccessRescramblesAndTheValuesReadBack) {
  EXPECT_EQ(RecordSet(&b_, 5, 1234), 1234u);
  std::vector<u8> before = Scrambled();
  u16 sum = b_.checksum;
  EXPECT_EQ(RecordAdd(&b_, 80, 7), 7u);
  EXPECT_NE(b_.checksum, sum);
  std::vector<u8> after = Scrambled();
  u32 changed = 0;
  for (size_t i = 0; i < before.size(); i++) changed += before[i] != after[i];
  EXPECT_GT(changed, 400u);  // a new seed changes nearly every byte
  EXPECT_EQ(RecordGet(&b_, 5), 1234u);
  EXPECT_EQ(RecordGet(&b_, 80), 7u);
  // The plain form under the scrambling.
  RecordBlock plain = b_;
  DecryptRecordStorage(&plain, 1);
  EXPECT_EQ(GetRecordCounter(&plain, 5), 1234u);
  EXPECT_EQ(GetRecordCounter(&plain, 80), 7u);
  EXPECT_EQ(plain.checksum, (u16)addUpDataStream((u8 *)&plain + 4, 472));
}

TEST_F(Records, RecordZeroIsPlainAndLeavesTheScrambledAreaAlone) {
  std::vector<u8> before = Scrambled();
  EXPECT_EQ(RecordAdd(&b_, 0, 41), 41u);
  EXPECT_EQ(RecordAddOne(&b_, 0), 42u);
  EXPECT_EQ(b_.wide[0], 42u);
  EXPECT_EQ(Scrambled(), before);
  EncryptRecordStorage(&b_, 0);
  DecryptRecordStorage(&b_, 0);
  EXPECT_EQ(Scrambled(), before);
}

TEST_F(Records, SetIfHigherKeepsTheBetterValueAndPullsAnOverMaximumDown) {
  EXPECT_EQ(RecordSetIfHigher(&b_, 72, 50), 50u);
  EXPECT_EQ(RecordSetIfHigher(&b_, 72, 20), 50u);
  EXPECT_EQ(RecordSetIfHigher(&b_, 72, 20000), 9999u);
  // A stored value above the maximum (set plainly) comes down.
  DecryptRecordStorage(&b_, 72);
  SetRecordCounter(&b_, 72, 12000);
  EncryptRecordStorage(&b_, 72);
  EXPECT_EQ(RecordGet(&b_, 72), 9999u);
  EXPECT_EQ(RecordSetIfHigher(&b_, 72, 3), 9999u);
}

TEST_F(Records, TheDayEndsKeepingTheBetterOfBestAndToday) {
  // The kit's pairs: {10, 11}, {12, 13}, {14, 15}, {16, 17}, {80, 81}.
  RecordSet(&b_, 10, 30);
  RecordSet(&b_, 11, 40);
  RecordSet(&b_, 12, 30);
  RecordSet(&b_, 13, 20);
  RecordSet(&b_, 81, 5);
  RecordFinishDay(&b_);
  EXPECT_EQ(RecordGet(&b_, 10), 40u);
  EXPECT_EQ(RecordGet(&b_, 11), 0u);
  EXPECT_EQ(RecordGet(&b_, 12), 30u);
  EXPECT_EQ(RecordGet(&b_, 13), 0u);
  EXPECT_EQ(RecordGet(&b_, 80), 5u);
  EXPECT_EQ(RecordGet(&b_, 81), 0u);
}

TEST_F(Records, TournamentRankAndPoints) {
  RecordSetQuirrowRank(&b_, 4);
  RecordSetQuirrowRank(&b_, 7);
  RecordSetQuirrowRank(&b_, 2);
  EXPECT_EQ(RecordGetQuirrowRank(&b_), 4u);
  RecordSetQuirrowPoints(&b_, 9999);
  EXPECT_EQ(RecordGetQuirrowPoints(&b_), 0u);
  RecordSetQuirrowPoints(&b_, 9998);
  EXPECT_EQ(RecordGetQuirrowPoints(&b_), 9998u);
}

} // namespace
