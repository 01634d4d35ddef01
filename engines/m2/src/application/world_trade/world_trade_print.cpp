// The trade station's print work: queued prints into window slots whose
// characters go to video memory once their jobs are done, and one message
// printed letter by letter.
#include "m2/world_trade.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "m2/bitmap.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Keeps two separate print services, each with its own font, print queue and slots. A print takes
// a free slot and queues its characters; the owner's per-frame call flushes the taken slots, then
// runs the queue, and a slot comes free once a flush leaves nothing pending. The main service also
// holds one letter-by-letter stream, driven by touch or keys and deleted when it ends. Both
// services must be created before printing, updated steadily so that slots return, and torn down
// through their own exit calls.
enum : u32 {
  FONT_ARCHIVE = 23,
  PRINT_TASKS = 32,
  PRINT_TASK_BYTES = 256,
  STREAM_PRIORITY = 10,
  CLEAR_COLOUR = 15,
  CURSOR_COLOUR = 15,
  EXPAND_CHARS = 512,
  DEFAULT_COLOUR = 1103,
  SE_CONTINUE = 1351,
};

void WorldTrade_PrintInit(WorldTradePrintWork *print, void *config) {
  std::memset(print, 0, sizeof *print);
  print->config = config;
  print->task_manager = QJL_TCBExMgrCreate(WORLDTRADE_HEAP, WORLDTRADE_HEAP, PRINT_TASKS, PRINT_TASK_BYTES);
  print->font = QJL_FontCreate(FONT_ARCHIVE, 0, 0, FALSE, WORLDTRADE_HEAP);
  print->print_queue = PrintQueue_CreateDefault(WORLDTRADE_HEAP);
  print->key_cursor = KeyCursor_Create(CURSOR_COLOUR, TRUE, TRUE, WORLDTRADE_HEAP);
}

// The stream goes before the task manager it was created with, and the queue is emptied and freed
// before the font its jobs print with. The final clearing leaves null pointers, so a second call
// finds nothing to free. The config pointer is borrowed and is only forgotten.
void WorldTrade_PrintExit(WorldTradePrintWork *print) {
  if (print->stream) PrintStream_Delete(print->stream);
  if (print->key_cursor) KeyCursor_Free(print->key_cursor);
  if (print->print_queue) {
    PrintQueue_Clear(print->print_queue);
    PrintQueue_Free(print->print_queue);
  }
  if (print->font) QJL_FontFree(print->font);
  if (print->task_manager) {
    QJL_TCBExMgrFreeTasks(print->task_manager);
    QJL_TCBExMgrFree(print->task_manager);
  }
  std::memset(print, 0, sizeof *print);
}

// PrintWindow is just a short-lived view of the slot, so the pending state has to be copied back
// after the flush. The slot is released only when that state is zero; releasing it earlier would
// let a new print take it over while the old characters still wait to be shown.
static void FlushSlot(WorldTradePrintWork *print, WorldTradePrintSlot *slot) {
  PrintWindow w = {slot->win, slot->pending};
  PrintWindow_Flush(&w, print->print_queue);
  slot->pending = (u8)w.pending;
  if (!slot->pending) slot->in_use = 0;
}

void WorldTrade_PrintMain(WorldTradePrintWork *print) {
  // Slots are flushed before the queue runs further down, so a job that finishes in this call is
  // noticed by the flush of the next one.
  for (WorldTradePrintSlot &slot : print->slots)
    if (slot.in_use) FlushSlot(print, &slot);
  if (print->stream) {
    const BOOL touched = QJL_HIDIsTouchPressed();
    const u32 pressed = GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B);
    switch (PrintStream_GetState(print->stream)) {
    case STREAM_PRINTING:
      // While letters are still appearing a press only hurries the text. It takes a stream that is
      // waiting, below, for a press to sound the effect and move on.
      if (touched || pressed) PrintStream_SkipWait(print->stream, 0);
      break;
    case STREAM_WAITING:
      if (touched || pressed) {
        QJL_SndSEPlay(SE_CONTINUE);
        PrintStream_Continue(print->stream);
      }
      break;
    // A stream that is neither printing nor waiting is finished. Deleting it here means callers
    // don't have to, and both pointers are nulled together.
    default:
      PrintStream_Delete(print->stream);
      print->stream = nullptr;
      print->stream_win = nullptr;
      break;
    }
  }
  PrintQueue_Main(print->print_queue);
  QJL_TCBExMgrUpdate(print->task_manager);
}

