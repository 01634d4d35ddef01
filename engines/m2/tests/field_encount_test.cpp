// The encounter system on a small floor: the terrain kind of a tile, the
// step counter and rate through a rate configuration, the lead's modifiers
// in the manager and the rate, the level repel, the random check, the
// active check, the state taken after a battle and the wild set-up.
#include <cstring>

#include "field_floor_fixture.h"
#include "host/asset.h"
#include "m2/btl_setup.h"
#include "m2/encount.h"
#include "m2/encount_save.h"
#include "m2/event_work.h"
#include "m2/field_encount.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/map_tile.h"
#include "m2/pass_power.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/vsk.h"

namespace field_encount_test {

using namespace QZ_NS;

// An attribute holds the tile flags in its upper 16 bits and the terrain class in the lower 16,
// here class 4.
constexpr u32 kGrass = (TILE_FLAG_ENCOUNTER | TILE_FLAG_GRASS) << 16 | 4;  // single-battle tall grass
// Class 6 carries no grass flag here; the class is what sets it apart from kGrass, whose kind is 0
// while this one's is 1.
constexpr u32 kDarkGrass = TILE_FLAG_ENCOUNTER << 16 | 6;
constexpr u32 kWater = (TILE_FLAG_ENCOUNTER | TILE_FLAG_WATER) << 16 | 61;
constexpr u32 kSand = TILE_FLAG_ENCOUNTER << 16 | 11;
// No flags and class 0, so a step call finds no encounter kind here and gets 255.
constexpr u32 kPlain = 0;

// Builds an encounter system of its own on the base fixture's field, with a cleared table and a
// known rate configuration, so the expected numbers don't hang on the zone's data.
class Encounters : public m2test::FloorField {
 protected:
  void SetUp() override {
    FloorField::SetUp();
    PassPower_Init();
    PlayerState_SetZoneID(GameData_GetPlayerState(gd_), 0);  // a zone with an encounter id
    sys_ptr_ = EncSys_Create(field_);
    // Hooked into the field as well, so that code which goes through the field finds the same
    // system.
    field_->encount = sys_ptr_;
    // Clears what the create call put in the table; the cases then depend on the values set here.
    std::memset(sys_ptr_->table, 0, sizeof(EncountTable));
    sys_ptr_->table->setting = ENC_TABLE_VALID;
    // Table bytes count configurations from 1, so 1 means configs_[0] and 12 means configs_[11].
    sys_ptr_->table->kinds[ENC_TYPE_GRASS] = 1;
    u32 size = 0;
    configs_ = (EncountRateConfig *)PORT_AssetTestFind("KXCO", "field_encount_ENCOUNT_RATE_CONFIGS", &size);
    // Twelve configurations of four bytes each; another size would mean that the array no longer
    // has the layout the cases index.
    ASSERT_EQ(size, 48u);
    // The rate rises by 10 and stops at 25. The two 2s are the grace steps and the number of steps
    // for each rise.
    configs_[0] = {10, 2, 25, 2};
    state_ = GameData_GetEncountState(gd_);
  }
  void TearDown() override {
    // Freed and unhooked before the base fixture goes, so the field holds no pointer to a freed
    // system while it is taken down.
    EncSys_Free(sys_ptr_);
    field_->encount = nullptr;
    FloorField::TearDown();
  }
  // A party member of the species at the level, with the ability, item and
  // egg flag given.
  void AddMember(u32 species, u32 level, u32 ability, u32 item = 0, bool egg = false) {
    PartyVsk c;
    VoskParty_CreateVsk(&c, (u16)species, (u16)level, 1234, VSK_IVS_RANDOM, VSK_PID_RANDOM);
    // Parameters go by number and are passed by address: 10 is the ability, 6 the held item and 76
    // the egg mark.
    VoskParty_SetParam(&c, 10, &ability);
    VoskParty_SetParam(&c, 6, &item);
    const u32 isEgg = egg ? 1 : 0;
    VoskParty_SetParam(&c, 76, &isEgg);
    VoskParty_AddVsk(GameData_GetParty(gd_), &c);
  }
  // A full step: the first flag says that a step was taken. The terrain case passes the two flags
  // the other way round to look at the tile without counting.
  void Step() { EncSys_Update(sys_ptr_, TRUE, FALSE); }
  EncSys *sys_ptr_ = nullptr;
  EncountRateConfig *configs_ = nullptr;
  EncountState *state_ = nullptr;
};

TEST_F(Encounters, TheTerrainKindOfATileByItsFlagsClassAndCallKind) {
  // Call kind 1 is a phenomenon and gives 2 on land or 4 on water, with or without the encounter
  // flag. TILE_NONE wins over the call kind and stays 255. For the step call the flag is needed,
  // so water without it gives 255.
  const struct {
    u32 attribute, callKind, kind;
  } cases[] = {
      {TILE_NONE, 0, 255},
      {TILE_NONE, 1, 255},
      {TILE_FLAG_ENCOUNTER << 16 | 255, 0, 255},  // no valid class
      {kPlain, 0, 255},
      {kGrass, 0, 0},
      {kGrass, 2, 0},
      {kDarkGrass, 0, 1},
      {TILE_FLAG_ENCOUNTER << 16 | 9, 0, 1},  // really tall double grass
      {kWater, 0, 3},
      {kGrass, 1, 2},
      {kDarkGrass, 1, 2},
      {kWater, 1, 4},
      {kPlain, 1, 2},                     // a phenomenon needs no encounter tile
      {TILE_FLAG_WATER << 16 | 61, 1, 4},
      {TILE_FLAG_WATER << 16 | 61, 0, 255},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FieldEncount_DecideTypeByTerrain(c.attribute, c.callKind), c.kind)
        << std::hex << c.attribute << " call " << c.callKind;
}

// Configuration 1 here: grace 2, +10 every second step, at most 25.
TEST_F(Encounters, StepsCountAfterTheFirstAndTheRateRisesPastTheGraceSteps) {
  Floor(kGrass);
  // The stored terrain differs from the floor, so the first step also passes through the reset for
  // a new terrain before it counts as step 1.
  EncountState_SetTerrain(state_, kPlain);
  // Steps 1 and 2 are grace and leave progress at 0. Step 3 makes it 1; step 4 would make it 2, so
  // it goes back to 0 and the rate rises from 1 to 11. Step 6 gives 21, and step 8 would give 31
  // but is held at 25.
  const struct {
    u32 steps, progress, rate;
  } want[] = {{1, 0, 1}, {2, 0, 1}, {3, 1, 1}, {4, 0, 11}, {5, 1, 11}, {6, 0, 21}, {7, 1, 21}, {8, 0, 25}, {9, 1, 25}};
  for (const auto &w : want) {
    Step();
    EXPECT_EQ(state_->steps, w.steps);
    EXPECT_EQ(state_->progress, w.progress) << "step " << w.steps;
    EXPECT_EQ(state_->rate, w.rate) << "step " << w.steps;
    EXPECT_EQ(state_->started, 1);
  }
  // The count stops at 40960, and the rate with it.
  state_->steps = ENC_STEPS_MAX - 1;
  state_->rate = 11;
  state_->progress = 1;
  Step();
  EXPECT_EQ(state_->steps, (u32)ENC_STEPS_MAX);
  EXPECT_EQ(state_->rate, 21);
  Step();
  Step();
  EXPECT_EQ(state_->steps, (u32)ENC_STEPS_MAX);
  // 21 is still below the cap of 25, so it is the step limit that holds the rate here.
  EXPECT_EQ(state_->rate, 21);
  EXPECT_EQ(state_->progress, 0);
}

TEST_F(Encounters, ANewTerrainResetsTheStateOnlyWhenItsEncounterKindChanges) {
  // What counts is the encounter kind and battle terrain, not the raw attribute. For the same
  // class with other flags even the stored value stays as it was, while class 4 to 5 stores the
  // new tile but keeps the counters.
  const struct {
    const char *what;
    u32 from, to;
    bool reset;
    u32 stored;
  } cases[] = {
      {"out of the grass", kGrass, kPlain, true, kPlain},
      {"into the grass", kPlain, kGrass, true, kGrass},
      {"the same class, other flags", kGrass, TILE_FLAG_ENCOUNTER << 16 | 4, false, kGrass},
      {"grass to grass of the same battle terrain", kGrass, TILE_FLAG_ENCOUNTER << 16 | 5, false,
       TILE_FLAG_ENCOUNTER << 16 | 5},
      {"grass to sand", kGrass, kSand, true, kSand},
      {"plain ground of another class", kPlain, 11, false, 11},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EncountState_SetTerrain(state_, c.from);
    // Values that differ from a fresh state, so a reset can be told from a state that was kept.
    state_->steps = 7;
    state_->rate = 15;
    state_->started = 1;
    Floor(c.to);
    EncSys_Update(sys_ptr_, FALSE, TRUE);  // a height-only move: the terrain without a step
    EXPECT_EQ(state_->terrain, c.stored);
    EXPECT_EQ(state_->started, c.reset ? 0 : 1);
    // Kept, a started state goes on counting on grass; reset, it waits for a step.
    const u32 kind = FieldEncount_DecideTypeByTerrain(c.stored, 0);
    // From 7 steps: class 5 grass is kept and has kind 0, so it counts on to 8. Class 11 without
    // the encounter flag is kept too, but its kind is 255, so it stays at 7. Plain ground to grass
    // resets to 0 and doesn't count in the same call.
    EXPECT_EQ(state_->steps, c.reset ? 0u : kind == 0 ? 8u : 7u);
  }
}

TEST_F(Encounters, NoTableOrNoValidMarkMakesTheSystemInactive) {
  EXPECT_TRUE(EncSys_IsActive(sys_ptr_, 1));
  Floor(kGrass);
  // The table is still there but no longer carries the valid mark, which must be enough to switch
  // the system off.
  sys_ptr_->table->setting = 0x05;
  // On this grass floor an active system would have counted the step.
  Step();
  EXPECT_EQ(state_->steps, 0u) << "an inactive system counts nothing";
  EXPECT_FALSE(EncSys_IsActive(sys_ptr_, 1));
  EXPECT_FALSE(EncSys_IsActive(nullptr, 1));
}

TEST_F(Encounters, TheRandomCheckWaitsOutTheGraceStepsAndDrawsUnderTheRate) {
  // The grace value is 2, so step 2 is refused even at rate 100, and step 3 is the first that may
  // meet.
  state_->steps = 2;
  EXPECT_FALSE(EncSys_CheckRNGEncounter(sys_ptr_, state_, 100, ENC_TYPE_GRASS)) << "still in the grace steps";
  state_->steps = 3;
  int met = 0;
  for (int i = 0; i < 200; i++) met += EncSys_CheckRNGEncounter(sys_ptr_, state_, 250, ENC_TYPE_GRASS);
  EXPECT_EQ(met, 200) << "a rate of 100 or more always meets";
  met = 0;
  for (int i = 0; i < 1000; i++) met += EncSys_CheckRNGEncounter(sys_ptr_, state_, 0, ENC_TYPE_GRASS);
  // If one draw in 100 is a 0, about 10 of the 1000 tries meet. The bounds are wide because the
  // draws are random.
  EXPECT_GT(met, 0) << "a draw of 0 meets even at rate 0";
  EXPECT_LT(met, 40);
  EXPECT_FALSE(EncSys_CheckRNGEncounter(sys_ptr_, state_, 100, ENC_TYPE_FISHING)) << "no configuration";
  // A table byte outside 1-12 takes configuration 1.
  sys_ptr_->table->kinds[ENC_TYPE_WATER] = 13;
  EXPECT_EQ(EncSys_GetEncountRateConfig(sys_ptr_, ENC_TYPE_WATER), &configs_[0]);
  sys_ptr_->table->kinds[ENC_TYPE_WATER] = 12;
  EXPECT_EQ(EncSys_GetEncountRateConfig(sys_ptr_, ENC_TYPE_WATER), &configs_[11]);
}

TEST_F(Encounters, TheLeadsAbilityItemAndTheWeatherSetTheRate) {
  // Doubling stops at 100, so 70 gives 100 and not 140. Halving rounds down, 31 to 15. The item
  // takes two thirds of the base rate, also rounded down: 30 and 31 both give 20. It replaces the
  // ability's change, or 30 with doubling would end at 40.
  const struct {
    const char *what;
    u32 ability, item, kind, weather, base, rate;
  } cases[] = {
      {"no modifier", 3, 0, ENC_TYPE_GRASS, 0, 30, 30},
      {"doubled", 35, 0, ENC_TYPE_GRASS, 0, 30, 60},
      {"doubled, capped", 71, 0, ENC_TYPE_GRASS, 0, 70, 100},
      {"halved", 1, 0, ENC_TYPE_GRASS, 0, 31, 15},
      {"halved in weather 3", 8, 0, ENC_TYPE_GRASS, 3, 30, 15},
      {"not halved in clear weather", 8, 0, ENC_TYPE_GRASS, 0, 30, 30},
      {"halved in weather 4", 81, 0, ENC_TYPE_GRASS, 4, 30, 15},
      {"the item from the base rate, over the ability", 35, 224, ENC_TYPE_GRASS, 0, 30, 20},
      {"the other item", 1, 320, ENC_TYPE_GRASS, 0, 31, 20},
      {"fishing doubled", 21, 0, ENC_TYPE_FISHING, 0, 30, 60},
      {"fishing doubled, capped", 60, 0, ENC_TYPE_FISHING, 0, 60, 100},
      {"fishing ignores the rest", 35, 224, ENC_TYPE_FISHING_SPECIAL, 0, 30, 30},
      {"ability 21 off the water", 21, 0, ENC_TYPE_GRASS, 0, 30, 30},
  };
  AddMember(1, 10, 0);
  PartyVsk *lead = VoskParty_GetVsk(GameData_GetParty(gd_), 0);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    VoskParty_SetParam(lead, 10, &c.ability);
    VoskParty_SetParam(lead, 6, &c.item);
    EncountManager m;
    // Built anew for each row, because the weather is passed here; the rate call has no argument
    // for it.
    CreateEncountManager(&m, gd_, c.kind, 0, c.weather);
    EXPECT_EQ(m.leadAbility, c.ability);
    EXPECT_EQ(FieldEncount_CalcEncountRate(&m, gd_, c.base), c.rate);
  }
}

