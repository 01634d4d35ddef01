// Every text of the storage box's lower screen: its 28 windows, the title,
// the panel labels, the menu and bottom-bar buttons, the dialogue messages
// and the tray labels on text sprites. Prints go through the print queue;
// a window's characters are uploaded only once its text is complete.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/bmpwin.h"
#include "m2/box2.h"
#include "m2/box_save.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Per window: layer, left, top, width, height (tiles) and palette.
QZ_MACHDATA static u8 sWinData[BOX2_WINDOWS][6] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_bmp_sWinData", sWinData, "u8")

namespace {
enum : u32 {
  BOX_MSG_ARCHIVE = 2,
  DIALOGUE_FILE = 14,
  TITLE_WINDOW = 0,
  TITLE_MESSAGE = 38,
  INFO_FIRST = 1,
  INFO_LINES = 9,
  LABEL_FIRST = 10,
  MENU_FIRST = 14,
  MENU_LAST = 19,
  MARK_WINDOW_A = 20,
  MARK_WINDOW_B = 21,
  PARTY_BUTTON_WINDOW = 22,
  BOX_LIST_BUTTON_WINDOW = 23,
  LOCK_WINDOW = 27,
  FRAME_PALETTE = 10,
  BUTTON_PALETTE = 12,
  LABEL_TRAY_COUNT = 30,
  // Id that the family tables give for a case without a text. PrintBoxMsg drops it before any
  // drawing, so such a call leaves the window and the buttons as they were.
  NONE = 0xFFFF,
};
enum : u16 {
  COLOUR_TEXT = 1088,
  COLOUR_DIALOGUE = 1103,
  COLOUR_BUTTON = 15744,
  COLOUR_FULL_TRAY = 5248,
};
} // namespace

// Message families of the dialogue file.
enum : u32 {
  BOX2_MSG_MOVE = 0,
  BOX2_MSG_RELEASE = 1,
  BOX2_MSG_PROMPT = 2,
  BOX2_MSG_ITEM = 3,
  BOX2_MSG_DENY = 4,
  BOX2_MSG_CONTINUE = 5,
  BOX2_MSG_GIVE_ITEM = 6,
};

// Turns a message family and its case into a message id of the dialogue file. Each table lookup is
// bounds checked, so release type 3 gives 28 while type 8 gives NONE. sys is read just for the
// continue question and item just for the give message, so the other families can pass 0 for item.
u32 Box2Bmp_MessageId(Box2SysWork *sys, u32 family, u32 type, u32 item) {
  switch (family) {
  case BOX2_MSG_MOVE: {
    static const u16 kIds[6] = {NONE, 0, 5, 17, 12, 27};
    return type < 6 ? kIds[type] : (u32)NONE;
  }
  case BOX2_MSG_RELEASE: {
    static const u16 kIds[8] = {2, 3, 4, 28, 30, 31, 6, 29};
    return type < 8 ? kIds[type] : (u32)NONE;
  }
  // The prompts are consecutive in the file: types 0 to 3 give messages 7 to 10.
  case BOX2_MSG_PROMPT: return type < 4 ? 7 + type : (u32)NONE;
  case BOX2_MSG_ITEM: {
    static const u16 kIds[8] = {26, 23, NONE, 25, NONE, 32, 13, 48};
    return type < 8 ? kIds[type] : (u32)NONE;
  }
  case BOX2_MSG_DENY: {
    static const u16 kIds[7] = {NONE, NONE, 46, 47, 50, NONE, 52};
    return type < 7 ? kIds[type] : (u32)NONE;
  }
  case BOX2_MSG_CONTINUE: return sys->param->mode == BOX2_MODE_COMPANION ? 53 : 11;
  case BOX2_MSG_GIVE_ITEM: return QVL_ItemIsMail(item) ? 49 : 15;
  default: return NONE;
  }
}

// ---------------------------------------------------------------- windows

static BmpWin *Win(Box2AppWork *app, u32 window) { return window < BOX2_WINDOWS ? app->windows[window].window : nullptr; }

