// The battle applications' key cursor (four corner sprites around the chosen
// entry on the lower screen) and their print-window tools.
#include "m2/bapp_tool.h"

#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/cursor_move.h"
#include "m2/heap.h"
#include "m2/print_queue.h"

namespace QZ_NS {

namespace {
// Creation and positioning both pass this index. The two must agree, or the corners are placed
// against another surface than the one they were made for.
constexpr u16 kSubSurface = 1;
}

// The heap is kept because BAppCursor_CreateActors makes the corner actors from it. The state
// starts as visible, so a first BAppCursor_SetVisible(TRUE) returns early.
BAppCursor *BAppCursor_Create(HeapID heap) {
  BAppCursor *c = (BAppCursor *)QJL_HeapAlloc(heap, sizeof(BAppCursor), TRUE);
  c->heap = heap;
  c->visible = 1;
  return c;
}

void BAppCursor_CreateActors(BAppCursor *cursor, ClActUnit *unit, u32 chr, u32 pal, u32 cel) {
  for (u32 i = 0; i < BAPP_CURSOR_CORNERS; i++) {
    // The corner index goes into the setup, so each actor differs by it. It has to match the order
    // in BAppCursor_SetPos: 0 upper left, 1 lower left, 2 upper right, 3 lower right.
    ClActorSetup s = {0, 0, (u16)i, 0, 1};
    cursor->corners[i] = ClActor_Create(unit, (u16)chr, (u16)pal, (u16)cel, &s, kSubSurface, cursor->heap);
    if (cursor->corners[i]) ClActor_SetAutoAnim(cursor->corners[i], TRUE);
  }
}

void BAppCursor_SetPos(BAppCursor *cursor, const CursorMoveData *entry) {
  if (!entry) return;
  // user[0] and user[1] are the centre, user[2] and user[3] the full width and height. A centre of
  // (128, 96) with size 100 by 40 puts the corners at x 78 and 178, y 76 and 116. An odd size
  // loses its half pixel.
  const s16 x = entry->user[0], y = entry->user[1];
  const s16 hw = (s16)(entry->user[2] / 2), hh = (s16)(entry->user[3] / 2);
  const s16 at[BAPP_CURSOR_CORNERS][2] = {
      {(s16)(x - hw), (s16)(y - hh)}, {(s16)(x - hw), (s16)(y + hh)},
      {(s16)(x + hw), (s16)(y - hh)}, {(s16)(x + hw), (s16)(y + hh)}};
  for (u32 i = 0; i < BAPP_CURSOR_CORNERS; i++)
    if (cursor->corners[i]) ClActor_SetSurfacePos(cursor->corners[i], at[i][0], at[i][1], kSubSurface);
}

void BAppCursor_SetVisible(BAppCursor *cursor, BOOL visible) {
  // Reduced to 0 or 1 first, since a BOOL may hold another nonzero value and would then differ
  // from the stored state.
  const u8 v = visible ? 1 : 0;
  if (v == cursor->visible) return;
  for (ClActor *a : cursor->corners)
    if (a) ClActor_SetVisible(a, v);
  cursor->visible = v;
}

// Call this before BAppCursor_Delete, which frees just the struct and with it the pointers to the
// actors. Nulling the slots lets the other functions skip them afterwards.
void BAppCursor_DeleteActors(BAppCursor *cursor) {
  for (ClActor *&a : cursor->corners) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
}

void BAppCursor_Delete(BAppCursor *cursor) { QJL_HeapFree(cursor); }

// Runs the queue first, then sends the windows whose bitmap it no longer holds. A window still
// being printed stays pending, so this is called again until its flag clears.
void BAppTool_FlushPrintWindows(BAppToolWin *wins, PrintQueue *queue, u32 count) {
  PrintQueue_Main(queue);
  for (u32 i = 0; i < count; i++) {
    if (!wins[i].pending || !wins[i].win || PrintQueue_IsBitmapPending(queue, wins[i].win->bitmap)) continue;
    BmpWin_FlushChar(wins[i].win);
    wins[i].pending = 0;
  }
}

void BAppTool_QueueWindowScreen(BAppToolWin *win) {
  if (win->win) BmpWin_FlushMap(win->win);
}

// The list holds indices into wins and ends at 255; without that end mark the loop runs on.
void BAppTool_QueueWindowScreens(BAppToolWin *wins, const u8 *list) {
  for (; *list != 255; list++) BAppTool_QueueWindowScreen(&wins[*list]);
}

} // namespace QZ_NS
