// The process manager: one process at a time, one step a frame; calls stack,
// replacements take effect when the current process ends.
#include "m2/proc.h"

#include <cstring>

#include "os/os_system.h"
#include "base/machine_mem.h"
#include "m2/ovl.h"

namespace QZ_NS {

// Runs a stack of processes through load, init, main and end, with QJL_ProcMgrUpdate stepping the
// one on top. A call pushes a child over the current process, which keeps its state until the
// child ends; a replacement waits for the current process to end and then takes its place under
// the same parent. Both requests share one set of pending fields, so a new request overwrites one
// not yet served. The GCTX functions work on sProcMgr, which GCTX_ProcMgrInit must create first.
QZ_MACHBSS static QJL_ProcMgr *sProcMgr;

static void ClearPending(QJL_ProcMgr *mgr, bool replace) {
  if (replace) mgr->replacePending = 0;
  else mgr->callPending = 0;
  mgr->pendingOvl = -1;
  std::memset(&mgr->pendingFuncs, 0, sizeof mgr->pendingFuncs);
  mgr->pendingParam = nullptr;
}

QJL_Proc *QJL_ProcCreate(s32 ovl, const PROC_FUNCTIONS *funcs, void *param, HeapID heap) {
  QJL_Proc *p = (QJL_Proc *)QJL_HeapAlloc(heap, sizeof(QJL_Proc), TRUE);
  p->funcs = *funcs;
  p->ovl = ovl;
  p->state = PROC_STATE_LOAD;
  p->seq = 0;
  p->param = param;
  p->work = nullptr;
  p->parent = nullptr;
  p->child = nullptr;
  return p;
}

// The work area is not freed here; the process has to release it before its end function returns
// 1.
void QJL_ProcFree(QJL_Proc *proc) { QJL_HeapFree(proc); }

void *QJL_ProcInitSubsystem(QJL_Proc *proc, u32 size, HeapID heap) {
  // The step functions receive this pointer from their next call on; in the current call the
  // return value must be used.
  proc->work = QJL_HeapAlloc(heap, size, FALSE);
  return proc->work;
}

void QJL_ProcReleaseSubsystem(QJL_Proc *proc) {
  QJL_HeapFree(proc->work);
  proc->work = nullptr;
}

static void Advance(QJL_Proc *proc, s32 state) {
  proc->state = state;
  // Lets the next step function start its own sequence at 0.
  proc->seq = 0;
}

BOOL QJL_ProcUpdate(QJL_Proc *proc) {
  switch (proc->state) {
  case PROC_STATE_LOAD:
    // Loading and the first init call share one update, so the shortest process takes three: init,
    // main, end. A step function moves on by returning exactly 1.
    if (proc->ovl != -1) QJL_OvlLoad(proc->ovl);
    Advance(proc, PROC_STATE_INIT);
    [[fallthrough]];
  case PROC_STATE_INIT:
    if (proc->funcs.init(proc, &proc->seq, proc->param, proc->work) == 1) Advance(proc, PROC_STATE_MAIN);
    return FALSE;
  case PROC_STATE_MAIN:
    if (proc->funcs.main(proc, &proc->seq, proc->param, proc->work) == 1) Advance(proc, PROC_STATE_END);
    return FALSE;
  case PROC_STATE_END:
    if (proc->funcs.end(proc, &proc->seq, proc->param, proc->work) != 1) return FALSE;
    if (proc->ovl != -1) QJL_OvlUnload(proc->ovl);
    return TRUE;
  default:
    return FALSE;
  }
}

QJL_ProcMgr *QJL_ProcMgrCreate(HeapID heap) {
  QJL_ProcMgr *mgr = (QJL_ProcMgr *)QJL_HeapAlloc(heap, sizeof(QJL_ProcMgr), TRUE);
  mgr->heapId = heap;
  mgr->unused = -1;
  mgr->current = nullptr;
  ClearPending(mgr, false);
  ClearPending(mgr, true);
  return mgr;
}

void QJL_ProcMgrQueueProc(QJL_ProcMgr *mgr, s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  // With nothing running the process becomes current at once; otherwise it waits for the start of
  // the next update.
  if (!mgr->current) {
    mgr->current = QJL_ProcCreate(ovl, funcs, param, (HeapID)mgr->heapId);
    return;
  }
  mgr->callPending = 1;
  mgr->pendingOvl = ovl;
  mgr->pendingFuncs = *funcs;
  mgr->pendingParam = param;
}

void QJL_ProcMgrReplaceProc(QJL_ProcMgr *mgr, s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  mgr->replacePending = 1;
  mgr->pendingOvl = ovl;
  mgr->pendingFuncs = *funcs;
  mgr->pendingParam = param;
}

void QJL_ProcMgrSwitchQueued(QJL_ProcMgr *mgr) {
  QJL_Proc *p = QJL_ProcCreate(mgr->pendingOvl, &mgr->pendingFuncs, mgr->pendingParam, (HeapID)mgr->heapId);
  p->parent = mgr->current;
  mgr->current->child = p;
  mgr->current = p;
  ClearPending(mgr, false);
}

int QJL_ProcMgrUpdate(QJL_ProcMgr *mgr) {
  if (!mgr->current) return 0;
  if (mgr->callPending) QJL_ProcMgrSwitchQueued(mgr);
  if (!QJL_ProcUpdate(mgr->current)) return 1;
  // The parent link has to be read before the process is freed.
  QJL_Proc *done = mgr->current, *parent = done->parent;
  if (mgr->replacePending) {
    QJL_ProcFree(done);
    QJL_Proc *p = QJL_ProcCreate(mgr->pendingOvl, &mgr->pendingFuncs, mgr->pendingParam, (HeapID)mgr->heapId);
    // If A called B and B asked for C, C now has A as its parent, and A resumes when C ends.
    p->parent = parent;
    if (parent) parent->child = p;
    mgr->current = p;
    ClearPending(mgr, true);
  } else {
    QJL_ProcFree(done);
    mgr->current = parent;
    if (parent) parent->child = nullptr;
  }
  // 2 tells that a process ended and another is current, 0 that none is left; 1 above means the
  // current one goes on.
  return mgr->current ? 2 : 0;
}

void QJL_ProcMgrFree(QJL_ProcMgr *mgr) {
  if (mgr->current) OS_Halt();
  QJL_HeapFree(mgr);
}

QJL_ProcMgr *CreateGameProcManager(HeapID heap) { return QJL_ProcMgrCreate(heap); }
void QueueGameProc(QJL_ProcMgr *mgr, s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  QJL_ProcMgrQueueProc(mgr, ovl, funcs, param);
}
void FreeGameProcManager(QJL_ProcMgr *mgr) { QJL_ProcMgrFree(mgr); }

void GCTX_ProcMgrInit(HeapID heap) { sProcMgr = QJL_ProcMgrCreate(heap); }
int GCTX_ProcMgrUpdate(void) { return QJL_ProcMgrUpdate(sProcMgr); }
void GCTX_ProcMgrQueueProc(s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  QJL_ProcMgrQueueProc(sProcMgr, ovl, funcs, param);
}
void GCTX_ProcMgrReplaceProc(s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  QJL_ProcMgrReplaceProc(sProcMgr, ovl, funcs, param);
}

} // namespace QZ_NS
