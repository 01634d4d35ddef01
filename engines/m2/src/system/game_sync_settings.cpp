// The game sync settings process.
#include "base/machine_mem.h"
#include "host/host_services.h"

#include "m2/game_sync_settings.h"

#include <cstring>

#include "m2/app_params.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/services.h"
#include "m2/somnar_world.h"

namespace QZ_NS {

// Walks a login, account and logout sequence by queueing one process at a time and moving w->state
// on with each call of Main, until the end state returns 1. Init builds its own heap, game data
// and the parameter blocks, which live in the work so that the queued processes can reach them.
// The final callback frees these and resets the system.
enum : u32 {
  STATE_LOGIN = 0,
  STATE_ACCOUNT = 1,
  STATE_ACCOUNT_DONE = 2,
  STATE_LOGOUT = 3,
  STATE_END = 4,
  LOGIN_FAILED = 1,
};

QZ_MACHDATA PROC_FUNCTIONS GAME_SYNC_SETTINGS_PROC_FUNCTIONS = {GameSyncSettings_Init, GameSyncSettings_Main,
                                                          freeMemResetSystem};

int GameSyncSettings_Init(QJL_Proc *proc, int *, void *, void *) {
  QJL_HeapCreateChild(1, GAME_SYNC_HEAP, GAME_SYNC_HEAP_SIZE);
  auto *w = (GameSyncSettingsWork *)QJL_ProcInitSubsystem(proc, GAME_SYNC_WORK_SIZE, GAME_SYNC_HEAP);
  std::memset(w, 0, GAME_SYNC_WORK_SIZE);
  w->heapId = GAME_SYNC_HEAP;
  w->gameData = GameData_Create(GAME_SYNC_HEAP);
  w->idShown = SomnarWorldSave_GetIDShown((SomnarWorldSave *)GameData_GetSomnarWorldSave(w->gameData)) == 1;
  // An ID already shown starts at the account step and ends right after it, without login or
  // logout.
  w->state = w->idShown ? STATE_ACCOUNT : STATE_LOGIN;
  w->login = {w->gameData, 0, 1, 50, 0, w->serviceToken, 0, 0, 0, nullptr, nullptr};
  // Login and account are handed the same serviceToken buffer, so it has to stay in place between
  // the two.
  w->account = {w->gameData, (ServiceTokenResult *)w->serviceToken, (u16)w->heapId, w->idShown, 0};
  w->logout = {w->gameData, 0, 1, 0, 0};
  return 1;
}

int GameSyncSettings_Main(QJL_Proc *, int *, void *, void *work) {
  auto *w = (GameSyncSettingsWork *)work;
  switch (w->state) {
    case STATE_LOGIN:
      GCTX_ProcMgrQueueProc(WIFI_LOGIN_OVL, &WIFILOGIN_PROC_FUNCTIONS, &w->login);
      w->state = STATE_ACCOUNT;
      return 0;
    case STATE_ACCOUNT:
      if (w->login.result == LOGIN_FAILED) {
        w->state = STATE_END;
        return 0;
      }
      GCTX_ProcMgrQueueProc(VSW_ACC_OVL, &VSWACC_PROC_FUNCTIONS, &w->account);
      w->state = STATE_ACCOUNT_DONE;
      return 0;
    case STATE_ACCOUNT_DONE:
      if (w->idShown == 1) {
        w->state = STATE_END;
        return 0;
      }
      QJL_NetErrShow(0);
      w->state = STATE_LOGOUT;
      return 0;
    case STATE_LOGOUT:
      if (QJL_NetIsInitialized() && w->account.result != 1) {
        GCTX_ProcMgrQueueProc(WIFI_LOGOUT_OVL, &WIFILOGOUT_PROC_FUNCTIONS, &w->logout);
        w->state = STATE_END;
      } else {
        // Without an initialized network, or with account result 1, the sequence starts over. It
        // ends through a failed login or a queued logout.
        w->retry = 1;
        w->state = STATE_LOGIN;
      }
      return 0;
    default:
      return 1;
  }
}

int freeMemResetSystem(QJL_Proc *proc, int *, void *, void *work) {
  // Freed first, as its pointer lies in the work, which goes with the release and the heap.
  GameData_Free(((GameSyncSettingsWork *)work)->gameData);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(GAME_SYNC_HEAP);
  PORT_ResetSystem(0, "freeMemResetSystem");
}

} // namespace QZ_NS