// The allocator has to exist before the first window is made. Windows are created in table order,
// so the row number in sWinData is the window number that the rest of the code uses.
void Box2Bmp_CreateWindows(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  BmpWin_InitAllocator(BOX2_APP_HEAP);
  for (u32 i = 0; i < BOX2_WINDOWS; i++) {
    const u8 *d = sWinData[i];
    PrintWindow_Init(&app->windows[i], BmpWin_CreateDynamic(d[0], d[1], d[2], d[3], d[4], d[5], FALSE));
  }
}

// Windows go back before the allocator they came from. Setting each pointer to null makes Win
// return null afterwards, so later prints and clears are dropped, and clearing pending keeps
// Box2Bmp_UpdatePrint off the slot.
void Box2Bmp_FreeWindows(Box2SysWork *sys) {
  for (PrintWindow &w : sys->app->windows) {
    if (w.window) BmpWin_Free(w.window);
    w.window = nullptr;
    w.pending = FALSE;
  }
  BmpWin_FreeAllocator();
}

// Runs the print queue once, then uploads each pending window whose bitmap the queue no longer has
// work for. The queue runs first so that a text finished in this call is uploaded in the same
// call; a window still being printed is left for a later one.
void Box2Bmp_UpdatePrint(Box2AppWork *app) {
  if (!app->printQueue) return;
  PrintQueue_Main(app->printQueue);
  for (PrintWindow &w : app->windows) {
    if (!w.pending || !w.window) continue;
    if (PrintQueue_IsBitmapPending(app->printQueue, BmpWin_GetBitmap(w.window))) continue;
    BmpWin_FlushChar(w.window);
    w.pending = FALSE;
  }
}

// Keeps one bit per window, so window 27 sets bit 27. The number must stay below 32 for the shift
// to be defined.
static void RequestFlushChar(Box2AppWork *app, u32 window) { app->windowFlushReq |= 1u << window; }

// Serves the requests made by RequestFlushChar, which are for windows that were blanked without a
// print and so have no text to wait for. A bit is cleared even when its window doesn't exist, so
// no request lingers.
void Box2Bmp_FlushChars(Box2AppWork *app) {
  if (!app) return;
  for (u32 i = 0; i < BOX2_WINDOWS; i++) {
    if (!(app->windowFlushReq & 1u << i)) continue;
    if (BmpWin *w = Win(app, i)) BmpWin_FlushChar(w);
    app->windowFlushReq &= ~(1u << i);
  }
}

// Writes the window's map entries only. Its characters arrive separately, through
// Box2Bmp_UpdatePrint after a print or Box2Bmp_FlushChars after a request.
static void PushWindowScreen(Box2AppWork *app, u32 window) {
  if (BmpWin *w = Win(app, window)) {
    BmpWin_FlushMap(w);
  }
}

// Takes the window off the layer's map and queues that map for loading. A caller that also wants
// the pixels gone has to blank the bitmap and request an upload, as Box2Bmp_ClearVoskInfo does for
// the lines.
static void ClearWindowScreen(Box2AppWork *app, u32 window) {
  if (BmpWin *w = Win(app, window)) {
    BmpWin_ClearScreen(w);
    QJL_BGSysQueueScrLoad(w->bgFrame);
  }
}

// Fills the bitmap in memory and uploads nothing, so a print or a flush request has to follow
// before the change can be seen.
static void Blank(Box2AppWork *app, u32 window, u8 colour) {
  if (BmpWin *w = Win(app, window)) QJL_BitmapFill(BmpWin_GetBitmap(w), colour);
}

// The Win test comes first because it also rejects a window number past the table, which would
// otherwise index app->windows out of range.
static void PrintStr(Box2AppWork *app, u32 window, s32 x, s32 y, const QJL_StrBuf *str, QJL_Font *font, u16 colour) {
  if (Win(app, window)) PrintWindow_Print(&app->windows[window], app->printQueue, x, y, str, font, colour);
}

static void PrintMsg(Box2AppWork *app, u32 window, QJL_MsgData *msg, u32 id, s32 x, s32 y, QJL_Font *font, u16 colour) {
  if (!msg) return;
  QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(msg, id);
  PrintStr(app, window, x, y, s, font, colour);
  QJL_StrBufFree(s);
}

