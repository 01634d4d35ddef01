// The two steps between finding an opponent and the battle: the team list,
// where the player picks the battle team from the party within the
// regulation's time limit (with the status screen on request), and the team
// exchange, where the chosen team goes to the partner and the partner's comes
// back, over the online link with a match network layer of its own or over
// the live competition's infrared link.
#include <cstring>

#include "base/machine_mem.h"
#include "os/os_tick.h"

#include "m2/battle_proc.h"
#include "m2/event_irc.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/livebattlematch_irc.h"
#include "m2/net_layer.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/play_time.h"
#include "m2/qjl_net.h"
#include "m2/regulation.h"
#include "m2/services.h"
#include "m2/vosk_list.h"
#include "m2/voskzuv.h"
#include "m2/vstatus.h"
#include "m2/wifibattlematch_list.h"
#include "m2/wifibattlematch_net.h"
#include "m2/wifibattlematch_sys.h"
#include "m2/xnc_rap_common.h"

namespace QZ_NS {

// Both procs work the same way: Init creates heap 88 and the work on it, Main returns 0 until the
// step is over and 1 then, and Exit takes everything down again. The outcome goes back to the
// caller through result in the parameter. Since the two share one heap number, the list has to
// have exited before the exchange is started.
QZ_MACHDATA PROC_FUNCTIONS WIFIBATTLEMATCH_LIST_PROC_FUNCTIONS = {WifiBattleMatchList_Init, WifiBattleMatchList_Main,
                                                                  WifiBattleMatchList_Exit};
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
  // Both Init functions set RESULT_GO_ON, and it stays unless a link check in Main replaces it.
  RESULT_GO_ON = 0,
  RESULT_RELOGIN = 1,
  RESULT_IRC_ERROR = 2,
  RESULT_RESTART_LINK = 3,
};

enum : u32 {
  LIST_HEAP = 88,
  LIST_HEAP_SIZE = 0x30000,
  LIST_MODE = 26,
  OVERLAY_LIST_SYNC = 164,
  OVERLAY_LIST = 165,
  OVERLAY_STATUS = 207,
  REG_LIST_VALUE = 19,
  REG_TIME_LIMIT = 20,
  REG_BATTLE_TYPE = 21,
  FRAMES_PER_SECOND = 60,
  LIST_LAYOUT_ONE = 1,
};

// ---------------------------------------------------------------- the team list


void WifiBattleMatchList_SetupVoskList(WifiBattleMatchListParam *p, WifiBattleMatchListWork *w, VoskListParam *list) {
  VoskListParam_Setup(list, p->gameData, LIST_MODE, w->party);
  list->regulation = p->regulation;
  const u32 type = p->regulation ? Regulation_GetParam(p->regulation, REG_BATTLE_TYPE) : 0;
  // Type 0 gives layout 0 with showPartners 1, types 1 to 3 give 1 and 1, and anything higher
  // gives 2 and 2. Type 2, for example, puts the partner in partners[1], while types 0 and 4 put
  // it in partners[0].
  const u32 first = type == 0 ? 0 : type <= 3 ? 1 : 2, second = type == 0 ? 1 : type <= 3 ? 1 : 2;
  list->partnerLayout = first;
  list->showPartners = second;
  // Zero means an unfilled battle position, so a list closed before a choice was made adds nothing
  // to the battle team in Exit.
  std::memset(list->entryOrder, 0, sizeof list->entryOrder);
  list->position = 0;
  list->result = 0;
  // The one partner sits where the list's layout shows its first player.
  VoskListPartner &partner = list->partners[first == LIST_LAYOUT_ONE ? 1 : 0];
  partner.party = p->partnerParty;
  partner.name = p->partnerName;
  partner.nameForm = p->partnerGender;
  list->battleMessage = p->regulation ? (u8)Regulation_GetParam(p->regulation, REG_LIST_VALUE) : 0;
  const u32 seconds = p->regulation ? Regulation_GetParam(p->regulation, REG_TIME_LIMIT) : 0;
  // A limit of 0 seconds means no limit: the timer is hidden, and Main neither counts down nor
  // closes the status screen for it.
  list->showTimer = seconds != 0;
  list->timerSeconds = (u16)seconds;
  list->timeUp = 0;
  // The sync overlay stays loaded for the whole life of the proc, across every switch between list
  // and status screen, and is unloaded in Exit after NetSync_Exit.
  QJL_OvlLoad(OVERLAY_LIST_SYNC);
  NetSync_Init(list);
}

// Fills in what stays the same for every visit to the status screen. The member to show is not set
// here; Main copies it from the list's position just before the screen opens.
void WifiBattleMatchList_SetupStatus(WifiBattleMatchListParam *p, WifiBattleMatchListWork *w, VStatusParam *status) {
  std::memset(status, 0, sizeof *status);
  status->source = w->party;
  status->trainer = getTrainerDataBlkAddress(GameData_GetSaveControl(p->gameData));
  status->gameData = p->gameData;
  status->sourceKind = 1;
  status->mode = 1;
  status->count = (u8)VoskParty_GetVskCount(w->party);
  status->nationalDud = VoskZuv_IsNationalObtained(GameData_GetVoskzuv(p->gameData));
  status->exitRequest = 0;
}

