// Fonts and the text renderer: glyph cells streamed from the font archive
// or cached, the chain of character maps, the compact width table, the
// expansion of 2-bit cells into 4-bit tiles through the colour lookup, and
// the drawing of strings with their layout and colour codes. Every number
// the member gives is checked against it: what lies outside reads as the
// fallback glyph, the default width or nothing, and the file is named once.
#include "m1/font.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// QJL_FontCreate opens the archive, has QJL_FontLoad read the headers, widths and maps, and has
// QJL_FontInit choose the glyph loader and cell copy. Drawing runs from QJL_TextRndDrawStrBuf
// through QJL_TextRndDrawString to the renderer's drawChar, which unpacks one glyph into a scratch
// bitmap and copies it to the target. The colour lookup, last colours, bit reader and scratch
// bitmap are shared by all fonts and renderers, so a colour change affects whatever is drawn next,
// and two glyphs cannot be unpacked at once. QJL_TextRndInit must run before any drawing, because
// it creates the scratch bitmap.
QZ_MACHDATA static char sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "font_sFileName", sFileName, "u8")
QZ_MACHDATA static u16 TEXT_COLOR_SHUFFLE_LUT[256];
QZ_ASSET(QZ_GAME_CODE, "font_TEXT_COLOR_SHUFFLE_LUT", TEXT_COLOR_SHUFFLE_LUT, "u16")
QZ_MACHDATA static u8 BIT_COUNT_TO_BIT_MASK[9];
QZ_ASSET(QZ_GAME_CODE, "font_BIT_COUNT_TO_BIT_MASK", BIT_COUNT_TO_BIT_MASK, "u8")
// Letter, shadow, background.
QZ_MACHDATA static u8 g_LastTextColor2[3] = {1, 2, 0};

// Bits are taken from the top of the byte down. The next byte is loaded as soon as one is used up,
// so bitsLeft lies between 1 and 8 from one read to the next.
struct GlyphBitReader {
  const u8 *p;
  const u8 *end;  // the cell's end: bits past it read as 0
  u32 bitsLeft;
  u32 current;  // the unread bits at the top of the byte
};
QZ_MACHBSS static GlyphBitReader g_GlyphBitReader;
QZ_MACHBSS static QJL_TextRnd g_TextRenderer;
QZ_MACHBSS static QJL_Bitmap *g_TextRendererTempBitmap;

// A cell starts with three metric bytes, and its packed pixels follow. The scratch bitmap is 2 by
// 2 tiles of 32 bytes, 128 in all, which is why a cell may be at most 16 pixels each way.
enum : u32 { CELL_HEAD = 3, TEMP_TILE_BYTES = 32, TEMP_BYTES = 4 * TEMP_TILE_BYTES, MAX_CELL_PIXELS = 16 };

// Builds the value byte by byte, low byte first, so neither the alignment of p nor the host's byte
// order matters.
static u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
static u32 Get32(const u8 *p) { return (u32)Get16(p) | (u32)Get16(p + 2) << 16; }

static void Warn(QJL_Font *f, const char *what) {
  // Only the first problem of each font is reported; later ones are dropped in silence.
  if (f->warned) return;
  f->warned = 1;
  std::fprintf(stderr, "qzport: font file %u: %s\n", f->memberId, what);
}

// The offset counts from the start of the font's member. Each read seeks first, so no caller
// depends on where the last one left the handle.
static void ReadAt(QJL_Font *f, u32 offset, u32 size, void *out) {
  QJL_ArcToolSeek(f->arcHandle, f->memberOffset + offset);
  QJL_ArcToolReadRaw(f->arcHandle, size, out);
}

static void *Alloc(HeapID heap, u32 size, u32 line) {
  // A size of 0 becomes 4, so an empty block still has an allocation that QJL_FontFree can release
  // without a test.
  return QJL_HeapAllocate(heap, size ? size : 4, TRUE, sFileName, (u16)line);
}

// ---- control codes

u16 StrCmd_Index(const u16 *p) { return *p == CHAR_CMD ? (u16)(p[1] & 0xFF) : 0xFFFF; }
// A control code is CHAR_CMD, a word with the category in its high byte and the index in its low
// byte, a parameter count, and then the parameters.
u16 StrCmd_Category(const u16 *p) { return *p == CHAR_CMD ? (u16)(p[1] >> 8) : 255; }
u16 StrCmd_Param(const u16 *p, u32 i) { return *p == CHAR_CMD ? p[3 + i] : 0; }
// A code with two parameters is 5 words long. Away from a control code p comes back unchanged, so
// a loop must step over ordinary characters itself.
const u16 *StrCmd_Skip(const u16 *p) { return *p == CHAR_CMD ? p + 3 + p[2] : p; }
const u16 *StrCmd_End(const u16 *p) { return StrCmd_Skip(p); }

