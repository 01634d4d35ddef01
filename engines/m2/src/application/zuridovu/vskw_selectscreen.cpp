// What the film select screen shows: its graphics record, the eight film
// entries and their display order, the panels, the film under the cursor
// with its poster, the NEW and rank marks, the blinking frames, the message
// and details windows and the three menus.
#include "m2/vskw_selectscreen.h"
#include "m2/vskw_frame.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/battle_rec.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/blink_pal_anm.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/g2d_io.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/touch_bar.h"
#include "m2/vsk.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"
#include "m2/zuridovu_save.h"

namespace QZ_NS {

namespace {
enum : u32 {
  POSTERS = 14,
  TOUCH_ICONS = 3,
  MENUS = 3,
  MENU_ITEMS_MAX = 4,
  MENU_MESSAGES = 3,
  YESNO_MESSAGES = 2,
  ENDINGS = 3,
  SPRITES = 128,
  ARC_SCREEN = 271,
  ARC_BAR = 84,
  ARC_MARKS = 100,
  ARC_FONT_PALETTE = 23,
  MSG_ARC = 2,
  MSG_FILE = 354,
  FONT_FILE = 23,
  MESSAGE_CHARS = 104,
  TEXT_CHARS = 128,
  TASKS = 32,
  TASK_WORK = 32,
  // Panel labels are read as this base plus the film's position, so eight positions use 157 to 164
  // and end just before MSG_DETAILS_HEAD at 165.
  MSG_PANEL_BASE = 157,
  // Titles are read as this base plus the movie number. An entry that failed to load has movie -1,
  // and 42 - 1 gives 41, which is MSG_NO_FILM_TITLE, so the title code needs no separate branch
  // for it.
  MSG_TITLE_BASE = 42,
  MSG_NO_FILM_TITLE = 41,
  MSG_DETAILS_HEAD = 165,
  MSG_DETAILS_SCORE = 166,
  MSG_DETAILS_CAST = 167,
  MSG_DETAILS_WATCHED = 170,
  MSG_DETAILS_UNWATCHED = 176,
  FRAME_KIND = 2,
  FRAME_CHAR = 32,
  FRAME_PALETTE = 14,
  FONT_PALETTE_ROW = 15,
  MENU_LAYER = 0,
  MENU_PALETTE = 11,
  MENU_RIGHT = 32,
  MENU_BOTTOM = 23,
  MENU_ITEM_HEIGHT = 3,
  POSTER_LAYER = 6,
  POSTER_DEFAULT_PALETTE = 49,
  POSTER_DEFAULT_SCREEN = 78,
  POSTER_DEFAULT_CHARS = 63,
  BLINK_COLOURS = 16,
  BLINK_TARGET = 3,
  BLINK_PALETTE = 6,
  BLINK_NO_FILM = 4,
  BLINK_HOLD = 0x4000,
  NEW_MARK_SEQ = 1,
  RANK_MARK_SEQ = 10,
  P_SPECIES = 5,
  FILM_MOVIE = 0,
  FILM_ENDING = 1,
  // Cast members are read as this number plus their index. Fields 2 to 9 lie below FILM_DATE,
  // which leaves room for at most eight of them.
  FILM_CAST = 2,
  FILM_DATE = 10,
  FILM_TIME = 11,
  FILM_SCORE = 12,
  PRINT_DEFAULT = 0,
};
enum : u16 { COLOUR_PANEL = 0x0440, COLOUR_TITLE = 0x3580, COLOUR_RELEASE = 0x3DC0, COLOUR_MENU = 0x39E3 };
}  // namespace

// Position and size are in tiles of 8 pixels, as PrintCentred relies on. The field order and
// widths have to agree with the layout string given with the table, two u16 and then four u8.
struct VskwSelectScreenWindow {
  u16 layer, palette;
  u8 x, y, width, height;
};

// One menu's entries. CreateMenu reads count message numbers through the pointer and hands the
// matching frames value to the menu as the item type, so both arrays are walked with one index.
struct VskwSelectScreenMenu {
  u32 *messages;
  s32 count;
  s32 width;
  s32 frames[MENU_ITEMS_MAX];
  s32 unused;
};

struct VskwSelectScreenPos {
  u8 x, y;
};

struct VskwSelectScreenCastPos {
  s32 x, y;
};

// Values from the ROM image.
QZ_MACHDATA u8 sVskwSelectScreenTouchRects[20] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenTouchRects", sVskwSelectScreenTouchRects, "u8")
QZ_MACHDATA u8 sVskwSelectScreenFrameColors[VSKW_SELECT_MOVIES] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenFrameColors", sVskwSelectScreenFrameColors, "u8")
QZ_MACHDATA u8 sVskwSelectScreenPosterGraphics[VSKW_SELECT_MOVIES] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenPosterGraphics", sVskwSelectScreenPosterGraphics, "u8")
QZ_MACHDATA VskwSelectScreenCastPos sVskwSelectScreenCastPos[ZURIDOVU_CAST_MAX] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenCastPos", sVskwSelectScreenCastPos, "s32*2")
QZ_MACHDATA u8 sVskwSelectScreenPosterChars[POSTERS][4] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenPosterChars", sVskwSelectScreenPosterChars, "u8")
QZ_MACHDATA u8 sVskwSelectScreenPosterPalettes[POSTERS][4] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenPosterPalettes", sVskwSelectScreenPosterPalettes, "u8")
QZ_MACHDATA u8 sVskwSelectScreenPosterScreens[POSTERS][4] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenPosterScreens", sVskwSelectScreenPosterScreens, "u8")
QZ_MACHDATA VskwSelectScreenWindow sVskwSelectScreenWindows[VSKW_SELECT_WINDOWS] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenWindows", sVskwSelectScreenWindows, "u16*2,u8*4")
QZ_MACHDATA u32 sVskwSelectScreenWatchMessages[MENU_MESSAGES] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenWatchMessages", sVskwSelectScreenWatchMessages, "u32")
QZ_MACHDATA u32 sVskwSelectScreenRemoveMessages[MENU_MESSAGES] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenRemoveMessages", sVskwSelectScreenRemoveMessages, "u32")
QZ_MACHDATA u32 sVskwSelectScreenYesNoMessages[YESNO_MESSAGES] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenYesNoMessages", sVskwSelectScreenYesNoMessages, "u32")
QZ_MACHDATA VskwSelectScreenMenu sVskwSelectScreenMenus[MENUS] = {
    {sVskwSelectScreenWatchMessages, 0, 0, {}, 0},
    {sVskwSelectScreenRemoveMessages, 0, 0, {}, 0},
    {sVskwSelectScreenYesNoMessages, 0, 0, {}, 0}};
// The layout string describes one pointer followed by seven s32: count, width, the four frames and
// the last word. Changing MENU_ITEMS_MAX or the struct means changing this string as well.
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenMenus", sVskwSelectScreenMenus, "ptr,s32*7")
QZ_MACHDATA VskwSelectScreenPos sVskwSelectScreenNewMarkPos[VSKW_SELECT_PANELS] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenNewMarkPos", sVskwSelectScreenNewMarkPos, "u8*2")
QZ_MACHDATA VskwSelectScreenPos sVskwSelectScreenMarkPos = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenMarkPos", sVskwSelectScreenMarkPos, "u8*2")
QZ_MACHDATA s16 sVskwSelectScreenTaglines[VSKW_SELECT_MOVIES][2] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenTaglines", sVskwSelectScreenTaglines, "s16*2")
QZ_MACHDATA u16 sVskwSelectScreenReleaseMessages[3] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenReleaseMessages", sVskwSelectScreenReleaseMessages, "u16")
QZ_MACHDATA s16 sVskwSelectScreenRankSequences[ENDINGS] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenRankSequences", sVskwSelectScreenRankSequences, "s16")
QZ_MACHDATA QJL_BGSysVRAMBanks sVskwSelectScreenVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenVRAMConfig", sVskwSelectScreenVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sVskwSelectScreenLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenLCDConfig", sVskwSelectScreenLCDConfig, "s32*4")
QZ_MACHDATA VskwFrameBGSetup sVskwSelectScreenBGSetups[VSKW_FRAME_LAYERS] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenBGSetups", sVskwSelectScreenBGSetups,
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sVskwSelectScreenClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenClActSetup", sVskwSelectScreenClActSetup,
         "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA TouchBarItem sVskwSelectScreenTouchBarIcons[TOUCH_ICONS] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_selectscreen_sVskwSelectScreenTouchBarIcons", sVskwSelectScreenTouchBarIcons,
         "s32,s16*2,u16*8,s32*2")

