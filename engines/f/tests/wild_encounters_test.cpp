// Wild encounters on the kit's map A: the range draw, the rate modifiers,
// the grace steps and the step roll against the rule worked here; the slot
// tables, type forcing, levels, vetoes and grass replacements; the entries
// that build the wild side of a battle; the radar's saved chains and the
// swarm; the special dates and the repel; the garden and the fishing spot.
#include "f/wild_encounters.h"

#include <set>
#include <vector>

#include "f/encounter.h"
#include "f/field_battle_dto.h"
#include "f/field_task.h"
#include "f/math_util.h"
#include "f/party.h"
#include "f/player.h"
#include "f/map_object.h"
#include "f/player_avatar.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/special_encounters.h"
#include "f/system.h"
#include "f/system_flags.h"
#include "f/voskel.h"
#include "f/voskzuv.h"

#include "field_fixture.h"
#include "script_manager_seen.h"
#include "host/asset.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_journal_test {
// The fixture turns this on before each case and off again afterwards, so a date chosen by one
// case cannot reach a test that runs later.
extern bool gJournalDateSet;
// Filled as year, month, day and one more field; the date cases below change only the month and
// the day.
extern RTC_Date gJournalDate;
}  // namespace f_journal_test

namespace f_wild_encounters_test {

// The engine's generator, worked here.
struct Lcg {
  // The state wraps at 32 bits, which the unsigned arithmetic gives for free. Cases compare this
  // whole state with the engine's seed, so a difference in the number of draws shows up even when
  // the drawn results happen to agree.
  u32 s;
  // Advances the state once and hands out its upper half; the lower 16 bits stay in the state and
  // never reach a caller.
  u16 Next() {
    s = s * 1103515245u + 24691u;
    return (u16)(s >> 16);
  }
  // Splits the 16-bit draw by division, not by remainder. For n = 100 the divisor is 65535 / 100 +
  // 1 = 656, so draws 0-655 give 0 and 65535 gives 99. n = 1 leaves the state alone, and n must
  // not be 0, because it is a divisor.
  u16 Mod(u16 n) { return n == 1 ? 0 : (u16)(Next() / (65535 / n + 1)); }
};

// The seed whose next draw is `draw`: the generator run back one step.
u32 SeedBefore(u16 draw) {
  // Finds the multiplier's inverse modulo 2^32 by Newton's method. An odd number is its own
  // inverse in the lowest three bits, and each round doubles the correct bits: 3, 6, 12, 24, 48.
  // Five rounds therefore cover all 32, and the unsigned wrap does the modulo.
  u32 inverse = 1103515245u;
  for (int i = 0; i < 5; i++) inverse *= 2 - 1103515245u * inverse;
  // Takes a next state with the wanted draw on top and zeros below, then undoes the addition and
  // the multiplication in that order. Many seeds lead to the same draw; this picks the one whose
  // next state has a zero lower half.
  return (((u32)draw << 16) - 24691u) * inverse;
}

// The shares of the twelve grass slots, in parts of a hundred; they add up to 100.
constexpr u8 kGrassShares[12] = {20, 20, 10, 10, 10, 10, 5, 5, 4, 4, 1, 1};
// Walks down the shares, taking each off until the rest fits. For r = 45 it takes off 20 and 20,
// and the remaining 5 is below 10, so the slot is 2. The walk stops at slot 11, so a large r
// cannot run past the table.
u32 GrassSlotOf(u32 r) {
  u32 slot = 0;
  for (; slot < 11 && r >= kGrassShares[slot]; slot++) r -= kGrassShares[slot];
  return slot;
}

// The step rule on a grass tile for rate 25 with no lead effect: whether
// it meets a creature, from the seed and the step counter; the generator
// and the counter as the rule leaves them.
bool StepRoll(Lcg *g, u16 *counter, u32 rate, u32 chance) {
  // The higher the rate, the shorter the grace: rate 25 gives 8 - 2 = 6 steps, and from 80 on the
  // capped term leaves none.
  const u32 grace = 8 - (rate / 10 > 8 ? 8 : rate / 10);
  if (*counter < grace) {
    // The step is counted before the draw, so it counts whether or not the draw passes. A pass
    // does not meet a creature by itself; it goes on to the two rolls below.
    ++*counter;
    if (g->Mod(100) >= 5) return false;
  }
  // Each failed roll returns at once, so the generator moves by one to three draws. The order of
  // the rolls must stay as it is, or the seed compared afterwards would differ. Past the grace, a
  // tile chance of 40 and a rate of 25 meet a creature on about one step in ten.
  if (g->Mod(100) >= chance) return false;
  return g->Mod(100) < rate;
}

// Reads one two-byte entry of a named asset. A missing asset and an index past its end both read
// as 0, so a caller cannot tell them from a stored 0.
u16 RateTable(const char *name, u32 index) {
  u32 size = 0;
  u16 *days = (u16 *)PORT_AssetTestFind("KXEE", name, &size);
  return days && index * 2 < size ? days[index] : 0;
}

// Shared by all the suites here through aliases. A case that needs a map calls OnMapA, sets a
// seed, runs one engine entry, then looks at the seed, the step counter, the running task and the
// heap.
class WildTest : public ftest::FieldMapTest {
 protected:
  void SetUp() override {
    FieldMapTest::SetUp();
    // Points the engine at the kit's encounter archive before a case runs; the last garden case
    // writes its own file over the same path.
    UseKitFile(PathOf(fkit::kEncounterDataArchive).c_str());
    // A day without a special date unless a case says otherwise.
    f_journal_test::gJournalDateSet = true;
    // March 2: the kit's special days fall on the first of a month, so the rate stays as the other
    // cases compute it.
    f_journal_test::gJournalDate = {26, 3, 2, 0};
    gFieldLeastScriptCount = 0;
    // Emptied per case because the repel case compares the whole list of started scripts, not just
    // its last entry.
    ftest::gScriptsStarted.clear();
  }
  void TearDown() override {
    f_journal_test::gJournalDateSet = false;
    FieldMapTest::TearDown();
  }
  // On map A's tile (local x, z) facing east, a lead of `species` at `level`.
  void OnMapA(u32 x, u32 z, u32 species = fkit::kSpeciesMixed, u32 level = 10) {
    // The lead is built on the field heap and freed before the map is loaded, so this temporary is
    // not part of the heap level recorded at the end.
    Voskel *lead = Voskel_New(HEAP_FIELD);
    Make(lead, species, level);
    Party_AddVoskel(SaveData_GetParty(save_), lead);
    Heap_Free(lead);
    // A fatal assertion leaves only the function it is in. The wrapper stops this one when the
    // load fails, and callers wrap OnMapA in the same way so that they stop too.
    ASSERT_NO_FATAL_FAILURE(
        LoadSaved({(s32)fkit::kMapA, -1, (s32)(fkit::kMapACellX * 32 + x), (s32)(fkit::kMapACellZ * 32 + z), 3}));
    // Recorded last, once the map is in place. Anything a case allocates after this point has to
    // be freed before it asks whether the heap is back.
    loadedFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  }
  // The field heap holds what it held once the map was loaded.
  bool FieldHeapBack() const { return HeapExp_FndGetTotalFreeSize(HEAP_FIELD) == loadedFree_; }
  // Stays 0 until OnMapA has run, so the heap comparison means something only in cases that load
  // the map.
  u32 loadedFree_ = 0;
  Voskel *Lead() { return Party_GetVoskelBySlotIndex(SaveData_GetParty(save_), 0); }
  SpecialEncounter *Block() { return SaveData_GetSpecialEncounters(save_); }
  // The wild creature of the battle a check started.
  Voskel *Wild() {
    // With no task running there is no battle to look into. Otherwise the cast holds only while
    // the current task is the one an encounter started, so read the creature before running the
    // tasks to their end.
    if (!fieldSystem_->task) return nullptr;
    WildEncounter *e = (WildEncounter *)FieldTask_GetEnv(fieldSystem_->task);
    return Party_GetVoskelBySlotIndex(e->dto->parties[1], 0);
  }
  static u32 Value(Voskel *z, u32 id) { return Voskel_GetValue(z, id, nullptr); }
  // Starts from all zeros, which means no repel, no lure and the first letter set. A case then
  // adds only what it is about.
  static EncounterFieldParams Params(u8 ability, bool egg = false) {
    EncounterFieldParams p{};
    p.leadAbility = ability;
    p.leadIsEgg = egg;
    return p;
  }
  // A set-up of its own for the builder cases.
  FieldBattleDTO *NewSetup() {
    // The caller owns the result and must give it back with FieldBattleDTO_Free, or the heap check
    // at the end of the case fails.
    FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, 0);
    FieldBattleDTO_Init(dto, fieldSystem_);
    return dto;
  }
  // Overwrites the loaded map's record in place, casting away its const, so later reads of that
  // record see the new bytes. Nothing bounds the copy: the packed form must be no larger than the
  // record it replaces.
  void UseRecord(const romfix::FWildEncounters &w) {
    const romfix::Bytes b = romfix::FWildEncountersMember(w);
    std::memcpy(const_cast<u8 *>(MapHeaderData_GetWildEncounters(fieldSystem_)), b.data(), b.size());
  }
};

