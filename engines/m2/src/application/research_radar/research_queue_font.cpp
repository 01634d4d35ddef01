// The research screens' step queue (a ring of the steps that follow the
// current one) and their text labels: a bitmap window on a BG layer that
// can be hidden and shown again without drawing its text anew.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/research_radar.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the queue

Queue *Queue_Create(s32 capacity, HeapID heap) {
  Queue *q = (Queue *)QJL_HeapAlloc(heap, sizeof(Queue), FALSE);
  if (!q) return nullptr;
  // A capacity below 1 becomes 1, so the modulo in Queue_Push and Queue_Pop never divides by zero.
  q->capacity = capacity > 0 ? capacity : 1;
  q->buffer = (s32 *)QJL_HeapAlloc(heap, (u32)q->capacity * sizeof(s32), FALSE);
  // Equal indices mean empty, so one slot has to stay free: a capacity of 10 holds nine waiting
  // values. The caller must not push beyond that, since a full turn would look like an empty
  // queue.
  q->read = q->write = 0;
  return q;
}

void Queue_Delete(Queue *q) {
  if (!q) return;
  if (q->buffer) QJL_HeapFree(q->buffer);
  QJL_HeapFree(q);
}

void Queue_Push(Queue *q, s32 value) {
  if (!q || !q->buffer) return;
  q->buffer[q->write] = value;
  q->write = (q->write + 1) % q->capacity;
}

s32 Queue_Pop(Queue *q) {
  if (!q || !q->buffer) return 0;
  // There is no empty check here. Callers ask Queue_IsEmpty first, otherwise a stale slot comes
  // back and the read index runs past the write index.
  const s32 v = q->buffer[q->read];
  q->read = (q->read + 1) % q->capacity;
  return v;
}

BOOL Queue_IsEmpty(const Queue *q) { return !q || q->read == q->write; }

void Queue_Clear(Queue *q) {
  if (q) q->read = q->write = 0;
}

// ---------------------------------------------------------------- the labels

namespace {

void Transfer(BmpWin *w) {
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
  QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(w));
}

} // namespace

BGFont *BGFont_Create(const BGFontSetup *setup, QJL_Font *font, QJL_MsgData *msg, HeapID heap) {
  BGFont *f = (BGFont *)QJL_HeapAlloc(heap, sizeof(BGFont), TRUE);
  if (!f) return nullptr;
  f->setup = *setup;
  f->font = font;
  f->msg = msg;
  f->win = BmpWin_CreateDynamic(setup->layer, setup->x, setup->y, setup->width, setup->height, setup->palette, 0);
  // Starting as shown lets the first print go straight to the screen.
  f->shown = 1;
  return f;
}

void BGFont_Delete(BGFont *f) {
  if (!f) return;
  if (f->win) BmpWin_Free(f->win);
  QJL_HeapFree(f);
}

s32 BGFont_GetCenteredX(const BGFont *f, const QJL_StrBuf *str) {
  const s32 width = (s32)f->setup.width * 8;
  const s32 text = f->font ? (s32)QJL_FontGetBlockWidth(str, f->font, 0) : 0;
  // A window 26 cells wide is 208 pixels, so a text of 100 pixels starts at 54. Text wider than
  // the window gives a negative result and starts at 0 instead.
  const s32 x = (width - text) / 2;
  return x > 0 ? x : 0;
}

void BGFont_PrintStr(BGFont *f, const QJL_StrBuf *str) {
  if (!f || !f->win) return;
  const BGFontSetup &s = f->setup;
  QJL_Bitmap *b = BmpWin_GetBitmap(f->win);
  QJL_BitmapFill(b, (u8)(s.background & 0x1F));
  s32 x = s.textX;
  if (s.centred && str) x += BGFont_GetCenteredX(f, str);
  // Three 5-bit colour numbers are packed into one value: letter 15, shadow 14 and background 0
  // give 0x3DC0.
  const u16 colour = (u16)(((s.letter & 0x1F) << 10) | ((s.shadow & 0x1F) << 5) | (s.background & 0x1F));
  if (str && f->font) QJL_TextRendererDrawToBitmapEx(b, x, s.textY, str, f->font, colour);
  // A hidden label still has its bitmap redrawn. BGFont_SetVisible transfers it later.
  if (f->shown) Transfer(f->win);
}

void BGFont_PrintMsg(BGFont *f, u32 message) {
  if (!f) return;
  // Without message data the string stays null, and BGFont_PrintStr then only fills the window
  // with its background.
  QJL_StrBuf *s = f->msg ? QJL_MsgDataLoadStrbufNew(f->msg, message) : nullptr;
  BGFont_PrintStr(f, s);
  if (s) QJL_StrBufFree(s);
}

void BGFont_SetVisible(BGFont *f, BOOL shown) {
  if (!f) return;
  const u32 on = shown ? 1 : 0;
  if (f->win && on && !f->shown) {
    Transfer(f->win);
  } else if (f->win && !on && f->shown) {
    // Only the screen map is cleared. The bitmap keeps its text, so showing the label again needs
    // no more than Transfer.
    BmpWin_ClearScreen(f->win);
    QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(f->win));
  }
  f->shown = on;
}

void BGFont_SetPalette(BGFont *f, u8 palette) {
  if (!f || !f->win) return;
  BmpWin_SetPalette(f->win, palette);
  QJL_BGSysSetScrPaletteNo(BmpWin_GetBGIndex(f->win), BmpWin_GetPosX(f->win), BmpWin_GetPosY(f->win),
                           BmpWin_GetSizeX(f->win), BmpWin_GetSizeY(f->win), palette);
  if (f->shown) QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(f->win));
}

BGFont *ResearchFont_Create(const ResearchFontEntry *e, QJL_Font *font, QJL_MsgData *const *msg, HeapID heap) {
  BGFontSetup s{};
  std::memcpy(&s, e->setup, sizeof e->setup);
  s.centred = e->centred;
  // A file index of 2 or more selects no message data and leaves the label blank.
  BGFont *f = BGFont_Create(&s, font, e->file < 2 ? msg[e->file] : nullptr, heap);
  BGFont_PrintMsg(f, e->message);
  return f;
}

} // namespace QZ_NS
