// The party screen's lower-screen layers: layer 7 the screen's background
// and tile gauges, layer 6 its second background and the buttons, layers
// 5 and 4 the windows, with the message-box frame's tiles in layer 4.
#include <algorithm>
#include <cstring>

#include "base/machine_mem.h"
#include "f/battle_party.h"
#include "f/battle_sub_menu_messages.h"
#include "f/battle_system.h"
#include "f/app_util.h"
#include "f/bg_config.h"
#include "f/contest_effect.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/move_table.h"
#include "f/palette.h"
#include "f/window_frame.h"
#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the lower screen's modes, layers 7, 6, 5 and 4, and
// each screen's two background members (layer 6, then layer 7).
QZ_MACHDATA static GraphicsModes sGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "battle_party_sGraphicsModes", sGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sBgTemplates[4];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sBgTemplates", sBgTemplates, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static u32 ScreenBackgroundDataMemberIndexes[BATTLE_PARTY_SCREEN_COUNT][2];
QZ_ASSET(QZ_GAME_CODE, "battle_party_ScreenBackgroundDataMemberIndexes", ScreenBackgroundDataMemberIndexes, "u32")

namespace {

constexpr u32 kArchive = 72, kButtonsMember = 20, kMoreButtonsMember = 21, kTilesMember = 22, kPaletteMember = 23;
// A colour number is the palette row times 16, so 192 is the first colour of row 12. The two
// header sizes are in bytes: 8 lie before the point Graphics_GetScrnData hands back, and 12 from
// there to the first cell.
constexpr u32 kButtonPaletteColour = 192, kScreenHeader = 12, kBlockHeader = 8, kMaxSheetRows = 64;
constexpr u32 kPaletteBytes = 512, kClearedTileBytes = 32, kRowColours = 16, kRowBytes = 32;
constexpr u32 kFontArchive = 14, kFontPaletteMember = 6, kFontPaletteColour = 208;
// The frame starts at tile 1 because InitializeBackground clears tile 0, which stays the blank
// tile of the window layers.
constexpr u32 kFrameArchive = 38, kFrameTile = 1;
constexpr u8 kLayers[4] = {7, 6, 5, 4}, kFrameLayer = 4, kTilesLayer = 7;
constexpr u8 kBackgroundLayers[2] = {6, 7}, kBackgroundWidth = 32, kBackgroundHeight = 24;
constexpr u8 kLayersOff = 0x1F;  // layers 0-3 and sprites

constexpr u32 kMaxLevel = 100, kXPBarPixels = 64;
constexpr u8 kXPBarColumn = 10, kXPBarRow = 8, kXPBarCells = 8, kXPCellPixels = 8;
// Tiles 22 to 29 show 0 to 7 filled pixels, and tile 30 shows all 8.
constexpr u16 kXPCellTile = 22, kXPFullCellTile = 30;
constexpr u8 kHearts = 6, kHeartColumn = 2, kHeartRow = 14;
constexpr u16 kEmptyHeartTile = 293, kFullHeartTile = 320;
constexpr u32 kContestEffectParam = 10, kAppealPerHeart = 10;

// The remainder keeps the index inside the array whatever the selection holds, BATTLE_PARTY_NONE
// included.
BattlePartyVoskel &Chosen(BattleParty *bp) { return bp->members[bp->context->selectedPartyIndex % BATTLE_PARTY_SLOTS]; }

// A heart is two by two cells from a sheet 32 tiles wide, so its lower half lies 32 tiles further
// on. Heart 5 starts at column 2 + 2 * 5 = 12. Only the tilemap buffer changes here; the caller
// has to schedule the transfer.
void DrawHeart(BgConfig *bg, u32 heart, u16 tile) {
  const u8 x = (u8)(kHeartColumn + 2 * heart);
  Bg_FillTilemapRect(bg, kTilesLayer, tile, x, kHeartRow, 1, 1, BG_TILEMAP_FILL_KEEP_PALETTE);
  Bg_FillTilemapRect(bg, kTilesLayer, (u16)(tile + 1), (u8)(x + 1), kHeartRow, 1, 1, BG_TILEMAP_FILL_KEEP_PALETTE);
  Bg_FillTilemapRect(bg, kTilesLayer, (u16)(tile + 32), x, kHeartRow + 1, 1, 1, BG_TILEMAP_FILL_KEEP_PALETTE);
  Bg_FillTilemapRect(bg, kTilesLayer, (u16)(tile + 33), (u8)(x + 1), kHeartRow + 1, 1, 1,
                     BG_TILEMAP_FILL_KEEP_PALETTE);
}

void DrawEmptyHearts(BgConfig *bg) {
  for (u32 i = 0; i < kHearts; i++) DrawHeart(bg, i, kEmptyHeartTile);
}

// Row 13 takes the font's colours with two pairs from row 9 in place.
void RebuildFontRow(PaletteData *pd) {
  // Rows 13 and 9 are read as they stand, so this has to run after the loads that fill them.
  const u16 *colours = PaletteData_GetUnfadedBuffer(pd, PLTTBUF_SUB_BG);
  if (!colours) return;
  u16 row[kRowColours];
  std::memcpy(row, colours + kFontPaletteColour, sizeof row);
  // Row 9 starts at colour 144, so 156 and 157 are its entries 12 and 13, and 154 and 155 its
  // entries 10 and 11.
  row[3] = colours[156], row[4] = colours[157];
  row[7] = colours[154], row[8] = colours[155];
  PaletteData_LoadBuffer(pd, row, PLTTBUF_SUB_BG, kFontPaletteColour, kRowBytes);
}

// A button sheet's cells and rows: 32 cells wide, at most 64 rows, every
// cell inside the member (the SDK's screen reader stops at 32 rows).
const u16 *SheetOf(const u8 *screen, u32 *rows) {
  // The block's size sits 4 bytes before the data; the data opens with width and height in pixels
  // and has the byte count of the cells at offset 8. On any mismatch the result is null with no
  // rows.
  u32 block = 0, size = 0;
  u16 width = 0, height = 0;
  std::memcpy(&block, screen - 4, sizeof block);
  std::memcpy(&width, screen, sizeof width);
  std::memcpy(&height, screen + 2, sizeof height);
  std::memcpy(&size, screen + 8, sizeof size);
  *rows = 0;
  // The block must at least cover both headers, or the subtraction in the next line would wrap
  // round to a huge room.
  if (block < kBlockHeader + kScreenHeader || width / 8u != BATTLE_PARTY_BUTTON_SHEET_WIDTH) return nullptr;
  // Room is the smaller of what the cells claim and what the block can hold. A height of 512
  // pixels gives 64 rows, which need 64 * 32 * 2 = 4096 bytes; anything taller is cut to 64 rows.
  const u32 n = std::min(height / 8u, kMaxSheetRows), room = std::min(size, block - kBlockHeader - kScreenHeader);
  if (n * BATTLE_PARTY_BUTTON_SHEET_WIDTH * sizeof(u16) > room) return nullptr;
  *rows = n;
  // The cells are not copied: they point into the loaded file and live only as long as it does.
  return (const u16 *)(screen + kScreenHeader);
}

// The button code is called even when the load or the check fails, then with null cells and 0
// rows. The file is freed right after, so the cells may be read only during that call.
void HandOverButtons(BattleParty *bp, u32 member, bool additional) {
  void *screen = nullptr;
  void *file = Graphics_GetScrnData(kArchive, member, FALSE, &screen, bp->context->heapID);
  u32 rows = 0;
  const u16 *cells = screen ? SheetOf((const u8 *)screen, &rows) : nullptr;
  if (additional) BattlePartyButtons_InitializeAdditionalButtonData(bp, cells, rows);
  else BattlePartyButtons_InitializeButtonData(bp, cells, rows);
  if (file) Heap_Free(file);
}

}  // namespace

