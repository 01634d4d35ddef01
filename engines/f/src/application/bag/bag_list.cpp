// The bag screen's item list: the rows a pocket gives, the scroll and the
// cursor row kept inside the list and its nine-row window, the list's
// input, its cursor and row callbacks, and an item moved within its pocket.
#include "base/machine_mem.h"

#include "f/bag.h"
#include "f/bag_app.h"
#include "f/bag_context.h"
#include "f/char_code.h"
#include "f/item.h"
#include "f/list_menu.h"
#include "f/message_bank.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/system.h"
#include "f/window.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: each pocket type's capacity.
QZ_MACHDATA static u8 sPocketSizes[BAG_POCKETS];
QZ_ASSET(QZ_GAME_CODE, "bag_sPocketSizes", sPocketSizes, "u8")

// Filled from the ROM: the item list's template.
QZ_MACHDATA static ListMenuTemplateValues sItemListTemplate;
QZ_ASSET(QZ_GAME_CODE, "bag_sItemListTemplate", sItemListTemplate, "u16,u8*12")

namespace {

// The slots the bag block holds for each pocket type.
u32 BlockSlots(u32 pocketType) {
  switch (pocketType) {
    case 0:
      return POCKET_ITEMS_SLOTS;
    case 1:
      return POCKET_1_SLOTS;
    case 2:
      return POCKET_2_SLOTS;
    case 3:
      return POCKET_MACHINES_SLOTS;
    case 4:
      return POCKET_BERRIES_SLOTS;
    case 5:
      return POCKET_MAIL_SLOTS;
    case 6:
      return POCKET_6_SLOTS;
    case 7:
      return POCKET_7_SLOTS;
    default:
      return 0;
  }
}

// The rows the window shows below the scroll before the close row.
u32 Span(u32 rows) { return rows - 1 > 8 ? 7 : rows - 2; }

}  // namespace

// Takes the smaller of the ROM's size and the block's slot count, so loops bounded by it stay
// inside the block. An unknown pocket type returns 0 before sPocketSizes is indexed.
u32 BagApp_PocketCapacity(u32 pocketType) {
  const u32 slots = BlockSlots(pocketType);
  if (slots == 0) return 0;
  return sPocketSizes[pocketType] < slots ? sPocketSizes[pocketType] : slots;
}

// Counts up to the first slot with no item or no quantity, so anything stored after a gap is not
// counted. The pocket has to be kept packed from slot 0.
u32 BagApp_FilledSlots(const BagItem *slots, u32 pocketType) {
  const u32 capacity = BagApp_PocketCapacity(pocketType);
  u32 n = 0;
  while (n < capacity && slots[n].item != 0 && slots[n].quantity != 0) n++;
  return n;
}

// Both forms count a header row above the items and a blank row below; the third extra row is the
// close row. Five items give 8 rows, or 7 in BAG_MODE_NO_CLOSE_ROW.
u32 BagApp_ListRowCount(u32 filledSlots, u32 mode) { return filledSlots + (mode == BAG_MODE_NO_CLOSE_ROW ? 2 : 3); }

void BagApp_RestorePosition(u32 rows, u8 *scroll, u8 *cursorRow) {
  // Row 0 of the window is the header above the first item; a saved row
  // past the window comes back on its last row.
  if (*cursorRow == 0) *cursorRow = 1;
  if (*cursorRow >= BAG_LIST_VISIBLE_ROWS) *cursorRow = BAG_LIST_VISIBLE_ROWS - 1;
  BagApp_LimitScroll(rows, scroll, cursorRow);
  BagApp_RestrictCursor(rows, scroll, cursorRow);
}

void BagApp_LimitScroll(u32 rows, u8 *scroll, u8 *cursorRow) {
  // Fewer than two rows would make the unsigned rows - 2 wrap to a huge value.
  if (rows < 2) return;
  const u32 last = rows - 2, v = Span(rows);
  // The last selectable row is rows - 2, and the scroll may go no further than last - v. With 12
  // rows, last is 10 and v is 7, so a saved scroll of 5 comes back as 3.
  if (*scroll != 0 && *scroll + v > last) *scroll = (u8)(last - v);
  if (*scroll + (u32)*cursorRow >= last) *cursorRow = (u8)(last - *scroll);
}

