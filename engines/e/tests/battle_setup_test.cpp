// The battle setup: a new request's defaults, the result predicates, the
// opening parameter and music chosen from the ROM's tables, the player's
// side filled from the save, and the savings share of the prize money.
#include <cstring>

#include "e/battle_setup_make.h"
#include "e/encounter.h"
#include "e/map_events.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/party.h"
#include "e/player_data.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/vars_flags.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskgear_save.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
// These tests drive battle setups through their whole life: made on the field heap, filled from
// the save, changed as a battle would change them, then written back. The fixture keeps every
// setup in one list, so TearDown can release them before the heap goes. gAsserts counts the
// engine's asserts; a failed one doesn't end the test, so a case can provoke one and check the
// count.
extern u32 gAsserts;
}

namespace e_battle_setup_test {

class BattleSetupTest : public etest::NewSaveTest {
 protected:
  // The counter is cleared last, so only asserts raised by the test body count.
  void SetUp() override {
    NewSaveTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD, 0x1C000));
    etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive,
                            ekit::kMessageArchive});
    etest::gAsserts = 0;
  }
  // The setups come from HEAP_FIELD, so they must be deleted before that heap is destroyed.
  void TearDown() override {
    for (BattleSetup *s : made_) BattleSetup_Delete(s);
    Heap_Destroy(HEAP_FIELD);
    NewSaveTest::TearDown();
  }
  // emplace_back returns the stored pointer, so a setup is registered for TearDown in the same
  // step that makes it.
  BattleSetup *New(u32 type) { return made_.emplace_back(BattleSetup_New(HEAP_FIELD, type)); }
  // Puts one creature into party 1, the side the wild species is read from. The temporary creature
  // is freed here and stays this helper's own.
  void AddWild(BattleSetup *s, u32 species) {
    Vren *v = AllocVrenZeroed(HEAP_FIELD);
    CreateVren(v, species, 5, 0, FALSE, 0, 0, 0);
    BattleSetup_AddVrenToParty(s, v, 1);
    Heap_Free(v);
  }
  std::vector<BattleSetup *> made_;
};

TEST_F(BattleSetupTest, ANewSetupHasItsDefaultsAndFourEmptyParties) {
  BattleSetup *s = New(BATTLE_TYPE_TRAINER);
  EXPECT_EQ(s->battleType, 1u);
  EXPECT_EQ(s->terrain, 24u);
  EXPECT_EQ(s->evolutionOption, 1u);
  EXPECT_EQ(s->metGrusna, 1u);
  EXPECT_EQ(s->result, 0u);
  for (u32 i = 0; i < 4; i++) {
    ASSERT_NE(s->party[i], nullptr);
    EXPECT_EQ(Party_GetCount(s->party[i]), 0u) << i;
    EXPECT_EQ(s->companionSlot[i], 255) << i;
    EXPECT_NE(s->profile[i], nullptr);
  }
  EXPECT_EQ(s->ballCount, 0u);
  // The safari constructor bypasses New, so its setup is added to made_ by hand or TearDown would
  // leak it.
  BattleSetup *safari = made_.emplace_back(BattleSetup_New_SafariZone(HEAP_FIELD, 30));
  EXPECT_EQ(safari->battleType, 0x20u);
  EXPECT_EQ(safari->ballCount, 30u);
}

TEST_F(BattleSetupTest, TheResultPredicatesTellWinsStaticWinsAndCatches) {
  // Result 4 shows why there are three predicates: it is a win, yet fails the other two. Result 1
  // is a win but not a static one, while 2 and 3 are the reverse.
  const struct {
    u32 result;
    bool win, staticWin, notCaught;
  } cases[] = {{0, true, true, true},    {1, true, false, true}, {2, false, true, true},
               {3, false, true, true},   {4, true, false, false}, {5, true, true, true}};
  for (const auto &c : cases) {
    EXPECT_EQ(IsBattleResultWin(c.result) != FALSE, c.win) << c.result;
    EXPECT_EQ(IsBattleResultStaticWildWin(c.result) != FALSE, c.staticWin) << c.result;
    // Despite its name, this predicate is TRUE for all the listed results except 4.
    EXPECT_EQ(IsBattleResultBaesiaCaught(c.result) != FALSE, c.notCaught) << c.result;
  }
}

