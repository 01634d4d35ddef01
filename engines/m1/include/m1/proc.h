// The process manager: one process at a time, one phase step per frame,
// with calls of child processes and replacements.
#pragma once
#include "base/qz_types.h"
#include "m1/main.h"

namespace QZ_NS {

// Runs programs as processes, each a set of init, main and end functions with one shared
// signature. Callers queue a child or a replacement, the request waits in the manager, and a later
// switch acts on it. The parent and child links tie a caller to the process it called.
struct QJL_Proc;
typedef int (*QJL_ProcFunc)(QJL_Proc *proc, int *seq, void *param, void *work);

struct PROC_FUNCTIONS {
  QJL_ProcFunc init;
  QJL_ProcFunc main;
  QJL_ProcFunc end;
};

// Loading and exit frame the run, but PROC_FUNCTIONS has no function for the load phase.
enum : u32 { PROC_PHASE_LOAD = 0, PROC_PHASE_INIT = 1, PROC_PHASE_MAIN = 2, PROC_PHASE_EXIT = 3 };

struct QJL_Proc {
  const PROC_FUNCTIONS *funcs;
  s32 ovl;
  u32 phase;
  // The process functions take their sequence number by pointer, so they can advance it from one
  // call to the next.
  s32 seq;
  void *param;
  void *work;
  QJL_Proc *parent;
  QJL_Proc *child;
};

struct QJL_ProcMgr {
  u16 heap;
  s32 reserved;
  QJL_Proc *current;
  u32 callRequest;
  u32 replaceRequest;
  // There is one set of request fields, so the manager has room for a single pending process.
  s32 requestOvl;
  const PROC_FUNCTIONS *requestFuncs;
  void *requestParam;
};

// The context manager and this unit's source name, from the ROM.
extern QJL_ProcMgr *sContextProcMgr;
extern char proc_sFileName[32];

void GCTX_ProcMgrInit(HeapID heap);
int GCTX_ProcMgrUpdate(void);
void GCTX_ProcMgrQueueProc(s32 ovl, const PROC_FUNCTIONS *funcs, void *param);
void GCTX_ProcMgrReplaceProc(s32 ovl, const PROC_FUNCTIONS *funcs, void *param);

QJL_ProcMgr *CreateGameProcManager(HeapID heap);
int QJL_ProcMgrUpdate(QJL_ProcMgr *mgr);
void QueueGameProc(QJL_ProcMgr *mgr, s32 ovl, const PROC_FUNCTIONS *funcs, void *param);
void FreeGameProcManager(QJL_ProcMgr *mgr);
void *QJL_ProcInitSubsystem(QJL_Proc *proc, u32 size, HeapID heap);
void QJL_ProcReleaseSubsystem(QJL_Proc *proc);

QJL_ProcMgr *QJL_ProcMgrCreate(HeapID heap);
int QJL_ProcMgrUpdateCore(QJL_ProcMgr *mgr);
void QJL_ProcMgrQueueProc(QJL_ProcMgr *mgr, s32 ovl, const PROC_FUNCTIONS *funcs, void *param);
void QJL_ProcMgrReplaceProc(QJL_ProcMgr *mgr, s32 ovl, const PROC_FUNCTIONS *funcs, void *param);
void QJL_ProcMgrSwitchQueued(QJL_ProcMgr *mgr);
void QJL_ProcMgrFree(QJL_ProcMgr *mgr);
QJL_Proc *QJL_ProcCreate(s32 ovl, const PROC_FUNCTIONS *funcs, void *param, HeapID heap);
BOOL QJL_ProcUpdate(QJL_Proc *proc);
void QJL_ProcFree(QJL_Proc *proc);

} // namespace QZ_NS
