// The club's negotiation states, run frame by frame on the network layer
// over a loopback device: this machine is the parent, the partner a crafted
// peer whose timing points and next-state commands a case sends. The
// screens, menus and checks the states call answer as a case sets them.
#include <map>
#include <string>
#include <vector>

#include "game_system_fixture.h"
#include "m2/event_wifi_club.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "m2/vsk.h"
#include "m2/wifi_p2p_match_states.h"
#include "net_loopback.h"
#include "romfix/romfix.h"

namespace club_nego_test {

using namespace QZ_NS;
using romfix::Bytes;

// What the screens, menus and checks answer, and what the states asked.
struct Club {
  bool on = false;
  std::vector<u32> printed;
  s32 yesNo = -1, menu = -1, partyMenu = -1;
  bool passes = true, twoVoskel = true;
  u32 partyFails = 0, boxFails = 0;
  std::vector<int> loads;  // the own flag of each regulation load
  u32 rulesForm = 99, rulesShooter = 99, rulesBits = 0;
  u32 status = 0, mode = 0;
  const WIFI_STATUS *friendStatus = nullptr;
  bool connects = false;
  s32 connectedTo = -2;
};
Club gClub;

}  // namespace club_nego_test

using club_nego_test::gClub;
using QZ_NS::GameData;
using QZ_NS::Regulation;
using QZ_NS::VoskParty;
using QZ_NS::WIFI_STATUS;
using QZ_NS::WifiP2PMatchWork;

// Each wrap answers for the case while one runs, else passes the call on.
#define CLUB_WRAP(ret, sym, params, args, body)        \
  extern "C" ret __real_##sym params;                  \
  extern "C" ret __wrap_##sym params {                 \
    if (!gClub.on) return __real_##sym args;           \
    body                                               \
  }

CLUB_WRAP(void, _ZN3kav25WifiP2PMatch_PrintMessageEPNS_16WifiP2PMatchWorkEji, (WifiP2PMatchWork * w, u32 id, BOOL s),
          (w, id, s), { gClub.printed.push_back(id); })
CLUB_WRAP(void, _ZN3kav28WifiP2PMatch_PrintMessageNowEPNS_16WifiP2PMatchWorkEji, (WifiP2PMatchWork * w, u32 id, BOOL s),
          (w, id, s), { gClub.printed.push_back(id); })
CLUB_WRAP(BOOL, _ZN3kav25WifiP2PMatch_IsMessageEndEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w),
          { return 1; })
CLUB_WRAP(void, _ZN3kav23WifiP2PMatch_EndMessageEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w), {})
CLUB_WRAP(void, _ZN3kav26WifiP2PMatch_StartWaitIconEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w), {})
CLUB_WRAP(void, _ZN3kav23WifiP2PMatch_YesNoStartEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w), {})
CLUB_WRAP(s32, _ZN3kav22WifiP2PMatch_YesNoMainEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w),
          { return gClub.yesNo; })
CLUB_WRAP(void, _ZN3kav30WifiP2PMatch_SetFriendNameWordEPNS_16WifiP2PMatchWorkEj, (WifiP2PMatchWork * w, u32 s),
          (w, s), {})
CLUB_WRAP(void, _ZN3kav29WifiP2PMatch_OpenGameModeMenuEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w), {})
CLUB_WRAP(void, _ZN3kav32WifiP2PMatch_OpenBattleRulesMenuEPNS_16WifiP2PMatchWorkEi, (WifiP2PMatchWork * w, BOOL o),
          (w, o), {})
CLUB_WRAP(void, _ZN3kav31WifiP2PMatch_OpenBattleModeMenuEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w), {})
CLUB_WRAP(void, _ZN3kav31WifiP2PMatch_OpenBattleRuleMenuEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w), {})
CLUB_WRAP(void, _ZN3kav28WifiP2PMatch_OpenShooterMenuEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w), {})
CLUB_WRAP(void, _ZN3kav26WifiP2PMatch_OpenPartyMenuEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w), {})
CLUB_WRAP(s32, _ZN3kav25WifiP2PMatch_ListMenuMainEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w),
          { return gClub.menu; })
CLUB_WRAP(void, _ZN3kav26WifiP2PMatch_CloseListMenuEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w), {})
CLUB_WRAP(s32, _ZN3kav26WifiP2PMatch_PartyMenuMainEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w),
          { return gClub.partyMenu; })
CLUB_WRAP(void, _ZN3kav27WifiP2PMatch_ClosePartyMenuEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w), {})
CLUB_WRAP(void, _ZN3kav28WifiP2PMatch_CreateVoskIconsEPNS_16WifiP2PMatchWorkEPNS_9VoskPartyES3_,
          (WifiP2PMatchWork * w, VoskParty *p, VoskParty *t), (w, p, t), {})
CLUB_WRAP(u32, _ZN3kav27WifiP2PMatch_LoadRegulationEPNS_16WifiP2PMatchWorkEi, (WifiP2PMatchWork * w, BOOL own),
          (w, own), {
            gClub.loads.push_back(own);
            return 0x1234u;
          })
CLUB_WRAP(u32, _ZN3kav23WifiP2PMatch_CheckPartyEPNS_10RegulationEPNS_8GameDataEPj,
          (Regulation * r, GameData *g, u32 *bits), (r, g, bits), {
            *bits = gClub.partyFails ? 0x5u : 0u;
            return gClub.partyFails;
          })
