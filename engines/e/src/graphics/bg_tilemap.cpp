// Rectangles of a layer's tilemap buffer, the entry index of a tile on each
// screen size, and the pixel test under a screen position. Nothing here
// writes VRAM; an entry whose index falls past the buffer is never written.
#include <cstring>

#include "e/bg_config.h"
#include "e/heap.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// Edits and reads the cells of a layer's tilemap buffer in main memory. The rectangle calls clip
// to the layer's screen, turn each column and row into a buffer index by size code and mode, and
// change the entry there. Source maps may be stored as plain rows or as blocks of up to 32 by 32
// cells. The pixel test follows a position to its entry and on to the tile's pixel in character
// memory. A layer without a buffer is left alone, and edits show once the buffer is uploaded by a
// commit or a scheduled transfer.
u32 EntryBytes(const BgLayer *bg) { return bg->mode == BG_MODE_AFFINE ? 1u : 2u; }

// Testing index + 1 checks the end of the entry: in a 2048-byte buffer of 16-bit entries, index
// 1023 ends at 2048 and passes, while 1024 fails.
bool InBuffer(const BgLayer *bg, u32 index) { return (index + 1) * EntryBytes(bg) <= bg->bufferSize; }

// Unlike WriteEntry this has no bounds check, so callers test InBuffer first.
u16 ReadEntry(const BgLayer *bg, u32 index) {
  const u8 *p = static_cast<const u8 *>(bg->tilemapBuffer);
  if (bg->mode == BG_MODE_AFFINE) return p[index];
  u16 v;
  std::memcpy(&v, p + 2 * index, 2);
  return v;
}

void WriteEntry(BgLayer *bg, u32 index, u16 value) {
  if (!InBuffer(bg, index)) return;
  u8 *p = static_cast<u8 *>(bg->tilemapBuffer);
  if (bg->mode == BG_MODE_AFFINE)
    p[index] = (u8)value;
  else
    std::memcpy(p + 2 * index, &value, 2);
}

BgLayer *LayerWithBuffer(BgConfig *bgConfig, u8 bgId) {
  if (bgId >= BG_ID_COUNT) return nullptr;
  BgLayer *bg = &bgConfig->layers[bgId];
  return bg->tilemapBuffer ? bg : nullptr;
}

void CopyRect(BgConfig *bgConfig, u8 bgId, u8 destX, u8 destY, u8 width, u8 height, const void *src, u8 srcX,
              u8 srcY, u8 srcWidth, u8 srcHeight, bool blocks) {
  BgLayer *bg = LayerWithBuffer(bgConfig, bgId);
  if (!bg || !src) return;
  u8 sw, sh;
  if (!GetBgScreenDimensions(bg->screenSize, &sw, &sh)) return;
  const u8 *s8 = static_cast<const u8 *>(src);
  for (u32 i = 0; i < height; i++) {
    // The copy stops at the edge of the screen or of the source, whichever comes first. Ten
    // columns aimed at column 28 of a 32-wide screen write four.
    if (destY + i >= sh || srcY + i >= srcHeight) break;
    for (u32 j = 0; j < width && destX + j < sw && srcX + j < srcWidth; j++) {
      const u8 sx = (u8)(srcX + j), sy = (u8)(srcY + i);
      const u32 si = blocks ? GetSrcTileMapIndexFromCoords(sx, sy, srcWidth, srcHeight) : (u32)sy * srcWidth + sx;
      u16 v;
      // The layer's mode also sets the entry width of the source: one byte for affine, two
      // otherwise.
      if (bg->mode == BG_MODE_AFFINE)
        v = s8[si];
      else
        std::memcpy(&v, s8 + 2 * si, 2);
      WriteEntry(bg, GetTileMapIndexFromCoords((u8)(destX + j), (u8)(destY + i), bg->screenSize, bg->mode), v);
    }
  }
}

// Mirrors left-right for bit 0, top-bottom for bit 1, through one more
// block from the end of the heap.
void ApplyFlipFlagsToTile(u32 heapId, u32 flags, u8 *tile) {
  if ((flags & 3) == 0) return;
  u8 *tmp = static_cast<u8 *>(Heap_AllocAtEnd(heapId, 64));
  if (!tmp) return;
  // The mirrors run one after the other, so flags 3 turns the tile by 180 degrees. The second
  // block is needed because mirroring in place would read pixels already overwritten. The tile
  // must be 64 bytes, one per pixel.
  if (flags & 1) {
    for (int r = 0; r < 8; r++)
      for (int c = 0; c < 8; c++) tmp[r * 8 + c] = tile[r * 8 + 7 - c];
    std::memcpy(tile, tmp, 64);
  }
  if (flags & 2) {
    for (int r = 0; r < 8; r++) std::memcpy(tmp + r * 8, tile + (7 - r) * 8, 8);
    std::memcpy(tile, tmp, 64);
  }
  Heap_Free(tmp);
}

