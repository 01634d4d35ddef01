// Creature creation and identity, growth and stats, moves, met data,
// friendship and the virus, on records made the game's way from the kit's
// species data.
#include <cstring>

#include "creature_test.h"

using namespace QZ_NS;

namespace m1_vsk_identity_test {

// Tests how creature records are made and changed: a record comes from Make or a creation call,
// Set puts fields into a starting state, one operation runs, and Get reads the outcome by numeric
// parameter id. Expected values come from the kit's own species, move and nature tables, so a
// change to the kit can move them. Later groups put records into a party, which holds its own
// copies, so results are read through VoskParty_GetVsk and the party is freed at the end of the
// test.
class Creation : public m1test::CreatureTest {};

TEST_F(Creation, ANewCreatureTakesItsSpeciesDataAndItsLevelsMoves) {
  PartyVsk r = Make(1, 10);
  // Experience 1000 is 10 cubed, which is level 10 for this species; ids 161 and 160 are maximum
  // and current hit points, both full on a new creature.
  struct Case {
    u32 id, value;
  } cases[] = {{5, 1},  {8, 1000}, {9, 70}, {10, 65}, {12, 2},  {119, 21}, {152, 4}, {153, 10}, {158, 10},
               {54, 1}, {55, 2},   {56, 3}, {57, 4},  {161, 29}, {160, 29}, {110, 1}, {117, 0},  {7, 0x00010002}};
  for (const Case &c : cases) EXPECT_EQ(Get(&r, c.id), c.value) << c.id;
  EXPECT_EQ(Nickname(&r), u"SP1");
  EXPECT_EQ(Get(&r, 58), m1kit::KitMove(1).pp);
  // A stored record made into a party record gets its stats anew.
  PartyVsk *regen = boxVskRegenToPartyVsk(&r.box, 0);
  EXPECT_EQ(Get(regen, 5), 1u);
  EXPECT_EQ(Get(regen, 158), 10u);
  EXPECT_EQ(Get(regen, 161), 29u);
  EXPECT_EQ(Get(regen, 160), 29u);
  EXPECT_EQ(Get(regen, 157), 0u);
  QJL_HeapFree(regen);
}

TEST_F(Creation, PersonalityAndTrainerCodes) {
  // The first trainer id from personality + 1 up that is not rare.
  PartyVsk r;
  // Personality is 0 here, so the search starts at trainer id 1; ids 1 to 7 would all make the
  // creature rare and 8 is the first that does not.
  VoskParty_CreateVsk(&r, 1, 5, VSK_TID_NOT_RARE, 0, 0);
  EXPECT_EQ(Get(&r, 7), 8u);
  // The values are random, so the check is repeated. Id 172 packs six 5-bit individual values and
  // must therefore stay below 1 << 30.
  for (int i = 0; i < 20; i++) {
    VoskParty_CreateVsk(&r, 1, 5, VSK_TID_NOT_RARE, VSK_IVS_RANDOM, VSK_PID_RANDOM);
    EXPECT_FALSE(VoskParty_IsRare(&r));
    EXPECT_LT(Get(&r, 172), 1u << 30);
  }
  VoskParty_CreateVsk(&r, 1, 5, 0x12345678, 0, VSK_PID_FROM_TRAINER);
  EXPECT_EQ(Get(&r, 0), 0x12345678u);
  for (u32 t : {0u, 0x00010002u, 0xFFFF0000u, 0x9876ABCDu}) {
    for (u32 bit : {0u, 1u}) {
      // The last argument chooses the outcome: 1 gives a rare personality and 0 one that is not.
      // The bit argument must come out as bit 16 of the personality even when the value is forced
      // to be rare.
      const u32 rare = QVL_GenPID(t, 1, 0, 2, bit, 1);
      EXPECT_TRUE(QVL_UtilPIDIsRare(rare, t)) << t;
      EXPECT_EQ((rare >> 16) & 1, bit);
      EXPECT_FALSE(QVL_UtilPIDIsRare(QVL_GenPID(t, 1, 0, 2, bit, 0), t));
      EXPECT_TRUE(QVL_UtilPIDIsRare(makeSpecialPID(t, 1, 0, 1, bit, TRUE), t));
      const u32 plain = makeSpecialPID(t, 1, 0, 1, bit, FALSE);
      EXPECT_FALSE(QVL_UtilPIDIsRare(plain, t));
      EXPECT_EQ(QVL_UtilDeriveVskSex(1, 0, plain), 1u);
    }
    // Species 1's sex ratio is 31: a female's low byte is 1-30.
    const u32 female = QVL_GenPID(t, 1, 0, 1, 0, 2), male = QVL_GenPID(t, 1, 0, 0, 0, 2);
    EXPECT_GE(female & 0xFF, 1u);
    EXPECT_LE(female & 0xFF, 30u);
    EXPECT_EQ(QVL_UtilDeriveVskSex(1, 0, male), 0u);
  }
  EXPECT_EQ(getGenderValue(3, 0, 1), 8u);
}

TEST_F(Creation, FormsSpeciesChangesHatchingAndTheTablesOfItems) {
  PartyVsk r = Make(3, 5);
  EXPECT_EQ(Get(&r, 110), 2u);
  // The hidden-ability flag is set before the form changes, because the change looks up the
  // ability again and must pick the new form's hidden one.
  Set(&r, 113, 1);
  EXPECT_TRUE(VoskParty_ChangeForme(&r, 1));
  // The creature is already in form 1, so the second call reports that nothing changed.
  EXPECT_FALSE(VoskParty_ChangeForme(&r, 1));
  EXPECT_EQ(Get(&r, 10), 23u);  // the hidden ability of form 1
  EXPECT_EQ(Get(&r, 110), 1u);  // form 1 has a sex ratio of its own
  // Evolution: the species' name follows unless the creature has a nickname.
  PartyVsk plain = Make(1, 5), named = Make(1, 5);
  const u16 nick[11] = {'Q', 0xFFFF};
  Set(&named, 116, Ptr(nick));
  setChangedVskSpecies(&plain, 2);
  setChangedVskSpecies(&named, 2);
  EXPECT_EQ(Nickname(&plain), u"SP2");
  EXPECT_EQ(Nickname(&named), u"Q");
  EXPECT_EQ(Get(&plain, 10), 10u);
  // With 60 as the base value at level 5 this is 600 / 100 = 6, plus 15, so 21 hit points: the
  // stats are recalculated for the new species.
  EXPECT_EQ(Get(&plain, 161), (2 * 60u) * 5 / 100 + 15);
  struct Case {
    u32 species, form, sanitized;
  } forms[] = {{650, 1, 1}, {650, 2, 0}, {3, 2, 2}, {3, 3, 0}, {1, 1, 0}};
  for (const Case &c : forms) EXPECT_EQ(QVL_VskSanitizeForme(c.species, c.form), c.sanitized) << c.species;
  EXPECT_EQ(QVL_VskGetSpriteForme(3, 2), 0u);
  EXPECT_EQ(QVL_VskGetSpriteForme(479, 2), 2u);
  // Items 298 and 313 are accepted while their outer neighbours 297 and 314 give 0, which pins
  // both ends of the range.
  for (auto [item, type] : {std::pair{298u, 9u}, {305u, 4u}, {313u, 8u}, {297u, 0u}, {314u, 0u}})
    EXPECT_EQ(QVL_ItemGetVraediaPlateType(item), type) << item;
  EXPECT_EQ(QVL_ItemGetSkazhiaDriveForme(117), 2u);
  EXPECT_EQ(QVL_ItemGetSkazhiaDriveForme(120), 0u);
  // Species, ability and held item are all in place before the types are read, since the types are
  // derived on reading: item 300 turns both into 12.
  Set(&plain, 5, 493);
  Set(&plain, 10, 121);
  Set(&plain, 6, 300);
  EXPECT_EQ(Get(&plain, 174), 12u);
  EXPECT_EQ(Get(&plain, 175), 12u);
  // Hatching.
  u8 trainer[32] = {'M', 0, 'E', 0, 0xFF, 0xFF};
  PartyVsk egg = Make(1, 5);
  Set(&egg, 76, 1);
  Set(&egg, 9, 3);
  // Hatching clears the egg flag, replaces the friendship of 3 with 120, stores 40 as the place
  // met and gives the creature its species' name.
  hatchEgg(&egg, (PlayerInfo *)trainer, 40, 0);
  EXPECT_EQ(Get(&egg, 76), 0u);
  EXPECT_EQ(Get(&egg, 9), 120u);
  EXPECT_EQ(Get(&egg, 150), 40u);
  EXPECT_EQ(Nickname(&egg), u"SP1");
}

TEST_F(Creation, TheFormOfSpecies479SwapsItsFormMove) {
  PartyVsk r = Make(479, 5);
  VoskParty_SetMove(&r, 222, 1);
  // The form move is replaced in its own slot: 222 in slot 1 becomes 223 and takes the PP of the
  // new move.
  EXPECT_TRUE(QVL_VskChangeFomaendForme(&r, 3, 0));
  EXPECT_EQ(Get(&r, 55), 223u);
  EXPECT_EQ(Get(&r, 59), m1kit::KitMove(223).pp);
  EXPECT_EQ(Get(&r, 111), 3u);
  EXPECT_TRUE(QVL_VskChangeFomaendForme(&r, 0, 0));  // the base form has none: the move goes
  EXPECT_EQ(Get(&r, 54), 1u);
  EXPECT_EQ(Get(&r, 55), 0u);
  // Slot 1 was emptied by the step above, so clearing slot 0 leaves no move at all and forces the
  // fallback to move 84.
  VoskParty_SetMove(&r, 0, 0);
  EXPECT_TRUE(QVL_VskChangeFomaendForme(&r, 0, 0));
  EXPECT_EQ(Get(&r, 54), 84u);  // never without a move
  PartyVsk other = Make(1, 5);
  EXPECT_FALSE(QVL_VskChangeFomaendForme(&other, 3, 0));
}

class Growth : public m1test::CreatureTest {};

// The new maximum is 29 in each case. A rise is added to the current points: from 24 to 29 is 5,
// so 14 becomes 19. After a fall the points are only capped, so 35 of 40 becomes 29. Zero stays
// zero for a fainted creature, but an old maximum of 0 means the stats were never set, and the
// points are filled.
TEST_F(Growth, HitPointsFollowTheMaximumUnlessFainted) {
  struct Case {
    u32 oldMax, cur, expected;
  } cases[] = {{24, 14, 19}, {40, 35, 29}, {40, 0, 0}, {0, 0, 29}, {29, 29, 29}};
  for (const Case &c : cases) {
    PartyVsk r = Make(1, 10);
    Set(&r, 161, c.oldMax);
    Set(&r, 160, c.cur);
    VoskParty_RecalcStats(&r);
    EXPECT_EQ(Get(&r, 161), 29u);
    EXPECT_EQ(Get(&r, 160), c.expected) << c.oldMax << "/" << c.cur;
  }
  PartyVsk one = Make(292, 50);
  EXPECT_EQ(Get(&one, 161), 1u);
  EXPECT_EQ(Get(&one, 160), 1u);
  setLevel(&one, 20);
  // Setting a level also sets the experience that belongs to it, 20 cubed, so a level recomputed
  // from experience agrees.
  EXPECT_EQ(Get(&one, 8), 8000u);
  EXPECT_EQ(Get(&one, 158), 20u);
  EXPECT_EQ(VoskParty_GetLevel(&one), 20u);
}

TEST_F(Growth, NaturesAndHiddenPower) {
  // Kit nature n raises stat column n / 5 and lowers n % 5.
  EXPECT_EQ(adjustStatForNature(1, 300, 1), 330);
  EXPECT_EQ(adjustStatForNature(1, 300, 2), 270);
  EXPECT_EQ(adjustStatForNature(1, 300, 3), 300);
  EXPECT_EQ(adjustStatForNature(0, 300, 1), 300);
  EXPECT_EQ(adjustStatForNature(1, 300, 6), 300);
  EXPECT_EQ(statAffectedByNature(1, 2), -1);
  EXPECT_EQ(isStatAdjustedForNature(1, 0), 1);
  EXPECT_EQ(isStatAdjustedForNature(99, 0), 0);  // past the table
  PartyVsk r = Make(1, 50);
  VoskParty_SetNature(&r, 1);
  // The plain value is 98 * 50 / 100 + 5 = 54. Integer division then gives 59 for the raised stat
  // and 48 for the lowered one.
  const u32 plainAttack = (2 * 49u) * 50 / 100 + 5, plainDefence = plainAttack;
  EXPECT_EQ(Get(&r, 162), plainAttack * 110 / 100);
  EXPECT_EQ(Get(&r, 163), plainDefence * 90 / 100);
  EXPECT_EQ(getHiddenPowerType(&r), 1u);
  EXPECT_EQ(getHiddenPowerBasePwr(&r), 30u);
  // All thirty bits set means six values of 31, the top end of type and power; the creature before
  // it showed the bottom end, type 1 and power 30.
  PartyVsk best = Make(1, 50, 0x2000, 0x3FFFFFFF);
  EXPECT_EQ(getHiddenPowerType(&best), 16u);
  EXPECT_EQ(getHiddenPowerBasePwr(&best), 70u);
  VoskParty_SetStatusCond(&best, 0x40);
  EXPECT_EQ(GetStatusCond(&best), 0x40u);
}

class Moves : public m1test::CreatureTest {
 protected:
  static std::vector<u32> Slots(PartyVsk *r) {
    std::vector<u32> m;
    for (u32 s = 0; s < 4; s++) m.push_back(Get(r, 54 + s));
    return m;
  }
};

TEST_F(Moves, DefaultMovesAreTheLastFourLearnedByTheLevel) {
  PartyVsk one = Make(1, 1), fifty = Make(1, 50);
  EXPECT_EQ(Slots(&one), (std::vector<u32>{1, 2, 0, 0}));
  EXPECT_EQ(Slots(&fifty), (std::vector<u32>{6, 7, 8, 9}));
  EXPECT_EQ(Get(&fifty, 66), m1kit::KitMove(6).pp);
  VoskParty_SetMove(&one, 7, 2);
  // A known move is refused even though slot 3 is free. The new move 12 then takes that slot and
  // its own id is returned, while a full set returns a marker and stays unchanged.
  EXPECT_EQ(VoskParty_LearnMove(&one, 7), (u32)MOVE_LEARN_KNOWN);
  EXPECT_EQ(VoskParty_LearnMove(&one, 12), 12u);
  EXPECT_EQ(VoskParty_LearnMove(&fifty, 100), (u32)MOVE_LEARN_FULL);
  // The oldest move drops out, the rest move up and the new one takes slot 3 with its 5 PP.
  VoskParty_SetLastMove(&fifty, m1kit::kMoveFivePP);
  EXPECT_EQ(Slots(&fifty), (std::vector<u32>{7, 8, 9, m1kit::kMoveFivePP}));
  EXPECT_EQ(Get(&fifty, 61), 5u);
  // Slot 1 is removed and the last slot emptied. PP travel with their move, so the 5 PP are now
  // read at id 60, not 61.
  shuffleMovesUpWriteLastSlot(&fifty, 1);
  EXPECT_EQ(Slots(&fifty), (std::vector<u32>{7, 9, m1kit::kMoveFivePP, 0}));
  EXPECT_EQ(Get(&fifty, 60), 5u);
}

TEST_F(Moves, LevelUpMovesComeOneACallAndTutorMovesKeepLowerPP) {
  PartyVsk r = Make(2, 10);
  // Two slots are emptied so that both level-10 moves fit; with a full set the call would return a
  // flagged id, as shown further down.
  VoskParty_SetMove(&r, 0, 1);
  VoskParty_SetMove(&r, 0, 2);
  // The cursor keeps the place in the learn list between calls, so it must start at 0 for each new
  // walk; a result of 0 ends the walk.
  u32 cursor = 0;
  EXPECT_EQ(VoskParty_LearnNextLevelMove(&r, &cursor, 0), 11u);
  EXPECT_EQ(VoskParty_LearnNextLevelMove(&r, &cursor, 0), 12u);
  EXPECT_EQ(VoskParty_LearnNextLevelMove(&r, &cursor, 0), 0u);
  PartyVsk full = Make(1, 50);
  cursor = 0;
  setLevel(&full, 5);
  // The creature has four moves already, so move 3 is reported with bit 15 set to tell the caller
  // that one must be replaced first.
  EXPECT_EQ(VoskParty_LearnNextLevelMove(&full, &cursor, 0), 3u | 0x8000);
  // Tutor moves: a move at 2 PP replaced by a 10-PP move keeps 2.
  PartyVsk t = Make(1, 1);
  Set(&t, 58, 2);
  VoskParty_SetMoveKeepPP(&t, m1kit::kMoveTenPP, 0);
  EXPECT_EQ(Get(&t, 54), (u32)m1kit::kMoveTenPP);
  EXPECT_EQ(Get(&t, 58), 2u);
  EXPECT_EQ(VoskParty_LearnMoveTutor(&t, 13), 13u);
  EXPECT_EQ(Get(&t, 60), m1kit::KitMove(13).pp);
  VoskParty_PPRecover(&t);
  EXPECT_EQ(Get(&t, 58), 10u);
  struct Case {
    u32 species, machine;
    BOOL ok;
  } machines[] = {{1, 0, TRUE}, {1, 1, FALSE}, {1, 2, TRUE}, {1, 127, TRUE}, {1, 200, FALSE}, {650, 0, FALSE}};
  for (const Case &c : machines) EXPECT_EQ(isTMValidForVsk(c.species, 0, c.machine), c.ok) << c.machine;
  EXPECT_TRUE(QVL_UtilCheckMoveTutorNormal(1, 0, 1));
  EXPECT_FALSE(QVL_UtilCheckMoveTutorNormal(650, 0, 1));
  EXPECT_TRUE(canVskLearnTM(&t, 0x100));  // the machine's low byte
}

class MetData : public m1test::CreatureTest {
 protected:
  // Bytes 16 to 19 hold the trainer id 0x00010002 in little-endian order, after sixteen bytes of
  // name.
  u8 trainer_[32] = {'M', 0, 'E', 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                     2, 0, 1, 0};
  PlayerInfo *Trainer() { return (PlayerInfo *)trainer_; }
};

TEST_F(MetData, PlacesOwnersAndHatchedEggs) {
  trainer_[29] = 1;
  PartyVsk r = Make(1, 5);
  // Mode 0 stores place 30014 rather than the 80 passed in, and takes the owner's sex from the
  // byte set above.
  VoskParty_SetupMetData(&r, 0, Trainer(), 80, 0);
  EXPECT_EQ(Get(&r, 150), 30014u);
  EXPECT_EQ(Get(&r, 154), 1u);
  EXPECT_EQ(Get(&r, 119), 21u);
  EXPECT_TRUE(QVL_UtilCheckForeignOT(&r.box, Trainer()));
  // An egg of the player's own keeps its egg fields when it hatches; one of
  // another trainer's gets the place it was met copied into them.
  QVL_VskSetMetParamsEx(&r.box, 5, 10, 2, 3, 0);
  QVL_VskSetMetParamsEx(&r.box, 7, 10, 2, 4, 1);
  // The copy is taken before the first hatching, so both eggs start from the same fields and
  // differ only in the trainer who hatches them.
  PartyVsk foreign = r;
  VoskParty_SetupMetData(&r, 2, Trainer(), 9, 0);
  EXPECT_EQ(Get(&r, 149), 5u);
  EXPECT_EQ(Get(&r, 150), 9u);
  trainer_[2] = 'X';
  VoskParty_SetupMetData(&foreign, 2, Trainer(), 9, 0);
  EXPECT_EQ(Get(&foreign, 149), 7u);
  EXPECT_EQ(Get(&foreign, 145), 4u);
  // Mode 1 ignores the place passed in and stores 30002.
  VoskParty_SetupMetData(&foreign, 1, Trainer(), 9, 0);
  EXPECT_EQ(Get(&foreign, 150), 30002u);
  struct Case {
    // Each special range counts from its first place, so 30005 is entry 4 and 40003 is entry 2. A
    // place outside the ranges, such as 117 or 35000, falls back to file 89, entry 2, while 60004
    // keeps file 91 and gets entry 0.
    u32 place, file, index;
  } names[] = {{30005, 92, 4}, {116, 89, 116}, {117, 89, 2},  {60004, 91, 0},
               {60002, 91, 1}, {40003, 90, 2}, {35000, 89, 2}, {70000, 89, 2}};
  for (const Case &c : names) {
    EXPECT_EQ(MetLocation_GetNameFile(c.place), c.file) << c.place;
    EXPECT_EQ(MetLocation_GetNameIndex(c.place), c.index) << c.place;
  }
}

TEST_F(MetData, SpecialTransfersPassOnce) {
  auto eventCreature = [](u32 species, u32 pid, u32 place) {
    PartyVsk r = Make(species, 5, pid);
    Set(&r, 150, place);
    Set(&r, 109, 1);
    return r;
  };
  // Against trainer id 0x00010002, the halves of 0x00030000 cancel out (3 ^ 1 ^ 2 = 0), which
  // makes that creature rare; 0x2000 does not.
  PartyVsk plain = eventCreature(251, 0x2000, 30010), rare = eventCreature(251, 0x00030000, 30010);
  EXPECT_TRUE(VoskParty_IsSpecialTransfer(&plain, 0));
  EXPECT_FALSE(VoskParty_IsSpecialTransfer(&rare, 0));
  VoskParty_SetSpecialTransferUsed(&plain, 0);
  EXPECT_FALSE(VoskParty_IsSpecialTransfer(&plain, 0));
  // The used mark belongs to one transfer kind, so kind 1 stays open after kind 0 is spent.
  EXPECT_TRUE(VoskParty_IsSpecialTransfer(&plain, 1));
  PartyVsk beast = eventCreature(244, 0x2000, 30012), rareBeast = eventCreature(244, 0x00030000, 30012);
  EXPECT_FALSE(VoskParty_IsSpecialTransfer(&beast, 2));
  EXPECT_TRUE(VoskParty_IsSpecialTransfer(&rareBeast, 2));
  Set(&rareBeast, 149, 3);  // no longer clean
  EXPECT_FALSE(VoskParty_IsSpecialTransfer(&rareBeast, 2));
  PartyVsk gift = eventCreature(647, 0x2000, 1);
  EXPECT_TRUE(VoskParty_IsSpecialTransfer(&gift, 4));
  EXPECT_FALSE(VoskParty_IsSpecialTransfer(&gift, 8));
}

class Friendship : public m1test::CreatureTest {};

TEST_F(Friendship, BandsBonusesAndLimits) {
  const s8 up[3] = {5, 3, 2}, down[3] = {-5, -5, -5}, two[3] = {2, 2, 2}, big[3] = {10, 10, 10};
  struct Case {
    // The three amounts serve friendship below 100, 100 to 199, and 200 up, so 99 gains 5 but 100
    // gains 3. Ball 11 adds one to a gain (50 + 2 + 1 = 53) but leaves a loss alone, and results
    // are held within 0 to 255.
    const s8 *amounts;
    u32 before, ball, after;
  } cases[] = {{up, 99, 4, 104}, {up, 100, 4, 103}, {up, 200, 4, 202}, {down, 50, 11, 45},
               {big, 250, 4, 255}, {down, 3, 4, 0}, {two, 50, 11, 53}};
  for (const Case &c : cases) {
    PartyVsk r = Make(1, 5);
    Set(&r, 9, c.before);
    Set(&r, 152, c.ball);
    happinessIncrement(&r, c.amounts, 0, 0);
    EXPECT_EQ(Get(&r, 9), c.after) << c.before;
  }
  PartyVsk egg = Make(1, 5);
  Set(&egg, 76, 1);
  // An egg is skipped, so its value stays at 70.
  FriendshipManagerCalc(&egg, 0, 0, 0);
  EXPECT_EQ(Get(&egg, 9), 70u);
  VoskParty *party = VoskParty_Create(0);
  PartyVsk a = Make(1, 5);
  VoskParty_AddVsk(party, &a);
  FriendshipManagerCalcParty(party, 0, 0);
  EXPECT_EQ(Get(VoskParty_GetVsk(party, 0), 9), 75u);
  FriendshipManagerCalc(VoskParty_GetVsk(party, 0), 99, 0, 0);  // no such event
  EXPECT_EQ(Get(VoskParty_GetVsk(party, 0), 9), 75u);
  QJL_HeapFree(party);
}

class Virus : public m1test::CreatureTest {
 protected:
  // The caller owns the party and must free it. A record beyond the sixth is refused by
  // VoskParty_AddVsk and simply left out.
  VoskParty *PartyWith(std::initializer_list<u32> bytes) {
    VoskParty *party = VoskParty_Create(0);
    for (u32 b : bytes) {
      PartyVsk r = Make(1, 5);
      Set(&r, 151, b);
      VoskParty_AddVsk(party, &r);
    }
    return party;
  }
  static u32 At(VoskParty *p, s32 i) { return Get(VoskParty_GetVsk(p, i), 151); }
};

TEST_F(Virus, SpreadReachesOnlyTheNeverInfectedAndSkipsTheOneItReached) {
  VoskParty *party = PartyWith({0, 0x21, 0, 0, 0x30, 0x12, 0});
  // Spreading is a matter of chance, so passes repeat until member 0 is reached. Stopping right
  // there matters: a further pass could carry the virus from member 2 on to member 3.
  for (int tries = 0; tries < 200 && At(party, 0) == 0; tries++) voskrusSpread(party);
  EXPECT_EQ(At(party, 0), 0x21u);
  EXPECT_EQ(At(party, 2), 0x21u);
  EXPECT_EQ(At(party, 3), 0u);  // reached member 2 is skipped in the same pass
  EXPECT_EQ(At(party, 4), 0x30u);  // cured: immune
  EXPECT_EQ(At(party, 5), 0x12u);  // capacity 6: the seventh was never added
  // 0x37 has bits 0, 1, 2, 4 and 5 set: cured member 4 still counts and untouched member 3 does
  // not.
  EXPECT_EQ(voskrusBitmaskForPartyVSK(party), 0x37u);
  QJL_HeapFree(party);
}

TEST_F(Virus, DecayCuresAndKeepsTheStrain) {
  VoskParty *party = PartyWith({0x23, 0x12, 0x40, 0x02, 0});
  // The low four bits count the days left and the high bits are the strain, so 0x23 less two days
  // is 0x21. A count stops at zero, and 0x02 would become 0, the never-infected value, so 16 is
  // stored instead.
  voskrusDecay(party, 2);
  EXPECT_EQ(At(party, 0), 0x21u);
  EXPECT_EQ(At(party, 1), 0x10u);
  EXPECT_EQ(At(party, 2), 0x40u);
  EXPECT_EQ(At(party, 3), 16u);  // never stored as 0
  EXPECT_EQ(At(party, 4), 0u);
  voskrusDecay(party, 5);
  EXPECT_EQ(At(party, 0), 0x20u);
  PartyVsk *cured = VoskParty_GetVsk(party, 0);
  // A cured member has no days left but still has a nonzero byte, so one query says no and the
  // other yes.
  EXPECT_FALSE(voskrusDuration(cured));
  EXPECT_TRUE(voskHasVskr(cured));
  EXPECT_FALSE(voskHasVskr(VoskParty_GetVsk(party, 4)));
  QJL_HeapFree(party);
}

} // namespace m1_vsk_identity_test
