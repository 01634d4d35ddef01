// Battles the battle process runs to their end on a saved game: the set-ups
// a case makes (freed after it), the creatures' fields, the player's
// creatures made to obey, and the process run with button A pressed.
#pragma once
#include <vector>

#include "battle_game_fixture.h"
#include "battle_server_rig.h"
#include "btl_server_support.h"
#include "hid_frames.h"
#include "m2/btl_main.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"

namespace endedrig {

using namespace QZ_NS;

enum : u32 { P_MOVE = 54, P_PP = 58, P_HP = 160, P_MAX_HP = 161, P_ATTACK = 162, P_DEFENSE = 163, P_SPEED = 164 };

// A creature's fields: one move, in its first slot, with its power points.
struct Fields {
  u32 species, hp, maxHp, move, pp, attack, defense, speed;
};

// A level-20 creature of these fields added to the party.
inline void AddCreature(VoskParty *party, const Fields &f) {
  PartyVsk *c = VoskParty_NewVsk((u16)f.species, 20, 1, 0, 0, 0);
  VoskParty_AddVsk(party, c);
  QJL_HeapFree(c);
  PartyVsk *in = VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
  const auto set = [in](u32 p, u32 v) { VoskParty_SetParam(in, p, &v); };
  for (u32 i = 0; i < 4; i++) set(P_MOVE + i, i == 0 ? f.move : 0);
  set(P_PP, f.pp);
  set(P_MAX_HP, f.maxHp);
  set(P_HP, f.hp);
  set(P_ATTACK, f.attack);
  set(P_DEFENSE, f.defense);
  set(P_SPEED, f.speed);
}

class EndedBattle : public m2test::BattleGameTest {
 protected:
  void TearDown() override {
    Drop();
    for (BtlSetup *s : setups_) BtlSetup_Free(s);
    BattleGameTest::TearDown();
  }
  // The server made by hand on a set-up, if any, deleted with its creatures.
  void Drop() {
    if (!server_) return;
    BattleServer_Delete(server_);
    VoskCon_FreeVrens(&w_.serverCon);
    server_ = nullptr;
  }
  // A single battle's server on the set-up without the process, its
  // creatures made afresh from the set-up's parties; not yet started.
  void MakeServer(BtlSetup *s) {
    Drop();
    serverrig::OpenMain(w_, s);
    server_ = serverrig::NewServer(w_);
  }
  // A single battle's set-up of the kind whose parties hold these
  // creatures, the player's obeying; its result not yet written. Freed
  // after the case.
  BtlSetup *SetupOf(u32 type, const std::vector<Fields> &own, const std::vector<Fields> &foe) {
    BtlSetup *s = serverrig::NewSetup(gd_, type, BTL_STYLE_SINGLE);
    setups_.push_back(s);
    s->result = 99;
    const std::vector<Fields> *sides[2] = {&own, &foe};
    for (u32 i = 0; i < 2; i++) {
      VoskParty_InitCore(s->parties[i], PARTY_SLOTS);
      for (const Fields &f : *sides[i]) AddCreature(s->parties[i], f);
    }
    Obey(s->parties[0]);
    return s;
  }
  // The party's creatures were first trained by the named player, so they
  // obey at any level.
  void Obey(VoskParty *party) {
    const u16 name[] = {0x101, 0x102, 0xFFFF};
    copyTrainerName(GetGameDataPlayerInfo(gd_), name);
    for (u32 i = 0; i < VoskParty_GetVskCount(party); i++)
      VoskParty_SetupMetData(VoskParty_GetVsk(party, i), 0, GetGameDataPlayerInfo(gd_), 0, 0);
  }
  // The process to its end or the limit, button A pressed every other
  // frame; the frames taken.
  static int RunProcess(BtlSetup *setup, int limit) {
    static PROC_FUNCTIONS procs = {BtlMain_ProcInit, BtlMain_ProcMain, BtlMain_ProcExit};
    gBtlClientLogLength = 0;
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &procs, setup);
    int frames = 0;
    do {
      m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
      GCTX_HIDUpdate();
    } while (m2test::ProcessFrame(mgr) != 0 && ++frames < limit);
    QJL_ProcMgrFree(mgr);
    return frames;
  }
  std::vector<BtlSetup *> setups_;
  BtlMainWork w_{};
  BattleServer *server_ = nullptr;
  BtlServerFlow *flow_ = nullptr;
};

} // namespace endedrig
