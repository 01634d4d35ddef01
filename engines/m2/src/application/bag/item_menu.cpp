// The bag application: pockets listed six rows at a time, the cursor and the
// pocket change, registration for the shortcut menu, hand reordering, and
// the result the caller reads from its parameter.
#include "m2/item_menu.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/app_params.h"
#include "m2/bag_save.h"
#include "m2/blink_pal_anm.h"
#include "m2/bmn.h"
#include "m2/btlv_input.h"
#include "m2/cl_act.h"
#include "m2/game_data.h"
#include "m2/gauge.h"
#include "m2/key.h"
#include "m2/print_queue.h"
#include "m2/shortcut.h"
#include "m2/snd.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Runs the bag screen as a state machine: ItemMenuProc_Main calls the current state once per call,
// and a null state means the screen is done and fades out. States move the cursor or pocket and
// raise change flags, which Main turns into drawing after the state returns. Hand reordering works
// on a copy of the pocket that reaches the bag only on commit. Init repairs the stored cursor
// places before anything uses them, and Exit writes back the place, the result and the chosen
// item. The key repeat speeds are borrowed from the caller and put back on leaving.
enum : u32 {
  ITEMMENU_SE_CURSOR = 1352,
  ITEMMENU_SE_DECIDE = 1356,
  ITEMMENU_SE_CANCEL = 1361,
  ITEMMENU_SE_EXIT = 1366,
  ITEMMENU_SE_REGISTER = 1606,
  ITEMMENU_SE_OPEN = 1950,
  ITEMMENU_SE_POCKET = 2008,
  ITEMMENU_MSG_REFUSED = 47,
  ITEMMENU_LIST_REPEAT_INTERVAL = 3,
  ITEMMENU_LIST_REPEAT_DELAY = 6,
  ITEMMENU_ARROW_WAIT = 6,
  ITEMMENU_WIPE_MODE = 3,
  ITEMMENU_WIPE_STEPS = 6,
  ITEMMENU_SCROLL_X = 224,
  ITEMMENU_SCROLL_TOP = 26,
  ITEMMENU_SCROLL_BOTTOM = 142,
  ITEMMENU_PALETTE_UNLIT = 0,
  ITEMMENU_PALETTE_LIT = 1,
  ITEMMENU_PALETTE_FLASH = 2,
  ITEMMENU_SHORTCUT_POCKET = 12,
  ITEMMENU_GFX_ARC = 87,
  ITEMMENU_NO_SHORTCUT = 255,
};

// The 24 touch buttons and the end mark, four bytes each.
QZ_MACHDATA u8 sButtonRects[(ITEMMENU_BUTTONS + 1) * 4];
QZ_ASSET(QZ_GAME_CODE, "item_menu_sButtonRects", sButtonRects, "u8")
// The pocket each tab shows.
QZ_MACHDATA u8 sPocketTabPockets[ITEMMENU_POCKETS];
QZ_ASSET(QZ_GAME_CODE, "item_menu_sPocketTabPockets", sPocketTabPockets, "u8")
// Per mode and result code: 1 clears the kept filter, 2 keeps the bag's.
QZ_MACHDATA u8 keepFilter[ITEMMENU_MODES][ITEMMENU_RESULTS];
QZ_ASSET(QZ_GAME_CODE, "item_menu_keepFilter", keepFilter, "u8")

static void StateFadeIn(ItemMenuWork *w);
static void StateWaitFadeIn(ItemMenuWork *w);
static void StateWaitPocketArrow(ItemMenuWork *w);
static void StateFlashCursor(ItemMenuWork *w);
static void StateSelectItem(ItemMenuWork *w);
static void EndMoveItem(ItemMenuWork *w);

// ---------------------------------------------------------------- queries

void ItemMenu_SetItemName(ItemMenuWork *w, u32 slot, u32 item) {
  if (w->words) loadItemNameToStrbuf(w->words, slot, item);
}

void ItemMenu_SetPocketName(ItemMenuWork *w, u32 slot, u32 pocket) {
  if (w->words) loadBagPocketNameToStrbuf(w->words, slot, pocket);
}

// During a move the slots come from the copied pocket instead of the bag's list. An index past the
// buffer yields the list's shared empty slot, so that branch returns no null.
BagItem *ItemMenu_GetSlot(ItemMenuWork *w, u32 index) {
  if (w->moving) return index < ITEMMENU_MOVE_SLOTS ? &w->moveBuffer[index] : &w->list.empty;
  return BagItemList_GetItem(&w->list, (u32)w->pocket, index);
}

u32 ItemMenu_GetItemCount(ItemMenuWork *w) {
  if (!w->moving) return BagItemList_CountShown(&w->list, (u32)w->pocket);
  // The buffer is cleared before the pocket is copied in, so unused slots have id 0 and drop out
  // of the count.
  u32 n = 0;
  for (const BagItem &s : w->moveBuffer) n += s.id != 0;
  return n;
}

// The row counts from the top of the visible window: top 7 with row 3 is item 10.
u32 ItemMenu_GetCursorIndex(ItemMenuWork *w) { return (u32)(w->row + w->top); }

// The price is halved before multiplying, so odd prices lose their half per piece: three items
// priced 75 sell for 3 * 37 = 111.
u32 ItemMenu_GetSellPrice(u32 item, u32 count, HeapID heap) {
  return count * (GetItemParam((u16)item, 0, heap) / 2);
}

BOOL ItemMenu_CanRegister(ItemMenuWork *w) {
  return w->mode == ITEMMENU_MODE_FIELD || w->mode == ITEMMENU_MODE_UNION || w->mode == ITEMMENU_MODE_NO_USE;
}

