// Least forms of what the party list's main sequence and plates call from
// the parts not built yet: what a pick or a menu item does, item use and
// move learning; each entry goes when its own unit lands.
#include "m2/vosk_list.h"

namespace QZ_NS {

// Stands in for a pick: the list leaves with the creature's position.
void VoskList_SelectVoskel(VoskListWork *w) { w->seq = 19; }
// Stand in for the second picks: back to the selection.
void VoskList_FinishSwapTarget(VoskListWork *w) { w->seq = 2, w->subSeq = 0; }
void VoskList_FinishShareSelect(VoskListWork *w) { w->seq = 2, w->subSeq = 0; }
void VoskList_FinishItemMoveSelect(VoskListWork *w) { w->seq = 2, w->subSeq = 0; }
void VoskList_FinishFusionSelect(VoskListWork *w) { w->seq = 2, w->subSeq = 0; }
void VoskList_UpdateSwap(VoskListWork *w) { w->seq = 2, w->subSeq = 0; }
// Stands in for a menu item: back to the selection.
void VoskList_DoMenuItem(VoskListWork *w) { w->seq = 2, w->subSeq = 0; }
// Stands in for the entry check: the entry is taken as it is.
void VoskList_ConfirmEntries(VoskListWork *w) {
  w->entriesConfirmed = 1;
  w->param->position = VOSK_LIST_POS_CONFIRM;
  w->seq = 19;
}
// Stand in for the item and mail openings: the selection's prompt.
void VoskList_InitItemMode(VoskListWork *w) { VoskList_ShowModeMessage(w), w->nextSeq = 2; }
void VoskList_InitLearnMode(VoskListWork *w) { VoskList_RefreshCursor(w), w->nextSeq = 2; }
void VoskList_InitGiveMode(VoskListWork *w) { VoskList_RefreshCursor(w), w->nextSeq = 2; }
// Stands in for the level-up sequence: it ends at once.
void VoskList_UpdateLevelUp(VoskListWork *w) { w->seq = 19; }
void VoskList_MessageDoneItem(VoskListWork *w) { w->seq = 19; }
// Stand in for the move and evolution checks: no field moves, no moves
// learnt, nothing to evolve into.
u32 VoskList_GetHMResult(u32) { return 0; }
u32 VoskList_CheckLearnMove(VoskListWork *, PartyVsk *, u32) { return 2; }
u32 VoskList_CanEvolveWithItem(VoskListWork *, PartyVsk *, u32) { return 0; }
// Stand in for the entry place of a picked creature: unchanged.
void VoskListPlate_CheckEntry(VoskListWork *, VoskListPlate *) {}

} // namespace QZ_NS
