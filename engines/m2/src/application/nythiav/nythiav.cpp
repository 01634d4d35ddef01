// The globe: a 3D earth on the lower screen with a marker on each met place
// and the own place, turned by keys or by dragging, zoomed by A or a tap,
// the marked place nearest the middle named with X; before it a menu to
// look at the globe, register the own country and region, or leave.
#include "m2/nythiav.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/confirm_dialog.h"
#include "m2/country.h"
#include "m2/field_save.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/game_beacon.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/math.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/shortcut_menu.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

// Runs the globe screen as a process. Init opens a child heap, brings up the graphics systems and
// fills the table of places from an archive, Main is called once per frame, and End tears
// everything down. Nythiav_Main holds the step sequence: it reads the input, prints, runs lists
// and dialogs, and leaves drawing and the print queue to NythiavProc_Main. Each place keeps a pair
// of angles and a matrix made from them; the matrix serves drawing, and the angles serve the
// search for the place nearest the middle. The work's text buffer and message window are shared by
// several steps, so text is queued, drawn by the queue and then flushed.
constexpr FX_fx32 kNythiavOne = 0x1000;

enum : u32 {
  MSG_ARC = 2,
  MSG_FILE = 414,
  MSG_COUNTRIES = 438,
  MSG_GREETING = 0,
  MSG_MENU = 1,
  MSG_REGISTER = 2,
  MSG_COUNTRY = 3,
  MSG_REGION = 4,
  MSG_CONFIRM = 5,
  MSG_INFO_BUTTON = 13,
  MSG_REGISTERED = 14,
  MSG_HINT = 15,
  MSG_RETURN_BUTTON = 16,
  FONT_ARC = 23,
  FONT_PALETTE = 5,
  LAYER_TEXT_UP = 6,
  LAYER_BACK_UP = 7,
  LAYER_TEXT_DOWN = 2,
  LAYER_BACK_DOWN = 3,
  FRAME_MSG = 4,
  FRAME_MSG_PAL = 6,
  FRAME_LIST = 34,
  FRAME_LIST_PAL = 7,
  BUTTON_PAL = 9,
  BUTTON_COLOUR = 14819,
  SE_PAGE = 1351,
  SE_DECIDE = 1356,
  SE_CANCEL = 1361,
  SE_ZOOM_IN = 1608,
  SE_ZOOM_OUT = 1609,
  COUNTRY_NONE_220 = 220,
  TEXT_X = 12,
  DIVIDED_MEMBERS = 18,
};

// Steps of the sequence, kept in the process's seq. A step that prints a message leads to one that
// waits for a list or dialog. Registering runs from ST_ASK through the country and region lists to
// ST_CONFIRM, and then joins the globe at ST_GLOBE_START.
enum : int {
  ST_LOAD = 0, ST_WIPE_IN, ST_GREETING, ST_MENU_TEXT, ST_MENU, ST_ASK, ST_ASK_ANSWER, ST_COUNTRY_LIST,
  ST_COUNTRY_TEXT, ST_COUNTRY, ST_REGION_LIST, ST_REGION_TEXT, ST_REGION, ST_SHOW_PLACE, ST_CONFIRM_TEXT,
  ST_CONFIRM, ST_GLOBE_START, ST_GLOBE, ST_CAMERA, ST_RETURN, ST_WIPE_OUT, ST_END,
};

// Position and size are in tiles: Nythiav_CreateList multiplies the height by 8 to get dots. The
// six bytes match the "u8*6" format of the tables below.
struct NythiavWindowSetup {
  u8 layer, x, y, width, height, palette;
};
// The value is what the list returns for the item. In ST_MENU, 1 starts registering, 2 leaves and
// another value from 0 up opens the globe.
struct NythiavMenuItem {
  u32 message;
  u32 value;
};
struct NythiavButtonPos {
  u32 x, y, width;
};
// The slot counts markers from 0, while the model arrays keep the earth at 0, so slot 2 goes to
// model 3.
struct NythiavMarkFile {
  u16 slot, member;
};

} // namespace

// The tables from here on start as zeros and are bound to named assets. Each format string lists
// the field types in order, so a change to a struct needs the same change in its string.
QZ_MACHDATA static QJL_BGSysVRAMBanks sNythiavVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavVRAMConfig", sNythiavVRAMConfig, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sNythiavLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavLCDConfig", sNythiavLCDConfig, "s32*4")
QZ_MACHDATA static QJL_BGSysHeader sNythiavTextBGSetup = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavTextBGSetup", sNythiavTextBGSetup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_BGSysHeader sNythiavBackBGSetup = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavBackBGSetup", sNythiavBackBGSetup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static NythiavWindowSetup sNythiavInfoWindow = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavInfoWindow", sNythiavInfoWindow, "u8*6")
QZ_MACHDATA static NythiavWindowSetup sNythiavMenuWindow = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavMenuWindow", sNythiavMenuWindow, "u8*6")
QZ_MACHDATA static NythiavWindowSetup sNythiavListWindow = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavListWindow", sNythiavListWindow, "u8*6")
QZ_MACHDATA static NythiavWindowSetup sNythiavPlaceWindow = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavPlaceWindow", sNythiavPlaceWindow, "u8*6")
QZ_MACHDATA static ShortcutListHeaderRom sNythiavMenuHeader = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavMenuHeader", sNythiavMenuHeader,
         "u32*3,u16*2,u8*6,u16,u32,u16*2,u32*3,s32,u32*12")
QZ_MACHDATA static ShortcutListHeaderRom sNythiavListHeader = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavListHeader", sNythiavListHeader,
         "u32*3,u16*2,u8*6,u16,u32,u16*2,u32*3,s32,u32*12")
QZ_MACHDATA static NythiavMenuItem sNythiavMenuItems[NYTHIAV_MENU_ITEMS] = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavMenuItems", sNythiavMenuItems, "u32*2")
QZ_MACHDATA static ConfirmPlacement sNythiavYesNoSetup = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavYesNoSetup", sNythiavYesNoSetup, "u8*4")
// One rectangle and the end marker.
QZ_MACHDATA static u8 sNythiavTouchRects[8] = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavTouchRects", sNythiavTouchRects, "u8")
QZ_MACHDATA static NythiavButtonPos sNythiavButtonPos[2] = {};
// Entry 0 places the information button and entry 1 the return button, the same indices as in the
// work's buttons.
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavButtonPos", sNythiavButtonPos, "u32*3")
QZ_MACHDATA static u8 sNythiavButtonRects[12] = {};
// Two rectangles of four bytes, then the end marker at index 8. The index of the rectangle hit
// becomes X for 0 and B for 1 in Nythiav_ReadTouch.
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavButtonRects", sNythiavButtonRects, "u8")
QZ_MACHDATA static NythiavMarkFile sNythiavMarkFiles[NYTHIAV_MARK_FILES] = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavMarkFiles", sNythiavMarkFiles, "u16*2")
QZ_MACHDATA static VEC_Vec sNythiavCameraUp = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavCameraUp", sNythiavCameraUp, "s32*3")
QZ_MACHDATA static VEC_Vec sNythiavCameraPos = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavCameraPos", sNythiavCameraPos, "s32*3")
QZ_MACHDATA static VEC_Vec sNythiavCameraTarget = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavCameraTarget", sNythiavCameraTarget, "s32*3")
QZ_MACHDATA static u8 sNythiavLightList[G3D_LIGHT_ROW * G3D_LIGHTS] = {};
QZ_ASSET(QZ_GAME_CODE, "nythiav_sNythiavLightList", sNythiavLightList, "u8")

QZ_MACHDATA PROC_FUNCTIONS NYTHIAV_PROC_FUNCTIONS = {NythiavProc_Init, NythiavProc_Main, NythiavProc_End};

// ---------------------------------------------------------------- places

static void Nythiav_GetPlaceRotation(s16 a, s16 b, MTX_Mtx33 *out) {
  // The matrix is made once per place and later multiplied by the earth's own rotation in
  // Nythiav_Draw.
  MTX_Mtx33 y, x, z, yx;
  MTX_RotY33_(&y, FX_SinIdx(a), FX_CosIdx(a));
  MTX_RotX33_(&x, FX_SinIdx(-b), FX_CosIdx(-b));
  // The third angle is 0; its factor takes cos 0 as its sine and sin 0 as its cosine.
  MTX_RotZ33_(&z, FX_CosIdx(0), FX_SinIdx(0));
  // With sine 1 and cosine 0 the Z factor is a quarter turn, which swaps the X and Y axes. That is
  // why a turns about Y here but is matched by the earth's rotX, and b by its rotY: a place whose
  // pair equals those two angles lies in the middle.
  MTX_Concat33(&y, &x, &yx);
  MTX_Concat33(&yx, &z, out);
}

