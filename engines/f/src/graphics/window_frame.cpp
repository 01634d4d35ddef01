// Window frames and the wait dial. Every tilemap write clips at the map's
// edges; character memory is read only where the layer has it, and a member
// shorter than the tiles a call wants loads what it holds.
#include "f/window_frame.h"

#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"

#include "f/graphics.h"
#include "f/heap.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/window.h"

namespace QZ_NS {

namespace {
// Archive members and byte counts sit side by side here. A tile is 8 by 8 pixels of 4 bits, a
// palette 16 colours of 2 bytes. From a base tile t the box takes 18 tiles, to t + 17, the cursor
// 12, to t + 29, and a signpost's picture 24, to t + 53, so a signpost needs 54 tiles from its
// base.
enum : u32 {
  TILE = 32,
  PALETTE = 32,
  STANDARD_TILES_STYLE_0 = 0,
  STANDARD_TILES_OTHER = 1,
  STANDARD_PALETTE = 24,
  STANDARD_PALETTE_STYLE_2 = 45,
  MESSAGE_BOX_TILES = 2,
  MESSAGE_BOX_PALETTES = 25,
  SCROLL_CURSOR = 22,
  WAIT_DIAL_IMAGE = 23,
  MESSAGE_BOX_BYTES = 18 * TILE,
  SIGNPOST_FRAME = 0,
  SIGNPOST_PALETTES = 1,
  SIGNPOST_PICTURES_0 = 33,
  SIGNPOST_PICTURES_1 = 2,
  SIGNPOST_FRAME_BYTES = 30 * TILE,
  SIGNPOST_PICTURE_BYTES = 24 * TILE,
  CURSOR_BYTES = 12 * TILE,
  DIAL_FRAME_VBLANKS = 16,
};
} // namespace

u32 GetStandardWindowPaletteVARCMember(void) { return STANDARD_PALETTE; }
u32 GetMessageBoxTilesVARCMember(u32 frameStyle) { return frameStyle + MESSAGE_BOX_TILES; }
u32 GetMessageBoxPaletteVARCMember(u32 frameStyle) { return frameStyle + MESSAGE_BOX_PALETTES; }

static u32 PaletteLocation(u8 layer) { return layer < 4 ? PAL_LOAD_MAIN_BG : PAL_LOAD_SUB_BG; }

// The layer's character memory at a tile, when `bytes` of it are there.
static u8 *CharAt(u8 layer, u32 tile) {
  u8 *chars = layer < BG_LAYER_MAX ? (u8 *)Bg_GetCharPtr(layer) : nullptr;
  return chars ? chars + tile * TILE : nullptr;
}

// ---------------------------------------------------------------- graphics

void LoadStandardWindowTiles(BgConfig *config, u8 layer, u16 tile, u8 style, u32 heapID) {
  const u32 member = style == 0 ? STANDARD_TILES_STYLE_0 : STANDARD_TILES_OTHER;
  Graphics_LoadTilesToBgLayer(WINDOW_GRAPHICS_ARCHIVE, member, config, layer, tile, 0, FALSE, heapID);
}

// Tiles and palette pick their members separately: style 0 has its own tiles and style 2 its own
// palette, so style 2 is style 1 in other colours. The slot becomes a byte offset: slot 3 is 96.
void LoadStandardWindowGraphics(BgConfig *config, u8 layer, u16 tile, u8 paletteSlot, u8 style, u32 heapID) {
  LoadStandardWindowTiles(config, layer, tile, style, heapID);
  const u32 member = style == 2 ? STANDARD_PALETTE_STYLE_2 : STANDARD_PALETTE;
  Graphics_LoadPalette(WINDOW_GRAPHICS_ARCHIVE, member, PaletteLocation(layer), paletteSlot * PALETTE, PALETTE, heapID);
}

void LoadMessageBoxGraphics(BgConfig *config, u8 layer, u16 tile, u8 paletteSlot, u8 frameStyle, u32 heapID) {
  Graphics_LoadTilesToBgLayer(WINDOW_GRAPHICS_ARCHIVE, GetMessageBoxTilesVARCMember(frameStyle), config, layer, tile, 0,
                              FALSE, heapID);
  Graphics_LoadPalette(WINDOW_GRAPHICS_ARCHIVE, GetMessageBoxPaletteVARCMember(frameStyle), PaletteLocation(layer),
                       paletteSlot * PALETTE, PALETTE, heapID);
}

// Colour 0 of a 4-bit tile is transparent, so this edits a copy of the box's tiles, turning each 0
// pixel into the low four bits of `fill`, and loads them at `tile`.
void ReplaceTransparentTiles(BgConfig *config, u8 layer, u16 tile, u8 fill, u8 frameStyle, u32 heapID) {
  G2dCharacterData *chars = nullptr;
  void *block = Graphics_GetCharData(WINDOW_GRAPHICS_ARCHIVE, GetMessageBoxTilesVARCMember(frameStyle), FALSE, &chars,
                                     heapID);
  if (!block) return;
  if (chars) {
    u8 *p = (u8 *)chars->pRawData;
    const u32 n = chars->szByte < MESSAGE_BOX_BYTES ? chars->szByte : (u32)MESSAGE_BOX_BYTES;
    for (u32 i = 0; i < n; i++) {
      // A byte holds two pixels, tested one by one: with fill 15, 0x30 becomes 0x3F, 0x05 becomes
      // 0xF5 and 0x35 stays.
      if ((p[i] & 0x0F) == 0) p[i] = (u8)(p[i] | (fill & 0xF));
      if ((p[i] & 0xF0) == 0) p[i] = (u8)(p[i] | (fill & 0xF) << 4);
    }
    if (n) Bg_LoadTiles(config, layer, p, n, tile);
  }
  Heap_Free(block);
}

// Up to `bytes` of a member, raw, into the layer at `tile`.
static void LoadRawTiles(u32 archive, u32 member, BgConfig *config, u8 layer, u32 tile, u32 bytes, u32 heapID) {
  const u32 size = VARC_GetMemberSizeByIndexPair(archive, member);
  const u32 n = size < bytes ? size : bytes;
  if (n == 0) return;
  void *data = VARC_AllocAndReadFromMemberByIndexPair(archive, member, heapID, 0, n);
  if (!data) return;
  Bg_LoadTiles(config, layer, data, n, tile);
  Heap_Free(data);
}

static void LoadSignpostContentTiles(BgConfig *config, u8 layer, u16 tile, u8 signpostType, u16 picture,
                                     u32 heapID) {
  // Type 0 has its pictures from member 33 on, the other type from member 2: picture 5 is member
  // 38 or 7. Both land just after the frame's 30 tiles.
  const u32 member = signpostType == 0 ? picture + (u32)SIGNPOST_PICTURES_0 : picture + (u32)SIGNPOST_PICTURES_1;
  LoadRawTiles(SIGNPOST_ARCHIVE, member, config, layer, tile + 30u, SIGNPOST_PICTURE_BYTES, heapID);
}

void LoadSignpostContentGraphics(BgConfig *config, u8 layer, u16 tile, u8 paletteSlot, u8 signpostType, u16 picture,
                                 u32 heapID) {
  // The frame tiles are the same for every type. The type picks 32 bytes of the palette member,
  // type 2 from byte 64, and types above 1 load no picture.
  LoadRawTiles(SIGNPOST_ARCHIVE, SIGNPOST_FRAME, config, layer, tile, SIGNPOST_FRAME_BYTES, heapID);
  Graphics_LoadPaletteWithSrcOffset(SIGNPOST_ARCHIVE, SIGNPOST_PALETTES, PaletteLocation(layer),
                                    signpostType * PALETTE, paletteSlot * PALETTE, PALETTE, heapID);
  if (signpostType <= 1) LoadSignpostContentTiles(config, layer, tile, signpostType, picture, heapID);
}

// ---------------------------------------------------------------- frames

static void Put(const Window *w, u16 tile, u32 x, u32 y, u32 width, u32 height, u8 palette) {
  // Callers compute in u32 and may go below zero; the casts cut that to a byte. A window at column
  // 0 asks for x - 1, which arrives as 255 and is left to the fill to clip.
  Bg_FillTilemapRect(w->bgConfig, w->bgLayer, tile, (u8)x, (u8)y, (u8)width, (u8)height, palette);
}

// The tiles form a 3 by 3 square read row by row, corners drawn once and edges stretched. The
// middle one, t + 4, is left out because the window's own cells lie there.
static void DrawStandardWindowFrame(const Window *w, u16 t, u8 pal) {
  const u32 x = w->xPos, y = w->yPos, width = w->width, height = w->height;
  Put(w, t, x - 1, y - 1, 1, 1, pal);
  Put(w, t + 1, x, y - 1, width, 1, pal);
  Put(w, t + 2, x + width, y - 1, 1, 1, pal);
  Put(w, t + 3, x - 1, y, 1, height, pal);
  Put(w, t + 5, x + width, y, 1, height, pal);
  Put(w, t + 6, x - 1, y + height, 1, 1, pal);
  Put(w, t + 7, x, y + height, width, 1, pal);
  Put(w, t + 8, x + width, y + height, 1, 1, pal);
}

// The message box's columns: `left` columns of tiles from x - left (the
// signpost's picture space filled with the top and bottom edges).
static void DrawBoxFrame(const Window *w, u16 t, u8 pal, bool signpost) {
  const u32 x = w->xPos, y = w->yPos, width = w->width, height = w->height;
  // A plain box has two columns left of the window. A signpost starts at x - 9: two border
  // columns, six for the picture, and one at x - 1 that closes the picture off.
  const u32 left = signpost ? x - 9 : x - 2;
  // The 18 tiles are three rows of six: top from t, sides from t + 6, bottom from t + 12. The
  // third of a row fills the run between the borders; in the side row that is t + 8, drawn only
  // beside a signpost's picture.
  Put(w, t, left, y - 1, 1, 1, pal);
  Put(w, t + 6, left, y, 1, height, pal);
  Put(w, t + 12, left, y + height, 1, 1, pal);
  Put(w, t + 1, left + 1, y - 1, 1, 1, pal);
  Put(w, t + 7, left + 1, y, 1, height, pal);
  Put(w, t + 13, left + 1, y + height, 1, 1, pal);
  if (signpost) {
    Put(w, t + 2, x - 7, y - 1, 7, 1, pal);
    Put(w, t + 14, x - 7, y + height, 7, 1, pal);
    Put(w, t + 8, x - 1, y, 1, height, pal);
  }
  Put(w, t + 2, x, y - 1, width, 1, pal);
  Put(w, t + 14, x, y + height, width, 1, pal);
  for (u32 c = 0; c < 3; c++) {
    Put(w, (u16)(t + 3 + c), x + width + c, y - 1, 1, 1, pal);
    Put(w, (u16)(t + 9 + c), x + width + c, y, 1, height, pal);
    Put(w, (u16)(t + 15 + c), x + width + c, y + height, 1, 1, pal);
  }
}

static void DrawSignpostTiles(const Window *w, u16 t, u8 pal) {
  // Four rows of six from x - 7 to x - 2: row 1, column 2 is tile t + 38. The size is fixed,
  // whatever the window's height, so a lower window would have its bottom edge overdrawn.
  for (u32 i = 0; i < 4; i++)
    for (u32 j = 0; j < 6; j++) Put(w, (u16)(t + 30 + i * 6 + j), w->xPos - 7u + j, w->yPos + i, 1, 1, pal);
}

// Builds three cursor frames of 2 by 2 tiles with the box's right edge as background. That edge is
// read back from character memory, so the box's tiles must be loaded at t on this layer first.
static void DrawMessageBoxScrollCursor(Window *window, u16 t) {
  const u8 layer = window->bgLayer;
  const u8 *right = CharAt(layer, t + 10u), *edge = CharAt(layer, t + 11u);
  if (!right || !edge) return;
  const u32 heapID = BgConfig_GetHeapID(window->bgConfig);
  u8 *block = (u8 *)Heap_Alloc(heapID, CURSOR_BYTES);
  if (!block) return;
  for (u32 f = 0; f < 3; f++) {
    std::memcpy(block + (4 * f + 0) * TILE, right, TILE);
    std::memcpy(block + (4 * f + 1) * TILE, edge, TILE);
    std::memcpy(block + (4 * f + 2) * TILE, right, TILE);
    std::memcpy(block + (4 * f + 3) * TILE, edge, TILE);
  }
  G2dCharacterData *chars = nullptr;
  void *image = Graphics_GetCharData(WINDOW_GRAPHICS_ARCHIVE, SCROLL_CURSOR, FALSE, &chars, heapID);
  // Without a full image the bare edge tiles are still loaded, so the arrow's tiles hold plain
  // frame pixels.
  if (image && chars && chars->szByte >= CURSOR_BYTES) {
    const Bitmap src = {(u8 *)chars->pRawData, 12, 48}, dest = {block, 12, 48};
    Bitmap_BlitRect4bpp(&src, &dest, 4, 0, 1, 0, 11, 48, 0);
  }
  Bg_LoadTiles(window->bgConfig, layer, block, CURSOR_BYTES, t + 18u);
  TextPrinter_SetScrollArrowBaseTile(t);
  if (image) Heap_Free(image);
  Heap_Free(block);
}

void Window_DrawStandardFrame(Window *window, u8 skipCopy, u16 baseTile, u8 palette) {
  DrawStandardWindowFrame(window, baseTile, palette);
  // The fills change the tilemap buffer; with skipCopy set, the caller has to send it to video
  // memory before the frame shows.
  if (!skipCopy) Window_CopyToVRAM(window);
}

void Window_EraseStandardFrame(Window *window, u8 skipCopy) {
  Put(window, 0, window->xPos - 1u, window->yPos - 1u, window->width + 2u, window->height + 2u, 0);
  if (!skipCopy) Window_ClearAndCopyToVRAM(window);
}

void Window_DrawMessageBox(Window *window, u16 baseTile, u8 palette) { DrawBoxFrame(window, baseTile, palette, false); }

void Window_DrawMessageBoxWithScrollCursor(Window *window, u8 skipCopy, u16 baseTile, u8 palette) {
  DrawBoxFrame(window, baseTile, palette, false);
  if (!skipCopy) Window_CopyToVRAM(window);
  DrawMessageBoxScrollCursor(window, baseTile);
}

void Window_EraseMessageBox(Window *window, u8 skipCopy) {
  Put(window, 0, window->xPos - 2u, window->yPos - 1u, window->width + 5u, window->height + 2u, 0);
  if (!skipCopy) Window_ClearAndCopyToVRAM(window);
}

// Types 0 and 1 get the wide frame with a picture, whose tiles LoadSignpostContentGraphics must
// have put at the same baseTile beforehand.
void Window_DrawSignpost(Window *window, u8 skipCopy, u16 baseTile, u8 palette, u8 signpostType) {
  if (signpostType <= 1) {
    DrawBoxFrame(window, baseTile, palette, true);
    DrawSignpostTiles(window, baseTile, palette);
  } else {
    DrawBoxFrame(window, baseTile, palette, false);
  }
  if (!skipCopy) Window_CopyToVRAM(window);
  DrawMessageBoxScrollCursor(window, baseTile);
}

// Pass the type the signpost was drawn with: a picture signpost erased as a plain box would keep
// its columns x - 9 to x - 3.
void Window_EraseSignpost(Window *window, u8 signpostType, u8 skipCopy) {
  if (signpostType <= 1) {
    // To the frame's last column, x + w + 2, as the message box's eraser.
    Put(window, 0, window->xPos - 9u, window->yPos - 1u, window->width + 12u, window->height + 2u, 0);
  } else {
    Put(window, 0, window->xPos - 2u, window->yPos - 1u, window->width + 5u, window->height + 2u, 0);
  }
  if (!skipCopy) Window_ClearAndCopyToVRAM(window);
}

// ---------------------------------------------------------------- the wait dial

static void DrawWaitDial(WaitDial *dial, u32 mode) {
  Window *w = dial->window;
  const u16 t = dial->baseTile;
  // The dial covers 2 by 2 cells of the right edge, where tiles t + 10 and t + 11 were drawn, two
  // rows below the window's top. Mode 1 puts it up, mode 0 changes its picture and mode 2 takes it
  // down.
  const u8 x = (u8)(w->xPos + w->width + 1), y = (u8)(w->yPos + 2);
  if (mode == 2) {
    Bg_LoadTiles(w->bgConfig, w->bgLayer, dial->savedTiles, sizeof(dial->savedTiles), t + 18u);
    for (u8 row = 0; row < 2; row++) {
      Bg_FillTilemapRect(w->bgConfig, w->bgLayer, (u16)(t + 10), x, (u8)(y + row), 1, 1, BG_TILEMAP_FILL_KEEP_PALETTE);
      Bg_FillTilemapRect(w->bgConfig, w->bgLayer, (u16)(t + 11), (u8)(x + 1), (u8)(y + row), 1, 1,
                         BG_TILEMAP_FILL_KEEP_PALETTE);
    }
    Bg_CopyTilemapBufferToVRAM(w->bgConfig, w->bgLayer);
    return;
  }
  Bg_LoadTiles(w->bgConfig, w->bgLayer, dial->frames[dial->frame], sizeof(dial->frames[0]), t + 18u);
  // The cells already point at t + 18 to t + 21, so a new picture needs just the tile load above.
  if (mode == 0) return;
  for (u8 i = 0; i < 4; i++)
    Bg_FillTilemapRect(w->bgConfig, w->bgLayer, (u16)(t + 18 + i), (u8)(x + i % 2), (u8)(y + i / 2), 1, 1,
                       BG_TILEMAP_FILL_KEEP_PALETTE);
  Bg_CopyTilemapBufferToVRAM(w->bgConfig, w->bgLayer);
}

// Once `state` leaves running, the tick restores the edge if asked and ends its own task. Freeing
// the dial is left to SysTask_CleanupWaitDial.
static void SysTask_TickWaitDial(SysTask *task, void *param) {
  WaitDial *dial = (WaitDial *)param;
  if (dial->state != WAIT_DIAL_RUNNING) {
    if (dial->state == WAIT_DIAL_RESTORE) DrawWaitDial(dial, 2);
    SysTask_Done(task);
    return;
  }
  // 16 blanks a picture and 8 pictures make a turn of 128 blanks, about two seconds.
  if (++dial->counter == DIAL_FRAME_VBLANKS) {
    dial->counter = 0;
    dial->frame = (u8)((dial->frame + 1) % 8);
    DrawWaitDial(dial, 0);
  }
}

static void SysTask_CleanupWaitDial(SysTask *task, void *param) {
  Heap_Free(param);
  SysTask_Done(task);
}

// Returns null, with nothing drawn, when character memory, heap room or the task is not to be had.
// The box's tiles must be at baseTile already, since the edge and the saved tiles are read back
// from there.
WaitDial *Window_AddWaitDial(Window *window, u16 baseTile) {
  const u8 *saved = CharAt(window->bgLayer, baseTile + 18u), *right = CharAt(window->bgLayer, baseTile + 10u),
           *edge = CharAt(window->bgLayer, baseTile + 11u);
  if (!saved || !right || !edge) return nullptr;
  const u32 heapID = BgConfig_GetHeapID(window->bgConfig);
  WaitDial *dial = (WaitDial *)Heap_Alloc(heapID, sizeof(WaitDial));
  if (!dial) return nullptr;
  std::memset(dial, 0, sizeof(*dial));
  std::memcpy(dial->savedTiles, saved, sizeof(dial->savedTiles));
  for (auto &frame : dial->frames) {
    std::memcpy(frame + 0 * TILE, right, TILE);
    std::memcpy(frame + 1 * TILE, edge, TILE);
    std::memcpy(frame + 2 * TILE, right, TILE);
    std::memcpy(frame + 3 * TILE, edge, TILE);
  }
  G2dCharacterData *chars = nullptr;
  void *image = Graphics_GetCharData(WINDOW_GRAPHICS_ARCHIVE, WAIT_DIAL_IMAGE, FALSE, &chars, heapID);
  if (image && chars && chars->szByte >= sizeof(dial->frames)) {
    const Bitmap src = {(u8 *)chars->pRawData, 16, 128}, dest = {&dial->frames[0][0], 16, 128};
    Bitmap_BlitRect4bpp(&src, &dest, 0, 0, 0, 0, 16, 128, 0);
  }
  if (image) Heap_Free(image);
  dial->window = window;
  dial->baseTile = baseTile;
  if (!SysTask_ExecuteOnVBlank(SysTask_TickWaitDial, dial, 0)) {
    Heap_Free(dial);
    return nullptr;
  }
  DrawWaitDial(dial, 1);
  return dial;
}

// Marks the dial and queues its free. The tick has to see the new state and end its task before
// the cleanup frees the memory it reads, hence one on the blank and the other after it. Call this
// once for a dial; null is ignored.
static void StopWaitDial(WaitDial *dial, u8 state) {
  if (!dial) return;
  dial->state = state;
  SysTask_ExecuteAfterVBlank(SysTask_CleanupWaitDial, dial, 0);
}

// The next tick still draws through the dial's window, so the window must outlive it.
void DestroyWaitDial(WaitDial *dial) { StopWaitDial(dial, WAIT_DIAL_RESTORE); }

void DestroyWaitDialTaskOnly(WaitDial *dial) { StopWaitDial(dial, WAIT_DIAL_KEEP); }

} // namespace QZ_NS