BOOL ItemMenu_IsItemRegistered(ItemMenuWork *w, u32 item) {
  return GameData_IsShortcutRegistered(w->gameData, ShortcutUtil_GetItemShortcut(item));
}

static u32 CurrentItem(ItemMenuWork *w) { return ItemMenu_GetSlot(w, ItemMenu_GetCursorIndex(w))->id; }

// ---------------------------------------------------------------- states and drawing requests

void ItemMenu_SetState(ItemMenuWork *w, ItemMenuState state) {
  w->state = state;
  // Each state change puts back the caller's repeat speeds, so a state that wants its own must set
  // them after this call.
  setKeypressFramecounts(w->savedRepeat[0], w->savedRepeat[1]);
}

// The way into the list state: the faster list repeat has to follow ItemMenu_SetState, which would
// otherwise overwrite it.
void ItemMenu_ReturnToList(ItemMenuWork *w) {
  ItemMenu_SetState(w, ItemMenu_StateList);
  setKeypressFramecounts(ITEMMENU_LIST_REPEAT_INTERVAL, ITEMMENU_LIST_REPEAT_DELAY);
}

// Refreshes the item info at once, but leaves rows and cursor to Main through the two flags.
void ItemMenu_UpdateList(ItemMenuWork *w) {
  if (w->keyMode) ItemMenuDisp_DrawItemInfo(w);
  else ItemMenuDisp_HideItemInfo(w);
  w->rowsChanged = 1;
  if (!w->moving) {
    ClActor *reg = w->buttonSprites[ITEMMENU_SPRITE_REGISTER];
    // Pockets have shortcuts of their own from 12 on: pocket 2 is shortcut 14.
    const BOOL on = GameData_IsShortcutRegistered(w->gameData, ITEMMENU_SHORTCUT_POCKET + (u32)w->pocket);
    if (reg) ClActor_SetSequence(reg, on ? 7 : 6);
  }
  w->cursorChanged = 1;
}

void ItemMenu_RedrawList(ItemMenuWork *w) {
  // No real list position has this value, so the remembered top differs from the current one when
  // Main updates the rows. Main sets prevTop before it calls the state, so a value set within the
  // state survives until that drawing.
  w->prevTop = 0xFFFF;
  ItemMenu_UpdateList(w);
}

void ItemMenu_SetKeyMode(ItemMenuWork *w, BOOL key) {
  // A move keeps the keys on whatever the caller asks, so a caller that wants touch mode must
  // clear the moving flag first.
  if (w->moving) key = TRUE;
  GCTX_HIDSetUsingTouch(!key);
  // An empty list has no row to light, so key mode stays off there even though the touch flag
  // above already records key use.
  if (ItemMenu_GetItemCount(w) == 0) key = FALSE;
  w->keyMode = key ? 1 : 0;
  ItemMenuDisp_SetListCursorPalette(w, key ? ITEMMENU_PALETTE_LIT : ITEMMENU_PALETTE_UNLIT);
  if (key && w->blink) BlinkPalAnm_InitAnime(w->blink);
  ItemMenuDisp_ShowTMIcons(w, key);
}

// Indexed by button sprite, like the sequences below; a sound of 0 plays nothing.
static const u16 kButtonSounds[ITEMMENU_SPRITE_BUTTONS] = {ITEMMENU_SE_POCKET, ITEMMENU_SE_POCKET, 0, ITEMMENU_SE_EXIT,
                                                           ITEMMENU_SE_CANCEL};
static const u16 kButtonPressSeqs[ITEMMENU_SPRITE_BUTTONS] = {12, 13, 0, 8, 9};

// Plays the button's sound and press animation, then hands over to the next state when the
// animation ends. Passing null as the next state closes the screen.
void ItemMenu_PressButton(ItemMenuWork *w, u16 button, ItemMenuState next) {
  if (button < ITEMMENU_SPRITE_BUTTONS) {
    if (kButtonSounds[button]) QJL_SndSEPlay(kButtonSounds[button]);
    if (ClActor *a = w->buttonSprites[button]) ClActor_SetSequence(a, kButtonPressSeqs[button]);
  }
  w->buttonIndex = button;
  w->afterButton = next;
  ItemMenu_SetState(w, ItemMenu_StateWaitButton);
}

void ItemMenu_StateWaitButton(ItemMenuWork *w) {
  ClActor *a = w->buttonIndex < ITEMMENU_SPRITE_BUTTONS ? w->buttonSprites[w->buttonIndex] : nullptr;
  // A button without a sprite, or an index past the sprites, has nothing to wait for and goes on
  // at once.
  if (a && ClActor_IsAnimActive(a)) return;
  // The same field counts the phases of the cursor flash, so it is cleared when the button is
  // done.
  w->buttonIndex = 0;
  // The list must be entered through ItemMenu_ReturnToList to get its repeat speeds.
  if (w->afterButton == ItemMenu_StateList) ItemMenu_ReturnToList(w);
  else ItemMenu_SetState(w, w->afterButton);
}

// ---------------------------------------------------------------- cursor and pockets

BOOL ItemMenu_CursorDown(ItemMenuWork *w, BOOL wrap) {
  const s32 n = (s32)ItemMenu_GetItemCount(w);
  if (n == 0) return FALSE;
  const s32 row = w->row, top = w->top;
  // The cursor walks down the window first and scrolls only from the last row. With 8 items it
  // goes from row 5 at top 0 to top 1, then top 2, and then wraps to the start.
  if (w->row == (s32)ITEMMENU_ROWS - 1 && w->top + (s32)ITEMMENU_ROWS < n) w->top++;
  else if (w->row < (s32)ITEMMENU_ROWS - 1 && w->row + 1 < n) w->row++;
  else if (wrap) w->top = 0, w->row = 0;
  // Comparing places makes a wrap in a one-item list count as no movement, so no sound or redraw
  // follows.
  return row != w->row || top != w->top;
}

