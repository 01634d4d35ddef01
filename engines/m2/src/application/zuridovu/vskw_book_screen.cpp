// The movie book's screens: the poster, texts and series colours above; the
// page backgrounds, windows and labels, the frame list of movies with its
// marks and scroll bar, the question and its menu, and the cast pages'
// sprites below.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "m2/vskw_book.h"
#include "m2/vskw_frame.h"

#include "m2/app_menu_common.h"
#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/qjl_net.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/vsk_data.h"
#include "m2/voskgra.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"
#include "m2/zuridovu.h"

namespace QZ_NS {

// One file to load: `target` is a palette area or a background layer depending on the loader, and
// a target of END closes the table early. `count` is used for palettes only.
struct VskwBookLoad {
  u8 target, member, first, count;
};
struct VskwBookWindowSetup {
  u8 layer, x, y, width, height, palette;
};
// `label` indexes sVskwBookLabelMessages and 0xFFFF ends a list; `messageSlot` picks the open
// message file the text comes from.
struct VskwBookLabel {
  u16 label, window, colourKind, messageSlot;
};
struct VskwBookScroll {
  s16 x, y;
};
// `position` counts x, y pairs in the position table and `charSlot` is an index into the work's
// resources. In `flags`, bit 0 turns on automatic animation, bit 1 flips on axis 1 and bit 2 on
// axis 0.
struct VskwBookActorEntry {
  u8 sequence, priority, bgPriority, shown, spare, flags, position, charSlot;
};
// What the actors of one list share: the resource slots of their palette and cells. CreateActors
// drops the whole list if either is absent.
struct VskwBookActorGroup {
  u16 plttSlot, spare, cellSlot, count, list;
};
struct VskwBookTextActor {
  u8 width, height, priority, bgPriority, shown, paletteOffset, position, spare;
};
// File members and the resource slots they go to, for the marks list. plttFirst serves both as the
// first palette taken from the file and, times 32, as the byte offset it is written to.
struct VskwBookActorRes {
  u16 plttMember, plttSlot, plttFirst, plttCount;
  u16 charMember, charSlot, spare0[2];
  u16 cellMember, cellSlot, spare1[2];
  u16 animMember, spare2[3];
};
// In each pair the last string of QZ_ASSET spells the element's layout, here four bytes for the
// four u8 fields, so a changed struct needs its string changed too.
QZ_MACHDATA VskwBookLoad sVskwBookPaletteLoads[4] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookPaletteLoads", sVskwBookPaletteLoads, "u8*4")
QZ_MACHDATA VskwBookLoad sVskwBookCharLoads[3] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookCharLoads", sVskwBookCharLoads, "u8*4")
QZ_MACHDATA VskwBookLoad sVskwBookScreenLoads[3] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookScreenLoads", sVskwBookScreenLoads, "u8*4")
QZ_MACHDATA u8 sVskwBookMainWindows[42] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookMainWindows", sVskwBookMainWindows, "u8")
QZ_MACHDATA u8 sVskwBookListWindows[16] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookListWindows", sVskwBookListWindows, "u8")
QZ_MACHDATA u8 sVskwBookCastWindows[30] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookCastWindows", sVskwBookCastWindows, "u8")
QZ_MACHDATA u8 sVskwBookVoskelWindows[72] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookVoskelWindows", sVskwBookVoskelWindows, "u8")
QZ_MACHDATA VskwBookLabel sVskwBookMovieLabels[4] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookMovieLabels", sVskwBookMovieLabels, "u16*4")
QZ_MACHDATA VskwBookLabel sVskwBookListLabels[2] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookListLabels", sVskwBookListLabels, "u16*4")
QZ_MACHDATA VskwBookLabel sVskwBookCastLabels[4] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookCastLabels", sVskwBookCastLabels, "u16*4")
QZ_MACHDATA VskwBookLabel sVskwBookVoskelLabels[8] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookVoskelLabels", sVskwBookVoskelLabels, "u16*4")
QZ_MACHDATA s16 sVskwBookLabelMessages[8] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookLabelMessages", sVskwBookLabelMessages, "s16")
QZ_MACHDATA s16 sVskwBookMovieMessages[3] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookMovieMessages", sVskwBookMovieMessages, "s16")
QZ_MACHDATA s16 sVskwBookMenuMessages[10] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookMenuMessages", sVskwBookMenuMessages, "s16")
QZ_MACHDATA s16 sVskwBookVoskelMessages[16] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookVoskelMessages", sVskwBookVoskelMessages, "s16")
QZ_MACHDATA u16 sVskwBookScriptBanks[VSKW_BOOK_TABLE_MOVIES][2] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookScriptBanks", sVskwBookScriptBanks, "u16")
QZ_MACHDATA s32 sVskwBookRoleNameMessage[1] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookRoleNameMessage", sVskwBookRoleNameMessage, "s32")
QZ_MACHDATA u8 sVskwBookSeries[VSKW_BOOK_TABLE_MOVIES] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookSeries", sVskwBookSeries, "u8")
QZ_MACHDATA u8 sVskwBookPosterGraphics[VSKW_BOOK_TABLE_MOVIES] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookPosterGraphics", sVskwBookPosterGraphics, "u8")
QZ_MACHDATA VskwBookLoad sVskwBookPosterChars[VSKW_BOOK_POSTERS] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookPosterChars", sVskwBookPosterChars, "u8*4")
QZ_MACHDATA VskwBookLoad sVskwBookPosterScreens[VSKW_BOOK_POSTERS] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookPosterScreens", sVskwBookPosterScreens, "u8*4")
QZ_MACHDATA u16 sVskwBookSeriesPalettes[4][2] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookSeriesPalettes", sVskwBookSeriesPalettes, "u16")
QZ_MACHDATA VskwBookScroll sVskwBookPageScrolls[3] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookPageScrolls", sVskwBookPageScrolls, "s16*2")
QZ_MACHDATA s16 sVskwBookArrowPositions[2][2] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookArrowPositions", sVskwBookArrowPositions, "s16")
QZ_MACHDATA u8 sVskwBookListTouchRects[8] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookListTouchRects", sVskwBookListTouchRects, "u8")
QZ_MACHDATA u8 sVskwBookCastTouchRects[16] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookCastTouchRects", sVskwBookCastTouchRects, "u8")
QZ_MACHDATA u8 sVskwBookVoskelTouchRects[16] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookVoskelTouchRects", sVskwBookVoskelTouchRects, "u8")
QZ_MACHDATA FrameListTouch sVskwBookListTouch[11] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookListTouch", sVskwBookListTouch, "u8*4,s32")
QZ_MACHDATA FrameListTouch sVskwBookShortListTouch[10] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookShortListTouch", sVskwBookShortListTouch, "u8*4,s32")
QZ_MACHDATA VskwBookActorEntry sVskwBookBarActors[4] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookBarActors", sVskwBookBarActors, "u8*8")
QZ_MACHDATA VskwBookActorEntry sVskwBookVoskIconActors[8] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookVoskIconActors", sVskwBookVoskIconActors, "u8*8")
QZ_MACHDATA VskwBookActorEntry sVskwBookTypeIconActors[7] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookTypeIconActors", sVskwBookTypeIconActors, "u8*8")
QZ_MACHDATA VskwBookActorEntry sVskwBookTrainerActors[2] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookTrainerActors", sVskwBookTrainerActors, "u8*8")
QZ_MACHDATA VskwBookActorEntry sVskwBookMarkActors[12] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookMarkActors", sVskwBookMarkActors, "u8*8")
QZ_MACHDATA VskwBookActorGroup sVskwBookBarGroup = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookBarGroup", sVskwBookBarGroup, "u16*5")
QZ_MACHDATA VskwBookActorGroup sVskwBookVoskIconGroup = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookVoskIconGroup", sVskwBookVoskIconGroup, "u16*5")
QZ_MACHDATA VskwBookActorGroup sVskwBookTypeIconGroup = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookTypeIconGroup", sVskwBookTypeIconGroup, "u16*5")
QZ_MACHDATA VskwBookActorGroup sVskwBookTrainerGroup = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookTrainerGroup", sVskwBookTrainerGroup, "u16*5")
QZ_MACHDATA VskwBookActorGroup sVskwBookMarkGroup = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookMarkGroup", sVskwBookMarkGroup, "u16*5")
QZ_MACHDATA VskwBookActorRes sVskwBookMarkRes = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookMarkRes", sVskwBookMarkRes, "u16*16")
QZ_MACHDATA VskwBookTextActor sVskwBookTextActors[4] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookTextActors", sVskwBookTextActors, "u8*8")
QZ_MACHDATA FrameListSetup sVskwBookListSetup = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookListSetup", sVskwBookListSetup, "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr")
QZ_MACHDATA QJL_BGSysVRAMBanks sVskwBookVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookVRAMConfig", sVskwBookVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sVskwBookLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookLCDConfig", sVskwBookLCDConfig, "s32*4")
QZ_MACHDATA VskwFrameBGSetup sVskwBookBGSetups[VSKW_FRAME_LAYERS] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookBGSetups", sVskwBookBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sVskwBookClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_book_sVskwBookClActSetup", sVskwBookClActSetup, "s16*4,u8*4,u32,u16*6")

// Tables of the program's own pointers.
QZ_MACHDATA u8 *sVskwBookSubWindows[3] = {sVskwBookListWindows, sVskwBookCastWindows, sVskwBookVoskelWindows};
// Sizes in bytes, not windows; CreateWindows divides by six through its loop test.
QZ_MACHDATA u32 sVskwBookSubWindowBytes[3] = {sizeof sVskwBookListWindows, sizeof sVskwBookCastWindows,
                                              sizeof sVskwBookVoskelWindows};
