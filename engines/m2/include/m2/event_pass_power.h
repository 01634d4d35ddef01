// The pass power field events: activation, depletion, the activation flash
// and the list of running pass powers.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct GameEvent;
struct GameSystem;
struct QJL_WordSet;

enum : u32 {
  PASS_POWER_EVENT_OVERLAY = 156,
  PASS_POWER_SCRIPT_ACTIVATE = 10435,
  PASS_POWER_SCRIPT_DEPLETED = 10436,
};

GameEvent *EventPassPowerActivate_Create(GameSystem *system, void *request);
GameEvent *EventPassPowerDepleted_Create(GameSystem *system, void *unused);
GameEvent *EventPassPowerFlash_Create(GameSystem *system);
GameEvent *EventPassPowerList_Create(GameSystem *system, void *field);
void PassPower_ApplyInstant(GameSystem *system, QJL_WordSet *words, u32 effect);

} // namespace QZ_NS
