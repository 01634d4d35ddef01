// Download play's message windows: one text window in one of eight fixed
// layouts, text shown at the player's speed or at once, the waiting icon,
// a yes/no menu and a yes/no dialog. The user advances it once a frame.
#include "m2/mb_parent.h"

#include <cstring>

#include "base/machine_mem.h"

#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/confirm_dialog.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/key_cursor.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {
enum : u32 {
  ARC_FONT = 23,
  FONT_FILE = 0,
  FONT_PALETTE_FILE = 5,
  ARC_MESSAGES = 2,
  ARC_SYSTEM_MESSAGES = 3,
  NO_WIRELESS_FILE = 208,
  NO_WIRELESS_MESSAGE = 22,
  OVERLAY_TALK = 36,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 13,
  WINDOW_PALETTE = 14,
  MENU_PALETTE = 10,
  CURSOR_COLOUR = 15,
  TEXT_BACK = 15,
  ICON_COLOUR = 15,
  ICON_WAIT = 16,
  TASKS = 3,
  TASK_WORK = 4,
  STREAM_PRIORITY = 2,
  ITEM_YES = 18,
  ITEM_NO = 19,
  ITEM_COLOUR = 0x39E3,
  MENU_X = 24,
  MENU_W = 8,
  MENU_H = 3,
  TALK_LAYOUT = 8,
  PALETTE_BYTES = 32,
  MODE_KEYS_TOUCH = 6,
  MODE_TOUCH = 4,
};

// Position and size are in character cells, not pixels. Layout 4, for example, is entry 3 of the
// table: column 1, row 21, 30 cells wide and 2 high.
struct Layout {
  u8 x, y, w, h;
};
// Layouts 1-8; 8 has 5's place and draws the talk frame.
constexpr Layout kLayouts[MBMSG_LAYOUTS] = {{3, 8, 26, 8},  {3, 2, 26, 18}, {3, 2, 26, 20}, {1, 21, 30, 2},
                                            {1, 19, 30, 4}, {1, 17, 30, 6}, {1, 1, 30, 4},  {1, 19, 30, 4}};
} // namespace

// Print and Update both reach the key and touch state through this cast, so the storage in
// MBUtilMsg must stay large enough and suitably aligned for AppPrintsysCommon.
static AppPrintsysCommon *Advance(MBUtilMsg *m) { return (AppPrintsysCommon *)&m->advance; }

// Builds everything the windows share, in order of dependence: the window allocator first, then
// the font, the task manager and the print queue, and then the menu resources, which are given the
// font and the queue. No window exists yet, so MBUtilMsg_SetWindow must come before any print.
MBUtilMsg *MBUtilMsg_Create(HeapID heap, u8 textLayer, u8 menuLayer, u32 msgFile, BOOL talkWindow, BOOL keyAdvance) {
  MBUtilMsg *m = (MBUtilMsg *)QJL_HeapAlloc(heap, sizeof(MBUtilMsg), TRUE);
  // Other functions take a null pointer to mean that a part does not exist, so every pointer has
  // to start at zero.
  std::memset(m, 0, sizeof *m);
  m->heapId = (u16)heap;
  m->textLayer = textLayer;
  m->menuLayer = menuLayer;
  m->keyAdvance = keyAdvance ? 1 : 0;
  const u8 place[5] = {menuLayer, 24, 13, WINDOW_PALETTE, 0};
  std::memcpy(m->confirmPlace, place, sizeof place);
  BmpWin_InitAllocator(heap);
  m->font = QJL_FontCreate(ARC_FONT, FONT_FILE, FONT_STREAMED, FALSE, heap);
  m->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, msgFile, heap);
  LoadSysMsgBox(textLayer, FRAME_CHAR, FRAME_PALETTE, 0, heap);
  // Layers 0-3 belong to the main screen and higher ones to the sub screen. The offset is 14 * 32
  // = 448 bytes, the start of palette 14, and 32 bytes are its 16 colours of two bytes.
  QJL_BGSysLoadVCLRDefault(ARC_FONT, FONT_PALETTE_FILE, textLayer < 4 ? G2DIO_PLTT_MAIN_BG : G2DIO_PLTT_SUB_BG,
                           WINDOW_PALETTE * PALETTE_BYTES, PALETTE_BYTES, heap);
  QJL_TextRndInitColorIndexLUT();
  m->tasks = QJL_TCBExMgrCreate(heap, heap, TASKS, TASK_WORK);
  m->queue = PrintQueue_CreateDefault(heap);
  m->menuRes = AppTaskMenuRes_Create(menuLayer, MENU_PALETTE, m->font, m->queue, heap);
  m->cursor = KeyCursor_Create(CURSOR_COLOUR, m->keyAdvance, TRUE, heap);
  if (talkWindow) {
    QJL_OvlLoad(OVERLAY_TALK);
    m->talkWindow = 1;
  }
  return m;
}

