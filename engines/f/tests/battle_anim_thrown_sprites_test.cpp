// Effect sprites that travel or swell, run from a move's script in a
// running wild battle: the spear's arc and spin, the wave's swelling and
// blend, the two items' fall, five swaps and fade.
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle_anim_sprite_fixture.h"
#include "f/battle_anim_system.h"
#include "f/voskel_sprite.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_anim_thrown_sprites_test {

class BattleAnimThrownSprites : public ftest::BattleAnimSpriteTest {
 protected:
  // The frames' places of the first sprite while there is one.
  static std::vector<std::pair<s16, s16>> Path(const Trace &t) {
    std::vector<std::pair<s16, s16>> p;
    for (const auto &f : t.sprites)
      if (!f.empty()) p.push_back({f[0].x, f[0].y});
    return p;
  }
  static AnimScriptWriter Wave() {
    return LoadSprites()
        .Op("AddSprite", {0, 0, 0, 0, 0, 0, 0, 0})
        .Op("AddSprite", {0, 1, 0, 0, 0, 0, 0, 0})
        .Op("CallFunc", {49})
        .Op("WaitForAnimTasks")
        .Op("FreeSpriteManager", {0})
        .Op("End");
  }
};

// The spear flies from the attacker to the defender's place plus the
// offsets (times the attacker's direction) in the given steps, rising by
// the height at mid-flight, and is gone on the last frame.
TEST_F(BattleAnimThrownSprites, TheSpearFliesItsArcAndLandsOnTheEndPoint) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const struct {
      s16 attacker;
      s32 height;
    } cases[] = {{0, 20}, {1, 20}, {0, 0}};
    for (const auto &c : cases) {
      const Trace t = Play(sys, WithSprite(17, {10, -5, 8, (romfix::ScriptArg)c.height}), c.attacker);
      const auto p = Path(t);
      ASSERT_EQ(p.size(), 7u) << c.attacker << " " << c.height;  // steps 2-8 drawn, the 8th frame ends it
      EXPECT_EQ(t.counted, 7u);
      EXPECT_EQ(t.most, 1u);
      const s32 dir = c.attacker == 0 ? 1 : -1;
      const s16 ax = FieldX(c.attacker), ay = FieldY(c.attacker);
      const s16 ex = (s16)(FieldX(1 - c.attacker) + 10 * dir), ey = (s16)(FieldY(1 - c.attacker) - 5 * dir);
      EXPECT_EQ(p.back().first, ex) << c.attacker;
      EXPECT_NEAR(p.back().second, ey, 1) << c.attacker;
      // Step 4 of 8 (the third frame): half way, lifted by the height.
      const s32 line = ay + (ey - ay) / 2;
      EXPECT_EQ(p[2].first, ax + (ex - ax) / 2);
      EXPECT_NEAR(p[2].second, line - c.height, 1) << c.attacker << " " << c.height;
    }
  });
}

// The spin's way: the attacker's direction, turned round between the far
// sides' pairs (types 4 on 2, 5 on 3). Forward it runs from 3640 to 23665,
// backward from -16383 to -23665, in 10 steps, then it stays.
TEST_F(BattleAnimThrownSprites, TheSpearSpinsByTheAttackersSideAndPair) {
  const struct {
    const char *what;
    s16 attacker;
    std::vector<u8> types;
    s32 first, step;
  } cases[] = {
      {"player's side", 0, {}, 3640, 2002},
      {"opponent's side", 1, {}, -16383, -729},
      {"type 4 on type 2", 0, {4, 2}, -16383, -729},
      {"type 5 on type 3", 0, {5, 3}, 3640, 2002},
  };
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (const auto &c : cases) {
      const Trace t = Play(sys, WithSprite(17, {0, 0, 14, 0}), c.attacker, c.types);
      std::vector<u16> spin;
      for (const auto &f : t.sprites)
        if (!f.empty()) spin.push_back(f[0].rotation);
      ASSERT_EQ(spin.size(), 13u) << c.what;
      for (u32 k = 0; k < 10; k++) EXPECT_EQ(spin[k], (u16)(c.first + (s32)(k + 1) * c.step)) << c.what << " " << k;
      EXPECT_EQ(spin.back(), spin[9]) << c.what << ": the spin stops after 10 frames";
    }
  });
}

