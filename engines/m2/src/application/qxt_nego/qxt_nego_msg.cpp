// The negotiation's texts and touch buttons: the message window, the label
// slots, the title, friend rows, partner windows, the single buttons and the
// two-item menus. Each window keeps the message id and words it shows; the
// letters come from message file 45 of the ROM.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "gx/gx_g2.h"
#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmn.h"
#include "m2/bmpwin.h"
#include "m2/country.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/qms_draw.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"
#include "m2/key.h"
#include "m2/player_info.h"
#include "m2/qxt_nego.h"

namespace QZ_NS {

// Touch rectangles (top, bottom, left, right; 0xFF ends).
QZ_MACHDATA u8 sQxtNegoMessageMainRects[12];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_msg_sQxtNegoMessageMainRects", sQxtNegoMessageMainRects, "u8")
QZ_MACHDATA u8 sQxtNegoMessageSearchRects[36];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_msg_sQxtNegoMessageSearchRects", sQxtNegoMessageSearchRects, "u8")
QZ_MACHDATA u8 sQxtNegoMessageCancelRect[8];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_msg_sQxtNegoMessageCancelRect", sQxtNegoMessageCancelRect, "u8")
// Message ids of the criteria values.
QZ_MACHDATA u16 sQxtNegoMessageLevels[4];
// Both tables are indexed by remainder, 4 levels and 5 kinds. QxtNego_PressArrow wraps its values
// with the same 4 and 5, so a change in size has to be made in all three places.
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_msg_sQxtNegoMessageLevels", sQxtNegoMessageLevels, "u16")
QZ_MACHDATA u16 sQxtNegoMessageKinds[5];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_msg_sQxtNegoMessageKinds", sQxtNegoMessageKinds, "u16")

namespace {

// SLOT_ values index msg->windows and MSG_ values are ids in the message file. The labels take the
// slots below SLOT_TITLE. The friend rows run from 13 to 18, so a seventh row would land on
// SLOT_LOCATION.
enum : u32 {
  SLOT_TITLE = 12,
  SLOT_ROWS = 13,
  SLOT_LOCATION = 19,
  SLOT_GREETING = 20,
  SLOT_COUNT_LABEL = 21,
  SLOT_COUNT = 22,
  SLOT_HEADING = 23,
  SLOT_NAME = 24,
  MSG_ROW = 28,
  MSG_TITLE_FRIENDS = 30,
  MSG_LOCATION = 34,
  MSG_COUNT = 36,
  MSG_NAME = 37,
  MSG_COUNT_LABEL = 40,
  MSG_PARTNER_HEADING = 41,
  MSG_PARTNER_SHORT = 17,
  MSG_CANCEL = 15,
  MSG_YES = 25,
  MSG_NO = 26,
  MSG_CONFIRM_YES = 27,
  MSG_CONFIRM_NO = 33,
  FLASH_FRAMES = 8,
  CHAR_PIXELS = 8,  // one text unit as wide as a tile when no font measures it
  ROW_TILES = 6,
};

// The packed colours hold the letter times 1024, the shadow times 32 and the background: 14 * 1024
// + 15 * 32 + 3 = 14819 for BUTTON_COLOUR. By the same sum GREETING_COLOUR is letter 15, shadow 2,
// background 0.
enum : u32 {
  FONT_ARCHIVE = 23,
  FONT_PALETTE = 5,
  TEXT_PALETTE = 11,
  LABEL_PALETTE = 11,
  HEADING_PALETTE = 4,
  FRAME_PALETTE = 12,
  MENU_LAYER = 5,
  MENU_PALETTE = 9,
  STRING_CHARS = 240,
  WORDS = 6,
  WORD_CHARS = 64,
  BUTTON_COLOUR = 14819,  // letter 14, shadow 15, background 3
  MENU_COLOUR = 14816,    // letter 14, shadow 15, background 0
  GREETING_COLOUR = 15424,
};

u16 Colour(u32 l, u32 s, u32 b) { return QJL_TextRndPackColour(l, s, b); }

// Prepares a slot without drawing it; Draw follows. A window already at the same place and size
// keeps its bitmap, so reprinting a row or title needs no new allocation. The words are zeroed,
// which Word relies on for its terminator, while w.palette is left alone so that Draw can still
// compare it.
void Put(QxtNegoWindow &w, u32 message, u8 layer, u8 x, u8 y, u8 width, u8 height) {
  BmpWin *keep = w.bmp;
  const bool same = keep && w.layer == layer && w.x == x && w.y == y && w.width == width && w.height == height;
  // The old rectangle is wiped while the handle is still valid, because the fields below are about
  // to forget where it was.
  if (keep && !same) BmpWin_ClearScreen(keep), BmpWin_Free(keep), keep = nullptr;
  w.used = TRUE;
  w.message = message;
  w.layer = layer, w.x = x, w.y = y, w.width = width, w.height = height;
  std::memset(w.words, 0, sizeof w.words);
  w.bmp = keep;
}

// Zeroing the whole record also drops `used`, which is what makes a slot free for
// QxtNegoMessage_AddLabel. The layer is not queued here; a caller such as
// QxtNegoMessage_ClearLocation does that afterwards.
void Clear(QxtNegoWindow &w) {
  if (w.bmp) BmpWin_ClearScreen(w.bmp), BmpWin_Free(w.bmp);
  std::memset(&w, 0, sizeof w);
}

// The check lets callers queue a layer whose screen was not set up; nothing happens then.
void QueueLayer(u32 layer) {
  if (QJL_BGSysIsScrHeapExists(layer)) QJL_BGSysQueueScrLoad(layer);
}

// The window's text drawn whole: the message with its words, over `fill`.
void Draw(QxtNegoMessage *msg, QxtNegoWindow &w, u8 palette, u16 colour, s32 tx, s32 ty, u8 fill,
          QJL_StrBuf *text = nullptr) {
  // On a missing layer the slot still keeps its message and words, though nothing is drawn.
  if (!w.used || !QJL_BGSysIsScrHeapExists(w.layer)) return;
  // The palette is handed over when the window is created, so a different one means building the
  // window again.
  if (w.bmp && w.palette != palette) BmpWin_Free(w.bmp), w.bmp = nullptr;
  if (!w.bmp) w.bmp = BmpWin_CreateDynamic(w.layer, w.x, w.y, w.width, w.height, palette, FALSE);
  w.palette = palette;
  if (!w.bmp) return;
  // The fill comes before the text, so that shorter new text leaves no letters of the old one
  // behind it.
  QJL_BitmapFill(BmpWin_GetBitmap(w.bmp), fill);
  if (msg->msgData && msg->strLong && msg->strFormat && msg->font && msg->wordSet) {
    // This overwrites strLong even when the caller passes its own text. Callers that pass
    // strFormat are unaffected, and QxtNegoMessage_Print, which passes strLong, gets the same
    // message loaded a second time.
    QJL_MsgDataLoadStrbuf(msg->msgData, w.message, msg->strLong);
    // Without a text from the caller, the window's stored words are put into the message. A
    // caller's text is drawn as it stands, so its words must have been expanded beforehand.
    if (!text) {
      for (u32 n = 0; n < WORDS; n++)
        if (w.words[n][0]) {
          // Stored words end in 0 but the word set reads up to 0xFFFF, so the copy has one unit to
          // spare for the new end mark. A three-letter word gets len 3 and its mark in word[3]; a
          // word filling 16 units would get it in word[16].
          u16 word[17];
          std::memcpy(word, w.words[n], sizeof w.words[n]);
          u32 len = 0;
          while (len < 16 && word[len]) len++;
          word[len] = 0xFFFF;
          QJL_WordSetLoadStr(msg->wordSet, n, word);
        }
      QJL_WordSetFormatStrbuf(msg->wordSet, msg->strFormat, msg->strLong);
      text = msg->strFormat;
    }
    QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w.bmp), tx, ty, text, msg->font, colour);
  }
  BmpWin_FlushChar(w.bmp);
  BmpWin_FlushMap(w.bmp);
}

