// The club's drawing on a running background system: which screen tiles a
// button, a friend's page and the info bar take from the club archive, the
// party choice's icons following the menu's cursor, the battle code read
// from its table, and the voice chat's end question closed under a peer
// who ended the chat; the screens give back all they took.
#include <cstring>

#include "gx/gx_hw.h"
#include "kit_wifi_club.h"
#include "m2_test.h"
#include "host/asset.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/event_wifi_club.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/save_control.h"
#include "m2/vsk.h"
#include "m2/wifi_list.h"
#include "m2/wifi_mcr.h"
#include "m2/wifi_p2p_match.h"
#include "m2/wifi_p2p_match_menu.h"
#include "m2/wifi_p2p_match_proc.h"
#include "m2/wifi_status.h"
#include "m2/wipe.h"

namespace wifi_p2p_match_draw_test {

using namespace QZ_NS;
using m2test::M2Test;

class WifiClubDrawing : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseBagScreens();
    for (const char *a : {"a/1/0/6", "a/1/9/5", "a/0/3/0", "a/0/3/1", "a/0/3/2", "a/0/0/7"}) UseKitArchive(a);
    gd_ = StartGameData();
    QJL_HeapCreateChild(0, WIFI_P2PMATCH_HEAP, 0x60000);
    param_.gameData = gd_;
    param_.status = &own_;
    wk_.param = &param_;
    wk_.myStatus = param_.status;
    wk_.pendingPartner = 5;
    free_ = QJL_HeapGetFreeSize(WIFI_P2PMATCH_HEAP);
    WifiP2PMatch_GraphicInit(&wk_);
  }
  void TearDown() override {
    WifiP2PMatch_GraphicExit(&wk_);
    EXPECT_EQ(QJL_HeapGetFreeSize(WIFI_P2PMATCH_HEAP), free_) << "the screens gave back all they took";
    QJL_HeapDelete(WIFI_P2PMATCH_HEAP);
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  static void Press(u32 keys) {
    QJL_HIDSetPressedKeys(GCTX_HIDGetInstance(), keys, 0);
    QJL_HIDSetTypedKeys(GCTX_HIDGetInstance(), keys, 0);
  }
  // A layer's screen entry at tile (x, y).
  static u16 Tile(u32 layer, u32 x, u32 y) {
    const u16 *s = QJL_BGSysIsScrHeapExists(layer);
    return s ? s[x + 32 * y] : 0xFFFF;
  }
  // What a button or page entry becomes: its characters follow 128 static ones.
  static u16 Shifted(u16 e) { return (u16)((e & 0xFC00) | ((e + 128) & 0x3FF)); }
  // Main-screen OAM entries in use after the frame step's drawing and a vertical blank.
  u32 DrawnSprites() {
    WifiP2PMatch_DrawFrame(&wk_);
    ClActSys_VBlank();
    u32 n = 0;
    for (u32 i = 0; i < 128; i++) {
      u16 attr0;
      std::memcpy(&attr0, s_HW_OAM + i * 8, 2);
      if ((attr0 & 0x3FF) != 192 && (attr0 & 0x300) != 0x200) n++;
    }
    return n;
  }
  // Icon n's top-left and bottom-right entries.
  static u16 IconTL(u32 n) { return m2kit::KitClubIconTile(2 * (n % 16), 2 * (n / 16)); }
  static u16 IconBR(u32 n) { return m2kit::KitClubIconTile(2 * (n % 16) + 1, 2 * (n / 16) + 1); }
  GameData *gd_ = nullptr;
  WIFI_STATUS own_{};
  WifiClubParam param_{};
  WifiP2PMatchWork wk_{};
  u32 free_ = 0;
};

