// A server flow on a local set-up without its server: two to four clients
// with parties of known speeds and levels, their creatures in front, the
// calculator's generator seeded; the commands the flow puts, read back by
// the battle cases' decoder; and fake handlers the flow's events call.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "m2_test.h"
#include "btl_server_support.h"
#include "m2/btl_event.h"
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

namespace turnfix {

using namespace QZ_NS;

// Handlers standing in for the event system's, called after the flow set an
// event's variables; none while empty.
inline std::function<void(BtlServerFlow *, u32)> &Handlers() {
  static std::function<void(BtlServerFlow *, u32)> handlers;
  return handlers;
}

// A server command as the queue holds it: its number and its arguments; a
// message's arguments are its id (92: then its sound), then its words
// before the terminator.
struct Cmd {
  u32 id;
  std::vector<u32> args;
  bool operator==(const Cmd &) const = default;
};

// The queue read by the battle cases' one decoder, a message's terminator
// left out.
inline std::vector<Cmd> Decode(const BtlServerCmdQueue &queue) {
  std::vector<Cmd> out;
  for (const m2test::ServerCmd &sc : m2test::DecodeServerCmds(queue.buffer, queue.length)) {
    Cmd c{sc.cmd, sc.args};
    if (c.id >= 90 && c.id <= 92 && !c.args.empty() && c.args.back() == BTL_MSG_END) c.args.pop_back();
    out.push_back(c);
  }
  return out;
}

// The commands of one number.
inline std::vector<Cmd> Only(const std::vector<Cmd> &cmds, u32 id) {
  std::vector<Cmd> out;
  for (const Cmd &c : cmds)
    if (c.id == id) out.push_back(c);
  return out;
}

// One party member: level, speed (without stages), HP and status.
struct Member {
  u32 level = 20, speed = 50, hp = 40;
  u32 status = 0;
};

enum : u32 { P_LEVEL = 158, P_STATUS = 157, P_HP = 160, P_MAX_HP = 161, P_SPEED = 164, SPECIES = 3 };

class FlowTest : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    Handlers() = nullptr;
    // As the flow's work starts: no handlers, a clear field.
    BattleEvent_Init();
    FieldStatusInit(0);
  }
  void TearDown() override {
    Handlers() = nullptr;
    Clear();
    GameData_Free(gd_);
    M2Test::TearDown();
  }
  // Frees the battle a case made, so that it can make another.
  void Clear() {
    if (flow_) VoskCon_FreeVrens(&w_.serverCon);
    flow_.reset();
    for (VoskParty *p : parties_) QJL_HeapFree(p);
    parties_.clear();
    if (setup_) BtlSetup_Free(setup_);
    setup_ = nullptr;
    queue_.length = 0;
  }

  // A battle of the given type and style, one party per client (two
  // clients, or four when four parties are given), every client's front
  // slots filled from its party.
  void Make(u32 type, u32 style, std::vector<std::vector<Member>> parties, u64 seed = 1) {
    Clear();
    Handlers() = nullptr;
    setup_ = BtlSetup_Create(0);
    BtlFieldStatus status{};
    BtlSetup_LoadGameData(setup_, gd_, &status);
    setup_->battleType = type;
    setup_->battleStyle = style;
    std::memset(&w_, 0, sizeof w_);
    w_.setup = setup_;
    w_.heapId = 0;
    w_.result = BTL_RESULT_UNDECIDED;
    BtlClientIDList_Init(&w_.escapedClients);
    const u32 clients = (u32)parties.size();
    u8 pos[6] = {4, 4, 4, 4, 4, 4};
    if (style == BTL_STYLE_SINGLE || style == BTL_STYLE_ROTATION) {
      pos[0] = 0, pos[1] = 1;
    } else if (clients == 4) {
      pos[0] = 0, pos[1] = 1, pos[2] = 2, pos[3] = 3;
    } else {
      for (u32 p = 0; p < (style == BTL_STYLE_DOUBLE ? 4u : 6u); p++) pos[p] = (u8)(p & 1);
    }
    BtlMain_SetPositions(&w_, pos, clients);
    VoskCon_Init(&w_.serverCon, &w_, 1);
    for (u32 c = 0; c < clients; c++) {
      VoskParty *party = VoskParty_Create(0);
      parties_.push_back(party);
      VoskParty_InitCore(party, PARTY_SLOTS);
      for (const Member &m : parties[c]) {
        PartyVsk *v = VoskParty_NewVsk(SPECIES, (u16)m.level, 1, 0, 0, 0);
        VoskParty_AddVsk(party, v);
        QJL_HeapFree(v);
        PartyVsk *in = VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
        Set(in, P_LEVEL, m.level);
        Set(in, P_SPEED, m.speed);
        Set(in, P_MAX_HP, m.hp > 40 ? m.hp : 40);
        Set(in, P_HP, m.hp);
        Set(in, P_STATUS, m.status);
      }
      w_.serverSrcParties[c] = party;
      VoskCon_CreateClientParty(&w_.serverCon, &w_, c);
    }
    flow_ = std::make_unique<BtlServerFlow>();
    BtlServerFlow *f = flow_.get();
    f->mainModule = &w_;
    f->voskCon = &w_.serverCon;
    f->cmdQueue = &queue_;
    f->multiHitTargetId = BTL_VREN_NONE;
    f->capturedPos = BTL_POS_NONE;
    f->firstTargetPos = BTL_POS_NONE;
    BtlClientIDList_Init(&f->escapedClients);
    BtlPosVosk_Init(&f->posTable, &w_, &w_.serverCon);
    for (u32 c = 0; c < clients; c++) {
      for (u32 slot = 0; slot < GetClientPosCount(&w_, c); slot++) {
        BattleVren *v = Vren(c, slot);
        if (v && !IsFainted(v)) BtlPosVosk_SetVren(&f->posTable, GetClientBattlePos(&w_, c, slot), GetVrenID(v), nullptr);
      }
    }
    MATH_InitRand32(&seed_, seed);
    BtlCalc_Init(&seed_, 0);
  }

  static void Set(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }
  BattleVren *Vren(u32 client, u32 slot) { return GetClientVrenData(&w_.serverCon, client, slot); }
  u8 Id(u32 client, u32 slot) { return GetVrenID(Vren(client, slot)); }
  // The party record's HP, which the battle creature then reads again.
  void SetHP(BattleVren *v, u32 hp) {
    Set(GetSrcData(v), P_HP, hp);
    BattleVren_ReloadSrcData(v);
  }
  // The generator as the battle's seeds start it again.
  void Reseed() { BtlCalc_ResetRand(&seed_); }
  std::vector<Cmd> Cmds() { return Decode(queue_); }
  u32 Record(u32 id) { return RecordGet((RecordBlock *)GameData_GetRecords(gd_), id); }

  GameData *gd_ = nullptr;
  BtlSetup *setup_ = nullptr;
  BtlMainWork w_{};
  std::vector<VoskParty *> parties_;
  BtlServerCmdQueue queue_{};
  std::unique_ptr<BtlServerFlow> flow_;
  MATHRandContext32 seed_{};
};

// Action words.
inline u32 Fight(u32 move, u32 target) { return BTL_ACTION_FIGHT | target << 4 | move << 7; }
inline u32 Switch(u32 slot, u32 member) { return BTL_ACTION_SWITCH | slot << 4 | member << 7; }
inline u32 Word(u32 kind, u32 bits = 0) { return kind | bits << 4; }

} // namespace turnfix
