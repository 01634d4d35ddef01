// The print queue: texts queued as jobs in a ring and drawn once a frame
// within a time budget, so that printing never makes a frame late.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/text_rnd.h"

namespace QZ_NS {

enum : u32 { PRINTQUEUE_DEFAULT_SIZE = 1024, PRINTQUEUE_DEFAULT_TICKS = 4400 };

struct PrintQueue {
  u16 writeOffset;
  u16 readLimit;
  u16 size;
  u8 frameCount;
  u8 flags;  // high nibble: queue always
  u64 timeLimit;
  QJL_TextRnd *currentJob;
  const u16 *cursor;
  u8 *ring;     // size bytes and the slack of one renderer record
  u16 *text;    // the current job's text, laid out straight
  u32 textAt;   // where that text starts in the ring
};

PrintQueue *PrintQueue_Create(u32 size, HeapID heap);
PrintQueue *PrintQueue_CreateDefault(HeapID heap);
void PrintQueue_Free(PrintQueue *queue);
void PrintQueue_SetQueueAlways(PrintQueue *queue, BOOL on);
void PrintQueue_SetTimeLimit(PrintQueue *queue, u64 ticks);
void PrintQueue_Print(PrintQueue *queue, QJL_Bitmap *bitmap, s32 x, s32 y, const QJL_StrBuf *str, QJL_Font *font);
void PrintQueue_PrintColor(PrintQueue *queue, QJL_Bitmap *bitmap, s32 x, s32 y, const QJL_StrBuf *str,
                           QJL_Font *font, u16 colour);
BOOL PrintQueue_Main(PrintQueue *queue);
BOOL PrintQueue_IsEmpty(const PrintQueue *queue);
BOOL PrintQueue_IsBitmapPending(const PrintQueue *queue, const QJL_Bitmap *bitmap);
void PrintQueue_Clear(PrintQueue *queue);

} // namespace QZ_NS
