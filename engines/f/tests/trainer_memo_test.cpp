// The trainer memo: the kind a creature's egg, places, fateful flag and
// owner give, the lines each kind prints, and the ribbon table's lookups
// (a ribbon, field or special byte past its table reads as none).
#include <string>

#include "f/heap.h"
#include "f/minor_save_blocks.h"
#include "f/services.h"
#include "f/string.h"
#include "f/trainer_memo.h"
#include "f/voskel.h"
#include "f/voskel_summary_screen.h"
#include "f/voskel_traits.h"
#include "romfix/fmsgfix.h"

#include "voskel_fixture.h"

using namespace QZ_NS;

namespace f_trainer_memo_test {

// Checks which messages a memo picks for a creature and how ribbons map to names, descriptions and
// slots. The kit's messages begin with S and their own number, so a test recognises a message by
// its prefix without knowing the full text. A memo is built from the creature's fields as they
// stand, so the tests set the fields, build a memo, compare its lines and free it before building
// the next.
constexpr u32 kHeap = 0;

class TrainerMemoTest : public ftest::VoskelTest {
 protected:
  // The line's text up to its first placeholder's expansion, as the kit's codes.
  static bool Starts(const TrainerMemoLine &l, const std::string &prefix) {
    if (!l.text) return false;
    const std::vector<u16> want = romfix::FCodes(prefix.c_str());
    // A shorter text has to fail here, before the loop reads past its size.
    if (l.text->size < want.size()) return false;
    for (size_t i = 0; i < want.size(); i++)
      if (l.text->data[i] != want[i]) return false;
    return true;
  }
  // Callers that add a space after the number pin it exactly: "S49 " cannot match a message
  // starting with S490.
  static std::string S(u32 n) { return "S" + std::to_string(n); }
};

TEST_F(TrainerMemoTest, TheKindFollowsEggOwnerFatefulAndPlacesFirstMatchWinning) {
  // Rows with both places set show that the egg's place wins: a fateful creature with egg place
  // 3001 and met place 55 is kind 11, not the 15 that 55 gives alone. The owner usually takes the
  // lower number of a pair, as in 7 and 8, but for eggs from 3001 the owner gets 20 and others 19.
  struct Case {
    bool egg, own, fateful;
    u32 eggLoc, metLoc, kind;
  } cases[] = {
      {true, true, false, 0, 0, 16},       {true, false, false, 0, 0, 17},
      {true, false, true, 3001, 0, 19},    {true, true, true, 3001, 0, 20},
      {true, true, true, 2002, 0, 18},     {false, true, true, 2002, 7, 13},
      {false, false, true, 2002, 7, 14},   {false, true, true, 3001, 55, 11},
      {false, false, true, 3001, 0, 12},   {false, true, true, 5, 0, 9},
      {false, false, true, 5, 0, 10},      {false, true, false, 2001, 0, 5},
      {false, false, false, 2011, 0, 6},   {false, true, false, 2000, 0, 5},
      {false, true, false, 2002, 0, 3},    {false, false, false, 9, 0, 4},
      {false, false, true, 0, 55, 15},     {false, true, true, 0, 3, 7},
      {false, false, true, 0, 3, 8},       {false, false, false, 0, 2001, 2},
      {false, true, false, 0, 3, 0},       {false, false, false, 0, 3, 1},
  };
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 20);
  for (const Case &c : cases) {
    // One creature serves all rows, so each field that decides the kind is written again; an egg
    // flag left from an earlier row would change the later ones.
    Set<u8>(&z, VOSKEL_VALUE_IS_EGG, c.egg);
    Set<u8>(&z, VOSKEL_VALUE_FATEFUL_ENCOUNTER, c.fateful);
    Set<u16>(&z, VOSKEL_VALUE_EGG_LOCATION, (u16)c.eggLoc);
    Set<u16>(&z, VOSKEL_VALUE_MET_LOCATION, (u16)c.metLoc);
    EXPECT_EQ(DetermineVoskelStatus(&z, c.own), c.kind)
        << c.egg << c.own << c.fateful << " egg at " << c.eggLoc << ", met at " << c.metLoc;
  }
}

