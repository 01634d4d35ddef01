// The battle recorder's main process: the recorder's screens run first; when
// they end asking for a replay the battle runs, then the screens again.
#include "m2/battle_rec_tool.h"
#include "m2/br_main.h"
#include "m2/br_core.h"
#include "m2/br_record.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "m2/app_params.h"
#include "m2/battle_box.h"
#include "m2/battle_proc.h"
#include "m2/btl_main.h"
#include "m2/br_res.h"
#include "m2/br_sidebar.h"
#include "m2/dide_dovuvi.h"
#include "m2/fade.h"
#include "m2/ovl.h"
#include "m2/qjl_net.h"
#include "m2/trainer_card.h"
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

// Two state machines nest here. The outer one alternates between two table rows, building a
// parameter block before each part runs and freeing it afterwards, and the free callback also
// decides what comes next. The inner one drives the recorder's screens through a second table,
// whose callbacks run around a screen and carry values from the previous screen's block to the
// next. Whatever must outlive a switch between screens and battle sits in the outer work's data,
// since the core's heap is deleted each time its part ends. A replay request travels from the
// record view through the core's parameter to the outer machine.
enum : u16 { BR_SETUP_REPLAY_COMPLETE = 0x02 };

// The overlays come from the image; the port loads none for these rows.
QZ_MACHDATA BrMainProcData sBrMainProcTable[2] = {
    {0xFFFFFFFFu, &BR_CORE_PROC_FUNCTIONS, BrMain_CoreCreateParam, BrMain_CoreFreeParam},
    {0xFFFFFFFFu, &BATTLE_PROC_FUNCTIONS, BrMain_BattleCreateParam, BrMain_BattleFreeParam},
};

// The heap comes first because the work block and the process system are both allocated from it.
// SetNext has to follow BrMainProcSys_Init, which zeroes the whole system and would wipe the
// chosen part.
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

// Returns 0 while there is more to do and 1 once finished. State 1 stays put until
// BrMainProcSys_Main reports that a part ended without naming a different successor.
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
  // The cached names were made on BR_MAIN_HEAP and are owned here, so they go back before that
  // heap is deleted. Slots that could not be read hold a null name and are skipped.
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

// The block only points at the data inside BrMainWork, so the record cache, list positions and
// recovery stacks are still there when the core is built again after a battle. prevId is the part
// that ran just before, which is how the core tells a return from a first opening.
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
  // This must happen in the free callback: BrMainProcSys_Main compares nextId with nowId right
  // after it. Without a play request nextId still names the core, and the recorder closes.
  if (p->playRequest == 1) BrMainProcSys_SetNext(&((BrMainWork *)work)->procSys, BR_MAIN_ID_BATTLE);
  QJL_HeapFree(p);
}

// Builds the battle setup from the recorded battle and hands it over as the battle part's
// parameter; BrMain_BattleFreeParam releases it. The recording's music ids are checked before the
// battle tune starts, so an id outside the accepted set is replaced first.
void *BrMain_BattleCreateParam(HeapID heap, void *work, u32) {
  BrMainWork *w = (BrMainWork *)work;
  BtlSetup *setup = BtlSetup_Create(heap);
  BtlSetup_InitForRecord(setup, w->param->gameData, heap);
  // The tool overlay is held just for the LoadSetup call, so anything else that needs it has to
  // sit between these two lines.
  BattleRec_LoadToolOverlay();
  BattleRecTool_LoadSetup(setup, 0, heap);
  BattleRec_UnloadToolOverlay();
  // The running music is paused and pushed before the battle tune replaces it.
  // BrMain_BattleFreeParam undoes this in reverse, pop and then unpause, so the two functions must
  // stay paired.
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
  // BrCore_ProcExit raised the player volume to 127 when the screens closed for the battle. It is
  // lowered to 64 again here because BrCore_ProcInit skips that step when it returns from a
  // replay.
  if (w->param->mode == BR_MODE_FIELD && w->param->gameData)
    FieldSnd_SetPlayerVolumeFade(GameData_GetFieldSoundSystem(w->param->gameData), 64, 0);
  // Read before the setup is freed. Only bit 0x02 counts: miscBits of 0x03 gives 1, while 0x01
  // gives 0. The record view later gets a pointer to this flag.
  w->data.replayFinished = (setup->miscBits & BR_SETUP_REPLAY_COMPLETE) ? 1 : 0;
  if (setup->recBuffer) QJL_HeapFree(setup->recBuffer);
  // Cleared so that the two setup calls below cannot see a pointer to memory already freed.
  setup->recBuffer = nullptr;
  BtlSetup_FreeForRecord(setup);
  BtlSetup_Free(setup);
  // Naming the core makes nextId differ from nowId, so a battle leads back to the screens and does
  // not end the recorder.
  BrMainProcSys_SetNext(&w->procSys, BR_MAIN_ID_CORE);
}

