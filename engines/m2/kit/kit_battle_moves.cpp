// Engine M2's kit: the move handler table's move ids, and the battle
// handler lists' event ids, from the one binding list.
#include "kit_battle_bindings.h"
#include "m2_kit.h"

namespace m2kit {

namespace {

// The move of each of the move table's 258 rows: the moves the program
// names by number keep theirs (Struggle 165, Curse 174, Pursuit 228); the
// others are 300 + the row, past every move the kit's battles use.
Bytes MoveEventRows() {
  Bytes rows;
  for (uint32_t r = 0; r < 258; r++) {
    uint32_t move = 300 + r;
    if (r == 36) move = 174;
    if (r == 63) move = 165;
    if (r == 166) move = 228;
    Add32(rows, move);
    Add32(rows, 0);
  }
  return rows;
}

} // namespace

// Each bound list as the ROM holds it: per row its event id, then the
// handler's place, which the program's own pointer fills.
void BattleHandlerListTables(std::vector<Table> &t) {
  t.push_back({"btl_move_event_sMoveEventAddTable", "u32,ptr", MoveEventRows()});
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