// The code at p, or the end code once p reaches `end` (when given).
static u16 CodeAt(const u16 *p, const u16 *end) { return end && p >= end ? (u16)CHAR_EOM : *p; }

// A control code whose words run past `end` counts as the string's end.
static bool CmdFits(const u16 *p, const u16 *end) { return !end || (end - p >= 3 && end - p - 3 >= p[2]); }

// Parameter i, 0 past the code's own count.
static u16 Param(const u16 *p, u32 i) { return i < p[2] ? p[3 + i] : 0; }

// ---- colours

u16 QJL_TextRndPackColour(u32 letter, u32 shadow, u32 background) {
  // Five bits each: letter 1, shadow 2, background 0 pack to 0x440.
  return (u16)((letter & 31) << 10 | (shadow & 31) << 5 | (background & 31));
}

void QJL_TextRndUpdateColorIndexLUT(u8 letter, u8 shadow, u8 background) {
  g_LastTextColor2[0] = letter;
  g_LastTextColor2[1] = shadow;
  g_LastTextColor2[2] = background;
  // Pixel value 0 stays colour 0 whatever the text colours are; 1, 2 and 3 become letter, shadow
  // and background. Only the low 4 bits count here, though the values kept above are whole.
  const u32 c[4] = {0, letter & 15u, shadow & 15u, background & 15u};
  // The index holds four 2-bit pixels, leftmost in the top bits; the entry holds four 4-bit
  // pixels, leftmost in the lowest. With colours 1, 2, 0, index 0x1B (pixels 0, 1, 2, 3) gives
  // 0x0210.
  for (u32 i0 = 0; i0 < 4; i0++)
    for (u32 i1 = 0; i1 < 4; i1++)
      for (u32 i2 = 0; i2 < 4; i2++)
        for (u32 i3 = 0; i3 < 4; i3++)
          TEXT_COLOR_SHUFFLE_LUT[i0 * 64 + i1 * 16 + i2 * 4 + i3] =
              (u16)(c[i3] << 12 | c[i2] << 8 | c[i1] << 4 | c[i0]);
}

void QJL_TextRndResetColorIndexLUT(void) { QJL_TextRndUpdateColorIndexLUT(1, 2, 0); }
void QJL_TextRndInitColorIndexLUT(void) { QJL_TextRndUpdateColorIndexLUT(1, 2, 0); }

void QJL_TextRndGetGlobalColors(u8 *letter, u8 *shadow, u8 *background) {
  *letter = g_LastTextColor2[0];
  *shadow = g_LastTextColor2[1];
  *background = g_LastTextColor2[2];
}

BOOL QJL_TextRndCheckColorIndexChange(u8 letter, u8 shadow, u8 background) {
  // Compares the values as they were given, so 17 and 1 count as different although they fill the
  // lookup alike.
  return letter != g_LastTextColor2[0] || shadow != g_LastTextColor2[1] || background != g_LastTextColor2[2];
}

static void ApplyColour(u16 c) { QJL_TextRndUpdateColorIndexLUT((u8)(c >> 10 & 31), (u8)(c >> 5 & 31), (u8)(c & 31)); }
static u16 CurrentColour(void) {
  return QJL_TextRndPackColour(g_LastTextColor2[0], g_LastTextColor2[1], g_LastTextColor2[2]);
}

// ---- the bit reader and the cell copies

static u32 QJL_BitReaderRead(u32 n) {
  GlyphBitReader &r = g_GlyphBitReader;
  u32 out = 0, k = 0;
  // The piece straddles two bytes. A cell 7 pixels wide uses 14 bits a row, so the second row's
  // first read finds 2 bits left, takes them, loads a byte and adds 6 bits behind them, shifted
  // down by 2.
  if (r.bitsLeft < n) {
    k = r.bitsLeft;
    out = r.current & BIT_COUNT_TO_BIT_MASK[k];
    r.current = r.p < r.end ? *r.p++ : 0;
    r.bitsLeft = 8;
    n -= k;
  }
  // A short piece is not moved down: its bits stay at the top of the result, where the colour
  // lookup expects the leftmost pixels.
  out |= (r.current & BIT_COUNT_TO_BIT_MASK[n]) >> k;
  r.bitsLeft -= n;
  if (r.bitsLeft) {
    r.current = (r.current << n) & 0xFF;
  } else {
    r.current = r.p < r.end ? *r.p++ : 0;
    r.bitsLeft = 8;
  }
  return out & 0xFF;
}

// Four pixels of the scratch bitmap's row: tile (row / 8) * 2 + column,
// half 0 or 1 of the tile's row.
static void Put4(u8 *pixels, u32 row, u32 column, u32 half, u32 piece) {
  const u16 four = TEXT_COLOR_SHUFFLE_LUT[piece];
  // Row 9, column 1, half 1 is in tile 3: 96 + 4 + 2 gives byte 102.
  u8 *at = pixels + ((row / 8) * 2 + column) * TEMP_TILE_BYTES + (row % 8) * 4 + half * 2;
  at[0] = (u8)four;
  at[1] = (u8)(four >> 8);
}

