// The shop counter. One visit serves the four kinds: items and frontier
// prizes go to the bag, decoration goods to the computer's goods store,
// seals to the seal case; the frontier pays in battle points.
#include "f/shop.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_vec.h"
#include "gx/gx_hw.h"
#include "host/asset.h"

#include "f/app_util.h"
#include "f/bag.h"
#include "f/bag_context.h"
#include "f/bg_config.h"
#include "f/camera.h"
#include "f/capsule.h"
#include "f/char_code.h"
#include "f/field_app_launchers.h"
#include "f/field_message.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/font.h"
#include "f/game_records.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/journal.h"
#include "f/list_menu.h"
#include "f/map_header.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/online_tower.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/sound_effects.h"
#include "f/sprite_resource_manager.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/system_flags.h"
#include "f/text_printer.h"
#include "f/tv_segment.h"
#include "f/underground.h"
#include "f/underground_goods.h"
#include "f/vars_flags.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

// Filled from the ROM.
QZ_MACHDATA static ShopBPPrice sItemToBpPrice[SHOP_BP_PRICES];
QZ_ASSET(QZ_GAME_CODE, "shop_itemToBpPrice", sItemToBpPrice, "u16*2")
QZ_MACHDATA static WindowTemplate sShop_DefaultWindowTemplates[6];
QZ_ASSET(QZ_GAME_CODE, "shop_sShop_DefaultWindowTemplates", sShop_DefaultWindowTemplates, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sShop_NormalItemDescWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "shop_sShop_NormalItemDescWindowTemplate", sShop_NormalItemDescWindowTemplate, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sShop_FrontierCurrMoneyWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "shop_sShop_FrontierCurrMoneyWindowTemplate", sShop_FrontierCurrMoneyWindowTemplate, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sShop_YesNoChoiceWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "shop_sShop_YesNoChoiceWindowTemplate", sShop_YesNoChoiceWindowTemplate, "u8*6,u16")
QZ_MACHDATA static ListMenuTemplateValues sShop_ItemListMenuTemplate;
QZ_ASSET(QZ_GAME_CODE, "shop_sShop_ItemListMenuTemplate", sShop_ItemListMenuTemplate, "u16,u8*12")
QZ_MACHDATA static u8 sShop_BagPockets[8];
QZ_ASSET(QZ_GAME_CODE, "shop_sShop_BagPockets", sShop_BagPockets, "u8")
QZ_MACHDATA static VEC_Vec sShop_CameraSteps[2];
QZ_ASSET(QZ_GAME_CODE, "shop_sShop_CameraSteps", sShop_CameraSteps, "s32*3")
// The buy screen's sprites: the scroll arrows, the list cursor and the item
// icon, and the resource lists they come from (the six kinds' and the
// headers' paths).
QZ_MACHDATA static SpriteTemplate sShop_SpriteTemplates[4];
QZ_ASSET(QZ_GAME_CODE, "shop_sShop_SpriteTemplates", sShop_SpriteTemplates, "s16*3,u16,s32*11")
QZ_MACHDATA static char sShop_SpriteResourcePaths[SPRITE_RESOURCE_MAX + 1][32];
QZ_ASSET(QZ_GAME_CODE, "shop_sShop_SpriteResourcePaths", sShop_SpriteResourcePaths, "u8")

namespace {

enum : u32 {
  MESSAGE_ARCHIVE = 26,
  SHOP_BANK = 543,
  ITEM_NAME_BANK = 392,
  MOVE_NAME_BANK = 647,
  GOODS_NAME_BANK = 626,
  SEAL_NAME_BANK = 12,
  SEAL_ABOUT_BANK = 542,
  LAYER = 3,
  FRAME_TILE = 985,
  LIST_FRAME_TILE = 31,
  FRAME_PALETTE = 11,
  MESSAGE_FRAME_TILE = 1,
  MESSAGE_FRAME_PALETTE = 10,
  SHOP_GRAPHICS_ARCHIVE = 62,
  SHOP_OBJ_LAYER = 16,
  SHOP_FX_ONE = 4096,
  ITEM_ICON_ARCHIVE = 16,
  ICON_CHAR_ID = 2,
  ICON_PLTT_ID = 1,
  SHOP_SPRITES = 4,
  SE_DECIDE = 1500,
  SE_MOVE = 1592,
  SE_BOUGHT = 1604,
  // The machines' range includes both ends. ListPrint shows id - 327, so 328 is number 1 and 420
  // is number 93. Moving the first id means changing that 327 as well.
  FIRST_MACHINE = 328,
  LAST_MACHINE = 420,
  MAX_QUANTITY = 99,
  // FinishPurchase gives one BONUS_ITEM when at least BONUS_AT of BONUS_FOR are bought in one go.
  // Buying 10 gives one, and so does buying 30.
  BONUS_ITEM = 12,
  BONUS_FOR = 4,
  BONUS_AT = 10,
  GOODS_STORE_ROOM = 200,
  RECORD_MONEY_SPENT = 35,
  RECORD_BP_SPENT = 69,
  RECORD_BONUS_BALLS = 50,
  CHARSET = 1,
  LIST_ROWS = 7,
  // These are the values attached to the counter menu's entries and compared with its answer in
  // FieldTask_InitShop. They must differ from each other and from the cancel value.
  VALUE_BUY = 2,
  VALUE_SELL = 14,
  BP_READ = 0,
  BP_SUBTRACT = 6,
  BAG_MODE_SELL = 2,
};

enum : u8 {
  SPRITE_UP_ARROW = 0,
  SPRITE_DOWN_ARROW = 1,
  SPRITE_CURSOR = 2,
  SPRITE_ICON = 3,
};

// Two slots serve twice. WIN_LIST also holds the counter menu and WIN_DESC the counter's message,
// so whichever window is in a slot must be removed before the other use adds its own.
enum : u8 {
  WIN_LIST = 0,
  WIN_DESC = 1,
  WIN_MONEY = 2,
  WIN_QUANTITY = 3,
  WIN_OWNED = 4,
  WIN_MESSAGE = 5,
  WINDOWS = 6,
};

// The state is kept in a byte of the context, which Shop_Start fills with zeros, so the first
// entry is where a visit begins and must stay first.
enum : u8 {
  STATE_CONTEXT_MENU,
  STATE_SELECT_CONTEXT_MENU,
  STATE_INIT_CAMERA,
  STATE_MOVE_CAMERA,
  STATE_SELECT_BUY,
  STATE_SHOW_PURCHASE,
  STATE_SELECT_PURCHASE,
  STATE_SHOW_CONFIRM,
  STATE_SELECT_CONFIRM,
  STATE_CONFIRM_PURCHASE,
  STATE_FINISH_PURCHASE,
  STATE_FINISH_BONUS,
  STATE_MOVE_CAMERA_BACK,
  STATE_REINIT_CONTEXT_MENU,
  STATE_START_FADE,
  STATE_FINISH_FADE,
  STATE_SELL_WAIT,
  STATE_SELL_RESTART,
  STATE_REINIT_MESSAGE,
  STATE_PRINT_EXIT,
  STATE_EXIT,
};

}  // namespace

