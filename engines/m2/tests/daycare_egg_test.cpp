// The egg of two day-care creatures: the seeded generator, the kit couple's
// egg worked out by hand, the mother side's species and form rules, nature
// and ability, inherited values, the rare-colour rerolls and the moves.
#include <cstring>
#include <vector>

#include "game_system_fixture.h"
#include "host/asset.h"

#include "m2/daycare_egg.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/random.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace daycare_egg_test {

using namespace QZ_NS;

// The first draw below 2 is 1 from seed 2 and 0 from seed 0.
constexpr u64 kSeedA = 0x0123456789ABCDEFull, kSeedOne = 2, kSeedZero = 0;
// The kit's species 1 is female below personality byte 31.
constexpr u64 kFemale = 0x00000010, kMale = 0x000000F0;
constexpr u32 kPlayer = 0x12345678;

class Egg : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseKitArchive("a/0/2/0");
    UseKitArchive("a/1/2/4");
    QVL_SpeciesNamesResidentInit(0);
    gd_ = GSYS_GetGameData(&sys_);
    player_ = GetGameDataPlayerInfo(gd_);
    setIDAsUInt(player_, kPlayer);
  }
  void TearDown() override {
    for (PartyVsk *c : made_) QJL_HeapFree(c);
    CreatureGameSystemTest::TearDown();
  }
  static u32 Get(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
  static void Set(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }
  PartyVsk *Make(u16 species, u64 pid = kMale, u32 item = 0, std::vector<u32> moves = {}) {
    PartyVsk *c = VoskParty_NewVsk(species, 20, kPlayer, 0, pid, GAMESYS_HEAP);
    made_.push_back(c);
    Set(c, 6, item);
    for (u32 s = 0; s < 4; s++) VoskParty_SetMove(c, s < moves.size() ? moves[s] : 0, s);
    return c;
  }
  static EggRandom Seeded(u64 seed) {
    EggRandom r;
    EggRandom_Init(&r, seed);
    return r;
  }
  static EggDataBlk Cleared() {
    EggDataBlk e;
    std::memset(&e, 0xAA, sizeof e);
    clearEggDataBlk(&e);
    return e;
  }
  // The shared generator's draws since the mark.
  u32 DrawsSince(MATHRandContext32 mark) {
    for (u32 n = 0; n < 100; n++) {
      if (std::memcmp(&mark, &frame_.lc, sizeof mark) == 0) return n;
      MATH_Rand32(&mark, 0);
    }
    return 100;
  }
  std::vector<u32> Moves(PartyVsk *c) {
    std::vector<u32> m;
    for (u32 s = 0; s < 4; s++) m.push_back(Get(c, 54 + s));
    return m;
  }
  GameData *gd_ = nullptr;
  PlayerInfo *player_ = nullptr;
  std::vector<PartyVsk *> made_;
};

TEST_F(Egg, TheGeneratorIsTheSeededLinearCongruence) {
  EggRandom r = Seeded(kSeedA);
  EXPECT_EQ(r.multiplier, 0x5D588B656C078965ull);
  EXPECT_EQ(r.increment, 0x269EC3ull);
  EXPECT_EQ(EggRandom_Next(&r, 0), 0x1DB90D64u);
  EXPECT_EQ(EggRandom_Next(&r, 0), 0xB6637069u);
  EXPECT_EQ(EggRandom_Next(&r, 0), 0xC971BCEFu);
  r = Seeded(kSeedA);
  std::vector<u32> below25;
  for (int i = 0; i < 5; i++) below25.push_back(EggRandom_Next(&r, 25));
  EXPECT_EQ(below25, (std::vector<u32>{2, 17, 19, 20, 17}));
  r = Seeded(kSeedZero);
  EXPECT_EQ(EggRandom_Next(&r, 2), 0u);
}