// Clearing the pointer lets this be called at any time, with or without an icon.
static void FreeIcon(MBUtilMsg *m) {
  if (m->waitIcon) WaitIcon_Free(m->waitIcon);
  m->waitIcon = nullptr;
}

// A null stream is also what MBUtilMsg_IsPrintDone reports as finished, so ending a stream early
// counts as done.
static void EndStream(MBUtilMsg *m) {
  if (m->stream) PrintStream_Delete(m->stream);
  m->stream = nullptr;
}

// Takes things down users first: the icon and stream before the task manager they run on, the menu
// before its resources, those before the queue and font, and the window before the window
// allocator. Keep that order when adding a part. Null is accepted.
void MBUtilMsg_Delete(MBUtilMsg *m) {
  if (!m) return;
  FreeIcon(m);
  EndStream(m);
  MBUtilMsg_FreeMenu(m);
  if (m->confirm) ConfirmDialog_Free(m->confirm);
  MBUtilMsg_FreeWordSet(m);
  if (m->text) QJL_StrBufFree(m->text);
  if (m->window) BmpWin_Free(m->window);
  if (m->cursor) KeyCursor_Free(m->cursor);
  if (m->menuRes) AppTaskMenuRes_Free(m->menuRes);
  PrintQueue_Clear(m->queue);
  PrintQueue_Free(m->queue);
  QJL_TCBExMgrFreeTasks(m->tasks);
  QJL_TCBExMgrFree(m->tasks);
  if (m->msgData) QJL_MsgDataFree(m->msgData);
  if (m->font) QJL_FontFree(m->font);
  QJL_TextRndResetColorIndexLUT();
  BmpWin_FreeAllocator();
  if (m->talkWindow) QJL_OvlUnload(OVERLAY_TALK);
  QJL_HeapFree(m);
}

// One frame's work. The tasks run before the stream is checked, and the queue runs before the
// flush test, so text whose last piece is drawn in this call also reaches the screen in this call.
void MBUtilMsg_Update(MBUtilMsg *m) {
  QJL_TCBExMgrUpdate(m->tasks);
  if (m->stream) {
    if (m->window) KeyCursor_Update(m->cursor, m->stream, m->window);
    // A true result ends the message and deletes the stream, so MBUtilMsg_IsPrintDone turns true
    // within the same frame.
    if (AppPrintsysCommon_Update(Advance(m), m->stream)) EndStream(m);
  }
  PrintQueue_Main(m->queue);
  // Only MBUtilMsg_PrintAtOnce sets flushPending. The characters are sent once the queue has no
  // job left for this window's bitmap, which keeps half-drawn text off the screen.
  if (m->flushPending && m->window && !PrintQueue_IsBitmapPending(m->queue, BmpWin_GetBitmap(m->window))) {
    BmpWin_FlushChar(m->window);
    m->flushPending = 0;
    // The flag is looked at only here and used up once, so it must be set before the flush
    // happens. MBUtilMsg_PrintAtOnce leaves it alone, while PrintFrom clears it.
    if (m->showWaitIcon) {
      m->showWaitIcon = 0;
      FreeIcon(m);
      m->waitIcon = WaitIcon_CreateTCBEx(m->tasks, m->window, ICON_COLOUR, ICON_WAIT, m->heapId);
    }
  }
  if (m->menu) AppTaskMenu_Update(m->menu);
}

// Layout numbers start at 1, and a number out of range is ignored. Asking for the current layout
// again keeps the window and only blanks it.
void MBUtilMsg_SetWindow(MBUtilMsg *m, u32 layout) {
  if (layout < 1 || layout > MBMSG_LAYOUTS) return;
  if (layout != m->layout || !m->window) {
    FreeIcon(m);
    if (m->window) BmpWin_Free(m->window);
    const Layout &l = kLayouts[layout - 1];
    m->window = BmpWin_CreateDynamic(m->textLayer, l.x, l.y, l.w, l.h, WINDOW_PALETTE, 0);
    m->layout = layout;
  }
  if (!m->window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(m->window), 0);
  BmpWin_FlushChar(m->window);
  BmpWin_FlushMap(m->window);
}

