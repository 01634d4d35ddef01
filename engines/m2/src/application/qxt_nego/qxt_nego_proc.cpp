// The negotiation process: its frame, the main and search menus, the
// search's cancel, the quit dialog and the recovery after a network error.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/qxt_nego.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/vsk.h"
#include "m2/wifi_list.h"
#include "m2/wipe.h"
#include "m2/xnc_rap_common.h"

namespace QZ_NS {

// The search button's touch area: one rectangle and the end row.
QZ_MACHDATA u8 sQxtNegoSearchRect[8];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_proc_sQxtNegoSearchRect", sQxtNegoSearchRect, "u8")

QZ_MACHDATA PROC_FUNCTIONS QXTNEGO_PROC_FUNCTIONS = {QxtNegoProc_Init, QxtNegoProc_Main, QxtNegoProc_Exit};

namespace {

enum : u32 {
  PARENT_HEAP = 1,
  MSG_MAIN = 32,
  MSG_CANNOT_TRADE = 43,
  MSG_EXIT = 42,
  MSG_SEARCH_MENU = 20,
  MSG_SEARCH_BUTTON = 18,
  MSG_SEARCHING = 14,
  MSG_SEARCH_TITLE = 13,
  RECOVER_FRAMES = 3,
  DIM_SEARCH = 2,
  DIM_EXIT = 3,
  ICON_SCREEN = 1,
  MIN_TRADERS = 2,
};

// The new state first runs on the next frame, because QxtNegoProc_Main calls w->state once per
// frame.
#define STATE(w, s) QxtNego_ChangeState((w), (s), __LINE__)

QxtNegoWork *Work(void *work) { return (QxtNegoWork *)work; }

// Under touch control the cursor is hidden but its position stays in the work, so
// QxtNego_KeyBringsCursor can show it again at the first key.
void PlaceCursor(QxtNegoWork *w, s32 cursor) {
  QxtNegoDisp_SetCursor(w->disp, w->menuButton, GCTX_HIDIsUsingTouch() ? (s32)QXTNEGO_CURSOR_HIDDEN : cursor);
}

// Whether the party holds two creatures that are not eggs.
bool CanTrade(GameData *gd) {
  // Missing game data or a missing party counts as unable to trade.
  VoskParty *party = gd ? GameData_GetParty(gd) : nullptr;
  return party && howManyPartyVosksAreNotEggs(party) >= MIN_TRADERS;
}

// Runs as a state of its own and also from QxtNego_StateReturnToMainMenu. The touch areas and
// w->buttonHandler are set together, and cannotTrade is worked out before the message that depends
// on it.
void OpenMainMenu(QxtNegoWork *w) {
  QxtNegoDisp_ResetList(w->disp);
  if (w->recovering) {
    // After a disconnect the first three calls, with the counter at 0, 1 and 2, leave here without
    // changing the state. The fourth restores the brightness and opens the menu.
    if (w->recoverFrames++ < (s32)RECOVER_FRAMES) return;
    QJL_NetErrApplyBrightness();
    w->recovering = 0;
  }
  PlaceCursor(w, w->mainCursor);
  QxtNegoMessage_ShowMainMenu(w->msg, QxtNego_OnButton, w);
  w->buttonHandler = QxtNego_OnMainButton;
  w->cannotTrade = CanTrade(w->gameData) ? 0 : 1;
  QxtNego_PrintMainMessage(w);
  QxtNegoDisp_ShowLayer(w->disp, 4, TRUE);
  QxtNegoDisp_ShowLayer(w->disp, 6, TRUE);
  STATE(w, QxtNego_StateMainMenu);
}

// Setting w->state to null ends the process, since QxtNegoProc_Main returns that as finished. A
// disconnect leads back to the main menu instead, while a recorded error is passed to the caller
// in param->result.
void CheckNetError(QxtNegoWork *w) {
  if (!QJL_NetErrCheck()) return;
  if (!QJL_NetIsInitialized()) {
    w->state = nullptr;
    return;
  }
  switch (XNCRapCommon_CheckError(TRUE, TRUE)) {
  case XNCRAP_ERR_SHUTDOWN:
  case XNCRAP_ERR_DISCONNECTED: QxtNego_HandleDisconnect(w); break;
  case XNCRAP_ERR_RECORDED:
    w->param->result = QXTNEGO_RESULT_NET_ERROR;
    Wipe_SetScreenCovered(0, 0);
    Wipe_SetScreenCovered(1, 0);
    w->state = nullptr;
    break;
  case XNCRAP_ERR_SHOWN: QJL_NetErrShowFatal(); break;
  default: break;
  }
}

} // namespace

// The comparison is exact: A held down together with another newly pressed key matches neither of
// them.
BOOL QxtNego_KeyPressed(u32 key) { return GCTX_HIDGetPressedKeys() == key; }
BOOL QxtNego_KeyTyped(u32 key) { return GCTX_HIDGetTypedKeys() == key; }

// The first key after touch use just brings the cursor back. TRUE tells the caller to stop there,
// so the same key does not also move or decide.
BOOL QxtNego_KeyBringsCursor(QxtNegoWork *w, s32 cursor) {
  if (!GCTX_HIDIsUsingTouch() || GCTX_HIDGetPressedKeys() == 0) return FALSE;
  GCTX_HIDSetUsingTouch(FALSE);
  QxtNegoDisp_SetCursor(w->disp, w->menuButton, cursor);
  return TRUE;
}

void QxtNego_PrintMainMessage(QxtNegoWork *w) {
  QxtNegoMessage_Print(w->msg, w->cannotTrade ? MSG_CANNOT_TRADE : MSG_MAIN);
}

void QxtNego_SetState(QxtNegoWork *work, QxtNegoState state) { work->state = state; }

void QxtNego_ChangeState(QxtNegoWork *work, QxtNegoState state, u32) { QxtNego_SetState(work, state); }

// Needs a valid param, whose result field is the answer to the caller. The game data in it may be
// null, which leaves the save and wifi pointers null and ownId 0. The private heap comes first
// because the work, display and messages live in it.
int QxtNegoProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(PARENT_HEAP, QXTNEGO_HEAP, QXTNEGO_HEAP_SIZE);
  G2_BlendNone();
  G2S_BlendNone();
  Wipe_SetScreenCovered(0, 0);
  Wipe_SetScreenCovered(1, 0);
  QxtNegoWork *w = (QxtNegoWork *)QJL_ProcInitSubsystem(proc, sizeof(QxtNegoWork), QXTNEGO_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heapId = QXTNEGO_HEAP;
  w->param = (QxtNegoParam *)param;
  w->gameData = w->param->gameData;
  w->saveControl = w->gameData ? GameData_GetSaveControl(w->gameData) : nullptr;
  w->wifiList = w->gameData ? GameData_GetWifiList(w->gameData) : nullptr;
  // The display comes before the messages, which load their frames and menu resources just for
  // layers that already exist.
  w->disp = QxtNegoDisp_Create(QXTNEGO_HEAP, w->gameData);
  w->msg = QxtNegoMessage_Create(QXTNEGO_HEAP, QXTNEGO_MSG_FILE);
  w->param->result = QXTNEGO_RESULT_IDLE;
  w->mainCursor = 0;
  // Search cursors 2 to 4 are the criteria rows, and the search button's row follows them. 0 and 1
  // are the main menu's items.
  w->searchCursor = 2;
  w->friendCursor = QXTNEGO_CURSOR_FRIEND_ROW;
  w->ownId = w->gameData ? getTrainerID(GetGameDataPlayerInfo(w->gameData)) : 0;
  if (QJL_NetIsInitialized()) {
    // The commands receive w, so the table must be removed before w is released. netRunning
    // records that it was added, whatever the network's state is at exit.
    NetCommand_AddTable(QXTNEGO_CMD_BASE, sQxtNegoCommands, QXTNEGO_CMD_COUNT, w);
    w->netRunning = TRUE;
  }
  QJL_WipeSet(0, 1, 1, 0, 6, 1, QXTNEGO_HEAP);
  QJL_SndBGMPlay(QXTNEGO_BGM, 1);
  QJL_NetSetIconScreen(ICON_SCREEN, QXTNEGO_HEAP);
  QJL_NetErrSetKeepDark(1);
  STATE(w, QxtNego_StateOpenMainMenu);
  return 1;
}

// One frame: the state first, then the menu's keys, display and texts, and network errors last. A
// menu created by the state takes keys in the same frame.
int QxtNegoProc_Main(QJL_Proc *, int *, void *, void *work) {
  QxtNegoWork *w = Work(work);
  // While an error is pending the state stands still, so it does not act on a broken connection
  // before CheckNetError has handled it.
  if (w->state && QJL_NetErrCheck() == 0) w->state(w);
  // This countdown pauses while the touch bar is held. It runs in addition to the one in
  // QxtNegoMessage_IsButtonFlashDone, so a wait on that function takes fewer than FLASH_FRAMES
  // frames.
  if (w->menuButton && !QxtNegoDisp_IsTouchBarHeld(w->disp) && w->menuButton->flash > 0) w->menuButton->flash--;
  QxtNegoMessage_UpdateMenu(w->menu);
  QxtNegoDisp_Main(w->disp);
  QxtNegoMessage_Update(w->msg);
  CheckNetError(w);
  return w->state == nullptr;
}

// Returns 0 and is called again until the fade is over, so what stands above the wipe check must
// bear repeating.
int QxtNegoProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  QxtNegoWork *w = Work(work);
  QJL_NetErrClearKeepDark();
  if (!QJL_WipeIsFinished()) return 0;
  if (w->netRunning) NetCommand_RemoveTable(QXTNEGO_CMD_BASE);
  // Button and menu go before the message object, whose resources they were built from. The work
  // and then its heap go last.
  QxtNegoMessage_FreeButton(w->menuButton);
  QxtNegoMessage_FreeMenu(w->menu);
  QxtNegoMessage_Free(w->msg);
  QxtNegoDisp_Free(w->disp);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(QXTNEGO_HEAP);
  return 1;
}

