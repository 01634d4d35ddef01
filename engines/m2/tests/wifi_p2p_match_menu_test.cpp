// The club's battle regulation: which file a battle kind loads, the code it
// offers, and whether the party or the battle box team lets the player in.
#include <vector>

#include "m2_test.h"
#include "m2/battle_box.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/key.h"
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

// Fixture for the checks that need no screens. SetUp builds game data, a club heap and a work
// struct wired by hand to both, with an empty battle box. The tests then set battle kinds and
// teams straight into param_ and wk_ and call the club functions.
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
    wk_.myStatus = param_.status;
    BattleBoxSave_Init(getBattleBox(param_.save));
  }
  void TearDown() override {
    // Whatever was allocated from the club heap goes back before the heap is deleted. This also
    // runs after tests that never created a battle box party, so the call has to accept a null
    // one.
    WifiP2PMatch_FreeBattleBoxParty(&wk_);
    if (wk_.regulation) QJL_HeapFree(wk_.regulation);
    QJL_HeapDelete(WIFI_P2PMATCH_HEAP);
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // Creatures of species 1, 2, ... (eggs where asked).
  static void Fill(VoskParty *party, std::vector<bool> eggs) {
    // Starting from an empty party lets one test fill it several times. For example {true, false,
    // false} leaves an egg of species 1 and creatures of species 2 and 3.
    VoskParty_InitCore(party, PARTY_SLOTS);
    for (u32 i = 0; i < eggs.size(); i++) {
      PartyVsk c;
      VoskParty_CreateVsk(&c, 1 + i, 10, 1, 0, 0x300 + i);
      const u32 one = 1;
      if (eggs[i]) VoskParty_SetParam(&c, 76, &one);
      VoskParty_AddVsk(party, &c);
    }
  }
  // Puts creatures of species 10, 11, ... into the first slots of box 0, converted from party form
  // to box form. Call it before WifiP2PMatch_CreateBattleBoxParty, which builds its team from the
  // box.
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

// Own choices and the kind in force differ on purpose, so each load shows which set it read. Mode
// 2 with rule 1 gives entry 6 and mode 1 with rule 0 gives entry 1, which fits mode + 4 * rule.
// The top bit of the code carries the shooter flag.
TEST_F(WifiClubRegulation, TheBattleKindChoosesTheFileAndTheCode) {
  param_.ownBattleMode = 2;
  param_.ownBattleRule = 1;
  param_.ownShooter = 1;
  wk_.battleMode = 1;
  wk_.battleRule = 0;
  param_.offeredShooter = 0;
  EXPECT_EQ(WifiP2PMatch_LoadRegulation(&wk_, TRUE), 0x80000000u | sWifiP2PMatchRegulationFiles[6]);
  ASSERT_NE(wk_.regulation, nullptr);
  // The kind in force and the offered shooter flag; the last regulation is freed.
  const u32 freeBefore = QJL_HeapGetFreeSize(WIFI_P2PMATCH_HEAP);
  EXPECT_EQ(WifiP2PMatch_LoadMyRegulation(&wk_), sWifiP2PMatchRegulationFiles[1]);
  // One regulation was held before the load and one after it, so equal free space means the
  // earlier block was released.
  EXPECT_EQ(QJL_HeapGetFreeSize(WIFI_P2PMATCH_HEAP), freeBefore);
  // A code with the shooter flag set is offered back with it.
  WifiP2PMatch_SetRegulationCode(&wk_, 0x80000000u | sWifiP2PMatchRegulationFiles[7]);
  // Setting the code has to turn entry 7 back into a battle kind and the top bit into the offered
  // shooter flag, since this load reads both again.
  EXPECT_EQ(WifiP2PMatch_LoadMyRegulation(&wk_), 0x80000000u | sWifiP2PMatchRegulationFiles[7]);
}

TEST_F(WifiClubRegulation, WithoutABattleBoxTeamThePartyAloneDecides) {
  WifiP2PMatch_CreateBattleBoxParty(&wk_);
  EXPECT_EQ(wk_.battleBoxParty, nullptr);
  u32 bits = 0;
  // No regulation has been loaded yet either, so both pointers are null here. A missing team has
  // its own result, 4, with every failure bit set.
  EXPECT_EQ(WifiP2PMatch_CheckBattleBoxParty(wk_.regulation, nullptr, &bits), 4u);
  EXPECT_EQ(bits, 0xFFFFFFFFu);

  // Regulation file 1 wants two creatures able to fight; file 0 one.
  Fill(GameData_GetParty(gd_), {false});
  wk_.battleMode = 1;
  WifiP2PMatch_LoadMyRegulation(&wk_);
  EXPECT_NE(WifiP2PMatch_CheckParty(wk_.regulation, gd_, &bits), 0u);
  EXPECT_NE(bits, 0u);
  // The one-creature party fails and there is no battle box team to fall back on.
  EXPECT_FALSE(WifiP2PMatch_PassesRegulation(&wk_));
  wk_.battleMode = 0;
  WifiP2PMatch_LoadMyRegulation(&wk_);
  bits = 0xFF;
  EXPECT_EQ(WifiP2PMatch_CheckParty(wk_.regulation, gd_, &bits), 0u);
  EXPECT_EQ(bits, 0u) << "the bits are cleared first";
  EXPECT_TRUE(WifiP2PMatch_PassesRegulation(&wk_));
}

// Either team is enough: the party of one fails the two-creature regulation, while the two
// creatures in the box pass it.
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

// Eggs take a slot but don't count. {false, true} fills two slots and fails, while {true, false,
// false} still has two that can be traded.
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

TEST_F(WifiClubRegulation, NoRulesWindowWithoutScreens) {
  // A regulation is loaded first so that its absence can't be why no window appears; here the
  // screens were never initialised.
  WifiP2PMatch_LoadMyRegulation(&wk_);
  WifiP2PMatch_DrawRulesWindow(&wk_, 0, 0, 0);
  EXPECT_EQ(wk_.view.sysWin, nullptr);
}

} // namespace wifi_p2p_match_menu_test