int WifiBattleMatchList_Init(QJL_Proc *proc, int *, void *param, void *) {
  auto *p = (WifiBattleMatchListParam *)param;
  // The heap has to exist before the work and the proc manager are allocated on it.
  QJL_HeapCreateChild(1, LIST_HEAP, LIST_HEAP_SIZE);
  auto *w = (WifiBattleMatchListWork *)QJL_ProcInitSubsystem(proc, sizeof(WifiBattleMatchListWork), LIST_HEAP);
  std::memset(w, 0, sizeof *w);
  // The work keeps a copy of the parameter, but the result is written to the caller's own
  // structure, here and in Main.
  w->param = *p;
  w->mgr = QJL_ProcMgrCreate(LIST_HEAP);
  w->heap = LIST_HEAP;
  w->party = p->ownParty;
  WifiBattleMatchList_SetupVoskList(p, w, &w->list);
  WifiBattleMatchList_SetupStatus(p, w, &w->status);
  w->fraction = 0;
  // The countdown measures from this point, so the first Main call counts only the frames since
  // Init.
  w->lastVBlank = OS_GetVBlankCount();
  w->state = 0;
  p->result = RESULT_GO_ON;
  return 1;
}

static bool ListOnInfrared() {
  // Without init data the link counts as not infrared, and Main then uses the online error check.
  const u8 *init = QJL_NetGetInitData();
  return init && ((const QJL_NetInitData *)init)->kind == NET_KIND_IRC;
}

// Only raises the flags. The open screen has to end by itself, after which the states in Main
// unload its overlay and finish, so no overlay is left loaded.
static void CloseScreens(WifiBattleMatchListWork *w) {
  w->list.timeUp = 1;
  w->status.exitRequest = 1;
}

int WifiBattleMatchList_Main(QJL_Proc *, int *, void *param, void *work) {
  auto *p = (WifiBattleMatchListParam *)param;
  auto *w = (WifiBattleMatchListWork *)work;
  // The child proc is updated before the states are looked at. A proc queued in state 0 or 3
  // therefore gets its first update in the next call, before state 1 or 4 tests whether it is
  // still running.
  const bool running = QJL_ProcMgrUpdate(w->mgr) == 1;
  VoskListParam &list = w->list;

  const u32 now = OS_GetVBlankCount();
  if (list.showTimer == 1 && list.timerSeconds > 0) {
    // Counts elapsed vertical blanks rather than calls, so a slow frame does not stretch the time
    // limit. A second comes off once the count passes 60: at 61 one is taken and 1 is carried
    // over, so the next comes off 60 blanks later. One call takes off at most one second.
    w->fraction = (u8)(w->fraction + (u8)(now - w->lastVBlank));
    if (w->fraction > FRAMES_PER_SECOND) {
      list.timerSeconds--;
      w->fraction = (u8)(w->fraction - FRAMES_PER_SECOND);
    }
  }
  // Updated even when no timer runs, so the difference covers just the time since the previous
  // call.
  w->lastVBlank = now;

  if (QJL_NetIsInitialized()) {
    if (ListOnInfrared()) {
      if (QJL_NetErrCheck()) {
        QJL_NetErrMarkShown();
        p->result = RESULT_IRC_ERROR;
        CloseScreens(w);
      }
    } else {
      // This check is repeated in every call while the screens close, so a later error can replace
      // the result. Codes 0 and 3 let the list carry on; in the exchange only 0 does.
      switch (XNCRapCommon_CheckError(TRUE, TRUE)) {
      case 0:
      case 3: break;
      case 4: p->result = RESULT_RESTART_LINK; CloseScreens(w); break;
      default: p->result = RESULT_RELOGIN; CloseScreens(w); break;
      }
    }
  }

  switch (w->state) {
  case 0:
    QJL_OvlLoad(OVERLAY_LIST);
    QJL_ProcMgrQueueProc(w->mgr, -1, &VOSKLIST_PROC_FUNCTIONS, &list);
    w->state = 1;
    break;
  case 1:
    if (!running) w->state = 2;
    break;
  case 2:
    QJL_OvlUnload(OVERLAY_LIST);
    // Any result other than a request for the status screen ends the proc, with the list's overlay
    // already unloaded.
    if (list.result != VOSK_LIST_RESULT_STATUS) return 1;
    w->status.index = (u8)list.position;
    w->state = 3;
    break;
  case 3:
    QJL_OvlLoad(OVERLAY_STATUS);
    QJL_ProcMgrQueueProc(w->mgr, -1, &VSTATUS_PROC_FUNCTIONS, &w->status);
    w->state = 4;
    break;
  case 4:
    // Running out of time closes just the status screen here. Unless timeUp has been set as well,
    // state 5 then goes back to state 0 and the list opens again with its timer at 0.
    if (list.showTimer == 1 && list.timerSeconds == 0) w->status.exitRequest = 1;
    if (!running) w->state = 5;
    break;
  case 5:
    QJL_OvlUnload(OVERLAY_STATUS);
    if (list.timeUp) return 1;
    // Hands the index back, so that the list reopens on the member the status screen ended on.
    list.position = w->status.index;
    w->state = 0;
    break;
  default: return 1;
  }
  // Once timeUp is set the choice is no longer synchronised, while the calls that remain only
  // close the screens.
  if (!list.timeUp) NetSync_Update(&list);
  return 0;
}

