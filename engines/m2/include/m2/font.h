// Proportional 2-bit fonts from a font archive, drawn into 4-bit tiles
// through the colour lookup table, and the measuring of texts.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/heap.h"
#include "m2/strbuf.h"

namespace QZ_NS {

// Loads fonts from an archive member, turns character codes into glyph pixels and measures text
// with the glyph widths. A QJL_Font keeps the file's header, widths and maps; a code becomes a
// glyph number, and the font's function pointers then fetch that glyph and copy its pixels. The
// colour functions take no font, so their table is shared: a colour change made for one text holds
// for the next until it is set again.
enum : u32 { FONT_STREAMED = 0, FONT_CACHED = 1, FONT_INFO_AT = 24, FONT_INFO_BYTES = 20, FONT_CELL_INFO_BYTES = 8 };

// Adds up to FONT_INFO_BYTES with no padding: 2 + 2 + 4 + 12 = 20. Keep the order and sizes of the
// fields.
struct QJL_FontInfo {
  u8 type, lineHeight;
  u16 alternate;
  u8 defaultLeft, defaultWidth, defaultAdvance, encoding;
  u32 glyphOffset, widthOffset, mapOffset;
};

// Matches FONT_CELL_INFO_BYTES: 2 + 2 + 4 = 8.
struct QJL_FontCellInfo {
  u8 cellWidth, cellHeight;
  u16 cellSize;
  u8 baseline, maxWidth, bpp, flags;
};

// Left offset, drawn width, advance and the line height of a glyph.
struct QJL_GlyphInfo {
  u8 left, width, advance, height;
};

struct QJL_Font;
// The getter has no output pointer and may change the font, so the glyph it fetches stays there.
// The copy function is given no glyph number and depends on that earlier fetch.
typedef void (*QJL_FontGlyphGetter)(QJL_Font *font, u32 glyph);
typedef void (*QJL_FontCellCopy)(const QJL_Font *font, u8 *pixels);
typedef u8 (*QJL_FontWidthFn)(const QJL_Font *font, u32 glyph);

struct QJL_Font {
  u8 loadMode;
  QJL_FontGlyphGetter glyphGetter;
  QJL_FontCellCopy cellCopy;
  u8 *glyphCache;
  QJL_ArcTool *arcHandle;
  u32 datId;
  QJL_FontInfo fontInfo;
  u16 replacementGlyph;
  u8 fixedWidth;
  QJL_FontCellInfo cellInfo;
  u8 lastBits;
  u8 tileColumns, tileRows;
  u32 dataOffset;
  u8 *widthTable;
  u8 *maps;
  u32 cellsOffset;
  u8 *cellBuffer;
  QJL_FontWidthFn widthFn;
  // What the member holds, for checking its numbers.
  u32 memberSize, widthBytes, mapBytes, glyphCount;
  u8 warned;  // the file named once
};

QJL_Font *QJL_FontCreate(ARCID arc, u32 datId, u32 loadMode, u32 fixedWidth, HeapID heap);
void QJL_FontFree(QJL_Font *font);
u32 QJL_FontGetGlyphIndex(const QJL_Font *font, u16 code);
void QJL_FontGetGlyph(QJL_Font *font, u16 code, u8 *pixels, QJL_GlyphInfo *info);
u8 QJL_FontGetCharWidth(const QJL_Font *font, u16 code);
u8 QJL_FontGetCharHeight(const QJL_Font *font);

void QJL_TextRndInitColorIndexLUT(void);
void QJL_TextRndResetColorIndexLUT(void);
void QJL_TextRndUpdateColorIndexLUT(u8 letter, u8 shadow, u8 background);
void QJL_TextRndGetGlobalColors(u8 *letter, u8 *shadow, u8 *background);
BOOL QJL_TextRndCheckColorIndexChange(u8 letter, u8 shadow, u8 background);

u32 QJL_FontGetLineWidth(const u16 *chars, const QJL_Font *font, u32 spacing, const u16 **next);
u32 QJL_FontGetBlockWidth(const QJL_StrBuf *buf, const QJL_Font *font, u32 spacing);
// The widths array needs room for max entries, one for each line measured.
u32 QJL_FontGetLineWidths(const QJL_StrBuf *buf, const QJL_Font *font, u32 spacing, u32 *widths, u32 max);
u32 QJL_FontGetLineCount(const QJL_StrBuf *buf);
u32 QJL_FontGetBlockHeight(const QJL_StrBuf *buf, const QJL_Font *font);
BOOL QJL_FontCopyLine(const QJL_StrBuf *src, QJL_StrBuf *dst, u32 line);

} // namespace QZ_NS