// Trades cursor rows for scroll, so the selected row, their sum, stays the same while the cursor
// moves off the window's lower edge. BagApp_LimitScroll has to run first, because the stop test is
// an equality and a scroll already past its limit would miss it.
void BagApp_RestrictCursor(u32 rows, u8 *scroll, u8 *cursorRow) {
  if (rows < 2 || *cursorRow < 6) return;
  const u32 last = rows - 2, v = Span(rows);
  // The bound shrinks with the cursor row on each pass: row 8 takes two steps to 6, row 7 one step
  // to 6, and row 6 one step to 5.
  for (s32 i = 0; i <= (s32)*cursorRow - 6; i++) {
    if (*scroll + v == last) break;
    (*cursorRow)--;
    (*scroll)++;
  }
}

BOOL BagApp_PlaceMovedItem(BagItem *slots, u32 pocketType, u32 movingRow, u32 destination) {
  const u32 n = BagApp_FilledSlots(slots, pocketType);
  // Item rows are 1..n, the close row n + 1.
  if (movingRow < 1 || movingRow > n || destination < 1 || destination > n + 1) return FALSE;
  // The destination is the row the item goes in front of, so its own row and the one just below
  // both leave the order unchanged. The close row, n + 1, puts it last.
  if (destination == movingRow || destination == movingRow + 1) return FALSE;
  Item_MoveInPocket(slots, movingRow - 1, destination - 1);
  return TRUE;
}

// Taking an item out from above the cursor shifts the rows between up by one. Moving row 2 in
// front of row 5 lands it on row 4, so with scroll 0 the cursor row goes from 5 to 4. After an
// upward move the cursor is already on the item.
u8 BagApp_CursorRowAfterMove(u32 movingRow, u8 scroll, u8 cursorRow) {
  return movingRow < (u32)scroll + cursorRow && cursorRow > 0 ? (u8)(cursorRow - 1) : cursorRow;
}

namespace {

enum : u32 {
  SE_SELECT = 1500,
  SE_CURSOR_FIRST = 1740,
  ENTRY_EMPTY_ROW = 32,
  ENTRY_CLOSE_BAG = 41,
  ENTRY_CLOSE_DESCRIPTION = 94,
  // Passed in place of an item id when the cursor is on the close row.
  ITEM_RETURN_ICON = 65535,
  DIAL_LIST_DEGREES = 36,
  LIST_CURSOR_X = 177,
  TEXT_X_NUMBERED = 35,
};

BOOL NumberedPocket(u32 type) { return type == POCKET_MACHINES || type == POCKET_BERRIES; }

BagApplication *Parent(ListMenu *menu) { return (BagApplication *)ListMenu_GetAttribute(menu, LIST_MENU_PARENT); }

// Copies the live menu's position into the shown pocket's view, which the rest of the code reads.
// It needs app->listMenu to exist.
void StorePosition(BagApplication *app) {
  BagPocketView *p = &app->context->pockets[app->context->shownPocket];
  ListMenu_GetListAndCursorPos(app->listMenu, &p->scrollOffset, &p->cursorPos);
}

void ListCursorCallback(ListMenu *menu, u32 index, u8 onInit) {
  BagApplication *app = Parent(menu);
  if (!onInit) {
    Sound_PlayEffect((u16)(SE_CURSOR_FIRST + app->cursorSound));
    // Cycles through 0, 1 and 2, so successive cursor moves play effects 1740, 1741 and 1742 in
    // turn.
    app->cursorSound = (u8)((app->cursorSound + 1) % 3);
    BagUI_ShakeBag(app);
  }
  // During a move the description and item sprite stay as they are; the sound and bag shake above
  // still happen.
  if (app->movingItem) return;
  Window *w = &app->windows[BAG_WIN_DESCRIPTION];
  Window_FillTilemap(w, 0);
  if ((s32)index == LIST_CANCEL) {
    BagUI_PrintItemDescription(app, ITEM_RETURN_ICON);
    BagUI_UpdateItemSprite(app, ITEM_RETURN_ICON);
  } else if ((s32)index >= 0) {
    const u16 item = BagInterface_GetItemSlotParam(app, index, 0);
    BagUI_PrintItemDescription(app, item);
    BagUI_UpdateItemSprite(app, item);
  }
  // With the flag set, the text is drawn into the window's buffer but not sent to VRAM from here.
  if (!app->suppressDescriptionCopy) Window_CopyToVRAM(w);
}

void ListPrintCallback(ListMenu *menu, u32 index, u8 y) {
  BagApplication *app = Parent(menu);
  const BOOL moving = app->movingItem && (s32)index == app->movingChoice;
  // Holds one colour per byte: the top and middle bytes go to the row's own text, and the whole
  // value goes to the number and count printers, so the moved row matches throughout.
  const u32 colour = moving ? 0x080900u : 0x010200u;
  ListMenu_SetAltTextColors(menu, (u8)(colour >> 16), 0, (u8)(colour >> 8));
  const u32 type = BagApp_CurrentPocketType(app);
  if ((s32)index == LIST_CANCEL) {
    // Numbered pockets get the empty-row text for their close row in BagApp_BuildList, so its
    // label is drawn here. Other pockets have it as ordinary list text.
    if (NumberedPocket(type)) BagUI_PrintCloseBagEntry(app, y);
    return;
  }
  if ((s32)index < 0) return;
  const u16 item = BagInterface_GetItemSlotParam(app, index, 0), quantity = BagInterface_GetItemSlotParam(app, index, 1);
  switch (type) {
    case 7:
      if (item == Bag_GetRegisteredItem(app->bag)) BagUI_DrawRegisteredIcon(app, y);
      break;
    case POCKET_MACHINES:
      BagUI_PrintTMHMNumber(app, item, y, colour);
      // Item ids from 420 up are shown without a count.
      if (item < 420) BagUI_PrintItemCount(app, quantity, y, colour);
      break;
    case POCKET_BERRIES:
      BagUI_PrintBerryNumber(app, item, y, colour);
      BagUI_PrintItemCount(app, quantity, y, colour);
      break;
    default:
      BagUI_PrintItemCount(app, quantity, y, colour);
      break;
  }
}

}  // namespace