TEST_F(Encounters, AnEggLeadGivesNoModifiersButTheRepelLevelComesFromTheFirstFighter) {
  // Ability 35 doubles the rate and item 224 lowers it, as the case above shows, so an egg whose
  // modifiers counted would not leave the 30 below unchanged.
  AddMember(1, 40, 35, 224, true);
  AddMember(2, 17, 1);
  // The repel flag needs repel steps left in the save.
  EncountSave_SetRepelSteps(SaveControl_GetEncountSave(GameData_GetSaveControl(gd_)), 50);
  EncountManager m;
  CreateEncountManager(&m, gd_, ENC_TYPE_GRASS, 0, 0);
  EXPECT_EQ(m.leadEgg, 1);
  // Unsigned values, so the sum is 0 just when all three are 0.
  EXPECT_EQ(m.leadAbility + m.leadItem + m.leadSpecies, 0);
  EXPECT_EQ(m.flags & (ENC_MGR_RATE_DOUBLED | ENC_MGR_RATE_HALVED), 0);
  EXPECT_EQ(m.flags & ENC_MGR_REPEL, ENC_MGR_REPEL);
  // The second member's 17, not the egg's 40: an egg is passed over in the search for the first
  // fighter.
  EXPECT_EQ(m.repelLevel, 17);
  EXPECT_EQ(FieldEncount_CalcEncountRate(&m, gd_, 30), 30u);
  EXPECT_EQ(m.trainerId, getIDAsUInt(GetGameDataPlayerInfo(gd_)));
}

