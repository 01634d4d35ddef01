// The wild encounters on the kit's continued game, the player on map A's
// grass: each step's decision and creature worked from the generator, the
// rate's rules, the repel, the level roll and the letter forms, and tables
// from the ROM that no battle could hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e/battle_setup.h"
#include "e/encounter.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/game_stats.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/map_events.h"
#include "e/script.h"
#include "e/vars_flags.h"
#include "e/services.h"
#include "e/math_util.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/voskel_create.h"
#include "e/voskzuv.h"
#include "e/battle_setup_make.h"
#include "e/terrain_collision.h"
#include "e/roamers.h"
#include "e/safari_decoration.h"
#include "e/voskel.h"
#include "e/wild_encounter.h"
#include "continued_field.h"
#include "encounter_table.h"

using namespace QZ_NS;

namespace {

// The engine's generator, worked here: the draws a decision takes.
struct Draws {
  // The whole 32-bit state, wrapping on overflow, while a draw gives out just its upper half. From
  // seed 1 the state becomes 1103539936 and the draw is 16838, or 38 out of 100.
  u32 state;
  u16 Next() {
    state = state * 1103515245u + 24691u;
    return (u16)(state >> 16);
  }
};

// Each case edits table_, writes it out with Load, seeds the engine's generator and compares the
// outcome with the same draws worked in Draws. A model must take its draws in the engine's order
// and number, or every later value shifts.
class WildEncounters : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    // A fatal failure inside the helper returns only from the helper, so the wrapper is needed to
    // stop the set-up here too.
    ASSERT_NO_FATAL_FAILURE(lead_ = ContinueOnGrassWithAPlainLead());
    ASSERT_NE(lead_, nullptr);
    fs_ = sFieldSysPtr;
    // The three land lists are alike, so it does not matter which one the engine reads. Species
    // repeat every three slots but levels run from 3 to 14 without repeating, so the level alone
    // tells which slot was picked.
    for (u32 i = 0; i < 12; i++) {
      table_.land[0][i] = table_.land[1][i] = table_.land[2][i] = (u16)(ekit::kSpeciesA + i % 3);
      table_.landLevels[i] = (u8)(3 + i);
    }
    table_.rates[0] = 40;
    // The kit's saved roamers stay off these steps.
    RoamerSave *roamers = Save_Roamers_Get(fs_->saveData);
    for (u32 i = 0; i < ROAMER_SLOTS; i++) SetRoamerData(Roamers_GetRoamVrenStats(roamers, i), ROAMER_ACTIVE, 0);
    // A flute or a repel left in the save would change the rate or turn creatures away, and the
    // worked draws would no longer match.
    RoamerSave_SetFlute(roamers, 0);
    *RoamerSave_GetRepelAddr(roamers) = 0;
  }
  // Changes to table_ reach the engine only through here: the table is written into each wild
  // archive, then the map's events are set up again to read it. A case that edits the table later
  // has to call this again.
  void Load() {
    for (u32 archive : ekit::kWildArchives)
      ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(archive), romfix::Varc({ekit::EncounterTableBytes(table_)})));
    Field_InitMapEvents(fs_, ekit::kMapA);
  }
  // The land slot a draw of r picks.
  static u32 LandSlot(u32 r) {
    // Upper bounds, each one excluded: 19 gives slot 0, 20 gives slot 1, 98 gives slot 10 and 99
    // gives slot 11. r must be below 100, or the search runs off the end.
    static const u32 kBounds[] = {20, 40, 50, 60, 70, 80, 85, 90, 94, 98, 99, 100};
    u32 slot = 0;
    while (r >= kBounds[slot]) slot++;
    return slot;
  }
  // The battle a step started: its wild creature, then the battle run out.
  bool StartedBattleAgainst(u32 *species, u32 *level) {
    // False means that no encounter task is current, that the wild party is empty, or that the
    // battle is still going after 300 passes. The creature is read before the passes, while the
    // encounter's task is still there to reach it through.
    if (!fs_->task || fs_->task->func != Task_WildEncounter) return false;
    auto *e = static_cast<WildEncounter *>(TaskManager_GetEnvironment(fs_->task));
    Vren *wild = Party_GetVrenByIndex(e->setup->party[1], 0);
    if (!wild) return false;
    *species = GetVrenData(wild, BOX_VREN_SPECIES, nullptr);
    *level = GetVrenData(wild, VREN_LEVEL, nullptr);
    for (u32 i = 0; i < 300 && fs_->task; i++) MainLoopPass();
    return !fs_->task;
  }
  FieldSystem *fs_ = nullptr;
  Vren *lead_ = nullptr;
  ekit::EncounterTable table_;
};

