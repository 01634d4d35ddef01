// The field effects as factors of the battle event system: an effect's
// handler list registered while it is in force, and removed again.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleEventHandlerRow;
struct BattleEventItem;

// A field effect's handler list and, through the count, its length.
typedef const BattleEventHandlerRow *(*FieldEffectListFunc)(u32 *count);
const BattleEventHandlerRow *EventAddFieldWeather(u32 *count);
const BattleEventHandlerRow *EventAddFieldTrickRoom(u32 *count);
const BattleEventHandlerRow *EventAddFieldGravity(u32 *count);
const BattleEventHandlerRow *EventAddFieldImprison(u32 *count);
const BattleEventHandlerRow *EventAddFieldWaterSport(u32 *count);
const BattleEventHandlerRow *EventAddFieldMudSport(u32 *count);
const BattleEventHandlerRow *EventAddFieldWonderRoom(u32 *count);
const BattleEventHandlerRow *EventAddFieldMagicRoom(u32 *count);

// The effect's factor, depending on the creature at that position byte; null
// for an effect no entry holds or when the event system has no free factor.
BattleEventItem *FieldEffectEventAdd(u32 effect, u8 owner);
void FieldEffectEventRemove(BattleEventItem *item);

} // namespace QZ_NS
