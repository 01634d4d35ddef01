// A bag item used on a party creature during a battle.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleSystem;

// Applies `item` to the creature in `partySlot` of `battler`'s party, and to
// the battler record that shows it; `moveSlot` is the move of a one-move PP
// item. TRUE when the item did anything. It prints nothing: the caller
// shows its own messages from the result.
BOOL BattleSystem_UseBagItem(BattleSystem *sys, u32 battler, u32 partySlot, u32 moveSlot, u32 item);

}  // namespace QZ_NS
