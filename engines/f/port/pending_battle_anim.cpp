#include "f/battle_anim_funcs.h"
#include "f/battle_anim_system.h"

namespace QZ_NS {

// Stand-ins for the battler slide commands: each moves past its argument,
// so a script that names them goes on.
namespace {

void LeastCommand(BattleAnimSystem *system, u32 args) {
  if (BattleAnimScript_Has(system, 1 + args)) BattleAnimScript_Skip(system, args);
}

}  // namespace

void BattleAnimScriptCmd_StartBattlerSlideIn(BattleAnimSystem *system) { LeastCommand(system, 1); }
void BattleAnimScriptCmd_StartBattlerSlideOut(BattleAnimSystem *system) { LeastCommand(system, 1); }


}  // namespace QZ_NS
