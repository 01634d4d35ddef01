// The process and event steps that several least bodies hand their callers:
// each ends at once.
#pragma once

#include "m2/proc.h"
#include "m2/game_system.h"

namespace QZ_NS {

[[maybe_unused]] static int StandInEnds(QJL_Proc *, int *, void *, void *) { return 1; }

[[maybe_unused]] static int StepEnds(QJL_Proc *, int *, void *, void *) { return 1; }

[[maybe_unused]] static int AppEnds(QJL_Proc *, int *, void *, void *) { return 1; }

// Stands in for the zones' gym machinery: nothing moves, no event is given
// but the stage gym's progress event, which ends at once.
[[maybe_unused]] static BOOL GimmickEventEnds(GameEvent *, int *, void *) { return TRUE; }

// Stands in for the events the creature commands start (naming, the
// in-game trade): each ends at once
// and answers nothing.
[[maybe_unused]] static GameEvent *CreatureEventEnds(GameSystem *system) {
  return GameEvent_Create(system, nullptr, [](GameEvent *, int *, void *) -> BOOL { return TRUE; }, 0);
}

} // namespace QZ_NS