CLUB_WRAP(u32, _ZN3kav32WifiP2PMatch_CheckBattleBoxPartyEPNS_10RegulationEPNS_9VoskPartyEPj,
          (Regulation * r, VoskParty *t, u32 *bits), (r, t, bits), {
            *bits = t ? (gClub.boxFails ? 0x30u : 0u) : 0xFFFFFFFFu;
            return t ? gClub.boxFails : 4u;
          })
CLUB_WRAP(BOOL, _ZN3kav29WifiP2PMatch_PassesRegulationEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w),
          { return gClub.passes; })
CLUB_WRAP(BOOL, _ZN3kav25WifiP2PMatch_HasTwoVoskelEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w),
          { return gClub.twoVoskel; })
CLUB_WRAP(void, _ZN3kav28WifiP2PMatch_DrawRulesWindowEPNS_16WifiP2PMatchWorkEjjj,
          (WifiP2PMatchWork * w, u32 bits, u32 shooter, u32 form), (w, bits, shooter, form), {
            gClub.rulesBits = bits;
            gClub.rulesShooter = shooter;
            gClub.rulesForm = form;
          })
CLUB_WRAP(void, _ZN3kav28WifiP2PMatch_FreeRulesWindowEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w), {})
CLUB_WRAP(void, _ZN3kav27WifiP2PMatch_ChangeMyStatusEPNS_16WifiP2PMatchWorkEjj,
          (WifiP2PMatchWork * w, u32 s, u32 m), (w, s, m), {
            gClub.status = s;
            gClub.mode = m;
            w->param->status->status = (u8)s;
            w->param->status->gameMode = (u8)m;
          })
CLUB_WRAP(void, _ZN3kav23WifiP2PMatch_StartVChatEPNS_16WifiP2PMatchWorkE, (WifiP2PMatchWork * w), (w), {})
CLUB_WRAP(void, _ZN3kav31WifiP2PMatch_BgmVolumeFadeStartEPNS_16WifiP2PMatchWorkEh, (WifiP2PMatchWork * w, u8 v),
          (w, v), {})
CLUB_WRAP(void, _ZN3kav22WifiP2PMatch_RoomPauseEPNS_16WifiP2PMatchWorkEi, (WifiP2PMatchWork * w, BOOL p), (w, p),
          {})
CLUB_WRAP(BOOL, _ZN3kav25WifiP2PMatch_StartConnectEPNS_16WifiP2PMatchWorkEi, (WifiP2PMatchWork * w, s32 f), (w, f), {
  gClub.connectedTo = f;
  return gClub.connects;
})
CLUB_WRAP(const WIFI_STATUS *, _ZN3kav32WifiP2PMatch_GetFriendStatusDataEi, (s32 slot), (slot),
          { return gClub.friendStatus; })

