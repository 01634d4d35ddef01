// Single moves' routines on the attacker, called from a move's script in a
// running wild battle with the kit's rows: Strength's three red pulses,
// scalers ending at full size on the ground, Teleport leaving the attacker
// hidden, Splash's nine hops, Earthquake's eight shakes in table order,
// DoubleTeam's nine shortening cycles, and the copy routines' ends.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "gx/gx_disp.h"

#include "battle_anim_fixture.h"
#include "f/battle_anim_funcs.h"
#include "f/battle_anim_system.h"
#include "f/battler_data.h"
#include "f/bg_config.h"
#include "f/heap.h"
#include "f/sprite_system.h"
#include "f/voskel_sprite.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_anim_move_effects_test {

class BattleAnimMoveEffects : public ftest::BattleAnimFieldedTest {
 protected:
  struct Trace {
    std::vector<s32> x, y, scaleX, hide, fadeTarget, defenderX, bg3, partial;
    std::vector<s32> copyX;  // copy 0 from the attacker's place
    u32 counted = 0;
  };
  Trace Play(BattleSystem *sys, const AnimScriptWriter &script) {
    Trace t;
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    PlayFielded(sys, script, [&](u32) {
      VoskelSprite *s = sys->battlers[0]->voskelSprite;
      t.x.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_X) - FieldX(0));
      t.y.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_Y) - FieldY(0));
      t.scaleX.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X));
      t.hide.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_HIDE));
      t.fadeTarget.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_FADE_TARGET));
      t.partial.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_PARTIAL_DRAW));
      t.defenderX.push_back(VoskelSprite_GetAttribute(sys->battlers[1]->voskelSprite, VOSKEL_SPRITE_ATTR_X) - FieldX(1));
      t.bg3.push_back(Bg_GetXOffset(sys->bgConfig, 3));
      if (ManagedSprite *c = sys->animSystem->copies[0]) {
        s16 x, y;
        ManagedSprite_GetPositionXY(c, &x, &y);
        t.copyX.push_back(x - FieldX(0));
      }
      t.counted += sys->animSystem->animTaskCount != 0;
      VoskelSpriteManager_DrawSprites(sys->voskelSpriteMan);  // where the fades step
    });
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
    return t;
  }
  // Starts of a run of `value` in `v`.
  static u32 Runs(const std::vector<s32> &v, s32 value) {
    u32 n = 0;
    for (size_t i = 0; i < v.size(); i++) n += v[i] == value && (i == 0 || v[i - 1] != value);
    return n;
  }
  static s32 Max(const std::vector<s32> &v) { return *std::max_element(v.begin(), v.end()); }
};

// Strength swells, pulses red three times and ends at full size on its
// ground; BulkUp's five legs end the same way; Growth grows twice with two
// white fades; Teleport leaves the attacker hidden where it started.
TEST_F(BattleAnimMoveEffects, ScalersEndAtFullSizeOnTheGround) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Trace t = Play(sys, CallAndWait({5, 150, 100, 4, 4}));
    EXPECT_EQ(Runs(t.fadeTarget, 10), 3u) << "three red pulses";
    EXPECT_EQ(Max(t.scaleX), 384);
    EXPECT_EQ(t.scaleX.back(), 256);
    EXPECT_EQ(t.y.back(), 0);

    t = Play(sys, CallAndWait({6}));
    EXPECT_EQ(Max(t.scaleX), 384);
    EXPECT_NEAR(*std::min_element(t.scaleX.begin(), t.scaleX.end()), 128, 1);  // 10 steps of -25.6
    EXPECT_EQ(t.scaleX.back(), 256);
    EXPECT_EQ(t.y.back(), 0);

    t = Play(sys, CallAndWait({13}));
    EXPECT_EQ(Runs(t.scaleX, 384), 2u) << "rows 0, 1, 0, 1";
    EXPECT_EQ(Runs(t.fadeTarget, 6), 2u);

    t = Play(sys, CallAndWait({14}));  // three legs, the last back at 100
    EXPECT_EQ(t.scaleX.back(), 256);
    EXPECT_EQ(t.counted, 3u * 5 - 1) << "each leg its 4 frames and the one that ends it";

    t = Play(sys, CallAndWait({15}));
    EXPECT_EQ(t.hide.back(), 1);
    EXPECT_EQ(t.y.back(), 0);
    EXPECT_EQ(t.scaleX.back(), 256);
    EXPECT_EQ(*std::min_element(t.y.begin(), t.y.end()), -FieldY(0)) << "lifted to the top";
  });
}

// Splash: three series of hops of 3, 3 and 2 frames, each followed by the
// run that finds it over.
TEST_F(BattleAnimMoveEffects, SplashHopsNineTimes) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const Trace t = Play(sys, CallAndWait({19}));
    EXPECT_EQ(t.counted, 3u * (4 + 4 + 3) - 1);
    EXPECT_EQ(Runs(t.scaleX, 307), 3u) << "the first hop's peak, once a series";
  });
}

// Earthquake in a single battle shakes the attacker, the defender and
// layer 3 eight times with the table's extents in order, then rests.
TEST_F(BattleAnimMoveEffects, EarthquakeShakesEightTimesInTableOrder) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const Trace t = Play(sys, CallAndWait({24}));
    std::vector<s32> peaks;
    for (s32 x : t.x)
      if (x > 0 && (peaks.empty() || peaks.back() != x)) peaks.push_back(x);
    EXPECT_EQ(peaks, (std::vector<s32>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(Max(t.defenderX), 8);
    EXPECT_EQ(Max(t.bg3), 8);
    EXPECT_EQ(t.x.back(), 0);
    EXPECT_EQ(t.bg3.back(), 0);
  });
}

// DoubleTeam's nine cycles, each shorter every second time, the ninth 4
// frames shorter than the first, then the fade; Harden and Minimize give
// the windows and the attacker back.
TEST_F(BattleAnimMoveEffects, CopyRoutinesRunTheirCyclesAndGiveEverythingBack) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Trace t = Play(sys, WithCopy({7}));
    EXPECT_EQ(t.counted, (8u + 7 + 7 + 6 + 6 + 5 + 5 + 4 + 4) + 9 + 9);
    ASSERT_FALSE(t.copyX.empty());
    EXPECT_EQ(Max(t.copyX), 24);

    t = Play(sys, WithCopy({21}));
    EXPECT_EQ(t.counted, 10u + 1 + 10);
    EXPECT_EQ(GX_GetVisibleWnd(), 0u);

    t = Play(sys, WithCopy({22}));
    EXPECT_GT(t.counted, 0u);
    EXPECT_LT(t.counted, 100u);
    EXPECT_EQ(Max(t.partial), 1);
    EXPECT_EQ(t.partial.back(), 0);

    t = Play(sys, CallAndWait({16}));  // Flash: both fades there and back
    EXPECT_GT(t.counted, 6u);
    EXPECT_LT(t.counted, 100u);
    EXPECT_EQ(Max(t.fadeTarget), 16);
  });
}

}  // namespace f_battle_anim_move_effects_test