// Rebuilds the choices and row count from the pocket's slots. With correct FALSE the saved
// position is left alone, as EndMove needs, since it adjusts the cursor itself.
void BagApp_BuildList(BagApplication *app, BOOL correct) {
  BagPocketView *p = &app->context->pockets[app->context->shownPocket];
  const u32 type = p->pocket, capacity = BagApp_PocketCapacity(type);
  const u32 n = BagApp_FilledSlots(p->items, type);
  if (app->listChoices) StringList_Free(app->listChoices);
  // The three extra entries are the header, the close row and the blank row at the bottom.
  app->listChoices = StringList_New(capacity + 3, HEAP_BAG);
  StringList_AddFromMessageBank(app->listChoices, app->bagTexts, ENTRY_EMPTY_ROW, (u32)LIST_HEADER);
  for (u32 i = 0; i < n; i++) {
    String *name = app->itemNameStrings[i];
    if (type == POCKET_MACHINES) MessageLoader_GetString(app->moveNames, Item_MoveForTMHM(p->items[i].item), name);
    else MessageLoader_GetString(app->itemNames, p->items[i].item, name);
    // The entry's index is the zero-based slot, while its place in the list is i + 1 because of
    // the header. Choices returned by the menu are therefore slot numbers, not rows.
    StringList_AddFromString(app->listChoices, name, i);
  }
  if (app->context->mode != BAG_MODE_NO_CLOSE_ROW)
    StringList_AddFromMessageBank(app->listChoices, app->bagTexts, NumberedPocket(type) ? ENTRY_EMPTY_ROW : ENTRY_CLOSE_BAG,
                                  (u32)LIST_CANCEL);
  StringList_AddFromMessageBank(app->listChoices, app->bagTexts, ENTRY_EMPTY_ROW, (u32)LIST_HEADER);
  const u32 rows = BagApp_ListRowCount(n, app->context->mode);
  // Stored before the early return, because BagApp_CreateListMenu and the close row test in
  // BagApp_ProcessListInput depend on it.
  p->rowCount = (u8)rows;
  if (!correct) return;
  u8 scroll = (u8)p->scrollOffset, row = (u8)p->cursorPos;
  BagApp_RestorePosition(rows, &scroll, &row);
  p->scrollOffset = scroll, p->cursorPos = row;
}

