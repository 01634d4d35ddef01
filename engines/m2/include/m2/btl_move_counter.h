// Counter-attacks, stored damage and self-sacrifice moves: their list
// functions for the move table, and the rules their handlers share.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

struct BattleVrenDamageRecord;
struct BtlServerFlow;

// The user's most recent hit of this turn from the other side, of the
// category (0 any); FALSE when there is none.
BOOL CommonCounterCheckDamageRecieved(BtlServerFlow *flow, u8 user, u32 category, BattleVrenDamageRecord *out);
// Whom Bide strikes: the attacker of the most recent turn with a hit, or a
// live opponent drawn when it has left; 31 when there is none.
u8 GetBideTargetID(BtlServerFlow *flow, u8 user);

const BattleEventHandlerRow *EventAddCounter(u32 *count);
const BattleEventHandlerRow *EventAddMirrorCoat(u32 *count);
const BattleEventHandlerRow *EventAddMetalBurst(u32 *count);
const BattleEventHandlerRow *EventAddRevenge(u32 *count);
const BattleEventHandlerRow *EventAddBide(u32 *count);
const BattleEventHandlerRow *EventAddFinalGambit(u32 *count);
const BattleEventHandlerRow *EventAddExplosion(u32 *count);
const BattleEventHandlerRow *EventAddPainSplit(u32 *count);
const BattleEventHandlerRow *EventAddJumpKick(u32 *count);
const BattleEventHandlerRow *EventAddFlameBurst(u32 *count);

} // namespace QZ_NS
