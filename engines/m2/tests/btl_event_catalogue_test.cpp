// The battle event catalogue: which ids are raised, and the server flow's
// turns checked against it: every event they raise is catalogued, carries
// the variables the catalogue gives it, and keeps its creature ids constant
// unless its handlers may change them.
#include <array>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle_server_rig.h"
#include "m2_test.h"
#include "m2/btl_event.h"
#include "m2/btl_event_catalogue.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_main.h"
#include "m2/btl_server.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/vsk.h"

namespace btl_event_catalogue_test {

using namespace QZ_NS;

// The loop runs from 0 to 170, so both 0 and the ids past 164 must be answered as not raised.
TEST(EventCatalogue, EveryIdUpTo164IsRaisedButTheTwentyNoFunctionRaises) {
  const std::set<u32> never = {5, 10, 16, 20, 22, 23, 32, 47, 63, 66, 67, 73, 82, 95, 99, 102, 111, 113, 142, 146};
  for (u32 id = 0; id <= 170; id++) {
    const bool raised = id >= 1 && id <= 164 && !never.count(id);
    EXPECT_EQ(BattleEventCatalogue_IsRaised(id), raised) << id;
    if (const BattleEventCatalogueEntry *e = BattleEventCatalogue_Get(id)) {
      EXPECT_EQ(e->event, id);
    }
  }
  // 164 ids less the twenty above leaves 144 entries, so index 144 is the first past the end and
  // must give null.
  EXPECT_EQ(BattleEventCatalogue_GetCount(), 164u - never.size());
  EXPECT_EQ(BattleEventCatalogue_GetEntry(BattleEventCatalogue_GetCount()), nullptr);

  const BattleEventCatalogueEntry *speed = BattleEventCatalogue_Get(EVENT_CALCULATE_SPEED);
  ASSERT_NE(speed, nullptr);
  EXPECT_STREQ(speed->name, "EVENT_CALCULATE_SPEED");
  EXPECT_STREQ(speed->raiser, "ServerEvent_CalculateSpeed");
}

// ---------------------------------------------------------------- the flow's events against it

enum : u32 { P_MOVE = 54, P_PP = 58, P_HP = 160, P_MAX_HP = 161, P_ATTACK = 162, P_DEFENSE = 163, P_SPEED = 164 };
enum : u32 { MOVE_STRONG = 6 };

// What a probe answering every catalogued event saw.
struct Seen {
  // Calls by event id. Key 0 gathers every id the catalogue calls not raised, since their rows all
  // share the probe for 0.
  std::map<u32, u32> counts;
  // Kept as text and checked once after all the battles, so one run shows every fault.
  std::vector<std::string> faults;
};
// Event handlers are plain function pointers with no context argument for the test, so the probes
// share this global; SetUp clears it.
Seen gSeen;

// The target ids are tested as a range, which relies on VAR_TARGET_ID_1 to VAR_TARGET_ID_6 being
// numbered in a row.
bool IsCreatureId(u32 var) {
  return var == VAR_VREN_ID || var == VAR_ATTACKER_ID || var == VAR_DEFENDER_ID ||
         (var >= VAR_TARGET_ID_1 && var <= VAR_TARGET_ID_6);
}

// Counts the call first, even when the id has no entry, then checks the entry's inputs against the
// variables of the frame now open.
void Probe(u32 event) {
  gSeen.counts[event]++;
  const BattleEventCatalogueEntry *e = BattleEventCatalogue_Get(event);
  if (!e) return;
  // A zero ends the list early; a full list has no zero and stops at the array's size.
  for (u32 i = 0; i < BTL_EVENT_CATALOGUE_INPUTS && e->inputs[i]; i++) {
    const u32 var = e->inputs[i];
    s32 value = 0;
    std::ostringstream why;
    // Asking whether the variable exists tells a missing one from one set to 0. A missing one has
    // no value to try rewriting, so the loop moves on.
    if (!BattleEventVar_GetValueIfExist(var, &value)) {
      why << e->name << ": variable " << var << " not set";
      gSeen.faults.push_back(why.str());
      continue;
    }
    // A creature id that the entry also lists as an output may be rewritten, so it is exempt from
    // the check below.
    bool changeable = false;
    for (u32 o = 0; o < BTL_EVENT_CATALOGUE_OUTPUTS && e->outputs[o]; o++) changeable |= e->outputs[o] == var;
    // A rewrite with its own value changes nothing that a constant refuses.
    if (IsCreatureId(var) && !changeable && BattleEventVar_RewriteValue(var, value)) {
      why << e->name << ": creature id " << var << " can be rewritten";
      gSeen.faults.push_back(why.str());
    }
  }
}

// One handler per event id, so each call knows the event it serves.
template <u32 E> void ProbeFor(BattleEventItem *, BtlServerFlow *, u8, s32 *) { Probe(E); }
// Expands the sequence into one instance per number, in order, so that the index into the table
// equals the event id.
template <u32... E> constexpr std::array<BattleEventHandler, sizeof...(E)> Probes(std::integer_sequence<u32, E...>) {
  return {ProbeFor<E>...};
}
// 165 handlers cover ids 0 to 164; a higher id would index past the end.
constexpr auto kProbes = Probes(std::make_integer_sequence<u32, 165>());

class CatalogueFlow : public serverrig::ServerBattle {
 protected:
  void SetUp() override {
    ServerBattle::SetUp();
    gSeen = Seen{};
  }
  // One member per entry: its attack and speed.
  static void Fill(VoskParty *party, std::initializer_list<std::pair<u32, u32>> members) {
    // Empties the party before members are added, so the last index is the one just added.
    VoskParty_InitCore(party, PARTY_SLOTS);
    for (const auto &m : members) {
      PartyVsk *c = VoskParty_NewVsk(1, 5, 1, 0, 0, 0);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
      // The temporary creature is already freed, so the parameters go to the party's own member,
      // found as the last one.
      PartyVsk *in = VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
      const u32 values[][2] = {{P_MOVE, MOVE_STRONG}, {P_PP, 10},      {P_MAX_HP, 60},   {P_HP, 60},
                               {P_ATTACK, m.first},   {P_DEFENSE, 30}, {P_SPEED, m.second}};
      for (const auto &v : values) VoskParty_SetParam(in, v[0], &v[1]);
    }
  }
  // Client 0 gets `own` and any other client gets `foe`.
  void Make(u32 type, std::initializer_list<std::pair<u32, u32>> own, std::initializer_list<std::pair<u32, u32>> foe) {
    MakeBattle(type, BTL_STYLE_SINGLE, [&](VoskParty *party, u32 client) { Fill(party, client ? foe : own); });
  }
};

// The target sits from bit 4 and the move from bit 7: Fight(1) adds 16 and 6 * 128 = 768 to the
// action code.
u32 Fight(u32 target) { return BTL_ACTION_FIGHT | target << 4 | MOVE_STRONG << 7; }
// The member index takes the bits a fight uses for its move: Switch(1) adds 128.
u32 Switch(u32 member) { return BTL_ACTION_SWITCH | member << 7; }

TEST_F(CatalogueFlow, TheTurnsRaiseOnlyCataloguedEventsWithTheirVariables) {
  // The probe answers every catalogued event, after every other item.
  std::vector<BattleEventHandlerRow> rows;
  for (u32 i = 0; i < BattleEventCatalogue_GetCount(); i++) {
    const u32 event = BattleEventCatalogue_GetEntry(i)->event;
    rows.push_back({event, kProbes[event]});
  }
  // And the ids no function raises, which must never come.
  std::vector<BattleEventHandlerRow> never;
  // Starts at 1 because slot 0 is the shared counter for these ids, not an event under test.
  for (u32 id = 1; id < kProbes.size(); id++)
    if (!BattleEventCatalogue_IsRaised(id)) never.push_back({id, kProbes[0]});

  struct Case {
    const char *what;
    u32 type;
    std::initializer_list<std::pair<u32, u32>> own, foe;
    std::vector<std::pair<u32, u32>> turns;  // the two clients' words
  } cases[] = {
      {"fights until a faint", BTL_KIND_TRAINER, {{90, 20}}, {{40, 10}, {40, 10}},
       {{Fight(1), Fight(0)}, {Fight(1), Fight(0)}, {Fight(1), Fight(0)}, {Fight(1), Fight(0)}}},
      {"a switch against a fight", BTL_KIND_TRAINER, {{40, 20}, {40, 20}}, {{40, 10}},
       {{Switch(1), Fight(0)}, {Fight(1), Fight(0)}}},
      {"escapes from a wild creature", BTL_KIND_WILD, {{1, 10}}, {{1, 10}},
       {{BTL_ACTION_ESCAPE, Fight(0)}, {BTL_ACTION_ESCAPE, Fight(0)}, {BTL_ACTION_ESCAPE, Fight(0)}}},
  };
  // The counts are not cleared between cases, so an event expected below may come from any one of
  // the three battles.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Drop();
    Make(c.type, c.own, c.foe);
    // The flow's making set the event system up; the probes come after it.
    ASSERT_NE(BattleEvent_AddItem(EVENT_FACTOR_FIELD, 0, 7, 0, 0, rows.data(), (u32)rows.size()), nullptr);
    ASSERT_NE(BattleEvent_AddItem(EVENT_FACTOR_FIELD, 0, 7, 0, 0, never.data(), (u32)never.size()), nullptr);
    // Started only after both probe items are in place, so events raised while the battle opens
    // are checked too.
    BtlServerFlow_StartBattle(flow_);
    // A result other than FLOW_RESULT_NONE ends the case early, so the later turns listed are an
    // upper limit; the first case lists four.
    for (const auto &[own, foe] : c.turns)
      if (serverrig::RunTurn(flow_, own, foe) != FLOW_RESULT_NONE) break;
  }
  // Looks the key up with count, which adds nothing to the map, so a missing key stays missing.
  EXPECT_EQ(gSeen.counts.count(0), 0u) << "an id no function raises was raised";
  for (u32 event : {EVENT_ACTION_START, EVENT_CALCULATE_SPEED, EVENT_MOVE_EXECUTE_START, EVENT_DAMAGE_PROCESS,
                    EVENT_TURN_CHECK_END, EVENT_BEFORE_FAINT, EVENT_SWITCH_OUT_CONFIRM, EVENT_MEMBER_IN,
                    EVENT_CHECK_ESCAPE_BLOCKED})
    EXPECT_GT(gSeen.counts[event], 0u) << "the turns never raised event " << event;
  std::ostringstream faults;
  for (const std::string &f : gSeen.faults) faults << f << "\n";
  EXPECT_TRUE(gSeen.faults.empty()) << faults.str();
}

} // namespace btl_event_catalogue_test