// Entry 0 belongs to the main set and entries 1 to 3 to pages 0 to 2, hence the page + 1 in
// PrintLabels.
QZ_MACHDATA VskwBookLabel *sVskwBookLabels[4] = {sVskwBookMovieLabels, sVskwBookListLabels, sVskwBookCastLabels,
                                                 sVskwBookVoskelLabels};
QZ_MACHDATA u32 sVskwBookLabelCounts[4] = {4, 2, 4, 8};
QZ_MACHDATA u8 *sVskwBookTouchRects[3] = {sVskwBookListTouchRects, sVskwBookCastTouchRects,
                                          sVskwBookVoskelTouchRects};
// CreateList puts these in its copy of the list setup, together with the work pointer that comes
// back as their first argument.
QZ_MACHDATA FrameListCallbacks sVskwBookListCallbacks = {VskwBookList_Print, VskwBookList_Select, VskwBookList_Scroll};

namespace {

enum : u32 {
  MSG_MOVIES = 354,
  MSG_CAST = 383,
  MSG_NAMES = 180,
  SLOT_MOVIES = 0,
  // Stays empty: InitScreen opens no file for this slot, so LoadMessage gives null for it.
  SLOT_SCRATCH = 1,
  SLOT_CAST = 2,
  SLOT_NAMES = 3,
  FONT_ARCHIVE = 23,
  FONT_PALETTE_MEMBER = 6,
  ICON_ARCHIVE = 7,
  END = 255,
  MAIN_SET = 1,
  // Both window sets share one array: the page's windows come first and the main set follows from
  // here.
  MAIN_BASE = VSKW_BOOK_WINDOWS,  // the main set's first window
  POSITION_MEMBER = 42,
  LIST_CHAR_MEMBER = 20,
  LIST_FRAME_FIRST = 29,
  MARK_PALETTE_MEMBER = 15,
  POSTER_LAYER = 2,
  POSTER_PALETTE = 9,
  POSTER_CHAR_BYTES = 16384,
  SCREEN_BYTES = 2048,
  TEXT_CHARS = 256,
  ROLE_CHARS = 64,
  QUESTION_CHARS = 128,
  NAME_CHARS = 16,
  COLOUR_TEXT = 0x440,
  COLOUR_TITLE = 0x460,
  COLOUR_LABEL_OTHER = 0x3C40,
  COLOUR_LIST = 0x3DC0,
  COLOUR_QUESTION = 0x44F,
  COLOUR_MENU = 0x39E0,
  COLOUR_MALE = 0x18A0,
  COLOUR_FEMALE = 0x1060,
  LIST_BACKDROP = 0x679D,
  PLANES_ALL = 0x3F,
  // In the marks list actor 0 is shown with the page number, 1 is the scroll knob and 2 to 10 are
  // the nine new marks, which makes up the 11 of kListSize.
  MARKS_FIRST = 2,
  MARKS = 9,
  MARK_POSITION = 25,
  MARK_STEP = 24,
  KNOB = 1,
  KNOB_TOP = 8,
  KNOB_BOTTOM = 160,
};

// RES_NONE has to stay 0, so that the cleared work starts with every resource slot empty.
enum : u8 { RES_NONE = 0, RES_PLTT, RES_CHARS, RES_CELLS };

// Running sums of kListSize: 0, 0 + 3, 3 + 7, 10 + 6, 16 + 1. Change both together, or two lists
// will share places in the flat actors array, which needs 28.
constexpr u32 kListFirst[VSKW_BOOK_LISTS] = {0, 3, 10, 16, 17};
constexpr u32 kListSize[VSKW_BOOK_LISTS] = {3, 7, 6, 1, 11};

HeapID Heap(const VskwBookWork *w) { return (HeapID)w->heapId; }

// Null for an index out of range and for a window that was not created, so callers can print to a
// window the current page lacks without effect.
PrintWindow *Window(VskwBookWork *w, u32 set, u32 i) {
  if (i >= VSKW_BOOK_WINDOWS) return nullptr;
  PrintWindow *p = &w->windows[(set ? (u32)MAIN_BASE : 0u) + i];
  return p->window ? p : nullptr;
}

// Null past the list's end or where CreateActors made nothing; the callers test for it and skip
// the actor.
ClActor *Actor(VskwBookWork *w, u32 list, u32 index) {
  if (list >= VSKW_BOOK_LISTS || index >= kListSize[list]) return nullptr;
  return w->actors[kListFirst[list] + index];
}

// The caller owns the string and must free it. A bad slot, an unopened file or a negative number
// gives null.
QJL_StrBuf *LoadMessage(VskwBookWork *w, u32 slot, s32 number) {
  if (slot >= 4 || !w->messages[slot] || number < 0) return nullptr;
  return QJL_MsgDataLoadStrbufNew(w->messages[slot], (u32)number);
}

// Fills the placeholders from the shared word set at this moment, so the words must be loaded just
// before. The caller frees the result as well as the raw string.
QJL_StrBuf *Expand(VskwBookWork *w, const QJL_StrBuf *raw, u32 chars) {
  QJL_StrBuf *out = QJL_StrBufCreate(chars, Heap(w));
  QJL_WordSetFormatStrbuf(w->words, out, raw);
  return out;
}

void PrintMessage(VskwBookWork *w, u32 set, u32 window, s32 x, u32 slot, s32 number, u32 alignment, u16 colour,
                  BOOL keep, BOOL expand) {
  QJL_StrBuf *raw = LoadMessage(w, slot, number);
  if (!raw) return;
  QJL_StrBuf *text = expand ? Expand(w, raw, TEXT_CHARS) : raw;
  VskwBook_PrintText(w, set, window, x, 0, text, alignment, colour, keep);
  // Without expansion `text` and `raw` are the same string, and freeing it here too would free it
  // twice.
  if (text != raw) QJL_StrBufFree(text);
  QJL_StrBufFree(raw);
}

// The table is flat: pair n has x at 2n and y at 2n + 1. An index past the file's end, or a
// missing table, gives 0.
s16 Position(const VskwBookWork *w, u32 index) {
  if (!w->positions || index >= VSKW_BOOK_POSITIONS || index >= w->positionCount) return 0;
  return w->positions[index];
}

// first and count are in palettes of 16 colours, 32 bytes each: first 2 and count 3 copy 96 bytes
// from offset 64 to offset 64. An unknown target is skipped; only END stops the loop.
void LoadPalettes(QJL_ArcTool *arc, const VskwBookLoad *loads, u32 max, HeapID heap) {
  for (u32 i = 0; i < max && loads[i].target != END; i++) {
    const VskwBookLoad &l = loads[i];
    if (l.target < G2DIO_PLTT_TYPES)
      QJL_G2DIOLoadArcVCLR(arc, l.member, l.target, l.first * 32u, l.first * 32u, l.count * 32u, heap);
  }
}

void LoadChars(QJL_ArcTool *arc, const VskwBookLoad *loads, u32 max, HeapID heap) {
  for (u32 i = 0; i < max && loads[i].target != END; i++)
    if (loads[i].target < BG_LAYER_COUNT)
      QJL_BGSysLoadArcVCGRStatic(arc, loads[i].member, loads[i].target, loads[i].first, 0, FALSE, heap);
}

void LoadScreens(QJL_ArcTool *arc, const VskwBookLoad *loads, u32 max, HeapID heap) {
  for (u32 i = 0; i < max && loads[i].target != END; i++)
    if (loads[i].target < BG_LAYER_COUNT)
      QJL_G2DIOLoadVSCRSync(arc, loads[i].member, loads[i].target, loads[i].first, 0, 0, FALSE, heap);
}

// Entries past the layer's screen buffer are left alone.
void AddScreenPalette(u32 layer, u32 entries, u32 palette) {
  // A text-screen entry holds its palette number in bits 12 to 15, so adding 0x1000 per palette
  // shifts it while keeping tile and flips. With palette 6, 0x2010 becomes 0x8010. It adds to what
  // is there, so calling it twice shifts twice.
  u16 *s = QJL_BGSysIsScrHeapExists(layer);
  QJL_BGSys *bg = QJL_BGSysGet();
  if (!s || !bg) return;
  // The buffer size is in bytes and an entry takes two, hence the division.
  if (entries > bg->layers[layer].screenBufferSize / 2) entries = bg->layers[layer].screenBufferSize / 2;
  for (u32 e = 0; e < entries; e++) s[e] = (u16)(s[e] + palette * 0x1000u);
  QJL_BGSysLoadScr(layer);
}

}  // namespace

// ---------------------------------------------------------------- the graphic system

static VskwFrameTables VskwBookFrameTables(void) {
  // Create and Free both build their tables here, so the teardown works from the same settings as
  // the set-up.
  return {&sVskwBookVRAMConfig, &sVskwBookLCDConfig, sVskwBookBGSetups, &sVskwBookClActSetup, 128, FALSE};
}

// The block is cleared before the unit is made. The vertical-blank task gets the whole block as
// its argument, so the block must stay allocated until the task is removed.
VskwBookGraphic *VskwBookGraphic_Create(u32 layout, HeapID heap) {
  auto *g = (VskwBookGraphic *)QJL_HeapAlloc(heap, sizeof(VskwBookGraphic), TRUE);
  std::memset(g, 0, sizeof *g);
  const VskwFrameTables t = VskwBookFrameTables();
  g->unit = VskwFrame_Create(&t, layout, heap);
  g->vblankTask = QJL_VBlankTCBAdd(VskwFrame_VBlank, g, 0);
  return g;
}

