// The trainer card record as filled for this machine and for sending, its
// stars, and another player's card shown without editing.
#include <cstring>

#include "m2_test.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/player_info.h"
#include "m2/record.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/trainer_card_sys.h"
#include "m2/zaln_save.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Each test starts from new game data and a zeroed card, puts values into the save through the
// pointers the game data hands out, then runs a fill or star count and reads the result back.
// Records have to be set before the fill, since the card holds the sums taken at that moment.
class TrainerCardSys : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    std::memset(&card_, 0, sizeof card_);
  }
  void TearDown() override {
    GameData_Free(gd_);
    M2Test::TearDown();
  }
  RecordBlock *Records() { return (RecordBlock *)GameData_GetRecords(gd_); }
  GameData *gd_ = nullptr;
  TrainerCardData card_;
};

TEST_F(TrainerCardSys, ACardForSendingCarriesNoLiveRecordAndAnEmptyNameReadsNoName) {
  // The end mark is part of the array, so the comparison also proves that the name stops after six
  // characters.
  const u16 noName[7] = {'N', 'o', 'N', 'a', 'm', 'e', CHAR_EOM};
  TrainerCardData_Fill(&card_, gd_, 1, 0, 0);
  EXPECT_EQ(std::memcmp(card_.name, noName, sizeof noName), 0);
  EXPECT_EQ(card_.flags & TRCARD_FLAG_LIVE, 0);
  EXPECT_EQ(card_.playTime, nullptr);
  EXPECT_EQ(card_.version, 23);
  // No hall of fame entry yet.
  EXPECT_EQ(card_.hofYear | card_.hofMonth | card_.hofDay | card_.hofMinute | card_.hofHour, 0);
  // This refills the same card, and the first fill left the live flag clear, so the flag seen next
  // must come from this call.
  TrainerCardData_Fill(&card_, gd_, 0, 1, 0);
  EXPECT_NE(card_.flags & TRCARD_FLAG_LIVE, 0);
  EXPECT_EQ(card_.playTime, GameData_GetPlayTime(gd_));
  EXPECT_NE(card_.flags & TRCARD_FLAG_EDITABLE, 0);
}

TEST_F(TrainerCardSys, RecordRowsStopAtTheirEndMarkAndKeepTheirLimit) {
  // Records 1 to 3 make the first row, 10 + 20 + 30 = 60, and record 4 is alone in the second.
  RecordSet(Records(), 1, 10);
  RecordSet(Records(), 2, 20);
  RecordSet(Records(), 3, 30);
  RecordSet(Records(), 4, 7);
  RecordSet(Records(), 5, 6000);
  RecordSet(Records(), 6, 6000);
  TrainerCardData_Fill(&card_, gd_, 1, 0, 0);
  EXPECT_EQ(card_.sums0[0], 60u);
  EXPECT_EQ(card_.sums0[1], 7u);
  EXPECT_EQ(card_.sums0[2], 0u);  // its first entry is the end mark
  // The expected sum is built from what the records read back, so the check holds even if a record
  // stores less than the 6000 given. Two full values would make 12000 and show as 9999.
  const u32 both = RecordGet(Records(), 5) + RecordGet(Records(), 6);
  EXPECT_EQ(card_.sum7, both > 9999 ? 9999u : both);
}

TEST_F(TrainerCardSys, TournamentCountersAreCappedAndBothPassLevelsMakeAStar) {
  ZalnSave *zaln = QuirrowSave_GetZalnSave(GameData_GetSaveControl(gd_));
  // No multiple of 400 is 9999, so that sum can only come from the cap.
  for (u32 i = 0; i < ZALN_TOURNAMENTS; i++) zaln->wins[i] = 400;
  TrainerCardData_FillExtras(&card_, gd_, 0);
  EXPECT_EQ(card_.tournamentSum, 9999u);
  EXPECT_NE(card_.flags3 & 4, 0u);
  // Counter 17 is a star; the pass levels need 30 on both sides.
  const u32 base = TrainerCard_CountStars(gd_);
  // The levels are written in place in the game data. The base count already includes what the
  // wins above earned, so only differences are compared: 30 with 29 adds nothing, 30 with 30 adds
  // one.
  u8 *levels = GameData_GetMyPassPowerLevels(gd_);
  levels[12] = 30, levels[13] = 0, levels[14] = 29, levels[15] = 0;
  EXPECT_EQ(TrainerCard_CountStars(gd_), base);
  levels[14] = 30;
  EXPECT_EQ(TrainerCard_CountStars(gd_), base + 1);
  EventWork_FlagSet(GameData_GetEventWork(gd_), 2400);
  EXPECT_EQ(TrainerCard_CountStars(gd_), base + 2);
}

TEST_F(TrainerCardSys, AnotherPlayersCardIsShownReadOnlyWithoutTheirPlayTimeReference) {
  card_.flags = TRCARD_FLAG_EDITABLE | TRCARD_FLAG_LIVE;
  card_.playTime = &card_;  // whatever the other machine sent
  TrainerCardParam *p = TrainerCardParam_CreateView(gd_, &card_, 0);
  // Both pointers refer to the caller's card and not to a copy, so the card must outlive the view,
  // and the changes to flags and play time land in it.
  EXPECT_EQ(p->card, &card_);
  EXPECT_EQ(p->card2, &card_);
  // An exact comparison: the editable and live flags set above must be gone, not merely joined by
  // the new one.
  EXPECT_EQ(card_.flags, TRCARD_FLAG_OTHER_PLAYER);
  EXPECT_EQ(card_.playTime, nullptr);
  QJL_HeapFree(p);
}

}  // namespace
