// The shops' yes/no box: a two-row grid menu in a small framed window with
// its own font and print queue, freed as soon as the player has chosen.
#pragma once
#include "base/qz_types.h"
#include "m1/bmp_menu_list.h"
#include "m1/heap.h"

namespace QZ_NS {

typedef BmpMenu ConfirmDialog;

struct ConfirmDialogSetup {
  u8 layer, x, y, palette;
};

enum : u32 { CONFIRM_MESSAGES = 233, CONFIRM_WIDTH = 7, CONFIRM_HEIGHT = 4 };

extern char confirm_dialog_sFileName[32];

ConfirmDialog *ShopUI_CreateConfirmDialog(const ConfirmDialogSetup *setup, u32 frameChar, u8 framePalette,
                                          u8 cursorPos, HeapID heap);
// 0 yes, -2 no or B (the dialog is then gone), -1 while undecided.
intptr_t ConfirmDialog_Update(ConfirmDialog *dialog);
BOOL ConfirmDialog_IsPrinted(ConfirmDialog *dialog);
void ConfirmDialog_Free(ConfirmDialog *dialog);

} // namespace QZ_NS
