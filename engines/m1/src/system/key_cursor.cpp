// The message wait cursor: its 10 x 7 pixels are rows 2-8, columns 0-9 of
// its 16 x 16 picture. The message advance plays sound 1351 at a page.
#include "m1/key_cursor.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/key.h"
#include "m1/services.h"
#include "m1/snd.h"
#include "m1/touch.h"
#include "m1/ui.h"

namespace QZ_NS {

// Draws a bouncing cursor in a text window while its print stream waits for the player, and
// separately advances such a stream on keys or touch. The cursor watches for the confirming input
// only to wipe itself; AppPrintsysCommon_Update is what continues the stream, from a state
// prepared by its init. The action permissions at the end are a plain 32-bit record and share
// nothing with the rest.
enum : u32 {
  CURSOR_W = 10, CURSOR_H = 7, CURSOR_TOP = 2, BOUNCE_FRAMES = 7, SE_ADVANCE = 1351, KEYS_AB = KEY_A | KEY_B,
  INPUT_KEYS = 1, INPUT_TOUCH = 2,
};

QZ_MACHDATA static char sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "key_cursor_sFileName", sFileName, "u8")
QZ_MACHDATA u8 key_cursor_sCursorBitmap[KEY_CURSOR_PIXELS];
QZ_ASSET(QZ_GAME_CODE, "key_cursor_sCursorBitmap", key_cursor_sCursorBitmap, "u8")

KeyCursor *KeyCursor_CreateEx(u8 eraseColour, BOOL keys, BOOL touch, HeapID heap, void *picture) {
  KeyCursor *c = (KeyCursor *)QJL_HeapAllocate(heap, sizeof(KeyCursor), TRUE, sFileName, __LINE__);
  c->picture = QJL_BitmapWrap(picture, 2, 2, 32, heap);
  c->input = (u8)((keys ? (u32)INPUT_KEYS : 0u) | (touch ? (u32)INPUT_TOUCH : 0u));
  c->eraseColour = eraseColour;
  return c;
}

KeyCursor *KeyCursor_Create(u8 eraseColour, BOOL keys, BOOL touch, HeapID heap) {
  return KeyCursor_CreateEx(eraseColour, keys, touch, heap, key_cursor_sCursorBitmap);
}

void KeyCursor_Free(KeyCursor *cursor) {
  QJL_BitmapFree(cursor->picture);
  QJL_HeapFree(cursor);
}

// Leaves one free column at the right: in a bitmap 200 wide the cursor covers columns 189 to 198.
static s16 CursorX(const QJL_Bitmap *b) { return (s16)(b->width - 11); }
// bounce runs from 0 to 2, and at 2 the seven rows end exactly at the lower edge.
static s16 CursorY(const KeyCursor *c, const QJL_Bitmap *b) { return (s16)(b->height - 9 + c->bounce); }

void KeyCursor_Erase(KeyCursor *cursor, QJL_Bitmap *bitmap, u8 colour) {
  QJL_BitmapFillArea(bitmap, CursorX(bitmap), CursorY(cursor, bitmap), CURSOR_W, CURSOR_H, colour);
}

void KeyCursor_Draw(KeyCursor *cursor, QJL_Bitmap *bitmap, u8 colour) {
  // Has to come before bounce changes, since the position depends on it; otherwise a row of the
  // old cursor would remain.
  KeyCursor_Erase(cursor, bitmap, colour);
  // The cursor moves on every eighth draw, two steps down and then back to the top.
  if (++cursor->frames > BOUNCE_FRAMES) {
    cursor->frames = 0;
    cursor->bounce = (u8)((cursor->bounce + 1) % 3);
  }
  QJL_BitmapCopyArea(cursor->picture, bitmap, 0, CURSOR_TOP, CursorX(bitmap), CursorY(cursor, bitmap), CURSOR_W,
                     CURSOR_H, 0);
}