void VskwBookGraphic_Free(VskwBookGraphic *g) {
  if (!g) return;
  // The task goes first; left in place, it would run on a unit that has already been freed.
  if (g->vblankTask) QJL_TCBRemove(g->vblankTask);
  const VskwFrameTables t = VskwBookFrameTables();
  VskwFrame_Free(&t, g->unit);
  std::memset(g, 0, sizeof *g);
  QJL_HeapFree(g);
}

void VskwBookGraphic_Update(VskwBookGraphic *g) {
  // A missing unit skips the draw, so the sprite system is not driven before it exists.
  if (g && g->unit) ClActSys_Draw();
}
ClActUnit *VskwBookGraphic_GetClActUnit(VskwBookGraphic *g) { return g ? g->unit : nullptr; }
void VskwBookGraphic_Begin3D(VskwBookGraphic *) {}
void VskwBookGraphic_End3D(VskwBookGraphic *) {}

// ---------------------------------------------------------------- backgrounds and posters

void VskwBook_LoadGraphics(VskwBookWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(VSKW_BOOK_ARCHIVE, Heap(w));
  if (!arc) return;
  LoadPalettes(arc, sVskwBookPaletteLoads, 4, Heap(w));
  LoadChars(arc, sVskwBookCharLoads, 3, Heap(w));
  LoadScreens(arc, sVskwBookScreenLoads, 3, Heap(w));
  QJL_ArcToolFree(arc);
  // Done once the screens are loaded, as it changes their entries. It asks for 3072 entries, three
  // screens of 32 by 32, and is cut to what layer 7 really has.
  AddScreenPalette(7, 3 * 32 * 32, 6);
}

// The same palette number sets where the colours go and what the bar's screen refers to: palette 8
// is byte offset 256.
void VskwBook_LoadTouchBarBG(VskwBookWork *w, u32 layer, u32 palette) {
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle((ARCID)getUIVarcIdx(), Heap(w));
  if (!ui) return;
  QJL_G2DIOLoadArcVCLR(ui, AppMenuCommon_GetBarBgPaletteFile(), G2DIO_PLTT_SUB_BG, 0, palette * 32u, 32, Heap(w));
  AppMenuCommon_LoadBarScreen(ui, layer, Heap(w), 0, palette);
  QJL_ArcToolFree(ui);
}

u32 VskwBook_GetPosterGraphicIdx(s32 movie) {
  // A movie outside the table gives VSKW_BOOK_POSTERS, one past the last poster, which LoadPoster
  // turns down.
  return movie >= 0 && movie < (s32)VSKW_BOOK_TABLE_MOVIES ? sVskwBookPosterGraphics[movie] : (u32)VSKW_BOOK_POSTERS;
}

// A poster past the tables, or a file too short, leaves the old poster.
void VskwBook_LoadPoster(VskwBookWork *w, u32 poster, BOOL transfer) {
  // Two ways in: without `transfer` the table says which layers to fill; with it the poster always
  // goes to POSTER_LAYER, and its screen is queued instead of sent at once.
  if (poster >= VSKW_BOOK_POSTERS) return;
  const VskwBookLoad &c = sVskwBookPosterChars[poster], &s = sVskwBookPosterScreens[poster];
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(VSKW_BOOK_ARCHIVE, Heap(w));
  if (!arc) return;
  if (!transfer) {
    if (c.target < BG_LAYER_COUNT) QJL_BGSysLoadArcVCGRStatic(arc, c.member, c.target, c.first, 0, FALSE, Heap(w));
    if (s.target < BG_LAYER_COUNT) {
      QJL_G2DIOLoadVSCRSync(arc, s.member, s.target, s.first, 0, 0, FALSE, Heap(w));
      // The palette is set after the screen is read, because the read overwrites the entries,
      // palette numbers included. The result then has to be sent again.
      QJL_BGSysSetScrPaletteNo(s.target, 0, 0, 32, 24, POSTER_PALETTE);
      QJL_BGSysLoadScr(s.target);
    }
    QJL_ArcToolFree(arc);
    return;
  }
  // Without a screen buffer on the layer there is nothing to read into, so only the characters are
  // replaced.
  if (QJL_BGSysIsScrHeapExists(POSTER_LAYER)) {
    QJL_G2DIOLoadVSCRAsync(arc, s.member, POSTER_LAYER, 0, 0, SCREEN_BYTES, FALSE, Heap(w));
    QJL_BGSysSetScrPaletteNo(POSTER_LAYER, 0, 0, 32, 24, POSTER_PALETTE);
    QJL_BGSysQueueScrLoad(POSTER_LAYER);
  }
  QJL_BGSysLoadArcVCGRStatic(arc, c.member, POSTER_LAYER, 0, POSTER_CHAR_BYTES, FALSE, Heap(w));
  QJL_ArcToolFree(arc);
}

void VskwBook_LoadSeriesPalettes(VskwBookWork *w) {
  // Two things are kept per palette: the file block, which FreeScreen frees, and the data header
  // found in it, which is only a view and lives as long as the block.
  for (u32 g = 0; g < 4; g++)
    for (u32 k = 0; k < 2; k++) {
      G2dPaletteData *pd = nullptr;
      w->seriesPalettes[g][k] =
          QJL_G2DIOReadVCLR((ARCID)VSKW_BOOK_ARCHIVE, sVskwBookSeriesPalettes[g][k], &pd, Heap(w));
      w->seriesData[g][k] = pd;
    }
}

// A is 160 bytes for main BG palettes 0-4, B 96 bytes for 5-7; a short file
// gives what it holds.
void VskwBook_TransferSeriesPalette(VskwBookWork *w, u32 group) {
  // All series colours were read at start-up, so changing series while the list moves needs no
  // file access. A group without data leaves the colours on screen.
  if (group >= 4) return;
  for (u32 k = 0; k < 2; k++) {
    const auto *pd = (const G2dPaletteData *)w->seriesData[group][k];
    if (!pd || !pd->pRawData) continue;
    u32 size = k == 0 ? 160u : 96u;
    if (pd->szByte < size) size = pd->szByte;
    GX_LoadBGPltt(pd->pRawData, k == 0 ? 0u : 160u, size);
  }
}

// The page number is the one kept in w->page: 0 list, 1 co-star, 2 creature. Other values leave
// the background where it is.
void VskwBook_ScrollBG(VskwBookWork *, s32 page) {
  if (page < 0 || page > 2) return;
  QJL_BGSysMoveBGReq(7, 0, sVskwBookPageScrolls[page].x);
  QJL_BGSysMoveBGReq(7, 3, sVskwBookPageScrolls[page].y);
}

// While touch is not in use the layers stay on whatever is asked, so FALSE has an effect only in
// touch mode.
void VskwBook_ShowMovie(VskwBookWork *, BOOL show) {
  const BOOL on = show || !GCTX_HIDIsUsingTouch();
  QJL_BGSysSetBGEnabled(1, on);
  QJL_BGSysSetBGEnabled(2, on);
}

// ---------------------------------------------------------------- windows and texts

void VskwBook_FreeWindows(VskwBookWork *w, u32 set) {
  // The bitmap and the map are blanked before the window goes, so its text does not stay on the
  // layer.
  for (u32 i = 0; i < VSKW_BOOK_WINDOWS; i++) {
    PrintWindow &p = w->windows[(set ? (u32)MAIN_BASE : 0u) + i];
    if (!p.window) continue;
    QJL_BitmapFill(BmpWin_GetBitmap(p.window), 0);
    BmpWin_ClearScreen(p.window);
    BmpWin_Free(p.window);
    // An empty slot is what makes Window return null and UpdateText pass over it.
    p = PrintWindow{};
  }
}

// Set 0 is replaced on every page change; the main set is made once by InitScreen and ignores
// `page`. A bad page returns before anything is freed.
void VskwBook_CreateWindows(VskwBookWork *w, u32 set, s32 page) {
  const u8 *table = sVskwBookMainWindows;
  u32 bytes = sizeof sVskwBookMainWindows;
  if (!set) {
    if (page < 0 || page > 2) return;
    // This frees bitmaps the print queue may point at; the cast pages accept input only with an
    // empty queue, so their texts are finished by the time a turn gets here.
    VskwBook_FreeWindows(w, 0);
    table = sVskwBookSubWindows[page];
    bytes = sVskwBookSubWindowBytes[page];
  }
  // Six bytes describe a window: layer, x, y, width, height, palette. The test admits whole
  // records only, so 42 bytes give up to 7 windows, 30 give 5, and 16 give 2 with four bytes left
  // over.
  for (u32 i = 0; i < VSKW_BOOK_WINDOWS && (i + 1) * 6 <= bytes; i++) {
    const u8 *s = table + i * 6;
    if (s[0] == END) break;
    // A skipped record leaves its place empty, so the windows after it keep the numbers the print
    // functions use.
    if (s[0] >= BG_LAYER_COUNT) continue;
    BmpWin *win = BmpWin_CreateDynamic(s[0], s[1], s[2], s[3], s[4], s[5], 0);
    PrintWindow &p = w->windows[(set ? (u32)MAIN_BASE : 0u) + i];
    p.window = win;
    // Marked pending although nothing is printed yet, so UpdateText sends out the blank window
    // too.
    p.pending = win ? TRUE : FALSE;
    if (win) QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
  }
  // New windows have no map on the layer yet; clearing the mask makes UpdateText write it at their
  // first flush.
  w->printedMasks[set ? 1 : 0] = 0;
}

