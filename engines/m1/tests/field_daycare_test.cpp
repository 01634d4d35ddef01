// The day care: the couple's egg chance, the growth a kept creature takes
// home, deposits and withdrawals over a day-care block, the seventeen-step
// egg check; and through the running game, the kit's saved couple leaving
// an egg on the seventeenth step that is handed over, and a withdrawal into
// a full party that changes nothing.
#include <cstring>
#include <functional>
#include <vector>

#include "creature_test.h"
#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1kit.h"
#include "m1/day_care.h"
#include "m1/event_work.h"
#include "m1/field_actor.h"
#include "m1/field_daycare.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/key.h"
#include "m1/main.h"
#include "m1/save_control.h"
#include "m1/save_data.h"
#include "m1/vsk.h"

using namespace QZ_NS;

namespace m1_field_daycare_test {

// When set, the day care's egg draw r(1600) on a step that checks gives it.
u32 gEggDraw = 0xFFFFFFFFu;

// Pins the generator so that its next r(1600) is `draw`.
void PinEggDraw(u32 draw) {
  for (u64 i = 1;; i++) {
    MATHRandContext32 c = sWork->lc;
    c.x = i * 0x9E3779B97F4A7C15ull;
    const u64 seed = c.x;
    if (MATH_Rand32(&c, DAYCARE_EGG_DRAW) == draw) {
      sWork->lc.x = seed;
      return;
    }
  }
}

}  // namespace m1_field_daycare_test

extern "C" BOOL __real__ZN3kmv14DayCare_UpdateEPNS_7DayCareE(DayCare *);
extern "C" BOOL __wrap__ZN3kmv14DayCare_UpdateEPNS_7DayCareE(DayCare *care) {
  if (care && care->stepAccumulator > 255 && m1_field_daycare_test::gEggDraw != 0xFFFFFFFFu)
    m1_field_daycare_test::PinEggDraw(m1_field_daycare_test::gEggDraw);
  return __real__ZN3kmv14DayCare_UpdateEPNS_7DayCareE(care);
}

namespace m1_field_daycare_test {

class DayCareTest : public m1test::CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    std::memset(block_, 0, sizeof block_);
    care_ = DayCare_Create(0, nullptr, (DayCareSave *)block_);
  }
  void TearDown() override {
    DayCare_Free(care_);
    CreatureTest::TearDown();
  }
  static PartyVsk Female(u32 species, u32 level = 5) { return Make(species, level, 0x10); }
  static PartyVsk Male(u32 species, u32 level = 5) { return Make(species, level, 0xF0); }
  static std::vector<u32> Moves(PartyVsk *r) {
    std::vector<u32> m;
    for (u32 s = 0; s < 4; s++) m.push_back(Get(r, 54 + s));
    return m;
  }
  void Keep(PartyVsk a, PartyVsk b) {
    setEggArea(block_);
    DayCareSave_AddVsk(block_, 0, &a);
    DayCareSave_AddVsk(block_, 1, &b);
  }
  alignas(4) u8 block_[DAY_CARE_SIZE];
  DayCare *care_ = nullptr;
};

// Genders must differ and a group be shared, unless one is the partner of
// every group (and only one); a group that never breeds stops all; then
// species and trainer of origin give the chance.
TEST_F(DayCareTest, TheEggChanceFollowsGroupsGendersSpeciesAndTrainers) {
  struct Case {
    const char *what;
    PartyVsk a, b;
    bool otherTrainer;
    u32 chance;
  } cases[] = {
      {"29 and 32, one trainer", Female(29), Male(32), false, 20},
      {"29 and 32, two trainers", Female(29), Male(32), true, 50},
      {"species 1 twice, one trainer", Female(1), Male(1), false, 50},
      {"species 1 twice, two trainers", Female(1), Male(1), true, 70},
      {"1 and 2 share group 5", Female(1), Male(2), false, 20},
      {"2 and 29 share none", Male(2), Female(29), false, 0},
      {"two of one gender", Female(29), Female(1), true, 0},
      {"a genderless one", Female(1), Make(3, 5), true, 0},
      {"132 with the genderless 3, one trainer", Make(132, 5), Make(3, 5), false, 20},
      {"132 with the genderless 3, two trainers", Make(132, 5), Make(3, 5), true, 50},
      {"132 twice", Make(132, 5), Make(132, 5), true, 0},
      {"292 never breeds", Make(292, 5), Make(132, 5), true, 0},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.otherTrainer) Set(&c.b, 7, 0x00090009);
    Keep(c.a, c.b);
    EXPECT_EQ(DayCare_CalcEggSpawnChance(care_), c.chance);
  }
  setEggArea(block_);
  PartyVsk one = Female(1);
  DayCareSave_AddVsk(block_, 0, &one);
  EXPECT_EQ(DayCare_CalcEggSpawnChance(care_), 0u) << "one creature";
}

