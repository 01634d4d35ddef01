// The accessory shop: berries traded for dress-up accessories, drawn on
// main layer 3 over the field and run once a frame by a field task called
// over the script's.
#include "f/accessory_shop.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bag.h"
#include "f/bg_config.h"
#include "f/char_code.h"
#include "f/field_message.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f/list_menu.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

// Filled from the ROM.
QZ_MACHDATA static AccessoryShopOffer sAccessoryShop_ItemLists[ACCESSORY_SHOP_OFFERS];
QZ_ASSET(QZ_GAME_CODE, "accessory_shop_sAccessoryShop_ItemLists", sAccessoryShop_ItemLists, "u32*3")
QZ_MACHDATA static ListMenuTemplateValues sListTemplate;
QZ_ASSET(QZ_GAME_CODE, "accessory_shop_listTemplate", sListTemplate, "u16,u8*12")
QZ_MACHDATA static WindowTemplate sYesNoWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "accessory_shop_sYesNoWindowTemplate", sYesNoWindowTemplate, "u8*6,u16")

namespace {

enum : u32 {
  MESSAGE_ARCHIVE = 26,
  BANK = 572,
  LAYER = 3,
  FRAME_TILE = 31,
  FRAME_PALETTE = 11,
  MESSAGE_FRAME_TILE = 1,
  MESSAGE_FRAME_PALETTE = 10,
  SE_DECIDE = 1500,
  // Offers store a berry as an offset from this item number, so a berryIndex of 3 stands for item
  // 152.
  FIRST_BERRY = 149,
  ROWS = ACCESSORY_SHOP_OFFERS + 1,
  // The cancel row follows the last offer, so its number equals the offer count and each smaller
  // row is a valid index into the offer table.
  CANCEL_ROW = ACCESSORY_SHOP_OFFERS,
  CHARSET = 1,
  MSG_GREETING = 4,
  MSG_ALL_DONE = 5,
  MSG_CHOOSE = 6,
  MSG_CONFIRM = 7,
  MSG_ACCEPTED = 8,
  MSG_TOO_FEW = 9,
  MSG_NO_ROOM = 10,
  MSG_FAREWELL = 11,
  MSG_TRADED = 12,
  MSG_COMPLETE = 13,
  MSG_ROW = 16,
  MSG_NEED = 17,
  MSG_HELD = 18,
  MSG_CANCEL = 19,
};

enum : s32 {
  STATE_GREET,
  STATE_CHECK_ALL,
  STATE_SHOW_LIST,
  STATE_UPDATE_LIST,
  STATE_SELECT,
  STATE_ASK,
  STATE_ANSWER,
  STATE_TRADE,
  STATE_COMPLETE,
  STATE_ALL_DONE,
  STATE_WAIT_PRINT,
  STATE_WAIT_KEY,
  STATE_TEAR_DOWN,
};

}  // namespace

// One visit to the shop. The fashion case, bag and options come from the save data and are not
// freed with the shop; the loader, template and strings live until AccessoryShop_Free, while the
// windows, list and menu are gone once TearDown has run.
struct AccessoryShop {
  s32 state;
  // Say parks the follow-up state here, and the two waiting states move it into state when the
  // text is done.
  s32 nextState;
  SaveData *saveData;
  FashionCase *fashionCase;
  Bag *bag;
  BgConfig *bgConfig;
  u32 heapId;
  MessageLoader *loader;
  const Options *options;
  StringTemplate *strTemplate;
  String *text;
  String *format;
  Window messageBox;
  u8 printer;
  // The three shown flags record which windows have been added, so that TearDown releases just
  // those.
  u8 messageShown;
  Window descBox;
  u8 descShown;
  Window listWindow;
  u8 listShown;
  ListMenu *list;
  StringList *strings;
  // The offer under the cursor while the list runs, then the offer being confirmed and traded.
  u16 row;
  Menu *yesNo;
};

