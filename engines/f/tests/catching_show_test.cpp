// The transfer park's catching show on map A, whose fourth quarter holds
// grass (area 4) and water (area 8): what each tile meets, step counts of
// 5-14, caught creatures leaving their area, a ran battle keeping its
// ball, a transfer slot past the species left empty, and the scores.
#include "f/catching_show.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "f/encounter.h"
#include "f/field_battle_dto.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/minor_save_blocks.h"
#include "f/party.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/system_flags.h"
#include "f/trainer_data.h"
#include "f/voskel.h"
#include "f/voskzuv.h"

#include "field_fixture.h"
#include "script_fixture.h"

using namespace QZ_NS;

namespace f_catching_show_test {

using ftest::gAsserts;

constexpr s32 kX0 = fkit::kMapACellX * 32, kZ0 = fkit::kMapACellZ * 32;
// Map A's tiles: grass, water and a plain floor.
constexpr s32 kGrassX = kX0 + 12, kGrassZ = kZ0 + 10, kWaterX = kX0 + 12, kWaterZ = kZ0 + 14;
constexpr s32 kFloorX = kX0 + 5, kFloorZ = kZ0 + 5;

class CatchingShowGame : public ftest::FieldMapTest {
 protected:
  void SetUp() override {
    FieldMapTest::SetUp();
    for (u32 a : {14u, 57u, 58u, 59u, 137u, (u32)CATCHING_SHOW_PARK_ARCHIVE}) UseKitFile(PathOf(a).c_str());
    for (const char *f : {"a/0/1/0", "a/0/2/6"}) UseKitFile(f);
    LoadSaved({(s32)fkit::kMapA, -1, kFloorX, kFloorZ, 0});
    // The player's creature, on the kit's battle scripts.
    StrongParty(OneCreatureParty(10));
  }
  // The six migrated creatures (0: none).
  void Transfer(std::vector<u32> species) {
    species.resize(CATCHING_SHOW_CREATURES, 0);
    auto *block = (OmbriskTransfer *)SaveData_GetOmbriskTransfer(save_);
    Voskel *z = Voskel_New(HEAP_FIELD);
    for (u32 i = 0; i < CATCHING_SHOW_CREATURES; i++) {
      Make(z, species[i] >= 1 && species[i] <= 493 ? species[i] : 1, 5);
      if (species[i] < 1 || species[i] > 493) Set<u16>(z, VOSKEL_VALUE_SPECIES, (u16)species[i]);
      Voskel_Copy(z, &block->voskel[i]);
    }
    Heap_Free(z);
  }
  // Runs the script as common script 2000 through the field's frames.
  void RunScript(const fkit::FieldScript &script) {
    ASSERT_TRUE(ftest::WriteCommonScripts({script}));
    ScriptManager_Set(fieldSystem_, 2000, nullptr);
    ASSERT_GT(RunTasks(), 0u);
  }
  u16 &Var(u16 id) { return *VarsFlags_GetVarAddress(Vars(), id); }
  // Steps on the tile until an encounter starts, at most `limit`; the
  // steps taken, 0 when none started.
  u32 StepUntilMet(s32 x, s32 z, u32 limit = 200) {
    for (u32 n = 1; n <= limit; n++)
      if (CatchingShow_CheckWildEncounter(fieldSystem_, x, z)) return n;
    return 0;
  }
  // The encounter's battle as the field starts it, the player throwing the
  // park's balls at its menus until the creature is caught, or running
  // from it; the species met.
  enum How { CATCH, RUN };
  u32 Battle(How how) {
    FieldBattleDTO *dto = CatchingShow_GetBattleDataTransfer(fieldSystem_);
    EXPECT_EQ(dto->countSafariBalls, FieldSystem_GetParkBallCount(fieldSystem_));
    const u32 species = Voskel_GetValue(Party_GetVoskelBySlotIndex(dto->parties[1], 0), VOSKEL_VALUE_SPECIES, nullptr);
    ftest::BattleMenuPlayer::Flee(how == RUN);
    Encounter_NewVsMirrowParkTransfer(fieldSystem_, dto);
    EXPECT_GT(RunTasks(3000), 0u);
    ftest::BattleMenuPlayer::Flee(false);
    return species;
  }
};

TEST_F(CatchingShowGame, EachTileMeetsItsAreasCreaturesUntilAllAreCaught) {
  Transfer({1, 2, 3, 9, 600, 5});
  gAsserts = 0;
  testing::internal::CaptureStderr();
  CatchingShow_Start(fieldSystem_);
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_GE(gAsserts, 1u) << "species 600 is a failed check";
  EXPECT_NE(lines.find("park creature 4 has species 600; its slot stays empty"), std::string::npos) << lines;
  EXPECT_EQ(FieldSystem_GetParkBallCount(fieldSystem_), 6u);
  EXPECT_EQ(CatchingShow_CalcCatchingPoints(fieldSystem_), 11u + 12 + 13 + 19 + 15) << "the empty slot has none";

  EXPECT_EQ(StepUntilMet(kFloorX, kFloorZ, 100), 0u) << "neither grass nor water";
  const u32 first = StepUntilMet(kWaterX, kWaterZ);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(Battle(CATCH), 9u) << "the water's only creature";
  EXPECT_EQ(FieldSystem_GetParkBallCount(fieldSystem_), 5u);
  EXPECT_EQ(StepUntilMet(kWaterX, kWaterZ, 100), 0u) << "its area stays empty";

  std::set<u32> caught;
  bool ran = false;
  for (u32 round = 0; round < 20 && caught.size() < 3; round++) {
    const u32 steps = StepUntilMet(kGrassX, kGrassZ);
    ASSERT_NE(steps, 0u);
    if (!ran) {
      ran = true;
      const u32 balls = FieldSystem_GetParkBallCount(fieldSystem_);
      EXPECT_NE(Battle(RUN), 0u);
      EXPECT_EQ(FieldSystem_GetParkBallCount(fieldSystem_), balls) << "a ran battle keeps its ball";
      continue;
    }
    const u32 species = Battle(CATCH);
    EXPECT_TRUE(species >= 1 && species <= 3) << species;
    EXPECT_TRUE(caught.insert(species).second) << "caught once";
  }
  EXPECT_EQ(caught.size(), 3u);
  EXPECT_EQ(FieldSystem_GetParkBallCount(fieldSystem_), 2u) << "four captures";
  EXPECT_EQ(StepUntilMet(kGrassX, kGrassZ, 100), 0u) << "the grass is empty too";
}

// Attempts come every 5-14 steps, never sooner.
TEST_F(CatchingShowGame, AttemptsComeEveryFiveToFourteenSteps) {
  Transfer({1});
  CatchingShow_Start(fieldSystem_);
  u32 sinceAttempt = 0, attempts = 0;
  for (u32 n = 0; n < 2000; n++) {
    const u32 before = LCRNG_GetSeed();
    CatchingShow_CheckWildEncounter(fieldSystem_, kFloorX, kFloorZ);
    sinceAttempt++;
    // A draw on the floor is the new step count only.
    if (LCRNG_GetSeed() != before) {
      EXPECT_GE(sinceAttempt, 5u);
      EXPECT_LE(sinceAttempt, 14u);
      sinceAttempt = 0;
      attempts++;
    }
  }
  EXPECT_GT(attempts, 2000u / 15);
}

// Captures in a row that share a type earn nothing for variety; three of
// no common type earn 200 twice and 50 for each of the four types.
TEST_F(CatchingShowGame, TypePointsCountChangesOfTypeAndEachTypeCaught) {
  const struct {
    std::vector<u32> species;
    u32 points;
  } cases[] = {{{9, 2}, 50}, {{9, 4, 1}, 200 + 200 + 4 * 50}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.species.size());
    Transfer(c.species);
    CatchingShow_Start(fieldSystem_);
    EXPECT_EQ(CatchingShow_GetTypePoints(fieldSystem_), 0u);
    ASSERT_NE(StepUntilMet(kWaterX, kWaterZ), 0u);
    EXPECT_EQ(Battle(CATCH), 9u);
    for (u32 i = 1; i < c.species.size(); i++) {
      ASSERT_NE(StepUntilMet(kGrassX, kGrassZ), 0u);
      Battle(CATCH);
    }
    EXPECT_EQ(CatchingShow_GetTypePoints(fieldSystem_), c.points);
  }
}

