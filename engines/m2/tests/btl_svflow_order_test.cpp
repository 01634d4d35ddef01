// The turn's action order: the key of each kind of action, the speed with
// its multiplier, paralysis, cap and reversal, the coin toss of equal keys,
// peer words that name nobody, the processing of an entry, the iterator
// over the creatures in battle and the handlers' reordering.
#include <algorithm>
#include <array>

#include "btl_turn_fixture.h"

// The fake handlers stand in for the event system while a case sets them.
extern "C" {
void __real__ZN3kav24BattleEvent_CallHandlersEPNS_13BtlServerFlowEj(kav::BtlServerFlow *flow, u32 event);
// The linker's wrap option sends calls of the mangled function here and keeps the original
// reachable under the real prefix. Both names must match the function's mangled signature exactly.
// When a test has set no handler, the call passes through unchanged.
void __wrap__ZN3kav24BattleEvent_CallHandlersEPNS_13BtlServerFlowEj(kav::BtlServerFlow *flow, u32 event) {
  if (turnfix::Handlers()) turnfix::Handlers()(flow, event);
  else __real__ZN3kav24BattleEvent_CallHandlersEPNS_13BtlServerFlowEj(flow, event);
}
}

namespace btl_svflow_order_test {

using namespace turnfix;

enum : u32 { MOVE = 20, EV_SPECIAL = 15, EV_PRIORITY = 17, EV_SPEED = 19 };

// The key is compared as one number, larger first, so the fields rank from the top bits down:
// class in bits 22 to 24, priority in 16 to 21, special priority in 13 to 15, speed in the low 13.
// A neutral move at speed 30 is 7 << 16 | 1 << 13 | 30 = 466974; a switch is 3 << 22 | 1 << 13 |
// 30 = 12591134 and goes first.
u32 Class(u32 key) { return key >> 22 & 7; }
u32 Priority(u32 key) { return key >> 16 & 0x3F; }
u32 Special(u32 key) { return key >> 13 & 7; }
u32 Speed(u32 key) { return key & 0x1FFF; }

// Adds a way to run the real ordering from raw action words. The result is left in the flow as
// well as returned, so tests can go on to process or rearrange the same entries.
class ActionOrder : public FlowTest {
 protected:
  // Orders the given words of each client; the entries in order.
  std::vector<BtlFlowActionEntry> Order(std::vector<std::vector<u32>> words) {
    // Zeroed so that clients not listed by the test have a count of 0 and contribute no entries.
    BtlClientActions actions{};
    for (u32 c = 0; c < words.size(); c++) {
      for (u32 i = 0; i < words[c].size(); i++) actions.words[c][i] = words[c][i];
      actions.counts[c] = (u8)words[c].size();
    }
    BtlServerFlow *f = flow_.get();
    // The count is stored in the flow because the reordering functions work on the flow's own
    // array and need to know where it ends. The vector returned below is a copy; changes to the
    // flow's entries do not show in it.
    f->actionCount = (u8)ActionOrder_Build(f, &actions, f->actionOrder);
    return {f->actionOrder, f->actionOrder + f->actionCount};
  }
  std::vector<u8> Ids(const std::vector<BtlFlowActionEntry> &entries) {
    std::vector<u8> ids;
    for (const BtlFlowActionEntry &e : entries) ids.push_back(GetVrenID(e.creature));
    return ids;
  }
};

TEST_F(ActionOrder, EachKindOfActionGetsItsClassAndPriorityField) {
  struct Case {
    const char *what;
    u32 type, client, word;
    u32 cls, priority, special, speed;
  } cases[] = {
      {"none: the fixed key", BTL_KIND_TRAINER, 0, Word(BTL_ACTION_NONE), 4, 0, 1, 0},
      {"fight", BTL_KIND_TRAINER, 0, Fight(MOVE, 1), 0, 7, 1, 30},
      {"item", BTL_KIND_TRAINER, 0, Word(BTL_ACTION_ITEM), 2, 0, 1, 30},
      {"switch", BTL_KIND_TRAINER, 0, Switch(0, 1), 3, 0, 1, 30},
      {"the player's escape in the wild", BTL_KIND_WILD, 0, Word(BTL_ACTION_ESCAPE), 4, 0, 1, 30},
      {"the wild creature's escape, like a move", BTL_KIND_WILD, 1, Word(BTL_ACTION_ESCAPE), 0, 0, 1, 40},
      {"a trainer's escape", BTL_KIND_TRAINER, 1, Word(BTL_ACTION_ESCAPE), 4, 0, 1, 40},
      {"shift to the centre", BTL_KIND_TRAINER, 0, Word(BTL_ACTION_SHIFT), 0, 7, 1, 30},
      {"rotation", BTL_KIND_TRAINER, 0, Word(BTL_ACTION_ROTATION), 1, 0, 1, 30},
      {"recharge", BTL_KIND_TRAINER, 0, Word(BTL_ACTION_RECHARGE), 0, 7, 1, 30},
      {"end: no key", BTL_KIND_TRAINER, 0, Word(BTL_ACTION_END), 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The three speeds differ so that the speed field shows whose speed was used: 30 is client 0's
    // front creature, 35 its bench and 40 the foe. The switch row gives 30, so the creature that
    // leaves sets the speed, not the one that enters.
    Make(c.type, BTL_STYLE_SINGLE, {{{.speed = 30}, {.speed = 35}}, {{.speed = 40}}});
    std::vector<std::vector<u32>> words(2);
    // The other client sends no words, so exactly one entry must result.
    words[c.client] = {c.word};
    const auto order = Order(words);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(Class(order[0].key), c.cls);
    EXPECT_EQ(Priority(order[0].key), c.priority);
    EXPECT_EQ(Special(order[0].key), c.special);
    EXPECT_EQ(Speed(order[0].key), c.speed);
    EXPECT_EQ(order[0].client, c.client);
    EXPECT_FALSE(order[0].done);
  }
}

TEST_F(ActionOrder, HandlersSetPriorityAndSpecialPriorityButNotBesideARotation) {
  // Speeds of 90 against 10 make sure that the slow creature can lead only through its priority, 8
  // against the usual 7.
  Make(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{{.speed = 90}, {}, {}}, {{.speed = 10}}});
  const u8 slow = Id(1, 0);
  // The slower creature's move goes first by priority; a quick-claw kind of
  // handler raises the special priority of every fight.
  Handlers() = [&](BtlServerFlow *, u32 event) {
    // Value 3 names the creature being asked about, which lets the handler raise a single one.
    // Values 24 and 17 reach the key's priority and special priority fields unchanged, as 8 and 3.
    if (event == EV_PRIORITY && BattleEventVar_GetValue(3) == slow) BattleEventVar_RewriteValue(24, 8);
    if (event == EV_SPECIAL) BattleEventVar_RewriteValue(17, 3);
  };
  auto order = Order({{Fight(MOVE, 1)}, {Fight(MOVE, 0)}});
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(GetVrenID(order[0].creature), slow);
  EXPECT_EQ(Priority(order[0].key), 8u);
  EXPECT_EQ(Special(order[0].key), 3u);
  EXPECT_EQ(Special(order[1].key), 3u);

  // The same handlers are still set. One rotation word keeps the special priority at its default
  // of 1 for all the entries, including the foe's move.
  order = Order({{Word(BTL_ACTION_ROTATION, 2), Fight(MOVE, 1)}, {Fight(MOVE, 0)}});
  for (const BtlFlowActionEntry &e : order) EXPECT_EQ(Special(e.key), 1u) << "applied after the rotations";
}

TEST_F(ActionOrder, SpeedIsMultipliedSlowedByParalysisCappedAndReversed) {
  // A ratio of 4096 stands for one, so 8192 doubles. A ratio of 1 would round a speed of 100 to 0
  // but gives 10 because the multiplier has a lower bound. Paralysis keeps a quarter, rounded
  // down: 101 becomes 25. Doubling 9000 gives 18000, cut to 10000. Reversal subtracts from 10000,
  // so 1809 becomes 8191, provided the caller allows it.
  struct Case {
    const char *what;
    u32 stat, status;
    s32 ratio;
    bool reverse, allow;
    u32 want;
  } cases[] = {
      {"plain", 100, 0, 4096, false, true, 100},
      {"doubled", 100, 0, 8192, false, true, 200},
      {"the multiplier's floor", 100, 0, 1, false, true, 10},
      {"paralysed", 101, 1, 4096, false, true, 25},
      {"capped", 9000, 0, 8192, false, true, 10000},
      {"reversed", 1809, 0, 4096, true, true, 8191},
      {"reversal not allowed", 1809, 0, 4096, true, false, 1809},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Make(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{{.speed = c.stat, .status = c.status}}, {{}}});
    Handlers() = [&](BtlServerFlow *, u32 event) {
      if (event != EV_SPEED) return;
      // Handlers can read the base speed in value 47 but not replace it. They act through the
      // ratio in value 53 and the reversal switch in value 74.
      EXPECT_EQ(BattleEventVar_GetValue(47), (s32)c.stat);
      EXPECT_FALSE(BattleEventVar_RewriteValue(47, 1)) << "the speed is fixed";
      BattleEventVar_MulValue(53, c.ratio);
      if (c.reverse) BattleEventVar_RewriteValue(74, 1);
    };
    EXPECT_EQ(ServerEvent_CalculateSpeed(flow_.get(), Vren(0, 0), c.allow), c.want);
  }
}