// Zeroing leaves nowId at 0, so the first part sees a prevId of 0, the core's own row, and does
// not take itself for a return from a battle.
void BrMainProcSys_Init(BrMainProcSys *sys, const BrMainProcData *table, void *work, HeapID heap) {
  std::memset(sys, 0, sizeof(*sys));
  sys->procMgr = QJL_ProcMgrCreate(heap);
  sys->heap = heap;
  sys->work = work;
  sys->table = table;
}

void BrMainProcSys_SetNext(BrMainProcSys *sys, u32 id) {
  // The id indexes the two-row part table, so a larger one is refused and the earlier choice
  // stands.
  if (id > BR_MAIN_ID_BATTLE) {
    std::fprintf(stderr, "qzport: the recorder has no part %u; it stays\n", (unsigned)id);
    return;
  }
  sys->nextId = id;
}

// Advances one state per call: 0 switches ids, 1 creates the parameter and queues the process, 2
// waits for it to end, 3 frees the parameter and picks the successor. Example: the core (row 0)
// asks for the battle (row 1), the ids differ, and state 0 sets prevId 0 and nowId 1. The battle's
// free callback names row 0, so the core then starts with prevId 1. If it ends with no request,
// nextId equals nowId and the next call returns TRUE.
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
      // Equal ids mean that no other part was asked for. A part therefore cannot restart itself by
      // naming its own id; that ends the loop.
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

// Fills the cache of owner name, sex and video number for each stored record. The core passes TRUE
// on start, so a return from a replay keeps the cache; the save and delete screens pass FALSE to
// force a fresh read. Each slot is loaded into the one current battle record, so whatever that
// held before is overwritten.
void BrCore_LoadRecordInfo(BrRecordInfo *info, BOOL onlyIfNotLoaded, GameData *gd, HeapID heap) {
  if (onlyIfNotLoaded && info->loaded) return;
  // The old names must be freed before the memset drops the pointers to them.
  if (info->loaded)
    for (u32 i = 0; i < BR_RECORDS; ++i)
      if (info->name[i]) QJL_StrBufFree(info->name[i]);
  std::memset(info, 0, sizeof(*info));
  SaveControl *save = GameData_GetSaveControl(gd);
  for (u32 i = 0; i < BR_RECORDS; ++i) {
    u32 result = 0;
    BattleRec_LoadToCurrent(save, (HeapID)(heap | HEAPID_TAIL), &result, i);
    // The slot keeps its zeroes from the memset: present stays 0 and the name stays null, which
    // the freeing loops rely on.
    if (result != 1) continue;
    QdzProfile *profile = (QdzProfile *)getVSPlayerAllocation();
    // Slot 0 is the player's own record, so its owner profile is refreshed from the game data
    // before the name and sex are read from it.
    if (i == 0) QdzProfile_SetFromGameData(profile, gd);
    info->present[i] = 1;
    // Made on BR_MAIN_HEAP whatever heap the caller passed, because the cache outlives the core's
    // heap and BrMain_ProcExit still frees these names.
    info->name[i] = QdzProfile_CreateNameStrBuf(profile, BR_MAIN_HEAP);
    info->sex[i] = QdzProfile_GetSex(profile);
    info->videoNumber[i] = BattleRec_GetHeaderValue(BattleRec_GetHeader(), 4, 0);
  }
  info->musicalPresent = MusicalSave_HasShot(getAddressOfMusicalDataInfo(save)) ? 1 : 0;
  info->loaded = 1;
}

