// Sentence drawing: stored sentences printed into bitmap windows through
// the print queue, number words shown as animated digit icons over the
// text, missing words as blank fields, the icons following the layer's
// scroll.
#pragma once
#include "base/qz_types.h"
#include "m1/bmpwin.h"
#include "m1/cl_act.h"
#include "m1/font.h"
#include "m1/print_queue.h"
#include "m1/qms_data.h"

namespace QZ_NS {

// Prints sentences into windows and lays digit icons over them where a word is a number. Each
// sentence occupies a slot that keeps its window, its icons and its state bits, and the main call
// must keep running while text is queued. Text and icons are drawn by different means, which is
// why icon visibility has its own bit. The values 1, 2 and 4 combine in a slot's flags.
enum : u32 { QMSDRAW_WORDS = 2, QMSDRAW_DRAWN = 1, QMSDRAW_VISIBLE = 2, QMSDRAW_ICONS = 4, QMSDRAW_ICON_ARCHIVE = 43 };

struct QMSDrawRes {
  ClActUnit *unit;
  u32 screen;  // 0 main, 1 sub
  s32 palette, chars, cellAnims;
};

struct QMSDrawSlot {
  BmpWin *window;
  u8 printing;
  ClActor *icons[QMSDRAW_WORDS];
  u8 iconUsed[QMSDRAW_WORDS];
  // The scroll last seen, against which the layer's present scroll shows how far the icons have to
  // move.
  s32 lastScrollX, lastScrollY;
  u8 flags;
};

struct QMSDraw {
  u16 heapId;
  PrintQueue *queue;
  QJL_Font *font;
  QMSDrawRes res;
  QMSDrawSlot *slots;
  // Held in one byte, so at most 255 slots can be counted; slot arguments run from 0 to one less
  // than this.
  u8 slotCount;
  u16 colour;
  u8 backColour;
  u32 followScroll;
  u32 printEnd;
};

struct QMSDrawOffset {
  s16 x, y;
};

QMSDraw *QMSDraw_Create(ClActUnit *unit, u32 screen, PrintQueue *queue, QJL_Font *font, u32 paletteLine,
                        u32 slotCount, HeapID heap);
void QMSDraw_Main(QMSDraw *drawer);
void QMSDraw_Delete(QMSDraw *drawer);
void QMSDraw_Print(QMSDraw *drawer, BmpWin *window, const QMSData *sentence, u32 slot);
void QMSDraw_PrintEx(QMSDraw *drawer, BmpWin *window, const QMSData *sentence, u32 slot, const QMSDrawOffset *offset);
BOOL QMSDraw_IsPrintEnd(const QMSDraw *drawer);
BOOL QMSDraw_IsDrawn(const QMSDraw *drawer, u32 slot);
void QMSDraw_Clear(QMSDraw *drawer, u32 slot, BOOL flush);
void QMSDraw_SetVisible(QMSDraw *drawer, u32 slot, BOOL on);
void QMSDraw_SetIconVisible(QMSDraw *drawer, u32 slot, BOOL on);
void QMSDraw_SetObjMode(QMSDraw *drawer, u32 slot, u32 mode);
void QMSDraw_Copy(QMSDraw *drawer, u32 from, u32 to);
void QMSDraw_SetBackColor(QMSDraw *drawer, u8 colour);
void QMSDraw_SetColor(QMSDraw *drawer, u16 colour);
void QMSDraw_SetFollowScroll(QMSDraw *drawer, BOOL on);
u32 QMSDraw_GetSurface(u32 layer);
void QMSDraw_GetIconPos(const BmpWin *window, s32 x, u32 line, const QMSDrawOffset *offset, s16 *out);
u32 QMSDraw_GetIconCharFile(u32 screen);
u32 QMSDraw_GetIconCellFile(u32 screen);
u32 QMSDraw_GetIconAnimFile(u32 screen);
void BmpWin_Transfer(BmpWin *window);

} // namespace QZ_NS
