// Fonts: glyph cells streamed from the archive or cached, the character
// maps, the compact width table and the expansion into 4-bit tiles. Every
// offset the member gives is checked against it: a glyph or map outside
// reads as the replacement glyph or as nothing, and the file is named once.
#include "m2/font.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// Turns character codes into 4-bit tile pixels and measures text with the same font data.
// QJL_FontCreate reads one archive member and chooses the functions that fetch cells, look up
// advances and expand pixels, so it must come before every other font call. Drawing goes from code
// to glyph index through the maps, then from cell bytes through the bit reader and the colour
// table into the caller's tiles. The bit reader and colour table are shared by all fonts, so one
// cell is expanded completely before the next begins, and a colour change affects whichever font
// draws next.
struct GlyphBitReader {
  const u8 *p;
  const u8 *end;
  u32 bitsLeft;
  u32 current;  // unread bits at the top of the byte
};

// Indexed by eight font bits, that is four 2-bit pixels with the leftmost on top; the entry holds
// the same four pixels at 4 bits, leftmost in the low nibble.
QZ_MACHDATA static u16 TEXT_COLOR_SHUFFLE_LUT[256];
// ReadBits masks before it shifts, so entry n has to select the top n bits of a byte.
QZ_MACHDATA static u8 BIT_COUNT_TO_BIT_MASK[9];
QZ_ASSET(QZ_GAME_CODE, "font_TEXT_COLOR_SHUFFLE_LUT", TEXT_COLOR_SHUFFLE_LUT, "u16")
QZ_ASSET(QZ_GAME_CODE, "font_BIT_COUNT_TO_BIT_MASK", BIT_COUNT_TO_BIT_MASK, "u8")
QZ_MACHDATA static u8 g_LastTextColor2[3] = {1, 2, 0};
QZ_MACHBSS static GlyphBitReader g_GlyphBitReader;

// MAX_MAPS bounds the walk, so a chain of maps that loops back on itself still ends. CELL_HEAD
// counts the metric bytes ahead of a cell's pixel bits.
enum : u32 { MAP_HEADER = 12, MAX_MAPS = 256, CELL_HEAD = 3 };

// Built from single bytes, so the value is little-endian and p needs no alignment.
static u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
static u32 Get32(const u8 *p) { return (u32)Get16(p) | (u32)Get16(p + 2) << 16; }

// One flag serves every message, so after a font's first fault a different one is silent too.
static void Warn(QJL_Font *f, const char *what) {
  if (f->warned) return;
  f->warned = 1;
  std::fprintf(stderr, "qzport: font file %u: %s\n", f->datId, what);
}

// The offset counts from the member's start and is not checked here; callers compare it with
// memberSize first.
static void ReadAt(QJL_Font *f, u32 offset, u32 size, void *out) {
  QJL_ArcToolSeek(f->arcHandle, f->dataOffset + offset);
  QJL_ArcToolReadRaw(f->arcHandle, size, out);
}

// ---- colours

void QJL_TextRndUpdateColorIndexLUT(u8 letter, u8 shadow, u8 background) {
  g_LastTextColor2[0] = letter;
  g_LastTextColor2[1] = shadow;
  g_LastTextColor2[2] = background;
  // Pixel value 0 stays colour 0 whatever is asked for; the background colour belongs to pixel
  // value 3.
  const u8 colour[4] = {0, (u8)(letter & 0xF), (u8)(shadow & 0xF), (u8)(background & 0xF)};
  for (u32 v = 0; v < 256; v++) {
    u32 e = 0;
    // With colours 1, 2, 0 the byte 0x1B holds pixels 0, 1, 2, 3 and becomes 0x0210.
    for (u32 px = 0; px < 4; px++) e |= (u32)colour[(v >> (6 - 2 * px)) & 3] << (4 * px);
    TEXT_COLOR_SHUFFLE_LUT[v] = (u16)e;
  }
}

