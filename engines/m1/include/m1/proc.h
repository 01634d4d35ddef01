// The process manager: the top-level process and its children.
#pragma once
#include "base/qz_types.h"
#include "m1/main.h"

namespace QZ_NS {

struct QJL_Proc;
typedef int (*QJL_ProcFunc)(QJL_Proc *proc, int *seq, void *param, void *work);

struct PROC_FUNCTIONS {
  QJL_ProcFunc init;
  QJL_ProcFunc main;
  QJL_ProcFunc end;
};

void GCTX_ProcMgrInit(HeapID heap);
int GCTX_ProcMgrUpdate(void);
void GCTX_ProcMgrQueueProc(s32 ovl, const PROC_FUNCTIONS *funcs, void *param);

} // namespace QZ_NS