// Appends one place and returns FALSE when the array is full, leaving it unchanged.
static BOOL Nythiav_AddPlace(NythiavWork *w, s16 a, s16 b, u32 country, u32 region) {
  if (w->placeCount >= NYTHIAV_PLACES) return FALSE;
  NythiavPlace &p = w->places[w->placeCount++];
  p.first = a;
  p.second = b;
  Nythiav_GetPlaceRotation(a, b, &p.rotation);
  // The state picks the marker model in Nythiav_Draw. State 0, also used when there is no survey,
  // leaves the place undrawn and out of the nearest search.
  p.state = (u16)(w->survey ? RuderEdazu_GetRegionState(w->survey, country, region) : 0);
  p.country = (u16)country;
  p.region = (u16)region;
  return TRUE;
}

// Low byte first; the cast restores the sign, so the bytes 00 FF give 0xFF00, which is -256.
static s16 ReadS16(const u8 *b) { return (s16)(b[0] | b[1] << 8); }

// Emptying the table keeps a half-filled one from being used. The FALSE that follows makes Init
// set refused, and ST_LOAD then ends the process at once.
static void Nythiav_RefusePlaces(NythiavWork *w) {
  std::fprintf(stderr, "nythiav: archive %u holds more than %u places; the globe is not shown\n",
               (unsigned)NYTHIAV_PLACE_ARC, (unsigned)NYTHIAV_PLACES);
  w->placeCount = 0;
}

// Countries: 6-byte records {kind, first, second}, record i country i,
// record 0 unused, kind 2 without a place.
BOOL Nythiav_AddCountryPlaces(NythiavWork *w, const u8 *data, u32 size) {
  // The division drops an incomplete last record: 20 bytes hold records 0 to 2, of which 1 and 2
  // are read. Null data adds nothing and counts as success.
  for (u32 i = 1; data && i < size / 6; i++) {
    const u8 *r = data + 6 * i;
    // A skipped record still uses up its index, so later records keep their country numbers.
    if ((r[0] | r[1] << 8) == 2) continue;
    if (!Nythiav_AddPlace(w, ReadS16(r + 2), ReadS16(r + 4), i, 0)) return FALSE;
  }
  return TRUE;
}

// A divided country's regions: 4-byte records {first, second}, record j
// region j, record 0 unused.
BOOL Nythiav_AddRegionPlaces(NythiavWork *w, const u8 *data, u32 size, u32 country) {
  // A size of 12 holds records 0 to 2 and adds regions 1 and 2. Null data adds nothing and counts
  // as success.
  for (u32 j = 1; data && j < size / 4; j++)
    if (!Nythiav_AddPlace(w, ReadS16(data + 4 * j), ReadS16(data + 4 * j + 2), country, j)) return FALSE;
  return TRUE;
}

// Every country with a place, then the regions of each divided country;
// more than the array holds refuses the whole globe.
BOOL Nythiav_LoadPlaces(NythiavWork *w) {
  // Nythiav_AddPlace appends, so the count must start from 0 here.
  w->placeCount = 0;
  const u32 size = QJL_ArcSysGetDataLength(NYTHIAV_PLACE_ARC, NYTHIAV_COUNTRY_MEMBER);
  u8 *data = size ? (u8 *)QJL_ArcSysReadHeapNew(NYTHIAV_PLACE_ARC, NYTHIAV_COUNTRY_MEMBER, w->heap) : nullptr;
  const BOOL fits = Nythiav_AddCountryPlaces(w, data, size);
  // Freed before the result is looked at, so that success and refusal both release it.
  if (data) QJL_HeapFree(data);
  if (!fits) {
    Nythiav_RefusePlaces(w);
    return FALSE;
  }
  // Index 0 means "not divided" in Nythiav_GetSubdividedIndex, so the count starts at 1. Both
  // bounds are needed: the archive side ends at DIVIDED_MEMBERS, the country table at its own
  // count.
  for (u32 i = 1; i <= DIVIDED_MEMBERS && i < Country_GetSubdividedCount(); i++) {
    const u32 member = Country_GetPlaceDataID(i);
    const u32 n = QJL_ArcSysGetDataLength(NYTHIAV_PLACE_ARC, member);
    u8 *regions = n ? (u8 *)QJL_ArcSysReadHeapNew(NYTHIAV_PLACE_ARC, member, w->heap) : nullptr;
    const BOOL ok = Nythiav_AddRegionPlaces(w, regions, n, Country_GetSubdividedCountryCode(i));
    if (regions) QJL_HeapFree(regions);
    if (!ok) {
      Nythiav_RefusePlaces(w);
      return FALSE;
    }
  }
  return TRUE;
}

// ---------------------------------------------------------------- texts

static void Nythiav_Flush(PrintWindow *p, PrintQueue *q) {
  // Sends the window's dots to the screen once the queue has finished drawing into its bitmap.
  // Until then pending stays set and the next frame tries again, so half-drawn text isn't shown.
  if (p->pending && p->window && !PrintQueue_IsBitmapPending(q, BmpWin_GetBitmap(p->window))) {
    BmpWin_FlushChar(p->window);
    p->pending = FALSE;
  }
}

// Returns null for a setup with an unknown layer or no size, which includes a setup that is still
// all zeros. The other helpers here treat a null window as nothing to draw on.
static BmpWin *Nythiav_CreateWindow(const NythiavWindowSetup &s) {
  if (s.layer >= BG_LAYER_COUNT || !s.width || !s.height) {
    std::fprintf(stderr, "nythiav: a window setup names layer %u at %ux%u; it is not made\n", s.layer, s.width,
                 s.height);
    return nullptr;
  }
  BmpWin *win = BmpWin_CreateDynamic(s.layer, s.x, s.y, s.width, s.height, s.palette, 0);
  if (!win) return nullptr;
  // Colour 15 is the background colour given to the text colour table in Nythiav_LoadBG, so
  // printed text blends into the window.
  QJL_BitmapFill(BmpWin_GetBitmap(win), 15);
  BmpWin_FlushMap(win);
  return win;
}

// The frame and screen area are cleared while the window still exists. Setting the pointer to null
// lets this be called again without effect.
static void Nythiav_FreeWindow(PrintWindow *p) {
  if (!p->window) return;
  BmpWin_ClearFrame(p->window, 0);
  BmpWin_ClearScreen(p->window);
  BmpWin_Free(p->window);
  p->window = nullptr;
  p->pending = FALSE;
}

// Queues the text without showing it; the pending mark makes Nythiav_Flush put it on screen later.
static void Nythiav_Print(NythiavWork *w, PrintWindow *p, s32 x, s32 y, const QJL_StrBuf *text) {
  if (!p->window || !text) return;
  PrintQueue_Print(w->printQueue, BmpWin_GetBitmap(p->window), x, y, text, w->font);
  p->pending = TRUE;
}

static void Nythiav_ClearMessage(NythiavWork *w) {
  if (!w->message.window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w->message.window), 15);
  BmpWin_FlushChar(w->message.window);
}

// Called before a new message, after a finished one and on teardown; without a stream it does
// nothing.
static void Nythiav_EndStream(NythiavWork *w) {
  if (w->stream) PrintStream_Delete(w->stream);
  w->stream = nullptr;
}

// True once the message has printed (the close flag is always given).
static BOOL Nythiav_PrintMessage(NythiavWork *w, u32 number, BOOL close) {
  // The work's dialogue holds the phase: 0 starts the message, 1 follows its printing and 2 ends
  // it. The caller repeats the call each frame until it gets TRUE; number is read in phase 0
  // alone. Phase 0 comes back at the end, ready for the next message.
  switch (w->dialogue) {
  case 0:
    Nythiav_ClearMessage(w);
    Nythiav_EndStream(w);
    if (w->msg) QJL_MsgDataLoadStrbuf(w->msg, number, w->text);
    if (w->message.window)
      w->stream = PrintStream_Create(w->message.window, 0, 0, w->text, w->font, TextSpeed_GetCurrentWait(), w->tasks,
                                     0, w->heap, 15);
    // Without a window or stream there is nothing to wait for, so the phase goes straight to 2 and
    // the next call can finish instead of hanging the sequence.
    w->dialogue = w->stream ? 1 : 2;
    return FALSE;
  case 1:
    if (w->keyCursor && w->stream) KeyCursor_Update(w->keyCursor, w->stream, w->message.window);
    switch (PrintStream_GetState(w->stream)) {
    case STREAM_WAITING:
      // A page break needs a fresh press, while the skip below takes a held A, so holding A speeds
      // up a page but doesn't turn it.
      if (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) {
        PrintStream_Continue(w->stream);
        QJL_SndSEPlay(SE_PAGE);
      }
      break;
    case STREAM_PRINTING:
      if (GCTX_HIDGetHeldKeys() & KEY_A) PrintStream_SkipWait(w->stream, 0);
      break;
    case STREAM_DONE: w->dialogue = 2; break;
    default: break;
    }
    return FALSE;
  default:
    if (close || (GCTX_HIDGetPressedKeys() & KEY_A)) {
      Nythiav_EndStream(w);
      w->dialogue = 0;
      return TRUE;
    }
    return FALSE;
  }
}

// ---------------------------------------------------------------- menus and lists

