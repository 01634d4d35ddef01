// The list screen's text windows and sprites: the title, counts and mode
// labels, each row's number and name, the bar and screen buttons, the
// scroll bar, the small icons beside known rows on both screens with the
// upper screen's shadows, and the double-buffered picture of the species
// under the cursor.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/blink_pal_anm.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/voskgra.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_list.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Its banks are handed to ClActSys_Create in VoskzuvListObj_Init, so the sprite system uses the
// same VRAM layout as the rest of the screen.
extern VoskzuvListVRAMConfig sVoskzuvListVRAMConfig;

// Positions and sizes are in 8x8 tiles; VoskzuvListBmp_Init creates no window for a row with zero
// width or height or a frame of 8 or more.
struct VoskzuvListWindowRow {
  u8 frame, x, y, width, height, palette;
};

// Six window rows, then the picture's template.
struct VoskzuvListWindows {
  VoskzuvListWindowRow rows[VOSKZUV_LIST_WINDOWS];
  VoskzuvActorTemplate picture;
};

QZ_MACHDATA static VoskzuvListWindows sVoskzuvListWindows;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_list_disp_sVoskzuvListWindows", sVoskzuvListWindows,
         "u8*36,s16*2,u16,u8*2,u32*3,u16*2")
// Actors 0-12, then the icons' row.
QZ_MACHDATA static VoskzuvActorTemplate sVoskzuvListActorTemplates[14];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_list_disp_sVoskzuvListActorTemplates", sVoskzuvListActorTemplates,
         "s16*2,u16,u8*2,u32*3,u16*2")
QZ_MACHDATA static ClActSysSetup sVoskzuvListClActSetup;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_list_disp_sVoskzuvListClActSetup", sVoskzuvListClActSetup, "s16*4,u8*4,u32,u16*6")

namespace {

// The RES_ values index w->resources, and their ranges decide how a slot is freed: below 36 are
// characters, 36 to 41 palettes, 42 and up cell animations. Within the last two groups, offsets 0
// and 1 serve the icons of the two screens, 3 the second picture, 4 the touch bar and 5 the list's
// own sprites.
enum : u32 {
  ARC_GRAPHICS = 157,
  RES_ICON_MAIN = 0,
  RES_ICON_SUB = 16,
  RES_PICTURE = 32,
  RES_BAR = 34,
  RES_INDEX = 35,
  RES_PLTT = 36,
  RES_CELLS = 42,
  ICON_BYTES = 1024,
  ICON_X = 112,
  KNOB_X = 252,
  PICTURE_OFFSET_A = 352,
  PICTURE_OFFSET_B = 384,
  PERSONAL_NO_FLIP = 34,
  WIN_TITLE = 0,
  WIN_SEEN = 1,
  WIN_CAUGHT = 2,
  WIN_MODES = 3,
};
enum : u16 { COLOUR_ROW = 0x39E0, COLOUR_MODE = 0x3C41, COLOUR_COUNT = 0x31A0 };
enum : u32 { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTRE = 2 };

constexpr HeapID kHeap = (HeapID)VOSKZUV_LIST_HEAP;
// The same heap with the tail flag set. Files and handles opened with it here are freed before the
// function returns, while kHeap holds what outlives the call.
constexpr HeapID kTail = (HeapID)((u32)VOSKZUV_LIST_HEAP | (u32)HEAPID_TAIL);

bool National(VoskzuvListWork *w) { return VoskZuv_GetMode(w->param->voskzuv) == VOSKZUV_MODE_NATIONAL; }

// Gives null both for an index out of range and for an actor that was not created, so the callers
// need one test for both.
ClActor *Actor(VoskzuvListWork *w, u32 a) { return a < VOSKZUV_LIST_ACTORS ? w->actors[a] : nullptr; }

BmpWin *Win(VoskzuvListWork *w, u32 i) { return i < VOSKZUV_LIST_WINDOWS ? w->windows[i].window : nullptr; }

// Turns an anchor into a left edge using the string's width. For a string 30 pixels wide and x =
// 104, right alignment starts at 74 and centring at 89.
s32 Aligned(VoskzuvListWork *w, BmpWin *b, const QJL_StrBuf *s, s32 x, u32 align) {
  const s32 width = (s32)QJL_FontGetBlockWidth(s, w->font, 0);
  if (align == ALIGN_RIGHT) return x - width;
  if (align == ALIGN_CENTRE) return x - width / 2;
  (void)b;
  return x;
}

// Only queues the text. The pending mark makes VoskzuvListBmp_Update send the window once the
// queue has finished with its bitmap.
void PrintStr(VoskzuvListWork *w, u32 window, const QJL_StrBuf *s, s32 x, s32 y, u16 colour, u32 align) {
  BmpWin *b = Win(w, window);
  if (!b || !s || !w->font || !w->printQueue) return;
  PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(b), Aligned(w, b, s, x, align), y, s, w->font, colour);
  w->windows[window].pending = TRUE;
}

}  // namespace

// ---------------------------------------------------------------- text windows

static void PrintMsg(VoskzuvListWork *w, u32 window, u32 msg, s32 x, s32 y, u16 colour, u32 align, bool format) {
  // With format set, the message is expanded through the word set into the shared w->strBuf, so
  // the words must be registered before the call. If either of those is missing, the message is
  // printed unexpanded.
  if (!w->msgData) return;
  QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(w->msgData, msg);
  if (!s) return;
  if (format && w->wordSet && w->strBuf) {
    QJL_WordSetFormatStrbuf(w->wordSet, w->strBuf, s);
    PrintStr(w, window, w->strBuf, x, y, colour, align);
  } else {
    PrintStr(w, window, s, x, y, colour, align);
  }
  QJL_StrBufFree(s);
}

