// One side of the link battle team selection's pair over the host's
// wireless manager: each side runs the selection process with the party
// list standing in by the picks it leaves, sends its team and meets the
// other at the selection's timing; then each tells both machines' teams.
#include <chrono>
#include <cstring>
#include <string>

#include "sim7/wmsp.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "net_pair_side.h"
#include "net_test_table.h"
#include "real_radio.h"
#include "m2/battle_select.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/regulation.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/wih.h"

namespace battle_select_pair_test {

using namespace QZ_NS;
using namespace m2pair;
using m2test::M2Test;

// Plays one machine of a two-machine link, the role deciding whether it serves or connects. SetUp
// brings up the radio, then Run goes through connection, negotiation, selection and shutdown,
// waiting at each stage in Until, which keeps the network stepping through Frame. The two sides
// meet only over the link, so the result is reported as text through Say, and both sides' lines
// must agree on the teams.
constexpr int kSelectPairWaitMs = 30000;
constexpr HeapID kSelectPairNetHeap = 90;

// The list leaves the side's picks: the parent its second and first
// creatures, the child its third.
int SelectPairListEnds(QJL_Proc *, int *, void *, void *) { return 1; }
// Picks count from 1 and zeros fill the rest, so the parent's 2, 1 means species 11 then 10, and
// the child's 3 means species 22. Result 0 reports a finished choice.
int SelectPairListPicks(QJL_Proc *, int *, void *param, void *) {
  VoskListParam *l = (VoskListParam *)param;
  const u8 parent[6] = {2, 1, 0, 0, 0, 0}, child[6] = {3, 0, 0, 0, 0, 0};
  std::memcpy(l->entryOrder, IsParent() ? parent : child, sizeof l->entryOrder);
  l->result = 0;
  return 1;
}

// Joins the species in party order, as in 11,10, since the order chosen is part of what is
// checked. An empty party gives none.
std::string SelectPairSpecies(VoskParty *p) {
  std::string s;
  for (u32 i = 0; i < VoskParty_GetVskCount(p); i++)
    s += (i ? "," : "") + std::to_string(VoskParty_GetParam(VoskParty_GetVsk(p, i), 5, nullptr));
  return s.empty() ? "none" : s;
}

class BattleSelectPair : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    // The skip returns from SetUp at once, so without a role no link is started and the test body
    // does not run.
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    StartWithCreatureData();
    gd_ = StartGameData();
    initTableArea(0);
    m2test::QuietInput();
    sWork = &frame_;
    // Fixed but different seeds give each machine its own repeatable sequence.
    MATH_InitRand32(&frame_.lc, IsParent() ? 1 : 2);
    QJL_NetErrInit(1);
    // A size of 0 means that the heap does not exist yet.
    if (QJL_HeapGetSize(BATTLE_SELECT_HEAP) == 0) QJL_HeapCreateChild(1, BATTLE_SELECT_HEAP, 0x20000);
    m2kit::gNetTestTable = {};
    m2test::gRealRadio = true;
    BringUpLink();
    if (!IsParent()) AwaitOtherSide(kSelectPairWaitMs);
  }
  static void Frame() {
    NetDefine_Update();
    QJL_NetErrUpdate();
    SIM_WmStep();
    FrameWait();
  }
  // The condition is tested before each frame and may do work of its own: Run uses it to resend
  // the negotiation and to step the selection. The limit is real time, not a number of frames.
  template <class F> static void Until(const char *what, F done) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kSelectPairWaitMs))
        Fail(std::string("no ") + what + " within " + std::to_string(kSelectPairWaitMs) + " ms");
      Frame();
    }
  }
  void Run();
  GameData *gd_ = nullptr;
  QJL_FrameWork frame_{};
};

void BattleSelectPair::Run() {
  QJL_NetInitData init = m2kit::NetTestInit(kSelectPairNetHeap, 192);
  if (QJL_NetInit(&init, nullptr, nullptr) == 0 && !QJL_NetGetSys()) Fail("the layer does not start");
  Until("idle helper", [] { return WH_GetSystemState() == WH_SYSSTATE_IDLE; });
  if (IsParent()) {
    QJL_NetStartServer();
    Until("child", [] { return NetSystem_GetChildBits() != 0; });
  } else {
    QJL_NetStartAsParent(kMac[0]);
    // The id matters as much as the connection, because it picks the partner's party below.
    Until("connection", [] { return WH_GetSystemState() == WH_SYSSTATE_CONNECTED && NetSystem_GetNetId() == 1; });
  }
  Until("negotiation", [] {
    NetHandle_SendNegotiation();
    return QJL_NetGetNegotiatedCount() == 2;
  });
  Say("linked as machine " + std::to_string(NetSystem_GetNetId()));

  // Each side's own party: species 10-13 on the parent, 20-23 on the child.
  VoskParty *own = VoskParty_Create(0), *out = VoskParty_Create(0), *parties[2];
  VoskParty_InitCore(own, PARTY_SLOTS);
  VoskParty_InitCore(out, PARTY_SLOTS);
  for (u16 i = 0; i < 4; i++) {
    PartyVsk c;
    VoskParty_CreateVsk(&c, (u16)((IsParent() ? 10 : 20) + i), 10, 1, 0, 0x400 + i);
    VoskParty_AddVsk(own, &c);
  }
  for (VoskParty *&p : parties) {
    p = VoskParty_Create(0);
    VoskParty_InitCore(p, PARTY_SLOTS);
  }
  BattleSelectParam param{};
  param.regulation = Regulation_Create(0);
  param.own = own;
  // Machine 0 gets parties[1] and machine 1 gets parties[0], the same object that parties lists
  // below, so a team received there is also the partner's.
  param.partnerParty = parties[1 - NetSystem_GetNetId()];
  param.gameData = gd_;
  param.battleParty = out;
  param.parties[0] = parties[0];
  param.parties[1] = parties[1];
  // A value that stands out in the report if the selection never sets its result.
  param.result = 77;

  VOSKLIST_PROC_FUNCTIONS = {SelectPairListEnds, SelectPairListPicks, SelectPairListEnds};
  QJL_ProcMgr *procs = QJL_ProcMgrCreate(0);
  QJL_ProcMgrQueueProc(procs, -1, &BATTLE_SELECT_PROC_FUNCTIONS, &param);
  Until("the selection's end", [&] { return QJL_ProcMgrUpdate(procs) == 0; });
  QJL_ProcMgrFree(procs);
  Say("ended the selection with " + std::to_string(param.result) + ", its team " + SelectPairSpecies(out) +
      ", machine 0's " + SelectPairSpecies(parties[0]) + ", machine 1's " + SelectPairSpecies(parties[1]));

  // The exit takes further frames to complete, so the layer is stepped until it reports its end.
  QJL_NetExit(nullptr);
  Until("end", [] { return QJL_NetIsEnded(); });
  Done();
}

// The DISABLED_ prefix keeps both sides out of an ordinary run; each must be asked for explicitly,
// with its role set.
TEST_F(BattleSelectPair, DISABLED_Parent) { Run(); }
TEST_F(BattleSelectPair, DISABLED_Child) { Run(); }

} // namespace battle_select_pair_test
