// The console's own connection-settings program run from inside the game,
// and the network layer's screen of last resort.
#pragma once
#include "base/qz_types.h"
#include "m2/proc.h"

namespace QZ_NS {

enum : u32 {
  XNCRAP_UTIL_HEAP = 15,
  XNCRAP_UTIL_HEAP_SIZE = 0x40100,
  XNCRAP_UTIL_WORK_SIZE = 0x40000,
  XNCRAP_UTIL_OVERLAY = 181,
  XNCRAP_UTIL_DEVICE = 1,
};

int XncRapUtil_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int XncRapUtil_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int XncRapUtil_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);
int XncRapUtil_ResetProcExit(QJL_Proc *proc, int *seq, void *param, void *work);
u32 XncRapUtil_StartUtility(HeapID heap);

extern PROC_FUNCTIONS XNC_UTILITY_PROC_FUNCTIONS;
extern PROC_FUNCTIONS XNC_UTILITY_RESET_PROC_FUNCTIONS;

// Shows the fixed error picture; only the soft-reset keys leave it.
[[noreturn]] void ErrorWindowScreen_Show(void);

} // namespace QZ_NS
