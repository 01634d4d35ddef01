// The battle bag's screen: its four lower-screen layers, the text windows of
// the three pages and the message window. Page text is printed through the
// print queue and goes up only once its page is shown.
#include "m2/b_bag.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/edition.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/vsk_data.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Per page window: layer, x, y, width, height, palette.
QZ_MACHDATA u8 sBBagWindows[BBAG_PAGE_WINDOWS][6] = {};
QZ_ASSET(QZ_GAME_CODE, "b_bag_bmp_sBBagWindows", sBBagWindows, "u8")
QZ_MACHDATA u8 sBBagSlotBankLists[2][15] = {};
// One window list for each slot bank. BBagBmp_TransferPage walks a list up to BBAG_WINDOW_END, so
// that mark has to fall within the 15 bytes.
QZ_ASSET(QZ_GAME_CODE, "b_bag_bmp_sBBagSlotBankLists", sBBagSlotBankLists, "u8")
QZ_MACHDATA u8 sBBagPocketPageWindows[11] = {};
// Ends with BBAG_WINDOW_END like the bank lists, as does the list for the chosen item.
QZ_ASSET(QZ_GAME_CODE, "b_bag_bmp_sBBagPocketPageWindows", sBBagPocketPageWindows, "u8")
QZ_MACHDATA u8 sBBagChosenPageWindows[5] = {};
QZ_ASSET(QZ_GAME_CODE, "b_bag_bmp_sBBagChosenPageWindows", sBBagChosenPageWindows, "u8")
// Per slot: the name line's message, the count line's.
QZ_MACHDATA u32 sBBagSlotMessages[BBAG_PAGE_SLOTS][2] = {};
QZ_ASSET(QZ_GAME_CODE, "b_bag_bmp_sBBagSlotMessages", sBBagSlotMessages, "u32")
QZ_MACHDATA QJL_BGSysHeader sBBagBGSetups[4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_bag_bmp_sBBagBGSetups", sBBagBGSetups,
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

// The window numbers index sBBagWindows and have to match its rows. Each slot bank spans twelve
// windows, 5 to 16 and 17 to 28, a name and a count for each slot in turn.
enum : u32 {
  FIRST_LAYER = 4,
  MSG_LAYER = 4,
  SLOT_LAYER = 5,
  PAGE_LAYER = 6,
  BACK_LAYER = 7,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 11,
  FONT_PALETTE = 12,
  FONT_ARC = 23,
  FONT_PALETTE_FILE = 5,
  BG_PALETTE_BYTES = 224,
  DESCRIPTION_CHARS = 130,
  MOVE_SET_X = 0,
  MOVE_SET_Y = 3,
  WIN_POCKET_FIRST = 0,
  WIN_BANK0 = 5,
  WIN_BANK1 = 17,
  WIN_POCKET_NAME = 29,
  WIN_PAGE_NUMBER = 30,
  WIN_CHOSEN_NAME = 31,
  WIN_CHOSEN_COUNT = 32,
  WIN_CHOSEN_TEXT = 33,
  WIN_CHOSEN_USE = 34,
};

} // namespace

static u16 TextColour(void) { return QJL_TextRndPackColour(15, 2, 0); }

// Gives nullptr for a number past the table as well as for a window that was never created, so
// callers need only one test.
static BmpWin *Win(const BBagWork *w, u32 i) { return i < BBAG_PAGE_WINDOWS ? w->windows[i].win : nullptr; }

static void Clear(BBagWork *w, u32 i) {
  if (BmpWin *b = Win(w, i)) QJL_BitmapFill(BmpWin_GetBitmap(b), 0);
  // Marked even when nothing is printed afterwards, so that the blank window also reaches the
  // screen.
  if (i < BBAG_PAGE_WINDOWS) w->windows[i].pending = 1;
}

// Only queues the text; BBagBmp_FlushWindows does the printing. Callers overwrite w->str or free
// the string right after this returns, so the queued job must not depend on it.
static void PrintStr(BBagWork *w, u32 i, s32 x, s32 y, const QJL_StrBuf *str) {
  BmpWin *b = Win(w, i);
  if (!b || !str || !w->queue) return;
  PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(b), x, y, str, w->setup->font, TextColour());
  w->windows[i].pending = 1;
}

