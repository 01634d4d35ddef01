// The creature containers over a main record laid out for a battle: the
// clients' battlers made from the setup's parties with their Illusion
// disguises, positions and ranges read through them, and the write-back
// in battle order.
#include <vector>

#include "creature_test.h"
#include "m1/btl_event.h"
#include "m1/btl_field.h"
#include "m1/btl_main.h"
#include "m1/btl_main_query.h"
#include "m1/btl_vren.h"
#include "m1/vosk_con.h"
#include "m1/bag_save.h"
#include "m1/record.h"

using namespace QZ_NS;

namespace m1_vosk_con_test {

enum : u32 { P_SPECIES = 5, P_ABILITY = 10, P_EGG = 76, P_HP = 160, ILLUSION = 149 };

class VoskConTest : public m1test::CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    ASSERT_TRUE(QJL_HeapCreateChild(1, kHeap, 0x30000));
    BattleEvent_Init();
    FieldStatusInit(BTL_WEATHER_NONE);
    setup_ = BtlSetup{};
    main_ = BtlMainModule{};
    main_.setup = &setup_;
    main_.result = BTL_RESULT_UNDECIDED;
    for (u8 &c : main_.posClient) c = BTL_CLIENT_NONE;
  }
  // A party of creatures of the given species, each with 50 HP.
  VoskParty *Party(std::vector<u32> species) {
    VoskParty *party = VoskParty_Create(kHeap);
    for (u32 s : species) {
      PartyVsk c = Make(s, 20);
      Set(&c, P_HP, 50);
      VoskParty_AddVsk(party, &c);
    }
    return party;
  }
  // The battle's parties loaded and the server's container made.
  VoskCon *Load(u32 type, u32 style, std::vector<u8> posClient) {
    setup_.competitor = type;
    setup_.rule = style;
    for (u32 p = 0; p < posClient.size(); p++) main_.posClient[p] = posClient[p];
    EXPECT_TRUE(BtlMain_CreateSrcParties(&main_));
    BtlMain_LoadSetupParties(&main_);
    VoskCon *con = &main_.containers[VOSKCON_SERVER];
    VoskCon_Init(con, &main_, VOSKCON_SERVER);
    for (u32 c = 0; c < 2; c++) VoskCon_CreateClientParty(con, &main_, c);
    return con;
  }
  void TearDown() override {
    VoskCon_FreeVrens(&main_.containers[VOSKCON_SERVER]);
    CreatureTest::TearDown();
  }
  static constexpr HeapID kHeap = 18;
  BtlSetup setup_{};
  BtlMainModule main_{};
};

TEST_F(VoskConTest, BattlersAreMadeByBaseIdWithTheFaintedAtTheEnd) {
  setup_.parties[0] = Party({1, 1, 1});
  setup_.parties[1] = Party({2});
  Set(VoskParty_GetVsk(setup_.parties[0], 0), P_HP, 0);
  VoskCon *con = Load(1, BTL_RULE_SINGLE, {0, 1});
  const BattleParty *player = GetClientParty(con, 0);
  ASSERT_EQ(GetNumVrensInParty(player), 3u);
  EXPECT_EQ(GetVrenID(BattleParty_GetVren(player, 0)), 1);
  EXPECT_EQ(GetVrenID(BattleParty_GetVren(player, 2)), 0);  // fainted: moved to the end
  EXPECT_EQ(GetVrenID(GetVoskParam(con, 12)), 12);
  EXPECT_EQ(VoskCon_GetClientAliveCount(con, 0), 2u);
  EXPECT_EQ(VoskCon_GetPosVren(con, 0), BattleParty_GetVren(player, 0));
  EXPECT_EQ(VrenIDToBattlePos(con, 1), 0u);
  EXPECT_EQ(VrenIDToBattlePos(con, 2), 6u);   // on the bench
  EXPECT_EQ(VrenIDToBattlePos(con, 12), 1u);
  EXPECT_EQ(VrenIDToViewPos(con, 2), 255u);
  EXPECT_EQ(VoskCon_FindClientVrenIndex(con, 0, 0), 2);
  // The reference copies are the server's; the working copies untouched.
  EXPECT_EQ(VoskCon_GetSrcParty(con, 0), main_.referenceParties[0]);
  EXPECT_EQ(GetClientBattlerCount(&main_, 0), 1u);
  EXPECT_EQ(GetClientBenchStart(&main_, 0), 1u);
}

TEST_F(VoskConTest, RangesExpandToTheStandingBattlersThatHaveNotFainted) {
  setup_.parties[0] = Party({1, 1});
  setup_.parties[1] = Party({2, 2});
  VoskCon *con = Load(1, BTL_RULE_DOUBLE, {0, 1, 0, 1});
  u8 ids[BTL_POSITIONS] = {};
  ASSERT_EQ(ExpandPosFlagsToVrenIDs(con, 2 << 8 | 0, ids), 3u);  // both foes and the partner
  EXPECT_EQ(std::vector<u8>(ids, ids + 3), (std::vector<u8>{12, 13, 1}));
  HPZero(GetVoskParam(con, 13));
  ASSERT_EQ(ExpandPosFlagsToVrenIDs(con, 1 << 8 | 2, ids), 1u);
  EXPECT_EQ(ids[0], 12);
  EXPECT_EQ(GetClientBattlerCount(&main_, 0), 2u);
}

