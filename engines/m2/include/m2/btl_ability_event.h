// Ability handler registration: the table from an ability to its handler
// set, and the ability factor a creature on the field carries.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

struct BattleVren;
struct BtlServerFlow;

enum : u32 {
  BTL_ABILITY_EVENT_ROWS = 158,
  ABILITY_HANDLER_PRI_DEFAULT = 5,  // a set's word without a priority of its own
};

// A handler-set function: the list, and into *word its row count (bits
// 0-15) with the set's priority above (none: the default).
typedef const BattleEventHandlerRow *(*AbilityEventAddFunc)(u32 *word);

// A row of the ability table: the ability id (the ROM's) and its set.
struct AbilityEventAddRow {
  u32 ability;
  AbilityEventAddFunc add;
};

// Registers the creature's held ability (even while suppressed); none when
// no row holds it, its set is empty or the pool is full.
BattleEventItem *AbilityEvent_AddItem(BattleVren *creature);
// The order among one priority: speed without stages.
u32 calcAbilHandlerSubPriority(const BattleVren *creature);
// A set's word: count | priority << 16. The split leaves the count in *word
// and answers the priority, the default for a word of 16 bits.
u32 devideNumHandersAndPri(u32 *word);
u32 numHandlersWithHandlerPri(u32 priority, u32 count);
void AbilityEvent_RemoveItem(BattleVren *creature);
void AbilityEvent_ItemRotationSleep(BattleVren *creature);
// True when a factor woke or one was registered anew.
BOOL AbilityEvent_ItemRotationWake(BattleVren *creature);
// After two creatures exchanged abilities: each gets a fresh factor; B's is
// answered.
BattleEventItem *AbilityEvent_Swap(BattleVren *a, BattleVren *b);
BOOL AbilityEvent_RollEffectChance(BtlServerFlow *flow, u32 percent);

} // namespace QZ_NS
