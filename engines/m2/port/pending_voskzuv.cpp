// Least forms of the creature index's screens that the index application
// starts, one per operation: each ends in its first frame with the answer
// that lets the index's state machine go on or end.

#include "base/machine_mem.h"

#include "m2/heap.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"
#include "pending_procs.h"

namespace QZ_NS {

// Stands in for the area list: the player closes the index.
static int AreaListCloses(QJL_Proc *, int *, void *param, void *) {
  ((VoskzuvAreaListParam *)param)->result = 0;
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS VoskzuvAreaList_ProcFunctions = {AreaListCloses, StepEnds, StepEnds};

// Stand in for the detail's cry and form pages: no slots, so a page ends
// at once.
QZ_MACHDATA VoskzuvDetailProcFuncs VOSKZUV_DETAIL_VOICE_PROC_FUNCS = {};
QZ_MACHDATA VoskzuvDetailProcFuncs VOSKZUV_DETAIL_FORM_PROC_FUNCS = {};

// Stand in for the pages' parameter blocks: the heap id.
void *VoskzuvDetailVoice_InitParam(void *param, HeapID heapId) {
  *(u16 *)param = (u16)heapId;
  return param;
}
void *VoskzuvDetailForm_InitParam(void *param, HeapID heapId) {
  *(u16 *)param = (u16)heapId;
  return param;
}

} // namespace QZ_NS
