// Item handler registration: the table from a held item to its handler
// list, the item factor a holder on the field carries, items attached for
// one use, and the trigger rules the item families share.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

struct BattleVren;
struct BtlServerFlow;

enum : u32 {
  BTL_ITEM_EVENT_ROWS = 172,
  ITEM_HANDLER_PRI = 6,        // items answer after every other kind
  ITEM_WORK_TEMPORARY = 6,     // the work value that marks an item attached for one use
  ITEM_PARAM_HELD_VALUE = 2,   // the item's held-effect value
};

// A list function: the list, its row count into *count.
typedef const BattleEventHandlerRow *(*ItemEventAddFunc)(u32 *count);

// A row of the item table: the item id (the ROM's) and its list function;
// the last row is all zero.
struct ItemEventAddRow {
  u32 item;
  ItemEventAddFunc add;
};

// Registers the creature's held item; none when it holds nothing, no row
// holds it, its list is empty or the pool is full.
BattleEventItem *ItemEvent_AddItem(BattleVren *creature);
BattleEventItem *ItemEvent_AddItemCore(BattleVren *creature, u16 item);
// Removes the creature's item factors; one attached for a single use stays.
void ItemEvent_RemoveItem(BattleVren *creature);
// Attaches an item for one use: every handler of its list is live.
BattleEventItem *ItemEvent_TempAdd(BattleVren *creature, u32 item);
void ItemEvent_TempRemove(BattleEventItem *item);
void ItemEvent_ItemRotationSleep(BattleVren *creature);
void ItemEvent_ItemRotationWake(BattleVren *creature);

// ---- what the item families share
// Asks for the held item to be used, its own use handlers running inside.
void ItemEvent_PushRun(BattleEventItem *item, BtlServerFlow *flow, u8 holderId);
s32 CommonGetItemParam(const BattleEventItem *item, u32 param);
BOOL ItemEvent_RollEffectChance(BtlServerFlow *flow, u32 percent);
// The holder's HP at or below its maximum / divisor.
BOOL CommonDamageReactCheckCore(BtlServerFlow *flow, u8 holderId, u32 divisor);
// The same for the holder's own reaction check, caused by a re-check or HP loss.
BOOL CommonDamageReactCheckContext(BattleEventItem *item, BtlServerFlow *flow, u8 holderId, u32 divisor);
void CommonDamageReactCheck(BattleEventItem *item, BtlServerFlow *flow, u8 holderId, u32 divisor, BOOL withCause);
// The plain test with the item's held-effect value as the divisor.
void CommonDamageReact(BattleEventItem *item, BtlServerFlow *flow, u8 holderId);

} // namespace QZ_NS