// Replaces ids outside the accepted sets, in place. A battle id of 1131 is kept while 1132 becomes
// 1164; a win id of 1152 is kept while 1150 becomes 1149.
void BrMain_CheckBgm(u16 *battleBgm, u16 *winBgm) {
  if (*battleBgm != 1131 && *battleBgm != 1136 && *battleBgm != 1163 && *battleBgm != 1164) *battleBgm = 1164;
  if (*winBgm != 1149 && *winBgm != 1152) *winBgm = 1149;
}


// ---------------------------------------------------------------- the core

static BrCoreWork *CoreWork(void *w) { return (BrCoreWork *)w; }
static BrMainParam *MainParam(const BrCoreWork *cw) { return cw->param->mainParam; }
static GameData *CoreGameData(const BrCoreWork *cw) { return MainParam(cw)->gameData; }
static ClActUnit *CoreClunit(const BrCoreWork *cw) { return cw->graphic ? BrGraphic_GetClunit(cw->graphic) : nullptr; }

// The same screen serves for opening, returning and closing. The menu test comes first because
// returnedFromReplay stays set for the core's whole run, and leaving from the menu after a replay
// must still give the closing kind.
static void BrCore_StartBefore(void *work, void *coreWork, void *, u32 prevId) {
  BrStartParam *p = (BrStartParam *)work;
  BrCoreWork *cw = CoreWork(coreWork);
  if (prevId == BR_SCREEN_MENU) p->startKind = BR_START_CLOSE;
  else if (cw->param->returnedFromReplay) p->startKind = BR_START_RETURN;
  else p->startKind = BR_START_OPEN;
  p->clunit = CoreClunit(cw);
  p->fade = cw->fade;
  p->res = cw->res;
  p->procSys = cw->procSys;
  p->sidebar = cw->sidebar;
}

static void BrCore_StartAfter(void *, void *) {}

// Picks which menu page to show from where the user came from: a finished replay first, then the
// previous screen, then the recorder's mode. An unknown mode is treated as mode 0, which keeps the
// table index in range.
void BrCore_MenuBefore(void *work, void *coreWork, void *prevWork, u32 prevId) {
  BrMenuParam *p = (BrMenuParam *)work;
  BrCoreWork *cw = CoreWork(coreWork);
  const u32 mode = MainParam(cw)->mode;
  const u32 kByMode[3] = {0, 5, 10};
  const u32 kAfterReplay[3] = {1, 7, 10};
  const u32 m = mode < 3 ? mode : 0;
  p->fadeKind = BR_FADE_KIND_ALPHA;
  if (cw->param->returnedFromReplay) {
    p->menuId = kAfterReplay[m];
  } else if (prevId == BR_SCREEN_RECORD && prevWork) {
    const u32 kind = ((const BrRecordParam *)prevWork)->mode;
    // Maps the viewed record's kind to a menu page: 0 gives page 1, 1 to 3 give page 2, 4 and 5
    // give page 7, and anything higher gives page 0.
    p->menuId = kind == 0 ? 1 : kind <= 3 ? 2 : kind <= 5 ? 7 : 0;
  } else if (prevId == BR_SCREEN_BVRANK) {
    p->menuId = 7;
  } else if (prevId == BR_SCREEN_BVSEARCH || prevId == BR_SCREEN_CODEIN) {
    p->menuId = 6;
  } else if (prevId == BR_SCREEN_MUSICAL_SEND) {
    p->menuId = 10;
    if (prevWork && ((const BrMusicalSendParam *)prevWork)->result == 0) p->fadeKind = BR_FADE_KIND_BRIGHT_ALPHA;
  } else {
    p->menuId = kByMode[m];
  }
  p->fade = cw->fade;
  p->clunit = CoreClunit(cw);
  p->res = cw->res;
  p->procSys = cw->procSys;
  p->recInfo = &cw->param->data->recInfo;
  p->btnRecovery = &cw->param->data->btnRecovery;
  p->result = &MainParam(cw)->result;
}

// Drops the top button recovery entry when it belongs to page 8. The count is checked at both ends
// first, since it is used to index the stack.
static void BrCore_MenuAfter(void *, void *coreWork) {
  BrBtnRecovery *h = &CoreWork(coreWork)->param->data->btnRecovery;
  if (h->count > 0 && h->count <= BR_PROC_STACK_MAX && h->data[h->count - 1].menuId == 8) --h->count;
}

