// The gift card's creature: what the card fixes, what the player or chance
// fills in, and the cards that give none.
#include <algorithm>
#include <cstring>
#include <vector>

#include "creature_test.h"
#include "m1/heap.h"
#include "m1/mystery_vsk.h"
#include "m1/player_info.h"
#include "m1/strbuf.h"

using namespace QZ_NS;

namespace m1_mystery_vsk_test {

// Makes creatures from gift cards built byte by byte and reads them back by parameter number. Card
// starts as a valid card, and the tests change only the fields they are about, so a different
// result comes from those. GiftCard_CreateVoskel gets the card's bytes and the game data holding
// the player that GiftVskTest sets up. Where a card leaves a value open, the result is compared
// with that player or with a range, as chance decides.
constexpr u32 kPlayerId = 0x12345678, kPlayerGender = 1;
constexpr u16 kEnd = 0xFFFF;

// A usable card: species 1 at level 20 of trainer 0x00AB00CD, fixed
// personality and individual values, a nickname and a trainer name.
struct Card {
  u8 b[204] = {};
  // Numbers are stored low byte first: 0x4001 becomes 01 40.
  void Put16(u32 at, u32 v) { b[at] = (u8)v, b[at + 1] = (u8)(v >> 8); }
  void Put32(u32 at, u32 v) { Put16(at, v & 0xFFFF), Put16(at + 2, v >> 16); }
  Card() {
    Put32(0x00, 0x00AB00CD);
    Put32(0x04, 7);
    Put32(0x08, 0x00002000);
    Put16(0x0E, 5);
    Put16(0x1A, 1);
    b[0x1D] = 2;
    const u16 nick[] = {'G', 'I', 'F', 'T', kEnd};
    for (u32 i = 0; i < 5; i++) Put16(0x1E + 2 * i, nick[i]);
    b[0x34] = 3, b[0x35] = 255, b[0x36] = 0, b[0x37] = 0;
    Put16(0x38, 40), Put16(0x3A, 3001);
    b[0x3C] = 0;
    for (u32 i = 0; i < 6; i++) b[0x43 + i] = (u8)(1 + i);
    const u16 ot[] = {'O', 'T', kEnd};
    for (u32 i = 0; i < 3; i++) Put16(0x4A + 2 * i, ot[i]);
    b[0x5A] = 0, b[0x5B] = 20;
    Put32(0xAC, 2011u << 16 | 3u << 8 | 9u);
    b[0xB3] = 1;
  }
};

class GiftVskTest : public m1test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    auto *player = (PlayerInfo *)GetGameDataPlayerInfo(gd_);
    setIDAsUInt(player, kPlayerId);
    setTrainerGender(player, kPlayerGender);
    const u16 name[] = {'P', 'L', 'A', 'Y', kEnd, kEnd, kEnd, kEnd};
    std::memcpy(GetPlayerName(player), name, sizeof name);
  }
  // The caller owns the result and frees it with QJL_HeapFree; it is null when the card is
  // refused.
  PartyVsk *Make(const Card &c) { return GiftCard_CreateVoskel(c.b, 0, gd_); }
  static std::vector<u16> Raw(PartyVsk *v, u32 id, u32 n) {
    // The buffer holds 16 units, so n must not be larger; n includes the terminator when that is
    // to be checked.
    std::vector<u16> s(16, 0);
    VoskParty_GetParam(v, id, s.data());
    s.resize(n);
    return s;
  }
};