void KeyCursor_Update(KeyCursor *cursor, PrintStream *stream, BmpWin *window) {
  if (PrintStream_GetState(stream) != STREAM_WAITING) {
    // Leaving the wait lets the cursor appear again at the next one.
    cursor->erased = 0;
    return;
  }
  const bool keyed = (cursor->input & INPUT_KEYS) && (GCTX_HIDGetPressedKeys() & KEYS_AB);
  const bool confirmed = keyed || ((cursor->input & INPUT_TOUCH) && QJL_HIDIsTouchPressed());
  QJL_Bitmap *b = BmpWin_GetBitmap(window);
  if (confirmed) {
    // Keeps the cursor hidden for the rest of this wait, even if the stream still reports waiting
    // on later updates.
    cursor->erased = 1;
    KeyCursor_Erase(cursor, b, cursor->eraseColour);
  } else if (!cursor->erased) {
    KeyCursor_Draw(cursor, b, cursor->eraseColour);
  } else {
    // Nothing was drawn, so there is nothing to flush.
    return;
  }
  BmpWin_FlushChar(window);
}

// ---- the message advance

void AppPrintsysCommon_Init(AppPrintsysCommon *state, u32 mode) {
  state->released = 0;
  state->mode = mode;
}

BOOL AppPrintsysCommon_IsPressed(u32 mode) {
  // Mode 0 names no input and counts as pressed, so a waiting message with it goes on by itself.
  if (mode == 0) return TRUE;
  return ((mode & PRINTSYS_KEYS) && (GCTX_HIDGetPressedKeys() & KEYS_AB)) ||
         ((mode & PRINTSYS_TOUCH) && QJL_HIDIsTouchPressed());
}

BOOL AppPrintsysCommon_IsReleased(u32 mode) {
  if (mode == 0) return TRUE;
  // Here all keys have to be up, not just A and B. With both inputs in the mode, one being idle is
  // enough.
  return ((mode & PRINTSYS_KEYS) && GCTX_HIDGetHeldKeys() == 0) ||
         ((mode & PRINTSYS_TOUCH) && !QJL_HIDIsTouchHeld());
}

BOOL AppPrintsysCommon_IsHeld(u32 mode) {
  if (mode == 0) return TRUE;
  return ((mode & PRINTSYS_KEYS) && (GCTX_HIDGetHeldKeys() & KEYS_AB)) ||
         ((mode & PRINTSYS_TOUCH) && QJL_HIDIsTouchHeld());
}

BOOL AppPrintsysCommon_Update(AppPrintsysCommon *state, PrintStream *stream) {
  // TRUE means there is nothing left to wait for, which includes having no stream.
  if (!stream) return TRUE;
  switch (PrintStream_GetState(stream)) {
  case STREAM_DONE: return TRUE;
  case STREAM_WAITING:
    if (AppPrintsysCommon_IsPressed(state->mode)) {
      QJL_SndSEPlay(SE_ADVANCE);
      PrintStream_Continue(stream);
    }
    return FALSE;
  default:
    if (state->mode & PRINTSYS_NO_SPEED_UP) return FALSE;
    // A press from before the message may still be held, so speeding up starts only once the input
    // was seen released after init. From then on holding it is enough, on later pages too.
    if (state->released) {
      if (AppPrintsysCommon_IsHeld(state->mode)) PrintStream_SkipWait(stream, 0);
    } else if (AppPrintsysCommon_IsReleased(state->mode)) {
      state->released = 1;
    }
    return FALSE;
  }
}

// ---- action permissions

// Only ever sets a bit: the record is cleared before it is filled.
void PlayerActionPerms_SetActionBlocked(PlayerActionPerms *record, u32 action, u32 blocked) {
  // Just the lowest bit of blocked counts, so 2 blocks nothing. The bound keeps the shift inside
  // the 32-bit record.
  if (action < 32) record->blocked |= (blocked & 1) << action;
}

BOOL PlayerActionPerms_IsActionBlocked(const PlayerActionPerms *record, u32 action) {
  // An action past 31 reads as not blocked and therefore as allowed.
  return action < 32 && (record->blocked >> action & 1);
}
BOOL PlayerActionPerms_IsAllowed(const PlayerActionPerms *record, u32 action) {
  return !PlayerActionPerms_IsActionBlocked(record, action);
}

} // namespace QZ_NS