namespace club_nego_test {

using netloop::Frame;
using netloop::Frames;
using netloop::Peer;

const std::map<u32, WifiP2PMatchSeqFunc> kStates = {
    {65, WifiP2PMatch_StateConnected},
    {66, WifiP2PMatch_StatePlayYesNoStart},
    {67, WifiP2PMatch_StatePlayYesNo},
    {68, WifiP2PMatch_StateGameModeMessage},
    {69, WifiP2PMatch_StateGameModeMenuOpen},
    {70, WifiP2PMatch_StateGameModeMenu},
    {71, WifiP2PMatch_StateGameModeKeyWait},
    {72, WifiP2PMatch_StateSyncSeqWait},
    {73, WifiP2PMatch_StateSyncSeqTimingWait},
    {74, WifiP2PMatch_StateCancelReset},
    {75, WifiP2PMatch_StateAskVChat},
    {76, WifiP2PMatch_StateAskVRD},
    {77, WifiP2PMatch_StateAskTrade},
    {78, WifiP2PMatch_StateBattleSetupMenuStart},
    {79, WifiP2PMatch_StateAnswerYesNoStart},
    {80, WifiP2PMatch_StateAnswerYesNo},
    {81, WifiP2PMatch_StateStartGame},
    {82, WifiP2PMatch_StateSendStartGame},
    {83, WifiP2PMatch_StateSendCancelReset},
    {84, WifiP2PMatch_StateBattleSetupMenu},
    {85, WifiP2PMatch_StateBattleModeMenuStart},
    {86, WifiP2PMatch_StateBattleModeMenu},
    {87, WifiP2PMatch_StateBattleRuleMenuStart},
    {88, WifiP2PMatch_StateBattleRuleMenu},
    {89, WifiP2PMatch_StateShooterMenuStart},
    {90, WifiP2PMatch_StateShooterMenu},
    {91, WifiP2PMatch_StateBattleSetupDecide},
    {92, WifiP2PMatch_StateRulesShow},
    {93, WifiP2PMatch_StateRulesShowWait},
    {94, WifiP2PMatch_StateBattleOfferShow},
    {95, WifiP2PMatch_StateUnused5F},
    {96, WifiP2PMatch_StateBattleOfferYesNoStart},
    {97, WifiP2PMatch_StateBattleOfferYesNo},
    {98, WifiP2PMatch_StateBattleOfferCheckParty},
    {99, WifiP2PMatch_StateRegulationFailParty},
    {100, WifiP2PMatch_StatePartySelectStart},
    {101, WifiP2PMatch_StatePartyMenuStart},
    {102, WifiP2PMatch_StatePartyMenu},
    {103, WifiP2PMatch_StatePartySend},
    {104, WifiP2PMatch_StatePartySendWait},
    {105, WifiP2PMatch_StateBattleStartWait},
    {106, WifiP2PMatch_StateBattleStart},
    {107, WifiP2PMatch_StatePartyMenuFailParty},
    {108, WifiP2PMatch_StatePartyMenuFailBattleBox},
    {109, WifiP2PMatch_StatePartyMenuFailEnd},
    {110, WifiP2PMatch_StatePlayAgainAsk},
    {111, WifiP2PMatch_StatePlayAgainYesNoStart},
    {112, WifiP2PMatch_StatePlayAgainYesNo},
    {115, WifiP2PMatch_StateGameStart},
    {116, WifiP2PMatch_StateGameStartFailKeyWait},
    {117, WifiP2PMatch_StateBattleRecruitStart},
    {118, WifiP2PMatch_StateJoinFriend},
    {119, WifiP2PMatch_StateRegulationFailBattleBox},
    {120, WifiP2PMatch_StateRegulationFailEnd},
    {121, WifiP2PMatch_StateReturnFromGame},
    {122, WifiP2PMatch_StateBattleOfferMsgWait},
    {123, WifiP2PMatch_StateBattleOfferKeyWait},
    {124, WifiP2PMatch_StateBattleOfferYesNoGo},
    {125, WifiP2PMatch_StateVChatDiffMsg},
    {126, WifiP2PMatch_StateVChatDiffYesNoStart},
    {127, WifiP2PMatch_StateVChatDiffYesNo},
    {128, WifiP2PMatch_StateVChatSend},
    {129, WifiP2PMatch_StateRegulationSend},
    {130, WifiP2PMatch_StateRegulationSendEnd},
    {132, WifiP2PMatch_StateRefusedMsg},
    {133, WifiP2PMatch_StateSendRefusedMsg},
    {134, WifiP2PMatch_StateVChatDiffNo},
    {138, WifiP2PMatch_StateSendSeqTiming},
    {139, WifiP2PMatch_StateSendSeq},
    {140, WifiP2PMatch_StatePlayAgainKeyWait},
    {141, WifiP2PMatch_StateGoDisconnect},
    {142, WifiP2PMatch_StateDisconnectStart},
    {143, WifiP2PMatch_StateDeclinedWait},
    {144, WifiP2PMatch_StateDeclined},
    {150, WifiP2PMatch_StateTradeRefusedKeyWait},
    {151, WifiP2PMatch_StateUnableMsg},
    {152, WifiP2PMatch_StatePartySendTiming},
    {153, WifiP2PMatch_StateCancelMsg},
    {155, WifiP2PMatch_StateTalkEndTiming},
    {156, WifiP2PMatch_StateTalkEndTimingWait},
    {157, WifiP2PMatch_StateRegulationFailKeyWait},
    {164, WifiP2PMatch_StateNoCameraYesNoStart},
    {165, WifiP2PMatch_StateNoCameraYesNo},
    {166, WifiP2PMatch_StateAnswerNoCameraYesNoStart},
    {167, WifiP2PMatch_StateAnswerNoCameraYesNo},
    {168, WifiP2PMatch_StateDeclineReset},
    {169, WifiP2PMatch_StateDeclineMsg},
    {170, WifiP2PMatch_StateReturnYesNoStart},
    {171, WifiP2PMatch_StateReturnYesNo},
    {172, WifiP2PMatch_StateReturnTimingWait},
};

enum : u32 { kGroup = 10 };

// The partner's next-state command, as the club's command table takes it:
// stored in state 72 (and answered with timing 26), anywhere else state 21.
void RecvNextSeq(s32, s32 size, const void *data, void *work, void *) {
  auto *wk = (WifiP2PMatchWork *)work;
  if (size != 1) return;
  if (wk->seq == 72) {
    wk->receivedNextState = *(const u8 *)data;
    NetHandle_SendTimingPair(NetHandle_GetOwn(), 26, kGroup);
  } else {
    wk->seq = 21;
  }
}
std::vector<std::vector<u8>> gParties;
u8 gPartyIn[2][4096];
void *PartyBuffer(s32 netId, void *, s32 size) {
  return netId >= 0 && netId < 2 && size <= (s32)sizeof gPartyIn[0] ? gPartyIn[netId] : nullptr;
}
void RecvParty(s32 netId, s32 size, const void *, void *, void *) {
  if (netId >= 0 && netId < 2) gParties.push_back(std::vector<u8>(gPartyIn[netId], gPartyIn[netId] + size));
}
std::vector<Bytes> gSent;  // regulation and connect data this machine sent
void RecvKept(s32 netId, s32 size, const void *data, void *, void *) {
  if (netId == 0) gSent.push_back(Bytes((const u8 *)data, (const u8 *)data + size));
}
const NetCommandRow kTable[9] = {
    {}, {}, {}, {RecvKept, nullptr}, {}, {RecvNextSeq, nullptr}, {RecvKept, nullptr}, {RecvParty, PartyBuffer}, {},
};

class ClubNegoTest : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    QJL_NetErrInit(1);
    ASSERT_TRUE(netloop::StartPair());
    gd_ = GSYS_GetGameData(&sys_);
    gClub = {};
    gClub.on = true;
    gParties.clear();
    gSent.clear();
    own_ = {};
    param_ = {};
    param_.status = &own_;
    param_.gameData = gd_;
    param_.parties[0] = &parties_[0];
    param_.parties[1] = &parties_[1];
    param_.voiceSetting = 1;
    param_.voiceFlags[0] = param_.voiceFlags[1] = 1;
    wk_ = new WifiP2PMatchWork{};
    wk_->param = &param_;
    wk_->pendingPartner = 0;
    wk_->partnerNo = 1;
    NetCommand_AddTable(2560, kTable, 9, wk_);
  }
  void TearDown() override {
    gClub.on = false;
    NetCommand_RemoveTable(2560);
    EXPECT_TRUE(netloop::StopLink());
    delete wk_;
    GameSystemTest::TearDown();
  }
  // The partner reaches timing point `n`.
  static Bytes PeerTiming(u32 n) { return Peer(romfix::NetCommand(7, 255, {(u8)n, (u8)kGroup, 255, 0})); }
  // The partner, having decided, sends the next state for both.
  static Bytes PeerNext(u32 state) { return Peer(romfix::NetCommand(2565, 255, {(u8)state})); }

  // One frame: the layer with the partner's packet, then the current state.
  int Step(const Bytes &peer = {}) {
    Frame(peer);
    auto it = kStates.find(wk_->seq);
    if (it == kStates.end()) return -1;  // a state of the room's side
    return it->second(wk_, 7);
  }
  // The partner reaches the timing point this machine waits at.
  Bytes PartnerTiming() const {
    switch (wk_->seq) {
    case 139:
    case 73: return PeerTiming(27);
    case 72: return PeerTiming(26);
    case 104:
    case 152: return PeerTiming(17);
    default: return {};
    }
  }
  // Runs until state `stop` is entered.
  bool RunTo(u32 stop, int frames = 200) {
    for (int f = 0; f < frames && wk_->seq != stop; f++)
      if (Step(PartnerTiming()) != 7) return false;
    return wk_->seq == stop;
  }
  // The partner decides: its timing 27 reaches our state 73, then its
  // next-state command arrives and both meet in state 72.
  bool PartnerDecides(u32 state) {
    if (wk_->seq != 73) return false;
    for (int f = 0; f < 20 && wk_->seq == 73; f++) Step(PeerTiming(27));
    if (wk_->seq != 72) return false;
    Step(PeerNext(state));
    for (int f = 0; f < 20 && wk_->seq == 72; f++) Step(PeerTiming(26));
    return wk_->seq == state;
  }
  bool Printed(u32 id) const {
    for (u32 p : gClub.printed)
      if (p == id) return true;
    return false;
  }

  GameData *gd_ = nullptr;
  WIFI_STATUS own_{};
  WifiClubParam param_{};
  VoskParty parties_[2]{};
  WifiP2PMatchWork *wk_ = nullptr;
};

