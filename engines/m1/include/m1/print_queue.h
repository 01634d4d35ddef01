// The print queue: texts drawn at once, or queued as jobs in a ring and
// drawn once a frame within a time budget while a link peer is negotiated
// (or when asked to always queue).
#pragma once
#include "base/qz_types.h"
#include "m1/font.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 { PRINTQUEUE_DEFAULT_SIZE = 1024, PRINTQUEUE_DEFAULT_TICKS = 4400 };

struct PrintQueue {
  u16 writePos;
  u16 readPos;  // the ring size while empty
  u16 size;
  u8 flags;  // high nibble: queue always
  u64 timeLimit;
  QJL_TextRnd *currentJob;
  const u16 *currentChar;  // in `text`
  u8 *ring;                // size bytes and the spare room of one record and link
  u16 *text;               // the current job's string laid out straight
  u32 textAt;              // where that string starts in the ring
};

PrintQueue *PrintQueue_Create(u32 size, HeapID heap);
PrintQueue *PrintQueue_CreateDefault(HeapID heap);
void PrintQueue_Free(PrintQueue *queue);
void PrintQueue_SetQueueAlways(PrintQueue *queue, BOOL flag);
void PrintQueue_SetTimeLimit(PrintQueue *queue, u64 ticks);
void PrintQueue_Print(PrintQueue *queue, QJL_Bitmap *bitmap, s32 x, s32 y, const QJL_StrBuf *string, QJL_Font *font);
void PrintQueue_PrintColor(PrintQueue *queue, QJL_Bitmap *bitmap, s32 x, s32 y, const QJL_StrBuf *string,
                           QJL_Font *font, u32 colour);
BOOL PrintQueue_Main(PrintQueue *queue);
BOOL PrintQueue_IsEmpty(const PrintQueue *queue);
BOOL PrintQueue_IsBitmapPending(const PrintQueue *queue, const QJL_Bitmap *bitmap);
void PrintQueue_Clear(PrintQueue *queue);
BOOL PrintQueue_IsConnected(void);
u32 PrintQueue_GetStringSize(const QJL_StrBuf *string);
u32 PrintQueue_GetJobSize(const QJL_StrBuf *string);
u32 PrintQueue_GetFreeSize(const PrintQueue *queue);

} // namespace QZ_NS
