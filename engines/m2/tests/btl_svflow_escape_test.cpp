// Escaping: the odds against the opposing lead's speed with the seeded
// draw, the failed try's count and message, the one message of a battle by
// battle type, trapped creatures and sure escapes, and the run question.
#include "btl_turn_fixture.h"

namespace btl_svflow_escape_test {

using namespace turnfix;

// Checks who gets away from a battle, what is told about it and what is counted. A case builds a
// battle with chosen speeds, may install a handler that rewrites variable 65 or 81 when an event
// asks, then runs the escape and compares its result, the queued commands, the escaped clients and
// the try count. Where a draw decides, the test makes the same draw first and then rewinds the
// generator. Commands pile up in the queue, so it is emptied between two escapes of one battle.
enum : u32 { EV_SURE = 11, EV_BLOCKED = 12, EV_MESSAGE = 13, FAILED_RECORD = 78 };

using Escape = FlowTest;

TEST_F(Escape, TheOddsFollowTheSpeedsAndTheTriesWithTheSeededDraw) {
  struct Case {
    const char *what;
    u32 mine, theirs, tries;
    // The rows fit mine * 128 / theirs + 30 * tries in whole numbers: 50 against 100 gives 64,
    // four failures at equal speed give 128 + 120 = 248, and 1 against 250 after nine gives 0 +
    // 270.
    s32 odds;  // out of 256; -1 when the faster creature needs no draw
  } cases[] = {
      {"faster", 101, 100, 0, -1},
      {"half as fast", 50, 100, 0, 64},
      {"as fast", 100, 100, 0, 128},
      {"as fast after four failures", 100, 100, 4, 248},
      {"as fast after five failures: sure", 100, 100, 5, 278},
      {"far slower after nine failures: sure", 1, 250, 9, 270},
      {"an opposing speed of 0 divides as the handheld does", 0, 0, 2, 60},
  };
  for (const Case &c : cases) {
    // A few seeds, and the seeds whose draw is just below and at the odds.
    std::vector<u64> seeds = {1, 2, 3, 4, 5, 6};
    for (s32 edge : {c.odds - 1, c.odds}) {
      // A draw lies in 0 to 255, so rows at -1, 270 or 278 have no edge to look for and run on the
      // six fixed seeds alone.
      if (edge < 0 || edge > 255) continue;
      for (u64 seed = 7;; seed++) {
        MATHRandContext32 ctx;
        MATH_InitRand32(&ctx, seed);
        // Each candidate seed is judged by its first draw, which is the one the escape will use.
        // For odds of 64 the search finds a seed drawing 63, which escapes, and one drawing 64,
        // which does not.
        BtlCalc_Init(&ctx, 0);
        if ((s32)BattleRandom(256) != edge) continue;
        seeds.push_back(seed);
        break;
      }
    }
    u32 escaped = 0;
    for (u64 seed : seeds) {
      SCOPED_TRACE(testing::Message() << c.what << ", seed " << seed);
      Make(BTL_KIND_WILD, BTL_STYLE_SINGLE, {{{.speed = c.mine}}, {{.speed = c.theirs}}}, seed);
      BtlServerFlow *f = flow_.get();
      f->escapeTries = (u8)c.tries;
      const bool want = c.odds < 0 || (s32)BattleRandom(256) < c.odds;
      // Working out the expected result used up the first draw; without the rewind the escape
      // would roll a different number.
      Reseed();
      const u32 failures = Record(FAILED_RECORD);
      EXPECT_EQ(ServerControl_Escape(f, Vren(0, 0)), want);
      escaped += want;
      if (want) {
        EXPECT_EQ(Cmds(), (std::vector<Cmd>{{92, {72, 1386}}}));
        EXPECT_EQ(f->escapedClients.count, 1);
        EXPECT_EQ(f->escapedClients.ids[0], 0);
        EXPECT_EQ(f->escapeTries, c.tries);
      } else {
        EXPECT_EQ(Cmds(), (std::vector<Cmd>{{90, {73}}}));
        EXPECT_EQ(f->escapedClients.count, 0);
        // The failure is counted after the roll, so this try was still judged by the old count.
        EXPECT_EQ(f->escapeTries, c.tries + 1);
        EXPECT_EQ(Record(FAILED_RECORD), failures + 1);
      }
    }
    if (c.odds == 128) {
      EXPECT_LT(escaped, seeds.size()) << "an equal speed is not always enough";
    }
  }
}

TEST_F(Escape, FailedTriesStopCountingAtThirty) {
  Make(BTL_KIND_WILD, BTL_STYLE_SINGLE, {{{.speed = 0}}, {{.speed = 0}}});
  // Thirty tries alone are worth 900 out of 256, so only the handler's block can make this escape
  // fail.
  flow_->escapeTries = 30;
  Handlers() = [](BtlServerFlow *, u32 event) {
    if (event == EV_BLOCKED) BattleEventVar_RewriteValue(65, 1);
  };
  EXPECT_FALSE(ServerControl_Escape(flow_.get(), Vren(0, 0)));
  EXPECT_EQ(flow_->escapeTries, 30);
}

TEST_F(Escape, OnlyTheFirstEscapeOfABattleIsToldAndHowDependsOnTheBattle) {
  struct Case {
    const char *what;
    u32 type;
    u8 comm;
    u32 client;
    std::vector<Cmd> told;
  } cases[] = {
      {"the player in the wild", BTL_KIND_WILD, 0, 0, {{92, {72, 1386}}}},
      {"the wild creature", BTL_KIND_WILD, 0, 1, {{92, {75, 1386, 12}}}},
      {"a trainer battle: sure and untold", BTL_KIND_TRAINER, 0, 0, {}},
      {"a trainer running", BTL_KIND_TRAINER, 0, 1, {}},
      {"a link battle", BTL_KIND_COMM, 1, 0, {{90, {198}}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Make(c.type, BTL_STYLE_DOUBLE, {{{.speed = 90}, {.speed = 90}}, {{.speed = 1}, {.speed = 1}}});
    setup_->commMode = c.comm;
    BtlServerFlow *f = flow_.get();
    EXPECT_TRUE(ServerControl_Escape(f, Vren(c.client, 0)));
    EXPECT_EQ(Cmds(), c.told);
    queue_.length = 0;
    // The partner's escape also succeeds, but it adds neither a message nor a second entry for the
    // same client.
    EXPECT_TRUE(ServerControl_Escape(f, Vren(c.client, 1)));
    EXPECT_TRUE(Cmds().empty()) << "the second escape";
    EXPECT_EQ(f->escapedClients.count, 1);
    EXPECT_EQ(f->escapedClients.ids[0], c.client);
  }
}

TEST_F(Escape, ATrappedCreatureStaysUnlessItsEscapeIsSure) {
  // At 90 against 1 the player would get away on speed, so a failure here comes from the trap.
  Make(BTL_KIND_WILD, BTL_STYLE_SINGLE, {{{.speed = 90}}, {{.speed = 1}}});
  BtlServerFlow *f = flow_.get();
  bool sure = false, blockedAsked = false, ownMessage = false;
  Handlers() = [&](BtlServerFlow *, u32 event) {
    if (event == EV_SURE && sure) BattleEventVar_RewriteValue(81, 1);
    if (event == EV_BLOCKED) {
      blockedAsked = true;
      BattleEventVar_RewriteValue(65, 1);
    }
    // Rewriting 81 during this event takes over the telling. The handler queues nothing itself, so
    // the queue stays empty.
    if (event == EV_MESSAGE && ownMessage) BattleEventVar_RewriteValue(81, 1);
  };
  EXPECT_FALSE(ServerControl_Escape(f, Vren(0, 0)));
  EXPECT_TRUE(blockedAsked);
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{{90, {73}}}));
  queue_.length = 0;
  EXPECT_FALSE(ServerControl_Escape(f, Vren(1, 0)));
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{{91, {875, Id(1, 0)}}})) << "the wild creature's failure";
  EXPECT_EQ(f->escapeTries, 1) << "counted for the player only";

  queue_.length = 0;
  sure = true;
  ownMessage = true;
  blockedAsked = false;
  EXPECT_TRUE(ServerControl_Escape(f, Vren(0, 0)));
  EXPECT_FALSE(blockedAsked) << "a sure escape skips the trap";
  EXPECT_TRUE(Cmds().empty()) << "a handler told it";
  EXPECT_TRUE(f->flowFlags & 4);
}

TEST_F(Escape, TheRunQuestionEscapesWithThePlayersFirstCreatureOnAnEmptyQueue) {
  // After a faint in the wild: the fainted lead is still the party's first,
  // faster than the foe, and a fainted creature is never held by a trap.
  Make(BTL_KIND_WILD, BTL_STYLE_SINGLE, {{{.speed = 90}, {.speed = 1}}, {{.speed = 50}}});
  SetHP(Vren(0, 0), 0);
  Handlers() = [](BtlServerFlow *, u32 event) {
    if (event == EV_BLOCKED) BattleEventVar_RewriteValue(65, 1);
  };
  // A leftover command is queued first: the run question must drop it, or it would stand before
  // the escape message.
  BtlServerCmdQueue_Put(&queue_, 86);
  EXPECT_TRUE(BtlServerFlow_TryEscape(flow_.get()));
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{{92, {72, 1386}}}));
}

} // namespace btl_svflow_escape_test
