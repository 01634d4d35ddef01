// Text in 3D textures: the string is rendered into a character-tiled 4-bit
// bitmap of the texture's size, put into row order and loaded over the named
// texture. Sizes come from the ROM's table, so one it cannot hold is skipped.
#include "m1/g3d_text_draw.h"

#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_res.h"
#include "gx/gx_tex.h"
#include "host/asset.h"
#include "m1/bitmap.h"
#include "m1/font.h"
#include "m1/g3d_sys.h"
#include "os/os_init.h"

namespace QZ_NS {

// Replaces the picture of one named texture, and optionally its palette, in texture memory that a
// loaded resource already occupies. G3DTextDraw_CreateResource looks both names up in the resource
// and gathers bases, offsets and size indices into a placement. G3DTextDraw_StringToTexture and
// G3DTextDraw_ConvertPalette then work from that placement alone, so a caller that kept it through
// out can draw again without another lookup. The size table turns the hardware's size codes into
// pixels.
QZ_MACHDATA G3DTextDrawTexDim g3d_text_draw_TEX_DIM_LUT[G3D_TEXT_DRAW_TEX_DIMS];
QZ_ASSET(QZ_GAME_CODE, "g3d_text_draw_TEX_DIM_LUT", g3d_text_draw_TEX_DIM_LUT, "u16*2,u32*2")

namespace {

constexpr ARCID kTextFont = 23;
constexpr u32 kCharBytes = 32, kCharRowBytes = 4, kPaletteBytes = 32, kLargestSide = 1024;

u16 Le16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

// Dictionary names are 16 bytes, zero padded; longer names are cut.
const u8 *Lookup(const G3dNameDict *dict, const char *name) {
  G3dResName key{};
  for (u32 i = 0; name && i < sizeof(key.name) && name[i]; i++) key.name[i] = name[i];
  return (const u8 *)QVS_G3dGetResDataByName(dict, &key);
}

u16 IndexOfCode(u32 code, bool s) {
  for (u16 i = 0; i < G3D_TEXT_DRAW_TEX_DIMS; i++) {
    const G3DTextDrawTexDim &d = g3d_text_draw_TEX_DIM_LUT[i];
    if ((s ? d.sCode : d.tCode) == code) return i;
  }
  return G3D_TEXT_DRAW_NO_DIM;
}

// 0 when the entry is no side a texture can have.
u32 Side(u16 index) {
  if (index >= G3D_TEXT_DRAW_TEX_DIMS) return 0;
  const u32 px = g3d_text_draw_TEX_DIM_LUT[index].pixels;
  // The bitmaps are built from 8-pixel characters, so a side must be a multiple of 8; the cap
  // bounds what a bad table entry could allocate.
  return px && px <= kLargestSide && px % 8 == 0 ? px : 0;
}

} // namespace

u32 G3DTextDraw_GetTexDimCount(void) { return G3D_TEXT_DRAW_TEX_DIMS; }

BOOL G3DTextDraw_CreateResource(QJL_G3DRes *resource, const char *textureName, const void *palette,
                                const char *paletteName, const QJL_StrBuf *string, s32 x, s32 y, u16 colour,
                                HeapID heap, G3DTextDrawPlacement *out) {
  const G3dTextureBlock *tex = resource ? QJL_G3DResGetTexData(resource) : nullptr;
  if (!tex) return FALSE;
  G3DTextDrawPlacement place = {G3D_TEXT_DRAW_NO_DIM, G3D_TEXT_DRAW_NO_DIM, tex->texKey & 0xFFFF,
                                tex->plttKey & 0xFFFF, 0, 0};

  const u8 *image = Lookup(&tex->dict, textureName);
  if (!image) return FALSE;
  // Low half: offset in 8-byte units; bits 20 to 22: width code; bits 23 to 25: height code. For
  // example 0x01B00040 gives offset 0x40 * 8 = 512 and code 3 for both sides.
  const u32 param = Le16(image) | (u32)Le16(image + 2) << 16;
  place.texOffset = (param & 0xFFFF) * 8;
  place.widthIndex = IndexOfCode((param >> 20) & 7, true);
  place.heightIndex = IndexOfCode((param >> 23) & 7, false);

  if (!tex->ofsPlttDict) return FALSE;
  const u8 *pltt = Lookup((const G3dNameDict *)((const u8 *)tex + tex->ofsPlttDict), paletteName);
  // This is the last refusal, and nothing has been loaded yet: a FALSE result leaves texture
  // memory and out as they were.
  if (!pltt || Le16(pltt + 2) == 1) return FALSE;
  place.plttOffset = Le16(pltt) * 8u;

  G3DTextDraw_StringToTexture(&place, string, x, y, colour, heap);
  if (palette) G3DTextDraw_ConvertPalette(&place, palette);
  if (out) *out = place;
  return TRUE;
}

// The font lives only while one string is drawn.
void G3DTextDraw_StringToTexture(const G3DTextDrawPlacement *placement, const QJL_StrBuf *string, s32 x, s32 y,
                                 u16 colour, HeapID heap) {
  const u32 w = Side(placement->widthIndex), h = Side(placement->heightIndex);
  if (!w || !h) return;
  QJL_Font *font = QJL_FontCreate(kTextFont, 0, FONT_CACHED, FALSE, heap);
  // Both bitmaps hold w * h / 2 bytes: 64 by 32 pixels is 8 * 4 characters of 32 bytes, 1024 in
  // all.
  QJL_Bitmap *tiled = QJL_BitmapCreate(w / 8, h / 8, kCharBytes, heap);
  QJL_Bitmap *linear = QJL_BitmapCreate(w / 8, h / 8, kCharBytes, heap);
  G3DTextDraw_PrepareBitmap(tiled);
  G3DTextDraw_RenderBitmap(string, x, y, colour, tiled, font);
  G3DTextDraw_BitmapTiledToLinear(tiled, linear);
  // The load may read main memory behind the CPU cache, so the pixels just written have to be
  // flushed out first.
  DC_FlushRange(linear->pixels, w * h / 2);
  GX_BeginLoadTex();
  GX_LoadTex(linear->pixels, placement->texBase * 8 + placement->texOffset, w * h / 2);
  GX_EndLoadTex();
  QJL_BitmapFree(linear);
  QJL_BitmapFree(tiled);
  QJL_FontFree(font);
}

// The colours are copied unchanged; palette must point to at least 32 bytes, which is 16 colours.
void G3DTextDraw_ConvertPalette(const G3DTextDrawPlacement *placement, const void *palette) {
  GX_BeginLoadTexPltt();
  DC_FlushRange(palette, kPaletteBytes);
  GX_LoadTexPltt(palette, placement->plttBase * 8 + placement->plttOffset, kPaletteBytes);
  GX_EndLoadTexPltt();
}

void G3DTextDraw_RenderBitmap(const QJL_StrBuf *string, s32 x, s32 y, u16 colour, QJL_Bitmap *bitmap, QJL_Font *font) {
  // Without a string the bitmap stays cleared, and the caller still loads it, which blanks the
  // texture.
  if (string && font) QJL_TextRendererDrawToBitmapEx(bitmap, x, y, string, font, colour);
}

void G3DTextDraw_BitmapTiledToLinear(const QJL_Bitmap *tiled, QJL_Bitmap *linear) {
  const u32 across = tiled->width / 8, rowBytes = kCharRowBytes * across;
  const u32 size = rowBytes * tiled->height;
  for (u32 i = 0; i < size; i++) {
    const u32 y = i / rowBytes, c = (i % rowBytes) / kCharRowBytes;
    const u32 ch = (y / 8) * across + c;
    // With two characters across, a row is 8 bytes. Byte 13 is then row 1, character 1, byte 1
    // within it, and comes from 1 * 32 + 1 * 4 + 1 = 37.
    linear->pixels[i] = tiled->pixels[ch * kCharBytes + (y % 8) * kCharRowBytes + (i % rowBytes) % kCharRowBytes];
  }
}

void G3DTextDraw_PrepareBitmap(QJL_Bitmap *bitmap) {
  std::memset(bitmap->pixels, 0, QJL_BitmapCalcPixelDataSize(bitmap));
}

} // namespace QZ_NS
