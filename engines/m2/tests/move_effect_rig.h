// Cases for the moves that leave effects behind or move creatures: a whole
// battle server of kit creatures (several a side when a case needs a
// bench), wild or trainer, run turn by turn through the real flow with each
// front creature's action word; and a bare flow where a row's handlers are
// attached to a creature as for one use and events are raised by hand.
#pragma once
#include <algorithm>
#include <cstring>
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
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace moveeffect {

using namespace QZ_NS;

enum : u32 { LEAD = 0, LEAD_BENCH = 1, FOE = 12, FOE_BENCH = 13, LEAD_POS = 0, FOE_POS = 1 };

// The kit's move of a row of the move table.
inline u16 RowMove(u32 row) {
  u32 size = 0;
  auto *table = (const MoveEventAddRow *)PORT_AssetTestFind(QZ_GAME_CODE, "btl_move_event_sMoveEventAddTable", &size);
  return table && row < size / sizeof(MoveEventAddRow) ? (u16)table[row].move : (u16)0;
}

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
    for (u32 n = 0; n < members.size(); n++) {
      PartyVsk *c = VoskParty_NewVsk(1, 5, 1, 0, 0, 0);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
      PartyVsk *in = VoskParty_GetVsk(party, n);
      const Member &m = members[n];
      for (u32 i = 0; i < m.moves.size() && i < 4; i++) {
        const u32 move = m.moves[i], pp = 10;
        VoskParty_SetParam(in, P_MOVE + i, &move);
        VoskParty_SetParam(in, P_PP + i, &pp);
      }
      const u32 values[][2] = {{P_MAX_HP, 64}, {P_HP, m.hp}, {P_SPEED, m.speed}};
      for (const auto &v : values) VoskParty_SetParam(in, v[0], &v[1]);
    }
  }
  // The battle made and started; each side's first member in front.
  void Begin(const std::vector<Member> &lead, const std::vector<Member> &foe, u32 type = BTL_KIND_TRAINER,
             u64 seed = 1) {
    Drop();
    setup_ = BtlSetup_Create(0);
    BtlFieldStatus status{};
    BtlSetup_LoadGameData(setup_, gd_, &status);
    setup_->battleType = type;
    setup_->battleStyle = BTL_STYLE_SINGLE;
    for (u32 i = 0; i < 2; i++) setup_->parties[i] = VoskParty_Create(0);
    Fill(setup_->parties[0], lead);
    Fill(setup_->parties[1], foe);
    std::memset(&w_, 0, sizeof w_);
    w_.setup = setup_;
    w_.playerInfo = setup_->playerInfos[0];
    w_.result = BTL_RESULT_UNDECIDED;
    MATH_InitRand32(&w_.randomContext, seed);
    const u8 single[6] = {0, 1, 4, 4, 4, 4};
    BtlMain_SetPositions(&w_, single, 2);
    VoskCon_Init(&w_.serverCon, &w_, 1);
    for (u32 c = 0; c < 2; c++) {
      w_.serverSrcParties[c] = setup_->parties[c];
      VoskCon_CreateClientParty(&w_.serverCon, &w_, c);
    }
    server_ = BattleServer_Create(&w_, &w_.randomContext, &w_.serverCon, FALSE, 0);
    w_.server = server_;
    BattleServer_Start(server_);
    flow_ = BattleServer_GetFlow(server_);
    BtlServerFlow_StartBattle(flow_);
    effectlog::Popped().clear();
  }
  // One turn of the two front creatures' actions; the flow's result.
  s32 Act(u32 leadAction, u32 foeAction) {
    effectlog::Popped().clear();
    BtlClientActions a{};
    a.words[0][0] = leadAction;
    a.words[1][0] = foeAction;
    a.counts[0] = a.counts[1] = 1;
    BtlServerFlow_PrepareTurn(flow_);
    return BtlServerFlow_RunTurn(flow_, &a);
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
class EffectRig : public flowrig::FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Restart();
  }
  // A fresh battle: no handlers, a clear field.
  void Restart() {
    Start({{1, 40}, {1, 40}}, {{3, 40}, {3, 40}});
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
  BattleEventItem *Item(u32 id) { return BattleEvent_SeekItem(EVENT_FACTOR_MOVE, (u8)id); }
  std::vector<s32> Raise(u32 event, std::initializer_list<std::pair<u32, s32>> values,
                         std::initializer_list<u32> read = {}) {
    return effectlog::Raise(F(), event, values, {}, read);
  }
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
  template <class Record> static std::vector<Record> Popped(u32 type) { return effectlog::Of<Record>(type); }
  static size_t PoppedCount() { return effectlog::Popped().size(); }
  u32 Said(u32 msg) { return CountSaid(Cmds(), msg); }
};

} // namespace moveeffect
