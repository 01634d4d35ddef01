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

// ---------------------------------------------------------------- field application calls' neighbours

QZ_MACHDATA PROC_FUNCTIONS QMS_SELECT_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};
QZ_MACHDATA PROC_FUNCTIONS MedalInfo_ProcFunctions = {AppEnds, AppEnds, AppEnds};

// ---------------------------------------------------------------- what battle calls and trainer sight ask of the encounter system

QZ_MACHDATA PROC_FUNCTIONS MedalInfoBeacon_ProcFunctions = {StepEnds, StepEnds, StepEnds};

} // namespace QZ_NS