static void QJL_FontBitmapCopy_8x8(const QJL_Font *f, u8 *pixels) {
  // Rows follow each other in the bit stream with no padding, so the reads must keep this order.
  // The row count is rounded up to whole tiles, and rows past the cell's bytes come out as 0.
  for (u32 row = 0; row < 8u * f->tilesHigh; row++) {
    Put4(pixels, row, 0, 0, QJL_BitReaderRead(8));
    Put4(pixels, row, 0, 1, QJL_BitReaderRead(f->lastPieceBits));
  }
}
static void QJL_FontBitmapCopy_8x16(const QJL_Font *f, u8 *pixels) { QJL_FontBitmapCopy_8x8(f, pixels); }
static void QJL_FontBitmapCopy_16x8(const QJL_Font *f, u8 *pixels) {
  for (u32 row = 0; row < 8; row++) {
    Put4(pixels, row, 0, 0, QJL_BitReaderRead(8));
    Put4(pixels, row, 0, 1, QJL_BitReaderRead(8));
    Put4(pixels, row, 1, 0, QJL_BitReaderRead(8));
    Put4(pixels, row, 1, 1, QJL_BitReaderRead(f->lastPieceBits));
  }
}
static void QJL_FontBitmapCopy_16x16(const QJL_Font *f, u8 *pixels) {
  for (u32 row = 0; row < 16; row++) {
    Put4(pixels, row, 0, 0, QJL_BitReaderRead(8));
    Put4(pixels, row, 0, 1, QJL_BitReaderRead(8));
    Put4(pixels, row, 1, 0, QJL_BitReaderRead(f->lastPieceBits));
  }
}

// ---- glyph cells

static bool CellInside(const QJL_Font *f, u32 g) { return g < f->glyphCount; }

// Goes to the archive for every glyph, and keeps nothing but the one cell in cellBuffer. Like the
// cached loader it does not check g, so the caller must have passed it through CellInside.
static void QJL_FontGetGlyphStreamed(QJL_Font *f, u32 g) {
  ReadAt(f, f->glyphDataStart + g * f->glyphHeader.cellSize, f->glyphHeader.cellSize, f->cellBuffer);
}
static void QJL_FontGetGlyphCached(QJL_Font *f, u32 g) {
  std::memcpy(f->cellBuffer, f->glyphCache + g * f->glyphHeader.cellSize, f->glyphHeader.cellSize);
}

static void QJL_FontInitStreamed(QJL_Font *f, HeapID) { f->getGlyph = QJL_FontGetGlyphStreamed; }
static void QJL_FontInitCached(QJL_Font *f, HeapID heap) {
  // Takes everything from the first cell to the member's end. glyphCount is worked out over the
  // same span, so a glyph that passes CellInside also lies in the cache.
  const u32 bytes = f->memberSize > f->glyphDataStart ? f->memberSize - f->glyphDataStart : 0;
  f->glyphCache = (u8 *)Alloc(heap, bytes, __LINE__);
  if (bytes) ReadAt(f, f->glyphDataStart, bytes, f->glyphCache);
  f->getGlyph = QJL_FontGetGlyphCached;
}
static void QJL_FontFreeGlyphsNone(QJL_Font *) {}
static void QJL_FontFreeLoadedGlyphs(QJL_Font *f) { QJL_HeapFree(f->glyphCache); }

typedef void (*QJL_FontInitSub)(QJL_Font *, HeapID);
typedef void (*QJL_FontFreeSub)(QJL_Font *);
// By load mode: streamed, cached.
QZ_MACHDATA static QJL_FontInitSub v_QJLFontInitSub[2] = {QJL_FontInitStreamed, QJL_FontInitCached};
// Must keep the same order as the table above, since QJL_FontFree indexes it with the mode
// QJL_FontInit stored.
QZ_MACHDATA static QJL_FontFreeSub v_QJLFontFreeSub[2] = {QJL_FontFreeGlyphsNone, QJL_FontFreeLoadedGlyphs};

// ---- character maps

