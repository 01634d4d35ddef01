// Cases of the stat, held-item and restriction move families: a row's
// handlers attached to the kit lead as for one use, with the events its
// handlers answer raised through the real event system; and a single trainer
// battle whose two creatures know the kit's moves and may hold items, for
// turns through the real flow.
#pragma once
#include <initializer_list>
#include <vector>

#include "move_rules_rig.h"
#include "move_status_rig.h"

#include "m2/btl_condition.h"
#include "m2/btl_svflow_services.h"

namespace movestat {

using namespace QZ_NS;

enum : u32 { LEAD = 0, FOE = 12, NONE = 31, FAIL_PLAIN = 26 };

class StatRig : public moverules::MoveRig {
 protected:
  // A new battle for the next case of a table, with nothing popped yet.
  void Fresh() {
    Start({{1, 40}}, {{3, 40}});
    effectlog::Popped().clear();
  }
  s32 Stage(u32 id, u32 stat) { return GetBattleVrenStat(V(id), stat); }
  void SetStages(u32 id, std::initializer_list<u8> stages) {
    u32 s = STAT_ATTACK;
    for (u8 g : stages) BattleVren_SetStatStage(V(id), s++, g);
  }
  std::vector<s32> Stages(u32 id) {
    std::vector<s32> out;
    for (u32 s = STAT_ATTACK; s <= STAT_EVASION; s++) out.push_back(Stage(id, s));
    return out;
  }
  // The move's effect on its one target, or on its user alone.
  void OnTarget(u32 user, u32 target) {
    Raise(EVENT_UNCATEGORIZED_MOVE, {{VAR_ATTACKER_ID, (s32)user}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, (s32)target}});
  }
  void OnUser(u32 user) {
    Raise(EVENT_UNCATEGORIZED_MOVE_NO_TARGET, {{VAR_ATTACKER_ID, (s32)user}, {VAR_TARGET_COUNT, 0}});
  }
  s32 FailCause(u32 id) {
    return Raise(EVENT_CHECK_MOVE_FAIL, {{VAR_VREN_ID, (s32)id}, {VAR_FAIL_CAUSE, 0}}, {VAR_FAIL_CAUSE})[0];
  }
  // The hit on `defender` ended, its HP struck (not a substitute's).
  void HitEnd(u32 attacker, u32 defender) {
    Raise(EVENT_DAMAGE_PROCESS_END_HIT_REAL,
          {{VAR_ATTACKER_ID, (s32)attacker}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, (s32)defender}});
  }
  void Reaction(u32 event, u32 attacker, u32 defender, s32 substitute, s32 blocked = 0) {
    Raise(event, {{VAR_ATTACKER_ID, (s32)attacker}, {VAR_DEFENDER_ID, (s32)defender},
                  {VAR_SUBSTITUTE_HIT_FLAG, substitute}, {VAR_EFFECT_BLOCKED, blocked}});
  }
  std::vector<u32> PoppedTypes() {
    std::vector<u32> out;
    for (const auto &r : effectlog::Popped())
      out.push_back(BtlHandlerWork_Type(reinterpret_cast<const BtlHandlerWorkHeader *>(r.data())));
    return out;
  }
  u32 Counter(u32 id, u32 counter) { return GetConditionCount(V(id), counter); }
  u16 Item(u32 id) { return GetBattleVrenHeldItem(V(id)); }
  void Hold(u32 id, u16 item) { SetItem(V(id), item); }
};

// A battle of one kit creature a side, each knowing its moves and holding
// its item; unless a speed is given the lead (20) is faster than the foe (10).
struct Fighter {
  std::vector<u32> moves;
  u32 item = 0;
  u32 hp = 64, speed = 0;
};

class StatBattle : public movestatusrig::MoveStatusBattle {
 protected:
  void Begin(const Fighter &lead, const Fighter &foe) {
    movestatusrig::Side a{lead.moves, lead.hp, lead.speed ? lead.speed : 20}, b{foe.moves, foe.hp, foe.speed ? foe.speed : 10};
    MoveStatusBattle::Begin(a, b);
    if (lead.item) SetItem(V(LEAD_ID), (u16)lead.item);
    if (foe.item) SetItem(V(FOE_ID), (u16)foe.item);
  }
  u16 Item(u32 id) { return GetBattleVrenHeldItem(V(id)); }
  u32 Counter(u32 id, u32 counter) { return GetConditionCount(V(id), counter); }
  s32 Stage(u32 id, u32 stat) { return GetBattleVrenStat(V(id), stat); }
};

} // namespace movestat
