// Trainer actors' ids and flags, the clash script's slots and the town
// map's aliases and reveal flags, on the continued game's data.
#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1/cindrelspire.h"
#include "m1/event_work.h"
#include "m1/field_event_check.h"
#include "m1/game_data.h"
#include "m1/player_info.h"
#include "m1/script_work.h"
#include "m1/trainer_flags.h"

using namespace QZ_NS;

namespace m1_trainer_flags_test {

class TrainerFlags : public m1test::FieldRunTest {
 protected:
  static void OnGame(const std::function<void(Field *, GameData *)> &check) {
    RunMainFrames(
        m1test::SavedGame(), [&](Field *field) { check(field, GSYS_GetGameData(Field_GetGameSystem(field))); },
        nullptr, nullptr, 1);
  }
};

// Script ids from 5000 are a pair's second actor; both ranges give the
// same trainer, whose flag is 1420 on.
TEST(TrainerIds, ScriptIdsNameTheirTrainer) {
  const struct {
    u32 script;
    u16 trainer;
    BOOL second;
  } cases[] = {{3000, 0, FALSE}, {3001, 1, FALSE}, {4999, 1999, FALSE}, {5000, 0, TRUE}, {5001, 1, TRUE}};
  for (const auto &c : cases) {
    EXPECT_EQ(GetNPCTrainerIDFromSCRID(c.script), c.trainer) << c.script;
    EXPECT_EQ(isTrainerScrIdDoublePair2(c.script), c.second) << c.script;
  }
  EXPECT_EQ(GetNormalSCRIDFromTrainerID(7), 3007u);
  EXPECT_EQ(GetPairMember2SCRIDFromTrainerID(7), 5007u);
}

TEST_F(TrainerFlags, BattleTypesFlagsAndSlots) {
  OnGame([](Field *field, GameData *gd) {
    EXPECT_EQ(getBattleType(m1kit::kKitSingleTrainer), 0u);
    EXPECT_EQ(getBattleType(m1kit::kKitPairTrainer), 1u);
    EXPECT_FALSE(isDoubleBattle(m1kit::kKitSingleTrainer));
    EXPECT_TRUE(isDoubleBattle(m1kit::kKitPairTrainer));
    EventWork *work = GameData_GetEventWork(gd);
    EventWork_FlagReset(work, 1420);
    setTrainerBattleFlag(work, 0);
    EXPECT_TRUE(EventWork_FlagGet(work, 1420)) << "trainer 0's flag";
    EXPECT_TRUE(TrainerFlagGet(work, 0));
    EXPECT_FALSE(TrainerFlagGet(work, 1));
    clearTrainerBattleFlag(work, 0);
    EXPECT_FALSE(EventWork_FlagGet(work, 1420));

    // A slot takes the sighting and drops an earlier approach; slot 2 is none.
    GSYS *gsys = Field_GetGameSystem(field);
    GameEvent *event = EventScriptCall_Create(gsys, 3616, nullptr, 4);
    TrainerSlot *slot = ScriptWork_GetTrainerState(EventScriptCall_GetWork(event), 1);
    ASSERT_NE(slot, nullptr);
    slot->approach = (TrainerEyeWork *)slot;
    const TrainerSightSetup setup{nullptr, 3, 2, 3005, 5, 2};
    SetupTrainerClashSlot(event, 1, &setup);
    SetupTrainerClashSlot(event, 2, &setup);
    EXPECT_EQ(slot->setup.distance, 3);
    EXPECT_EQ(slot->setup.direction, 2);
    EXPECT_EQ(slot->setup.scriptId, 3005u);
    EXPECT_EQ(slot->setup.trainerId, 5u);
    EXPECT_EQ(slot->setup.pairKind, 2);
    EXPECT_EQ(slot->approach, nullptr);
    EXPECT_EQ(ScriptWork_GetTrainerState(EventScriptCall_GetWork(event), 0)->setup.distance, 0) << "slot 0 untouched";
    EXPECT_EQ(ScriptWork_GetTrainerState(EventScriptCall_GetWork(event), 2), nullptr);
    GameEvent_Free(event);
  });
  RestoreMachine();
}

// The first of two matching rows wins; an unlisted zone has none. The
// pseudo-flags read the gift record and the survey; any other number, 0xF002
// included, is a plain event flag.
TEST_F(TrainerFlags, TownMapAliasesAndRevealFlags) {
  OnGame([](Field *, GameData *gd) {
    EXPECT_EQ(TownMap_GetAliasZone(m1kit::kKitAliasedZone), m1kit::kKitAliasZones[0]);
    EXPECT_EQ(TownMap_GetAliasZone(m1kit::kKitAliasZones[0]), 0xFFFF);
    EventWork *work = GameData_GetEventWork(gd);
    EXPECT_TRUE(TownMap_CheckFlag(gd, m1test::kSavedFlag));
    EventWork_FlagReset(work, m1test::kSavedFlag);
    EXPECT_FALSE(TownMap_CheckFlag(gd, m1test::kSavedFlag));
    EXPECT_EQ(TownMap_CheckFlag(gd, 0xF002), EventWork_FlagGet(work, 0xF002));
    EXPECT_FALSE(TownMap_CheckFlag(gd, 0xF000)) << "no gift recorded";
    auto *me = (PlayerInfo *)GetGameDataPlayerInfo(gd);
    CindrelspireSurvey *survey = getCindrelspire_SurveySaveBlkAddrress(GameData_GetSaveControl(gd));
    PlayerInfo_SetCountryAndProvince(me, 0, 0);
    survey->countryCount = 3;
    EXPECT_FALSE(TownMap_CheckFlag(gd, 0xF001)) << "the player has no country";
    PlayerInfo_SetCountryAndProvince(me, 5, 0);
    EXPECT_TRUE(TownMap_CheckFlag(gd, 0xF001));
    survey->countryCount = 1;
    Cindrelspire_MarkCountryMet(survey, 5);
    EXPECT_FALSE(TownMap_CheckFlag(gd, 0xF001)) << "only the player's own country";
  });
  RestoreMachine();
}

}  // namespace m1_trainer_flags_test
