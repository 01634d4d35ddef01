// The text renderer: one step draws a character, obeying the layout and
// colour commands before it.
#include "m2/text_rnd.h"

#include "base/machine_mem.h"

namespace QZ_NS {

// Draws strings of 16-bit characters into a bitmap, carrying out the commands found between them.
// Binding sets the target, font, pen and colours of a renderer; the draw loop then takes one step
// per character, and each step first works through the commands and line breaks before it. Letter
// colours are not passed to the glyph drawing but sit in a global lookup table, so whoever changes
// them affects later text too. QJL_TextRndInit must come first, as glyphs are expanded into the
// shared temporary bitmap it creates.
QZ_MACHBSS static QJL_TextRnd g_TextRenderer;
QZ_MACHBSS static QJL_Bitmap *g_TextRendererTempBitmap;

// Three fields of five bits each: letter 1, shadow 2 and background 3 give 1024 + 64 + 3 = 0x443.
u16 QJL_TextRndPackColour(u32 letter, u32 shadow, u32 background) {
  return (u16)((letter & 31) << 10 | (shadow & 31) << 5 | (background & 31));
}
static void Apply(u16 c) { QJL_TextRndUpdateColorIndexLUT((u8)(c >> 10 & 31), (u8)(c >> 5 & 31), (u8)(c & 31)); }
static u16 GlobalColour(void) {
  u8 l, s, b;
  QJL_TextRndGetGlobalColors(&l, &s, &b);
  return QJL_TextRndPackColour(l, s, b);
}

void QJL_TextRndInit(HeapID heap) {
  QJL_StrBufSetTerminator(CHAR_EOM);
  // Made once only; later calls keep the first bitmap, so the heap of the first call must outlive
  // all text drawing.
  if (!g_TextRendererTempBitmap) g_TextRendererTempBitmap = QJL_BitmapCreate(2, 2, 32, heap);
}

QJL_TextRnd *QJL_TextRndGetShared(void) { return &g_TextRenderer; }

// The glyph as the font expanded it: tileColumns x tileRows tiles.
static QJL_Bitmap ExpandGlyph(QJL_TextRnd *r, u16 code, QJL_GlyphInfo *info) {
  // Every glyph is expanded into the same pixels, so the returned bitmap is good only until the
  // next call.
  QJL_FontGetGlyph(r->font, code, g_TextRendererTempBitmap->pixels, info);
  return QJL_Bitmap{g_TextRendererTempBitmap->pixels, (u16)(8 * r->font->tileColumns),
                    (u16)(8 * r->font->tileRows), 32, BITMAP_BORROWED};
}

static void DrawChar4(QJL_TextRnd *r, u16 code) {
  QJL_GlyphInfo info;
  QJL_Bitmap glyph = ExpandGlyph(r, code, &info);
  // info.left shifts the picture without moving the pen; only info.advance does that.
  QJL_BitmapCopyArea(&glyph, r->bitmap, 0, 0, (s16)(r->x + info.left), r->y, info.width, info.height, 0);
  r->x = (s16)(r->x + info.advance);
}

static void DrawChar8(QJL_TextRnd *r, u16 code) {
  QJL_GlyphInfo info;
  QJL_Bitmap glyph = ExpandGlyph(r, code, &info);
  QJL_BitmapCopyAreaRebased(&glyph, r->bitmap, 0, 0, (s16)(r->x + info.left), r->y, info.width, info.height, 0, 0);
  r->x = (s16)(r->x + info.advance);
}

void QJL_TextRndBind(QJL_TextRnd *r, QJL_Bitmap *bitmap, QJL_Font *font, s32 x, s32 y) {
  r->bitmap = bitmap;
  r->font = font;
  // Chosen once for each target: bitmaps with 32 bytes a tile take the plain copy, others the
  // rebased one.
  r->drawChar = bitmap->bytesPerTile == 32 ? DrawChar4 : DrawChar8;
  r->x = (s16)x;
  r->y = (s16)y;
  r->startX = x;
  r->startY = (u32)y & 0x3FF;
  r->colourState = TEXTRND_COLOUR_PENDING;
  r->baseColour = r->currentColour = GlobalColour();
}

// The base colour takes the new letter and shadow but keeps its own background: base (1, 2, 3)
// with (5, 6, 0) becomes (5, 6, 3). Layout command 1 returns to that base.
void QJL_TextRndSetColour(QJL_TextRnd *r, u16 c) {
  r->currentColour = c;
  r->baseColour = (u16)((c & ~31u) | (r->baseColour & 31));
  r->colourState = TEXTRND_COLOUR_PENDING;
}

// `after` points behind the command, because centring and right alignment measure the text that
// follows it.
static void Layout(QJL_TextRnd *r, const u16 *cmd, const u16 *after) {
  switch (QJL_StrCmdGetCommandIndex(cmd)) {
  case 0: {
    u16 c = QJL_TextRndPackColour(cmd[3], cmd[4], cmd[5]);
    Apply(c);
    r->currentColour = c;
    break;
  }
  case 1: Apply(r->baseColour); break;
  case 2: {
    s32 avail = r->bitmap->width - r->startX, w = (s32)QJL_FontGetLineWidth(after, r->font, 0, nullptr);
    // Centres between startX and the right edge: width 100, startX 10 and a line of 40 give 10 +
    // (90 - 40) / 2 = 35. A line that doesn't fit starts at startX.
    r->x = (s16)(w < avail ? r->startX + (avail - w) / 2 : r->startX);
    break;
  }
  case 3: {
    s32 w = (s32)QJL_FontGetLineWidth(after, r->font, 0, nullptr);
    // Width 100, a line of 40 and a margin of 5 give 100 - 40 - 1 - 5 = 54.
    r->x = (s16)(r->bitmap->width - w - 1 - cmd[3]);
    break;
  }
  // The cast makes the step signed, so 0xFFFC moves the pen back by 4.
  case 4: r->x = (s16)(r->x + (s16)cmd[3]); break;
  case 5: r->x = (s16)cmd[3]; break;
  default: break;
  }
}

static void Colour(QJL_TextRnd *r, const u16 *cmd) {
  if (QJL_StrCmdGetCommandIndex(cmd) != 0) return;
  u32 n = cmd[3];
  if (n == 255) {
    Apply(r->currentColour);
    return;
  }
  // Colours come in letter and shadow pairs from index 1: n = 0 gives 1 and 2, n = 3 gives 7 and
  // 8. The background stays that of the base colour.
  u16 c = QJL_TextRndPackColour(2 * n + 1, 2 * n + 2, r->baseColour & 31);
  Apply(c);
  r->currentColour = c;
}

// Returns the place to go on from: behind the drawn character, at the end mark, or at a stream
// command that is left for the caller, who must step over it before calling again.
const u16 *QJL_TextRndDrawString(QJL_TextRnd *r, const u16 *p, BOOL skipStreamCommands) {
  for (;;) {
    if (*p == CHAR_CMD) {
      u32 category = QJL_StrCmdGetCommandCategory(p);
      if (category == CMD_STREAM && !skipStreamCommands) return p;
      const u16 *after = QJL_StrCmdSkipCommand(p);
      if (category == CMD_LAYOUT) Layout(r, p, after);
      else if (category == CMD_COLOUR) Colour(r, p);
      p = after;
    } else if (*p == CHAR_CR) {
      r->x = (s16)r->startX;
      r->y = (s16)(r->y + TEXTRND_LINE_STEP);
      p++;
    } else if (*p == CHAR_EOM) {
      return p;
    } else {
      r->drawChar(r, *p);
      return p + 1;
    }
  }
}

void QJL_TextRndDrawAll(QJL_TextRnd *r, const u16 *text) {
  u16 saved = GlobalColour();
  bool changed = false;
  if (r->colourState == TEXTRND_COLOUR_PENDING && r->currentColour != saved) {
    Apply(r->currentColour);
    changed = true;
  }
  r->colourState = TEXTRND_COLOUR_APPLIED;
  // Stream commands are skipped here, since a returned one would be met again for ever.
  for (const u16 *p = text; *p != CHAR_EOM;) p = QJL_TextRndDrawString(r, p, TRUE);
  if (changed) Apply(saved);
}

void QJL_TextRendererDrawToBitmap(QJL_Bitmap *bitmap, s32 x, s32 y, const QJL_StrBuf *str, QJL_Font *font) {
  QJL_TextRndBind(&g_TextRenderer, bitmap, font, x, y);
  QJL_TextRndDrawAll(&g_TextRenderer, str->chars);
}

void QJL_TextRendererDrawToBitmapEx(QJL_Bitmap *bitmap, s32 x, s32 y, const QJL_StrBuf *str, QJL_Font *font,
                                    u16 colour) {
  QJL_TextRndBind(&g_TextRenderer, bitmap, font, x, y);
  // Must follow the binding, which resets the renderer's colours to the global ones.
  QJL_TextRndSetColour(&g_TextRenderer, colour);
  QJL_TextRndDrawAll(&g_TextRenderer, str->chars);
}

} // namespace QZ_NS
