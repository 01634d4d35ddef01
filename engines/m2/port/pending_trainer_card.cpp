// Least forms of the services of the sentence input, the trainer card and the
// status screen that the built units call, one per operation. Each does
// nothing, or the least its callers rely on, until its own subsystem is built
// (its definition there then replaces the entry here).

#include "base/machine_mem.h"

#include "m2/field_events.h"
#include "m2/proc.h"
#include "m2/scrcmd_proc.h"
#include "m2/subscreen_events.h"
#include "m2/trainer_card_sys.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- game system's neighbours

// Stands in for the status screen application: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS VSTATUS_PROC_FUNCTIONS = {StandInEnds, StandInEnds, StandInEnds};

} // namespace QZ_NS
