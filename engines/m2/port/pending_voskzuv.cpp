// Least forms of the creature index's screens that the index application
// starts, one per operation: each ends in its first frame with the answer
// that lets the index's state machine go on or end.

#include "base/machine_mem.h"

#include "m2/heap.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"
#include "pending_procs.h"

namespace QZ_NS {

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


} // namespace QZ_NS
