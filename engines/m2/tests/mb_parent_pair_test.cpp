// One side of the download-play pair: the parent runs the migration park's
// download-play application as the field starts it, and offers the kit's
// child program; the child is a second handheld's download play, which
// finds the offer, joins, takes the program, checks it byte for byte
// against the kit's file and boots it on the parent's order. The parent's
// application sees it boot and goes on to wait for the booted program's
// link; the child program is no part of this game, so none comes, and the
// application gives up at its connection limit with outcome 3.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "m2_test.h"
#include "mb/tests/mb_fixture.h"
#include "mb/tests/mb_peer.h"
#include "net_pair_frame.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "sim7/wmsp.h"
#include "wm_radio.h"
#include "m2/game_data.h"
#include "m2/mb_parent.h"
#include "m2/net_layer.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/trainer_card.h"
#include "m2/wih.h"
#include "m2/wipe.h"

namespace mb_parent_pair_test {

using namespace QZ_NS;
using namespace m2pair;
using m2test::M2Test;

constexpr int kWaitMs = 20000;

void Frame() { NetFrame(); }

class MbParentPair : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    StartWithCreatureData();
    UseBagScreens();
    for (const char *a : {"a/1/9/5", "a/1/3/9", "a/0/2/2", "dl/mbchild.bin", "dl/mbicon.nbfc", "dl/mbicon.nbfp"})
      UseKitArchive(a);
    MbFillRomTables();
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_HIDInit(0, 0);
    net_wireless_test::gRadio = {};
    mainBackupSystemInit(0, nullptr, nullptr);
    save_ = SaveControl_Create(0);
    gd_ = GameData_Create(0);
    QJL_NetErrInit(1);
    m2test::gRealRadio = true;
    BringUpLink();
    if (!IsParent()) AwaitOtherSide(20000);
  }
  GameData *gd_ = nullptr;
  SaveControl *save_ = nullptr;
};

TEST_F(MbParentPair, DISABLED_Parent) {
  TrainerGameInfo *info = getTrainerGameInfoAddress(save_);
  MBParentParam p{0, gd_};
  QJL_ProcMgr *mgr = CreateGameProcManager(0);
  QueueGameProc(mgr, -1, &MB_PARENT_PROC_FUNCTIONS, &p);
  const MBParentWork *w = nullptr;
  bool booted = false, waiting = false;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kWaitMs))
      Fail("the application did not end, in state " + std::to_string(w ? w->mainState : 99) + " step " +
           std::to_string(w ? w->distStep : 99) + " multiboot " + std::to_string(MBP_GetState()) + " wireless " +
           std::to_string(WH_GetSystemState()));
    const bool running = QJL_ProcMgrUpdate(mgr) != 0;
    QJL_WipeMain();
    if (!running) break;
    w = mgr->current ? (const MBParentWork *)mgr->current->work : nullptr;
    if (w && !booted && w->distributed) {
      booted = true;
      Say("offered the program and saw the child boot it");
    }
    if (w && booted && !waiting && w->mainState == 11) {
      waiting = true;
      Say("waits for the booted program's link");
    }
    Frame();
  }
  FreeGameProcManager(mgr);
  if (!booted || !waiting) Fail("the application ended before the child booted");
  const u32 outcome = TrainerGameInfo_GetVidArozResult(info);
  if (outcome != MB_OUTCOME_ERROR) Fail("the application ended with outcome " + std::to_string(outcome));
  Say("gave up on the link with outcome 3");
  Done();
}

TEST_F(MbParentPair, DISABLED_Child) {
  mbpeer::gIdle = [] { Frame(); };
  const std::string program = m2test::Kit("/game/KXCO/dl/mbchild.bin");
  if (mbpeer::RunChild(program.c_str(), kWaitMs, MBP_GGID) != 0) Fail("the download did not finish");
  Say("took the program, checked it and boots it");
  Done();
}

} // namespace mb_parent_pair_test
