// The list menus' cursor: a one-character text printed at once into the
// menu's window at the selected row.
#pragma once
#include "base/qz_types.h"

#include "e/string_util.h"
#include "e/window.h"

namespace QZ_NS {

struct ListMenuCursor {
  u32 color;  // foreground << 16 | shadow << 8 | background
  String *text;
};

ListMenuCursor *ListMenuCursorNew(u32 heapId);
void DestroyListMenuCursorObj(ListMenuCursor *cursor);
void ListMenuCursorSetColor(ListMenuCursor *cursor, u32 color);
void ListMenuUpdateCursorObj(ListMenuCursor *cursor, Window *window, u8 x, u8 y);

} // namespace QZ_NS
