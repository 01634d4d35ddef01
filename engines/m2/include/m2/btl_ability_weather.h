// Weather abilities: those that start a weather when their owner arrives,
// those that negate all weather while their owner is on the field, and those
// that heal, hurt or cure their owner by the weather.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

struct BtlServerFlow;

const BattleEventHandlerRow *HandlerDrizzle(u32 *word);
const BattleEventHandlerRow *HandlerDrought(u32 *word);
const BattleEventHandlerRow *HandlerSandStream(u32 *word);
const BattleEventHandlerRow *HandlerSnowWarning(u32 *word);
const BattleEventHandlerRow *HandlerAirLock(u32 *word);
const BattleEventHandlerRow *HandlerIceBody(u32 *word);
const BattleEventHandlerRow *HandlerRainDish(u32 *word);
const BattleEventHandlerRow *HandlerSolarPower(u32 *word);
const BattleEventHandlerRow *HandlerOvercoat(u32 *word);
const BattleEventHandlerRow *HandlerHydration(u32 *word);

// The owner, arriving, makes the weather permanent.
void CommonWeatherChangeAbility(BtlServerFlow *flow, u8 owner, u32 weather);
// In the weather, the owner heals a sixteenth instead of taking its damage.
void CommonWeatherRecoveryAbility(BtlServerFlow *flow, u8 owner, u32 weather);

} // namespace QZ_NS
