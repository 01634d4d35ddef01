// The four system fonts of the font archive, the shared glyph buffer the
// printers fetch into, the table that colours 2-bit glyph pixels, the width
// measures of menus, the text palettes, and the pre-coloured digits party
// and battle screens draw numbers with.
#pragma once
#include "base/qz_types.h"

#include "f/font_manager.h"

namespace QZ_NS {

struct String;
struct TextPrinter;
struct Window;

enum : u32 {
  FONT_SYSTEM = 0,
  FONT_MESSAGE = 1,
  FONT_SUBSCREEN = 2,
  FONT_UNOWN = 3,
  FONT_COUNT = 4,
  FONT_ARCHIVE = 14,
  FONT_MEMBER_SPECIAL_CHARS = 4,
  FONT_MEMBER_SCREEN_INDICATORS = 5,
  FONT_MEMBER_TEXT_PALETTE = 6,
  FONT_MEMBER_INDICATORS_PALETTE = 7,
};

enum : u8 {
  FONTATTR_MAX_LETTER_WIDTH = 0,
  FONTATTR_MAX_LETTER_HEIGHT = 1,
  FONTATTR_LETTER_SPACING = 2,
  FONTATTR_LINE_SPACING = 3,
  FONTATTR_UNUSED = 4,
  FONTATTR_FG_COLOR = 5,
  FONTATTR_BG_COLOR = 6,
  FONTATTR_SHADOW_COLOR = 7,
};

// The ROM's rows.
struct FontArchiveData {
  u16 member;
  u16 fixedWidth;
};
// One byte for each FONTATTR_ value in the same order, so an attribute's number is also its byte
// offset: FONTATTR_FG_COLOR is 5 and fgColor lies at offset 5. Change the enum and this struct
// together.
struct FontAttributes {
  u8 maxLetterWidth;
  u8 maxLetterHeight;
  u8 letterSpacing;
  u8 lineSpacing;
  u8 unused;
  u8 fgColor;
  u8 bgColor;
  u8 shadowColor;
};
static_assert(sizeof(FontAttributes) == 8);
struct NonNumericWidth {
  u16 offset;
  u16 width;
};

struct FontSpecialChars {
  void *graphics;
  u8 *charData;
  u32 charSize;
  u16 numberBuffer[16];
  u8 bgColor;
};

void Fonts_Init(void);
void Font_InitManager(u32 fontId, u32 heapId);
// Needs a heap because immediate access reads all the font's glyphs into memory at once; lazy
// access fetches them one at a time.
void Font_UseImmediateGlyphAccess(u32 fontId, u32 heapId);
void Font_UseLazyGlyphAccess(u32 fontId);
void Font_Free(u32 fontId);
TextGlyph *Font_TryLoadGlyph(u32 fontId, u16 code);
u32 Font_RenderText(u32 fontId, TextPrinter *printer);
u8 Font_GetAttribute(u8 fontId, u8 attribute);
u32 Font_CalcStringWidth(u32 fontId, const String *string, u32 letterSpacing);
// No length is passed, so the codes must carry their own terminator.
u32 Font_CalcCharArrayWidth(u32 fontId, const u16 *codes, u32 letterSpacing);
u32 Font_CalcMaxLineWidth(u32 fontId, const String *string, u32 letterSpacing);
u32 Font_CalcStringWidthWithCursorControl(u32 fontId, const String *string);
// A text 60 wide centred in a width of 100 starts at 20. The result is unsigned, so a text wider
// than `width` has no valid start to return.
u32 Font_CalcCenterAlignment(u32 fontId, const String *string, u32 letterSpacing, u32 width);
BOOL Font_AreAllCharsValid(u32 fontId, const String *string, String *scratch);
// The offset counts bytes: a 16-colour palette takes 32, so palette 13 starts at 416.
void Font_LoadTextPalette(u32 location, u32 offset, u32 heapId);
void Font_LoadScreenIndicatorsPalette(u32 location, u32 offset, u32 heapId);

// Must run before glyphs are decompressed in new colours, since Text_DecompressGlyph takes none
// itself. Four 2-bit pixels, one byte, become four 4-bit pixels, two bytes, so a 64-byte stored
// glyph fills the 128 bytes of TextGlyph's gfx.
void Text_GenerateFontHalfRowLookupTable(u32 fgColor, u32 bgColor, u32 shadowColor);
void Text_DecompressGlyph(const u8 *src, u8 *dest);

// The shadow colour comes before the background here, the reverse of
// Text_GenerateFontHalfRowLookupTable; swapped arguments still compile.
FontSpecialChars *FontSpecialChars_Init(u32 fgColor, u32 shadowColor, u32 bgColor, u32 heapId);
void FontSpecialChars_Free(FontSpecialChars *chars);
void FontSpecialChars_DrawPartyScreenLevelText(FontSpecialChars *chars, u32 symbol, Window *window, u32 x, u32 y);
void FontSpecialChars_DrawPartyScreenHPText(FontSpecialChars *chars, u32 value, u32 digits, u32 paddingMode,
                                            Window *window, u32 x, u32 y);
void FontSpecialChars_DrawPartyScreenText(FontSpecialChars *chars, u32 symbol, u32 value, u32 digits,
                                          u32 paddingMode, Window *window, u32 x, u32 y);
// Draws into bare tile memory instead of a window. No size is passed, so the caller must leave
// room for `digits` characters.
void FontSpecialChars_DrawBattleScreenText(FontSpecialChars *chars, u32 value, u32 digits, u32 paddingMode,
                                           u8 *tiles);

} // namespace QZ_NS
