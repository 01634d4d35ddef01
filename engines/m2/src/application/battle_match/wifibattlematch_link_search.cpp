// The random match's tasks around the battle: after it, the way back from
// the save question, the question whether to go on, the quit question, and
// the rating match's save and quit write before the logout.
#include <cstdio>
#include <cstring>

#include "xnc/xnc_offline.h"

#include "m2/bg_sys.h"
#include "m2/country.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/qjl_net.h"
#include "m2/qms_data.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/misc_save.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/wifibattlematch_link.h"
#include "m2/xnc_rap_common.h"

namespace QZ_NS {

// Takes the random match from the search to a found partner, and after the battle from the result
// to the save and the next question. A search task finds a partner, exchanges records, checks
// signature and name, meets the partner at sync points and ends with the found result. On the next
// start a result task reports or exchanges the outcome, saves and ends with the reported result.
// The start after that asks whether to go on: yes leads back towards the search, no to the quit
// question. The tasks share the delay, idle and cancel counters in the work block, so a step that
// uses one must leave it at 0.
enum : u32 {
  MSG_SAVING = 40,
  MSG_CONTACTING = 37,
  MSG_GO_ON = 38,
  MSG_QUIT_ASK = 39,
  MSG_ENDING = 43,
  MSG_SAVE_FAILED = 64,
  MSG_SERVER_BUSY = 42,
  MSG_RECORDED = 88,
  REPORT_HEAP = 134,
  REPORT_HEAP_SIZE = 0x60000,
  REPORT_HEAP_TYPE = 9,
  REPORT_HEAP_MINIMUM = 1000,
  EDITION_A = 22,
  EDITION_B = 23,
  END_PAUSE = 30,
  WRITE_BATTLE_DATA = 3,
  MSG_SEARCHING = 33,
  MSG_FOUND = 34,
  MSG_CANCEL_ASK = 35,
  MSG_STARTING = 36,
  SE_CANCEL = 1351,
  SE_FOUND = 1594,
  SYNC_MATCHED = 20,
  SYNC_CHECKED = 21,
  SYNC_READY = 22,
  // Counted in calls of IdleCheck, one a frame, and set back to 0 whenever the search gets
  // further.
  IDLE_LIMIT = 2400,
  FOUND_PAUSE = 120,
  CARD_PAUSE = 300,
  START_PAUSE = 60,
  MSG_BG = 0,
  // The highest look accepted from a partner: 15 passes and 16 is replaced.
  LOOK_LIMIT = 15,
  SAVE_DONE = 2,
  SAVE_FAILED = 3,
  WRITE_QUIT = 2,
};

static WifiBattleMatchLinkRandomWork *W(void *work) { return (WifiBattleMatchLinkRandomWork *)work; }

static GameData *GD(const WifiBattleMatchLinkRandomWork *w) { return w->param->param->gameData; }

// Only this engine's editions take the person record.
static bool PartnerTakesPerson(const WifiBattleMatchLinkRandomWork *w) {
  // For another version, such as 20, the result tasks go past both the sending and the taking of
  // the person record.
  const u8 v = PlayerInfo_GetVersion(&w->param->partner->info);
  return v == EDITION_A || v == EDITION_B;
}

// The id is read from the partner record in the link parameter, so this must run before another
// search overwrites it.
static void AddMetPartner(WifiBattleMatchLinkRandomWork *w) {
  Misc_AddMetTrainer((MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(GD(w))),
                     getTrainerID(&w->param->partner->info));
}

static void StartReportHeap() {
  // The heap must exist before it is handed over as the online library's sub-heap. Each start
  // needs one XNCRapCommon_EndSubHeap: on success in the step after the report, on an error in
  // ReportErrorCheck.
  QJL_HeapCreateChild(1, REPORT_HEAP, REPORT_HEAP_SIZE);
  XNCRapCommon_SetSubHeapEx(REPORT_HEAP_TYPE, REPORT_HEAP_SIZE, REPORT_HEAP_MINIMUM, (HeapID)REPORT_HEAP);
  XNCRapCommon_SetSubHeapOwner((HeapID)REPORT_HEAP);
}

// A failed save is said so; the chain goes on to the save question as after
// a save.
static void SaveEnded(WifiBattleMatchTask *task, WifiBattleMatchLinkRandomWork *w, u32 r, u32 failedSeq) {
  // Other values mean the save is still running, and the calling step polls again next frame.
  // After a failure the message is shown first, then failedSeq sets the same result and ends.
  if (r == SAVE_DONE) {
    w->param->result = WBM_LINK_RESULT_REPORTED;
    WifiBattleMatchTask_End(task);
  } else if (r == SAVE_FAILED) {
    std::fprintf(stderr, "m2: random match: the save after the battle failed\n");
    WifiBattleMatchLink_PrintThen(task, w, MSG_SAVE_FAILED, WBM_MSG_STREAM, failedSeq);
  }
}

// The yes/no menu's answer: -1 while open, else 1 for yes, 0 for no.
static s32 YesNo(WifiBattleMatchLinkRandomWork *w) {
  const s32 choice = WifiBattleMatchLink_GetMenuSelection(w);
  if (choice < 0) return -1;
  // Freed as soon as there is an answer, so that the next question can open a menu of its own.
  WifiBattleMatchLink_DeleteMenu(w);
  // The menu counts yes as entry 0 and no as entry 1, and this turns them round.
  return choice == 0 ? 1 : 0;
}

// The report's error check: kind 1 also gives the match up; 1, 2 and 4 end
// the online sub-heap and log in again. True when it left the task.
static bool ReportErrorCheck(WifiBattleMatchTask *task, WifiBattleMatchLinkRandomWork *w, bool endHeap) {
  // Kinds 0 and 3 change nothing, and the step that called stays in charge.
  const u32 kind = WifiBattleMatchNet_CheckError(w->net, FALSE, TRUE);
  if (kind == 1) WifiBattleMatchNet_CancelMatch(w->net);
  if (kind == 1 || kind == 2 || kind == 4) {
    // Callers pass false once the sub-heap has been ended, so that it is not ended twice.
    if (endHeap) XNCRapCommon_EndSubHeap();
    WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRelogin);
    return true;
  }
  return false;
}

