// Least forms of the services of the storage box applications that the built
// units call, one per operation. Each does nothing, or the least its callers
// rely on, until its own subsystem is built (its definition there then replaces
// the entry here).

#include "base/machine_mem.h"

#include "m2/proc.h"
#include "m2/scrcmd_proc.h"
#include "m2/event_wifi.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the online events' neighbours

QZ_MACHDATA PROC_FUNCTIONS BOX2_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

// ---------------------------------------------------------------- applications and events the script commands start

QZ_MACHDATA PROC_FUNCTIONS MoveTutorProcFunctions = {AppEnds, AppEnds, AppEnds};

QZ_MACHDATA PROC_FUNCTIONS HALL_OF_FAME_PC_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};

} // namespace QZ_NS
