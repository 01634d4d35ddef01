// Sprite routines on the effect sprite a move's script makes, in a running
// wild battle with a small set of sprite resources: where the marks pop,
// the threads' count and blinking, the figure's walk and swing, the crack's
// place, the thrown object's fade; each deletes its sprites at its end.
#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"

#include "battle_anim_sprite_fixture.h"
#include "f/battle_anim_funcs.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/battler_data.h"
#include "f/heap.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/voskel_sprite.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;
using romfix::Bytes;

namespace f_battle_anim_sprite_funcs_test {

class BattleAnimSpriteFuncs : public ftest::BattleAnimSpriteTest {};

// Swagger's marks pop on either side of the defender, the second 8 higher;
// which side first follows the attacker's side.
TEST_F(BattleAnimSpriteFuncs, SwaggersMarksPopOnBothSidesOfTheDefender) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (s16 attacker : {0, 1}) {
      const Trace t = Play(sys, WithSprite(10, {}), attacker);
      const s32 dx = FieldX(1 - attacker);  // where Field put the defender
      std::vector<std::pair<s16, s16>> places;
      for (const auto &f : t.shown)
        if (!f.empty() && (places.empty() || places.back() != f[0])) places.push_back(f[0]);
      ASSERT_EQ(places.size(), 2u) << attacker;
      const s32 dir = attacker == 0 ? 1 : -1;
      EXPECT_EQ(places[0].first - dx, dir * 24) << attacker;
      EXPECT_EQ(places[1].first - dx, -dir * 24) << attacker;
      EXPECT_EQ(places[0].second - places[1].second, 8) << attacker;
      EXPECT_GT(t.counted, 0u);
    }
  });
}

// The threads: as many as asked (one makes no other), at 4-pixel steps;
// the late one stays hidden while the others blink; all fade out to 0/15.
TEST_F(BattleAnimSpriteFuncs, StringShotsThreadsBlinkSquashAndFade) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Trace t = Play(sys, WithSprite(1, {1}));
    EXPECT_EQ(t.most, 1u);
    t = Play(sys, WithSprite(1, {5}));
    EXPECT_EQ(t.most, 5u);
    size_t late = 0;  // frames of the blinking with all five shown
    for (size_t f = 0; f < 44 && f < t.shown.size(); f++) late += t.shown[f].size() == 5;
    EXPECT_EQ(late, 0u) << "the fifth waits past the blinking";
    ASSERT_GT(t.shown.size(), 46u);
    EXPECT_EQ(t.shown[45].size(), 5u) << "all shown for the squash";
    EXPECT_NE(std::find(t.alpha.begin(), t.alpha.end(), 15u << 8), t.alpha.end()) << "faded to 0 and 15";
  });
}

// The figure walks the table's steps and swings 6 times; the crack stands
// under a player-side defender; the thrown object fades for 16 frames.
TEST_F(BattleAnimSpriteFuncs, TheFigureTheCrackAndTheThrownObject) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Trace t = Play(sys, WithSprite(26, {}));
    ASSERT_GE(t.shown.size(), 5u);
    ASSERT_FALSE(t.shown[0].empty());
    const s16 x0 = t.shown[0][0].first;
    EXPECT_EQ(t.shown[4][0].first - x0, 12) << "steps of 4, 4, 0, 4 after the first";
    // 5 steps, then 4 + 4 + 4 + 4 + 4 + 2 swing frames and the ends.
    EXPECT_GE(t.counted, 5u + 22);
    EXPECT_LE(t.counted, 5u + 22 + 8);

    t = Play(sys, WithSprite(27, {}), 1);  // the defender is the player's
    ASSERT_FALSE(t.shown.empty());
    ASSERT_FALSE(t.shown[0].empty());
    EXPECT_EQ(t.shown[0][0].second, 126);

    t = Play(sys, WithSprite(28, {}));
    // Each fade frame writes the next pair: 15/1, 14/2 ... 0/16.
    auto from = std::find(t.alpha.begin(), t.alpha.end(), 15u | 1 << 8);
    ASSERT_NE(from, t.alpha.end());
    std::vector<u32> steps;
    for (; from != t.alpha.end(); ++from)
      if (steps.empty() || steps.back() != *from) steps.push_back(*from);
    ASSERT_GE(steps.size(), 16u);
    for (u32 k = 0; k < 16; k++) EXPECT_EQ(steps[k], (15 - k) | (k + 1) << 8) << k;
  });
}

