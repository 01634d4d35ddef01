// The field effects' handler items, registered for the field status.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleEventItem;

BattleEventItem *FieldEffectEventAdd(u32 effect, u8 dependId, u32 condition, u32 flag);
void FieldEffectEventRemove(BattleEventItem *item);

} // namespace QZ_NS