TEST_F(Encounters, CallKindsForceTheCheckAndDarkGrassOrAnAllyPlanADouble) {
  AddMember(1, 10, 3);
  AddMember(2, 12, 3);
  EncountManager m;
  CreateEncountManager(&m, gd_, ENC_TYPE_GRASS, ENC_CALL_IMMEDIATE, 0);
  EXPECT_EQ(m.flags & ENC_MGR_FORCED, ENC_MGR_FORCED);
  EXPECT_EQ(m.callKind, (u32)ENC_CALL_STEP) << "an immediate call becomes a step";
  CreateEncountManager(&m, gd_, ENC_TYPE_GRASS, ENC_CALL_PHENOMENON, 0);
  EXPECT_EQ(m.flags & ENC_MGR_FORCED, ENC_MGR_FORCED);
  EXPECT_EQ(m.callKind, (u32)ENC_CALL_PHENOMENON);
  int doubles = 0;
  // Each manager draws anew whether the battle is a double. At 40 in 100 about 160 of 400 are
  // expected, and the bounds of 120 and 200 leave room for chance.
  for (int i = 0; i < 400; i++) {
    CreateEncountManager(&m, gd_, ENC_TYPE_DARK_GRASS, 0, 0);
    if (m.flags & ENC_MGR_DOUBLE) {
      doubles++;
      EXPECT_EQ(m.wildCount, 2);
    }
    CreateEncountManager(&m, gd_, ENC_TYPE_GRASS, 0, 0);
    EXPECT_EQ(m.flags & ENC_MGR_DOUBLE, 0) << "only dark grass";
  }
  EXPECT_GT(doubles, 120);  // 40 in 100
  EXPECT_LT(doubles, 200);
  EventWork_FlagSet(GameData_GetEventWork(gd_), 2406);  // walking with an ally
  CreateEncountManager(&m, gd_, ENC_TYPE_GRASS, 0, 0);
  // Here the double doesn't depend on a draw: the ally flag is enough, even in plain grass.
  EXPECT_EQ(m.flags & (ENC_MGR_ALLY | ENC_MGR_DOUBLE), ENC_MGR_ALLY | ENC_MGR_DOUBLE);
  EXPECT_EQ(m.wildCount, 2);
}

