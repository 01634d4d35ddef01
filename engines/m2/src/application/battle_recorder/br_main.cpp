// The battle recorder's main process: the recorder's screens run first; when
// they end asking for a replay the battle runs, then the screens again.
#include "m2/br_main.h"

#include <cstdio>
#include <cstring>

namespace QZ_NS {

void BrMainProcSys_Init(BrMainProcSys *sys, const BrMainProcData *table, void *work, HeapID heap) {
  std::memset(sys, 0, sizeof(*sys));
  sys->procMgr = QJL_ProcMgrCreate(heap);
  sys->heap = heap;
  sys->work = work;
  sys->table = table;
}

void BrMainProcSys_SetNext(BrMainProcSys *sys, u32 id) {
  if (id > BR_MAIN_ID_BATTLE) {
    std::fprintf(stderr, "qzport: the recorder has no part %u; it stays\n", (unsigned)id);
    return;
  }
  sys->nextId = id;
}

BOOL BrMainProcSys_Main(BrMainProcSys *sys) {
  const BrMainProcData *row = &sys->table[sys->nowId];
  switch (sys->seq) {
    case 0:
      sys->prevId = sys->nowId;
      sys->nowId = sys->nextId;
      sys->seq = 1;
      break;
    case 1:
      if (row->create) sys->param = row->create(sys->heap, sys->work, sys->prevId);
      QJL_ProcMgrQueueProc(sys->procMgr, (s32)row->ovl, row->proc, sys->param);
      sys->seq = 2;
      break;
    case 2:
      if (QJL_ProcMgrUpdate(sys->procMgr) == 0) sys->seq = 3;
      break;
    case 3:
      if (row->free) row->free(sys->param, sys->work);
      sys->param = nullptr;
      sys->seq = sys->nowId == sys->nextId ? 4 : 0;
      break;
    default:
      return TRUE;
  }
  return FALSE;
}

void BrMainProcSys_Exit(BrMainProcSys *sys) {
  if (sys->param) std::fprintf(stderr, "qzport: the recorder closes with its part's parameter still held\n");
  QJL_ProcMgrFree(sys->procMgr);
  std::memset(sys, 0, sizeof(*sys));
}

void BrMain_CheckBgm(u16 *battleBgm, u16 *winBgm) {
  if (*battleBgm != 1131 && *battleBgm != 1136 && *battleBgm != 1163 && *battleBgm != 1164) *battleBgm = 1164;
  if (*winBgm != 1149 && *winBgm != 1152) *winBgm = 1149;
}

}  // namespace QZ_NS
