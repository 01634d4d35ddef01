// The shortcut menu over the field: the list of the save's registered
// shortcuts on upper-screen layer 1, its slide in and out, choosing, the
// sort mode that moves an entry with its markers, and the list position kept
// between openings.
#include "m2/shortcut_menu.h"

#include <cstdio>
#include <cstring>

#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/save_control.h"
#include "m2/shortcut.h"
#include "m2/snd.h"
#include "m2/tcb.h"

namespace QZ_NS {

// Builds the menu in one call, then runs it as a small state machine stepped by ShortcutMenu_Main.
// State 0 rests off screen, 1 starts the slide, 2 waits for it, 3 reads input, 4 and 5 slide out
// again. Main first pumps the print queue and goes no further while text is pending, then applies
// the redraw and marker flags, then steps the state. Create must come first and Delete last,
// because the list position goes back through the caller's pointer whenever the list is freed.
QZ_MACHDATA u16 sActorX[SHORTCUT_MARKERS];
QZ_ASSET(QZ_GAME_CODE, "shortcut_menu_sActorX", sActorX, "u16")
QZ_MACHDATA QJL_BGSysHeader sBgSetup;
QZ_ASSET(QZ_GAME_CODE, "shortcut_menu_sBgSetup", sBgSetup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA ShortcutListHeaderRom sListHeader;
QZ_ASSET(QZ_GAME_CODE, "shortcut_menu_sListHeader", sListHeader, "u32*3,u16*2,u8*6,u16,u32,u16*2,u32*3,s32,u32*12")

namespace {

// The palette offsets are bytes, 32 to a palette: 320 / 32 gives PALETTE_FRAME 10, and 352 / 32
// gives PALETTE_LIST 11, whose 64 bytes also cover PALETTE_HIGHLIGHT 12. INPUT_NONE and
// INPUT_CANCEL share one u32 with the item numbers, so no item may have those values.
enum : u32 {
  LAYER = SHORTCUT_LAYER,
  BG_PLTT_FILE = 0,
  BG_PLTT_OFFSET = 352,
  BG_PLTT_SIZE = 64,
  OBJ_PLTT_FILE = 4,
  OBJ_PLTT_OFFSET = 64,
  OBJ_CHARS_FILE = 3,
  OBJ_CELLS_FILE = 2,
  OBJ_ANIMS_FILE = 1,
  FRAME_PLTT_FILE = 6,
  FRAME_PLTT_OFFSET = 320,
  FRAME_CHARS_FILE = 5,
  FRAME_SCREEN_FILE = 7,
  PALETTE_FRAME = 10,
  PALETTE_LIST = 11,
  PALETTE_HIGHLIGHT = 12,
  MARKER_Y = 96,
  MESSAGE_FILE = 365,
  MESSAGE_ARCHIVE = 2,
  FONT_ARCHIVE = 23,
  QUEUE_SIZE = 4096,
  WINDOW_X = 1,
  WINDOW_Y = 12,
  WINDOW_W = 30,
  WINDOW_H = 12,
  SLIDE_PRIORITY = 0,
  SE_MOVE = 1352,
  SE_DECIDE = 1356,
  SE_CANCEL = 1361,
  KEY_B_ = 0x2,
  KEY_SELECT_ = 0x4,
  KEY_UP_ = 0x40,
  KEY_DOWN_ = 0x80,
  KEY_X_ = 0x400,
  KEY_Y_ = 0x800,
  INPUT_NONE = (u32)-1,
  INPUT_CANCEL = (u32)-2,
};

u32 EntryCount(const ShortcutMenu *m) { return ShortcutSave_GetShortcutCount(m->save); }

// The kept position is two s16 in a byte buffer, scroll then cursor, copied with memcpy so the
// buffer needs no alignment. A negative value reads as 0.
void GetPosition(const ShortcutMenu *m, u16 *scroll, u16 *cursor) {
  s16 p[2];
  std::memcpy(p, m->position, sizeof p);
  *scroll = (u16)(p[0] < 0 ? 0 : p[0]);
  *cursor = (u16)(p[1] < 0 ? 0 : p[1]);
}

void PutPosition(ShortcutMenu *m, u16 scroll, u16 cursor) {
  const s16 p[2] = {(s16)scroll, (s16)cursor};
  std::memcpy(m->position, p, sizeof p);
}

// Only sets a flag, because the row's text may still be printing; Main repaints the highlight once
// the queue is empty. The call marked `first` is ignored.
void OnListCursor(BmpMenuList *list, s32, u8 first) {
  if (first) return;
  ShortcutMenu *m = (ShortcutMenu *)BmpMenuList_GetWork(list);
  if (m) m->redraw = 1;
}

// Reads the entries afresh from the save, so a changed order shows only after the list is built
// again. The position passed in may lie outside the list and is corrected here.
void CreateList(ShortcutMenu *m, u16 scroll, u16 cursor) {
  const u32 n = EntryCount(m);
  const HeapID heap = (HeapID)m->listHeap;
  m->options = ListMenuCore_CreateOptionList(n, heap);
  for (u32 i = 0; i < n; i++) {
    const u32 item = ShortcutSave_GetRegistItem(m->save, i);
    // The item number serves both as the message to print and as the option's value, so what the
    // list returns on a choice is the item itself.
    ListMenuCore_AppendMsgOption(m->options, m->msg, item, (s32)item, heap);
  }
  // Pulls an index past the end back to the last entry, cursor first: with 3 entries, scroll 0 and
  // cursor 5 become 0 and 2. It must run before the clamp, which redistributes the index without
  // bounding it. The test of n keeps an empty list from looping without end.
  while (n && scroll + cursor >= n) {
    if (cursor > 0) cursor--;
    else scroll--;
  }
  ShortcutMenu_ClampListPos(n, &scroll, &cursor);
  BmpMenuListHeader h{};
  h.options = m->options;
  h.onCursorMove = OnListCursor;
  h.onPrintRow = nullptr;
  h.count = (u16)n;
  // Unpack fills only the layout fields, so the row count is copied separately.
  h.shownRows = sListHeader.shownRows;
  ShortcutListHeaderRom_Unpack(sListHeader, &h);
  h.work = m;
  h.printWindow = &m->printWindow;
  h.printQueue = m->listQueue;
  h.font = m->font;
  m->list = BmpMenuList_Create(&h, scroll, cursor, heap);
}

// Stores the list's last position in the caller's buffer before the list goes. Clearing both
// pointers makes a second call harmless; without a list the stored position stays as it is.
void FreeList(ShortcutMenu *m) {
  if (m->list) {
    u16 scroll = 0, cursor = 0;
    BmpMenuList_Free(m->list, &scroll, &cursor);
    PutPosition(m, scroll, cursor);
  }
  if (m->options) ListMenuCore_FreeOptionList(m->options);
  m->list = nullptr;
  m->options = nullptr;
}

// The new position comes from the arguments, not from the buffer, which FreeList has just filled
// with the old one.
void Rebuild(ShortcutMenu *m, u16 scroll, u16 cursor) {
  FreeList(m);
  CreateList(m, scroll, cursor);
}

u16 CursorIndex(const ShortcutMenu *m) {
  u16 i = 0;
  if (m->list) BmpMenuList_GetCursorIndex(m->list, &i);
  return i;
}

void ShowMarkers(ShortcutMenu *m, BOOL on) {
  for (ClActor *a : m->markers)
    if (a) ClActor_SetVisible(a, on);
}

// Only the vertical axis changes; each marker keeps the X it was created with.
void MoveMarkers(ShortcutMenu *m) {
  if (!m->list) return;
  u8 y = BmpMenuList_GetCursorY(m->list);
  // With afterLast set the markers stand one line height below the last shown row, a place the
  // list's own cursor can't reach.
  if (m->afterLast) {
    const u32 rows = (u32)BmpMenuList_GetParam(m->list, 3);
    y = (u8)(BmpMenuList_GetRowY(m->list, (u16)(rows ? rows - 1 : 0)) + BmpMenuList_GetParam(m->list, 9));
  }
  // Rounds down to a whole 8-pixel tile and adds the window's top, 12 tiles or 96 pixels: y 37
  // gives 32 + 96 = 128.
  for (ClActor *a : m->markers)
    if (a) ClActor_SetPosAxis(a, 1, (s16)((y & ~7) + MARKER_Y));
}

// Paints the whole window in the list palette first, which wipes the old highlight, then lays the
// highlight over one row. While choosing that is the cursor's row; while sorting it is the entry
// picked up, wherever the list has scrolled.
void RedrawHighlight(ShortcutMenu *m) {
  QJL_BGSysSetScrPaletteNo(LAYER, WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H, PALETTE_LIST);
  if (m->list) {
    u8 y;
    if (m->mode == SHORTCUT_CHOOSE) {
      y = BmpMenuList_GetCursorY(m->list);
    } else {
      u16 scroll = 0, cursor = 0;
      BmpMenuList_GetPos(m->list, &scroll, &cursor);
      // The picked entry's index less the present scroll gives its row: saved 2 + 3 with scroll 4
      // is row 1. With scroll 6 it is -1, off the window, and 0xFF then means no highlight.
      const s32 row = (s32)m->savedScroll + m->savedCursor - scroll;
      y = row >= 0 && row < (s32)BmpMenuList_GetParam(m->list, 3) ? BmpMenuList_GetRowY(m->list, (u16)row) : 0xFF;
    }
    const u32 lineHeight = (u32)BmpMenuList_GetParam(m->list, 9);
    // Pixels become tiles, the height rounded up: y 32 with line height 16 starts at tile row 12 +
    // 4 = 16 and covers (16 + 7) / 8 = 2 rows.
    if (y != 0xFF && lineHeight)
      QJL_BGSysSetScrPaletteNo(LAYER, WINDOW_X, (u8)(WINDOW_Y + y / 8), WINDOW_W, (u8)((lineHeight + 7) / 8),
                               PALETTE_HIGHLIGHT);
  }
  QJL_BGSysSetScrPaletteNo(LAYER, 0, WINDOW_Y - 1, 32, 1, PALETTE_FRAME);
  QJL_BGSysQueueScrLoad(LAYER);
  MoveMarkers(m);
}

// The mode is stored first because RedrawHighlight reads it. Entering the sort records the picked
// entry's place and leaves showing the markers to Main, after any printing.
void SetMode(ShortcutMenu *m, u32 mode) {
  m->mode = mode;
  if (mode == SHORTCUT_CHOOSE) {
    m->afterLast = 0;
    ShowMarkers(m, FALSE);
    RedrawHighlight(m);
  } else if (m->list) {
    BmpMenuList_GetPos(m->list, &m->savedScroll, &m->savedCursor);
    m->showMarkers = 1;
  }
}

BOOL Printing(const ShortcutMenu *m) { return m->printWindow.pending || !PrintQueue_IsEmpty(m->listQueue); }

// Handles wrapping at the ends first, then lets the list take the keys, and tries X, Y and Select
// only if the list gave nothing. A choice or cancel goes back to Main only in choose mode; in sort
// mode it acts here and the answer is INPUT_NONE.
u32 ReadInput(ShortcutMenu *m) {
  GCTX_HIDSetUsingTouch(FALSE);
  const u32 n = EntryCount(m);
  const u32 p = CursorIndex(m);
  const u32 rep = GCTX_HIDGetTypedKeys(), trg = GCTX_HIDGetPressedKeys();
  const u32 rows = m->list ? (u32)BmpMenuList_GetParam(m->list, 3) : 0;
  u32 input = INPUT_NONE;
  bool handled = false;
  if (rep & KEY_UP_) {
    if (p == 0) {
      // Up on the first entry jumps to the last page: 9 entries with 5 rows give scroll 4 and
      // cursor 4, which is index 8; 3 entries give scroll 0 and cursor 2.
      Rebuild(m, (u16)(n > rows ? n - rows : 0), (u16)(rows ? (n < rows ? n : rows) - 1 : 0));
      if (m->mode == SHORTCUT_SORT) m->afterLast = 1;
      QJL_SndSEPlay(SE_MOVE);
      handled = true;
    } else if (m->afterLast && m->mode == SHORTCUT_SORT) {
      // Up from the place after the last entry moves only the markers; the cursor is already on
      // the last entry. Setting `handled` keeps the list from using the same key again.
      m->afterLast = 0;
      MoveMarkers(m);
      QJL_SndSEPlay(SE_MOVE);
      handled = true;
    }
  } else if (rep & KEY_DOWN_) {
    if (p + 1 == n) {
      // While sorting, the first Down on the last entry puts the markers after it, and the next
      // one clears the flag and wraps to the top. While choosing, the wrap comes at once.
      if (m->mode == SHORTCUT_SORT) m->afterLast ^= 1;
      if (!m->afterLast) Rebuild(m, 0, 0);
      MoveMarkers(m);
      QJL_SndSEPlay(SE_MOVE);
      handled = true;
    } else {
      m->afterLast = 0;
    }
  }
  if (!handled && m->list) input = (u32)BmpMenuList_Update(m->list);
  if (!handled && input == INPUT_NONE) {
    if (trg & KEY_X_) {
      input = INPUT_CANCEL;
      QJL_SndSEPlay(SE_CANCEL);
    } else if ((trg & KEY_Y_) || ((trg & KEY_SELECT_) && m->mode == SHORTCUT_SORT)) {
      input = (u32)BmpMenuList_GetOptionValue(m->list, CursorIndex(m));
      QJL_SndSEPlay(SE_DECIDE);
    } else if ((trg & KEY_SELECT_) && m->mode == SHORTCUT_CHOOSE && n > 1) {
      QJL_SndSEPlay(SE_DECIDE);
      SetMode(m, SHORTCUT_SORT);
      return INPUT_NONE;
    }
  }
  if (m->mode == SHORTCUT_CHOOSE) {
    m->lastInput = (s32)input;
    return input;
  }
  if (input == INPUT_CANCEL) {
    SetMode(m, SHORTCUT_CHOOSE);
  } else if (input != INPUT_NONE) {
    u16 scroll = 0, cursor = 0;
    BmpMenuList_GetPos(m->list, &scroll, &cursor);
    // The item is looked up by the place saved when the sort began, since the cursor now marks the
    // destination. The value in `input` serves only to say that a key was pressed.
    const u32 picked = ShortcutSave_GetRegistItem(m->save, (u32)m->savedScroll + m->savedCursor);
    const u32 at = scroll + cursor;
    const u32 moved = ShortcutSave_MoveItemToIndex(m->save, picked, m->afterLast ? 255u : at);
    // If the move answers one less than the cursor's index, say 3 for 4, the cursor steps up to
    // rest on that index.
    if (moved + 1 == at && cursor > 0) cursor--;
    // The rebuild comes before the mode change, whose highlight is placed from the new list's
    // cursor.
    Rebuild(m, scroll, cursor);
    SetMode(m, SHORTCUT_CHOOSE);
  }
  return INPUT_NONE;
}

// Moves the layer one step per V-blank: -192, -144, -96, -48, then 0. It doesn't remove itself but
// keeps setting 0 until Main sees slideInDone and removes it.
void SlideInTCB(QJL_TCB *, void *work) {
  ShortcutMenu *m = (ShortcutMenu *)work;
  if (m->slide < 4) {
    QJL_BGSysMoveBG(LAYER, 3, (s32)m->slide * 48 - 192);
    m->slide++;
    return;
  }
  QJL_BGSysMoveBG(LAYER, 3, 0);
  m->slideInDone = 1;
}

} // namespace

// The list's place: the cursor rests on row 3 of five while the list
// scrolls, and on row 4 only at the last entry.
void ShortcutMenu_ClampListPos(u32 count, u16 *scroll, u16 *cursor) {
  const u32 i = (u32)*scroll + *cursor;
  // The index scroll + cursor is preserved and only split anew. With 8 entries, index 2 gives 0
  // and 2, index 5 gives 2 and 3, and index 7 gives 3 and 4.
  if (count <= SHORTCUT_ROWS || i <= 3) {
    *scroll = 0;
    *cursor = (u16)i;
  } else if (i + 1 == count) {
    *scroll = (u16)(i - 4);
    *cursor = 4;
  } else {
    *scroll = (u16)(i - 3);
    *cursor = 3;
  }
}

// `position` is kept, not copied, and must stay valid until Delete. The option list, the list and
// the font come from listHeap, the rest from workHeap. With openMode 1 the menu stands open at
// once in state 3; otherwise it waits off screen for ShortcutMenu_Start.
ShortcutMenu *ShortcutMenu_Create(GameData *gameData, u32 openMode, u8 *position, u32 listHeap, u32 workHeap) {
  ShortcutMenu *m = (ShortcutMenu *)QJL_HeapAlloc((HeapID)workHeap, sizeof(ShortcutMenu), TRUE);
  m->resultKind = SHORTCUT_RESULT_NONE;
  m->chosen = SHORTCUT_NONE_CHOSEN;
  m->position = position;
  m->listHeap = (s16)listHeap;
  m->workHeap = (u16)workHeap;
  m->lastInput = (s32)INPUT_NONE;
  m->save = SaveControl_GetShortcutSaveCore(GameData_GetSaveControl(gameData));
  const HeapID heap = (HeapID)workHeap;
  QJL_BGSysCreateBG(LAYER, &sBgSetup, BG_MODE_TEXT);
  QJL_BGSysClearScr(LAYER);
  QJL_BGSysFillChar(LAYER, 0, 1, 0);
  m->unit = ClActUnit_Create(8, 0, heap);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SHORTCUT_ARCHIVE, heap);
  if (arc) {
    QJL_G2DIOLoadArcVCLRDefault(arc, BG_PLTT_FILE, G2DIO_PLTT_MAIN_BG, BG_PLTT_OFFSET, BG_PLTT_SIZE, heap);
    m->pltt = (u16)ClActSys_LoadPlttRange(arc, OBJ_PLTT_FILE, CLACT_VRAM_MAIN, OBJ_PLTT_OFFSET, 0, 1, heap);
    m->chars = (u16)ClActSys_LoadChars(arc, OBJ_CHARS_FILE, FALSE, CLACT_VRAM_MAIN, heap);
    m->cells = (u16)ClActSys_LoadCellAnims(arc, OBJ_CELLS_FILE, OBJ_ANIMS_FILE, heap);
    QJL_G2DIOLoadArcVCLRDefault(arc, FRAME_PLTT_FILE, G2DIO_PLTT_MAIN_BG, FRAME_PLTT_OFFSET, 32, heap);
    QJL_BGSysLoadArcVCGRStatic(arc, FRAME_CHARS_FILE, LAYER, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, FRAME_SCREEN_FILE, LAYER, 0, 0, 0, FALSE, heap);
    QJL_ArcToolFree(arc);
  } else {
    // 0xFFFF marks a resource that isn't loaded: no markers are then created, and Delete skips the
    // release.
    m->pltt = m->chars = m->cells = 0xFFFF;
  }
  QJL_BGSysSetScrPaletteNo(LAYER, 0, WINDOW_Y - 1, 32, 1, PALETTE_FRAME);
  for (u32 i = 0; i < SHORTCUT_MARKERS; i++) {
    if (m->pltt == 0xFFFF || m->chars == 0xFFFF || m->cells == 0xFFFF) break;
    const ClActorSetup s = {(s16)sActorX[i], (s16)MARKER_Y, (u16)i, 0, 0};
    m->markers[i] = ClActor_Create(m->unit, m->chars, m->pltt, m->cells, &s, 0, heap);
    if (!m->markers[i]) continue;
    ClActor_SetVisible(m->markers[i], FALSE);
    ClActor_SetAutoAnim(m->markers[i], TRUE);
  }
  m->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MESSAGE_ARCHIVE, MESSAGE_FILE, heap);
  m->font = QJL_FontCreate(FONT_ARCHIVE, 0, FONT_STREAMED, FALSE, (HeapID)listHeap);
  // Both names point to one queue, so Delete frees it through `queue` alone.
  m->listQueue = m->queue = PrintQueue_Create(QUEUE_SIZE, heap);
  m->window = BmpWin_CreateDynamic(LAYER, WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H, PALETTE_LIST, 0);
  if (m->window) BmpWin_FlushMap(m->window);
  PrintWindow_Init(&m->printWindow, m->window);
  // Without a window or entries no list is made. Start then refuses to run, so the cancelled
  // result stays for the caller to read.
  if (!m->window) {
    std::fprintf(stderr, "qzport: shortcut menu: no room for the list's window on layer 1; the menu closes at once\n");
    m->resultKind = SHORTCUT_RESULT_CANCELLED;
  } else if (EntryCount(m) == 0) {
    // Save data without a registered shortcut: nothing to list, the menu
    // closes at once.
    std::fprintf(stderr, "qzport: shortcut save: no registered shortcut; the shortcut menu closes at once\n");
    m->resultKind = SHORTCUT_RESULT_CANCELLED;
  } else {
    u16 scroll, cursor;
    GetPosition(m, &scroll, &cursor);
    CreateList(m, scroll, cursor);
  }
  QJL_BGSysQueueScrLoad(LAYER);
  // The two weights, 12 and 4, add up to the hardware's full 16, so layer 1 covers what lies
  // behind it by three quarters.
  G2_SetBlendAlpha(PLANE_BG1, PLANE_BG0 | PLANE_OBJ, 12, 4);
  if (openMode == 1 && m->list) {
    QJL_BGSysMoveBG(LAYER, 3, 0);
    QJL_BGSysSetBGEnabled(LAYER, TRUE);
    m->state = 3;
  } else {
    QJL_BGSysMoveBG(LAYER, 3, -192);
    QJL_BGSysSetBGEnabled(LAYER, FALSE);
    m->state = 0;
  }
  RedrawHighlight(m);
  return m;
}

