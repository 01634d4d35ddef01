// The random match's tasks around the battle: after it, the way back from
// the save question, the question whether to go on, the quit question, and
// the rating match's save and quit write before the logout.
#include <cstdio>

#include "m2/game_data.h"
#include "m2/wifibattlematch_link.h"

namespace QZ_NS {

enum : u32 {
  MSG_SAVING = 40,
  MSG_CONTACTING = 37,
  MSG_GO_ON = 38,
  MSG_QUIT_ASK = 39,
  MSG_ENDING = 43,
  MSG_SAVE_FAILED = 64,
  SAVE_DONE = 2,
  SAVE_FAILED = 3,
  WRITE_QUIT = 2,
};

static WifiBattleMatchLinkRandomWork *W(void *work) { return (WifiBattleMatchLinkRandomWork *)work; }

// The yes/no menu's answer: -1 while open, else 1 for yes, 0 for no.
static s32 YesNo(WifiBattleMatchLinkRandomWork *w) {
  const s32 choice = WifiBattleMatchLink_GetMenuSelection(w);
  if (choice < 0) return -1;
  WifiBattleMatchLink_DeleteMenu(w);
  return choice == 0 ? 1 : 0;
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