// ---------------------------------------------------------------- small helpers

static HeapID Heap(const VskwSelectScreenWork *w) { return (HeapID)w->heapId; }

// Turns a display position into its film entry through the order table. Positions outside the
// table, including the -1 used for no selection, give null, so callers have to test the result or
// ask HoldsFilm first.
static VskwSelectScreenFilm *FilmAt(const VskwSelectScreenWork *w, s32 position) {
  return position >= 0 && position < (s32)VSKW_SELECT_SLOTS ? w->order[position] : nullptr;
}

// True for a film that loaded (result 1) and also for one that is present but did not load
// properly (another non-zero result). Code that needs real film data must therefore check the
// movie number too, because a broken film has -1 there.
BOOL VskwSelectScreen_HoldsFilm(const VskwSelectScreenWork *w, s32 position) {
  const VskwSelectScreenFilm *f = FilmAt(w, position);
  return f && f->loadResult != 0;
}

// Converts a panel on the current page to a display position, with four panels to a page: panel 2
// on page 1 is position 6.
s32 VskwSelectScreen_GetScreen(const VskwSelectScreenWork *w, s32 panel) { return panel + w->page * 4; }

// A movie-number table read with an entry that is not a valid film reads
// entry 0 (a broken film keeps the colour of entry 0 and shows no tagline).
static u32 MovieIndex(s32 movie) { return movie >= 0 && movie < (s32)VSKW_SELECT_MOVIES ? (u32)movie : 0; }

// The result is used as the column of the tagline table, so it has to stay 0 or 1. A missing
// parameter block or player gives 0.
static u32 Gender(const VskwSelectScreenWork *w) {
  return w->param && w->param->player && getTrainerGender(w->param->player) ? 1u : 0u;
}

// The caller owns the returned string and has to free it with QJL_StrBufFree.
static QJL_StrBuf *Message(const VskwSelectScreenWork *w, u32 n) { return QJL_MsgDataLoadStrbufNew(w->msg, n); }

// A window that could not be created has a null pointer, and printing to it does nothing, so the
// callers need no check of their own.
static void Print(VskwSelectScreenWork *w, u32 win, s32 x, s32 y, const QJL_StrBuf *s, u16 colour) {
  if (w->windows[win].window) PrintWindow_Print(&w->windows[win], w->queue, x, y, s, w->font, colour);
}

static void PrintCentred(VskwSelectScreenWork *w, u32 win, s32 y, const QJL_StrBuf *s, u16 colour) {
  BmpWin *b = w->windows[win].window;
  if (!b) return;
  // The width is in tiles, so times 4 is half of it in pixels. A window 32 tiles wide with a text
  // of 100 pixels starts at 128 - 50 = 78. A text wider than the window gives a negative x.
  const s32 x = (s32)BmpWin_GetSizeX(b) * 4 - (s32)QJL_FontGetBlockWidth(s, w->font, 0) / 2;
  Print(w, win, x, y, s, colour);
}

static void ClearWindow(VskwSelectScreenWork *w, u32 win) {
  if (w->windows[win].window) QJL_BitmapFill(BmpWin_GetBitmap(w->windows[win].window), 0);
}