// Expands the message with the words now in the word set, so callers must load those words first.
// The result goes into the shared expandBuf, which the next formatted print overwrites.
static void PrintFormattedMsg(Box2AppWork *app, u32 window, QJL_MsgData *msg, u32 id, s32 x, s32 y, QJL_Font *font,
                              u16 colour) {
  if (!msg) return;
  QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(msg, id);
  QJL_WordSetFormatStrbuf(app->wordSet, app->expandBuf, s);
  PrintStr(app, window, x, y, app->expandBuf, font, colour);
  QJL_StrBufFree(s);
}

// Opens the dialogue file for one use, and the caller frees it. The panel and button labels come
// from app->msgData instead, which stays open between calls.
static QJL_MsgData *LoadBoxMsgData(void) {
  return QJL_MsgSysLoadData(1, BOX_MSG_ARCHIVE, DIALOGUE_FILE, BOX2_APP_HEAP);
}

// ---------------------------------------------------------------- title, panel, menus

void Box2Bmp_PrintTitle(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  Blank(app, TITLE_WINDOW, 0);
  QJL_MsgData *msg = LoadBoxMsgData();
  // The titles follow one another in mode order, so mode 2 prints message 40. With no message data
  // the print is skipped and the blank window is still put on screen.
  PrintMsg(app, TITLE_WINDOW, msg, TITLE_MESSAGE + sys->param->mode, 0, 8, app->fontLarge, COLOUR_TEXT);
  if (msg) QJL_MsgDataFree(msg);
  PushWindowScreen(app, TITLE_WINDOW);
}

// Draws the four fixed labels into windows 10 to 13 without putting them on the map.
// Box2Bmp_PrintVoskInfo pushes their maps and Box2Bmp_ClearVoskInfo removes them, so the text need
// not be drawn again for each new entry.
void Box2Bmp_PrintInfoLabels(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  static const u16 kLabels[4] = {109, 100, 101, 102};
  for (u32 i = 0; i < 4; i++) {
    Blank(app, LABEL_FIRST + i, 0);
    PrintMsg(app, LABEL_FIRST + i, app->msgData, kLabels[i], 0, 0, app->fontLarge, COLOUR_TEXT);
  }
}

// ---------------------------------------------------------------- the information panel's lines

namespace {
enum : u32 {
  MOVE_NAMES_FILE = 403,
  // The LINE_ values are also window numbers, 1 to 9, and must keep matching INFO_FIRST and
  // INFO_LINES, which Box2Bmp_ClearVoskInfo uses for the same windows.
  LINE_SPECIES = 1,
  LINE_NICKNAME,
  LINE_LEVEL,
  LINE_SEX,
  LINE_INDEX,
  LINE_NATURE,
  LINE_ABILITY,
  LINE_ITEM,
  LINE_MOVES,
  // Marks a species without a number in the index in use; its index line is then left blank.
  NOT_IN_INDEX = 999,
};
enum : u16 { COLOUR_MALE = 5312, COLOUR_FEMALE = 3200 };
} // namespace

// A line left blank uploads its cleared characters; a printed one also
// reaches the screen.
static void EndLine(Box2AppWork *app, u32 window, BOOL printed) {
  if (printed) PushWindowScreen(app, window);
  else RequestFlushChar(app, window);
}

// Expects word 0 to be loaded already if the label contains one.
static void LabelLine(Box2AppWork *app, u32 window, u32 label) {
  PrintFormattedMsg(app, window, app->msgData, label, 0, 0, app->fontLarge, COLOUR_TEXT);
  EndLine(app, window, TRUE);
}