TEST_F(WildEncounters, EachStepsDecisionAndCreatureFollowTheGenerator) {
  ASSERT_NO_FATAL_FAILURE(Load());
  u32 met = 0;
  for (u32 seed = 1; seed <= 40; seed++) {
    SCOPED_TRACE(seed);
    // Steps 1-3 after a battle never meet anything, and draw nothing.
    fs_->encounterStepCount = 3;
    // An unchanged seed afterwards proves that no draw was taken, which the FALSE result alone
    // would not show.
    SetLCRNGSeed(seed);
    EXPECT_FALSE(FieldSystem_PerformLandOrSurfEncounterCheck(fs_));
    EXPECT_EQ(GetLCRNGSeed(), seed);
    fs_->encounterStepCount = 4;
    fs_->turnCounter = 0;
    Draws d{seed};
    // Walking on plain grass: a threshold of 20, then the rate of 40.
    const bool passes = d.Next() % 100 < 20 && d.Next() % 100 < 40;
    // The && above matters: the rate's draw is taken only when the first one passes, and the
    // slot's only when both do. Seed 1 draws 38, which is not under 20, so that decision ends
    // after one draw.
    const u32 slot = passes ? LandSlot(d.Next() % 100) : 0;
    // The engine starts again from the seed the model used, so both work through the same
    // sequence.
    SetLCRNGSeed(seed);
    const BOOL started = FieldSystem_PerformLandOrSurfEncounterCheck(fs_);
    ASSERT_EQ(started == TRUE, passes);
    if (!passes) continue;
    met++;
    EXPECT_EQ(fs_->encounterStepCount, 0);
    u32 species = 0, level = 0;
    // This also runs the battle to its end, so that no task is left on the field when the next
    // seed is tried.
    ASSERT_TRUE(StartedBattleAgainst(&species, &level));
    EXPECT_EQ(species, table_.land[0][slot]);
    EXPECT_EQ(level, table_.landLevels[slot]);
  }
  // Without a single meeting the species and level checks above would have passed by never
  // running.
  EXPECT_GT(met, 0u);
}

TEST_F(WildEncounters, TheRepelKeepsWeakerCreaturesAway) {
  // The repel measures against the first living party member, so the level is read from the save
  // rather than fixed here.
  const u32 repelLevel = GetVrenData(GetFirstAliveVrenInParty_CrashIfNone(SaveArray_Party_Get(fs_->saveData)), VREN_LEVEL, nullptr);
  ASSERT_GT(repelLevel, 1u);
  table_.rates[0] = 100;
  *RoamerSave_GetRepelAddr(Save_Roamers_Get(fs_->saveData)) = 30;
  // The two sides of the limit: one level below meets nothing in 30 seeds, the lead's own level is
  // still met. All slots share the level, so the slot drawn makes no difference.
  for (u32 level : {repelLevel - 1, repelLevel}) {
    SCOPED_TRACE(level);
    for (u8 &l : table_.landLevels) l = (u8)level;
    ASSERT_NO_FATAL_FAILURE(Load());
    u32 battles = 0;
    for (u32 seed = 1; seed <= 30; seed++) {
      // Well past the first three steps, which would refuse an encounter whatever the repel did.
      fs_->encounterStepCount = 10;
      SetLCRNGSeed(seed);
      if (!FieldSystem_PerformLandOrSurfEncounterCheck(fs_)) continue;
      battles++;
      u32 species = 0, met = 0;
      ASSERT_TRUE(StartedBattleAgainst(&species, &met));
      EXPECT_EQ(met, repelLevel) << "only the repel's level and above";
    }
    EXPECT_EQ(battles > 0, level == repelLevel);
  }
}

