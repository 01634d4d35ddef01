// Editing of a layer's screen buffer tile by tile; nothing here reaches
// VRAM, the caller uploads the screen afterwards.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/bg_sys.h"

namespace QZ_NS {

// Changes entries of a layer's screen buffer by tile position, and can look up the colour of one
// pixel through that buffer. Each edit first fetches the layer with Buffered and does nothing when
// there is no buffer, then turns the tile position into an entry index and checks it against the
// buffer size. Text and extended layers have 16-bit entries, with palette and flip bits above the
// tile number; affine layers have one byte per tile, so the copy and fill routines switch the
// entry size on the mode.
enum : u32 { BLOCK = 32, BLOCK_ENTRIES = 1024 };

static QJL_BGSysLayer *Buffered(u32 layer) {
  QJL_BGSys *s = QJL_BGSysGet();
  if (!s || layer >= BG_LAYER_COUNT || !s->layers[layer].screenBuffer) return nullptr;
  return &s->layers[layer];
}

void QJL_BGSysGetTileDimensions(u32 screenSize, u32 *width, u32 *height) {
  static constexpr u8 kW[6] = {16, 32, 32, 64, 64, 128}, kH[6] = {16, 32, 64, 32, 64, 128};
  // An unknown size leaves the outputs alone. TilesWide and TilesHigh start them at 0, so such a
  // layer has no tiles to copy or fill.
  if (screenSize >= 6) return;
  *width = kW[screenSize];
  *height = kH[screenSize];
}

u16 QJL_BGSysConvCoordsToTileIndex(u8 x, u8 y, u32 screenSize) {
  switch (screenSize) {
  case 0: return (u16)(y * 16 + x);
  case 1:
  case 2: return (u16)(y * 32 + x);
  // Wide maps are stored block after block: tile (40, 2) is 1024 + 64 + 8 = 1096.
  case 3: return (u16)((x / 32) * BLOCK_ENTRIES + y * 32 + x % 32);
  // Four blocks, two across: tile (40, 35) is in block 3, so 3072 + 96 + 8 = 3176.
  case 4: return (u16)(((x / 32) + (y / 32) * 2) * BLOCK_ENTRIES + (y % 32) * 32 + x % 32);
  default: return 0;
  }
}

u16 QJL_BGSysConvCoordsToTileIndexEx(u8 x, u8 y, u8 w, u8 h) {
  u32 r;
  // The map is cut at column and row 32 into up to four pieces stored one after another, each with
  // its own row width. For a 40 by 40 map, (35, 2) is 1024 + 2 * 8 + 3 = 1043, (5, 34) is 1280 +
  // 64 + 5 = 1349 and (35, 34) is 1280 + 256 + 16 + 3 = 1555.
  if (x < BLOCK && y < BLOCK) r = w >= BLOCK ? y * 32u + x : (u32)y * w + x;
  else if (y < BLOCK) r = (h >= BLOCK ? BLOCK_ENTRIES : h * 32u) + (u32)y * (w - 32u) + x % 32;
  else if (x < BLOCK) r = w * 32u + (y % 32) * (w >= BLOCK ? 32u : w) + x;
  else r = w * 32u + (h - 32u) * 32 + (y % 32) * (w - 32u) + x % 32;
  return (u16)r;
}

static u32 TilesWide(const QJL_BGSysLayer &l) {
  u32 w = 0, h = 0;
  QJL_BGSysGetTileDimensions(l.screenSize, &w, &h);
  return w;
}
static u32 TilesHigh(const QJL_BGSysLayer &l) {
  u32 w = 0, h = 0;
  QJL_BGSysGetTileDimensions(l.screenSize, &w, &h);
  return h;
}

// The destination entry of tile (x, y): text and affine layers by the
// block formula, extended layers row by row.
static u32 DstIndex(const QJL_BGSysLayer &l, u32 x, u32 y) {
  if (l.mode == BG_MODE_EXTENDED) return y * TilesWide(l) + x;
  return QJL_BGSysConvCoordsToTileIndex((u8)x, (u8)y, l.screenSize);
}

// One entry of the buffer, within its bytes.
static bool Inside(const QJL_BGSysLayer &l, u32 index, u32 entryBytes) {
  // The end of the entry has to fit, hence the + 1: entry 1023 of two bytes needs 2048 bytes.
  return (index + 1) * entryBytes <= l.screenBufferSize;
}

static void CopyArea(u32 layer, u8 dstX, u8 dstY, u8 width, u8 height, const void *source, u8 srcX, u8 srcY,
                     u8 srcWidth, u8 srcHeight, bool large) {
  QJL_BGSysLayer *l = Buffered(layer);
  if (!l || !source) return;
  u32 tw = TilesWide(*l), th = TilesHigh(*l);
  bool affine = l->mode == BG_MODE_AFFINE;
  u32 bytes = affine ? 1 : 2;
  const u8 *src8 = (const u8 *)source;
  const u16 *src16 = (const u16 *)source;
  auto srcIndex = [&](u32 sx, u32 sy) {
    // A large source is laid out in blocks like a screen; otherwise it is plain rows of srcWidth
    // entries.
    return large ? QJL_BGSysConvCoordsToTileIndexEx((u8)sx, (u8)sy, srcWidth, srcHeight) : sy * srcWidth + sx;
  };
  auto put = [&](u32 dx, u32 dy, u32 sx, u32 sy) {
    u32 d = DstIndex(*l, dx, dy), s = srcIndex(sx, sy);
    if (!Inside(*l, d, bytes)) return;
    if (affine) ((u8 *)l->screenBuffer)[d] = src8[s];
    else l->screenBuffer[d] = src16[s];
  };
  if (!large && !affine) {
    // Each coordinate wraps at 256; cells outside either map are skipped.
    for (u32 i = 0; i < height; i++)
      for (u32 j = 0; j < width; j++) {
        // A start of 250 plus 10 comes out at 4, so an area can run off one edge and go on at the
        // other.
        u32 dx = (dstX + j) & 0xFF, dy = (dstY + i) & 0xFF, sx = (srcX + j) & 0xFF, sy = (srcY + i) & 0xFF;
        if (dx >= tw || dy >= th || sx >= srcWidth || sy >= srcHeight) continue;
        put(dx, dy, sx, sy);
      }
    return;
  }
  // The copy ends at the first row out of range, each row at its first column.
  for (u32 i = 0; i < height; i++) {
    u32 dy = dstY + i, sy = srcY + i;
    if (dy >= th || sy >= srcHeight) break;
    for (u32 j = 0; j < width; j++) {
      u32 dx = dstX + j, sx = srcX + j;
      if (dx >= tw || sx >= srcWidth) break;
      put(dx, dy, sx, sy);
    }
  }
}

void QJL_BGSysLoadScrArea(u32 layer, u8 dstX, u8 dstY, u8 width, u8 height, const void *source, u8 srcX, u8 srcY,
                          u8 srcWidth, u8 srcHeight) {
  CopyArea(layer, dstX, dstY, width, height, source, srcX, srcY, srcWidth, srcHeight, false);
}

void QJL_BGSysLoadScrAreaAll(u32 layer, const void *source, u8 dstX, u8 dstY, u8 width, u8 height) {
  // The source holds exactly the area, so it is read from its own corner with the area's size as
  // its width and height.
  CopyArea(layer, dstX, dstY, width, height, source, 0, 0, width, height, false);
}

void QJL_BGSysLoadScrAreaLarge(u32 layer, u8 dstX, u8 dstY, u8 width, u8 height, const void *source, u8 srcX,
                               u8 srcY, u8 srcWidth, u8 srcHeight) {
  CopyArea(layer, dstX, dstY, width, height, source, srcX, srcY, srcWidth, srcHeight, true);
}

void QJL_BGSysFillScrArea(u32 layer, u16 value, u8 x, u8 y, u8 width, u8 height, u32 paletteCode) {
  QJL_BGSysLayer *l = Buffered(layer);
  if (!l) return;
  u32 tw = TilesWide(*l), th = TilesHigh(*l);
  // The sums are made as int, so 250 + 10 is 260 and is clipped to the map instead of wrapping.
  u32 x2 = x + width < tw ? x + width : tw, y2 = y + height < th ? y + height : th;
  bool affine = l->mode == BG_MODE_AFFINE;
  for (u32 i = y; i < y2; i++)
    for (u32 j = x; j < x2; j++) {
      u32 d = DstIndex(*l, j, i);
      if (!Inside(*l, d, affine ? 1 : 2)) continue;
      if (affine) {
        ((u8 *)l->screenBuffer)[d] = (u8)value;
        continue;
      }
      u16 &e = l->screenBuffer[d];
      // Code 17 writes the value whole, 16 keeps the entry's palette, and others give a palette:
      // value 5 with code 3 makes 0x3005. The palette is added, so bits 12 to 15 of the value
      // should be clear.
      if (paletteCode == 17) e = value;
      else if (paletteCode == 16) e = (u16)(value + (e & 0xF000));
      else e = (u16)(value + (paletteCode & 15) * 4096);
    }
}

void QJL_BGSysSetScrPaletteNo(u32 layer, u8 x, u8 y, u8 width, u8 height, u32 palette) {
  QJL_BGSysLayer *l = Buffered(layer);
  if (!l) return;
  for (u32 i = y; i < (u32)y + height; i++)
    for (u32 j = x; j < (u32)x + width; j++) {
      u32 d = QJL_BGSysConvCoordsToTileIndex((u8)j, (u8)i, l->screenSize);
      if (!Inside(*l, d, 2)) continue;
      u16 &e = l->screenBuffer[d];
      // Only the top four bits change: 0x1234 with palette 5 becomes 0x5234.
      e = (u16)((e & 0x0FFF) | (palette & 15) << 12);
    }
}

void QJL_BGSysSetScrTile(u32 layer, u8 x, u8 y, u16 value) {
  QJL_BGSysLayer *l = Buffered(layer);
  if (!l) return;
  u32 d = QJL_BGSysConvCoordsToTileIndex(x, y, l->screenSize);
  if (Inside(*l, d, 2)) l->screenBuffer[d] = value;
}

void QJL_BGSysFlipTile(u32 flags, u8 *tile, HeapID heap) {
  if (flags == 0) return;
  // A scratch copy is needed because a flip in place would overwrite pixels still to be read. With
  // both flags set, pixel 0 comes from pixel 63.
  u8 *t = (u8 *)QJL_HeapAlloc(heap | HEAPID_TAIL, 64, FALSE);
  for (u32 i = 0; i < 8; i++)
    for (u32 j = 0; j < 8; j++) {
      u32 si = flags & 2 ? 7 - i : i, sj = flags & 1 ? 7 - j : j;
      t[i * 8 + j] = tile[si * 8 + sj];
    }
  std::memcpy(tile, t, 64);
  QJL_HeapFree(t);
}

BOOL QJL_BGSysIsPixelOfColor(u32 layer, u16 x, u16 y, const u16 *colours) {
  QJL_BGSysLayer *l = Buffered(layer);
  if (!l || !colours) return FALSE;
  QJL_BGSys *s = QJL_BGSysGet();
  const u8 *chars = (const u8 *)QJL_BGSysGetBGCharAddress(layer);
  if (!chars) return FALSE;
  u32 px = x % 8, py = y % 8;
  u32 d = QJL_BGSysConvCoordsToTileIndex((u8)(x / 8), (u8)(y / 8), l->screenSize);
  bool affine = l->mode == BG_MODE_AFFINE;
  if (!Inside(*l, d, affine ? 1 : 2)) return FALSE;
  if (l->colourMode == 0 && !affine) {
    u16 entry = l->screenBuffer[d];
    u8 *t = (u8 *)QJL_HeapAlloc(s->heapId | HEAPID_TAIL, 64, FALSE);
    const u8 *c = chars + (entry & 0x3FF) * 32u;
    for (u32 k = 0; k < 32; k++) {
      // Two pixels a byte, low half first: 0x21 gives 1, then 2. Spread to a byte each, they suit
      // QJL_BGSysFlipTile.
      t[2 * k] = c[k] & 0xF;
      t[2 * k + 1] = c[k] >> 4;
    }
    // Entry bits 10 and 11 are the horizontal and vertical flips, in the order that function takes
    // them.
    QJL_BGSysFlipTile((entry >> 10) & 3, t, s->heapId);
    u32 pixel = t[py * 8 + px];
    QJL_HeapFree(t);
    // With 16 colours, colours[0] is a bit mask: 0x0008 matches pixel value 3.
    return (colours[0] >> pixel) & 1;
  }
  u32 pixel;
  if (affine) {
    u8 entry = ((const u8 *)l->screenBuffer)[d];
    pixel = chars[entry * 64u + py * 8 + px];
  } else {
    u16 entry = l->screenBuffer[d];
    u8 *t = (u8 *)QJL_HeapAlloc(s->heapId | HEAPID_TAIL, 64, FALSE);
    std::memcpy(t, chars + (entry & 0x3FF) * 64u, 64);
    QJL_BGSysFlipTile((entry >> 10) & 3, t, s->heapId);
    pixel = t[py * 8 + px];
    QJL_HeapFree(t);
  }
  // With 256 colours it is a list that must end in 0xFFFF, as nothing else stops the loop; just
  // the low byte of each item is compared.
  for (const u16 *c = colours; *c != 0xFFFF; c++)
    if ((*c & 0xFF) == pixel) return TRUE;
  return FALSE;
}

} // namespace QZ_NS
