// Breeding at the day care on a new game's save: the pair's compatibility,
// the egg chance once every 256 steps, the egg built from its parents, its
// cycles counted down in the party and its hatching.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "e/breeding.h"
#include "e/daycare.h"
#include "e/field_system.h"
#include "e/main.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/party_util.h"
#include "e/player_avatar.h"
#include "continued_field.h"
#include "e_test.h"
#include "e/game_stats.h"
#include "e/message_format.h"
#include "e/species_data.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/party.h"
#include "e/player_data.h"
#include "e/port.h"
#include "e/save_misc.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskel_moves.h"
#include "ekit.h"
#include "save_fixture.h"
#include "scene_scripts_seen.h"

using namespace QZ_NS;

namespace {

// Personalities whose low byte makes species A female or male.
constexpr u32 kFemale = 0x00001010, kMale = 0x000010F0;
// The two owners differ because compatibility depends on it: the table below scores one species at
// 50 under one trainer and 70 under two, and two species sharing a group at 20 and 50.
constexpr u32 kOt = 777, kOtherOt = 778;

// Works on the day care and party inside a new save, so what the engine writes is read back from
// the save itself. The field system is zeroed apart from its save pointer, which is all that the
// step handler is given here.
class Breeding : public etest::NewSaveTest {
 protected:
  // The base set-up comes first because it provides the save. Both day care slots, the egg data
  // and the party are then emptied, so step counts start at 0 and party indices follow the order
  // of adding.
  void SetUp() override {
    NewSaveTest::SetUp();
    etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive,
                            ekit::kMessageArchive, ekit::kEggMoveArchive});
    daycare_ = Save_Daycare_Get(save_);
    for (u32 slot = 0; slot < 2; slot++) DaycareVren_Init(Save_Daycare_GetVrenX(daycare_, slot));
    Save_Daycare_ResetEggStats(daycare_);
    party_ = SaveArray_Party_Get(save_);
    Party_InitWithMaxSize(party_, PARTY_MAX);
    fs_.saveData = save_;
  }
  // Overwrites the creature in a day care slot at level 10 with a fixed personality and owner. The
  // held item is always written, so leaving it out clears one from before. Only the creature is
  // replaced here, not the slot's step counter, and the returned pointer reaches into the save, so
  // later changes act on the parent itself.
  BoxVren *Put(u32 slot, u32 species, u32 personality, u32 ot = kOt, u32 held = 0) {
    BoxVren *b = DaycareVren_GetBoxVren(Save_Daycare_GetVrenX(daycare_, slot));
    CreateBoxVren(b, species, 10, 0, TRUE, personality, OT_ID_GIVEN, ot);
    SetBoxVrenData(b, VREN_HELD_ITEM, &held);
    return b;
  }
  // An egg keeps its remaining cycles in the friendship field, so `cycles` is written there and
  // ignored for a hatched creature. The result points at the last party member rather than at the
  // local, and so is the new one only while the party has room.
  Vren *AddToParty(u32 species, bool egg, u32 cycles = 0) {
    Vren v;
    CreateVren(&v, species, 5, 0, TRUE, kMale, OT_ID_GIVEN, kOt);
    const u32 e = egg;
    SetVrenData(&v, VREN_IS_EGG, &e);
    if (egg) SetVrenData(&v, VREN_FRIENDSHIP, &cycles);
    Party_AddVren(party_, &v);
    return Party_GetVrenByIndex(party_, Party_GetCount(party_) - 1);
  }
  // Counts the steps on which the handler reported an egg ready to hatch. A result of 0 thus means
  // that none of the `n` steps did, and Steps(1) == 1 pins the report to a single step.
  u32 Steps(u32 n) {
    u32 ready = 0;
    for (u32 i = 0; i < n; i++) ready += HandleDaycareStep(daycare_, party_, &fs_) ? 1 : 0;
    return ready;
  }
  Daycare *daycare_ = nullptr;
  Party *party_ = nullptr;
  FieldSystem fs_ = {};
};