TEST_F(WildEncounters, SlotsTheRomNamesThatNoBattleHoldsAreNeverMet) {
  // Each case has one thing wrong: a species of 0, 494 or 0xFFFF at a good level, or species 1 at
  // level 0 or 101, just outside 1 to 100.
  const struct {
    u16 species;
    u8 level;
  } cases[] = {{0, 5}, {494, 5}, {0xFFFF, 5}, {1, 0}, {1, 101}};
  // A rate of 100 passes each rate draw, so a seed that gets that far is stopped by the slot's
  // contents and not by chance.
  table_.rates[0] = 100;
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.species << " " << (int)c.level);
    for (u32 i = 0; i < 12; i++) table_.land[0][i] = table_.land[1][i] = table_.land[2][i] = c.species;
    for (u8 &l : table_.landLevels) l = c.level;
    ASSERT_NO_FATAL_FAILURE(Load());
    testing::internal::CaptureStderr();
    u32 battles = 0;
    for (u32 seed = 1; seed <= 20; seed++) {
      fs_->encounterStepCount = 10;
      SetLCRNGSeed(seed);
      battles += FieldSystem_PerformLandOrSurfEncounterCheck(fs_) ? 1 : 0;
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(battles, 0u);
    EXPECT_EQ(fs_->task, nullptr) << "no battle, never an empty one";
    // The message names the species even where the level is at fault, so the last two cases look
    // for species 1.
    EXPECT_NE(err.find("the encounter table's chosen slot names species " + std::to_string(c.species)), std::string::npos)
        << err;
  }
}

TEST_F(WildEncounters, TheLeadAndTheFluteSetTheRate) {
  EncounterGenState s = {};
  const struct {
    bool fishing, egg;
    u8 ability, rate;
    u32 weather;
    u8 expected;
  } cases[] = {
      {false, false, 71, 90, 0, 100}, {false, false, 35, 30, 0, 60},  {false, true, 71, 200, 0, 200},
      {false, false, 81, 30, 5, 15},  {false, false, 81, 30, 4, 30},  {false, false, 95, 31, 0, 15},
      {true, false, 60, 40, 0, 80},   {true, false, 71, 40, 0, 40},   {false, false, 60, 40, 0, 40},
  };
  for (const auto &c : cases) {
    s.leadIsEgg = c.egg, s.leadAbility = c.egg ? 123 : c.ability;
    // Doubling stops at 100 (ability 71 takes 90 to 100, not 180) and halving rounds down (95
    // takes 31 to 15). Ability 81 halves in weather 5 but not in 4, and 60 doubles only when
    // fishing. An egg in the lead changes nothing, so even a rate of 200 stays uncapped.
    EXPECT_EQ(ApplyAbilityEffectToEncounterRate(c.fishing, c.rate, &s, c.weather), c.expected)
        << (int)c.ability << " " << (int)c.rate;
  }
  RoamerSave *roamers = Save_Roamers_Get(fs_->saveData);
  // Flute 1 halves the rate and flute 2 adds half: 30 becomes 15 or 45.
  for (const auto &[flute, expected] : {std::pair<u8, u8>{0, 30}, {1, 15}, {2, 45}}) {
    RoamerSave_SetFlute(roamers, flute);
    u8 rate = 30;
    ApplyFluteEffectToEncounterRate(fs_, &rate);
    EXPECT_EQ(rate, expected) << (int)flute;
  }
  const u32 item = 224;
  SetVrenData(lead_, VREN_HELD_ITEM, &item);
  u8 rate = 30;
  ApplyLeadVrenHeldItemEffectToEncounterRate(lead_, &rate);
  EXPECT_EQ(rate, 20);
  // The boost starts at the second turn and stays at 60 from the fourth up to the counter's
  // largest value.
  for (const auto &[turns, boost] : {std::pair<u16, u8>{1, 0}, {2, 30}, {3, 40}, {4, 60}, {65535, 60}})
    EXPECT_EQ(getStepCountEncounterRateBoost(turns), boost) << turns;
  // The values sit on the edges of the steps: 99 is the last without a boost, while 199 and 249
  // still belong to the lower step.
  for (const auto &[friendship, boost] : {std::pair<u32, u8>{99, 0}, {100, 20}, {199, 30}, {249, 40}, {255, 50}})
    EXPECT_EQ(getFriendshipBoostToFishingBiteRate(friendship), boost) << friendship;
}

