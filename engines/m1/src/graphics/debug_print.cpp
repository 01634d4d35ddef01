// The system font and its printer, the debug text screen on the main
// display, and the V-blank DMA channel update. The font's glyph and width
// offsets come from the ROM or a file: one past the data draws a blank.
#include "m1/debug_print.h"

#include <cstdio>
#include <cstring>

#include "fs/fs_file.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_load.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "os/os_init.h"
#include "os/os_irq.h"
#include "os/os_reset.h"
#include "base/machine_mem.h"
#include "m1/assert.h"
#include "m1/heap.h"
#include "m1/services.h"
#include "m1/std.h"

namespace QZ_NS {

QZ_MACHDATA char debug_print_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "debug_print_sFileName", debug_print_sFileName, "u8")
QZ_MACHDATA u8 debug_print_sSystemFont[SYSFONT_DATA_SIZE];
QZ_ASSET(QZ_GAME_CODE, "debug_print_sSystemFont", debug_print_sSystemFont, "u8")
QZ_MACHDATA QJL_PunctuationCode debug_print_sPunctuation[16];
QZ_ASSET(QZ_GAME_CODE, "debug_print_sPunctuation", debug_print_sPunctuation, "u8,u16")
QZ_MACHDATA char debug_print_sLineBreak[4];
QZ_ASSET(QZ_GAME_CODE, "debug_print_sLineBreak", debug_print_sLineBreak, "u8")

QZ_MACHBSS QJL_SystemFont *debug_print_sFont;
// Once set, it also tells QJL_TextPrintInit that the printer is ready.
QZ_MACHBSS QJL_TextPrintWork *debug_print_sGlyphWork;
// Its target stays null until QJL_DebugPrintCreateSurface makes the bitmap, and messages before
// that are ignored.
QZ_MACHBSS static QJL_TextPrintParam sDebugPrint;
// Engine M1 never makes the table: the update finds none.
QZ_MACHBSS DMAVBlankChannel *debug_print_sDmaChannels;

// Places inside the font data: two 32-bit offsets, to the glyphs and to the widths, and one byte
// of height.
enum : u32 { GLYPHS_AT = 0, WIDTHS_AT = 4, HEIGHT_AT = 13 };
// The surface is measured in tiles of 32 bytes: 32 by 8 tiles make 256 by 64 pixels and 8192
// bytes.
enum : u32 { SURFACE_W = 32, SURFACE_H = 8, SURFACE_BYTES = SURFACE_W * SURFACE_H * 32 };

// Reading byte by byte fixes the order as little-endian and asks no alignment of the font data.
static u32 Get32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

static void *Alloc(u32 size) { return QJL_HeapAllocate(0, size, FALSE, debug_print_sFileName, __LINE__); }

// ---- the system font

void QJL_SystemFontSetColorIndices(u32 letter, u32 background) {
  // The colour is repeated in all eight 4-bit pixels of a row, so 2 becomes 0x22222222. The mask
  // keeps a larger index from spilling into neighbouring pixels.
  debug_print_sFont->letterPattern = (letter & 0xF) * 0x11111111u;
  debug_print_sFont->backgroundPattern = (background & 0xF) * 0x11111111u;
}

void QJL_SystemFontInit(const char *path) {
  // The first font stays: a later call returns here, even with another path.
  if (debug_print_sFont) return;
  debug_print_sFont = (QJL_SystemFont *)Alloc(sizeof(QJL_SystemFont));
  std::memset(debug_print_sFont, 0, sizeof *debug_print_sFont);
  // A file font takes the built-in's colours rather than what the heap held.
  QJL_SystemFontSetColorIndices(1, 15);
  if (!path) {
    debug_print_sFont->data = debug_print_sSystemFont;
    debug_print_sFont->size = SYSFONT_DATA_SIZE;
    debug_print_sFont->builtIn = 1;
    return;
  }
  FS_File f;
  FS_InitFile(&f);
  if (!FS_OpenFile(&f, path)) {
    std::fprintf(stderr, "qzport: the system font file %s can't be opened\n", path);
    std::fflush(stderr);
    OS_Terminate();
  }
  const u32 n = FS_GetLength(&f);
  u8 *data = (u8 *)Alloc(n ? n : 4);
  const s32 got = FS_ReadFile(&f, data, (s32)n);
  FS_CloseFile(&f);
  debug_print_sFont->data = data;
  // Lookups are bounded by the bytes really read, so a short read shrinks the font and a failed
  // one leaves it empty.
  debug_print_sFont->size = got > 0 ? (u32)got : 0;
  debug_print_sFont->builtIn = 0;
}


