// Player sentences drawn into bitmap windows, slot by slot, with blank
// boxes for missing words and animated icons for number words.
#pragma once
#include "base/qz_types.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/print_queue.h"

namespace QZ_NS {

// Keeps one record per sentence on screen and prints each through the caller's print queue, with
// up to two actors on top as icons. Queued text can arrive after the print call, so slots carry a
// pending flag and QMSDraw_Main has to run regularly until QMSDraw_IsPrintEnd reports the end.
struct QMSData;

// These are independent bits: 0x3 means drawn and visible without icons.
enum : u8 { QMSDRAW_DRAWN = 0x1, QMSDRAW_VISIBLE = 0x2, QMSDRAW_ICONS = 0x4 };

struct QMSDrawSlot {
  BmpWin *window;
  BOOL pending;
  // One actor per word slot of a sentence; iconUsed goes by the same index.
  ClActor *icons[2];
  s32 lastScrollX, lastScrollY;
  u8 flags;
  u8 iconUsed[2];
};

struct QMSDrawRes {
  ClActUnit *unit;
  u32 surface;
  s32 paletteRes, charRes, cellRes;
};

struct QMSDraw {
  HeapID heapId;
  QJL_Font *font;
  PrintQueue *queue;
  // An array of slotCount records, so a slot number must be below slotCount.
  QMSDrawSlot *slots;
  QMSDrawRes resources;
  u8 slotCount;
  u16 colour;
  u8 backColour;
  BOOL followScroll;
  BOOL printEnd;
};

struct QMSDrawOffset {
  s32 x, y;
};

QMSDraw *QMSDraw_Create(ClActUnit *actorUnit, u32 surface, PrintQueue *queue, QJL_Font *font, u32 paletteSlot,
                        u8 slotCount, HeapID heapId);
void QMSDraw_Delete(QMSDraw *draw);
void QMSDraw_Print(QMSDraw *draw, BmpWin *window, const QMSData *sentence, u32 slot);
void QMSDraw_PrintEx(QMSDraw *draw, BmpWin *window, const QMSData *sentence, u32 slot, const QMSDrawOffset *offset);
void QMSDraw_Main(QMSDraw *draw);
BOOL QMSDraw_IsPrintEnd(const QMSDraw *draw);
void QMSDraw_Clear(QMSDraw *draw, u32 slot, BOOL now);
void QMSDraw_SetVisible(QMSDraw *draw, u32 slot, BOOL visible);
BOOL QMSDraw_IsDrawn(const QMSDraw *draw, u32 slot);
void QMSDraw_SetIconVisible(QMSDraw *draw, u32 slot, BOOL on);
void QMSDraw_SetObjMode(QMSDraw *draw, u32 slot, u32 mode);
void QMSDraw_Copy(QMSDraw *draw, u32 from, u32 to);
void QMSDraw_SetBackColor(QMSDraw *draw, u8 colour);
void QMSDraw_SetColor(QMSDraw *draw, u16 colour);
void QMSDraw_SetFollowScroll(QMSDraw *draw, BOOL on);

} // namespace QZ_NS
