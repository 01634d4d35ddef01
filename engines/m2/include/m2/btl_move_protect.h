// Protection and breaking it: the list functions for the move table, and the
// chain handlers the side-wide guards open their own lists with.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

struct BtlServerFlow;

enum : u32 { PROTECT_CHAIN_MOVES = 5, PROTECT_FAIL_CHANCES = 10 };

// The chain: started afresh unless the previous move continued it, checked
// before the use, reset with the use's item when the use fails.
void HandlerProtectStart(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work);
void HandlerProtectCheckFail(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work);
void HandlerProtectResetCounter(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work);
// One more protection in the chain; with `afterSuccess` only when the
// command before it succeeded.
void IncrementProtectCounter(BtlServerFlow *flow, u8 id, BOOL afterSuccess);
// Breaking protection, for the moves whose lists hold them.
void HandlerFeintBreakProtect(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work);
void HandlerFeintResetProtectCounter(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work);
void HandlerShadowForceEnd(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work);

const BattleEventHandlerRow *MoveEventAddProtect(u32 *count);
const BattleEventHandlerRow *MoveEventAddEndure(u32 *count);
const BattleEventHandlerRow *MoveEventAddFeint(u32 *count);

} // namespace QZ_NS
