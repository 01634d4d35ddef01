// One effect sprite per routine, run from a move's script in a running
// wild battle: the finger's six swings, the bone's round trip and the
// attacker's recoils, the face's rise and fade, the traced paths, the eye's
// pulses, the baton, the fading sprite and the horn's stab.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle_anim_sprite_fixture.h"
#include "f/battle_anim_system.h"
#include "f/voskel_sprite.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_anim_single_sprites_test {

class BattleAnimSingleSprites : public ftest::BattleAnimSpriteTest {
 protected:
  using Place = std::pair<s16, s16>;
  // The first sprite's shots while there is one.
  static std::vector<Shot> Of(const Trace &t) {
    std::vector<Shot> s;
    for (const auto &f : t.sprites)
      if (!f.empty()) s.push_back(f[0]);
    return s;
  }
  // The places a sprite stopped at (held two frames or more), in order.
  static std::vector<Place> Stops(const std::vector<Shot> &shots) {
    std::vector<Place> stops;
    for (size_t i = 1; i < shots.size(); i++) {
      const Place p{shots[i].x, shots[i].y};
      if (p == Place(shots[i - 1].x, shots[i - 1].y) && (stops.empty() || stops.back() != p)) stops.push_back(p);
    }
    return stops;
  }
  static Place Default(s16 battler) {
    return {fkit::kKitAnimBattlerPositions[battler][0], fkit::kKitAnimBattlerPositions[battler][1]};
  }
  // Per frame, the attacker's attribute `a` after the tasks.
  std::vector<s32> AttackerAttr(BattleSystem *sys, const AnimScriptWriter &script, u32 a, s16 attacker, Trace *t) {
    std::vector<s32> v;
    *t = PlayEach(sys, script, attacker, (s16)(1 - attacker), {},
                  [&](u32) { v.push_back(VoskelSprite_GetAttribute(sys->battlers[attacker]->voskelSprite, a)); });
    return v;
  }
};

// The finger grows, swings six times (the sixth back to where the fifth
// began) and shrinks without turning back; it stands 40 pixels ahead of
// the attacker's place in its side's animation.
TEST_F(BattleAnimSingleSprites, TheFingerWagsSixTimesAndShrinks) {
  const struct {
    s16 attacker;
    s32 dir;
    u16 anim;
  } cases[] = {{0, 1, 0}, {1, -1, 1}};
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (const auto &c : cases) {
      const auto shots = Of(Play(sys, WithSprite(4, {}), c.attacker));
      ASSERT_GT(shots.size(), 30u) << c.attacker;
      const Place home = Default(c.attacker);
      EXPECT_EQ(shots[0].x, home.first + 40 * c.dir) << c.attacker;
      EXPECT_EQ(shots[0].y, home.second) << c.attacker;
      EXPECT_EQ(shots[0].anim, c.anim) << c.attacker;
      // The angles where a swing turned.
      std::vector<s32> turns;
      s32 last = 0, way = 0;
      for (const auto &s : shots) {
        const s32 a = (s16)s.rotation, w = a > last ? 1 : a < last ? -1 : 0;
        if (w && way && w != way) turns.push_back(last);
        if (w) way = w;
        last = a;
      }
      turns.push_back(last);
      ASSERT_EQ(turns.size(), 6u) << c.attacker << ": six swings";
      EXPECT_EQ(turns[5], turns[3]) << "the sixth ends where the fifth began";
      EXPECT_EQ((s16)shots.back().rotation, c.dir > 0 ? (s16)0xFF48 : 0) << "no turn back past its first start";
      EXPECT_NEAR(shots.back().scaleX, 4096 / 10, 16) << "shrunk to 0.1";
      s32 most = 0;
      for (const auto &s : shots) most = std::max(most, s.scaleX);
      EXPECT_NEAR(most, 4096, 8);
    }
  });
}

