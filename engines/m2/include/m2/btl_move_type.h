// Type-changing and surroundings-dependent moves: their list functions for
// the move table, and the terrain rule Secret Power shares.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

struct BtlServerFlow;

enum : u32 { SECRET_POWER_CONDITION = 0, SECRET_POWER_STAT_DROP = 1, SECRET_POWER_FLINCH = 2 };

// The effect index for the battle's terrain; the added effect's kind and its
// condition or stat id into the pointers given.
u32 CommonSecretPowerGetParams(BtlServerFlow *flow, u32 *kind, u32 *value);

const BattleEventHandlerRow *EventAddConversion(u32 *count);
const BattleEventHandlerRow *EventAddConversion2(u32 *count);
const BattleEventHandlerRow *EventAddCamouflage(u32 *count);
const BattleEventHandlerRow *EventAddSecretPower(u32 *count);
const BattleEventHandlerRow *EventAddWeatherBall(u32 *count);
const BattleEventHandlerRow *EventAddHiddenPower(u32 *count);

} // namespace QZ_NS