TEST_F(ActionOrder, UnderReversedOrderASpeedOf8192OrMoreKeepsOnlyItsLow13Bits) {
  // The speeds sit on both sides of the limit: 1809 reverses to 8191, the largest value 13 bits
  // can hold, and 1808 to 8192, which is one too many.
  Make(BTL_KIND_TRAINER, BTL_STYLE_TRIPLE,
       {{{.speed = 100}, {.speed = 1808}, {.speed = 1809}}, {{.speed = 1}, {.speed = 1}, {.speed = 1}}});
  // The order without a handler is taken first as a reference: fastest to slowest, 1809, 1808,
  // 100.
  const std::vector<u8> forward = Ids(Order({{Fight(MOVE, 1), Fight(MOVE, 1), Fight(MOVE, 1)}, {}}));
  EXPECT_EQ(forward, (std::vector<u8>{Id(0, 2), Id(0, 1), Id(0, 0)}));
  Handlers() = [](BtlServerFlow *, u32 event) {
    if (event == EV_SPEED) BattleEventVar_RewriteValue(74, 1);
  };
  // 10000 - 1809 = 8191 first, 9900 wraps to 1708, 8192 wraps to 0.
  const auto reversed = Order({{Fight(MOVE, 1), Fight(MOVE, 1), Fight(MOVE, 1)}, {}});
  EXPECT_EQ(Ids(reversed), (std::vector<u8>{Id(0, 2), Id(0, 0), Id(0, 1)}));
  EXPECT_EQ(Speed(reversed[2].key), 0u);
}