u16 QJL_FontGetCharIndex(const QJL_Font *f, u16 code) {
  u32 at = 0;  // in the map block
  // Every block takes 12 bytes at least: more steps than that is a loop.
  for (u32 walked = 0; walked <= f->mapBytes / FONT_MAP_HEADER_BYTES; walked++) {
    if ((u64)at + FONT_MAP_HEADER_BYTES > f->mapBytes) return 0;
    const u8 *m = f->charMap + at;
    const u16 first = Get16(m), last = Get16(m + 2), method = Get16(m + 4);
    const u32 next = Get32(m + 8);
    // The first block whose range holds the code decides. If it has no entry for the code the
    // result is the fallback glyph, and later blocks are not tried.
    if (code >= first && code <= last) {
      const u8 *d = m + FONT_MAP_HEADER_BYTES;
      const u32 room = f->mapBytes - at - FONT_MAP_HEADER_BYTES;
      const u32 k = code - first;
      switch (method) {
      // Consecutive glyphs: with first 0x20 and a stored glyph of 5, code 0x23 gives glyph 8.
      case 0: return room >= 2 ? (u16)(Get16(d) + k) : f->fallbackGlyph;
      // One glyph number for each code of the range, in order.
      case 1: return 2u * k + 2 <= room ? Get16(d + 2 * k) : f->fallbackGlyph;
      case 2: {
        if (room < 2) return f->fallbackGlyph;
        u32 count = Get16(d);
        // A count larger than the block can hold is cut to the pairs that fit, so the search stays
        // inside the map. The pairs are code, then glyph, and must be sorted by code.
        if (2 + 4ull * count > room) count = (room - 2) / 4;
        s32 low = 0, high = (s32)count - 1;
        while (low <= high) {
          const s32 mid = low + (high - low) / 2;
          const u16 c = Get16(d + 2 + 4 * mid);
          if (c == code) return Get16(d + 4 + 4 * mid);
          if (c < code) low = mid + 1;
          else high = mid - 1;
        }
        return f->fallbackGlyph;
      }
      default: return f->fallbackGlyph;
      }
    }
    // The link counts from the member's start while the walk counts from the map block, hence the
    // subtraction. A code that no block covers gets glyph 0, not the fallback.
    if (next == 0 || next < f->header.mapOffset) return 0;
    at = next - f->header.mapOffset;
  }
  Warn((QJL_Font *)f, "its character maps run in a loop");
  return 0;
}

// ---- widths

static u8 QJL_FontGetCharWidthFixed(const QJL_Font *f, u32) { return f->header.defaultWidth; }

static u8 QJL_FontGetCharWidthDynamic(const QJL_Font *f, u32 g) {
  const u8 *t = f->widthBlock;
  const u32 n = f->widthBytes;
  const u8 fallback = f->header.defaultWidth;
  if (n < 16) return fallback;
  const u32 classAt = Get32(t + 4), hashAt = Get32(t + 8), bucketAt = Get32(t + 12);
  if ((u64)classAt + g / 4 >= n) return fallback;
  // Two bits per glyph, four glyphs to a byte, the first in the top bits. Glyph 5 is in byte 1,
  // shifted down by 4.
  const u32 cls = (t[classAt + g / 4] >> (6 - 2 * (g % 4))) & 3;
  // Classes 0 to 2 pick one of the three common widths at the start of the block; class 3 goes on
  // to the hash table.
  if (cls < 3) return t[cls];
  const u32 parity = ((g >> 12) ^ (g >> 11) ^ (g >> 10) ^ (g >> 9)) & 1;
  // The low 9 bits of the glyph, with bit 3 flipped when bits 9 to 12 hold an odd number of ones.
  // Glyph 0x203 has one such bit, so it hashes to 0x00B.
  const u32 h = ((g & 0x1FF) ^ (parity << 3)) & 0x1FF;
  if ((u64)hashAt + h >= n) return fallback;
  const s8 v = (s8)t[hashAt + h];
  // A value of 0 or more is the width itself. A negative one names a bucket of colliding glyphs,
  // -1 being the first.
  if (v >= 0) return (u8)v;
  u64 at = bucketAt;
  for (s32 skip = -v - 1; skip > 0; skip--) {
    if (at >= n) return fallback;
    // Buckets vary in length, a count byte and then three bytes per entry, so the ones before must
    // be walked to find the wanted one.
    at += 1 + 3ull * t[at];
  }
  if (at >= n) return fallback;
  const u32 count = t[at];
  for (u32 i = 0; i < count && at + 1 + 3ull * i + 3 <= n; i++) {
    const u8 *e = t + at + 1 + 3 * i;
    // The glyph number is stored high byte first here, unlike the other numbers in the member; the
    // width follows it.
    if ((u32)(e[0] << 8 | e[1]) == g) return e[2];
  }
  return fallback;
}

// ---- loading