// A label, then a number drawn after it.
static void LabelNumberLine(Box2AppWork *app, u32 window, u32 label, u32 numberLabel, u32 value, u32 mode) {
  // Without labels the line still has to upload its blanked characters, or the previous entry's
  // number would stay visible.
  if (!app->msgData) return EndLine(app, window, FALSE);
  QJL_StrBuf *head = QJL_MsgDataLoadStrbufNew(app->msgData, label);
  QJL_WordSetFormatStrbuf(app->wordSet, app->expandBuf, head);
  // The label's width gives the x position of the number. It has to be measured and printed before
  // the second message is formatted, because both use expandBuf.
  const s32 width = (s32)QJL_FontGetBlockWidth(app->expandBuf, app->fontLarge, 0);
  PrintStr(app, window, 0, 0, app->expandBuf, app->fontLarge, COLOUR_TEXT);
  QJL_StrBufFree(head);
  WordSetNumber(app->wordSet, 0, (s32)value, 3, mode, FALSE);
  PrintFormattedMsg(app, window, app->msgData, numberLabel, width, 0, app->fontLarge, COLOUR_TEXT);
  EndLine(app, window, TRUE);
}

// Blanks all nine lines first, then ends each one either printed or as a request to upload the
// blank. An egg gets no species, level, sex or index line, and label 106 replaces its nature,
// ability and moves. A null info returns before anything is touched.
void Box2Bmp_PrintVoskInfo(Box2SysWork *sys, const Box2InfoData *info) {
  Box2AppWork *app = sys->app;
  if (!info) return;
  for (u32 w = LINE_SPECIES; w <= LINE_MOVES; w++) Blank(app, w, 0);
  const BOOL egg = (info->infoFlags & BOX2_INFO_EGG) != 0;
  if (egg) {
    for (u32 w : {(u32)LINE_SPECIES, (u32)LINE_LEVEL, (u32)LINE_SEX, (u32)LINE_INDEX}) EndLine(app, w, FALSE);
  } else {
    // Word 0 is reused by nearly every line below, so each line must be formatted before the next
    // word is loaded.
    WordSet_LoadSpeciesName(app->wordSet, 0, info->species);
    LabelLine(app, LINE_SPECIES, 0);
  }
  // The nickname line is printed for eggs too, from the record rather than from the unpacked
  // fields.
  loadBoxVoskelNameToStrbuf(app->wordSet, 0, info->record);
  LabelLine(app, LINE_NICKNAME, 1);
  if (!egg) {
    LabelNumberLine(app, LINE_LEVEL, 107, 103, info->infoFlags & BOX2_INFO_LEVEL, NUMBER_LEFT);
    const u32 sex = (info->infoFlags & BOX2_INFO_SEX) >> BOX2_INFO_SEX_SHIFT;
    // Both conditions are needed: the flag may hide the sex, and a value of 2 or more has no sign
    // to print. Either way the line is left blank.
    if ((info->infoFlags & BOX2_INFO_SEX_SHOWN) && sex < 2) {
      PrintMsg(app, LINE_SEX, app->msgData, sex == 0 ? 95 : 96, 0, 0, app->fontLarge, sex == 0 ? COLOUR_MALE : COLOUR_FEMALE);
      EndLine(app, LINE_SEX, TRUE);
    } else {
      EndLine(app, LINE_SEX, FALSE);
    }
    // The regional order covers the species numbers only.
    u32 number = NOT_IN_INDEX;
    // With the flag at 1 the species number itself is the index number. Otherwise the table
    // decides, and a missing table or a species from SPECIES_EGG on keeps 999, so the table isn't
    // read past its species.
    if (app->nationalIndexFlag == 1) number = info->species;
    else if (app->regionalIndexTable && info->species < SPECIES_EGG) number = app->regionalIndexTable[info->species];
    if (number == NOT_IN_INDEX) EndLine(app, LINE_INDEX, FALSE);
    else LabelNumberLine(app, LINE_INDEX, 108, 104, number, NUMBER_ZEROS);
  }
  if (egg) {
    LabelLine(app, LINE_NATURE, 106);
    LabelLine(app, LINE_ABILITY, 106);
  } else {
    loadNatureToStrbuf(app->wordSet, 0, info->nature);
    LabelLine(app, LINE_NATURE, 98);
    loadAbilityNameToStrbuf(app->wordSet, 0, info->ability);
    LabelLine(app, LINE_ABILITY, 97);
  }
  // Item 0 means nothing is held and has its own label, so no item name is loaded for it.
  if (info->item == 0) {
    LabelLine(app, LINE_ITEM, 105);
  } else {
    loadItemNameToStrbuf(app->wordSet, 0, info->item);
    LabelLine(app, LINE_ITEM, 99);
  }
  if (egg) {
    LabelLine(app, LINE_MOVES, 106);
  } else {
    QJL_MsgData *moves = QJL_MsgSysLoadData(1, BOX_MSG_ARCHIVE, MOVE_NAMES_FILE, BOX2_APP_HEAP);
    // The move number is the message id in the names file. The four names share one window at y 0,
    // 16, 32 and 48.
    for (u32 m = 0; m < 4; m++) PrintMsg(app, LINE_MOVES, moves, info->moves[m], 0, (s32)(16 * m), app->fontLarge, COLOUR_TEXT);
    if (moves) QJL_MsgDataFree(moves);
    EndLine(app, LINE_MOVES, TRUE);
  }
  // Shows the fixed labels again, since Box2Bmp_ClearVoskInfo may have taken them off the map.
  for (u32 w = LABEL_FIRST; w < LABEL_FIRST + 4; w++) PushWindowScreen(app, w);
}