// The standard frame; the talk frame of layout 8 needs the talk-window
// system, which no user of this module asks for.
static void DrawFrame(MBUtilMsg *m) { BmpWin_DrawFrame(m->window, FALSE, FRAME_CHAR, FRAME_PALETTE); }

// Puts a message into m->text, which this module owns. With a word set the raw string is expanded
// into a buffer of MBMSG_TEXT_CHARS and then freed; without one the raw string itself becomes the
// text.
static BOOL Load(MBUtilMsg *m, QJL_MsgData *data, u32 message, BOOL words) {
  if (!data) return FALSE;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(data, message);
  if (!raw) return FALSE;
  // The old text goes only after the new message has loaded, so a failed load leaves m->text
  // valid.
  if (m->text) QJL_StrBufFree(m->text);
  if (words && m->wordSet) {
    m->text = QJL_StrBufCreate(MBMSG_TEXT_CHARS, m->heapId);
    QJL_WordSetFormatStrbuf(m->wordSet, m->text, raw);
    QJL_StrBufFree(raw);
  } else {
    m->text = raw;
  }
  return TRUE;
}

static void PrintFrom(MBUtilMsg *m, QJL_MsgData *data, u32 message, s32 wait, BOOL words) {
  // The old stream must end before Load frees the string it was created with.
  EndStream(m);
  FreeIcon(m);
  m->shown = 0;
  m->showWaitIcon = 0;
  if (!m->window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(m->window), TEXT_BACK);
  if (!Load(m, data, message, words)) return;
  m->stream = PrintStream_Create(m->window, 0, 0, m->text, m->font, wait, m->tasks, STREAM_PRIORITY, m->heapId,
                                 TEXT_BACK);
  DrawFrame(m);
  AppPrintsysCommon_Init(Advance(m), m->keyAdvance ? MODE_KEYS_TOUCH : MODE_TOUCH);
}

void MBUtilMsg_Print(MBUtilMsg *m, u32 message, s32 wait) { PrintFrom(m, m->msgData, message, wait, TRUE); }

// Draws through the print queue and makes no stream, so MBUtilMsg_IsPrintDone is true at once.
// Progress shows in MBUtilMsg_IsQueueDone, and the text appears when MBUtilMsg_Update flushes it.
void MBUtilMsg_PrintAtOnce(MBUtilMsg *m, u32 message) {
  EndStream(m);
  FreeIcon(m);
  if (!m->window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(m->window), TEXT_BACK);
  if (!Load(m, m->msgData, message, TRUE)) return;
  PrintQueue_Print(m->queue, BmpWin_GetBitmap(m->window), 0, 0, m->text, m->font);
  m->flushPending = 1;
  DrawFrame(m);
}

void MBUtilMsg_PrintNoWireless(MBUtilMsg *m, s32 wait) {
  QJL_MsgData *data = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_SYSTEM_MESSAGES, NO_WIRELESS_FILE, m->heapId);
  PrintFrom(m, data, NO_WIRELESS_MESSAGE, wait, FALSE);
  // The message file can close while the text is still printing, because Load has already made a
  // separate string in m->text.
  if (data) QJL_MsgDataFree(data);
}

void MBUtilMsg_ClearWindow(MBUtilMsg *m) {
  FreeIcon(m);
  if (!m->window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(m->window), 0);
  BmpWin_ClearFrame(m->window, FALSE);
  BmpWin_FlushChar(m->window);
}

void MBUtilMsg_ShowWindow(MBUtilMsg *m, BOOL shown) {
  m->shown = shown ? 1 : 0;
  if (m->window) BmpWin_FlushMap(m->window);
  QJL_BGSysLoadScr(m->textLayer);
}

// A second call keeps the existing set and its numbers. Without a set the number setters do
// nothing. Words are put in when a message is loaded, so fill the slots before printing.
void MBUtilMsg_CreateWordSet(MBUtilMsg *m) {
  if (!m->wordSet) m->wordSet = QJL_WordSetSystemCreateDefault(m->heapId);
}

void MBUtilMsg_FreeWordSet(MBUtilMsg *m) {
  if (m->wordSet) QJL_WordSetSystemFree(m->wordSet);
  m->wordSet = nullptr;
}