// The colour is read from msg->letterColour at the moment of drawing and is not kept per label. A
// label redrawn later takes whatever colour is set by then.
void DrawLabel(QxtNegoMessage *msg, u32 slot) {
  if (slot < QXTNEGO_LABELS) Draw(msg, msg->windows[slot], LABEL_PALETTE, Colour(msg->letterColour, 2, 0), 2, 2, 0);
}

// The caller owns the returned buffer and frees it. Without message data it is a new one-character
// buffer, so the callers need no separate path for that case.
QJL_StrBuf *Text(QxtNegoMessage *msg, u32 id) {
  return msg->msgData ? QJL_MsgDataLoadStrbufNew(msg->msgData, id) : QJL_StrBufCreate(1, msg->heapId);
}

// The drawn single button over `b`'s message.
void DrawButton(QxtNegoMessage *msg, QxtNegoButton *b, u8 x, u8 y, u8 width) {
  // Without menu resources the button has neither text nor window, but its flash counter and
  // active flag go on working, so the states waiting on them still advance.
  if (!msg->menuRes) return;
  b->text = Text(msg, b->message);
  const AppTaskMenuItem item = {b->text, (u16)BUTTON_COLOUR, 0};
  b->win = AppTaskMenuWin_Create(msg->menuRes, &item, x, y, width, msg->heapId);
  // A new window counts as drawn inactive. If b->active is already set, the next SyncButton sees
  // the difference and switches it.
  b->drawnActive = FALSE;
  if (b->win) AppTaskMenuWin_FlushMap(b->win);
}

// Runs from QxtNegoMessage_Update. Other code just writes b->active, and the window is told about
// it here when the value differs from the one last drawn.
void SyncButton(QxtNegoButton *b) {
  if (!b || !b->win) return;
  if (b->drawnActive != b->active) AppTaskMenuWin_SetActive(b->win, b->active), b->drawnActive = b->active;
  AppTaskMenuWin_Update(b->win);
}

// Releases what is on screen but not the button record, because whoever created the button may
// still hold the pointer. The cleared pointers make a second call harmless.
void FreeButtonUi(QxtNegoButton *b) {
  if (b->win) AppTaskMenuWin_ClearScreen(b->win), AppTaskMenuWin_Free(b->win), b->win = nullptr;
  if (b->text) QJL_StrBufFree(b->text), b->text = nullptr;
}

// Copies up to 15 units and stops early at 0 or 0xFFFF. No end mark is written: the zeros left by
// Put serve as one, so Put has to come first.
void Word(QxtNegoWindow &w, u32 n, const u16 *text, u32 length) {
  for (u32 i = 0; i < length && i < 15 && text[i] != 0xFFFF && text[i]; i++) w.words[n][i] = text[i];
}

// Writes the digits from the last place backwards and pads with zeros: 47 in 5 digits becomes
// 00047. Higher digits that do not fit are dropped, so 123456 in 5 digits becomes 23456.
void NumberWord(QxtNegoWindow &w, u32 n, u32 value, u32 digits) {
  for (u32 i = 0; i < digits && i < 15; i++) {
    w.words[n][digits - 1 - i] = (u16)('0' + value % 10);
    value /= 10;
  }
}

// One set of touch buttons exists at a time, so the old one is deleted before a new one is made. A
// null table just switches touch off, which is how QxtNegoMessage_HideMenu and QxtNegoMessage_Free
// use it.
void UseButtons(QxtNegoMessage *msg, const u8 *table, void (*dispatcher)(u32, u32, void *), void *work) {
  if (msg->buttons) QJL_BMN_Delete(msg->buttons), msg->buttons = nullptr;
  msg->buttonTable = table;
  if (table && dispatcher) msg->buttons = QJL_BMN_Create(table, dispatcher, work, msg->heapId);
}

