// Bitmaps: palette-indexed pixels in the display's tiled character layout,
// owned, over the caller's memory or over video memory, with rectangle
// copies (colour key, clipping), fills and the conversion to plain rows.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"
#include "m1/arc.h"
#include "m1/heap.h"

namespace QZ_NS {

// Puts one descriptor in front of three origins of pixel memory, so copies, fills and size queries
// take the same pointer whichever constructor made it. The kind field keeps the origin, which
// decides who owns the pixels when the descriptor is freed.
enum : u16 { BITMAP_OWNED = 0, BITMAP_WRAPPED = 1, BITMAP_VRAM = 2, BITMAP_NO_KEY = 0xFFFF };

struct QJL_Bitmap {
  u8 *pixels;
  u16 width;   // pixels
  u16 height;  // pixels
  // An 8 x 8 tile takes 32 bytes at 16 colours and 64 at 256 colours.
  u16 bytesPerTile;
  u16 kind;
};

extern char bitmap_sFileName[32];

QJL_Bitmap *QJL_BitmapCreate(u32 width, u32 height, u32 bytesPerTile, HeapID heap);
QJL_Bitmap *QJL_BitmapWrap(void *pixels, u32 width, u32 height, u32 bytesPerTile, HeapID heap);
QJL_Bitmap *QJL_BitmapWrapVRAM(void *pixels, u32 width, u32 height, u32 bytesPerTile, HeapID heap);
void QJL_BitmapFree(QJL_Bitmap *bitmap);
u8 *QJL_BitmapGetPixelData(const QJL_Bitmap *bitmap);
u16 QJL_BitmapGetWidth(const QJL_Bitmap *bitmap);
u16 QJL_BitmapGetHeight(const QJL_Bitmap *bitmap);
u16 QJL_BitmapGetBytesPerTile(const QJL_Bitmap *bitmap);
// The size follows from whole tiles: 16 x 8 pixels are two tiles, so 64 bytes at 32 bytes a tile.
u32 QJL_BitmapCalcPixelDataSize(const QJL_Bitmap *bitmap);
void QJL_BitmapCopy(const QJL_Bitmap *source, QJL_Bitmap *destination);
QJL_Bitmap *QJL_G2DIOLoadBitmap(ARCID arc, u32 file, BOOL compressed, HeapID heap);
void QJL_BitmapConvFromCHAR(QJL_Bitmap *bitmap, const G2dCharacterData *chars, HeapID heap);

// The key is 16 bits wide so that BITMAP_NO_KEY lies outside the 8-bit colours and can't match a
// pixel. Destination positions are signed, so a rectangle may start left of or above the bitmap.
void QJL_BitmapCopyArea(const QJL_Bitmap *source, QJL_Bitmap *destination, u16 sourceX, u16 sourceY, s16 destX,
                        s16 destY, u16 width, u16 height, u16 key);
void QJL_BitmapCopyAreaRebased(const QJL_Bitmap *source, QJL_Bitmap *destination, u16 sourceX, u16 sourceY,
                               s16 destX, s16 destY, u16 width, u16 height, u16 key, u8 offset);
void QJL_BitmapFillArea(QJL_Bitmap *bitmap, s16 x, s16 y, u16 width, u16 height, u8 colour);
void QJL_BitmapFill(QJL_Bitmap *bitmap, u8 colour);
QJL_Bitmap *QJL_BitmapMakeLinear(QJL_Bitmap *bitmap, BOOL returnNew, HeapID heap);

} // namespace QZ_NS