// One context lives for the whole visit. Shop_Start allocates and zeroes it, the field task
// carries it as its environment even while the bag is open, and Exit frees it.
struct ShopContext {
  BgConfig *bgConfig;
  BagContext *bagContext;
  Window windows[WINDOWS];
  ListMenu *list;
  StringList *listStrings;
  Menu *menu;
  StringList *menuStrings;
  MessageLoader *loader;
  StringTemplate *strTemplate;
  Camera *camera;
  TrainerInfo *trainerInfo;
  // What this points to depends on kind: the bag, the underground save or the seal case. Every
  // cast must be chosen by kind, as in HasRoom and ConfirmPurchase.
  void *destination;
  const Options *options;
  Journal *journal;
  GameRecords *records;
  SaveData *saveData;
  VarsFlags *vars;
  FieldSystem *fieldSystem;
  BOOL departmentStoreFlag;
  // A copy owned by the context and freed in Exit. It holds stockCount ids and then
  // SHOP_STOCK_END.
  u16 *stock;
  u8 stockCount;
  u8 state;
  String *text;
  u8 bgPriorities[4];
  u8 visibleLayers;
  u8 printer;
  // Counts the frames of the current camera move up to cameraSteps. MoveCamera sets it back to 0
  // at the end, so the way back takes as many steps as the way in.
  u8 cameraStep;
  u8 cameraSteps;
  // Only 0, 1 and 2 or more matter here, as WriteJournal makes no finer distinction.
  u8 purchaseCount;
  u8 salesCount;
  u8 kind;
  u8 windowsUp;
  u16 selected;
  s16 quantity;
  u16 maxQuantity;
  // Read once when the goods are picked and used for the question, the quantity window and the
  // payment, so all three agree on the price.
  u32 unitPrice;
  ListMenuTemplate listTemplate;
  FontSpecialChars *glyphs;  // the machines' number signs
  SpriteResourceManager spriteManager;
  ManagedSprite *sprites[SHOP_SPRITES];
  // Set only between DrawSprites and DestroySprites. The per-frame sprite update and
  // DestroySprites both test it, so neither touches a manager that is not set up.
  u8 spritesUp;
};

