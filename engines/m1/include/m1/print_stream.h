// Print streams: a message revealed character by character into a bitmap
// window by an extended task, with waits, speed changes, page breaks that
// wait for the owner, scrolling or clearing, and callback arguments.
#pragma once
#include "base/qz_types.h"
#include "m1/bmpwin.h"
#include "m1/font.h"
#include "m1/tcb.h"

namespace QZ_NS {

// Prints a message over several frames: a create call ties string, font and window to a task, and
// the owner polls the state and answers page breaks with continue. STREAM_PRINTING to STREAM_DONE
// are successive values of the state, whereas STREAM_PAUSED to STREAM_FAST_ENDS are single bits
// that can be combined, so equal numbers in the two groups are unrelated. A scroll of 16 rows in
// steps of 4 takes 4 steps.
enum : u32 {
  STREAM_PRINTING = 0,
  STREAM_WAITING = 1,
  STREAM_DONE = 2,
  STREAM_PAUSED = 1,
  STREAM_SCROLLING = 2,
  STREAM_CONTINUE = 4,
  STREAM_FAST = 8,
  STREAM_FAST_ENDS = 16,
  STREAM_SCROLL_ROWS = 16,
  STREAM_SCROLL_STEP = 4,
};

typedef u8 (*PrintStreamCallback)(u32 arg);

struct PrintStream {
  u32 state;
  u32 pageMode;  // 0 scroll, 1 clear
  BmpWin *window;
  QJL_Bitmap *bitmap;
  QJL_TCBEx *task;
  const u16 *current;
  // Wait and step go together as a pair, kept once as the base speed, once as the pair in use and
  // once for fast printing, so change both halves of a pair together.
  u8 baseWait, baseStep, wait, step, fastWait, fastStep;
  u8 waitCounter, scrolled, clearColour, callbackBusy, flags;
  PrintStreamCallback callback;
  u32 initialArg, resetArg, callbackArg;
  QJL_TextRnd renderer;
};

void PrintStream_GetWaitSteps(s32 speed, u8 *out);
PrintStream *PrintStream_Create(BmpWin *window, s32 x, s32 y, const QJL_StrBuf *string, QJL_Font *font, s32 speed,
                                QJL_TCBExMgr *tasks, u32 priority, HeapID heap, u8 clearColour);
PrintStream *PrintStream_CreateWithCallback(BmpWin *window, s32 x, s32 y, const QJL_StrBuf *string, QJL_Font *font,
                                            s32 speed, QJL_TCBExMgr *tasks, u32 priority, HeapID heap,
                                            u8 clearColour, PrintStreamCallback callback);
void PrintStream_Delete(PrintStream *stream);
u32 PrintStream_GetState(const PrintStream *stream);
u32 PrintStream_GetPageMode(const PrintStream *stream);
void PrintStream_Pause(PrintStream *stream);
void PrintStream_Resume(PrintStream *stream);
void PrintStream_Continue(PrintStream *stream);
void PrintStream_SkipWait(PrintStream *stream, u32 wait);
void PrintStream_SetFastWait(PrintStream *stream, s32 speed);
void PrintStream_ClearFast(PrintStream *stream);
BOOL PrintStream_IsFast(const PrintStream *stream);

} // namespace QZ_NS
