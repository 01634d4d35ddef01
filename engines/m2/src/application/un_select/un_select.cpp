// The visitors' tower's floor selection: the list of the 130 country floors
// on the lower screen beside a picture of the tower over both screens, with
// unmet countries painted out and listed unknown, marks where the player's
// recorded visitors come from, and a yes/no question before the lift goes.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_graphic.h"
#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/brightness.h"
#include "m2/cl_act.h"
#include "m2/fade.h"
#include "m2/field_save.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/touch_bar.h"
#include "m2/ui_scene.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

enum : u32 { UN_SELECT_ITEMS = 130, UN_SELECT_LIST_TOUCH = 11, UN_SELECT_BAR_ICONS = 3 };

// The position in this table is the list index: entry 0 is floor 131 and entry 129 is floor 2. The
// same number serves as the index into the met flags (less one), as the message number of the
// country's name and as the code handed back to the caller, so reordering it moves countries to
// other floors.
QZ_MACHDATA u32 sUnSelectCountries[UN_SELECT_ITEMS] = {};
QZ_ASSET(QZ_GAME_CODE, "un_select_sUnSelectCountries", sUnSelectCountries, "u32")
// The touch table, callbacks and work are set here.
QZ_MACHDATA FrameListSetup sUnSelectListSetup = {};
QZ_ASSET(QZ_GAME_CODE, "un_select_sUnSelectListSetup", sUnSelectListSetup, "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr")
QZ_MACHDATA FrameListTouch sUnSelectListTouch[UN_SELECT_LIST_TOUCH] = {};
QZ_ASSET(QZ_GAME_CODE, "un_select_sUnSelectListTouch", sUnSelectListTouch, "u8*4,s32")
QZ_MACHDATA TouchBarItem sUnSelectBarIcons[UN_SELECT_BAR_ICONS] = {};
QZ_ASSET(QZ_GAME_CODE, "un_select_sUnSelectBarIcons", sUnSelectBarIcons, "s32,s16*2,u16*8,s32*2")

namespace {

enum : u32 {
  OVERLAY = 139,
  HEAP = 122,
  HEAP_PARENT = 1,
  HEAP_SIZE = 0x30000,
  ARCHIVE = 190,
  MSG_ARC = 2,
  MSG_FILE = 436,
  MSG_TITLE = 233,
  MSG_ASK = 234,
  MSG_YES = 235,
  MSG_NO = 236,
  MSG_FLOOR = 237,
  MSG_UNKNOWN = 238,
  MSG_SAME_FLOOR = 239,
  MSG_LAST_FLOOR = 240,
  FONT_ARC = 23,
  FONT_PALETTE = 5,
  TEXT_CHARS = 1600,
  TOP_FLOOR = 131,
  // The highest scroll position that is asked for at the start. Items 127 to 129 are reached by
  // moving the cursor down from there, not by scrolling further.
  LAST_PAGE = 126,
  // Slot 0 is the window marker, 1 to 20 the visitors, 21 to 27 and 28 to 34 the two sets of
  // marks, and 35 the knob. RUDER_FLOOR_VISITORS must therefore not exceed 20, or the visitors
  // would run into the marks.
  ACTORS = 36,
  ACT_WINDOW = 0,
  ACT_VISITORS = 1,
  ACT_MARKS_LOWER = 21,
  ACT_MARKS_UPPER = 28,
  MARKS = 7,
  ACT_KNOB = 35,
  // Lies outside the list's 0 to 129, so comparing it with a valid index fails without a separate
  // test.
  NO_INDEX = 0xFFFF,
  LABEL_COLOUR = 0x39E0,
  MENU_COLOUR = 0x39E3,
  SE_DECIDE = 1356,
  ICON_RETURN = 1,
};

struct UnSelectMsg {
  HeapID heap;
  QJL_TCBExMgr *tasks;
  QJL_MsgData *msg;
  QJL_Font *font;
  PrintQueue *printQueue;
  QJL_WordSet *words;
  // Shared scratch: text takes the raw message and expanded the same message with its words filled
  // in. The title, the rows and the questions overwrite them in turn, so nothing in them may be
  // counted on after the next print.
  QJL_StrBuf *text, *expanded;
  // Null while no message is running, which UnSelectMsg_Wait and UnSelectMsg_EndStream rely on.
  PrintStream *stream;
  BmpWin *window, *title;
  // One buffer per row, filled by UnSelect_CreateList and freed by UnSelectMsg_Free. An entry
  // stays null if the message data did not load.
  QJL_StrBuf *names[UN_SELECT_ITEMS];
};

struct UnSelectWork {
  u16 heap;
  AppGraphic *graphic;
  TouchBar *touchBar;
  AppTaskMenuRes *menuRes;
  AppTaskMenu *menu;
  RuderEdazuFloorSelectWork *param;
  UIScene *scene;
  UnSelectMsg *msg;
  FrameList *list;
  // A list index, not a floor number. It is set when a row is decided and read by the question
  // scene and by UnSelect_SetResult.
  s32 chosen;
  u32 met[UN_SELECT_ITEMS];
  QJL_TCB *hblank;
  ClActor *actors[ACTORS];
  s32 chars, palette, cells;
  // List index of each recorded visitor's country, or NO_INDEX for an empty or unlisted one.
  u16 visitorIndex[RUDER_FLOOR_VISITORS];
  // Asks the next row print to take down the old marks first. UnSelect_ListRun sets it on a press
  // of L or R, and the first row printed afterwards clears it.
  u32 replaceMarks;
};

HeapID Heap(const UnSelectWork *w) { return (HeapID)w->heap; }
u32 FloorOf(u32 index) { return TOP_FLOOR - index; }

} // namespace

