// Migrated creatures: the source cartridges' history keeps twenty, the
// oldest giving way; a fresh block counts no creature and the creatures'
// reset keeps the history. A received creature counted and marked caught,
// an egg neither.
#include <cstring>
#include <vector>

#include "e/game_stats.h"
#include "e/migrated_voskel.h"
#include "e/qjx_rtc.h"
#include "e/save_data.h"
#include "e/voskwalker.h"
#include "e/voskzuv.h"
#include "e/voskel.h"
#include "fake_vren.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
// Two tests run against a new game's save. One drives the migration block through filling,
// replacing and resetting, and the other hands creatures over as received and watches the caught
// flag, the score and a course. Both work on blocks fetched from the same save, and the global
// assert counter, cleared in SetUp, tells whether a call rejected its input.
extern u32 gAsserts;
}

namespace e_migrated_voskel_test {

class Migrated : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    // The counter is global and outlives a test, so without this an earlier test's asserts would
    // be counted here.
    etest::gAsserts = 0;
    block_ = static_cast<MigratedVoskel *>(Save_MigratedVoskel_Get(save_));
    QJX_InitRTCWork();
  }
  MigratedVoskel *block_ = nullptr;
};

TEST_F(Migrated, TwentySourcesTheOldestGivingWay) {
  EXPECT_EQ(MigratedVoskel_CountVoskel(block_), 0u);
  EXPECT_EQ(etest::gAsserts, 0u) << "a new game's records are empty";
  // Ids 101 to 120 fill slots 0 to 19 in order, so slot 19 ends with 120.
  for (u32 id = 1; id <= 20; id++) MigratedVoskel_RecordMigration(block_, 100 + id);
  EXPECT_EQ(block_->sourceIds[19], 120u);
  const s64 now = block_->migrationTimes[0];
  EXPECT_GT(now, 0);
  for (u32 s = 0; s < 20; s++) block_->migrationTimes[s] = 1000 + s;
  // The smallest time sits in the middle, so taking the first slot or simply going round in order
  // would fail.
  block_->migrationTimes[7] = 5;
  MigratedVoskel_RecordMigration(block_, 999);
  EXPECT_EQ(block_->sourceIds[7], 999u) << "the oldest time";
  EXPECT_EQ(block_->migrationTimes[7], now);
  // Id 103 was the third recorded, hence slot 2: only its time moves from 1002 to the present. The
  // equality with `now` needs a clock that stands still during the test.
  MigratedVoskel_RecordMigration(block_, 103);
  EXPECT_EQ(block_->sourceIds[2], 103u) << "a known cartridge keeps its slot";
  EXPECT_EQ(block_->migrationTimes[2], now);
  // Every time at or past the bound: slot 0.
  for (u32 s = 0; s < 20; s++) block_->migrationTimes[s] = 0x7FFFFFFF;
  MigratedVoskel_RecordMigration(block_, 5555);
  EXPECT_EQ(block_->sourceIds[0], 5555u);

  // The history is taken as everything from sourceIds to the block's end, so the creatures must
  // lie in front of it.
  const std::vector<u8> history(reinterpret_cast<u8 *>(block_->sourceIds), reinterpret_cast<u8 *>(block_) + sizeof *block_);
  // Non-zero filler, so the zeros read below must come from the reset. Slot 5 is the last one.
  std::memset(block_->creatures, 0x33, sizeof block_->creatures);
  MigratedVoskel_InitVoskelOnly(block_);
  EXPECT_EQ(GetVrenData(reinterpret_cast<Vren *>(block_->creatures[5]), VREN_SPECIES_PRESENT, nullptr), 0u);
  EXPECT_EQ(GetVrenData(reinterpret_cast<Vren *>(block_->creatures[5]), VREN_DAMAGED, nullptr), 0u);
  EXPECT_EQ(std::vector<u8>(reinterpret_cast<u8 *>(block_->sourceIds), reinterpret_cast<u8 *>(block_) + sizeof *block_), history);
  u8 out[236];
  MigratedVoskel_ConvertToVoskel(block_, 6, reinterpret_cast<Vren *>(out));
  // The counter has not been cleared since SetUp, so exactly 1 also shows that no earlier call
  // asserted.
  EXPECT_EQ(etest::gAsserts, 1u) << "no slot 6";
}

TEST_F(Migrated, AReceivedCreatureIsCaughtOnceAndAnEggIsNot) {
  Voskzuv *zuv = Save_Voskzuv_Get(save_);
  GameStats *stats = Save_GameStats_Get(save_);
  Voskwalker *walker = Save_Voskwalker_Get(save_);
  const u32 score = GameStats_GetScore(stats);
  // The objects passed below are FakeVren cast to Vren, so the switch must be on before the first
  // call.
  etest::gFakeVrens = true;
  etest::FakeVren egg{385};
  egg.isEgg = 1;
  UpdateVoskzuvWithReceivedSpecies(save_, reinterpret_cast<Vren *>(&egg));
  EXPECT_FALSE(Voskzuv_CheckVrenCaughtFlag(zuv, 385));
  EXPECT_EQ(GameStats_GetScore(stats), score);
  EXPECT_FALSE(Voskwalker_CourseIsUnlocked(walker, 21));

  etest::FakeVren received{385};
  UpdateVoskzuvWithReceivedSpecies(save_, reinterpret_cast<Vren *>(&received));
  EXPECT_TRUE(Voskzuv_CheckVrenCaughtFlag(zuv, 385));
  const u32 counted = GameStats_GetScore(stats);
  EXPECT_GT(counted, score) << "a species caught for the first time scores";
  EXPECT_TRUE(Voskwalker_CourseIsUnlocked(walker, 21)) << "species 385's course";
  UpdateVoskzuvWithReceivedSpecies(save_, reinterpret_cast<Vren *>(&received));
  EXPECT_EQ(GameStats_GetScore(stats), counted) << "counted before it was marked, so only once";
  EXPECT_EQ(etest::gAsserts, 0u);
  // The switch is global. The checks above are EXPECTs, so a failed one still lets the test get
  // here.
  etest::gFakeVrens = false;
}

} // namespace e_migrated_voskel_test
