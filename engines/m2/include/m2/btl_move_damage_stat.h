// Variable power and damage-stat moves: their list functions for the move
// table, and the striking member Beat Up shares between its two handlers.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

struct BattleVren;
struct BtlServerFlow;

// The n-th member (from 0) of the user's party that strikes: the user
// itself, or one able to battle with no major status. None past them.
BattleVren *CommonBeatUpGetParam(BtlServerFlow *flow, u8 user, u32 n);

const BattleEventHandlerRow *EventAddTripleKick(u32 *count);
const BattleEventHandlerRow *EventAddGyroBall(u32 *count);
const BattleEventHandlerRow *EventAddLowKick(u32 *count);
const BattleEventHandlerRow *EventAddHeavySlam(u32 *count);
const BattleEventHandlerRow *EventAddElectroBall(u32 *count);
const BattleEventHandlerRow *EventAddStoredPower(u32 *count);
const BattleEventHandlerRow *EventAddBeatUp(u32 *count);
const BattleEventHandlerRow *EventAddEchoedVoice(u32 *count);
const BattleEventHandlerRow *EventAddHex(u32 *count);
const BattleEventHandlerRow *EventAddAcrobatics(u32 *count);
const BattleEventHandlerRow *EventAddPyfaetrork(u32 *count);
const BattleEventHandlerRow *EventAddRetaliate(u32 *count);
const BattleEventHandlerRow *EventAddFoulPlay(u32 *count);
const BattleEventHandlerRow *EventAddKlaskeift(u32 *count);
const BattleEventHandlerRow *EventAddChipAway(u32 *count);
const BattleEventHandlerRow *EventAddLovouskozhy(u32 *count);

} // namespace QZ_NS
