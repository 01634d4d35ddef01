// Window frames. Cells left of column 0 or above row 0 are not placed, but
// a run or a clear that starts there keeps its cells inside the layer (a
// clear from column 255 would leave the whole frame standing); a member
// shorter than the tiles a call wants loads what it holds, and the arrow's
// image is read only inside its tiles.
#include "e/window_frame.h"

#include <cstring>

#include "g2d/g2d_data.h"

#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/text_printer.h"

namespace QZ_NS {

namespace {

// Loads the tiles and palettes of window frames and writes the map cells that surround a window. A
// load and its matching draw must be given the same tile base and palette slot, because the draws
// address tiles by fixed offsets from that base. Standard frames are one cell thick; message boxes
// add two columns on the left and three on the right, and signposts widen the left side for a
// picture. The arrow tiles are composed over border tiles read back from video memory, so the
// frame has to be loaded before them.
enum : u32 {
  TILE = 32,
  PALETTE = 32,
  STANDARD_TILES_0 = 0,
  STANDARD_TILES_1 = 1,
  MESSAGE_BOX_TILES = 2,
  STANDARD_PALETTE = 25,
  MESSAGE_BOX_PALETTES = 26,
  STANDARD_PALETTE_2 = 46,
  MESSAGE_BOX_BYTES = 18 * TILE,
  SIGNPOST_FRAME = 0,
  SIGNPOST_PALETTES = 1,
  SIGNPOST_PICTURES_0 = 33,
  SIGNPOST_PICTURES_1 = 2,
  SIGNPOST_FRAME_BYTES = 30 * TILE,
  SIGNPOST_PICTURE_TILES = 30,
  SIGNPOST_PICTURE_BYTES = 24 * TILE,
  ARROW_BLOCK = 128,
};

u32 PaletteLocation(u8 layer) { return layer < 4 ? GFX_PAL_MAIN_BG : GFX_PAL_SUB_BG; }

// Cells left of column 0 or above row 0 are dropped, the rest of a run kept.
void Put(BgConfig *bg, u8 layer, u32 tile, int x, int y, int width, int height, u8 palette) {
  // Moving the start to 0 shortens the run by the same amount: x = -1 with width 10 becomes x = 0
  // with width 9. A single cell at -1 ends up with width 0 and is dropped.
  if (x < 0) width += x, x = 0;
  if (y < 0) height += y, y = 0;
  if (width <= 0 || height <= 0) return;
  FillBgTilemapRect(bg, layer, (u16)tile, (u8)x, (u8)y, (u8)width, (u8)height, palette);
}

// A raw member's first `bytes` (or all it holds) into the layer's characters.
void LoadRawTiles(u32 archive, u32 member, BgConfig *bg, u8 layer, u32 tileOffset, u32 bytes, u32 heapId) {
  u32 size = 0;
  void *block = QjxGfxLoader_LoadFromVarc_GetSizeOut(archive, member, FALSE, heapId, FALSE, &size);
  if (!block) return;
  // The size is capped at what the member holds, so a short member is not read past its end.
  if (size != 0) BG_LoadCharTilesData(bg, layer, block, size < bytes ? size : bytes, tileOffset);
  Heap_Free(block);
}

} // namespace

// ---------------------------------------------------------------- graphics

void sub_0200E398(BgConfig *bgConfig, u8 layer, u16 tileOffset, u32 style1, u32 heapId) {
  QjxGfxLoader_LoadCharData(FRAME_ARCHIVE, style1 ? STANDARD_TILES_1 : STANDARD_TILES_0, bgConfig, layer, tileOffset,
                            0, FALSE, heapId);
}

u32 sub_0200E3D8(void) { return STANDARD_PALETTE; }

// Style 0 uses the first tile set and any other style the second. Style 2 differs from style 1 by
// its palette alone, member 46 instead of 25.
void LoadUserFrameGfx1(BgConfig *bgConfig, u8 layer, u16 tileOffset, u8 paletteSlot, u32 style, u32 heapId) {
  sub_0200E398(bgConfig, layer, tileOffset, style != 0, heapId);
  QjxGfxLoader_GXLoadPal(FRAME_ARCHIVE, style == 2 ? STANDARD_PALETTE_2 : STANDARD_PALETTE, PaletteLocation(layer),
                         paletteSlot * PALETTE, PALETTE, heapId);
}

// Message-box styles are consecutive members, so style 3 takes tiles from member 5 and its palette
// from member 29. The style is not range-checked.
u32 sub_0200E63C(u32 style) { return style + MESSAGE_BOX_TILES; }
u32 sub_0200E640(u32 style) { return style + MESSAGE_BOX_PALETTES; }

void LoadUserFrameGfx2(BgConfig *bgConfig, u8 layer, u16 tileOffset, u8 paletteSlot, u32 style, u32 heapId) {
  QjxGfxLoader_LoadCharData(FRAME_ARCHIVE, sub_0200E63C(style), bgConfig, layer, tileOffset, 0, FALSE, heapId);
  QjxGfxLoader_GXLoadPal(FRAME_ARCHIVE, sub_0200E640(style), PaletteLocation(layer), paletteSlot * PALETTE, PALETTE,
                         heapId);
}

// Loads the message-box tiles with colour 0 replaced by fillColour, so pixels that would be
// transparent become solid. The change is made in a local copy of at most 18 tiles.
void sub_0200EB80(BgConfig *bgConfig, u8 layer, u16 tileOffset, u8 fillColour, u32 style, u32 heapId) {
  G2dCharacterData *chars = nullptr;
  void *block = QjxGfxLoader_GetCharData(FRAME_ARCHIVE, sub_0200E63C(style), FALSE, &chars, heapId);
  if (!block) return;
  u32 bytes = chars && chars->pRawData ? chars->szByte : 0;
  if (bytes > MESSAGE_BOX_BYTES) bytes = MESSAGE_BOX_BYTES;
  // A load of 0 bytes would read the tiles as packed data.
  if (bytes) {
    u8 tiles[MESSAGE_BOX_BYTES];
    std::memcpy(tiles, chars->pRawData, bytes);
    const u8 fill = fillColour & 0xF;
    for (u32 i = 0; i < bytes; i++) {
      u8 b = tiles[i];
      // A byte holds two 4-bit pixels, tested separately: with fill 15, 0x30 becomes 0x3F and 0x00
      // becomes 0xFF.
      if ((b & 0x0F) == 0) b = (u8)(b | fill);
      if ((b & 0xF0) == 0) b = (u8)(b | fill << 4);
      tiles[i] = b;
    }
    BG_LoadCharTilesData(bgConfig, layer, tiles, bytes, tileOffset);
  }
  // Freed last, because chars points into this block.
  Heap_Free(block);
}

void LoadSignpostPicture(BgConfig *bgConfig, u8 layer, u16 tileOffset, u32 signType, u32 picture, u32 heapId) {
  // Picture 4 is member 37 for sign type 0 and member 6 for type 1.
  const u32 member = picture + (signType == 0 ? SIGNPOST_PICTURES_0 : SIGNPOST_PICTURES_1);
  LoadRawTiles(SIGNPOST_ARCHIVE, member, bgConfig, layer, tileOffset, SIGNPOST_PICTURE_BYTES, heapId);
}

// The picture goes right after the 30 frame tiles, where DrawFrameAndWindow3 looks for it. Types
// above 1 load no picture, and that function draws them as a plain message box.
u32 LoadMapSignpostFrameAndGraphic(BgConfig *bgConfig, u8 layer, u16 tileOffset, u8 paletteSlot, u32 signType,
                                   u32 picture, u32 heapId) {
  LoadRawTiles(SIGNPOST_ARCHIVE, SIGNPOST_FRAME, bgConfig, layer, tileOffset, SIGNPOST_FRAME_BYTES, heapId);
  // Each sign type has its own 32 bytes in the one palette member, so type 2 starts at byte 64.
  QjxGfxLoader_GXLoadPalWithSrcOffset(SIGNPOST_ARCHIVE, SIGNPOST_PALETTES, PaletteLocation(layer), signType * PALETTE,
                                      paletteSlot * PALETTE, PALETTE, heapId);
  if (signType <= 1)
    LoadSignpostPicture(bgConfig, layer, (u16)(tileOffset + SIGNPOST_PICTURE_TILES), signType, picture, heapId);
  return signType;
}

// ---------------------------------------------------------------- drawing

static void DrawStandardFrame(BgConfig *bg, u8 layer, int x, int y, int w, int h, u8 palette, u16 b) {
  Put(bg, layer, b + 0, x - 1, y - 1, 1, 1, palette);
  Put(bg, layer, b + 1, x, y - 1, w, 1, palette);
  Put(bg, layer, b + 2, x + w, y - 1, 1, 1, palette);
  Put(bg, layer, b + 3, x - 1, y, 1, h, palette);
  Put(bg, layer, b + 5, x + w, y, 1, h, palette);
  Put(bg, layer, b + 6, x - 1, y + h, 1, 1, palette);
  Put(bg, layer, b + 7, x, y + h, w, 1, palette);
  Put(bg, layer, b + 8, x + w, y + h, 1, 1, palette);
}

void DrawFrameAndWindow1(Window *window, BOOL skipCopy, u16 tileBase, u8 palette) {
  DrawStandardFrame(window->bgConfig, window->bgId, window->x, window->y, window->width, window->height, palette,
                    tileBase);
  if (!skipCopy) CopyWindowToVram(window);
}

// Erases the standard frame as well as the window: tile 0 goes over the window and one cell on
// every side. With skipClear set, the window's own clear and copy are left to the caller.
void ClearWindowPixelBuffer(Window *window, BOOL skipClear) {
  Put(window->bgConfig, window->bgId, 0, window->x - 1, window->y - 1, window->width + 2, window->height + 2, 0);
  if (!skipClear) ClearWindowTilemapAndCopyToVram(window);
}

// The right-hand columns and rows of the message box, shared with the signpost.
static void DrawMessageBoxRight(BgConfig *bg, u8 layer, int x, int y, int w, int h, u8 palette, u16 b) {
  for (int i = 0; i < 3; i++) {
    Put(bg, layer, b + 3 + i, x + w + i, y - 1, 1, 1, palette);
    Put(bg, layer, b + 9 + i, x + w + i, y, 1, h, palette);
    Put(bg, layer, b + 15 + i, x + w + i, y + h, 1, 1, palette);
  }
}

// Tile 8, the middle of the set, is not drawn because the window lies there. With x = 2 and width
// 27 the left border takes columns 0 and 1, the window 2 to 28 and the right border 29 to 31.
void DrawMessageBoxFrame(BgConfig *bgConfig, u8 layer, u8 x, u8 y, u8 width, u8 height, u8 palette, u16 tileBase) {
  const u16 b = tileBase;
  for (int i = 0; i < 2; i++) {
    Put(bgConfig, layer, b + i, x - 2 + i, y - 1, 1, 1, palette);
    Put(bgConfig, layer, b + 6 + i, x - 2 + i, y, 1, height, palette);
    Put(bgConfig, layer, b + 12 + i, x - 2 + i, y + height, 1, 1, palette);
  }
  Put(bgConfig, layer, b + 2, x, y - 1, width, 1, palette);
  Put(bgConfig, layer, b + 14, x, y + height, width, 1, palette);
  DrawMessageBoxRight(bgConfig, layer, x, y, width, height, palette, b);
}

void sub_0200E948(Window *window, u16 tileBase, u8 palette) {
  DrawMessageBoxFrame(window->bgConfig, window->bgId, window->x, window->y, window->width, window->height, palette,
                      tileBase);
}

void DrawFrameAndWindow2(Window *window, BOOL skipCopy, u16 tileBase, u8 palette) {
  sub_0200E948(window, tileBase, palette);
  if (!skipCopy) CopyWindowToVram(window);
  // The text printer's down arrow has to use the tile base of the frame now on screen.
  TextPrinter_SetDownArrowBaseTile(tileBase);
}

void ClearFrameAndWindow2(Window *window, BOOL skipClear) {
  // Two columns on the left and three on the right make width + 5, the full extent of
  // DrawMessageBoxFrame.
  Put(window->bgConfig, window->bgId, 0, window->x - 2, window->y - 1, window->width + 5, window->height + 2, 0);
  if (!skipClear) ClearWindowTilemapAndCopyToVram(window);
}

// The left border moves out to x - 9, leaving seven columns before the window: six for the picture
// and one, at x - 1, filled with tile 8. With x = 11 the border is columns 2 and 3, the picture 4
// to 9 and the strip 10.
void DrawSignpostFrame(BgConfig *bgConfig, u8 layer, u8 x, u8 y, u8 width, u8 height, u8 palette, u16 tileBase) {
  const u16 b = tileBase;
  for (int i = 0; i < 2; i++) {
    Put(bgConfig, layer, b + i, x - 9 + i, y - 1, 1, 1, palette);
    Put(bgConfig, layer, b + 6 + i, x - 9 + i, y, 1, height, palette);
    Put(bgConfig, layer, b + 12 + i, x - 9 + i, y + height, 1, 1, palette);
  }
  // The top and bottom runs start at x - 7 and are seven cells longer, so they also close the
  // picture's area.
  Put(bgConfig, layer, b + 2, x - 7, y - 1, width + 7, 1, palette);
  Put(bgConfig, layer, b + 8, x - 1, y, 1, height, palette);
  Put(bgConfig, layer, b + 14, x - 7, y + height, width + 7, 1, palette);
  DrawMessageBoxRight(bgConfig, layer, x, y, width, height, palette, b);
}

// The 24 tiles are stored row by row, six to a row: row 2, column 3 is tile 15, placed at x - 4, y
// + 2. Four rows are drawn whatever the window's height.
void DrawSignpostPicture(BgConfig *bgConfig, u8 layer, u8 x, u8 y, u8 palette, u16 tileBase) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 6; j++) Put(bgConfig, layer, tileBase + j + 6 * i, x - 7 + j, y + i, 1, 1, palette);
}

