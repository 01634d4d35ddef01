// Ability handler registration: the table from an ability to its handler
// set, and the ability factor a creature on the field carries.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

struct BattleVren;
struct BtlHandlerString;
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

// What the ability families push around their effects: the set message id
// naming its owner, that message as an effect (shown in the owner's ability
// window when popup is set), the window's open or close command, and a
// message inside an opened and closed window.
void AbilityWindow_SetMessage(BtlHandlerString *string, u32 id, u8 owner);
void AbilityWindow_PushMessage(BtlServerFlow *flow, u8 owner, u32 id, bool popup);
void AbilityWindow_Push(BtlServerFlow *flow, u8 owner, u32 type);
void AbilityWindow_PopupMessage(BtlServerFlow *flow, u8 owner, u32 id);

} // namespace QZ_NS
