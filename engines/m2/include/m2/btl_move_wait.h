// Moves with conditions of use, and moves that wait for a later event: their
// list functions for the move table, and the shared handlers other moves'
// lists open with.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

struct BtlServerFlow;

// The move needs no accuracy roll, and reaches a hidden target.
void HandlerHelpingHandSkip(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work);
void HandlerHelpingHandCheckInvuln(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work);
// The move passes a substitute: no later handler of the pass can declare it
// without effect.
void HandlerBypassSubstitute(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work);
void HandlerDestinyBondStart(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work);

const BattleEventHandlerRow *MoveEventAddSnore(u32 *count);
const BattleEventHandlerRow *MoveEventAddLastResort(u32 *count);
const BattleEventHandlerRow *MoveEventAddFakeOut(u32 *count);
const BattleEventHandlerRow *MoveEventAddSuckerPunch(u32 *count);
const BattleEventHandlerRow *MoveEventAddDestinyBond(u32 *count);
const BattleEventHandlerRow *MoveEventAddGrudge(u32 *count);
const BattleEventHandlerRow *MoveEventAddHelpingHand(u32 *count);

} // namespace QZ_NS
