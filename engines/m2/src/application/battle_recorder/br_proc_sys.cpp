// The battle recorder's screen stack. Each screen is a process of its own;
// its work is filled by the row's Before from the work of the screen before
// it, so the old work is kept until the new screen has been prepared.
#include "m2/br_proc_sys.h"

#include <cstdio>
#include <cstring>


namespace QZ_NS {

// Keeps a stack of screen ids and runs the top one as a process. Push and pop change only the
// stack and the next frame; the running screen goes on until its own process ends, and
// BrProcSys_Main then moves next to now. Main cycles through shift, prepare, run and finish, and
// ends once the stack is empty. A saved stack can be restored at init after an interrupt.
static void ClearFrame(BrProcFrame *frame) {
  std::memset(frame, 0, sizeof(*frame));
  frame->id = BR_PROC_ID_NONE;
}

static void SetNextFrame(BrProcSys *sys, u32 id) {
  sys->next.active = 1;
  sys->next.work = nullptr;
  sys->next.row = &sys->table[id];
  sys->next.id = id;
}

BrProcSys *BrProcSys_Init(u32 firstId, const BrProcData *table, u32 rowCount, void *coreWork,
                          BrProcRecovery *recovery, HeapID heap) {
  // seq, stackNum and end are not set below, so the code counts on this block starting at zero.
  BrProcSys *sys = (BrProcSys *)QJL_HeapAlloc(heap, sizeof(BrProcSys), TRUE);
  sys->procMgr = QJL_ProcMgrCreate(heap);
  sys->table = table;
  sys->rowCount = rowCount;
  sys->coreWork = coreWork;
  sys->heap = heap;
  sys->recovery = recovery;
  ClearFrame(&sys->prev);
  ClearFrame(&sys->now);
  ClearFrame(&sys->next);
  if (recovery && recovery->count > 0) {
    u32 count = recovery->count;
    if (count > BR_PROC_STACK_MAX) {
      std::fprintf(stderr, "qzport: the recorder's saved stack of %u screens keeps its first %u\n", (unsigned)count,
                   (unsigned)BR_PROC_STACK_MAX);
      count = BR_PROC_STACK_MAX;
    }
    // Each push overwrites next, so only the last saved screen starts; those beneath it open again
    // on a pop.
    for (u32 i = 0; i < count; ++i) BrProcSys_Push(sys, recovery->id[i]);
    std::memset(recovery, 0, sizeof(*recovery));
    sys->resume = 1;
  } else {
    BrProcSys_Push(sys, firstId);
  }
  return sys;
}

void BrProcSys_Exit(BrProcSys *sys) {
  QJL_ProcMgrFree(sys->procMgr);
  QJL_HeapFree(sys);
}

BOOL BrProcSys_Push(BrProcSys *sys, u32 id) {
  // The id indexes the table, so it is checked first. A refused push leaves both stack and next
  // untouched.
  if (id >= sys->rowCount) {
    std::fprintf(stderr, "qzport: the recorder has no screen %u of %u; not opened\n", (unsigned)id,
                 (unsigned)sys->rowCount);
    return FALSE;
  }
  if (sys->stackNum >= BR_PROC_STACK_MAX) {
    std::fprintf(stderr, "qzport: the recorder's screen stack is full; screen %u not opened\n", (unsigned)id);
    return FALSE;
  }
  sys->stack[sys->stackNum++] = id;
  SetNextFrame(sys, id);
  return TRUE;
}

void BrProcSys_Pop(BrProcSys *sys) {
  if (sys->stackNum == 0) return;
  --sys->stackNum;
  // With ids 2 and 5 stacked, a pop makes 2 the next screen.
  if (sys->stackNum > 0)
    SetNextFrame(sys, sys->stack[sys->stackNum - 1]);
  else
    ClearFrame(&sys->next);
}

void BrProcSys_Interrupt(BrProcSys *sys) {
  if (sys->recovery) {
    // Saved before the abort, which empties the stack.
    std::memcpy(sys->recovery->id, sys->stack, sizeof(sys->stack));
    sys->recovery->count = sys->stackNum;
  }
  BrProcSys_Abort(sys);
}

void BrProcSys_Abort(BrProcSys *sys) {
  while (sys->stackNum > 0) BrProcSys_Pop(sys);
}

BOOL BrProcSys_IsEnd(const BrProcSys *sys) { return sys->end ? TRUE : FALSE; }

HeapID BrProcSys_GetHeapID(const BrProcSys *sys) { return sys->heap; }

void BrProcSys_Main(BrProcSys *sys) {
  switch (sys->seq) {
    case 0:
      sys->prev = sys->now;
      // next is not cleared, so a screen that ends without a push or pop is started again with new
      // work.
      sys->now = sys->next;
      sys->seq = 1;
      break;
    case 1: {
      const BrProcData *row = sys->now.row;
      if (!sys->now.active || !row || !row->proc) {
        // Nothing to run: the stack ends rather than wait for ever.
        std::fprintf(stderr, "qzport: the recorder's screen %u cannot be started; the recorder closes\n",
                     (unsigned)sys->now.id);
        if (sys->prev.work) QJL_HeapFree(sys->prev.work);
        sys->prev.work = nullptr;
        sys->stackNum = 0;
        sys->seq = 4;
        break;
      }
      sys->now.work = QJL_HeapAlloc(sys->heap, row->workSize ? row->workSize : 4, TRUE);
      // The old work is null for the first screen. After a restore, the row is told
      // BR_PROC_ID_RESUMED instead of a previous id, once only.
      if (row->before)
        row->before(sys->now.work, sys->coreWork, sys->prev.work, sys->resume ? BR_PROC_ID_RESUMED : sys->prev.id);
      else
        std::fprintf(stderr, "qzport: the recorder's screen %u has nothing to prepare it\n", (unsigned)sys->now.id);
      sys->resume = 0;
      if (sys->prev.work) QJL_HeapFree(sys->prev.work);
      sys->prev.work = nullptr;
      QJL_ProcMgrQueueProc(sys->procMgr, (s32)row->ovl, row->proc, sys->now.work);
      sys->seq = 2;
      break;
    }
    case 2:
      if (QJL_ProcMgrUpdate(sys->procMgr) == 0) sys->seq = 3;
      break;
    case 3:
      if (sys->now.row->after) sys->now.row->after(sys->now.work, sys->coreWork);
      // With screens left, the work is kept for the next one's before call and freed in step 1.
      // Otherwise nothing would take it over, so it is freed here.
      if (sys->stackNum > 0) {
        sys->seq = 0;
      } else {
        QJL_HeapFree(sys->now.work);
        sys->now.work = nullptr;
        sys->seq = 4;
      }
      break;
    case 4:
      sys->end = 1;
      break;
    default:
      break;
  }
}

}  // namespace QZ_NS
