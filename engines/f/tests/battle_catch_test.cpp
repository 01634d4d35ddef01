// The catch formula in a running wild battle: the ball's modifier, the
// defender's HP and status, the threshold each of four draws is held
// against, and the values that need no draw at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "battle_fixture.h"
#include "f/battle_catch.h"
#include "f/battle_commands.h"
#include "f/battler_data.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/voskel.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/battle_context.h"
#include "f/battle_system.h"

using namespace QZ_NS;

namespace f_battle_present_test {
extern std::vector<BallThrowParams> gBalls;
}
namespace f_wild_encounter_road_test {
extern bool gCollectMessages;
extern std::vector<u32> gMessages;
}

extern "C" void *__real__ZN3kov13ov12_02237728EPKNS_15BallThrowParamsE(const BallThrowParams *p);

namespace f_battle_catch_test {

class BattleCatch : public ftest::BattleScriptTest {
 protected:
  // Throws the ball from a script and runs the battle's frames with the
  // system tasks until the task ends: the frames, or `limit` + 1.
  static u32 Throw(BattleSystem *sys, BattleContext *ctx, u32 limit = 600) {
    BattleSystem_LoadScript(ctx, BATTLE_SCRIPT_SUBSCRIPTS, 0);
    for (u32 frame = 1; frame <= limit; frame++) {
      const u32 ended = BattleScript_Exec(sys, ctx);
      SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
      Deliver(sys);
      if (ended && !ctx->taskWork) return frame;
    }
    return limit + 1;
  }
  void SetUp() override {
    BattleScriptTest::SetUp();
    WriteScripts(BATTLE_SCRIPT_SUBSCRIPTS,
                 {{0, ftest::Script().Op("StartCatchVrenTask", {0}).Op("WaitCatchVrenTask").Op("End")}});
    f_battle_present_test::gBalls.clear();
    f_wild_encounter_road_test::gMessages.clear();
    f_wild_encounter_road_test::gCollectMessages = true;
  }
  void TearDown() override {
    f_wild_encounter_road_test::gCollectMessages = false;
    BattleScriptTest::TearDown();
  }
};

// With six in the party and all 18 boxes full, even a Master Ball is not
// thrown: nothing is caught, counted or lost.
TEST_F(BattleCatch, WithNoRoomLeftTheBallIsNotThrown) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    f_battle_present_test::gBalls.clear();  // the send-outs' balls the screen made ready
    Party *party = BattleSystem_GetParty(sys, 0);
    Voskel *lead = Party_GetVoskelBySlotIndex(party, 0);
    while (Party_GetCurrentCount(party) < 6) ASSERT_TRUE(Party_AddVoskel(party, lead));
    auto *boxes = (PCBoxes *)sys->pcBoxes;
    ASSERT_NE(boxes, nullptr);
    for (u32 b = 0; b < MAX_PC_BOXES; b++)
      while (PCBoxes_FirstEmptyBox(boxes) == b) ASSERT_TRUE(PCBoxes_TryStoreBoxVrenInBox(boxes, b, Voskel_GetBoxVoskel(lead)));
    ASSERT_EQ(PCBoxes_FirstEmptyBox(boxes), (u32)MAX_PC_BOXES);
    ctx->scriptItem = 1;
    const u32 thrown = sys->ballsThrown;
    ASSERT_LE(Throw(sys, ctx), 600u);
    EXPECT_TRUE(f_battle_present_test::gBalls.empty());
    EXPECT_TRUE(f_wild_encounter_road_test::gMessages.empty());
    EXPECT_EQ(sys->ballsThrown, thrown);
    EXPECT_EQ(Party_GetCurrentCount(party), 6);
    EXPECT_NE(BattleSystem_GetResultMask(sys), (u8)BR_CAUGHT);
  });
}

// In the double trainer battle with the first foe gone, the ball flies at
// battler 3 (throw kind 17, resource 20003) and the trainer blocks it: two
// messages, no shake worked out, no number drawn, the battle goes on.
TEST_F(BattleCatch, ATrainerBlocksTheBallThrownAtItsRemainingCreature) {
  InRunningBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    f_battle_present_test::gBalls.clear();  // the send-outs' balls the screen made ready
    ASSERT_TRUE(BattleSystem_GetBattleType(sys) & BT_TRAINER);
    ctx->absentMask |= 2;
    ctx->scriptItem = 4;
    const u32 seed = sys->randState, thrown = sys->ballsThrown;
    ASSERT_LE(Throw(sys, ctx), 600u);
    ASSERT_EQ(f_battle_present_test::gBalls.size(), 1u);
    EXPECT_EQ(f_battle_present_test::gBalls[0].kind, 17);
    EXPECT_EQ(f_battle_present_test::gBalls[0].battler, 20003);
    EXPECT_EQ(f_battle_present_test::gBalls[0].ballItem, 4);
    EXPECT_EQ(f_wild_encounter_road_test::gMessages, (std::vector<u32>{859, 860}));
    EXPECT_EQ(sys->randState, seed);
    EXPECT_EQ(sys->ballsThrown, thrown + 1u);
    EXPECT_NE(BattleSystem_GetResultMask(sys), (u8)BR_CAUGHT);
  });
}

