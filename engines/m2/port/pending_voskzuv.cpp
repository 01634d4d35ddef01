// Least forms of the creature index detail's cry and form pages, one per
// operation: each ends at once.

#include "base/machine_mem.h"

#include "m2/heap.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"

namespace QZ_NS {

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