// Reports the battle to the server (1 to 3), exchanges person records (5, 6), ends the session
// with the partner (7, 8), writes the battle data (9 to 11) and saves (12 to 15). The server steps
// come before the save, and most failures on the way still lead to it or to a new login.
void WifiBattleMatchLink_TaskRatingResult(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  if (WifiBattleMatchLink_MsgWait(task, seq, w)) return;
  WifiBattleMatchLinkParam *p = w->param;
  switch (*seq) {
  case 0:
    // Without a battle there is nothing to report or save, so the report heap is not made either.
    if (p->startType == WBM_LINK_START_NO_BATTLE) {
      WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRatingAfterBattle);
      break;
    }
    StartReportHeap();
    *seq = 1;
    break;
  case 1: WifiBattleMatchLink_PrintThen(task, w, MSG_CONTACTING, WBM_MSG_WAIT, 2); break;
  case 2:
    WifiBattleMatchNet_StartReport(w->net, 1, 2, p->param->rule, p->summary, FALSE);
    w->reportStatus = 0;
    w->reportRecorded = 0;
    *seq = 3;
    break;
  case 3: {
    // Once the status is set, the report is not run again, although this step may repeat while it
    // waits for the error check to act.
    if (w->reportStatus == 0) {
      BOOL recorded = FALSE;
      w->reportStatus = WifiBattleMatchNet_ReportMain(w->net, &recorded);
      w->reportRecorded = recorded;
      // The guard above lets this line run in just one frame with a finished status, so the
      // outcome is entered once, and only if the server recorded it.
      if (w->reportStatus != 0 && w->reportRecorded) WifiBattleMatch_RecordResult(GD(w), p->summary->outcome);
    }
    if (w->reportStatus == 0) break;
    // Status 1 is success. With another status the step does not move, and leaving it is up to
    // ReportErrorCheck.
    if (w->reportStatus == 1) {
      p->summary->partnerCheckError = (u32)WifiBattleMatchNet_GetReceivedValue(w->net);
      *seq = 4;
    }
    ReportErrorCheck(task, w, true);
    break;
  }
  case 4:
    // The report is over, so its heap goes back before the exchange starts. Later error checks in
    // this task pass false for that reason.
    XNCRapCommon_EndSubHeap();
    *seq = 5;
    break;
  case 5:
    if (!PartnerTakesPerson(w)) *seq = 7;
    else if (WifiBattleMatchNet_SendPerson(w->net)) *seq = 6;
    break;
  case 6:
    if (WifiBattleMatchNet_TakePerson(w->net)) *seq = 7;
    ReportErrorCheck(task, w, false);
    break;
  case 7:
    AddMetPartner(w);
    WifiBattleMatchNet_ResetEnd(w->net);
    *seq = 8;
    break;
  case 8: {
    if (WifiBattleMatchNet_EndMain(w->net)) {
      // The busy message appears only if the server's pause is still running; otherwise the write
      // starts at once.
      if (*p->serverWait != 0) WifiBattleMatchLink_PrintThen(task, w, MSG_SERVER_BUSY, WBM_MSG_WAIT, 9);
      else *seq = 10;
    }
    const u32 kind = WifiBattleMatchNet_CheckError(w->net, FALSE, TRUE);
    // At this point the partner is no longer needed, so a lost connection just moves on to the
    // wait before the write.
    if (kind == 1 || kind == 4) *seq = 9;
    else if (kind == 2) WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRelogin);
    break;
  }
  case 9:
    if (*p->serverWait == 0) *seq = 10;
    break;
  case 10: {
    // The block is the report's bytes followed by the 4-byte report value that TaskRatingConnect
    // took from the rating record before the battle.
    u8 data[WBM_REPORT_SIZE + 4];
    std::memcpy(data, p->report->bytes, WBM_REPORT_SIZE);
    std::memcpy(data + WBM_REPORT_SIZE, p->reportValue, 4);
    WifiBattleMatchNet_StartWrite(w->net, WRITE_BATTLE_DATA, data);
    *seq = 11;
    break;
  }
  case 11: {
    const u32 r = WifiBattleMatchNet_WriteMain(w->net);
    if (r == 0) break;
    if (r == 1) {
      *p->serverWait = WBM_LINK_SERVER_WAIT;
      *seq = 12;
    }
    // Kind 1 gives the write up but goes on to step 12, so the battle is still saved. Kind 2 logs
    // in again. Both restart the server's pause, as a success does.
    const u32 kind = WifiBattleMatchNet_CheckError(w->net, FALSE, FALSE);
    if (kind == 1) {
      *p->serverWait = WBM_LINK_SERVER_WAIT;
      *seq = 12;
    } else if (kind == 2) {
      *p->serverWait = WBM_LINK_SERVER_WAIT;
      WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRelogin);
    }
    break;
  }
  case 12: WifiBattleMatchLink_PrintThen(task, w, MSG_RECORDED, WBM_MSG_STREAM, 13); break;
  case 13:
    // Entered before the save starts, so that the save contains it.
    WifiBattleMatch_RecordBattleTime(GD(w), p->summary->outcome);
    WifiBattleMatchLink_PrintThen(task, w, MSG_SAVING, WBM_MSG_WAIT, 14);
    break;
  case 14:
    GameData_StartSave(GD(w));
    *seq = 15;
    break;
  // Polled once a frame; after a failed save step 16 ends the task with the same result as a good
  // one.
  case 15: SaveEnded(task, w, GameData_UpdateSave(GD(w)), 16); break;
  case 16:
    w->param->result = WBM_LINK_RESULT_REPORTED;
    WifiBattleMatchTask_End(task);
    break;
  default: break;
  }
}

