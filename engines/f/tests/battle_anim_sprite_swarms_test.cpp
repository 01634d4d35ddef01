// Routines that turn the script's effect sprite into a moving group, run
// from a move's script in a running wild battle: the spoon and its copies,
// the vines, the bubbles, the pulsing copies, the flames and the notes;
// each deletes its sprites (the fixture checks every block came back).
#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle_anim_sprite_fixture.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/sprite.h"
#include "f/voskel_sprite.h"

using namespace QZ_NS;

namespace f_battle_anim_sprite_swarms_test {

class BattleAnimSpriteSwarms : public ftest::BattleAnimSpriteTest {
 protected:
  static u32 Drawn(const std::vector<Shot> &frame) {
    u32 n = 0;
    for (const Shot &s : frame) n += s.drawn;
    return n;
  }
  // The first frame with `n` sprites drawn, or the trace's length.
  static size_t FirstWith(const Trace &t, u32 n) {
    for (size_t f = 0; f < t.sprites.size(); f++)
      if (Drawn(t.sprites[f]) >= n) return f;
    return t.sprites.size();
  }
  // The last frame that still held the routine's sprites.
  static const std::vector<Shot> &Last(const Trace &t) {
    static const std::vector<Shot> none;
    for (size_t f = t.sprites.size(); f-- > 0;)
      if (!t.sprites[f].empty()) return t.sprites[f];
    return none;
  }
  struct Battler {
    s32 x, y, scaleX, scaleY;
  };
  // `battler`'s place and scale after every frame.
  std::vector<Battler> Watch(BattleSystem *sys, const romfix::AnimScriptWriter &script, u32 battler, Trace *t,
                             s16 attacker = 0) {
    std::vector<Battler> seen;
    *t = PlayEach(sys, script, attacker, (s16)(1 - attacker), {}, [&](u32) {
      VoskelSprite *v = BattleAnimSystem_GetBattlerSprite(sys->animSystem, battler);
      if (v)
        seen.push_back({VoskelSprite_GetAttribute(v, VOSKEL_SPRITE_ATTR_X),
                        VoskelSprite_GetAttribute(v, VOSKEL_SPRITE_ATTR_Y),
                        VoskelSprite_GetAttribute(v, VOSKEL_SPRITE_ATTR_SCALE_X),
                        VoskelSprite_GetAttribute(v, VOSKEL_SPRITE_ATTR_SCALE_Y)});
    });
    return seen;
  }
};

// Four vines show on frames 5, 9, 13 and 17, the defender shakes 4, 0, -4,
// 0 about its place and comes back there; alternate vines are mirrored.
TEST_F(BattleAnimSpriteSwarms, VinesWrapTheDefenderInTurn) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Trace t;
    const std::vector<Battler> d = Watch(sys, WithSprite(5, {}), 1, &t);
    EXPECT_EQ(t.most, 4u);
    ASSERT_GT(t.sprites.size(), 20u);
    for (u32 n = 1; n <= 4; n++) EXPECT_EQ(FirstWith(t, n), 4u * n) << n;
    ASSERT_FALSE(d.empty());
    const Battler home = d.front();
    std::vector<s32> offsets;
    for (size_t f = 16; f < 22 && f < d.size(); f++) offsets.push_back(d[f].x - home.x);
    EXPECT_EQ(offsets, (std::vector<s32>{0, 4, 0, -4, 0, 0}));
    EXPECT_EQ(d.back().x, home.x);
    EXPECT_EQ(d.back().y, home.y);
    const std::vector<Shot> &last = Last(t);
    ASSERT_EQ(last.size(), 4u);
    u32 mirrored = 0;
    for (const Shot &s : last) mirrored += s.scaleX < 0;
    EXPECT_EQ(mirrored, 2u);
    // Four pulses of 8 frames after the shake, a frame between each.
    EXPECT_EQ(t.counted, 17u + 5 + 8 + 3 * (1 + 8) + 1);
  });
}

// The fifteen notes leave every 7 frames; the last, out on frame 105,
// travels until 163 and the routine ends on frame 164.
TEST_F(BattleAnimSpriteSwarms, NotesDriftOffOnAWave) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (s16 attacker : {0, 1}) {
      const Trace t = Play(sys, WithSprite(16, {}), attacker);
      EXPECT_EQ(t.most, 15u) << attacker;
      EXPECT_EQ(FirstWith(t, 1), 6u) << attacker;
      EXPECT_EQ(FirstWith(t, 15), 104u) << attacker;
      EXPECT_EQ(t.counted, 163u) << attacker;
      ASSERT_GT(t.sprites.size(), 20u);
      // The first note moves its way, bobbing and swelling.
      const Shot &a = t.sprites[6][0], &b = t.sprites[20][0];
      const s32 dir = BattleAnimUtil_GetTransformDirectionX(sys->animSystem, (u32)attacker);
      EXPECT_GT((b.x - a.x) * dir, 0) << attacker;
      bool swelled = false;
      for (size_t f = 6; f < 60; f++) swelled |= t.sprites[f][0].scaleX != 4096;
      EXPECT_TRUE(swelled) << attacker;
    }
  });
}