static void Nythiav_ListCursorCallback(BmpMenuList *, s32, u8 first) {
  // The call made when the list first sets its cursor stays silent; later moves sound.
  if (!first) QJL_SndSEPlay(SE_PAGE);
}

// The menu goes first because its header points at the options and the window. Each pointer is
// cleared, so this also serves when a list was made in part or not at all.
static void Nythiav_FreeList(NythiavWork *w) {
  if (w->menu) BmpMenuList_Free(w->menu, nullptr, nullptr);
  w->menu = nullptr;
  if (w->options) ListMenuCore_FreeOptionList(w->options);
  w->options = nullptr;
  Nythiav_FreeWindow(&w->list);
}

static void Nythiav_CreateList(NythiavWork *w, const NythiavWindowSetup &setup, const ShortcutListHeaderRom &r,
                               u32 count, QJL_MsgData *names) {
  // The caller must have filled the work's options with count entries. If the window fails or
  // count is 0, the menu stays null and Nythiav_RunList answers cancel.
  w->list.window = Nythiav_CreateWindow(setup);
  BmpMenuListHeader header{};
  ShortcutListHeaderRom_Unpack(r, &header);
  header.itemX = TEXT_X;
  header.lineHeight = r.lineHeight ? r.lineHeight : 16;
  header.options = w->options;
  header.count = (u16)count;
  // Whole lines that fit the window: 10 tiles are 80 dots, which at 16 dots a line gives 5 rows.
  const u16 rows = setup.height && header.lineHeight ? (u16)(setup.height * 8 / header.lineHeight) : 1;
  // The header's own row count is used when it is above 0 and below count. Otherwise the smaller
  // of count and rows is taken: 3 entries in a window of 5 rows show 3.
  header.shownRows = r.shownRows && r.shownRows < count ? r.shownRows : (u16)(count < rows ? count : rows);
  header.onCursorMove = Nythiav_ListCursorCallback;
  header.printWindow = &w->list;
  header.printQueue = w->printQueue;
  header.font = w->font;
  header.work = names;
  if (!w->list.window || count == 0) return;
  w->menu = BmpMenuList_Create(&header, 0, 0, w->heap);
  if (!w->menu) return;
  BmpMenuList_LoadCursor(w->menu, w->heap);
  BmpWin_DrawFrame(w->list.window, BMPWIN_FRAME_QUEUE, FRAME_LIST, FRAME_LIST_PAL);
}

// The count comes from the header and is cut to the table's size, so the loop can't read past
// sNythiavMenuItems.
static void Nythiav_CreateMenu(NythiavWork *w) {
  u32 count = sNythiavMenuHeader.count;
  if (count > NYTHIAV_MENU_ITEMS) {
    std::fprintf(stderr, "nythiav: the menu header asks for %u items; the table holds %u\n", (unsigned)count,
                 (unsigned)NYTHIAV_MENU_ITEMS);
    count = NYTHIAV_MENU_ITEMS;
  }
  w->options = ListMenuCore_CreateOptionList(count ? count : 1, w->heap);
  for (u32 i = 0; i < count; i++)
    ListMenuCore_AppendMsgOption(w->options, w->msg, sNythiavMenuItems[i].message, (s32)sNythiavMenuItems[i].value,
                                 w->heap);
  Nythiav_CreateList(w, sNythiavMenuWindow, sNythiavMenuHeader, count, w->msg);
}

// Each option carries its country code as value, so the list's result is the country itself and
// not its row.
static void Nythiav_CreateCountryList(NythiavWork *w) {
  QJL_MsgData *names = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_COUNTRIES, w->heap);
  w->options = ListMenuCore_CreateOptionList(COUNTRY_SELECTABLE, w->heap);
  u32 count = 0;
  for (u32 i = 0; i < COUNTRY_SELECTABLE; i++) {
    const u32 code = gSelectableCountries[i];
    // A code past the end of the name file is left out. count follows the options really added,
    // which is what the list header needs.
    if (!names || code >= QJL_MsgDataGetLineCount(names)) continue;
    ListMenuCore_AppendMsgOption(w->options, names, code, (s32)code, w->heap);
    count++;
  }
  // The names are released before the list runs, so null goes on as the list's work; the main menu
  // passes its message data, which stays loaded.
  if (names) QJL_MsgDataFree(names);
  Nythiav_CreateList(w, sNythiavListWindow, sNythiavListHeader, count, nullptr);
}

// Returns the country's index among the divided countries, or 0 when it has no regions. The same
// index picks the file with the region names.
static u32 Nythiav_GetSubdividedIndex(u32 country) {
  for (u32 i = 1; i < Country_GetSubdividedCount(); i++)
    if (Country_GetSubdividedCountryCode(i) == country) return i;
  return 0;
}

static BOOL Nythiav_IsSubdivided(u32 country) { return Nythiav_GetSubdividedIndex(country) != 0; }

// The regions in the country's list order, each within its name file.
static void Nythiav_CreateRegionList(NythiavWork *w, u32 country) {
  // For a country without regions the index is 0, no names load and lines stays 0, so no region
  // can pass the check in the loop below.
  const u32 index = Nythiav_GetSubdividedIndex(country);
  const u32 file = index ? getFileNumForSubdividedRegion(index) : 0;
  QJL_MsgData *names = index ? QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, file, w->heap) : nullptr;
  const u32 lines = names ? QJL_MsgDataGetLineCount(names) : 0;
  const u8 *order = nullptr;
  u32 length = 0;
  const BOOL listed = Country_GetRegionOrder(country, &order, &length) && order;
  const u32 total = listed ? length : (lines ? lines - 1 : 0);
  w->options = ListMenuCore_CreateOptionList(total ? total : 1, w->heap);
  u32 count = 0;
  for (u32 k = 0; k < total; k++) {
    const u32 region = listed ? order[k] : k + 1;
    if (region == 0 || region >= lines) {
      std::fprintf(stderr, "nythiav: region %u of country %u lies past its name file %u (%u lines); not listed\n",
                   (unsigned)region, (unsigned)country, (unsigned)file, (unsigned)lines);
      continue;
    }
    ListMenuCore_AppendMsgOption(w->options, names, region, (s32)region, w->heap);
    count++;
  }
  if (names) QJL_MsgDataFree(names);
  Nythiav_CreateList(w, sNythiavListWindow, sNythiavListHeader, count, nullptr);
}

// Returns LISTMENU_NONE while the player is still choosing. A missing menu answers cancel, so the
// waiting step moves on and doesn't stay forever.
static s32 Nythiav_RunList(NythiavWork *w) {
  Nythiav_Flush(&w->list, w->printQueue);
  if (!w->menu) return LISTMENU_CANCEL;
  return BmpMenuList_Update(w->menu);
}

// The country's name at 0 and, for a region, the region's at 16.
static void Nythiav_LoadPlaceNames(NythiavWork *w, PrintWindow *p, u32 country, u32 region) {
  // Serves both the place window and the message window. The window is filled first, so an old
  // name doesn't remain under a shorter one.
  if (!p->window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(p->window), 15);
  if (QJL_MsgData *names = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_COUNTRIES, w->heap)) {
    if (country < QJL_MsgDataGetLineCount(names)) {
      QJL_MsgDataLoadStrbuf(names, country, w->text);
      Nythiav_Print(w, p, 0, 0, w->text);
    }
    QJL_MsgDataFree(names);
  }
  const u32 index = Nythiav_GetSubdividedIndex(country);
  // Region 0 stands for the country as a whole, and a country that isn't divided has no file to
  // look in.
  if (!region || !index) return;
  if (QJL_MsgData *names =
          QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, getFileNumForSubdividedRegion(index), w->heap)) {
    if (region < QJL_MsgDataGetLineCount(names)) {
      QJL_MsgDataLoadStrbuf(names, region, w->text);
      Nythiav_Print(w, p, 0, 16, w->text);
    }
    QJL_MsgDataFree(names);
  }
}

// Reuses a window that is still open, as a second registration or ST_GLOBE_START may find it
// there.
static void Nythiav_ShowSelectedPlace(NythiavWork *w) {
  if (!w->place.window) w->place.window = Nythiav_CreateWindow(sNythiavPlaceWindow);
  if (w->place.window) BmpWin_DrawFrame(w->place.window, BMPWIN_FRAME_QUEUE, FRAME_LIST, FRAME_LIST_PAL);
  Nythiav_LoadPlaceNames(w, &w->place, w->chosenCountry, w->chosenRegion);
}

static void Nythiav_ClosePlaceWindow(NythiavWork *w) { Nythiav_FreeWindow(&w->place); }

