// Windows on a layer. Templates come from the ROM: a window on a layer past
// 7, or one that does not lie inside its layer's tilemap, is refused with a
// line; every tilemap write stays inside the layer's buffer.
#include "e/window.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/heap.h"
#include "e/rom_table.h"
#include "e/system.h"

namespace QZ_NS {

// The row length in tiles of an affine layer's 8-bit tilemap, by size code.
QZ_MACHDATA static u8 sTilemapWidthByBufferSize[BG_SCREEN_SIZE_CODES];
VAZ_ROM_TABLE("window_sTilemapWidthByBufferSize", sTilemapWidthByBufferSize, "u8")

namespace {

// Each public operation picks one of these functions from a table of three, indexed by the layer's
// mode. Entry 1 is the affine form with one-byte tilemap cells; entries 0 and 2 share the text
// form with two-byte cells. A new mode needs an entry in all six tables and a wider limit in
// Copyable and OnLayer.
typedef void (*WindowFunc)(Window *window);

BgLayer *LayerOf(Window *w) { return &w->bgConfig->layers[w->bgId]; }
u32 TileSizeOf(Window *w) { return LayerOf(w)->tileSize; }

// The index counts two-byte cells while bufferSize counts bytes. In a 2048-byte buffer, index 1023
// ends exactly at 2048 and is written; index 1024 would end at 2050 and is dropped.
void Store16(BgLayer *bg, u32 index, u16 value) {
  if ((index + 1) * 2 <= bg->bufferSize) std::memcpy(static_cast<u8 *>(bg->tilemapBuffer) + 2 * index, &value, 2);
}

void Store8(BgLayer *bg, u32 index, u8 value) {
  if (index < bg->bufferSize) static_cast<u8 *>(bg->tilemapBuffer)[index] = value;
}

// A cell off the screen (a window moved past its edge) is left out: its
// index would land on another cell.
bool OnScreen(const BgLayer *bg, u32 c, u32 r) {
  u8 sw, sh;
  GetBgScreenDimensions(bg->screenSize, &sw, &sh);
  return c < sw && r < sh;
}

void PutWindowTilemap_TextMode(Window *w) {
  BgLayer *bg = LayerOf(w);
  if (!bg->tilemapBuffer) return;
  // k advances for cells that are left out as well, so each visible cell keeps the tile that
  // matches its place in the pixel buffer. In a window 4 tiles wide, column 2 of row 1 shows
  // baseTile + 6 even when row 0 is off the layer. The palette number goes into the top four bits
  // of the cell.
  u32 k = 0;
  for (u32 r = w->y; r < (u32)w->y + w->height; r++)
    for (u32 c = w->x; c < (u32)w->x + w->width; c++, k++)
      if (OnScreen(bg, c, r))
        Store16(bg, GetTileMapIndexFromCoords((u8)c, (u8)r, bg->screenSize, bg->mode),
                (u16)((w->baseTile + k) | (w->paletteNum << 12)));
}

// An affine cell is a single byte holding just a tile number, so paletteNum has no effect here and
// the tile number is cut to 8 bits.
void PutWindowTilemap_AffineMode(Window *w) {
  BgLayer *bg = LayerOf(w);
  if (!bg->tilemapBuffer) return;
  // The index is built from this row length, so a column at or past it has to be skipped or it
  // would land in the next row. With rows of 16, column 17 of row 0 would be index 17, which is
  // column 1 of row 1.
  const u32 rowLength = sTilemapWidthByBufferSize[bg->screenSize];
  for (u32 r = 0; r < w->height; r++)
    for (u32 c = 0; c < w->width; c++)
      if (w->x + c < rowLength && OnScreen(bg, w->x + c, w->y + r))
        Store8(bg, (w->y + r) * rowLength + w->x + c, (u8)(w->baseTile + r * w->width + c));
}

// Cleared cells become 0, which means tile 0 with palette 0. The window's own pixels and position
// stay as they are, so PutWindowTilemap can show it again.
void ClearWindowTilemapText(Window *w) {
  BgLayer *bg = LayerOf(w);
  if (!bg->tilemapBuffer) return;
  for (u32 r = w->y; r < (u32)w->y + w->height; r++)
    for (u32 c = w->x; c < (u32)w->x + w->width; c++)
      if (OnScreen(bg, c, r)) Store16(bg, GetTileMapIndexFromCoords((u8)c, (u8)r, bg->screenSize, bg->mode), 0);
}

void ClearWindowTilemapAffine(Window *w) {
  BgLayer *bg = LayerOf(w);
  if (!bg->tilemapBuffer) return;
  const u32 rowLength = sTilemapWidthByBufferSize[bg->screenSize];
  for (u32 r = 0; r < w->height; r++)
    for (u32 c = 0; c < w->width; c++)
      if (w->x + c < rowLength && OnScreen(bg, w->x + c, w->y + r)) Store8(bg, (w->y + r) * rowLength + w->x + c, 0);
}

// The whole layer buffer is sent, not just the window's rectangle, so pending edits by other
// windows on the same layer go out with it.
void CopyLayerTilemap(Window *w) {
  const BgLayer *bg = LayerOf(w);
  BgCopyOrUncompressTilemapBufferRangeToVram(w->bgConfig, w->bgId, bg->tilemapBuffer, bg->bufferSize,
                                             bg->tilemapOffset);
}

void LoadAffinePixels(Window *w) {
  // Affine tiles take 64 bytes each, one byte a pixel, so the size doesn't depend on the layer's
  // tileSize.
  BG_LoadCharTilesData(w->bgConfig, w->bgId, w->pixelBuffer, (u32)w->width * w->height * 64, w->baseTile);
}

void CopyWindowToVram_TextMode(Window *w) {
  // The cells must be in the buffer before CopyLayerTilemap sends it, otherwise the old tilemap
  // would go out.
  PutWindowTilemap_TextMode(w);
  CopyWindowPixelsToVram_TextMode(w);
  CopyLayerTilemap(w);
}

void CopyWindowToVram_AffineMode(Window *w) {
  PutWindowTilemap_AffineMode(w);
  CopyLayerTilemap(w);
  LoadAffinePixels(w);
}

void ScheduleWindowCopyToVram_TextMode(Window *w) {
  PutWindowTilemap_TextMode(w);
  // Just the tilemap is left to the scheduled transfer; the pixels are handed over within this
  // call.
  ScheduleBgTilemapBufferTransfer(w->bgConfig, w->bgId);
  CopyWindowPixelsToVram_TextMode(w);
}

void ScheduleWindowCopyToVram_AffineMode(Window *w) {
  PutWindowTilemap_AffineMode(w);
  ScheduleBgTilemapBufferTransfer(w->bgConfig, w->bgId);
  LoadAffinePixels(w);
}

void ClearWindowTilemapAndCopyToVram_TextMode(Window *w) {
  ClearWindowTilemapText(w);
  CopyLayerTilemap(w);
}

void ClearWindowTilemapAndCopyToVram_AffineMode(Window *w) {
  ClearWindowTilemapAffine(w);
  CopyLayerTilemap(w);
}

void ClearWindowTilemapAndScheduleTransfer_TextMode(Window *w) {
  ClearWindowTilemapText(w);
  ScheduleBgTilemapBufferTransfer(w->bgConfig, w->bgId);
}

void ClearWindowTilemapAndScheduleTransfer_AffineMode(Window *w) {
  ClearWindowTilemapAffine(w);
  ScheduleBgTilemapBufferTransfer(w->bgConfig, w->bgId);
}

// The checks of the two copies; the other operations take a window set up
// on a layer, and answer a window off any layer with nothing.
bool Copyable(Window *w) {
  // The order of the tests matters: bgId has to be known to be in range before LayerOf indexes the
  // layers with it, and the mode is checked last because it later indexes a table of three.
  if (w && w->bgConfig && w->bgId < BG_ID_COUNT && LayerOf(w)->mode <= BG_MODE_256X16) return true;
  QJX_AssertFail();
  return false;
}

bool OnLayer(Window *w) { return w && w->bgConfig && w->bgId < BG_ID_COUNT && LayerOf(w)->mode <= BG_MODE_256X16; }

} // namespace

// The text form works for mode 2 as well because its index helper is given the layer's mode and
// its pixel size comes from the layer's tileSize.
QZ_MACHDATA static WindowFunc sCopyWindowToVramFuncs[3] = {CopyWindowToVram_TextMode, CopyWindowToVram_AffineMode,
                                                          CopyWindowToVram_TextMode};
QZ_MACHDATA static WindowFunc sScheduleWindowCopyToVramFuncs[3] = {
    ScheduleWindowCopyToVram_TextMode, ScheduleWindowCopyToVram_AffineMode, ScheduleWindowCopyToVram_TextMode};
QZ_MACHDATA static WindowFunc sPutWindowTilemapFuncs[3] = {PutWindowTilemap_TextMode, PutWindowTilemap_AffineMode,
                                                          PutWindowTilemap_TextMode};
QZ_MACHDATA static WindowFunc sClearWindowTilemapFuncs[3] = {ClearWindowTilemapText, ClearWindowTilemapAffine,
                                                            ClearWindowTilemapText};
QZ_MACHDATA static WindowFunc sClearWindowTilemapAndCopyToVramFuncs[3] = {
    ClearWindowTilemapAndCopyToVram_TextMode, ClearWindowTilemapAndCopyToVram_AffineMode,
    ClearWindowTilemapAndCopyToVram_TextMode};
QZ_MACHDATA static WindowFunc sClearWindowTilemapAndScheduleTransferFuncs[3] = {
    ClearWindowTilemapAndScheduleTransfer_TextMode, ClearWindowTilemapAndScheduleTransfer_AffineMode,
    ClearWindowTilemapAndScheduleTransfer_TextMode};

// The windows come back empty, without pixel buffers. The array is released with
// WindowArray_Delete, which needs the same count. A failed allocation gives null.
Window *AllocWindows(u32 heapId, s32 count) {
  Window *windows = static_cast<Window *>(Heap_Alloc(heapId, (u32)count * sizeof(Window)));
  if (!windows) return nullptr;
  for (s32 i = 0; i < count; i++) InitWindow(&windows[i]);
  return windows;
}

// Overwrites the fields without freeing anything, so a window that owns a pixel buffer goes
// through RemoveWindow instead.
void InitWindow(Window *window) {
  window->bgConfig = nullptr;
  window->bgId = WINDOW_NO_LAYER;
  window->x = window->y = window->width = window->height = window->paletteNum = 0;
  window->baseTile = 0;
  window->colorMode = 0;
  window->pixelBuffer = nullptr;
}

BOOL WindowIsInUse(const Window *window) {
  // A window from AddTextWindowTopLeftCorner gets no layer, so after InitWindow it still counts as
  // not in use here although it owns pixels.
  return window->bgConfig && window->bgId != WINDOW_NO_LAYER && window->pixelBuffer ? TRUE : FALSE;
}

// There is no result to test: on a refusal, a layer without a tilemap buffer or a failed
// allocation, the window is left exactly as it was. Callers can ask WindowIsInUse afterwards,
// provided the window was initialised before. A pixel buffer it already holds is replaced without
// being freed, so RemoveWindow comes first when reusing one.
void AddWindowParameterized(BgConfig *bgConfig, Window *window, u8 bgId, u8 x, u8 y, u8 width, u8 height,
                            u8 paletteNum, u16 baseTile) {
  if (bgId >= BG_ID_COUNT) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a window on layer %u (past the eight layers), refused\n", bgId);
    return;
  }
  const BgLayer *bg = &bgConfig->layers[bgId];
  if (!bg->tilemapBuffer) return;
  u8 sw, sh;
  GetBgScreenDimensions(bg->screenSize, &sw, &sh);
  // The sums are made in 32 bits so that they can't wrap around in a byte. On a layer 32 tiles
  // wide, x 24 with width 8 gives 32 and fits; x 250 with width 10 gives 260 and is refused, where
  // a byte would have held 4.
  if ((u32)x + width > sw || (u32)y + height > sh) {
    std::fprintf(stderr,
                 "qzport: " QZ_NS_STR ": a %ux%u window at %u,%u lies outside layer %u's %ux%u tilemap, refused\n",
                 width, height, x, y, bgId, sw, sh);
    return;
  }
  void *pixels = Heap_Alloc(bgConfig->heapId, (u32)width * height * bg->tileSize);
  if (!pixels) return;
  window->bgConfig = bgConfig;
  window->bgId = bgId;
  window->x = x;
  window->y = y;
  window->width = width;
  window->height = height;
  window->paletteNum = paletteNum;
  // The base tile is kept to 15 bits.
  window->baseTile = baseTile & 0x7FFF;
  window->colorMode = bg->colorMode != 0 ? 1 : 0;
  window->pixelBuffer = pixels;
}