// ---------------------------------------------------------------- rate and roll

using WildRate = WildTest;

// The draws sit on both sides of a boundary. For n = 3 the divisor is 65535 / 3 + 1 = 21846, so
// 21845 still gives 0, 21846 gives 1 and 65535 gives 2. n = 0 answers 0 and raises one assertion.
TEST_F(WildRate, RandModDividesTheSixteenBitDrawAndOneDrawsNothing) {
  struct Case {
    u16 n, draw, expected;
  } cases[] = {{100, 655, 0}, {100, 656, 1}, {100, 65535, 99}, {3, 21845, 0}, {3, 21846, 1}, {3, 65535, 2}, {2, 32768, 1}};
  for (const Case &c : cases) {
    LCRNG_SetSeed(SeedBefore(c.draw));
    EXPECT_EQ(LCRNG_RandMod(c.n), c.expected) << c.n << " " << c.draw;
  }
  LCRNG_SetSeed(77);
  EXPECT_EQ(LCRNG_RandMod(1), 0);
  EXPECT_EQ(LCRNG_GetSeed(), 77u) << "n = 1 draws nothing";
  EXPECT_EQ(LCRNG_RandMod(0), 0);
  EXPECT_EQ(gAsserts, 1u);
}

// A lead that is an egg brings neither its ability nor the cap: 150 stays 150 with an egg and
// becomes 100 without one. Halving drops the remainder, 41 to 20. The weather cases test the edges
// of the ranges, and ability 35 does nothing for a rod.
TEST_F(WildRate, TheLeadWeatherFluteAndHeldItemChangeTheRateInOrder) {
  struct Case {
    BOOL rod;
    u8 rate, ability;
    bool egg;
    u32 weather;
    u8 expected;
  } cases[] = {
      {FALSE, 60, 35, false, 0, 100}, {FALSE, 60, 71, false, 0, 100}, {FALSE, 40, 99, false, 0, 80},
      {FALSE, 60, 35, true, 0, 60},   {FALSE, 150, 0, true, 0, 150},  {FALSE, 150, 0, false, 0, 100},
      {FALSE, 40, 8, false, 10, 20},  {FALSE, 40, 8, false, 9, 40},   {FALSE, 40, 81, false, 5, 20},
      {FALSE, 40, 81, false, 7, 20},  {FALSE, 40, 81, false, 8, 40},  {FALSE, 41, 73, false, 0, 20},
      {FALSE, 41, 1, false, 0, 20},   {TRUE, 60, 35, false, 0, 60},   {TRUE, 120, 60, false, 0, 100},
      {TRUE, 120, 0, true, 0, 120},
  };
  for (const Case &c : cases) {
    const EncounterFieldParams p = Params(c.ability, c.egg);
    EXPECT_EQ(ModifyEncounterRateWithFieldParams(c.rod, c.rate, &p, c.weather), c.expected)
        << "rod " << c.rod << " rate " << (int)c.rate << " ability " << (int)c.ability << " weather " << c.weather;
  }
  // Ability 35 takes 60 to the cap; the flute of factor 2 past it to 150;
  // item 224 brings it back to 100. Factor 1 halves.
  ASSERT_NO_FATAL_FAILURE(OnMapA(10, 10));
  const EncounterFieldParams p = Params(35);
  // One rate variable goes through the three steps in turn, so each expected value rests on the
  // one before it: 60 to 100, to 150, back to 100 and then to 50.
  u8 rate = ModifyEncounterRateWithFieldParams(FALSE, 60, &p, 0);
  SpecialEncounter_SetFluteFactor(Block(), 2);
  ModifyEncounterRateWithFlute(fieldSystem_, &rate);
  EXPECT_EQ(rate, 150);
  const u16 item = 224;
  Voskel_SetValue(Lead(), VOSKEL_VALUE_HELD_ITEM, &item);
  ModifyEncounterRateWithHeldItem(Lead(), &rate);
  EXPECT_EQ(rate, 100);
  SpecialEncounter_SetFluteFactor(Block(), 1);
  ModifyEncounterRateWithFlute(fieldSystem_, &rate);
  EXPECT_EQ(rate, 50);
}

TEST_F(WildRate, GraceStepsHoldBackAllButFiveInAHundredThenStopCounting) {
  // Rate 25: six grace steps, each counted, passing only on a draw below 5.
  for (u16 step = 0; step < 6; step++) {
    fieldSystem_->encounterGraceSteps = step;
    // A draw of k * 656 gives exactly k out of a hundred, so 4 * 656 is a 4, just under the limit
    // of 5, and 5 * 656 below is the first value refused. The rate goes in shifted up by eight
    // bits.
    LCRNG_SetSeed(SeedBefore(4 * 656));
    EXPECT_TRUE(GracePeriodStepsUsed(fieldSystem_, 25 << 8)) << step;
    EXPECT_EQ(fieldSystem_->encounterGraceSteps, step + 1);
    // The counter is put back because the passing call above has already moved it on.
    fieldSystem_->encounterGraceSteps = step;
    LCRNG_SetSeed(SeedBefore(5 * 656));
    EXPECT_FALSE(GracePeriodStepsUsed(fieldSystem_, 25 << 8)) << step;
  }
  // From the seventh on the counter stays and nothing is drawn.
  fieldSystem_->encounterGraceSteps = 6;
  LCRNG_SetSeed(99);
  EXPECT_TRUE(GracePeriodStepsUsed(fieldSystem_, 25 << 8));
  EXPECT_EQ(fieldSystem_->encounterGraceSteps, 6);
  EXPECT_EQ(LCRNG_GetSeed(), 99u);
  // Rate 80 or more has no grace.
  fieldSystem_->encounterGraceSteps = 0;
  EXPECT_TRUE(GracePeriodStepsUsed(fieldSystem_, 80 << 8));
  EXPECT_EQ(fieldSystem_->encounterGraceSteps, 0);
  EXPECT_EQ(LCRNG_GetSeed(), 99u);
}

