// Move-handler cases: a row of the move table bound to a kit move for the
// case (so the kit's move record drives the flow while the row's handlers
// act), and a single trainer battle of one kit creature a side, each knowing
// one move, with its HP, level and turns through the real flow.
#pragma once
#include <vector>

#include "ability_battle_rig.h"
#include "host/asset.h"
#include "m2/btl_move_event.h"

namespace moverig {

using namespace QZ_NS;

enum : u32 { HIT = 280, STATUS = 282 };

// Rows rebound for a case; the kit's ids come back when it ends (or the
// next case restores them: the first row holding a move wins).
class RowBindings {
 public:
  ~RowBindings() { Restore(); }
  void Restore() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Table()[it->first] = it->second;
    saved_.clear();
  }
  // The row now answers for `move`; the move id is returned.
  u32 Bind(u32 row, u32 move) {
    saved_.push_back({row, Table()[row]});
    Table()[row].move = move;
    return move;
  }

 private:
  static MoveEventAddRow *Table() {
    u32 size = 0;
    return (MoveEventAddRow *)PORT_AssetTestFind(QZ_GAME_CODE, "btl_move_event_sMoveEventAddTable", &size);
  }
  std::vector<std::pair<u32, MoveEventAddRow>> saved_;
};

class MoveBattle : public abilityrig::AbilityBattle {
 protected:
  void TearDown() override {
    Drop();
    AbilityBattle::TearDown();
  }
  // A battle where the lead's kit move acts as the row's move against a foe
  // using a status move; made, not yet started.
  void Make(u32 row, u32 leadMove = HIT) {
    Drop();
    rows_.Restore();
    lead_ = rows_.Bind(row, leadMove);
    AbilityBattle::Make(leadMove, STATUS);
  }
  void Set(u32 id, u32 param, u32 value) {
    BattleVren *v = V(id);
    VoskParty_SetParam(GetSrcData(v), param, &value);
    BattleVren_ReloadSrcData(v);
  }
  void SetHp(u32 id, u32 hp) { Set(id, P_HP, hp); }
  // The battle creature's own level (the party's follows its experience).
  void SetLevel(u32 id, u8 level) { V(id)->level = level; }
  void Begin() { BtlServerFlow_StartBattle(flow_); }
  // One turn of the lead's move against the foe's status move.
  void Fight() { Turn(lead_, STATUS); }
  u32 Hp(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_HP); }

  RowBindings rows_;
  u32 lead_ = HIT;
};

} // namespace moverig