void VskwBook_FillWindow(VskwBookWork *w, u32 set, u32 window, u8 colour) {
  if (PrintWindow *p = Window(w, set, window)) {
    QJL_BitmapFill(BmpWin_GetBitmap(p->window), colour);
    p->pending = TRUE;
  }
}

// x is the left edge for alignment 0, the right edge for 1 and the centre for 2: a text 80 wide
// centred on 112 starts at 72. Printing is only queued here; UpdateText runs the queue and flushes
// the window.
void VskwBook_PrintText(VskwBookWork *w, u32 set, u32 window, s32 x, s32 y, const QJL_StrBuf *text, u32 alignment,
                        u16 colour, BOOL keep) {
  PrintWindow *p = Window(w, set, window);
  if (!p || !text) return;
  QJL_Bitmap *bitmap = BmpWin_GetBitmap(p->window);
  // Pass `keep` when adding to a window that already holds text or a fill; otherwise both are
  // wiped.
  if (!keep) QJL_BitmapFill(bitmap, 0);
  const s32 width = (s32)QJL_FontGetBlockWidth(text, w->fonts[0], 0);
  if (alignment == 1) x -= width;
  else if (alignment == 2) x -= width / 2;
  PrintQueue_PrintColor(w->queue, bitmap, x, y, text, w->fonts[0], colour);
  p->pending = TRUE;
}

void VskwBook_PrintLabels(VskwBookWork *w, u32 set, s32 page) {
  const u32 list = set ? 0u : (u32)page + 1u;
  // For the page set, page -1 would wrap round to list 0, the main set's labels, so negative pages
  // are refused separately.
  if (list >= 4 || (!set && page < 0)) return;
  const VskwBookLabel *labels = sVskwBookLabels[list];
  for (u32 i = 0; i < sVskwBookLabelCounts[list] && labels[i].label != 0xFFFF; i++) {
    const VskwBookLabel &l = labels[i];
    if (l.label >= 8) continue;
    s32 x = 0;
    u32 alignment = 0;
    u16 colour = COLOUR_TEXT;
    // The main set's first label is a heading, centred on x = 112 like the title in PrintMovie.
    if (set && i == 0) x = 112, alignment = 2;
    if (!set && l.colourKind != 1) colour = COLOUR_LABEL_OTHER;
    // Comes after the heading rule and overrides it, so label 6 is left-aligned at 1 wherever it
    // stands.
    if (l.label == 6) x = 1, alignment = 0;
    PrintMessage(w, set, l.window, x, l.messageSlot, sVskwBookLabelMessages[l.label], alignment, colour, FALSE,
                 FALSE);
  }
}

// Prints the three texts of the selected movie in main windows 3 to 5. `keepLabels` concerns the
// list page's own labels in set 0, which need printing only when that page's windows are new.
void VskwBook_PrintMovie(VskwBookWork *w, BOOL keepLabels) {
  if (!keepLabels) VskwBook_PrintLabels(w, 0, 0);
  const s32 movie = VskwBook_GetMovie(w, w->listPosition);
  if (movie < 0) return;
  // Each text kind has a base number and the movie is added to it, so the message file must hold
  // each kind as one run in movie order.
  for (u32 i = 0; i < 3; i++)
    PrintMessage(w, MAIN_SET, 3 + i, i == 0 ? 112 : 0, SLOT_MOVIES, movie + sVskwBookMovieMessages[i], i == 0 ? 2 : 0,
                 i == 0 ? COLOUR_TITLE : COLOUR_TEXT, FALSE, FALSE);
}

void VskwBook_PrintCast(VskwBookWork *w) {
  VskwBook_PrintLabels(w, 0, 1);
  const s32 movie = VskwBook_GetMovie(w, w->listPosition);
  if (movie < 0) return;
  // The role name was loaded at start-up for the player's gender, so no script file is opened
  // here.
  if (w->roleNames[movie]) VskwBook_PrintText(w, 0, 2, 1, 0, w->roleNames[movie], 0, COLOUR_TEXT, FALSE);
  const BOOL female = w->param && w->param->player && getTrainerGender(w->param->player) != 0;
  // Names lie in two runs by the player's gender: movie 5 is message 46 or, for a female player,
  // 128.
  if (QJL_StrBuf *raw = LoadMessage(w, SLOT_NAMES, movie + (female ? 123 : 41))) {
    QJL_StrBuf *name = Expand(w, raw, NAME_CHARS);
    VskwBook_PrintText(w, 0, 3, 1, 0, name, 0, COLOUR_TEXT, FALSE);
    QJL_StrBufFree(name);
    QJL_StrBufFree(raw);
  }
}

void VskwBook_PrintVoskel(VskwBookWork *w) {
  VskwBook_PrintLabels(w, 0, 2);
  // creatureIndex comes from TurnCastPage and is never negative, so only the upper end is checked;
  // past it, record 0 is shown.
  const s32 *r = w->castRecords[w->creatureIndex < (s32)VSKW_BOOK_CAST ? w->creatureIndex : 0];
  const s16 *m = sVskwBookVoskelMessages;
  // Every text below goes through word slot 0. PrintMessage expands at once, so each word must be
  // loaded directly before its own message, and the pairs cannot be regrouped.
  WordSet_LoadSpeciesName(w->words, 0, (u32)r[VSKW_BOOK_CAST_SPECIES]);
  PrintMessage(w, 0, 1, 0, SLOT_MOVIES, m[0], 0, COLOUR_TEXT, FALSE, TRUE);
  // Added to the species name in window 1, hence `keep`. Any gender value other than 0 or 1 gets
  // no sign.
  if (r[VSKW_BOOK_CAST_GENDER] == 0) PrintMessage(w, 0, 1, 62, SLOT_MOVIES, m[1], 0, COLOUR_MALE, TRUE, FALSE);
  else if (r[VSKW_BOOK_CAST_GENDER] == 1) PrintMessage(w, 0, 1, 62, SLOT_MOVIES, m[2], 0, COLOUR_FEMALE, TRUE, FALSE);
  WordSetNumber(w->words, 0, r[VSKW_BOOK_CAST_LEVEL], 3, NUMBER_LEFT, TRUE);
  PrintMessage(w, 0, 2, 0, SLOT_MOVIES, m[3], 0, COLOUR_TEXT, FALSE, TRUE);
  loadItemNameToStrbuf(w->words, 0, (u32)r[VSKW_BOOK_CAST_ITEM]);
  PrintMessage(w, 0, 4, 0, SLOT_MOVIES, m[4], 0, COLOUR_TEXT, FALSE, TRUE);
  for (u32 i = 0; i < 4; i++) {
    const s32 move = r[VSKW_BOOK_CAST_MOVE1 + i];
    if (!move) {
      // An empty slot is filled with blank, so window 5 + i shows nothing for it.
      VskwBook_FillWindow(w, 0, 5 + i, 0);
      continue;
    }
    loadMoveNameToStrbuf(w->words, 0, (u32)move);
    PrintMessage(w, 0, 5 + i, 0, SLOT_MOVIES, m[6 + i], 0, COLOUR_TEXT, FALSE, TRUE);
  }
  loadAbilityNameToStrbuf(w->words, 0, (u32)r[VSKW_BOOK_CAST_ABILITY]);
  PrintMessage(w, 0, 10, 0, SLOT_MOVIES, m[5], 0, COLOUR_TEXT, FALSE, TRUE);
}

// Step 320 of RunList calls this once the row has stopped blinking. The movie's title goes into
// word slot 0 for the question text; the window is window 0 of the page set.
void VskwBook_PrintQuestion(VskwBookWork *w) {
  LoadSysMsgBox(4, 1, 9, 0, Heap(w));
  if (PrintWindow *p = Window(w, 0, 0)) {
    BmpWin_DrawFrame(p->window, 0, 1, 9);
    // The box is filled with colour 15 by hand and the text printed with `keep`, as PrintText's
    // own clearing would fill it with 0.
    QJL_BitmapFill(BmpWin_GetBitmap(p->window), 15);
    p->pending = TRUE;
  }
  const s32 movie = VskwBook_GetMovie(w, w->listPosition);
  if (movie >= 0) loadZuridovuLineToStrbuf(w->words, 0, (u32)movie);
  if (QJL_StrBuf *raw = LoadMessage(w, SLOT_MOVIES, sVskwBookMenuMessages[0])) {
    QJL_StrBuf *text = Expand(w, raw, QUESTION_CHARS);
    VskwBook_PrintText(w, 0, 0, 0, 0, text, 0, COLOUR_QUESTION, TRUE);
    QJL_StrBufFree(text);
    QJL_StrBufFree(raw);
  }
}

// Blanks the whole of layer 4, frame and text together. The window itself stays for the next
// question.
void VskwBook_ClearQuestion(VskwBookWork *) {
  QJL_BGSysClearScr(4);
  QJL_BGSysLoadScr(4);
}

// The order of the items is the order RunList tests: 0 takes the movie, 1 opens the cast, and the
// third, marked as the back item, returns to the list.
void VskwBook_CreateMenu(VskwBookWork *w) {
  if (!w->menuRes) return;
  AppTaskMenuItem items[3] = {};
  QJL_StrBuf *texts[3] = {};
  for (u32 i = 0; i < 3; i++) {
    texts[i] = LoadMessage(w, SLOT_MOVIES, sVskwBookMenuMessages[1 + i]);
    // A missing message becomes an empty string, so each item has a text and the loop at the end
    // can free all three alike.
    if (!texts[i]) texts[i] = QJL_StrBufCreate(4, Heap(w));
    items[i] = {texts[i], (u16)COLOUR_MENU, i == 2 ? APPTASKMENU_BACK : APPTASKMENU_PLAIN};
  }
  AppTaskMenuInit init = {(u32)Heap(w), 3, items, 1, 32, 24, 13, 3};
  w->menu = AppTaskMenu_Create(&init, w->menuRes);
  for (QJL_StrBuf *t : texts) QJL_StrBufFree(t);
}

