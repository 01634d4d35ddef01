// Engine M2's kit: the move handler table's move ids, the battle handler
// lists' event ids, from the one binding list, and the moves the shared
// move rules are tried on.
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

// Reflectable moves (move flag 4, and no other): 296 acts on a side (effect
// class 11), 297 on a creature.
void BattleKitHandlerMoves(std::vector<Bytes> &moves) {
  for (uint32_t m : {296u, 297u}) {
    Bytes &r = moves[m];
    r[1] = m == 296 ? 11 : 0;
    r[3] = 0;
    for (int i = 0; i < 4; i++) r[32 + i] = (uint8_t)((1u << 4) >> (8 * i));
  }
}

} // namespace m2kit
