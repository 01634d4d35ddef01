// The infrared matching screen and its exchange in one instance: which
// games link, how the battle mode comes down to what both sides can field,
// records from another machine bounded before use, the background's cycle,
// the full friend list and the quit question over a started link.
#include <cstring>
#include <string>

#include "gx/gx_hw.h"
#include "xnc/xnc_offline.h"

#include "hid_frames.h"
#include "kit_irc.h"
#include "m2_test.h"
#include "net_test_table.h"
#include "m2/dide_dovuvi.h"
#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/irc_match.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/wifi_list.h"
#include "m2/wipe.h"

namespace irc_match_test {

using namespace QZ_NS;
using m2test::M2Test;

TEST(IrcMatchRules, WhichGamesLinkAndWhichModeIsPlayed) {
  struct Link {
    u32 a, b;
    bool same, musical;
  } links[] = {
      {12, 12, true, false},  // two battle types share game 12
      {28, 12, false, false},  // a trade never meets a battle
      {19, 18, false, true},  {18, 19, false, true},
      {19, 19, true, false},  {18, 18, true, false},  // two leaders or two members never pair
  };
  for (const Link &l : links) {
    EXPECT_EQ(IrcBattleMatch_IsSameGame(l.a, l.b), l.same) << l.a << " " << l.b;
    EXPECT_EQ(IrcBattleMatch_IsSameMusicalGame(l.a, l.b), l.musical) << l.a << " " << l.b;
  }
  struct Lower {
    u32 own;
    s32 partner;
    u32 played;
  } lowers[] = {
      {3, 1, 1}, {1, 3, 1},  // single against triple plays single on both sides
      {4, 2, 2}, {2, 2, 2},
      {2, 0, 2}, {2, 9, 2}, {2, -1, 2},  // a partner's mode outside the battles changes nothing
      {5, 1, 5},  // the multi battle is not lowered
  };
  for (const Lower &l : lowers) EXPECT_EQ(IrcBattleMatch_LowerMode(l.own, l.partner), l.played) << l.own << " " << l.partner;
  struct Fit {
    u32 mode, ableA, ableB, played;
  } fits[] = {
      {3, 1, 6, 1}, {2, 6, 1, 1},  // one able creature: single
      {3, 2, 5, 2}, {4, 2, 2, 2},  // two: triple and rotation become double
      {2, 2, 3, 2}, {3, 3, 3, 3}, {1, 6, 6, 1},
  };
  for (const Fit &f : fits) EXPECT_EQ(IrcBattleMatch_FitMode(f.mode, f.ableA, f.ableB), f.played) << f.mode;
}

class IrcMatch : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    initTableArea(0);
    m2test::QuietInput();
    QJL_NetErrInit(1);
    mgr_ = QJL_ProcMgrCreate(0);
    for (VoskParty *&p : parties_) p = VoskParty_Create(0);
    own_ = VoskParty_Create(0);
    call_.gameData = gd_;
    call_.party = own_;
    for (u32 i = 0; i < 4; i++) call_.players[i] = parties_[i];
  }
  // The local wireless layer up, for an own handle the receipts are sent to.
  void NetUp() {
    QJL_NetInitData init = m2kit::NetTestInit(92, 192);
    QJL_NetInit(&init, nullptr, nullptr);
    ASSERT_NE(NetHandle_GetOwn(), nullptr);
  }
  void NetDown() {
    QJL_NetExit(nullptr);
    for (u32 f = 0; f < 60 && !QJL_NetIsNotInitialized(); f++) Frame();
  }
  // One frame of the game: input, the process, the network, the fades.
  void Frame(int x = -1, int y = 0) {
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    if (mgr_->current) QJL_ProcMgrUpdate(mgr_);
    NetDefine_Update();
    QJL_NetErrUpdate();
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  IrcBattleMatchWork *Start(u32 mode) {
    call_.mode = mode;
    QJL_ProcMgrQueueProc(mgr_, -1, &IRCBATTLEMATCH_PROC_FUNCTIONS, &call_);
    Frame();
    return (IrcBattleMatchWork *)mgr_->current->work;
  }
  // Frames until the process is over, at most `max`; how many it took.
  int RunToEnd(int max) {
    for (int n = 1; n <= max; n++) {
      Frame();
      if (!mgr_->current) return n;
    }
    return -1;
  }
  GameData *gd_ = nullptr;
  QJL_ProcMgr *mgr_ = nullptr;
  VoskParty *parties_[4] = {};
  VoskParty *own_ = nullptr;
  IrcMatchCall call_{};
};