void QJL_TextRndInitColorIndexLUT(void) { QJL_TextRndUpdateColorIndexLUT(1, 2, 0); }
void QJL_TextRndResetColorIndexLUT(void) { QJL_TextRndUpdateColorIndexLUT(1, 2, 0); }

void QJL_TextRndGetGlobalColors(u8 *letter, u8 *shadow, u8 *background) {
  *letter = g_LastTextColor2[0];
  *shadow = g_LastTextColor2[1];
  *background = g_LastTextColor2[2];
}

// Compares the values as they were passed, not their low four bits, so 0x11 after 1 counts as a
// change although the table would come out equal.
BOOL QJL_TextRndCheckColorIndexChange(u8 letter, u8 shadow, u8 background) {
  return letter != g_LastTextColor2[0] || shadow != g_LastTextColor2[1] || background != g_LastTextColor2[2];
}

// ---- the bit reader and the cell expansion

static u32 ReadBits(u32 n) {
  // The result is left-aligned in its byte: a group shorter than 8 bits fills the first pixels and
  // leaves the rest 0. n may be at most 8, since at most one new byte is fetched.
  GlyphBitReader &r = g_GlyphBitReader;
  u32 out;
  if (r.bitsLeft >= n) {
    out = r.current & BIT_COUNT_TO_BIT_MASK[n];
    r.current = (r.current << n) & 0xFF;
    r.bitsLeft -= n;
  } else {
    u32 have = r.bitsLeft;
    out = r.current & BIT_COUNT_TO_BIT_MASK[have];
    // Past the cell's end the bits read as 0, so a short cell gives empty pixels.
    u32 next = r.p < r.end ? *r.p++ : 0;
    u32 rest = n - have;
    // With 4 bits left and 8 wanted, the next byte's top 4 bits move down behind the held ones and
    // its low 4 stay for the next call.
    out |= (next & BIT_COUNT_TO_BIT_MASK[rest]) >> have;
    r.current = (next << rest) & 0xFF;
    r.bitsLeft = 8 - rest;
  }
  return out & 0xFF;
}

// Groups of bits a row, each giving four pixels: 8 and lastBits (one tile
// column), 8, 8, 8, lastBits (16 x 8) or 8, 8, lastBits (16 x 16, whose right
// tiles get only their first four pixels a row).
static void CellCopy(const QJL_Font *f, u8 *pixels) {
  u32 groups[4], n = 0;
  if (f->tileColumns == 1) {
    groups[n++] = 8;
  } else if (f->tileRows == 1) {
    groups[n++] = 8;
    groups[n++] = 8;
    groups[n++] = 8;
  } else {
    groups[n++] = 8;
    groups[n++] = 8;
  }
  groups[n++] = f->lastBits;
  u32 rows = 8u * f->tileRows, cols = f->tileColumns;
  // In a 16 x 16 cell the last four pixels of each row are not written below, so they depend on
  // this clear.
  std::memset(pixels, 0, 32u * cols * f->tileRows);
  for (u32 row = 0; row < rows; row++)
    for (u32 k = 0; k < n; k++) {
      u16 four = TEXT_COLOR_SHUFFLE_LUT[ReadBits(groups[k])];
      u8 *at = pixels + ((row / 8) * cols + k / 2) * 32 + (row % 8) * 4 + (k % 2) * 2;
      at[0] = (u8)four;
      at[1] = (u8)(four >> 8);
    }
}
static void CellCopy8x8(const QJL_Font *f, u8 *p) { CellCopy(f, p); }
static void CellCopy8x16(const QJL_Font *f, u8 *p) { CellCopy(f, p); }
static void CellCopy16x8(const QJL_Font *f, u8 *p) { CellCopy(f, p); }
static void CellCopy16x16(const QJL_Font *f, u8 *p) { CellCopy(f, p); }

// ---- glyph cells

static bool CellInside(const QJL_Font *f, u32 g) {
  // The whole cell has to fit, hence g + 1: cells of 20 bytes from offset 100 in a 140-byte member
  // allow glyphs 0 and 1. The sum is 64-bit so that a large offset cannot wrap.
  return (u64)f->cellsOffset + ((u64)g + 1) * f->cellInfo.cellSize <= f->memberSize;
}