// Each row fills both slots anew, so no score depends on the row before it. The breed-with-anyone
// species is tried in either slot, which shows that the order of the parents does not matter to
// it.
TEST_F(Breeding, ThePairsCompatibility) {
  const struct {
    const char *what;
    // Species, personality and owner of the first slot, then the same three for the second, then
    // the score expected.
    u32 a, pa, oa, b, pb, ob, score;
  } cases[] = {
      {"one species, one trainer", 1, kMale, kOt, 1, kFemale, kOt, 50},
      {"one species, two trainers", 1, kMale, kOt, 1, kFemale, kOtherOt, 70},
      {"two species sharing a group, one trainer", 1, kMale, kOt, 3, kFemale, kOt, 20},
      {"two species sharing a group, two trainers", 1, kMale, kOt, 3, kFemale, kOtherOt, 50},
      {"the same gender", 1, kMale, kOt, 1, kMale, kOtherOt, 0},
      {"a genderless one outside the groups", 1, kMale, kOt, 2, 0, kOtherOt, 0},
      {"the one that breeds with anyone, one trainer", 1, kMale, kOt, ekit::kBreedingDitto, 0, kOt, 20},
      {"the one that breeds with anyone, two trainers", ekit::kBreedingDitto, 0, kOt, 1, kMale, kOtherOt, 50},
      {"two that breed with anyone", ekit::kBreedingDitto, 0, kOt, ekit::kBreedingDitto, 0, kOtherOt, 0},
      {"one that breeds with nobody", ekit::kBreedingNever, kFemale, kOt, ekit::kBreedingDitto, 0, kOtherOt, 0},
  };
  for (const auto &c : cases) {
    Put(0, c.a, c.pa, c.oa);
    Put(1, c.b, c.pb, c.ob);
    EXPECT_EQ(Daycare_CompatibilityScore(daycare_), c.score) << c.what;
  }
  Put(0, 1, kMale, kOt);
  Put(1, 1, kFemale, kOtherOt);
  // This pair scored 70 in the table, and the answer for it is 0, so this number is a category and
  // not the score itself.
  EXPECT_EQ(Save_Daycare_CalcCompatibility(daycare_), 0u);
  EXPECT_EQ(Save_Daycare_GetState(daycare_), DAYCARE_STATE_TWO);
  DaycareVren_Init(Save_Daycare_GetVrenX(daycare_, 1));
  EXPECT_EQ(Save_Daycare_GetState(daycare_), DAYCARE_STATE_ONE);
  // A recorded egg personality takes precedence over the number of occupants: one creature is
  // still in the first slot, yet the state becomes egg waiting.
  Save_Daycare_SetEggPID(daycare_, 5);
  EXPECT_EQ(Save_Daycare_GetState(daycare_), DAYCARE_STATE_EGG_WAITING);
}

// Score 70 against r x 100 / 65535: the roll comes once in 256 steps.
TEST_F(Breeding, ThePairRollsForAnEggOnceEvery256Steps) {
  Put(0, 1, kMale, kOt);
  Put(1, 1, kFemale, kOtherOt);
  // Draws the number that the steps will draw, then puts the seed back, so the expectation follows
  // the generator whichever way the roll falls.
  SetLCRNGSeed(0);
  const u16 roll = LCRandom();
  // The division drops the fraction: a roll of 45874 gives 69 and makes an egg, while 45875 gives
  // 70 and does not, as the score must be strictly greater.
  const bool egg = 70 > (u32)roll * 100 / 0xFFFF;
  SetLCRNGSeed(0);
  // The slots count from 0, so the first roll falls when the counter reaches 255. An untouched
  // seed after 254 steps proves that nothing was drawn early.
  Steps(254);
  EXPECT_FALSE(Save_Daycare_HasEgg(daycare_));
  EXPECT_EQ(GetLCRNGSeed(), 0u) << "no roll before the 255th step";
  Steps(1);
  EXPECT_EQ(Save_Daycare_HasEgg(daycare_), egg);
  EXPECT_EQ(DaycareVren_GetSteps(Save_Daycare_GetVrenX(daycare_, 0)), 255u);
  EXPECT_NE(GetLCRNGSeed(), 0u) << "rolled once";

  // A pair of the same gender never makes one.
  Put(1, 1, kMale, kOtherOt);
  // Clears any egg the first half made, or the check below could see that one. Any 512 steps in a
  // row cover two roll points, so the pair is refused twice.
  Save_Daycare_ResetEggStats(daycare_);
  Steps(512);
  EXPECT_FALSE(Save_Daycare_HasEgg(daycare_));
}

