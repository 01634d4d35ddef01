// The trade's message window on the lower screen (printed at once or letter
// by letter, with a time icon while the partner is awaited), its list menus
// and one-button window, and the message resources they rest on.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/touch_bar.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The cancel button's rectangle {top, bottom, left, right}.
QZ_MACHDATA static u8 sButtonRect[4] = {};
// The rectangle is read in one place, VosktradeSave_IsTouchOutsideArea, which copies its four
// bytes into a touch table.
QZ_ASSET(QZ_GAME_CODE, "vosktrade_save_msg_sButtonRect", sButtonRect, "u8")

namespace {
enum : u32 {
  TRADE_MSG_ARCHIVE = 2,
  TRADE_MSG_FILE = 177,
  FONT_ARCHIVE = 23,
  WINDOW_PALETTE_MEMBER = 5,
  TEXT_CHARS = 128,
  ITEM_CHARS = 100,
  MSG_TASKS = 2,
  MSG_TASK_WORK = 4,
  LAYER_MSG = 6,
  WINDOW_PALETTE = 14,
  FRAME_PALETTE = 15,
  MENU_PALETTE = 9,
  BACK_COLOUR = 15,
  ICON_FRAMES = 16,
  STREAM_PRIORITY = 2,
  PRINT_MODE = 2,
  ITEM_COLOUR = 14819,
  // A list item showing this message number gets BACK_ITEM in its third field; the others get 0.
  BACK_ITEM_MESSAGE = 5,
  BACK_ITEM = 1,
  WINDOW_X = 1,
  WINDOW_TOP = 1,
  WINDOW_BOTTOM = 18,
  WINDOW_WIDTH = 30,
  WINDOW_HEIGHT = 4,
  MENU_X = 32,
  MENU_Y_ONE = 21,
  MENU_Y = 24,
  MENU_WIDTH = 13,
  MENU_HEIGHT = 3,
  BUTTON_X = 8,
  BUTTON_Y = 21,
  BUTTON_WIDTH = 16,
  BUTTON_HEIGHT = 3,
  ICON_TRADE = 8,
};

// Clearing the pointer makes a second call harmless. The icon is created on the message window, so
// both close functions call this before they free that window.
void FreeWaitIcon(VoskelTradeWork *w) {
  if (w->waitIcon) WaitIcon_Free(w->waitIcon), w->waitIcon = nullptr;
}
} // namespace

// The font and print queue must exist before the menu resources, which are built from them. The
// task manager doubles as the mark that set-up ran: VosktradeSave_DeleteMessageResources returns
// at once without it.
void VosktradeSave_CreateMessageResources(VoskelTradeWork *w) {
  const HeapID heap = w->heapId;
  w->wordSet = QJL_WordSetSystemCreateDefault(heap);
  w->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, TRADE_MSG_ARCHIVE, TRADE_MSG_FILE, heap);
  w->font = QJL_FontCreate(FONT_ARCHIVE, 0, FONT_STREAMED, FALSE, heap);
  w->strBuf = QJL_StrBufCreate(TEXT_CHARS, heap);
  w->strBufFmt = QJL_StrBufCreate(TEXT_CHARS, heap);
  w->msgBuf = QJL_StrBufCreate(TEXT_CHARS, heap);
  w->msgBufFmt = QJL_StrBufCreate(TEXT_CHARS, heap);
  w->printQueue = PrintQueue_CreateDefault(heap);
  QJL_TextRndUpdateColorIndexLUT(1, 2, BACK_COLOUR);
  // The print stream and the time icon are both created on this manager, so it has to outlive
  // them.
  w->msgTcbSys = QJL_TCBExMgrCreate(heap, heap, MSG_TASKS, MSG_TASK_WORK);
  w->keyCursor = KeyCursor_Create(BACK_COLOUR, TRUE, FALSE, heap);
  w->menuRes = AppTaskMenuRes_Create(LAYER_MSG, MENU_PALETTE, w->font, w->printQueue, heap);
}