// The wave rises from the ground on the attacker's side, swells as the
// first coefficient climbs to 12 and the second falls to 19, collapses
// back to 0 and 31; both script sprites are gone and their slots empty.
TEST_F(BattleAnimThrownSprites, TheWaveSwellsAndCollapsesOnItsSide) {
  const struct {
    const char *what;
    s16 attacker;
    bool contest;
    size_t wave;
    s16 x, y;
    u16 anim;
    s32 way;
    u8 priority;
  } cases[] = {
      {"player's side", 0, false, 0, 76, 120, 0, 1, 2},
      {"opponent's side", 1, false, 1, 144, 64, 1, 1, 1},
      {"contest stage, mirrored", 0, true, 0, 179, 120, 0, -1, 3},
  };
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (const auto &c : cases) {
      BattleAnimSystem_SetIsContest(sys->animSystem, c.contest);
      const Trace t = Play(sys, Wave(), c.attacker);
      BattleAnimSystem_SetIsContest(sys->animSystem, 0);
      EXPECT_EQ(t.counted, 31u) << c.what;
      std::vector<ftest::BattleAnimSpriteTest::Shot> wave;
      for (const auto &f : t.sprites) {
        if (f.size() != 2) continue;
        EXPECT_FALSE(f[1 - c.wave].drawn) << c.what;
        wave.push_back(f[c.wave]);
      }
      ASSERT_GE(wave.size(), 31u) << c.what;
      // Flat on its base line at 5 % before it rises, 150 % at the top.
      const auto &flat = wave.front();
      EXPECT_EQ(flat.x, c.x) << c.what;
      EXPECT_EQ(flat.anim, c.anim) << c.what;
      EXPECT_EQ(flat.explicitPriority, c.priority) << c.what;
      EXPECT_EQ(flat.oamMode, 1u) << c.what;
      EXPECT_EQ(flat.scaleX > 0 ? 1 : -1, c.way) << c.what;
      s16 top = flat.y;
      for (const auto &w : wave) top = std::min(top, w.y);
      EXPECT_EQ(top, c.y - 12) << c.what;
      // From 0 and 31: up to 12 and 19 by ones, then back.
      std::vector<u32> pairs, want;
      for (auto a = std::find(t.alpha.begin(), t.alpha.end(), 1u | 30u << 8); a != t.alpha.end(); ++a)
        if (pairs.empty() || pairs.back() != *a) pairs.push_back(*a);
      for (u32 k = 1; k <= 12; k++) want.push_back(k | (31 - k) << 8);
      for (u32 k = 11; k + 1 > 0; k--) want.push_back(k | (31 - k) << 8);
      EXPECT_EQ(pairs, want) << c.what;
      EXPECT_EQ(sys->animSystem->sprites[0], nullptr) << c.what;
      EXPECT_EQ(sys->animSystem->sprites[1], nullptr) << c.what;
    }
  });
}

// The items fall until past line 104, swap places five times (so each ends
// where the other was), pass behind the creatures on the far half and
// fade to 0 and 16; the attacker bounced three times and stands as before.
TEST_F(BattleAnimThrownSprites, TheItemsFallSwapFiveTimesAndFade) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    std::set<s32> scalesX;
    s32 lastX = 0, lastY = 0;
    const Trace t = PlayEach(sys, WithSprite(3, {2}), 0, 1, {}, [&](u32) {
      VoskelSprite *attacker = sys->battlers[0]->voskelSprite;
      scalesX.insert(lastX = VoskelSprite_GetAttribute(attacker, VOSKEL_SPRITE_ATTR_SCALE_X));
      lastY = VoskelSprite_GetAttribute(attacker, VOSKEL_SPRITE_ATTR_Y);
    });
    EXPECT_EQ(t.most, 2u);
    std::vector<ftest::BattleAnimSpriteTest::Shot> first, second;
    for (const auto &f : t.sprites) {
      if (f.size() != 2) continue;
      first.push_back(f[0]), second.push_back(f[1]);
    }
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().x, 100);
    EXPECT_EQ(first.front().y, 54);
    EXPECT_EQ(second.front().x, 180);
    EXPECT_EQ(second.front().y, 39);
    // Where the fall stopped, then the places item 0 lands on.
    std::vector<s16> landings;
    for (const auto &s : first)
      if ((s.x == 100 || s.x == 180) && (landings.empty() || landings.back() != s.x)) landings.push_back(s.x);
    EXPECT_EQ(landings, (std::vector<s16>{100, 180, 100, 180, 100, 180}));
    EXPECT_EQ(first.back().x, 180);
    EXPECT_EQ(second.back().x, 100);
    EXPECT_EQ(first.back().y, 39 + 52) << "each swap lands on the other's place";
    EXPECT_EQ(second.back().y, 54 + 52);
    // Behind (copies' priority 1) above line 80 or right of 128, else 2.
    for (size_t i = 0; i < first.size(); i++)
      for (const auto *s : {&first[i], &second[i]})
        EXPECT_EQ(s->explicitPriority, s->y < 80 || s->x > 128 ? 1 : 2) << i;
    std::vector<u32> pairs;
    for (u32 a : t.alpha)
      if (pairs.empty() || pairs.back() != a) pairs.push_back(a);
    ASSERT_GE(pairs.size(), 9u);
    for (u32 k = 0; k < 9; k++) EXPECT_EQ(pairs[pairs.size() - 9 + k], (16 - 2 * k) | (2 * k) << 8) << k;
    EXPECT_TRUE(scalesX.count(120 * 256 / 100) || scalesX.count(120 * 256 / 100 - 1));
    EXPECT_EQ(lastX, 256) << "the last bounce ends at 100 %";
    EXPECT_EQ(lastY, FieldY(0));
  });
}

}  // namespace f_battle_anim_thrown_sprites_test
