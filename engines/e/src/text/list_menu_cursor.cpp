// The list menu cursor. Its character comes from the game data, ended by
// 0xFFFF within its two codes.
#include "e/list_menu_cursor.h"

#include "base/machine_mem.h"

#include "e/heap.h"
#include "e/rom_table.h"
#include "e/system.h"
#include "e/text_printer.h"

namespace QZ_NS {

namespace {
// Holds the cursor that list menus and 2D menus print beside the current item: a short string and
// a packed colour, both owned by one heap object. Drawing only adds the character at a position,
// so moving the cursor means that the menu first erases the old one.
enum : u32 {
  CURSOR_CAPACITY = 4,
  CURSOR_DEFAULT_COLOR = 1 << 16 | 2 << 8 | 15,
  CURSOR_FONT = 0,
};
} // namespace

QZ_MACHDATA static u16 sCursorText[2];
VAZ_ROM_TABLE("list_menu_cursor_sCursorText", sCursorText, "u16")

ListMenuCursor *ListMenuCursorNew(u32 heapId) {
  auto *cursor = static_cast<ListMenuCursor *>(Heap_Alloc(heapId, sizeof(ListMenuCursor)));
  if (!cursor) return nullptr;
  cursor->color = CURSOR_DEFAULT_COLOR;
  cursor->text = String_New(CURSOR_CAPACITY, heapId);
  // The table's own end, whatever its bytes.
  const u16 text[2] = {sCursorText[0], 0xFFFF};
  // Only the first code is taken from the table, so the string has one character at most.
  if (cursor->text) CopyU16ArrayToString(cursor->text, text);
  return cursor;
}

void DestroyListMenuCursorObj(ListMenuCursor *cursor) {
  if (!cursor) {
    QJX_AssertFail();
    return;
  }
  if (cursor->text) String_Delete(cursor->text);
  Heap_Free(cursor);
}

// Only stores the colour; a cursor already on screen keeps its old one until it is next drawn.
void ListMenuCursorSetColor(ListMenuCursor *cursor, u32 color) {
  if (!cursor) {
    QJX_AssertFail();
    return;
  }
  cursor->color = color;
}

void ListMenuUpdateCursorObj(ListMenuCursor *cursor, Window *window, u8 x, u8 y) {
  AddTextPrinterParameterizedWithColor(window, CURSOR_FONT, cursor->text, x, y, TEXT_SPEED_NO_COPY, cursor->color,
                                       nullptr);
  // Uploads the window's pixels at once, including whatever the caller erased or drew just before.
  CopyWindowPixelsToVram_TextMode(window);
}

} // namespace QZ_NS
