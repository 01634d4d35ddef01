// The shortcut menu: the list of registered shortcuts that slides in over
// the field on the upper screen, to choose one or to move one to another
// place in the list, and slides out again.
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameData;
struct BmpWin;
struct ClActUnit;
struct ClActor;
struct PrintQueue;
struct QJL_MsgData;
struct QJL_Font;
struct QJL_TCB;

enum : u32 {
  SHORTCUT_MARKERS = 3,
  SHORTCUT_ROWS = 5,
  SHORTCUT_CHOOSE = 0,
  SHORTCUT_SORT = 1,
  SHORTCUT_NONE_CHOSEN = 255,
  SHORTCUT_RESULT_NONE = 0,
  SHORTCUT_RESULT_CHOSEN = 1,
  SHORTCUT_RESULT_CANCELLED = 2,
  SHORTCUT_ARCHIVE = 129,
  SHORTCUT_LAYER = 1,
};

// The list-menu header as the ROM holds it, 32-bit: the numbers the menu's
// list takes; the pointers' places are left for the menu to fill.
struct ShortcutListHeaderRom {
  u32 options, onCursorMove, onPrintRow;
  u16 count, shownRows;
  u8 labelX, itemX, cursorX, topYText;  // top y in bits 0-3, text colour 4-7
  u8 backShadow, pad0;                   // back colour in bits 0-3, shadow 4-7
  u16 bits;                              // gap 0-2, line gap 3-6, page keys 7-8, font 9-14, no cursor 15
  u32 work;
  u16 cursorWidth, lineHeight;
  u32 printWindow, printQueue, font;
  s32 openWait;
  u32 rest[12];
};
static_assert(sizeof(ShortcutListHeaderRom) == 96, "the ROM's list header");

// Unpacks the ROM header's places, colours, gaps, font and timing into a list
// header; the options, count, rows, callbacks and pointers are left to the caller.
void ShortcutListHeaderRom_Unpack(const ShortcutListHeaderRom &r, BmpMenuListHeader *h);

struct ShortcutMenu {
  // The list.
  ListMenuCore *options;
  BmpMenuList *list;
  BmpWin *window;
  PrintQueue *listQueue;
  PrintWindow printWindow;
  s32 lastInput;
  u16 savedScroll, savedCursor;
  u8 *save;
  u32 mode;
  s16 listHeap;
  QJL_MsgData *msg;
  QJL_Font *font;
  u32 afterLast;
  s32 redraw;
  s32 showMarkers;
  // The actors and the state.
  ClActUnit *unit;
  u16 pltt, chars, cells;
  ClActor *markers[SHORTCUT_MARKERS];
  PrintQueue *queue;
  u16 state, slide;
  s32 resultKind;
  u32 chosen;
  u8 *position;  // two s16: scroll and cursor
  s32 slideInDone;
  QJL_TCB *slideTask;
  u16 workHeap;
};

ShortcutMenu *ShortcutMenu_Create(GameData *gameData, u32 openMode, u8 *position, u32 listHeap, u32 workHeap);
void ShortcutMenu_Start(ShortcutMenu *menu);
void ShortcutMenu_Main(ShortcutMenu *menu);
void ShortcutMenu_RequestClose(ShortcutMenu *menu);
BOOL ShortcutMenu_IsWaitingInput(ShortcutMenu *menu);
u32 ShortcutMenu_GetResult(ShortcutMenu *menu, u32 *entry);
BOOL ShortcutMenu_RunPrint(ShortcutMenu *menu);
void ShortcutMenu_Delete(ShortcutMenu *menu);
void ShortcutMenu_ClampListPos(u32 count, u16 *scroll, u16 *cursor);

} // namespace QZ_NS
