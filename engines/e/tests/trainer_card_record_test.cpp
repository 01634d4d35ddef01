// The trainer card record built from the kit's continued game: the player's
// own fields, the stars, the link counts capped, the play-time reference
// only when asked for, and the check value over the bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "e/field_app_launchers.h"
#include "e/field_system.h"
#include "e/game_stats.h"
#include "e/heap.h"
#include "e/player_data.h"
#include "e/port.h"
#include "e/script_support.h"
#include "e/services.h"
#include "e/vars_flags.h"
#include "continued_field.h"

using namespace QZ_NS;

namespace {

// Builds trainer card records from a continued game's live save and compares them with what the
// save holds. Each test changes the profile, statistics or flags in the save first, since Build
// reads them at the moment it is called. Build returns a copy, so the record itself is already
// freed when the fields are checked.
class TrainerCardRecords : public etest::ContinuedOnMapA {
 protected:
  TrainerCardRecord Build(u32 playTime) {
    auto *card = static_cast<TrainerCardRecord *>(TrainerCard_NewRecord(HEAP_FIELD));
    EXPECT_NE(card, nullptr);
    // Filling with 0xA5 makes a byte the builder doesn't write show up, so the checks for 0 below
    // prove that it was cleared.
    std::memset(card, 0xA5, sizeof(*card));
    TrainerCard_BuildRecord(1, playTime, 3, 255, fs_, card);
    const TrainerCardRecord copy = *card;
    TrainerCard_FreeRecord(card);
    return copy;
  }
};

TEST_F(TrainerCardRecords, TheCardCarriesThePlayerAndItsCheckValue) {
  SaveData *save = fs_->saveData;
  PlayerProfile *profile = Save_PlayerData_GetProfile(save);
  PlayerProfile_SetMoney(profile, 1234);
  PlayerProfile_SetBadgeFlag(profile, 0);
  PlayerProfile_SetBadgeFlag(profile, 15);
  GameStats *stats = Save_GameStats_Get(save);
  // Each count is under the limit by itself; together they make 18000, which the card must hold at
  // 9999.
  GameStats_SetCapped(stats, 22, 9000);
  GameStats_SetCapped(stats, 27, 9000);
  const TrainerCardRecord card = Build(0);
  EXPECT_EQ(card.edition, gGameVersion);
  EXPECT_EQ(card.byte2, 3);
  EXPECT_EQ(card.byte5, 255);
  EXPECT_EQ(card.flags & (CARD_FLAG_ARG | CARD_FLAG_PLAY_TIME), CARD_FLAG_ARG);
  // Badges 0 and 15 are the lowest and highest bits: 1 | 1 << 15 = 0x8001.
  EXPECT_EQ(card.badges, 0x8001);
  EXPECT_EQ(card.money, 1234u);
  EXPECT_EQ(card.trainerId, PlayerProfile_GetTrainerID_VisibleHalf(profile));
  EXPECT_EQ(std::memcmp(card.name, PlayerProfile_GetNamePtr(profile), sizeof(card.name)), 0);
  EXPECT_EQ(card.linkBattles, 9999u) << "capped";
  const u8 zero[8] = {};
  EXPECT_EQ(std::memcmp(card.playTimeRef, zero, sizeof(zero)), 0) << "no reference unless asked";
  for (u32 w : card.badgeWords) EXPECT_EQ(w, 0u);
  EXPECT_EQ(card.reserved58[0] | card.reserved58[1] | card.reserved104[0], 0) << "unlisted bytes are 0";
  EXPECT_EQ(card.arrival, 0);
  EXPECT_EQ(card.check, TrainerCard_CheckValue(&card));
  // A received card's arrival mark is outside the check value.
  TrainerCardRecord arrived = card;
  arrived.arrival = 1;
  EXPECT_EQ(TrainerCard_CheckValue(&arrived), card.check);
  // Changing one bit of the money shows that the check value does react to the record, so the
  // equal result for the arrival mark isn't empty.
  arrived.money ^= 1;
  EXPECT_NE(TrainerCard_CheckValue(&arrived), card.check);
  EXPECT_NE(std::memcmp(Build(1).playTimeRef, zero, sizeof(zero)), 0) << "the live reference when asked";
}

TEST_F(TrainerCardRecords, StarsCountTheClearAndTheTwoStoryFlags) {
  VarsFlags *flags = Save_VarsFlags_Get(fs_->saveData);
  // The continued game may already have stars, so the test counts from here. The flags stay set
  // between builds, and each step adds one to the last.
  const u8 before = Build(0).stars;
  SetScriptFlag(flags, 241);
  EXPECT_EQ(Build(0).stars, before + 1);
  SetScriptFlag(flags, 388);
  EXPECT_EQ(Build(0).stars, before + 2);
  SetGameClearFlag(flags);
  EXPECT_EQ(Build(0).stars, before + 3);
}

} // namespace