// The free result's error check: kinds 1 and 4 skip to the end, 2 logs in
// again; both clear the delay counter.
static void FreeResultErrorCheck(WifiBattleMatchTask *task, u32 *seq, WifiBattleMatchLinkRandomWork *w) {
  // Step 9 leads on to the save, so a partner who leaves early does not stop it. A jump from step
  // 2 or 4 passes over step 6, where the partner and the outcome are entered.
  const u32 kind = WifiBattleMatchNet_CheckError(w->net, FALSE, TRUE);
  if (kind == 1 || kind == 4) {
    w->delay = 0;
    *seq = 9;
  } else if (kind == 2) {
    w->delay = 0;
    WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRelogin);
  }
}

// The step numbers do not follow the order of the run, which is 0, 5, 1, 2, 3, 4, 6 and then
// upwards. There is no server report here: the two players swap their check values directly, and
// the outcome is entered locally.
void WifiBattleMatchLink_TaskFreeResult(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  if (WifiBattleMatchLink_MsgWait(task, seq, w)) return;
  WifiBattleMatchLinkParam *p = w->param;
  switch (*seq) {
  case 0:
    if (p->startType == WBM_LINK_START_NO_BATTLE) WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskFreeAfterBattle);
    else *seq = 5;
    break;
  case 5:
    w->delay = 0;
    WifiBattleMatchLink_PrintThen(task, w, MSG_ENDING, WBM_MSG_WAIT, 1);
    break;
  case 1:
    // Repeated until the layer accepts the value; step 2 then waits for the partner's.
    if (WifiBattleMatchNet_SendReportValue(w->net, (s32)p->summary->ownCheckError)) *seq = 2;
    break;
  case 2: {
    s32 value = 0;
    if (WifiBattleMatchNet_TakeReportValue(w->net, &value)) {
      p->summary->partnerCheckError = (u32)value;
      *seq = 3;
    }
    FreeResultErrorCheck(task, seq, w);
    break;
  }
  case 3:
    if (!PartnerTakesPerson(w)) *seq = 6;
    else if (WifiBattleMatchNet_SendPerson(w->net)) *seq = 4;
    break;
  case 4:
    if (WifiBattleMatchNet_TakePerson(w->net)) *seq = 6;
    FreeResultErrorCheck(task, seq, w);
    break;
  case 6:
    AddMetPartner(w);
    // This step runs for one frame only, so the outcome is entered once.
    WifiBattleMatch_RecordResult(GD(w), p->summary->outcome);
    WifiBattleMatchNet_ResetEnd(w->net);
    *seq = 7;
    break;
  case 7:
    // The frames spent ending the session count towards the pause in step 8. If this takes 10
    // frames, step 8 counts from 10 to 31 and then goes on; after more than 30 it goes on at once.
    w->delay++;
    if (WifiBattleMatchNet_EndMain(w->net)) *seq = 8;
    FreeResultErrorCheck(task, seq, w);
    break;
  case 8:
    if (w->delay > END_PAUSE) {
      w->delay = 0;
      *seq = 9;
    } else {
      w->delay++;
    }
    break;
  case 9: *seq = 10; break;
  case 10:
    // Must come before the save in step 11 to be part of it.
    WifiBattleMatch_RecordBattleTime(GD(w), p->summary->outcome);
    WifiBattleMatchLink_PrintThen(task, w, MSG_SAVING, WBM_MSG_WAIT, 11);
    break;
  case 11:
    GameData_StartSave(GD(w));
    *seq = 12;
    break;
  case 12: SaveEnded(task, w, GameData_UpdateSave(GD(w)), 13); break;
  case 13:
    w->param->result = WBM_LINK_RESULT_REPORTED;
    WifiBattleMatchTask_End(task);
    break;
  default: break;
  }
}

// ---------------------------------------------------------------- the cancel question

void WifiBattleMatchLink_ResetCancel(WifiBattleMatchLinkRandomWork *w) {
  // Also closes a question that is still open, so that the next task can make its own menu.
  w->cancelState = 0;
  WifiBattleMatchLink_DeleteMenu(w);
}