// Needs BagApp_BuildList to have run for the shown pocket, as the choices and row count must
// agree. The ROM template gives the layout, and the fields set here replace its values.
void BagApp_CreateListMenu(BagApplication *app) {
  const BagPocketView *p = &app->context->pockets[app->context->shownPocket];
  ListMenuTemplate t = ListMenu_TemplateFromValues(&sItemListTemplate);
  t.choices = app->listChoices;
  t.cursorCallback = ListCursorCallback;
  t.printCallback = ListPrintCallback;
  t.window = &app->windows[BAG_WIN_LIST];
  t.count = p->rowCount;
  t.textXOffset = NumberedPocket(p->pocket) ? (u8)TEXT_X_NUMBERED : (u8)0;
  t.parent = app;
  app->listMenu = ListMenu_New(&t, p->scrollOffset, p->cursorPos, HEAP_BAG);
  app->listCursorRow = (u8)p->cursorPos;
  Window_CopyToVRAM(&app->windows[BAG_WIN_LIST]);
}

// Saves the final position into the pocket view as the menu is freed. The choices are kept, so a
// new menu can be made from them without a rebuild.
void BagApp_FreeList(BagApplication *app) {
  if (!app->listMenu) return;
  BagPocketView *p = &app->context->pockets[app->context->shownPocket];
  ListMenu_Free(app->listMenu, &p->scrollOffset, &p->cursorPos);
  app->listMenu = nullptr;
}

u32 BagApp_ChosenSlotItem(const BagApplication *app) { return app->context->item; }

u32 BagApp_ProcessListInput(BagApplication *app) {
  BagContext *c = app->context;
  BagPocketView *p = &c->pockets[c->shownPocket];
  StorePosition(app);
  const u32 type = p->pocket, choiceRow = p->scrollOffset + p->cursorPos;
  // With five items rowCount is 8 and the close row is row 6. Without a close row, rowCount - 2 is
  // the last item, hence the mode test.
  const BOOL onClose = choiceRow == (u32)p->rowCount - 2 && c->mode != BAG_MODE_NO_CLOSE_ROW;
  if ((gSystem.pressedKeys & PAD_BUTTON_SELECT) && !onClose && c->mode == BAG_MODE_FIELD && !NumberedPocket(type)) {
    Sound_PlayEffect(SE_SELECT);
    return BAG_LIST_MOVE;
  }
  const u16 row = p->cursorPos;
  s32 choice = ListMenu_ProcessInput(app->listMenu);
  StorePosition(app);
  // Scrolling can change the selection while the window row stays put; listCursorRow follows only
  // the window row.
  if (p->cursorPos != row) app->listCursorRow = (u8)p->cursorPos;
  // A dial press acts as choosing the entry under the cursor, so on the close row it yields
  // LIST_CANCEL and takes the path below.
  if (choice == LIST_NOTHING_CHOSEN && BagApp_DialButtonPressed(app))
    choice = (s32)app->listChoices[p->scrollOffset + p->cursorPos].index;
  if (choice == LIST_CANCEL) {
    // This mode has no way out through the list, so a cancel is ignored.
    if (c->mode == BAG_MODE_NO_CLOSE_ROW) return BAG_LIST_NOTHING;
    Sound_PlayEffect(SE_SELECT);
    BagApp_StartFadeOut(app, c->mode == BAG_MODE_GIVE ? (u16)BAG_EXIT_GIVE_MODE : (u16)BAG_EXIT_CLOSED, 0);
    return BAG_LIST_CLOSED;
  }
  if (choice < 0) {
    const u8 action = ListMenu_GetLastAction(app->listMenu);
    if (choice == LIST_NOTHING_CHOSEN && action == LIST_ACTION_UP) BagUI_RotateDial(app, DIAL_LIST_DEGREES);
    if (choice == LIST_NOTHING_CHOSEN && action == LIST_ACTION_DOWN) BagUI_RotateDial(app, -(s32)DIAL_LIST_DEGREES);
    return BAG_LIST_NOTHING;
  }
  Sound_PlayEffect(SE_SELECT);
  c->item = BagInterface_GetItemSlotParam(app, (u32)choice, 0);
  app->maxCount = (s16)BagInterface_GetItemSlotParam(app, (u32)choice, 1);
  return BAG_LIST_CHOSEN;
}