// Both getters expect a glyph that has passed CellInside.
static void GetGlyphStreamed(QJL_Font *f, u32 g) {
  ReadAt(f, f->cellsOffset + g * f->cellInfo.cellSize, f->cellInfo.cellSize, f->cellBuffer);
}
static void GetGlyphCached(QJL_Font *f, u32 g) {
  std::memcpy(f->cellBuffer, f->glyphCache + g * f->cellInfo.cellSize, f->cellInfo.cellSize);
}

static void InitStreamed(QJL_Font *f, HeapID) { f->glyphGetter = GetGlyphStreamed; }
static void InitCached(QJL_Font *f, HeapID heap) {
  u32 bytes = f->memberSize > f->cellsOffset ? f->memberSize - f->cellsOffset : 0;
  // An empty cell area still gets a small block, so FreeCache has one to release.
  f->glyphCache = (u8 *)QJL_HeapAlloc(heap, bytes ? bytes : 4, TRUE);
  if (bytes) ReadAt(f, f->cellsOffset, bytes, f->glyphCache);
  f->glyphGetter = GetGlyphCached;
}
static void FreeNothing(QJL_Font *) {}
static void FreeCache(QJL_Font *f) { QJL_HeapFree(f->glyphCache); }

typedef void (*FontInitSub)(QJL_Font *, HeapID);
typedef void (*FontFreeSub)(QJL_Font *);
// By load mode: streamed, cached.
QZ_MACHDATA static FontInitSub v_QJLFontInitSub[2] = {InitStreamed, InitCached};
// Must keep the order of the init table, as loadMode indexes both.
QZ_MACHDATA static FontFreeSub v_QJLFontFreeSub[2] = {FreeNothing, FreeCache};

// ---- character maps

u32 QJL_FontGetGlyphIndex(const QJL_Font *f, u16 c) {
  if (!f->maps) return 0;
  u32 at = 0;  // in the map block
  for (u32 walked = 0; walked < MAX_MAPS; walked++) {
    if ((u64)at + MAP_HEADER > f->mapBytes) return 0;
    const u8 *m = f->maps + at;
    u16 first = Get16(m), last = Get16(m + 2), method = Get16(m + 4);
    u32 next = Get32(m + 8);
    // The first map whose range holds the code decides, even when its answer is the replacement
    // glyph.
    if (c >= first && c <= last) {
      const u8 *d = m + MAP_HEADER;
      u32 room = f->mapBytes - at - MAP_HEADER;
      switch (method) {
      // A run of consecutive glyphs: with first 0x20 and a base of 5, code 0x23 gives glyph 8.
      case 0: return room >= 2 ? (u16)(c - first + Get16(d)) : f->replacementGlyph;
      case 1: return 2u * (c - first) + 2 <= room ? Get16(d + 2 * (c - first)) : f->replacementGlyph;
      case 2: {
        if (room < 2) return f->replacementGlyph;
        u32 count = Get16(d);
        // A list cut off by the member's end is searched as far as whole entries go.
        if (2 + 4ull * count > room) count = (room - 2) / 4;
        // The entries must be sorted by code. The bounds are signed so that an empty list starts
        // with hi at -1 and skips the loop.
        s32 lo = 0, hi = (s32)count - 1;
        while (lo <= hi) {
          s32 mid = (lo + hi) / 2;
          u16 code = Get16(d + 2 + 4 * mid);
          if (code == c) return Get16(d + 4 + 4 * mid);
          if (code < c) lo = mid + 1;
          else hi = mid - 1;
        }
        return f->replacementGlyph;
      }
      default: return f->replacementGlyph;
      }
    }
    // Links count from the member's start, so one below mapOffset would underflow. A code that no
    // map covers gives glyph 0, not the replacement glyph.
    if (next == 0 || next < f->fontInfo.mapOffset) return 0;
    at = next - f->fontInfo.mapOffset;
  }
  return 0;
}

// ---- advances