namespace {

const AccessoryShopOffer &Offer(u32 row) { return sAccessoryShop_ItemLists[row]; }
u16 Berry(u32 row) { return (u16)(Offer(row).berryIndex + FIRST_BERRY); }

// Asks whether one more copy would fit, so an accessory the player already owns can still be
// offered while there is room for it.
BOOL CanFit(const FashionCase *fashionCase, u32 row) {
  return FashionCase_CanFitAccessoryCount(fashionCase, Offer(row).accessory, 1) == 1;
}

// TRUE once no offer has room for another copy. One offer with space left is enough to keep the
// shop trading.
BOOL HasAllAccessories(const FashionCase *fashionCase) {
  for (u32 row = 0; row < ACCESSORY_SHOP_OFFERS; row++)
    if (CanFit(fashionCase, row)) return FALSE;
  return TRUE;
}

// Holding exactly the price is enough: 5 berries pay for an offer that costs 5.
BOOL HasEnoughBerries(AccessoryShop *shop, u32 row) {
  return Bag_GetItemQuantity(shop->bag, Berry(row), shop->heapId) >= Offer(row).berryCount;
}

// Expands a message into text, using format as scratch space. The template slots must be filled
// beforehand, and the next call overwrites both strings.
void Format(AccessoryShop *shop, u32 message) {
  MessageLoader_GetString(shop->loader, message, shop->format);
  StringTemplate_Format(shop->strTemplate, shop->text, shop->format);
}

// Prints a message and takes over the state: the shop waits for the printer, and for a key if
// waitKey is set, before going on to next. A caller must not set state itself afterwards, or the
// wait is skipped.
void Say(AccessoryShop *shop, u32 message, s32 next, BOOL waitKey) {
  if (!shop->messageShown) {
    // The box is added once and reused by later messages. Its 27 by 4 tiles start at tile 40 and
    // end at 147, just before the description box's tiles at 148.
    Window_Add(shop->bgConfig, &shop->messageBox, LAYER, 2, 19, 27, 4, 12, 40);
    Window_DrawMessageBoxWithScrollCursor(&shop->messageBox, FALSE, MESSAGE_FRAME_TILE, MESSAGE_FRAME_PALETTE);
    shop->messageShown = 1;
  }
  Format(shop, message);
  // Wipes the previous message, since the same window is printed into again.
  Window_FillTilemap(&shop->messageBox, 15);
  shop->printer = FieldMessage_Print(&shop->messageBox, shop->text, shop->options, TRUE);
  shop->nextState = next;
  shop->state = waitKey ? STATE_WAIT_KEY : STATE_WAIT_PRINT;
}

// Slots 0-2 of the confirmation and the trade: the berry, its count, the
// accessory.
void SetTradeSlots(AccessoryShop *shop, u32 row) {
  // A price of 1 takes the singular berry name, any other count the plural.
  if (Offer(row).berryCount == 1)
    StringTemplate_SetItemName(shop->strTemplate, 0, Berry(row));
  else
    StringTemplate_SetItemNamePlural(shop->strTemplate, 0, Berry(row));
  StringTemplate_SetNumber(shop->strTemplate, 1, (s32)Offer(row).berryCount, 3, PADDING_NONE, CHARSET);
  StringTemplate_SetContestAccessoryName(shop->strTemplate, 2, Offer(row).accessory);
}

// Shows the berry, its price and the amount held for an offer. The cancel row has nothing to
// describe, so the box is blanked there but its window stays allocated for the next offer.
void UpdateDescBox(AccessoryShop *shop, u32 row) {
  if (row > CANCEL_ROW - 1) {
    // The box covers columns 1 to 14 and rows 11 to 16; clearing 16 by 8 tiles from column 0, row
    // 10 takes its one-tile frame away too.
    Bg_FillTilemapRect(shop->bgConfig, LAYER, 0, 0, 10, 16, 8, 0);
    Bg_ScheduleTilemapTransfer(shop->bgConfig, LAYER);
    return;
  }
  const u16 held = Bag_GetItemQuantity(shop->bag, Berry(row), shop->heapId);
  // These slots differ from the trade's: slot 2 holds the amount held here and the accessory
  // there, so SetTradeSlots has to run again before a confirmation.
  StringTemplate_SetItemName(shop->strTemplate, 0, Berry(row));
  StringTemplate_SetNumber(shop->strTemplate, 1, (s32)Offer(row).berryCount, 3, PADDING_SPACES, CHARSET);
  StringTemplate_SetNumber(shop->strTemplate, 2, held, 3, PADDING_SPACES, CHARSET);
  Window_FillTilemap(&shop->descBox, 15);
  const u32 lines[3] = {MSG_ROW, MSG_NEED, MSG_HELD};
  // The lines sit 16 pixels apart, at 0, 16 and 32, which fills the 48 pixel height of the box.
  for (u32 i = 0; i < 3; i++) {
    Format(shop, lines[i]);
    Text_AddPrinterWithParamsAndColor(&shop->descBox, FONT_SYSTEM, shop->text, 0, 16 * i, TEXT_SPEED_INSTANT, 0x01020F,
                                      nullptr);
  }
  Window_DrawStandardFrame(&shop->descBox, FALSE, FRAME_TILE, FRAME_PALETTE);
  Window_ScheduleCopyToVRAM(&shop->descBox);
}

// Builds both windows and the list once per visit. Later returns to the list go through
// STATE_UPDATE_LIST, which redraws them without building them again, so the cursor stays where it
// was.
void ShowItemList(AccessoryShop *shop) {
  // 14 by 6 tiles from 148 end at 231, and the list window's tiles follow at 232. Resizing a
  // window means moving the bases after it.
  Window_Add(shop->bgConfig, &shop->descBox, LAYER, 1, 11, 14, 6, 13, 148);
  Window_FillTilemap(&shop->descBox, 15);
  shop->descShown = 1;
  Window_Add(shop->bgConfig, &shop->listWindow, LAYER, 17, 1, 14, 16, 13, 232);
  Window_DrawStandardFrame(&shop->listWindow, FALSE, FRAME_TILE, FRAME_PALETTE);
  shop->strings = StringList_New(ROWS, shop->heapId);
  for (u32 row = 0; row < ACCESSORY_SHOP_OFFERS; row++) {
    // MSG_ROW prints whatever name is in slot 0: the accessory here, the berry in the description
    // box.
    StringTemplate_SetContestAccessoryName(shop->strTemplate, 0, Offer(row).accessory);
    Format(shop, MSG_ROW);
    // The row number is the entry's value, so the list's answer can be used directly as an offer
    // index.
    StringList_AddFromString(shop->strings, shop->text, row);
  }
  StringList_AddFromMessageBank(shop->strings, shop->loader, MSG_CANCEL, CANCEL_ROW);
  ListMenuTemplate t = ListMenu_TemplateFromValues(&sListTemplate);
  t.choices = shop->strings;
  t.window = &shop->listWindow;
  t.count = ROWS;
  shop->list = ListMenu_New(&t, 0, 0, (u8)shop->heapId);
  shop->row = 0;
  shop->listShown = 1;
}

// Releases what has been opened so far. When there is nothing left to trade, the list was never
// built and the message box alone is removed.
void TearDown(AccessoryShop *shop) {
  if (shop->messageShown) {
    Window_EraseMessageBox(&shop->messageBox, FALSE);
    Window_ClearAndCopyToVRAM(&shop->messageBox);
    Window_Remove(&shop->messageBox);
    shop->messageShown = 0;
  }
  if (shop->descShown) {
    Window_ClearAndCopyToVRAM(&shop->descBox);
    Window_Remove(&shop->descBox);
    shop->descShown = 0;
  }
  if (shop->listShown) {
    // The list goes first, because it was created over the strings and the window released after
    // it.
    ListMenu_Free(shop->list, nullptr, nullptr);
    StringList_Free(shop->strings);
    Window_EraseStandardFrame(&shop->listWindow, FALSE);
    Window_ClearAndCopyToVRAM(&shop->listWindow);
    Window_Remove(&shop->listWindow);
    shop->list = nullptr, shop->strings = nullptr, shop->listShown = 0;
  }
  if (shop->yesNo) Menu_DestroyForExit(shop->yesNo, shop->heapId);
  shop->yesNo = nullptr;
}

// The list's answer; A on the cancel row answers like B.
s32 SelectItemListMenu(AccessoryShop *shop) {
  s32 answer = ListMenu_ProcessInput(shop->list);
  // The cancel entry carries its row number as its value; turning it into LIST_CANCEL leaves the
  // caller a single cancel case.
  if (answer == (s32)CANCEL_ROW) answer = LIST_CANCEL;
  if (answer == LIST_NOTHING_CHOSEN) {
    u16 trueRow = 0;
    ListMenu_CalcTrueCursorPos(shop->list, &trueRow);
    // The description is redrawn and the sound played when the cursor has moved, not on each
    // frame.
    if (trueRow != shop->row) {
      shop->row = trueRow;
      UpdateDescBox(shop, trueRow);
      Sound_PlayEffect(SE_DECIDE);
    }
  }
  return answer;
}

BOOL AorB() { return (gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0; }

}  // namespace

// Returns null when the allocation fails. On success the shop waits in STATE_GREET and nothing is
// printed until AccessoryShop_Main runs.
AccessoryShop *AccessoryShop_New(u32 heapId, SaveData *saveData, BgConfig *bgConfig) {
  auto *shop = (AccessoryShop *)Heap_Alloc(heapId, sizeof(AccessoryShop));
  if (!shop) return nullptr;
  // Zeroed flags and pointers tell Say and TearDown that no window, list or menu exists yet.
  std::memset(shop, 0, sizeof *shop);
  shop->saveData = saveData;
  shop->fashionCase = ImageClips_GetFashionCase(SaveData_GetImageClips(saveData));
  shop->bag = SaveData_GetBag(saveData);
  shop->bgConfig = bgConfig;
  shop->heapId = heapId;
  shop->options = (const Options *)SaveData_GetOptions(saveData);
  shop->loader = MessageLoader_Init(0, MESSAGE_ARCHIVE, BANK, heapId);
  shop->strTemplate = StringTemplate_Default(heapId);
  shop->text = String_Init(200, heapId);
  shop->format = String_Init(200, heapId);
  for (Window *w : {&shop->messageBox, &shop->descBox, &shop->listWindow}) Window_Init(w);
  // Both sets of frame graphics have to be in place before Say and ShowItemList draw frames from
  // these tiles and palettes.
  LoadMessageBoxGraphics(bgConfig, LAYER, MESSAGE_FRAME_TILE, MESSAGE_FRAME_PALETTE,
                         (u8)Options_Frame(shop->options), heapId);
  LoadStandardWindowGraphics(bgConfig, LAYER, FRAME_TILE, FRAME_PALETTE, 0, heapId);
  Bg_ClearTilemap(bgConfig, LAYER);
  shop->state = STATE_GREET;
  return shop;
}

// Runs one state per call and returns TRUE once the windows are torn down; the shop itself then
// still has to be freed. A trade goes through select, ask, answer and trade, with a wait after
// each message, and returns to the list until nothing more fits.
BOOL AccessoryShop_Main(AccessoryShop *shop) {
  switch (shop->state) {
    case STATE_GREET:
      Say(shop, MSG_GREETING, STATE_CHECK_ALL, TRUE);
      break;
    case STATE_CHECK_ALL:
      if (HasAllAccessories(shop->fashionCase))
        Say(shop, MSG_ALL_DONE, STATE_TEAR_DOWN, TRUE);
      else
        shop->state = STATE_SHOW_LIST;
      break;
    case STATE_SHOW_LIST:
      ShowItemList(shop);
      // The first showing goes on into the update, which draws the description of row 0 and prints
      // the prompt.
      [[fallthrough]];
    case STATE_UPDATE_LIST:
      // Drawn again after a trade as well, so the amount held is current: 10 berries less a price
      // of 3 shows 7.
      UpdateDescBox(shop, shop->row);
      // STATE_SELECT wiped this frame off the tilemap when an offer was chosen, so it is put back
      // here.
      Window_DrawStandardFrame(&shop->listWindow, FALSE, FRAME_TILE, FRAME_PALETTE);
      Say(shop, MSG_CHOOSE, STATE_SELECT, FALSE);
      break;
    case STATE_SELECT: {
      const s32 answer = SelectItemListMenu(shop);
      if (answer == LIST_NOTHING_CHOSEN) break;
      Sound_PlayEffect(SE_DECIDE);
      if (answer == LIST_CANCEL) {
        Say(shop, MSG_FAREWELL, STATE_TEAR_DOWN, TRUE);
        break;
      }
      shop->row = (u16)answer;
      // Hides the list and description by clearing rows 0 to 17 across the layer. The message box
      // starts at row 19, so it and its frame on row 18 stay.
      Bg_FillTilemapRect(shop->bgConfig, LAYER, 0, 0, 0, 32, 18, 0);
      // Must come before Say, which expands the message from these slots.
      SetTradeSlots(shop, shop->row);
      Say(shop, MSG_CONFIRM, STATE_ASK, FALSE);
      break;
    }
    // Reached when the question has finished printing, so the yes/no menu does not open over
    // unfinished text.
    case STATE_ASK:
      shop->yesNo = Menu_MakeYesNoChoice(shop->bgConfig, &sYesNoWindowTemplate, FRAME_TILE, FRAME_PALETTE, shop->heapId);
      shop->state = STATE_ANSWER;
      break;
    case STATE_ANSWER: {
      const s32 answer = Menu_ProcessInputAndHandleExit(shop->yesNo, shop->heapId);
      if (answer == MENU_NOTHING_CHOSEN) break;
      // The menu has handled its own exit once it answers; dropping the pointer keeps TearDown
      // from destroying it a second time.
      shop->yesNo = nullptr;
      // 0 is yes. Any other answer goes back to the list, and the berries are checked before the
      // room, so a player short of both hears about the berries.
      if (answer != 0)
        shop->state = STATE_UPDATE_LIST;
      else if (!HasEnoughBerries(shop, shop->row))
        Say(shop, MSG_TOO_FEW, STATE_UPDATE_LIST, TRUE);
      else if (!CanFit(shop->fashionCase, shop->row))
        Say(shop, MSG_NO_ROOM, STATE_UPDATE_LIST, TRUE);
      else
        Say(shop, MSG_ACCEPTED, STATE_TRADE, TRUE);
      break;
    }
    // STATE_ANSWER has already checked the price and the room, and just the accepted message is
    // shown in between, so both changes are made without testing again.
    case STATE_TRADE:
      FashionCase_AddAccessory(shop->fashionCase, Offer(shop->row).accessory, 1);
      Bag_TryRemoveItem(shop->bag, Berry(shop->row), (u16)Offer(shop->row).berryCount, shop->heapId);
      SetTradeSlots(shop, shop->row);
      // The check follows the addition, so the trade that fills the last free place leads to
      // STATE_COMPLETE.
      Say(shop, MSG_TRADED, HasAllAccessories(shop->fashionCase) ? STATE_COMPLETE : STATE_UPDATE_LIST, TRUE);
      break;
    case STATE_COMPLETE:
      Say(shop, MSG_COMPLETE, STATE_ALL_DONE, TRUE);
      break;
    case STATE_ALL_DONE:
      Say(shop, MSG_ALL_DONE, STATE_TEAR_DOWN, TRUE);
      break;
    case STATE_WAIT_PRINT:
      if (FieldMessage_FinishedPrinting(shop->printer)) shop->state = shop->nextState;
      break;
    case STATE_WAIT_KEY:
      // A key counts only after the text has finished; pressing A earlier does not move the shop
      // on.
      if (FieldMessage_FinishedPrinting(shop->printer) && AorB()) shop->state = shop->nextState;
      break;
    case STATE_TEAR_DOWN:
      TearDown(shop);
      return TRUE;
    default:
      break;
  }
  return FALSE;
}

// Call after AccessoryShop_Main has returned TRUE: the windows, list and menu are not released
// here.
void AccessoryShop_Free(AccessoryShop *shop) {
  MessageLoader_Free(shop->loader);
  StringTemplate_Free(shop->strTemplate);
  String_Free(shop->text);
  String_Free(shop->format);
  Bg_ClearTilemap(shop->bgConfig, LAYER);
  FieldMessage_LoadTextPalettes(0, FALSE);
  Heap_Free(shop);
}

} // namespace QZ_NS
