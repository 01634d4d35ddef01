// The bag screen's lower-screen layers: layer 6 holds the three screens
// side by side with the buttons drawn into it, layers 5 and 4 the
// windows; the button sheet is kept for drawing the buttons' states.
#include <cstring>

#include "base/machine_mem.h"
#include "f/battle_bag.h"
#include "f/battle_sub_menu_messages.h"
#include "f/battle_system.h"
#include "f/bg_config.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/window_frame.h"
#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the lower screen's modes and layers 6, 5 and 4.
QZ_MACHDATA static GraphicsModes sGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "battle_bag_sGraphicsModes", sGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sBgTemplates[3];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_sBgTemplates", sBgTemplates, "s32*2,u32*2,u8*8,u32")

namespace {

constexpr u32 kArchive = 77, kTilemapMember = 0, kButtonsMember = 1, kTilesMember = 2, kPaletteMember = 3;
constexpr u32 kPaletteBytes = 384, kClearedTileBytes = 32;
constexpr u32 kFrameArchive = 38, kFrameTile = 994;
constexpr u8 kFrameLayer = 4;
// The order matters: each layer takes the template at the same index in sBgTemplates, and
// BattleBagGraphics_ShowScreen counts on layer 6 coming first so that its loop from 1 touches just
// the two window layers.
constexpr u8 kButtonLayer = 6, kLayers[3] = {6, 5, 4};
constexpr u8 kLayersOff = 0x17;  // layers 0, 1, 2 and sprites
constexpr u8 kPocketPaletteBase = 8;
// Where layer 6 shows each screen: the menu, the pocket to its right, the
// use screen below.
constexpr s32 kScreenScroll[BATTLE_BAG_SCREEN_COUNT][2] = {{0, 0}, {256, 0}, {0, 256}};
constexpr u32 kScreenHeader = 12, kBlockHeader = 8, kMaxSheetRows = 64;

// The sheet's rows: a screen 32 cells wide, up to 64 tall, all its cells
// inside the block (the SDK's reader stops at 32 rows).
u32 SheetRows(const u8 *screen) {
  u32 block = 0, size = 0;
  u16 w = 0, h = 0;
  // `screen` points just past the block's 8-byte header, so the four bytes before it are the
  // block's length, counted with that header and the 12-byte screen header.
  std::memcpy(&block, screen - 4, 4);
  std::memcpy(&w, screen, 2);
  std::memcpy(&h, screen + 2, 2);
  std::memcpy(&size, screen + 8, 4);
  // Width and height are in pixels, 8 to a cell; a sheet 512 pixels tall has 64 rows, so 32 * 64 =
  // 2048 cells or 4096 bytes.
  const u32 rows = h / 8u, cells = (u32)BATTLE_BAG_BUTTON_SHEET_WIDTH * rows;
  // This test must come first: it keeps the unsigned subtraction on the next line from wrapping
  // round to a huge size. A result of 0 means the sheet is refused and no cells are copied.
  if (block < kBlockHeader + kScreenHeader || w / 8u != BATTLE_BAG_BUTTON_SHEET_WIDTH) return 0;
  if (rows > kMaxSheetRows || cells * 2 > size || cells * 2 > block - kBlockHeader - kScreenHeader) return 0;
  return rows;
}

}  // namespace

// Keeps its own copy of the cells, so the caller may free the source afterwards. Any earlier copy
// is freed first, which makes a call with null and 0 rows the way to release the sheet. The row
// count stays 0 until the copy is complete, so a failed allocation leaves no sheet and the button
// code then draws nothing.
void BattleBagButtons_InitializeButtonData(BattleBag *battleBag, const u16 *cells, u32 rows) {
  if (battleBag->buttonCells) Heap_Free(battleBag->buttonCells);
  battleBag->buttonCells = nullptr;
  battleBag->buttonCellRows = 0;
  if (!cells || !rows) return;
  const u32 bytes = rows * BATTLE_BAG_BUTTON_SHEET_WIDTH * sizeof(u16);
  battleBag->buttonCells = (u16 *)Heap_Alloc(battleBag->context->heapID, bytes);
  if (!battleBag->buttonCells) return;
  std::memcpy(battleBag->buttonCells, cells, bytes);
  battleBag->buttonCellRows = rows;
}