// Builds a menu that the caller frees with QxtNegoMessage_FreeMenu. Without menu resources it has
// no ui but still takes keys, since QxtNegoMessage_UpdateMenu needs the ui just for showing the
// cursor.
QxtNegoMenu *Menu(QxtNegoMessage *msg, u32 first, u32 second, u32 pos) {
  QxtNegoMenu *m = (QxtNegoMenu *)QJL_HeapAlloc(msg->heapId, sizeof(QxtNegoMenu), TRUE);
  std::memset(m, 0, sizeof *m);
  m->first = first, m->second = second, m->pos = pos;
  // Item 0 is a real answer, so the zero from the memset cannot stand for undecided.
  m->decided = -1;
  if (msg->menuRes) {
    AppTaskMenuItem items[2];
    for (u32 i = 0; i < 2; i++) {
      m->texts[i] = Text(msg, i ? second : first);
      items[i] = {m->texts[i], (u16)MENU_COLOUR, (s32)i};
    }
    const AppTaskMenuInit init = {msg->heapId, 2, items, 1, 32, (u8)(pos == 1 ? 24 : 14), 13, 3};
    m->ui = AppTaskMenu_Create(&init, msg->menuRes);
  }
  return m;
}

u32 TextLength(const u16 *text, u32 max) {
  u32 n = 0;
  while (n < max && text[n] && text[n] != 0xFFFF) n++;
  return n;
}

} // namespace

// Gives half the button's width in 8-pixel tiles: half the text plus two tiles of margin. A
// 50-pixel text gives 82 / 16 = 5. Callers subtract the result from column 16, so the text has to
// stay below 240 pixels for the column not to go negative.
s32 QxtNegoMessage_ButtonWidth(u32 pixels) { return (s32)((pixels + 32) / 16); }

// The background layers must be set up before this call: the menu resources and frame tiles are
// loaded just for layers that exist, and their pointers stay null otherwise. QxtNegoProc_Init
// therefore creates the display first.
QxtNegoMessage *QxtNegoMessage_Create(u16 heapId, u32 fileId) {
  QxtNegoMessage *m = (QxtNegoMessage *)QJL_HeapAlloc(heapId, sizeof(QxtNegoMessage), TRUE);
  std::memset(m, 0, sizeof *m);
  m->heapId = heapId;
  m->fileId = fileId;
  m->letterColour = 1;
  // The windows drawn later depend on this allocator, so it is started here and released at the
  // end of QxtNegoMessage_Free, after the windows.
  BmpWin_InitAllocator(heapId);
  QJL_TextRndSetColour(QJL_TextRndGetShared(), Colour(1, 2, 15));
  m->printQueue = PrintQueue_CreateDefault(heapId);
  m->strShort = QJL_StrBufCreate(STRING_CHARS, heapId);
  m->strLong = QJL_StrBufCreate(STRING_CHARS, heapId);
  m->strFormat = QJL_StrBufCreate(STRING_CHARS, heapId);
  m->font = QJL_FontCreate(FONT_ARCHIVE, 0, 0, FALSE, heapId);
  m->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, fileId, heapId);
  m->wordSet = QJL_WordSetSystemCreate(WORDS, WORD_CHARS, heapId);
  // The font and print queue are passed in here, so both have to be created above this line.
  if (QJL_BGSysIsScrHeapExists(MENU_LAYER)) m->menuRes = AppTaskMenuRes_Create(MENU_LAYER, MENU_PALETTE, m->font, m->printQueue, heapId);
  if (QJL_BGSysIsScrHeapExists(6)) m->frameCharsTouch = LoadCursorImageEndOfHeap(6, FRAME_PALETTE, 0, heapId);
  if (QJL_BGSysIsScrHeapExists(1)) m->frameCharsTop = LoadCursorImageEndOfHeap(1, FRAME_PALETTE, 0, heapId);
  if (QJL_ArcSysGetDataLength(FONT_ARCHIVE, FONT_PALETTE)) {
    // A palette is 16 colours of two bytes, hence 32 bytes at offset 11 * 32 = 352. Main and sub
    // screen both get it because texts are drawn on either one.
    QJL_BGSysLoadVCLRDefault(FONT_ARCHIVE, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, TEXT_PALETTE * 32, 32, heapId);
    QJL_BGSysLoadVCLRDefault(FONT_ARCHIVE, FONT_PALETTE, G2DIO_PLTT_SUB_BG, TEXT_PALETTE * 32, 32, heapId);
  }
  return m;
}

// Takes things down roughly in reverse of their creation: touch buttons, button windows and text
// windows first, then the resources they were made from, and the window allocator last. Null is
// accepted.
void QxtNegoMessage_Free(QxtNegoMessage *msg) {
  if (!msg) return;
  UseButtons(msg, nullptr, nullptr, nullptr);
  QxtNegoMessage_FreeCancelButton(msg);
  // The button record belongs to the code that created it. It loses its window and its owner here,
  // so a later QxtNegoMessage_FreeButton releases the record without reaching into this freed
  // object.
  if (msg->button) msg->button->owner = nullptr, FreeButtonUi(msg->button), msg->button = nullptr;
  QxtNegoMessage_FreeQMSDraw(msg);
  Clear(msg->mainWindow);
  for (QxtNegoWindow &w : msg->windows) Clear(w);
  if (msg->frameCharsTop) FreeCursorImageEndOfHeap(1, msg->frameCharsTop);
  if (msg->frameCharsTouch) FreeCursorImageEndOfHeap(6, msg->frameCharsTouch);
  if (msg->menuRes) AppTaskMenuRes_Free(msg->menuRes);
  if (msg->wordSet) QJL_WordSetSystemFree(msg->wordSet);
  if (msg->msgData) QJL_MsgDataFree(msg->msgData);
  if (msg->font) QJL_FontFree(msg->font);
  for (QJL_StrBuf *b : {msg->strShort, msg->strLong, msg->strFormat})
    if (b) QJL_StrBufFree(b);
  if (msg->printQueue) PrintQueue_Free(msg->printQueue);
  BmpWin_FreeAllocator();
  QJL_HeapFree(msg);
}