// Loads stored record `index` into the current battle record; for the own
// record the owner's profile follows the game data.
static void LoadRecordToCurrent(GameData *gd, u32 index, HeapID heap) {
  // Preset to 0 so that a load which leaves it alone counts as failed; only 1 is taken as success.
  u32 result = 0;
  BattleRec_LoadToCurrent(GameData_GetSaveControl(gd), heap, &result, index);
  if (result != 1) {
    std::fprintf(stderr, "qzport: the recorder's record %u could not be read\n", (unsigned)index);
    return;
  }
  if (index == 0) QdzProfile_SetFromGameData((QdzProfile *)getVSPlayerAllocation(), gd);
}

// Works out the view's mode from the previous screen and stores it in recordKind. Coming back from
// the save screen or resuming after a replay brings no kind along, so those cases read the stored
// one and set returned.
static void BrCore_RecordBefore(void *work, void *coreWork, void *prevWork, u32 prevId) {
  BrRecordParam *p = (BrRecordParam *)work;
  BrCoreWork *cw = CoreWork(coreWork);
  BrData *data = cw->param->data;
  switch (prevId) {
    case BR_SCREEN_MENU: {
      // From the menu one number does two jobs: it is the view's mode and, when below BR_RECORDS,
      // also the slot to load into the current record.
      const u32 kind = prevWork ? ((const BrMenuParam *)prevWork)->nextValue : 0;
      p->mode = kind;
      data->recordKind = kind;
      if (kind < BR_RECORDS) LoadRecordToCurrent(CoreGameData(cw), kind, BR_MAIN_HEAP);
      break;
    }
    case BR_SCREEN_BVRANK:
      // Kept, so the view after a replay shows the list's entry again.
      p->mode = data->recordKind = BR_RECORD_MODE_LIST;
      p->data = data;
      break;
    case BR_SCREEN_CODEIN:
      p->mode = data->recordKind = BR_RECORD_MODE_NUMBER;
      if (prevWork) p->videoNumber = ((const BrCodeInProcParam *)prevWork)->videoNumber;
      break;
    case BR_SCREEN_BVSAVE:
      p->mode = data->recordKind;
      p->data = data;
      if (prevWork) p->videoNumber = ((const BrBvSaveParam *)prevWork)->videoNumber;
      p->returned = 1;
      break;
    case BR_PROC_ID_RESUMED:
      p->mode = data->recordKind;
      p->data = data;
      p->returned = 1;
      break;
    default:
      break;
  }
  p->fade = cw->fade;
  p->res = cw->res;
  p->procSys = cw->procSys;
  p->cellUnit = CoreClunit(cw);
  p->net = cw->net;
  p->gameData = CoreGameData(cw);
  p->playVideoNumber = &data->playVideoNumber;
  p->recInfo = &data->recInfo;
  p->replayFinished = &data->replayFinished;
}

// The first link of a replay request. BrMain_CoreFreeParam reads playRequest when the core's
// parameter is freed and then selects the battle.
static void BrCore_RecordAfter(void *work, void *coreWork) {
  if (((const BrRecordParam *)work)->result == 1) CoreWork(coreWork)->param->playRequest = 1;
}

static void BrCore_BtlSubwayBefore(void *work, void *coreWork, void *, u32) {
  BrBtlSubwayParam *p = (BrBtlSubwayParam *)work;
  BrCoreWork *cw = CoreWork(coreWork);
  p->fade = cw->fade;
  p->clunit = CoreClunit(cw);
  p->res = cw->res;
  p->procSys = cw->procSys;
  p->scoreData = GameData_GetBSubwayScoreData(CoreGameData(cw));
  p->gameData = CoreGameData(cw);
}

static void BrCore_RndMatchBefore(void *work, void *coreWork, void *, u32) {
  BrRndMatchParam *p = (BrRndMatchParam *)work;
  BrCoreWork *cw = CoreWork(coreWork);
  p->clunit = CoreClunit(cw);
  p->fade = cw->fade;
  p->res = cw->res;
  p->procSys = cw->procSys;
  p->gameData = CoreGameData(cw);
  p->rndMatch = RecordSave_GetRndMatchData(SaveControl_GetRecordSave(GameData_GetSaveControl(CoreGameData(cw))));
}