// Seed A draws, in order: the line's draw 0 (species 29),
// nature 17, ability roll 78 (under 80: slot 0), then value picks (4, from
// the second), (4 again: both draws spent), (0, from the second), and 30,
// 12 and 28 for the three left open. The father's power item 291 passes
// value 2 (defence) from him. Values by parameter: the father's 70 + j are
// 11 + j, the mother's 21 + j.
TEST_F(Egg, TheKitCoupleGivesTheEggWorkedOutByHand) {
  for (bool motherFirst : {true, false}) {
    SCOPED_TRACE(motherFirst);
    PartyVsk *mother = Make(29, kFemale, 0, {1, 2});
    PartyVsk *father = Make(32, kMale, 291, {20, 21, 100});
    for (u32 j = 0; j < 6; j++) {
      Set(father, 70 + j, 11 + j);
      Set(mother, 70 + j, 21 + j);
    }
    PartyVsk egg;
    EggRandom r = Seeded(kSeedA);
    breeding(&sys_, GAMESYS_HEAP, player_, 60002, motherFirst ? mother : father, motherFirst ? father : mother, &egg, &r);
    EXPECT_EQ(Get(&egg, 5), 29u);
    EXPECT_EQ(Get(&egg, 76), 1u);
    EXPECT_EQ(Get(&egg, 158), 1u);
    EXPECT_EQ(Get(&egg, 111), 0u);
    EXPECT_EQ(Get(&egg, 112), 17u);
    EXPECT_EQ(Get(&egg, 9), 20u) << "the species' egg cycles";
    EXPECT_EQ(Get(&egg, 7), kPlayer);
    EXPECT_EQ((Get(&egg, 0) >> 16) & 1, 0u) << "ability slot 0";
    const u32 ivs[6] = {21, 30, 13, 24, 28, 12};  // parameters 70-75
    for (u32 j = 0; j < 6; j++) EXPECT_EQ(Get(&egg, 70 + j), ivs[j]) << 70 + j;
    EXPECT_EQ(Moves(&egg), (std::vector<u32>{20, 21, 0, 0})) << "the father's egg moves; 100 is not his machine";
    EXPECT_EQ(Get(&egg, 149), 60002u) << "the egg's place";
    u16 name[VSK_NAME_CHARS];
    VoskParty_GetParam(&egg, 116, name);
    EXPECT_EQ(std::vector<u16>(name, name + 4), (std::vector<u16>{'S', '6', '5', '0'}));
    EXPECT_EQ(Get(&egg, 160), Get(&egg, 161)) << "restored";

    // The same seed and parents again: the same child; the personality
    // value comes from the shared generator.
    PartyVsk again;
    r = Seeded(kSeedA);
    breeding(&sys_, GAMESYS_HEAP, player_, 60002, mother, father, &again, &r);
    for (u32 p : {5u, 111u, 112u, 9u, 70u, 71u, 72u, 73u, 74u, 75u, 54u, 55u, 56u, 57u}) EXPECT_EQ(Get(&again, p), Get(&egg, p)) << p;
    EXPECT_NE(Get(&again, 0), Get(&egg, 0));
  }
}

// A value parameter from the ROM that names another field (here the egg
// cycles) is not written: only parameters 70-75 are.
TEST_F(Egg, ARomParameterOtherThanAValueIsNotWritten) {
  u32 size = 0;
  u32 *params = (u32 *)PORT_AssetTestFind("KXCO", "daycare_egg_sEggIvParams", &size);
  ASSERT_EQ(size, 24u);
  params[1] = 9;
  PartyVsk egg;
  EggRandom r = Seeded(kSeedA);
  breeding(&sys_, GAMESYS_HEAP, player_, 60002, Make(29, kFemale), Make(32), &egg, &r);
  EXPECT_EQ(Get(&egg, 9), 20u);
}