// Runs after the flush in UpdateText, so the background moves when the new page's texts are ready,
// and the flag makes it happen once per page.
void VskwBook_UpdateScroll(VskwBookWork *w) {
  if (!(w->flags & VSKW_BOOK_FLAG_SCROLL_WAITS) || !PrintQueue_IsEmpty(w->queue)) return;
  VskwBook_ScrollBG(w, w->page);
  w->flags &= ~VSKW_BOOK_FLAG_SCROLL_WAITS;
}

// Called every frame by Main. A window is sent out only when its bitmap has nothing left in the
// queue, so half-printed text does not appear; until then it stays pending and is tried again.
void VskwBook_UpdateText(VskwBookWork *w) {
  PrintQueue_Main(w->queue);
  for (u32 set = 0; set < 2; set++)
    for (u32 i = 0; i < VSKW_BOOK_WINDOWS; i++) {
      PrintWindow &p = w->windows[(set ? (u32)MAIN_BASE : 0u) + i];
      if (!p.window || !p.pending) continue;
      if (PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(p.window))) continue;
      BmpWin_FlushChar(p.window);
      p.pending = FALSE;
      // The characters go out after every print, but the map only the first time. Bit i stands for
      // window i of its set: main window 3 is 0x8 in printedMasks[1]. CreateWindows clears the
      // mask.
      if (!(w->printedMasks[set] & (1u << i))) {
        w->printedMasks[set] |= 1u << i;
        BmpWin_FlushMap(p.window);
        QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(p.window));
      }
    }
  VskwBook_UpdateScroll(w);
}

void VskwBook_LoadRoleNames(VskwBookWork *w) {
  const BOOL female = w->param && w->param->player && getTrainerGender(w->param->player) != 0;
  for (u32 movie = 0; movie < VSKW_BOOK_MOVIES; movie++) {
    // The buffer is made before the file is tried, so a movie whose script fails to load has an
    // empty name rather than none. FreeScreen frees them.
    w->roleNames[movie] = QJL_StrBufCreate(ROLE_CHARS, Heap(w));
    QJL_MsgData *script =
        QJL_MsgSysLoadData(MSG_LOAD_STREAMED, (ARCID)MSG_ARCHIVE, sVskwBookScriptBanks[movie][female ? 1 : 0], Heap(w));
    if (!script) continue;
    if (sVskwBookRoleNameMessage[0] >= 0)
      QJL_MsgDataLoadStrbuf(script, (u32)sVskwBookRoleNameMessage[0], w->roleNames[movie]);
    // One script is open at a time, which keeps the heap from holding every movie's script
    // together.
    QJL_MsgDataFree(script);
  }
}

// ---------------------------------------------------------------- the frame list

void VskwBookList_Print(void *work, u32 item, PrintWindow *window, s32, u32) {
  // Called by the frame list for one row; `item` is a list position, so it goes through GetMovie
  // to reach the movie number.
  auto *w = (VskwBookWork *)work;
  if (!window || !window->window) return;
  const s32 movie = VskwBook_GetMovie(w, (s32)item);
  QJL_StrBuf *text = movie >= 0 ? LoadMessage(w, SLOT_MOVIES, 42 + movie) : nullptr;
  if (!text) return;
  const s32 width = (s32)QJL_FontGetBlockWidth(text, w->fonts[0], 0);
  // Centred, then moved 3 to the right: a row 20 tiles wide is 160 pixels, and a title of 100
  // starts at 30 + 3 = 33.
  const s32 x = ((s32)BmpWin_GetSizeX(window->window) * 8 - width) / 2 + 3;
  // The list has its own queue; the work's queue is used as long as w->list is still null.
  PrintQueue_PrintColor(w->list ? FrameList_GetPrintQueue(w->list) : w->queue, BmpWin_GetBitmap(window->window), x, 4,
                        text, w->fonts[0], COLOUR_LIST);
  window->pending = TRUE;
  QJL_StrBufFree(text);
}

// Needs no action: a choice reaches RunList through the value FrameList_Main returns.
void VskwBookList_Select(void *, u32, u32) {}

void VskwBookList_Scroll(void *work, s8 dy) {
  auto *w = (VskwBookWork *)work;
  // Order matters: when a new row comes in, this sets the marks one step off, and the slide below
  // then carries them back by dy.
  VskwBook_UpdateNewMarks(w, FALSE);
  VskwBook_ScrollNewMarks(w, dy);
}

void VskwBook_FreeList(VskwBookWork *w) {
  if (w->list) FrameList_Free(w->list);
  w->list = nullptr;
}

// Builds the list from movieList and from the place SaveListPos kept. An earlier list is freed
// first, so it also serves as the rebuild. If the archive cannot be opened, the page runs on with
// no list, which its functions check for.
void VskwBook_CreateList(VskwBookWork *w) {
  VskwBook_FreeList(w);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(VSKW_BOOK_ARCHIVE, Heap(w));
  if (!arc) return;
  QJL_BGSysLoadArcVCGRStatic(arc, LIST_CHAR_MEMBER, 6, 0, 0, FALSE, Heap(w));
  QJL_G2DIOLoadArcVCLR(arc, 0, G2DIO_PLTT_SUB_BG, 0, 0, 32, Heap(w));
  // A copy, so the shared table stays unchanged while this run's values are filled in.
  FrameListSetup s = sVskwBookListSetup;
  s.callbacks = &sVskwBookListCallbacks;
  s.work = w;
  s.maxItems = (u16)(w->movieCount > 0 ? w->movieCount : 0);
  s.cursorStart = (u8)w->cursorRow;
  s.scrollStart = (u16)w->listScroll;
  // When all movies fit in the visible rows a shorter touch table is used.
  s.touchTable = w->movieCount <= (s32)VSKW_BOOK_LIST_ROWS ? sVskwBookShortListTouch : sVskwBookListTouch;
  w->list = FrameList_Create(&s, Heap(w));
  for (u32 f = 0; f < 4; f++) FrameList_LoadScreen(w->list, arc, LIST_FRAME_FIRST + f, FALSE, f);
  FrameList_LoadCursorPalette(w->list, arc, 0, 2, 2);
  QJL_ArcToolFree(arc);
  for (s32 i = 0; i < w->movieCount; i++)
    FrameList_AddItem(w->list, (w->movieList[i] >> 8) & 0x7F, 42 + (w->movieList[i] & 0xFF));
  w->flags &= ~VSKW_BOOK_FLAG_LIST_DRAWN;
  // Drawing may not finish in one call. If so the flag stays clear and step 0 of RunList goes on
  // drawing each frame.
  if (FrameList_Draw(w->list)) w->flags |= VSKW_BOOK_FLAG_LIST_DRAWN;
  const u16 backdrop = LIST_BACKDROP;
  // Overwrites the first sub background colour, so it has to follow the palette load above, which
  // writes that colour too.
  GXS_LoadBGPltt(&backdrop, 0, sizeof backdrop);
}

// Does nothing without an existing list, so it never creates the first one.
void VskwBook_RecreateList(VskwBookWork *w) {
  if (w->list) VskwBook_CreateList(w);
}

s32 VskwBook_UpdateList(VskwBookWork *w) { return w->list ? FrameList_Main(w->list) : FRAMELIST_NONE; }

// Gives the index of the rectangle pressed on that page, and a page outside 0 to 2 counts as no
// touch. On the list page index 0 is the return button.
s32 VskwBook_ReadTouch(VskwBookWork *, s32 page) {
  if (page < 0 || page > 2) return -1;
  return QJL_HIDGetTouchPressedRect(sVskwBookTouchRects[page]);
}

// ---------------------------------------------------------------- marks, arrows and the scroll bar

void VskwBook_UpdateNewMarks(VskwBookWork *w, BOOL reset) {
  // A reset forgets the last scroll, so the marks are worked out again even if the list has not
  // moved, and are put at rest.
  if (reset) w->lastMarkScroll = -1;
  const s32 scroll = w->list ? (s32)FrameList_GetScroll(w->list) : 0;
  if (scroll == w->lastMarkScroll) return;
  // When the list scrolls down the rows slide up, so the marks start 24 lower and ScrollNewMarks
  // brings them up; scrolling up starts them 24 higher.
  const s32 direction = reset ? 0 : scroll > w->lastMarkScroll ? 1 : -1;
  auto isNew = [w](s32 at) {
    return at >= 0 && at < w->movieCount && (w->movieList[at] & VSKW_BOOK_ENTRY_NEW) != 0;
  };
  s32 bits = 0;
  // Bits 0 to 6 are the seven rows in view, bit 7 the row just above and bit 8 the one just below,
  // which come into sight during a slide. At scroll 5 they stand for positions 5 to 11, 4 and 12.
  for (s32 i = 0; i < 7; i++)
    if (isNew(scroll + i)) bits |= 1 << i;
  if (scroll > 0 && isNew(scroll - 1)) bits |= 1 << 7;
  if (isNew(scroll + 7)) bits |= 1 << 8;
  w->newMarkBits = bits;
  for (u32 i = 0; i < MARKS; i++) {
    ClActor *a = Actor(w, VSKW_BOOK_LIST_MARKS, MARKS_FIRST + i);
    if (!a) continue;
    ClActor_SetVisible(a, (bits >> i) & 1);
    // The resting place of mark i is pair 25 + i of the position table, so mark 0 reads entries 50
    // and 51.
    ClActor_SetPos(a, Position(w, 2 * (MARK_POSITION + i)),
                   (s16)(Position(w, 2 * (MARK_POSITION + i) + 1) + direction * (s32)MARK_STEP));
  }
  w->lastMarkScroll = scroll;
}

