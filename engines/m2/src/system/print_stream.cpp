// Print streams, run by an extended task whose work area they are, and the
// port's list of live streams for the automatic pilot.
#include "m2/print_stream.h"

#include "base/machine_mem.h"

#include "m2/text_speed.h"

namespace QZ_NS {

// Draws a text into a window piece by piece over many task runs, obeying the commands embedded in
// it. StreamTask polls a busy callback first, even while paused, then lets the state choose
// between printing, scrolling and waiting to be continued. The text is read in place through the
// cursor, so the caller's buffer must outlive the stream. A new stream is listed in sPortStreams,
// and PrintStream_Delete or PrintStream_Forget must drop it from there before its memory goes.
QZ_MACHBSS static PrintStream *sPortStreams[STREAM_SLOTS];
QZ_MACHBSS static u32 sNext;

// A speed of zero or more is a wait between single pieces; a negative one is a number of pieces
// per run without a wait. So 4 gives wait 4 and step 1, while -2 gives wait 0 and step 2.
static void Speed(s32 speed, u8 *wait, u8 *step) {
  *wait = speed >= 0 ? (u8)speed : 0;
  *step = speed >= 0 ? 1 : (u8)-speed;
}

// True means the callback is still busy: the caller must stop there, and StreamTask asks again
// with the same argument. Once it lets go, callbackArgNext takes over.
static bool Callback(PrintStream *s) {
  if (!s->callback) return false;
  s->callbackBusy = s->callback(s->callbackArg) ? 1 : 0;
  if (s->callbackBusy) return true;
  s->callbackArg = s->callbackArgNext;
  return false;
}

static void Clear(PrintStream *s) { QJL_BitmapFill(s->bitmap, s->clearColour); }

static void WaitForKey(PrintStream *s, u32 pageMode) {
  s->state = STREAM_WAITING;
  s->pageMode = pageMode;
  s->scrolled = 0;
  // A continue request made before this point is dropped, so it can't answer the new wait.
  s->flags &= (u8)~STREAM_CONTINUE;
  s->renderer.x = (s16)s->renderer.startX;
  s->renderer.y = 0;
}

// A stream command at the cursor; the cursor moves past it.
static void Command(PrintStream *s) {
  const u16 *p = s->cursor;
  u32 index = QJL_StrCmdGetCommandIndex(p);
  u16 a = QJL_WordSetGetCommandParameter(p, 0);
  s->cursor = QJL_StrCmdSkipCommand(p);
  switch (index) {
  case 0:
  case 1:
    WaitForKey(s, index);
    // The renderer is already back at the line start, so drawing a line break here would move it
    // one line too far.
    if (*s->cursor == CHAR_CR) s->cursor++;
    break;
  case 2: s->waitCounter = (u8)a; break;
  case 3: s->wait = (u8)a; break;
  case 4: s->wait = s->normalWait; break;
  // Lasts until the callback next reports that it is done; command 6 makes the value stay by
  // setting callbackArgNext too.
  case 5: s->callbackArg = a; break;
  case 6: s->callbackArgNext = s->callbackArg = a; break;
  case 7: s->callbackArgNext = s->callbackArg = s->callbackArgDefault; break;
  case 8: Clear(s); break;
  case 9:
    if (a == 1) {
      Speed(TextSpeed_GetFasterWait(), &s->wait, &s->step);
    } else if (a == 2) {
      Speed(TextSpeed_GetSlowerWait(), &s->wait, &s->step);
    } else {
      s->wait = s->normalWait;
      s->step = s->normalStep;
    }
    break;
  default: break;
  }
}

static void Scroll(PrintStream *s) {
  // The last step is cut to the rows left, so the total is exactly STREAM_SCROLL_ROWS. One further
  // run then places the renderer on the freed line and lets printing go on.
  if (s->scrolled < STREAM_SCROLL_ROWS) {
    u32 step = STREAM_SCROLL_ROWS - s->scrolled < STREAM_SCROLL_STEP ? STREAM_SCROLL_ROWS - s->scrolled
                                                                       : STREAM_SCROLL_STEP;
    s->scrolled = (u8)(s->scrolled + step);
    QJL_Bitmap *b = s->bitmap;
    QJL_BitmapCopyArea(b, b, 0, (u16)step, 0, 0, b->width, (u16)(b->height - step), COLOUR_KEY_NONE);
    QJL_BitmapFillArea(b, 0, (s16)(b->height - step), b->width, (u16)step, s->clearColour);
    BmpWin_FlushChar(s->bmpWin);
    return;
  }
  s->renderer.x = (s16)s->renderer.startX;
  s->renderer.y = STREAM_SCROLL_ROWS;
  s->flags &= (u8)~STREAM_SCROLLING;
}

static bool AtStreamCommand(const u16 *p) { return *p == CHAR_CMD && QJL_StrCmdGetCommandCategory(p) == CMD_STREAM; }

static void Print(PrintStream *s) {
  // A run spent here draws nothing: after a piece with wait 3, three runs count down and the
  // fourth draws again.
  if (s->waitCounter) {
    s->waitCounter--;
    return;
  }
  bool fast = s->flags & STREAM_FAST;
  u32 n = fast ? s->fastStep : s->step;
  // n was read before the fast settings are cleared, so this run still draws the fast number of
  // pieces, while the wait loaded after them is the normal one.
  if (s->flags & STREAM_SKIP) {
    PrintStream_ClearFast(s);
    s->flags &= (u8)~STREAM_SKIP;
  }
  for (u32 i = 0; i < n; i++) {
    if (AtStreamCommand(s->cursor)) {
      Command(s);
      if (Callback(s) || s->state != STREAM_PRINTING || s->waitCounter) return;
      continue;
    }
    if (*s->cursor == CHAR_EOM) {
      s->state = STREAM_DONE;
      return;
    }
    s->cursor = QJL_TextRndDrawString(&s->renderer, s->cursor, FALSE);
    // The end is noticed in the same run as the last piece, and a line break that comes next is
    // reached without a wait.
    if (*s->cursor == CHAR_EOM) s->state = STREAM_DONE;
    else if (*s->cursor != CHAR_CR) s->waitCounter = fast ? s->fastWait : s->wait;
    BmpWin_FlushChar(s->bmpWin);
    if (Callback(s) || s->state != STREAM_PRINTING) return;
  }
}

static void StreamTask(QJL_TCBEx *, void *work) {
  PrintStream *s = (PrintStream *)work;
  if (s->callback && s->callbackBusy) {
    s->callbackBusy = s->callback(s->callbackArg) ? 1 : 0;
    if (s->callbackBusy) return;
    s->callbackArg = s->callbackArgNext;
  }
  if (s->flags & STREAM_PAUSED) return;
  switch (s->state) {
  case STREAM_PRINTING:
    if (s->flags & STREAM_SCROLLING) Scroll(s);
    else Print(s);
    break;
  case STREAM_WAITING:
    if (!(s->flags & STREAM_CONTINUE)) break;
    s->flags &= (u8)~STREAM_CONTINUE;
    // Mode 0 scrolls over the coming runs; another mode wipes the window, and WaitForKey has
    // already put the renderer at the top.
    if (s->pageMode == 0) s->flags |= STREAM_SCROLLING;
    else Clear(s);
    s->state = STREAM_PRINTING;
    break;
  default: break;
  }
}

static void List(PrintStream *s) {
  for (PrintStream *&slot : sPortStreams)
    if (!slot) {
      slot = s;
      return;
    }
  // With the list full, slots are overwritten in turn; the stream pushed out still runs but is no
  // longer counted by ZuraRizor_TextPrinting.
  sPortStreams[sNext] = s;
  sNext = (sNext + 1) % STREAM_SLOTS;
}

PrintStream *PrintStream_CreateWithCallback(BmpWin *w, s32 x, s32 y, const QJL_StrBuf *str, QJL_Font *font,
                                            s32 speed, QJL_TCBExMgr *tasks, u32 priority, HeapID,
                                            u8 clearColour, PrintStreamCallback callback) {
  QJL_TCBEx *task = QJL_TCBExMgrAddTask(tasks, StreamTask, sizeof(PrintStream), priority);
  if (!task) return nullptr;
  PrintStream *s = (PrintStream *)QJL_TCBExGetData(task);
  *s = PrintStream{};
  s->task = task;
  s->bmpWin = w;
  s->bitmap = BmpWin_GetBitmap(w);
  s->cursor = str->chars;
  s->clearColour = clearColour;
  s->callback = callback;
  QJL_TextRndBind(&s->renderer, s->bitmap, font, x, y);
  Speed(speed, &s->normalWait, &s->normalStep);
  s->wait = s->fastWait = s->normalWait;
  s->step = s->fastStep = s->normalStep;
  s->state = STREAM_PRINTING;
  s->pageMode = 1;
  List(s);
  return s;
}

PrintStream *PrintStream_Create(BmpWin *w, s32 x, s32 y, const QJL_StrBuf *str, QJL_Font *font, s32 speed,
                                QJL_TCBExMgr *tasks, u32 priority, HeapID heap, u8 clearColour) {
  return PrintStream_CreateWithCallback(w, x, y, str, font, speed, tasks, priority, heap, clearColour, nullptr);
}

void PrintStream_Delete(PrintStream *s) {
  if (!s) return;
  for (PrintStream *&slot : sPortStreams)
    if (slot == s) slot = nullptr;
  QJL_TCBEx *task = s->task;
  s->task = nullptr;
  QJL_TCBExRequestEnd(task);
}

u32 PrintStream_GetState(const PrintStream *s) { return s->state; }
u32 PrintStream_GetPageMode(const PrintStream *s) { return s->pageMode; }
void PrintStream_Continue(PrintStream *s) { s->flags |= STREAM_CONTINUE; }
void PrintStream_Pause(PrintStream *s) { s->flags |= STREAM_PAUSED; }
void PrintStream_Resume(PrintStream *s) { s->flags &= (u8)~STREAM_PAUSED; }

void PrintStream_SetFastWait(PrintStream *s, s32 speed) {
  Speed(speed, &s->fastWait, &s->fastStep);
  s->flags |= STREAM_FAST;
}

void PrintStream_ClearFast(PrintStream *s) {
  s->flags &= (u8)~STREAM_FAST;
  s->fastWait = s->normalWait;
  s->fastStep = s->normalStep;
}

BOOL PrintStream_IsFast(const PrintStream *s) { return (s->flags & STREAM_FAST) != 0; }

void PrintStream_SkipWait(PrintStream *s, u32 frames) {
  // A wait can be shortened but not lengthened, and with no wait running even 0 frames does
  // nothing. Cutting a running wait to 0 also makes one run fast.
  if (frames >= s->waitCounter) return;
  s->waitCounter = (u8)frames;
  if (frames == 0) {
    PrintStream_SetFastWait(s, TextSpeed_GetWait(2));
    s->flags |= STREAM_SKIP;
  }
}

void PrintStream_Forget(const void *begin, const void *end) {
  for (PrintStream *&slot : sPortStreams)
    if ((const void *)slot >= begin && (const void *)slot < end) slot = nullptr;
}

u32 ZuraRizor_TextPrinting(void) {
  u32 n = 0;
  // A scrolling or paused stream can still be in the printing state and then counts; one waiting
  // to be continued does not.
  for (const PrintStream *s : sPortStreams) n += s && s->task && s->state == STREAM_PRINTING;
  return n;
}

} // namespace QZ_NS
