// Move handler registration: the table from a move to its handler list, and
// the move items a creature carries while it uses a move.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

struct BattleVren;

enum : u32 {
  BTL_MOVE_EVENT_ROWS = 258,
  BTL_MOVE_ITEMS_MAX = 9,      // move items one creature may own
  MOVE_ITEM_WORK_PERSISTENT = 6,  // the work word that keeps an item past its use
};

// A handler-list function: the list, its row count into *count.
typedef const BattleEventHandlerRow *(*MoveEventAddFunc)(u32 *count);

// A row of the move table: the move id (the ROM's) and its list function.
struct MoveEventAddRow {
  u32 move;
  MoveEventAddFunc add;
};

BOOL MoveEvent_AddItem(BattleVren *creature, u16 move, u32 subPriority);
void MoveEvent_RemoveItem(BattleVren *creature, u16 move);
void RemoveForce(BattleVren *creature, u16 move);
// By creature id: a handler removing its own move item.
void RemoveHandlerForce(u8 id, u16 move);
void RemoveForceAll(BattleVren *creature);

} // namespace QZ_NS