void BattlePartyButtons_LoadButtonData(BattleParty *bp) {
  HandOverButtons(bp, kButtonsMember, false);
  HandOverButtons(bp, kMoreButtonsMember, true);
}

void InitializeBackground(BattleParty *bp) {
  BgConfig *bg = bp->bgConfig;
  if (!bg) return;
  // The engine's modes are set before the layers are built on them. Template i belongs to
  // kLayers[i], so the two orders must stay the same.
  SetScreenGraphicsModes(&sGraphicsModes, DS_SCREEN_SUB);
  for (u32 i = 0; i < 4; i++) Bg_InitFromTemplate(bg, kLayers[i], &sBgTemplates[i], BG_KIND_TEXT);
  // These are the window layers 5 and 4. One cleared 32-byte tile at offset 0 makes their empty
  // tilemaps show nothing. Layers 6 and 7 get their cells from DrawScreenBackground.
  for (u8 layer : {kLayers[2], kLayers[3]}) {
    Bg_ClearTilemap(bg, layer);
    Bg_ClearTilesRange(layer, kClearedTileBytes, 0, bp->context->heapID);
    Bg_ScheduleTilemapTransfer(bg, layer);
  }
}

void LoadGraphicsData(BattleParty *bp) {
  BgConfig *bg = bp->bgConfig;
  const u32 heap = bp->context->heapID;
  if (!bg) return;
  Graphics_LoadTilesToBgLayer(kArchive, kTilesMember, bg, kTilesLayer, 0, 0, FALSE, heap);
  BattlePartyButtons_LoadButtonData(bp);
  // Without a battle system there are no options to ask, and frame 0 is used.
  const u32 frame = bp->context->battleSystem ? BattleSystem_GetOptionsFrame(bp->context->battleSystem) : 0;
  Graphics_LoadTilesToBgLayer(kFrameArchive, GetMessageBoxTilesVARCMember(frame), bg, kFrameLayer, kFrameTile, 0, FALSE,
                              heap);
  PaletteData *pd = bp->paletteData;
  if (!pd) return;
  // 512 bytes are all 16 rows of 16 colours, so this load must come before the ones that replace
  // single rows.
  PaletteData_LoadBufferFromFileStart(pd, kArchive, kPaletteMember, heap, PLTTBUF_SUB_BG, kPaletteBytes, 0);
  // Rows 12 and 13 as the screen's colours left them: the two button
  // palettes.
  if (const u16 *colours = PaletteData_GetUnfadedBuffer(pd, PLTTBUF_SUB_BG))
    std::memcpy(bp->buttonPalettes, colours + kButtonPaletteColour, sizeof bp->buttonPalettes);
  // Row 13 is overwritten here, which is why the button palettes are copied out first.
  PaletteData_LoadBufferFromFileStart(pd, kFontArchive, kFontPaletteMember, heap, PLTTBUF_SUB_BG, kRowBytes,
                                      kFontPaletteColour);
  BattleSubMenu_LoadTextPalettes(pd, frame, heap);
  // This comes last because it mixes the font's row 13 with row 9.
  RebuildFontRow(pd);
}

