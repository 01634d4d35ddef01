// Bitmaps in the display's tiled layout. Every copy is clipped to both
// bitmaps: a caller's source rectangle past the source's edge reads nothing
// outside it. Video memory takes no byte stores, so its writers go through
// aligned 16-bit units.
#include "m1/bitmap.h"

#include <cstdio>
#include <cstring>

#include "fnd/fnd_reslen.h"
#include "host/asset.h"
#include "base/machine_mem.h"
#include "mi/mi_memory.h"
#include "os/os_init.h"
#include "os/os_reset.h"

namespace QZ_NS {

// Creates, loads, copies and fills bitmaps whose pixels lie in 8 by 8 tiles, at 32 bytes a tile
// for 4-bit pixels or 64 for 8-bit ones. A bitmap's kind decides whether its pixels are freed with
// it and which writers a copy uses. Area copies first reduce the request to a rectangle that lies
// inside both bitmaps, then move it pixel by pixel through one shared address calculation. Sizes
// are passed in as tiles but stored as pixels.
QZ_MACHDATA char bitmap_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "bitmap_sFileName", bitmap_sFileName, "u8")

enum : u16 { TILE_4BIT = 32, TILE_8BIT = 64 };

// The record is not cleared, so each caller has to set its fields before the bitmap is used.
static QJL_Bitmap *Record(HeapID heap) {
  return (QJL_Bitmap *)QJL_HeapAllocate(heap, sizeof(QJL_Bitmap), FALSE, bitmap_sFileName, __LINE__);
}

// Takes the pixels as they are, without copying them. They must outlive the record, since
// QJL_BitmapFree leaves them alone for both kinds made here.
static QJL_Bitmap *Over(void *pixels, u32 width, u32 height, u32 bytesPerTile, u16 kind, HeapID heap) {
  QJL_Bitmap *b = Record(heap);
  b->pixels = (u8 *)pixels;
  b->width = (u16)(width * 8);
  b->height = (u16)(height * 8);
  b->bytesPerTile = (u16)bytesPerTile;
  b->kind = kind;
  return b;
}

QJL_Bitmap *QJL_BitmapCreate(u32 width, u32 height, u32 bytesPerTile, HeapID heap) {
  QJL_Bitmap *b = Record(heap);
  // The size is counted in tiles: 32 by 24 tiles of 32 bytes take 24576 bytes, and the bitmap
  // measures 256 by 192 pixels.
  const u32 size = width * height * bytesPerTile;
  b->pixels = (u8 *)QJL_HeapAllocate(heap, size, FALSE, bitmap_sFileName, __LINE__);
  std::memset(b->pixels, 0, size);
  b->width = (u16)(width * 8);
  b->height = (u16)(height * 8);
  b->bytesPerTile = (u16)bytesPerTile;
  b->kind = BITMAP_OWNED;
  return b;
}

QJL_Bitmap *QJL_BitmapWrap(void *pixels, u32 width, u32 height, u32 bytesPerTile, HeapID heap) {
  return Over(pixels, width, height, bytesPerTile, BITMAP_WRAPPED, heap);
}

QJL_Bitmap *QJL_BitmapWrapVRAM(void *pixels, u32 width, u32 height, u32 bytesPerTile, HeapID heap) {
  return Over(pixels, width, height, bytesPerTile, BITMAP_VRAM, heap);
}

void QJL_BitmapFree(QJL_Bitmap *bitmap) {
  if (!bitmap) return;
  if (bitmap->kind == BITMAP_OWNED) QJL_HeapFree(bitmap->pixels);
  QJL_HeapFree(bitmap);
}

u8 *QJL_BitmapGetPixelData(const QJL_Bitmap *bitmap) { return bitmap->pixels; }
u16 QJL_BitmapGetWidth(const QJL_Bitmap *bitmap) { return bitmap->width; }
u16 QJL_BitmapGetHeight(const QJL_Bitmap *bitmap) { return bitmap->height; }
u16 QJL_BitmapGetBytesPerTile(const QJL_Bitmap *bitmap) { return bitmap->bytesPerTile; }

u32 QJL_BitmapCalcPixelDataSize(const QJL_Bitmap *bitmap) {
  return (u32)(bitmap->width / 8) * (bitmap->height / 8) * bitmap->bytesPerTile;
}

// A raw copy in storage order, with no clipping by rows, so the picture survives only when both
// bitmaps share width and format. The smaller size limits it, rounded down to whole 32-bit words.
void QJL_BitmapCopy(const QJL_Bitmap *source, QJL_Bitmap *destination) {
  const u32 a = QJL_BitmapCalcPixelDataSize(source), b = QJL_BitmapCalcPixelDataSize(destination);
  MIi_CpuCopy32(source->pixels, destination->pixels, (a < b ? a : b) & ~3u);
}