namespace {

bool SoldForPoints(const ShopContext *s) { return s->kind == SHOP_KIND_FRONTIER; }
bool IntoBag(const ShopContext *s) { return s->kind == SHOP_KIND_ITEMS || s->kind == SHOP_KIND_FRONTIER; }
bool IsMachine(u32 id) { return id >= FIRST_MACHINE && id <= LAST_MACHINE; }
u32 Pressed() { return gSystem.pressedKeys; }
bool AorB() { return (Pressed() & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0; }

// The frontier's kind swaps some of the texts.
u32 Msg(const ShopContext *s, u32 normal, u32 frontier) { return SoldForPoints(s) ? frontier : normal; }

u32 ItemPrice(const ShopContext *s, u16 id) {
  switch (s->kind) {
    case SHOP_KIND_ITEMS:
      return (u32)Item_LoadParam(id, ITEM_PARAM_PRICE, HEAP_FIELD);
    case SHOP_KIND_DECOR:
      return Good_GetMoneyPrice(id);
    case SHOP_KIND_SEALS:
      return CapsuleMenu_GetSealPrice(id);
    default:
      // Covers the frontier's goods. An item with no row in the table comes back as 0, which
      // SelectBuy refuses.
      return Shop_GetItemBPPrice(id);
  }
}

u32 CurrentMoney(ShopContext *s) {
  // Battle points are read through the same call that changes them, with an amount of 0 and the
  // reading mode.
  if (SoldForPoints(s))
    return WifiBattleTowerRecord_UpdateBattlePoints(SaveData_GetWifiBattleTowerRecord(s->saveData), 0, BP_READ);
  return TrainerInfo_Money(s->trainerInfo);
}

void TakeMoney(ShopContext *s, u32 amount) {
  if (SoldForPoints(s))
    WifiBattleTowerRecord_UpdateBattlePoints(SaveData_GetWifiBattleTowerRecord(s->saveData), amount, BP_SUBTRACT);
  else
    TrainerInfo_TakeMoney(s->trainerInfo, amount);
}

u16 NameIndex(const ShopContext *s, u16 id) {
  // A seal's id is not its row in the name bank and has to be mapped. The other kinds use the id
  // as it is.
  return s->kind == SHOP_KIND_SEALS ? (u16)CapsuleMenu_GetSealNameIndex(id) : id;
}

void SetSealName(ShopContext *s, u16 id, u32 slot) {
  MessageLoader *names = MessageLoader_Init(0, MESSAGE_ARCHIVE, SEAL_NAME_BANK, HEAP_FIELD);
  String *name = MessageLoader_GetNewString(names, CapsuleMenu_GetSealNameIndex(id));
  StringTemplate_SetString(s->strTemplate, slot, name);
  String_Free(name);
  MessageLoader_Free(names);
}

void SetName(ShopContext *s, u16 id, u32 slot) {
  if (s->kind == SHOP_KIND_DECOR)
    StringTemplate_SetUndergroundGoodsName(s->strTemplate, slot, id);
  else if (s->kind == SHOP_KIND_SEALS)
    SetSealName(s, id, slot);
  else
    StringTemplate_SetItemName(s->strTemplate, slot, id);
}

void Format(ShopContext *s, u32 message) {
  // The result always lands in s->text, which the next Format overwrites. Fill the template's
  // slots before the call and use the text before calling again.
  String *raw = MessageLoader_GetNewString(s->loader, message);
  StringTemplate_Format(s->strTemplate, s->text, raw);
  String_Free(raw);
}

void PrintMessageBox(ShopContext *s, u32 message) {
  Format(s, message);
  Window_FillTilemap(&s->windows[WIN_MESSAGE], 15);
  s->printer = FieldMessage_Print(&s->windows[WIN_MESSAGE], s->text, s->options, TRUE);
}

// The counter's message window (the field's, on layer 3).
void PrintCounterMessage(ShopContext *s, u32 message) {
  FieldMessage_AddWindow(s->bgConfig, &s->windows[WIN_DESC], LAYER);
  FieldMessage_DrawWindow(&s->windows[WIN_DESC], s->options);
  Format(s, message);
  s->printer = FieldMessage_Print(&s->windows[WIN_DESC], s->text, s->options, TRUE);
}

BOOL Printed(const ShopContext *s) { return FieldMessage_FinishedPrinting(s->printer); }

void PrintNumberRight(ShopContext *s, Window *w, u32 message, u32 value, u32 digits, u32 right, u32 y) {
  // Takes slot 0 of the template for the number, replacing whatever was there. A name wanted in
  // slot 0 has to be set after this call.
  StringTemplate_SetNumber(s->strTemplate, 0, (s32)value, digits, PADDING_SPACES, CHARSET);
  Format(s, message);
  const u32 width = Font_CalcStringWidth(FONT_SYSTEM, s->text, 0);
  // Text ending at 96 that is 60 wide starts at 36. The test keeps text wider than the limit at 0,
  // where the unsigned subtraction would otherwise wrap to a huge position.
  Text_AddPrinterWithParams(w, FONT_SYSTEM, s->text, right > width ? right - width : 0, y, TEXT_SPEED_INSTANT,
                            nullptr);
}

// Counter menu.
void InitContextMenu(ShopContext *s) {
  struct Entry {
    u32 message;
    s32 value;
  };
  // Only the items counter offers selling. That is why the selling states can treat the
  // destination as a bag without testing the kind.
  const Entry items[] = {{15, VALUE_BUY}, {16, VALUE_SELL}, {17, LIST_CANCEL}};
  const Entry plain[] = {{15, VALUE_BUY}, {17, LIST_CANCEL}};
  const Entry frontier[] = {{29, VALUE_BUY}, {30, LIST_CANCEL}};
  const Entry *entries = plain;
  u8 count = 2, x = 1, y = 1, width = 13, height = 4;
  // Each entry is two tiles high, so three entries need a height of 6 and two need 4.
  if (s->kind == SHOP_KIND_ITEMS) entries = items, count = 3, height = 6;
  if (SoldForPoints(s)) entries = frontier, x = 23, y = 13, width = 7;
  s->menuStrings = StringList_New(count, HEAP_FIELD);
  for (u8 i = 0; i < count; i++)
    StringList_AddFromMessageBank(s->menuStrings, s->loader, entries[i].message, (u32)entries[i].value);
  Window_Add(s->bgConfig, &s->windows[WIN_LIST], LAYER, x, y, width, height, 13, 489);
  LoadStandardWindowGraphics(s->bgConfig, LAYER, FRAME_TILE, FRAME_PALETTE, 0, HEAP_FIELD);
  Window_DrawStandardFrame(&s->windows[WIN_LIST], FALSE, FRAME_TILE, FRAME_PALETTE);
  MenuTemplate t = {};
  t.choices = s->menuStrings;
  t.window = &s->windows[WIN_LIST];
  t.fontID = FONT_SYSTEM;
  t.xSize = 1;
  t.ySize = count;
  s->menu = Menu_NewAndCopyToVRAM(&t, 8, 0, 0, HEAP_FIELD, PAD_BUTTON_B);
}

void CloseContextMenu(ShopContext *s) {
  Window_EraseStandardFrame(&s->windows[WIN_LIST], FALSE);
  Window_ClearAndCopyToVRAM(&s->windows[WIN_LIST]);
  // The menu and its strings go before the window they were drawn in. The pointers are cleared
  // because the context outlives the menu and a later InitContextMenu fills them again.
  if (s->menu) Menu_Free(s->menu, nullptr);
  s->menu = nullptr;
  if (s->menuStrings) StringList_Free(s->menuStrings);
  s->menuStrings = nullptr;
  Window_Remove(&s->windows[WIN_LIST]);
}

void RemoveCounterMessage(ShopContext *s) {
  Window_EraseMessageBox(&s->windows[WIN_DESC], FALSE);
  Window_ClearAndCopyToVRAM(&s->windows[WIN_DESC]);
  Window_Remove(&s->windows[WIN_DESC]);
}

// Buy screen.
void LoadWindows(ShopContext *s) {
  for (u8 i = 0; i < WINDOWS; i++) {
    const WindowTemplate *t = &sShop_DefaultWindowTemplates[i];
    // The templates are swapped by kind here only. The rest of the buy screen uses the same window
    // numbers for every kind.
    if (i == WIN_DESC && (s->kind == SHOP_KIND_DECOR || s->kind == SHOP_KIND_SEALS))
      t = &sShop_NormalItemDescWindowTemplate;
    if (i == WIN_MONEY && SoldForPoints(s)) t = &sShop_FrontierCurrMoneyWindowTemplate;
    Window_AddFromTemplate(s->bgConfig, &s->windows[i], t);
  }
  s->windowsUp = 1;
}

// Null when the sprite could not be created or is already gone, so callers test the result before
// using it.
Sprite *ShopSprite(const ShopContext *s, u32 i) { return s->sprites[i] ? s->sprites[i]->sprite : nullptr; }

void DrawSprites(ShopContext *s) {
  const char *paths[SPRITE_RESOURCE_MAX + 1];
  for (u32 i = 0; i <= SPRITE_RESOURCE_MAX; i++) {
    // The table is plain bytes, so the last byte of each row is forced to zero to end the path. A
    // row that starts with zero is passed on as no path at all.
    sShop_SpriteResourcePaths[i][31] = '\0';
    paths[i] = sShop_SpriteResourcePaths[i][0] ? sShop_SpriteResourcePaths[i] : nullptr;
  }
  SpriteResourceManager_Init(&s->spriteManager, paths, SHOP_SPRITES, HEAP_FIELD);
  for (u32 i = 0; i < SHOP_SPRITES; i++)
    s->sprites[i] = SpriteResourceManager_CreateManagedSprite(&s->spriteManager, &sShop_SpriteTemplates[i]);
  s->spritesUp = 1;
  GXLayers_EngineAToggleLayers(SHOP_OBJ_LAYER, TRUE);
}

void DestroySprites(ShopContext *s) {
  if (!s->spritesUp) return;
  // The sprites go before the manager that holds their resources. Clearing each pointer makes
  // ShopSprite return null from then on.
  for (ManagedSprite *&sprite : s->sprites)
    if (sprite) Sprite_DeleteAndFreeResources(sprite), sprite = nullptr;
  SpriteResourceManager_Free(&s->spriteManager);
  s->spritesUp = 0;
}

void LoadGraphics(ShopContext *s) {
  const bool goods = s->kind == SHOP_KIND_DECOR || s->kind == SHOP_KIND_SEALS;
  Graphics_LoadTilesToBgLayer(SHOP_GRAPHICS_ARCHIVE, 0, s->bgConfig, 1, 0, 0, FALSE, HEAP_FIELD);
  // Decoration goods and seals have no item icon, and they get a tilemap of their own.
  Graphics_LoadTilemapToBgLayer(SHOP_GRAPHICS_ARCHIVE, goods ? 3 : 2, s->bgConfig, 1, 0, 0, FALSE, HEAP_FIELD);
  Graphics_LoadPalette(SHOP_GRAPHICS_ARCHIVE, SoldForPoints(s) ? 11 : 1, PAL_LOAD_MAIN_BG, 0, 32, HEAP_FIELD);
  LoadStandardWindowGraphics(s->bgConfig, LAYER, LIST_FRAME_TILE, FRAME_PALETTE, 0, HEAP_FIELD);
  LoadMessageBoxGraphics(s->bgConfig, LAYER, MESSAGE_FRAME_TILE, MESSAGE_FRAME_PALETTE, (u8)Options_Frame(s->options),
                         HEAP_FIELD);
}

void SetScrollSpritesPositionXY(ShopContext *s, BOOL quantityMode) {
  // Positions are fixed point with 4096 to the pixel, so 177 becomes 724992. In quantity mode the
  // up arrow drops from 8 to 108 while the down arrow stays at 132, which puts the pair around the
  // quantity.
  const VEC_Vec up = {(quantityMode ? 162 : 177) * (FX_fx32)SHOP_FX_ONE, (quantityMode ? 108 : 8) * (FX_fx32)SHOP_FX_ONE, 0};
  const VEC_Vec down = {(quantityMode ? 162 : 177) * (FX_fx32)SHOP_FX_ONE, 132 * (FX_fx32)SHOP_FX_ONE, 0};
  if (Sprite *arrow = ShopSprite(s, SPRITE_UP_ARROW)) Sprite_SetPosition(arrow, &up);
  if (Sprite *arrow = ShopSprite(s, SPRITE_DOWN_ARROW)) Sprite_SetPosition(arrow, &down);
}

void SetCursorSpritePalette(ShopContext *s, u32 palette) {
  if (Sprite *cursor = ShopSprite(s, SPRITE_CURSOR)) Sprite_SetExplicitPalette(cursor, palette);
}

// The item's icon (0xFFFF: the return icon) over the icon sprite's tiles
// and colours; goods and seals show none.
void ChangeItemIconGfx(ShopContext *s, u16 id) {
  Sprite *icon = ShopSprite(s, SPRITE_ICON);
  // The two non-bag kinds have no icon, so the sprite is hidden and its resources are left alone.
  if (!IntoBag(s)) {
    if (icon) Sprite_SetDrawFlag(icon, FALSE);
    return;
  }
  // The icon sprite is never recreated. Its tiles and colours are replaced inside the resources it
  // already uses, then sent to video memory again, since changing the resource alone would not
  // change the picture.
  SpriteResourceCollection *chars = s->spriteManager.collections[SPRITE_RESOURCE_CHAR];
  SpriteResourceCollection *pltts = s->spriteManager.collections[SPRITE_RESOURCE_PALETTE];
  SpriteResource *tiles = chars ? SpriteResourceCollection_Find(chars, ICON_CHAR_ID) : nullptr;
  SpriteResource *colours = pltts ? SpriteResourceCollection_Find(pltts, ICON_PLTT_ID) : nullptr;
  if (tiles) {
    SpriteResourceCollection_ModifyTiles(chars, tiles, ITEM_ICON_ARCHIVE, Item_FileID(id, 1), FALSE, HEAP_FIELD);
    SpriteTransfer_RetransferCharData(tiles);
  }
  if (colours) {
    SpriteResourceCollection_ModifyPalette(pltts, colours, ITEM_ICON_ARCHIVE, Item_FileID(id, 2), FALSE, HEAP_FIELD);
    SpriteTransfer_ReplacePlttData(colours);
  }
}

void DestroyStaticWindows(ShopContext *s) {
  // Only the money window still has its frame at this point. SelectPurchase has already erased
  // those of the owned and quantity windows, and BackToList that of the message box.
  Window_EraseStandardFrame(&s->windows[WIN_MONEY], FALSE);
  for (Window &w : s->windows) {
    Window_ClearAndCopyToVRAM(&w);
    Window_Remove(&w);
  }
  s->windowsUp = 0;
}

void SetBgPriorities(ShopContext *s) {
  s->visibleLayers = (u8)GXLayers_EngineAGetLayers();
  for (u8 i = 0; i < 4; i++) s->bgPriorities[i] = Bg_GetPriority(s->bgConfig, i);
  // Turns the order round: layer 0 gets priority 3 and layer 3 gets 0. The hardware draws the
  // lowest number in front, so the windows on layer 3 cover the shop's background on layer 1. The
  // old values are saved first for RestoreBgPriorities.
  for (u8 i = 0; i < 4; i++) Bg_SetPriority(i, (u8)(3 - i));
  GXLayers_EngineAToggleLayers(0x0F, TRUE);
}

void RestoreBgPriorities(ShopContext *s) {
  for (u8 i = 0; i < 4; i++) Bg_SetPriority(i, s->bgPriorities[i]);
  // All four layers are switched off before the saved ones come back on. Otherwise a layer hidden
  // before the buy screen would stay visible.
  GXLayers_EngineAToggleLayers(0x0F, FALSE);
  GXLayers_EngineAToggleLayers(s->visibleLayers, TRUE);
}

void PrintCurrentMoney(ShopContext *s, BOOL numbersOnly) {
  Window *w = &s->windows[WIN_MONEY];
  if (SoldForPoints(s)) {
    if (numbersOnly) {
      // With numbersOnly just the number's 16-pixel strip is cleared, so the frame survives a
      // purchase. The frontier window has no caption and keeps its number at 0. The other has the
      // caption there and the number at 16.
      Window_FillRectWithColor(w, 15, 0, 0, 72, 16);
    } else {
      Window_FillTilemap(w, 15);
      Window_DrawStandardFrame(w, FALSE, LIST_FRAME_TILE, FRAME_PALETTE);
    }
    PrintNumberRight(s, w, 38, CurrentMoney(s), 6, 64, 0);
  } else {
    if (numbersOnly) {
      Window_FillRectWithColor(w, 15, 0, 16, 72, 16);
    } else {
      Window_FillTilemap(w, 15);
      Window_DrawStandardFrame(w, FALSE, LIST_FRAME_TILE, FRAME_PALETTE);
      String *caption = MessageLoader_GetNewString(s->loader, 18);
      Text_AddPrinterWithParams(w, FONT_SYSTEM, caption, 0, 0, TEXT_SPEED_INSTANT, nullptr);
      String_Free(caption);
    }
    PrintNumberRight(s, w, 19, CurrentMoney(s), 6, 72, 16);
  }
  Window_ScheduleCopyToVRAM(w);
}

u32 OwnedCount(ShopContext *s) {
  if (IntoBag(s)) return Bag_GetItemQuantity((Bag *)s->destination, s->selected, HEAP_FIELD);
  // Seals are counted wherever they are, not just loose in the case. Decoration goods fall through
  // to 0, but SelectBuy never sends them to the quantity step that shows this.
  if (s->kind == SHOP_KIND_SEALS) return SealCase_CountSealOccurrenceAnywhere((SealCase *)s->destination, s->selected);
  return 0;
}

void ShowOwned(ShopContext *s) {
  Window *w = &s->windows[WIN_OWNED];
  Window_FillTilemap(w, 15);
  Window_DrawStandardFrame(w, FALSE, LIST_FRAME_TILE, FRAME_PALETTE);
  StringTemplate_SetNumber(s->strTemplate, 0, (s32)OwnedCount(s), 3, PADDING_SPACES, CHARSET);
  Format(s, 20);
  Text_AddPrinterWithParams(w, FONT_SYSTEM, s->text, 0, 0, TEXT_SPEED_INSTANT, nullptr);
  Window_ScheduleCopyToVRAM(w);
}

void ShowQuantity(ShopContext *s, BOOL numbersOnly) {
  Window *w = &s->windows[WIN_QUANTITY];
  Window_FillTilemap(w, 15);
  // The frame is drawn on the first showing and left alone while the quantity changes.
  if (!numbersOnly) Window_DrawStandardFrame(w, FALSE, LIST_FRAME_TILE, FRAME_PALETTE);
  StringTemplate_SetNumber(s->strTemplate, 0, s->quantity, 2, PADDING_ZEROES, CHARSET);
  Format(s, 21);
  Text_AddPrinterWithParams(w, FONT_SYSTEM, s->text, 0, 8, TEXT_SPEED_INSTANT, nullptr);
  // The total is worked out anew on each redraw: 3 at a price of 200 shows 600.
  PrintNumberRight(s, w, Msg(s, 22, 34), s->unitPrice * (u32)s->quantity, 6, 96, 8);
  Window_ScheduleCopyToVRAM(w);
}

void ListCursor(ListMenu *menu, u32 id, u8 onInit) {
  ShopContext *s = (ShopContext *)ListMenu_GetAttribute(menu, LIST_MENU_PARENT);
  // The call made while the list is being set up stays silent. Only real cursor moves make the
  // sound.
  if (!onInit) Sound_PlayEffect(SE_MOVE);
  Window *w = &s->windows[WIN_DESC];
  Window_FillTilemap(w, 0);
  if (id != (u32)LIST_CANCEL) {
    String *about = String_Init(130, HEAP_FIELD);
    if (IntoBag(s)) {
      Item_LoadDescription(about, (u16)id, HEAP_FIELD);
    } else {
      const u32 bank = s->kind == SHOP_KIND_DECOR ? GOODS_NAME_BANK : SEAL_ABOUT_BANK;
      // The goods bank also supplies the goods' names by plain id, and the descriptions start 138
      // entries on, so goods 5 are described by entry 143. Seals go through a mapping of their
      // own.
      const u32 entry = s->kind == SHOP_KIND_DECOR ? id + 138 : CapsuleMenu_GetSealNonAlphabetIndex(id);
      MessageLoader *loader = MessageLoader_Init(0, MESSAGE_ARCHIVE, bank, HEAP_FIELD);
      MessageLoader_GetString(loader, entry, about);
      MessageLoader_Free(loader);
    }
    Text_AddPrinterWithParamsAndColor(w, FONT_SYSTEM, about, 0, 0, TEXT_SPEED_INSTANT, 0x0F0E00, nullptr);
    String_Free(about);
  }
  // The cancel row has no item, so 0xFFFF asks for the return icon.
  ChangeItemIconGfx(s, id == (u32)LIST_CANCEL ? (u16)0xFFFF : (u16)id);
  u16 scroll = 0, row = 0;
  ListMenu_GetListAndCursorPos(menu, &scroll, &row);
  const u32 rows = s->stockCount + 1u;
  if (Sprite *up = ShopSprite(s, SPRITE_UP_ARROW)) Sprite_SetDrawFlag(up, scroll > 0);
  // The cancel entry counts as a row: 10 goods make 11 rows, and the down arrow shows while scroll
  // is below 4, as 4 + 7 reaches the end.
  if (Sprite *down = ShopSprite(s, SPRITE_DOWN_ARROW)) Sprite_SetDrawFlag(down, rows > LIST_ROWS && scroll + LIST_ROWS < rows);
  Window_ScheduleCopyToVRAM(w);
}

void ListPrint(ListMenu *menu, u32 id, u8 y) {
  ShopContext *s = (ShopContext *)ListMenu_GetAttribute(menu, LIST_MENU_PARENT);
  Window *w = &s->windows[WIN_LIST];
  if (id == (u32)LIST_CANCEL) {
    // The cancel row is cleared and written again here with message 8. It has no price or machine
    // number, so the function returns before those are drawn.
    Window_FillRectWithColor(w, 15, 0, y, 152, 16);
    String *cancel = MessageLoader_GetNewString(s->loader, 8);
    Text_AddPrinterWithParams(w, FONT_SYSTEM, cancel, 0, y, TEXT_SPEED_INSTANT, nullptr);
    String_Free(cancel);
    return;
  }
  // glyphs is tested because a machine's number can only be drawn with those characters. Without
  // them the row still gets its price.
  if (IntoBag(s) && IsMachine(id) && s->glyphs) {
    FontSpecialChars_DrawPartyScreenLevelText(s->glyphs, 2, w, 0, y + 4u);
    FontSpecialChars_DrawPartyScreenHPText(s->glyphs, id - 327, 2, PADDING_ZEROES, w, 16, y + 4u);
  }
  PrintNumberRight(s, w, Msg(s, 9, 32), ItemPrice(s, (u16)id), 4, 152, y);
}

void InitItemsList(ShopContext *s) {
  u32 nameBank = ITEM_NAME_BANK;
  if (s->kind == SHOP_KIND_DECOR) nameBank = GOODS_NAME_BANK;
  if (s->kind == SHOP_KIND_SEALS) nameBank = SEAL_NAME_BANK;
  MessageLoader *names = MessageLoader_Init(0, MESSAGE_ARCHIVE, nameBank, HEAP_FIELD);
  MessageLoader *moves = MessageLoader_Init(0, MESSAGE_ARCHIVE, MOVE_NAME_BANK, HEAP_FIELD);
  s->listStrings = StringList_New(s->stockCount + 1u, HEAP_FIELD);
  bool machines = false, lastIsMachine = false;
  for (u32 i = 0; i < s->stockCount; i++) {
    const u16 index = NameIndex(s, s->stock[i]);
    lastIsMachine = IntoBag(s) && IsMachine(index);
    if (lastIsMachine) {
      machines = true;
      // Machines are listed by the name of their move, but the value stored with the row is still
      // the item's id. SelectBuy can therefore use the list's answer as the id, whatever text is
      // shown.
      StringList_AddFromMessageBank(s->listStrings, moves, Item_MoveForTMHM(index), s->stock[i]);
    } else {
      StringList_AddFromMessageBank(s->listStrings, names, index, s->stock[i]);
    }
  }
  StringList_AddFromMessageBank(s->listStrings, s->loader, machines ? 26 : 8, (u32)LIST_CANCEL);
  // Both banks are needed only while the rows are being added. The list strings themselves must
  // last until FreeList.
  MessageLoader_Free(moves);
  MessageLoader_Free(names);
  s->listTemplate = ListMenu_TemplateFromValues(&sShop_ItemListMenuTemplate);
  s->listTemplate.choices = s->listStrings;
  s->listTemplate.cursorCallback = ListCursor;
  s->listTemplate.printCallback = ListPrint;
  s->listTemplate.window = &s->windows[WIN_LIST];
  // One more than the stock, for the cancel entry. This must match the number of strings added
  // above.
  s->listTemplate.count = (u16)(s->stockCount + 1);
  s->listTemplate.textXOffset = lastIsMachine ? 35 : 0;
  // The two callbacks are given only the menu and get back to the context through this field.
  s->listTemplate.parent = s;
  s->list = ListMenu_New(&s->listTemplate, 0, 0, HEAP_FIELD);
}

void FreeList(ShopContext *s) {
  if (s->list) ListMenu_Free(s->list, nullptr, nullptr);
  s->list = nullptr;
  if (s->listStrings) StringList_Free(s->listStrings);
  s->listStrings = nullptr;
}

// Back to the list after a dialog.
void BackToList(ShopContext *s) {
  // Undoes what SelectBuy and the quantity step changed: the arrows return to the list, the cursor
  // gets its normal colours and the message box goes. The list itself was never freed, so it keeps
  // its position.
  SetScrollSpritesPositionXY(s, FALSE);
  SetCursorSpritePalette(s, 0);
  Window_EraseMessageBox(&s->windows[WIN_MESSAGE], FALSE);
  Window_ScheduleCopyToVRAM(&s->windows[WIN_DESC]);
  s->state = STATE_SELECT_BUY;
}

BOOL HasRoom(ShopContext *s) {
  switch (s->kind) {
    case SHOP_KIND_DECOR:
      // The store holds 200 goods, so one more fits at 199 and is refused at 200.
      return Underground_GetGoodsCountPC((Underground *)s->destination) < GOODS_STORE_ROOM;
    case SHOP_KIND_SEALS:
      return SealCase_CheckSealCount((SealCase *)s->destination, s->selected, s->quantity);
    default:
      return Bag_CanFitItem((Bag *)s->destination, s->selected, (u16)s->quantity, HEAP_FIELD);
  }
}

void ShowPurchaseMessage(ShopContext *s) {
  if (!HasRoom(s)) {
    // The refusal goes through FinishPurchase like a sale. A quantity of 0 stays below BONUS_AT,
    // so no bonus is given for goods that were not bought.
    s->quantity = 0;
    const u32 message = s->kind == SHOP_KIND_DECOR ? 12 : s->kind == SHOP_KIND_SEALS ? 14 : 7;
    PrintMessageBox(s, message);
    s->state = STATE_FINISH_PURCHASE;
    return;
  }
  SetName(s, s->selected, 0);
  StringTemplate_SetNumber(s->strTemplate, 1, s->quantity, 2, PADDING_NONE, CHARSET);
  StringTemplate_SetNumber(s->strTemplate, 2, (s32)(s->unitPrice * (u32)s->quantity), 6, PADDING_NONE, CHARSET);
  u32 message = Msg(s, 5, 35);
  if (IntoBag(s) && IsMachine(s->selected)) {
    // Machines use another question, which also names the move they teach, so slot 3 must be
    // filled before it is formatted.
    StringTemplate_SetMoveName(s->strTemplate, 3, Item_MoveForTMHM(s->selected));
    message = Msg(s, 27, 36);
  }
  PrintMessageBox(s, message);
  s->state = STATE_SHOW_CONFIRM;
}

void SelectBuy(ShopContext *s) {
  const s32 answer = ListMenu_ProcessInput(s->list);
  if (answer == LIST_NOTHING_CHOSEN) return;
  if (answer == LIST_CANCEL) {
    // The list goes before the windows it draws in. The sprites and windows are taken down before
    // the layers are put back, so nothing of the buy screen is left when the camera starts to
    // move.
    FreeList(s);
    DestroySprites(s);
    DestroyStaticWindows(s);
    RestoreBgPriorities(s);
    Bg_ClearTilemap(s->bgConfig, 1);
    Sound_PlayEffect(SE_DECIDE);
    s->state = STATE_MOVE_CAMERA_BACK;
    return;
  }
  SetCursorSpritePalette(s, 1);
  Window_FillTilemap(&s->windows[WIN_MESSAGE], 15);
  Window_FillTilemap(&s->windows[WIN_DESC], 0);
  Window_DrawMessageBoxWithScrollCursor(&s->windows[WIN_MESSAGE], FALSE, MESSAGE_FRAME_TILE, MESSAGE_FRAME_PALETTE);
  s->selected = (u16)answer;
  s->quantity = 1;
  s->unitPrice = ItemPrice(s, s->selected);
  // A price of 0 is a damaged table: refused like a price above the money.
  if (s->unitPrice == 0) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": shop goods %u have no price; not sold\n", s->selected);
  }
  const u32 money = CurrentMoney(s);
  // Zero has to be refused here, as the price is the divisor further down. The refusal waits for a
  // button in FinishPurchase. The quantity is still 1, too few for the bonus.
  if (s->unitPrice == 0 || money < s->unitPrice) {
    PrintMessageBox(s, Msg(s, 3, 37));
    s->state = STATE_FINISH_PURCHASE;
    return;
  }
  // Decoration goods are sold one at a time. They skip the quantity step and go straight to the
  // yes or no question.
  if (s->kind == SHOP_KIND_DECOR) {
    Sound_PlayEffect(SE_DECIDE);
    ShowPurchaseMessage(s);
    return;
  }
  const u32 most = money / s->unitPrice;
  // The most that can be paid for, at most 99: 1000 at a price of 300 gives 3, and 30000 at 200
  // gives 150, cut to 99. The checks above make sure it is at least 1.
  s->maxQuantity = (u16)(most > MAX_QUANTITY ? MAX_QUANTITY : most);
  SetName(s, s->selected, 0);
  PrintMessageBox(s, Msg(s, 4, 33));
  Sound_PlayEffect(SE_DECIDE);
  s->state = STATE_SHOW_PURCHASE;
}

