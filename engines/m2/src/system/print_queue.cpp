// The print queue. A job is its text (wrapping between two characters from
// the ring's end to its start), a copy of the renderer record and a link to
// the next job's record. The job being drawn is read from a straight copy
// of its text, so that commands and line measuring never meet the wrap.
#include "m2/print_queue.h"

#include <cstring>

#include "host/frame_hooks.h"

#include "m2/services.h"

namespace QZ_NS {

enum : u32 {
  RND_BYTES = sizeof(QJL_TextRnd),
  LINK_BYTES = sizeof(QJL_TextRnd *),
  // Every piece starts on the renderer record's alignment: a text's bytes are
  // rounded up to it and the ring is a whole number of it, so the records
  // and links that follow a text (or a wrap to 0) are used in place.
  PIECE_ALIGN = alignof(QJL_TextRnd),
  QUEUE_ALWAYS = 0xF0,
};
static_assert(RND_BYTES % PIECE_ALIGN == 0 && LINK_BYTES % PIECE_ALIGN == 0 && alignof(QJL_TextRnd *) <= PIECE_ALIGN,
              "a renderer record and its link keep the pieces aligned");

PrintQueue *PrintQueue_Create(u32 size, HeapID heap) {
  PrintQueue *q = (PrintQueue *)QJL_HeapAlloc(heap, sizeof(PrintQueue), TRUE);
  size &= ~(PIECE_ALIGN - 1);
  q->size = (u16)size;
  q->writeOffset = 0;
  q->readLimit = (u16)size;
  q->timeLimit = PRINTQUEUE_DEFAULT_TICKS;
  q->ring = (u8 *)QJL_HeapAlloc(heap, (size + RND_BYTES + LINK_BYTES + 3) & ~3u, TRUE);
  q->text = (u16 *)QJL_HeapAlloc(heap, size + 2, TRUE);
  return q;
}

PrintQueue *PrintQueue_CreateDefault(HeapID heap) { return PrintQueue_Create(PRINTQUEUE_DEFAULT_SIZE, heap); }

void PrintQueue_Free(PrintQueue *q) {
  if (!q) return;
  QJL_HeapFree(q->text);
  QJL_HeapFree(q->ring);
  QJL_HeapFree(q);
}

void PrintQueue_SetQueueAlways(PrintQueue *q, BOOL on) {
  q->flags = (u8)(on ? q->flags | QUEUE_ALWAYS : q->flags & ~QUEUE_ALWAYS);
}
void PrintQueue_SetTimeLimit(PrintQueue *q, u64 ticks) { q->timeLimit = ticks; }

// Each piece starts where the last one ended, or at 0 when that reached
// the ring's end: a job's link follows its renderer copy, or sits at 0.
static u32 After(const PrintQueue *q, u32 at, u32 bytes) { return at + bytes >= q->size ? 0 : at + bytes; }
static u32 LinkAt(const PrintQueue *q, const QJL_TextRnd *rnd) {
  return After(q, (u32)((const u8 *)rnd - q->ring), RND_BYTES);
}
static u32 FreeSpace(const PrintQueue *q) {
  return q->writeOffset < q->readLimit ? (u32)q->readLimit - q->writeOffset
                                       : (u32)q->size - q->writeOffset + q->readLimit;
}

static void Advance(PrintQueue *q, u32 bytes) { q->writeOffset = (u16)After(q, q->writeOffset, bytes); }

static QJL_TextRnd **LinkOf(const PrintQueue *q, const QJL_TextRnd *rnd) {
  return (QJL_TextRnd **)(q->ring + LinkAt(q, rnd));
}

// The job's text from the ring into the straight copy.
static void StartJob(PrintQueue *q, QJL_TextRnd *rnd, u32 textAt) {
  q->currentJob = rnd;
  q->textAt = textAt;
  u32 at = textAt, n = 0;
  for (;;) {
    u16 c;
    std::memcpy(&c, q->ring + at, 2);
    q->text[n++] = c;
    if (c == CHAR_EOM || n * 2 >= q->size) break;
    at = at + 2 >= q->size ? 0 : at + 2;
  }
  q->text[n - 1] = CHAR_EOM;
  q->cursor = q->text;
}

static void Queue(PrintQueue *q, const QJL_TextRnd *rnd, const QJL_StrBuf *str) {
  u32 textBytes = ((str->length + 1u) * 2 + PIECE_ALIGN - 1) & ~(PIECE_ALIGN - 1);
  // A job that would fill the ring to its read limit is dropped too: a
  // full ring would read as an empty one.
  if (FreeSpace(q) <= textBytes + RND_BYTES + LINK_BYTES) return;
  u32 textAt = q->writeOffset;
  for (u32 i = 0; i < textBytes / 2; i++) {
    u16 c = i <= str->length ? str->chars[i] : 0;
    std::memcpy(q->ring + q->writeOffset, &c, 2);
    Advance(q, 2);
  }
  QJL_TextRnd *copy = (QJL_TextRnd *)(q->ring + q->writeOffset);
  std::memcpy((void *)copy, rnd, RND_BYTES);
  Advance(q, RND_BYTES);
  QJL_TextRnd *none = nullptr;
  std::memcpy(q->ring + q->writeOffset, &none, LINK_BYTES);
  Advance(q, LINK_BYTES);
  if (!q->currentJob) {
    StartJob(q, copy, textAt);
    return;
  }
  QJL_TextRnd *last = q->currentJob;
  while (*LinkOf(q, last)) last = *LinkOf(q, last);
  *LinkOf(q, last) = copy;
}

static void PrintOrQueue(PrintQueue *q, QJL_TextRnd *rnd, const QJL_StrBuf *str) {
  if (QJL_NetGetNegotiatedCount() == 0 && !(q->flags & QUEUE_ALWAYS)) {
    QJL_TextRndDrawAll(rnd, str->chars);
    return;
  }
  Queue(q, rnd, str);
}

void PrintQueue_Print(PrintQueue *q, QJL_Bitmap *bitmap, s32 x, s32 y, const QJL_StrBuf *str, QJL_Font *font) {
  QJL_TextRnd *r = QJL_TextRndGetShared();
  QJL_TextRndBind(r, bitmap, font, x, y);
  PrintOrQueue(q, r, str);
}

void PrintQueue_PrintColor(PrintQueue *q, QJL_Bitmap *bitmap, s32 x, s32 y, const QJL_StrBuf *str, QJL_Font *font,
                           u16 colour) {
  QJL_TextRnd *r = QJL_TextRndGetShared();
  QJL_TextRndBind(r, bitmap, font, x, y);
  QJL_TextRndSetColour(r, colour);
  PrintOrQueue(q, r, str);
}

static u16 Global(void) {
  u8 l, s, b;
  QJL_TextRndGetGlobalColors(&l, &s, &b);
  return QJL_TextRndPackColour(l, s, b);
}
static void ApplyIfChanged(u16 c) {
  if (c != Global()) QJL_TextRndUpdateColorIndexLUT((u8)(c >> 10 & 31), (u8)(c >> 5 & 31), (u8)(c & 31));
}

BOOL PrintQueue_Main(PrintQueue *q) {
  q->frameCount++;
  if (!q->currentJob) return TRUE;
  u16 saved = Global();
  if (q->currentJob->colourState != TEXTRND_COLOUR_PENDING) ApplyIfChanged(q->currentJob->currentColour);
  OSTick start = PORT_GetTick();
  bool outOfTime = false;
  while (q->currentJob && !outOfTime) {
    QJL_TextRnd *job = q->currentJob;
    if (job->colourState == TEXTRND_COLOUR_PENDING) {
      ApplyIfChanged(job->currentColour);
      job->colourState = TEXTRND_COLOUR_APPLIED;
    }
    while (*q->cursor != CHAR_EOM) {
      q->cursor = QJL_TextRndDrawString(job, q->cursor, TRUE);
      if (PORT_GetTick() - start > q->timeLimit) {
        outOfTime = true;
        break;
      }
    }
    if (*q->cursor != CHAR_EOM) break;
    QJL_TextRnd *next = *LinkOf(q, job);
    if (next) {
      StartJob(q, next, After(q, LinkAt(q, job), LINK_BYTES));
    } else {
      q->currentJob = nullptr;
    }
  }
  ApplyIfChanged(saved);
  if (q->currentJob) {
    q->readLimit = (u16)((q->textAt + 2 * (u32)(q->cursor - q->text)) % q->size);
    return FALSE;
  }
  q->writeOffset = 0;
  q->readLimit = q->size;
  q->flags &= 0xF0;
  return TRUE;
}

BOOL PrintQueue_IsEmpty(const PrintQueue *q) { return q->currentJob == nullptr; }

BOOL PrintQueue_IsBitmapPending(const PrintQueue *q, const QJL_Bitmap *bitmap) {
  for (QJL_TextRnd *j = q->currentJob; j; j = *LinkOf(q, j))
    if (j->bitmap == bitmap) return TRUE;
  return FALSE;
}

void PrintQueue_Clear(PrintQueue *q) {
  q->currentJob = nullptr;
  q->writeOffset = 0;
  q->readLimit = q->size;
}

} // namespace QZ_NS