BOOL ItemMenu_CursorUp(ItemMenuWork *w, BOOL wrap) {
  const s32 n = (s32)ItemMenu_GetItemCount(w);
  if (n == 0) return FALSE;
  const s32 row = w->row, top = w->top;
  if (w->row == 0 && w->top > 0) {
    w->top--;
  } else if (w->row > 0) {
    w->row--;
  } else if (wrap) {
    // Wrapping up lands on the last item: 4 items give top 0, row 3; 9 items give top 3, row 5,
    // which is index 8.
    if (n <= (s32)ITEMMENU_ROWS - 1) {
      w->top = 0, w->row = n - 1;
    } else {
      w->top = n - (s32)ITEMMENU_ROWS > 0 ? n - (s32)ITEMMENU_ROWS : 0;
      w->row = ITEMMENU_ROWS - 1;
    }
  }
  return row != w->row || top != w->top;
}

// A page: up to six steps without wrapping.
static BOOL Page(ItemMenuWork *w, BOOL down) {
  BOOL moved = FALSE;
  // From row 2 at top 0 in a long list, six steps down use three to reach row 5 and three to
  // scroll, ending at top 3, index 8.
  for (u32 i = 0; i < ITEMMENU_ROWS; i++) {
    if (!(down ? ItemMenu_CursorDown(w, FALSE) : ItemMenu_CursorUp(w, FALSE))) break;
    moved = TRUE;
  }
  return moved;
}

void ItemMenu_ChangePocket(ItemMenuWork *w, s32 from, s32 to) {
  // The old pocket's place must be stored first, since row and top are about to be overwritten.
  // The new place is taken as stored; Init has already made the stored places fit.
  BagCursor_SetPocketPosition(w->cursor, (u32)from, (u16)w->row, (u16)w->top);
  w->pocket = to;
  u16 row, top;
  BagCursor_GetPocketPosition(w->cursor, (u32)to, &row, &top);
  w->row = row, w->top = top;
  ItemMenuDisp_UpdateScrollBar(w);
  ItemMenuDisp_DrawPocketName(w);
  ItemMenuDisp_SetPocketTab(w);
  ItemMenuDisp_LoadPocketFrame(w);
  if (to == (s32)ITEMMENU_POCKET_FREE_SPACE) ItemMenu_ResetFreeSpaceFilter(w);
  ItemMenuDisp_UpdateSortButton(w);
  ItemMenu_RedrawList(w);
}

static void StepPocket(ItemMenuWork *w, BOOL right) {
  // Stepping left adds one less than the pocket count, which keeps the remainder from going
  // negative: pocket 0 goes to the last one.
  const s32 to = right ? (w->pocket + 1) % (s32)ITEMMENU_POCKETS
                       : (w->pocket + (s32)ITEMMENU_POCKETS - 1) % (s32)ITEMMENU_POCKETS;
  ItemMenu_ChangePocket(w, w->pocket, to);
  ItemMenu_UpdateList(w);
  const u16 button = right ? ITEMMENU_SPRITE_ARROW_RIGHT : ITEMMENU_SPRITE_ARROW_LEFT;
  QJL_SndSEPlay(ITEMMENU_SE_POCKET);
  if (ClActor *a = w->buttonSprites[button]) ClActor_SetSequence(a, kButtonPressSeqs[button]);
  w->frames = ITEMMENU_ARROW_WAIT;
  ItemMenu_SetState(w, StateWaitPocketArrow);
}

static void StateWaitPocketArrow(ItemMenuWork *w) {
  // From 6 frames, five calls return here and the sixth goes back to the list.
  if (w->frames > 0 && --w->frames > 0) return;
  ItemMenu_ReturnToList(w);
}

// ---------------------------------------------------------------- registration

static void ToggleRegistration(ItemMenuWork *w, u32 shortcut) {
  GameData_SetKeyItemRegistration(w->gameData, shortcut, !GameData_IsShortcutRegistered(w->gameData, shortcut));
  QJL_SndSEPlay(ITEMMENU_SE_REGISTER);
  ItemMenu_RedrawList(w);
}

static void TogglePocketRegistration(ItemMenuWork *w) {
  ToggleRegistration(w, ITEMMENU_SHORTCUT_POCKET + (u32)w->pocket);
}

// An item without a shortcut of its own toggles the registration of the open pocket instead.
static void ToggleItemRegistration(ItemMenuWork *w, u32 item) {
  const u32 shortcut = ShortcutUtil_GetItemShortcut(item);
  if (shortcut == ITEMMENU_NO_SHORTCUT) TogglePocketRegistration(w);
  else ToggleRegistration(w, shortcut);
}

// ---------------------------------------------------------------- ending

static void End(ItemMenuWork *w, u32 result, BOOL touch, u16 button) {
  // Clears the chosen item, then lets the button animation finish before the null state ends the
  // screen. The result and item reach the caller in ItemMenuProc_Exit.
  w->result = (s32)result;
  w->chosenItem = 0;
  GCTX_HIDSetUsingTouch(touch);
  ItemMenu_PressButton(w, button, nullptr);
}

// ---------------------------------------------------------------- the list state