// The lock-step exchange: the decider waits for the other side's timing
// before sending, both meet in 72 and enter the number together.
TEST_F(ClubNegoTest, BothMachinesEnterTheDecidedStateThroughTheExchange) {
  wk_->seq = 67;  // the called side answers the play question
  gClub.yesNo = 0;
  Step();
  EXPECT_EQ(wk_->seq, 138u);
  EXPECT_EQ(wk_->nextStateForBoth, 68u);
  Step();
  EXPECT_EQ(wk_->seq, 139u);
  for (int f = 0; f < 10; f++) Step();
  EXPECT_EQ(wk_->seq, 139u) << "no next state sent before the partner's timing";
  ASSERT_TRUE(RunTo(68, 40));
  EXPECT_EQ(wk_->receivedNextState, 0u) << "the stored number is consumed";
}

// A next state from the other machine is bounded; one outside the table, or
// none at all, ends the talk in state 21.
TEST_F(ClubNegoTest, ANextStateOutsideTheTableLeadsTo21) {
  for (u32 sent : {200u, 0u}) {
    wk_->seq = 144;  // declined: the parent waits for the partner's decision
    Step();
    ASSERT_EQ(wk_->seq, 73u);
    for (int f = 0; f < 20 && wk_->seq == 73; f++) Step(PeerTiming(27));
    ASSERT_EQ(wk_->seq, 72u);
    Step(PeerNext(sent));
    for (int f = 0; f < 20 && wk_->seq == 72; f++) Step(PeerTiming(26));
    EXPECT_EQ(wk_->seq, 21u) << sent;
  }
}

// A next state that arrives outside state 72 sends the receiver to 21.
TEST_F(ClubNegoTest, ANextStateOutsideTheExchangeLeadsTo21) {
  wk_->seq = 80;  // answering, the dialog open
  Step(PeerNext(81));
  Step();
  EXPECT_EQ(wk_->seq, 21u);
}

// Only the other machine can send us to the game's start without a game
// asked for: nothing starts and the talk ends.
TEST_F(ClubNegoTest, TheGameStartWithoutAGameAskedForEndsTheTalk) {
  wk_->requestedGame = 0;
  wk_->seq = 81;
  EXPECT_EQ(Step(), 7);
  EXPECT_EQ(wk_->seq, 21u);
  EXPECT_EQ(wk_->resultCode, 0);
}