// A list opened from the menu or a search starts at the top, so both stored positions are reset.
// Coming back from the record view keeps rankKind and the positions, and sets resumed so the same
// list can be shown again.
static void BrCore_BvRankBefore(void *work, void *coreWork, void *prevWork, u32 prevId) {
  BrBvRankParam *p = (BrBvRankParam *)work;
  BrCoreWork *cw = CoreWork(coreWork);
  BrData *data = cw->param->data;
  if (prevId == BR_SCREEN_MENU) {
    p->listKind = prevWork ? ((const BrMenuParam *)prevWork)->nextValue : 0;
    data->rankKind = p->listKind;
    data->rankPos[0] = data->rankPos[1] = 0;
  } else if (prevId == BR_SCREEN_BVSEARCH) {
    p->listKind = 3;
    if (prevWork) p->search = ((const BrBvSearchParam *)prevWork)->cond;
    data->rankKind = 3;
    data->rankPos[0] = data->rankPos[1] = 0;
  } else if (prevId == BR_SCREEN_RECORD) {
    p->listKind = data->rankKind;
    p->resumed = 1;
  }
  p->fade = cw->fade;
  p->clunit = CoreClunit(cw);
  p->res = cw->res;
  p->procSys = cw->procSys;
  p->net = cw->net;
  p->data = data;
  // Points into the outer work's data, so positions written through it outlast this screen's block
  // and even a battle.
  p->listPos = data->rankPos;
}

static void BrCore_BvSearchBefore(void *work, void *coreWork, void *, u32) {
  BrBvSearchParam *p = (BrBvSearchParam *)work;
  BrCoreWork *cw = CoreWork(coreWork);
  p->fade = cw->fade;
  p->clunit = CoreClunit(cw);
  p->res = cw->res;
  p->procSys = cw->procSys;
  p->gameData = CoreGameData(cw);
}

static void BrCore_CodeInBefore(void *work, void *coreWork, void *, u32) {
  BrCodeInProcParam *p = (BrCodeInProcParam *)work;
  BrCoreWork *cw = CoreWork(coreWork);
  p->fade = cw->fade;
  p->clunit = CoreClunit(cw);
  p->res = cw->res;
  p->procSys = cw->procSys;
}

static void BrCore_BvSendBefore(void *work, void *coreWork, void *, u32) {
  BrBvSendParam *p = (BrBvSendParam *)work;
  BrCoreWork *cw = CoreWork(coreWork);
  p->fade = cw->fade;
  p->clunit = CoreClunit(cw);
  p->res = cw->res;
  p->procSys = cw->procSys;
  p->net = cw->net;
  p->gameData = CoreGameData(cw);
}

static void BrCore_BvDeleteBefore(void *work, void *coreWork, void *prevWork, u32 prevId) {
  BrBvDeleteParam *p = (BrBvDeleteParam *)work;
  BrCoreWork *cw = CoreWork(coreWork);
  if (prevId != BR_SCREEN_MENU)
    std::fprintf(stderr, "qzport: the recorder's delete screen is opened from screen %u, not the menu\n",
                 (unsigned)prevId);
  const u32 slot = prevId == BR_SCREEN_MENU && prevWork ? ((const BrMenuParam *)prevWork)->nextValue : 0;
  // Clamped so the slot is a valid record index: a value of BR_RECORDS or more becomes the last
  // slot. A call from any screen but the menu is logged and gets slot 0.
  p->slot = (s32)(slot < BR_RECORDS ? slot : BR_RECORDS - 1);
  p->fade = cw->fade;
  p->clunit = CoreClunit(cw);
  p->res = cw->res;
  p->procSys = cw->procSys;
  p->gameData = CoreGameData(cw);
  p->recInfo = &cw->param->data->recInfo;
}

// A deletion makes the cached record info stale, and loaded is normally set by now, so the reload
// is forced with FALSE.
static void BrCore_BvDeleteAfter(void *work, void *coreWork) {
  if (((const BrBvDeleteParam *)work)->deleted)
    BrCore_LoadRecordInfo(&CoreWork(coreWork)->param->data->recInfo, FALSE, CoreGameData(CoreWork(coreWork)),
                          BR_CORE_HEAP);
}

