// The spin trade's outer process: the gathering, then (when it ended with a
// start) the party list with its status screen, then the game, each run as
// a sub-process; the shared work and its link work live from the first step
// to the last.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/game_data.h"
#include "m2/qjl_net.h"
#include "m2/spin_trade.h"
#include "m2/vosk_list.h"
#include "m2/voskzuv.h"
#include "m2/vstatus.h"
#include "m2/play_time.h"

namespace QZ_NS {

namespace {

// SpinTradeProc_Init clears the work to zero, so SEQ_START_RECEIPT must stay 0 to be the first
// step. The OVL_ values share this enum but are never steps; they go to QJL_ProcMgrQueueProc with
// the list and the status screen.
enum : u32 {
  SEQ_START_RECEIPT = 0,
  SEQ_WAIT_RECEIPT = 1,
  SEQ_WAIT_LIST = 2,
  SEQ_WAIT_STATUS = 3,
  SEQ_WAIT_MAIN = 4,
  SEQ_END = 5,
  OVL_LIST = 165,
  OVL_STATUS = 207,
};

int StartReceipt(SpinTradeSys *s) {
  s->work = SpinTradeProcWork_Create(s->param, SPIN_TRADE_SYS_HEAP);
  QJL_ProcMgrQueueProc(s->procs, -1, &sReceiptProcFunctions, s->work);
  s->seq = SEQ_WAIT_RECEIPT;
  return 0;
}

void QueueList(SpinTradeSys *s, u32 slot) {
  s->list = SpinTrade_CreateVoskListParam(s, SPIN_TRADE_LIST_MODE, slot);
  QJL_ProcMgrQueueProc(s->procs, OVL_LIST, &VOSKLIST_PROC_FUNCTIONS, s->list);
  s->seq = SEQ_WAIT_LIST;
}

// The started flag was copied into the shared work by the gathering's exit. Without it the list is
// skipped and the next step frees the work.
int WaitReceipt(SpinTradeSys *s) {
  if (!SpinTradeProcWork_IsReceiptDone(s->work)) {
    s->seq = SEQ_END;
    return 0;
  }
  QjlNet_SetAutoExit(TRUE);
  QueueList(s, 0);
  return 0;
}

int WaitList(SpinTradeSys *s) {
  // The answer is read out before the parameter block is freed below. A block that could not be
  // made counts as result 0, slot 0 and no party.
  const u32 result = s->list ? s->list->result : 0;
  const u32 slot = s->list ? s->list->position : 0;
  VoskParty *party = s->list ? s->list->party : nullptr;
  if (s->list) QJL_HeapFree(s->list), s->list = nullptr;
  if (result == VOSK_LIST_RESULT_STATUS) {
    VStatusParam *st = (VStatusParam *)QJL_HeapAlloc(SPIN_TRADE_SYS_HEAP, sizeof(VStatusParam), TRUE);
    std::memset(st, 0, sizeof *st);
    st->source = party;
    st->gameData = s->gameData;
    st->sourceKind = 1;
    st->mode = 1;
    st->count = party ? (u8)VoskParty_GetVskCount(party) : 0;
    st->index = (u8)slot;
    st->nationalDud = s->gameData ? VoskZuv_IsNationalObtained(GameData_GetVoskzuv(s->gameData)) : 0;
    s->status = st;
    QJL_ProcMgrQueueProc(s->procs, OVL_STATUS, &VSTATUS_PROC_FUNCTIONS, st);
    s->seq = SEQ_WAIT_STATUS;
    return 0;
  }
  // Every other answer is the choice: there is no way back to the gathering.
  s->work->partySlot = slot < PARTY_SLOTS ? slot : 0;
  QJL_ProcMgrQueueProc(s->procs, -1, &sMainProcFunctions, s->work);
  s->seq = SEQ_WAIT_MAIN;
  return 0;
}

// The index left in the status block becomes the list's new position: if the screen ends on index
// 4, the list reopens at 4.
int WaitStatus(SpinTradeSys *s) {
  const u32 slot = s->status ? s->status->index : 0;
  if (s->status) QJL_HeapFree(s->status), s->status = nullptr;
  QueueList(s, slot);
  return 0;
}

int WaitMain(SpinTradeSys *s) {
  s->seq = SEQ_END;
  return 0;
}

// The pointer is cleared so that SpinTradeProc_Exit does not free the work a second time.
int End(SpinTradeSys *s) {
  if (s->work) SpinTradeProcWork_Free(s->work), s->work = nullptr;
  return 1;
}

} // namespace

QZ_MACHDATA PROC_FUNCTIONS SPIN_TRADE_PROC_FUNCTIONS = {SpinTradeProc_Init, SpinTradeProc_Main, SpinTradeProc_Exit};
QZ_MACHDATA PROC_FUNCTIONS sReceiptProcFunctions = {SpinTradeReceipt_Init, SpinTradeReceipt_Main,
                                                     SpinTradeReceipt_Exit};
QZ_MACHDATA PROC_FUNCTIONS sMainProcFunctions = {SpinTradeMain_Init, SpinTradeMain_Main, SpinTradeMain_Exit};

// The parameter is kept by pointer, so it has to outlive this process.
int SpinTradeProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  SpinTradeSys *s = (SpinTradeSys *)QJL_ProcInitSubsystem(proc, sizeof(SpinTradeSys), SPIN_TRADE_SYS_HEAP);
  std::memset(s, 0, sizeof *s);
  s->param = (SpinTradeParam *)param;
  s->gameData = s->param ? s->param->gameData : nullptr;
  s->procs = QJL_ProcMgrCreate(SPIN_TRADE_SYS_HEAP);
  return 1;
}