// ---------------------------------------------------------------- the message part

static UnSelectMsg *UnSelectMsg_Create(HeapID heap) {
  auto *m = (UnSelectMsg *)QJL_HeapAlloc(heap, sizeof(UnSelectMsg), TRUE);
  // The rest of this part, and UnSelectMsg_Free above all, tells what exists by testing pointers,
  // so the fields have to start as null.
  std::memset(m, 0, sizeof *m);
  m->heap = heap;
  // A palette of 16 colours takes 32 bytes, so the offset 14 * 32 puts this one in palette 14.
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 14 * 32, 32, heap);
  LoadSysMsgBox(0, 1, 15, 0, heap);
  m->words = QJL_WordSetSystemCreateDefault(heap);
  m->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, heap);
  m->printQueue = PrintQueue_CreateDefault(heap);
  m->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, heap);
  m->text = QJL_StrBufCreate(TEXT_CHARS, heap);
  m->expanded = QJL_StrBufCreate(TEXT_CHARS, heap);
  m->tasks = QJL_TCBExMgrCreate(heap, heap, 1, 0);
  m->window = BmpWin_CreateDynamic(0, 1, 19, 30, 4, 14, 0);
  m->title = BmpWin_CreateDynamic(4, 1, 1, 30, 2, 6, 0);
  if (m->title) {
    QJL_BitmapFill(BmpWin_GetBitmap(m->title), 15);
    if (m->msg) {
      QJL_MsgDataLoadStrbuf(m->msg, MSG_TITLE, m->text);
      QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(m->title), 4, 0, m->text, m->font,
                                     QJL_TextRndPackColour(1, 2, 15));
    }
    BmpWin_Transfer(m->title);
  }
  return m;
}

static void UnSelectMsg_EndStream(UnSelectMsg *m) {
  if (m->stream) PrintStream_Delete(m->stream);
  m->stream = nullptr;
}

static void UnSelectMsg_Free(UnSelectMsg *m) {
  if (!m) return;
  // The stream goes first because it was created on the window, the expanded text, the font and
  // the task manager that are released below.
  UnSelectMsg_EndStream(m);
  for (BmpWin *win : {m->window, m->title})
    if (win) BmpWin_Free(win);
  for (QJL_StrBuf *s : {m->text, m->expanded})
    if (s) QJL_StrBufFree(s);
  for (QJL_StrBuf *&s : m->names)
    if (s) QJL_StrBufFree(s), s = nullptr;
  if (m->msg) QJL_MsgDataFree(m->msg);
  if (m->printQueue) {
    PrintQueue_Clear(m->printQueue);
    PrintQueue_Free(m->printQueue);
  }
  if (m->font) QJL_FontFree(m->font);
  if (m->tasks) {
    QJL_TCBExMgrFreeTasks(m->tasks);
    QJL_TCBExMgrFree(m->tasks);
  }
  if (m->words) QJL_WordSetSystemFree(m->words);
  QJL_HeapFree(m);
}

// Called each frame from UnSelect_Main whichever scene is active, so queued text and the message
// tasks go on while a scene only waits.
static void UnSelectMsg_Update(UnSelectMsg *m) {
  PrintQueue_Main(m->printQueue);
  if (m->tasks) QJL_TCBExMgrUpdate(m->tasks);
}

// The words a message needs must be in the word set before this call, since they are merged into
// the text here. The message then runs over the following frames, and the caller polls
// UnSelectMsg_Wait.
static void UnSelectMsg_Print(UnSelectMsg *m, u32 number) {
  if (!m->window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(m->window), 15);
  QJL_TextRndUpdateColorIndexLUT(1, 2, 15);
  // The previous stream was given the same window and the same expanded buffer, so it has to end
  // before the buffer is rewritten.
  UnSelectMsg_EndStream(m);
  if (m->msg) QJL_MsgDataLoadStrbuf(m->msg, number, m->text);
  QJL_WordSetFormatStrbuf(m->words, m->expanded, m->text);
  m->stream = PrintStream_Create(m->window, 4, 0, m->expanded, m->font, TextSpeed_GetCurrentWait(), m->tasks, 0,
                                 m->heap, 15);
  BmpWin_DrawFrame(m->window, BMPWIN_FRAME_QUEUE, 1, 15);
  BmpWin_Transfer(m->window);
}

