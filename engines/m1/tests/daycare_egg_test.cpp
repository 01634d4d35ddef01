// The egg of two creatures: its species and form, nature, ability, inherited
// individual values and moves, each decided from the shared generator's
// draws in their fixed order, over the kit's creature data.
#include <functional>
#include <utility>
#include <vector>

#include "creature_test.h"
#include "m1kit.h"
#include "m1/daycare_egg.h"
#include "m1/main.h"
#include "m1/player_info.h"
#include "m1/vsk.h"

using namespace QZ_NS;

namespace m1_daycare_egg_test {

constexpr u32 kAny = 0xFFFFFFFFu;

// The draws r(n) the generator gives from its state, in order.
std::vector<u32> Draws(u64 seed, const std::vector<std::pair<u32, u32>> &wanted) {
  MATHRandContext32 c = sWork->lc;
  c.x = seed;
  std::vector<u32> d;
  for (const auto &w : wanted) d.push_back(MATH_Rand32(&c, w.first));
  return d;
}

// Pins the generator so that its next draws r(n) give the wanted values
// (kAny: any).
void Pin(const std::vector<std::pair<u32, u32>> &wanted) {
  for (u64 i = 1;; i++) {
    const u64 seed = i * 0x9E3779B97F4A7C15ull;
    const std::vector<u32> d = Draws(seed, wanted);
    bool ok = true;
    for (size_t k = 0; k < d.size(); k++) ok = ok && (wanted[k].second == kAny || d[k] == wanted[k].second);
    if (ok) {
      sWork->lc.x = seed;
      return;
    }
  }
}

class EggTest : public m1test::CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    player_ = PlayerInfo{};
    player_.id = 0x00050006;
    for (u32 i = 0; i < PLAYER_NAME_CHARS; i++) player_.name[i] = i < 3 ? u16('P' + i) : 0xFFFF;
  }
  // Species 1 is female below personality byte 31; the kit's other species
  // here are one gender or none.
  static PartyVsk Female(u32 species = 1, u32 level = 5) { return Make(species, level, 0x00000010); }
  static PartyVsk Male(u32 species = 1, u32 level = 5) { return Make(species, level, 0x000000F0); }
  PartyVsk Breed(PartyVsk a, PartyVsk b) {
    PartyVsk egg;
    breeding(0, &player_, 60002, &a, &b, &egg);
    return egg;
  }
  static std::vector<u32> Moves(PartyVsk *r) {
    std::vector<u32> m;
    for (u32 s = 0; s < 4; s++) m.push_back(Get(r, 54 + s));
    return m;
  }
  static void Teach(PartyVsk *r, std::initializer_list<u32> moves) {
    u32 s = 0;
    for (u32 m : moves) VoskParty_SetMove(r, m, s++);
    for (; s < 4; s++) VoskParty_SetMove(r, 0, s);
  }
  PlayerInfo player_;
};