TEST_F(Egg, TheMotherSideDecidesSpeciesAndForm) {
  struct Case {
    u16 mother;
    u32 form;
    u64 seed;
    u32 item, species, childForm;
  } cases[] = {
      {29, 0, kSeedOne, 0, 32, 0}, {29, 0, kSeedZero, 0, 29, 0}, {34, 0, kSeedOne, 0, 32, 0},
      {313, 0, kSeedOne, 0, 314, 0}, {314, 0, kSeedZero, 0, 313, 0}, {490, 0, kSeedA, 0, 489, 0},
      // Species 1's incense row: 2 unless a parent holds item 320.
      {1, 0, kSeedA, 0, 2, 0}, {1, 0, kSeedA, 320, 1, 0}, {2, 0, kSeedA, 0, 2, 0},
      // Past the species data the archive is not read.
      {700, 0, kSeedA, 0, 700, 0},
      // Forms pass only for their species.
      {422, 1, kSeedA, 0, 422, 1}, {413, 2, kSeedA, 0, 413, 2}, {550, 1, kSeedA, 0, 550, 1}, {3, 1, kSeedA, 0, 3, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.mother << " " << c.item);
    PartyVsk *mother = Make(c.mother, kFemale, c.item);
    Set(mother, 111, c.form);
    PartyVsk *father = Make(32);
    EggDataBlk e = Cleared();
    EggRandom r = Seeded(c.seed);
    getChild(&e, mother);
    flypruCompute(&e, mother, &r);
    brothiCompute(&e, mother, &r);
    draflouthHandler(&e, mother);
    incenseHandler(&e, father, mother);
    zeroFormData(&e);
    zhotousHandler(&e, mother);
    fozoHandler(&e, mother);
    tyflevraelHandler(&e, mother);
    EXPECT_EQ(e.species, c.species);
    EXPECT_EQ(e.form, c.childForm);
  }
}

// Rolls of 19, 20, 39, 40, 79 and 80 come first from seeds 17, 28, 34, 45,
// 68 and 79.
TEST_F(Egg, NatureAndAbilityFollowTheParents) {
  PartyVsk *a = Make(1, kMale, 229), *b = Make(1, kFemale, 229);
  Set(a, 112, 3);
  Set(b, 112, 9);
  struct Nature {
    PartyVsk *first, *second;
    u64 seed;
    u32 nature, fromFirst, fromSecond, draws;
  } natures[] = {
      {a, b, kSeedZero, 3, 1, 0, 1}, {a, b, kSeedOne, 9, 0, 1, 1},
      {Make(1), b, kSeedA, 9, 0, 1, 0}, {a, Make(1), kSeedA, 3, 1, 0, 0}, {Make(1), Make(1), kSeedA, 7, 0, 0, 0},
  };
  for (const Nature &n : natures) {
    EggDataBlk e = Cleared();
    e.nature = 7;
    EggRandom r = Seeded(n.seed), before = r;
    quindalHandler(&e, n.first, n.second, &r);
    EXPECT_EQ(e.nature, n.nature);
    EXPECT_EQ(e.natureFromFirst, n.fromFirst);
    EXPECT_EQ(e.natureFromSecond, n.fromSecond);
    EXPECT_EQ(r.state == before.state ? 0u : 1u, n.draws);
  }

  PartyVsk *slot0 = Make(1), *slot1 = Make(2, 0x10000), *slot2 = Make(2);
  Set(slot2, 113, 1);
  struct Ability {
    PartyVsk *mother;
    u64 seed;
    u32 slot;
  } abilities[] = {{slot0, 68, 0}, {slot0, 79, 1}, {slot1, 17, 0}, {slot1, 28, 1},
                   {slot2, 17, 0}, {slot2, 28, 1}, {slot2, 34, 1}, {slot2, 45, 2}};
  const u32 rolls[] = {79, 80, 19, 20, 19, 20, 39, 40};
  for (u32 i = 0; i < std::size(abilities); i++) {
    SCOPED_TRACE(rolls[i]);
    EggDataBlk e = Cleared();
    EggRandom r = Seeded(abilities[i].seed), peek = r;
    ASSERT_EQ(EggRandom_Next(&peek, 100), rolls[i]);
    abilDecision(&e, abilities[i].mother, &r);
    EXPECT_EQ(e.abilitySlot, abilities[i].slot);
  }
  // With the partner in the couple one more draw below 2 decides.
  for (auto [seed, slot] : {std::pair{kSeedOne, 1u}, std::pair{kSeedZero, 0u}}) {
    EggDataBlk e = Cleared();
    e.abilitySlot = 2;
    EggRandom r = Seeded(seed);
    stikreiAbilFix(&e, Make(3), Make(132), &r);
    EXPECT_EQ(e.abilitySlot, slot);
  }
}