// True once the message is done.
static BOOL UnSelectMsg_Wait(UnSelectMsg *m) {
  // The finished stream is deleted in the call that returns TRUE. A further call finds no stream
  // and returns FALSE, so a caller has to move on at the first TRUE.
  if (!m->stream) return FALSE;
  switch (PrintStream_GetState(m->stream)) {
  case STREAM_PRINTING:
    // Holding a key or the pen hurries the text, while turning a page below takes a fresh press.
    // Holding A through a message thus does not run past its pauses.
    if ((GCTX_HIDGetHeldKeys() & (KEY_A | KEY_B)) || QJL_HIDIsTouchHeld()) PrintStream_SkipWait(m->stream, 0);
    return FALSE;
  case STREAM_WAITING: {
    const u32 pressed = GCTX_HIDGetPressedKeys();
    if (pressed == KEY_A || pressed == KEY_B || QJL_HIDIsTouchPressed()) {
      PrintStream_Continue(m->stream);
      QJL_SndSEPlay(SE_DECIDE);
    }
    return FALSE;
  }
  case STREAM_DONE: UnSelectMsg_EndStream(m); return TRUE;
  default: return FALSE;
  }
}

// ---------------------------------------------------------------- set-up

static s32 UnSelect_FindCountry(u32 code) {
  for (u32 i = 0; i < UN_SELECT_ITEMS; i++)
    if (sUnSelectCountries[i] == code) return (s32)i;
  // Callers turn this into NO_INDEX, so a code without a floor simply gets no marker.
  return -1;
}

// Each character of the tower's column holds four floors, the lowest in its
// bottom rows; a floor not met is painted over in colour 15.
static void UnSelect_PaintTower(const UnSelectWork *w, G2dCharacterData *chars, u32 first, u32 last) {
  if (!chars || !chars->pRawData) return;
  u8 *bytes = (u8 *)chars->pRawData;
  for (u32 i = first; i <= last; i++) {
    if (w->met[i]) continue;
    // Counts floors from the bottom of the tower, whereas the list counts from the top: index 129
    // (floor 2) gives 0 and index 0 (floor 131) gives 129.
    const u32 n = UN_SELECT_ITEMS - 1 - i;
    // A character is 8 rows of 4 bytes, two pixels to the byte, so a floor is 2 rows or 8 bytes.
    // The first character is skipped. Floor 2 has n = 0 and starts at 32 + 0 + 24 = 56, the bottom
    // two rows of character 1; floor 131 has n = 129 and starts at 32 + 1024 + 16 = 1072.
    const u32 at = 32 + 32 * (n / 4) + 4 * 2 * (3 - n % 4);
    // A strip beyond the data is skipped on its own, and the loop goes on because the floors
    // further down lie at lower offsets and may still fit.
    if (at + 8 > chars->szByte) {
      std::fprintf(stderr, "un_select: archive 190 member 0 is %u bytes; floor %u's strip lies past it\n",
                   (unsigned)chars->szByte, (unsigned)(n + 2));
      continue;
    }
    std::memset(bytes + at, 0xFF, 8);
  }
}

static void UnSelect_LoadBG(UnSelectWork *w) {
  const HeapID heap = Heap(w);
  QJL_G2DIOLoadVCLR(ARCHIVE, 1, G2DIO_PLTT_MAIN_BG, 0, 0, 224, heap);
  QJL_G2DIOLoadVCLR(ARCHIVE, 1, G2DIO_PLTT_SUB_BG, 0, 0, 224, heap);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARCHIVE, heap);
  if (!arc) return;
  QJL_BGSysLoadArcVCGRStatic(arc, 12, 4, 0, 512, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, 6, 7, 0, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, 13, 4, 0, 0, 0, FALSE, heap);
  G2dCharacterData *a = nullptr, *b = nullptr;
  // The tower's characters are read twice, into separate buffers, because each background gets its
  // own range of floors painted out: floors 131 to 82 in the copy for background 7, floors 81 to 2
  // in the copy for background 3.
  void *fileA = QJL_G2DIOReadBGVCGRArc(arc, 0, FALSE, &a, heap);
  QJL_G2DIOLoadVSCRSync(arc, 5, 3, 0, 0, 0, FALSE, heap);
  void *fileB = QJL_G2DIOReadBGVCGRArc(arc, 0, FALSE, &b, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 2, 2, 0, 0, FALSE, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 2, 6, 0, 0, FALSE, heap);
  QJL_ArcToolFree(arc);
  // Painting changes the loaded bytes, so it has to come before QJL_BGSysLoadChar. It also needs
  // the met flags, which UnSelect_Setup fills before calling here.
  UnSelect_PaintTower(w, fileA ? a : nullptr, 0, 49);
  UnSelect_PaintTower(w, fileB ? b : nullptr, 50, UN_SELECT_ITEMS - 1);
  if (fileA && a) QJL_BGSysLoadChar(7, a->pRawData, a->szByte, 0);
  if (fileB && b) QJL_BGSysLoadChar(3, b->pRawData, b->szByte, 0);
  if (fileA) QJL_HeapFree(fileA);
  if (fileB) QJL_HeapFree(fileB);
}

