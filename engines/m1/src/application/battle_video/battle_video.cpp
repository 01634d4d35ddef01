// The battle video frame.
#include "m1/battle_video.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "m1/game_services.h"
#include "m1/game_sync_settings.h"
#include "m1/heap.h"
#include "m1/offline.h"

namespace QZ_NS {

// Takes the player through a login, the recorder and a logout, each run as an inner process. A
// queue step clears the shared area, fills in that process's parameters and queues it; the wait
// step after it holds until the manager has no current process. A login that sets leave goes
// straight to the end, while a recorder that could not connect sends the steps back to the login
// with retry set. The busy flag is set after a login that did not set leave and cleared when the
// logout is queued.
enum : u32 {
  STEP_START = 0,
  STEP_LOGIN = 1,
  STEP_WAIT_LOGIN = 2,
  STEP_RECORDER = 3,
  STEP_WAIT_RECORDER = 4,
  STEP_LOGOUT = 5,
  STEP_WAIT_LOGOUT = 6,
  STEP_END = 7,
  RECORDER_AREA = 32,
  LOGOUT_AREA = 40,
};

QZ_MACHDATA PROC_FUNCTIONS BATTLE_VIDEO_PROC_FUNCTIONS = {BattleVideo_Init, BattleVideo_Main, BattleVideo_Exit};
QZ_MACHDATA static PROC_FUNCTIONS sRecorder = {BrMain_ProcInit, BrMain_ProcMain, BrMain_ProcExit};

// The three parameter blocks take turns in the one area. The recorder and logout steps clear only
// their own 32 and 40 bytes of it, so a block larger than that would start with stale bytes from
// the one before.
static_assert(sizeof(GameSyncLoginParam) <= sizeof(BattleVideoWork::area));
static_assert(sizeof(BrMainParam) <= RECORDER_AREA);
static_assert(sizeof(GameSyncLogoutParam) <= LOGOUT_AREA);

int BattleVideo_Init(QJL_Proc *proc, int *, void *param, void *) {
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  G2_BlendNone();
  G2S_BlendNone();
  QJL_HeapCreateChild(1, BATTLE_VIDEO_HEAP, BATTLE_VIDEO_HEAP_SIZE);
  auto *w = (BattleVideoWork *)QJL_ProcInitSubsystem(proc, sizeof(BattleVideoWork), BATTLE_VIDEO_HEAP);
  std::memset(w, 0, sizeof *w);
  w->param = (BattleVideoParam *)param;
  w->inner = CreateGameProcManager(BATTLE_VIDEO_HEAP);
  return 1;
}

int BattleVideo_Main(QJL_Proc *, int *, void *, void *work) {
  auto *w = (BattleVideoWork *)work;
  const int inner = QJL_ProcMgrUpdate(w->inner);
  // A network error waits until no inner process runs.
  if (inner == 0 || inner == 2) QJL_NetErrShow(0);
  // Taken after the manager's update. A wait step runs a frame after its queue step, so the queued
  // process has had an update before this is tested.
  const bool idle = w->inner->current == nullptr;
  GameData *gd = w->param->gameData;
  switch (w->step) {
  case STEP_START:
    w->step = STEP_LOGIN;
    break;
  case STEP_LOGIN: {
    std::memset(w->area, 0, sizeof w->area);
    auto *login = (GameSyncLoginParam *)w->area;
    *login = {gd, 0, 1, BATTLE_VIDEO_LOGIN_MODE, &w->leave, w->retry};
    QueueGameProc(w->inner, BATTLE_VIDEO_LOGIN_OVERLAY, &WIFILOGIN_PROC_FUNCTIONS, login);
    w->step = STEP_WAIT_LOGIN;
    break;
  }
  case STEP_WAIT_LOGIN:
    if (!idle) break;
    if (w->leave) {
      w->step = STEP_END;
    } else {
      w->busy = 1;
      w->step = STEP_RECORDER;
    }
    break;
  case STEP_RECORDER: {
    std::memset(w->area, 0, RECORDER_AREA);
    auto *recorder = (BrMainParam *)w->area;
    recorder->mode = w->param->value;
    recorder->gameData = gd;
    QueueGameProc(w->inner, BATTLE_VIDEO_RECORDER_OVERLAY, &sRecorder, recorder);
    w->step = STEP_WAIT_RECORDER;
    break;
  }
  case STEP_WAIT_RECORDER:
    if (!idle) break;
    // The area still holds the recorder's block here, as it is next cleared by the login or logout
    // step.
    w->retry = ((BrMainParam *)w->area)->result == BR_RESULT_CONNECTION_FAILED;
    w->step = w->retry ? STEP_LOGIN : STEP_LOGOUT;
    break;
  case STEP_LOGOUT: {
    std::memset(w->area, 0, LOGOUT_AREA);
    auto *logout = (GameSyncLogoutParam *)w->area;
    *logout = {gd, 0, 1};
    QueueGameProc(w->inner, BATTLE_VIDEO_LOGIN_OVERLAY, &WIFILOGOUT_PROC_FUNCTIONS, logout);
    w->busy = 0;
    w->step = STEP_WAIT_LOGOUT;
    break;
  }
  case STEP_WAIT_LOGOUT:
    if (idle) w->step = STEP_END;
    break;
  default:
    return 1;
  }
  if (w->busy) OnlineConnection_Update();
  return 0;
}

int BattleVideo_Exit(QJL_Proc *proc, int *, void *, void *work) {
  // The manager and the work both come from the child heap, so the heap is deleted last.
  FreeGameProcManager(((BattleVideoWork *)work)->inner);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(BATTLE_VIDEO_HEAP);
  return 1;
}

}  // namespace QZ_NS