int SpinTradeProc_Main(QJL_Proc *, int *, void *, void *work) {
  SpinTradeSys *s = (SpinTradeSys *)work;
  // While a sub-process runs nothing else happens, so each Wait step is entered only after the
  // process it queued has ended and left its answer.
  if (QJL_ProcMgrUpdate(s->procs) != 0) return 0;
  switch (s->seq) {
  case SEQ_START_RECEIPT: return StartReceipt(s);
  case SEQ_WAIT_RECEIPT: return WaitReceipt(s);
  case SEQ_WAIT_LIST: return WaitList(s);
  case SEQ_WAIT_STATUS: return WaitStatus(s);
  case SEQ_WAIT_MAIN: return WaitMain(s);
  default: return End(s);
  }
}

int SpinTradeProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  SpinTradeSys *s = (SpinTradeSys *)work;
  // This frees the work only when the process is left before End has run.
  if (s->work) SpinTradeProcWork_Free(s->work), s->work = nullptr;
  if (s->procs) QJL_ProcMgrFree(s->procs);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

// The caller owns the result and releases it with SpinTradeProcWork_Free. The parameter is set
// before the link work is created, because that call receives this block.
SpinTradeProcWork *SpinTradeProcWork_Create(SpinTradeParam *param, HeapID heap) {
  SpinTradeProcWork *w = (SpinTradeProcWork *)QJL_HeapAlloc(heap, sizeof(SpinTradeProcWork), TRUE);
  std::memset(w, 0, sizeof *w);
  w->param = param;
  w->comm = SpinTradeComm_Create(w, heap);
  return w;
}

void SpinTradeProcWork_Free(SpinTradeProcWork *w) {
  if (!w) return;
  // The link is ended before its memory is released, and the block it was created with goes last.
  SpinTradeComm_End(w->comm);
  SpinTradeComm_Free(w->comm);
  QJL_HeapFree(w);
}

u32 SpinTradeProcWork_IsReceiptDone(const SpinTradeProcWork *w) { return w ? w->started : 0; }

// May return null, which WaitList accepts. Without game data the party is null too.
VoskListParam *SpinTrade_CreateVoskListParam(SpinTradeSys *s, u32 mode, u32 slot) {
  VoskParty *party = s->gameData ? GameData_GetParty(s->gameData) : nullptr;
  VoskListParam *p = VoskListParam_Create(s->gameData, mode, party, SPIN_TRADE_SYS_HEAP);
  if (p) p->position = slot;
  return p;
}

} // namespace QZ_NS
