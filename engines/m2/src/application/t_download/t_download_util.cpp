// The tournament download application's screen furniture: backgrounds and
// windows, its sprites and the six touch-bar buttons, task menus, message
// windows, the info page, slot names, the received list, the cursor, the
// detail pages with their page bar, dimming and the small animations. It
// keeps no state of its own: everything lives in the work record.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "g2d/g2d_data.h"

#include "m2/app_graphic.h"
#include "m2/app_menu_common.h"
#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/frame_list.h"
#include "m2/g2d_io.h"
#include "m2/gauge.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/msgdata.h"
#include "m2/print_align.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/qjl_net.h"
#include "m2/strbuf.h"
#include "m2/t_download.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// One row of a background load table. The a field holds 0xFF in the row that ends a table;
// otherwise it is a palette destination or a background layer. The b field is the offset at the
// destination and c counts 16-colour palettes, which the character and screen loaders ignore. All
// four fields are single bytes because the tables are filled as raw bytes.
struct TDownloadLoad {
  u8 a, member, b, c;
};

// Message numbers of file 404 by the application's message index.
QZ_MACHDATA s16 sTDownloadMessages[TDOWNLOAD_MESSAGES];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadMessages", sTDownloadMessages, "s16")
// The text a failed store shows (a message number of file 404).
QZ_MACHDATA s16 sTDownloadSaveFailedMsg[1];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadSaveFailedMsg", sTDownloadSaveFailedMsg, "s16")
// Per button: normal, pressed, disabled and an unread sequence.
QZ_MACHDATA s16 sTDownloadButtonAnims[6][4];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadButtonAnims", sTDownloadButtonAnims, "s16")
// Windows 0-8: layer, x, y, width, height, palette; layer 0xFF ends.
QZ_MACHDATA u8 sTDownloadWindows[60];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadWindows", sTDownloadWindows, "u8")
QZ_MACHDATA TDownloadLoad sTDownloadBGPltts[8];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadBGPltts", sTDownloadBGPltts, "u8")
QZ_MACHDATA TDownloadLoad sTDownloadBGChars[8];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadBGChars", sTDownloadBGChars, "u8")
QZ_MACHDATA TDownloadLoad sTDownloadBGScreens[8];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadBGScreens", sTDownloadBGScreens, "u8")
QZ_MACHDATA TDownloadLoad sTDownloadModeBGChars[8];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadModeBGChars", sTDownloadModeBGChars, "u8")
QZ_MACHDATA TDownloadLoad sTDownloadModeBGScreens[8];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadModeBGScreens", sTDownloadModeBGScreens, "u8")
QZ_MACHDATA u8 sTDownloadSavedWindows[24];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadSavedWindows", sTDownloadSavedWindows, "u8")
QZ_MACHDATA u8 sTDownloadReceivedWindows[36];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadReceivedWindows", sTDownloadReceivedWindows, "u8")
// Per mode: first window index, window count.
QZ_MACHDATA s16 sTDownloadModeWindowRanges[4][2];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadModeWindowRanges", sTDownloadModeWindowRanges, "s16")
QZ_MACHDATA s16 sTDownloadSavedMenuMsgs[4];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadSavedMenuMsgs", sTDownloadSavedMenuMsgs, "s16")
QZ_MACHDATA s16 sTDownloadReceivedMenuMsgs[4];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadReceivedMenuMsgs", sTDownloadReceivedMenuMsgs, "s16")
QZ_MACHDATA s16 sTDownloadReturnMenuMsgs[4];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadReturnMenuMsgs", sTDownloadReturnMenuMsgs, "s16")
QZ_MACHDATA s16 sTDownloadSelectMenuMsgs[4];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadSelectMenuMsgs", sTDownloadSelectMenuMsgs, "s16")
// Touch rectangles: top, bottom, left, right; 0xFF ends.
QZ_MACHDATA u8 sTDownloadSavedTouchRects[28];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadSavedTouchRects", sTDownloadSavedTouchRects, "u8")
QZ_MACHDATA u8 sTDownloadReceivedTouchRects[12];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadReceivedTouchRects", sTDownloadReceivedTouchRects, "u8")
QZ_MACHDATA u8 sTDownloadSelectTouchRects[28];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadSelectTouchRects", sTDownloadSelectTouchRects, "u8")
QZ_MACHDATA u8 sTDownloadDetailTouchRects[36];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadDetailTouchRects", sTDownloadDetailTouchRects, "u8")
QZ_MACHDATA s16 sTDownloadTitleMsgs[5];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadTitleMsgs", sTDownloadTitleMsgs, "s16")
QZ_MACHDATA s16 sTDownloadDetailMsgs[3];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadDetailMsgs", sTDownloadDetailMsgs, "s16")
QZ_MACHDATA s16 sTDownloadRulesMsgs[4];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadRulesMsgs", sTDownloadRulesMsgs, "s16")
// The info title format, the first label, the second label.
QZ_MACHDATA s16 sTDownloadInfoLabels[3];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadInfoLabels", sTDownloadInfoLabels, "s16")
// Per tab: normal sequence, selected sequence.
QZ_MACHDATA s16 sTDownloadTabAnims[3][2];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadTabAnims", sTDownloadTabAnims, "s16")
// Palette member, palette slot, destination, count; character member and
// slot; cell member and slot; animation member.
QZ_MACHDATA u16 sTDownloadObjRes[9];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadObjRes", sTDownloadObjRes, "u16")
// Sprites: sequence, software priority, BG priority, visible, -, flags,
// point, -; 0xFF first ends.
QZ_MACHDATA u8 sTDownloadObjActors[80];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadObjActors", sTDownloadObjActors, "u8")
QZ_MACHDATA u8 sTDownloadButtonActors[56];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadButtonActors", sTDownloadButtonActors, "u8")
// Palette slot, character slot, cell slot, sprite count, group.
QZ_MACHDATA u16 sTDownloadObjActorRes[5];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadObjActorRes", sTDownloadObjActorRes, "u16")
QZ_MACHDATA u16 sTDownloadButtonActorRes[5];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadButtonActorRes", sTDownloadButtonActorRes, "u16")
QZ_MACHDATA FrameListTouch sTDownloadListTouch[10];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadListTouch", sTDownloadListTouch, "u8*4,s32")
QZ_MACHDATA FrameListTouch sTDownloadListTouchNoScroll[10];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadListTouchNoScroll", sTDownloadListTouchNoScroll, "u8*4,s32")
QZ_MACHDATA FrameListSetup sTDownloadListSetup;
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadListSetup", sTDownloadListSetup, "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr")
// The scrolling background: speed, limit.
QZ_MACHDATA u16 sTDownloadBGScroll[2];
QZ_ASSET(QZ_GAME_CODE, "t_download_util_sTDownloadBGScroll", sTDownloadBGScroll, "u16")

static void TDownloadUtil_ListPrint(void *work, u32 item, PrintWindow *window, s32 y, u32 mainLayer);
// Declared ahead of their definitions because the callback table below takes their addresses.
static void TDownloadUtil_ListSelect(void *work, u32 index, u32 flag);
static void TDownloadUtil_ListScroll(void *work, s8 speed);

// Indexed by mode. The four entries name the same table, so a mode change reloads the same
// characters; a mode with its own art would get its own table here.
QZ_MACHDATA TDownloadLoad *sTDownloadModeChars[4] = {sTDownloadModeBGChars, sTDownloadModeBGChars,
                                                     sTDownloadModeBGChars, sTDownloadModeBGChars};
QZ_MACHDATA TDownloadLoad *sTDownloadModeScreens[4] = {sTDownloadModeBGScreens, sTDownloadModeBGScreens,
                                                       sTDownloadModeBGScreens, sTDownloadModeBGScreens};
// Indexed by mode. Two modes can share a layout table because the window numbers come from
// sTDownloadModeWindowRanges, not from the rows themselves.
QZ_MACHDATA u8 *sTDownloadModeWindows[4] = {sTDownloadSavedWindows, sTDownloadReceivedWindows, sTDownloadSavedWindows,
                                            sTDownloadReceivedWindows};
