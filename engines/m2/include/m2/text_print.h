// The 8 x 8 system font's text printer for ASCII and Shift-JIS strings,
// and the debug print surface over it.
#pragma once
#include "base/qz_types.h"
#include "m2/bitmap.h"

namespace QZ_NS {

enum : u32 {
  SYSFONT_DATA_SIZE = 2608,
  SYSFONT_TAB = 7,
  PRINT_LINE_BREAK = 1,
  PRINT_TAB = 2,
  PRINT_HALF_TAB = 3,
  PRINT_FIRST_GLYPH = 4,
  PRINT_UNKNOWN = 257,
  PRINT_END = 0xFFFF,
  PRINT_NONE = 0xFFFE,
  PRINT_MAX_CODES = 256,
};

struct QJL_SystemFont {
  const u8 *data;
  u32 size;  // bytes of data
  u32 letterPattern, backgroundPattern;
  u8 builtIn;
};

struct QJL_TextPrintWork {
  u8 glyph[32];  // 8 rows of 8 4-bit pixels
  u8 width;
  u16 x, y;
};

struct QJL_TextPrintParam {
  QJL_Bitmap *target;
  u16 x, y;  // the pen, updated after drawing
  u8 letterGap, lineGap;
  u8 colours;  // letter in the low nibble, background in the high one
};

void QJL_TextPrintInit(const char *path);
void QJL_SystemFontInit(const char *path);
void QJL_SystemFontSetColorIndices(u32 letter, u32 background);
void QJL_SystemFontGetGlyph(u32 glyph, QJL_TextPrintWork *out);
u32 QJL_SystemFontGetHeight(void);
u32 QJL_SystemFontGetTabSize(void);
void QJL_TextPrintDrawString(const char *text, QJL_TextPrintParam *param);
void QJL_TextPrintStringToIndices(const char *text, u16 *codes, u32 max);
void QJL_TextPrintDrawIndices(const u16 *codes, QJL_TextPrintParam *param);
u16 QJL_TextPrintASCIIToIndex(u8 ch);
u16 QJL_TextPrintSJISToIndex(u16 ch);

void QJL_DebugPrintCreateSurface(void);
void QJL_DebugPrintOutputMessage(const char *text);
void QJL_DebugPrintCommit(void);
QJL_TextPrintParam *QJL_DebugPrintGetParam(void);

} // namespace QZ_NS
