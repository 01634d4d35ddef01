// Routines on the script's creature copies, run from a move's script in a
// running wild battle: Confusion's jittering copy over the shaking
// defender, Night Shade's swelling copy and darkened defender, Faint
// Attack's copy round the oval and back, and Memento's copies stretching
// up and dropping onto the defender, the partners' copies kept hidden.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "gx/gx_hw.h"

#include "battle_anim_fixture.h"
#include "f/battle_anim_system.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/voskel_sprite.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_anim_copy_shadows_test {

class BattleAnimCopyShadows : public ftest::BattleAnimFieldedTest {
 protected:
  // Copies of the given roles in slots 0.., the call, its wait and the
  // copies removed.
  static AnimScriptWriter WithCopies(std::vector<u32> roles, std::vector<romfix::ScriptArg> call) {
    AnimScriptWriter w;
    w.Op("InitVoskelSpriteManager").Op("LoadVoskelSpriteDummyResources", {0});
    for (u32 k = 0; k < roles.size(); k++) w.Op("AddVoskelSprite", {roles[k], 0, k, 0});
    w.Op("CallFunc", std::move(call)).Op("WaitForAnimTasks");
    for (u32 k = 0; k < roles.size(); k++) w.Op("RemoveVoskelSprite", {k});
    return w.Op("FreeVoskelSpriteManager").Op("End");
  }
  struct CopyShot {
    bool drawn;
    s16 x, y;
    s32 scaleX;
  };
  struct Run {
    std::vector<std::vector<CopyShot>> copies;  // per frame with the task, per slot
    std::vector<s32> hidden[2], x[2];
    std::vector<u32> alpha;
    std::vector<bool> fading;  // the defender's
  };
  Run Play(BattleSystem *sys, const AnimScriptWriter &script) {
    Run r;
    PlayFielded(sys, script, [&](u32) {
      BattleAnimSystem *a = sys->animSystem;
      if (!a->animTaskCount) return;
      std::vector<CopyShot> f;
      for (ManagedSprite *c : a->copies) {
        if (!c) {
          f.push_back({false, 0, 0, 0});
          continue;
        }
        s16 x, y;
        ManagedSprite_GetPositionXY(c, &x, &y);
        f.push_back({ManagedSprite_GetDrawFlag(c) != 0, x, y, c->sprite->affineScale.x});
      }
      r.copies.push_back(f);
      for (s32 b = 0; b < 2; b++) {
        VoskelSprite *s = sys->battlers[b]->voskelSprite;
        r.hidden[b].push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_HIDE));
        r.x[b].push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_X));
      }
      r.alpha.push_back(GXi_Reg16(GX_REG_BLDALPHA));
      r.fading.push_back(VoskelSprite_IsFadeActive(sys->battlers[1]->voskelSprite));
    });
    return r;
  }
};

// The copy's width jitters by 0.1 either way every frame, from +0.1, while
// the defender shakes; the defender ends in place.
TEST_F(BattleAnimCopyShadows, TheConfusedCopyJittersOverTheShakingDefender) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const Run r = Play(sys, WithCopies({1}, {11}));
    ASSERT_GE(r.copies.size(), 10u);
    EXPECT_GT(r.copies[0][0].scaleX, 4096 * 11 / 10) << "1.0 and a step, plus 0.1";
    for (size_t f = 1; f + 1 < 10; f++) {
      const s32 a = r.copies[f][0].scaleX - r.copies[f - 1][0].scaleX, b = r.copies[f + 1][0].scaleX - r.copies[f][0].scaleX;
      EXPECT_TRUE((a < 0) != (b < 0)) << f;
    }
    EXPECT_NE(*std::max_element(r.x[1].begin(), r.x[1].end()), FieldX(1)) << "shaken";
    EXPECT_EQ(r.x[1].back(), FieldX(1)) << "back in place";
  });
}

// Night Shade: the attacker's copy fades in by (v, 31 - v) to 16/15, holds,
// shrinks from 1.4 and hides; the defender, an opponent, darkens and comes
// back, never hidden, its copy untouched.
TEST_F(BattleAnimCopyShadows, TheNightShadeCopySwellsAndTheDefenderDarkens) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Run r = Play(sys, WithCopies({0}, {17}));
    std::vector<u32> pairs;
    for (u32 a : r.alpha)
      if (pairs.empty() || pairs.back() != a) pairs.push_back(a);
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs.back(), 16u | 15u << 8);
    for (u32 p : pairs) EXPECT_EQ((p & 0xFF) + (p >> 8), 31u) << p;
    EXPECT_NEAR(r.copies[0][0].scaleX, 4096 * 14 / 10, 8);
    EXPECT_FALSE(r.copies.back()[0].drawn);

    r = Play(sys, WithCopies({0, 1}, {18}));
    EXPECT_TRUE(std::count(r.fading.begin(), r.fading.end(), true) > 0);
    EXPECT_FALSE(r.fading.back());
    EXPECT_EQ(*std::max_element(r.hidden[1].begin(), r.hidden[1].end()), 0);
    EXPECT_EQ(r.copies.front()[1].x, r.copies.back()[1].x) << "the copy is not moved";
    EXPECT_EQ(r.x[1].back(), FieldX(1));
  });
}

// Faint Attack hides the attacker while its copy circles twice and fades,
// then shows both where the attacker stands.
TEST_F(BattleAnimCopyShadows, TheFaintAttackCopyCirclesAndComesBack) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const Run r = Play(sys, WithCopies({0}, {23}));
    ASSERT_GT(r.copies.size(), 32u);
    for (size_t f = 0; f + 1 < r.hidden[0].size(); f++) EXPECT_EQ(r.hidden[0][f], 1) << f;
    EXPECT_EQ(r.hidden[0].back(), 0);
    const CopyShot &end = r.copies.back()[0];
    EXPECT_TRUE(end.drawn);
    EXPECT_NEAR(end.x, FieldX(0), 1) << "within the oval's rounding";
    s16 most = end.x, least = end.x;
    for (const auto &f : r.copies) most = std::max(most, f[0].x), least = std::min(least, f[0].x);
    EXPECT_NEAR(most - FieldX(0), 32, 1);
    EXPECT_NEAR(FieldX(0) - least, 32, 1);
  });
}

// Memento: the attacker's copy stretches up to 2.0 and thins away, the
// defender's drops 64 onto it and ends shown at full size; a single
// battle's partner copies stay hidden.
TEST_F(BattleAnimCopyShadows, TheMementoCopiesStretchAndDropAndThePartnersStayHidden) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const Run r = Play(sys, WithCopies({0, 1, 2, 3}, {32}));
    ASSERT_FALSE(r.copies.empty());
    for (const auto &f : r.copies) EXPECT_FALSE(f[2].drawn || f[3].drawn);
    bool attackerShown = false;
    s16 highest = 999;
    for (const auto &f : r.copies) {
      attackerShown |= f[0].drawn;
      if (f[1].drawn) highest = std::min(highest, f[1].y);
    }
    EXPECT_TRUE(attackerShown);
    EXPECT_FALSE(r.copies.back()[0].drawn) << "thinned away";
    const CopyShot &d = r.copies.back()[1];
    EXPECT_TRUE(d.drawn);
    EXPECT_NEAR(std::abs(d.scaleX), 4096, 8);
    EXPECT_LE(d.y - highest, 64);
    EXPECT_GE(d.y - highest, 56) << "dropped from about 64 above";
  });
}

}  // namespace f_battle_anim_copy_shadows_test