// Text 14 with the own country and region as words 0 and 1.
static void Nythiav_ShowRegisteredPlace(NythiavWork *w) {
  if (!w->place.window) w->place.window = Nythiav_CreateWindow(sNythiavPlaceWindow);
  if (!w->place.window) return;
  BmpWin_DrawFrame(w->place.window, BMPWIN_FRAME_QUEUE, FRAME_LIST, FRAME_LIST_PAL);
  QJL_BitmapFill(BmpWin_GetBitmap(w->place.window), 15);
  // One buffer serves both names in turn: each is put into the word set before the next is loaded.
  QJL_StrBuf *name = QJL_StrBufCreate(64, w->heap);
  if (QJL_MsgData *names = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_COUNTRIES, w->heap)) {
    if (w->ownCountry < QJL_MsgDataGetLineCount(names)) {
      QJL_MsgDataLoadStrbuf(names, w->ownCountry, name);
      QJL_WordSetSetStrbuf(w->words, 0, name, 0, TRUE);
    }
    QJL_MsgDataFree(names);
  }
  const u32 index = Nythiav_GetSubdividedIndex(w->ownCountry);
  // Word 1 is set for a divided country with a region above 0; otherwise it isn't touched here.
  if (index && w->ownRegion) {
    if (QJL_MsgData *names =
            QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, getFileNumForSubdividedRegion(index), w->heap)) {
      if (w->ownRegion < QJL_MsgDataGetLineCount(names)) {
        QJL_MsgDataLoadStrbuf(names, w->ownRegion, name);
        QJL_WordSetSetStrbuf(w->words, 1, name, 0, TRUE);
      }
      QJL_MsgDataFree(names);
    }
  }
  // raw holds the message with its word marks, and the formatted result goes to the work's text
  // buffer.
  QJL_StrBuf *raw = QJL_StrBufCreate(NYTHIAV_TEXT_CHARS, w->heap);
  if (w->msg) QJL_MsgDataLoadStrbuf(w->msg, MSG_REGISTERED, raw);
  QJL_WordSetFormatStrbuf(w->words, w->text, raw);
  Nythiav_Print(w, &w->place, 0, 0, w->text);
  QJL_StrBufFree(raw);
  QJL_StrBufFree(name);
}

// ---------------------------------------------------------------- buttons

static void Nythiav_CreateButton(NythiavWork *w, u32 i) {
  // Returning when the button exists lets Nythiav_Globe ask for it every frame. Without the shared
  // resource no button is made.
  if (w->buttons[i] || !w->buttonRes) return;
  AppTaskMenuItem item{};
  item.label = QJL_StrBufCreate(64, w->heap);
  if (w->msg) QJL_MsgDataLoadStrbuf(w->msg, i == 0 ? MSG_INFO_BUTTON : MSG_RETURN_BUTTON, item.label);
  item.colour = BUTTON_COLOUR;
  item.type = i == 1 ? APPTASKMENU_BACK : APPTASKMENU_PLAIN;
  const NythiavButtonPos &p = sNythiavButtonPos[i];
  // The stored values are cut to a byte, so positions and widths must stay below 256.
  w->buttons[i] = AppTaskMenuWin_Create(w->buttonRes, &item, (u8)p.x, (u8)p.y, (u8)p.width, w->heap);
  QJL_StrBufFree(item.label);
}

static void Nythiav_FreeButton(NythiavWork *w, u32 i) {
  if (w->buttons[i]) AppTaskMenuWin_Free(w->buttons[i]);
  w->buttons[i] = nullptr;
}

// Starts the flash that ST_RETURN waits for before it moves on.
static void Nythiav_PressButton(NythiavWork *w, u32 i) {
  if (!w->buttons[i]) return;
  AppTaskMenuWin_SetActive(w->buttons[i], TRUE);
  AppTaskMenuWin_SetFlashing(w->buttons[i], TRUE);
}

static void Nythiav_UpdateButtons(NythiavWork *w) {
  // Runs from NythiavProc_Main in every step, so a flash goes on while the sequence waits for it.
  for (AppTaskMenuWin *b : w->buttons)
    if (b) AppTaskMenuWin_Update(b);
}

// ---------------------------------------------------------------- the earth and the camera

static void Nythiav_GetEarthRotation(const NythiavWork *w, MTX_Mtx33 *out) {
  // rotX and rotY hold the same kind of angles as a place's first and second. Turning changes them
  // from frame to frame, so the matrix is built again for each drawing.
  MTX_Mtx33 y, x, z, yx;
  MTX_RotY33_(&y, FX_SinIdx(w->rotY), FX_CosIdx(w->rotY));
  MTX_RotX33_(&x, FX_SinIdx(w->rotX), FX_CosIdx(w->rotX));
  MTX_RotZ33_(&z, FX_SinIdx(w->rotZ), FX_CosIdx(w->rotZ));
  MTX_Concat33(&y, &x, &yx);
  MTX_Concat33(&yx, &z, out);
}

// Must come before Nythiav_ResetCamera, because moving the camera adds to the marker scale or
// takes from it, starting from the 1.0 set here.
static void Nythiav_InitEarth(NythiavWork *w) {
  w->earthPos = {0, 0, 0};
  w->earthScale = {kNythiavOne, kNythiavOne, kNythiavOne};
  w->rotX = 0x1A40;
  w->rotY = 0x7C00;
  w->rotZ = 0;
  w->markerScale = {kNythiavOne, kNythiavOne, kNythiavOne};
}

// State 3 replaces what the survey gave, and the place's angles turn the earth so that it lies in
// the middle. If nothing matches, such as country 0, the angles from Nythiav_InitEarth stay.
static void Nythiav_MarkOwnPlace(NythiavWork *w) {
  for (u32 i = 0; i < w->placeCount; i++) {
    NythiavPlace &p = w->places[i];
    if (p.country != w->ownCountry || p.region != w->ownRegion) continue;
    p.state = 3;
    w->rotX = p.first;
    w->rotY = p.second;
  }
}

// True when the camera has reached its distance.
BOOL Nythiav_MoveCamera(NythiavWork *w) {
  if (!w->camera) return TRUE;
  VEC_Vec eye, target, toEye, unit;
  QJL_G3DCameraGetLookatPos(w->camera, &eye);
  QJL_G3DCameraGetLookatTarget(w->camera, &target);
  // The eye moves along the line from target to eye while the target stays put, so the direction
  // of view doesn't change.
  VEC_Subtract(&eye, &target, &toEye);
  FX_fx32 d = VEC_Mag(&toEye);
  if (d == 0) {
    // An eye on the target has no direction to move along: it would never arrive.
    std::fprintf(stderr, "nythiav: the camera's eye lies on its target; it is not moved\n");
    return TRUE;
  }
  VEC_Normalize(&toEye, &unit);
  BOOL done = FALSE;
  // Zoom 0 moves out by 0x8000 a call and settles at 0x128000; zoom 1 moves in and settles at
  // 0x50000. Apart from rounding, going out takes 26 steps from 0x50000 to 0x120000 and a last
  // call that sets the final distance. Coming in also takes 26 steps, so the marker scale returns
  // to its former value.
  if (w->zoom == 0) {
    if (d > 0x11FFFF) {
      d = 0x128000;
      done = TRUE;
    } else {
      // Markers grow as the eye goes away and shrink as it comes near, which offsets the change in
      // their size on screen. 26 steps of 128 take a scale of 0x1000 to 0x1D00.
      d += 0x8000;
      w->markerScale.x += 128;
      w->markerScale.y += 128;
    }
  } else if (d < 0x58001) {
    d = 0x50000;
    done = TRUE;
  } else {
    d -= 0x8000;
    w->markerScale.x -= 128;
    w->markerScale.y -= 128;
  }
  eye = {target.x + FX_Mul(d, unit.x), target.y + FX_Mul(d, unit.y), target.z + FX_Mul(d, unit.z)};
  QJL_G3DCameraSetLookatPos(w->camera, &eye);
  return done;
}

// Puts the camera at its start and runs the zoom to its end in one go, so the globe opens at its
// settled distance without a visible move. freeRotation must be decided beforehand.
static void Nythiav_ResetCamera(NythiavWork *w) {
  if (!w->camera) return;
  QJL_G3DCameraSetLookatPos(w->camera, &sNythiavCameraPos);
  QJL_G3DCameraSetLookatTarget(w->camera, &sNythiavCameraTarget);
  QJL_G3DCameraPerspectiveSetFOVSin(w->camera, FX_SinIdx(0x5C1));
  QJL_G3DCameraPerspectiveSetFOVCos(w->camera, FX_CosIdx(0x5C1));
  const FX_fx32 nearClip = 0, farClip = 0x64000;
  QJL_G3DCameraSetProjectionZNear(w->camera, &nearClip);
  QJL_G3DCameraSetProjectionZFar(w->camera, &farClip);
  // Limited turning starts zoomed in. Free turning does so when an own country other than
  // COUNTRY_NONE_220 is set, and starts zoomed out otherwise.
  if (!w->freeRotation) w->zoom = 1;
  else w->zoom = w->ownCountry && w->ownCountry != COUNTRY_NONE_220 ? 1 : 0;
  // Each move takes half a unit toward its bound: the range of a distance bounds the steps.
  for (u32 n = 0; n < 0x10000 && !Nythiav_MoveCamera(w); n++) {
  }
}

