// The printer's system-style windows: system and information windows that
// print letter by letter with key waits, and message windows whose text is
// printed at once through a print slot. All sit on the system-frame layer
// with the system text palette; without that layer none is made.
#include "m2/field_msgbg_syswin.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/g2d_io.h"
#include "m2/msgdata.h"
#include "m2/print_stream.h"
#include "m2/strbuf.h"
#include "m2/win_frame.h"

namespace QZ_NS {

namespace {

// Runs two families of window on the system-frame layer. System and information windows own a
// string buffer, a key cursor and a print stream: a print call replaces the stream, and the main
// call is then polled until it returns TRUE. Message windows own a print slot instead, so a caller
// prints, may ask whether the slot is idle, and has no key wait to serve. The information variants
// draw their frame themselves and erase it from the window's position and size, which is why they
// have their own delete calls. Creation returns null without a printer or a bitmap window.
enum : u32 {
  // Fills the windows and is also handed to the cursor calls, so that an erased cursor leaves the
  // same background as the fill.
  WHITE = 15,
  PALETTE_BYTES = 32,
  INFO_X = 1,
  INFO_WIDTH = 30,
  INFO_HEIGHT = 4,
  // With a height of 4 the bottom window covers rows 19 to 22, and with INFO_X and INFO_WIDTH it
  // covers columns 1 to 30.
  BOTTOM_Y = 19,
};

// What every system-style window does first: the system palette and the
// frame layer rebuilt if it was asked for.
void PrepareSystemWindow(MsgBGPrinter *p) {
  // The printer has one such field for its windows. Talk, plain and numbered windows set it to
  // MSGBG_PAL_TEXT when they are made, so it follows whichever window was created last.
  p->windowPalette = MSGBG_PAL_SYSTEXT;
  MsgBGPrinter_SetupSysFrame(p);
}

// Neither stream nor slot is set here, yet the first print and the deletion pass them to the free
// calls, so the block must arrive with both cleared. The message data is kept as a bare pointer
// and is not freed with the window, so it has to outlive it.
void InitSysWin(SysWin *w, MsgBGPrinter *p, QJL_MsgData *msgData, BmpWin *bmpWin) {
  w->printer = p;
  w->msgData = msgData;
  w->bmpWin = bmpWin;
  w->strBuf = QJL_StrBufCreate(MSGBG_SLOT_CHARS, p->heapId);
  MsgBGCursor_Init(&w->cursor, p);
  MsgBGPrinter_LoadMenuGraphicsLower(p);
  setAlphaBlend_wrapper(p->alphaBlend);
}

// Printing again in the middle of a text drops the rest of the old one, because the running stream
// is freed first. The letter wait is read from the input settings at this moment.
void StartStream(SysWin *w, u16 x, u16 y, const QJL_StrBuf *string) {
  MsgStream_Free(w->stream);
  w->stream = MsgBGPrinter_CreateMsgStream(w->printer, string, w->bmpWin, x, y,
                                           MsgBGInput_GetTextWait(&w->printer->input));
}

// Without message data the call does nothing and a stream already running goes on. Otherwise the
// text goes through the window's one buffer, which each message overwrites and which lives until
// FreeSysWin.
void PrintMsg(SysWin *w, u16 x, u16 y, u32 index) {
  if (!w->msgData) return;
  QJL_MsgDataLoadStrbuf(w->msgData, index, w->strBuf);
  StartStream(w, x, y, w->strBuf);
}

// Advances the text by one update and returns TRUE once the stream is neither printing nor
// waiting. No key is tested here: the end of a key wait shows up as a change in the state that
// MsgStream_Update returns.
BOOL RunStream(SysWin *w) {
  QJL_Bitmap *b = BmpWin_GetBitmap(w->bmpWin);
  switch (MsgStream_Update(w->stream)) {
  case STREAM_PRINTING:
    // The cursor is still on the bitmap when printing resumes after a wait. Testing for it first
    // means the characters are flushed once for the erasure and not on every printing update.
    if (MsgBGCursor_IsShown(&w->cursor)) {
      MsgBGCursor_Clear(&w->cursor, b, WHITE);
      BmpWin_FlushChar(w->bmpWin);
    }
    return FALSE;
  case STREAM_WAITING:
    // In auto mode no cursor is drawn, but the wait still returns FALSE, so the caller keeps
    // polling.
    if (!w->printer->input.autoMode) {
      MsgBGPrinter_AnimateCursor(&w->cursor, b, WHITE);
      BmpWin_FlushChar(w->bmpWin);
    }
    return FALSE;
  default: return TRUE;
  }
}

void ClearToWhite(BmpWin *bmpWin, u32 layer) {
  QJL_BitmapFill(BmpWin_GetBitmap(bmpWin), WHITE);
  QJL_BGSysLoadScr(layer);
}

// Frees what both stream-driven windows share. The bitmap window is left to the callers, which
// must remove its frame first and do so in different ways. The block itself goes last because its
// fields are read until then.
void FreeSysWin(SysWin *w) {
  MsgStream_Free(w->stream);
  MsgBGPrintSlot_Free(w->slot);
  if (w->strBuf) QJL_StrBufFree(w->strBuf);
  MsgBGCursor_Free(&w->cursor);
  QJL_HeapFree(w);
}

} // namespace

// Palette 13 is the second half of the message box's palette file.
void MsgBGPrinter_LoadMenuGraphicsLower(MsgBGPrinter *printer) {
  if (!printer) return;
  // The first 32 skips the file's first palette and the last 32 is the length of one palette, 16
  // colours of two bytes. The destination is the palette number times 32, so palette 13 starts at
  // byte 13 * 32 = 416.
  QJL_G2DIOLoadVCLR(SYSMSGBOX_ARCHIVE, GetSysMsgBoxPaletteDatID(0), G2DIO_PLTT_MAIN_BG, PALETTE_BYTES,
                    (u32)MSGBG_PAL_SYSFRAME * PALETTE_BYTES, PALETTE_BYTES, printer->heapId);
}

SysWin *MsgBGPrinter_CreateSysWin(MsgBGPrinter *printer, QJL_MsgData *msgData, u8 x, u8 y, u8 width, u8 height) {
  if (!printer) return nullptr;
  PrepareSystemWindow(printer);
  BmpWin *b = FieldMsgBG_CreateBmpWin(printer, MSGBG_SYSFRAME_LAYER, x, y, width, height, MSGBG_PAL_SYSTEXT);
  // Nothing has been allocated for the window yet, so there is nothing to undo when the layer is
  // missing.
  if (!b) return nullptr;
  SysWin *w = (SysWin *)QJL_HeapAlloc(printer->heapId, sizeof(SysWin), TRUE);
  InitSysWin(w, printer, msgData, b);
  return w;
}

SysWin *MsgBGPrinter_CreateBottomSysWin(MsgBGPrinter *printer, QJL_MsgData *msgData) {
  return MsgBGPrinter_CreateSysWin(printer, msgData, INFO_X, BOTTOM_Y, INFO_WIDTH, INFO_HEIGHT);
}

void MsgBGPrinter_SysWinPrintMsg(SysWin *window, u16 x, u16 y, u32 index) {
  if (window) PrintMsg(window, x, y, index);
}

void MsgBGPrinter_SysWinPrintStr(SysWin *window, u16 x, u16 y, const QJL_StrBuf *string) {
  if (window) StartStream(window, x, y, string);
}

// A null window counts as finished, so a caller that waits for TRUE does not wait for ever after a
// failed creation.
BOOL MsgBGPrinter_SysWinMain(SysWin *window) { return window ? RunStream(window) : TRUE; }

// Animates the cursor without updating the stream, for a caller that does its own waiting.
void MsgBGPrinter_SysWinDrawCursor(SysWin *window) {
  if (!window || window->printer->input.autoMode) return;
  MsgBGPrinter_AnimateCursor(&window->cursor, BmpWin_GetBitmap(window->bmpWin), WHITE);
  BmpWin_FlushChar(window->bmpWin);
}

void MsgBGPrinter_ClearSysWin(SysWin *window) {
  if (window) ClearToWhite(window->bmpWin, window->printer->talkLayer);
}

BmpWin *MsgBGPrinter_GetSysWinBmpWin(SysWin *window) { return window ? window->bmpWin : nullptr; }

void MsgBGPrinter_DeleteSysWin(SysWin *window) {
  if (!window) return;
  // The frame is erased through the bitmap window, so this has to come before that window is
  // freed.
  BmpWin_ClearFrame(window->bmpWin, BMPWIN_FRAME_LOAD);
  BmpWin_Free(window->bmpWin);
  FreeSysWin(window);
}

// The row is cut to 8 bits, so it has to lie between 0 and 255. Unlike the system window, this one
// is filled and flushed here and then framed by a separate call that is given the same rectangle.
InfoSysWin *MsgBGPrinter_CreateInfoSysWin(MsgBGPrinter *printer, QJL_MsgData *msgData, u16 y) {
  if (!printer) return nullptr;
  PrepareSystemWindow(printer);
  BmpWin *b = BmpWin_CreateDynamic(MSGBG_SYSFRAME_LAYER, INFO_X, (u8)y, INFO_WIDTH, INFO_HEIGHT, MSGBG_PAL_SYSTEXT,
                                   FALSE);
  if (!b) return nullptr;
  QJL_BitmapFill(BmpWin_GetBitmap(b), WHITE);
  BmpWin_FlushMap(b);
  BmpWin_FlushChar(b);
  MsgBGPrinter_DrawSysWindowFrame(MSGBG_SYSFRAME_LAYER, INFO_X, (u8)y, INFO_WIDTH, INFO_HEIGHT);
  InfoSysWin *w = (InfoSysWin *)QJL_HeapAlloc(printer->heapId, sizeof(InfoSysWin), TRUE);
  InitSysWin(w, printer, msgData, b);
  return w;
}

// The indent is added to the caller's x, so x = 0 starts at MSGBG_INFO_TEXT_INDENT. Drawing
// straight into the bitmap window gets no such shift.
void MsgBGPrinter_InfoSysWinPrintMsg(InfoSysWin *window, u16 x, u16 y, u32 index) {
  if (window) PrintMsg(window, (u16)(x + MSGBG_INFO_TEXT_INDENT), y, index);
}

void MsgBGPrinter_InfoSysWinPrintStr(InfoSysWin *window, u16 x, u16 y, const QJL_StrBuf *string) {
  if (window) StartStream(window, (u16)(x + MSGBG_INFO_TEXT_INDENT), y, string);
}

// Prints through a fresh slot and leaves the stream alone, so InfoSysWinMain goes on reporting the
// state of the stream and not of this text.
void MsgBGPrinter_InfoSysWinPrintStrNow(InfoSysWin *window, u16 x, u16 y, const QJL_StrBuf *string) {
  if (!window) return;
  MsgBGPrintSlot_Free(window->slot);
  window->slot = MsgBGPrinter_Create(window->printer, window->msgData, window->bmpWin);
  MsgBGPrintSlot_PrintStr(window->slot, (u16)(x + MSGBG_INFO_TEXT_INDENT), y, string);
}

BOOL MsgBGPrinter_InfoSysWinMain(InfoSysWin *window) { return MsgBGPrinter_SysWinMain(window); }

void MsgBGPrinter_ClearInfoSysWin(InfoSysWin *window) { MsgBGPrinter_ClearSysWin(window); }

BmpWin *MsgBGPrinter_GetInfoSysWinBmpWin(InfoSysWin *window) { return window ? window->bmpWin : nullptr; }

void MsgBGPrinter_DeleteInfoSysWin(InfoSysWin *window) {
  if (!window) return;
  BmpWin *b = window->bmpWin;
  // The rectangle is read back from the bitmap window, so the frame must be cleared while that
  // window still exists.
  MsgBGPrinter_ClearSysWindowFrame(BmpWin_GetBGIndex(b), BmpWin_GetPosX(b), BmpWin_GetPosY(b), BmpWin_GetSizeX(b),
                                   BmpWin_GetSizeY(b));
  BmpWin_Free(b);
  FreeSysWin(window);
}

// Makes a message window whose single slot serves every later print until deletion. Position and
// size are cut to 8 bits on the way to the bitmap window.
MsgWin *FieldMsgBG_CreateMoneyWin(MsgBGPrinter *printer, QJL_MsgData *msgData, u16 x, u16 y, u16 width, u16 height) {
  if (!printer) return nullptr;
  PrepareSystemWindow(printer);
  BmpWin *b =
      FieldMsgBG_CreateBmpWin(printer, MSGBG_SYSFRAME_LAYER, (u8)x, (u8)y, (u8)width, (u8)height, MSGBG_PAL_SYSTEXT);
  if (!b) return nullptr;
  MsgWin *w = (MsgWin *)QJL_HeapAlloc(printer->heapId, sizeof(MsgWin), TRUE);
  w->printer = printer;
  w->bmpWin = b;
  w->slot = MsgBGPrinter_Create(printer, msgData, w->bmpWin);
  MsgBGPrinter_LoadMenuGraphicsLower(printer);
  setAlphaBlend_wrapper(printer->alphaBlend);
  return w;
}

void MsgBGPrinter_MsgWinPrintMsg(MsgWin *window, u16 x, u16 y, u32 index) {
  if (!window) return;
  MsgBGPrintSlot_PrintMsg(window->slot, x, y, index);
  // The slot prints into the bitmap, and the screen of the window's own layer is loaded afterwards
  // so that the window's tiles are on display.
  QJL_BGSysLoadScr(BmpWin_GetBGIndex(window->bmpWin));
}

void MsgBGPrinter_MsgWinPrintStr(MsgWin *window, u16 x, u16 y, const QJL_StrBuf *string) {
  if (!window) return;
  MsgBGPrintSlot_PrintStr(window->slot, x, y, string);
  QJL_BGSysLoadScr(BmpWin_GetBGIndex(window->bmpWin));
}

void MsgBGPrinter_MsgWinPrintStrColorFont(MsgWin *window, u16 x, u16 y, const QJL_StrBuf *string, u16 colour,
                                          QJL_Font *font) {
  if (!window) return;
  MsgBGPrintSlot_PrintStrColorFont(window->slot, x, y, string, font, colour);
  QJL_BGSysLoadScr(BmpWin_GetBGIndex(window->bmpWin));
}

// A null window counts as done, which keeps waiting loops from hanging.
BOOL MsgBGPrinter_IsMsgWinTransDone(MsgWin *window) { return !window || MsgBGPrintSlot_IsIdle(window->slot); }

void MsgBGPrinter_QueueMsgWinScreen(MsgWin *window) {
  if (window) QJL_BGSysLoadScr(BmpWin_GetBGIndex(window->bmpWin));
}

void MsgBGPrinter_ClearMsgWin(MsgWin *window) {
  if (window) ClearToWhite(window->bmpWin, BmpWin_GetBGIndex(window->bmpWin));
}

// Whitens one rectangle of the bitmap, so part of the text can be replaced while the rest stays.
void MsgBGPrinter_FillMsgWin(MsgWin *window, u16 x, u16 y, u16 width, u16 height) {
  if (!window) return;
  QJL_BitmapFillArea(BmpWin_GetBitmap(window->bmpWin), (s16)x, (s16)y, width, height, WHITE);
  QJL_BGSysLoadScr(BmpWin_GetBGIndex(window->bmpWin));
}

BmpWin *MsgBGPrinter_GetMsgWinBmpWin(MsgWin *window) { return window ? window->bmpWin : nullptr; }

void MsgBGPrinter_DeleteMsgWin(MsgWin *window) {
  if (!window) return;
  BmpWin_ClearFrame(window->bmpWin, BMPWIN_FRAME_LOAD);
  BmpWin_Free(window->bmpWin);
  MsgBGPrintSlot_Free(window->slot);
  QJL_HeapFree(window);
}

// The result is driven by the message window calls, and the print and clear calls below forward to
// them. Deletion differs because the frame comes from MsgBGPrinter_DrawSysWindowFrame and has to
// be cleared by its counterpart.
InfoMsgWin *MsgBGPrinter_CreateInfoMsgWin(MsgBGPrinter *printer, QJL_MsgData *msgData, u8 x, u8 y, u8 width,
                                          u8 height) {
  if (!printer) return nullptr;
  PrepareSystemWindow(printer);
  BmpWin *b = BmpWin_CreateDynamic(MSGBG_SYSFRAME_LAYER, x, y, width, height, MSGBG_PAL_SYSTEXT, FALSE);
  if (!b) return nullptr;
  QJL_BitmapFill(BmpWin_GetBitmap(b), WHITE);
  BmpWin_FlushMap(b);
  BmpWin_FlushChar(b);
  MsgBGPrinter_DrawSysWindowFrame(MSGBG_SYSFRAME_LAYER, x, y, width, height);
  InfoMsgWin *w = (InfoMsgWin *)QJL_HeapAlloc(printer->heapId, sizeof(InfoMsgWin), TRUE);
  w->printer = printer;
  w->bmpWin = b;
  w->slot = MsgBGPrinter_Create(printer, msgData, w->bmpWin);
  setAlphaBlend_wrapper(printer->alphaBlend);
  return w;
}

void MsgBGPrinter_InfoMsgWinPrintStr(InfoMsgWin *window, u16 x, u16 y, const QJL_StrBuf *string) {
  MsgBGPrinter_MsgWinPrintStr(window, (u16)(x + MSGBG_INFO_TEXT_INDENT), y, string);
}

void MsgBGPrinter_ClearInfoMsgWin(InfoMsgWin *window) { MsgBGPrinter_ClearMsgWin(window); }

void MsgBGPrinter_DeleteInfoMsgWin(InfoMsgWin *window) {
  if (!window) return;
  BmpWin *b = window->bmpWin;
  MsgBGPrinter_ClearSysWindowFrame(BmpWin_GetBGIndex(b), BmpWin_GetPosX(b), BmpWin_GetPosY(b), BmpWin_GetSizeX(b),
                                   BmpWin_GetSizeY(b));
  BmpWin_Free(b);
  MsgBGPrintSlot_Free(window->slot);
  QJL_HeapFree(window);
}

} // namespace QZ_NS