// Indexed by the menu number passed to TDownloadUtil_InitTaskMenu, not by the screen mode.
QZ_MACHDATA s16 *sTDownloadMenuMsgs[4] = {sTDownloadSavedMenuMsgs, sTDownloadReceivedMenuMsgs,
                                          sTDownloadReturnMenuMsgs, sTDownloadSelectMenuMsgs};
// Indexed by mode, so the rectangle number that TDownloadUtil_GetTouch returns only has a meaning
// together with the mode it was asked for.
QZ_MACHDATA u8 *sTDownloadTouchRects[4] = {sTDownloadSavedTouchRects, sTDownloadReceivedTouchRects,
                                           sTDownloadSelectTouchRects, sTDownloadDetailTouchRects};
QZ_MACHDATA FrameListCallbacks sTDownloadListCallbacks = {TDownloadUtil_ListPrint, TDownloadUtil_ListSelect,
                                                          TDownloadUtil_ListScroll};

namespace {

enum : u32 {
  FONT_ARC = 23,
  ITEM_CHARS = 100,
  TEXT_CHARS = 400,
  COLOUR_BODY = 0x39E0,
  COLOUR_INFO_TITLE = 0x31A0,
  COLOUR_TITLE = 0x3C40,
  COLOUR_SLOT = 0x39E2,
  COLOUR_QUESTION = 0x440,
  WINDOW_TITLE = 6,
  WINDOW_MESSAGE = 8,
  // Five detail windows, 9 to 13, hold two entries each; the slot name windows follow directly
  // from 14.
  WINDOW_DETAIL = 9,
  WINDOW_SLOT_NAME = 14,
  ACTOR_KNOB = 0,
  ACTOR_CURSOR = 2,
  // Three tab sprites take 3 to 5 and the slot markers start at 6, so an index past its own group
  // would reach the next group's sprites.
  ACTOR_TAB = 3,
  ACTOR_MARKER = 6,
  APP_ACTORS = 9,
  BUTTONS = 6,
  BUTTON_CLOSE = 2,
  // Points number coordinate pairs in the position table: point p has its x at entry 2p and its y
  // at 2p + 1.
  POINT_LIST = 18,
  POINT_SLOTS = 27,
  CURSOR_NORMAL = 2,
  CURSOR_DECIDED = 3,
  // The knob is placed by its centre: half of the 16-pixel thumb inside the bar's ends 32 and 160
  // gives 40 and 152.
  KNOB_TOP = 40,
  KNOB_BOTTOM = 152,
  BAR_TOP = 32,
  BAR_BOTTOM = 160,
  BAR_THUMB = 16,
  PAGE_ENTRIES = 10,
  MSG_SLOT_NAME = 1,
  MSG_NO_ENTRIES = 12,
  LIST_ROWS = 6,
  LIST_SHOWN_ROWS = 7,
  PALETTE_COLOURS = 16,
  // Offsets in colours into the work's palette buffer, in blocks of 16: the two ends of the tab
  // blend, its result, then the normal and dimmed text palettes. TEXT_DIMMED must stay 16 after
  // TEXT_NORMAL because both are filled by one copy.
  TAB_A = 0,
  TAB_B = 16,
  TAB_BLEND = 32,
  TEXT_NORMAL = 48,
  TEXT_DIMMED = 64,
  BG_SET_Y = 3,
};

// The layer of a window entry: 0xFF ends, other layers past the eight are
// not made.
BOOL WindowRowUsable(const u8 *r) { return r[0] < BG_LAYER_COUNT && r[3] && r[4]; }

HeapID Heap(const TDownloadWork *w) { return w->heap; }

// Gives null for an index past the array as well as for a sprite that was not created, so callers
// have one case to test.
ClActor *AppActor(TDownloadWork *w, u32 n) { return n < APP_ACTORS ? w->appActors[n] : nullptr; }
ClActor *Button(TDownloadWork *w, u32 n) { return n < BUTTONS ? w->buttonActors[n] : nullptr; }

// Group 0 is the application's own sprites and group 1 the touch-bar buttons; another group gives
// null, which the callers treat as a missing sprite.
ClActor *GroupActor(TDownloadWork *w, u32 group, u32 n) {
  if (group == 0) return AppActor(w, n);
  if (group == 1) return Button(w, n);
  return nullptr;
}

void SetVisible(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}

// A tournament of the work: a received copy or a slot copy.
u8 *Tournament(TDownloadWork *w, BOOL received, s32 n) {
  // A negative number stands for no tournament and gives null.
  if (n < 0) return nullptr;
  const s32 at = received ? (s32)TDOWNLOAD_RECEIVED_AT + n : n;
  // The limit is checked against the half being asked for, so a slot number that is too large
  // cannot run on into the received copies stored after the slots.
  if (received ? n >= (s32)TOURNAMENT_FILE_RECORDS : n >= (s32)TOURNAMENT_SLOTS) return nullptr;
  return w->tournaments[at];
}

PrintWindow *Window(TDownloadWork *w, u32 n) { return n < TDOWNLOAD_WINDOWS ? &w->windows[n] : nullptr; }

// Returns a new buffer that the caller must free. With a negative number, or before the message
// data is open, nothing is loaded into it, but the buffer is still returned.
QJL_StrBuf *LoadMessage(TDownloadWork *w, s32 number) {
  QJL_StrBuf *s = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
  if (w->msg && number >= 0) QJL_MsgDataLoadStrbuf(w->msg, (u32)number, s);
  return s;
}

// A message with the tournament's title in word 0.
QJL_StrBuf *LoadTitled(TDownloadWork *w, s32 number, const u8 *tournament) {
  // Without a tournament or a word set the raw message is handed back with its placeholders
  // unfilled. Either way the caller owns exactly one buffer.
  QJL_StrBuf *raw = LoadMessage(w, number);
  if (!tournament || !w->wordSet) return raw;
  QJL_StrBuf *title = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
  TDownloadSave_LoadString(w, tournament, 0, title);
  QJL_WordSetSetStrbuf(w->wordSet, 0, title, 0, TRUE);
  QJL_StrBuf *out = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
  QJL_WordSetFormatStrbuf(w->wordSet, out, raw);
  // The title and the raw message are only needed until the formatted text exists; releasing them
  // here leaves the result as the one buffer to free.
  QJL_StrBufFree(title);
  QJL_StrBufFree(raw);
  return out;
}

// Turns an application message index into a number of file 404. An unknown index gives -1, which
// LoadMessage takes as "load nothing".
s16 Message(u32 index) {
  if (index == TDOWNLOAD_MSG_SAVE_FAILED) return sTDownloadSaveFailedMsg[0];
  return index < TDOWNLOAD_MESSAGES ? sTDownloadMessages[index] : (s16)-1;
}

// Row i of the table becomes window first + i. A skipped row still uses up its number, so the rows
// after it keep their places.
void CreateWindows(TDownloadWork *w, const u8 *table, u32 first, u32 count) {
  for (u32 i = 0; i < count && first + i < TDOWNLOAD_WINDOWS; i++) {
    const u8 *r = table + 6 * i;
    if (r[0] == 0xFF) break;
    PrintWindow &p = w->windows[first + i];
    // A window that already exists is kept as it is. To give the same number a new layout, free it
    // first, as TDownloadUtil_ExitModeWindows does.
    if (p.window || !WindowRowUsable(r)) continue;
    p.window = BmpWin_CreateDynamic(r[0], r[1], r[2], r[3], r[4], r[5], 1);
    p.pending = FALSE;
    if (!p.window) continue;
    BmpWin_FlushMap(p.window);
    // The map was flushed just above, so a request still standing for this window number is
    // dropped.
    w->windowMapMask &= ~(1u << (first + i));
  }
}

// Blanks the pixels and the screen entries before the window goes, since both need it to find
// their area. Clearing the pointer makes a second call return early, and later prints to this
// number are skipped.
void FreeWindow(TDownloadWork *w, u32 n) {
  PrintWindow *p = Window(w, n);
  if (!p || !p->window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(p->window), 0);
  BmpWin_ClearScreen(p->window);
  BmpWin_Free(p->window);
  p->window = nullptr;
  p->pending = FALSE;
}

void Print(TDownloadWork *w, u32 window, s32 x, s32 y, const QJL_StrBuf *text, u32 alignment, u16 colour) {
  PrintWindow *p = Window(w, window);
  if (!p || !p->window || !text) return;
  PrintStrAligned(p, w->printQueue, x, y, text, w->font, colour, alignment);
}

// Loads one 0xFF-ended table of archive 266 with the given loader.
template <class Load> void EachLoad(const TDownloadLoad *table, Load load) {
  // The count of 8 matches the table size, so a table with all rows in use needs no end row.
  for (u32 i = 0; i < 8 && table[i].a != 0xFF; i++) load(table[i]);
}

// The printer is deleted before the text it was created with, so the buffer outlives its user.
// Both pointers are cleared, which lets callers use this whether or not a message is running.
void FreeStream(TDownloadWork *w) {
  if (w->printer) PrintStream_Delete(w->printer);
  w->printer = nullptr;
  if (w->streamed) QJL_StrBufFree(w->streamed);
  w->streamed = nullptr;
}

// Mixes two 15-bit colours one 5-bit channel at a time. A factor of 0 gives a and 4096 gives b.
u16 Blend(u16 a, u16 b, s32 factor) {
  u16 out = 0;
  for (u32 shift = 0; shift < 15; shift += 5) {
    const s32 ca = (a >> shift) & 31, cb = (b >> shift) & 31;
    // The product is scaled back by 12 bits before it is added. For channels 10 and 20 with factor
    // 2048, 10 * 2048 >> 12 is 5, giving 15. The mask keeps a channel from spilling into its
    // neighbour.
    out |= (u16)(((ca + ((cb - ca) * factor >> 12)) & 31) << shift);
  }
  return out;
}

s32 ClampKnob(s32 y) { return y < (s32)KNOB_TOP ? (s32)KNOB_TOP : y > (s32)KNOB_BOTTOM ? (s32)KNOB_BOTTOM : y; }

// Moves only the vertical axis; x stays where the sprite was created. Callers may pass a raw touch
// position, as the clamp keeps the knob on the bar.
void SetKnobY(TDownloadWork *w, s32 y) {
  if (ClActor *k = AppActor(w, ACTOR_KNOB)) ClActor_SetPosAxis(k, 1, (s16)ClampKnob(y));
}

} // namespace