// The eye, target and field of view given here are set again by Nythiav_ResetCamera when the globe
// starts.
static void Nythiav_CreateCamera(NythiavWork *w) {
  w->camera = QJL_G3DCameraCreate(0, FX_SinIdx(3640), FX_CosIdx(3640), 0x1555, 0, 0x1000, 0x400000, 0,
                                  &sNythiavCameraPos, &sNythiavCameraUp, &sNythiavCameraTarget, w->heap);
}

static void Nythiav_CreateLight(NythiavWork *w) {
  const QJL_G3DLightTable lights = {sNythiavLightList, G3D_LIGHTS};
  w->light = QJL_G3DLightCreate(&lights, w->heap);
}

// A slot that is already filled keeps its model, so two entries with the same slot don't lose the
// first resource.
static void Nythiav_LoadModel(NythiavWork *w, u32 slot, u32 member) {
  if (slot >= NYTHIAV_MODELS || w->res[slot]) return;
  QJL_G3DRes *res = QJL_G3DSysReadArcSysResource(NYTHIAV_GRAPHICS_ARC, member);
  if (!res) {
    std::fprintf(stderr, "nythiav: archive %u member %u holds no model\n", (unsigned)NYTHIAV_GRAPHICS_ARC,
                 (unsigned)member);
    return;
  }
  if (QJL_G3DResGetTexData(res)) QJL_G3DResUploadTexData(res);
  w->res[slot] = res;
  w->model[slot] = QJL_G3DMdlCreate(res, 0, res);
  // A failed step leaves null in its slot: Nythiav_DrawObject then draws nothing and
  // Nythiav_Free3D skips it.
  w->object[slot] = w->model[slot] ? QJL_G3DActorCreate(w->model[slot], nullptr, 0) : nullptr;
}

static void Nythiav_Load3D(NythiavWork *w) {
  Nythiav_LoadModel(w, 0, 0);
  for (const NythiavMarkFile &f : sNythiavMarkFiles) {
    // The sum is compared as unsigned, and slot 0 is taken by the earth, so the highest marker
    // slot is NYTHIAV_MODELS - 2.
    if (f.slot + 1u >= NYTHIAV_MODELS) {
      std::fprintf(stderr, "nythiav: a marker model names slot %u; there are %u\n", f.slot,
                   (unsigned)(NYTHIAV_MODELS - 1));
      continue;
    }
    Nythiav_LoadModel(w, f.slot + 1u, f.member);
  }
  Nythiav_CreateCamera(w);
  Nythiav_CreateLight(w);
}

// Runs at ST_END and again from NythiavProc_End, so each pointer is cleared. Object, model and
// resource are freed in the reverse of the order in which they were made.
static void Nythiav_Free3D(NythiavWork *w) {
  if (w->light) QJL_G3DLightFree(w->light);
  w->light = nullptr;
  if (w->camera) QJL_G3DCameraFree(w->camera);
  w->camera = nullptr;
  // Counts down without passing below zero in an unsigned index: the body sees NYTHIAV_MODELS - 1
  // down to 0.
  for (u32 i = NYTHIAV_MODELS; i-- > 0;) {
    if (w->object[i]) QJL_G3DActorFree(w->object[i]);
    if (w->model[i]) QJL_G3DMdlFree(w->model[i]);
    if (w->res[i]) QJL_G3DResFree(w->res[i]);
    w->object[i] = nullptr;
    w->model[i] = nullptr;
    w->res[i] = nullptr;
  }
}

static void Nythiav_DrawObject(QJL_G3DActor *a, const VEC_Vec &pos, const MTX_Mtx33 &rot, const VEC_Vec &scale) {
  if (!a) return;
  QJL_G3DObjStatus st{};
  st.trans = pos;
  st.scale = scale;
  st.rotate = rot;
  QJL_G3DSysDrawObj(a, &st);
}

static void Nythiav_Draw(NythiavWork *w) {
  // Mode 2 swaps in one empty picture and then falls to 0, which draws nothing more. ST_RETURN
  // uses it to take the globe away before the menu comes back.
  if (w->drawMode == 2) {
    QJL_G3DSysReset();
    QJL_G3DSysReqSwapBuffers();
    w->drawMode = 0;
    return;
  }
  if (w->drawMode != 1 || !w->object[0]) return;
  if (w->light) QJL_G3DLightFlush(w->light);
  if (w->camera) QJL_G3DCameraFlush(w->camera);
  QJL_G3DSysReset();
  MTX_Mtx33 none, earth;
  MTX_Identity33_(&none);
  // Drawn without rotation, so this object stays still while the earth turns; it takes the
  // markers' scale and so follows the zoom.
  Nythiav_DrawObject(w->object[5], w->earthPos, none, w->markerScale);
  Nythiav_GetEarthRotation(w, &earth);
  Nythiav_DrawObject(w->object[0], w->earthPos, earth, w->earthScale);
  for (u32 i = 0; i < w->placeCount; i++) {
    const NythiavPlace &p = w->places[i];
    // The upper bound keeps state + 1 inside the model array.
    if (p.state == 0 || p.state >= NYTHIAV_MODELS - 1) continue;
    MTX_Mtx33 rot;
    // The place's own rotation comes first and the earth's second. Markers are drawn at the
    // earth's centre, so rotation alone carries them to their place.
    MTX_Concat33(&p.rotation, &earth, &rot);
    Nythiav_DrawObject(w->object[p.state + 1], w->earthPos, rot, w->markerScale);
  }
  QJL_G3DSysReqSwapBuffers();
}

// ---------------------------------------------------------------- touch and turning

void Nythiav_GetTouchMove(NythiavWork *w, u32 x, u32 y) {
  // A drag becomes the opposite direction key: a touch moving left sets KEY_RIGHT. From 100 to 90
  // gives a dx of 9 and from 90 to 100 a dx of 10, both masked to 0 to 63. An x of 0xFFFF means no
  // point and changes nothing.
  if (x != 0xFFFF) {
    const s32 dx0 = (s32)x - (s32)w->lastX;
    if (dx0 < 0) {
      w->touchKeys |= KEY_RIGHT;
      w->dx = (u32)(-dx0 - 1) & 63;
    } else if (dx0 > 0) {
      w->touchKeys |= KEY_LEFT;
      w->dx = (u32)dx0 & 63;
    } else w->dx = 0;
    const s32 dy0 = (s32)y - (s32)w->lastY;
    if (dy0 < 0) {
      w->touchKeys |= KEY_DOWN;
      w->dy = (u32)(-dy0 - 1) & 63;
    } else if (dy0 > 0) {
      w->touchKeys |= KEY_UP;
      w->dy = (u32)dy0 & 63;
    } else w->dy = 0;
  }
}

// Reads this frame's keys and touch into the work.
static void Nythiav_ReadInput(NythiavWork *w) {
  // The tables' end markers, whatever the ROM holds.
  sNythiavTouchRects[4] = 255;
  sNythiavButtonRects[8] = 255;
  w->pressed = GCTX_HIDGetPressedKeys();
  w->held = GCTX_HIDGetHeldKeys();
  u32 x = 0, y = 0;
  // A held touch counts inside the globe's rectangle alone.
  if (QJL_HIDIsTouchHeld() && QJL_HIDGetTouchHeldPoint(&x, &y) && QJL_HIDGetTouchRectAt(sNythiavTouchRects, x, y) >= 0) {
    w->touchHeld = 1;
    w->touchX = x;
    w->touchY = y;
  } else w->touchHeld = 0;
  w->touchPressed = QJL_HIDIsTouchPressed() ? 1 : 0;
  // A new touch outside that rectangle still needs its point, because Nythiav_ReadTouch tests it
  // against the buttons.
  if (w->touchPressed && !w->touchHeld && QJL_HIDGetTouchPressedPoint(&x, &y)) {
    w->touchX = x;
    w->touchY = y;
  }
}

// Turns the touch into key bits: X or B for a button, directions for a drag, A for a tap.
// Nythiav_Globe calls it once per frame after Nythiav_ReadInput and then tests these bits beside
// the real keys.
void Nythiav_ReadTouch(NythiavWork *w) {
  w->touchKeys = 0;
  w->buttonTouched = 0;
  if (w->touchPressed) {
    const int b = QJL_HIDGetTouchRectAt(sNythiavButtonRects, w->touchX, w->touchY);
    if (b == 0 || b == 1) {
      w->touchKeys = b == 0 ? KEY_X : KEY_B;
      w->buttonTouched = 1;
      return;
    }
    // A new touch starts with its own point as the last one, so its first frame shows no movement
    // and the earth doesn't jump.
    w->dragPhase = 0;
    w->dx = w->dy = 0;
    w->lastX = w->touchX;
    w->lastY = w->touchY;
    w->tapCountdown = 4;
  }
  if (w->touchHeld) {
    // The countdown drops by one for each held frame, from 4 to 0, and the frame after that sets
    // the drag phase.
    if (w->dragPhase == 0) {
      if (w->tapCountdown == 0) w->dragPhase = 1;
      else w->tapCountdown--;
    }
    Nythiav_GetTouchMove(w, w->touchX, w->touchY);
    w->lastX = w->touchX;
    w->lastY = w->touchY;
  } else {
    // On release, a countdown above 0 means the touch was held for at most three frames. If its
    // last movement was also below 4 both ways it counts as a tap. The line below clears the
    // countdown, so one release gives one tap.
    if (w->tapCountdown != 0 && w->dx < 4 && w->dy < 4) w->touchKeys = KEY_A;
    w->dragPhase = w->dx = w->dy = w->tapCountdown = 0;
  }
}