TEST_F(WildEncounters, TheLevelRollDrawsOverTheWholeSpan) {
  EncounterGenState s = {};
  const struct {
    u16 a, b;
    u8 ability;
  } cases[] = {{10, 40, 0}, {40, 10, 72}, {0, 255, 0}, {7, 7, 55}};
  for (const auto &c : cases) {
    s.leadAbility = c.ability;
    // The two levels may come in either order, so the cases give them both ways round and the
    // model sorts them first.
    const EncounterSlot slot = {1, c.b, c.a};
    const u32 low = std::min(c.a, c.b), high = std::max(c.a, c.b);
    for (u32 seed = 1; seed <= 16; seed++) {
      Draws d{seed};
      // Both ends count. From seed 1, 10 to 40 gives 16838 % 31 = 5, so level 15. The span of 0 to
      // 255 is 256, which would wrap to 0 in a byte, and 7 to 7 still uses up its draw.
      const u32 offset = d.Next() % (high - low + 1);
      const bool steered = c.ability == 72 || c.ability == 55;
      // Abilities 72 and 55 take a second draw, and an odd one gives the highest level. For other
      // abilities the && keeps that draw from being taken.
      const u32 expected = steered && d.Next() % 2 != 0 ? high : low + offset;
      SetLCRNGSeed(seed);
      EXPECT_EQ(EncounterSlot_WildVrenLevelRoll(&slot, &s), expected) << c.a << "-" << c.b << " seed " << seed;
    }
  }
}

TEST_F(WildEncounters, LetterFormsComeFromTheUnlockedGroups) {
  EncounterGenState s = {};
  s.index = Save_Voskzuv_Get(fs_->saveData);
  EXPECT_EQ(EncounterGen_ChooseMufirkForm(&s), 0) << "no group unlocked: the first form";
  EXPECT_FALSE(EncounterGen_CanGenerateMufirkEncounter(&s));
  // Group 1 alone is unlocked, which limits the forms to 17 through 21.
  s.puzzleFlags[1] = 1;
  EXPECT_TRUE(EncounterGen_CanGenerateMufirkEncounter(&s));
  for (u32 seed = 1; seed <= 10; seed++) {
    SetLCRNGSeed(seed);
    const u8 form = EncounterGen_ChooseMufirkForm(&s);
    EXPECT_GE(form, 17);
    EXPECT_LE(form, 21);
  }
  // Group 1's flag is still set here, so forms 26 and 27 show that the special chamber goes before
  // the unlocked groups.
  s.specialChamber = 1;
  for (u32 seed = 1; seed <= 10; seed++) {
    SetLCRNGSeed(seed);
    const u8 form = EncounterGen_ChooseMufirkForm(&s);
    EXPECT_TRUE(form == 26 || form == 27) << (int)form;
  }
}

} // namespace

