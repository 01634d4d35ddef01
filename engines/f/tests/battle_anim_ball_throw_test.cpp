// The thrown ball in a running wild battle: the catch's throw flies its arc
// and opens, falls, bounces, wobbles three times from the table's rows and
// vanishes with the blend at 0 and 15 when the creature is caught; the
// throw types that don't move, the catch's types that end at the target,
// the start delay, the two-swing wobble, the opening burst and a fourth
// wobble that reads no row; the battle heap comes back whole.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "battle_fixture.h"
#include "f/ball_throw.h"
#include "f/battle_anim_util.h"
#include "f/battle_system.h"
#include "f/heap.h"
#include "f/particle_system.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/system.h"

using namespace QZ_NS;

namespace f_battle_present_test {
extern bool gRealBalls;
}
namespace f_wild_encounter_road_test {
extern bool gCollectMessages;
extern std::vector<u32> gMessages;
}

namespace f_treat_case_test {
extern bool gCriesTimed;
}  // namespace f_treat_case_test

namespace f_battle_anim_ball_throw_test {

// The ball the catch runs its sequences on, until it is freed.
BallThrow *gCaught = nullptr;

}  // namespace f_battle_anim_ball_throw_test

extern "C" void __real__ZN3kov13ov12_0223783CEPv(void *);
extern "C" void __wrap__ZN3kov13ov12_0223783CEPv(void *ball) {
  if (ball == f_battle_anim_ball_throw_test::gCaught) f_battle_anim_ball_throw_test::gCaught = nullptr;
  __real__ZN3kov13ov12_0223783CEPv(ball);
}
extern "C" void __real__ZN3kov28BallThrow_SetCaptureSequenceEPvi(void *, s32);
extern "C" void __wrap__ZN3kov28BallThrow_SetCaptureSequenceEPvi(void *ball, s32 sequence) {
  f_battle_anim_ball_throw_test::gCaught = (BallThrow *)ball;
  __real__ZN3kov28BallThrow_SetCaptureSequenceEPvi(ball, sequence);
}

namespace f_battle_anim_ball_throw_test {

class BallThrowTest : public ftest::BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    UseKitFile(PathOf(fkit::kKitBallParticleArchive).c_str());
    gCaught = nullptr;
  }
  void TearDown() override {
    f_battle_present_test::gRealBalls = false;
    gCaught = nullptr;
    BattleScriptTest::TearDown();
  }
  static void Frame() {
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    ParticleSystem_UpdateAll();
    SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
  }
  static BallThrow *Make(BattleSystem *sys, s32 kind, s32 motion) {
    BallThrowParams p = {};
    p.kind = kind, p.heapId = HEAP_BATTLE, p.mode = motion, p.battler = 3, p.ballItem = 4, p.flag1 = 1;
    p.spriteSystem = BattleSystem_GetSpriteSystem(sys), p.paletteData = BattleSystem_GetPaletteData(sys);
    p.battleSystem = sys;
    f_battle_present_test::gRealBalls = true;
    auto *t = (BallThrow *)ov12_02237728(&p);
    f_battle_present_test::gRealBalls = false;
    return t;
  }
  static std::pair<s16, s16> At(BallThrow *t) {
    s16 x = 0, y = 0;
    ManagedSprite_GetPositionXY(t->sprite, &x, &y);
    return {x, y};
  }
  // Frames until the motion stops: how many, or 0 past `limit`.
  static u32 RunOut(BallThrow *t, u32 limit = 200) {
    for (u32 f = 1; f <= limit; f++) {
      Frame();
      if (!ov12_022377F8(t)) return f;
    }
    return 0;
  }
};

