// The system fonts over their managers, the glyph colour table, the width
// measures and the pre-coloured digits. Operations on a font id above 3 or
// on a font not loaded call the assertion hook and do nothing (measures
// answer 0, a glyph fetch a blank glyph).
#include "f/font.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "g2d/g2d_data.h"

#include "f/char_code.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/window.h"

namespace QZ_NS {

namespace {
// DIGIT_TILE counts bytes: 8 x 8 pixels at 4 bits each make 32. SYMBOL_HEIGHT counts pixels, and
// DIGIT_TILES bounds the search in DigitOf.
enum : u32 {
  NON_NUMERIC_SYMBOLS = 8,
  DIGIT_TILE = 32,
  DIGIT_TILES = 10,
  SYMBOL_HEIGHT = 8,
  TEXT_PALETTE_SIZE = 32,
};

// The one glyph here is shared by all fonts: Font_TryLoadGlyph hands out its address, so each
// fetch overwrites the one before. A null manager marks a font that is not loaded.
struct FontWork {
  TextGlyph glyph;
  FontManager *managers[FONT_COUNT];
};
} // namespace

// Indexed by font id; each row names the archive member to load and whether the font is measured
// at a fixed width.
QZ_MACHDATA static FontArchiveData sFontArchiveData[FONT_COUNT];
QZ_ASSET(QZ_GAME_CODE, "font_sFontArchiveData", sFontArchiveData, "u16,u16")
QZ_MACHDATA static FontAttributes sFontAttributes[FONT_COUNT];
QZ_ASSET(QZ_GAME_CODE, "font_sFontAttributes", sFontAttributes, "u8")
QZ_MACHDATA static NonNumericWidth sNonNumericWidths[NON_NUMERIC_SYMBOLS];
QZ_ASSET(QZ_GAME_CODE, "font_sNonNumericWidths", sNonNumericWidths, "u16,u16")

QZ_MACHBSS static FontWork sFontWorkStorage;
// Null until Fonts_Init runs; Manager and Font_InitManager test it before they touch a slot.
QZ_MACHBSS static FontWork *sFontWork;
// One entry for each possible stored byte, that is, four 2-bit pixels widened to four 4-bit ones.
// Text_DecompressGlyph reads it, so a glyph takes the colours of the last table made before its
// fetch.
QZ_MACHBSS static u16 sFontHalfRowLookupTable[256];
QZ_MACHBSS static u32 sFgColor, sBgColor, sShadowColor;

// The font's manager, or null after the assertion hook.
static FontManager *Manager(u32 fontId) {
  // The order matters: the id is checked before it indexes the array, and the work pointer before
  // it is followed.
  if (fontId >= FONT_COUNT || !sFontWork || !sFontWork->managers[fontId]) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return sFontWork->managers[fontId];
}

void Fonts_Init(void) {
  // The pointer has to be set before the loop, which writes through it. The slots are cleared
  // without deleting what they held, so loaded fonts must be freed before a second call.
  sFontWork = &sFontWorkStorage;
  for (u32 i = 0; i < FONT_COUNT; i++) sFontWork->managers[i] = nullptr;
  Text_SetFontAttributesPtr(sFontAttributes);
}

void Font_InitManager(u32 fontId, u32 heapId) {
  if (fontId >= FONT_COUNT || !sFontWork) {
    ErrorHandling_AssertFail();
    return;
  }
  const FontArchiveData &d = sFontArchiveData[fontId];
  // The slot is overwritten as it is, so a loaded font goes through Font_Free first. When
  // FontManager_New fails the slot becomes null, and later uses of the font end in the assertion
  // of Manager.
  sFontWork->managers[fontId] = FontManager_New(FONT_ARCHIVE, d.member, GLYPH_ACCESS_LAZY, d.fixedWidth, heapId);
}

void Font_UseImmediateGlyphAccess(u32 fontId, u32 heapId) {
  // The heap is needed here because this mode copies all the font's glyphs into memory.
  if (FontManager *m = Manager(fontId)) FontManager_SwitchGlyphAccessMode(m, GLYPH_ACCESS_IMMEDIATE, heapId);
}

void Font_UseLazyGlyphAccess(u32 fontId) {
  // The lazy loader ignores its heap argument, so 0 will do.
  if (FontManager *m = Manager(fontId)) FontManager_SwitchGlyphAccessMode(m, GLYPH_ACCESS_LAZY, 0);
}

void Font_Free(u32 fontId) {
  if (FontManager *m = Manager(fontId)) {
    FontManager_Delete(m);
    // Without this the slot would keep pointing at freed memory; null makes later calls stop in
    // Manager.
    sFontWork->managers[fontId] = nullptr;
  }
}

TextGlyph *Font_TryLoadGlyph(u32 fontId, u16 code) {
  // Taken from the storage itself and not through sFontWork, so callers get a usable pointer even
  // before Fonts_Init. They must use or copy the glyph before the next fetch.
  TextGlyph *glyph = &sFontWorkStorage.glyph;
  if (FontManager *m = Manager(fontId)) {
    FontManager_TryLoadGlyph(m, code, glyph);
  } else {
    std::memset(glyph, 0, sizeof(*glyph));
  }
  return glyph;
}

u32 Font_RenderText(u32 fontId, TextPrinter *printer) {
  TextPrinterSubstruct *sub = &printer->substruct;
  // Only the first call for a printer sets its font. While hasGlyphFont stays set, a different
  // fontId on a later call changes nothing.
  if (!sub->hasGlyphFont) {
    sub->glyphFont = fontId & 0xF;
    sub->hasGlyphFont = 1;
  }
  return RenderText(printer);
}

u8 Font_GetAttribute(u8 fontId, u8 attribute) {
  if (fontId >= FONT_COUNT) {
    ErrorHandling_AssertFail();
    return 0;
  }
  // The attributes are read as a byte array, so the order of the fields in FontAttributes must
  // match the attribute numbers. A number past the last attribute answers 0 without the assertion
  // that a bad font id raises.
  if (attribute > FONTATTR_SHADOW_COLOR) return 0;
  return ((const u8 *)&sFontAttributes[fontId])[attribute];
}

u32 Font_CalcStringWidth(u32 fontId, const String *string, u32 letterSpacing) {
  FontManager *m = Manager(fontId);
  return m ? FontManager_CalcStringWidth(m, String_GetData(string), letterSpacing) : 0;
}

u32 Font_CalcCharArrayWidth(u32 fontId, const u16 *codes, u32 letterSpacing) {
  FontManager *m = Manager(fontId);
  return m ? FontManager_CalcStringWidth(m, codes, letterSpacing) : 0;
}

u32 Font_CalcMaxLineWidth(u32 fontId, const String *string, u32 letterSpacing) {
  FontManager *m = Manager(fontId);
  return m ? FontManager_CalcMaxLineWidth(m, String_GetData(string), letterSpacing) : 0;
}

u32 Font_CalcStringWidthWithCursorControl(u32 fontId, const String *string) {
  FontManager *m = Manager(fontId);
  return m ? FontManager_CalcStringWidthWithCursorControl(m, String_GetData(string)) : 0;
}

u32 Font_CalcCenterAlignment(u32 fontId, const String *string, u32 letterSpacing, u32 width) {
  const u32 w = Font_CalcStringWidth(fontId, string, letterSpacing);
  // A text 61 wide in a width of 100 starts at 39 / 2 = 19. Text as wide as the space or wider
  // starts at 0, which also keeps the unsigned difference from wrapping.
  return w < width ? (width - w) / 2 : 0;
}

BOOL Font_AreAllCharsValid(u32 fontId, const String *string, String *scratch) {
  FontManager *m = Manager(fontId);
  if (!m) return FALSE;
  // The name is appended, so old text in scratch has to go first. The check then reads scratch and
  // not the string given, and the caller loses what scratch held.
  String_Clear(scratch);
  String_ConcatTrainerName(scratch, string);
  return FontManager_AreAllCharsValid(m, String_GetData(scratch));
}

void Font_LoadTextPalette(u32 location, u32 offset, u32 heapId) {
  Graphics_LoadPalette(FONT_ARCHIVE, FONT_MEMBER_TEXT_PALETTE, location, offset, TEXT_PALETTE_SIZE, heapId);
}

void Font_LoadScreenIndicatorsPalette(u32 location, u32 offset, u32 heapId) {
  Graphics_LoadPalette(FONT_ARCHIVE, FONT_MEMBER_INDICATORS_PALETTE, location, offset, TEXT_PALETTE_SIZE, heapId);
}

// ---------------------------------------------------------------- glyph colours

void Text_GenerateFontHalfRowLookupTable(u32 fgColor, u32 bgColor, u32 shadowColor) {
  // Indexed by the stored 2-bit pixel: 0 stays 0, 1 is the foreground, 2 the shadow and 3 the
  // background. Only the low four bits of a colour fit a pixel.
  const u32 c[4] = {0, fgColor & 0xF, shadowColor & 0xF, bgColor & 0xF};
  sFgColor = fgColor, sBgColor = bgColor, sShadowColor = shadowColor;
  // The top pair of bits lands in the lowest four bits. With foreground 1, shadow 2 and background
  // 15, byte 0x1B holds the pixels 0, 1, 2, 3 and becomes 0xF210.
  for (u32 b = 0; b < 256; b++)
    sFontHalfRowLookupTable[b] = (u16)(c[(b >> 6) & 3] | c[(b >> 4) & 3] << 4 | c[(b >> 2) & 3] << 8 | c[b & 3] << 12);
}

// Turns a 16-byte tile into a 32-byte one. The two bytes of a stored row are swapped: the second
// gives the first two output bytes, the first gives the last two.
void Text_DecompressGlyph(const u8 *src, u8 *dest) {
  for (u32 row = 0; row < 8; row++) {
    const u16 first = sFontHalfRowLookupTable[src[2 * row + 1]], last = sFontHalfRowLookupTable[src[2 * row]];
    dest[4 * row] = (u8)first, dest[4 * row + 1] = (u8)(first >> 8);
    dest[4 * row + 2] = (u8)last, dest[4 * row + 3] = (u8)(last >> 8);
  }
}

// ---------------------------------------------------------------- the digits

FontSpecialChars *FontSpecialChars_Init(u32 fgColor, u32 shadowColor, u32 bgColor, u32 heapId) {
  FontSpecialChars *chars = (FontSpecialChars *)Heap_Alloc(heapId, sizeof(FontSpecialChars));
  if (!chars) return nullptr;
  // Zeroed so that a failed load leaves null pixels and size 0, which CharsAt and
  // FontSpecialChars_Free both handle.
  std::memset(chars, 0, sizeof(*chars));
  G2dCharacterData *data = nullptr;
  chars->graphics = Graphics_GetCharData(FONT_ARCHIVE, FONT_MEMBER_SPECIAL_CHARS, TRUE, &data, heapId);
  chars->bgColor = (u8)bgColor;
  // Without graphics the object is still returned and must still be freed: symbols then draw
  // nothing and numbers come out as background.
  if (!chars->graphics || !data) return chars;
  chars->charData = (u8 *)data->pRawData;
  chars->charSize = data->szByte;
  // The index order differs from the glyph table's: here 0 is the background, 1 the foreground and
  // 2 the shadow.
  const u8 to[3] = {(u8)(bgColor & 0xF), (u8)(fgColor & 0xF), (u8)(shadowColor & 0xF)};
  for (u32 i = 0; i < chars->charSize; i++) {
    const u8 lo = chars->charData[i] & 0xF, hi = chars->charData[i] >> 4;
    // Each byte holds two pixels. With foreground 3, shadow 4 and background 15, 0x20 becomes
    // 0x4F. If either pixel is above 2, the whole byte stays as loaded.
    if (lo <= 2 && hi <= 2) chars->charData[i] = (u8)(to[lo] | to[hi] << 4);
  }
  return chars;
}

void FontSpecialChars_Free(FontSpecialChars *chars) {
  if (!chars) return;
  if (chars->graphics) Heap_Free(chars->graphics);
  Heap_Free(chars);
}

// Pixels at `offset` of the digits, when `bytes` of them are there.
static const u8 *CharsAt(const FontSpecialChars *chars, u32 offset, u32 bytes) {
  // Added in 64 bits, so a large offset can't wrap round and pass the test.
  if (!chars->charData || (u64)offset + bytes > chars->charSize) return nullptr;
  return chars->charData + offset;
}

void FontSpecialChars_DrawPartyScreenLevelText(FontSpecialChars *chars, u32 symbol, Window *window, u32 x, u32 y) {
  if (symbol >= NON_NUMERIC_SYMBOLS) return;
  const NonNumericWidth &s = sNonNumericWidths[symbol];
  // Rows are stored in whole tiles, so the width is rounded up to a multiple of 8: 13 gives 16. At
  // 4 bits a pixel, 16 x 8 pixels take 64 bytes, while the blit still copies only 13 columns.
  const u32 stride = (s.width + 7u) & ~7u;
  const u8 *src = CharsAt(chars, s.offset, stride * SYMBOL_HEIGHT / 2);
  if (!src || stride == 0) return;
  Window_BlitBitmapRect(window, src, 0, 0, (u16)stride, SYMBOL_HEIGHT, (u16)x, (u16)y, s.width, SYMBOL_HEIGHT);
}

// The digit a code stands for, or -1.
static int DigitOf(u16 code) {
  u16 one[2];
  for (u32 d = 0; d < DIGIT_TILES; d++) {
    // Each digit goes through the same conversion as the numbers drawn, so nothing here depends on
    // which codes the digits have.
    CharCode_FromInt(one, d, PADDING_ZEROES, 1);
    if (one[0] == code) return (int)d;
  }
  return -1;
}

void FontSpecialChars_DrawPartyScreenHPText(FontSpecialChars *chars, u32 value, u32 digits, u32 paddingMode,
                                            Window *window, u32 x, u32 y) {
  // The buffer belongs to chars and is rewritten by each number drawn, here and in
  // FontSpecialChars_DrawBattleScreenText.
  CharCode_FromInt(chars->numberBuffer, value, paddingMode, digits);
  for (u32 i = 0; i < 16 && chars->numberBuffer[i] != CHAR_EOS; i++) {
    const int d = DigitOf(chars->numberBuffer[i]);
    const u8 *tile = d < 0 ? nullptr : CharsAt(chars, (u32)d * DIGIT_TILE, DIGIT_TILE);
    if (tile) {
      Window_BlitBitmapRect(window, tile, 0, 0, 8, 8, (u16)(x + i * 8), (u16)y, 8, 8);
    } else {
      // Codes that are not digits, such as padding, are painted over with the background, so a
      // shorter number erases the longer one drawn before it.
      Window_FillRectWithColor(window, chars->bgColor, (u16)(x + i * 8), (u16)y, 8, 8);
    }
  }
}

void FontSpecialChars_DrawPartyScreenText(FontSpecialChars *chars, u32 symbol, u32 value, u32 digits,
                                          u32 paddingMode, Window *window, u32 x, u32 y) {
  FontSpecialChars_DrawPartyScreenLevelText(chars, symbol, window, x, y);
  // The number starts 16 pixels to the right of the symbol's left edge, whatever the symbol's own
  // width.
  FontSpecialChars_DrawPartyScreenHPText(chars, value, digits, paddingMode, window, x + 16, y);
}

void FontSpecialChars_DrawBattleScreenText(FontSpecialChars *chars, u32 value, u32 digits, u32 paddingMode,
                                           u8 *tiles) {
  CharCode_FromInt(chars->numberBuffer, value, paddingMode, digits);
  // Two pixels to a byte: background 15 gives 0xFF.
  const u8 blank = (u8)((chars->bgColor & 0xF) | (chars->bgColor & 0xF) << 4);
  for (u32 i = 0; i < 16 && chars->numberBuffer[i] != CHAR_EOS; i++) {
    const int d = DigitOf(chars->numberBuffer[i]);
    const u8 *tile = d < 0 ? nullptr : CharsAt(chars, (u32)d * DIGIT_TILE, DIGIT_TILE);
    if (tile) {
      // Tiles are written one after another, 32 bytes for each code, so three codes need 96 bytes
      // at `tiles` and the limit of 16 codes needs 512.
      std::memcpy(tiles + i * DIGIT_TILE, tile, DIGIT_TILE);
    } else {
      std::memset(tiles + i * DIGIT_TILE, blank, DIGIT_TILE);
    }
  }
}

} // namespace QZ_NS