// Returns TRUE when A or a direction was used, so that the caller can close the information text.
// Under limited turning A leaves the zoom alone but still returns TRUE.
BOOL Nythiav_Rotate(NythiavWork *w, u32 pressed, u32 held) {
  if ((pressed & KEY_A) || (w->touchKeys & KEY_A)) {
    if (w->freeRotation) w->zoom ^= 1;
    return TRUE;
  }
  u16 d, e;
  // Steps are smaller when zoomed in: a drag of 6 dots turns by 60 there and by 510 zoomed out.
  if (w->zoom) {
    d = (u16)(w->dx * 10);
    e = (u16)(w->dy * 10);
  } else {
    d = (u16)(w->dx * 85);
    e = (u16)(w->dy * 85);
  }
  // No drag movement means the turn comes from the keys, which use a fixed step.
  if (w->dx == 0 && w->dy == 0) d = e = w->zoom ? 32 : 512;
  const u32 keys = held | w->touchKeys;
  const s32 x0 = w->rotX, y0 = w->rotY;
  // Under limited turning the bound is tested before the step, so an angle may pass it by part of
  // a step: with steps of 32, -10209 goes to -10177 and the next move left is refused.
  const bool unlimited = w->freeRotation != 0;
  if (keys & KEY_LEFT)
    if (unlimited || (s16)y0 < -10208) w->rotY += d;
  if (keys & KEY_RIGHT)
    if (unlimited || (s16)y0 > -13184) w->rotY -= d;
  // Free turning stops at 0x3E00 either way, just short of the quarter turn at 0x4000, so the
  // earth doesn't tip over its pole. rotY has no such stop.
  if (keys & KEY_UP) {
    if (unlimited) w->rotX = x0 + e >= 0x3E00 ? 0x3E00 : w->rotX + e;
    else if ((s16)x0 < 0x2020) w->rotX += e;
  }
  if (keys & KEY_DOWN) {
    if (unlimited) w->rotX = x0 - e <= -0x3E00 ? -0x3E00 : w->rotX - e;
    else if ((s16)x0 > 0x1300) w->rotX -= e;
  }
  return (keys & (KEY_LEFT | KEY_RIGHT | KEY_UP | KEY_DOWN)) != 0;
}

// Brings an angle to zero or above in steps of 65535: -100 becomes 65435. Both points of a
// distance go through this, so they are compared on the same scale.
s32 Nythiav_WrapAngles(s32 v) {
  if (v < 0) return v + 65535 * (std::abs(v) / 65535 + 1);
  return v % 65535;
}

u32 Nythiav_GetDistance(s32 x1, s32 y1, s32 x2, s32 y2) {
  u32 dx = (u32)std::abs(x1 - x2), dy = (u32)std::abs(y1 - y2);
  const u32 half = QJL_MathDegToAngleIdx(180);
  // Takes the shorter way round: a difference of 65000 becomes 535.
  if (dx > half) dx = 0xFFFF - dx;
  if (dy > half) dy = 0xFFFF - dy;
  // The shift makes a fixed-point number for the root, and the second shift drops the fraction
  // again: 3 and 4 give 25 and then 5. The shifted sum fits 32 bits for near points alone, so the
  // caller first keeps to places within 128 of the middle on each axis.
  return (u32)(FX_Sqrt((FX_fx32)((dx * dx + dy * dy) << 12)) >> 12);
}

// Writes index when a place is found and leaves it alone otherwise. Of two places equally far, the
// one earlier in the table wins.
BOOL Nythiav_FindNearestPlace(const NythiavWork *w, u32 *index) {
  const s16 xLo = (s16)(w->rotX - 128), xHi = (s16)(w->rotX + 128);
  s32 yLo[2], yHi[2];
  yLo[0] = yLo[1] = (s16)(w->rotY - 128);
  yHi[0] = yHi[1] = (s16)(w->rotY + 128);
  // Near the half turn the 16-bit ends wrap and high falls below low. With rotY 32700 the ranges
  // become 32572 to 32828 and, one full turn lower, -32964 to -32708, so a place at -32750 is
  // still found.
  if (yHi[0] - yLo[0] > 256 || yHi[0] - yLo[0] < 0) {
    const s16 y = (s16)w->rotY;
    const s32 other = y > 0 ? y - 65536 : y + 65536;
    yLo[0] = y - 128;
    yHi[0] = y + 128;
    yLo[1] = other - 128;
    yHi[1] = other + 128;
  }
  const s32 cx = Nythiav_WrapAngles(w->rotX), cy = Nythiav_WrapAngles(w->rotY);
  // The farthest point inside the square is about 180 away, so the first candidate is below 256
  // and is accepted.
  u32 best = 256;
  BOOL found = FALSE;
  for (u32 i = 0; i < w->placeCount; i++) {
    const NythiavPlace &p = w->places[i];
    if (p.state == 0) continue;
    if (!(p.first > xLo && p.first < xHi)) continue;
    if (!((p.second > yLo[0] && p.second < yHi[0]) || (p.second > yLo[1] && p.second < yHi[1]))) continue;
    const u32 d = Nythiav_GetDistance(cx, cy, Nythiav_WrapAngles(p.first), Nythiav_WrapAngles(p.second));
    if (d < best) {
      best = d;
      *index = i;
      found = TRUE;
    }
  }
  return found;
}

// Fills the message window with the hint or, while info is set, with the name of the nearest
// place. With no place in reach it sets info back to 0, which the caller checks before it plays a
// sound.
static void Nythiav_UpdateInfo(NythiavWork *w) {
  if (!w->message.window) return;
  if (!w->info) {
    Nythiav_ClearMessage(w);
    if (w->msg) QJL_MsgDataLoadStrbuf(w->msg, MSG_HINT, w->text);
    Nythiav_Print(w, &w->message, 0, 0, w->text);
    return;
  }
  u32 i = 0;
  if (Nythiav_FindNearestPlace(w, &i)) {
    Nythiav_LoadPlaceNames(w, &w->message, w->places[i].country, w->places[i].region);
    // The earth snaps to the found place, so its marker lies exactly in the middle.
    w->rotX = w->places[i].first;
    w->rotY = w->places[i].second;
  } else {
    w->info = 0;
  }
  // Shows the cleared window at once; the queued names follow through Nythiav_Flush.
  BmpWin_FlushChar(w->message.window);
}

// ---------------------------------------------------------------- graphics

static void Nythiav_SetVRAMBanks(void) {
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&sNythiavVRAMConfig);
}

static void Nythiav_LoadBG(NythiavWork *w) {
  const HeapID heap = w->heap;
  // Set before anything is loaded, so Nythiav_FreeBG undoes the work even if some parts failed to
  // load.
  w->bgLoaded = TRUE;
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, heap);
  QJL_TextRndUpdateColorIndexLUT(1, 2, 15);
  for (u32 layer : {LAYER_TEXT_UP, LAYER_TEXT_DOWN}) {
    QJL_BGSysCreateBG(layer, &sNythiavTextBGSetup, 0);
    QJL_BGSysClearBG(layer);
  }
  for (u32 layer : {LAYER_BACK_UP, LAYER_BACK_DOWN}) {
    QJL_BGSysCreateBG(layer, &sNythiavBackBGSetup, 0);
    QJL_BGSysClearBG(layer);
  }
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(NYTHIAV_GRAPHICS_ARC, heap)) {
    for (u32 layer : {LAYER_BACK_UP, LAYER_BACK_DOWN}) {
      QJL_BGSysLoadArcVCGRStatic(arc, 5, layer, 0, 0, FALSE, heap);
      QJL_G2DIOLoadVSCRSync(arc, 7, layer, 0, 0, 0, FALSE, heap);
    }
    QJL_ArcToolFree(arc);
  }
  QJL_G2DIOLoadVCLR(NYTHIAV_GRAPHICS_ARC, 6, G2DIO_PLTT_SUB_BG, 0, 0, 4 * 32, heap);
  QJL_G2DIOLoadVCLR(NYTHIAV_GRAPHICS_ARC, 6, G2DIO_PLTT_MAIN_BG, 0, 0, 4 * 32, heap);
  LoadSysMsgBox(LAYER_TEXT_UP, FRAME_MSG, FRAME_MSG_PAL, 0, heap);
  LoadSysMsgBox(LAYER_TEXT_UP, FRAME_LIST, FRAME_LIST_PAL, 1, heap);
  LoadSysMsgBox(LAYER_TEXT_DOWN, FRAME_LIST, FRAME_LIST_PAL, 1, heap);
  // The font colours go at 4 * 32 bytes, right behind the four palettes loaded above, and on the
  // main screen also at 8 * 32.
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_SUB_BG, 0, 4 * 32, 32, heap);
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 4 * 32, 32, heap);
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 8 * 32, 32, heap);
  QJL_BGSysResetStdPalette(LAYER_TEXT_UP, 0x4753);
  QJL_BGSysResetStdPalette(LAYER_TEXT_DOWN, 0);
  QJL_BGSysSet3DBGPriority(1);
  // The window needs its layer and the button resource needs the font, so both come last.
  w->message.window = Nythiav_CreateWindow(sNythiavInfoWindow);
  if (w->message.window) BmpWin_DrawFrame(w->message.window, BMPWIN_FRAME_QUEUE, FRAME_MSG, FRAME_MSG_PAL);
  w->buttonRes = AppTaskMenuRes_Create(LAYER_TEXT_DOWN, BUTTON_PAL, w->font, w->printQueue, heap);
}