// Calls `each(layer, index)` for the rectangle's cells row by row, cut at
// the screen's edge.
template <typename F>
void EachCell(BgConfig *bgConfig, u8 bgId, u8 x, u8 y, u8 width, u8 height, F each) {
  BgLayer *bg = LayerWithBuffer(bgConfig, bgId);
  if (!bg) return;
  u8 sw, sh;
  if (!GetBgScreenDimensions(bg->screenSize, &sw, &sh)) return;
  // The end is summed in 32 bits, so 250 + 10 stays 260 and doesn't wrap to 4.
  for (u32 row = y; row < (u32)y + height && row < sh; row++)
    for (u32 col = x; col < (u32)x + width && col < sw; col++)
      each(bg, GetTileMapIndexFromCoords((u8)col, (u8)row, bg->screenSize, bg->mode));
}

} // namespace

// Sizes are in tiles: code 3 is 64 by 32, or 512 by 256 pixels. An unknown code gives 0 by 0, and
// callers stop on the FALSE.
BOOL GetBgScreenDimensions(u32 screenSize, u8 *width, u8 *height) {
  static constexpr u8 kWidth[BG_SCREEN_SIZE_CODES] = {16, 32, 32, 64, 64, 128};
  static constexpr u8 kHeight[BG_SCREEN_SIZE_CODES] = {16, 32, 64, 32, 64, 128};
  const bool known = screenSize < BG_SCREEN_SIZE_CODES;
  *width = known ? kWidth[screenSize] : 0;
  *height = known ? kHeight[screenSize] : 0;
  return known ? TRUE : FALSE;
}

u16 GetTileMapIndexFromCoords(u8 x, u8 y, u8 screenSize, u8 mode) {
  u8 w, h;
  if (GetBgScreenDimensions(screenSize, &w, &h) && (x >= w || y >= h)) QJX_AssertFail();
  switch (screenSize) {
  case 0: return (u16)(y * 16 + x);
  case 1:
  case 2: return (u16)(y * 32 + x);
  // Wide text maps are stored as 32 by 32 blocks of 1024 entries. Column 40, row 2 lies in the
  // second block: 1024 + 64 + 8 = 1096.
  case 3: return (u16)((x / 32) * 1024 + y * 32 + x % 32);
  case 4:
    if (mode == BG_MODE_AFFINE) return (u16)(y * 64 + x);
    // Four blocks run left to right, then down. Column 40, row 33 is in block 3: 3072 + 32 + 8 =
    // 3112. An affine map of this size is plain rows.
    return (u16)((x / 32 + (y / 32) * 2) * 1024 + (y % 32) * 32 + x % 32);
  case 5: return (u16)(y * 128 + x);
  default: return 0;
  }
}

u16 GetSrcTileMapIndexFromCoords(u8 x, u8 y, u8 srcWidth, u8 srcHeight) {
  // The source is split at column and row 32 into up to four blocks, packed without padding. At 40
  // by 40 they start at 0, 1024, 1280 and 1536, and the right-hand ones have rows of 8, so column
  // 35, row 2 is 1024 + 16 + 3 = 1043.
  const u32 stride = srcWidth < 32 ? srcWidth : 32;
  if (x < 32 && y < 32) return (u16)(y * stride + x);
  if (y < 32) return (u16)((srcHeight >= 32 ? 1024 : srcHeight * 32) + y * (srcWidth - 32) + x % 32);
  if (x < 32) return (u16)(srcWidth * 32 + (y % 32) * stride + x);
  return (u16)(srcWidth * 32 + (srcHeight - 32) * 32 + (y % 32) * (srcWidth - 32) + x % 32);
}

void CopyToBgTilemapRect(BgConfig *bgConfig, u8 bgId, u8 destX, u8 destY, u8 width, u8 height, const void *src,
                         u8 srcX, u8 srcY, u8 srcWidth, u8 srcHeight) {
  CopyRect(bgConfig, bgId, destX, destY, width, height, src, srcX, srcY, srcWidth, srcHeight, false);
}

void CopyRectToBgTilemapRect(BgConfig *bgConfig, u8 bgId, u8 destX, u8 destY, u8 width, u8 height, const void *src,
                             u8 srcX, u8 srcY, u8 srcWidth, u8 srcHeight) {
  CopyRect(bgConfig, bgId, destX, destY, width, height, src, srcX, srcY, srcWidth, srcHeight, true);
}

