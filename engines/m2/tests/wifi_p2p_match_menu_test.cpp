// The club's battle regulation: which file a battle kind loads, the code it
// offers, and whether the party or the battle box team lets the player in.
#include <vector>

#include "m2_test.h"
#include "m2/battle_box.h"
#include "m2/event_wifi_club.h"
#include "m2/game_data.h"
#include "m2/regulation.h"
#include "m2/save_control.h"
#include "m2/vsk.h"
#include "m2/wifi_p2p_match.h"
#include "m2/wifi_p2p_match_menu.h"
#include "m2/wifi_status.h"

namespace wifi_p2p_match_menu_test {

using namespace QZ_NS;
using m2test::M2Test;

class WifiClubRegulation : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/1/0/6");  // the regulations
    gd_ = StartGameData();
    QJL_HeapCreateChild(0, WIFI_P2PMATCH_HEAP, 0x20000);
    param_.gameData = gd_;
    param_.save = GameData_GetSaveControl(gd_);
    wk_.param = &param_;
    BattleBoxSave_Init(getBattleBox(param_.save));
  }
  void TearDown() override {
    WifiP2PMatch_FreeBattleBoxParty(&wk_);
    if (wk_.regulation) QJL_HeapFree(wk_.regulation);
    QJL_HeapDelete(WIFI_P2PMATCH_HEAP);
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // Creatures of species 1, 2, ... (eggs where asked).
  static void Fill(VoskParty *party, std::vector<bool> eggs) {
    VoskParty_InitCore(party, PARTY_SLOTS);
    for (u32 i = 0; i < eggs.size(); i++) {
      PartyVsk c;
      VoskParty_CreateVsk(&c, 1 + i, 10, 1, 0, 0x300 + i);
      const u32 one = 1;
      if (eggs[i]) VoskParty_SetParam(&c, 76, &one);
      VoskParty_AddVsk(party, &c);
    }
  }
  void Box(u32 count) {
    BattleBoxSave *box = getBattleBox(param_.save);
    for (u32 s = 0; s < count; s++) {
      PartyVsk c;
      VoskParty_CreateVsk(&c, 10 + s, 10, 1, 0, 0x400 + s);
      copyVskIntoBattleBox(box, 0, s, VoskParty_ToBoxVsk(&c));
    }
  }
  GameData *gd_ = nullptr;
  WifiClubParam param_{};
  WifiP2PMatchWork wk_{};
};

TEST_F(WifiClubRegulation, TheBattleKindChoosesTheFileAndTheCode) {
  param_.battleMode = 2;
  param_.battleRule = 1;
  param_.shooter = 1;
  wk_.battleMode = 1;
  wk_.battleRule = 0;
  param_.offeredShooter = 0;
  EXPECT_EQ(WifiP2PMatch_LoadRegulation(&wk_, TRUE), 0x80000000u | sWifiP2PMatchRegulationFiles[6]);
  ASSERT_NE(wk_.regulation, nullptr);
  // The kind in force and the offered shooter flag; the last regulation is freed.
  const u32 freeBefore = QJL_HeapGetFreeSize(WIFI_P2PMATCH_HEAP);
  EXPECT_EQ(WifiP2PMatch_LoadMyRegulation(&wk_), sWifiP2PMatchRegulationFiles[1]);
  EXPECT_EQ(QJL_HeapGetFreeSize(WIFI_P2PMATCH_HEAP), freeBefore);
  // A code with the shooter flag set is offered back with it.
  WifiP2PMatch_SetRegulationCode(&wk_, 0x80000000u | sWifiP2PMatchRegulationFiles[7]);
  EXPECT_EQ(WifiP2PMatch_LoadMyRegulation(&wk_), 0x80000000u | sWifiP2PMatchRegulationFiles[7]);
}

TEST_F(WifiClubRegulation, WithoutABattleBoxTeamThePartyAloneDecides) {
  WifiP2PMatch_CreateBattleBoxParty(&wk_);
  EXPECT_EQ(wk_.battleBoxParty, nullptr);
  u32 bits = 0;
  EXPECT_EQ(WifiP2PMatch_CheckBattleBoxParty(wk_.regulation, nullptr, &bits), 4u);
  EXPECT_EQ(bits, 0xFFFFFFFFu);

  // Regulation file 1 wants two creatures able to fight; file 0 one.
  Fill(GameData_GetParty(gd_), {false});
  wk_.battleMode = 1;
  WifiP2PMatch_LoadMyRegulation(&wk_);
  EXPECT_NE(WifiP2PMatch_CheckParty(wk_.regulation, gd_, &bits), 0u);
  EXPECT_NE(bits, 0u);
  EXPECT_FALSE(WifiP2PMatch_PassesRegulation(&wk_));
  wk_.battleMode = 0;
  WifiP2PMatch_LoadMyRegulation(&wk_);
  bits = 0xFF;
  EXPECT_EQ(WifiP2PMatch_CheckParty(wk_.regulation, gd_, &bits), 0u);
  EXPECT_EQ(bits, 0u) << "the bits are cleared first";
  EXPECT_TRUE(WifiP2PMatch_PassesRegulation(&wk_));
}

TEST_F(WifiClubRegulation, ABattleBoxTeamThatPassesLetsAFailingPartyIn) {
  Fill(GameData_GetParty(gd_), {false});
  Box(2);
  WifiP2PMatch_CreateBattleBoxParty(&wk_);
  ASSERT_NE(wk_.battleBoxParty, nullptr);
  EXPECT_EQ(VoskParty_GetVskCount(wk_.battleBoxParty), 2u);
  wk_.battleMode = 1;
  WifiP2PMatch_LoadMyRegulation(&wk_);
  u32 bits;
  EXPECT_NE(WifiP2PMatch_CheckParty(wk_.regulation, gd_, &bits), 0u);
  EXPECT_EQ(WifiP2PMatch_CheckBattleBoxParty(wk_.regulation, wk_.battleBoxParty, &bits), 0u);
  EXPECT_TRUE(WifiP2PMatch_PassesRegulation(&wk_));
}

TEST_F(WifiClubRegulation, ATradeNeedsTwoThatAreNotEggs) {
  const struct {
    std::vector<bool> eggs;
    bool two;
  } cases[] = {{{}, false}, {{false}, false}, {{false, true}, false}, {{false, false}, true}, {{true, false, false}, true}};
  for (const auto &c : cases) {
    Fill(GameData_GetParty(gd_), c.eggs);
    EXPECT_EQ(WifiP2PMatch_HasTwoVoskel(&wk_), c.two) << c.eggs.size();
  }
}

} // namespace wifi_p2p_match_menu_test