static u8 FixedAdvance(const QJL_Font *f, u32) { return f->fontInfo.defaultAdvance; }

// The table starts with three common advances. Each glyph has a 2-bit class that picks one of
// them, or 3 for a lookup in the hash table, whose negative entries lead on to lists of glyphs
// sharing a slot.
static u8 TableAdvance(const QJL_Font *f, u32 g) {
  const u8 *t = f->widthTable;
  u32 n = f->widthBytes;
  if (n < 16) return f->fontInfo.defaultAdvance;
  u32 classAt = Get32(t + 4), hashAt = Get32(t + 8), groupAt = Get32(t + 12);
  if ((u64)classAt + g / 4 >= n) return f->fontInfo.defaultAdvance;
  u32 k = (t[classAt + g / 4] >> (6 - 2 * (g % 4))) & 3;
  if (k < 3) return t[k];
  // p is the parity of glyph bits 9 to 12 and flips bit 3 of the slot: glyph 512 has p = 1 and
  // lands in slot 8.
  u32 p = ((g >> 9) ^ (g >> 10) ^ (g >> 11) ^ (g >> 12)) & 1;
  u32 h = ((g % 512) ^ (p * 8)) & 0x1FF;
  if ((u64)hashAt + h >= n) return f->fontInfo.defaultAdvance;
  s8 v = (s8)t[hashAt + h];
  if (v >= 0) return (u8)v;
  u64 at = groupAt;
  // -1 names the first group and -3 skips two; a group is a count byte followed by 3-byte entries.
  for (s32 skip = -v - 1; skip > 0; skip--) {
    if (at >= n) return f->fontInfo.defaultAdvance;
    at += 1 + 3ull * t[at];
  }
  if (at >= n) return f->fontInfo.defaultAdvance;
  u32 count = t[at];
  for (u32 i = 0; i < count && at + 1 + 3ull * i + 3 <= n; i++) {
    const u8 *e = t + at + 1 + 3 * i;
    // The glyph number is big-endian here, unlike the other fields.
    if ((u32)(e[0] << 8 | e[1]) == g) return e[2];
  }
  return f->fontInfo.defaultAdvance;
}

// ---- loading