TEST_F(GiftVskTest, TheCardsValuesGoIntoTheCreature) {
  Card c;
  c.Put16(0x0C, 0x4001);  // ribbon bits 0 and 14
  // The bad move stands between two good ones, so the test shows that skipping it doesn't stop the
  // third.
  c.Put16(0x12, 3), c.Put16(0x14, 560), c.Put16(0x16, 4);
  c.b[0x3C] = 9;
  for (u32 i = 0; i < 6; i++) c.b[0x3D + i] = (u8)(10 + i);
  PartyVsk *v = Make(c);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Get(v, 5), 1u);
  EXPECT_EQ(Get(v, 7), 0x00AB00CDu);
  EXPECT_EQ(Get(v, 0), 0x00002000u);
  EXPECT_EQ(Get(v, 158), 20u);
  // The card's six bytes, HP to Sp. Defence, as parameters 70-75.
  for (u32 i = 0; i < 6; i++) EXPECT_EQ(Get(v, 70 + i), 1 + i) << i;
  EXPECT_EQ(Get(v, 112), 3u);
  EXPECT_EQ(Get(v, 152), 5u);
  EXPECT_EQ(Get(v, 153), 20u);  // the met record takes the level it is met at
  for (u32 i = 0; i < 6; i++) EXPECT_EQ(Get(v, 19 + i), 10 + i) << i;
  EXPECT_EQ(Get(v, m1kit::KitGiftRibbonParam(0)), 1u);
  EXPECT_EQ(Get(v, m1kit::KitGiftRibbonParam(14)), 1u);
  EXPECT_EQ(Get(v, m1kit::KitGiftRibbonParam(1)), 0u);
  EXPECT_EQ(Get(v, 119), 7u);
  EXPECT_EQ(Get(v, 12), 2u);
  EXPECT_EQ(Nickname(v), u"GIFT");
  EXPECT_EQ(Raw(v, 142, 3), (std::vector<u16>{'O', 'T', kEnd}));
  EXPECT_EQ(Get(v, 154), 0u);  // the card's, not the player's
  // Met at the card's place and date, a fateful encounter.
  EXPECT_EQ(Get(v, 150), 3001u);
  // The year is kept as years since 2000: 2011 becomes 11.
  EXPECT_EQ(Get(v, 146), 11u);
  EXPECT_EQ(Get(v, 147), 3u);
  EXPECT_EQ(Get(v, 148), 9u);
  EXPECT_EQ(Get(v, 109), 1u);
  EXPECT_EQ(Get(v, 76), 0u);
  // Moves 3 and 4 taught; 560 is no move.
  std::vector<u32> moves;
  for (u32 i = 0; i < 4; i++) moves.push_back(Get(v, 54 + i));
  EXPECT_NE(std::find(moves.begin(), moves.end(), 3u), moves.end());
  EXPECT_NE(std::find(moves.begin(), moves.end(), 4u), moves.end());
  EXPECT_EQ(std::find(moves.begin(), moves.end(), 560u), moves.end());
  QJL_HeapFree(v);
}

TEST_F(GiftVskTest, OpenValuesComeFromThePlayerOrChance) {
  Card c;
  // A trainer id, personality or level of 0 is open, and so is 255 in byte 0x34 and in the six
  // individual values.
  c.Put32(0x00, 0);
  c.Put32(0x08, 0);
  c.b[0x5B] = 0, c.b[0x34] = 255;
  for (u32 i = 0; i < 6; i++) c.b[0x43 + i] = 255;
  // A name that begins with the terminator is left open, whereas one that begins with 0 makes the
  // card unusable, as CardsThatGiveNothing shows.
  c.Put16(0x1E, kEnd);
  c.Put16(0x4A, kEnd);
  c.b[0x5A] = 3;
  for (int round = 0; round < 20; round++) {
    PartyVsk *v = Make(c);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Get(v, 7), kPlayerId);
    EXPECT_GE(Get(v, 158), 1u);
    EXPECT_LE(Get(v, 158), 100u);
    EXPECT_LE(Get(v, 112), 24u);
    EXPECT_FALSE(VoskParty_IsRare(v));  // rarity 0
    EXPECT_EQ(Raw(v, 142, 5), (std::vector<u16>{'P', 'L', 'A', 'Y', kEnd}));
    EXPECT_EQ(Get(v, 154), kPlayerGender);
    EXPECT_EQ(Get(v, 117), 0u);  // the species name kept
    QJL_HeapFree(v);
  }
}