// The nine lines lose their map entries and their pixels, as the next entry brings other text. The
// four label windows lose just the map, because their text is constant and Box2Bmp_PrintVoskInfo
// only pushes the map back.
void Box2Bmp_ClearVoskInfo(Box2AppWork *app) {
  for (u32 i = INFO_FIRST; i < INFO_FIRST + INFO_LINES; i++) {
    ClearWindowScreen(app, i);
    Blank(app, i, 0);
    RequestFlushChar(app, i);
  }
  for (u32 i = LABEL_FIRST; i < LABEL_FIRST + 4; i++) ClearWindowScreen(app, i);
}

static void DrawButton(Box2SysWork *sys, u32 window, u32 labelId, u16 colour, BOOL mark) {
  Box2AppWork *app = sys->app;
  BmpWin *w = Win(app, window);
  if (!w) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w), 4);
  (void)mark;
  if (!app->msgData) return;
  QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(app->msgData, labelId);
  const s32 width = (s32)QJL_FontGetBlockWidth(s, app->fontLarge, 0);
  // Centres the label: sizeX counts tiles of 8 pixels, so sizeX * 4 is half the window's width. In
  // a window 10 tiles wide, a 30 pixel label starts at 40 - 15 = 25.
  PrintStr(app, window, w->sizeX * 4 - width / 2, 4, s, app->fontLarge, colour);
  QJL_StrBufFree(s);
}

// Fills the menu from the bottom up, so the last table entry lands in window 19 and frame 5
// whatever the count. Four entries use windows 16 to 19 and frames 2 to 5. A count above 6 is cut,
// which drops the entries after the sixth.
void Box2Bmp_OpenMenu(Box2SysWork *sys, const u8 *table, u32 count) {
  Box2AppWork *app = sys->app;
  if (count > 6) count = 6;
  for (u32 i = 0; i < count; i++) {
    // An entry is 4 bytes, a label and a mark of 16 bits each. With count 4, i = 0 reads at offset
    // 12, the last entry.
    const u8 *entry = table + 4 * (count - 1 - i);
    u16 label, mark;
    // Copied bytewise because a u8 pointer promises no alignment for a u16.
    std::memcpy(&label, entry, 2);
    std::memcpy(&mark, entry + 2, 2);
    DrawButton(sys, MENU_LAST - i, label, COLOUR_BUTTON, mark != 0);
    if (app->frames) {
      u8 fw, fh;
      BGWinFrame_GetSize(app->frames, 5 - i, &fw, &fh);
      BGWinFrame_SetPalette(app->frames, 5 - i, 0, 0, fw, fh, BUTTON_PALETTE);
    }
  }
  // Blanks the unused windows above the menu so labels of a longer menu don't remain. The test
  // compares before the decrement: with count 4, wnd starts at 16 and the body runs for 15 and 14;
  // with count 6 it doesn't run.
  for (u32 wnd = MENU_LAST - count + 1; wnd-- > MENU_FIRST;) {
    Blank(app, wnd, 0);
    RequestFlushChar(app, wnd);
  }
}

