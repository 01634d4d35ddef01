// What the bag draws: its layers and pictures, the eleven windows and the
// action menu's, the sliding pocket names, the pocket icons and the
// highlight gliding between them, the rows' counts, numbers and marks, the
// description and a machine's move data, the dialogues, and the touch
// screen's pocket buttons and dial.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/bag.h"
#include "f/bag_app.h"
#include "f/bag_context.h"
#include "f/bg_config.h"
#include "f/char_code.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/list_menu.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/move_table.h"
#include "f/player.h"
#include "f/skaskand.h"
#include "f/sound_effects.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/type_icon.h"
#include "f/varc.h"
#include "f/window.h"
#include "f/window_frame.h"
#include "g2d/g2d_data.h"
#include "gx/gx_vram.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the modes and the seven layers (0, 1, 2, 3, 4, 5, 7).
QZ_MACHDATA static GraphicsModes sBagGraphicsModes;
// The strings in these QZ_ASSET lines describe each object's fields in order and size, so they
// must change together with the struct they fill.
QZ_ASSET(QZ_GAME_CODE, "bag_sBagGraphicsModes", sBagGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sBagLayers[7];
// Seven records in the order of kLayers, so the last one, index 6, describes layer 7.
QZ_ASSET(QZ_GAME_CODE, "bag_sBagLayers", sBagLayers, "s32*2,u32*2,u8*8,u32")
// Filled from the ROM: the yes/no window, and the item box's two 5 x 5
// tile blocks (hidden, shown).
QZ_MACHDATA static WindowTemplate sYesNoWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "bag_sYesNoWindowTemplate", sYesNoWindowTemplate, "u8*6,u16")
QZ_MACHDATA static u16 sItemBoxTiles[2][25];
QZ_ASSET(QZ_GAME_CODE, "bag_sItemBoxTiles", sItemBoxTiles, "u16")
// Filled from the ROM: the sprites' templates, the sprite system's OAM and
// transfer settings, its palette slots and the manager's capacities, and
// the bag picture's affine scale (x, y in 1/4096).
QZ_MACHDATA static SpriteTemplate sBagSpriteTemplates[BAG_SPRITES];
// The x and y of these templates are read again in each BagUI_TickSpriteAnimations call to place
// the arrows and the item icon.
QZ_ASSET(QZ_GAME_CODE, "bag_sBagSpriteTemplates", sBagSpriteTemplates, "s16*4,s32*11")
QZ_MACHDATA static RenderOamTemplate sBagOamTemplate;
QZ_ASSET(QZ_GAME_CODE, "bag_sBagOamTemplate", sBagOamTemplate, "s32*8")
QZ_MACHDATA static CharTransferTemplateWithModes sBagCharTemplate;
QZ_ASSET(QZ_GAME_CODE, "bag_sBagCharTemplate", sBagCharTemplate, "s32,u32*4")
QZ_MACHDATA static s32 sBagPaletteSlots;
QZ_ASSET(QZ_GAME_CODE, "bag_sBagPaletteSlots", sBagPaletteSlots, "s32")
QZ_MACHDATA static SpriteResourceCapacities sBagSpriteCapacities;
QZ_ASSET(QZ_GAME_CODE, "bag_sBagSpriteCapacities", sBagSpriteCapacities, "s32*6")
QZ_MACHDATA static s32 sBagPictureScale[2];
QZ_ASSET(QZ_GAME_CODE, "bag_sBagPictureScale", sBagPictureScale, "s32")