QJL_Font *QJL_FontCreate(ARCID arc, u32 datId, u32 loadMode, u32 fixedWidth, HeapID heap) {
  // warned, and widthTable in a fixed-width font, are read later without being set here, so the
  // block has to arrive zeroed.
  QJL_Font *f = (QJL_Font *)QJL_HeapAlloc(heap, sizeof(QJL_Font), TRUE);
  f->loadMode = loadMode ? FONT_CACHED : FONT_STREAMED;
  f->datId = datId;
  f->arcHandle = QJL_ArcSysCreateFileHandle(arc, heap);
  f->memberSize = QJL_ArcToolGetDataLength(f->arcHandle, datId);
  f->dataOffset = QJL_ArcToolGetDataOfs(f->arcHandle, datId);
  u8 info[FONT_INFO_BYTES] = {};
  if (f->memberSize >= FONT_INFO_AT + FONT_INFO_BYTES) ReadAt(f, FONT_INFO_AT, FONT_INFO_BYTES, info);
  else Warn(f, "its header runs past its end");
  QJL_FontInfo &fi = f->fontInfo;
  fi = {info[0], info[1], Get16(info + 2), info[4], info[5], info[6], info[7],
        Get32(info + 8), Get32(info + 12), Get32(info + 16)};
  f->fixedWidth = fixedWidth ? 1 : 0;
  bool mapsOk = fi.mapOffset <= f->memberSize, widthsOk = fi.widthOffset <= fi.mapOffset && mapsOk;
  if (!f->fixedWidth && widthsOk) {
    // The width table has no length of its own; it runs up to the maps.
    f->widthBytes = fi.mapOffset - fi.widthOffset;
    f->widthTable = (u8 *)QJL_HeapAlloc(heap, f->widthBytes ? f->widthBytes : 4, TRUE);
    ReadAt(f, fi.widthOffset, f->widthBytes, f->widthTable);
    f->widthFn = TableAdvance;
  } else {
    if (!f->fixedWidth) Warn(f, "its width table lies outside it");
    f->widthFn = FixedAdvance;
  }
  u8 cell[FONT_CELL_INFO_BYTES] = {};
  if ((u64)fi.glyphOffset + FONT_CELL_INFO_BYTES <= f->memberSize) ReadAt(f, fi.glyphOffset, sizeof cell, cell);
  else Warn(f, "its glyphs lie outside it");
  f->cellInfo = {cell[0], cell[1], Get16(cell + 2), cell[4], cell[5], cell[6], cell[7]};
  u32 cw = f->cellInfo.cellWidth;
  f->tileColumns = (u8)((cw + 7) / 8);
  f->tileRows = (u8)((f->cellInfo.cellHeight + 7) / 8);
  if (f->tileColumns < 1 || f->tileColumns > 2 || f->tileRows < 1 || f->tileRows > 2) {
    if (f->memberSize) Warn(f, "its cells are of a size no font has");
    f->tileColumns = f->tileRows = 1;
  }
  // Pixels take 2 bits, so a width of 13 leaves one pixel, 2 bits, for the last group. A multiple
  // of 4 would give 0 and needs the full 8.
  f->lastBits = (u8)(cw % 4 == 0 ? 8 : (2 * cw) % 8);
  f->cellsOffset = fi.glyphOffset + FONT_CELL_INFO_BYTES;
  f->cellBuffer = (u8 *)QJL_HeapAlloc(heap, f->cellInfo.cellSize + 4u, TRUE);
  f->glyphCount = f->cellInfo.cellSize && f->memberSize > f->cellsOffset
                      ? (f->memberSize - f->cellsOffset) / f->cellInfo.cellSize
                      : 0;
  f->mapBytes = mapsOk ? f->memberSize - fi.mapOffset : 0;
  f->maps = (u8 *)QJL_HeapAlloc(heap, f->mapBytes ? f->mapBytes : 4, TRUE);
  if (f->mapBytes) ReadAt(f, fi.mapOffset, f->mapBytes, f->maps);
  // The lookup below can itself answer with the replacement glyph, so that has to be 0 first.
  f->replacementGlyph = 0;
  f->replacementGlyph = (u16)QJL_FontGetGlyphIndex(f, 0x3F);
  // InitCached reads cellsOffset and memberSize, so this comes after both are set.
  v_QJLFontInitSub[f->loadMode](f, heap);
  if (f->tileColumns == 1) f->cellCopy = f->tileRows == 1 ? CellCopy8x8 : CellCopy8x16;
  else f->cellCopy = f->tileRows == 1 ? CellCopy16x8 : CellCopy16x16;
  return f;
}

void QJL_FontFree(QJL_Font *f) {
  if (!f) return;
  v_QJLFontFreeSub[f->loadMode](f);
  QJL_HeapFree(f->cellBuffer);
  if (f->widthTable) QJL_HeapFree(f->widthTable);
  QJL_HeapFree(f->maps);
  QJL_ArcToolFree(f->arcHandle);
  QJL_HeapFree(f);
}

// A glyph past the member's cells is drawn as the replacement glyph, and
// as nothing when that is outside too.
void QJL_FontGetGlyph(QJL_Font *f, u16 code, u8 *pixels, QJL_GlyphInfo *info) {
  u32 g = QJL_FontGetGlyphIndex(f, code);
  if (!CellInside(f, g)) {
    Warn(f, "a glyph lies past its end");
    g = f->replacementGlyph;
  }
  // The size test also stops a cell too short to hold its metric bytes.
  if (!CellInside(f, g) || f->cellInfo.cellSize < CELL_HEAD) {
    std::memset(pixels, 0, 32u * f->tileColumns * f->tileRows);
    *info = {0, 0, 0, f->fontInfo.lineHeight};
    return;
  }
  f->glyphGetter(f, g);
  // Starting with no bits left makes the first read fetch the byte after the metrics.
  g_GlyphBitReader = {f->cellBuffer + CELL_HEAD, f->cellBuffer + f->cellInfo.cellSize, 0, 0};
  f->cellCopy(f, pixels);
  *info = {f->cellBuffer[0], f->cellBuffer[1], f->cellBuffer[2], f->fontInfo.lineHeight};
}

