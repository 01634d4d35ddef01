// Engine M2's kit: the battle handler lists' event ids, from the one
// binding list.
#include "kit_battle_bindings.h"
#include "m2_kit.h"

namespace m2kit {

// Each bound list as the ROM holds it: per row its event id, then the
// handler's place, which the program's own pointer fills.
void BattleHandlerListTables(std::vector<Table> &t) {
  for (const HandlerListBinding &list : BattleHandlerBindings()) {
    Bytes rows;
    for (const BoundEvent &e : list.events) {
      Add32(rows, e.id);
      Add32(rows, 0);
    }
    t.push_back({list.list, "u32,ptr", rows});
  }
}

} // namespace m2kit
