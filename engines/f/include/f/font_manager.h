// Font managers: one font member of an archive, its header and width table,
// glyphs handed out as 4-bit tiles with their width and height (stored at 2
// bits a pixel, read all at once or one at a time from the archive), and
// the string measures menus lay text out with.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct VARC;

enum : u32 {
  GLYPH_ACCESS_IMMEDIATE = 0,
  GLYPH_ACCESS_LAZY = 1,
  FONT_REPLACEMENT_GLYPH = 427,
};

// Four 4-bit tiles (top-left, top-right, bottom-left, bottom-right), then
// the glyph's width and height in pixels.
struct TextGlyph {
  u8 gfx[128];
  u8 width;
  u8 height;
};
static_assert(sizeof(TextGlyph) == 130);

// The member's 16-byte header.
struct FontHeader {
  u32 glyphOffset;
  u32 widthTableOffset;
  u32 numGlyphs;
  u8 maxWidth;
  u8 maxHeight;
  u8 glyphWidthTiles;
  u8 glyphHeightTiles;
};
static_assert(sizeof(FontHeader) == 16);

struct FontManager;
typedef void (*FontGlyphFunc)(FontManager *manager, u32 index, TextGlyph *glyph);
typedef u8 (*FontWidthFunc)(FontManager *manager, u32 index);

struct FontManager {
  u32 glyphAccessMode;
  FontGlyphFunc glyphFunc;
  u32 glyphShape;
  u32 glyphSize;
  u8 *glyphs;
  u8 glyphBuffer[64];
  VARC *fontArchive;
  u32 fontMember;
  FontHeader header;
  u32 isMonospace;
  FontWidthFunc widthFunc;
  u8 *glyphWidths;
};

// Null when the manager, its archive or a usable header can't be had (a
// member that can't be used says why on one line).
FontManager *FontManager_New(u32 archiveId, u32 memberIdx, u32 glyphAccessMode, BOOL fixedWidth, u32 heapId);
void FontManager_Delete(FontManager *manager);
void FontManager_SwitchGlyphAccessMode(FontManager *manager, u32 glyphAccessMode, u32 heapId);
void FontManager_TryLoadGlyph(FontManager *manager, u16 code, TextGlyph *glyph);
u32 FontManager_CalcStringWidth(FontManager *manager, const u16 *codes, u32 letterSpacing);
BOOL FontManager_AreAllCharsValid(FontManager *manager, const u16 *codes);
u32 FontManager_CalcMaxLineWidth(FontManager *manager, const u16 *codes, u32 letterSpacing);
u32 FontManager_CalcStringWidthWithCursorControl(FontManager *manager, const u16 *codes);

} // namespace QZ_NS
