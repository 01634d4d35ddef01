// Print streams, run by an extended task whose work block they are.
#include "m1/print_stream.h"

#include "m1/text_speed.h"

namespace QZ_NS {

// Wait frames and characters a step.
void PrintStream_GetWaitSteps(s32 speed, u8 *out) {
  // A speed of 0 or more means one character a step with that many wait frames, and a negative
  // speed means no wait and several characters a step. So 4 gives {4, 1} and -3 gives {0, 3}.
  out[0] = speed >= 0 ? (u8)speed : 0;
  out[1] = speed >= 0 ? 1 : (u8)-speed;
}

static void Pair(s32 speed, u8 *wait, u8 *step) {
  u8 p[2];
  PrintStream_GetWaitSteps(speed, p);
  *wait = p[0];
  *step = p[1];
}

// True while the callback is busy.
static bool Call(PrintStream *s) {
  if (!s->callback) return false;
  s->callbackBusy = s->callback(s->callbackArg) ? 1 : 0;
  // While the callback is busy its argument stays, so the next poll passes the same value. Once it
  // finishes, the argument falls back to resetArg.
  if (s->callbackBusy) return true;
  s->callbackArg = s->resetArg;
  return false;
}

// Reading at or past the end gives the end mark, so a string without its own terminator still
// stops there.
static u16 At(const PrintStream *s, const u16 *p) { return p >= s->renderer.end ? (u16)CHAR_EOM : *p; }
static bool AtStreamCode(const PrintStream *s) {
  const u16 *p = s->current, *end = s->renderer.end;
  // The length checks come before p[2] is used. A code needs its three leading units plus p[2]
  // arguments before the end, so one with a single argument needs four units.
  return At(s, p) == CHAR_CMD && end - p >= 3 && end - p - 3 >= p[2] && StrCmd_Category(p) == STRCMD_STREAM;
}

static void PageBreak(PrintStream *s, u32 mode) {
  s->state = STREAM_WAITING;
  s->pageMode = mode;
  s->scrolled = 0;
  // A continue request made before this page break is dropped, so the new page waits for a fresh
  // one.
  s->flags &= (u8)~STREAM_CONTINUE;
  s->renderer.x = (s16)s->renderer.originX;
  s->renderer.y = 0;
}

static void PrintStream_ExecStreamCmd(PrintStream *s) {
  const u16 *p = s->current;
  const u32 index = StrCmd_Index(p);
  const u16 v = p[2] ? p[3] : 0;
  // The position moves past the code before the switch, because the page codes look at the
  // character behind it.
  s->current = StrCmd_Skip(p);
  switch (index) {
  case 0:
  case 1:
    PageBreak(s, index);
    // A line break right behind a page code is swallowed, as the draw position has just been
    // reset.
    if (At(s, s->current) == CHAR_CR) s->current++;
    break;
  // Code 2 delays once, while code 3 changes the wait after each step until code 4 or 9 sets it
  // again. Both keep only the low byte, so 256 acts as 0.
  case 2: s->waitCounter = (u8)v; break;
  case 3: s->wait = (u8)v; break;
  case 4: s->wait = s->baseWait; break;
  // Code 5 sets the argument until the callback next finishes; code 6 also changes the value it
  // falls back to.
  case 5: s->callbackArg = v; break;
  case 6: s->resetArg = s->callbackArg = v; break;
  case 7: s->resetArg = s->callbackArg = s->initialArg; break;
  case 8: QJL_BitmapFill(s->bitmap, s->clearColour); break;
  case 9:
    if (v == 1) Pair(TextSpeed_GetFasterWait(), &s->wait, &s->step);
    else if (v == 2) Pair(TextSpeed_GetSlowerWait(), &s->wait, &s->step);
    else s->wait = s->baseWait, s->step = s->baseStep;
    break;
  default: break;
  }
}

static void Scroll(PrintStream *s) {
  if (s->scrolled < STREAM_SCROLL_ROWS) {
    // The last step is trimmed so that the total is exact: with 10 rows and steps of 4 it would
    // move 4, 4 and 2.
    const u32 step = s->scrolled + STREAM_SCROLL_STEP > STREAM_SCROLL_ROWS ? STREAM_SCROLL_ROWS - s->scrolled
                                                                           : STREAM_SCROLL_STEP;
    s->scrolled = (u8)(s->scrolled + step);
    QJL_Bitmap *b = s->bitmap;
    if (b->height > step)
      QJL_BitmapCopyArea(b, b, 0, (u16)step, 0, 0, b->width, (u16)(b->height - step), BITMAP_NO_KEY);
    QJL_BitmapFillArea(b, 0, (s16)(b->height - step), b->width, (u16)step, s->clearColour);
    BmpWin_FlushChar(s->window);
    return;
  }
  // Reached one run after the last rows moved. Printing goes on from the left edge of the line
  // that the scroll has freed.
  s->renderer.x = (s16)s->renderer.originX;
  s->renderer.y = STREAM_SCROLL_ROWS;
  s->flags &= (u8)~STREAM_SCROLLING;
}

static void Print(PrintStream *s) {
  // The counter is spent before anything is drawn, so a wait of 3 draws on every fourth run.
  if (s->waitCounter) {
    s->waitCounter--;
    return;
  }
  const bool fast = s->flags & STREAM_FAST;
  // Read before PrintStream_ClearFast below overwrites fastStep, so a burst that ends now still
  // gets its full count of characters.
  const u32 n = fast ? s->fastStep : s->step;
  if (s->flags & STREAM_FAST_ENDS) {
    PrintStream_ClearFast(s);
    s->flags &= (u8)~STREAM_FAST_ENDS;
  }
  for (u32 i = 0; i < n; i++) {
    // A stream code uses up one of the n turns, just as a drawn character does.
    if (AtStreamCode(s)) {
      PrintStream_ExecStreamCmd(s);
      if (Call(s) || s->state != STREAM_PRINTING || s->waitCounter) return;
      continue;
    }
    if (At(s, s->current) == CHAR_EOM) {
      s->state = STREAM_DONE;
      return;
    }
    s->current = QJL_TextRndDrawString(&s->renderer, s->current, FALSE);
    const u16 next = At(s, s->current);
    // The end is noticed along with the last character, not a run later. No wait is set in front
    // of a line break.
    if (next == CHAR_EOM) s->state = STREAM_DONE;
    else if (next != CHAR_CR) s->waitCounter = fast ? s->fastWait : s->wait;
    BmpWin_FlushChar(s->window);
    if (Call(s) || s->state != STREAM_PRINTING) return;
  }
}

static void PrintStream_Task(QJL_TCBEx *, void *work) {
  PrintStream *s = (PrintStream *)work;
  // A busy callback is polled ahead of the pause check, so pausing the stream doesn't stop the
  // polling.
  if (s->callback && s->callbackBusy && Call(s)) return;
  if (s->flags & STREAM_PAUSED) return;
  switch (s->state) {
  case STREAM_PRINTING:
    if (s->flags & STREAM_SCROLLING) Scroll(s);
    else Print(s);
    break;
  case STREAM_WAITING:
    if (!(s->flags & STREAM_CONTINUE)) break;
    // Page mode 0 scrolls the old text up over the next runs; the other mode clears the bitmap at
    // once. Printing resumes on the next run.
    if (s->pageMode == 0) s->flags |= STREAM_SCROLLING;
    else QJL_BitmapFill(s->bitmap, s->clearColour);
    s->state = STREAM_PRINTING;
    break;
  default: break;
  }
}

PrintStream *PrintStream_CreateWithCallback(BmpWin *window, s32 x, s32 y, const QJL_StrBuf *string, QJL_Font *font,
                                            s32 speed, QJL_TCBExMgr *tasks, u32 priority, HeapID, u8 clearColour,
                                            PrintStreamCallback callback) {
  QJL_TCBEx *task = QJL_TCBExMgrAddTask(tasks, PrintStream_Task, sizeof(PrintStream), priority);
  if (!task) return nullptr;
  PrintStream *s = (PrintStream *)QJL_TCBExGetData(task);
  *s = PrintStream{};
  s->task = task;
  s->window = window;
  s->bitmap = BmpWin_GetBitmap(window);
  // The stream points into the caller's string, which must stay in place and unchanged while it
  // prints.
  s->current = string->chars;
  s->clearColour = clearColour;
  s->callback = callback;
  QJL_TextRndBind(&s->renderer, font, s->bitmap, x, y);
  // One unit past the capacity is readable, which leaves room for the terminator of a full string.
  s->renderer.end = string->chars + string->capacity + 1;
  Pair(speed, &s->baseWait, &s->baseStep);
  s->wait = s->fastWait = s->baseWait;
  s->step = s->fastStep = s->baseStep;
  s->state = STREAM_PRINTING;
  s->pageMode = 1;
  return s;
}

PrintStream *PrintStream_Create(BmpWin *window, s32 x, s32 y, const QJL_StrBuf *string, QJL_Font *font, s32 speed,
                                QJL_TCBExMgr *tasks, u32 priority, HeapID heap, u8 clearColour) {
  return PrintStream_CreateWithCallback(window, x, y, string, font, speed, tasks, priority, heap, clearColour,
                                        nullptr);
}

void PrintStream_Delete(PrintStream *s) {
  if (!s || !s->task) return;
  QJL_TCBEx *task = s->task;
  // The stream lives in the task's work block, so the task pointer is copied and cleared before
  // the end is requested. A second call finds null and returns.
  s->task = nullptr;
  QJL_TCBExRequestEnd(task);
}

u32 PrintStream_GetState(const PrintStream *s) { return s->state; }
u32 PrintStream_GetPageMode(const PrintStream *s) { return s->pageMode; }
void PrintStream_Pause(PrintStream *s) { s->flags |= STREAM_PAUSED; }
void PrintStream_Resume(PrintStream *s) { s->flags &= (u8)~STREAM_PAUSED; }
void PrintStream_Continue(PrintStream *s) { s->flags |= STREAM_CONTINUE; }

void PrintStream_SetFastWait(PrintStream *s, s32 speed) {
  Pair(speed, &s->fastWait, &s->fastStep);
  s->flags |= STREAM_FAST;
}

void PrintStream_ClearFast(PrintStream *s) {
  s->flags &= (u8)~STREAM_FAST;
  s->fastWait = s->baseWait;
  s->fastStep = s->baseStep;
}

BOOL PrintStream_IsFast(const PrintStream *s) { return (s->flags & STREAM_FAST) != 0; }

void PrintStream_SkipWait(PrintStream *s, u32 wait) {
  // A wait can only be shortened. With nothing left to wait for, even a wait of 0 returns here and
  // starts no burst.
  if (wait >= s->waitCounter) return;
  s->waitCounter = (u8)wait;
  if (wait == 0) {
    PrintStream_SetFastWait(s, TextSpeed_GetWait(2));
    // Makes Print drop the fast mode after a single step.
    s->flags |= STREAM_FAST_ENDS;
  }
}

} // namespace QZ_NS