// Deals with the tile map only; the printed pixels follow later from VoskzuvListBmp_Update.
void VoskzuvListBmp_PutWindow(VoskzuvListWork *w, u32 window) {
  BmpWin *b = Win(w, window);
  if (!b) return;
  BmpWin_FlushMap(b);
  QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(b));
}

// Copies the background tiles lying under the window into its bitmap, so text appears over the
// artwork and any earlier text is wiped. It has to run before the new text is queued, as it
// overwrites the whole bitmap.
void VoskzuvListBmp_LoadWindowBG(VoskzuvListWork *w, u32 window) {
  BmpWin *b = Win(w, window);
  if (!b) return;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, kTail);
  if (!arc) return;
  void *scrData = nullptr;
  G2dCharacterData *cd = nullptr;
  void *scrFile = QJL_G2DIOReadVSCRArc(arc, 71, FALSE, &scrData, kTail);
  void *chrFile = QJL_G2DIOReadBGVCGRArc(arc, 59, FALSE, &cd, kTail);
  QJL_Bitmap *bmp = BmpWin_GetBitmap(b);
  const u8 *scr = (const u8 *)scrData;
  if (scr && cd && cd->pRawData && bmp && bmp->pixels) {
    u32 size;
    // The size is in bytes and is copied out rather than read through a cast pointer, which avoids
    // any alignment demand on the file data.
    std::memcpy(&size, scr + G2DIO_SCREEN_SIZE_AT, 4);
    const u16 *entries = (const u16 *)(scr + G2DIO_SCREEN_ENTRIES_AT);
    // A screen entry takes two bytes and a 16-colour 8x8 character takes 32.
    const u32 entryCount = size / 2, chars = cd->szByte / 32;
    const u32 x = BmpWin_GetPosX(b), y = BmpWin_GetPosY(b), wd = BmpWin_GetSizeX(b), ht = BmpWin_GetSizeY(b);
    for (u32 i = 0; i < ht; i++)
      for (u32 j = 0; j < wd; j++) {
        // The screen is 32 tiles wide. For a window at x = 2, y = 1, the tile i = 0, j = 3 reads
        // entry 1 * 32 + 2 + 3 = 37 and lands at byte 96 of the bitmap.
        const u32 e = (y + i) * 32 + x + j;
        // The low ten bits are the character number. The flip and palette bits are dropped, so
        // tiles are copied unflipped and take the window's own palette. Entries beyond the screen
        // data fall back to character 0.
        const u32 c = e < entryCount ? entries[e] & 0x3FF : 0;
        // A character past the member reads as clear.
        if (c < chars) std::memcpy(bmp->pixels + (i * wd + j) * 32, (const u8 *)cd->pRawData + c * 32, 32);
        else std::memset(bmp->pixels + (i * wd + j) * 32, 0, 32);
      }
  }
  // The files can go only now, because the copy loop reads through the pointers obtained from
  // them.
  if (chrFile) QJL_HeapFree(chrFile);
  if (scrFile) QJL_HeapFree(scrFile);
  QJL_ArcToolFree(arc);
}

// Restores the background first, so it can be called again after a mode change without the old
// title showing through.
void VoskzuvListBmp_PutTitle(VoskzuvListWork *w) {
  VoskzuvListBmp_LoadWindowBG(w, WIN_TITLE);
  PrintMsg(w, WIN_TITLE, National(w) ? 1 : 0, 0, 4, COLOUR_ROW, ALIGN_LEFT, false);
  VoskzuvListBmp_PutWindow(w, WIN_TITLE);
}

// Prints nothing for search results or while the habitat list is disabled, matching the mode
// sprites that CreateActors hides in those cases.
void VoskzuvListBmp_PutModes(VoskzuvListWork *w) {
  VoskZuvSave *z = w->param->voskzuv;
  if (w->param->isSearchResult || !VoskZuv_IsHabitatListEnabled(z)) return;
  if (VoskZuv_IsNationalObtained(z)) {
    PrintMsg(w, WIN_MODES, 10, 2, 7, COLOUR_MODE, ALIGN_LEFT, false);
    PrintMsg(w, WIN_MODES + 1, 9, 2, 6, COLOUR_MODE, ALIGN_LEFT, false);
    PrintMsg(w, WIN_MODES + 2, 11, 2, 5, COLOUR_MODE, ALIGN_LEFT, false);
    for (u32 i = 0; i < 3; i++) VoskzuvListBmp_PutWindow(w, WIN_MODES + i);
  } else {
    // Without the national mode there are two choices, so message 10 moves from the first mode
    // window to the second and the first is never put on screen.
    PrintMsg(w, WIN_MODES + 1, 10, 2, 6, COLOUR_MODE, ALIGN_LEFT, false);
    PrintMsg(w, WIN_MODES + 2, 11, 2, 5, COLOUR_MODE, ALIGN_LEFT, false);
    VoskzuvListBmp_PutWindow(w, WIN_MODES + 1);
    VoskzuvListBmp_PutWindow(w, WIN_MODES + 2);
  }
}

// Both x values are right edges, so the number grows leftwards: with countX = 104, a number 18
// pixels wide starts at 86.
static void PutCount(VoskzuvListWork *w, u32 window, u32 label, s32 labelX, u32 count, s32 countX) {
  VoskzuvListBmp_LoadWindowBG(w, window);
  PrintMsg(w, window, label, labelX, 4, COLOUR_COUNT, ALIGN_RIGHT, false);
  // Word 0 must hold the count before message 5 is formatted on the next step.
  if (w->wordSet) WordSetNumber(w->wordSet, 0, (s32)count, 3, NUMBER_LEFT, TRUE);
  PrintMsg(w, window, 5, countX, 4, COLOUR_COUNT, ALIGN_RIGHT, true);
  VoskzuvListBmp_PutWindow(w, window);
}