// The opening parameter: the wild species' table entry (42 without one, 38
// in a double, map 109 always 42 first), the trainer class's (41 without),
// then the facility, double and link rules; transition and music its row.
TEST_F(BattleSetupTest, TheOpeningParameterFollowsTheTablesAndTheBattleType) {
  // The rules apply in turn. Species B has row 40, which survives a double (0x4A); on map 109 it
  // is replaced by 42, and the double then turns 42 into 38. Trainer class 3 keeps its row 30 in
  // type 3 but gets 37 in 0x83, while class 4's row 12 gives way to 37, 36 or 35.
  const struct {
    u32 type, species, trainerClass, mapId, param;
  } cases[] = {
      {0, ekit::kSpeciesB, 0, 3, 40},     {0, ekit::kSpeciesA, 0, 3, 42}, {0x4A, ekit::kSpeciesA, 0, 3, 38},
      {0x4A, ekit::kSpeciesB, 0, 3, 40},  {0, ekit::kSpeciesB, 0, 109, 42}, {0x4A, ekit::kSpeciesB, 0, 109, 38},
      {1, 0, 3, 3, 30},                   {1, 0, 4, 3, 12},                {1, 0, 9, 3, 41},
      {3, 0, 3, 3, 30},                   {3, 0, 4, 3, 37},                {5, 0, 4, 3, 36},
      {0x81, 0, 4, 3, 35},                {0x83, 0, 3, 3, 37},
  };
  for (const auto &c : cases) {
    BattleSetup *s = New(c.type);
    s->mapId = c.mapId;
    // The trainer class is read from byte 1 of the opponent's record, trainer[1].
    s->trainer[1][1] = (u8)c.trainerClass;
    // Species 0 marks a trainer row, whose party 1 stays empty.
    if (c.species) AddWild(s, c.species);
    const u32 p = BattleSetup_GetTransitionAndMusicParam(s);
    EXPECT_EQ(p, c.param) << std::hex << c.type << std::dec << " " << c.species << " " << c.trainerClass;
    // Row 40 leaves the transition to the field's own choice.
    EXPECT_EQ(BattleSetup_GetWildTransitionEffect(s), p == 40 ? 0u : ekit::KitBattleTransition(p));
    EXPECT_EQ(BattleSetup_GetWildBattleMusic(s), ekit::KitBattleMusic(p));
  }
  // Row 45 is out of range: both lookups fall back to row 0, and together they raise two asserts.
  // made_[0] is the loop's first setup, still alive because setups are released only in TearDown.
  const u32 asserts = etest::gAsserts;
  EXPECT_EQ(BattleStartGetMusic(45, made_[0]), ekit::KitBattleMusic(0));
  EXPECT_EQ(BattleStartGetTransition(45, made_[0]), ekit::KitBattleTransition(0));
  EXPECT_EQ(etest::gAsserts, asserts + 2) << "a parameter past 44";
}

// A bug-contest battle takes only the party's first creature; every other
// battle the whole party; the player's side named after the profile.
TEST_F(BattleSetupTest, TheSaveFillsThePlayersSideAndABugContestTakesOneCreature) {
  Party *party = SaveArray_Party_Get(save_);
  for (u32 species : {ekit::kSpeciesA, ekit::kSpeciesB, ekit::kSpeciesC}) {
    Vren *v = AllocVrenZeroed(HEAP_FIELD);
    CreateVren(v, species, 5, 0, FALSE, 0, 0, 0);
    Party_AddVren(party, v);
    Heap_Free(v);
  }
  // The first pair is spelled out because the list's element type is deduced from it; the bare
  // braces then convert to that type.
  for (const auto &[type, count] : {std::pair{0u, 3u}, {BATTLE_TYPE_BUG_CONTEST, 1u}, {BATTLE_TYPE_TRAINER, 3u}}) {
    BattleSetup *s = New(type);
    // Without a field system the terrain becomes 9, replacing the 24 of a fresh setup.
    BattleSetup_InitFromSaveData(s, nullptr, save_, ekit::kMapA, nullptr, nullptr);
    BattleSetup_SetAllySideBattlersToPlayer(s);
    ASSERT_EQ(Party_GetCount(s->party[0]), count) << type;
    EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(s->party[0], 0), BOX_VREN_SPECIES, nullptr), ekit::kSpeciesA);
    EXPECT_EQ(s->terrain, 9u) << "no field";
    EXPECT_EQ(s->mapId, ekit::kMapA);
    EXPECT_EQ(s->saveData, save_);
    // Records 0 and 2 are the two places on the player's side, and must match byte for byte.
    EXPECT_EQ(std::memcmp(s->trainer[0], s->trainer[2], BATTLE_SETUP_TRAINER_SIZE), 0);
    EXPECT_EQ(std::memcmp(s->trainer[0] + 20, PlayerProfile_GetNamePtr(Save_PlayerData_GetProfile(save_)), 16), 0);
  }
}