// Expected once a frame, as QxtNegoProc_Main does. It drives the print queue, the sentence drawer
// and the look of both single buttons, and counts down the cancel button's flash but not that of
// msg->button.
void QxtNegoMessage_Update(QxtNegoMessage *msg) {
  // The renderer is shared, so the colour is set again before the queue runs, whatever was drawn
  // in between.
  QJL_TextRndSetColour(QJL_TextRndGetShared(), Colour(1, 2, 15));
  if (msg->printQueue) PrintQueue_Main(msg->printQueue);
  if (msg->cancelButton && msg->cancelButton->flash > 0) msg->cancelButton->flash--;
  SyncButton(msg->cancelButton);
  SyncButton(msg->button);
  if (msg->qmsDraw) QMSDraw_Main(msg->qmsDraw);
}

namespace {
// Prints the message as it is in the file: passing `into` as the text makes Draw skip the stored
// words. The colour's background 15 matches the fill 15, so the letters do not stand in boxes of
// another colour.
void DrawMain(QxtNegoMessage *msg, QJL_StrBuf *into) {
  QxtNegoWindow &w = msg->mainWindow;
  if (msg->msgData && into) QJL_MsgDataLoadStrbuf(msg->msgData, w.message, into);
  Draw(msg, w, TEXT_PALETTE, Colour(1, 2, 15), 0, 0, 15, into);
  if (w.bmp && msg->frameCharsTop) BmpWin_DrawFrameEndOfHeap(w.bmp, BMPWIN_FRAME_NONE, msg->frameCharsTop, FRAME_PALETTE);
  QueueLayer(1);
}
} // namespace

// The window covers columns 1 to 30 and rows 19 to 22, which leaves one tile on each side of a 32
// by 24 screen for the frame.
void QxtNegoMessage_Print(QxtNegoMessage *msg, u32 id) {
  // The window keeps the size of the call that made it until it is cleared.
  if (!msg->mainWindow.used) Put(msg->mainWindow, id, 1, 1, 19, 30, 4);
  msg->mainWindow.message = id;
  DrawMain(msg, msg->strLong);
}

// Makes a two-row window at rows 21 and 22 if none is open. After QxtNegoMessage_Print the
// four-row window stays in use, so QxtNegoMessage_ClearWindow has to come first when the small one
// is wanted.
void QxtNegoMessage_PrintShort(QxtNegoMessage *msg, u32 id) {
  if (!msg->mainWindow.used) Put(msg->mainWindow, id, 1, 1, 21, 30, 2);
  msg->mainWindow.message = id;
  DrawMain(msg, msg->strShort);
}

// The frame lies outside the window's own rectangle and needs the bitmap handle, so it is wiped
// before Clear frees the window. The next print then chooses the size afresh.
void QxtNegoMessage_ClearWindow(QxtNegoMessage *msg) {
  if (msg->mainWindow.bmp) BmpWin_ClearFrame(msg->mainWindow.bmp, BMPWIN_FRAME_NONE);
  Clear(msg->mainWindow);
  QueueLayer(1);
}

// Texts are drawn whole.
BOOL QxtNegoMessage_IsDone(QxtNegoMessage *) { return TRUE; }

// Slot 0 when all twelve are taken: nothing new is drawn.
u32 QxtNegoMessage_AddLabel(QxtNegoMessage *msg, u32 id, u32 x, u32 y, u32 width, u32 layer) {
  // Takes the first slot not marked used. After QxtNegoMessage_FreeLabels the slots are therefore
  // handed out in the order of the calls, starting at 0.
  for (u32 s = 0; s < QXTNEGO_LABELS; s++) {
    if (msg->windows[s].used) continue;
    Put(msg->windows[s], id, (u8)layer, (u8)x, (u8)y, (u8)width, 2);
    DrawLabel(msg, s);
    return s;
  }
  return 0;
}

u32 QxtNegoMessage_AddMenuLabel(QxtNegoMessage *msg, u32 id, u32 x, u32 y) {
  return QxtNegoMessage_AddLabel(msg, id, x, y, 20, 6);
}

// Changes the text in place and keeps position and size. A slot that is out of range or unused is
// ignored, so calling this after the labels were freed does nothing.
void QxtNegoMessage_SetLabel(QxtNegoMessage *msg, u32 id, u32 slot) {
  if (slot < QXTNEGO_LABELS && msg->windows[slot].used) {
    msg->windows[slot].message = id;
    DrawLabel(msg, slot);
    QueueLayer(msg->windows[slot].layer);
  }
}

// Blanks the labels but leaves their slots used, with bitmap and position kept, so
// QxtNegoMessage_SetLabel can fill them again. New labels do not get these slots until
// QxtNegoMessage_FreeLabels has run.
void QxtNegoMessage_ClearLabels(QxtNegoMessage *msg) {
  for (u32 s = 0; s < QXTNEGO_LABELS; s++) {
    QxtNegoWindow &w = msg->windows[s];
    w.message = 0;
    if (w.bmp) BmpWin_ClearFrame(w.bmp, BMPWIN_FRAME_NONE), BmpWin_ClearScreen(w.bmp), QueueLayer(w.layer);
  }
}

// Empties the label slots and leaves title, rows and partner windows alone. The letter colour
// returns to 1 because QxtNegoMessage_ShowFriendList leaves it at 15.
void QxtNegoMessage_FreeLabels(QxtNegoMessage *msg) {
  for (u32 s = 0; s < QXTNEGO_LABELS; s++) Clear(msg->windows[s]);
  msg->letterColour = 1;
}