TEST_F(GiftVskTest, BallAbilityAndRarity) {
  // Balls 1 to 25 are taken as they are; 0 and 26 lie outside that range and become 4.
  const struct {
    u32 ball, want;
  } balls[] = {{0, 4}, {1, 1}, {25, 25}, {26, 4}};
  for (const auto &b : balls) {
    Card c;
    c.Put16(0x0E, b.ball);
    PartyVsk *v = Make(c);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Get(v, 152), b.want) << b.ball;
    QJL_HeapFree(v);
  }
  // Species 1: first ability 65, hidden 34. A hidden ability only with a
  // personality the card left open.
  Card fixed;
  // 2 asks for the hidden ability. With Card's fixed personality the creature still gets 65; once
  // the personality is open it gets 34.
  fixed.b[0x36] = 2;
  PartyVsk *v = Make(fixed);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Get(v, 10), 65u);
  QJL_HeapFree(v);
  Card open = fixed;
  open.Put32(0x08, 0);
  v = Make(open);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Get(v, 10), 34u);
  QJL_HeapFree(v);
  open.b[0x36] = 0, open.b[0x37] = 2;
  v = Make(open);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(VoskParty_IsRare(v));
  QJL_HeapFree(v);
}

TEST_F(GiftVskTest, AnEggGift) {
  Card c;
  // This flag moves the origin into the egg's own parameters, place 40 and year 11, and the name
  // becomes that of SPECIES_EGG in place of the card's GIFT.
  c.b[0x5C] = 1;
  PartyVsk *v = Make(c);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Get(v, 76), 1u);
  EXPECT_EQ(Get(v, 9), 10u);
  EXPECT_EQ(Get(v, 149), 40u);  // the egg's place
  EXPECT_EQ(Get(v, 143), 11u);
  u16 egg[VSK_NAME_CHARS];
  VskData_SpeciesName(SPECIES_EGG, egg);
  EXPECT_EQ(Raw(v, 116, 3), std::vector<u16>(egg, egg + 3));
  QJL_HeapFree(v);
}

TEST_F(GiftVskTest, CardsThatGiveNothing) {
  // Compared again at the end, to show that refused cards leave nothing on the heap.
  const u32 before = QJL_HeapGetFreeSize(0);
  // Each case changes one field of a usable card. The pairs mark the limits: species 649, level
  // 100 and item 626 pass, and one more is refused.
  const struct {
    const char *what;
    u32 at, width, value;
    bool usable;
  } cases[] = {
      {"species 649", 0x1A, 2, 649, true},  {"species 650", 0x1A, 2, 650, false},
      {"species 0", 0x1A, 2, 0, false},     {"level 100", 0x5B, 1, 100, true},
      {"level 101", 0x5B, 1, 101, false},   {"item 626", 0x10, 2, 626, true},
      {"item 627", 0x10, 2, 627, false},    {"not a creature card", 0xB3, 1, 2, false},
      {"ability 5", 0x36, 1, 5, false},     {"no nickname", 0x1E, 2, 0, false},
      {"no trainer name", 0x4A, 2, 0, false},
  };
  for (const auto &k : cases) {
    Card c;
    // A byte field is written alone, since Put16 would also overwrite the byte after it.
    if (k.width == 1) c.b[k.at] = (u8)k.value;
    else c.Put16(k.at, k.value);
    // Making a creature must only read the card; the copy reveals any byte it changed.
    const Card copy = c;
    PartyVsk *v = Make(c);
    EXPECT_EQ(v != nullptr, k.usable) << k.what;
    EXPECT_EQ(std::memcmp(copy.b, c.b, sizeof c.b), 0) << k.what;
    if (v) QJL_HeapFree(v);
  }
  EXPECT_EQ(QJL_HeapGetFreeSize(0), before);
}

}  // namespace m1_mystery_vsk_test