static void QJL_FontLoad(QJL_Font *f, HeapID heap) {
  u8 raw[FONT_HEADER_BYTES] = {};
  // A member too short for the header leaves raw at zero, so the fields below are all 0 rather
  // than undefined.
  if (f->memberSize >= FONT_HEADER_AT + FONT_HEADER_BYTES) ReadAt(f, FONT_HEADER_AT, FONT_HEADER_BYTES, raw);
  else Warn(f, "its header runs past its end");
  QJL_FontHeader &h = f->header;
  h = {raw[0], raw[1], Get16(raw + 2), Get16(raw + 4), raw[6], raw[7], Get32(raw + 8), Get32(raw + 12), Get32(raw + 16)};
  const bool mapInside = h.mapOffset <= f->memberSize;
  if (f->fixedWidth) {
    f->getWidth = QJL_FontGetCharWidthFixed;
  } else if (mapInside && h.widthOffset <= h.mapOffset) {
    // The block's length is not read from the member: it is taken to run up to the character maps,
    // which is why the maps may not come before it.
    f->widthBytes = h.mapOffset - h.widthOffset;
    f->widthBlock = (u8 *)Alloc(heap, f->widthBytes, __LINE__);
    if (f->widthBytes) ReadAt(f, h.widthOffset, f->widthBytes, f->widthBlock);
    f->getWidth = QJL_FontGetCharWidthDynamic;
  } else {
    Warn(f, "its width block lies outside it");
    f->getWidth = QJL_FontGetCharWidthFixed;
  }
  u8 cell[FONT_GLYPH_HEADER_BYTES] = {};
  const bool glyphsInside = (u64)h.glyphOffset + FONT_GLYPH_HEADER_BYTES <= f->memberSize;
  if (glyphsInside) ReadAt(f, h.glyphOffset, sizeof cell, cell);
  else Warn(f, "its glyph block lies outside it");
  QJL_FontGlyphHeader &g = f->glyphHeader;
  g = {cell[0], cell[1], Get16(cell + 2), {cell[4], cell[5], cell[6], cell[7]}};
  f->tilesWide = (u8)((g.cellWidth + 7) / 8);
  f->tilesHigh = (u8)((g.cellHeight + 7) / 8);
  // Bits in the last four-pixel piece of a row. Width 7 gives 14 % 8 = 6; width 8 gives 0, which
  // stands for a full piece of 8.
  f->lastPieceBits = (u16)((2 * g.cellWidth) % 8 ? (2 * g.cellWidth) % 8 : 8);
  f->glyphDataStart = h.glyphOffset + FONT_GLYPH_HEADER_BYTES;
  const bool cellsFit = g.cellWidth && g.cellHeight && g.cellWidth <= MAX_CELL_PIXELS &&
                        g.cellHeight <= MAX_CELL_PIXELS && g.cellSize >= CELL_HEAD;
  if (!cellsFit) {
    // No copy reads such cells: the font draws nothing.
    if (f->memberSize) Warn(f, "its cells are of a size no font has");
    // glyphCount stays 0, so nothing is ever unpacked, but QJL_FontInit still finds tile counts it
    // can choose a copy by.
    f->tilesWide = f->tilesHigh = 1;
  } else if (glyphsInside) {
    // A limit for reading inside the member: blocks that lie after the cells are counted in as
    // well.
    f->glyphCount = (f->memberSize - f->glyphDataStart) / g.cellSize;
  }
  f->cellBuffer = (u8 *)Alloc(heap, g.cellSize, __LINE__);
  f->mapBytes = mapInside ? f->memberSize - h.mapOffset : 0;
  f->charMap = (u8 *)Alloc(heap, f->mapBytes, __LINE__);
  if (f->mapBytes) ReadAt(f, h.mapOffset, f->mapBytes, f->charMap);
  // The lookup below may itself return fallbackGlyph when '?' has no entry, so it needs a value
  // first.
  f->fallbackGlyph = 0;
  f->fallbackGlyph = QJL_FontGetCharIndex(f, '?');
}

static void QJL_FontInit(QJL_Font *f, u32 loadMode, HeapID heap) {
  // Any nonzero mode means cached. This must run after QJL_FontLoad, whose glyphDataStart and tile
  // counts it uses.
  f->loadMode = loadMode ? FONT_CACHED : FONT_STREAMED;
  v_QJLFontInitSub[f->loadMode](f, heap);
  if (f->tilesWide == 1) f->bitmapCopy = f->tilesHigh == 1 ? QJL_FontBitmapCopy_8x8 : QJL_FontBitmapCopy_8x16;
  else f->bitmapCopy = f->tilesHigh == 1 ? QJL_FontBitmapCopy_16x8 : QJL_FontBitmapCopy_16x16;
}

QJL_Font *QJL_FontCreate(ARCID arc, u32 member, u32 loadMode, u32 fixedWidth, HeapID heap) {
  // The code counts on a zeroed record: warned, glyphCount and widthBlock can be read without
  // having been set.
  QJL_Font *f = (QJL_Font *)Alloc(heap, sizeof(QJL_Font), __LINE__);
  f->memberId = member;
  f->fixedWidth = fixedWidth ? 1 : 0;
  // Stays open until QJL_FontFree, because a streamed font reads through it for each glyph. Size
  // and offset must be set before QJL_FontLoad, which reads relative to them.
  f->arcHandle = QJL_ArcSysCreateFileHandle(arc, heap);
  f->memberSize = QJL_ArcToolGetDataLength(f->arcHandle, member);
  f->memberOffset = QJL_ArcToolGetDataOfs(f->arcHandle, member);
  QJL_FontLoad(f, heap);
  QJL_FontInit(f, loadMode, heap);
  return f;
}

