// Held-item cases on a single battle of two kit creatures: the kit's item
// for a row of the item table, a holder's factor registered as at entry,
// the reaction check and a forced (thrown) use through the real flow, and
// the server commands that came of it.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "btl_effect_log.h"
#include "flow_rig.h"

#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_item_event.h"
#include "m2/btl_svflow.h"
#include "m2/btl_vren.h"

namespace itemrig {

using namespace QZ_NS;

enum : u32 { LEAD = 0, FOE = 12, SC_USE_HELD_ITEM = 66 };

// The kit's item of a row of the item table.
inline u16 RowItem(u32 row) { return (u16)(400 + row); }

class ItemRig : public flowrig::FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Begin();
  }
  void Begin() {
    Start({{1, 40}}, {{3, 40}});
    effectlog::Popped().clear();
  }
  // The creature takes the row's item, registered as at its entry.
  BattleVren *Hold(u32 id, u32 row) {
    BattleVren *v = V(id);
    SetItem(v, RowItem(row));
    ItemEvent_AddItem(v);
    return v;
  }
  void React(u32 id, u32 cause) { ServerControl_CheckItemReaction(F(), V(id), cause); }
  // The item thrown at (or eaten by) the target for one use.
  void ForceUse(u32 user, u32 target, u32 row) {
    auto *r = BattleHandler_Push<BtlEffForceUseItem>(F(), EFFCMD_FORCE_USE_ITEM, user);
    r->target = (u8)target;
    r->item = RowItem(row);
    BattleHandler_PopWork(F(), &r->header);
  }
  // The event about `id`, with further variables.
  void Raise(u32 event, u32 id, std::initializer_list<std::pair<u32, s32>> more = {}) {
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_VREN_ID, (s32)id);
    for (auto [var, value] : more) BattleEventVar_SetValue(var, value);
    BattleEvent_CallHandlers(F(), event);
    BattleEventVar_Pop();
  }
  // Whether the item was eaten: gone from the hand, kept as consumed.
  bool Eaten(u32 id, u32 row) {
    return GetBattleVrenHeldItem(V(id)) == 0 && GetConsumedItem(V(id)) == RowItem(row);
  }
  // How many of the queue's commands are `cmd`.
  u32 Count(u32 cmd) {
    const std::vector<flowrig::Cmd> all = Cmds();
    return (u32)std::count_if(all.begin(), all.end(), [&](const flowrig::Cmd &c) { return c.cmd == cmd; });
  }
  // How many messages of that id the queue holds, of any kind.
  u32 Said(u32 msg) {
    const std::vector<flowrig::Cmd> all = Cmds();
    return (u32)std::count_if(all.begin(), all.end(),
                              [&](const flowrig::Cmd &c) { return c.cmd >= 90 && c.cmd <= 92 && c.msg == msg; });
  }
  // The records of one type the handlers popped.
  template <class Record> static std::vector<Record> Popped(u32 type) { return effectlog::Of<Record>(type); }
};

} // namespace itemrig