void DrawFrameAndWindow3(Window *window, BOOL skipCopy, u16 tileBase, u8 palette, u32 signType) {
  if (signType > 1) {
    sub_0200E948(window, tileBase, palette);
  } else {
    DrawSignpostFrame(window->bgConfig, window->bgId, window->x, window->y, window->width, window->height, palette,
                      tileBase);
    // Must match the offset LoadMapSignpostFrameAndGraphic loads the picture at.
    DrawSignpostPicture(window->bgConfig, window->bgId, window->x, window->y, palette,
                        (u16)(tileBase + SIGNPOST_PICTURE_TILES));
  }
  if (!skipCopy) CopyWindowToVram(window);
  TextPrinter_SetDownArrowBaseTile(tileBase);
}

// ---------------------------------------------------------------- the arrow

void BlitTileBuffer(const u8 *src, u16 srcX, u16 srcY, u16 srcWidth, u16 srcHeight, u8 *dst, u16 dstWidth,
                    u16 dstHeight, u16 dstX, u16 dstY, u16 width, u16 height) {
  // The destination as a window of its tiles: 4-bit, colour 0 transparent.
  Window target = {};
  target.bgConfig = nullptr;
  // Sizes are in whole tiles, so the destination must be a multiple of 8 pixels each way; 16 gives
  // 2.
  target.width = (u8)(dstWidth / 8);
  target.height = (u8)(dstHeight / 8);
  target.pixelBuffer = dst;
  BlitBitmapRect(&target, src, srcX, srcY, srcWidth, srcHeight, dstX, dstY, width, height, 0);
}