BOOL WorldTrade_PrintIsBusy(const WorldTradePrintWork *print) {
  // A finished stream that has not been deleted yet already counts as idle. One waiting for a key
  // counts as busy, so message steps hold until the player has answered it.
  return print->stream && PrintStream_GetState(print->stream) != STREAM_DONE;
}

// Takes the highest free slot and returns its index, or -1 when none is free. Two prints into one
// window use two slots, since each slot follows a single print. The two unnamed arguments have no
// effect.
s32 WorldTrade_PrintColor(BmpWin *win, u32, QJL_StrBuf *text, s32 x, s32 y, u32, u16 colour,
                          WorldTradePrintWork *print) {
  for (s32 i = WORLDTRADE_PRINT_SLOTS - 1; i >= 0; i--) {
    WorldTradePrintSlot &slot = print->slots[i];
    if (slot.in_use) continue;
    PrintWindow w = {win, FALSE};
    PrintWindow_Print(&w, print->print_queue, x, y, text, print->font, colour);
    slot.win = win;
    slot.pending = (u8)w.pending;
    slot.in_use = 1;
    return i;
  }
  // More prints between two flushes than there are slots: this one is lost.
  std::fprintf(stderr, "qzport: the trade station's %u print slots are taken; a print is dropped\n",
               (unsigned)WORLDTRADE_PRINT_SLOTS);
  return -1;
}

s32 WorldTrade_Print(BmpWin *win, u32, QJL_StrBuf *text, s32 x, s32 y, WorldTradePrintWork *print) {
  return WorldTrade_PrintColor(win, 0, text, x, y, 0, DEFAULT_COLOUR, print);
}

// Only one stream exists at a time: a message still running is deleted first, so its remaining
// letters never appear. The letter delay is read when the stream is created.
void WorldTrade_StreamPrint(BmpWin *win, u32, QJL_StrBuf *text, s32 x, s32 y, WorldTradePrintWork *print) {
  if (print->stream) PrintStream_Delete(print->stream);
  print->stream = PrintStream_Create(win, x, y, text, print->font, TextSpeed_GetCurrentWait(), print->task_manager,
                                     STREAM_PRIORITY, WORLDTRADE_HEAP, CLEAR_COLOUR);
  print->stream_win = win;
}

// Forgets the slots and ends the stream but leaves the queue alone. Jobs already queued can still
// run, yet no slot remains to flush their windows.
void WorldTrade_PrintClear(WorldTradePrintWork *print) {
  for (WorldTradePrintSlot &slot : print->slots) slot = {};
  if (print->stream) PrintStream_Delete(print->stream);
  print->stream = nullptr;
  print->stream_win = nullptr;
}

// The stronger form of the clear: queued jobs go as well, so nothing more is drawn for the
// forgotten slots.
void WorldTrade_PrintDrop(WorldTradePrintWork *print) {
  WorldTrade_PrintClear(print);
  if (print->print_queue) PrintQueue_Clear(print->print_queue);
}

// The raw message is a temporary and is freed here; the expanded string belongs to the caller, who
// must free it. Any words the message needs must be in the word set before the call.
QJL_StrBuf *WorldTrade_ExpandMessage(QJL_WordSet *word_set, QJL_MsgData *msg, u32 id, HeapID heap) {
  QJL_StrBuf *out = QJL_StrBufCreate(EXPAND_CHARS, heap);
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(msg, id);
  QJL_WordSetFormatStrbuf(word_set, out, raw);
  QJL_StrBufFree(raw);
  return out;
}

u32 WorldTrade_GetStrWidth(WorldTradePrintWork *print, u32, QJL_StrBuf *text, u32 spacing) {
  return QJL_FontGetBlockWidth(text, print->font, spacing);
}

// ---------------------------------------------------------------- the number font