void DrawScreenBackground(BattleParty *bp, u8 screen) {
  BgConfig *bg = bp->bgConfig;
  if (!bg || screen >= BATTLE_PARTY_SCREEN_COUNT) return;
  for (u32 i = 0; i < 2; i++) {
    const u8 layer = kBackgroundLayers[i];
    void *data = nullptr;
    // The screen picks the row of the member table, and i picks both the column and the layer it
    // is drawn on.
    void *file = Graphics_GetScrnData(kArchive, ScreenBackgroundDataMemberIndexes[screen][i], FALSE, &data,
                                      bp->context->heapID);
    u8 w = 0, h = 0;
    // A member narrower or shorter than the screen fills what it has.
    if (const u16 *cells = data ? Graphics_GetScreenEntries(data, &w, &h) : nullptr)
      Bg_CopyToTilemapRect(bg, layer, 0, 0, std::min(w, kBackgroundWidth), std::min(h, kBackgroundHeight), cells, 0,
                           0, w, h);
    // The cells point into this file, so it is freed only after the copy.
    if (file) Heap_Free(file);
    Bg_ScheduleTilemapTransfer(bg, layer);
  }
}

void CleanupBackground(BgConfig *bg) {
  // The layers are switched off before their buffers go, and also when there is no background
  // config.
  GXLayers_EngineBToggleLayers(kLayersOff, FALSE);
  if (!bg) return;
  for (u8 layer : kLayers) Bg_FreeTilemapBuffer(bg, layer);
}

void DrawXPBar(BattleParty *bp, u8 screen) {
  BgConfig *bg = bp->bgConfig;
  if (!bg || screen != BATTLE_PARTY_SCREEN_SUMMARY) return;
  const BattlePartyVoskel &v = Chosen(bp);
  // Experience outside the level's range shows as an empty or a full bar.
  u32 pixels = 0;
  // The top level, or a level with no span, keeps an empty bar. With 250 of 1000 points gained the
  // bar gets a quarter of 64, 16 pixels.
  if (v.level < kMaxLevel && v.nextLevelExp > v.curLevelExp && v.exp > v.curLevelExp)
    pixels = App_PixelCount(std::min(v.exp, v.nextLevelExp) - v.curLevelExp, v.nextLevelExp - v.curLevelExp,
                            kXPBarPixels);
  // Each cell takes up to 8 of the remaining pixels. 20 pixels split into 8, 8 and 4, drawn as
  // tiles 30, 30 and 26, and the other five cells get tile 22.
  for (u32 i = 0; i < kXPBarCells; i++) {
    const u32 n = std::min(pixels, (u32)kXPCellPixels);
    pixels -= n;
    const u16 tile = n == kXPCellPixels ? kXPFullCellTile : (u16)(kXPCellTile + n);
    Bg_FillTilemapRect(bg, kTilesLayer, tile, (u8)(kXPBarColumn + i), kXPBarRow, 1, 1, BG_TILEMAP_FILL_KEEP_PALETTE);
  }
  Bg_ScheduleTilemapTransfer(bg, kTilesLayer);
}

void DrawMoveContestStats(BattleParty *bp, u8 screen) {
  BgConfig *bg = bp->bgConfig;
  if (!bg || screen != BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE_CONTEST) return;
  const u8 slot = bp->context->selectedMoveSlot;
  // Slots 0 to 3 are the creature's own moves; a higher one means the move waiting to be learned.
  const u32 move = slot > 3 ? bp->context->moveToLearn : Chosen(bp).moves[slot].move;
  // Whole tens count, so an appeal of 35 gives 3 hearts.
  const u32 appeal = sub_02095734(MoveTable_LoadParam(move, kContestEffectParam)) / kAppealPerHeart;
  // All six are emptied first so that no full heart of an earlier move remains; the loop then
  // fills from the left, at most six.
  DrawEmptyHearts(bg);
  for (u32 i = 0; i < std::min(appeal, (u32)kHearts); i++) DrawHeart(bg, i, kFullHeartTile);
  Bg_ScheduleTilemapTransfer(bg, kTilesLayer);
}

// This works on any screen, unlike the drawing above, because it is called without one.
void ClearMoveContestStats(BattleParty *bp) {
  if (!bp->bgConfig) return;
  DrawEmptyHearts(bp->bgConfig);
  Bg_ScheduleTilemapTransfer(bp->bgConfig, kTilesLayer);
}

}  // namespace QZ_NS