// Six flames circle the attacker, those at the front band of angles drawn
// before it; the blend fades to 16/0, holds and back to 1/15.
TEST_F(BattleAnimSpriteSwarms, FlamesCircleTheAttackerAndFade) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const Trace t = Play(sys, WithSprite(15, {}));
    EXPECT_EQ(t.most, 6u);
    ASSERT_GT(t.sprites.size(), 30u);
    bool front = false, behind = false;
    for (const auto &frame : t.sprites)
      for (const Shot &s : frame) {
        EXPECT_EQ(s.oamMode, 1u);
        front |= s.explicitPriority == 1;
        if (s.explicitPriority != 1) {
          behind = true;
          EXPECT_EQ(s.explicitPriority, BattleAnimSystem_GetVoskelSpritePriority(sys->animSystem) + 1);
        }
      }
    EXPECT_TRUE(front);
    EXPECT_TRUE(behind);
    EXPECT_NE(std::find(t.alpha.begin(), t.alpha.end(), 16u), t.alpha.end());
    EXPECT_EQ(t.alpha.back(), 1u | 15u << 8);
    // In, the hold of 29 frames, out.
    EXPECT_GE(t.counted, 10u + 29 + 10);
    EXPECT_LE(t.counted, 10u + 29 + 10 + 4);
  });
}

// The attacker squashes and stretches for each of six bubbles and is back
// at full size and in place at the end.
TEST_F(BattleAnimSpriteSwarms, BubblesPopOverTheSquashingAttacker) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Trace t;
    const std::vector<Battler> a = Watch(sys, WithSprite(12, {}), 0, &t);
    EXPECT_EQ(t.most, 6u);
    ASSERT_FALSE(a.empty());
    bool squashed = false, stretched = false;
    for (const Battler &b : a) squashed |= b.scaleY < 256, stretched |= b.scaleY > 256;
    EXPECT_TRUE(squashed);
    EXPECT_TRUE(stretched);
    EXPECT_EQ(a.back().scaleX, 256);
    EXPECT_EQ(a.back().scaleY, 256);
    EXPECT_EQ(a.back().y, a.front().y);
    // Even bubbles flipped, standing right of the attacker at the angles 0, 30, 60.
    u32 flipped = 0;
    for (const Shot &s : t.sprites[0]) flipped += s.flip == 1;
    EXPECT_EQ(flipped, 3u);
    // Bubbles show one a round; the rounds after bubbles 0 and 1 pause 8
    // frames longer than the others.
    EXPECT_EQ(Drawn(t.sprites[0]), 1u);
    std::vector<size_t> rises{0};
    for (size_t f = 1; f < t.sprites.size(); f++)
      if (Drawn(t.sprites[f]) > Drawn(t.sprites[f - 1])) rises.push_back(f);
    ASSERT_EQ(rises.size(), 6u);
    const size_t round = rises[3] - rises[2];
    EXPECT_EQ(rises[1] - rises[0], round + 8);
    EXPECT_EQ(rises[2] - rises[1], round + 8);
    EXPECT_EQ(rises[4] - rises[3], round);
    EXPECT_EQ(rises[5] - rises[4], round);
  });
}

