// The negotiation's friend list: one trainer of the roster, or anybody of
// it, picked by keys, pages, touch or the scroll knob and confirmed before
// the search. The roster comes from the save and is counted within the 32
// entries the list shows.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/player_info.h"
#include "m2/qxt_nego.h"
#include "m2/snd.h"
#include "m2/wifi_list.h"

namespace QZ_NS {

// The visible rows 0-2 and the anybody button, then the end row.
QZ_MACHDATA u8 sQxtNegoFriendRects[20];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_friend_sQxtNegoFriendRects", sQxtNegoFriendRects, "u8")
// The scroll bar, then the end row.
QZ_MACHDATA u8 sQxtNegoScrollBarRect[8];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_friend_sQxtNegoScrollBarRect", sQxtNegoScrollBarRect, "u8")

namespace {

enum : u32 {
  MSG_NO_FRIENDS = 29,
  MSG_MAIN = 32,
  MSG_FRIEND_LIST = 19,
  MSG_ANYBODY_BUTTON = 44,
  MSG_ANYBODY_CHOSEN = 45,
  MSG_FRIEND_CHOSEN = 31,
  MSG_SEARCHING = 14,
  MSG_SEARCH_TITLE = 13,
  NO_FRIENDS_FRAMES = 120,
  // A page step is three list scrolls, the number of rows visible at once.
  PAGE_MOVES = 3,
  DIM_CONFIRM = 1,
  // The anybody button follows the three rows in sQxtNegoFriendRects, so a hit below this number
  // is itself the row's offset from the top of the window.
  ANYBODY_RECT = 3,
};

// This is a plain call that passes the calling line along. It does not leave the function, so a
// caller with more code below it has to return by itself.
#define STATE(w, s) QxtNego_ChangeState((w), (s), __LINE__)

KibletFriendList *Roster(GameData *gd) {
  return gd ? getKibletFriendListAddress(GameData_GetSaveControl(gd)) : nullptr;
}

// Under touch control the cursor is hidden but friendCursor keeps its row, so the keys can later
// bring it back to the same place.
void PlaceCursor(QxtNegoWork *w) {
  QxtNegoDisp_SetCursor(w->disp, nullptr,
                        GCTX_HIDIsUsingTouch() ? (s32)QXTNEGO_CURSOR_HIDDEN : w->friendCursor);
}

// The knob stands for the selected entry, not for the top of the window: with top 5 and the cursor
// on the second row it is set to 6.
void SetKnob(QxtNegoWork *w) {
  QxtNegoDisp_SetKnob(w->disp, w->list.top + w->friendCursor - (s32)QXTNEGO_CURSOR_FRIEND_ROW, w->list.count);
}

// All six slots from entry `top` - 2 on, as when the list opens.
void DrawSlots(QxtNegoWork *w) {
  // The window shows entries top to top + 2, and the slots reach past both ends so that a scroll
  // has something to bring in. At top 0 the first index handed over is -2, below the roster's
  // first entry.
  QxtNegoMessage_PrintFriends(w->msg, w->gameData, w->list.top - 2);
  QxtNegoDisp_SetFriendIcons(w->disp, w->gameData, w->list.top - 2);
  QxtNegoDisp_DrawListRows(w->disp, w->gameData, w->list.top - 2);
}

// A finished scroll moves the slots the way the list went.
void ShiftAfter(QxtNegoWork *w, s32 dir) {
  // Direction 2 is down and 1 is up, the values given to QxtNegoDisp_StartListScroll. The shift
  // frees one slot at the far end, and its icon is filled from that end of the six: top + 3 going
  // down, top - 2 going up.
  QxtNegoDisp_DrawListRows(w->disp, w->gameData, w->list.top - 2);
  if (dir == 2) {
    QxtNegoMessage_ShiftFriendsUp(w->msg);
    QxtNegoDisp_ShiftFriendIconsUp(w->disp, w->gameData, w->list.top + 3);
  } else if (dir == 1) {
    QxtNegoMessage_ShiftFriendsDown(w->msg);
    QxtNegoDisp_ShiftFriendIconsDown(w->disp, w->gameData, w->list.top - 2);
  }
}

// Turns the cursor row into a roster index, for example top 4 and the third row give 6. The
// anybody button is freed and its pointer cleared here; if the player then refuses,
// QxtNego_StateRecreateFriendButton makes a new one.
void ChooseRow(QxtNegoWork *w) {
  w->friendIndex = w->list.top + w->friendCursor - (s32)QXTNEGO_CURSOR_FRIEND_ROW;
  QxtNegoMessage_FreeButton(w->menuButton);
  w->menuButton = nullptr;
  STATE(w, QxtNego_StatePrintFriendChosen);
}

// Up to three list moves at once; a cursor move inside the window does not
// count.
bool Page(QxtNegoWork *w, bool down) {
  // Repeats the single step until three scrolls are done or the list cannot move. If the steps
  // answer 1, 1, 2, 2, 2, the loop makes five calls, and the cursor has moved twice and the list
  // three times.
  bool moved = false;
  for (u32 moves = 0; moves < PAGE_MOVES;) {
    const u32 r = down ? QxtNego_FriendListDown(w) : QxtNego_FriendListUp(w);
    // The step may have started an animated scroll. It is stopped at once, so the icon move and
    // slot shift that normally wait for the animation's end are done by hand below.
    QxtNegoDisp_StopListScroll(w->disp);
    if (r == 0) break;
    moved = true;
    if (r == 1) continue;
    moves++;
    QxtNegoDisp_MoveFriendIcons(w->disp, down);
    ShiftAfter(w, down ? 2 : 1);
  }
  return moved;
}

} // namespace

// Without game data there is no roster and the count is 0. A larger count is cut to
// QXTNEGO_ROSTER_MAX before the cast, so the result is a valid bound for signed indices.
s32 QxtNego_RosterCount(GameData *gameData) {
  KibletFriendList *r = Roster(gameData);
  if (!r) return 0;
  const u32 n = KibletFriendList_CountPlayers(r);
  return n < QXTNEGO_ROSTER_MAX ? (s32)n : (s32)QXTNEGO_ROSTER_MAX;
}

// With no roster the count is 0, so every index is refused before Roster's null could reach
// KibletFriendList_GetPlayer.
PlayerInfo *QxtNego_GetFriend(GameData *gameData, s32 index) {
  if (index < 0 || index >= QxtNego_RosterCount(gameData)) return nullptr;
  return KibletFriendList_GetPlayer(Roster(gameData), (u32)index);
}

// With five friends, index 9 gives entry 4 and index -3 gives entry 0. An empty roster has nothing
// to clamp to and gives null.
PlayerInfo *QxtNego_GetFriendClamped(GameData *gameData, s32 index) {
  const s32 count = QxtNego_RosterCount(gameData);
  if (count == 0) return nullptr;
  return QxtNego_GetFriend(gameData, index < 0 ? 0 : index >= count ? count - 1 : index);
}

// The answer tells callers what happened: 0 nothing moved, 1 the cursor moved inside the window, 2
// the list itself scrolls. For 2 the entering name is printed now, while the slots are shifted by
// ShiftAfter once the scroll has finished.
u32 QxtNego_FriendListDown(QxtNegoWork *w) {
  const u32 r = QxtNegoDisp_ScrollDown(w->disp, &w->list);
  if (r == 1 && w->friendCursor < 8) w->friendCursor++;
  if (r == 2) {
    QxtNegoDisp_StartListScroll(w->disp, 2);
    QxtNegoMessage_PrintLastFriend(w->msg, w->gameData, w->list.top + 2);
  }
  return r;
}

u32 QxtNego_FriendListUp(QxtNegoWork *w) {
  const u32 r = QxtNegoDisp_ScrollUp(w->disp, &w->list);
  if (r == 1 && w->friendCursor > (s32)QXTNEGO_CURSOR_FRIEND_ROW) w->friendCursor--;
  if (r == 2) {
    QxtNegoDisp_StartListScroll(w->disp, 1);
    // At top 0 no entry lies above the window, so there is no name to print.
    if (w->list.top - 1 >= 0) QxtNegoMessage_PrintFirstFriend(w->msg, w->gameData, w->list.top - 1);
  }
  return r;
}

// Mode 1 marks a friend search, which the match keys and the candidate score test later. The count
// taken here is the one the list keeps using for its knob, touch rows and scroll bar.
void QxtNego_StateOpenFriendList(QxtNegoWork *w) {
  w->mode = 1;
  w->list.count = QxtNego_RosterCount(w->gameData);
  if (w->list.count == 0) {
    QxtNegoMessage_Print(w->msg, MSG_NO_FRIENDS);
    w->timer = NO_FRIENDS_FRAMES;
    STATE(w, QxtNego_StateWaitNoFriends);
    return;
  }
  QxtNegoMessage_Print(w->msg, MSG_FRIEND_LIST);
  PlaceCursor(w);
  QxtNegoMessage_ClearLabels(w->msg);
  QxtNegoDisp_ShowFriendList(w->disp, w->list.count > 3);
  QxtNegoMessage_ShowFriendList(w->msg, w->gameData);
  DrawSlots(w);
  w->menuButton = QxtNegoMessage_CreateButton(w->msg, MSG_ANYBODY_BUTTON);
  SetKnob(w);
  STATE(w, QxtNego_StateFriendList);
}

void QxtNego_StateWaitNoFriends(QxtNegoWork *w) {
  if (!QxtNegoMessage_IsDone(w->msg)) return;
  // The message has to finish printing first, so the 120 frames are counted from a fully readable
  // text.
  if (--w->timer > 0) return;
  QxtNegoMessage_Print(w->msg, MSG_MAIN);
  QxtNegoDisp_CreateTouchBar(w->disp, 0);
  QxtNegoDisp_SetCursor(w->disp, nullptr, GCTX_HIDIsUsingTouch() ? (s32)QXTNEGO_CURSOR_HIDDEN : w->mainCursor);
  STATE(w, QxtNego_StateMainMenu);
}

// Handles at most one input per frame: whatever is acted on returns before the next test. While
// the touch bar is held, the list ignores input and just the return check at the end runs.
void QxtNego_StateFriendList(QxtNegoWork *w) {
  if (!QxtNegoMessage_IsDone(w->msg)) return;
  if (!QxtNegoDisp_IsTouchBarHeld(w->disp)) {
    s32 finished = 0;
    // No input is taken during a scroll, because the slots do not match the list again until
    // ShiftAfter has run. The frame in which the scroll ends is spent on that shift.
    if (QxtNegoDisp_UpdateListScroll(w->disp, &finished) != 0) return;
    if (finished) {
      ShiftAfter(w, finished);
      return;
    }
    // A true answer ends the frame, so the key press that brings the cursor back does not also
    // move or choose.
    if (QxtNego_KeyBringsCursor(w, w->friendCursor)) return;
    bool moved = false;
    if (QxtNego_KeyTyped(QXTNEGO_KEY_R)) moved = Page(w, true);
    else if (QxtNego_KeyTyped(QXTNEGO_KEY_L)) moved = Page(w, false);
    else if (QxtNego_KeyTyped(QXTNEGO_KEY_UP)) moved = QxtNego_FriendListUp(w) != 0;
    else if (QxtNego_KeyTyped(QXTNEGO_KEY_DOWN)) moved = QxtNego_FriendListDown(w) != 0;
    if (moved) {
      QJL_SndSEPlay(QXTNEGO_SE_MOVE);
      SetKnob(w);
      QxtNegoDisp_SetCursor(w->disp, nullptr, w->friendCursor);
      return;
    }
    if (QxtNego_KeyPressed(QXTNEGO_KEY_A)) {
      QJL_SndSEPlay(QXTNEGO_SE_DECIDE);
      QxtNegoDisp_PressCursor(w->disp, w->friendCursor);
      ChooseRow(w);
      return;
    }
    if (QxtNego_KeyPressed(QXTNEGO_KEY_START)) {
      QJL_SndSEPlay(QXTNEGO_SE_DECIDE);
      QxtNegoMessage_FlashButton(w->menuButton);
      STATE(w, QxtNego_StateWaitAnyFriendPressed);
      return;
    }
    const int rect = QJL_HIDGetTouchPressedRect(sQxtNegoFriendRects);
    // A touched row needs an entry behind it: with two friends, row 2 fails the test 2 > 2 and is
    // ignored.
    if (rect >= 0 && rect < (int)ANYBODY_RECT && w->list.count > rect) {
      GCTX_HIDSetUsingTouch(TRUE);
      w->friendCursor = (s32)QXTNEGO_CURSOR_FRIEND_ROW + rect;
      QxtNegoDisp_SetCursor(w->disp, nullptr, w->friendCursor);
      QxtNegoDisp_PressCursor(w->disp, w->friendCursor);
      // The touch set friendCursor directly, past the step functions, so the list must be told the
      // row too or the next key step would start from the old one.
      QxtNegoDisp_SetScrollCursor(w->disp, &w->list, rect);
      SetKnob(w);
      QJL_SndSEPlay(QXTNEGO_SE_DECIDE);
      ChooseRow(w);
      return;
    }
    if (rect == (int)ANYBODY_RECT) {
      QJL_SndSEPlay(QXTNEGO_SE_DECIDE);
      QxtNegoMessage_FlashButton(w->menuButton);
      STATE(w, QxtNego_StateWaitAnyFriendPressed);
      return;
    }
    // Dragging changes top but not friendCursor, so the same row stays selected with another entry
    // under it. The slots are redrawn just when top really changes, which also keeps the sound
    // from repeating while the stylus rests.
    if (QJL_HIDGetTouchHeldRect(sQxtNegoScrollBarRect) == 0) {
      u32 x = 0, y = 0;
      QJL_HIDGetTouchHeldPoint(&x, &y);
      const s32 top = QxtNegoDisp_DragKnob(w->disp, (s32)y, w->list.count);
      if (top != w->list.top) {
        w->list.top = top;
        DrawSlots(w);
        QJL_SndSEPlay(QXTNEGO_SE_MOVE);
      }
      return;
    }
  }
  if (QxtNegoDisp_TouchBarReturned(w->disp)) {
    QxtNegoDisp_ShowLayer(w->disp, 4, FALSE);
    QxtNegoDisp_ShowLayer(w->disp, 6, FALSE);
    // The button belongs to the list and is freed on leaving; the list itself is hidden one state
    // later, in QxtNego_StateLeaveFriendList.
    QxtNegoMessage_FreeButton(w->menuButton);
    w->menuButton = nullptr;
    QxtNegoDisp_SetCursor(w->disp, nullptr, QXTNEGO_CURSOR_HIDDEN);
    QxtNegoDisp_LeaveFriendList(w->disp);
    QxtNegoMessage_ClearLabels(w->msg);
    STATE(w, QxtNego_StateLeaveFriendList);
  }
}

void QxtNego_StateLeaveFriendList(QxtNegoWork *w) {
  QxtNegoDisp_ShowLayer(w->disp, 4, FALSE);
  QxtNegoDisp_HideFriendList(w->disp);
  STATE(w, QxtNego_StateOpenMainMenu);
}

void QxtNego_StatePrintFriendChosen(QxtNegoWork *w) {
  // friendIndex -1 stands for anybody of the roster; other values are roster indices set by
  // ChooseRow.
  QxtNegoMessage_Print(w->msg, w->friendIndex == -1 ? MSG_ANYBODY_CHOSEN : MSG_FRIEND_CHOSEN);
  STATE(w, QxtNego_StateOpenFriendConfirm);
}

void QxtNego_StateWaitAnyFriendPressed(QxtNegoWork *w) {
  // The button is in use until its flash has ended, so it is freed no earlier than that.
  if (!QxtNegoMessage_IsButtonFlashDone(w->menuButton)) return;
  QxtNegoMessage_FreeButton(w->menuButton);
  w->menuButton = nullptr;
  w->friendIndex = -1;
  QxtNegoDisp_SetCursor(w->disp, nullptr, QXTNEGO_CURSOR_HIDDEN);
  STATE(w, QxtNego_StatePrintFriendChosen);
}

void QxtNego_StateOpenFriendConfirm(QxtNegoWork *w) {
  if (!QxtNegoMessage_IsDone(w->msg)) return;
  QxtNegoDisp_ShowReturnIcon(w->disp, FALSE);
  w->menu = QxtNegoMessage_CreateConfirm(w->msg, 0);
  QxtNegoDisp_SetDim(w->disp, TRUE, DIM_CONFIRM);
  QxtNegoDisp_SetKnobAnimating(w->disp, FALSE);
  STATE(w, QxtNego_StateWaitFriendConfirm);
}

void QxtNego_StateWaitFriendConfirm(QxtNegoWork *w) {
  // A negative result means the player has not answered yet. Item 0 accepts and starts the search,
  // item 1 goes back to the list.
  const s32 item = QxtNegoMessage_MenuResult(w->menu);
  if (item < 0) return;
  QxtNegoMessage_FreeMenu(w->menu);
  w->menu = nullptr;
  QxtNegoDisp_ShowReturnIcon(w->disp, TRUE);
  if (item == 0) {
    QxtNegoMessage_Print(w->msg, MSG_SEARCHING);
    QxtNegoDisp_ShowSearching(w->disp);
    QxtNegoMessage_PrintTitle(w->msg, MSG_SEARCH_TITLE);
    // A friend search is not scored by level or kinds, so values left from another search are
    // cleared before they go into the match keys and the request.
    w->level = w->myKind = w->wantKind = 0;
    w->param->result = QXTNEGO_RESULT_FRIEND;
    STATE(w, QxtNego_StateStartSearch);
  } else if (item == 1) {
    // top and friendCursor were not touched by the question, so the list resumes where it was. The
    // next state restores the anybody button, which was freed when the choice was made.
    QxtNegoDisp_SetDim(w->disp, FALSE, 0);
    QxtNegoMessage_Print(w->msg, MSG_FRIEND_LIST);
    PlaceCursor(w);
    QxtNegoDisp_SetKnobAnimating(w->disp, TRUE);
    STATE(w, QxtNego_StateRecreateFriendButton);
  }
}

void QxtNego_StateRecreateFriendButton(QxtNegoWork *w) {
  w->menuButton = QxtNegoMessage_CreateButton(w->msg, MSG_ANYBODY_BUTTON);
  STATE(w, QxtNego_StateFriendList);
}

} // namespace QZ_NS