// The catch in the wild battle with a ball that always catches: the ball
// goes through the throw, the opening, the flash, fall and bounce, three
// wobbles and the catch's fade and vanish, then the catch frees it.
TEST_F(BallThrowTest, ACatchPlaysTheThrowOpeningBounceThreeWobblesAndTheVanish) {
  WriteScripts(BATTLE_SCRIPT_SUBSCRIPTS,
               {{0, ftest::Script().Op("StartCatchVrenTask", {0}).Op("WaitCatchVrenTask").Op("End")}});
  f_wild_encounter_road_test::gMessages.clear();
  f_wild_encounter_road_test::gCollectMessages = true;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    ctx->scriptItem = 1;  // the ball that never fails
    f_battle_present_test::gRealBalls = true;
    // The new species' index entry waits for its cry: three frames here.
    f_treat_case_test::gCriesTimed = true;
    BattleSystem_LoadScript(ctx, BATTLE_SCRIPT_SUBSCRIPTS, 0);
    std::vector<s32> steps;
    std::vector<s16> xs, ys;
    s32 wobbles = 0, lastStep = -1;
    u8 ev1 = 0, ev2 = 0;
    bool hidden = false, ended = false, fadedOut = false;
    for (u32 frame = 1; frame <= 900 && !ended; frame++) {
      const u32 done = BattleScript_Exec(sys, ctx);
      Frame();
      Deliver(sys);
      if (BallThrow *t = gCaught) {
        if (steps.empty() || steps.back() != t->captureStep) steps.push_back(t->captureStep);
        if (t->sprite) {
          const auto [x, y] = At(t);
          xs.push_back(x), ys.push_back(y);
          hidden = !ManagedSprite_GetDrawFlag(t->sprite);
        }
        wobbles = t->wobbleCount, ev1 = t->fadeEv1, ev2 = t->fadeEv2;
        lastStep = t->captureStep;
        fadedOut = !t->running;
      }
      if (done && !ctx->taskWork) ended = true;
    }
    f_battle_present_test::gRealBalls = false;
    f_treat_case_test::gCriesTimed = false;
    f_wild_encounter_road_test::gCollectMessages = false;
    std::string seen;
    for (s32 s : steps) seen += std::to_string(s) + " ";
    ASSERT_TRUE(ended) << seen;
    ASSERT_FALSE(steps.empty()) << "the catch ran its sequences on a made ball";
    for (s32 s : {1, 3, 4, 9, 11, 13, 14, 17, 18, 21, 22, 23, 25, 27})
      EXPECT_NE(std::find(steps.begin(), steps.end(), s), steps.end()) << "step " << s;
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 17), 3) << "three wobbles";
    EXPECT_EQ(wobbles, 3);
    EXPECT_EQ(lastStep, 27);
    EXPECT_TRUE(fadedOut);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(ev1, 0);
    EXPECT_EQ(ev2, 15);
    // The arc starts off the screen's lower left and flies up.
    ASSERT_FALSE(xs.empty());
    EXPECT_EQ(xs.front(), -30 + 0) << "type 15's start, a step in";
    EXPECT_LT(*std::min_element(ys.begin(), ys.end()), 160 - 32);
    // The catch's ball is freed with its resources.
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

// Throw types 0-5 stay in place and open; 15-17 end at their target with
// the impact set and no opening; a start delay holds the ball still first.
TEST_F(BallThrowTest, TheThrowTypesArcsTheCatchTypesAndTheStartDelay) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    BallThrow *t = Make(sys, 3, BALL_MOTION_THROW_OPEN);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->sprite, nullptr);
    const auto start = At(t);
    s16 x, y;
    BattleAnimUtil_GetBattlerTypeDefaultPos2(1, 3, &x, &y);
    EXPECT_EQ(start, std::make_pair(x, (s16)(y + 38)));
    std::set<std::pair<s16, s16>> places;
    u32 frames = 0;
    for (; frames < 100 && ov12_022377F8(t); frames++) Frame(), places.insert(At(t));
    EXPECT_EQ(places.size(), 1u) << "type 3 doesn't move";
    EXPECT_TRUE(ov12_02237810(t));
    EXPECT_EQ(ManagedSprite_GetActiveAnim(t->sprite), 1u) << "opened";
    ov12_0223783C(t);

    t = Make(sys, 16, BALL_MOTION_THROW_OPEN);
    BattleAnimUtil_GetBattlerTypeDefaultPos2(1, 3, &x, &y);
    const u32 arc = RunOut(t);
    EXPECT_GT(arc, 16u);
    EXPECT_TRUE(ov12_02237810(t));
    EXPECT_EQ(At(t), std::make_pair(x, (s16)(y + 8)));
    EXPECT_EQ(ManagedSprite_GetActiveAnim(t->sprite), 0u) << "no opening";
    ov12_0223783C(t);

    t = Make(sys, 15, BALL_MOTION_THROW_OPEN);
    BallThrow_SetStartDelay(t, 5);
    const auto from = At(t);
    for (u32 f = 0; f < 5; f++) {
      Frame();
      EXPECT_EQ(At(t), from) << f;
    }
    EXPECT_EQ(RunOut(t), arc) << "the same arc after the delay";
    ov12_0223783C(t);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