TEST_F(ActionOrder, EqualKeysAreDecidedByAFreshCoinTossAtEachComparison) {
  Make(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{{}}, {{}}});
  for (u64 seed = 1; seed <= 48; seed++) {
    SCOPED_TRACE(seed);
    MATH_InitRand32(&seed_, seed);
    Reseed();
    BtlFlowActionEntry e[3]{};
    // With every key at 0, the action field serves as a label that shows where each entry ended
    // up.
    for (u32 i = 0; i < 3; i++) e[i].action = i;  // the entries' own marks; every key 0
    ActionOrder_Sort(e, 3);
    // The same generator draws one toss per comparison of the selection sort.
    Reseed();
    // Repeats the sort by hand: each later entry is compared with the current place, and on a tie
    // a toss of 1 swaps them at once. Tosses of 1, 0, 1 turn 0 1 2 into 1 0 2, leave it, then give
    // 1 2 0. Any change to the order or number of comparisons changes the outcome for a given
    // seed.
    std::array<u32, 3> want = {0, 1, 2};
    for (u32 i = 0; i < 3; i++)
      for (u32 j = i + 1; j < 3; j++)
        if (BattleRandom(2) == 1) std::swap(want[i], want[j]);
    EXPECT_EQ((std::array<u32, 3>{e[0].action, e[1].action, e[2].action}), want);
  }

  // Unequal keys draw nothing.
  Reseed();
  BtlFlowActionEntry e[3]{};
  // The keys go in ascending and must come out descending, so each comparison has a clear winner.
  for (u32 i = 0; i < 3; i++) e[i].key = i;
  ActionOrder_Sort(e, 3);
  EXPECT_EQ(e[0].key, 2u);
  EXPECT_EQ(e[2].key, 0u);
  // If the sort had used a draw, this value would be a later one in the sequence than the first
  // value after reseeding.
  const u32 next = BattleRandom(1000);
  Reseed();
  EXPECT_EQ(next, BattleRandom(1000));
}

