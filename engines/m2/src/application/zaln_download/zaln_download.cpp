// The world tournament download's process: login, download, logout and the
// tournament list, each a process of its own run by a small step runner.
// A failed login gives the field's music back and ends the run.
#include "m2/zaln_download.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/app_params.h"
#include "m2/assert.h"
#include "m2/event_bsubway.h"
#include "m2/event_wifi.h"
#include "m2/random.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/t_download.h"
#include "m2/zaln_system.h"

namespace QZ_NS {

enum : u32 {
  LOGIN_SERVICE = 54,
  LOGIN_MUSIC = 1153,
  MUSIC_FADE = 6,
  TDOWNLOAD_RECEIVED_MODE = 1,
};

enum : u32 { SEQ_START, SEQ_QUEUE, SEQ_RUN, SEQ_FINISH, SEQ_END };

// ---------------------------------------------------------------- the tournament file

BOOL ZalnDownloadTournament_IsForThisVersion(u32 kind) { return TDownloadSave_IsKindUsable(kind); }

BOOL ZalnDownloadTournament_IsChecksumValid(const u8 *record) {
  u32 stored;
  std::memcpy(&stored, record + TOURNAMENT_CRC_AT, 4);
  return stored == getCRC16(record, TOURNAMENT_CRC_AT);
}

BOOL ZalnDownloadTournament_IsValid(const u8 *record) { return TDownloadSave_IsValid(record); }

// ---------------------------------------------------------------- steps

static void *ZalnDownload_SetupLogin(HeapID heap, ZalnDownloadWork *owner, s32 previous) {
  auto *p = (WifiLoginParam *)QJL_HeapAlloc(heap, sizeof(WifiLoginParam), TRUE);
  p->gameData = owner->param->gameData;
  p->kind = 0;
  p->variant = 1;
  p->service = LOGIN_SERVICE;
  p->token = nullptr;
  p->keepMusic = 1;
  if (previous == ZALN_STEP_DOWNLOAD) {
    p->entryMode = 1;
  } else {
    p->entryMode = 0;
    QJL_SndBGMPlay(LOGIN_MUSIC, 0xFFFF);
    QJL_SndBGMFadeIn(MUSIC_FADE);
  }
  return p;
}

static void ZalnDownload_FinishLogin(void *stepWork, ZalnDownloadWork *owner) {
  auto *p = (WifiLoginParam *)stepWork;
  if (p->result == 0)
    ZalnDownloadSeq_SetNext(&owner->seq, ZALN_STEP_DOWNLOAD);
  else
    QJL_SndBGMPop();
  QJL_HeapFree(p);
}

static void *ZalnDownload_SetupLogout(HeapID heap, ZalnDownloadWork *owner, s32) {
  auto *p = (WifiLogoutParam *)QJL_HeapAlloc(heap, sizeof(WifiLogoutParam), TRUE);
  *p = {owner->param->gameData, 0, 1, 1, 0};
  return p;
}

static void ZalnDownload_FinishLogout(void *stepWork, ZalnDownloadWork *owner) {
  if (!owner->error) ZalnDownloadSeq_SetNext(&owner->seq, ZALN_STEP_TOURNAMENTS);
  QJL_SndBGMFadeOut(MUSIC_FADE);
  QJL_SndBGMPop();
  QJL_HeapFree(stepWork);
}

static void *ZalnDownload_SetupDownload(HeapID heap, ZalnDownloadWork *owner, s32) {
  auto *p = (ZalnDownloadNetParam *)QJL_HeapAlloc(heap, sizeof(ZalnDownloadNetParam), TRUE);
  p->gameData = owner->param->gameData;
  p->buffer = owner->buffer;
  return p;
}

static void ZalnDownload_FinishDownload(void *stepWork, ZalnDownloadWork *owner) {
  auto *p = (ZalnDownloadNetParam *)stepWork;
  if (p->result == ZALN_DOWNLOAD_CONNECTION_ERROR) {
    ZalnDownloadSeq_SetNext(&owner->seq, ZALN_STEP_LOGIN);
  } else {
    owner->error = p->result == ZALN_DOWNLOAD_NOTHING_USABLE ? 1 : 0;
    ZalnDownloadSeq_SetNext(&owner->seq, ZALN_STEP_LOGOUT);
  }
  QJL_HeapFree(p);
}

static void *ZalnDownload_SetupTournaments(HeapID heap, ZalnDownloadWork *owner, s32) {
  auto *p = (ZalnDownloadParam *)QJL_HeapAlloc(heap, sizeof(ZalnDownloadParam), TRUE);
  p->gameSystem = owner->param->system;
  p->received = owner->buffer;
  p->mode = TDOWNLOAD_RECEIVED_MODE;
  return p;
}

static void ZalnDownload_FinishTournaments(void *stepWork, ZalnDownloadWork *) { QJL_HeapFree(stepWork); }

QZ_MACHDATA static ZalnDownloadStep sZalnDownloadSteps[ZALN_DOWNLOAD_STEPS] = {
    {0, &WIFILOGIN_PROC_FUNCTIONS, ZalnDownload_SetupLogin, ZalnDownload_FinishLogin},
    {0, &WIFILOGOUT_PROC_FUNCTIONS, ZalnDownload_SetupLogout, ZalnDownload_FinishLogout},
    {0, &ZALN_DOWNLOAD_NET_PROC_FUNCTIONS, ZalnDownload_SetupDownload, ZalnDownload_FinishDownload},
    {0, &T_DOWNLOAD_PROC_FUNCTIONS, ZalnDownload_SetupTournaments, ZalnDownload_FinishTournaments},
};
QZ_ASSET(QZ_GAME_CODE, "zaln_download_sZalnDownloadSteps", sZalnDownloadSteps, "u32,ptr*3")

// ---------------------------------------------------------------- the runner

void ZalnDownloadSeq_Init(ZalnDownloadSeq *seq, const ZalnDownloadStep *steps, ZalnDownloadWork *owner, HeapID heap) {
  std::memset(seq, 0, sizeof *seq);
  seq->procMgr = CreateGameProcManager(heap);
  seq->heap = heap;
  seq->owner = owner;
  seq->steps = steps;
}

void ZalnDownloadSeq_SetNext(ZalnDownloadSeq *seq, s32 step) { seq->next = step; }

BOOL ZalnDownloadSeq_Update(ZalnDownloadSeq *seq) {
  const ZalnDownloadStep &row = seq->steps[seq->current];
  switch (seq->state) {
  case SEQ_START:
    seq->previous = seq->current;
    seq->current = seq->next;
    seq->state = SEQ_QUEUE;
    break;
  case SEQ_QUEUE:
    seq->stepWork = row.setup ? row.setup(seq->heap, seq->owner, seq->previous) : nullptr;
    QueueGameProc(seq->procMgr, (s32)row.overlay, row.procs, seq->stepWork);
    seq->state = SEQ_RUN;
    break;
  case SEQ_RUN: {
    const int r = QJL_ProcMgrUpdate(seq->procMgr);
    if (r == 0 || r == 2) QJL_NetErrShow(0);
    if (r == 0) seq->state = SEQ_FINISH;
    break;
  }
  case SEQ_FINISH:
    if (row.finish) row.finish(seq->stepWork, seq->owner);
    seq->stepWork = nullptr;
    seq->state = seq->next == seq->current ? SEQ_END : SEQ_START;
    break;
  default:
    return TRUE;
  }
  return FALSE;
}

void ZalnDownloadSeq_Free(ZalnDownloadSeq *seq) {
  QJL_ASSERT(seq->stepWork == nullptr);
  FreeGameProcManager(seq->procMgr);
  seq->procMgr = nullptr;
}

// ---------------------------------------------------------------- the process

static int ZalnDownload_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, ZALN_DOWNLOAD_HEAP, ZALN_DOWNLOAD_HEAP_SIZE);
  auto *w = (ZalnDownloadWork *)QJL_ProcInitSubsystem(proc, sizeof(ZalnDownloadWork), ZALN_DOWNLOAD_HEAP);
  std::memset(w, 0, sizeof *w);
  w->buffer = (u8 *)QJL_HeapAlloc(ZALN_DOWNLOAD_HEAP, ZALN_DOWNLOAD_BUFFER, TRUE);
  w->param = (ZalnDownloadCall *)param;
  ZalnDownloadSeq_Init(&w->seq, sZalnDownloadSteps, w, ZALN_DOWNLOAD_HEAP);
  QJL_SndBGMPush();
  ZalnDownloadSeq_SetNext(&w->seq, ZALN_STEP_LOGIN);
  return 1;
}

static int ZalnDownload_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (ZalnDownloadWork *)work;
  switch (*seq) {
  case 0:
    *seq = 1;
    break;
  case 1:
    if (ZalnDownloadSeq_Update(&w->seq)) *seq = 2;
    break;
  default:
    return 1;
  }
  return 0;
}

static int ZalnDownload_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (ZalnDownloadWork *)work;
  ZalnDownloadSeq_Free(&w->seq);
  QJL_HeapFree(w->buffer);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(ZALN_DOWNLOAD_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS ZALN_DOWNLOAD_PROC_FUNCTIONS = {ZalnDownload_Init, ZalnDownload_Main, ZalnDownload_Exit};

} // namespace QZ_NS