TEST_F(Breeding, TheEggComesFromItsParentsAndHatchesAfterItsCycles) {
  BoxVren *father = Put(0, 1, kMale, kOt);
  BoxVren *mother = Put(1, 1, kFemale, kOtherOt, 289);  // the item passing attack
  // Moves 4 and 6 are in this species' egg list, which the next test reads as 4, 20000, 6. Move 1
  // is one the egg knows already and 9 is not in the list, so only 4 and 6 should pass, filling
  // the two slots left after its own 1 and 2.
  const u16 fatherMoves[4] = {4, 6, 1, 9};
  for (u32 i = 0; i < 4; i++) BoxVrenSetMoveInSlot(father, fatherMoves[i], i);
  BoxVrenSetMoveInSlot(mother, 1, 0);
  // The parents' attack values are far apart, so the egg's value tells which of them it came from.
  // The mother holds the item, so 31 is expected and not 0.
  const u32 motherAttack = 31, fatherAttack = 0;
  SetBoxVrenData(mother, VREN_HP_IV + 1, &motherAttack);
  SetBoxVrenData(father, VREN_HP_IV + 1, &fatherAttack);
  // Recording a personality is enough to make an egg wait, so the test needs no roll. The same
  // number must come out as the egg's personality.
  Save_Daycare_SetEggPID(daycare_, 0x12345678);
  // Added before the egg, so it takes index 0 and the egg index 1. It has to stay in the party for
  // the countdown below, which relies on its ability.
  AddToParty(ekit::kSpeciesC, false);  // its ability hatches eggs twice as fast
  GiveEggToPlayer(daycare_, party_, Save_PlayerData_GetProfile(save_));
  ASSERT_EQ(Party_GetCount(party_), 2u);
  // Handing the egg over clears the waiting one, so a further egg needs its personality set again.
  EXPECT_FALSE(Save_Daycare_HasEgg(daycare_));
  Vren *egg = Party_GetVrenByIndex(party_, 1);
  EXPECT_TRUE(GetVrenData(egg, VREN_IS_EGG, nullptr));
  EXPECT_EQ(GetVrenData(egg, BOX_VREN_SPECIES, nullptr), (u32)ekit::kSpeciesA);
  EXPECT_EQ(GetVrenData(egg, VREN_PERSONALITY, nullptr), 0x12345678u);
  EXPECT_EQ(GetVrenData(egg, VREN_FRIENDSHIP, nullptr), (u32)ekit::kSpeciesAHatchCycles);
  EXPECT_EQ(GetVrenData(egg, VREN_HP_IV + 1, nullptr), motherAttack) << "the holder's attack";
  std::vector<u32> moves;
  for (u32 i = 0; i < 4; i++) moves.push_back(GetVrenData(egg, VREN_MOVE1 + i, nullptr));
  EXPECT_EQ(moves, (std::vector<u32>{1, 2, 4, 6})) << "its own two, then the father's egg moves";
  // Nothing is ready while the egg still has cycles to count down.
  EXPECT_EQ(Party_GetVrenToHatch(party_), nullptr);

  // Three cycles less two a cycle: 1, then 0 (one left, less one), then ready.
  const u32 cycle = 255;
  EXPECT_EQ(Steps(cycle), 0u);
  EXPECT_EQ(GetVrenData(egg, VREN_FRIENDSHIP, nullptr), 1u);
  // Reaching 0 is not yet reported: the counter goes from 1 to 0 at the end of this cycle, and
  // only a cycle that ends with it already at 0 reports the egg.
  EXPECT_EQ(Steps(cycle), 0u);
  EXPECT_EQ(GetVrenData(egg, VREN_FRIENDSHIP, nullptr), 0u);
  // The last cycle is split into 254 steps and 1, so that a report on an earlier step would fail
  // here.
  EXPECT_EQ(Steps(cycle - 1), 0u);
  EXPECT_EQ(Steps(1), 1u) << "ready at the end of the next cycle";
  ASSERT_EQ(Party_GetVrenToHatch(party_), egg);

  // Hatching works in place, so `egg` stays valid. The friendship field stops being a cycle
  // counter and goes from 0 to 120, while the personality, the inherited attack and the moves are
  // kept.
  Vren_HatchFromEgg(egg, 0);
  EXPECT_FALSE(GetVrenData(egg, VREN_IS_EGG, nullptr));
  EXPECT_EQ(GetVrenData(egg, VREN_FRIENDSHIP, nullptr), 120u);
  EXPECT_EQ(GetVrenData(egg, VREN_LEVEL, nullptr), 1u);
  EXPECT_EQ(GetVrenData(egg, VREN_MOVE1 + 2, nullptr), 4u);
  EXPECT_EQ(GetVrenData(egg, VREN_HP_IV + 1, nullptr), motherAttack);
  EXPECT_EQ(GetVrenData(egg, VREN_PERSONALITY, nullptr), 0x12345678u);
  EXPECT_FALSE(GetVrenData(egg, VREN_DAMAGED, nullptr));
}

