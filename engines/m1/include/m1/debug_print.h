// The built-in 8 x 8 system font, the debug text printer that draws byte
// strings into a bitmap with it, the debug text screen of the verbose
// assertion handlers, and the V-blank DMA channel update.
#pragma once
#include "base/qz_types.h"
#include "m1/bitmap.h"

namespace QZ_NS {

enum : u32 { SYSFONT_DATA_SIZE = 2608, SYSFONT_TAB = 7, PRINT_MAX_CODES = 256 };
enum : u16 {
  PRINT_END = 0xFFFF,
  PRINT_LINE_BREAK = 1,
  PRINT_TAB = 2,
  PRINT_HALF_TAB = 3,
  PRINT_FIRST_GLYPH = 4,
  PRINT_UNKNOWN = 257,
  PRINT_NONE = 0xFFFE,
};

struct QJL_SystemFont {
  const u8 *data;
  u32 letterPattern;
  u32 backgroundPattern;
  u32 builtIn;
  u32 size;  // bytes of data, bounding the glyph and width offsets
};

struct QJL_TextPrintWork {
  u8 glyph[32];  // one 4-bit tile
  u8 width;
  u16 x, y;
};

struct QJL_TextPrintParam {
  QJL_Bitmap *target;
  u16 x, y;
  u8 letterGap, lineGap;
  u8 colours;  // low 4 bits letters, high 4 bits background
  u8 pad;
};

struct QJL_PunctuationCode {
  u8 ch;
  u16 code;
};

// A DMA channel's descriptor (the V-blank update's table, four of them).
struct DMAVBlankChannel {
  u64 control;
};

extern char debug_print_sFileName[32];
extern u8 debug_print_sSystemFont[SYSFONT_DATA_SIZE];
extern QJL_PunctuationCode debug_print_sPunctuation[16];
extern char debug_print_sLineBreak[4];
extern DMAVBlankChannel *debug_print_sDmaChannels;
// Made once by the first QJL_TextPrintInit.
extern QJL_SystemFont *debug_print_sFont;
extern QJL_TextPrintWork *debug_print_sGlyphWork;

void QJL_SystemFontInit(const char *path);
void QJL_SystemFontSetColorIndices(u32 letter, u32 background);
void QJL_SystemFontGetGlyph(u32 glyph, QJL_TextPrintWork *buffer);
u32 QJL_SystemFontUnpackBits(u8 row);
u32 QJL_SystemFontGetHeight(void);
u32 QJL_SystemFontGetTabSize(void);

void QJL_TextPrintInit(const char *path);
void QJL_TextPrintDrawString(const char *text, QJL_TextPrintParam *param);
void QJL_TextPrintDrawIndices(const u16 *codes, QJL_TextPrintParam *param);
void QJL_TextPrintStringToIndices(const char *text, u16 *codes, u32 size);
u16 QJL_TextPrintSJISToIndex(u16 code);
u16 QJL_TextPrintASCIIToIndex(u8 ch);

void QJL_DebugPrintCreateSurface(void);
void QJL_DebugPrintOutputMessage(const char *text);
void QJL_DebugPrintCommit(void);
QJL_TextPrintParam *QJL_DebugPrintGetParam(void);

void DMAVBlank_WriteChannelControl(u32 channel);

} // namespace QZ_NS