static void UnSelect_CreateTouchBar(UnSelectWork *w) {
  const TouchBarSetup s = {sUnSelectBarIcons, UN_SELECT_BAR_ICONS, UnSelectGraphic_GetClActUnit(w->graphic), 1, 13, 0,
                           0, FALSE};
  w->touchBar = TouchBar_Create(&s, Heap(w));
  if (!w->touchBar) return;
  TouchBar_SetBgPriority(w->touchBar, 1);
  TouchBar_SetIconSe(w->touchBar, 4, 0);
  TouchBar_SetIconSe(w->touchBar, 5, 0);
}

static void UnSelect_LoadObjRes(UnSelectWork *w) {
  // Set before the archive is opened, so a failed open leaves them negative. The zeros of the
  // cleared work would pass the >= 0 tests in UnSelect_NewActor and UnSelect_Exit as real handles.
  w->chars = w->palette = w->cells = -1;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARCHIVE, Heap(w));
  if (!arc) return;
  w->chars = ClActSys_LoadChars(arc, 10, FALSE, CLACT_VRAM_BOTH, Heap(w));
  w->palette = ClActSys_LoadPltt(arc, 11, CLACT_VRAM_BOTH, 3 * 32, Heap(w));
  w->cells = ClActSys_LoadCellAnims(arc, 9, 8, Heap(w));
  QJL_ArcToolFree(arc);
}

// The knob beside the bar, the window marker beside the tower at the top row.
static void UnSelect_PlaceKnobAndMarker(UnSelectWork *w) {
  // The list callbacks lead here too, and w->list stays null until FrameList_Create has returned.
  if (!w->list) return;
  s32 bar = (s32)FrameList_GetBarPos(w->list);
  bar = bar < 16 ? 16 : bar > 152 ? 152 : bar;
  if (ClActor *k = w->actors[ACT_KNOB]) ClActor_SetSurfacePosAxis(k, 1, (s16)bar, CLACT_VRAM_MAIN);
  // The selected index less the cursor's row is the item in the top row. Each floor is 2 pixels
  // high, as in the tower picture: with item 8 selected on row 2, top is 6 and the marker goes to
  // 92 + 12 = 104.
  const s32 top = (s32)FrameList_GetSelected(w->list) - FrameList_GetCursor(w->list);
  if (ClActor *m = w->actors[ACT_WINDOW]) ClActor_SetPosAxis(m, 1, (s16)(92 + 2 * top));
}

static void UnSelect_PrintItem(void *work, u32 index, PrintWindow *window, s32 y, u32 mainLayer) {
  auto *w = (UnSelectWork *)work;
  UnSelectMsg *m = w->msg;
  // Only the first row of a reprint hides the marks. Clearing the flag at once keeps the marks
  // that this row and the next ones set up.
  if (w->replaceMarks) {
    w->replaceMarks = 0;
    for (u32 i = ACT_MARKS_LOWER; i < ACT_MARKS_UPPER + MARKS; i++)
      if (w->actors[i]) ClActor_SetVisible(w->actors[i], FALSE);
  }
  if (!m || index >= UN_SELECT_ITEMS || !window) return;
  if (m->msg) QJL_MsgDataLoadStrbuf(m->msg, index == UN_SELECT_ITEMS - 1 ? MSG_LAST_FLOOR : MSG_FLOOR, m->text);
  WordSetNumber(m->words, 2, (s32)FloorOf(index), 3, NUMBER_LEFT, TRUE);
  QJL_WordSetFormatStrbuf(m->words, m->expanded, m->text);
  // The list uploads a row once its own queue has drawn it: a row printed
  // through another queue while linked would go up without its text.
  PrintQueue *queue = w->list ? FrameList_GetPrintQueue(w->list) : m->printQueue;
  PrintWindow_Print(window, queue, 0, 12, m->expanded, m->font, LABEL_COLOUR);
  // A name of two lines starts 8 pixels higher to make room for the second.
  if (QJL_StrBuf *name = m->names[index])
    PrintWindow_Print(window, queue, 30, QJL_FontGetLineCount(name) > 1 ? 4 : 12, name, m->font, LABEL_COLOUR);
  bool visitor = false;
  for (u16 v : w->visitorIndex) visitor = visitor || v == index;
  if (!visitor) return;
  // Both screens show a copy of the list, and each copy has its own seven marks.
  const u32 first = mainLayer ? ACT_MARKS_LOWER : ACT_MARKS_UPPER;
  const u16 surface = mainLayer ? CLACT_VRAM_MAIN : CLACT_VRAM_SUB;
  // Takes the first hidden mark and stops, so a row gets one mark however many visitors share its
  // country. If all seven are showing, the row goes without.
  for (u32 i = first; i < first + MARKS; i++) {
    ClActor *a = w->actors[i];
    if (!a || ClActor_IsVisible(a)) continue;
    ClActor_SetVisible(a, TRUE);
    ClActor_SetSurfacePosAxis(a, 1, (s16)(y + 20), surface);
    break;
  }
}

static void UnSelect_SelectItem(void *work, u32, u32) { UnSelect_PlaceKnobAndMarker((UnSelectWork *)work); }