// ---------------------------------------------------------------- set-up and tear-down

s16 TDownloadUtil_GetPosition(const TDownloadWork *w, u32 index) {
  // An index past the table, or a table that is not loaded yet, gives 0, so a sprite created too
  // early lands at the screen's origin instead of reading outside memory.
  if (index >= TDOWNLOAD_POSITIONS || !w->positions) return 0;
  return w->positions[index];
}

static void TDownloadUtil_LoadBG(TDownloadWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(TDOWNLOAD_ARC, Heap(w));
  EachLoad(sTDownloadBGPltts, [&](const TDownloadLoad &l) {
    // Here a is a palette destination, not a layer, so it gets no layer check. The size is in
    // bytes: 16 colours of 2 bytes make 32, so c = 2 loads 64 bytes.
    QJL_G2DIOLoadArcVCLRDefault(arc, l.member, l.a, l.b, (u32)l.c * 32, Heap(w));
  });
  EachLoad(sTDownloadBGChars, [&](const TDownloadLoad &l) {
    // A row naming a layer past the eight is skipped instead of being passed to the background
    // system.
    if (l.a < BG_LAYER_COUNT) QJL_BGSysLoadArcVCGRStatic(arc, l.member, l.a, l.b, 0, FALSE, Heap(w));
  });
  EachLoad(sTDownloadBGScreens, [&](const TDownloadLoad &l) {
    if (l.a < BG_LAYER_COUNT) loadBGScrToVramByFileNoReserveNegAlign(arc, l.member, l.a, l.b, 0, FALSE, Heap(w));
  });
  QJL_ArcToolFree(arc);
}

static void TDownloadUtil_InitWindows(TDownloadWork *w) {
  // Ten is the number of rows the table can hold; the 0xFF row ends the loop earlier.
  CreateWindows(w, sTDownloadWindows, 0, 10);
  // Each load is one 16-colour palette of 32 bytes, so offset 224 is palette 7 and 288 is palette
  // 9. They come after TDownloadUtil_LoadBG so that its palette table cannot overwrite them.
  // Palette 7 is the one the dimming functions replace later.
  QJL_BGSysLoadVCLRDefault(FONT_ARC, 6, G2DIO_PLTT_MAIN_BG, 224, 32, Heap(w));
  QJL_BGSysLoadVCLRDefault(FONT_ARC, 6, G2DIO_PLTT_MAIN_BG, 288, 32, Heap(w));
  QJL_BGSysLoadVCLRDefault(FONT_ARC, 4, G2DIO_PLTT_SUB_BG, 256, 32, Heap(w));
}

static void TDownloadUtil_LoadObjRes(TDownloadWork *w, const u16 *res) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(TDOWNLOAD_ARC, Heap(w));
  // The slot number is reduced modulo 6 to stay inside the resource array. The handle is stored
  // unsigned, but a failed load is recognised later by reading it as a negative signed value.
  w->spriteResources[res[1] % 6] =
      (u32)ClActSys_LoadPlttRange(arc, res[0], CLACT_VRAM_MAIN, res[2], 0, res[3], Heap(w));
  w->spriteResources[res[5] % 6] = (u32)ClActSys_LoadChars(arc, res[4], FALSE, CLACT_VRAM_MAIN, Heap(w));
  w->spriteResources[res[7] % 6] = (u32)ClActSys_LoadCellAnims(arc, res[6], res[8], Heap(w));
  QJL_ArcToolFree(arc);
}

// Fills slots 0 to 2 with palette, characters and cells from the shared interface archive.
// TDownloadUtil_ExitObj relies on that order within a set of three.
static void TDownloadUtil_LoadUIRes(TDownloadWork *w) {
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), Heap(w));
  w->spriteResources[0] = (u32)ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_MAIN,
                                                       352, 0, 4, Heap(w));
  w->spriteResources[1] =
      (u32)ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_MAIN, Heap(w));
  w->spriteResources[2] = (u32)ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(2),
                                                       AppMenuCommon_GetTouchBarAnimFile(2), Heap(w));
  QJL_ArcToolFree(ui);
}

// Builds one sprite group from 8-byte rows. The resource record picks the three handles, the
// number of sprites and the array that receives them: group 0 goes to the application sprites,
// another value to the buttons.
static void TDownloadUtil_CreateActors(TDownloadWork *w, u32 surface, const u8 *table, const u16 *res) {
  ClActUnit *unit = TDownloadGraphic_GetClActUnit(w->graphic);
  const u32 count = res[3];
  ClActor **out = res[4] == 0 ? w->appActors : w->buttonActors;
  const u32 room = res[4] == 0 ? (u32)APP_ACTORS : (u32)BUTTONS;
  const s32 pal = (s32)w->spriteResources[res[0] % 6], chr = (s32)w->spriteResources[res[1] % 6],
            cel = (s32)w->spriteResources[res[2] % 6];
  // If one resource failed to load, the whole group stays empty. The sprite helpers accept null
  // sprites, so the screen goes on without them.
  if (!unit || pal < 0 || chr < 0 || cel < 0) return;
  // The array's own size limits the loop as well as the recorded count, so a longer table cannot
  // write past the work's sprite arrays.
  for (u32 i = 0; i < count && i < room; i++) {
    const u8 *r = table + 8 * i;
    if (r[0] == 0xFF) break;
    // Byte 6 is a point number, not a coordinate: point 18 reads position entries 36 and 37. The
    // position table must therefore be in the work before the sprites are made.
    const ClActorSetup s = {TDownloadUtil_GetPosition(w, 2u * r[6]), TDownloadUtil_GetPosition(w, 2u * r[6] + 1),
                            r[0], r[1], r[2]};
    ClActor *a = ClActor_Create(unit, (u16)chr, (u16)pal, (u16)cel, &s, (u16)surface, Heap(w));
    out[i] = a;
    if (!a) continue;
    ClActor_SetVisible(a, r[3] == 1);
    ClActor_SetAutoAnim(a, (r[5] & 1) ? TRUE : FALSE);
    // The flag bits run opposite to the flip argument: bit 1 passes 1 and bit 2 passes 0. Bit 0
    // above starts the animation.
    if (r[5] & 2) ClActor_SetFlip(a, 1, TRUE);
    if (r[5] & 4) ClActor_SetFlip(a, 0, TRUE);
  }
}

