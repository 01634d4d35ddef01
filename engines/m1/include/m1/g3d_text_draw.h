// Text rendered with the game's font over a named 4-bit texture of a loaded
// 3D resource, optionally with a 16-colour palette over a named palette.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 { G3D_TEXT_DRAW_TEX_DIMS = 7, G3D_TEXT_DRAW_NO_DIM = 6 };

struct QJL_G3DRes;
struct QJL_StrBuf;
struct QJL_Font;
struct QJL_Bitmap;

// One texture size: its pixels and the two size codes that name it.
struct G3DTextDrawTexDim {
  u16 pixels;
  u16 pad;
  u32 sCode;
  u32 tCode;
};
extern G3DTextDrawTexDim g3d_text_draw_TEX_DIM_LUT[G3D_TEXT_DRAW_TEX_DIMS];

// Where the text went; memory addresses are base * 8 + offset.
struct G3DTextDrawPlacement {
  u16 widthIndex;
  u16 heightIndex;
  u32 texBase;
  u32 plttBase;
  u32 texOffset;
  u32 plttOffset;
};

u32 G3DTextDraw_GetTexDimCount(void);
BOOL G3DTextDraw_CreateResource(QJL_G3DRes *resource, const char *textureName, const void *palette,
                                const char *paletteName, const QJL_StrBuf *string, s32 x, s32 y, u16 colour,
                                HeapID heap, G3DTextDrawPlacement *out);
void G3DTextDraw_StringToTexture(const G3DTextDrawPlacement *placement, const QJL_StrBuf *string, s32 x, s32 y,
                                 u16 colour, HeapID heap);
void G3DTextDraw_ConvertPalette(const G3DTextDrawPlacement *placement, const void *palette);
void G3DTextDraw_RenderBitmap(const QJL_StrBuf *string, s32 x, s32 y, u16 colour, QJL_Bitmap *bitmap, QJL_Font *font);
void G3DTextDraw_BitmapTiledToLinear(const QJL_Bitmap *tiled, QJL_Bitmap *linear);
void G3DTextDraw_PrepareBitmap(QJL_Bitmap *bitmap);

} // namespace QZ_NS