// The shared touch dispatcher of both menus: it passes event 0 on to the handler of the menu now
// open. The cursor is hidden before the handler runs, because QxtNego_OnMainButton shows it again
// on the touched item.
void QxtNego_OnButton(u32 index, u32 event, void *work) {
  QxtNegoWork *w = Work(work);
  if (event != 0 || !w->buttonHandler) return;
  QxtNegoDisp_SetCursor(w->disp, w->menuButton, QXTNEGO_CURSOR_HIDDEN);
  if (w->menuButton) w->menuButton->active = FALSE;
  GCTX_HIDSetUsingTouch(TRUE);
  w->buttonHandler(index, w);
}

// Presses whichever cursor the display shows at the moment, so it has to be set beforehand.
// Freeing the touch bar keeps the return icon from being used while the press plays.
void QxtNego_PressCursor(QxtNegoWork *w) {
  QxtNegoDisp_PressCursor(w->disp, w->disp->cursorId);
  QxtNegoDisp_FreeTouchBar(w->disp);
  QJL_SndSEPlay(QXTNEGO_SE_DECIDE);
}

// Gives the hidden value while the press is still playing, then the chosen item, 0 or 1. The
// waiting state compares with those two and otherwise stays.
u32 QxtNego_GetPressedCursor(QxtNegoWork *w) {
  return QxtNegoDisp_IsCursorPressDone(w->disp) ? (u32)w->mainCursor : QXTNEGO_CURSOR_HIDDEN;
}