void Box2Bmp_InitPartyButton(Box2SysWork *sys) {
  DrawButton(sys, PARTY_BUTTON_WINDOW, sys->param->mode == BOX2_MODE_BATTLE_BOX ? 71 : 69, COLOUR_BUTTON, FALSE);
}

void Box2Bmp_InitBoxListButton(Box2SysWork *sys) { DrawButton(sys, BOX_LIST_BUTTON_WINDOW, 70, COLOUR_BUTTON, FALSE); }

// Both marking buttons lie in frame 7, so their windows are written into that frame first and the
// palette is then set over the two areas, each 11 by 3 tiles, at rows 9 and 12.
void Box2Bmp_InitMarkingFrame(Box2SysWork *sys) {
  DrawButton(sys, MARK_WINDOW_A, 84, COLOUR_BUTTON, FALSE);
  DrawButton(sys, MARK_WINDOW_B, 85, COLOUR_BUTTON, TRUE);
  BGWinFrame *f = sys->app->frames;
  if (!f) return;
  for (u32 wnd : {(u32)MARK_WINDOW_A, (u32)MARK_WINDOW_B})
    if (BmpWin *w = Win(sys->app, wnd)) BGWinFrame_WriteBmpWin(f, 7, w);
  BGWinFrame_SetPalette(f, 7, 0, 9, 11, 3, BUTTON_PALETTE);
  BGWinFrame_SetPalette(f, 7, 0, 12, 11, 3, BUTTON_PALETTE);
}

// ---------------------------------------------------------------- messages

static void SetNickname(Box2SysWork *sys) {
  // When there is no record at the cursor, word 0 keeps whatever was loaded before.
  if (BoxVsk *c = Box2Main_GetBoxVsk(sys, sys->tray, sys->cursorPos)) loadBoxVoskelNameToStrbuf(sys->app->wordSet, 0, c);
}

// Common path of the dialogue messages. Callers load the words first, since the text is formatted
// here. The window is filled before the print so the fill can't erase the text, and the bottom
// buttons are hidden once the message is up, so whoever clears the message has to bring them back.
static void PrintBoxMsg(Box2SysWork *sys, u32 msgId, u32 window) {
  Box2AppWork *app = sys->app;
  if (msgId == NONE || !Win(app, window)) return;
  QJL_MsgData *msg = LoadBoxMsgData();
  BmpWin *w = Win(app, window);
  QJL_BitmapFill(BmpWin_GetBitmap(w), 15);
  BmpWin_DrawFrame(w, BMPWIN_FRAME_NONE, (u16)app->msgFrameChar, FRAME_PALETTE);
  PrintFormattedMsg(app, window, msg, msgId, 0, 0, app->fontLarge, COLOUR_DIALOGUE);
  PushWindowScreen(app, window);
  if (msg) QJL_MsgDataFree(msg);
  Box2Obj_HideButtons(sys);
}

void Box2Bmp_ClearMsgWindow(Box2AppWork *app, u32 window) {
  if (BmpWin *w = Win(app, window)) {
    BmpWin_ClearFrame(w, BMPWIN_FRAME_QUEUE);
    ClearWindowScreen(app, window);
  }
}

// Same result as Box2Bmp_ClearMsgWindow, but the layer's map is loaded during the call instead of
// being queued.
void Box2Bmp_ClearMsgWindowNow(Box2AppWork *app, u32 window) {
  if (BmpWin *w = Win(app, window)) {
    BmpWin_ClearFrame(w, BMPWIN_FRAME_LOAD);
    BmpWin_ClearScreen(w);
    QJL_BGSysLoadScr(w->bgFrame);
  }
}

void Box2Bmp_PrintVoskMoveMsg(Box2SysWork *sys, u32 type, u32 window) {
  if (type == 1) SetNickname(sys);
  PrintBoxMsg(sys, Box2Bmp_MessageId(sys, BOX2_MSG_MOVE, type, 0), window);
}

void Box2Bmp_PrintReleaseMsg(Box2SysWork *sys, u32 type, u32 window) {
  // These are the cases whose messages, 3, 4 and 30, get the nickname loaded as word 0.
  if (type == 1 || type == 2 || type == 4) SetNickname(sys);
  PrintBoxMsg(sys, Box2Bmp_MessageId(sys, BOX2_MSG_RELEASE, type, 0), window);
}