static BOOL TouchScrollBar(ItemMenuWork *w) {
  const u32 n = ItemMenu_GetItemCount(w);
  u32 x, y;
  // A drag already begun stays captured while the finger strays left of the bar, so the list
  // ignores other input until the touch is lifted. Lists that fit in six rows don't scroll.
  if (n <= ITEMMENU_ROWS || !QJL_HIDGetTouchHeldPoint(&x, &y) || x < ITEMMENU_SCROLL_X) return w->scrollDrag != 0;
  if (!w->scrollDrag) {
    u32 px, py;
    // A drag can begin only with a fresh press between y 16 and 151; a finger sliding in from
    // elsewhere does not grab the bar.
    if (!QJL_HIDGetTouchPressedPoint(&px, &py) || py < 16 || py > 151) return FALSE;
    w->scrollDrag = 1;
    ItemMenu_SetKeyMode(w, FALSE);
  }
  const u32 clamped = y < ITEMMENU_SCROLL_TOP ? ITEMMENU_SCROLL_TOP : y > ITEMMENU_SCROLL_BOTTOM ? ITEMMENU_SCROLL_BOTTOM : y;
  // The greatest top is the item count less the six visible rows: 20 items allow tops up to 14.
  // The cursor keeps its row, so the selected item changes with the scroll.
  const s32 top = (s32)ScrollBar_GetValue(n - ITEMMENU_ROWS, clamped, ITEMMENU_SCROLL_TOP, ITEMMENU_SCROLL_BOTTOM, 0);
  ItemMenuDisp_TouchScrollBar(w, y);
  if (top != w->top) {
    w->top = top;
    QJL_SndSEPlay(ITEMMENU_SE_CURSOR);
    ItemMenu_RedrawList(w);
  }
  return TRUE;
}

static void EnterFlash(ItemMenuWork *w) {
  // In the flash state this field is the phase, so it has to start at 0.
  w->buttonIndex = 0;
  w->frames = 0;
  ItemMenu_SetState(w, StateFlashCursor);
}

static void StartMove(ItemMenuWork *w) {
  std::memset(w->moveBuffer, 0, sizeof w->moveBuffer);
  // TRUE copies from the bag into the buffer; the commit passes FALSE for the way back.
  BagSave_CopyPocket(w->bag, w->moveBuffer, (u32)w->pocket, TRUE);
  if (w->listCursor) ClActor_SetSequence(w->listCursor, 2);
  ItemMenuDisp_SetMoveButtons(w, TRUE);
  // From here slot and count queries read the buffer, so it has to be filled before this is set.
  w->moving = 1;
  ItemMenu_SetState(w, ItemMenu_StateMoveItem);
  setKeypressFramecounts(ITEMMENU_LIST_REPEAT_INTERVAL, ITEMMENU_LIST_REPEAT_DELAY);
}

static void OpenSortOrFilter(ItemMenuWork *w) {
  ItemMenu_SetState(w, w->pocket == (s32)ITEMMENU_POCKET_FREE_SPACE ? ItemMenu_StateOpenFilterMenu
                                                                   : ItemMenu_StateOpenSortMenu);
}

// The free space pocket needs more than two filter actions to open its menu; other pockets need at
// least two items to sort.
static BOOL CanSortOrFilter(ItemMenuWork *w) {
  return w->pocket == (s32)ITEMMENU_POCKET_FREE_SPACE ? ItemMenu_CountFilterActions(w) > 2
                                                     : ItemMenu_GetItemCount(w) > 1;
}

// Handles touches on the button table; QJL_BMN_Main calls it from within the list state, so it may
// change the state before that function goes on.
static void ButtonCallback(u32 button, u32 event, void *arg) {
  ItemMenuWork *w = (ItemMenuWork *)arg;
  if (event != QJL_BMN_EVENT_TOUCH) return;
  const u32 n = ItemMenu_GetItemCount(w);
  if (button < ITEMMENU_POCKETS) {
    const s32 pocket = sPocketTabPockets[button];
    // Touching the open pocket's tab does nothing, and a table entry past the pockets is ignored.
    if (pocket == w->pocket || pocket >= (s32)ITEMMENU_POCKETS) return;
    QJL_SndSEPlay(ITEMMENU_SE_POCKET);
    ItemMenu_ChangePocket(w, w->pocket, pocket);
    ItemMenu_SetKeyMode(w, FALSE);
    return;
  }
  switch (button) {
  case ITEMMENU_BUTTON_ARROW_LEFT:
  case ITEMMENU_BUTTON_ARROW_RIGHT:
    ItemMenu_SetKeyMode(w, FALSE);
    StepPocket(w, button == ITEMMENU_BUTTON_ARROW_RIGHT);
    return;
  case ITEMMENU_BUTTON_SORT:
    if (!CanSortOrFilter(w)) return;
    ItemMenu_SetKeyMode(w, FALSE);
    ItemMenu_RedrawList(w);
    OpenSortOrFilter(w);
    return;
  case ITEMMENU_BUTTON_REGISTER:
    if (!ItemMenu_CanRegister(w)) return;
    TogglePocketRegistration(w);
    ItemMenu_SetKeyMode(w, FALSE);
    return;
  case ITEMMENU_BUTTON_EXIT:
    // Hold mode refuses the exit button, as it does the X key; the back button still works.
    if (w->mode != (s32)ITEMMENU_MODE_HOLD) End(w, ITEMMENU_RESULT_CLOSE, TRUE, ITEMMENU_SPRITE_EXIT);
    return;
  case ITEMMENU_BUTTON_BACK:
    End(w, ITEMMENU_RESULT_BACK, TRUE, ITEMMENU_SPRITE_BACK);
    return;
  default:
    break;
  }
  if (button >= ITEMMENU_BUTTON_ROW && button < ITEMMENU_BUTTON_ROW + (u32)ITEMMENU_ROWS) {
    const s32 r = (s32)(button - ITEMMENU_BUTTON_ROW);
    if (w->state != ItemMenu_StateList || n == 0) return;
    if (r != w->row) {
      // A touch below the last item is ignored: with 3 items at top 0, row 4 fails. The current
      // row needs no test, as it already points at an item.
      if ((u32)(w->top + r) >= n) return;
      w->row = r;
    }
    ItemMenu_SetKeyMode(w, FALSE);
    ItemMenu_RedrawList(w);
    // With key mode off, the redraw above hides the item info, so it is drawn again for the
    // touched item.
    ItemMenuDisp_DrawItemInfo(w);
    EnterFlash(w);
  } else if (button >= ITEMMENU_BUTTON_MARK && button < ITEMMENU_BUTTON_MARK + (u32)ITEMMENU_ROWS) {
    if (!ItemMenu_CanRegister(w)) return;
    const u32 index = (u32)w->top + (button - ITEMMENU_BUTTON_MARK);
    if (index >= n) return;
    const u32 shortcut = ShortcutUtil_GetItemShortcut(ItemMenu_GetSlot(w, index)->id);
    // Touching the mark of an item without a shortcut does nothing, unlike the Y key, which then
    // toggles the pocket. The cursor stays where it is.
    if (shortcut == ITEMMENU_NO_SHORTCUT) return;
    ToggleRegistration(w, shortcut);
    ItemMenu_SetKeyMode(w, FALSE);
  }
}

