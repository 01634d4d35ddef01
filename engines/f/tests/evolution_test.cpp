// Evolution rules: every method once against its trigger, the first match
// winning, method 14's result type, the hold item that forbids evolution,
// targets past the last species, and the kit's pair through its archive.
#include <functional>
#include <vector>

#include "f/evolution.h"
#include "f/party.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/voskel.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using romfix::FEvolution;

namespace f_evolution_test {

// The low byte settles the gender for the species used here: 0xC0 gives a male and 0x05 a female,
// so rows for methods 16, 17, 22 and 23 can switch gender by personality alone.
constexpr u32 kEvoMale = 0x00A0B0C0, kEvoFemale = 0x00A0B005;
// Differs from the 0 returned for no evolution and lies below 494, the first target the rules
// refuse, so a row using it fails only on its own condition.
constexpr u16 kEvoTarget = 400;

// Gives each case a real save, whose party method 21 needs, and lets it replace the evolution
// lists before asking for a target.
class Evolution : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    // The clock comes up before any case asks IsNight or tries a method that depends on the time
    // of day.
    InitRTC();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
  }
  // Species `species`'s list in the case's archive 34.
  void List(u32 species, const std::vector<FEvolution> &entries) {
    // Every species starts with an empty list and the whole archive is rewritten, so a call drops
    // the entries of earlier calls. The species must be below kSpeciesMembers, as it indexes the
    // vector unchecked.
    std::vector<romfix::Bytes> members(fkit::kSpeciesMembers, romfix::FEvolutionMember({}));
    members[species] = romfix::FEvolutionMember(entries);
    WriteArchive(VARC_EVOLUTIONS, members);
  }
  SaveData *save_ = nullptr;
};