// The box menu's steps use type 0 for the menu itself, 1 for the box jump, 2 for the wallpaper
// categories and 3 for the wallpapers inside one.
void Box2Bmp_PrintPrompt(Box2SysWork *sys, u32 type, u32 window) {
  PrintBoxMsg(sys, Box2Bmp_MessageId(sys, BOX2_MSG_PROMPT, type, 0), window);
}

void Box2Bmp_PrintItemMsg(Box2SysWork *sys, u32 type, u32 window) {
  // Types 1 and 3 lead to messages 23 and 25, which get the name of app->heldItem as word 0.
  if (type == 1 || type == 3) loadItemNameToStrbuf(sys->app->wordSet, 0, sys->app->heldItem);
  PrintBoxMsg(sys, Box2Bmp_MessageId(sys, BOX2_MSG_ITEM, type, 0), window);
}

void Box2Bmp_PrintDenyMsg(Box2SysWork *sys, u32 type, u32 window) {
  PrintBoxMsg(sys, Box2Bmp_MessageId(sys, BOX2_MSG_DENY, type, 0), window);
}

void Box2Bmp_PrintContinue(Box2SysWork *sys, u32 window) {
  PrintBoxMsg(sys, Box2Bmp_MessageId(sys, BOX2_MSG_CONTINUE, 0, 0), window);
}

void Box2Bmp_PrintTakeItem(Box2SysWork *sys, u32 item, u32 window) {
  loadItemNameToStrbuf(sys->app->wordSet, 0, item);
  PrintBoxMsg(sys, 21, window);
}

void Box2Bmp_PrintMailCantTake(Box2SysWork *sys, u32 window) { PrintBoxMsg(sys, 22, window); }
void Box2Bmp_PrintMailCantMove(Box2SysWork *sys, u32 window) { PrintBoxMsg(sys, 44, window); }

void Box2Bmp_PrintTookItem(Box2SysWork *sys, u32 item, u32 window) {
  loadItemNameToStrbuf(sys->app->wordSet, 0, item);
  PrintBoxMsg(sys, 14, window);
}

void Box2Bmp_PrintBagFull(Box2SysWork *sys, u32 window) { PrintBoxMsg(sys, 13, window); }

// Item is used twice: its name becomes word 0, and whether it is mail picks message 49 or 15.
void Box2Bmp_PrintGiveItem(Box2SysWork *sys, u32 item, u32 window) {
  loadItemNameToStrbuf(sys->app->wordSet, 0, item);
  PrintBoxMsg(sys, Box2Bmp_MessageId(sys, BOX2_MSG_GIVE_ITEM, 0, item), window);
}

void Box2Bmp_PrintTouchMark(Box2SysWork *sys, u32 window) { PrintBoxMsg(sys, 33, window); }

void Box2Bmp_PrintSendQuestion(Box2SysWork *sys, u32 window) {
  SetNickname(sys);
  PrintBoxMsg(sys, 51, window);
}

// Prints the same message as Box2Bmp_PrintSendQuestion, but fixed to LOCK_WINDOW.
void Box2Bmp_PrintTuckIn(Box2SysWork *sys) {
  SetNickname(sys);
  PrintBoxMsg(sys, 51, LOCK_WINDOW);
}

void Box2Bmp_PrintBattleBoxLocked(Box2SysWork *sys, u32 flag) { PrintBoxMsg(sys, flag ? 55 : 54, LOCK_WINDOW); }

// ---------------------------------------------------------------- tray labels on text sprites

static Box2FontOam *FontOam(Box2SysWork *sys, u32 slot) {
  // A slot out of range or without a bitmap yields null, which the drawing and copying functions
  // below treat as nothing to do.
  if (slot >= BOX2_FONT_OAMS) return nullptr;
  Box2FontOam *f = &sys->app->fontOams[slot];
  return f->bitmap ? f : nullptr;
}

