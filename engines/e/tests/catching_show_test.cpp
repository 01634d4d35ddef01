// The migration park's catching show: the six migrated creatures and their
// quarters, the step countdown, the weighted meeting, the three scores;
// and through the running field, the steps of the park game count down.
#include "continued_field.h"
#include "e_test.h"
#include "seen_battle.h"

#include <map>
#include <utility>

#include "e/battle_setup.h"
#include "e/catching_show.h"
#include "e/math_util.h"
#include "e/migrated_voskel.h"
#include "e/player_avatar.h"
#include "e/qjx_rtc.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/system.h"
#include "e/vars_flags.h"
#include "e/voskel.h"
#include "e/voskel_create.h"

using namespace QZ_NS;

namespace e_field_system_test {
extern std::map<std::pair<s32, s32>, u8> sTiles;
}
// Every script start (blackout_test.cpp watches them).
namespace e_blackout_test {
extern std::vector<u16> sScriptsStarted;
}

namespace e_catching_show_test {

constexpr u8 kTallGrass = 2;

class CatchingShows : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kParkArchive});
    show_ = CatchingShow_Get();
  }
  void TearDown() override {
    e_field_system_test::sTiles.clear();
    ContinuedOnMapA::TearDown();
  }
  // Migrated slot i holds `species[i]`.
  void Migrate(const std::array<u16, 6> &species) {
    auto *block = static_cast<MigratedVoskel *>(Save_MigratedVoskel_Get(fs_->saveData));
    for (u32 i = 0; i < 6; i++) {
      BoxVren b;
      CreateBoxVren(&b, species[i], 20, 0, TRUE, 0x100 + i, 0, 0);
      MigratedVoskel_CopyBoxVoskelToSlot(block, &b, i);
    }
  }
  CatchingShow *show_ = nullptr;
};

TEST_F(CatchingShows, TheMigratedCreaturesRoamTheirSpeciesQuarter) {
  const std::array<u16, 6> species = {1, 2, 3, 4, 5, 10};
  Migrate(species);
  CatchingShow_Start(fs_);
  for (u32 i = 0; i < 6; i++) {
    const CatchingShowEntry &e = show_->entries[i];
    const u16 s = species[i];
    EXPECT_EQ(e.species, s);
    const u8 land = ekit::KitParkLand(s);
    EXPECT_EQ(e.area, land ? land : ekit::KitParkWater(s) + 4) << s;
    EXPECT_EQ(e.rate, ekit::KitParkWeight(s));
    EXPECT_EQ(e.points, ekit::KitParkPoints(s));
  }
  EXPECT_GE(show_->stepCountdown, 5u);
  EXPECT_LE(show_->stepCountdown, 14u);
  u32 sum = 0;
  for (u16 s : species) sum += ekit::KitParkPoints(s);
  EXPECT_EQ(CatchingShow_CalcCatchingPoints(fs_), sum);
  EXPECT_EQ(FieldSystem_GetParkBallCount(fs_), 6u);
}

TEST_F(CatchingShows, OnlyAnUncaughtCreatureOfTheTilesQuarterIsMetAndEveryCheckRollsAgain) {
  // Species 5 and 10 (land 0) swim in water quarters; the others walk.
  Migrate({1, 1, 2, 5, 3, 4});
  CatchingShow_Start(fs_);
  e_field_system_test::sTiles[{3, 3}] = kTallGrass;  // quarter 1
  const u32 quarter1 = ekit::KitParkLand(1);
  ASSERT_EQ(quarter1, 1u);
  u32 met = 0, checks = 0;
  SetLCRNGSeed(5);
  for (u32 step = 0; step < 2000; step++) {
    const u32 before = show_->stepCountdown;
    if (CatchingShow_CheckWildEncounter(fs_, 3, 3)) {
      met++;
      EXPECT_TRUE(show_->current == 0 || show_->current == 1) << "species 1's slots";
    }
    if (before == 1) {
      checks++;
      EXPECT_GE(show_->stepCountdown, 5u);
      EXPECT_LE(show_->stepCountdown, 14u);
    }
  }
  ASSERT_GT(checks, 100u);
  // Weight 2 x 6 against 20 misses: met on 12 of 32 checks.
  EXPECT_GT(met * 32, checks * 12 * 7 / 10);
  EXPECT_LT(met * 32, checks * 12 * 13 / 10);
  // Both caught: never again; a tile of no quarter never.
  show_->caughtOrder[0] = 1, show_->caughtOrder[1] = 2;
  met = 0;
  for (u32 step = 0; step < 500; step++) met += CatchingShow_CheckWildEncounter(fs_, 3, 3);
  for (u32 step = 0; step < 500; step++) met += CatchingShow_CheckWildEncounter(fs_, 3, 4);
  EXPECT_EQ(met, 0u);
  EXPECT_EQ(FieldSystem_GetParkBallCount(fs_), 4u);
  CatchingShow_ClearState(fs_);
  EXPECT_EQ(FieldSystem_GetParkBallCount(fs_), 6u);
}

