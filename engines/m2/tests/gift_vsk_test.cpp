// The gift card's creature: the card's values, what the player or chance
// fills in, and the cards that are refused.
#include <cstring>

#include "m2_test.h"
#include "m2/game_data.h"
#include "m2/gift_vsk.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Fixture for building a creature from a raw card. SetUp prepares a player and a plain card that
// is accepted as it stands; a test then overwrites a few card bytes, calls Make and reads the
// creature's values back by number.
class GiftVsk : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QVL_SpeciesNamesResidentInit(0);
    initTableArea(0);
    gd_ = StartGameData();
    PlayerInfo *me = GetGameDataPlayerInfo(gd_);
    const u16 name[] = {'A', 'n', 'n', CHAR_EOM};
    copyTrainerName(me, name);
    // The player's number and name differ from the card's 0x0BADF00D and "Dee", so a test can tell
    // which of the two a creature took.
    setIDAsUInt(me, 0x12345678);
    setTrainerGender(me, 1);
    FreshCard();
  }
  void FreshCard() {
    std::memset(card_, 0, sizeof card_);
    // A plain creature card: species 1 at level 30 from trainer 0x0BADF00D.
    Put32(0, 0x0BADF00D);
    Put32(8, 0xCAFE1234);
    Put16(26, 1);
    card_[91] = 30;
    card_[179] = 1;
    card_[52] = 3;
    card_[54] = 0;
    // Six different values, so that a change in their order shows up.
    for (u32 i = 0; i < 6; i++) card_[67 + i] = (u8)(1 + i);
    Chars(30, {'G', 'i', 'f', 't'}, 11);
    Chars(74, {'D', 'e', 'e'}, 8);
    Put16(58, 3002);
    Put16(56, 3003);
    // Day in the lowest byte, month in the next, year in the upper half.
    Put32(172, 2026u << 16 | 12u << 8 | 19u);
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  void Put16(u32 at, u32 v) {
    card_[at] = (u8)v;
    card_[at + 1] = (u8)(v >> 8);
  }
  // Writes the low half first, and Put16 the low byte first: 0xCAFE1234 is stored as 34 12 FE CA.
  void Put32(u32 at, u32 v) {
    Put16(at, v);
    Put16(at + 2, v >> 16);
  }
  // Fills the rest of the field with terminators, so an empty text writes only terminators. The
  // text must not exceed room, or it runs into the fields behind it.
  void Chars(u32 at, std::initializer_list<u16> text, u32 room) {
    u32 i = 0;
    for (u16 ch : text) Put16(at + 2 * i++, ch);
    for (; i < room; i++) Put16(at + 2 * i, CHAR_EOM);
  }
  // Returns null for a refused card; otherwise the caller frees the creature with QJL_HeapFree.
  PartyVsk *Make() { return CreateMysteryGiftVoskel(card_, 0, gd_); }
  static u32 Get(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
  // Reads a text value into count characters and cuts it at the first terminator; without one, all
  // count characters are kept.
  static std::vector<u16> Name(PartyVsk *c, u32 p, u32 count) {
    std::vector<u16> out(count);
    VoskParty_GetParam(c, p, out.data());
    for (u32 i = 0; i < count; i++)
      if (out[i] == CHAR_EOM) {
        out.resize(i);
        break;
      }
    return out;
  }
  GameData *gd_ = nullptr;
  u8 card_[GIFT_CARD_SIZE];
};

TEST_F(GiftVsk, TheCardsValuesMakeTheCreature) {
  Put16(12, 0x4001);   // ribbons 0 and 14
  Put16(16, 17);       // held item
  // Such a number does not refuse the card; value 152 reads 4 below.
  Put16(14, 99);       // no such ball
  card_[28] = 0;
  card_[61] = 7;
  card_[65] = 9;
  PartyVsk *c = Make();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Get(c, 5), 1u);
  EXPECT_EQ(Get(c, 158), 30u);
  EXPECT_EQ(Get(c, 0), 0xCAFE1234u);
  EXPECT_EQ(Get(c, 7), 0x0BADF00Du);
  EXPECT_EQ(Get(c, 6), 17u);
  EXPECT_EQ(Get(c, 152), 4u);
  EXPECT_EQ(Get(c, 112), 3u);
  EXPECT_EQ(Get(c, 120), 1u);
  EXPECT_EQ(Get(c, 134), 1u);
  EXPECT_EQ(Get(c, 121), 0u);
  EXPECT_EQ(Get(c, 19), 7u);
  EXPECT_EQ(Get(c, 23), 9u);
  EXPECT_EQ(Get(c, 24), 9u);
  EXPECT_EQ(Get(c, 119), 23u);  // the running edition
  EXPECT_EQ(Get(c, 12), 2u);    // the game's own language
  // The card's values are reordered for creation, which reorders them back:
  // each lands on the creature's value of the same place.
  for (u32 i = 0; i < 6; i++) EXPECT_EQ(Get(c, 70 + i), i + 1) << i;
  EXPECT_EQ(Name(c, 116, 11), (std::vector<u16>{'G', 'i', 'f', 't'}));
  EXPECT_EQ(Name(c, 142, 8), (std::vector<u16>{'D', 'e', 'e'}));
  EXPECT_EQ(Get(c, 154), 0u);
  // A fateful meeting at the met place on the card's date.
  EXPECT_EQ(Get(c, 150), 3002u);
  // The year is counted from 2000, so 2026 reads 26.
  EXPECT_EQ(Get(c, 146), 26u);
  EXPECT_EQ(Get(c, 147), 12u);
  EXPECT_EQ(Get(c, 148), 19u);
  EXPECT_EQ(Get(c, 76), 0u);
  QJL_HeapFree(c);
}