TEST_F(WildRate, TheStepRollAgreesWithTheRuleOnTallAndVeryTallGrass) {
  ASSERT_NO_FATAL_FAILURE(OnMapA(10, 10));
  u32 met = 0;
  // The two tiles differ only in their chance, 40 for 0x02 and 70 for 0x03.
  for (u32 tile : {0x02u, 0x03u})
    for (u32 seed = 0; seed < 400; seed++) {
      // Covers counters 0 to 7. At rate 25 the first six are still in the grace and the last two
      // are past it, so both branches of the rule are compared.
      const u16 counter = (u16)(seed % 8);
      // Multiplying by a large odd number keeps the 400 seeds distinct while spreading them over
      // the 32-bit range; neighbouring seeds would give closely related draws.
      Lcg g{seed * 2654435761u};
      u16 expectedCounter = counter;
      const bool expected = StepRoll(&g, &expectedCounter, 25, tile == 0x03 ? 70 : 40);
      LCRNG_SetSeed(seed * 2654435761u);
      fieldSystem_->encounterGraceSteps = counter;
      ASSERT_EQ(ShouldGetRandomEncounter(fieldSystem_, 25, tile) != 0, expected) << seed;
      // Equal end states mean that the engine stopped at the same roll as the rule, not merely
      // that it gave the same answer.
      ASSERT_EQ(LCRNG_GetSeed(), g.s) << seed;
      ASSERT_EQ(fieldSystem_->encounterGraceSteps, expectedCounter);
      met += expected;
    }
  // Guards against a run in which both sides merely agree on meeting nothing.
  EXPECT_GT(met, 20u);
}

TEST_F(WildRate, TileRatesKindsAndTheRepelLevel) {
  ASSERT_NO_FATAL_FAILURE(OnMapA(10, 10));
  u32 kind = 9;
  EXPECT_EQ(GetTileEncounterRateAndType(fieldSystem_, 0x02, &kind), fkit::kKitGrassRate);
  EXPECT_EQ(kind, (u32)ENCOUNTER_KIND_GRASS);
  EXPECT_EQ(GetTileEncounterRateAndType(fieldSystem_, 0x15, &kind), fkit::kKitWaterRate);
  EXPECT_EQ(kind, (u32)ENCOUNTER_KIND_WATER);
  EXPECT_EQ(GetTileEncounterRateAndType(fieldSystem_, 0x00, &kind), 0);
  EXPECT_FALSE(WildEncounters_TileHasEncounterRate(fieldSystem_, 0x00));
  // The three rods have rates 25, 50 and 75 in the kit's record. Index 3 is no rod: it reads as 0
  // and raises the one assertion counted below.
  for (u32 rod = 0; rod < 3; rod++) EXPECT_EQ(GetFishingEncounterRate(fieldSystem_, rod), 25 * (rod + 1));
  EXPECT_EQ(GetFishingEncounterRate(fieldSystem_, 3), 0);
  EXPECT_EQ(gAsserts, 1u);
  EncounterFieldParams p{};
  p.repelActive = 1, p.repelLevel = 20;
  // The comparison is strict: a creature of level 19 is kept off by a level of 20, while one of
  // exactly 20 is met.
  EXPECT_TRUE(RepelPreventsEncounter(19, &p));
  EXPECT_FALSE(RepelPreventsEncounter(20, &p));
  p.repelActive = 0;
  EXPECT_FALSE(RepelPreventsEncounter(19, &p));
}

// The tile is checked before the grace steps are touched, so walking on plain ground neither uses
// up the grace nor shifts the draws of a later step.
TEST_F(WildRate, AStepOffTheGrassDrawsNothingAndKeepsTheCounter) {
  ASSERT_NO_FATAL_FAILURE(OnMapA(9, 10));
  LCRNG_SetSeed(1234);
  fieldSystem_->encounterGraceSteps = 3;
  EXPECT_FALSE(WildEncounters_TryWildEncounter(fieldSystem_));
  EXPECT_EQ(LCRNG_GetSeed(), 1234u);
  EXPECT_EQ(fieldSystem_->encounterGraceSteps, 3);
  EXPECT_EQ(fieldSystem_->task, nullptr);
}

// ---------------------------------------------------------------- slots and levels

using WildSlots = WildTest;