// Replaces the pixel pointer without freeing the old one, so the bitmap passed in must not own
// pixels.
void QJL_BitmapConvFromCHAR(QJL_Bitmap *bitmap, const G2dCharacterData *chars, HeapID heap) {
  bitmap->width = (u16)(chars->W * 8);
  bitmap->height = (u16)(chars->H * 8);
  bitmap->pixels = (u8 *)QJL_HeapAllocate(heap, chars->szByte, FALSE, bitmap_sFileName, __LINE__);
  bitmap->kind = BITMAP_OWNED;
  // Other formats leave bytesPerTile as it was. After QJL_G2DIOLoadBitmap that is 0, which makes
  // the tile size below 0 and copies nothing.
  if (chars->pixelFmt == 3) bitmap->bytesPerTile = TILE_4BIT;
  else if (chars->pixelFmt == 4) bitmap->bytesPerTile = TILE_8BIT;
  // Only pixels both the tiles and the file hold are read.
  const u32 tiles = (u32)(bitmap->width / 8) * (bitmap->height / 8) * bitmap->bytesPerTile;
  u32 n = chars->szByte < tiles ? chars->szByte : tiles;
  const qvsres::Extent file = qvsres::Holding(chars->pRawData);
  const u8 *p = (const u8 *)chars->pRawData;
  // When the containing file is known and ends early, only the bytes up to its end are used. With
  // 100 wanted and 70 left, n becomes 70 and the copy takes 68; a pointer outside the file gives
  // 0.
  if (file && !file.Holds(p, n)) n = p >= file.lo && p <= file.hi ? (u32)(file.hi - p) : 0;
  MIi_CpuCopy32(p, bitmap->pixels, n & ~3u);
}

QJL_Bitmap *QJL_G2DIOLoadBitmap(ARCID arc, u32 file, BOOL compressed, HeapID heap) {
  QJL_Bitmap *b = Record(heap);
  u32 length = 0;
  void *data = QJL_ArcSysReadHeapNewLZGetLen(arc, file, compressed, (HeapID)(heap | HEAPID_TAIL), &length);
  G2dCharacterData *chars = nullptr;
  if (data) {
    char name[48];
    std::snprintf(name, sizeof name, "archive %u, member %u", arc, file);
    // The length is recorded before unpacking, so that the conversion can look up where the file's
    // data ends.
    QVS_ResSetLength(data, length, name);
  }
  if (!data || !QVS_G2dGetUnpackedBGCharacterData(data, &chars) || !chars) {
    std::fprintf(stderr, "qzport: bitmap from archive %u, member %u: not a character file\n", arc, file);
    OS_Terminate();
  }
  // The record came uncleared, and the conversion doesn't set bytesPerTile for every format, so it
  // has to start from zero.
  std::memset(b, 0, sizeof *b);
  QJL_BitmapConvFromCHAR(b, chars, heap);
  // The character data is read from this buffer until the conversion has copied the pixels, so the
  // free comes last.
  QJL_HeapFree(data);
  return b;
}

// ---- pixels

static u32 At(const QJL_Bitmap *b, u32 x, u32 y) {
  x &= 0xFFF;
  y &= 0xFFF;
  const u32 tiles = b->width / 8, t = b->bytesPerTile, row = t / 8;
  return (x / 8) * t + (y / 8) * t * tiles + (y % 8) * row + (t == TILE_4BIT ? (x % 8) / 2 : x % 8);
}

static u8 Get4(const QJL_Bitmap *b, u32 x, u32 y) {
  const u8 v = b->pixels[At(b, x, y)];
  // The even pixel is the low half of the byte and the odd one the high half, and Put4 follows the
  // same order.
  return (x & 1) ? v >> 4 : v & 0xF;
}

static u8 Get8(const QJL_Bitmap *b, u32 x, u32 y) { return b->pixels[At(b, x, y)]; }

static void Put4(QJL_Bitmap *b, u32 x, u32 y, u8 v) {
  u8 &p = b->pixels[At(b, x, y)];
  p = (x & 1) ? (u8)((p & 0x0F) | (v & 0xF) << 4) : (u8)((p & 0xF0) | (v & 0xF));
}

static void Put8(QJL_Bitmap *b, u32 x, u32 y, u8 v) { b->pixels[At(b, x, y)] = v; }

// The aligned 16-bit unit holding the destination byte.
static u16 *Unit(QJL_Bitmap *b, u32 x, u32 y) {
  return (u16 *)(b->pixels + (At(b, x, y) & ~1u));
}