static s32 Centred(const BBagWork *w, u32 i, const QJL_StrBuf *str) {
  const BmpWin *b = Win(w, i);
  if (!b || !str || !w->setup->font) return 0;
  // The window size is in tiles of 8 pixels: 12 tiles are 96, so a text 60 wide starts at 18. Text
  // wider than the window starts at 0 and not at a negative x.
  const s32 x = ((s32)BmpWin_GetSizeX(b) * 8 - (s32)QJL_FontGetBlockWidth(str, w->setup->font, 0)) / 2;
  return x > 0 ? x : 0;
}

// A message of the bag's file, its words filled in, into the work buffer.
static QJL_StrBuf *Expand(BBagWork *w, u32 message) {
  // The result is w->str itself, so a second call overwrites the first text. Print and measure one
  // message before expanding the next, and set its words beforehand.
  if (!w->msg || !w->str || !w->expand) return nullptr;
  QJL_MsgDataLoadStrbuf(w->msg, message, w->expand);
  if (w->words) QJL_WordSetFormatStrbuf(w->words, w->str, w->expand);
  else QJL_StrBufCopy(w->str, w->expand);
  return w->str;
}

static void PrintCentred(BBagWork *w, u32 i, u32 message, s32 y) {
  if (QJL_StrBuf *s = Expand(w, message)) PrintStr(w, i, Centred(w, i, s), y, s);
}

// ---------------------------------------------------------------- layers and text resources

void BBagMain_InitBG(BBagWork *w) {
  for (u32 i = 0; i < 4; i++) {
    const u32 layer = FIRST_LAYER + i;
    QJL_BGSysCreateBG(layer, &sBBagBGSetups[i], 0);
    // The two text layers start blank, with tile 0 cleared, since their content comes from
    // windows. The other two get theirs in BBagMain_LoadGraphics.
    if (layer == MSG_LAYER || layer == SLOT_LAYER) {
      QJL_BGSysClearScr(layer);
      QJL_BGSysFillChar(layer, 0, 1, 0);
    }
    QJL_BGSysSetBGEnabled(layer, TRUE);
  }
}

void BBagMain_LoadGraphics(BBagWork *w) {
  const HeapID heap = w->setup->heap;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(BBAG_GFX_ARC, heap)) {
    if (QJL_BGSysIsScrHeapExists(PAGE_LAYER)) {
      QJL_BGSysLoadArcVCGRStatic(arc, 0, PAGE_LAYER, 0, 0, FALSE, heap);
      QJL_G2DIOLoadVSCRSync(arc, 4, PAGE_LAYER, 0, 0, 0, FALSE, heap);
    }
    if (QJL_BGSysIsScrHeapExists(BACK_LAYER)) QJL_G2DIOLoadVSCRSync(arc, 3, BACK_LAYER, 0, 0, 0, FALSE, heap);
    const u32 paletteFile = kIsMorvane2 ? 2 : 1;
    // With a fade present the palette goes through it instead of straight to palette memory, so
    // w->fade has to be set before this call.
    if (w->fade) PaletteFade_LoadArcVCLR(w->fade, arc, paletteFile, heap, BBAG_FADE_SUB_BG, BG_PALETTE_BYTES, 0);
    else QJL_G2DIOLoadArcVCLRDefault(arc, paletteFile, G2DIO_PLTT_SUB_BG, 0, BG_PALETTE_BYTES, heap);
    QJL_ArcToolFree(arc);
  }
  if (QJL_BGSysIsScrHeapExists(MSG_LAYER)) {
    LoadSysMsgBox(MSG_LAYER, FRAME_CHAR, FRAME_PALETTE, 0, heap);
    // Reads back the palette that LoadSysMsgBox has just put in place, so it can't move above that
    // call.
    if (w->fade) PaletteFade_LoadFromVRAM(w->fade, BBAG_FADE_SUB_BG, FRAME_PALETTE * 16, 32);
  }
  QJL_BGSysLoadVCLRDefault(FONT_ARC, FONT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, FONT_PALETTE * 32, 32, heap);
}

void BBagMain_InitText(BBagWork *w) {
  const HeapID heap = w->setup->heap;
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, BBAG_MSG_ARC, BBAG_MSG_FILE, heap);
  w->words = QJL_WordSetSystemCreateDefault(heap);
  w->queue = PrintQueue_CreateDefault(heap);
  w->str = QJL_StrBufCreate(BBAG_STR_CHARS, heap);
  w->expand = QJL_StrBufCreate(BBAG_STR_CHARS, heap);
}