TEST_F(GiftVsk, WhatTheCardLeavesOpenComesFromThePlayerOrChance) {
  Put32(0, 0);
  Put32(8, 0);
  Chars(74, {}, 8);
  // With 3 here value 154 follows the player's gender, 1 from SetUp, where the plain card's 0
  // gives 0.
  card_[90] = 3;
  card_[30] = 0xFF;
  card_[31] = 0xFF;  // no nickname
  card_[91] = 0;
  card_[52] = 255;
  card_[55] = 1;  // never rare
  bool levels[101] = {};
  for (int i = 0; i < 40; i++) {
    PartyVsk *c = Make();
    ASSERT_NE(c, nullptr);
    const u32 level = Get(c, 158);
    // These bounds must hold before level indexes the 101 flags.
    ASSERT_GE(level, 1u);
    ASSERT_LE(level, 100u);
    levels[level] = true;
    EXPECT_EQ(Get(c, 7), 0x12345678u);
    EXPECT_NE(Get(c, 0), 0u);
    EXPECT_FALSE(VoskParty_IsRare(c));
    EXPECT_LT(Get(c, 112), 25u);
    EXPECT_EQ(Name(c, 142, 8), (std::vector<u16>{'A', 'n', 'n'}));
    EXPECT_EQ(Get(c, 154), 1u);
    EXPECT_FALSE(QVL_VskIsNicknamed(VoskParty_GetBoxVsk(c)));
    EXPECT_EQ(Name(c, 116, 11), (std::vector<u16>{'S', '1'}));
    QJL_HeapFree(c);
  }
  int distinct = 0;
  for (bool b : levels) distinct += b;
  // Forty draws over up to 100 levels repeat some, so only a modest spread is asked for.
  EXPECT_GT(distinct, 5);
}

TEST_F(GiftVsk, AnEggIsMetWhereTheEggWasGiven) {
  card_[92] = 1;
  PartyVsk *c = Make();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Get(c, 76), 1u);
  EXPECT_EQ(Get(c, 9), 10u);
  // An egg takes the place at offset 56 and puts the date in values 143 to 145, where the plain
  // creature uses offset 58 and values 146 to 148.
  EXPECT_EQ(Get(c, 149), 3003u);
  EXPECT_EQ(Get(c, 143), 26u);
  EXPECT_EQ(Get(c, 144), 12u);
  EXPECT_EQ(Get(c, 145), 19u);
  // It replaces the card's own nickname "Gift".
  EXPECT_EQ(Name(c, 116, 11), (std::vector<u16>{'S', '6', '5', '0'}));  // the egg's name
  QJL_HeapFree(c);
}

TEST_F(GiftVsk, CardsOutOfRangeAreRefusedAndLeaveNothingBehind) {
  struct Case {
    const char *what;
    u32 at, width, value;
  } cases[] = {
      {"not a creature", 179, 1, 2},  {"species 0", 26, 2, 0},      {"species 650", 26, 2, 650},
      {"level 101", 91, 1, 101},      {"item 639", 16, 2, 639},      {"ability 5", 54, 1, 5},
      {"empty nickname", 30, 2, 0},   {"empty trainer name", 74, 2, 0},
  };
  // Measured once, so memory kept by a refused card shows as a lower figure in its own case and
  // the later ones.
  const u32 before = QJL_HeapGetFreeSize(0);
  for (const Case &k : cases) {
    // Restores the plain card, so that each case is refused for its own value and not for the
    // previous one.
    FreshCard();
    if (k.width == 1) card_[k.at] = (u8)k.value;
    else Put16(k.at, k.value);
    EXPECT_EQ(Make(), nullptr) << k.what;
    EXPECT_EQ(QJL_HeapGetFreeSize(0), before) << k.what;
  }
  // The edges that pass: item 638 at level 100.
  FreshCard();
  // One below each of the refused values, 639 and 101.
  Put16(16, 638);
  card_[91] = 100;
  PartyVsk *c = Make();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Get(c, 158), 100u);
  QJL_HeapFree(c);
}

} // namespace