namespace {

TEST_F(WildEncounters, AScriptsCreatureIsShinyWhenAsked) {
  for (u32 shiny : {0u, 1u}) {
    BattleSetup *setup = BattleSetup_New(HEAP_FIELD, 0);
    SetLCRNGSeed(77);
    FieldSystem_GenerateSingleWildVoskel(fs_, ekit::kSpeciesB, 9, shiny, setup);
    Vren *wild = Party_GetVrenByIndex(setup->party[1], 0);
    ASSERT_NE(wild, nullptr);
    EXPECT_EQ(GetVrenData(wild, BOX_VREN_SPECIES, nullptr), ekit::kSpeciesB);
    EXPECT_EQ(GetVrenData(wild, VREN_LEVEL, nullptr), 9u);
    EXPECT_EQ(GetVrenData(wild, VREN_OT_ID, nullptr),
              PlayerProfile_GetTrainerID(Save_PlayerData_GetProfile(fs_->saveData)));
    // Only the asked-for case is checked, since a creature nobody asked to be shiny may still be
    // so by chance.
    EXPECT_TRUE(!shiny || VrenIsShiny(wild));
    BattleSetup_Delete(setup);
  }
}

} // namespace

namespace {

TEST(SafariAreas, TilesFallIntoTheSixAreasFromTheOrigin) {
  const struct {
    s32 x, z;
    u32 area;
  } cases[] = {{32, 32, 0}, {63, 63, 0}, {64, 32, 1}, {96, 40, 2}, {32, 64, 3}, {127, 95, 5},
               {31, 32, 0}, {0, 0, 0},   {128, 32, 3}, {32, 96, 0}};
  // Areas are 32 tiles square, three to a row, from (32, 32): (127, 95) is column 2, row 1, so 1 *
  // 3 + 2 = 5. A result outside 0 to 5 becomes 0, as for (32, 96), which works out at 6. The
  // column is not limited by itself, so (128, 32) gives column 3 and area 3.
  for (const auto &c : cases) EXPECT_EQ(SafariZone_AreaIndexAt(c.x, c.z), c.area) << c.x << "," << c.z;
  EXPECT_TRUE(SafariZone_IsDecorationMap(357));
  EXPECT_FALSE(SafariZone_IsDecorationMap(356));
}

} // namespace

