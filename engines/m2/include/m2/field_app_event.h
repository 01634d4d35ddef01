// What the events that run an application in place of the field share: the
// plain transitions out of and into the field, and a new event with its
// work.
#pragma once
#include "base/qz_types.h"
#include "m2/field_events.h"
#include "m2/game_system.h"

namespace QZ_NS {

static inline BOOL FieldApp_ProcIdle(GameSystem *system) { return GSYS_GetProcMgrState(system) == 0; }
static inline GameEvent *FieldApp_OutTransition(GameSystem *system) {
  return CallFieldMapEntranceOutTransitionDefault(system, GSYS_GetField(system), 0, 0);
}
static inline GameEvent *FieldApp_InTransition(GameSystem *system) {
  return CallFieldMapEntranceInTransition(system, GSYS_GetField(system), 0, 0, 1, 0, 0);
}
// The work comes zero-filled with its game system set.
template <class W>
static inline GameEvent *FieldApp_NewEvent(GameSystem *system, GameEventFunc callback, W **work) {
  GameEvent *event = GameEvent_Create(system, nullptr, callback, sizeof(W));
  *work = (W *)GameEvent_GetData(event);
  (*work)->system = system;
  return event;
}

} // namespace QZ_NS
