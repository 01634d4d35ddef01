// The random match's tasks around the battle: after it, the way back from
// the save question, the question whether to go on, the quit question, and
// the rating match's save and quit write before the logout.
#include <cstdio>
#include <cstring>

#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/misc_save.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/wifibattlematch_link.h"
#include "m2/xnc_rap_common.h"

namespace QZ_NS {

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
  SAVE_DONE = 2,
  SAVE_FAILED = 3,
  WRITE_QUIT = 2,
};

static WifiBattleMatchLinkRandomWork *W(void *work) { return (WifiBattleMatchLinkRandomWork *)work; }

static GameData *GD(const WifiBattleMatchLinkRandomWork *w) { return w->param->param->gameData; }

// Only this engine's editions take the person record.
static bool PartnerTakesPerson(const WifiBattleMatchLinkRandomWork *w) {
  const u8 v = PlayerInfo_GetVersion(&w->param->partner->info);
  return v == EDITION_A || v == EDITION_B;
}

static void AddMetPartner(WifiBattleMatchLinkRandomWork *w) {
  Misc_AddMetTrainer((MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(GD(w))),
                     getTrainerID(&w->param->partner->info));
}

static void StartReportHeap() {
  QJL_HeapCreateChild(1, REPORT_HEAP, REPORT_HEAP_SIZE);
  XNCRapCommon_SetSubHeapEx(REPORT_HEAP_TYPE, REPORT_HEAP_SIZE, REPORT_HEAP_MINIMUM, (HeapID)REPORT_HEAP);
  XNCRapCommon_SetSubHeapOwner((HeapID)REPORT_HEAP);
}

// A failed save is said so; the chain goes on to the save question as after
// a save.
static void SaveEnded(WifiBattleMatchTask *task, WifiBattleMatchLinkRandomWork *w, u32 r, u32 failedSeq) {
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
  WifiBattleMatchLink_DeleteMenu(w);
  return choice == 0 ? 1 : 0;
}

// The report's error check: kind 1 also gives the match up; 1, 2 and 4 end
// the online sub-heap and log in again. True when it left the task.
static bool ReportErrorCheck(WifiBattleMatchTask *task, WifiBattleMatchLinkRandomWork *w, bool endHeap) {
  const u32 kind = WifiBattleMatchNet_CheckError(w->net, FALSE, TRUE);
  if (kind == 1) WifiBattleMatchNet_CancelMatch(w->net);
  if (kind == 1 || kind == 2 || kind == 4) {
    if (endHeap) XNCRapCommon_EndSubHeap();
    WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRelogin);
    return true;
  }
  return false;
}

void WifiBattleMatchLink_TaskRatingResult(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  if (WifiBattleMatchLink_MsgWait(task, seq, w)) return;
  WifiBattleMatchLinkParam *p = w->param;
  switch (*seq) {
  case 0:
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
    if (w->reportStatus == 0) {
      BOOL recorded = FALSE;
      w->reportStatus = WifiBattleMatchNet_ReportMain(w->net, &recorded);
      w->reportRecorded = recorded;
      if (w->reportStatus != 0 && w->reportRecorded) WifiBattleMatch_RecordResult(GD(w), p->summary->outcome);
    }
    if (w->reportStatus == 0) break;
    if (w->reportStatus == 1) {
      p->summary->partnerCheckError = (u32)WifiBattleMatchNet_GetReceivedValue(w->net);
      *seq = 4;
    }
    ReportErrorCheck(task, w, true);
    break;
  }
  case 4:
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
      if (*p->serverWait != 0) WifiBattleMatchLink_PrintThen(task, w, MSG_SERVER_BUSY, WBM_MSG_WAIT, 9);
      else *seq = 10;
    }
    const u32 kind = WifiBattleMatchNet_CheckError(w->net, FALSE, TRUE);
    if (kind == 1 || kind == 4) *seq = 9;
    else if (kind == 2) WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRelogin);
    break;
  }
  case 9:
    if (*p->serverWait == 0) *seq = 10;
    break;
  case 10: {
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
    WifiBattleMatch_RecordBattleTime(GD(w), p->summary->outcome);
    WifiBattleMatchLink_PrintThen(task, w, MSG_SAVING, WBM_MSG_WAIT, 14);
    break;
  case 14:
    GameData_StartSave(GD(w));
    *seq = 15;
    break;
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
  const u32 kind = WifiBattleMatchNet_CheckError(w->net, FALSE, TRUE);
  if (kind == 1 || kind == 4) {
    w->delay = 0;
    *seq = 9;
  } else if (kind == 2) {
    w->delay = 0;
    WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRelogin);
  }
}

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
    WifiBattleMatch_RecordResult(GD(w), p->summary->outcome);
    WifiBattleMatchNet_ResetEnd(w->net);
    *seq = 7;
    break;
  case 7:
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

void WifiBattleMatchLink_TaskRatingAfterBattle(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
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
  if (*seq < 2) ++*seq;
  else WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskFreeContinue);
}

void WifiBattleMatchLink_TaskRatingContinue(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  if (WifiBattleMatchLink_MsgWait(task, seq, w)) return;
  switch (*seq) {
  case 0:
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
    if (*w->param->serverWait != 0) break;
    WifiBattleMatchNet_StartWrite(w->net, WRITE_QUIT, nullptr);
    *seq = 5;
    break;
  case 5:
    if (WifiBattleMatchNet_WriteMain(w->net) == 0) break;
    *w->param->serverWait = WBM_LINK_SERVER_WAIT;
    WifiBattleMatchNet_CheckError(w->net, TRUE, FALSE);
    *seq = 6;
    break;
  case 6:
    WifiBattleMatchNet_CancelMatch(w->net);
    w->param->result = WBM_LINK_RESULT_LOGOUT;
    WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskEnd);
    break;
  case 7:
    w->param->result = WBM_LINK_RESULT_LOGOUT;
    WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskEnd);
    break;
  default: break;
  }
}

} // namespace QZ_NS