void VoskzuvListBmp_PutCounts(VoskzuvListWork *w) {
  VoskZuvSave *z = w->param->voskzuv;
  u32 seen, caught;
  if (National(w)) {
    seen = VoskZuv_GetSeenNoNational(z);
    caught = VoskZuv_GetCaughtNoNational(z);
  } else {
    // The Velmora counts need a work heap, and the tail is used because nothing from them is kept.
    seen = VoskZuv_GetSeenNoVelmora(z, kTail);
    caught = VoskZuv_GetCaughtNoVelmora(z, kTail);
  }
  PutCount(w, WIN_SEEN, 2, 72, seen, 104);
  PutCount(w, WIN_CAUGHT, 3, 88, caught, 120);
}

// Reuses the caught window with label 4 and the number of listed entries; the seen window is left
// alone.
void VoskzuvListBmp_PutSearchCount(VoskzuvListWork *w) {
  PutCount(w, WIN_CAUGHT, 4, 88, w->param->count, 120);
}

// Prints one row's number at x = 0 and its name at x = 28. A null name leaves the number alone on
// the row.
void VoskzuvListBmp_PrintItem(VoskzuvListWork *w, PrintWindow *window, const QJL_StrBuf *name, u32 species) {
  if (!window || !w->msgData || !w->wordSet || !w->strBuf || !w->font) return;
  u32 number = species;
  // In national mode the species is its own number. Otherwise it is looked up in the regional
  // table, and a species outside the table, or a missing table, gives 0.
  if (!National(w)) number = species < w->regionalCount && w->regionalNumbers ? w->regionalNumbers[species] : 0;
  // Rows are printed through the frame list's queue, not w->printQueue, so VoskzuvListBmp_Update
  // does not handle them.
  PrintQueue *q = FrameList_GetPrintQueue(w->frameList);
  WordSetNumber(w->wordSet, 0, (s32)number, 3, NUMBER_ZEROS, TRUE);
  if (QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(w->msgData, 8)) {
    QJL_WordSetFormatStrbuf(w->wordSet, w->strBuf, s);
    PrintWindow_Print(window, q, 0, 4, w->strBuf, w->font, COLOUR_ROW);
    QJL_StrBufFree(s);
  }
  if (name) PrintWindow_Print(window, q, 28, 4, name, w->font, COLOUR_ROW);
}

// The title and mode labels are printed at the end, so the font, message data and print queue must
// already be in the work. The counts are left to separate calls.
void VoskzuvListBmp_Init(VoskzuvListWork *w) {
  BmpWin_InitAllocator(kHeap);
  for (u32 i = 0; i < VOSKZUV_LIST_WINDOWS; i++) {
    const VoskzuvListWindowRow &r = sVoskzuvListWindows.rows[i];
    BmpWin *b = r.width && r.height && r.frame < 8 ? BmpWin_CreateDynamic(r.frame, r.x, r.y, r.width, r.height,
                                                                           r.palette, 0)
                                                   : nullptr;
    // A null window is stored for a skipped row; Win passes it on and the print and put functions
    // then do nothing.
    w->windows[i].window = b;
    w->windows[i].pending = FALSE;
    if (b) QJL_BitmapFill(BmpWin_GetBitmap(b), 0);
  }
  VoskzuvListBmp_PutTitle(w);
  VoskzuvListBmp_PutModes(w);
}

// Windows are freed before the allocator that served them, and each pointer is cleared so that
// later calls see no window.
void VoskzuvListBmp_Exit(VoskzuvListWork *w) {
  for (PrintWindow &p : w->windows) {
    if (p.window) BmpWin_Free(p.window);
    p.window = nullptr;
  }
  BmpWin_FreeAllocator();
}

// Advances the queue first, then flushes the windows whose bitmap it no longer holds. A window
// still being printed stays pending for a later call, so half-drawn text is not sent.
void VoskzuvListBmp_Update(VoskzuvListWork *w) {
  if (!w->printQueue) return;
  PrintQueue_Main(w->printQueue);
  for (PrintWindow &p : w->windows)
    if (p.window && p.pending && !PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(p.window)))
      PrintWindow_Flush(&p, w->printQueue);
}

// ---------------------------------------------------------------- actors

void VoskzuvListObj_SetAnmSeq(VoskzuvListWork *w, u32 actor, u32 sequence) {
  if (ClActor *a = Actor(w, actor)) {
    ClActor_SetSequence(a, (u16)sequence);
    ClActor_RestartAnim(a);
    ClActor_StartAnim(a);
  }
}

// As VoskzuvListObj_SetAnmSeq, but also turns automatic playback on, which takes the actor out of
// the speed setting in VoskzuvListObj_Update.
void VoskzuvListObj_SetAnm(VoskzuvListWork *w, u32 actor, u32 sequence) {
  VoskzuvListObj_SetAnmSeq(w, actor, sequence);
  if (ClActor *a = Actor(w, actor)) ClActor_SetAutoAnim(a, TRUE);
}

// Turns automatic playback off and leaves the actor resting on the first frame of its current
// sequence.
void VoskzuvListObj_EndAnm(VoskzuvListWork *w, u32 actor) {
  if (ClActor *a = Actor(w, actor)) {
    ClActor_SetAutoAnim(a, FALSE);
    ClActor_SetAnimFrame(a, 0);
    ClActor_StopAnim(a);
  }
}