// The touch counterpart of the A key in QxtNego_StateMainMenu. The state check drops a touch that
// arrives after a choice has been made.
void QxtNego_OnMainButton(u32 button, QxtNegoWork *w) {
  if (QxtNego_StateMainMenu != w->state || button > 1) return;
  w->mode = (s32)button;
  if (w->cannotTrade) {
    QJL_SndSEPlay(QXTNEGO_SE_REFUSE);
    return;
  }
  w->mainCursor = (s32)button;
  QxtNegoDisp_SetCursor(w->disp, nullptr, w->mainCursor);
  QxtNego_PressCursor(w);
  STATE(w, QxtNego_StateWaitMainPressed);
}

// Types come in pairs per row, even for one step back and odd for one step on, and both wrap:
// level 0 with type 0 gives (0 + 3) % 4 = 3, and a kind of 4 with a step on gives 0. The result is
// the row's cursor number, or 0 for an unknown type.
u32 QxtNego_PressArrow(QxtNegoWork *w, u32 type) {
  s32 *value;
  s32 values;
  u32 row;
  switch (type) {
  case 0: case 1: value = &w->level, values = 4, row = 2; break;
  case 2: case 3: value = &w->myKind, values = 5, row = 3; break;
  case 4: case 5: value = &w->wantKind, values = 5, row = 4; break;
  default: return 0;
  }
  *value = (*value + (type & 1 ? 1 : values - 1)) % values;
  if (row == 2) QxtNegoMessage_SetLevel(w->msg, w->level);
  else if (row == 3) QxtNegoMessage_SetMyKind(w->msg, w->myKind);
  else QxtNegoMessage_SetWantKind(w->msg, w->wantKind);
  QJL_SndSEPlay(QXTNEGO_SE_MOVE);
  QxtNegoDisp_PressArrow(w->disp, type);
  return row;
}