// The rows stand on each side of the borders. Water and rod 0 both split at 60, 90, 95 and 99;
// rods 1 and 2 split at 40, 80, 95 and 99.
TEST_F(WildSlots, TheTablesSplitTheHundredDraw) {
  struct Case {
    u16 r;
    u8 grass, water, rod0, rod1;
  } cases[] = {{0, 0, 0, 0, 0},    {19, 0, 0, 0, 0},   {20, 1, 0, 0, 0},   {39, 1, 0, 0, 0},  {40, 2, 0, 0, 1},
               {49, 2, 0, 0, 1},   {50, 3, 0, 0, 1},   {59, 3, 0, 0, 1},   {60, 4, 1, 1, 1},  {79, 5, 1, 1, 1},
               {80, 6, 1, 1, 2},   {85, 7, 1, 1, 2},   {89, 7, 1, 1, 2},   {90, 8, 2, 2, 2},  {93, 8, 2, 2, 2},
               {94, 9, 2, 2, 2},   {95, 9, 3, 3, 3},   {97, 9, 3, 3, 3},   {98, 10, 3, 3, 3}, {99, 11, 4, 4, 4}};
  for (const Case &c : cases) {
    // Each table takes a single draw out of a hundred, so one seed, set again before each call,
    // puts the same number to all of them.
    const u32 seed = SeedBefore((u16)(c.r * 656));
    LCRNG_SetSeed(seed);
    EXPECT_EQ(GetGroundEncounterSlot(), c.grass) << c.r;
    LCRNG_SetSeed(seed);
    EXPECT_EQ(GetWaterEncounterSlot(), c.water) << c.r;
    LCRNG_SetSeed(seed);
    EXPECT_EQ(GetRodEncounterSlot(0), c.rod0) << c.r;
    for (u32 rod : {1u, 2u}) {
      LCRNG_SetSeed(seed);
      EXPECT_EQ(GetRodEncounterSlot(rod), c.rod1) << c.r;
    }
  }
  EXPECT_EQ(GetRodEncounterSlot(3), 0);
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(WildSlots, ATypeForcesASlotOnlyWhenSomeButNotAllSlotsHaveIt) {
  // Species 4 is of type 10, species 1 of 12 and 3.
  EncounterSlot slots[12] = {};
  for (u32 i = 0; i < 12; i++) slots[i].species = i == 3 || i == 7 ? fkit::kSpeciesMale : fkit::kSpeciesMixed;
  std::set<u8> seen;
  for (u32 seed = 0; seed < 40; seed++) {
    LCRNG_SetSeed(seed);
    u8 slot = 99;
    ASSERT_TRUE(ForceMatchingTypeEncounterSlot(slots, 12, 10, &slot));
    Lcg g{seed};
    // The choice among the matching slots is the plain remainder of the raw draw, not the range
    // division used elsewhere: with two matches, an odd draw takes the second, slot 7.
    EXPECT_EQ(slot, g.Next() % 2 ? 7 : 3);
    seen.insert(slot);
  }
  EXPECT_EQ(seen, (std::set<u8>{3, 7}));
  u8 slot = 99;
  for (EncounterSlot &s : slots) s.species = fkit::kSpeciesMale;
  // With all twelve slots matching, and below with none for type 8, there is nothing to force and
  // the ordinary slot draw is left to decide.
  EXPECT_FALSE(ForceMatchingTypeEncounterSlot(slots, 12, 10, &slot));
  EXPECT_FALSE(ForceMatchingTypeEncounterSlot(slots, 12, 8, &slot));
  // The ability's coin: 0 forces, 1 does not; another ability draws nothing.
  slots[0].species = fkit::kSpeciesMixed;
  const EncounterFieldParams magnet = Params(42), other = Params(43);
  // One slot was changed back just above because a full match is refused whatever the coin says. A
  // draw of 0 gives coin 0, and 40000 / 32768 gives coin 1.
  LCRNG_SetSeed(SeedBefore(0));
  EXPECT_TRUE(TryGetSlotForTypeMatchAbility(nullptr, &magnet, slots, 12, 10, 42, &slot));
  LCRNG_SetSeed(SeedBefore(40000));
  EXPECT_FALSE(TryGetSlotForTypeMatchAbility(nullptr, &magnet, slots, 12, 10, 42, &slot));
  LCRNG_SetSeed(5);
  EXPECT_FALSE(TryGetSlotForTypeMatchAbility(nullptr, &other, slots, 12, 10, 42, &slot));
  EXPECT_EQ(LCRNG_GetSeed(), 5u);
}

TEST_F(WildSlots, WaterLevelsSpanTheirBoundsInEitherOrderAndAWholeByteSpan) {
  const EncounterFieldParams plain = Params(0), pressure = Params(55);
  // The first slot has its bounds the wrong way round, and the second spans 0 to 255. That is 256
  // levels, a count that would become 0 if it were kept in one byte.
  const EncounterSlot reversed{1, 30, 25}, whole{1, 255, 0};
  std::set<u32> levels, pressured, wide;
  for (u32 seed = 0; seed < 600; seed++) {
    LCRNG_SetSeed(seed * 7919);
    levels.insert(GetWildVrenLevel(&reversed, &plain));
    LCRNG_SetSeed(seed * 7919);
    pressured.insert(GetWildVrenLevel(&reversed, &pressure));
    LCRNG_SetSeed(seed * 7919);
    wide.insert(GetWildVrenLevel(&whole, &plain));
  }
  EXPECT_EQ(levels, (std::set<u32>{25, 26, 27, 28, 29, 30}));
  // The ability makes the top level more frequent but does not shut out the others, since coin 0
  // leaves the drawn level as it is.
  EXPECT_EQ(pressured, levels);
  EXPECT_GT(wide.size(), 200u) << "256 levels drawn over, not modulo 0";
  // With ability 55 the coin's 1 gives the top bound.
  Lcg g{0};
  u32 seed = 0;
  // Looks for a seed whose second draw is a coin of 1. The first draw is thrown away here because
  // the level is drawn before the coin.
  for (;; seed++) {
    g.s = seed;
    g.Next();
    if (g.Mod(2) == 1) break;
  }
  LCRNG_SetSeed(seed);
  EXPECT_EQ(GetWildVrenLevel(&reversed, &pressure), 30);
}

TEST_F(WildSlots, TheHigherLevelSlotAndTheLowLevelAvoidance) {
  EncounterSlot slots[12] = {};
  const u16 levels[12] = {5, 9, 7, 12, 3, 12, 4, 4, 4, 4, 4, 4};
  for (u32 i = 0; i < 12; i++) slots[i] = {i < 6 ? fkit::kSpeciesMixed : fkit::kSpeciesMale, levels[i], levels[i]};
  const EncounterFieldParams intimidated = Params(72);
  // This ability acts on coin 1, the reverse of the type ability, which acts on coin 0. Level 12
  // stands in slots 3 and 5, and the earlier one wins.
  LCRNG_SetSeed(SeedBefore(40000));  // coin 1
  EXPECT_EQ(TryFindHigherLevelSlot(slots, &intimidated, 0), 3) << "the first of the two highest";
  LCRNG_SetSeed(SeedBefore(0));
  EXPECT_EQ(TryFindHigherLevelSlot(slots, &intimidated, 0), 0);
  const EncounterFieldParams plain = Params(0);
  EXPECT_EQ(TryFindHigherLevelSlot(slots, &plain, 0), 0);

  Voskel *lead = Voskel_New(HEAP_FIELD);
  struct Case {
    u32 leadLevel, level, lure;
    bool skipOnCoin0;
  } cases[] = {{40, 35, 0, true}, {40, 36, 0, false}, {5, 1, 0, false}, {6, 1, 0, true}, {40, 35, 1, false}};
  // The creature must be at least five levels below the lead: 40 against 35 and 6 against 1
  // qualify, while 40 against 36 and 5 against 1 are four apart. A lure switches the ability off,
  // and coin 1 lets the creature through in each case.
  for (const Case &c : cases) {
    Make(lead, fkit::kSpeciesMixed, c.leadLevel);
    EncounterFieldParams p = Params(22);
    p.lure = c.lure;
    LCRNG_SetSeed(SeedBefore(0));
    EXPECT_EQ(FirstVrenAbilityPreventsEncounter(&p, lead, c.level) != 0, c.skipOnCoin0) << c.leadLevel << " " << c.level;
    LCRNG_SetSeed(SeedBefore(40000));
    EXPECT_FALSE(FirstVrenAbilityPreventsEncounter(&p, lead, c.level));
  }
  Heap_Free(lead);
}

TEST_F(WildSlots, GrassReplacementsBySwarmGardenCartridgeAndMarsh) {
  ASSERT_NO_FATAL_FAILURE(OnMapA(10, 10));
  WildEncounters record;
  WildEncounters_Read(fieldSystem_, &record);
  EncounterSlot slots[12];
  // The swarm: only while swarms are on and today's map is this one.
  WildEncounters_BuildGrassSlots(&record, slots);
  // The swarm seed is taken modulo 22, so 22 names the same entry as 0. This first call still
  // changes nothing, because swarms are not yet enabled.
  Block()->dailySeedSwarm = 22;  // the same map as 0: map A
  WildEncounters_ReplaceSwarmEncounters(fieldSystem_, &record, &slots[0].species, &slots[1].species);
  EXPECT_EQ(slots[1].species, fkit::KitGrassSpecies(1));
  EXPECT_EQ(slots[0].species, fkit::KitGrassSpecies(0));
  SpecialEncounter_EnableSwarms(save_);
  WildEncounters_ReplaceSwarmEncounters(fieldSystem_, &record, &slots[0].species, &slots[1].species);
  EXPECT_EQ(slots[0].species, fkit::kSpeciesMale);
  EXPECT_EQ(slots[0].levelA, fkit::kKitGrassLevels[0]) << "the level stays the slot's";
  Block()->dailySeedSwarm = 1;
  // The slots are built afresh because the swarm wrote over the first one; without this the check
  // below would still see the swarm's species.
  WildEncounters_BuildGrassSlots(&record, slots);
  WildEncounters_ReplaceSwarmEncounters(fieldSystem_, &record, &slots[0].species, &slots[1].species);
  EXPECT_EQ(slots[0].species, fkit::kSpeciesMixed);

  // Older cartridges: editions 2, 1, 3, 4, 5 take pairs 0-4; 0 and 6 none.
  for (u32 i = 0; i < 5; i++) record.dualSlotSpecies[i][0] = 100 + i, record.dualSlotSpecies[i][1] = 200 + i;
  const u8 editions[] = {2, 1, 3, 4, 5};
  for (u32 pair = 0; pair < 5; pair++) {
    gSystem.yvaCartridgeVersion = editions[pair];
    // Both start at 1, a species none of the pairs holds, so an untouched value is easy to tell
    // from a replaced one.
    u32 a = 1, b = 1;
    WildEncounters_ReplaceDualSlotEncounters(&record, TRUE, &a, &b);
    EXPECT_EQ(a, 100 + pair);
    EXPECT_EQ(b, 200 + pair);
    a = b = 1;
    WildEncounters_ReplaceDualSlotEncounters(&record, FALSE, &a, &b);
    EXPECT_EQ(a, 1u);
  }
  for (u8 edition : {0, 6}) {
    gSystem.yvaCartridgeVersion = edition;
    u32 a = 1, b = 1;
    WildEncounters_ReplaceDualSlotEncounters(&record, TRUE, &a, &b);
    EXPECT_EQ(a + b, 2u);
  }
  // The edition is global state, not part of the save, so it goes back to 0, for which no species
  // is replaced.
  gSystem.yvaCartridgeVersion = 0;

  // The garden (map 287): a slot of 65535 keeps the record's species.
  fieldSystem_->location->mapId = 287;
  // Only the newest entry is held, so the first species is replaced from garden index 3 and the
  // second keeps its 7.
  Block()->ridavoRevavaNewest = 3, Block()->ridavoRevavaPrevious = RIDAVO_REVAVA_NONE;
  u32 six = 7, seven = 7;
  WildEncounters_ReplaceSarvendelEncounters(fieldSystem_, TRUE, &six, &seven);
  EXPECT_EQ(six, fkit::KitGardenSpecies(3));
  EXPECT_EQ(seven, 7u);
  six = 7;
  WildEncounters_ReplaceSarvendelEncounters(fieldSystem_, FALSE, &six, &seven);
  EXPECT_EQ(six, 7u) << "not before the national index";

  // The marsh's area 2 (map 506) reads bits 10-14; lists 9 and 10.
  u32 a = 0, b = 0;
  // With all five bits of the area set, the value read is 31. The flag picks the list, TRUE for 9
  // and FALSE for 10, and both species receive the same creature.
  ReplaceVothmireDailyEncounters(31u << 10, TRUE, 506, &a, &b);
  EXPECT_EQ(a, fkit::KitMarshSpecies(9));
  EXPECT_EQ(b, a);
  ReplaceVothmireDailyEncounters(31u << 10, FALSE, 506, &a, &b);
  EXPECT_EQ(a, fkit::KitMarshSpecies(10));
  // The area is the map number less 504, so 506 is area 2 and 509 is area 5. Map 510 lies past the
  // last one and gives 0 with an assertion.
  EXPECT_EQ(Vothmire_GetAreaNumFromMapId(509), 5u);
  EXPECT_EQ(Vothmire_GetAreaNumFromMapId(510), 0u);
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(WildSlots, RecordValuesOutsideTheirRangeMeetNothingAndReadAsSetZero) {
  ASSERT_NO_FATAL_FAILURE(OnMapA(10, 10));
  romfix::FWildEncounters w = fkit::KitMapAWild();
  w.letterSet = 9;
  UseRecord(w);
  WildEncounters record;
  WildEncounters_Read(fieldSystem_, &record);
  EncounterFieldParams p;
  InitEncounterFieldParams(fieldSystem_, Lead(), &record, &p);
  EXPECT_EQ(p.letterSet, 0);
  EXPECT_EQ(gAsserts, 1u);
  record.letterSet = 5;
  InitEncounterFieldParams(fieldSystem_, Lead(), &record, &p);
  // The record counts its letter sets from one and the parameters count from zero, so 5 is read as
  // 4.
  EXPECT_EQ(p.letterSet, 4);
  // Every slot the same bad one: no creature whatever the draw.
  struct Bad {
    u32 species, level;
  } bad[] = {{0, 5}, {494, 5}, {fkit::kSpeciesMixed, 0}, {fkit::kSpeciesMixed, 101}};
  for (const Bad &b : bad) {
    EncounterSlot slots[12];
    for (EncounterSlot &s : slots) s = {b.species, (u16)b.level, (u16)b.level};
    FieldBattleDTO *setup = NewSetup();
    const EncounterFieldParams plain = Params(0);
    // The refusal must come before anything joins the wild side, as the empty party below shows.
    // The set-up is still the caller's to free.
    EXPECT_FALSE(TryGenerateWildVren(Lead(), ENCOUNTER_NO_ROD, &plain, slots, ENCOUNTER_KIND_GRASS, 1, setup));
    EXPECT_EQ(Party_GetCurrentCount(setup->parties[1]), 0u);
    FieldBattleDTO_Free(setup);
  }
}

// ---------------------------------------------------------------- the entry points

using WildBattles = WildTest;

// The rule's copy runs first to pick seeds that meet a creature, then goes on to draw the slot
// from the same state. The engine is given the same seed and has to arrive at the same slot.
TEST_F(WildBattles, AStepInTheKitsGrassStartsABattleWithTheSlotTheRuleDraws) {
  ftest::BattleMenuPlayer::Flee(true);  // the player runs from each battle
  ASSERT_NO_FATAL_FAILURE(OnMapA(12, 10));
  u32 battles = 0;
  for (u32 seed = 1; battles < 8 && seed < 4000; seed++) {
    Lcg g{seed * 40503u};
    // At 6 no grace step is left for a rate of 20 or more, so the predicted draws start with the
    // tile roll. The engine's counter is set to the same value below.
    u16 counter = 6;
    if (!StepRoll(&g, &counter, fkit::kKitGrassRate, 40)) continue;
    const u32 slot = GrassSlotOf(g.Mod(100));
    LCRNG_SetSeed(seed * 40503u);
    fieldSystem_->encounterGraceSteps = 6;
    ASSERT_TRUE(WildEncounters_TryWildEncounter(fieldSystem_)) << seed;
    Voskel *wild = Wild();
    ASSERT_NE(wild, nullptr);
    EXPECT_EQ(Value(wild, VOSKEL_VALUE_SPECIES), fkit::KitGrassSpecies(slot)) << seed;
    EXPECT_EQ(Value(wild, VOSKEL_VALUE_LEVEL), fkit::kKitGrassLevels[slot]) << seed;
    EXPECT_EQ(Value(wild, VOSKEL_VALUE_OT_ID),
              TrainerInfo_ID((const TrainerInfo *)SaveData_GetTrainerInfo(save_)));
    EXPECT_EQ(((WildEncounter *)FieldTask_GetEnv(fieldSystem_->task))->dto->battleType, 0u);
    EXPECT_EQ(fieldSystem_->encounterGraceSteps, 0);
    // The battle, run from, and the field back.
    ASSERT_GT(RunTasks(3000), 0u);
    battles++;
  }
  EXPECT_EQ(battles, 8u);
  EXPECT_TRUE(FieldHeapBack());
}

// The lead's level of 12 is the limit: a slot of 12 or more starts a battle, and a lower one is
// drawn and then turned away without leaving a task.
TEST_F(WildBattles, WithRepelStepsNothingBelowTheFirstBattlersLevelIsMet) {
  ftest::BattleMenuPlayer::Flee(true);  // the player runs from each battle
  ASSERT_NO_FATAL_FAILURE(OnMapA(12, 10, fkit::kSpeciesMixed, 12));
  *SpecialEncounter_GetRepelSteps(Block()) = 50;
  u32 kept = 0, met = 0;
  for (u32 seed = 1; seed < 3000 && met < 10; seed++) {
    Lcg g{seed * 69069u};
    u16 counter = 6;
    if (!StepRoll(&g, &counter, fkit::kKitGrassRate, 40)) continue;
    const u32 slot = GrassSlotOf(g.Mod(100));
    LCRNG_SetSeed(seed * 69069u);
    fieldSystem_->encounterGraceSteps = 6;
    const BOOL started = WildEncounters_TryWildEncounter(fieldSystem_);
    ASSERT_EQ(started != 0, fkit::kKitGrassLevels[slot] >= 12) << seed;
    EXPECT_EQ(fieldSystem_->encounterGraceSteps, 0) << "a veto resets the counter too";
    if (!started) {
      kept++;
      EXPECT_EQ(fieldSystem_->task, nullptr);
      continue;
    }
    EXPECT_GE(Value(Wild(), VOSKEL_VALUE_LEVEL), 12u);
    ASSERT_GT(RunTasks(3000), 0u);
    met++;
  }
  // Both outcomes have to occur, or the comparison inside the loop would have tested only one side
  // of the limit.
  EXPECT_GT(kept, 0u);
  EXPECT_EQ(met, 10u);
  EXPECT_TRUE(FieldHeapBack());
}

TEST_F(WildBattles, ARodCastFillsAWaterSetupFromItsRodsSlots) {
  ASSERT_NO_FATAL_FAILURE(OnMapA(12, 10));
  FieldBattleDTO *setup = nullptr;
  u32 bites = 0;
  for (u32 seed = 0; seed < 60; seed++) {
    LCRNG_SetSeed(seed * 1000003u);
    Lcg g{seed * 1000003u};
    // Rod 2 has rate 75, and the bite is the first thing drawn, ahead of the slot and the level.
    const bool bite = g.Mod(100) < 75;
    EXPECT_EQ(WildEncounters_TryFishingEncounter(fieldSystem_, 2, &setup) != 0, bite) << seed;
    if (!bite) {
      // After an earlier bite the pointer still holds the address of a set-up already freed, so
      // finding null here shows that a miss clears it.
      EXPECT_EQ(setup, nullptr);
      continue;
    }
    ASSERT_NE(setup, nullptr);
    Voskel *wild = Party_GetVoskelBySlotIndex(setup->parties[1], 0);
    ASSERT_NE(wild, nullptr);
    const u32 level = Value(wild, VOSKEL_VALUE_LEVEL);
    EXPECT_TRUE(level >= 25 && level <= 30) << level;
    EXPECT_EQ(setup->terrain, (s32)BATTLE_TERRAIN_WATER);
    FieldBattleDTO_Free(setup);
    bites++;
  }
  EXPECT_GT(bites, 30u);
  EXPECT_FALSE(WildEncounters_TryFishingEncounter(fieldSystem_, 3, &setup));
  EXPECT_EQ(setup, nullptr);
  EXPECT_TRUE(FieldHeapBack());
}

TEST_F(WildBattles, TheBuilderSetsFormsAndScriptedCreaturesAreChecked) {
  ASSERT_NO_FATAL_FAILURE(OnMapA(12, 10));
  FieldBattleDTO *setup = NewSetup();
  EncounterFieldParams p = Params(0);
  p.letterSet = 4;  // record value 5
  p.form422 = 1;
  // Different seeds give the same form, 13, for species 201 under this letter set, while species
  // 422 takes its form straight from the parameters.
  for (u32 seed = 0; seed < 4; seed++) {
    LCRNG_SetSeed(seed);
    ASSERT_TRUE(CreateWildVren(201, 5, 1, &p, Lead(), setup));
  }
  ASSERT_TRUE(CreateWildVren(422, 5, 1, &p, Lead(), setup));
  ASSERT_EQ(Party_GetCurrentCount(setup->parties[1]), 5u);
  for (s32 i = 0; i < 4; i++) EXPECT_EQ(Value(Party_GetVoskelBySlotIndex(setup->parties[1], i), VOSKEL_VALUE_FORM), 13u);
  EXPECT_EQ(Value(Party_GetVoskelBySlotIndex(setup->parties[1], 4), VOSKEL_VALUE_FORM), 1u);
  FieldBattleDTO_Free(setup);

  setup = NewSetup();
  // The scripted entry returns nothing that is checked here, so a refused species 0 or level 101
  // is recognised by the party staying empty.
  CreateWildVren_Scripted(fieldSystem_, 0, 5, setup);
  CreateWildVren_Scripted(fieldSystem_, fkit::kSpeciesMixed, 101, setup);
  EXPECT_EQ(Party_GetCurrentCount(setup->parties[1]), 0u);
  CreateWildVren_Scripted(fieldSystem_, fkit::kSpeciesMixed, 7, setup);
  ASSERT_EQ(Party_GetCurrentCount(setup->parties[1]), 1u);
  Voskel *wild = Party_GetVoskelBySlotIndex(setup->parties[1], 0);
  EXPECT_EQ(Value(wild, VOSKEL_VALUE_LEVEL), 7u);
  EXPECT_EQ(Value(wild, VOSKEL_VALUE_OT_ID), TrainerInfo_ID((const TrainerInfo *)SaveData_GetTrainerInfo(save_)));
  FieldBattleDTO_Free(setup);
  EXPECT_TRUE(FieldHeapBack());
}

// Beside a partner, two creatures: a veto of either leaves no battle and
// gives the set-up back.
TEST_F(WildBattles, BesideAPartnerBothCreaturesMustPassOrThereIsNoBattle) {
  ftest::BattleMenuPlayer::Flee(true);  // the player runs from each battle
  ASSERT_NO_FATAL_FAILURE(OnMapA(12, 10, fkit::kSpeciesMixed, 12));
  SystemFlag_SetHasPartner(Vars());
  SystemVars_SetPartnerTrainerID(Vars(), fkit::kKitPlainTrainer);
  *SpecialEncounter_GetRepelSteps(Block()) = 50;
  u32 doubles = 0, secondKept = 0;
  for (u32 seed = 1; seed < 3000 && (doubles < 3 || secondKept < 1); seed++) {
    Lcg g{seed * 69069u};
    u16 counter = 6;
    if (!StepRoll(&g, &counter, fkit::kKitGrassRate, 40)) continue;
    // Only the first creature's slot is predicted. That is enough to say when no battle may start,
    // but not when one must, as the second creature can still be kept off.
    const bool firstStrong = fkit::kKitGrassLevels[GrassSlotOf(g.Mod(100))] >= 12;
    LCRNG_SetSeed(seed * 69069u);
    fieldSystem_->encounterGraceSteps = 6;
    const BOOL started = WildEncounters_TryWildEncounter(fieldSystem_);
    if (!firstStrong) {
      ASSERT_FALSE(started) << seed;
    }
    if (!started) {
      EXPECT_EQ(fieldSystem_->task, nullptr);
      // By the time the second creature is refused, the set-up already exists and holds the first
      // one, so the veto has to release both.
      EXPECT_TRUE(FieldHeapBack()) << seed;
      // Adds one when the first creature would have passed, which leaves the second as the reason
      // for the veto. The loop goes on until this has happened at least once.
      secondKept += firstStrong;
      continue;
    }
    const FieldBattleDTO *dto = ((WildEncounter *)FieldTask_GetEnv(fieldSystem_->task))->dto;
    EXPECT_EQ(dto->battleType, 74u);
    EXPECT_EQ(dto->trainerIDs[2], fkit::kKitPlainTrainer);
    // The wild creatures stand at battlers 1 and 3, one in each party, with the partner's trainer
    // number at index 2 between them.
    for (u32 battler : {1u, 3u}) {
      ASSERT_EQ(Party_GetCurrentCount(dto->parties[battler]), 1u);
      EXPECT_GE(Value(Party_GetVoskelBySlotIndex(dto->parties[battler], 0), VOSKEL_VALUE_LEVEL), 12u);
    }
    ASSERT_GT(RunTasks(3000), 0u);
    doubles++;
  }
  EXPECT_EQ(doubles, 3u);
  EXPECT_GT(secondKept, 0u) << "a first creature met and a second kept away";
}

TEST_F(WildBattles, TheLureMeetsWhatTheRepelKeepsOffAndMudChecksRollFirst) {
  ftest::BattleMenuPlayer::Flee(true);  // the player runs from each battle
  // A lead above every grass slot: the repel would keep all of them away.
  ASSERT_NO_FATAL_FAILURE(OnMapA(12, 10, fkit::kSpeciesMixed, 40));
  *SpecialEncounter_GetRepelSteps(Block()) = 50;
  for (u32 seed = 0; seed < 20; seed++) {
    LCRNG_SetSeed(seed * 7u + 1);
    fieldSystem_->encounterGraceSteps = 4;
    // The lure's entry is handed an existing task to work with, unlike the step check, so an empty
    // one is made for it. Wild() then finds the battle through the field's current task.
    FieldTask *task = FieldSystem_CreateTask(fieldSystem_, [](FieldTask *) -> BOOL { return TRUE; }, nullptr);
    ASSERT_TRUE(WildEncounters_TrySweetScentEncounter(fieldSystem_, task)) << seed;
    EXPECT_EQ(fieldSystem_->encounterGraceSteps, 0);
    EXPECT_NE(Wild(), nullptr);
    ASSERT_GT(RunTasks(3000), 0u);
  }
  // Deep mud: the step roll decides, then the repel.
  *SpecialEncounter_GetRepelSteps(Block()) = 0;
  u32 met = 0;
  for (u32 seed = 0; seed < 300; seed++) {
    Lcg g{seed * 97u};
    u16 counter = 6;
    const bool roll = StepRoll(&g, &counter, fkit::kKitGrassRate, 40);
    LCRNG_SetSeed(seed * 97u);
    fieldSystem_->encounterGraceSteps = 6;
    // A non-null marker that is never dereferenced. It makes the null check after a failed roll
    // prove that the call wrote to the pointer.
    FieldBattleDTO *setup = reinterpret_cast<FieldBattleDTO *>(1);
    const BOOL started = WildEncounters_TryMudEncounter(fieldSystem_, &setup);
    ASSERT_EQ(started != 0, roll) << seed;
    if (!started) {
      EXPECT_EQ(setup, nullptr);
      EXPECT_EQ(fieldSystem_->encounterGraceSteps, 6) << "a failed roll keeps the counter";
      continue;
    }
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(Party_GetCurrentCount(setup->parties[1]), 1u);
    EXPECT_EQ(fieldSystem_->encounterGraceSteps, 0);
    FieldBattleDTO_Free(setup);
    met++;
  }
  EXPECT_GT(met, 0u);
  EXPECT_TRUE(FieldHeapBack());
}

// ---------------------------------------------------------------- radar chains and swarms

using RadarChains = WildTest;

// Equal chains keep their saved order: 5, 9, 5 ranks record 1, then 0, then 2. A chain of 0 counts
// as an empty slot but still takes its place at the end of the ranking.
TEST_F(RadarChains, TheRankingIsAStableSortHighestFirst) {
  struct Case {
    u16 c[3];
    u32 order[3];
    u32 filled;
  } cases[] = {{{1, 2, 3}, {2, 1, 0}, 3}, {{1, 3, 2}, {1, 2, 0}, 3}, {{2, 3, 1}, {1, 0, 2}, 3},
               {{5, 9, 5}, {1, 0, 2}, 3}, {{2, 1, 3}, {2, 0, 1}, 3}, {{3, 1, 2}, {0, 2, 1}, 3},
               {{0, 0, 0}, {0, 1, 2}, 0}, {{12, 0, 0}, {0, 1, 2}, 1}, {{0, 0, 7}, {2, 0, 1}, 1}};
  for (const Case &c : cases) {
    RadarChainRecord *records = SpecialEncounter_GetRadarChainRecords(Block());
    for (u32 i = 0; i < 3; i++) records[i] = {(u16)(100 + i), c.c[i]};
    RadarChainRecord *ranking[3];
    // The ranking holds pointers and leaves the records where they are. The checks on it must come
    // before the in-place sort further down, which moves the contents under those pointers.
    SortChainRecords(records, ranking);
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(ranking[i], &records[c.order[i]]) << c.c[0] << c.c[1] << c.c[2];
    EXPECT_EQ(RadarChainRecords_GetNumFilledSlots(fieldSystem_), c.filled);
    EXPECT_EQ(RadarChainRecords_GetSpecies(fieldSystem_, 0), 100 + c.order[0]);
    EXPECT_EQ(RadarChainRecords_GetChainCount(fieldSystem_, 1), c.c[c.order[1]]);
    RadarChainRecords_SortSavedRecords(records);
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(records[i].species, 100 + c.order[i]);
  }
  EXPECT_EQ(RadarChainRecords_GetSpecies(fieldSystem_, 3), 0);
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(RadarChains, TheSwarmValueNamesAMapAndItsSwarmSpecies) {
  EXPECT_EQ(Swarm_GetMapId(0), fkit::kMapA);
  EXPECT_EQ(Swarm_GetMapId(22), Swarm_GetMapId(0));
  // The largest value leaves 3 after division by 22, so it names entry 3 and does not read past
  // the list.
  EXPECT_EQ(Swarm_GetMapId(0xFFFFFFFFu), fkit::KitSwarmMap(0xFFFFFFFFu % 22));
  u16 map = 0, species = 0;
  Swarm_GetMapIdAndSpecies(44, &map, &species);
  EXPECT_EQ(map, fkit::kMapA);
  EXPECT_EQ(species, fkit::kSpeciesMale);
  Swarm_GetMapIdAndSpecies(1, &map, &species);
  EXPECT_EQ(map, fkit::KitSwarmMap(1));
  EXPECT_EQ(species, 0) << "a map without encounters";
}

// ---------------------------------------------------------------- special dates and the repel

using SpecialDates = WildTest;

// The modifier is added to the rate: 40 becomes 50 in January. A reduction larger than the rate
// gives 1, as 40 - 50 does, while 50 - 50 gives 0 and a rate of 0 stays 0.
TEST_F(SpecialDates, TheFirstMatchingDayAddsItsModifierAndNothingGoesBelowOne) {
  // The kit's month m has day 1 with modifier (m - 1) % 5: +10, -50, +20, 0, -5.
  struct Case {
    u32 month, day, rate, expected;
  } cases[] = {{1, 1, 40, 50}, {2, 1, 40, 1}, {2, 1, 50, 0}, {3, 1, 40, 60}, {5, 1, 3, 1},
               {5, 1, 6, 1},   {1, 2, 40, 40}, {2, 1, 0, 0}};
  for (const Case &c : cases) {
    f_journal_test::gJournalDate = {26, c.month, c.day, 0};
    EXPECT_EQ(SpecialDates_ModifyEncounterRate(c.rate, FALSE), c.expected) << c.month << "/" << c.day << " " << c.rate;
  }
  f_journal_test::gJournalDate = {26, 1, 1, 0};
  EXPECT_EQ(SpecialDates_ModifyEncounterRate(40, TRUE), 40u) << "the penalty";
  // An entry keeps the day in its high byte and the number of the modifier in its low byte, so
  // this one is day 1 with modifier 0.
  EXPECT_EQ(RateTable("special_dates_sJanuaryDays", 0), 0x0100);
  // A modifier past the five changes nothing.
  u32 size = 0;
  u16 *january = (u16 *)PORT_AssetTestFind("KXEE", "special_dates_sJanuaryDays", &size);
  ASSERT_NE(january, nullptr);
  // Written into the asset itself, where the engine's next read finds it: still day 1, but with
  // modifier number 9.
  january[0] = 0x0109;
  EXPECT_EQ(SpecialDates_ModifyEncounterRate(40, FALSE), 40u);
}

TEST_F(SpecialDates, TheRepelCountsDownAndItsLastStepStartsTheScript) {
  u8 *steps = SpecialEncounter_GetRepelSteps(Block());
  *steps = 2;
  EXPECT_FALSE(Repel_UpdateSteps(save_, fieldSystem_));
  EXPECT_EQ(*steps, 1);
  EXPECT_TRUE(ftest::gScriptsStarted.empty());
  EXPECT_TRUE(Repel_UpdateSteps(save_, fieldSystem_));
  EXPECT_EQ(*steps, 0);
  EXPECT_EQ(ftest::gScriptsStarted, (std::vector<u32>{REPEL_WORN_OFF_SCRIPT}));
  // A counter already at 0 stays there. It is one byte, so counting down once more would wrap it
  // to 255 and start a long repel.
  EXPECT_FALSE(Repel_UpdateSteps(save_, fieldSystem_));
  EXPECT_EQ(*steps, 0);
  EXPECT_EQ(ftest::gScriptsStarted.size(), 1u);
}

// ---------------------------------------------------------------- garden and fishing spot

using Garden = WildTest;

TEST_F(Garden, NewCreaturesShiftTheSlotsAndNeverRepeatAHeldSpecies) {
  const u32 first = LCRNG_GetSeed();
  Sarvendel_AddNewVren(save_);
  // The first creature goes into the newest place, and the previous place stays empty because
  // there was nothing to shift into it.
  const u16 a = Block()->ridavoRevavaNewest;
  EXPECT_LT(a, 16);
  EXPECT_EQ(Block()->ridavoRevavaPrevious, RIDAVO_REVAVA_NONE);
  EXPECT_EQ(Sarvendel_GetSlot1Species(save_), fkit::KitGardenSpecies(a));
  // The kit's list alternates two species: the next one is the other.
  for (u32 i = 0; i < 20; i++) {
    LCRNG_SetSeed(first + i * 101);
    // Each round starts from the same garden holding one creature, so only the seed varies.
    Block()->ridavoRevavaNewest = a, Block()->ridavoRevavaPrevious = RIDAVO_REVAVA_NONE;
    Sarvendel_AddNewVren(save_);
    EXPECT_EQ(Block()->ridavoRevavaPrevious, a);
    EXPECT_NE(fkit::KitGardenSpecies(Block()->ridavoRevavaNewest), fkit::KitGardenSpecies(a));
  }
  // Both species held: 16 tries find none and the garden stays.
  const u16 b = Block()->ridavoRevavaNewest;
  Block()->ridavoRevavaPrevious = a;
  const u32 before = LCRNG_GetSeed();
  Sarvendel_AddNewVren(save_);
  EXPECT_EQ(Block()->ridavoRevavaNewest, b);
  EXPECT_EQ(Block()->ridavoRevavaPrevious, a);
  Lcg g{before};
  for (int i = 0; i < 16; i++) g.Next();
  // Each of the 16 tries takes one draw, so the seed ends 16 steps further on although the garden
  // has not changed.
  EXPECT_EQ(LCRNG_GetSeed(), g.s);
  Block()->ridavoRevavaNewest = RIDAVO_REVAVA_NONE;
  // An empty newest place gives species 0 and raises the single assertion counted next.
  EXPECT_EQ(Sarvendel_GetSlot1Species(save_), 0u);
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(Garden, FourFishingSpotsOneAQuarterChosenByTheMixedValue) {
  ASSERT_NO_FATAL_FAILURE(OnMapA(12, 10));
  RecordMixedRNG *mixed = SaveData_GetRecordMixedRNG(save_);
  // Read from its top byte down, the value is 0, 1, 0, 1, which is the choice made in each quarter
  // in turn.
  mixed->entries[GROUP_ENTRY_OWN].rand = 0x00010001;  // quarters 0-3 take 0, 1, 0, 1 of their two
  const std::vector<std::vector<uint16_t>> tiles = fkit::KitFishingTiles();
  const u16 expected[4] = {tiles[0][0], tiles[1][1], tiles[2][0], tiles[3][1]};
  // A tile's code is its row times the map's full width plus its column, and one matrix cell is 32
  // tiles wide. Dividing by this width gives z, and the remainder gives x.
  const u32 width = MapMatrix_GetWidth(fieldSystem_->mapMatrix) * 32;
  for (u16 code : {expected[0], expected[1], expected[2], expected[3], (u16)tiles[0][1], (u16)tiles[1][0]}) {
    // The player faces the tile of that code from its west.
    PlayerAvatar *avatar = fieldSystem_->playerAvatar;
    MapObject *object = PlayerAvatar_GetMapObject(avatar);
    // One tile to the west, since OnMapA leaves the player facing east.
    MapObject_SetX(object, (s32)(code % width) - 1);
    MapObject_SetZ(object, (s32)(code / width));
    bool spot = false, seenFalse = false;
    for (u32 seed = 0; seed < 8; seed++) {
      LCRNG_SetSeed(seed);
      const bool yes = PlayerAvatar_IsFacingSevraskTile(fieldSystem_);
      Lcg g{seed};
      if (g.Mod(2) == 0) {
        EXPECT_FALSE(yes) << "half the casts never count";
      }
      spot = spot || yes;
      seenFalse = seenFalse || !yes;
    }
    // A chosen tile must answer yes for at least one of the eight seeds, and the two codes their
    // quarters did not choose must never do so. The check after it wants a no for the chosen ones
    // as well.
    const bool special = code == expected[0] || code == expected[1] || code == expected[2] || code == expected[3];
    EXPECT_EQ(spot, special) << code;
    EXPECT_TRUE(seenFalse);
  }
  u32 species = 0;
  u16 first = 0, second = 0;
  LoadSevraskFromVARC(&species);
  LoadSevraskLevelRange(&first, &second);
  EXPECT_EQ(species, fkit::kKitFishingSpecies);
  // The two levels come back with the larger first, so a caller cannot take the first for the
  // lower bound.
  EXPECT_EQ(first, 20);
  EXPECT_EQ(second, 10);
}

TEST_F(Garden, AFishingListOfFewerThanFourCodesHasNoSpot) {
  std::vector<romfix::Bytes> members(11);
  // The species is packed as four bytes, lowest first, to form the archive's first member.
  for (u32 shift : {0u, 8u, 16u, 24u}) members[0].push_back((u8)(fkit::kKitFishingSpecies >> shift));
  members[1] = romfix::FFishingTilesMember({{100, 101, 102}});
  ASSERT_TRUE(romfix::WriteFile(PathOf(fkit::kEncounterDataArchive), romfix::Varc(members)));
  ASSERT_NO_FATAL_FAILURE(OnMapA(12, 10));
  MapObject *object = PlayerAvatar_GetMapObject(fieldSystem_->playerAvatar);
  // On row 0 a tile's code equals its column, so the player at 99 faces code 100. That code is in
  // the list, which leaves the short list as the reason for the refusal.
  MapObject_SetX(object, 99);
  MapObject_SetZ(object, 0);
  for (u32 seed = 0; seed < 16; seed++) {
    LCRNG_SetSeed(seed);
    EXPECT_FALSE(PlayerAvatar_IsFacingSevraskTile(fieldSystem_));
  }
  // Counts past the member: no spot either, and a line.
  members[1] = romfix::FFishingTilesMember({{100, 101}, {102, 103}});
  // Cutting two bytes removes the last code while the counts still claim four, so a reader going
  // by the counts alone would run past the member's end.
  members[1].resize(members[1].size() - 2);
  ASSERT_TRUE(romfix::WriteFile(PathOf(fkit::kEncounterDataArchive), romfix::Varc(members)));
  for (u32 seed = 0; seed < 16; seed++) {
    LCRNG_SetSeed(seed);
    EXPECT_FALSE(PlayerAvatar_IsFacingSevraskTile(fieldSystem_));
  }
  // Both refusals must also release whatever they loaded in order to look at the list.
  EXPECT_TRUE(FieldHeapBack());
}

}  // namespace f_wild_encounters_test