// Sends the tile map at once but only marks the print window as pending. The text itself goes
// through the print queue, which FlushWindows serves with PrintWindow_Flush.
static void ShowWindow(VskwSelectScreenWork *w, u32 win) {
  BmpWin *b = w->windows[win].window;
  if (!b) return;
  BmpWin_FlushMap(b);
  QJL_BGSysLoadScr(BmpWin_GetBGIndex(b));
  w->windows[win].pending = TRUE;
}

static BmpWin *CreateWindow(u32 i) {
  const VskwSelectScreenWindow &d = sVskwSelectScreenWindows[i];
  // A row with a bad layer or without a size is reported and yields null instead of reaching the
  // window system. The drawing, showing and freeing helpers accept that null, so the screen
  // carries on without the window.
  if (d.layer >= BG_LAYER_COUNT || !d.width || !d.height) {
    std::fprintf(stderr, "qzport: film select: window %u has no usable layout (layer %u, %ux%u)\n", (unsigned)i,
                 (unsigned)d.layer, (unsigned)d.width, (unsigned)d.height);
    return nullptr;
  }
  return BmpWin_CreateDynamic(d.layer, d.x, d.y, d.width, d.height, (u8)d.palette, 0);
}

// ---------------------------------------------------------------- the graphics record

static VskwFrameTables VskwSelectScreenFrameTables(void) {
  return {&sVskwSelectScreenVRAMConfig, &sVskwSelectScreenLCDConfig, sVskwSelectScreenBGSetups,
          &sVskwSelectScreenClActSetup, SPRITES, TRUE};
}

VskwSelectScreenGraphic *VskwSelectScreenGraphic_Create(u32 displayLayout, HeapID heap) {
  auto *g = (VskwSelectScreenGraphic *)QJL_HeapAlloc(heap, sizeof(VskwSelectScreenGraphic), TRUE);
  const VskwFrameTables t = VskwSelectScreenFrameTables();
  g->unit = VskwFrame_Create(&t, displayLayout, heap);
  // The task keeps a pointer to this record as its work, so the record must stay allocated until
  // the task has been removed.
  g->vblankTask = QJL_VBlankTCBAdd(VskwFrame_VBlank, g, 0);
  return g;
}

void VskwSelectScreenGraphic_Update(VskwSelectScreenGraphic *) { ClActSys_Draw(); }

ClActUnit *VskwSelectScreenGraphic_GetClActUnit(VskwSelectScreenGraphic *g) { return g->unit; }

void VskwSelectScreenGraphic_Free(VskwSelectScreenGraphic *g) {
  if (!g) return;
  // The task goes first because it works on this record, which is cleared and released below. The
  // frame is then freed while its unit pointer is still readable.
  if (g->vblankTask) QJL_TCBRemove(g->vblankTask);
  const VskwFrameTables t = VskwSelectScreenFrameTables();
  VskwFrame_Free(&t, g->unit);
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  std::memset(g, 0, sizeof *g);
  QJL_HeapFree(g);
}

// ---------------------------------------------------------------- text, backgrounds, bar

void VskwSelectScreen_InitText(VskwSelectScreenWork *w) {
  const HeapID heap = Heap(w);
  w->font = QJL_FontCreate(FONT_FILE, 0, 0, FALSE, heap);
  // The font palette goes to row 15 of the main backgrounds: byte offset 15 * 32 = 480, and 32
  // bytes are one row of 16 colours.
  QJL_BGSysLoadVCLRDefault(ARC_FONT_PALETTE, 5, G2DIO_PLTT_MAIN_BG, FONT_PALETTE_ROW * 32, 32, heap);
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, heap);
  w->message = QJL_StrBufCreate(MESSAGE_CHARS, heap);
  for (VskwSelectScreenFilm &f : w->films) f.words = QJL_WordSetSystemCreateDefault(heap);
  w->releaseWords = QJL_WordSetSystemCreateDefault(heap);
  w->queue = PrintQueue_CreateDefault(heap);
  w->tasks = QJL_TCBExMgrCreate(heap, heap, TASKS, TASK_WORK);
}

// Releases in order of use: the printer was created on the task manager and the font, so it goes
// first, and the tasks go before their manager. Pointers are set to null after freeing, so a
// second call or a partly built record does no harm.
void VskwSelectScreen_FreeText(VskwSelectScreenWork *w) {
  if (w->printer) PrintStream_Delete(w->printer), w->printer = nullptr;
  if (w->tasks) QJL_TCBExMgrFreeTasks(w->tasks), QJL_TCBExMgrFree(w->tasks), w->tasks = nullptr;
  if (w->msg) QJL_MsgDataFree(w->msg), w->msg = nullptr;
  if (w->queue) PrintQueue_Clear(w->queue), PrintQueue_Free(w->queue), w->queue = nullptr;
  if (w->font) QJL_FontFree(w->font), w->font = nullptr;
  for (VskwSelectScreenFilm &f : w->films)
    if (f.words) QJL_WordSetSystemFree(f.words), f.words = nullptr;
  if (w->releaseWords) QJL_WordSetSystemFree(w->releaseWords), w->releaseWords = nullptr;
  if (w->message) QJL_StrBufFree(w->message), w->message = nullptr;
}

void VskwSelectScreenBG_Load(VskwSelectScreenWork *w) {
  const HeapID heap = Heap(w);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_SCREEN, heap);
  // 352 bytes are 11 rows, 0 to 10. That leaves the later rows to the menu (11), the touch bar
  // (13), the message frame (14) and the font (15), so a longer load here would overwrite or be
  // overwritten by them.
  QJL_G2DIOLoadArcVCLRDefault(arc, 6, G2DIO_PLTT_MAIN_BG, 0, 352, heap);
  QJL_G2DIOLoadArcVCLRDefault(arc, 7, G2DIO_PLTT_SUB_BG, 0, 480, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 16, 5, 0, 0, FALSE, heap);
  loadBGScrToVramByFileNoReserveNegAlign(arc, 31, 5, 0, 0, FALSE, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 15, 3, 0, 0, FALSE, heap);
  loadBGScrToVramByFileNoReserveNegAlign(arc, 29, 3, 0, 0, FALSE, heap);
  QJL_ArcToolFree(arc);
}