void ItemMenu_StateList(ItemMenuWork *w) {
  if (!QJL_HIDIsTouchHeld()) w->scrollDrag = 0;
  if (w->buttons) QJL_BMN_Main(w->buttons);
  if (w->blink) BlinkPalAnm_Main(w->blink);
  // A button callback may just have left the list; the keys of this frame must not act on top of
  // that change.
  if (w->state != ItemMenu_StateList) return;
  if (TouchScrollBar(w)) return;

  const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  const u32 n = ItemMenu_GetItemCount(w);
  // After touch use, the first key only brings the keys back, except the
  // ones that act at once; in an empty list the keys act as they are.
  const u32 any = (pressed & ~(KEY_B | KEY_X | KEY_Y | KEY_START)) |
                  (typed & (KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT | KEY_L | KEY_R));
  if (!w->keyMode && any && !(pressed & (KEY_B | KEY_X | KEY_Y | KEY_START))) {
    ItemMenu_SetKeyMode(w, TRUE);
    // Key mode refuses to turn on in an empty list. Returning here without this test would swallow
    // these keys on each press.
    if (n > 0) {
      QJL_SndSEPlay(ITEMMENU_SE_CURSOR);
      ItemMenu_UpdateList(w);
      return;
    }
  }

  // The order below settles keys pressed together: B, X and Y come first, then START, A and
  // SELECT, and movement last.
  if (pressed & KEY_B) return End(w, ITEMMENU_RESULT_BACK, FALSE, ITEMMENU_SPRITE_BACK);
  if (pressed & KEY_X) {
    if (w->mode != (s32)ITEMMENU_MODE_HOLD) End(w, ITEMMENU_RESULT_CLOSE, FALSE, ITEMMENU_SPRITE_EXIT);
    return;
  }
  if (pressed & KEY_Y) {
    if (!ItemMenu_CanRegister(w)) return;
    ToggleItemRegistration(w, CurrentItem(w));
    if (!w->keyMode) {
      ItemMenuDisp_DrawItemInfo(w);
      ItemMenu_SetKeyMode(w, TRUE);
    }
    return;
  }
  if ((pressed & KEY_START) && CanSortOrFilter(w)) return OpenSortOrFilter(w);
  if ((pressed & KEY_A) && n > 0) return EnterFlash(w);
  if (pressed & KEY_SELECT) {
    // Reordering needs at least two items and is not offered in the free space pocket.
    if (w->pocket != (s32)ITEMMENU_POCKET_FREE_SPACE && n > 1) StartMove(w);
    return;
  }
  BOOL moved = FALSE;
  // One direction is handled per call, with down ahead of up. Single steps wrap at the ends, pages
  // stop there.
  if (typed & KEY_DOWN) moved = ItemMenu_CursorDown(w, TRUE);
  else if (typed & KEY_UP) moved = ItemMenu_CursorUp(w, TRUE);
  else if (typed & KEY_R) moved = Page(w, TRUE);
  else if (typed & KEY_L) moved = Page(w, FALSE);
  else if (typed & (KEY_RIGHT | KEY_LEFT)) {
    GCTX_HIDSetUsingTouch(FALSE);
    return StepPocket(w, (typed & KEY_RIGHT) != 0);
  }
  if (moved) {
    ItemMenuDisp_UpdateScrollBar(w);
    QJL_SndSEPlay(ITEMMENU_SE_CURSOR);
    ItemMenu_UpdateList(w);
  }
}

// ---------------------------------------------------------------- choosing

