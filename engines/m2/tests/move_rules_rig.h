// Move-rule cases on a single battle of two kit creatures: a move table
// row's handlers attached to the user as for one use, events raised through
// the real flow, and the effect commands the handlers popped.
#pragma once
#include <initializer_list>
#include <utility>
#include <vector>

#include "ability_battle_rig.h"
#include "btl_effect_log.h"
#include "flow_rig.h"
#include "host/asset.h"

#include "m2/btl_event.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_move_event.h"
#include "m2/btl_vren.h"

namespace moverules {

using namespace QZ_NS;

enum : u32 { LEAD = 0, FOE = 12 };

// The kit's move for a row of the move table.
inline u16 RowMove(u32 row) {
  u32 size = 0;
  auto *table = (const MoveEventAddRow *)PORT_AssetTestFind(QZ_GAME_CODE, "btl_move_event_sMoveEventAddTable", &size);
  return table && row < size / sizeof(MoveEventAddRow) ? (u16)table[row].move : (u16)0;
}

class MoveRig : public flowrig::FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Start({{1, 40}}, {{3, 40}});
    effectlog::Popped().clear();
  }
  void TearDown() override {
    BattleEvent_Init();
    FlowRig::TearDown();
  }
  // The row's move is in use by `id`: its handlers are attached.
  u16 Use(u32 id, u32 row) {
    const u16 move = RowMove(row);
    EXPECT_TRUE(MoveEvent_AddItem(V(id), move, 0)) << "row " << row;
    return move;
  }
  // The creature knows these moves and no others.
  void Knows(u32 id, std::initializer_list<u16> moves) {
    BattleVren *v = V(id);
    u32 n = 0;
    for (u16 m : moves) v->moves[n++].move = m;
    v->moveCount = (u8)n;
  }
  std::vector<s32> Raise(u32 event, std::initializer_list<std::pair<u32, s32>> values,
                         std::initializer_list<u32> read = {}) {
    return effectlog::Raise(F(), event, values, {}, read);
  }
  template <class Record> static std::vector<Record> Popped(u32 type) { return effectlog::Of<Record>(type); }
  static size_t PoppedCount() { return effectlog::Popped().size(); }
};

// The move table row now holds `move`, for a case that uses a kit move.
inline void RowHolds(u32 row, u16 move) {
  u32 size = 0;
  auto *table = (MoveEventAddRow *)PORT_AssetTestFind(QZ_GAME_CODE, "btl_move_event_sMoveEventAddTable", &size);
  if (table && row < size / sizeof(MoveEventAddRow)) table[row].move = move;
}

// A whole battle server, for the main paths through a real turn.
class MoveBattle : public abilityrig::AbilityBattle {
 protected:
  std::vector<flowrig::Cmd> Cmds() { return flowrig::Decode(*flow_->cmdQueue); }
  // The arguments of the first command `cmd` of the turn, none if there was none.
  std::vector<u32> First(u32 cmd) {
    for (const flowrig::Cmd &c : Cmds())
      if (c.cmd == cmd) return c.args;
    return {};
  }
};

} // namespace moverules
