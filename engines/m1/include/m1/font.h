// Proportional 2-bit fonts from the font archive, the text renderer that
// draws strings of 16-bit codes into 4- and 8-bit bitmaps through the
// colour lookup table, and the measuring of texts.
#pragma once
#include "base/qz_types.h"
#include "m1/arc.h"
#include "m1/bitmap.h"
#include "m1/heap.h"
#include "m1/strbuf.h"

namespace QZ_NS {

enum : u32 {
  FONT_STREAMED = 0,
  FONT_CACHED = 1,
  FONT_HEADER_AT = 24,
  FONT_HEADER_BYTES = 20,
  FONT_GLYPH_HEADER_BYTES = 8,
  FONT_MAP_HEADER_BYTES = 12,
};

enum : u16 { CHAR_CMD = 0xF000, CHAR_CR = 0xFFFE, CHAR_EOM = 0xFFFF };
enum : u32 {
  STRCMD_LAYOUT = 0xBD,
  STRCMD_STREAM = 0xBE,
  STRCMD_COLOUR = 0xFF,
  TEXTRND_COLOUR_PENDING = 1,
  TEXTRND_COLOUR_APPLIED = 2,
  TEXTRND_LINE_STEP = 16,
};

// The 20 bytes from offset 24 of the file.
struct QJL_FontHeader {
  u8 kind, lineHeight;
  u16 unused26, unused28;
  u8 defaultWidth, unused31;
  u32 glyphOffset, widthOffset, mapOffset;
};

struct QJL_FontGlyphHeader {
  u8 cellWidth, cellHeight;
  u16 cellSize;
  u8 unused[4];
};

// Left offset, glyph width, advance width, line height.
struct QJL_GlyphMetrics {
  u8 left, width, advance, height;
};

struct QJL_Font;
typedef void (*QJL_FontGlyphFunc)(QJL_Font *font, u32 glyph);
typedef void (*QJL_FontBitmapCopyFunc)(const QJL_Font *font, u8 *pixels);
typedef u8 (*QJL_FontWidthFunc)(const QJL_Font *font, u32 glyph);

struct QJL_Font {
  u32 loadMode;
  QJL_FontGlyphFunc getGlyph;
  QJL_FontBitmapCopyFunc bitmapCopy;
  u8 *glyphCache;
  QJL_ArcTool *arcHandle;
  u32 memberId;
  QJL_FontHeader header;
  QJL_FontWidthFunc getWidth;
  u16 fallbackGlyph;
  u8 fixedWidth;
  QJL_FontGlyphHeader glyphHeader;
  u16 lastPieceBits;
  u8 tilesWide, tilesHigh;
  u32 memberOffset;
  u8 *widthBlock;
  u8 *charMap;
  u32 glyphDataStart;
  u8 *cellBuffer;
  // What the member holds, for checking the numbers it gives.
  u32 memberSize, widthBytes, mapBytes, glyphCount;
  u8 warned;  // the file named once
};

// The shared renderer record: pen, origin and colour state, the font and
// the target. `end`, when set, bounds the string being drawn.
struct QJL_TextRnd;
typedef void (*QJL_TextRndDrawCharFunc)(QJL_TextRnd *rnd, u16 code, QJL_GlyphMetrics *metrics);

struct QJL_TextRnd {
  s16 x, y;
  s32 originX : 10;
  u32 originY : 10;
  u32 colourState : 4;
  u16 baseColour;  // letter << 10 | shadow << 5 | background
  u16 colour;
  QJL_Font *font;
  QJL_Bitmap *bitmap;
  QJL_TextRndDrawCharFunc drawChar;
  const u16 *end;
};

// Control codes at p: index (0xFFFF elsewhere), category (255 elsewhere),
// parameter i (0 elsewhere), the position after it (p elsewhere).
u16 StrCmd_Index(const u16 *p);
u16 StrCmd_Category(const u16 *p);
u16 StrCmd_Param(const u16 *p, u32 i);
const u16 *StrCmd_Skip(const u16 *p);
const u16 *StrCmd_End(const u16 *p);

QJL_Font *QJL_FontCreate(ARCID arc, u32 member, u32 loadMode, u32 fixedWidth, HeapID heap);
void QJL_FontFree(QJL_Font *font);
u16 QJL_FontGetCharIndex(const QJL_Font *font, u16 code);
void QJL_FontGetGlyph(QJL_Font *font, u16 code, u8 *pixels, QJL_GlyphMetrics *metrics);
u8 QJL_FontGetCharWidth(const QJL_Font *font, u16 code);
u8 QJL_FontGetCharHeight(const QJL_Font *font);
u32 QJL_FontGetLineWidth(const u16 *p, const QJL_Font *font, u32 spacing, const u16 **next);
u32 QJL_FontGetBlockWidth(const QJL_StrBuf *string, const QJL_Font *font, u32 spacing);
u32 QJL_FontGetLineWidths(const QJL_StrBuf *string, const QJL_Font *font, u32 spacing, u32 *widths, u32 max);
u32 QJL_FontGetLineCount(const QJL_StrBuf *string);
u32 QJL_FontGetBlockHeight(const QJL_StrBuf *string, const QJL_Font *font);
BOOL QJL_FontCopyLine(const QJL_StrBuf *string, QJL_StrBuf *copy, u32 line);

void QJL_TextRndUpdateColorIndexLUT(u8 letter, u8 shadow, u8 background);
void QJL_TextRndResetColorIndexLUT(void);
void QJL_TextRndInitColorIndexLUT(void);
void QJL_TextRndGetGlobalColors(u8 *letter, u8 *shadow, u8 *background);
BOOL QJL_TextRndCheckColorIndexChange(u8 letter, u8 shadow, u8 background);
u16 QJL_TextRndPackColour(u32 letter, u32 shadow, u32 background);

void QJL_TextRndInit(HeapID heap);
void QJL_TextRndBind(QJL_TextRnd *rnd, QJL_Font *font, QJL_Bitmap *bitmap, s32 x, s32 y);
void QJL_TextRndSetDefaultColor(QJL_TextRnd *rnd, u16 colour);
const u16 *QJL_TextRndDrawString(QJL_TextRnd *rnd, const u16 *p, BOOL pass);
void QJL_TextRndDrawStrBuf(QJL_TextRnd *rnd, const QJL_StrBuf *string);
QJL_TextRnd *QJL_TextRndGetShared(void);
void QJL_TextRendererDrawToBitmap(QJL_Bitmap *bitmap, s32 x, s32 y, const QJL_StrBuf *string, QJL_Font *font);
void QJL_TextRendererDrawToBitmapEx(QJL_Bitmap *bitmap, s32 x, s32 y, const QJL_StrBuf *string, QJL_Font *font,
                                    u32 colour);

} // namespace QZ_NS