TEST_F(ActionOrder, PeerWordsThatNameNobodyMakeNoEntry) {
  struct Case {
    const char *what;
    std::vector<u32> words;
    std::vector<u32> slots;  // the party slots of the entries made, in word order
  } cases[] = {
      {"a switch from a slot past the party", {Switch(7, 1)}, {}},
      {"a client out of creatures stops there", {Switch(0, 0) | 1u << 10, Fight(MOVE, 1)}, {}},
      {"the slot counter runs past the party", {Fight(MOVE, 1), Fight(MOVE, 1), Fight(MOVE, 1)}, {0, 1}},
      {"a rotation's next word is the rotated creature's", {Word(BTL_ACTION_ROTATION, 2), Fight(MOVE, 1)}, {1, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Make(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{{.speed = 20}, {.speed = 10}}, {{}}});
    const auto order = Order({c.words, {}});
    std::vector<u32> slots;
    for (const auto &e : order) slots.push_back((u32)BattleParty_FindVrenID(GetPartyData(&w_.serverCon, 0), GetVrenID(e.creature)));
    // The entries come in action order, which depends on speed, so the slots are sorted before
    // comparing. Only which creatures got entries matters here.
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, c.slots);
  }
}

TEST_F(ActionOrder, AfterAnEscapeOnlyEscapesActAndEveryEntryIsMarkedDone) {
  Make(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{{.speed = 90}}, {{.speed = 10}}});
  std::vector<u32> started;
  Handlers() = [&](BtlServerFlow *, u32 event) {
    // Event 1 carries the action type in value 12 when an action really starts. Recording it
    // separates actions carried out from those merely passed over.
    if (event == 1) started.push_back((u32)BattleEventVar_GetValue(12));
  };
  // The escape has class 4 and the move class 0, so entry 0 is the escape and entry 1 the foe's
  // move.
  Order({{Word(BTL_ACTION_ESCAPE)}, {Fight(MOVE, 0)}});
  BtlServerFlow *f = flow_.get();
  f->flowResult = FLOW_RESULT_ESCAPED;
  EXPECT_EQ(ActionOrder_Proc(f, &f->actionOrder[0]), (u32)BTL_ACTION_ESCAPE);
  // The type is returned even though the move was held back, so the return value alone does not
  // show that the action took place; the record of started actions does.
  EXPECT_EQ(ActionOrder_Proc(f, &f->actionOrder[1]), (u32)BTL_ACTION_FIGHT);
  EXPECT_EQ(started, (std::vector<u32>{BTL_ACTION_ESCAPE}));
  EXPECT_TRUE(f->actionOrder[1].done);
  // The done mark makes processing safe to repeat: a second call returns 0 and does nothing more.
  EXPECT_EQ(ActionOrder_Proc(f, &f->actionOrder[1]), 0u) << "done already";
  // The event frames opened during processing must all be closed again, also on the path where the
  // action is skipped.
  EXPECT_EQ(f->frameDepth, 0u);
  EXPECT_EQ(BtlClientIDList_GetCount(&f->escapedClients), 1u);

  // A fainted creature and one off the field do not act either.
  f->flowResult = 0;
  started.clear();
  SetHP(Vren(1, 0), 0);
  Order({{}, {Fight(MOVE, 0)}});
  ActionOrder_Proc(f, &f->actionOrder[0]);
  BtlPosVosk_RemoveVren(&f->posTable, Id(0, 0));
  Order({{Fight(MOVE, 1)}, {}});
  ActionOrder_Proc(f, &f->actionOrder[0]);
  EXPECT_TRUE(started.empty());
}

TEST_F(ActionOrder, TheIteratorVisitsTheFrontCreaturesThatStandAndARotationsThreeMembers) {
  Make(BTL_KIND_TRAINER, BTL_STYLE_TRIPLE, {{{}, {.hp = 0}, {}}, {{}, {}}});
  std::vector<u8> seen;
  BtlFlowVrenIter iter;
  BtlFlowVrenIter_Init(&iter, flow_.get());
  BtlFlowVrenIter_SetRotation(&iter, flow_.get());  // no rotation battle: nothing changes
  BattleVren *v;
  while (BtlFlowVrenIter_Next(&iter, flow_.get(), &v)) seen.push_back(GetVrenID(v));
  // The fainted member went to the back of the party when it was made.
  EXPECT_EQ(seen, (std::vector<u8>{Id(0, 0), Id(0, 1), Id(1, 0), Id(1, 1)}));

  Make(BTL_KIND_TRAINER, BTL_STYLE_ROTATION, {{{}, {}, {}, {}}, {{}}});
  // The front creature faints after the battle is made, so unlike above it keeps slot 0.
  SetHP(Vren(0, 0), 0);
  seen.clear();
  BtlFlowVrenIter_Init(&iter, flow_.get());
  while (BtlFlowVrenIter_Next(&iter, flow_.get(), &v)) seen.push_back(GetVrenID(v));
  EXPECT_EQ(seen, (std::vector<u8>{Id(1, 0)})) << "the fainted front creature only";
  seen.clear();
  BtlFlowVrenIter_Init(&iter, flow_.get());
  // Must come after Init, which starts a new walk, and before the first step. It widens the walk
  // from the front creature to slots 0 to 2; slot 3 is still bench and is not visited.
  BtlFlowVrenIter_SetRotation(&iter, flow_.get());
  while (BtlFlowVrenIter_Next(&iter, flow_.get(), &v)) seen.push_back(GetVrenID(v));
  EXPECT_EQ(seen, (std::vector<u8>{Id(0, 1), Id(0, 2), Id(1, 0)}));
}