// The club's windows on a running background system: a message streams to
// its end, the yes/no dialog waits before it listens, the menus open on and
// keep their cursors, the rules window shares the notice's place, and the
// screens give back all they took.
namespace wifi_p2p_match_screens_test {

using namespace QZ_NS;
using m2test::M2Test;

// Fixture with the screens running. Every test also ends as a leak check, because TearDown
// compares the club heap's free space with the value taken before the screens were initialised.
class WifiClubScreens : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseBagScreens();
    UseKitArchive("a/1/0/6");
    UseKitArchive("a/1/9/5");  // the wait icon
    gd_ = StartGameData();
    QJL_HeapCreateChild(0, WIFI_P2PMATCH_HEAP, 0x40000);
    param_.gameData = gd_;
    param_.status = &own_;
    wk_.param = &param_;
    wk_.myStatus = param_.status;
    // Must be read before WifiP2PMatch_GraphicInit, or the screens' own allocations would be
    // missing from the comparison in TearDown.
    free_ = QJL_HeapGetFreeSize(WIFI_P2PMATCH_HEAP);
    WifiP2PMatch_GraphicInit(&wk_);
  }
  void TearDown() override {
    WifiP2PMatch_GraphicExit(&wk_);
    // The regulation lives in the same heap, so it must be freed before the free space is
    // compared.
    if (wk_.regulation) QJL_HeapFree(wk_.regulation);
    wk_.regulation = nullptr;
    EXPECT_EQ(QJL_HeapGetFreeSize(WIFI_P2PMATCH_HEAP), free_) << "the screens gave back all they took";
    QJL_HeapDelete(WIFI_P2PMATCH_HEAP);
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // The keys stay set until the next call, so a test has to follow a press with Press(0) or later
  // frames will see the key again.
  static void Press(u32 keys) {
    QJL_HIDSetPressedKeys(GCTX_HIDGetInstance(), keys, 0);
    QJL_HIDSetTypedKeys(GCTX_HIDGetInstance(), keys, 0);
  }
  // A list takes no keys for its first two frames.
  void Idle() {
    // Call this after opening a list and before pressing anything, otherwise the key falls into
    // the frames that ignore input.
    Press(0);
    for (u32 f = 0; f < 2; f++) EXPECT_EQ(WifiP2PMatch_ListMenuMain(&wk_), -1);
  }
  u16 Cursor() const {
    u16 at = 0;
    BmpMenuList_GetCursorIndex(wk_.view.listMenu, &at);
    return at;
  }
  GameData *gd_ = nullptr;
  WIFI_STATUS own_{};
  WifiClubParam param_{};
  WifiP2PMatchWork wk_{};
  u32 free_ = 0;
};