static void BrCore_BvSaveBefore(void *work, void *coreWork, void *prevWork, u32 prevId) {
  BrBvSaveParam *p = (BrBvSaveParam *)work;
  BrCoreWork *cw = CoreWork(coreWork);
  // The video number and the secure setting exist only in the record view's block, so they can be
  // copied only when that screen came just before.
  if (prevId == BR_SCREEN_RECORD && prevWork) {
    p->videoNumber = ((const BrRecordParam *)prevWork)->videoNumber;
    p->secure = (s32)((const BrRecordParam *)prevWork)->secure;
  } else {
    std::fprintf(stderr, "qzport: the recorder's save screen is opened from screen %u, not the record view\n",
                 (unsigned)prevId);
  }
  p->fade = cw->fade;
  p->clunit = CoreClunit(cw);
  p->res = cw->res;
  p->net = cw->net;
  p->procSys = cw->procSys;
  p->gameData = CoreGameData(cw);
  p->recInfo = &cw->param->data->recInfo;
}

// Rereads the cache after a save, then loads the saved slot again. The second load matters because
// the cache pass leaves another slot's data in the current record, and BrCore_RecordBefore loads
// nothing itself when the user returns from the save screen.
static void BrCore_BvSaveAfter(void *work, void *coreWork) {
  const BrBvSaveParam *p = (const BrBvSaveParam *)work;
  if (!p->saved) return;
  BrCoreWork *cw = CoreWork(coreWork);
  BrCore_LoadRecordInfo(&cw->param->data->recInfo, FALSE, CoreGameData(cw), BR_CORE_HEAP);
  if (p->savedSlot >= 0 && p->savedSlot < (s32)BR_RECORDS)
    LoadRecordToCurrent(CoreGameData(cw), (u32)p->savedSlot, (HeapID)((u32)BR_CORE_HEAP | (u32)HEAPID_TAIL));
}

// Fills the fields that both musical screens share. The send screen's block is passed in through a
// cast, so its fields up to gameData must keep the same order and types as the look screen's.
static void FillMusical(BrMusicalLookParam *p, BrCoreWork *cw) {
  p->fade = cw->fade;
  p->sidebar = cw->sidebar;
  p->graphic = cw->graphic;
  p->res = cw->res;
  p->procSys = cw->procSys;
  p->net = cw->net;
  p->gameData = CoreGameData(cw);
}

static void BrCore_MusicalLookBefore(void *work, void *coreWork, void *, u32) {
  FillMusical((BrMusicalLookParam *)work, CoreWork(coreWork));
}

static void BrCore_MusicalSendBefore(void *work, void *coreWork, void *, u32) {
  // This compares the offset of gameData alone, so a swap of two equally sized fields before it
  // would still compile.
  static_assert(offsetof(BrMusicalSendParam, gameData) == offsetof(BrMusicalLookParam, gameData), "same fields");
  FillMusical((BrMusicalLookParam *)work, CoreWork(coreWork));
}