void VskwSelectScreen_CreateTouchBar(VskwSelectScreenWork *w) {
  const HeapID heap = Heap(w);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_BAR, heap);
  w->barChars = ClActSys_LoadChars(arc, 8, FALSE, CLACT_VRAM_MAIN, heap);
  w->barPalette = ClActSys_LoadPlttRange(arc, 0, CLACT_VRAM_MAIN, 14 * 32, 2, 2, heap);
  w->barCells = ClActSys_LoadCellAnims(arc, 12, 19, heap);
  QJL_ArcToolFree(arc);
  // The icons are copied to a local array because the resource numbers below are known only at run
  // time; the table itself stays unchanged.
  TouchBarItem items[TOUCH_ICONS];
  for (u32 i = 0; i < TOUCH_ICONS; i++) {
    items[i] = sVskwSelectScreenTouchBarIcons[i];
    // Icons of the bar's own kinds take its files; the others these.
    items[i].charRes = (u16)w->barChars;
    items[i].paletteRes = (u16)w->barPalette;
    items[i].cellRes = (u16)w->barCells;
  }
  TouchBarSetup s{};
  s.items = items;
  s.itemCount = TOUCH_ICONS;
  // The bar's sprites are made on the graphics record's unit, so that record has to exist before
  // this call and the bar has to be freed before it.
  s.unit = VskwSelectScreenGraphic_GetClActUnit(w->graphic);
  s.bgFrame = 1;
  s.bgPalette = 13;
  s.objPalette = 0;
  s.mappingMode = 2;
  s.noBand = FALSE;
  w->touchBar = TouchBar_Create(&s, heap);
  TouchBar_SetBgPriority(w->touchBar, 1);
}

void VskwSelectScreen_FreeTouchBar(VskwSelectScreenWork *w) {
  if (w->touchBar) TouchBar_Free(w->touchBar), w->touchBar = nullptr;
  // The bar goes before the resources its icons use. These tests treat 0 as a loaded resource, so
  // a field with nothing loaded must hold -1 and not 0; the last line restores that state.
  if (w->barPalette >= 0) ClActSys_FreePltt((u32)w->barPalette);
  if (w->barChars >= 0) ClActSys_FreeChars((u32)w->barChars);
  if (w->barCells >= 0) ClActSys_FreeCellAnims((u32)w->barCells);
  w->barPalette = w->barChars = w->barCells = -1;
}

void VskwSelectScreen_ShowPageIcons(VskwSelectScreenWork *w, BOOL show) {
  // Position 4 is the first one on the second page. If it holds no film, the icons stay hidden
  // even when the caller asks to show them.
  const BOOL shown = show && VskwSelectScreen_HoldsFilm(w, 4);
  TouchBar_SetIconVisible(w->touchBar, 4, shown);
  TouchBar_SetIconVisible(w->touchBar, 5, shown);
}

// Takes the font and the queue as they are now, so InitText has to come first.
void VskwSelectScreen_CreateMenuRes(VskwSelectScreenWork *w) {
  w->menuRes = AppTaskMenuRes_Create(MENU_LAYER, MENU_PALETTE, w->font, w->queue, Heap(w));
}

// ---------------------------------------------------------------- marks

static void LoadMarkFiles(VskwSelectScreenWork *w, u32 vram, u32 rows, s32 *chars, s32 *palette, s32 *cells) {
  const HeapID heap = Heap(w);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_MARKS, heap);
  *chars = ClActSys_LoadChars(arc, 21, FALSE, vram, heap);
  *palette = ClActSys_LoadPlttRange(arc, 2, vram, vram == CLACT_VRAM_MAIN ? 5 * 32 : 0, 0, rows, heap);
  *cells = ClActSys_LoadCellAnims(arc, 27, 39, heap);
  QJL_ArcToolFree(arc);
}

static ClActor *MarkSprite(VskwSelectScreenWork *w, s32 chars, s32 palette, s32 cells, VskwSelectScreenPos at,
                           u16 sequence, u8 bgPriority, u16 surface) {
  // A negative number means the files were not loaded, so no sprite is made. The null result is
  // stored by the callers, and the code that shows or frees the marks tests for it.
  if (chars < 0 || palette < 0 || cells < 0) return nullptr;
  const ClActorSetup s = {at.x, at.y, sequence, 0, bgPriority};
  ClActor *a = ClActor_Create(VskwSelectScreenGraphic_GetClActUnit(w->graphic), (u16)chars, (u16)palette, (u16)cells,
                              &s, surface, Heap(w));
  if (a) ClActor_SetAutoAnim(a, TRUE);
  return a;
}

// The sprites that use these files have to be deleted before this call. The numbers go back to -1,
// so a repeated call frees nothing twice.
static void FreeMarkFiles(s32 *chars, s32 *palette, s32 *cells) {
  if (*chars >= 0) ClActSys_FreeChars((u32)*chars);
  if (*palette >= 0) ClActSys_FreePltt((u32)*palette);
  if (*cells >= 0) ClActSys_FreeCellAnims((u32)*cells);
  *chars = *palette = *cells = -1;
}

void VskwSelectScreen_LoadNewMarkRes(VskwSelectScreenWork *w) {
  LoadMarkFiles(w, CLACT_VRAM_MAIN, 1, &w->newChars, &w->newPalette, &w->newCells);
}

void VskwSelectScreen_CreateNewMarks(VskwSelectScreenWork *w) {
  for (u32 i = 0; i < VSKW_SELECT_PANELS; i++)
    w->newMarks[i] = MarkSprite(w, w->newChars, w->newPalette, w->newCells, sVskwSelectScreenNewMarkPos[i],
                                NEW_MARK_SEQ, 2, 0);
}

