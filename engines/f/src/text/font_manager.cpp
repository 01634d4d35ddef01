// Font managers. Everything the header says is checked against the member
// before use, so a glyph or width read never leaves it; a font too short
// for the replacement glyph gives blank, zero-width glyphs for codes it
// lacks, and code 0 draws and measures nothing.
#include "f/font_manager.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/char_code.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/string.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {
// The tile sizes are bytes for 8 x 8 pixels: 16 at 2 bits each as stored, 32 at 4 bits each as
// drawn.
enum : u32 {
  GLYPH_ACCESS_MODES = 2,
  TILE_2BPP = 16,
  TILE_4BPP = 32,
  NO_GLYPH = 0xFFFFFFFF,
  CURSOR_CONTROL = 0x0203,
  CURSOR_MARGIN = 12,
};
} // namespace

// Declared ahead because the two tables below name these functions before their bodies appear.
static void LoadGlyphsImmediate(FontManager *manager, u32 heapId);
static void LoadGlyphsLazy(FontManager *manager, u32 heapId);
static void FreeGlyphsImmediate(FontManager *manager);
static void FreeGlyphsLazy(FontManager *manager);

typedef void (*LoadGlyphsFunc)(FontManager *manager, u32 heapId);
typedef void (*FreeGlyphsFunc)(FontManager *manager);
// Both tables are indexed by access mode, so their order must follow the GLYPH_ACCESS_ values and
// each loader must share its index with the function that frees its work.
QZ_MACHDATA static LoadGlyphsFunc sLoadGlyphFuncs[GLYPH_ACCESS_MODES] = {LoadGlyphsImmediate, LoadGlyphsLazy};
QZ_MACHDATA static FreeGlyphsFunc sFreeGlyphFuncs[GLYPH_ACCESS_MODES] = {FreeGlyphsImmediate, FreeGlyphsLazy};

static void Refuse(const FontManager *manager, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": font member %u of archive %u %s\n", manager->fontMember,
               manager->fontArchive ? manager->fontArchive->archiveId : 0u, why);
}

// The stored glyph of a code, or NO_GLYPH when the font has none for it.
static u32 GlyphIndex(const FontManager *manager, u16 code) {
  // Codes count from 1 and glyphs from 0. In a font of 500 glyphs code 1 is glyph 0, code 500 is
  // glyph 499, and code 501 falls back to the replacement glyph.
  if (code == 0) return NO_GLYPH;
  const u32 index = code > manager->header.numGlyphs ? (u32)FONT_REPLACEMENT_GLYPH : code - 1u;
  // The replacement itself may lie past the end of a short font, so the bound is tested after the
  // fallback.
  return index < manager->header.numGlyphs ? index : NO_GLYPH;
}

// The index is ignored, but the parameter stays so that this and WidthFromTable can both stand
// behind widthFunc.
static u8 WidthFixed(FontManager *manager, u32) { return manager->header.maxWidth; }

static u8 WidthFromTable(FontManager *manager, u32 index) {
  if (index >= manager->header.numGlyphs) index = FONT_REPLACEMENT_GLYPH;
  return index < manager->header.numGlyphs ? manager->glyphWidths[index] : 0;
}

static u32 CodeWidth(FontManager *manager, u16 code) {
  // A monospace font answers before any glyph lookup, so codes it lacks still take a full cell.
  if (manager->isMonospace) return manager->header.maxWidth;
  const u32 index = GlyphIndex(manager, code);
  return index == NO_GLYPH ? 0 : manager->widthFunc(manager, index);
}

// The stored tiles into the places the shape gives.
static void Expand(const FontManager *manager, const u8 *stored, TextGlyph *glyph) {
  // The glyph buffer is a grid of 2 x 2 tiles, numbered 0 and 1 above 2 and 3. A glyph one tile
  // wide and two high has shape 1, so its second tile goes from stored byte 16 to place 2, byte 64
  // of gfx.
  static constexpr u8 kPlaces[4][4] = {{0}, {0, 2}, {0, 1}, {0, 1, 2, 3}};
  static constexpr u8 kTiles[4] = {1, 2, 2, 4};
  const u32 shape = manager->glyphShape;
  for (u32 t = 0; t < kTiles[shape]; t++)
    Text_DecompressGlyph(stored + t * TILE_2BPP, glyph->gfx + kPlaces[shape][t] * TILE_4BPP);
}

