// A server flow standing in a battle of the kit's creatures, without the
// battle process: a set-up, its two parties in the server container, the
// position table, one frame, the seeded calculator, and a reader of the
// commands the flow put.
#pragma once
#include <memory>
#include <vector>

#include "battle_server_rig.h"
#include "m2_test.h"
#include "btl_server_support.h"
#include "host/asset.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/btl_vren.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/random.h"
#include "m2/record.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace m2move {

using namespace QZ_NS;

enum : u32 { P_TRAINER_ID = 7, P_PP0 = 58, P_HP = 160, P_MAX_HP = 161 };

struct Member {
  u16 species;
  u16 level;
  u16 hp;
  std::vector<u16> moves;
};

// A command as the queue holds it; a message's first argument is its id.
struct Cmd {
  u32 id;
  std::vector<u32> args;
  bool operator==(const Cmd &o) const { return id == o.id && args == o.args; }
};

class MoveFlow : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    // Move records stay where a case can change them.
    QVL_MoveInitDataCache(16, 0);
  }
  void TearDown() override {
    Drop();
    QVL_MoveFreeDataCache();
    GameData_Free(gd_);
    M2Test::TearDown();
  }

  // Ends the battle so the case may start another.
  void Drop() {
    if (built_) {
      VoskCon_Clear(&w_.serverCon);
      BtlMain_FreeSrcParties(&w_);
    }
    if (setup_) BtlSetup_Free(setup_);
    built_ = false;
    setup_ = nullptr;
  }

  static void Fill(VoskParty *party, const std::vector<Member> &members) {
    VoskParty_InitCore(party, 6);
    for (const Member &m : members) {
      PartyVsk *c = VoskParty_NewVsk(m.species, m.level, 1, 0, 0, 0);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
      PartyVsk *in = VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
      for (u32 s = 0; s < 4; s++) VoskParty_SetMove(in, s < m.moves.size() ? m.moves[s] : 0, s);
      u32 max = 40, hp = m.hp;
      VoskParty_SetParam(in, P_MAX_HP, &max);
      VoskParty_SetParam(in, P_HP, &hp);
    }
  }

  // The battle: client 0 the player, client 1 the foe; style 0 single, 1
  // double (two clients, two positions each), 2 triple.
  void Start(u32 type, u32 style, const std::vector<Member> &own, const std::vector<Member> &foe, u64 seed = 1) {
    setup_ = serverrig::NewSetup(gd_, type, style);
    Fill(setup_->parties[0], own);
    Fill(setup_->parties[1], foe);
    serverrig::OpenMain(w_, setup_);
    BtlMain_CreateSrcParties(&w_);
    BtlMain_LoadSetupParties(&w_, setup_);
    VoskCon_Init(&w_.serverCon, &w_, 1);
    for (u32 c = 0; c < 2; c++) VoskCon_CreateClientParty(&w_.serverCon, &w_, c);
    built_ = true;

    flow_ = std::make_unique<BtlServerFlow>();
    queue_ = std::make_unique<BtlServerCmdQueue>();
    flow_->mainModule = &w_;
    flow_->voskCon = &w_.serverCon;
    flow_->cmdQueue = queue_.get();
    flow_->multiHitTargetId = BTL_VREN_NONE;
    flow_->capturedPos = BTL_POS_NONE;
    flow_->firstTargetPos = BTL_POS_NONE;
    BtlServerFlow_SetFrame(flow_.get(), 0, TRUE);
    BtlPosVosk_Init(&flow_->posTable, &w_, &w_.serverCon);
    EffectivenessTable_Init(flow_->effectivenessTable);
    BattleMoveEffectState_Init(flow_->moveEffectState);
    Seed(seed);
  }

  // The calculator's generator and a copy the case draws its expectations from.
  void Seed(u64 seed) {
    MATH_InitRand32(&rng_, seed);
    BtlCalc_Init(&rng_, 0);
  }
  u32 Draw(u32 n) { return MATH_Rand32(&rng_, n); }

  BattleVren *Vren(u32 id) { return GetVoskParam(&w_.serverCon, id); }
  u32 Hp(u32 id) { return (u32)GetBattleVrenStat(Vren(id), BVS_HP); }
  u32 PP(u32 id, u32 slot) { return VoskParty_GetParam(GetSrcData(Vren(id)), P_PP0 + slot, nullptr); }
  // A field of the party record, which the battle creature then reads again.
  void SetParam(u32 id, u32 param, u32 value) {
    VoskParty_SetParam(GetSrcData(Vren(id)), param, &value);
    BattleVren_ReloadSrcData(Vren(id));
  }
  u32 Record(u32 n) { return RecordGet((RecordBlock *)GameData_GetRecords(gd_), n); }

  // A move's record, kept in the move cache so a case may rewrite it.
  static u8 *MoveData(u32 move) { return const_cast<u8 *>(QVL_MoveGetData(move)); }
  static void SetQuality(u32 move, u8 quality) { MoveData(move)[1] = quality; }

  BtlVrenSet *SetOf(std::initializer_list<u32> ids) {
    BtlVrenSet *s = flow_->targetSets[1];
    BtlVrenSet_Clear(s);
    for (u32 id : ids) BtlVrenSet_Add(s, Vren(id));
    s->numTargets = (u8)ids.size();
    return s;
  }

  // Every command put since the queue was last emptied, a message without its
  // terminator; a place reserved and never filled reads as command 0 and is
  // left out.
  std::vector<Cmd> Cmds() const {
    std::vector<Cmd> out;
    for (const m2test::ServerCmd &c : m2test::DecodeServerCmds(queue_->buffer, queue_->length)) {
      if (c.cmd == 0) continue;
      out.push_back({c.cmd, c.args});
      if (c.cmd >= 90 && c.cmd <= 92 && !c.args.empty() && c.args.back() == BTL_MSG_END) out.back().args.pop_back();
    }
    return out;
  }
  std::vector<u32> Ids() const {
    std::vector<u32> ids;
    for (const Cmd &c : Cmds()) ids.push_back(c.id);
    return ids;
  }
  // The messages put, as (command, message id, arguments...).
  std::vector<std::vector<u32>> Messages() const {
    std::vector<std::vector<u32>> m;
    for (const Cmd &c : Cmds()) {
      if (c.id < 90 || c.id > 92) continue;
      std::vector<u32> v{c.id};
      v.insert(v.end(), c.args.begin(), c.args.end());
      m.push_back(v);
    }
    return m;
  }
  void ClearQueue() { queue_->length = 0; }

  GameData *gd_ = nullptr;
  BtlSetup *setup_ = nullptr;
  BtlMainWork w_{};
  bool built_ = false;
  std::unique_ptr<BtlServerFlow> flow_;
  std::unique_ptr<BtlServerCmdQueue> queue_;
  MATHRandContext32 rng_{};
};

} // namespace m2move