TEST_F(Encounters, AbilitiesThatWorkPartOfTheTimeSetTheirFlagsAsOften) {
  // The bands lie around the expected counts of 400 tries: 268 at 67 in 100 and 200 at 50 in 100.
  // The last ability has no draw and must set its flag all 400 times.
  const struct {
    u32 ability;
    u16 flag;
    int low, high;  // of 400
  } cases[] = {
      {56, ENC_MGR_OPPOSITE_GENDER, 230, 310},  // 67 in 100
      {28, ENC_MGR_SYNC_NATURE, 160, 240},      // 50 in 100
      {9, ENC_MGR_PREFER_TYPE_12, 160, 240},
      {42, ENC_MGR_PREFER_TYPE_8, 160, 240},
      {46, ENC_MGR_HIGHER_LEVELS, 160, 240},
      {22, ENC_MGR_WEAK_REPELLED, 160, 240},
      {14, ENC_MGR_BETTER_ITEMS, 400, 400},
  };
  AddMember(1, 10, 0);
  PartyVsk *lead = VoskParty_GetVsk(GameData_GetParty(gd_), 0);
  for (const auto &c : cases) {
    VoskParty_SetParam(lead, 10, &c.ability);
    int set = 0;
    for (int i = 0; i < 400; i++) {
      EncountManager m;
      CreateEncountManager(&m, gd_, ENC_TYPE_GRASS, 0, 0);
      set += (m.flags & c.flag) != 0;
      // Of the bits in the mask, those other than the row's own flag must be clear; bits outside
      // it, such as the repel, are not looked at.
      EXPECT_EQ(m.flags & ~c.flag & 0xFE40, 0) << "ability " << c.ability << " sets only its own";
    }
    EXPECT_GE(set, c.low) << "ability " << c.ability;
    EXPECT_LE(set, c.high) << "ability " << c.ability;
  }
}