// The kit's grass foe has catch rate 45, the other kit creature 0. Each
// case's value and threshold are worked by hand: value = 45 x modifier / 10
// x (3 maxHP - 2 curHP) / (3 maxHP), x 2 asleep, x 1.5 poisoned; threshold
// = 1048560 / sqrt(sqrt(16711680 / value)).
TEST_F(BattleCatch, TheShakesFollowTheBallTheHPAndTheStatus) {
  struct Case {
    const char *what;
    u32 species, ball, hp, status, level, turns, stage;
    u32 threshold;  // 0: no draw, the result is `shakes`
    u32 shakes;
  } cases[] = {
      {"plain ball at full HP: value 15", fkit::kSpeciesMale, 4, 60, 0, 20, 0, 6, 32767, 0},
      {"asleep: 30", fkit::kSpeciesMale, 4, 60, 0x02, 20, 0, 6, 38835, 0},
      {"frozen: 30", fkit::kSpeciesMale, 4, 60, 0x20, 20, 0, 6, 38835, 0},
      {"poisoned: 22", fkit::kSpeciesMale, 4, 60, 0x08, 20, 0, 6, 36157, 0},
      {"Great Ball (15): 22", fkit::kSpeciesMale, 3, 60, 0, 20, 0, 6, 36157, 0},
      {"Nest Ball at 35 (10): 15", fkit::kSpeciesMale, 8, 60, 0, 35, 0, 6, 32767, 0},
      {"Nest Ball at 25 (15): 22", fkit::kSpeciesMale, 8, 60, 0, 25, 0, 6, 36157, 0},
      {"Timer Ball after 35 turns (40): 60", fkit::kSpeciesMale, 10, 60, 0, 20, 35, 6, 47661, 0},
      {"Quick Ball on the first turn (40): 60", fkit::kSpeciesMale, 15, 60, 0, 20, 0, 6, 47661, 0},
      {"Quick Ball later (10): 15", fkit::kSpeciesMale, 15, 60, 0, 20, 1, 6, 32767, 0},
      {"Safari Ball at stage 6 (rate 45, 15): 22", fkit::kSpeciesMale, 5, 60, 0, 20, 0, 6, 36157, 0},
      {"Safari Ball at stage 0 (rate 11, 15): 5", fkit::kSpeciesMale, 5, 60, 0, 20, 0, 0, 24965, 0},
      {"at 1 HP (value 178), asleep: 356, caught", fkit::kSpeciesMale, 10, 1, 0x01, 20, 35, 6, 0, 4},
      {"Master Ball", fkit::kSpeciesMixed, 1, 60, 0, 20, 0, 6, 0, 4},
      {"rate 0: value 0, no shake", fkit::kSpeciesMixed, 4, 60, 0, 20, 0, 6, 0, 0},
  };
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      BattleVren &d = ctx->battlers[1];
      ctx->defender = 1;
      d.species = (u16)c.species, d.maxHP = 60, d.curHP = (s32)c.hp, d.status = c.status, d.level = (u8)c.level;
      d.type1 = d.type2 = 10;
      ctx->scriptItem = c.ball, ctx->turnCount = c.turns, ctx->safariCatchStage = (u8)c.stage;
      // Several seeds, so that both outcomes of a draw are met.
      for (u32 seed : {1u, 0x12345u, 0xCAFEu, 0x7777u}) {
        sys->randState = seed;
        const u32 shakes = BattleScript_CalcCatchShakes(sys, ctx);
        if (!c.threshold) {
          EXPECT_EQ(shakes, c.shakes);
          EXPECT_EQ(sys->randState, seed) << "no number drawn";
          continue;
        }
        u32 state = seed, expected = 0;
        while (expected < 4 && ((state = state * 1103515245u + 24691u) >> 16) < c.threshold) expected++;
        EXPECT_EQ(shakes, expected) << "seed " << seed;
        EXPECT_EQ(sys->randState, state) << "a draw per shake and the one that stopped them";
      }
    }
    // The migration park and the tutorial catch whatever the odds.
    for (u32 type : {(u32)BT_PARK, (u32)BT_TUTORIAL}) {
      ctx->scriptItem = 4, ctx->battlers[1].species = (u16)fkit::kSpeciesMixed;
      sys->battleType |= type;
      const u32 seed = sys->randState;
      EXPECT_EQ(BattleScript_CalcCatchShakes(sys, ctx), 4u) << type;
      EXPECT_EQ(sys->randState, seed) << type;
      sys->battleType &= ~type;
    }
  });
}

// A ball the presentation side already threw is taken over from battler
// 0's display record rather than made again.
TEST_F(BattleCatch, ABallAlreadyThrownIsTakenOverFromThePlayersRecord) {
  WriteScripts(BATTLE_SCRIPT_SUBSCRIPTS,
               {{0, ftest::Script().Op("StartCatchVrenTask", {1}).Op("WaitCatchVrenTask").Op("End")}});
  InRunningBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    BallThrowParams p = {};
    p.kind = 15, p.heapId = HEAP_BATTLE, p.mode = 3, p.battler = 20001, p.ballItem = 4, p.flag1 = 1;
    p.spriteSystem = BattleSystem_GetSpriteSystem(sys), p.paletteData = BattleSystem_GetPaletteData(sys);
    void *ball = __real__ZN3kov13ov12_02237728EPKNS_15BallThrowParamsE(&p);
    ASSERT_NE(ball, nullptr);
    if (sys->battlers[0]->ballThrow) ov12_0223783C(sys->battlers[0]->ballThrow);
    sys->battlers[0]->ballThrow = ball;
    f_battle_present_test::gBalls.clear();  // the send-outs' balls the screen made ready
    const u32 thrown = sys->ballsThrown;
    ASSERT_LE(Throw(sys, ctx), 600u);
    EXPECT_TRUE(f_battle_present_test::gBalls.empty()) << "no second ball made";
    EXPECT_EQ(sys->battlers[0]->ballThrow, nullptr);
    EXPECT_EQ(sys->ballsThrown, thrown + 1u);
    EXPECT_EQ(f_wild_encounter_road_test::gMessages, (std::vector<u32>{859, 860}));
  });
}

}  // namespace f_battle_catch_test