TEST_F(Egg, PowerItemsMarkOneValueAndTheRestMakeThree) {
  struct Case {
    u32 itemA, itemB;
    u64 seed;
    s32 fromFirst, fromSecond;
  } cases[] = {
      {291, 294, kSeedZero, 2, -1}, {291, 294, kSeedOne, -1, 5}, {292, 292, kSeedOne, -1, 3},
      {0, 289, kSeedA, -1, 0},      {290, 0, kSeedA, 1, -1},   {0, 0, kSeedA, -1, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.itemA << " " << c.itemB);
    EggDataBlk e = Cleared();
    EggRandom r = Seeded(c.seed);
    SetPowerItemInheritedIVs(&e, Make(1, kMale, c.itemA), Make(1, kFemale, c.itemB), &r);
    u32 marks = 0;
    for (u32 k = 0; k < EGG_IVS; k++) {
      EXPECT_EQ(e.ivFromFirst[k], (s32)k == c.fromFirst ? 1u : 0u) << k;
      EXPECT_EQ(e.ivFromSecond[k], (s32)k == c.fromSecond ? 1u : 0u) << k;
      marks += e.ivFromFirst[k] + e.ivFromSecond[k];
    }
    EXPECT_EQ(e.inheritedCount, marks);
    SetRandomInheritedIVs(&e, &r);
    marks = 0;
    for (u32 k = 0; k < EGG_IVS; k++) {
      EXPECT_LE(e.ivFromFirst[k] + e.ivFromSecond[k], 1u) << k;
      marks += e.ivFromFirst[k] + e.ivFromSecond[k];
    }
    EXPECT_EQ(marks, 3u);
    EXPECT_EQ(e.inheritedCount, 3u);
  }
}

// Each personality value is one draw of the shared generator; none of the
// seed's values is rare for the player.
TEST_F(Egg, TheLuckyItemAndForeignPartnersDrawMoreValues) {
  struct Case {
    bool lucky, languages;
    u32 draws;
  } cases[] = {{false, false, 1}, {true, false, 3}, {false, true, 6}, {true, true, 8}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.lucky << " " << c.languages);
    PartyVsk *a = Make(1), *b = Make(1, kFemale);
    Set(a, 12, 2);
    Set(b, 12, c.languages ? 5 : 2);
    EggDataBlk e = Cleared();
    e.species = 1;
    e.trainerId = kPlayer;
    const MATHRandContext32 mark = frame_.lc;
    rerollEggPID(&e);
    shinyBreedHandler(&e, a, b, c.lucky);
    EXPECT_EQ(DrawsSince(mark), c.draws);
    EXPECT_FALSE(QVL_UtilPIDIsRare(kPlayer, e.pid));
  }
  // The ability bit is set exactly for slot 1, the hidden ability included.
  for (u32 slot : {0u, 1u, 2u})
    for (int i = 0; i < 8; i++) {
      EggDataBlk v = Cleared();
      v.species = 1;
      v.abilitySlot = slot;
      rerollEggPID(&v);
      EXPECT_EQ((v.pid >> 16) & 1, slot == 1 ? 1u : 0u) << slot;
    }
  // A rare value stays.
  EggDataBlk e = Cleared();
  e.trainerId = kPlayer;
  e.pid = kPlayer;  // both halves the trainer's: rare
  ASSERT_TRUE(QVL_UtilPIDIsRare(kPlayer, e.pid));
  PartyVsk *a = Make(1), *b = Make(1, kFemale);
  Set(b, 12, 5);
  const MATHRandContext32 mark = frame_.lc;
  shinyBreedHandler(&e, a, b, TRUE);
  EXPECT_EQ(DrawsSince(mark), 0u);
}