// Turns row and direction back into an arrow type: row 3 with right gives 1 + 2 * (3 - 2) = 3, the
// step on for myKind.
void QxtNego_PressArrowOfCursor(QxtNegoWork *w, s32 dir) {
  // dir: 0 left, 1 right; the search button's row steps nothing.
  if (w->searchCursor >= 2 && w->searchCursor <= 4) QxtNego_PressArrow(w, (u32)(dir + 2 * (w->searchCursor - 2)));
}

void QxtNego_OnSearchButton(u32 button, QxtNegoWork *w) {
  if (QxtNego_StateSearchMenu != w->state) return;
  if (w->menuButton) w->menuButton->active = FALSE;
  // The touched row becomes the cursor's row, so the keys carry on from there. A result of 0
  // leaves the cursor where it was.
  if (const u32 row = QxtNego_PressArrow(w, button)) w->searchCursor = (s32)row;
}

// Checks event and state itself, since it has the form of a dispatcher and does not pass through
// QxtNego_OnButton. Leaving the searching state at once means a second touch has no effect. The
// disconnect starts here, while the button is still flashing.
void QxtNego_OnCancelButton(u32, u32 event, void *work) {
  QxtNegoWork *w = Work(work);
  if (event != 0 || w->state != QxtNego_StateSearching) return;
  QxtNegoMessage_PressCancelButton(w->msg);
  NetState_WifiDisconnect(TRUE);
  GCTX_HIDSetUsingTouch(TRUE);
  QJL_SndSEPlay(QXTNEGO_SE_REFUSE);
  STATE(w, QxtNego_StateWaitCancelPressed);
}

void QxtNego_HandleDisconnect(QxtNegoWork *w) {
  // An idle result means there is no search to undo. The result is set back to idle below, so a
  // second report of the same loss also ends here.
  if (w->param->result == QXTNEGO_RESULT_IDLE) return;
  QjlNet_SetAutoExit(FALSE);
  QJL_NetSetDisconnectError(FALSE);
  // The sentence drawer was made from the display's sprite unit, so it goes before the display is
  // reset.
  QxtNegoMessage_FreeQMSDraw(w->msg);
  QxtNegoDisp_SetDim(w->disp, FALSE, 0);
  QxtNegoDisp_ShowLayer(w->disp, 4, FALSE);
  QxtNegoDisp_Reset(w->disp);
  // QxtNegoMessage_Reset leaves the main window alone, so it is cleared separately.
  QxtNegoMessage_ClearWindow(w->msg);
  QxtNegoMessage_Reset(w->msg);
  QxtNegoDisp_SetCursor(w->disp, nullptr, QXTNEGO_CURSOR_HIDDEN);
  if (w->menuButton) QxtNegoMessage_FreeButton(w->menuButton), w->menuButton = nullptr;
  // Makes OpenMainMenu wait a few frames and restore the brightness before the menu appears.
  w->recovering = 1;
  w->recoverFrames = 0;
  w->param->result = QXTNEGO_RESULT_IDLE;
  STATE(w, QxtNego_StateOpenMainMenu);
}

