// The infrared battle match process, run by the process manager: the
// matching screen's step runs each frame until it clears its slot; a
// network error ends the match at once with its result and error flag and
// both screens covered; the end frees everything, heap 31 with it.
#include "gx/gx_disp.h"

#include "m2_test.h"
#include "m2/event_irc.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/net_layer.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/irc_battle_match.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/wipe.h"

namespace irc_battle_match_test {

using namespace QZ_NS;
using m2test::M2Test;

int gStepFrames;
int gStepEndsAfter;  // 0: never
void CountingStep(IrcBattleMatchWork *w) {
  if (++gStepFrames == gStepEndsAfter) w->step = nullptr;
}

class IrcBattleMatch : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();  // the frame's V-blank tasks the screen's fades run on
    QJLAppInit();
    QJL_NetErrInit(1);
    mgr_ = QJL_ProcMgrCreate(0);
    gStepFrames = 0;
    gStepEndsAfter = 0;
    call_.mode = IRC_MODE_SINGLE;
    call_.error = 5;  // left from an earlier match
  }
  // Starts the process and runs its start; the screen's step (if any) then
  // goes into the work, as the screen's own start would put it.
  IrcBattleMatchWork *Start(IrcBattleMatchStep step) {
    freeBefore_ = QJL_HeapGetFreeSize(1);
    QJL_ProcMgrQueueProc(mgr_, -1, &IRCBATTLEMATCH_PROC_FUNCTIONS, &call_);
    QJL_ProcMgrUpdate(mgr_);
    EXPECT_NE(QJL_HeapGetBase(IRC_MATCH_HEAP), nullptr);
    IrcBattleMatchWork *w = (IrcBattleMatchWork *)mgr_->current->work;
    EXPECT_EQ(w->heapId, IRC_MATCH_HEAP);
    EXPECT_EQ(call_.error, 0) << "cleared at start";
    w->step = step;
    return w;
  }
  // Frames until the process has ended, at most `max`.
  int RunToEnd(int max = 100) {
    for (int n = 1; n <= max; n++) {
      QJL_WipeForceEnd();  // the screen's fades, as the game's frame would finish them
      QJL_ProcMgrUpdate(mgr_);
      if (!mgr_->current) return n;
    }
    return -1;
  }
  void ExpectFreed() {
    EXPECT_EQ(QJL_HeapGetBase(IRC_MATCH_HEAP), nullptr);
    EXPECT_EQ(QJL_HeapGetFreeSize(1), freeBefore_);
  }
  QJL_ProcMgr *mgr_ = nullptr;
  IrcMatchCall call_{};
  u32 freeBefore_ = 0;
};

TEST_F(IrcBattleMatch, TheStepRunsEachFrameUntilItClearsItsSlot) {
  gStepEndsAfter = 5;
  IrcBattleMatchWork *w = Start(CountingStep);
  EXPECT_EQ(w->mode, IRC_MODE_SINGLE) << "the mode as the caller gave it";
  for (int i = 0; i < 4; i++) QJL_ProcMgrUpdate(mgr_);
  EXPECT_EQ(w->scroll, -4) << "background 4's counter falls by one a frame";
  EXPECT_EQ(RunToEnd(), 2) << "the fifth frame ends the step, the next the process";
  EXPECT_EQ(gStepFrames, 5);
  EXPECT_EQ(call_.error, 0);
  ExpectFreed();
}

TEST_F(IrcBattleMatch, WithoutAStepTheMatchEndsOnItsFirstFrame) {
  Start(nullptr);
  EXPECT_EQ(RunToEnd(), 2);
  EXPECT_EQ(call_.mode, IRC_MODE_SINGLE) << "the mode as the caller gave it";
  ExpectFreed();
}

TEST_F(IrcBattleMatch, ANetworkErrorEndsTheMatchAtOnceWithItsResult) {
  // A local wireless link is up, so the error has a kind and a result.
  QJL_OvlManagerInit(0, 20, 4, 4);
  initTableArea(0);
  QJL_HIDInit(0, 0);
  QJL_NetInitData init;
  init.baseHeap = 1;
  init.netHeap = 90;
  init.maxConnect = 2;
  init.maxSendSize = 192;
  init.kind = NET_KIND_WIRELESS;
  init.gameCommandBase = 50;
  QJL_NetInit(&init, nullptr, nullptr);
  ASSERT_NE(QJL_NetGetSys(), nullptr);
  Start(CountingStep);
  for (int i = 0; i < 3; i++) QJL_ProcMgrUpdate(mgr_);
  ASSERT_NE(mgr_->current, nullptr);
  QJL_NetErrRecord();
  ASSERT_NE(QJL_NetErrCheck(), 0u);
  EXPECT_EQ(RunToEnd(), 2);
  EXPECT_EQ(gStepFrames, 4) << "the step of that frame still ran";
  EXPECT_EQ(call_.mode, IRC_MATCH_RESULT_ERROR);
  EXPECT_EQ(call_.error, 1);
  EXPECT_EQ(GX_GetMasterBrightness(), -16);
  EXPECT_EQ(GXS_GetMasterBrightness(), -16);
  EXPECT_EQ(QJL_HeapGetBase(IRC_MATCH_HEAP), nullptr);
  QJL_NetExit(nullptr);
  for (u32 f = 0; f < 8 && !QJL_NetIsEnded(); f++) QJL_NetMainWhileWaiting();
}

} // namespace irc_battle_match_test
