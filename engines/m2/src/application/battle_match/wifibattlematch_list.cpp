// The team exchange between the team choice and the battle: the chosen team
// goes to the partner and the partner's comes back, over the online link with
// a match network layer of its own or over the live competition's infrared
// link.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/battle_proc.h"
#include "m2/event_irc.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/livebattlematch_irc.h"
#include "m2/net_layer.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/wifibattlematch_net.h"
#include "m2/wifibattlematch_sys.h"
#include "m2/xnc_rap_common.h"

namespace QZ_NS {

QZ_MACHDATA PROC_FUNCTIONS WIFIBATTLEMATCH_EXCHANGE_PROC_FUNCTIONS = {
    WifiBattleMatchExchange_Init, WifiBattleMatchExchange_Main, WifiBattleMatchExchange_Exit};

enum : u32 {
  EXCHANGE_HEAP = 88,
  EXCHANGE_HEAP_SIZE = 0x10000,
  OVERLAY_A = 139,
  OVERLAY_B = 189,
  OVERLAY_NET = 260,
  OVERLAY_IRC = 261,
  LIVE_EXCHANGE_TIMING_GROUP = 31,
  RESULT_GO_ON = 0,
  RESULT_RELOGIN = 1,
  RESULT_IRC_ERROR = 2,
  RESULT_RESTART_LINK = 3,
};

struct WifiBattleMatchExchangeWork {
  void *link;  // the match network layer online, the infrared link live
};

static void LoadNetOverlays() {
  QJL_OvlLoad(OVERLAY_A);
  QJL_OvlLoad(OVERLAY_B);
  QJL_OvlLoad(OVERLAY_NET);
}
static void UnloadNetOverlays() {
  QJL_OvlUnload(OVERLAY_NET);
  QJL_OvlUnload(OVERLAY_B);
  QJL_OvlUnload(OVERLAY_A);
}

static void WifiBattleMatchExchange_InitWifi(WifiBattleMatchExchangeWork *, WifiBattleMatchExchangeParam *) {}

static void WifiBattleMatchExchange_InitIrc(WifiBattleMatchExchangeWork *w, WifiBattleMatchExchangeParam *p) {
  QJL_OvlLoad(OVERLAY_IRC);
  w->link = LiveBattleMatchIrc_Create(p->param->gameData, EXCHANGE_HEAP);
}

int WifiBattleMatchExchange_Init(QJL_Proc *proc, int *, void *param, void *) {
  auto *p = (WifiBattleMatchExchangeParam *)param;
  QJL_HeapCreateChild(1, EXCHANGE_HEAP, EXCHANGE_HEAP_SIZE);
  auto *w = (WifiBattleMatchExchangeWork *)QJL_ProcInitSubsystem(proc, sizeof(WifiBattleMatchExchangeWork),
                                                                 EXCHANGE_HEAP);
  std::memset(w, 0, sizeof *w);
  p->result = RESULT_GO_ON;
  if (p->live) WifiBattleMatchExchange_InitIrc(w, p);
  else WifiBattleMatchExchange_InitWifi(w, p);
  return 1;
}

static void SendTiming(u32 n, u32 group) { NetHandle_SendTimingPair(NetHandle_GetOwn(), n, group); }
static bool TimingCame(u32 n, u32 group) { return NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), n, group); }