void SelectPurchase(ShopContext *s) {
  // While sub_0208C15C reports a change to the quantity, the numbers are redrawn and A and B are
  // left for a later frame.
  if (sub_0208C15C(&s->quantity, s->maxQuantity)) {
    Sound_PlayEffect(SE_MOVE);
    ShowQuantity(s, TRUE);
    return;
  }
  if (Pressed() & PAD_BUTTON_A) {
    // Both buttons take down the two windows opened by the STATE_SHOW_PURCHASE step. This has to
    // happen before the question or the list comes back, as nothing later erases these frames.
    Window_EraseStandardFrame(&s->windows[WIN_OWNED], FALSE);
    Window_EraseStandardFrame(&s->windows[WIN_QUANTITY], FALSE);
    Window_ClearAndScheduleCopyToVRAM(&s->windows[WIN_OWNED]);
    Window_ClearAndScheduleCopyToVRAM(&s->windows[WIN_QUANTITY]);
    Window_FillTilemap(&s->windows[WIN_MESSAGE], 15);
    Sound_PlayEffect(SE_DECIDE);
    ShowPurchaseMessage(s);
  } else if (Pressed() & PAD_BUTTON_B) {
    Window_EraseStandardFrame(&s->windows[WIN_OWNED], FALSE);
    Window_EraseStandardFrame(&s->windows[WIN_QUANTITY], FALSE);
    Window_ClearAndScheduleCopyToVRAM(&s->windows[WIN_OWNED]);
    Window_ClearAndScheduleCopyToVRAM(&s->windows[WIN_QUANTITY]);
    Sound_PlayEffect(SE_DECIDE);
    BackToList(s);
  }
}