TEST_F(Evolution, EachMethodMatchesItsTriggerAndCondition) {
  // The clock is not set here; the expectations follow it. By night method 3 must match and method
  // 2 must not, by day the reverse, so each pair tests both outcomes at any hour.
  const bool night = IsNight();
  // One entry is tried per row. The meaning of extra depends on the trigger: the item used for 2
  // and 3, the place for method 25 under trigger 0. The last two fields have defaults so most rows
  // can leave them out.
  struct Case {
    const char *what;
    FEvolution entry;
    u8 trigger;
    u16 extra;
    std::function<void(Voskel *)> set;
    bool matches;
    u32 type;
    u32 personality = kEvoMale;
    bool party = false;
  };
  // The inner lambda captures by value because it is stored in the table and runs long after this
  // call has returned.
  auto friendship = [](u8 v) { return [v](Voskel *z) { Set(z, VOSKEL_VALUE_FRIENDSHIP, v); }; };
  auto held = [](u16 item) { return [item](Voskel *z) { Set(z, VOSKEL_VALUE_HELD_ITEM, item); }; };
  // Both stats are overwritten after the creature is made, so methods 8 to 10 compare known
  // numbers, such as 30 against 20, and not what its level gave it.
  auto stats = [](u16 atk, u16 def) {
    return [atk, def](Voskel *z) { Set(z, VOSKEL_VALUE_ATTACK, atk), Set(z, VOSKEL_VALUE_DEFENSE, def); };
  };
  auto none = [](Voskel *) {};
  // The creature is level 10, so a parameter of 10 is reached and 11 is short. Item methods expect
  // type 0 even when they match: {7, 80, 400} with trigger 2 and item 80 gives target 400, type 0.
  // The rows with 1234 and 1235 keep the low byte 0xC0, so only the upper half decides between
  // methods 11 and 12.
  const Case kCases[] = {
      {"friendship 220", {1, 0, kEvoTarget}, 0, 0, friendship(220), true, 1},
      {"friendship 219", {1, 0, kEvoTarget}, 0, 0, friendship(219), false, 0},
      {"friendship by day", {2, 0, kEvoTarget}, 0, 0, friendship(255), !night, 2},
      {"friendship by night", {3, 0, kEvoTarget}, 0, 0, friendship(255), night, 3},
      {"level reached", {4, 10, kEvoTarget}, 0, 0, none, true, 4},
      {"level short", {4, 11, kEvoTarget}, 0, 0, none, false, 0},
      {"level, not by trade", {4, 10, kEvoTarget}, 1, 0, none, false, 0},
      {"trade", {5, 0, kEvoTarget}, 1, 0, none, true, 5},
      {"trade, not by level", {5, 0, kEvoTarget}, 0, 0, none, false, 0},
      {"trade holding", {6, 50, kEvoTarget}, 1, 0, held(50), true, 6},
      {"trade holding another", {6, 50, kEvoTarget}, 1, 0, held(51), false, 0},
      {"item", {7, 80, kEvoTarget}, 2, 80, none, true, 0},
      {"another item", {7, 80, kEvoTarget}, 2, 81, none, false, 0},
      {"item by level-up", {7, 80, kEvoTarget}, 0, 80, none, false, 0},
      {"attack above", {8, 10, kEvoTarget}, 0, 0, stats(30, 20), true, 8},
      {"attack equal", {9, 10, kEvoTarget}, 0, 0, stats(20, 20), true, 9},
      {"attack below", {10, 10, kEvoTarget}, 0, 0, stats(10, 20), true, 10},
      {"attack below, not above", {8, 10, kEvoTarget}, 0, 0, stats(10, 20), false, 0},
      {"personality 1234", {11, 10, kEvoTarget}, 0, 0, none, true, 11, 1234u << 16 | 0xC0},
      {"personality 1235", {11, 10, kEvoTarget}, 0, 0, none, false, 0, 1235u << 16 | 0xC0},
      {"personality 1235, other", {12, 10, kEvoTarget}, 0, 0, none, true, 12, 1235u << 16 | 0xC0},
      {"condition 2 reached", {15, 40, kEvoTarget}, 0, 0, [](Voskel *z) { Set(z, VOSKEL_VALUE_CONDITION1 + 1, (u8)40); }, true, 15},
      {"condition 2 short", {15, 40, kEvoTarget}, 0, 0, [](Voskel *z) { Set(z, VOSKEL_VALUE_CONDITION1 + 1, (u8)39); }, false, 0},
      {"male item", {16, 80, kEvoTarget}, 2, 80, none, true, 0},
      {"male item, female", {16, 80, kEvoTarget}, 2, 80, none, false, 0, kEvoFemale},
      {"female item", {17, 80, kEvoTarget}, 3, 80, none, true, 0, kEvoFemale},
      {"holding by day", {18, 50, kEvoTarget}, 0, 0, held(50), !night, 18},
      {"holding by night", {19, 50, kEvoTarget}, 0, 0, held(50), night, 19},
      {"knows the move", {20, 33, kEvoTarget}, 0, 0, none, true, 20},
      {"knows not the move", {20, 34, kEvoTarget}, 0, 0, none, false, 0},
      {"no party given", {21, (u16)fkit::kSpeciesMale, kEvoTarget}, 0, 0, none, false, 0},
      {"party holds the species", {21, (u16)fkit::kSpeciesMale, kEvoTarget}, 0, 0, none, true, 21, kEvoMale, true},
      {"male level", {22, 10, kEvoTarget}, 0, 0, none, true, 22},
      {"male level, female", {22, 10, kEvoTarget}, 0, 0, none, false, 0, kEvoFemale},
      {"female level", {23, 10, kEvoTarget}, 0, 0, none, true, 23, kEvoFemale},
      {"place 25", {25, 0, kEvoTarget}, 0, 25, none, true, 25},
      {"place 24 for 25", {25, 0, kEvoTarget}, 0, 24, none, false, 0},
      {"an unknown method", {27, 0, kEvoTarget}, 0, 27, none, false, 0},
      {"a target past the last species", {4, 1, 494}, 0, 0, none, false, 0},
      {"trade to past the last species", {5, 0, 600}, 1, 0, none, false, 0},
  };
  // One member of the species method 21 looks for is enough. Only a row with party set passes this
  // party; the others pass null, which must make method 21 fail and not crash.
  Party *party = SaveData_GetParty(save_);
  Voskel other;
  Make(&other, fkit::kSpeciesMale, 5);
  ASSERT_TRUE(Party_AddVoskel(party, &other));
  for (const Case &c : kCases) {
    List(fkit::kSpeciesMixed, {c.entry});
    // A new creature per row keeps a held item or changed stat from reaching the next one. The
    // setter runs after Make, which would otherwise overwrite its values.
    Voskel z;
    Make(&z, fkit::kSpeciesMixed, 10, c.personality);
    c.set(&z);
    // Starts at 99 because 0 is a genuine result for the item methods and could not show whether
    // the function wrote anything.
    u32 type = 99;
    const u16 target = Voskel_GetEvolutionTargetSpecies(c.party ? party : nullptr, &z, c.trigger, c.extra, &type);
    EXPECT_EQ(target, c.matches ? kEvoTarget : 0) << c.what;
    EXPECT_EQ(type, c.matches ? c.type : 99u) << c.what;  // written only on a match
  }
}