// With the savings flag a quarter of the money won goes to the savings,
// never past 999999; money lost deposits nothing.
TEST_F(BattleSetupTest, TheSavingsShareIsAQuarterOfTheWinningsUpToTheCap) {
  PhoneCallPersistentState *phone = SaveData_GetPhoneCallPersistentState(save_);
  // Winning 400 banks 100 and leaves 1300; winning 403 also banks 100, since the quarter is
  // rounded down. At a balance of 999990 only 9 still fit, so the player keeps 1391. At 999999
  // nothing fits and the whole 1400 stays.
  const struct {
    u32 before, after, balance, money, savings;
  } cases[] = {{1000, 1400, 0, 1300, 100},  {1000, 1403, 0, 1303, 100},     {1000, 600, 50, 600, 50},
               {1000, 1400, 999990, 1391, 999999}, {1000, 1400, 999998, 1399, 999999},
               {1000, 1400, 999999, 1400, 999999}};
  FieldSystem fs;
  std::memset(&fs, 0, sizeof fs);
  fs.saveData = save_;
  for (const auto &c : cases) {
    PlayerProfile_SetMoney(Save_PlayerData_GetProfile(save_), c.before);
    // Action 1 replaces the balance rather than adding to it, so a row doesn't inherit the savings
    // of the row before. Action 0, used in the last check, only reads it.
    PhoneCallPersistentState_MomSavings_BalanceAction(phone, 1, c.balance);
    Save_VarsFlags_MomsSavingsFlagAction(Save_VarsFlags_Get(save_), TRUE);
    BattleSetup *s = New(BATTLE_TYPE_TRAINER);
    // Money, balance and flag must be in the save before this call, which decides momsSavingsFlag:
    // a full balance switches it off even though the save's flag is set.
    BattleSetup_InitFromSaveData(s, nullptr, save_, ekit::kMapA, nullptr, nullptr);
    EXPECT_EQ(s->momsSavingsFlag != 0, c.balance <= 999998) << c.balance;
    // Only the setup's profile changes here. The save still holds c.before, so the winnings are
    // c.after minus c.before.
    PlayerProfile_SetMoney(s->profile[0], c.after);
    BattleSetup_WriteBackToSave(s, &fs);
    EXPECT_EQ(PlayerProfile_GetMoney(Save_PlayerData_GetProfile(save_)), c.money) << c.after << " " << c.balance;
    EXPECT_EQ(PhoneCallPersistentState_MomSavings_BalanceAction(phone, 0, 0), c.savings) << c.after << " " << c.balance;
  }
}

// A battle whose changes are not to be kept leaves the save as it was; a
// safari battle's balls left are written back with the rest.
TEST_F(BattleSetupTest, OnlyABattleToBeKeptWritesBackAndASafariOneItsBalls) {
  FieldSystem fs;
  std::memset(&fs, 0, sizeof fs);
  fs.saveData = save_;
  u16 *balls = LocalFieldData_GetSafariBallsCounter(Save_LocalFieldData_Get(save_));
  // The first row is a safari battle too, so its balls would drop to 7 if the no-write-back bit
  // were ignored.
  const struct {
    u32 type;
    bool kept;
    u16 balls;
  } cases[] = {{BATTLE_TYPE_NO_WRITE_BACK | BATTLE_TYPE_SAFARI, false, 30}, {BATTLE_TYPE_WILD, true, 30},
               {BATTLE_TYPE_SAFARI, true, 7}};
  for (const auto &c : cases) {
    // A kept battle changes the save, so money and balls are reset for each row.
    PlayerProfile_SetMoney(Save_PlayerData_GetProfile(save_), 500);
    *balls = 30;
    BattleSetup *s = New(c.type);
    BattleSetup_InitFromSaveData(s, nullptr, save_, ekit::kMapA, nullptr, nullptr);
    s->ballCount = 7;
    // The savings flag is not set here, so a kept battle leaves the full 900; with it, a quarter
    // of the 400 won would go and 800 remain.
    PlayerProfile_SetMoney(s->profile[0], 900);
    Encounter_WriteBackToSave(s, &fs);
    EXPECT_EQ(PlayerProfile_GetMoney(Save_PlayerData_GetProfile(save_)), c.kept ? 900u : 500u) << std::hex << c.type;
    EXPECT_EQ(*balls, c.balls) << std::hex << c.type;
  }
}

} // namespace e_battle_setup_test