// The species parent's first stage, the two pairs of one draw, the incense
// row and the fixed child; a first stage that names no species, or is
// missing, keeps the parent's species; the partner of every group leaves
// the species to the other parent.
TEST_F(EggTest, TheChildsSpeciesFollowsTheSpeciesParent) {
  struct Case {
    const char *what;
    u32 first, second;  // species; the second is the species parent where genders tie
    u32 firstDraw;      // r(2) where a pair draws
    bool incense;
    u32 child;
  } cases[] = {
      {"first stage 4, grown by the incense row", 5, 5, kAny, false, 5},
      {"first stage 4, the incense held", 5, 5, kAny, true, 4},
      {"a first stage of 0", 6, 6, kAny, false, 6},
      {"a first stage of 700", 7, 7, kAny, false, 7},
      {"an empty member", 8, 8, kAny, false, 8},
      {"29, draw 1", 29, 29, 1, false, 32},
      {"32, draw 0", 32, 32, 0, false, 29},
      {"313, draw 1", 313, 313, 1, false, 314},
      {"314, draw 0", 314, 314, 0, false, 313},
      {"490", 490, 490, kAny, false, 489},
      {"132 with the genderless 3", 132, 3, kAny, false, 3},
      {"the genderless 3 with 132", 3, 132, kAny, false, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    PartyVsk a = Make(c.first, 5), b = Make(c.second, 5);
    if (c.incense) Set(&a, 6, m1kit::kEggIncenseItem);
    Pin({{2, c.firstDraw}});
    PartyVsk egg = Breed(a, b);
    EXPECT_EQ(Get(&egg, 5), c.child);
    EXPECT_EQ(Get(&egg, 76), 1u);
    EXPECT_EQ(Get(&egg, 158), 1u);
  }
}

// The nature is r(25) unless a parent holds the passing item: then a draw
// of 0 keeps it, else the holder's passes; with both holding it a second
// draw picks the parent.
TEST_F(EggTest, TheNatureIsDrawnOrPassedByTheItem) {
  struct Case {
    const char *what;
    bool firstHolds, secondHolds;
    std::vector<std::pair<u32, u32>> draws;
    u32 nature;
  } cases[] = {
      {"no item", false, false, {{25, 7}}, 7},
      {"the first holds it, draw 0", true, false, {{25, 7}, {2, 0}}, 7},
      {"the first holds it, draw 1", true, false, {{25, 7}, {2, 1}}, 11},
      {"the second holds it", false, true, {{25, 7}, {2, 1}}, 12},
      {"both, the first", true, true, {{25, 7}, {2, 1}, {2, 0}}, 11},
      {"both, the second", true, true, {{25, 7}, {2, 1}, {2, 1}}, 12},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    PartyVsk male = Male(), female = Female();
    Set(&male, 112, 11);
    Set(&female, 112, 12);
    if (c.firstHolds) Set(&male, 6, 229);
    if (c.secondHolds) Set(&female, 6, 229);
    Pin(c.draws);
    PartyVsk egg = Breed(female, male);  // sorted: the male first
    EXPECT_EQ(Get(&egg, 112), c.nature);
  }
}

// The species parent's ability slot and r(100) pick the egg's: only the
// hidden slot with a draw of 40 or more gives the hidden ability.
TEST_F(EggTest, AHiddenAbilityPassesOnDrawsOfFortyAndMore) {
  struct Case {
    bool hidden;
    u32 draw;
    u32 eggHidden;
  } cases[] = {{true, 10, 0}, {true, 39, 0}, {true, 40, 1}, {false, 99, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.draw);
    PartyVsk male = Male(), female = Female();
    Set(&female, 10, c.hidden ? 34 : 65);  // species 1's hidden and first ability
    Pin({{25, kAny}, {100, c.draw}});
    PartyVsk egg = Breed(male, female);
    EXPECT_EQ(Get(&egg, 113), c.eggHidden);
  }
}

// A power item passes its value from its holder (with one on each parent a
// draw picks the parent), and random picks make three inherited values in
// all; the rest are the egg's own.
TEST_F(EggTest, PowerItemsAndRandomPicksPassThreeValues) {
  struct Case {
    const char *what;
    s32 firstItem, secondItem;  // index into the power items, -1 none
    u32 pick;                   // r(2) between two holders
    u32 param;                  // the value the item passes
    u32 from;                   // 0 the male's, 1 the female's
  } cases[] = {
      {"the male's item", 3, -1, kAny, 73, 0},
      {"the female's item", -1, 1, kAny, 71, 1},
      {"both, draw 1", 3, 1, 1, 71, 1},
      {"both, draw 0", 3, 1, 0, 73, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Every value 30 on the male, 1 on the female (five bits a value).
    u32 high = 0, low = 0;
    for (u32 k = 0; k < 6; k++) high |= 30u << (5 * k), low |= 1u << (5 * k);
    PartyVsk male = Make(1, 5, 0xF0, high), female = Make(1, 5, 0x10, low);
    if (c.firstItem >= 0) Set(&male, 6, m1kit::kEggPowerItems[c.firstItem]);
    if (c.secondItem >= 0) Set(&female, 6, m1kit::kEggPowerItems[c.secondItem]);
    std::vector<std::pair<u32, u32>> draws = {{25, kAny}, {100, kAny}};
    if (c.firstItem >= 0 && c.secondItem >= 0) draws.push_back({2, c.pick});
    Pin(draws);
    MATHRandContext32 sim = sWork->lc;
    for (size_t i = 0; i < draws.size(); i++) MATH_Rand32(&sim, draws[i].first);
    // The random picks the generator will make: a value and a parent each,
    // skipping values already taken.
    bool taken[6] = {};
    u32 fromMale = 0, fromFemale = 0;
    taken[c.param - 70] = true;
    (c.from ? fromFemale : fromMale)++;
    std::vector<std::pair<u32, u32>> picks;
    while (fromMale + fromFemale < 3) {
      const u32 k = MATH_Rand32(&sim, 6), p = MATH_Rand32(&sim, 2);
      if (taken[k]) continue;
      taken[k] = true;
      (p ? fromFemale : fromMale)++;
      picks.push_back({70 + k, p});
    }
    PartyVsk egg = Breed(male, female);
    EXPECT_EQ(Get(&egg, c.param), c.from ? 1u : 30u);
    for (const auto &[param, p] : picks) EXPECT_EQ(Get(&egg, param), p ? 1u : 30u) << param;
  }
}

// Parents of different origin marks draw up to five more personality
// values until one is shiny for the player; alike parents keep the first.
TEST_F(EggTest, DifferentOriginsRetryForAShinyEgg) {
  // The draws before the personality value: nature, ability, then the
  // three random picks of individual values.
  const auto pids = [](u64 seed, u32 n) {
    MATHRandContext32 c = sWork->lc;
    c.x = seed;
    MATH_Rand32(&c, 25), MATH_Rand32(&c, 100);
    bool taken[6] = {};
    for (u32 got = 0; got < 3;) {
      const u32 k = MATH_Rand32(&c, 6);
      MATH_Rand32(&c, 2);
      if (!taken[k]) taken[k] = true, got++;
    }
    std::vector<u32> v;
    for (u32 i = 0; i < n; i++) v.push_back(MATH_Rand32(&c, 0xFFFFFFFFu));
    return v;
  };
  u64 seed = 0;
  std::vector<u32> drawn;
  for (u64 i = 1; !seed; i++) {
    drawn = pids(i * 0x9E3779B97F4A7C15ull, 3);
    if (!QVL_UtilPIDIsRare(drawn[0], player_.id) && !QVL_UtilPIDIsRare(drawn[1], player_.id) &&
        QVL_UtilPIDIsRare(drawn[2], player_.id))
      seed = i * 0x9E3779B97F4A7C15ull;
  }
  for (bool differ : {false, true}) {
    SCOPED_TRACE(differ);
    PartyVsk male = Male(), female = Female();
    Set(&female, 12, differ ? 5 : Get(&male, 12));
    sWork->lc.x = seed;
    PartyVsk egg = Breed(male, female);
    EXPECT_EQ(Get(&egg, 0), differ ? drawn[2] : drawn[0]);
  }
}

// A move is listed once; a fifth pushes out the first.
TEST_F(EggTest, PushingAMoveKeepsFourDistinctInOrder) {
  EggParams egg{};
  for (u32 m : {0u, 10u, 11u, 10u, 12u, 13u}) PushEggVskMove(&egg, m);
  EXPECT_EQ(egg.moveCount, 4u);
  EXPECT_EQ(std::vector<u32>(egg.moves, egg.moves + 4), (std::vector<u32>{10, 11, 12, 13}));
  PushEggVskMove(&egg, 14);
  PushEggVskMove(&egg, 12);
  EXPECT_EQ(std::vector<u32>(egg.moves, egg.moves + 4), (std::vector<u32>{11, 12, 13, 14}));
}

// Level-1 moves of the child's learnset come first, then the father's moves
// in the child's egg-move list, the learnset moves both parents know, the
// father's machine moves the child can learn, and the light ball's move.
TEST_F(EggTest, TheEggsMovesComeFromTheLearnsetAndTheParents) {
  struct Case {
    const char *what;
    u32 species;      // both parents'
    u32 draw;         // r(2) of a pair
    std::initializer_list<u32> fatherMoves, motherMoves;
    u32 item;         // the father's
    std::vector<u32> moves;
  } cases[] = {
      // Species 29's learnset gives 25 level-1 moves, 20-44.
      {"four level moves, then the egg move", 29, 0, {62}, {}, 0, {42, 43, 44, 62}},
      {"egg moves in the father's order", 1, kAny, {61, 5, 60}, {}, 0, {1, 2, 61, 60}},
      {"a learnset move both know", 1, kAny, {3, 7}, {3}, 0, {1, 2, 3, 0}},
      {"machine moves the child learns", 1, kAny, {100, 101, 102}, {}, 0, {1, 2, 100, 102}},
      {"a list that claims more than it holds", 4, kAny, {64, 63, 65}, {}, m1kit::kEggIncenseItem, {1, 64, 63, 0}},
      {"the light ball", 172, kAny, {}, {}, 236, {1, 344, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    PartyVsk father = Make(c.species, 5, 0xF0), mother = Make(c.species, 5, 0x10);
    Teach(&father, c.fatherMoves);
    Teach(&mother, c.motherMoves);
    Set(&father, 6, c.item);
    Pin({{2, c.draw}});
    PartyVsk egg = Breed(mother, father);
    EXPECT_EQ(Get(&egg, 5), c.species);
    EXPECT_EQ(Moves(&egg), c.moves);
  }
}

// The egg's own record: its cycles, the trainer's id and name, the egg's
// name and the met place.
TEST_F(EggTest, TheEggIsMadeForThePlayer) {
  PartyVsk egg = Breed(Female(), Male());
  EXPECT_EQ(Get(&egg, 76), 1u);
  EXPECT_EQ(Get(&egg, 9), 20u);
  EXPECT_EQ(Get(&egg, 7), player_.id);
  EXPECT_EQ(Get(&egg, 149), 60002u);
  EXPECT_EQ(Nickname(&egg), u"EGG");
}

// Machine bits pick the personal word and bit; species past the data and
// items that are no machine never learn.
TEST_F(EggTest, MachineCompatibilityReadsTheSpeciesBits) {
  struct Case {
    u32 species, item;
    BOOL learns;
  } cases[] = {{1, 328, TRUE}, {1, 329, FALSE}, {1, 330, TRUE}, {649, 328, FALSE}, {1, 17, FALSE}, {2, 328, FALSE}};
  for (const Case &c : cases)
    EXPECT_EQ(canVskLearnTMItemNumber(0, c.species, 0, c.item), c.learns) << c.species << " item " << c.item;
}

}  // namespace m1_daycare_egg_test
