// Least forms of what the game clear runs and whose units are not built
// yet, one per operation: the scenes and the save screen end at once, the
// post-hall-of-fame set-up does nothing, until their own units replace the
// entries.
#include "base/machine_mem.h"

#include "m1/demo3d_event.h"
#include "m1/event_game_clear.h"
#include "m1/game_system.h"

namespace QZ_NS {

static int SceneEnds(QJL_Proc *, int *, void *, void *) { return 1; }

// Stands in for the hall-of-fame demo: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS HALL_OF_FAME_DEMO_PROC_FUNCTIONS = {SceneEnds, SceneEnds, SceneEnds};
// Stands in for the staff roll: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS STAFF_ROLL_PROC_FUNCTIONS = {SceneEnds, SceneEnds, SceneEnds};
// Stands in for the game-clear save screen: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS GAME_CLEAR_SAVE_PROC_FUNCTIONS = {SceneEnds, SceneEnds, SceneEnds};
// Stands in for the closing screen: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS THE_END_PROC_FUNCTIONS = {SceneEnds, SceneEnds, SceneEnds};
// Stands in for Demo3D_Init (the 3D demo process): nothing to set up.
int Demo3D_Init(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for Demo3D_Main: the demo ends at once, its results left 0.
int Demo3D_Main(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for Demo3D_Exit: nothing to free.
int Demo3D_Exit(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for FieldScript_CallPlayerPostHOFSetup: nothing to set up.
void FieldScript_CallPlayerPostHOFSetup(GSYS *, HeapID) {}

}  // namespace QZ_NS
