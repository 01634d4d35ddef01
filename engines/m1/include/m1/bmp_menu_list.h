// The key-driven menus drawn as text into a bitmap window: the grid menu
// (options in columns and rows) and the list menu (a list taller than its
// window that scrolls around the cursor, with heading rows and page keys).
// Both take their options from an option list, print through a print
// queue and play the menu sounds.
#pragma once
#include <cstdint>

#include "base/qz_types.h"
#include "m1/bitmap.h"
#include "m1/bmp_oam.h"
#include "m1/bmpwin.h"
#include "m1/heap.h"
#include "m1/msgdata.h"
#include "m1/services.h"
#include "m1/strbuf.h"

namespace QZ_NS {

struct PrintQueue;
struct QJL_Font;

// Keys the menus read.
enum : u32 {
  MENU_KEY_A = 0x1,
  MENU_KEY_B = 0x2,
  MENU_KEY_RIGHT = 0x10,
  MENU_KEY_LEFT = 0x20,
  MENU_KEY_UP = 0x40,
  MENU_KEY_DOWN = 0x80,
  MENU_KEY_R = 0x100,
  MENU_KEY_L = 0x200,
};

// Reserved option values: a heading row, cancel, nothing decided yet.
enum : intptr_t { MENU_HEADING = -3, MENU_CANCEL = -2, MENU_NOTHING = -1 };

enum : u16 { MENU_SE_DECIDE = 1356, MENU_SE_CANCEL = 1361, MENU_SE_MOVE = 1352 };

// A list of count entries and a terminator, whose string is all ones and
// whose value is the list's heap. An entry without a string is free.
struct ListMenuOption {
  QJL_StrBuf *string;
  intptr_t value;
};

struct BmpMenuHeader {
  ListMenuOption *options;
  BmpWin *window;
  u8 unused;
  u8 columns;
  u8 rows;
  u8 flags;  // bits 0-3 extra line gap, 4-5 cursor kind (1 none), 6-7 wrap
  u8 cursorWidth;
  u8 unused2;
  u8 lineHeight;
  PrintWindow *printWindow;
  PrintQueue *queue;
  QJL_Font *font;
  u8 printed;
};

struct BmpMenu {
  BmpMenuHeader header;
  BmpCursor *cursor;
  u32 cancelKeys;
  u8 cursorPos;
  u8 maxWidth;
  u8 textX, textY;
  u8 cursorWidth;
  u8 lineHeight;
  u8 lastMove;  // 0 none, 1 up, 2 down, 3 left, 4 right
  u16 heap;
};

struct BmpMenuList;
typedef void (*BmpMenuListCursorFunc)(BmpMenuList *list, intptr_t value, u8 mode);
typedef void (*BmpMenuListLineFunc)(BmpMenuList *list, intptr_t value, u8 y);

struct BmpMenuListHeader {
  ListMenuOption *options;
  BmpMenuListCursorFunc cursorFunc;  // mode 1 at creation, 0 after a move
  BmpMenuListLineFunc lineFunc;      // before each row is printed
  BmpWin *window;
  u16 count;
  u16 visibleRows;
  u8 labelX, itemX, cursorX;
  u8 rowYOffset : 4, letter : 4;
  u8 background : 4, shadow : 4;
  u8 spacing : 3, lineGap : 4, unusedBit : 1;
  u8 pageKeys : 2, fontId : 6;  // page keys: 0 none, 1 Left/Right, 2 L/R
  u8 cursorHidden : 1, unusedBits : 7;
  void *work;
  u16 cursorWidth;
  u16 rowHeight;
  uintptr_t unusedWord;
  PrintWindow *printWindow;
  PrintQueue *queue;
  QJL_Font *font;
};

struct BmpMenuList {
  BmpMenuListHeader header;
  u32 colours;  // letter bits 0-3, background 4-7, shadow 8-11, spacing 16-21
  u8 fontAndOverride;  // font id bits 0-6; bit 7: colours override the header's
  BmpCursor *cursor;
  u16 scroll;
  u16 row;
  u8 zero[2];
  u8 full;
  u8 lastMove;  // 0 none, 1 up, 2 down, 3 page back, 4 page forward
  u16 heap;
  u8 cancelDisabled;
};

extern char bmp_menu_list_sFileName[32];

ListMenuOption *ListMenuCore_CreateOptionList(u32 count, HeapID heap);
void ListMenuCore_FreeOptionList(ListMenuOption *list);
void ListMenuCore_FreeStrBufs(ListMenuOption *list);
void ListMenuCore_AppendMsgOption(ListMenuOption *list, QJL_MsgData *messages, u32 entry, intptr_t value);
void ListMenuCore_AppendStrBufOption(ListMenuOption *list, const QJL_StrBuf *string, intptr_t value, HeapID heap);
ListMenuOption *ListMenuCore_GetNextOptionPtr(ListMenuOption *list, HeapID *heap);
u32 ListMenuCore_GetFirstFreeIndex(const ListMenuOption *list);

void PrintWindow_Init(PrintWindow *record, BmpWin *window);
void PrintWindow_Print(PrintWindow *record, PrintQueue *queue, s32 x, s32 y, const QJL_StrBuf *string,
                       QJL_Font *font, u32 colour);

BmpMenu *BmpMenu_AddEx(const BmpMenuHeader *header, u8 textX, u8 textY, u8 cursorPos, HeapID heap, u32 cancelKeys);
BmpMenu *BmpMenu_Add(const BmpMenuHeader *header, u8 textX, u8 textY, u8 cursorPos, HeapID heap, u32 cancelKeys);
intptr_t shopDecision(BmpMenu *menu);
void BmpMenu_Exit(BmpMenu *menu, u8 *position);
u8 BmpMenu_GetMaxWidth(BmpMenu *menu);
void BmpMenu_PrintOptions(BmpMenu *menu);
void BmpMenu_DrawCursor(BmpMenu *menu);
void BmpMenu_GetCursorXY(const BmpMenu *menu, u8 position, u8 *x, u8 *y);
BOOL BmpMenu_MoveCursor(BmpMenu *menu, u8 direction, u16 sound);
BOOL BmpMenu_NextCursorPos(const BmpMenu *menu, u8 direction, u8 *position);

BmpMenuList *BmpMenuList_Create(const BmpMenuListHeader *header, u16 scroll, u16 row, HeapID heap);
intptr_t BmpMenuList_Update(BmpMenuList *list);
void BmpMenuList_Free(BmpMenuList *list, u16 *scroll, u16 *row);
void BmpMenuList_Redraw(BmpMenuList *list);
void BmpMenuList_SetColors(BmpMenuListHeader *header, u8 letter, u8 background, u8 shadow);
void BmpMenuList_SetOverrideColors(BmpMenuList *list, u8 letter, u8 background, u8 shadow);
void BmpMenuList_GetCursorIndex(const BmpMenuList *list, u16 *index);
void BmpMenuList_GetPos(const BmpMenuList *list, u16 *scroll, u16 *row);
u16 BmpMenuList_GetCursorY(const BmpMenuList *list);
u16 BmpMenuList_GetRowY(const BmpMenuList *list, u16 row);
intptr_t BmpMenuList_GetOptionValue(const BmpMenuList *list, u16 index);
void *BmpMenuList_GetWork(const BmpMenuList *list);
void BmpMenuList_SetCancelDisabled(BmpMenuList *list, u8 flag);
void BmpMenuList_LoadCursor(BmpMenuList *list, HeapID heap);
intptr_t BmpMenuList_GetParam(const BmpMenuList *list, u32 kind);
void BmpMenuList_PrintOptions(BmpMenuList *list, u16 index, u16 row, u16 count, BOOL prepend);
void BmpMenuList_PrintOption(BmpMenuList *list, const QJL_StrBuf *string, u8 x, u8 y, BOOL queued);
u8 BmpMenuList_Scroll(BmpMenuList *list, BOOL down);
u8 BmpMenuList_CycleCursor(BmpMenuList *list, BOOL redraw, u16 steps, BOOL down);
void BmpMenuList_ScrollOptions(BmpMenuList *list, u16 rows, BOOL down);
void BmpMenuList_DrawCursor(BmpMenuList *list);
void BmpMenuList_EraseCursor(BmpMenuList *list, u16 row);

// Pixel rows of a tiled bitmap moved by pixels (direction 0 up, 1 down)
// within its first length bytes (0: all), the rows from outside filled.
void Bitmap_Scroll16(QJL_Bitmap *bitmap, u32 direction, u32 pixels, u8 fill, u32 length);
void Bitmap_Scroll256(QJL_Bitmap *bitmap, u32 direction, u32 pixels, u8 fill, u32 length);
void BmpWin_ScrollChars(BmpWin *window, u32 direction, u32 pixels, u8 fill, u32 length);

} // namespace QZ_NS