// Moves all nine marks, hidden ones too, so they stay in line with each other. Over one row the dy
// values must add up to the 24 that UpdateNewMarks put in.
void VskwBook_ScrollNewMarks(VskwBookWork *w, s32 dy) {
  for (u32 i = 0; i < MARKS; i++)
    if (ClActor *a = Actor(w, VSKW_BOOK_LIST_MARKS, MARKS_FIRST + i))
      ClActor_SetPosAxis(a, 1, (s16)(ClActor_GetPosAxis(a, 1) - dy));
}

void VskwBook_PlaceArrows(VskwBookWork *w, u32 kind) {
  // Kind 0 gives the arrows' places on the list page and kind 1 those on the cast pages. The table
  // holds pair numbers, not coordinates.
  if (kind > 1) return;
  for (u32 side = 0; side < 2; side++)
    if (ClActor *a = Actor(w, VSKW_BOOK_LIST_BAR, 1 + side)) {
      const u32 p = (u32)sVskwBookArrowPositions[kind][side];
      ClActor_SetPos(a, Position(w, 2 * p), Position(w, 2 * p + 1));
    }
}

// An arrow that can still move gets sequence 4 or 5, one at its end 18 or 19: with ten movies at
// position 0, left plays 18 and right plays 5.
void VskwBook_SetArrows(VskwBookWork *w, s32 lowest, s32 highest, s32 position) {
  if (highest < 0) return;
  VskwBook_PlayAnim(w, VSKW_BOOK_LIST_BAR, 1, position > lowest ? 4 : 18);
  VskwBook_PlayAnim(w, VSKW_BOOK_LIST_BAR, 2, position < highest ? 5 : 19);
}

// A list that fits on the page has nothing to scroll, so the knob is hidden.
void VskwBook_ShowScrollBar(VskwBookWork *w) {
  VskwBook_SetActorVisible(w, VSKW_BOOK_LIST_MARKS, KNOB, w->movieCount > (s32)VSKW_BOOK_LIST_ROWS);
}

void VskwBook_UpdateScrollBar(VskwBookWork *w) {
  ClActor *k = Actor(w, VSKW_BOOK_LIST_MARKS, KNOB);
  // Fewer than eight movies means no scrolling, and the knob keeps its place.
  if (!k || !w->list || w->movieCount < 8) return;
  // The knob's own height is passed through the list, which answers with the height allowed; the
  // limits of 8 and 160 then keep it on its track.
  s32 y = (s32)FrameList_ClampBarPos(w->list, (u32)(s32)ClActor_GetPosAxis(k, 1));
  if (y < (s32)KNOB_TOP) y = KNOB_TOP;
  if (y > (s32)KNOB_BOTTOM) y = KNOB_BOTTOM;
  ClActor_SetPosAxis(k, 1, (s16)y);
}

// ---------------------------------------------------------------- sprites

void VskwBook_SetActorVisible(VskwBookWork *w, u32 list, u32 index, BOOL shown) {
  if (ClActor *a = Actor(w, list, index)) ClActor_SetVisible(a, shown);
}

// Starts the sequence from the beginning even if it is already playing, so repeated calls would
// hold an animation at its start.
void VskwBook_PlayAnim(VskwBookWork *w, u32 list, u32 index, u16 sequence) {
  ClActor *a = Actor(w, list, index);
  if (!a) return;
  ClActor_SetSequence(a, sequence);
  ClActor_StartAnim(a);
}

// Past a list's end nothing animates; an unknown list is taken as busy.
BOOL VskwBook_IsActorAnimating(VskwBookWork *w, u32 list, u32 index) {
  if (list >= VSKW_BOOK_LISTS) return TRUE;
  ClActor *a = Actor(w, list, index);
  // A missing actor counts as finished, so the page steps that wait for a bar animation still go
  // on.
  return a && ClActor_IsAnimActive(a);
}

void VskwBook_SetTextActorVisible(VskwBookWork *w, BOOL shown) {
  for (BmpOamActor *s : w->textSprites)
    if (s) BmpOam_ActorSetDrawEnable(s, shown);
}

// Begins at the icons: the touch bar's actors are left alone, as every page uses them. Callers
// hide first and then show what their page needs.
void VskwBook_HideActors(VskwBookWork *w, BOOL keepTextSprites) {
  for (u32 list = VSKW_BOOK_LIST_ICONS; list < VSKW_BOOK_LISTS; list++)
    for (u32 i = 0; i < kListSize[list]; i++) VskwBook_SetActorVisible(w, list, i, FALSE);
  if (!keepTextSprites) VskwBook_SetTextActorVisible(w, FALSE);
}

static void LoadRes(VskwBookWork *w, u32 slot, s32 id, u8 kind) {
  // A failed load gives a negative id and leaves the slot's kind at RES_NONE, so Has reports it
  // absent and nothing is built on it or freed.
  if (slot >= VSKW_BOOK_RESOURCES || id < 0) return;
  w->resources[slot] = (u32)id;
  w->resourceKinds[slot] = kind;
}

// Checks the kind as well as the slot, so a table entry that names a slot of another kind is
// refused.
static BOOL Has(const VskwBookWork *w, u32 slot, u8 kind) {
  return slot < VSKW_BOOK_RESOURCES && w->resourceKinds[slot] == kind;
}

// Resource slots: 0 to 2 touch bar, 3 to 11 creature icons, 12 to 19 type icons, 20 to 22 co-star,
// 26 font palette; the marks take theirs from a table. The sub screen's sprite palettes are shared
// out as 0 to 2 icons, 4 to 7 bar, 8 to 10 types, 11 co-star and 12 font.
void VskwBook_InitActors(VskwBookWork *w) {
  const HeapID heap = Heap(w);
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle((ARCID)getUIVarcIdx(), heap)) {
    LoadRes(w, 0, ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_SUB, 4 * 32, 0, 4, heap),
            RES_PLTT);
    LoadRes(w, 1, ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_SUB, heap), RES_CHARS);
    LoadRes(w, 2,
            ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(2), AppMenuCommon_GetTouchBarAnimFile(2), heap),
            RES_CELLS);
    LoadRes(w, 12, ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTypeIconPaletteFile(), CLACT_VRAM_SUB, 8 * 32, 0, 3, heap),
            RES_PLTT);
    // Six separate copies of the same picture: each icon needs characters of its own, so that
    // SetTypeIcon can replace one without changing the others.
    for (u32 i = 0; i < 6; i++)
      LoadRes(w, 13 + i, ClActSys_LoadChars(ui, AppMenuCommon_GetTypeIconCharFile(0), FALSE, CLACT_VRAM_SUB, heap),
              RES_CHARS);
    LoadRes(w, 19,
            ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTypeIconCellFile(1), AppMenuCommon_GetTypeIconAnimFile(1), heap),
            RES_CELLS);
    QJL_ArcToolFree(ui);
  }
  if (QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle((ARCID)ICON_ARCHIVE, heap)) {
    LoadRes(w, 3, ClActSys_LoadPlttRange(icons, VoskIcon_GetPaletteFile(), CLACT_VRAM_SUB, 0, 0, 3, heap), RES_PLTT);
    // Slots 4 to 9 serve the six icons of the cast page and slot 10 the single icon of a
    // creature's page. The pictures loaded here are only fillers until SetVoskIcon replaces them.
    for (u32 i = 0; i < 7; i++)
      LoadRes(w, 4 + i, ClActSys_LoadChars(icons, VoskParty_GetIconIndex(0, 0, 0, 0), FALSE, CLACT_VRAM_SUB, heap),
              RES_CHARS);
    LoadRes(w, 11, ClActSys_LoadCellAnims(icons, VoskIcon_GetCellFile_Sub(), VoskIcon_GetCellFile_Sub() + 1, heap),
            RES_CELLS);
    QJL_ArcToolFree(icons);
  }
  if (QJL_ArcTool *tr = MakeTrGraArcHandle(heap)) {
    LoadRes(w, 20, TrGra_LoadClActPalette(tr, 1, CLACT_VRAM_SUB, 11 * 32, heap), RES_PLTT);
    LoadRes(w, 21, TrGra_LoadClActChars(tr, 1, CLACT_VRAM_SUB, heap), RES_CHARS);
    LoadRes(w, 22, TrGra_LoadClActCellAnims(1, heap), RES_CELLS);
    QJL_ArcToolFree(tr);
  }
  if (QJL_ArcTool *font = QJL_ArcSysCreateFileHandle((ARCID)FONT_ARCHIVE, heap)) {
    LoadRes(w, 26, ClActSys_LoadPlttRange(font, FONT_PALETTE_MEMBER, CLACT_VRAM_SUB, 12 * 32, 0, 1, heap), RES_PLTT);
    QJL_ArcToolFree(font);
  }
  if (QJL_ArcTool *book = QJL_ArcSysCreateFileHandle(VSKW_BOOK_ARCHIVE, heap)) {
    const VskwBookActorRes &r = sVskwBookMarkRes;
    // Tested before loading, not just inside LoadRes: a resource loaded for a slot that does not
    // exist would be held by nobody and never freed.
    if (r.plttSlot < VSKW_BOOK_RESOURCES)
      LoadRes(w, r.plttSlot,
              ClActSys_LoadPlttRange(book, r.plttMember, CLACT_VRAM_SUB, r.plttFirst * 32u, r.plttFirst, r.plttCount,
                                     heap),
              RES_PLTT);
    if (r.charSlot < VSKW_BOOK_RESOURCES)
      LoadRes(w, r.charSlot, ClActSys_LoadChars(book, r.charMember, FALSE, CLACT_VRAM_SUB, heap), RES_CHARS);
    if (r.cellSlot < VSKW_BOOK_RESOURCES)
      LoadRes(w, r.cellSlot, ClActSys_LoadCellAnims(book, r.cellMember, r.animMember, heap), RES_CELLS);
    QJL_ArcToolFree(book);
  }
  // Needs the resources above and the position table, which InitScreen reads earlier.
  VskwBook_CreateActors(w);
  QJL_NetSetIconScreen(1, heap);
  VskwBook_CreateTextActors(w);
  // Makes the sprite behind the page number translucent; the sub screen's blend set at the end of
  // InitScreen decides how strongly it shows.
  if (ClActor *a = Actor(w, VSKW_BOOK_LIST_MARKS, 0)) ClActor_SetObjMode(a, GX_OAM_MODE_XLU);
}

