// The print queue. A job is its string (which may wrap between two
// characters from the ring's end to its start), a copy of the bound
// renderer record and a link to the next job's record. The job being drawn
// is read from a straight copy of its string, so that control codes and
// line measuring never meet the wrap.
#include "m1/print_queue.h"

#include <cstring>

#include "host/asset.h"
#include "host/frame_hooks.h"
#include "base/machine_mem.h"

#include "m1/qjl_net.h"

namespace QZ_NS {

// Draws text at once or puts it in a ring, from which PrintQueue_Main draws until its time limit
// is passed. The printing functions bind the shared renderer and leave the choice to
// PrintQueue_PrintOrDraw. New jobs go in at writePos and are linked behind the last one, while
// readPos marks the first byte still needed. PrintQueue_Main has to be called again until it
// returns TRUE, and it goes on at currentChar where the last call stopped.
QZ_MACHDATA static char sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "print_queue_sFileName", sFileName, "u8")

enum : u32 {
  RND_BYTES = sizeof(QJL_TextRnd),
  LINK_BYTES = sizeof(QJL_TextRnd *),
  // Strings are rounded up to the record's alignment (4 on the handheld,
  // 8 here) and the ring is a whole number of it, so records and links are
  // used in place.
  PIECE_ALIGN = alignof(QJL_TextRnd) > 4 ? alignof(QJL_TextRnd) : 4,
  QUEUE_ALWAYS = 0xF0,
};
static_assert(RND_BYTES % PIECE_ALIGN == 0 && LINK_BYTES % PIECE_ALIGN == 0, "records keep the pieces aligned");

// Goes back to 0, not to the remainder, when a piece reaches or passes the end. A record may start
// just before the end and run over it; what follows then starts at 0.
static u32 PrintQueue_Advance(const PrintQueue *q, u32 at, u32 n) { return at + n < q->size ? at + n : 0; }

u32 PrintQueue_GetStringSize(const QJL_StrBuf *s) {
  // Makes room for the terminator and rounds up: with an alignment of 8, five characters take 12
  // bytes and get 16.
  return ((QJL_StrBufGetCharCount(s) + 1u) * 2 + PIECE_ALIGN - 1) & ~(PIECE_ALIGN - 1);
}
u32 PrintQueue_GetJobSize(const QJL_StrBuf *s) { return PrintQueue_GetStringSize(s) + RND_BYTES + LINK_BYTES; }

u32 PrintQueue_GetFreeSize(const PrintQueue *q) {
  if (q->writePos < q->readPos) return (u32)q->readPos - q->writePos;
  // Equal positions with a job present mean a full ring.
  if (q->currentJob && q->writePos == q->readPos) return 0;
  // The rest up to the end plus the part before readPos: size 256, writePos 200 and readPos 40
  // give 56 + 40 = 96.
  return (u32)q->size - q->writePos + q->readPos;
}

PrintQueue *PrintQueue_Create(u32 size, HeapID heap) {
  PrintQueue *q = (PrintQueue *)QJL_HeapAllocate(heap, sizeof(PrintQueue), TRUE, sFileName, __LINE__);
  size &= 0xFFFF & ~(PIECE_ALIGN - 1);
  q->size = (u16)size;
  q->writePos = 0;
  // readPos at size with writePos at 0 makes the whole ring free.
  q->readPos = (u16)size;
  q->timeLimit = PRINTQUEUE_DEFAULT_TICKS;
  // The spare bytes behind the ring take the tail of a record or link that starts before the end.
  q->ring = (u8 *)QJL_HeapAllocate(heap, (size + RND_BYTES + LINK_BYTES + 3) & ~3u, TRUE, sFileName, __LINE__);
  q->text = (u16 *)QJL_HeapAllocate(heap, size + 2, TRUE, sFileName, __LINE__);
  return q;
}

PrintQueue *PrintQueue_CreateDefault(HeapID heap) { return PrintQueue_Create(PRINTQUEUE_DEFAULT_SIZE, heap); }

void PrintQueue_Free(PrintQueue *q) {
  if (!q) return;
  QJL_HeapFree(q->text);
  QJL_HeapFree(q->ring);
  QJL_HeapFree(q);
}

