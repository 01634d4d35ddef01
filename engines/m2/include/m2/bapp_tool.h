// The key cursor of the battle applications (four corner sprites around the
// chosen entry) and their window tools: print windows uploaded once their
// queued text is drawn.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BmpWin;
struct ClActor;
struct ClActUnit;
struct CursorMoveData;
struct PrintQueue;

enum : u32 { BAPP_CURSOR_CORNERS = 4 };

struct BAppCursor {
  ClActor *corners[BAPP_CURSOR_CORNERS];
  HeapID heap;
  u8 visible;  // starts 1
};

// A print window: queued text sets the pending flag until it is uploaded.
struct BAppToolWin {
  BmpWin *win;
  u8 pending;
};

BAppCursor *BAppCursor_Create(HeapID heap);
void BAppCursor_CreateActors(BAppCursor *cursor, ClActUnit *unit, u32 chr, u32 pal, u32 cel);
// The corners go around the mover entry's centre and size (its first four bytes).
void BAppCursor_SetPos(BAppCursor *cursor, const CursorMoveData *entry);
void BAppCursor_SetVisible(BAppCursor *cursor, BOOL visible);
void BAppCursor_DeleteActors(BAppCursor *cursor);
void BAppCursor_Delete(BAppCursor *cursor);

void BAppTool_FlushPrintWindows(BAppToolWin *wins, PrintQueue *queue, u32 count);
void BAppTool_QueueWindowScreen(BAppToolWin *win);
void BAppTool_QueueWindowScreens(BAppToolWin *wins, const u8 *list);

} // namespace QZ_NS
