// Two-turn moves, the moves that reach hidden creatures and the marks later
// moves read: their list functions for the move table, and the ground
// moves' two handlers Magnitude shares.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

struct BtlServerFlow;

void HandlerEarthquakeDigCheck(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work);
void HandlerEarthquakeDamage(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work);

const BattleEventHandlerRow *MoveAddFly(u32 *count);
const BattleEventHandlerRow *MoveAddBounce(u32 *count);
const BattleEventHandlerRow *MoveAddDive(u32 *count);
const BattleEventHandlerRow *MoveAddDig(u32 *count);
const BattleEventHandlerRow *MoveAddSolarBeam(u32 *count);
const BattleEventHandlerRow *MoveAddRazorWind(u32 *count);
const BattleEventHandlerRow *MoveAddSkyAttack(u32 *count);
const BattleEventHandlerRow *MoveAddSkullBash(u32 *count);
const BattleEventHandlerRow *MoveAddTwister(u32 *count);
const BattleEventHandlerRow *MoveAddEarthquake(u32 *count);
const BattleEventHandlerRow *MoveAddSurf(u32 *count);
const BattleEventHandlerRow *MoveAddSkyUppercut(u32 *count);
const BattleEventHandlerRow *MoveAddStomp(u32 *count);
const BattleEventHandlerRow *MoveAddMinimize(u32 *count);
const BattleEventHandlerRow *MoveAddDefenseCurl(u32 *count);

} // namespace QZ_NS