// Widens each bit to a 4-bit pixel in reverse order, because a tile row keeps its leftmost pixel
// in the lowest bits. A row of 0xC0, its two left pixels set, gives 0x000000FF.
u32 QJL_SystemFontUnpackBits(u8 row) {
  u32 mask = 0;
  for (u32 i = 0; i < 8; i++)
    if (row & (1u << i)) mask |= 0xFu << (4 * (7 - i));
  return mask;
}

void QJL_SystemFontGetGlyph(u32 glyph, QJL_TextPrintWork *buffer) {
  const QJL_SystemFont *f = debug_print_sFont;
  // A glyph is eight rows of one byte, so glyph 5 starts 40 bytes into the glyph table, and its
  // width is byte 5 of the width table.
  const u64 rows = f->size >= 8 ? (u64)Get32(f->data + GLYPHS_AT) + 8ull * glyph : ~0ull;
  const u64 width = f->size >= 8 ? (u64)Get32(f->data + WIDTHS_AT) + glyph : ~0ull;
  const bool inside = rows + 8 <= f->size;
  for (u32 r = 0; r < 8; r++) {
    const u32 mask = QJL_SystemFontUnpackBits(inside ? f->data[rows + r] : 0);
    // Set bits take the letter colour and the rest the background, so drawing a glyph also paints
    // its background.
    const u32 word = (f->letterPattern & mask) | (f->backgroundPattern & ~mask);
    std::memcpy(buffer->glyph + 4 * r, &word, 4);
  }
  buffer->width = width < f->size ? f->data[width] : 0;
}

// A font of 13 bytes or fewer has no height byte and reports 0.
u32 QJL_SystemFontGetHeight(void) { return debug_print_sFont->size > HEIGHT_AT ? debug_print_sFont->data[HEIGHT_AT] : 0; }
u32 QJL_SystemFontGetTabSize(void) { return SYSFONT_TAB; }

// ---- the printer

void QJL_TextPrintInit(const char *path) {
  // The work buffer is made last, so its presence means the font is set up too.
  if (debug_print_sGlyphWork) return;
  QJL_SystemFontInit(path);
  debug_print_sGlyphWork = (QJL_TextPrintWork *)Alloc(sizeof(QJL_TextPrintWork));
  std::memset(debug_print_sGlyphWork, 0, sizeof *debug_print_sGlyphWork);
}

// Codes follow the font's order, not ASCII's: '5' gives 187, 'C' gives 194 and '/' gives 258,
// which is why the result is wider than a byte. Characters outside the four ranges are looked up
// in the punctuation table, where the first match wins.
u16 QJL_TextPrintASCIIToIndex(u8 ch) {
  if (ch >= 'a' && ch <= 'z') return (u16)(218 + ch - 'a');
  if (ch >= 'A' && ch <= 'Z') return (u16)(192 + ch - 'A');
  if (ch >= '0' && ch <= '9') return (u16)(182 + ch - '0');
  if (ch >= '!' && ch <= '/') return (u16)(244 + ch - '!');
  for (const QJL_PunctuationCode &p : debug_print_sPunctuation)
    if (p.ch == ch) return p.code;
  return PRINT_UNKNOWN;
}

// Wide letters share the ASCII codes: 0x8260 gives 192 as 'A' does, and 0x8281 gives 218 as 'a'
// does. Wide digits have their own, 172 to 181. Hiragana end at 86 and katakana go on from 87.
u16 QJL_TextPrintSJISToIndex(u16 code) {
  if (code >= 0x829F && code <= 0x82F1) return (u16)(code - 0x829B);
  if (code >= 0x8340 && code <= 0x8393) return (u16)(code - 0x82E9);
  if (code >= 0x8281 && code <= 0x829A) return (u16)(code - 0x81A7);
  if (code >= 0x8260 && code <= 0x8279) return (u16)(code - 0x81A0);
  if (code >= 0x824F && code <= 0x8258) return (u16)(code - 0x81A3);
  switch (code) {
  case 0x8140: return PRINT_TAB;
  case 0x815B: return 81;
  case 0x8189: return 204;
  case 0x818A: return 197;
  default: return PRINT_UNKNOWN;
  }
}