// The overlays of the rows come from the image; the port loads none here.
QZ_MACHDATA BrProcData sBrProcTable[BR_SCREENS] = {
    {&BR_START_PROC_FUNCTIONS, sizeof(BrStartParam), 0xFFFFFFFFu, BrCore_StartBefore, BrCore_StartAfter},
    {&BR_MENU_PROC_FUNCTIONS, sizeof(BrMenuParam), 0xFFFFFFFFu, BrCore_MenuBefore, BrCore_MenuAfter},
    {&BR_RECORD_PROC_FUNCTIONS, sizeof(BrRecordParam), 0xFFFFFFFFu, BrCore_RecordBefore, BrCore_RecordAfter},
    {&BR_BTLSUBWAY_PROC_FUNCTIONS, sizeof(BrBtlSubwayParam), 0xFFFFFFFFu, BrCore_BtlSubwayBefore, nullptr},
    {&BR_RNDMATCH_PROC_FUNCTIONS, sizeof(BrRndMatchParam), 0xFFFFFFFFu, BrCore_RndMatchBefore, nullptr},
    {&BR_BVRANK_PROC_FUNCTIONS, sizeof(BrBvRankParam), 0xFFFFFFFFu, BrCore_BvRankBefore, nullptr},
    {&BR_BVSEARCH_PROC_FUNCTIONS, sizeof(BrBvSearchParam), 0xFFFFFFFFu, BrCore_BvSearchBefore, nullptr},
    {&BR_CODEIN_PROC_FUNCTIONS, sizeof(BrCodeInProcParam), 0xFFFFFFFFu, BrCore_CodeInBefore, nullptr},
    {&BR_BVSEND_PROC_FUNCTIONS, sizeof(BrBvSendParam), 0xFFFFFFFFu, BrCore_BvSendBefore, nullptr},
    {&BR_BVDELETE_PROC_FUNCTIONS, sizeof(BrBvDeleteParam), 0xFFFFFFFFu, BrCore_BvDeleteBefore, BrCore_BvDeleteAfter},
    {&BR_BVSAVE_PROC_FUNCTIONS, sizeof(BrBvSaveParam), 0xFFFFFFFFu, BrCore_BvSaveBefore, BrCore_BvSaveAfter},
    {&BR_MUSICAL_LOOK_PROC_FUNCTIONS, sizeof(BrMusicalLookParam), 0xFFFFFFFFu, BrCore_MusicalLookBefore, nullptr},
    {&BR_MUSICAL_SEND_PROC_FUNCTIONS, sizeof(BrMusicalSendParam), 0xFFFFFFFFu, BrCore_MusicalSendBefore, nullptr},
};

// Order matters: the graphic must exist before CoreClunit can give the sidebar its unit, the
// resources before the fade takes its colour from them, and the fade before the sidebar that uses
// it. Without game data the colour falls back to 0 and no record info is read.
static int BrCore_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, BR_CORE_HEAP, BR_CORE_HEAP_SIZE);
  BrCoreWork *cw = (BrCoreWork *)QJL_ProcInitSubsystem(proc, sizeof(BrCoreWork), BR_CORE_HEAP);
  std::memset(cw, 0, sizeof(*cw));
  cw->param = (BrCoreParam *)param;
  BrMainParam *mp = MainParam(cw);
  const BOOL back = cw->param->returnedFromReplay ? TRUE : FALSE;
  // Cleared on each entry, so a relogin result from an earlier run of the screens is not reported
  // again.
  mp->result = 0;
  cw->graphic = BrGraphic_Init(mp->mode == 2, 1, BR_CORE_HEAP);
  TrainerGameInfo *card = mp->gameData ? getTrainerGameInfoAddress(GameData_GetSaveControl(mp->gameData)) : nullptr;
  const u32 colour = card ? TrainerCard_GetBattleRecorderColor(card) : 0;
  cw->res = BrRes_Init(colour, mp->mode == BR_MODE_FIELD, BR_CORE_HEAP);
  BrRes_LoadBG(cw->res, 0, BR_CORE_HEAP);
  BrRes_LoadBG(cw->res, 1, BR_CORE_HEAP);
  cw->procSys = BrProcSys_Init(BR_SCREEN_START, sBrProcTable, BR_SCREENS, cw, &cw->param->data->procRecovery,
                               BR_CORE_HEAP);
  cw->fade = BrFade_Init(BR_CORE_HEAP);
  BrFade_LoadPltt(cw->fade);
  BrFade_SetColor(cw->fade, BrRes_GetFadeColor(cw->res));
  // A first opening starts with both screens covered by the fade colour. After a replay they are
  // left uncovered, and the sidebar is put straight at its end position further down.
  if (!back) BrFade_FillColor(cw->fade, BR_FADE_SCREEN_BOTH);
  cw->sidebar = BrSidebar_Init(CoreClunit(cw), cw->fade, cw->res, BR_CORE_HEAP);
  if (mp->gameData) BrCore_LoadRecordInfo(&cw->param->data->recInfo, TRUE, mp->gameData, BR_CORE_HEAP);
  // Outside field mode the network part and its own music are used; field mode loads an overlay
  // instead and lowers the player volume. BrCore_ProcExit undoes whichever branch ran.
  if (mp->mode != BR_MODE_FIELD) {
    cw->net = BrNet_Init(mp->gameData, mp->loginResult, BR_CORE_HEAP);
    if (cw->net) QJL_NetSetIconScreen(0, BR_CORE_HEAP);
    QJL_SndBGMPlay(BR_ONLINE_MUSIC, 0xffff);
  } else {
    QJL_OvlLoad(BR_CORE_FIELD_OVERLAY);
    if (!back && mp->gameData)
      FieldSnd_SetPlayerVolumeFade(GameData_GetFieldSoundSystem(mp->gameData), 64, 0);
  }
  if (back) {
    BrSidebar_SetEndPos(cw->sidebar);
    BrSidebar_StartBound(cw->sidebar);
    BrFade_SetAlpha(cw->fade, BR_FADE_SCREEN_BOTH, 0);
  }
  // Recorded on the first opening only, so coming back from a replay does not count as another
  // visit.
  if (mp->mode == 1 && !back) DideDovuvi_RecordActivity(BR_ACTIVITY_VIDEO);
  return 1;
}

