// The battle's numbering services over a main record laid out as a battle
// of each style: sides, allies and opponents, the clients' positions and
// battler ids, view positions, the expansion of a move's range, money.
#include <vector>

#include "m1_test.h"
#include "m1kit.h"
#include "m1/btl_main.h"
#include "m1/btl_main_query.h"
#include "m1/halox_save.h"
#include "m1/pass_power.h"
#include "m1/player_info.h"
#include "m1/strbuf.h"
#include "m1/trainer_battle_setup.h"

using namespace QZ_NS;

namespace m1_btl_main_query_test {

// Checks lookups over positions, clients, battler ids and money, answered from hand-made records
// without running a battle. A test has Main lay out a style and an owner for each position,
// sometimes adjusts the setup or the trainer records, and then compares the answers. The fixture
// keeps one setup and one main record, linked by pointer, and Main overwrites both. A pointer from
// an earlier Main call therefore sees the newest layout, and setup fields a test needs must be set
// after that call.
class BtlMainQueryTest : public m1test::M1Test {
 protected:
  // A record of the style with positions filled by the given clients.
  BtlMainModule *Main(u32 style, std::vector<u8> posClient, u8 player = 0) {
    setup_ = BtlSetup{};
    setup_.rule = style;
    main_ = BtlMainModule{};
    main_.setup = &setup_;
    main_.playerClientID = player;
    main_.result = BTL_RESULT_UNDECIDED;
    // Positions past the given list get 4, the value the lookups also answer for no client: {0, 1}
    // leaves position 2 and those after it unowned.
    for (u32 p = 0; p < BTL_POSITIONS; p++) main_.posClient[p] = p < posClient.size() ? posClient[p] : 4;
    return &main_;
  }
  // The range packs its kind in the high byte and the user's position in the low one: kind 2 from
  // position 3 is 0x203. The result is cut to the returned count, so the zeros behind it are not
  // compared.
  static std::vector<u8> Expand(const BtlMainModule *main, u32 kind, u32 user) {
    u8 out[BTL_POSITIONS] = {};
    const u32 n = ExpandPosFlags(main, (u16)(kind << 8 | user), out);
    return std::vector<u8>(out, out + n);
  }
  static constexpr HeapID kHeap = 18;
  BtlSetup setup_{};
  BtlMainModule main_{};
};

TEST_F(BtlMainQueryTest, RangesExpandByStyleAndUserPosition) {
  // The order of the positions is compared too. Even positions are one side and odd ones the
  // other: in a double, kind 2 from 3 gives the opponents 0 and 2, then the partner 1. In a
  // triple, kind 1 from 0 leaves out 1, which is out of reach, while from the middle position 2 it
  // gives 1, 3 and 5.
  struct Case {
    u32 style, kind, user;
    std::vector<u8> positions;
  } cases[] = {
      {BTL_RULE_SINGLE, 1, 0, {1}},        {BTL_RULE_SINGLE, 7, 0, {}},         {BTL_RULE_SINGLE, 3, 1, {1}},
      {BTL_RULE_SINGLE, 8, 0, {0, 1}},     {BTL_RULE_ROTATION, 2, 1, {0}},      {BTL_RULE_SINGLE, 10, 0, {}},
      {BTL_RULE_DOUBLE, 1, 0, {1, 3}},     {BTL_RULE_DOUBLE, 2, 3, {0, 2, 1}},  {BTL_RULE_DOUBLE, 3, 2, {0, 2}},
      {BTL_RULE_DOUBLE, 4, 1, {3}},        {BTL_RULE_DOUBLE, 7, 2, {2, 0}},     {BTL_RULE_DOUBLE, 5, 2, {0, 1, 2, 3}},
      {BTL_RULE_TRIPLE, 1, 0, {3, 5}},     {BTL_RULE_TRIPLE, 2, 0, {3, 5, 2}},  {BTL_RULE_TRIPLE, 1, 2, {1, 3, 5}},
      {BTL_RULE_TRIPLE, 2, 3, {0, 2, 4, 1, 5}}, {BTL_RULE_TRIPLE, 3, 3, {1, 5, 3}}, {BTL_RULE_TRIPLE, 4, 4, {2}},
      {BTL_RULE_TRIPLE, 5, 5, {2, 0, 3, 5}}, {BTL_RULE_TRIPLE, 6, 4, {3, 1, 5}}, {BTL_RULE_TRIPLE, 7, 3, {1, 3, 5}},
      {BTL_RULE_TRIPLE, 8, 3, {0, 1, 2, 3, 4, 5}}, {BTL_RULE_TRIPLE, 10, 1, {2, 4}},
  };
  for (const Case &c : cases) {
    const BtlMainModule *main = Main(c.style, {0, 1, 0, 1, 0, 1});
    EXPECT_EQ(Expand(main, c.kind, c.user), c.positions) << "style " << c.style << " kind " << c.kind << " user " << c.user;
  }
  const BtlMainModule *main = Main(BTL_RULE_DOUBLE, {0, 1, 0, 1});
  u8 out[BTL_POSITIONS] = {};
  // With a zero high byte the value is a plain position: 3 expands to position 3 alone.
  EXPECT_EQ(ExpandPosFlags(main, 3, out), 1u);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(ExpandPosFlags(main, BTL_POS_NONE, out), 0u);
}

TEST_F(BtlMainQueryTest, ClientsSidesAndOpponents) {
  const BtlMainModule *multi = Main(BTL_RULE_DOUBLE, {0, 1, 2, 3});
  // Both names point at main_. The next Main call turns it into two clients with two positions
  // each, so multi no longer describes four clients after that.
  const BtlMainModule *twoOnOne = &main_;
  EXPECT_EQ(GetOpponentClientID(multi, 0, 1), 3u);
  EXPECT_EQ(GetOpponentClientID(multi, 1, 0), 0u);
  EXPECT_EQ(GetAllyClientID(multi, 1), 3u);
  Main(BTL_RULE_DOUBLE, {0, 1, 0, 1});
  EXPECT_EQ(GetOpponentClientID(twoOnOne, 0, 1), 1u);
  // Client 0 holds both positions of its side, so there is no ally client to name and the answer
  // is 4.
  EXPECT_EQ(GetAllyClientID(twoOnOne, 0), 4u);
  EXPECT_FALSE(DoesClientExist(twoOnOne, 2));
  EXPECT_FALSE(DoesClientExist(twoOnOne, 4));
  EXPECT_EQ(GetClientPosCount(twoOnOne, 0), 2u);
  // Client 1 holds positions 1 and 3, so index 1 gives 3. Index 2 runs past them and gives 6,
  // which is no position and in turn maps to client 4.
  EXPECT_EQ(GetClientBattlePos(twoOnOne, 1, 1), 3u);
  EXPECT_EQ(GetClientBattlePos(twoOnOne, 1, 2), 6u);
  EXPECT_EQ(CountClientPosBefore(twoOnOne, 2), 1u);
  EXPECT_EQ(BattlePosToClientID(twoOnOne, 6), 4u);
  EXPECT_EQ(GetPartnerPos(twoOnOne, 1), 3u);
  // Facing positions mirror each other: 3 - pos in a double, 5 - pos in a triple, so 0 faces 3 or
  // 5.
  EXPECT_EQ(GetFacingPos(BTL_RULE_DOUBLE, 0), 3u);
  EXPECT_EQ(GetFacingPos(BTL_RULE_TRIPLE, 0), 5u);
  EXPECT_EQ(GetFacingPos(BTL_RULE_TRIPLE, 3), 2u);
  EXPECT_EQ(GetFacingPos(BTL_RULE_SINGLE, 1), 0u);
  u32 across = 0;
  // The middle position 2 has no opponent out of reach, so the call answers false; from 0 the one
  // out of reach is 1.
  EXPECT_FALSE(GetNonAdjacentOpponentPos(2, &across));
  ASSERT_TRUE(GetNonAdjacentOpponentPos(0, &across));
  EXPECT_EQ(across, 1u);
  EXPECT_FALSE(IsAdjacentOpponent(0, 1));
  EXPECT_TRUE(IsAdjacentOpponent(0, 5));
  EXPECT_TRUE(IsAdjacentOpponent(2, 1));
  // With 0 as the first argument clients 2 and 3 keep their numbers; with 1, clients 0 and 1 trade
  // places, so client 1 comes to index 0.
  EXPECT_EQ(ClientIDToSetupIndex(0, 2), 2u);
  EXPECT_EQ(ClientIDToSetupIndex(0, 3), 3u);
  EXPECT_EQ(ClientIDToSetupIndex(1, 0), 1u);
  EXPECT_EQ(ClientIDToSetupIndex(1, 1), 0u);
  EXPECT_TRUE(IsAllyClientID(1, 3));
  EXPECT_FALSE(IsAllyClientID(1, 2));
  EXPECT_EQ(GetRotationInSlot(2), 1u);
  EXPECT_EQ(GetRotationOutSlot(3), 1u);
  EXPECT_EQ(GetRotationInSlot(1), 0u);
}

TEST_F(BtlMainQueryTest, BattlerIdsComeFromTheClientsBaseIds) {
  for (u32 client = 0; client < 4; client++) {
    const u32 base = m1kit::kBattleBaseVrenIDs[client];
    EXPECT_EQ(GetClientBaseVrenID(client), base);
    for (u32 k = 0; k < 6; k++) EXPECT_EQ(VrenIDToClientID(base + k), client) << base + k;
  }
  // 31 answers client 0, so this result alone does not tell it from one of client 0's own ids.
  EXPECT_EQ(VrenIDToClientID(31), 0u);
  EXPECT_TRUE(IsAllyVrenID(3, 11));
  EXPECT_FALSE(IsAllyVrenID(11, 12));
  EXPECT_EQ(GetSideFromOpposingVrenID(12), 0u);
}

TEST_F(BtlMainQueryTest, ViewPositionsGoBothWays) {
  for (u8 player : {0, 1}) {
    const BtlMainModule *single = Main(BTL_RULE_SINGLE, {0, 1}, player);
    EXPECT_EQ(BattlePosToViewPos(single, player), 0u);
    EXPECT_EQ(BattlePosToViewPos(single, player ^ 1u), 1u);
    EXPECT_EQ(ViewPosToBattlePos(single, 0), player);
    EXPECT_EQ(ViewPosToBattlePos(single, 1), player ^ 1u);
    // Here the check is a round trip: a position turned into its view and back must come out
    // unchanged for both players. GetValidPosMax is the last valid position and not a count, hence
    // the inclusive bound: 3 in a double, 5 in a triple.
    for (u32 style : {BTL_RULE_DOUBLE, BTL_RULE_TRIPLE}) {
      const BtlMainModule *main = Main(style, {0, 1, 0, 1, 0, 1}, player);
      for (u32 pos = 0; pos <= GetValidPosMax(main); pos++)
        EXPECT_EQ(ViewPosToBattlePos(main, BattlePosToViewPos(main, pos)), pos) << style << " " << pos;
    }
  }
}

TEST_F(BtlMainQueryTest, BonusMoneyIsCappedAndFixedPrizesTakeNoMore) {
  BtlMainModule *main = Main(BTL_RULE_SINGLE, {0, 1});
  EXPECT_EQ(AddBonusMoney(main, 60000), 60000u);
  EXPECT_EQ(AddBonusMoney(main, 60000), 99999u);
  // Doubling is applied on reading and under the same cap: 60000 would be 120000 and reads as
  // 99999, while 100 reads as 200.
  main->bonusMoney = 60000;
  SetMoneyDoubled(main);
  EXPECT_EQ(GetBonusMoney(main), 99999u);
  main->bonusMoney = 100;
  EXPECT_EQ(GetBonusMoney(main), 200u);
  PassPower_DeactivateAllEffects();
  main->prizeMoney = 120;
  EXPECT_EQ(FixPrizeMoney(main), 240u);  // doubled, no pass power active
  main->prizeMoney = 7;
  EXPECT_EQ(FixPrizeMoney(main), 7u);    // fixed once
  // After the fix the bonus is closed as well: the field still holds 100, and adding 50 leaves 100
  // instead of 150.
  EXPECT_EQ(AddBonusMoney(main, 50), 100u);
  SetBattleResult(main, 1);
  SetBattleResult(main, 0);
  EXPECT_EQ(main->result, 1u);

  struct Case {
    u32 type, style;
    u32 run, activePositions, validMax;
    BOOL exp, link;
  } cases[] = {{0, BTL_RULE_SINGLE, 0, 1, 1, TRUE, FALSE}, {1, BTL_RULE_DOUBLE, 1, 2, 3, TRUE, FALSE},
               {2, BTL_RULE_TRIPLE, 2, 3, 5, FALSE, TRUE},  {3, BTL_RULE_ROTATION, 2, 1, 5, FALSE, TRUE},
               {4, BTL_RULE_SINGLE, 1, 1, 1, FALSE, FALSE}};
  for (const Case &c : cases) {
    Main(c.style, {0, 1});
    // Must follow Main, which clears the setup and the competitor in it.
    setup_.competitor = c.type;
    EXPECT_EQ(GetRunMode(&main_), c.run) << c.type;
    EXPECT_EQ(GetActivePosCount(&main_), c.activePositions) << c.type;
    EXPECT_EQ(GetValidPosMax(&main_), c.validMax) << c.type;
    EXPECT_EQ(IsExpGainEnabled(&main_), c.exp) << c.type;
    EXPECT_EQ(BtlMain_IsLinkBattleType(&main_), c.link) << c.type;
  }
  // The last case left competitor 4, which gains no experience anyway. Competitor 0 does gain it,
  // so the false answer here comes from flag 512.
  setup_.competitor = 0;
  BtlSetup_SetFlag(&setup_, 512);
  EXPECT_FALSE(IsExpGainEnabled(&main_));
}

TEST_F(BtlMainQueryTest, TrainerRecordsAnswerForGameControlledClientsOnly) {
  BtlMainModule *main = Main(BTL_RULE_DOUBLE, {0, 1, 2, 3});
  PlayerInfo *someone = reinterpret_cast<PlayerInfo *>(&setup_);  // any profile: only its presence counts
  // A profile marks client 0 as a player, so the item 5 stored beside it is not handed out and the
  // answer is 0. Client 1 has no profile and answers from its record.
  main->trainers[0].profile = someone;
  main->trainers[0].items[0] = 5;
  main->trainers[1].items[3] = 17;
  main->trainers[1].aiFlags = 0x91;
  main->trainers[1].trainerId = 300;
  EXPECT_FALSE(IsClientNPCTrainer(main, 0));
  EXPECT_TRUE(IsClientNPCTrainer(main, 1));
  EXPECT_EQ(GetClientTrainerItem(main, 0, 0), 0);
  EXPECT_EQ(GetClientTrainerItem(main, 1, 3), 17);
  EXPECT_EQ(GetClientTrainerItem(main, 1, 4), 0);
  EXPECT_EQ(GetClientPlayerInfo(main, 0), someone);
  EXPECT_EQ(GetClientTrainerID(main, 1), 300);
  // The AI flags depend on the competitor: under 1 client 1 gives its stored 0x91, under 0 the
  // stored value is passed over for 128, or for 2048 once BTL_FLAG_WILD_KIND is set.
  setup_.competitor = 1;
  EXPECT_EQ(GetClientAIFlags(main, 1), 0x91u);
  EXPECT_EQ(GetClientAIFlags(main, 0), 0u);
  setup_.competitor = 0;
  EXPECT_EQ(GetClientAIFlags(main, 1), 128u);
  BtlSetup_SetFlag(&setup_, BTL_FLAG_WILD_KIND);
  EXPECT_EQ(GetClientAIFlags(main, 1), 2048u);
  setup_.multiMode = BTL_MULTI_PARTNER;
  EXPECT_EQ(GetMultiTrainerIndex(main, 3), 1u);
  EXPECT_EQ(GetMultiTrainerIndex(main, 1), 0u);
  // Recording needs a buffer and a battle that is not itself a playback; lacking either turns it
  // off.
  EXPECT_FALSE(IsRecordingEnabled(main));
  u8 buffer[4];
  setup_.recBuffer = buffer;
  EXPECT_TRUE(IsRecordingEnabled(main));
  setup_.playback = 1;
  EXPECT_FALSE(IsRecordingEnabled(main));
}

// A player's slot gives the client a profile of its own and the player's
// gender as class; a trainer's slot its data, the name copied; a missing
// trainer nothing. Messages are the facility's only.
TEST_F(BtlMainQueryTest, ClientTrainersComeFromTheSetupSlots) {
  Heaps();
  ASSERT_TRUE(QJL_HeapCreateChild(1, kHeap, 0x8000));
  BtlMainModule *main = Main(BTL_RULE_SINGLE, {0, 1, 2, 3});
  PlayerInfo *player = PlayerInfo_Create(kHeap);
  const u16 name[] = {0x41, 0x42, 0xFFFF};
  QJL_StrBuf *named = QJL_StrBufCreate(8, kHeap);
  QJL_StrBufLoadString(named, name);
  copyTrainerNameFromStrbuf(player, named);
  setTrainerGender(player, 1);
  TrainerBattleSetup *trainer = TrainerBattleSetup_Create(kHeap);
  trainer->trainerId = 44;
  trainer->trainerClass = 9;
  trainer->aiFlags = 7;
  trainer->items[2] = 21;
  trainer->name = QJL_StrBufClone(named, kHeap);
  trainer->sentences[1].id = 5;
  setup_.players[0] = player;
  setup_.trainers[1] = trainer;
  setup_.playback = 1;
  BtlMain_InitTrainers(main);
  BtlMain_SetupTrainers(main, kHeap);
  ASSERT_NE(GetClientPlayerInfo(main, 0), nullptr);
  EXPECT_NE(GetClientPlayerInfo(main, 0), player);  // a copy of its own
  u16 cls = 0;
  EXPECT_TRUE(QJL_StrBufCmp(GetClientTrainerName(main, 0, &cls), named));
  EXPECT_EQ(cls, 1);
  EXPECT_EQ(GetClientTrainerID(main, 1), 44);
  EXPECT_EQ(GetClientTrainerClass(main, 1), 9);
  EXPECT_EQ(GetClientTrainerItem(main, 1, 2), 21);
  // A different pointer shows that the record has its own copy of the name. The class output may
  // be null when it is not wanted.
  EXPECT_NE(GetClientTrainerName(main, 1, nullptr), trainer->name);
  EXPECT_EQ(GetClientTrainerMsg(main, 1, 1), nullptr);
  // The competitor is consulted at each request: the same record gives no message under 0 and
  // sentence 5 under 2, without another setup.
  setup_.competitor = 2;
  ASSERT_NE(GetClientTrainerMsg(main, 1, 1), nullptr);
  EXPECT_EQ(GetClientTrainerMsg(main, 1, 1)->id, 5);
  EXPECT_EQ(GetClientTrainerMsg(main, 0, 1), nullptr);
  BtlMain_SetupClientTrainer(main, 3, kHeap);  // an empty slot
  EXPECT_EQ(GetClientTrainerID(main, 3), 0);
  EXPECT_EQ(GetClientTrainerName(main, 3, nullptr), nullptr);
  BtlMain_FreeTrainers(main);
  EXPECT_EQ(GetClientPlayerInfo(main, 0), nullptr);
}

// Switching on the opponent's next creature is offered in a single battle
// against a trainer, off the link, with the shift style chosen.
TEST_F(BtlMainQueryTest, SwitchModeNeedsASingleTrainerBattleInTheShiftStyle) {
  Heaps();
  ASSERT_TRUE(QJL_HeapCreateChild(1, kHeap, 0x2000));
  Config *options = Config_Create(kHeap);
  // The first row meets the conditions and each later row changes one field of it: the battle
  // style, the competitor, the rule, the link mode. A wrong answer therefore points at the
  // condition that broke.
  struct Case {
    u32 type, style, link, battleStyle;
    BOOL offered;
  } cases[] = {{1, BTL_RULE_SINGLE, 0, 0, TRUE}, {1, BTL_RULE_SINGLE, 0, 1, FALSE}, {0, BTL_RULE_SINGLE, 0, 0, FALSE},
               {1, BTL_RULE_DOUBLE, 0, 0, FALSE}, {1, BTL_RULE_SINGLE, 1, 0, FALSE}};
  for (const Case &c : cases) {
    BtlMainModule *main = Main(c.style, {0, 1});
    setup_.competitor = c.type;
    setup_.linkMode = (u8)c.link;
    setup_.options = options;
    Config_SetBattleStyle(options, c.battleStyle);
    EXPECT_EQ(IsSwitchMode(main), c.offered) << c.type << c.style << c.link << c.battleStyle;
  }
  setup_.options = nullptr;
  EXPECT_FALSE(IsSwitchMode(&main_));
}

} // namespace m1_btl_main_query_test
