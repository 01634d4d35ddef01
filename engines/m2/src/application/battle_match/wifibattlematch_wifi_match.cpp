// The online competition once the player is registered: the competition
// menu, the search with its checks of the opponent's team, the cancel
// question while searching, the menus after a battle, quitting, the battle's
// report and the logout. The partner's record is outside input: it is
// repaired before it is shown.
#include <cstdio>
#include <cstring>

#include "xnc/xnc_offline.h"

#include "m2/bg_sys.h"
#include "m2/country.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/key.h"
#include "m2/misc_save.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/qms_data.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/wifibattlematch_link.h"
#include "m2/wifibattlematch_wifi.h"
#include "m2/xnc_rap_common.h"

namespace QZ_NS {

namespace {

enum : u32 {
  MSG_PREPARING = 24,
  MSG_SEARCHING_ON = 33,
  MSG_CANCEL_ASK = 35,
  MSG_STARTING = 36,
  MSG_LOGGING_OUT = 37,
  MSG_SEARCH_AGAIN = 38,
  MSG_SAVING = 40,
  MSG_CANCELLING = 43,
  MSG_SAVE_FAILED = 64,
  MSG_CONTACTING = 70,
  MSG_MENU = 74,
  MSG_QUIT_ASK = 78,
  MSG_SEARCHING = 85,
  MSG_FOUND = 87,
  MSG_RECORDED = 88,
  MSG_AFTER_BATTLE = 92,
  SE_CANCEL = 1351,
  SE_FOUND = 1594,
  SYNC_NAMES = 21,
  SYNC_READY = 22,
  SYNC_TEAMS = 23,
  // Counted in task updates, not in seconds. The tests compare before they add, so a counter
  // starting at 0 first passes on the update that finds it at 1201.
  IDLE_LIMIT = 1200,
  FOUND_PAUSE = 121,
  START_PAUSE = 61,
  MSG_BG = 0,
  LOOK_LIMIT = 16,
  REPORT_HEAP = 134,
  REPORT_HEAP_SIZE = 0x60000,
  REPORT_HEAP_TYPE = 9,
  REPORT_HEAP_MINIMUM = 1000,
  REPORT_KIND_CUP = 0,
  SAVE_DONE = 2,
  SAVE_FAILED = 3,
  // The report's bytes followed by the four bytes of reportValue, in the order step 7 of the
  // result task lays them out.
  BATTLE_DATA_SIZE = WBM_REPORT_SIZE + 4,
};

CompetitionWork *W(void *work) { return (CompetitionWork *)work; }
HeapID Heap() { return (HeapID)WBM_CUP_HEAP; }
GameData *GD(const CompetitionWork *w) { return w->param->param->gameData; }
u32 *ServerWait(CompetitionWork *w) { return w->param->serverWait; }
void Go(WifiBattleMatchTask *task, WifiBattleMatchTaskFunc f) { WifiBattleMatchTask_SetFunc(task, f); }
// next is the step to take up after the message. The tasks that print this way call
// WifiBattleMatchLink_CompetitionMsgWait before their own switch, and a new task using Say has to
// do the same.
void Say(WifiBattleMatchTask *task, CompetitionWork *w, u32 msg, u32 mode, u32 next) {
  WifiBattleMatchLink_CompetitionPrintThen(task, w, msg, mode, next);
}
void Icon(CompetitionWork *w, BOOL shown) { WifiBattleMatchLinkIcon_SetShown(w->linkIcon, shown); }

u32 Check(CompetitionWork *w, BOOL heavy, BOOL peer) { return WifiBattleMatchNet_CheckError(w->net, heavy, peer); }

// A question: the message, the menu, then the choice (-1 until answered).
s32 Ask(WifiBattleMatchTask *task, u32 *seq, CompetitionWork *w, u32 at, u32 msg, u32 kind) {
  // A question takes three steps in a row, and the calling task must route all three here. With at
  // = 40, step 40 prints, 41 opens the menu and 42 polls it.
  if (*seq == at) {
    Say(task, w, msg, WBM_MSG_STREAM, at + 1);
    return -1;
  }
  if (*seq == at + 1) {
    WifiBattleMatchLink_CompetitionCreateMenu(w, kind);
    *seq = at + 2;
    return -1;
  }
  const s32 c = WifiBattleMatchLink_CompetitionGetMenuSelection(w);
  // The menu goes away with the answer but the step stays at at + 2, so the caller has to change
  // the step or the task for every choice from 0 up. Otherwise the next update would poll a menu
  // that is gone.
  if (c >= 0) WifiBattleMatchLink_CompetitionDeleteMenu(w);
  return c;
}

// Each call must be matched by XNCRapCommon_EndSubHeap on every way out of the report: success, a
// shown or serious error, a lost partner, or giving up. That is why the report steps do their own
// error check and do not use PeerErrors.
void StartReportHeap() {
  QJL_HeapCreateChild(1, REPORT_HEAP, REPORT_HEAP_SIZE);
  XNCRapCommon_SetSubHeapEx(REPORT_HEAP_TYPE, REPORT_HEAP_SIZE, REPORT_HEAP_MINIMUM, (HeapID)REPORT_HEAP);
  XNCRapCommon_SetSubHeapOwner((HeapID)REPORT_HEAP);
}

// A request answered a failure that no error check explains: it would be
// polled for ever, so it takes the road of a serious error, with one line.
void Unexplained(WifiBattleMatchTask *task, const char *what) {
  std::fprintf(stderr, "m2: online competition: %s failed without an error\n", what);
  Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
}

// The light check's common answer before a search: 1 the menu, 2 a new login.
bool MenuCheck(WifiBattleMatchTask *task, CompetitionWork *w, bool resetCancel) {
  // The caller may ignore the answer when it runs this last in a step: a task set here then
  // replaces whatever the step chose before. resetCancel is false only for step 47 of the search,
  // which is reached with the cancel question already back at state 0.
  switch (Check(w, FALSE, FALSE)) {
  case WBM_NET_CHECK_SHOWN:
    Go(task, WifiBattleMatchLink_CompetitionTaskMenu);
    if (resetCancel) WifiBattleMatchLink_CompetitionResetCancel(w);
    return true;
  case WBM_NET_CHECK_REPORT: Go(task, WifiBattleMatchLink_CompetitionTaskRelogin); return true;
  default: return false;
  }
}

// The partner was lost or an error was shown: the after-battle menu; a
// serious error: a new login. True when it left the task.
bool PeerErrors(WifiBattleMatchTask *task, CompetitionWork *w, bool deleteMenu = false) {
  const u32 r = Check(w, FALSE, TRUE);
  if (r == WBM_NET_CHECK_SHOWN || r == WBM_NET_CHECK_PARTNER_LOST) {
    if (deleteMenu) WifiBattleMatchLink_CompetitionDeleteMenu(w);
    Icon(w, FALSE);
    Go(task, WifiBattleMatchLink_CompetitionTaskContinue);
    // The cancel state lives in the shared work and outlasts the task. Left at 4, for instance, it
    // would make the next search go on with a question whose menu no longer exists.
    WifiBattleMatchLink_CompetitionResetCancel(w);
    return true;
  }
  if (r == WBM_NET_CHECK_REPORT) {
    if (deleteMenu) WifiBattleMatchLink_CompetitionDeleteMenu(w);
    Icon(w, FALSE);
    Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    return true;
  }
  return false;
}

void CloseAll() {
  // Connections are closed only while the network is initialized and reports no error; otherwise
  // this does nothing.
  if (QJL_NetErrCheck() == 0 && QJL_NetIsInitialized()) XNC_CloseAllConnectionsHard();
}

} // namespace

// ---------------------------------------------------------------- the competition menu

void WifiBattleMatchLink_CompetitionTaskMenu(WifiBattleMatchTask *task, u32 *seq, void *work) {
  // Steps 0 to 2 check for errors and bring up the player's card, and 3 to 5 ask what to do.
  // Choice 0 leads through 10 to 13, where the team is filled in and signed before the search;
  // choice 1 leads through 7 to 9, the withdrawal and logout; anything higher asks about quitting.
  CompetitionWork *w = W(work);
  if (WifiBattleMatchLink_CompetitionMsgWait(task, seq, w)) return;
  switch (*seq) {
  case 0:
    switch (Check(w, FALSE, FALSE)) {
    case WBM_NET_CHECK_NONE: *seq = 1; break;
    case WBM_NET_CHECK_SHOWN:
    case WBM_NET_CHECK_REPORT: Go(task, WifiBattleMatchLink_CompetitionTaskRelogin); break;
    default: break;
    }
    break;
  case 1:
    // The card survives a change of task, so coming back to this menu finds it in place and goes
    // straight to the question.
    if (w->card) {
      *seq = 3;
    } else {
      WifiBattleMatchLink_CompetitionCreateCard(w);
      WifiBattleMatchLink_CompetitionSetCardPage(w, 0);
      *seq = 2;
    }
    break;
  case 2:
    if (WifiBattleMatchLink_CompetitionIsCardShown(w)) *seq = 3;
    break;
  case 3:
    // Done once, on the way into the question. Steps 4 and 5 enter below it.
    QJL_BGSysSetBGEnabled(MSG_BG, TRUE);
    [[fallthrough]];
  case 4:
  case 5: {
    const s32 c = Ask(task, seq, w, 3, MSG_MENU, WBM_CUP_MENU_MAIN);
    if (c == 0) *seq = 10;
    else if (c == 1) *seq = 7;
    else if (c >= 2) Go(task, WifiBattleMatchLink_CompetitionTaskCancel);
    break;
  }
  case 7:
    WifiBattleMatchLink_CompetitionStartSubTask(w, WifiBattleMatchLink_CompetitionTaskUnregister);
    *seq = 8;
    break;
  case 8: {
    const s32 r = WifiBattleMatchLink_CompetitionUpdateSubTask(w);
    if (r == 0) *seq = 9;
    else if (r == 1 || r == 2) *seq = 1;
    else if (r == 3) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    // Checked even in the update in which the subtask ended, so an error takes precedence over the
    // step chosen from the subtask's result.
    const u32 e = Check(w, FALSE, FALSE);
    if (e == WBM_NET_CHECK_SHOWN || e == WBM_NET_CHECK_REPORT) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    break;
  }
  case 9: Go(task, WifiBattleMatchLink_CompetitionTaskLogout); break;
  case 10:
    // The team has to be in the own record before the signing subtask starts in step 11.
    WifiBattleMatchLink_CompetitionFillBattleBoxParty(w, w->param->own);
    Say(task, w, MSG_PREPARING, WBM_MSG_WAIT, 11);
    break;
  case 11:
    WifiBattleMatchLink_CompetitionStartSubTask(w, WifiBattleMatchLink_CompetitionTaskSignTeam);
    *seq = 12;
    break;
  case 12: {
    const s32 r = WifiBattleMatchLink_CompetitionUpdateSubTask(w);
    // Results 0 and 1 both go on to the search. Result 2 chooses no step, so unless the check
    // below explains it, Unexplained has to end the wait; the step would otherwise poll a finished
    // subtask for ever.
    if (r == 0 || r == 1) *seq = 13;
    else if (r == 3) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    const u32 e = Check(w, FALSE, FALSE);
    if (e == WBM_NET_CHECK_SHOWN) Go(task, WifiBattleMatchLink_CompetitionTaskMenu);
    else if (e == WBM_NET_CHECK_REPORT) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    else if (r == 2 && task->function == WifiBattleMatchLink_CompetitionTaskMenu) Unexplained(task, "the team check");
    break;
  }
  case 13: Go(task, WifiBattleMatchLink_CompetitionTaskMatch); break;
  default: break;
  }
}

// ---------------------------------------------------------------- the cancel question

void WifiBattleMatchLink_CompetitionResetCancel(CompetitionWork *w) {
  w->cancelState = 0;
  WifiBattleMatchLink_CompetitionDeleteMenu(w);
}

// Runs once per update, ahead of the search's own step, so the search goes on behind the question.
// Returns 0 with no question open, 1 while it is being asked or carried out, 2 when the player
// chose to go on searching, and 3 once the search has been cancelled.
u32 WifiBattleMatchLink_CompetitionUpdateCancel(CompetitionWork *w, BOOL allowed, BOOL maySend) {
  switch (w->cancelState) {
  case 0:
    // allowed only decides whether the question may open. One that is already open is carried
    // through even if the search has since moved past the steps that allow it.
    if (!allowed || !(GCTX_HIDGetPressedKeys() & KEY_B)) return 0;
    QJL_SndSEPlay(SE_CANCEL);
    w->cancelState = 1;
    return 1;
  case 1:
    WifiBattleMatchMsgBox_Print(w->msgBox, w->msgData, MSG_CANCEL_ASK, WBM_MSG_STREAM);
    w->cancelState = 2;
    return 1;
  case 2:
    if (WifiBattleMatchMsgBox_IsDone(w->msgBox)) w->cancelState = 3;
    return 1;
  case 3:
    WifiBattleMatchLink_CompetitionCreateMenu(w, WBM_CUP_MENU_YESNO);
    w->cancelState = 4;
    return 1;
  case 4: {
    const s32 c = WifiBattleMatchLink_CompetitionGetMenuSelection(w);
    if (c < 0) return 1;
    WifiBattleMatchLink_CompetitionDeleteMenu(w);
    if (c == 0) {
      w->cancelState = 5;
      return 1;
    }
    // The question replaced the search's message in the box, so a refusal puts a searching message
    // back at once. State 0 lets B open the question again.
    WifiBattleMatchMsgBox_Print(w->msgBox, w->msgData, MSG_SEARCHING_ON, WBM_MSG_INSTANT);
    w->cancelState = 0;
    return 2;
  }
  case 5:
    WifiBattleMatchMsgBox_Print(w->msgBox, w->msgData, MSG_CANCELLING, WBM_MSG_WAIT);
    w->cancelState = 6;
    return 1;
  case 6:
    // The cancel is held back while the partner's team is being read or the name checked. If the
    // player says yes during step 18, the state stays at 6 until the search reaches step 19, and
    // only then are the connections closed.
    if (!maySend) return 1;
    // The command must go out before the connections are closed. The partner's IdleCheck takes it
    // as a sign that this side gave up and searches again without waiting for its idle limit.
    WifiBattleMatchNet_SendCmd2402(w->net);
    w->cancelState = 7;
    Icon(w, FALSE);
    WifiBattleMatchNet_CancelMatch(w->net);
    CloseAll();
    return 1;
  default:
    w->cancelState = 0;
    return 3;
  }
}

// ---------------------------------------------------------------- the partner's record

u32 WifiBattleMatchLink_CompetitionRepairPartner(CompetitionWork *w, WifiBattleMatchLinkPlayer *p) {
  // Bad fields are replaced one by one and the record is kept. Only the player info and the
  // greeting are handled here; the party is judged later, by steps 16 to 21 of the search.
  u32 repairs = 0;
  PlayerInfo *info = &p->info;
  const u16 end = QJL_StrBufGetTerminator();
  bool ended = false;
  // The terminator may stand anywhere in the array, but there must be one, since code reading the
  // name as a string would otherwise run past its end.
  for (u32 i = 0; i < PLAYER_NAME_CHARS; i++) ended = ended || info->name[i] == end;
  if (!ended) {
    repairs++;
    // Filling the whole array first means any shorter name copied in is already ended. A
    // replacement of exactly PLAYER_NAME_CHARS characters is refused because it would leave no
    // room for the terminator; the name then stays empty, as it does when the message cannot be
    // loaded.
    for (u16 &c : info->name) c = end;
    if (QJL_StrBuf *name = QJL_MsgDataLoadStrbufNew(w->msgData, 0)) {
      const u32 n = QJL_StrBufGetCharCount(name);
      if (n < PLAYER_NAME_CHARS) std::memcpy(info->name, QJL_StrBufGetStringPtr(name), n * sizeof(u16));
      QJL_StrBufFree(name);
    }
  }
  if (info->sex > 1) info->sex = 0, repairs++;
  // Has to come after the repair of sex, which picks the replacement. A record with sex 5 and
  // unionView 20 becomes sex 0 and unionView 0, and counts two repairs.
  if (info->unionView >= LOOK_LIMIT) info->unionView = info->sex == 1 ? 8 : 0, repairs++;
  // Country and province are only valid as a pair, so both are cleared and counted as one repair.
  if (!Country_IsValidPlace(info->country, info->province, FALSE)) info->country = 0, info->province = 0, repairs++;
  if (!QMSData_IsValid(&p->greeting, Heap())) QMSData_Init(&p->greeting, 1), repairs++;
  if (repairs) std::fprintf(stderr, "m2: online competition: the partner's record needed %u repairs\n", (unsigned)repairs);
  return repairs;
}

// Returns false until the record has arrived, so step 14 simply asks again. The repair follows the
// copy directly, so no step sees the unrepaired record in param->partner.
static bool TakePartner(CompetitionWork *w) {
  WifiBattleMatchLinkPlayer *received = nullptr;
  if (!WifiBattleMatchNet_TakePlayerInfo(w->net, &received) || !received) return false;
  std::memcpy(w->param->partner, received, WBM_LINK_PLAYER_SIZE);
  WifiBattleMatchLink_CompetitionRepairPartner(w, w->param->partner);
  return true;
}

// ---------------------------------------------------------------- the search

static void StartMatching(CompetitionWork *w) {
  // The conditions are read afresh for each search. The number of battles is wins plus losses: 12
  // wins and 5 losses give 17.
  WifiBattleMatchCondition key;
  key.rating = (s32)WifiBattleMatchLink_CompetitionRecordValue(w, WBM_CUP_RECORD_AT_RATING);
  key.disconnects = (s32)WifiBattleMatchLink_CompetitionRecordValue(w, WBM_CUP_RECORD_AT_KEY);
  key.cupId = (s32)TournamentEntry_GetField(w->entry, WBM_CUP_FIELD_NUMBER);
  key.battles = (s32)(WifiBattleMatchLink_CompetitionRecordValue(w, WBM_CUP_RECORD_AT_WINS) +
                      WifiBattleMatchLink_CompetitionRecordValue(w, WBM_CUP_RECORD_AT_LOSSES));
  WifiBattleMatchNet_StartMatch(w->net, WBM_NET_MODE_CUP, 0, w->param->param->rule, &key);
}

// Waiting on the partner: too long, or the partner gave up, searches again.
static void IdleCheck(u32 *seq, CompetitionWork *w, bool cancelTaken = false) {
  // The steps that wait with this counter are entered with idle set to 0. cancelTaken carries a
  // command that step 28 has already taken from the network, which a second take here could miss.
  const bool timeout = w->idle++ > IDLE_LIMIT || cancelTaken || WifiBattleMatchNet_TakeCmd2402(w->net);
  if (!timeout) return;
  w->idle = 0;
  WifiBattleMatchNet_CancelMatch(w->net);
  CloseAll();
  *seq = 10;
}

// The report's wait: a failure no check explains is given up after the
// idle limit instead of being waited on for ever.
static bool ReportGivenUp(WifiBattleMatchTask *task, CompetitionWork *w) {
  // Status 0 is still running and 1 is success, so the delay only counts updates spent on a
  // failure. That leaves the error check time to explain it first.
  if (w->reportStatus < 2 || w->delay++ <= IDLE_LIMIT) return false;
  XNCRapCommon_EndSubHeap();
  Icon(w, FALSE);
  Unexplained(task, "the report");
  return true;
}

// Steps 0 to 9 check the period and refresh the own record and card, 10 to 12 find a partner, and
// 13 to 24 exchange records and verify the teams. Steps 25 to 30 check the name and bring both
// sides level, and 31 to 38 show the partner, send the first report and end the task. Steps 40 to
// 48 follow a cancel; 51 and 52 drop an unsuitable partner.
void WifiBattleMatchLink_CompetitionTaskMatch(WifiBattleMatchTask *task, u32 *seq, void *work) {
  CompetitionWork *w = W(work);
  const u32 at = *seq;
  // The question can open from the first update of matching until the name check ends. Step 27
  // then holds an open question back from the final syncs.
  const bool allowed = at >= 12 && at <= 26;
  const bool maySend = at != 17 && at != 18 && at != 25 && at != 26;
  if (WifiBattleMatchLink_CompetitionUpdateCancel(w, allowed, maySend) == 3) {
    *seq = 40;
    return;
  }
  if (WifiBattleMatchLink_CompetitionMsgWait(task, seq, w)) return;
  // While the question is open, the steps that send to the partner or start the names sync (13, 22
  // and 27) hold still. The others keep running behind it.
  const bool dialogue = w->cancelState != 0;
  WifiBattleMatchLinkParam *p = w->param;
  // idle asks for the idle limit and the partner check after the switch; peer asks for the partner
  // check alone, for waits that may take longer than the limit.
  bool idle = false, peer = false, cancelTaken = false;
  switch (at) {
  case 0: Say(task, w, MSG_PREPARING, WBM_MSG_WAIT, 1); break;
  case 1:
    if (MenuCheck(task, w, true)) break;
    WifiBattleMatchLink_CompetitionStartSubTask(w, WifiBattleMatchLink_CompetitionTaskCheckPeriod);
    *seq = 2;
    break;
  case 2: {
    const s32 r = WifiBattleMatchLink_CompetitionUpdateSubTask(w);
    if (r == 0) *seq = 4;
    else if (r == 1 || r == 2) *seq = 3;
    else if (r == 3) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    MenuCheck(task, w, true);
    break;
  }
  case 3: Go(task, WifiBattleMatchLink_CompetitionTaskLogout); break;
  case 4:
    // Server requests are spaced out: none starts until the shared wait is 0, and a finished
    // request may set it again.
    if (*ServerWait(w) != 0) break;
    WifiBattleMatchNet_StartRead(w->net, -1, WBM_NET_READ_CUP, p->serverRecord);
    *seq = 5;
    break;
  case 5: {
    const u32 r = WifiBattleMatchNet_ReadMain(w->net);
    // The report value is kept now because it is sent with the battle's data afterwards. The card
    // is only rebuilt, in steps 7 to 9, when the server's record changed the own one; otherwise
    // the search starts at once.
    if (r == 1) {
      *ServerWait(w) = 0;
      WifiBattleMatchLink_CompetitionFillPlayer(w, p->own);
      *p->reportValue = WifiBattleMatchLink_CompetitionRecordValue(w, WBM_CUP_RECORD_AT_REPORT_VALUE);
      *seq = WifiBattleMatchLink_CompetitionUpdateRecord(w, p->serverRecord) ? 7 : 10;
    } else if (r != 0 && !MenuCheck(task, w, true)) {
      Unexplained(task, "the record read");
    }
    break;
  }
  case 7:
    // The old card has to be fully hidden before it is deleted and a new one made from the updated
    // record.
    if (!WifiBattleMatchLink_CompetitionIsCardHidden(w)) break;
    WifiBattleMatchLink_CompetitionDeleteCard(w);
    *seq = 8;
    break;
  case 8:
    WifiBattleMatchLink_CompetitionCreateCard(w);
    *seq = 9;
    break;
  case 9:
    if (WifiBattleMatchLink_CompetitionIsCardShown(w)) *seq = 10;
    break;
  case 10:
    // A wait that ran out also comes here, possibly with the question still open, so the new
    // search starts with it closed.
    w->cancelState = 0;
    Icon(w, TRUE);
    Say(task, w, MSG_SEARCHING, WBM_MSG_INSTANT, 11);
    break;
  case 11:
    StartMatching(w);
    // Cleared here and not in step 10, because dropping a partner returns to step 11. Old counts
    // would reject the next partner as well.
    w->ownMismatch = w->partnerMismatch = 0;
    *seq = 12;
    break;
  case 12:
    if (PeerErrors(task, w)) break;
    switch (WifiBattleMatchNet_MatchMain(w->net)) {
    case 1: *seq = 13; break;
    case 2: *seq = 11; break;
    default: break;
    }
    break;
  case 13:
    if (dialogue) {
      PeerErrors(task, w, true);
    } else if (WifiBattleMatchNet_SendPlayerInfo(w->net, p->own)) {
      *seq = 14;
      w->idle = 0;
    }
    break;
  case 14:
    if (TakePartner(w)) *seq = 15;
    idle = true;
    break;
  // Both sides must be entered in the same competition with the same entry data. A difference in
  // either the number or the checksum drops the partner before any team is looked at.
  case 15:
    *seq = p->partner->cupNo == p->own->cupNo && p->partner->entryCrc == p->own->entryCrc ? 16 : 51;
    break;
  case 16: {
    u32 problems = 0;
    Regulation *reg = TournamentEntry_GetRegulation(w->entry);
    // A team that breaks the competition's rules skips the server read but still goes to step 22,
    // because the partner waits in step 23 for this side's count.
    if (VoskRegulation_CheckParty(reg, (VoskParty *)(void *)p->partner->party, &problems) != REGR_OK) {
      w->ownMismatch++;
      *seq = 22;
    } else {
      *seq = 17;
    }
    break;
  }
  case 17:
    if (*ServerWait(w) != 0) break;
    // The team registered on the server goes into spareParty, apart from the one the partner sent,
    // so that step 21 can compare the two.
    WifiBattleMatchNet_StartRead(w->net, (s32)p->partner->serverRecordId, WBM_NET_READ_CUP_TEAM, w->spareParty);
    *seq = 18;
    break;
  case 18: {
    const u32 r = WifiBattleMatchNet_ReadMain(w->net);
    if (r == 1) {
      *ServerWait(w) = WBM_CUP_TEAM_READ_WAIT;
      *seq = 19;
    } else if (r != 0 && !PeerErrors(task, w)) {
      Unexplained(task, "the partner's team read");
    }
    break;
  }
  case 19:
    // Both sides meet here after their server reads, before the counts are exchanged.
    WifiBattleMatchNet_StartSync(w->net, SYNC_TEAMS);
    *seq = 20;
    break;
  case 20:
    if (WifiBattleMatchNet_CheckSync(w->net)) *seq = 21;
    peer = true;
    break;
  case 21: {
    const VoskParty *sent = (const VoskParty *)(const void *)p->partner->party;
    // The sent team must equal the registered one and carry a valid signature. Each failure adds
    // one, so a team failing both sends 2, though any count other than 0 has the same effect.
    if (!WifiBattleMatchLink_CompetitionCompareParties(w->spareParty, sent)) w->ownMismatch++;
    if (!WifiBattleMatchLink_CompetitionCheckSignature(p->partner, sent, Heap())) w->ownMismatch++;
    *seq = 22;
    break;
  }
  case 22:
    if (dialogue) {
      PeerErrors(task, w, true);
    } else if (WifiBattleMatchNet_SendValue4(w->net, w->ownMismatch)) {
      *seq = 23;
      w->idle = 0;
    }
    break;
  case 23:
    if (WifiBattleMatchNet_TakeValue4(w->net, &w->partnerMismatch)) *seq = 24;
    else idle = true;
    break;
  // Both sides hold both counts by now and reach the same decision. With 0 here and 1 from the
  // partner, each side goes to step 51 and drops the other.
  case 24: *seq = w->partnerMismatch != 0 || w->ownMismatch != 0 ? 51 : 25; break;
  case 25:
    WifiBattleMatchNet_StartNameCheck(w->net, &p->partner->info, Heap());
    *seq = 26;
    break;
  case 26: {
    BOOL bad = FALSE;
    // A bad name does not reject the partner; the finding is only stored for later use.
    if (WifiBattleMatchNet_NameCheckMain(w->net, &bad)) {
      *p->nameCheck = bad;
      *seq = 27;
    }
    peer = true;
    break;
  }
  case 27:
    if (dialogue) break;
    WifiBattleMatchNet_StartSync(w->net, SYNC_NAMES);
    w->idle = 0;
    *seq = 28;
    break;
  case 28:
    // The command is taken before the sync is looked at, so a partner who has just cancelled is
    // not followed into step 29 even if the sync is complete.
    cancelTaken = WifiBattleMatchNet_TakeCmd2402(w->net);
    if (!cancelTaken && WifiBattleMatchNet_CheckSync(w->net)) *seq = 29;
    idle = true;
    break;
  case 29:
    // The second sync starts only after the first has passed without a cancel, so both sides are
    // known to be beyond the last point where the question could hold them.
    WifiBattleMatchNet_StartSync(w->net, SYNC_READY);
    *seq = 30;
    w->idle = 0;
    break;
  case 30:
    if (WifiBattleMatchNet_CheckSync(w->net)) *seq = 31;
    idle = true;
    break;
  case 31:
    Icon(w, FALSE);
    QJL_SndSEPlay(SE_FOUND);
    Say(task, w, MSG_FOUND, WBM_MSG_STREAM, 32);
    w->delay = 0;
    break;
  case 32:
    // The test comes before the count, so the pause ends on the update that finds delay at 121.
    if (w->delay++ < FOUND_PAUSE) break;
    w->delay = 0;
    QJL_BGSysSetBGEnabled(MSG_BG, FALSE);
    WifiBattleMatchLink_CompetitionCreatePartnerCard(w, p->partner);
    *seq = 33;
    break;
  case 33:
    if (WifiBattleMatchLink_CompetitionIsPartnerCardDone(w)) *seq = 34;
    break;
  case 34:
    // Lets one update pass: the first finds 0 and leaves, the second finds 1 and goes on.
    if (w->delay++ == 0) break;
    w->delay = 0;
    *seq = 35;
    break;
  case 35:
    StartReportHeap();
    // This report goes out before the battle and so has no summary. The one after the battle
    // passes 1, the rule and the summary.
    WifiBattleMatchNet_StartReport(w->net, 0, REPORT_KIND_CUP, 0, nullptr, FALSE);
    w->reportSent = 0;
    w->reportStatus = 0;
    w->delay = 0;
    *seq = 36;
    break;
  case 36: {
    // The report is polled only until it gives a status. That status is kept, so later updates
    // check for errors without touching a finished report.
    if (w->reportStatus == 0) {
      BOOL sent = FALSE;
      w->reportStatus = WifiBattleMatchNet_ReportMain(w->net, &sent);
      w->reportSent = sent;
    }
    if (w->reportStatus == 1) *seq = 37;
    if (w->reportStatus == 0) break;
    // Checked on success too, so a partner lost in that same update still leads to a new login and
    // not on to the battle.
    const u32 r = Check(w, FALSE, TRUE);
    if (r == WBM_NET_CHECK_SHOWN) WifiBattleMatchNet_CancelMatch(w->net);
    if (r == WBM_NET_CHECK_SHOWN || r == WBM_NET_CHECK_REPORT || r == WBM_NET_CHECK_PARTNER_LOST) {
      XNCRapCommon_EndSubHeap();
      Icon(w, FALSE);
      Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    } else if (r == WBM_NET_CHECK_NONE && *seq == 36) {
      ReportGivenUp(task, w);
    }
    break;
  }
  case 37:
    // The report's heap is released before the last message and the end of the task.
    XNCRapCommon_EndSubHeap();
    QJL_BGSysSetBGEnabled(MSG_BG, TRUE);
    w->delay = 0;
    Say(task, w, MSG_STARTING, WBM_MSG_WAIT, 38);
    break;
  case 38:
    if (w->delay++ < START_PAUSE) break;
    w->delay = 0;
    p->result = WBM_LINK_RESULT_FOUND;
    WifiBattleMatchTask_End(task);
    break;
  case 40:
  case 41:
  case 42: {
    // The two questions lead into each other: refusing to quit asks whether to search again, and
    // refusing that asks about quitting once more. Only a yes to either leaves the loop.
    const s32 c = Ask(task, seq, w, 40, MSG_QUIT_ASK, WBM_CUP_MENU_YESNO);
    if (c == 0) Go(task, WifiBattleMatchLink_CompetitionTaskQuit);
    else if (c > 0) *seq = 43;
    break;
  }
  case 43:
  case 44:
  case 45: {
    const s32 c = Ask(task, seq, w, 43, MSG_SEARCH_AGAIN, WBM_CUP_MENU_YESNO);
    if (c == 0) *seq = 47;
    else if (c > 0) *seq = 40;
    break;
  }
  case 47:
    if (MenuCheck(task, w, false)) break;
    WifiBattleMatchLink_CompetitionStartSubTask(w, WifiBattleMatchLink_CompetitionTaskCheckPeriod);
    *seq = 48;
    break;
  case 48: {
    // An open period returns to step 10, not 4, so the own record is not read from the server
    // again.
    const s32 r = WifiBattleMatchLink_CompetitionUpdateSubTask(w);
    if (r == 0) *seq = 10;
    else if (r == 1 || r == 2) *seq = 3;
    else if (r == 3) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    MenuCheck(task, w, true);
    break;
  }
  case 51:
    // The session with this partner is ended in an orderly way, after which matching restarts at
    // step 11 without repeating the message. If the end takes too long, IdleCheck closes the
    // connections and goes to step 10.
    WifiBattleMatchNet_ResetEnd(w->net);
    w->idle = 0;
    *seq = 52;
    break;
  case 52:
    if (WifiBattleMatchNet_EndMain(w->net)) *seq = 11;
    idle = true;
    break;
  default: break;
  }
  // A step that has already chosen another task must not have that choice replaced by the shared
  // checks, nor its step number changed.
  if (task->function != WifiBattleMatchLink_CompetitionTaskMatch) return;
  if (idle) IdleCheck(seq, w, cancelTaken);
  if (idle || peer) PeerErrors(task, w);
}

// ---------------------------------------------------------------- after a battle

void WifiBattleMatchLink_CompetitionTaskContinue(WifiBattleMatchTask *task, u32 *seq, void *work) {
  CompetitionWork *w = W(work);
  if (WifiBattleMatchLink_CompetitionMsgWait(task, seq, w)) return;
  switch (*seq) {
  case 0:
    // A shown error or a lost partner does not keep the menu from opening, since this task is
    // where those cases lead. Only a serious error goes elsewhere, and a fatal one stays in this
    // step.
    switch (Check(w, FALSE, TRUE)) {
    case WBM_NET_CHECK_REPORT: Go(task, WifiBattleMatchLink_CompetitionTaskRelogin); break;
    case WBM_NET_CHECK_FATAL: break;
    default: *seq = 1; break;
    }
    break;
  case 1:
    QJL_BGSysSetBGEnabled(MSG_BG, TRUE);
    [[fallthrough]];
  case 2:
  case 3: {
    const s32 c = Ask(task, seq, w, 1, MSG_AFTER_BATTLE, WBM_CUP_MENU_AFTER_BATTLE);
    if (c == 0) Go(task, WifiBattleMatchLink_CompetitionTaskMatch);
    else if (c == 1) *seq = 4;
    else if (c >= 2) Go(task, WifiBattleMatchLink_CompetitionTaskCancel);
    break;
  }
  case 4:
    WifiBattleMatchLink_CompetitionStartSubTask(w, WifiBattleMatchLink_CompetitionTaskUnregister);
    *seq = 5;
    break;
  case 5: {
    const s32 r = WifiBattleMatchLink_CompetitionUpdateSubTask(w);
    if (r == 0) *seq = 6;
    else if (r == 1 || r == 2) *seq = 1;
    else if (r == 3) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    const u32 e = Check(w, FALSE, FALSE);
    if (e == WBM_NET_CHECK_SHOWN || e == WBM_NET_CHECK_REPORT) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    break;
  }
  default: Go(task, WifiBattleMatchLink_CompetitionTaskLogout); break;
  }
}

void WifiBattleMatchLink_CompetitionTaskCancel(WifiBattleMatchTask *task, u32 *seq, void *work) {
  CompetitionWork *w = W(work);
  if (WifiBattleMatchLink_CompetitionMsgWait(task, seq, w)) return;
  // Ask uses steps 0 to 2, which are all this task has, so no switch is needed.
  const s32 c = Ask(task, seq, w, 0, MSG_QUIT_ASK, WBM_CUP_MENU_YESNO);
  if (c == 0) Go(task, WifiBattleMatchLink_CompetitionTaskQuit);
  else if (c > 0) Go(task, WifiBattleMatchLink_CompetitionTaskContinue);
}

void WifiBattleMatchLink_CompetitionTaskQuit(WifiBattleMatchTask *task, u32 *seq, void *work) {
  CompetitionWork *w = W(work);
  switch (*seq) {
  case 0:
    switch (Check(w, TRUE, FALSE)) {
    case WBM_NET_CHECK_NONE:
      WifiBattleMatchLink_CompetitionStartSubTask(w, WifiBattleMatchLink_CompetitionTaskCheckPeriod);
      *seq = 1;
      break;
    case WBM_NET_CHECK_SHOWN:
    case WBM_NET_CHECK_REPORT: Go(task, WifiBattleMatchLink_CompetitionTaskRelogin); break;
    default: break;
    }
    break;
  case 1: {
    const s32 r = WifiBattleMatchLink_CompetitionUpdateSubTask(w);
    // Whatever the period check answers, the logout follows. Only result 3 or an error turns it
    // into a new login.
    if (r != (s32)WBM_CUP_SUBTASK_RUNNING) *seq = 2;
    if (r == 3) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    const u32 e = Check(w, TRUE, FALSE);
    if (e == WBM_NET_CHECK_SHOWN || e == WBM_NET_CHECK_REPORT) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    break;
  }
  default: Go(task, WifiBattleMatchLink_CompetitionTaskLogout); break;
  }
}

void WifiBattleMatchLink_CompetitionTaskResult(WifiBattleMatchTask *task, u32 *seq, void *work) {
  // Sends the battle's report, ends the session with the partner, writes the battle's data to the
  // server and ends with WBM_LINK_RESULT_REPORTED. Without a battle there is nothing to report,
  // and the task after the battle takes over at once.
  CompetitionWork *w = W(work);
  if (WifiBattleMatchLink_CompetitionMsgWait(task, seq, w)) return;
  WifiBattleMatchLinkParam *p = w->param;
  switch (*seq) {
  case 0:
    if (p->startType == WBM_LINK_START_NO_BATTLE) {
      Go(task, WifiBattleMatchLink_CompetitionTaskAfterBattle);
      break;
    }
    StartReportHeap();
    *seq = 1;
    break;
  case 1: Say(task, w, MSG_CONTACTING, WBM_MSG_WAIT, 2); break;
  case 2:
    WifiBattleMatchNet_StartReport(w->net, 1, REPORT_KIND_CUP, p->param->rule, p->summary, FALSE);
    w->reportSent = 0;
    w->reportStatus = 0;
    w->delay = 0;
    *seq = 3;
    break;
  case 3: {
    if (w->reportStatus == 0) {
      BOOL sent = FALSE;
      w->reportStatus = WifiBattleMatchNet_ReportMain(w->net, &sent);
      w->reportSent = sent;
      // Runs only in the update in which the status first leaves 0, so the outcome is recorded
      // once. It depends on the report having been sent, not on its success.
      if (w->reportStatus != 0 && w->reportSent) WifiBattleMatch_RecordResult(GD(w), p->summary->outcome);
    }
    if (w->reportStatus == 0) break;
    if (w->reportStatus == 1) {
      p->summary->partnerCheckError = (u32)WifiBattleMatchNet_GetReceivedValue(w->net);
      *seq = 4;
    }
    const u32 r = Check(w, FALSE, TRUE);
    if (r == WBM_NET_CHECK_SHOWN) WifiBattleMatchNet_CancelMatch(w->net);
    if (r == WBM_NET_CHECK_SHOWN || r == WBM_NET_CHECK_REPORT || r == WBM_NET_CHECK_PARTNER_LOST) {
      Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
      XNCRapCommon_EndSubHeap();
    } else if (r == WBM_NET_CHECK_NONE && *seq == 3) {
      ReportGivenUp(task, w);
    }
    break;
  }
  case 4:
    XNCRapCommon_EndSubHeap();
    *seq = 5;
    break;
  case 5:
    Misc_AddMetTrainer((MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(GD(w))),
                       getTrainerID(&p->partner->info));
    WifiBattleMatchNet_ResetEnd(w->net);
    *seq = 6;
    break;
  case 6: {
    if (WifiBattleMatchNet_EndMain(w->net)) *seq = 7;
    const u32 r = Check(w, FALSE, TRUE);
    // A partner who has gone counts as a finished session, because this side's battle data still
    // has to be written.
    if (r == WBM_NET_CHECK_SHOWN || r == WBM_NET_CHECK_PARTNER_LOST) *seq = 7;
    else if (r == WBM_NET_CHECK_REPORT) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    break;
  }
  case 7: {
    if (*ServerWait(w) != 0) break;
    u8 data[BATTLE_DATA_SIZE];
    // The report comes first and reportValue, read from the own record before the battle, fills
    // the last four bytes.
    std::memcpy(data, p->report->bytes, WBM_REPORT_SIZE);
    std::memcpy(data + WBM_REPORT_SIZE, p->reportValue, 4);
    WifiBattleMatchNet_StartWrite(w->net, WBM_NET_WRITE_BATTLE_DATA, data);
    *seq = 8;
    break;
  }
  case 8: {
    const u32 r = WifiBattleMatchNet_WriteMain(w->net);
    if (r == 1) {
      *ServerWait(w) = WBM_CUP_SERVER_WAIT;
      *seq = 9;
    } else if (r != 0) {
      // A shown error gives up the write and opens the after-battle menu. A failure without any
      // error goes to Unexplained, as this step would otherwise poll it for ever.
      const u32 e = Check(w, FALSE, FALSE);
      if (e == WBM_NET_CHECK_SHOWN) Go(task, WifiBattleMatchLink_CompetitionTaskContinue);
      else if (e == WBM_NET_CHECK_REPORT) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
      else if (e == WBM_NET_CHECK_NONE) Unexplained(task, "the battle's write");
    }
    break;
  }
  case 9: Say(task, w, MSG_RECORDED, WBM_MSG_STREAM, 10); break;
  default:
    p->result = WBM_LINK_RESULT_REPORTED;
    WifiBattleMatchTask_End(task);
    break;
  }
}

void WifiBattleMatchLink_CompetitionTaskAfterBattle(WifiBattleMatchTask *task, u32 *seq, void *work) {
  CompetitionWork *w = W(work);
  if (WifiBattleMatchLink_CompetitionMsgWait(task, seq, w)) return;
  WifiBattleMatchLinkParam *p = w->param;
  switch (*seq) {
  case 0: Say(task, w, MSG_SAVING, WBM_MSG_WAIT, 1); break;
  case 1:
    // The battle time and the server's record go into the game data before the save starts, so
    // that this save includes them.
    if (p->startType != WBM_LINK_START_NO_BATTLE) WifiBattleMatch_RecordBattleTime(GD(w), p->summary->outcome);
    WifiBattleMatchLink_CompetitionUpdateRecord(w, p->serverRecord);
    GameData_StartSave(GD(w));
    *seq = 2;
    break;
  case 2: {
    const u32 r = GameData_UpdateSave(GD(w));
    // A failed save goes to the logout, which tries to save once more.
    if (r == SAVE_DONE) *seq = 3;
    else if (r == SAVE_FAILED) Go(task, WifiBattleMatchLink_CompetitionTaskLogout);
    break;
  }
  case 3:
    switch (Check(w, FALSE, FALSE)) {
    case WBM_NET_CHECK_NONE:
      WifiBattleMatchLink_CompetitionStartSubTask(w, WifiBattleMatchLink_CompetitionTaskCheckPeriod);
      *seq = 4;
      break;
    case WBM_NET_CHECK_SHOWN: Go(task, WifiBattleMatchLink_CompetitionTaskContinue); break;
    case WBM_NET_CHECK_REPORT: Go(task, WifiBattleMatchLink_CompetitionTaskRelogin); break;
    default: break;
    }
    break;
  case 4: {
    const s32 r = WifiBattleMatchLink_CompetitionUpdateSubTask(w);
    // The after-battle menu is offered only while the competition is open; results 1 and 2 log
    // out. An error found below takes precedence over both.
    if (r == 0) Go(task, WifiBattleMatchLink_CompetitionTaskContinue);
    else if (r == 1 || r == 2) Go(task, WifiBattleMatchLink_CompetitionTaskLogout);
    else if (r == 3) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    const u32 e = Check(w, FALSE, FALSE);
    if (e == WBM_NET_CHECK_SHOWN) Go(task, WifiBattleMatchLink_CompetitionTaskContinue);
    else if (e == WBM_NET_CHECK_REPORT) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    break;
  }
  default: break;
  }
}

// Saves the game, writes the profile to the server and ends the task. Neither a failed save nor a
// failed write stops it, so the player can always get out.
void WifiBattleMatchLink_CompetitionTaskLogout(WifiBattleMatchTask *task, u32 *seq, void *work) {
  CompetitionWork *w = W(work);
  if (WifiBattleMatchLink_CompetitionMsgWait(task, seq, w)) return;
  switch (*seq) {
  case 0: Say(task, w, MSG_SAVING, WBM_MSG_WAIT, 1); break;
  case 1:
    GameData_StartSave(GD(w));
    *seq = 2;
    break;
  case 2: {
    const u32 r = GameData_UpdateSave(GD(w));
    if (r == SAVE_DONE) {
      *seq = 3;
    } else if (r == SAVE_FAILED) {
      // Nothing waits for a save that cannot end: said so, and the logout goes on.
      std::fprintf(stderr, "m2: online competition: the save before the logout failed\n");
      Say(task, w, MSG_SAVE_FAILED, WBM_MSG_STREAM, 3);
    }
    break;
  }
  case 3: Say(task, w, MSG_LOGGING_OUT, WBM_MSG_WAIT, 4); break;
  case 4:
    if (*ServerWait(w) != 0) break;
    WifiBattleMatchNet_StartWrite(w->net, WBM_NET_WRITE_PROFILE, nullptr);
    *seq = 5;
    break;
  case 5:
    // Success and failure both move on. The check is made so that an error is handled, but its
    // answer does not change the way out.
    if (WifiBattleMatchNet_WriteMain(w->net) == 0) break;
    *ServerWait(w) = WBM_CUP_SERVER_WAIT;
    Check(w, TRUE, FALSE);
    *seq = 6;
    break;
  default: WifiBattleMatchTask_End(task); break;
  }
}

} // namespace QZ_NS
