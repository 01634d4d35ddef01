// Script routines that work on the backgrounds, called from a move's script
// in a running wild battle: a shaking layer and its repeats, the effect
// background's start, mirror, blend levels and end, and the short-lived
// wave scroll and silhouette window.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"

#include "battle_anim_fixture.h"
#include "f/battle_anim_funcs.h"
#include "f/battle_anim_system.h"
#include "f/battler_data.h"
#include "f/bg_config.h"
#include "f/heap.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_anim_bg_effects_test {

class BattleAnimBgEffects : public ftest::BattleAnimFieldedTest {
 protected:
  void SetUp() override {
    BattleAnimFieldedTest::SetUp();
    UseKitFile(PathOf(fkit::kKitBattleGraphicsArchive).c_str());
  }
  struct Trace {
    std::vector<s32> x2, y2, x3;
    std::vector<u32> alpha;
    std::vector<bool> shown2;  // layer 2 on
    u32 counted = 0;
  };
  Trace Play(BattleSystem *sys, const AnimScriptWriter &script, s16 attacker = 0) {
    Trace t;
    PlayFielded(
        sys, script,
        [&](u32) {
          t.x2.push_back(Bg_GetXOffset(sys->bgConfig, 2));
          t.y2.push_back(Bg_GetYOffset(sys->bgConfig, 2));
          t.x3.push_back(Bg_GetXOffset(sys->bgConfig, 3));
          t.alpha.push_back(GXi_Reg16(GX_REG_BLDALPHA));
          t.counted += sys->animSystem->animTaskCount != 0;
          t.shown2.push_back(GX_GetDispCnt() & (1 << 10));
        },
        attacker, (s16)(1 - attacker));
    return t;
  }
  static bool Has(const std::vector<u32> &v, u32 value) { return std::find(v.begin(), v.end(), value) != v.end(); }
};

// The layer holds its last offset through the shake's zero steps, goes back
// to 0 after each shake, and shakes repeats + 1 times.
TEST_F(BattleAnimBgEffects, AShakingLayerKeepsItsLastOffsetAndRepeats) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const std::vector<s32> once{4, 4, -4, -4, 0};
    Trace t = Play(sys, CallAndWait({68, 4, 0, 1, 1, 0, 0}));
    EXPECT_EQ(std::vector<s32>(t.x3.begin(), t.x3.begin() + 5), once);
    EXPECT_EQ(t.counted, 5u);
    t = Play(sys, CallAndWait({68, 4, 0, 1, 1, 2, 0}));
    std::vector<s32> thrice;
    for (int i = 0; i < 3; i++) thrice.insert(thrice.end(), once.begin(), once.end());
    EXPECT_EQ(std::vector<s32>(t.x3.begin(), t.x3.begin() + 15), thrice);
    EXPECT_EQ(t.counted, 15u);
    EXPECT_EQ(t.x3.back(), 0);
  });
}

// The effect background starts 84 below (X, Y), or mirrored at (-X, -Y - 84)
// with the speeds turned for an enemy attacker; it blends in, scrolls off,
// blends out and leaves its layer hidden.
TEST_F(BattleAnimBgEffects, TheEffectBackgroundStartsMirrorsBlendsAndScrollsAway) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 bg = fkit::kKitAnimSwitchBg;
    const struct {
      const char *what;
      s16 attacker;
      u32 mirror;
      s32 x, y;  // after the first frame's step of (0, -100)
    } cases[] = {{"the player's", 0, 1, 10, 20 + 84 - 100},
                 {"the enemy's, mirrored", 1, 1, -10, -20 - 84 + 100},
                 {"the enemy's, as given", 1, 0, 10, 20 + 84 - 100}};
    for (const auto &k : cases) {
      const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
      const Trace t = Play(sys, CallAndWait({44, bg, 10, 20, 0, (u32)-100, k.mirror, 16, 0xFFFF}), k.attacker);
      ASSERT_FALSE(t.y2.empty()) << k.what;
      EXPECT_EQ(t.x2[0], k.x) << k.what;
      EXPECT_EQ(t.y2[0], k.y) << k.what;
      EXPECT_TRUE(Has(t.alpha, 16 | 7 << 8)) << k.what << ": blended in";
      EXPECT_TRUE(Has(t.alpha, 31 << 8)) << k.what << ": blended out";
      EXPECT_LT(t.counted, 60u) << k.what;
      ASSERT_GT(t.shown2.size(), t.counted) << k.what;
      EXPECT_TRUE(t.shown2[t.counted - 1]) << k.what;
      EXPECT_FALSE(t.shown2[t.counted]) << k.what << ": layer 2 hidden as the task ends";
      EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before) << k.what;
    }
    // A layer whose speeds have run down can't leave: it ends all the same.
    const Trace t = Play(sys, CallAndWait({44, bg, 0, 0, 0, 4, 0, 16, 0}));
    EXPECT_LT(t.counted, 60u);
    // The flood's levels from 0 and 16, at 16 and 4 by its ninth run.
    const Trace flood = Play(sys, CallAndWait({45, bg, 0, 0, 0, (u32)-100, 0, 0, 0xFFFF}));
    ASSERT_GE(flood.alpha.size(), 9u);
    EXPECT_EQ(flood.alpha[0], 2u | 14 << 8);
    EXPECT_EQ(flood.alpha[8], 16u | 4 << 8);
  });
}

// The wave scroll is made on one run and freed on the next; the silhouette
// lasts one frame and gives the layer and the windows back; a palette fade
// is waited for.
TEST_F(BattleAnimBgEffects, TheWaveAndTheSilhouetteAreShortLived) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    Trace t = Play(sys, CallAndWait({76, 1}));
    EXPECT_EQ(t.counted, 1u);
    t = Play(sys, WithCopy({56}));
    EXPECT_EQ(t.counted, 0u);
    EXPECT_EQ(GX_GetVisibleWnd(), 0u);
    t = Play(sys, CallAndWait({33, 1, 0, 0, 16, 0x7FFF}));  // palette 8 to white
    EXPECT_GT(t.counted, 0u);
    EXPECT_LT(t.counted, 60u);
    t = Play(sys, AnimScriptWriter().Op("CallFunc", {74, 1}).Op("CallFunc", {74, 0}).Op("End"));
    EXPECT_EQ(t.counted, 0u);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

}  // namespace f_battle_anim_bg_effects_test
