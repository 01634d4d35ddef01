// The fonts: a header and width table read once, glyphs unpacked through a
// half-row table from memory or from the archive per glyph. Every offset,
// count and cell size is checked against the member: a font that fails
// draws blank glyphs of width 0.
#include "e/font.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/rom_table.h"
#include "e/system.h"
#include "e/text_printer.h"
#include "e/varc.h"

namespace QZ_NS {

namespace {

// A stored tile is 8 rows of 2 bytes, two bits a pixel. Unpacked, it is 8 rows of 4 bytes, four
// bits a pixel.
enum : u32 { TILE = 16, UNPACKED_TILE = 32, ATTRIBUTES = 8 };

// A fixedWidth other than 0 gives every glyph the header's maxWidth, and no width table is read.
struct FontArcParam {
  u16 memberId;
  u16 fixedWidth;
};

// The counts record how many holders each font has. The one glyph is the buffer
// FontID_TryLoadGlyph hands out.
struct FontWork {
  Glyph glyph;
  FontData *fonts[FONTS];
  u8 counts[FONTS];
};

} // namespace

QZ_MACHDATA static u8 sFontInfos[FONTS][ATTRIBUTES];
VAZ_ROM_TABLE("font_sFontInfos", sFontInfos, "u8")
QZ_MACHDATA static FontArcParam sFontArcParam[FONTS];
VAZ_ROM_TABLE("font_sFontArcParam", sFontArcParam, "u16")

QZ_MACHBSS static FontWork sFontWorkRecord;
// Null until FontWork_Init runs. The functions that take a font id test it to tell whether the
// fonts are set up.
QZ_MACHBSS static FontWork *sFontWork;
// One entry for each packed byte: four two-bit pixels in, four four-bit palette indexes out.
QZ_MACHBSS static u16 sFontHalfRowLookupTable[256];
QZ_MACHBSS static u32 sFontColours[3];

namespace {

void Report(u32 fontId, const char *what) {
  std::fprintf(stderr, "qzport: vaz: font %u: %s\n", fontId, what);
  QJX_AssertFail();
}

// The shared gate for calls by font id. A bad id or an unloaded font is reported once here, and
// callers turn the null into a blank glyph, a width of 0 or no action.
FontData *Loaded(u32 fontId) {
  if (fontId >= FONTS || !sFontWork || !sFontWork->fonts[fontId]) {
    Report(fontId, "no such font is loaded");
    return nullptr;
  }
  return sFontWork->fonts[fontId];
}

// The checks a member passes before its glyphs are used.
bool HeaderFits(const FontData &f) {
  const FontHeader &h = f.header;
  // A glyph is unpacked into a layout two tiles wide and two high, so a larger cell would write
  // outside it.
  if (h.cellWidth < 1 || h.cellWidth > 2 || h.cellHeight < 1 || h.cellHeight > 2) return false;
  // Worked out in 64 bits so that a large count or offset can't wrap and slip past the test. For
  // example, 100 glyphs of 1 x 2 tiles need 100 * 2 * 16 = 3200 bytes.
  const u64 glyphBytes = (u64)h.glyphCount * h.cellWidth * h.cellHeight * TILE;
  if ((u64)h.glyphDataOffset + glyphBytes > f.memberSize) return false;
  // The table holds one byte for each glyph. An offset of 0 counts as having no table, which only
  // a fixed-width font may lack.
  if (!f.fixedWidth && (h.widthTableOffset == 0 || (u64)h.widthTableOffset + h.glyphCount > f.memberSize))
    return false;
  return true;
}

void FreeModeResources(FontData *f) {
  // Glyph data is held only in direct mode. The pointer is cleared so that a reload that fails
  // can't leave a freed block behind.
  if (f->loadMode == FONT_LOAD_DIRECT && f->glyphData) {
    Heap_Free(f->glyphData);
    f->glyphData = nullptr;
  }
}

void InitModeResources(FontData *f, u32 heapId) {
  if (f->loadMode != FONT_LOAD_DIRECT || !f->valid) return;
  // Needs glyphSize and valid, so it has to run after the header is checked. If the allocation
  // fails, glyphData stays null and the glyphs draw blank.
  const u32 bytes = f->glyphSize * f->header.glyphCount;
  f->glyphData = static_cast<u8 *>(Heap_Alloc(heapId, bytes ? bytes : 1));
  if (f->glyphData) VARC_ReadFromAbsolutePos(f->archive, f->memberStart + f->header.glyphDataOffset, bytes, f->glyphData);
}

// The stored glyph's index for a code, or -1 when it has none.
s64 IndexOf(const FontData *f, u16 code) {
  // Codes count from 1: code 1 is glyph 0, and code 0 has no glyph.
  if (!f->valid || code == 0) return -1;
  u32 index = code - 1u;
  // A code past the stored glyphs is drawn, and measured, as the substitute glyph.
  if (index >= f->header.glyphCount) index = FONT_SUBSTITUTE_GLYPH;
  // A font of 427 glyphs or fewer has no substitute.
  if (index >= f->header.glyphCount) return -1;
  return index;
}

// Past a control sequence (0xFFFE, code, n, n arguments), never past the
// end code: a count read from a message can't carry the walk off the text.
const u16 *SkipControl(const u16 *codes) {
  // The code after the marker is tested first, so a sequence cut short by the end code isn't read
  // beyond it. With n = 2 the walk takes 5 codes: the marker, the code, the count and two
  // arguments. It moves at least one code, so loops that call it always advance.
  const u32 n = codes[1] == CHAR_END || codes[2] == CHAR_END ? 0 : codes[2];
  u32 step = 0;
  while (step < n + 3u && *codes != CHAR_END) codes++, step++;
  return codes;
}

// Sums glyph widths plus spacing over the codes up to `stopAtBreak`'s line
// break or the end; control sequences are skipped.
u32 Measure(FontData *f, const u16 *&codes, u32 spacing, bool stopAtBreak) {
  // The caller's pointer itself moves, which lets GetStringWidthMultiline carry on from where a
  // line stopped. Without stopAtBreak a line break is measured like any other code.
  u32 width = 0;
  bool any = false;
  while (*codes != CHAR_END) {
    if (*codes == CHAR_CONTROL) {
      codes = SkipControl(codes);
      continue;
    }
    if (stopAtBreak && *codes == CHAR_LINE_BREAK) break;
    width += GetGlyphWidth(f, *codes) + spacing;
    any = true;
    codes++;
  }
  // Spacing is added after every glyph, so the last one is taken off: three glyphs of width 6 with
  // spacing 1 make 21 - 1 = 20. With no glyph there is nothing to take off, and the unsigned
  // subtraction would wrap.
  return any ? width - spacing : 0;
}

} // namespace

// Has to run before any font is allocated. It clears the pointers and counts without freeing, so
// fonts still loaded at that point would be lost.
void FontWork_Init(void) {
  sFontWork = &sFontWorkRecord;
  std::memset(sFontWork->fonts, 0, sizeof sFontWork->fonts);
  std::memset(sFontWork->counts, 0, sizeof sFontWork->counts);
  SetFontsPointer(sFontInfos);
}

void FontID_Alloc(u32 fontId, u32 heapId) {
  if (fontId >= FONTS || !sFontWork) {
    Report(fontId, "no such font id");
    return;
  }
  // Only the first holder loads the font, and from its heap; a later holder's heap is ignored, so
  // the first heap must outlive them all. The count rises even if loading fails, so each call
  // still needs its release.
  if (sFontWork->counts[fontId]++ != 0) return;
  const FontArcParam &p = sFontArcParam[fontId];
  sFontWork->fonts[fontId] = FontData_New(FONT_ARCHIVE, p.memberId, FONT_LOAD_LAZY, p.fixedWidth, heapId);
}

void FontID_Release(u32 fontId) {
  if (fontId >= FONTS || !sFontWork || sFontWork->counts[fontId] == 0) {
    Report(fontId, "released but not held");
    return;
  }
  if (--sFontWork->counts[fontId] != 0) return;
  if (sFontWork->fonts[fontId]) FontData_Delete(sFontWork->fonts[fontId]);
  sFontWork->fonts[fontId] = nullptr;
}

// True also for a font whose member failed its checks, because that font still exists and draws
// blanks.
BOOL FontID_IsLoaded(u32 fontId) { return fontId < FONTS && sFontWork && sFontWork->fonts[fontId]; }

void FontID_SetAccessDirect(u32 fontId, u32 heapId) {
  if (FontData *f = Loaded(fontId)) FontData_ModeSwitch(f, FONT_LOAD_DIRECT, heapId);
}

void FontID_SetAccessLazy(u32 fontId) {
  // Lazy mode allocates nothing, so the heap passed here is not used.
  if (FontData *f = Loaded(fontId)) FontData_ModeSwitch(f, FONT_LOAD_LAZY, 0);
}

Glyph *FontID_TryLoadGlyph(u32 fontId, u16 code) {
  // One buffer serves every font, so the next call overwrites the glyph returned by this one.
  Glyph *g = &sFontWorkRecord.glyph;
  if (FontData *f = Loaded(fontId)) TryLoadGlyph(f, code, g);
  else std::memset(g, 0, sizeof *g);
  return g;
}

u32 FontID_FlatArray_GetWidth(u32 fontId, const u16 *codes, u32 letterSpacing) {
  FontData *f = Loaded(fontId);
  return f ? GetStringWidth(f, codes, letterSpacing) : 0;
}

u32 FontID_FlatArray_GetWidthFirstLine(u32 fontId, const u16 *codes, u32 letterSpacing) {
  FontData *f = Loaded(fontId);
  return f ? GetStringWidthFirstLine(f, codes, letterSpacing) : 0;
}

u32 FontID_String_GetWidth(u32 fontId, const String *text, u32 letterSpacing) {
  const u16 *codes = String_cstr(text);
  return codes ? FontID_FlatArray_GetWidth(fontId, codes, letterSpacing) : 0;
}

u32 FontID_String_GetWidthMultiline(u32 fontId, const String *text, u32 letterSpacing) {
  FontData *f = Loaded(fontId);
  const u16 *codes = String_cstr(text);
  return f && codes ? GetStringWidthMultiline(f, codes, letterSpacing) : 0;
}

u32 FontID_String_GetCenterAlignmentX(u32 fontId, const String *text, u32 letterSpacing, u32 boxWidth) {
  const u32 width = FontID_String_GetWidth(fontId, text, letterSpacing);
  // The comparison keeps the unsigned subtraction from wrapping when the text is wider than the
  // box. A width of 61 in a box of 100 gives 39 / 2 = 19.
  return width < boxWidth ? (boxWidth - width) / 2 : 0;
}

BOOL FontID_String_AllCharsValid(u32 fontId, const String *text, String *scratch) {
  FontData *f = Loaded(fontId);
  // The scratch string loses its old contents whatever the result. The check runs on the copy made
  // there, not on the text passed in.
  String_SetEmpty(scratch);
  String_Cat_HandleTrainerName(scratch, text);
  const u16 *codes = String_cstr(scratch);
  return f && codes && StringAllCharsValid(f, codes);
}

u32 FontID_GetGlyphWidth(u32 fontId, u16 code) {
  FontData *f = Loaded(fontId);
  return f ? GetGlyphWidth(f, code) : 0;
}

u8 GetFontAttribute(u32 fontId, u32 attribute) {
  if (fontId >= FONTS || attribute >= ATTRIBUTES) return 0;
  return sFontInfos[fontId][attribute];
}

// Colours are palette indexes: only their low four bits are kept.
void GenerateFontHalfRowLookupTable(u32 foreground, u32 background, u32 shadow) {
  // The order matches the stored pixel values: 0 is index 0, 1 foreground, 2 shadow and 3
  // background. The highest bit pair is the leftmost pixel and goes to the lowest nibble. With
  // foreground 1, shadow 2 and background 15, byte 0x1B (0, 1, 2, 3) becomes 0xF210. Glyphs
  // already unpacked keep their old colours.
  const u32 c[4] = {0, foreground & 0xF, shadow & 0xF, background & 0xF};
  sFontColours[0] = c[1], sFontColours[1] = c[3], sFontColours[2] = c[2];
  for (u32 b = 0; b < 256; b++)
    sFontHalfRowLookupTable[b] = (u16)(c[(b >> 6) & 3] | c[(b >> 4) & 3] << 4 | c[(b >> 2) & 3] << 8 | c[b & 3] << 12);
}

void DecompressGlyphTile(const u8 *tile, u8 *dest) {
  for (u32 row = 0; row < 8; row++) {
    // The row is a little-endian value whose high byte is the left half: bytes 0x12, 0x34 draw
    // 0x34 first, then 0x12.
    const u16 v = (u16)(tile[2 * row] | tile[2 * row + 1] << 8);
    const u16 left = sFontHalfRowLookupTable[v >> 8], right = sFontHalfRowLookupTable[v & 0xFF];
    dest[4 * row] = (u8)left, dest[4 * row + 1] = (u8)(left >> 8);
    dest[4 * row + 2] = (u8)right, dest[4 * row + 3] = (u8)(right >> 8);
  }
}

FontData *FontData_New(u32 archiveId, u32 memberId, u32 loadMode, u32 fixedWidth, u32 heapId) {
  auto *f = static_cast<FontData *>(Heap_Alloc(heapId, sizeof(FontData)));
  if (!f) return nullptr;
  // Cleared first so that each early failure leaves null pointers and valid at 0, which
  // FontData_Delete and the glyph calls can handle.
  std::memset(f, 0, sizeof *f);
  f->archive = VARC_New(archiveId, heapId);
  f->memberId = memberId;
  f->fixedWidth = fixedWidth;
  f->loadMode = loadMode;
  if (f->archive && f->archive->opened && memberId < VARC_GetFileCount(f->archive)) {
    f->memberSize = VARC_GetMemberSize(f->archive, memberId);
    VARC_GetMemberImageStartOffset(f->archive, memberId, &f->memberStart);
    // The size is tested before the header is read, so a member shorter than a header is refused
    // unread.
    if (f->memberSize >= sizeof(FontHeader)) {
      VARC_ReadFromMember(f->archive, memberId, 0, sizeof(FontHeader), &f->header);
      f->valid = HeaderFits(*f);
    }
  }
  // A refused member still returns a font object, which the caller has to delete like any other.
  if (!f->valid) {
    std::fprintf(stderr, "qzport: vaz: archive %u, font member %u: its header, counts or cells don't fit it: its "
                 "glyphs draw blank\n", archiveId, memberId);
    QJX_AssertFail();
  } else {
    const FontHeader &h = f->header;
    // Gives 0 to 3: 1 x 1 is 0, one wide and two high is 1, two wide and one high is 2, and 2 x 2
    // is 3.
    f->shape = (h.cellWidth - 1u) * 2 + (h.cellHeight - 1u);
    f->glyphSize = h.cellWidth * h.cellHeight * TILE;
    if (!fixedWidth) {
      f->widthTable = static_cast<u8 *>(Heap_Alloc(heapId, h.glyphCount ? h.glyphCount : 1));
      if (f->widthTable) VARC_ReadFromMember(f->archive, memberId, h.widthTableOffset, h.glyphCount, f->widthTable);
      else f->valid = 0;
    }
  }
  InitModeResources(f, heapId);
  return f;
}

void FontData_Delete(FontData *f) {
  FreeModeResources(f);
  if (f->widthTable) Heap_Free(f->widthTable);
  if (f->archive) VARC_Delete(f->archive);
  Heap_Free(f);
}

// The old resources are freed before loadMode changes, because FreeModeResources goes by the mode
// still stored. Asking for the current mode does nothing.
void FontData_ModeSwitch(FontData *f, u32 loadMode, u32 heapId) {
  if (f->loadMode == loadMode) return;
  FreeModeResources(f);
  f->loadMode = loadMode;
  InitModeResources(f, heapId);
}

void TryLoadGlyph(FontData *f, u16 code, Glyph *g) {
  // Clearing first makes every early return below a blank glyph of width 0 and height 0.
  std::memset(g, 0, sizeof *g);
  const s64 index = IndexOf(f, code);
  if (index < 0) return;
  const u8 *stored;
  if (f->loadMode == FONT_LOAD_DIRECT) {
    if (!f->glyphData) return;
    stored = f->glyphData + (u64)index * f->glyphSize;
  } else {
    // Reads one glyph from the archive on each call into the font's own buffer, which the next
    // lazy load overwrites.
    VARC_ReadFromAbsolutePos(f->archive, (u32)(f->memberStart + f->header.glyphDataOffset + (u64)index * f->glyphSize),
                             f->glyphSize, f->readBuffer);
    stored = f->readBuffer;
  }
  // Stored tiles row by row over the cell; unpacked into the 2x2 layout.
  const u32 cw = f->header.cellWidth, ch = f->header.cellHeight;
  // The destination always steps two tiles a row. For a cell one tile wide, its second tile is
  // read from byte 16 and written at byte 64, so the tile at byte 32 stays blank.
  for (u32 ty = 0; ty < ch; ty++)
    for (u32 tx = 0; tx < cw; tx++) DecompressGlyphTile(stored + (ty * cw + tx) * TILE, g->pixels + (ty * 2 + tx) * UNPACKED_TILE);
  g->width = (u8)GetGlyphWidth(f, code);
  g->height = f->header.height;
}

u32 GetGlyphWidth(FontData *f, u16 code) {
  // Code 0 is a caller's mistake here. TryLoadGlyph leaves before this call when it gets one.
  if (code == 0) {
    QJX_AssertFail();
    return 0;
  }
  if (!f->valid) return 0;
  if (f->fixedWidth) return f->header.maxWidth;
  const s64 index = IndexOf(f, code);
  return index < 0 || !f->widthTable ? 0 : f->widthTable[index];
}

u32 GetStringWidth(FontData *f, const u16 *codes, u32 letterSpacing) { return Measure(f, codes, letterSpacing, false); }

u32 GetStringWidthFirstLine(FontData *f, const u16 *codes, u32 letterSpacing) {
  return Measure(f, codes, letterSpacing, true);
}

u32 GetStringWidthMultiline(FontData *f, const u16 *codes, u32 letterSpacing) {
  u32 widest = 0;
  for (;;) {
    // Measure stops on the line break itself, so it has to be stepped over below or the loop would
    // never move on. Lines of 30 and 45 give 45, and an empty line counts as 0.
    const u32 w = Measure(f, codes, letterSpacing, true);
    if (w > widest) widest = w;
    if (*codes != CHAR_LINE_BREAK) return widest;
    codes++;
  }
}

BOOL StringAllCharsValid(FontData *f, const u16 *codes) {
  while (*codes != CHAR_END) {
    if (*codes == CHAR_CONTROL) {
      codes = SkipControl(codes);
      continue;
    }
    // Each code needs a glyph of its own: one that would be drawn as the substitute fails. An
    // empty text passes.
    if (*codes < 1 || *codes > f->header.glyphCount) return FALSE;
    codes++;
  }
  return TRUE;
}

void LoadFontPal0(u32 location, u32 offset, u32 heapId) {
  // 32 bytes are one palette of sixteen 2-byte colours.
  QjxGfxLoader_GXLoadPal(FONT_ARCHIVE, FONT_PALETTE_0, location, offset, 32, heapId);
}

void LoadFontPal1(u32 location, u32 offset, u32 heapId) {
  QjxGfxLoader_GXLoadPal(FONT_ARCHIVE, FONT_PALETTE_1, location, offset, 32, heapId);
}

} // namespace QZ_NS