// Labels and touch areas are replaced together. The dispatcher receives the index of the touched
// area, and with QxtNego_OnButton the caller must also set w->buttonHandler to the handler for
// this menu.
void QxtNegoMessage_ShowMainMenu(QxtNegoMessage *msg, void (*dispatcher)(u32, u32, void *), void *work) {
  QxtNegoMessage_FreeLabels(msg);
  QxtNegoMessage_AddLabel(msg, 0, 8, 7, 16, 6);
  QxtNegoMessage_AddLabel(msg, 1, 8, 13, 16, 6);
  QueueLayer(6);
  UseButtons(msg, sQxtNegoMessageMainRects, dispatcher, work);
}

void QxtNegoMessage_ShowSearchMenu(QxtNegoMessage *msg, void (*dispatcher)(u32, u32, void *), void *work, s32 level,
                                   s32 myKind, s32 wantKind) {
  QxtNegoMessage_FreeLabels(msg);
  // The four captions are drawn in colour 15 and the three values below in colour 1. The colour
  // has to be back at 1 before the values, and stay there, since changing a value redraws it in
  // the current colour.
  msg->letterColour = 15;
  QxtNegoMessage_AddMenuLabel(msg, 2, 0, 0);
  QxtNegoMessage_AddMenuLabel(msg, 3, 3, 6);
  QxtNegoMessage_AddMenuLabel(msg, 23, 1, 11);
  QxtNegoMessage_AddMenuLabel(msg, 24, 1, 16);
  msg->letterColour = 1;
  // The slots of the value labels are kept so that the setters below can redraw just those. The
  // unsigned remainder keeps the index inside the table even for a negative value: -1 becomes
  // 4294967295, and % 4 gives 3.
  msg->levelLabel = QxtNegoMessage_AddMenuLabel(msg, sQxtNegoMessageLevels[(u32)level % 4], 13, 6);
  msg->myKindLabel = QxtNegoMessage_AddMenuLabel(msg, sQxtNegoMessageKinds[(u32)myKind % 5], 16, 11);
  msg->wantKindLabel = QxtNegoMessage_AddMenuLabel(msg, sQxtNegoMessageKinds[(u32)wantKind % 5], 16, 16);
  QueueLayer(6);
  UseButtons(msg, sQxtNegoMessageSearchRects, dispatcher, work);
}

// Works on the slot stored by QxtNegoMessage_ShowSearchMenu, so that menu must be showing. The
// kind setters follow the same pattern.
void QxtNegoMessage_SetLevel(QxtNegoMessage *msg, s32 level) {
  QxtNegoMessage_SetLabel(msg, sQxtNegoMessageLevels[(u32)level % 4], msg->levelLabel);
}
void QxtNegoMessage_SetMyKind(QxtNegoMessage *msg, s32 kind) {
  QxtNegoMessage_SetLabel(msg, sQxtNegoMessageKinds[(u32)kind % 5], msg->myKindLabel);
}
void QxtNegoMessage_SetWantKind(QxtNegoMessage *msg, s32 kind) {
  QxtNegoMessage_SetLabel(msg, sQxtNegoMessageKinds[(u32)kind % 5], msg->wantKindLabel);
}

// Stops the touch input and nothing else; the labels stay on the screen.
void QxtNegoMessage_HideMenu(QxtNegoMessage *msg) { UseButtons(msg, nullptr, nullptr, nullptr); }

// Touches reach the dispatcher through this call, so a state that does not make it ignores the
// menu's touch areas.
void QxtNegoMessage_UpdateButtons(QxtNegoMessage *msg) {
  if (msg->buttons) QJL_BMN_Main(msg->buttons);
}

// ---------------------------------------------------------------- buttons and menus

QxtNegoButton *QxtNegoMessage_CreateButton(QxtNegoMessage *msg, u32 id) {
  QxtNegoButton *b = (QxtNegoButton *)QJL_HeapAlloc(msg->heapId, sizeof(QxtNegoButton), TRUE);
  std::memset(b, 0, sizeof *b);
  b->message = id;
  // This copy is just for measuring; DrawButton loads its own, which lives as long as the button.
  QJL_StrBuf *text = Text(msg, id);
  const u32 pixels = msg->font ? QJL_FontGetBlockWidth(text, msg->font, 0) : 0;
  QJL_StrBufFree(text);
  // Twice the half width, centred on column 16: a 50-pixel text gives half width 5, width 10 and
  // column 11, so the button covers columns 11 to 20. With no font the width is 4 and the column
  // 14.
  b->width = 2 * QxtNegoMessage_ButtonWidth(pixels);
  b->column = 16 - QxtNegoMessage_ButtonWidth(pixels);
  // An earlier button leaves the screen and loses its owner, but its record stays valid until its
  // holder frees it.
  if (msg->button) msg->button->owner = nullptr, FreeButtonUi(msg->button);
  DrawButton(msg, b, (u8)b->column, 21, (u8)b->width);
  b->owner = msg;
  msg->button = b;
  return b;
}

// The owner's pointer is cleared if it still names this button, so QxtNegoMessage_Update does not
// touch freed memory. Null is accepted.
void QxtNegoMessage_FreeButton(QxtNegoButton *button) {
  if (!button) return;
  if (button->owner && button->owner->button == button) button->owner->button = nullptr;
  FreeButtonUi(button);
  QJL_HeapFree(button);
}

void QxtNegoMessage_FlashButton(QxtNegoButton *button) {
  if (button) button->flash = FLASH_FRAMES;
}

// Asking also counts: each call takes one frame off the flash, so a waiting state should call it
// once a frame. A null button counts as done.
BOOL QxtNegoMessage_IsButtonFlashDone(QxtNegoButton *button) {
  if (!button) return TRUE;
  if (button->flash > 0) button->flash--;
  return button->flash == 0;
}