static void Nythiav_FreeBG(NythiavWork *w) {
  // ST_END and NythiavProc_End both call this; the flag makes the second call do nothing.
  if (!w->bgLoaded) return;
  w->bgLoaded = FALSE;
  Nythiav_FreeButton(w, 0);
  Nythiav_FreeButton(w, 1);
  if (w->buttonRes) AppTaskMenuRes_Free(w->buttonRes);
  w->buttonRes = nullptr;
  Nythiav_EndStream(w);
  Nythiav_FreeList(w);
  if (w->yesNo) ConfirmDialog_Free(w->yesNo);
  w->yesNo = nullptr;
  Nythiav_FreeWindow(&w->place);
  Nythiav_FreeWindow(&w->message);
  // Windows, lists and buttons are gone by now, so no layer is released while something still lies
  // on it.
  for (u32 layer : {LAYER_TEXT_DOWN, LAYER_TEXT_UP, LAYER_BACK_DOWN, LAYER_BACK_UP}) QJL_BGSysReleaseBG(layer);
  if (w->font) QJL_FontFree(w->font);
  w->font = nullptr;
  QJL_TextRndUpdateColorIndexLUT(w->savedLetter, w->savedShadow, w->savedBack);
}

static void Nythiav_ShowLayers(BOOL on) {
  for (u32 layer : {LAYER_TEXT_UP, LAYER_TEXT_DOWN, LAYER_BACK_UP, LAYER_BACK_DOWN}) QJL_BGSysSetBGEnabled(layer, on);
}

// ---------------------------------------------------------------- the process

int NythiavProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, NYTHIAV_HEAP, NYTHIAV_HEAP_SIZE);
  auto *w = (NythiavWork *)QJL_ProcInitSubsystem(proc, sizeof(NythiavWork), NYTHIAV_HEAP);
  // The cleanup code tests pointers for null, so the work has to start out zeroed.
  std::memset(w, 0, sizeof *w);
  w->heap = NYTHIAV_HEAP;
  w->gameData = (GameData *)param;
  w->save = GameData_GetSaveControl(w->gameData);
  w->player = GetGameDataPlayerInfo(w->gameData);
  w->survey = getRuderEdazu_SurveySaveBlkAddrress(w->save);
  // In this language there is one country to choose: ST_ASK_ANSWER skips the country list and goes
  // straight to the regions.
  w->singleCountry = QJL_MsgDataGetDefaultLangID() == 1 ? 1 : 0;
  w->ownCountry = RuderEdazuVisitor_GetCountry(w->player);
  w->ownRegion = RuderEdazuVisitor_GetProvince(w->player);
  w->metForeign = w->survey && RuderEdazu_HasMetForeignRegion(w->survey) ? 1 : 0;
  Nythiav_SetVRAMBanks();
  QJL_BGSysCreate(w->heap);
  QJL_BGSysSetLCDConfig(&sNythiavLCDConfig);
  QJL_G3DSysCreate(0, 3, 0, 2, 0, w->heap, nullptr);
  QJL_BGSysSet3DBGPriority(1);
  BmpWin_InitAllocator(w->heap);
  QJL_BGSysEnableEngines();
  w->words = QJL_WordSetSystemCreate(8, 64, w->heap);
  w->drawMode = 0;
  QJL_BGSysSetDisplayLayout(0);
  w->tasks = QJL_TCBExMgrCreate(w->heap, w->heap, 32, 32);
  w->keyCursor = KeyCursor_Create(15, TRUE, FALSE, w->heap);
  w->printQueue = PrintQueue_CreateDefault(w->heap);
  w->text = QJL_StrBufCreate(NYTHIAV_TEXT_CHARS, w->heap);
  // The text colours the application found; the background sets its own.
  w->savedLetter = 1;
  w->savedShadow = 2;
  w->savedBack = 15;
  // Needs the heap and the survey set above, since each place asks the survey for its state.
  if (!Nythiav_LoadPlaces(w)) w->refused = TRUE;
  return 1;
}

// Also runs after a refused start, when most of the work is still null. What was made in the child
// heap is released before the heap itself, and the process's work last of all because it lies in
// that heap.
int NythiavProc_End(QJL_Proc *proc, int *, void *, void *workp) {
  auto *w = (NythiavWork *)workp;
  Nythiav_FreeBG(w);
  Nythiav_Free3D(w);
  if (w->msg) QJL_MsgDataFree(w->msg);
  w->msg = nullptr;
  if (w->printQueue) {
    PrintQueue_Clear(w->printQueue);
    PrintQueue_Free(w->printQueue);
  }
  Nythiav_ShowLayers(FALSE);
  QJL_BGSysSetDisplayLayout(1);
  if (w->keyCursor) KeyCursor_Free(w->keyCursor);
  if (w->tasks) {
    QJL_TCBExMgrFreeTasks(w->tasks);
    QJL_TCBExMgrFree(w->tasks);
  }
  if (w->words) QJL_WordSetSystemFree(w->words);
  if (w->text) QJL_StrBufFree(w->text);
  BmpWin_FreeAllocator();
  QJL_G3DSysFree();
  QJL_BGSysFree();
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(NYTHIAV_HEAP);
  return 1;
}

static void Nythiav_CreateYesNo(NythiavWork *w) {
  if (!w->yesNo) w->yesNo = ShopUI_CreateConfirmDialog(&sNythiavYesNoSetup, FRAME_LIST, FRAME_LIST_PAL, 0, w->heap);
}

static s32 Nythiav_RunYesNo(NythiavWork *w) {
  // Without a dialog the answer is cancel, so the step doesn't wait for an answer that can't come.
  if (!w->yesNo) return LISTMENU_CANCEL;
  const s32 r = ConfirmDialog_Update(w->yesNo);
  if (r != LISTMENU_NONE) w->yesNo = nullptr;  // the dialog freed itself on the answer
  return r;
}

// The globe's frame once the print queue is empty.
static int Nythiav_Globe(NythiavWork *w) {
  Nythiav_ReadTouch(w);
  u32 near = 0;
  // The information button is there just while a shown place is within reach of the middle, so it
  // comes and goes as the earth turns.
  if (Nythiav_FindNearestPlace(w, &near)) Nythiav_CreateButton(w, 0);
  else Nythiav_FreeButton(w, 0);
  const u32 p = w->pressed;
  if ((p & KEY_B) || (w->touchKeys & KEY_B)) {
    Nythiav_FreeButton(w, 0);
    Nythiav_PressButton(w, 1);
    QJL_SndSEPlay(SE_CANCEL);
    Nythiav_ClearMessage(w);
    return ST_RETURN;
  }
  if (((p & KEY_X) || (w->touchKeys & KEY_X)) && !w->info) {
    w->info = 1;
    if (w->buttons[0]) AppTaskMenuWin_SetActive(w->buttons[0], TRUE);
    Nythiav_UpdateInfo(w);
    // Nythiav_UpdateInfo clears info when no place is near, and then the key stays silent.
    if (w->info) QJL_SndSEPlay(SE_DECIDE);
    return ST_GLOBE;
  }
  // With the text open these keys close it and do nothing else, since the return comes before
  // Nythiav_Rotate. A tap isn't tested here: it goes on to Nythiav_Rotate, which may zoom as well.
  if (((p & (KEY_A | KEY_B | KEY_X)) || (w->touchKeys & KEY_X)) && w->info) {
    w->info = 0;
    Nythiav_UpdateInfo(w);
    return ST_GLOBE;
  }
  // Nythiav_Rotate also returns TRUE for plain turning, so a change of zoom is found by comparing
  // with the old value.
  const u16 zoom = w->zoom;
  if (Nythiav_Rotate(w, p, w->held) && w->info) {
    w->info = 0;
    Nythiav_UpdateInfo(w);
  }
  if (w->zoom != zoom) {
    QJL_SndSEPlay(w->zoom ? SE_ZOOM_IN : SE_ZOOM_OUT);
    return ST_CAMERA;
  }
  return ST_GLOBE;
}

