// The compatibility checker's bottom bar. A touch starts the button's
// flash; the result turns 1 the frame after the flash has ended and stays
// so until the owner resets the bar, relabels it or disables it.
#include "m2/irc_app_bar.h"

#include <cstring>

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/msgdata.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"

namespace QZ_NS {

namespace {

enum : u32 {
  MSG_ARCHIVE = 2,
  FILE_PALETTE = 41,
  FILE_CHARS = 40,
  FILE_CELLS = 39,
  FILE_ANIMS = 38,
  PALETTE_BYTES = 32,
  WIN_X = 19,
  WIN_Y = 21,
  WIN_WIDTH = 13,
  ACTOR_X = 128,
  ACTOR_Y = 96,
  MAIN_LAYERS = 4,
  NO_RES = 0xFFFFFFFF,
};

// Layers 0 to 3 belong to the main engine, 4 and up to the sub engine, so the bar's objects go to
// the same screen as its layer.
u32 VramOf(u32 layer) { return layer < MAIN_LAYERS ? CLACT_VRAM_MAIN : CLACT_VRAM_SUB; }

void CreateWindow(IrcAppBar *bar) {
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, IRC_APP_BAR_MSG_FILE, bar->heapId);
  AppTaskMenuItem item{};
  // The message number is the first label's plus bar->label, so the label must be set before this
  // runs.
  item.label = msg ? QJL_MsgDataLoadStrbufNew(msg, IRC_APP_BAR_FIRST_LABEL + bar->label) : nullptr;
  // With no message data or no string, an empty buffer stands in, so the window is still built,
  // just without text.
  if (!item.label) item.label = QJL_StrBufCreate(1, bar->heapId);
  item.colour = QJL_TextRndPackColour(14, 15, 3);
  item.type = APPTASKMENU_BACK;
  bar->window = AppTaskMenuWin_Create(bar->resources, &item, WIN_X, WIN_Y, WIN_WIDTH, bar->heapId);
  QJL_StrBufFree(item.label);
  if (msg) QJL_MsgDataFree(msg);
}

void FreeWindow(IrcAppBar *bar) {
  if (bar->window) AppTaskMenuWin_Free(bar->window);
  bar->window = nullptr;
}

} // namespace

IrcAppBar *IrcAppBar_Create(ClActUnit *unit, u32 layer, u8 taskMenuPalette, u32 objPaletteSlot, QJL_Font *font,
                            PrintQueue *queue, HeapID heap) {
  IrcAppBar *bar = (IrcAppBar *)QJL_HeapAlloc(heap, sizeof(IrcAppBar), TRUE);
  // Zeroing sets the label to 0, so the first CreateWindow shows the first label, and leaves the
  // actor pointers null for IrcAppBar_Free to skip.
  std::memset(bar, 0, sizeof *bar);
  bar->layer = layer;
  bar->heapId = (u16)heap;
  bar->result = -1;
  bar->enabled = 1;
  bar->paletteRes = bar->charRes = bar->cellRes = NO_RES;
  const u32 vram = VramOf(layer);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(IRC_APP_BAR_ARCHIVE, heap)) {
    const s32 palette = ClActSys_LoadPltt(arc, FILE_PALETTE, vram, objPaletteSlot * PALETTE_BYTES, heap);
    const s32 chars = ClActSys_LoadChars(arc, FILE_CHARS, FALSE, vram, heap);
    const s32 cells = ClActSys_LoadCellAnims(arc, FILE_CELLS, FILE_ANIMS, heap);
    // A load reports failure as a negative number. It is stored as NO_RES, so that no actor is
    // built from it and IrcAppBar_Free does not release it.
    bar->paletteRes = palette < 0 ? NO_RES : (u32)palette;
    bar->charRes = chars < 0 ? NO_RES : (u32)chars;
    bar->cellRes = cells < 0 ? NO_RES : (u32)cells;
    QJL_ArcToolFree(arc);
  }
  bar->resources = AppTaskMenuRes_Create((u8)layer, taskMenuPalette, font, queue, heap);
  if (unit && bar->paletteRes != NO_RES && bar->charRes != NO_RES && bar->cellRes != NO_RES) {
    ClActorSetup setup{};
    setup.x = ACTOR_X;
    setup.y = ACTOR_Y;
    setup.sequence = 0;
    // A higher priority number draws further back on this hardware, so the actor is placed one
    // level behind the bar's own layer.
    setup.bgPriority = (u8)(QJL_BGSysGetBGPriority(layer) + 1);
    bar->actors[0] = ClActor_Create(unit, (u16)bar->charRes, (u16)bar->paletteRes, (u16)bar->cellRes, &setup,
                                    (u16)vram, heap);
  }
  // This comes after bar->resources is set, because the window is built from it.
  CreateWindow(bar);
  return bar;
}