// Three copies shrink onto the defender, it shakes about its lifted place,
// they swell out again; the defender ends where it began, lifted or not.
TEST_F(BattleAnimSpriteSwarms, CopiesPulseOnTheDefender) {
  // The routine starts after two frames, once the defender's lift is set.
  romfix::AnimScriptWriter script = romfix::AnimScriptWriter()
                                        .Op("Delay", {2})
                                        .Op("InitSpriteManager", {0, 16, 1, 1, 1, 1, 0, 0})
                                        .Op("LoadCharResObj", {0, 0})
                                        .Op("LoadPlttRes", {0, 0, 1})
                                        .Op("LoadCellResObj", {0, 0})
                                        .Op("LoadAnimResObj", {0, 0})
                                        .Op("AddSpriteWithFunc", {0, 14, 0, 0, 0, 0, 0, 0})
                                        .Op("WaitForAnimTasks")
                                        .Op("FreeSpriteManager", {0})
                                        .Op("End");
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (s32 lift : {0, 20}) {
      std::vector<Battler> d;
      VoskelSprite *defender = nullptr;
      const Trace t = PlayEach(sys, script, 0, 1, {}, [&](u32 frame) {
        VoskelSprite *v = BattleAnimSystem_GetBattlerSprite(sys->animSystem, 1);
        if (!v) return;
        if (frame == 0) defender = v, VoskelSprite_SetAttribute(v, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT, lift);
        d.push_back({VoskelSprite_GetAttribute(v, VOSKEL_SPRITE_ATTR_X),
                     VoskelSprite_GetAttribute(v, VOSKEL_SPRITE_ATTR_Y), 0, 0});
      });
      EXPECT_EQ(t.most, 3u) << lift;
      ASSERT_FALSE(d.empty()) << lift;
      EXPECT_EQ(d.back().x, d.front().x) << lift;
      EXPECT_EQ(d.back().y, d.front().y) << lift;
      bool shook = false;
      for (const Battler &b : d)
        if (b.x != d.front().x) {
          shook = true;
          EXPECT_EQ(b.y, d.front().y - lift) << lift;
        }
      EXPECT_TRUE(shook) << lift;
      // The way in: copies 2, 1, 0 start on the 10th, 19th and 28th updates;
      // one that has shrunk away is hidden.
      size_t start = 0;
      while (start < t.sprites.size() && t.sprites[start].empty()) start++;
      std::vector<size_t> rises;
      for (size_t f = start + 1; f < start + 45 && f < t.sprites.size(); f++)
        if (Drawn(t.sprites[f]) > Drawn(t.sprites[f - 1])) rises.push_back(f - start);
      EXPECT_EQ(rises, (std::vector<size_t>{10, 19, 28})) << lift;
      bool big = false;
      for (const auto &frame : t.sprites)
        for (const Shot &s : frame) big |= s.drawn && s.scaleX > 8192;
      EXPECT_TRUE(big) << lift;
      if (defender && lift) VoskelSprite_SetAttribute(defender, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT, 0);
    }
  });
}

// The spoon fades in over 31 frames, sweeps with two copies that leave 8
// frames apart, bends, and fades out to 0/31.
TEST_F(BattleAnimSpriteSwarms, TheSpoonSweepsWithItsCopies) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const Trace t = Play(sys, WithSprite(2, {}));
    EXPECT_EQ(t.most, 3u);
    ASSERT_GT(t.alpha.size(), 40u);
    // In: 1/30 up to 31/0 over 31 frames; out: 30/1 down to 0/31.
    for (u32 k = 1; k <= 31; k++) EXPECT_EQ(t.alpha[k], k | (31 - k) << 8) << k;
    auto out = std::find(t.alpha.begin() + 32, t.alpha.end(), 30u | 1u << 8);
    ASSERT_NE(out, t.alpha.end());
    for (u32 k = 0; k < 31 && out + k != t.alpha.end(); k++) EXPECT_EQ(out[k], (30 - k) | (k + 1) << 8) << k;
    EXPECT_EQ(t.alpha.back(), 0u | 31u << 8);
    // The sweep starts on frame 34; the copies on its 9th and 17th frames.
    EXPECT_EQ(FirstWith(t, 2), 33u + 8);
    EXPECT_EQ(FirstWith(t, 3), 33u + 16);
    // Every spoon comes to rest 8 pixels below the centre.
    const s16 cy = BattleAnimUtil_GetBattlerPos(sys->animSystem, 0, 1);
    const std::vector<Shot> &late = Last(t);
    ASSERT_FALSE(late.empty());
    const s16 cx = BattleAnimUtil_GetBattlerPos(sys->animSystem, 0, 0);
    for (const Shot &s : late) {
      EXPECT_NEAR(s.y, cy + 8, 1);
      EXPECT_NEAR(s.x, cx, 1);
    }
  });
}

// A manager with room for two sprites gives a routine fewer than it asks
// for: it runs to its end with those it has and gives them back.
TEST_F(BattleAnimSpriteSwarms, AFullManagerLeavesTheGroupShort) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (u32 number : {2u, 5u, 12u, 14u, 15u, 16u}) {
      const romfix::AnimScriptWriter script = romfix::AnimScriptWriter()
                                                  .Op("InitSpriteManager", {0, 2, 1, 1, 1, 1, 0, 0})
                                                  .Op("LoadCharResObj", {0, 0})
                                                  .Op("LoadPlttRes", {0, 0, 1})
                                                  .Op("LoadCellResObj", {0, 0})
                                                  .Op("LoadAnimResObj", {0, 0})
                                                  .Op("AddSpriteWithFunc", {0, (romfix::ScriptArg)number, 0, 0, 0, 0, 0, 0})
                                                  .Op("WaitForAnimTasks")
                                                  .Op("FreeSpriteManager", {0})
                                                  .Op("End");
      const Trace t = Play(sys, script);
      EXPECT_LE(t.most, 2u) << number;
      EXPECT_GT(t.counted, 10u) << number;
      EXPECT_EQ(sys->animSystem->animTaskCount, 0u) << number;
    }
  });
}

}  // namespace f_battle_anim_sprite_swarms_test