// A missing actor also gives 0, which is a real sequence number, so callers that care must check
// for the actor first.
u32 VoskzuvListObj_GetAnm(VoskzuvListWork *w, u32 actor) {
  ClActor *a = Actor(w, actor);
  return a ? ClActor_GetSequence(a) : 0;
}

BOOL VoskzuvListObj_IsAnmPlaying(VoskzuvListWork *w, u32 actor) {
  ClActor *a = Actor(w, actor);
  return a && ClActor_IsAnimActive(a);
}

void VoskzuvListObj_SetVisible(VoskzuvListWork *w, u32 actor, BOOL on) {
  if (ClActor *a = Actor(w, actor)) ClActor_SetVisible(a, on);
}

BOOL VoskzuvListObj_IsVisible(VoskzuvListWork *w, u32 actor) {
  ClActor *a = Actor(w, actor);
  return a && ClActor_IsVisible(a);
}

void VoskzuvListObj_SetBlend(VoskzuvListWork *w, u32 actor, BOOL on) {
  if (ClActor *a = Actor(w, actor)) ClActor_SetObjMode(a, on ? GX_OAM_MODE_XLU : GX_OAM_MODE_NORMAL);
}

// Surface 0 is the touch screen and 1 the upper screen; coordinates are relative to that surface.
void VoskzuvListObj_SetPos(VoskzuvListWork *w, u32 actor, s16 x, s16 y, u16 surface) {
  if (ClActor *a = Actor(w, actor)) ClActor_SetSurfacePos(a, x, y, surface);
}

// The outputs are zeroed first, so they are defined even when the actor is missing.
void VoskzuvListObj_GetPos(VoskzuvListWork *w, u32 actor, s16 *x, s16 *y, u16 surface) {
  *x = *y = 0;
  if (ClActor *a = Actor(w, actor)) ClActor_GetSurfacePos(a, x, y, surface);
}

// Any non-zero value makes VoskzuvListObj_Update skip the palette blink; zero lets it go on.
void VoskzuvListObj_StopBlink(VoskzuvListWork *w, u32 value) { w->stopBlink = value; }

// Takes slot numbers, not resource ids, and swaps in the ids on a copy, since one template serves
// many actors. Returns null if any of the three slots is unloaded.
static ClActor *FromTemplate(VoskzuvListWork *w, const VoskzuvActorTemplate &t, u32 chars, u32 pltt, u32 cells) {
  const s32 c = w->resources[chars], p = w->resources[pltt], e = w->resources[cells];
  if (c < 0 || p < 0 || e < 0 || !w->actorUnit) return nullptr;
  VoskzuvActorTemplate r = t;
  r.chars = (u32)c, r.palette = (u32)p, r.cells = (u32)e;
  ClActor *a = VoskzuvCommon_CreateActor(w->actorUnit, &r, kHeap);
  if (a) ClActor_SetAutoAnim(a, FALSE);
  return a;
}

static void CreateActors(VoskzuvListWork *w) {
  VoskZuvSave *z = w->param->voskzuv;
  for (u32 i = 0; i <= VOSKZUV_LIST_ACT_SEARCH; i++) {
    const VoskzuvActorTemplate &t = sVoskzuvListActorTemplates[i];
    // A template's chars is a slot number, while palette and cells are offsets from RES_PLTT and
    // RES_CELLS. The limits of 6 keep the sums within 36 to 41 and 42 to 47.
    if (t.chars >= RES_PLTT || t.palette >= 6 || t.cells >= 6) continue;
    w->actors[i] = FromTemplate(w, t, t.chars, RES_PLTT + t.palette, RES_CELLS + t.cells);
  }
  // When all entries fit on the screen there is nothing to scroll, so the scroll bar is hidden.
  if (w->param->count <= VOSKZUV_LIST_ROWS) {
    VoskzuvListObj_SetVisible(w, VOSKZUV_LIST_ACT_KNOB, FALSE);
    VoskzuvListObj_SetVisible(w, VOSKZUV_LIST_ACT_RAIL, FALSE);
  }
  if (VoskZuv_IsGiven(z) == 0) VoskzuvListObj_SetVisible(w, VOSKZUV_LIST_ACT_SEARCH, FALSE);
  const bool habitat = VoskZuv_IsHabitatListEnabled(z), national = VoskZuv_IsNationalObtained(z);
  if (!habitat) {
    VoskzuvListObj_SetVisible(w, VOSKZUV_LIST_ACT_CHANGE_MODE, FALSE);
    // With the mode change button hidden, the search button sits 32 pixels further left.
    if (ClActor *a = Actor(w, VOSKZUV_LIST_ACT_SEARCH)) ClActor_SetPosAxis(a, 0, (s16)(ClActor_GetPosAxis(a, 0) - 32));
  }
  if (!habitat) {
    for (u32 a = VOSKZUV_LIST_ACT_MODE_REGIONAL; a <= VOSKZUV_LIST_ACT_MODE_HABITAT; a++) VoskzuvListObj_SetVisible(w, a, FALSE);
  } else if (!national) {
    VoskzuvListObj_SetVisible(w, VOSKZUV_LIST_ACT_MODE_REGIONAL, FALSE);
    // Sequence 14 marks the current mode. With only two choices the middle sprite stands behind
    // the label that otherwise belongs to the first, as in VoskzuvListBmp_PutModes.
    VoskzuvListObj_SetAnmSeq(w, VOSKZUV_LIST_ACT_MODE_NATIONAL, 14);
  } else {
    VoskzuvListObj_SetAnmSeq(w, National(w) ? VOSKZUV_LIST_ACT_MODE_NATIONAL : VOSKZUV_LIST_ACT_MODE_REGIONAL, 14);
  }
  // Comes after the mode choices above because a search result hides those sprites whatever was
  // chosen.
  if (w->param->isSearchResult) {
    for (u32 a : {VOSKZUV_LIST_ACT_CHANGE_MODE, VOSKZUV_LIST_ACT_SHORTCUT, VOSKZUV_LIST_ACT_MODE_REGIONAL,
                  VOSKZUV_LIST_ACT_MODE_NATIONAL, VOSKZUV_LIST_ACT_MODE_HABITAT})
      VoskzuvListObj_SetVisible(w, a, FALSE);
  } else if (GameData_IsShortcutRegistered(w->param->gameData, 18)) {
    VoskzuvListObj_SetAnm(w, VOSKZUV_LIST_ACT_SHORTCUT, 7);
  }
}

