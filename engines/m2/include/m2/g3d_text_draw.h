// A line of text drawn with the game's font into a named texture of a
// loaded 3D resource (name plates, captions), optionally with a palette.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct QJL_Bitmap;
struct QJL_Font;
struct QJL_G3DRes;
struct QJL_StrBuf;

enum : u32 { G3D_TEXT_DRAW_DIM_COUNT = 7, G3D_TEXT_DRAW_DEFAULT_DIM = 6 };

// Pixel size and the two size codes of the texture format.
struct G3DTextDrawTexDim {
  s32 size;
  s32 widthCode;
  s32 heightCode;
};
extern G3DTextDrawTexDim TEX_DIM_LUT[G3D_TEXT_DRAW_DIM_COUNT];

struct G3DTextDrawPlacement {
  u16 widthIdx;
  u16 heightIdx;
  u32 texBase;   // 8-byte units
  u32 plttBase;  // 8-byte units
  u32 texOffset;
  u32 plttOffset;
  QJL_Font *font;  // only while drawing
};

u32 G3DTextDraw_GetTexDimCount(void);
BOOL G3DTextDraw_CreateResource(QJL_G3DRes *resource, const char *textureName, const void *palette,
                                const char *paletteName, const QJL_StrBuf *text, s32 x, s32 y, u16 colour,
                                HeapID heap, G3DTextDrawPlacement *out);
void G3DTextDraw_StringToTexture(G3DTextDrawPlacement *placement, const QJL_StrBuf *text, s32 x, s32 y, u16 colour,
                                 HeapID heap);
void G3DTextDraw_RenderBitmap(const QJL_StrBuf *text, s32 x, s32 y, u16 colour, QJL_Bitmap *bitmap, QJL_Font *font);
void G3DTextDraw_PrepareBitmap(QJL_Bitmap *bitmap);
void G3DTextDraw_BitmapTiledToLinear(const QJL_Bitmap *tiled, QJL_Bitmap *linear);
void G3DTextDraw_ConvertPalette(const G3DTextDrawPlacement *placement, const void *palette);

} // namespace QZ_NS
