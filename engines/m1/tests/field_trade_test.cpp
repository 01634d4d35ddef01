// The field trade's record and the creature it offers, as the kit's
// archive 165 and message file 35 give them.
#include <string>

#include "creature_test.h"
#include "m1/field_trade.h"
#include "m1/heap.h"
#include "m1/player_info.h"
#include "m1/strbuf.h"

using namespace QZ_NS;

namespace m1_field_trade_test {

// Adds one text helper to the game data fixture; each test makes its own FieldTradeInput and frees
// it again.
class FieldTradeTest : public m1test::GameDataTest {
 protected:
  // Collects characters up to the 0xFFFF terminator or n units, whichever comes first. The length
  // is tested before the read, so a full buffer without a terminator is not overrun.
  static std::u16string Text(const u16 *s, u32 n) {
    std::u16string out;
    for (u32 i = 0; i < n && s[i] != 0xFFFF; i++) out.push_back(s[i]);
    return out;
  }
};

TEST_F(FieldTradeTest, TheRecordAndTheTradingPerson) {
  FieldTradeInput *in = FieldTradeInput_Create(0, 0);
  ASSERT_NE(in, nullptr);
  const m1kit::KitTrade &k = m1kit::kKitTrades[0];
  EXPECT_EQ(in->index, 0u);
  EXPECT_EQ(FieldTradeInput_GetWantedSpecies(in), k.wantedSpecies);
  EXPECT_EQ(FieldTradeInput_GetWantedSex(in), k.wantedSex);
  EXPECT_EQ(Text(GetPlayerName(in->person), 8), u"TR 1");
  EXPECT_EQ(getTrainerGender(in->person), k.gender);
  FieldTradeInput_Free(in);
  // A record cut short reads zeros past its end.
  in = FieldTradeInput_Create(0, 2);
  // k is still trade 0, so this expects record 2 to hold the same species as record 0.
  EXPECT_EQ(in->record->species, k.species);
  EXPECT_EQ(in->record->wantedSpecies, 0u);
  FieldTradeInput_Free(in);
}

TEST_F(FieldTradeTest, TheOfferedCreature) {
  const u32 before = QJL_HeapGetFreeSize(0);
  // Stops at 2 because record 2 is the one cut short.
  for (u32 t = 0; t < 2; t++) {
    const m1kit::KitTrade &k = m1kit::kKitTrades[t];
    FieldTradeInput *in = FieldTradeInput_Create(0, t);
    // Fills in->creature from in->record, so the reads below must come after this call and before
    // the free.
    EventFieldTrade_CreateVsk(gd_, 0, in->creature, in->record);
    PartyVsk *v = in->creature;
    EXPECT_EQ(Get(v, 5), k.species);
    EXPECT_EQ(Get(v, 158), k.level);
    EXPECT_EQ(Get(v, 7), k.trainerId);
    EXPECT_FALSE(VoskParty_IsRare(v));
    for (u32 i = 0; i < 6; i++) EXPECT_EQ(Get(v, 70 + i), 1 + i) << i;
    EXPECT_EQ(Get(v, 112), k.nature);
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(Get(v, 19 + i), 10 + i) << i;
    EXPECT_EQ(Get(v, 6), k.item);
    EXPECT_EQ(Get(v, 154), k.gender);
    EXPECT_EQ(Get(v, 12), 2u);
    EXPECT_EQ(Get(v, 150), (u32)FIELD_TRADE_MET_PLACE);
    // The kit stores a number, turned into one digit here: 1 gives "TR 1". This works only for 0
    // to 9.
    EXPECT_EQ(Nickname(v), u"TR " + std::u16string(1, (char16_t)('0' + k.nickname)));
    u16 ot[8];
    VoskParty_GetParam(v, 142, ot);
    EXPECT_EQ(Text(ot, 8), u"TR " + std::u16string(1, (char16_t)('0' + k.trainerName)));
    FieldTradeInput_Free(in);
  }
  // Compared after both passes, so a block left behind by either trade shows up.
  EXPECT_EQ(QJL_HeapGetFreeSize(0), before);
}

// Species 2's abilities are 10 and 11 (no hidden one), species 1's 65 and
// hidden 34; a choice past 2 keeps the first.
TEST_F(FieldTradeTest, TheAbilityChoice) {
  // In {1, 1, 0} the missing second ability is given as 0, not replaced by the first.
  const struct {
    u32 species, choice, ability;
  } cases[] = {{2, 0, 10}, {2, 1, 11}, {1, 2, 34}, {1, 1, 0}, {2, 5, 10}};
  for (const auto &c : cases) {
    FieldTradeInput *in = FieldTradeInput_Create(0, 0);
    // Overwrites the loaded record before the creature is built from it, so trade 0 serves all
    // five cases.
    in->record->species = c.species, in->record->ability = c.choice;
    EventFieldTrade_CreateVsk(gd_, 0, in->creature, in->record);
    EXPECT_EQ(Get(in->creature, 10), c.ability) << c.species << "/" << c.choice;
    FieldTradeInput_Free(in);
  }
}

}  // namespace m1_field_trade_test