void QJL_TextPrintStringToIndices(const char *text, u16 *codes, u32 size) {
  if (size == 0) return;
  const u8 *p = (const u8 *)text;
  u32 n = 0;
  // The size counts codes, the end mark included: a size of 4 leaves room for three codes and
  // PRINT_END. Longer text is cut there.
  while (*p && n + 1 < size) {
    u16 code;
    // These are the lead bytes of two-byte Shift JIS characters; other values stand alone.
    if ((*p >= 0x81 && *p <= 0x9F) || *p >= 0xE0) {
      if (!p[1]) break;  // a lead byte without its second byte
      code = QJL_TextPrintSJISToIndex((u16)(p[0] << 8 | p[1]));
      p += 2;
    } else {
      code = QJL_TextPrintASCIIToIndex(*p++);
    }
    // A character that maps to PRINT_NONE takes no place in the list.
    if (code != PRINT_NONE) codes[n++] = code;
  }
  codes[n] = PRINT_END;
}

// Draws from the position in param and stores the end position back, so the next string goes on
// where this one stopped.
void QJL_TextPrintDrawIndices(const u16 *codes, QJL_TextPrintParam *param) {
  const u32 height = QJL_SystemFontGetHeight();
  u32 x = param->x, y = param->y;
  QJL_SystemFontSetColorIndices(param->colours & 0xF, param->colours >> 4);
  // The bitmap wraps the work buffer's single tile, so each glyph unpacked below is what the next
  // copy reads, and one wrapper serves the whole string.
  QJL_Bitmap *glyph = QJL_BitmapWrap(debug_print_sGlyphWork->glyph, 1, 1, 32, 0);
  for (const u16 *c = codes; *c != PRINT_END; c++) {
    switch (*c) {
    case PRINT_LINE_BREAK:
      // param->x changes only after the loop, so a new line returns to where this call began, not
      // to the surface's edge.
      x = param->x;
      y += height + param->lineGap;
      break;
    case PRINT_TAB: x += SYSFONT_TAB; break;
    case PRINT_HALF_TAB: x += SYSFONT_TAB / 2; break;
    default:
      // Codes below the first glyph that have no case above draw nothing and do not move the
      // position.
      if (*c < PRINT_FIRST_GLYPH) break;
      QJL_SystemFontGetGlyph(*c - PRINT_FIRST_GLYPH, debug_print_sGlyphWork);
      QJL_BitmapCopyArea(glyph, param->target, 0, 0, (s16)x, (s16)y, debug_print_sGlyphWork->width, (u16)height, 0);
      x += debug_print_sGlyphWork->width + param->letterGap;
    }
  }
  debug_print_sGlyphWork->x = (u16)x;
  debug_print_sGlyphWork->y = (u16)y;
  param->x = (u16)x;
  param->y = (u16)y;
  QJL_BitmapFree(glyph);
}

void QJL_TextPrintDrawString(const char *text, QJL_TextPrintParam *param) {
  // Text beyond PRINT_MAX_CODES - 1 codes is not drawn.
  u16 *codes = (u16 *)Alloc(PRINT_MAX_CODES * 2);
  QJL_TextPrintStringToIndices(text, codes, PRINT_MAX_CODES);
  QJL_TextPrintDrawIndices(codes, param);
  QJL_HeapFree(codes);
}

// ---- the debug text screen

QJL_TextPrintParam *QJL_DebugPrintGetParam(void) { return &sDebugPrint; }

void QJL_DebugSetVerboseAssertHandlers(void) {
  // The handlers are given in order of use: the surface must exist before a message is drawn, and
  // the commit comes last because it ends the program.
  QJL_DebugSetAssertHandlers(QJL_DebugPrintCreateSurface, QJL_DebugPrintOutputMessage, QJL_DebugPrintCommit);
}