// Experience stops at level 100's; every move of the levels gained is
// learnt in learnset order, each one past four pushing out the first.
TEST_F(DayCareTest, GrowthCapsAtLevelHundredAndTeachesTheLevelsMoves) {
  PartyVsk old = Make(1, 99);
  DayCare_CommitVskGrowth(&old, 1000000);
  EXPECT_EQ(Get(&old, 158), 100u);
  EXPECT_EQ(Get(&old, 8), QVL_UtilGetVskLvExp(1, 0, 100));
  // Species 1 learns 3 at 5, 4 at 10, 5 at 15 and 6 at 20.
  PartyVsk young = Make(1, 4);
  ASSERT_EQ(Moves(&young), (std::vector<u32>{1, 2, 0, 0}));
  DayCare_CommitVskGrowth(&young, 16 * 16 * 16 - 4 * 4 * 4);
  EXPECT_EQ(Get(&young, 158), 16u);
  EXPECT_EQ(Moves(&young), (std::vector<u32>{2, 3, 4, 5}));
  PartyVsk full = Make(1, 4);
  VoskParty_SetMove(&full, 3, 2);
  VoskParty_SetMove(&full, 7, 3);
  DayCare_CommitVskGrowth(&full, 6 * 6 * 6 - 4 * 4 * 4);
  EXPECT_EQ(Moves(&full), (std::vector<u32>{1, 2, 3, 7})) << "a known move is not taught again";
}

// Deposits fill the slots in turn and heal; a third changes nothing. A
// withdrawal commits the steps, and the creature behind moves to slot 0;
// into a full party nothing moves.
TEST_F(DayCareTest, DepositsAndWithdrawalsKeepTheSlotsInOrder) {
  VoskParty party;
  VoskParty_InitCore(&party, PARTY_SLOTS);
  for (u32 species : {1u, 29u, 32u}) {
    PartyVsk c = Make(species, 10);
    VoskParty_SetParam(&c, 160, 1);
    VoskParty_AddVsk(&party, &c);
  }
  DayCare_AddVsk(care_, &party, 0);
  DayCare_AddVsk(care_, &party, 0);
  DayCare_AddVsk(care_, &party, 0);
  ASSERT_EQ(DayCare_GetVskCount(care_), 2u);
  EXPECT_EQ(VoskParty_GetVskCount(&party), 1);
  EXPECT_EQ(Get(DayCare_GetVsk(care_, 0), 5), 1u);
  EXPECT_EQ(Get(DayCare_GetVsk(care_, 1), 5), 29u);
  EXPECT_EQ(Get(DayCare_GetVsk(care_, 0), 160), Get(DayCare_GetVsk(care_, 0), 161)) << "healed";
  EXPECT_EQ(DayCare_CalcNewLevel(care_, 0), 10u);
  DayCareSave_UpdateStepCount(block_, 12 * 12 * 12 - 1000);
  EXPECT_EQ(DayCare_CalcNewLevel(care_, 0), 12u);
  EXPECT_EQ(DayCare_CalcLevelGain(care_, 0), 2u);
  EXPECT_EQ(DayCare_CalcWithdrawCost(care_, 0), 300u);

  VoskParty full;
  VoskParty_InitCore(&full, PARTY_SLOTS);
  PartyVsk filler = Make(2, 5);
  for (u32 i = 0; i < PARTY_SLOTS; i++) VoskParty_AddVsk(&full, &filler);
  u8 before[DAY_CARE_SIZE];
  std::memcpy(before, block_, sizeof before);
  DayCare_RemoveVsk(care_, 0, &full);
  EXPECT_EQ(std::memcmp(before, block_, sizeof before), 0) << "the full party's withdrawal changed the day care";
  EXPECT_EQ(VoskParty_GetVskCount(&full), (s32)PARTY_SLOTS);

  DayCare_RemoveVsk(care_, 0, &party);
  ASSERT_EQ(VoskParty_GetVskCount(&party), 2);
  EXPECT_EQ(Get(VoskParty_GetVsk(&party, 1), 158), 12u);
  EXPECT_EQ(DayCare_GetVskCount(care_), 1u);
  EXPECT_EQ(DayCareSave_GetVskStatus(block_, 0), 1u);
  EXPECT_EQ(Get(DayCare_GetVsk(care_, 0), 5), 29u) << "the other creature moved to slot 0";
  EXPECT_EQ(DayCare_CalcNewLevel(care_, 1), 1u) << "an empty slot";
  DayCare_RemoveVsk(care_, 1, &party);
  EXPECT_EQ(VoskParty_GetVskCount(&party), 2) << "an empty slot gives nothing";
}

