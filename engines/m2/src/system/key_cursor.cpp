// The message wait cursor and the message advance. The cursor's 10 x 7
// pixels are rows 2-8, columns 0-9 of its 16 x 16 picture.
#include "m2/key_cursor.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/key.h"
#include "m2/services.h"

namespace QZ_NS {

// Draws a bouncing cursor in the lower right corner of a message window while its text waits, and
// takes it away when A, B or a touch answers. KeyCursor_Update only draws and erases. Moving the
// text on is done by AppPrintsysCommon_Update, which continues a waiting stream and skips its
// waits while the input is held.
enum : u32 { CURSOR_W = 10, CURSOR_H = 7, CURSOR_TOP = 2, BOUNCE_FRAMES = 7, SE_ADVANCE = 1351, KEYS_AB = KEY_A | KEY_B };

QZ_MACHDATA static u8 sKeyCursorPixels[128];
QZ_ASSET(QZ_GAME_CODE, "key_cursor_sKeyCursorPixels", sKeyCursorPixels, "u8")

KeyCursor *KeyCursor_CreateEx(u8 backColour, BOOL useKeys, BOOL useTouch, HeapID heap, void *pixels) {
  KeyCursor *c = (KeyCursor *)QJL_HeapAlloc(heap, sizeof(KeyCursor), TRUE);
  c->image = QJL_BitmapWrap(pixels, 2, 2, 32, heap);
  c->useKeys = useKeys ? 1 : 0;
  c->useTouch = useTouch ? 1 : 0;
  c->backColour = backColour;
  return c;
}

KeyCursor *KeyCursor_Create(u8 backColour, BOOL useKeys, BOOL useTouch, HeapID heap) {
  return KeyCursor_CreateEx(backColour, useKeys, useTouch, heap, sKeyCursorPixels);
}

void KeyCursor_Free(KeyCursor *cursor) {
  QJL_BitmapFree(cursor->image);
  QJL_HeapFree(cursor);
}

static s16 CursorX(const QJL_Bitmap *b) { return (s16)(b->width - 11); }
// The bounce of 0 to 2 lowers the cursor, leaving 2, 1 or 0 rows free below its 7 rows.
static s16 CursorY(const KeyCursor *c, const QJL_Bitmap *b) { return (s16)(b->height - 9 + c->bounce); }

void KeyCursor_Erase(KeyCursor *cursor, QJL_Bitmap *bitmap, u8 colour) {
  QJL_BitmapFillArea(bitmap, CursorX(bitmap), CursorY(cursor, bitmap), CURSOR_W, CURSOR_H, colour);
}

void KeyCursor_Draw(KeyCursor *cursor, QJL_Bitmap *bitmap, u8 colour) {
  // Erasing comes before the bounce changes, since the position depends on it; otherwise rows of
  // the old picture would remain.
  KeyCursor_Erase(cursor, bitmap, colour);
  // The cursor moves on every eighth call, through offsets 0, 1, 2 and back to 0.
  if (++cursor->frames > BOUNCE_FRAMES) {
    cursor->frames = 0;
    cursor->bounce = (u8)((cursor->bounce + 1) % 3);
  }
  QJL_BitmapCopyArea(cursor->image, bitmap, 0, CURSOR_TOP, CursorX(bitmap), CursorY(cursor, bitmap), CURSOR_W,
                     CURSOR_H, 0);
}

static bool Answered(const KeyCursor *c) {
  if (c->useKeys && (GCTX_HIDGetPressedKeys() & KEYS_AB)) return true;
  return c->useTouch && QJL_HIDIsTouchPressed();
}

void KeyCursor_Update(KeyCursor *cursor, PrintStream *stream, BmpWin *window) {
  const u32 state = PrintStream_GetState(stream);
  if (state == STREAM_PRINTING || (state == STREAM_DONE && !cursor->showWhenDone)) {
    // Printing again lifts the mark left by an answer, so the next wait shows the cursor anew.
    cursor->erased = 0;
    return;
  }
  if (state != STREAM_WAITING && state != STREAM_DONE) return;
  if (Answered(cursor)) {
    cursor->showWhenDone = 0;
    // Keeps the cursor hidden if the stream is still waiting after the answer.
    cursor->erased = 1;
    KeyCursor_Erase(cursor, window->bitmap, cursor->backColour);
  } else if (!cursor->erased) {
    KeyCursor_Draw(cursor, window->bitmap, cursor->backColour);
  } else {
    return;
  }
  BmpWin_FlushChar(window);
}

BOOL KeyCursor_UpdateWait(KeyCursor *cursor, BmpWin *window) {
  const bool answered = Answered(cursor);
  // There is no memory of the answer here, so a further call without input draws the cursor again.
  if (answered) KeyCursor_Erase(cursor, window->bitmap, cursor->backColour);
  else KeyCursor_Draw(cursor, window->bitmap, cursor->backColour);
  BmpWin_FlushChar(window);
  return answered;
}

void KeyCursor_ShowWhenDone(KeyCursor *cursor) { cursor->showWhenDone = 1; }

// ---- the message advance

void AppPrintsysCommon_Init(AppPrintsysCommon *work, s32 mode) {
  work->released = 0;
  work->mode = mode;
}

BOOL AppPrintsysCommon_IsPressed(s32 mode) {
  if (mode == 0) return TRUE;
  // Keys are tested first, so when both come in one frame the player counts as using keys.
  if ((mode & PRINTSYS_KEYS) && (GCTX_HIDGetPressedKeys() & KEYS_AB)) {
    GCTX_HIDSetUsingTouch(FALSE);
    return TRUE;
  }
  if ((mode & PRINTSYS_TOUCH) && QJL_HIDIsTouchPressed()) {
    GCTX_HIDSetUsingTouch(TRUE);
    return TRUE;
  }
  return FALSE;
}

static bool Held(s32 mode) {
  if (mode == 0) return true;
  return ((mode & PRINTSYS_KEYS) && (GCTX_HIDGetHeldKeys() & KEYS_AB)) || ((mode & PRINTSYS_TOUCH) && QJL_HIDIsTouchHeld());
}

static bool Released(s32 mode) {
  if (mode == 0) return true;
  // For keys, a release means no key at all is held, not just A and B. With both inputs allowed,
  // either one being free is enough.
  return ((mode & PRINTSYS_KEYS) && (GCTX_HIDGetHeldKeys() & KEY_MASK) == 0) ||
         ((mode & PRINTSYS_TOUCH) && !QJL_HIDIsTouchHeld());
}

BOOL AppPrintsysCommon_Update(AppPrintsysCommon *work, PrintStream *stream) {
  // A missing stream counts as finished, so a caller does not wait for it.
  if (!stream) return TRUE;
  switch (PrintStream_GetState(stream)) {
    case STREAM_WAITING:
      if (AppPrintsysCommon_IsPressed(work->mode)) {
        QJL_SndSEPlay(SE_ADVANCE);
        PrintStream_Continue(stream);
      }
      // Even an accepted press returns FALSE; TRUE comes only once the stream is done.
      return FALSE;
    case STREAM_DONE: return TRUE;
    case STREAM_PRINTING:
      if (work->mode & PRINTSYS_NO_SPEED_UP) return FALSE;
      // Holding speeds up the text only after the input was seen released once, so the press that
      // opened the message does not rush it. The flag then stays set until AppPrintsysCommon_Init.
      if (work->released) {
        if (Held(work->mode)) PrintStream_SkipWait(stream, 0);
      } else if (Released(work->mode)) {
        work->released = 1;
      }
      return FALSE;
    default: return FALSE;
  }
}

} // namespace QZ_NS
