// Windows and bitmaps. The put and clear walks stop at the map's edges (the
// index masks would wrap a window round to the map's left), every tilemap
// write is bounded by the layer's buffer, and every pixel write by the
// window's buffer (row doubling can reach past its last row).
#include "f/window.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/gx_layers.h"
#include "f/heap.h"

namespace QZ_NS {

// Draws into tiled pixel buffers and places them on background layers. A window owns a heap buffer
// of pixels plus a position, a size and a base tile; drawing calls change only that buffer, put
// and clear calls change only the layer's tilemap buffer, and the copy and schedule calls send
// both on towards video memory. Pixel work goes through Blit, FillRect or DrawBand, which share
// the tile offset helpers, while tilemap work splits by layer kind into 16-bit text cells and
// 8-bit affine cells. A window must be initialised before it is added, and added before it is
// drawn or put.
enum : u32 { SCREEN_SIZE_CODES = 6 };

// Cells per tilemap row, indexed by screen size code. Read it through RowWidth, which refuses
// codes outside the table.
QZ_MACHDATA static u8 sScreenSizeToTilemapWidth[SCREEN_SIZE_CODES];
QZ_ASSET(QZ_GAME_CODE, "window_sScreenSizeToTilemapWidth", sScreenSizeToTilemapWidth, "u8")

namespace {

// Tiles per row. Windows pass widths that are multiples of 8, for which this is exactly width / 8.
u32 Stride(u16 width) { return (u32)(width + (width % 8)) / 8; }

// The byte of pixel (x, y) in tiles of 32 (4-bit) or 64 (8-bit) bytes.
u32 Offset4(u32 x, u32 y, u32 stride) { return (y / 8) * 32 * stride + (x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2; }
// With a stride of 4 tiles, pixel (10, 9) is at byte 256 + 64 + 8 + 2 = 330 here. In Offset4 it is
// at 128 + 32 + 4 + 1 = 165, and its even x means the low nibble.
u32 Offset8(u32 x, u32 y, u32 stride) { return (y / 8) * 64 * stride + (x / 8) * 64 + (y % 8) * 8 + (x % 8); }

// The pixels a source bitmap's buffer holds: whole tiles of its stride.
bool InSource(const Bitmap *b, u32 x, u32 y) { return x < Stride(b->width) * 8 && y < (b->height + 7u) / 8 * 8; }

void Blit(const Bitmap *src, const Bitmap *dest, u16 srcX, u16 srcY, u16 destX, u16 destY, u16 width, u16 height,
          u16 transparent, bool eight) {
  if (!src->pixels || !dest->pixels) return;
  // The subtraction is signed, so a destX beyond the bitmap gives a negative count and the loop
  // does not run. An unsigned count would become huge instead.
  const s32 cols = (s32)dest->width - destX < width ? (s32)dest->width - destX : width;
  const s32 rows = (s32)dest->height - destY < height ? (s32)dest->height - destY : height;
  const u32 ss = Stride(src->width), ds = Stride(dest->width);
  for (s32 i = 0; i < rows; i++) {
    for (s32 j = 0; j < cols; j++) {
      const u32 sx = srcX + j, sy = srcY + i, dx = destX + j, dy = destY + i;
      // Source pixels outside the bitmap are skipped one by one, leaving the destination as it
      // was, rather than clipping the whole rectangle.
      if (!InSource(src, sx, sy)) continue;
      if (eight) {
        const u8 p = src->pixels[Offset8(sx, sy, ss)];
        // A transparent value of 0xFFFF copies every pixel, because no pixel value can reach it.
        if (transparent == 0xFFFF || p != transparent) dest->pixels[Offset8(dx, dy, ds)] = p;
      } else {
        const u8 p = (src->pixels[Offset4(sx, sy, ss)] >> ((sx & 1) * 4)) & 0xF;
        if (transparent != 0xFFFF && p == transparent) continue;
        // Two pixels share this byte, so the other nibble must be kept. Even x is the low nibble,
        // odd x the high one.
        u8 *d = &dest->pixels[Offset4(dx, dy, ds)];
        *d = (dx & 1) ? (u8)((*d & 0x0F) | (p << 4)) : (u8)((*d & 0xF0) | p);
      }
    }
  }
}

void FillRect(const Bitmap *b, u16 x, u16 y, u16 width, u16 height, u8 color, bool eight) {
  if (!b->pixels) return;
  // The sum is made in 32 bits so that a large x plus width cannot wrap. An x at or beyond the
  // bitmap's width leaves nothing to fill.
  const u32 xEnd = (u32)x + width < b->width ? (u32)x + width : b->width;
  const u32 yEnd = (u32)y + height < b->height ? (u32)y + height : b->height;
  const u32 stride = Stride(b->width);
  for (u32 py = y; py < yEnd; py++) {
    for (u32 px = x; px < xEnd; px++) {
      if (eight) {
        b->pixels[Offset8(px, py, stride)] = color;
      } else {
        u8 *d = &b->pixels[Offset4(px, py, stride)];
        *d = (px & 1) ? (u8)((*d & 0x0F) | ((color & 0xF) << 4)) : (u8)((*d & 0xF0) | (color & 0xF));
      }
    }
  }
}

bool HasLayer(const Window *w) { return w->bgConfig && w->bgLayer < BG_LAYER_MAX; }
BgLayer *LayerOf(const Window *w) { return HasLayer(w) ? &w->bgConfig->layers[w->bgLayer] : nullptr; }
// A window without a layer counts as 4-bit with 32-byte tiles, which matches what
// Window_AddToTopLeftCorner allocates.
u32 TileSizeOf(const Window *w) { return HasLayer(w) ? LayerOf(w)->tileSize : 32u; }
bool Is8Bit(const Window *w) { return HasLayer(w) && LayerOf(w)->colorMode != 0; }
// The buffer's size is not stored but worked out anew on each call. The width, height and layer
// tile size must therefore still be those the buffer was allocated with whenever pixels are
// touched.
u32 PixelBytes(const Window *w) { return (u32)w->width * w->height * TileSizeOf(w); }
// A borrowed view of the window's pixels with its size turned from tiles to pixels. Null pixels
// pass through, and Blit and FillRect return on them.
Bitmap AsBitmap(const Window *w) { return {(u8 *)w->pixels, (u16)(w->width * 8), (u16)(w->height * 8)}; }
// The 0 for an unknown code makes PutOrClearAffine write nothing, since no column is below it.
u8 RowWidth(u8 screenSize) { return screenSize < SCREEN_SIZE_CODES ? sScreenSizeToTilemapWidth[screenSize] : 0; }

void Store16(BgLayer *bg, u32 index, u16 value) {
  // The index counts 16-bit cells and bufferSize counts bytes: a buffer of 2048 bytes takes
  // indexes 0 to 1023.
  if ((index + 1) * 2 > bg->bufferSize) return;
  std::memcpy((u8 *)bg->tilemapBuffer + 2 * index, &value, 2);
}

void Store8(BgLayer *bg, u32 index, u8 value) {
  if (index < bg->bufferSize) ((u8 *)bg->tilemapBuffer)[index] = value;
}

void PutText(Window *w) {
  BgLayer *bg = LayerOf(w);
  if (!bg || !bg->tilemapBuffer) return;
  u8 mapW, mapH;
  GetBgScreenTileDimensions(bg->screenSize, &mapW, &mapH);
  // k advances for cells beyond the map too, so a window that is cut off keeps the right tile in
  // each cell still shown. On a map 64 cells wide and 32 high, column 40 of row 5 lands at 1024 +
  // 160 + 8 = 1192, in the second block.
  u32 k = 0;
  for (u32 r = w->yPos; r < (u32)w->yPos + w->height; r++)
    for (u32 c = w->xPos; c < (u32)w->xPos + w->width; c++, k++)
      if (r < mapH && c < mapW)
        Store16(bg, (r & 32) * 32 + (c & 32) * 32 + (r & 31) * 32 + (c & 31),
              (u16)((w->baseTile + k) | (w->palette << 12)));
}

// Clears the cells PutText wrote: text screens are blocks of 32 × 32 cells
// whatever their size (the width table is the affine screens').
void ClearText(Window *w) {
  BgLayer *bg = LayerOf(w);
  if (!bg || !bg->tilemapBuffer) return;
  u8 mapW, mapH;
  GetBgScreenTileDimensions(bg->screenSize, &mapW, &mapH);
  // This must visit the same cells with the same index as PutText, or parts of the window would
  // stay on the map. Change the two together.
  for (u32 r = w->yPos; r < (u32)w->yPos + w->height; r++)
    for (u32 c = w->xPos; c < (u32)w->xPos + w->width; c++)
      if (r < mapH && c < mapW)
        Store16(bg, (r & 32) * 32 + (c & 32) * 32 + (r & 31) * 32 + (c & 31), 0);
}

// Affine cells are single bytes laid out in plain rows, with no palette bits. The tile number is
// cut to 8 bits, so base tile 250 with k = 10 stores 4. With 32 cells per row, a window at x 3, y
// 2 starts at index 67.
void PutOrClearAffine(Window *w, bool put) {
  BgLayer *bg = LayerOf(w);
  if (!bg || !bg->tilemapBuffer) return;
  const u32 rowWidth = RowWidth(bg->screenSize);
  u8 mapW, mapH;
  GetBgScreenTileDimensions(bg->screenSize, &mapW, &mapH);
  u32 k = 0;
  for (u32 r = 0; r < w->height; r++)
    for (u32 c = 0; c < w->width; c++, k++)
      if ((u32)w->yPos + r < mapH && (u32)w->xPos + c < rowWidth)
        Store8(bg, ((u32)w->yPos + r) * rowWidth + w->xPos + c, put ? (u8)(w->baseTile + k) : 0);
}

// Every kind but affine takes the 16-bit path, BG_KIND_256X16 included.
void Put(Window *w) {
  if (!HasLayer(w)) return;
  if (LayerOf(w)->kind == BG_KIND_AFFINE)
    PutOrClearAffine(w, true);
  else
    PutText(w);
}

void Clear(Window *w) {
  if (!HasLayer(w)) return;
  if (LayerOf(w)->kind == BG_KIND_AFFINE)
    PutOrClearAffine(w, false);
  else
    ClearText(w);
}

// The kind tables have three entries: anything else is refused here.
bool CheckCopy(const Window *w) {
  if (w && w->bgConfig && w->bgLayer < BG_LAYER_MAX && w->bgConfig->layers[w->bgLayer].kind <= BG_KIND_256X16)
    return true;
  // Callers leave when this returns false, so a refused window changes nothing even if the assert
  // comes back.
  ErrorHandling_AssertFail();
  return false;
}

void CopyTilemap(Window *w) {
  // bg is not tested here, so callers must first pass CheckCopy or HasLayer. The whole tilemap
  // buffer is sent, not just the window's cells, so pending changes by other windows on the layer
  // go with it.
  BgLayer *bg = LayerOf(w);
  Bg_CopyTilemapBufferRangeToVRAM(w->bgConfig, w->bgLayer, bg->tilemapBuffer, bg->bufferSize, bg->tilemapOffset);
}

void LoadAffineTiles(Window *w) {
  const u32 size = (u32)w->width * w->height * 64;
  // The last argument is a byte offset, hence the base tile times 64. Window_LoadTiles passes a
  // tile number instead.
  if (w->pixels && size) Bg_LoadTilesToVRAM(w->bgConfig, w->bgLayer, w->pixels, size, (u32)w->baseTile * 64);
}

// One band of the glyph cell: its left tile and, when used, its right one.
struct GlyphBand {
  const u8 *cell;  // the band's left tile; the right one follows it
  bool eight;
  // Glyph rows to draw, counted before doubling.
  u32 rows;
  u32 leftCols, rightCols;
  // Window pixel row where the band's first glyph row goes.
  u32 firstRow;
  // Bit m set means glyph row m is drawn on two window rows.
  u8 doubling;
};

void DrawBand(Window *w, const GlyphBand &band, u32 x) {
  u8 *pixels = (u8 *)w->pixels;
  const u32 size = PixelBytes(w), stride = w->width, pixelRows = (u32)w->height * 8;
  const u32 tileBytes = band.eight ? 64 : 32;
  // Pass 0 draws the left tile and pass 1 the right one, 8 pixels further on. Each pass restarts
  // at firstRow, so both tiles double the same rows.
  for (u32 pass = 0; pass < 2; pass++) {
    const u32 cols = pass ? band.rightCols : band.leftCols;
    const u8 *tile = band.cell + pass * tileBytes;
    u32 dy = band.firstRow;
    for (u32 m = 0; m < band.rows; m++) {
      const bool doubled = (band.doubling >> m) & 1;
      for (u32 col = 0; col < cols; col++) {
        const u32 dx = x + pass * 8 + col;
        // Window_CopyGlyph clips the height before doubling, so doubled rows can still push dy
        // past the window's bottom.
        if (dy >= pixelRows) break;
        u32 at, below;
        if (band.eight) {
          const u8 p = tile[m * 8 + col];
          // Colour 0 is transparent: the window keeps what it had there.
          if (!p) continue;
          at = Offset8(dx, dy, stride), below = Offset8(dx, dy + 1, stride);
          if (at >= size) continue;
          pixels[at] = p;
        } else {
          // The row is read as a little-endian word, so column 0 is the lowest nibble. The memcpy
          // avoids needing an aligned glyph pointer.
          u32 word;
          std::memcpy(&word, tile + m * 4, 4);
          const u8 p = (word >> (4 * col)) & 0xF;
          if (!p) continue;
          at = Offset4(dx, dy, stride), below = Offset4(dx, dy + 1, stride);
          if (at >= size) continue;
          u8 *d = &pixels[at];
          *d = (dx & 1) ? (u8)((*d & 0x0F) | (p << 4)) : (u8)((*d & 0xF0) | p);
        }
        if (doubled && dy + 1 < pixelRows && below < size) pixels[below] = pixels[at];
      }
      // With firstRow 10 and doubling bits 101, glyph row 0 fills rows 10 and 11, row 1 fills 12,
      // and row 2 fills 13 and 14.
      dy += doubled ? 2 : 1;
    }
  }
}

} // namespace

void Bitmap_BlitRect4bpp(const Bitmap *src, const Bitmap *dest, u16 srcX, u16 srcY, u16 destX, u16 destY, u16 width,
                         u16 height, u16 transparent) {
  Blit(src, dest, srcX, srcY, destX, destY, width, height, transparent, false);
}

void Bitmap_BlitRect8bpp(const Bitmap *src, const Bitmap *dest, u16 srcX, u16 srcY, u16 destX, u16 destY, u16 width,
                         u16 height, u16 transparent) {
  Blit(src, dest, srcX, srcY, destX, destY, width, height, transparent, true);
}

void Bitmap_FillRect4bpp(const Bitmap *bitmap, u16 x, u16 y, u16 width, u16 height, u8 color) {
  FillRect(bitmap, x, y, width, height, color, false);
}

void Bitmap_FillRect8bpp(const Bitmap *bitmap, u16 x, u16 y, u16 width, u16 height, u8 color) {
  FillRect(bitmap, x, y, width, height, color, true);
}

// Returns null if the allocation fails. The entries are initialised because Windows_Delete tests
// their pixels pointers; the array is to be released with that call.
Window *Window_New(u32 heapID, u8 count) {
  Window *windows = (Window *)Heap_Alloc(heapID, (u32)count * sizeof(Window));
  if (!windows) return nullptr;
  for (u32 i = 0; i < count; i++) Window_Init(&windows[i]);
  return windows;
}

// Does not free anything: on a window that still holds pixels the pointer would be lost.
// Window_Remove frees first.
void Window_Init(Window *window) {
  window->bgConfig = nullptr;
  window->bgLayer = WINDOW_NO_LAYER;
  window->xPos = window->yPos = window->width = window->height = window->palette = 0;
  window->baseTile = 0;
  window->is8bpp = 0;
  window->pixels = nullptr;
}

// A window set up by Window_Init and then Window_AddToTopLeftCorner has pixels but no layer, so it
// reports FALSE.
BOOL Window_IsInUse(const Window *window) {
  return window->bgConfig && window->bgLayer != WINDOW_NO_LAYER && window->pixels ? TRUE : FALSE;
}

void Window_Add(BgConfig *config, Window *window, u8 bgLayer, u8 x, u8 y, u8 width, u8 height, u8 palette,
                u16 baseTile) {
  // The layer needs its tilemap buffer before windows are added. On this and on a failed
  // allocation the window is left untouched, so callers can check with Window_IsInUse.
  if (bgLayer >= BG_LAYER_MAX || !config->layers[bgLayer].tilemapBuffer) return;
  const BgLayer *bg = &config->layers[bgLayer];
  // The buffer is not cleared here, so fill it before showing it. For 4-bit tiles, 30 by 4 takes
  // 3840 bytes. A buffer the window already held is not freed.
  void *pixels = Heap_Alloc(config->heapID, (u32)width * height * bg->tileSize);
  if (!pixels) return;
  window->bgConfig = config;
  window->bgLayer = bgLayer;
  window->xPos = x;
  window->yPos = y;
  window->width = width;
  window->height = height;
  window->palette = palette;
  window->baseTile = baseTile & 0x7FFF;
  // Fixed when the window is added. Window_CopyGlyph goes by this flag, while the fill and blit
  // calls ask the layer for its current colour mode.
  window->is8bpp = bg->colorMode != 0;
  window->pixels = pixels;
}

void Window_AddFromTemplate(BgConfig *config, Window *window, const WindowTemplate *tmpl) {
  Window_Add(config, window, tmpl->bgLayer, tmpl->xPos, tmpl->yPos, tmpl->width, tmpl->height, tmpl->palette,
             tmpl->baseTile);
}

// Makes a 4-bit window for drawing only. The layer, position and palette are left as they were, so
// call Window_Init first.
void Window_AddToTopLeftCorner(BgConfig *config, Window *window, u8 width, u8 height, u16 baseTile, u8 fill) {
  const u32 size = (u32)width * height * 32;
  void *pixels = Heap_Alloc(config->heapID, size);
  if (!pixels) return;
  // Both nibbles get the colour: fill 1 becomes 0x11.
  std::memset(pixels, (u8)(fill | (fill << 4)), size);
  window->bgConfig = config;
  window->width = width;
  window->height = height;
  window->baseTile = baseTile & 0x7FFF;
  window->pixels = pixels;
  window->is8bpp = 0;
}

void Window_Remove(Window *window) {
  if (window->pixels) Heap_Free(window->pixels);
  // Window_Init zeroes is8bpp, so it is saved to outlive the reset.
  const u16 is8bpp = window->is8bpp;
  Window_Init(window);
  window->is8bpp = is8bpp;
}

void Windows_Delete(Window *windows, u8 count) {
  if (!windows) return;
  // The pixel pointers live in the array, so they must be freed before it.
  for (u32 i = 0; i < count; i++)
    if (windows[i].pixels) Heap_Free(windows[i].pixels);
  Heap_Free(windows);
}

BgConfig *Window_GetBgConfig(const Window *window) { return window->bgConfig; }
u8 Window_GetBgLayer(const Window *window) { return window->bgLayer; }
u8 Window_GetXPos(const Window *window) { return window->xPos; }
u8 Window_GetYPos(const Window *window) { return window->yPos; }
u8 Window_GetWidth(const Window *window) { return window->width; }
u8 Window_GetHeight(const Window *window) { return window->height; }
u16 Window_GetBaseTile(const Window *window) { return window->baseTile; }
// Only the field changes. Cells already put at the old position stay in the tilemap, so clear the
// window before moving it.
void Window_SetXPos(Window *window, u8 x) { window->xPos = x; }
void Window_SetYPos(Window *window, u8 y) { window->yPos = y; }
void Window_SetPalette(Window *window, u8 palette) { window->palette = palette; }

void Window_CopyToVRAM(Window *window) {
  if (!CheckCopy(window)) return;
  // The cells must be written first, as CopyTilemap sends the buffer as it stands.
  Put(window);
  if (LayerOf(window)->kind == BG_KIND_AFFINE) {
    CopyTilemap(window);
    LoadAffineTiles(window);
  } else {
    Window_LoadTiles(window);
    CopyTilemap(window);
  }
}

void Window_ScheduleCopyToVRAM(Window *window) {
  if (!CheckCopy(window)) return;
  Put(window);
  // Only the tilemap goes through the scheduling call; the tiles are loaded directly below.
  Bg_ScheduleTilemapTransfer(window->bgConfig, window->bgLayer);
  if (LayerOf(window)->kind == BG_KIND_AFFINE)
    LoadAffineTiles(window);
  else
    Window_LoadTiles(window);
}

void Window_PutToTilemap(Window *window) { Put(window); }

// Puts a different size by swapping the window's fields for the call. Tiles are numbered by the
// given width: with width 4, the second row starts at base tile + 4 whatever the window's own
// width.
void Window_PutRectToTilemap(Window *window, u8 width, u8 height) {
  const u8 w = window->width, h = window->height;
  window->width = width;
  window->height = height;
  Put(window);
  // The real size must come back, as PixelBytes and the drawing calls rely on it to match the
  // buffer.
  window->width = w;
  window->height = h;
}

// The pixels are kept, so the window can be put again without redrawing.
void Window_ClearTilemap(Window *window) { Clear(window); }

void Window_ClearAndCopyToVRAM(Window *window) {
  if (!HasLayer(window)) return;
  Clear(window);
  CopyTilemap(window);
}

void Window_ClearAndScheduleCopyToVRAM(Window *window) {
  if (!HasLayer(window)) return;
  Clear(window);
  Bg_ScheduleTilemapTransfer(window->bgConfig, window->bgLayer);
}

void Window_LoadTiles(Window *window) {
  const u32 size = PixelBytes(window);
  if (!HasLayer(window) || !window->pixels || size == 0) return;
  Bg_LoadTiles(window->bgConfig, window->bgLayer, window->pixels, size, window->baseTile);
}

// Fills the pixel buffer; the tilemap is not touched.
void Window_FillTilemap(Window *window, u8 value) {
  if (!window->pixels) return;
  const u32 tileSize = TileSizeOf(window);
  // A byte of a 4-bit tile holds two pixels, so colour 3 is written as 0x33. An 8-bit tile takes
  // the value itself.
  std::memset(window->pixels, tileSize == 32 ? (u8)(value | (value << 4)) : value, PixelBytes(window));
}

void Window_FillRectWithColor(Window *window, u8 color, u16 x, u16 y, u16 width, u16 height) {
  const Bitmap b = AsBitmap(window);
  FillRect(&b, x, y, width, height, color, Is8Bit(window));
}

// The source must have the same colour depth as the window, since nothing is converted. srcWidth
// and srcHeight describe the whole source bitmap and set its stride; width and height are the part
// copied.
void Window_BlitBitmapRectWithTransparency(Window *window, const u8 *src, u16 srcX, u16 srcY, u16 srcWidth,
                                           u16 srcHeight, u16 destX, u16 destY, u16 width, u16 height,
                                           u16 transparent) {
  const Bitmap s = {(u8 *)src, srcWidth, srcHeight};
  const Bitmap d = AsBitmap(window);
  Blit(&s, &d, srcX, srcY, destX, destY, width, height, transparent, Is8Bit(window));
}

void Window_BlitBitmapRect(Window *window, const u8 *src, u16 srcX, u16 srcY, u16 srcWidth, u16 srcHeight, u16 destX,
                           u16 destY, u16 width, u16 height) {
  // The final 0 makes colour 0 transparent. For an opaque copy, call the other function with
  // 0xFFFF.
  Window_BlitBitmapRectWithTransparency(window, src, srcX, srcY, srcWidth, srcHeight, destX, destY, width, height, 0);
}

// Draws a 4-bit glyph cell of 2 by 2 tiles stored as top left, top right, bottom left, bottom
// right, so glyphWidth and glyphHeight must not exceed 16. Each half of the cell is one DrawBand
// call.
void Window_CopyGlyph(Window *window, const u8 *glyph, u16 glyphWidth, u16 glyphHeight, u16 x, u16 y,
                      u16 rowDoubling) {
  if (!window->pixels || !glyph) return;
  // Signed sizes let an x or y beyond the window give a negative remainder, caught by the test
  // below.
  const s32 w = window->width * 8, h = window->height * 8;
  const s32 drawW = w - x < glyphWidth ? w - x : glyphWidth;
  const s32 drawH = h - y < glyphHeight ? h - y : glyphHeight;
  if (drawW <= 0 || drawH <= 0) return;
  const bool eight = window->is8bpp;
  u8 *converted = nullptr;
  const u8 *cell = glyph;
  if (eight) {
    // The 128 bytes are the four 32-byte tiles. Colour 0 stays 0 in the conversion, so DrawBand
    // still treats it as transparent.
    converted = Convert4bppTo8bpp(glyph, 128, window->palette, window->bgConfig->heapID);
    if (!converted) return;
    cell = converted;
  }
  const u32 tileBytes = eight ? 64 : 32;
  const bool right = drawW > 8, bottom = drawH > 8;
  const u32 leftCols = right ? 8 : (u32)drawW, rightCols = right ? (u32)drawW - 8 : 0;
  const u8 top = (u8)rowDoubling;
  GlyphBand band = {cell, eight, bottom ? 8u : (u32)drawH, leftCols, rightCols, y, top};
  DrawBand(window, band, x);
  if (bottom) {
    // The lower band skips the two upper tiles and starts below the stretched upper one. With
    // rowDoubling 0x0103 two upper rows are doubled, so it starts at y + 10, and its own first row
    // is doubled too.
    const GlyphBand low = {cell + 2 * tileBytes, eight,     (u32)drawH - 8, leftCols,
                           rightCols,            (u32)y + 8 + (u32)__builtin_popcount(top), (u8)(rowDoubling >> 8)};
    DrawBand(window, low, x);
  }
  if (converted) Heap_Free(converted);
}

void Window_Scroll(Window *window, u8 direction, u8 distance, u8 fill) {
  // Past this test, any direction but WINDOW_SCROLL_UP is handled as down.
  if (!window->pixels || direction > WINDOW_SCROLL_DOWN) return;
  u8 *pixels = (u8 *)window->pixels;
  const u32 size = PixelBytes(window);
  const u32 tileSize = TileSizeOf(window);
  const u32 rowBytes = tileSize == 32 ? 4 : 8;
  for (u32 tile = 0; tile + tileSize <= size; tile += tileSize) {
    for (u32 r = 0; r < 8; r++) {
      const u32 s = distance + r;
      // Finds the same column, distance pixel rows further on. In a 4-bit window 10 tiles wide,
      // distance 5 and r = 4 give s = 9, so src is tile + (8 * 10 + 1) * 4 = tile + 324: one row
      // of tiles plus one pixel row.
      const u32 src = tile + ((s - s % 8) * window->width + s % 8) * rowBytes;
      const u32 dst = tile + r * rowBytes;
      // Scrolling down uses the same offsets measured from the buffer's end. In both directions
      // the source lies at or ahead of the destination in the walk, so it is read before it is
      // overwritten.
      u8 *to = direction == WINDOW_SCROLL_UP ? pixels + dst : pixels + (size - rowBytes - dst);
      if (src < size) {
        const u8 *from = direction == WINDOW_SCROLL_UP ? pixels + src : pixels + (size - rowBytes - src);
        std::memmove(to, from, rowBytes);
      } else {
        // fill is written as a raw byte. In a 4-bit window it covers two pixels, so the caller
        // must pass the colour in both nibbles, such as 0x11.
        std::memset(to, fill, rowBytes);
      }
    }
  }
}

// dest needs 2 * count bytes. With palette 2, source byte 0x51 becomes 33 then 37, low nibble
// first. Colour 0 stays 0 whatever the palette, which keeps it transparent.
void Copy4bppTo8bpp(const u8 *src, u32 count, u8 *dest, u8 palette) {
  for (u32 i = 0; i < count; i++) {
    const u8 lo = src[i] & 0xF, hi = src[i] >> 4;
    dest[2 * i] = lo ? (u8)(palette * 16 + lo) : 0;
    dest[2 * i + 1] = hi ? (u8)(palette * 16 + hi) : 0;
  }
}

// count is in source bytes and the block is twice that. The caller must release it with Heap_Free;
// it is null if the allocation failed.
u8 *Convert4bppTo8bpp(const u8 *src, u32 count, u8 palette, u32 heapID) {
  u8 *block = (u8 *)Heap_Alloc(heapID, 2 * count);
  if (block) Copy4bppTo8bpp(src, count, block, palette);
  return block;
}

// Tiles past the window's read as empty.
void sub_02012C60(const Window *window, u32 width, u32 height, u32 column, u32 row, u8 *dest) {
  const u8 *pixels = (const u8 *)window->pixels;
  for (u32 r = 0; r < height; r++)
    for (u32 c = 0; c < width; c++, dest += 32) {
      // Tiles are taken as 32 bytes each and packed into dest row by row, so dest needs width *
      // height * 32 bytes. In a window 10 tiles wide, column 2 of row 1 is tile 12, at byte 384.
      const u32 x = column + c, y = row + r;
      if (pixels && x < window->width && y < window->height)
        std::memcpy(dest, pixels + (y * window->width + x) * 32, 32);
      else
        std::memset(dest, 0, 32);
    }
}

} // namespace QZ_NS