// Every receipt is checked against its size and machine id; a MAC the link
// did not collect, an order past the four places, a party past its slots,
// a friend token that is no token and an avenue person that does not hold
// are dropped.
TEST_F(IrcMatch, RecordsFromAnotherMachineAreBoundedBeforeUse) {
  NetUp();
  void *own = NetHandle_GetOwn();
  IrcBattleMatchWork w{};
  IrcMatchScreen s{};
  w.param = &call_;
  w.screen = &s;
  w.heapId = 0;
  std::memset(call_.positions, IRC_MATCH_NO_ORDER, 4);

  const u8 mode3[4] = {3, 0, 0, 0};
  IrcBattleMatch_RecvMode(1, 4, mode3, &w, own);
  IrcBattleMatch_RecvMode(7, 4, mode3, &w, own);  // no such machine
  IrcBattleMatch_RecvMode(2, 3, mode3, &w, own);  // short
  IrcBattleMatch_RecvMode(3, 4, mode3, &w, nullptr);  // not the own handle's copy
  EXPECT_EQ(s.modes[1], 3);
  EXPECT_EQ(s.modes[2], 0);
  EXPECT_EQ(s.modes[3], 0);

  const u8 macs[4][6] = {{2, 0, 0, 0, 0, 1}, {2, 0, 0, 0, 0, 2}, {2, 0, 0, 0, 0, 3}, {2, 0, 0, 0, 0, 4}};
  std::memcpy(s.macs, macs, sizeof macs);
  const u8 stranger[6] = {2, 0, 0, 0, 0, 9};
  IrcBattleMatch_RecvMac(1, 6, macs[2], &w, own);
  IrcBattleMatch_RecvMac(2, 6, stranger, &w, own);
  IrcBattleMatch_RecvMac(5, 6, macs[0], &w, own);
  IrcBattleMatch_RecvMac(3, 5, macs[3], &w, own);
  EXPECT_EQ(call_.positions[1], 2) << "the place at which its MAC was collected";
  EXPECT_EQ(call_.positions[2], IRC_MATCH_NO_ORDER) << "a MAC the link did not collect gives no order";
  EXPECT_EQ(call_.positions[3], IRC_MATCH_NO_ORDER);

  const u8 order[4] = {1, 0, 9, 3};
  IrcBattleMatch_RecvOrder(0, 4, order, &w, own);  // the own copy is ignored
  EXPECT_EQ(call_.positions[0], IRC_MATCH_NO_ORDER);
  IrcBattleMatch_RecvOrder(1, 4, order, &w, own);
  EXPECT_EQ(std::string(call_.positions, call_.positions + 4), std::string("\x01\x00\xFF\x03", 4));

  EXPECT_EQ(IrcBattleMatch_GetPartyBuffer(4, &w, PARTY_SIZE), nullptr);
  EXPECT_EQ(IrcBattleMatch_GetPartyBuffer(1, &w, 1000), nullptr);
  VoskParty *into = (VoskParty *)IrcBattleMatch_GetPartyBuffer(1, &w, PARTY_SIZE);
  ASSERT_EQ(into, parties_[1]);
  into->capacity = 6;
  into->count = 9;
  IrcBattleMatch_RecvParty(1, PARTY_SIZE, into, &w, own);
  EXPECT_EQ(into->count, 0) << "a party past its slots is dropped";
  EXPECT_EQ(s.partyRefused, 1);

  PlayerInfo info = *GetGameDataPlayerInfo(gd_);
  info.id = 0x1234;
  IrcBattleMatch_RecvPlayerInfo(1, 31, &info, &w, own);
  EXPECT_NE(GameData_GetPlayerInfoByNetID(gd_, 1)->id, 0x1234u);
  IrcBattleMatch_RecvPlayerInfo(1, sizeof info, &info, &w, own);
  EXPECT_EQ(GameData_GetPlayerInfoByNetID(gd_, 1)->id, 0x1234u);
  EXPECT_TRUE(Misc_IsMetTrainer((MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(gd_)), 0x1234));

  // A friend token is checked before it is added.
  WifiList *list = GameData_GetWifiList(gd_);
  const u8 noToken[12] = {};
  s.friendResult = 5;
  IrcBattleMatch_RecvFriendData(1, 12, noToken, &w, own);
  EXPECT_EQ(s.friendResult, 0);
  EXPECT_EQ(WifiList_CountFriends(list), 0u);
  u8 token[12] = {};
  StubXnc_SetDataType(token, 3);
  token[4] = 0x77;
  IrcBattleMatch_RecvFriendData(1, 12, token, &w, own);
  EXPECT_EQ(s.friendResult, 1);
  EXPECT_EQ(WifiList_CountFriends(list), 1u);
  IrcBattleMatch_RecvFriendData(1, 12, token, &w, own);
  EXPECT_EQ(s.friendResult, 0) << "an already known friend is not added again";

  DideDovuviPersonList *persons = DideDovuvi_GetPersonList(SaveControl_GetDideDovuvi(GameData_GetSaveControl(gd_)));
  const u32 before = DideDovuviPersonList_CountUsed(persons);
  EXPECT_EQ(IrcBattleMatch_GetPersonBuffer(1, &w, 100), nullptr);
  u8 *person = (u8 *)IrcBattleMatch_GetPersonBuffer(1, &w, 196);
  ASSERT_EQ(person, s.persons[1]);
  std::memset(person, 0xA5, 196);
  IrcBattleMatch_RecvDideDovuviPerson(1, 196, person, &w, own);
  EXPECT_EQ(DideDovuviPersonList_CountUsed(persons), before) << "a person that does not hold is not added";
  NetDown();
}