// Called once a frame ahead of the search's own step. It returns 0 with no question open, 1 while
// one is running, 2 in the frame the player says no, and 3 once the match has been given up.
u32 WifiBattleMatchLink_UpdateCancel(WifiBattleMatchLinkRandomWork *w, BOOL allowed, BOOL mayFinish) {
  switch (w->cancelState) {
  case 0:
    // Permission is looked at only here. A question already open runs on even when the search
    // reaches a step that would not allow a new one, which is why the searches also look at
    // cancelState.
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
    WifiBattleMatchLink_CreateMenu(w, 0);
    w->cancelState = 4;
    return 1;
  case 4: {
    const s32 answer = YesNo(w);
    // Yes moves on to state 5 and still returns 1 through the next line, as does a menu without an
    // answer. Only a no gets past it.
    if (answer == 1) w->cancelState = 5;
    if (answer != 0) return 1;
    // The question replaced the search text, so the text is put back, at once and not letter by
    // letter.
    WifiBattleMatchMsgBox_Print(w->msgBox, w->msgData, MSG_SEARCHING, WBM_MSG_INSTANT);
    w->cancelState = 0;
    return 2;
  }
  case 5:
    WifiBattleMatchMsgBox_Print(w->msgBox, w->msgData, MSG_ENDING, WBM_MSG_WAIT);
    w->cancelState = 6;
    return 1;
  case 6:
    // Holds the exit while the caller is in its name check steps, so that the match is not torn
    // down in the middle of a check.
    if (!mayFinish) return 1;
    // The partner is told before the match is cancelled, while there is still a connection to tell
    // it through. The other side picks the command up with TakeCmd2402.
    WifiBattleMatchNet_SendCmd2402(w->net);
    WifiBattleMatchLinkIcon_SetShown(w->linkIcon, FALSE);
    WifiBattleMatchNet_CancelMatch(w->net);
    // The connections are closed by hand only if the network is up and without an error.
    if (QJL_NetErrCheck() == 0 && QJL_NetIsInitialized()) XNC_CloseAllConnectionsHard();
    w->cancelState = 7;
    return 1;
  default:
    // State 7 lasts until the next call, which clears the state and reports the finished exit.
    w->cancelState = 0;
    return 3;
  }
}

// ---------------------------------------------------------------- the searches

// A partner's record as it arrived, made safe to show: a name without its
// end, a gender, look or place past their tables, a damaged greeting.
static void RepairPartner(WifiBattleMatchLinkRandomWork *w, const WifiBattleMatchLinkPlayer *received) {
  WifiBattleMatchLinkPlayer *p = w->param->partner;
  // The repairs are made on the copy, not on the received block. Party and signature are copied as
  // they came; CheckSignature looks at those later.
  std::memcpy(p, received, WBM_LINK_PLAYER_SIZE);
  PlayerInfo *info = &p->info;
  const u16 end = QJL_StrBufGetTerminator();
  bool ended = false;
  // Without an end mark inside its limit the name would be read past its end when shown, so such a
  // name is replaced whole.
  for (u32 i = 0; i < PLAYER_NAME_CHARS; i++) ended = ended || info->name[i] == end;
  if (!ended) {
    QJL_StrBuf *name = QJL_MsgDataLoadStrbufNew(w->msgData, 0);
    // The field is filled with end marks first. A shorter replacement is then ended by what
    // follows it, and if no text can be loaded the name is simply empty.
    for (u16 &c : info->name) c = end;
    if (name) {
      const u32 n = QJL_StrBufGetCharCount(name);
      if (n < PLAYER_NAME_CHARS) std::memcpy(info->name, QJL_StrBufGetStringPtr(name), n * sizeof(u16));
      QJL_StrBufFree(name);
    }
  }
  // Mended before the look, because the look's replacement depends on it.
  if (info->sex > 1) info->sex = 0;
  // A look of 16 becomes 8 for sex 1 and 0 otherwise.
  if (info->unionView > LOOK_LIMIT) info->unionView = info->sex == 1 ? 8 : 0;
  if (!Country_IsValidPlace(info->country, info->province, FALSE)) info->country = 0, info->province = 0;
  if (!QMSData_IsValid(&p->greeting, (HeapID)WBM_LINK_RANDOM_HEAP)) QMSData_Init(&p->greeting, 1);
}

static bool TakePartner(WifiBattleMatchLinkRandomWork *w) {
  // False means nothing has arrived yet, and the search step asks again next frame.
  WifiBattleMatchLinkPlayer *received = nullptr;
  if (!WifiBattleMatchNet_TakePlayerInfo(w->net, &received) || !received) return false;
  RepairPartner(w, received);
  return true;
}

static void StartMatching(WifiBattleMatchLinkRandomWork *w, u32 mode, u32 subMode) {
  WifiBattleMatchCondition c;
  // The condition is built afresh for each attempt, from the rating record as it stands now.
  WifiBattleMatchLink_FillCondition(&c, w);
  WifiBattleMatchNet_StartMatch(w->net, mode, subMode, w->param->param->rule, &c);
}

// The matching's error check: kind 1 back to the mode menu, 2 a new login.
static bool MatchErrorCheck(WifiBattleMatchTask *task, WifiBattleMatchLinkRandomWork *w, bool resetCancel) {
  const u32 kind = WifiBattleMatchNet_CheckError(w->net, FALSE, FALSE);
  if (kind != 1 && kind != 2) return false;
  WifiBattleMatchLinkIcon_SetShown(w->linkIcon, FALSE);
  // A cancel menu left open would be kept by CreateMenu, and the mode question would then show yes
  // and no.
  if (kind == 1 && resetCancel) WifiBattleMatchLink_ResetCancel(w);
  WifiBattleMatchTask_SetFunc(task, kind == 1 ? WifiBattleMatchLink_TaskSelectMode : WifiBattleMatchLink_TaskRelogin);
  return true;
}

// No progress for too long, or the partner gave up: give up too.
static void IdleCheck(u32 *seq, WifiBattleMatchLinkRandomWork *w, u32 giveUpSeq) {
  // With the counter starting at 0, the 2402nd call in a row without progress gives up. Before
  // that, the partner's give-up command leads to the same step at once.
  if (w->idle++ > IDLE_LIMIT) {
    w->idle = 0;
    *seq = giveUpSeq;
  } else if (WifiBattleMatchNet_TakeCmd2402(w->net)) {
    *seq = giveUpSeq;
  }
}