static void UnSelect_ScrollList(void *work, s8 d) {
  auto *w = (UnSelectWork *)work;
  // The two sets of marks lie next to each other in the actor table, so one loop covers both.
  for (u32 i = ACT_MARKS_LOWER; i < ACT_MARKS_UPPER + MARKS; i++) {
    ClActor *a = w->actors[i];
    if (!a || !ClActor_IsVisible(a)) continue;
    const bool lower = i < ACT_MARKS_UPPER;
    const u16 surface = lower ? CLACT_VRAM_MAIN : CLACT_VRAM_SUB;
    const s32 y = ClActor_GetSurfacePosAxis(a, 1, surface) - d;
    ClActor_SetSurfacePosAxis(a, 1, (s16)y, surface);
    // A mark that has left its screen is hidden, which also returns it to the pool
    // UnSelect_PrintItem draws from. On the lower screen, a mark at -18 moved by d = 2 reaches -20
    // and is released.
    if (lower ? (y <= -20 || y >= 220) : (y <= -28 || y >= 212)) ClActor_SetVisible(a, FALSE);
  }
  UnSelect_PlaceKnobAndMarker(w);
}

QZ_MACHDATA FrameListCallbacks sUnSelectListCallbacks = {UnSelect_PrintItem, UnSelect_SelectItem, UnSelect_ScrollList};

static void UnSelect_CreateList(UnSelectWork *w) {
  // A local copy, so the start position and pointers set below don't alter the shared table.
  FrameListSetup s = sUnSelectListSetup;
  // Here mode is the floor the player is on, and anything below 2 counts as floor 2, the lowest in
  // the list. A value above 131 leaves the table's own start position in place.
  const u32 target = w->param->mode < 2 ? 2u : w->param->mode;
  if (target <= TOP_FLOOR) {
    const u32 i = TOP_FLOOR - target;
    // Floor 100 is index 31 and becomes the scroll position itself. Floor 2 is index 129, past the
    // last page, so the list starts at 126 with the cursor on row 3.
    if (i <= LAST_PAGE) {
      s.scrollStart = (u16)i;
    } else {
      s.scrollStart = LAST_PAGE;
      s.cursorStart = (u8)(i - LAST_PAGE);
    }
  }
  s.maxItems = UN_SELECT_ITEMS;
  s.touchTable = sUnSelectListTouch;
  s.callbacks = &sUnSelectListCallbacks;
  s.work = w;
  w->list = FrameList_Create(&s, Heap(w));
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARCHIVE, Heap(w))) {
    FrameList_LoadScreen(w->list, arc, 3, FALSE, 0);
    FrameList_LoadScreen(w->list, arc, 4, FALSE, 1);
    FrameList_LoadCursorPalette(w->list, arc, 1, 2, 3);
    QJL_ArcToolFree(arc);
  }
  UnSelectMsg *m = w->msg;
  // The names must be in place before FrameList_Draw, called from UnSelect_Init, prints the rows.
  // An unmet country gets the unknown text here, so its real name isn't loaded.
  for (u32 i = 0; i < UN_SELECT_ITEMS; i++) {
    FrameList_AddItem(w->list, w->met[i] ? 0 : 1, (s32)i);
    const u32 number = w->met[i] ? sUnSelectCountries[i] : (u32)MSG_UNKNOWN;
    m->names[i] = m->msg ? QJL_MsgDataLoadStrbufNew(m->msg, number) : nullptr;
  }
}

static ClActor *UnSelect_NewActor(UnSelectWork *w, s16 x, s16 y, u16 anim, u16 surface) {
  ClActUnit *unit = UnSelectGraphic_GetClActUnit(w->graphic);
  // Without the sprite unit or one of the three resources there is no actor, which is why users of
  // the table test for null.
  if (!unit || w->chars < 0 || w->palette < 0 || w->cells < 0) return nullptr;
  const ClActorSetup s = {x, y, anim, 0, 2};
  ClActor *a = ClActor_Create(unit, (u16)w->chars, (u16)w->palette, (u16)w->cells, &s, surface, Heap(w));
  if (a) ClActor_SetAutoAnim(a, TRUE);
  return a;
}

static void UnSelect_CreateActors(UnSelectWork *w) {
  w->actors[ACT_WINDOW] = UnSelect_NewActor(w, 8, 104, 2, CLACT_SURFACE_NONE);
  for (u32 k = 0; k < RUDER_FLOOR_VISITORS; k++)
    w->actors[ACT_VISITORS + k] = UnSelect_NewActor(w, 40, 0, 0, CLACT_SURFACE_NONE);
  // The marks start hidden because hidden means free to UnSelect_PrintItem.
  for (u32 i = 0; i < MARKS; i++) {
    if ((w->actors[ACT_MARKS_LOWER + i] = UnSelect_NewActor(w, 242, 0, 1, CLACT_VRAM_MAIN)))
      ClActor_SetVisible(w->actors[ACT_MARKS_LOWER + i], FALSE);
    if ((w->actors[ACT_MARKS_UPPER + i] = UnSelect_NewActor(w, 242, 0, 1, CLACT_VRAM_SUB))) {
      ClActor_SetVisible(w->actors[ACT_MARKS_UPPER + i], FALSE);
      // Semi-transparent sprites take part in the blending that UnSelect_HBlank changes down the
      // screen, so the upper marks fade along with the rows they belong to.
      ClActor_SetObjMode(w->actors[ACT_MARKS_UPPER + i], GX_OAM_MODE_XLU);
    }
  }
  w->actors[ACT_KNOB] = UnSelect_NewActor(w, 246, 152, 3, CLACT_VRAM_MAIN);
}