TEST_F(WifiClubDrawing, AButtonShowsItsFriendsGraphicAndIconsAndAnEmptyOneTheEmptyGraphic) {
  WifiP2PMatch_ViewInit(&wk_);
  ASSERT_TRUE(wk_.view.viewUp);
  ASSERT_NE(wk_.view.buttons, nullptr);
  // Roster slot 1 (button 1 of page 0) is a woman seated in the room; offline
  // her status reads 0, so her icons are the offline status (15) and voice off (11).
  WifiList_SetFriendParam(GameData_GetWifiList(gd_), 1, 9, 1);
  wk_.view.friendState[2] = 2;
  for (u32 b : {0u, 1u}) WifiP2PMatch_ViewDrawButton(&wk_, b);
  struct Case {
    u32 x, y;
    u16 want;
  } cases[] = {
      {0, 0, Shifted(m2kit::KitClubButtonTile(0, 18))},    // the empty button
      {15, 5, Shifted(m2kit::KitClubButtonTile(15, 23))},
      {0, 6, Shifted(m2kit::KitClubButtonTile(16, 0))},    // hers, frame 0
      {15, 11, Shifted(m2kit::KitClubButtonTile(31, 5))},
      {2, 8, IconTL(15)},                                  // status icon at (x + 2, y + 2)
      {3, 9, IconBR(15)},
      {12, 8, IconTL(11)},                                 // voice icon at (x + 12, y + 2)
  };
  for (const Case &c : cases) EXPECT_EQ(Tile(6, c.x, c.y), c.want) << c.x << "," << c.y;

  // Touched on animation frame 3: the frame's graphic and the touched icons.
  wk_.view.touchedFriend = 2;
  wk_.view.buttonFrame = 3;
  WifiP2PMatch_ViewDrawButton(&wk_, 1);
  EXPECT_EQ(Tile(6, 0, 6), Shifted(m2kit::KitClubButtonTile(16, 18)));
  EXPECT_EQ(Tile(6, 2, 8), IconTL(15 + 16));
  EXPECT_EQ(Tile(6, 12, 8), IconTL(11 + 16));

  // Her page: the page screen, her icons in the page's places, two windows;
  // closing it gives everything back.
  WifiP2PMatch_OpenFriendDetail(&wk_);
  EXPECT_EQ(Tile(6, 10, 10), Shifted(m2kit::KitClubDetailTile(10, 10)));
  EXPECT_EQ(Tile(6, 2, 1), IconTL(15 + 32));
  EXPECT_EQ(Tile(6, 28, 1), IconTL(11 + 32));
  EXPECT_NE(wk_.view.detailWins[0], nullptr);
  EXPECT_NE(wk_.view.detailWins[1], nullptr);
  WifiP2PMatch_ViewCloseDetail(&wk_);
  EXPECT_EQ(wk_.view.detailWins[0], nullptr);
  EXPECT_EQ(wk_.view.touchBar, nullptr);
  EXPECT_EQ(wk_.view.touchedFriend, 0);
}

TEST_F(WifiClubDrawing, TheRoomIsBuiltOnceWithTheInfoBarAndTheTalkIconTakesTheStatusIconsPlace) {
  WifiP2PMatch_StartRoom(&wk_);
  EXPECT_TRUE(WIFI_MCR_GetInitFlag(&wk_.room));
  EXPECT_NE(wk_.moveObjs[0], nullptr) << "the player";
  EXPECT_EQ(wk_.pendingPartner, -1);
  EXPECT_FALSE(QJL_WipeIsFinished()) << "the screens fade in";
  for (u32 f = 0; f < 200 && !QJL_WipeIsFinished(); f++) QJL_WipeMain();
  EXPECT_TRUE(QJL_WipeIsFinished());
  ASSERT_NE(wk_.view.infoWin, nullptr);
  // Status 0 and game mode 0 give icon 15, the voice bit off 11; both + 48.
  EXPECT_EQ(Tile(1, 2, 1), IconTL(15 + 48));
  EXPECT_EQ(Tile(1, 26, 1), IconTL(11 + 48));
  // Free in the club (status 1, game mode 2: icon 2) with the voice bit on.
  own_.status = WIFI_STATUS_FREE;
  own_.gameMode = WIFI_GAME_FREE;
  own_.flags = WIFI_STATUS_FLAG_VCHAT;
  WifiP2PMatch_DrawMyInfo(&wk_);
  EXPECT_EQ(Tile(1, 2, 1), IconTL(2 + 48));
  EXPECT_EQ(Tile(1, 26, 1), IconTL(15 + 48));
  WifiP2PMatch_DrawVChatTalkIcon(&wk_);
  EXPECT_EQ(Tile(1, 2, 1), IconTL(51)) << "nobody speaks offline";

  BmpWin *info = wk_.view.infoWin;
  WifiP2PMatch_StartRoom(&wk_);
  for (u32 f = 0; f < 200 && !QJL_WipeIsFinished(); f++) QJL_WipeMain();
  EXPECT_EQ(wk_.view.infoWin, info) << "the room's windows are made once";
  // The network's error path closes every window; the room is built again after it.
  WifiP2PMatch_FreeWindows(&wk_);
  EXPECT_EQ(wk_.view.infoWin, nullptr);
  EXPECT_EQ(wk_.view.roomBox, nullptr);
}