static void DrawTrayName(Box2SysWork *sys, u32 tray, u32 slot) {
  Box2FontOam *f = FontOam(sys, slot);
  if (!f) return;
  QJL_BitmapFill(f->bitmap, 0);
  QJL_StrBuf *name = QJL_StrBufCreate(BOX_NAME_CHARS + 1, (HeapID)((u32)BOX2_APP_HEAP | (u32)HEAPID_TAIL));
  loadBoxNameToStrbuf(sys->param->boxSave, (s32)tray, name);
  const s32 width = (s32)QJL_FontGetBlockWidth(name, sys->app->fontLarge, 0);
  // Centres the name in 96 pixels: a width of 60 starts at x 18. A name of 96 pixels or more
  // starts at 0 so that x never turns negative.
  const s32 x = width < 96 ? (96 - width) / 2 : 0;
  PrintQueue_PrintColor(sys->app->printQueue, f->bitmap, x, 0, name, sys->app->fontLarge, COLOUR_TEXT);
  QJL_StrBufFree(name);
}

static void CopyToSprite(Box2FontOam *f) {
  if (f && f->oam) BmpOam_ActorBmpTrans(f->oam);
}

void Box2Bmp_PutTrayName(Box2SysWork *sys, u32 tray, u32 slot) {
  DrawTrayName(sys, tray, slot);
  CopyToSprite(FontOam(sys, slot));
}

// Draws the name for a list row into slot 0 and only marks it dirty; Box2Bmp_FlushTrayName copies
// it to the sprite later. Box2Bmp_PutTrayName does both in one call.
void Box2Bmp_DrawScrolledTrayName(Box2SysWork *sys, u32 row) {
  u32 tray = sys->listTop + row;
  // The list wraps around. With 24 trays, listTop 22 and row 3 give 25, which becomes tray 1. One
  // subtraction is enough while the sum stays below twice the tray count.
  if (tray >= sys->trayCount) tray -= sys->trayCount;
  DrawTrayName(sys, tray, 0);
  sys->app->trayNameDirty = 1;
}

void Box2Bmp_FlushTrayName(Box2SysWork *sys) {
  if (sys->app->trayNameDirty != 1) return;
  CopyToSprite(FontOam(sys, 0));
  sys->app->trayNameDirty = 0;
}

static void PutCount(Box2SysWork *sys, u32 count, u32 slot, u32 mode, u16 colour) {
  Box2FontOam *f = FontOam(sys, slot);
  if (!f || !sys->app->msgData) return;
  QJL_BitmapFill(f->bitmap, 0);
  WordSetNumber(sys->app->wordSet, 0, (s32)count, 2, mode, FALSE);
  QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(sys->app->msgData, LABEL_TRAY_COUNT);
  QJL_WordSetFormatStrbuf(sys->app->wordSet, sys->app->expandBuf, s);
  PrintQueue_PrintColor(sys->app->printQueue, f->bitmap, 0, 0, sys->app->expandBuf, sys->app->fontSmall, colour);
  QJL_StrBufFree(s);
  CopyToSprite(f);
}

void Box2Bmp_PutTrayCount(Box2SysWork *sys, u32 tray, u32 slot) {
  const u32 n = howManyVosksInGeneralAreInBox(sys->param->boxSave, tray);
  // A tray with all its slots taken shows its count in a colour of its own.
  PutCount(sys, n, slot, 0, n == BOX2_TRAY_SLOTS ? (u16)COLOUR_FULL_TRAY : (u16)COLOUR_TEXT);
}

// Counts the marked slots of a selected rectangle. rangeFlags is laid out in rows of w entries, so
// with w = 6, row 1 and column 2 are flag 8. Indices from BOX2_TRAY_SLOTS on are skipped before
// the flag is read.
void Box2Bmp_PutRangeCount(Box2SysWork *sys) {
  const Box2AppWork *app = sys->app;
  const u32 w = Box2Main_GetRowWidth(sys, sys->cursorPos);
  u32 n = 0;
  for (u32 r = 0; r < app->rangeHeight; r++)
    for (u32 c = 0; c < app->rangeWidth; c++)
      if (c + w * r < BOX2_TRAY_SLOTS && app->rangeFlags[c + w * r]) n++;
  PutCount(sys, n, 9, 1, COLOUR_TEXT);
}

} // namespace QZ_NS