// The called side (the child) is asked and declines: both go to 74, and on
// to the parting message.
TEST_F(ClubNegoTest, TheCalledSideDeclinesAndBothPart) {
  wk_->seq = 65;
  Step();
  EXPECT_EQ(wk_->connectKind, 4u) << "the parent is the caller: it waits";
  EXPECT_EQ(wk_->seq, 73u);
  EXPECT_TRUE(Printed(126));
  ASSERT_TRUE(PartnerDecides(74));  // the called side said no
  Step();
  EXPECT_EQ(gClub.status, 1u);
  EXPECT_EQ(gClub.mode, 2u);
  EXPECT_EQ(wk_->seq, 153u);
  Step();
  EXPECT_TRUE(Printed(125)) << "the waiting side's parting message";
  EXPECT_EQ(wk_->connectKind, 0u);
  Step();
  EXPECT_EQ(wk_->seq, 145u) << "the connection is cut by the room's side";
}

// The called side's own question, answered no, leads both to 74.
TEST_F(ClubNegoTest, ANoToThePlayQuestionSendsCancel) {
  wk_->seq = 66;
  Step();
  EXPECT_EQ(wk_->seq, 67u);
  Step();
  EXPECT_EQ(wk_->seq, 67u) << "the dialog is open";
  gClub.yesNo = -2;
  Step();
  EXPECT_EQ(wk_->seq, 138u);
  EXPECT_EQ(wk_->nextStateForBoth, 74u);
}

// The choosing side picks a trade; the partner accepts and the club ends
// with the trade's code.
TEST_F(ClubNegoTest, TheChoosingSidePicksATrade) {
  wk_->seq = 68;
  Step();
  EXPECT_EQ(wk_->connectKind, 3u);
  EXPECT_TRUE(Printed(96));
  ASSERT_EQ(wk_->seq, 69u);
  Step();
  gClub.menu = 6;
  ASSERT_TRUE(RunTo(77));
  Step();
  EXPECT_EQ(wk_->requestedGame, 77u);
  EXPECT_EQ(wk_->seq, 73u) << "the chooser waits for the answer";
  ASSERT_TRUE(PartnerDecides(81));
  EXPECT_EQ(Step(), 2) << "the club ends";
  EXPECT_EQ(wk_->resultCode, 6);
  EXPECT_EQ(gClub.status, 4u);
  EXPECT_EQ(gClub.mode, 6u);
}

struct MenuCase {
  const char *name;
  s32 choice;
  u8 voiceSetting, childVoice, ownVoice;
  bool twoVoskel;
  u32 seq, next, message;  // next for both when seq is 138
};
const MenuCase kMenuCases[] = {
    {"VoiceChat", 4, 1, 1, 1, true, 138, 75, 0},
    {"VoiceChatChildOff", 4, 1, 0, 1, true, 71, 0, 140},
    {"VoiceChatOwnSettingOff", 4, 0, 1, 1, true, 70, 0, 0},
    {"VideoCallChildOff", 5, 1, 0, 1, true, 71, 0, 140},
    {"VideoCall", 5, 1, 1, 1, true, 138, 76, 0},
    {"TradeOneCreature", 6, 1, 1, 1, false, 71, 0, 121},
    {"TradeVoiceDiffers", 6, 1, 0, 1, true, 125, 0, 0},
    {"Battle", 7, 1, 1, 1, true, 78, 0, 0},
    {"Cancel", -2, 1, 1, 1, true, 138, 155, 0},
    {"StillOpen", -1, 1, 1, 1, true, 70, 0, 0},
};
class ClubNegoMenu : public ClubNegoTest, public testing::WithParamInterface<MenuCase> {};

TEST_P(ClubNegoMenu, TheGameModeMenuLeadsByTheChoice) {
  const MenuCase &c = GetParam();
  param_.voiceSetting = c.voiceSetting;
  param_.voiceFlags[1] = c.childVoice;
  param_.voiceFlags[0] = c.ownVoice;
  gClub.twoVoskel = c.twoVoskel;
  gClub.menu = c.choice;
  wk_->seq = 70;
  Step();
  EXPECT_EQ(wk_->seq, c.seq);
  if (c.seq == 138) {
    EXPECT_EQ(wk_->nextStateForBoth, c.next);
  }
  if (c.message) {
    EXPECT_TRUE(Printed(c.message));
  }
  if (c.seq == 125) {
    EXPECT_EQ(wk_->voiceMismatchGame, 6u);
  }
}

INSTANTIATE_TEST_SUITE_P(Choices, ClubNegoMenu, testing::ValuesIn(kMenuCases),
                         [](const testing::TestParamInfo<MenuCase> &i) { return std::string(i.param.name); });