void AddWindow(BgConfig *bgConfig, Window *window, const WindowTemplate *tmpl) {
  AddWindowParameterized(bgConfig, window, tmpl->bgId, tmpl->x, tmpl->y, tmpl->width, tmpl->height, tmpl->paletteNum,
                         tmpl->baseTile);
}

// Makes a window for drawing only, with 32-byte tiles and no place on a layer. It leaves bgId,
// position and palette untouched, so the window needs InitWindow first; with no layer set, the
// tilemap and copy operations don't act on it.
void AddTextWindowTopLeftCorner(BgConfig *bgConfig, Window *window, u8 width, u8 height, u16 baseTile, u8 fill) {
  const u32 size = (u32)width * height * 32;
  void *pixels = Heap_Alloc(bgConfig->heapId, size);
  if (!pixels) return;
  // One byte holds two pixels, so the colour is repeated in both halves: fill 3 becomes 0x33. Fill
  // has to be 0 to 15, or its upper bits mix into the second pixel.
  std::memset(pixels, (u8)(fill | (fill << 4)), size);
  window->bgConfig = bgConfig;
  window->width = width;
  window->height = height;
  window->baseTile = baseTile & 0x7FFF;
  window->pixelBuffer = pixels;
  window->colorMode = 0;
}

void RemoveWindow(Window *window) {
  if (window->pixelBuffer) Heap_Free(window->pixelBuffer);
  // The colour mode outlives the reset, while InitWindow clears it along with the rest. Because
  // pixelBuffer is null afterwards, a second call frees nothing.
  const u16 colorMode = window->colorMode;
  InitWindow(window);
  window->colorMode = colorMode;
}