// Releases users before what they use: menus and windows go before the font and print queue, and
// the task manager goes last. Each pointer is tested and then cleared, so a partly filled work
// record can be released too.
void VosktradeSave_DeleteMessageResources(VoskelTradeWork *w) {
  if (!w->msgTcbSys) return;
  if (w->keyCursor) KeyCursor_Free(w->keyCursor), w->keyCursor = nullptr;
  VosktradeSave_CloseMessageWindow(w);
  VosktradeSave_CloseTaskMenu(w);
  if (w->printStream) PrintStream_Delete(w->printStream), w->printStream = nullptr;
  if (w->taskMenuWin) AppTaskMenuWin_Free(w->taskMenuWin), w->taskMenuWin = nullptr;
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes), w->menuRes = nullptr;
  if (w->summaryWindow) BmpWin_Free(w->summaryWindow), w->summaryWindow = nullptr;
  // Taken by reference so that the null is stored in the work record and not in a copy.
  for (BmpWin *&side : w->sideWindows)
    if (side) BmpWin_Free(side), side = nullptr;
  if (w->wordSet) QJL_WordSetSystemFree(w->wordSet), w->wordSet = nullptr;
  if (w->msgData) QJL_MsgDataFree(w->msgData), w->msgData = nullptr;
  if (w->font) QJL_FontFree(w->font), w->font = nullptr;
  for (QJL_StrBuf **s : {&w->strBuf, &w->strBufFmt, &w->msgBuf, &w->msgBufFmt})
    if (*s) QJL_StrBufFree(*s), *s = nullptr;
  if (w->printQueue) PrintQueue_Clear(w->printQueue), PrintQueue_Free(w->printQueue), w->printQueue = nullptr;
  // Tasks still on the manager are freed before the manager itself.
  QJL_TCBExMgrFreeTasks(w->msgTcbSys);
  QJL_TCBExMgrFree(w->msgTcbSys);
  w->msgTcbSys = nullptr;
}

// Replaces any open message window and shows msgBuf in the new one. With immediate set the text is
// drawn straight into the bitmap; otherwise a print stream is started and the caller polls
// VosktradeSave_IsMessagePrintDone. Without a buffer or font the window still opens, but empty. If
// the window can't be created, msgWindow stays null.
void VosktradeSave_OpenMessageWindow(VoskelTradeWork *w, BOOL immediate, u32 x, u32 y, u32 width, u32 height) {
  VosktradeSave_CloseMessageWindow(w);
  // One palette row is 16 colours of two bytes, so row 14 begins at byte 14 * 32 = 448.
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, WINDOW_PALETTE_MEMBER, G2DIO_PLTT_SUB_BG, 0, WINDOW_PALETTE * 32, 32, w->heapId);
  w->msgWindow = BmpWin_CreateDynamic(LAYER_MSG, (u8)x, (u8)y, (u8)width, (u8)height, WINDOW_PALETTE, 0);
  if (!w->msgWindow) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w->msgWindow), BACK_COLOUR);
  QJL_TextRndUpdateColorIndexLUT(1, 2, BACK_COLOUR);
  if (w->msgBuf && w->font) {
    if (immediate) {
      QJL_TextRendererDrawToBitmap(BmpWin_GetBitmap(w->msgWindow), 0, 0, w->msgBuf, w->font);
    } else if (w->msgTcbSys) {
      // A stream left from an earlier message is deleted before its pointer is overwritten.
      if (w->printStream) PrintStream_Delete(w->printStream);
      w->printStream = PrintStream_Create(w->msgWindow, 0, 0, w->msgBuf, w->font, TextSpeed_GetCurrentWait(),
                                          w->msgTcbSys, STREAM_PRIORITY, w->heapId, BACK_COLOUR);
      // The print control starts afresh with each stream, since it carries state from one poll to
      // the next.
      AppPrintsysCommon_Init(&w->printCtl, PRINT_MODE);
    }
  }
  BmpWin_DrawFrameEndOfHeap(w->msgWindow, BMPWIN_FRAME_LOAD, w->frameCharArea, FRAME_PALETTE);
  BmpWin_FlushChar(w->msgWindow);
  BmpWin_FlushMap(w->msgWindow);
  QJL_BGSysQueueScrLoad(LAYER_MSG);
}

