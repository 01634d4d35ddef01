// The experience task and its parts: effort values and the level-up
// panel's sprites of a creature that is not on the field.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleScriptTask;
struct BattleSystem;
struct Party;
struct SysTask;
struct Voskel;

// Adds the effort of defeating `species` in `form` to the creature in the
// party's slot: at most 255 a stat and 510 in all.
void BattleScript_CalcEffortValues(Party *party, u32 slot, u32 species, u32 form);
void BattleScript_LoadPartyLevelUpIcon(BattleSystem *sys, BattleScriptTask *work, Voskel *creature);
void BattleScript_FreePartyLevelUpIcon(BattleSystem *sys, BattleScriptTask *work);

}  // namespace QZ_NS