static void LostPartnerCheck(WifiBattleMatchTask *task, WifiBattleMatchLinkRandomWork *w,
                             WifiBattleMatchTaskFunc continueTask) {
  // Used once a partner has been found: kinds 1 and 4 lead to the question whether to go on, not
  // to the mode menu as while matching.
  const u32 kind = WifiBattleMatchNet_CheckError(w->net, FALSE, TRUE);
  if (kind == 1 || kind == 4) {
    WifiBattleMatchLinkIcon_SetShown(w->linkIcon, FALSE);
    WifiBattleMatchTask_SetFunc(task, continueTask);
    // Closes the cancel question, since the next task opens a yes/no menu of its own.
    WifiBattleMatchLink_ResetCancel(w);
  } else if (kind == 2) {
    WifiBattleMatchLinkIcon_SetShown(w->linkIcon, FALSE);
    WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRelogin);
  }
}

static bool Paused(WifiBattleMatchLinkRandomWork *w, u32 frames) {
  // Needs the delay to be 0 at the start and leaves it at 0 again. With 120 the call first returns
  // true the 122nd time, with 0 the second time.
  if (w->delay++ <= frames) return false;
  w->delay = 0;
  return true;
}

// Steps 2 and 3 find a partner, 6 to 10 exchange and check the records, 11 and 12 check the name,
// 13 to 16 bring both sides together, and 17 to 22 show the partner and end. Steps 23 and 24 give
// a partner up and start over.
void WifiBattleMatchLink_TaskFreeSearch(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  const u32 at = *seq;
  // Quitting is offered from the matching to the end of the name check. After that both sides are
  // being committed to the battle.
  const bool allowed = at >= 3 && at <= 12;
  if (WifiBattleMatchLink_UpdateCancel(w, allowed, at != 11 && at != 12) == 3) {
    WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskFreeQuitConfirm);
    return;
  }
  if (WifiBattleMatchLink_MsgWait(task, seq, w)) return;
  // Steps 8 and 13 hold while the question is open, so the search does not go deeper into a match
  // that may be given up.
  const bool cancelling = w->cancelState != 0;
  bool idle = false, lost = false;
  switch (at) {
  case 0:
    // Refreshes the counts with the kind now chosen, since RandomInit filled them before the mode
    // menu.
    WifiBattleMatchLink_UpdatePlayerRecord(w->param->own, w);
    *seq = 1;
    break;
  case 1:
    w->cancelState = 0;
    WifiBattleMatchLinkIcon_SetShown(w->linkIcon, TRUE);
    WifiBattleMatchMsgBox_Print(w->msgBox, w->msgData, MSG_SEARCHING, WBM_MSG_INSTANT);
    *seq = 2;
    break;
  case 2:
    if (MatchErrorCheck(task, w, false)) break;
    StartMatching(w, WBM_NET_MODE_FREE, 0);
    *seq = 3;
    break;
  case 3:
    if (MatchErrorCheck(task, w, true)) break;
    // Answer 1 means a partner was found; 2 starts the matching again from step 2 with a fresh
    // condition.
    switch (WifiBattleMatchNet_MatchMain(w->net)) {
    case 1: w->idle = 0, *seq = 6; break;
    case 2: *seq = 2; break;
    default: break;
    }
    break;
  case 6:
    WifiBattleMatchNet_StartSync(w->net, SYNC_MATCHED);
    w->idle = 0;
    *seq = 7;
    break;
  case 7:
    if (WifiBattleMatchNet_CheckSync(w->net)) w->idle = 0, *seq = 8;
    idle = true;
    break;
  case 8:
    // While this holds, the idle count goes on, so a question left open too long ends the match
    // through step 23.
    if (!cancelling && WifiBattleMatchNet_SendPlayerInfo(w->net, w->param->own)) w->idle = 0, *seq = 9;
    idle = true;
    break;
  case 9:
    if (TakePartner(w)) w->idle = 0, *seq = 10;
    idle = true;
    break;
  case 10:
    if (WifiBattleMatchLink_CheckSignature(w->param->partner, (HeapID)WBM_LINK_RANDOM_HEAP)) {
      *seq = 11;
    } else {
      // The partner is dropped and the same task is set again, to begin a new search. The function
      // pointer does not change, but idle and lost are both false, so the checks below do nothing.
      WifiBattleMatchNet_CancelMatch(w->net);
      WifiBattleMatchLinkIcon_SetShown(w->linkIcon, FALSE);
      WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskFreeSearch);
    }
    break;
  case 11:
    WifiBattleMatchNet_StartNameCheck(w->net, &w->param->partner->info, (HeapID)WBM_LINK_RANDOM_HEAP);
    *seq = 12;
    break;
  case 12: {
    // The flag goes into the link parameter because it is needed after the battle, when RandomInit
    // passes it to the new network layer.
    BOOL bad = FALSE;
    if (WifiBattleMatchNet_NameCheckMain(w->net, &bad)) {
      *w->param->nameCheck = bad;
      *seq = 13;
    }
    lost = true;
    break;
  }
  case 13:
    // A no lets the step go on next time; a yes ends the task through UpdateCancel before this
    // step is reached again.
    if (cancelling) break;
    WifiBattleMatchNet_StartSync(w->net, SYNC_CHECKED);
    w->idle = 0;
    *seq = 14;
    break;
  case 14:
    if (!WifiBattleMatchNet_TakeCmd2402(w->net) && WifiBattleMatchNet_CheckSync(w->net)) *seq = 15;
    idle = true;
    break;
  case 15:
    // A second sync with its own number, so that it cannot be mistaken for the one before it.
    WifiBattleMatchNet_StartSync(w->net, SYNC_READY);
    w->idle = 0;
    *seq = 16;
    break;
  case 16:
    if (WifiBattleMatchNet_CheckSync(w->net)) *seq = 17;
    idle = true;
    break;
  case 17:
    WifiBattleMatchLinkIcon_SetShown(w->linkIcon, FALSE);
    QJL_SndSEPlay(SE_FOUND);
    WifiBattleMatchLink_DeleteMenu(w);
    WifiBattleMatchLink_PrintThen(task, w, MSG_FOUND, WBM_MSG_STREAM, 18);
    break;
  case 18:
    if (!Paused(w, FOUND_PAUSE)) break;
    WifiBattleMatchLink_CreatePartnerCard(w, w->param->partner);
    // The message layer is hidden while the partner card is on show and comes back in step 21,
    // before the next text is printed.
    QJL_BGSysSetBGEnabled(MSG_BG, FALSE);
    *seq = 19;
    break;
  case 19:
    if (WifiBattleMatchLink_IsPartnerCardDone(w)) *seq = 20;
    break;
  case 20:
    if (Paused(w, CARD_PAUSE)) *seq = 21;
    break;
  case 21:
    QJL_BGSysSetBGEnabled(MSG_BG, TRUE);
    WifiBattleMatchLink_PrintThen(task, w, MSG_STARTING, WBM_MSG_WAIT, 22);
    break;
  case 22:
    if (!Paused(w, START_PAUSE)) break;
    // Set at the very end, after both syncs and the card, so an earlier way out does not report a
    // partner.
    w->param->result = WBM_LINK_RESULT_FOUND;
    WifiBattleMatchTask_End(task);
    break;
  case 23:
    // The give-up command is repeated until it is accepted, and only then does step 24 cancel the
    // match and return to the search.
    if (WifiBattleMatchNet_SendCmd2402(w->net)) *seq = 24;
    break;
  case 24:
    WifiBattleMatchNet_CancelMatch(w->net);
    *seq = 1;
    break;
  default: break;
  }
  // A step that has already chosen another task keeps its choice; the checks below would otherwise
  // replace it or change its step.
  if (task->function != WifiBattleMatchLink_TaskFreeSearch) return;
  if (idle) IdleCheck(seq, w, 23);
  // The name check sets lost alone: it watches for a partner who is gone but has no time limit.
  if (idle || lost) LostPartnerCheck(task, w, WifiBattleMatchLink_TaskFreeContinue);
}