// Copes with a partly finished setup. The cleared pointers also turn later expanding and printing
// into no-ops.
void BBagMain_ExitText(BBagWork *w) {
  if (w->msg) QJL_MsgDataFree(w->msg);
  if (w->words) QJL_WordSetSystemFree(w->words);
  if (w->queue) PrintQueue_Free(w->queue);
  if (w->str) QJL_StrBufFree(w->str);
  if (w->expand) QJL_StrBufFree(w->expand);
  w->msg = nullptr;
  w->words = nullptr;
  w->queue = nullptr;
  w->str = w->expand = nullptr;
}

void BBagMain_ExitBG(BBagWork *) {
  // All four layers are switched off before the first is released, so none is on display while its
  // memory goes.
  for (u32 i = 0; i < 4; i++) QJL_BGSysSetBGEnabled(FIRST_LAYER + i, FALSE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, FALSE);
  for (u32 i = 0; i < 4; i++)
    if (QJL_BGSysIsScrHeapExists(FIRST_LAYER + i)) QJL_BGSysReleaseBG(FIRST_LAYER + i);
}

void BBagMain_ScrollPage(BBagWork *, u32 page) {
  if (!QJL_BGSysIsScrHeapExists(PAGE_LAYER)) return;
  // The layer's map holds the pages side by side: pockets at (0, 0), items at (256, 0) and the
  // chosen item at (0, 256). Each call sets both axes so that nothing remains of the page before.
  QJL_BGSysMoveBGReq(PAGE_LAYER, MOVE_SET_X, page == BBAG_PAGE_ITEMS ? 256 : 0);
  QJL_BGSysMoveBGReq(PAGE_LAYER, MOVE_SET_Y, page == BBAG_PAGE_CHOSEN ? 256 : 0);
}

// Draws no text itself: BBagBmp_DrawPage must have run for the page, as it sets the window list
// that is put up here. The text maps are cleared before the transfer; the other way round the new
// page's windows would be wiped.
void BBagMain_ChangePage(BBagWork *w, u32 page) {
  BBagMain_ScrollPage(w, page);
  for (u32 layer : {MSG_LAYER, SLOT_LAYER}) {
    if (!QJL_BGSysIsScrHeapExists(layer)) continue;
    QJL_BGSysClearScr(layer);
    QJL_BGSysQueueScrLoad(layer);
  }
  BBagBmp_TransferPage(w);
  BBagAnm_PutPageButtons(w, page);
  BBagUi_ChangeCursorPage(w, page, 0xFF);
  BBagObj_SetPage(w, page);
}

// ---------------------------------------------------------------- windows

void BBagBmp_Init(BBagWork *w) {
  // At column 1 and row 19, 30 by 4 tiles, the window leaves one tile free on each side of the 32
  // by 24 screen for its frame.
  if (QJL_BGSysIsScrHeapExists(MSG_LAYER)) w->msgWin = BmpWin_CreateDynamic(MSG_LAYER, 1, 19, 30, 4, FONT_PALETTE, 0);
  for (u32 i = 0; i < BBAG_PAGE_WINDOWS; i++) {
    const u8 *t = sBBagWindows[i];
    w->windows[i].pending = 0;
    // A row with a bad layer, no size or a layer that isn't set up gets no window, and the drawing
    // code skips it through Win.
    if (t[0] >= 8 || !t[3] || !t[4] || !QJL_BGSysIsScrHeapExists(t[0])) continue;
    w->windows[i].win = BmpWin_CreateDynamic(t[0], t[1], t[2], t[3], t[4], t[5], 0);
  }
}

void BBagBmp_Exit(BBagWork *w) {
  if (w->msgWin) BmpWin_Free(w->msgWin);
  w->msgWin = nullptr;
  for (BBagWindow &b : w->windows) {
    if (b.win) BmpWin_Free(b.win);
    b.win = nullptr;
  }
}

static void DrawPocketPage(BBagWork *w) {
  for (u32 i = 0; i < 5; i++) Clear(w, WIN_POCKET_FIRST + i);
  PrintCentred(w, 0, 0, 0);
  PrintCentred(w, 0, 1, 16);
  PrintCentred(w, 1, 2, 0);
  PrintCentred(w, 1, 3, 16);
  PrintCentred(w, 2, 7, 0);
  PrintCentred(w, 3, 6, 0);
  // Without a last item window 4 stays blank, as it was cleared above.
  if (w->lastItem && w->words) {
    loadItemNameToStrbuf(w->words, 0, w->lastItem);
    PrintCentred(w, 4, 8, 0);
  }
  w->pageWindows = sBBagPocketPageWindows;
}