// Takes over the main display for the message. Interrupts are turned off and not restored here, as
// QJL_DebugPrintCommit ends in OS_Terminate. The planes are hidden while the banks and the mode
// change.
void QJL_DebugPrintCreateSurface(void) {
  OS_DisableIrq();
  GX_SetVisiblePlane(0);
  GX_ResetBankForBG();
  GX_SetBankForBG(GX_VRAM_A);
  GX_SetDispSelect(0);
  GX_SetGraphicsMode(1, 0, 0);
  G2_BlendNone();
  GX_SetMasterBrightness(0);
  GX_SetVisibleWnd(0);
  GX_SetVisiblePlane(1);
  GX_SetBGScrOffset(0);
  GX_SetBGCharOffset(0);
  G2_SetBG0Control(0, 0, 0, 4, 0);
  G2_SetBG0Priority(0);
  G2_SetBG0Offset(0, 0);
  static constexpr u16 kColours[2] = {0x7FFF, 0x60E1};  // entries 1 and 2
  // The byte offset 2 skips colour 0, which a background shows as transparent.
  GX_LoadBGPltt(kColours, 2, sizeof kColours);
  // Null asks for the built-in font, but a printer that is already set up keeps the font it has.
  QJL_TextPrintInit(nullptr);
  sDebugPrint.target = QJL_BitmapCreate(SURFACE_W, SURFACE_H, 32, 0);
  sDebugPrint.x = sDebugPrint.y = 0;
  sDebugPrint.letterGap = 1;
  sDebugPrint.lineGap = 1;
  // Letters use colour 1 on background 2, the same colour the surface is filled with below, so
  // glyph cells blend into it.
  sDebugPrint.colours = 1 | 2 << 4;
  QJL_BitmapFill(sDebugPrint.target, 2);
}

void QJL_DebugPrintOutputMessage(const char *text) {
  if (!sDebugPrint.target) return;
  QJL_TextPrintDrawString(text, &sDebugPrint);
  if (!std::strchr(text, '\n')) {
    // The extra zero byte ends the string even if all four bytes of the line break are in use.
    char lineBreak[sizeof debug_print_sLineBreak + 1] = {};
    std::memcpy(lineBreak, debug_print_sLineBreak, sizeof debug_print_sLineBreak);
    QJL_TextPrintDrawString(lineBreak, &sDebugPrint);
  }
}

void QJL_DebugPrintCommit(void) {
  u16 entries[SURFACE_W * SURFACE_H];
  // Screen entry i shows tile i, so the bitmap's tiles appear in their stored order, 32 to a row.
  for (u32 i = 0; i < SURFACE_W * SURFACE_H; i++) entries[i] = (u16)i;
  GX_LoadBG0Scr(entries, 0, sizeof entries);
  if (sDebugPrint.target) {
    // The pixels were drawn by the processor and have to leave its cache before the load reads
    // them.
    DC_FlushRange(sDebugPrint.target->pixels, SURFACE_BYTES);
    GX_LoadBG0Char(sDebugPrint.target->pixels, 0, SURFACE_BYTES);
  }
  OS_Terminate();
}

// ---- the V-blank DMA channels

enum : u64 { DMA_START = 1ull << 32, DMA_RUNNING = 1ull << 33, DMA_REWRITE = 1ull << 34 };

// Builds the channel's DMA control word from the packed fields, with interrupts off from reading
// the fields to writing the register.
void DMAVBlank_WriteChannelControl(u32 channel) {
  const OSIntrMode e = OS_DisableInterrupts();
  const u64 d = debug_print_sDmaChannels[channel].control;
  // The transfer count sits in bits 11 to 31 and ends up in the low 21 bits: a count of 160 with
  // the other fields zero gives the word 160.
  u32 v = (u32)((d >> 1) & 1) << 30 | (u32)((d >> 5) & 1) << 26 | (u32)((d >> 7) & 3) << 23 |
          (u32)((d >> 9) & 3) << 21 | (u32)((d >> 11) & 0x1FFFFF);
  // Each channel has three 32-bit registers, so the control words lie 12 bytes apart: channel 2 is
  // at 0xD0.
  GXi_Reg32(0xB8 + 12 * channel) = v;
  OS_RestoreInterrupts(e);
}

void DMAVBlank_Update(void) {
  if (!debug_print_sDmaChannels) return;
  for (u32 ch = 0; ch < 4; ch++) {
    u64 &d = debug_print_sDmaChannels[ch].control;
    // A start request is used up on the first update that sees it. With a count of zero it is
    // dropped without touching the register or setting the running mark.
    if (d & DMA_START) {
      d &= ~DMA_START;
      if ((d >> 11) & 0x1FFFFF) {
        DMAVBlank_WriteChannelControl(ch);
        d |= DMA_RUNNING;
      }
    }
    // A rewrite is handled apart from a start, whatever the count, and leaves the running mark as
    // it is.
    if (d & DMA_REWRITE) {
      d &= ~DMA_REWRITE;
      DMAVBlank_WriteChannelControl(ch);
    }
  }
}

} // namespace QZ_NS