// The index must be below numGlyphs, as GlyphIndex guarantees; it is not checked again here.
static void DecompressGlyph_FromRAM(FontManager *manager, u32 index, TextGlyph *glyph) {
  Expand(manager, manager->glyphs + index * manager->glyphSize, glyph);
}

// Reads one glyph from the archive on each call, through a buffer the manager owns. With 64-byte
// glyphs, glyph 3 lies 192 bytes after glyphOffset.
static void DecompressGlyph_FromVARC(FontManager *manager, u32 index, TextGlyph *glyph) {
  VARC_ReadFromMember(manager->fontArchive, manager->fontMember,
                      manager->header.glyphOffset + index * manager->glyphSize, manager->glyphSize,
                      manager->glyphBuffer);
  Expand(manager, manager->glyphBuffer, glyph);
}

static void LoadGlyphsImmediate(FontManager *manager, u32 heapId) {
  const u32 size = manager->header.numGlyphs * manager->glyphSize;
  // An empty font still asks for one byte, so a null result can only mean that the memory ran out.
  manager->glyphs = (u8 *)Heap_Alloc(heapId, size ? size : 1);
  if (!manager->glyphs) {
    // Without the memory the font stays readable one glyph at a time.
    manager->glyphAccessMode = GLYPH_ACCESS_LAZY;
    // With the mode now lazy, Delete and the mode switch pick the free function that has nothing
    // to free, and a later switch to immediate access tries the allocation again.
    manager->glyphFunc = DecompressGlyph_FromVARC;
    return;
  }
  VARC_ReadFromMember(manager->fontArchive, manager->fontMember, manager->header.glyphOffset, size, manager->glyphs);
  manager->glyphFunc = DecompressGlyph_FromRAM;
}

// Allocates nothing; glyphs are read when they are asked for.
static void LoadGlyphsLazy(FontManager *manager, u32) {
  manager->glyphFunc = DecompressGlyph_FromVARC;
}

static void FreeGlyphsImmediate(FontManager *manager) {
  if (manager->glyphs) Heap_Free(manager->glyphs);
  manager->glyphs = nullptr;
}

static void FreeGlyphsLazy(FontManager *) {}

// The header, its widths and its shape; false with one line when the member
// can't be used.
static BOOL FontManager_Init(FontManager *manager, BOOL fixedWidth, u32 heapId) {
  // An archive that didn't open has said so itself.
  if (!manager->fontArchive->opened) return FALSE;
  const u32 size = VARC_GetMemberSize(manager->fontArchive, manager->fontMember);
  // Tested before the header is read, as all later checks rely on its fields.
  if (size < sizeof(FontHeader)) {
    Refuse(manager, "is too short for a font header");
    return FALSE;
  }
  VARC_ReadFromMember(manager->fontArchive, manager->fontMember, 0, sizeof(FontHeader), &manager->header);
  const FontHeader &h = manager->header;
  if (h.glyphWidthTiles > 2 || h.glyphHeightTiles > 2) ErrorHandling_AssertFail();
  // Subtracting 1u makes 0 wrap to a huge value, so one comparison rejects both 0 and anything
  // above 2.
  if (h.glyphWidthTiles - 1u > 1 || h.glyphHeightTiles - 1u > 1) {
    Refuse(manager, "has glyphs of neither 1 nor 2 tiles");
    return FALSE;
  }
  // Numbers the four shapes for Expand: 1 x 1 is 0, one wide and two high is 1, two wide and one
  // high is 2, and 2 x 2 is 3. The size of a 2 x 2 glyph is 2 * 16 * 2 = 64 bytes.
  manager->glyphShape = (h.glyphWidthTiles - 1u) * 2 + (h.glyphHeightTiles - 1u);
  manager->glyphSize = h.glyphWidthTiles * TILE_2BPP * h.glyphHeightTiles;
  // The sum is made in 64 bits so that large header values can't wrap. For example, 100 glyphs of
  // 64 bytes at offset 16 need a member of at least 6416 bytes.
  if ((u64)h.glyphOffset + (u64)h.numGlyphs * manager->glyphSize > size) {
    Refuse(manager, "counts more glyphs than it holds");
    return FALSE;
  }
  manager->isMonospace = fixedWidth ? 1 : 0;
  // A fixed-width font never looks at the width table, so glyphWidths stays null and the table's
  // offset is not checked.
  if (fixedWidth) {
    manager->widthFunc = WidthFixed;
    return TRUE;
  }
  if (h.widthTableOffset == 0) ErrorHandling_AssertFail();
  if ((u64)h.widthTableOffset + h.numGlyphs > size) {
    Refuse(manager, "has a width table past its end");
    return FALSE;
  }
  // One byte for each glyph, indexed like the glyphs from 0, and at least one byte so that null
  // means failure.
  manager->glyphWidths = (u8 *)Heap_Alloc(heapId, h.numGlyphs ? h.numGlyphs : 1);
  if (!manager->glyphWidths) return FALSE;
  VARC_ReadFromMember(manager->fontArchive, manager->fontMember, h.widthTableOffset, h.numGlyphs,
                      manager->glyphWidths);
  manager->widthFunc = WidthFromTable;
  return TRUE;
}