// Dial scrolling comes first and uses up the frame, then a pocket switch, and only then the list's
// own input. The return value is the next state.
u32 BagApp_ListFrame(BagApplication *app, u32 state) {
  BagApp_StepPocketArrows(app);
  if (BagApp_DialScroll(app, 36)) {
    BagApp_ApplyDialToList(app);
    return state;
  }
  if (BagApp_TryStartPocketSwitch(app)) return BAG_STATE_SWITCH_POCKET;
  switch (BagApp_ProcessListInput(app)) {
    case BAG_LIST_MOVE:
      BagApp_StartMovingItem(app);
      return BAG_STATE_MOVING_ITEM;
    case BAG_LIST_CLOSED:
      return BAG_STATE_FADE_OUT;
    case BAG_LIST_CHOSEN:
      return BagApp_ChosenInListMode(app, state);
    default:
      return state;
  }
}

void BagApp_StartMovingItem(BagApplication *app) {
  BagPocketView *p = &app->context->pockets[app->context->shownPocket];
  // Has to be set, along with movingChoice, before the redraw below, because ListPrintCallback
  // reads both to pick the moved row's colour.
  app->movingItem = TRUE;
  app->movingRow = (u8)(p->scrollOffset + p->cursorPos);
  // The row counts the header and the index does not: row 3 holds slot 2. The cursor must be on an
  // item, which BagApp_ProcessListInput ensures by refusing a move on the close row.
  app->movingChoice = (s32)app->listChoices[app->movingRow].index;
  BagUI_PrintMovingItemMsg(app, BagInterface_GetItemSlotParam(app, (u32)app->movingChoice, 0));
  ListMenu_Draw(app->listMenu);
  Window_CopyToVRAM(&app->windows[BAG_WIN_LIST]);
  app->pocketArrowsShown = FALSE;
}

namespace {

// Ends a move, placed or cancelled. The destination is read and the slots reordered first, and the
// old menu is freed before the choices it was given are rebuilt.
void EndMove(BagApplication *app, BOOL place) {
  BagPocketView *p = &app->context->pockets[app->context->shownPocket];
  const u32 destination = p->scrollOffset + p->cursorPos;
  const BOOL moved = place && BagApp_PlaceMovedItem(p->items, p->pocket, app->movingRow, destination);
  BagApp_FreeList(app);
  if (moved) BagApp_BuildList(app, FALSE);
  p->cursorPos = BagApp_CursorRowAfterMove(app->movingRow, (u8)p->scrollOffset, (u8)p->cursorPos);
  // Cleared before the new menu is created so that no row is drawn in the moving colour. Zero in
  // movingChoice is a valid slot, so this flag alone tells whether a move is on.
  app->movingItem = FALSE;
  app->movingChoice = 0;
  BagApp_CreateListMenu(app);
  app->pocketArrowsShown = app->pocketCount > 1;
}

}  // namespace

// Runs each frame of a move. Pocket switching is not offered here, so the item stays within its
// pocket.
u32 BagApp_MovingItemFrame(BagApplication *app) {
  BagPocketView *p = &app->context->pockets[app->context->shownPocket];
  if (BagApp_DialScroll(app, 36)) {
    BagApp_ApplyDialToList(app);
    return BAG_STATE_MOVING_ITEM;
  }
  if (BagApp_DialButtonPressed(app) || (gSystem.pressedKeys & PAD_BUTTON_SELECT)) {
    Sound_PlayEffect(SE_SELECT);
    EndMove(app, TRUE);
    return BAG_STATE_LIST;
  }
  const s32 choice = ListMenu_ProcessInput(app->listMenu);
  StorePosition(app);
  app->listCursorRow = (u8)p->cursorPos;
  // LIST_CANCEL arises both from backing out and from choosing the close row. The A button tells
  // them apart: without it the move is dropped, with it the item goes to the end.
  if (choice == LIST_CANCEL && !(gSystem.pressedKeys & PAD_BUTTON_A)) {
    Sound_PlayEffect(SE_SELECT);
    EndMove(app, FALSE);
    return BAG_STATE_LIST;
  }
  if (choice == LIST_CANCEL || choice >= 0) {
    Sound_PlayEffect(SE_SELECT);
    EndMove(app, TRUE);
    return BAG_STATE_LIST;
  }
  const u8 action = ListMenu_GetLastAction(app->listMenu);
  if (action == LIST_ACTION_UP) BagUI_RotateDial(app, DIAL_LIST_DEGREES);
  if (action == LIST_ACTION_DOWN) BagUI_RotateDial(app, -(s32)DIAL_LIST_DEGREES);
  return BAG_STATE_MOVING_ITEM;
}

}  // namespace QZ_NS