// A script that breaks while per-move tasks still run ends them with what
// they own (sprites, a scroll, a blend fade) before its managers go: nothing counted is
// left, nothing runs on the freed manager, every block comes back.
TEST_F(BattleAnimSpriteFuncs, ABrokenScriptEndsTheTasksItCounted) {
  const struct {
    const char *what;
    AnimScriptWriter start;
  } cases[] = {
      {"a sprite task that ends only with the script", StartSprite(0)},
      {"a routine's own sprite", StartSprite(26)},
      {"a thrown spear", StartSprite(17, {0, 0, 30, 10})},
      {"two swapped items", StartSprite(3, {2})},
      {"a traced path whose blend fade writes into its block", StartSprite(8).Op("Delay", {70})},
      {"a pulsing eye", StartSprite(11)},
      {"a horn on the script's sprites",
       LoadSprites().Op("AddSprite", {0, 0, 0, 0, 0, 0, 0, 0}).Op("AddSprite", {0, 1, 0, 0, 0, 0, 0, 0}).Op("CallFunc", {46})},
      {"a confusion circle whose fade writes into its block", StartSprite(32)},
      {"a burn row", StartSprite(30)},
      {"a ripple with its line buffers", AnimScriptWriter().Op("CallFunc", {37})},
      {"a closing curtain", AnimScriptWriter().Op("CallFunc", {41})},
      {"a melt whose wave task and fade write into its block", AnimScriptWriter().Op("CallFunc", {12})},
      {"paws running tasks of their own", StartSprite(21)},
      {"roots flashing their colours", StartSprite(23).Op("Delay", {55})},
      {"hands in pairs", StartSprite(20, {6})},
      {"a spoon and its copies fading in", StartSprite(2)},
      {"vines about a shaking defender", StartSprite(5).Op("Delay", {20})},
      {"bubbles over a squashed attacker", StartSprite(12)},
      {"copies pulsing on the defender", StartSprite(14).Op("Delay", {30})},
      {"flames whose blend fade writes into its block", StartSprite(15)},
      {"notes on their way", StartSprite(16).Op("Delay", {20})},
      {"sprites the script keeps in its slots",
       LoadSprites().Op("AddSprite", {0, 0, 0, 0, 0, 0, 0, 0}).Op("AddSprite", {0, 1, 0, 0, 0, 0, 0, 0})},
      {"a wave on the script's sprites",
       LoadSprites().Op("AddSprite", {0, 0, 0, 0, 0, 0, 0, 0}).Op("AddSprite", {0, 1, 0, 0, 0, 0, 0, 0}).Op("CallFunc", {49})},
      {"a task that owns a scroll", AnimScriptWriter().Op("CallFunc", {76, 1000})},
      {"a shake of many cycles", AnimScriptWriter().Op("CallFunc", {36, 2, 0, 1, 1000, 0})},
      {"a task whose blend fade writes into its block", AnimScriptWriter().Op("CallFunc", {38, 0, 0, 16, 16, 0, 1000})},
      {"more tasks than the record holds",
       AnimScriptWriter().Op("BeginLoop", {40}).Op("CallFunc", {36, 2, 0, 1, 1000, 0}).Op("EndLoop")},
  };
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (const auto &c : cases) {
      AnimScriptWriter script = c.start;
      script.Op("Delay", {3}).Op("Jump", {0x1000}).Op("End");
      Play(sys, script);
      u32 counted = 0;
      BattleAnimSystem *a = sys->animSystem;
      EXPECT_EQ(a->animTaskCount, 0u) << c.what;
      for (const BattleAnimTaskRecord &rec : a->tasks) counted += rec.task != nullptr;
      EXPECT_EQ(counted, 0u) << c.what;
      EXPECT_EQ(a->spriteManagers[0], nullptr) << c.what;
    }
  });
}

}  // namespace f_battle_anim_sprite_funcs_test