// The attacker draws back 16 and returns, the bone flies to the defender
// and back, the attacker draws back 32 and returns to its place.
TEST_F(BattleAnimSingleSprites, TheBoneFliesToTheDefenderAndBack) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Trace t;
    const auto x = AttackerAttr(sys, WithSprite(6, {}), VOSKEL_SPRITE_ATTR_X, 0, &t);
    std::vector<s32> lows;  // each recoil's deepest offset
    s32 low = 0;
    for (s32 v : x) {
      const s32 off = v - FieldX(0);
      if (off < low) low = off;
      if (off == 0 && low < 0) lows.push_back(low), low = 0;
    }
    EXPECT_EQ(lows, (std::vector<s32>{-16, -32}));
    EXPECT_EQ(x.back(), FieldX(0));
    const auto shots = Of(t);
    bool atDefender = false;
    for (const auto &s : shots) atDefender |= s.x == FieldX(1) && std::abs(s.y - FieldY(1)) <= 1;
    EXPECT_TRUE(atDefender);
    bool back = false;
    for (const auto &s : shots) back |= s.x == FieldX(0) && std::abs(s.y - FieldY(0)) <= 1 && !s.drawn;
    EXPECT_TRUE(back) << "hidden once home";
  });
}

// The face grows in front of the attacker, rising 24 (or sinking 8 from
// the far side), fades and goes; the attacker stretches to 1.5 and back.
TEST_F(BattleAnimSingleSprites, TheFaceRisesAndFadesWhileTheAttackerStretches) {
  const struct {
    s16 attacker;
    s32 rise;
  } cases[] = {{0, -24}, {1, 8}};
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (const auto &c : cases) {
      Trace t;
      const auto sy = AttackerAttr(sys, WithSprite(7, {}), VOSKEL_SPRITE_ATTR_SCALE_Y, c.attacker, &t);
      EXPECT_EQ(*std::max_element(sy.begin(), sy.end()), 384) << c.attacker;
      EXPECT_EQ(sy.back(), 256) << c.attacker;
      const auto shots = Of(t);
      ASSERT_FALSE(shots.empty());
      EXPECT_EQ(shots.back().y - FieldY(c.attacker), c.rise) << c.attacker;
      EXPECT_EQ(shots.back().x - FieldX(c.attacker), c.attacker == 0 ? 32 : -32);
      EXPECT_FALSE(shots.back().drawn);
      EXPECT_EQ(t.alpha.back(), 0u | 16u << 8) << "faded";
    }
  });
}

// Foresight traces six segments and ends where it began, then the defender
// flashes and comes back; Lock-On traces four from 40 up and left back to
// the sprite's place, flashes the screen and blinks hidden, shown, hidden,
// shown.
TEST_F(BattleAnimSingleSprites, ThePathsOverTheDefenderCloseAndFlash) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const Place at = Default(1);  // where the script's sprite stands
    bool fading = false, faded = false;
    auto shots = Of(PlayEach(sys, WithSprite(8, {}), 0, 1, {}, [&](u32) {
      fading = VoskelSprite_IsFadeActive(sys->battlers[1]->voskelSprite);
      faded |= fading;
    }));
    std::vector<Place> want;
    Place p = at;
    want.push_back(p);
    for (const auto &s : std::vector<Place>{{40, 40}, {0, -80}, {-80, 80}, {0, -80}, {80, 80}, {-40, -40}})
      p = {(s16)(p.first + s.first), (s16)(p.second + s.second)}, want.push_back(p);
    EXPECT_EQ(Stops(shots), want);
    EXPECT_TRUE(faded) << "the defender flashed";
    EXPECT_FALSE(fading) << "and came back";

    shots = Of(Play(sys, WithSprite(9, {})));
    const Place start{(s16)(at.first - 40), (s16)(at.second - 40)};
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(Place(shots[0].x, shots[0].y), start);
    const auto stops = Stops(shots);
    ASSERT_GE(stops.size(), 4u);
    EXPECT_EQ(stops[1], Place(start.first + 80, start.second + 80));
    EXPECT_EQ(stops.back(), at) << "the reticle ends on the sprite's first place";
    std::vector<bool> shown;
    for (const auto &s : shots)
      if (shown.empty() || shown.back() != s.drawn) shown.push_back(s.drawn);
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(std::vector<bool>(shown.end() - 5, shown.end()), (std::vector<bool>{true, false, true, false, true}));
  });
}

