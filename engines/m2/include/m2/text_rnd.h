// Text rendering: the renderer record, immediate drawing with the layout
// and colour commands, and the print queue drawn within a time budget.
#pragma once
#include "base/qz_types.h"
#include "m2/bitmap.h"
#include "m2/font.h"
#include "m2/strbuf.h"

namespace QZ_NS {

enum : u32 {
  TEXTRND_COLOUR_PENDING = 1,
  TEXTRND_COLOUR_APPLIED = 2,
  TEXTRND_LINE_STEP = 16,
  CMD_LAYOUT = 0xBD,
  CMD_STREAM = 0xBE,
  CMD_COLOUR = 0xFF,
};

struct QJL_TextRnd;
typedef void (*QJL_TextRndDrawChar)(QJL_TextRnd *rnd, u16 code);

struct QJL_TextRnd {
  s16 x, y;
  s32 startX : 10;
  u32 startY : 10;
  u32 colourState : 4;
  u16 baseColour;     // letter << 10 | shadow << 5 | background
  u16 currentColour;
  QJL_Font *font;
  QJL_Bitmap *bitmap;
  QJL_TextRndDrawChar drawChar;
};

u16 QJL_TextRndPackColour(u32 letter, u32 shadow, u32 background);
void QJL_TextRndInit(HeapID heap);
void QJL_TextRndBind(QJL_TextRnd *rnd, QJL_Bitmap *bitmap, QJL_Font *font, s32 x, s32 y);
void QJL_TextRndSetColour(QJL_TextRnd *rnd, u16 colour);
const u16 *QJL_TextRndDrawString(QJL_TextRnd *rnd, const u16 *cursor, BOOL skipStreamCommands);
void QJL_TextRndDrawAll(QJL_TextRnd *rnd, const u16 *text);
QJL_TextRnd *QJL_TextRndGetShared(void);
void QJL_TextRendererDrawToBitmap(QJL_Bitmap *bitmap, s32 x, s32 y, const QJL_StrBuf *str, QJL_Font *font);
void QJL_TextRendererDrawToBitmapEx(QJL_Bitmap *bitmap, s32 x, s32 y, const QJL_StrBuf *str, QJL_Font *font,
                                    u16 colour);

} // namespace QZ_NS