namespace {

// Sprite resource ids are separate for each kind of resource: 49404 is both the list cursor's
// tiles (SPRITE_FIRST + 3) and the item icon's palette, without a clash.
enum : u32 {
  BAG_GRAPHICS_ARCHIVE = 13,
  MESSAGE_ARCHIVE = 26,
  ITEM_NAME_BANK = 392,
  MOVE_NAME_BANK = 647,
  WINDOW_FRAME_TILE = 1015,
  WINDOW_FRAME_PALETTE = 14,
  MESSAGE_BOX_TILE = 985,
  MESSAGE_BOX_PALETTE = 12,
  TEXT_AT_ONCE = 0,
  TEXT_NO_COPY = 255,
  COLOUR_ROW = 0x010200,
  COLOUR_TEXT = 0x0F0E00,
  ENTRY_COUNT_NUMBER = 37,
  ENTRY_COUNT_PREFIX = 38,
  ENTRY_CLOSE = 41,
  ENTRY_PROMPT = 42,
  ENTRY_MOVING = 45,
  ENTRY_TRASH_PROMPT = 52,
  ENTRY_MONEY_LABEL = 78,
  ENTRY_MONEY = 79,
  ENTRY_SALE_COUNT = 80,
  ENTRY_SALE_SUM = 81,
  ENTRY_TRASH_COUNT = 84,
  ENTRY_CLOSE_DESCRIPTION = 94,
  ENTRY_TREAT_LABEL = 108,
  ENTRY_TREATS = 109,
  ITEM_RETURN_ICON = 65535,
  ITEM_ICON_ARCHIVE = 16,
  ARROW_ARCHIVE = 62,
  SPRITE_FIRST = 49401,
  SPRITE_ITEM_ICON = 49407,
  SPRITE_ITEM_ICON_PALETTE = 49404,
  SPRITE_MOVE_TYPE = 49409,
  SPRITE_MOVE_CATEGORY = 49410,
  SPRITE_MOVE_ICON_PALETTE = 49406,
  MOVE_ICON_PALETTE_FIRST = 6,
  POCKET_BUTTON_TILE = 8222,
  DIAL_BUTTON_TILE = 12918,
  DIAL_BUTTON_CELL = 237,
  SHOCKWAVE_FRAMES = 2,
  SE_PAGE = 1549,
  ICON_SHEET_WIDTH = 256,
  MARK_SHEET_WIDTH = 64,
};

// One screen height, 192 pixels, in 1/4096 units. The shockwave belongs to the touch screen and is
// placed with this offset.
constexpr FX_fx32 SUB_SCREEN_OFFSET = 192 * 4096;

// Item list, description, pocket name, prompt, the berries pocket's prompt,
// pocket icons, message box, sale count, money, trash count, treat count.
constexpr WindowTemplate kWindows[BAG_WINDOW_COUNT] = {
    {2, 14, 0, 17, 18, 3, 1},   {0, 0, 18, 32, 6, 3, 307},  {2, 0, 13, 36, 3, 3, 499},   {0, 6, 19, 14, 4, 11, 607},
    {0, 6, 19, 13, 4, 11, 607}, {0, 0, 11, 12, 2, 13, 663}, {0, 2, 19, 27, 4, 11, 687},  {0, 19, 13, 12, 4, 3, 823},
    {0, 1, 1, 10, 4, 3, 871},   {0, 24, 19, 7, 4, 3, 903},  {0, 1, 12, 11, 4, 3, 903},
};

// Layer numbers matching sBagLayers index by index. Layer 6 isn't used.
constexpr u8 kLayers[7] = {0, 1, 2, 3, 4, 5, 7};

Window *Win(BagApplication *app, u32 w) { return &app->windows[w]; }

// TEXT_NO_COPY draws into the window's pixels without sending them to VRAM, so the caller copies
// the window when its drawing is done.
void Print(Window *w, u32 font, const String *s, u32 x, u32 y, u32 colour) {
  Text_AddPrinterWithParamsAndColor(w, font, s, x, y, TEXT_NO_COPY, colour, nullptr);
}

// The entry with its slots, printed in the window (right-aligned to end at
// `right` when that is not 0).
void PrintEntry(BagApplication *app, Window *w, u32 entry, u32 x, u32 y, u32 right, u32 colour, u32 font = 0) {
  String *raw = MessageLoader_GetNewString(app->bagTexts, entry);
  String *s = String_Init(256, HEAP_BAG);
  StringTemplate_Format(app->strTemplate, s, raw);
  // With a right edge the x argument is ignored: for a right edge of 96 and a text 30 wide it
  // becomes 66. A text wider than the edge starts at 0, since the unsigned subtraction would wrap.
  if (right) {
    const u32 width = Font_CalcStringWidth(font, s, 0);
    x = right > width ? right - width : 0;
  }
  Print(w, font, s, x, y, colour);
  String_Free(s);
  String_Free(raw);
}

void LoadGraphics(BagApplication *app) {
  VARC *a = app->archive;
  BgConfig *bg = app->bgConfig;
  Graphics_LoadTilesToBgLayerFromOpenVARC(a, 11, bg, 1, 0, 0, FALSE, HEAP_BAG);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(a, 14, bg, 1, 0, 0, FALSE, HEAP_BAG);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(a, 13, bg, 3, 0, 0, FALSE, HEAP_BAG);
  Graphics_LoadPaletteFromOpenVARC(a, 12, PAL_LOAD_MAIN_BG, 0, 0, HEAP_BAG);
  // A palette takes 32 bytes, so offset 416 is palette 13. The loads further down go to touch
  // screen palettes 2 and 3 (offset 64, 64 bytes) and to palette 11 (offset 352), which the
  // prompts and the message box use.
  Graphics_LoadPaletteWithSrcOffsetFromOpenVARC(a, 22, PAL_LOAD_MAIN_BG, 0, 416, 32, HEAP_BAG);
  Graphics_LoadTilesToBgLayerFromOpenVARC(a, 15, bg, 5, 0, 0, FALSE, HEAP_BAG);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(a, 17, bg, 5, 0, 0, FALSE, HEAP_BAG);
  Graphics_LoadPaletteFromOpenVARC(a, 16, PAL_LOAD_SUB_BG, 0, 0, HEAP_BAG);
  Graphics_LoadTilesToBgLayerFromOpenVARC(a, 32, bg, 7, 0, 0, FALSE, HEAP_BAG);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(a, 33, bg, 7, 0, 0, FALSE, HEAP_BAG);
  Graphics_LoadTilesToBgLayerFromOpenVARC(a, 19, bg, 4, 0, 0, FALSE, HEAP_BAG);
  Graphics_LoadPaletteWithSrcOffsetFromOpenVARC(a, 18, PAL_LOAD_SUB_BG, 64, 64, 64, HEAP_BAG);
  Font_LoadScreenIndicatorsPalette(PAL_LOAD_MAIN_BG, 352, HEAP_BAG);
  LoadStandardWindowGraphics(bg, 0, WINDOW_FRAME_TILE, WINDOW_FRAME_PALETTE, 0, HEAP_BAG);
  // The message box's frame is the one picked in the player's options, so the options must be set
  // before the graphics are loaded.
  LoadMessageBoxGraphics(bg, 0, MESSAGE_BOX_TILE, MESSAGE_BOX_PALETTE, (u8)Options_Frame(app->options), HEAP_BAG);
  // Layer 7 holds the dial, and BagUI_RotateDial turns it about this point.
  Bg_ScheduleAffineRotationCenter(bg, 7, BG_OP_SET_CENTER_X, 128);
  Bg_ScheduleAffineRotationCenter(bg, 7, BG_OP_SET_CENTER_Y, 80);
}

// The message box's printer asks about the sounds and plays the page's.
BOOL BagPrinterCallback(TextPrinterTemplate *, u16 query) {
  switch (query) {
    case 1:
      return Sound_IsAnyEffectPlaying();
    case 2:
      return Sound_IsBGMPausedByFanfare();
    case 3:
      Sound_PlayEffect(SE_PAGE);
      return FALSE;
    case 4:
      return Sound_IsEffectPlaying(SE_PAGE) != 0;
    default:
      return FALSE;
  }
}

// A 4-bit picture member's pixels, or null when it holds fewer than a
// sheet of `width` x 16 pixels.
void *LoadSheet(BagApplication *app, u32 member, u32 width, const u8 **pixels) {
  G2dCharacterData *chars = nullptr;
  void *file = Graphics_GetCharDataFromOpenVARC(app->archive, member, FALSE, &chars, HEAP_BAG);
  *pixels = file && chars ? (const u8 *)chars->pRawData : nullptr;
  // Two pixels share a byte, so a sheet 256 wide needs 256 * 16 / 2 = 2048 bytes and one 64 wide
  // needs 512. A shorter member is logged and not drawn, since the blit would read past its end.
  if (*pixels && chars->szByte < width * 16 / 2) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": bag graphics member %u holds %u bytes, not a %u x 16 sheet; not drawn\n",
                 (unsigned)member, (unsigned)chars->szByte, (unsigned)width);
    *pixels = nullptr;
  }
  return file;
}

}  // namespace

// The order matters: banks and layers before the pictures, the archive before whatever reads it,
// the message bank before the labels, and the icon positions and windows before anything is drawn
// with them.
void BagUI_SetUpGraphics(BagApplication *app) {
  const GXBanks banks = {GX_VRAM_A, GX_VRAM_NONE, GX_VRAM_C, GX_VRAM_NONE, GX_VRAM_B,
                         GX_VRAM_NONE, GX_VRAM_I, GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE};
  GXLayers_SetBanks(&banks);
  SetAllGraphicsModes(&sBagGraphicsModes);
  for (u32 i = 0; i < 7; i++)
    Bg_InitFromTemplate(app->bgConfig, kLayers[i], &sBagLayers[i], kLayers[i] == 7 ? BG_KIND_AFFINE : BG_KIND_TEXT);
  // No tilemap is loaded from the archive for these three; they hold the windows and the touch
  // buttons, so they start out empty.
  for (u8 layer : {(u8)0, (u8)2, (u8)4}) Bg_ClearTilemap(app->bgConfig, layer);
  Bg_ClearTilesRange(0, 32, 0, HEAP_BAG);
  Bg_ClearTilesRange(4, 32, 0, HEAP_BAG);
  // Stays open until BagUI_FreeGraphics, because the icon and mark sheets are read from it at each
  // drawing and the sprites at their creation.
  app->archive = VARC_ctor(BAG_GRAPHICS_ARCHIVE, HEAP_BAG);
  LoadGraphics(app);
  app->bagTexts = MessageLoader_Init(0, MESSAGE_ARCHIVE, BAG_BANK, HEAP_BAG);
  app->itemNames = MessageLoader_Init(0, MESSAGE_ARCHIVE, ITEM_NAME_BANK, HEAP_BAG);
  app->moveNames = MessageLoader_Init(0, MESSAGE_ARCHIVE, MOVE_NAME_BANK, HEAP_BAG);
  app->strTemplate = StringTemplate_Default(HEAP_BAG);
  app->message = String_Init(256, HEAP_BAG);
  app->specialChars = FontSpecialChars_Init(1, 2, 0, HEAP_BAG);
  for (String *&s : app->itemNameStrings) s = String_Init(18, HEAP_BAG);
  // The selector icons and the highlight's first position below depend on these values.
  BagUI_ComputeIconPositions(app);
  BagUI_DrawDialButton(app, 0);
  // With a single pocket there is nothing to switch to, so neither buttons nor arrows are shown.
  if (app->pocketCount > 1)
    for (u32 i = 0; i < app->pocketCount; i++) BagUI_DrawPocketButton(app, i, 0);
  RenderControlFlags_SetSpeedUpOnTouch(TRUE);
  BagUI_CreateWindows(app);
  BagUI_LoadPocketNames(app);
  BagUI_ClearPocketNameBox(app);
  BagUI_PrintPocketNames(app, 0, 0);
  BagUI_DrawPocketSelectorIcons(app);
  BagUI_LoadItemActionStrings(app);
  BagUI_LoadItemCountStrings(app);
  VramTransfer_New(32, HEAP_BAG);
  app->highlightPalette = 1;
  app->itemIconShown = TRUE;
  app->pocketArrowsShown = app->pocketCount > 1;
  // The highlight's position is kept in 1/4096 of a pixel, so that its glide can take fractional
  // steps.
  app->highlightX = BagUI_HighlightTargetX(app, app->context->shownPocket) * 4096;
  // Sent once everything has been drawn into the tilemap buffers, and before the layers are
  // switched on, so no half-built screen appears.
  for (u8 layer : kLayers) Bg_ScheduleTilemapTransfer(app->bgConfig, layer);
  GXLayers_EngineAToggleLayers(0x1F, TRUE);
  GXLayers_EngineBToggleLayers(0x10 | 0x01 | 0x02 | 0x08, TRUE);
}

