// The bottom bar of the compatibility checker's screens: one touch button
// with a label, which reports a touch once its flash has ended.
#pragma once
#include "base/qz_types.h"
#include "m2/app_task_menu.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/print_queue.h"

namespace QZ_NS {

enum : u32 {
  IRC_APP_BAR_ACTORS = 7,
  IRC_APP_BAR_ARCHIVE = 93,
  IRC_APP_BAR_MSG_FILE = 58,
  IRC_APP_BAR_FIRST_LABEL = 8,
  IRC_APP_BAR_SE = 1361,
};

enum : u32 { IRC_APP_BAR_IDLE = 0, IRC_APP_BAR_FLASHING = 1, IRC_APP_BAR_PRESSED = 2 };

struct IrcAppBar {
  AppTaskMenuWin *window;
  AppTaskMenuRes *resources;
  ClActor *actors[IRC_APP_BAR_ACTORS];
  u32 paletteRes, charRes, cellRes;
  u32 layer;
  s32 result;
  u32 state;
  u32 label;
  u16 heapId;
  u32 enabled;
};

IrcAppBar *IrcAppBar_Create(ClActUnit *unit, u32 layer, u8 taskMenuPalette, u32 objPaletteSlot, QJL_Font *font,
                            PrintQueue *queue, HeapID heap);
void IrcAppBar_Free(IrcAppBar *bar);
void IrcAppBar_Update(IrcAppBar *bar);
s32 IrcAppBar_GetResult(const IrcAppBar *bar);
BOOL IrcAppBar_IsPressed(const IrcAppBar *bar);
BOOL IrcAppBar_IsPressedOrDone(const IrcAppBar *bar);
void IrcAppBar_Reset(IrcAppBar *bar);
void IrcAppBar_SetVisible(IrcAppBar *bar, BOOL flag);
void IrcAppBar_SetActive(IrcAppBar *bar, BOOL flag);
void IrcAppBar_SetLabel(IrcAppBar *bar, u32 label);

} // namespace QZ_NS