void PrintQueue_SetQueueAlways(PrintQueue *q, BOOL flag) {
  q->flags = (u8)((q->flags & 0x0F) | (flag ? (u32)QUEUE_ALWAYS : 0u));
}
void PrintQueue_SetTimeLimit(PrintQueue *q, u64 ticks) { q->timeLimit = ticks; }

BOOL PrintQueue_IsConnected(void) { return QJL_NetGetNegotiatedCount() != 0; }

// The link follows its record, or lies at 0 if the record reached the ring's end.
static QJL_TextRnd **LinkOf(const PrintQueue *q, const QJL_TextRnd *rnd) {
  return (QJL_TextRnd **)(q->ring + PrintQueue_Advance(q, (u32)((const u8 *)rnd - q->ring), RND_BYTES));
}

// A piece is never split, so a record written as one piece can be used in place, while a string
// written by twos may wrap. length must be a multiple of piece, and the caller must have checked
// the free space.
static u32 PrintQueue_Write(PrintQueue *q, const void *source, u32 length, u32 piece) {
  const u32 began = q->writePos;
  for (u32 done = 0; done < length; done += piece) {
    std::memcpy(q->ring + q->writePos, (const u8 *)source + done, piece);
    q->writePos = (u16)PrintQueue_Advance(q, q->writePos, piece);
  }
  return began;
}

// The job's string from the ring into the straight copy, in written order.
static void StartJob(PrintQueue *q, QJL_TextRnd *rnd, u32 textAt) {
  q->currentJob = rnd;
  q->textAt = textAt;
  u32 at = textAt, n = 0;
  for (;;) {
    u16 c;
    std::memcpy(&c, q->ring + at, 2);
    q->text[n++] = c;
    // The second test ends the copy after one ring's worth if no terminator turns up; the last
    // unit is then made one.
    if (c == CHAR_EOM || n * 2 >= q->size) break;
    at = PrintQueue_Advance(q, at, 2);
  }
  q->text[n - 1] = CHAR_EOM;
  q->currentChar = q->text;
  rnd->end = q->text + n;
}

static void PrintQueue_Enqueue(PrintQueue *q, const QJL_TextRnd *rnd, const QJL_StrBuf *s) {
  const u32 count = QJL_StrBufGetCharCount(s), codes = PrintQueue_GetStringSize(s) / 2;
  u32 textAt = q->writePos;
  for (u32 i = 0; i < codes; i++) {
    // The characters, the terminator, then zeros up to the rounded size: five characters in eight
    // units leave two zeros.
    const u16 c = i < count ? s->chars[i] : i == count ? (u16)CHAR_EOM : 0;
    const u32 at = PrintQueue_Write(q, &c, 2, 2);
    if (i == 0) textAt = at;
  }
  QJL_TextRnd *copy = (QJL_TextRnd *)(q->ring + PrintQueue_Write(q, rnd, RND_BYTES, RND_BYTES));
  // The null link goes in with the job, since walks along the queue stop at it.
  QJL_TextRnd *none = nullptr;
  PrintQueue_Write(q, &none, LINK_BYTES, LINK_BYTES);
  if (!q->currentJob) {
    // The first byte still needed: a ring filled to the byte is full, not empty.
    q->readPos = (u16)textAt;
    StartJob(q, copy, textAt);
    return;
  }
  // Appended behind the last job, so jobs are drawn in the order they were printed.
  QJL_TextRnd *last = q->currentJob;
  while (*LinkOf(q, last)) last = *LinkOf(q, last);
  *LinkOf(q, last) = copy;
}

static void PrintQueue_PrintOrDraw(PrintQueue *q, QJL_TextRnd *rnd, const QJL_StrBuf *s) {
  if (!PrintQueue_IsConnected() && !(q->flags & QUEUE_ALWAYS)) {
    QJL_TextRndDrawStrBuf(rnd, s);
    return;
  }
  // A job that doesn't fit is neither queued nor drawn, and the caller isn't told.
  if (PrintQueue_GetJobSize(s) > PrintQueue_GetFreeSize(q)) return;
  PrintQueue_Enqueue(q, rnd, s);
}