// The egg check runs on the seventeenth step and every seventeenth after,
// drawing only then; a draw below the chance leaves the egg ready, and
// refusing it clears it.
TEST_F(DayCareTest, TheEggCheckRunsEverySeventeenthStep) {
  PartyVsk b = Male(32);
  Set(&b, 7, 0x00090009);
  Keep(Female(29), b);  // chance 50
  for (u32 draw : {50u, 49u}) {
    SCOPED_TRACE(draw);
    for (u32 step = 1; step <= 16; step++) {
      const u64 lc = sWork->lc.x;
      EXPECT_FALSE(DayCare_Update(care_)) << step;
      EXPECT_EQ(sWork->lc.x, lc) << "drew on step " << step;
    }
    PinEggDraw(draw);
    EXPECT_EQ(DayCare_Update(care_), draw < 50 ? TRUE : FALSE);
    EXPECT_EQ(DayCare_CheckSpawnFlag(care_), draw < 50 ? 1u : 0u);
  }
  EXPECT_EQ(DayCareSave_GetVskStepCounter(block_, 0), 34u);
  DayCare_CheckResetSeed(care_);
  EXPECT_EQ(DayCare_CheckSpawnFlag(care_), 0u);
  VoskParty party;
  VoskParty_InitCore(&party, PARTY_SLOTS);
  DayCare_Breed(care_, &party);
  EXPECT_EQ(VoskParty_GetVskCount(&party), 0) << "no egg was ready";
}

// Through the running game: the kit's saved couple (chance 50) in the
// day care, the player walking zone A's open ground.
class DayCareRun : public m1test::FieldRunTest {
 protected:
  void TearDown() override {
    gEggDraw = 0xFFFFFFFFu;
    FieldRunTest::TearDown();
  }
  // The saved game with the kit's day care, `members` in the party, the
  // player on (22, 24) facing east.
  static std::vector<romfix::Bytes> SavedWithDayCare(u32 members) {
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    save[50] = m1kit::KitSavedDayCare();
    romfix::Bytes &party = save[26];
    m1test::SavePut32(party, 4, members);
    for (u32 i = 0; i < members; i++) {
      const romfix::Bytes r = m1kit::KitPartyVsk(2, 5, 7, 0x100 + i, 1, 0);
      std::copy(r.begin(), r.end(), party.begin() + 8 + PARTYVSK_SIZE * i);
      party[8 + PARTYVSK_SIZE * PARTY_SLOTS] |= (u8)(1u << i);
    }
    romfix::Bytes &player = save[28];
    m1test::SavePut32(player, m1test::kSavedPlayerMirror + 4, (22 << 16) + 0x8000);
    m1test::SavePut32(player, m1test::kSavedPlayerMirror + 12, (24 << 16) + 0x8000);
    m1test::SavePut16(player, m1test::kSavedPlayerMirror + 24, 0xC000);
    return save;
  }
  static VoskParty *PartyOf(Field *field) { return (VoskParty *)GameData_GetParty(field->gameData); }
  static u16 EggWork(Field *field) {
    return *EventWork_GetWkPtr(GameData_GetEventWork(field->gameData), DAYCARE_EGG_WORK);
  }
};