// Draws into the hidden bank and makes it current, but it appears only when BBagBmp_TransferPage
// runs. With slotBank 0 the text goes to bank 1, where slot 2 has its name in window 17 + 4 = 21
// and its count in 22.
void BBagBmp_DrawSlots(BBagWork *w) {
  if (QJL_BGSysIsScrHeapExists(SLOT_LAYER)) {
    QJL_BGSysFillScrArea(SLOT_LAYER, 0, 0, 0, 32, 19, 0);
    QJL_BGSysQueueScrLoad(SLOT_LAYER);
  }
  // Into the bank not on screen, so a page step never shows half a page.
  const u32 bank = w->slotBank ^ 1u;
  const u32 first = bank ? WIN_BANK1 : WIN_BANK0;
  const BOOL shooter = w->setup->mode == BBAG_MODE_SHOOTER;
  for (u32 s = 0; s < BBAG_PAGE_SLOTS; s++) {
    const u32 name = first + 2 * s, count = name + 1;
    Clear(w, name);
    Clear(w, count);
    const u16 item = BBagItem_GetSlotItem(w, s);
    if (!item || !w->words) continue;
    loadItemNameToStrbuf(w->words, 0, item);
    PrintCentred(w, name, sBBagSlotMessages[s][0], 7);
    // In shooter mode the count window has been cleared and stays empty.
    if (shooter) continue;
    // Reuses word 0, which held the item's name, so the name has to be printed before this.
    WordSetNumber(w->words, 0, BBagItem_GetSlotCount(w, s), 3, 0, FALSE);
    if (QJL_StrBuf *str = Expand(w, sBBagSlotMessages[s][1])) PrintStr(w, count, 0, 4, str);
  }
  w->pageWindows = sBBagSlotBankLists[bank];
  w->slotBank = (u8)bank;
}

// Centres message 28 and sets the last page to its right and the current page to its left. With
// that message at x 40 and 8 wide, the last page starts at 48, and a current page 12 wide starts
// at 28.
void BBagBmp_PrintPageNumber(BBagWork *w) {
  Clear(w, WIN_PAGE_NUMBER);
  const u32 pocket = w->pocket < BBAG_POCKETS ? w->pocket : 0;
  QJL_StrBuf *of = Expand(w, 28);
  if (!of || !w->words) return;
  // Position and width are taken now because the next Expand overwrites the text that of points
  // to.
  const s32 x = Centred(w, WIN_PAGE_NUMBER, of);
  const s32 width = w->setup->font ? (s32)QJL_FontGetBlockWidth(of, w->setup->font, 0) : 0;
  PrintStr(w, WIN_PAGE_NUMBER, x, 4, of);
  // Pages are stored from 0 and shown from 1.
  WordSetNumber(w->words, 0, w->lastPage[pocket] + 1, 2, 0, FALSE);
  if (QJL_StrBuf *pages = Expand(w, 29)) PrintStr(w, WIN_PAGE_NUMBER, x + width, 4, pages);
  const s32 page = w->setup->pocketScroll[pocket];
  WordSetNumber(w->words, 0, page + 1, 2, 0, FALSE);
  if (QJL_StrBuf *current = Expand(w, 30)) {
    const s32 cw = w->setup->font ? (s32)QJL_FontGetBlockWidth(current, w->setup->font, 0) : 0;
    // A number too wide for the space on the left starts at 0.
    PrintStr(w, WIN_PAGE_NUMBER, x - cw > 0 ? x - cw : 0, 4, current);
  }
}

static void DrawItemPage(BBagWork *w) {
  BBagBmp_DrawSlots(w);
  Clear(w, WIN_POCKET_NAME);
  if (w->setup->mode != BBAG_MODE_SHOOTER) {
    switch (w->pocket) {
    // Names of two lines go at 4 and 20; names of one line go halfway between, at 12.
    case 0: PrintCentred(w, WIN_POCKET_NAME, 22, 4); PrintCentred(w, WIN_POCKET_NAME, 23, 20); break;
    case 1: PrintCentred(w, WIN_POCKET_NAME, 24, 4); PrintCentred(w, WIN_POCKET_NAME, 25, 20); break;
    case 2: PrintCentred(w, WIN_POCKET_NAME, 26, 12); break;
    default: PrintCentred(w, WIN_POCKET_NAME, 27, 12); break;
    }
  }
  BBagBmp_PrintPageNumber(w);
}

