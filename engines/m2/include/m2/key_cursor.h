// The bouncing arrow at a message window's corner while its print stream
// waits for the player, and the per-message advance of applications.
#pragma once
#include "base/qz_types.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/heap.h"
#include "m2/print_stream.h"

namespace QZ_NS {

struct KeyCursor {
  QJL_Bitmap *image;  // 16 x 16, 16 colours
  u8 bounce;
  u8 frames;
  u8 erased;
  u8 useKeys : 1;
  u8 useTouch : 1;
  u8 showWhenDone : 1;
  u8 backColour;
};

enum : s32 { PRINTSYS_KEYS = 0x2, PRINTSYS_TOUCH = 0x4, PRINTSYS_NO_SPEED_UP = 0x400 };

struct AppPrintsysCommon {
  u8 released;
  s32 mode;
};
static_assert(sizeof(AppPrintsysCommon) == 8, "the caller keeps 8 bytes");

KeyCursor *KeyCursor_Create(u8 backColour, BOOL useKeys, BOOL useTouch, HeapID heap);
KeyCursor *KeyCursor_CreateEx(u8 backColour, BOOL useKeys, BOOL useTouch, HeapID heap, void *pixels);
void KeyCursor_Free(KeyCursor *cursor);
void KeyCursor_Erase(KeyCursor *cursor, QJL_Bitmap *bitmap, u8 colour);
void KeyCursor_Draw(KeyCursor *cursor, QJL_Bitmap *bitmap, u8 colour);
void KeyCursor_Update(KeyCursor *cursor, PrintStream *stream, BmpWin *window);
BOOL KeyCursor_UpdateWait(KeyCursor *cursor, BmpWin *window);
void KeyCursor_ShowWhenDone(KeyCursor *cursor);

void AppPrintsysCommon_Init(AppPrintsysCommon *work, s32 mode);
BOOL AppPrintsysCommon_Update(AppPrintsysCommon *work, PrintStream *stream);
BOOL AppPrintsysCommon_IsPressed(s32 mode);

} // namespace QZ_NS