static void TDownloadUtil_InitObj(TDownloadWork *w) {
  // All six handles start as -1, so a slot that no loader fills counts as not loaded when the
  // sprites are created and when the resources are freed.
  for (u32 &r : w->spriteResources) r = 0xFFFFFFFFu;
  // Both resource sets are loaded before the sprites, which look up their handles at creation.
  TDownloadUtil_LoadObjRes(w, sTDownloadObjRes);
  TDownloadUtil_LoadUIRes(w);
  TDownloadUtil_CreateActors(w, CLACT_VRAM_MAIN, sTDownloadObjActors, sTDownloadObjActorRes);
  TDownloadUtil_CreateActors(w, CLACT_VRAM_MAIN, sTDownloadButtonActors, sTDownloadButtonActorRes);
  QJL_NetSetIconScreen(1, Heap(w));
}

// Reads palette member n of archive 266 into out (count colours from first).
static void ReadColours(TDownloadWork *w, u32 member, u32 first, u32 count, u16 *out) {
  // Cleared first, so a file that cannot be read or a palette that is too short gives black
  // instead of leftover memory.
  std::memset(out, 0, count * 2);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(TDOWNLOAD_ARC, Heap(w));
  G2dPaletteData *pd = nullptr;
  void *file = QJL_G2DIOReadVCLRArc(arc, member, &pd, Heap(w));
  // The member has been read into its own block, so the archive can be closed before the colours
  // are copied.
  QJL_ArcToolFree(arc);
  if (!file) return;
  // The needed size is in bytes: 16 colours from colour 64 need (64 + 16) * 2 = 160. The palette
  // data belongs to the file block, so the copy must come before that block is freed.
  if (pd && pd->pRawData && pd->szByte >= (first + count) * 2)
    std::memcpy(out, (const u8 *)pd->pRawData + first * 2, count * 2);
  QJL_HeapFree(file);
}

static void TDownloadUtil_LoadPalettes(TDownloadWork *w) {
  // The two rows of member 3 are the ends between which TDownloadUtil_AnimatePalette blends; the
  // animation is switched on once both are in place.
  ReadColours(w, 3, 48, PALETTE_COLOURS, w->palettes + TAB_A);
  ReadColours(w, 3, 64, PALETTE_COLOURS, w->palettes + TAB_B);
  w->palettePhase = 0;
  w->widgetFlags |= TDOWNLOAD_WIDGET_PALETTE_ANIM;
}

static void TDownloadUtil_LoadTextPalette(TDownloadWork *w) {
  u16 colours[32];
  ReadColours(w, 2, 0, 32, colours);
  // One copy of 32 colours fills two blocks: the first 16 are the normal text palette, the next 16
  // land at TEXT_DIMMED.
  std::memcpy(w->palettes + TEXT_NORMAL, colours, 32 * 2);
}

// The font, the print queue, the heap, the position table and the sprite unit must already be in
// the work. Windows follow the backgrounds they are drawn on, and the palette copies come last
// because nothing before them reads those buffers.
void TDownloadUtil_Init(TDownloadWork *w) {
  w->menuRes = AppTaskMenuRes_Create(0, 11, w->font, w->printQueue, Heap(w));
  TDownloadUtil_LoadBG(w);
  TDownloadUtil_InitWindows(w);
  TDownloadUtil_InitObj(w);
  TDownloadUtil_LoadPalettes(w);
  TDownloadUtil_LoadTextPalette(w);
}

static void TDownloadUtil_ExitWindows(TDownloadWork *w) {
  for (u32 i = 0; i < TDOWNLOAD_WINDOWS; i++) FreeWindow(w, i);
  FreeStream(w);
}

// Sprites go before the palettes, characters and cells they were created from.
static void TDownloadUtil_ExitObj(TDownloadWork *w) {
  for (ClActor *&a : w->appActors)
    if (a) {
      ClActor_Delete(a);
      a = nullptr;
    }
  for (ClActor *&a : w->buttonActors)
    if (a) {
      ClActor_Delete(a);
      a = nullptr;
    }
  // Each set is three slots in the order palette, characters, cells: 3 to 5 first, then the shared
  // interface set in 0 to 2.
  for (u32 set : {3u, 0u}) {
    if ((s32)w->spriteResources[set] >= 0) ClActSys_FreePltt(w->spriteResources[set]);
    if ((s32)w->spriteResources[set + 1] >= 0) ClActSys_FreeChars(w->spriteResources[set + 1]);
    if ((s32)w->spriteResources[set + 2] >= 0) ClActSys_FreeCellAnims(w->spriteResources[set + 2]);
    // Back to -1, so running this again does not free the same handles twice.
    for (u32 k = 0; k < 3; k++) w->spriteResources[set + k] = 0xFFFFFFFFu;
  }
}

void TDownloadUtil_Exit(TDownloadWork *w) {
  TDownloadUtil_ExitWindows(w);
  TDownloadUtil_ExitObj(w);
  TDownloadUtil_FreeTaskMenu(w);
}

void TDownloadUtil_LoadModeBG(TDownloadWork *w, s32 mode) {
  if (mode < 0 || mode > 3) return;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(TDOWNLOAD_ARC, Heap(w));
  EachLoad(sTDownloadModeChars[mode], [&](const TDownloadLoad &l) {
    if (l.a < BG_LAYER_COUNT) QJL_BGSysLoadArcVCGRStatic(arc, l.member, l.a, l.b, 0, FALSE, Heap(w));
  });
  EachLoad(sTDownloadModeScreens[mode], [&](const TDownloadLoad &l) {
    if (l.a < BG_LAYER_COUNT) loadBGScrToVramByFileNoReserveNegAlign(arc, l.member, l.a, l.b, 0, FALSE, Heap(w));
  });
  QJL_ArcToolFree(arc);
}

// Adds the windows of one mode to the ones made at start-up. Windows that still exist are not
// rebuilt, so leave the previous mode with TDownloadUtil_ExitModeWindows when the two ranges
// overlap.
void TDownloadUtil_InitModeWindows(TDownloadWork *w, s32 mode) {
  if (mode < 0 || mode > 3) return;
  const s16 first = sTDownloadModeWindowRanges[mode][0], count = sTDownloadModeWindowRanges[mode][1];
  if (first < 0 || count <= 0) return;
  CreateWindows(w, sTDownloadModeWindows[mode], (u32)first, (u32)count);
}

void TDownloadUtil_ExitModeWindows(TDownloadWork *w, s32 mode) {
  if (mode < 0 || mode > 3) return;
  const s16 first = sTDownloadModeWindowRanges[mode][0], count = sTDownloadModeWindowRanges[mode][1];
  for (s32 i = 0; i < count; i++) FreeWindow(w, (u32)(first + i));
  // The detail mode clears layer 0 and the other modes layer 2. The screen upload is queued after
  // the clear, so the emptied map is what reaches video memory.
  const u32 layer = mode == TDOWNLOAD_MODE_DETAIL ? 0 : 2;
  if (QJL_BGSysIsScrHeapExists(layer)) {
    QJL_BGSysClearScr(layer);
    QJL_BGSysQueueScrLoad(layer);
  }
}

void TDownloadUtil_ClearWindow(TDownloadWork *w, u32 n) {
  PrintWindow *p = Window(w, n);
  if (!p || !p->window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(p->window), 0);
  // The blank bitmap is not sent from here; the window is marked pending. Text printed right after
  // the clear therefore appears without an empty frame in between.
  p->pending = TRUE;
}

