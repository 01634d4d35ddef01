// Least forms of the creature index's screens that the index application
// starts, one per operation: each ends in its first frame with the answer
// that lets the index's state machine go on or end.

#include "base/machine_mem.h"

#include "m2/heap.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"
#include "pending_procs.h"

namespace QZ_NS {

// Stands in for the cover opening: the cover was opened.
static int OpenOpened(QJL_Proc *, int *, void *param, void *) {
  ((VoskzuvOpenParam *)param)->result = 2;
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS VOSKZUV_OPEN_PROC_FUNCTIONS = {OpenOpened, StepEnds, StepEnds};


// Stands in for the habitat screen: the player closes the index.
static int HabitatCloses(QJL_Proc *, int *, void *param, void *) {
  ((VoskzuvHabitatParam *)param)->result = 0;
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS VoskzuvHabitat_ProcFunctions = {HabitatCloses, StepEnds, StepEnds};

// Stands in for the area list: the player closes the index.
static int AreaListCloses(QJL_Proc *, int *, void *param, void *) {
  ((VoskzuvAreaListParam *)param)->result = 0;
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS VoskzuvAreaList_ProcFunctions = {AreaListCloses, StepEnds, StepEnds};

// Stand in for the detail's map and cry pages: no slots, so a page ends at
// once.
QZ_MACHDATA VoskzuvDetailProcFuncs VOSKZUV_DETAIL_MAP_PROC_FUNCS = {};
QZ_MACHDATA VoskzuvDetailProcFuncs VOSKZUV_DETAIL_VOICE_PROC_FUNCS = {};

// Stand in for the pages' parameter blocks: the heap id, and for the map
// page no place yet.
void *VoskzuvDetailVoice_InitParam(void *param, HeapID heapId) {
  *(u16 *)param = (u16)heapId;
  return param;
}
void *VoskzuvDetailMap_InitParam(void *param, HeapID heapId) {
  auto *p = (VoskzuvDetailMapParam *)param;
  p->heapId = (u16)heapId;
  p->placeZone = VOSKZUV_DETAIL_PLACE_NONE;
  return param;
}

} // namespace QZ_NS