// The battle set-up outside a direct call recruits for the battle (117);
// in a call it decides, sends the regulation code and offers it.
TEST_F(ClubNegoTest, TheBattleSetUpDecidesByTheConnection) {
  wk_->seq = 84;
  wk_->connectKind = 1;
  gClub.menu = 91;
  Step();
  EXPECT_EQ(wk_->seq, 117u) << "recruiting at the PC";

  wk_->seq = 84;
  wk_->connectKind = 3;
  Step();
  EXPECT_EQ(wk_->seq, 91u);
  Step();
  EXPECT_EQ(gClub.loads.back(), 1) << "the chooser's own choices";
  EXPECT_EQ(wk_->voiceMismatchGame, 7u);
  EXPECT_EQ(wk_->seq, 129u);
  Step();
  ASSERT_EQ(wk_->seq, 130u);
  Frames(2);
  ASSERT_FALSE(gSent.empty());
  EXPECT_EQ(gSent.back(), (Bytes{0x34, 0x12, 0, 0})) << "the regulation command carries the code";
  Step();
  EXPECT_EQ(wk_->nextStateForBoth, 94u);
}

// The sub-menus change the own choices; a cancel keeps them.
TEST_F(ClubNegoTest, TheSubMenusSetTheOwnChoices) {
  param_.ownBattleMode = 2;
  param_.ownShooter = 1;
  wk_->seq = 86;
  gClub.menu = 3;
  Step();
  EXPECT_EQ(param_.ownBattleMode, 3u);
  EXPECT_EQ(wk_->battleMode, 3u);
  EXPECT_EQ(wk_->seq, 78u);
  wk_->seq = 86;
  gClub.menu = -2;
  Step();
  EXPECT_EQ(param_.ownBattleMode, 3u) << "cancel keeps the mode";
  wk_->seq = 90;
  gClub.menu = 1;
  Step();
  EXPECT_EQ(param_.ownShooter, 0u) << "choice 1 turns the shooter off";
  wk_->seq = 88;
  gClub.menu = 1;
  Step();
  EXPECT_EQ(param_.ownBattleRule, 1u);
  EXPECT_EQ(wk_->battleRule, 1u);
}

// The battle offer: the child is shown the offered rules; a party that fails
// the offered regulation is refused and shown its failed rules.
TEST_F(ClubNegoTest, AnOfferedRegulationIsCheckedAndRefused) {
  wk_->connectKind = 4;
  param_.offeredShooter = 1;
  wk_->battleMode = 1;
  wk_->battleRule = 1;
  gClub.passes = false;
  gClub.partyFails = 1;
  wk_->seq = 98;
  Step();
  EXPECT_EQ(gClub.loads.back(), 0) << "the offered code";
  EXPECT_TRUE(Printed(104));
  EXPECT_EQ(wk_->seq, 99u);
  Step();
  EXPECT_EQ(wk_->seq, 99u) << "waits for a key";
  QJL_HIDSetPressedKeys(GCTX_HIDGetInstance(), KEY_A, KEY_A);
  Step();
  EXPECT_EQ(wk_->seq, 119u);
  EXPECT_EQ(gClub.rulesForm, 2u);
  EXPECT_EQ(gClub.rulesBits, 0x5u);
  EXPECT_EQ(gClub.rulesShooter, 1u) << "the offer's shooter flag";
  Step();  // no battle box team: the waiting side of a call declines
  EXPECT_EQ(wk_->seq, 138u);
  EXPECT_EQ(wk_->nextStateForBoth, 144u);
  QJL_HIDSetPressedKeys(GCTX_HIDGetInstance(), 0, 0);
}

// The offer refused by the answer: a call declines, a recruit cancels.
TEST_F(ClubNegoTest, AnOfferDeclinedByTheAnswer) {
  gClub.yesNo = -2;
  for (u32 kind : {4u, 2u}) {
    wk_->connectKind = (u8)kind;
    wk_->seq = 97;
    Step();
    EXPECT_EQ(wk_->nextStateForBoth, kind == 4 ? 144u : 74u) << kind;
  }
  EXPECT_TRUE(Printed(74));
}

// Both choose and exchange their parties; the battle starts on the 122nd
// frame after its message with the battle's code.
TEST_F(ClubNegoTest, ThePartiesAreExchangedAndTheBattleStarts) {
  VoskParty team{};
  wk_->battleBoxParty = &team;
  wk_->battleMode = 2;
  wk_->battleRule = 1;
  wk_->seq = 100;
  Step();
  EXPECT_TRUE(Printed(113));
  Step();
  EXPECT_EQ(wk_->seq, 102u);
  Step();
  EXPECT_EQ(wk_->seq, 102u) << "the menu cannot be cancelled";
  gClub.partyMenu = -2;
  Step();
  EXPECT_EQ(wk_->seq, 102u);
  gClub.partyMenu = 1;
  gClub.boxFails = 2;
  Step();
  EXPECT_EQ(wk_->seq, 108u) << "a failing battle box team";
  gClub.boxFails = 0;
  gClub.partyMenu = 0;
  wk_->seq = 102;
  Step();
  ASSERT_EQ(wk_->seq, 103u);
  EXPECT_EQ(std::memcmp(&parties_[0], GameData_GetParty(gd_), VoskParty_GetSaveDataSize()), 0);
  for (int f = 0; f < 10 && wk_->seq == 103; f++) Step();
  ASSERT_EQ(wk_->seq, 152u);
  Step();
  ASSERT_EQ(wk_->seq, 104u);
  for (int f = 0; f < 10; f++) Step();
  EXPECT_EQ(wk_->seq, 104u) << "waits for the partner's party";
  ASSERT_FALSE(gParties.empty()) << "our party reached every machine";
  EXPECT_EQ(gParties.back().size(), VoskParty_GetSaveDataSize());
  EXPECT_EQ(std::memcmp(gParties.back().data(), &parties_[0], VoskParty_GetSaveDataSize()), 0);
  Step(PeerTiming(17));
  Step();
  ASSERT_EQ(wk_->seq, 105u);
  EXPECT_TRUE(Printed(145));
  int frames = 0;
  while (wk_->seq == 105 && frames < 500) Step(), frames++;
  EXPECT_EQ(frames, 122);
  EXPECT_EQ(Step(), 2);
  EXPECT_EQ(wk_->resultCode, (s32)WifiP2PMatch_GetBattleCode(2, 1));
  EXPECT_EQ(gClub.status, 4u);
  EXPECT_EQ(gClub.mode, (u32)wk_->resultCode);
}

