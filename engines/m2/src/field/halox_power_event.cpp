// Switching the hub on or restarting it: the running communication ends
// first, so the hub never boots a second one over it.
#include "m2/halox_power_event.h"

#include "m2/event_game_clear.h"
#include "m2/field_action.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/services.h"

namespace QZ_NS {

// Runs the hub's power change as an event that moves one step per call and returns TRUE once
// finished. It shuts down running communication, clears the hub's flag, switches it on again if
// asked, then changes the subscreen and waits for this callback to set done.
void EventHaloxPowerOn_SubscreenCallback(void *work) { ((EventHaloxPowerOnWork *)work)->done = TRUE; }

static BOOL EventHaloxPowerOn_Callback(GameEvent *, int *seq, void *work) {
  EventHaloxPowerOnWork *w = (EventHaloxPowerOnWork *)work;
  GameCommSys *comm = GSYS_GetGameCommSystem(w->system);
  switch (*seq) {
  case 0:
    if (GameCommSys_BootCheck(comm)) GameCommSys_ExitReq(comm);
    *seq = 1;
    return FALSE;
  case 1:
    // The exit was only requested, so this step repeats until the communication is really down.
    if (GameCommSys_BootCheck(comm)) return FALSE;
    GSYS_SetHaloxOn(w->system, FALSE);
    *seq = 2;
    return FALSE;
  case 2:
    // With powerOn zero the flag cleared in the previous step stays off.
    if (w->powerOn) {
      GSYS_SetHaloxOn(w->system, TRUE);
      GSYS_TryBootGameComm(w->system);
      GameData_SetHaloxPowerRequest(GSYS_GetGameData(w->system), 0);
    }
    *seq = 3;
    return FALSE;
  case 3:
    FieldSubscreen_ReqChangeEx(Field_GetSubscreen(GSYS_GetField(w->system)), SUBSCREEN_MODE_HALOX,
                               EventHaloxPowerOn_SubscreenCallback, w);
    *seq = 4;
    return FALSE;
  case 4:
    // The event must outlive the subscreen change, because the callback writes into its work.
    if (!w->done) return FALSE;
    *seq = 5;
    return FALSE;
  default:
    return TRUE;
  }
}

GameEvent *EventHaloxPowerOn_Create(GameSystem *system, u32 powerOn) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventHaloxPowerOn_Callback, sizeof(EventHaloxPowerOnWork));
  EventHaloxPowerOnWork *w = (EventHaloxPowerOnWork *)GameEvent_GetData(event);
  w->done = FALSE;
  w->powerOn = powerOn;
  w->system = system;
  return event;
}

} // namespace QZ_NS