static void StateFlashCursor(ItemMenuWork *w) {
  // Plays the choice as numbered phases: unlit, wait, flash, unlit, wait, flash, wait, then lit.
  // Each wait takes four calls and the other phases one, so the seventeenth call lights the cursor
  // and moves on to the selection.
  switch (w->buttonIndex) {
  case 0:
    QJL_SndSEPlay(ITEMMENU_SE_DECIDE);
    ItemMenuDisp_SetListCursorPalette(w, ITEMMENU_PALETTE_UNLIT);
    break;
  case 1: case 4: case 6:
    if (++w->frames < 4) return;
    w->frames = 0;
    break;
  case 2: case 5: ItemMenuDisp_SetListCursorPalette(w, ITEMMENU_PALETTE_FLASH); break;
  case 3: ItemMenuDisp_SetListCursorPalette(w, ITEMMENU_PALETTE_UNLIT); break;
  default:
    ItemMenuDisp_SetListCursorPalette(w, ITEMMENU_PALETTE_LIT);
    w->buttonIndex = 0;
    ItemMenu_SetState(w, StateSelectItem);
    return;
  }
  w->buttonIndex++;
}

// Items that can't be held: the important ones and the 492-500 run.
static BOOL CannotHold(ItemMenuWork *w, u32 item) {
  return GetItemParam((u16)item, 3, (HeapID)w->heap) != 0 || (item >= 492 && item <= 500);
}

static void StateSelectItem(ItemMenuWork *w) {
  const u32 item = CurrentItem(w);
  // Stored before the mode is looked at, since Exit hands it to the caller with the result.
  w->chosenItem = (s32)item;
  switch (w->mode) {
  case ITEMMENU_MODE_HOLD:
    if (CannotHold(w, item)) {
      ItemMenu_SetItemName(w, 0, item);
      ItemMenuDisp_ShowMessageNow(w, ITEMMENU_MSG_REFUSED);
      ItemMenu_SetState(w, ItemMenu_StateReturnToList);
      return;
    }
    // Mail gets a result code of its own, so the caller can tell it from other held items. The
    // null state then closes the screen.
    w->result = QVL_ItemIsMail(item) ? ITEMMENU_RESULT_HOLD_MAIL : ITEMMENU_RESULT_HOLD;
    ItemMenu_SetState(w, nullptr);
    return;
  case ITEMMENU_MODE_PICK:
    // Shares its code with backing out; the item tells them apart, because End sets it to 0.
    w->result = ITEMMENU_RESULT_BACK;
    ItemMenu_SetState(w, nullptr);
    return;
  case ITEMMENU_MODE_SELL:
    ItemMenu_SetState(w, ItemMenu_StateSell);
    return;
  default:
    ItemMenu_OpenItemMenu(w);
    return;
  }
}

void ItemMenu_StateReturnToList(ItemMenuWork *w) {
  // The message stays until A, B or a new touch; then the window, rows and buttons are brought
  // back before the list takes input again.
  if (!(GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) && !QJL_HIDIsTouchPressed()) return;
  ItemMenuDisp_ClearMsgWindow(w);
  ItemMenu_RedrawList(w);
  ItemMenuDisp_UpdateScrollBar(w);
  ItemMenuDisp_SetButtonsActive(w, TRUE);
  ItemMenu_ReturnToList(w);
}

// ---------------------------------------------------------------- hand reordering

// The moved item travels from index a to b by adjacent swaps.
static void Travel(ItemMenuWork *w, s32 a, s32 b) {
  // The items passed over shift by one and keep their order: A B C D with A moved from 0 to 2
  // becomes B C A D. A wrapped cursor carries the item the whole way, shifting the rest.
  while (a != b) {
    const s32 next = a < b ? a + 1 : a - 1;
    const BagItem t = w->moveBuffer[a];
    w->moveBuffer[a] = w->moveBuffer[next];
    w->moveBuffer[next] = t;
    a = next;
  }
}

// Drops the copy without writing it; slot queries read the bag's list again from here on.
static void LeaveMove(ItemMenuWork *w) {
  if (w->listCursor) ClActor_SetSequence(w->listCursor, 1);
  w->moving = 0;
  w->touchMoving = 0;
}

static void Commit(ItemMenuWork *w, BOOL key) {
  QJL_SndSEPlay(ITEMMENU_SE_DECIDE);
  // The copy must reach the bag before LeaveMove, so that the redraw below shows the new order.
  BagSave_CopyPocket(w->bag, w->moveBuffer, (u32)w->pocket, FALSE);
  LeaveMove(w);
  ItemMenuDisp_SetMoveButtons(w, FALSE);
  // This has to follow LeaveMove: while moving is set, key mode is forced on and a commit by touch
  // could not turn it off.
  ItemMenu_SetKeyMode(w, key);
  ItemMenu_RedrawList(w);
  ItemMenu_ReturnToList(w);
}

// Runs as a state of its own after the cancel button's animation, so the move buttons stay up
// until then.
static void EndMoveItem(ItemMenuWork *w) {
  ItemMenuDisp_SetMoveButtons(w, FALSE);
  ItemMenu_ReturnToList(w);
}

static void Cancel(ItemMenuWork *w, BOOL key) {
  QJL_SndSEPlay(ITEMMENU_SE_CANCEL);
  // The bag has not been touched during the move, so dropping the buffer is enough to restore the
  // old order.
  LeaveMove(w);
  ItemMenu_SetKeyMode(w, key);
  ItemMenu_RedrawList(w);
  if (ClActor *a = w->buttonSprites[ITEMMENU_SPRITE_BACK]) ClActor_SetSequence(a, kButtonPressSeqs[ITEMMENU_SPRITE_BACK]);
  w->buttonIndex = ITEMMENU_SPRITE_BACK;
  w->afterButton = EndMoveItem;
  ItemMenu_SetState(w, ItemMenu_StateWaitButton);
}

// Both edges belong to the rectangle: 224 to 247 spans 24 pixels.
static BOOL InRect(u32 x, u32 y, u32 left, u32 right, u32 top, u32 bottom) {
  return x >= left && x <= right && y >= top && y <= bottom;
}