TEST_F(VoskConTest, AnIllusionShowsTheLastMemberAbleToFight) {
  setup_.parties[0] = Party({1, 1, 1, 1, 1, 1});
  setup_.parties[1] = Party({2});
  VoskParty *p = setup_.parties[0];
  Set(VoskParty_GetVsk(p, 0), P_ABILITY, ILLUSION);
  Set(VoskParty_GetVsk(p, 4), P_ABILITY, ILLUSION);
  Set(VoskParty_GetVsk(p, 5), P_EGG, 1);
  VoskCon *con = Load(1, BTL_RULE_SINGLE, {0, 1});
  BattleVren *first = GetVoskParam(con, 0);
  ASSERT_TRUE(IsIllusionEnabled(first));
  EXPECT_EQ(BattleVren_GetViewSrcData(first), VoskParty_GetVsk(main_.referenceParties[0], 4));
  EXPECT_FALSE(IsIllusionEnabled(GetVoskParam(con, 4)));  // the shown one itself
  EXPECT_EQ(GetIllusionDisguise(con, first), GetVoskParam(con, 4));

  // The write-back in battle order keeps every disguise on the same creature.
  BattleParty_Swap(GetClientParty(con, 0), 0, 4);
  VoskCon_StoreClientSrcParty(con, &main_, 0, FALSE);
  VoskParty *src = VoskCon_GetSrcParty(con, 0);
  EXPECT_EQ(GetSrcData(GetVoskParam(con, 4)), VoskParty_GetVsk(src, 0));
  EXPECT_EQ(GetSrcData(first), VoskParty_GetVsk(src, 4));
  EXPECT_EQ(BattleVren_GetViewSrcData(first), GetSrcData(GetVoskParam(con, 4)));
}

TEST_F(VoskConTest, TheWildDisguiserTakesTheShapeAfterThePlayersFirstOfTheThree) {
  struct Case {
    std::vector<u32> player;
    u32 shown;
  } cases[] = {{{1, 245, 243}, 243}, {{244}, 245}, {{243}, 244}, {{1, 2}, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.shown);
    VoskCon_FreeVrens(&main_.containers[VOSKCON_SERVER]);
    main_.disguiseCreature = nullptr;
    setup_.parties[0] = Party(c.player);
    setup_.parties[1] = Party({571});
    Set(VoskParty_GetVsk(setup_.parties[1], 0), P_ABILITY, ILLUSION);
    VoskCon *con = Load(0, BTL_RULE_SINGLE, {0, 1});
    BattleVren *wild = GetVoskParam(con, 12);
    EXPECT_EQ(IsIllusionEnabled(wild), c.shown != 0);
    if (c.shown) {
      EXPECT_EQ(Get(BattleVren_GetViewSrcData(wild), P_SPECIES), c.shown);
    }
    BtlMain_FreeSrcParties(&main_);
  }
}

// A bench member with Illusion shows the last member able to fight; that
// one itself shows nobody.
TEST_F(VoskConTest, RefreshedDisguisesFollowTheLastMemberAbleToFight) {
  setup_.parties[0] = Party({1, 1, 1, 1});
  setup_.parties[1] = Party({2});
  VoskCon *con = Load(1, BTL_RULE_SINGLE, {0, 1});
  BattleParty *party = GetClientParty(con, 0);
  for (u32 i : {1u, 3u}) Set(GetSrcData(BattleParty_GetVren(party, i)), P_ABILITY, ILLUSION);
  SetIllusionDisguise(BattleParty_GetVren(party, 3), GetSrcData(BattleParty_GetVren(party, 0)));
  UpdatePartyIllusionDisguises(&main_, party, 0);
  EXPECT_EQ(BattleVren_GetViewSrcData(BattleParty_GetVren(party, 1)), GetSrcData(BattleParty_GetVren(party, 3)));
  EXPECT_FALSE(IsIllusionEnabled(BattleParty_GetVren(party, 3)));

  // The view's moves reach the server's battler; the view's party in battle order.
  VoskCon *view = &main_.containers[VOSKCON_VIEW];
  VoskCon_Init(view, &main_, VOSKCON_VIEW);
  VoskCon_CreateClientParty(view, &main_, 0);
  Move_UpdateID(GetVoskParam(view, 2), 0, 33, 0, FALSE);
  SyncServerVrenMoves(&main_, 2);
  EXPECT_EQ(MoveGetID(GetVoskParam(con, 2), 0), 33);
  BattleParty_Swap(GetClientParty(view, 0), 0, 2);
  VoskParty *shown = GetClientVoskParty(&main_, 0);
  EXPECT_EQ(shown, main_.workingParties[0]);
  EXPECT_EQ(VoskParty_GetVsk(shown, 0), GetSrcData(GetVoskParam(view, 2)));
  EXPECT_EQ(GetAllyVoskParty(&main_, 0), nullptr);
  VoskCon_FreeVrens(view);
}