// ---------------------------------------------------------------- sprites and buttons

void TDownloadUtil_SetActorVisible(TDownloadWork *w, u32 group, u32 n, BOOL shown) {
  SetVisible(GroupActor(w, group, n), shown);
}

BOOL TDownloadUtil_IsActorAnimating(TDownloadWork *w, u32 group, u32 n) {
  ClActor *a = GroupActor(w, group, n);
  // A missing sprite counts as finished, so a button that could not be created does not hold up
  // whoever waits for its animation.
  return a ? ClActor_IsAnimActive(a) : FALSE;
}

static void TDownloadUtil_SetActorAnim(TDownloadWork *w, u32 group, u32 n, s32 sequence) {
  ClActor *a = GroupActor(w, group, n);
  // A negative sequence means "leave the sprite as it is".
  if (!a || sequence < 0) return;
  ClActor_SetSequence(a, (u16)sequence);
  ClActor_SetAutoAnim(a, TRUE);
}

// The kind is -1 for normal, 0 for pressed and 1 for disabled; adding 1 gives the column of the
// animation table. Only a press sets the button's bit, which TDownloadUtil_IsButtonDone later
// waits on and clears.
void TDownloadUtil_PressButton(TDownloadWork *w, u32 button, s32 kind) {
  if (button >= BUTTONS || kind < -1 || kind > 1) return;
  TDownloadUtil_SetActorAnim(w, 1, button, sTDownloadButtonAnims[button][kind + 1]);
  if (kind == 0) w->widgetFlags |= 1u << button;
}

// Handles one button per call, the lowest with its bit set. It returns TRUE once, in the call that
// finds the press animation over, and FALSE both while it plays and when no button was pressed.
BOOL TDownloadUtil_IsButtonDone(TDownloadWork *w, BOOL keep) {
  u32 b = 0;
  while (b < BUTTONS && !(w->widgetFlags >> b & 1)) b++;
  if (b == BUTTONS) return FALSE;
  if (TDownloadUtil_IsActorAnimating(w, 1, b)) return FALSE;
  w->widgetFlags &= ~(1u << b);
  // Closing is only recorded as a flag here. A caller passing keep gets the finished press without
  // that request.
  if (!keep && b == BUTTON_CLOSE) w->widgetFlags |= TDOWNLOAD_WIDGET_CLOSE;
  return TRUE;
}

void TDownloadUtil_UpdateArrows(TDownloadWork *w, u32 group, s32 first, s32 last, s32 position) {
  const u32 up = group == 0 ? 0 : 5, down = group == 0 ? 1 : 4;
  // A press still being played owns both arrows; changing them now would cut off its animation.
  // The caller has to ask again after TDownloadUtil_IsButtonDone has cleared the bit.
  if (w->widgetFlags & ((1u << up) | (1u << down))) return;
  // An arrow is normal while there is something left in its direction, otherwise disabled. With
  // first 0, last 3 and position 0, up is disabled (0 < 0 fails) and down is normal (0 < 3).
  TDownloadUtil_PressButton(w, up, first < position ? -1 : 1);
  TDownloadUtil_PressButton(w, down, position < last ? -1 : 1);
}

void TDownloadUtil_PauseActors(TDownloadWork *w, BOOL stop) {
  for (u32 n : {(u32)ACTOR_KNOB, (u32)ACTOR_CURSOR}) {
    ClActor *a = AppActor(w, n);
    // Hidden sprites are passed over in both directions, so one that was hidden while paused stays
    // paused until its animation is set again.
    if (!a || !ClActor_IsVisible(a)) continue;
    ClActor_SetAutoAnim(a, stop ? FALSE : TRUE);
  }
}

// The flag outlasts this call: while it is set, TDownloadUtil_MoveCursor moves the cursor without
// putting it back to the normal sequence.
void TDownloadUtil_SetCursorKeys(TDownloadWork *w, BOOL decided) {
  if (decided)
    w->widgetFlags |= TDOWNLOAD_WIDGET_CURSOR_DECIDED;
  else
    w->widgetFlags &= ~(u32)TDOWNLOAD_WIDGET_CURSOR_DECIDED;
  TDownloadUtil_SetActorAnim(w, 0, ACTOR_CURSOR, decided ? CURSOR_DECIDED : CURSOR_NORMAL);
}

void TDownloadUtil_MoveCursor(TDownloadWork *w, BOOL slots, s32 n) {
  ClActor *c = AppActor(w, ACTOR_CURSOR);
  if (!c || n < 0) return;
  // For slot 1 the point is 27 + 1 = 28, so the position is read from entries 56 and 57.
  const u32 point = (slots ? POINT_SLOTS : POINT_LIST) + (u32)n;
  ClActor_SetPos(c, TDownloadUtil_GetPosition(w, 2 * point), TDownloadUtil_GetPosition(w, 2 * point + 1));
  if (!(w->widgetFlags & TDOWNLOAD_WIDGET_CURSOR_DECIDED)) TDownloadUtil_SetActorAnim(w, 0, ACTOR_CURSOR, CURSOR_NORMAL);
}

static void TDownloadUtil_ShowCursorBGs(BOOL on) {
  QJL_BGSysSetBGEnabled(5, on);
  QJL_BGSysSetBGEnabled(6, on);
}

// Touch wins when both kinds of input arrive, and the choice is remembered system-wide. With no
// input the cursor follows the mode remembered last. Forcing shows the cursor without changing
// that mode.
void TDownloadUtil_UpdateCursorMode(TDownloadWork *w, BOOL keys, BOOL touch, BOOL force) {
  BOOL shown = !keys && !touch && !GCTX_HIDIsUsingTouch();
  if (touch) {
    GCTX_HIDSetUsingTouch(TRUE);
    shown = FALSE;
  } else if (keys) {
    GCTX_HIDSetUsingTouch(FALSE);
    shown = TRUE;
  }
  if (force) shown = TRUE;
  TDownloadUtil_ShowCursorBGs(shown);
  SetVisible(AppActor(w, ACTOR_CURSOR), shown);
}

// Hiding blanks the slot's name, its marker and the cursor. Showing only turns the backgrounds on
// again, so the caller must reprint the name and show the sprites itself.
void TDownloadUtil_ShowSlot(TDownloadWork *w, BOOL hide, s32 slot) {
  if (!hide) {
    TDownloadUtil_ShowCursorBGs(TRUE);
    return;
  }
  TDownloadUtil_ShowCursorBGs(FALSE);
  if (slot >= 0 && slot < (s32)TOURNAMENT_SLOTS) {
    TDownloadUtil_ClearWindow(w, WINDOW_SLOT_NAME + (u32)slot);
    SetVisible(AppActor(w, ACTOR_MARKER + (u32)slot), FALSE);
  }
  SetVisible(AppActor(w, ACTOR_CURSOR), FALSE);
}

void TDownloadUtil_SetTab(TDownloadWork *w, s32 tab) {
  // All three tabs go back to normal before one is selected, so a tab outside 0 to 2 leaves none
  // selected.
  for (u32 t = 0; t < 3; t++) TDownloadUtil_SetActorAnim(w, 0, ACTOR_TAB + t, sTDownloadTabAnims[t][0]);
  if (tab >= 0 && tab < 3) TDownloadUtil_SetActorAnim(w, 0, ACTOR_TAB + (u32)tab, sTDownloadTabAnims[tab][1]);
  // Starts the colour cycle over, so a newly selected tab begins at the same shade each time.
  w->palettePhase = 0;
}

void TDownloadUtil_ShowPageButtons(TDownloadWork *w, s32 tab) {
  // Reads the page counts, so TDownloadUtil_CountDetails must have run for this tournament. With a
  // single page the knob and both page buttons are hidden.
  const BOOL many = tab >= 0 && tab < 3 && w->detailCounts[3 + tab] > 1;
  SetVisible(AppActor(w, ACTOR_KNOB), many);
  SetVisible(Button(w, 4), many);
  SetVisible(Button(w, 5), many);
}

