// What conditions do at the turn's end and when they end, their add, cure
// and damage messages, and the checks that some events' raisers apply
// around their handlers. The turn-end entry, the add and damage messages and
// the trapping and ingrain checks are declared with the flow; the baton-pass
// test with the battle creature.
#pragma once
#include "m2/btl_svflow.h"

namespace QZ_NS {

// The condition's cure message about the creature (naming the item when one
// is given and the table has a message for it); FALSE when the condition has
// no cure message.
BOOL Condition_SetCureMessage(u32 condition, u32 value, const BattleVren *creature, u16 item,
                              BtlHandlerString *record);
// Before the type-effectiveness event: identified and grounded defenders.
void Condition_CheckTypeImmunity(BtlServerFlow *flow, BattleVren *defender);
// After the floating event: rooted creatures land, lifted ones float.
void Condition_CheckFloating(BtlServerFlow *flow, BattleVren *creature);

} // namespace QZ_NS