TEST_F(TrainerMemoTest, AMetCreatureShowsNatureMetTextCharacteristicAndFlavourOnTheirLines) {
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 20);  // every individual value 10
  Set<u16>(&z, VOSKEL_VALUE_MET_LOCATION, 3);
  const u32 personality = Get(&z, VOSKEL_VALUE_PERSONALITY);
  TrainerMemo *memo = TrainerMemo_New(&z, TRUE, kHeap);
  EXPECT_EQ(memo->lines[0].line, 1u);
  // Nature messages follow each other from 24, so nature 3 would print message 27.
  EXPECT_TRUE(Starts(memo->lines[0], S(24 + Voskel_GetNature(&z))));
  EXPECT_EQ(memo->lines[1].line, 2u);
  EXPECT_TRUE(Starts(memo->lines[1], "S49 "));
  // Equal values: the stat personality mod 6 starts at, class 10 mod 5.
  EXPECT_EQ(memo->lines[2].line, 6u);
  // Each stat has five messages, one per remainder of its value. As 10 % 5 is 0, nothing is added:
  // a personality remainder of 4 gives the base plus 20.
  EXPECT_TRUE(Starts(memo->lines[2], S(fkit::kMemoCharacteristic0 + 5 * (personality % 6))));
  u32 liked = 0;
  // liked stays 0 when no flavour has affinity 1, which selects the first message of the group;
  // flavour f selects the one f + 1 further on.
  for (u32 f = 0; f < 5; f++)
    if (Voskel_GetFlavorAffinity(&z, f) == 1) liked = f + 1;
  EXPECT_EQ(memo->lines[3].line, 7u);
  EXPECT_TRUE(Starts(memo->lines[3], S(fkit::kMemoLikedFlavor0 + liked)));
  EXPECT_EQ(memo->lines[4].text, nullptr);
  TrainerMemo_Free(memo);

  // The strictly greater value wins wherever the scan starts.
  const u32 best = (personality + 2) % 6;
  // The raised stat lies two past the scan's start, so the scan must pass two values of 10 to
  // reach it. With a remainder of 5 it wraps round to stat 1, and the message is the base plus 5 *
  // 1 + 31 % 5 = 6. The six values must have consecutive ids from the HP one.
  Set<u8>(&z, VOSKEL_VALUE_HP_IV + best, 31);
  memo = TrainerMemo_New(&z, TRUE, kHeap);
  EXPECT_TRUE(Starts(memo->lines[2], S(fkit::kMemoCharacteristic0 + 5 * best + 31 % 5)));
  TrainerMemo_Free(memo);
}

TEST_F(TrainerMemoTest, AFatefulHatchingHasNoFlavourAndAnOtherGameMeetingNamesItsPlace) {
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 20);
  Set<u8>(&z, VOSKEL_VALUE_FATEFUL_ENCOUNTER, 1);
  Set<u16>(&z, VOSKEL_VALUE_EGG_LOCATION, 3001);
  TrainerMemo *memo = TrainerMemo_New(&z, FALSE, kHeap);
  // The text is message 49 plus the kind: this creature is kind 12, giving 61, and the meeting at
  // 55 further down is kind 15, giving 64.
  EXPECT_TRUE(Starts(memo->lines[1], "S61 "));
  EXPECT_EQ(memo->lines[2].line, 9u);
  EXPECT_EQ(memo->lines[3].text, nullptr);
  TrainerMemo_Free(memo);

  // The egg's place has to be cleared, since it would decide the kind before the met place. The
  // fateful flag stays set.
  Set<u16>(&z, VOSKEL_VALUE_EGG_LOCATION, 0);
  Set<u16>(&z, VOSKEL_VALUE_MET_LOCATION, 55);
  memo = TrainerMemo_New(&z, TRUE, kHeap);
  EXPECT_TRUE(Starts(memo->lines[1], "S64 "));
  EXPECT_EQ(memo->lines[2].line, 6u);
  EXPECT_EQ(memo->lines[3].line, 7u);
  TrainerMemo_Free(memo);
}

TEST_F(TrainerMemoTest, AnEggShowsItsTextAndHowCloseItIsToHatchingOnly) {
  // The cycles sit on both sides of each limit: up to 5 gives 105, 6 to 10 gives 106, 11 to 40
  // gives 107 and 41 gives 108. A fateful egg prints 103 whoever owns it.
  struct Case {
    bool own, fateful;
    u8 cycles;
    u32 egg, hatch;
  } cases[] = {{true, false, 5, 101, 105},  {false, false, 6, 102, 106}, {true, true, 10, 103, 106},
               {false, true, 11, 103, 107}, {true, false, 40, 101, 107}, {true, false, 41, 101, 108}};
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 5);
  Set<u8>(&z, VOSKEL_VALUE_IS_EGG, 1);
  for (const Case &c : cases) {
    Set<u8>(&z, VOSKEL_VALUE_FATEFUL_ENCOUNTER, c.fateful);
    // For an egg the friendship value holds the cycles left until it hatches.
    Set<u8>(&z, VOSKEL_VALUE_FRIENDSHIP, c.cycles);
    TrainerMemo *memo = TrainerMemo_New(&z, c.own, kHeap);
    EXPECT_EQ(memo->lines[0].text, nullptr) << "no nature";
    EXPECT_TRUE(Starts(memo->lines[1], S(c.egg) + " ")) << c.cycles;
    EXPECT_EQ(memo->lines[1].line, 1u);
    EXPECT_EQ(memo->lines[2].text, nullptr);
    EXPECT_EQ(memo->lines[3].text, nullptr);
    EXPECT_TRUE(Starts(memo->lines[4], S(c.hatch))) << c.cycles;
    EXPECT_EQ(memo->lines[4].line, 6u);
    TrainerMemo_Free(memo);
  }
}

