// Least forms of the services of the battle server that the built units call,
// one per operation. Each does nothing, or the least its callers rely on, until
// its own subsystem is built (its definition there then replaces the entry
// here).

#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "base/machine_mem.h"

#include "m2/main.h"
#include "m2/key.h"
#include "m2/g3d_sys.h"
#include "m2/season_banner.h"
#include "m2/field_events.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/field_async_proc.h"
#include "m2/services.h"
#include "m2/battle_proc.h"
#include "m2/quirrow.h"
#include "m2/resort_sys.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd_proc.h"
#include "m2/event_battle.h"
#include "m2/fieldmap.h"
#include "m2/field_actor.h"
#include "m2/field_actor_movecode.h"
#include "m2/field_billboard_actor.h"
#include "m2/halox_power_event.h"
#include "m2/field_rail.h"
#include "m2/field_scene_area.h"
#include "m2/field_transition.h"
#include "m2/fldeff_leaves.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the linked battle's neighbours

QZ_MACHDATA PROC_FUNCTIONS BATTLE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

// ---------------------------------------------------------------- what battle calls and trainer sight ask of the encounter system

// Stand in for the battle and the battle-return applications: both end at
// once, leaving the result the set-up holds.
int BtlMain_ProcInit(QJL_Proc *, int *, void *, void *) { return 1; }
int BtlMain_ProcMain(QJL_Proc *, int *, void *, void *) { return 1; }
int BtlMain_ProcExit(QJL_Proc *, int *, void *, void *) { return 1; }
int EventBattleReturn_Init(QJL_Proc *, int *, void *, void *) { return 1; }
int EventBattleReturn_Main(QJL_Proc *, int *, void *, void *) { return 1; }
int EventBattleReturn_Exit(QJL_Proc *, int *, void *, void *) { return 1; }

} // namespace QZ_NS