// The reverse of the setup. Windows go before the tilemap buffers they draw into, and the
// background config last, since the calls above still use it. The action menu's window isn't in
// app->windows and has to be closed by BagUI_CloseItemActionsMenu.
void BagUI_FreeGraphics(BagApplication *app) {
  BagUI_DeleteWindows(app);
  for (u8 layer : kLayers) Bg_FreeTilemapBuffer(app->bgConfig, layer);
  VramTransfer_Free();
  BagUI_FreeItemActionStrings(app);
  BagUI_FreePocketNames(app);
  BagUI_FreeItemCountStrings(app);
  for (String *&s : app->itemNameStrings) String_Free(s), s = nullptr;
  if (app->listChoices) StringList_Free(app->listChoices), app->listChoices = nullptr;
  String_Free(app->message);
  MessageLoader_Free(app->moveNames);
  MessageLoader_Free(app->itemNames);
  MessageLoader_Free(app->bagTexts);
  if (app->specialChars) FontSpecialChars_Free(app->specialChars), app->specialChars = nullptr;
  StringTemplate_Free(app->strTemplate);
  VARC_dtor(app->archive);
  Heap_Free(app->bgConfig);
  app->bgConfig = nullptr;
}

void BagUI_CreateWindows(BagApplication *app) {
  for (u32 i = 0; i < BAG_WINDOW_COUNT; i++) Window_AddFromTemplate(app->bgConfig, &app->windows[i], &kWindows[i]);
  // Only columns 12-23 of the pocket name's first two rows are shown, at
  // columns 0-11 of rows 13 and 14.
  u16 *map = (u16 *)Bg_GetTilemapBuffer(app->bgConfig, 2);
  if (map)
    for (u32 i = 0; i < 12; i++) {
      // The window starts at tile 499 and is 36 wide, so column 12 of its first row is 499 + 12 =
      // 511 and of its second row 511 + 36 = 547. The 3 in the top four bits is the palette. A
      // change to the window's first tile or width must be carried over here.
      map[13 * 32 + i] = (u16)((511 + i) | 3 << 12);
      map[14 * 32 + i] = (u16)((547 + i) | 3 << 12);
    }
}

void BagUI_DeleteWindows(BagApplication *app) {
  // Windows that were never added or are already removed are skipped.
  for (Window &w : app->windows)
    if (Window_IsInUse(&w)) Window_Remove(&w);
}

void BagUI_LoadPocketNames(BagApplication *app) {
  MessageLoader *names = MessageLoader_Init(0, MESSAGE_ARCHIVE, BAG_POCKET_NAME_BANK, HEAP_BAG);
  // The names are stored by the pocket's position in the bag, not by its type; the type only picks
  // the text.
  for (u32 i = 0; i < app->pocketCount; i++)
    app->pocketNames[i] = MessageLoader_GetNewString(names, app->context->pockets[i].pocket);
  MessageLoader_Free(names);
}

void BagUI_FreePocketNames(BagApplication *app) {
  for (String *&s : app->pocketNames)
    if (s) String_Free(s), s = nullptr;
}

void BagUI_ClearPocketNameBox(BagApplication *app) { Window_FillTilemap(Win(app, BAG_WIN_POCKET_NAME), 0); }

// Draws the shown name and, while sliding, the target's name beside it. A step is 12 pixels and
// the names lie 96 apart, so after 8 steps the target stands where the shown one began: 50 + 96 =
// 146 one way, 242 - 96 = 146 the other.
void BagUI_PrintPocketNames(BagApplication *app, u32 slide, u32 direction) {
  Window *w = Win(app, BAG_WIN_POCKET_NAME);
  Window_FillTilemap(w, 0);
  const s32 s = direction == 0 ? 1 : -1, b = direction == 0 ? 50 : 242;
  auto centred = [&](u32 pocket, s32 centre) {
    const String *name = app->pocketNames[pocket];
    if (!name) return;
    const s32 x = centre - (s32)Font_CalcStringWidth(0, name, 0) / 2;
    // A name that would begin left of the window is left out, because the printer takes an
    // unsigned x.
    if (x >= 0) Print(w, 0, name, (u32)x, 2, COLOUR_ROW);
  };
  centred(app->context->shownPocket, 146 + 12 * (s32)slide * s);
  if (slide != 0) centred(app->switchTarget, b + 12 * (s32)slide * s);
  // Just the tiles are sent; the map entries that show them were written once in
  // BagUI_CreateWindows.
  Window_LoadTiles(w);
}

// Spreads icons 10 pixels wide evenly. For 8 pockets the gap is (90 - 80) / 9 = 1, so the first
// icon is at 7 and the stride is 11, a gap plus an icon; the last one starts at 84 and ends inside
// the window's 96 pixels. No pockets counts as one.
void BagUI_ComputeIconPositions(BagApplication *app) {
  const u32 n = app->pocketCount ? app->pocketCount : 1;
  app->iconStart = (u8)((90 - 10 * n) / (n + 1) + 6);
  app->iconStride = (u8)(app->iconStart + 4);
}

void BagUI_DrawPocketSelectorIcon(BagApplication *app, u32 pocket, BOOL selected) {
  const u8 *sheet = nullptr;
  void *file = LoadSheet(app, 21, ICON_SHEET_WIDTH, &sheet);
  if (sheet) {
    // The sheet is ordered by pocket type while the drawing place follows the position in the bag,
    // so the two must not be mixed up.
    const u32 type = app->context->pockets[pocket].pocket;
    // Each type takes 32 pixels of the sheet, plain picture first and selected one 16 further on:
    // type 3 selected starts at 3 * 32 + 16 = 112.
    Window_BlitBitmapRect(Win(app, BAG_WIN_POCKET_ICONS), sheet, (u16)(32 * type + (selected ? 16 : 0)), 0, 256, 16,
                          (u16)(app->iconStart + app->iconStride * pocket), 3, 10, 10);
  }
  if (file) Heap_Free(file);
  Window_LoadTiles(Win(app, BAG_WIN_POCKET_ICONS));
}

void BagUI_DrawPocketSelectorIcons(BagApplication *app) {
  Window_FillTilemap(Win(app, BAG_WIN_POCKET_ICONS), 0);
  for (u32 i = 0; i < app->pocketCount; i++) BagUI_DrawPocketSelectorIcon(app, i, i == app->context->shownPocket);
}

// Neither clears the window nor copies it to VRAM; the caller does both. The text starts at 40
// because the item box fills the first five tile columns.
void BagUI_PrintItemDescription(BagApplication *app, u32 item) {
  Window *w = Win(app, BAG_WIN_DESCRIPTION);
  String *s = String_Init(130, HEAP_BAG);
  // This value stands for the list's closing row, which has no item data, so its text comes from
  // the bag's own bank.
  if (item == ITEM_RETURN_ICON) MessageLoader_GetString(app->bagTexts, ENTRY_CLOSE_DESCRIPTION, s);
  else Item_LoadDescription(s, (u16)item, HEAP_BAG);
  Print(w, 0, s, 40, 0, COLOUR_TEXT);
  String_Free(s);
}

