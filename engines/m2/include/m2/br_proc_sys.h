// The battle recorder's screen stack: up to six screens, the top one runs;
// the stack can be saved before a replay and rebuilt after it.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

enum : u32 {
  BR_PROC_STACK_MAX = 6,
  BR_PROC_ID_NONE = 0xFFFFFFFFu,    // a cleared frame
  BR_PROC_ID_RESUMED = 0xFFFFFFFEu, // the previous id after a rebuilt stack
};

struct BrProcRecovery {
  u32 id[BR_PROC_STACK_MAX];
  u32 count;
};

typedef void (*BrProcBeforeFunc)(void *work, void *coreWork, void *prevWork, u32 prevId);
typedef void (*BrProcAfterFunc)(void *work, void *coreWork);

struct BrProcData {
  const PROC_FUNCTIONS *proc;
  u32 workSize;
  u32 ovl;
  BrProcBeforeFunc before;
  BrProcAfterFunc after;
};

struct BrProcFrame {
  u32 active;
  void *work;
  const BrProcData *row;
  u32 id;
};

struct BrProcSys {
  QJL_ProcMgr *procMgr;
  const BrProcData *table;
  u32 rowCount;
  void *coreWork;
  u16 heap;
  u32 end;
  u32 seq;
  BrProcFrame prev, now, next;
  u32 stack[BR_PROC_STACK_MAX];
  u32 stackNum;
  BrProcRecovery *recovery;
  u32 resume;
};

BrProcSys *BrProcSys_Init(u32 firstId, const BrProcData *table, u32 rowCount, void *coreWork,
                          BrProcRecovery *recovery, HeapID heap);
void BrProcSys_Exit(BrProcSys *sys);
void BrProcSys_Main(BrProcSys *sys);
BOOL BrProcSys_IsEnd(const BrProcSys *sys);
HeapID BrProcSys_GetHeapID(const BrProcSys *sys);
BOOL BrProcSys_Push(BrProcSys *sys, u32 id);
void BrProcSys_Pop(BrProcSys *sys);
void BrProcSys_Interrupt(BrProcSys *sys);
void BrProcSys_Abort(BrProcSys *sys);

}  // namespace QZ_NS