// Makes three actors per index: a touch screen icon, an upper screen icon and its shadow. Rows are
// 24 pixels apart, so i = 2 starts at y = 56 on the touch screen and y = 80 on the upper one.
static void CreateIcons(VoskzuvListWork *w) {
  const VoskzuvActorTemplate &t = sVoskzuvListActorTemplates[13];
  for (u32 i = 0; i < VOSKZUV_LIST_ICONS; i++) {
    VoskzuvActorTemplate r = t;
    r.y = (s16)(8 + 24 * i);
    r.surface = 0;
    w->actors[VOSKZUV_LIST_ACT_ICON_MAIN + i] = FromTemplate(w, r, RES_ICON_MAIN + i, RES_PLTT, RES_CELLS);
    r.y = (s16)(32 + 24 * i);
    r.surface = 1;
    w->actors[VOSKZUV_LIST_ACT_ICON_SUB + i] = FromTemplate(w, r, RES_ICON_SUB + i, RES_PLTT + 1, RES_CELLS + 1);
    VoskzuvListObj_SetBlend(w, VOSKZUV_LIST_ACT_ICON_SUB + i, TRUE);
    // The shadow uses the same character slot as its icon, so one image write in
    // VoskzuvListObj_PutIcon changes both.
    w->actors[VOSKZUV_LIST_ACT_SHADOW + i] = FromTemplate(w, r, RES_ICON_SUB + i, RES_PLTT + 1, RES_CELLS + 1);
    // In object window mode the sprite is not drawn; its opaque pixels mark out the object window
    // area instead.
    if (ClActor *s = Actor(w, VOSKZUV_LIST_ACT_SHADOW + i)) ClActor_SetObjMode(s, GX_OAM_MODE_OBJWND);
  }
  // Relies on the icons, upper icons and shadows being numbered in one run that ends just before
  // the picture actors.
  for (u32 a = VOSKZUV_LIST_ACT_ICON_MAIN; a < VOSKZUV_LIST_ACT_PICTURE; a++) VoskzuvListObj_SetVisible(w, a, FALSE);
}

static void LoadResources(VoskzuvListWork *w) {
  // A negative value means unloaded to both FromTemplate and FreeSlot. The slots must be marked
  // before any load, since an archive that fails to open leaves its slots untouched.
  for (s32 &r : w->resources) r = -1;
  if (QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(ARC_VOSK_ICONS, kHeap)) {
    const u32 blank = VoskParty_GetIconIndex(0, 0, 0, 0);
    for (u32 i = 0; i < VOSKZUV_LIST_ICONS; i++) {
      // Every icon gets character memory of its own, filled with the species 0 icon for now;
      // VoskzuvListObj_PutIcon later overwrites it in place.
      w->resources[RES_ICON_MAIN + i] = ClActSys_LoadChars(icons, blank, FALSE, CLACT_VRAM_MAIN, kHeap);
      w->resources[RES_ICON_SUB + i] = ClActSys_LoadChars(icons, blank, FALSE, CLACT_VRAM_SUB, kHeap);
    }
    // Palette offsets are in bytes. In main palette memory the list's sprites start at 0, the
    // icons at 128, the touch bar at 224 and the two pictures at 352 and 384, so a new load must
    // avoid those ranges.
    w->resources[RES_PLTT] = ClActSys_LoadPlttEx(icons, VoskIcon_GetPaletteFile(), CLACT_VRAM_MAIN, 128, kHeap);
    w->resources[RES_PLTT + 1] = ClActSys_LoadPlttEx(icons, VoskIcon_GetPaletteFile(), CLACT_VRAM_SUB, 0, kHeap);
    w->resources[RES_CELLS] =
        ClActSys_LoadCellAnims(icons, VoskIcon_GetCellFile_Main(), getOBJTileMapping_MainEng(), kHeap);
    w->resources[RES_CELLS + 1] =
        ClActSys_LoadCellAnims(icons, VoskIcon_GetCellFile_Sub(), getOBJTileMapping_SubEng(), kHeap);
    QJL_ArcToolFree(icons);
  }
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), kHeap)) {
    w->resources[RES_BAR] = ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_MAIN, kHeap);
    w->resources[RES_PLTT + 4] =
        ClActSys_LoadPltt(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_MAIN, 224, kHeap);
    w->resources[RES_CELLS + 4] =
        ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(2), AppMenuCommon_GetTouchBarAnimFile(2), kHeap);
    QJL_ArcToolFree(ui);
  }
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, kHeap)) {
    w->resources[RES_INDEX] = ClActSys_LoadChars(arc, 57, FALSE, CLACT_VRAM_MAIN, kHeap);
    w->resources[RES_PLTT + 5] = ClActSys_LoadPltt(arc, 53, CLACT_VRAM_MAIN, 0, kHeap);
    w->resources[RES_CELLS + 5] = ClActSys_LoadCellAnims(arc, 63, 73, kHeap);
    QJL_ArcToolFree(arc);
  }
}