void VskwBook_CreateActors(VskwBookWork *w) {
  struct ListDef {
    const VskwBookActorEntry *entries;
    u32 entryCount;
    const VskwBookActorGroup *group;
  };
  // In the order of the list numbers, which kListFirst and kListSize follow as well. Each table
  // has one row more than its list has actors, for example 4 rows for 3, which leaves room for an
  // END row.
  const ListDef lists[VSKW_BOOK_LISTS] = {{sVskwBookBarActors, 4, &sVskwBookBarGroup},
                                          {sVskwBookVoskIconActors, 8, &sVskwBookVoskIconGroup},
                                          {sVskwBookTypeIconActors, 7, &sVskwBookTypeIconGroup},
                                          {sVskwBookTrainerActors, 2, &sVskwBookTrainerGroup},
                                          {sVskwBookMarkActors, 12, &sVskwBookMarkGroup}};
  ClActUnit *unit = VskwBookGraphic_GetClActUnit(w->graphic);
  for (u32 l = 0; l < VSKW_BOOK_LISTS && unit; l++) {
    const ListDef &d = lists[l];
    const VskwBookActorGroup &g = *d.group;
    // Without the shared palette or cells no actor of the list can be made; its places stay null
    // and Actor reports them missing.
    if (!Has(w, g.plttSlot, RES_PLTT) || !Has(w, g.cellSlot, RES_CELLS)) continue;
    for (u32 i = 0; i < kListSize[l] && i < g.count && i < d.entryCount; i++) {
      const VskwBookActorEntry &e = d.entries[i];
      if (e.sequence == END) break;
      // Leaves a gap rather than closing up, so the later actors keep the index other functions
      // use for them.
      if (!Has(w, e.charSlot, RES_CHARS)) continue;
      ClActorSetup setup{};
      setup.x = Position(w, 2u * e.position);
      setup.y = Position(w, 2u * e.position + 1u);
      setup.sequence = e.sequence;
      setup.priority = e.priority;
      setup.bgPriority = e.bgPriority;
      ClActor *a = ClActor_Create(unit, (u16)w->resources[e.charSlot], (u16)w->resources[g.plttSlot],
                                  (u16)w->resources[g.cellSlot], &setup, 1, Heap(w));
      if (!a) continue;
      ClActor_SetAutoAnim(a, (e.flags & 1) ? TRUE : FALSE);
      if (e.flags & 2) ClActor_SetFlip(a, 1, TRUE);
      if (e.flags & 4) ClActor_SetFlip(a, 0, TRUE);
      ClActor_SetVisible(a, e.shown == 1 ? TRUE : FALSE);
      // The index in the flat array is the list's first place plus i: mark actor 2 lands at 17 + 2
      // = 19.
      w->actors[kListFirst[l] + i] = a;
    }
  }
}

// Makes the sprites whose pictures are printed text, used for the page number. Without the font
// palette in slot 26 none are made, and PrintTextActor then finds no bitmap and returns.
void VskwBook_CreateTextActors(VskwBookWork *w) {
  if (!Has(w, 26, RES_PLTT)) return;
  w->bmpOam = BmpOam_Init(Heap(w), VskwBookGraphic_GetClActUnit(w->graphic));
  for (u32 i = 0; i < VSKW_BOOK_TEXT_SPRITES; i++) {
    const VskwBookTextActor &t = sVskwBookTextActors[i];
    // An END or zero size ends the table early; the remaining sprites and bitmaps stay null.
    if (t.width == END || !t.width || !t.height) break;
    w->textBitmaps[i] = QJL_BitmapCreate(t.width, t.height, 32, Heap(w));
    BmpOamActorDesc d{};
    d.bitmap = w->textBitmaps[i];
    d.x = Position(w, 2u * t.position);
    d.y = Position(w, 2u * t.position + 1u);
    d.paletteRes = w->resources[26];
    d.paletteOffset = t.paletteOffset;
    d.softPriority = t.priority;
    d.bgPriority = t.bgPriority;
    d.surface = 1;
    d.screen = 1;
    w->textSprites[i] = BmpOam_ActorAdd(w->bmpOam, &d);
    if (w->textSprites[i]) BmpOam_ActorSetDrawEnable(w->textSprites[i], t.shown == 1);
  }
}

