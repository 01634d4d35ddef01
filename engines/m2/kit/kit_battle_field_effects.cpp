// Engine M2's kit: the field effects' registration table. Each entry is
// {effect id, list function}; the ids are the field's effect numbers in
// table order, and the functions are the program's own.
#include "m2_kit.h"

namespace m2kit {

void BattleFieldEffectTables(std::vector<Table> &t) {
  Bytes b;
  for (uint32_t effect = 0; effect < 8; effect++) {
    Add32(b, effect);
    Add32(b, 0);
  }
  t.push_back({"btl_field_effect_event_sFieldEffectEventAddTable", "u32,ptr", b});
}

}  // namespace m2kit
