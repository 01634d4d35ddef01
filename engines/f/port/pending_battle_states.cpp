// Stand-ins for what the turn controller's states ask of parts not built
// yet.
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_shared_rules.h"
#include "f/battle_system.h"
#include "f/services.h"

namespace QZ_NS {

// Stand in for the gauge's refresh: nothing is sent.
void BattleController_EmitRefreshHPGauge(BattleSystem *, BattleContext *, u32) {}

}  // namespace QZ_NS