namespace {

// A rod's bite, a rock and a tree: one draw for the bite (none for the
// tree), the kind's slot roll, then the level across the slot's two levels.
TEST_F(WildEncounters, RodsRocksAndTreesDrawTheirSlotAndLevel) {
  // Rod slot i runs from level 10 + i to 20 + i, so its range moves with the slot and the level
  // depends on the right slot being drawn first.
  for (auto &rod : table_.rods)
    for (u32 i = 0; i < 5; i++) rod[i] = {(u8)(10 + i), (u8)(20 + i), (u16)(ekit::kSpeciesA + i % 3)};
  for (u32 i = 0; i < 2; i++) table_.rock[i] = {6, 9, (u16)(ekit::kSpeciesB + i)};
  table_.rates[4] = 50;  // the good rod
  table_.rates[2] = 100;
  ASSERT_NO_FATAL_FAILURE(Load());
  // One draw over the span with both ends counted, in whichever order the two levels are given.
  auto levelOf = [](Draws &d, u32 a, u32 b) { return std::min(a, b) + d.Next() % (std::max(a, b) - std::min(a, b) + 1); };
  for (u32 seed = 1; seed <= 12; seed++) {
    SCOPED_TRACE(seed);
    Draws d{seed};
    const bool bites = d.Next() % 100 < 50;
    u32 slot = 0;
    if (bites) {
      const u32 r = d.Next() % 100;
      // The rod's five slots weigh 40, 30, 15, 10 and 5 in 100. Seed 1 first draws 38, a bite at
      // the rate of 50, and goes on to this roll; seed 2 draws 76 and stops there.
      slot = r < 40 ? 0 : r < 70 ? 1 : r < 85 ? 2 : r < 95 ? 3 : 4;
    }
    const u32 level = bites ? levelOf(d, 10 + slot, 20 + slot) : 0;
    SetLCRNGSeed(seed);
    BattleSetup *setup = nullptr;
    EXPECT_EQ(FieldSystem_PerformFishEncounterCheck(fs_, ROD_GOOD, &setup) == TRUE, bites);
    if (bites) {
      ASSERT_NE(setup, nullptr);
      EXPECT_EQ(setup->fishing, 1u);
      Vren *wild = Party_GetVrenByIndex(setup->party[1], 0);
      ASSERT_NE(wild, nullptr);
      EXPECT_EQ(GetVrenData(wild, BOX_VREN_SPECIES, nullptr), ekit::kSpeciesA + slot % 3);
      EXPECT_EQ(GetVrenData(wild, VREN_LEVEL, nullptr), level);
    }
    // Without a bite the pointer is still null. A set-up that was made belongs to the caller, who
    // deletes it.
    if (setup) BattleSetup_Delete(setup);

    Draws r{seed};
    r.Next();  // the rock's rate of 100 always passes
    // The rock has two slots, drawn 80 and 20 times in 100, both with levels 6 to 9, so the
    // species is what tells them apart.
    const u32 rockSlot = r.Next() % 100 < 80 ? 0 : 1;
    const u32 rockLevel = levelOf(r, 6, 9);
    SetLCRNGSeed(seed);
    setup = nullptr;
    ASSERT_TRUE(FieldSystem_PerformRockSmashEncounterCheck(fs_, &setup));
    Vren *rock = Party_GetVrenByIndex(setup->party[1], 0);
    EXPECT_EQ(GetVrenData(rock, BOX_VREN_SPECIES, nullptr), ekit::kSpeciesB + rockSlot);
    EXPECT_EQ(GetVrenData(rock, VREN_LEVEL, nullptr), rockLevel);
    BattleSetup_Delete(setup);
  }
  // The old and super rods' rates are 0 here, a fourth rod is none: no
  // bite, no set-up, no draw.
  for (u32 rod : {0u, 2u, 3u}) {
    // The seed is read back below to show that a rod without a rate takes no draw at all.
    SetLCRNGSeed(5);
    BattleSetup *setup = nullptr;
    EXPECT_FALSE(FieldSystem_PerformFishEncounterCheck(fs_, rod, &setup)) << rod;
    EXPECT_EQ(setup, nullptr);
    EXPECT_EQ(GetLCRNGSeed(), 5u);
  }
  // A tree's six entries, the first drawn half of the time.
  const HeadbuttSlot tree[6] = {{ekit::kSpeciesC, 7, 7}, {ekit::kSpeciesA, 8, 8}, {ekit::kSpeciesA, 8, 8},
                                {ekit::kSpeciesA, 8, 8}, {ekit::kSpeciesA, 8, 8}, {ekit::kSpeciesA, 8, 8}};
  for (u32 seed = 1; seed <= 8; seed++) {
    Draws d{seed};
    // Seed 1 draws 38 and takes the first entry; seed 2 draws 76 and takes one of the others.
    // Those five are alike, so the case need not know which.
    const bool first = d.Next() % 100 < 50;
    SetLCRNGSeed(seed);
    BattleSetup *setup = nullptr;
    ASSERT_TRUE(FieldSystem_PerformHeadbuttEncounterCheck(fs_, &setup, tree));
    EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(setup->party[1], 0), BOX_VREN_SPECIES, nullptr),
              first ? ekit::kSpeciesC : ekit::kSpeciesA);
    BattleSetup_Delete(setup);
  }
}