TEST_F(WifiClubScreens, AMessageStreamsToItsEndAndTheDialogWaitsBeforeItListens) {
  WifiP2PMatch_PrintMessage(&wk_, 1, FALSE);
  ASSERT_NE(wk_.view.msgWin, nullptr);
  WifiP2PMatch_StartWaitIcon(&wk_);
  u32 frames = 0;
  while (!WifiP2PMatch_IsMessageEnd(&wk_) && frames < 600) {
    // A is set on odd frames and released on even ones, so a message that waits for a key can go
    // on. The limit of 600 keeps a stuck message from hanging the test.
    Press(frames % 2 ? (u32)KEY_A : 0u);
    frames++;
  }
  Press(0);
  EXPECT_LT(frames, 600u);
  WifiP2PMatch_PrintMessageNow(&wk_, 2, TRUE);
  EXPECT_TRUE(WifiP2PMatch_IsMessageEnd(&wk_)) << "printed at once";
  WifiP2PMatch_EndMessage(&wk_);
  EXPECT_EQ(wk_.view.msgWin, nullptr);

  WifiP2PMatch_YesNoStart(&wk_);
  Press(KEY_B);
  // B is already down from the first frame, yet 20 frames answer -1 and only the 21st takes it.
  for (u32 f = 0; f < 20; f++) ASSERT_EQ(WifiP2PMatch_YesNoMain(&wk_), -1) << f;
  EXPECT_EQ(WifiP2PMatch_YesNoMain(&wk_), -2) << "B answers no";
  Press(0);
  // The answer itself closes the dialog; no separate call is needed.
  EXPECT_EQ(wk_.view.yesNo, nullptr);
  WifiP2PMatch_YesNoStart(&wk_);
  for (u32 f = 0; f < 20; f++) WifiP2PMatch_YesNoMain(&wk_);
  Press(KEY_A);
  EXPECT_EQ(WifiP2PMatch_YesNoMain(&wk_), 0) << "yes";
  Press(0);
}

TEST_F(WifiClubScreens, MenusOpenOnTheirSavedCursorAndKeepIt) {
  wk_.menuCursors[WIFI_P2PMATCH_CURSOR_GAME_MODE] = 2;
  WifiP2PMatch_OpenGameModeMenu(&wk_);
  ASSERT_NE(wk_.view.listMenu, nullptr);
  EXPECT_EQ(Cursor(), 2);
  Idle();
  Press(KEY_DOWN);
  EXPECT_EQ(WifiP2PMatch_ListMenuMain(&wk_), -1);
  Press(0);
  WifiP2PMatch_ListMenuMain(&wk_);
  EXPECT_EQ(Cursor(), 3);
  WifiP2PMatch_CloseListMenu(&wk_);
  // Closing the list is what stores the cursor, here moved from 2 to 3, and the next opening
  // starts from it.
  EXPECT_EQ(wk_.menuCursors[WIFI_P2PMATCH_CURSOR_GAME_MODE], 3);
  WifiP2PMatch_OpenGameModeMenu(&wk_);
  EXPECT_EQ(Cursor(), 3);
  Idle();
  Press(KEY_B);
  EXPECT_EQ(WifiP2PMatch_ListMenuMain(&wk_), -2);
  Press(0);

  // The party menu has no cancel and keeps no position.
  WifiP2PMatch_OpenPartyMenu(&wk_);
  Idle();
  Press(KEY_DOWN);
  WifiP2PMatch_ListMenuMain(&wk_);
  Press(KEY_B);
  EXPECT_EQ(WifiP2PMatch_ListMenuMain(&wk_), -1);
  Press(0);
  WifiP2PMatch_CloseListMenu(&wk_);
  // The cursor had moved down before the close, so 0 shows that the position was not stored.
  EXPECT_EQ(wk_.menuCursors[WIFI_P2PMATCH_CURSOR_PARTY], 0);

  // The friend menu offers joining only to a free or recruiting friend.
  for (const auto &c : {std::pair<u8, u16>{1, 2}, {2, 2}, {5, 2}, {3, 1}, {4, 1}, {6, 1}}) {
    wk_.selectedStatus.status = c.first;
    // Each pass opens a menu over the one before without closing it, so opening has to release the
    // old list and window or the heap check fails.
    WifiP2PMatch_OpenFriendMenu(&wk_);
    ASSERT_NE(wk_.view.listMenu, nullptr);
    EXPECT_EQ(wk_.view.listMenu->header.count, c.second) << (int)c.first;
    // The window grows upwards from a fixed bottom edge: two entries start at row 13, one entry at
    // row 15.
    EXPECT_EQ(BmpWin_GetPosY(wk_.view.menuWin), 17 - 2 * c.second);
  }
  WifiP2PMatch_CloseListMenu(&wk_);
  for (BOOL own : {TRUE, FALSE}) {
    WifiP2PMatch_OpenBattleRulesMenu(&wk_, own);
    EXPECT_EQ(wk_.view.listMenu->header.count, 6);
    WifiP2PMatch_OpenBattleModeMenu(&wk_);
    WifiP2PMatch_OpenBattleRuleMenu(&wk_);
    // The last menu is left open on purpose; WifiP2PMatch_GraphicExit has to release it.
    WifiP2PMatch_OpenShooterMenu(&wk_);
  }
}