static void Put4VRAM(QJL_Bitmap *b, u32 x, u32 y, u8 v) {
  u16 *u = Unit(b, x, y);
  // Finds the pixel's four bits within the 16-bit unit. At x 3 the byte is odd and so is the
  // pixel, so the shift is 8 + 4 = 12; the other three pixels of the unit are written back
  // unchanged.
  const u32 shift = (At(b, x, y) & 1) * 8 + (x & 1) * 4;
  *u = (u16)((*u & ~(0xF << shift)) | (v & 0xF) << shift);
}

// The whole unit from the source: the pixel and its neighbour byte.
static void Put8VRAM(QJL_Bitmap *b, u32 x, u32 y, const QJL_Bitmap *src, u32 sx, u32 sy) {
  const u32 s = At(src, sx, sy);
  const u8 *p = src->pixels;
  *Unit(b, x, y) = (At(b, x, y) & 1) ? (u16)(p[s - 1] | p[s] << 8) : (u16)(p[s] | p[s + 1] << 8);
}

struct CopyRect {
  u32 sx, sy, dx, dy, w, h;
};

// Clipped to the destination and to the source; false when nothing is left.
static bool ClipCopyArea(const QJL_Bitmap *src, const QJL_Bitmap *dst, u16 sourceX, u16 sourceY, s16 destX,
                         s16 destY, u16 width, u16 height, CopyRect *r) {
  s32 w = width < src->width ? width : src->width, h = height < src->height ? height : src->height;
  s32 sx = sourceX, sy = sourceY, dx = destX, dy = destY;
  // Refuses a rectangle wholly outside the destination. The comparison is signed, so that a
  // negative position is not taken for a huge one.
  if (dx >= dst->width || dx <= -w || dy >= dst->height || dy <= -h) return false;
  // What is cut off on the left is skipped in the source too. For destX -3, width 8 and sourceX 0,
  // w becomes 5, sx 3 and dx 0. dx must be cleared last, because the other two steps use it.
  if (dx < 0) w += dx, sx -= dx, dx = 0;
  if (dx + w > dst->width) w = dst->width - dx;
  if (dy < 0) h += dy, sy -= dy, dy = 0;
  if (dy + h > dst->height) h = dst->height - dy;
  if (sx >= src->width || sy >= src->height) return false;
  // Runs after the shift above, since that moves the source start. In a source 32 pixels wide, sx
  // 28 and w 8 leave 4.
  if (sx + w > src->width) w = src->width - sx;
  if (sy + h > src->height) h = src->height - sy;
  // Catches an empty request at a positive position: width 0 at destX 5 passes the first test,
  // because 5 is not at or below 0.
  if (w <= 0 || h <= 0) return false;
  *r = {(u32)sx, (u32)sy, (u32)dx, (u32)dy, (u32)w, (u32)h};
  return true;
}

// Every pixel of the rectangle whose source value is not the key.
template <class Get, class Put>
static void CopyPixels(const QJL_Bitmap *s, const CopyRect &r, u16 key, Get get, Put put) {
  for (u32 i = 0; i < r.h; i++)
    for (u32 j = 0; j < r.w; j++) {
      const u8 v = get(s, r.sx + j, r.sy + i);
      if (key == BITMAP_NO_KEY || v != key) put(r.dx + j, r.dy + i, r.sx + j, r.sy + i, v);
    }
}

static void QJL_BitmapCopyArea_IDX4(const QJL_Bitmap *s, QJL_Bitmap *d, const CopyRect &r, u16 key) {
  CopyPixels(s, r, key, Get4, [d](u32 x, u32 y, u32, u32, u8 v) { Put4(d, x, y, v); });
}

static void QJL_BitmapCopyArea_IDX8(const QJL_Bitmap *s, QJL_Bitmap *d, const CopyRect &r, u16 key) {
  CopyPixels(s, r, key, Get8, [d](u32 x, u32 y, u32, u32, u8 v) { Put8(d, x, y, v); });
}

static void QJL_BitmapCopyArea_IDX4_VRAM(const QJL_Bitmap *s, QJL_Bitmap *d, const CopyRect &r, u16 key) {
  CopyPixels(s, r, key, Get4, [d](u32 x, u32 y, u32, u32, u8 v) { Put4VRAM(d, x, y, v); });
}

static void QJL_BitmapCopyArea_IDX8_VRAM(const QJL_Bitmap *s, QJL_Bitmap *d, const CopyRect &r, u16 key) {
  CopyPixels(s, r, key, Get8, [s, d](u32 x, u32 y, u32 sx, u32 sy, u8) { Put8VRAM(d, x, y, s, sx, sy); });
}

