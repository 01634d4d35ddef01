// The battle recorder's main process: it alternates between the recorder's
// screens and the replay of a recorded battle.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

enum : u32 {
  BR_MAIN_HEAP = 89,
  BR_MAIN_ID_CORE = 0,
  BR_MAIN_ID_BATTLE = 1,
};

typedef void *(*BrMainCreateFunc)(HeapID heap, void *work, u32 prevId);
typedef void (*BrMainFreeFunc)(void *param, void *work);

struct BrMainProcData {
  u32 ovl;
  const PROC_FUNCTIONS *proc;
  BrMainCreateFunc create;
  BrMainFreeFunc free;
};

struct BrMainProcSys {
  QJL_ProcMgr *procMgr;
  u32 seq;
  void *param;
  u16 heap;
  void *work;
  const BrMainProcData *table;
  u32 prevId, nextId, nowId;
};

void BrMainProcSys_Init(BrMainProcSys *sys, const BrMainProcData *table, void *work, HeapID heap);
void BrMainProcSys_SetNext(BrMainProcSys *sys, u32 id);
BOOL BrMainProcSys_Main(BrMainProcSys *sys);
void BrMainProcSys_Exit(BrMainProcSys *sys);
// The replay's music: the recorder plays only its own battle and win themes.
void BrMain_CheckBgm(u16 *battleBgm, u16 *winBgm);

}  // namespace QZ_NS