void BattleBagButtons_LoadButtonData(BattleBag *battleBag) {
  void *screen = nullptr;
  // `screen` is set to point inside `file`, so the file has to stay allocated until the cells have
  // been copied out of it.
  void *file = Graphics_GetScrnData(kArchive, kButtonsMember, TRUE, &screen, battleBag->context->heapID);
  if (!file) return;
  if (const u32 rows = screen ? SheetRows((const u8 *)screen) : 0)
    BattleBagButtons_InitializeButtonData(battleBag, (const u16 *)((const u8 *)screen + kScreenHeader), rows);
  Heap_Free(file);
}

void BattleBagGraphics_Initialize(BattleBag *battleBag) {
  BgConfig *bg = battleBag->bgConfig;
  const u32 heap = battleBag->context->heapID;
  if (!bg) return;
  SetScreenGraphicsModes(&sGraphicsModes, DS_SCREEN_SUB);
  for (u32 i = 0; i < 3; i++) {
    Bg_InitFromTemplate(bg, kLayers[i], &sBgTemplates[i], BG_KIND_TEXT);
    // Layer 6 skips the clearing because its tiles and tilemap are loaded whole just below; the
    // window layers start blank instead.
    if (kLayers[i] == kButtonLayer) continue;
    Bg_ClearTilemap(bg, kLayers[i]);
    Bg_ClearTilesRange(kLayers[i], kClearedTileBytes, 0, heap);
    Bg_ScheduleTilemapTransfer(bg, kLayers[i]);
  }
  Graphics_LoadTilesToBgLayer(kArchive, kTilesMember, bg, kButtonLayer, 0, 0, TRUE, heap);
  Graphics_LoadTilemapToBgLayer(kArchive, kTilemapMember, bg, kButtonLayer, 0, 0, TRUE, heap);
  // Without a battle system the first message box frame, 0, is used; the same number picks the
  // frame's tiles here and its text palettes below.
  const u32 frame = battleBag->context->battleSystem ? BattleSystem_GetOptionsFrame(battleBag->context->battleSystem) : 0;
  Graphics_LoadTilesToBgLayer(kFrameArchive, GetMessageBoxTilesVARCMember(frame), bg, kFrameLayer, kFrameTile, 0, FALSE,
                              heap);
  if (PaletteData *pd = battleBag->paletteData) {
    PaletteData_LoadBufferFromFileStart(pd, kArchive, kPaletteMember, heap, PLTTBUF_SUB_BG, kPaletteBytes, 0);
    BattleSubMenu_LoadTextPalettes(pd, frame, heap);
  }
  BattleBagButtons_LoadButtonData(battleBag);
}

void BattleBagGraphics_ShowScreen(BattleBag *battleBag, u8 screen) {
  BgConfig *bg = battleBag->bgConfig;
  if (!bg || screen >= BATTLE_BAG_SCREEN_COUNT) return;
  // The use screen's panel takes the pocket's colours.
  if (screen == BATTLE_BAG_SCREEN_USE_ITEM) {
    const u8 palette = (u8)(kPocketPaletteBase + battleBag->currentPocket);
    // The use screen begins 256 pixels down, which is row 32 of the tilemap, so rows 35 and 40 are
    // its rows 3 and 8. Pocket 2 would give palette 8 + 2 = 10.
    Bg_ChangeTilemapRectPalette(bg, kButtonLayer, 2, 35, 28, 4, palette);
    Bg_ChangeTilemapRectPalette(bg, kButtonLayer, 2, 40, 28, 8, palette);
    Bg_ScheduleTilemapTransfer(bg, kButtonLayer);
  }
  // Both axes are set each time, since moving from the pocket to the use screen changes both: x
  // goes from 256 to 0 and y from 0 to 256.
  Bg_ScheduleScroll(bg, kButtonLayer, BG_OP_SET_X, kScreenScroll[screen][0]);
  Bg_ScheduleScroll(bg, kButtonLayer, BG_OP_SET_Y, kScreenScroll[screen][1]);
  // The window layers are not scrolled, so the last screen's windows would stay in view over the
  // new one unless their tilemaps were cleared here.
  for (u32 i = 1; i < 3; i++) {
    const u8 layer = kLayers[i];
    Bg_ClearTilemap(bg, layer);
    Bg_ScheduleTilemapTransfer(bg, layer);
  }
}

void BattleBagGraphics_Cleanup(BattleBag *battleBag) {
  // Done ahead of the bgConfig test, so the sheet is released even when there are no layers to
  // free.
  BattleBagButtons_InitializeButtonData(battleBag, nullptr, 0);
  GXLayers_EngineBToggleLayers(kLayersOff, FALSE);
  if (!battleBag->bgConfig) return;
  for (u8 layer : kLayers) Bg_FreeTilemapBuffer(battleBag->bgConfig, layer);
}

}  // namespace QZ_NS
