// The battle script machine running scripts in a battle started from the
// field: calls four deep and the refused fifth, the end command's frames
// locally and in a link battle, jumps both ways, and the scripts it ends
// itself (a word past the command table, a jump out of the member, one
// that never waits, a member too big to load).
#include "battle_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;
using ftest::Script;

namespace f_battle_script_run_test {

constexpr u32 kWork = 9, kFree1 = 56, kFree2 = 63;

class BattleScriptRun : public ftest::BattleScriptTest {};

// 400 calls 401 ... calls 404 (depth 4); 404's call is refused and it goes
// on. Each adds its bit after its call returns, one script end a frame.
TEST_F(BattleScriptRun, CallsNestFourDeepAndEachEndReturnsInTheNextFrame) {
  std::map<u32, Script> scripts;
  for (u32 level = 0; level < 5; level++)
    scripts[400 + level] =
        Script().Op("Call", {(int)(401 + level)}).Op("UpdateVar", {BTLOP_ADD, kWork, 1 << level}).Op("End");
  WriteScripts(1, scripts);
  struct Run {
    u32 frames, work, depth, asserts;
  } local{}, link{};
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    for (Run *r : {&local, &link}) {
      if (r == &link) sys->battleType |= BT_LINK;
      ctx->calcWork = 0;
      gAsserts = 0;
      r->frames = RunScript(sys, ctx, 1, 400);
      r->work = ctx->calcWork, r->depth = ctx->scriptDepth, r->asserts = gAsserts;
    }
    sys->battleType &= ~BT_LINK;
  });
  EXPECT_EQ(local.work, 31u);
  EXPECT_EQ(local.frames, 5u) << "one frame down to 404's end, then one a return";
  EXPECT_EQ(local.depth, 0u);
  EXPECT_EQ(local.asserts, 1u) << "the fifth call";
  EXPECT_EQ(link.work, 31u);
  EXPECT_EQ(link.frames, 15u) << "one command a frame";
}

// A jump of 0 goes on with the next command, a negative one repeats: the
// loop adds 1 until the word passes 4. Jumping out of the member ends the
// script there, as do a command word past the table (in a called script:
// back to the caller) and a command whose operands run past the member.
TEST_F(BattleScriptRun, JumpsGoBothWaysAndScriptsEndAtBadWords) {
  WriteScripts(
      1,
      {
          {400, Script()
                    .Op("GoTo", {"next"})
                    .Label("next")
                    .Label("loop")
                    .Op("UpdateVar", {BTLOP_ADD, kWork, 1})
                    .Op("CompareVarToValue", {BTLCMP_LESS_EQUAL, kWork, 4, "loop"})
                    .Op("End")},
          {401,
           Script().Op("UpdateVar", {BTLOP_SET, kFree1, 1}).Op("GoTo", {5000}).Op("UpdateVar", {BTLOP_SET, kFree1, 2})},
          {402, Script().Op("Call", {403}).Op("UpdateVar", {BTLOP_SET, kFree2, 7}).Op("End")},
          {403, Script().Op("UpdateVar", {BTLOP_SET, kFree2, 1}).Word(223).Op("UpdateVar", {BTLOP_SET, kFree2, 2})},
          // The last command lacks its value, the message its kind's operands.
          {404, Script().Op("UpdateVar", {BTLOP_SET, kWork, 5}).Word(50).Word(BTLOP_SET).Word(kWork)},
          {405, Script().Op("UpdateVar", {BTLOP_SET, kWork, 6}).Word(18).Word(3).Word(10).Word(1)},
      });
  u32 work = 0, free1 = 0, free2 = 0, frames401 = 0, frames402 = 0, cut = 0, cutMessage = 0, sent = 1;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    ctx->calcWork = 0;
    EXPECT_EQ(RunScript(sys, ctx, 1, 400), 1u);
    work = ctx->calcWork;
    frames401 = RunScript(sys, ctx, 1, 401);
    free1 = ctx->freeWord1;
    frames402 = RunScript(sys, ctx, 1, 402);
    free2 = ctx->freeWord2;
    ctx->calcWork = 0;
    RunScript(sys, ctx, 1, 404);
    cut = ctx->calcWork;
    RunScript(sys, ctx, 1, 405);
    cutMessage = ctx->calcWork, sent = ctx->ioQueue[0][ctx->attacker & 3][0];
  });
  EXPECT_EQ(work, 5u);
  EXPECT_EQ(free1, 1u) << "nothing after the jump out";
  EXPECT_EQ(frames401, 1u);
  EXPECT_EQ(free2, 7u) << "the caller goes on after 223 ends the called script";
  EXPECT_EQ(frames402, 2u);
  EXPECT_EQ(cut, 5u) << "the cut command never ran";
  EXPECT_EQ(cutMessage, 6u);
  EXPECT_EQ(sent, 0u) << "no message sent";
}

// A script that never waits ends after 100,000 commands; a member of 1600
// bytes loads nothing and ends at once; each says so in one line.
TEST_F(BattleScriptRun, AScriptThatNeverWaitsOrDoesNotFitEnds) {
  // 399 words: a jump over 393 words to the last command.
  Script last = Script().Op("GoTo", {"last"});
  for (u32 i = 0; i < 393; i++) last.Word(0);
  const romfix::Bytes fits = last.Label("last").Op("UpdateVar", {BTLOP_SET, kFree1, 9}).Bytes();
  ASSERT_EQ(fits.size(), 1596u);
  romfix::Bytes full = fits;
  full.resize(1600);
  WriteMembers(1, {{400, Script().Label("l").Op("UpdateVar", {BTLOP_ADD, kWork, 1}).Op("GoTo", {"l"}).Bytes()},
                   {401, full},
                   {402, fits}});
  u32 work = 0, frames = 0, free1Full = 0, free1Fits = 0;
  std::string err;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    ctx->calcWork = 0;
    testing::internal::CaptureStderr();
    frames = RunScript(sys, ctx, 1, 400);
    work = ctx->calcWork;
    RunScript(sys, ctx, 1, 401);
    free1Full = ctx->freeWord1;
    err = testing::internal::GetCapturedStderr();
    RunScript(sys, ctx, 1, 402, 1000);
    free1Fits = ctx->freeWord1;
  });
  EXPECT_EQ(frames, 1u);
  EXPECT_EQ(work, 50000u) << "two commands a pass";
  EXPECT_NE(err.find("battle script archive 1, member 400, word 0: 100000 commands without a wait"), std::string::npos)
      << err;
  EXPECT_EQ(free1Full, 0u);
  EXPECT_NE(err.find("battle script archive 1, member 401: is 1600 bytes or more"), std::string::npos) << err;
  EXPECT_EQ(free1Fits, 9u);
}

}  // namespace f_battle_script_run_test