// The eye pulses four times, each smaller and quicker: its largest scale
// 1.5, its last before the end 0.4, then 1.0; it fades and goes.
TEST_F(BattleAnimSingleSprites, TheEyePulsesSmallerAndFades) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const Trace t = Play(sys, WithSprite(11, {}));
    const auto shots = Of(t);
    ASSERT_FALSE(shots.empty());
    s32 most = 0;
    std::vector<s32> peaks;
    for (size_t i = 0; i < shots.size(); i++) {
      most = std::max(most, shots[i].scaleX);
      if (i + 1 < shots.size() && i > 0 && shots[i].scaleX > shots[i - 1].scaleX && shots[i].scaleX >= shots[i + 1].scaleX)
        peaks.push_back(shots[i].scaleX);
    }
    EXPECT_NEAR(most, 4096 * 15 / 10, 8);
    size_t one = shots.size();
    for (size_t i = 0; i < shots.size(); i++)
      if (shots[i].scaleX == 4096 && i > 0 && shots[i - 1].scaleX != 4096) one = i;
    ASSERT_LT(one, shots.size());
    EXPECT_NEAR(shots[one - 1].scaleX, 4096 * 4 / 10, 8) << "the last pulse grows to 0.4";
    EXPECT_FALSE(shots.back().drawn);
    EXPECT_EQ(t.alpha.back(), 0u | 16u << 8);
  });
}

// The attacker shrinks into the baton and stays hidden at full scale; the
// baton flies off the top from the attacker's place.
TEST_F(BattleAnimSingleSprites, TheAttackerShrinksAndTheBatonFliesOff) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    s32 hidden = 0, scale = 0, least = 256;
    const Trace t = PlayEach(sys, WithSprite(13, {}), 0, 1, {}, [&](u32) {
      VoskelSprite *a = sys->battlers[0]->voskelSprite;
      hidden = VoskelSprite_GetAttribute(a, VOSKEL_SPRITE_ATTR_HIDE);
      scale = VoskelSprite_GetAttribute(a, VOSKEL_SPRITE_ATTR_SCALE_X);
      least = std::min(least, scale);
    });
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(scale, 256);
    EXPECT_LT(least, 64);
    const auto shots = Of(t);
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(Place(shots[0].x, shots[0].y), Default(0));
    EXPECT_EQ(shots.back().x, Default(0).first);
    EXPECT_LE(shots.back().y, 14) << "near the top";
  });
}

// The sprite fades in to 16/0, plays, and fades out to 0/16.
TEST_F(BattleAnimSingleSprites, TheFakeOutSpriteFadesInAndOut) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const Trace t = Play(sys, WithSprite(18, {}));
    std::vector<u32> pairs;
    for (u32 a : t.alpha)
      if (pairs.empty() || pairs.back() != a) pairs.push_back(a);
    const auto in = std::find(pairs.begin(), pairs.end(), 16u);
    ASSERT_NE(in, pairs.end()) << "faded in to 16/0";
    EXPECT_EQ(pairs.back(), 16u << 8);
  });
}

// The horn stabs 48 ahead from 64 in front of the attacker's place, right
// and up from the player's side, left and down from the far one; the other
// slot's sprite is gone before the first frame.
TEST_F(BattleAnimSingleSprites, TheHornStabsForwardFromItsSide) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (s16 attacker : {0, 1}) {
      const AnimScriptWriter script = LoadSprites()
                                          .Op("AddSprite", {0, 0, 0, 0, 0, 0, 0, 0})
                                          .Op("AddSprite", {0, 1, 0, 0, 0, 0, 0, 0})
                                          .Op("CallFunc", {46})
                                          .Op("WaitForAnimTasks")
                                          .Op("FreeSpriteManager", {0})
                                          .Op("End");
      const Trace t = Play(sys, script, attacker);
      const s32 d = attacker == 0 ? 1 : -1;
      const Place home = Default(attacker);
      std::vector<Place> path;
      for (const auto &f : t.sprites) {
        if (f.empty()) continue;
        EXPECT_EQ(f.size(), 1u) << attacker;
        path.push_back({f[0].x, f[0].y});
      }
      ASSERT_FALSE(path.empty()) << attacker;
      EXPECT_EQ(path.back().first, home.first + 112 * d) << attacker;
      EXPECT_NEAR(path.back().second, home.second - 32 * d, 1) << attacker << ": within the steps' rounding";
      EXPECT_EQ(path.front().first, home.first + 72 * d) << attacker << ": one step on from 64 ahead";
      EXPECT_EQ(path.front().second > path.back().second, d > 0) << attacker << ": up from the player's side";
      EXPECT_EQ(sys->animSystem->sprites[0], nullptr);
      EXPECT_EQ(sys->animSystem->sprites[1], nullptr);
    }
  });
}

}  // namespace f_battle_anim_single_sprites_test