// The labels are printed first, then the values beside them. The values share template slot 0, so
// each number has to be set right before its own entry is printed.
void BagUI_PrintTMHMMoveStats(BagApplication *app, u32 item) {
  Window *w = Win(app, BAG_WIN_DESCRIPTION);
  const u16 move = Item_MoveForTMHM((u16)item);
  Window_FillTilemap(w, 0);
  PrintEntry(app, w, 98, 0, 0, 0, COLOUR_TEXT);
  PrintEntry(app, w, 86, 0, 16, 0, COLOUR_TEXT);
  PrintEntry(app, w, 89, 96, 0, 0, COLOUR_TEXT);
  PrintEntry(app, w, 87, 96, 16, 0, COLOUR_TEXT);
  PrintEntry(app, w, 88, 96, 32, 0, COLOUR_TEXT);
  StringTemplate_SetNumber(app->strTemplate, 0, MoveTable_CalcMaxPP(move, 0), 2, 1, 1);
  PrintEntry(app, w, 90, 48, 16, 0, COLOUR_TEXT);
  const u32 power = MoveTable_LoadParam(move, 2), accuracy = MoveTable_LoadParam(move, 4);
  StringTemplate_SetNumber(app->strTemplate, 0, (s32)power, 3, 0, 1);
  // A power of 0 or 1 isn't shown as a number: entry 24 takes its place, as it does below for an
  // accuracy of 0.
  PrintEntry(app, w, power <= 1 ? 24 : 91, 160, 16, 0, COLOUR_TEXT);
  StringTemplate_SetNumber(app->strTemplate, 0, (s32)accuracy, 3, 0, 1);
  PrintEntry(app, w, accuracy == 0 ? 24 : 91, 160, 32, 0, COLOUR_TEXT);
  // Also marks the two icons as shown, so they appear with the next BagUI_TickSpriteAnimations.
  BagUI_UpdateTypeAndCategoryIcons(app, move);
  Window_CopyToVRAM(w);
}

// Loaded once and kept, since every row of the list that shows a count uses both.
void BagUI_LoadItemCountStrings(BagApplication *app) {
  app->countPrefix = MessageLoader_GetNewString(app->bagTexts, ENTRY_COUNT_PREFIX);
  app->countNumber = MessageLoader_GetNewString(app->bagTexts, ENTRY_COUNT_NUMBER);
}

void BagUI_FreeItemCountStrings(BagApplication *app) {
  if (app->countPrefix) String_Free(app->countPrefix), app->countPrefix = nullptr;
  if (app->countNumber) String_Free(app->countNumber), app->countNumber = nullptr;
}

void BagUI_PrintItemCount(BagApplication *app, u32 quantity, u32 y, u32 colour) {
  Window *w = Win(app, BAG_WIN_LIST);
  Print(w, 0, app->countPrefix, BagApp_CurrentPocketType(app) == POCKET_MACHINES ? 115 : 109, y, colour);
  String *s = String_Init(16, HEAP_BAG);
  StringTemplate_SetNumber(app->strTemplate, 0, (s32)quantity, 3, 0, 1);
  StringTemplate_Format(app->strTemplate, s, app->countNumber);
  const u32 width = Font_CalcStringWidth(0, s, 0);
  // Right-aligned to pixel 134: a number 18 wide starts at 116. The prefix keeps a fixed place, so
  // the digits line up from row to row.
  Print(w, 0, s, width < 134 ? 134 - width : 0, y, colour);
  String_Free(s);
}

// Items from 420 on are numbered from 419 and the ones below from 327, so 420 and 328 both show as
// number 1. The upper group gets a mark from the sheet and digits from the special font, the lower
// one plain text.
void BagUI_PrintTMHMNumber(BagApplication *app, u32 item, u32 y, u32 colour) {
  Window *w = Win(app, BAG_WIN_LIST);
  String *s = String_Init(8, HEAP_BAG);
  if (item >= 420) {
    const u8 *sheet = nullptr;
    void *file = LoadSheet(app, 38, MARK_SHEET_WIDTH, &sheet);
    // The mark is the 24 pixels right of the registered mark, which takes the first 40 of the same
    // 64-pixel sheet.
    if (sheet) Window_BlitBitmapRect(w, sheet, 40, 0, 64, 16, 0, (u16)y, 24, 16);
    if (file) Heap_Free(file);
    if (app->specialChars) FontSpecialChars_DrawPartyScreenHPText(app->specialChars, item - 419, 2, 1, w, 16, y + 5);
  } else {
    String_FormatInt(s, (s32)(item - 327), 2, 2, 1);
    Print(w, 0, s, 0, y + 5, colour);
  }
  String_Free(s);
}

void BagUI_PrintBerryNumber(BagApplication *app, u32 item, u32 y, u32 colour) {
  String *s = String_Init(8, HEAP_BAG);
  // The berry's number counts from 0 and is shown from 1.
  String_FormatInt(s, Item_BerryNumber((u16)item) + 1, 2, 2, 1);
  Print(Win(app, BAG_WIN_LIST), 0, s, 0, y + 5, colour);
  String_Free(s);
}

void BagUI_PrintCloseBagEntry(BagApplication *app, u32 y) {
  Window *w = Win(app, BAG_WIN_LIST);
  // Clears the full row first, 17 columns of 8 pixels, so nothing from an earlier row shows
  // through.
  Window_FillRectWithColor(w, 0, 0, (u16)y, 136, 16);
  String *s = MessageLoader_GetNewString(app->bagTexts, ENTRY_CLOSE);
  Print(w, 0, s, 0, y, COLOUR_ROW);
  String_Free(s);
}

void BagUI_DrawRegisteredIcon(BagApplication *app, u32 y) {
  const u8 *sheet = nullptr;
  void *file = LoadSheet(app, 38, MARK_SHEET_WIDTH, &sheet);
  if (sheet) Window_BlitBitmapRect(Win(app, BAG_WIN_LIST), sheet, 0, 0, 64, 16, 96, (u16)y, 40, 16);
  if (file) Heap_Free(file);
}

void BagUI_LoadItemActionStrings(BagApplication *app) {
  // Text entries in the order of the BAG_ACTION_ ids, cancel last. This order has to match
  // sItemActionFuncs, or a label would run another action.
  static constexpr u8 kLabels[BAG_ACTION_COUNT] = {0, 6, 16, 95, 96, 1, 2, 18, 3, 4, 5, 8};
  for (u32 i = 0; i < BAG_ACTION_COUNT; i++) app->actionLabels[i] = MessageLoader_GetNewString(app->bagTexts, kLabels[i]);
}

void BagUI_FreeItemActionStrings(BagApplication *app) {
  for (String *&s : app->actionLabels)
    if (s) String_Free(s), s = nullptr;
}

// Needs app->actionIds and app->actionCount from BagApp_BuildActions. It makes the window, the
// choices and the menu, which BagUI_CloseItemActionsMenu takes down again.
void BagUI_ShowItemActionsMenu(BagApplication *app, u16 item) {
  const u32 n = app->actionCount;
  const BOOL berries = BagApp_CurrentPocketType(app) == POCKET_BERRIES;
  // Two rows per entry and a bottom that stays put: 4 entries give top 15 and height 8, 6 give top
  // 11 and height 12, and both end at row 22. The berries pocket's window is a column wider to the
  // left, with its narrower prompt beside it.
  Window_Add(app->bgConfig, &app->actionWindow, 0, berries ? 23 : 24, (u8)(23 - 2 * n), berries ? 8 : 7, (u8)(2 * n), 3,
             823);
  app->actionChoices = StringList_New(n, HEAP_BAG);
  for (u32 i = 0; i < n; i++)
    StringList_AddFromString(app->actionChoices, app->actionLabels[app->actionIds[i]], BagApp_ActionValue(app->actionIds[i]));
  MenuTemplate t = {app->actionChoices, &app->actionWindow, 0, 1, (u8)n, 0, 0, 0};
  // From four entries on the cursor wraps from one end of the menu to the other.
  if (n >= 4) t.loopAround = 1;
  app->menu = Menu_New(&t, 8, 0, 0, HEAP_BAG, PAD_BUTTON_B);
  // Machines get their move's data in the description window in place of the prompt, which is why
  // closing the menu erases no prompt for them.
  if (BagApp_CurrentPocketType(app) == POCKET_MACHINES) {
    BagUI_PrintTMHMMoveStats(app, item);
  } else {
    Window *w = Win(app, berries ? BAG_WIN_PROMPT_BERRIES : BAG_WIN_PROMPT);
    Window_DrawMessageBoxWithScrollCursor(w, TRUE, MESSAGE_BOX_TILE, MESSAGE_BOX_PALETTE);
    Window_FillTilemap(w, 15);
    StringTemplate_SetItemName(app->strTemplate, 0, item);
    PrintEntry(app, w, ENTRY_PROMPT, 0, 0, 0, 0x010200, 1);
    Window_CopyToVRAM(w);
  }
  Window_DrawStandardFrame(&app->actionWindow, TRUE, WINDOW_FRAME_TILE, WINDOW_FRAME_PALETTE);
  Window_CopyToVRAM(&app->actionWindow);
}