// Uses a fixed place, columns 10 to 21, centred like the measured buttons. It replaces the touch
// areas of the menu shown before, and the dispatcher is called directly with index, event and
// work.
void QxtNegoMessage_CreateCancelButton(QxtNegoMessage *msg, void (*dispatcher)(u32, u32, void *), void *work) {
  QxtNegoMessage_FreeCancelButton(msg);
  QxtNegoButton *b = (QxtNegoButton *)QJL_HeapAlloc(msg->heapId, sizeof(QxtNegoButton), TRUE);
  std::memset(b, 0, sizeof *b);
  b->message = MSG_CANCEL;
  b->column = 10, b->width = 12;
  // The button starts highlighted just when keys are in use.
  b->active = !GCTX_HIDIsUsingTouch();
  DrawButton(msg, b, 10, 21, 12);
  msg->cancelButton = b;
  UseButtons(msg, sQxtNegoMessageCancelRect, dispatcher, work);
}

void QxtNegoMessage_PressCancelButton(QxtNegoMessage *msg) {
  if (msg->cancelButton) msg->cancelButton->flash = FLASH_FRAMES;
}

// The flash is counted in QxtNegoMessage_Update, so this may be asked more than once a frame. When
// the flash is over the button is freed here, and later calls return TRUE because there is no
// button left.
BOOL QxtNegoMessage_IsCancelPressDone(QxtNegoMessage *msg) {
  if (msg->cancelButton && msg->cancelButton->flash > 0) return FALSE;
  QxtNegoMessage_FreeCancelButton(msg);
  return TRUE;
}

// Removes the drawn button but not its touch area, which lasts until UseButtons runs again, for
// instance through QxtNegoMessage_HideMenu.
void QxtNegoMessage_FreeCancelButton(QxtNegoMessage *msg) {
  if (!msg->cancelButton) return;
  FreeButtonUi(msg->cancelButton);
  QJL_HeapFree(msg->cancelButton), msg->cancelButton = nullptr;
  QueueLayer(MENU_LAYER);
}

QxtNegoMenu *QxtNegoMessage_CreateYesNo(QxtNegoMessage *msg, u32 pos) { return Menu(msg, MSG_YES, MSG_NO, pos); }

QxtNegoMenu *QxtNegoMessage_CreateConfirm(QxtNegoMessage *msg, u32 pos) {
  return Menu(msg, MSG_CONFIRM_YES, MSG_CONFIRM_NO, pos);
}

// Keys as a two-item menu takes them: up and down move, A decides the
// cursor's item, B the last one.
void QxtNegoMessage_UpdateMenu(QxtNegoMenu *menu) {
  if (!menu) return;
  // Once an item is decided the keys are ignored and the flash runs down, so the answer cannot
  // change while it blinks.
  if (menu->decided >= 0) {
    if (menu->flash > 0) menu->flash--;
    return;
  }
  // One key is taken per call, in the order up, down, A, B. B decides item 1 without moving the
  // cursor there.
  const u32 keys = GCTX_HIDGetPressedKeys();
  if (keys & QXTNEGO_KEY_UP) menu->cursor = 0;
  else if (keys & QXTNEGO_KEY_DOWN) menu->cursor = 1;
  else if (keys & QXTNEGO_KEY_A) menu->decided = menu->cursor, menu->flash = FLASH_FRAMES;
  else if (keys & QXTNEGO_KEY_B) menu->decided = 1, menu->flash = FLASH_FRAMES;
  if (menu->ui) AppTaskMenu_SetCursorPos(menu->ui, (u8)menu->cursor);
}

// Returns -1 until the flash has ended, that is until eight more QxtNegoMessage_UpdateMenu calls
// after the decision. Then it gives 0 or 1, and the same again if asked twice.
s32 QxtNegoMessage_MenuResult(QxtNegoMenu *menu) {
  if (!menu || menu->decided < 0 || menu->flash > 0) return -1;
  return menu->decided;
}

void QxtNegoMessage_FreeMenu(QxtNegoMenu *menu) {
  if (!menu) return;
  // This switches blending off on the main screen for everyone, so an effect that should outlast
  // the menu has to be set again after this call.
  G2_BlendNone();
  if (menu->ui) AppTaskMenu_Free(menu->ui);
  for (QJL_StrBuf *t : menu->texts)
    if (t) QJL_StrBufFree(t);
  QJL_HeapFree(menu);
}

// ---------------------------------------------------------------- title, heading and partner

void QxtNegoMessage_PrintTitle(QxtNegoMessage *msg, u32 id) {
  // The place is fixed, so a second title reuses the bitmap of the first.
  Put(msg->windows[SLOT_TITLE], id, 1, 0, 0, 14, 2);
  Draw(msg, msg->windows[SLOT_TITLE], TEXT_PALETTE, Colour(15, 2, 0), 2, 2, 0);
}

void QxtNegoMessage_PrintHeading(QxtNegoMessage *msg, u32 id) {
  Put(msg->windows[SLOT_HEADING], id, 1, 1, 13, 14, 3);
  Draw(msg, msg->windows[SLOT_HEADING], HEADING_PALETTE, Colour(15, 14, 0), 2, 3, 0);
}

// Fills the partner's name, the count, the heading and the location, then the short message.
// Without info the name stays empty and the location falls back to entry 0.
void QxtNegoMessage_ShowPartner(QxtNegoMessage *msg, const PlayerInfo *info, u32 count) {
  QxtNegoWindow &name = msg->windows[SLOT_NAME];
  Put(name, MSG_NAME, 1, 11, 10, 10, 3);
  if (info) Word(name, 0, info->name, PLAYER_NAME_CHARS);
  Draw(msg, name, TEXT_PALETTE, Colour(1, 2, 0), 0, 0, 0);
  Put(msg->windows[SLOT_COUNT_LABEL], MSG_COUNT_LABEL, 1, 21, 4, 10, 2);
  Draw(msg, msg->windows[SLOT_COUNT_LABEL], HEADING_PALETTE, Colour(15, 14, 0), 0, 3, 0);
  QxtNegoWindow &c = msg->windows[SLOT_COUNT];
  Put(c, MSG_COUNT, 1, 21, 6, 10, 3);
  // The slot records the count with zeros in front, while the visible text comes from the word set
  // below, padded with spaces. Draw is given the finished text and does not look at the stored
  // words.
  NumberWord(c, 0, count, 5);
  if (msg->wordSet && msg->msgData && msg->strLong && msg->strFormat) {
    WordSetNumber(msg->wordSet, 0, (s32)count, 5, NUMBER_SPACES, TRUE);
    QJL_MsgDataLoadStrbuf(msg->msgData, MSG_COUNT, msg->strLong);
    QJL_WordSetFormatStrbuf(msg->wordSet, msg->strFormat, msg->strLong);
    Draw(msg, c, TEXT_PALETTE, Colour(15, 2, 0), 0, 5, 0, msg->strFormat);
  }
  QxtNegoMessage_PrintHeading(msg, MSG_PARTNER_HEADING);
  QxtNegoMessage_PrintLocation(msg, info);
  // The main window should be cleared beforehand. A four-row window left open starts at row 19,
  // which is also the last row of the location text.
  QxtNegoMessage_PrintShort(msg, MSG_PARTNER_SHORT);
}

