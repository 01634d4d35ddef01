// Bitmaps in tile order: rectangle copies with clipping and a colour key,
// fills, the 4- to 8-bit copy and the linear layout. VRAM bitmaps are
// written in 16-bit units, as the console's VRAM takes no byte writes.
#include "m2/bitmap.h"

#include <cstdio>
#include <cstring>

#include "g2d/g2d_data.h"
#include "mi/mi_memory.h"
#include "os/os_reset.h"

#include "m2/g2d_io.h"

namespace QZ_NS {

// Works on pixels stored as 8x8 tiles, 32 bytes a tile at 4 bits a pixel or 64 at 8 bits, behind a
// small record. The record's kind decides whether freeing it also frees the pixels and whether
// single pixels are written through 16-bit units. Area copies and fills go pixel by pixel through
// one address function, which keeps both depths in agreement. Copies of a whole bitmap, full fills
// and the linear layout work on the bytes directly. Sizes are given in tiles at creation and kept
// in pixels.
static QJL_Bitmap *Record(void *pixels, u32 w, u32 h, u32 bpt, u16 kind, HeapID heap) {
  QJL_Bitmap *b = (QJL_Bitmap *)QJL_HeapAlloc(heap, sizeof(QJL_Bitmap), FALSE);
  b->pixels = (u8 *)pixels;
  b->width = (u16)(w * 8);
  b->height = (u16)(h * 8);
  b->bytesPerTile = (u16)bpt;
  b->kind = kind;
  return b;
}

QJL_Bitmap *QJL_BitmapCreate(u32 w, u32 h, u32 bpt, HeapID heap) {
  u32 bytes = w * h * bpt;
  // An empty bitmap still asks for 4 bytes, so the record has a block to free later.
  void *pixels = QJL_HeapAlloc(heap, bytes ? bytes : 4, TRUE);
  return Record(pixels, w, h, bpt, BITMAP_OWNED, heap);
}
// The pixels stay the caller's and must outlive the record; QJL_BitmapFree releases just the
// record.
QJL_Bitmap *QJL_BitmapWrap(void *pixels, u32 w, u32 h, u32 bpt, HeapID heap) {
  return Record(pixels, w, h, bpt, BITMAP_BORROWED, heap);
}
QJL_Bitmap *QJL_BitmapWrapVRAM(void *pixels, u32 w, u32 h, u32 bpt, HeapID heap) {
  return Record(pixels, w, h, bpt, BITMAP_VRAM, heap);
}

void QJL_BitmapFree(QJL_Bitmap *b) {
  if (!b) return;
  if (b->kind == BITMAP_OWNED) QJL_HeapFree(b->pixels);
  QJL_HeapFree(b);
}

u8 *QJL_BitmapGetPixelData(const QJL_Bitmap *b) { return b->pixels; }
u16 QJL_BitmapGetWidth(const QJL_Bitmap *b) { return b->width; }
u16 QJL_BitmapGetHeight(const QJL_Bitmap *b) { return b->height; }
u16 QJL_BitmapGetBytesPerTile(const QJL_Bitmap *b) { return b->bytesPerTile; }
// Whole tiles times their bytes: 16 by 24 pixels at 32 bytes is 2 * 24 / 8 = 6 tiles, 192 bytes.
u32 QJL_BitmapCalcPixelDataSize(const QJL_Bitmap *b) { return (u32)(b->width / 8) * b->height / 8 * b->bytesPerTile; }

void QJL_BitmapCopy(const QJL_Bitmap *src, QJL_Bitmap *dst) {
  u32 a = QJL_BitmapCalcPixelDataSize(src), b = QJL_BitmapCalcPixelDataSize(dst);
  // Stops at the smaller bitmap and rounds down to whole words. Bytes are copied in storage order,
  // so a picture keeps its shape only between bitmaps of equal width and depth.
  MI_CpuCopy32(src->pixels, dst->pixels, (a < b ? a : b) & ~3u);
}

// The byte of pixel (x, y); 16 colours: an odd x is the high nibble.
static u32 ByteOf(const QJL_Bitmap *b, u32 x, u32 y) {
  u32 tilesWide = (b->width + (b->width % 8)) / 8;
  // The masks turn pixels into the byte start of a tile. In a bitmap 4 tiles wide, pixel (10, 9)
  // gives 32 * 4 + 32 + 4 + 1 = 165: tile 5, row 1, byte 1.
  if (b->bytesPerTile == 32)
    return ((y * 4) & 0x3FE0) * tilesWide + ((x * 4) & 0x3FE0) + (y % 8) * 4 + (x % 8) / 2;
  // The same pixel at 8 bits: 64 * 4 + 64 + 8 + 2 = 330.
  return ((y * 8) & 0x7FC0) * tilesWide + ((x * 8) & 0x7FC0) + (y % 8) * 8 + x % 8;
}

static u32 GetPixel(const QJL_Bitmap *b, u32 x, u32 y) {
  u8 v = b->pixels[ByteOf(b, x, y)];
  if (b->bytesPerTile == 64) return v;
  return x & 1 ? v >> 4 : v & 0xF;
}

// One pixel written; VRAM through a read-modify-write of its 16-bit unit.
static void PutPixel(QJL_Bitmap *b, u32 x, u32 y, u32 v) {
  u32 at = ByteOf(b, x, y);
  u32 shift = b->bytesPerTile == 32 ? (x & 1) * 4 : 0;
  u32 mask = b->bytesPerTile == 32 ? 0xFu << shift : 0xFFu;
  if (b->kind == BITMAP_VRAM) {
    // The even address below the byte. For byte 5 and an odd x at 4 bits, the unit starts at byte
    // 4, s is 12 and m is 0xF000, so the other three pixels of the unit survive.
    u16 *unit = (u16 *)(b->pixels + (at & ~1u));
    u32 s = (at & 1) * 8 + shift, m = mask << ((at & 1) * 8);
    *unit = (u16)((*unit & ~m) | ((v << s) & m));
    return;
  }
  // The value is masked too, so a colour above 15 can't spill into the neighbouring pixel.
  b->pixels[at] = (u8)((b->pixels[at] & ~mask) | ((v << shift) & mask));
}

struct Rect {
  s32 srcX, srcY, dstX, dstY, w, h;
};

// Clips the destination; false when nothing is left.
static bool Clip(const QJL_Bitmap *src, const QJL_Bitmap *dst, Rect *r) {
  if (r->w > src->width) r->w = src->width;
  if (r->h > src->height) r->h = src->height;
  // Compared with the capped size, so a rectangle that lies wholly off one side stops here and the
  // width and height stay positive below.
  if (r->dstX >= dst->width || r->dstX <= -r->w || r->dstY >= dst->height || r->dstY <= -r->h) return false;
  // What is cut on the left moves the source start along: dstX -3 with width 8 becomes dstX 0,
  // width 5 and srcX 3 further right.
  if (r->dstX < 0) {
    r->w += r->dstX;
    r->srcX -= r->dstX;
    r->dstX = 0;
  } else if (r->dstX + r->w > dst->width) {
    r->w = dst->width - r->dstX;
  }
  if (r->dstY < 0) {
    r->h += r->dstY;
    r->srcY -= r->dstY;
    r->dstY = 0;
  } else if (r->dstY + r->h > dst->height) {
    r->h = dst->height - r->dstY;
  }
  return true;
}

// Source rows and columns outside the source are the caller's fault: they
// are left out rather than read past the pixels.
static bool InSource(const QJL_Bitmap *src, s32 x, s32 y) { return x >= 0 && y >= 0 && x < src->width && y < src->height; }

void QJL_BitmapCopyArea(const QJL_Bitmap *src, QJL_Bitmap *dst, u16 srcX, u16 srcY, s16 dstX, s16 dstY, u16 width,
                        u16 height, u16 colourKey) {
  // Nothing is drawn between different depths; QJL_BitmapCopyAreaRebased does the 4- to 8-bit
  // case.
  if (src->bytesPerTile != dst->bytesPerTile) return;
  Rect r = {srcX, srcY, dstX, dstY, width, height};
  if (dst->kind == BITMAP_VRAM) {
    // VRAM copies don't use Clip. The right and bottom edges are cut here, and pixels left of or
    // above the target are skipped one at a time below.
    s32 cols = width < dst->width - dstX ? width : dst->width - dstX;
    s32 rows = height < dst->height - dstY ? height : dst->height - dstY;
    for (s32 i = 0; i < rows; i++)
      for (s32 j = 0; j < cols; j++) {
        s32 x = dstX + j, y = dstY + i;
        if (x < 0 || y < 0 || !InSource(src, srcX + j, srcY + i)) continue;
        u32 v = GetPixel(src, srcX + j, srcY + i);
        if (colourKey == COLOUR_KEY_NONE || v != colourKey) PutPixel(dst, x, y, v);
      }
    return;
  }
  if (!Clip(src, dst, &r)) return;
  for (s32 i = 0; i < r.h; i++)
    for (s32 j = 0; j < r.w; j++) {
      if (!InSource(src, r.srcX + j, r.srcY + i)) continue;
      u32 v = GetPixel(src, r.srcX + j, r.srcY + i);
      if (colourKey == COLOUR_KEY_NONE || v != colourKey) PutPixel(dst, r.dstX + j, r.dstY + i, v);
    }
}

// The key only says whether colour 0 is transparent.
void QJL_BitmapCopyAreaRebased(const QJL_Bitmap *src, QJL_Bitmap *dst, u16 srcX, u16 srcY, s16 dstX, s16 dstY,
                               u16 width, u16 height, u16 colourKey, u16 paletteBase) {
  Rect r = {srcX, srcY, dstX, dstY, width, height};
  if (!Clip(src, dst, &r)) return;
  // Copies of the records, so forcing the depths doesn't change the caller's bitmaps. The pixel
  // pointers are shared, so the writes still reach the real target.
  QJL_Bitmap s = *src, d = *dst;
  s.bytesPerTile = 32;
  d.bytesPerTile = 64;
  for (s32 i = 0; i < r.h; i++)
    for (s32 j = 0; j < r.w; j++) {
      if (!InSource(&s, r.srcX + j, r.srcY + i)) continue;
      u32 v = GetPixel(&s, r.srcX + j, r.srcY + i);
      if (v == 0 && colourKey != COLOUR_KEY_NONE) continue;
      // Colour 0 stays 0 rather than moving to the base, so it remains the backdrop colour. With
      // base 0x20, colour 3 becomes 0x23; sums above 255 wrap.
      PutPixel(&d, r.dstX + j, r.dstY + i, v ? (v + paletteBase) & 0xFF : 0);
    }
}

void QJL_BitmapFillArea(QJL_Bitmap *b, s16 x, s16 y, u16 width, u16 height, u8 colour) {
  // The end is worked out from the unclipped start: x -2 with width 5 ends at 3, so columns 0 to 2
  // are filled.
  s32 x2 = x + width < b->width ? x + width : b->width, y2 = y + height < b->height ? y + height : b->height;
  for (s32 i = y < 0 ? 0 : y; i < y2; i++)
    for (s32 j = x < 0 ? 0 : x; j < x2; j++) PutPixel(b, j, i, b->bytesPerTile == 32 ? colour & 0xF : colour);
}

void QJL_BitmapFill(QJL_Bitmap *b, u8 colour) {
  // Two pixels share a byte at 4 bits, so colour 3 becomes 0x33. For VRAM that is doubled again to
  // the unit 0x3333.
  u32 v = b->bytesPerTile == 32 ? (colour & 15) * 0x11u : colour;
  u32 size = QJL_BitmapCalcPixelDataSize(b);
  if (b->kind == BITMAP_VRAM) MI_CpuFill16(b->pixels, v * 0x101u, size & ~1u);
  else std::memset(b->pixels, (int)v, size);
}

void QJL_BitmapTiledToLinear(const QJL_Bitmap *b, QJL_Bitmap *n) {
  u32 e = b->bytesPerTile / 8, c = b->width / 8, f = e * c, size = QJL_BitmapCalcPixelDataSize(b);
  for (u32 i = 0; i < size; i++)
    n->pixels[i] = b->pixels[(i % f) % e + e * ((i / f) % 8) + b->bytesPerTile * ((i % f) / e + c * ((i / f) / 8))];
}

QJL_Bitmap *QJL_BitmapMakeLinear(QJL_Bitmap *b, BOOL returnNew, HeapID heap) {
  QJL_Bitmap *n = QJL_BitmapCreate(b->width / 8, b->height / 8, b->bytesPerTile, heap);
  QJL_BitmapTiledToLinear(b, n);
  // The new bitmap belongs to the caller. Its bytes now run line by line, so the pixel functions
  // here, which expect tiles, no longer fit it.
  if (returnNew) return n;
  QJL_BitmapCopy(n, b);
  QJL_BitmapFree(n);
  return nullptr;
}

// Writes over the record's pixel pointer, so the record must not own pixels yet. A format other
// than 3 or 4 leaves bytesPerTile as it was; QJL_G2DIOLoadBitmap turns those away beforehand.
void QJL_BitmapConvFromCHAR(QJL_Bitmap *b, const G2dCharacterData *chars, HeapID heap) {
  b->width = (u16)(chars->W * 8);
  b->height = (u16)(chars->H * 8);
  b->pixels = (u8 *)QJL_HeapAlloc(heap, chars->szByte ? chars->szByte : 4, FALSE);
  b->kind = BITMAP_OWNED;
  if (chars->pixelFmt == 3) b->bytesPerTile = 32;
  else if (chars->pixelFmt == 4) b->bytesPerTile = 64;
  MI_CpuCopy32(chars->pRawData, b->pixels, chars->szByte & ~3u);
}

QJL_Bitmap *QJL_G2DIOLoadBitmap(ARCID arc, u32 fileIndex, BOOL compressed, HeapID heap) {
  QJL_Bitmap *b = (QJL_Bitmap *)QJL_HeapAlloc(heap, sizeof(QJL_Bitmap), FALSE);
  // Through the checked reader: the blocks, and the pixels inside the file;
  // then the pixels must fill the tiles the bitmap will claim, in 16 or 256
  // colours, or its drawing would run past them.
  G2dCharacterData *chars = nullptr;
  void *file = QJL_G2DIOReadBGVCGR(arc, fileIndex, compressed, &chars, (HeapID)(heap | HEAPID_TAIL));
  const u32 tileBytes = !chars ? 0 : chars->pixelFmt == 3 ? 32 : chars->pixelFmt == 4 ? 64 : 0;
  // The product is taken in 64 bits so that large tile counts can't wrap to a small size and pass.
  if (!file || !tileBytes || (u64)chars->W * chars->H * tileBytes > chars->szByte) {
    std::fprintf(stderr, "qzport: member %u of archive %u holds no character data that fill its tiles\n", fileIndex,
                 arc);
    OS_Terminate();
  }
  // Fills in the record, which was allocated without clearing. The pixels are copied out, so the
  // file can go right after.
  QJL_BitmapConvFromCHAR(b, chars, heap);
  QJL_HeapFree(file);
  return b;
}

} // namespace QZ_NS