void QJL_FontFree(QJL_Font *f) {
  if (!f) return;
  v_QJLFontFreeSub[f->loadMode](f);
  QJL_HeapFree(f->cellBuffer);
  // A font that uses the fixed width from the start never gets a width block.
  if (f->widthBlock) QJL_HeapFree(f->widthBlock);
  QJL_HeapFree(f->charMap);
  QJL_ArcToolFree(f->arcHandle);
  QJL_HeapFree(f);
}

// A glyph past the member's cells is drawn as the fallback glyph, and as
// nothing when that lies outside too.
void QJL_FontGetGlyph(QJL_Font *f, u16 code, u8 *pixels, QJL_GlyphMetrics *metrics) {
  u32 g = QJL_FontGetCharIndex(f, code);
  if (!CellInside(f, g)) {
    if (f->glyphCount) Warn(f, "a glyph lies past its end");
    g = f->fallbackGlyph;
  }
  // The caller must supply all 128 bytes. Clearing them removes the previous glyph, since a copy
  // for a small cell does not write every tile.
  std::memset(pixels, 0, TEMP_BYTES);
  if (!CellInside(f, g)) {
    *metrics = {0, 0, 0, f->header.lineHeight};
    return;
  }
  f->getGlyph(f, g);
  // Starts behind the metric bytes and ends with the cell. The first byte is loaded on the next
  // line, which makes the 8 bits left true.
  g_GlyphBitReader = {f->cellBuffer + CELL_HEAD, f->cellBuffer + f->glyphHeader.cellSize, 8, 0};
  g_GlyphBitReader.current = g_GlyphBitReader.p < g_GlyphBitReader.end ? *g_GlyphBitReader.p++ : 0;
  f->bitmapCopy(f, pixels);
  *metrics = {f->cellBuffer[0], f->cellBuffer[1], f->cellBuffer[2], f->header.lineHeight};
}

u8 QJL_FontGetCharWidth(const QJL_Font *f, u16 code) { return f->getWidth(f, QJL_FontGetCharIndex(f, code)); }
u8 QJL_FontGetCharHeight(const QJL_Font *f) { return f->header.lineHeight; }

// ---- measuring

static const u16 *StrEnd(const QJL_StrBuf *s) { return s->chars + s->capacity + 1; }

static u32 LineWidth(const u16 *p, const u16 *end, const QJL_Font *f, u32 spacing, const u16 **next) {
  u32 w = 0;
  for (u16 c; (c = CodeAt(p, end)) != CHAR_EOM && c != CHAR_CR;) {
    if (c == CHAR_CMD) {
      if (!CmdFits(p, end)) {
        p = end;
        break;
      }
      p = StrCmd_Skip(p);
      continue;
    }
    // Spacing is added after the last character too: three characters of width 8 with spacing 1
    // measure 27.
    w += QJL_FontGetCharWidth(f, c) + spacing;
    p++;
  }
  // Points past the line break, or at the end if there was none. The callers look at the word
  // before it to tell the two apart.
  if (next) *next = CodeAt(p, end) == CHAR_CR ? p + 1 : p;
  return w;
}

u32 QJL_FontGetLineWidth(const u16 *p, const QJL_Font *f, u32 spacing, const u16 **next) {
  return LineWidth(p, nullptr, f, spacing, next);
}

u32 QJL_FontGetLineWidths(const QJL_StrBuf *s, const QJL_Font *f, u32 spacing, u32 *widths, u32 max) {
  const u16 *p = s->chars, *end = StrEnd(s);
  u32 n = 0;
  while (n < max) {
    const u16 *next;
    widths[n++] = LineWidth(p, end, f, spacing, &next);
    // A final line break opens one more, empty line: a letter and a break give two widths, the
    // second 0.
    if (CodeAt(next, end) == CHAR_EOM && (next == p || next[-1] != CHAR_CR)) break;
    p = next;
  }
  return n;
}

u32 QJL_FontGetBlockWidth(const QJL_StrBuf *s, const QJL_Font *f, u32 spacing) {
  const u16 *p = s->chars, *end = StrEnd(s);
  u32 widest = 0;
  for (;;) {
    const u16 *next;
    const u32 w = LineWidth(p, end, f, spacing, &next);
    if (w > widest) widest = w;
    // On that last empty line the word before is still the break. Without the next == p test the
    // loop would never end.
    if (CodeAt(next, end) == CHAR_EOM && (next == p || next[-1] != CHAR_CR)) break;
    p = next;
  }
  return widest;
}

