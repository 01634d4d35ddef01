// The online tower player record from the save: the upload's rating and
// team, record mixing's team only when its flag is set, the gender bit and
// the look's trainer class.
#include "f/tower_player_record.h"

#include <cstring>

#include "f/easy_chat.h"
#include "f/online_tower.h"
#include "f/player.h"
#include "f/small_save_blocks.h"
#include "field_fixture.h"

using namespace QZ_NS;

namespace f_tower_player_record_test {

// Each case changes the save through tower_ or info_, then has WifiBattleTowerPlayerRecord_Init
// build record_ from it and checks the fields. The record is a snapshot, so a later change to the
// save shows only after another Init.
class TowerPlayerRecord : public ftest::FieldSaveTest {
 protected:
  void SetUp() override {
    FieldSaveTest::SetUp();
    tower_ = SaveData_GetWifiBattleTowerRecord(save_);
    // The two teams get different fill bytes so that a case can tell which one was copied: 0x11
    // for the upload, 0x22 for record mixing.
    std::memset(tower_->team1, 0x11, sizeof tower_->team1);
    std::memset(tower_->team0, 0x22, sizeof tower_->team0);
    tower_->ratingScore = 345;
    info_ = (TrainerInfo *)SaveData_GetTrainerInfo(save_);
  }
  static bool All(const u8 *p, size_t n, u8 v) {
    for (size_t i = 0; i < n; i++)
      if (p[i] != v) return false;
    return true;
  }
  WifiBattleTowerRecord *tower_ = nullptr;
  TrainerInfo *info_ = nullptr;
  // Not cleared by the fixture, so Init has to write each field that a case reads.
  WifiBattleTowerPlayerRecord record_;
};

TEST_F(TowerPlayerRecord, TheUploadCarriesTheRatingAndTheUploadedTeam) {
  WifiBattleTowerPlayerRecord_Init(save_, TRUE, &record_);
  EXPECT_EQ(record_.value, 345);
  EXPECT_TRUE(All(record_.team, sizeof record_.team, 0x11));
  EXPECT_EQ(record_.gameVersion, 12);
  EXPECT_EQ(record_.trainerId, TrainerInfo_ID(info_));
  EXPECT_EQ(std::memcmp(record_.sentences[1], FrontierEasyChatMessages_GetSentence(save_, 1), 8), 0);
  EXPECT_EQ(std::memcmp(record_.sentence3, FrontierEasyChatMessages_GetSentence(save_, 3), 8), 0);
}

TEST_F(TowerPlayerRecord, RecordMixingKeepsTheTeamOnlyWhenItsFlagIsSet) {
  WifiBattleTowerPlayerRecord_Init(save_, FALSE, &record_);
  // The save holds a rating of 345 and a filled team0, yet without flag 7 neither gets through.
  EXPECT_EQ(record_.value, 0);
  EXPECT_TRUE(All(record_.team, sizeof record_.team, 0));
  WifiBattleTowerRecord_UpdateBitFlag(tower_, 7, TOWER_OP_SET);
  WifiBattleTowerPlayerRecord_Init(save_, FALSE, &record_);
  // In record mixing value is 1 once the flag is set, not the rating.
  EXPECT_EQ(record_.value, 1);
  EXPECT_TRUE(All(record_.team, sizeof record_.team, 0x22));
}

TEST_F(TowerPlayerRecord, AFemalePlayerSetsBitOneAloneAndTheLookGivesTheClass) {
  TrainerInfo_SetGender(info_, 1);
  TrainerInfo_SetAppearance(info_, 10 * 9 + 3);  // the kit's gender 1 row 9: class 69
  WifiBattleTowerPlayerRecord_Init(save_, TRUE, &record_);
  // Comparing the whole value, not just the bit, also catches any other flag being set.
  EXPECT_EQ(record_.flags, 2);
  EXPECT_EQ(record_.trainerClass, 69);
}

}  // namespace f_tower_player_record_test