// Sweet scent forces the battle where the tile has encounters; where the
// table holds nothing a battle can have, no battle starts and the task
// goes on.
TEST_F(WildEncounters, SweetScentForcesABattleButNeverAnEmptyOne) {
  table_.rates[0] = 1;
  ASSERT_NO_FATAL_FAILURE(Load());
  // Static because the task functions are plain function pointers, and a lambda that captures
  // cannot become one. It keeps its value between runs of the case, hence the reset below.
  static bool sRan;
  sRan = false;
  TaskManager *task = FieldSystem_CreateTask(fs_, [](TaskManager *) -> BOOL {
    sRan = true;
    return TRUE;
  }, nullptr);
  ASSERT_NE(task, nullptr);
  SetLCRNGSeed(3);
  EXPECT_TRUE(FieldSystem_PerformSweetScentEncounterCheck(fs_, task));
  // The encounter takes over the caller's own task instead of starting beside it, which is why
  // sRan is still false once the battle has run out.
  EXPECT_EQ(task->func, Task_WildEncounter) << "the rate of 1 does not matter";
  u32 species = 0, level = 0;
  EXPECT_TRUE(StartedBattleAgainst(&species, &level));
  EXPECT_FALSE(sRan);

  // Species 0 in all the slots leaves nothing that a battle could hold.
  for (auto &period : table_.land)
    for (u16 &s : period) s = 0;
  ASSERT_NO_FATAL_FAILURE(Load());
  task = FieldSystem_CreateTask(fs_, [](TaskManager *) -> BOOL {
    sRan = true;
    return TRUE;
  }, nullptr);
  testing::internal::CaptureStderr();
  // The result is TRUE here as well, so it does not tell whether a battle began; the task's
  // function does.
  EXPECT_TRUE(FieldSystem_PerformSweetScentEncounterCheck(fs_, task));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("sweet scent found no wild creature to meet here; no battle"), std::string::npos) << err;
  EXPECT_NE(task->func, Task_WildEncounter);
  // The task kept its own function, so one pass runs it, and its TRUE ends it.
  MainLoopPass();
  EXPECT_TRUE(sRan);
  EXPECT_EQ(fs_->task, nullptr);

  // Tiles without encounters refuse it, and the ruins' maps want a solved
  // puzzle.
  EXPECT_FALSE(FieldSystem_CanGenerateStepEncounter(fs_, 0));
  EXPECT_TRUE(FieldSystem_CanGenerateStepEncounter(fs_, 2));
  const s32 map = fs_->location->mapId;
  for (s32 ruins : {315, 490, 491, 492}) {
    fs_->location->mapId = ruins;
    EXPECT_FALSE(FieldSystem_CanGenerateStepEncounter(fs_, 2)) << ruins;
  }
  // One solved puzzle is enough. The loop has left the map at 492, so that is the ruin checked
  // here.
  Save_VarsFlags_SetFlipriPuzzleFlag(Save_VarsFlags_Get(fs_->saveData), 2);
  EXPECT_TRUE(FieldSystem_CanGenerateStepEncounter(fs_, 2));
  fs_->location->mapId = map;
}

// Turning back the way one came counts; a turn aside does not.
TEST_F(WildEncounters, TheTurnCounterCountsReversals) {
  // The facing before each step is what counts, even after a turn aside: north after east adds
  // nothing, but south after north is a reversal and makes 3. Facing south again leaves it at 3.
  const struct {
    s32 facing;
    u16 turns;
  } steps[] = {{DIR_EAST, 0}, {DIR_WEST, 1}, {DIR_EAST, 2}, {DIR_NORTH, 2}, {DIR_SOUTH, 3}, {DIR_SOUTH, 3}};
  fs_->turnCounter = 0;
  fs_->lastFacing = DIR_EAST;
  for (const auto &s : steps) {
    PlayerAvatar_SetFacingDirection(fs_->playerAvatar, s.facing);
    FieldSystem_UpdateTurnFrameCounter(fs_);
    EXPECT_EQ(fs_->turnCounter, s.turns) << s.facing;
  }
}

} // namespace