// Works only from state 0, where a finished slide out also ends, so one menu can be opened
// repeatedly. The old result is cleared here.
void ShortcutMenu_Start(ShortcutMenu *menu) {
  if (!menu || menu->state != 0 || !menu->list) return;
  menu->resultKind = SHORTCUT_RESULT_NONE;
  menu->chosen = SHORTCUT_NONE_CHOSEN;
  QJL_BGSysSetBGEnabled(LAYER, TRUE);
  menu->state = 1;
}

void ShortcutMenu_Main(ShortcutMenu *menu) {
  if (!menu) return;
  PrintQueue_Main(menu->queue);
  // The window's characters are sent only when the queue holds no more work for its bitmap, so no
  // half-printed text appears.
  if (menu->printWindow.pending && !PrintQueue_IsBitmapPending(menu->queue, BmpWin_GetBitmap(menu->window))) {
    BmpWin_FlushChar(menu->window);
    menu->printWindow.pending = FALSE;
  }
  if (Printing(menu)) return;
  if (menu->redraw) {
    menu->redraw = 0;
    RedrawHighlight(menu);
  }
  if (menu->showMarkers) {
    menu->showMarkers = 0;
    // The markers are placed before they are shown, so they don't appear at an old position.
    MoveMarkers(menu);
    ShowMarkers(menu, TRUE);
  }
  switch (menu->state) {
  case 1:
    QJL_SndSEPlay(SE_DECIDE);
    menu->slide = 0;
    // The counters are reset before the task is added, since it may run at the next V-blank.
    menu->slideInDone = 0;
    menu->slideTask = QJL_VBlankTCBAdd(SlideInTCB, menu, SLIDE_PRIORITY);
    menu->state = 2;
    break;
  case 2:
    if (!menu->slideInDone) break;
    QJL_TCBRemove(menu->slideTask);
    // Cleared so that Delete doesn't remove the task a second time.
    menu->slideTask = nullptr;
    menu->state = 3;
    break;
  // The result is written anew on each pass through this state, so a choice must be read before
  // the next one. Choosing doesn't close the menu; that takes ShortcutMenu_RequestClose.
  case 3: {
    const u32 input = ReadInput(menu);
    if (input == INPUT_CANCEL) {
      menu->resultKind = SHORTCUT_RESULT_CANCELLED;
    } else if (input == INPUT_NONE) {
      menu->resultKind = SHORTCUT_RESULT_NONE;
    } else {
      menu->resultKind = SHORTCUT_RESULT_CHOSEN;
      menu->chosen = input;
    }
    break;
  }
  case 4:
    ShowMarkers(menu, FALSE);
    menu->slide = 4;
    menu->state = 5;
    break;
  case 5:
    // The slide out runs here rather than in a V-blank task, with slide counting 4 to 0: offsets
    // 0, -48, -96, -144, -192.
    QJL_BGSysMoveBG(LAYER, 3, (s32)menu->slide * 48 - 192);
    if (menu->slide == 0) menu->state = 0;
    else menu->slide--;
    break;
  default: break;
  }
}