u32 QJL_FontGetLineCount(const QJL_StrBuf *s) {
  const u16 *end = StrEnd(s);
  u32 lines = 1;
  for (const u16 *p = s->chars; CodeAt(p, end) != CHAR_EOM;) {
    if (*p == CHAR_CMD) {
      if (!CmdFits(p, end)) break;
      p = StrCmd_Skip(p);
      continue;
    }
    if (*p++ == CHAR_CR) lines++;
  }
  return lines;
}

u32 QJL_FontGetBlockHeight(const QJL_StrBuf *s, const QJL_Font *f) {
  return QJL_FontGetLineCount(s) * f->header.lineHeight;
}

BOOL QJL_FontCopyLine(const QJL_StrBuf *s, QJL_StrBuf *copy, u32 line) {
  QJL_StrBufClear(copy);
  const u16 *p = s->chars, *end = StrEnd(s);
  // Steps over a control code as a whole, so a parameter that equals the line break or the end
  // code is not taken for one.
  const auto step = [&](const u16 *q) { return *q != CHAR_CMD ? q + 1 : CmdFits(q, end) ? StrCmd_Skip(q) : end; };
  for (u32 l = 0; l < line; l++) {
    while (CodeAt(p, end) != CHAR_EOM && *p != CHAR_CR) p = step(p);
    // The text ended before the wanted line. The copy has been cleared but gets no end code from
    // here.
    if (CodeAt(p, end) == CHAR_EOM) return FALSE;
    p++;
  }
  if (CodeAt(p, end) == CHAR_EOM && line > 0) return FALSE;  // the empty line after a final break
  while (CodeAt(p, end) != CHAR_EOM && *p != CHAR_CR)
    for (const u16 *after = step(p); p < after; p++) QJL_StrBufAppend(copy, *p);
  QJL_StrBufAppend(copy, CHAR_EOM);
  return TRUE;
}

// ---- the renderer

void QJL_TextRndInit(HeapID heap) {
  // The string code is told which word ends a string, to match the CHAR_EOM that this renderer
  // stops at.
  QJL_StrBufSetTerminator(CHAR_EOM);
  g_TextRendererTempBitmap = QJL_BitmapCreate(2, 2, TEMP_TILE_BYTES, heap);
}

QJL_TextRnd *QJL_TextRndGetShared(void) { return &g_TextRenderer; }

// The glyph into the scratch bitmap, then its glyph width by line height
// to the pen.
static void QJL_TextRndDrawCharProc_IDX4(QJL_TextRnd *r, u16 code, QJL_GlyphMetrics *m) {
  QJL_FontGetGlyph(r->font, code, g_TextRendererTempBitmap->pixels, m);
  QJL_BitmapCopyArea(g_TextRendererTempBitmap, r->bitmap, 0, 0, (s16)(r->x + m->left), r->y, m->width, m->height,
                     0);
}

static void QJL_TextRndDrawCharProc_IDX8(QJL_TextRnd *r, u16 code, QJL_GlyphMetrics *m) {
  QJL_FontGetGlyph(r->font, code, g_TextRendererTempBitmap->pixels, m);
  QJL_BitmapCopyAreaRebased(g_TextRendererTempBitmap, r->bitmap, 0, 0, (s16)(r->x + m->left), r->y, m->width,
                            m->height, 15, 0);
}

void QJL_TextRndBind(QJL_TextRnd *r, QJL_Font *font, QJL_Bitmap *bitmap, s32 x, s32 y) {
  r->bitmap = bitmap;
  r->font = font;
  // A tile of 8 by 8 pixels at 4 bits is 32 bytes; any other size takes the 8-bit path.
  r->drawChar = bitmap->bytesPerTile == 32 ? QJL_TextRndDrawCharProc_IDX4 : QJL_TextRndDrawCharProc_IDX8;
  r->x = (s16)x;
  r->y = (s16)y;
  r->originX = x;
  r->originY = (u32)y & 0x3FF;
  r->colourState = TEXTRND_COLOUR_PENDING;
  // Keeps the shared colours as they are at binding, so that layout code 1 can return to them.
  r->baseColour = r->colour = CurrentColour();
  // No limit until a string buffer is drawn: a bare string given to QJL_TextRndDrawString must
  // have its end code.
  r->end = nullptr;
}

void QJL_TextRndSetDefaultColor(QJL_TextRnd *r, u16 colour) {
  r->colour = colour;
  // The colour is only noted here; QJL_TextRndDrawStrBuf puts it into the lookup.
  r->colourState = TEXTRND_COLOUR_PENDING;
}