// Must run while the same pocket is still current, since the pocket's type decides which prompt is
// erased.
void BagUI_CloseItemActionsMenu(BagApplication *app) {
  const u32 type = BagApp_CurrentPocketType(app);
  if (type != POCKET_MACHINES) {
    Window *w = Win(app, type == POCKET_BERRIES ? BAG_WIN_PROMPT_BERRIES : BAG_WIN_PROMPT);
    Window_EraseMessageBox(w, TRUE);
    Window_ClearAndCopyToVRAM(w);
  }
  if (app->menu) {
    Window_EraseStandardFrame(&app->actionWindow, TRUE);
    // The menu goes first because it still refers to the choices and the window, which are
    // released after it.
    Menu_Free(app->menu, nullptr);
    app->menu = nullptr;
  }
  if (app->actionChoices) StringList_Free(app->actionChoices), app->actionChoices = nullptr;
  // The window is added anew at each opening, so it must be removed here and not just cleared.
  if (Window_IsInUse(&app->actionWindow)) {
    Window_ClearAndCopyToVRAM(&app->actionWindow);
    Window_Remove(&app->actionWindow);
  }
  BagUI_ShowDescriptionWindow(app);
  // Takes the move type and category sprites away at the next BagUI_TickSpriteAnimations.
  app->machineIconsShown = FALSE;
}

void BagUI_PrintMovingItemMsg(BagApplication *app, u16 item) {
  Window *w = Win(app, BAG_WIN_DESCRIPTION);
  Window_FillTilemap(w, 0);
  StringTemplate_SetItemName(app->strTemplate, 0, item);
  PrintEntry(app, w, ENTRY_MOVING, 40, 0, 0, COLOUR_TEXT);
  Window_CopyToVRAM(w);
}

// app->count must be set beforehand, since the count is printed at once.
// BagUI_CloseItemTrashWindows erases the same two windows.
void BagUI_ShowItemTrashWindows(BagApplication *app, u16 item) {
  Window *count = Win(app, BAG_WIN_TRASH_COUNT), *prompt = Win(app, BAG_WIN_PROMPT);
  Window_DrawStandardFrame(count, TRUE, WINDOW_FRAME_TILE, WINDOW_FRAME_PALETTE);
  BagUI_PrintItemTrashCount(app);
  Window_DrawMessageBoxWithScrollCursor(prompt, TRUE, MESSAGE_BOX_TILE, MESSAGE_BOX_PALETTE);
  Window_FillTilemap(prompt, 15);
  StringTemplate_SetItemName(app->strTemplate, 0, item);
  PrintEntry(app, prompt, ENTRY_TRASH_PROMPT, 0, 0, 0, 0x010200, 1);
  Window_CopyToVRAM(prompt);
}

// Called again at each change of the count: the window is filled anew so that the old digits don't
// stay behind.
void BagUI_PrintItemTrashCount(BagApplication *app) {
  Window *w = Win(app, BAG_WIN_TRASH_COUNT);
  Window_FillTilemap(w, 15);
  StringTemplate_SetNumber(app->strTemplate, 0, app->count, 3, 2, 1);
  PrintEntry(app, w, ENTRY_TRASH_COUNT, 16, 8, 0, 0x010200);
  Window_CopyToVRAM(w);
}

void BagUI_CloseItemTrashWindows(BagApplication *app) {
  for (u32 i : {(u32)BAG_WIN_TRASH_COUNT, (u32)BAG_WIN_PROMPT}) {
    Window *w = Win(app, i);
    // The count has a standard frame and the prompt a message box frame, and each needs the
    // matching erase.
    if (i == BAG_WIN_TRASH_COUNT) Window_EraseStandardFrame(w, TRUE);
    else Window_EraseMessageBox(w, TRUE);
    Window_ClearAndCopyToVRAM(w);
  }
  BagUI_ShowDescriptionWindow(app);
}

// Prints app->message, so the text must be formatted there first. Printing goes on over later
// frames at the speed set in the options.
void BagUI_PrintStrBufferToWideMsgBox(BagApplication *app) {
  Window *w = Win(app, BAG_WIN_MESSAGE);
  Window_DrawMessageBoxWithScrollCursor(w, FALSE, MESSAGE_BOX_TILE, MESSAGE_BOX_PALETTE);
  Window_FillTilemap(w, 15);
  RenderControlFlags_SetCanABSpeedUpPrint(TRUE);
  RenderControlFlags_SetAutoScrollFlags(0);
  // The id is kept for Printed and BagUI_IsMessageDismissed, which ask whether this printer is
  // still running. The 15 in the colour repeats the window's fill, so the letters' background
  // matches the box.
  app->printerId = Text_AddPrinterWithParamsAndColor(w, 1, app->message, 0, 0, Options_TextFrameDelay(app->options),
                                                     0x010200 | 15, BagPrinterCallback);
}

void BagUI_EraseMessageBox(BagApplication *app) {
  Window *w = Win(app, BAG_WIN_MESSAGE);
  Window_EraseMessageBox(w, TRUE);
  Window_ClearAndCopyToVRAM(w);
}

void BagUI_ShowYesNoMenu(BagApplication *app) {
  // Stored in the same app->menu as the action menu, which must be closed by then or its pointer
  // would be lost. YesNoInput drives this menu and clears the pointer.
  app->menu = Menu_MakeYesNoChoice(app->bgConfig, &sYesNoWindowTemplate, WINDOW_FRAME_TILE, WINDOW_FRAME_PALETTE, HEAP_BAG);
}

// The frame is drawn on the first call alone; later calls refill the inside. The sum ends at pixel
// 96, the right edge of a window 12 columns wide.
void BagUI_PrintSellCountAndValue(BagApplication *app, BOOL first) {
  Window *w = Win(app, BAG_WIN_SALE_COUNT);
  if (first) Window_DrawStandardFrame(w, TRUE, WINDOW_FRAME_TILE, WINDOW_FRAME_PALETTE);
  Window_FillTilemap(w, 15);
  StringTemplate_SetNumber(app->strTemplate, 0, app->count, 2, 2, 1);
  PrintEntry(app, w, ENTRY_SALE_COUNT, 0, 8, 0, 0x010200);
  StringTemplate_SetNumber(app->strTemplate, 0, (s32)((u32)app->count * app->unitPrice), 6, 1, 1);
  PrintEntry(app, w, ENTRY_SALE_SUM, 0, 8, 96, 0x010200);
  Window_CopyToVRAM(w);
}

