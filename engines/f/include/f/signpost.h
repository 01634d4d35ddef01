// The sign's window at the bottom of the main screen: drawn below the
// edge, scrolled up into view and back down on layer 3, one step of a
// command each frame until it is done.
#pragma once
#include "base/qz_types.h"

#include "f/window.h"

namespace QZ_NS {

struct FieldSystem;

enum : u8 {
  SIGNPOST_CMD_NONE = 0,
  SIGNPOST_CMD_DRAW = 1,
  SIGNPOST_CMD_SCROLL_OUT = 2,
  SIGNPOST_CMD_SCROLL_IN = 3,
  SIGNPOST_CMD_REMOVE = 4,
  SIGNPOST_WINDOW_ADDED = 0x80,
};

struct Signpost {
  Window window;
  u16 graphicsMember;
  u8 kind;     // 0 and 1 a sign with a picture, others a plain frame
  u8 command;  // the command in bits 0-6, the window added in bit 7
};

Signpost *Signpost_Init(u32 heapId);
void Signpost_Free(Signpost *signpost);
void Signpost_SetTypeAndVARCMemberIdx(Signpost *signpost, u8 kind, u16 graphicsMember);
void Signpost_SetCommand(Signpost *signpost, u8 command);
Window *Signpost_GetWindow(Signpost *signpost);
u8 Signpost_GetType(const Signpost *signpost);
BOOL Signpost_IsDone(const Signpost *signpost);
// Runs the field's sign's command once; none without a sign.
void Signpost_DoCurrentCommand(FieldSystem *fieldSystem);
void Signpost_DoCommand(FieldSystem *fieldSystem, u32 command);

} // namespace QZ_NS
