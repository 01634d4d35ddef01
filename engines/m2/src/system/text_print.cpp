// The system font's text printer: 8 x 8 one-bit glyphs drawn into a bitmap.
#include "m2/text_print.h"

#include <cstdio>
#include <cstring>

#include "fs/fs_file.h"
#include "host/asset.h"
#include "os/os_reset.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// Draws strings by turning ASCII and Shift-JIS text into 16-bit codes and then walking the codes,
// either moving the pen or copying a glyph into the target bitmap. Each one-bit glyph is first
// expanded to four bits a pixel in a shared work area, which the next glyph overwrites. The font,
// its two colour patterns and the work area are static and shared by all callers, so
// QJL_TextPrintInit has to run before anything is drawn.
struct SpecialChar {
  u8 ch;
  u16 code;
};

QZ_MACHDATA static u8 sDefaultFont[SYSFONT_DATA_SIZE];
QZ_MACHDATA static SpecialChar sSpecialChars[16];
QZ_ASSET(QZ_GAME_CODE, "text_print_sDefaultFont", sDefaultFont, "u8")
QZ_ASSET(QZ_GAME_CODE, "text_print_sSpecialChars", sSpecialChars, "u8,u16")

QZ_MACHBSS static QJL_SystemFont *sSystemFont;
QZ_MACHBSS static QJL_TextPrintWork *sTextPrint;

// Byte positions in the font data: the first two hold 32-bit offsets from the start of the data,
// to the glyph rows and the width bytes, and the last is a one-byte height.
enum : u32 { GLYPHS_AT = 0, WIDTHS_AT = 4, HEIGHT_AT = 13 };

// Builds the value byte by byte, lowest first, so the data needs no alignment: 10 02 00 00 (hex)
// gives 0x210.
static u32 Get32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

// Repeats a 4-bit index in all eight pixels of a row, 5 becoming 0x55555555, so that glyph
// expansion can mask out the pixel it needs.
void QJL_SystemFontSetColorIndices(u32 letter, u32 background) {
  sSystemFont->letterPattern = (letter & 0xF) * 0x11111111u;
  sSystemFont->backgroundPattern = (background & 0xF) * 0x11111111u;
}

// The first call decides the font: later ones return at once, even with another path. A null path
// picks the built-in font.
void QJL_SystemFontInit(const char *path) {
  if (sSystemFont) return;
  sSystemFont = (QJL_SystemFont *)QJL_HeapAlloc(0, sizeof(QJL_SystemFont), TRUE);
  if (!path) {
    sSystemFont->data = sDefaultFont;
    sSystemFont->size = SYSFONT_DATA_SIZE;
    sSystemFont->builtIn = 1;
    QJL_SystemFontSetColorIndices(1, 15);
    return;
  }
  FS_File f;
  FS_InitFile(&f);
  if (!FS_OpenFile(&f, path)) {
    std::fprintf(stderr, "qzport: the system font file %s can't be opened\n", path);
    std::fflush(stderr);
    OS_Terminate();
  }
  u32 n = FS_GetLength(&f);
  // An empty file still gets a small block, but the size stays 0, and that is what the readers
  // check.
  u8 *data = (u8 *)QJL_HeapAlloc(0, n ? n : 4, TRUE);
  FS_ReadFile(&f, data, (s32)n);
  FS_CloseFile(&f);
  sSystemFont->data = data;
  sSystemFont->size = n;
  sSystemFont->builtIn = 0;
}

void QJL_TextPrintInit(const char *path) {
  if (sTextPrint) return;
  QJL_SystemFontInit(path);
  sTextPrint = (QJL_TextPrintWork *)QJL_HeapAlloc(0, sizeof(QJL_TextPrintWork), TRUE);
}

u32 QJL_SystemFontGetHeight(void) { return sSystemFont->size > HEIGHT_AT ? sSystemFont->data[HEIGHT_AT] : 0; }
u32 QJL_SystemFontGetTabSize(void) { return SYSFONT_TAB; }

// A glyph or width past the font's data draws as an empty glyph.
void QJL_SystemFontGetGlyph(u32 glyph, QJL_TextPrintWork *out) {
  const QJL_SystemFont *f = sSystemFont;
  // The sum is made in 64 bits, because a large offset from the file plus the glyph's distance
  // could wrap in 32 bits and seem to lie inside the data.
  u64 rows = f->size >= 8 ? (u64)Get32(f->data + GLYPHS_AT) + 8ull * glyph : ~0ull;
  u64 width = f->size >= 8 ? (u64)Get32(f->data + WIDTHS_AT) + glyph : ~0ull;
  out->width = width < f->size ? f->data[width] : 0;
  for (u32 r = 0; r < 8; r++) {
    u32 bits = rows + 8 <= f->size ? f->data[rows + r] : 0;
    u32 row = 0;
    for (u32 px = 0; px < 8; px++) {
      // The leftmost pixel is the top bit of the byte but the lowest four bits of the row: 0x80
      // with letter 1 and background 15 gives 0xFFFFFFF1.
      u32 pattern = bits & (0x80u >> px) ? f->letterPattern : f->backgroundPattern;
      row |= pattern & (0xFu << (4 * px));
    }
    std::memcpy(out->glyph + 4 * r, &row, 4);
  }
}