FontManager *FontManager_New(u32 archiveId, u32 memberIdx, u32 glyphAccessMode, BOOL fixedWidth, u32 heapId) {
  if (glyphAccessMode >= GLYPH_ACCESS_MODES) return nullptr;
  FontManager *manager = (FontManager *)Heap_Alloc(heapId, sizeof(FontManager));
  if (!manager) return nullptr;
  // The cleanup below tests the fields to see how far the setup came, so they must start as null.
  std::memset(manager, 0, sizeof(*manager));
  manager->fontMember = memberIdx;
  manager->fontArchive = VARC_ctor(archiveId, heapId);
  // The archive comes first because FontManager_Init reads through it. On failure all that was
  // obtained is given back and the caller only sees null.
  if (!manager->fontArchive || !FontManager_Init(manager, fixedWidth, heapId)) {
    if (manager->glyphWidths) Heap_Free(manager->glyphWidths);
    if (manager->fontArchive) VARC_dtor(manager->fontArchive);
    Heap_Free(manager);
    return nullptr;
  }
  // Set before the loader runs, because LoadGlyphsImmediate changes it to lazy when memory is
  // short. Setting it afterwards would undo that.
  manager->glyphAccessMode = glyphAccessMode;
  sLoadGlyphFuncs[glyphAccessMode](manager, heapId);
  return manager;
}

void FontManager_Delete(FontManager *manager) {
  if (!manager) return;
  // Chosen by the current mode, which can differ from the one asked for at creation.
  sFreeGlyphFuncs[manager->glyphAccessMode](manager);
  if (manager->glyphWidths) Heap_Free(manager->glyphWidths);
  VARC_dtor(manager->fontArchive);
  Heap_Free(manager);
}

void FontManager_SwitchGlyphAccessMode(FontManager *manager, u32 glyphAccessMode, u32 heapId) {
  if (glyphAccessMode >= GLYPH_ACCESS_MODES) {
    ErrorHandling_AssertFail();
    return;
  }
  // Asking for the mode in use costs nothing: no glyphs are freed or read again.
  if (manager->glyphAccessMode == glyphAccessMode) return;
  // After an immediate font is freed, glyphFunc still points at the reader of the freed glyphs
  // until the loader below replaces it, so nothing may fetch a glyph between the two.
  sFreeGlyphFuncs[manager->glyphAccessMode](manager);
  manager->glyphAccessMode = glyphAccessMode;
  sLoadGlyphFuncs[glyphAccessMode](manager, heapId);
}