void QxtNegoMessage_PrintLocation(QxtNegoMessage *msg, const PlayerInfo *info) {
  QxtNegoWindow &w = msg->windows[SLOT_LOCATION];
  Put(w, MSG_LOCATION, 1, 1, 15, 30, 5);
  // A province that is not its country's for the region shows entry 0 of both.
  u32 country = info ? RuderEdazuVisitor_GetCountry(info) : 0, province = info ? RuderEdazuVisitor_GetProvince(info) : 0;
  const u32 region = info ? TrainerInfo_GetRegion(info) : 0;
  // Both values must come back unchanged from the check; if either one differs, country and
  // province are both dropped, so a country is not shown with a province that does not fit it.
  if (Country_GetValidCountry(country, province, region) != country ||
      Country_GetValidRegion(country, province, region) != province)
    country = province = 0;
  NumberWord(w, 0, country, 3);
  NumberWord(w, 1, province, 3);
  if (msg->wordSet && msg->msgData && msg->strLong && msg->strFormat) {
    loadCountryToStrbuf(msg->wordSet, 0, country);
    loadCountryAreaToStrbuf(msg->wordSet, 1, country, province);
    QJL_MsgDataLoadStrbuf(msg->msgData, MSG_LOCATION, msg->strLong);
    QJL_WordSetFormatStrbuf(msg->wordSet, msg->strFormat, msg->strLong);
    Draw(msg, w, TEXT_PALETTE, Colour(15, 2, 0), 5, 5, 0, msg->strFormat);
  }
}

void QxtNegoMessage_ClearLocation(QxtNegoMessage *msg) {
  Clear(msg->windows[SLOT_LOCATION]);
  QueueLayer(1);
}

void QxtNegoMessage_CreateQMSDraw(QxtNegoMessage *msg, QxtNegoDisp *disp) {
  // Set even if no drawer can be made, so that QxtNegoMessage_PrintPhrase still records the
  // sentence. A drawer that already exists is kept.
  msg->sentenceDrawer = TRUE;
  ClActUnit *unit = QxtNegoDisp_GetClActUnit(disp);
  if (msg->qmsDraw || !unit || !msg->printQueue || !msg->font) return;
  msg->qmsDraw = QMSDraw_Create(unit, CLACT_VRAM_MAIN, msg->printQueue, msg->font, 8, 4, msg->heapId);
  if (msg->qmsDraw) QMSDraw_SetBackColor(msg->qmsDraw, 0), QMSDraw_SetColor(msg->qmsDraw, GREETING_COLOUR);
}

void QxtNegoMessage_PrintPhrase(QxtNegoMessage *msg, const QMSData *sentence) {
  if (!msg->sentenceDrawer || !sentence) return;
  // The sentence is copied so that the pointer given to the drawer below stays valid after the
  // caller's data is gone.
  msg->phrase = *sentence;
  msg->phraseShown = TRUE;
  QxtNegoWindow &w = msg->windows[SLOT_GREETING];
  // This is the same rectangle as the location text on the same layer, so one should be cleared
  // before the other is shown. Message 0 is a placeholder, as the words come from the sentence.
  Put(w, 0, 1, 1, 15, 30, 5);
  if (!msg->qmsDraw || !QJL_BGSysIsScrHeapExists(1)) return;
  if (!w.bmp) w.bmp = BmpWin_CreateDynamic(1, 1, 15, 30, 5, TEXT_PALETTE, FALSE), w.palette = TEXT_PALETTE;
  if (!w.bmp) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w.bmp), 0);
  QMSDraw_Print(msg->qmsDraw, w.bmp, &msg->phrase, 0);
}

// Turns the sentences off until QxtNegoMessage_CreateQMSDraw is called again. The greeting window
// itself is left in its slot.
void QxtNegoMessage_FreeQMSDraw(QxtNegoMessage *msg) {
  msg->sentenceDrawer = FALSE;
  msg->phraseShown = FALSE;
  if (msg->qmsDraw) QMSDraw_Delete(msg->qmsDraw), msg->qmsDraw = nullptr;
}

// ---------------------------------------------------------------- friend rows

