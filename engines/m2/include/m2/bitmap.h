// Palette-indexed pixels in 8 x 8 tile order: owned, borrowed or in VRAM.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/heap.h"

// Stores palette-indexed images as 8 x 8 tiles and copies, fills or converts them. The kind
// records whether the pixels belong to the bitmap, to someone else or to VRAM, and bytesPerTile
// gives the pixel depth that the area operations depend on.
struct G2dCharacterData;

namespace QZ_NS {

// COLOUR_KEY_NONE lies above 255, the largest pixel value, so no pixel can match it and none is
// left out of a copy.
enum : u16 { BITMAP_OWNED = 0, BITMAP_BORROWED = 1, BITMAP_VRAM = 2, COLOUR_KEY_NONE = 0xFFFF };

struct QJL_Bitmap {
  u8 *pixels;
  u16 width, height;  // pixels, multiples of 8
  u16 bytesPerTile;   // 32: 4 bits a pixel; 64: 8 bits
  u16 kind;
};

// Sizes come in as tiles but are kept in pixels: widthTiles 4 becomes width 32.
QJL_Bitmap *QJL_BitmapCreate(u32 widthTiles, u32 heightTiles, u32 bytesPerTile, HeapID heap);
QJL_Bitmap *QJL_BitmapWrap(void *pixels, u32 widthTiles, u32 heightTiles, u32 bytesPerTile, HeapID heap);
QJL_Bitmap *QJL_BitmapWrapVRAM(void *pixels, u32 widthTiles, u32 heightTiles, u32 bytesPerTile, HeapID heap);
void QJL_BitmapFree(QJL_Bitmap *bitmap);
u8 *QJL_BitmapGetPixelData(const QJL_Bitmap *bitmap);
u16 QJL_BitmapGetWidth(const QJL_Bitmap *bitmap);
u16 QJL_BitmapGetHeight(const QJL_Bitmap *bitmap);
u16 QJL_BitmapGetBytesPerTile(const QJL_Bitmap *bitmap);
// Tiles times bytes per tile: 32 x 16 pixels are 4 x 2 tiles, which at 32 bytes each make 256
// bytes.
u32 QJL_BitmapCalcPixelDataSize(const QJL_Bitmap *bitmap);
void QJL_BitmapCopy(const QJL_Bitmap *src, QJL_Bitmap *dst);
QJL_Bitmap *QJL_G2DIOLoadBitmap(ARCID arc, u32 fileIndex, BOOL compressed, HeapID heap);
void QJL_BitmapConvFromCHAR(QJL_Bitmap *bitmap, const G2dCharacterData *chars, HeapID heap);
void QJL_BitmapCopyArea(const QJL_Bitmap *src, QJL_Bitmap *dst, u16 srcX, u16 srcY, s16 dstX, s16 dstY, u16 width,
                        u16 height, u16 colourKey);
void QJL_BitmapCopyAreaRebased(const QJL_Bitmap *src, QJL_Bitmap *dst, u16 srcX, u16 srcY, s16 dstX, s16 dstY,
                               u16 width, u16 height, u16 colourKey, u16 paletteBase);
void QJL_BitmapFillArea(QJL_Bitmap *bitmap, s16 x, s16 y, u16 width, u16 height, u8 colour);
void QJL_BitmapFill(QJL_Bitmap *bitmap, u8 colour);
QJL_Bitmap *QJL_BitmapMakeLinear(QJL_Bitmap *bitmap, BOOL returnNew, HeapID heap);
// The same size and depth on both sides.
void QJL_BitmapTiledToLinear(const QJL_Bitmap *tiled, QJL_Bitmap *linear);

} // namespace QZ_NS