// The window and actors go before the resources they were made from, and the bar's own memory goes
// last.
void IrcAppBar_Free(IrcAppBar *bar) {
  FreeWindow(bar);
  for (ClActor *&a : bar->actors) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  if (bar->resources) AppTaskMenuRes_Free(bar->resources);
  if (bar->charRes != NO_RES) ClActSys_FreeChars(bar->charRes);
  if (bar->paletteRes != NO_RES) ClActSys_FreePltt(bar->paletteRes);
  if (bar->cellRes != NO_RES) ClActSys_FreeCellAnims(bar->cellRes);
  QJL_HeapFree(bar);
}

void IrcAppBar_Update(IrcAppBar *bar) {
  if (!bar->enabled || !bar->window) return;
  switch (bar->state) {
  case IRC_APP_BAR_IDLE:
    // Each idle frame clears the result. A disabled bar returns before this point and keeps
    // whatever result it had.
    bar->result = -1;
    if (AppTaskMenuWin_IsTouched(bar->window)) {
      QJL_SndSEPlay(IRC_APP_BAR_SE);
      AppTaskMenuWin_SetFlashing(bar->window, TRUE);
      bar->state = IRC_APP_BAR_FLASHING;
    }
    break;
  case IRC_APP_BAR_FLASHING:
    if (AppTaskMenuWin_IsFlashFinished(bar->window)) {
      AppTaskMenuWin_ResetFlash(bar->window);
      AppTaskMenuWin_SetActive(bar->window, FALSE);
      bar->state = IRC_APP_BAR_PRESSED;
    }
    break;
  default:
    bar->result = 1;
    break;
  }
  AppTaskMenuWin_Update(bar->window);
}

s32 IrcAppBar_GetResult(const IrcAppBar *bar) { return bar->result; }
// This is true from the touch itself, through the flash and after it, well before the result turns
// 1. The menu uses it to lock its buttons early.
BOOL IrcAppBar_IsPressed(const IrcAppBar *bar) { return bar->state != IRC_APP_BAR_IDLE; }
BOOL IrcAppBar_IsPressedOrDone(const IrcAppBar *bar) { return bar->state != IRC_APP_BAR_IDLE; }

void IrcAppBar_Reset(IrcAppBar *bar) {
  if (bar->window) {
    AppTaskMenuWin_ResetFlash(bar->window);
    AppTaskMenuWin_SetActive(bar->window, FALSE);
  }
  // The result is left alone here; the next enabled update in the idle state puts it back to -1.
  bar->state = IRC_APP_BAR_IDLE;
}

void IrcAppBar_SetVisible(IrcAppBar *bar, BOOL flag) {
  bar->enabled = flag;
  QJL_BGSysSetBGEnabled(bar->layer, flag);
}

// Either value of flag returns the bar to idle, so a flash in progress is dropped and never
// becomes a result.
void IrcAppBar_SetActive(IrcAppBar *bar, BOOL flag) {
  bar->enabled = flag;
  bar->state = IRC_APP_BAR_IDLE;
}

void IrcAppBar_SetLabel(IrcAppBar *bar, u32 label) {
  // The label already shown changes nothing, not even the state.
  if (label == bar->label) return;
  // The old window is freed first because CreateWindow overwrites the pointer. Unlike the other
  // resets, this one also clears the result at once.
  FreeWindow(bar);
  bar->label = label;
  CreateWindow(bar);
  bar->state = IRC_APP_BAR_IDLE;
  bar->result = -1;
}

} // namespace QZ_NS