// Without a battle box team the party goes out at once.
TEST_F(ClubNegoTest, WithoutABattleBoxTeamThePartyIsSentAtOnce) {
  wk_->seq = 100;
  Step();
  EXPECT_EQ(wk_->seq, 103u);
  EXPECT_FALSE(Printed(113));
}

// The recruited game starts by the own game mode.
TEST_F(ClubNegoTest, TheRecruitedGameStartsByTheGameMode) {
  const struct {
    u8 mode;
    int ret;
    s32 result;
    u32 seq;
  } cases[] = {{4, 7, 0, 16}, {5, 2, 5, 115}, {6, 2, 6, 115}, {9, 7, 0, 91}};
  for (const auto &c : cases) {
    own_.gameMode = c.mode;
    wk_->seq = 115;
    wk_->resultCode = 0;
    EXPECT_EQ(Step(), c.ret) << (int)c.mode;
    EXPECT_EQ(wk_->resultCode, c.result) << (int)c.mode;
    EXPECT_EQ(wk_->seq, c.seq) << (int)c.mode;
  }
  own_.gameMode = 9;
  gClub.passes = false;
  wk_->seq = 115;
  Step();
  EXPECT_EQ(wk_->seq, 116u) << "neither team passes";
}

// After a game the waiting side re-enters through the return timing and
// asks nothing; a no to playing again parts both.
TEST_F(ClubNegoTest, ReEntryAfterAGameAndParting) {
  wk_->pendingPartner = -1;  // the club starts afresh: only the partner number
  wk_->partnerNo = 3;
  // Entering again, the club's first state sent the return timing.
  NetHandle_SendTimingPair(NetHandle_GetOwn(), 24, kGroup);
  wk_->seq = 172;
  for (int f = 0; f < 10; f++) Step();
  EXPECT_EQ(wk_->seq, 172u) << "waits for the partner's return";
  for (int f = 0; f < 20 && wk_->seq == 172; f++) Step(PeerTiming(24));
  ASSERT_EQ(wk_->seq, 121u);
  Step(PeerTiming(24));
  EXPECT_EQ(wk_->seq, 73u) << "the parent waits for the child's answer";
  EXPECT_TRUE(Printed(76));
  ASSERT_TRUE(PartnerDecides(168));  // the child said no
  Step();
  EXPECT_EQ(gClub.status, 1u);
  wk_->connectKind = 3;
  Step();
  EXPECT_TRUE(Printed(125));
  EXPECT_EQ(wk_->seq, 142u);
  Step();
  EXPECT_EQ(wk_->seq, 145u);
}

// A declined question: the waiting side (parent) waits; the asked side
// holds its message 121 frames, then both go to play again.
TEST_F(ClubNegoTest, ADeclineLeadsToPlayAgain) {
  wk_->seq = 144;
  Step();
  EXPECT_TRUE(Printed(115));
  EXPECT_EQ(wk_->seq, 73u);
  ASSERT_TRUE(PartnerDecides(121));
  Step();
  EXPECT_EQ(wk_->seq, 73u);
  ASSERT_TRUE(PartnerDecides(68)) << "the child wants to play again";
  Step();
  EXPECT_EQ(wk_->seq, 69u) << "the parent chooses the game";
}

// The answering side: a trade needs two creatures; a video call needs the
// camera on the successor model; otherwise the game starts.
TEST_F(ClubNegoTest, TheAnswerStartsTheGameOrExplains) {
  gClub.yesNo = 0;
  wk_->requestedGame = 77;
  gClub.twoVoskel = false;
  wk_->seq = 80;
  Step();
  EXPECT_EQ(wk_->seq, 150u);
  EXPECT_TRUE(Printed(121));
  gClub.twoVoskel = true;
  wk_->seq = 80;
  Step();
  EXPECT_EQ(wk_->seq, 82u);
  Step();
  EXPECT_EQ(wk_->nextStateForBoth, 81u);
}