// The egg moves are read inside their member: at most sixteen, an entry
// of 20000 a move, a list without its end ending with the member.
TEST_F(Breeding, EggMovesStayInsideTheirListAndMember) {
  // The four lists cover an entry of 20000 in the middle, a full list of sixteen, a short list
  // that ends with its member, and an empty one.
  const struct {
    u16 species;
    std::vector<u16> moves;
  } cases[] = {
      {1, {4, 20000, 6}},
      {2, {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45}},
      {4, {9, 8}},
      {3, {}},
  };
  for (const auto &c : cases) {
    // The four spare entries let a count slightly over the limit show up as a failed comparison
    // instead of a write past the array.
    u16 moves[EGG_MOVES_MAX + 4] = {};
    const u32 n = LoadEggMoves(c.species, moves);
    EXPECT_EQ(std::vector<u16>(moves, moves + n), c.moves) << c.species;
  }
}

TEST_F(Breeding, TheMothersFamilyAndTheHeldItemDecideTheSpecies) {
  // With the species that breeds with anyone, the other is the mother.
  Put(0, ekit::kBreedingDitto, 0, kOt);
  // This creature is male and still counts as the mother, because its partner is the species that
  // breeds with anyone. The egg is therefore its species.
  Put(1, ekit::kSpeciesA, kMale, kOtherOt);
  Save_Daycare_SetEggPID(daycare_, 0x1000);
  GiveEggToPlayer(daycare_, party_, Save_PlayerData_GetProfile(save_));
  ASSERT_EQ(Party_GetCount(party_), 1u);
  EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(party_, 0), BOX_VREN_SPECIES, nullptr), (u32)ekit::kSpeciesA);

  // An egg of C is D without its item, C with it.
  Put(0, ekit::kSpeciesA, kMale, kOt);
  // The female C is the mother, so the egg follows her family. Each egg given is appended to the
  // party, which is why the three are read at indices 0, 1 and 2.
  Put(1, ekit::kSpeciesC, kFemale, kOtherOt);
  Save_Daycare_SetEggPID(daycare_, 0x1000);
  GiveEggToPlayer(daycare_, party_, Save_PlayerData_GetProfile(save_));
  EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(party_, 1), BOX_VREN_SPECIES, nullptr), (u32)ekit::kIncenseRow[2]);
  // Only the father is replaced, now holding the row's item. The mother stays as she was, so the
  // item alone turns the egg from the row's other species into C.
  Put(0, ekit::kSpeciesA, kMale, kOt, ekit::kIncenseRow[1]);
  Save_Daycare_SetEggPID(daycare_, 0x1000);
  GiveEggToPlayer(daycare_, party_, Save_PlayerData_GetProfile(save_));
  EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(party_, 2), BOX_VREN_SPECIES, nullptr), (u32)ekit::kSpeciesC);
}