// Seventeen steps after the map came up the couple's draw finds the egg
// (below 50) or not; with room in the party the keeper hears of it, and
// the egg, handed over as the keeper's script does, joins the party; a
// full party leaves it waiting.
TEST_F(DayCareRun, TheSeventeenthStepFindsTheEggThatIsHandedOver) {
  struct Case {
    u32 members, draw;
    bool egg;
    u16 work;
  } cases[] = {{0, 49, true, 1}, {0, 50, false, 0}, {PARTY_SLOTS, 0, true, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.members * 100 + c.draw);
    gEggDraw = c.draw;
    u32 steps = 0, flagAt16 = 9, flag = 9, count = 0, eggFlag = 0, species = 0, place = 0, left = 9;
    u16 work = 9, workAfter = 9;
    bool east = true;
    RunMainFrames(
        SavedWithDayCare(c.members), [](Field *) {}, nullptr,
        [&](Field *field, int) {
          DayCare *care = Field_GetDayCare(field);
          if (steps >= 17 || !care) return;
          steps = DayCareSave_GetVskStepCounter(care->save, 0) - m1kit::kDayCareSteps;
          const s32 gx = GetGPosX(FieldPlayer_GetActor(Field_GetPlayer(field)));
          if (gx >= 24) east = false;
          if (gx <= 20) east = true;
          if (steps == 16) flagAt16 = DayCare_CheckSpawnFlag(care);
          if (steps < 17) return;
          flag = DayCare_CheckSpawnFlag(care);
          work = EggWork(field);
          VoskParty *party = PartyOf(field);
          DayCare_Breed(care, party);
          count = (u32)VoskParty_GetVskCount(party);
          PartyVsk *last = VoskParty_GetVsk(party, (s32)count - 1);
          eggFlag = VoskParty_GetParam(last, 76, nullptr);
          species = VoskParty_GetParam(last, 5, nullptr);
          place = VoskParty_GetParam(last, 149, nullptr);
          left = DayCare_CheckSpawnFlag(care);
          workAfter = EggWork(field);
        },
        400, [&](int) { return steps >= 17 ? 0u : east ? (u32)PAD_KEY_RIGHT : (u32)PAD_KEY_LEFT; });
    RestoreMachine();
    ASSERT_EQ(steps, 17u) << "the player didn't walk seventeen steps";
    EXPECT_EQ(flagAt16, 0u) << "no check before the seventeenth step";
    EXPECT_EQ(flag, c.egg ? 1u : 0u);
    EXPECT_EQ(work, c.work);
    if (c.egg && c.members < PARTY_SLOTS) {
      EXPECT_EQ(count, 1u);
      EXPECT_EQ(eggFlag, 1u);
      EXPECT_TRUE(species == 29 || species == 32) << species;
      EXPECT_EQ(place, (u32)DAYCARE_EGG_MET_LOCATION);
      EXPECT_EQ(left, 0u);
      EXPECT_EQ(workAfter, 0u);
    } else {
      EXPECT_EQ(count, c.members) << "nothing joined the party";
      EXPECT_EQ(left, flag) << "the egg stays as it was";
    }
  }
}

// The continued game's day care is the card's block: the saved couple with
// its steps. A withdrawal, as the keeper's script makes it, takes the first
// home grown by its steps and moves the second to slot 0, and the next save
// carries the block so; into a full party it changes nothing.
TEST_F(DayCareRun, AWithdrawalIntoAFullPartyChangesNothing) {
  for (u32 members : {5u, (u32)PARTY_SLOTS}) {
    SCOPED_TRACE(members);
    u32 kept = 0, steps = 0, count = 0, first = 0, level = 0, saved = SAVE_STEP_DONE + 1;
    bool onCard = false;
    std::vector<u8> before, after;
    RunMainFrames(
        SavedWithDayCare(members),
        [&](Field *field) {
          DayCare *care = Field_GetDayCare(field);
          steps = DayCareSave_GetVskStepCounter(care->save, 1);
          before.assign((u8 *)care->save, (u8 *)care->save + DAY_CARE_SIZE);
          DayCare_RemoveVsk(care, 0, PartyOf(field));
          after.assign((u8 *)care->save, (u8 *)care->save + DAY_CARE_SIZE);
          kept = DayCare_GetVskCount(care);
          first = VoskParty_GetParam(DayCare_GetVsk(care, 0), 5, nullptr);
          VoskParty *party = PartyOf(field);
          count = (u32)VoskParty_GetVskCount(party);
          level = VoskParty_GetParam(VoskParty_GetVsk(party, (s32)count - 1), 158, nullptr);
          SaveControl *sc = SaveControl_GetInstance();
          SaveControl_StartSave(sc);
          saved = 0;
          for (int i = 0; i < 4000 && saved < SAVE_STEP_DONE; i++) saved = SaveControl_ContinueSave(sc);
          std::vector<u8> card(DAY_CARE_SIZE);
          for (u32 copy = 0; copy < 2; copy++)
            onCard = onCard || (SaveControl_ReadBlockFromCard(sc, 50, copy, card.data(), DAY_CARE_SIZE) &&
                                std::memcmp(card.data(), care->save, DAY_CARE_SIZE) == 0);
        },
        nullptr, nullptr, 1);
    RestoreMachine();
    EXPECT_EQ(steps, m1kit::kDayCareSteps);
    EXPECT_EQ(saved, (u32)SAVE_STEP_DONE);
    EXPECT_TRUE(onCard) << "the saved day-care block is not the field's";
    if (members == PARTY_SLOTS) {
      EXPECT_EQ(after, before);
      EXPECT_EQ(kept, 2u);
      EXPECT_EQ(count, members);
    } else {
      EXPECT_EQ(kept, 1u);
      EXPECT_EQ(first, 32u);
      EXPECT_EQ(count, 6u);
      EXPECT_EQ(level, 12u) << "level 10 and 1000 steps: 2000 points";
    }
  }
}

}  // namespace m1_field_daycare_test
