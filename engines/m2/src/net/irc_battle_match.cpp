// The infrared battle match process. The matching screen's steps put
// themselves into the work's step slot; this shell runs them, the menus,
// the scroll and the drawing each frame, and ends at once on an error.
#include "m2/irc_battle_match.h"

#include <cstring>

#include "gx/gx_g2.h"
#include "base/machine_mem.h"

#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/bmn.h"
#include "m2/cl_act.h"
#include "m2/event_irc.h"
#include "m2/game_system.h"
#include "m2/net_command.h"
#include "m2/print_queue.h"
#include "m2/qjl_net.h"
#include "m2/tcb.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The process runs Init, then Main every frame until it returns 1, then Exit until that returns 1.
// All three share the work made in Init, and the caller's IrcMatchCall carries the mode in and an
// error result out.
QZ_MACHDATA PROC_FUNCTIONS IRCBATTLEMATCH_PROC_FUNCTIONS = {IrcBattleMatch_Init, IrcBattleMatch_Main,
                                                            IrcBattleMatch_Exit};

namespace {
constexpr HeapID kParentHeap = 1;
constexpr u32 kScrollLayer = 4;
constexpr u32 kScrollSetY = 3;
constexpr u32 kBlendEv1 = 9, kBlendEv2 = 14;
} // namespace

int IrcBattleMatch_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The work and buffer live in this child heap, so it has to exist first and go last.
  QJL_HeapCreateChild(kParentHeap, IRC_MATCH_HEAP, IRC_MATCH_HEAP_SIZE);
  IrcBattleMatchWork *w =
      (IrcBattleMatchWork *)QJL_ProcInitSubsystem(proc, sizeof(IrcBattleMatchWork), IRC_MATCH_HEAP);
  std::memset(w, 0, sizeof *w);
  IrcMatchCall *call = (IrcMatchCall *)param;
  w->param = call;
  call->error = 0;
  w->heapId = IRC_MATCH_HEAP;
  w->mode = call->mode;
  w->buffer = QJL_HeapAlloc(IRC_MATCH_HEAP, IRC_MATCH_BUFFER_SIZE, FALSE);
  IrcBattleMatch_InitScreen(w);
  QJL_NetIwFree();
  // The weights are sixteenths and add up to more than 16, so overlaps get brighter: two channels
  // of 16 give (16*9 + 16*14) / 16 = 23, and the hardware caps the sum at 31.
  G2_SetBlendAlpha(PLANE_OBJ, PLANE_BG0 | PLANE_BG1, kBlendEv1, kBlendEv2);
  return 1;
}

int IrcBattleMatch_Main(QJL_Proc *, int *, void *, void *work) {
  IrcBattleMatchWork *w = (IrcBattleMatchWork *)work;
  w->paletteCycle = IrcBattleMatch_CyclePalette(w);
  if (w->step) w->step(w);
  // A step ends the process by leaving the slot null. The result is taken here but returned at the
  // bottom, so the last frame is still updated and drawn.
  const BOOL finished = w->step == nullptr;
  if (w->taskMenu) AppTaskMenu_Update(w->taskMenu);
  for (AppTaskMenuWin *win : w->menuWindows)
    if (win) AppTaskMenuWin_Update(win);
  QJL_BGSysMoveBGReq(kScrollLayer, kScrollSetY, w->scroll);
  w->scroll--;
  ClActSys_Draw();
  if (w->printQueue) PrintQueue_Main(w->printQueue);
  // Checked last, so an error overrides whatever the step decided. The caller's mode is
  // overwritten with the result; the work keeps its own copy of the mode.
  if (QJL_NetErrCheck()) {
    QJL_NetErrMarkShown();
    w->param->mode = IRC_MATCH_RESULT_ERROR;
    w->param->error = 1;
    Wipe_SetScreenCovered(0, 0);
    Wipe_SetScreenCovered(1, 0);
    return 1;
  }
  return finished ? 1 : 0;
}

int IrcBattleMatch_Exit(QJL_Proc *proc, int *, void *, void *work) {
  IrcBattleMatchWork *w = (IrcBattleMatchWork *)work;
  // Nothing is released while the wipe still runs; returning 0 gets Exit called again.
  if (!QJL_WipeIsFinished()) return 0;
  // The command table is taken out only while the network library is still up.
  if (QJL_NetIsInitialized()) NetCommand_RemoveTable(IRC_MATCH_COMMAND_TABLE);
  if (w->taskMenu) AppTaskMenu_Free(w->taskMenu);
  for (AppTaskMenuWin *win : w->menuWindows)
    if (win) AppTaskMenuWin_Free(win);
  if (w->buttons) QJL_BMN_Delete(w->buttons);
  QJL_HeapFree(w->buffer);
  if (w->wordSet) QJL_WordSetSystemFree(w->wordSet);
  IrcBattleMatch_FreeScreen(w);
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  if (w->actors) ClActUnit_Delete(w->actors);
  ClActSys_Delete();
  if (w->printQueue) {
    PrintQueue_Clear(w->printQueue);
    PrintQueue_Free(w->printQueue);
  }
  if (w->task) QJL_TCBRemove(w->task);
  // The work is gone after this call, so everything reached through w must be freed above, and the
  // heap it came from is deleted afterwards.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(IRC_MATCH_HEAP);
  return 1;
}

} // namespace QZ_NS