// Kit learnsets: species 1 learns 1-5 at level 1 and 6, 7 later; its
// machines teach moves 100 and 102. Egg moves: 3 passes 30; species 2's
// list claims 65535 moves but holds 40 and 41.
TEST_F(Egg, MovesArePushedInOrderAndTheLastFourStay) {
  EggDataBlk e = Cleared();
  for (u32 m : {5u, 5u, 0u, 6u, 7u, 8u, 9u, 6u, 10u}) PushEggVskMove(&e, m);
  EXPECT_EQ(std::vector<u32>(e.moves, e.moves + 4), (std::vector<u32>{7, 8, 9, 10}));
  EXPECT_EQ(e.moveCount, 4u);

  e = Cleared();
  e.species = 1;
  levelMoves(&e);
  EXPECT_EQ(std::vector<u32>(e.moves, e.moves + 4), (std::vector<u32>{2, 3, 4, 5})) << "five at level 1: the first drops";
  e = Cleared();
  e.species = 1;
  inheritTmMoves(&e, Make(1, kMale, 0, {100, 101, 102, 7}), GAMESYS_HEAP);
  EXPECT_EQ(std::vector<u32>(e.moves, e.moves + 4), (std::vector<u32>{100, 102, 0, 0}));
  e = Cleared();
  e.species = 1;
  inheritLvlUpMoves(&e, Make(1, kMale, 0, {7, 6, 100}), Make(1, kFemale, 0, {6, 100, 7}));
  EXPECT_EQ(std::vector<u32>(e.moves, e.moves + 4), (std::vector<u32>{6, 7, 0, 0})) << "in the learnset's order";
  e = Cleared();
  e.species = 2;
  inheritEggMoves(&e, Make(2, kMale, 0, {41, 42, 40, 1}), GAMESYS_HEAP);
  EXPECT_EQ(std::vector<u32>(e.moves, e.moves + 4), (std::vector<u32>{41, 40, 0, 0}));
  for (auto [item, moves] : {std::pair{236u, std::vector<u32>{344, 0, 0, 0}}, std::pair{0u, std::vector<u32>{0, 0, 0, 0}}}) {
    e = Cleared();
    e.species = 172;
    diasterLightBallHandler(&e, Make(1), Make(1, kFemale, item));
    EXPECT_EQ(std::vector<u32>(e.moves, e.moves + 4), moves);
  }

  struct Machine {
    u32 species, item;
    BOOL can;
  } machines[] = {{1, 328, TRUE}, {1, 329, FALSE}, {1, 330, TRUE}, {1, 327, FALSE}, {2, 328, FALSE}, {649, 328, FALSE}};
  for (const Machine &m : machines)
    EXPECT_EQ(canVskLearnTMItemNumber(GAMESYS_HEAP, m.species, 0, m.item), m.can) << m.species << " " << m.item;
}

// The partner with a genderless creature: the creature becomes the first
// parent, so the species and its egg moves are its own.
TEST_F(Egg, ThePartnerLeavesTheSpeciesToAGenderlessCreature) {
  PartyVsk *partner = Make(132, kMale, 0, {30}), *other = Make(3, kMale, 0, {30, 2});
  PartyVsk *first = partner, *second = other;
  genderSort(&first, &second);
  setGenderlessFirst(&first, &second);
  EXPECT_EQ(first, other);
  EXPECT_EQ(checkSecondVoskelStikrei(first, second), other);
  PartyVsk egg;
  EggRandom r = Seeded(kSeedA);
  breeding(&sys_, GAMESYS_HEAP, player_, 60002, partner, other, &egg, &r);
  EXPECT_EQ(Get(&egg, 5), 3u);
  EXPECT_EQ(Moves(&egg), (std::vector<u32>{2, 30, 0, 0})) << "its level-1 move, then its egg move";
}

} // namespace daycare_egg_test