void TDownloadUtil_SetPaletteAnim(TDownloadWork *w, BOOL on) {
  if (on)
    w->widgetFlags |= TDOWNLOAD_WIDGET_PALETTE_ANIM;
  else
    w->widgetFlags &= ~(u32)TDOWNLOAD_WIDGET_PALETTE_ANIM;
}

// ---------------------------------------------------------------- text

static void TDownloadUtil_PrintStream(TDownloadWork *w, u32 window, u32 index) {
  // An earlier message is ended before the window is checked, so it stops even when the new one
  // cannot be shown.
  FreeStream(w);
  PrintWindow *p = Window(w, window);
  if (!p || !p->window) return;
  // The text is kept in the work because it is printed over many updates; FreeStream releases it.
  w->streamed = LoadMessage(w, Message(index));
  AppPrintsysCommon_Init(&w->advance, 6);
  w->printer = PrintStream_Create(p->window, 0, 0, w->streamed, w->font, TextSpeed_GetCurrentWait(), w->tasks, 4,
                                  Heap(w), 15);
}

// Redraws the frame and blanks the window, then either starts a streamed message or prints the
// whole text at once. Only the streamed form needs TDownloadUtil_UpdateMessage afterwards.
void TDownloadUtil_PrintMessage(TDownloadWork *w, u32 window, u32 index, BOOL streamed) {
  PrintWindow *p = Window(w, window);
  if (!p || !p->window) return;
  LoadSysMsgBox(0, 1, 8, 0, Heap(w));
  BmpWin_DrawFrame(p->window, 0, 1, 8);
  BmpWin_FlushMap(p->window);
  QJL_BitmapFill(BmpWin_GetBitmap(p->window), 15);
  BmpWin_FlushChar(p->window);
  if (streamed) {
    TDownloadUtil_PrintStream(w, window, index);
    return;
  }
  // Messages 1 to 4 carry a tournament title, taken from the record that
  // TDownloadUtil_PrintSlotInfo showed last. If that was none, the text is printed without the
  // title filled in.
  QJL_StrBuf *text = index >= 1 && index <= 4 ? LoadTitled(w, Message(index), w->shown) : LoadMessage(w, Message(index));
  Print(w, window, 0, 0, text, 0, COLOUR_QUESTION);
  p->pending = TRUE;
  QJL_StrBufFree(text);
}

// Call repeatedly while a message streams. TRUE means it is still running; FALSE means it has
// finished and been freed, or that none was active.
BOOL TDownloadUtil_UpdateMessage(TDownloadWork *w) {
  if (!w->printer) return FALSE;
  if (w->msgCursor && w->windows[WINDOW_MESSAGE].window)
    KeyCursor_Update(w->msgCursor, w->printer, w->windows[WINDOW_MESSAGE].window);
  if (!AppPrintsysCommon_Update(&w->advance, w->printer)) return TRUE;
  FreeStream(w);
  return FALSE;
}

// Works on layer 0 as a whole, not on one window. The map-only form empties the screen entries and
// leaves the character data in place.
void TDownloadUtil_ClearMessage(TDownloadWork *, BOOL mapOnly) {
  if (!QJL_BGSysIsScrHeapExists(0)) return;
  if (mapOnly) {
    QJL_BGSysClearScr(0);
    QJL_BGSysQueueScrLoad(0);
  } else {
    QJL_BGSysClearBG(0);
  }
}

void TDownloadUtil_PrintTitle(TDownloadWork *w, s32 mode, s32 tab) {
  TDownloadUtil_ClearWindow(w, WINDOW_TITLE);
  // Sets the bit that CreateWindows clears after a flush, asking for the title window's map to be
  // put up again.
  w->windowMapMask |= 1u << WINDOW_TITLE;
  u32 i = 0;
  if (mode == TDOWNLOAD_MODE_RECEIVED) i = 1;
  // Detail titles start at entry 2, one per tab, so tab 1 uses entry 3. A tab out of range falls
  // back to the first.
  if (mode == TDOWNLOAD_MODE_DETAIL) i = 2 + (u32)(tab >= 0 && tab < 3 ? tab : 0);
  QJL_StrBuf *text = LoadMessage(w, sTDownloadTitleMsgs[i]);
  Print(w, WINDOW_TITLE, 0, 4, text, 0, COLOUR_TITLE);
  QJL_StrBufFree(text);
}

void TDownloadUtil_PrintSlotInfo(TDownloadWork *w, BOOL received, s32 n) {
  u8 *t = Tournament(w, received, n);
  // The windows are cleared before the record is checked, so choosing nothing leaves an empty page
  // instead of the previous tournament.
  for (u32 i = 0; i < 6; i++) TDownloadUtil_ClearWindow(w, i);
  // Kept for the titled questions of TDownloadUtil_PrintMessage. It points into the work's own
  // copies and is set to null when there is no record.
  w->shown = t;
  if (!t) return;
  QJL_StrBuf *s = LoadTitled(w, sTDownloadInfoLabels[0], t);
  Print(w, 0, 112, 0, s, 2, COLOUR_INFO_TITLE);
  QJL_StrBufFree(s);
  const s32 labels[2] = {sTDownloadInfoLabels[1], sTDownloadInfoLabels[2]};
  for (u32 k = 0; k < 2; k++) {
    s = LoadMessage(w, labels[k]);
    // Windows 1 and 4 hold the labels; windows 2, 3 and 5 below hold the values.
    Print(w, k == 0 ? 1 : 4, 0, 0, s, 0, COLOUR_BODY);
    QJL_StrBufFree(s);
  }
  // The battle style lies in the record's style byte.
  s = LoadMessage(w, sTDownloadRulesMsgs[t[623] & 3]);
  Print(w, 2, 0, 0, s, 0, COLOUR_BODY);
  QJL_StrBufFree(s);
  s = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
  TDownloadSave_LoadString(w, t, 2, s);
  Print(w, 3, 0, 0, s, 0, COLOUR_BODY);
  TDownloadSave_LoadString(w, t, 1, s);
  Print(w, 5, 0, 0, s, 0, COLOUR_BODY);
  QJL_StrBufFree(s);
}

void TDownloadUtil_PrintSlotName(TDownloadWork *w, BOOL received, s32 n) {
  // The slot limit applies to received tournaments too, because the number also picks one of the
  // slot name windows.
  if (n < 0 || n >= (s32)TOURNAMENT_SLOTS) return;
  TDownloadUtil_ClearWindow(w, WINDOW_SLOT_NAME + (u32)n);
  QJL_StrBuf *s = LoadTitled(w, MSG_SLOT_NAME, Tournament(w, received, n));
  Print(w, WINDOW_SLOT_NAME + (u32)n, 0, 4, s, 0, COLOUR_SLOT);
  QJL_StrBufFree(s);
}

// ---------------------------------------------------------------- task menus

void TDownloadUtil_InitTaskMenu(TDownloadWork *w, u32 menu) {
  if (menu > 3 || !w->menuRes) return;
  // The previous menu is freed first, since only one pointer is kept.
  TDownloadUtil_FreeTaskMenu(w);
  const s16 *msgs = sTDownloadMenuMsgs[menu];
  u32 count = 0;
  while (count < 3 && msgs[count] != -1) count++;
  AppTaskMenuItem items[3] = {};
  for (u32 i = 0; i < count; i++) {
    QJL_StrBuf *s = QJL_StrBufCreate(ITEM_CHARS, Heap(w));
    if (w->msg) QJL_MsgDataLoadStrbuf(w->msg, (u32)msgs[i], s);
    // The third entry is the one marked as the back item, by position alone. A message list
    // shorter than three therefore has no back item.
    w->menuItems[i] = {s, COLOUR_BODY, i == 2 ? 1u : 0u};
    items[i] = {s, (u16)COLOUR_BODY, i == 2 ? APPTASKMENU_BACK : APPTASKMENU_PLAIN};
  }
  AppTaskMenuInit init = {(u32)Heap(w), (u8)count, items, 1, 32, 24, 13, 3};
  w->menu = AppTaskMenu_Create(&init, w->menuRes);
  for (u32 i = 0; i < count; i++) {
    // The labels and the item array only last through the creation of the menu; clearing the
    // entries keeps stale pointers out of the work.
    QJL_StrBufFree(w->menuItems[i].text);
    w->menuItems[i] = {};
  }
}