void QxtNegoMessage_PrintFriend(QxtNegoMessage *msg, const PlayerInfo *entry, u32 slot) {
  // A missing friend or a slot out of range leaves the row as it was; nothing is blanked.
  if (slot >= QXTNEGO_LIST_SLOTS || !entry) return;
  QxtNegoWindow &w = msg->windows[SLOT_ROWS + slot];
  // Rows are six tiles apart and four high, so slot 0 starts at tile 1 and slot 5 at tile 31.
  Put(w, MSG_ROW, 6, 6, (u8)(ROW_TILES * slot + 1), 24, 4);
  Word(w, 0, entry->name, TextLength(entry->name, PLAYER_NAME_CHARS));
  // The lower 16 bits of the id are shown, at most 65535, which fits the five digits: 0x00053039
  // gives 0x3039, shown as 12345.
  NumberWord(w, 1, entry->id & 0xFFFF, 5);
  NumberWord(w, 2, entry->country, 3);
  if (msg->wordSet && msg->msgData && msg->strLong && msg->strFormat) {
    // As in Draw, the zero-ended stored name is given the 0xFFFF end mark that the word set
    // expects.
    u16 name[17] = {};
    std::memcpy(name, w.words[0], sizeof w.words[0]);
    name[TextLength(name, 16)] = 0xFFFF;
    QJL_WordSetLoadStr(msg->wordSet, 0, name);
    WordSetNumber(msg->wordSet, 1, (s32)(entry->id & 0xFFFF), 5, NUMBER_ZEROS, TRUE);
    loadCountryToStrbuf(msg->wordSet, 2, entry->country);
    QJL_MsgDataLoadStrbuf(msg->msgData, MSG_ROW, msg->strLong);
    QJL_WordSetFormatStrbuf(msg->wordSet, msg->strFormat, msg->strLong);
    Draw(msg, w, TEXT_PALETTE, Colour(15, 2, 0), 0, 0, 0, msg->strFormat);
  }
}

// Friends 0 to 2 go to slots 2 to 4, which is where QxtNegoMessage_PrintFriends puts them for
// first = -2. The letter colour stays 15 until the labels are freed.
void QxtNegoMessage_ShowFriendList(QxtNegoMessage *msg, GameData *gameData) {
  msg->letterColour = 15;
  QxtNegoMessage_AddLabel(msg, MSG_TITLE_FRIENDS, 0, 0, 20, 5);
  for (s32 e = 0; e < 3; e++) QxtNegoMessage_PrintFriend(msg, QxtNego_GetFriend(gameData, e), (u32)e + 2);
  QueueLayer(5);
}

// `first` may be negative, which leaves the upper rows alone: with -2, slots 0 and 1 are skipped
// and slots 2 to 5 show friends 0 to 3.
void QxtNegoMessage_PrintFriends(QxtNegoMessage *msg, GameData *gameData, s32 first) {
  for (s32 s = 0; s < (s32)QXTNEGO_LIST_SLOTS; s++)
    if (first + s >= 0) QxtNegoMessage_PrintFriend(msg, QxtNego_GetFriend(gameData, first + s), (u32)s);
  QueueLayer(6);
}

// Fills the top row, the one left empty by QxtNegoMessage_ShiftFriendsDown.
// QxtNegoMessage_PrintLastFriend does the same for the bottom row after a shift up.
void QxtNegoMessage_PrintFirstFriend(QxtNegoMessage *msg, GameData *gameData, s32 index) {
  QxtNegoMessage_PrintFriend(msg, QxtNego_GetFriend(gameData, index), 0);
}

void QxtNegoMessage_PrintLastFriend(QxtNegoMessage *msg, GameData *gameData, s32 index) {
  QxtNegoMessage_PrintFriend(msg, QxtNego_GetFriend(gameData, index), 5);
}

// Scrolls by handing the windows on instead of drawing the texts again. The top row is freed, and
// the others move up one slot and six tiles.
void QxtNegoMessage_ShiftFriendsUp(QxtNegoMessage *msg) {
  QxtNegoWindow *rows = &msg->windows[SLOT_ROWS];
  Clear(rows[0]);
  for (u32 s = 0; s + 1 < QXTNEGO_LIST_SLOTS; s++) {
    rows[s] = rows[s + 1];
    if (rows[s].used) rows[s].y = (u8)(rows[s].y - ROW_TILES);
    // The old place is wiped before the window moves. Going from top to bottom matters: the row at
    // tile 7 has left before the row at 13 moves there, otherwise its wipe would erase the
    // newcomer.
    if (rows[s].bmp) BmpWin_ClearScreen(rows[s].bmp), BmpWin_SetPosY(rows[s].bmp, rows[s].y), BmpWin_FlushMap(rows[s].bmp);
  }
  // The bitmap now belongs to rows[4], so the record is just zeroed; Clear would free a window
  // still on the screen.
  std::memset(&rows[5], 0, sizeof rows[5]);
  QueueLayer(6);
}

// The mirror of the shift up: it frees the bottom row and works upwards from the end, so that no
// record is overwritten before it is copied and no row wipes one that has just moved.
void QxtNegoMessage_ShiftFriendsDown(QxtNegoMessage *msg) {
  QxtNegoWindow *rows = &msg->windows[SLOT_ROWS];
  Clear(rows[5]);
  for (u32 s = QXTNEGO_LIST_SLOTS - 1; s > 0; s--) {
    rows[s] = rows[s - 1];
    if (rows[s].used) rows[s].y = (u8)(rows[s].y + ROW_TILES);
    if (rows[s].bmp) BmpWin_ClearScreen(rows[s].bmp), BmpWin_SetPosY(rows[s].bmp, rows[s].y), BmpWin_FlushMap(rows[s].bmp);
  }
  // Zeroed without freeing, because rows[1] has taken over the bitmap.
  std::memset(&rows[0], 0, sizeof rows[0]);
  QueueLayer(6);
}

// Clears title, cancel button, friend rows and labels. The main message window, the partner
// windows and the touch areas stay, so callers use QxtNegoMessage_ClearWindow or
// QxtNegoMessage_HideMenu for those.
void QxtNegoMessage_Reset(QxtNegoMessage *msg) {
  Clear(msg->windows[SLOT_TITLE]);
  QxtNegoMessage_FreeCancelButton(msg);
  for (u32 s = 0; s < QXTNEGO_LIST_SLOTS; s++) Clear(msg->windows[SLOT_ROWS + s]);
  QxtNegoMessage_FreeLabels(msg);
  if (QJL_ArcSysGetDataLength(FONT_ARCHIVE, FONT_PALETTE))
    QJL_BGSysLoadVCLRDefault(FONT_ARCHIVE, FONT_PALETTE, G2DIO_PLTT_SUB_BG, TEXT_PALETTE * 32, 32, msg->heapId);
  QueueLayer(5);
}

} // namespace QZ_NS
