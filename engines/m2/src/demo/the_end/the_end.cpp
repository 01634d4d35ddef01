// The end screen: one picture on the upper screen faded in, held until the
// player presses A, B or Start, and faded out.
#include <cstring>

#include "gx/gx_load.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/demo_graphic.h"
#include "m2/edition.h"
#include "m2/event_game_clear.h"
#include "m2/fade.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/the_end.h"

namespace QZ_NS {

// The lower screen's backdrop in the white edition, from the game's data.
QZ_MACHDATA static u16 sBackdropColor = 0;
QZ_ASSET(QZ_GAME_CODE, "the_end_sBackdropColor", sBackdropColor, "u16")

namespace {
enum : u32 {
  PARENT_HEAP = 1,
  PICTURE_ARC = 215,
  LAYER_PICTURE = 1,
  LAYER_HIDDEN = 2,
  // Pressing any one of the three is enough, since the test is for a nonzero overlap.
  KEYS_CLOSE = KEY_A | KEY_B | KEY_START,
};
// Main steps through these in order, 0, 4, 5, 6, 7, and falls into its default case at 7.
enum : int { STEP_START = 0, STEP_FADE_IN = 4, STEP_LISTEN = 5, STEP_FADE_OUT = 6, STEP_DONE = 7 };

void TheEnd_LoadGraphics(HeapID heap) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(PICTURE_ARC, heap);
  if (arc) {
    QJL_G2DIOLoadArcVCLRDefault(arc, 2, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
    QJL_BGSysLoadArcVCGRStatic(arc, 3, LAYER_PICTURE, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, 5, LAYER_PICTURE, 0, 0, 0, FALSE, heap);
    QJL_ArcToolFree(arc);
  }
  // This edition draws the whole picture, 32 by 24 tiles or 256 by 192 pixels, with palette 1. The
  // change has to follow the load of the screen data, which carries palette numbers of its own.
  if (!kIsMorvane2) QJL_BGSysSetScrPaletteNo(LAYER_PICTURE, 0, 0, 32, 24, 1);
  QJL_BGSysLoadScr(LAYER_PICTURE);
  QJL_BGSysSetBGEnabled(LAYER_PICTURE, 1);
  QJL_BGSysSetBGEnabled(LAYER_HIDDEN, 0);
}

// Level 16 is the covered end and 0 the clear one: Init goes 16 to 0 to reveal the picture, Main 0
// to 16 to hide it.
void TheEnd_Fade(s32 from, s32 to, s32 speed) {
  QJL_FadeSet(kIsMorvane2 ? FADE_MAIN_BLACK | FADE_SUB_BLACK : FADE_MAIN_WHITE | FADE_SUB_WHITE, from, to, speed);
}
} // namespace

int TheEnd_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The heap comes first because the work and the graphic are both made from it.
  QJL_HeapCreateChild(PARENT_HEAP, THE_END_HEAP, THE_END_HEAP_SIZE);
  TheEndWork *w = (TheEndWork *)QJL_ProcInitSubsystem(proc, sizeof(TheEndWork), THE_END_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heap = THE_END_HEAP;
  w->param = param;
  w->graphic = TheEndGraphic_Create(DEMO_GRAPHIC_LAYOUT_MAIN_UP, THE_END_HEAP);
  QJL_BGSysSetBGPriority(1, 1);
  QJL_BGSysSetBGPriority(2, 0);
  TheEnd_LoadGraphics(THE_END_HEAP);
  if (!kIsMorvane2) {
    u16 colour = sBackdropColor;
    // Two bytes at offset 0 are one colour, entry 0 of the lower screen's background palette,
    // which the hardware shows wherever no layer draws.
    GXS_LoadBGPltt(&colour, 0, 2);
  }
  TheEnd_Fade(16, 0, 0);
  return 1;
}

// Returns 0 to be called again and 1 when finished. The call that sets STEP_DONE still updates the
// graphic; the next one returns 1.
int TheEnd_Main(QJL_Proc *, int *step, void *, void *work) {
  TheEndWork *w = (TheEndWork *)work;
  switch (*step) {
  case STEP_START:
    *step = STEP_FADE_IN;
    break;
  case STEP_FADE_IN:
    if (!QJL_FadeIsRunning()) {
      w->frames = 0;
      *step = STEP_LISTEN;
    }
    break;
  case STEP_LISTEN:
    // Keys are read in this step alone, so a press during the fade in does nothing.
    if (GCTX_HIDGetPressedKeys() & KEYS_CLOSE) {
      TheEnd_Fade(0, 16, 0);
      *step = STEP_FADE_OUT;
    }
    break;
  case STEP_FADE_OUT:
    if (!QJL_FadeIsRunning()) *step = STEP_DONE;
    break;
  default:
    return 1;
  }
  if (w->graphic) TheEndGraphic_Update(w->graphic);
  return 0;
}

int TheEnd_Exit(QJL_Proc *proc, int *, void *, void *work) {
  TheEndWork *w = (TheEndWork *)work;
  // Freed before the subsystem is released, because the pointer lives in the work. The heap under
  // both goes last.
  if (w->graphic) TheEndGraphic_Free(w->graphic), w->graphic = nullptr;
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(THE_END_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS THE_END_PROC_FUNCTIONS = {TheEnd_Init, TheEnd_Main, TheEnd_Exit};

} // namespace QZ_NS