static void DrawChosenItemPage(BBagWork *w) {
  for (u32 i = WIN_CHOSEN_NAME; i <= WIN_CHOSEN_USE; i++) Clear(w, i);
  const u32 pocket = w->pocket < BBAG_POCKETS ? w->pocket : 0;
  const s16 slot = w->setup->pocketCursor[pocket];
  // A negative cursor falls back to slot 0.
  const u16 item = BBagItem_GetSlotItem(w, slot >= 0 ? (u32)slot : 0);
  if (item && w->words) {
    loadItemNameToStrbuf(w->words, 0, item);
    if (QJL_StrBuf *s = Expand(w, 9)) PrintStr(w, WIN_CHOSEN_NAME, 0, 0, s);
    if (w->setup->mode != BBAG_MODE_SHOOTER) {
      WordSetNumber(w->words, 0, BBagItem_GetSlotCount(w, slot >= 0 ? (u32)slot : 0), 3, 0, FALSE);
      if (QJL_StrBuf *s = Expand(w, sBBagSlotMessages[0][1])) PrintStr(w, WIN_CHOSEN_COUNT, 0, 0, s);
    }
    // One character more than the longest description, for the end mark.
    if (QJL_StrBuf *d = QJL_StrBufCreate(DESCRIPTION_CHARS + 1, w->setup->heap)) {
      setItemDescriptionTextToStrbuf(d, item, w->setup->heap);
      PrintStr(w, WIN_CHOSEN_TEXT, 4, 0, d);
      QJL_StrBufFree(d);
    }
  }
  // Printed even when the slot is empty.
  PrintCentred(w, WIN_CHOSEN_USE, 31, 0);
  w->pageWindows = sBBagChosenPageWindows;
}

// Draws without showing anything: it fills the windows and sets pageWindows for
// BBagBmp_TransferPage. Any other page number draws the chosen item.
void BBagBmp_DrawPage(BBagWork *w, u32 page) {
  switch (page) {
  case BBAG_PAGE_POCKETS: DrawPocketPage(w); break;
  case BBAG_PAGE_ITEMS: DrawItemPage(w); break;
  default: DrawChosenItemPage(w); break;
  }
}

// Puts up the maps of the current page's windows and marks them pending, so their tiles follow
// once printing has finished. Before the first draw the list is null and nothing happens.
void BBagBmp_TransferPage(BBagWork *w) {
  for (const u8 *i = w->pageWindows; i && *i != BBAG_WINDOW_END; i++) {
    BmpWin *b = Win(w, *i);
    if (!b) continue;
    BmpWin_FlushMap(b);
    QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(b));
    w->windows[*i].pending = 1;
  }
}

void BBagBmp_FlushWindows(BBagWork *w) {
  if (w->queue) PrintQueue_Main(w->queue);
  for (BBagWindow &b : w->windows) {
    if (!b.pending || !b.win) continue;
    // A window whose text is still being printed stays pending for a later call, so half-printed
    // text isn't sent to the screen.
    if (w->queue && PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(b.win))) continue;
    BmpWin_FlushChar(b.win);
    b.pending = 0;
  }
}

// Prints whatever w->str holds, so the caller fills it first.
void BBagBmp_OpenMessage(BBagWork *w) {
  if (!w->msgWin) return;
  BmpWin_DrawFrame(w->msgWin, TRUE, FRAME_CHAR, FRAME_PALETTE);
  // The same value 15 goes to the printer as its last argument.
  QJL_BitmapFill(BmpWin_GetBitmap(w->msgWin), 15);
  BmpWin_FlushMap(w->msgWin);
  // The old printer goes before a new one starts, or two would write into the same window.
  if (w->printer) PrintStream_Delete(w->printer);
  w->printer = w->str && w->tasks ? PrintStream_Create(w->msgWin, 0, 0, w->str, w->setup->font,
                                                       TextSpeed_GetCurrentWait(), w->tasks, 0, w->setup->heap, 15)
                                  : nullptr;
}

void BBagBmp_CloseMessage(BBagWork *w) {
  // The printer is stopped before the window is cleared so that it can't draw into it again, and
  // it is deleted even when there is no window.
  if (w->printer) PrintStream_Delete(w->printer);
  w->printer = nullptr;
  if (!w->msgWin) return;
  BmpWin_ClearFrame(w->msgWin, TRUE);
  BmpWin_ClearScreen(w->msgWin);
  QJL_BGSysQueueScrLoad(MSG_LAYER);
}

} // namespace QZ_NS
