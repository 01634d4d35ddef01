// Engine M2's kit: which event each battle handler list's rows serve. The
// ROM gives a handler list's event ids; the kit takes them from here, and
// the tests check each one against the events the server flow raises.
//
// One block per handler table, each appending its lists: a list is the
// registered name of the program's list and, row by row, the event id with
// the EVENT_ name of the role its family gives the handler. A table whose
// rows still point at its empty list has no block entries.
#pragma once
#include <cstdint>
#include <vector>

namespace m2kit {

struct BoundEvent {
  uint32_t id;
  const char *name;
};

struct HandlerListBinding {
  const char *list;
  std::vector<BoundEvent> events;
};

inline const std::vector<HandlerListBinding> &BattleHandlerBindings() {
  static const std::vector<HandlerListBinding> all = [] {
    std::vector<HandlerListBinding> b;
    // ---- move handler lists (btl_move_event): none yet, every row is empty

    // ---- ability handler lists (btl_ability_event): none yet, every row is empty

    // ---- item handler lists (btl_item_event): none yet, every row is empty

    return b;
  }();
  return all;
}

} // namespace m2kit