TEST_F(Encounters, TheLevelRepelAtAndBelowTheLeadsLevel) {
  // With repel level 10 the repel stops levels below 10, so 9 is turned away and 10 is met. The
  // weak-wild rule needs a gap of at least 5: level 5 is turned away and 6 is met.
  const struct {
    const char *what;
    u16 flags;
    u8 repel;
    u32 level;
    BOOL repelled;
  } cases[] = {
      {"the repel's own level is met", ENC_MGR_REPEL, 10, 10, FALSE},
      {"one below is repelled", ENC_MGR_REPEL, 10, 9, TRUE},
      {"weak wilds: 5 below", ENC_MGR_WEAK_REPELLED, 10, 5, TRUE},
      {"weak wilds: 4 below", ENC_MGR_WEAK_REPELLED, 10, 6, FALSE},
      {"fishing ignores the repel", ENC_MGR_FISHING | ENC_MGR_REPEL, 10, 5, FALSE},
      {"but not weak wilds", ENC_MGR_FISHING | ENC_MGR_WEAK_REPELLED, 10, 5, TRUE},
      {"forced calls ignore both", ENC_MGR_FORCED | ENC_MGR_REPEL | ENC_MGR_WEAK_REPELLED, 10, 1, FALSE},
      {"no repel", 0, 10, 1, FALSE},
  };
  for (const auto &c : cases) {
    // Starts from zero and gets just the two fields the check needs, so neither the party nor a
    // random draw plays a part.
    EncountManager m{};
    m.flags = c.flags;
    m.repelLevel = c.repel;
    EXPECT_EQ(FieldEncount_CheckLevelRepelled(&m, c.level), c.repelled) << c.what;
  }
}

