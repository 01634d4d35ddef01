// The port's look at the running events: whether the game is saving, and
// the step of its save event.
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"

namespace QZ_NS {

enum : s32 { SAVE_EVENT_WRITING = 5, SAVE_EVENT_AFTER_A = 17, SAVE_EVENT_AFTER_B = 18 };

// A save runs while field events are paused for it, or while the save
// event stands at a writing step.
BOOL PortSave_InChain(GSYS *gsys, s32 *step) {
  *step = -1;
  for (GameEvent *e = GSYS_GetNowEvent(gsys); e; e = GameEvent_GetReturnEvent(e))
    if (e->callback == EventSave_Callback) {
      *step = e->work ? *(const s32 *)e->work : 0;
      break;
    }
  GameData *gd = GSYS_GetGameData(gsys);
  if (gd && GameData_CheckEventsPaused(gd)) return TRUE;
  return *step >= SAVE_EVENT_WRITING && *step != SAVE_EVENT_AFTER_A && *step != SAVE_EVENT_AFTER_B;
}

} // namespace QZ_NS