namespace {

// The running field: stepping back onto the grass, each step a check, until
// the real encounter check starts a battle; it is fought and the field comes
// back with its result. A poisoned lead keeps meeting creatures while every
// fourth step costs it HP.
TEST_F(WildEncounters, StepsOntoTheGrassMeetACreatureAndAPoisonedLeadToo) {
  ASSERT_NO_FATAL_FAILURE(Load());
  for (const bool poisoned : {false, true}) {
    SCOPED_TRACE(poisoned);
    // Status, HP, the poison step counter and the battle count are set afresh for both runs,
    // because the second goes on in the same field after the first one's battle.
    const u32 status = poisoned ? (u32)STATUS_POISON : 0u, hp = 20;
    SetVrenData(lead_, VREN_STATUS, &status);
    SetVrenData(lead_, VREN_HP, &hp);
    *LocalFieldData_GetPoisonStepCounter(Save_LocalFieldData_Get(fs_->saveData)) = 0;
    GameStats *stats = Save_GameStats_Get(fs_->saveData);
    GameStats_SetCapped(stats, 8, 0);
    SetLCRNGSeed(11);
    u32 steps = 0, species = 0, level = 0;
    bool met = false;
    for (u32 tries = 0; tries < 150 && !met; tries++) {
      // Round a square back onto the grass, so the walking companion stays
      // behind.
      const struct {
        u16 key;
        s32 x, z;
      } legs[4] = {{PAD_KEY_UP, ekit::kGrassX, ekit::kFeatureRowZ - 1},
                   {PAD_KEY_LEFT, ekit::kGrassX - 1, ekit::kFeatureRowZ - 1},
                   {PAD_KEY_DOWN, ekit::kGrassX - 1, ekit::kFeatureRowZ},
                   {PAD_KEY_RIGHT, ekit::kGrassX, ekit::kFeatureRowZ}};
      for (const auto &leg : legs) {
        const auto at = [&] {
          return std::make_pair(PlayerAvatar_GetXCoord(fs_->playerAvatar), PlayerAvatar_GetZCoord(fs_->playerAvatar));
        };
        const auto before = at();
        etest::Press(leg.key);
        // The key is held until the position changes, then released so that just one tile is
        // walked. A task that starts first ends the wait.
        for (u32 i = 0; i < 40 && at() == before && !fs_->task; i++) MainLoopPass();
        etest::Press(0);
        if (fs_->task) break;
        // A step takes 8 frames; its end checks for a creature.
        for (u32 i = 0; i < 16 && !fs_->task; i++) MainLoopPass();
        ASSERT_EQ(at(), std::make_pair(leg.x, leg.z));
        // Counts the finished steps, the one that met the creature included, as the HP check needs
        // it. With 10 steps, poison takes 10 / 4 = 2 and the battle 3, leaving 15 of 20 HP.
        steps++;
        if (fs_->task) break;
      }
      // The step's battle opens in a sub-task of the wild encounter's.
      TaskManager *t = fs_->task;
      while (t && t->func != Task_WildEncounter) t = t->parent;
      // Null when no task is running or when the one running is not an encounter's; then the round
      // ends without a battle and the field must be idle before the next.
      if (t) {
        Vren *wild = Party_GetVrenByIndex(static_cast<WildEncounter *>(t->env)->setup->party[1], 0);
        species = GetVrenData(wild, BOX_VREN_SPECIES, nullptr), level = GetVrenData(wild, VREN_LEVEL, nullptr);
        for (u32 i = 0; i < 300 && fs_->task; i++) MainLoopPass();
        ASSERT_EQ(fs_->task, nullptr) << "the battle ran out";
        met = true;
      }
      if (!met) {
        ASSERT_TRUE(etest::UntilFieldIdle(60));
      }
    }
    ASSERT_TRUE(met) << "no battle in 150 returns to the grass";
    EXPECT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), ekit::kGrassX) << "met on the grass";
    EXPECT_GE(species, (u32)ekit::kSpeciesA);
    EXPECT_LE(species, (u32)ekit::kSpeciesC);
    // The table's land levels run from 3 to 3 + 11 = 14, so a level outside them did not come from
    // these slots.
    EXPECT_GE(level, 3u);
    EXPECT_LE(level, 14u);
    EXPECT_EQ(GameStats_GetCapped(stats, 8), 1u);
    EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_));
    // The field cases' battle costs the lead 3 HP, written back.
    EXPECT_EQ(GetVrenData(lead_, VREN_HP, nullptr), hp - 3 - (poisoned ? steps / 4 : 0)) << steps << " steps";
  }
}

} // namespace