void WindowArray_Delete(Window *windows, s32 count) {
  if (!windows) return;
  // The pixel buffers go first, since their pointers are stored in the array that is freed last.
  for (s32 i = 0; i < count; i++)
    if (windows[i].pixelBuffer) Heap_Free(windows[i].pixelBuffer);
  Heap_Free(windows);
}

void CopyWindowToVram(Window *window) {
  if (Copyable(window)) sCopyWindowToVramFuncs[LayerOf(window)->mode](window);
}

void ScheduleWindowCopyToVram(Window *window) {
  if (Copyable(window)) sScheduleWindowCopyToVramFuncs[LayerOf(window)->mode](window);
}

void PutWindowTilemap(Window *window) {
  if (OnLayer(window)) sPutWindowTilemapFuncs[LayerOf(window)->mode](window);
}

void ClearWindowTilemap(Window *window) {
  if (OnLayer(window)) sClearWindowTilemapFuncs[LayerOf(window)->mode](window);
}

void ClearWindowTilemapAndCopyToVram(Window *window) {
  if (OnLayer(window)) sClearWindowTilemapAndCopyToVramFuncs[LayerOf(window)->mode](window);
}

void ClearWindowTilemapAndScheduleTransfer(Window *window) {
  if (OnLayer(window)) sClearWindowTilemapAndScheduleTransferFuncs[LayerOf(window)->mode](window);
}