// Works like the free search with three differences: there is no sync before the records are sent,
// a report is opened before the battle in 16 to 18, and the quit question is part of this task in
// 22 to 27.
void WifiBattleMatchLink_TaskRatingSearch(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  const u32 at = *seq;
  // The match has been cancelled by the time this returns 3, so the task stays and asks its own
  // quit question.
  if (WifiBattleMatchLink_UpdateCancel(w, at >= 2 && at <= 7, at != 6 && at != 7) == 3) {
    *seq = 22;
    return;
  }
  if (WifiBattleMatchLink_MsgWait(task, seq, w)) return;
  const bool cancelling = w->cancelState != 0;
  bool idle = false, lost = false;
  switch (at) {
  case 0:
    w->cancelState = 0;
    WifiBattleMatchLinkIcon_SetShown(w->linkIcon, TRUE);
    WifiBattleMatchMsgBox_Print(w->msgBox, w->msgData, MSG_SEARCHING, WBM_MSG_INSTANT);
    *seq = 1;
    break;
  case 1:
    if (MatchErrorCheck(task, w, false)) break;
    StartMatching(w, WBM_NET_MODE_RATING, 1);
    *seq = 2;
    break;
  case 2:
    if (MatchErrorCheck(task, w, false)) break;
    switch (WifiBattleMatchNet_MatchMain(w->net)) {
    // With a partner found, the records are exchanged at once in step 3.
    case 1: w->idle = 0, *seq = 3; break;
    case 2: *seq = 1; break;
    default: break;
    }
    break;
  case 3:
    // Held while the cancel question is open, as in the free search, with the idle count still
    // running.
    if (!cancelling && WifiBattleMatchNet_SendPlayerInfo(w->net, w->param->own)) w->idle = 0, *seq = 4;
    idle = true;
    break;
  case 4:
    if (TakePartner(w)) w->idle = 0, *seq = 5;
    idle = true;
    break;
  case 5:
    if (WifiBattleMatchLink_CheckSignature(w->param->partner, (HeapID)WBM_LINK_RANDOM_HEAP)) {
      *seq = 6;
    } else {
      WifiBattleMatchNet_CancelMatch(w->net);
      // Starts this task again from the beginning for another partner.
      WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRatingSearch);
    }
    break;
  case 6:
    WifiBattleMatchNet_StartNameCheck(w->net, &w->param->partner->info, (HeapID)WBM_LINK_RANDOM_HEAP);
    *seq = 7;
    break;
  case 7: {
    BOOL bad = FALSE;
    if (WifiBattleMatchNet_NameCheckMain(w->net, &bad)) {
      *w->param->nameCheck = bad;
      *seq = 8;
    }
    lost = true;
    break;
  }
  case 8:
    // Waits for the cancel question to be settled before the first sync.
    if (cancelling) break;
    WifiBattleMatchNet_StartSync(w->net, SYNC_CHECKED);
    w->idle = 0;
    *seq = 9;
    break;
  case 9:
    if (!WifiBattleMatchNet_TakeCmd2402(w->net) && WifiBattleMatchNet_CheckSync(w->net)) *seq = 10;
    idle = true;
    break;
  case 10:
    WifiBattleMatchNet_StartSync(w->net, SYNC_READY);
    w->idle = 0;
    *seq = 11;
    break;
  case 11:
    if (WifiBattleMatchNet_CheckSync(w->net)) *seq = 12;
    idle = true;
    break;
  case 12:
    WifiBattleMatchLinkIcon_SetShown(w->linkIcon, FALSE);
    QJL_SndSEPlay(SE_FOUND);
    WifiBattleMatchLink_PrintThen(task, w, MSG_FOUND, WBM_MSG_STREAM, 13);
    break;
  case 13:
    if (!Paused(w, FOUND_PAUSE)) break;
    WifiBattleMatchLink_CreatePartnerCard(w, w->param->partner);
    QJL_BGSysSetBGEnabled(MSG_BG, FALSE);
    *seq = 14;
    break;
  case 14:
    if (WifiBattleMatchLink_IsPartnerCardDone(w)) *seq = 15;
    break;
  case 15:
    // A limit of 0 still takes two calls, so this step lasts two frames.
    if (Paused(w, 0)) *seq = 16;
    break;
  case 16:
    // Must be ended again in step 18 or by the error check, because the result task after the
    // battle creates a heap with the same id.
    StartReportHeap();
    // There is no outcome yet, so the summary is null and the first number is 0; the result task
    // passes 1 and the real summary.
    WifiBattleMatchNet_StartReport(w->net, 0, 2, 0, nullptr, FALSE);
    w->reportStatus = 0;
    w->reportRecorded = 0;
    *seq = 17;
    break;
  case 17: {
    // Keeps a finished report from being run again while the step waits on the error check.
    if (w->reportStatus == 0) {
      BOOL recorded = FALSE;
      w->reportStatus = WifiBattleMatchNet_ReportMain(w->net, &recorded);
      w->reportRecorded = recorded;
    }
    if (w->reportStatus == 0) break;
    if (w->reportStatus == 1) *seq = 18;
    ReportErrorCheck(task, w, true);
    break;
  }
  case 18:
    XNCRapCommon_EndSubHeap();
    *seq = 19;
    break;
  case 19:
    QJL_BGSysSetBGEnabled(MSG_BG, TRUE);
    WifiBattleMatchLink_PrintThen(task, w, MSG_STARTING, WBM_MSG_WAIT, 20);
    break;
  case 20:
    if (!Paused(w, START_PAUSE)) break;
    w->param->result = WBM_LINK_RESULT_FOUND;
    WifiBattleMatchTask_End(task);
    break;
  // Yes goes to the quit save. No asks whether to go on, and a no there returns here, so the two
  // questions alternate until one gets a yes.
  case 22: WifiBattleMatchLink_PrintThen(task, w, MSG_QUIT_ASK, WBM_MSG_STREAM, 23); break;
  case 23:
    WifiBattleMatchLink_CreateMenu(w, 0);
    *seq = 24;
    break;
  case 24:
    switch (YesNo(w)) {
    case 1: WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRatingQuitSave); break;
    case 0: *seq = 25; break;
    default: break;
    }
    break;
  case 25: WifiBattleMatchLink_PrintThen(task, w, MSG_GO_ON, WBM_MSG_STREAM, 26); break;
  case 26:
    WifiBattleMatchLink_CreateMenu(w, 0);
    *seq = 27;
    break;
  case 27:
    switch (YesNo(w)) {
    case 1: *seq = 0; break;
    case 0: *seq = 22; break;
    default: break;
    }
    break;
  case 28:
    // As in the free search, the partner is told before the match is cancelled, and the search
    // then begins again at step 0.
    if (WifiBattleMatchNet_SendCmd2402(w->net)) *seq = 29;
    break;
  case 29:
    WifiBattleMatchNet_CancelMatch(w->net);
    *seq = 0;
    break;
  default: break;
  }
  if (task->function != WifiBattleMatchLink_TaskRatingSearch) return;
  if (idle) IdleCheck(seq, w, 28);
  if (idle || lost) LostPartnerCheck(task, w, WifiBattleMatchLink_TaskRatingContinue);
}