TEST_F(Breeding, AGiftEggIsAnEggOfItsSpeciesAndPlace) {
  PlayerProfile *profile = Save_PlayerData_GetProfile(save_);
  // The place is 2000 plus the kind, so each round expects a different number and a constant could
  // not pass both. The owner is checked for kind 4 only.
  for (const u32 kind : {3u, 4u}) {
    Vren v;
    SetEggStats(&v, ekit::kSpeciesA, 2000 + kind, profile, kind, 7);
    EXPECT_TRUE(GetVrenData(&v, VREN_IS_EGG, nullptr));
    EXPECT_EQ(GetVrenData(&v, BOX_VREN_SPECIES, nullptr), (u32)ekit::kSpeciesA);
    EXPECT_EQ(GetVrenData(&v, VREN_FRIENDSHIP, nullptr), (u32)ekit::kSpeciesAHatchCycles);
    EXPECT_EQ(GetVrenData(&v, VREN_EGG_LOCATION2, nullptr), 2000 + kind);
    EXPECT_EQ(GetVrenData(&v, VREN_LEVEL, nullptr), 1u);
    if (kind == 4) {
      EXPECT_EQ(GetVrenData(&v, VREN_OT_ID, nullptr), PlayerProfile_GetTrainerID(profile));
    }
  }
}

// A deposit moves the party creature into the first free slot; its steps
// become experience and levels (with their moves) when it is withdrawn, and
// the other one moves up into the first slot.
TEST_F(Breeding, DepositsGrowByTheirStepsAndWithdrawalsCompactTheSlots) {
  Vren *lead = AddToParty(ekit::kSpeciesA, false);
  const u32 exp = 1000;  // level 10 of growth rate 0
  // Experience is written first because the level is worked out from it: 1000 raises the lead from
  // level 5 to 10.
  SetVrenData(lead, VREN_EXPERIENCE, &exp);
  CalcVrenLevelAndStats(lead);
  AddToParty(ekit::kSpeciesC, false);
  AddToParty(ekit::kSpeciesA, false);
  ASSERT_EQ(GetVrenData(lead, VREN_LEVEL, nullptr), 10u);
  const u32 before = GameStats_GetCapped(Save_GameStats_Get(save_), 41);
  Save_Daycare_PutVrenIn(party_, 0, daycare_, save_);
  EXPECT_EQ(Party_GetCount(party_), 2u);
  EXPECT_EQ(Save_Daycare_GetState(daycare_), DAYCARE_STATE_ONE);
  EXPECT_EQ(GameStats_GetCapped(Save_GameStats_Get(save_), 41), before + 1);
  // Index 0 again: the first deposit closed the gap in the party, so this is now C. One creature
  // stays behind in the party.
  Save_Daycare_PutVrenIn(party_, 0, daycare_, save_);
  EXPECT_EQ(Save_Daycare_GetState(daycare_), DAYCARE_STATE_TWO);

  // Each step is worth one point for both deposits: 1000 + 800 = 1800, which is level 12 and a
  // growth of 2 from level 10.
  Steps(800);  // 1800 experience: level 12
  DaycareVren *first = Save_Daycare_GetVrenX(daycare_, 0);
  EXPECT_EQ(DaycareVren_GetSteps(first), 800u);
  EXPECT_EQ(DaycareVren_CalcLevelGrowth(first), 2u);

  MessageFormat *mf = MessageFormat_New(0);
  ASSERT_NE(mf, nullptr);
  ASSERT_TRUE(Heap_Create(3, 4, 0x4000));  // the field map's, where the record is built
  EXPECT_EQ(Save_Daycare_RetrieveVren(party_, mf, daycare_, 0), (u16)ekit::kSpeciesA);
  MessageFormat_Delete(mf);
  Heap_Destroy(4);
  ASSERT_EQ(Party_GetCount(party_), 2u);
  // The withdrawn creature joins at the end, behind the one that stayed in the party.
  Vren *back = Party_GetVrenByIndex(party_, 1);
  EXPECT_EQ(GetVrenData(back, VREN_LEVEL, nullptr), 12u);
  EXPECT_EQ(GetVrenData(back, VREN_EXPERIENCE, nullptr), 1800u);
  std::vector<u32> moves;
  for (u32 i = 0; i < 4; i++) moves.push_back(GetVrenData(back, VREN_MOVE1 + i, nullptr));
  EXPECT_EQ(moves, (std::vector<u32>{1, 2, 6, 0})) << "level 12's move learnt on the way";
  // `first` points at the slot and not at a creature, so after the withdrawal it reads C. C's 800
  // steps must move with it, as they are not yet turned into experience.
  EXPECT_EQ(GetBoxVrenData(DaycareVren_GetBoxVren(first), BOX_VREN_SPECIES, nullptr), (u32)ekit::kSpeciesC)
      << "the other one moved up";
  EXPECT_EQ(DaycareVren_GetSteps(first), 800u);
  EXPECT_EQ(GetBoxVrenData(DaycareVren_GetBoxVren(Save_Daycare_GetVrenX(daycare_, 1)), BOX_VREN_SPECIES, nullptr), 0u);
}

