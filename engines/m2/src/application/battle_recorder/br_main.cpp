// The battle recorder's main process: the recorder's screens run first; when
// they end asking for a replay the battle runs, then the screens again.
#include "m2/battle_rec_tool.h"
#include "m2/br_main.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "m2/app_params.h"
#include "m2/battle_proc.h"
#include "m2/battle_rec.h"
#include "m2/btl_setup.h"
#include "m2/field_snd.h"
#include "m2/game_data.h"
#include "m2/musical_save.h"
#include "m2/qdz_profile.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/zuridovu.h"

namespace QZ_NS {

enum : u16 { BR_SETUP_REPLAY_COMPLETE = 0x02 };

// The overlays come from the image; the port loads none for these rows.
QZ_MACHDATA BrMainProcData sBrMainProcTable[2] = {
    {0xFFFFFFFFu, &BR_CORE_PROC_FUNCTIONS, BrMain_CoreCreateParam, BrMain_CoreFreeParam},
    {0xFFFFFFFFu, &BATTLE_PROC_FUNCTIONS, BrMain_BattleCreateParam, BrMain_BattleFreeParam},
};

static int BrMain_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, BR_MAIN_HEAP, BR_MAIN_HEAP_SIZE);
  BrMainWork *w = (BrMainWork *)QJL_ProcInitSubsystem(proc, sizeof(BrMainWork), BR_MAIN_HEAP);
  std::memset(w, 0, sizeof(*w));
  w->param = (BrMainParam *)param;
  BattleRec_Init(BR_MAIN_HEAP);
  BrMainProcSys_Init(&w->procSys, sBrMainProcTable, w, BR_MAIN_HEAP);
  BrMainProcSys_SetNext(&w->procSys, BR_MAIN_ID_CORE);
  return 1;
}

static int BrMain_ProcMain(QJL_Proc *, int *seq, void *, void *work) {
  BrMainWork *w = (BrMainWork *)work;
  switch (*seq) {
    case 0:
      *seq = 1;
      break;
    case 1:
      if (BrMainProcSys_Main(&w->procSys)) *seq = 2;
      break;
    default:
      return 1;
  }
  return 0;
}

static int BrMain_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  BrMainWork *w = (BrMainWork *)work;
  BrRecordInfo *info = &w->data.recInfo;
  if (info->loaded)
    for (u32 i = 0; i < BR_RECORDS; ++i)
      if (info->name[i]) QJL_StrBufFree(info->name[i]);
  BrMainProcSys_Exit(&w->procSys);
  freeVSPlayerBlkClearPtr();
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(BR_MAIN_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BR_MAIN_PROC_FUNCTIONS = {BrMain_ProcInit, BrMain_ProcMain, BrMain_ProcExit};

void *BrMain_CoreCreateParam(HeapID heap, void *work, u32 prevId) {
  BrMainWork *w = (BrMainWork *)work;
  BrCoreParam *p = (BrCoreParam *)QJL_HeapAlloc(heap, sizeof(BrCoreParam), TRUE);
  p->data = &w->data;
  p->mainParam = w->param;
  p->returnedFromReplay = prevId == BR_MAIN_ID_BATTLE;
  return p;
}

void BrMain_CoreFreeParam(void *param, void *work) {
  BrCoreParam *p = (BrCoreParam *)param;
  if (p->playRequest == 1) BrMainProcSys_SetNext(&((BrMainWork *)work)->procSys, BR_MAIN_ID_BATTLE);
  QJL_HeapFree(p);
}

void *BrMain_BattleCreateParam(HeapID heap, void *work, u32) {
  BrMainWork *w = (BrMainWork *)work;
  BtlSetup *setup = BtlSetup_Create(heap);
  BtlSetup_InitForRecord(setup, w->param->gameData, heap);
  BattleRec_LoadToolOverlay();
  BattleRecTool_LoadSetup(setup, 0, heap);
  BattleRec_UnloadToolOverlay();
  QJL_SndBGMSetPaused(TRUE);
  QJL_SndBGMPush();
  BrMain_CheckBgm(&setup->battleBgm, &setup->winBgm);
  QJL_SndBGMPlay(setup->battleBgm, 0xffff);
  return setup;
}

void BrMain_BattleFreeParam(void *param, void *work) {
  BrMainWork *w = (BrMainWork *)work;
  BtlSetup *setup = (BtlSetup *)param;
  QJL_SndBGMPop();
  QJL_SndBGMSetPaused(FALSE);
  QJL_SndBGMFadeIn(30);
  if (w->param->mode == BR_MODE_FIELD && w->param->gameData)
    FieldSnd_SetPlayerVolumeFade(GameData_GetFieldSoundSystem(w->param->gameData), 64, 0);
  w->data.replayFinished = (setup->miscBits & BR_SETUP_REPLAY_COMPLETE) ? 1 : 0;
  if (setup->recBuffer) QJL_HeapFree(setup->recBuffer);
  setup->recBuffer = nullptr;
  BtlSetup_FreeForRecord(setup);
  BtlSetup_Free(setup);
  BrMainProcSys_SetNext(&w->procSys, BR_MAIN_ID_CORE);
}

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

void BrCore_LoadRecordInfo(BrRecordInfo *info, BOOL onlyIfNotLoaded, GameData *gd, HeapID heap) {
  if (onlyIfNotLoaded && info->loaded) return;
  if (info->loaded)
    for (u32 i = 0; i < BR_RECORDS; ++i)
      if (info->name[i]) QJL_StrBufFree(info->name[i]);
  std::memset(info, 0, sizeof(*info));
  SaveControl *save = GameData_GetSaveControl(gd);
  for (u32 i = 0; i < BR_RECORDS; ++i) {
    u32 result = 0;
    BattleRec_LoadToCurrent(save, (HeapID)(heap | HEAPID_TAIL), &result, i);
    if (result != 1) continue;
    QdzProfile *profile = (QdzProfile *)getVSPlayerAllocation();
    if (i == 0) QdzProfile_SetFromGameData(profile, gd);
    info->present[i] = 1;
    info->name[i] = QdzProfile_CreateNameStrBuf(profile, BR_MAIN_HEAP);
    info->sex[i] = QdzProfile_GetSex(profile);
    info->videoNumber[i] = BattleRec_GetHeaderValue(BattleRec_GetHeader(), 4, 0);
  }
  info->musicalPresent = MusicalSave_HasShot(getAddressOfMusicalDataInfo(save)) ? 1 : 0;
  info->loaded = 1;
}

void BrMain_CheckBgm(u16 *battleBgm, u16 *winBgm) {
  if (*battleBgm != 1131 && *battleBgm != 1136 && *battleBgm != 1163 && *battleBgm != 1164) *battleBgm = 1164;
  if (*winBgm != 1149 && *winBgm != 1152) *winBgm = 1149;
}

}  // namespace QZ_NS