// The bag and the game records change for the player's client only, and
// never in a playback; the setup's slots take parties back.
TEST_F(VoskConTest, TheBagRecordsAndSetupSlotsChangeOnlyWhereTheyMay) {
  setup_.parties[0] = Party({1});
  setup_.parties[1] = Party({2});
  Load(1, BTL_RULE_SINGLE, {0, 1});
  auto *bag = (BagSaveData *)QJL_HeapAllocate(kHeap, BagSave_GetBlockSize(), TRUE, "t", 0);
  BagSave_Init(bag);
  void *records = QJL_HeapAllocate(kHeap, GameRecords_GetSize(), TRUE, "t", 0);
  initTrainerCardInfoBlk(records);
  setup_.bag = bag;
  setup_.records = records;
  constexpr u16 kItem = 4;
  EXPECT_TRUE(BattleClient_AddItem(&main_, 0, kItem));
  EXPECT_FALSE(BattleClient_AddItem(&main_, 1, kItem));
  EXPECT_EQ(BagSave_GetItemCountByID(bag, kItem, kHeap), 1u);
  IncRecord(&main_, 3);
  AddRecord(&main_, 3, 4);
  setup_.playback = 1;
  EXPECT_FALSE(BattleClient_SubItem(&main_, 0, kItem));
  IncRecord(&main_, 3);
  void *expected = QJL_HeapAllocate(kHeap, GameRecords_GetSize(), TRUE, "t", 0);
  initTrainerCardInfoBlk(expected);
  RecordAddOne(expected, 3);
  RecordAdd(expected, 3, 4);
  EXPECT_EQ(GetRecordCounter(records, 3), GetRecordCounter(expected, 3));  // the playback's count left out
  setup_.playback = 0;
  EXPECT_TRUE(BattleClient_SubItem(&main_, 0, kItem));
  EXPECT_EQ(BagSave_GetItemCountByID(bag, kItem, kHeap), 0u);

  VoskParty *replacement = Party({1, 1});
  SetSetupParty(&main_, 1, replacement);
  EXPECT_EQ(VoskParty_GetVskCount(setup_.parties[1]), 2);
  SetSetupParty(&main_, 2, replacement);  // no slot: nothing
  EXPECT_EQ(setup_.parties[2], nullptr);
}

// A client whose base id runs past the last battler id gets no battlers.
TEST_F(VoskConTest, ABaseIdPastEighteenGivesTheClientNoBattlers) {
  u32 size = 0;
  u8 *bases = (u8 *)PORT_AssetTestFind("KXAO", "btl_main_query_sBaseVrenIDs", &size);
  ASSERT_EQ(size, 4u);
  bases[1] = 19;
  setup_.parties[0] = Party({1});
  setup_.parties[1] = Party({2});
  VoskCon *con = Load(1, BTL_RULE_SINGLE, {0, 1});
  EXPECT_EQ(GetNumVrensInParty(GetClientParty(con, 1)), 0u);
  for (u32 id = 19; id < 24; id++) EXPECT_EQ(GetVoskParam(con, id), nullptr);
  EXPECT_EQ(VrenIDToClientID(12), 0u);  // nobody owns its old ids
}

// A fainting costs friendship in both copies of the creature, in battles
// against the game only; a playback reads the chatter effect the setup kept.
TEST_F(VoskConTest, FaintingCostsFriendshipInBothCopies) {
  constexpr u32 P_FRIENDSHIP = 9;
  for (u32 type : {1u, 2u}) {
    SCOPED_TRACE(type);
    VoskCon_FreeVrens(&main_.containers[VOSKCON_SERVER]);
    setup_.parties[0] = Party({1});
    setup_.parties[1] = Party({2});
    Set(VoskParty_GetVsk(setup_.parties[0], 0), P_FRIENDSHIP, 100);
    Load(type, BTL_RULE_SINGLE, {0, 1});
    VoskCon *view = &main_.containers[VOSKCON_VIEW];
    VoskCon_Init(view, &main_, VOSKCON_VIEW);
    VoskCon_CreateClientParty(view, &main_, 0);
    ChangeFriendshipWhenFainted(&main_, 0, FALSE);
    const u32 working = Get(VoskParty_GetVsk(main_.workingParties[0], 0), P_FRIENDSHIP);
    const u32 reference = Get(VoskParty_GetVsk(main_.referenceParties[0], 0), P_FRIENDSHIP);
    EXPECT_EQ(working, reference);
    if (type == 1) {
      EXPECT_LT(working, 100u);
    } else {
      EXPECT_EQ(working, 100u);
    }
    VoskCon_FreeVrens(view);
    BtlMain_FreeSrcParties(&main_);
  }
  EXPECT_EQ(GetClientChatterEffect(&main_, 0), 0u);
  setup_.playback = 1;
  setup_.clientBytes[1] = 3;
  EXPECT_EQ(GetClientChatterEffect(&main_, 1), 3u);
}

} // namespace m1_vosk_con_test