void ItemMenu_StateMoveItem(ItemMenuWork *w) {
  if (w->blink) BlinkPalAnm_Main(w->blink);
  if (w->printQueue && !PrintQueue_IsEmpty(w->printQueue)) return;
  // The item's place is taken before scrolling or moving changes the cursor, because Travel needs
  // both ends.
  const s32 from = (s32)ItemMenu_GetCursorIndex(w);
  if (!QJL_HIDIsTouchHeld()) w->scrollDrag = 0;
  if (TouchScrollBar(w)) {
    // Scrolling keeps the row but changes the top, so the carried item moves along to the index
    // now under the cursor.
    if ((s32)ItemMenu_GetCursorIndex(w) != from) Travel(w, from, (s32)ItemMenu_GetCursorIndex(w));
    ItemMenu_RedrawList(w);
    return;
  }
  u32 x, y;
  const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  const BOOL held = QJL_HIDGetTouchHeldPoint(&x, &y);
  // Lifting the finger commits, but only after a touch has carried the item at least one row; a
  // plain tap leaves the move open.
  if (w->touchMoving && !held) return Commit(w, FALSE);
  if (pressed & (KEY_A | KEY_SELECT)) return Commit(w, TRUE);
  u32 px, py;
  if (pressed & KEY_B) return Cancel(w, TRUE);
  if (QJL_HIDGetTouchPressedPoint(&px, &py) && InRect(px, py, 224, 247, 168, 191)) return Cancel(w, FALSE);

  BOOL moved = FALSE;
  if (held && InRect(x, y, 144, 231, 12, 155)) {
    // Rows are 24 pixels high from y 12: y 100 gives 88 / 24 = row 3, and the lowest accepted y,
    // 155, gives row 5.
    const s32 target = (s32)(y - 12) / 24;
    while (w->row != target) {
      // Steps without wrapping; when the list ends before the touched row, the failed step ends
      // the loop.
      if (!(w->row < target ? ItemMenu_CursorDown(w, FALSE) : ItemMenu_CursorUp(w, FALSE))) break;
      moved = TRUE;
    }
    if (moved) {
      ItemMenu_SetKeyMode(w, FALSE);
      w->touchMoving = 1;
    }
  } else if (typed & KEY_DOWN) {
    moved = ItemMenu_CursorDown(w, TRUE);
  } else if (typed & KEY_UP) {
    moved = ItemMenu_CursorUp(w, TRUE);
  } else if (typed & KEY_R) {
    moved = Page(w, TRUE);
  } else if (typed & KEY_L) {
    moved = Page(w, FALSE);
  }
  if (!moved) return;
  Travel(w, from, (s32)ItemMenu_GetCursorIndex(w));
  ItemMenuDisp_UpdateScrollBar(w);
  QJL_SndSEPlay(ITEMMENU_SE_CURSOR);
  ItemMenu_RedrawList(w);
}

// ---------------------------------------------------------------- opening

static void StateFadeIn(ItemMenuWork *w) {
  if (w->printQueue && !PrintQueue_IsEmpty(w->printQueue)) return;
  QJL_WipeSet(ITEMMENU_WIPE_MODE, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, WIPE_BLACK, ITEMMENU_WIPE_STEPS, 1,
              (HeapID)w->heap);
  QJL_SndSEPlay(ITEMMENU_SE_OPEN);
  ItemMenu_SetState(w, StateWaitFadeIn);
}

static void StateWaitFadeIn(ItemMenuWork *w) {
  // The tabs slide on each call, alongside the fade. Calling this outside the test below keeps an
  // unfinished wipe from skipping it.
  const BOOL tabsIn = ItemMenuDisp_SlidePocketTabs(w);
  if (!QJL_WipeIsFinished() || !tabsIn) return;
  ItemMenu_ReturnToList(w);
}

// A stored place that no longer fits the pocket moves up until it does.
static void RepairPosition(u16 *top, u16 *row, u32 n) {
  // With 8 items, top 10 and row 5 become top 2 and row 5, the last item; with 3 items, top 0 and
  // row 4 become row 2. Lowering the top first keeps the window full where it can. An empty pocket
  // ends at 0, 0.
  while (*top != 0 || *row != 0) {
    if (*top + 5u >= n && *top > 0) (*top)--;
    else if (*top + (u32)*row < n) break;
    else if (*top > 0) (*top)--;
    else (*row)--;
  }
}

int ItemMenuProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The screen's work lives in a heap of its own, which Exit deletes at the end.
  QJL_HeapCreateChild(1, (HeapID)ITEMMENU_HEAP, ITEMMENU_HEAP_SIZE);
  ItemMenuWork *w = (ItemMenuWork *)QJL_ProcInitSubsystem(proc, sizeof(ItemMenuWork), (HeapID)ITEMMENU_HEAP);
  std::memset(w, 0, sizeof *w);
  BagParam *p = (BagParam *)param;
  // The speeds must be saved before the first ItemMenu_SetState, which writes them back.
  GCTX_HIDGetRepeat(&w->savedRepeat[0], &w->savedRepeat[1]);
  w->heap = ITEMMENU_HEAP;
  w->buttonsActive = 1;
  w->gameData = p->gameData;
  w->trainerData = p->trainerData;
  w->playerInfo = p->playerInfo;
  w->perms = p->optional;
  w->mode = (s32)p->mode;
  w->cursor = p->cursor;
  w->bag = p->bag;
  w->riding = (s32)p->cycling;
  w->dowsingShown = (s32)p->subscreen6;
  w->filter = (s32)p->freeSpaceFilter;
  sortItemBlocks(w->bag);
  BagItemList_Init(&w->list, w->bag, p->freeSpaceFilter, (HeapID)w->heap);
  w->pocket = BagCursor_GetPocket(w->cursor) < ITEMMENU_POCKETS ? BagCursor_GetPocket(w->cursor) : 0;
  // The places of all pockets are repaired, not just the open one, because a later pocket change
  // loads them without checking.
  for (u32 pocket = 0; pocket < ITEMMENU_POCKETS; pocket++) {
    u16 row, top;
    BagCursor_GetPocketPosition(w->cursor, pocket, &row, &top);
    // The row is limited first, since the repair lowers the top before it touches the row.
    if (row >= ITEMMENU_ROWS) row = ITEMMENU_ROWS - 1;
    RepairPosition(&top, &row, BagItemList_CountShown(&w->list, pocket));
    BagCursor_SetPocketPosition(w->cursor, pocket, row, top);
    if ((s32)pocket == w->pocket) w->row = row, w->top = top;
  }
  w->printQueue = PrintQueue_Create(4096, (HeapID)w->heap);
  ItemMenuDisp_Init(w);
  ItemMenuDisp_CreateWindows(w);
  ItemMenuDisp_LoadListRes(w);
  ItemMenuDisp_CreateListActors(w);
  ItemMenuDisp_CreatePocketTabs(w);
  w->prevTop = 0xFFFF;
  ItemMenuDisp_UpdateListRows(w);
  w->buttons = QJL_BMN_Create(sButtonRects, ButtonCallback, w, (HeapID)w->heap);
  // The lit row blinks between the colours of the rows' palette file.
  w->blink = BlinkPalAnm_Create(16 * ITEMMENU_PALETTE_LIT, 16, -2, (HeapID)w->heap);
  if (w->blink) BlinkPalAnm_SetPalBufferArc(w->blink, ITEMMENU_GFX_ARC, 21, 16 * ITEMMENU_PALETTE_LIT, 0);
  ItemMenuDisp_CreatePocketWindows(w);
  QJL_NetSetIconScreen(1, (HeapID)w->heap);
  // Comes after the item list and the blink exist, because this counts the items and restarts the
  // blink.
  ItemMenu_SetKeyMode(w, !GCTX_HIDIsUsingTouch());
  ItemMenuDisp_ShowBGs(w);
  w->prevTop = 0xFFFF;
  ItemMenu_SetState(w, StateFadeIn);
  return 1;
}

int ItemMenuProc_Main(QJL_Proc *, int *, void *, void *work) {
  ItemMenuWork *w = (ItemMenuWork *)work;
  // A null state starts the fade and reports the end; drawing stops here, and Exit waits for the
  // wipe.
  if (!w->state) {
    QJL_WipeSet(ITEMMENU_WIPE_MODE, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, ITEMMENU_WIPE_STEPS, 1,
                (HeapID)w->heap);
    w->wipeStarted = 1;
    return 1;
  }
  // Remembers the top from before the state runs, so the row update can see whether the list has
  // scrolled.
  w->prevTop = (u32)w->top;
  w->state(w);
  if (w->cursorChanged) {
    ItemMenuDisp_UpdateListCursor(w);
    w->cursorChanged = 0;
  }
  if (w->rowsChanged) {
    ItemMenuDisp_UpdateListRows(w);
    w->rowsChanged = 0;
  }
  ItemMenuDisp_Update(w);
  ItemMenuDisp_FlushWindows(w);
  return 0;
}

int ItemMenuProc_Exit(QJL_Proc *proc, int *, void *param, void *work) {
  ItemMenuWork *w = (ItemMenuWork *)work;
  // Returning 0 puts the cleanup off while the wipe or a queued print is still running.
  if (!QJL_WipeIsFinished() || (w->printQueue && !PrintQueue_IsEmpty(w->printQueue))) return 0;
  BagParam *p = (BagParam *)param;
  BagCursor_SetPocket(w->cursor, (u16)w->pocket);
  // Only the open pocket needs storing; the others were stored when they were left.
  BagCursor_SetPocketPosition(w->cursor, (u32)w->pocket, (u16)w->row, (u16)w->top);
  ItemMenuDisp_Exit(w);
  if (w->buttons) QJL_BMN_Delete(w->buttons);
  w->buttons = nullptr;
  if (w->printQueue) PrintQueue_Free(w->printQueue);
  BagItemList_Exit(&w->list);
  p->result = (u32)w->result;
  p->item = (u32)w->chosenItem;
  // The unsigned cast also turns away negative results. Outside the table, or with any other value
  // in it, the stored filter stays as it is.
  const u32 keep = w->mode < (s32)ITEMMENU_MODES && (u32)w->result < ITEMMENU_RESULTS ? keepFilter[w->mode][w->result] : 0;
  if (keep == 1) BagCursor_SetFreeSpaceFilter(w->cursor, 0);
  else if (keep == 2) BagCursor_SetFreeSpaceFilter(w->cursor, (BOOL)w->filter);
  setKeypressFramecounts(w->savedRepeat[0], w->savedRepeat[1]);
  QJL_ProcReleaseSubsystem(proc);
  // The heap goes last: the work and what was created from it are given up first, and w must not
  // be used after the release above.
  QJL_HeapDelete((HeapID)ITEMMENU_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BAG_PROC_FUNCTIONS = {ItemMenuProc_Init, ItemMenuProc_Main, ItemMenuProc_Exit};

} // namespace QZ_NS