static void Layout(QJL_TextRnd *r, const u16 *cmd, const u16 *after) {
  switch (StrCmd_Index(cmd)) {
  case 0: {
    const u16 c = QJL_TextRndPackColour(Param(cmd, 0), Param(cmd, 1), Param(cmd, 2));
    ApplyColour(c);
    r->colour = c;
    break;
  }
  case 1: ApplyColour(r->baseColour); break;
  case 2: {
    // Centres what is left of the line between originX and the right edge. With a bitmap 240 wide,
    // originX 8 and a line of 100, x is 8 + 132 / 2 = 74; a line too wide starts at originX.
    const s32 w = r->bitmap->width - r->originX, line = (s32)LineWidth(after, r->end, r->font, 0, nullptr);
    r->x = (s16)(line < w ? r->originX + (w - line) / 2 : r->originX);
    break;
  }
  case 3: {
    const s32 line = (s32)LineWidth(after, r->end, r->font, 0, nullptr);
    // Sets the rest of the line against the right edge, less one pixel and the parameter: 240 -
    // 100 - 1 - 4 gives 135.
    r->x = (s16)(r->bitmap->width - line - 1 - Param(cmd, 0));
    break;
  }
  // The parameter is signed, so the pen can move back; code 5 below sets x from the bitmap's edge,
  // not from originX.
  case 4: r->x = (s16)(r->x + (s16)Param(cmd, 0)); break;
  case 5: r->x = (s16)Param(cmd, 0); break;
  default: break;  // 6: a mark the word sets measure to
  }
}

static void Colour(QJL_TextRnd *r, const u16 *cmd) {
  if (StrCmd_Index(cmd) != 0) return;
  const u32 n = Param(cmd, 0);
  if (n == 255) {
    ApplyColour(r->colour);
    return;
  }
  // Each number names a neighbouring pair of colours: 3 gives letter 7 and shadow 8, while the
  // background stays that of the binding.
  const u16 c = QJL_TextRndPackColour(2 * n + 1, 2 * n + 2, r->baseColour & 31);
  ApplyColour(c);
  r->colour = c;
}

// Works through codes and line breaks until it has drawn one glyph, then returns where to go on,
// so a caller can print a character at a time. It returns p itself at the end of the string.
const u16 *QJL_TextRndDrawString(QJL_TextRnd *r, const u16 *p, BOOL pass) {
  for (;;) {
    const u16 c = CodeAt(p, r->end);
    if (c == CHAR_CMD) {
      if (!CmdFits(p, r->end)) return r->end;
      const u32 category = StrCmd_Category(p);
      // Without pass the stream code is left for the caller, who must step over it before calling
      // again.
      if (category == STRCMD_STREAM && !pass) return p;
      const u16 *after = StrCmd_Skip(p);
      if (category == STRCMD_LAYOUT) Layout(r, p, after);
      else if (category == STRCMD_COLOUR) Colour(r, p);
      p = after;
    } else if (c == CHAR_CR) {
      r->x = (s16)r->originX;
      // The step is a constant, not the font's line height that QJL_FontGetBlockHeight uses.
      r->y = (s16)(r->y + TEXTRND_LINE_STEP);
      p++;
    } else if (c == CHAR_EOM) {
      return p;
    } else {
      QJL_GlyphMetrics m;
      r->drawChar(r, c, &m);
      r->x = (s16)(r->x + m.advance);
      return p + 1;
    }
  }
}

void QJL_TextRndDrawStrBuf(QJL_TextRnd *r, const QJL_StrBuf *s) {
  const u16 saved = CurrentColour();
  bool changed = false;
  if (r->colourState == TEXTRND_COLOUR_PENDING && r->colour != saved) {
    ApplyColour(r->colour);
    changed = true;
  }
  r->colourState = TEXTRND_COLOUR_APPLIED;
  // The limit belongs to this buffer, so it is set only for the loop and cleared after it.
  r->end = StrEnd(s);
  for (const u16 *p = s->chars; CodeAt(p, r->end) != CHAR_EOM;) p = QJL_TextRndDrawString(r, p, TRUE);
  r->end = nullptr;
  // Puts back the shared colours that the pending colour replaced.
  if (changed) ApplyColour(saved);
}

void QJL_TextRendererDrawToBitmap(QJL_Bitmap *bitmap, s32 x, s32 y, const QJL_StrBuf *s, QJL_Font *font) {
  // Binds the shared renderer anew, so whatever it was bound to before is lost.
  QJL_TextRndBind(&g_TextRenderer, font, bitmap, x, y);
  QJL_TextRndDrawStrBuf(&g_TextRenderer, s);
}

void QJL_TextRendererDrawToBitmapEx(QJL_Bitmap *bitmap, s32 x, s32 y, const QJL_StrBuf *s, QJL_Font *font,
                                    u32 colour) {
  QJL_TextRndBind(&g_TextRenderer, font, bitmap, x, y);
  // Must come after the binding, which resets the colour to the current one.
  QJL_TextRndSetDefaultColor(&g_TextRenderer, (u16)colour);
  QJL_TextRndDrawStrBuf(&g_TextRenderer, s);
}

} // namespace QZ_NS