void PrintQueue_Print(PrintQueue *q, QJL_Bitmap *bitmap, s32 x, s32 y, const QJL_StrBuf *s, QJL_Font *font) {
  // The shared record can be bound again right after this, because a queued job has its own copy.
  QJL_TextRnd *r = QJL_TextRndGetShared();
  QJL_TextRndBind(r, font, bitmap, x, y);
  PrintQueue_PrintOrDraw(q, r, s);
}

void PrintQueue_PrintColor(PrintQueue *q, QJL_Bitmap *bitmap, s32 x, s32 y, const QJL_StrBuf *s, QJL_Font *font,
                           u32 colour) {
  QJL_TextRnd *r = QJL_TextRndGetShared();
  QJL_TextRndBind(r, font, bitmap, x, y);
  QJL_TextRndSetDefaultColor(r, (u16)colour);
  PrintQueue_PrintOrDraw(q, r, s);
}

static u16 Current(void) {
  u8 l, s, b;
  QJL_TextRndGetGlobalColors(&l, &s, &b);
  return QJL_TextRndPackColour(l, s, b);
}
static void ApplyIfChanged(u16 c) {
  if (c != Current()) QJL_TextRndUpdateColorIndexLUT((u8)(c >> 10 & 31), (u8)(c >> 5 & 31), (u8)(c & 31));
}

BOOL PrintQueue_Main(PrintQueue *q) {
  if (!q->currentJob) return TRUE;
  const u16 saved = Current();
  // A job begun in an earlier call needs its colour again, because that call put the saved one
  // back on leaving.
  if (q->currentJob->colourState != TEXTRND_COLOUR_PENDING) ApplyIfChanged(q->currentJob->colour);
  const OSTick start = PORT_GetTick();
  bool outOfTime = false;
  while (q->currentJob && !outOfTime) {
    QJL_TextRnd *job = q->currentJob;
    if (job->colourState == TEXTRND_COLOUR_PENDING) {
      ApplyIfChanged(job->colour);
      job->colourState = TEXTRND_COLOUR_APPLIED;
    }
    while (*q->currentChar != CHAR_EOM) {
      q->currentChar = QJL_TextRndDrawString(job, q->currentChar, TRUE);
      // Tested after drawing, so even a tiny limit lets each call make some progress.
      if (PORT_GetTick() - start > q->timeLimit) {
        outOfTime = true;
        break;
      }
    }
    // Only an unfinished string stops here. A job that ends just as time runs out is still taken
    // off, and the next one is made ready.
    if (*q->currentChar != CHAR_EOM) break;
    QJL_TextRnd *next = *LinkOf(q, job);
    // The next job's string begins right behind this job's link.
    if (next) StartJob(q, next, PrintQueue_Advance(q, (u32)((u8 *)LinkOf(q, job) - q->ring), LINK_BYTES));
    else q->currentJob = nullptr;
  }
  ApplyIfChanged(saved);
  if (q->currentJob) {
    // Frees what has been drawn: a string at 248 with 10 units done in a ring of 256 gives 268 %
    // 256 = 12.
    q->readPos = (u16)((q->textAt + 2 * (u32)(q->currentChar - q->text)) % q->size);
    return FALSE;
  }
  q->writePos = 0;
  q->readPos = q->size;
  return TRUE;
}

BOOL PrintQueue_IsEmpty(const PrintQueue *q) { return q->currentJob == nullptr; }

// Queued jobs hold only a pointer to their bitmap, so it must stay valid until this returns FALSE.
BOOL PrintQueue_IsBitmapPending(const PrintQueue *q, const QJL_Bitmap *bitmap) {
  for (const QJL_TextRnd *j = q->currentJob; j; j = *LinkOf(q, j))
    if (j->bitmap == bitmap) return TRUE;
  return FALSE;
}

// Jobs not yet drawn are dropped, including the rest of one already begun.
void PrintQueue_Clear(PrintQueue *q) {
  q->currentJob = nullptr;
  q->currentChar = nullptr;
  q->writePos = 0;
  q->readPos = q->size;
}

} // namespace QZ_NS
