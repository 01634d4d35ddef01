// A battle server on a single trainer battle of one kit creature a side,
// each knowing one move, for the ability cases that need a real turn: the
// ability table's ids, the battle's start and one turn of two fights.
#pragma once
#include <vector>

#include "battle_server_rig.h"
#include "host/asset.h"
#include "m2/btl_ability_event.h"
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

namespace abilityrig {

using namespace QZ_NS;

// The ability the kit gives a row of the ability table.
inline u32 RowAbility(u32 row) {
  u32 size = 0;
  auto *table = (const AbilityEventAddRow *)PORT_AssetTestFind(QZ_GAME_CODE, "btl_ability_event_sAbilityEventAddTable", &size);
  return table && row < size / sizeof(AbilityEventAddRow) ? table[row].ability : 0;
}

class AbilityBattle : public serverrig::ServerBattle {
 protected:
  enum : u32 { P_MOVE = 54, P_PP = 58, P_HP = 160, P_MAX_HP = 161, P_SPEED = 164, STATUS_MOVE = 282 };
  enum : u32 { LEAD_ID = 0, FOE_ID = 12 };
  static u32 Ability(u32 row) { return RowAbility(row); }
  // A kit creature added to the party: its first slots the moves, each
  // with pp power points, and 64 maximum HP.
  static void AddMember(VoskParty *party, const std::vector<u32> &moves, u32 pp, u32 hp, u32 speed) {
    PartyVsk *c = VoskParty_NewVsk(1, 5, 1, 0, 0, 0);
    VoskParty_AddVsk(party, c);
    QJL_HeapFree(c);
    PartyVsk *in = VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
    for (u32 i = 0; i < moves.size() && i < 4; i++) {
      const u32 move = moves[i];
      VoskParty_SetParam(in, P_MOVE + i, &move);
      VoskParty_SetParam(in, P_PP + i, &pp);
    }
    const u32 values[][2] = {{P_MAX_HP, 64}, {P_HP, hp}, {P_SPEED, speed}};
    for (const auto &v : values) VoskParty_SetParam(in, v[0], &v[1]);
  }
  static void Fill(VoskParty *party, u32 move, u32 speed) {
    VoskParty_InitCore(party, PARTY_SLOTS);
    AddMember(party, {move}, 10, 64, speed);
  }
  // The lead, faster, knows its move; the foe its own. The battle is made,
  // not yet started, so a case can give abilities first.
  void Make(u32 leadMove, u32 foeMove) {
    MakeBattle(BTL_KIND_TRAINER, BTL_STYLE_SINGLE,
               [&](VoskParty *party, u32 client) { Fill(party, client ? foeMove : leadMove, client ? 10 : 30); });
  }
  // One turn: each front creature fights the other with its move.
  u32 Turn(u32 leadMove, u32 foeMove) {
    return serverrig::RunTurn(flow_, BTL_ACTION_FIGHT | 1 << 4 | leadMove << 7, BTL_ACTION_FIGHT | 0 << 4 | foeMove << 7);
  }
};

} // namespace abilityrig