// A request in any state but 3, such as during the slide in, is dropped and must be made again.
void ShortcutMenu_RequestClose(ShortcutMenu *menu) {
  if (menu && menu->state == 3) menu->state = 4;
}

// TRUE during the two slides, states 2 and 5; it is FALSE in state 3, where keys are read.
BOOL ShortcutMenu_IsWaitingInput(ShortcutMenu *menu) { return menu && (menu->state == 2 || menu->state == 5); }

// A missing menu counts as cancelled and leaves *entry untouched.
u32 ShortcutMenu_GetResult(ShortcutMenu *menu, u32 *entry) {
  if (!menu) return SHORTCUT_RESULT_CANCELLED;
  if (entry) *entry = menu->chosen;
  return (u32)menu->resultKind;
}

// Does the printing part of Main without reading keys or stepping the state, and answers TRUE when
// nothing is left to print.
BOOL ShortcutMenu_RunPrint(ShortcutMenu *menu) {
  if (!menu) return TRUE;
  PrintQueue_Main(menu->queue);
  if (menu->printWindow.pending && !PrintQueue_IsBitmapPending(menu->queue, BmpWin_GetBitmap(menu->window))) {
    BmpWin_FlushChar(menu->window);
    menu->printWindow.pending = FALSE;
  }
  return !Printing(menu);
}