// True when the exchange is over (done or failed, the result says which).
static BOOL WifiBattleMatchExchange_MainWifi(WifiBattleMatchExchangeWork *w, WifiBattleMatchExchangeParam *p,
                                             int *seq) {
  if (QJL_NetIsInitialized()) {
    switch (XNCRapCommon_CheckError(TRUE, TRUE)) {
    case 0: break;
    case 1:
    case 4: p->result = RESULT_RESTART_LINK; return TRUE;
    default: p->result = RESULT_RELOGIN; return TRUE;
    }
  }
  auto *net = (WifiBattleMatchNet *)w->link;
  auto timing = [&](u32 n) {
    if ((*seq & 1) == 0) {
      SendTiming(n, WBM_TIMING_GROUP);
      (*seq)++;
      return false;
    }
    if (!TimingCame(n, WBM_TIMING_GROUP)) return false;
    (*seq)++;
    return true;
  };
  switch (*seq) {
  case 0:
  case 1: timing(16); break;
  case 2:
    LoadNetOverlays();
    w->link = WifiBattleMatchNet_Create((WifiBattleMatchNetRecord *)p->matchRecord, p->param->gameData, nullptr,
                                        EXCHANGE_HEAP);
    *seq = 3;
    break;
  case 3:
  case 4: timing(17); break;
  case 5:
    if (WifiBattleMatchNet_SendParty(net, p->ownBattleParty)) *seq = 6;
    break;
  case 6:
    if (WifiBattleMatchNet_TakeParty(net, p->partnerBattleParty)) *seq = 7;
    break;
  case 7:
  case 8: timing(18); break;
  case 9:
    WifiBattleMatchNet_Delete(net);
    w->link = nullptr;
    UnloadNetOverlays();
    *seq = 10;
    break;
  case 10: timing(19); break;
  case 11:
    if (TimingCame(19, WBM_TIMING_GROUP)) return TRUE;
    break;
  default: return TRUE;
  }
  return FALSE;
}

static BOOL WifiBattleMatchExchange_MainIrc(WifiBattleMatchExchangeWork *w, WifiBattleMatchExchangeParam *p,
                                            int *seq) {
  if (QJL_NetErrCheck()) {
    QJL_NetErrMarkShown();
    p->result = RESULT_IRC_ERROR;
    return TRUE;
  }
  auto *irc = (LiveBattleMatchIrc *)w->link;
  BOOL done = FALSE;
  switch (*seq) {
  case 0: *seq = 1; break;
  case 1:
    SendTiming(17, LIVE_EXCHANGE_TIMING_GROUP);
    *seq = 2;
    break;
  case 2:
    if (TimingCame(17, LIVE_EXCHANGE_TIMING_GROUP)) *seq = 3;
    break;
  case 3:
    if (LiveBattleMatchIrc_SendParty(irc, p->ownBattleParty)) *seq = 4;
    break;
  case 4:
    if (LiveBattleMatchIrc_TakeParty(irc, p->partnerBattleParty)) *seq = 5;
    break;
  default: done = TRUE; break;
  }
  if (irc) LiveBattleMatchIrc_Main(irc);
  return done;
}

int WifiBattleMatchExchange_Main(QJL_Proc *, int *seq, void *param, void *work) {
  auto *p = (WifiBattleMatchExchangeParam *)param;
  auto *w = (WifiBattleMatchExchangeWork *)work;
  return p->live ? WifiBattleMatchExchange_MainIrc(w, p, seq) : WifiBattleMatchExchange_MainWifi(w, p, seq);
}

static void WifiBattleMatchExchange_ExitWifi(WifiBattleMatchExchangeWork *w) {
  if (!w->link) return;
  WifiBattleMatchNet_Delete((WifiBattleMatchNet *)w->link);
  w->link = nullptr;
  UnloadNetOverlays();
}

static void WifiBattleMatchExchange_ExitIrc(WifiBattleMatchExchangeWork *w) {
  if (w->link) LiveBattleMatchIrc_Delete((LiveBattleMatchIrc *)w->link);
  w->link = nullptr;
  QJL_OvlUnload(OVERLAY_IRC);
}

int WifiBattleMatchExchange_Exit(QJL_Proc *proc, int *, void *param, void *work) {
  auto *p = (WifiBattleMatchExchangeParam *)param;
  auto *w = (WifiBattleMatchExchangeWork *)work;
  if (p->live) WifiBattleMatchExchange_ExitIrc(w);
  else WifiBattleMatchExchange_ExitWifi(w);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(EXCHANGE_HEAP);
  return 1;
}

} // namespace QZ_NS
