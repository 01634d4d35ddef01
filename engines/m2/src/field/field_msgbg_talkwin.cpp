// The printer's windows of the balloon system: talk windows that print at
// the player's text speed with their page cursor, shaking when shouted;
// plain framed windows printed at once or letter by letter; and numbered
// windows that print through their balloon's own stream.
#include "m2/field_msgbg_talkwin.h"

#include <cstdio>

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/msgdata.h"
#include "m2/print_stream.h"
#include "m2/snd.h"
#include "m2/strbuf.h"

namespace QZ_NS {

namespace {

// Drives three kinds of window that share the printer's input settings, palette field and talk
// layer. Talk windows occupy fixed slots in the printer, where a set balloons pointer marks a slot
// as taken; they are polled until the text ends, then closed and polled again until the balloon is
// free. Plain windows are heap objects that own a bitmap window, a print slot and a stream.
// Numbered windows sit in a table of pointers in the printer and are found again by the number
// given when they were added.
enum : u32 { WHITE = 15, MOVE_BG_SET_Y = 3, BAR_SLOT_TOP = 0, BAR_SLOT_BOTTOM = 1 };

void SetScroll(MsgBGPrinter *p, s32 y) { QJL_BGSysMoveBG(p->talkLayer, MOVE_BG_SET_Y, y); }

// Shouted windows shake: the layer's scroll takes the offset, which then
// comes 2 nearer 0 every other frame as its sign flips.
void Shake(MsgBGPrinter *p, s16 *shake) {
  // The scroll belongs to the whole layer, so everything on it moves along. A window that does not
  // shake has the offset 0 and sets the scroll to 0 on each call.
  SetScroll(p, *shake);
  // From a start of 4 the scroll would be set to 4, -4, 2, -2 and then 0. The limit at 0 matters
  // for odd values: -1 would otherwise become 1, be negated to -1 again and never settle.
  if (*shake < 0) *shake = (s16)(*shake + 2 > 0 ? 0 : *shake + 2);
  *shake = (s16)-*shake;
}

// The text can end before the shake has run down, and the layer would then stay displaced by the
// last offset. An offset that is already 0 needs no further scroll call.
void StopShake(MsgBGPrinter *p, s16 *shake) {
  if (*shake == 0) return;
  *shake = 0;
  SetScroll(p, 0);
}

void ClearCursor(MsgBGCursor *cursor, BmpWin *b) {
  if (!MsgBGCursor_IsShown(cursor)) return;
  MsgBGCursor_Clear(cursor, BmpWin_GetBitmap(b), WHITE);
  BmpWin_FlushChar(b);
}

// Does nothing at all in auto mode, not even the flush, so a caller that has changed the bitmap
// must flush it itself.
void AnimateCursor(MsgBGPrinter *p, MsgBGCursor *cursor, BmpWin *b) {
  if (p->input.autoMode) return;
  MsgBGPrinter_AnimateCursor(cursor, BmpWin_GetBitmap(b), WHITE);
  BmpWin_FlushChar(b);
}

// The balloon system holds the bitmap window, so it is looked up by index on each use and not kept
// in the slot.
BmpWin *TalkBmpWin(const TalkMsgWinSlot *s) { return TalkMsgWin_GetBmpWin(s->balloons, s->balloonIndex); }

// Wiping the slot sets balloons to null, which is what makes it available to
// ActorMsgWin_CheckAndCreate again. Nothing is freed here, so the cursor and string must be
// released beforehand.
void ResetSlot(TalkMsgWinSlot *s) { *s = TalkMsgWinSlot{}; }

// Nulling the pointer makes a second call harmless, as when ClearTalkWin follows DeleteTalkWin on
// the same slot.
void FreeOwnString(TalkMsgWinSlot *s) {
  if (s->ownString) QJL_StrBufFree(s->ownString);
  s->ownString = nullptr;
}

// Each print into a plain window gets a new slot, and the slot of the text before it is freed
// first.
void ReplaceSlot(PlainWin *w) {
  MsgBGPrintSlot_Free(w->slot);
  w->slot = MsgBGPrinter_Create(w->printer, w->msgData, w->bmpWin);
}

// Takes over strBuf: it is freed here if the table is full, and by FreeNumbered otherwise. The
// number is not checked for duplicates, so two windows can carry the same one.
void AddNumbered(MsgBGPrinter *p, QJL_StrBuf *strBuf, u16 number, u16 x, u16 y, u16 width, u16 height, u32 style) {
  u32 i = 0;
  while (i < MSGBG_NUMBERED_WINDOWS && p->numbered[i]) i++;
  if (i == MSGBG_NUMBERED_WINDOWS) {
    std::fprintf(stderr, "qzport: the field message printer's %u numbered windows are all open; window %u is not shown\n",
                 (unsigned)MSGBG_NUMBERED_WINDOWS, (unsigned)number);
    QJL_StrBufFree(strBuf);
    return;
  }
  NumberedMsgWin *w = (NumberedMsgWin *)QJL_HeapAlloc(p->heapId, sizeof(NumberedMsgWin), TRUE);
  p->numbered[i] = w;
  p->windowPalette = MSGBG_PAL_TEXT;
  w->strBuf = strBuf;
  w->balloons = p->balloons;
  // Talk windows use their slot number as the balloon index, so these windows count from
  // MSGBG_NUMBERED_FIRST_BALLOON. Table entry 2, for example, uses that value plus 2.
  w->balloonIndex = i + MSGBG_NUMBERED_FIRST_BALLOON;
  w->number = number;
  loadPltt(p);
  TalkMsgWin_SetupPlainWindow(w->balloons, w->balloonIndex, strBuf, (u8)x, (u8)y, (u8)width, (u8)height, 0, style,
                              (u32)MsgBGInput_GetTextWait(&p->input), MSGBG_NUMBERED_TEXT_X, 0);
  TalkMsgWin_Open(w->balloons, w->balloonIndex);
}

// Releases the balloon at once and does not go through the closing that talk windows wait for, so
// the table entry can be reused straight away.
void FreeNumbered(MsgBGPrinter *p, u32 i) {
  NumberedMsgWin *w = p->numbered[i];
  p->numbered[i] = nullptr;
  if (w->strBuf) QJL_StrBufFree(w->strBuf);
  TalkMsgWin_Release(w->balloons, w->balloonIndex);
  QJL_HeapFree(w);
}

} // namespace

// ---------------------------------------------------------------- talk windows

TalkMsgWinSlot *ActorMsgWin_CheckAndCreate(MsgBGPrinter *printer, u32 slot, const VEC_Vec *target, QJL_StrBuf *text,
                                           u32 style, u32 tail) {
  // A slot that is still in use is refused, not replaced. The old window must first go through
  // DeleteTalkWin and a successful WaitTalkWinClose, or through ClearTalkWin.
  if (!printer || !printer->balloons || !target || slot >= MSGBG_TALK_SLOTS || printer->talkSlots[slot].balloons)
    return nullptr;
  TalkMsgWinSlot *s = &printer->talkSlots[slot];
  // The slot keeps the caller's pointer beside a copy of the position at creation, so the vector
  // should stay valid while the window is up.
  s->target = target;
  s->targetCopy = *target;
  printer->windowPalette = MSGBG_PAL_TEXT;
  s->printer = printer;
  s->balloons = printer->balloons;
  s->balloonIndex = (u8)slot;
  loadPltt(printer);
  const u32 wait = (u32)MsgBGInput_GetTextWait(&printer->input);
  // The slot number decides the placement: 0 is the bar at the top, 1 the bar at the bottom, and
  // higher slots are positioned automatically and take no tail argument.
  if (slot == BAR_SLOT_TOP) ActorMsgWin_CreateAtTop(s->balloons, slot, target, text, 0, style, tail, wait);
  else if (slot == BAR_SLOT_BOTTOM) ActorMsgWin_CreateAtBottom(s->balloons, slot, target, text, 0, style, tail, wait);
  else ActorMsgWin_CreateAtAutoPos(s->balloons, slot, target, text, 0, style, wait);
  MsgBGInput_Reset(&printer->input);
  TalkMsgWin_Open(s->balloons, slot);
  MsgBGCursor_Init(&s->cursor, printer);
  // Other styles leave the shake at the 0 of a reset slot, so the Shake call in the main function
  // does not move them.
  if (style == TALKMSG_FRAME_SPIKY) {
    s->shake = MSGBG_SHAKE_START;
    QJL_SndSEPlay(MSGBG_SE_SHOUT);
  }
  return s;
}

// Runs one frame of a talk window and returns TRUE when its text has ended. An unused slot also
// gives TRUE, and a balloon without a stream is treated as finished.
BOOL MsgBGPrinter_TalkWinMain(TalkMsgWinSlot *slot) {
  if (!slot || !slot->balloons) return TRUE;
  // Until the window is shown, neither the stream nor the bitmap window is touched and the shake
  // does not start.
  if (!TalkMsgWin_IsWindowShown(slot->balloons, slot->balloonIndex)) return FALSE;
  MsgBGPrinter *p = slot->printer;
  PrintStream *stream = TalkMsgWin_GetPrintStream(slot->balloons, slot->balloonIndex);
  BmpWin *b = TalkBmpWin(slot);
  const u32 state = stream ? PrintStream_GetState(stream) : STREAM_DONE;
  Shake(p, &slot->shake);
  switch (state) {
  case STREAM_PRINTING:
    ClearCursor(&slot->cursor, b);
    // The speed is set anew on every printing frame, so it follows the skip key as it is held or
    // let go.
    MsgBGPrinter_StreamSetSpeed(stream, MsgBGPrinter_KeyWaitCheckSkip(&p->input));
    return FALSE;
  case STREAM_WAITING:
    AnimateCursor(p, &slot->cursor, b);
    // The stream's page mode is passed along because the check for advancing depends on it. When
    // it succeeds, the stream continues, the cursor is wiped and the speed returns to normal for
    // the next part.
    if (MsgBGPrinter_KeyWaitCheckAdvance(&p->input, PrintStream_GetPageMode(stream))) {
      if (!p->input.autoMode) QJL_SndSEPlay(MSGBG_SE_ADVANCE);
      PrintStream_Continue(stream);
      MsgBGCursor_Clear(&slot->cursor, BmpWin_GetBitmap(b), WHITE);
      MsgBGPrinter_StreamSetSpeed(stream, FALSE);
    }
    // Needed even though AnimateCursor flushes: the cursor may have been wiped since then, and in
    // auto mode AnimateCursor returns before its own flush.
    BmpWin_FlushChar(b);
    return FALSE;
  default:
    StopShake(p, &slot->shake);
    return TRUE;
  }
}

// Puts a new text into the window that is already open. The bitmap is whitened first so that the
// old letters do not remain under the new ones.
void MsgBGPrinter_TalkWinPrintStr(TalkMsgWinSlot *slot, const QJL_StrBuf *string) {
  if (!slot || !slot->balloons) return;
  if (BmpWin *b = TalkBmpWin(slot)) QJL_BitmapFill(BmpWin_GetBitmap(b), WHITE);
  TalkMsgWin_Reprint(slot->balloons, slot->balloonIndex, string, (u32)MsgBGInput_GetTextWait(&slot->printer->input));
  QJL_BGSysLoadScr(slot->printer->talkLayer);
}

void MsgBGPrinter_TalkWinDrawCursor(TalkMsgWinSlot *slot) {
  if (slot && slot->balloons) AnimateCursor(slot->printer, &slot->cursor, TalkBmpWin(slot));
}

// Starts the closing but leaves the slot taken. MsgBGPrinter_WaitTalkWinClose must then be polled
// until TRUE, since that is where the slot is reset.
void MsgBGPrinter_DeleteTalkWin(TalkMsgWinSlot *slot) {
  if (!slot || !slot->balloons) return;
  FreeOwnString(slot);
  MsgBGCursor_Free(&slot->cursor);
  TalkMsgWin_Close(slot->balloons, slot->balloonIndex);
}

BOOL MsgBGPrinter_WaitTalkWinClose(TalkMsgWinSlot *slot) {
  if (!slot || !slot->balloons) return TRUE;
  if (!TalkMsgWin_IsWindowFree(slot->balloons, slot->balloonIndex)) return FALSE;
  ResetSlot(slot);
  return TRUE;
}

// Removes the window without waiting. The reset comes last because the calls before it still read
// the slot's fields.
void MsgBGPrinter_ClearTalkWin(TalkMsgWinSlot *slot) {
  if (!slot || !slot->balloons) return;
  FreeOwnString(slot);
  TalkMsgWin_Release(slot->balloons, slot->balloonIndex);
  MsgBGCursor_Free(&slot->cursor);
  ResetSlot(slot);
}

// ---------------------------------------------------------------- plain windows

PlainWin *MsgBGPrinter_CreatePlainWin(MsgBGPrinter *printer, QJL_MsgData *msgData, u32 style, u8 x, u8 y, u8 width,
                                      u8 height) {
  if (!printer || !printer->balloons) return nullptr;
  BmpWin *b = TalkMsgWin_AddFrameWindow(printer->balloons, x, y, width, height, style);
  if (!b) return nullptr;
  PlainWin *w = (PlainWin *)QJL_HeapAlloc(printer->heapId, sizeof(PlainWin), TRUE);
  w->strBuf = QJL_StrBufCreate(MSGBG_SLOT_CHARS, printer->heapId);
  w->printer = printer;
  w->msgData = msgData;
  printer->windowPalette = MSGBG_PAL_TEXT;
  w->balloons = printer->balloons;
  loadPltt(printer);
  w->bmpWin = b;
  MsgBGCursor_Init(&w->cursor, printer);
  // A spiky plain window shakes like a shouted talk window, but no sound is played for it.
  if (style == TALKMSG_FRAME_SPIKY) w->shake = MSGBG_SHAKE_START;
  return w;
}

void MsgBGPrinter_PlainWinPrintMsg(PlainWin *window, u16 x, u16 y, u32 index) {
  if (!window) return;
  ReplaceSlot(window);
  MsgBGPrintSlot_PrintMsg(window->slot, x, y, index);
}

void MsgBGPrinter_PlainWinPrintStr(PlainWin *window, u16 x, u16 y, const QJL_StrBuf *string) {
  if (!window) return;
  ReplaceSlot(window);
  MsgBGPrintSlot_PrintStr(window->slot, x, y, string);
}

void MsgBGPrinter_PlainWinPrintStrColor(PlainWin *window, u16 x, u16 y, const QJL_StrBuf *string, u16 colour) {
  if (!window) return;
  ReplaceSlot(window);
  MsgBGPrintSlot_PrintStrColorFont(window->slot, x, y, string, window->printer->font, colour);
}

// Starts letter-by-letter printing, dropping any stream still running. PlainWinMain then has to be
// polled, whereas the slot prints above do not involve it.
void MsgBGPrinter_PlainWinPrintStream(PlainWin *window, u16 x, u16 y, const QJL_StrBuf *string) {
  if (!window) return;
  MsgStream_Free(window->stream);
  window->stream = MsgBGPrinter_CreateMsgStream(window->printer, string, window->bmpWin, x, y,
                                                MsgBGInput_GetTextWait(&window->printer->input));
}

// Updates the stream once and notes its state for GetPlainWinStreamState. The keys are not checked
// here, unlike in TalkWinMain, and STREAM_PRINTING falls to the default case, which wipes the
// cursor.
BOOL MsgBGPrinter_PlainWinMain(PlainWin *window) {
  if (!window) return TRUE;
  const u32 state = MsgStream_Update(window->stream);
  window->streamState = state;
  Shake(window->printer, &window->shake);
  switch (state) {
  case STREAM_WAITING: AnimateCursor(window->printer, &window->cursor, window->bmpWin); return FALSE;
  case STREAM_DONE: StopShake(window->printer, &window->shake); return TRUE;
  default: ClearCursor(&window->cursor, window->bmpWin); return FALSE;
  }
}

void MsgBGPrinter_PlainWinDrawCursor(PlainWin *window) {
  if (window) AnimateCursor(window->printer, &window->cursor, window->bmpWin);
}

// Gives the state noted by the last PlainWinMain call and does not update the stream itself.
u32 MsgBGPrinter_GetPlainWinStreamState(PlainWin *window) { return window ? window->streamState : STREAM_DONE; }

void MsgBGPrinter_ClearPlainWin(PlainWin *window) {
  if (!window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(window->bmpWin), WHITE);
  QJL_BGSysLoadScr(window->printer->talkLayer);
}

// Passes the window to TalkMsgWin_ClearWindowFrame and does nothing else, so the object stays
// allocated and still needs DeletePlainWin.
void MsgBGPrinter_OpenPlainWin(PlainWin *window) {
  if (window) TalkMsgWin_ClearWindowFrame(window->balloons, window->bmpWin);
}

void MsgBGPrinter_DeletePlainWin(PlainWin *window) {
  if (!window) return;
  // The stream and the slot were created on the bitmap window, so both are freed before it goes.
  MsgStream_Free(window->stream);
  MsgBGPrintSlot_Free(window->slot);
  if (window->strBuf) QJL_StrBufFree(window->strBuf);
  TalkMsgWin_DeleteFrameWindow(window->balloons, window->bmpWin);
  MsgBGCursor_Free(&window->cursor);
  QJL_HeapFree(window);
}

// ---------------------------------------------------------------- numbered windows

void CalcMsgWindowDimensions(MsgBGPrinter *printer, const QJL_StrBuf *string, u16 *width, u16 *height) {
  // Both sizes are in units of 8 pixels, rounded up: a text 32 pixels high gives 4, and one of 33
  // gives (33 + 7) / 8 = 5. The width also counts the text's left offset. On a null printer or
  // string the outputs keep their old values.
  if (!printer || !string) return;
  *width = (u16)((QJL_FontGetBlockWidth(string, printer->font, 0) + MSGBG_NUMBERED_TEXT_X + 7) / 8);
  *height = (u16)((QJL_FontGetBlockHeight(string, printer->font) + 7) / 8);
}

void MsgBGPrinter_AddSubMsgWinMsg(MsgBGPrinter *printer, QJL_MsgData *msgData, u32 index, u16 number, u16 x, u16 y,
                                  u16 width, u16 height) {
  if (!printer || !printer->balloons) return;
  QJL_StrBuf *b = QJL_StrBufCreate(MSGBG_NUMBERED_CHARS, printer->heapId);
  // Without message data the window is still added, with nothing loaded into its buffer.
  if (msgData) QJL_MsgDataLoadStrbuf(msgData, index, b);
  AddNumbered(printer, b, number, x, y, width, height, TALKMSG_FRAME_NORMAL);
}

void MsgBGPrinter_AddSubMsgWinStr(MsgBGPrinter *printer, const QJL_StrBuf *string, u16 number, u16 x, u16 y,
                                  u16 width, u16 height) {
  MsgBGPrinter_AddSubMsgWinStrFrame(printer, string, number, x, y, width, height, TALKMSG_FRAME_NORMAL);
}

void MsgBGPrinter_AddSubMsgWinStrFrame(MsgBGPrinter *printer, const QJL_StrBuf *string, u16 number, u16 x, u16 y,
                                       u16 width, u16 height, u32 style) {
  if (!printer || !printer->balloons || !string) return;
  // The window gets its own copy, with one extra character for the terminator, so the caller may
  // free its string after the call.
  QJL_StrBuf *b = QJL_StrBufCreate(QJL_StrBufGetCharCount(string) + 1, printer->heapId);
  QJL_StrBufCopy(b, string);
  AddNumbered(printer, b, number, x, y, width, height, style);
}

// Removes the first table entry with this number. If the number was added twice, the other window
// stays until a second call.
void MsgBGPrinter_DeleteSubMsgWin(MsgBGPrinter *printer, u16 number) {
  if (!printer) return;
  for (u32 i = 0; i < MSGBG_NUMBERED_WINDOWS; i++)
    if (printer->numbered[i] && printer->numbered[i]->number == number) {
      FreeNumbered(printer, i);
      return;
    }
}

void MsgBGPrinter_DeleteAllSubMsgWin(MsgBGPrinter *printer) {
  if (!printer) return;
  for (u32 i = 0; i < MSGBG_NUMBERED_WINDOWS; i++)
    if (printer->numbered[i]) FreeNumbered(printer, i);
}

BOOL MsgBGPrinter_ExistsSubMsgWin(MsgBGPrinter *printer) {
  if (!printer) return FALSE;
  for (const NumberedMsgWin *w : printer->numbered)
    if (w) return TRUE;
  return FALSE;
}

} // namespace QZ_NS