// Zero puts the window at row 1, any other value at row 18. At column 1 and 30 wide it covers
// columns 1 to 30 of 32, leaving one tile free on either side for the frame.
void VosktradeSave_OpenMessageWindowAtPos(VoskelTradeWork *w, BOOL immediate, u32 bottom) {
  VosktradeSave_OpenMessageWindow(w, immediate, WINDOW_X, bottom ? WINDOW_BOTTOM : WINDOW_TOP, WINDOW_WIDTH,
                                  WINDOW_HEIGHT);
}

void VosktradeSave_OpenMessageWindowTop(VoskelTradeWork *w) { VosktradeSave_OpenMessageWindowAtPos(w, FALSE, 0); }

// Frees the window without wiping its tiles from the layer; VosktradeSave_CloseMessageWindowClear
// does that as well.
void VosktradeSave_CloseMessageWindow(VoskelTradeWork *w) {
  FreeWaitIcon(w);
  if (w->msgWindow) BmpWin_Free(w->msgWindow), w->msgWindow = nullptr;
}

// Text and frame are cleared while the window still exists, because both clearing calls work from
// it. With no window open only the icon is freed and the layer is left alone.
void VosktradeSave_CloseMessageWindowClear(VoskelTradeWork *w) {
  FreeWaitIcon(w);
  if (!w->msgWindow) return;
  BmpWin_ClearScreen(w->msgWindow);
  QJL_BGSysQueueScrLoad(LAYER_MSG);
  BmpWin_ClearFrame(w->msgWindow, BMPWIN_FRAME_QUEUE);
  BmpWin_Free(w->msgWindow);
  w->msgWindow = nullptr;
}

// Needs an open message window, so call it after opening one; otherwise it only removes the old
// icon.
void VosktradeSave_ShowTimeIcon(VoskelTradeWork *w) {
  FreeWaitIcon(w);
  if (w->msgTcbSys && w->msgWindow)
    w->waitIcon = WaitIcon_CreateTCBEx(w->msgTcbSys, w->msgWindow, BACK_COLOUR, ICON_FRAMES, w->heapId);
}

// Meant to be polled. It returns TRUE at once if nothing is streaming, as after an immediate
// print. Otherwise it steps the cursor and print control, and the call that sees the end deletes
// the stream and returns TRUE.
BOOL VosktradeSave_IsMessagePrintDone(VoskelTradeWork *w) {
  if (!w->printStream) return TRUE;
  if (w->msgWindow && w->keyCursor) KeyCursor_Update(w->keyCursor, w->printStream, w->msgWindow);
  if (!AppPrintsysCommon_Update(&w->printCtl, w->printStream)) return FALSE;
  PrintStream_Delete(w->printStream);
  w->printStream = nullptr;
  return TRUE;
}

// Builds a temporary label for each message and creates the menu from them, replacing any open
// menu. A count of 5 is cut to 3, so the last two messages are ignored. Without menu resources no
// menu opens, but the labels are still freed.
void VosktradeSave_OpenTaskMenuAt(VoskelTradeWork *w, const u32 *messages, u32 count, u32 x, u32 y) {
  VosktradeSave_CloseTaskMenu(w);
  if (count > 3) count = 3;  // the work record holds three items
  for (u32 i = 0; i < count; i++) {
    QJL_StrBuf *label = QJL_StrBufCreate(ITEM_CHARS, w->heapId);
    if (w->msgData) QJL_MsgDataLoadStrbuf(w->msgData, messages[i], label);
    w->menuItems[i] = {label, (u16)ITEM_COLOUR, messages[i] == BACK_ITEM_MESSAGE ? (s32)BACK_ITEM : 0};
  }
  const AppTaskMenuInit init = {w->heapId, (u8)count, w->menuItems, 1, (u8)x, (u8)y, MENU_WIDTH, MENU_HEIGHT};
  w->taskMenu = w->menuRes ? AppTaskMenu_Create(&init, w->menuRes) : nullptr;
  // The labels live only until here, so the menu can't rely on these buffers after its creation.
  for (u32 i = 0; i < count; i++) QJL_StrBufFree(w->menuItems[i].label), w->menuItems[i].label = nullptr;
}