void WifiBattleMatchLink_TaskRatingAfterBattle(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  // Decides by the error kind alone: 1 and 4 go on to the question at once, 2 logs in again, and 0
  // does so one frame later through step 1. Kind 3 stays here and is checked again.
  if (*seq == 0) {
    switch (WifiBattleMatchNet_CheckError(w->net, FALSE, TRUE)) {
    case 0: *seq = 1; break;
    case 1:
    case 4: WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRatingContinue); break;
    case 2: WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRelogin); break;
    default: break;
    }
    return;
  }
  WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRatingContinue);
}

void WifiBattleMatchLink_TaskFreeAfterBattle(WifiBattleMatchTask *task, u32 *seq, void *) {
  // Lets two frames pass and hands over in the third, without looking at the network.
  if (*seq < 2) ++*seq;
  else WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskFreeContinue);
}

void WifiBattleMatchLink_TaskRatingContinue(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  if (WifiBattleMatchLink_MsgWait(task, seq, w)) return;
  switch (*seq) {
  case 0:
    // Only kind 2 needs a new login. Kinds 1 and 4 go on to the question, since no partner is
    // needed for it.
    switch (WifiBattleMatchNet_CheckError(w->net, FALSE, TRUE)) {
    case 2: WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRelogin); break;
    case 3: break;  // checked again next frame
    default: *seq = 1; break;
    }
    break;
  case 1: WifiBattleMatchLink_PrintThen(task, w, MSG_GO_ON, WBM_MSG_STREAM, 2); break;
  case 2:
    WifiBattleMatchLink_CreateMenu(w, 0);
    *seq = 3;
    break;
  case 3:
    switch (YesNo(w)) {
    // Going on leads through the connect task and not straight to the search, so the rating record
    // is read again and the card shows the result of the last battle.
    case 1: WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRatingConnect); break;
    case 0: WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRatingQuitConfirm); break;
    default: break;
    }
    break;
  default: break;
  }
}

