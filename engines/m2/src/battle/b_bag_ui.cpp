// The battle bag's touch buttons (background frames with a press
// animation) and its key cursor over each page's positions.
#include "m2/b_bag.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bapp_tool.h"
#include "m2/cursor_move.h"
#include "m2/win_frame.h"

namespace QZ_NS {

// Per button: its screen in the bag's graphics archive, width, height.
struct BBagButton {
  u16 screen;
  u8 width, height;
};
// The asset below is described as one u16 and two u8 values, so padding or an added field would
// put the table out of step with it.
static_assert(sizeof(BBagButton) == 4, "a button");

QZ_MACHDATA BBagButton sBBagButtons[BBAG_BUTTONS] = {};
QZ_ASSET(QZ_GAME_CODE, "b_bag_ui_sBBagButtons", sBBagButtons, "u16,u8*2")
QZ_MACHDATA CursorMoveData sBBagCursorPage0[7] = {};
QZ_ASSET(QZ_GAME_CODE, "b_bag_ui_sBBagCursorPage0", sBBagCursorPage0, "u8")
QZ_MACHDATA CursorMoveData sBBagCursorPage1[10] = {};
QZ_ASSET(QZ_GAME_CODE, "b_bag_ui_sBBagCursorPage1", sBBagCursorPage1, "u8")
QZ_MACHDATA CursorMoveData sBBagCursorPage2[3] = {};
QZ_ASSET(QZ_GAME_CODE, "b_bag_ui_sBBagCursorPage2", sBBagCursorPage2, "u8")

namespace {

enum : u32 {
  BUTTON_LAYER = 6,
  PAL_ON = 1,
  PAL_PRESSED_BIG = 2,
  PAL_OFF = 3,
  PAL_SLOT_ON = 4,
  PAL_PRESSED = 5,
  PAL_SLOT_OFF = 6,
  PRESS_FRAMES = 5,
  RELEASE_FRAMES = 2,
  // These match positions 7 and 8, which StateItemPage takes as the page buttons.
  PAGE1_PREV = 7,
  PAGE1_NEXT = 8,
};

} // namespace

// ---------------------------------------------------------------- buttons

static BOOL HasScreen(const BBagWork *w, u32 b) { return w->buttons && BGWinFrame_GetScreen(w->buttons, b); }

// The shown bit is set even for a button without a screen; drawing is what HasScreen guards.
static void Show(BBagWork *w, u32 b) {
  w->buttonsShown = (u16)(w->buttonsShown | 1u << b);
  if (HasScreen(w, b)) BGWinFrame_Show(w->buttons, b);
}

static void Put(BBagWork *w, u32 b, s8 x, s8 y) {
  if (HasScreen(w, b)) BGWinFrame_Put(w->buttons, b, x, y);
}

// Recolours the whole button and keeps the palette on record. It is redrawn only if its shown bit
// is set, so a hidden button can be recoloured without appearing.
void BBagAnm_SetButtonPalette(BBagWork *w, u32 b, u8 palette) {
  if (b >= BBAG_BUTTONS) return;
  w->buttonPalette[b] = palette;
  if (!HasScreen(w, b)) return;
  BGWinFrame_SetPalette(w->buttons, b, 0, 0, sBBagButtons[b].width, sBBagButtons[b].height, palette);
  if (w->buttonsShown >> b & 1) BGWinFrame_Show(w->buttons, b);
}

void BBagAnm_CreateButtons(BBagWork *w) {
  const HeapID heap = w->setup->heap;
  w->buttons = BGWinFrame_Create(BGWINFRAME_TRANSFER_QUEUE, BBAG_BUTTONS, heap);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(BBAG_GFX_ARC, heap);
  for (u32 b = 0; b < BBAG_BUTTONS && w->buttons; b++) {
    const BBagButton &t = sBBagButtons[b];
    BGWinFrame_InitFrame(w->buttons, b, BUTTON_LAYER, t.width, t.height);
    // Buttons with no width or height get no screen, and HasScreen then makes the later calls on
    // them do nothing.
    if (arc && t.width && t.height) BGWinFrame_LoadScreenArc(w->buttons, b, arc, t.screen, FALSE);
  }
  if (arc) QJL_ArcToolFree(arc);
  // Two columns filled downwards: pockets 0 and 1 stand at x 0, pockets 2 and 3 at x 16, each pair
  // at y 1 and 10. The pages lie on different parts of one layer: the item page from column 32 on,
  // the chosen-item page's buttons at row 51.
  for (u32 p = 0; p < 4; p++) Put(w, BBAG_BTN_POCKET0 + p, (s8)(p < 2 ? 0 : 16), (s8)(p % 2 ? 10 : 1));
  // Slots fill row by row in two columns: slot 3 lands at x = 32 + 16 = 48, y = 1 + 6 = 7.
  for (u32 s = 0; s < BBAG_PAGE_SLOTS; s++)
    Put(w, BBAG_BTN_SLOT0 + s, (s8)(32 + 16 * (s % 2)), (s8)(1 + 6 * (s / 2)));
  Put(w, BBAG_BTN_PREV, 32, 19);
  Put(w, BBAG_BTN_NEXT, 37, 19);
}

void BBagAnm_DeleteButtons(BBagWork *w) {
  if (w->buttons) BGWinFrame_Delete(w->buttons);
  w->buttons = nullptr;
}

// Back and use stand in different places on different pages, so everything is hidden before they
// are moved and the page's own buttons are shown.
void BBagAnm_PutPageButtons(BBagWork *w, u32 page) {
  for (u32 b = 0; b < BBAG_BUTTONS; b++)
    if (HasScreen(w, b)) BGWinFrame_Hide(w->buttons, b);
  // With the bits cleared, the palette changes below don't draw anything until Show is called.
  w->buttonsShown = 0;
  switch (page) {
  case BBAG_PAGE_POCKETS:
    Put(w, BBAG_BTN_BACK, 27, 19);
    Put(w, BBAG_BTN_USE, 1, 19);
    BBagAnm_SetButtonPalette(w, BBAG_BTN_USE, w->lastItem ? PAL_ON : PAL_OFF);
    for (u32 b : {0u, 1u, 2u, 3u, (u32)BBAG_BTN_BACK, (u32)BBAG_BTN_USE}) Show(w, b);
    break;
  case BBAG_PAGE_ITEMS: {
    Put(w, BBAG_BTN_BACK, 59, 19);
    for (u32 s = 0; s < BBAG_PAGE_SLOTS; s++)
      BBagAnm_SetButtonPalette(w, BBAG_BTN_SLOT0 + s, BBagItem_GetSlotItem(w, s) ? PAL_SLOT_ON : PAL_SLOT_OFF);
    const u32 pocket = w->pocket < BBAG_POCKETS ? w->pocket : 0;
    // Both arrows are dimmed when the pocket has a single page, in line with StateItemPage, which
    // ignores them then.
    const u8 pages = w->lastPage[pocket] > 0 ? PAL_ON : PAL_OFF;
    BBagAnm_SetButtonPalette(w, BBAG_BTN_PREV, pages);
    BBagAnm_SetButtonPalette(w, BBAG_BTN_NEXT, pages);
    // Walks the ids from the first slot to the next-page button, so the ids between them must all
    // belong to this page.
    for (u32 b = BBAG_BTN_SLOT0; b <= BBAG_BTN_NEXT; b++) Show(w, b);
    break;
  }
  default:
    Put(w, BBAG_BTN_USE, 1, 51);
    Put(w, BBAG_BTN_BACK, 27, 51);
    BBagAnm_SetButtonPalette(w, BBAG_BTN_USE, PAL_ON);
    Show(w, BBAG_BTN_BACK);
    Show(w, BBAG_BTN_USE);
    break;
  }
}

// Replaces any animation still under way, as there is one record for all buttons. The task starts
// it in the same step.
void BBagAnm_StartButtonAnm(BBagWork *w, u32 button) {
  w->anm = {0, 0, (u8)button, 1};
}

// Takes eight steps: the first sets the pressed palette, the sixth puts the normal one back, and
// the eighth clears running, which is what StateWaitButtonAnm waits for.
void BBagAnm_MainButtonAnm(BBagWork *w) {
  BBagButtonAnm &a = w->anm;
  if (!a.running) return;
  // Ids below BBAG_BTN_BACK, the pocket and slot buttons, use one pair of palettes and the rest
  // another.
  const BOOL small = a.button < BBAG_BTN_BACK;
  switch (a.phase) {
  case 0:
    BBagAnm_SetButtonPalette(w, a.button, small ? PAL_PRESSED : PAL_PRESSED_BIG);
    a.phase = 1;
    a.counter = 0;
    break;
  case 1:
    if (++a.counter < PRESS_FRAMES) break;
    BBagAnm_SetButtonPalette(w, a.button, small ? PAL_SLOT_ON : PAL_ON);
    a.phase = 2;
    a.counter = 0;
    break;
  default:
    if (++a.counter < RELEASE_FRAMES) break;
    a.running = 0;
    break;
  }
}

// ---------------------------------------------------------------- the key cursor

static const CursorMoveData *Layout(u32 page) {
  switch (page) {
  case BBAG_PAGE_POCKETS: return sBBagCursorPage0;
  case BBAG_PAGE_ITEMS: return sBBagCursorPage1;
  default: return sBBagCursorPage2;
  }
}

static void PutCursor(BBagWork *w, u32 pos) {
  // Positions past the current layout are ignored, so an old position can't read beyond a page's
  // table.
  if (!w->cursor || !w->appCursor || pos >= w->cursor->count) return;
  BAppCursor_SetPos((BAppCursor *)w->appCursor, CursorMove_GetData(w->cursor, pos));
}

static void OnShow(void *work, u32 pos, u32) {
  BBagWork *w = (BBagWork *)work;
  // A cursor that reappears on a page arrow is moved to the first slot, in the cursor's own state
  // as well as on screen; otherwise the next key press would start from the arrow.
  if (w->page == BBAG_PAGE_ITEMS && (pos == PAGE1_PREV || pos == PAGE1_NEXT) && w->cursor) {
    CursorMove_SetPos(w->cursor, 0);
    pos = 0;
  }
  PutCursor(w, pos);
  if (w->appCursor) BAppCursor_SetVisible((BAppCursor *)w->appCursor, TRUE);
  // Kept up to date because BBagUi_ChangeCursorPage rebuilds the cursor from it and BBagMain_Exit
  // passes it back to the caller.
  w->keyCursorShown = 1;
}

static void OnHide(void *work, u32, u32) {
  BBagWork *w = (BBagWork *)work;
  if (w->appCursor) BAppCursor_SetVisible((BAppCursor *)w->appCursor, FALSE);
  w->keyCursorShown = 0;
}

static void OnMove(void *work, u32 pos, u32) { PutCursor((BBagWork *)work, pos); }

// Touching the screen hides the key cursor, just as an explicit hide does.
static void OnTouch(void *work, u32 pos, u32 previous) { OnHide(work, pos, previous); }

QZ_MACHDATA CursorMoveCallbacks sBBagCursorCallbacks = {OnShow, OnHide, OnMove, OnTouch};

void BBagUi_CreateCursor(BBagWork *w) {
  if (!w->appCursor) w->appCursor = BAppCursor_Create(w->setup->heap);
}

void BBagUi_DeleteCursor(BBagWork *w) {
  if (w->cursor) CursorMove_Delete(w->cursor);
  w->cursor = nullptr;
  if (w->appCursor) BAppCursor_Delete((BAppCursor *)w->appCursor);
  w->appCursor = nullptr;
}

// A position of 255 takes the page's own start.
void BBagUi_ChangeCursorPage(BBagWork *w, u32 page, u32 position) {
  // Every page has its own layout, so the cursor is made anew each time, and the old one is freed
  // first.
  if (w->cursor) CursorMove_Delete(w->cursor);
  const u32 pocket = w->pocket < BBAG_POCKETS ? w->pocket : 0;
  if (position == 0xFF) {
    position = 0;
    // The stored place is used only while the key cursor shows: with slot 4 stored, the item page
    // opens at 4, or at 0 if the cursor is hidden.
    if (w->keyCursorShown) {
      if (page == BBAG_PAGE_POCKETS) position = pocket;
      else if (page == BBAG_PAGE_ITEMS) position = (u32)(w->setup->pocketCursor[pocket] & 0xFF) % BBAG_PAGE_SLOTS;
    }
  }
  w->cursor = CursorMove_Create(Layout(page), &sBBagCursorCallbacks, w, w->keyCursorShown ? TRUE : FALSE,
                                (u8)position, w->setup->heap);
  CursorMove_SetHideOnTouch(w->cursor);
  CursorMove_SetBOnlyShowsCursor(w->cursor);
  // Comes after the new cursor is created, because PutCursor checks the position against that
  // cursor's layout and reads its place from there.
  PutCursor(w, position);
  if (w->appCursor) BAppCursor_SetVisible((BAppCursor *)w->appCursor, w->keyCursorShown ? TRUE : FALSE);
}

} // namespace QZ_NS