TEST_F(TrainerMemoTest, TheRibbonTableReadsItsRowsAndNothingPastThem) {
  EXPECT_EQ(Ribbon_GetData(0, RIBBON_DATA_PARAM), (u32)VOSKEL_VALUE_RIBBON1_BIT0);
  EXPECT_EQ(Ribbon_GetData(79, RIBBON_DATA_PARAM), (u32)VOSKEL_VALUE_RIBBON3_BIT0 + 18);
  EXPECT_EQ(Ribbon_GetData(7, RIBBON_DATA_GFX), fkit::kSummaryRibbonGfx + 7);
  EXPECT_EQ(Ribbon_GetData(7, RIBBON_DATA_PALETTE), 3u);
  EXPECT_EQ(Ribbon_GetData(7, RIBBON_DATA_NAME), 7u);
  // Descriptions come after the 80 names, so ribbon 7 has 80 + 7 = 87.
  EXPECT_EQ(Ribbon_GetData(7, RIBBON_DATA_DESCRIPTION), 87u);
  EXPECT_EQ(Ribbon_GetData(7, 5), 0u);
  EXPECT_EQ(Ribbon_GetData(80, RIBBON_DATA_PARAM), 0u);
  // The lookup also runs backwards, from a creature's value id to the ribbon's name; an id that
  // belongs to no ribbon gives RIBBON_NO_NAME.
  EXPECT_EQ(Ribbon_VrenDataParamToNameID(VOSKEL_VALUE_RIBBON2_BIT0 + 1), 30u);
  EXPECT_EQ(Ribbon_VrenDataParamToNameID(VOSKEL_VALUE_MOVE1), (u32)RIBBON_NO_NAME);
  u8 special[SPECIAL_RIBBONS] = {};
  special[3] = 9;
  struct Case {
    u32 ribbon, special, description;
  } cases[] = {{7, 255, 87},
               {fkit::kRibbonFirstSpecial + 3, 3, 9 + 146},
               {fkit::kRibbonFirstSpecial + 13, 13, 146},
               {80, 255, 0}};
  // A special index of 255 means an ordinary ribbon with a fixed description. Special ones add
  // their saved byte to 146, so index 3 with byte 9 gives 155.
  for (const Case &c : cases) {
    EXPECT_EQ(Ribbon_TryGetSpecialDescriptionID(c.ribbon), c.special) << c.ribbon;
    EXPECT_EQ(VoskelSummaryScreen_GetRibbonDescriptionID(special, c.ribbon), c.description) << c.ribbon;
  }
}

// Owned ribbons counted in id order from the shown rows' start.
TEST_F(TrainerMemoTest, TheOwnedRibbonAtASlotCountsFromTheFirstRowShown) {
  VoskelSummaryScreen screen = {};
  // Ribbon r is bit r % 32 of word r / 32, so 70 is bit 6 of word 2. Ribbon 0 is left out so that
  // an id of 0 below can only mean an empty slot.
  for (u32 r : {2u, 31u, 40u, 64u, 70u, 79u}) screen.creature.ribbons[r / 32] |= 1u << (r % 32);
  struct Case {
    u8 row;
    u32 slot, id;
  } cases[] = {{0, 0, 2}, {0, 1, 31}, {0, 5, 79}, {0, 6, 0}, {1, 0, 70}, {1, 1, 79}, {1, 2, 0}};
  for (const Case &c : cases) {
    screen.ribbonRow = c.row;
    // A row holds four ribbons, so the owned ribbon at index 4 * row + slot is returned: row 1,
    // slot 1 is index 5, ribbon 79, and slot 2 is past the six owned.
    EXPECT_EQ(VoskelSummaryScreen_RibbonIDAt(&screen, c.slot), c.id) << +c.row << "/" << c.slot;
  }
}

}  // namespace f_trainer_memo_test