// Goes from user to used: sprites before the bitmaps they show and before the sprite system, then
// the actors before the palettes, characters and cells they were made from.
void VskwBook_FreeActors(VskwBookWork *w) {
  for (u32 i = 0; i < VSKW_BOOK_TEXT_SPRITES; i++) {
    if (w->textSprites[i]) BmpOam_ActorDel(w->textSprites[i]);
    if (w->textBitmaps[i]) QJL_BitmapFree(w->textBitmaps[i]);
    w->textSprites[i] = nullptr;
    w->textBitmaps[i] = nullptr;
  }
  if (w->bmpOam) BmpOam_Exit(w->bmpOam);
  w->bmpOam = nullptr;
  for (ClActor *&a : w->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  for (u32 i = 0; i < VSKW_BOOK_RESOURCES; i++) {
    // The kind recorded by LoadRes picks the matching free call; it is then reset, so a second
    // call frees nothing.
    switch (w->resourceKinds[i]) {
      case RES_PLTT: ClActSys_FreePltt(w->resources[i]); break;
      case RES_CHARS: ClActSys_FreeChars(w->resources[i]); break;
      case RES_CELLS: ClActSys_FreeCellAnims(w->resources[i]); break;
      default: break;
    }
    w->resourceKinds[i] = RES_NONE;
  }
}

static void ReplaceChars(u32 slot, ARCID arc, u32 member, HeapID heap) {
  G2dCharacterData *cd = nullptr;
  void *file = QJL_G2DIOReadOBJVCGR(arc, member, FALSE, &cd, heap);
  if (!file) return;
  // Puts new characters in an existing resource, so the actor keeps its resource id and nothing
  // has to be rebuilt. The file is released straight after.
  if (cd) ClActSys_ReplaceCharData(slot, cd);
  QJL_HeapFree(file);
}

// Slots 0 to 5 are the cast page's icons and 6 the creature page's, held in resources 4 to 10.
// Icons share a few palettes, so the palette number is set along with the picture.
void VskwBook_SetVoskIcon(VskwBookWork *w, u32 slot, u32 species, u32 gender) {
  if (slot > 6 || !Has(w, 4 + slot, RES_CHARS)) return;
  ReplaceChars(w->resources[4 + slot], (ARCID)ICON_ARCHIVE, VoskParty_GetIconIndex(species, 0, gender, 0), Heap(w));
  if (ClActor *a = Actor(w, VSKW_BOOK_LIST_ICONS, slot))
    ClActor_SetPalette(a, VoskIcon_GetPalette(species, 0, gender, 0), 0);
}

// Slots 0 and 1 are the creature's types and 2 to 5 those of its four moves, held in resources 13
// to 18.
void VskwBook_SetTypeIcon(VskwBookWork *w, u32 slot, u32 type) {
  if (slot > 5 || !Has(w, 13 + slot, RES_CHARS)) return;
  ReplaceChars(w->resources[13 + slot], (ARCID)getUIVarcIdx(), AppMenuCommon_GetTypeIconCharFile(type), Heap(w));
  if (ClActor *a = Actor(w, VSKW_BOOK_LIST_TYPES, slot))
    ClActor_SetPalette(a, AppMenuCommon_GetTypeIconPaletteIndex(type), 0);
}

void VskwBook_SetTrainer(VskwBookWork *w, u32 type) {
  // Characters and palette are replaced together, so both must be present; changing one alone
  // would show the picture in the wrong colours.
  if (!Has(w, 21, RES_CHARS) || !Has(w, 20, RES_PLTT)) return;
  if (QJL_ArcTool *tr = MakeTrGraArcHandle(Heap(w))) {
    TrGra_ReplaceClActCharsAndPalette(tr, type, w->resources[21], w->resources[20], Heap(w));
    QJL_ArcToolFree(tr);
  }
}

void VskwBook_PrintTextActor(VskwBookWork *w, u32 sprite, const QJL_StrBuf *text, s32 dx, s32 dy) {
  if (sprite >= VSKW_BOOK_TEXT_SPRITES || !w->textBitmaps[sprite] || !text) return;
  QJL_Bitmap *b = w->textBitmaps[sprite];
  QJL_BitmapFill(b, 0);
  PrintQueue_PrintColor(w->queue, b, dx, dy, text, w->fonts[1], COLOUR_LABEL_OTHER);
  // Prints at once instead of over the coming frames, because the bitmap is sent to the sprite
  // just below. The limit of 64 rounds keeps a queue that does not finish from hanging the
  // program.
  for (u32 i = 0; i < 64 && PrintQueue_IsBitmapPending(w->queue, b); i++) PrintQueue_Main(w->queue);
  if (BmpOamActor *s = w->textSprites[sprite]) {
    BmpOam_ActorBmpTrans(s);
    const VskwBookTextActor &t = sVskwBookTextActors[sprite];
    BmpOam_ActorSetPos(s, Position(w, 2u * t.position), Position(w, 2u * t.position + 1u));
    BmpOam_ActorSetDrawEnable(s, TRUE);
  }
}

// Shown from 1 and counting the co-star's page: with three creatures the first page reads 1 of 4.
// Sprite 0 is the page, 1 the separator and 2 the total.
void VskwBook_PrintPageNumber(VskwBookWork *w) {
  QJL_StrBuf *n = QJL_StrBufCreate(8, Heap(w));
  QJL_WordSetFormatNumber(n, w->castPage + 1, 2, NUMBER_LEFT, TRUE);
  VskwBook_PrintTextActor(w, 0, n, 0, 0);
  // The string can be reused here because PrintTextActor has already run the queue for the first
  // number.
  QJL_WordSetFormatNumber(n, w->castSize + 1, 2, NUMBER_LEFT, TRUE);
  VskwBook_PrintTextActor(w, 2, n, 0, 0);
  QJL_StrBufFree(n);
  if (QJL_StrBuf *sep = LoadMessage(w, SLOT_MOVIES, sVskwBookVoskelMessages[10])) {
    VskwBook_PrintTextActor(w, 1, sep, 0, 0);
    QJL_StrBufFree(sep);
  }
}

void VskwBook_ShowCast(VskwBookWork *w) {
  // Places past the cast's size are hidden and keep their old picture, so stale icons do not show.
  for (u32 i = 0; i < 6; i++) {
    const BOOL on = (s32)i < w->castSize;
    if (on) VskwBook_SetVoskIcon(w, i, (u32)w->castRecords[i][0], (u32)w->castRecords[i][1]);
    VskwBook_SetActorVisible(w, VSKW_BOOK_LIST_ICONS, i, on);
  }
  // The picture is changed before the sprite is shown, so the last co-star does not flash up.
  VskwBook_SetTrainer(w, (u32)w->trainerType);
  VskwBook_SetActorVisible(w, VSKW_BOOK_LIST_TRAINER, 0, TRUE);
  VskwBook_PrintPageNumber(w);
  // EnterCast has just hidden the whole marks list, so the sprite that goes with the page number
  // must be turned on again.
  VskwBook_SetActorVisible(w, VSKW_BOOK_LIST_MARKS, 0, TRUE);
}

void VskwBook_ShowVoskel(VskwBookWork *w) {
  const s32 *r = w->castRecords[w->creatureIndex < (s32)VSKW_BOOK_CAST ? w->creatureIndex : 0];
  VskwBook_SetVoskIcon(w, 6, (u32)r[VSKW_BOOK_CAST_SPECIES], (u32)r[VSKW_BOOK_CAST_GENDER]);
  VskwBook_SetActorVisible(w, VSKW_BOOK_LIST_ICONS, 6, TRUE);
  VskwBook_SetTypeIcon(w, 0, (u32)r[VSKW_BOOK_CAST_TYPE1]);
  VskwBook_SetActorVisible(w, VSKW_BOOK_LIST_TYPES, 0, TRUE);
  // A creature with one type carries it in both fields, so the second icon is shown only when they
  // differ.
  const BOOL second = r[VSKW_BOOK_CAST_TYPE2] != r[VSKW_BOOK_CAST_TYPE1];
  if (second) VskwBook_SetTypeIcon(w, 1, (u32)r[VSKW_BOOK_CAST_TYPE2]);
  VskwBook_SetActorVisible(w, VSKW_BOOK_LIST_TYPES, 1, second);
  for (u32 m = 0; m < 4; m++) {
    const BOOL has = r[VSKW_BOOK_CAST_MOVE1 + m] != 0;
    // The move's type was stored by ReadCast, which leaves it at 0 for an empty slot; testing the
    // move keeps that 0 from being taken for a real type.
    if (has) VskwBook_SetTypeIcon(w, 2 + m, (u32)r[VSKW_BOOK_CAST_MOVE_TYPE1 + m]);
    VskwBook_SetActorVisible(w, VSKW_BOOK_LIST_TYPES, 2 + m, has);
  }
  VskwBook_PrintPageNumber(w);
  VskwBook_SetActorVisible(w, VSKW_BOOK_LIST_MARKS, 0, TRUE);
}

// ---------------------------------------------------------------- set-up and tear-down

void VskwBook_InitScreen(VskwBookWork *w) {
  // The order below carries dependencies: positions before any actor, messages before any text,
  // ListMovies before the cast, the texts and the list, and InitActors before the arrows are
  // placed.
  w->sequenceStep = 0;
  w->pageStep = 0;
  w->pageSubStep = 0;
  w->page = 0;
  w->nextPage = 0;
  w->lastMarkScroll = -1;
  w->blend[0] = 3;
  w->blend[1] = 15;
  u32 length = 0;
  w->positions = (s16 *)QJL_ArcSysReadHeapNewLZGetLen(VSKW_BOOK_ARCHIVE, POSITION_MEMBER, FALSE, Heap(w), &length);
  // The file is a row of 16-bit values, so half its byte length is their number; Position checks
  // against it.
  w->positionCount = w->positions ? length / 2 : 0;
  // The order is that of the SLOT_ numbers, and the 0 stands in the slot that is skipped.
  const u32 files[4] = {MSG_MOVIES, 0, MSG_CAST, MSG_NAMES};
  for (u32 i = 0; i < 4; i++)
    if (i != SLOT_SCRATCH) w->messages[i] = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, (ARCID)MSG_ARCHIVE, files[i], Heap(w));
  VskwBook_LoadRoleNames(w);
  VskwBook_ListMovies(w);
  // Reads the first movie's cast at start-up, so castSize and castRecords hold real data before
  // the cast pages are opened.
  VskwBook_LoadCast(w, VskwBook_GetMovie(w, 0));
  VskwBook_LoadGraphics(w);
  VskwBook_LoadTouchBarBG(w, 5, 8);
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, FONT_PALETTE_MEMBER, G2DIO_PLTT_SUB_BG, 0, 10 * 32, 32, Heap(w));
  QJL_G2DIOLoadVCLR(VSKW_BOOK_ARCHIVE, MARK_PALETTE_MEMBER, G2DIO_PLTT_SUB_BG, 0, 13 * 32, 32, Heap(w));
  VskwBook_CreateWindows(w, MAIN_SET, 0);
  VskwBook_CreateWindows(w, 0, 0);
  VskwBook_PrintLabels(w, MAIN_SET, 0);
  VskwBook_PrintMovie(w, FALSE);
  VskwBook_InitActors(w);
  VskwBook_LoadSeriesPalettes(w);
  // Without movies there is no first entry to take a series from.
  if (w->movieCount > 0) VskwBook_TransferSeriesPalette(w, (w->movieList[0] >> 8) & 0x7F);
  VskwBook_CreateList(w);
  VskwBook_PlaceArrows(w, 0);
  VskwBook_SetArrows(w, 0, w->movieCount - 1, w->listPosition);
  VskwBook_ScrollBG(w, 0);
  VskwBook_ShowMovie(w, FALSE);
  G2S_SetBlendAlpha(0, PLANES_ALL, 8, 3);
  // Blends the poster's layer over those behind it. The hardware counts the weights in sixteenths:
  // 3 for the poster and 15 for what lies below, with sums over the maximum held there.
  G2_SetBlendAlpha(PLANE_BG2, PLANE_BG1 | PLANE_BG3 | PLANE_OBJ | 0x20, w->blend[0], w->blend[1]);
}

// Undoes InitScreen. Pointers are cleared as they are freed. Exit calls this with the print queue
// empty and before the graphic system goes, since windows and sprites depend on both.
void VskwBook_FreeScreen(VskwBookWork *w) {
  for (u32 g = 0; g < 4; g++)
    for (u32 k = 0; k < 2; k++) {
      if (w->seriesPalettes[g][k]) QJL_HeapFree(w->seriesPalettes[g][k]);
      // seriesData pointed into the block just freed, so it is cleared with it and not freed
      // itself.
      w->seriesPalettes[g][k] = w->seriesData[g][k] = nullptr;
    }
  VskwBook_FreeCast(w);
  for (QJL_StrBuf *&r : w->roleNames)
    if (r) QJL_StrBufFree(r), r = nullptr;
  if (w->positions) QJL_HeapFree(w->positions);
  w->positions = nullptr;
  w->positionCount = 0;
  VskwBook_FreeWindows(w, 0);
  VskwBook_FreeWindows(w, MAIN_SET);
  for (QJL_MsgData *&m : w->messages)
    if (m) QJL_MsgDataFree(m), m = nullptr;
  VskwBook_FreeList(w);
  VskwBook_FreeActors(w);
  // Turns blending off on both screens, so the settings do not carry over to whatever is shown
  // next.
  G2_BlendNone();
  G2S_BlendNone();
}

}  // namespace QZ_NS