TEST_F(CatchingShows, ACreatureOutsideTheSpeciesRoamsNoQuarter) {
  Migrate({1, 2, 3, 4, 5, 6});
  auto *block = static_cast<MigratedVoskel *>(Save_MigratedVoskel_Get(fs_->saveData));
  BoxVren b;
  CreateBoxVren(&b, 1, 20, 0, TRUE, 7, 0, 0);
  const u32 past = 494;
  SetBoxVrenData(&b, BOX_VREN_SPECIES, &past);
  MigratedVoskel_CopyBoxVoskelToSlot(block, &b, 5);
  etest::gAsserts = 0;
  CatchingShow_Start(fs_);
  EXPECT_EQ(show_->entries[5].area, 0);
  EXPECT_EQ(show_->entries[5].rate, 0);
  EXPECT_EQ(etest::gAsserts, 1u);
}

TEST_F(CatchingShows, TheResultsCountTheCatchesAndTheScoresFollowTimeAndTypes) {
  Migrate({1, 2, 3, 4, 5, 6});
  CatchingShow_Start(fs_);
  BattleSetup setup{};
  show_->current = 3;
  setup.result = 5;
  FieldSystem_UpdateCatchingShowResult(fs_, &setup);
  EXPECT_EQ(show_->caughtOrder[3], 0) << "fled";
  setup.result = 4;
  FieldSystem_UpdateCatchingShowResult(fs_, &setup);
  show_->current = 1;
  FieldSystem_UpdateCatchingShowResult(fs_, &setup);
  EXPECT_EQ(show_->caughtOrder[3], 1);
  EXPECT_EQ(show_->caughtOrder[1], 2);
  etest::gAsserts = 0;
  setup.result = 1;
  FieldSystem_UpdateCatchingShowResult(fs_, &setup);
  EXPECT_EQ(etest::gAsserts, 1u);
  // Types (P, Q) then (P, R): no 200 for the second; P, Q, R 150.
  show_->entries[3].type1 = 7, show_->entries[3].type2 = 8;
  show_->entries[1].type1 = 7, show_->entries[1].type2 = 9;
  EXPECT_EQ(CatchingShow_GetTypePoints(fs_), 150u);
  show_->entries[1].type1 = show_->entries[1].type2 = 10;
  EXPECT_EQ(CatchingShow_GetTypePoints(fs_), 200u + 150u);
  const struct {
    s64 seconds;
    u32 points;
  } times[] = {{400, 1200}, {999, 2}, {1000, 0}, {5000, 0}};
  for (const auto &t : times) {
    show_->startTime = QJX_RTC_DateTimeToSec() - t.seconds;
    CatchingShow_End(fs_);
    EXPECT_EQ(CatchingShow_GetTimePoints(fs_), t.points) << t.seconds;
  }
}

