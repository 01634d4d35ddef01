// The yes/no dialog: two options of message file 440 in a framed window of
// 7 x 4 tiles, a grid menu of one column that does not wrap, B to cancel.
#include "m2/confirm_dialog.h"

#include <initializer_list>

#include "m2/bg_sys.h"
#include "m2/key.h"
#include "m2/services.h"
#include "m2/win_frame.h"

namespace QZ_NS {

// Builds a two-option dialog, prints its text over several updates and reports the chosen value.
// ShopUI_CreateConfirmDialog makes the options, window, font and print queue, and CreateMenu
// copies a prepared header, measures the texts and queues them. The caller then runs
// ConfirmDialog_Update repeatedly; it counts down an opening wait, reads the keys and keeps the
// print queue going through ConfirmDialog_IsPrinted. Once it returns something other than
// LISTMENU_NONE the dialog has already been freed, so the pointer must not be used again.
enum : u32 {
  MSG_ARCHIVE = 2,
  FONT_ARCHIVE = 23,
  WIN_W = 7,
  WIN_H = 4,
  TEXT_X = 14,
  CURSOR_W = 10,
  OPEN_WAIT = 20,
  BACK = 15,
  SE_DECIDE = 1356,
  SE_CANCEL = 1361,
  SE_MOVE = 1352,
};

static u32 ColumnPitch(const ConfirmGridMenu *m) { return m->cursorWidth * 2u + m->textWidth; }
static u32 RowPitch(const ConfirmGridMenu *m) { return (u32)m->lineHeight + m->lineGap; }
static QJL_Bitmap *Bitmap(const ConfirmGridMenu *m) { return m->printWindow->window->bitmap; }

// Options run down a column before the next one starts: with 2 rows, index 3 is column 1, row 1.
static void CursorAt(const ConfirmGridMenu *m, u32 k, u8 *x, u8 *y) {
  *x = (u8)(k / m->rows * ColumnPitch(m));
  *y = (u8)(m->textY + k % m->rows * RowPitch(m));
}

static void DrawCursor(ConfirmGridMenu *m) {
  // In mode 1 the index still moves, but no cursor is drawn.
  if (m->cursorMode == 1) return;
  u8 x, y;
  CursorAt(m, m->cursorIndex, &x, &y);
  BmpCursor_Print(m->cursor, x, y, m->printWindow, m->printQueue, m->font);
}

// The option one step away, or -1 when the step is refused.
static s32 Neighbour(const ConfirmGridMenu *m, u32 key) {
  const s32 r = m->rows, c = m->columns, i = m->cursorIndex;
  s32 to;
  // Up and down step by 1 within a column, left and right by r between columns. With r = 2 and
  // wrap on, up from index 0 gives 0 + 2 - 1 = 1, the last row of the same column.
  if (key == KEY_UP || key == KEY_DOWN) {
    if (r < 2) return -1;
    const bool edge = key == KEY_UP ? i % r == 0 : i % r == r - 1;
    if (!edge) to = key == KEY_UP ? i - 1 : i + 1;
    else if (m->wrap) to = key == KEY_UP ? i + r - 1 : i - r + 1;
    else return -1;
  } else {
    if (c < 2) return -1;
    const bool edge = key == KEY_LEFT ? i / r == 0 : i / r == c - 1;
    if (!edge) to = key == KEY_LEFT ? i - r : i + r;
    else if (m->wrap) to = key == KEY_LEFT ? i + r * (c - 1) : i % r;
    else return -1;
  }
  // A label refuses the step; the cursor does not jump over it to the option behind.
  if (to < 0 || to >= r * c || m->options[to].value == LISTMENU_LABEL) return -1;
  return to;
}

static bool Move(ConfirmGridMenu *m, u32 key) {
  const s32 to = Neighbour(m, key);
  if (to < 0) return false;
  u8 x, y;
  // The old cell must be erased before cursorIndex changes, because CursorAt works out the place
  // from that index.
  CursorAt(m, m->cursorIndex, &x, &y);
  QJL_BitmapFillArea(Bitmap(m), x, y, m->cursorWidth, m->lineHeight, BACK);
  m->cursorIndex = (u8)to;
  DrawCursor(m);
  return true;
}

static ConfirmGridMenu *CreateMenu(const ConfirmGridMenu *header, u8 initialCursor, HeapID heap) {
  ConfirmGridMenu *m = (ConfirmGridMenu *)QJL_HeapAlloc(heap, sizeof(ConfirmGridMenu), TRUE);
  *m = *header;
  // The fields from here on are set after the header copy, which would overwrite them.
  m->cursor = BmpCursor_Create(heap);
  m->cancelKeys = KEY_B;
  m->cursorIndex = initialCursor;
  // The widest text sets the width of all columns. It has to be known before the print loop, since
  // ColumnPitch uses it.
  u32 widest = 0;
  for (u32 k = 0; k < (u32)m->rows * m->columns; k++) {
    const u32 w = QJL_FontGetBlockWidth(m->options[k].text, m->font, 0);
    widest = w > widest ? w : widest;
  }
  m->textWidth = (u8)widest;
  m->textX = TEXT_X;
  m->textY = 0;
  m->heapId = heap;
  BmpCursor_LoadBitmap(m->cursor, heap);
  QJL_BitmapFill(Bitmap(m), BACK);
  for (u32 c = 0; c < m->columns; c++)
    for (u32 r = 0; r < m->rows; r++) {
      const ListMenuOption &o = m->options[c * m->rows + r];
      // The first column's text starts at x 14, right of the cursor cell of width 10 at x 0, so
      // erasing the cursor leaves the text intact.
      PrintQueue_Print(m->printQueue, Bitmap(m), (s32)(m->textX + c * ColumnPitch(m)), (s32)(m->textY + r * RowPitch(m)),
                       o.text, m->font);
      m->printWindow->pending = TRUE;
    }
  const u32 wait = m->openWaitOn ? (u32)OPEN_WAIT : 2u;
  // The wait is counted in updates, so at a rate of 30 it is halved to last about as long: 20
  // becomes 10.
  m->waitLeft = (u8)(GCTX_HIDGetUpdateRate() == 30 ? wait >> 1 : wait);
  return m;
}

ConfirmDialog *ShopUI_CreateConfirmDialog(const ConfirmPlacement *placement, u16 frameCharBase, u8 framePalette,
                                          u8 initialCursor, HeapID heap) {
  ConfirmDialog *d = (ConfirmDialog *)QJL_HeapAlloc(heap, sizeof(ConfirmDialog), TRUE);
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, CONFIRM_MSG_FILE, heap);
  d->options = ListMenuCore_CreateOptionList(2, heap);
  ListMenuCore_AppendMsgOption(d->options, msg, 0, 0, heap);
  ListMenuCore_AppendMsgOption(d->options, msg, 1, LISTMENU_CANCEL, heap);
  QJL_MsgDataFree(msg);
  d->window = BmpWin_CreateDynamic(placement->bgFrame, placement->x, placement->y, WIN_W, WIN_H, placement->palette,
                                   TRUE);
  d->font = QJL_FontCreate(FONT_ARCHIVE, 0, FONT_CACHED, FALSE, heap);
  d->printQueue = PrintQueue_CreateDefault(heap);
  d->printWindow = (PrintWindow *)QJL_HeapAlloc(heap, sizeof(PrintWindow), TRUE);
  PrintWindow_Init(d->printWindow, d->window);
  // Fields not set here stay 0, among them wrap and cursorMode.
  ConfirmGridMenu h{};
  h.options = d->options;
  h.openWaitOn = 1;
  h.columns = 1;
  h.rows = 2;
  h.lineGap = 1;
  h.cursorWidth = CURSOR_W;
  h.lineHeight = QJL_FontGetCharHeight(d->font);
  h.printWindow = d->printWindow;
  h.printQueue = d->printQueue;
  h.font = d->font;
  d->menu = CreateMenu(&h, initialCursor, heap);
  BmpWin_FlushMap(d->window);
  BmpWin_DrawFrame(d->window, BMPWIN_FRAME_LOAD, frameCharBase, framePalette);
  QJL_BGSysLoadScr(placement->bgFrame);
  BmpWin_FlushChar(d->window);
  return d;
}