enum : u32 {
  NUMFONT_MEMBER = 3,
  NUMFONT_MSG_FILE = 415,
  NUMFONT_MSG_NUMBER = 253,
  NUMFONT_MSG_SLASH = 254,
  NUMFONT_COLOUR = 15816,
  NUMFONT_CHARS = 32,
};

// The three unnamed arguments are ignored. The heap is remembered because later prints expand
// their messages on it.
WorldTradeNumFont *WorldTrade_NumFontCreate(u32, u32, u32, HeapID heap) {
  WorldTradeNumFont *nf = (WorldTradeNumFont *)QJL_HeapAlloc(heap, sizeof(WorldTradeNumFont), TRUE);
  std::memset(nf, 0, sizeof *nf);
  nf->heap = heap;
  nf->font = QJL_FontCreate(FONT_ARCHIVE, NUMFONT_MEMBER, 0, FALSE, heap);
  nf->print_queue = PrintQueue_CreateDefault(heap);
  nf->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, NUMFONT_MSG_FILE, heap);
  nf->word_set = QJL_WordSetSystemCreateDefault(heap);
  return nf;
}

// Accepts null, and tests each part before freeing it. The queue is emptied and freed before the
// font that its jobs use.
void WorldTrade_NumFontDelete(WorldTradeNumFont *nf) {
  if (!nf) return;
  if (nf->word_set) QJL_WordSetSystemFree(nf->word_set);
  if (nf->msg) QJL_MsgDataFree(nf->msg);
  if (nf->print_queue) {
    PrintQueue_Clear(nf->print_queue);
    PrintQueue_Free(nf->print_queue);
  }
  if (nf->font) QJL_FontFree(nf->font);
  QJL_HeapFree(nf);
}

void WorldTrade_NumFontMain(WorldTradeNumFont *nf) {
  for (WorldTradePrintSlot &slot : nf->slots) {
    if (!slot.in_use) continue;
    PrintWindow w = {slot.win, slot.pending};
    PrintWindow_Flush(&w, nf->print_queue);
    slot.pending = (u8)w.pending;
    if (!slot.pending) slot.in_use = 0;
  }
  PrintQueue_Main(nf->print_queue);
}

// Searches upwards from slot 0, and expands the message only after a slot is found, so a dropped
// number allocates nothing. The string is freed straight after queueing, which relies on the queue
// not needing it once PrintWindow_Print has returned.
static s32 NumFontPrint(WorldTradeNumFont *nf, u32 id, BmpWin *win, s32 x, s32 y) {
  if (!win || !nf->msg) return -1;
  for (u32 i = 0; i < WORLDTRADE_NUMFONT_SLOTS; i++) {
    WorldTradePrintSlot &slot = nf->slots[i];
    if (slot.in_use) continue;
    QJL_StrBuf *text = WorldTrade_ExpandMessage(nf->word_set, nf->msg, id, nf->heap);
    PrintWindow w = {win, FALSE};
    PrintWindow_Print(&w, nf->print_queue, x, y, text, nf->font, NUMFONT_COLOUR);
    QJL_StrBufFree(text);
    slot.win = win;
    slot.pending = (u8)w.pending;
    slot.in_use = 1;
    return (s32)i;
  }
  std::fprintf(stderr, "qzport: the trade station's %u number slots are taken; a number is dropped\n",
               (unsigned)WORLDTRADE_NUMFONT_SLOTS);
  return -1;
}

s32 WorldTrade_NumFontPrintNumber(WorldTradeNumFont *nf, s32 value, u32 digits, u32 style, BmpWin *win, s32 x, s32 y) {
  // The value goes into word 0 and is expanded into text within the same call. The next number may
  // therefore overwrite word 0 even while this print is still waiting in the queue.
  WordSetNumber(nf->word_set, 0, value, digits, style, TRUE);
  return NumFontPrint(nf, NUMFONT_MSG_NUMBER, win, x, y);
}

s32 WorldTrade_NumFontPrintSlash(WorldTradeNumFont *nf, u32, BmpWin *win, s32 x, s32 y) {
  return NumFontPrint(nf, NUMFONT_MSG_SLASH, win, x, y);
}

} // namespace QZ_NS