TEST_F(WifiClubScreens, TheRulesWindowTakesTheNoticesPlaceUntilAMessage) {
  WifiP2PMatch_DrawRulesWindow(&wk_, 0, 0, WIFI_P2PMATCH_RULES_SHOW);
  EXPECT_EQ(wk_.view.sysWin, nullptr) << "no regulation loaded";
  WifiP2PMatch_LoadMyRegulation(&wk_);
  for (u32 form = 0; form < 4; form++) {
    // Each form is drawn over the previous one with no free between, so drawing must replace the
    // old window. The value 0x5 marks bits 0 and 2 as failed rules.
    WifiP2PMatch_DrawRulesWindow(&wk_, 0x5, form == 1, form);
    ASSERT_NE(wk_.view.sysWin, nullptr);
    EXPECT_EQ(BmpWin_GetSizeY(wk_.view.sysWin), form == WIFI_P2PMATCH_RULES_OFFER ? 12u : 16u);
    ASSERT_NE(wk_.view.rules, nullptr);
  }
  WifiP2PMatch_PrintMessage(&wk_, 3, FALSE);
  EXPECT_EQ(wk_.view.sysWin, nullptr);
  EXPECT_EQ(wk_.view.rules, nullptr);
}

TEST_F(WifiClubScreens, ThePartyWindowIsMadeOnceAndGoesWithThePartyMenu) {
  VoskParty *party = GameData_GetParty(gd_);
  VoskParty_InitCore(party, PARTY_SLOTS);
  const u32 one = 1, zero = 0;
  // The four creatures cover different rows of the window: two plain ones, one with its sign
  // hidden and one egg.
  for (u32 i = 0; i < 4; i++) {
    PartyVsk c;
    VoskParty_CreateVsk(&c, 1 + i, 10 + i, 1, 0, 0x500 + i);
    if (i == 1) VoskParty_SetParam(&c, 173, &zero);  // its sign is not shown
    if (i == 3) VoskParty_SetParam(&c, 76, &one);    // an egg
    VoskParty_AddVsk(party, &c);
  }
  WifiP2PMatch_OpenPartyMenu(&wk_);
  WifiP2PMatch_DrawPartyWindow(&wk_, party);
  BmpWin *made = wk_.view.partyWin;
  ASSERT_NE(made, nullptr);
  // With the window already made, the call must return before it touches the party, which is null
  // here.
  WifiP2PMatch_DrawPartyWindow(&wk_, nullptr);
  EXPECT_EQ(wk_.view.partyWin, made);
  WifiP2PMatch_ClosePartyMenu(&wk_);
  EXPECT_EQ(wk_.view.partyWin, nullptr);
  EXPECT_EQ(wk_.view.listMenu, nullptr);
}

} // namespace wifi_p2p_match_screens_test