void ShortcutMenu_Delete(ShortcutMenu *menu) {
  if (!menu) return;
  G2_SetBlendAlpha(0, 0, 0, 0);
  QJL_BGSysSetBGEnabled(LAYER, FALSE);
  // The task holds a pointer to the menu, so it must be gone before the menu's memory is freed.
  if (menu->slideTask) QJL_TCBRemove(menu->slideTask);
  FreeList(menu);
  if (menu->window) BmpWin_Free(menu->window);
  for (ClActor *a : menu->markers)
    if (a) ClActor_Delete(a);
  if (menu->queue) {
    PrintQueue_Clear(menu->queue);
    PrintQueue_Free(menu->queue);
  }
  if (menu->font) QJL_FontFree(menu->font);
  if (menu->msg) QJL_MsgDataFree(menu->msg);
  if (menu->pltt != 0xFFFF) ClActSys_FreePltt(menu->pltt);
  if (menu->chars != 0xFFFF) ClActSys_FreeChars(menu->chars);
  if (menu->cells != 0xFFFF) ClActSys_FreeCellAnims(menu->cells);
  if (menu->unit) ClActUnit_Delete(menu->unit);
  QJL_BGSysFreeFilledChar(LAYER, 1, 0);
  QJL_BGSysReleaseBG(LAYER);
  QJL_HeapFree(menu);
}

// Splits the packed layout; `count`, `shownRows` and the pointers are left to the caller. A
// topYText of 0x21 gives topY 1 and textColour 2.
void ShortcutListHeaderRom_Unpack(const ShortcutListHeaderRom &r, BmpMenuListHeader *h) {
  h->labelX = r.labelX;
  h->itemX = r.itemX;
  h->cursorX = r.cursorX;
  h->topY = r.topYText & 15;
  h->textColour = r.topYText >> 4;
  h->backColour = r.backShadow & 15;
  h->shadowColour = r.backShadow >> 4;
  // From the lowest bit the fields take 3, 4, 2, 6 and 1 bits, 16 in all. A value of 0x88 gives
  // charGap 0, lineGap 1 and pageKeys 1.
  h->charGap = r.bits & 7;
  h->lineGap = r.bits >> 3 & 15;
  h->pageKeys = r.bits >> 7 & 3;
  h->fontNo = r.bits >> 9 & 63;
  h->cursorHidden = r.bits >> 15 & 1;
  h->cursorWidth = r.cursorWidth;
  h->lineHeight = r.lineHeight;
  h->openWait = r.openWait;
}

} // namespace QZ_NS
