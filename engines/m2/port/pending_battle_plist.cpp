// Least forms of the battle party list's windows, buttons, actors and cursor,
// one per operation, until their own units are built (their definitions then
// replace the entries here). Nothing is drawn; the print queue still runs, so
// page changes that wait for it go on.

#include "base/machine_mem.h"

#include "m2/b_plist.h"
#include "m2/print_queue.h"

namespace QZ_NS {

// Stand in for the list's windows: none are made.
void BPlistBmp_Init(BPlistWork *) {}
// Stand in for a page's windows: none are made.
void BPlistBmp_CreatePageWindows(BPlistWork *, u32) {}
// Stand in for freeing a page's windows: there are none.
void BPlistBmp_FreePageWindows(BPlistWork *) {}
// Stand in for freeing the windows: there are none.
void BPlistBmp_Exit(BPlistWork *) {}
// Stand in for a page's text: nothing is queued.
void BPlistBmp_DrawPage(BPlistWork *, u32) {}
// Stand in for a page's window screens: nothing is written.
void BPlistBmp_TransferPage(BPlistWork *, u32) {}
// Stand in for the info frame: only the pending flag is cleared.
void BPlistBmp_DrawInfoFrame(BPlistWork *wk) { wk->infoFramePending = 0; }
// Stand in for the window upload: runs the print queue so that it empties.
void BPlistBmp_FlushWindows(BPlistWork *wk) {
  if (wk->queue) PrintQueue_Main(wk->queue);
}
// Stand in for the message window: no printer starts.
void BPlistBmp_OpenMessage(BPlistWork *) {}
// Stand in for the hidden-machine message: no printer starts.
void BPlistBmp_PrintMessage(BPlistWork *) {}
// Stand in for the Embargo message: nothing is prepared.
void BPlistBmp_SetEmbargoMessage(BPlistWork *) {}
// Stand in for info message 9: only the frame is marked.
void BPlistBmp_PrintInfo9(BPlistWork *wk) { wk->infoFramePending = 1; }
// Stand in for info message 10: only the frame is marked.
void BPlistBmp_PrintInfo10(BPlistWork *wk) { wk->infoFramePending = 1; }

// Stand in for cutting the button screen: nothing is stored.
void BPlistAnm_CutButtonScrn(BPlistWork *, const u16 *) {}
// Stand in for cutting the page button screen: nothing is stored.
void BPlistAnm_CutPageScrn(BPlistWork *, const u16 *) {}
// Stand in for a page's buttons: nothing is drawn.
void BPlistAnm_PutPageButtons(BPlistWork *, u32) {}
// Stand in for the Back button: nothing is drawn.
void BPlistAnm_PutReturnButton(BPlistWork *) {}
// Stand in for restoring palette 12: nothing is written.
void BPlistAnm_RestorePalette(BPlistWork *) {}
// Stand in for the press animation: it ends at once.
void BPlistAnm_StartButtonAnm(BPlistWork *wk, u32 button) {
  wk->buttonAnm.button = (u8)button;
  wk->buttonAnm.running = 0;
}
// Stand in for the press animation's step: nothing runs.
void BPlistAnm_MainButtonAnm(BPlistWork *) {}
// Stand in for the actors: none are made.
void BPlistObj_Init(BPlistWork *) {}
// Stand in for a page's actors: none are shown.
void BPlistObj_SetPage(BPlistWork *, u32) {}
// Stand in for the move type icons: none are shown.
void BPlistObj_ShowMoveTypes(BPlistWork *) {}
// Stand in for the creature icon animations: none run.
void BPlistObj_UpdateVoskIconAnims(BPlistWork *) {}
// Stand in for freeing the actors: there are none.
void BPlistObj_Exit(BPlistWork *) {}
// Stand in for a page's cursor mover: none is made, so no input arrives.
void BPlistCursor_Create(BPlistWork *, u32, u32) {}
// Stand in for a page change's cursor mover: none is made.
void BPlistCursor_ChangePage(BPlistWork *, u32, u32) {}
// Stand in for deleting the cursor mover: there is none.
void BPlistCursor_Delete(BPlistWork *) {}
// Stand in for the plate swap: the display order is exchanged at once.
BOOL BPlistMain_SwapPlatesAnm(BPlistWork *wk) {
  const u8 a = wk->swapPos[0] % BPLIST_SLOTS, b = wk->swapPos[1] % BPLIST_SLOTS;
  const u8 t = wk->order[a];
  wk->order[a] = wk->order[b];
  wk->order[b] = t;
  wk->swapStep = 0;
  return FALSE;
}

} // namespace QZ_NS