TEST_F(Encounters, ADecidedBattleTakesThePlayersCellAndStartsTheStateAgain) {
  Floor(kGrass);
  state_->steps = 30;
  state_->rate = 40;
  state_->progress = 1;
  state_->started = 1;
  state_->phenomenonSteps = 9;
  // A marker in the phenomena's part of the state, which the sync must leave alone.
  state_->spot[0] = 0x77;
  EncountState_SyncToPlayer(state_, player_);
  EXPECT_EQ(state_->gridX, 3);
  EXPECT_EQ(state_->gridZ, 5);
  EXPECT_EQ(state_->steps, 0u);
  // The rate starts again at 1, not 0, as on the first step in the rate case above.
  EXPECT_EQ(state_->rate, 1);
  EXPECT_EQ(state_->progress + state_->started, 0);
  EXPECT_EQ(state_->terrain, kGrass);
  EXPECT_EQ(state_->phenomenonSteps, 9u) << "the phenomena's part is kept";
  EXPECT_EQ(state_->spot[0], 0x77);
}

TEST_F(Encounters, AWildSetUpHoldsThePlannedCreaturesInTheBattleStyle) {
  AddMember(1, 10, 3);
  // Measured before the loop, so a block left behind by one of the three rounds would show at the
  // end.
  const u32 before = QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP);
  // Style and battle flag have different sources: the double flag gives style 1, while dark grass
  // sets flag 32 even for a single battle, as the last row shows.
  const struct {
    u32 kind;
    u16 flags;
    u32 count, style;
    bool darkGrassFlag;
  } cases[] = {{ENC_TYPE_GRASS, 0, 1, 0, false}, {ENC_TYPE_DARK_GRASS, ENC_MGR_DOUBLE, 2, 1, true},
               {ENC_TYPE_DARK_GRASS, 0, 1, 0, true}};
  for (const auto &c : cases) {
    EncountManager m;
    CreateEncountManager(&m, gd_, c.kind, 0, 0);
    // Overwrites what the create call drew at random, so that a dark grass manager is single or
    // double as the row says.
    m.flags = c.flags;
    m.wildCount = (u8)c.count;
    // Both entries are filled in even for a single battle, so the party count below shows that
    // wildCount decides how many are used.
    WildVoskParam list[2] = {};
    list[0].species = 2;
    list[0].level = 7;
    list[1].species = 29;
    list[1].level = 9;
    BtlSetup *setup = BtlSetup_Create(GAMESYS_EVENT_HEAP);
    FieldEncount_SetupNormal(sys_ptr_, &m, setup, GAMESYS_EVENT_HEAP, list);
    VoskParty *foes = BtlSetup_GetParty(setup, 1);
    ASSERT_NE(foes, nullptr);
    ASSERT_EQ(VoskParty_GetVskCount(foes), c.count);
    // Parameter 5 reads the species.
    EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(foes, 0), 5, nullptr), 2u);
    EXPECT_EQ(VoskParty_GetLevel(VoskParty_GetVsk(foes, 0)), 7u);
    if (c.count == 2) {
      EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(foes, 1), 5, nullptr), 29u);
    }
    EXPECT_EQ(setup->battleType, 0u);
    EXPECT_EQ(setup->battleStyle, c.style);
    EXPECT_EQ(BtlSetup_CheckFlag(setup, 32) != 0, c.darkGrassFlag);
    // Freed in each round; the free size compared after the loop would differ otherwise.
    BtlSetup_Free(setup);
  }
  EXPECT_EQ(QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP), before) << "the temporary party and record are freed";
}

} // namespace field_encount_test
