// A battle server on a single trainer battle of one kit creature a side,
// each knowing one move, for the ability cases that need a real turn: the
// ability table's ids, the battle's start and one turn of two fights.
#pragma once
#include <cstring>

#include "m2_test.h"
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

class AbilityBattle : public m2test::M2Test {
 protected:
  enum : u32 { P_MOVE = 54, P_PP = 58, P_HP = 160, P_MAX_HP = 161, P_SPEED = 164, STATUS_MOVE = 282 };
  enum : u32 { LEAD_ID = 0, FOE_ID = 12 };
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
  }
  void TearDown() override {
    Drop();
    GameData_Free(gd_);
    M2Test::TearDown();
  }
  void Drop() {
    if (!server_) return;
    BattleServer_Delete(server_);
    VoskCon_FreeVrens(&w_.serverCon);
    BtlSetup_Free(setup_);
    server_ = nullptr;
    setup_ = nullptr;
  }
  static u32 Ability(u32 row) { return RowAbility(row); }
  static void Fill(VoskParty *party, u32 move, u32 speed) {
    VoskParty_InitCore(party, PARTY_SLOTS);
    PartyVsk *c = VoskParty_NewVsk(1, 5, 1, 0, 0, 0);
    VoskParty_AddVsk(party, c);
    QJL_HeapFree(c);
    PartyVsk *in = VoskParty_GetVsk(party, 0);
    const u32 values[][2] = {{P_MOVE, move}, {P_PP, 10}, {P_MAX_HP, 64}, {P_HP, 64}, {P_SPEED, speed}};
    for (const auto &v : values) VoskParty_SetParam(in, v[0], &v[1]);
  }
  // The lead, faster, knows its move; the foe its own. The battle is made,
  // not yet started, so a case can give abilities first.
  void Make(u32 leadMove, u32 foeMove) {
    setup_ = BtlSetup_Create(0);
    BtlFieldStatus status{};
    BtlSetup_LoadGameData(setup_, gd_, &status);
    setup_->battleType = BTL_KIND_TRAINER;
    setup_->battleStyle = BTL_STYLE_SINGLE;
    for (u32 i = 0; i < 2; i++) setup_->parties[i] = VoskParty_Create(0);
    Fill(setup_->parties[0], leadMove, 30);
    Fill(setup_->parties[1], foeMove, 10);
    std::memset(&w_, 0, sizeof w_);
    w_.setup = setup_;
    w_.playerInfo = setup_->playerInfos[0];
    w_.result = BTL_RESULT_UNDECIDED;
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
  }
  // One turn: each front creature fights the other with its move.
  u32 Turn(u32 leadMove, u32 foeMove) {
    BtlClientActions a{};
    a.words[0][0] = BTL_ACTION_FIGHT | 1 << 4 | leadMove << 7;
    a.words[1][0] = BTL_ACTION_FIGHT | 0 << 4 | foeMove << 7;
    a.counts[0] = a.counts[1] = 1;
    BtlServerFlow_PrepareTurn(flow_);
    return BtlServerFlow_RunTurn(flow_, &a);
  }
  BattleVren *V(u32 id) { return GetVoskParam(&w_.serverCon, id); }
  GameData *gd_ = nullptr;
  BtlSetup *setup_ = nullptr;
  BtlMainWork w_{};
  BattleServer *server_ = nullptr;
  BtlServerFlow *flow_ = nullptr;
};

} // namespace abilityrig