// Chooses the freeing call from the slot's range and marks the slot unloaded. A repeated call does
// nothing, which lets both VoskzuvListObj_PutZuz and VoskzuvListObj_Exit use it.
static void FreeSlot(VoskzuvListWork *w, u32 slot) {
  s32 &r = w->resources[slot];
  if (r < 0) return;
  if (slot < RES_PLTT) ClActSys_FreeChars((u32)r);
  else if (slot < RES_CELLS) ClActSys_FreePltt((u32)r);
  else ClActSys_FreeCellAnims((u32)r);
  r = -1;
}

// The order matters: the system comes before the unit and the loads, and the resources before the
// actors, because FromTemplate gives null for an unloaded slot. The object planes are switched on
// last, once the unused icons are hidden.
void VoskzuvListObj_Init(VoskzuvListWork *w) {
  ClActSys_Create(&sVoskzuvListClActSetup, &sVoskzuvListVRAMConfig.banks, kHeap);
  w->actorUnit = ClActUnit_Create(VOSKZUV_LIST_ACTORS, 0, kHeap);
  if (w->actorUnit) ClActUnit_UseSystemRenderer(w->actorUnit);
  LoadResources(w);
  w->blinkAnm = BlinkPalAnm_Create(16, 16, -2, kHeap);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, kTail)) {
    if (w->blinkAnm) BlinkPalAnm_SetPalBufferArcTool(w->blinkAnm, arc, 53, 16, 32);
    QJL_ArcToolFree(arc);
  }
  CreateActors(w);
  CreateIcons(w);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
}

