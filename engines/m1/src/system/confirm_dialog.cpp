// The yes/no box keeps everything it made in its grid menu's header, so
// the menu alone is the dialog.
#include "m1/confirm_dialog.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/bg_sys.h"
#include "m1/font.h"
#include "m1/msgdata.h"
#include "m1/print_queue.h"
#include "m1/win_frame.h"

namespace QZ_NS {

// Builds a two-choice yes/no menu, prints it over several calls and tears it down once the player
// answers. Creation fills a header with the options, window, font and print queue and turns it
// into a grid menu. The caller then runs ConfirmDialog_Update until it returns something other
// than MENU_NOTHING; that same call frees the dialog, so the pointer is dead afterwards.
QZ_MACHDATA char confirm_dialog_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "confirm_dialog_sFileName", confirm_dialog_sFileName, "u8")

namespace {

enum : u32 {
  MESSAGE_ARC = 2,
  FONT_ARC = 23,
  YES_ENTRY = 0,
  NO_ENTRY = 1,
  TEXT_X = 14,
  CURSOR_WIDTH = 10,
  ONE_PIXEL_GAP = 1,
};

} // namespace

ConfirmDialog *ShopUI_CreateConfirmDialog(const ConfirmDialogSetup *setup, u32 frameChar, u8 framePalette,
                                          u8 cursorPos, HeapID heap) {
  BmpMenuHeader h{};
  h.options = ListMenuCore_CreateOptionList(2, heap);
  QJL_MsgData *texts = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MESSAGE_ARC, CONFIRM_MESSAGES, heap);
  ListMenuCore_AppendMsgOption(h.options, texts, YES_ENTRY, 0);
  ListMenuCore_AppendMsgOption(h.options, texts, NO_ENTRY, MENU_CANCEL);
  if (texts) QJL_MsgDataFree(texts);
  h.window = BmpWin_CreateDynamic(setup->layer, setup->x, setup->y, CONFIRM_WIDTH, CONFIRM_HEIGHT, setup->palette,
                                  TRUE);
  h.columns = 1;
  h.rows = 2;
  h.flags = ONE_PIXEL_GAP;
  h.cursorWidth = CURSOR_WIDTH;
  h.printWindow =
      (PrintWindow *)QJL_HeapAllocate(heap, sizeof(PrintWindow), TRUE, confirm_dialog_sFileName, __LINE__);
  h.font = QJL_FontCreate(FONT_ARC, 0, FONT_STREAMED, 0, heap);
  // Falls back to a line height of 16 when the font could not be created; ConfirmDialog_Free
  // likewise allows a null font.
  h.lineHeight = h.font ? QJL_FontGetCharHeight(h.font) : 16;
  h.queue = PrintQueue_CreateDefault(heap);
  PrintWindow_Init(h.printWindow, h.window);
  ConfirmDialog *dialog = BmpMenu_Add(&h, TEXT_X, 0, cursorPos, heap, MENU_KEY_B);
  BmpWin_FlushMap(h.window);
  BmpWin_DrawFrame(h.window, WINFRAME_LOAD_NOW, frameChar, framePalette);
  QJL_BGSysLoadScr(setup->layer);
  BmpWin_FlushChar(h.window);
  return dialog;
}

BOOL ConfirmDialog_IsPrinted(ConfirmDialog *dialog) {
  PrintQueue_Main(dialog->header.queue);
  // The window's pixels are flushed once, on the first call that finds the queue empty; printed
  // then stays 1, though later calls still run the queue.
  if (!dialog->header.printed && PrintQueue_IsEmpty(dialog->header.queue)) {
    BmpWin_FlushChar(dialog->header.window);
    dialog->header.printed = 1;
  }
  return dialog->header.printed;
}

intptr_t ConfirmDialog_Update(ConfirmDialog *dialog) {
  // The answer is kept in r because the dialog may be gone by the return.
  const intptr_t r = shopDecision(dialog);
  ConfirmDialog_IsPrinted(dialog);
  if (r != MENU_NOTHING) ConfirmDialog_Free(dialog);
  return r;
}

void ConfirmDialog_Free(ConfirmDialog *dialog) {
  BmpMenuHeader &h = dialog->header;
  PrintQueue_Clear(h.queue);
  PrintQueue_Free(h.queue);
  QJL_HeapFree(h.printWindow);
  BmpWin_ClearFrame(h.window, WINFRAME_LOAD_NOW);
  if (h.font) QJL_FontFree(h.font);
  ListMenuCore_FreeOptionList(h.options);
  BmpWin_Free(h.window);
  // h refers into the dialog itself, so the menu is released after everything reached through h.
  BmpMenu_Exit(dialog, nullptr);
}

} // namespace QZ_NS
