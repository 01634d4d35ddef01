// Script routines that carry an emitter the script made, called from a
// move's script in a running wild battle with the kit's particles: the
// path from creature to creature, its follow limit, skipped steps and
// start delay, mirroring, the arc, the view's top and the circle.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "battle_anim_fixture.h"
#include "f/battle_anim_funcs.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/heap.h"
#include "f/particle_system.h"
#include "f/spl.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_anim_emitter_motion_test {

using Points = std::vector<std::pair<s32, s32>>;

class BattleAnimEmitterMotion : public ftest::BattleAnimFieldedTest {
 protected:
  void SetUp() override {
    BattleAnimFieldedTest::SetUp();
    UseKitFile(PathOf(29).c_str());
  }
  // Emitter 0 of the kit's particle system carried by `call`; its place in
  // path units (world / 172, the resource's offset taken off) after each
  // frame it lives.
  struct Trace {
    Points at;
    u32 counted = 0;
    bool slotCleared = false;
  };
  Trace Play(BattleSystem *sys, std::vector<romfix::ScriptArg> call, s16 attacker = 0) {
    Trace t;
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    PlayFielded(sys,
                AnimScriptWriter()
                    .Op("LoadParticleSystem", {0, fkit::kKitAnimParticleKeptMember})
                    .Op("CreateEmitter", {0, 0, 0})
                    .Op("CallFunc", std::move(call))
                    .Op("WaitForAnimTasks")
                    .Op("WaitForAllEmitters")
                    .Op("UnloadParticleSystem", {0})
                    .Op("End"),
                [&](u32) {
                  BattleAnimSystem *a = sys->animSystem;
                  if (!a->context) return;
                  t.counted += a->animTaskCount != 0;
                  SPLEmitter *e = a->context->emitters[0];
                  if (!e) {
                    t.slotCleared = true;
                    return;
                  }
                  const VEC_Vec &o = e->resource->header->emitterOffset;
                  t.at.push_back({(e->position.x - o.x) / 172, (e->position.y - o.y) / 172});
                },
                attacker, (s16)(1 - attacker));
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
    return t;
  }
  static std::pair<s32, s32> WorldOf(BattleSystem *sys, u32 battler) {
    VEC_Vec v;
    BattleAnimUtil_GetBattlerWorldPos_Normal(sys->animSystem, battler, &v);
    return {v.x / 172, v.y / 172};
  }
};

// Attacker to defender in 4 frames: followed all the way without a limit,
// held at the start with one; 4 skipped steps start part way; a delay of 3
// holds the first step back 3 frames; the emitter goes with its path and
// particles and its slot is cleared.
TEST_F(BattleAnimEmitterMotion, AStraightPathIsFollowedHeldSkippedAndDelayed) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    // The kit's creatures stand close in world units: the offset makes the
    // path long enough to see.
    Trace t = Play(sys, {65, 0, 40, 20, 0, 4, 0, 0, 0, 0});
    const Points first = t.at;
    const auto s = WorldOf(sys, 0), d = WorldOf(sys, 1);
    const std::pair<s32, s32> e{d.first + 40, d.second + 20};
    ASSERT_GE(t.at.size(), 4u);
    EXPECT_EQ(t.at[3], e) << "the end on the fourth frame";
    EXPECT_NE(t.at[0], s);
    EXPECT_TRUE(t.slotCleared);
    EXPECT_GE(t.counted, 4u);

    t = Play(sys, {65, 0, 40, 20, 0, 4, 0, 0, 5, 0});
    ASSERT_FALSE(t.at.empty());
    for (const auto &p : t.at) EXPECT_EQ(p, s) << "held where it was put";
    EXPECT_TRUE(t.slotCleared);

    const Trace skipped = Play(sys, {65, 0, 40, 20, 0, 8, 0, 0, 4 << 16, 0});
    const Trace whole = Play(sys, {65, 0, 40, 20, 0, 8, 0, 0, 0, 0});
    ASSERT_GE(whole.at.size(), 8u);
    ASSERT_FALSE(skipped.at.empty());
    EXPECT_EQ(skipped.at[0], whole.at[4]) << "four steps along before the first frame";

    t = Play(sys, {65, 0, 40, 20, 3, 4, 0, 0, 0, 0});
    ASSERT_GE(t.at.size(), 7u);
    EXPECT_EQ(t.at[2], s);
    EXPECT_EQ(t.at[3], first[0]);
    EXPECT_EQ(t.at[6], e);
  });
}

// An enemy attacker mirrors both offsets; the way back runs defender to
// attacker.
TEST_F(BattleAnimEmitterMotion, OffsetsMirrorWithTheAttackerAndTheWayTurns) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Trace t = Play(sys, {65, 0, 10, 5, 0, 2, 0, 0, 0, 0}, 1);
    auto e = WorldOf(sys, 0);
    ASSERT_GE(t.at.size(), 2u);
    EXPECT_EQ(t.at[1], std::make_pair(e.first - 10, e.second - 5));
    t = Play(sys, {65, 0, 10, 5, 0, 2, 0, 1, 0, 0});
    e = WorldOf(sys, 0);
    ASSERT_GE(t.at.size(), 2u);
    EXPECT_EQ(t.at[1], std::make_pair(e.first + 10, e.second + 5));
  });
}

// The arc lifts the path by its height half way and lands on the end; the
// view's top is 26832 up; the circle keeps its radius round the creature.
TEST_F(BattleAnimEmitterMotion, ArcsTheViewsTopAndCircles) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Trace t = Play(sys, {66, 0, 40, 0, 0, 8, 20, 0, 0, 0});
    const auto s = WorldOf(sys, 0), d = WorldOf(sys, 1);  // as the move had them
    const std::pair<s32, s32> e{d.first + 40, d.second};
    ASSERT_GE(t.at.size(), 8u);
    EXPECT_NEAR(t.at[3].second - (s.second + (e.second - s.second) / 2), 20, 2);
    EXPECT_EQ(t.at[7].first, e.first);
    EXPECT_NEAR(t.at[7].second, e.second, 1);

    t = Play(sys, {73, 0, 0, 1, 2, 0, 0});  // the attacker up to the top in 2
    ASSERT_GE(t.at.size(), 2u);
    EXPECT_EQ(t.at[1], std::make_pair(s.first, 26832 / 172));

    t = Play(sys, {72, 0, 0, 360, 0, 360, 8, 8, 16, 0, 0});
    ASSERT_GE(t.at.size(), 15u);
    for (const auto &p : t.at) {
      EXPECT_LE(std::abs(p.first - s.first), 9);
      EXPECT_LE(std::abs(p.second - s.second), 9);
    }
    EXPECT_TRUE(t.slotCleared);
  });
}

}  // namespace f_battle_anim_emitter_motion_test
