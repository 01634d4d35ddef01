// Status-move cases on a single trainer battle of one kit creature a side:
// each side's moves, HP and speed, one turn of two fights through the real
// flow, the server commands the turn queued and the move table's tables
// rewritten for a case.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "ability_battle_rig.h"
#include "btl_effect_log.h"
#include "flow_rig.h"

#include "m2/btl_event.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_vren.h"

namespace movestatusrig {

using namespace QZ_NS;

enum : u32 {
  MOVE_ENDURE = 320, MOVE_PROTECT = 333, MOVE_FEINT = 361,
  MOVE_STATUS = 282,     // the kit's plain status move
  MOVE_MULTI_HIT = 285,  // the kit's 2-5 hit move
  MOVE_ATTACK = 259,     // a kit physical move that protection stops
  MOVE_REFLECT = 386, MOVE_LIGHT_SCREEN = 560, MOVE_SAFEGUARD = 388, MOVE_MIST = 389, MOVE_TAILWIND = 390,
  MOVE_SPIKES = 401, MOVE_TOXIC_SPIKES = 402, MOVE_STEALTH_ROCK = 403,
  MOVE_SNORE = 312, MOVE_LAST_RESORT = 387, MOVE_FAKE_OUT = 322, MOVE_SUCKER_PUNCH = 376, MOVE_DESTINY_BOND = 368,
  MOVE_SPLASH = 335, MOVE_HEAL_BELL = 380,  // does nothing, unlike 282, which hits for 1
  MOVE_REST = 383, MOVE_BELLY_DRUM = 367, MOVE_ACUPRESSURE = 344,
  MOVE_TRI_ATTACK = 304, MOVE_ENCORE = 354, MOVE_TAUNT = 365, MOVE_TORMENT = 394, MOVE_SPITE = 382, MOVE_GRAVITY = 396,
};

struct Side {
  std::vector<u32> moves;
  u32 hp = 64, speed = 10, pp = 10;
};

class MoveStatusBattle : public abilityrig::AbilityBattle {
 protected:
  static void Fill(VoskParty *party, const Side &s) {
    VoskParty_InitCore(party, PARTY_SLOTS);
    AddMember(party, s.moves, s.pp, s.hp, s.speed);
  }
  // The battle made and started; the lead is faster unless told otherwise.
  void Begin(const Side &lead, const Side &foe, u64 seed = 1) {
    MakeBattle(
        BTL_KIND_TRAINER, BTL_STYLE_SINGLE, [&](VoskParty *party, u32 client) { Fill(party, client ? foe : lead); },
        seed);
    BtlServerFlow_StartBattle(flow_);
    effectlog::Popped().clear();
  }
  std::vector<flowrig::Cmd> Cmds() { return flowrig::Decode(*flow_->cmdQueue); }
  // How many messages of that id the last turn queued, of any kind.
  u32 Said(u32 msg) {
    const std::vector<flowrig::Cmd> all = Cmds();
    return (u32)std::count_if(all.begin(), all.end(),
                              [&](const flowrig::Cmd &c) { return c.cmd >= 90 && c.cmd <= 92 && c.msg == msg; });
  }
  // The records of one type the handlers popped.
  template <class Record> static std::vector<Record> Popped(u32 type) { return effectlog::Of<Record>(type); }
  u32 HP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_HP); }
  u32 Chain(u32 id) { return GetConditionCount(V(id), COUNTER_PROTECT_CHAIN); }
  bool HasMoveItem(u32 id) { return BattleEvent_SeekItem(EVENT_FACTOR_MOVE, id) != nullptr; }
  // A ROM table of the kit's, to rewrite for a case (the snapshot restores it).
  template <class T> static T *Table(const char *name) {
    u32 size = 0;
    return (T *)PORT_AssetTestFind(QZ_GAME_CODE, name, &size);
  }
};

} // namespace movestatusrig