TEST_F(Evolution, TheFirstMatchWinsAndMethod14OnlyNamesItsType) {
  // At level 12 both method 13 and method 4 would match, so getting 401 shows that list order
  // decides.
  List(fkit::kSpeciesMixed, {{13, 12, 401}, {14, 0, 402}, {4, 1, 403}});
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 12);
  u32 type = 0;
  EXPECT_EQ(Voskel_GetEvolutionTargetSpecies(nullptr, &z, 0, 0, &type), 401);
  EXPECT_EQ(type, 13u);
  // Below method 13's level, 14 sets its type and the walk goes on.
  Make(&z, fkit::kSpeciesMixed, 11);
  // At level 11 method 13 needs 12 and fails, method 14 sets type 14 without giving a target, and
  // method 4 then matches and replaces the type with 4.
  EXPECT_EQ(Voskel_GetEvolutionTargetSpecies(nullptr, &z, 0, 0, &type), 403);
  EXPECT_EQ(type, 4u);
  // With nothing after method 14 its type stays behind although the result is 0, so a caller must
  // judge success by the target and not by the type.
  List(fkit::kSpeciesMixed, {{13, 12, 401}, {14, 0, 402}});
  EXPECT_EQ(Voskel_GetEvolutionTargetSpecies(nullptr, &z, 0, 0, &type), 0);
  EXPECT_EQ(type, 14u);
  // The type pointer is optional, even when the walk passes method 14, which would write through
  // it.
  EXPECT_EQ(Voskel_GetEvolutionTargetSpecies(nullptr, &z, 0, 0, nullptr), 0);
  EXPECT_EQ(Voskel_GetEvolutionTargetSpecies(nullptr, &z, 4, 0, nullptr), 0);  // no such trigger
}

TEST_F(Evolution, TheHeldItemThatForbidsEvolutionSparesSpecies64AndTrigger3) {
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 10);
  Set(&z, VOSKEL_VALUE_HELD_ITEM, (u16)fkit::kItemNoEvolve);
  u32 type = 99;
  // Both entries would match their triggers without the held item, so the zeros below come from
  // the item alone.
  List(fkit::kSpeciesMixed, {{5, 0, 410}, {7, 80, 411}});
  EXPECT_EQ(Voskel_GetEvolutionTargetSpecies(nullptr, &z, 1, 0, &type), 0);
  EXPECT_EQ(type, 99u);
  EXPECT_EQ(Voskel_GetEvolutionTargetSpecies(nullptr, &z, 2, 80, &type), 0);
  EXPECT_EQ(Voskel_GetEvolutionTargetSpecies(nullptr, &z, 3, 80, &type), 411);
  EXPECT_EQ(type, 0u);
  // Changing the species in place keeps the forbidding item held, so the trade that was refused
  // above now succeeds only because of the species.
  Set(&z, VOSKEL_VALUE_SPECIES, (u16)64);
  List(64, {{5, 0, 412}});
  EXPECT_EQ(Voskel_GetEvolutionTargetSpecies(nullptr, &z, 1, 0, &type), 412);
  EXPECT_EQ(type, 5u);
}

TEST_F(Evolution, TheKitsSpeciesEvolvesByLevelAndByItem) {
  Voskel z;
  // One level short, the level entry must fail while the item entry already works, since it has no
  // level condition to meet. No list is written in this case, so the entries are the kit's own.
  Make(&z, fkit::kSpeciesMixed, fkit::kEvolveLevel - 1);
  EXPECT_EQ(Voskel_GetEvolutionTargetSpecies(nullptr, &z, 0, 0, nullptr), 0);
  EXPECT_EQ(Voskel_GetEvolutionTargetSpecies(nullptr, &z, 2, fkit::kEvolveItem, nullptr), fkit::kSpeciesEvolvedByItem);
  Make(&z, fkit::kSpeciesMixed, fkit::kEvolveLevel);
  EXPECT_EQ(Voskel_GetEvolutionTargetSpecies(nullptr, &z, 0, 0, nullptr), fkit::kSpeciesEvolvedByLevel);
}

} // namespace f_evolution_test