// A single item goes to row 21, one item height of 3 above the row 24 used for other counts.
void VosktradeSave_OpenTaskMenu(VoskelTradeWork *w, const u32 *messages, u32 count) {
  VosktradeSave_OpenTaskMenuAt(w, messages, count, MENU_X, count == 1 ? MENU_Y_ONE : MENU_Y);
}

// Blending is reset only if a menu was really open, so an extra call leaves the display registers
// alone.
void VosktradeSave_CloseTaskMenu(VoskelTradeWork *w) {
  if (!w->taskMenu) return;
  G2_BlendNone();
  AppTaskMenu_Free(w->taskMenu);
  w->taskMenu = nullptr;
}

// Borrows menuItems[0], the slot the list menu also fills, and clears its label afterwards. The
// scroll bar and trade icon are hidden while the button is up; VosktradeSave_CloseTaskMenuWindow
// brings them back on request.
void VosktradeSave_OpenTaskMenuWindow(VoskelTradeWork *w, u32 message) {
  QJL_StrBuf *label = QJL_StrBufCreate(ITEM_CHARS, w->heapId);
  if (w->msgData) QJL_MsgDataLoadStrbuf(w->msgData, message, label);
  w->menuItems[0] = {label, (u16)ITEM_COLOUR, 0};
  if (w->taskMenuWin) AppTaskMenuWin_Free(w->taskMenuWin);
  w->taskMenuWin = w->menuRes ? AppTaskMenuWin_CreateEx(w->menuRes, &w->menuItems[0], BUTTON_X, BUTTON_Y,
                                                        BUTTON_WIDTH, BUTTON_HEIGHT, FALSE, TRUE, w->heapId)
                              : nullptr;
  QJL_StrBufFree(label);
  w->menuItems[0].label = nullptr;
  if (w->scrollBarActor) ClActor_SetVisible(w->scrollBarActor, FALSE);
  if (w->touchBar) TouchBar_SetIconVisible(w->touchBar, ICON_TRADE, FALSE);
}

void VosktradeSave_CloseTaskMenuWindow(VoskelTradeWork *w, BOOL showScrollBar, BOOL restoreDoneIcon) {
  // Waiting prints are dropped before the window is freed below, as they may be aimed at its
  // bitmap.
  if (w->printQueue && !PrintQueue_IsEmpty(w->printQueue)) PrintQueue_Clear(w->printQueue);
  if (showScrollBar && w->scrollBarActor) ClActor_SetVisible(w->scrollBarActor, TRUE);
  // The icon returns only if there is an offer at this moment, not simply because it was visible
  // before.
  if (restoreDoneIcon && w->touchBar) TouchBar_SetIconVisible(w->touchBar, ICON_TRADE, VosktradeNego_HasOffer(w));
  if (w->taskMenuWin) {
    AppTaskMenuWin_Free(w->taskMenuWin);
    w->taskMenuWin = nullptr;
    QJL_BGSysQueueScrLoad(LAYER_MSG);
  }
}

// Returns TRUE when a new touch lands in rectangle 0, which is sButtonRect. The 0xFF stands where
// a second rectangle would begin and ends the list.
BOOL VosktradeSave_IsTouchOutsideArea(void) {
  const u8 table[8] = {sButtonRect[0], sButtonRect[1], sButtonRect[2], sButtonRect[3], 0xFF, 0, 0, 0};
  return QJL_HIDGetTouchPressedRect(table) == 0;
}

} // namespace QZ_NS
