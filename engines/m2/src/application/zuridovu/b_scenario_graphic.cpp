// The film battle's scenario screen, its drawing: the four lower-screen
// frames, the page windows and their queued text, the 21 actors (type and
// creature icons, the cursor's corners, the buttons), the tab flash and the
// line marker. The layout comes from the ROM's tables; every table is read
// within its own size, whatever its end marks say.
#include "m2/b_scenario.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/palette_fade.h"
#include "m2/btlv_effect.h"
#include "m2/qjl_net.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/voskgra.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Indexed by movie number to choose the frame's palette row. It is separate from sBScenarioSeries,
// which chooses the palette laid into the fade buffer, and the two differ in length.
QZ_MACHDATA u8 sBScenarioGraphicSeries[41] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioGraphicSeries", sBScenarioGraphicSeries, "u8")
QZ_MACHDATA u8 sBScenarioPaletteLoads[5][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioPaletteLoads", sBScenarioPaletteLoads, "u8")
QZ_MACHDATA u8 sBScenarioCharLoads[2][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioCharLoads", sBScenarioCharLoads, "u8")
QZ_MACHDATA u8 sBScenarioScreenLoads[2][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioScreenLoads", sBScenarioScreenLoads, "u8")
QZ_MACHDATA u8 sBScenarioSummaryWindows[9][6] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioSummaryWindows", sBScenarioSummaryWindows, "u8")
QZ_MACHDATA u8 sBScenarioScriptWindows[10][6] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioScriptWindows", sBScenarioScriptWindows, "u8")
QZ_MACHDATA u8 sBScenarioCastWindows[13][6] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioCastWindows", sBScenarioCastWindows, "u8")
QZ_MACHDATA u8 sBScenarioSummaryTouchRects[4][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioSummaryTouchRects", sBScenarioSummaryTouchRects, "u8")
QZ_MACHDATA u8 sBScenarioScriptTouchRects[5][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioScriptTouchRects", sBScenarioScriptTouchRects, "u8")
QZ_MACHDATA u8 sBScenarioCastTouchRects[5][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioCastTouchRects", sBScenarioCastTouchRects, "u8")
QZ_MACHDATA u8 sBScenarioTypeSetups[7][8] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioTypeSetups", sBScenarioTypeSetups, "u8")
QZ_MACHDATA u8 sBScenarioIconSetups[7][8] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioIconSetups", sBScenarioIconSetups, "u8")
QZ_MACHDATA u8 sBScenarioCursorSetups[5][8] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioCursorSetups", sBScenarioCursorSetups, "u8")
QZ_MACHDATA u8 sBScenarioButtonSetups[6][8] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioButtonSetups", sBScenarioButtonSetups, "u8")
QZ_MACHDATA s16 sBScenarioTypeResources[5] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioTypeResources", sBScenarioTypeResources, "s16")
QZ_MACHDATA s16 sBScenarioIconResources[5] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioIconResources", sBScenarioIconResources, "s16")
QZ_MACHDATA s16 sBScenarioCursorResources[5] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioCursorResources", sBScenarioCursorResources, "s16")
QZ_MACHDATA s16 sBScenarioButtonResources[5] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioButtonResources", sBScenarioButtonResources, "s16")
QZ_MACHDATA s16 sBScenarioCursorPlaces[3][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioCursorPlaces", sBScenarioCursorPlaces, "s16")
QZ_MACHDATA s16 sBScenarioCursorPositions[5][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioCursorPositions", sBScenarioCursorPositions, "s16")
QZ_MACHDATA s16 sBScenarioButtonsVisible[3][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioButtonsVisible", sBScenarioButtonsVisible, "s16")
QZ_MACHDATA s16 sBScenarioScrolls[3][2] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioScrolls", sBScenarioScrolls, "s16")
QZ_MACHDATA s16 sBScenarioFlashRects[4][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioFlashRects", sBScenarioFlashRects, "s16")
QZ_MACHDATA u16 sBScenarioFlashPalettes[4][2] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioFlashPalettes", sBScenarioFlashPalettes, "u16")
QZ_MACHDATA s16 sBScenarioFlashSteps[4][2] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioFlashSteps", sBScenarioFlashSteps, "s16")
QZ_MACHDATA s16 sBScenarioMarkerPositions[2] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioMarkerPositions", sBScenarioMarkerPositions, "s16")

QZ_MACHDATA u8 sBScenarioSeries[42] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioSeries", sBScenarioSeries, "u8")
QZ_MACHDATA s16 sBScenarioSeriesPalettes[4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioSeriesPalettes", sBScenarioSeriesPalettes, "s16")
QZ_MACHDATA QJL_BGSysLCDConfig sBScenarioDisplay = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioDisplay", sBScenarioDisplay, "s32")
QZ_MACHDATA QJL_BGSysHeader sBScenarioFrameHeaders[4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_graphic_sBScenarioFrameHeaders", sBScenarioFrameHeaders,
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32")

// The window and touch tables of the three pages, in page order.
QZ_MACHDATA u8 (*sBScenarioWindowTables[3])[6] = {sBScenarioSummaryWindows, sBScenarioScriptWindows,
                                                  sBScenarioCastWindows};
// These must match the row counts of the three arrays above, because CreateWindows relies on them
// to stay inside a table that has no end mark.
QZ_MACHDATA u8 sBScenarioWindowCounts[3] = {9, 10, 13};
QZ_MACHDATA u8 (*sBScenarioTouchRectTables[3])[4] = {sBScenarioSummaryTouchRects, sBScenarioScriptTouchRects,
                                                     sBScenarioCastTouchRects};
// Row counts of the touch tables, needed for the same reason: HitRects copies exactly this many
// rows.
QZ_MACHDATA u8 sBScenarioTouchRectCounts[3] = {4, 5, 5};

namespace {

enum : u32 {
  ARC_SCREEN = 100,
  ARC_TYPES = 82,
  ARC_ICONS = 7,
  ARC_CURSOR = 11,
  LOAD_END = 255,
  MAX_LOADS = 8,
  FLASH_FRAME = 7,
  FLASH_RUNNING = 0x1,
  FLASH_KINDS = 4,
  FLASH_STEPS = 4,
  SEQ_MARKER = 10,
  TEXT_CHARS = 128,
  TYPE_PALETTE = 33,
  TYPE_CELLS = 59,
  TYPE_ANIMS = 62,
  CURSOR_PALETTE = 421,
  CURSOR_CHARS = 424,
  CURSOR_CELLS = 425,
  CURSOR_ANIMS = 426,
  BUTTON_PALETTE = 10,
  BUTTON_CHARS = 26,
  BUTTON_CELLS = 28,
  BUTTON_ANIMS = 40,
  FONT_ARC = 23,
  FONT_PALETTE_FILE = 6,
  FRAME_PALETTE_FILE = 15,
  FADE_SUB_BG = 1,
  FADE_SUB_OBJ = 3,
  SUB_FRAME_FIRST = 4,
  SUB_FRAMES = 4,
  ALL_SUB_PLANES = PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ,
};

// Where each group begins in the actor array, in BSCN_GROUP order. With the sizes below, 6 + 6 + 4
// + 5 gives the 21 actors, so a changed size means moving the groups after it.
const u32 kGroupFirst[4] = {BSCN_ACT_TYPE, BSCN_ACT_ICON, BSCN_ACT_CURSOR, BSCN_ACT_BUTTON};
const u32 kGroupSize[4] = {6, 6, 4, 5};

} // namespace

static HeapID Heap(const BScenarioWork *w) { return w->param->heap; }

// Gives null for a window number out of range as well as for an empty slot, so callers need one
// test for both.
static BmpWin *Window(const BScenarioWork *w, u32 i) { return i < BSCN_WINDOWS ? w->windows[i].win : nullptr; }

static BOOL FrameExists(u32 frame) { return frame < BG_LAYER_COUNT && QJL_BGSysIsScrHeapExists(frame) != nullptr; }

// An unknown page is treated as page 0, which keeps it a valid index into the three-row page
// tables.
static u32 PageOf(u32 page) { return page < 3 ? page : 0; }

// Reads 0 when there is no table or the index is past its end; the code that places actors depends
// on this for points that do not exist.
s16 BScenarioGraphic_GetPosition(const BScenarioWork *w, u32 n) {
  return w->positions && n < BSCN_POSITIONS ? w->positions[n] : (s16)0;
}

// Returns the row of the rectangle just touched; the choice screen calls this too, with its own
// tables.
s32 BScenarioGraphic_HitRects(const u8 *rects, u32 max) {
  // The ROM's table may lack its end mark: it is copied with one.
  u8 table[(BSCN_WINDOWS + 1) * 4];
  // Leaves room for the end mark: the buffer holds one row more than the largest count copied.
  if (max > BSCN_WINDOWS) max = BSCN_WINDOWS;
  std::memcpy(table, rects, max * 4);
  // With five rows the mark goes into bytes 20 to 23, right after the last real rectangle.
  std::memset(table + max * 4, 0xFF, 4);
  return QJL_HIDGetTouchPressedRect(table);
}

// ---------------------------------------------------------------- frames

void BScenarioMain_InitBG(const QJL_BGSysLCDConfig *display, const QJL_BGSysHeader *headers) {
  // Sets up the lower screen for both the scenario and the choice screen, each passing its own
  // display settings and four headers.
  QJL_BGSysSetLCDConfigForEngine(display, 1);
  for (u32 i = 0; i < SUB_FRAMES; i++) {
    // The headers are listed from the highest frame down: headers[0] makes frame 7 and headers[3]
    // makes frame 4.
    const u32 frame = SUB_FRAME_FIRST + SUB_FRAMES - 1 - i;  // 7, 6, 5, 4
    QJL_BGSysCreateBG(frame, &headers[i], BG_MODE_TEXT);
  }
  for (u32 frame : {5u, 4u}) {
    if (!FrameExists(frame)) continue;
    QJL_BGSysClearScr(frame);
    QJL_BGSysFillChar(frame, 0, 1, 0);
    QJL_BGSysQueueScrLoad(frame);
  }
  // The planes are switched on last, after frames 5 and 4 have been cleared, so their old contents
  // do not show.
  QJL_BGSysSetBGEnabledB(ALL_SUB_PLANES, TRUE);
}

// Hides the planes before releasing their frames. A frame that was never made is passed over, so a
// partly built screen can be torn down as well.
void BScenarioMain_FreeBG(void) {
  QJL_BGSysSetBGEnabledB(ALL_SUB_PLANES, FALSE);
  for (u32 frame = SUB_FRAME_FIRST; frame < SUB_FRAME_FIRST + SUB_FRAMES; frame++)
    if (FrameExists(frame)) QJL_BGSysReleaseBG(frame);
}

// Keeps the low two bits, so a table byte of 6 gives series 2, and a movie number past the table
// gives series 0. The result is always 0 to 3.
static u32 SeriesOf(const u8 *table, u32 size, u32 movie) { return movie < size ? table[movie] & 3u : 0u; }

// Needs the frames from BScenarioMain_InitBG, because characters and maps for a frame that does
// not exist are skipped. If the archive can't be opened nothing is loaded.
void BScenarioGraphic_LoadBG(BScenarioWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_SCREEN, Heap(w));
  if (!arc) return;
  const u32 series = SeriesOf(sBScenarioGraphicSeries, sizeof sBScenarioGraphicSeries, w->movieNumber);
  // The series picks one palette row; the character and map loads below are the same for every
  // movie.
  const u8 *p = sBScenarioPaletteLoads[series];
  QJL_G2DIOLoadArcVCLRDefault(arc, p[1], p[0], p[2], 0, Heap(w));
  for (u32 i = 0; i < 2 && i < MAX_LOADS; i++) {
    const u8 *c = sBScenarioCharLoads[i];
    if (c[0] == LOAD_END) break;
    if (FrameExists(c[0])) QJL_BGSysLoadArcVCGRStatic(arc, c[1], c[0], c[2], 0, FALSE, Heap(w));
  }
  for (u32 i = 0; i < 2 && i < MAX_LOADS; i++) {
    const u8 *s = sBScenarioScreenLoads[i];
    if (s[0] == LOAD_END) break;
    if (FrameExists(s[0])) QJL_G2DIOLoadVSCRSync(arc, s[1], s[0], s[2], 0, 0, FALSE, Heap(w));
  }
  QJL_ArcToolFree(arc);
}

// Moves frame 7, the same frame whose tabs the flash recolours, to the page's two offsets.
void BScenarioGraphic_ScrollBG(BScenarioWork *, u32 page) {
  if (!FrameExists(FLASH_FRAME)) return;
  const s16 *s = sBScenarioScrolls[PageOf(page)];
  QJL_BGSysMoveBGReq(FLASH_FRAME, 0, s[0]);
  QJL_BGSysMoveBGReq(FLASH_FRAME, 3, s[1]);
}

// The fade's buffers: the live lower-screen palettes with the font's, the
// frame's and the movie's series palettes laid over, then the fade-in.
void BScenarioMain_InitPalettes(BScenarioWork *w) {
  PaletteFade *fade = w->fade;
  const HeapID heap = Heap(w);
  // The live palettes are copied first and the files laid over them. Sizes are in bytes and
  // offsets in colours of two bytes each, so the font takes colours 128 to 143, the frame 144 to
  // 159 and the series 160 to 207.
  if (fade) {
    PaletteFade_LoadFromVRAM(fade, FADE_SUB_BG, 0, 256);
    PaletteFade_LoadFromVRAM(fade, FADE_SUB_BG, 160, 96);
    PaletteFade_LoadVCLR(fade, FONT_ARC, FONT_PALETTE_FILE, heap, FADE_SUB_BG, 32, 128);
    PaletteFade_LoadVCLR(fade, ARC_SCREEN, FRAME_PALETTE_FILE, heap, FADE_SUB_BG, 32, 144);
    const s16 file = sBScenarioSeriesPalettes[SeriesOf(sBScenarioSeries, sizeof sBScenarioSeries, w->movieNumber)];
    if (file >= 0) PaletteFade_LoadVCLR(fade, ARC_SCREEN, (u32)file, heap, FADE_SUB_BG, 96, 160);
  }
  QJL_NetSetIconScreen(0, heap);
  // The net icon is set up even without a fade object; only the palette work depends on one.
  if (!fade) return;
  // Object palettes are copied after the icon call, so the buffer holds them as they are when the
  // fade-in from 16 to 0 begins.
  PaletteFade_LoadFromVRAM(fade, FADE_SUB_OBJ, 0, 480);
  PaletteFade_StartFade(fade, (1u << FADE_SUB_BG) | (1u << FADE_SUB_OBJ), 0xFFFF, 0, 16, 0, 0, BtlvEffect_GetTCBManager());
}

// ---------------------------------------------------------------- windows and text

void BScenarioGraphic_FreeWindows(BScenarioWork *w) {
  for (BScenarioWindow &s : w->windows) {
    if (s.win) {
      // The window is blanked and taken off the screen map before it is freed; otherwise the old
      // page's text would stay visible under the new page.
      QJL_BitmapFill(BmpWin_GetBitmap(s.win), 0);
      BmpWin_ClearScreen(s.win);
      BmpWin_Free(s.win);
    }
    s.win = nullptr;
    // A mark left over would make UpdatePrint treat the next window in this slot as having new
    // text.
    s.pending = 0;
  }
}

// Replaces the current page's windows with those of the given page. The new windows do not appear
// at once: UpdatePrint puts each one on the screen later.
void BScenarioGraphic_CreateWindows(BScenarioWork *w, u32 page) {
  // Clearing the mask makes UpdatePrint write the map of every new window again, once each.
  w->windowMapMask = 0;
  BScenarioGraphic_FreeWindows(w);
  page = PageOf(page);
  const u8(*t)[6] = sBScenarioWindowTables[page];
  u32 slot = 0;
  for (u32 i = 0; i < sBScenarioWindowCounts[page] && slot < BSCN_WINDOWS; i++) {
    const u8 *e = t[i];
    if (e[0] == 255) break;
    // A window on a frame the screen has not made, or of no size, is left out.
    if (FrameExists(e[0]) && e[3] && e[4]) w->windows[slot].win = BmpWin_CreateDynamic(e[0], e[1], e[2], e[3], e[4], e[5], 1);
    // The slot moves on even when a row was left out, so window numbers keep matching table rows.
    slot++;
  }
}

// Only blanks the bitmap; the pending mark makes UpdatePrint upload the empty picture on a later
// call.
void BScenarioGraphic_ClearWindow(BScenarioWork *w, u32 window) {
  BmpWin *b = Window(w, window);
  if (!b) return;
  QJL_BitmapFill(BmpWin_GetBitmap(b), 0);
  w->windows[window].pending = 1;
}

// Queues text for a window; the drawing happens in the queue and the upload in UpdatePrint. With
// keep set the old contents stay, so several texts can share one window.
void BScenarioGraphic_Print(BScenarioWork *w, u32 window, s32 x, s32 y, const QJL_StrBuf *text, u32 align, u16 colour,
                            BOOL ownFont, BOOL keep) {
  BmpWin *b = Window(w, window);
  if (!b || !text || !w->queue) return;
  if (!keep) QJL_BitmapFill(BmpWin_GetBitmap(b), 0);
  QJL_Font *font = ownFont ? w->font : w->param->font;
  if (font && (align == 1 || align == 2)) {
    const s32 width = (s32)QJL_FontGetBlockWidth(text, font, 0);
    // Align 1 makes x the right edge and 2 the middle: for x 100 and a text 40 wide the text
    // starts at 60 or at 80. Other values leave x as the left edge.
    x -= align == 1 ? width : width / 2;
  }
  if (font) PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(b), x, y, text, font, colour);
  w->windows[window].pending = 1;
}

// Formats the value into a temporary string and passes it to Print with keep off, so a new number
// replaces the old one instead of being drawn over it.
void BScenarioGraphic_PrintNumber(BScenarioWork *w, u32 window, s32 x, s32 y, s32 value, u32 digits, u32 align,
                                  BOOL ownFont) {
  QJL_StrBuf *s = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
  if (!s) return;
  QJL_WordSetFormatNumber(s, value, digits, NUMBER_ZEROS, TRUE);
  BScenarioGraphic_Print(w, window, x, y, s, align, 0x0440, ownFont, FALSE);
  QJL_StrBufFree(s);
}

// Handles one thing per window and call. A window with new text waits for the queue, then has its
// characters uploaded; its map follows on a later call, so the map does not show tiles before they
// are filled.
void BScenarioGraphic_UpdatePrint(BScenarioWork *w) {
  if (w->queue) PrintQueue_Main(w->queue);
  for (u32 i = 0; i < BSCN_WINDOWS; i++) {
    BScenarioWindow &s = w->windows[i];
    if (!s.win) continue;
    const BOOL queued = w->queue && PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(s.win));
    if (s.pending) {
      if (queued) continue;
      BmpWin_FlushChar(s.win);
      s.pending = 0;
    } else if (!(w->windowMapMask & (1u << i))) {
      BmpWin_FlushMap(s.win);
      QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(s.win));
      // One bit per window, so window 3 sets 0x8; with the bit set the map is not written again
      // until CreateWindows clears the mask.
      w->windowMapMask |= 1u << i;
    }
  }
}

s32 BScenarioGraphic_GetTouched(BScenarioWork *, u32 page) {
  page = PageOf(page);
  return BScenarioGraphic_HitRects(&sBScenarioTouchRectTables[page][0][0], sBScenarioTouchRectCounts[page]);
}

// ---------------------------------------------------------------- actors

static ClActor *Actor(const BScenarioWork *w, u32 i) { return i < BSCN_ACTORS ? w->actors[i] : nullptr; }

// Swaps the picture inside the character slot the actor already uses instead of loading another
// one. This is why InitActors gives each of the six type icons a slot of its own.
void BScenarioGraphic_SetTypeIcon(BScenarioWork *w, u32 actor, u32, u32 type) {
  if (actor >= 6 || w->chars[BSCN_ACT_TYPE + actor] < 0) return;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_TYPES, Heap(w))) {
    G2dCharacterData *cd = nullptr;
    if (void *file = QJL_G2DIOReadOBJVCGRArc(arc, AppMenuCommon_GetTypeIconCharFile(type), FALSE, &cd, Heap(w))) {
      // The character data is read out of the file buffer, so the buffer can be freed only after
      // the replacement.
      if (cd) ClActSys_ReplaceCharData((u32)w->chars[BSCN_ACT_TYPE + actor], cd);
      QJL_HeapFree(file);
    }
    QJL_ArcToolFree(arc);
  }
  if (ClActor *a = Actor(w, BSCN_ACT_TYPE + actor)) ClActor_SetPalette(a, AppMenuCommon_GetTypeIconPaletteIndex(type), 0);
}

// Changes the colours only; the icon's picture is fixed by the character file InitActors loaded
// for this cast entry.
void BScenarioGraphic_SetIconPalette(BScenarioWork *w, u32 i, u32 species, u32 sex) {
  if (i >= 6) return;
  if (ClActor *a = Actor(w, BSCN_ACT_ICON + i)) ClActor_SetPalette(a, VoskIcon_GetPalette(species, 0, sex, 0), 0);
}

// Folds every negative load result into -1, the one value used for an empty slot.
static s32 Slot(s32 r) { return r < 0 ? -1 : r; }

// Builds one group of actors from a setup table and its resource row. Every index from the tables
// is range checked, and without the unit, palette or cells the group is simply not made.
void BScenarioGraphic_CreateActors(BScenarioWork *w, const u8 *setups, u32 setupCount, const s16 *res) {
  const u32 group = res[4] >= 0 && res[4] < 4 ? (u32)res[4] : BSCN_GROUP_TYPE;
  const s32 palette = res[0] >= 0 && res[0] < (s32)BSCN_PALETTES ? w->palettes[res[0]] : -1;
  const s32 cells = res[2] >= 0 && res[2] < (s32)BSCN_CELLS ? w->cells[res[2]] : -1;
  u32 count = res[3] > 0 ? (u32)res[3] : 0;
  if (count > setupCount) count = setupCount;
  // The group's size is the last limit and keeps a group from running into the next one's slots: a
  // count of 9 with 7 setup rows and a group of 6 makes 6 actors.
  if (count > kGroupSize[group]) count = kGroupSize[group];
  if (!w->unit || palette < 0 || cells < 0) return;
  for (u32 i = 0; i < count; i++) {
    const u8 *e = setups + 8 * i;
    if (e[0] == 255) break;
    const s32 chars = e[7] < BSCN_CHARS ? w->chars[e[7]] : -1;
    // An actor without characters is skipped, but its place in the array stays empty, so the ones
    // after it keep their numbers.
    if (chars < 0) continue;
    const ClActorSetup setup = {BScenarioGraphic_GetPosition(w, 2u * e[6]), BScenarioGraphic_GetPosition(w, 2u * e[6] + 1),
                                e[0], e[1], e[2]};
    ClActor *a = ClActor_Create(w->unit, (u16)chars, (u16)palette, (u16)cells, &setup, CLACT_VRAM_SUB, Heap(w));
    if (!a) continue;
    ClActor_SetVisible(a, e[3] == 1);
    if (e[5] & 1) ClActor_SetAutoAnim(a, TRUE);
    if (e[5] & 2) ClActor_SetFlip(a, 1, TRUE);
    if (e[5] & 4) ClActor_SetFlip(a, 0, TRUE);
    w->actors[kGroupFirst[group] + i] = a;
  }
}

// Creates the unit, loads each group's resources from its archive and only then builds the actors,
// since CreateActors gives up on a group whose palette or cells are missing.
void BScenarioGraphic_InitActors(BScenarioWork *w) {
  const HeapID heap = Heap(w);
  if (!ClActSys_Get()) return;
  w->unit = ClActUnit_Create(BSCN_ACTORS, 0, heap);
  if (!w->unit) return;
  ClActUnit_UseSystemRenderer(w->unit);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_TYPES, heap)) {
    w->palettes[BSCN_GROUP_TYPE] = Slot(ClActSys_LoadPlttRange(arc, TYPE_PALETTE, CLACT_VRAM_SUB, 128, 0, 3, heap));
    w->cells[BSCN_GROUP_TYPE] = Slot(ClActSys_LoadCellAnims(arc, TYPE_CELLS, TYPE_ANIMS, heap));
    // Each slot starts with the picture of type 0, just so that it exists; SetTypeIcon replaces it
    // later.
    for (u32 i = 0; i < 6; i++)
      w->chars[BSCN_ACT_TYPE + i] =
          Slot(ClActSys_LoadChars(arc, AppMenuCommon_GetTypeIconCharFile(0), FALSE, CLACT_VRAM_SUB, heap));
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_ICONS, heap)) {
    w->palettes[BSCN_GROUP_ICON] = Slot(ClActSys_LoadPltt(arc, VoskIcon_GetPaletteFile(), CLACT_VRAM_SUB, 0, heap));
    w->cells[BSCN_GROUP_ICON] =
        Slot(ClActSys_LoadCellAnims(arc, VoskIcon_GetCellFile_Sub(), getOBJTileMapping_SubEng(), heap));
    for (u32 i = 0; i < 6; i++) {
      const BScenarioCastEntry &c = w->cast[i];
      // Places past the party's size load the icon of species 0, so all six slots are filled and
      // no actor is left without characters.
      const u32 file = i < w->partyCount ? VoskParty_GetIconIndex((u32)c.species, 0, (u32)c.sex, 0)
                                         : VoskParty_GetIconIndex(0, 0, 0, 0);
      w->chars[BSCN_ACT_ICON + i] = Slot(ClActSys_LoadChars(arc, file, FALSE, CLACT_VRAM_SUB, heap));
    }
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_CURSOR, heap)) {
    w->palettes[BSCN_GROUP_CURSOR] =
        Slot(ClActSys_LoadPlttRange(arc, CURSOR_PALETTE, CLACT_VRAM_SUB, 224, 4, 1, heap));
    w->cells[BSCN_GROUP_CURSOR] = Slot(ClActSys_LoadCellAnims(arc, CURSOR_CELLS, CURSOR_ANIMS, heap));
    // One character set is loaded for the cursor and one for the buttons; the setup rows reach
    // them through byte 7, as slots 12 and 13.
    w->chars[12] = Slot(ClActSys_LoadChars(arc, CURSOR_CHARS, FALSE, CLACT_VRAM_SUB, heap));
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_SCREEN, heap)) {
    w->palettes[BSCN_GROUP_BUTTON] = Slot(ClActSys_LoadPlttRange(arc, BUTTON_PALETTE, CLACT_VRAM_SUB, 256, 0, 5, heap));
    w->cells[BSCN_GROUP_BUTTON] = Slot(ClActSys_LoadCellAnims(arc, BUTTON_CELLS, BUTTON_ANIMS, heap));
    w->chars[13] = Slot(ClActSys_LoadChars(arc, BUTTON_CHARS, FALSE, CLACT_VRAM_SUB, heap));
    QJL_ArcToolFree(arc);
  }
  BScenarioGraphic_CreateActors(w, &sBScenarioTypeSetups[0][0], 7, sBScenarioTypeResources);
  BScenarioGraphic_CreateActors(w, &sBScenarioIconSetups[0][0], 7, sBScenarioIconResources);
  BScenarioGraphic_CreateActors(w, &sBScenarioCursorSetups[0][0], 5, sBScenarioCursorResources);
  BScenarioGraphic_CreateActors(w, &sBScenarioButtonSetups[0][0], 6, sBScenarioButtonResources);
  for (u32 i = 0; i < 4; i++)
    if (ClActor *a = Actor(w, BSCN_ACT_CURSOR + i)) ClActor_SetPalette(a, 0, 0);
  // Makes the panel a translucent object, so what lies behind it can show through.
  if (ClActor *panel = Actor(w, BSCN_ACT_BUTTON + (u32)BSCN_BTN_PANEL)) ClActor_SetObjMode(panel, GX_OAM_MODE_XLU);
}

// Deletes the actors before the resources they use, and the unit last. Every slot is reset to null
// or -1, so a second call finds nothing to free.
void BScenarioGraphic_FreeActors(BScenarioWork *w) {
  for (ClActor *&a : w->actors) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  for (s32 &r : w->palettes) {
    if (r >= 0) ClActSys_FreePltt((u32)r);
    r = -1;
  }
  for (s32 &r : w->chars) {
    if (r >= 0) ClActSys_FreeChars((u32)r);
    r = -1;
  }
  for (s32 &r : w->cells) {
    if (r >= 0) ClActSys_FreeCellAnims((u32)r);
    r = -1;
  }
  if (w->unit) ClActUnit_Delete(w->unit);
  w->unit = nullptr;
}

void BScenarioGraphic_SetActorVisible(BScenarioWork *w, u32 group, u32 index, BOOL on) {
  // The index is checked against its own group: index 4 in the four-actor cursor group would
  // otherwise reach the first button.
  if (group >= 4 || index >= kGroupSize[group]) return;
  if (ClActor *a = Actor(w, kGroupFirst[group] + index)) ClActor_SetVisible(a, on);
}

// Shows or hides all four corners, and moves them when they are shown and the place is valid. With
// a place out of range only the visibility changes.
void BScenarioGraphic_SetCursor(BScenarioWork *w, BOOL visible, s32 place) {
  for (u32 i = 0; i < 4; i++) {
    ClActor *a = Actor(w, BSCN_ACT_CURSOR + i);
    if (!a) continue;
    ClActor_SetVisible(a, visible);
    if (!visible || place < 0 || place >= 5) continue;
    const s16 point = sBScenarioCursorPositions[place][i];
    // No point becomes 0xFFFF, so the lookup asks for entries 131070 and 131071 and gets 0 for an
    // index past the table.
    const u32 n = point >= 0 ? (u32)point : 0xFFFFu;
    ClActor_SetPos(a, BScenarioGraphic_GetPosition(w, 2 * n), BScenarioGraphic_GetPosition(w, 2 * n + 1));
  }
}

void BScenarioGraphic_UpdateCursor(BScenarioWork *w, BOOL visible, u32 page, u32 cursor) {
  if (page >= 3 || cursor >= 4) return;
  const s16 place = sBScenarioCursorPlaces[page][cursor];
  // With no place for this cursor the call changes nothing at all, so asking it to hide the
  // corners there leaves them as they are.
  if (place != -1) BScenarioGraphic_SetCursor(w, visible, place);
}

void BScenarioGraphic_SetButtonsVisible(BScenarioWork *w, u32 page) {
  page = PageOf(page);
  // Covers the first three buttons; the panel and the marker are switched by their own functions
  // below.
  for (u32 i = 0; i < 3; i++) BScenarioGraphic_SetActorVisible(w, BSCN_GROUP_BUTTON, i, sBScenarioButtonsVisible[page][i] != -1);
}

// Starts a button's animation; IsButtonAnimating then tells when it has run out.
void BScenarioGraphic_SetButtonAnim(BScenarioWork *w, u32 button, u32 sequence) {
  ClActor *a = button < 5 ? Actor(w, BSCN_ACT_BUTTON + button) : nullptr;
  if (!a) return;
  ClActor_SetSequence(a, (u16)sequence);
  ClActor_SetAutoAnim(a, TRUE);
}

// A button that was never made counts as not animating, so a caller waiting for the end is not
// held up by it.
BOOL BScenarioGraphic_IsButtonAnimating(BScenarioWork *w, u32 button) {
  ClActor *a = button < 5 ? Actor(w, BSCN_ACT_BUTTON + button) : nullptr;
  return a && ClActor_IsAnimActive(a);
}

// The page is not run through PageOf here, so the panel shows for any value other than the summary
// page.
void BScenarioGraphic_SetPlateVisible(BScenarioWork *w, u32 page) {
  BScenarioGraphic_SetActorVisible(w, BSCN_GROUP_BUTTON, BSCN_BTN_PANEL, page != BSCN_PAGE_SUMMARY);
}

void BScenarioGraphic_SetMarker(BScenarioWork *w, u32 row, u32, BOOL show) {
  ClActor *a = Actor(w, BSCN_ACT_BUTTON + (u32)BSCN_BTN_MARKER);
  if (!a) return;
  // The marker is placed and its sequence restarted only when shown. Hiding it leaves the position
  // alone, and a row other than 0 or 1 has no point of its own.
  if (show == 1) {
    const s16 point = row < 2 ? sBScenarioMarkerPositions[row] : (s16)-1;
    const u32 n = point >= 0 ? (u32)point : 0xFFFFu;
    ClActor_SetPos(a, BScenarioGraphic_GetPosition(w, 2 * n), BScenarioGraphic_GetPosition(w, 2 * n + 1));
    ClActor_SetSequence(a, SEQ_MARKER);
  }
  ClActor_SetVisible(a, show);
}

// ---------------------------------------------------------------- the tab flash

void BScenarioGraphic_UpdateFlash(BScenarioWork *w) {
  // Adds one to the count and paints when it equals the current step's count. With steps at 1 and
  // 4, calls 2 and 3 change nothing and call 4 paints the second step.
  if (!(w->flashFlags & FLASH_RUNNING)) return;
  w->flashCounter++;
  // Has to come before the table is read, as the step is its index.
  if (w->flashStep >= FLASH_STEPS) {
    w->flashFlags &= ~(u32)FLASH_RUNNING;
    w->flashCounter = 0;
    return;
  }
  const s16 *step = sBScenarioFlashSteps[w->flashStep];
  // A step the count has passed is never reached: the flash ends there.
  if (step[0] < w->flashCounter) {
    w->flashFlags &= ~(u32)FLASH_RUNNING;
    w->flashCounter = 0;
    return;
  }
  if (w->flashCounter != step[0]) return;
  const u32 kind = w->flashKind < FLASH_KINDS ? w->flashKind : 0;
  if (step[1] == 0 || step[1] == 1) {
    const s16 *r = sBScenarioFlashRects[kind];
    // Rectangle values are narrowed to u8 below, so negative corners and empty sizes are refused
    // here; the step still counts as done.
    if (FrameExists(FLASH_FRAME) && r[0] >= 0 && r[1] >= 0 && r[2] > 0 && r[3] > 0) {
      QJL_BGSysSetScrPaletteNo(FLASH_FRAME, (u8)r[0], (u8)r[1], (u8)r[2], (u8)r[3], sBScenarioFlashPalettes[kind][step[1]]);
      QJL_BGSysQueueScrLoad(FLASH_FRAME);
    }
  }
  // Looks ahead to the next row, so the flash stops on the same call that paints its last step
  // rather than one call later.
  w->flashStep++;
  // A table without its end mark ends after its fourth step.
  if (w->flashStep >= FLASH_STEPS || sBScenarioFlashSteps[w->flashStep][0] == -1) {
    w->flashFlags &= ~(u32)FLASH_RUNNING;
    w->flashCounter = 0;
  }
}

// Restarts from the first step even if a flash is running, and runs one update at once. The count
// is 1 on return, so a step at count 1 is painted without delay.
void BScenarioGraphic_StartFlash(BScenarioWork *w, u32 kind) {
  w->flashFlags |= FLASH_RUNNING;
  w->flashCounter = 0;
  w->flashKind = kind;
  w->flashStep = 0;
  BScenarioGraphic_UpdateFlash(w);
}

BOOL BScenarioGraphic_IsFlashing(const BScenarioWork *w) { return (w->flashFlags & FLASH_RUNNING) != 0; }

} // namespace QZ_NS
