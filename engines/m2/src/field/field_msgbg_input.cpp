// The rules every letter-by-letter field window follows: the text speed,
// A or B for fast print and for the next page, auto-advance, and the
// bouncing page cursor.
#include "m2/field_msgbg.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/key.h"
#include "m2/print_stream.h"
#include "m2/snd.h"
#include "m2/text_speed.h"

namespace QZ_NS {

// The cursor's lift in pixels for each bounce frame.
QZ_MACHDATA u16 sMsgBGCursorBounce[MSGBG_CURSOR_BOUNCES];
QZ_ASSET(QZ_GAME_CODE, "field_msgbg_input_sMsgBGCursorBounce", sMsgBGCursorBounce, "u16")

namespace {

enum : u32 {
  AUTO_TEXT_SPEED = 1,
  FAST_TEXT_SPEED = 2,
  CODE_SOUND = 3,
  CODE_WAIT_SOUND = 6,
  CURSOR_SIZE = 8,
  CURSOR_STEP_CALLS = 3,
  DEFAULT_COLOUR = 15,
  TILE_BYTES = 32,
};

} // namespace

void MsgBGInput_Init(MsgBGInput *input) { *input = MsgBGInput{}; }

// autoMode is a setting and stays as it is; only the count and the latch, which belong to one
// message, are cleared.
void MsgBGInput_Reset(MsgBGInput *input) {
  input->autoWait = 0;
  input->fastLatch = 0;
}

s32 MsgBGInput_GetTextWait(const MsgBGInput *input) {
  // Auto mode always prints at one fixed speed, whatever the player's own text speed is.
  return input->autoMode ? TextSpeed_GetWait(AUTO_TEXT_SPEED) : TextSpeed_GetCurrentWait();
}

BOOL MsgBGPrinter_KeyWaitCheckSkip(MsgBGInput *input) {
  if (input->autoMode) return FALSE;
  // A key already held when the message starts does nothing until it is pressed anew. After that
  // the latch stays set until the next reset, and holding A or B is what keeps the print fast.
  if (GCTX_HIDGetPressedKeys() & MSGBG_KEYS_AB) input->fastLatch = 1;
  return input->fastLatch && (GCTX_HIDGetHeldKeys() & MSGBG_KEYS_AB) ? TRUE : FALSE;
}

BOOL MsgBGPrinter_KeyWaitCheckAdvance(MsgBGInput *input, u32 pageMode) {
  if (!input->autoMode) return (GCTX_HIDGetPressedKeys() & MSGBG_KEYS_AB) ? TRUE : FALSE;
  // Counts calls, not time, so it must be called once a frame while the stream waits. A limit of
  // 60 would give TRUE on the 60th call and start again from 0.
  input->autoWait++;
  if (input->autoWait >= (pageMode == 1 ? MSGBG_AUTO_PAGE_FRAMES : MSGBG_AUTO_LINE_FRAMES)) {
    input->autoWait = 0;
    return TRUE;
  }
  return FALSE;
}

void MsgBGPrinter_StreamSetSpeed(PrintStream *stream, BOOL fast) {
  if (fast) PrintStream_SetFastWait(stream, TextSpeed_GetWait(FAST_TEXT_SPEED));
  else PrintStream_ClearFast(stream);
}

u32 MsgBGPrinter_StreamCallback(u32 code) {
  if (code == CODE_SOUND) {
    QJL_SndSEPlay(MSGBG_SE_TEXT_SOUND);
    return 0;
  }
  // Gives 1 while any sound player is active and 0 once all are quiet; each code other than the
  // two handled here gives 0.
  if (code == CODE_WAIT_SOUND) return QJL_SndPlayerIsActiveAny() ? 1 : 0;
  return 0;
}

MsgStream *MsgBGPrinter_CreateMsgStreamColor(MsgBGPrinter *printer, const QJL_StrBuf *string, BmpWin *bmpWin, u16 x,
                                             u16 y, s32 wait, u8 colour) {
  if (!printer) return nullptr;
  MsgStream *m = (MsgStream *)QJL_HeapAlloc(printer->heapId, sizeof(MsgStream), TRUE);
  m->printer = printer;
  m->wait = (u16)wait;
  m->stream = PrintStream_CreateWithCallback(bmpWin, x, y, string, printer->font, wait, printer->streamTasks, 0,
                                             printer->heapId, colour, MsgBGPrinter_StreamCallback);
  // The input state belongs to the printer and is shared by its streams. Resetting it here keeps a
  // fast print latched in the last message from carrying over into this one.
  MsgBGInput_Reset(&printer->input);
  return m;
}

MsgStream *MsgBGPrinter_CreateMsgStream(MsgBGPrinter *printer, const QJL_StrBuf *string, BmpWin *bmpWin, u16 x, u16 y,
                                        s32 wait) {
  return MsgBGPrinter_CreateMsgStreamColor(printer, string, bmpWin, x, y, wait, DEFAULT_COLOUR);
}

// To be called each frame. It turns the keys into the stream's speed while printing and into a
// page turn while waiting, then reports the state; a missing stream reads as finished.
u32 MsgStream_Update(MsgStream *stream) {
  if (!stream || !stream->stream) return STREAM_DONE;
  PrintStream *p = stream->stream;
  MsgBGInput *input = &stream->printer->input;
  const u32 state = PrintStream_GetState(p);
  if (state == STREAM_PRINTING) {
    MsgBGPrinter_StreamSetSpeed(p, MsgBGPrinter_KeyWaitCheckSkip(input));
  } else if (state == STREAM_WAITING && MsgBGPrinter_KeyWaitCheckAdvance(input, PrintStream_GetPageMode(p))) {
    // In auto mode the page turns by itself, so the key sound is left out.
    if (!input->autoMode) QJL_SndSEPlay(MSGBG_SE_ADVANCE);
    PrintStream_Continue(p);
    MsgBGPrinter_StreamSetSpeed(p, FALSE);
    // The state was read before PrintStream_Continue and still says waiting, so the new one is
    // returned outright.
    return STREAM_PRINTING;
  }
  return state;
}

void MsgStream_Free(MsgStream *stream) {
  if (!stream) return;
  if (stream->stream) PrintStream_Delete(stream->stream);
  QJL_HeapFree(stream);
}

void MsgBGCursor_Init(MsgBGCursor *cursor, MsgBGPrinter *printer) {
  *cursor = MsgBGCursor{};
  // Without cursor data the image stays null, and MsgBGCursor_Draw then does nothing, so callers
  // need no check of their own.
  if (printer && printer->cursorChars)
    cursor->image = QJL_BitmapWrap(printer->cursorChars->pRawData, 1, 1, TILE_BYTES, printer->heapId);
}

namespace {

s16 CursorY(const MsgBGCursor *cursor, const QJL_Bitmap *bitmap) {
  // Measured up from the bitmap's bottom edge: a height of 32 with a lift of 2 gives 32 - 8 - 2 =
  // 22.
  return (s16)(QJL_BitmapGetHeight(bitmap) - CURSOR_SIZE - sMsgBGCursorBounce[cursor->bounceFrame % MSGBG_CURSOR_BOUNCES]);
}

} // namespace

void MsgBGCursor_Draw(MsgBGCursor *cursor, QJL_Bitmap *bitmap, u8 background) {
  if (!cursor || !bitmap || !cursor->image) return;
  QJL_BitmapCopyArea(cursor->image, bitmap, 0, 0, (s16)(QJL_BitmapGetWidth(bitmap) - CURSOR_SIZE),
                     CursorY(cursor, bitmap), CURSOR_SIZE, CURSOR_SIZE, 0);
  cursor->shown = 1;
}

void MsgBGCursor_Clear(MsgBGCursor *cursor, QJL_Bitmap *bitmap, u8 background) {
  if (!cursor || !bitmap) return;
  // Fills the square at the current bounce frame, whether or not a cursor was drawn there, so text
  // in that corner would be wiped out too.
  QJL_BitmapFillArea(bitmap, (s16)(QJL_BitmapGetWidth(bitmap) - CURSOR_SIZE), CursorY(cursor, bitmap), CURSOR_SIZE,
                     CURSOR_SIZE, background);
  cursor->shown = 0;
}

void MsgBGPrinter_AnimateCursor(MsgBGCursor *cursor, QJL_Bitmap *bitmap, u8 background) {
  if (!cursor) return;
  // The order is fixed: erase at the old height, move the frame on, draw at the new one. Stepping
  // first would erase the wrong rows and leave part of the old cursor behind.
  MsgBGCursor_Clear(cursor, bitmap, background);
  if (++cursor->counter > CURSOR_STEP_CALLS) {
    cursor->counter = 0;
    cursor->bounceFrame = (u8)((cursor->bounceFrame + 1) % MSGBG_CURSOR_BOUNCES);
  }
  MsgBGCursor_Draw(cursor, bitmap, background);
}

BOOL MsgBGCursor_IsShown(const MsgBGCursor *cursor) { return cursor && cursor->shown; }

void MsgBGCursor_Free(MsgBGCursor *cursor) {
  if (!cursor) return;
  cursor->shown = 0;
  if (cursor->image) QJL_BitmapFree(cursor->image);
  // Cleared so that a second call finds no image to free.
  cursor->image = nullptr;
}

MsgBGCursor *MsgBGPrinter_CreateCursor(MsgBGPrinter *printer) {
  if (!printer) return nullptr;
  MsgBGCursor *c = (MsgBGCursor *)QJL_HeapAlloc(printer->heapId, sizeof(MsgBGCursor), TRUE);
  MsgBGCursor_Init(c, printer);
  return c;
}

// For cursors from MsgBGPrinter_CreateCursor only. One held inside another structure, as in the
// sign and checker windows, must be given to MsgBGCursor_Free, since its memory is not its own.
void MsgBGPrinter_DeleteCursor(MsgBGCursor *cursor) {
  if (!cursor) return;
  MsgBGCursor_Free(cursor);
  QJL_HeapFree(cursor);
}

} // namespace QZ_NS