void LoadRectToBgTilemapRect(BgConfig *bgConfig, u8 bgId, const void *src, u8 x, u8 y, u8 width, u8 height) {
  CopyToBgTilemapRect(bgConfig, bgId, x, y, width, height, src, 0, 0, width, height);
}

void FillBgTilemapRect(BgConfig *bgConfig, u8 bgId, u16 value, u8 x, u8 y, u8 width, u8 height, u8 paletteMode) {
  EachCell(bgConfig, bgId, x, y, width, height, [&](BgLayer *bg, u32 index) {
    if (!InBuffer(bg, index)) return;
    u16 v = value;
    if (bg->mode == BG_MODE_AFFINE)
      v = value & 0xFF;
    else if (paletteMode == TILEMAP_FILL_KEEP_PALETTE)
      v = (u16)((ReadEntry(bg, index) & 0xF000) | (value & 0x0FFF));
    else if (paletteMode < TILEMAP_FILL_KEEP_PALETTE)
      v = (u16)((paletteMode << 12) | (value & 0x0FFF));
    WriteEntry(bg, index, v);
  });
}

// The entries are taken as 16-bit whatever the layer's mode.
void BgTilemapRectChangePalette(BgConfig *bgConfig, u8 bgId, u8 x, u8 y, u8 width, u8 height, u8 palette) {
  EachCell(bgConfig, bgId, x, y, width, height, [&](BgLayer *bg, u32 index) {
    if ((index + 1u) * 2 > bg->bufferSize) return;
    u8 *at = static_cast<u8 *>(bg->tilemapBuffer) + 2 * index;
    u16 v;
    std::memcpy(&v, at, 2);
    // The palette number is in bits 12-15, and the tile number and flips below it stay: palette 3
    // turns 0x1025 into 0x3025.
    v = (u16)((palette << 12) | (v & 0x0FFF));
    std::memcpy(at, &v, 2);
  });
}

BOOL DoesPixelAtScreenXYMatchPtrVal(BgConfig *bgConfig, u8 bgId, u16 x, u16 y, const u16 *colours) {
  BgLayer *bg = LayerWithBuffer(bgConfig, bgId);
  if (!bg || !colours) return FALSE;
  // The position is in pixels of the layer, with no scroll added. For x 83, y 20 the tile is
  // column 10, row 2, and the pixel inside it is 4 * 8 + 3 = 35.
  const u16 index = GetTileMapIndexFromCoords((u8)(x / 8), (u8)(y / 8), bg->screenSize, bg->mode);
  if (!InBuffer(bg, index)) return FALSE;
  const u8 *chars = static_cast<const u8 *>(BgGetCharPtr(bgId));
  if (!chars) return FALSE;
  const u32 at = (y % 8) * 8 + x % 8;
  const u16 entry = ReadEntry(bg, index);
  // A 16-bit entry has the tile number in bits 0-9 and the left-right and top-bottom flips in bits
  // 10 and 11.
  const u32 flips = (entry >> 10) & 3;
  if (bg->colorMode == 0) {
    u8 *block = static_cast<u8 *>(Heap_AllocAtEnd(bgConfig->heapId, 64));
    if (!block) return FALSE;
    const u8 *tile = chars + (entry & 0x3FF) * 32u;
    // The low nibble is the left pixel of a pair, so 0x21 unpacks to 1, then 2. At one byte a
    // pixel, both tile formats can use the same flip code.
    for (int i = 0; i < 32; i++) block[2 * i] = tile[i] & 0xF, block[2 * i + 1] = tile[i] >> 4;
    ApplyFlipFlagsToTile(bgConfig->heapId, flips, block);
    const u8 pixel = block[at];
    Heap_Free(block);
    // For 4-bit tiles colours points to one 16-bit mask with a bit per colour: 0x0006 matches
    // pixels 1 and 2.
    return (*colours >> pixel) & 1 ? TRUE : FALSE;
  }
  u8 pixel;
  if (bg->mode == BG_MODE_AFFINE) {
    // An affine entry is a bare tile number without flips, so the pixel is read in place.
    pixel = chars[entry * 64u + at];
  } else {
    u8 *block = static_cast<u8 *>(Heap_AllocAtEnd(bgConfig->heapId, 64));
    if (!block) return FALSE;
    std::memcpy(block, chars + (entry & 0x3FF) * 64u, 64);
    ApplyFlipFlagsToTile(bgConfig->heapId, flips, block);
    pixel = block[at];
    Heap_Free(block);
  }
  // For 8-bit tiles colours is a list that must end in 0xFFFF. The low byte of each item is
  // compared, and an empty list gives FALSE.
  for (; *colours != 0xFFFF; colours++)
    if ((*colours & 0xFF) == pixel) return TRUE;
  return FALSE;
}

} // namespace QZ_NS
