// Cases of the moves that lift, combine and charge: handler cases on the
// move-rule rig, and a whole battle server of the kit's creatures, single
// or double, with each front creature's move and target chosen per turn.
#pragma once
#include <initializer_list>
#include <utility>
#include <vector>

#include "battle_server_rig.h"
#include "flow_rig.h"
#include "move_rules_rig.h"

#include "m2_test.h"
#include "m2/btl_event.h"
#include "m2/btl_main.h"
#include "m2/btl_server.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/btl_vren.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/vsk.h"

namespace movecombo {

using namespace QZ_NS;
using moverules::RowMove;

enum : u32 { LEAD = 0, PARTNER = 1, FOE = 12, FOE_PARTNER = 13 };

// A party member: its moves (10 power points each), level, HP (and so
// much maximum HP, 64 at least) and speed.
struct Member {
  std::vector<u16> moves;
  u32 level = 20, hp = 64, speed = 30;
  u16 species = 1;
};

// One front creature's fight this turn: its move at a position.
struct Fight {
  u32 id;
  u16 move;
  u32 pos;
};

class ComboBattle : public serverrig::ServerBattle {
 protected:
  enum : u32 { P_PP = 58, P_HP = 160, P_MAX_HP = 161, P_SPEED = 164 };
  static void Fill(VoskParty *party, const std::vector<Member> &members) {
    VoskParty_InitCore(party, PARTY_SLOTS);
    for (const Member &m : members) {
      PartyVsk *c = VoskParty_NewVsk(m.species, (u16)m.level, 1, 0, 0, 0);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
      PartyVsk *in = VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
      for (u32 s = 0; s < 4; s++) VoskParty_SetMove(in, s < m.moves.size() ? m.moves[s] : 0, s);
      const u32 values[][2] = {{P_PP, 10}, {P_PP + 1, 10}, {P_PP + 2, 10}, {P_PP + 3, 10},
                               {P_MAX_HP, m.hp > 64 ? m.hp : 64}, {P_HP, m.hp}, {P_SPEED, m.speed}};
      for (const auto &v : values) VoskParty_SetParam(in, v[0], &v[1]);
    }
  }
  // The battle, started: client 0 the player's, client 1 the foe's; in a
  // double (triple) battle each client's first two (three) members stand in
  // front.
  void Make(u32 style, const std::vector<Member> &own, const std::vector<Member> &foe, u32 type = BTL_KIND_TRAINER) {
    MakeBattle(type, style, [&](VoskParty *party, u32 client) { Fill(party, client ? foe : own); });
    BtlServerFlow_StartBattle(flow_);
  }
  // One turn of these fights; the commands are read from its start.
  s32 Turn(std::initializer_list<Fight> fights) {
    BtlClientActions a{};
    for (const Fight &f : fights) {
      const u32 client = f.id < 12 ? 0 : 1, slot = f.id % 6;
      a.words[client][slot] = BTL_ACTION_FIGHT | f.pos << 4 | (u32)f.move << 7;
      if (a.counts[client] < slot + 1) a.counts[client] = (u8)(slot + 1);
    }
    BtlServerFlow_PrepareTurn(flow_);
    BtlServerCmdQueue_Reset(flow_->cmdQueue);
    return BtlServerFlow_RunTurn(flow_, &a);
  }
  // Who used which move in the last turn the move record holds, in order.
  std::vector<std::pair<u32, u16>> Used() {
    const BtlMoveRec &rec = flow_->moveRec;
    u32 last = 0;
    for (const BtlMoveRecEntry &e : rec.entries)
      if (e.move && e.turn > last) last = e.turn;
    std::vector<std::pair<u32, u16>> out;
    const u32 n = rec.writeIndex < BTL_MOVEREC_MAX ? rec.writeIndex : (u32)BTL_MOVEREC_MAX;
    for (u32 i = rec.writeIndex - n; i < rec.writeIndex; i++) {
      const BtlMoveRecEntry &e = rec.entries[i % BTL_MOVEREC_MAX];
      if (e.move && e.turn == last) out.push_back({e.id, e.move});
    }
    return out;
  }
  u32 Hp(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_HP); }
  u32 Pos(u32 id) { return GetBattlePos(&flow_->posTable, (u8)id); }
  std::vector<flowrig::Cmd> Cmds() { return flowrig::Decode(*flow_->cmdQueue); }
  // The messages of the turn, by id, in order.
  std::vector<u32> Messages() {
    std::vector<u32> out;
    for (const flowrig::Cmd &c : Cmds())
      if (c.cmd >= 90 && c.cmd <= 92) out.push_back(c.msg);
    return out;
  }
  bool Said(u32 msg) {
    for (u32 m : Messages())
      if (m == msg) return true;
    return false;
  }

};

} // namespace movecombo
