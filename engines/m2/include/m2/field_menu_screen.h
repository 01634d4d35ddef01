// The field menu on the lower screen: up to six item buttons and a bottom
// slot, a pulsing cursor moved by keys or touch, the opening and closing
// scroll, and the result left for the lower screen's controller.
#pragma once
#include "base/qz_types.h"
#include "m2/bg_sys.h"
#include "m2/heap.h"

namespace QZ_NS {

struct Field;
struct FieldSubscreen;
struct GameData;
struct EventWork;
struct PlayerInfo;
struct MsgBGPrinter;
struct BmpWin;
struct ClActUnit;
struct ClActRenderer;
struct ClActor;
struct PrintQueue;
struct QJL_TCB;

enum : u32 {
  FIELD_MENU_SLOTS = 7,
  FIELD_MENU_GRID = 6,
  FIELD_MENU_BOTTOM_SLOT = 6,
  FIELD_MENU_BOTTOM_ROW = 3,
  FIELD_MENU_TYPES = 7,
  FIELD_MENU_ITEM_IDS = 16,
  FIELD_MENU_ICON_RECORDS = 11,
  FIELD_MENU_ITEM_END = 0,
  FIELD_MENU_ITEM_PLAYER = 4,
  FIELD_MENU_ITEM_SAVE = 5,
  FIELD_MENU_ITEM_EMPTY = 7,
  FIELD_MENU_ARCHIVE = 70,
  FIELD_MENU_SCROLL_FULL = 192,
  FIELD_MENU_SCROLL_STEP = 64,
};

// Sequence states.
enum : u32 {
  FIELD_MENU_SCROLL_IN = 0,
  FIELD_MENU_START = 1,
  FIELD_MENU_WAIT_WIPE = 2,
  FIELD_MENU_INPUT = 3,
  FIELD_MENU_CANCEL = 4,
  FIELD_MENU_CLOSE = 5,
  FIELD_MENU_WAIT_CURSOR = 6,
  FIELD_MENU_REPORT_CANCEL = 7,
  FIELD_MENU_REPORT_CHOSEN = 8,
  FIELD_MENU_SCROLL_OUT = 9,
  FIELD_MENU_FINISHED = 10,
};

struct FieldMenuSlot {
  u32 present;
  BmpWin *label;
  u32 item;
  u32 iconChars, iconCells;
  u8 cursorX, cursorY;
  ClActor *icon;
};

struct FieldMenu {
  u16 workHeap;
  u16 tempHeap;
  Field *field;
  FieldSubscreen *subscreen;
  u32 state;
  MsgBGPrinter *printer;
  EventWork *eventWork;
  PlayerInfo *playerInfo;
  u16 zoneId;
  u8 column, row;
  u8 type;
  u32 redraw;
  u32 cancelled;
  u32 keyMode;
  FieldMenuSlot slots[FIELD_MENU_SLOTS];
  FieldMenuSlot *current;
  s16 scroll;
  u32 scrollChanged;
  u32 cursorPltt, cursorChars, cursorCells;
  u32 barPltt, barChars, barCells;
  ClActUnit *unit;
  ClActRenderer *renderer;
  ClActor *cursor;
  ClActor *returnButton;
  PrintQueue *printQueue;
  QJL_TCB *pulseTask;
  u32 pulseAngle;
};

// Layer 5's set-up carries three more words, which the menu does not read.
struct FieldMenuBG5Setup {
  QJL_BGSysHeader header;
  u32 tail[3];
};

FieldMenu *FieldMenu_Create(HeapID workHeap, HeapID tempHeap, FieldSubscreen *subscreen, Field *field, BOOL scrollIn);
void FieldMenu_Update(FieldMenu *menu);
void FieldMenu_Update_game(FieldMenu *menu);
void FieldMenu_UpdateScroll(FieldMenu *menu);
void FieldMenu_LoadBar(HeapID tempHeap, BOOL scrollIn);
void FieldMenu_SetCursorItem(FieldMenu *menu, u32 item);
u32 FieldMenu_GetSelectedItem(FieldMenu *menu);
u32 FieldMenu_GetMenuType(GameData *gameData, EventWork *eventWork, u32 zoneId);
u16 FieldMenu_InterpolateCursorColor(const s32 *from, const s32 *to, s32 t);
void FieldMenu_Free(FieldMenu *menu);

} // namespace QZ_NS