void VskwSelectScreen_FreeNewMarks(VskwSelectScreenWork *w) {
  for (ClActor *&a : w->newMarks)
    if (a) ClActor_Delete(a), a = nullptr;
  FreeMarkFiles(&w->newChars, &w->newPalette, &w->newCells);
}

void VskwSelectScreen_LoadMarkRes(VskwSelectScreenWork *w) {
  LoadMarkFiles(w, CLACT_VRAM_SUB, 3, &w->markChars, &w->markPalette, &w->markCells);
}

void VskwSelectScreen_CreateMarks(VskwSelectScreenWork *w) {
  // The last argument selects the surface and must agree with the memory the files were loaded to:
  // 1 here for the sub screen, 0 for the NEW marks on the main screen.
  w->rankMark = MarkSprite(w, w->markChars, w->markPalette, w->markCells, sVskwSelectScreenMarkPos, RANK_MARK_SEQ,
                           1, 1);
}

void VskwSelectScreen_FreeMarks(VskwSelectScreenWork *w) {
  if (w->rankMark) ClActor_Delete(w->rankMark), w->rankMark = nullptr;
  FreeMarkFiles(&w->markChars, &w->markPalette, &w->markCells);
}

void VskwSelectScreen_ShowNewMarks(VskwSelectScreenWork *w, s32 page) {
  const ZuridovuSave *save = w->param ? w->param->save : nullptr;
  for (u32 i = 0; i < VSKW_SELECT_PANELS; i++) {
    if (!w->newMarks[i]) continue;
    // The watched flag asked is the position's, not the entry's slot.
    const s32 position = page * 4 + (s32)i;
    const BOOL watched = save && ZuridovuSave_IsSlotWatched(save, (u32)position);
    // Without a save, watched is false, so each panel that holds a film gets the mark. A panel
    // without a film has its mark hidden, whatever the flag says.
    ClActor_SetVisible(w->newMarks[i], !watched && VskwSelectScreen_HoldsFilm(w, position));
  }
}

// ---------------------------------------------------------------- the films

void VskwSelectScreen_LoadMovies(VskwSelectScreenWork *w, ZuridovuMenuParam *param) {
  const HeapID heap = Heap(w);
  BattleRec_LoadToolOverlay();
  allocateZuridovuBlk(heap);
  auto *creature = (PartyVsk *)QJL_HeapAlloc(heap, sizeof(PartyVsk), TRUE);
  QJL_StrBuf *name = QJL_StrBufCreate(TEXT_CHARS, heap);
  for (u32 slot = 0; slot < VSKW_SELECT_SLOTS; slot++) {
    VskwSelectScreenFilm &f = w->films[slot];
    // The word set belongs to the entry for the life of the screen, so it is kept across the
    // reset; otherwise its pointer would be lost here.
    QJL_WordSet *words = f.words;
    f = VskwSelectScreenFilm{};
    f.words = words;
    f.slot = (s32)slot;
    // Without a parameter block or save control the result is 0, the same as an empty slot. A
    // result of 1 therefore proves that param is not null, which the watched test further down
    // relies on.
    f.loadResult = param && param->saveControl ? (s32)Zuridovu_LoadDownloadedMovie(param->saveControl, heap, slot) : 0;
    if (f.loadResult != 1) {
      // -1 marks an entry without usable film data. The title lookup, the poster, the frame colour
      // and the details window each have a path for it.
      f.movie = -1;
      continue;
    }
    f.movie = (s32)Zuridovu_GetLoadedMovieField(FILM_MOVIE, nullptr);
    f.score = (s32)Zuridovu_GetLoadedMovieField(FILM_SCORE, nullptr);
    f.ending = (s32)Zuridovu_GetLoadedMovieField(FILM_ENDING, nullptr);
    f.releaseDate = Zuridovu_GetLoadedMovieField(FILM_DATE, nullptr);
    f.releaseTime = Zuridovu_GetLoadedMovieField(FILM_TIME, nullptr);
    f.watched = param->save && ZuridovuSave_IsSlotWatched(param->save, slot) ? 1 : 0;
    for (u32 c = 0; c < ZURIDOVU_CAST_MAX; c++) {
      // The buffer is reused for each cast member, so it is cleared first and nothing of the
      // previous one can remain in it.
      std::memset(creature, 0, sizeof *creature);
      Zuridovu_GetLoadedMovieField(FILM_CAST + c, creature);
      f.cast[c] = (u16)VoskParty_GetParam(creature, P_SPECIES, nullptr);
    }
    // Word 0 is the species of the first cast member, which the tagline can insert. PrintDetails
    // puts its numbers in words 2 to 4 and leaves this one alone.
    if (f.words) WordSet_LoadSpeciesName(f.words, 0, f.cast[0]);
  }
  QJL_StrBufFree(name);
  QJL_HeapFree(creature);
  // Valid films first in slot order, the others from the back.
  u32 front = 0, back = VSKW_SELECT_SLOTS;
  // With valid films in slots 1 and 4 of eight, order starts with slots 1 and 4, and slots 0, 2,
  // 3, 5, 6 and 7 fill positions 7, 6, 5, 4, 3 and 2. Each entry takes one end, so no position is
  // left unset.
  for (VskwSelectScreenFilm &f : w->films) {
    if (f.loadResult == 1) w->order[front++] = &f;
    else w->order[--back] = &f;
  }
  freeAndClearZuridovuBlk();
  BattleRec_UnloadToolOverlay();
}

// ---------------------------------------------------------------- windows

void VskwSelectScreen_CreateWindows(VskwSelectScreenWork *w) {
  // Stops before the message window, which PrintMessage opens when it is needed. FreeWindows
  // visits the later entries as well, so their window pointers must start out null.
  for (u32 i = 0; i < VSKW_SELECT_MESSAGE_WIN; i++) PrintWindow_Init(&w->windows[i], CreateWindow(i));
  LoadSysMsgBoxPalette(0, FRAME_PALETTE, 0, Heap(w));
  LoadSysMsgBox(0, FRAME_CHAR, FRAME_PALETTE, 0, Heap(w));
}