// One step of the sequence; true once, at the end.
static BOOL Nythiav_Main(NythiavWork *w, int *seq) {
  Nythiav_ReadInput(w);
  switch (*seq) {
  case ST_LOAD:
    // Nothing has been loaded yet, so the process can end here and leave the rest to
    // NythiavProc_End.
    if (w->refused) return TRUE;
    w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, w->heap);
    Nythiav_Load3D(w);
    Nythiav_LoadBG(w);
    QJL_WipeSet(0, 1, 1, 0, 6, 1, w->heap);
    Nythiav_ShowLayers(TRUE);
    *seq = ST_WIPE_IN;
    break;
  case ST_WIPE_IN:
    if (QJL_WipeIsFinished()) *seq = ST_GREETING;
    break;
  case ST_GREETING:
    // With a registered country the menu is skipped and the globe opens at once.
    if (Nythiav_PrintMessage(w, MSG_GREETING, TRUE)) *seq = w->ownCountry ? ST_GLOBE_START : ST_MENU_TEXT;
    break;
  case ST_MENU_TEXT:
    if (Nythiav_PrintMessage(w, MSG_MENU, TRUE)) {
      Nythiav_CreateMenu(w);
      *seq = ST_MENU;
    }
    break;
  case ST_MENU: {
    // The list's lines are printed through the queue, so input waits until they are drawn.
    if (!PrintQueue_IsEmpty(w->printQueue)) break;
    const s32 r = Nythiav_RunList(w);
    if (r == LISTMENU_NONE) break;
    Nythiav_FreeList(w);
    if (r == 1) {
      QJL_SndSEPlay(SE_DECIDE);
      *seq = ST_ASK;
    } else if (r == 2 || r == LISTMENU_CANCEL || r < 0) {
      QJL_SndSEPlay(SE_CANCEL);
      *seq = ST_WIPE_OUT;
    } else {
      QJL_SndSEPlay(SE_DECIDE);
      *seq = ST_GLOBE_START;
    }
    break;
  }
  case ST_ASK:
    if (Nythiav_PrintMessage(w, MSG_REGISTER, TRUE)) {
      Nythiav_CreateYesNo(w);
      *seq = ST_ASK_ANSWER;
    }
    break;
  case ST_ASK_ANSWER: {
    const s32 r = Nythiav_RunYesNo(w);
    if (r == LISTMENU_NONE) break;
    // The dialog gives 0 for yes; another answer goes back to the menu.
    if (r != 0) *seq = ST_MENU_TEXT;
    else if (w->singleCountry) {
      w->chosenCountry = Country_GetJapan();
      *seq = ST_REGION_LIST;
    } else *seq = ST_COUNTRY_LIST;
    break;
  }
  case ST_COUNTRY_LIST:
    w->chosenCountry = 0;
    Nythiav_CreateCountryList(w);
    *seq = ST_COUNTRY_TEXT;
    break;
  case ST_COUNTRY_TEXT:
    if (Nythiav_PrintMessage(w, MSG_COUNTRY, TRUE)) *seq = ST_COUNTRY;
    break;
  case ST_COUNTRY: {
    if (!PrintQueue_IsEmpty(w->printQueue)) break;
    const s32 r = Nythiav_RunList(w);
    if (r == LISTMENU_NONE) break;
    Nythiav_FreeList(w);
    if (r < 0) {
      QJL_SndSEPlay(SE_CANCEL);
      *seq = ST_MENU_TEXT;
      break;
    }
    w->chosenCountry = (u32)r;
    if (Nythiav_IsSubdivided(w->chosenCountry)) *seq = ST_REGION_LIST;
    else {
      w->chosenRegion = 0;
      QJL_SndSEPlay(SE_DECIDE);
      *seq = ST_SHOW_PLACE;
    }
    break;
  }
  case ST_REGION_LIST:
    w->chosenRegion = 0;
    Nythiav_CreateRegionList(w, w->chosenCountry);
    *seq = ST_REGION_TEXT;
    break;
  case ST_REGION_TEXT:
    if (Nythiav_PrintMessage(w, MSG_REGION, TRUE)) *seq = ST_REGION;
    break;
  case ST_REGION: {
    if (!PrintQueue_IsEmpty(w->printQueue)) break;
    const s32 r = Nythiav_RunList(w);
    if (r == LISTMENU_NONE) break;
    Nythiav_FreeList(w);
    if (r < 0) {
      QJL_SndSEPlay(SE_CANCEL);
      *seq = w->singleCountry ? ST_MENU_TEXT : ST_COUNTRY_LIST;
      break;
    }
    w->chosenRegion = (u32)r;
    QJL_SndSEPlay(SE_DECIDE);
    *seq = ST_SHOW_PLACE;
    break;
  }
  case ST_SHOW_PLACE:
    Nythiav_ShowSelectedPlace(w);
    *seq = ST_CONFIRM_TEXT;
    break;
  case ST_CONFIRM_TEXT:
    if (Nythiav_PrintMessage(w, MSG_CONFIRM, TRUE)) {
      Nythiav_CreateYesNo(w);
      *seq = ST_CONFIRM;
    }
    break;
  case ST_CONFIRM: {
    const s32 r = Nythiav_RunYesNo(w);
    if (r == LISTMENU_NONE) break;
    // The window with the chosen names closes on either answer, before the step branches.
    Nythiav_ClosePlaceWindow(w);
    if (r != 0) {
      *seq = ST_MENU_TEXT;
      break;
    }
    // The survey, the beacon and the work must all hold the same place. The work's copy is what
    // Nythiav_MarkOwnPlace looks for in the next step.
    if (w->survey) RuderEdazu_SetOwnRegion(w->survey, w->player, w->chosenCountry, w->chosenRegion);
    GameBeaconSys_SetCountryRegion(w->chosenCountry, w->chosenRegion);
    w->ownCountry = w->chosenCountry;
    w->ownRegion = w->chosenRegion;
    *seq = ST_GLOBE_START;
    break;
  }
  case ST_GLOBE_START:
    // Turning is limited when there is one country to choose and no foreign region has been met.
    w->freeRotation = !w->singleCountry || w->metForeign ? 1 : 0;
    // The order matters: the start angles come first, the own place replaces them, and the camera
    // then reads freeRotation and adjusts the marker scale.
    Nythiav_InitEarth(w);
    Nythiav_MarkOwnPlace(w);
    Nythiav_ResetCamera(w);
    Nythiav_ClearMessage(w);
    Nythiav_CreateButton(w, 1);
    if (w->ownCountry) Nythiav_ShowRegisteredPlace(w);
    w->info = 0;
    Nythiav_UpdateInfo(w);
    w->drawMode = 1;
    *seq = ST_GLOBE;
    break;
  case ST_GLOBE:
    // While text is still being drawn the globe ignores keys and touch, and the step stays as it
    // is.
    if (PrintQueue_IsEmpty(w->printQueue)) *seq = Nythiav_Globe(w);
    break;
  case ST_CAMERA:
    // Moves the camera once per frame, and turning waits until it has arrived.
    if (Nythiav_MoveCamera(w)) *seq = ST_GLOBE;
    break;
  case ST_RETURN:
    if (w->buttons[1] && !AppTaskMenuWin_IsFlashFinished(w->buttons[1])) break;
    // With an own place the screen closes; without one the globe is blanked and the menu returns.
    if (w->ownCountry) {
      Nythiav_ClosePlaceWindow(w);
      *seq = ST_WIPE_OUT;
    } else {
      w->drawMode = 2;
      *seq = ST_MENU_TEXT;
    }
    Nythiav_FreeButton(w, 1);
    break;
  case ST_WIPE_OUT:
    QJL_WipeSet(0, 0, 0, 0, 6, 1, w->heap);
    *seq = ST_END;
    break;
  case ST_END:
    if (!QJL_WipeIsFinished()) break;
    // Torn down once the wipe has finished, so the player doesn't see it. The step goes back to
    // ST_LOAD for a new start.
    Nythiav_FreeBG(w);
    Nythiav_Free3D(w);
    if (w->msg) QJL_MsgDataFree(w->msg);
    w->msg = nullptr;
    w->drawMode = 1;
    *seq = ST_LOAD;
    return TRUE;
  default: break;
  }
  // Sends out text the queue finished in an earlier frame.
  Nythiav_Flush(&w->list, w->printQueue);
  Nythiav_Flush(&w->message, w->printQueue);
  Nythiav_Flush(&w->place, w->printQueue);
  return FALSE;
}

// The tasks, which carry the message streams, run before the sequence looks at them. The print
// queue comes last, so text queued in this frame's step is already worked on in the same frame.
// Without the earth model nothing is drawn, but the sequence still runs.
int NythiavProc_Main(QJL_Proc *, int *seq, void *, void *workp) {
  auto *w = (NythiavWork *)workp;
  if (w->tasks) QJL_TCBExMgrUpdate(w->tasks);
  const BOOL done = Nythiav_Main(w, seq);
  if (w->object[0]) Nythiav_Draw(w);
  Nythiav_UpdateButtons(w);
  if (w->printQueue) PrintQueue_Main(w->printQueue);
  return done ? 1 : 0;
}

} // namespace QZ_NS