// The ranges are tried before the table of single characters: 'C' gives 192 + 2 = 194 and '%'
// gives 244 + 4 = 248. What neither knows becomes PRINT_UNKNOWN.
u16 QJL_TextPrintASCIIToIndex(u8 ch) {
  if (ch >= 'a' && ch <= 'z') return (u16)(218 + ch - 'a');
  if (ch >= 'A' && ch <= 'Z') return (u16)(192 + ch - 'A');
  if (ch >= '0' && ch <= '9') return (u16)(182 + ch - '0');
  if (ch >= 0x21 && ch <= 0x2F) return (u16)(244 + ch - 0x21);
  for (const SpecialChar &s : sSpecialChars)
    if (s.ch == ch) return s.code;
  return PRINT_UNKNOWN;
}

// Full-width letters share the codes of the ASCII ones, 0x8261 giving 193 just as 'B' does, while
// full-width digits have their own codes from 172.
u16 QJL_TextPrintSJISToIndex(u16 ch) {
  struct Range {
    u16 first, last, code;
  };
  static constexpr Range kRanges[] = {{0x829F, 0x82F1, 4},   {0x8340, 0x8393, 87},  {0x8281, 0x829A, 218},
                                      {0x8260, 0x8279, 192}, {0x824F, 0x8258, 172}, {0x8140, 0x8140, PRINT_TAB},
                                      {0x815B, 0x815B, 81},  {0x8189, 0x8189, 204}, {0x818A, 0x818A, 197}};
  for (const Range &r : kRanges)
    if (ch >= r.first && ch <= r.last) return (u16)(r.code + ch - r.first);
  return PRINT_UNKNOWN;
}

// `max` counts the end mark too: with 4, at most three codes are written before PRINT_END. With 0
// nothing is written, not even the mark.
void QJL_TextPrintStringToIndices(const char *text, u16 *codes, u32 max) {
  if (max == 0) return;
  const u8 *p = (const u8 *)text;
  u32 n = 0;
  while (*p && n + 1 < max) {
    u16 code;
    // Bytes 0xA0 to 0xDF are not lead bytes and are looked up as single characters.
    if ((*p >= 0x81 && *p <= 0x9F) || *p >= 0xE0) {
      if (!p[1]) break;  // a lead byte without its second byte
      code = QJL_TextPrintSJISToIndex((u16)(p[0] << 8 | p[1]));
      p += 2;
    } else {
      code = QJL_TextPrintASCIIToIndex(*p++);
    }
    // A character that maps to PRINT_NONE is consumed without taking up a place in the output.
    if (code != PRINT_NONE) codes[n++] = code;
  }
  codes[n] = PRINT_END;
}

void QJL_TextPrintDrawIndices(const u16 *codes, QJL_TextPrintParam *param) {
  u32 x = param->x, y = param->y;
  // The low four bits are the letter and the high four the background, so 0xF1 draws 1 on 15.
  QJL_SystemFontSetColorIndices(param->colours & 0xF, param->colours >> 4);
  u32 height = QJL_SystemFontGetHeight();
  // The bitmap only wraps the shared work area, so it shows whichever glyph was expanded last and
  // needs setting up just once.
  QJL_Bitmap glyph = {sTextPrint->glyph, 8, 8, 32, BITMAP_BORROWED};
  for (const u16 *c = codes; *c != PRINT_END; c++) {
    if (*c == PRINT_LINE_BREAK) {
      x = param->x;
      y += height + param->lineGap;
    } else if (*c == PRINT_TAB) {
      x += SYSFONT_TAB;
    } else if (*c == PRINT_HALF_TAB) {
      x += 3;
    } else if (*c >= PRINT_FIRST_GLYPH) {
      QJL_SystemFontGetGlyph(*c - PRINT_FIRST_GLYPH, sTextPrint);
      QJL_BitmapCopyArea(&glyph, param->target, 0, 0, (s16)x, (s16)y, sTextPrint->width, (u16)height, 0);
      x += sTextPrint->width + param->letterGap;
    }
  }
  sTextPrint->x = (u16)x;
  sTextPrint->y = (u16)y;
  // The pen goes back to the caller, so a second call continues where this one ended. Its line
  // breaks then return to that x, not to the first call's.
  param->x = (u16)x;
  param->y = (u16)y;
}

// Text that needs more than PRINT_MAX_CODES - 1 codes is cut off at that length.
void QJL_TextPrintDrawString(const char *text, QJL_TextPrintParam *param) {
  u16 *codes = (u16 *)QJL_HeapAlloc(0, PRINT_MAX_CODES * 2, FALSE);
  QJL_TextPrintStringToIndices(text, codes, PRINT_MAX_CODES);
  QJL_TextPrintDrawIndices(codes, param);
  QJL_HeapFree(codes);
}

} // namespace QZ_NS