static void FreeWindow(VskwSelectScreenWork *w, u32 i) {
  if (w->windows[i].window) BmpWin_Free(w->windows[i].window);
  // Resetting the entry to a null window makes later prints, flushes and frees of it do nothing.
  PrintWindow_Init(&w->windows[i], nullptr);
}

void VskwSelectScreen_FreeWindows(VskwSelectScreenWork *w) {
  for (u32 i = 0; i < VSKW_SELECT_WINDOWS; i++) FreeWindow(w, i);
}

void VskwSelectScreen_FlushWindows(VskwSelectScreenWork *w) {
  for (PrintWindow &pw : w->windows)
    if (pw.window) PrintWindow_Flush(&pw, w->queue);
}

void VskwSelectScreen_PrintScreens(VskwSelectScreenWork *w) {
  for (u32 i = 0; i < VSKW_SELECT_PANELS; i++) {
    const s32 p = w->page * 4 + (s32)i;
    // Cleared even when the position is empty, so that turning the page leaves no text of the
    // previous film behind.
    ClearWindow(w, i);
    if (VskwSelectScreen_HoldsFilm(w, p)) {
      QJL_StrBuf *label = Message(w, MSG_PANEL_BASE + (u32)p);
      Print(w, i, 0, 4, label, COLOUR_PANEL);
      QJL_StrBufFree(label);
      QJL_StrBuf *title = Message(w, (u32)(MSG_TITLE_BASE + FilmAt(w, p)->movie));
      Print(w, i, 0, 20, title, COLOUR_PANEL);
      QJL_StrBufFree(title);
    }
    ShowWindow(w, i);
  }
}

static void PrintNumber(VskwSelectScreenWork *w, u32 message, const s32 *values, const u32 *digits,
                        const u32 *modes, u32 count, s32 x) {
  QJL_StrBuf *pattern = Message(w, message);
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
  // The two calls for date and time share one word set: each fills words 0 to count - 1 and
  // formats at once, before the next call overwrites them.
  for (u32 i = 0; i < count; i++) WordSetNumber(w->releaseWords, i, values[i], digits[i], modes[i], TRUE);
  QJL_WordSetFormatStrbuf(w->releaseWords, text, pattern);
  Print(w, 6, x, 0, text, COLOUR_RELEASE);
  QJL_StrBufFree(text);
  QJL_StrBufFree(pattern);
}

// Fills windows 4 (title), 5 (tagline) and 6 (release line) for one position, or blanks them when
// nothing is selected or held. The poster is not drawn here but requested for the vertical blank.
void VskwSelectScreen_PrintMovie(VskwSelectScreenWork *w, s32 position) {
  ClearWindow(w, 4);
  const VskwSelectScreenFilm *f = FilmAt(w, position);
  if (position == -1 || w->cursor == -1 || !VskwSelectScreen_HoldsFilm(w, position)) {
    ClearWindow(w, 5);
    ClearWindow(w, 6);
    if (w->rankMark) ClActor_SetVisible(w->rankMark, FALSE);
  } else {
    QJL_StrBuf *title = Message(w, (u32)(MSG_TITLE_BASE + f->movie));
    PrintCentred(w, 4, 8, title, COLOUR_TITLE);
    QJL_StrBufFree(title);
    ClearWindow(w, 5);
    // A film that does not load has no tagline.
    if (f->movie >= 0 && f->movie < (s32)VSKW_SELECT_MOVIES) {
      // The u16 cast keeps a message number above 32767 from being sign-extended into a huge u32,
      // since the table is signed.
      QJL_StrBuf *pattern = Message(w, (u32)(u16)sVskwSelectScreenTaglines[MovieIndex(f->movie)][Gender(w)]);
      QJL_StrBuf *tagline = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
      QJL_WordSetFormatStrbuf(f->words, tagline, pattern);
      PrintCentred(w, 5, 6, tagline, COLOUR_TITLE);
      QJL_StrBufFree(tagline);
      QJL_StrBufFree(pattern);
    }
    ClearWindow(w, 6);
    QJL_StrBuf *label = Message(w, sVskwSelectScreenReleaseMessages[2]);
    Print(w, 6, 0, 0, label, COLOUR_RELEASE);
    QJL_StrBufFree(label);
    // The date is packed by bytes from the top, the year counted from 2000, and the lowest byte is
    // not shown: 0x0C0B1E00 gives 2012, 11 and 30.
    const s32 date[3] = {(s32)(f->releaseDate >> 24 & 0xFF) + 2000, (s32)(f->releaseDate >> 16 & 0xFF),
                         (s32)(f->releaseDate >> 8 & 0xFF)};
    const u32 dateDigits[3] = {4, 2, 2}, dateModes[3] = {0, 2, 2};
    PrintNumber(w, sVskwSelectScreenReleaseMessages[0], date, dateDigits, dateModes, 3, 96);
    // The time takes the two middle bytes: 0x00123700 gives 18 and 55.
    const s32 time[2] = {(s32)(f->releaseTime >> 16 & 0xFF), (s32)(f->releaseTime >> 8 & 0xFF)};
    const u32 timeDigits[2] = {2, 2}, timeModes[2] = {2, 2};
    PrintNumber(w, sVskwSelectScreenReleaseMessages[1], time, timeDigits, timeModes, 2, 184);
    if (w->rankMark) {
      // An ending outside the table uses sequence 0 instead of reading past it. The mark then
      // appears only for a watched film.
      const u32 ending = f->ending >= 0 && f->ending < (s32)ENDINGS ? (u32)f->ending : 0;
      ClActor_SetSequence(w->rankMark, (u16)sVskwSelectScreenRankSequences[ending]);
      ClActor_SetAutoAnim(w->rankMark, TRUE);
      ClActor_SetVisible(w->rankMark, f->watched == 1);
    }
  }
  w->posterRequest = TRUE;
  for (u32 i = 4; i <= 6; i++) ShowWindow(w, i);
}