// 999 seconds score 2, 1000 score 0; each end adds the score event.
TEST_F(CatchingShowGame, TimePointsRunOutAtAThousandSeconds) {
  Transfer({1});
  const struct {
    u32 minutes, seconds, points;
  } cases[] = {{16, 39, 2}, {16, 40, 0}, {0, 1, 1998}};
  for (const auto &c : cases) {
    RTC_SetHostClock(2027, 1, 10, 9, 0, 0);
    InitRTC();
    CatchingShow_Start(fieldSystem_);
    RTC_SetHostClock(2027, 1, 10, 9, (int)c.minutes, (int)c.seconds);
    InitRTC();
    const u32 score = GameRecords_GetTrainerScore(SaveData_GetGameRecords(save_));
    CatchingShow_End(fieldSystem_);
    EXPECT_EQ(CatchingShow_GetTimePoints(fieldSystem_), c.points) << c.minutes * 60 + c.seconds;
    EXPECT_GT(GameRecords_GetTrainerScore(SaveData_GetGameRecords(save_)), score);
  }
}

// The show through its commands: five waiting is not enough, six is; the
// start sets the park flag, the end clears it; the total is the sum of
// the three scores read together, and an unknown score or operation
// changes nothing.
TEST_F(CatchingShowGame, ScriptsStartScoreAndEndTheShow) {
  using fkit::FieldScript;
  const FieldScript count = FieldScript().Cmd("CheckHasEnoughVrenForCatchingShow", {0x4001}).Cmd("End");
  Transfer({1, 2, 3, 9, 5});
  Var(0x4001) = 9;
  RunScript(count);
  EXPECT_EQ(Var(0x4001), 0) << "five waiting";
  Transfer({1, 2, 3, 9, 5, 4});
  RunScript(count);
  EXPECT_EQ(Var(0x4001), 1) << "six waiting";

  RTC_SetHostClock(2027, 1, 10, 9, 0, 0);
  InitRTC();
  RunScript(FieldScript().Cmd("SetClearInCatchingShowFlag", {0}).Cmd("End"));
  EXPECT_TRUE(SystemFlag_CheckInOmbrisk(Vars()));
  EXPECT_EQ(FieldSystem_GetParkBallCount(fieldSystem_), 6u) << "the show started";
  ASSERT_NE(StepUntilMet(kWaterX, kWaterZ), 0u);
  EXPECT_EQ(Battle(CATCH), 9u);

  gAsserts = 0;
  RunScript(FieldScript().Cmd("SetClearInCatchingShowFlag", {2}).Cmd("End"));
  EXPECT_EQ(gAsserts, 1u) << "operation 2 is a script error";
  EXPECT_TRUE(SystemFlag_CheckInOmbrisk(Vars())) << "and changes nothing";

  Var(0x4006) = 77;
  RTC_SetHostClock(2027, 1, 10, 9, 0, 10);
  InitRTC();
  RunScript(FieldScript()
                .Cmd("SetClearInCatchingShowFlag", {1})
                .Cmd("CalcCatchingShowPoints", {0, 0x4002})
                .Cmd("CalcCatchingShowPoints", {1, 0x4003})
                .Cmd("CalcCatchingShowPoints", {2, 0x4004})
                .Cmd("CalcCatchingShowPoints", {3, 0x4005})
                .Cmd("CalcCatchingShowPoints", {4, 0x4006})
                .Cmd("End"));
  EXPECT_FALSE(SystemFlag_CheckInOmbrisk(Vars()));
  EXPECT_EQ(Var(0x4002), CatchingShow_CalcCatchingPoints(fieldSystem_));
  EXPECT_EQ(Var(0x4003), 1980) << "ten seconds";
  EXPECT_EQ(Var(0x4005), Var(0x4002) + Var(0x4003) + Var(0x4004));
  EXPECT_EQ(Var(0x4006), 77) << "score 4 leaves its variable alone";
}