// Gives the chosen entry only after its flash has finished, and -1 until then. The menu stays
// alive after the answer; the caller frees it with TDownloadUtil_FreeTaskMenu.
s32 TDownloadUtil_UpdateTaskMenu(TDownloadWork *w) {
  if (!w->menu) return -1;
  AppTaskMenu_Update(w->menu);
  if (AppTaskMenu_IsDecided(w->menu) && AppTaskMenu_IsFlashFinished(w->menu))
    return AppTaskMenu_GetCursorPos(w->menu);
  return -1;
}

void TDownloadUtil_FreeTaskMenu(TDownloadWork *w) {
  if (w->menu) AppTaskMenu_Free(w->menu);
  w->menu = nullptr;
}

// ---------------------------------------------------------------- the received list

static void TDownloadUtil_SaveListState(TDownloadWork *w) {
  if (!w->list) return;
  // Cursor row and scroll are stored so that TDownloadUtil_InitList can reopen the list at the
  // same place after it was freed for another page.
  w->listSelection = (s32)FrameList_GetSelected(w->list);
  w->listCursorRow = FrameList_GetCursor(w->list);
  w->listScroll = (s32)FrameList_GetScroll(w->list);
  FrameList_SetShownRows(w->list, LIST_SHOWN_ROWS);
}

static void TDownloadUtil_PrintItemAt(TDownloadWork *w, u32 item, PrintWindow *window, s32 y, PrintQueue *queue) {
  QJL_StrBuf *s = LoadTitled(w, MSG_SLOT_NAME, Tournament(w, TRUE, (s32)item));
  if (window && window->window) PrintStrAligned(window, queue, 0, y + 4, s, w->font, COLOUR_BODY, 0);
  QJL_StrBufFree(s);
}
static void TDownloadUtil_PrintItemLine(TDownloadWork *w, u32 item, PrintWindow *window, s32 y) {
  // The list's own queue is used once the list exists. While it is being created the work's
  // pointer is still null, so a row printed at that moment goes to the application's queue.
  TDownloadUtil_PrintItemAt(w, item, window, y, w->list ? FrameList_GetPrintQueue(w->list) : w->printQueue);
}
static void TDownloadUtil_PrintItem(TDownloadWork *w, u32 item, PrintWindow *window, s32 y) {
  TDownloadUtil_PrintItemLine(w, item, window, y);
}

static void TDownloadUtil_ListPrint(void *work, u32 item, PrintWindow *window, s32 y, u32) {
  TDownloadUtil_PrintItem((TDownloadWork *)work, item, window, y);
}
// Called from inside the list, so it only saves the state and raises a flag; the redraw is left to
// whoever reads the flag.
static void TDownloadUtil_ListSelect(void *work, u32, u32) {
  auto *w = (TDownloadWork *)work;
  TDownloadUtil_SaveListState(w);
  w->widgetFlags |= TDOWNLOAD_WIDGET_LIST_CHANGED;
}
// The callback table needs an entry here, but scrolling asks for no extra work.
static void TDownloadUtil_ListScroll(void *, s8) {}

void TDownloadUtil_InitList(TDownloadWork *w, s32) {
  TDownloadUtil_FreeList(w);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(TDOWNLOAD_ARC, Heap(w));
  QJL_BGSysLoadArcVCGRStatic(arc, 4, 2, 0, 0, FALSE, Heap(w));
  // The setup is copied so that the values of this run do not alter the shared table.
  FrameListSetup s = sTDownloadListSetup;
  s.maxItems = (u16)(w->itemCount > 0 ? w->itemCount : 0);
  s.cursorStart = (u8)w->listCursorRow;
  s.scrollStart = (u16)w->listScroll;
  s.callbacks = &sTDownloadListCallbacks;
  s.work = w;
  // Up to six entries fit on the screen without scrolling, so 6 items take the table without
  // scroll areas and 7 take the other.
  s.touchTable = w->itemCount <= (s32)LIST_ROWS ? sTDownloadListTouchNoScroll : sTDownloadListTouch;
  w->list = FrameList_Create(&s, Heap(w));
  FrameList_LoadScreen(w->list, arc, 10, FALSE, 0);
  FrameList_LoadScreen(w->list, arc, 11, FALSE, 1);
  FrameList_LoadCursorPalette(w->list, arc, 0, 2, 2);
  QJL_ArcToolFree(arc);
  // Items are added in record order with the record number as their value, which is what the row
  // printer uses to find the tournament. Tournaments already saved get type 1, the others 0.
  for (s32 i = 0; i < w->receivedCount && i < (s32)TOURNAMENT_FILE_RECORDS; i++)
    FrameList_AddItem(w->list, TDownloadSave_IsSaved(w, i) ? 1 : 0, i);
}

s32 TDownloadUtil_UpdateList(TDownloadWork *w) { return w->list ? FrameList_Main(w->list) : -1; }

void TDownloadUtil_FreeList(TDownloadWork *w) {
  if (w->list) FrameList_Free(w->list);
  w->list = nullptr;
}

// Translates the list's result for the screen. Moves and arrows return early, a jump or a decision
// also saves the list state and raises the changed flag. The -1 of a missing list comes out as
// nothing.
s32 TDownloadUtil_ListResult(TDownloadWork *w, s32 result) {
  s32 out = TDOWNLOAD_LIST_NOTHING;
  switch (result) {
  case FRAMELIST_MOVE:
  case FRAMELIST_SCROLL:
    return TDOWNLOAD_LIST_MOVING;
  case FRAMELIST_PAGE_UP:
  case FRAMELIST_FIRST_ROW:
    // Shows the press on the touch bar although the list did the moving; the bit it sets keeps
    // TDownloadUtil_UpdateArrows away until the animation ends.
    TDownloadUtil_PressButton(w, 0, 0);
    return TDOWNLOAD_LIST_ARROW;
  case FRAMELIST_PAGE_DOWN:
  case FRAMELIST_LAST_ROW:
    TDownloadUtil_PressButton(w, 1, 0);
    return TDOWNLOAD_LIST_ARROW;
  case FRAMELIST_JUMP_TOP:
  case FRAMELIST_JUMP_BOTTOM:
    out = TDOWNLOAD_LIST_JUMPED;
    break;
  default:
    // Results 0 to 5 are the visible rows and mean a decision; other values not named above are
    // ignored.
    if (result < 0 || result > (s32)LIST_ROWS - 1) return TDOWNLOAD_LIST_NOTHING;
    out = TDOWNLOAD_LIST_DECIDED;
    break;
  }
  TDownloadUtil_SaveListState(w);
  w->widgetFlags |= TDOWNLOAD_WIDGET_LIST_CHANGED;
  return out;
}

void TDownloadUtil_ClampScrollBar(TDownloadWork *w) {
  ClActor *k = AppActor(w, ACTOR_KNOB);
  if (!k || !w->list) return;
  // The list limits the position read back from the knob, then SetKnobY holds it within 40 to 152.
  SetKnobY(w, (s32)FrameList_ClampBarPos(w->list, (u32)(s32)ClActor_GetPosAxis(k, 1)));
}

// ---------------------------------------------------------------- detail pages

void TDownloadUtil_CountDetails(TDownloadWork *w, BOOL received, s32 n) {
  const u8 *t = Tournament(w, received, n);
  for (u32 tab = 0; tab < 3; tab++) {
    const s32 entries = t ? (s32)TDownloadSave_CountEntries(w, t, tab) : 0;
    w->detailCounts[tab] = entries;
    // Rounds up to whole pages: 23 entries give (23 + 9) / 10 = 3, and 10 give 1. No entries still
    // count as one page, which shows the "none" message.
    w->detailCounts[3 + tab] = entries == 0 ? 1 : (entries + (s32)PAGE_ENTRIES - 1) / (s32)PAGE_ENTRIES;
    w->detailCounts[6 + tab] = 0;
  }
}