void QJL_BitmapCopyArea(const QJL_Bitmap *source, QJL_Bitmap *destination, u16 sourceX, u16 sourceY, s16 destX,
                        s16 destY, u16 width, u16 height, u16 key) {
  // There is no conversion between formats: a mismatch copies nothing.
  if (source->bytesPerTile != destination->bytesPerTile) return;
  CopyRect r;
  if (!ClipCopyArea(source, destination, sourceX, sourceY, destX, destY, width, height, &r)) return;
  const bool vram = destination->kind == BITMAP_VRAM;
  if (source->bytesPerTile == TILE_4BIT) {
    vram ? QJL_BitmapCopyArea_IDX4_VRAM(source, destination, r, key)
         : QJL_BitmapCopyArea_IDX4(source, destination, r, key);
  } else {
    vram ? QJL_BitmapCopyArea_IDX8_VRAM(source, destination, r, key)
         : QJL_BitmapCopyArea_IDX8(source, destination, r, key);
  }
}

static void QJL_BitmapCopyAreaRebased_IDX8(const QJL_Bitmap *s, QJL_Bitmap *d, const CopyRect &r, u16 key,
                                           u8 offset) {
  for (u32 i = 0; i < r.h; i++)
    for (u32 j = 0; j < r.w; j++) {
      const u8 v = Get4(s, r.sx + j, r.sy + i);
      // The key acts only as a switch. Anything but BITMAP_NO_KEY leaves the destination as it is
      // where the source is 0, whatever the key's own value.
      if (v == 0 && key != BITMAP_NO_KEY) continue;
      // With offset 0x20, source value 5 becomes 0x25, while 0 stays 0 and is never moved into the
      // shifted range.
      Put8(d, r.dx + j, r.dy + i, v ? (u8)(v + offset) : 0);
    }
}

// Expects a 4-bit source and an 8-bit destination, as the pixel access below is fixed to those
// formats.
void QJL_BitmapCopyAreaRebased(const QJL_Bitmap *source, QJL_Bitmap *destination, u16 sourceX, u16 sourceY,
                               s16 destX, s16 destY, u16 width, u16 height, u16 key, u8 offset) {
  CopyRect r;
  if (!ClipCopyArea(source, destination, sourceX, sourceY, destX, destY, width, height, &r)) return;
  QJL_BitmapCopyAreaRebased_IDX8(source, destination, r, key, offset);
}

void QJL_BitmapFillArea(QJL_Bitmap *bitmap, s16 x, s16 y, u16 width, u16 height, u8 colour) {
  // Worked out in signed 32 bits, so a start left of the bitmap is allowed: x -4 and width 8 end
  // at 4, and only pixels 0 to 3 are filled.
  const s32 right = x + width < bitmap->width ? x + width : bitmap->width;
  const s32 bottom = y + height < bitmap->height ? y + height : bitmap->height;
  const bool four = bitmap->bytesPerTile == TILE_4BIT, vram = bitmap->kind == BITMAP_VRAM;
  for (s32 i = y; i < bottom; i++)
    for (s32 j = x; j < right; j++) {
      if (i < 0 || j < 0) continue;
      if (!four) Put8(bitmap, (u32)j, (u32)i, colour);
      else if (vram) Put4VRAM(bitmap, (u32)j, (u32)i, colour);
      else Put4(bitmap, (u32)j, (u32)i, colour);
    }
}

void QJL_BitmapFill(QJL_Bitmap *bitmap, u8 colour) {
  // A 4-bit colour is doubled into both halves of the byte, so 5 becomes 0x55.
  const u8 v = bitmap->bytesPerTile == TILE_4BIT ? (u8)((colour & 15) * 0x11) : colour;
  std::memset(bitmap->pixels, v, QJL_BitmapCalcPixelDataSize(bitmap));
}

// Reorders tiles into plain lines. The result's fields still describe tiles, so the pixel
// functions here would read it in the wrong order. With returnNew the caller owns the new bitmap;
// otherwise the lines replace the original's pixels and null is returned.
QJL_Bitmap *QJL_BitmapMakeLinear(QJL_Bitmap *bitmap, BOOL returnNew, HeapID heap) {
  const u32 tiles = bitmap->width / 8, t = bitmap->bytesPerTile, row = t / 8, rowBytes = row * tiles;
  // The reordering needs a second buffer, because writing in place would destroy tile bytes that
  // later lines still have to read.
  QJL_Bitmap *out = QJL_BitmapCreate(tiles, bitmap->height / 8, t, heap);
  const u32 size = QJL_BitmapCalcPixelDataSize(out);
  for (u32 i = 0; i < size; i++) {
    const u32 y = i / rowBytes, c = i % rowBytes;
    out->pixels[i] = bitmap->pixels[(c / row + (y / 8) * tiles) * t + (y % 8) * row + c % row];
  }
  if (returnNew) return out;
  QJL_BitmapCopy(out, bitmap);
  QJL_BitmapFree(out);
  return nullptr;
}

} // namespace QZ_NS
