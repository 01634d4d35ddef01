// Forced switches: a wild single battle ends as an escape when the user's
// level allows; elsewhere a random healthy bench creature is dragged in by
// the seeded draw; blocked, fainted and absent targets stay.
#include "btl_turn_fixture.h"

namespace btl_svflow_force_test {

using namespace turnfix;

enum : u32 { MOVE = 46, EV_FORCE_CHECK = 139 };

using ForceSwitch = FlowTest;

// Each row goes in the table with both levels, so the rule can be read off it: 20 against 30
// fails, 25 against 25 and 30 against 20 succeed, and the last row succeeds at 20 against 30
// because the level test is skipped. Equal levels therefore count as enough.
TEST_F(ForceSwitch, InAWildSingleBattleTheLevelsDecideAndTheBattleEndsAsAnEscape) {
  struct Case {
    const char *what;
    u32 user, target;
    bool ignoreLevel, removed;
  } cases[] = {
      {"a lower-level user fails", 20, 30, false, false},
      {"the same level", 25, 25, false, true},
      {"a higher-level user", 30, 20, false, true},
      {"levels ignored", 20, 30, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Make(BTL_KIND_WILD, BTL_STYLE_SINGLE, {{{.level = c.user}}, {{.level = c.target}}});
    BtlServerFlow *f = flow_.get();
    // Starts as TRUE so that the later check proves the call itself writes FALSE, on success as
    // well as on failure.
    BOOL shown = TRUE;
    EXPECT_EQ(ServerControl_ForceSwitchCore(f, Vren(0, 0), Vren(1, 0), FALSE, &shown, MOVE, c.ignoreLevel, nullptr),
              c.removed);
    EXPECT_FALSE(shown);
    if (c.removed) {
      EXPECT_EQ(f->flowResult, FLOW_RESULT_ESCAPED);
      EXPECT_EQ(f->escapedClients.count, 1);
      EXPECT_EQ(f->escapedClients.ids[0], 0) << "the user's client";
      EXPECT_EQ(Only(Cmds(), 60), (std::vector<Cmd>{{60, {1, MOVE}}}));
      EXPECT_FALSE(DoesBattleVrenExist(&f->posTable, Id(1, 0)));
    } else {
      // A refusal leaves the flow untouched: no result, and not even a command that says the move
      // failed. With shown at FALSE, the caller can tell that nothing was displayed.
      EXPECT_EQ(f->flowResult, 0);
      EXPECT_TRUE(Cmds().empty());
    }
  }
}

TEST_F(ForceSwitch, ElsewhereARandomHealthyBenchCreatureIsDraggedIn) {
  std::vector<u32> chosen;
  for (u64 seed = 1; seed <= 8; seed++) {
    SCOPED_TRACE(seed);
    // Slot 1 is fainted below, so of the three on the bench slots 2 and 3 remain as candidates.
    Make(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{{}}, {{}, {}, {}, {}}}, seed);
    BtlServerFlow *f = flow_.get();
    SetHP(Vren(1, 1), 0);
    const u32 healthy[2] = {2, 3};
    // Takes the same draw the call will take, then rewinds the generator so both see the same
    // value. A draw of 0 picks slot 2 and a draw of 1 picks slot 3, so the draw indexes the
    // healthy creatures, not the party slots.
    const u32 want = healthy[BattleRandom(2)];
    Reseed();
    // Both ids are read before the call because the switch exchanges the two party slots;
    // afterwards the same lookups give the opposite answers.
    const u8 in = Id(1, want), out = Id(1, 0);
    BOOL shown = TRUE;
    EXPECT_TRUE(ServerControl_ForceSwitchCore(f, Vren(0, 0), Vren(1, 0), FALSE, &shown, MOVE, FALSE, nullptr));
    EXPECT_FALSE(shown);
    const auto cmds = Cmds();
    EXPECT_EQ(Only(cmds, 60), (std::vector<Cmd>{{60, {1, MOVE}}}));
    EXPECT_EQ(Only(cmds, 61), (std::vector<Cmd>{{61, {1, 0, want, 1}}}));
    EXPECT_EQ(Only(cmds, 91), (std::vector<Cmd>{{91, {845, in}}}));
    EXPECT_EQ(Id(1, 0), in);
    EXPECT_EQ(Id(1, want), out);
    EXPECT_EQ(GetExistVoskID(&f->posTable, 1), in);
    EXPECT_EQ(f->flowResult, 0);
    chosen.push_back(want);
  }
  // Both slots must turn up over the eight seeds; otherwise a fixed choice could pass the loop
  // unnoticed.
  EXPECT_NE(std::count(chosen.begin(), chosen.end(), 2u), 0);
  EXPECT_NE(std::count(chosen.begin(), chosen.end(), 3u), 0);

  // A forced replacement drags even in the wild; with nobody healthy on the
  // bench the move fails and nothing is told.
  Make(BTL_KIND_WILD, BTL_STYLE_SINGLE, {{{}}, {{}, {}}});
  BOOL shown = TRUE;
  EXPECT_TRUE(ServerControl_ForceSwitchCore(flow_.get(), Vren(0, 0), Vren(1, 0), TRUE, &shown, MOVE, FALSE, nullptr));
  Make(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE, {{{}}, {{}, {}, {}}});
  // In a double battle slots 0 and 1 stand in front, so slot 2 is the whole bench. Once it faints,
  // slot 1 must not be offered although it is healthy.
  SetHP(Vren(1, 2), 0);
  EXPECT_EQ(ServerControl_GetRandomSwitchSlot(flow_.get(), 1), -1) << "the bench starts after the two in front";
  EXPECT_FALSE(ServerControl_ForceSwitchCore(flow_.get(), Vren(0, 0), Vren(1, 0), FALSE, &shown, MOVE, FALSE, nullptr));
  EXPECT_TRUE(Cmds().empty());
}

TEST_F(ForceSwitch, BlockedFaintedAndAbsentTargetsStay) {
  Make(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{{}}, {{}, {}}});
  BtlServerFlow *f = flow_.get();
  BOOL shown = TRUE;
  // The handler answers the check event by setting value 65, which is enough to refuse the switch.
  // The event names the target in value 4, not the user.
  Handlers() = [&](BtlServerFlow *, u32 event) {
    if (event != EV_FORCE_CHECK) return;
    EXPECT_EQ(BattleEventVar_GetValue(4), Id(1, 0));
    BattleEventVar_RewriteValue(65, 1);
  };
  EXPECT_FALSE(ServerControl_ForceSwitchCore(f, Vren(0, 0), Vren(1, 0), FALSE, &shown, MOVE, FALSE, nullptr));
  EXPECT_FALSE(shown) << "no handler told why";
  // Removed so that the refusals below come from the target's own state and not from the handler.
  Handlers() = nullptr;
  SetHP(Vren(1, 0), 0);
  EXPECT_FALSE(ServerControl_ForceSwitchCore(f, Vren(0, 0), Vren(1, 0), FALSE, &shown, MOVE, FALSE, nullptr));
  // HP is restored first, which leaves the missing entry in the position table as the one reason
  // for the last refusal.
  SetHP(Vren(1, 0), 40);
  BtlPosVosk_RemoveVren(&f->posTable, Id(1, 0));
  EXPECT_FALSE(ServerControl_ForceSwitchCore(f, Vren(0, 0), Vren(1, 0), FALSE, &shown, MOVE, FALSE, nullptr));
  EXPECT_TRUE(Cmds().empty());
  EXPECT_EQ(Id(1, 0), GetVrenID(Vren(1, 0)));
}

} // namespace btl_svflow_force_test
