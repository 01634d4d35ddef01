// The sign window at the bottom of the top screen on layer 3: a framed
// text window, with a small picture for kinds 0 and 1, that slides in from
// below and out again. The field keeps one; its current command is carried
// out once a frame.
#pragma once
#include "base/qz_types.h"

#include "e/window.h"

namespace QZ_NS {

struct FieldSystem;

enum : u8 {
  SIGNPOST_NONE = 0,
  SIGNPOST_SHOW = 1,
  SIGNPOST_WIPE_OUT = 2,
  SIGNPOST_WIPE_IN = 3,
  SIGNPOST_HIDE = 4,
  SIGNPOST_COMMAND_MASK = 0x7F,
  SIGNPOST_WINDOW_ADDED = 0x80,
};

struct Signposts {
  // First: the record serves as the window.
  Window window;
  u16 picture;
  u8 kind;
  u8 command;
};

void Signpost_SetParam(Signposts *signpost, u8 kind, u16 picture);
void Signpost_SetCommand(Signposts *signpost, u8 command);
Window *Signpost_GetWindow(Signposts *signpost);
u8 Signpost_GetType(const Signposts *signpost);
BOOL Signpost_CommandIsFinished(const Signposts *signpost);

} // namespace QZ_NS