void SelectConfirm(ShopContext *s) {
  const s32 answer = Menu_ProcessInputAndHandleExit(s->menu, HEAP_FIELD);
  if (answer == MENU_NOTHING_CHOSEN) return;
  // The menu has handled its own exit once there is an answer, so the pointer is only dropped here
  // and not freed.
  s->menu = nullptr;
  if (answer != 0) {
    BackToList(s);
    return;
  }
  u32 message = 6;
  if (IntoBag(s)) {
    // The singular or plural name is chosen from the quantity. It goes into slot 0, replacing the
    // name set there for the question.
    if (s->quantity == 1)
      StringTemplate_SetItemName(s->strTemplate, 0, s->selected);
    else
      StringTemplate_SetItemNamePlural(s->strTemplate, 0, s->selected);
    StringTemplate_SetBagPocketName(s->strTemplate, 1,
                                    (u32)Item_LoadParam(s->selected, ITEM_PARAM_FIELD_POCKET, HEAP_FIELD));
  } else if (s->kind == SHOP_KIND_DECOR) {
    StringTemplate_SetUndergroundGoodsName(s->strTemplate, 0, s->selected);
    message = 11;
  } else {
    SetSealName(s, s->selected, 0);
    message = 13;
  }
  PrintMessageBox(s, message);
  Sound_PlayEffect(SE_BOUGHT);
  // Nothing has been given or paid yet. ConfirmPurchase does both once this message has finished
  // printing.
  s->state = STATE_CONFIRM_PURCHASE;
}