// ---------------------------------------------------------------- states

void QxtNego_StateOpenMainMenu(QxtNegoWork *w) { OpenMainMenu(w); }

// Input is taken in a fixed order: the return icon, then a held touch bar, which blocks the rest,
// then the keys. Touch areas are looked at when none of the menu's keys matched.
void QxtNego_StateMainMenu(QxtNegoWork *w) {
  if (!QxtNegoMessage_IsDone(w->msg)) return;
  if (QxtNegoDisp_TouchBarReturned(w->disp)) {
    QxtNegoMessage_Print(w->msg, MSG_EXIT);
    if (GCTX_HIDIsUsingTouch()) QxtNegoDisp_SetCursor(w->disp, nullptr, QXTNEGO_CURSOR_HIDDEN);
    STATE(w, QxtNego_StateOpenExitConfirm);
    return;
  }
  if (QxtNegoDisp_IsTouchBarHeld(w->disp)) return;
  if (QxtNego_KeyBringsCursor(w, w->mainCursor)) return;
  if (QxtNego_KeyPressed(QXTNEGO_KEY_A)) {
    // The refusal leaves the state as it is, so the player can still move the cursor or quit.
    if (w->cannotTrade) {
      QJL_SndSEPlay(QXTNEGO_SE_REFUSE);
      return;
    }
    w->mode = w->mainCursor;
    QxtNego_PressCursor(w);
    STATE(w, QxtNego_StateWaitMainPressed);
  } else if (QxtNego_KeyPressed(QXTNEGO_KEY_UP) || QxtNego_KeyPressed(QXTNEGO_KEY_DOWN)) {
    const s32 to = QxtNego_KeyPressed(QXTNEGO_KEY_UP) ? 0 : 1;
    // The two items do not wrap: up on the first or down on the second changes nothing and makes
    // no sound.
    if (to != w->mainCursor) {
      w->mainCursor = to;
      QxtNegoDisp_SetCursor(w->disp, nullptr, to);
      QJL_SndSEPlay(QXTNEGO_SE_MOVE);
    }
  } else {
    QxtNegoMessage_UpdateButtons(w->msg);
  }
}

void QxtNego_StateWaitMainPressed(QxtNegoWork *w) {
  const u32 pressed = QxtNego_GetPressedCursor(w);
  if (pressed == 0) {
    QxtNegoDisp_SetCursor(w->disp, nullptr, QXTNEGO_CURSOR_HIDDEN);
    QxtNegoMessage_ClearLabels(w->msg);
    STATE(w, QxtNego_StateOpenSearchMenu);
  } else if (pressed == 1) {
    QxtNegoDisp_SetCursor(w->disp, nullptr, QXTNEGO_CURSOR_HIDDEN);
    STATE(w, QxtNego_StateOpenFriendList);
  }
}

// Mode 0 marks a search by criteria, 1 the friend list, and QxtNego_StateWaitCancelPressed reads
// it to know what to take down. The criteria come from the work, so they survive leaving the menu.
void QxtNego_StateOpenSearchMenu(QxtNegoWork *w) {
  w->mode = 0;
  QxtNegoDisp_CreateTouchBar(w->disp, 0);
  QxtNegoMessage_ClearLabels(w->msg);
  QxtNegoDisp_ShowSearchMenu(w->disp);
  QxtNegoMessage_ShowSearchMenu(w->msg, QxtNego_OnButton, w, w->level, w->myKind, w->wantKind);
  w->buttonHandler = QxtNego_OnSearchButton;
  QxtNegoMessage_Print(w->msg, MSG_SEARCH_MENU);
  // The button is created before the cursor is placed, because PlaceCursor passes it to the
  // display.
  w->menuButton = QxtNegoMessage_CreateButton(w->msg, MSG_SEARCH_BUTTON);
  PlaceCursor(w, w->searchCursor);
  STATE(w, QxtNego_StateSearchMenu);
}