// Joining a friend: no friend selected, or one whose status changed since it
// was read, is not joined.
TEST_F(ClubNegoTest, JoiningAFriendWhoChangedFails) {
  wk_->partnerNo = 0;
  wk_->seq = 118;
  Step();
  EXPECT_TRUE(Printed(74));
  EXPECT_EQ(wk_->seq, 21u);

  WIFI_STATUS now{};
  now.status = 2;
  now.gameMode = 9;
  wk_->selectedStatus = now;
  now.gameMode = 10;  // recruiting for another battle now
  gClub.friendStatus = &now;
  gClub.connects = true;
  wk_->partnerNo = 5;
  wk_->seq = 118;
  Step();
  EXPECT_EQ(gClub.connectedTo, -2) << "no connection tried";
  EXPECT_TRUE(Printed(13));
  EXPECT_EQ(wk_->seq, 21u);

  now.gameMode = 9;
  wk_->seq = 118;
  Step();
  EXPECT_EQ(gClub.connectedTo, 4);
  EXPECT_EQ(wk_->seq, 37u);
  EXPECT_EQ(wk_->connectTimer, 3600);
  EXPECT_EQ(gClub.status, 3u);
  EXPECT_EQ(gClub.mode, 9u);
}

// Differing voice settings: yes sends the changed voice flag alone (4
// bytes, no regulation code) and sets the own uses-voice-chat bit.
TEST_F(ClubNegoTest, ADifferingVoiceSettingIsSentWithoutARegulation) {
  param_.voiceSetting = 0;
  own_.gameMode = 3;
  wk_->voiceMismatchGame = 6;
  wk_->seq = 128;
  Step();
  EXPECT_EQ(wk_->seq, 129u);
  EXPECT_EQ(own_.flags & 0x10, 0x10);
  Frames(2);
  ASSERT_FALSE(gSent.empty());
  EXPECT_EQ(gSent.back(), (Bytes{3, 0, 1, 0}));
  Step();
  EXPECT_EQ(wk_->nextStateForBoth, 77u) << "a trade goes on to the trade question";
}

// ---------------------------------------------------------------- the child's side

inline s32 ChildNetId() { return 1; }

// The same machine as the child (net id 1) for the states that only print
// and move on that side: each runs without a frame of the layer.
class ClubNegoChild : public ClubNegoTest {
 protected:
  void SetUp() override {
    ClubNegoTest::SetUp();
    netloop::gDevice.GetNetId = ChildNetId;
    ASSERT_FALSE(QJL_NetIsParent());
  }
  void TearDown() override {
    netloop::gDevice.GetNetId = netloop::NetId;
    ClubNegoTest::TearDown();
  }
  void Run1() { kStates.at(wk_->seq)(wk_, 7); }
};

// The called side is asked whether to play and says no: both go to 74.
TEST_F(ClubNegoChild, TheCalledSideIsAskedAndDeclines) {
  wk_->seq = 65;
  Run1();
  EXPECT_EQ(wk_->connectKind, 3u);
  EXPECT_TRUE(Printed(95));
  ASSERT_EQ(wk_->seq, 66u);
  Run1();
  ASSERT_EQ(wk_->seq, 67u);
  Run1();
  EXPECT_EQ(wk_->seq, 67u) << "the dialog is open";
  gClub.yesNo = -2;
  Run1();
  EXPECT_EQ(wk_->seq, 138u);
  EXPECT_EQ(wk_->nextStateForBoth, 74u);
}

struct ChildCase {
  const char *name;
  u32 from, to, message;
};
const ChildCase kChildCases[] = {
    {"WaitsForTheGameChoice", 68, 73, 76}, {"AskedForVoiceChat", 75, 79, 77}, {"AskedForAVideoCall", 76, 79, 78},
    {"AskedForATrade", 77, 79, 79},        {"AskedToPlayAgain", 110, 111, 119}, {"AskedAfterAGame", 121, 170, 119},
    {"Declined", 144, 143, 114},
};
class ClubNegoChildStates : public ClubNegoChild, public testing::WithParamInterface<ChildCase> {};

TEST_P(ClubNegoChildStates, TheChildPrintsAndMovesOn) {
  const ChildCase &c = GetParam();
  wk_->seq = c.from;
  Run1();
  EXPECT_EQ(wk_->seq, c.to);
  ASSERT_FALSE(gClub.printed.empty());
  EXPECT_EQ(gClub.printed.back(), c.message);
}

INSTANTIATE_TEST_SUITE_P(States, ClubNegoChildStates, testing::ValuesIn(kChildCases),
                         [](const testing::TestParamInfo<ChildCase> &i) { return std::string(i.param.name); });

// The child is shown the offer: the offered regulation and shooter flag, and
// the message of the offered battle kind.
TEST_F(ClubNegoChild, TheOfferIsShownWithTheOfferedRules) {
  wk_->battleMode = 3;
  wk_->battleRule = 1;
  param_.offeredShooter = 1;
  param_.ownShooter = 0;
  wk_->seq = 94;
  Run1();
  EXPECT_EQ(wk_->seq, 122u);
  EXPECT_EQ(gClub.loads.back(), 0);
  EXPECT_EQ(gClub.rulesForm, 1u);
  EXPECT_EQ(gClub.rulesShooter, 1u);
  EXPECT_EQ(gClub.printed.back(), 105u + 3 + 4);
}

// Declined, the child holds its message 121 frames before both go on.
TEST_F(ClubNegoChild, TheDeclinedChildWaits121Frames) {
  wk_->seq = 144;
  Run1();
  int frames = 0;
  while (wk_->seq == 143 && frames < 500) Run1(), frames++;
  EXPECT_EQ(frames, 121);
  EXPECT_EQ(wk_->seq, 138u);
  EXPECT_EQ(wk_->nextStateForBoth, 121u);
}

}  // namespace club_nego_test