static void UnSelect_PlaceVisitors(UnSelectWork *w) {
  for (u32 k = 0; k < RUDER_FLOOR_VISITORS; k++) {
    ClActor *a = w->actors[ACT_VISITORS + k];
    if (!a) continue;
    // Actors start out showing, so an unused one has to be hidden. The others use the same 92 + 2
    // * index scale as the window marker, and visitors from one country land on the same spot.
    if (w->visitorIndex[k] == NO_INDEX)
      ClActor_SetVisible(a, FALSE);
    else
      ClActor_SetPosAxis(a, 1, (s16)(92 + 2 * w->visitorIndex[k]));
  }
}

// The list's copy fades in towards the bottom of the upper screen.
static void UnSelect_HBlank(QJL_TCB *, void *) {
  // Weights written while a line is being drawn would change it part way along.
  if (!GX_IsHBlank()) return;
  const s32 v = GX_GetVCount();
  u32 a = 6, b = 10;
  if (v >= 152) a = 11, b = 5;
  else if (v >= 112) a = 10, b = 6;
  else if (v >= 72) a = 9, b = 7;
  else if (v >= 32) a = 8, b = 8;
  G2S_ChangeBlendAlpha(a, b);
}

// ---------------------------------------------------------------- results and dimming

static void UnSelect_SetResult(UnSelectWork *w, BOOL decided) {
  // The caller reads its answer from these three fields, so a cancelled selection clears them all
  // rather than leaving old values. Index 0 yields floor 131, which still fits the u8.
  RuderEdazuFloorSelectWork *p = w->param;
  if (decided && w->chosen >= 0 && w->chosen < (s32)UN_SELECT_ITEMS) {
    p->value = (u8)FloorOf((u32)w->chosen);
    p->secondValue = (u16)sUnSelectCountries[w->chosen];
    p->decided = 1;
  } else {
    p->value = 0;
    p->secondValue = 0;
    p->decided = 0;
  }
}

static void UnSelect_StartDim(void) {
  BrightnessController_Reset(1);
  BrightnessController_StartTransition(8, -8, 0, 0x3C, 1);
}
// Starts at the -8 where UnSelect_StartDim ends and uses the same 0x3C, so exactly what was dimmed
// comes back.
static void UnSelect_StartUndim(void) { BrightnessController_StartTransition(8, 0, -8, 0x3C, 1); }
static BOOL UnSelect_DimDone(void) { return !QJL_FadeIsRunning() && BrightnessController_IsTransitionComplete(1); }

static void UnSelect_CreateYesNo(UnSelectWork *w) {
  UnSelectMsg *m = w->msg;
  AppTaskMenuItem items[2] = {{QJL_StrBufCreate(64, Heap(w)), MENU_COLOUR, 0}, {QJL_StrBufCreate(64, Heap(w)), MENU_COLOUR, 0}};
  if (m->msg) {
    QJL_MsgDataLoadStrbuf(m->msg, MSG_YES, items[0].label);
    QJL_MsgDataLoadStrbuf(m->msg, MSG_NO, items[1].label);
  }
  AppTaskMenuInit init{(u32)Heap(w), 2, items, TRUE, 32, 18, 13, 3};
  // Without menu resources the menu stays null, and UnSelect_ConfirmRun then goes back to the list
  // as if the answer were no.
  w->menu = w->menuRes ? AppTaskMenu_Create(&init, w->menuRes) : nullptr;
  for (AppTaskMenuItem &i : items) QJL_StrBufFree(i.label);
}

// Only starts the brightening; UnSelect_ConfirmEnd waits for it to finish.
static void UnSelect_CloseQuestion(UnSelectWork *w) {
  UnSelect_StartUndim();
  if (w->msg->window) BmpWin_ClearFrame(w->msg->window, BMPWIN_FRAME_QUEUE);
  if (w->menu) AppTaskMenu_Free(w->menu);
  w->menu = nullptr;
}

// ---------------------------------------------------------------- scenes

static BOOL UnSelect_ListBegin(UIScene *, void *) { return TRUE; }
static BOOL UnSelect_ListEnd(UIScene *, void *) { return TRUE; }

static BOOL UnSelect_ListRun(UIScene *scene, void *work) {
  auto *w = (UnSelectWork *)work;
  // Has to be set before FrameList_Main, which is what calls UnSelect_PrintItem and the other
  // callbacks.
  w->replaceMarks = (GCTX_HIDGetPressedKeys() & (KEY_L | KEY_R)) ? 1 : 0;
  const s32 r = FrameList_Main(w->list);
  if (r >= 0 && r <= 3) {
    const u32 index = FrameList_GetSelected(w->list);
    // Deciding on an unmet country does nothing, and the list stays open.
    if (index < UN_SELECT_ITEMS && w->met[index]) {
      w->chosen = (s32)index;
      FrameList_SetRowPalette(w->list, FrameList_GetCursor(w->list), 3);
      QJL_SndSEPlay(SE_DECIDE);
      // The player's own floor gets a notice instead of the question.
      UIScene_SetNext(scene, FloorOf(index) == w->param->mode ? 2 : 1);
      return TRUE;
    }
    return FALSE;
  }
  if (w->touchBar) {
    TouchBar_Main(w->touchBar);
    if (TouchBar_GetDecided(w->touchBar) == ICON_RETURN) {
      UnSelect_SetResult(w, FALSE);
      UIScene_SetNext(scene, UISCENE_END);
      return TRUE;
    }
  }
  return FALSE;
}

