// Processes: three step functions run one step a frame by a manager.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Each step function gets its process, a pointer to a step counter, the shared parameter and the
// work pointer, so it keeps its place across updates in *seq rather than in locals. A process
// stands in one of the load, init, main and end states. The manager holds the current process and
// one waiting request, and processes are linked through parent and child.
struct QJL_Proc;
// 1: the step is finished; anything else: call again next update.
typedef int (*QJL_ProcFunc)(QJL_Proc *proc, int *seq, void *param, void *work);

struct PROC_FUNCTIONS {
  QJL_ProcFunc init;
  QJL_ProcFunc main;
  QJL_ProcFunc end;
};

enum : s32 { PROC_STATE_LOAD = 0, PROC_STATE_INIT = 1, PROC_STATE_MAIN = 2, PROC_STATE_END = 3 };

struct QJL_Proc {
  // Held by value, so these pointers live as long as the process record does.
  PROC_FUNCTIONS funcs;
  s32 ovl;
  s32 state;
  s32 seq;
  void *param;
  void *work;
  QJL_Proc *parent;
  QJL_Proc *child;
};

struct QJL_ProcMgr {
  s32 heapId;
  s32 unused;
  QJL_Proc *current;
  // Call and replace have a flag each but share the fields below, so there is room for one waiting
  // request.
  s32 callPending;
  s32 replacePending;
  s32 pendingOvl;
  PROC_FUNCTIONS pendingFuncs;
  // Only the address is kept: what it points to must still be there when the process starts.
  void *pendingParam;
};

void GCTX_ProcMgrInit(HeapID heap);
int GCTX_ProcMgrUpdate(void);
void GCTX_ProcMgrQueueProc(s32 ovl, const PROC_FUNCTIONS *funcs, void *param);
void GCTX_ProcMgrReplaceProc(s32 ovl, const PROC_FUNCTIONS *funcs, void *param);

QJL_ProcMgr *QJL_ProcMgrCreate(HeapID heap);
QJL_ProcMgr *CreateGameProcManager(HeapID heap);
int QJL_ProcMgrUpdate(QJL_ProcMgr *mgr);
void QueueGameProc(QJL_ProcMgr *mgr, s32 ovl, const PROC_FUNCTIONS *funcs, void *param);
void FreeGameProcManager(QJL_ProcMgr *mgr);
void QJL_ProcMgrQueueProc(QJL_ProcMgr *mgr, s32 ovl, const PROC_FUNCTIONS *funcs, void *param);
void QJL_ProcMgrReplaceProc(QJL_ProcMgr *mgr, s32 ovl, const PROC_FUNCTIONS *funcs, void *param);
void QJL_ProcMgrFree(QJL_ProcMgr *mgr);
void *QJL_ProcInitSubsystem(QJL_Proc *proc, u32 size, HeapID heap);
void QJL_ProcReleaseSubsystem(QJL_Proc *proc);
QJL_Proc *QJL_ProcCreate(s32 ovl, const PROC_FUNCTIONS *funcs, void *param, HeapID heap);
void QJL_ProcFree(QJL_Proc *proc);
BOOL QJL_ProcUpdate(QJL_Proc *proc);
void QJL_ProcMgrSwitchQueued(QJL_ProcMgr *mgr);

} // namespace QZ_NS