u8 QJL_FontGetCharWidth(const QJL_Font *f, u16 code) { return f->widthFn(f, QJL_FontGetGlyphIndex(f, code)); }
u8 QJL_FontGetCharHeight(const QJL_Font *f) { return f->fontInfo.lineHeight; }

// ---- measuring

u32 QJL_FontGetLineWidth(const u16 *p, const QJL_Font *f, u32 spacing, const u16 **next) {
  u32 w = 0;
  while (*p != CHAR_EOM && *p != CHAR_CR) {
    if (*p == CHAR_CMD) {
      p = QJL_StrCmdSkipCommand(p);
      continue;
    }
    // Spacing follows the last character too: three characters of width 8 with spacing 1 measure
    // 27.
    w += QJL_FontGetCharWidth(f, *p++) + spacing;
  }
  if (next) *next = *p == CHAR_CR ? p + 1 : p;
  return w;
}

u32 QJL_FontGetLineWidths(const QJL_StrBuf *buf, const QJL_Font *f, u32 spacing, u32 *widths, u32 max) {
  const u16 *p = buf->chars;
  u32 n = 0;
  while (n < max) {
    const u16 *next;
    widths[n++] = QJL_FontGetLineWidth(p, f, spacing, &next);
    // A final break is followed by one more empty line, so the end stops the loop only when no
    // break led to it. Testing next == p first keeps next[-1] inside the buffer.
    if (*next == CHAR_EOM && (next == p || next[-1] != CHAR_CR)) break;
    p = next;
  }
  return n;
}

u32 QJL_FontGetBlockWidth(const QJL_StrBuf *buf, const QJL_Font *f, u32 spacing) {
  const u16 *p = buf->chars;
  u32 widest = 0;
  for (;;) {
    const u16 *next;
    u32 w = QJL_FontGetLineWidth(p, f, spacing, &next);
    if (w > widest) widest = w;
    if (*next == CHAR_EOM && (next == p || next[-1] != CHAR_CR)) break;
    p = next;
  }
  return widest;
}

u32 QJL_FontGetLineCount(const QJL_StrBuf *buf) {
  u32 lines = 1;
  for (const u16 *p = buf->chars; *p != CHAR_EOM;) {
    if (*p == CHAR_CMD) {
      p = QJL_StrCmdSkipCommand(p);
      continue;
    }
    if (*p++ == CHAR_CR) lines++;
  }
  return lines;
}

u32 QJL_FontGetBlockHeight(const QJL_StrBuf *buf, const QJL_Font *f) {
  return QJL_FontGetLineCount(buf) * f->fontInfo.lineHeight;
}

BOOL QJL_FontCopyLine(const QJL_StrBuf *src, QJL_StrBuf *dst, u32 line) {
  QJL_StrBufClear(dst);
  const u16 *p = src->chars;
  for (u32 l = 0; l < line; l++) {
    while (*p != CHAR_EOM && *p != CHAR_CR) p = *p == CHAR_CMD ? QJL_StrCmdSkipCommand(p) : p + 1;
    if (*p == CHAR_EOM) return FALSE;
    p++;
  }
  if (*p == CHAR_EOM && line > 0) return FALSE;  // the empty line after a final break
  while (*p != CHAR_EOM && *p != CHAR_CR) {
    const u16 *end = *p == CHAR_CMD ? QJL_StrCmdSkipCommand(p) : p + 1;
    // A command is copied whole, so argument words that equal a break or the end mark do not cut
    // the line.
    for (; p < end; p++) QJL_StrBufAppend(dst, *p);
  }
  QJL_StrBufAppend(dst, CHAR_EOM);
  return TRUE;
}

} // namespace QZ_NS
