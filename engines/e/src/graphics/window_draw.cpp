// Drawing into a window's pixel buffer. Every write stays inside the buffer
// (a doubled row can reach past the last one), and a bitmap copy reads only
// inside its source picture.
#include <cstring>

#include "e/heap.h"
#include "e/window.h"

namespace QZ_NS {

namespace {

// Draws fills, bitmaps and glyphs into a window's pixel buffer and scrolls it, all in memory:
// nothing shows until the window is copied to video memory. Pixels are stored tile by tile, with
// two pixels a byte in 32-byte tiles or one pixel a byte in 64-byte tiles. The layer decides which
// form applies, and a window without a layer counts as 32-byte tiles; glyph drawing goes by the
// window's own colorMode instead. The offset helpers turn pixel coordinates into byte positions
// for both forms, and the drawing functions clip before they use them.
bool OnLayer(const Window *w) { return w->bgConfig && w->bgId < BG_ID_COUNT; }
const BgLayer *LayerOf(const Window *w) { return OnLayer(w) ? &w->bgConfig->layers[w->bgId] : nullptr; }
u32 TileSizeOf(const Window *w) { return OnLayer(w) ? LayerOf(w)->tileSize : 32u; }
bool EightBit(const Window *w) { return OnLayer(w) && LayerOf(w)->colorMode != 0; }
// Has to agree with the size the buffer was allocated with, so a window must not be moved to a
// layer with another tile size while it keeps its buffer.
u32 PixelBytes(const Window *w) { return (u32)w->width * w->height * TileSizeOf(w); }

u32 RowTiles(u32 width) { return (width + width % 8) / 8; }

// Finds the tile, then the row in it, then the byte in the row. With 4 tiles a row, pixel 13,10 is
// in tile 5: 5 * 32 + 2 * 4 + 5 / 2 = 170. Its column is odd, so it is the upper half of that
// byte.
u32 Offset4(u32 x, u32 y, u32 rowTiles) { return ((y / 8) * rowTiles + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2; }
u32 Offset8(u32 x, u32 y, u32 rowTiles) { return ((y / 8) * rowTiles + x / 8) * 64 + (y % 8) * 8 + (x % 8); }

// Even columns use the low half of the byte and odd columns the high half; the neighbouring pixel
// is kept.
void Put4(u8 *d, u32 x, u8 colour) {
  *d = (x & 1) ? (u8)((*d & 0x0F) | ((colour & 0xF) << 4)) : (u8)((*d & 0xF0) | (colour & 0xF));
}

// One half of the glyph cell (upper or lower): its left tile and, when
// drawn, its right one.
struct GlyphHalf {
  // Points at the left tile; the right tile follows directly after it.
  const u8 *cell;
  bool eight;
  u32 rows, leftCols, rightCols, firstRow;
  // Bit m set means that row m of the glyph is drawn on two rows.
  u8 doubling;
};

void DrawHalf(Window *w, const GlyphHalf &half, u32 x) {
  u8 *pixels = static_cast<u8 *>(w->pixelBuffer);
  const u32 size = PixelBytes(w), rowTiles = w->width, pixelRows = (u32)w->height * 8;
  const u32 tileBytes = half.eight ? 64 : 32;
  for (u32 side = 0; side < 2; side++) {
    const u32 cols = side ? half.rightCols : half.leftCols;
    const u8 *tile = half.cell + side * tileBytes;
    // The target row runs separately from the glyph row, because doubled rows push later ones
    // down. With doubling 0x05 and firstRow 0, glyph rows 0 to 3 start at target rows 0, 2, 3 and
    // 5.
    u32 dy = half.firstRow;
    for (u32 m = 0; m < half.rows; m++) {
      const bool doubled = (half.doubling >> m) & 1;
      u32 word = 0;
      if (!half.eight) std::memcpy(&word, tile + m * 4, 4);
      for (u32 col = 0; col < cols && dy < pixelRows; col++) {
        const u32 dx = x + side * 8 + col;
        const u8 p = half.eight ? tile[m * 8 + col] : (u8)((word >> (4 * col)) & 0xF);
        // Colour 0 is transparent: what is already in the window stays.
        if (!p) continue;
        const u32 at = half.eight ? Offset8(dx, dy, rowTiles) : Offset4(dx, dy, rowTiles);
        const u32 below = half.eight ? Offset8(dx, dy + 1, rowTiles) : Offset4(dx, dy + 1, rowTiles);
        if (at >= size) continue;
        if (half.eight)
          pixels[at] = p;
        else
          Put4(&pixels[at], dx, p);
        // The finished byte is copied, so with two pixels a byte both pixels of the pair go down
        // together.
        if (doubled && dy + 1 < pixelRows && below < size) pixels[below] = pixels[at];
      }
      dy += doubled ? 2 : 1;
    }
  }
}

} // namespace

void FillWindowPixelBuffer(Window *window, u8 colour) {
  if (!window->pixelBuffer) return;
  const u32 tileSize = TileSizeOf(window);
  std::memset(window->pixelBuffer, tileSize == 32 ? (u8)((colour & 0xF) | (colour << 4)) : colour,
              PixelBytes(window));
}

// Doesn't look at the layer. In a window with 64-byte tiles it would cover just the first half of
// the buffer.
void FillWindowPixelBufferText_AssumeTileSize32(Window *window, u8 colour) {
  if (!window->pixelBuffer) return;
  std::memset(window->pixelBuffer, (u8)((colour & 0xF) | (colour << 4)), (u32)window->width * window->height * 32);
}

void FillWindowPixelRect(Window *window, u8 colour, u16 x, u16 y, u16 width, u16 height) {
  u8 *pixels = static_cast<u8 *>(window->pixelBuffer);
  if (!pixels) return;
  const u32 w = window->width * 8u, h = window->height * 8u;
  // Only the far edges need clipping, as a start past the edge leaves the loops empty. In a window
  // 32 pixels wide, x 28 with width 10 ends at 32, so 4 columns are filled.
  const u32 xEnd = (u32)x + width < w ? (u32)x + width : w, yEnd = (u32)y + height < h ? (u32)y + height : h;
  const bool eight = EightBit(window);
  for (u32 py = y; py < yEnd; py++)
    for (u32 px = x; px < xEnd; px++) {
      if (eight)
        pixels[Offset8(px, py, window->width)] = colour;
      else
        Put4(&pixels[Offset4(px, py, window->width)], px, colour);
    }
}

// The source must have the same pixel depth and tile layout as the window, since nothing is
// converted. Pixels equal to colourKey are skipped; 0xFFFF turns the key off and copies all
// colours.
void BlitBitmapRect(Window *window, const void *src, u16 srcX, u16 srcY, u16 srcWidth, u16 srcHeight, u16 destX,
                    u16 destY, u16 width, u16 height, u16 colourKey) {
  u8 *pixels = static_cast<u8 *>(window->pixelBuffer);
  if (!pixels || !src) return;
  const Bitmap source = {static_cast<const u8 *>(src), srcWidth, srcHeight};
  const u32 dw = window->width * 8u, dh = window->height * 8u;
  // The comparison with destX comes before the subtraction, which would otherwise wrap to a huge
  // count for a target past the edge.
  const u32 cols = dw > destX ? (dw - destX < width ? dw - destX : width) : 0;
  const u32 rows = dh > destY ? (dh - destY < height ? dh - destY : height) : 0;
  const bool eight = EightBit(window);
  const u32 srcRow = RowTiles(source.width);
  for (u32 i = 0; i < rows; i++) {
    const u32 sy = srcY + i;
    if (sy >= source.height) break;
    for (u32 j = 0; j < cols; j++) {
      const u32 sx = srcX + j;
      if (sx >= source.width) break;
      const u32 dx = destX + j, dy = destY + i;
      if (eight) {
        const u8 p = source.pixels[Offset8(sx, sy, srcRow)];
        if (colourKey != 0xFFFF && p == colourKey) continue;
        pixels[Offset8(dx, dy, window->width)] = p;
      } else {
        const u8 p = (source.pixels[Offset4(sx, sy, srcRow)] >> ((sx & 1) * 4)) & 0xF;
        if (colourKey != 0xFFFF && p == colourKey) continue;
        Put4(&pixels[Offset4(dx, dy, window->width)], dx, p);
      }
    }
  }
}

void BlitBitmapRectToWindow(Window *window, const void *src, u16 srcX, u16 srcY, u16 srcWidth, u16 srcHeight,
                            u16 destX, u16 destY, u16 width, u16 height) {
  // The key is 0, so colour 0 in the source is transparent.
  BlitBitmapRect(window, src, srcX, srcY, srcWidth, srcHeight, destX, destY, width, height, 0);
}

// The glyph is a cell of 2 by 2 tiles, 128 bytes with two pixels a byte, in the order upper left,
// upper right, lower left, lower right. Width and height must not exceed 16. The low byte of
// rowDoubling belongs to the upper eight rows and the high byte to the lower eight.
void CopyGlyphToWindow(Window *window, const u8 *glyph, u16 glyphWidth, u16 glyphHeight, u16 x, u16 y,
                       u16 rowDoubling) {
  if (!window->pixelBuffer || !glyph) return;
  // Signed, so that a position past the edge gives a negative size and ends the call below.
  const s32 w = window->width * 8 - x < glyphWidth ? window->width * 8 - x : glyphWidth;
  const s32 h = window->height * 8 - y < glyphHeight ? window->height * 8 - y : glyphHeight;
  if (w <= 0 || h <= 0) return;
  const bool eight = window->colorMode != 0;
  u8 *converted = nullptr;
  if (eight) {
    if (!window->bgConfig) return;
    converted = Convert4bppTo8bpp(glyph, 128, window->paletteNum, window->bgConfig->heapId);
    if (!converted) return;
  }
  const u8 *cell = eight ? converted : glyph;
  const u32 tileBytes = eight ? 64 : 32;
  const u32 leftCols = w > 8 ? 8 : (u32)w, rightCols = w > 8 ? (u32)w - 8 : 0;
  const u8 upper = (u8)rowDoubling, lower = (u8)(rowDoubling >> 8);
  DrawHalf(window, {cell, eight, h > 8 ? 8u : (u32)h, leftCols, rightCols, y, upper}, x);
  // The lower half starts below the extra rows of the upper one. With upper 0x05, two rows were
  // doubled, so it starts at y + 10.
  if (h > 8)
    DrawHalf(window,
             {cell + 2 * tileBytes, eight, (u32)h - 8, leftCols, rightCols, y + 8u + (u32)__builtin_popcount(upper),
              lower},
             x);
  if (converted) Heap_Free(converted);
}

// The amount is in pixel rows. Fill is written as a raw byte, so with two pixels a byte the caller
// must put the colour in both halves, such as 0x33.
void ScrollWindow(Window *window, u8 direction, u8 amount, u8 fill) {
  if (!window->pixelBuffer || direction > WINDOW_SCROLL_DOWN) return;
  u8 *pixels = static_cast<u8 *>(window->pixelBuffer);
  const bool eight = EightBit(window);
  const u32 tileSize = eight ? 64 : 32, rowBytes = eight ? 8 : 4;
  const u32 size = (u32)window->width * window->height * tileSize;
  for (u32 t = 0; t < size; t += tileSize) {
    for (u32 r = 0; r < 8; r++) {
      const u32 down = amount + r;
      // Eight rows further down means a whole row of tiles further on in memory. With 4 tiles a
      // row and 4-byte rows, amount 3 and r 6 give down 9 and offset (32 + 1) * 4 = 132, which is
      // row 1 of the tile below.
      const u32 s = t + (window->width * 8u * (down / 8) + down % 8) * rowBytes;
      const u32 d = t + r * rowBytes;
      // Scrolling down uses the same offsets counted from the end of the buffer. Either way a
      // source row is read before the walk overwrites it.
      u8 *to = direction == WINDOW_SCROLL_UP ? pixels + d : pixels + (size - rowBytes - d);
      if (s < size)
        std::memmove(to, direction == WINDOW_SCROLL_UP ? pixels + s : pixels + (size - rowBytes - s), rowBytes);
      else
        std::memset(to, fill, rowBytes);
    }
  }
}

// The result is twice the size of the source and belongs to the caller, who frees it.
u8 *Convert4bppTo8bpp(const u8 *src, u32 size, u8 paletteNum, u32 heapId) {
  u8 *block = static_cast<u8 *>(Heap_Alloc(heapId, 2 * size));
  if (!block) return nullptr;
  for (u32 i = 0; i < size; i++) {
    const u8 lo = src[i] & 0xF, hi = src[i] >> 4;
    // The low half is the left pixel and comes first. Colour 0 stays 0 so that it remains
    // transparent; colour 5 with palette 2 becomes 37.
    block[2 * i] = lo ? (u8)(paletteNum * 16 + lo) : 0;
    block[2 * i + 1] = hi ? (u8)(paletteNum * 16 + hi) : 0;
  }
  return block;
}

} // namespace QZ_NS