// Called directly as well as from the copy functions above, so it makes its own checks. A window
// without a layer or without pixels is passed over silently.
void CopyWindowPixelsToVram_TextMode(Window *window) {
  if (!OnLayer(window) || !window->pixelBuffer) return;
  BG_LoadCharTilesData(window->bgConfig, window->bgId, window->pixelBuffer,
                       (u32)window->width * window->height * TileSizeOf(window), window->baseTile);
}

BgConfig *GetWindowBgConfig(Window *window) { return window->bgConfig; }
u8 GetWindowBgId(Window *window) { return window->bgId; }
u8 GetWindowX(Window *window) { return window->x; }
u8 GetWindowY(Window *window) { return window->y; }
u8 GetWindowWidth(Window *window) { return window->width; }
u8 GetWindowHeight(Window *window) { return window->height; }
u16 GetWindowBaseTile(Window *window) { return window->baseTile; }
// Moving a window changes nothing in the tilemap until it is put again, and its cells at the old
// place remain. To move it cleanly, clear the tilemap before setting the new position. The value
// isn't checked here; the tilemap functions skip cells that fall outside the layer.
void SetWindowX(Window *window, u8 x) { window->x = x; }
void SetWindowY(Window *window, u8 y) { window->y = y; }
// On text layers this shows after the next put. The number should be 0 to 15, because higher bits
// are cut off when the cell is built.
void SetWindowPaletteNum(Window *window, u8 paletteNum) { window->paletteNum = paletteNum; }

} // namespace QZ_NS
