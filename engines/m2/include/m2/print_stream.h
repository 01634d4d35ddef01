// Print streams: a message revealed character by character into a bitmap
// window by a task, with waits, key stops, page clearing and scrolling.
#pragma once
#include "base/qz_types.h"
#include "m2/bmpwin.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"

namespace QZ_NS {

enum : u32 {
  STREAM_PRINTING = 0,
  STREAM_WAITING = 1,
  STREAM_DONE = 2,
  STREAM_PAUSED = 1,
  STREAM_SCROLLING = 2,
  STREAM_CONTINUE = 4,
  STREAM_FAST = 8,
  STREAM_SKIP = 16,
  STREAM_SLOTS = 16,
  STREAM_SCROLL_ROWS = 16,
  STREAM_SCROLL_STEP = 4,
};

typedef u32 (*PrintStreamCallback)(u32 arg);

struct PrintStream {
  u32 state;
  u32 pageMode;  // 1 clear the window, 0 scroll a line
  BmpWin *bmpWin;
  QJL_Bitmap *bitmap;
  QJL_TCBEx *task;
  const u16 *cursor;
  u8 normalWait, normalStep, wait, step, fastWait, fastStep;
  u8 waitCounter, scrolled, clearColour, callbackBusy, flags;
  PrintStreamCallback callback;
  u32 callbackArgDefault, callbackArgNext, callbackArg;
  QJL_TextRnd renderer;
};

PrintStream *PrintStream_Create(BmpWin *window, s32 x, s32 y, const QJL_StrBuf *str, QJL_Font *font, s32 speed,
                                QJL_TCBExMgr *tasks, u32 priority, HeapID heap, u8 clearColour);
PrintStream *PrintStream_CreateWithCallback(BmpWin *window, s32 x, s32 y, const QJL_StrBuf *str, QJL_Font *font,
                                            s32 speed, QJL_TCBExMgr *tasks, u32 priority, HeapID heap,
                                            u8 clearColour, PrintStreamCallback callback);
void PrintStream_Delete(PrintStream *stream);
u32 PrintStream_GetState(const PrintStream *stream);
u32 PrintStream_GetPageMode(const PrintStream *stream);
void PrintStream_Continue(PrintStream *stream);
void PrintStream_Pause(PrintStream *stream);
void PrintStream_Resume(PrintStream *stream);
void PrintStream_SetFastWait(PrintStream *stream, s32 speed);
void PrintStream_ClearFast(PrintStream *stream);
BOOL PrintStream_IsFast(const PrintStream *stream);
void PrintStream_SkipWait(PrintStream *stream, u32 frames);
u32 ZuraRizor_TextPrinting(void);
// Drops from that count's list the streams held in [begin, end): their task's
// memory is going back to the heap.
void PrintStream_Forget(const void *begin, const void *end);

} // namespace QZ_NS
