// The field effects' registration with the battle event system. Each entry
// pairs an effect's id, from the ROM, with the program's function giving its
// handler list.
#include "m2/btl_field_effect_event.h"

#include "base/machine_mem.h"

#include "host/asset.h"

#include "m2/btl_event.h"
#include "m2/btl_field.h"

namespace QZ_NS {

namespace {
enum : u32 {
  FIELD_PRIORITY = 3,  // after the move, position and side factors
};

struct FieldEffectEventAddRow {
  u32 effect;
  FieldEffectListFunc list;
};
} // namespace

QZ_MACHDATA static FieldEffectEventAddRow sFieldEffectEventAddTable[BTL_FIELD_EFFECTS] = {
    {0, EventAddFieldWeather},    {0, EventAddFieldTrickRoom},  {0, EventAddFieldGravity},
    {0, EventAddFieldImprison},   {0, EventAddFieldWaterSport}, {0, EventAddFieldMudSport},
    {0, EventAddFieldWonderRoom}, {0, EventAddFieldMagicRoom},
};
QZ_ASSET(QZ_GAME_CODE, "btl_field_effect_event_sFieldEffectEventAddTable", sFieldEffectEventAddTable, "u32,ptr")

// The first entry holding the id; its position in the table means nothing.
BattleEventItem *FieldEffectEventAdd(u32 effect, u8 owner) {
  for (const FieldEffectEventAddRow &row : sFieldEffectEventAddTable) {
    if (row.effect != effect || !row.list) continue;
    u32 count = 0;
    const BattleEventHandlerRow *rows = row.list(&count);
    return BattleEvent_AddItem(EVENT_FACTOR_FIELD, (u16)effect, FIELD_PRIORITY, 0, owner, rows, count);
  }
  return nullptr;
}

void FieldEffectEventRemove(BattleEventItem *item) { BattleEventItem_Remove(item); }

} // namespace QZ_NS