int WifiBattleMatchList_Exit(QJL_Proc *proc, int *, void *param, void *work) {
  auto *p = (WifiBattleMatchListParam *)param;
  auto *w = (WifiBattleMatchListWork *)work;
  // The team in the order of the battle positions, not of the party.
  for (u8 slot : w->list.entryOrder) {
    // Entries are party positions counted from 1. With 3, 1, 0 the third member is added first,
    // then the first, and the 0 is skipped, as is a number beyond the party's size. Nothing here
    // empties ownBattleParty beforehand.
    if (slot == 0 || slot > VoskParty_GetVskCount(w->party)) continue;
    VoskParty_AddVsk(p->ownBattleParty, VoskParty_GetVsk(w->party, slot - 1u));
  }
  NetSync_Exit();
  QJL_OvlUnload(OVERLAY_LIST_SYNC);
  // The manager and the work both live on this heap, so they are released before it is deleted.
  QJL_ProcMgrFree(w->mgr);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(LIST_HEAP);
  return 1;
}

// ---------------------------------------------------------------- the team exchange

struct WifiBattleMatchExchangeWork {
  // Online, this also tells whether the net overlays are loaded: both are set up in step 2 and
  // taken down together, so Exit has nothing to do when it is null.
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

// Nothing to set up yet: the network layer is created in step 2 of Main, after timing 16 has been
// passed.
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
  // Read afresh in every call. It is still null during step 2, which creates the layer, and is
  // first used in step 5.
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
    // The send is tried again in each call until it is accepted, and the step after it polls for
    // the partner's team in the same way.
    if (WifiBattleMatchNet_SendParty(net, p->ownBattleParty)) *seq = 6;
    break;
  case 6:
    if (WifiBattleMatchNet_TakeParty(net, p->partnerBattleParty)) *seq = 7;
    break;
  case 7:
  case 8: timing(18); break;
  case 9:
    // The layer is deleted before the overlays go, and the link is cleared so that Exit does not
    // delete it a second time.
    WifiBattleMatchNet_Delete(net);
    w->link = nullptr;
    UnloadNetOverlays();
    *seq = 10;
    break;
  case 10: timing(19); break;
  case 11:
    // The wait is written out here because the arrival of timing 19 ends the exchange, with the
    // result still RESULT_GO_ON.
    if (TimingCame(19, WBM_TIMING_GROUP)) return TRUE;
    break;
  default: return TRUE;
  }
  return FALSE;
}

static BOOL WifiBattleMatchExchange_MainIrc(WifiBattleMatchExchangeWork *w, WifiBattleMatchExchangeParam *p,
                                            int *seq) {
  // An error ends the exchange before any step runs; the link object is left for Exit to delete.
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
    // Online uses number 17 too, but under its own timing group.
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
  // The infrared link is driven once per call, after the step, including the call that reports the
  // end.
  if (irc) LiveBattleMatchIrc_Main(irc);
  return done;
}

int WifiBattleMatchExchange_Main(QJL_Proc *, int *seq, void *param, void *work) {
  auto *p = (WifiBattleMatchExchangeParam *)param;
  auto *w = (WifiBattleMatchExchangeWork *)work;
  return p->live ? WifiBattleMatchExchange_MainIrc(w, p, seq) : WifiBattleMatchExchange_MainWifi(w, p, seq);
}

static void WifiBattleMatchExchange_ExitWifi(WifiBattleMatchExchangeWork *w) {
  // Null either because the exchange ended before step 2 or because step 9 has already cleaned up.
  // After an error in between, the layer and its overlays are taken down here.
  if (!w->link) return;
  WifiBattleMatchNet_Delete((WifiBattleMatchNet *)w->link);
  w->link = nullptr;
  UnloadNetOverlays();
}

static void WifiBattleMatchExchange_ExitIrc(WifiBattleMatchExchangeWork *w) {
  if (w->link) LiveBattleMatchIrc_Delete((LiveBattleMatchIrc *)w->link);
  w->link = nullptr;
  // Unloaded whether or not there is a link, since Init loads this overlay for every live
  // exchange.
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