TEST_F(WifiClubDrawing, ThePartyChoiceShowsTheIconsOfTheSideTheCursorIsOn) {
  VoskParty *party = GameData_GetParty(gd_);
  VoskParty_InitCore(party, PARTY_SLOTS);
  for (u32 i = 0; i < 2; i++) {
    PartyVsk c;
    VoskParty_CreateVsk(&c, 1 + i, 10, 1, 0, 0x600 + i);
    VoskParty_AddVsk(party, &c);
  }
  WifiP2PMatch_CreateVoskIcons(&wk_, party, nullptr);
  ASSERT_NE(wk_.view.voskIcons[0], nullptr);
  ASSERT_NE(wk_.view.voskIcons[1], nullptr);
  EXPECT_EQ(wk_.view.voskIcons[2], nullptr);
  EXPECT_EQ(wk_.view.voskIcons[6], nullptr) << "no battle box team";
  s16 x, y;
  ClActor_GetPos(wk_.view.voskIcons[1], &x, &y);
  EXPECT_EQ(x, 62);
  EXPECT_EQ(y, 54);
  EXPECT_FALSE(ClActor_IsVisible(wk_.view.voskIcons[0])) << "all start hidden";

  WifiP2PMatch_OpenPartyMenu(&wk_);
  Press(0);
  EXPECT_EQ(WifiP2PMatch_PartyMenuMain(&wk_), -1);
  EXPECT_NE(wk_.view.partyWin, nullptr) << "the first frame draws";
  EXPECT_TRUE(ClActor_IsVisible(wk_.view.voskIcons[0]));
  EXPECT_TRUE(ClActor_IsVisible(wk_.view.voskIcons[1]));
  EXPECT_EQ(DrawnSprites(), 2u) << "the frame step draws the party's two";
  WifiP2PMatch_PartyMenuMain(&wk_);
  Press(KEY_DOWN);
  WifiP2PMatch_PartyMenuMain(&wk_);
  Press(0);
  WifiP2PMatch_PartyMenuMain(&wk_);
  EXPECT_EQ(wk_.view.partyShown, 1);
  EXPECT_FALSE(ClActor_IsVisible(wk_.view.voskIcons[0])) << "the battle box side";
  EXPECT_EQ(DrawnSprites(), 0u);
  WifiP2PMatch_ClosePartyMenu(&wk_);
  EXPECT_EQ(wk_.view.voskIcons[0], nullptr);
}

TEST_F(WifiClubDrawing, TheBattleCodeIsTheTablesEntry) {
  u32 size = 0;
  auto *codes = (u32 *)PORT_AssetTestFind(QZ_GAME_CODE, "wifi_p2p_match_menu_sWifiP2PMatchBattleCodes", &size);
  ASSERT_NE(codes, nullptr);
  ASSERT_EQ(size, 32u);
  for (u32 i = 0; i < 8; i++) codes[i] = 200 + i;
  EXPECT_EQ(WifiP2PMatch_GetBattleCode(0, 0), 200u);
  EXPECT_EQ(WifiP2PMatch_GetBattleCode(3, 1), 207u);
  EXPECT_EQ(WifiP2PMatch_GetBattleCode(1, 0), 202u);
}

TEST_F(WifiClubDrawing, APeerEndingTheChatClosesTheOpenEndQuestion) {
  wk_.seq = 18;
  WifiP2PMatch_YesNoStart(&wk_);
  ASSERT_NE(wk_.view.yesNo, nullptr);
  Press(0);
  sWifiP2PMatchSeqFuncs[18](&wk_, 0);
  EXPECT_EQ(wk_.seq, 18u) << "unanswered";
  wk_.peerEndedVoice = 1;
  sWifiP2PMatchSeqFuncs[18](&wk_, 0);
  EXPECT_EQ(wk_.seq, 148u);
  EXPECT_EQ(wk_.view.yesNo, nullptr) << "the dialog went with the message";
  WifiP2PMatch_YesNoStart(&wk_);
  EXPECT_NE(wk_.view.yesNo, nullptr) << "a later question opens";
  WifiP2PMatch_YesNoClose(&wk_);
}

}  // namespace wifi_p2p_match_draw_test