// The running field: with the park game on, each step of the player counts
// the show's countdown down, and its end draws a new one.
TEST_F(CatchingShows, TheParkGamesStepsCountTheShowDown) {
  Migrate({1, 2, 3, 4, 5, 6});
  CatchingShow_Start(fs_);
  Save_VarsFlags_SetOskabelSysFlag(Save_VarsFlags_Get(fs_->saveData));
  show_->stepCountdown = 3;
  const s32 x = PlayerAvatar_GetXCoord(fs_->playerAvatar);
  etest::Press(PAD_KEY_RIGHT);
  for (u32 i = 0; i < 200 && PlayerAvatar_GetXCoord(fs_->playerAvatar) < x + 2; i++) MainLoopPass();
  etest::Press(0);
  ASSERT_TRUE(etest::UntilFieldIdle(60));
  ASSERT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), x + 2);
  EXPECT_EQ(show_->stepCountdown, 1u) << "two steps";
  etest::Press(PAD_KEY_RIGHT);
  for (u32 i = 0; i < 200 && PlayerAvatar_GetXCoord(fs_->playerAvatar) < x + 3; i++) MainLoopPass();
  etest::Press(0);
  EXPECT_GE(show_->stepCountdown, 5u) << "the check rolled a new countdown";
  EXPECT_LE(show_->stepCountdown, 14u);
}

// The running field: a step on the park's grass meets a creature, the
// battle is fought with the park balls left and its catch is counted; the
// last ball thrown ends the show with its script.
TEST_F(CatchingShows, AParkBattleFromTheGrassCountsItsCatchAndTheLastBallEndsTheShow) {
  using e_field_system_test::sBattles;
  etest::CopyKitArchives({ekit::kLearnsetArchive, ekit::kMoveArchive, ekit::kMessageArchive});
  Migrate({1, 1, 1, 1, 1, 1});
  CatchingShow_Start(fs_);
  Save_VarsFlags_SetOskabelSysFlag(Save_VarsFlags_Get(fs_->saveData));
  // The park's first quarter all grass, walked round and round.
  for (s32 tx = 0; tx < 32; tx++)
    for (s32 tz = 0; tz < 32; tz++) e_field_system_test::sTiles[{tx, tz}] = kTallGrass;
  const u16 keys[4] = {PAD_KEY_RIGHT, PAD_KEY_DOWN, PAD_KEY_LEFT, PAD_KEY_UP};
  e_field_system_test::sBattleResult = 4;
  SetLCRNGSeed(7);
  u32 turn = 0;
  for (u32 caughtBefore : {0u, 5u}) {
    SCOPED_TRACE(caughtBefore);
    for (u32 i = 0; i < 6; i++) show_->caughtOrder[i] = (u8)(i < caughtBefore ? i + 1 : 0);
    sBattles.clear();
    e_blackout_test::sScriptsStarted.clear();
    // Each step a check, until one meets; a way that is blocked, the next.
    for (u32 step = 0; step < 60 && sBattles.empty(); step++, turn++) {
      show_->stepCountdown = 1;
      const s32 fromX = PlayerAvatar_GetXCoord(fs_->playerAvatar), fromZ = PlayerAvatar_GetZCoord(fs_->playerAvatar);
      etest::Press(keys[turn % 4]);
      for (u32 i = 0; i < 30 && PlayerAvatar_GetXCoord(fs_->playerAvatar) == fromX &&
                      PlayerAvatar_GetZCoord(fs_->playerAvatar) == fromZ;
           i++)
        MainLoopPass();
      etest::Press(0);
      for (u32 i = 0; i < 300 && fs_->task; i++) MainLoopPass();
      ASSERT_EQ(fs_->task, nullptr);
      ASSERT_TRUE(UntilIdle(120));
    }
    ASSERT_EQ(sBattles.size(), 1u);
    EXPECT_EQ(sBattles[0].type, BATTLE_TYPE_OSKABEL);
    EXPECT_EQ(sBattles[0].wildSpecies, 1u);
    EXPECT_TRUE(sBattles[0].overworldLeft);
    EXPECT_EQ(show_->caughtOrder[show_->current], caughtBefore + 1);
    EXPECT_EQ(FieldSystem_GetParkBallCount(fs_), 5u - caughtBefore);
    EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_));
    EXPECT_EQ(e_blackout_test::sScriptsStarted, caughtBefore == 5 ? std::vector<u16>{3} : std::vector<u16>{});
  }
  e_field_system_test::sBattleResult = 0;
}

} // namespace e_catching_show_test
