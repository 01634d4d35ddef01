// The printer's list menus: a bitmap menu list built from a menu request in
// a framed window of the printer, printed through one of its print slots;
// the yes/no menu at its fixed place; the sizes of menus for their options;
// and the records the automatic pilot reads while a menu runs.
#include "m2/field_msgbg_menu.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/pilot.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/field_msgbg_syswin.h"
#include "m2/font.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/win_frame.h"

namespace QZ_NS {

// The yes/no menu's counts, offsets and colours, and its two rows: the
// first is message 0 with value 0, the second as the ROM gives it.
QZ_MACHDATA ListMenuRequestHead sYesNoMenuRequest;
QZ_ASSET(QZ_GAME_CODE, "field_msgbg_menu_sYesNoMenuRequest", sYesNoMenuRequest, "u8*9")
QZ_MACHDATA ListMenuItem sYesNoMenuItems[2];
QZ_ASSET(QZ_GAME_CODE, "field_msgbg_menu_sYesNoMenuItems", sYesNoMenuItems, "u32*2")

namespace {

enum : u32 {
  OPEN_WAIT = 20,
  YESNO_SPACING = 1 << 3,  // letter spacing 0, line spacing 1
  YESNO_CHAR_WIDTH = 12,
  YESNO_CHAR_HEIGHT = 13,
  MIN_PITCH = 15,
  SCROLL_MARK_ROOM = 6,
};

// Rounds up to whole 8-pixel tiles: 41 pixels give 48 / 8 = 6.
u32 Tiles(u32 pixels) { return (pixels + 7) / 8; }

void RecordForPilot(const ListMenuUI *m, s32 result) {
  u16 row = 0;
  BmpMenuList_GetCursorIndex(m->list, &row);
  const u16 count = m->list->header.count;
  // While the list runs, its size and row are published with the flag at 1; once there is a
  // result, the flag drops to 0 and the result takes their place.
  if (result == LISTMENU_NONE) {
    gZuraRizorList = 1;
    gZuraRizorListCount = count;
    gZuraRizorListRow = row;
  } else {
    gZuraRizorList = 0;
    gZuraRizorListResult = result;
  }
  // Goes by the count alone, so any list with two options is reported this way: 3 on the first
  // row, 4 on the second, 0 when answered.
  if (count == 2) gZuraRizorFieldYesNo = result != LISTMENU_NONE ? 0 : row != 0 ? 4 : 3;
}

} // namespace

// Fills in the option count, place and size only. Colours, offsets, spacing and character size
// must come from the caller, as in MsgBGPrinter_CreateYesNoMenu.
void ListMenuRequest_Set(ListMenuRequest *request, u16 count, u16 x, u16 y, u16 width, u16 height) {
  request->head.count = count;
  request->x = x;
  request->y = y;
  request->width = width;
  request->height = height;
}

void BmpMenuListSetup_Init(BmpMenuListHeader *header, const ListMenuRequest *request) {
  *header = BmpMenuListHeader{};
  const ListMenuRequestHead &h = request->head;
  // The two bytes are joined low byte first and split into four 4-bit fields. Bytes 0x21 and 0x43
  // make 0x4321, which gives topY 1, text colour 2, back colour 3 and shadow colour 4.
  const u16 colours = (u16)(h.colours[0] | h.colours[1] << 8);
  header->onPrintRow = request->lineCallback;
  header->count = h.count;
  header->shownRows = h.lines;
  header->labelX = h.labelX;
  header->itemX = h.dataX;
  header->cursorX = h.cursorX;
  header->topY = colours & 15;
  header->textColour = (colours >> 4) & 15;
  header->backColour = (colours >> 8) & 15;
  header->shadowColour = (colours >> 12) & 15;
  // The low three bits are the letter gap and the four above them the line gap, so the yes/no
  // menu's value of 8 gives 0 and 1.
  header->charGap = request->spacing & 7;
  header->lineGap = (request->spacing >> 3) & 15;
  header->pageKeys = (request->paging >> 9) & 3;
  header->cursorWidth = request->charWidth;
  header->lineHeight = request->charHeight;
  header->openWait = OPEN_WAIT;
}

// Every menu here is built through this. On failure it returns null and the options remain the
// caller's to free; on success the menu keeps them, and MsgBGPrinter_DeleteMenuFunc releases them.
ListMenuUI *ListMenuUI_CreateCore(MsgBGPrinter *printer, const ListMenuRequest *request, ListMenuCore *options,
                                  u16 listPos, u16 cursorPos, u8 palette, BmpMenuListMoveFn cursorCallback,
                                  BmpMenuListRowFn lineCallback, void *work) {
  if (!printer || !request || !options) return nullptr;
  MsgBGPrinter_SetupSysFrame(printer);
  // The palette also chooses the layer: the system text palette puts the menu on the system
  // frame's layer, any other on the talk layer. The same test further down decides which graphics
  // are loaded.
  const u32 layer = palette == MSGBG_PAL_SYSTEXT ? MSGBG_SYSFRAME_LAYER : MSGBG_TALK_LAYER;
  BmpWin *bmpWin = FieldMsgBG_CreateBmpWin(printer, layer, (u8)request->x, (u8)request->y, (u8)request->width,
                                           (u8)request->height, palette);
  if (!bmpWin) return nullptr;
  MsgBGPrintSlot *slot = MsgBGPrinter_Create(printer, nullptr, bmpWin);
  // The window is already made by now, so it has to be taken back before giving up.
  if (!slot) {
    BmpWin_ClearFrame(bmpWin, BMPWIN_FRAME_LOAD);
    BmpWin_Free(bmpWin);
    return nullptr;
  }
  ListMenuUI *m = (ListMenuUI *)QJL_HeapAlloc(printer->heapId, sizeof(ListMenuUI), TRUE);
  m->printer = printer;
  m->options = options;
  m->bmpWin = bmpWin;
  m->slot = slot;
  BmpMenuListHeader header;
  BmpMenuListSetup_Init(&header, request);
  // The header points into the slot, so the slot has to outlive the list.
  header.printWindow = &slot->printWin;
  header.printQueue = slot->queue;
  header.font = printer->font;
  header.options = options;
  // Replaces the callback that BmpMenuListSetup_Init took from the request, so the argument wins,
  // even when it is null.
  header.onPrintRow = lineCallback;
  header.onCursorMove = cursorCallback;
  header.work = work;
  m->list = BmpMenuList_Create(&header, listPos, cursorPos, printer->heapId);
  BmpMenuList_LoadCursor(m->list, printer->heapId);
  if (palette == MSGBG_PAL_SYSTEXT) {
    MsgBGPrinter_LoadMenuGraphicsLower(printer);
    setAlphaBlend_wrapper(printer->alphaBlend);
  } else {
    loadPltt(printer);
  }
  return m;
}

ListMenuUI *MsgBGPrinter_CreateMenuFuncCallback(MsgBGPrinter *printer, const ListMenuRequest *request,
                                                ListMenuCore *options, u16 listPos, u16 cursorPos,
                                                BmpMenuListMoveFn cursorCallback, BmpMenuListRowFn lineCallback,
                                                void *work) {
  if (!printer) return nullptr;
  // The setting stays on the printer after this call, so a later ListMenuUI_Create will use the
  // system palette as well until something changes it.
  printer->windowPalette = MSGBG_PAL_SYSTEXT;
  return ListMenuUI_CreateCore(printer, request, options, listPos, cursorPos, MSGBG_PAL_SYSTEXT, cursorCallback,
                               lineCallback, work);
}

ListMenuUI *MsgBGPrinter_CreateMenuFuncPos(MsgBGPrinter *printer, const ListMenuRequest *request,
                                           ListMenuCore *options, u16 listPos, u16 cursorPos) {
  // The request is read here, ahead of the null check in ListMenuUI_CreateCore, so it needs a test
  // of its own.
  return MsgBGPrinter_CreateMenuFuncCallback(printer, request, options, listPos, cursorPos, nullptr,
                                             request ? request->lineCallback : nullptr, nullptr);
}

ListMenuUI *MsgBGPrinter_CreateMenuFunc(MsgBGPrinter *printer, const ListMenuRequest *request, ListMenuCore *options) {
  return MsgBGPrinter_CreateMenuFuncPos(printer, request, options, 0, 0);
}

ListMenuUI *ListMenuUI_Create(MsgBGPrinter *printer, const ListMenuRequest *request, ListMenuCore *options,
                              BmpMenuListMoveFn cursorCallback, void *work, u16 listPos, u16 cursorPos,
                              BOOL cancelAllowed) {
  if (!printer || !request) return nullptr;
  // The palette is the one last set on the printer, so the same request can land on either layer
  // depending on which window or menu was created before it.
  ListMenuUI *m = ListMenuUI_CreateCore(printer, request, options, listPos, cursorPos, (u8)printer->windowPalette,
                                        cursorCallback, request->lineCallback, work);
  if (m && !cancelAllowed) BmpMenuList_SetCancelDisabled(m->list, TRUE);
  return m;
}

s32 ListMenuUI_Update(ListMenuUI *menu) {
  if (!menu) return LISTMENU_CANCEL;
  // The list gets no update while rows are still being printed, so nothing can be chosen before
  // the menu is fully drawn. The pilot's records are refreshed even then.
  const s32 result = MsgBGPrinter_IsPrintQueFinished(menu->printer) ? BmpMenuList_Update(menu->list) : LISTMENU_NONE;
  RecordForPilot(menu, result);
  return result;
}

void MsgBGPrinter_RewriteMenuFunc(ListMenuUI *menu) {
  if (menu) BmpMenuList_Redraw(menu->list);
}

void MsgBGPrinter_DrawMenuFuncFrame(ListMenuUI *menu) {
  if (menu) BmpWin_DrawFrame(menu->bmpWin, BMPWIN_FRAME_LOAD, MSGBG_CHAR_MSGBOX, MSGBG_PAL_SYSFRAME);
}

void MsgBGPrinter_DeleteMenuFunc(ListMenuUI *menu) {
  if (!menu) return;
  // The list goes first because it was built on the options, the window and the slot, which are
  // released after it. The options go with the menu, so the caller must not use or free them
  // afterwards.
  BmpMenuList_Free(menu->list, nullptr, nullptr);
  ListMenuCore_FreeOptionList(menu->options);
  BmpWin_ClearFrame(menu->bmpWin, BMPWIN_FRAME_LOAD);
  BmpWin_Free(menu->bmpWin);
  MsgBGPrintSlot_Free(menu->slot);
  QJL_HeapFree(menu);
}

ListMenuCore *InitListMenuOptionHeap(u32 capacity, HeapID heap) { return ListMenuCore_CreateOptionList(capacity, heap); }

void AppendListMenuOption(ListMenuCore *options, const QJL_StrBuf *string, s32 value, HeapID heap) {
  if (options) ListMenuCore_AppendStrBufOption(options, string, value, heap);
}

ListMenuCore *MsgBGPrinter_CreateMenuItemsFromTable(const ListMenuItem *items, u32 count, QJL_MsgData *msgData,
                                                    HeapID heap) {
  ListMenuCore *options = ListMenuCore_CreateOptionList(count, heap);
  // The count serves as both capacity and number of rows, so the list is filled exactly. Each
  // item's value becomes a signed number, the type in which menu results are returned.
  for (u32 i = 0; i < count; i++) ListMenuCore_AppendMsgOption(options, msgData, items[i].msgIndex, (s32)items[i].value, heap);
  return options;
}

void MsgBGPrinter_DeleteMenuItems(ListMenuCore *options) {
  if (options) ListMenuCore_FreeStrBufs(options);
}

u32 ListMenuCore_GetOptionCount(const ListMenuCore *options) {
  // The first free index equals the count only because options are added from the front without
  // holes.
  return options ? ListMenuCore_GetFirstFreeIndex(options) : 0;
}

u32 FieldMsgBG_GetWidestOption(MsgBGPrinter *printer, const ListMenuCore *options, u32 spacing) {
  u32 widest = 0;
  if (!printer || !options) return 0;
  for (u32 i = 0, n = ListMenuCore_GetOptionCount(options); i < n; i++) {
    const u32 w = QJL_FontGetBlockWidth(options[i].text, printer->font, spacing);
    if (w > widest) widest = w;
  }
  return widest;
}

u32 CalcListMenuWidth(MsgBGPrinter *printer, const ListMenuCore *options, u32, u32 spacing) {
  // Two tiles are added to the rounded text width. A widest option of 41 pixels with spacing 0
  // gives 6 + 2 = 8 tiles.
  return Tiles(FieldMsgBG_GetWidestOption(printer, options, spacing) + spacing) + 2;
}

u32 CalcListMenuHeight(u32 lines, u32 lineHeight, u32 lineSpacing, BOOL scrolls) {
  const u32 pitch = lineHeight + lineSpacing;
  u32 total = lines * pitch;
  // The padding is added once for the whole menu, not for each line. Three lines at a pitch of 14
  // make 42, and 1 more makes 43.
  if (pitch < MIN_PITCH) total += MIN_PITCH - pitch;
  u32 tiles = Tiles(total);
  // A menu that scrolls needs 6 spare pixels below its rows. 43 pixels take 6 tiles, or 48,
  // leaving only 5, so a seventh tile is added.
  if (scrolls && tiles * 8 - total < SCROLL_MARK_ROOM) tiles++;
  return tiles;
}

ListMenuUI *MsgBGPrinter_CreateYesNoMenu(MsgBGPrinter *printer, u32 cursorPos) {
  if (!printer) return nullptr;
  ListMenuRequest request{};
  request.head = sYesNoMenuRequest;
  request.spacing = YESNO_SPACING;
  request.charWidth = YESNO_CHAR_WIDTH;
  request.charHeight = YESNO_CHAR_HEIGHT;
  QJL_MsgData *msg = MsgBGPrinter_CreateMsgData(printer, YESNO_MSG_FILE);
  ListMenuCore *options = MsgBGPrinter_CreateMenuItemsFromTable(sYesNoMenuItems, 2, msg, printer->heapId);
  // The messages are needed only while the options are being built, so they can go before the menu
  // exists.
  MsgBGPrinter_DeleteMsgData(msg);
  ListMenuRequest_Set(&request, 2, YESNO_X, YESNO_Y, YESNO_WIDTH, YESNO_HEIGHT);
  ListMenuUI *m = ListMenuUI_Create(printer, &request, options, nullptr, nullptr, 0, (u16)cursorPos, TRUE);
  if (!m) {
    // No menu took the options over, so they are still owned here.
    ListMenuCore_FreeOptionList(options);
    return nullptr;
  }
  // 1 or 2 tells the pilot which row the menu opened on; the first ListMenuUI_Update replaces it
  // with 3 or 4.
  gZuraRizorFieldYesNo = cursorPos != 0 ? 2 : 1;
  return m;
}

u32 MsgBGPrinter_YesNoMenuMain(ListMenuUI *menu) {
  const s32 r = ListMenuUI_Update(menu);
  // Cancelling counts as answer 1, and so does a null menu, which ListMenuUI_Update reports as
  // cancelled. Otherwise the chosen option's value is the answer, 0 for the first row.
  const u32 answer = r == LISTMENU_NONE ? YESNO_RUNNING : r == LISTMENU_CANCEL ? 1 : (u32)r;
  // RecordForPilot has cleared this already for a real menu, but with a null menu it never runs,
  // and only this line does so.
  if (answer != YESNO_RUNNING) gZuraRizorFieldYesNo = 0;
  return answer;
}

} // namespace QZ_NS