void QxtNego_StateSearchMenu(QxtNegoWork *w) {
  if (!QxtNegoMessage_IsDone(w->msg)) return;
  if (QxtNegoDisp_TouchBarReturned(w->disp)) {
    QxtNegoDisp_ShowLayer(w->disp, 4, FALSE);
    QxtNegoDisp_SetCursor(w->disp, nullptr, QXTNEGO_CURSOR_HIDDEN);
    QxtNegoMessage_HideMenu(w->msg);
    QxtNegoDisp_HideSearchMenu(w->disp);
    QxtNegoMessage_FreeButton(w->menuButton);
    // The pointer must be cleared, as QxtNegoProc_Main and the cursor calls go on using
    // w->menuButton.
    w->menuButton = nullptr;
    STATE(w, QxtNego_StateOpenMainMenu);
    return;
  }
  if (QxtNegoDisp_IsTouchBarHeld(w->disp)) return;
  if (QxtNego_KeyBringsCursor(w, w->searchCursor)) return;
  if (QxtNego_KeyTyped(QXTNEGO_KEY_LEFT) || QxtNego_KeyTyped(QXTNEGO_KEY_RIGHT)) {
    QxtNego_PressArrowOfCursor(w, QxtNego_KeyTyped(QXTNEGO_KEY_RIGHT) ? 1 : 0);
    return;
  }
  if (QxtNego_KeyTyped(QXTNEGO_KEY_UP) || QxtNego_KeyTyped(QXTNEGO_KEY_DOWN)) {
    const s32 to = w->searchCursor + (QxtNego_KeyTyped(QXTNEGO_KEY_UP) ? -1 : 1);
    // The cursor stops at the first criteria row and at the search button instead of wrapping.
    if (to >= 2 && to <= (s32)QXTNEGO_CURSOR_SEARCH_BUTTON) {
      w->searchCursor = to;
      QxtNegoDisp_SetCursor(w->disp, w->menuButton, to);
      QJL_SndSEPlay(QXTNEGO_SE_MOVE);
    }
    return;
  }
  if (QxtNego_KeyPressed(QXTNEGO_KEY_A) && w->searchCursor == (s32)QXTNEGO_CURSOR_SEARCH_BUTTON) {
    QJL_SndSEPlay(QXTNEGO_SE_DECIDE);
    QxtNegoDisp_PressCursor(w->disp, w->searchCursor);
    QxtNegoMessage_FlashButton(w->menuButton);
    STATE(w, QxtNego_StateWaitSearchPressed);
    return;
  }
  // A touch on the button starts the search from whichever row the cursor is on, while the A key
  // needs the cursor on the button.
  if (QJL_HIDGetTouchPressedRect(sQxtNegoSearchRect) == 0) {
    GCTX_HIDSetUsingTouch(TRUE);
    QJL_SndSEPlay(QXTNEGO_SE_DECIDE);
    QxtNegoMessage_FlashButton(w->menuButton);
    STATE(w, QxtNego_StateWaitSearchPressed);
    return;
  }
  QxtNegoMessage_UpdateButtons(w->msg);
}