void ConfirmPurchase(ShopContext *s) {
  switch (s->kind) {
    case SHOP_KIND_ITEMS:
      // The result is not looked at, because HasRoom has already been asked about this same item
      // and quantity before the question was put.
      Bag_TryAddItem((Bag *)s->destination, s->selected, (u16)s->quantity, HEAP_FIELD);
      TVSegment_Save_TarskShoppingChampCorner(s->saveData, s->selected, (u8)s->quantity);
      break;
    case SHOP_KIND_FRONTIER:
      Bag_TryAddItem((Bag *)s->destination, s->selected, (u16)s->quantity, HEAP_FIELD);
      break;
    case SHOP_KIND_DECOR:
      Underground_TryAddGoodPC((Underground *)s->destination, s->selected);
      break;
    default:
      GiveOrTakeSeal((SealCase *)s->destination, s->selected, s->quantity);
      break;
  }
  const u32 total = s->unitPrice * (u32)s->quantity;
  // The goods are handed over first, then paid for. The money window is redrawn last so that it
  // shows the new balance.
  TakeMoney(s, total);
  GameRecords_AddToRecordValue(s->records, SoldForPoints(s) ? RECORD_BP_SPENT : RECORD_MONEY_SPENT, total);
  PrintCurrentMoney(s, TRUE);
  // Two or more of one item count at once as a lot of shopping. Single purchases add up to the
  // same: two visits to the list with 1 each also reach 2. The count stops at 255, since wrapping
  // to 0 would read as nothing bought.
  if (s->quantity >= 2)
    s->purchaseCount = 2;
  else if (s->purchaseCount != 255)
    s->purchaseCount++;
  s->state = STATE_FINISH_PURCHASE;
}

