// Least forms of what the game clear runs and whose units are not built
// yet, one per operation: the scenes and the save screen end at once, the
// post-hall-of-fame set-up does nothing, until their own units replace the
// entries.
#include "base/machine_mem.h"

#include "m1/event_game_clear.h"
#include "m1/game_system.h"

namespace QZ_NS {

static int SceneEnds(QJL_Proc *, int *, void *, void *) { return 1; }
static int DemoEnds(GameEvent *, int *, void *) { return GAME_EVENT_FINISHED; }

// Stands in for the hall-of-fame demo: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS HALL_OF_FAME_DEMO_PROC_FUNCTIONS = {SceneEnds, SceneEnds, SceneEnds};
// Stands in for the staff roll: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS STAFF_ROLL_PROC_FUNCTIONS = {SceneEnds, SceneEnds, SceneEnds};
// Stands in for the game-clear save screen: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS GAME_CLEAR_SAVE_PROC_FUNCTIONS = {SceneEnds, SceneEnds, SceneEnds};
// Stands in for the closing screen: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS THE_END_PROC_FUNCTIONS = {SceneEnds, SceneEnds, SceneEnds};
// Stands in for Event3DDemo_Create: the demo ends at once.
GameEvent *Event3DDemo_Create(GSYS *gsys, GameEvent *, u32, u32, u32) {
  return GameEvent_Create(gsys, nullptr, DemoEnds, 0);
}
// Stands in for FieldScript_CallPlayerPostHOFSetup: nothing to set up.
void FieldScript_CallPlayerPostHOFSetup(GSYS *, HeapID) {}

}  // namespace QZ_NS
