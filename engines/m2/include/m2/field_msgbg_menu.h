// The printer's list menus and its yes/no menu: a bitmap menu list in a
// framed window with a print slot, sized for its options and reported to
// the automatic pilot.
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/field_msgbg.h"
#include "m2/script_msg.h"

namespace QZ_NS {

struct ListMenuUI {
  MsgBGPrinter *printer;
  MsgBGPrintSlot *slot;
  BmpWin *bmpWin;
  ListMenuCore *options;
  BmpMenuList *list;
};

// One row of an item table: a message of the menu's file and its value.
struct ListMenuItem {
  u32 msgIndex;
  u32 value;
};

enum : u32 {
  YESNO_MSG_FILE = 440,
  YESNO_X = 24,
  YESNO_Y = 10,
  YESNO_WIDTH = 7,
  YESNO_HEIGHT = 4,
  YESNO_RUNNING = 2,
};

void ListMenuRequest_Set(ListMenuRequest *request, u16 count, u16 x, u16 y, u16 width, u16 height);
void BmpMenuListSetup_Init(BmpMenuListHeader *header, const ListMenuRequest *request);
ListMenuUI *ListMenuUI_CreateCore(MsgBGPrinter *printer, const ListMenuRequest *request, ListMenuCore *options,
                                  u16 listPos, u16 cursorPos, u8 palette, BmpMenuListMoveFn cursorCallback,
                                  BmpMenuListRowFn lineCallback, void *work);
ListMenuUI *MsgBGPrinter_CreateMenuFuncCallback(MsgBGPrinter *printer, const ListMenuRequest *request,
                                                ListMenuCore *options, u16 listPos, u16 cursorPos,
                                                BmpMenuListMoveFn cursorCallback, BmpMenuListRowFn lineCallback,
                                                void *work);
ListMenuUI *MsgBGPrinter_CreateMenuFunc(MsgBGPrinter *printer, const ListMenuRequest *request, ListMenuCore *options);
ListMenuUI *MsgBGPrinter_CreateMenuFuncPos(MsgBGPrinter *printer, const ListMenuRequest *request,
                                           ListMenuCore *options, u16 listPos, u16 cursorPos);
void MsgBGPrinter_RewriteMenuFunc(ListMenuUI *menu);
void MsgBGPrinter_DrawMenuFuncFrame(ListMenuUI *menu);
ListMenuCore *MsgBGPrinter_CreateMenuItemsFromTable(const ListMenuItem *items, u32 count, QJL_MsgData *msgData,
                                                    HeapID heap);
void MsgBGPrinter_DeleteMenuItems(ListMenuCore *options);
u32 FieldMsgBG_GetWidestOption(MsgBGPrinter *printer, const ListMenuCore *options, u32 spacing);

} // namespace QZ_NS
