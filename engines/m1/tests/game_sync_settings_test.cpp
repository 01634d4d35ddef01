// The online sync settings the start menu starts instead of a game: over a
// game data of its own on heap 103 it logs in, syncs and ends with a reset;
// a sync that did not complete shows the error and goes back to the login
// when the network is down; a cancelled login ends at once.
#include "m1_test.h"
#include "m1/game_sync_settings.h"
#include "m1/proc.h"

using namespace QZ_NS;

namespace m1_game_sync_settings_test {

// The start menu as it will end: the player chose the sync settings.
int MenuMain(QJL_Proc *, int *, void *, void *) {
  GCTX_ProcMgrQueueProc(-1, &GAME_SYNC_SETTINGS_PROC_FUNCTIONS, nullptr);
  return 1;
}
int MenuStep(QJL_Proc *, int *, void *, void *) { return 1; }
QZ_MACHDATA PROC_FUNCTIONS kMenu = {MenuStep, MenuMain, MenuStep};

class GameSync : public m1test::M1Test {
 protected:
  GameSyncSettingsWork *Start() {
    proc_ = QJL_Proc{};
    proc_.ovl = -1;
    int seq = 0;
    EXPECT_EQ(GameSyncSettings_Init(&proc_, &seq, nullptr, nullptr), 1);
    return (GameSyncSettingsWork *)proc_.work;
  }
  int Step() {
    int seq = 0;
    return GameSyncSettings_Main(&proc_, &seq, nullptr, proc_.work);
  }
  std::string End() {
    int seq = 0;
    try {
      freeMemResetSystem(&proc_, &seq, nullptr, proc_.work);
    } catch (const qztest::Terminated &) {
      return m1test::ResetCaught::Seen();
    }
    return "";
  }
  m1test::ResetCaught reset_;
  QJL_Proc proc_{};
};

TEST_F(GameSync, FromTheStartMenuItLogsInSyncsAndResetsWithItsHeapGone) {
  m1test::ResetCaught::Seen().clear();
  StartUp();
  GCTX_ProcMgrQueueProc(-1, &kMenu, nullptr);
  std::string reset;
  for (int pass = 1; pass <= 200 && reset.empty(); pass++) {
    try {
      QJLAppMainLoopPass();
    } catch (const qztest::Terminated &) {
      reset = m1test::ResetCaught::Seen();
    }
  }
  EXPECT_EQ(reset, "0 freeMemResetSystem");
  EXPECT_EQ(QJL_HeapGetSize(GAME_SYNC_HEAP), 0u) << "heap 103 deleted";
}

TEST_F(GameSync, TheStepsPassTheirParametersAndAnUnfinishedSyncRetriesOffline) {
  StartUp();
  GameSyncSettingsWork *w = Start();
  EXPECT_EQ(w->heapId, 103u);
  EXPECT_GE(QJL_HeapGetSize(GAME_SYNC_HEAP), 491520u - 64) << "heap 103 made";
  EXPECT_EQ(w->step, 0u) << "the account id was not shown: the login first";
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(w->login.mode, 0u);
  EXPECT_EQ(w->login.one, 1u);
  EXPECT_EQ(w->login.fifty, 50u);
  EXPECT_EQ(w->login.result, &w->loginResult);
  EXPECT_EQ(Step(), 0) << "a login result of 0 is not a cancel: the sync";
  EXPECT_EQ(w->step, 2u);
  EXPECT_EQ(w->sync.heapId, 103u);
  EXPECT_EQ(w->sync.done, &w->done);
  EXPECT_EQ(Step(), 0) << "not done: the error";
  EXPECT_EQ(w->step, 3u);
  EXPECT_EQ(Step(), 0) << "the network is down: back to the login";
  EXPECT_EQ(w->step, 0u);
  EXPECT_EQ(w->login.retry, 1u);
  Step();
  EXPECT_EQ(w->login.retry, 1u) << "the retry flag reaches the login";
  EXPECT_EQ(End(), "0 freeMemResetSystem");
  EXPECT_EQ(QJL_HeapGetSize(GAME_SYNC_HEAP), 0u);
}

TEST_F(GameSync, ACancelledLoginEndsWithoutTheSync) {
  StartUp();
  GameSyncSettingsWork *w = Start();
  Step();
  w->loginResult = GAME_SYNC_LOGIN_CANCELLED;
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(w->step, 4u);
  EXPECT_EQ(w->sync.gameData, nullptr) << "the sync never queued";
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(End(), "0 freeMemResetSystem");
}

} // namespace m1_game_sync_settings_test