// Builds count blocks of 16 by 16 pixels, each backed by the side border, and lays the image over
// them. If the image cannot be used, the plain border blocks are loaded instead; if the heap is
// full, nothing is.
void LoadFrameArrowTiles(Window *window, u32 member, u16 tileBase, u32 count, u32 srcX, u32 srcY) {
  BgConfig *bg = window->bgConfig;
  const u32 heapId = BgConfig_GetHeapId(bg);
  u8 *blocks = static_cast<u8 *>(Heap_Alloc(heapId, count * ARROW_BLOCK));
  if (!blocks) return;
  const u8 *chars = static_cast<const u8 *>(BgGetCharPtr(window->bgId));
  u8 border[2 * TILE] = {};
  if (chars) std::memcpy(border, chars + (tileBase + 10u) * TILE, sizeof border);
  for (u32 i = 0; i < count; i++) {
    std::memcpy(blocks + i * ARROW_BLOCK, border, sizeof border);
    std::memcpy(blocks + i * ARROW_BLOCK + 2 * TILE, border, sizeof border);
  }
  G2dCharacterData *image = nullptr;
  void *file = QjxGfxLoader_GetCharData(FRAME_ARCHIVE, member, FALSE, &image, heapId);
  if (file && image && image->pRawData && (u32)image->W * image->H * TILE <= image->szByte)
    BlitTileBuffer(static_cast<const u8 *>(image->pRawData), (u16)srcX, (u16)srcY, (u16)(image->W * 8),
                   (u16)(image->H * 8), blocks, 16, (u16)(16 * count), 0, 0, (u16)(16 - srcX),
                   (u16)((16 - srcY) * count));
  // A block is four tiles, so three of them fill 12 tiles from FRAME_ARROW_FIRST_TILE on.
  BG_LoadCharTilesData(bg, window->bgId, blocks, count * ARROW_BLOCK, tileBase + FRAME_ARROW_FIRST_TILE);
  if (file) Heap_Free(file);
  Heap_Free(blocks);
}

u32 LoadTextArrowTiles(Window *window, u16 tileBase) {
  LoadFrameArrowTiles(window, FRAME_ARROW_MEMBER, tileBase, 3, 3, 0);
  return 0;
}

} // namespace QZ_NS