void BagUI_PrintMoney(BagApplication *app, BOOL first) {
  Window *w = Win(app, BAG_WIN_MONEY);
  if (first) {
    Window_FillTilemap(w, 15);
    Window_DrawStandardFrame(w, TRUE, WINDOW_FRAME_TILE, WINDOW_FRAME_PALETTE);
    PrintEntry(app, w, ENTRY_MONEY_LABEL, 0, 0, 0, 0x010200);
  } else {
    // After a sale just the lower line with the amount is cleared, and the label above it stays.
    Window_FillRectWithColor(w, 15, 0, 16, 80, 16);
  }
  StringTemplate_SetNumber(app->strTemplate, 0, (s32)TrainerInfo_Money(app->trainerInfo), 6, 1, 1);
  PrintEntry(app, w, ENTRY_MONEY, 0, 16, 80, 0x010200);
  Window_CopyToVRAM(w);
}

void BagUI_EraseMoneyWindow(BagApplication *app) {
  Window *w = Win(app, BAG_WIN_MONEY);
  Window_EraseStandardFrame(w, TRUE);
  Window_ClearAndCopyToVRAM(w);
}

void BagUI_EraseSaleCountWindow(BagApplication *app) {
  Window *w = Win(app, BAG_WIN_SALE_COUNT);
  Window_EraseStandardFrame(w, TRUE);
  Window_ClearAndCopyToVRAM(w);
}

// The number ends at pixel 88, the right edge of this window's 11 columns.
void BagUI_DrawSkaskandCountMsgBox(BagApplication *app) {
  Window *w = Win(app, BAG_WIN_TREAT_COUNT);
  Window_DrawStandardFrame(w, TRUE, WINDOW_FRAME_TILE, WINDOW_FRAME_PALETTE);
  Window_FillTilemap(w, 15);
  PrintEntry(app, w, ENTRY_TREAT_LABEL, 0, 0, 0, 0x010200);
  StringTemplate_SetNumber(app->strTemplate, 0,
                           (s32)SkaskandCase_CountFilledSlots(SaveData_GetSkaskandCase(app->context->saveData)), 3, 1, 1);
  PrintEntry(app, w, ENTRY_TREATS, 0, 16, 88, 0x010200);
  Window_CopyToVRAM(w);
}

// Copies what the window already holds and draws nothing, so it also brings back a description
// that was covered by another window.
void BagUI_ShowDescriptionWindow(BagApplication *app) { Window_CopyToVRAM(Win(app, BAG_WIN_DESCRIPTION)); }

// Only stored here; BagUI_TickSpriteAnimations applies it to the highlight and the list cursor.
void BagUI_SetHighlightSpritesPalette(BagApplication *app, u8 palette) { app->highlightPalette = palette; }

// The x of an icon's middle in pixels. With 8 pockets, start 7 and stride 11, position 2 gives 7 +
// 22 + 6 = 35.
s32 BagUI_HighlightTargetX(const BagApplication *app, u32 pocket) {
  return app->iconStart + app->iconStride * (s32)pocket + 6;
}

// Splits the way into eight steps that start wide and get shorter. It starts from the highlight's
// present place, so a new target during a glide causes no jump.
void BagUI_StartMovingPocketHighlight(BagApplication *app, u32 target) {
  const s32 to = BagUI_HighlightTargetX(app, target) * 4096;
  app->highlightTarget = (u8)target;
  app->highlightRight = to >= app->highlightX;
  // The distance is kept positive and the direction separately in highlightRight.
  const s32 distance = app->highlightRight ? to - app->highlightX : app->highlightX - to, u = distance / 100;
  // Percentages of the way, adding up to 100; the first and last steps don't move.
  static constexpr s32 kShares[8] = {0, 40, 25, 15, 10, 7, 3, 0};
  for (u32 i = 0; i < 8; i++) app->highlightSteps[i] = kShares[i] * u;
  app->highlightStep = 0;
  app->highlightMoving = TRUE;
}

void BagUI_StepPocketHighlightMovement(BagApplication *app) {
  if (!app->highlightMoving) return;
  const s32 step = app->highlightSteps[app->highlightStep++];
  app->highlightX += app->highlightRight ? step : -step;
  if (app->highlightStep >= 8) {
    // The division by 100 rounds down, so the steps can fall short: 22 pixels are 90112 units, but
    // the steps add up to 901 * 100 = 90100. Setting the exact target at the end keeps the error
    // from building up.
    app->highlightX = BagUI_HighlightTargetX(app, app->highlightTarget) * 4096;
    app->highlightMoving = FALSE;
  }
}

BOOL BagUI_IsPocketHighlightDoneMoving(const BagApplication *app) { return !app->highlightMoving; }

void BagUI_ShowItemCountArrows(BagApplication *app, BOOL sale) {
  app->countArrowsShown = TRUE;
  // Picks between the two screen places for the arrows, beside the sale count or beside the trash
  // count.
  app->countArrowsSale = (u8)sale;
}

// Leaves the sale flag alone, so the arrows come back in the same place.
void BagUI_ToggleItemCountArrows(BagApplication *app, BOOL show) { app->countArrowsShown = (u8)show; }

void BagUI_ShowItemIcon(BagApplication *app, BOOL show) {
  // Swaps the box's background tiles on layer 1, five by five from row 18. The icon sprite follows
  // through itemIconShown, so box and icon go together.
  Bg_LoadToTilemapRect(app->bgConfig, 1, sItemBoxTiles[show ? 1 : 0], 0, 18, 5, 5);
  Bg_ScheduleTilemapTransfer(app->bgConfig, 1);
  app->itemIconShown = (u8)show;
}

void BagUI_UpdateItemSprite(BagApplication *app, u16 item) {
  // The same item again costs nothing: its tiles and palette are already loaded.
  if (app->shownIcon == item && app->sprites[BAG_SPRITE_ITEM_ICON]) return;
  app->shownIcon = item;
  if (!app->spriteSystem) return;
  // Replaces the tiles under their existing id, so the sprite made in BagUI_InitSprites shows the
  // new icon without being created again.
  SpriteSystem_ReplaceCharResObj(app->spriteSystem, app->spriteManager, ITEM_ICON_ARCHIVE, Item_FileID(item, 1), FALSE,
                                 SPRITE_ITEM_ICON);
  SpriteSystem_ReplacePlttResObj(app->spriteSystem, app->spriteManager, ITEM_ICON_ARCHIVE, Item_FileID(item, 2), FALSE,
                                 SPRITE_ITEM_ICON_PALETTE);
}

void BagUI_UpdateTypeAndCategoryIcons(BagApplication *app, u32 move) {
  // Set even when there is no sprite system, so the flag tells the menu's state by itself.
  app->machineIconsShown = TRUE;
  if (!app->spriteSystem) return;
  const u32 type = MoveTable_LoadParam(move, MOVEATTRIBUTE_TYPE), category = MoveTable_LoadParam(move, MOVEATTRIBUTE_CLASS);
  SpriteSystem_ReplaceCharResObj(app->spriteSystem, app->spriteManager, TypeIcon_GetVARC(), TypeIcon_GetChar(type), TRUE,
                                 SPRITE_MOVE_TYPE);
  SpriteSystem_ReplaceCharResObj(app->spriteSystem, app->spriteManager, TypeIcon_GetVARC(),
                                 CategoryIcon_GetChar(category), TRUE, SPRITE_MOVE_CATEGORY);
  // The icons' palettes start at sprite palette 6, so the palette number within their own file is
  // moved up by that much.
  if (ManagedSprite *icon = app->sprites[BAG_SPRITE_MOVE_TYPE])
    ManagedSprite_SetExplicitPalette(icon, TypeIcon_GetPltt(type) + MOVE_ICON_PALETTE_FIRST);
  if (ManagedSprite *icon = app->sprites[BAG_SPRITE_MOVE_CATEGORY])
    ManagedSprite_SetExplicitPalette(icon, CategoryIcon_GetPltt(category) + MOVE_ICON_PALETTE_FIRST);
}

