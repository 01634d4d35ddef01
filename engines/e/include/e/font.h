// The bitmap fonts of archive 16: up to six loaded by reference count, each
// producing 4-bit glyphs from its 2-bit member held in memory or read per
// glyph, and the width measures.
#pragma once
#include "base/qz_types.h"
#include "e/string_util.h"

namespace QZ_NS {

struct VARC;

enum : u32 {
  FONT_ARCHIVE = 16,
  FONTS = 6,
  FONT_SUBSTITUTE_GLYPH = 427,
  FONT_PALETTE_0 = 7,
  FONT_PALETTE_1 = 8,
  FONT_LOAD_DIRECT = 0,
  FONT_LOAD_LAZY = 1,
};

struct Glyph {
  u8 pixels[128];  // four 8x8 tiles of 4-bit pixels: top-left, top-right, bottom-left, bottom-right
  u8 width;
  u8 height;
};

struct FontHeader {
  u32 glyphDataOffset;
  u32 widthTableOffset;
  u32 glyphCount;
  u8 maxWidth;
  u8 height;
  u8 cellWidth;
  u8 cellHeight;
};

struct FontData {
  u32 loadMode;
  u32 shape;
  u32 glyphSize;
  u8 *glyphData;
  u8 readBuffer[64];
  VARC *archive;
  u32 memberId;
  FontHeader header;
  u32 fixedWidth;
  u8 *widthTable;
  u32 memberStart;
  u32 memberSize;
  u32 valid;  // 0: the member failed its checks; every glyph is blank, width 0
};

void FontWork_Init(void);
void FontID_Alloc(u32 fontId, u32 heapId);
void FontID_Release(u32 fontId);
void FontID_SetAccessDirect(u32 fontId, u32 heapId);
void FontID_SetAccessLazy(u32 fontId);
Glyph *FontID_TryLoadGlyph(u32 fontId, u16 code);
u32 FontID_FlatArray_GetWidth(u32 fontId, const u16 *codes, u32 letterSpacing);
u32 FontID_FlatArray_GetWidthFirstLine(u32 fontId, const u16 *codes, u32 letterSpacing);
u32 FontID_GetGlyphWidth(u32 fontId, u16 code);
u32 FontID_String_GetWidth(u32 fontId, const String *text, u32 letterSpacing);
u32 FontID_String_GetWidthMultiline(u32 fontId, const String *text, u32 letterSpacing);
// (box width - text width) / 2 when the text is narrower than the box, else 0.
u32 FontID_String_GetCenterAlignmentX(u32 fontId, const String *text, u32 letterSpacing, u32 boxWidth);
// Unpacks a packed trainer name into `scratch` first.
BOOL FontID_String_AllCharsValid(u32 fontId, const String *text, String *scratch);
u8 GetFontAttribute(u32 fontId, u32 attribute);
// One 16-colour text palette (32 bytes) into a palette memory.
void LoadFontPal0(u32 location, u32 offset, u32 heapId);
void LoadFontPal1(u32 location, u32 offset, u32 heapId);
// Whether the font id holds a loaded font.
BOOL FontID_IsLoaded(u32 fontId);
void GenerateFontHalfRowLookupTable(u32 foreground, u32 background, u32 shadow);
void DecompressGlyphTile(const u8 *tile, u8 *dest);

FontData *FontData_New(u32 archiveId, u32 memberId, u32 loadMode, u32 fixedWidth, u32 heapId);
void FontData_Delete(FontData *font);
void FontData_ModeSwitch(FontData *font, u32 loadMode, u32 heapId);
void TryLoadGlyph(FontData *font, u16 code, Glyph *glyph);
u32 GetGlyphWidth(FontData *font, u16 code);
u32 GetStringWidth(FontData *font, const u16 *codes, u32 letterSpacing);
u32 GetStringWidthFirstLine(FontData *font, const u16 *codes, u32 letterSpacing);
u32 GetStringWidthMultiline(FontData *font, const u16 *codes, u32 letterSpacing);
BOOL StringAllCharsValid(FontData *font, const u16 *codes);

} // namespace QZ_NS