void TDownloadUtil_PrintDetails(TDownloadWork *w, BOOL received, s32 n, s32 tab) {
  for (u32 i = 0; i < 5; i++) TDownloadUtil_ClearWindow(w, WINDOW_DETAIL + i);
  const u8 *t = Tournament(w, received, n);
  if (tab < 0 || tab > 2 || !t) return;
  const s32 entries = w->detailCounts[tab], pages = w->detailCounts[3 + tab];
  if (entries == 0) {
    QJL_StrBuf *s = LoadMessage(w, MSG_NO_ENTRIES);
    Print(w, WINDOW_DETAIL, 0, 0, s, 0, COLOUR_BODY);
    QJL_StrBufFree(s);
    return;
  }
  s32 page = w->detailCounts[6 + tab];
  if (page < 0) page = 0;
  // The stored page is limited here for drawing only; the stored value itself is not changed.
  if (page > pages - 1) page = pages - 1;
  s32 onPage = (s32)PAGE_ENTRIES;
  // The last page holds the remainder: 23 entries leave 3 on page 2. A remainder of 0 means a full
  // page, so 20 entries put 10 on page 1, not none.
  if (page == pages - 1) onPage = entries % (s32)PAGE_ENTRIES == 0 ? (s32)PAGE_ENTRIES : entries % (s32)PAGE_ENTRIES;
  QJL_StrBuf *raw = LoadMessage(w, sTDownloadDetailMsgs[tab]);
  QJL_StrBuf *out = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
  for (s32 k = 0; k < onPage; k++) {
    // Entry numbers start at 1, so page 2 begins with 2 * 10 + 0 + 1 = 21.
    const u32 number = (u32)(page * (s32)PAGE_ENTRIES + k + 1);
    const u32 value = TDownloadSave_GetEntry(w, t, (u32)tab, number);
    if (w->wordSet) {
      if (tab == TDOWNLOAD_ENTRY_SPECIES)
        WordSet_LoadSpeciesName(w->wordSet, 0, value);
      else if (tab == TDOWNLOAD_ENTRY_ITEMS)
        loadItemNameToStrbuf(w->wordSet, 0, value);
      else
        loadMoveNameToStrbuf(w->wordSet, 0, value);
      QJL_WordSetFormatStrbuf(w->wordSet, out, raw);
    }
    // Two entries share a window, odd numbers at the left and even ones at x 104. On page 0, k = 3
    // is entry 4 and goes to window 9 + 1 = 10 on the right. This works because a page starts with
    // an odd number.
    Print(w, WINDOW_DETAIL + (u32)k / 2, (number & 1) ? 0 : 104, 0, out, 0, COLOUR_BODY);
  }
  QJL_StrBufFree(out);
  QJL_StrBufFree(raw);
}

void TDownloadUtil_UpdatePageBar(TDownloadWork *w, s32 tab, s32 page, BOOL drag) {
  if (tab < 0 || tab > 2) return;
  const s32 pages = w->detailCounts[3 + tab];
  // The bar works with the highest page index, not the count, so 3 pages pass 2 and a single page
  // passes 0.
  s32 y = (s32)ScrollBar_GetPos((u32)(pages > 0 ? pages - 1 : 0), (u32)(page > 0 ? page : 0), BAR_TOP, BAR_BOTTOM,
                                BAR_THUMB);
  u32 tx = 0, ty = 0;
  // While dragging, the knob follows the stylus instead of jumping from page to page; SetKnobY
  // limits it to the bar.
  if (drag && QJL_HIDGetTouchHeldPoint(&tx, &ty)) y = (s32)ty;
  SetKnobY(w, y);
}

// The reverse of TDownloadUtil_UpdatePageBar with the same bar measures, which must match or the
// page chosen would not fit the knob. It gives -1 when the screen is not touched.
s32 TDownloadUtil_GetTouchedPage(TDownloadWork *w, s32 tab) {
  u32 tx = 0, ty = 0;
  if (tab < 0 || tab > 2 || !QJL_HIDGetTouchHeldPoint(&tx, &ty)) return -1;
  const s32 pages = w->detailCounts[3 + tab];
  return (s32)ScrollBar_GetValue((u32)(pages > 0 ? pages - 1 : 0), ty, BAR_TOP, BAR_BOTTOM, BAR_THUMB);
}

// ---------------------------------------------------------------- input and screen effects

s32 TDownloadUtil_GetTouch(TDownloadWork *, BOOL held, s32 mode) {
  if (mode < 0 || mode > 3) return -1;
  const int r = held ? QJL_HIDGetTouchHeldRect(sTDownloadTouchRects[mode])
                     : QJL_HIDGetTouchPressedRect(sTDownloadTouchRects[mode]);
  return r < 0 ? -1 : r;
}

// Background 0 is left out of the planes, so the message window on it keeps its brightness. A
// value of -8 out of 16 darkens the rest by half.
static void Dim(TDownloadWork *w, BOOL on) {
  if (on)
    G2_SetBlendBrightness(PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, -8);
  else
    G2_SetBlendBrightness(PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, 0);
  (void)w;
}

void TDownloadUtil_DimScreen(TDownloadWork *w, BOOL on) {
  Dim(w, on);
  // Text on layer 0 is not reached by the brightness blend, so its palette is swapped for the
  // dimmed copy. The offset 224 is palette 7, loaded in TDownloadUtil_InitWindows.
  QJL_BGSysUploadStdPalette(0, w->palettes + (on ? TEXT_DIMMED : TEXT_NORMAL), 32, 224);
}

void TDownloadUtil_DimScreenUpload(TDownloadWork *w, BOOL on) {
  Dim(w, on);
  // The same 32 bytes at the same offset, but loaded directly through GX instead of the background
  // system. Note that the offset and size arguments are in the opposite order here.
  GX_LoadBGPltt(w->palettes + (on ? TEXT_DIMMED : TEXT_NORMAL), 224, 32);
}

void TDownloadUtil_AnimatePalette(TDownloadWork *w) {
  if (!(w->widgetFlags & TDOWNLOAD_WIDGET_PALETTE_ANIM)) return;
  // The phase is a 16-bit angle: steps of 0x400 go round in 64 calls, and 0xFC00 + 0x400 wraps
  // back to 0.
  w->palettePhase += 0x400;
  if (w->palettePhase > 0xFFFF) w->palettePhase -= 0x10000;
  // Moves the cosine from -4096..4096 into 0..4096. Phase 0 gives 4096, all of the second palette;
  // phase 0x8000 gives 0, all of the first.
  const s32 factor = (FX_CosIdx(w->palettePhase) + 4096) / 2;
  for (u32 i = 0; i < PALETTE_COLOURS; i++)
    w->palettes[TAB_BLEND + i] = Blend(w->palettes[TAB_A + i], w->palettes[TAB_B + i], factor);
  // The blend goes into its own block so that both source palettes stay unchanged for the next
  // step. Byte offset 128 is sprite palette 4.
  GX_LoadOBJPltt(w->palettes + TAB_BLEND, 128, 32);
}

void TDownloadUtil_ScrollBG(TDownloadWork *w) {
  // The position counts in 1/256 pixel, so speeds below one pixel a call are possible.
  w->bgScroll += sTDownloadBGScroll[0];
  if (w->bgScroll >= (s32)sTDownloadBGScroll[1]) w->bgScroll = 0;
  // Only whole pixels are used: a position of 0x1280 gives 18, so y is -18. The mask keeps the
  // offset below 256.
  const s32 y = -((w->bgScroll >> 8) & 0xFF);
  QJL_BGSysMoveBGReq(3, BG_SET_Y, y);
  // Layers 3 and 7 get the same offset, so both backgrounds scroll in step.
  QJL_BGSysMoveBGReq(7, BG_SET_Y, y);
}

void TDownloadUtil_Nop(TDownloadWork *) {}

} // namespace QZ_NS