void FinishPurchase(ShopContext *s) {
  if (s->departmentStoreFlag) SystemVars_IncrementDepartmentStoreBuyCount(s->vars);
  // The bonus is added as part of the test, so a bag with no room for it simply leads back to the
  // list with no bonus message.
  if (IntoBag(s) && s->selected == BONUS_FOR && s->quantity >= (s16)BONUS_AT &&
      Bag_TryAddItem((Bag *)s->destination, BONUS_ITEM, 1, HEAP_FIELD)) {
    PrintMessageBox(s, 10);
    GameRecords_IncrementRecordValue(s->records, RECORD_BONUS_BALLS);
    s->state = STATE_FINISH_BONUS;
    return;
  }
  BackToList(s);
}

BOOL MoveCamera(ShopContext *s, const VEC_Vec *step) {
  Camera_Move(step, s->camera);
  // Returns TRUE once, on the last step. With cameraSteps at 8 the camera moves on eight calls,
  // and the caller goes on after the eighth.
  if (++s->cameraStep != s->cameraSteps) return FALSE;
  s->cameraStep = 0;
  return TRUE;
}

void WriteJournal(ShopContext *s) {
  if (s->kind != SHOP_KIND_ITEMS) return;
  const s32 mapId = s->fieldSystem->location->mapId;
  // These maps leave no journal entry, whatever was bought or sold.
  if (MapHeader_GetMapLabelTextID((u32)mapId) == 101 || mapId == 81 || mapId == 446) return;
  JournalEntryLocation *entry = nullptr;
  // The order of the tests decides the entry. Buying and selling in one visit comes first, then a
  // lot of either, and the single purchase or sale last. With nothing bought or sold, no entry is
  // made.
  if (s->purchaseCount > 0 && s->salesCount > 0)
    entry = JournalEntry_CreateEventBusinessAtMart(HEAP_FIELD);
  else if (s->purchaseCount >= 2)
    entry = JournalEntry_CreateEventLotsOfShopping(HEAP_FIELD);
  else if (s->salesCount >= 2)
    entry = JournalEntry_CreateEventSoldALot(HEAP_FIELD);
  else if (s->purchaseCount > 0)
    entry = JournalEntry_CreateEventShoppedAtMart(HEAP_FIELD);
  else if (s->salesCount > 0)
    entry = JournalEntry_CreateEventSoldALittle(HEAP_FIELD);
  if (entry) JournalEntry_SaveData((JournalEntry *)s->journal, entry, 1);
}

void Exit(ShopContext *s) {
  Window_EraseMessageBox(&s->windows[WIN_DESC], FALSE);
  Window_ClearAndCopyToVRAM(&s->windows[WIN_DESC]);
  Window_Remove(&s->windows[WIN_DESC]);
  MessageLoader_Free(s->loader);
  StringTemplate_Free(s->strTemplate);
  String_Free(s->text);
  // The journal entry needs the counts in the context, so it has to be written before the context
  // is freed below. Nothing may use s after this function returns.
  WriteJournal(s);
  if (s->glyphs) FontSpecialChars_Free(s->glyphs);
  Heap_Free(s->stock);
  Heap_Free(s);
}

}  // namespace

// A plain search through the table, where the first matching row wins. 0 means the item has no
// price in points.
u16 Shop_GetItemBPPrice(u16 item) {
  for (const ShopBPPrice &row : sItemToBpPrice)
    if (row.item == item) return row.price;
  return 0;
}

u8 Shop_GetCameraPosDest(FieldSystem *fieldSystem) {
  // The number of camera steps depends on where the player faces at the start: 8 for direction 2,
  // otherwise 10. It is read once and kept for the whole visit.
  return PlayerAvatar_GetFacingDir(fieldSystem->playerAvatar) == 2 ? 8 : 10;
}

void Shop_Start(FieldTask *task, FieldSystem *fieldSystem, const u16 *stock, u8 kind, BOOL departmentStoreFlag) {
  ShopContext *s = (ShopContext *)Heap_Alloc(HEAP_FIELD, sizeof(ShopContext));
  if (!s) return;
  // Several things rely on the zeros: the first state, the null menu and list pointers, the
  // sprites' flag and the counts for the journal.
  std::memset(s, 0, sizeof *s);
  SaveData *save = fieldSystem->saveData;
  s->fieldSystem = fieldSystem;
  s->bgConfig = FieldSystem_GetBgConfig(fieldSystem);
  s->saveData = save;
  s->trainerInfo = (TrainerInfo *)SaveData_GetTrainerInfo(save);
  s->options = (const Options *)SaveData_GetOptions(save);
  s->journal = (Journal *)fieldSystem->journalEntry;
  s->records = SaveData_GetGameRecords(save);
  s->vars = SaveData_GetVarsFlags(save);
  s->kind = kind;
  s->departmentStoreFlag = departmentStoreFlag;
  s->text = String_Init(96, HEAP_FIELD);
  s->cameraSteps = Shop_GetCameraPosDest(fieldSystem);
  if (kind == SHOP_KIND_DECOR)
    s->destination = SaveData_GetUnderground(save);
  else if (kind == SHOP_KIND_SEALS)
    s->destination = SaveData_GetSealCase(save);
  else
    s->destination = SaveData_GetBag(save);
  for (Window &w : s->windows) Window_Init(&w);
  s->glyphs = FontSpecialChars_Init(1, 2, 0, HEAP_FIELD);
  // The count is kept in a byte: a longer list keeps its first 255.
  u32 count = 0;
  while (count < 255 && stock[count] != SHOP_STOCK_END) count++;
  s->stockCount = (u8)count;
  // One place more than the count, for the end mark. The copy lets the caller's table go away
  // while the shop is open.
  s->stock = (u16 *)Heap_Alloc(HEAP_FIELD, (count + 1) * sizeof(u16));
  for (u32 i = 0; i < count; i++) s->stock[i] = stock[i];
  s->stock[count] = SHOP_STOCK_END;
  FieldTask_InitCall(task, FieldTask_InitShop, s);
}

