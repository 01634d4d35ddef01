// A battle server on a set-up of the kit's creatures, without the battle
// process: the set-up and its two parties, the main work and its positions,
// the server container and the server made and started on it.
#pragma once
#include <cstring>
#include <optional>

#include "m2_test.h"
#include "m2/btl_main.h"
#include "m2/btl_server.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/btl_vren.h"
#include "m2/game_data.h"
#include "m2/random.h"
#include "m2/vsk.h"

namespace serverrig {

using namespace QZ_NS;

// A set-up of the kind and style on the saved game, its two parties made
// and left empty for the case to fill.
inline BtlSetup *NewSetup(GameData *gd, u32 type, u32 style) {
  BtlSetup *s = BtlSetup_Create(0);
  BtlFieldStatus status{};
  BtlSetup_LoadGameData(s, gd, &status);
  s->battleType = type;
  s->battleStyle = style;
  for (u32 i = 0; i < 2; i++) s->parties[i] = VoskParty_Create(0);
  return s;
}

// The main work cleared for a battle on the set-up: client 0 the player's,
// client 1 the foe's, each with as many positions as the style puts in front.
inline void OpenMain(BtlMainWork &w, BtlSetup *s) {
  std::memset(&w, 0, sizeof w);
  w.setup = s;
  w.playerInfo = s->playerInfos[0];
  w.result = BTL_RESULT_UNDECIDED;
  static const u8 single[6] = {0, 1, 4, 4, 4, 4}, dbl[6] = {0, 1, 0, 1, 4, 4}, triple[6] = {0, 1, 0, 1, 0, 1};
  const u32 style = s->battleStyle;
  BtlMain_SetPositions(&w, style == BTL_STYLE_DOUBLE ? dbl : style == BTL_STYLE_TRIPLE ? triple : single, 2);
}

// The server on the opened main work, its creatures made afresh from the
// set-up's parties; not yet started.
inline BattleServer *NewServer(BtlMainWork &w) {
  VoskCon_Init(&w.serverCon, &w, 1);
  for (u32 c = 0; c < 2; c++) {
    w.serverSrcParties[c] = w.setup->parties[c];
    VoskCon_CreateClientParty(&w.serverCon, &w, c);
  }
  w.server = BattleServer_Create(&w, &w.randomContext, &w.serverCon, FALSE, 0);
  return w.server;
}

// One turn of the two clients' front action words; the flow's result.
inline s32 RunTurn(BtlServerFlow *flow, u32 own, u32 foe) {
  BtlClientActions a{};
  a.words[0][0] = own;
  a.words[1][0] = foe;
  a.counts[0] = a.counts[1] = 1;
  BtlServerFlow_PrepareTurn(flow);
  return BtlServerFlow_RunTurn(flow, &a);
}

class ServerBattle : public m2test::M2Test {
 protected:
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
  // Ends the battle so the case may make another.
  void Drop() {
    if (!server_) return;
    BattleServer_Delete(server_);
    VoskCon_FreeVrens(&w_.serverCon);
    BtlSetup_Free(setup_);
    server_ = nullptr;
    setup_ = nullptr;
  }
  // The battle on a new set-up of the kind and style, fill(party, client)
  // filling each client's party, its server made and started; the battle
  // itself not yet begun. A seed starts the battle's generator, which a
  // context of zeros leaves drawing 0 at first.
  template <class Fill> void MakeBattle(u32 type, u32 style, Fill fill, std::optional<u64> seed = std::nullopt) {
    Drop();
    setup_ = NewSetup(gd_, type, style);
    for (u32 c = 0; c < 2; c++) fill(setup_->parties[c], c);
    OpenMain(w_, setup_);
    if (seed) MATH_InitRand32(&w_.randomContext, *seed);
    server_ = NewServer(w_);
    BattleServer_Start(server_);
    flow_ = BattleServer_GetFlow(server_);
  }
  BattleVren *V(u32 id) { return GetVoskParam(&w_.serverCon, id); }

  GameData *gd_ = nullptr;
  BtlSetup *setup_ = nullptr;
  BtlMainWork w_{};
  BattleServer *server_ = nullptr;
  BtlServerFlow *flow_ = nullptr;
};

} // namespace serverrig
