// The framed yes/no window: its own window, font, print queue, options and
// a small grid menu, freed by itself when the player answers.
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"

namespace QZ_NS {

struct ConfirmGridMenu {
  const ListMenuCore *options;  // column by column
  u8 openWaitOn;
  u8 columns;
  u8 rows;
  u8 lineGap : 4;
  u8 cursorMode : 2;  // 1: no cursor
  u8 wrap : 2;
  u16 cursorWidth;  // also the space between columns
  u16 lineHeight;
  PrintWindow *printWindow;
  PrintQueue *printQueue;
  QJL_Font *font;
  s32 printed;
  BmpCursor *cursor;
  u32 cancelKeys;
  u8 cursorIndex;
  u8 textWidth;
  u8 textX, textY;
  HeapID heapId;
  u8 waitLeft;
};

struct ConfirmDialog {
  ConfirmGridMenu *menu;
  ListMenuCore *options;
  BmpWin *window;
  PrintWindow *printWindow;
  PrintQueue *printQueue;
  QJL_Font *font;
};

struct ConfirmPlacement {
  u8 bgFrame, x, y, palette;
};

enum : u32 { CONFIRM_MSG_FILE = 440 };

ConfirmDialog *ShopUI_CreateConfirmDialog(const ConfirmPlacement *placement, u16 frameCharBase, u8 framePalette,
                                          u8 initialCursor, HeapID heap);
s32 ConfirmDialog_Update(ConfirmDialog *dialog);
BOOL ConfirmDialog_IsPrinted(ConfirmDialog *dialog);
void ConfirmDialog_Free(ConfirmDialog *dialog);

} // namespace QZ_NS
