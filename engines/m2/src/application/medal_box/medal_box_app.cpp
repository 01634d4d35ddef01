// The medal box's process. It runs only while the box holds a medal to show:
// with none, init makes nothing and the first frame ends it.
#include "m2/medal_box_app.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bitmap.h"
#include "m2/blink_pal_anm.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/medal_box.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/tcb.h"
#include "m2/wm_icon.h"

namespace QZ_NS {

typedef s32 (*MedalBoxSeqFunc)(MedalBoxAppWork *w);
// ProcMain indexes this table with w->seq, so the order of the entries is what gives each sequence
// number its meaning. Moving an entry changes which handler a stored number runs.
QZ_MACHDATA static MedalBoxSeqFunc sMedalBoxSeqFuncs[MEDALBOX_SEQUENCES] = {
    MedalBoxApp_SeqStart, MedalBoxApp_SeqMain,     MedalBoxApp_SeqScroll,     MedalBoxApp_SeqSlider,
    MedalBoxApp_SeqMenu,  MedalBoxApp_SeqSort,     MedalBoxApp_SeqChangeView, MedalBoxApp_SeqReturn,
    MedalBoxApp_SeqExit,  MedalBoxApp_SeqFavorite, MedalBoxApp_SeqManual,
};

// The count is taken with argument 1, the same call that sizes the list in MedalBoxDataSys_Init,
// so TRUE means the list will have room for at least one entry.
BOOL MedalBoxApp_HasMedals(GameData *gameData) {
  if (!gameData) return FALSE;
  const MedalBox *box = SaveControl_GetMedalBox(GameData_GetSaveControl(gameData));
  return box && MedalBox_GetObtainedCount(box, 1) != 0;
}

static GameData *ParamData(void *param) { return param ? ((MedalBoxParam *)param)->gameData : nullptr; }

int MedalBoxApp_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  // The overlay loads before the medal check because ProcExit unloads it on both paths, with or
  // without a work.
  QJL_OvlLoad(MEDALBOX_OVERLAY);
  if (!MedalBoxApp_HasMedals(ParamData(param))) return 1;
  QJL_HeapCreateChild(1, MEDALBOX_HEAP, MEDALBOX_HEAP_SIZE);
  MedalBoxAppWork *w = (MedalBoxAppWork *)QJL_ProcInitSubsystem(proc, sizeof(MedalBoxAppWork), MEDALBOX_HEAP);
  // The zeroing matters: seq starts at 0, and the Free functions use null pointers to tell what
  // was never made.
  std::memset(w, 0, sizeof *w);
  w->param = (MedalBoxParam *)param;
  w->heapId = MEDALBOX_HEAP;

  // The order is needed. Graphics picks palettes from the medal box that InitData finds, actors
  // need the resources graphics loads, windows need its layers, and the first column is drawn into
  // those actors and windows.
  MedalBoxApp_InitData(w);
  MedalBoxApp_InitGraphics(w);
  MedalBoxApp_InitPrint(w);
  MedalBoxApp_InitActors(w);
  MedalBoxApp_InitWindows(w);
  MedalBoxApp_InitColumn(w);

  w->blinkPal = BlinkPalAnm_Create(MEDALBOX_BLINK_FIRST, MEDALBOX_BLINK_COLOURS, -2, w->heapId);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(MEDALBOX_GFX_ARC, w->heapId)) {
    BlinkPalAnm_SetPalBufferArcTool(w->blinkPal, arc, MEDALBOX_BLINK_PALETTE, 0, 16);
    QJL_ArcToolFree(arc);
  }
  WmIcon_SetScreen(TRUE, w->heapId);
  MedalBoxApp_DrawInfo(w, nullptr, 0);
  return 1;
}

int MedalBoxApp_ProcMain(QJL_Proc *, int *, void *param, void *work) {
  MedalBoxAppWork *w = (MedalBoxAppWork *)work;
  if (!w || !MedalBoxApp_HasMedals(ParamData(param))) return 1;
  // A sequence number outside the table ends the process instead of calling through a bad index.
  const s32 end = w->seq >= 0 && w->seq < (s32)MEDALBOX_SEQUENCES ? sMedalBoxSeqFuncs[w->seq](w) : 1;
  // Drawing runs after the handler, so text it queued can be printed this frame, and the windows
  // are flushed once the queue has had its turn.
  MedalBoxApp_UpdateBGScroll(w);
  MedalBoxApp_UpdatePrint(w);
  if (w->queue) PrintQueue_Main(w->queue);
  MedalBoxApp_FlushPrintWindows(w);
  ClActSys_Draw();
  return end;
}

int MedalBoxApp_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  MedalBoxAppWork *w = (MedalBoxAppWork *)work;
  // The work is there only when init found medals; it is freed even if the
  // box has emptied since.
  if (w) {
    // The favourite is kept in the work while the box is open, so it has to reach the save before
    // the work is released.
    MedalBoxDataSys_SaveFavorite(&w->data, w->param->gameData);
    if (w->blinkPal) BlinkPalAnm_Free(w->blinkPal);
    // The task goes first because it updates the layers and cell actors that the calls below take
    // down.
    if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
    MedalBoxApp_FreeWindows(w);
    MedalBoxApp_FreeObj(w);
    MedalBoxApp_FreeBG(w);
    MedalBoxApp_FreeGraphics(w);
    MedalBoxApp_FreePrint(w);
    MedalBoxApp_FreeData(w);
    // The work was made from MEDALBOX_HEAP, so it is released before that heap is deleted.
    QJL_ProcReleaseSubsystem(proc);
    QJL_HeapDelete(MEDALBOX_HEAP);
  }
  QJL_OvlUnload(MEDALBOX_OVERLAY);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS MEDALBOX_PROC_FUNCTIONS = {MedalBoxApp_ProcInit, MedalBoxApp_ProcMain, MedalBoxApp_ProcExit};

} // namespace QZ_NS