// Every 8 frames one of the 18 steps goes into main background palette 0;
// the midpoint is reported once per cycle of 144 frames.
TEST_F(IrcMatch, ThePaletteCycleReachesItsMidpointOncePer144Frames) {
  IrcBattleMatchWork w{};
  w.param = &call_;
  w.heapId = 0;
  call_.mode = IRC_MATCH_SINGLE;
  IrcBattleMatch_InitScreen(&w);
  IrcMatchScreen *s = IrcBattleMatch_Screen(&w);
  u32 midpoints = 0, first = 0;
  for (u32 f = 0; f < 288; f++) {
    sVBlankCount = f;
    if (IrcBattleMatch_CyclePalette(&w)) {
      midpoints++;
      if (!first) first = f;
    }
  }
  EXPECT_EQ(midpoints, 2u);
  EXPECT_EQ(first, 8u * 8 + 1) << "the ninth loaded step";
  EXPECT_EQ(s->palettes[0][1], s->palettes[17][1]) << "the second half runs back";
  EXPECT_EQ(s->palettes[8][0], s->palettes[9][0]);
  u16 bg0[16];
  std::memcpy(bg0, s_HW_BG_PLTT, sizeof bg0);
  EXPECT_EQ(bg0[3], s->palettes[(s->palIndex + 17) % 18][3]) << "the last loaded step";
  QJL_WipeForceEnd();
  IrcBattleMatch_FreeScreen(&w);
}

// A full friend list shows its message for 180 frames and ends with 12
// without opening the link.
TEST_F(IrcMatch, AFullFriendListEndsWithoutLinking) {
  WifiList *list = GameData_GetWifiList(gd_);
  for (u32 i = 0; i < IRC_MATCH_FRIEND_MAX; i++) {
    StubXnc_SetDataType(list->friends[i], 3);
    list->friends[i][4] = (u8)(i + 1);
  }
  ASSERT_EQ(WifiList_CountFriends(list), 32u);
  IrcBattleMatchWork *w = Start(IRC_MATCH_FRIEND);
  for (int f = 0; f < 170; f++) Frame();
  EXPECT_EQ(IrcBattleMatch_Screen(w)->msgId, m2kit::kIrcMatchListFullMsg);
  EXPECT_NE(mgr_->current, nullptr);
  EXPECT_GT(RunToEnd(60), 0);
  EXPECT_EQ(call_.mode, IRC_MODE_LEAVE);
  EXPECT_EQ(call_.error, 0);
  EXPECT_EQ(QJL_NetGetSys(), nullptr) << "the link was never opened";
}

// With the link started, the back button asks the quit question: no puts
// the message back and waits on; yes ends the link and leaves with 12.
TEST_F(IrcMatch, TheQuitQuestionEndsTheLinkOnlyOnYes) {
  IrcBattleMatchWork *w = Start(IRC_MATCH_SINGLE);
  IrcMatchScreen *s = IrcBattleMatch_Screen(w);
  for (int f = 0; f < 10; f++) Frame();
  ASSERT_NE(QJL_NetGetSys(), nullptr);
  EXPECT_TRUE(NetIw_IsRunning()) << "infrared first, then local wireless";
  EXPECT_EQ(QJL_NetGetSys()->init.kind, NET_KIND_IRC);
  EXPECT_EQ(QJL_NetGetSys()->init.gameCommandBase, 12) << "the battles' game";
  const u32 connecting = s->msgId;
  Frame(220, 180);  // the back button
  Frame();
  EXPECT_EQ(s->msgId, m2kit::kIrcMatchQuitMsg);
  Frame(200, 160);  // no
  Frame();
  EXPECT_EQ(s->msgId, connecting);
  EXPECT_EQ(w->step, IrcBattleMatch_StateConnect);
  EXPECT_NE(QJL_NetGetSys(), nullptr);
  Frame(220, 180);
  Frame();
  Frame(200, 130);  // yes
  EXPECT_GT(RunToEnd(120), 0);
  EXPECT_EQ(call_.mode, IRC_MODE_LEAVE);
  for (int f = 0; f < 60 && !QJL_NetIsNotInitialized(); f++) Frame();
  EXPECT_TRUE(QJL_NetIsNotInitialized());
}

} // namespace irc_match_test