// Restarts the animation even if one is running. The state is kept without a sprite too, so the
// tick below can still end it.
void BagUI_DrawBtnShockwave(BagApplication *app, s16 x, s16 y) {
  app->shockwaveShown = TRUE;
  app->shockwaveFrame = 0;
  app->shockwaveX = x, app->shockwaveY = y;
  ManagedSprite *s = app->sprites[BAG_SPRITE_SHOCKWAVE];
  if (!s) return;
  ManagedSprite_SetPositionXYWithSubscreenOffset(s, x, y, SUB_SCREEN_OFFSET);
  ManagedSprite_SetAnim(s, 0);
  ManagedSprite_SetAnimationFrame(s, 0);
  ManagedSprite_SetDrawFlag(s, TRUE);
}

void BagUI_TickBtnShockwaveAnim(BagApplication *app) {
  if (!app->shockwaveShown) return;
  ManagedSprite *s = app->sprites[BAG_SPRITE_SHOCKWAVE];
  if (s) ManagedSprite_TickNFrames(s, 4096);
  // Without a sprite the calls are counted instead, so the effect ends after two ticks in either
  // case.
  app->shockwaveFrame = s ? (u8)ManagedSprite_GetAnimationFrame(s) : (u8)(app->shockwaveFrame + 1);
  if (app->shockwaveFrame >= SHOCKWAVE_FRAMES) {
    app->shockwaveShown = FALSE;
    if (s) ManagedSprite_SetDrawFlag(s, FALSE);
  }
}

// Runs after BagUI_SetUpGraphics, whose archive it reads. The system and manager come first, then
// the resources, and last the sprites that refer to them by id.
void BagUI_InitSprites(BagApplication *app) {
  GXLayers_EngineAToggleLayers(0x10, TRUE);
  GXLayers_EngineBToggleLayers(0x10, TRUE);
  SpriteSystem *sys = app->spriteSystem = SpriteSystem_Alloc(HEAP_BAG);
  SpriteSystem_Init(sys, &sBagOamTemplate, &sBagCharTemplate, sBagPaletteSlots);
  SpriteManager *man = app->spriteManager = SpriteManager_New(sys);
  SpriteSystem_InitSprites(sys, man, BAG_SPRITES);
  SpriteSystem_InitManagerWithCapacities(sys, man, &sBagSpriteCapacities);
  VARC *a = app->archive;
  const BOOL female = app->gender != 0;
  // The bag picture, highlight, arrows, list cursor and moving cursor, and
  // the touch screen's shockwave.
  static constexpr u8 kChars[6] = {2, 25, 28, 31, 10, 36}, kCells[6] = {1, 24, 27, 30, 9, 35},
                      kAnims[6] = {0, 23, 26, 29, 8, 34};
  for (u32 i = 0; i < 6; i++) {
    // The shockwave, last of the six, goes to the touch screen (2) and the others to the main
    // screen (1).
    const u32 vram = i == 5 ? 2 : 1;
    // The gender changes the bag's tiles here and its palette below; cells and animations are
    // shared.
    const u32 chars = i == 0 && female ? 6 : kChars[i];
    SpriteSystem_LoadCharResObjFromOpenVarc(sys, man, a, chars, FALSE, vram, (s32)(SPRITE_FIRST + i));
    SpriteSystem_LoadCellResObjFromOpenVarc(sys, man, a, kCells[i], FALSE, (s32)(SPRITE_FIRST + i));
    SpriteSystem_LoadAnimResObjFromOpenVarc(sys, man, a, kAnims[i], FALSE, (s32)(SPRITE_FIRST + i));
  }
  // On the main screen the palette loads before the move icons' take 1, 2, 1 and 2 palettes, 6 in
  // all, which is the value of MOVE_ICON_PALETTE_FIRST. Another palette loaded among them must be
  // reflected there.
  SpriteSystem_LoadPlttResObjFromOpenVarc(sys, man, a, female ? 7 : 3, FALSE, 1, 1, SPRITE_FIRST);
  SpriteSystem_LoadPlttResObjFromOpenVarc(sys, man, a, 20, FALSE, 2, 1, SPRITE_FIRST + 1);
  SpriteSystem_LoadPlttResObjFromOpenVarc(sys, man, a, 37, FALSE, 1, 2, SPRITE_FIRST + 2);
  // The item icon (item 0's until an item is shown) and the count arrows.
  SpriteSystem_LoadCharResObj(sys, man, ITEM_ICON_ARCHIVE, Item_FileID(0, 1), FALSE, 1, SPRITE_ITEM_ICON);
  SpriteSystem_LoadPlttResObj(sys, man, ITEM_ICON_ARCHIVE, Item_FileID(0, 2), FALSE, 1, 1, SPRITE_ITEM_ICON_PALETTE);
  SpriteSystem_LoadCellResObj(sys, man, ITEM_ICON_ARCHIVE, Item_IconVCERFile(), FALSE, SPRITE_ITEM_ICON);
  SpriteSystem_LoadAnimResObj(sys, man, ITEM_ICON_ARCHIVE, Item_IconVANRFile(), FALSE, SPRITE_ITEM_ICON);
  SpriteSystem_LoadCharResObj(sys, man, ARROW_ARCHIVE, 4, FALSE, 1, SPRITE_ITEM_ICON + 1);
  SpriteSystem_LoadPlttResObj(sys, man, ARROW_ARCHIVE, 10, FALSE, 2, 1, SPRITE_ITEM_ICON_PALETTE + 1);
  SpriteSystem_LoadCellResObj(sys, man, ARROW_ARCHIVE, 5, FALSE, SPRITE_ITEM_ICON + 1);
  SpriteSystem_LoadAnimResObj(sys, man, ARROW_ARCHIVE, 6, FALSE, SPRITE_ITEM_ICON + 1);
  // The move's type and category icons, type 0's and category 0's until a
  // machine's menu shows its move.
  SpriteSystem_LoadCharResObj(sys, man, TypeIcon_GetVARC(), TypeIcon_GetChar(0), TRUE, 1, SPRITE_MOVE_TYPE);
  SpriteSystem_LoadCharResObj(sys, man, TypeIcon_GetVARC(), CategoryIcon_GetChar(0), TRUE, 1, SPRITE_MOVE_CATEGORY);
  SpriteSystem_LoadPlttResObj(sys, man, TypeIcon_GetVARC(), TypeIcon_GetPlttSrc(), FALSE, 3, 1,
                              SPRITE_MOVE_ICON_PALETTE);
  SpriteSystem_LoadCellResObj(sys, man, TypeIcon_GetVARC(), TypeIcon_GetCell(), TRUE, SPRITE_MOVE_TYPE);
  SpriteSystem_LoadAnimResObj(sys, man, TypeIcon_GetVARC(), TypeIcon_GetAnim(), TRUE, SPRITE_MOVE_TYPE);
  for (u32 i = 0; i < BAG_SPRITES; i++) {
    ManagedSprite *sprite = SpriteSystem_NewSprite(sys, man, &sBagSpriteTemplates[i]);
    // Resources the archive didn't hold make no sprite: it stays away.
    if (sprite && !sprite->sprite) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": bag sprite %u lacks its resources; not drawn\n", (unsigned)i);
      Sprite_DeleteAndFreeResources(sprite);
      sprite = nullptr;
    }
    app->sprites[i] = sprite;
  }
  // These appear only on demand, while moving an item, touching a button or viewing a machine, so
  // they start hidden.
  for (u32 i : {BAG_SPRITE_MOVING_CURSOR, BAG_SPRITE_SHOCKWAVE, BAG_SPRITE_MOVE_TYPE, BAG_SPRITE_MOVE_CATEGORY})
    if (app->sprites[i]) ManagedSprite_SetDrawFlag(app->sprites[i], FALSE);
  if (ManagedSprite *bag = app->sprites[BAG_SPRITE_BAG]) {
    ManagedSprite_SetAffineOverwriteMode(bag, 2);
    ManagedSprite_SetAffineScale(bag, sBagPictureScale[0] / 4096.0f, sBagPictureScale[1] / 4096.0f);
  }
  // Matches the item 0 icon loaded above, as BagUI_UpdateItemSprite compares against this.
  app->shownIcon = 0;
  BagUI_SetBagPicture(app, BagApp_CurrentPocketType(app));
  BagUI_TickSpriteAnimations(app);
}