// Fades in, runs the screens, then fades out. The updates happen in state 3 alone, so nothing
// moves during either fade. The end test follows a complete update, and net may be null, hence its
// check.
static int BrCore_ProcMain(QJL_Proc *, int *seq, void *, void *work) {
  BrCoreWork *cw = (BrCoreWork *)work;
  switch (*seq) {
    case 0:
      *seq = 1;
      break;
    case 1:
      QJL_FadeSet(3, 16, 0, 0);
      *seq = 2;
      break;
    case 2:
      if (!QJL_FadeIsRunning()) *seq = 3;
      break;
    case 3:
      BrFade_Main(cw->fade);
      BrSidebar_Main(cw->sidebar);
      BrProcSys_Main(cw->procSys);
      BrGraphic_Main(cw->graphic);
      if (cw->net) BrNet_Main(cw->net);
      if (BrProcSys_IsEnd(cw->procSys)) *seq = 4;
      break;
    case 4:
      QJL_FadeSet(3, 0, 16, 0);
      *seq = 5;
      break;
    case 5:
      if (!QJL_FadeIsRunning()) *seq = 6;
      break;
    default:
      return 1;
  }
  return 0;
}

static int BrCore_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  BrCoreWork *cw = (BrCoreWork *)work;
  BrMainParam *mp = MainParam(cw);
  // Raises the volume that was lowered to 64 on entry. This also runs when leaving for a battle,
  // after which BrMain_BattleFreeParam lowers it again.
  if (mp->mode == BR_MODE_FIELD && mp->gameData)
    FieldSnd_SetPlayerVolumeFade(GameData_GetFieldSoundSystem(mp->gameData), 127, 0);
  if (cw->net) {
    // The failure has to be read before BrNet_Exit. The result lives in the caller's parameter, so
    // it survives the release of this work block.
    if (BrNet_IsFailed(cw->net)) mp->result = BR_RESULT_RELOGIN;
    BrNet_Exit(cw->net);
  } else if (mp->mode == BR_MODE_FIELD) {
    QJL_OvlUnload(BR_CORE_FIELD_OVERLAY);
  }
  BrSidebar_Exit(cw->sidebar, cw->res);
  BrFade_Exit(cw->fade);
  BrProcSys_Exit(cw->procSys);
  // The frame colour may have changed while the screens ran, so it is written back to the trainer
  // card here, while the resources that hold it still exist. The sidebar's exit above needs those
  // resources too.
  if (mp->mode == BR_MODE_FIELD && mp->gameData)
    if (TrainerGameInfo *card = getTrainerGameInfoAddress(GameData_GetSaveControl(mp->gameData)))
      TrainerCard_SetBattleRecorderColor(card, BrRes_GetColor(cw->res));
  BrRes_UnloadBG(cw->res, 0);
  BrRes_UnloadBG(cw->res, 1);
  BrRes_Exit(cw->res);
  BrGraphic_Exit(cw->graphic);
  // The work block lives on BR_CORE_HEAP, so it is released before the heap goes, and cw must not
  // be used past this point.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(BR_CORE_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BR_CORE_PROC_FUNCTIONS = {BrCore_ProcInit, BrCore_ProcMain, BrCore_ProcExit};

}  // namespace QZ_NS