void FontManager_TryLoadGlyph(FontManager *manager, u16 code, TextGlyph *glyph) {
  const u32 index = GlyphIndex(manager, code);
  if (index == NO_GLYPH) {
    // Nothing to draw: transparent tiles of no width.
    std::memset(glyph->gfx, 0, sizeof(glyph->gfx));
    // A code missing from a monospace font still advances by a full cell, while code 0 advances by
    // nothing.
    glyph->width = manager->isMonospace && code != 0 ? manager->header.maxWidth : 0;
  } else {
    // The pixels are coloured here from the current half-row table, so a colour change must come
    // before the fetch.
    manager->glyphFunc(manager, index, glyph);
    glyph->width = manager->widthFunc(manager, index);
  }
  glyph->height = manager->header.maxHeight;
}

// Past a control code, stopping at an end code a short one would hide.
static const u16 *SkipArg(const u16 *codes) {
  // A control code is followed by its kind, a count and that many arguments, so a count of 2 makes
  // 5 codes in all.
  const u32 n = 3u + codes[2];
  for (u32 i = 1; i < n; i++)
    if (codes[i] == CHAR_EOS) return codes + i;
  return codes + n;
}

// Sum minus one spacing, and 0 for no glyph at all.
static u32 LessSpacing(u32 sum, u32 letterSpacing) { return sum >= letterSpacing ? sum - letterSpacing : 0; }

u32 FontManager_CalcStringWidth(FontManager *manager, const u16 *codes, u32 letterSpacing) {
  u32 width = 0;
  while (*codes != CHAR_EOS) {
    if (*codes == CHAR_FORMAT_ARG) {
      codes = SkipArg(codes);
      // SkipArg may stop on the end code itself, which must not be measured or stepped over.
      if (*codes == CHAR_EOS) break;
    }
    // Spacing is added after each glyph and one is taken off at the end: three glyphs of 8 with
    // spacing 1 add up to 27 and measure 26.
    width += CodeWidth(manager, *codes) + letterSpacing;
    codes++;
  }
  return LessSpacing(width, letterSpacing);
}

BOOL FontManager_AreAllCharsValid(FontManager *manager, const u16 *codes) {
  while (*codes != CHAR_EOS) {
    if (*codes == CHAR_FORMAT_ARG) {
      codes = SkipArg(codes);
      continue;
    }
    // Code 0 wraps to the largest u32 and fails along with codes above numGlyphs. Arguments of
    // control codes are skipped unchecked, and an empty string is valid.
    if ((u32)(*codes - 1) >= manager->header.numGlyphs) return FALSE;
    codes++;
  }
  return TRUE;
}

u32 FontManager_CalcMaxLineWidth(FontManager *manager, const u16 *codes, u32 letterSpacing) {
  u32 max = 0, sum = 0;
  for (;;) {
    const u16 c = *codes;
    if (c == CHAR_FORMAT_ARG) {
      codes = SkipArg(codes);
      continue;
    }
    // The end code closes a line just as a break does, so the last line counts before the return.
    // Lines of 26 and 18 give 26.
    if (c == CHAR_EOS || c == CHAR_LINE_BREAK) {
      const u32 line = LessSpacing(sum, letterSpacing);
      if (line > max) max = line;
      if (c == CHAR_EOS) return max;
      sum = 0;
    } else {
      sum += CodeWidth(manager, c) + letterSpacing;
    }
    codes++;
  }
}

u32 FontManager_CalcStringWidthWithCursorControl(FontManager *manager, const u16 *codes) {
  u32 width = 0;
  while (*codes != CHAR_EOS) {
    if (*codes == CHAR_FORMAT_ARG) {
      // The control code sets the position instead of adding to it, dropping the width summed so
      // far. An argument of 112 gives 100, and the glyphs after it add to that. The count is
      // tested so that codes[3] really is an argument.
      if (codes[1] == CURSOR_CONTROL && codes[2] >= 1) width = codes[3] - (u32)CURSOR_MARGIN;
      codes = SkipArg(codes);
      continue;
    }
    width += CodeWidth(manager, *codes);
    codes++;
  }
  return width;
}

} // namespace QZ_NS
