// Cases for the moves that leave effects behind or move creatures: a whole
// battle server of kit creatures (several a side when a case needs a
// bench), wild or trainer, run turn by turn through the real flow with each
// front creature's action word; and a bare flow where a row's handlers are
// attached to a creature as for one use and events are raised by hand.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "ability_battle_rig.h"
#include "btl_effect_log.h"
#include "flow_rig.h"
#include "move_rules_rig.h"

#include "m2/btl_event.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_move_event.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace moveeffect {

using namespace QZ_NS;

enum : u32 { LEAD = 0, LEAD_BENCH = 1, FOE = 12, FOE_BENCH = 13, LEAD_POS = 0, FOE_POS = 1 };

using moverules::RowMove;

// Action words: a fight at a position, a change of the client's front slot
// to a bench member.
inline u32 Fight(u32 move, u32 pos) { return BTL_ACTION_FIGHT | pos << 4 | move << 7; }
inline u32 Change(u32 slot, u32 partyIndex) { return BTL_ACTION_SWITCH | slot << 4 | partyIndex << 7; }

struct Member {
  std::vector<u32> moves;
  u32 hp = 64, speed = 10;
};

// How many messages of that id the commands hold, of any kind.
inline u32 CountSaid(const std::vector<flowrig::Cmd> &all, u32 msg) {
  return (u32)std::count_if(all.begin(), all.end(),
                            [&](const flowrig::Cmd &c) { return c.cmd >= 90 && c.cmd <= 92 && c.msg == msg; });
}

class EffectBattle : public abilityrig::AbilityBattle {
 protected:
  enum : u32 { STATUS = 282, HIT = 280 };
  static void Fill(VoskParty *party, const std::vector<Member> &members) {
    VoskParty_InitCore(party, PARTY_SLOTS);
    for (const Member &m : members) AddMember(party, m.moves, 10, m.hp, m.speed);
  }
  // The battle made and started; each side's first member in front.
  void Begin(const std::vector<Member> &lead, const std::vector<Member> &foe, u32 type = BTL_KIND_TRAINER,
             u64 seed = 1) {
    MakeBattle(
        type, BTL_STYLE_SINGLE, [&](VoskParty *party, u32 client) { Fill(party, client ? foe : lead); }, seed);
    BtlServerFlow_StartBattle(flow_);
    effectlog::Popped().clear();
  }
  // One turn of the two front creatures' actions; the flow's result.
  s32 Act(u32 leadAction, u32 foeAction) {
    effectlog::Popped().clear();
    return serverrig::RunTurn(flow_, leadAction, foeAction);
  }
  // Both fight the other's position.
  s32 Moves(u32 leadMove, u32 foeMove) { return Act(Fight(leadMove, FOE_POS), Fight(foeMove, LEAD_POS)); }
  std::vector<flowrig::Cmd> Cmds() { return flowrig::Decode(*flow_->cmdQueue); }
  u32 Said(u32 msg) { return CountSaid(Cmds(), msg); }
  template <class Record> static std::vector<Record> Popped(u32 type) { return effectlog::Of<Record>(type); }
  u32 HP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_HP); }
  bool InBattle(u32 id) { return BtlServerFlow_IsVrenInBattle(flow_, id) != 0; }
};

// A bare flow on a single battle of two kit creatures a side.
class EffectRig : public moverules::MoveRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();  // two a side, not the move rig's one
    Restart();
  }
  // A fresh battle: no handlers, a clear field.
  void Restart() {
    Start({{1, 40}, {1, 40}}, {{3, 40}, {3, 40}});
    effectlog::Popped().clear();
  }
  BattleEventItem *Item(u32 id) { return BattleEvent_SeekItem(EVENT_FACTOR_MOVE, (u8)id); }
  // Raises the event with `rewritable` open to one rewrite; returns it after.
  s32 RaiseOnce(u32 event, std::initializer_list<std::pair<u32, s32>> values, u32 rewritable, s32 start = 0) {
    BattleEventVar_Push();
    for (auto [id, v] : values) BattleEventVar_SetConstValue(id, v);
    BattleEventVar_SetRewriteOnceValue(rewritable, start);
    BattleEvent_CallHandlers(F(), event);
    const s32 out = BattleEventVar_GetValue(rewritable);
    BattleEventVar_Pop();
    return out;
  }
  u32 Said(u32 msg) { return CountSaid(Cmds(), msg); }
};

} // namespace moveeffect
