// The online sync settings process: login, sync and logout as child
// processes over a game data of its own, ended by a system reset.
#include <cstring>

#include "base/machine_mem.h"
#include "host/host_services.h"

#include "m1/game_sync_settings.h"

#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/heap.h"
#include "m1/qjl_net.h"
#include "m1/services.h"
#include "m1/somnar_world.h"

namespace QZ_NS {

// Drives an online settings session through a small state machine in which GameSyncSettings_Main
// queues login, sync and logout as child processes. Their arguments sit in the shared work, and
// the children get the addresses of loginResult, done and noLogout there to report back through. A
// finished sync ends the process. An unfinished one goes to logout, or back to login with retry
// set when the network is down or noLogout is set. Main returns 1 only once no step is left.
enum : u32 { STEP_LOGIN = 0, STEP_SYNC = 1, STEP_SYNC_DONE = 2, STEP_LOGOUT = 3, STEP_END = 4 };

QZ_MACHDATA PROC_FUNCTIONS GAME_SYNC_SETTINGS_PROC_FUNCTIONS = {GameSyncSettings_Init, GameSyncSettings_Main,
                                                                freeMemResetSystem};

int GameSyncSettings_Init(QJL_Proc *proc, int *, void *, void *) {
  QJL_HeapCreateChild(1, GAME_SYNC_HEAP, GAME_SYNC_HEAP_SIZE);
  auto *w = (GameSyncSettingsWork *)QJL_ProcInitSubsystem(proc, GAME_SYNC_WORK_SIZE, GAME_SYNC_HEAP);
  std::memset(w, 0, GAME_SYNC_WORK_SIZE);
  w->heapId = GAME_SYNC_HEAP;
  w->gameData = GameData_Create(GAME_SYNC_HEAP);
  // With the account id already shown the login is skipped and the sync
  // counts as done.
  if (SomnarWorldSave_GetIDShown(getSomnarWorldStuffAddress(GameData_GetSaveControl(w->gameData)))) {
    w->step = STEP_SYNC;
    w->done = 1;
  }
  return 1;
}

int GameSyncSettings_Main(QJL_Proc *, int *, void *, void *work) {
  auto *w = (GameSyncSettingsWork *)work;
  switch (w->step) {
  case STEP_LOGIN:
    // The right-hand side is built before the assignment, so the retry value set by STEP_LOGOUT
    // survives the rewrite of the other fields.
    w->login = {w->gameData, 0, 1, 50, &w->loginResult, w->login.retry};
    GCTX_ProcMgrQueueProc(GAME_SYNC_LOGIN_OVERLAY, &WIFILOGIN_PROC_FUNCTIONS, &w->login);
    w->step = STEP_SYNC;
    return 0;
  case STEP_SYNC:
    if (w->loginResult == GAME_SYNC_LOGIN_CANCELLED) {
      w->step = STEP_END;
      return 0;
    }
    w->sync = {w->gameData, w->heapId, &w->done, &w->noLogout};
    GCTX_ProcMgrQueueProc(GAME_SYNC_OVERLAY, &GAMESYNC_PROC_FUNCTIONS, &w->sync);
    w->step = STEP_SYNC_DONE;
    return 0;
  case STEP_SYNC_DONE:
    if (w->done == 1) {
      w->step = STEP_END;
      return 0;
    }
    QJL_NetErrShow(0);
    w->step = STEP_LOGOUT;
    return 0;
  case STEP_LOGOUT:
    if (QJL_NetIsInitialized() && !w->noLogout) {
      w->logout = {w->gameData, 0, 1};
      GCTX_ProcMgrQueueProc(GAME_SYNC_LOGIN_OVERLAY, &WIFILOGOUT_PROC_FUNCTIONS, &w->logout);
      w->step = STEP_END;
    } else {
      w->login.retry = 1;
      w->step = STEP_LOGIN;
    }
    return 0;
  default:
    return 1;
  }
}

// The game data is freed first, while the work that points to it still exists. The heap goes last
// because it holds both.
int freeMemResetSystem(QJL_Proc *proc, int *, void *, void *work) {
  GameData_Free(((GameSyncSettingsWork *)work)->gameData);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(GAME_SYNC_HEAP);
  PORT_ResetSystem(0, "freeMemResetSystem");
}

} // namespace QZ_NS
