// The bouncing arrow at a message window's corner while its print stream
// waits at a page break, the message advance of applications, and the two
// accessors of the field's action-permission record.
#pragma once
#include "base/qz_types.h"
#include "m1/bitmap.h"
#include "m1/bmpwin.h"
#include "m1/heap.h"
#include "m1/print_stream.h"

namespace QZ_NS {

enum : u32 { KEY_CURSOR_PIXELS = 128, PRINTSYS_KEYS = 0x2, PRINTSYS_TOUCH = 0x4, PRINTSYS_NO_SPEED_UP = 0x400 };

struct KeyCursor {
  QJL_Bitmap *picture;  // 2 x 2 tiles, 16 colours
  u8 bounce;
  u8 frames;
  u8 erased;
  u8 input;  // bit 0 keys A and B, bit 1 a touch
  u8 eraseColour;
};

struct AppPrintsysCommon {
  u32 released;
  u32 mode;
};
static_assert(sizeof(AppPrintsysCommon) == 8, "the caller keeps 8 bytes");

// The field's action permissions: one blocked bit per field action 0-9.
struct PlayerActionPerms {
  u32 blocked;
  u32 exState;
  u8 unused[16];
};
static_assert(sizeof(PlayerActionPerms) == 24, "the field's record");

extern u8 key_cursor_sCursorBitmap[KEY_CURSOR_PIXELS];

KeyCursor *KeyCursor_Create(u8 eraseColour, BOOL keys, BOOL touch, HeapID heap);
KeyCursor *KeyCursor_CreateEx(u8 eraseColour, BOOL keys, BOOL touch, HeapID heap, void *picture);
void KeyCursor_Free(KeyCursor *cursor);
void KeyCursor_Update(KeyCursor *cursor, PrintStream *stream, BmpWin *window);
void KeyCursor_Erase(KeyCursor *cursor, QJL_Bitmap *bitmap, u8 colour);
void KeyCursor_Draw(KeyCursor *cursor, QJL_Bitmap *bitmap, u8 colour);

void AppPrintsysCommon_Init(AppPrintsysCommon *state, u32 mode);
BOOL AppPrintsysCommon_Update(AppPrintsysCommon *state, PrintStream *stream);
BOOL AppPrintsysCommon_IsPressed(u32 mode);
BOOL AppPrintsysCommon_IsReleased(u32 mode);
BOOL AppPrintsysCommon_IsHeld(u32 mode);

void PlayerActionPerms_SetActionBlocked(PlayerActionPerms *record, u32 action, u32 blocked);
BOOL PlayerActionPerms_IsActionBlocked(const PlayerActionPerms *record, u32 action);
BOOL PlayerActionPerms_IsAllowed(const PlayerActionPerms *record, u32 action);

} // namespace QZ_NS