// Moves on one step at a time over several frames: dim the screen, print the question once the
// dimming is done, wait for the text to end, then open the menu. FALSE keeps the scene in this
// stage, and a step that is still waiting returns before the counter is raised.
static BOOL UnSelect_ConfirmBegin(UIScene *scene, void *work) {
  auto *w = (UnSelectWork *)work;
  switch (UIScene_GetCounter(scene)) {
  case 0: UnSelect_StartDim(); break;
  case 1:
    if (!UnSelect_DimDone()) return FALSE;
    // Word slot 0 must hold the country before UnSelectMsg_Print, which merges the words into the
    // text.
    loadCountryToStrbuf(w->msg->words, 0, sUnSelectCountries[w->chosen]);
    UnSelectMsg_Print(w->msg, MSG_ASK);
    break;
  case 2:
    if (!UnSelectMsg_Wait(w->msg)) return FALSE;
    break;
  default: UnSelect_CreateYesNo(w); return TRUE;
  }
  UIScene_IncCounter(scene);
  return FALSE;
}

static BOOL UnSelect_ConfirmRun(UIScene *scene, void *work) {
  auto *w = (UnSelectWork *)work;
  if (!w->menu) {
    UnSelect_CloseQuestion(w);
    UIScene_SetNext(scene, 0);
    return TRUE;
  }
  AppTaskMenu_Update(w->menu);
  // The decision is acted on only after the chosen entry has stopped flashing, so the menu isn't
  // freed in the middle of it.
  if (!AppTaskMenu_IsDecided(w->menu) || !AppTaskMenu_IsFlashFinished(w->menu)) return FALSE;
  const BOOL yes = AppTaskMenu_GetCursorPos(w->menu) == 0;
  // The result is written only on yes. On no the selection goes on, and the caller's fields stay
  // as they were.
  if (yes) UnSelect_SetResult(w, TRUE);
  UnSelect_CloseQuestion(w);
  UIScene_SetNext(scene, yes ? UISCENE_END : 0);
  return TRUE;
}

// Holds the scene until the brightness is back, so the list takes no input before then.
static BOOL UnSelect_ConfirmEnd(UIScene *, void *) { return UnSelect_DimDone(); }

static BOOL UnSelect_SameFloorBegin(UIScene *scene, void *work) {
  auto *w = (UnSelectWork *)work;
  if (UIScene_GetCounter(scene) == 0) {
    UnSelect_StartDim();
    UIScene_IncCounter(scene);
    return FALSE;
  }
  if (!UnSelect_DimDone()) return FALSE;
  UnSelectMsg_Print(w->msg, MSG_SAME_FLOOR);
  return TRUE;
}

static BOOL UnSelect_SameFloorRun(UIScene *scene, void *work) {
  if (!UnSelectMsg_Wait(((UnSelectWork *)work)->msg)) return FALSE;
  UIScene_SetNext(scene, 0);
  return TRUE;
}

// Unlike UnSelect_ConfirmEnd this doesn't wait for the brightening, which finishes while the list
// is already running.
static BOOL UnSelect_SameFloorEnd(UIScene *, void *work) {
  auto *w = (UnSelectWork *)work;
  UnSelect_StartUndim();
  if (w->msg->window) BmpWin_ClearFrame(w->msg->window, BMPWIN_FRAME_QUEUE);
  return TRUE;
}

// The positions are the numbers passed to UIScene_SetNext: 0 the list, 1 the question, 2 the
// notice for the player's own floor.
QZ_MACHDATA UISceneFuncs sUnSelectSteps[3] = {
    {UnSelect_ListBegin, nullptr, UnSelect_ListRun, nullptr, UnSelect_ListEnd},
    {UnSelect_ConfirmBegin, nullptr, UnSelect_ConfirmRun, nullptr, UnSelect_ConfirmEnd},
    {UnSelect_SameFloorBegin, nullptr, UnSelect_SameFloorRun, nullptr, UnSelect_SameFloorEnd},
};

// ---------------------------------------------------------------- the process