TEST_F(ActionOrder, HandlersMoveEntriesForwardSendThemLastOrMarkThemDone) {
  Make(BTL_KIND_TRAINER, BTL_STYLE_TRIPLE, {{{.speed = 60}, {.speed = 50}, {.speed = 40}}, {{.speed = 30}, {.speed = 20}}});
  BtlServerFlow *f = flow_.get();
  const u8 a = Id(0, 0), b = Id(0, 1), c = Id(0, 2), d = Id(1, 0), e = Id(1, 1);
  // The reordering functions change the flow's array in place, so each group of checks starts from
  // the order a b c d e again. Moves are shared on purpose: a, c and e use MOVE, b and d one of
  // their own. Entry 0 is marked done as if a had already acted.
  auto fresh = [&] {
    Order({{Fight(MOVE, 1), Fight(MOVE + 1, 1), Fight(MOVE, 1)}, {Fight(MOVE + 2, 0), Fight(MOVE, 0)}});
    f->actionOrder[0].done = 1;
  };
  auto ids = [&] {
    std::vector<u8> out;
    for (u32 i = 0; i < f->actionCount; i++) out.push_back(GetVrenID(f->actionOrder[i].creature));
    return out;
  };
  fresh();
  ASSERT_EQ(ids(), (std::vector<u8>{a, b, c, d, e}));
  // Moves entry 4 to the first place not yet done, index 1, and shifts b, c and d back by one.
  // Entries already done keep their places.
  EXPECT_TRUE(ActionOrderTool_Interrupt(f, &f->actionOrder[4], 0));
  EXPECT_EQ(ids(), (std::vector<u8>{a, e, b, c, d}));
  EXPECT_FALSE(ActionOrderTool_Interrupt(f, &f->actionOrder[1], 0)) << "already the first not done";

  fresh();
  EXPECT_TRUE(ActionOrder_SendToLast(f, b));
  EXPECT_EQ(ids(), (std::vector<u8>{a, c, d, e, b}));
  EXPECT_FALSE(ActionOrder_SendToLast(f, a)) << "done";

  fresh();
  EXPECT_TRUE(ActionOrder_InterruptReserve(f, d));
  EXPECT_EQ(ids(), (std::vector<u8>{a, d, b, c, e}));

  fresh();
  // Both c and e jump ahead of b, and c stays before e. Moving each match to the very front would
  // have reversed them.
  EXPECT_TRUE(ActionOrder_InterruptReserveByMove(f, MOVE));
  EXPECT_EQ(ids(), (std::vector<u8>{a, c, e, b, d})) << "a is done; c and e move up in turn";
  EXPECT_FALSE(ActionOrder_InterruptReserveByMove(f, MOVE + 9));

  fresh();
  // The searches return pointers into the flow's own array, so a result is valid only until the
  // order is changed again.
  EXPECT_EQ(ActionOrder_SearchByMoveID(f, MOVE, 0), &f->actionOrder[2]) << "a's is done";
  EXPECT_EQ(ActionOrder_SearchAllyByMove(f, MOVE, a), &f->actionOrder[2]);
  // From e, the search skips e itself and finds d on its side with a different move. Matches on
  // the other side do not count.
  EXPECT_EQ(ActionOrder_SearchAllyByMove(f, MOVE, e), nullptr) << "no other foe uses it";
  EXPECT_TRUE(ActionOrder_ForceDone(f, c));
  EXPECT_TRUE(f->actionOrder[2].done);
  EXPECT_EQ(ActionOrder_GetIndex(f, &f->actionOrder[3]), 3);
  // A null entry gives the count, one past the last index, so callers must compare with the count
  // and not with a negative value.
  EXPECT_EQ(ActionOrder_GetIndex(f, nullptr), (s32)f->actionCount);
}

} // namespace btl_svflow_order_test
