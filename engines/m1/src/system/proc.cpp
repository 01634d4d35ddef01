// The process manager: processes step through load, init, main and exit,
// one phase function a frame; children stack on their caller.
#include "m1/proc.h"

#include "host/asset.h"
#include "os/os_system.h"
#include "base/machine_mem.h"

#include "m1/heap.h"
#include "m1/ovl.h"

namespace QZ_NS {

// Runs a stack of processes of which only the top one is updated. Each update calls one function
// of that process, and a result of 1 moves it from init to main to end, after which it is freed
// and its parent carries on. Queue and replace requests share one set of fields: a queued process
// is stacked when the next update begins, while a replacement waits until the current process has
// ended. The GCTX_ calls use one global manager, so GCTX_ProcMgrInit must run before them.
QZ_MACHBSS QJL_ProcMgr *sContextProcMgr;
QZ_MACHDATA char proc_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "proc_sFileName", proc_sFileName, "u8")

void GCTX_ProcMgrInit(HeapID heap) { sContextProcMgr = QJL_ProcMgrCreate(heap); }
int GCTX_ProcMgrUpdate(void) { return QJL_ProcMgrUpdateCore(sContextProcMgr); }
void GCTX_ProcMgrQueueProc(s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  QJL_ProcMgrQueueProc(sContextProcMgr, ovl, funcs, param);
}
void GCTX_ProcMgrReplaceProc(s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  QJL_ProcMgrReplaceProc(sContextProcMgr, ovl, funcs, param);
}

QJL_ProcMgr *CreateGameProcManager(HeapID heap) { return QJL_ProcMgrCreate(heap); }
int QJL_ProcMgrUpdate(QJL_ProcMgr *mgr) { return QJL_ProcMgrUpdateCore(mgr); }
void QueueGameProc(QJL_ProcMgr *mgr, s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  QJL_ProcMgrQueueProc(mgr, ovl, funcs, param);
}
void FreeGameProcManager(QJL_ProcMgr *mgr) { QJL_ProcMgrFree(mgr); }

void *QJL_ProcInitSubsystem(QJL_Proc *proc, u32 size, HeapID heap) {
  proc->work = QJL_HeapAllocate(heap, size, FALSE, proc_sFileName, __LINE__);
  return proc->work;
}

void QJL_ProcReleaseSubsystem(QJL_Proc *proc) {
  QJL_HeapFree(proc->work);
  // The process functions receive this pointer on each call, so it must not keep the freed
  // address.
  proc->work = nullptr;
}

static void ClearRequest(QJL_ProcMgr *mgr) {
  mgr->requestOvl = -1;
  mgr->requestFuncs = nullptr;
  mgr->requestParam = nullptr;
}

QJL_ProcMgr *QJL_ProcMgrCreate(HeapID heap) {
  QJL_ProcMgr *mgr = (QJL_ProcMgr *)QJL_HeapAllocate(heap, sizeof(QJL_ProcMgr), FALSE, proc_sFileName, __LINE__);
  mgr->heap = heap;
  mgr->reserved = -1;
  mgr->current = nullptr;
  mgr->callRequest = 0;
  mgr->replaceRequest = 0;
  ClearRequest(mgr);
  return mgr;
}

QJL_Proc *QJL_ProcCreate(s32 ovl, const PROC_FUNCTIONS *funcs, void *param, HeapID heap) {
  QJL_Proc *p = (QJL_Proc *)QJL_HeapAllocate(heap, sizeof(QJL_Proc), FALSE, proc_sFileName, __LINE__);
  p->funcs = funcs;
  p->ovl = ovl;
  p->phase = PROC_PHASE_LOAD;
  p->seq = 0;
  p->param = param;
  p->work = nullptr;
  p->parent = nullptr;
  p->child = nullptr;
  return p;
}

void QJL_ProcFree(QJL_Proc *proc) { QJL_HeapFree(proc); }

static void Request(QJL_ProcMgr *mgr, s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  mgr->requestOvl = ovl;
  mgr->requestFuncs = funcs;
  mgr->requestParam = param;
}

void QJL_ProcMgrQueueProc(QJL_ProcMgr *mgr, s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  // With nothing running the process is created at once. Otherwise the request is stored, and a
  // second one before the next update overwrites the first.
  if (!mgr->current) {
    mgr->current = QJL_ProcCreate(ovl, funcs, param, mgr->heap);
    return;
  }
  mgr->callRequest = 1;
  Request(mgr, ovl, funcs, param);
}

void QJL_ProcMgrReplaceProc(QJL_ProcMgr *mgr, s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  // This doesn't end the current process; it takes effect when that process's end function returns
  // 1.
  mgr->replaceRequest = 1;
  Request(mgr, ovl, funcs, param);
}

void QJL_ProcMgrSwitchQueued(QJL_ProcMgr *mgr) {
  QJL_Proc *p = QJL_ProcCreate(mgr->requestOvl, mgr->requestFuncs, mgr->requestParam, mgr->heap);
  p->parent = mgr->current;
  mgr->current->child = p;
  mgr->current = p;
  mgr->callRequest = 0;
  ClearRequest(mgr);
}

BOOL QJL_ProcUpdate(QJL_Proc *proc) {
  if (proc->phase == PROC_PHASE_LOAD) {
    // The overlay is loaded before the function table is read, since the code may lie in it. There
    // is no return here, so init runs in the same update.
    if (proc->ovl != -1) QJL_OvlLoad(proc->ovl);
    proc->phase = PROC_PHASE_INIT;
  }
  QJL_ProcFunc fn = proc->phase == PROC_PHASE_INIT ? proc->funcs->init
                    : proc->phase == PROC_PHASE_MAIN ? proc->funcs->main
                                                     : proc->funcs->end;
  // Results other than 1 keep the phase and repeat it next update. seq survives between those
  // calls and restarts at 0 for the next phase.
  if (fn(proc, &proc->seq, proc->param, proc->work) != 1) return FALSE;
  proc->seq = 0;
  if (proc->phase != PROC_PHASE_EXIT) {
    proc->phase++;
    return FALSE;
  }
  if (proc->ovl != -1) QJL_OvlUnload(proc->ovl);
  return TRUE;
}

int QJL_ProcMgrUpdateCore(QJL_ProcMgr *mgr) {
  if (!mgr->current) return 0;
  // Done before the current process is fetched, so the child already runs in this update. The
  // parent keeps its phase and seq and later resumes where it stopped.
  if (mgr->callRequest) QJL_ProcMgrSwitchQueued(mgr);
  QJL_Proc *proc = mgr->current;
  if (!QJL_ProcUpdate(proc)) return 1;
  // Read before the process is freed.
  QJL_Proc *parent = proc->parent;
  QJL_ProcFree(proc);
  if (mgr->replaceRequest) {
    QJL_Proc *next = QJL_ProcCreate(mgr->requestOvl, mgr->requestFuncs, mgr->requestParam, mgr->heap);
    mgr->current = next;
    if (parent) parent->child = next;
    // The replacement inherits the caller: if A called B and C replaces B, the end of C returns to
    // A.
    next->parent = parent;
    mgr->replaceRequest = 0;
    ClearRequest(mgr);
  } else {
    mgr->current = parent;
    if (parent) parent->child = nullptr;
  }
  // 0 means no process is left, 1 above that the process is still going, and 2 that one ended and
  // another is now current.
  return mgr->current ? 2 : 0;
}

void QJL_ProcMgrFree(QJL_ProcMgr *mgr) {
  if (mgr->current) OS_Halt();
  QJL_HeapFree(mgr);
}

} // namespace QZ_NS