BOOL FieldTask_InitShop(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  ShopContext *s = (ShopContext *)FieldTask_GetEnv(task);
  // The sprites are updated before the state runs, so a state that destroys them is the last thing
  // to touch them in that frame.
  if (s->spritesUp && s->spriteManager.spriteList) SpriteList_Update(s->spriteManager.spriteList);
  switch (s->state) {
    case STATE_CONTEXT_MENU:
      // Runs once per visit. The loader and the template stay until Exit, so
      // STATE_REINIT_CONTEXT_MENU rebuilds only the menu and does not load them again.
      s->loader = MessageLoader_Init(0, MESSAGE_ARCHIVE, SHOP_BANK, HEAP_FIELD);
      s->strTemplate = StringTemplate_Default(HEAP_FIELD);
      InitContextMenu(s);
      s->state = STATE_SELECT_CONTEXT_MENU;
      break;
    case STATE_SELECT_CONTEXT_MENU: {
      const s32 answer = Menu_ProcessInput(s->menu);
      if (answer == MENU_NOTHING_CHOSEN) break;
      if (answer == VALUE_BUY) s->state = STATE_INIT_CAMERA;
      else if (answer == VALUE_SELL) s->state = STATE_START_FADE;
      else {
        CloseContextMenu(s);
        s->state = STATE_PRINT_EXIT;
      }
      break;
    }
    case STATE_INIT_CAMERA:
      // Clears the bottom six rows of the layer, 18 to 23, across the full width.
      Bg_FillTilemapRect(s->bgConfig, LAYER, 0, 0, 18, 32, 6, 0);
      // The counter menu must give up its window before LoadWindows adds the item list in the same
      // slot.
      CloseContextMenu(s);
      LoadWindows(s);
      s->camera = Camera_Alloc(HEAP_FIELD);
      // The shop moves a copy, so the field's own camera is unchanged until the way back is
      // finished.
      Camera_Copy((Camera *)fs->camera, s->camera);
      Camera_SetAsActive(s->camera);
      s->cameraStep = 0;
      s->state = STATE_MOVE_CAMERA;
      break;
    case STATE_MOVE_CAMERA:
      if (!MoveCamera(s, &sShop_CameraSteps[0])) break;
      // The background memory is wiped only when the camera has arrived, and before LoadGraphics
      // fills it with the shop's tiles.
      std::memset(s_HW_BG_VRAM, 0, GX_BG_VRAM_SIZE);
      DrawSprites(s);
      LoadGraphics(s);
      SetBgPriorities(s);
      InitItemsList(s);
      PrintCurrentMoney(s, FALSE);
      s->state = STATE_SELECT_BUY;
      break;
    case STATE_SELECT_BUY:
      SelectBuy(s);
      break;
    case STATE_SHOW_PURCHASE:
      if (!Printed(s)) break;
      SetScrollSpritesPositionXY(s, TRUE);
      ShowOwned(s);
      ShowQuantity(s, FALSE);
      s->state = STATE_SELECT_PURCHASE;
      break;
    case STATE_SELECT_PURCHASE:
      SelectPurchase(s);
      break;
    case STATE_SHOW_CONFIRM:
      if (!Printed(s)) break;
      s->menu = Menu_MakeYesNoChoice(s->bgConfig, &sShop_YesNoChoiceWindowTemplate, LIST_FRAME_TILE, FRAME_PALETTE,
                                     HEAP_FIELD);
      s->state = STATE_SELECT_CONFIRM;
      break;
    case STATE_SELECT_CONFIRM:
      SelectConfirm(s);
      break;
    case STATE_CONFIRM_PURCHASE:
      if (Printed(s)) ConfirmPurchase(s);
      break;
    case STATE_FINISH_PURCHASE:
      if (Printed(s) && AorB()) FinishPurchase(s);
      break;
    case STATE_FINISH_BONUS:
      if (Printed(s) && AorB()) BackToList(s);
      break;
    case STATE_MOVE_CAMERA_BACK:
      if (!MoveCamera(s, &sShop_CameraSteps[1])) break;
      // The moved camera is copied back into the field's before it is deleted, and the field's
      // camera is then made active again so that no deleted one stays in use.
      Camera_Copy(s->camera, (Camera *)fs->camera);
      Camera_Delete(s->camera);
      s->camera = nullptr;
      Camera_SetAsActive((Camera *)fs->camera);
      // Leaving the frontier's list ends the visit. The other kinds return to the counter menu for
      // another choice.
      if (SoldForPoints(s)) {
        s->state = STATE_PRINT_EXIT;
      } else {
        PrintCounterMessage(s, 2);
        s->state = STATE_REINIT_CONTEXT_MENU;
      }
      break;
    case STATE_REINIT_CONTEXT_MENU:
      if (!Printed(s)) break;
      RemoveCounterMessage(s);
      InitContextMenu(s);
      s->state = STATE_SELECT_CONTEXT_MENU;
      break;
    case STATE_START_FADE:
      FieldMap_FadeScreen(0);
      s->state = STATE_FINISH_FADE;
      break;
    case STATE_FINISH_FADE:
      if (!IsScreenFadeDone()) break;
      // The menu stays until the fade is done, so the player does not see it vanish before the bag
      // opens.
      CloseContextMenu(s);
      s->bagContext = BagContext_CreateWithPockets((Bag *)s->destination, sShop_BagPockets, HEAP_FIELD);
      BagContext_Init(s->bagContext, s->saveData, BAG_MODE_SELL, (BagCursor *)fs->bagCursor);
      FieldSystem_StartBagApplication(fs, s->bagContext);
      // From here the other task function runs with the same context, because this one works with
      // field map windows that are gone while the bag is open.
      FieldTask_InitJump(task, FieldTask_ShopMisc, s);
      s->state = STATE_SELL_WAIT;
      break;
    case STATE_REINIT_MESSAGE:
      if (!IsScreenFadeDone()) break;
      PrintCounterMessage(s, 2);
      s->state = STATE_REINIT_CONTEXT_MENU;
      break;
    case STATE_PRINT_EXIT:
      PrintCounterMessage(s, Msg(s, 1, 31));
      s->state = STATE_EXIT;
      break;
    case STATE_EXIT:
      if (!Printed(s) || !AorB()) break;
      Exit(s);
      // The context no longer exists after Exit, so this state returns at once and ends the task.
      return TRUE;
    default:
      break;
  }
  return FALSE;
}

BOOL FieldTask_ShopMisc(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  ShopContext *s = (ShopContext *)FieldTask_GetEnv(task);
  if (s->state == STATE_SELL_WAIT) {
    if (FieldSystem_IsRunningApplication(fs)) return FALSE;
    // The number sold has to be read before the bag's context is freed. WriteJournal uses it at
    // the end of the visit.
    s->salesCount = s->bagContext->soldAmount;
    Heap_Free(s->bagContext);
    s->bagContext = nullptr;
    FieldSystem_StartFieldMap(fs);
    s->state = STATE_SELL_RESTART;
  } else if (s->state == STATE_SELL_RESTART) {
    if (!FieldSystem_IsRunningFieldMap(fs)) return FALSE;
    // The field map has been built again, so the old background pointer is stale and must be
    // fetched anew before any window is added.
    s->bgConfig = FieldSystem_GetBgConfig(fs);
    FieldMap_FadeScreen(1);
    FieldTask_InitJump(task, FieldTask_InitShop, s);
    // Control goes back to FieldTask_InitShop, which waits for the fade and then prints the
    // counter's message.
    s->state = STATE_REINIT_MESSAGE;
  }
  return FALSE;
}

} // namespace QZ_NS
