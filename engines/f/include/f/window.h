// Windows: rectangles of whole tiles on a background layer with their own
// pixels, the blits and fills that draw into them, the glyph copy of the
// text printers, and their tile numbers put into the layer's tilemap.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"

namespace QZ_NS {

enum : u8 {
  // The largest value a u8 can hold, so it fits in bgLayer and stays apart from the small numbers
  // of real layers.
  WINDOW_NO_LAYER = 255,
  WINDOW_SCROLL_UP = 0,
  WINDOW_SCROLL_DOWN = 1,
};

// Nothing here records the pixel depth, so the caller must pick the 4bpp or 8bpp function that
// fits the data. A const Bitmap guards only the pointer and the size; the pixels it points to can
// still be written, which is why a blit's destination can be const too.
struct Bitmap {
  u8 *pixels;
  u16 width;
  u16 height;
};

// Position and size count tiles of 8 by 8 pixels. A window 10 wide and 4 high is 80 by 32 pixels,
// or 40 tiles: 1280 bytes at 32 bytes a 4bpp tile, 2560 at 64 bytes an 8bpp one.
struct Window {
  BgConfig *bgConfig;
  u8 bgLayer;
  u8 xPos;
  u8 yPos;
  u8 width;
  u8 height;
  u8 palette;
  // Shares its 16 bits with is8bpp, so it holds 0 to 32767; a larger value assigned here keeps
  // only its low 15 bits, and 32768 becomes 0.
  u16 baseTile : 15;
  u16 is8bpp : 1;
  void *pixels;
};

// The ROM's 8-byte layout.
struct WindowTemplate {
  u8 bgLayer;
  u8 xPos;
  u8 yPos;
  u8 width;
  u8 height;
  u8 palette;
  // The six single bytes before it put this at offset 6, already aligned, so the struct needs no
  // padding.
  u16 baseTile;
};
static_assert(sizeof(WindowTemplate) == 8);

void Bitmap_BlitRect4bpp(const Bitmap *src, const Bitmap *dest, u16 srcX, u16 srcY, u16 destX, u16 destY, u16 width,
                         u16 height, u16 transparent);
void Bitmap_BlitRect8bpp(const Bitmap *src, const Bitmap *dest, u16 srcX, u16 srcY, u16 destX, u16 destY, u16 width,
                         u16 height, u16 transparent);
void Bitmap_FillRect4bpp(const Bitmap *bitmap, u16 x, u16 y, u16 width, u16 height, u8 color);
void Bitmap_FillRect8bpp(const Bitmap *bitmap, u16 x, u16 y, u16 width, u16 height, u8 color);

// A Window has no field for the size of its array, so the caller must remember count for
// Windows_Delete.
Window *Window_New(u32 heapID, u8 count);
void Window_Init(Window *window);
BOOL Window_IsInUse(const Window *window);
void Window_Add(BgConfig *config, Window *window, u8 bgLayer, u8 x, u8 y, u8 width, u8 height, u8 palette,
                u16 baseTile);
void Window_AddFromTemplate(BgConfig *config, Window *window, const WindowTemplate *tmpl);
void Window_AddToTopLeftCorner(BgConfig *config, Window *window, u8 width, u8 height, u16 baseTile, u8 fill);
void Window_Remove(Window *window);
void Windows_Delete(Window *windows, u8 count);

BgConfig *Window_GetBgConfig(const Window *window);
u8 Window_GetBgLayer(const Window *window);
u8 Window_GetXPos(const Window *window);
u8 Window_GetYPos(const Window *window);
u8 Window_GetWidth(const Window *window);
u8 Window_GetHeight(const Window *window);
u16 Window_GetBaseTile(const Window *window);
void Window_SetXPos(Window *window, u8 x);
void Window_SetYPos(Window *window, u8 y);
void Window_SetPalette(Window *window, u8 palette);

void Window_CopyToVRAM(Window *window);
void Window_ScheduleCopyToVRAM(Window *window);
void Window_PutToTilemap(Window *window);
void Window_PutRectToTilemap(Window *window, u8 width, u8 height);
void Window_ClearTilemap(Window *window);
void Window_ClearAndCopyToVRAM(Window *window);
void Window_ClearAndScheduleCopyToVRAM(Window *window);
void Window_LoadTiles(Window *window);

void Window_FillTilemap(Window *window, u8 value);
void Window_FillRectWithColor(Window *window, u8 color, u16 x, u16 y, u16 width, u16 height);
// A bare pixel pointer carries no dimensions: srcWidth and srcHeight describe the whole source
// image, width and height the part to copy.
void Window_BlitBitmapRectWithTransparency(Window *window, const u8 *src, u16 srcX, u16 srcY, u16 srcWidth,
                                           u16 srcHeight, u16 destX, u16 destY, u16 width, u16 height,
                                           u16 transparent);
void Window_BlitBitmapRect(Window *window, const u8 *src, u16 srcX, u16 srcY, u16 srcWidth, u16 srcHeight, u16 destX,
                           u16 destY, u16 width, u16 height);
void Window_CopyGlyph(Window *window, const u8 *glyph, u16 glyphWidth, u16 glyphHeight, u16 x, u16 y,
                      u16 rowDoubling);
void Window_Scroll(Window *window, u8 direction, u8 distance, u8 fill);
// Copies a block of the window's 16-colour tiles (width x height tiles
// from tile column, row), row by row, into `dest` in sprite tile order.
void sub_02012C60(const Window *window, u32 width, u32 height, u32 column, u32 row, u8 *dest);

u8 *Convert4bppTo8bpp(const u8 *src, u32 count, u8 palette, u32 heapID);
// A 4bpp byte packs two pixels and an 8bpp byte holds one, so dest needs twice the bytes read from
// src: a 32-byte tile becomes 64.
void Copy4bppTo8bpp(const u8 *src, u32 count, u8 *dest, u8 palette);

} // namespace QZ_NS