// Undoes the setup in reverse: actors before their unit, then the resources they used, then the
// sprite system itself.
void VoskzuvListObj_Exit(VoskzuvListWork *w) {
  if (w->blinkAnm) BlinkPalAnm_Free(w->blinkAnm);
  w->blinkAnm = nullptr;
  for (ClActor *&a : w->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  if (w->actorUnit) ClActUnit_Delete(w->actorUnit);
  w->actorUnit = nullptr;
  for (u32 s = 0; s < VOSKZUV_LIST_RESOURCES; s++) FreeSlot(w, s);
  ClActSys_Delete();
}

void VoskzuvListObj_Update(VoskzuvListWork *w) {
  if (!w->stopBlink && w->blinkAnm) BlinkPalAnm_Main(w->blinkAnm);
  // Actors without automatic playback are given their animation speed here on every update; the
  // others are left alone.
  for (ClActor *a : w->actors)
    if (a && !ClActor_IsAutoAnim(a)) ClActor_SetAnimSpeed(a, 4096);
  ClActSys_Draw();
}

// ---------------------------------------------------------------- icons

static void ShowShadow(VoskzuvListWork *w, u32 icon, BOOL on) {
  if (icon >= VOSKZUV_LIST_ACT_ICON_SUB && icon < VOSKZUV_LIST_ACT_SHADOW)
    VoskzuvListObj_SetVisible(w, icon - VOSKZUV_LIST_ACT_ICON_SUB + VOSKZUV_LIST_ACT_SHADOW, on);
}

// Takes the species from the low 16 bits of value and shows its icon in a free actor of the chosen
// screen. Species 0 or above the maximum shows nothing.
void VoskzuvListObj_PutIcon(VoskzuvListWork *w, u32 value, s32 y, u32 onTouchScreen) {
  const u32 species = value & 0xFFFF;
  if (species == 0 || species > VOSKZUV_SPECIES_MAX) return;
  u32 sex = 0, rare = 0, form = 0;
  VoskZuv_GetShownSexRareForm(w->param->voskzuv, species, &sex, &rare, &form, kTail);
  const u32 first = onTouchScreen ? VOSKZUV_LIST_ACT_ICON_MAIN : VOSKZUV_LIST_ACT_ICON_SUB;
  // The search stops at the first actor that exists and is hidden, so visibility doubles as the
  // in-use mark. If none is free, the icon is left out.
  u32 icon = first;
  while (icon < first + VOSKZUV_LIST_ICONS && (!Actor(w, icon) || VoskzuvListObj_IsVisible(w, icon))) icon++;
  if (icon == first + VOSKZUV_LIST_ICONS) return;
  // The character slot has the same index as the actor, so the write touches only that icon's
  // image.
  const u32 slot = onTouchScreen ? RES_ICON_MAIN + icon - first : RES_ICON_SUB + icon - first;
  if (QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(ARC_VOSK_ICONS, kTail)) {
    G2dCharacterData *cd = nullptr;
    void *file = QJL_G2DIOReadOBJVCGRArc(icons, VoskParty_GetIconIndex(species, form, sex, 0), FALSE, &cd, kTail);
    if (file && cd && cd->pRawData && w->resources[slot] >= 0) {
      // The buffer starts cleared and its full size is written, so an image shorter than 1024
      // bytes leaves no tiles of the previous icon behind.
      u8 image[ICON_BYTES] = {};
      std::memcpy(image, cd->pRawData, cd->szByte < ICON_BYTES ? cd->szByte : (u32)ICON_BYTES);
      ClActSys_WriteCharData((u32)w->resources[slot], image, ICON_BYTES, 0,
                             onTouchScreen ? CLACT_VRAM_MAIN : CLACT_VRAM_SUB);
    }
    if (file) QJL_HeapFree(file);
    QJL_ArcToolFree(icons);
  }
  ClActor *a = Actor(w, icon);
  ClActor_SetPalette(a, VoskIcon_GetPalette(species, form, sex, 0), 0);
  VoskzuvListObj_SetAnm(w, icon, 0);
  VoskzuvListObj_SetVisible(w, icon, TRUE);
  const u16 surface = onTouchScreen ? 0 : 1;
  // The y passed in is the top of the row. For row 2, y = 48 puts the icon at 56, the position
  // VoskzuvListObj_SelectIcon looks for.
  VoskzuvListObj_SetPos(w, icon, ICON_X, (s16)(y + 8), surface);
  if (!onTouchScreen) {
    const u32 shadow = icon - VOSKZUV_LIST_ACT_ICON_SUB + VOSKZUV_LIST_ACT_SHADOW;
    VoskzuvListObj_SetPos(w, shadow, ICON_X, (s16)(y + 8), surface);
    VoskzuvListObj_SetVisible(w, shadow, TRUE);
  }
}

// Moves the visible icons on both screens by dy, with each shadow following its icon.
void VoskzuvListObj_ScrollIcons(VoskzuvListWork *w, s8 dy) {
  for (u32 icon = VOSKZUV_LIST_ACT_ICON_MAIN; icon < VOSKZUV_LIST_ACT_SHADOW; icon++) {
    if (!VoskzuvListObj_IsVisible(w, icon)) continue;
    const u16 surface = icon < VOSKZUV_LIST_ACT_ICON_SUB ? 0 : 1;
    s16 x, y;
    VoskzuvListObj_GetPos(w, icon, &x, &y, surface);
    const s32 ny = y + dy;
    VoskzuvListObj_SetPos(w, icon, x, (s16)ny, surface);
    if (surface) VoskzuvListObj_SetPos(w, icon - VOSKZUV_LIST_ACT_ICON_SUB + VOSKZUV_LIST_ACT_SHADOW, x, (s16)ny, 1);
    // An icon that has left the screen is hidden, which also frees its actor for the next row. For
    // example, y = -10 with dy = -8 gives -18, so it goes.
    if (ny <= -16 || ny >= 200) {
      VoskzuvListObj_SetVisible(w, icon, FALSE);
      ShowShadow(w, icon, FALSE);
    }
  }
}

// Records the visible icons as one bit per index. New icons can then be put into other actors
// before VoskzuvListObj_HideSavedIcons removes the recorded ones, if enough are free.
void VoskzuvListObj_SaveIcons(VoskzuvListWork *w) {
  w->savedMainIcons = w->savedSubIcons = 0;
  for (u32 i = 0; i < VOSKZUV_LIST_ICONS; i++) {
    if (VoskzuvListObj_IsVisible(w, VOSKZUV_LIST_ACT_ICON_MAIN + i)) w->savedMainIcons |= (u16)(1u << i);
    if (VoskzuvListObj_IsVisible(w, VOSKZUV_LIST_ACT_ICON_SUB + i)) w->savedSubIcons |= (u16)(1u << i);
  }
}

// Works by actor index, not by species, so a recorded actor that was hidden and reused in between
// is hidden as well.
void VoskzuvListObj_HideSavedIcons(VoskzuvListWork *w) {
  for (u32 i = 0; i < VOSKZUV_LIST_ICONS; i++) {
    if (w->savedMainIcons & (1u << i)) VoskzuvListObj_SetVisible(w, VOSKZUV_LIST_ACT_ICON_MAIN + i, FALSE);
    if (w->savedSubIcons & (1u << i)) {
      VoskzuvListObj_SetVisible(w, VOSKZUV_LIST_ACT_ICON_SUB + i, FALSE);
      VoskzuvListObj_SetVisible(w, VOSKZUV_LIST_ACT_SHADOW + i, FALSE);
    }
  }
  // Clearing the masks makes a second call without a new save do nothing.
  w->savedMainIcons = w->savedSubIcons = 0;
}

// Animates the touch screen icon of the given row and puts the rest back to sequence 0. The match
// on y is exact, so row 3 needs an icon at 80 and nothing matches partway through a scroll.
void VoskzuvListObj_SelectIcon(VoskzuvListWork *w, u32 row) {
  const s32 target = 24 * (s32)row + 8;
  for (u32 icon = VOSKZUV_LIST_ACT_ICON_MAIN; icon < VOSKZUV_LIST_ACT_ICON_SUB; icon++) {
    if (!Actor(w, icon)) continue;
    s16 x, y;
    VoskzuvListObj_GetPos(w, icon, &x, &y, 0);
    if (VoskzuvListObj_IsVisible(w, icon) && y == target) {
      // The sequence is set only when it differs, because VoskzuvListObj_SetAnm would otherwise
      // restart the animation on every call.
      if (VoskzuvListObj_GetAnm(w, icon) != 1) VoskzuvListObj_SetAnm(w, icon, 1);
    } else if (VoskzuvListObj_GetAnm(w, icon) != 0) {
      VoskzuvListObj_SetAnm(w, icon, 0);
    }
  }
}

// ---------------------------------------------------------------- scroll bar and page buttons

void VoskzuvListObj_UpdateScrollBar(VoskzuvListWork *w) {
  ClActor *knob = Actor(w, VOSKZUV_LIST_ACT_KNOB);
  if (!knob || !w->frameList) return;
  const s32 y = ClActor_GetPosAxis(knob, 1);
  // A negative y becomes 0 before the unsigned cast; without that it would wrap to a huge
  // position.
  s32 bar = (s32)FrameList_ClampBarPos(w->frameList, (u32)(y < 0 ? 0 : y));
  bar = bar < 12 ? 12 : bar > 156 ? 156 : bar;
  // The x is fixed, so only the knob's height can change, within 12 to 156.
  ClActor_SetPos(knob, KNOB_X, (s16)bar);
}

// Page up is active when the list is scrolled or the cursor is below the first row, page down when
// more rows follow or the cursor is not on the last shown row. With 7 shown rows, cursor 6 and
// nothing below, page down gets sequence 19.
void VoskzuvListObj_SetPageButtons(VoskzuvListWork *w, BOOL keepPressed) {
  if (!w->frameList) return;
  const u32 scroll = FrameList_GetScroll(w->frameList), cursor = FrameList_GetCursor(w->frameList);
  // With keepPressed, a button still in its pressed sequence, 12 here and 13 for page down, is
  // left to finish.
  if (!(keepPressed && VoskzuvListObj_GetAnm(w, VOSKZUV_LIST_ACT_PAGE_UP) == 12))
    VoskzuvListObj_SetAnmSeq(w, VOSKZUV_LIST_ACT_PAGE_UP, scroll > 0 || cursor != 0 ? 4 : 18);
  if (!(keepPressed && VoskzuvListObj_GetAnm(w, VOSKZUV_LIST_ACT_PAGE_DOWN) == 13))
    VoskzuvListObj_SetAnmSeq(w, VOSKZUV_LIST_ACT_PAGE_DOWN,
                             FrameList_CanScrollDown(w->frameList) || cursor + 1 != w->shownRows ? 5 : 19);
}

// ---------------------------------------------------------------- the picture

void VoskzuvListObj_PutZuz(VoskzuvListWork *w, u32 value) {
  const bool second = (w->buttonAnm & 1) != 0;
  const VoskzuvActorTemplate &t = sVoskzuvListWindows.picture;
  const u32 target = second ? VOSKZUV_LIST_ACT_PICTURE + 1 : VOSKZUV_LIST_ACT_PICTURE;
  const u32 shown = second ? VOSKZUV_LIST_ACT_PICTURE : VOSKZUV_LIST_ACT_PICTURE + 1;
  const u32 charSlot = second ? 33 : t.chars, plttSlot = RES_PLTT + (second ? 3 : t.palette),
            cellSlot = RES_CELLS + (second ? 3 : t.cells);
  const u32 offset = second ? PICTURE_OFFSET_B : PICTURE_OFFSET_A;
  if (charSlot >= RES_PLTT || plttSlot >= RES_CELLS || cellSlot >= VOSKZUV_LIST_RESOURCES) return;
  // The old actor goes before the characters, palette and cells it uses are freed.
  if (w->actors[target]) ClActor_Delete(w->actors[target]), w->actors[target] = nullptr;
  FreeSlot(w, charSlot);
  FreeSlot(w, plttSlot);
  FreeSlot(w, cellSlot);
  const u32 species = value & 0xFFFF;
  PersonalData *personal = nullptr;
  if (species >= 1 && species <= VOSKZUV_SPECIES_MAX) {
    u32 sex = 0, rare = 0, form = 0;
    VoskZuvSave *z = w->param->voskzuv;
    VoskZuv_GetShownSexRareForm(z, species, &sex, &rare, &form, kTail);
    // Only species 327 is loaded with a stored personality; the others pass 0.
    const u32 personality = species == 327 ? VoskZuv_GetTorofePersonality(z, 0) : 0;
    if (QJL_ArcTool *gra = MakeVoskGraArcHandle(kTail)) {
      w->resources[charSlot] = VoskGra_LoadClActChars(gra, species, form, sex, rare, 0, 0, personality, 0, kHeap);
      w->resources[plttSlot] = VoskGra_LoadClActPalette(gra, species, form, sex, rare, 0, 0, 0, offset, kHeap);
      QJL_ArcToolFree(gra);
    }
    w->resources[cellSlot] = VoskGra_LoadClActCellAnims(0, kHeap);
    VoskzuvListObj_SetVisible(w, VOSKZUV_LIST_ACT_STAND, TRUE);
    personal = QVL_PersonalLoad(species, form, kTail);
  } else {
    // A value with no valid species loads a fixed image from the list's own archive and hides the
    // stand.
    if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, kTail)) {
      w->resources[charSlot] = ClActSys_LoadChars(arc, 56, FALSE, CLACT_VRAM_MAIN, kHeap);
      w->resources[plttSlot] = ClActSys_LoadPlttRange(arc, 52, CLACT_VRAM_MAIN, offset, 0, 1, kHeap);
      w->resources[cellSlot] = ClActSys_LoadCellAnims(arc, 62, 72, kHeap);
      QJL_ArcToolFree(arc);
    }
    VoskzuvListObj_SetVisible(w, VOSKZUV_LIST_ACT_STAND, FALSE);
  }
  w->actors[target] = FromTemplate(w, t, charSlot, plttSlot, cellSlot);
  if (personal) {
    // The picture is mirrored only when the species' personal data has 0 for this parameter.
    if (w->actors[target] && QVL_PersonalGetParam(personal, PERSONAL_NO_FLIP) == 0)
      ClActor_SetFlip(w->actors[target], 0, TRUE);
    QVL_PersonalFree(personal);
  }
  VoskzuvListObj_SetVisible(w, shown, FALSE);
  // The fade takes in the newly loaded palette so that it does not work from the previous
  // picture's colours. Colours are two bytes each, so offset 352 becomes entry 176 and 384 becomes
  // 192.
  if (w->paletteFade) PaletteFade_LoadFromVRAM(w->paletteFade, 2, offset / 2, 32);
  w->buttonAnm ^= 1;
}

} // namespace QZ_NS