// The gift egg's creature is known by its species, owner, language,
// edition and the personality the save recorded; a trade record the
// archive lacks names nobody.
TEST_F(Breeding, TheGiftEggsCreatureIsKnownByWhatTheSaveRecorded) {
  PlayerProfile *profile = Save_PlayerData_GetProfile(save_);
  Vren v;
  CreateVren(&v, 175, 5, 0, TRUE, 0x4321, OT_ID_GIVEN, PlayerProfile_GetTrainerID(profile));
  const u32 gender = PlayerProfile_GetTrainerGender(profile), language = 2, edition = gGameVersion;
  SetVrenData(&v, VREN_OT_GENDER, &gender);
  SetVrenData(&v, VREN_LANGUAGE, &language);
  SetVrenData(&v, VREN_GAME_VERSION, &edition);
  SaveMisc_SetVreipondPersonalityGender(Save_Misc_Get(save_), 0x4321, GetVrenData(&v, VREN_GENDER, nullptr));
  EXPECT_TRUE(VrenIsFromVreipondEgg(&v, save_));
  // A personality off by one is enough to reject the creature, though its species, owner, language
  // and edition still match.
  SaveMisc_SetVreipondPersonalityGender(Save_Misc_Get(save_), 0x4322, GetVrenData(&v, VREN_GENDER, nullptr));
  EXPECT_FALSE(VrenIsFromVreipondEgg(&v, save_));
  Vren other;
  CreateVren(&other, ekit::kSpeciesA, 5, 0, TRUE, 0x4321, OT_ID_GIVEN, PlayerProfile_GetTrainerID(profile));
  EXPECT_FALSE(VrenIsFromVreipondEgg(&other, save_));
  EXPECT_FALSE(VrenIsInGameTradeVosk(&v, 3));
}

// Through the game's loop on the continued map A: a creature left at the
// day care walks with the player, and the gift egg carried along is ready
// at the end of the first egg cycle, when the field's step checks start
// the hatching script, and hatches.
class BreedingOnTheField : public etest::ContinuedOnMapA {};