void WifiBattleMatchLink_TaskFreeContinue(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  if (WifiBattleMatchLink_MsgWait(task, seq, w)) return;
  // Unlike the rating match there is no error check here, and yes goes straight to the search,
  // which refreshes the counts itself.
  switch (*seq) {
  case 0: WifiBattleMatchLink_PrintThen(task, w, MSG_GO_ON, WBM_MSG_STREAM, 1); break;
  case 1:
    WifiBattleMatchLink_CreateMenu(w, 0);
    *seq = 2;
    break;
  case 2:
    switch (YesNo(w)) {
    case 1: WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskFreeSearch); break;
    case 0: WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskFreeQuitConfirm); break;
    default: break;
    }
    break;
  default: break;
  }
}

void WifiBattleMatchLink_TaskRatingQuitConfirm(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  if (WifiBattleMatchLink_MsgWait(task, seq, w)) return;
  switch (*seq) {
  case 0: WifiBattleMatchLink_PrintThen(task, w, MSG_QUIT_ASK, WBM_MSG_STREAM, 1); break;
  case 1:
    WifiBattleMatchLink_CreateMenu(w, 0);
    *seq = 2;
    break;
  case 2:
    switch (YesNo(w)) {
    case 1:
      // The match is given up before the save starts; a no leaves it alone and returns to the
      // question whether to go on.
      WifiBattleMatchNet_CancelMatch(w->net);
      WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRatingQuitSave);
      break;
    case 0: WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRatingContinue); break;
    default: break;
    }
    break;
  default: break;
  }
}

void WifiBattleMatchLink_TaskFreeQuitConfirm(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  if (WifiBattleMatchLink_MsgWait(task, seq, w)) return;
  switch (*seq) {
  case 0: WifiBattleMatchLink_PrintThen(task, w, MSG_QUIT_ASK, WBM_MSG_STREAM, 1); break;
  case 1:
    WifiBattleMatchLink_CreateMenu(w, 0);
    *seq = 2;
    break;
  case 2:
    switch (YesNo(w)) {
    case 1:
      // Set here because step 3 goes on to TaskEnd, which leaves the result as it finds it. The
      // free match needs neither a save nor a server write at this point.
      w->param->result = WBM_LINK_RESULT_LOGOUT;
      WifiBattleMatchLink_PrintThen(task, w, MSG_ENDING, WBM_MSG_WAIT, 3);
      break;
    case 0: WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskFreeContinue); break;
    default: break;
    }
    break;
  case 3: WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskEnd); break;
  default: break;
  }
}

// Saves first (0 to 2), then tells the server (3 to 5) and logs out. The logout is reached after a
// failure as well, so the player is not held here.
void WifiBattleMatchLink_TaskRatingQuitSave(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  if (WifiBattleMatchLink_MsgWait(task, seq, w)) return;
  switch (*seq) {
  case 0: WifiBattleMatchLink_PrintThen(task, w, MSG_SAVING, WBM_MSG_WAIT, 1); break;
  case 1:
    GameData_StartSave(w->param->param->gameData);
    *seq = 2;
    break;
  case 2: {
    // Values other than done and failed mean the save is still running, and the step repeats.
    const u32 r = GameData_UpdateSave(w->param->param->gameData);
    if (r == SAVE_DONE) {
      *seq = 3;
    } else if (r == SAVE_FAILED) {
      // Nothing waits for a save that cannot end: say so and log out
      // without the quit write.
      std::fprintf(stderr, "m2: random match: the save before quitting failed\n");
      WifiBattleMatchLink_PrintThen(task, w, MSG_SAVE_FAILED, WBM_MSG_STREAM, 7);
    }
    break;
  }
  case 3: WifiBattleMatchLink_PrintThen(task, w, MSG_CONTACTING, WBM_MSG_WAIT, 4); break;
  case 4:
    // The last read or write may have been a moment ago, so the quit write waits for the server's
    // pause to run out.
    if (*w->param->serverWait != 0) break;
    WifiBattleMatchNet_StartWrite(w->net, WRITE_QUIT, nullptr);
    *seq = 5;
    break;
  case 5:
    // Any finished state moves on, a failed write included.
    if (WifiBattleMatchNet_WriteMain(w->net) == 0) break;
    *w->param->serverWait = WBM_LINK_SERVER_WAIT;
    // The answer is not used: whatever the kind, the logout follows.
    WifiBattleMatchNet_CheckError(w->net, TRUE, FALSE);
    *seq = 6;
    break;
  case 6:
    WifiBattleMatchNet_CancelMatch(w->net);
    w->param->result = WBM_LINK_RESULT_LOGOUT;
    WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskEnd);
    break;
  case 7:
    // Reached only after a failed save, and skips the server write and the cancelling of the match
    // in step 6.
    w->param->result = WBM_LINK_RESULT_LOGOUT;
    WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskEnd);
    break;
  default: break;
  }
}

} // namespace QZ_NS