void MBUtilMsg_SetNumber(MBUtilMsg *m, u32 slot, s32 value, u32 digits) {
  if (m->wordSet) WordSetNumber(m->wordSet, slot, value, digits, NUMBER_LEFT, TRUE);
}

void MBUtilMsg_SetNumberZeroPadded(MBUtilMsg *m, u32 slot, s32 value, u32 digits) {
  if (m->wordSet) WordSetNumber(m->wordSet, slot, value, digits, NUMBER_ZEROS, TRUE);
}

// Replaces any menu still open. The row is 6 for position 0, 12 for position 1 and 18 for anything
// else.
void MBUtilMsg_CreateYesNoMenu(MBUtilMsg *m, u32 position) {
  MBUtilMsg_FreeMenu(m);
  for (u32 i = 0; i < 2; i++)
    m->menuItems[i] = m->msgData ? QJL_MsgDataLoadStrbufNew(m->msgData, i == 0 ? ITEM_YES : ITEM_NO)
                                 : QJL_StrBufCreate(2, m->heapId);
  AppTaskMenuItem items[2] = {{m->menuItems[0], ITEM_COLOUR, APPTASKMENU_PLAIN},
                              {m->menuItems[1], ITEM_COLOUR, APPTASKMENU_PLAIN}};
  AppTaskMenuInit init{};
  init.heapId = m->heapId;
  init.itemCount = 2;
  init.items = items;
  init.x = MENU_X;
  init.y = (u8)(position == 0 ? 6 : position == 1 ? 12 : 18);
  init.width = MENU_W;
  init.height = MENU_H;
  m->menu = AppTaskMenu_Create(&init, m->menuRes);
}

// Gives 0 until the choice is made and its flash has ended, then 1 for the first item (yes) or 2
// for the second (no). The menu stays, and so does the answer, until MBUtilMsg_FreeMenu.
u32 MBUtilMsg_GetMenuResult(MBUtilMsg *m) {
  if (!m->menu || !AppTaskMenu_IsDecided(m->menu) || !AppTaskMenu_IsFlashFinished(m->menu)) return 0;
  return AppTaskMenu_GetCursorPos(m->menu) + 1u;
}

void MBUtilMsg_FreeMenu(MBUtilMsg *m) {
  // The menu goes before the strings its items were built from.
  if (m->menu) AppTaskMenu_Free(m->menu);
  m->menu = nullptr;
  for (QJL_StrBuf *&s : m->menuItems) {
    if (s) QJL_StrBufFree(s);
    s = nullptr;
  }
}

void MBUtilMsg_CreateConfirm(MBUtilMsg *m, u32) {
  if (m->confirm) return;
  const ConfirmPlacement place{m->confirmPlace[0], m->confirmPlace[1], m->confirmPlace[2], m->confirmPlace[3]};
  m->confirm = ShopUI_CreateConfirmDialog(&place, FRAME_CHAR, FRAME_PALETTE, 0, m->heapId);
}

// Gives 0 while the dialog is open, 1 for answer 0 and 2 for any other. An answer is reported
// once, since later calls find no dialog and return 0.
u32 MBUtilMsg_UpdateConfirm(MBUtilMsg *m) {
  if (!m->confirm) return 0;
  const s32 r = ConfirmDialog_Update(m->confirm);
  if (r == LISTMENU_NONE) return 0;
  m->confirm = nullptr;  // the dialog freed itself on the answer
  return r == 0 ? 1 : 2;
}

void MBUtilMsg_ForgetConfirm(MBUtilMsg *m) { m->confirm = nullptr; }
void MBUtilMsg_SetShowWaitIcon(MBUtilMsg *m, u32 flag) { m->showWaitIcon = flag; }
BOOL MBUtilMsg_IsPrintDone(MBUtilMsg *m) { return m->stream == nullptr; }
// The menu resources were given this same queue, so text queued for a menu can also hold this
// back.
BOOL MBUtilMsg_IsQueueDone(MBUtilMsg *m) { return PrintQueue_IsEmpty(m->queue); }
QJL_MsgData *MBUtilMsg_GetMsgData(MBUtilMsg *m) { return m->msgData; }
QJL_WordSet *MBUtilMsg_GetWordSet(MBUtilMsg *m) { return m->wordSet; }
QJL_Font *MBUtilMsg_GetFont(MBUtilMsg *m) { return m->font; }

} // namespace QZ_NS