BOOL ConfirmDialog_IsPrinted(ConfirmDialog *d) {
  ConfirmGridMenu *m = d->menu;
  // Once the queue reports that it is done, the flag is latched, so the finished window is sent a
  // single time and the queue is not run again from here.
  if (!m->printed && PrintQueue_Main(d->printQueue)) {
    m->printed = 1;
    BmpWin_FlushChar(d->window);
  }
  return m->printed != 0;
}

s32 ConfirmDialog_Update(ConfirmDialog *d) {
  ConfirmGridMenu *m = d->menu;
  s32 answer = LISTMENU_NONE;
  // Keys are ignored during the wait, and the cursor first appears when the count reaches 0.
  if (m->waitLeft) {
    if (--m->waitLeft == 0) {
      DrawCursor(m);
      BmpWin_FlushChar(d->window);
    }
  } else {
    const u32 pressed = GCTX_HIDGetPressedKeys();
    // A wins over B when both are pressed in the same update.
    if (pressed & KEY_A) {
      QJL_SndSEPlay(SE_DECIDE);
      answer = m->options[m->cursorIndex].value;
    } else if (pressed & m->cancelKeys) {
      QJL_SndSEPlay(SE_CANCEL);
      answer = LISTMENU_CANCEL;
    } else {
      for (u32 key : {(u32)KEY_UP, (u32)KEY_DOWN, (u32)KEY_LEFT, (u32)KEY_RIGHT}) {
        if (!(pressed & key)) continue;
        if (Move(m, key)) QJL_SndSEPlay(SE_MOVE);
        // Only the first pressed direction in this order is tried, even when its step was refused.
        break;
      }
    }
  }
  // Runs in each update, also during the wait, and must come before the free below.
  ConfirmDialog_IsPrinted(d);
  if (answer != LISTMENU_NONE) ConfirmDialog_Free(d);
  return answer;
}

// Releases all that the dialog created. The cursor goes before the menu, because the menu holds
// the pointer to it, and the dialog itself goes last.
void ConfirmDialog_Free(ConfirmDialog *d) {
  PrintQueue_Clear(d->printQueue);
  PrintQueue_Free(d->printQueue);
  QJL_HeapFree(d->printWindow);
  BmpWin_ClearFrame(d->window, BMPWIN_FRAME_LOAD);
  QJL_FontFree(d->font);
  ListMenuCore_FreeOptionList(d->options);
  BmpWin_Free(d->window);
  BmpCursor_Free(d->menu->cursor);
  QJL_HeapFree(d->menu);
  QJL_HeapFree(d);
}

} // namespace QZ_NS