void QxtNego_StateWaitSearchPressed(QxtNegoWork *w) {
  if (!QxtNegoMessage_IsButtonFlashDone(w->menuButton)) return;
  QxtNegoMessage_FreeButton(w->menuButton);
  w->menuButton = nullptr;
  QxtNegoMessage_Print(w->msg, MSG_SEARCHING);
  QxtNegoDisp_ShowSearching(w->disp);
  QxtNegoMessage_PrintTitle(w->msg, MSG_SEARCH_TITLE);
  QxtNegoDisp_SetDim(w->disp, TRUE, DIM_SEARCH);
  // From here on the result is no longer idle, so QxtNego_HandleDisconnect will clean up if the
  // connection is lost.
  w->param->result = QXTNEGO_RESULT_BY_CRITERIA;
  QxtNegoDisp_SetCursor(w->disp, nullptr, QXTNEGO_CURSOR_HIDDEN);
  STATE(w, QxtNego_StateStartSearch);
}

// Waits for the flash, after which the call has also freed the button. The way back then takes one
// state per step: hide the layers, reset the screens, open the main menu.
void QxtNego_StateWaitCancelPressed(QxtNegoWork *w) {
  if (!QxtNegoMessage_IsCancelPressDone(w->msg)) return;
  for (u32 l = 4; l < 7; l++) QxtNegoDisp_ShowLayer(w->disp, l, FALSE);
  QxtNegoMessage_HideMenu(w->msg);
  QxtNegoDisp_HideSearchMenu(w->disp);
  QxtNegoDisp_SetDim(w->disp, FALSE, 0);
  QxtNegoDisp_SetCursor(w->disp, nullptr, QXTNEGO_CURSOR_HIDDEN);
  // Mode 1 came through the friend list, which has its own parts to take down.
  if (w->mode == 1) {
    QxtNegoDisp_ShowLayer(w->disp, 4, FALSE);
    QxtNegoDisp_LeaveFriendList(w->disp);
    QxtNegoDisp_HideFriendList(w->disp);
  }
  STATE(w, QxtNego_StateResetScreens);
}

void QxtNego_StateResetScreens(QxtNegoWork *w) {
  QxtNegoDisp_Reset(w->disp);
  QxtNegoMessage_Reset(w->msg);
  STATE(w, QxtNego_StateReturnToMainMenu);
}

// OpenMainMenu shows layers 4 and 6; the loop also brings back layer 5, hidden on cancelling, and
// layer 7.
void QxtNego_StateReturnToMainMenu(QxtNegoWork *w) {
  OpenMainMenu(w);
  for (u32 l = 4; l < 8; l++) QxtNegoDisp_ShowLayer(w->disp, l, TRUE);
}

void QxtNego_StateOpenExitConfirm(QxtNegoWork *w) {
  if (!QxtNegoMessage_IsDone(w->msg)) return;
  // The return icon is hidden while the question is open and comes back if the player stays.
  QxtNegoDisp_ShowReturnIcon(w->disp, FALSE);
  w->menu = QxtNegoMessage_CreateYesNo(w->msg, 1);
  QxtNegoDisp_SetDim(w->disp, TRUE, DIM_EXIT);
  QxtNegoDisp_SetCursor(w->disp, nullptr, QXTNEGO_CURSOR_HIDDEN);
  STATE(w, QxtNego_StateWaitExitConfirm);
}

// Item 0 quits and item 1, which the B key also gives, returns to the main menu with its own
// message, cursor, icon and brightness. The timer starts at 0 for the state that follows.
void QxtNego_StateWaitExitConfirm(QxtNegoWork *w) {
  const s32 item = QxtNegoMessage_MenuResult(w->menu);
  if (item < 0) return;
  QxtNegoMessage_FreeMenu(w->menu);
  w->menu = nullptr;
  if (item == 0) {
    w->param->result = QXTNEGO_RESULT_IDLE;
    w->timer = 0;
    STATE(w, QxtNego_StateWaitThenFadeOut);
    return;
  }
  QxtNego_PrintMainMessage(w);
  PlaceCursor(w, w->mainCursor);
  QxtNegoDisp_ShowReturnIcon(w->disp, TRUE);
  QxtNegoDisp_SetDim(w->disp, FALSE, 0);
  STATE(w, QxtNego_StateMainMenu);
}

} // namespace QZ_NS