// ---------------------------------------------------------------- poster

static void LoadPosterMembers(HeapID heap, u32 palette, u32 screen, u32 chars) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_SCREEN, heap);
  QJL_G2DIOLoadArcVCLRDefault(arc, palette, G2DIO_PLTT_SUB_BG, 0, 32, heap);
  loadBGScrToVramByFileNoReserveNegAlign(arc, screen, POSTER_LAYER, 0, 0, FALSE, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, chars, POSTER_LAYER, 0, 0, FALSE, heap);
  QJL_ArcToolFree(arc);
}

// Runs as a vertical blank task and does nothing without a request. Several calls of PrintMovie
// before it runs cost one load, and the film is taken from page and cursor as they stand now, not
// from the position that was printed.
void VskwSelectScreen_VBlank(QJL_TCB *, void *work) {
  auto *w = (VskwSelectScreenWork *)work;
  if (!w->posterRequest) return;
  const s32 n = w->page * 4 + w->cursor;
  const VskwSelectScreenFilm *f = w->cursor == -1 ? nullptr : FilmAt(w, n);
  // No selection, an empty position and a broken film lead here: the cursor is -1, the position
  // has no entry, or the movie is -1.
  if (n < 0 || !f || f->movie == -1) {
    LoadPosterMembers(Heap(w), POSTER_DEFAULT_PALETTE, POSTER_DEFAULT_SCREEN, POSTER_DEFAULT_CHARS);
  } else {
    // The old poster's map is overwritten first, so it is not seen with the new film's palette or
    // tiles while those load. A poster number outside the tables leaves the layer in this filled
    // state.
    QJL_BGSysFillScr(POSTER_LAYER, 1);
    QJL_BGSysLoadScr(POSTER_LAYER);
    const u32 g = sVskwSelectScreenPosterGraphics[MovieIndex(f->movie)];
    if (g < POSTERS)
      LoadPosterMembers(Heap(w), sVskwSelectScreenPosterPalettes[g][1], sVskwSelectScreenPosterScreens[g][1],
                        sVskwSelectScreenPosterChars[g][1]);
  }
  w->posterRequest = FALSE;
}

// ---------------------------------------------------------------- blinkers

static void HoldBlink(BlinkPalAnm *b) {
  if (!b) return;
  BlinkPalAnm_SetAnimeCount(b, BLINK_HOLD);
  BlinkPalAnm_Main(b);
}

// Overwrites the stored pointers, so FreeBlinks has to be called before the frames are built again
// for another page.
void VskwSelectScreen_CreateBlinks(VskwSelectScreenWork *w) {
  for (u32 i = 0; i < VSKW_SELECT_PANELS; i++) {
    const s32 p = w->page * 4 + (s32)i;
    // A broken film has movie -1, which MovieIndex turns into entry 0; a panel without a film uses
    // colour 4.
    const u32 c = VskwSelectScreen_HoldsFilm(w, p) ? sVskwSelectScreenFrameColors[MovieIndex(FilmAt(w, p)->movie)]
                                                   : (u32)BLINK_NO_FILM;
    w->blinks[i] = BlinkPalAnm_Create((u16)(BLINK_COLOURS * i), BLINK_COLOURS, BLINK_TARGET, Heap(w));
    // The two ends of the blink are 80 colours, or five rows of 16, apart in the source palette.
    // Colour 2 blends between offsets 32 and 112, and panel 2 writes it to colours 32 to 47.
    BlinkPalAnm_SetPalBufferArc(w->blinks[i], ARC_SCREEN, BLINK_PALETTE, 16 * c, 16 * c + 80);
    HoldBlink(w->blinks[i]);
  }
}

void VskwSelectScreen_FreeBlinks(VskwSelectScreenWork *w) {
  for (BlinkPalAnm *&b : w->blinks)
    if (b) BlinkPalAnm_Free(b), b = nullptr;
}

// Restarts the blinking of one panel and holds the others. A number that is no panel, such as -1,
// holds them all.
void VskwSelectScreen_SetBlink(VskwSelectScreenWork *w, s32 panel) {
  for (s32 i = 0; i < (s32)VSKW_SELECT_PANELS; i++) {
    if (!w->blinks[i]) continue;
    if (i == panel) BlinkPalAnm_InitAnime(w->blinks[i]);
    else HoldBlink(w->blinks[i]);
  }
}

// ---------------------------------------------------------------- details, message, menus

static BmpWin *OpenFramedWindow(VskwSelectScreenWork *w, u32 win) {
  BmpWin *b = CreateWindow(win);
  // The entry is replaced without freeing what it held, so an open window has to be closed or
  // freed first.
  PrintWindow_Init(&w->windows[win], b);
  if (!b) return nullptr;
  BmpWin_DrawFrame(b, FRAME_KIND, FRAME_CHAR, FRAME_PALETTE);
  QJL_BitmapFill(BmpWin_GetBitmap(b), 255);
  return b;
}

static void CloseFramedWindow(VskwSelectScreenWork *w, u32 win) {
  BmpWin *b = w->windows[win].window;
  if (!b) return;
  // The frame is drawn separately from the window's own area and has to be erased separately. The
  // map is reloaded before FreeWindow, because the layer number is read from the window.
  BmpWin_ClearFrame(b, FRAME_KIND);
  BmpWin_ClearScreen(b);
  QJL_BGSysLoadScr(BmpWin_GetBGIndex(b));
  FreeWindow(w, win);
}

