// Text windows: rectangles of a background layer whose cells show a private
// pixel buffer, their tilemap entries and copies to VRAM, and the drawing
// into the buffer (fills, bitmap copies, glyphs, scrolls).
#pragma once
#include "base/qz_types.h"

#include "e/bg_config.h"

namespace QZ_NS {

// Manages text windows from creation to display. A window is set up on a layer from loose values
// or a template, drawn into through its pixel buffer, and then shown by writing its tilemap
// entries and copying the pixels to VRAM, at once or on a schedule. Drawing alone changes only the
// buffer, so a copy has to follow before it can be seen. Removal ends the window's use, and a
// whole array is deleted with its count.
enum : u8 {
  WINDOW_NO_LAYER = 255,
  WINDOW_SCROLL_UP = 0,
  WINDOW_SCROLL_DOWN = 1,
};

struct Window {
  BgConfig *bgConfig;
  u8 bgId;
  u8 x;
  u8 y;
  u8 width;
  u8 height;
  u8 paletteNum;
  // Shares one 16-bit unit with colorMode, so only 0-32767 fits; the u16 taken by
  // AddWindowParameterized can hold more, and the top bit would be dropped here.
  u16 baseTile : 15;
  u16 colorMode : 1;
  void *pixelBuffer;
};

// One window as the ROM lays it out (8 bytes).
struct WindowTemplate {
  u8 bgId;
  u8 x;
  u8 y;
  u8 width;
  u8 height;
  u8 paletteNum;
  // Six single bytes put this at offset 6, which is even, so the record has no padding and matches
  // the ROM's 8 bytes.
  u16 baseTile;
};
static_assert(sizeof(WindowTemplate) == 8);

// A picture in 8x8 tiles, rows of tiles one after another.
struct Bitmap {
  const u8 *pixels;
  u16 width;
  u16 height;
};

// ---------------------------------------------------------------- windows
Window *AllocWindows(u32 heapId, s32 count);
void InitWindow(Window *window);
BOOL WindowIsInUse(const Window *window);
void AddWindowParameterized(BgConfig *bgConfig, Window *window, u8 bgId, u8 x, u8 y, u8 width, u8 height,
                            u8 paletteNum, u16 baseTile);
void AddWindow(BgConfig *bgConfig, Window *window, const WindowTemplate *tmpl);
void AddTextWindowTopLeftCorner(BgConfig *bgConfig, Window *window, u8 width, u8 height, u16 baseTile, u8 fill);
void RemoveWindow(Window *window);
// The pointer carries no length, so count has to be the number given to AllocWindows.
void WindowArray_Delete(Window *windows, s32 count);

void CopyWindowToVram(Window *window);
void ScheduleWindowCopyToVram(Window *window);
void PutWindowTilemap(Window *window);
void ClearWindowTilemap(Window *window);
void ClearWindowTilemapAndCopyToVram(Window *window);
void ClearWindowTilemapAndScheduleTransfer(Window *window);
void CopyWindowPixelsToVram_TextMode(Window *window);

BgConfig *GetWindowBgConfig(Window *window);
u8 GetWindowBgId(Window *window);
u8 GetWindowX(Window *window);
u8 GetWindowY(Window *window);
u8 GetWindowWidth(Window *window);
u8 GetWindowHeight(Window *window);
u16 GetWindowBaseTile(Window *window);
void SetWindowX(Window *window, u8 x);
void SetWindowY(Window *window, u8 y);
void SetWindowPaletteNum(Window *window, u8 paletteNum);

// ---------------------------------------------------------------- drawing
void FillWindowPixelBuffer(Window *window, u8 colour);
void FillWindowPixelBufferText_AssumeTileSize32(Window *window, u8 colour);
// Positions and sizes are 16-bit because they are in pixels while the window's own are in tiles: a
// window 32 tiles wide is 256 pixels, one more than a u8 can hold.
void FillWindowPixelRect(Window *window, u8 colour, u16 x, u16 y, u16 width, u16 height);
void BlitBitmapRect(Window *window, const void *src, u16 srcX, u16 srcY, u16 srcWidth, u16 srcHeight, u16 destX,
                    u16 destY, u16 width, u16 height, u16 colourKey);
void BlitBitmapRectToWindow(Window *window, const void *src, u16 srcX, u16 srcY, u16 srcWidth, u16 srcHeight,
                            u16 destX, u16 destY, u16 width, u16 height);
void CopyGlyphToWindow(Window *window, const u8 *glyph, u16 glyphWidth, u16 glyphHeight, u16 x, u16 y,
                       u16 rowDoubling);
void ScrollWindow(Window *window, u8 direction, u8 amount, u8 fill);
// Each 4-bit pixel becomes a whole byte, so the result is twice the source's size: a 32-byte tile
// becomes 64 bytes.
u8 *Convert4bppTo8bpp(const u8 *src, u32 size, u8 paletteNum, u32 heapId);

} // namespace QZ_NS
