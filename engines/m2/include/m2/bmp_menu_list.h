// The vertical text menu in a bitmap window, with its option list, cursor
// image, print window and the scrolling of a window's bitmap by lines.
#pragma once
#include <cstdint>

#include "base/qz_types.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"

namespace QZ_NS {

// Runs a scrolling text menu over an array of strings with values. The options are appended to a
// list first, the header then points at that list, and Update reports either an option's value or
// one of these negative codes, so option values have to keep clear of them. The menu copies the
// header but not what it points to, so the option list, print queue and font must outlive the
// menu.
enum : s32 { LISTMENU_NONE = -1, LISTMENU_CANCEL = -2, LISTMENU_LABEL = -3 };

// The array carries no length. A walk ends at the entry whose text is all ones, which is a marker
// and must not be followed as a string.
struct ListMenuOption {
  QJL_StrBuf *text;  // null: free; all ones: the terminator
  s32 value;         // the terminator's: the list's heap
};
typedef ListMenuOption ListMenuCore;

ListMenuCore *ListMenuCore_CreateOptionList(u32 capacity, HeapID heap);
void ListMenuCore_AppendMsgOption(ListMenuCore *list, QJL_MsgData *msg, u32 msgIndex, s32 value, HeapID heap);
void ListMenuCore_AppendStrBufOption(ListMenuCore *list, const QJL_StrBuf *string, s32 value, HeapID heap);
u32 ListMenuCore_GetFirstFreeIndex(const ListMenuCore *list);
void ListMenuCore_FreeStrBufs(ListMenuCore *list);
void ListMenuCore_FreeOptionList(ListMenuCore *list);

// Starts without an image, so LoadBitmap has to come before Print has anything to draw.
struct BmpCursor {
  QJL_Bitmap *bitmap;  // null until loaded
};

struct PrintWindow {
  BmpWin *window;
  BOOL pending;
};

BmpCursor *BmpCursor_Create(HeapID heap);
void BmpCursor_LoadBitmap(BmpCursor *cursor, HeapID heap);
void BmpCursor_Free(BmpCursor *cursor);
void BmpCursor_Print(BmpCursor *cursor, u8 x, u8 y, PrintWindow *window, PrintQueue *queue, QJL_Font *font);
void PrintWindow_Init(PrintWindow *window, BmpWin *bmpWin);
void PrintWindow_Print(PrintWindow *window, PrintQueue *queue, s32 x, s32 y, const QJL_StrBuf *string,
                       QJL_Font *font, u16 colour);
void BmpWin_ScrollChars(BmpWin *window, u32 direction, u32 pixels, u8 fillByte, u32 characters);

struct BmpMenuList;
typedef void (*BmpMenuListMoveFn)(BmpMenuList *list, s32 value, u8 first);
typedef void (*BmpMenuListRowFn)(BmpMenuList *list, s32 value, u8 y);

enum : u8 { BMPMENU_PAGE_NONE = 0, BMPMENU_PAGE_LEFT_RIGHT = 1, BMPMENU_PAGE_LR = 2 };

struct BmpMenuListHeader {
  const ListMenuCore *options;
  BmpMenuListMoveFn onCursorMove;
  BmpMenuListRowFn onPrintRow;
  u16 count;
  u16 shownRows;
  u8 labelX, itemX, cursorX;
  // Four bits limit this row and the three colours after it to 0-15; 16 would be stored as 0.
  u8 topY : 4;
  u8 textColour : 4;
  u8 backColour : 4;
  u8 shadowColour : 4;
  u16 charGap : 3;
  u16 lineGap : 4;
  // Two bits are enough for the three BMPMENU_PAGE values, 0 to 2.
  u16 pageKeys : 2;
  u16 fontNo : 6;
  u16 cursorHidden : 1;
  void *work;
  u16 cursorWidth;
  u16 lineHeight;
  PrintWindow *printWindow;
  PrintQueue *printQueue;
  QJL_Font *font;
  s32 openWait;  // 0: 2
};

struct BmpMenuList {
  BmpMenuListHeader header;
  BmpCursor *cursor;
  u8 textColour, backColour, shadowColour;  // the copy
  u8 overrideColours;
  // The option in the top row. With scroll 5 and cursorRow 2 the cursor stands on option 7, so
  // neither number alone names the choice.
  u16 scroll;
  u16 cursorRow;
  HeapID heapId;
  u8 cancelDisabled;
  u8 waitLeft;
};

BmpMenuList *BmpMenuList_Create(const BmpMenuListHeader *header, u16 scroll, u16 cursorRow, HeapID heap);
void BmpMenuList_LoadCursor(BmpMenuList *list, HeapID heap);
s32 BmpMenuList_Update(BmpMenuList *list);
// Gives back scroll and cursorRow in the form that Create takes, so a menu can be opened again at
// the same place.
void BmpMenuList_Free(BmpMenuList *list, u16 *scroll, u16 *cursorRow);
void BmpMenuList_Redraw(BmpMenuList *list);
void BmpMenuList_SetColors(BmpMenuList *list, u8 text, u8 back, u8 shadow);
void BmpMenuList_SetOverrideColors(BmpMenuList *list, u8 text, u8 back, u8 shadow);
void BmpMenuList_GetCursorIndex(const BmpMenuList *list, u16 *out);
void BmpMenuList_GetPos(const BmpMenuList *list, u16 *scroll, u16 *cursorRow);
u8 BmpMenuList_GetCursorY(const BmpMenuList *list);
u8 BmpMenuList_GetRowY(const BmpMenuList *list, u16 row);
s32 BmpMenuList_GetOptionValue(const BmpMenuList *list, u16 index);
void *BmpMenuList_GetWork(const BmpMenuList *list);
void BmpMenuList_SetCancelDisabled(BmpMenuList *list, u8 flag);
intptr_t BmpMenuList_GetParam(const BmpMenuList *list, u32 kind);
// Moves the cursor by steps rows; 0 when it moved, 1 when it could not.
u32 BmpMenuList_CycleCursor(BmpMenuList *list, BOOL redraw, u16 steps, BOOL down);

} // namespace QZ_NS
