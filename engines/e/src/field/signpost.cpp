// The sign window. It slides by layer 3's y scroll: 48 pixels, the six
// tile rows at the bottom of the screen, in steps of 16 a frame. A wipe
// that has not arrived keeps its command for the next frame.
#include "e/signpost.h"

#include "e/bg_config.h"
#include "e/field_map.h"
#include "e/field_message.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/services.h"

namespace QZ_NS {

namespace {
// Runs one sign command at a time over a record that holds the window, its kind and picture, and a
// command byte. Signpost_SetCommand stores the request, and Signpost_DoCurrentCommand passes it to
// Carry and clears it once Carry reports it done. A wipe takes several calls, so the caller keeps
// calling until Signpost_CommandIsFinished. The byte also carries the flag that the window exists,
// which outlives each command until a hide.
constexpr u8 SIGN_LAYER = 3, SIGN_ROW = 18, SIGN_ROWS = 6, LAYER_COLUMNS = 32;
constexpr s32 SIGN_DROP = -48, SIGN_STEP = 16;

void SetY(BgConfig *bgConfig, s32 y) { BgSetPosTextAndCommit(bgConfig, SIGN_LAYER, BG_POS_SET_Y, y); }

// The bottom rows emptied, their palette bits kept.
void ClearSignRows(BgConfig *bgConfig) {
  FillBgTilemapRect(bgConfig, SIGN_LAYER, 0, 0, SIGN_ROW, LAYER_COLUMNS, SIGN_ROWS, TILEMAP_FILL_KEEP_PALETTE);
  BgCommitTilemapBufferToVram(bgConfig, SIGN_LAYER);
}

// Both ends are left out: at -48 or 0 no slide is under way, so a wipe starts from its own end.
bool Sliding(s32 y) { return y >= SIGN_DROP + 1 && y <= -1; }

// TRUE when the command is done.
bool Carry(Signposts *s, BgConfig *bgConfig) {
  const s32 y = Bg_GetYpos(bgConfig, SIGN_LAYER);
  switch (s->command & SIGNPOST_COMMAND_MASK) {
  case SIGNPOST_SHOW:
    SetY(bgConfig, SIGN_DROP);
    if (!(s->command & SIGNPOST_WINDOW_ADDED)) {
      DialogBox_AddWindowToLayer3WithXOffset(bgConfig, &s->window, s->kind, SIGN_LAYER);
      s->command |= SIGNPOST_WINDOW_ADDED;
    }
    DialogBox_DrawFrameWithWayfindingGraphic(&s->window, s->kind, s->picture);
    return true;
  case SIGNPOST_WIPE_OUT:
    // From 0 the calls set -16, -32 and -48; the fourth finds -48, clears the rows and finishes.
    // The window itself stays added until a hide.
    if (y == SIGN_DROP) {
      ClearSignRows(bgConfig);
      SetY(bgConfig, 0);
      return true;
    }
    SetY(bgConfig, (Sliding(y) ? y : 0) - SIGN_STEP);
    return false;
  case SIGNPOST_WIPE_IN:
    if (y == 0) return true;
    // From -48 this gives -32, -16, 0, and the next call reports done.
    SetY(bgConfig, (Sliding(y) ? y : SIGN_DROP) + SIGN_STEP);
    return false;
  case SIGNPOST_HIDE:
    if (s->command & SIGNPOST_WINDOW_ADDED) {
      RemoveWindow(&s->window);
      ClearSignRows(bgConfig);
      SetY(bgConfig, 0);
      s->command &= (u8)~SIGNPOST_WINDOW_ADDED;
    }
    return true;
  default: return false;
  }
}
} // namespace

Signposts *Signpost_Init(u32 heapId) {
  auto *s = static_cast<Signposts *>(Heap_Alloc(heapId, sizeof(Signposts)));
  if (s) *s = {};
  return s;
}

void Signpost_Free(Signposts *signpost) {
  if (!signpost) return;
  // The window lies inside the record, so it must go before the memory does.
  if (signpost->command & SIGNPOST_WINDOW_ADDED) RemoveWindow(&signpost->window);
  Heap_Free(signpost);
}

void Signpost_SetParam(Signposts *signpost, u8 kind, u16 picture) { signpost->kind = kind, signpost->picture = picture; }

void Signpost_SetCommand(Signposts *signpost, u8 command) {
  // The flag survives a new command; without it a second show would add the window again.
  signpost->command = (u8)((signpost->command & SIGNPOST_WINDOW_ADDED) | (command & SIGNPOST_COMMAND_MASK));
}

Window *Signpost_GetWindow(Signposts *signpost) { return &signpost->window; }
u8 Signpost_GetType(const Signposts *signpost) { return signpost->kind; }
BOOL Signpost_CommandIsFinished(const Signposts *signpost) {
  return (signpost->command & SIGNPOST_COMMAND_MASK) == 0 ? TRUE : FALSE;
}

void Signpost_DoCurrentCommand(FieldSystem *fs) {
  Signposts *s = fs->signpost;
  if (!s || !fs->bgConfig) return;
  if (Carry(s, fs->bgConfig)) s->command &= SIGNPOST_WINDOW_ADDED;
}

void FieldSystem_SetAndExecuteSignpostWindowCommand(FieldSystem *fs, u32 command) {
  if (!fs->signpost) return;
  // A wipe makes only its first step here.
  Signpost_SetCommand(fs->signpost, (u8)command);
  Signpost_DoCurrentCommand(fs);
}

} // namespace QZ_NS
