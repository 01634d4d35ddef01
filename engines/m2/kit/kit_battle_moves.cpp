// Engine M2's kit: the move, ability and item handler tables' ids, the
// battle handler lists' event ids, from the one binding list, and the moves
// the shared move rules are tried on.
#include "kit_battle_bindings.h"
#include "m2_kit.h"

namespace m2kit {

namespace {

// The move of each of the move table's 258 rows: the moves the program
// names by number keep theirs (Struggle 165, Curse 174, Pursuit 228, Last
// Resort 387, which moves row 87 to 560); the others are 300 + the row,
// past every move the kit's battles use. The pledge, fusion and first
// Freeze Shock rows are set again by kit_battle_move_combos.cpp.
Bytes MoveEventRows() {
  Bytes rows;
  for (uint32_t r = 0; r < 258; r++) {
    uint32_t move = 300 + r;
    if (r == 36) move = 174;
    if (r == 63) move = 165;
    if (r == 166) move = 228;
    if (r == 13) move = 387;
    if (r == 87) move = 560;
    Add32(rows, move);
    Add32(rows, 0);
  }
  return rows;
}

// The ability of each of the ability table's 158 rows: the abilities the
// program names by number keep theirs (Trace 25, Natural Cure 30, Pickup
// 53, Plus 57, Minus 58, Guts 62, Klutz 103, Unnerve 127, Mummy 152,
// Aftermath 106, Shadow Tag 23 and the two later Mold Breaker rows 163 and
// 164), Intimidate is 200 so a creature's one-byte ability can carry it;
// the others are 300 + the row.
Bytes AbilityEventRows() {
  Bytes rows;
  for (uint32_t r = 0; r < 158; r++) {
    uint32_t ability = 300 + r;
    if (r == 0) ability = 200;
    if (r == 64) ability = 25;
    if (r == 67) ability = 30;
    if (r == 111) ability = 53;
    if (r == 106) ability = 103;
    if (r == 125) ability = 127;
    if (r == 145) ability = 152;
    if (r == 92) ability = 106;
    if (r == 114) ability = 23;
    if (r == 156) ability = 163;
    if (r == 157) ability = 164;
    if (r == 15) ability = 62;
    if (r == 59) ability = 57;
    if (r == 60) ability = 58;
    Add32(rows, ability);
    Add32(rows, 0);
  }
  return rows;
}

// The item of each of the item table's 172 rows: the Zevetha Orb 112, the
// plates those of the plate list (298-313), the others 400 + the row; the
// last row is all zero.
Bytes ItemEventRows() {
  Bytes rows;
  for (uint32_t r = 0; r < 172; r++) {
    uint32_t item = r == 171 ? 0 : 400 + r;
    if (r == 143) item = 112;
    if (r >= 123 && r <= 138) item = 298 + (r - 123);
    Add32(rows, item);
    Add32(rows, 0);
  }
  return rows;
}

} // namespace

// The three handler tables, then each bound list as the ROM holds it: per
// row its id, then the function's or handler's place, which the program's
// own pointer fills.
void BattleHandlerListTables(std::vector<Table> &t) {
  t.push_back({"btl_move_event_sMoveEventAddTable", "u32,ptr", MoveEventRows()});
  t.push_back({"btl_ability_event_sAbilityEventAddTable", "u32,ptr", AbilityEventRows()});
  t.push_back({"btl_item_event_sItemEventAddTable", "u32,ptr", ItemEventRows()});
  for (const BoundHandlerList &list : BattleHandlerBindings()) {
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