void BagUI_FreeSprites(BagApplication *app) {
  if (!app->spriteSystem) return;
  SpriteSystem_FreeResourcesAndManager(app->spriteSystem, app->spriteManager);
  SpriteSystem_Free(app->spriteSystem);
  // The sprites went with the manager, so their pointers are cleared, and the functions that test
  // them for null then do nothing.
  for (ManagedSprite *&s : app->sprites) s = nullptr;
  app->spriteSystem = nullptr;
  app->spriteManager = nullptr;
}

void BagUI_SetBagPicture(BagApplication *app, u32 pocketType) {
  // The pocket type is the animation's number; the shaking ones in BagUI_ShakeBag follow 8 further
  // on.
  if (app->sprites[BAG_SPRITE_BAG]) ManagedSprite_SetAnim(app->sprites[BAG_SPRITE_BAG], pocketType);
}

void BagUI_ShakeBag(BagApplication *app) {
  ManagedSprite *bag = app->sprites[BAG_SPRITE_BAG];
  if (!bag) return;
  // While the dial is held, a shake under way is left to finish, or constant turning would keep it
  // at its first frame. Otherwise it starts over.
  if (!app->dial.active || !ManagedSprite_IsAnimated(bag)) {
    ManagedSprite_SetAnim(bag, 8 + BagApp_CurrentPocketType(app));
    ManagedSprite_SetAnimationFrame(bag, 0);
  }
}

// Sets every sprite's place and visibility from the app's state once a frame, except the
// shockwave's, then advances the animations and draws. Other functions therefore just change
// fields and needn't touch the sprites.
void BagUI_TickSpriteAnimations(BagApplication *app) {
  ManagedSprite **s = app->sprites;
  if (!app->spriteManager) return;
  // The list menu doesn't exist during a pocket switch, so its absence hides the list cursor and
  // the item icon.
  const BOOL switching = app->listMenu == nullptr, treat = app->context->mode >= BAG_MODE_TREAT_BERRY;
  auto place = [](ManagedSprite *sprite, s32 x, s32 y, BOOL shown) {
    if (!sprite) return;
    ManagedSprite_SetPositionXY(sprite, (s16)x, (s16)y);
    ManagedSprite_SetDrawFlag(sprite, shown);
  };
  place(s[BAG_SPRITE_HIGHLIGHT], app->highlightX / 4096, 97, !treat);
  for (u32 i : {BAG_SPRITE_HIGHLIGHT, BAG_SPRITE_LIST_CURSOR})
    if (s[i]) ManagedSprite_SetExplicitPalette(s[i], app->highlightPalette);
  const BOOL arrows = app->pocketCount > 1 && !app->movingItem;
  const SpriteTemplate *t = sBagSpriteTemplates;
  // The arrows move apart by the same offset, left one to the left and right one to the right of
  // their template places.
  place(s[BAG_SPRITE_ARROW_LEFT], t[BAG_SPRITE_ARROW_LEFT].x - app->arrowOffset, t[BAG_SPRITE_ARROW_LEFT].y, arrows);
  place(s[BAG_SPRITE_ARROW_RIGHT], t[BAG_SPRITE_ARROW_RIGHT].x + app->arrowOffset, t[BAG_SPRITE_ARROW_RIGHT].y, arrows);
  // Rows are 16 pixels high. The normal cursor sits at the row's middle, y 56 for row 3, and the
  // moving cursor 8 higher at 48, on the line between two rows where the item would go.
  place(s[BAG_SPRITE_LIST_CURSOR], 177, app->listCursorRow * 16 + 8, !switching && !app->movingItem);
  place(s[BAG_SPRITE_MOVING_CURSOR], 177, app->listCursorRow * 16, app->movingItem);
  place(s[BAG_SPRITE_ITEM_ICON], t[BAG_SPRITE_ITEM_ICON].x, t[BAG_SPRITE_ITEM_ICON].y, app->itemIconShown && !switching);
  const s32 arrowX = app->countArrowsSale ? 162 : 220, arrowY = app->countArrowsSale ? 108 : 156;
  place(s[BAG_SPRITE_COUNT_UP], arrowX, arrowY, app->countArrowsShown);
  place(s[BAG_SPRITE_COUNT_DOWN], arrowX, arrowY + 24, app->countArrowsShown);
  for (u32 i : {BAG_SPRITE_MOVE_TYPE, BAG_SPRITE_MOVE_CATEGORY})
    if (s[i]) ManagedSprite_SetDrawFlag(s[i], app->machineIconsShown);
  // The shockwave is advanced by BagUI_TickBtnShockwaveAnim; ticking it here as well would run it
  // at double speed.
  for (u32 i = 0; i < BAG_SPRITES; i++)
    if (s[i] && i != BAG_SPRITE_SHOCKWAVE) ManagedSprite_TickFrame(s[i]);
  SpriteSystem_DrawSprites(app->spriteManager);
}

// Draws nothing when there is no layout for this number of pockets or the position is out of
// range. It writes only the tilemap buffer, so the caller has to schedule layer 4's transfer.
void BagUI_DrawPocketButton(BagApplication *app, u32 pocket, u32 buttonState) {
  BagPocketLayout layout;
  if (!BagApp_PocketLayout(app->pocketCount, &layout) || pocket >= app->pocketCount) return;
  const u32 type = app->context->pockets[pocket].pocket;
  u16 cells[25];
  // The sheet is 30 tiles wide. A pocket type has three 5-tile states side by side, two types fill
  // a band, and a band is 5 rows or 150 tiles. Type 3 in state 1 starts at 8222 + 150 + 15 + 5 =
  // 8392.
  for (u32 r = 0; r < 5; r++)
    for (u32 c = 0; c < 5; c++)
      cells[r * 5 + c] =
          (u16)(POCKET_BUTTON_TILE + (type / 2) * 150 + (type % 2) * 15 + buttonState * 5 + r * 30 + c);
  Bg_LoadToTilemapRect(app->bgConfig, 4, cells, layout.positions[pocket][0], layout.positions[pocket][1], 5, 5);
}

void BagUI_DrawDialButton(BagApplication *app, u32 frame) {
  u16 cells[36];
  // Same 30-tile sheet with frames 6 wide, so frames 0 to 4 fit side by side.
  for (u32 r = 0; r < 6; r++)
    for (u32 c = 0; c < 6; c++) cells[r * 6 + c] = (u16)(DIAL_BUTTON_TILE + frame * 6 + r * 30 + c);
  // The cell number 237 is 7 * 32 + 13, which means column 13, row 7.
  Bg_LoadToTilemapRect(app->bgConfig, 4, cells, DIAL_BUTTON_CELL % 32, DIAL_BUTTON_CELL / 32, 6, 6);
  Bg_ScheduleTilemapTransfer(app->bgConfig, 4);
}

void BagUI_RotateDial(BagApplication *app, s32 degrees) {
  s32 a = app->dial.angle + degrees;
  // One correction is enough for turns of less than a full circle: 350 + 18 becomes 8, and 5 - 18
  // becomes 347.
  if (a >= 360) a -= 360;
  if (a < 0) a += 360;
  app->dial.angle = (s16)a;
  Bg_ScheduleAffineRotation(app->bgConfig, 7, 0, (u16)a);
}

// A key or touch counts only after the printer has finished, so a press made to hurry the text
// doesn't close the message in the same frame.
BOOL BagUI_IsMessageDismissed(BagApplication *app) {
  if (Text_IsPrinterActive(app->printerId)) return FALSE;
  return (gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) || gSystem.touchPressed;
}

}  // namespace QZ_NS