void VskwSelectScreen_PrintDetails(VskwSelectScreenWork *w, s32 position) {
  const VskwSelectScreenFilm *f = FilmAt(w, position);
  BmpWin *b = OpenFramedWindow(w, VSKW_SELECT_DETAILS_WIN);
  if (!b || !f) return;
  QJL_Bitmap *bitmap = BmpWin_GetBitmap(b);
  // Draws straight into the bitmap and not through the print queue, which is why this method
  // flushes the characters itself at the end.
  auto draw = [&](s32 x, s32 y, const QJL_StrBuf *s) { QJL_TextRendererDrawToBitmapEx(bitmap, x, y, s, w->font, PRINT_DEFAULT); };
  for (const auto &[n, y] : {std::pair<u32, s32>{MSG_DETAILS_HEAD, 0}, {MSG_DETAILS_SCORE, 56}, {MSG_DETAILS_CAST, 80}}) {
    QJL_StrBuf *s = Message(w, n);
    draw(4, y, s);
    QJL_StrBufFree(s);
  }
  if (f->movie >= 0) {
    // Here the movie number itself is the message number, without a base.
    QJL_StrBuf *s = Message(w, (u32)f->movie);
    draw(8, 96, s);
    QJL_StrBufFree(s);
  }
  QJL_StrBuf *score = Message(w, f->watched ? MSG_DETAILS_WATCHED : MSG_DETAILS_UNWATCHED);
  QJL_StrBuf *line = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
  if (f->watched) {
    // Scores are in tenths. For -57 word 3 is -5, word 4 is 7 and word 2 is -57. The remainder is
    // taken from the magnitude because -57 % 10 would be -7 in C++.
    const s32 magnitude = f->score < 0 ? -f->score : f->score;
    WordSetNumber(f->words, 3, f->score / 10, 3, 0, TRUE);
    WordSetNumber(f->words, 4, magnitude % 10, 1, 2, TRUE);
    WordSetNumber(f->words, 2, f->score, 4, 0, TRUE);
    QJL_WordSetFormatStrbuf(f->words, line, score);
  } else {
    QJL_StrBufCopy(line, score);
  }
  draw(216 - (s32)QJL_FontGetBlockWidth(line, w->font, 0), 56, line);
  QJL_StrBufFree(line);
  QJL_StrBufFree(score);
  QJL_StrBuf *name = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
  for (u32 i = 0; i < ZURIDOVU_CAST_MAX; i++) {
    // Species 0 is an empty cast place. Without the resident name table no names are drawn.
    if (!f->cast[i] || !g_QVLSpeciesNamesResident) continue;
    QJL_MsgDataLoadStrbuf(g_QVLSpeciesNamesResident, f->cast[i], name);
    draw(sVskwSelectScreenCastPos[i].x, sVskwSelectScreenCastPos[i].y, name);
  }
  QJL_StrBufFree(name);
  BmpWin_FlushChar(b);
  BmpWin_FlushMap(b);
  QJL_BGSysLoadScr(BmpWin_GetBGIndex(b));
}

void VskwSelectScreen_CloseDetails(VskwSelectScreenWork *w) { CloseFramedWindow(w, VSKW_SELECT_DETAILS_WIN); }

void VskwSelectScreen_PrintMessage(VskwSelectScreenWork *w, u32 message) {
  // The running printer goes first, because it writes to the window freed next and was given the
  // message buffer that is refilled below.
  if (w->printer) PrintStream_Delete(w->printer), w->printer = nullptr;
  if (w->windows[VSKW_SELECT_MESSAGE_WIN].window) FreeWindow(w, VSKW_SELECT_MESSAGE_WIN);
  BmpWin *b = OpenFramedWindow(w, VSKW_SELECT_MESSAGE_WIN);
  QJL_MsgDataLoadStrbuf(w->msg, message, w->message);
  if (!b) return;
  w->printer = PrintStream_Create(b, 0, 0, w->message, w->font, TextSpeed_GetCurrentWait(), w->tasks, 4, Heap(w), 15);
  BmpWin_FlushChar(b);
  BmpWin_FlushMap(b);
  QJL_BGSysLoadScr(BmpWin_GetBGIndex(b));
}

void VskwSelectScreen_CreateMenu(VskwSelectScreenWork *w, u32 kind) {
  if (kind >= MENUS) return;
  const VskwSelectScreenMenu &m = sVskwSelectScreenMenus[kind];
  // The count comes from the table, so it is limited to the length of the array behind the
  // pointer, two entries for yes and no and three for the others. A count of 5 for kind 2 becomes
  // 2, and a negative one becomes 0.
  const u32 limit = kind == 2 ? (u32)YESNO_MESSAGES : (u32)MENU_MESSAGES;
  u32 count = m.count < 0 ? 0u : (u32)m.count;
  if (count > limit) count = limit;
  if (count > MENU_ITEMS_MAX) count = MENU_ITEMS_MAX;
  AppTaskMenuItem items[MENU_ITEMS_MAX] = {};
  for (u32 i = 0; i < count; i++) {
    items[i].label = Message(w, m.messages[i]);
    items[i].colour = COLOUR_MENU;
    items[i].type = m.frames[i];
  }
  AppTaskMenuInit init{};
  init.heapId = Heap(w);
  init.itemCount = (u8)count;
  init.items = items;
  init.anchorBottomRight = TRUE;
  init.x = MENU_RIGHT;
  init.y = MENU_BOTTOM;
  init.width = (u8)m.width;
  init.height = MENU_ITEM_HEIGHT;
  w->menu = AppTaskMenu_Create(&init, w->menuRes);
  // The labels were created by this method, so it frees them; the same count is used as in the
  // loop that made them.
  for (u32 i = 0; i < count; i++) QJL_StrBufFree(items[i].label);
}

// Gives -1 until the chosen item has finished flashing, then the cursor position once. That call
// also frees the menu and closes the message window, so the caller has to keep the result: the
// next call returns -1 again.
s32 VskwSelectScreen_GetMenuResult(VskwSelectScreenWork *w) {
  if (!w->menu || !AppTaskMenu_IsFlashFinished(w->menu)) return -1;
  const s32 pos = AppTaskMenu_GetCursorPos(w->menu) & 0xFF;
  AppTaskMenu_Free(w->menu);
  w->menu = nullptr;
  CloseFramedWindow(w, VSKW_SELECT_MESSAGE_WIN);
  return pos;
}

}  // namespace QZ_NS
