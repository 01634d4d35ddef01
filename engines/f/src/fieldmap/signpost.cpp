// The sign's window: a draw puts it 48 pixels below the screen's edge on
// layer 3, the scrolls move it 16 pixels a frame, and a remove takes the
// window and its rows away. The window stays added between signs.
#include "f/signpost.h"

#include <cstring>

#include "f/bg_config.h"
#include "f/field_message.h"
#include "f/field_system.h"
#include "f/heap.h"

namespace QZ_NS {

namespace {

// Shows a sign on one background layer, driven by a single pending command.
// Signpost_DoCurrentCommand carries the command out: a draw or remove finishes in one call, while
// a scroll moves one step per call and stays pending until it arrives. The command shares its byte
// with the mark that the window is added, so changes to one must preserve the other. A draw has to
// come before a scroll in, since it adds the window and sets the starting offset.
enum : u32 {
  LAYER = BG_LAYER_MAIN_0 + 3,
  COMMAND_BITS = 0x7F,
  BELOW = 48,  // the scroll that keeps the sign under the screen's edge
  STEP = 16,
  FIRST_ROW = 18,
  ROWS = 6,
  COLUMNS = 32,
};

void ClearRows(BgConfig *config) {
  // Rows 18 to 23 are the bottom 48 pixels of the 192-line screen, the same distance as BELOW.
  Bg_FillTilemapRect(config, LAYER, 0, 0, FIRST_ROW, COLUMNS, ROWS, BG_TILEMAP_FILL_VALUE);
  Bg_CopyTilemapBufferToVRAM(config, LAYER);
  Bg_SetOffset(config, LAYER, BG_OP_SET_Y, 0);
}

void Draw(FieldSystem *fs, Signpost *s) {
  // Shifted before anything is drawn, so the sign's graphics appear while its rows are out of
  // view.
  Bg_SetOffset(fs->bgConfig, LAYER, BG_OP_SET_Y, -(s32)BELOW);
  if (!(s->command & SIGNPOST_WINDOW_ADDED)) {
    FieldMessage_AddSignpostWindow(fs->bgConfig, &s->window, s->kind, FIELD_MESSAGE_LAYER);
    s->command |= SIGNPOST_WINDOW_ADDED;
  }
  FieldMessage_LoadAndDrawSignpost(&s->window, s->kind, s->graphicsMember);
}

// A scroll outside the sign's range starts again from the step's origin.
bool Outside(s32 y) { return y < -(s32)BELOW + 1 || y >= 0; }

// From 0 the offset goes to -16, -32 and -48 in three calls; the fourth clears the rows, puts the
// offset back to 0 and reports the end.
bool ScrollOut(FieldSystem *fs) {
  s32 y = Bg_GetYOffset(fs->bgConfig, LAYER);
  if (y == -(s32)BELOW) {
    ClearRows(fs->bgConfig);
    return true;
  }
  if (Outside(y)) y = 0;
  Bg_SetOffset(fs->bgConfig, LAYER, BG_OP_SET_Y, y - (s32)STEP);
  return false;
}

// From -48 the offset goes to -32, -16 and 0, and the fourth call reports the end. A layer already
// at 0 is done at once.
bool ScrollIn(FieldSystem *fs) {
  s32 y = Bg_GetYOffset(fs->bgConfig, LAYER);
  if (y == 0) return true;
  if (Outside(y)) y = -(s32)BELOW;
  Bg_SetOffset(fs->bgConfig, LAYER, BG_OP_SET_Y, y + (s32)STEP);
  return false;
}

void Remove(FieldSystem *fs, Signpost *s) {
  if (!(s->command & SIGNPOST_WINDOW_ADDED)) return;
  Window_Remove(&s->window);
  ClearRows(fs->bgConfig);
  s->command &= (u8)~SIGNPOST_WINDOW_ADDED;
}

} // namespace

Signpost *Signpost_Init(u32 heapId) {
  auto *s = (Signpost *)Heap_Alloc(heapId, sizeof(Signpost));
  if (!s) return nullptr;
  std::memset(s, 0, sizeof *s);
  Window_Init(&s->window);
  return s;
}

void Signpost_Free(Signpost *signpost) {
  if (!signpost) return;
  // There is no field system here to clear the rows with; a sign still on show needs the remove
  // command first.
  if (signpost->command & SIGNPOST_WINDOW_ADDED) Window_Remove(&signpost->window);
  Heap_Free(signpost);
}

void Signpost_SetTypeAndVARCMemberIdx(Signpost *signpost, u8 kind, u16 graphicsMember) {
  signpost->kind = kind;
  signpost->graphicsMember = graphicsMember;
}

void Signpost_SetCommand(Signpost *signpost, u8 command) {
  // Masks the caller's value, so a command can neither set nor drop the mark of the added window.
  signpost->command = (u8)((signpost->command & SIGNPOST_WINDOW_ADDED) | (command & COMMAND_BITS));
}

Window *Signpost_GetWindow(Signpost *signpost) { return &signpost->window; }
u8 Signpost_GetType(const Signpost *signpost) { return signpost->kind; }
BOOL Signpost_IsDone(const Signpost *signpost) { return (signpost->command & COMMAND_BITS) == SIGNPOST_CMD_NONE; }

void Signpost_DoCurrentCommand(FieldSystem *fieldSystem) {
  auto *s = (Signpost *)fieldSystem->signpost;
  // Without a background config the command stays pending.
  if (!s || !fieldSystem->bgConfig) return;
  bool done = false;
  switch (s->command & COMMAND_BITS) {
  case SIGNPOST_CMD_DRAW:
    Draw(fieldSystem, s);
    done = true;
    break;
  case SIGNPOST_CMD_SCROLL_OUT: done = ScrollOut(fieldSystem); break;
  case SIGNPOST_CMD_SCROLL_IN: done = ScrollIn(fieldSystem); break;
  case SIGNPOST_CMD_REMOVE:
    Remove(fieldSystem, s);
    done = true;
    break;
  default: break;
  }
  if (done) Signpost_SetCommand(s, SIGNPOST_CMD_NONE);
}

// Runs the command right away, so a scroll makes its first step here and needs
// Signpost_DoCurrentCommand for the rest.
void Signpost_DoCommand(FieldSystem *fieldSystem, u32 command) {
  auto *s = (Signpost *)fieldSystem->signpost;
  if (!s) return;
  Signpost_SetCommand(s, (u8)command);
  Signpost_DoCurrentCommand(fieldSystem);
}

} // namespace QZ_NS