static UnSelectWork *UnSelect_Setup(QJL_Proc *proc, void *param) {
  QJL_OvlLoad(OVERLAY);
  // The work is allocated from this heap on the next line, so the heap must exist first.
  // UnSelect_Exit deletes it after the work has been released.
  QJL_HeapCreateChild(HEAP_PARENT, HEAP, HEAP_SIZE);
  auto *w = (UnSelectWork *)QJL_ProcInitSubsystem(proc, sizeof(UnSelectWork), HEAP);
  std::memset(w, 0, sizeof *w);
  w->heap = HEAP;
  w->param = (RuderEdazuFloorSelectWork *)param;
  for (u32 i = 0; i < UN_SELECT_ITEMS; i++) {
    const u32 code = sUnSelectCountries[i];
    // Country codes count from 1 and the flags from 0. A code of 0 or above RUDER_FLOOR_COUNTRIES
    // counts as not met, without reading outside the flags.
    w->met[i] = code >= 1 && code <= RUDER_FLOOR_COUNTRIES && w->param->metCountries[code - 1] ? 1 : 0;
  }
  for (u32 k = 0; k < RUDER_FLOOR_VISITORS; k++) {
    const u32 code = w->param->visitorCountries[k];
    // Code 0 stands for no visitor and is not looked up.
    const s32 i = code ? UnSelect_FindCountry(code) : -1;
    w->visitorIndex[k] = i < 0 ? (u16)NO_INDEX : (u16)i;
  }
  // Both screens are kept black while they are built, until UnSelect_Main starts the fade in.
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  w->graphic = UnSelectGraphic_Create(0, Heap(w));
  w->scene = UIScene_Create(Heap(w), sUnSelectSteps, 3, 0, w);
  UnSelect_LoadBG(w);
  // The menu resources take their font and print queue from the message part, and the list stores
  // its names there, so it has to come before both.
  w->msg = UnSelectMsg_Create(Heap(w));
  UnSelect_CreateTouchBar(w);
  w->menuRes = AppTaskMenuRes_Create(1, 11, w->msg->font, w->msg->printQueue, Heap(w));
  UnSelect_LoadObjRes(w);
  UnSelect_CreateList(w);
  // Needs the sprite resources loaded above. The two placing calls that follow then need the
  // actors, and the last one the list as well.
  UnSelect_CreateActors(w);
  UnSelect_PlaceVisitors(w);
  UnSelect_PlaceKnobAndMarker(w);
  G2S_SetBlendAlpha(PLANE_BG2, PLANE_BG3, 6, 10);
  w->hblank = QJL_HBlankTCBAdd(UnSelect_HBlank, w, 0);
  QJL_NetSetIconScreen(1, Heap(w));
  return w;
}

// The first call builds everything. Later calls repeat FrameList_Draw until it reports that the
// rows are finished, and only then does 1 end this stage.
int UnSelect_Init(QJL_Proc *proc, int *seq, void *param, void *work) {
  if (*seq == 0) {
    UnSelect_Setup(proc, param);
    *seq = 1;
    return 0;
  }
  auto *w = (UnSelectWork *)work;
  return !w->list || FrameList_Draw(w->list) ? 1 : 0;
}

int UnSelect_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (UnSelectWork *)work;
  if (!w) return 1;  // no set-up ran: nothing to show
  int finished = 0;
  switch (*seq) {
  case 0:
    QJL_FadeSet(3, 16, 0, 1);
    *seq = 1;
    break;
  case 1:
    if (!QJL_FadeIsRunning()) *seq = 2;
    break;
  default:
    // The scenes start only after the fade in, so no input is taken while the screen is still
    // dark.
    if (UIScene_Main(w->scene)) finished = 1;
    break;
  }
  // Also runs during the fade and in the frame that finishes, whatever the scenes return.
  UnSelectMsg_Update(w->msg);
  UnSelectGraphic_Update(w->graphic);
  return finished;
}

int UnSelect_Exit(QJL_Proc *proc, int *seq, void *, void *work) {
  auto *w = (UnSelectWork *)work;
  if (!w) return 1;
  // The fade out is spread over several calls, and everything stays alive until the screen is
  // dark.
  switch (*seq) {
  case 0:
    QJL_FadeSet(3, 0, 16, 1);
    *seq = 1;
    return 0;
  case 1:
    if (QJL_FadeIsRunning()) return 0;
    *seq = 2;
    return 0;
  default: break;
  }
  // The callback has to go before blending is switched off, or the next line would turn the
  // weights on the upper screen again.
  if (w->hblank) QJL_TCBRemove(w->hblank);
  w->hblank = nullptr;
  G2_BlendNone();
  G2S_BlendNone();
  if (w->list) FrameList_Free(w->list);
  w->list = nullptr;
  if (w->menu) AppTaskMenu_Free(w->menu);
  if (w->scene) UIScene_Free(w->scene);
  UnSelectMsg_Free(w->msg);
  w->msg = nullptr;
  // The actors go before the characters, palette and cells they were created from.
  for (ClActor *&a : w->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  if (w->chars >= 0) ClActSys_FreeChars((u32)w->chars);
  if (w->palette >= 0) ClActSys_FreePltt((u32)w->palette);
  if (w->cells >= 0) ClActSys_FreeCellAnims((u32)w->cells);
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes);
  if (w->touchBar) TouchBar_Free(w->touchBar);
  // Comes after the actors and the touch bar, which were both created on its sprite unit.
  UnSelectGraphic_Free(w->graphic);
  // From here on w is gone, so nothing below may read it. The order mirrors UnSelect_Setup: work,
  // then heap, then overlay.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(HEAP);
  QJL_OvlUnload(OVERLAY);
  return 1;
}

} // namespace QZ_NS