// The wobble swings twice in 10 frames each and ends at a tilt; the
// opening burst plays the generic burst and ends; the capture's arc ends
// its sequence at step 2 and opens by itself a frame later; the fall and
// bounce; the wobbles play the table's rows in order and a fourth reads
// no row and ends its step.
TEST_F(BallThrowTest, WobbleBurstAndAFourthWobble) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    const u32 systems = ParticleSystem_GetActiveAmount();
    BallThrow *t = Make(sys, 0, BALL_MOTION_FOLLOW);
    BallThrow_SetMotion(t, BALL_MOTION_WOBBLE);
    EXPECT_EQ(RunOut(t), 1u + 10 + 1 + 1 + 10 + 1);
    EXPECT_EQ(t->rotation, (u16)-8191) << "back at the first tilt after two swings";
    BallThrow_SetMotion(t, BALL_MOTION_BURST);
    Frame(), Frame(), Frame();
    ASSERT_NE(t->burst, nullptr);
    EXPECT_EQ(ParticleSystem_GetActiveAmount(), systems + 1);
    EXPECT_GT(RunOut(t), 0u);
    EXPECT_EQ(t->burst, nullptr);
    EXPECT_EQ(ParticleSystem_GetActiveAmount(), systems) << "the burst freed its system";
    ov12_0223783C(t);

    t = Make(sys, 15, BALL_MOTION_CAPTURE);
    BallThrow_SetCaptureSequence(t, 0);
    u32 arc = 0;
    while (arc < 100 && BallThrow_RunCaptureSequence(t)) Frame(), arc++;
    EXPECT_TRUE(BallThrow_IsCaptureStep(t, 2)) << "the arc reported at its last step";
    Frame();
    EXPECT_TRUE(BallThrow_IsCaptureStep(t, 3)) << "and the ball opens by itself";
    // The flash, the 32-pixel fall and the bounce, which ends where it began.
    const s16 y0 = At(t).second;
    BallThrow_SetCaptureSequence(t, 3);
    u32 fall = 0;
    while (fall < 200 && BallThrow_RunCaptureSequence(t)) Frame(), fall++;
    EXPECT_TRUE(BallThrow_IsCaptureStep(t, 14));
    EXPECT_EQ(At(t).second, y0 + 32);
    EXPECT_EQ(t->paletteFade, nullptr) << "the flash there and back, freed";
    for (s32 w = 0; w < 4; w++) {
      BallThrow_SetCaptureSequence(t, 4);
      const s16 x0 = At(t).first;
      s32 reach = 0;
      u32 f = 0;
      while (f < 100 && BallThrow_RunCaptureSequence(t)) {
        Frame(), f++;
        reach = std::max(reach, std::abs(At(t).first - x0));
      }
      EXPECT_LT(f, 100u) << w;
      // Row r sways 4 (r + 1) pixels out and comes back; a fourth none.
      EXPECT_EQ(reach, w < 3 ? 4 * (w + 1) : 0) << w;
      EXPECT_EQ(At(t).first, x0) << w;
      EXPECT_EQ(t->wobbleCount, std::min(w + 1, 3)) << w;
      EXPECT_EQ(t->rotation, 0) << w;
    }
    EXPECT_TRUE(BallThrow_IsCaptureStep(t, 18));
    ov12_0223783C(t);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

}  // namespace f_battle_anim_ball_throw_test