TEST_F(BreedingOnTheField, StepsCountForTheDaycareAndTheEggHatches) {
  constexpr u32 KEY_RIGHT = 0x10, KEY_LEFT = 0x20, KEY_UP = 0x40, KEY_DOWN = 0x80;
  constexpr u16 kHatchScript = 2021;
  SaveData *save = fs_->saveData;
  Party *party = SaveArray_Party_Get(save);
  Daycare *daycare = Save_Daycare_Get(save);
  // The party starts with two. Depositing the second leaves the lead to walk with and frees index
  // 1 for the egg.
  ASSERT_EQ(Party_GetCount(party), 2u);
  Save_Daycare_PutVrenIn(party, 1, daycare, save);
  ASSERT_EQ(Save_Daycare_GetState(daycare), DAYCARE_STATE_ONE);
  ASSERT_TRUE(GiveEgg(0, save, ekit::kSpeciesC, 0, 0, 0));  // no cycles to wait for
  ASSERT_EQ(Party_GetCount(party), 2u);
  Vren *egg = Party_GetVrenByIndex(party, 1);
  ASSERT_TRUE(GetVrenData(egg, VREN_IS_EGG, nullptr));

  MapObject *player = PlayerAvatar_GetMapObject(fs_->playerAvatar);
  u32 steps = 0, readyAt = 0;
  // Round and round a rectangle: turning back would walk into the lead
  // following behind.
  const struct {
    u32 key, steps;
  } legs[] = {{KEY_RIGHT, 6}, {KEY_UP, 4}, {KEY_LEFT, 6}, {KEY_DOWN, 4}};
  u32 leg = 0, inLeg = 0;
  const auto tile = [&] { return std::make_pair(MapObject_GetXCoord(player), MapObject_GetZCoord(player)); };
  auto last = tile();
  etest::SceneScriptsStarted().clear();
  // The frame limit ends the loop if the script never starts, and `readyAt` then stays 0 and fails
  // below. A lap is 20 tiles, so step 255 comes after 12 laps and 15 tiles, on the left-going leg.
  for (u32 frame = 0; frame < 6000 && !readyAt; frame++) {
    etest::Press(legs[leg].key);
    MainLoopPass();
    // A step is counted when the tile changes, since walking one tile can take several frames. It
    // is counted before the scripts are looked at, so a script started by this step is credited to
    // it.
    if (tile() != last) {
      last = tile();
      steps++;
      if (++inLeg == legs[leg].steps) inLeg = 0, leg = (leg + 1) % 4;
    }
    for (const auto &[script, object] : etest::SceneScriptsStarted())
      if (script == kHatchScript) readyAt = steps;
  }
  // The keys are released so that no further step is taken while the script's task runs out. The
  // day care's count must still be 255 afterwards.
  etest::Press(0);
  for (u32 i = 0; i < 100 && fs_->task; i++) MainLoopPass();
  ASSERT_EQ(fs_->task, nullptr);
  EXPECT_EQ(DaycareVren_GetSteps(Save_Daycare_GetVrenX(daycare, 0)), 255u);
  EXPECT_EQ(readyAt, 255u) << "at the end of the first cycle";
  EXPECT_EQ(std::count(etest::SceneScriptsStarted().begin(), etest::SceneScriptsStarted().end(),
                       std::pair<u16, MapObject *>{kHatchScript, nullptr}),
            1);
  // The script leaves the egg unhatched in the party here, so the test hatches it directly and
  // then checks that no other is ready.
  ASSERT_EQ(Party_GetVrenToHatch(party), egg);
  Vren_HatchFromEgg(egg, HEAP_FIELD);
  EXPECT_FALSE(GetVrenData(egg, VREN_IS_EGG, nullptr));
  EXPECT_EQ(GetVrenData(egg, BOX_VREN_SPECIES, nullptr), (u32)ekit::kSpeciesC);
  EXPECT_EQ(Party_GetVrenToHatch(party), nullptr);
}

} // namespace
