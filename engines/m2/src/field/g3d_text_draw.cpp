// Text in 3D textures: the line is rendered into a character-tiled 4-bit
// bitmap, reordered into the texture's row-major layout and loaded over the
// named texture. Names from other players reach these plates, so what does
// not fit is cut at the texture's edge.
#include "m2/g3d_text_draw.h"

#include <cstring>

#include "g3d/g3d_res.h"
#include "gx/gx_tex.h"
#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/bitmap.h"
#include "m2/font.h"
#include "m2/g3d_object.h"
#include "m2/text_rnd.h"

namespace QZ_NS {

QZ_MACHDATA G3DTextDrawTexDim TEX_DIM_LUT[G3D_TEXT_DRAW_DIM_COUNT];
QZ_ASSET(QZ_GAME_CODE, "g3d_text_draw_TEX_DIM_LUT", TEX_DIM_LUT, "s32*3")

namespace {

enum : u32 {
  FONT_ARC = 23,
  BYTES_PER_CHAR = 32,
  PALETTE_BYTES = 32,
  MAX_TEX_SIZE = 1024,
  PLTT_ENTRY_UNUSABLE = 1,
};

u32 Rd16(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8; }
u32 Rd32(const u8 *p) { return Rd16(p) | Rd16(p + 2) << 16; }

// The result starts zeroed and the copy stops at the field's end, so a longer name is cut and a
// null one gives an all-zero name.
G3dResName NameOf(const char *s) {
  G3dResName n{};
  for (u32 i = 0; s && i < sizeof(n.name) && s[i]; i++) n.name[i] = s[i];
  return n;
}

// Turns a 3-bit size code from the texture entry into a row of the size table, by width or by
// height. A code no row has falls back to the default row.
u16 RowFor(u32 code, bool width) {
  for (u16 i = 0; i < G3D_TEXT_DRAW_DIM_COUNT; i++)
    if ((u32)(width ? TEX_DIM_LUT[i].widthCode : TEX_DIM_LUT[i].heightCode) == code) return i;
  return G3D_TEXT_DRAW_DEFAULT_DIM;
}

// 0 for a size no texture has.
u32 PixelsOf(u16 row) {
  // A usable size is a multiple of 8 from 8 to 1024, because the bitmaps are built from 8-pixel
  // characters. A table size of 12 gives 0, and so does a row past the end.
  const s32 s = row < G3D_TEXT_DRAW_DIM_COUNT ? TEX_DIM_LUT[row].size : 0;
  return s >= 8 && (u32)s <= MAX_TEX_SIZE && !(s & 7) ? (u32)s : 0;
}

} // namespace

u32 G3DTextDraw_GetTexDimCount(void) { return G3D_TEXT_DRAW_DIM_COUNT; }

BOOL G3DTextDraw_CreateResource(QJL_G3DRes *resource, const char *textureName, const void *palette,
                                const char *paletteName, const QJL_StrBuf *text, s32 x, s32 y, u16 colour,
                                HeapID heap, G3DTextDrawPlacement *out) {
  G3dTextureBlock *tex = resource ? QJL_G3DResGetTexData(resource) : nullptr;
  if (!tex) return FALSE;
  G3DTextDrawPlacement p{};
  p.widthIdx = p.heightIdx = G3D_TEXT_DRAW_DEFAULT_DIM;
  // The keys' low halves count in units of 8 bytes. They are kept unscaled here and multiplied
  // where the data is loaded.
  p.texBase = tex->texKey & 0xFFFF;
  p.plttBase = tex->plttKey & 0xFFFF;

  const G3dResName texName = NameOf(textureName);
  const u8 *texEntry = (const u8 *)QVS_G3dGetResDataByName(&tex->dict, &texName);
  if (!texEntry) return FALSE;
  const u32 param = Rd32(texEntry);
  // The low 16 bits are an offset in 8-byte units, and bits 20 to 22 and 23 to 25 hold the width
  // and height codes. A low half of 0x0100 means byte 0x800.
  p.texOffset = (param & 0xFFFF) * 8;
  p.widthIdx = RowFor((param >> 20) & 7, true);
  p.heightIdx = RowFor((param >> 23) & 7, false);

  if (!tex->ofsPlttDict) return FALSE;
  const G3dResName plttName = NameOf(paletteName);
  const u8 *plttEntry =
      (const u8 *)QVS_G3dGetResDataByName((const G3dNameDict *)((const u8 *)tex + tex->ofsPlttDict), &plttName);
  if (!plttEntry || Rd16(plttEntry + 2) == PLTT_ENTRY_UNUSABLE) return FALSE;
  p.plttOffset = Rd16(plttEntry) * 8;

  // The font lives just for the drawing. Its pointer is cleared before the placement is copied
  // out, so the caller gets no freed font.
  p.font = QJL_FontCreate(FONT_ARC, 0, FONT_CACHED, FALSE, heap);
  G3DTextDraw_StringToTexture(&p, text, x, y, colour, heap);
  if (palette) G3DTextDraw_ConvertPalette(&p, palette);
  QJL_FontFree(p.font);
  p.font = nullptr;
  if (out) *out = p;
  return TRUE;
}

void G3DTextDraw_StringToTexture(G3DTextDrawPlacement *p, const QJL_StrBuf *text, s32 x, s32 y, u16 colour,
                                 HeapID heap) {
  const u32 w = PixelsOf(p->widthIdx), h = PixelsOf(p->heightIdx);
  // With no usable size this returns before anything is allocated, and the texture keeps its
  // contents.
  if (!w || !h) return;
  QJL_Bitmap *linear = QJL_BitmapCreate(w / 8, h / 8, BYTES_PER_CHAR, heap);
  QJL_Bitmap *tiled = QJL_BitmapCreate(w / 8, h / 8, BYTES_PER_CHAR, heap);
  G3DTextDraw_PrepareBitmap(tiled);
  G3DTextDraw_RenderBitmap(text, x, y, colour, tiled, p->font);
  G3DTextDraw_BitmapTiledToLinear(tiled, linear);
  GX_BeginLoadTex();
  // A 64 by 32 texture is 8 * 4 characters of 32 bytes, or 1024 bytes, which is half a byte per
  // pixel.
  GX_LoadTex(QJL_BitmapGetPixelData(linear), p->texOffset + p->texBase * 8, (w / 8) * (h / 8) * BYTES_PER_CHAR);
  GX_EndLoadTex();
  QJL_BitmapFree(tiled);
  QJL_BitmapFree(linear);
}

void G3DTextDraw_RenderBitmap(const QJL_StrBuf *text, s32 x, s32 y, u16 colour, QJL_Bitmap *bitmap, QJL_Font *font) {
  if (text && font) QJL_TextRendererDrawToBitmapEx(bitmap, x, y, text, font, colour);
}

void G3DTextDraw_PrepareBitmap(QJL_Bitmap *bitmap) {
  // Pixels the text does not cover stay at colour index 0.
  std::memset(QJL_BitmapGetPixelData(bitmap), 0, QJL_BitmapCalcPixelDataSize(bitmap));
}

void G3DTextDraw_BitmapTiledToLinear(const QJL_Bitmap *tiled, QJL_Bitmap *linear) {
  QJL_BitmapTiledToLinear(tiled, linear);
}

void G3DTextDraw_ConvertPalette(const G3DTextDrawPlacement *p, const void *palette) {
  GX_BeginLoadTexPltt();
  // 32 bytes are sixteen 2-byte colours, as many as a 4-bit pixel can select.
  GX_LoadTexPltt(palette, p->plttOffset + p->plttBase * 8, PALETTE_BYTES);
  GX_EndLoadTexPltt();
}

} // namespace QZ_NS