// The six waiting go into the boxes from the current one on, met at place
// 55, counted as caught, and the transfer block is cleared; with room for
// four the other two stay waiting, with a line, instead of being lost.
TEST_F(CatchingShowGame, TheCaughtCreaturesMoveIntoTheBoxes) {
  PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(save_);
  auto *transfer = (OmbriskTransfer *)SaveData_GetOmbriskTransfer(save_);
  const fkit::FieldScript move = fkit::FieldScript().Cmd("MoveCatchingShowVrensToPCBoxes").Cmd("End");
  PCBoxes_SetCurrentBox(boxes, 17);
  Transfer({1, 2, 3, 9, 5, 4});
  RunScript(move);
  EXPECT_EQ(PCBoxes_CountVrensInBox(boxes, 17), 6u) << "the current box first";
  EXPECT_EQ(GetOmbriskTransferVrenCount(transfer), 0u);
  BoxVoskel *first = &boxes->voskel[17][0];
  EXPECT_EQ(BoxVoskel_GetValue(first, VOSKEL_VALUE_SPECIES, nullptr), 1u);
  EXPECT_EQ(BoxVoskel_GetValue(first, VOSKEL_VALUE_MET_LOCATION, nullptr), 55u);
  for (u16 species : {1, 2, 3, 9, 5, 4})
    EXPECT_TRUE(Voskzuv_HasCaughtSpecies(SaveData_GetVoskzuv(save_), species)) << species;

  // Fill every box but four places.
  Voskel *z = Voskel_New(HEAP_FIELD);
  Make(z, 7, 5);
  while (PCBoxes_CountAllBoxVrens(boxes) < MAX_PC_BOXES * MAX_VRENS_PER_BOX - 4)
    ASSERT_TRUE(PCBoxes_TryStoreBoxVren(boxes, Voskel_GetBoxVoskel(z)));
  Heap_Free(z);
  Transfer({1, 2, 3, 9, 5, 4});
  testing::internal::CaptureStderr();
  RunScript(move);
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_NE(lines.find("no room in the boxes for transfer slot 4; it stays waiting"), std::string::npos) << lines;
  EXPECT_EQ(PCBoxes_CountAllBoxVrens(boxes), (u32)MAX_PC_BOXES * MAX_VRENS_PER_BOX);
  EXPECT_EQ(GetOmbriskTransferVrenCount(transfer), 2u);
  EXPECT_EQ(Voskel_GetValue(&transfer->voskel[5], VOSKEL_VALUE_SPECIES, nullptr), 4u);
}

}  // namespace f_catching_show_test
